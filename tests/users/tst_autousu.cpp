#include "PuestoPrueba.h"
#include "core/FunAutoriza.h"
#include "core/FunClaves.h"
#include "shell/MenuPrincipal.h"
#include "users/FunAutoUsu.h"
#include "users/frmAutoUsu.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

bool alta(const QString& tabla, const QString& campo, const QString& valor)
{
    const Base& b = Estado().ConexionVelmor;
    return Ejecuta(b, "INSERT INTO " + b.tabla(tabla) + " (" + campo + ") VALUES (?)", { valor });
}

bool permiso(const QString& emp, const QString& usu, const QString& pgm, const QString& nivel = {})
{
    const Base& b = Estado().ConexionVelmor;
    return Ejecuta(b,
        "INSERT INTO " + b.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw, AUT_Nivel) VALUES (?, ?, ?, ?, "
              "'', ?)",
        { Estado().CodigoAplicacion(), emp, usu, pgm, nivel.isEmpty() ? QVariant() : QVariant(nivel) });
}

int permisos(const QString& emp, const QString& usu, const QString& pgm)
{
    return CuentaFilas("Autoriza", "AUT_Aplica = ? AND AUT_KeyEmp = ? AND AUT_KeyUsu = ? AND AUT_QuePgm = ?",
        { Estado().CodigoAplicacion(), emp, usu, pgm });
}

int fila(const frmAutoUsu& w, const QString& pgm, const QString& emp)
{
    for (int r = 0; r < w.Flex1->rowCount(); ++r)
        if (w.Flex1->item(r, frmAutoUsu::kColPrograma)->text() == pgm
            && w.Flex1->item(r, frmAutoUsu::kColEmpresa)->text() == emp)
            return r;
    return -1;
}

int columna(const frmAutoUsu& w, const QString& usu)
{
    for (int c = 0; c < w.Flex1->columnCount(); ++c)
        if (w.Flex1->horizontalHeaderItem(c)->text() == usu)
            return c;
    return -1;
}

void dobleClick(frmAutoUsu& w, int r, int c)
{
    w.Flex1->setCurrentCell(r, c);
    w.Flex1_DblClick();
}

// Two users and a second company besides the system one.
bool prepara(EntornoPrueba& e, SesionPrueba& s)
{
    return AbrePuesto(e, s) && alta("Usuarios", "USU_KeyUsu", "LUIS") && alta("Usuarios", "USU_KeyUsu", "ANA")
        && alta("Nw_Empresas", "EM_KeyEmp", "OTRA");
}

} // namespace

class TstAutoUsu : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstado(); }
    void rehusa();
    void rejilla_data() { FilasMotor(); }
    void rejilla();
    void permiteYQuita_data() { FilasMotor(); }
    void permiteYQuita();
    void falloDeshaceTodo_data() { FilasMotor(); }
    void falloDeshaceTodo();
    void otroPuesto_data() { FilasMotor(); }
    void otroPuesto();
    void area_data() { FilasMotor(); }
    void area();
    void usuarios_data() { FilasMotor(); }
    void usuarios();
};

