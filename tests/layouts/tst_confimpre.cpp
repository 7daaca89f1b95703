/*
 * Checks the printer setup window, the paper, orientation and font helpers behind it, the stored
 * printer choice and the menu route to the window. The printer object, its font and the dialog
 * callbacks are shared by the whole process, so each test starts from the values init() sets and
 * cleanup() drops what a test installed. Tests that open the window or use the settings build an
 * EntornoPrueba beforehand. Dialog answers are supplied as callbacks, the window's buttons are
 * clicked in code, and the results are read from the window's fields, the printer object and the
 * settings.
 */
#include "EntornoPrueba.h"
#include "PuestoPrueba.h"
#include "TextosRecortados.h"
#include "core/Estado.h"
#include "core/FunGuia.h"
#include "core/Sql.h"
#include "layouts/FunConfImpre.h"
#include "layouts/frmConfImpreAdo.h"
#include "platform/Impresora.h"
#include "platform/Registro.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace velmor;
using namespace velmor::prueba;

// The printer, paper and font of the program's printer object: names, the window, the
// dialogs (answered by the test), the stored choice and the menu's permission check.
class TstConfImpre : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void papeles_data();
    void papeles();
    void codigosDePapel_data();
    void codigosDePapel();
    void orientacion_data();
    void orientacion();
    void nombreImpresora_data();
    void nombreImpresora();
    void impresoraDeInforme_data();
    void impresoraDeInforme();
    void fuente();
    void cancelar();
    void impresora();
    void eleccionGuardada();
    void menu_data() { FilasMotor(); }
    void menu();
};

namespace
{

// The window shown modally by the menu: its texts read, then closed.
class Cierra : public QObject
{
public:
    // One entry per window seen, as "printer|font|size", in the order the windows were closed.
    QStringList vistas;
    Cierra()
    {
        // A modal window runs its own event loop inside the call that opened it, so this callback
        // is what lets that call return. With an interval of 0 it runs whenever the loop has no
        // other events waiting.
        connect(&m_reloj, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<frmConfImpreAdo*>(w); v && v->isVisible()) {
                    // The texts are read before the click that closes the window. The isVisible()
                    // test above keeps a window already closed, but not yet destroyed, from being
                    // recorded again on a later tick.
                    vistas << v->nomimpre->text() + "|" + v->tipoletra->text() + "|" + v->tamano->text();
                    v->cmdSalir->click();
                }
        });
        m_reloj.start(0);
    }

private:
    QTimer m_reloj;
};

// Gives a reference to the one shared printer, not a copy; impresora() compares its address with
// the printer the dialog received.
QPrinter& objeto() { return ImpresoraPrograma(); }

} // namespace

// Qt Test runs this before every data row. Later checks count on these values: orientacion() and
// cancelar() expect the A4 text, fuente() expects Arial at 10.
void TstConfImpre::init()
{
    objeto().setPageSize(QPageSize(QPageSize::A4));
    objeto().setPageOrientation(QPageLayout::Portrait);
    PonFuenteImpresora(QFont("Arial", 10));
    PonDialogosConfImpre({});
}

// Runs after a failed test too, where a reset at the end of the test body would be skipped because
// QCOMPARE returns early. The callbacks of fuente() and impresora() capture local variables by
// reference, so they must not outlive their test.
void TstConfImpre::cleanup()
{
    PonDialogosConfImpre({});
    PonAbridorVentana("frmConfImpreAdo", {});
    ReiniciaEstadoPrueba();
}

void TstConfImpre::papeles_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("1") << 1 << "Carta, 216 x 279 mm";
    QTest::newRow("9") << 9 << "A4, 210 x 297 mm";
    QTest::newRow("10 como 9") << 10 << "A4, 210 x 297 mm";
    // The trailing blank is part of the text and is compared exactly; impresora() expects it in
    // the window as well.
    QTest::newRow("11 con blanco") << 11 << "A5, 148 x 210 mm ";
    QTest::newRow("38") << 38 << "Sobre, 6 3/4 (92 x165 mm).";
    QTest::newRow("41") << 41 << "Continuo alemán oficio, 216 x 330 mm";
    QTest::newRow("256") << 256 << "Definido por el usuario";
    QTest::newRow("263") << 263 << "Fanfold, 8.5 x 12 in.";
    QTest::newRow("267") << 267 << "Fanfold, 8.5 x 13 in.";
    // From here on the codes have no text and must give an empty string: zero, a negative, and
    // numbers between or beyond the named ones, such as 266 between 263 and 267.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("42") << 42 << "";
    QTest::newRow("266") << 266 << "";
    QTest::newRow("300") << 300 << "";
    QTest::newRow("-9") << -9 << "";
}

