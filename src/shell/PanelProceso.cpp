/*
 * Builds the hidden panel of a long run and, separately, a small picture that walks across it.
 * CreaAnimacionProceso lays out three labels and a stopped timer, and PasoAnimacion moves the
 * first label one step at a time. AnimaPanelProceso joins these with an event filter that puts the
 * walk back at its start on each show. The structs carry plain pointers: the widgets belong to
 * their Qt parents.
 */
#include "shell/PanelProceso.h"

#include "shell/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// Imag(0) back at its start as the panel shows.
class AlMostrarPanel : public QObject
{
public:
    AlMostrarPanel(QWidget* panel, const AnimacionProceso& a)
        : QObject(panel)
        , m_a(a)
    {
        // The filter is a child of the panel it watches, so it is deleted with it and needs no
        // other owner.
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            ReiniciaAnimacion(m_a);
        // False lets the panel go on handling its own event.
        return false;
    }

private:
    AnimacionProceso m_a;
};

} // namespace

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
    // Qt replaces %v with the value and leaves the last % as text: 40 reads "40%".
    p.barra->setFormat(QStringLiteral("%v%"));
    v->addWidget(p.barra);
    if (conParar) {
        p.parar = new QPushButton(QStringLiteral("&Parar"), p.marco);
        p.parar->setObjectName(QStringLiteral("cmdStop"));
        // Otherwise Enter in a dialog could press the button and stop the run.
        p.parar->setAutoDefault(false);
        v->addWidget(p.parar);
    }
    p.marco->hide();
    return p;
}

AnimacionProceso CreaAnimacionProceso(QWidget* panel, int izquierdaFin)
{
    AnimacionProceso a;
    a.pista = new QWidget(panel);
    for (int i = 0; i < 3; ++i) {
        a.Imag[i] = new QLabel(i == 0 ? QStringLiteral("»") : QStringLiteral("|"), a.pista);
        a.Imag[i]->setObjectName(QStringLiteral("Imag%1").arg(i));
        a.Imag[i]->setAlignment(Qt::AlignCenter);
        a.Imag[i]->resize(TwipsAPixeles(panel, 300), TwipsAPixeles(panel, 300, true));
    }
    a.Imag[2]->move(TwipsAPixeles(panel, izquierdaFin), 0);
    // The labels are placed by hand, without a layout, so the row has to be told the size it
    // needs.
    a.pista->setMinimumSize(a.Imag[2]->x() + a.Imag[2]->width(), a.Imag[0]->height());
    ReiniciaAnimacion(a);
    if (panel->layout())
        panel->layout()->addWidget(a.pista);
    a.Timer = new QTimer(panel);
    a.Timer->setObjectName(QStringLiteral("Timer"));
    a.Timer->setInterval(250);
    return a;
}

void ReiniciaAnimacion(const AnimacionProceso& a)
{
    // At 96 dots per inch, with Imag[1] at 0 and 20 pixels wide, 100 twips round to 7 and the
    // start is 13.
    a.Imag[0]->move(a.Imag[1]->x() + a.Imag[1]->width() - TwipsAPixeles(a.pista, 100), 0);
}

void PasoAnimacion(const AnimacionProceso& a, bool avanzaAntes)
{
    QLabel* m = a.Imag[0];
    const auto llega = [&] { return m->x() + m->width() + TwipsAPixeles(a.pista, 100) >= a.Imag[2]->x(); };
    if (!avanzaAntes && llega()) {
        ReiniciaAnimacion(a);
        return;
    }
    // Without avanzaAntes the arrived picture stays in view until the next tick; with it, arrival
    // and return fall in the same tick.
    m->move(m->x() + TwipsAPixeles(a.pista, 200), 0);
    if (avanzaAntes && llega())
        ReiniciaAnimacion(a);
}

AnimacionProceso AnimaPanelProceso(QWidget* panel, int izquierdaFin, bool avanzaAntes)
{
    const AnimacionProceso a = CreaAnimacionProceso(panel, izquierdaFin);
    new AlMostrarPanel(panel, a);
    QObject::connect(a.Timer, &QTimer::timeout, panel, [a, panel, avanzaAntes] {
        // The timer goes on ticking while the panel is hidden; the picture then stays where it is.
        if (!panel->isVisible())
            return;
        PasoAnimacion(a, avanzaAntes);
        panel->window()->update();
    });
    a.Timer->start();
    return a;
}

} // namespace velmor
