/*
 * Checks the text, style and title that the message functions hand to a box, and the answer they
 * return. EntornoPrueba stands in for the user: answers are queued before the call, taken in
 * order, and each box shown is recorded as a Caja to inspect afterwards. Input boxes are recorded
 * in a separate list. The error tests also use the global error record, which is filled by PonErr
 * and read through Err.
 */
#include "EntornoPrueba.h"
#include "core/Mensajes.h"

#include <QTest>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

class TstMensajes : public QObject {
    Q_OBJECT
private slots:
    void muestraMensaje_data();
    void muestraMensaje();
    void preguntaUnElemento();
    void preguntaTresElementos();
    void preguntaRespuestas();
    void errorProducido_data();
    void errorProducido();
    void errorNoSeLimpia();
    void msgBoxSinMarco_data();
    void msgBoxSinMarco();
    void inputBox();
};

void TstMensajes::muestraMensaje_data()
{
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("estiloMostrado");
    QTest::addColumn<QString>("tituloMostrado");
    // Only the exact values 16, 32 and 48 pass unchanged; any other style tested here becomes 64,
    // information.
    QTest::newRow("critical kept") << 16 << "T" << 16 << "T";
    QTest::newRow("question kept") << 32 << "T" << 32 << "T";
    QTest::newRow("warning kept") << 48 << "T" << 48 << "T";
    QTest::newRow("zero is information") << 0 << "T" << 64 << "T";
    // 20 is 16 + 4, critical with yes/no buttons. It becomes 64, so the value is compared whole
    // and not by its icon bits.
    QTest::newRow("critical plus yes/no is information") << 20 << "T" << 64 << "T";
    QTest::newRow("empty title is the text") << 48 << "" << 48 << "Falta el código";
}

void TstMensajes::muestraMensaje()
{
    QFETCH(int, estilo);
    QFETCH(QString, titulo);
    QFETCH(int, estiloMostrado);
    QFETCH(QString, tituloMostrado);
    EntornoPrueba e;
    e.cajas().ok();
    MuestraMensaje(QStringLiteral("Falta el código"), estilo, titulo);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.estilo, estiloMostrado);
    QCOMPARE(c.titulo, tituloMostrado);
    // Six line breaks go before the text and five after it.
    QCOMPARE(c.texto, QString("\r\n\r\n\r\n\r\n\r\n\r\nFalta el código\r\n\r\n\r\n\r\n\r\n"));
}

void TstMensajes::preguntaUnElemento()
{
    EntornoPrueba e;
    e.cajas().si();
    const QString q = QStringLiteral("¿Desea finalizar este formulario?");
    // A single element serves both as the title and as the question.
    QVERIFY(PreguntaSiNo({q}));
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, q);
    QCOMPARE(c.texto, SaltosDeLinea(6) + q + SaltosDeLinea(5));
    // 292 = 256 + 32 + 4: second button as default, question icon, yes/no buttons. Pressing Enter
    // without reading therefore answers no.
    QCOMPARE(c.estilo, 292);
}

void TstMensajes::preguntaTresElementos()
{
    EntornoPrueba e;
    e.cajas().no();
    QVERIFY(!PreguntaSiNo({QStringLiteral("Titulo"), QStringLiteral("L1"), QStringLiteral("L2")}));
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QStringLiteral("Titulo"));
    // With several elements the first is only the title. Each remaining line brings a break of its
    // own before it, so L1 follows 6 + 1 = 7 breaks and L2 follows one.
    QCOMPARE(c.texto, SaltosDeLinea(7) + "L1" + SaltosDeLinea(1) + "L2" + SaltosDeLinea(5));
}

