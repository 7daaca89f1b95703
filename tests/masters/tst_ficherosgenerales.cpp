/*
 * Drives the maintenance windows for identification types, languages, countries, currencies,
 * exchange rates, provinces, towns and tax ids with simulated keys and clicks, then checks the
 * widgets, the message boxes and the stored rows. A window test builds the environment, a session
 * on a database engine and an open workstation, in that order, before it makes a window directly
 * or opens one from the main menu. Answers to message boxes are queued in e.cajas() before the
 * action that raises them, because the box opens and closes inside that action. Rows changed
 * directly through Estado().ConexionVelmor while a window is open stand for the work of another
 * workstation. Pure functions, such as the key filters and the exchange-rate check, are called
 * with tables of cases and need no window.
 */
#include "BuscaDelPrograma.h"
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "PuestoPrueba.h"
#include "Teclea.h"
#include "VentanaDelMenu.h"
#include "core/ConsultaBusca.h"
#include "core/FunBusca.h"
#include "masters/FunFicherosGenerales.h"
#include "masters/VentanasMaestros.h"
#include "masters/frmCambioAdo.h"
#include "masters/frmDatNifAdo.h"
#include "masters/frmDivisasAdo.h"
#include "masters/frmIdentifAdo.h"
#include "masters/frmIdiomasAdo.h"
#include "masters/frmMunicipiosAdo.h"
#include "masters/frmPaisesAdo.h"
#include "masters/frmProvinciasAdo.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Twips.h"
#include "shell/frmBusca.h"

#include <QApplication>
#include <QScopeGuard>
#include <QHeaderView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Reads one field of a stored row as text, so a number compares as "3". The key value is bound,
// which lets a key such as N'F through, while the field and key names are joined into the SQL and
// must be plain names written in the test. There is no ORDER BY, so the key given should match a
// single row.
QString valor(const QString& tabla, const QString& campo, const QString& clave, const QString& valorClave)
{
    const Base& b = Estado().ConexionVelmor;
    return ValorUnico(b, "SELECT " + campo + " FROM " + b.tabla(tabla) + " WHERE " + clave + " = ?", { valorClave })
        .toString();
}

// The buttons enabled, in the order New, Mod, Undo, Graba, Anula, Salir, Busca, and the
// groups: code and values ("-" for a disabled one).
QString botones(const MantenimientoFichero& w)
{
    // Builds nine characters, one per control, so one comparison covers the whole state. For
    // instance "--X-X---X" means Undo, Anula and the values group are enabled and the other six
    // are not. Adding a control here shifts the expected strings of the tests that use it.
    QString r;
    for (const QWidget* b : std::initializer_list<const QWidget*> { w.cmdNew, w.cmdMod, w.cmdUndo, w.cmdGraba,
             w.cmdAnula, w.cmdSalir, w.cmdBusca, w.frameCodigo, w.frameDatos1 })
        r += b->isEnabled() ? QChar(u'X') : QChar(u'-');
    // The sixth, seventh and eighth places are Salir, Busca and the code group, so this state
    // offers neither New nor Modify: no complete key has been looked up yet.
    return r;
}
const QString kEntradaCodigo = QStringLiteral("-----XXX-"); // what a code box shows on entry

// Empties a box as the user does.
void vacia(QLineEdit* t)
{
    // The text goes by a key event rather than clear(), so the window sees the same keystroke and
    // edit signals as with a user. Selecting first makes one Backspace enough whatever the length.
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Backspace);
}

// Presses Enter on whatever widget has the focus, so the same call begins a record, moves to the
// next box or presses Save, depending on where the previous step left the focus. A failed check
// here returns from this helper alone: the test is marked as failed but its caller goes on.
void intro()
{
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, Qt::Key_Return);
}

// The main window, its menu opening the master windows.
std::unique_ptr<AAA_PrincipalAdo> PrincipalConMaestros()
{
    // The master windows are installed before the main window is built, the same order used by the
    // tests that build it themselves. The caller owns the window returned and has to keep it for
    // as long as it uses the actions taken from it.
    InstalaVentanasMaestros();
    auto p = std::make_unique<AAA_PrincipalAdo>();
    // The company is open: a window closing only refreshes the main window.
    p->ciclo().KeyEmpCicloAnt = Estado().KeyEmpActiva;
    return p;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows for each from the slot of the same
// name ending in _data. Slots filled by FilasMotor() run once per engine row, and the test reads
// the engine through VELMOR_MOTOR(). Tables with more columns, such as that of altaDesdeMenu, add
// motorPrueba themselves. The tests of pure functions have neither an engine nor a session.
class TstFicherosGenerales : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each of its data rows, so a
    // row starts from a reset state and must not count on what the row before it left behind.
    void init() { ReiniciaEstadoPrueba(); }
    void altaDesdeMenu_data();
    void altaDesdeMenu();
    void escapeDesdeMenu_data();
    void escapeDesdeMenu();
    void cicloDesdeMenu_data() { FilasMotor(); }
    void cicloDesdeMenu();
    void identifModificaYDeshace_data() { FilasMotor(); }
    void identifModificaYDeshace();
    void identifAltaYAnula_data() { FilasMotor(); }
    void identifAltaYAnula();
    void identifAltaDeOtroPuesto_data() { FilasMotor(); }
    void identifAltaDeOtroPuesto();
    void idiomaEsProtegido_data() { FilasMotor(); }
    void idiomaEsProtegido();
    void buscaCodigo_data() { FilasMotor(); }
    void buscaCodigo();
    void buscaEnDialogo_data() { FilasMotor(); }
    void buscaEnDialogo();
    void paises_data() { FilasMotor(); }
    void paises();
    void paisesBordes_data() { FilasMotor(); }
    void paisesBordes();
    void divisas_data() { FilasMotor(); }
    void divisas();
    void divisasBordes_data() { FilasMotor(); }
    void divisasBordes();
    void teclaDecimales_data();
    void teclaDecimales();
    void monedaBaseDeOtraEmpresa_data() { FilasMotor(); }
    void monedaBaseDeOtraEmpresa();
    void controlaCambio_data();
    void controlaCambio();
    void numeroCambio_data();
    void numeroCambio();
    void cambio_data() { FilasMotor(); }
    void cambio();
    void cambioDesdeMenu_data() { FilasMotor(); }
    void cambioDesdeMenu();
    void provincias_data() { FilasMotor(); }
    void provincias();
    void provinciasDesdeMenu_data() { FilasMotor(); }
    void provinciasDesdeMenu();
    void municipiosCompartidos_data() { FilasMotor(); }
    void municipiosCompartidos();
    void municipiosDesdeMenu_data() { FilasMotor(); }
    void municipiosDesdeMenu();
    void municipioConZonas_data() { FilasMotor(); }
    void municipioConZonas();
    void datNifDirecciones_data() { FilasMotor(); }
    void datNifDirecciones();
    void datNifTecleado_data();
    // Has no _data slot, so it runs once, with SQLite named in the test itself.
    void datNifEntraSinPais();
    void datNifTecleado();
    void datNifExtranjeroDesdeMenu_data() { FilasMotor(); }
    void datNifExtranjeroDesdeMenu();
    void datNifBuscaDesdeMenu_data() { FilasMotor(); }
    void datNifBuscaDesdeMenu();
    void datNifMunicipioCompartido_data() { FilasMotor(); }
    void datNifMunicipioCompartido();
    void datNifDireccionTecleada_data() { FilasMotor(); }
    void datNifDireccionTecleada();
    void primerDatNif_data() { FilasMotor(); }
    void primerDatNif();
};

// One row per engine and window. The lists have to stay aligned: largos holds the key's length
// first and so has one entry more than cajas, and campos and grabado have the same size with the
// key in first place. In tecleo, the text up to the first line break is the key and the rest is
// typed into the value boxes.
void TstFicherosGenerales::altaDesdeMenu_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("rotuloClave");
    QTest::addColumn<QString>("ayudaSalir");
    QTest::addColumn<QString>("ayudaNuevo");
    QTest::addColumn<QString>("ayudaModifica");
    QTest::addColumn<QStringList>("cajas"); // the value boxes, in their order
    QTest::addColumn<QList<int>>("largos"); // the key's, then each value box's
    QTest::addColumn<QString>("tecleo");    // from the empty key to the focus on Save
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<QStringList>("grabado"); // what the row holds after Save
    // These texts are compared character by character, so the missing accents, the double blank
    // after "Inicia" and the different wording between windows are part of what is expected.
    // Tidying one of them makes its rows fail.
    const QString antigua = "Finaliza la Ejecucion del Programa Actual";
    const QString nueva = "Finaliza la Ejecución de este Programa";
    const QString nuevo = "Inicia  Introducción Datos en el Registro";
    const QString modifica = "Inicia Modificación datos del Registro";
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/identif", n)
            << int(m) << "mnuIdentif" << "Mantenimiento Fichero IDENTIF" << " Codigo Registro " << antigua << nuevo
            << modifica << QStringList { "txtTxIdentif" } << QList<int> { 4, 30 } << "nw\nnif nuevo\n" << "Identif"
            << "Identif" << QStringList { "Identif", "TxIdentif" } << QStringList { "NW", "NIF NUEVO" };
        // The languages window has its own help for New and for Modify, the latter beginning with
        // a small letter, so the shared texts do not serve here.
        QTest::addRow("%s/idiomas", n)
            << int(m) << "mnuIdiomas" << "Mantenimiento Fichero IDIOMAS" << "  Codigo del Registro  " << antigua
            << "Inicia  Alta de un NUEVO Registro" << "inicia Modificación datos del Registro"
            << QStringList { "txtNombre" } << QList<int> { 4, 30 } << "en\ningles\n" << "Idiomas" << "Codigo"
            << QStringList { "Codigo", "Nombre" } << QStringList { "EN", "INGLES" };
        // Two value boxes give three lengths: 3 for the key, 50 for the name and 2 for the
        // tax-office code. The typed text splits into "zq", "zetaland" and "fr", and is expected
        // in capitals in the row.
        QTest::addRow("%s/paises", n)
            << int(m) << "mnuPaises" << "Mantenimiento Fichero PAISES" << "  Codigo del Pais " << nueva << nuevo
            << modifica << QStringList { "txtTxPais", "txtPaisHP" } << QList<int> { 3, 50, 2 } << "zq\nzetaland\nfr\n"
            << "Paises" << "CdPais" << QStringList { "CdPais", "TxPais", "PaisHP" }
            << QStringList { "ZQ", "ZETALAND", "FR" };
        // Unlike the other windows, the currency name is not put in capitals throughout: "dolar
        // usa" is stored as "Dolar usa", while the key still becomes "USD".
        QTest::addRow("%s/divisas", n)
            << int(m) << "mnuDivisas" << "Mantenimiento Fichero DIVISAS" << "  Codigo del Registro  " << nueva << nuevo
            << modifica << QStringList { "txtTxDiv", "txtDeci" } << QList<int> { 4, 20, 1 } << "usd\ndolar usa\n3\n"
            << "Divisas" << "DIV_CdDiv" << QStringList { "DIV_CdDiv", "DIV_TxDiv", "DIV_Deci" }
            << QStringList { "USD", "Dolar usa", "3" };
    }
}

// Each window from its item of the maintenance menu: a new record typed with the
// keyboard alone, from its key to Save, and the states of the cycle on the way; Exit
// keeps the window's place.
void TstFicherosGenerales::altaDesdeMenu()
{
    // Gives motor, the engine of the current row, which the session below is opened with.
    VELMOR_MOTOR();
    QFETCH(QString, item);
    QFETCH(QString, titulo);
    QFETCH(QString, rotuloClave);
    QFETCH(QString, ayudaSalir);
    QFETCH(QString, ayudaNuevo);
    QFETCH(QString, ayudaModifica);
    QFETCH(QStringList, cajas);
    QFETCH(QList<int>, largos);
    QFETCH(QString, tecleo);
    QFETCH(QString, tabla);
    QFETCH(QString, clave);
    QFETCH(QStringList, campos);
    QFETCH(QStringList, grabado);
    EntornoPrueba e;
    // The session is built on the environment, so it is declared after it and destroyed before it.
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const auto principal = PrincipalConMaestros();
    // A check that fails inside the lambda returns from the lambda alone. The flag is set on its
    // last line, so the check after the window also fails when the lambda stopped halfway or was
    // not run at all.
    bool cerrada = false;
    QVERIFY(EnVentanaDelMenu<MantenimientoFichero>(principal->accion(item), [&](MantenimientoFichero& w) {
        QCOMPARE(w.windowTitle(), titulo);
        QCOMPARE(w.frameCodigo->title(), rotuloClave);
        QCOMPARE(w.frameDatos1->title(), QString(" Valores del Registro  "));
        const std::pair<QWidget*, QString> ayudas[] = { { w.cmdSalir, ayudaSalir }, { w.cmdNew, ayudaNuevo },
            { w.cmdMod, ayudaModifica }, { w.cmdGraba, "Graba El Registro Actual" },
            { w.cmdAnula, "Anula el Registro Actual" },
            { w.cmdUndo, "Anula Modificaciones efectuadas en el Registro Actual" },
            { w.cmdBusca, "Busca el Campo Actual" }, { w.cmdMnuMntos, "Mantenimiento de Ficheros" },
            { w.txtCodRgtro(1), "Código del Registro" } };
        for (const auto& [control, ayuda] : ayudas)
            QCOMPARE(control->toolTip(), ayuda);
        // The title bar must not offer a close button: it would be a way round cmdSalir, which is
        // disabled while a record is being entered.
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(w.txtCodRgtro(1)->maxLength(), largos[0]);
        // The lambda sees the window as MantenimientoFichero, which serves the four kinds opened
        // here, so the value boxes particular to each are found by object name. A renamed box
        // gives a null pointer and fails on the check below instead of crashing later.
        QList<QLineEdit*> valores;
        for (int i = 0; i < cajas.size(); ++i) {
            valores << w.findChild<QLineEdit*>(cajas[i]);
            QVERIFY(valores.last());
            QCOMPARE(valores.last()->maxLength(), largos[i + 1]);
        }
        // Key entry: only the search, Exit and the menu are enabled.
        const auto entradaClave = [&](bool guardado) {
            // guardado says whether the key in the box belongs to a stored row. It is false on
            // opening, with an empty key, and true after Save, when the key just written is found
            // again and Modify is offered instead of New.
            QVERIFY(w.txtCodRgtro(1)->hasFocus());
            QVERIFY(w.frameCodigo->isEnabled());
            QVERIFY(!w.frameDatos1->isEnabled());
            QCOMPARE(w.cmdMod->isEnabled(), guardado);
            QVERIFY(!w.cmdNew->isEnabled());
            for (QPushButton* b : { w.cmdGraba, w.cmdUndo, w.cmdAnula })
                QVERIFY(!b->isEnabled());
            for (QPushButton* b : { w.cmdSalir, w.cmdBusca, w.cmdMnuMntos })
                QVERIFY(b->isEnabled());
        };
        entradaClave(false);

        // The key, then Enter to begin: New offered, the values entered from the first.
        const qsizetype finClave = tecleo.indexOf('\n');
        // Stops before the first line break so that the result of the look-up can be checked
        // before Enter. With "zq\nzetaland\nfr\n", finClave is 2: "zq" is typed here, intro()
        // sends the Enter, and mid(3) leaves "zetaland\nfr\n" for the values.
        TecleaEnFoco(tecleo.left(finClave));
        QCOMPARE(w.txtCodRgtro(1)->text(), grabado[0]);
        QVERIFY(w.cmdNew->isEnabled());
        QVERIFY(!w.cmdMod->isEnabled());
        intro();
        QVERIFY(valores[0]->hasFocus());
        QVERIFY(!w.frameCodigo->isEnabled());
        QVERIFY(w.frameDatos1->isEnabled());
        // A new record with nothing typed yet has no change to save and no row to delete, and the
        // way out is Undo, so Exit and the search are closed as well.
        for (QPushButton* b : { w.cmdNew, w.cmdMod, w.cmdGraba, w.cmdAnula, w.cmdSalir, w.cmdBusca })
            QVERIFY(!b->isEnabled());
        QVERIFY(w.cmdUndo->isEnabled());
        QVERIFY(w.cmdMnuMntos->isEnabled());
        // The line breaks carry the focus from box to box. The last one leaves it on Save, which
        // by then is enabled because values were typed.
        TecleaEnFoco(tecleo.mid(finClave + 1));
        QVERIFY(w.cmdGraba->isEnabled());
        QVERIFY(!w.cmdSalir->isEnabled());
        QVERIFY(w.cmdGraba->hasFocus());
        for (int i = 0; i < valores.size(); ++i)
            QCOMPARE(valores[i]->text(), grabado[i + 1]);
        // Save has the focus, so Enter presses it. The fields are then read back from the database
        // rather than from the boxes.
        intro();
        for (int i = 0; i < campos.size(); ++i)
            QCOMPARE(valor(tabla, campos[i], clave, grabado[0]), grabado[i]);
        entradaClave(true);
        // The key comes back selected, so the next one typed replaces it with no need to empty the
        // box.
        QCOMPARE(w.txtCodRgtro(1)->selectedText(), grabado[0]);
        // Moved away from where it opened, so that finding it at (100, 40) the next time shows
        // that the position was kept and not just repeated by default.
        w.move(100, 40);
        w.cmdSalir->click();
        cerrada = !w.isVisible();
    }));
    QVERIFY(cerrada);
    // Opened again where Exit left it.
    QVERIFY(EnVentanaDelMenu<MantenimientoFichero>(
        principal->accion(item), [](MantenimientoFichero& w) { QCOMPARE(w.pos(), QPoint(100, 40)); }));
    // No message box may have appeared in the whole run: adding a valid record is silent.
    QCOMPARE(e.cajas().textos(), QStringList());
}