void TstConfImpre::papeles()
{
    QFETCH(int, codigo);
    QFETCH(QString, nombre);
    // Each code in the rows fits in 16 bits, so the cast keeps its value, -9 included.
    QCOMPARE(QPapel(qint16(codigo)), nombre);
}

// The printer's paper answers its Windows code, as the window names it.
void TstConfImpre::codigosDePapel_data()
{
    QTest::addColumn<QPageSize>("papel");
    QTest::addColumn<int>("codigo");
    QTest::newRow("A4") << QPageSize(QPageSize::A4) << 9;
    QTest::newRow("A4 pequeño") << QPageSize(QPageSize::A4Small) << 10;
    QTest::newRow("A5") << QPageSize(QPageSize::A5) << 11;
    QTest::newRow("A3") << QPageSize(QPageSize::A3) << 8;
    QTest::newRow("Carta") << QPageSize(QPageSize::Letter) << 1;
    QTest::newRow("Oficio") << QPageSize(QPageSize::Legal) << 5;
    QTest::newRow("B4") << QPageSize(QPageSize::B4) << 12;
    QTest::newRow("Sobre DL") << QPageSize(QPageSize::DLE) << 27;
    // ExactMatch stops Qt from replacing the size with a standard one that is merely close. Code
    // 41 is also named as 216 x 330 mm, so the measurements alone cannot tell 14 from 41, yet both
    // must come back as themselves in the loop of codigosDePapel().
    QTest::newRow("Folio 216 x 330")
        << QPageSize(QSizeF(216, 330), QPageSize::Millimeter, QString(), QPageSize::ExactMatch) << 14;
    QTest::newRow("A6, sin nombre") << QPageSize(QPageSize::A6) << 70;
    // A size that matches no known paper falls back to 256, the user-defined code.
    QTest::newRow("otro tamaño") << QPageSize(QSizeF(100, 123), QPageSize::Millimeter) << 256;
}

void TstConfImpre::codigosDePapel()
{
    QFETCH(QPageSize, papel);
    QFETCH(int, codigo);
    QCOMPARE(CodigoDePapel(papel), codigo);
    // The paper also goes through the printer object, since the window gets its code from there
    // and not from a loose QPageSize.
    objeto().setPageSize(papel);
    QCOMPARE(PapelImpresora(objeto()), codigo);
    // Every named code but the user-defined one has its paper, which answers the code.
    if (codigo != 256 && !QPapel(qint16(codigo)).isEmpty()) {
        QVERIFY(PapelDeCodigo(codigo).isValid());
        QCOMPARE(CodigoDePapel(PapelDeCodigo(codigo)), codigo);
    }
    // Covers every code from 1 to 41 in both directions. Codes 9 and 10 share one text in QPapel()
    // but must stay distinct here: 10 has to return as 10, not as 9.
    for (int c = 1; c <= 41; ++c)
        QVERIFY2(CodigoDePapel(PapelDeCodigo(c)) == c, qPrintable(QString::number(c)));
    // The user-defined code carries no measurements, so no paper can be rebuilt from it.
    QVERIFY(!PapelDeCodigo(256).isValid());
    QVERIFY(!PapelDeCodigo(266).isValid());
    // Width comes first: this paper is wider than it is high and must not be turned upright.
    QCOMPARE(PapelDeCodigo(264).size(QPageSize::Inch), QSizeF(8, 6));
}

void TstConfImpre::orientacion_data()
{
    QTest::addColumn<int>("orientacion");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("1") << 1 << false;
    QTest::newRow("2") << 2 << true;
    // Only 1 counts as portrait; any other value tested, 0 and 3 included, is taken as landscape.
    QTest::newRow("0") << 0 << true;
    QTest::newRow("3") << 3 << true;
}

