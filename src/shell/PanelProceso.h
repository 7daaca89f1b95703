#pragma once
// The panel a window shows during a long run: "Procesando ...", the bar in percent
// and, where the run can be stopped, its button.

#include <QString>

class QFrame;
class QProgressBar;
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

} // namespace velmor