// Two engines by four windows give eight rows. The keys are typed in small letters and have to
// exist in the starting data, because the test needs Modify to be on offer.
void TstFicherosGenerales::escapeDesdeMenu_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("clave"); // a stored key, typed
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const auto& [item, clave] : { std::pair { "mnuIdentif", "cl" }, std::pair { "mnuIdiomas", "es" },
                 std::pair { "mnuPaises", "es" }, std::pair { "mnuDivisas", "euro" } })
            QTest::addRow("%s/%s", n, item) << int(m) << QString(item) << QString(clave);
}

// Esc on every control, with a stored key typed and then in Modify: the window stays
// open and as it was.
void TstFicherosGenerales::escapeDesdeMenu()
{
    VELMOR_MOTOR();
    QFETCH(QString, item);
    QFETCH(QString, clave);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const auto principal = PrincipalConMaestros();
    // Packs the state into one string to compare before and after each Esc. With "cl" typed among
    // the identification types it reads "clave|CL|CLIENTE|0|1|0|0|0|1|1": the open group, the key,
    // the value, then New off, Modify on, Save, Delete and Undo off, Exit and the menu on.
    const auto modo = [](const MantenimientoFichero& w) {
        QStringList r { w.frameCodigo->isEnabled() ? "clave" : "edicion", w.txtCodRgtro(1)->text() };
        for (QLineEdit* t : w.frameDatos1->findChildren<QLineEdit*>())
            r << t->text();
        // The search follows the field in focus.
        for (QPushButton* b : { w.cmdNew, w.cmdMod, w.cmdGraba, w.cmdAnula, w.cmdUndo, w.cmdSalir, w.cmdMnuMntos })
            r << (b->isEnabled() ? "1" : "0");
        return r.join('|');
    };
    // The window is opened twice, since Esc must be harmless both with the key group open and with
    // the values group open.
    for (const bool modifica : { false, true })
        EscapeEnVentanaDelMenu<MantenimientoFichero>(principal->accion(item), modifica ? "edicion" : "clave",
            [&](MantenimientoFichero& w) {
                TecleaEnFoco(clave);
                // Typed here, Esc would put back the empty key the field was entered with.
                if (modifica)
                    intro();
                else
                    w.cmdSalir->setFocus();
            },
            modo, { "QPushButton", "QLineEdit" });
    QCOMPARE(e.cajas().textos(), QStringList());
}

// Identification types from the menu: the key's Esc, Esc in the value, Undo, the
// maintenance menu over the window, and a delete of a row already gone.
void TstFicherosGenerales::cicloDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const auto principal = PrincipalConMaestros();
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmIdentifAdo>(principal->accion("mnuIdentif"), [&](frmIdentifAdo& w) {
        QLineEdit* clave = w.txtCodRgtro(1);
        TecleaEnFoco("c");
        // The look-up runs at each key typed. "C" is not a stored key, so New is offered, and the
        // next letter completes "CL", which is stored, so Modify takes its place.
        QVERIFY(w.cmdNew->isEnabled());
        TecleaEnFoco("l");
        QCOMPARE(w.txtTxIdentif->text(), QString("CLIENTE"));
        QVERIFY(w.cmdMod->isEnabled());
        QVERIFY(!w.cmdNew->isEnabled());
        QVERIFY(!w.cmdGraba->isEnabled());
        // Esc puts back the key the field had on entering it, then goes to Exit; Esc
        // there does nothing.
        TecleaEnFoco("\x1b");
        QCOMPARE(clave->text(), QString());
        QCOMPARE(w.txtTxIdentif->text(), QString());
        QVERIFY(!w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
        // By now the box holds the same text it had on entry, so Esc has nothing to put back and
        // moves the focus to Exit instead.
        TecleaEnFoco("\x1b");
        QVERIFY(w.cmdSalir->hasFocus());
        TecleaEnFoco("\x1b");
        QVERIFY(w.isVisible());
        // Coming back with the mouse enters the box again, so the value that Esc would restore is
        // taken afresh, here an empty key.
        QTest::mouseClick(clave, Qt::LeftButton);
        QVERIFY(clave->hasFocus());

        TecleaEnFoco("pr\n");
        QVERIFY(w.txtTxIdentif->hasFocus());
        QCOMPARE(w.txtTxIdentif->selectedText(), QString("PROVEEDOR"));
        QVERIFY(w.cmdAnula->isEnabled());
        // The value comes selected on entry, and typing would replace it. End drops the selection,
        // so "es" is added to give "PROVEEDORES" before Esc takes it back.
        QTest::keyClick(w.txtTxIdentif, Qt::Key_End);
        TecleaEnFoco("es\x1b");
        QCOMPARE(w.txtTxIdentif->text(), QString("PROVEEDOR"));
        // Save stays enabled although the text is again the stored one: having typed is what
        // counts as a change, not the difference between the texts. That is also why Undo asks
        // below.
        QVERIFY(w.cmdGraba->isEnabled());
        // Undo answered No stays, the focus on the value.
        e.cajas().no();
        // The answer is already queued when the button is clicked, because the question is shown
        // and closed within click(). Queued afterwards, it would come too late.
        w.cmdUndo->click();
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Trabajo"));
        QCOMPARE(e.cajas().cajas().last().texto,
            EnMarco("¿Desea perder las Modificaciones Realizadas en el Registro?"));
        QVERIFY(w.txtTxIdentif->hasFocus());
        QVERIFY(w.frameDatos1->isEnabled());
        QVERIFY(w.cmdGraba->isEnabled());

        // The maintenance menu pops up over the window; its item opens another window
        // above it, and this one is as it was after.
        w.cmdMnuMntos->click();
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString("&7 Mantenimientos"));
        menu->close();
        // The menu may take a turn of the event loop to go away, so this waits instead of checking
        // once. A popup still open would receive the keys that follow.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        bool otra = false;
        QVERIFY(EnVentanaDelMenu<frmIdiomasAdo>(principal->accion("mnuIdiomas"), [&](frmIdiomasAdo& v) {
            // The second window has the first as its parent, which keeps it above the window it
            // was opened from.
            QCOMPARE(v.parentWidget(), &w);
            v.cmdSalir->click();
            otra = true;
        }));
        QVERIFY(otra);
        // A widget does not have the focus while its window is inactive, so without this the focus
        // checks below could fail even though the edit had been kept.
        if (!w.isActiveWindow())
            QVERIFY(MuestraActiva(w));
        QVERIFY(w.txtTxIdentif->hasFocus());
        QCOMPARE(clave->text(), QString("PR"));
        QVERIFY(w.frameDatos1->isEnabled());
        QVERIFY(w.cmdGraba->isEnabled() && w.cmdUndo->isEnabled() && !w.cmdSalir->isEnabled());

        e.cajas().si();
        // On Yes the record is closed and the stored value shown again, with the focus back in the
        // key, which still holds "PR".
        w.cmdUndo->click();
        QVERIFY(clave->hasFocus());
        QCOMPARE(w.txtTxIdentif->text(), QString("PROVEEDOR"));

        // Deleted by another meanwhile: told, and the key is free for New.
        TecleaEnFoco("\n");
        // The row disappears behind the window's back, while the record is still open for Modify
        // with Delete enabled.
        QVERIFY(Ejecuta(Estado().ConexionVelmor,
            "DELETE FROM " + Estado().ConexionVelmor.tabla("Identif") + " WHERE Identif = 'PR'"));
        e.cajas().si().ok();
        // Two boxes come out of this one click, and the two answers were queued in that order: Yes
        // to the permission, then OK to the notice that the row has vanished.
        w.cmdAnula->click();
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Registro PR Desaparecido"));
        QCOMPARE(e.cajas().cajas().last().texto, EnMarco("Registro PR Desaparecido"));
        QVERIFY(clave->hasFocus());
        QVERIFY(w.cmdNew->isEnabled());
        QVERIFY(!w.cmdMod->isEnabled());
        QCOMPARE(w.txtTxIdentif->text(), QString());
        hecho = true;
    }));
    QVERIFY(hecho);
    // Answers still waiting would mean that a box the test expected did not appear, so the count
    // has to come down to zero.
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Follows one record through a refused save, Esc and Undo, with the window made directly instead
// of from the menu. The description in the database has to stay "CLIENTE" throughout, since no
// save is accepted.
void TstFicherosGenerales::identifModificaYDeshace()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmIdentifAdo w;
    Activa(w);
    QVERIFY(w.txtCodRgtro(1)->hasFocus());
    QVERIFY(!w.cmdNew->isEnabled());
    QTest::keyClicks(w.txtCodRgtro(1), "cl");
    // The key is put in capitals while it is typed, so "cl" finds the stored "CL" with no further
    // step.
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("CL"));
    QCOMPARE(w.txtTxIdentif->text(), QString("CLIENTE"));
    QVERIFY(w.cmdMod->isEnabled());
    QVERIFY(!w.cmdNew->isEnabled());
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());

    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.frameDatos1->isEnabled());
    QVERIFY(!w.frameCodigo->isEnabled());
    QVERIFY(w.cmdAnula->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    QVERIFY(!w.cmdBusca->isEnabled());
    // Emptying the description counts as a change; saving refuses it.
    vacia(w.txtTxIdentif);
    // An emptied box enables Save here, unlike the country name, which enables it with blanks but
    // not when empty. The refusal comes from the check made at Save.
    QVERIFY(w.cmdGraba->isEnabled());
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Descripción de la Identificación"));
    QCOMPARE(e.cajas().cajas().last().texto,
        SaltosDeLinea(4) + "Indicar Descripción de la Identificación" + SaltosDeLinea(3));
    QVERIFY(w.frameDatos1->isEnabled());
    QCOMPARE(valor("Identif", "TxIdentif", "Identif", "CL"), QString("CLIENTE"));

    // Esc in the value puts back what it held on entering it.
    QTest::keyClicks(w.txtTxIdentif, "otro");
    QTest::keyClick(w.txtTxIdentif, Qt::Key_Escape);
    // What Esc restores is the empty text left by the refused save, not the stored "CLIENTE",
    // which takes an Undo to come back.
    QCOMPARE(w.txtTxIdentif->text(), QString());

    // Undo after a change asks, No by default, and on Yes the stored values come back.
    e.cajas().si();
    w.cmdUndo->click();
    const Caja& c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, QString("Permiso para Anular Trabajo"));
    QCOMPARE(c.estilo, vbYesNo | vbQuestion | vbDefaultButton2);
    QCOMPARE(w.txtTxIdentif->text(), QString("CLIENTE"));
    QVERIFY(w.frameCodigo->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
    // Esc on an unchanged code goes to Exit.
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Takes a new record from its key to its deletion, with a key that contains an apostrophe, and
// ends with a row that vanishes before its delete.
void TstFicherosGenerales::identifAltaYAnula()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmIdentifAdo w;
    Activa(w);
    // Enter in an empty code does nothing.
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.frameCodigo->isEnabled());
    QTest::keyClicks(w.txtCodRgtro(1), "n'f");
    // This window keeps the apostrophe, where the country's drops it. The key N'F would break SQL
    // that had it pasted between quotes, so the look-up, the insert, the count and the delete
    // below all have to cope with it.
    QVERIFY(w.cmdNew->isEnabled());
    QVERIFY(!w.cmdMod->isEnabled());
    // Undo with nothing typed asks nothing.
    w.cmdNew->click();
    // There is no stored row behind a record opened with New, so there is nothing to delete. The
    // Undo that follows finds no change and closes the record without a box, for which no answer
    // is queued.
    QVERIFY(!w.cmdAnula->isEnabled());
    w.cmdUndo->click();
    QVERIFY(w.frameCodigo->isEnabled());

    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.txtTxIdentif->hasFocus());
    QTest::keyClicks(w.txtTxIdentif, "nif fiscal");
    QCOMPARE(w.txtTxIdentif->text(), QString("NIF FISCAL"));
    QTest::keyClick(w.txtTxIdentif, Qt::Key_Return);
    QVERIFY(w.cmdGraba->hasFocus());
    w.cmdGraba->click();
    QCOMPARE(valor("Identif", "TxIdentif", "Identif", "N'F"), QString("NIF FISCAL"));
    QVERIFY(w.cmdMod->isEnabled());
    QVERIFY(w.frameCodigo->isEnabled());

    // Deleting asks with No by default.
    w.cmdMod->click();
    // Answered No, the row stays and so does the open record: the second click on Delete works
    // without pressing Modify again.
    e.cajas().no();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro N'F"));
    QCOMPARE(e.cajas().cajas().last().estilo, vbYesNo | vbExclamation | vbDefaultButton2);
    QCOMPARE(CuentaFilas("Identif", "Identif = ?", { "N'F" }), 1);
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(CuentaFilas("Identif", "Identif = ?", { "N'F" }), 0);
    QVERIFY(w.cmdNew->isEnabled());
    QCOMPARE(w.txtTxIdentif->text(), QString());

    // A row gone meanwhile is told as vanished.
    w.txtCodRgtro(1)->setText("PR");
    // The key was set by the program and not typed, and the look-up still ran: a click on a
    // disabled button does nothing, so Modify must already be on offer for the steps below to
    // work.
    w.cmdMod->click();
    QVERIFY(Ejecuta(Estado().ConexionVelmor, "DELETE FROM " + Estado().ConexionVelmor.tabla("Identif")
            + " WHERE Identif = 'PR'"));
    e.cajas().si().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Registro PR Desaparecido"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A new code that another workstation added while it was typed here: refused, the
// stored row shown ready for Modify, and changed from there.
void TstFicherosGenerales::identifAltaDeOtroPuesto()
{
    // The sequence matters: the key is looked up while it is free, the other row is added, and
    // then Save is pressed. Adding the row any earlier would have opened the record for Modify,
    // with no clash to see.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmIdentifAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "nx");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QTest::keyClicks(w.txtTxIdentif, "de aqui");
    const Base& b = Estado().ConexionVelmor;
    // Inserted directly, so the window still takes "NX" for a new code. The save itself has to
    // find out that the row exists.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Identif") + " (Identif, TxIdentif) VALUES ('NX', 'DE OTRO')"));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Registro ya Existente"));
    QVERIFY2(e.cajas().textos().first().contains("Se muestra el Registro como está ahora"),
        qPrintable(e.cajas().textos().first()));
    // The other workstation's text is left in the database, and the window now shows it in place
    // of the "DE AQUI" typed here, so the user decides on the real contents.
    QCOMPARE(valor("Identif", "TxIdentif", "Identif", "NX"), QString("DE OTRO"));
    QCOMPARE(w.txtTxIdentif->text(), QString("DE OTRO"));
    QVERIFY(w.frameCodigo->isEnabled());
    QVERIFY(w.cmdMod->isEnabled());
    QVERIFY(!w.cmdNew->isEnabled());

    w.cmdMod->click();
    // The value is selected so that the new text takes the place of "DE OTRO" instead of being
    // added to it.
    w.txtTxIdentif->selectAll();
    QTest::keyClicks(w.txtTxIdentif, "de aqui");
    w.cmdGraba->click();
    QCOMPARE(valor("Identif", "TxIdentif", "Identif", "NX"), QString("DE AQUI"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Spanish can be renamed but not deleted, while another language has no such limit. Both halves
// run in the same window, so the Delete button has to follow the key in use.
void TstFicherosGenerales::idiomaEsProtegido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    // A second language, needed as one that may be deleted. It also makes two rows, so the count
    // of one at the end shows that the right one went.
    QVERIFY(Ejecuta(Estado().ConexionVelmor,
        "INSERT INTO " + Estado().ConexionVelmor.tabla("Idiomas") + " (Codigo, Nombre) VALUES ('EN', 'INGLES')"));
    frmIdiomasAdo w;
    Activa(w);
    QCOMPARE(w.txtNombre->maxLength(), 30);
    QTest::keyClicks(w.txtCodRgtro(1), "es");
    QCOMPARE(w.txtNombre->text(), QString("ESPAÑOL"));
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(!w.cmdAnula->isEnabled());
    // The cursor goes to the end, so the letter is added to the stored name and gives "ESPAÑOLA".
    QTest::keyClick(w.txtNombre, Qt::Key_End);
    QTest::keyClicks(w.txtNombre, "a");
    w.cmdGraba->click();
    QCOMPARE(valor("Idiomas", "Nombre", "Codigo", "ES"), QString("ESPAÑOLA"));

    w.txtCodRgtro(1)->setText("EN");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.cmdAnula->isEnabled());
    // Empty name refused with the language's own words.
    vacia(w.txtNombre);
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Descripción del Idioma"));
    // The refused save left the record open, so Delete can be pressed straight away, although the
    // name box is still empty.
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(CuentaFilas("Idiomas"), 1);
}

// Replaces the search by a function that records each request and returns a RECNO chosen by the
// test. This checks what the window asks for and what it does with the answer, without opening a
// dialog.
void TstFicherosGenerales::buscaCodigo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmIdentifAdo w;
    QList<PeticionBusca> pedidas;
    const qint64 recnoPr
        = ValorUnico(Estado().ConexionVelmor,
            "SELECT RECNO FROM " + Estado().ConexionVelmor.tabla("Identif") + " WHERE Identif = 'PR'")
              .toLongLong();
    qint64 respuesta = recnoPr;
    // The window's contract with its search: it passes a request and gets back the RECNO of the
    // chosen row, or 0 when none was chosen. respuesta is captured by reference, so changing it
    // later changes the next answer.
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p;
        return respuesta;
    };
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "Z");
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, QString("Identif"));
    QCOMPARE(pedidas[0].campos, QString("Recno, Identif, TxIdentif"));
    QCOMPARE(pedidas[0].campoOrden, QString("Identif"));
    QCOMPARE(pedidas[0].operador, QString(">="));
    // The "Z" already typed is not passed on: the request is for keys >= an empty text, so the
    // list begins at the first key and "PR" can be found although it comes before "Z".
    QVERIFY(pedidas[0].valorDesde.isEmpty());
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("PR"));
    QCOMPARE(w.txtTxIdentif->text(), QString("PROVEEDOR"));
    QVERIFY(w.cmdMod->isEnabled());
    // Nothing chosen leaves the code; F4 in values entry does nothing.
    respuesta = 0;
    w.cmdBusca->click();
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("PR"));
    w.cmdMod->click();
    QTest::keyClick(&w, Qt::Key_F4);
    // The first request came from F4 and the second from the Busca button. F4 pressed with the
    // values open added none, since the count would be three.
    QCOMPARE(pedidas.size(), 2);
}

