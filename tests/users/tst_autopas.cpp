/*
 * Drives frmAutoPas, the window that edits the level and password of a permission, against real
 * databases. A test sets up an environment and session, adds rows to Autoriza with permiso(),
 * types into the window and then compares both its controls and the stored columns read by
 * campo(). The workstation state in Estado() is shared by the helpers, the window and the program
 * check, so it is reset before each test. The same executable is also the second workstation:
 * started with "--hijo" it runs hijo(), which changes the row once the barrier opens and reports
 * back to otroPuesto().
 */
#include "BuscaDelPrograma.h"
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "MultiProceso.h"
#include "RespuestaSiATodo.h"
#include "PuestoPrueba.h"
#include "TextosRecortados.h"
#include "Teclea.h"
#include "VentanaDelMenu.h"
#include "core/FunAutoriza.h"
#include "core/FunClaves.h"
#include "users/FunAutoPas.h"
#include "shell/AAA_PrincipalAdo.h"
#include "users/VentanasUsuarios.h"
#include "users/frmAutoPas.h"

#include <QApplication>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// %1 receives the table name and the six values are bound by position, so the list in permiso()
// must keep the order of these columns.
const QString kInserta = QStringLiteral("INSERT INTO %1 (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw, "
                                        "AUT_Nivel) VALUES (?, ?, ?, ?, ?, ?)");

// Adds one permission through the workstation's open connection, so it can only be called after
// AbrePuesto(). Without the last two arguments the row has no password and a level never given,
// which the window shows as "0". The answer is false when the insert fails, which is why callers
// wrap it in QVERIFY.
bool permiso(const QString& aplica, const QString& emp, const QString& usu, const QString& pgm,
    const QString& pasw = {}, const QVariant& nivel = {})
{
    const Base& b = Estado().ConexionVelmor;
    return Ejecuta(b, kInserta.arg(b.tabla("Autoriza")), { aplica, emp, usu, pgm, pasw, nivel });
}

// Reads a column from the database, not from the window, to prove what a save really wrote.
// Company PRUEBA and user ANA are fixed, so a test that uses it must store its row under those
// keys. The column name c is joined into the SQL text and must be a literal of the test.
QVariant campo(const QString& c, const QString& pgm = "Propi")
{
    const Base& b = Estado().ConexionVelmor;
    return ValorUnico(b,
        "SELECT " + c + " FROM " + b.tabla("Autoriza")
            + " WHERE AUT_Aplica = ? AND AUT_KeyEmp = 'PRUEBA' AND AUT_KeyUsu = 'ANA' AND AUT_QuePgm = ?",
        { Estado().CodigoAplicacion(), pgm });
}

// The order here is program, user, company, the reverse of the keys in permiso(). The third code
// completes the key and the window reads the permission without Enter, so callers can click Modify
// straight after.
void tecleaCodigo(frmAutoPas& w, const QString& pgm, const QString& usu, const QString& emp)
{
    QTest::keyClicks(w.txtCodRgtro(1), pgm);
    QTest::keyClicks(w.txtCodRgtro(2), usu);
    QTest::keyClicks(w.txtCodRgtro(3), emp);
}

// What another workstation stores in the permission meanwhile, by task.
const std::map<QString, const char*> kOtro {
    { "nivel", "AUT_Nivel = '4'" },
    { "password", "AUT_Pasw = ''" },
};

