#include "shell/PanelProceso.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmor
{

PanelProceso CreaPanelProceso(QWidget* padre, const QString& nombreBarra, bool conParar)
{
    PanelProceso p;
    p.marco = new QFrame(padre);
    p.marco->setObjectName(QStringLiteral("sspProceso"));
    p.marco->setFrameShape(QFrame::Panel);
    auto* v = new QVBoxLayout(p.marco);
    v->addWidget(new QLabel(QStringLiteral("Procesando ...    Espere un momento, por favor."), p.marco));
    p.barra = new QProgressBar(p.marco);
    p.barra->setObjectName(nombreBarra);
    p.barra->setRange(0, 100);
    p.barra->setFormat(QStringLiteral("%v%"));
    v->addWidget(p.barra);
    if (conParar) {
        p.parar = new QPushButton(QStringLiteral("&Parar"), p.marco);
        p.parar->setObjectName(QStringLiteral("cmdStop"));
        p.parar->setAutoDefault(false);
        v->addWidget(p.parar);
    }
    p.marco->hide();
    return p;
}

} // namespace velmor
