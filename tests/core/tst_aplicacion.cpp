/*
 * Puts a slot that throws behind a button and reads back the error box that comes of it. Each row
 * picks the thrown object, the button's object name and the way the click arrives: a simulated
 * mouse click, or a call queued to the event loop. The answer to the box is queued in
 * EntornoPrueba before the click, because the box is raised while the click is still being
 * delivered.
 */
#include "EntornoPrueba.h"
#include "core/Aplicacion.h"
#include "core/Mensajes.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

class TstAplicacion : public QObject {
    Q_OBJECT
private slots:
    void excepcionEnManejador_data();
    void excepcionEnManejador();
};

using Lanza = std::function<void()>;
// QVariant must know this type before addColumn and QFETCH can carry a std::function through the
// data table.
Q_DECLARE_METATYPE(Lanza)

void TstAplicacion::excepcionEnManejador_data()
{
    QTest::addColumn<bool>("encolado");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<Lanza>("lanza");
    QTest::addColumn<QString>("origen");
    QTest::addColumn<QString>("descripcion");
    const Lanza estandar = [] { throw std::runtime_error("Saldo fuera de rango"); };
    // An int has no what() to quote, so its row expects a fixed description instead of the thrown
    // text.
    const Lanza otra = [] { throw 7; };
    QTest::newRow("clicked slot, standard exception") << false << "" << estandar << "QPushButton"
                                                      << "Saldo fuera de rango";
    QTest::newRow("clicked slot, named button") << false << "cmdGraba" << estandar << "cmdGraba"
                                                << "Saldo fuera de rango";
    QTest::newRow("clicked slot, not an exception class") << false << "" << otra << "QPushButton"
                                                          << "Excepción no identificada";
    QTest::newRow("queued call") << true << "cmdGraba" << estandar << "cmdGraba" << "Saldo fuera de rango";
}

// An exception escaping a handler is shown in the error box; the program and the widget
// go on working.
void TstAplicacion::excepcionEnManejador()
{
    QFETCH(bool, encolado);
    QFETCH(QString, nombre);
    QFETCH(Lanza, lanza);
    QFETCH(QString, origen);
    QFETCH(QString, descripcion);
    QVERIFY(dynamic_cast<AplicacionVelmor*>(QCoreApplication::instance()));
    EntornoPrueba e;
    QPushButton b(QStringLiteral("Grabar"));
    b.setObjectName(nombre);
    int llamadas = 0;
    connect(&b, &QPushButton::clicked, &b, [&] {
        // The count rises before the throw, so the failing call is counted too and only the first
        // click throws.
        if (++llamadas == 1)
            lanza();
    });
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    e.cajas().ok();
    if (encolado) {
        QMetaObject::invokeMethod(&b, [&] { b.click(); }, Qt::QueuedConnection);
        // The queued lambda waits in the event queue until this call delivers it; without it
        // llamadas would still be 0 below.
        QCoreApplication::processEvents();
    } else {
        QTest::mouseClick(&b, Qt::LeftButton);
    }
    QCOMPARE(llamadas, 1);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja& c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("Descripción del Error Producido"));
    QCOMPARE(c.estilo, int(vbCritical));
    // The origin is the button's object name, or its class name when that is empty: "cmdGraba" in
    // one row, "QPushButton" in another.
    QVERIFY2(c.texto.contains("Generado por < " + origen + " >"), qPrintable(c.texto));
    QVERIFY2(c.texto.contains("Descripción < " + descripcion + " >"), qPrintable(c.texto));
    QVERIFY(c.texto.contains("Error Número < " + QString::number(E_FAIL_) + " >"));
    // The one prepared answer has been used up by the one box.
    QCOMPARE(e.cajas().pendientes(), 0);
    // Still alive: the next click runs the slot again and shows nothing.
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(llamadas, 2);
    QCOMPARE(e.cajas().cajas().size(), 1);
    LimpiaErr();
}

QTEST_MAIN(TstAplicacion)
#include "tst_aplicacion.moc"
