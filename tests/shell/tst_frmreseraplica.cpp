/*
 * Checks the window that opens four reserved tools once the working company's key has been entered
 * in two boxes. Matching keys enable the tools frame; Enter in the second box then makes the
 * window taller and closes the key frame. A tool counts as present only while an opener is
 * registered under its window's name, so the tests register openers before they build the window.
 * Esc, the help line, the remembered position and the start from the menu are covered as well.
 */
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "VentanaDelMenu.h"
#include "core/Estado.h"
#include "platform/Registro.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/frmReserAplica.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace velmor;
using velmor::prueba::Activa;
using velmor::prueba::EntornoPrueba;

class TstFrmReserAplica : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row too; escapeYEnter puts another company in the shared
    // Estado(), and the tests after it expect PRUEBA again.
    void init() { velmor::prueba::ReiniciaEstadoPrueba(); }
    void claveCorrecta();
    void claves_data();
    void claves();
    void escapeYEnter();
    void herramientas();
    void ayuda();
    void lugarYTamano();
    void escapeDesdeMenu();
};

namespace
{

// The four tools of the panel, as if the program had them all.
struct Herramientas {
    static constexpr const char* kVentanas[] = { "frmImportaMS2", "frmConfFlexAdo", "frmConfigListaAdo",
        "frmConfigDoctosAdo" };
    Herramientas()
    {
        for (const char* v : kVentanas)
            PonAbridorVentana(v, [] {});
    }
    // An empty function withdraws the opener; herramientas expects the tools it has not registered
    // itself to be missing.
    ~Herramientas()
    {
        for (const char* v : kVentanas)
            PonAbridorVentana(v, {});
    }
};

} // namespace

void TstFrmReserAplica::claveCorrecta()
{
    EntornoPrueba e;
    const Herramientas h;
    frmReserAplica w;
    // The caption names the working company, whose key opens the tools.
    QCOMPARE(w.windowTitle(), QString("Habilita los Elementos Reservados a 'PRUEBA'"));
    Activa(w);
    QCOMPARE(w.height(), w.altoFaseClave());
    QTRY_COMPARE(QApplication::focusWidget(), w.txtPasw[0]);
    QVERIFY(!w.frameProgs->isEnabled());
    QTest::keyClicks(w.txtPasw[0], "prueba");
    QCOMPARE(w.txtPasw[0]->text(), QString("PRUEBA"));
    QCOMPARE(w.txtPasw[0]->echoMode(), QLineEdit::Password);
    QTest::keyClick(w.txtPasw[0], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtPasw[1]);
    // Five letters leave PRUEB against PRUEBA and the frame stays shut; the sixth makes both boxes
    // match and enables it without Enter. The height is still that of the key phase, since only
    // Enter moves on to the tools.
    QTest::keyClicks(w.txtPasw[1], "prueb");
    QVERIFY(!w.frameProgs->isEnabled());
    QTest::keyClicks(w.txtPasw[1], "a");
    QVERIFY(w.frameProgs->isEnabled());
    QCOMPARE(w.height(), w.altoFaseClave());
    QTest::keyClick(w.txtPasw[1], Qt::Key_Return);
    QVERIFY(w.isVisible());
    QCOMPARE(w.height(), w.altoFaseProgramas());
    QVERIFY(w.height() > w.altoFaseClave());
    QCOMPARE(QApplication::focusWidget(), w.cmdProgs[0]);
    QCOMPARE(w.cmdProgs[0]->text(), QString("&Importa KUM"));
    QVERIFY(!w.framePassWord->isEnabled());
    for (QPushButton* b : w.cmdProgs)
        QVERIFY(b->isEnabled() && b->isVisibleTo(&w));
}

void TstFrmReserAplica::claves_data()
{
    QTest::addColumn<QString>("primera");
    QTest::addColumn<QString>("segunda");
    QTest::addColumn<bool>("abre");
    QTest::newRow("iguales en minúsculas") << "prueba"
                                           << "prueba" << true;
    QTest::newRow("mezcla de mayúsculas") << "PRUEBA"
                                          << "Prueba" << true;
    // Equal boxes are not enough: both must also match the company's key.
    QTest::newRow("la misma clave errónea") << "SYSTEM"
                                            << "SYSTEM" << false;
    QTest::newRow("solo la primera") << "PRUEBA"
                                     << "" << false;
    // One letter too many in the second box: a text that merely begins with the key is refused.
    QTest::newRow("distintas") << "PRUEBA"
                               << "PRUEBAS" << false;
}

