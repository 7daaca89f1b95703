/*
 * Tests the range of properties and owners chosen for a circular, at three levels: the label
 * functions, the fields of frmMandaMails under real key events, and the check that runs before
 * sending. The tests build a Circular fixture, call prepara() and then seed the fincas, owners and
 * accounts they need. Answers to message boxes are queued before the call that may raise them, and
 * the texts shown are compared afterwards. The table-driven tests take their database engine from
 * the motorPrueba column, while the two window tests run on SQLite alone.
 */
#include "CircularPrueba.h"
#include "LlaveroMemoria.h"
#include "MuestraActiva.h"
#include "mail/frmMandaMails.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The range fields' labels, their keys, and the checks before a circular.
class TstRangosCircular : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: etiquetas_data() fills the rows that
    // etiquetas() fetches, so the two must be renamed together.
    void etiquetas_data();
    void etiquetas();
    void teclasDeLosRangos();
    void pegaEnLaFinca();
    void comprueba_data();
    void comprueba();
};

// The expected labels depend on the rows etiquetas() seeds: a code counts as existing, nameless or
// lacking an account only because of what is inserted there. lado is 0 for «DESDE» and 1 for
// «HASTA».
void TstRangosCircular::etiquetas_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("lado");
    QTest::addColumn<QString>("cdFin");
    QTest::addColumn<QString>("cdPro");
    QTest::addColumn<QString>("etiquetaFinca");
    QTest::addColumn<QString>("etiquetaPropietario");
    // Values are streamed in column order. The lambda starts at lado, so porMotor has to supply
    // motorPrueba first; a new column must be added at the same position here.
    const auto caso = [](const char* n, int lado, const char* fin, const char* pro, const char* ef, const char* ep) {
        porMotor(n, [&](QTestData& d) { d << lado << QString(fin) << QString(pro) << QString(ef) << QString(ep); });
    };
    caso("vacias", 0, "", "", "Completar Código de la Finca «DESDE»", "Indicar Código Propietario «DESDE»");
    caso("con nombre", 1, "001", "005", "COMUNIDAD", "DON CINCO");
    caso("finca sin cuenta", 0, "007", "", "Finca Inexistente en Contabilidad", "Indicar Código Propietario «DESDE»");
    // Finca 002 is seeded with a null name, and its owner 006 has account 4302002006 with an empty
    // one, so both labels report a missing name instead of a missing record.
    caso("nombre nulo", 0, "002", "006", "Finca con Nombre Nulo en Contabilidad",
         "Propietario con Nombre Vacio en Contabilidad");
    caso("propietario corto", 1, "001", "05", "COMUNIDAD", "Completar Código Propietario «HASTA»");
    caso("propietario largo", 0, "001", "0055", "COMUNIDAD", "Completar Código Propietario «DESDE»");
    caso("no es propietario", 1, "001", "099", "COMUNIDAD", "Código Propietario «HASTA» INEXISTENTE");
    // Owner 006 does belong to finca 001, but no account 4302001006 is seeded. That separates this
    // case from 099 above, which is no owner of that finca at all.
    caso("sin cuenta", 0, "001", "006", "COMUNIDAD", "Propietario Inexistente en Contabilidad");
    // An empty owner label means that no label is returned: with the two-character finca "01" the
    // function raises a message box instead.
    caso("finca incompleta", 1, "01", "005", "Completar Código de la Finca «HASTA»", "");
}