// The other workstation, run as a child process. It exits with 2 when its session does not open
// and 3 when the barrier fails; otherwise it applies the change of its task and answers "Hecha" or
// "Fallida" as the line the parent checks. The UPDATE filters by program only, which is enough
// because otroPuesto() stores a single row.
int hijo(const QString& tarea, const QStringList& a)
{
    Sesion sesion;
    if (!AbrePuestoVelmorHijo(a, sesion))
        return 2;
    RespuestaSiATodo r;
    // The change waits for the barrier, so a child that is still starting does not write ahead of
    // the others.
    if (!EsperaBarrera())
        return 3;
    const Base& b = Estado().ConexionVelmor;
    // The count is tested first because at() throws for a task that is not in the map; an unknown
    // task ends as "Fallida" instead.
    const bool hecho = kOtro.count(tarea)
        && Ejecuta(b, "UPDATE " + b.tabla("Autoriza") + " SET " + kOtro.at(tarea) + " WHERE AUT_QuePgm = 'Propi'");
    return RespondeFin(hecho ? "Hecha" : "Fallida", r.textos);
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row.
// Tests whose rows come from FilasMotor() run per database engine; the other three supply rows of
// their own.
class TstAutoPas : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every data row. Tests leave their own active user and company in the global
    // state, and the next one would otherwise start with them.
    void init() { ReiniciaEstadoPrueba(); }
    void soloJefeEnSystem_data();
    void soloJefeEnSystem();
    void nivelYPassword_data() { FilasMotor(); }
    void nivelYPassword();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    void soloNivelYBorraPassword_data() { FilasMotor(); }
    void soloNivelYBorraPassword();
    void desaparecida_data() { FilasMotor(); }
    void desaparecida();
    void busca_data() { FilasMotor(); }
    void busca();
    void f4ConModificadores_data();
    void f4ConModificadores();
    void buscaOtrasAplicaciones_data() { FilasMotor(); }
    void buscaOtrasAplicaciones();
    void preseleccion_data() { FilasMotor(); }
    void preseleccion();
    void otroPuesto_data();
    void otroPuesto();
};

// The mixed-case "Jefe" and lower-case "system" rows fix that both keys are compared exactly,
// capitals included.
void TstAutoPas::soloJefeEnSystem_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<bool>("abre");
    QTest::newRow("chief in SYSTEM") << "JEFE" << "SYSTEM" << true;
    QTest::newRow("chief key in mixed case") << "Jefe" << "SYSTEM" << false;
    QTest::newRow("chief in a company") << "JEFE" << "PRUEBA" << false;
    QTest::newRow("system key in lower case") << "JEFE" << "system" << false;
}

void TstAutoPas::soloJefeEnSystem()
{
    QFETCH(QString, usuario);
    QFETCH(QString, empresa);
    QFETCH(bool, abre);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    // The keys are set before the window is built because the refusal belongs to construction:
    // cargado() and the message are checked without ever showing it.
    Estado().KeyUsuActivo = usuario;
    Estado().KeyEmpActiva = empresa;
    frmAutoPas w;
    QCOMPARE(w.cargado(), abre);
    QCOMPARE(e.cajas().textos(),
        abre ? QStringList() : QStringList { "Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»" });
    // Only a refused row has a box; first() on the empty list of an accepted one would be invalid.
    if (!abre) {
        QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
    }
}

