/*
 * Drives the permissions window frmAutoUsu against a test database, then checks both what its grid
 * shows and which Autoriza and Usuarios records are left. The grid crosses program and company
 * rows with user columns; a cell holds S or N, and an edit reaches the database only with Save.
 * Tests that need a loaded grid build an EntornoPrueba, a SesionPrueba on it and the records of
 * prepara, in that order, before they open the window. Answers to message boxes are queued before
 * the action that raises them, and the texts shown are compared afterwards. The same executable
 * also serves as a child process that deletes a record when its first argument is --hijo.
 */
#include "EntornoPrueba.h"
#include "FixturaFincas.h"
#include "MuestraActiva.h"
#include "PuestoPrueba.h"
#include "Teclea.h"
#include "TextosRecortados.h"
#include "VentanaDelMenu.h"
#include "core/FunAutoriza.h"
#include "core/FunClaves.h"
#include "platform/Registro.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/MenuPrincipal.h"
#include "shell/Twips.h"
#include "users/FunAutoPas.h"
#include "users/FunAutoUsu.h"
#include "users/FunUsuarios.h"
#include "users/VentanasUsuarios.h"
#include "users/frmAutoUsu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <limits>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Only the key column is given, so the other columns take whatever the table defaults to. The
// value is bound, while the table and column names are joined into the SQL text. The result comes
// back as a bool so that prepara can chain the calls.
bool alta(const QString& tabla, const QString& campo, const QString& valor)
{
    const Base& b = Estado().ConexionVelmor;
    return Ejecuta(b, "INSERT INTO " + b.tabla(tabla) + " (" + campo + ") VALUES (?)", { valor });
}

// Writes the permission straight to the table, without the window, so a test can set it before the
// grid is read or behind an open one. An empty level goes in as a null value, the password as an
// empty text.
bool permiso(const QString& emp, const QString& usu, const QString& pgm, const QString& nivel = {})
{
    const Base& b = Estado().ConexionVelmor;
    return Ejecuta(b,
        "INSERT INTO " + b.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw, AUT_Nivel) VALUES (?, ?, ?, ?, "
              "'', ?)",
        { Estado().CodigoAplicacion(), emp, usu, pgm, nivel.isEmpty() ? QVariant() : QVariant(nivel) });
}

// Gives a count and not a yes or no, so that a permission granted twice shows as 2 where 1 is
// expected. The application code is part of the condition, as it is in the rows permiso writes.
int permisos(const QString& emp, const QString& usu, const QString& pgm)
{
    return CuentaFilas("Autoriza", "AUT_Aplica = ? AND AUT_KeyEmp = ? AND AUT_KeyUsu = ? AND AUT_QuePgm = ?",
        { Estado().CodigoAplicacion(), emp, usu, pgm });
}

// Rows are looked up by their text because order and company filter move them. The comparison is
// case sensitive. For -1 QTableWidget::item gives a null pointer, so a caller may pass the result
// on to item only when the row is known to exist.
int fila(const frmAutoUsu& w, const QString& pgm, const QString& emp)
{
    for (int r = 0; r < w.Flex1->rowCount(); ++r)
        if (w.Flex1->item(r, frmAutoUsu::kColPrograma)->text() == pgm
            && w.Flex1->item(r, frmAutoUsu::kColEmpresa)->text() == emp)
            return r;
    return -1;
}

// The number holds only until a user is added or deleted: with JEFE in 4, ANA in 5 and LUIS in 6,
// deleting ANA leaves LUIS in 5. Look the column up again after such a change.
int columna(const frmAutoUsu& w, const QString& usu)
{
    for (int c = 0; c < w.Flex1->columnCount(); ++c)
        if (w.Flex1->horizontalHeaderItem(c)->text() == usu)
            return c;
    return -1;
}

// The grid layout as stored for the working company.
ArrayDtsCol disposicionGuardada()
{
    ArrayDtsCol a;
    // Records -1 and 0 are the request, version and grid name, and have to be filled before the
    // call. The columns come after them, so column k is read as fila(k + 1): the program, column
    // 1, is fila(2).
    a.fila(-1) = { "003", {}, {} };
    a.fila(0) = { "004", "FlexAutUsu", "0000" };
    GetPutArrayFlexGrid("G", a);
    return a;
}

// Needs five widths, since each is read by index. They are twips written with four digits, and
// 0000 stands for a hidden column. The headings follow the fixed columns 0 to 4, with JEFE as the
// last.
void guardaDisposicion(const QString& version, const QStringList& anchos)
{
    const char* const titulos[] = { "^Orden|", "^Programa|", "<Descrip|", "^Empresa|", "^JEFE" };
    ArrayDtsCol a;
    a.fila(-1) = { version, {}, {} };
    a.fila(0) = { "004", "FlexAutUsu", "0000" };
    for (int k = 0; k < 5; ++k)
        a.anade(QString::number(k), titulos[k], anchos[k]);
    GetPutArrayFlexGrid("P", a);
}

// Calls the handler directly, with no mouse event, so it works on a window that was never shown.
// The current cell has to be set first, because the handler takes no row or column.
void dobleClick(frmAutoUsu& w, int r, int c)
{
    w.Flex1->setCurrentCell(r, c);
    w.Flex1_DblClick();
}

// Two users and a second company besides the system one.
bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    // The session is opened first because alta needs its connection, and the chain stops at the
    // first failure. LUIS goes in before ANA, so a grid that shows ANA first has sorted the users
    // and not kept their order of entry.
    return AbrePuesto(e, s) && alta("Usuarios", "USU_KeyUsu", "LUIS") && alta("Usuarios", "USU_KeyUsu", "ANA")
        && alta("Nw_Empresas", "EM_KeyEmp", "OTRA");
}

} // namespace

// Holds no data of its own: each test builds its environment, session and window as locals, and
// they go in reverse order when it returns. Qt Test finds the private slots by name and feeds a
// test from the slot of the same name ending in _data.
class TstAutoUsu : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test and every data row. Without the reset, the user ANA and
    // company PRUEBA that permiteYQuita leaves active would reach the next row.
    void init() { ReiniciaEstadoPrueba(); }
    void rehusa_data();
    void rehusa();
    // The rows carry the database engine, which VELMOR_MOTOR makes available in the test as motor,
    // so the same steps run once for each row.
    void rejilla_data() { FilasMotor(); }
    void rejilla();
    void permiteYQuita_data() { FilasMotor(); }
    void permiteYQuita();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    void falloDeshaceTodo_data() { FilasMotor(); }
    void falloDeshaceTodo();
    void otroPuesto_data() { FilasMotor(); }
    void otroPuesto();
    void anuladoAlGrabar_data();
    void anuladoAlGrabar();
    void area_data() { FilasMotor(); }
    void area();
    void areaDelBotonDerecho();
    void redimensionVuelveAlInicio();
    void usuarios_data() { FilasMotor(); }
    void usuarios();
    void disposicion_data() { FilasMotor(); }
    void disposicion();
    void sigueCelda_data() { FilasMotor(); }
    void sigueCelda();
    void teclasPanel_data() { FilasMotor(); }
    void teclasPanel();
    void deshace_data() { FilasMotor(); }
    void deshace();
    void filtroYOrden_data() { FilasMotor(); }
    void filtroYOrden();
    void claveSinCifrarNoSeGraba();
};