void TstRangosCircular::etiquetas()
{
    VELMOR_MOTOR();
    QFETCH(int, lado);
    QFETCH(QString, cdFin);
    QFETCH(QString, cdPro);
    QFETCH(QString, etiquetaFinca);
    QFETCH(QString, etiquetaPropietario);
    Circular c(motor, std::nullopt);
    QVERIFY(c.prepara());
    // The typed null variant stores a null name, which an empty string would not reliably test.
    QVERIFY(c.finca("001") && c.finca("002", QVariant(QMetaType::fromType<QString>())));
    QVERIFY(c.propietario("001", "005") && c.propietario("001", "006") && c.propietario("002", "006"));
    // Account codes are "4302" followed by the finca and the owner: 001 and 005 give 4302001005.
    QVERIFY(c.cuenta("4302001005", "DON CINCO") && c.cuenta("4302002006", ""));
    QCOMPARE(EtiquetaFincaCircular(lado, cdFin), etiquetaFinca);
    // An answer is queued only where a box is expected, and it must be there before the call on
    // the next statement.
    if (etiquetaPropietario.isEmpty())
        c.e.cajas().ok();
    // No value tells the caller that the finca code was incomplete and the user has already been
    // told; otherwise the value is the label text and no box may appear.
    const std::optional<QString> e = EtiquetaPropietarioCircular(lado, cdFin, cdPro);
    if (etiquetaPropietario.isEmpty()) {
        QVERIFY(!e);
        QCOMPARE(c.e.cajas().textos(),
                 QStringList{lado == 0 ? "Completar Código Finca Inicial" : "Completar Código Finca Final"});
    } else {
        QCOMPARE(e.value_or("<nada>"), etiquetaPropietario);
        QVERIFY(c.e.cajas().textos().isEmpty());
    }
}

