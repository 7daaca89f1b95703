/*
 * Exercises the password dialog in its two modes. In the first, the caller supplies a hash in
 * QuePass and the dialog checks typed text against it; in the second, ponClaveInstalacion ties the
 * dialog to an installation key that the chief user may set or change and others may only type.
 * Either way the answer comes back through the ResDeCon property of the FormLlamante object: 1
 * when accepted, -1 on cancel, and untouched while the dialog is still open. The caller, the hash
 * or key, and then show must come in that order.
 */
#include "EntornoPrueba.h"
#include "core/ClavesInstalacion.h"
#include "core/Estado.h"
#include "core/FunClaves.h"
#include "platform/Registro.h"
#include "shell/EnterEnBotones.h"
#include "shell/frmPasswordsAdo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Hashed once on first use and shared by all the tests and data rows.
const QString& hashSecreto()
{
    static const QString h = HashClave(QStringLiteral("Borra3"));
    return h;
}

// Stands in for the calling form. The window is declared before the dialog, so it is destroyed
// after it and the dialog's FormLlamante pointer stays valid throughout.
struct Llamante {
    QObject ventana;
    frmPasswordsAdo dialogo;
    Llamante()
    {
        // Starting from 0 lets a test tell "no answer yet" from 1 (accepted) and -1 (cancelled).
        ventana.setProperty("ResDeCon", 0);
        dialogo.FormLlamante = &ventana;
        dialogo.QuePass = hashSecreto();
        dialogo.show();
    }
    int resultado() const { return ventana.property("ResDeCon").toInt(); }
    void teclea(const QString& texto)
    {
        // The box opens holding ten blanks; selecting everything makes the typed text replace
        // them, or any earlier attempt, rather than add to it.
        dialogo.txtPasw()->selectAll();
        QTest::keyClicks(dialogo.txtPasw(), texto);
    }
};

} // namespace

class TstFrmPasswords : public QObject {
    Q_OBJECT
private slots:
    // Enter on a focused button as the program has it.
    void initTestCase() { EnterPulsaBotones(); }
    void init() { ReiniciaEstadoPrueba(); }
    void claveInstalacion();
    void enterEnOk();
    void intentos_data();
    void intentos();
    void avisoSinLaClave();
    void escape();
    void apostrofeDescartado();
};

// Rows for intentos. Each entry is typed and followed by Return, except "=OK", which presses
// Return on the text as it stands, and "=CANCEL", which clicks Cancel. The comparison is exact:
// "borra3" fails on case and "Borra3 " on its trailing blank. Four failures do not close the
// dialog, and a right fifth entry is still accepted.
void TstFrmPasswords::intentos_data()
{
    QTest::addColumn<QStringList>("tecleos");
    QTest::addColumn<int>("resDeCon");
    QTest::addColumn<bool>("abierta");
    QTest::newRow("right at once") << QStringList{"Borra3"} << 1 << false;
    QTest::newRow("right after a wrong one") << QStringList{"borra3", "Borra3"} << 1 << false;
    QTest::newRow("ten blanks untouched") << QStringList{"=OK"} << 0 << true;
    QTest::newRow("cancel after a wrong one") << QStringList{"xx", "=CANCEL"} << -1 << false;
    QTest::newRow("two wrong: still open") << QStringList{"a", "Borra3 "} << 0 << true;
    QTest::newRow("four wrong: still open") << QStringList{"a", "b", "c", "d"} << 0 << true;
    QTest::newRow("four wrong then right") << QStringList{"a", "b", "c", "d", "Borra3"} << 1 << false;
}