void TstAutoUsu::rehusa_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("empresa");
    // Each row breaks just one of the two conditions. This one has the right company and a user
    // that differs from JEFE in case alone, so the comparison has to be exact.
    QTest::newRow("chief key in mixed case") << "Jefe" << "SYSTEM";
    QTest::newRow("chief in a company") << "JEFE" << "PRUEBA";
}

void TstAutoUsu::rehusa()
{
    QFETCH(QString, usuario);
    QFETCH(QString, empresa);
    EntornoPrueba e;
    // Queued before the window exists, because the constructor itself raises the box. A refused
    // window is still a complete object and tells of the refusal through cargado().
    e.cajas().aceptaAvisos();
    Estado().KeyUsuActivo = usuario;
    Estado().KeyEmpActiva = empresa;
    frmAutoUsu w;
    QVERIFY(!w.cargado());
    QCOMPARE(
        e.cajas().textos(), QStringList { "Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»" });
}

void TstAutoUsu::rejilla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // A single permission, so that its S can be compared with two neighbours that must stay N:
    // LUIS on the same row, and ANA on the row of the other company.
    QVERIFY(permiso("OTRA", "ANA", "Provincias"));
    frmAutoUsu w;
    QVERIFY(w.cargado());
    QCOMPARE(e.cajas().textos(), QStringList());
    QStringList titulos;
    // User columns begin at kColJefe, so the loop skips the fixed columns before it. The chief
    // comes first and the others follow by name.
    for (int c = frmAutoUsu::kColJefe; c < w.Flex1->columnCount(); ++c)
        titulos << w.Flex1->horizontalHeaderItem(c)->text();
    QCOMPARE(titulos, QStringList({ "JEFE", "ANA", "LUIS" }));
    // Entry 0 is the one that shows all companies; filtroYOrden goes back to it by that index.
    QCOMPARE(w.cmbEmpre->itemText(0), QString("Cualquiera"));
    QVERIFY(w.cmbEmpre->findText("SYSTEM") < 0);
    // One row per program the menu checks and company, none for the system company.
    const auto programas = ProgramasDelMenu();
    // Two companies have rows, OTRA and PRUEBA, so 50 programs would give 100 rows.
    QCOMPARE(w.Flex1->rowCount(), int(programas.size()) * 2);
    for (int r = 0; r < w.Flex1->rowCount(); ++r) {
        QVERIFY(w.Flex1->item(r, frmAutoUsu::kColEmpresa)->text() != "SYSTEM");
        QCOMPARE(w.Flex1->item(r, frmAutoUsu::kColJefe)->text(), QString("S"));
    }
    const int provin = fila(w, "Provincias", "OTRA");
    QVERIFY(provin >= 0);
    QCOMPARE(w.Flex1->item(provin, frmAutoUsu::kColDescrip)->text(),
        QString("Provin (Mantenimiento de Provincias)"));
    QVERIFY(fila(w, "BalLiqExc", "PRUEBA") >= 0);
    // Offered under the codes the menu asks for; the three connected-users items are one.
    QVERIFY(fila(w, "ImpreFraHono", "PRUEBA") >= 0);
    // A result of -1 means that no row has exactly this spelling. Provin, for instance, opens the
    // description of a program whose code is Provincias.
    QCOMPARE(fila(w, "IMPREFRAHONOR", "PRUEBA"), -1);
    QCOMPARE(fila(w, "PROVIN", "PRUEBA"), -1);
    QCOMPARE(w.Flex1->item(fila(w, "UsuConectados", "PRUEBA"), frmAutoUsu::kColDescrip)->text(),
        QString("UsuConectados(Usuarios Conectados a la Base «Velmor»)"));
    for (const char* antiguo : { "USUCONECTADOS0", "USUCONECTADOS1", "USUCONECTADOS2" })
        QCOMPARE(fila(w, antiguo, "PRUEBA"), -1);
    QVERIFY(fila(w, "MIAYUDA", "PRUEBA") >= 0);
    // The chief's own items have their rows too.
    QVERIFY(fila(w, "AUTOUSU", "PRUEBA") >= 0);
    QVERIFY(fila(w, "AUTOPAS", "OTRA") >= 0);
    // A separator of the menu, described "-".
    QCOMPARE(w.Flex1->item(fila(w, "200102A", "OTRA"), frmAutoUsu::kColDescrip)->text(), QString("-"));
    QCOMPARE(w.Flex1->item(provin, columna(w, "ANA"))->text(), QString("S"));
    QCOMPARE(w.Flex1->item(provin, columna(w, "LUIS"))->text(), QString("N"));
    QCOMPARE(w.Flex1->item(fila(w, "Provincias", "PRUEBA"), columna(w, "ANA"))->text(), QString("N"));
    // Rows by program then company.
    QVERIFY(fila(w, "Provincias", "OTRA") + 1 == fila(w, "Provincias", "PRUEBA"));
    // The JEFE column is never changed.
    e.cajas().ok();
    // The refusal leaves no change pending, which is why Save has to stay disabled after it.
    dobleClick(w, provin, frmAutoUsu::kColJefe);
    QCOMPARE(e.cajas().textos(), QStringList { "El Jefe SIEMPRE está autorizado" });
    QVERIFY(!w.cmdGraba->isEnabled());
}

// N to S adds the permission, which the program check then finds; S to N removes it with
// its level.
void TstAutoUsu::permiteYQuita()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    // This permission starts with a level and, just below, a password, so its removal is tried on
    // a full record and not on a bare one.
    QVERIFY(permiso("PRUEBA", "ANA", "FINCA", "3"));
    const Base& b = Estado().ConexionVelmor;
    // The condition names only the program, which is enough while this is the one permission in
    // the table.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Autoriza") + " SET AUT_Pasw = ? WHERE AUT_QuePgm = 'FINCA'",
        { HashClave("CLAVE") }));
    frmAutoUsu w;
    QVERIFY(w.cargado());
    const int ana = columna(w, "ANA");
    // Two cells go from N to S and the third from S to N, so one save has to insert and delete.
    // Nothing is written until cmdGraba_Click.
    dobleClick(w, fila(w, "Provincias", "PRUEBA"), ana);
    dobleClick(w, fila(w, "UsuConectados", "PRUEBA"), ana);
    dobleClick(w, fila(w, "FINCA", "PRUEBA"), ana);
    QVERIFY(w.cmdGraba->isEnabled());
    // While edits are pending the company filter and the exit are locked, since the filter changes
    // the rows on which those edits stand. Save and Undo are the ways out of this state.
    QVERIFY(!w.cmbEmpre->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    // The closing message comes up inside the click handler, so its answer has to be waiting
    // before the call.
    e.cajas().ok();
    w.cmdGraba_Click();
    QCOMPARE(e.cajas().textos(), QStringList { "Fin de Actualizaciones" });
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(w.cmbEmpre->isEnabled());
    QCOMPARE(permisos("PRUEBA", "ANA", "Provincias"), 1);
    QCOMPARE(permisos("PRUEBA", "ANA", "FINCA"), 0);
    QCOMPARE(permisos("OTRA", "ANA", "Provincias"), 0);
    // Provincias now has one row, the new one, so the program alone finds it. A permission granted
    // from the grid starts without a password.
    QCOMPARE(ValorUnico(b, "SELECT AUT_Pasw FROM " + b.tabla("Autoriza") + " WHERE AUT_QuePgm = 'Provincias'")
                 .toString(),
        QString());
    // VerSiLanza is given only the program; the user and company it checks are the active ones.
    // The window had to be built before this change, as it opens only for JEFE in SYSTEM.
    Estado().KeyUsuActivo = "ANA";
    Estado().KeyEmpActiva = "PRUEBA";
    // The code the menu item checks is the one granted.
    QVERIFY(VerSiLanza(CodigoPrograma(*BuscaElementoMenu("mnuProvin"))));
    // The three menu items, indexes 0 to 2, share the code UsuConectados, so the one permission
    // granted above opens them all.
    for (int i = 0; i < 3; ++i)
        QVERIFY(VerSiLanza(CodigoPrograma(*BuscaElementoMenu("mnuUsuConectados", i))));
    e.cajas().ok();
    // A refused program shows a box, hence the answer queued just before. The permission existed
    // at the start of the test, so this refusal comes from the save.
    QVERIFY(!VerSiLanza(CodigoPrograma(*BuscaElementoMenu("mnuFinca"))));
}