void TstFrmReserAplica::claves()
{
    QFETCH(QString, primera);
    QFETCH(QString, segunda);
    QFETCH(bool, abre);
    EntornoPrueba e;
    const Herramientas h;
    frmReserAplica w;
    Activa(w);
    // Text pasted as it is, small letters included.
    w.txtPasw[0]->setText(primera);
    // setText sends no key events, so the comparison has to follow the text itself and ignore
    // case: prueba in both boxes opens the frame although nothing was typed.
    w.txtPasw[1]->setText(segunda);
    QCOMPARE(w.frameProgs->isEnabled(), abre);
    w.txtPasw[1]->setFocus();
    QTest::keyClick(w.txtPasw[1], Qt::Key_Enter);
    QCOMPARE(w.height(), abre ? w.altoFaseProgramas() : w.altoFaseClave());
    // After a refusal the focus goes back to the first box. The cast gives the conditional a
    // common type, which a button pointer and a line edit pointer lack.
    QCOMPARE(QApplication::focusWidget(), abre ? static_cast<QWidget*>(w.cmdProgs[0]) : w.txtPasw[0]);
    // A further change locks again.
    if (!abre) {
        w.txtPasw[0]->setText(segunda);
        w.txtPasw[0]->setText("PRUEBA");
        QCOMPARE(w.frameProgs->isEnabled(), segunda.toUpper() == "PRUEBA");
    }
}

void TstFrmReserAplica::escapeYEnter()
{
    EntornoPrueba e;
    Estado().KeyEmpActiva = "acme";
    frmReserAplica w;
    QCOMPARE(w.windowTitle(), QString("Habilita los Elementos Reservados a 'ACME'"));
    Activa(w);
    QTest::keyClicks(w.txtPasw[0], "ACME");
    // Esc moves between the two boxes, from the second round to the first, and neither closes the
    // window nor empties a box: the ACME typed here is still there when acme in the second box
    // completes the match.
    QTest::keyClick(w.txtPasw[0], Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::focusWidget(), w.txtPasw[1]);
    QTest::keyClick(w.txtPasw[1], Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.txtPasw[0]);
    QTest::keyClick(w.txtPasw[0], Qt::Key_Escape);
    QTest::keyClicks(w.txtPasw[1], "acme");
    QCOMPARE(w.txtPasw[1]->text(), QString("ACME"));
    QVERIFY(w.frameProgs->isEnabled());
    QTest::keyClick(w.txtPasw[1], Qt::Key_Return);
    QVERIFY(!w.framePassWord->isEnabled());
    QVERIFY(!w.txtPasw[0]->isEnabled() && !w.txtPasw[1]->isEnabled());
}

void TstFrmReserAplica::herramientas()
{
    EntornoPrueba e;
    {
        // A tool the program does not have stays disabled; the keys lead to maintenance.
        PonAbridorVentana("frmConfFlexAdo", [] {});
        frmReserAplica w;
        Activa(w);
        w.txtPasw[0]->setText("PRUEBA");
        w.txtPasw[1]->setText("PRUEBA");
        QTest::keyClick(w.txtPasw[1], Qt::Key_Return);
        // With only the second tool registered, the focus skips button 0 and lands on index 1, the
        // first enabled one.
        QCOMPARE(QApplication::focusWidget(), w.cmdProgs[1]);
        for (int i : { 0, 2, 3 })
            QVERIFY(!w.cmdProgs[i]->isEnabled());
        PonAbridorVentana("frmConfFlexAdo", {});
        frmReserAplica sin;
        Activa(sin);
        sin.txtPasw[0]->setText("PRUEBA");
        sin.txtPasw[1]->setText("PRUEBA");
        QTest::keyClick(sin.txtPasw[1], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), sin.cmdMnuMntos);
    }
    QStringList abiertas;
    // Each opener keeps its own copy of v but a reference to abiertas, a local list, so all four
    // must be withdrawn before this test returns.
    for (const char* v : { "frmImportaMS2", "frmConfFlexAdo", "frmConfigListaAdo", "frmConfigDoctosAdo" })
        PonAbridorVentana(v, [&abiertas, v] { abiertas << v; });
    frmReserAplica w;
    Activa(w);
    w.txtPasw[0]->setText("PRUEBA");
    w.txtPasw[1]->setText("PRUEBA");
    QTest::keyClick(w.txtPasw[1], Qt::Key_Return);
    // Clicking from 3 down to 0 ties each button to its own window name, and the second click on
    // button 0 shows that a tool can be opened again.
    for (int i = 3; i >= 0; --i)
        QTest::mouseClick(w.cmdProgs[i], Qt::LeftButton);
    QTest::mouseClick(w.cmdProgs[0], Qt::LeftButton);
    QCOMPARE(abiertas,
        (QStringList {
            "frmConfigDoctosAdo", "frmConfigListaAdo", "frmConfFlexAdo", "frmImportaMS2", "frmImportaMS2" }));
    for (const char* v : { "frmImportaMS2", "frmConfFlexAdo", "frmConfigListaAdo", "frmConfigDoctosAdo" })
        PonAbridorVentana(v, {});
    QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TstFrmReserAplica::ayuda()
{
    EntornoPrueba e;
    frmReserAplica w;
    Activa(w);
    QTest::mouseMove(&w, QPoint(w.width() - 2, w.height() - 2));
    QTRY_COMPARE(w.lblNormas->text(), QString("Situar el ratón sobre un objeto para ver su utilidad"));
    QTest::mouseMove(w.txtPasw[1]);
    QTRY_COMPARE(w.lblNormas->text(), QString("Indicar el 2º Password para el Acceso al Programa"));
    QTest::mouseMove(w.cmdSalir);
    QTRY_COMPARE(w.lblNormas->text(), QString("Finaliza la Ejecución de este Programa"));
    QTest::mouseMove(w.lblNormas);
    QTRY_COMPARE(w.lblNormas->text(), QString("Muestra utilidad del elemento situado bajo del Ratón"));
    // The pointer stays on the help line while the focus moves, so the text now comes from the
    // focus. Going through the second box first makes the return to the first a real focus change.
    w.txtPasw[1]->setFocus();
    w.txtPasw[0]->setFocus();
    QTRY_COMPARE(w.lblNormas->text(), QString("Indicar el 1º Password para el Acceso al Programa"));
}

