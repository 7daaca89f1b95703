#pragma once
// Small helpers of the report windows: the default listing period, three message
// boxes with fixed titles and the section search.

#include <QDate>
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace velmor
{

// Listing period printed by the column-report runtime.
QDate& FechaDesdeListado();
QDate& FechaHastaListado();

// The working fiscal year: the earlier open year whole, the current one from its
// first day to today, never past its last day.
void DaPeriodoDefecto(const QDate& hoy = QDate::currentDate());

void AvisoDatoIncorrecto(const QString& mensaje);
void AvisoInformacion(const QString& mensaje);
// Yes/No; No is the default button only for the default text "NO".
bool PreguntaContinuar(const QString& mensaje, const QString& porDefecto);

// Typing overwrites in the report windows' cell editors: a character key, Backspace
// included, first removes the character right of the caret, which stays where it was.
void SobreescribeTecla(QLineEdit* caja, const QKeyEvent& k);

// A section chosen in the search dialog; empty when none was chosen.
QString BuscaSeccion();

} // namespace velmor