// From the menu, with the mouse: a double click on a user's cell grants the program,
// Save writes it and says so; a second double click and Save take it away. Undo with
// a change pending asks, and No keeps the grid as edited. A new user typed with Enter
// from box to box.
void TstAutoUsu::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    Estado().KeyUsuActivo = "JEFE";
    Estado().KeyEmpActiva = "SYSTEM";
    // Has to come before the menu action is used, as it is that action which opens the window
    // here.
    InstalaVentanasUsuarios();
    AAA_PrincipalAdo principal;
    // A QVERIFY or QCOMPARE that fails inside the lambda returns from the lambda alone. The flag
    // is set on its last line, so the test can tell a complete run from one cut short.
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmAutoUsu>(principal.accion("mnuAutoUsu"), [&](frmAutoUsu& w) {
        QCOMPARE(w.windowTitle(), QString("Autorizaciones por Programa/Empresa y Usuarios"));
        const int r = fila(w, "Provincias", "PRUEBA");
        const int ana = columna(w, "ANA");
        QVERIFY(r >= 0 && ana >= 0);
        // The cell is scrolled into view first, because its rectangle is in viewport coordinates
        // and a click outside the visible part would miss it. The single click makes it current
        // before the double click changes it. The text returned is read after the change.
        const auto dobleClic = [&] {
            QTableWidgetItem* celda = w.Flex1->item(r, ana);
            w.Flex1->scrollToItem(celda);
            const QPoint centro = w.Flex1->visualItemRect(celda).center();
            QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseDClick(w.Flex1->viewport(), Qt::LeftButton, {}, centro);
            return celda->text();
        };
        QCOMPARE(dobleClic(), QString("S"));
        QVERIFY(w.cmdGraba->isEnabled() && !w.cmdSalir->isEnabled() && !w.cmbEmpre->isEnabled());
        // No keeps the window open with the edit still pending, so the save below writes the S
        // made before the question.
        e.cajas().no();
        w.cmdUndo->click();
        QVERIFY(w.isVisible() && w.cmdGraba->isEnabled());
        e.cajas().ok();
        w.cmdGraba->click();
        QCOMPARE(e.cajas().textos().last(), QString("Fin de Actualizaciones"));
        QCOMPARE(permisos("PRUEBA", "ANA", "Provincias"), 1);
        QVERIFY(!w.cmdGraba->isEnabled() && w.cmdSalir->isEnabled());
        // The saved S is the new starting point: changing it back to N is a pending change again,
        // and saving that deletes the record.
        QCOMPARE(dobleClic(), QString("N"));
        e.cajas().ok();
        w.cmdGraba->click();
        QCOMPARE(permisos("PRUEBA", "ANA", "Provincias"), 0);

        // A new user by the keyboard: Enter from box to box, Esc puts back the password.
        w.cmdNew->click();
        QVERIFY(w.txtKeyUsu->hasFocus());
        // The key box drops the quote and puts the letters in capitals, so pe'pe becomes PEPE, the
        // key looked for in the table below.
        QTest::keyClicks(w.txtKeyUsu, "pe'pe");
        TecleaEnFoco("\n");
        QVERIFY(w.txtTxUsu->hasFocus());
        QTest::keyClicks(w.txtTxUsu, "pepe lopez");
        TecleaEnFoco("\n");
        QVERIFY(w.txtPasw->hasFocus());
        QTest::keyClicks(w.txtPasw, "x");
        // Esc empties the password box but leaves the focus in it, so the next Enter goes on to
        // the save button with no password typed.
        TecleaEnFoco("\x1b");
        QCOMPARE(w.txtPasw->text(), QString());
        TecleaEnFoco("\n");
        QVERIFY(w.cmdGrabaUsu->hasFocus());
        TecleaEnFoco("\n");
        QCOMPARE(CuentaFilas("Usuarios", "USU_KeyUsu = 'PEPE' AND USU_TxUsu = 'PEPE LOPEZ'"), 1);
        // After the save the grid moves to the new user's column, which shows that the column was
        // added without opening the window again.
        QCOMPARE(w.Flex1->horizontalHeaderItem(w.Flex1->currentColumn())->text(), QString("PEPE"));
        QVERIFY(w.Flex1->isEnabled() && !w.SSPanel1->isEnabled());
        hecho = true;
    }));
    QVERIFY(hecho);
    // An answer left over would mean that a box the test counted on never came up.
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A write that fails undoes the whole save and tells no end of the updates.
void TstAutoUsu::falloDeshaceTodo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(permiso("PRUEBA", "ANA", "FINCA"));
    const QString largo(40, QLatin1Char('X')); // wider than the program column
    e.cajas().aceptaAvisos();
    // The entry that fails is last, behind a grant and a removal. If each were kept as it was
    // written, Provincias would count 1 and FINCA 0; the counts below are the opposite, so the
    // three stand or fall together.
    QVERIFY(!GrabaAutorizaciones({ { "Provincias", "PRUEBA", "ANA", true }, { "FINCA", "PRUEBA", "ANA", false },
        { largo, "PRUEBA", "ANA", true } }));
    QCOMPARE(permisos("PRUEBA", "ANA", "Provincias"), 0);
    QCOMPARE(permisos("PRUEBA", "ANA", "FINCA"), 1);
    // The failure told once, as the window's save tells it.
    QCOMPARE(e.cajas().textos().size(), 1);
    // Forgets the boxes recorded so far, so the checks on the window see only its own.
    e.cajas().limpia();

    frmAutoUsu w;
    const int ana = columna(w, "ANA");
    dobleClick(w, fila(w, "Provincias", "PRUEBA"), ana);
    // The program code is overwritten in the grid itself, so the window's save sends a value the
    // table cannot take. The row is then found under the new text.
    w.Flex1->item(fila(w, "MIAYUDA", "PRUEBA"), frmAutoUsu::kColPrograma)->setText(largo);
    dobleClick(w, fila(w, largo, "PRUEBA"), ana);
    e.cajas().aceptaAvisos();
    w.cmdGraba_Click();
    QVERIFY(!e.cajas().textos().contains("Fin de Actualizaciones"));
    QVERIFY(!e.cajas().textos().isEmpty());
    QCOMPARE(permisos("PRUEBA", "ANA", "Provincias"), 0);
    // After a failed save the edits are still pending in the grid, and Save stays enabled so that
    // it can be tried again.
    QVERIFY(w.cmdGraba->isEnabled());
}

