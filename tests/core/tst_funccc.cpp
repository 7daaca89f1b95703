/*
 * Checks the control of Spanish bank account codes (CCC) in its two forms. ControlaCCC tells a
 * fault in a box and returns whether the code is accepted, while ControlaCCCSinMensaje returns a
 * short text, empty if there is no fault. Both run over the table built by casos, so they have to
 * agree on each code in it. Empty and all-zero codes have tests of their own, because there the
 * two differ.
 */
#include "EntornoPrueba.h"
#include "core/FunCCC.h"
#include "core/Mensajes.h"

#include <QTest>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

namespace {

const QString Titulo = QStringLiteral("ERROR en los Códigos Bancarios (CCC)");
// Bank 1234, branch 5678, control digits 06 and account 1234567890. With the weights 1, 2, 4, 8,
// 5, 10, 9, 7, 3, 6 the account adds up to 280, remainder 5, and 11 - 5 = 6. Bank and branch, with
// two zeros in front, add up to 231, remainder 0, which gives 0.
const QString Valido1 = QStringLiteral("12345678061234567890");

} // namespace

class TstFunCCC : public QObject {
    Q_OBJECT
private slots:
    void controlaCCC_data() { casos(); }
    void controlaCCC();
    void sinMensaje_data() { casos(); }
    void sinMensaje();
    void vacioNoPermitido();
    void vacioPermitido_data();
    void vacioPermitido();

private:
    static void casos();
};

// One table for both routines: the fault of the box (its lines) and the short text.
void TstFunCCC::casos()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QString>("corto");
    const QStringList soloNumeros {"El CCC solo debe tener Numeros"};
    QTest::newRow("remainders 0 and 5") << Valido1 << QStringList() << "";
    // Remainder 4 gives 11 - 4 = 7. Remainder 1 would give 10, which is not a single digit, and is
    // written as 1.
    QTest::newRow("remainders 4 and 1") << "10000000711000000000" << QStringList() << "";
    QTest::newRow("remainders 10 and 3") << "00010000180000000010" << QStringList() << "";
    QTest::newRow("blanks around") << "  " + Valido1 + " " << QStringList() << "";
    // Two asterisks stand for unknown control digits, so there is nothing to compare them with.
    QTest::newRow("asterisks") << "12345678**1234567890" << QStringList() << "";
    QTest::newRow("wrong control digits")
        << "12345678071234567890"
        << QStringList {"Los Digitos de Control calculados, no", "coinciden con los digitados. Modificar",
                        "los codigos Bancarios, o poner '**'"}
        << "Error Cálculo Dig.Control del CCC";
    QTest::newRow("19 digits") << "1234567806123456789"
                               << QStringList {"Longitud de los Códigos Bancarios,",
                                               "o CCC, no es de 20 Posiciones"}
                               << "Long CCC no es 20";
    // The blank makes up the 20 positions, so the length is right and the blank itself is the
    // fault told.
    QTest::newRow("blank inside") << "12345 78061234567890"
                                  << QStringList {"El CCC no debe llevar ningun Espacio"}
                                  << "CCC con Espacios";
    // An asterisk in position 9 is judged together with position 10. In the next case position 9
    // is a digit, so the asterisk after it counts as any other non-digit.
    QTest::newRow("asterisk then digit at 9-10")
        << "12345678*61234567890" << QStringList {"Digitos de Control: No son", "Numeros ni dos Asteriscos"}
        << "Dig.Control CCC No Números ni Asteriscos";
    QTest::newRow("digit then asterisk at 9-10")
        << "123456780*1234567890" << soloNumeros << "El CCC solo debe tener Numeros";
    // The A in position 3 is met before the X in position 9, so the general text is told and not
    // the one about control digits.
    QTest::newRow("first non-digit decides")
        << "12A45678X61234567890" << soloNumeros << "El CCC solo debe tener Numeros";
    QTest::newRow("letter in account number")
        << "1234567806123456789A" << soloNumeros << "El CCC solo debe tener Numeros";
}

void TstFunCCC::controlaCCC()
{
    QFETCH(QString, codigo);
    QFETCH(QStringList, lineas);
    EntornoPrueba e;
    // An answer is prepared only where a box is expected; a valid code must show none.
    if (!lineas.isEmpty())
        e.cajas().ok();
    QCOMPARE(ControlaCCC(codigo, false), lineas.isEmpty());
    QCOMPARE(e.cajas().cajas().size(), lineas.isEmpty() ? 0 : 1);
    if (lineas.isEmpty())
        return;
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, Titulo);
    QCOMPARE(c.estilo, int(vbExclamation));
    QCOMPARE(c.texto, SaltosDeLinea(4) + lineas.join(SaltosDeLinea(1)) + SaltosDeLinea(3));
}

void TstFunCCC::sinMensaje()
{
    QFETCH(QString, codigo);
    QFETCH(QString, corto);
    EntornoPrueba e;
    QCOMPARE(ControlaCCCSinMensaje(codigo), corto);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstFunCCC::vacioNoPermitido()
{
    EntornoPrueba e;
    // Two answers, one for each of the two boxes this test brings up.
    e.cajas().ok().ok();
    QVERIFY(!ControlaCCC(QString(), false));
    QCOMPARE(e.cajas().textos(), QStringList {"Error: Sin Códigos bancarios o CCC"});
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));

    // Twenty zeros: refused by the check with boxes, passed by the silent one.
    QVERIFY(!ControlaCCC(QString(20, u'0'), true));
    const Caja c = e.cajas().cajas().at(1);
    QCOMPARE(c.texto, SaltosDeLinea(4) + "El CCC no debe ser 20 Ceros" + SaltosDeLinea(3));
    QCOMPARE(ControlaCCCSinMensaje(QString(20, u'0')), QString());
    // Once the blanks around are gone nothing is left, so the fault told is the length and not the
    // blanks.
    QCOMPARE(ControlaCCCSinMensaje(QStringLiteral("   ")), QStringLiteral("Long CCC no es 20"));
}

void TstFunCCC::vacioPermitido_data()
{
    QTest::addColumn<bool>("si");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TstFunCCC::vacioPermitido()
{
    QFETCH(bool, si);
    EntornoPrueba e;
    // With an empty code permitted, the user's answer becomes the result.
    si ? e.cajas().si() : e.cajas().no();
    QCOMPARE(ControlaCCC(QStringLiteral("  "), true), si);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, Titulo);
    // The second button, No, is the default, so pressing Enter does not accept the empty code.
    QCOMPARE(c.estilo, vbYesNo + vbInformation + vbDefaultButton2);
    QCOMPARE(c.texto, SaltosDeLinea(4) + "No se ha Indicado los Códigos del CCC" + SaltosDeLinea(2)
                          + "              ¿CORRECTO?" + SaltosDeLinea(3));
}

QTEST_GUILESS_MAIN(TstFunCCC)
#include "tst_funccc.moc"
