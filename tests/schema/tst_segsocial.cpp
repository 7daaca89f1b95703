/*
 * Checks how a typed social security number is validated, one data row per case. Each row gives
 * the text, whether its box is visible, the reply to the check-digit question and what must come
 * out. The test scripts the reply first, then calls CtrlNumSegSocial, which may rewrite the text
 * in place, and compares the returned value, the text left and the boxes shown.
 */
#include "EntornoPrueba.h"
#include "schema/FunSegSocial.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstSegSocial : public QObject {
    Q_OBJECT
private slots:
    void ctrlNumSegSocial_data();
    void ctrlNumSegSocial();
};

namespace {

const QString kLetra = "La última posición del NºS.S. ni es « T » ni es « B »";
const QString kCorto = "Sin 'Letra Final', quedan menos de 5 posiciones";
const QString kNoNumero = "Lo que queda sin 'Letra Final' NO ES NÚMERICO";
const QString kControl = "El número de control en el Nº S.S. no es correcto\rSi ha verificado que el Nº S.S. del "
                         "cliente es realmente ese pulse Aceptar";

} // namespace

void TstSegSocial::ctrlNumSegSocial_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("respuesta"); // to the check-digit question; 0 when none is expected
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("queda"); // text of the box afterwards
    QTest::addColumn<QString>("mensaje"); // text shown, empty for none

    // 28, 1234567 and 42 before the letter: the seven-digit number gets a zero in front to make
    // eight, and 281234567 mod 97 is 42.
    QTest::newRow("filled to full length") << "28123456742T" << true << 0 << true << "280123456742T"
                                           << "";
    // The leading zero stays out of the check: 281234567 mod 97 gives the 42 typed, while
    // 2801234567 would leave 85.
    QTest::newRow("leading zero of 8 digits") << "280123456742T" << true << 0 << true << "280123456742T"
                                              << "";
    QTest::newRow("8 digits") << "281234567840B" << true << 0 << true << "281234567840B"
                              << "";
    // 46, 1 and 05: the 1 is filled to 00000001, and 460000001 mod 97 is 5, written with two
    // digits.
    QTest::newRow("shortest, remainder below 10") << "46105T" << true << 0 << true << "460000000105T"
                                                  << "";
    QTest::newRow("over 8 digits stays as typed") << "2812345678921T" << true << 0 << true << "2812345678921T"
                                                  << "";
    QTest::newRow("empty") << "" << true << 0 << true << ""
                           << "";
    QTest::newRow("hidden box is emptied") << "bad" << false << 0 << true << ""
                                           << "";
    QTest::newRow("lower-case letter") << "28123456742t" << true << 0 << false << "28123456742t" << kLetra;
    // Without its last character this text is also too short, so the message expected here proves
    // that the letter is checked first.
    QTest::newRow("letter before length") << "12345" << true << 0 << false << "12345" << kLetra;
    QTest::newRow("too short") << "1234T" << true << 0 << false << "1234T" << kCorto;
    QTest::newRow("not a number") << "12A45T" << true << 0 << false << "12A45T" << kNoNumero;
    QTest::newRow("sign is not a digit") << "+2810542B" << true << 0 << false << "+2810542B" << kNoNumero;
    // The digits 00 differ from the computed 42: OK lets the number pass as typed, Cancel makes
    // the call return false.
    QTest::newRow("mismatch accepted") << "28123456700T" << true << int(vbOK) << true << "28123456700T" << kControl;
    QTest::newRow("mismatch cancelled") << "28123456700T" << true << int(vbCancel) << false << "28123456700T"
                                        << kControl;
}

void TstSegSocial::ctrlNumSegSocial()
{
    QFETCH(QString, texto);
    QFETCH(bool, visible);
    QFETCH(int, respuesta);
    QFETCH(bool, resultado);
    QFETCH(QString, queda);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    // A message without a reply in its row is a plain notice, answered with OK.
    if (!mensaje.isEmpty())
        e.cajas().responde(respuesta ? respuesta : int(vbOK));
    QCOMPARE(CtrlNumSegSocial(texto, visible), resultado);
    QCOMPARE(texto, queda);
    // A reply left over would mean that the expected box never appeared.
    QCOMPARE(e.cajas().pendientes(), 0);
    if (mensaje.isEmpty()) {
        QVERIFY(e.cajas().cajas().isEmpty());
        return;
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    if (respuesta) {
        QCOMPARE(c.texto, mensaje);
        QCOMPARE(c.titulo, QString("Error en el cálculo del código de control"));
        QCOMPARE(c.estilo, int(vbOKCancel + vbExclamation));
    } else {
        QCOMPARE(e.cajas().textos(), QStringList{mensaje});
        QCOMPARE(c.estilo, int(vbInformation));
    }
}

QTEST_GUILESS_MAIN(TstSegSocial)
#include "tst_segsocial.moc"