// Another workstation grants a permission while the grid is open: a save of other cells
// keeps it.
void TstAutoUsu::otroPuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmAutoUsu w;
    const int luis = columna(w, "LUIS");
    QCOMPARE(w.Flex1->item(fila(w, "FINCA", "PRUEBA"), luis)->text(), QString("N"));
    // Added after the grid was read, so its cell still shows N. A save that wrote every cell would
    // delete this permission; the window has to write only the cells changed in it.
    QVERIFY(permiso("PRUEBA", "LUIS", "FINCA", "2"));
    dobleClick(w, fila(w, "Provincias", "PRUEBA"), luis);
    e.cajas().ok();
    w.cmdGraba_Click();
    QCOMPARE(permisos("PRUEBA", "LUIS", "FINCA"), 1);
    QCOMPARE(permisos("PRUEBA", "LUIS", "Provincias"), 1);
    // Granted twice, the row stays one and keeps its level.
    QVERIFY(GrabaAutorizaciones({ { "FINCA", "PRUEBA", "LUIS", true } }));
    QCOMPARE(permisos("PRUEBA", "LUIS", "FINCA"), 1);
}

void TstAutoUsu::anuladoAlGrabar_data()
{
    // The engine column is declared here by hand because these tests need four more columns beside
    // it. Two engines with two cases each give four rows. Table, column and key name the record
    // that is deleted and later made again.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("rechazo");
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s, user", n) << int(m) << "Usuarios" << "USU_KeyUsu" << "ANA"
                                     << "El Usuario <ANA> no existe: dé de alta el Usuario antes de grabar sus "
                                        "Autorizaciones. No se graba nada";
        QTest::addRow("%s, company", n) << int(m) << "Nw_Empresas" << "EM_KeyEmp" << "OTRA"
                                        << "La Empresa <OTRA> no existe: dé de alta la Empresa antes de grabar sus "
                                           "Autorizaciones. No se graba nada";
    }
}

// A permission of user ANA on company OTRA, whose user or company another workstation
// deletes as the save goes for the semaphore: refused with nothing written; made again,
// the same Save grants it.
void TstAutoUsu::anuladoAlGrabar()
{
    VELMOR_MOTOR();
    QFETCH(QString, tabla);
    QFETCH(QString, campo);
    QFETCH(QString, clave);
    QFETCH(QString, rechazo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmAutoUsu w;
    QVERIFY(w.cargado());
    dobleClick(w, fila(w, "Provincias", "OTRA"), columna(w, "ANA"));
    QVERIFY(w.cmdGraba->isEnabled());
    {
        // The lock watched is named after the record, for example velmor:Usuarios:USU_KeyUsu =
        // 'ANA', and the other workstation acts when the save goes for it. The braces end this
        // object before the record is made again. hecho() confirms that the deletion did take
        // place during the save.
        const auto otro = OtroAlTomar(e, s, "velmor:" + tabla + ":" + campo + " = '" + clave + "'");
        e.cajas().aceptaAvisos();
        w.cmdGraba->click();
        QVERIFY(otro->hecho());
    }
    // The refusal is the only box, and the edit stays pending. That is what lets the second click
    // below grant the permission with no new double click.
    QCOMPARE(e.cajas().textos(), QStringList { rechazo });
    QCOMPARE(permisos("OTRA", "ANA", "Provincias"), 0);
    QVERIFY(w.cmdGraba->isEnabled());

    // As the box says: the record made again, the same Save.
    e.cajas().limpia();
    QVERIFY(alta(tabla, campo, clave));
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList { "Fin de Actualizaciones" });
    QCOMPARE(permisos("OTRA", "ANA", "Provincias"), 1);
}

// Permit, forbid and switch an area; never over the chief user's column. The level and
// password window opens only for a saved permission.
void TstAutoUsu::area()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmAutoUsu w;
    const int ana = columna(w, "ANA");
    const int luis = columna(w, "LUIS");
    auto celda = [&](int r, int c) { return w.Flex1->item(r, c)->text(); };
    // Columns ANA and LUIS side by side on rows 0 to 2 make six cells. Row 3 lies just outside and
    // has to keep its N.
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, ana, 2, luis), true);
    w.CambiaArea("S");
    QCOMPARE(celda(2, luis), QString("S"));
    QCOMPARE(celda(3, luis), QString("N"));
    QVERIFY(w.cmdGraba->isEnabled());
    // setRangeSelected adds to the selection, so without this the earlier rows would be changed
    // again along with the new ones.
    w.Flex1->clearSelection();
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(2, ana, 3, ana), true);
    // An empty value switches each cell by itself: in ANA's column row 2 goes from S to N and row
    // 3 from N to S.
    w.CambiaArea({});
    QCOMPARE(celda(2, ana), QString("N"));
    QCOMPARE(celda(3, ana), QString("S"));
    w.Flex1->clearSelection();
    // The area takes in the chief's column together with ANA's. The whole request is refused, so
    // ANA's cells keep their S and are not changed in part.
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, frmAutoUsu::kColJefe, 1, ana), true);
    e.cajas().ok();
    w.CambiaArea("N");
    QCOMPARE(
        e.cajas().textos(), QStringList { "Las autorizaciones del «JEFE» están definidas por programa" });
    QCOMPARE(celda(0, ana), QString("S"));

    // LUIS's column copied over ANA's, after the question.
    w.Flex1->clearSelection();
    // The current cell is set before the range because it makes a selection of its own, which
    // would replace the range. Two rows of one user's column are enough for Copy to be enabled.
    w.Flex1->setCurrentCell(0, luis);
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, luis, 1, luis), true);
    QVERIFY(w.cmdCopiar->isEnabled());
    w.cmdCopiar_Click();
    QVERIFY(!w.cmdCopiar->isEnabled());
    w.Flex1->setCurrentCell(0, ana);
    e.cajas().si();
    w.cmdPegar_Click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¿Copia LUIS Sobre ANA?"));
    // The paste covers the whole column and not just the two rows selected. Before it ANA had N in
    // row 2 and S in row 3, against S and N for LUIS, so both cells have to change.
    for (int r = 0; r < w.Flex1->rowCount(); ++r)
        QCOMPARE(celda(r, ana), celda(r, luis));
    // A paste uses up the copied column, so a second one in a row finds nothing to paste and says
    // so.
    e.cajas().ok();
    w.cmdPegar_Click();
    QCOMPARE(
        e.cajas().textos().last(), QString("No existe Columna Copiada, por lo tanto, no se puede «Pegar»"));

    w.Flex1->clearSelection();
    w.Flex1->setCurrentCell(0, ana);
    e.cajas().ok();
    // ANA's cell shows S in row 0 but was never saved, so there is no record yet to hold a level
    // or a password.
    w.mnuAutoPas_Click();
    QCOMPARE(
        e.cajas().textos().last(), QString("Antes de indicar Nivel o Password, debe Grabar la Autorización"));
}