// The key searched in the program's search dialog: the list from the first key,
// Esc leaves the key typed, a row chosen by its filter shows its record; the same
// dialog fills a country's tax-office code.
void TstFicherosGenerales::buscaEnDialogo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    // Held for its lifetime and not used again by name. These windows get no buscador from the
    // test, and their searches open the program's own dialog.
    const BuscaDelPrograma busca;
    frmIdentifAdo w;
    Activa(w);
    TecleaEnFoco("pr");
    // EnVentanaDelMenu() opens a window by means of an action, so the F4 key is wrapped in a local
    // one. Triggering it sends the key to the window, and the lambda then works inside the dialog
    // that comes up.
    QAction f4;
    connect(&f4, &QAction::triggered, &w, [&w] { QTest::keyClick(&w, Qt::Key_F4); });
    QStringList vistas;
    QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
        vistas = ColumnaDeBusca(f, "Identif");
        QTest::keyClick(f.Flex1(), Qt::Key_Escape);
    }));
    // "PR" was in the box, and "CL" is listed even so: the list starts from the first key and not
    // from the one typed.
    QCOMPARE(vistas, QStringList({ "CL", "PR" }));
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("PR"));
    QCOMPARE(w.txtTxIdentif->text(), QString("PROVEEDOR"));
    // Offscreen, the window closed last gives the activation back to nobody.
    if (!w.isActiveWindow())
        QVERIFY(MuestraActiva(w));

    QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
        QTest::keyClicks(f.txtFiltro(), "cl");
        // The filter leaves a single row, so Enter in the filter box chooses it and closes the
        // dialog. With several rows, Enter goes to the grid first, as the country search below
        // shows.
        QCOMPARE(ColumnaDeBusca(f, "Identif"), QStringList({ "CL" }));
        QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
    }));
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("CL"));
    QCOMPARE(w.txtTxIdentif->text(), QString("CLIENTE"));
    QVERIFY(w.cmdMod->isEnabled());
    if (!w.isActiveWindow())
        QVERIFY(MuestraActiva(w));
    QVERIFY(w.txtCodRgtro(1)->hasFocus());

    // The tax office's country codes, from the country's own field.
    frmPaisesAdo p;
    Activa(p);
    // The first Enter opens the stored country and the second goes on from its name to the
    // tax-office code, the box this search starts from.
    TecleaEnFoco("es\n\n");
    QVERIFY(p.txtPaisHP->hasFocus());
    QAction f4HP;
    connect(&f4HP, &QAction::triggered, &p, [&p] { QTest::keyClick(&p, Qt::Key_F4); });
    QVERIFY(EnVentanaDelMenu<frmBusca>(&f4HP, [&](frmBusca& f) {
        // There has to be more than one row before filtering, or the narrowing to "FR" would prove
        // nothing.
        QVERIFY(f.Flex1()->rowCount() > 1);
        QTest::keyClicks(f.txtFiltro(), "fr");
        // France and its overseas territories.
        QCOMPARE(ColumnaDeBusca(f, "PaisHP"), QStringList(5, "FR"));
        // Enter on more than one record goes to the grid, where Enter chooses.
        QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
        QVERIFY(f.Flex1()->hasFocus());
        QTest::keyClick(f.Flex1(), Qt::Key_Return);
    }));
    QCOMPARE(p.txtPaisHP->text(), QString("FR"));
    // A code brought by the search counts as a change, the same as a typed one, so Save is
    // enabled.
    QVERIFY(p.cmdGraba->isEnabled());
    QCOMPARE(e.cajas().textos(), QStringList());
}

// Covers the protected country, then a new one whose tax-office code is first refused and then
// picked from the search.
void TstFicherosGenerales::paises()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmPaisesAdo w;
    qint64 elegido = 0;
    // Answers with a row only when the table, the fields and the order are those of the tax-office
    // list. A wrong request gets 0, as if nothing had been chosen, and shows up as a code that
    // stays unfilled.
    w.buscador = [&](const PeticionBusca& p) {
        if (p.tabla != "TblPaisesHP" || p.campos != "Recno, PaisHP, TxPaisHP" || p.campoOrden != "PaisHP")
            return qint64(0);
        return elegido;
    };
    Activa(w);
    // "ES" can be modified, never deleted.
    QTest::keyClicks(w.txtCodRgtro(1), "es");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(!w.cmdAnula->isEnabled());
    // With Delete disabled the refusal cannot be reached from the window, so its title and text
    // are taken directly from the function that gives them.
    QVERIFY(PaisNoAnulable("ES"));
    QCOMPARE(PaisNoAnulable("ES")->texto, QString("Código Pais = España: NO SE PUEDE ANULAR"));
    QCOMPARE(PaisNoAnulable("ES")->titulo, QString("ERROR: Se intenta anular España"));
    w.cmdUndo->click();

    // A new country: the apostrophe is dropped, an unknown tax-office code refused.
    w.txtCodRgtro(1)->clear();
    QTest::keyClicks(w.txtCodRgtro(1), "z'z");
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("ZZ"));
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.txtTxPais->hasFocus());
    // The search depends on the field in focus: there is nothing to look for in the name, and it
    // is enabled on reaching the tax-office code.
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClicks(w.txtTxPais, " zetaland ");
    QTest::keyClick(w.txtTxPais, Qt::Key_Return);
    QVERIFY(w.txtPaisHP->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    QTest::keyClicks(w.txtPaisHP, "xx");
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Código Pais HP «XX» INEXISTENTE"));
    // The blanks typed around the name are gone even though the save was refused, so trimming
    // comes before the checks are decided.
    QCOMPARE(w.txtTxPais->text(), QString("ZETALAND"));
    // The tax office's list fills the code.
    elegido = ValorUnico(Estado().ConexionVelmor,
        "SELECT MIN(RECNO) FROM " + Estado().ConexionVelmor.tabla("TBLPaisesHP") + " WHERE PaisHP = 'FR'")
                  .toLongLong();
    // "FR" appears in several rows of the tax-office table, so MIN(RECNO) settles on one of them.
    // The function set at the start reads elegido by reference and returns that row now instead of
    // 0.
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(w.txtPaisHP->text(), QString("FR"));
    w.cmdGraba->click();
    QCOMPARE(valor("Paises", "PaisHP", "CdPais", "ZZ"), QString("FR"));
    QCOMPARE(valor("Paises", "TxPais", "CdPais", "ZZ"), QString("ZETALAND"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A key typed with a blank before it, a name of blanks, Esc in the tax-office code.
void TstFicherosGenerales::paisesBordes()
{
    // Deals with what blanks do to a key and to a name. The order is important for the first case:
    // the blank makes the look-up miss the stored row, and New has to trim the key and look again
    // before it opens the record.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmPaisesAdo w;
    Activa(w);
    // Not found with the blank; New trims it and shows the stored "ES", still not
    // deletable, and Save writes over that row.
    TecleaEnFoco(" es");
    QCOMPARE(w.txtCodRgtro(1)->text(), QString(" ES"));
    QVERIFY(w.cmdNew->isEnabled());
    QCOMPARE(w.txtTxPais->text(), QString());
    intro();
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("ES"));
    QCOMPARE(w.txtTxPais->text(), QString("ESPAÑA"));
    QVERIFY(!w.cmdAnula->isEnabled());
    QVERIFY(w.txtTxPais->hasFocus());
    // Emptying the name does not enable Save; blanks do, and are refused.
    vacia(w.txtTxPais);
    // An empty name leaves nothing to save and the record stays open, as Exit is still disabled.
    // Two blanks do enable Save, so its check has to reject a text made of blanks alone.
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    TecleaEnFoco("  ");
    QVERIFY(w.cmdGraba->isEnabled());
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Descripción del Pais"));
    QCOMPARE(e.cajas().cajas().last().texto, EnMarco("Indicar Descripción del Pais"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbInformation));
    // The check trims the box before judging it, so the two blanks have become an empty text by
    // the time the notice is shown.
    QCOMPARE(w.txtTxPais->text(), QString());
    QVERIFY(w.txtTxPais->hasFocus());
    // The apostrophe is dropped; Esc in the tax-office code puts back its own value.
    TecleaEnFoco("espa'na\n");
    QCOMPARE(w.txtTxPais->text(), QString("ESPANA"));
    QVERIFY(w.txtPaisHP->hasFocus());
    TecleaEnFoco("fr");
    QCOMPARE(w.txtPaisHP->text(), QString("FR"));
    TecleaEnFoco("\x1b");
    QCOMPARE(w.txtPaisHP->text(), QString());
    QCOMPARE(w.txtTxPais->text(), QString("ESPANA"));
    // Esc took back the tax-office code and not the name, which is still changed, so Save stays
    // enabled and refuses the record for its missing code.
    QVERIFY(w.cmdGraba->isEnabled());
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Código Pais en las Declaraciones HP"));
    QVERIFY(w.txtPaisHP->hasFocus());
    // The first Enter goes from the code to Save and the second presses it.
    TecleaEnFoco("es\n\n");
    // The record was opened through New, yet there is still one "ES": the save rewrote the stored
    // row instead of adding another.
    QCOMPARE(CuentaFilas("Paises", "CdPais = ?", { "ES" }), 1);
    QCOMPARE(valor("Paises", "TxPais", "CdPais", "ES"), QString("ESPANA"));
    QCOMPARE(valor("Paises", "PaisHP", "CdPais", "ES"), QString("ES"));
    QVERIFY(w.txtCodRgtro(1)->hasFocus());

    // A key of a blank alone, trimmed by New to nothing: refused at Save.
    w.txtCodRgtro(1)->selectAll();
    // The blank counts as a key for opening the record, and is then trimmed to nothing. The record
    // is left open with no key, which Save has to catch so that no row with an empty key is
    // stored.
    TecleaEnFoco(" \n");
    QCOMPARE(w.txtCodRgtro(1)->text(), QString());
    QVERIFY(w.txtTxPais->hasFocus());
    TecleaEnFoco("nadie\nfr");
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("No se ha Digitado Código de Pais"));
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(6) + "Indicar Código del Pais" + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbExclamation));
    QVERIFY(w.txtPaisHP->hasFocus());
    QCOMPARE(CuentaFilas("Paises", "CdPais = ''"), 0);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Goes through the base currency, which may not be deleted, and a new one, which may. The decimals
// are held in two widgets, a text box and a spinner, that have to agree.
void TstFicherosGenerales::divisas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmDivisasAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "euro");
    QCOMPARE(w.txtTxDiv->text(), QString("EUROS"));
    QCOMPARE(w.txtDeci->text(), QString("2"));
    QCOMPARE(w.updDeci->value(), 2);
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.cmdAnula->isEnabled());
    // Enter in the base currency's name skips the decimals.
    QTest::keyClick(w.txtTxDiv, Qt::Key_Return);
    // The decimals of the base currency are passed over, and with nothing changed there is nothing
    // to save, so the focus ends on Undo.
    QVERIFY(w.cmdUndo->hasFocus());
    e.cajas().ok();
    // Delete is enabled for the base currency, unlike for Spain among the countries. The refusal
    // comes on the click, as a single notice with no permission asked first.
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¡¡¡ Imposible Anular Registro Moneda Base !!!"));
    QCOMPARE(CuentaFilas("Divisas", "DIV_CdDiv = 'EURO'"), 1);
    w.cmdUndo->click();

    // A new currency: its name raised in its first letter, the decimals by keys and spinner.
    w.txtCodRgtro(1)->clear();
    QTest::keyClicks(w.txtCodRgtro(1), "usd");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    // A new currency shows no decimals, while the spinner, which cannot be blank, stands at 0. The
    // empty box is what lets Save tell that no number was given.
    QCOMPARE(w.txtDeci->text(), QString());
    QCOMPARE(w.updDeci->value(), 0);
    QTest::keyClicks(w.txtTxDiv, "euros");
    QCOMPARE(w.txtTxDiv->text(), QString("Euros"));
    QTest::keyClick(w.txtTxDiv, Qt::Key_Return);
    QVERIFY(w.txtDeci->hasFocus());
    // "7" is over the limit of 4, and the letter and the comma are not taken, so the box is still
    // empty when "+" arrives. It then counts from 0 and leaves 1.
    QTest::keyClicks(w.txtDeci, "7a,+");
    QCOMPARE(w.txtDeci->text(), QString("1"));
    QCOMPARE(w.updDeci->value(), 1);
    w.txtDeci->selectAll();
    QTest::keyClicks(w.txtDeci, "3");
    QCOMPARE(w.updDeci->value(), 3);
    // The step goes from 3 to 4 and passes to the text box, where the figure is selected so that
    // the next key replaces it. The "+" after it changes nothing, since 4 is the top.
    w.updDeci->stepUp();
    QCOMPARE(w.txtDeci->text(), QString("4"));
    QCOMPARE(w.txtDeci->selectedText(), QString("4"));
    QTest::keyClicks(w.txtDeci, "+");
    QCOMPARE(w.txtDeci->text(), QString("4"));
    w.cmdGraba->click();
    QCOMPARE(valor("Divisas", "DIV_TxDiv", "DIV_CdDiv", "USD"), QString("Euros"));
    QCOMPARE(valor("Divisas", "DIV_Deci", "DIV_CdDiv", "USD").toInt(), 4);
    // Any other currency is deleted.
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(CuentaFilas("Divisas", "DIV_CdDiv = 'USD'"), 0);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The checks of a currency at Save, and Esc in the decimals after the spinner.
void TstFicherosGenerales::divisasBordes()
{
    // Reaches each refusal in turn on the same open record: first the name, then the decimals, and
    // at last a save that is accepted.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmDivisasAdo w;
    Activa(w);
    TecleaEnFoco("gbp\n");
    QVERIFY(w.txtTxDiv->hasFocus());
    // Blanks alone are a change, refused at Save.
    TecleaEnFoco("  ");
    QVERIFY(w.cmdGraba->isEnabled());
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Descripción de la Divisa"));
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(6) + "Indicar Descripción de la Divisa" + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbInformation));
    QVERIFY(w.txtTxDiv->hasFocus());
    // No decimals given: refused, the name trimmed.
    w.txtTxDiv->selectAll();
    TecleaEnFoco(" libra \n");
    // The box keeps the blanks while typing. The first character is a blank, so the capital for
    // the first letter does not reach the "l", and after trimming the name is stored as "libra" in
    // small letters.
    QCOMPARE(w.txtTxDiv->text(), QString(" libra "));
    QVERIFY(w.txtDeci->hasFocus());
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Nº de decimales de la divisa"));
    QCOMPARE(e.cajas().cajas().last().texto,
        SaltosDeLinea(6) + "Indicar Nº de decimales de la divisa" + SaltosDeLinea(5));
    QCOMPARE(w.txtTxDiv->text(), QString("libra"));
    QVERIFY(w.txtDeci->hasFocus());
    // "+" twice, "-" once; Esc after a spinner click puts back what the click showed.
    TecleaEnFoco("++-");
    // From an empty box the steps are 1, 2 and back to 1.
    QCOMPARE(w.txtDeci->text(), QString("1"));
    QCOMPARE(w.updDeci->value(), 1);
    w.updDeci->stepUp();
    QCOMPARE(w.txtDeci->text(), QString("2"));
    TecleaEnFoco("\b");
    // Backspace empties the text without moving the spinner, which stays at 2. Esc then fills the
    // box again with the 2 set by the spinner click and not with the 1 that came from the keys.
    QCOMPARE(w.txtDeci->text(), QString());
    QCOMPARE(w.updDeci->value(), 2);
    TecleaEnFoco("\x1b");
    QCOMPARE(w.txtDeci->text(), QString("2"));
    QCOMPARE(w.txtDeci->selectedText(), QString("2"));
    TecleaEnFoco("\n");
    QVERIFY(w.cmdGraba->hasFocus());
    intro();
    QCOMPARE(valor("Divisas", "DIV_TxDiv", "DIV_CdDiv", "GBP"), QString("libra"));
    QCOMPARE(valor("Divisas", "DIV_Deci", "DIV_CdDiv", "GBP"), QString("2"));
    QCOMPARE(w.updDeci->value(), 2);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// pasa says whether the key itself goes into the box, and paso how far the spinner has to move for
// it. "+" and "-" are never put in as text: they give a step of 1 or -1, or no step at either end
// of the range.
void TstFicherosGenerales::teclaDecimales_data()
{
    QTest::addColumn<QString>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("pasa");
    QTest::addColumn<int>("paso");
    QTest::newRow("0") << "0" << "" << true << 0;
    // A digit from 0 to 4 is accepted even with another one already in the box: the filter judges
    // the key and not the length of the text.
    QTest::newRow("4") << "4" << "2" << true << 0;
    for (const char* t : { "5", "6", "7", "8", "9", "a", "," })
        QTest::newRow(t) << t << "" << false << 0;
    // An empty box counts as 0 for "+", so there is room to step up. At "4" and at "0" the keys
    // that would leave the range give a step of 0.
    QTest::newRow("+ vacio") << "+" << "" << false << 1;
    QTest::newRow("+ en 4") << "+" << "4" << false << 0;
    QTest::newRow("- en 0") << "-" << "0" << false << 0;
    QTest::newRow("- en 3") << "-" << "3" << false << -1;
}

