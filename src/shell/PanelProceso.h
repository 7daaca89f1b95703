#pragma once
// The panel a window shows during a long run: "Procesando ...", the bar in percent
// and, where the run can be stopped, its button.

#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;
class QPushButton;
class QWidget;

namespace velmor
{

struct PanelProceso {
    QFrame* marco = nullptr; // "sspProceso"
    QProgressBar* barra = nullptr;
    QPushButton* parar = nullptr; // "cmdStop", none without conParar
};

// Built hidden, the bar from 0 to 100.
PanelProceso CreaPanelProceso(QWidget* padre, const QString& nombreBarra = QStringLiteral("HScroll1"), bool conParar = true);

// The panel's moving picture: Imag(0) walks from Imag(1) towards Imag(2) at each tick
// of the 250 ms Timer.
struct AnimacionProceso {
    QWidget* pista = nullptr; // the row of the three pictures
    QLabel* Imag[3] = {};
    QTimer* Timer = nullptr; // built stopped; the window connects its tick
};

// The row added to the panel's layout, Imag(2) at izquierdaFin twips, Imag(0) at its start.
AnimacionProceso CreaAnimacionProceso(QWidget* panel, int izquierdaFin);
// Imag(0) back at the right edge of Imag(1) less 100 twips.
void ReiniciaAnimacion(const AnimacionProceso& a);
// One tick: back to the start once the right edge of Imag(0) and 100 twips reach Imag(2),
// otherwise 200 twips to the right. With avanzaAntes it moves first and then looks.
void PasoAnimacion(const AnimacionProceso& a, bool avanzaAntes = false);
// The moving picture added to the panel and set going: Imag(0) at its start whenever the
// panel shows, one step (PasoAnimacion) at each tick while it shows, then the window
// repainted.
AnimacionProceso AnimaPanelProceso(QWidget* panel, int izquierdaFin, bool avanzaAntes = false);

} // namespace velmor
