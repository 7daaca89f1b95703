#pragma once
// Small helpers of the report windows: the default listing period, three message
// boxes with fixed titles and the section search.

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QTableWidget;

namespace velmor
{

// Listing period printed by the column-report runtime.
QDate& FechaDesdeListado();
QDate& FechaHastaListado();

// The working fiscal year: the earlier open year whole, the current one from its
// first day to today, never past its last day.
void DaPeriodoDefecto(const QDate& hoy = QDate::currentDate());

// The box of a wrong datum, and that box shown.
Caja CajaDatoIncorrecto(const QString& mensaje);
void AvisoDatoIncorrecto(const QString& mensaje);
void AvisoInformacion(const QString& mensaje);
// Yes/No; No is the default button only for the default text "NO".
bool PreguntaContinuar(const QString& mensaje, const QString& porDefecto);

// Typing overwrites in the report windows' cell editors: a character key, Backspace
// included, first removes the character right of the caret, which stays where it was.
void SobreescribeTecla(QLineEdit* caja, const QKeyEvent& k);

// A scroll of the grid first runs `cierraEditor`, which writes back an open cell editor
// and hides it; then the first row in sight becomes current, in the same column. The
// grid bringing a cell just made current into sight is no such scroll.
void SigueDesplazamiento(QTableWidget* rejilla, std::function<void()> cierraEditor);

// Column widths in twips of the listing window's report list: 3K, K, 7K, 9K, 2K and 10,
// K being 125 twips per 640 pixels of the screen's width; in a grid wider than that,
// the five fill the grid less 360 twips.
QList<int> AnchosRejillaInformes(int pixelesPantalla, double anchoRejilla);
// Column widths in twips of the print format's column grid: the frame's width less 620
// twips in 5002 units (400, 2, 2600, 600, 600, 400, 400).
QList<int> AnchosColumnasFormato(double anchoMarco);
// Twips as the pixels of a device of the given dots per inch.
int PixelesDeTwips(double twips, int dpi);

// A section chosen in the search dialog; empty when none was chosen.
QString BuscaSeccion();

} // namespace velmor