// A level and a password typed in lower case; the program check then asks for it in
// capitals and refuses after three wrong answers.
void TstAutoPas::nivelYPassword()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    PonCosteMinimoDeClaves(true);
    QVERIFY(permiso(Estado().CodigoAplicacion(), "PRUEBA", "ANA", "Propi"));
    frmAutoPas w;
    Activa(w);
    // The check skips whatever is not visible in the window and measures real sizes, so it has to
    // follow Activa(). On failure the message lists each text that does not fit.
    QVERIFY2(TextosRecortados(&w).isEmpty(), qPrintable(TextosRecortados(&w).join('\n')));
    QVERIFY(!w.cmdNew->isVisible());
    QVERIFY(!w.cmdAnula->isVisible());
    // Two codes: nothing read.
    QTest::keyClicks(w.txtCodRgtro(1), "Propi");
    // The quote is dropped and the letters become capitals, so "a'na" reads "ANA". The program
    // code, in contrast, keeps the case it was typed in.
    QTest::keyClicks(w.txtCodRgtro(2), "a'na");
    QCOMPARE(w.txtCodRgtro(2)->text(), QString("ANA"));
    QVERIFY(!w.cmdMod->isEnabled());
    QTest::keyClicks(w.txtCodRgtro(3), "prueba");
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("Propi"));
    QCOMPARE(w.txtCodRgtro(3)->text(), QString("PRUEBA"));
    // A level never given shows "0".
    QCOMPARE(w.txtNivel->text(), QString("0"));
    QVERIFY(w.cmdMod->isEnabled());
    QVERIFY(!w.cmdGraba->isEnabled());

    w.cmdMod->click();
    QVERIFY(w.frameDatos1->isEnabled());
    QVERIFY(!w.frameCodigo->isEnabled());
    QVERIFY(w.cmdUndo->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    // Entering edit mode is not a change yet: Save stays off until a value differs.
    QVERIFY(!w.cmdGraba->isEnabled());
    w.txtNivel->selectAll();
    // Neither the letter nor the minus is accepted and the selected "0" survives, so the "7" typed
    // next replaces it. The "8" after that is refused because the level holds one character: the
    // box ends at "7", not "78".
    QTest::keyClicks(w.txtNivel, "x-");
    QCOMPARE(w.txtNivel->text(), QString("0"));
    QTest::keyClicks(w.txtNivel, "7");
    QTest::keyClicks(w.txtNivel, "8");
    QCOMPARE(w.txtNivel->text(), QString("7"));
    QTest::keyClicks(w.txtPasw, "a'bc");
    QCOMPARE(w.txtPasw->text(), QString("ABC"));
    QVERIFY(w.cmdGraba->isEnabled());
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(campo("AUT_Nivel").toString(), QString("7"));
    // The column must hold a hash, so it is checked in two ways: it is not the typed text, and
    // VerificaClave() accepts the capitals "ABC" against it.
    const QString hash = campo("AUT_Pasw").toString();
    QVERIFY(hash != "ABC");
    QVERIFY(VerificaClave("ABC", hash));
    // Saved: the window is empty again.
    QCOMPARE(w.txtCodRgtro(1)->text(), QString());
    QCOMPARE(w.txtNivel->text(), QString("0"));
    QVERIFY(w.frameCodigo->isEnabled());
    QVERIFY(!w.frameDatos1->isEnabled());
    QVERIFY(!w.cmdMod->isEnabled());

    // Loaded again, the password is not shown; the box only tells there is one.
    tecleaCodigo(w, "Propi", "ANA", "PRUEBA");
    QCOMPARE(w.txtNivel->text(), QString("7"));
    QCOMPARE(w.txtPasw->text(), QString());
    QVERIFY(!w.txtPasw->placeholderText().isEmpty());
    w.close();

    // VerSiLanza() looks up the permission of the active user and company, so the state moves to
    // the owner of the row just saved.
    Estado().KeyUsuActivo = "ANA";
    Estado().KeyEmpActiva = "PRUEBA";
    // Answers are queued before the call, since the boxes open inside it. Lower-case "abc" is
    // accepted although the hash was made from "ABC".
    e.cajas().teclea("abc");
    QVERIFY(VerSiLanza("Propi"));
    e.cajas().limpia();
    // Six answers in order: a wrong password, yes to try again, a second, yes, a third, and OK to
    // the final notice. limpia() before it removes the boxes of the successful run.
    e.cajas().teclea("x").si().teclea("y").si().teclea("z").ok();
    QVERIFY(!VerSiLanza("Propi"));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("PASSWORD INCORRECTO"));
    QCOMPARE(e.cajas().textos().last(),
        QString("Anulada la ejecución de este programa,\r\npor error en el password tras 3 intentos."));
}