void TstFrmPasswords::intentos()
{
    QFETCH(QStringList, tecleos);
    QFETCH(int, resDeCon);
    QFETCH(bool, abierta);
    EntornoPrueba e;
    Llamante l;
    QVERIFY(QTest::qWaitForWindowExposed(&l.dialogo));
    QCOMPARE(l.dialogo.txtPasw()->text(), QString(10, QLatin1Char(' ')));
    for (const QString& t : tecleos) {
        // Once an entry has closed the dialog, the remaining ones must not be sent to it.
        if (!l.dialogo.isVisible())
            break;
        if (t == QLatin1String("=CANCEL")) {
            QTest::mouseClick(l.dialogo.cmdCancel(), Qt::LeftButton);
            continue;
        }
        if (t != QLatin1String("=OK"))
            l.teclea(t);
        // The key is sent straight to the box, so it arrives there even if a wrong entry has moved
        // the focus elsewhere.
        QTest::keyClick(l.dialogo.txtPasw(), Qt::Key_Return);
    }
    QCOMPARE(l.resultado(), resDeCon);
    QCOMPARE(l.dialogo.isVisible(), abierta);
}

void TstFrmPasswords::avisoSinLaClave()
{
    EntornoPrueba e;
    Llamante l;
    QVERIFY(QTest::qWaitForWindowExposed(&l.dialogo));
    QVERIFY(l.dialogo.lblErrPasw1()->isHidden());
    QCOMPARE(l.dialogo.txtPasw()->echoMode(), QLineEdit::Password);
    l.teclea("mal");
    QTest::mouseClick(l.dialogo.CmdOK(), Qt::LeftButton);
    QVERIFY(!l.dialogo.lblErrPasw1()->isHidden());
    QCOMPARE(l.dialogo.lblErrPasw1()->text(), QString(" Password Incorrecto"));
    QCOMPARE(l.dialogo.lblErrPasw2()->text(), QString("Pídalo a quien proceda"));
    // The notice and every other label must not give the expected password away, and neither must
    // the tooltip.
    for (QLabel* lbl : l.dialogo.findChildren<QLabel*>())
        QVERIFY(!lbl->text().contains(QLatin1String("Borra3")));
    QVERIFY(!l.dialogo.toolTip().contains(QLatin1String("Borra3")));
    QCOMPARE(l.resultado(), 0);
}

void TstFrmPasswords::escape()
{
    EntornoPrueba e;
    Llamante l;
    // A widget only reports focus while its window is active, so the window is activated and
    // waited for before the focus checks.
    l.dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&l.dialogo));
    l.dialogo.txtPasw()->setFocus();
    QTRY_VERIFY(l.dialogo.txtPasw()->hasFocus());
    // Unchanged text: the focus goes to Cancel and the dialog stays.
    QTest::keyClick(l.dialogo.txtPasw(), Qt::Key_Escape);
    QVERIFY(l.dialogo.cmdCancel()->hasFocus());
    QVERIFY(l.dialogo.isVisible());
    // Changed text: back to what it held on entry.
    l.dialogo.txtPasw()->setFocus();
    // Entering the box again makes the ten blanks the text to return to, so Escape undoes "abc"
    // and the dialog stays open with no answer given.
    QTest::keyClicks(l.dialogo.txtPasw(), "abc");
    QTest::keyClick(l.dialogo.txtPasw(), Qt::Key_Escape);
    QCOMPARE(l.dialogo.txtPasw()->text(), QString(10, QLatin1Char(' ')));
    QCOMPARE(l.resultado(), 0);
}

// A wrong entry puts the focus on OK; Enter there is a second OK on the same text: the
// focus goes back to the box and the notice hides.
void TstFrmPasswords::enterEnOk()
{
    EntornoPrueba e;
    Llamante l;
    l.dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&l.dialogo));
    QTRY_VERIFY(l.dialogo.txtPasw()->hasFocus());
    l.teclea("mal");
    // Sent to whichever widget has the focus, as a real key press would be, because where the
    // focus goes is what this test follows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!l.dialogo.lblErrPasw1()->isHidden());
    QTRY_VERIFY(l.dialogo.CmdOK()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(l.dialogo.txtPasw()->hasFocus());
    QVERIFY(l.dialogo.lblErrPasw1()->isHidden());
    QVERIFY(l.dialogo.isVisible());
    QCOMPARE(l.resultado(), 0);
}