void TstFrmReserAplica::lugarYTamano()
{
    EntornoPrueba e;
    QPoint lugar;
    {
        frmReserAplica w;
        Activa(w);
        // Centred the first time, at the key-phase height.
        const QRect pantalla = w.screen()->geometry();
        QVERIFY(qAbs(w.geometry().center().x() - pantalla.center().x()) <= w.width() / 2 + 2);
        QCOMPARE(w.height(), w.altoFaseClave());
        w.move(40, 50);
        // move() places the window's frame while geometry() leaves the frame out, so the position
        // is read back instead of taken as 40, 50.
        lugar = w.geometry().topLeft();
        w.close();
    }
    QCOMPARE(GetSetting("KUM", "frmReserAplica", "VERSION"), QString("2"));
    QVERIFY(!GetSetting("KUM", "frmReserAplica", "LEFT").isEmpty());
    frmReserAplica w;
    // Compared without showing the window: the position is already restored by the constructor.
    QCOMPARE(w.geometry().topLeft(), lugar);
    QCOMPARE(w.height(), w.altoFaseClave());
}

// From its menu item, with the tools confirmed: Esc on every control leaves the window
// open, still in the tools phase; only Exit closes it.
void TstFrmReserAplica::escapeDesdeMenu()
{
    EntornoPrueba e;
    const Herramientas h;
    AAA_PrincipalAdo principal;
    // Sums up the phase as one text, clave|1| and the height before the keys, herramientas|0| and
    // the height after them, so a change in any part shows.
    const auto modo = [](const frmReserAplica& w) {
        return QStringList { w.frameProgs->isEnabled() ? "herramientas" : "clave",
            w.framePassWord->isEnabled() ? "1" : "0", QString::number(w.height()) }
            .join('|');
    };
    velmor::prueba::EscapeEnVentanaDelMenu<frmReserAplica>(principal.accion("mnuReserAplica"),
        "herramientas|0",
        [](frmReserAplica& w) {
            QTRY_COMPARE(QApplication::focusWidget(), w.txtPasw[0]);
            QTest::keyClicks(w.txtPasw[0], "prueba");
            QTest::keyClick(w.txtPasw[0], Qt::Key_Return);
            QTest::keyClicks(w.txtPasw[1], "prueba");
            QTest::keyClick(w.txtPasw[1], Qt::Key_Return);
            QCOMPARE(w.height(), w.altoFaseProgramas());
            // The next line looks for the open menu, so the click must return without waiting for
            // it to close. The menu is closed again here because an open popup would take the Esc
            // keys meant for the window.
            w.cmdMnuMntos->click();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->title(), QString("&7 Mantenimientos"));
            menu->close();
            QTRY_VERIFY(!QApplication::activePopupWidget());
        },
        modo, { "QPushButton" });
    QCOMPARE(e.cajas().textos(), QStringList());
}

QTEST_MAIN(TstFrmReserAplica)
#include "tst_frmreseraplica.moc"