// From the menu, by the keyboard: Enter from code to code to Modify, the level, Esc
// in the password, Enter to Save; the window empty again after.
void TstAutoPas::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    PonCosteMinimoDeClaves(true);
    QVERIFY(permiso(Estado().CodigoAplicacion(), "PRUEBA", "ANA", "Propi"));
    Estado().KeyUsuActivo = "JEFE";
    Estado().KeyEmpActiva = "SYSTEM";
    InstalaVentanasUsuarios();
    AAA_PrincipalAdo principal;
    // A failed check inside the script returns from the lambda only, and EnVentanaDelMenu() would
    // still answer true. This flag, set on the script's last line, shows that it ran to its end.
    bool hecho = false;
    // trigger() does not return while the modal window is open; the script runs from a timer
    // inside that wait.
    QVERIFY(EnVentanaDelMenu<frmAutoPas>(principal.accion("mnuAutoPas"), [&](frmAutoPas& w) {
        QCOMPARE(w.windowTitle(), QString("Nivel y Password de las Autorizaciones"));
        QCOMPARE(w.frameCodigo->title(), QString("  Codigo del Registro  "));
        QCOMPARE(w.frameDatos1->title(), QString(" Valores del Registro  "));
        const std::pair<QWidget*, QString> ayudas[] = { { w.txtCodRgtro(1), "Nombre del Programa o Formulario" },
            { w.txtCodRgtro(2), "Nombre o Clave del Usuario" }, { w.txtCodRgtro(3), "Nombre o Clave de la Empresa" },
            { w.txtPasw, "Password de Acceso" }, { w.cmdSalir, "Finaliza la Ejecución de este Programa" },
            { w.cmdMod, "Inicia Modificación datos del Registro" }, { w.cmdBusca, "Busca el Campo Actual" } };
        for (const auto& [control, ayuda] : ayudas)
            QCOMPARE(control->toolTip(), ayuda);
        QCOMPARE(w.txtPasw->echoMode(), QLineEdit::Password);
        QVERIFY(w.txtCodRgtro(1)->hasFocus());
        QVERIFY(!w.cmdMod->isEnabled() && !w.cmdUndo->isEnabled() && !w.cmdGraba->isEnabled());
        // Enter from the company with nothing found goes back to the program.
        TecleaEnFoco("Propi\nana\nx\n");
        QVERIFY(w.txtCodRgtro(1)->hasFocus());
        QVERIFY(!w.cmdMod->isEnabled());
        // The program and the user are still filled in, so two Enters walk past them to the
        // company. What is typed there replaces the earlier "x": the box reads "PRUEBA", not
        // "XPRUEBA".
        TecleaEnFoco("\n\n");
        QVERIFY(w.txtCodRgtro(3)->hasFocus());
        TecleaEnFoco("prueba\n");
        QCOMPARE(w.txtCodRgtro(3)->text(), QString("PRUEBA"));
        QVERIFY(w.cmdMod->hasFocus());
        TecleaEnFoco("\n");
        QVERIFY(w.txtNivel->hasFocus());
        // The level arrives selected, so the "5" typed next replaces the "0" instead of being
        // refused as a second character.
        QCOMPARE(w.txtNivel->selectedText(), QString("0"));
        QVERIFY(!w.cmdSalir->isEnabled() && !w.cmdGraba->isEnabled());
        // Keep \x1b at the end of its literal: a hexadecimal digit right after it would be read as
        // part of the escape. Esc empties the password and keeps the focus there, so the "xy" that
        // follows is stored alone, as "XY".
        TecleaEnFoco("5\nabc\x1b");
        QVERIFY(w.txtPasw->hasFocus());
        QCOMPARE(w.txtPasw->text(), QString());
        TecleaEnFoco("xy\n");
        QVERIFY(w.cmdGraba->hasFocus());
        TecleaEnFoco("\n");
        QCOMPARE(e.cajas().textos(), QStringList());
        QCOMPARE(campo("AUT_Nivel").toString(), QString("5"));
        QVERIFY(VerificaClave("XY", campo("AUT_Pasw").toString()));
        QVERIFY(w.txtCodRgtro(1)->hasFocus());
        QCOMPARE(w.txtCodRgtro(1)->text(), QString());
        QVERIFY(w.frameCodigo->isEnabled() && !w.frameDatos1->isEnabled());
        hecho = true;
    }));
    QVERIFY(hecho);
}