void TstFicherosGenerales::teclaDecimales()
{
    QFETCH(QString, tecla);
    QFETCH(QString, texto);
    QFETCH(bool, pasa);
    QFETCH(int, paso);
    // Starts from a value that no row expects, so the function must write the step also when it is
    // 0.
    int p = 99;
    QCOMPARE(TeclaDecimales(tecla, texto, p), pasa);
    QCOMPARE(p, paso);
}

// A currency that only another company has as its base is not deleted either.
void TstFicherosGenerales::monedaBaseDeOtraEmpresa()
{
    // Shows that the check looks at the base currency of every company and not just the one that
    // is open, whose base stays EURO throughout.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const Base& b = Estado().ConexionVelmor;
    QVERIFY(!EsMonedaBaseDeAlguna("PTAS"));
    // "PTAS" was not a base currency a line above. This single setting, belonging to the company
    // "OTRA", is enough to make it one and so to forbid its deletion.
    QVERIFY(Ejecuta(b,
        "INSERT INTO " + b.tabla("GranGuia") + " (Aplica, Empresa, Clave, Cosa) VALUES ('DALVEX', 'OTRA', 'MONEDABASE', 'PTAS')"));
    QVERIFY(EsMonedaBaseDeAlguna("PTAS"));
    QVERIFY(DivisaNoAnulable("PTAS"));
    // Guards against a check that answers yes for whatever currency it is given once another
    // company has a setting.
    QVERIFY(!EsMonedaBaseDeAlguna("FB"));
    QCOMPARE(MonedaBaseActiva(), QString("EURO"));
    QVERIFY(EsMonedaBaseDeAlguna("EURO"));
}

// An empty texto means that the rate is accepted. Otherwise it is the message expected, and foco
// names the amount to go back to: 1 for the initial, 2 for the final, with 0 left for the accepted
// rows.
void TstFicherosGenerales::controlaCambio_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("ndIni");
    QTest::addColumn<QString>("ndFin");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("foco");
    const QString iniMal = "Nº de Divisas Iniciales ERRONEO";
    const QString finMal = "Nº de Divisas Finales ERRONEO";
    const QString iguales = "Divisas Inicial y Final SON IGUALES," + SaltosDeLinea(2) + "pero el Cambio ES DIFERENTE";
    QTest::newRow("bien") << "EURO" << "PTAS" << "1" << "166,386" << "" << 0;
    QTest::newRow("inicial 0") << "EURO" << "PTAS" << "0" << "1" << iniMal << 1;
    QTest::newRow("inicial vacio") << "EURO" << "PTAS" << "" << "1" << iniMal << 1;
    // "0,0" is not the text "0", so the amount has to be read as a number to be seen as zero.
    QTest::newRow("final 0,0") << "EURO" << "PTAS" << "1" << "0,0" << finMal << 2;
    // With equal currencies the amounts are compared as texts, so "1" and "1,0" count as different
    // although they are the same number.
    QTest::newRow("iguales 1 y 1,0") << "EURO" << "EURO" << "1" << "1,0" << iguales << 1;
    QTest::newRow("iguales 1 y 1") << "EURO" << "EURO" << "1" << "1" << "" << 0;
    // The empty initial amount is wrong too, but the message is the one about equal currencies, so
    // that comparison comes before the checks on each amount.
    QTest::newRow("iguales vacio y 2") << "EURO" << "EURO" << "" << "2" << iguales << 1;
    // Two empty texts are equal, so the comparison lets them through and the check on the initial
    // amount then refuses them. A comma alone goes the same way: equal as text, but no number.
    QTest::newRow("iguales vacios") << "EURO" << "EURO" << "" << "" << iniMal << 1;
    QTest::newRow("iguales coma sola") << "EURO" << "EURO" << "," << "," << iniMal << 1;
}

void TstFicherosGenerales::controlaCambio()
{
    QFETCH(QString, ini);
    QFETCH(QString, fin);
    QFETCH(QString, ndIni);
    QFETCH(QString, ndFin);
    QFETCH(QString, texto);
    QFETCH(int, foco);
    const auto a = ControlaCambio(ini, fin, ndIni, ndFin);
    // An accepted rate gives no value, and the row has nothing more to compare. Returning here
    // also keeps the empty result from being read below.
    QCOMPARE(a.has_value(), !texto.isEmpty());
    if (!a)
        return;
    QCOMPARE(a->titulo, QString("ERROR EN EL CAMBIO INDICADO"));
    QCOMPARE(a->texto, SaltosDeLinea(4) + texto + SaltosDeLinea(4));
    QCOMPARE(a->foco, foco);
}

// Each row holds two separate checks on the same starting text: what the key adds to it, and how
// that text, without the key, is shown once read as a number.
void TstFicherosGenerales::numeroCambio_data()
{
    QTest::addColumn<QString>("texto"); // in the box before the key
    QTest::addColumn<int>("desde"); // what the key replaces
    QTest::addColumn<int>("largo");
    QTest::addColumn<QString>("tecla");
    QTest::addColumn<QString>("pasa"); // what goes in; empty when dropped
    QTest::addColumn<QString>("numero"); // the text as the window shows it stored; empty when refused
    // The decimal point of the keypad goes in as a comma, which is the separator the amounts use.
    QTest::newRow("punto") << "1" << 1 << 0 << "."
                           << ","
                           << "1";
    QTest::newRow("segunda coma") << "1,5" << 3 << 0 << "."
                                  << ""
                                  << "1,5";
    QTest::newRow("menos") << "" << 0 << 0 << "-"
                           << ""
                           << "";
    QTest::newRow("letra") << "2" << 1 << 0 << "a"
                           << ""
                           << "2";
    // The three characters "1,5" are selected and the key replaces them. numero is still "1,5",
    // since it comes from the text before the key.
    QTest::newRow("sobre lo elegido") << "1,5" << 0 << 3 << "7"
                                      << "7"
                                      << "1,5";
    // "007,50" has five digits but just "75" carry value, so another 0 at the end is accepted.
    // Read and written again, the number comes out as "7,5".
    QTest::newRow("ceros que no cuentan") << "007,50" << 6 << 0 << "0"
                                          << "0"
                                          << "7,5";
    // The result, 0,00001, must be accepted as plain digits. Many number formats would write it as
    // 1e-05, which could not be typed back into the box.
    QTest::newRow("pequeno sin exponente") << "0,0000" << 6 << 0 << "1"
                                           << "1"
                                           << "0";
    // The key would make 12345678901234567. Above 2^53, about 9.007 times 10^15, a double holds
    // just the even whole numbers up to 2^54, so this odd one would be stored as a different
    // figure and the key is dropped.
    QTest::newRow("cifra que el double no guarda") << "1234567890123456" << 16 << 0 << "7"
                                                   << ""
                                                   << "1234567890123456";
    // The same length with a final 8 gives an even number, which a double holds exactly, so it is
    // the value and not the count of digits that decides.
    QTest::newRow("cifra que guarda") << "1234567890123456" << 16 << 0 << "8"
                                      << "8"
                                      << "1234567890123456";
    // This text cannot be held by a double, so it is refused as a number and shows as empty, and a
    // further digit in front of it is refused as well.
    QTest::newRow("veinte cifras") << "12345678901234567890" << 0 << 0 << "1"
                                   << ""
                                   << "";
}

// A number of units is kept as typed: a key that would make one the stored double
// cannot hold is dropped, and what is stored shows again as typed.
void TstFicherosGenerales::numeroCambio()
{
    QFETCH(QString, texto);
    QFETCH(int, desde);
    QFETCH(int, largo);
    QFETCH(QString, tecla);
    QFETCH(QString, pasa);
    QFETCH(QString, numero);
    QCOMPARE(TeclaCambio(tecla, texto, desde, largo), pasa);
    // The text from the table is converted, not the text with the key applied. A refused number
    // comes back as no value, which the table writes as an empty string.
    const auto n = NumeroConComa(texto);
    QCOMPARE(n ? TextoConComa(*n) : QString(), numero);
}

// The key of a rate is a pair of currencies, so a record is offered once both codes are in. The
// equal pair EURO and EURO is then created, refused for unequal amounts, saved and deleted.
void TstFicherosGenerales::cambio()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmCambioAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "euro");
    QCOMPARE(w.txtTxDiv[0]->text(), QString("EUROS"));
    // With the final code still empty the pair is not complete, and New stays off although the
    // initial currency is known.
    QVERIFY(!w.cmdNew->isEnabled());
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.txtCodRgtro(2)->hasFocus());
    QTest::keyClicks(w.txtCodRgtro(2), "ptas");
    // A seeded pair shows its amounts with the comma.
    QVERIFY(w.cmdMod->isEnabled());
    QCOMPARE(w.txtNdDiv[1]->text(), QString("166,386"));
    // The other order is another row; EURO to EURO is new.
    w.txtCodRgtro(2)->setText("EURO");
    // EURO to PTAS is stored and EURO to EURO is not, so changing the second code alone turns
    // Modify into New.
    QVERIFY(w.cmdNew->isEnabled());
    e.cajas().no();
    QTest::keyClick(w.txtCodRgtro(2), Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("CODIGOS INICIAL Y FINAL SON IGUALES"));
    QVERIFY(w.frameCodigo->isEnabled());
    e.cajas().si();
    QTest::keyClick(w.txtCodRgtro(2), Qt::Key_Return);
    QVERIFY(w.txtNdDiv[0]->hasFocus());
    // Equal currencies: the amounts are first compared as typed.
    QTest::keyClicks(w.txtNdDiv[1], "2");
    // The initial amount is still empty against "2". As the two differ as text, the message is
    // about equal currencies and not about the missing initial amount.
    e.cajas().ok();
    w.cmdGraba->click();
    QVERIFY(e.cajas().cajas().last().texto.contains("pero el Cambio ES DIFERENTE"));
    vacia(w.txtNdDiv[1]);
    QTest::keyClicks(w.txtNdDiv[0], "1.5.a-");
    // The first point becomes a comma, the second is dropped because there is already one, and the
    // letter and the minus sign are not taken.
    QCOMPARE(w.txtNdDiv[0]->text(), QString("1,5"));
    QTest::keyClick(w.txtNdDiv[0], Qt::Key_Return);
    QTest::keyClicks(w.txtNdDiv[1], "1,50");
    // "1,5" and "1,50" are the same number but not the same text, so the save is refused until the
    // second box holds "1,5" as well.
    e.cajas().ok();
    w.cmdGraba->click();
    QVERIFY(e.cajas().cajas().last().texto.contains("pero el Cambio ES DIFERENTE"));
    QVERIFY(w.txtNdDiv[0]->hasFocus());
    w.txtNdDiv[1]->setText("1,5");
    w.cmdGraba->click();
    // The figures are compared in SQL as numbers, which shows that 1.5 was stored and not a text
    // with a comma.
    QCOMPARE(CuentaFilas("Cambio", "CAM_DivIni = 'EURO' AND CAM_DivFin = 'EURO' AND CAM_ndIni = 1.5 AND CAM_ndFin = 1.5"), 1);
    QVERIFY(w.cmdMod->isEnabled());
    QCOMPARE(w.txtNdDiv[0]->text(), QString("1,5"));

    // An unknown currency is named so and refused.
    w.txtCodRgtro(1)->setText("QQ");
    QCOMPARE(w.txtTxDiv[0]->text(), QString("Divisa Inexistente"));
    e.cajas().ok();
    w.cmdNew->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("EL CODIGO INICIAL NO EXISTE"));
    QVERIFY(w.frameCodigo->isEnabled());

    // Deleting names the pair.
    w.txtCodRgtro(1)->setText("EURO");
    e.cajas().si();
    // Opening an equal pair asks for confirmation with Modify as it did with Enter, which is why a
    // Yes is queued for this click and another for the delete after it.
    w.cmdMod->click();
    e.cajas().si();
    w.cmdAnula->click();
    // The blank after the closing sign belongs to the title.
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro <EURO EURO> "));
    QCOMPARE(CuentaFilas("Cambio", "CAM_DivIni = 'EURO' AND CAM_DivFin = 'EURO'"), 0);
    QVERIFY(w.cmdNew->isEnabled());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// From the menu: the rate of a pair typed as the user does, its amounts, the refusals,
