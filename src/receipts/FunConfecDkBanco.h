#pragma once
// The remittance of the prepared receipts: the gathering of every PreRbos row with
// its movement into the rows of the remittance grid, the checks of the entry
// template and of the file's data, the file order, and the run that writes the
// Norma 19 file and posts one collection entry per property.

#include "receipts/FunNorma19.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmor
{

// Columns of the remittance grid.
enum ColRemesa : int {
    ColTipo = 0, // "F" property, "P" receipt, "X" receipt in error
    ColMarca,
    ColRecno,
    ColOrden,
    ColCccBcoFin,
    ColCccBcoPro,
    ColNifFin,
    ColSufijoFin,
    ColNombreFin,
    ColNombrePro,
    ColCdFin,
    ColCdPro,
    ColSeConFin,
    ColReferBco,
    ColNombre,
    ColVto,
    ColConcepto,
    ColImporte,
    ColError,
    NumColsRemesa
};

// One grid row: NumColsRemesa texts.
using FilaRemesa = QStringList;

// The remittance folder, drive first: Norma 19 setting, year, company.
QString CarpetaRemesas();

// Every prepared receipt with its movement, grouped by property: a heading row, its
// receipts, an empty row between properties (a receipt not paid by bank leaves an
// empty row). False with its message when there is none, after the error box on a
// database failure. feDoc: due date of a movement without one; preparados: the
// movement of every PreRbos row read, on the grid or not.
bool BuscaRecibosPreparados(const QString& feDoc, QList<FilaRemesa>& filas, QVariantList& preparados);

// The totals line, or the row's error text.
QString TotalesRemesa(const QList<FilaRemesa>& filas, int filaActual);

// The entry template: empty when it passes (its title and counter then filled),
// else the failure text.
QString ControlaAsientoRemesa(const QString& cdAs, QString& txAs, QString& cdCnt);

// A file name the run accepts: no drive, no folder, no parent, no control character.
bool NombreFicheroRemesaValido(const QString& nombre);

// The data of the run, as the window holds them.
struct DatosRemesa {
    QString cdAs;
    QString cdCnt;
    QString feDoc; // dd/mm/yyyy
    QString txCo;
    QString nif;
    QString presentador; // the presenter's name for the file
    QString sufijo;
    QString entidad;
    QString oficina;
    QString vencimiento; // dd/mm/yyyy
    QString fichero;     // inside the remittance folder
    bool disquete = true;
    QVariantList preparados; // what the gathering read, all of it taken out of PreRbos
};

enum class CampoRemesa { Ninguno, Nif, Sufijo, Entidad, Oficina, Vencimiento, Fichero };

// The checks of the run, with their warnings and the question on an early due
// date; trims the file name. Ninguno when they pass.
CampoRemesa ControlaDatosSoporte(DatosRemesa& d);

// A receipt row without error exists; an existing file may be replaced; the user
// allows the run.
bool PidePermisoSoporte(const QList<FilaRemesa>& filas, const QString& fichero);

// Rows into file order: property, its account, the payer's account, former place.
void OrdenaFilasParaSoporte(QList<FilaRemesa>& filas);

// The diskette question until it is answered; false when the copy is dropped.
bool ConfirmaDisquete(const QString& fichero);

enum class FinRemesa { Hecha, Rechazada, Fallida, SinSemaforo };

// The run over rows in file order: the bank accounts checked, then under the
// semaphore and in one transaction the file and its copy (under temporary names),
// one entry per property, PreRbos emptied, the commit, the files put in place; the
// summary after the semaphore is freed. Anything failed leaves no trace.
FinRemesa EjecutaRemesa(const DatosRemesa& d, const QList<FilaRemesa>& filas);

} // namespace velmor
