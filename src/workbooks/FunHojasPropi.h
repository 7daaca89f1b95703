#pragma once
// The owner listings of one property written as workbooks: the meeting addresses, the
// coherence of the owners' figures with the property's, and the owners' data.

#include "core/Sesion.h"
#include "properties/HojaExcelDeFinca.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

namespace velmor
{

// The property as the owner windows look it up: empty when the property and its
// account are there with a title (left in txCt), else the finding to show.
QString CompruebaFincaListado(const Base& kum, const Base& dalVex, const QString& cdFin, QString* txCt = nullptr);
// What the property's label shows for the code typed.
QString RotuloFincaListado(const Base& kum, const Base& dalVex, const QString& cdFin);

// Every owner of the property in owner-code order; false on a failed read (its error
// pending).
bool SeleccionaPropietarios(const Base& kum, const QString& cdFin, QList<QSqlRecord>& filas);
// "¿Confecciona Hoja Excel con n Propietarios?"
QString PreguntaPropietarios(int n);

// Address blocks: the field suffix of each.
enum class BloqueDireccion { Propietario, Correspondencia, Otra };

// What the column label of the meeting window shows for the text typed.
QString RotuloColumnaJunta(const Base& kum, const QString& cdFin, const QString& columna);

struct PeticionJunta {
    QString cdFin;
    int columna = 0; // 0: the coefficient
    QString tituloColumna; // the label's text, the share column's header
    BloqueDireccion bloque = BloqueDireccion::Otra;
    QList<QSqlRecord> propietarios;
};
FinHojaExcel GeneraHojaJunta(const PeticionJunta& p, const AvisosHojaExcel& avisos = {});

struct PeticionCoherencia {
    QString cdFin;
    QString txFin; // the property's name as its label shows it
    QList<QSqlRecord> propietarios;
};
FinHojaExcel GeneraHojaCoherencia(const PeticionCoherencia& p, const AvisosHojaExcel& avisos = {});

// Settlement kinds and their payer fields.
enum class CobroLiquidacion { Ordinaria, Extraordinaria, Deposito };
struct PeticionDatosPropi {
    QString cdFin;
    BloqueDireccion bloque = BloqueDireccion::Propietario;
    CobroLiquidacion cobro = CobroLiquidacion::Ordinaria;
    QList<QSqlRecord> propietarios;
};
FinHojaExcel GeneraHojaDatosPropi(const PeticionDatosPropi& p, const AvisosHojaExcel& avisos = {});

// Town line, province and phone of an owner's block.
QString DimePoblacionDirec(const QSqlRecord& r, BloqueDireccion b);
QString DimeProvinciaDirec(const QSqlRecord& r, BloqueDireccion b);
QString DimeTelefonoDirec(const QSqlRecord& r, BloqueDireccion b);

} // namespace velmor