// Undo, the search and the deletion, with their texts and buttons.
void TstFicherosGenerales::cambioDesdeMenu()
{
    // Checks the rate window as a user meets it, comparing the whole row of buttons after each
    // step. The steps follow on from one another, with the codes and amounts left by one being the
    // start of the next.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    InstalaVentanasMaestros();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion("mnuCambio");
    QVERIFY(a && a->isEnabled());
    QCOMPARE(a->text(), QString("&Cambio (Mantenimiento Cambios entre Divisas)"));
    const Base& b = Estado().ConexionVelmor;
    const qint64 recnoPtas
        = ValorUnico(b, "SELECT RECNO FROM " + b.tabla("Divisas") + " WHERE DIV_CdDiv = 'PTAS'").toLongLong();
    // Gives the two stored amounts of a pair as "ini|fin" with up to 15 significant digits, or an
    // empty string when there is no such row. They are read from the database, so they show a
    // point and, if small, an exponent, as in "1e-05|40.3399".
    const auto fila = [&](const QString& ini, const QString& fin) {
        auto q = Consulta(b,
            "SELECT CAM_ndIni, CAM_ndFin FROM " + b.tabla("Cambio")
                + " WHERE CAM_DivIni = ? AND CAM_DivFin = ?",
            { ini, fin });
        return q && q->next() ? QString::number(q->value(0).toDouble(), 'g', 15) + "|"
                + QString::number(q->value(1).toDouble(), 'g', 15)
                              : QString();
    };
    bool cerrada = false;
    QVERIFY(EnVentanaDelMenu<frmCambioAdo>(a, [&](frmCambioAdo& w) {
        QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero CAMBIO"));
        QCOMPARE(w.cmdNew->toolTip(), QString("Inicia  Alta de un NUEVO Registro"));
        QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecución de este Programa"));
        QCOMPARE(w.txtCodRgtro(1)->maxLength(), 4);
        QCOMPARE(w.txtCodRgtro(2)->maxLength(), 4);
        QVERIFY(w.txtCodRgtro(1)->hasFocus());
        QCOMPARE(botones(w), kEntradaCodigo);
        QLineEdit* de = w.txtCodRgtro(1);
        QLineEdit* aCod = w.txtCodRgtro(2);
        QTest::keyClicks(de, "euro");
        QCOMPARE(w.txtTxDiv[0]->text(), QString("EUROS"));
        QTest::keyClick(de, Qt::Key_Return);
        QVERIFY(aCod->hasFocus());
        // Enter on an empty code does nothing.
        QTest::keyClick(aCod, Qt::Key_Return);
        QVERIFY(aCod->hasFocus());
        QTest::keyClicks(aCod, "fb");
        QCOMPARE(w.txtTxDiv[1]->text(), QString("FRANCOS BELGAS"));
        QCOMPARE(w.txtNdDiv[0]->text(), QString("1"));
        QCOMPARE(w.txtNdDiv[1]->text(), QString("40,3399"));
        QCOMPARE(botones(w), QString("-X---XXX-"));
        // Esc puts back the code the box had on entry, and its look-up.
        QTest::keyClick(aCod, Qt::Key_Escape);
        // Esc restores the empty code and also repeats the look-up, so the amounts of EURO to FB
        // are cleared and Modify goes off along with the text.
        QCOMPARE(aCod->text(), QString());
        QCOMPARE(w.txtNdDiv[1]->text(), QString());
        QCOMPARE(botones(w), kEntradaCodigo);
        QTest::keyClicks(aCod, "fb");

        // Enter opens the stored pair; Undo with nothing typed asks nothing.
        QTest::keyClick(aCod, Qt::Key_Return);
        QVERIFY(w.txtNdDiv[0]->hasFocus());
        // Undo and Delete are on and Save is off, as the pair is stored and nothing has been
        // typed. For the same reason the Undo below raises no question.
        QCOMPARE(botones(w), QString("--X-X---X"));
        w.cmdUndo->click();
        QVERIFY(de->hasFocus());
        QCOMPARE(botones(w), QString("-X---XXX-"));
        QCOMPARE(w.txtNdDiv[1]->text(), QString("40,3399"));

        // Amounts take digits and one comma; Esc puts back what the box had on entry.
        QTest::keyClick(de, Qt::Key_Return);
        QTest::keyClick(aCod, Qt::Key_Return);
        QTest::keyClicks(w.txtNdDiv[0], "2.5.,x-");
        // The stored 1 was selected on entry, so the typing replaces it. From "2.5.,x-" the first
        // point turns into a comma and the rest, apart from the digits, is dropped.
        QCOMPARE(w.txtNdDiv[0]->text(), QString("2,5"));
        QCOMPARE(botones(w), QString("--XXX---X"));
        QTest::keyClick(w.txtNdDiv[0], Qt::Key_Return);
        QVERIFY(w.txtNdDiv[1]->hasFocus());
        QTest::keyClicks(w.txtNdDiv[1], "9");
        QTest::keyClick(w.txtNdDiv[1], Qt::Key_Escape);
        // Esc works on its own box: the final amount goes back to 40,3399 while the 2,5 typed in
        // the initial one stays, so the record is still changed.
        QCOMPARE(w.txtNdDiv[1]->text(), QString("40,3399"));
        QTest::keyClick(w.txtNdDiv[1], Qt::Key_Return);
        QVERIFY(w.cmdGraba->hasFocus());

        // Undo after a change asks; No keeps the edit on the first amount.
        e.cajas().no();
        w.cmdUndo->click();
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Trabajo"));
        QCOMPARE(e.cajas().cajas().last().texto,
            EnMarco("¿Desea perder las Modificaciones Realizadas en el Registro?"));
        QCOMPARE(e.cajas().cajas().last().estilo, vbYesNo | vbQuestion | vbDefaultButton2);
        QVERIFY(w.txtNdDiv[0]->hasFocus());
        QCOMPARE(botones(w), QString("--XXX---X"));

        // An amount of 0 is refused naming it; a small one is kept as typed.
        vacia(w.txtNdDiv[0]);
        QTest::keyClicks(w.txtNdDiv[0], "0");
        e.cajas().ok();
        w.cmdGraba->click();
        QCOMPARE(e.cajas().cajas().last().titulo, QString("ERROR EN EL CAMBIO INDICADO"));
        QCOMPARE(e.cajas().cajas().last().texto,
            SaltosDeLinea(4) + "Nº de Divisas Iniciales ERRONEO" + SaltosDeLinea(4));
        QCOMPARE(e.cajas().cajas().last().estilo, int(vbExclamation));
        QVERIFY(w.txtNdDiv[0]->hasFocus());
        // The refused save left the row as it was, without the 2,5 typed before either.
        QCOMPARE(fila("EURO", "FB"), QString("1|40.3399"));
        QTest::keyClicks(w.txtNdDiv[0], ",00001");
        w.cmdGraba->click();
        // The database value prints with an exponent, while the box below shows the same amount as
        // "0,00001", in the form in which it can be typed.
        QCOMPARE(fila("EURO", "FB"), QString("1e-05|40.3399"));
        QVERIFY(de->hasFocus());
        QCOMPARE(w.txtNdDiv[0]->text(), QString("0,00001"));
        QCOMPARE(botones(w), QString("-X---XXX-"));

        // The search lists every currency from the first; the chosen one goes into the box.
        QList<PeticionBusca> pedidas;
        w.buscador = [&](const PeticionBusca& p) {
            pedidas << p;
            return recnoPtas;
        };
        QTest::keyClick(de, Qt::Key_F4);
        QCOMPARE(pedidas.size(), 1);
        QCOMPARE(pedidas[0].tabla, QString("Divisas"));
        QCOMPARE(pedidas[0].campos, QString("Recno, DIV_CdDiv, DIV_TxDiv, DIV_Deci"));
        QCOMPARE(pedidas[0].campoOrden, QString("DIV_CdDiv"));
        // Four fields are joined in one comparison: the type TEXTO, the operator >=, and then an
        // empty starting value and an empty condition, so the list has no limits.
        QCOMPARE(pedidas[0].tipoCampo + pedidas[0].operador + pedidas[0].valorDesde + pedidas[0].condicion,
            QString("TEXTO>="));
        // The search replaced the initial code alone and kept the focus there. With FB still as
        // the final code, the pair is now PTAS to FB, and its stored amounts are shown.
        QCOMPARE(de->text(), QString("PTAS"));
        QVERIFY(de->hasFocus());
        QCOMPARE(w.txtNdDiv[1]->text(), QString("40,3399"));
        QCOMPARE(w.txtNdDiv[0]->text(), QString("166,386"));

        // An unknown final currency is named so and refused.
        aCod->setFocus();
        vacia(aCod);
        QTest::keyClicks(aCod, "qq");
        QCOMPARE(w.txtTxDiv[1]->text(), QString("Divisa Inexistente"));
        // New is offered even with an unknown currency, since the pair is not stored. The check on
        // the currencies comes when the record is opened.
        QCOMPARE(botones(w), QString("X----XXX-"));
        e.cajas().ok();
        QTest::keyClick(aCod, Qt::Key_Return);
        QCOMPARE(e.cajas().cajas().last().titulo, QString("EL CODIGO FINAL NO EXISTE"));
        QCOMPARE(e.cajas().cajas().last().texto,
            SaltosDeLinea(4) + "La Divisa Final NO EXISTE" + SaltosDeLinea(4));
        QCOMPARE(e.cajas().cajas().last().estilo, int(vbExclamation));
        QVERIFY(aCod->hasFocus());
        QCOMPARE(CuentaFilas("Cambio", "CAM_DivFin = 'QQ'"), 0);

        // Equal codes ask first; No goes back to the initial code.
        vacia(aCod);
        QTest::keyClicks(aCod, "ptas");
        e.cajas().no();
        QTest::keyClick(aCod, Qt::Key_Return);
        QCOMPARE(e.cajas().cajas().last().titulo, QString("CODIGOS INICIAL Y FINAL SON IGUALES"));
        QCOMPARE(e.cajas().cajas().last().texto,
            SaltosDeLinea(4) + "Divisa Inicial igual a Divisa Final" + SaltosDeLinea(4)
                + "              ¿CORRECTO?" + SaltosDeLinea(4));
        // No is the default button, so an Enter pressed too soon does not let an equal pair
        // through.
        QCOMPARE(e.cajas().cajas().last().estilo, vbYesNo | vbExclamation | vbDefaultButton2);
        QVERIFY(de->hasFocus());
        QCOMPARE(botones(w), QString("X----XXX-"));

        // Deleting asks, No by default; No stays on the first amount.
        aCod->setFocus();
        vacia(aCod);
        QTest::keyClicks(aCod, "fb");
        QTest::keyClick(aCod, Qt::Key_Return);
        e.cajas().no();
        w.cmdAnula->click();
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro <PTAS FB> "));
        QCOMPARE(e.cajas().cajas().last().texto, EnMarco("¿Realmente Desea Anular el Registro?"));
        QCOMPARE(e.cajas().cajas().last().estilo, vbYesNo | vbExclamation | vbDefaultButton2);
        QVERIFY(w.txtNdDiv[0]->hasFocus());
        // Gone meanwhile: named vanished.
        QVERIFY(Ejecuta(
            b, "DELETE FROM " + b.tabla("Cambio") + " WHERE CAM_DivIni = 'PTAS' AND CAM_DivFin = 'FB'"));
        // Yes answers the permission and OK the notice that follows, as the row was removed after
        // the record had been opened.
        e.cajas().si();
        e.cajas().ok();
        w.cmdAnula->click();
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Registro <PTAS FB> Desaparecido"));
        QCOMPARE(e.cajas().cajas().last().texto, EnMarco("Registro <PTAS FB> Desaparecido"));
        QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
        QCOMPARE(fila("PTAS", "FB"), QString());
        QCOMPARE(fila("FB", "PTAS"), QString());
        QVERIFY(de->hasFocus());
        // Both codes stay in their boxes after the notice, so the pair that vanished can be
        // entered again at once with New.
        QCOMPARE(de->text() + aCod->text(), QString("PTASFB"));
        QCOMPARE(botones(w), QString("X----XXX-"));
        QCOMPARE(w.txtNdDiv[0]->text(), QString());

        // A stored figure is shown whole, and one the user leaves alone is not rewritten.
        const QString maCond = " WHERE CAM_DivIni = 'EURO' AND CAM_DivFin = 'MA'";
        // One third has no finite decimal form, so it makes a good probe: it is shown with its
        // sixteen decimals, and the initial amount is then passed with Enter without typing in it.
        QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Cambio") + " SET CAM_ndIni = ?" + maCond, { 1.0 / 3 }));
        vacia(de);
        QTest::keyClicks(de, "euro");
        aCod->setFocus();
        vacia(aCod);
        QTest::keyClicks(aCod, "ma");
        QCOMPARE(w.txtNdDiv[0]->text(), QString("0,3333333333333333"));
        QTest::keyClick(aCod, Qt::Key_Return);
        QTest::keyClick(w.txtNdDiv[0], Qt::Key_Return);
        // Just the final amount is typed over. The save has to write 2 there and leave the third
        // in the other field as it was.
        QTest::keyClicks(w.txtNdDiv[1], "2");
        w.cmdGraba->click();
        QCOMPARE(ValorUnico(b, "SELECT CAM_ndIni FROM " + b.tabla("Cambio") + maCond).toDouble(), 1.0 / 3);
        QCOMPARE(ValorUnico(b, "SELECT CAM_ndFin FROM " + b.tabla("Cambio") + maCond).toDouble(), 2.0);
        QCOMPARE(e.cajas().pendientes(), 0);
        w.cmdSalir->click();
        cerrada = !w.isVisible();
    }));
    QVERIFY(cerrada);
}

// Checks the province window made directly: its look-up of the country, the request it sends to
// the search and the trimming of a name.
void TstFicherosGenerales::provincias()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    frmProvinciasAdo w;
    QList<PeticionBusca> pedidas;
    // Records the request and answers 0, so the boxes stay as they were and the test can go on
    // typing.
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p;
        return qint64(0);
    };
    Activa(w);
    QCOMPARE(w.lblTxPais->text(), QString("Pais Inexistente"));
    QTest::keyClicks(w.txtCodRgtro(1), "es");
    QCOMPARE(w.lblTxPais->text(), NombrePais("ES"));
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.txtCodRgtro(2)->hasFocus());
    // The province search keeps to the countries that begin with the typed code.
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, QString("Provincias"));
    QCOMPARE(pedidas[0].campoOrden, QString("CdProvi"));
    QVERIFY(pedidas[0].condicion.startsWith("CdPais LIKE ?"));
    // The country goes as a bound value, in the pattern for texts that begin with "ES", and not
    // inside the condition, where a mark takes its place.
    QCOMPARE(pedidas[0].valores, QVariantList({ PatronEmpiezaPor("ES") }));
    QTest::keyClicks(w.txtCodRgtro(2), "99");
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(w.txtCodRgtro(2), Qt::Key_Return);
    QTest::keyClicks(w.txtTxProvi, "   ");
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar Nombre de la Provincia"));
    QVERIFY(w.txtTxProvi->hasFocus());
    QTest::keyClicks(w.txtTxProvi, " nueva ");
    w.cmdGraba->click();
    // The name is trimmed and in capitals although it was typed as " nueva " after the three
    // blanks that had been refused.
    QCOMPARE(valor("Provincias", "TxProvi", "CdProvi", "99"), QString("NUEVA"));
    QVERIFY(w.txtCodRgtro(1)->hasFocus());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Provinces from the menu, by the keyboard: the codes' look-ups, the checks at Save