void TstFrmPasswords::apostrofeDescartado()
{
    EntornoPrueba e;
    Llamante l;
    l.dialogo.txtPasw()->clear();
    // The apostrophe is dropped as it is typed, so "Bo'rra3" becomes "Borra3" and is accepted.
    QTest::keyClicks(l.dialogo.txtPasw(), "Bo'rra3");
    QCOMPARE(l.dialogo.txtPasw()->text(), QString("Borra3"));
    QTest::keyClick(l.dialogo.txtPasw(), Qt::Key_Return);
    QCOMPARE(l.resultado(), 1);
}

// The stages build on one another: the key set in the first is the current one in the second and
// the outdated one in the last, so their order matters.
void TstFrmPasswords::claveInstalacion()
{
    EntornoPrueba e;
    Estado().KeyUsuActivo = "JEFE";
    QObject llamante;
    {
        // None installed: the chief user sets it, typed twice.
        frmPasswordsAdo d;
        d.FormLlamante = &llamante;
        // Called before show, since whether a key is already installed decides if the dialog opens
        // in setting mode, with the confirmation box, or in asking mode.
        d.ponClaveInstalacion(kClaveCodigoFinca);
        d.show();
        QVERIFY(d.fijando() && d.txtConfirma()->isVisible() && !d.cmdCambia()->isVisible());
        QTest::keyClicks(d.txtPasw(), "Nueva.1");
        // The two entries differ in the last character only, so the dialog refuses them and stays
        // open; making them equal completes the setting and counts as accepted.
        QTest::keyClicks(d.txtConfirma(), "Nueva.2");
        QTest::mouseClick(d.CmdOK(), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(d.lblErrPasw1()->text(), QString("Las dos Passwords no coinciden"));
        d.txtConfirma()->setText("Nueva.1");
        QTest::mouseClick(d.CmdOK(), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(llamante.property("ResDeCon").toInt(), 1);
    }
    QVERIFY(VerificaClave("Nueva.1", HashClaveInstalacion(kClaveCodigoFinca)));
    // The stored setting must not hold the typed text, only something VerificaClave can check it
    // against.
    QVERIFY(!GetSetting("Velmor", "Instalacion", kClaveCodigoFinca).contains("Nueva"));
    {
        // He changes it once the current one is typed.
        frmPasswordsAdo d;
        d.FormLlamante = &llamante;
        d.ponClaveInstalacion(kClaveCodigoFinca);
        d.show();
        QVERIFY(!d.fijando() && d.cmdCambia()->isVisible());
        d.txtPasw()->setText("Nueva.1");
        // With the right current key in the box, this button switches the same dialog to setting
        // mode instead of closing it; both boxes then take the new key.
        QTest::mouseClick(d.cmdCambia(), Qt::LeftButton);
        QVERIFY(d.fijando());
        d.txtPasw()->setText("Otra.2");
        d.txtConfirma()->setText("Otra.2");
        QTest::mouseClick(d.CmdOK(), Qt::LeftButton);
        QVERIFY(!d.isVisible());
    }
    QVERIFY(VerificaClave("Otra.2", HashClaveInstalacion(kClaveCodigoFinca)));
    // Anyone else only types it, as often as he wishes.
    Estado().KeyUsuActivo = "ANA";
    // The refusal also holds when the function is called directly, without the dialog; "Otra.2" is
    // still the accepted key below.
    QVERIFY(!PonClaveInstalacion(kClaveCodigoFinca, "Mia"));
    frmPasswordsAdo d;
    d.FormLlamante = &llamante;
    d.ponClaveInstalacion(kClaveCodigoFinca);
    d.show();
    QVERIFY(!d.cmdCambia()->isVisible() && !d.fijando());
    for (int i = 0; i < 4; ++i) {
        // The replaced key no longer opens anything, and four failures in a row leave the dialog
        // open for the right one.
        d.txtPasw()->setText("Nueva.1");
        QTest::mouseClick(d.CmdOK(), Qt::LeftButton);
    }
    QVERIFY(d.isVisible());
    d.txtPasw()->setText("Otra.2");
    QTest::mouseClick(d.CmdOK(), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(llamante.property("ResDeCon").toInt(), 1);
}

QTEST_MAIN(TstFrmPasswords)
#include "tst_frmpasswords.moc"
