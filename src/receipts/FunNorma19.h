#pragma once
// The Norma 19 direct-debit remittance file: fixed records of 162 characters in
// Windows-1252, each followed by CR LF. One 51 header of the presenter, a 53 ... 58
// group per ordering party (a run of receipts of one property), one 59 total.

#include "core/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

namespace velmor
{

constexpr int LargoRegistroNorma19 = 164; // 162 characters, CR, LF

struct PresentadorNorma19 {
    QString nif;
    QString sufijo;
    QString nombre;
    QString entidad;
    QString oficina;
    QDate fecha;       // of the file: the entry date
    QDate vencimiento; // charge date of every receipt
};

// One marked receipt, in file order.
struct ReciboNorma19 {
    QString cdFin;
    QString cdPro;
    QString nifFin;
    QString sufijoFin;
    QString nombreFin;
    QString cccFin;
    QString referBco;
    QString nombrePro;
    QString cccPro;
    QString concepto;
    Importe importe;
};

struct ResumenNorma19 {
    int ordenantes = 0;
    int recibos = 0;
    int registros = 0;
    qint64 totalUnidades = 0; // amount field of the 59
};

// The text in Windows-1252; a character it lacks becomes "?".
QByteArray Windows1252(const QString& texto);

// The amount in the smallest unit of the currency (half to even); nothing for a
// negative amount or one that does not fit the 10-digit field.
std::optional<qint64> UnidadesNorma19(const Importe& importe, int decimales);

// The name of the first text that holds a control character or a character
// Windows-1252 lacks; empty when every text can go into the file.
QString TextoNoValidoNorma19(const PresentadorNorma19& p);
QString TextoNoValidoNorma19(const ReciboNorma19& r);

// The structure of a written file: records of 162 characters and CR LF, 51, then per
// ordering party 53, its 56 and a 58, then 59, the counts and sums of the 58 and 59
// equal to their records. Empty when sound, else the first fault.
QString CompruebaNorma19(const QByteArray& datos);

// Writes the records to the file and, when given, the copy; false with the pending
// error filled (the caller drops both): an amount with more decimals than the
// currency before anything is written, a text the file cannot carry (control
// character, not in Windows-1252) when its record is built, naming owner and field,
// and a number too long for its field when its record is built. The totals are the
// sums of the amounts as written.
bool EscribeNorma19(QIODevice& fichero, QIODevice* copia, const PresentadorNorma19& p,
    const QList<ReciboNorma19>& recibos, int decimales, ResumenNorma19& resumen);

// Creates the file (and the copy when its path is not empty), writes them, closes them
// and reads them back to see that the disk keeps the bytes written (length and
// checksum); false with the pending error filled and neither file left.
bool GrabaSoporteNorma19(const QString& fichero, const QString& copia, const PresentadorNorma19& p,
    const QList<ReciboNorma19>& recibos, int decimales, ResumenNorma19& resumen);

// The summary, one box a line: the ordering parties, the total, the debits and the
// records; the receipts left out of the file (each already described), those cancelled
// and those deleted by another workstation, each kind in one more box; repeated until
// the user answers Yes to "¿Lo recuerda?" (No by default).
void MuestraResumenNorma19(
    const ResumenNorma19& r, int decimales, const QStringList& fuera = {}, const QStringList& borrados = {});

} // namespace velmor