// The right button pressed inside a selected area keeps the area as it was: the pop-up
// names its corners and Permit reaches every cell of it.
void TstAutoUsu::areaDelBotonDerecho()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    frmAutoUsu w;
    Activa(w);
    const int ana = columna(w, "ANA");
    const int luis = columna(w, "LUIS");
    w.Flex1->setCurrentCell(0, ana);
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, ana, 2, luis), true);
    // Builds program-company-user, the form in which the menu texts name a corner of the area.
    auto nombre = [&](int r, int c) {
        return w.Flex1->item(r, frmAutoUsu::kColPrograma)->text() + "-"
            + w.Flex1->item(r, frmAutoUsu::kColEmpresa)->text() + "-" + w.Flex1->horizontalHeaderItem(c)->text();
    };
    const QString esperado = "PERMITIR:        Desde " + nombre(0, ana) + "      Hasta " + nombre(2, luis);
    QString visto;
    // Looks every 5 ms for an open pop-up, so it can answer the menu even while the call that
    // opened it has not returned.
    QTimer reloj;
    connect(&reloj, &QTimer::timeout, this, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            visto = w.mnuPermitir->text();
            // The caption is kept before the menu is closed, and Permit is then triggered as if it
            // had been chosen.
            m->close();
            w.mnuPermitir->trigger();
        }
    });
    reloj.start(5);
    // Row 1 is inside the area but is not one of its corners. If the press cut the selection down
    // to this cell, the caption would name row 1 twice and the other cells would stay N.
    const QPoint dentro = w.Flex1->visualItemRect(w.Flex1->item(1, ana)).center();
    // The press as the user makes it, then the pop-up request it brings.
    QTest::mouseClick(w.Flex1->viewport(), Qt::RightButton, {}, dentro);
    // Carries the same point in viewport and in screen coordinates.
    QContextMenuEvent pedido(QContextMenuEvent::Mouse, dentro, w.Flex1->viewport()->mapToGlobal(dentro));
    QApplication::sendEvent(w.Flex1->viewport(), &pedido);
    QTRY_VERIFY(!visto.isEmpty());
    QCOMPARE(visto, esperado);
    for (int r = 0; r <= 2; ++r)
        for (int c : { ana, luis })
            QVERIFY2(w.Flex1->item(r, c)->text() == "S", qPrintable(QString("row %1 col %2").arg(r).arg(c)));
    QCOMPARE(w.Flex1->item(3, ana)->text(), QString("N"));
}

// A new size of the window puts the current cell on the first row, first user column.
void TstAutoUsu::redimensionVuelveAlInicio()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    frmAutoUsu w;
    Activa(w);
    // Starts away from the first row and from the chief's column, so the values checked at the end
    // can only come from a move.
    w.Flex1->setCurrentCell(3, columna(w, "ANA"));
    QCOMPARE(w.Flex1->currentRow(), 3);
    const int ancho = w.width() + 40;
    w.resize(ancho, w.height());
    // The new size arrives through the event loop, so both it and the move of the current cell are
    // waited for.
    QTRY_COMPARE(w.width(), ancho);
    QTRY_COMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(w.Flex1->currentColumn(), int(frmAutoUsu::kColJefe));
}

// New users with a hashed password, and the deletion of a user with every permission.
void TstAutoUsu::usuarios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    PonCosteMinimoDeClaves(true);
    // ANA's permissions lie in three companies, and SYSTEM has no rows in the grid. Her deletion
    // therefore has to clear the table by user, not by the cells shown. The permission of LUIS
    // checks that nobody else's goes with it.
    QVERIFY(permiso("PRUEBA", "ANA", "FINCA"));
    QVERIFY(permiso("SYSTEM", "ANA", "Provincias"));
    QVERIFY(permiso("OTRA", "ANA", "Provincias"));
    QVERIFY(permiso("PRUEBA", "LUIS", "FINCA"));
    frmAutoUsu w;
    QVERIFY(w.cargado());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The grid opens on JEFE, so one step to the right reaches ANA, the user whom the Delete below
    // asks about.
    QTest::keyClick(w.Flex1, Qt::Key_Right);
    QCOMPARE(w.Flex1->currentColumn(), frmAutoUsu::kColJefe + 1);
    w.cmdNew->click();
    QVERIFY(w.SSPanel1->isEnabled());
    QVERIFY(!w.Flex1->isEnabled());
    QTest::keyClicks(w.txtKeyUsu, "pe'pe");
    QTest::keyClicks(w.txtTxUsu, "Pepe Lopez");
    QTest::keyClicks(w.txtPasw, "abc");
    QCOMPARE(w.txtKeyUsu->text(), QString("PEPE"));
    // Delete answered No while editing gives the grid back; the typing stays.
    e.cajas().no();
    // Delete acts on the user of the grid's current column, ANA, even while PEPE is being typed in
    // the panel. The panel is still adding a new user afterwards, so the next save inserts PEPE.
    w.cmdAnula->click();
    QVERIFY(w.Flex1->isEnabled());
    QCOMPARE(w.txtTxUsu->text(), QString("PEPE LOPEZ"));
    QCOMPARE(e.cajas().textos(), QStringList { "¿Realmente DESEA Anular el Usuario «ANA» y TODAS sus Autorizaciones?" });
    QCOMPARE(CuentaFilas("Usuarios", "USU_KeyUsu = 'ANA'"), 1);
    w.cmdGrabaUsu->click();
    QCOMPARE(e.cajas().textos().size(), 1);
    const Base& b = Estado().ConexionVelmor;
    const auto usu = [&](const char* campo) {
        return ValorUnico(
            b, QString("SELECT ") + campo + " FROM " + b.tabla("Usuarios") + " WHERE USU_KeyUsu = 'PEPE'")
            .toString();
    };
    QCOMPARE(usu("USU_TxUsu"), QString("PEPE LOPEZ"));
    // The password was typed as abc and is checked as ABC: like the other boxes, this one puts the
    // text in capitals before it is hashed.
    QVERIFY(VerificaClave("ABC", usu("USU_Pasw")));
    const int pepe = columna(w, "PEPE");
    QCOMPARE(pepe, w.Flex1->columnCount() - 1);
    QCOMPARE(w.Flex1->horizontalHeaderItem(pepe)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(w.cmbEmpre->font().family(), QString("Courier"));
    for (int r = 0; r < w.Flex1->rowCount(); ++r)
        QCOMPARE(w.Flex1->item(r, pepe)->text(), QString("N"));
    QVERIFY(w.Flex1->isEnabled());

    // An existing key on New.
    w.cmdNew->click();
    // Becomes ANA in the box, a key already in use, so the save is refused and the panel stays
    // open for the undo.
    QTest::keyClicks(w.txtKeyUsu, "ana");
    QTest::keyClicks(w.txtTxUsu, "x");
    e.cajas().ok();
    w.cmdGrabaUsu->click();
    QCOMPARE(e.cajas().textos().last(), QString("Ya existe ese Usuario. Debe ser uno NUEVO"));
    // With text typed, the panel's undo asks first, and Yes gives the grid back.
    e.cajas().si();
    w.cmdUndoUsu->click();
    QVERIFY(w.Flex1->isEnabled());

    // The chief user is never deleted.
    w.Flex1->setCurrentCell(0, frmAutoUsu::kColJefe);
    e.cajas().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().textos().last(), QString("El Usuario «JEFE»   ¡¡¡NO PUEDE ANULARSE!!!"));

    // LUIS's column copied; ANA, to its left, goes with her permissions in every company,
    // the system one too.
    const int luis = columna(w, "LUIS");
    // LUIS stands in column 6 when copied and in 5 once ANA is deleted. The copy has to follow
    // that shift, or the paste further down would take PEPE's column, which has moved into 6.
    w.Flex1->setCurrentCell(0, luis);
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, luis, 1, luis), true);
    w.cmdCopiar_Click();
    const int ana = columna(w, "ANA");
    w.Flex1->setCurrentCell(0, ana);
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(CuentaFilas("Autoriza", "AUT_KeyUsu = 'ANA'"), 0);
    QCOMPARE(CuentaFilas("Usuarios", "USU_KeyUsu = 'ANA'"), 0);
    QCOMPARE(CuentaFilas("Autoriza", "AUT_KeyUsu = 'LUIS'"), 1);
    QCOMPARE(columna(w, "ANA"), -1);
    // The current column keeps its number, and the user who moved into that place becomes the
    // current one.
    QCOMPARE(w.Flex1->currentColumn(), ana);
    QCOMPARE(w.Flex1->horizontalHeaderItem(ana)->text(), QString("LUIS"));
    w.Flex1->setCurrentCell(0, columna(w, "PEPE"));
    e.cajas().si();
    w.cmdPegar_Click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¿Copia LUIS Sobre PEPE?"));
    // FINCA is a permission LUIS had from the start, so its S under PEPE shows that the right
    // column was copied after the shift.
    QCOMPARE(w.Flex1->item(fila(w, "FINCA", "PRUEBA"), columna(w, "PEPE"))->text(), QString("S"));
}