// with a missing or unknown country, a new province saved and deleted, the search from
// the province box, and the delete of a province that towns use.
void TstFicherosGenerales::provinciasDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const auto principal = PrincipalConMaestros();
    const Base& b = Estado().ConexionVelmor;
    // Counts by the two codes together, because the province code alone may exist in more than one
    // country.
    const auto filas = [&](const QString& pais, const QString& provi) {
        return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Provincias") + " WHERE CdPais = ? AND CdProvi = ?",
            { pais, provi })
            .toInt();
    };
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmProvinciasAdo>(principal->accion("mnuProvin"), [&](frmProvinciasAdo& w) {
        QCOMPARE(w.windowTitle(), QString("Mnto. Fichero PROVINCIAS"));
        QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecución de este Programa"));
        QCOMPARE(w.lblTxPais->text(), QString("Pais Inexistente"));
        QLineEdit* pais = w.txtCodRgtro(1);
        QLineEdit* provi = w.txtCodRgtro(2);
        QCOMPARE(pais->maxLength(), 3);
        QCOMPARE(provi->maxLength(), 3);
        QCOMPARE(w.txtTxProvi->maxLength(), 50);
        QVERIFY(pais->hasFocus());
        QCOMPARE(botones(w), kEntradaCodigo);
        TecleaEnFoco("\n");
        QVERIFY(pais->hasFocus());

        // The country alone names it and offers nothing; Enter goes on to the province.
        TecleaEnFoco("es");
        QCOMPARE(w.lblTxPais->text(), NombrePais("ES"));
        QCOMPARE(botones(w), kEntradaCodigo);
        // The Enter at the front leaves the country box and the digits then go into the province,
        // whose look-up needs both codes.
        TecleaEnFoco("\n46");
        QCOMPARE(w.txtTxProvi->text(), QString("VALENCIA"));
        QVERIFY(w.cmdMod->isEnabled() && !w.cmdNew->isEnabled());

        // Enter in the province with no country starts a record; Save asks for the country.
        vacia(pais);
        QCOMPARE(w.lblTxPais->text(), QString("Pais Inexistente"));
        QTest::mouseClick(provi, Qt::LeftButton);
        QVERIFY(provi->hasFocus());
        vacia(provi);
        TecleaEnFoco("99");
        // Without a country the key is not complete, so neither button is offered. Enter in the
        // province opens a record all the same, and the missing country is caught at Save.
        QVERIFY(!w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
        TecleaEnFoco("\n");
        QVERIFY(w.txtTxProvi->hasFocus());
        e.cajas().ok();
        TecleaEnFoco("x\n\n");
        // value(0) gives an empty box if none appeared, so a missing notice fails the comparison
        // below instead of reading past the end of the list.
        Caja c = e.cajas().cajas().value(0);
        QCOMPARE(c.titulo, QString("No se ha Digitado Código de Pais"));
        QCOMPARE(c.texto, SaltosDeLinea(6) + "Indicar Código del Pais" + SaltosDeLinea(5));
        QCOMPARE(c.estilo, int(vbExclamation));
        QCOMPARE(filas("", "99"), 0);
        // Undo of a change asks, No by default.
        e.cajas().si();
        w.cmdUndo->click();
        c = e.cajas().cajas().last();
        QCOMPARE(c.titulo, QString("Permiso para Anular Trabajo"));
        QCOMPARE(c.estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
        QVERIFY(pais->hasFocus());

        // An unknown country: New offered, Save refuses it.
        TecleaEnFoco("zz");
        QCOMPARE(w.lblTxPais->text(), QString("Pais Inexistente"));
        TecleaEnFoco("\n");
        // Undo left "99" in the province box, so typing the new country is enough to make a
        // complete key and have New offered.
        QCOMPARE(provi->text(), QString("99"));
        QVERIFY(w.cmdNew->isEnabled());
        // Forgets the boxes already seen, so that value(0) below is the one raised by this save
        // and not the first of the test.
        e.cajas().limpia();
        e.cajas().ok();
        TecleaEnFoco("\nnueva\n\n");
        c = e.cajas().cajas().value(0);
        QCOMPARE(c.titulo, QString("Código de Pais INEXISTENTE"));
        QCOMPARE(c.texto, SaltosDeLinea(6) + "Código de Pais INEXISTENTE" + SaltosDeLinea(5));
        QCOMPARE(filas("ZZ", "99"), 0);
        e.cajas().si();
        w.cmdUndo->click();

        // Spain: the name typed with blanks around it is stored without them, in
        // capitals; back in the country box nothing is offered until Enter.
        vacia(pais);
        e.cajas().limpia();
        // The first Enter goes to the province, which still holds "99", and the second opens the
        // record with the pair ES and 99.
        TecleaEnFoco("es\n\n");
        QVERIFY(w.txtTxProvi->hasFocus());
        TecleaEnFoco(" la rioja \n");
        QVERIFY(w.cmdGraba->hasFocus());
        TecleaEnFoco("\n");
        QCOMPARE(e.cajas().cajas().size(), 0);
        // The blanks at both ends are removed and the one inside the name is kept.
        QCOMPARE(valor("Provincias", "TxProvi", "CdProvi", "99"), QString("LA RIOJA"));
        QVERIFY(pais->hasFocus());
        QCOMPARE(botones(w), kEntradaCodigo);
        TecleaEnFoco("\n");
        QVERIFY(provi->hasFocus());
        QVERIFY(w.cmdMod->isEnabled());

        // Delete asks with the two codes, No by default; afterwards the code is new.
        TecleaEnFoco("\n");
        e.cajas().si();
        w.cmdAnula->click();
        c = e.cajas().cajas().last();
        QCOMPARE(c.titulo, QString("Permiso para Anular Registro ES 99"));
        QCOMPARE(c.texto, EnMarco("¿Realmente Desea Anular el Registro?"));
        QCOMPARE(c.estilo, int(vbYesNo | vbExclamation | vbDefaultButton2));
        QCOMPARE(filas("ES", "99"), 0);
        // Enter moves on to the province, where the pair is looked up again. Its row is gone, so
        // the same codes are now offered as New.
        TecleaEnFoco("\n");
        QVERIFY(w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());

        // The province search with a blank country lists every province; the one
        // chosen fills both codes.
        vacia(pais);
        QTest::mouseClick(provi, Qt::LeftButton);
        QVERIFY(provi->hasFocus());
        PeticionBusca pedida;
        // Keeps the last request for the checks below and answers with the row of Valencia, found
        // by its codes because its RECNO is not known beforehand.
        w.buscador = [&](const PeticionBusca& p) {
            pedida = p;
            return ValorUnico(b, "SELECT RECNO FROM " + b.tabla("Provincias") + " WHERE CdPais = 'ES' AND CdProvi = '46'")
                .toLongLong();
        };
        QTest::keyClick(provi, Qt::Key_F4);
        QCOMPARE(pedida.tabla, QString("Provincias"));
        // No country means no condition at all. With a country typed, the search is limited to the
        // codes that begin with it.
        QCOMPARE(pedida.condicion, QString());
        QCOMPARE(pais->text(), QString("ES"));
        QCOMPARE(provi->text(), QString("46"));
        QCOMPARE(w.lblTxPais->text(), NombrePais("ES"));
        QCOMPARE(w.txtTxProvi->text(), QString("VALENCIA"));
        QVERIFY(provi->hasFocus());
        QVERIFY(w.cmdMod->isEnabled());

        // Towns of the province do not stop its delete.
        QVERIFY(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Municipios") + " WHERE CdPais = 'ES' AND CdProvi = '46'")
                    .toInt()
            > 0);
        TecleaEnFoco("\n");
        e.cajas().si();
        w.cmdAnula->click();
        QCOMPARE(filas("ES", "46"), 0);
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

namespace
{

// Adds a town to ES 46 and returns its RECNO, taken as the highest in the table just after the
// insert, so it relies on no other row being added in between. The zone and re-expedition fields
// are not given. A failed insert returns 0, which callers can check.
qint64 altaMunicipio(const QString& cdMuni, const QString& nombre)
{
    const Base& b = Estado().ConexionVelmor;
    if (!Ejecuta(b,
            "INSERT INTO " + b.tabla("Municipios") + " (CdPais, CdProvi, CdMuni, TxMuni) VALUES ('ES', '46', ?, ?)",
            { cdMuni, nombre }))
        return 0;
    return ValorUnico(b, "SELECT MAX(RECNO) FROM " + b.tabla("Municipios")).toLongLong();
}

// The towns window ends 200 twips below its values frame, every button inside it.
void altoDeMunicipios(const frmMunicipiosAdo& w)
{
    // QRect::bottom() is the last row inside the frame, hence the 1 taken off. A frame at y 100
    // with height 50 has its bottom at 149, and in a window 165 high the gap is 165 - 149 - 1 =
    // 15. One pixel of difference is allowed for rounding from twips.
    const int bajoValores = w.height() - w.frameDatos1->geometry().bottom() - 1;
    QVERIFY2(qAbs(bajoValores - TwipsAPixeles(&w, 200, true)) <= 1, qPrintable(QString::number(bajoValores)));
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        QVERIFY2(w.rect().contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size())), qPrintable(b->objectName()));
}

// The focus goes into the postal code before its text is set, so the look-up runs with the country
// and the province already in place and the focus where a user would have it.
void codigos(frmMunicipiosAdo& w, const QString& cp)
{
    w.txtCodRgtro(1)->setText("ES");
    w.txtCodRgtro(2)->setText("46");
    w.txtCodRgtro(3)->setFocus();
    w.txtCodRgtro(3)->setText(cp);
}

} // namespace

// Several towns may share a postal code, so the three codes do not identify a row and the window
// has to remember the RECNO of the one chosen. The test follows that number through modify, add, a
// clash with another workstation and delete.
void TstFicherosGenerales::municipiosCompartidos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    // The two towns are added in reverse order of name, so that a list by name does not agree by
    // chance with the order in which they were stored.
    const qint64 zeta = altaMunicipio("99999", "ZETA");
    const qint64 alfa = altaMunicipio("99999", "ALFA");
    QVERIFY(zeta > 0 && alfa > 0);
    frmMunicipiosAdo w;
    QVERIFY(!w.conZonas());
    QList<PeticionBusca> pedidas;
    qint64 elegido = 0;
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p;
        return elegido;
    };
    Activa(w);
    QCOMPARE(w.lblTxMuni->text(), QString("Indicar Código Postal con 5 Posiciones"));
    // Four characters and Enter.
    codigos(w, "9999");
    // With the code unfinished there is no look-up result, marked as -1. A complete code that no
    // town has gives 0 instead, as the test from the menu checks.
    QCOMPARE(w.recnoMunicipio(), qint64(-1));
    e.cajas().ok();
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Completar Código del Municipio"));

    // A shared code lists its towns by name; closing without a choice leaves nothing
    // to modify, and Enter asks again.
    QTest::keyClicks(w.txtCodRgtro(3), "9");
    QCOMPARE(w.lblTxMuni->text(), QString("Código Postal Compartido"));
    // The fifth character completes the code and opens the search by itself. The Enter and the
    // click on "Modifica" below open it again, since nothing has been chosen and there is no row
    // to work on.
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, QString("Municipios"));
    QCOMPARE(pedidas[0].campoOrden, QString("TxMuni"));
    QVERIFY(pedidas[0].condicion.startsWith("CdPais = ? AND CdProvi = ? AND CdMuni LIKE ?"));
    QCOMPARE(pedidas[0].valores.value(2).toString(), PatronEmpiezaPor("99999"));
    QVERIFY(!w.opcModNew[0]->isChecked());
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    QCOMPARE(pedidas.size(), 2);
    QVERIFY(w.frameCodigo->isEnabled());
    w.opcModNew[0]->click();
    QCOMPARE(pedidas.size(), 3);
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(CuentaFilas("Municipios", "CdMuni = '99999'"), 2);

    // Choosing one loads it with "Modifica"; saving rewrites that row.
    elegido = zeta;
    // This Enter chooses the town and loads it with the key still open. It takes the second one,
    // below, to start editing.
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    QVERIFY(w.opcModNew[0]->isChecked());
    QCOMPARE(w.recnoMunicipio(), zeta);
    QCOMPARE(w.txtTxMuni->text(), QString("ZETA"));
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    QVERIFY(w.txtTxMuni->hasFocus());
    QVERIFY(w.cmdAnula->isEnabled());
    QTest::keyClick(w.txtTxMuni, Qt::Key_End);
    QTest::keyClicks(w.txtTxMuni, " b'");
    // The apostrophe is dropped as in the country names, so of the three characters typed the
    // blank and the letter remain.
    QCOMPARE(w.txtTxMuni->text(), QString("ZETA B"));
    QTest::keyClick(&w, Qt::Key_F10);
    // Looked up by RECNO because the postal code belongs to two rows. The unchanged count shows
    // that F10 rewrote the chosen town and added none.
    QCOMPARE(valor("Municipios", "TxMuni", "RECNO", QString::number(zeta)), QString("ZETA B"));
    QCOMPARE(CuentaFilas("Municipios", "CdMuni = '99999'"), 2);
    QVERIFY(w.txtCodRgtro(1)->hasFocus());

    // "Nuevo" on the shared code adds one more town.
    elegido = 0;
    // "Nuevo" opens an empty record at once, without asking which of the towns sharing the code is
    // meant.
    w.opcModNew[1]->click();
    QVERIFY(w.txtTxMuni->hasFocus());
    QCOMPARE(w.txtTxMuni->text(), QString());
    QTest::keyClicks(w.txtTxMuni, "tercera");
    w.cmdGraba->click();
    QCOMPARE(CuentaFilas("Municipios", "CdMuni = '99999'"), 3);
    QCOMPARE(CuentaFilas("Municipios", "CdMuni = '99999' AND TxMuni = 'TERCERA'"), 1);

    // A town changed by another workstation since it was shown is not overwritten.
    elegido = alfa;
    w.txtCodRgtro(3)->clear();
    QTest::keyClicks(w.txtCodRgtro(3), "99999");
    QCOMPARE(w.recnoMunicipio(), alfa);
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    // The row changes after the window has loaded it and before Save, so the save has to compare
    // it with what was shown instead of writing over it.
    QVERIFY(Ejecuta(Estado().ConexionVelmor,
        "UPDATE " + Estado().ConexionVelmor.tabla("Municipios") + " SET TxMuni = 'OTRO' WHERE RECNO = ?", { alfa }));
    QTest::keyClicks(w.txtTxMuni, "x");
    e.cajas().ok();
    w.cmdGraba->click();
    QVERIFY(e.cajas().cajas().last().texto.contains("mientras tanto"));
    QCOMPARE(valor("Municipios", "TxMuni", "RECNO", QString::number(alfa)), QString("OTRO"));

    // Deleting names the town by its codes.
    w.txtCodRgtro(3)->setFocus();
    w.txtCodRgtro(3)->clear();
    // Typing the code again loads the town as it is now, with the other workstation's text, and so
    // the delete is accepted.
    QTest::keyClicks(w.txtCodRgtro(3), "99999");
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro « ES 46 99999 »"));
    QCOMPARE(CuentaFilas("Municipios", "RECNO = ?", { alfa }), 0);
    // The postal code is emptied after a delete and the country stays, ready for another town of
    // the same area.
    QCOMPARE(w.txtCodRgtro(3)->text(), QString());
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("ES"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// From the menu, without zones: the key typed box by box, its captions and searches, a
// new town saved with F10, modified, undone and deleted, with their texts and buttons.
void TstFicherosGenerales::municipiosDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    InstalaVentanasMaestros();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion("mnuMunicipios");
    QVERIFY(a && a->isEnabled());
    QCOMPARE(a->text(), QString("&Municipios (Mantenimiento de Municipios)"));
    const Base& b = Estado().ConexionVelmor;
    // Describes each matching town as name, re-expedition and zone. A null zone is written NULL
    // and an empty one '', two cases that would look the same as text and that the test needs to
    // tell apart.
    const auto fila = [&](const QString& condicion) {
        auto q = Consulta(b,
            "SELECT TxMuni, ReExpedicion, CdZona IS NULL, CdZona FROM " + b.tabla("Municipios") + " WHERE "
                + condicion);
        QStringList r;
        while (q && q->next())
            r << q->value(0).toString() + "|" + QString::number(q->value(1).toInt()) + "|"
                    + (q->value(2).toBool() ? QString("NULL") : "'" + q->value(3).toString() + "'");
        return r;
    };
    const auto ultima = [&] { return e.cajas().cajas().last(); };
    bool cerrada = false;
    QVERIFY(EnVentanaDelMenu<frmMunicipiosAdo>(a, [&](frmMunicipiosAdo& w) {
        QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero MUNICIPIOS"));
        QVERIFY(!w.conZonas() && !w.chkReExpedicion->isVisible() && !w.txtCdZona->isVisible());
        altoDeMunicipios(w);
        QLineEdit* pais = w.txtCodRgtro(1);
        QLineEdit* provi = w.txtCodRgtro(2);
        QLineEdit* cp = w.txtCodRgtro(3);
        // The four lengths are joined as text: 3 for the country, 3 for the province, 5 for the
        // postal code and 50 for the name make "33550".
        QCOMPARE(QString::number(pais->maxLength()) + QString::number(provi->maxLength())
                + QString::number(cp->maxLength()) + QString::number(w.txtTxMuni->maxLength()),
            QString("33550"));
        QCOMPARE(cp->toolTip(), QString("Código del Registro"));
        QVERIFY(pais->hasFocus());
        QCOMPARE(botones(w), kEntradaCodigo);
        QCOMPARE(QStringList({ w.lblTxPais->text(), w.lblTxProvi->text(), w.lblTxMuni->text() }),
            QStringList({ "Indicar Código del Pais", "Indicar Código de la Provincia",
                "Indicar Código Postal con 5 Posiciones" }));
        QList<PeticionBusca> pedidas;
        w.buscador = [&](const PeticionBusca& p) {
            pedidas << p;
            return qint64(0);
        };
        QTest::keyClick(pais, Qt::Key_F4);
        QCOMPARE(pedidas.size(), 1);
        QCOMPARE(pedidas[0].tabla + "|" + pedidas[0].campos + "|" + pedidas[0].campoOrden,
            QString("Paises|Recno, CdPais, TxPais|CdPais"));
        QTest::keyClicks(pais, "e's");
        QCOMPARE(pais->text(), QString("ES"));
        QCOMPARE(w.lblTxPais->text(), NombrePais("ES"));
        QTest::keyClick(pais, Qt::Key_Return);
        QVERIFY(provi->hasFocus());
        QTest::keyClicks(provi, "46");
        QCOMPARE(w.lblTxProvi->text(), NombreProvincia("ES", "46"));
        // The province search keeps to the countries that begin with the code typed.
        QTest::keyClick(provi, Qt::Key_F4);
        QCOMPARE(pedidas.size(), 2);
        QCOMPARE(pedidas[1].tabla + "|" + pedidas[1].campos + "|" + pedidas[1].campoOrden,
            QString("Provincias|Recno, CdProvi, TxProvi|CdProvi"));
        QCOMPARE(pedidas[1].valores, QVariantList({ PatronEmpiezaPor("ES") }));
        QVERIFY(provi->hasFocus());
        // A province chosen fills the country and the province.
        QVERIFY(Ejecuta(b,
            "INSERT INTO " + b.tabla("Provincias")
                + " (CdPais, CdProvi, TxProvi) VALUES ('ES', '03', 'ALICANTE')"));
        // The RECNO is read back by the two codes and checked to be above 0, because 0 would mean
        // to the window that nothing was chosen.
        const qint64 alicante = ValorUnico(
            b, "SELECT RECNO FROM " + b.tabla("Provincias") + " WHERE CdPais = 'ES' AND CdProvi = '03'")
                                    .toLongLong();
        QVERIFY(alicante > 0);
        w.buscador = [&](const PeticionBusca& p) {
            pedidas << p;
            return alicante;
        };
        pais->setFocus();
        vacia(pais);
        // The country holds just "E", so finding "ES" there afterwards shows that the search wrote
        // both codes of the chosen province and not the province alone.
        QTest::keyClicks(pais, "e");
        provi->setFocus();
        w.cmdBusca->click();
        QCOMPARE(pais->text() + provi->text(), QString("ES03"));
        QCOMPARE(w.lblTxProvi->text(), QString("ALICANTE"));
        QVERIFY(provi->hasFocus());
        w.buscador = [&](const PeticionBusca& p) {
            pedidas << p;
            return qint64(0);
        };
        // Esc puts back what the box had on entry.
        vacia(provi);
        QTest::keyClicks(provi, "46");
        QTest::keyClick(provi, Qt::Key_Escape);
        // What Esc restores is the "03" written by the search, which became the box's entry value,
        // and not a code typed earlier.
        QCOMPARE(provi->text(), QString("03"));
        vacia(provi);
        QTest::keyClicks(provi, "46");
        QTest::keyClick(provi, Qt::Key_Return);
        QVERIFY(cp->hasFocus());

        // A code no town has offers "Nuevo"; Enter opens it empty.
        QTest::keyClicks(cp, "99990");
        QVERIFY(w.opcModNew[1]->isChecked() && !w.opcModNew[0]->isChecked());
        QCOMPARE(w.lblTxMuni->text(), QString("Indicar Nombre del Municipio"));
        // 0 stands for a complete code with no town, which is the case where "Nuevo" is marked.
        QCOMPARE(w.recnoMunicipio(), qint64(0));
        QTest::keyClick(cp, Qt::Key_Return);
        QVERIFY(w.txtTxMuni->hasFocus());
        QCOMPARE(botones(w), QString("--X-----X"));
        QTest::keyClick(w.txtTxMuni, Qt::Key_F4);
        // The three requests are those made from the country and the province. F4 in the name has
        // added none.
        QCOMPARE(pedidas.size(), 3);
        // F10 acts as Save, and with nothing typed it neither saves nor complains about the empty
        // name.
        QTest::keyClick(&w, Qt::Key_F10);
        QCOMPARE(e.cajas().cajas().size(), 0);
        QTest::keyClicks(w.txtTxMuni, "villa'nueva");
        QCOMPARE(w.txtTxMuni->text(), QString("VILLANUEVA"));
        QCOMPARE(botones(w), QString("--XX----X"));
        QTest::keyClick(w.txtTxMuni, Qt::Key_Return);
        QVERIFY(w.cmdGraba->hasFocus());
        QTest::keyClick(&w, Qt::Key_F10);
        // Without zones a town has no re-expedition and an empty zone, not a null one.
        QCOMPARE(fila("CdMuni = '99990'"), QStringList({ "VILLANUEVA|0|''" }));
        QVERIFY(pais->hasFocus());
        QCOMPARE(botones(w), kEntradaCodigo);

        // Back on the code the look-up finds the one town: Enter modifies it.
        cp->setFocus();
        // After the save neither option is marked, so the first Enter looks the code up and marks
        // "Modifica", and the second opens the town.
        QVERIFY(!w.opcModNew[0]->isChecked() && !w.opcModNew[1]->isChecked());
        QTest::keyClick(cp, Qt::Key_Return);
        QVERIFY(w.opcModNew[0]->isChecked());
        QCOMPARE(w.lblTxMuni->text(), QString("VILLANUEVA"));
        QTest::keyClick(cp, Qt::Key_Return);
        QVERIFY(w.txtTxMuni->hasFocus());
        QCOMPARE(botones(w), QString("--X-X---X"));
        QTest::keyClicks(w.txtTxMuni, "otra");
        QTest::keyClick(w.txtTxMuni, Qt::Key_Escape);
        QCOMPARE(w.txtTxMuni->text(), QString("VILLANUEVA"));
        QTest::keyClicks(w.txtTxMuni, "otra");
        e.cajas().no();
        w.cmdUndo->click();
        QCOMPARE(ultima().titulo, QString("Permiso para Anular Trabajo"));
        QVERIFY(w.txtTxMuni->hasFocus());
        // A new question needs its own answer: the No to Undo left the record open, and this one
        // lets the permission to delete be checked in the same way, with the row still in place.
        e.cajas().no();
        w.cmdAnula->click();
        QCOMPARE(ultima().titulo, QString("Permiso para Anular Registro « ES 46 99990 »"));
        QCOMPARE(ultima().texto,
            SaltosDeLinea(4) + "¿Realmente Desea Anular el Registro « ES 46 99990 »?" + SaltosDeLinea(3));
        QCOMPARE(ultima().estilo, vbYesNo | vbQuestion | vbDefaultButton2);
        QVERIFY(w.txtTxMuni->hasFocus());
        QCOMPARE(fila("CdMuni = '99990'"), QStringList({ "VILLANUEVA|0|''" }));
        e.cajas().si();
        w.cmdUndo->click();
        QVERIFY(pais->hasFocus());
        QCOMPARE(w.txtTxMuni->text(), QString("OTRA"));

        // A town deleted meanwhile elsewhere is named vanished; the code is emptied.
        cp->setFocus();
        QTest::keyClick(cp, Qt::Key_Return);
        QTest::keyClick(cp, Qt::Key_Return);
        QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Municipios") + " WHERE CdMuni = '99990'"));
        e.cajas().si();
        e.cajas().ok();
        w.cmdAnula->click();
        QCOMPARE(ultima().titulo, QString("Desaparecido Registro «« ES 46 99990 »»"));
        QCOMPARE(ultima().estilo, int(vbInformation));
        QVERIFY(pais->hasFocus());
        // The four texts are joined, so "ES46" means that the postal code and the name have been
        // emptied and the other two codes kept.
        QCOMPARE(pais->text() + provi->text() + cp->text() + w.txtTxMuni->text(), QString("ES46"));
        QCOMPARE(w.lblTxMuni->text(), QString("Indicar Código Postal con 5 Posiciones"));

        // "Modifica" on a key no town has, and on an empty country, is refused.
        cp->setFocus();
        QTest::keyClicks(cp, "99990");
        e.cajas().ok();
        w.opcModNew[0]->click();
        QCOMPARE(ultima().titulo, QString("Imposible Modificar Municipio todavia Inexistente"));
        QCOMPARE(botones(w), kEntradaCodigo);
        pais->setFocus();
        vacia(pais);
        e.cajas().ok();
        // The country is now empty and the town does not exist either. The notice is about the
        // country, so that check comes first.
        w.opcModNew[0]->click();
        QCOMPARE(ultima().titulo, QString("No se ha Digitado Código del Pais"));
        QVERIFY(pais->hasFocus());
        // "Busca" from the postal code: the town search names a province the country lacks.
        QTest::keyClicks(pais, "es");
        provi->setFocus();
        vacia(provi);
        QTest::keyClicks(provi, "zz");
        QCOMPARE(w.lblTxProvi->text(), QString("Provincia Inexistente"));
        cp->setFocus();
        e.cajas().ok();
        w.opcModNew[2]->click();
        QCOMPARE(ultima().titulo, QString("Código de Provincia INEXISTENTE en el Pais ES"));
        QVERIFY(provi->hasFocus());
        // The search is not opened while the province is wrong: the count is still the three
        // requests made before.
        QCOMPARE(pedidas.size(), 3);
        QCOMPARE(fila("CdMuni = '99990'"), QStringList());
        QCOMPARE(e.cajas().pendientes(), 0);
        w.cmdSalir->click();
        cerrada = !w.isVisible();
    }));
    QVERIFY(cerrada);
}