void TstAutoPas::soloNivelYBorraPassword()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    PonCosteMinimoDeClaves(true);
    QVERIFY(permiso(Estado().CodigoAplicacion(), "PRUEBA", "ANA", "Propi", HashClave("CLAVE"), "3"));
    // The stored hash is kept as text: finding the same text later proves that the column was left
    // alone, not just that the password still works.
    const QString antes = campo("AUT_Pasw").toString();
    frmAutoPas w;
    Activa(w);
    tecleaCodigo(w, "Propi", "ANA", "PRUEBA");
    QCOMPARE(w.txtNivel->text(), QString("3"));
    // Only the level, a typed password taken back with Esc: the password stays.
    w.cmdMod->click();
    w.txtPasw->setFocus();
    QTest::keyClicks(w.txtPasw, "x");
    QTest::keyClick(w.txtPasw, Qt::Key_Escape);
    QCOMPARE(w.txtPasw->text(), QString());
    w.txtNivel->selectAll();
    QTest::keyClicks(w.txtNivel, "5");
    w.cmdGraba->click();
    QCOMPARE(campo("AUT_Nivel").toString(), QString("5"));
    QCOMPARE(campo("AUT_Pasw").toString(), antes);
    // Blanks only: no password.
    tecleaCodigo(w, "Propi", "ANA", "PRUEBA");
    w.cmdMod->click();
    // The blanks count as a change, so Save writes the row: the password becomes empty while the
    // level stays at 5.
    QTest::keyClicks(w.txtPasw, "   ");
    w.cmdGraba->click();
    QCOMPARE(campo("AUT_Pasw").toString(), QString());
    QCOMPARE(campo("AUT_Nivel").toString(), QString("5"));
    // Undo after a change asks and the stored values come back.
    tecleaCodigo(w, "Propi", "ANA", "PRUEBA");
    w.cmdMod->click();
    w.txtNivel->selectAll();
    QTest::keyClicks(w.txtNivel, "9");
    // The answer must be waiting before the click, because the question opens inside it. The 9 is
    // dropped and the box returns to the stored 5.
    e.cajas().si();
    w.cmdUndo->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Trabajo"));
    QCOMPARE(w.txtNivel->text(), QString("5"));
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("Propi"));
    QVERIFY(w.cmdMod->isEnabled());
    QCOMPARE(campo("AUT_Nivel").toString(), QString("5"));
}

// Deleted by another workstation before the save: reported, nothing written.
void TstAutoPas::desaparecida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    QVERIFY(permiso(Estado().CodigoAplicacion(), "PRUEBA", "ANA", "Propi"));
    frmAutoPas w;
    Activa(w);
    tecleaCodigo(w, "Propi", "ANA", "PRUEBA");
    w.cmdMod->click();
    QTest::keyClicks(w.txtPasw, "abc");
    const Base& b = Estado().ConexionVelmor;
    // The row goes after the window has read it and begun editing, so only the save itself can
    // notice.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Autoriza")));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList { "Esta Autorización ¡¡¡ HA DESAPARECIDO !!!" });
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
    // Zero rows proves that the save did not insert the permission again.
    QCOMPARE(CuentaFilas("Autoriza"), 0);
    QCOMPARE(w.txtCodRgtro(1)->text(), QString());
}

