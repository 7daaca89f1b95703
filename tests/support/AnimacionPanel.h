#pragma once
// The moving picture of a window's processing panel: still while the panel is hidden;
// shown, Imag(0) walks 200 twips at each 250 ms tick of Timer and, once its right edge
// and 100 twips reach Imag(2), starts again at the right edge of Imag(1) less 100 twips
// (moving first and then looking, with avanzaAntes). The panel is hidden again after.

#include "shell/Twips.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace velmor::prueba
{

// Empty when the picture moves so; else what differs.
inline QString FalloAnimacion(QWidget* panel, bool avanzaAntes)
{
    QLabel* imag[3] = {};
    for (int i = 0; i < 3; ++i)
        imag[i] = panel->findChild<QLabel*>(QStringLiteral("Imag%1").arg(i));
    auto* timer = panel->findChild<QTimer*>(QStringLiteral("Timer"));
    if (!imag[0] || !imag[1] || !imag[2] || !timer)
        return QStringLiteral("no moving picture");
    if (timer->interval() != 250 || !timer->isActive())
        return QStringLiteral("its timer is not running every 250 ms");
    QList<int> pasos; // where it stands after each tick, up to its first way back
    bool vuelta = false;
    const auto cuenta = QObject::connect(timer, &QTimer::timeout, panel, [&] {
        if (vuelta)
            return;
        vuelta = !pasos.isEmpty() && imag[0]->x() < pasos.last();
        pasos << imag[0]->x();
    });
    // The ticks driven as fast as the loop turns.
    timer->setInterval(0);
    const auto fin = [&](const QString& r) {
        QObject::disconnect(cuenta);
        timer->setInterval(250);
        panel->hide();
        return r;
    };
    panel->hide();
    const int salida = imag[0]->x();
    if (!QTest::qWaitFor([&] { return pasos.size() >= 3; }, 5000))
        return fin(QStringLiteral("its timer does not tick"));
    if (pasos != QList<int>(pasos.size(), salida))
        return fin(QStringLiteral("it moves while the panel is hidden"));
    pasos.clear();
    // Shown as in a run, on its page where it has one.
    for (QWidget* w = panel; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pila->setCurrentWidget(w);
        w->show();
    }
    if (!QTest::qWaitFor([&] { return vuelta; }, 5000))
        return fin(QStringLiteral("shown, it does not come back"));
    const int paso = TwipsAPixeles(panel, 200);
    const int margen = TwipsAPixeles(panel, 100);
    const int inicio = imag[1]->x() + imag[1]->width() - margen;
    if (pasos.size() <= 3 || pasos.last() != inicio)
        return fin(QStringLiteral("it comes back to %1, not %2").arg(pasos.last()).arg(inicio));
    for (int i = 1; i < pasos.size() - 1; ++i)
        if (pasos.at(i) - pasos.at(i - 1) != paso)
            return fin(QStringLiteral("a step of %1 pixels, not %2").arg(pasos.at(i) - pasos.at(i - 1)).arg(paso));
    // Where it stood before it came back: one tick at Imag(2), or one step short of it.
    const int ultima = pasos.at(pasos.size() - 2) + (avanzaAntes ? paso : 0);
    if (ultima + imag[0]->width() + margen < imag[2]->x()
        || ultima - paso + imag[0]->width() + margen >= imag[2]->x())
        return fin(QStringLiteral("it comes back from %1").arg(pasos.at(pasos.size() - 2)));
    return fin({});
}

} // namespace velmor::prueba
