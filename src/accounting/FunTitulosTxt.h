#pragma once
// The built-in chart of ledger titles of 1990 and its text file Titulos.Txt:
// fixed records of 46 bytes (code 4, ActPas 1, TerBan 1, text 38, CR LF).

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmor
{

struct FilaPlanTitulo {
    QString CdTi;   // compact code, one digit per level
    QString ActPas; // blank on groups and subgroups
    QString TerBan; // blank on groups and subgroups
    QString TxTi;
};

inline constexpr int kLargoRegistroTitulos = 46;
extern const QString kFicheroTitulos; // "Titulos.Txt"

// The 981 rows of the chart, in code order.
const QList<FilaPlanTitulo>& PlanTitulos1990();

// One record of Titulos.Txt: each field padded with blanks or cut to its width.
QByteArray RegistroTitulosTxt(const FilaPlanTitulo& fila);

// Writes Titulos.Txt whole, replacing any file there, in the folder given (the
// value of VlrIniDirTitulosTxt: drive letter first, ending in "\"), creating the
// folder when missing. Does nothing on a 2008-chart installation. A failure shows
// the error box and is not reported to the caller.
void GrabaTitulosTxt(const QString& dirTitulosTxt);
// The same into a local file, its folder made when missing.
void GrabaTitulosTxtEn(const QString& ruta);

} // namespace velmor