// The default layout, a stored one of the same version, one of another version, and the
// fixed columns' widths stored when the grid loses the focus.
void TstAutoUsu::disposicion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    {
        frmAutoUsu w;
        QVERIFY(w.cargado());
        QVERIFY(w.Flex1->isColumnHidden(frmAutoUsu::kColOrden));
        QVERIFY(w.Flex1->isColumnHidden(frmAutoUsu::kColDescrip));
        QCOMPARE(AnchoColumnaTwips(w.Flex1, frmAutoUsu::kColPrograma), 2000);
        QCOMPARE(AnchoColumnaTwips(w.Flex1, frmAutoUsu::kColJefe), 800);
        // User columns have no width of their own in the layout; they take that of the company
        // column.
        QCOMPARE(w.Flex1->columnWidth(columna(w, "ANA")), w.Flex1->columnWidth(frmAutoUsu::kColEmpresa));
        QCOMPARE(w.Flex1->horizontalHeader()->sectionResizeMode(frmAutoUsu::kColPrograma), QHeaderView::Fixed);
    }
    // Opening the window with no layout stored has written the defaults, here the program column
    // of 2000 twips.
    QCOMPARE(disposicionGuardada().fila(2).e3, QString("2000"));

    // Stored under the version the window itself uses, so its widths win over the defaults. The
    // description gets 3000 twips and is therefore shown.
    guardaDisposicion("003", { "0000", "2400", "3000", "1200", "0800" });
    {
        frmAutoUsu w;
        QVERIFY(!w.Flex1->isColumnHidden(frmAutoUsu::kColDescrip));
        QCOMPARE(AnchoColumnaTwips(w.Flex1, frmAutoUsu::kColDescrip), 3000);
        QCOMPARE(AnchoColumnaTwips(w.Flex1, frmAutoUsu::kColEmpresa), 1200);
        QCOMPARE(w.Flex1->columnWidth(columna(w, "LUIS")), w.Flex1->columnWidth(frmAutoUsu::kColEmpresa));

        // A fixed column made wider is stored when the grid loses the focus.
        Activa(w);
        w.Flex1->setFocus();
        QTRY_VERIFY(w.Flex1->hasFocus());
        // Widths are set in whole pixels, so 2700 twips may come back slightly changed. The width
        // is read again and compared with what was stored, once it is known to be over the old
        // 2400.
        w.Flex1->setColumnWidth(frmAutoUsu::kColPrograma, TwipsAPixeles(w.Flex1, 2700));
        const int ancho = AnchoColumnaTwips(w.Flex1, frmAutoUsu::kColPrograma);
        QVERIFY(ancho > 2400);
        // The loss of focus is what stores the widths, so the focus goes to another control of the
        // same window and the change is waited for.
        w.cmbEmpre->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!w.Flex1->hasFocus());
        // The width is padded with zeros to four digits, so 800 would be stored as 0800.
        QCOMPARE(disposicionGuardada().fila(2).e3, QString("%1").arg(ancho, 4, 10, QChar('0')));
        QCOMPARE(disposicionGuardada().fila(3).e3, QString("3000"));
    }

    // A layout of another version gives way to the defaults.
    guardaDisposicion("002", { "0000", "2400", "3000", "1200", "0800" });
    {
        frmAutoUsu w;
        QVERIFY(w.Flex1->isColumnHidden(frmAutoUsu::kColDescrip));
        QCOMPARE(disposicionGuardada().fila(3).e3, QString("0000"));
    }

    // So does one that lacks columns.
    ArrayDtsCol corta;
    // The version is right and only the number of columns is wrong, so the layout has to be
    // refused on that count alone.
    corta.fila(-1) = { "003", {}, {} };
    corta.fila(0) = { "004", "FlexAutUsu", "0000" };
    corta.anade("0", "^Orden|", "0000");
    corta.anade("1", "^Programa|", "2000");
    GetPutArrayFlexGrid("P", corta);
    frmAutoUsu w;
    QVERIFY(w.cargado());
    QCOMPARE(w.Flex1->horizontalHeaderItem(frmAutoUsu::kColJefe)->text(), QString("JEFE"));
    // The last record is number 5, one for each fixed column after record 0, so the short layout
    // has been replaced in the store too.
    QCOMPARE(disposicionGuardada().ultima(), 5);
}