void TstFicherosGenerales::municipioConZonas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const Base& b = Estado().ConexionVelmor;
    // One stored zone is enough for the window to work with zones. It has to be there before the
    // window is built, as conZonas() is checked right after.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("TblZonas") + " (ZO_Codigo, ZO_TxZona) VALUES ('Z1', 'ZONA UNO')"));
    frmMunicipiosAdo w;
    QVERIFY(w.conZonas());
    // The values frame ends 250 twips below the zone box.
    const int bajoZona = w.frameDatos1->height() - w.txtCdZona->geometry().bottom() - 1;
    // The same calculation as for the height of the window, here inside the values frame: 250
    // twips turned into pixels, with one pixel allowed for rounding.
    QVERIFY2(qAbs(bajoZona - TwipsAPixeles(&w, 250, true)) <= 1, qPrintable(QString::number(bajoZona)));
    altoDeMunicipios(w);
    Activa(w);
    codigos(w, "99997");
    QVERIFY(w.opcModNew[1]->isChecked());
    QCOMPARE(w.lblTxMuni->text(), QString("Indicar Nombre del Municipio"));
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    QVERIFY(w.txtTxMuni->hasFocus());
    QTest::keyClicks(w.txtTxMuni, "nuevo");
    // Enter goes on to the re-expedition, and from there only once it is indicated.
    QTest::keyClick(w.txtTxMuni, Qt::Key_Return);
    QVERIFY(w.chkReExpedicion->hasFocus());
    // The check box starts in a state that is neither yes nor no, so Enter does not leave it and
    // Save refuses the town until one of the two is given.
    QTest::keyClick(w.chkReExpedicion, Qt::Key_Return);
    QVERIFY(w.chkReExpedicion->hasFocus());
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Indicar si el Municipio tiene o no tiene REEXPEDICIÓN"));
    QVERIFY(w.chkReExpedicion->hasFocus());
    // Giving the answer changes the caption and moves the focus on to the zone, with no Enter
    // needed.
    w.chkReExpedicion->setCheckState(Qt::Checked);
    QCOMPARE(w.lblReExpedicion->text(), QString("SI Existe ReExpedición"));
    QVERIFY(w.txtCdZona->hasFocus());
    QTest::keyClicks(w.txtCdZona, "z9");
    QCOMPARE(w.lblTxZona->text(), QString("Código de Zona INEXISTENTE"));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Código Zona INEXISTENTE"));
    QVERIFY(w.txtCdZona->hasFocus());
    // The zone search, from the zone box.
    QList<PeticionBusca> pedidas;
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p;
        return ValorUnico(b, "SELECT RECNO FROM " + b.tabla("TblZonas") + " WHERE ZO_Codigo = 'Z1'")
            .toLongLong();
    };
    QTest::keyClick(w.txtCdZona, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla + "|" + pedidas[0].campos + "|" + pedidas[0].campoOrden,
        QString("TblZonas|Recno, ZO_Codigo, ZO_TxZona|ZO_Codigo"));
    // The search wrote the zone code over the unknown "Z9", and its name replaced the notice, so
    // the following Save finds a valid zone.
    QCOMPARE(w.txtCdZona->text(), QString("Z1"));
    QCOMPARE(w.lblTxZona->text(), QString("ZONA UNO"));
    QVERIFY(w.txtCdZona->hasFocus());
    QTest::keyClick(w.txtCdZona, Qt::Key_Return);
    QVERIFY(w.cmdGraba->hasFocus());
    w.cmdGraba->click();
    QCOMPARE(CuentaFilas("Municipios", "CdMuni = '99997' AND TxMuni = 'NUEVO' AND CdZona = 'Z1'"), 1);

    // A town stored without re-expedition nor zone loads as not ticked, with no zone.
    QVERIFY(altaMunicipio("99996", "SIN ZONA") > 0);
    // The helper that stored this town gave it neither field, and the window has to read that as a
    // plain no and an empty zone, not as the undecided state of a new town.
    codigos(w, "99996");
    QVERIFY(w.opcModNew[0]->isChecked());
    QCOMPARE(w.chkReExpedicion->checkState(), Qt::Unchecked);
    QCOMPARE(w.lblReExpedicion->text(), QString("NO Existe ReExpedición"));
    QCOMPARE(w.txtCdZona->text(), QString());
    QCOMPARE(w.lblTxZona->text(), QString("Indicar Código de la Zona"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

namespace
{

// A tax id typed as the user does: the code boxes in order, the values set.
void valoresNif(frmDatNifAdo& w, const QString& nombre, const QString& cdMuni)
{
    // The province is set before the postal code, so that the town is looked up within it. Setting
    // a postal code shared by several towns raises a notice here, whose answer the caller has to
    // queue first.
    w.txtTxNif->setText(nombre);
    w.txtDirec->setText("CL MAYOR 1");
    w.txtCdProvi->setText("46");
    w.txtCdMuni->setText(cdMuni);
}

} // namespace

// tecleado is typed key by key, caja is what the box keeps of it, and aviso is the notice shown on
// Enter. Rows with an empty aviso expect the id to be accepted and the focus to move on.
void TstFicherosGenerales::datNifTecleado_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("aviso"); // shown on Enter; none: the id is taken
    // The letter comes from the remainder of the number divided by 23: 12345678 leaves 14, which
    // stands for Z in the official table. The next row has the same digits with another letter,
    // and its notice names the right one.
    QTest::newRow("a right NIF") << "12345678z" << "12345678Z" << "";
    QTest::newRow("a wrong letter") << "12345678a" << "12345678A"
                                    << "La letra final del cálculo para el DNI «12345678A» es «Z»";
    QTest::newRow("a letter among the digits swallowed") << "1234567a8z" << "12345678Z" << "";
    // The hyphen is not taken as a first character, nor a digit in the ninth place after eight
    // digits, where a letter belongs. Eight characters are left and the notice is about the
    // length.
    QTest::newRow("a hyphen first, a ninth digit swallowed")
        << "-123456789" << "12345678" << "Imposible controlar un CIF «12345678» NO tiene 9 posiciones";
    // The letter T is the right one for a remainder of 0, so the control letter is not the reason
    // for this refusal: the number itself may not be zero.
    QTest::newRow("zero") << "00000000t" << "00000000T" << "La parte 'Número' del un Nif, no debe ser cero, ni negativo";
    // The control of 1234567 adds the even places, 2 + 4 + 6 = 12, and the digit sums of the odd
    // places doubled, 2 + 6 + 1 + 5 = 14. The total of 26 needs 4 to reach 30, which is written as
    // 4 or as its letter, D.
    QTest::newRow("a right CIF") << "b1234567d" << "B1234567D" << "";
    // The last place of a CIF takes a hyphen while typing, so the error is found by the check on
    // Enter, which gives both valid endings.
    QTest::newRow("a CIF ends with any key")
        << "b1234567-" << "B1234567-" << "El CIF «B1234567-» debe terminar con el Nº «4» o con la letra «D»";
    QTest::newRow("not a CIF letter")
        << "z12345678" << "Z12345678" << "Un CIF solo empieza por A,B,C,D,E,F,G,H,J,N,P,Q,R,S,U,V y W";
}

// A Spanish tax id typed in the tax-id window: the keys it takes, and Enter checking it.
void TstFicherosGenerales::datNifTecleado()
{
    // The engine is fixed to SQLite because the rows are about keys and check digits, not about
    // how each database behaves.
    QFETCH(QString, tecleado);
    QFETCH(QString, caja);
    QFETCH(QString, aviso);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    frmDatNifAdo w;
    Activa(w);
    QLineEdit* nif = w.txtCodRgtro(2);
    QVERIFY(nif->hasFocus());
    QTest::keyClicks(nif, tecleado);
    QCOMPARE(nif->text(), caja);
    // Accepts whatever notices appear instead of queuing one answer, since some rows raise a
    // notice and others do not.
    e.cajas().aceptaAvisos();
    QTest::keyClick(nif, Qt::Key_Return);
    // An accepted id goes on to the address code without a box, and there is no notice left to
    // compare for these rows.
    if (aviso.isEmpty()) {
        QVERIFY(e.cajas().cajas().isEmpty());
        QVERIFY(w.txtCodRgtro(3)->hasFocus());
        return;
    }
    QCOMPARE(e.cajas().textos(), QStringList { aviso });
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
    QVERIFY(nif->hasFocus());
    QCOMPARE(nif->text(), caja);
}

// Tab into a stored tax id with the country emptied: the tax id brings its country back
// and keeps the focus.
void TstFicherosGenerales::datNifEntraSinPais()
{
    // Starts from one stored company and empties its country to see how the tax id finds it again.
    // SQLite is enough, as it is the focus and the look-up that are checked.
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    const Base& b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("DatNif") + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif) VALUES (?, ?, ?, ?)",
        { "ES", "A11111111", "000", "EMPRESA A" }));
    frmDatNifAdo w;
    Activa(w);
    QLineEdit* pais = w.txtCodRgtro(1);
    QLineEdit* nif = w.txtCodRgtro(2);
    QTest::keyClicks(nif, "A11111111");
    QCOMPARE(w.txtTxNif->text(), QString("EMPRESA A"));
    QTest::keyClick(nif, Qt::Key_Backtab);
    QVERIFY(pais->hasFocus());
    vacia(pais);
    // Without a country the key is not complete, so the name disappears, although the tax id is
    // still in its box.
    QCOMPARE(w.txtTxNif->text(), QString());
    // Entering the tax id with no country looks for its first stored row. That gives back "ES" and
    // the rest of the record, and the id is left selected.
    QTest::keyClick(pais, Qt::Key_Tab);
    QVERIFY(nif->hasFocus());
    QCOMPARE(pais->text(), QString("ES"));
    QCOMPARE(w.txtTxNif->text(), QString("EMPRESA A"));
    QVERIFY(w.cmdMod->isEnabled());
    QCOMPARE(nif->selectedText(), QString("A11111111"));

    // A tax id the directory lacks sends the focus back to the empty country.
    vacia(nif);
    QTest::keyClicks(nif, "X");
    QTest::keyClick(nif, Qt::Key_Backtab);
    QVERIFY(pais->hasFocus());
    vacia(pais);
    // "X" is in no row, so there is no country to bring back. The focus returns to the country
    // box, and no message box is shown.
    QTest::keyClick(pais, Qt::Key_Tab);
    QVERIFY(pais->hasFocus());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// An id has its fiscal address under "000" and others under further codes. The test adds them in
// the order required, then modifies, uses the buttons that open other windows and opens the window
// the way the sub-account window does.
void TstFicherosGenerales::datNifDirecciones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const qint64 unico = altaMunicipio("99998", "UNICO");
    frmDatNifAdo w;
    // Takes the place of the notes window and adds a word to the box it is given, so the test can
    // follow the text to the stored row without a second window.
    w.editorNotas = [](QLineEdit* notas, const QString&) { notas->setText(notas->text() + "NOTA"); };
    Activa(w);
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("ES"));
    QCOMPARE(w.txtCodRgtro(3)->text(), QString("000"));
    QCOMPARE(w.lblTxPais->text(), NombrePais("ES"));
    QVERIFY(w.txtCodRgtro(2)->hasFocus());
    QCOMPARE(w.windowTitle(), QString("Mantenimiento del Fichero de Datos Fiscales"));
    QVERIFY(!w.cmdNew->isEnabled());
    QVERIFY(!w.cmdMod->isEnabled());
    QVERIFY(!w.cmdAnula->isEnabled());

    // "001" before "000" is refused.
    QTest::keyClicks(w.txtCodRgtro(2), "12345678z");
    QCOMPARE(w.txtCodRgtro(2)->text(), QString("12345678Z"));
    QVERIFY(w.cmdNew->isEnabled());
    QVERIFY(w.lblNewRgtro->isVisibleTo(&w));
    w.txtCodRgtro(3)->setText("001");
    // The title follows the address code: "000" is the fiscal record, any other code typed here is
    // an address, and it changes with no need to open the record.
    QCOMPARE(w.windowTitle(), QString("Mantenimiento del Fichero de Direcciones"));
    QVERIFY(w.cmdNew->isEnabled());
    e.cajas().ok();
    // New is enabled for "001", and the rule that "000" must come first is applied on the click,
    // leaving the key open.
    w.cmdNew->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Antes de dar el alta de esa Dirección, DAR ALTA DE LA '000'"));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
    QVERIFY(w.frameCodigo->isEnabled());

    // The fiscal address.
    w.txtCodRgtro(3)->setText("000");
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    QVERIFY(w.txtIdentif->hasFocus());
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdAnula->isEnabled());
    valoresNif(w, "EMPRESA UNO", "99998");
    // The names of the province and the town were not typed: they come from the codes set by the
    // helper. The RECNO shows that the town was matched to its row.
    QCOMPARE(w.txtTxProvi->text(), NombreProvincia("ES", "46"));
    QCOMPARE(w.txtTxMuni->text(), QString("UNICO"));
    QCOMPARE(w.recnoMunicipio(), unico);
    // The notes window writes its text back.
    w.cmdVerNotas->click();
    QCOMPARE(w.txtNotas->text(), QString("NOTA"));
    QVERIFY(w.cmdGraba->hasFocus());
    w.cmdGraba->click();
    QCOMPARE(valor("DatNif", "DN_TxNif", "DN_Nif", "12345678Z"), QString("EMPRESA UNO"));
    QCOMPARE(valor("DatNif", "DN_Notas", "DN_Nif", "12345678Z"), QString("NOTA"));
    QVERIFY(w.txtCodRgtro(2)->hasFocus());
    QVERIFY(w.cmdMod->isEnabled());

    // With "000", a new address starts from its values.
    w.txtCodRgtro(3)->setText("001");
    // There is no row "001" yet, and the values shown are those of "000", offered as the start of
    // the new address. Save stays off until something is changed in them.
    QCOMPARE(w.txtTxNif->text(), QString("EMPRESA UNO"));
    QVERIFY(w.cmdNew->isEnabled());
    w.cmdNew->click();
    QVERIFY(!w.cmdGraba->isEnabled());
    w.txtSeudonimo->setText("SUCURSAL");
    w.cmdGraba->click();
    QCOMPARE(CuentaFilas("DatNif", "DN_Nif = '12345678Z' AND CdDir = '001' AND DN_TxNif = 'EMPRESA UNO' AND DN_Seudonimo = 'SUCURSAL'"), 1);

    // Back in the tax id, its first row shows: the fiscal address. Modify enables Save
    // at once; Undo answered No keeps the values.
    QCOMPARE(w.txtCodRgtro(3)->text(), QString("000"));
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdAnula->isEnabled());
    w.txtSeudonimo->setText("OTRA");
    e.cajas().no();
    w.cmdUndo->click();
    // No keeps the values and takes the focus to the town's name, not to the box that was being
    // edited.
    QVERIFY(w.txtTxMuni->hasFocus());
    QCOMPARE(w.txtSeudonimo->text(), QString("OTRA"));
    e.cajas().si();
    w.cmdUndo->click();
    QCOMPARE(w.txtSeudonimo->text(), QString());

    // The accesses run the maintenance menu's items.
    QMenu menu;
    // Collects the names of the actions run, in order. Each action gets the object name of a real
    // menu item, which is how the window finds it.
    QStringList corridos;
    for (const char* n : { "mnuMunicipios", "mnuProvin", "mnuPaises" }) {
        QAction* a = menu.addAction(n);
        a->setObjectName(n);
        connect(a, &QAction::triggered, &menu, [&corridos, n] { corridos << n; });
    }
    PonMenuMantenimientos(&menu);
    w.cmdMunicipios->click();
    w.cmdProvincias->click();
    w.cmdPaises->click();
    // The menu is a local object, so the pointer to it is withdrawn before it is destroyed and
    // nothing later can reach a menu that is gone.
    PonMenuMantenimientos(nullptr);
    QCOMPARE(corridos, QStringList({ "mnuMunicipios", "mnuProvin", "mnuPaises" }));

    // Opened from the sub-account window for a tax id not in the directory.
    frmDatNifAdo c;
    // The flag, the account name and the codes are set before the window is shown, since it is on
    // opening that it starts the new record by itself and takes the account's name.
    c.VengoDeFrmCuenta = true;
    c.NombreCuenta = "CUENTA NUEVA";
    c.txtCodRgtro(1)->setText("ES");
    c.txtCodRgtro(2)->setText("87654321X");
    c.txtCodRgtro(3)->setText("000");
    Activa(c);
    QVERIFY(c.frameDatos1->isEnabled());
    QCOMPARE(c.txtTxNif->text(), QString("CUENTA NUEVA"));
    // The name was put in by the window and not by the user, so it does not count as a change and
    // Save stays off.
    QVERIFY(!c.cmdGraba->isEnabled());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A foreign tax id from the menu, by the keyboard: Enter from box to box with the