// The search lists this application's rows only, filtered by the other codes typed.
void TstAutoPas::busca()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const QString app = Estado().CodigoAplicacion();
    // Four rows that differ in one or two keys each. The text "rop" typed below matches inside
    // "Propi", so the Finca row drops out.
    QVERIFY(permiso(app, "PRUEBA", "ANA", "Propi", {}, "2"));
    QVERIFY(permiso(app, "OTRA", "ANA", "Finca"));
    QVERIFY(permiso(app, "PRUEBA", "LUIS", "Propi"));
    QVERIFY(permiso("OTRAAPP", "PRUEBA", "ANA", "Propi"));
    frmAutoPas w;
    // buscador replaces the search window: it records each request and returns the Recno in
    // elegido. It is captured by reference, so the first click chooses nothing with 0 and the
    // second returns the row set in between.
    QList<PeticionBusca> peticiones;
    qint64 elegido = 0;
    w.buscador = [&](const PeticionBusca& p) {
        peticiones << p;
        return elegido;
    };
    Activa(w);
    // Runs the request as a query to see its rows. Column 0 is Recno, so values 1 to 3 are user,
    // program and company in the order requested from the user box. The added AUT_KeyEmp settles
    // the order of rows with equal users.
    auto filas = [](const PeticionBusca& p) {
        const Base& b = p.conexion;
        QStringList r;
        auto q = Consulta(b,
            "SELECT " + p.campos + " FROM " + b.tabla(p.tabla) + " WHERE " + p.condicion + " ORDER BY "
                + p.campoOrden + ", AUT_KeyEmp",
            p.valores);
        while (q && q->next())
            r << q->value(1).toString() + "/" + q->value(2).toString() + "/" + q->value(3).toString();
        return r;
    };
    // Keyed to the user field with the program typed; a quote is bound, never spliced.
    QTest::keyClicks(w.txtCodRgtro(1), "rop");
    w.txtCodRgtro(2)->setFocus();
    // The search target follows the focus, which may need the event loop to arrive; clicking
    // earlier could search by the previous box.
    QTRY_COMPARE(w.objetivoBusca(), QString("txtCodRgtro2"));
    w.cmdBusca->click();
    QCOMPARE(peticiones.size(), 1);
    QCOMPARE(peticiones[0].campoOrden, QString("AUT_KeyUsu"));
    QCOMPARE(peticiones[0].campos, QString("Recno, AUT_KeyUsu, AUT_QuePgm, AUT_KeyEmp, AUT_Nivel"));
    // The row of OTRAAPP has the same user, program and company as the first one, hence the
    // repeated entry; LUIS comes last by the order on the user.
    QCOMPARE(filas(peticiones[0]), QStringList({ "ANA/Propi/PRUEBA", "ANA/Propi/PRUEBA", "LUIS/Propi/PRUEBA" }));
    PeticionBusca p = PeticionBuscaAutoriza(3, { "x' OR '1'='1", "", "" });
    QCOMPARE(filas(p), QStringList());

    // The row chosen fills the three codes and reads the permission.
    const Base& b = Estado().ConexionVelmor;
    // The application in the condition tells apart two rows with equal codes. Only the first row
    // added fits, the one with level 2, which the last checks expect in the window.
    elegido = ValorUnico(b,
        "SELECT Recno FROM " + b.tabla("Autoriza") + " WHERE AUT_Aplica = ? AND AUT_KeyUsu = 'ANA' AND "
                                                      "AUT_KeyEmp = 'PRUEBA'",
        { app })
                  .toLongLong();
    w.cmdBusca->click();
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("Propi"));
    QCOMPARE(w.txtCodRgtro(2)->text(), QString("ANA"));
    QCOMPARE(w.txtCodRgtro(3)->text(), QString("PRUEBA"));
    QCOMPARE(w.txtNivel->text(), QString("2"));
    QVERIFY(w.cmdMod->isEnabled());
}

// The modifiers travel as int, a type test columns accept as it is, and are turned back into flags
// when the key is sent.
void TstAutoPas::f4ConModificadores_data()
{
    QTest::addColumn<int>("modificadores");
    QTest::newRow("plain") << int(Qt::NoModifier);
    QTest::newRow("shift") << int(Qt::ShiftModifier);
    QTest::newRow("ctrl") << int(Qt::ControlModifier);
    QTest::newRow("alt") << int(Qt::AltModifier);
    QTest::newRow("ctrl shift alt") << int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// F4 in the program box runs the search, with or without Shift, Ctrl or Alt.
void TstAutoPas::f4ConModificadores()
{
    QFETCH(int, modificadores);
    EntornoPrueba e;
    // The rows vary the keys held and not the data, so a single engine serves.
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(AbrePuesto(e, s));
    frmAutoPas w;
    int pedidas = 0;
    w.buscador = [&](const PeticionBusca&) {
        ++pedidas;
        return qint64(0);
    };
    Activa(w);
    QTRY_VERIFY(w.txtCodRgtro(1)->hasFocus());
    QVERIFY(w.cmdBusca->isEnabled());
    // Exactly one request: a count of 0 means that a modifier blocked the key, and 2 that it was
    // handled twice.
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_F4, Qt::KeyboardModifiers(modificadores));
    QCOMPARE(pedidas, 1);
}