// The panel, the tooltips and the pop-up follow the current cell; the help.
void TstAutoUsu::sigueCelda()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(permiso("OTRA", "ANA", "Provincias"));
    frmAutoUsu w;
    Activa(w);
    // The texts found cut off serve as the failure message, one to a line.
    QVERIFY2(TextosRecortados(&w).isEmpty(), qPrintable(TextosRecortados(&w).join('\n')));
    QCOMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(w.Flex1->currentColumn(), int(frmAutoUsu::kColJefe));
    QVERIFY(w.Flex1->hasFocus());
    QVERIFY(!w.SSPanel1->isEnabled());
    for (QPushButton* b : { w.cmdGraba, w.cmdUndo, w.cmdCopiar, w.cmdPegar })
        QVERIFY(!b->isEnabled());
    QCOMPARE(w.txtKeyUsu->text(), QString("JEFE"));

    const int ana = columna(w, "ANA");
    const int luis = columna(w, "LUIS");
    const int provin = fila(w, "Provincias", "OTRA");
    // A click in another user's column: the mouse moves the cell before the selection.
    QTableWidgetItem* celda = w.Flex1->item(provin, luis);
    w.Flex1->scrollToItem(celda);
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, w.Flex1->visualItemRect(celda).center());
    QCOMPARE(w.Flex1->currentColumn(), luis);
    QCOMPARE(w.txtKeyUsu->text(), QString("LUIS"));
    w.Flex1->setCurrentCell(provin, ana);
    QCOMPARE(w.txtKeyUsu->text(), QString("ANA"));
    QCOMPARE(w.lblNormas->text(), QString("Provin (Mantenimiento de Provincias)"));
    QCOMPARE(w.cmdAnula->toolTip(), QString("Anula Usuario «ANA» "));
    QCOMPARE(w.cmdMod->toolTip(), QString("Modifica Usuario «ANA» "));
    QCOMPARE(w.cmdNew->toolTip(), QString("Nuevo Usuario, diferente a «ANA» "));
    QCOMPARE(w.cmdGraba->toolTip(), QString("Graba las modificaciones realizadas en las autorizaciones"));
    QCOMPARE(w.cmdCopiar->toolTip(), QString("Copia Autorizaciones del Usuario «ANA» "));
    QCOMPARE(w.cmdPegar->toolTip(), QString("Pega los datos de otro usuario copiado anteriormente"));

    // The pop-up names the area from the current cell to the other corner; level and
    // password only for one permitted cell.
    QVERIFY(w.PreparaMenuRejilla());
    // The current cell is ANA's permission on OTRA, granted before the window opened. With one
    // cell selected, both corners in the caption are the same.
    QVERIFY(w.mnuAutoPas->isEnabled());
    QCOMPARE(w.mnuPermitir->text(), QString("PERMITIR:        Desde Provincias-OTRA-ANA      Hasta Provincias-OTRA-ANA"));
    w.Flex1->setCurrentCell(provin + 1, luis);
    QVERIFY(w.PreparaMenuRejilla());
    // This cell shows N, so there is no permission to which a level or password could belong.
    QVERIFY(!w.mnuAutoPas->isEnabled());
    // The current cell is the lower right corner of these four cells, so the caption runs
    // backwards, from PRUEBA-LUIS to OTRA-ANA.
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(provin, ana, provin + 1, luis), true);
    QVERIFY(w.PreparaMenuRejilla());
    QCOMPARE(w.mnuProhibir->text(),
        QString("PROHIBIR:        Desde Provincias-PRUEBA-LUIS      Hasta Provincias-OTRA-ANA"));
    QCOMPARE(w.mnuCambiar->text(),
        QString("CAMBIAR permisos Desde Provincias-PRUEBA-LUIS      Hasta Provincias-OTRA-ANA"));

    // The paste names the copied user.
    w.Flex1->setCurrentCell(0, luis);
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, luis, 1, luis), true);
    w.cmdCopiar->click();
    w.Flex1->setCurrentCell(0, ana);
    QCOMPARE(w.cmdPegar->toolTip(), QString("Pega Autorizaciones del Usuario «LUIS» "));

    // A user gone from another workstation.
    const Base& b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Usuarios") + " WHERE USU_KeyUsu = 'LUIS'"));
    e.cajas().ok();
    // Moving to a cell reads its user from the database again, which is how the open window finds
    // out about the deletion. The column itself is still there.
    w.Flex1->setCurrentCell(0, luis);
    QCOMPARE(e.cajas().textos(), QStringList { "El usuario «LUIS» ¡¡¡HA DESAPARECIDO!!!" });
    QCOMPARE(w.txtKeyUsu->text(), QString("NOEXISTE"));
    QCOMPARE(w.txtTxUsu->text(), QString());

    QString quien, titulo, texto;
    // The viewer writes to this test's locals by reference, so the one it replaced is kept and put
    // back straight after the click. No check stands between the two calls, since one that failed
    // would return and leave the viewer pointing at variables that no longer exist.
    const VisorNotas antes = PonVisorNotas([&](const QString& q, const QString& t, const QString& x) {
        quien = q;
        titulo = t;
        texto = x;
    });
    w.cmdAyuda->click();
    PonVisorNotas(antes);
    QCOMPARE(quien, QString("frmAutoUsu"));
    QCOMPARE(titulo, QString("Explicaciones del Programa    «  Autorizaciones por Programa/Empresa y Usuarios  »"));
    QVERIFY(texto.startsWith("\r\n\r\n\r\n         PARA AUTORIZAR O PROHIBIR"));
    // Each paragraph of the help opens with this separator, the first one included, so eight
    // matches are eight paragraphs.
    QCOMPARE(texto.count("\r\n\r\n\r\n         "), 8);
    QVERIFY(texto.endsWith("EL ÚLTIMO DE LA DERECHA EN LA PARTE INFERIOR\r\n\r\n\r\n"));
}

// Enter and Esc in the user panel's boxes; a password typed and taken back with Esc keeps
// the stored one.
void TstAutoUsu::teclasPanel()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    PonCosteMinimoDeClaves(true);
    const Base& b = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Usuarios") + " SET USU_TxUsu = 'ANA PEREZ', USU_Pasw = ? WHERE USU_KeyUsu = 'ANA'",
        { HashClave("VIEJA") }));
    frmAutoUsu w;
    Activa(w);
    w.Flex1->setCurrentCell(0, columna(w, "ANA"));
    w.cmdMod->click();
    QTRY_VERIFY(w.txtTxUsu->hasFocus());
    // Puts the cursor at the end, so that the typing is added to the name and does not replace or
    // precede it.
    QTest::keyClick(w.txtTxUsu, Qt::Key_End);
    QTest::keyClicks(w.txtTxUsu, " g");
    QCOMPARE(w.txtTxUsu->text(), QString("ANA PEREZ G"));
    QTest::keyClick(w.txtTxUsu, Qt::Key_Enter);
    QVERIFY(w.txtPasw->hasFocus());
    QTest::keyClicks(w.txtPasw, "nueva");
    QTest::keyClick(w.txtPasw, Qt::Key_Escape);
    QCOMPARE(w.txtPasw->text(), QString());
    QVERIFY(w.txtPasw->hasFocus());
    // Nothing left to take back: Esc goes to the panel's undo.
    QTest::keyClick(w.txtPasw, Qt::Key_Escape);
    QVERIFY(w.cmdUndoUsu->hasFocus());
    QVERIFY(w.isVisible());
    w.txtTxUsu->setFocus();
    QTRY_VERIFY(w.txtTxUsu->hasFocus());
    // Esc returns to the text the box had when it was entered, ANA PEREZ G, and not to the ANA
    // PEREZ still in the database.
    QTest::keyClicks(w.txtTxUsu, "x");
    QTest::keyClick(w.txtTxUsu, Qt::Key_Escape);
    QCOMPARE(w.txtTxUsu->text(), QString("ANA PEREZ G"));
    w.cmdGrabaUsu->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    const auto usu = [&](const char* campo) {
        return ValorUnico(
            b, QString("SELECT ") + campo + " FROM " + b.tabla("Usuarios") + " WHERE USU_KeyUsu = 'ANA'")
            .toString();
    };
    QCOMPARE(usu("USU_TxUsu"), QString("ANA PEREZ G"));
    // An empty password box on a change means that the stored hash stays as it was.
    QVERIFY(VerificaClave("VIEJA", usu("USU_Pasw")));

    // In the key box Esc goes to the save once something was typed, else to the undo.
    w.cmdNew->click();
    QTRY_VERIFY(w.txtKeyUsu->hasFocus());
    QTest::keyClick(w.txtKeyUsu, Qt::Key_Escape);
    QVERIFY(w.cmdUndoUsu->hasFocus());
    w.txtKeyUsu->setFocus();
    QTRY_VERIFY(w.txtKeyUsu->hasFocus());
    QTest::keyClicks(w.txtKeyUsu, "x");
    QTest::keyClick(w.txtKeyUsu, Qt::Key_Escape);
    QVERIFY(w.cmdGrabaUsu->hasFocus());
    QVERIFY(w.isVisible());
}