// province and town typed by name, the notes window's caption, Save back in the
// country box; an unknown country refused by the tax-id check. Delete stays off.
void TstFicherosGenerales::datNifExtranjeroDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const Base& b = Estado().ConexionVelmor;
    // The country has to be in the table first: without it this id would be refused as having an
    // unknown country, as the last part of the test does with "ZZ".
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Paises") + " (CdPais, TxPais) VALUES ('FR', 'FRANCIA')"));
    const auto principal = PrincipalConMaestros();
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmDatNifAdo>(principal->accion("mnuDatNif"), [&](frmDatNifAdo& w) {
        QString tituloNotas;
        w.editorNotas = [&](QLineEdit*, const QString& t) { tituloNotas = t; };
        QLineEdit* pais = w.txtCodRgtro(1);
        QCOMPARE(pais->text(), QString("ES"));
        QVERIFY(w.txtCodRgtro(2)->hasFocus());
        QVERIFY(!w.cmdAnula->isEnabled());
        // Entering the country selects its "ES", so the next letters replace it.
        pais->setFocus();
        QCOMPARE(pais->selectedText(), QString("ES"));
        TecleaEnFoco("fr");
        QCOMPARE(w.lblTxPais->text(), NombrePais("FR"));
        TecleaEnFoco("\nfr123\n");
        QCOMPARE(w.txtCodRgtro(2)->text(), QString("FR123"));
        QVERIFY(w.txtCodRgtro(3)->hasFocus());
        QVERIFY(w.cmdNew->isEnabled());
        QVERIFY(w.lblNewRgtro->isVisible());
        TecleaEnFoco("\n");
        QVERIFY(w.txtIdentif->hasFocus());
        QVERIFY(!w.cmdGraba->isEnabled() && !w.cmdAnula->isEnabled());
        // The first Enter passes the identification type, the second ends the name and the third
        // passes the next box, left empty, to reach the address.
        TecleaEnFoco("\nsociete une\n\n");
        QVERIFY(w.txtDirec->hasFocus());
        TecleaEnFoco("rue de la paix 1\n");
        QVERIFY(w.txtCdProvi->hasFocus());
        // With the province code left empty, Enter goes to the name box, where the province can be
        // written. The town works in the same way.
        TecleaEnFoco("\n");
        QVERIFY(w.txtTxProvi->hasFocus());
        TecleaEnFoco("paris\n");
        QVERIFY(w.txtCdMuni->hasFocus());
        TecleaEnFoco("\n");
        QVERIFY(w.txtTxMuni->hasFocus());
        TecleaEnFoco("paris\n");
        // Enter in the town's name opened the notes, whose caption joins the country, the id, the
        // address code and the name. On coming back the focus goes to Save.
        QCOMPARE(tituloNotas, QString("Nif: FR FR123 000 = SOCIETE UNE"));
        QVERIFY(w.cmdGraba->hasFocus());
        QVERIFY(!w.cmdAnula->isEnabled());
        TecleaEnFoco("\n");
        QCOMPARE(e.cajas().textos(), QStringList());
        QCOMPARE(CuentaFilas("DatNif", "DN_CdPais = 'FR' AND DN_Nif = 'FR123' AND CdDir = '000' AND DN_TxNif = "
                                       "'SOCIETE UNE' AND DN_Direc = 'RUE DE LA PAIX 1' AND DN_TxProvi = 'PARIS' "
                                       "AND DN_TxMuni = 'PARIS'"),
            1);
        // Another country than Spain: back in the country box, the row read again.
        QVERIFY(pais->hasFocus());
        QVERIFY(w.cmdMod->isEnabled() && !w.cmdAnula->isEnabled());

        // An unknown country names nothing and is refused by the tax-id check.
        TecleaEnFoco("\nx99");
        // The id is typed while the country is still "FR", and then the country is changed. The
        // two Enters below go from the country to the id and leave the id, and it is there that
        // the country is refused.
        pais->setFocus();
        TecleaEnFoco("zz");
        QCOMPARE(w.lblTxPais->text(), QString());
        e.cajas().ok();
        TecleaEnFoco("\n\n");
        QCOMPARE(e.cajas().textos().value(0), QString("Pais « ZZ » NO EXISTE"));
        QVERIFY(w.txtCodRgtro(2)->hasFocus());
        QVERIFY(w.frameCodigo->isEnabled());
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The tax-id window's searches from the menu, in the program's search dialog: the
// directory from the address code by the tax id typed, bringing back the row chosen;
// the provinces of the country only; none from the name.
void TstFicherosGenerales::datNifBuscaDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const Base& b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Paises") + " (CdPais, TxPais) VALUES ('FR', 'FRANCIA')"));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Provincias") + " (CdPais, CdProvi, TxProvi) VALUES ('FR', '75', 'PARIS')"));
    // The ids are chosen around the "b" typed later: one that comes before it, one stored under
    // two countries, and one after. The province 46 is in all four rows.
    for (const auto& [pais, nif, dir, nombre] : { std::tuple { "ES", "A11111111", "000", "ANTES" },
             std::tuple { "ES", "B22222222", "000", "EMPRESA B" }, std::tuple { "FR", "B22222222", "001", "B EN FRANCIA" },
             std::tuple { "ES", "C33333333", "000", "EMPRESA C" } })
        QVERIFY(Ejecuta(b,
            "INSERT INTO " + b.tabla("DatNif") + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif, DN_CdProvi) VALUES (?, ?, ?, ?, '46')",
            { pais, nif, dir, nombre }));
    const BuscaDelPrograma busca;
    const auto principal = PrincipalConMaestros();
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmDatNifAdo>(principal->accion("mnuDatNif"), [&](frmDatNifAdo& w) {
        QAction f4;
        // The key goes to the box in focus and not to the window, because the box decides which
        // search is opened.
        connect(&f4, &QAction::triggered, &w, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4); });
        // The search dialog may leave no window active when it closes, and the focus checks need
        // this one to be.
        const auto vuelve = [&] {
            if (!w.isActiveWindow())
                QVERIFY(MuestraActiva(w));
        };
        TecleaEnFoco("b");
        w.txtCodRgtro(3)->setFocus();
        QVERIFY(w.cmdBusca->isEnabled());
        QStringList nombres;
        QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
            nombres = ColumnaDeBusca(f, "DN_TxNif");
            // The row clicked, then Enter.
            const int fila = int(nombres.indexOf("EMPRESA C"));
            // indexOf() gives -1 for a name not in the list, and it has to stop here, as the next
            // lines ask the grid for an item in that row.
            QVERIFY(fila >= 0);
            // The row is brought into view first, because the click is sent to a point of the
            // viewport and a hidden row would not receive it.
            f.Flex1()->scrollToItem(f.Flex1()->item(fila, 0));
            QTest::mouseClick(f.Flex1()->viewport(), Qt::LeftButton, {},
                f.Flex1()->visualItemRect(f.Flex1()->item(fila, f.Flex1()->columnCount() - 1)).center());
            QTest::keyClick(f.Flex1(), Qt::Key_Return);
        }));
        vuelve();
        // From the tax id typed on, by tax id.
        QVERIFY(!nombres.contains("ANTES"));
        QVERIFY(nombres.contains("EMPRESA C"));
        QCOMPARE(w.txtCodRgtro(1)->text(), QString("ES"));
        QCOMPARE(w.txtCodRgtro(2)->text(), QString("C33333333"));
        QCOMPARE(w.txtCodRgtro(3)->text(), QString("000"));
        QCOMPARE(w.txtTxNif->text(), QString("EMPRESA C"));
        QVERIFY(w.txtCodRgtro(2)->hasFocus());
        QVERIFY(w.cmdMod->isEnabled());

        // A tax id kept under two countries: the search writes the row chosen, and the
        // focus back in the tax id's box brings that tax id's first row.
        QTest::keyClicks(w.txtCodRgtro(2), "b");
        QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
            const int fila = int(ColumnaDeBusca(f, "DN_TxNif").indexOf("B EN FRANCIA"));
            QVERIFY(fila >= 0);
            f.Flex1()->scrollToItem(f.Flex1()->item(fila, 0));
            QTest::mouseClick(f.Flex1()->viewport(), Qt::LeftButton, {},
                f.Flex1()->visualItemRect(f.Flex1()->item(fila, f.Flex1()->columnCount() - 1)).center());
            QTest::keyClick(f.Flex1(), Qt::Key_Return);
        }));
        vuelve();
        // The French row was chosen, yet the window ends on the Spanish one: entering the id's box
        // loads the first row of that id, and ES with 000 comes before FR with 001.
        QCOMPARE(w.txtCodRgtro(1)->text(), QString("ES"));
        QCOMPARE(w.txtCodRgtro(2)->text(), QString("B22222222"));
        QCOMPARE(w.txtCodRgtro(3)->text(), QString("000"));
        QCOMPARE(w.txtTxNif->text(), QString("EMPRESA B"));
        QVERIFY(w.txtCodRgtro(2)->hasFocus());
        QVERIFY(w.cmdMod->isEnabled());

        // In editing: the name searches nothing; the province lists the country's own.
        w.cmdMod->click();
        w.txtTxNif->setFocus();
        QVERIFY(!w.cmdBusca->isEnabled());
        w.txtCdProvi->setFocus();
        QVERIFY(w.cmdBusca->isEnabled());
        QStringList provincias;
        QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
            provincias = ColumnaDeBusca(f, "CdPais");
            QTest::keyClicks(f.txtFiltro(), "46");
            QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
        }));
        vuelve();
        QVERIFY(!provincias.isEmpty());
        // Paris was added as a French province at the start, so a list made up of "ES" alone shows
        // that the country limits the search.
        QCOMPARE(provincias, QStringList(provincias.size(), "ES"));
        QCOMPARE(w.txtCdProvi->text(), QString("46"));
        QCOMPARE(w.txtTxProvi->text(), NombreProvincia("ES", "46"));
        QVERIFY(w.txtCdProvi->hasFocus());
        // The province chosen in the search counts as a change, so Undo asks and needs its Yes
        // before the window can be left.
        e.cajas().si();
        w.cmdUndo->click();
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// An address typed key by key, blanks and all: the street type from the list, the
// rest in the address; no key reaches a button, and Undo asks with No as default.
void TstFicherosGenerales::datNifDireccionTecleada()
{
    // The street type is picked in a list that gives way to the address box while the user goes on
    // typing. The test makes sure that no key is lost in the change and that no blank presses a
    // button.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaMunicipio("99998", "UNICO");
    frmDatNifAdo w;
    Activa(w);
    QVERIFY(w.txtCodRgtro(2)->hasFocus());
    TecleaEnFoco("12345678z");
    // The first Enter leaves the id and the second leaves the address code "000", which opens the
    // new record.
    intro();
    intro();
    QVERIFY(w.txtIdentif->hasFocus());
    intro();
    TecleaEnFoco("empresa uno");
    intro();
    QVERIFY(w.txtSeudonimo->hasFocus());
    intro();
    // The empty address opens the street types; its own drop-down list leaves it open.
    QVERIFY(w.cmbSiglas->hasFocus());
    // Opening the drop-down takes the focus to the list. That must not be read as leaving the
    // street types, which would hide them before a choice was made.
    w.cmbSiglas->showPopup();
    QVERIFY(w.cmbSiglas->isVisible());
    w.cmbSiglas->hidePopup();
    QVERIFY(w.cmbSiglas->isVisible());
    QVERIFY(w.cmbSiglas->hasFocus());
    TecleaEnFoco("cl mayor 5 2 b");
    // The letters "cl" went to the list and the rest to the address, and the box has to show them
    // as a single text, with each blank in its place.
    QCOMPARE(w.txtDirec->text(), QString("CL MAYOR 5 2 B"));
    QVERIFY(w.txtDirec->hasFocus());
    QVERIFY(!w.cmbSiglas->isVisible());
    QCOMPARE(e.cajas().cajas().size(), 0);
    intro();
    TecleaEnFoco("46");
    intro();
    TecleaEnFoco("99998");
    QCOMPARE(w.txtTxMuni->text(), QString("UNICO"));
    // Undo asks, No by default: Enter keeps the record as typed.
    e.cajas().no();
    w.cmdUndo->click();
    // This is the first box of the whole test, so no key of the address reached a button that asks
    // something.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(e.cajas().cajas().first().estilo & vbDefaultButton2);
    QCOMPARE(w.txtDirec->text(), QString("CL MAYOR 5 2 B"));
    w.cmdGraba->click();
    QCOMPARE(valor("DatNif", "DN_Direc", "DN_Nif", "12345678Z"), QString("CL MAYOR 5 2 B"));

    // The type changed with a letter typed at the start of the address: the rest stays.
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    QVERIFY(w.frameDatos1->isEnabled());
    w.txtDirec->setFocus();
    QVERIFY(w.txtDirec->hasFocus());
    w.txtDirec->setCursorPosition(0);
    // The cursor is at the start of "CL MAYOR 5 2 B". The letters and the blank choose a new type
    // that replaces "CL", and the number and the rest are left untouched.
    TecleaEnFoco("av ");
    QCOMPARE(w.txtDirec->text(), QString("AV MAYOR 5 2 B"));
    QVERIFY(w.txtDirec->hasFocus());
    // Still the one box from Undo: the second way of changing the street raised none either.
    QCOMPARE(e.cajas().cajas().size(), 1);
}

// A shared postal code left unchosen leaves nothing to save.
void TstFicherosGenerales::datNifMunicipioCompartido()
{
    // Uses a replaced search that first answers with no choice and later with a town, to show that
    // the record can be saved in the second case alone.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    altaMunicipio("99999", "ZETA");
    const qint64 alfa = altaMunicipio("99999", "ALFA");
    frmDatNifAdo w;
    QList<PeticionBusca> pedidas;
    qint64 elegido = 0;
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p;
        return elegido;
    };
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(2), "12345678Z");
    QTest::keyClick(w.txtCodRgtro(2), Qt::Key_Return);
    QVERIFY(w.txtCodRgtro(3)->hasFocus());
    QTest::keyClick(w.txtCodRgtro(3), Qt::Key_Return);
    QVERIFY(w.frameDatos1->isEnabled());
    // Queued before the values are set, because setting the shared postal code raises the notice
    // at once, inside the helper.
    e.cajas().ok();
    valoresNif(w, "EMPRESA DOS", "99999");
    QCOMPARE(e.cajas().textos().last(), QString("Código Postal Compartido, seleccionar el deseado"));
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, QString("Municipios"));
    // No town was chosen, so the RECNO is 0. Save relies on it to refuse the record, though the
    // postal code in the box does exist.
    QCOMPARE(w.recnoMunicipio(), qint64(0));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos().last(), QString("Seleccionar un Municipio o Código Postal"));
    QVERIFY(w.txtCdMuni->hasFocus());
    QCOMPARE(CuentaFilas("DatNif", "DN_Nif = '12345678Z'"), 0);
    // Chosen with F4 in the postal code, it saves.
    elegido = alfa;
    // The refused save left the focus in the postal code, so F4 opens the search of towns. With
    // elegido now set, the answer is a real row and its name fills the box.
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(w.recnoMunicipio(), alfa);
    QCOMPARE(w.txtTxMuni->text(), QString("ALFA"));
    w.cmdGraba->click();
    QCOMPARE(valor("DatNif", "DN_TxMuni", "DN_Nif", "12345678Z"), QString("ALFA"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The first row of a tax id is the lowest country and address code.
void TstFicherosGenerales::primerDatNif()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    // The rows are added with the highest country and address first, so taking the first one
    // stored would give the wrong result and just an ordered search passes.
    QVERIFY(AltaNif("FR", "X1", "FRANCES", {}, {}, {}, {}, "002"));
    QVERIFY(AltaNif("FR", "X1", "FRANCES", {}, {}, {}, {}, "000"));
    QVERIFY(AltaNif("ES", "X1", "ESPANOL", {}, {}, {}, {}, "001"));
    QVERIFY(AltaNif("ES", "X1", "ESPANOL", {}, {}, {}, {}, "000"));
    const auto p = PrimerDatNif("X1");
    QVERIFY(p);
    QCOMPARE(p->first, QString("ES"));
    QCOMPARE(p->second, QString("000"));
    // An id with no rows gives no value, which callers have to check before they read the pair.
    QVERIFY(!PrimerDatNif("X2"));
    // The address "005" does not exist, and the answer is yes because FR has its "000", the one
    // other addresses depend on. IT has none, so "001" is refused there, while "000" is accepted
    // because it needs no earlier address.
    QVERIFY(ExisteDireccionFiscal("FR", "X1", "005"));
    QVERIFY(!ExisteDireccionFiscal("IT", "X1", "001"));
    QVERIFY(ExisteDireccionFiscal("IT", "X1", "000"));
}

// Provides main() with a QApplication, which the widgets need. The file included after it is
// produced by moc, and it is included here because the Q_OBJECT class is declared in this source
// and not in a header.
QTEST_MAIN(TstFicherosGenerales)
#include "tst_ficherosgenerales.moc"
