#pragma once
// The offscreen platform with a small screen and a large one to its right, for windows
// that must fit either.

#include "core/Aplicacion.h"
#include "core/Sesion.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace velmor::prueba
{

inline const QSize kPantallaPequena(800, 480);
inline const QSize kPantallaGrande(1920, 1200);

// main of a test program on both screens.
template <class Prueba>
int EjecutaEnDosPantallas(int argc, char** argv)
{
    QTemporaryDir dir;
    QFile config(dir.filePath("pantallas.json"));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral(R"({"screens":[)"
                                R"({"name":"P","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},)"
                                R"({"name":"G","x":%1,"y":0,"width":%3,"height":%4,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                     .arg(kPantallaPequena.width())
                     .arg(kPantallaPequena.height())
                     .arg(kPantallaGrande.width())
                     .arg(kPantallaGrande.height())
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    velmor::AplicacionVelmor app(argc, argv);
    Prueba t;
    return QTest::qExec(&t, argc, argv);
}

// The small screen or the large one.
inline QScreen* Pantalla(bool pequena)
{
    const QSize tamano = pequena ? kPantallaPequena : kPantallaGrande;
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == tamano)
            return s;
    return nullptr;
}

// A window placed on the primary screen moved to the same place of screen s.
inline void PonEnPantalla(QWidget& w, QScreen* s)
{
    const QPoint desde = w.screen() ? w.screen()->geometry().topLeft() : QPoint();
    w.setScreen(s);
    w.move(w.pos() - desde + s->geometry().topLeft());
}

// The window's own scroll area, when it has one.
inline QScrollArea* Desplazamiento(QWidget& w)
{
    return w.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
}

// The lowest enabled button shown, the rightmost of a row.
inline QPushButton* UltimoBoton(QWidget& w)
{
    QPushButton* r = nullptr;
    QPoint rp;
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (!b->isVisible() || !b->isEnabled())
            continue;
        const QPoint p = b->mapTo(&w, QPoint(b->width(), b->height()));
        if (!r || p.y() > rp.y() || (p.y() == rp.y() && p.x() > rp.x())) {
            r = b;
            rp = p;
        }
    }
    return r;
}

// The button brought into view: the window shows it at its place, a click reaches it.
inline bool AlcanzaYPulsa(QWidget& w, QPushButton* b)
{
    if (QScrollArea* d = Desplazamiento(w))
        d->ensureWidgetVisible(b);
    const QPoint centro = b->mapTo(&w, b->rect().center());
    if (!w.rect().contains(centro) || QApplication::widgetAt(w.mapToGlobal(centro)) != b)
        return false;
    bool pulsado = false;
    const auto c = QObject::connect(b, &QPushButton::clicked, b, [&] { pulsado = true; });
    QTest::mouseClick(b, Qt::LeftButton);
    QObject::disconnect(c);
    return pulsado;
}

// True when the widget is laid out by the layout or by one of its inner layouts.
inline bool EnLaDisposicion(const QLayout* l, const QWidget* w)
{
    for (int i = 0; l && i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (item->widget() == w || EnLaDisposicion(item->layout(), w))
            return true;
    }
    return false;
}

// Rows of both engines, each on the small screen and on the large one.
inline void FilasMotorYPantalla()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("pequena");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s, small screen", nombre) << int(m) << true;
        QTest::addRow("%s, large screen", nombre) << int(m) << false;
    }
}

// The window stays inside the available area; on the small screen its content scrolls
// (sideways only when wider than the view), on the large one it shows whole, with
// enLaDisposicion still in its layout; either way its last button is reached and clicked.
inline void CompruebaEnPantalla(QWidget& w, QScreen* pantalla, bool pequena, QWidget* enLaDisposicion)
{
    const QRect area = pantalla->availableGeometry();
    QTRY_VERIFY2(area.contains(w.frameGeometry()),
        qPrintable(QString("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
    QScrollArea* d = Desplazamiento(w);
    if (pequena) {
        QVERIFY(d);
        QTRY_VERIFY(d->verticalScrollBar()->isVisible());
        QCOMPARE(d->horizontalScrollBar()->isVisible(), d->widget()->width() > d->viewport()->width());
    } else {
        QVERIFY(!d);
        QVERIFY(EnLaDisposicion(w.layout(), enLaDisposicion));
    }
    QPushButton* ultimo = UltimoBoton(w);
    QVERIFY(ultimo);
    QVERIFY2(AlcanzaYPulsa(w, ultimo), qPrintable(ultimo->objectName()));
}

} // namespace velmor::prueba
