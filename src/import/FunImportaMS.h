#pragma once
// Import of the MS-DOS predecessor's dBASE files into the working company's property
// base: concepts, properties and owners, one file per run inside one transaction.

#include "core/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace velmor
{

// The three source files, in the order of the window's options.
enum class FicheroMsDos { Fincas = 0, Conceptos = 1, Propietarios = 2 };

// Table name of the file ("FINCAS", "Concptos", "PROPIETA").
QString NombreFicheroMsDos(FicheroMsDos f);
// Its imported flag of the working company ("SI" or "NO"); mode "G" reads, "P" writes.
QString VlrIniTraspasado(FicheroMsDos f, const QString& modo, const QString& valor = QString());

// An amount in pesetas in the base currency: divided by 166.386 and rounded to the
// given decimals, half away from zero.
Importe PesetasAMonedaBase(const Importe& pesetas, int decimales);
// First day of the last settled period ending in the month of the date, by the period
// letter M, B, T, C, S or A; nothing for any other letter or no date.
std::optional<QDate> InicioPeriodoLiquidado(const QDate& fin, const QString& periodo);
// A value of the file that reads as a number.
std::optional<Importe> NumeroDe(const QVariant& v);
// An owner's part of the file: a number with the point of dBASE and any decimals;
// nothing when blank, with letters or not finite.
std::optional<double> ParteDe(const QVariant& v);

// The company key and the drive letter, checked before they become a path: a key
// of letters, digits, blanks, "_" and "-" only; one letter.
bool ClaveEmpresaUsable(const QString& clave);
bool LetraUsable(const QString& letra);
// "D:\TBQ\KUM\<company>", the folder of the company's files on the drive; empty when
// the letter or the key is not usable.
QString PathDatosMsDos(const QString& letra, const QString& empresa);
// Whether the folder holds "GUIA.DBF".
bool ExisteGuia(const QString& letra, const QString& empresa);

// A value cut to its field's width.
struct Recorte {
    QString fichero;
    int registro = 0; // 1 for the first live record of the file
    QString campo;
    QString valor;    // as the file gave it
    int ancho = 0;
};

// What a run needs and leaves besides the bases.
struct CorridaImporta {
    QString pathDatos;                            // PathDatosMsDos
    std::function<void(const QString&)> rotulo;   // step caption
    std::function<void(int)> progreso;            // percent
    std::function<void()> termina;                // the work is over, before the run's last boxes
    QList<Recorte> recortes;
    QStringList omitidos;                         // records left out, with why
    // Revision values drawn before the run's transaction, so that it does not hold
    // the company's counter: the next one and how many are left.
    qint64 revision = 0;
    qint64 revisiones = 0;
};

// The importers: true when the file was read to its end; false for a file without
// records or that cannot be opened (after its messages), and for a row the base
// refuses (after the error box).
bool TraspasaConceptos(CorridaImporta& c);
bool TraspasaFincas(CorridaImporta& c);
bool TraspasaPropietarios(CorridaImporta& c);

// One run: the file's importer inside one transaction, committed with the flag "SI",
// or rolled back with "Errores detectados en la importacion". The cut values, the
// values that are no number (imported without value) and the records left out are
// listed at the end. True when committed.
bool EjecutaTraspaso(FicheroMsDos f, CorridaImporta& c);

} // namespace velmor