// The range fields as typed: completion, copy to "Hasta", Enter, a fourth key, Esc.
void TstRangosCircular::teclasDeLosRangos()
{
    Circular c(Motor::SQLite, std::nullopt);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    // The letter in 00A lets the test see lower case turned into capitals; its account is 4302 +
    // 00A + 005.
    QVERIFY(c.finca("00A", "COMUNIDAD A") && c.propietario("00A", "005") && c.cuenta("430200A005", "DON CINCO"));
    frmMandaMails v;
    QVERIFY(MuestraActiva(v));
    QCOMPARE(v.lblTxFin[0]->text(), QStringLiteral("Completar Código de la Finca «DESDE»"));
    QCOMPARE(v.lblTxFin[1]->text(), QStringLiteral("Completar Código de la Finca «HASTA»"));
    QCOMPARE(v.lblTxPro[0]->text(), QStringLiteral("Indicar Código Propietario «DESDE»"));
    QCOMPARE(v.lblTxPro[1]->text(), QStringLiteral("Indicar Código Propietario «HASTA»"));
    QVERIFY(v.txtCdFin[0]->hasFocus());
    QCOMPARE(v.lblNormas->text(), QStringLiteral("Indicar Código Finca «DESDE»"));
    QVERIFY(v.cmdBusca->isEnabled());
    QCOMPARE(v.cmdBusca->property("Tag").toString(), QStringLiteral("CdFin0"));
    // One character is an incomplete finca code, so Enter must not leave the field.
    QTest::keyClicks(v.txtCdFin[0], "0");
    QTest::keyClick(v.txtCdFin[0], Qt::Key_Return);
    QVERIFY(v.txtCdFin[0]->hasFocus());
    // Added to the "0" already there, these keys make "00A". The third character completes the
    // code, which fills «HASTA» and looks up both names.
    QTest::keyClicks(v.txtCdFin[0], "0a");
    QCOMPARE(v.txtCdFin[0]->text(), QStringLiteral("00A"));
    QCOMPARE(v.txtCdFin[1]->text(), QStringLiteral("00A"));
    QCOMPARE(v.lblTxFin[0]->text(), QStringLiteral("COMUNIDAD A"));
    QCOMPARE(v.lblTxFin[1]->text(), QStringLiteral("COMUNIDAD A"));
    // End drops any selection, so the 9 arrives as a fourth character and does not replace the
    // text.
    QTest::keyClick(v.txtCdFin[0], Qt::Key_End);
    QTest::keyClicks(v.txtCdFin[0], "9");
    QCOMPARE(v.txtCdFin[0]->text(), QStringLiteral("00A"));
    QTest::keyClick(v.txtCdFin[0], Qt::Key_Return);
    QVERIFY(v.txtCdFin[1]->hasFocus());
    QTest::keyClick(v.txtCdFin[1], Qt::Key_Escape);
    QVERIFY(v.txtCdFin[1]->hasFocus());
    QTest::keyClick(v.txtCdFin[1], Qt::Key_Return);
    QVERIFY(v.txtCdPro[0]->hasFocus());
    QCOMPARE(v.cmdBusca->property("Tag").toString(), QStringLiteral("CdSf0"));
    // Unlike the finca field, an owner field lets Enter move on with an incomplete code.
    QTest::keyClicks(v.txtCdPro[0], "0");
    QCOMPARE(v.lblTxPro[0]->text(), QStringLiteral("Completar Código Propietario «DESDE»"));
    QTest::keyClick(v.txtCdPro[0], Qt::Key_Return);
    QVERIFY(v.txtCdPro[1]->hasFocus());
    // Returning here makes "0" the text held on entry, which the first Escape further down
    // restores.
    v.txtCdPro[0]->setFocus();
    QTest::keyClick(v.txtCdPro[0], Qt::Key_End);
    QTest::keyClicks(v.txtCdPro[0], "05");
    QCOMPARE(v.txtCdPro[1]->text(), QStringLiteral("005"));
    QCOMPARE(v.lblTxPro[0]->text(), QStringLiteral("DON CINCO"));
    QCOMPARE(v.lblTxPro[1]->text(), QStringLiteral("DON CINCO"));
    // Owner fields accept a fourth character: "005" becomes "0057", which no longer counts as
    // complete, so the name gives way to the prompt.
    QTest::keyClicks(v.txtCdPro[0], "7");
    QCOMPARE(v.txtCdPro[0]->text(), QStringLiteral("0057"));
    QCOMPARE(v.lblTxPro[0]->text(), QStringLiteral("Completar Código Propietario «DESDE»"));
    QTest::keyClick(v.txtCdPro[0], Qt::Key_Escape);
    QCOMPARE(v.txtCdPro[0]->text(), QStringLiteral("0"));
    // With the text already restored, a second Escape leaves the field for the exit button.
    QTest::keyClick(v.txtCdPro[0], Qt::Key_Escape);
    QVERIFY(v.cmdSalir->hasFocus());
    v.txtCdPro[1]->setFocus();
    QTest::keyClick(v.txtCdPro[1], Qt::Key_Escape);
    QVERIFY(v.txtCdPro[0]->hasFocus());
    v.txtCdPro[1]->setFocus();
    // Enter in the last range field opens the next tab, where the exit button is disabled.
    QTest::keyClick(v.txtCdPro[1], Qt::Key_Return);
    QCOMPARE(v.SSTab1->currentIndex(), 1);
    QVERIFY(!v.cmdSalir->isEnabled());
    QCOMPARE(c.e.cajas().textos(), QStringList());
}