void TstAutoUsu::rehusa()
{
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    Estado().KeyUsuActivo = "Jefe";
    Estado().KeyEmpActiva = "SYSTEM";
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
    QVERIFY(permiso("OTRA", "ANA", "PROVIN"));
    frmAutoUsu w;
    QVERIFY(w.cargado());
    QCOMPARE(e.cajas().textos(), QStringList());
    QStringList titulos;
    for (int c = frmAutoUsu::kColJefe; c < w.Flex1->columnCount(); ++c)
        titulos << w.Flex1->horizontalHeaderItem(c)->text();
    QCOMPARE(titulos, QStringList({ "JEFE", "ANA", "LUIS" }));
    QCOMPARE(w.cmbEmpre->itemText(0), QString("Cualquiera"));
    QVERIFY(w.cmbEmpre->findText("SYSTEM") < 0);
    // One row per program the menu checks and company, none for the system company.
    const auto programas = ProgramasDelMenu();
    QCOMPARE(w.Flex1->rowCount(), int(programas.size()) * 2);
    for (int r = 0; r < w.Flex1->rowCount(); ++r) {
        QVERIFY(w.Flex1->item(r, frmAutoUsu::kColEmpresa)->text() != "SYSTEM");
        QCOMPARE(w.Flex1->item(r, frmAutoUsu::kColJefe)->text(), QString("S"));
    }
    const int provin = fila(w, "PROVIN", "OTRA");
    QVERIFY(provin >= 0);
    QCOMPARE(w.Flex1->item(provin, frmAutoUsu::kColDescrip)->text(),
        QString("Provin (Mantenimiento de Provincias)"));
    QVERIFY(fila(w, "BALANLIQUI0", "PRUEBA") >= 0);
    QVERIFY(fila(w, "MIAYUDA", "PRUEBA") >= 0);
    QCOMPARE(w.Flex1->item(provin, columna(w, "ANA"))->text(), QString("S"));
    QCOMPARE(w.Flex1->item(provin, columna(w, "LUIS"))->text(), QString("N"));
    QCOMPARE(w.Flex1->item(fila(w, "PROVIN", "PRUEBA"), columna(w, "ANA"))->text(), QString("N"));
    // Rows by program then company.
    QVERIFY(fila(w, "PROVIN", "OTRA") + 1 == fila(w, "PROVIN", "PRUEBA"));
    // The JEFE column is never changed.
    e.cajas().ok();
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
    QVERIFY(permiso("PRUEBA", "ANA", "FINCA", "3"));
    frmAutoUsu w;
    QVERIFY(w.cargado());
    const int ana = columna(w, "ANA");
    dobleClick(w, fila(w, "PROVIN", "PRUEBA"), ana);
    dobleClick(w, fila(w, "FINCA", "PRUEBA"), ana);
    QVERIFY(w.cmdGraba->isEnabled());
    QVERIFY(!w.cmbEmpre->isEnabled());
    QVERIFY(!w.cmdSalir->isEnabled());
    e.cajas().ok();
    w.cmdGraba_Click();
    QCOMPARE(e.cajas().textos(), QStringList { "Fin de Actualizaciones" });
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(w.cmbEmpre->isEnabled());
    QCOMPARE(permisos("PRUEBA", "ANA", "PROVIN"), 1);
    QCOMPARE(permisos("PRUEBA", "ANA", "FINCA"), 0);
    QCOMPARE(permisos("OTRA", "ANA", "PROVIN"), 0);
    const Base& b = Estado().ConexionVelmor;
    QCOMPARE(ValorUnico(b, "SELECT AUT_Pasw FROM " + b.tabla("Autoriza") + " WHERE AUT_QuePgm = 'PROVIN'")
                 .toString(),
        QString());
    Estado().KeyUsuActivo = "ANA";
    Estado().KeyEmpActiva = "PRUEBA";
    QVERIFY(VerSiLanza("PROVIN"));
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
    QVERIFY(!GrabaAutorizaciones({ { "PROVIN", "PRUEBA", "ANA", true }, { "FINCA", "PRUEBA", "ANA", false },
        { largo, "PRUEBA", "ANA", true } }));
    QCOMPARE(permisos("PRUEBA", "ANA", "PROVIN"), 0);
    QCOMPARE(permisos("PRUEBA", "ANA", "FINCA"), 1);

    frmAutoUsu w;
    const int ana = columna(w, "ANA");
    dobleClick(w, fila(w, "PROVIN", "PRUEBA"), ana);
    w.Flex1->item(fila(w, "MIAYUDA", "PRUEBA"), frmAutoUsu::kColPrograma)->setText(largo);
    dobleClick(w, fila(w, largo, "PRUEBA"), ana);
    e.cajas().aceptaAvisos();
    w.cmdGraba_Click();
    QVERIFY(!e.cajas().textos().contains("Fin de Actualizaciones"));
    QVERIFY(!e.cajas().textos().isEmpty());
    QCOMPARE(permisos("PRUEBA", "ANA", "PROVIN"), 0);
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
    QVERIFY(permiso("PRUEBA", "LUIS", "FINCA", "2"));
    dobleClick(w, fila(w, "PROVIN", "PRUEBA"), luis);
    e.cajas().ok();
    w.cmdGraba_Click();
    QCOMPARE(permisos("PRUEBA", "LUIS", "FINCA"), 1);
    QCOMPARE(permisos("PRUEBA", "LUIS", "PROVIN"), 1);
    // Granted twice, the row stays one and keeps its level.
    QVERIFY(GrabaAutorizaciones({ { "FINCA", "PRUEBA", "LUIS", true } }));
    QCOMPARE(permisos("PRUEBA", "LUIS", "FINCA"), 1);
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
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, ana, 2, luis), true);
    w.CambiaArea("S");
    QCOMPARE(celda(2, luis), QString("S"));
    QCOMPARE(celda(3, luis), QString("N"));
    QVERIFY(w.cmdGraba->isEnabled());
    w.Flex1->clearSelection();
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(2, ana, 3, ana), true);
    w.CambiaArea({});
    QCOMPARE(celda(2, ana), QString("N"));
    QCOMPARE(celda(3, ana), QString("S"));
    w.Flex1->clearSelection();
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, frmAutoUsu::kColJefe, 1, ana), true);
    e.cajas().ok();
    w.CambiaArea("N");
    QCOMPARE(
        e.cajas().textos(), QStringList { "Las autorizaciones del «JEFE» están definidas por programa" });
    QCOMPARE(celda(0, ana), QString("S"));

    // LUIS's column copied over ANA's, after the question.
    w.Flex1->clearSelection();
    w.Flex1->setCurrentCell(0, luis);
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, luis, 1, luis), true);
    QVERIFY(w.cmdCopiar->isEnabled());
    w.cmdCopiar_Click();
    QVERIFY(!w.cmdCopiar->isEnabled());
    w.Flex1->setCurrentCell(0, ana);
    e.cajas().si();
    w.cmdPegar_Click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¿Copia LUIS Sobre ANA?"));
    for (int r = 0; r < w.Flex1->rowCount(); ++r)
        QCOMPARE(celda(r, ana), celda(r, luis));
    e.cajas().ok();
    w.cmdPegar_Click();
    QCOMPARE(
        e.cajas().textos().last(), QString("No existe Columna Copiada, por lo tanto, no se puede «Pegar»"));

    w.Flex1->clearSelection();
    w.Flex1->setCurrentCell(0, ana);
    e.cajas().ok();
    w.mnuAutoPas_Click();
    QCOMPARE(
        e.cajas().textos().last(), QString("Antes de indicar Nivel o Password, debe Grabar la Autorización"));
}