void TstConfImpre::orientacion()
{
    QFETCH(int, orientacion);
    QFETCH(bool, horizontal);
    QCOMPARE(EsHorizontal(orientacion), horizontal);
    // 0 and 3 have no matching page orientation to set on a printer, so those rows end after the
    // EsHorizontal() check.
    if (orientacion > 2 || orientacion < 1)
        return;
    EntornoPrueba e;
    objeto().setPageOrientation(orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(OrientacionImpresora(objeto()), orientacion);
    // Built after the orientation is set and never shown, so the constructor itself must read the
    // printer's state. Orientacion[0] is the portrait button and [1] the landscape one.
    frmConfImpreAdo w;
    QCOMPARE(w.Orientacion[1]->isChecked(), horizontal);
    QCOMPARE(w.Orientacion[0]->isChecked(), !horizontal);
    QCOMPARE(w.Orientacion[1]->text(), QString("Horizontal"));
    QCOMPARE(w.papel->text(), QString("A4, 210 x 297 mm"));
}

// The printer's name: the default printer's profile entry up to its first comma.
void TstConfImpre::nombreImpresora_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("nombre, controlador y puerto") << "Oficina,winspool,LPT1:" << "Oficina";
    QTest::newRow("nombre con coma") << "HP, Laser,winspool,Ne00:" << "HP";
}

void TstConfImpre::nombreImpresora()
{
    QFETCH(QString, entrada);
    QFETCH(QString, nombre);
    EntornoPrueba e;
    // A real printer on the machine takes precedence over the profile entry, and the expected
    // names would then not appear.
    if (!ImpresoraPorDefecto().isEmpty() || !ImpresoraActual().isEmpty())
        QSKIP("the machine's default printer stands for the profile entry");
    QVERIFY(GrabaWinIni("windows", "device", entrada));
    frmConfImpreAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.nomimpre->text(), nombre);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstConfImpre::impresoraDeInforme_data()
{
    QTest::addColumn<QString>("elegida");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("sin eleccion") << QString() << "Oficina";
    QTest::newRow("eleccion guardada") << "Elegida" << "Elegida";
}

// A column report pointed the printer object at its own printer: the window still names
// the default printer, the one kept from the print setup standing for it.
void TstConfImpre::impresoraDeInforme()
{
    QFETCH(QString, elegida);
    QFETCH(QString, nombre);
    EntornoPrueba e;
    // Only the row without a stored choice depends on the default printer; a stored name wins over
    // it, so the other row runs on any machine.
    if (elegida.isEmpty() && !ImpresoraPorDefecto().isEmpty())
        QSKIP("the machine's default printer stands for the profile entry");
    QVERIFY(GrabaWinIni("windows", "device", "Oficina,winspool,LPT1:"));
    // The three values are name, paper code and orientation, here A4 in portrait.
    QVERIFY(GrabaEleccionImpresora({ elegida, 9, 1 }));
    PonImpresoraPorNombre("Informe", { "Informe" });
    // init() does not reset the printer's name, so the guard does it, even when a check below
    // returns early.
    const auto vuelve = qScopeGuard([] { PonImpresoraPorNombre(QString(), { QString() }); });
    // Proves that the printer object really points elsewhere; without this the last check could
    // pass for the wrong reason.
    QCOMPARE(ImpresoraActual(), QString("Informe"));
    frmConfImpreAdo w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.nomimpre->text(), nombre);
}