// Undo with changes pending: No keeps them, Yes closes the window without saving.
void TstAutoUsu::deshace()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    frmAutoUsu w;
    Activa(w);
    const int r = fila(w, "Provincias", "PRUEBA");
    dobleClick(w, r, columna(w, "ANA"));
    e.cajas().no();
    w.cmdUndo->click();
    QCOMPARE(e.cajas().textos(), QStringList { "¿Desea Perder los cambios efectuados de estas autorizaciones?" });
    QVERIFY(w.isVisible());
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(w.Flex1->item(r, columna(w, "ANA"))->text(), QString("S"));
    e.cajas().si();
    w.cmdUndo->click();
    // Yes closes the window, which is waited for, and the count below shows that closing it writes
    // nothing.
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(permisos("PRUEBA", "ANA", "Provincias"), 0);
}

// One company chosen, then all again; rows by company then program.
void TstAutoUsu::filtroYOrden()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(permiso("OTRA", "ANA", "Provincias"));
    frmAutoUsu w;
    Activa(w);
    const int programas = int(ProgramasDelMenu().size());
    w.cmbEmpre->setCurrentText("OTRA");
    QCOMPARE(w.Flex1->rowCount(), programas);
    for (int r = 0; r < w.Flex1->rowCount(); ++r)
        QCOMPARE(w.Flex1->item(r, frmAutoUsu::kColEmpresa)->text(), QString("OTRA"));
    QCOMPARE(w.Flex1->item(fila(w, "Provincias", "OTRA"), columna(w, "ANA"))->text(), QString("S"));
    // Chosen while only OTRA is shown, where it can hardly be seen. The order has to survive the
    // reload that the change of company brings.
    w.opcOrden[1]->click();
    w.cmbEmpre->setCurrentIndex(0);
    QCOMPARE(w.Flex1->rowCount(), 2 * programas);
    // With 50 programs OTRA would fill rows 0 to 49 and PRUEBA would start at row 50, so these two
    // rows check the border between them.
    QCOMPARE(w.Flex1->item(programas - 1, frmAutoUsu::kColEmpresa)->text(), QString("OTRA"));
    QCOMPARE(w.Flex1->item(programas, frmAutoUsu::kColEmpresa)->text(), QString("PRUEBA"));
    QCOMPARE(w.Flex1->item(fila(w, "Provincias", "OTRA"), columna(w, "ANA"))->text(), QString("S"));
    QCOMPARE(w.Flex1->item(fila(w, "Provincias", "PRUEBA"), columna(w, "ANA"))->text(), QString("N"));
    QCOMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(e.cajas().textos(), QStringList());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    // Has to be tested before qExec, which would take --hijo for an option of its own. With no
    // arguments value(1) gives an empty text, so a plain run goes on to the tests.
    if (a.value(1) == "--hijo")
        return BorraEnPuestoHijo(a.value(2), a.mid(3));
    TstAutoUsu t;
    return QTest::qExec(&t, argc, argv);
}
// When the hash cannot be made nothing is saved: never a user or permission without its password.
void TstAutoUsu::claveSinCifrarNoSeGraba()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(e, s));
    // True adds a user and false changes one. Called without the window, the function keeps the
    // case it is given: here the password stays abc and the name Pepe Lopez.
    QCOMPARE(int(GrabaUsuario(true, "PEPE", "Pepe Lopez", QString("abc"))), int(ResultadoUsuario::Grabado));
    const Base& b = Estado().ConexionVelmor;
    // Hides the grid helper of the same name inside this test. An unknown user gives an empty
    // list, so a missing record can be compared like any other.
    const auto fila = [&](const char* usuario) {
        auto q = Consulta(b, "SELECT USU_TxUsu, USU_Pasw FROM " + b.tabla("Usuarios") + " WHERE USU_KeyUsu = ?",
            { QString(usuario) });
        return q && q->next() ? QStringList { q->value(0).toString(), q->value(1).toString() } : QStringList();
    };
    const QStringList antes = fila("PEPE");
    QVERIFY(VerificaClave("abc", antes.value(1)));

    // Asks for more memory than can be had, so the hash fails and HashClave gives an empty text.
    // GrabaUsuario has to stop there, or that empty text would be stored as the password.
    PonMemoriaDeClaves(std::numeric_limits<std::size_t>::max());
    QVERIFY(HashClave("abc").isEmpty());
    QCOMPARE(int(GrabaUsuario(true, "NUEVO", "Nuevo", QString("abc"))), int(ResultadoUsuario::Fallo));
    QCOMPARE(Err().descripcion, QString("No se ha podido cifrar el Password: no se graba"));
    QCOMPARE(fila("NUEVO"), QStringList());
    QCOMPARE(int(GrabaUsuario(false, "PEPE", "Otro Nombre", QString("xyz"))), int(ResultadoUsuario::Fallo));
    // The name did not change either: a password that cannot be hashed stops the whole update and
    // not just its own column.
    QCOMPARE(fila("PEPE"), antes);
    // No value means that the hash failed, while an empty text means that no password was given. A
    // caller has to tell the two apart before it saves.
    QVERIFY(!HashPasswordAutoriza("clave"));
    // No password at all needs no hash.
    QCOMPARE(HashPasswordAutoriza("  "), std::optional<QString>(QString()));
    // With nullopt the password is left alone and nothing is hashed, so the name can be saved even
    // now. The second value of the record is still the old hash.
    QCOMPARE(int(GrabaUsuario(false, "PEPE", "Otro Nombre", std::nullopt)), int(ResultadoUsuario::Grabado));
    QCOMPARE(fila("PEPE"), QStringList({ "Otro Nombre", antes.value(1) }));

    // With 0 hashes can be made again. The result is in the Argon2 encoded form, which begins with
    // the name of the algorithm.
    PonMemoriaDeClaves(0);
    QVERIFY(HashPasswordAutoriza("clave").value_or(QString()).startsWith("$argon2"));
}

#include "tst_autousu.moc"