// New users with a hashed password, and the deletion of a user with every permission.
void TstAutoUsu::usuarios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    PonCosteMinimoDeClaves(true);
    QVERIFY(permiso("PRUEBA", "ANA", "FINCA"));
    QVERIFY(permiso("SYSTEM", "ANA", "PROVIN"));
    QVERIFY(permiso("OTRA", "ANA", "PROVIN"));
    QVERIFY(permiso("PRUEBA", "LUIS", "FINCA"));
    frmAutoUsu w;
    QVERIFY(w.cargado());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    w.cmdNew->click();
    QVERIFY(w.SSPanel1->isEnabled());
    QVERIFY(!w.Flex1->isEnabled());
    QTest::keyClicks(w.txtKeyUsu, "pe'pe");
    QTest::keyClicks(w.txtTxUsu, "Pepe Lopez");
    QTest::keyClicks(w.txtPasw, "abc");
    QCOMPARE(w.txtKeyUsu->text(), QString("PEPE"));
    w.cmdGrabaUsu->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    const Base& b = Estado().ConexionVelmor;
    const auto usu = [&](const char* campo) {
        return ValorUnico(
            b, QString("SELECT ") + campo + " FROM " + b.tabla("Usuarios") + " WHERE USU_KeyUsu = 'PEPE'")
            .toString();
    };
    QCOMPARE(usu("USU_TxUsu"), QString("PEPE LOPEZ"));
    QVERIFY(VerificaClave("ABC", usu("USU_Pasw")));
    const int pepe = columna(w, "PEPE");
    QCOMPARE(pepe, w.Flex1->columnCount() - 1);
    for (int r = 0; r < w.Flex1->rowCount(); ++r)
        QCOMPARE(w.Flex1->item(r, pepe)->text(), QString("N"));
    QVERIFY(w.Flex1->isEnabled());

    // An existing key on New.
    w.cmdNew->click();
    QTest::keyClicks(w.txtKeyUsu, "ana");
    QTest::keyClicks(w.txtTxUsu, "x");
    e.cajas().ok();
    w.cmdGrabaUsu->click();
    QCOMPARE(e.cajas().textos().last(), QString("Ya existe ese Usuario. Debe ser uno NUEVO"));
    e.cajas().si();
    w.cmdUndoUsu->click();
    QVERIFY(w.Flex1->isEnabled());

    // The chief user is never deleted.
    w.Flex1->setCurrentCell(0, frmAutoUsu::kColJefe);
    e.cajas().ok();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().textos().last(), QString("El Usuario «JEFE»   ¡¡¡NO PUEDE ANULARSE!!!"));

    // ANA goes with her permissions in every company, the system one too.
    const int ana = columna(w, "ANA");
    w.Flex1->setCurrentCell(0, ana);
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(CuentaFilas("Autoriza", "AUT_KeyUsu = 'ANA'"), 0);
    QCOMPARE(CuentaFilas("Usuarios", "USU_KeyUsu = 'ANA'"), 0);
    QCOMPARE(CuentaFilas("Autoriza", "AUT_KeyUsu = 'LUIS'"), 1);
    QCOMPARE(columna(w, "ANA"), -1);
    QCOMPARE(w.Flex1->currentColumn(), ana);
    QCOMPARE(w.Flex1->horizontalHeaderItem(ana)->text(), QString("LUIS"));
}

QTEST_MAIN(TstAutoUsu)
#include "tst_autousu.moc"