// A font confirmed in the dialog becomes the printer object's and shows again when the
// window is opened later in the run.
void TstConfImpre::fuente()
{
    EntornoPrueba e;
    {
        frmConfImpreAdo w;
        QCOMPARE(w.windowTitle(), QString("Configuración Impresora y Fuente"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(TextosRecortados(&w), QStringList());
        QCOMPARE(w.tipoletra->text(), QString("Arial"));
        QCOMPARE(w.tamano->text(), QString("10"));
        // The exit button is the way out: Escape leaves the window open.
        QTest::keyClick(w.cmdSalir, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QFont dada;
        // The first callback is the printer dialog, left empty here; the second is the font
        // dialog. It receives the current font, kept in dada for checking, and returns the chosen
        // one, or no value when cancelled.
        PonDialogosConfImpre({ {}, [&](const QFont& actual, QWidget*) {
                                  dada = actual;
                                  QFont f("Times New Roman");
                                  f.setPointSizeF(12);
                                  f.setBold(true);
                                  f.setStrikeOut(true);
                                  return std::optional<QFont>(f);
                              } });
        w.cmdSelTipoFuente->click();
        QCOMPARE(dada.family(), QString("Arial"));
        QCOMPARE(w.tipoletra->text(), QString("Times New Roman"));
        QCOMPARE(w.tamano->text(), QString("12"));
        // Boxes 0 and 3 follow bold and strikeout, the two styles set in the callback; the other
        // two stay clear.
        QVERIFY(w.chbOpcion[0]->isChecked());
        QVERIFY(!w.chbOpcion[1]->isChecked());
        QVERIFY(!w.chbOpcion[2]->isChecked());
        QVERIFY(w.chbOpcion[3]->isChecked());
        // What is typed or ticked in the window changes nothing.
        w.tamano->setFocus();
        QTest::keyClicks(w.tamano, "99");
        w.chbOpcion[1]->click();
        w.cmdSalir->click();
    }
    // The first window is destroyed by now, so these values come from the printer object. The size
    // is still 12 despite the typed "99", and italic is still off despite the ticked box.
    QCOMPARE(FuenteImpresora().family(), QString("Times New Roman"));
    QCOMPARE(FuenteImpresora().pointSizeF(), 12.0);
    QVERIFY(FuenteImpresora().bold() && !FuenteImpresora().italic());
    frmConfImpreAdo otra;
    QCOMPARE(otra.tipoletra->text(), QString("Times New Roman"));
    QCOMPARE(otra.tamano->text(), QString("12"));
    QVERIFY(otra.chbOpcion[0]->isChecked() && otra.chbOpcion[3]->isChecked());

    // A size with decimals shows with a decimal comma; at most two characters are typed.
    QFont f("Arial");
    f.setPointSizeF(7.8);
    PonFuenteImpresora(f);
    frmConfImpreAdo tercera;
    QCOMPARE(tercera.tamano->text(), QString("7,8"));
    tercera.tamano->clear();
    // The limit of two applies to the keyboard only: the window itself has just shown the three
    // characters of "7,8", which must not be cut.
    QTest::keyClicks(tercera.tamano, "123");
    QCOMPARE(tercera.tamano->text(), QString("12"));
}

// Cancelling either dialog changes nothing, and nothing is stored.
void TstConfImpre::cancelar()
{
    EntornoPrueba e;
    PonDialogosConfImpre({ [](QPrinter& p, QWidget*) {
                              p.setPageOrientation(QPageLayout::Landscape); // as a dialog left undone
                              p.setPageOrientation(QPageLayout::Portrait);
                              // Returning false means cancelled, as the empty optional does for
                              // the font dialog. The settings must then hold no entry at all.
                              return false;
                          },
        [](const QFont&, QWidget*) { return std::optional<QFont>(); } });
    frmConfImpreAdo w;
    w.cmdSelImpre->click();
    w.cmdSelTipoFuente->click();
    QCOMPARE(w.papel->text(), QString("A4, 210 x 297 mm"));
    QVERIFY(w.Orientacion[0]->isChecked());
    QCOMPARE(w.tipoletra->text(), QString("Arial"));
    QCOMPARE(FuenteImpresora().family(), QString("Arial"));
    QCOMPARE(PapelImpresora(objeto()), 9);
    QCOMPARE(GetAllSettings("KUM", "ConfImpre").size(), 0);
}

// The print setup changes the program's printer; the window shows its paper and
// orientation and the choice is stored for the next start.
void TstConfImpre::impresora()
{
    EntornoPrueba e;
    QPrinter* dado = nullptr;
    PonDialogosConfImpre({ [&](QPrinter& p, QWidget*) {
                              dado = &p;
                              p.setPageSize(QPageSize(QPageSize::A5));
                              p.setPageOrientation(QPageLayout::Landscape);
                              return true;
                          },
        {} });
    frmConfImpreAdo w;
    const QString tipo = w.tipoletra->text();
    w.cmdSelImpre->click();
    // The dialog must work on the program's own printer, not on a copy, or later prints would miss
    // the change.
    QCOMPARE(dado, &objeto());
    QCOMPARE(w.papel->text(), QString("A5, 148 x 210 mm "));
    QVERIFY(w.Orientacion[1]->isChecked());
    QCOMPARE(w.nomimpre->text(), NombreImpresoraConfImpre());
    QCOMPARE(w.tipoletra->text(), tipo);
    const EleccionImpresora g = LeeEleccionImpresora();
    QCOMPARE(g.papel, 11);
    QCOMPARE(g.orientacion, 2);
    // Compared with what the printer reports rather than a fixed name, so the test does not depend
    // on which printers are installed.
    QCOMPARE(g.nombre, EleccionDe(objeto()).nombre);
    QCOMPARE(GetSetting("KUM", "ConfImpre", "Papel"), QString("11"));
    // Later prints take the printer object's paper: 210 by 148 mm.
    QVERIFY(qAbs(AnchoPapelTwips(objeto()) - 11906) <= 10);
    // A twip is 1/1440 inch, so 148 mm / 25.4 x 1440 gives about 8391, and 210 mm about 11906.
    // Landscape swaps the A5 sides, making 210 the width. The margin of 10 twips, under 0.2 mm,
    // absorbs rounding.
    QVERIFY(qAbs(AltoPapelTwips(objeto()) - 8391) <= 10);
}

// The stored choice is applied at start; a printer no longer installed leaves the
// program's printer as it is.
void TstConfImpre::eleccionGuardada()
{
    EntornoPrueba e;
    // An empty printer name does not block the rest: paper 5 and orientation 2 are still applied.
    // Both differ from the A4 portrait of init(), so they can only come from the settings.
    QVERIFY(GrabaEleccionImpresora({ QString(), 5, 2 }));
    const EleccionImpresora leida = LeeEleccionImpresora();
    QCOMPARE(leida.papel, 5);
    QCOMPARE(leida.orientacion, 2);
    QVERIFY(leida.nombre.isEmpty());
    AplicaImpresoraGuardada();
    QCOMPARE(PapelImpresora(objeto()), 5);
    QCOMPARE(OrientacionImpresora(objeto()), 2);

    const QString antes = objeto().printerName();
    // Only the unknown name is ignored. Paper and orientation stored with it still take effect,
    // going from 5 and 2 to 9 and 1.
    QVERIFY(GrabaEleccionImpresora({ "Impresora que no existe", 9, 1 }));
    AplicaImpresoraGuardada();
    QCOMPARE(objeto().printerName(), antes);
    QCOMPARE(PapelImpresora(objeto()), 9);
    QCOMPARE(OrientacionImpresora(objeto()), 1);

    // Nothing stored: the printer stays as it is.
    DeleteSetting("KUM", "ConfImpre");
    // Letter differs from the papers stored before, so an old choice applied by mistake would
    // show. With nothing stored the paper reads as 0, which leaves the printer's own paper alone.
    objeto().setPageSize(QPageSize(QPageSize::Letter));
    AplicaImpresoraGuardada();
    QCOMPARE(PapelImpresora(objeto()), 1);
    QCOMPARE(LeeEleccionImpresora().papel, 0);
}

// The menu item opens the window after the permission check of "ConfImpre"; the print
// windows' button takes the same way.
void TstConfImpre::menu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    Estado().EjerDeTrabajo = "24";
    InstalaConfImpre();
    AAA_PrincipalAdo w;
    QAction* a = w.accion("mnuSelImprePredeter");
    QVERIFY(a->isEnabled());
    // Must exist before anything can open the window; otherwise the modal call would wait for a
    // click that never comes.
    Cierra cierra;

    Estado().KeyUsuActivo = "PEPE";
    // Queues two answers, one for the refusal of the menu item and one for that of
    // AbreConfImpre().
    e.cajas().ok().ok();
    a->trigger();
    AbreConfImpre();
    QCOMPARE(e.cajas().textos(), QStringList({ "Ese programa NO puede ser utilizado sin autorización",
                                     "Ese programa NO puede ser utilizado sin autorización" }));
    QVERIFY(cierra.vistas.isEmpty());

    const Base& b = Estado().ConexionVelmor;
    // The row grants PEPE this one program. The same session then gets through, so the permission
    // is looked up at each opening and not kept from the refusal.
    QVERIFY(Ejecuta(b,
        "INSERT INTO " + b.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES ('KUM', 'SYSTEM', 'PEPE', "
              "'ConfImpre', '')"));
    // Drops the two earlier refusals, so the emptiness check below sees only new messages.
    e.cajas().limpia();
    QFont f("Courier New");
    f.setPointSizeF(9);
    PonFuenteImpresora(f);
    a->trigger();
    AbreConfImpre();
    QVERIFY(e.cajas().cajas().isEmpty());
    // Two equal entries, one from the menu item and one from AbreConfImpre(), both showing the
    // font set just before.
    QCOMPARE(cierra.vistas, QStringList(2, NombreImpresoraConfImpre() + "|Courier New|9"));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstConfImpre)
#include "tst_confimpre.moc"