// With both other codes empty the search lists every permission, other applications'
// too; one of those fills the codes but is no permission of this one.
void TstAutoPas::buscaOtrasAplicaciones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    const QString app = Estado().CodigoAplicacion();
    QVERIFY(permiso(app, "PRUEBA", "ANA", "Propi"));
    QVERIFY(permiso(app, "PRUEBA", "LUIS", "Finca"));
    QVERIFY(permiso("OTRAAPP", "PRUEBA", "ZOE", "Recibos"));
    const BuscaDelPrograma busca;
    frmAutoPas w;
    Activa(w);
    w.txtCodRgtro(2)->setFocus();
    // EnVentanaDelMenu() starts from an action, so the F4 key is wrapped in one. Its trigger waits
    // in the modal search while the script reads the list and chooses.
    QAction f4;
    connect(&f4, &QAction::triggered, &w, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4); });
    QStringList usuarios;
    QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
        usuarios = ColumnaDeBusca(f, "AUT_KeyUsu");
        // Two steps down from ANA pass LUIS and reach ZOE, the row of the other application, which
        // Return then chooses.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(f.Flex1(), Qt::Key_Down);
        QTest::keyClick(f.Flex1(), Qt::Key_Return);
    }));
    // The window may not be active again once the search closes, so it is brought back before its
    // boxes are checked.
    if (!w.isActiveWindow())
        QVERIFY(MuestraActiva(w));
    QCOMPARE(usuarios, QStringList({ "ANA", "LUIS", "ZOE" }));
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("Recibos"));
    QCOMPARE(w.txtCodRgtro(2)->text(), QString("ZOE"));
    QCOMPARE(w.txtCodRgtro(3)->text(), QString("PRUEBA"));
    // The codes are filled from the chosen row, but the permission is looked up under this
    // application, where ZOE has none: the level shows "0" and Modify stays off.
    QCOMPARE(w.txtNivel->text(), QString("0"));
    QVERIFY(!w.cmdMod->isEnabled());
}

// Opened with a permission: editing at once; Save closes the window.
void TstAutoPas::preseleccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    QVERIFY(permiso(Estado().CodigoAplicacion(), "PRUEBA", "ANA", "Propi", {}, "1"));
    frmAutoPas w;
    // The three keys are set between construction and showing, as the window is already in edit
    // mode once Activa() returns.
    w.QuePgm = "Propi";
    w.QueUsu = "ANA";
    w.QueEmp = "PRUEBA";
    Activa(w);
    QVERIFY(w.frameDatos1->isEnabled());
    QVERIFY(!w.frameCodigo->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    QCOMPARE(w.txtNivel->text(), QString("1"));
    w.txtNivel->selectAll();
    QTest::keyClicks(w.txtNivel, "4");
    w.cmdGraba->click();
    // The wait allows the close to come through the event loop. The requested program is also
    // empty afterwards, so it does not remain as a preselection.
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(campo("AUT_Nivel").toString(), QString("4"));
    QCOMPARE(w.QuePgm, QString());
}

// Two engines by two changes of the other by two of this user make eight rows. Only where both
// touch the same field is there a label: "sqlite/nivel/nivel" expects a refusal naming the level
// box, "sqlite/nivel/password" a plain save. Comparing through QString matters, as two char
// pointers would compare addresses.
void TstAutoPas::otroPuesto_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("otro");   // what the other workstation changes (kOtro)
    QTest::addColumn<QString>("mio");    // what this user changes: "nivel" or "password"
    QTest::addColumn<QString>("rotulo"); // the box the refusal names; empty when saved
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* otro : { "nivel", "password" })
            for (const char* mio : { "nivel", "password" })
                QTest::addRow("%s/%s/%s", n, otro, mio)
                    << int(m) << QString(otro) << QString(mio)
                    << (QString(otro) == mio ? QString(otro == QString("nivel") ? "Nivel (0=Minimo)" : "Password")
                                             : QString());
}