void TstMensajes::preguntaRespuestas()
{
    EntornoPrueba e;
    e.cajas().si().no();
    QCOMPARE(PreguntaSiNo({QStringLiteral("a")}), true);
    QCOMPARE(PreguntaSiNo({QStringLiteral("b")}), false);
    // Each question must use up exactly one answer, so none may be left in the queue.
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstMensajes::errorProducido_data()
{
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<QString>("origen");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("numeroMostrado");
    // The number is shown as a signed 32-bit value: 0x80004005 is 2147500037 unsigned, and minus
    // 2^32 that gives -2147467259.
    QTest::newRow("E_FAIL is negative") << qint64(E_FAIL_) << "Microsoft JET Database Engine"
                                        << "Fallo" << "-2147467259";
    // Empty parts keep their angle brackets, so the layout of the message stays the same.
    QTest::newRow("empty source and description") << qint64(3021) << "" << "" << "3021";
}

void TstMensajes::errorProducido()
{
    QFETCH(qint64, numero);
    QFETCH(QString, origen);
    QFETCH(QString, descripcion);
    QFETCH(QString, numeroMostrado);
    EntornoPrueba e;
    e.cajas().ok();
    // The column is 64 bits wide; the cast brings the number to the signed 32-bit form in which
    // the error record takes it.
    PonErr(std::int32_t(numero), origen, descripcion);
    MuestraErrorProducido();
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QStringLiteral("Descripción del Error Producido"));
    QCOMPARE(c.estilo, 16);
    const QString esperado = SaltosDeLinea(5) + "Se ha producido el error que se describe a continuación:"
                             + SaltosDeLinea(5) + "Error Número < " + numeroMostrado + " >."
                             + SaltosDeLinea(2) + "Generado por < " + origen + " >." + SaltosDeLinea(6)
                             + "Descripción < " + descripcion + " >." + SaltosDeLinea(4);
    QCOMPARE(c.texto, esperado);
}

void TstMensajes::errorNoSeLimpia()
{
    EntornoPrueba e;
    e.cajas().ok();
    PonErr(5, QStringLiteral("o"), QStringLiteral("d"));
    MuestraErrorProducido();
    // Showing the error must leave the record intact, so that code running after the box can still
    // examine it.
    QCOMPARE(Err().numero, 5);
    QCOMPARE(Err().descripcion, QStringLiteral("d"));
    // The record outlives the test environment, so it is cleared by hand to keep it out of the
    // next test.
    LimpiaErr();
}

void TstMensajes::msgBoxSinMarco_data()
{
    QTest::addColumn<int>("estilo");
    QTest::addColumn<int>("respuesta");
    QTest::newRow("warning") << 48 << int(vbOK);
    // 324 = 256 + 64 + 4: second button as default, information icon, yes/no buttons.
    QTest::newRow("information yes/no, yes") << 324 << int(vbYes);
    QTest::newRow("question, no") << 292 << int(vbNo);
}

void TstMensajes::msgBoxSinMarco()
{
    QFETCH(int, estilo);
    QFETCH(int, respuesta);
    EntornoPrueba e;
    e.cajas().responde(respuesta);
    const QString texto = SaltosDeLinea(4) + "Texto" + SaltosDeLinea(3);
    // Unlike MuestraMensaje, this call adds no line breaks and does not alter the style; the
    // queued answer comes back as it is.
    QCOMPARE(MuestraCaja(texto, estilo, QStringLiteral("Título")), respuesta);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.texto, texto);
    QCOMPARE(c.estilo, estilo);
    QCOMPARE(c.titulo, QStringLiteral("Título"));
}

void TstMensajes::inputBox()
{
    // Without a responder that can ask, the box answers Cancel.
    QCOMPARE(InputBox(QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("d")), QString());

    EntornoPrueba e;
    // The two queued texts answer the two calls below in order; the second stands for a box that
    // returns nothing.
    e.cajas().teclea(QStringLiteral("c:\\x.xls")).teclea(QString());
    QCOMPARE(InputBox(QStringLiteral("Texto"), QStringLiteral("Título"), QStringLiteral("propuesta")),
             QStringLiteral("c:\\x.xls"));
    QCOMPARE(InputBox(QStringLiteral("Texto"), QStringLiteral("Título"), QString()), QString());
    QCOMPARE(e.cajas().entradas().size(), 2);
    QCOMPARE(e.cajas().entradas().first().titulo, QStringLiteral("Título"));
    QCOMPARE(e.cajas().entradas().first().texto, QStringLiteral("Texto"));
    QCOMPARE(e.cajas().entradas().first().propuesta, QStringLiteral("propuesta"));
    // Input boxes must not appear among the message boxes.
    QCOMPARE(e.cajas().cajas().size(), 0);
}

QTEST_GUILESS_MAIN(TstMensajes)
#include "tst_mensajes.moc"