// Only a typed fourth key is refused in a property field: a longer code pasted stays
// whole, and is not a complete code.
void TstRangosCircular::pegaEnLaFinca()
{
    Circular c(Motor::SQLite, std::nullopt);
    LlaveroMemoria llavero;
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001"));
    frmMandaMails v;
    QVERIFY(MuestraActiva(v));
    QApplication::clipboard()->setText(QStringLiteral("0012"));
    QTest::keyClick(v.txtCdFin[0], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(v.txtCdFin[0]->text(), QStringLiteral("0012"));
    QCOMPARE(v.lblTxFin[0]->text(), QStringLiteral("Completar Código de la Finca «DESDE»"));
    // An overlong code is not complete, so nothing is copied to «HASTA», even though its first
    // three characters are an existing finca.
    QVERIFY(v.txtCdFin[1]->text().isEmpty());
    // Over the whole of a full code, a paste replaces it.
    v.txtCdFin[1]->setFocus();
    QTest::keyClicks(v.txtCdFin[1], "001");
    v.txtCdFin[1]->selectAll();
    QTest::keyClick(v.txtCdFin[1], Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(v.txtCdFin[1]->text(), QStringLiteral("0012"));
    // The field already holds four characters, and a typed key is still refused.
    QTest::keyClicks(v.txtCdFin[1], "3");
    QCOMPARE(v.txtCdFin[1]->text(), QStringLiteral("0012"));
}

// Rows rely on the data seeded in comprueba(): fincas 001 to 003, with owner 005 in 001, owner 010
// in 002 and none in 003. A respuesta of 0 means no question is expected.
void TstRangosCircular::comprueba_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("rango");
    QTest::addColumn<QString>("asunto");
    QTest::addColumn<int>("respuesta"); // to the empty-subject or empty-text question
    QTest::addColumn<int>("fin");
    QTest::addColumn<QString>("mensaje");
    const auto caso = [](const char* n, QStringList r, const char* asunto, int resp, FinComprueba fin, const char* m) {
        porMotor(n, [&](QTestData& d) { d << r << QString(asunto) << resp << int(fin) << QString(m); });
    };
    caso("todo vacio", {"", "", "", ""}, "AVISO", 0, FinComprueba::Bien, "");
    // 009 is also greater than 003, so this row fixes the order of the checks: a missing finca is
    // reported before a reversed range.
    caso("finca inicial", {"009", "003", "", ""}, "AVISO", 0, FinComprueba::FincaDesde, "No existe la finca inicial");
    caso("finca final", {"001", "009", "", ""}, "AVISO", 0, FinComprueba::FincaHasta, "No existe la finca final");
    caso("orden fincas", {"003", "001", "", ""}, "AVISO", 0, FinComprueba::OrdenFincas,
         "Finca Inicial Mayor que la Finca Final");
    caso("orden propietarios", {"", "", "010", "005"}, "AVISO", 0, FinComprueba::OrdenPropietarios,
         "Propietario Inicial Mayor que el Propietario Final");
    caso("sin propietarios", {"003", "003", "", ""}, "AVISO", 0, FinComprueba::SinPropietarios,
         "No existen Propietarios en las Fincas Indicadas");
    // The upper owner limit need not exist; 005 to 999 still covers owners 005 and 010.
    caso("hasta pasado el ultimo", {"", "", "005", "999"}, "AVISO", 0, FinComprueba::Bien, "");
    // A subject of one space counts as empty. Answering no stops with SinAsunto, while yes in the
    // next row lets the check pass.
    caso("sin asunto, no", {"", "001", "", ""}, " ", vbNo, FinComprueba::SinAsunto,
         "No se ha indicado Asunto en los mensajes\r\n\r\n\r\n\r\n        ¿ES CORRECTO?");
    caso("sin asunto, si", {"", "", "", ""}, "", vbYes, FinComprueba::Bien,
         "No se ha indicado Asunto en los mensajes\r\n\r\n\r\n\r\n        ¿ES CORRECTO?");
}

void TstRangosCircular::comprueba()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, rango);
    QFETCH(QString, asunto);
    QFETCH(int, respuesta);
    QFETCH(int, fin);
    QFETCH(QString, mensaje);
    Circular c(motor, std::nullopt);
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001") && c.finca("002") && c.finca("003"));
    QVERIFY(c.propietario("001", "005") && c.propietario("002", "010"));
    // Rows that end well without a message leave this ok() unused.
    if (respuesta)
        c.e.cajas().responde(respuesta);
    else
        c.e.cajas().ok();
    // The text is never empty here, so the only question that can come up is the one about the
    // subject.
    QCOMPARE(int(CompruebaDatosCircular(c.kum, {rango[0], rango[1], rango[2], rango[3]}, asunto, "Texto")), fin);
    QCOMPARE(c.e.cajas().textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
}

// The test class is declared in a .cpp file, so its generated moc code has to be included after
// it.
QTEST_MAIN(TstRangosCircular)
#include "tst_rangoscircular.moc"