// Another workstation changes the level or removes the password while this user edits:
// a field only the other changed is kept; one both changed is refused by its box's name,
// the stored values shown; changed again, it is saved.
void TstAutoPas::otroPuesto()
{
    VELMOR_MOTOR();
    QFETCH(QString, otro);
    QFETCH(QString, mio);
    QFETCH(QString, rotulo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    PonCosteMinimoDeClaves(true);
    QVERIFY(permiso(Estado().CodigoAplicacion(), "PRUEBA", "ANA", "Propi", HashClave("CLAVE"), "3"));
    frmAutoPas w;
    Activa(w);
    tecleaCodigo(w, "Propi", "ANA", "PRUEBA");
    // One edit without saving, used again after a refusal. The level 6 differs from both the
    // stored 3 and the other workstation's 4, so it counts as a change each time.
    const auto cambia = [&] {
        w.cmdMod->click();
        QLineEdit* caja = mio == "nivel" ? w.txtNivel : w.txtPasw;
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, mio == "nivel" ? "6" : "abc");
        QVERIFY(w.cmdGraba->isEnabled());
    };
    // The edit starts before the child runs, so the window holds the values from before the
    // other's change; the other order would leave no conflict to detect.
    cambia();
    // The arguments match main(): the task comes after "--hijo", and the folder and session data
    // are what hijo() opens its session with. The results are in hand on return, so the row has
    // changed before Save is clicked.
    const auto r = LanzaHijos(1, QStringList { "--hijo", otro, e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    QCOMPARE(r.size(), 1);
    QVERIFY2(r.first().codigo == 0 && r.first().lineas.value(0) == "Hecha", qPrintable(r.first().lineas.join('\n')));
    e.cajas().aceptaAvisos();
    w.cmdGraba->click();
    // What the row holds after the child alone: level 4 if it changed the level, otherwise the
    // initial 3; the password is gone only if that was its task.
    const QString nivelOtro = otro == "nivel" ? "4" : "3";
    const bool sinClaveOtro = otro == "password";
    if (!rotulo.isEmpty()) {
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().first().titulo, QString("Registro Cambiado por otro Puesto"));
        QCOMPARE(e.cajas().textos().first().simplified(),
            "Otro puesto ha cambiado «" + rotulo
                + "» del Registro Propi ANA PRUEBA mientras tanto: NO SE HA GRABADO. Se muestra el Registro como "
                  "está ahora: repita su cambio si sigue siendo válido");
        // Nothing written; the window shows what is stored, ready to change again.
        QCOMPARE(campo("AUT_Nivel").toString(), nivelOtro);
        QCOMPARE(campo("AUT_Pasw").toString().isEmpty(), sinClaveOtro);
        QCOMPARE(w.txtCodRgtro(1)->text(), QString("Propi"));
        QCOMPARE(w.txtNivel->text(), nivelOtro);
        QCOMPARE(w.txtPasw->placeholderText().isEmpty(), sinClaveOtro);
        QVERIFY(w.cmdMod->isEnabled());
        QVERIFY(!w.cmdGraba->isEnabled());
        // Clearing the boxes lets the check after this block cover the second save alone. That
        // save passes because the window now starts from the other's values, so only this user's
        // change is new.
        e.cajas().limpia();
        cambia();
        w.cmdGraba->click();
    }
    QCOMPARE(e.cajas().textos(), QStringList());
    // Each field holds this user's change, or the other's.
    QCOMPARE(campo("AUT_Nivel").toString(), mio == "nivel" ? QString("6") : nivelOtro);
    const QString pasw = campo("AUT_Pasw").toString();
    if (mio == "password")
        QVERIFY(VerificaClave("ABC", pasw));
    else
        QCOMPARE(pasw.isEmpty(), sinClaveOtro);
}

// A child must not run the tests, so "--hijo" is looked at before Qt Test sees the arguments, and
// the result of hijo() becomes the exit code the parent reads. value() gives an empty string when
// there is no argument, so a plain run falls through to the tests.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--hijo")
        return hijo(a.value(2), a.mid(3));
    TstAutoPas t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_autopas.moc"
