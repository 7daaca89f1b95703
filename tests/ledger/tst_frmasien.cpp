#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "MuestraActiva.h"
#include "PrincipalConta.h"
#include "SesionPrueba.h"
#include "Teclea.h"
#include "VentanaDelMenu.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/VentanasContabilidad.h"
#include "ledger/frmAsienAdo.h"
#include "schema/FlsDalVexAsientos.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsVelmor.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/Twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

bool prepara(SesionPrueba& s)
{
    if (!PreparaBases(s))
        return false;
    PonEjercicios(1, 2025);
    ConstantesDalVex& k = Constantes();
    k.NdDeciMonedaBase = 2;
    k.MascaraImporte = MascaraDeImporte(2);
    k.TiposImpuesto = { "IVASOP", "IVAREP" };
    k.TiposMovto = { "NORMAL", "IVA_IRPF", "REMESAS", "RIESGO", "PAGARES", "COBROPAG", "AMORTIZA" };
    const Base b = Estado().ConexionDalVex;
    const MedidasDalVex m = MedidasDeConstantes();
    return CreaCuenta(b) && CreaTitulo(b) && CreaTablaSecion(b, m) && CreaTablaConcep(b, m) && CreaTablaTipVto(b)
        && CreaTablaContarDalVex(b, m) && CreaTablaAsien(b, m) && AltaCuenta(b, "430000000001", "CLIENTE")
        && AltaCuenta(b, "570000000001", "CAJA") && AltaCuenta(b, "600000000001", "COMPRAS");
}

// Three stored lines of a NORMAL template.
bool plantilla(const QString& cdAs)
{
    const Base& b = Estado().ConexionDalVex;
    const QString ins = "INSERT INTO " + b.tabla("Asien")
        + " (CdAs, Cola, TxAs, CdCnt, QueImpto, TipoMvto, NdLinIgu, CdCt, CdSe, Dstn, CdCo, TxCo, TipVto, Pts, DoH,"
          " Tpc1, Tpc2) VALUES (?, ?, 'TRES', ?, ?, ?, 0, ?, '', '', '', '', '', ?, 'D', 0, 0)";
    const QVariant n;
    bool ok = Ejecuta(b, ins, { cdAs, 0, "GR", "NORMAL", n, n, n });
    int i = 1;
    for (const char* cta : { "430000000001", "570000000001", "600000000001" })
        ok = ok && Ejecuta(b, ins, { cdAs, i++, n, "", "M", cta, QVariant::fromValue(Importe::deEntero(i)) });
    return ok;
}

QStringList colas(const QString& cdAs)
{
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b, "SELECT Cola, CdCt FROM " + b.tabla("Asien") + " WHERE CdAs = ? AND Cola > 0 ORDER BY Cola",
        { cdAs });
    QStringList r;
    while (q && q->next())
        r << q->value(0).toString() + ":" + q->value(1).toString();
    return r;
}

void abre(frmAsienAdo& w, const QString& cdAs)
{
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), cdAs.toLower());
    QCOMPARE(w.txtCodRgtro(1)->text(), cdAs);
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.frameDatos->isVisible());
}

void aCelda(frmAsienAdo& w, int linea, int id)
{
    w.Flex1->setFocus();
    w.Flex1->setCurrentCell(linea - 1, w.columna(id));
}

} // namespace

class TstFrmAsien : public QObject
{
    Q_OBJECT
private slots:
    void intercalaYGraba_data() { FilasMotor(); }
    void intercalaYGraba();
    void borraLineaPerdida_data() { FilasMotor(); }
    void borraLineaPerdida();
    void teclasCuenta_data() { FilasMotor(); }
    void teclasCuenta();
    void teclasImporte_data() { FilasMotor(); }
    void teclasImporte();
    void porcentajeNegativo();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    void codigoYCabecera_data() { FilasMotor(); }
    void codigoYCabecera();
    void cargaFilasRaras_data() { FilasMotor(); }
    void cargaFilasRaras();
    void rejillaTeclas_data() { FilasMotor(); }
    void rejillaTeclas();
    void borraTodas_data() { FilasMotor(); }
    void borraTodas();
    void chequeosTecleados_data() { FilasMotor(); }
    void chequeosTecleados();
    void buscaCabecera_data() { FilasMotor(); }
    void buscaCabecera();
    void primeraFilaBorrada_data() { FilasMotor(); }
    void primeraFilaBorrada();
    void borraPlantillaDejaLoNoMostrado_data() { FilasMotor(); }
    void borraPlantillaDejaLoNoMostrado();
    void anadeRevisaLaLinea_data() { FilasMotor(); }
    void anadeRevisaLaLinea();
    void listasDesplegadas_data() { FilasMotor(); }
    void listasDesplegadas();
    void dosNuevasSeguidas_data() { FilasMotor(); }
    void dosNuevasSeguidas();
};

// Alt+I on line 2 of 3 copies it below with amount 0; the old line 3 moves to row 4
// still "OLD"; the save numbers them by position.
void TstFrmAsien::intercalaYGraba()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    frmAsienAdo w;
    abre(w, "ZZ");
    QCOMPARE(w.txtTxAs->text(), QString("TRES"));
    QCOMPARE(w.cmbFormu->currentText(), QString("NORMAL"));
    QCOMPARE(w.numLineas(), 3);
    QVERIFY(!w.cmdGraba->isEnabled());
    aCelda(w, 2, kColCdCt);
    QVERIFY(w.fresco());
    QTest::keyClick(w.Flex1, Qt::Key_I, Qt::AltModifier);
    QCOMPARE(w.numLineas(), 4);
    const LineaPlantilla nueva = w.linea(3);
    QCOMPARE(nueva.CdCt, QString("570000000001"));
    QCOMPARE(nueva.Recno, QString("0"));
    QCOMPARE(nueva.Marca, QString("MOD"));
    QCOMPARE(nueva.Pts, FormateaImporte(Importe()));
    QCOMPARE(w.linea(4).CdCt, QString("600000000001"));
    QCOMPARE(w.linea(4).Marca, QString("OLD"));
    QCOMPARE(w.linea(4).Orden, QString("3"));
    QVERIFY(w.cmdGraba->isEnabled());
    w.cmdGraba->click();
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(colas("ZZ"),
        QStringList({ "1:430000000001", "2:570000000001", "3:570000000001", "4:600000000001" }));
    QVERIFY(w.cmdMod->isEnabled());
}

// A line marked for deletion whose row another workstation removed: the save says so,
// writes nothing and goes back to the code. A line marked for deletion is checked as
// any other: an account no row has stops the save.
void TstFrmAsien::borraLineaPerdida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    frmAsienAdo w;
    abre(w, "ZZ");
    w.txtTxAs->end(false);
    QTest::keyClicks(w.txtTxAs, "X");
    w.Flex1->setFocus();
    w.Flex1->setCurrentCell(1, w.columna(kColCdCt));
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(1, w.columna(kColCdCt), 1, w.columna(kColCdCo)), true);
    QVERIFY(w.cmdAnula->isEnabled());
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para BORRAR o Activar 1 Lineas"));
    QCOMPARE(w.linea(2).Marca, QString("DEL"));
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Asien") + " WHERE Recno = ?", { w.linea(2).Recno.toLongLong() }));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("ERROR GRAVE: Se ha Perdido un Recno"));
    // Rolled back and back to the code, the changes dropped without a question.
    QCOMPARE(e.cajas().cajas().size(), 2);
    QVERIFY(w.frameCodigo->isEnabled());
    QVERIFY(!w.frameDatos->isVisible());
    QVERIFY(!w.cmdGraba->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.txtCodRgtro(1));
    QCOMPARE(colas("ZZ"), QStringList({ "1:430000000001", "3:600000000001" }));
    QCOMPARE(ValorUnico(b, "SELECT TxAs FROM " + b.tabla("Asien") + " WHERE CdAs = ? AND Cola = 0", { "ZZ" }).toString(),
        QString("TRES"));

    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Asien") + " SET CdCt = '439900000001' WHERE CdAs = 'ZZ' AND Cola = 3"));
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.frameDatos->isVisible());
    w.Flex1->setFocus();
    w.Flex1->setCurrentCell(1, w.columna(kColCdCt));
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(1, w.columna(kColCdCt), 1, w.columna(kColCdCo)), true);
    e.cajas().limpia();
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(w.linea(2).Marca, QString("DEL"));
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("ERROR: Código Cuenta Inexistente"));
    QCOMPARE(w.linea(2).Marca, QString("ERR"));
    QVERIFY(w.frameDatos->isVisible());
    QCOMPARE(colas("ZZ"), QStringList({ "1:430000000001", "3:439900000001" }));
}

// Account cell: digits up to the ledger, then any key in capitals up to the code's
// length; a missing account asked about on leaving the line.
void TstFrmAsien::teclasCuenta()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    frmAsienAdo w;
    abre(w, "QQ");
    QCOMPARE(w.numLineas(), 1);
    QCOMPARE(w.linea(1).Marca, QString("MOD"));
    aCelda(w, 1, kColCdCt);
    QTest::keyClicks(w.Flex1, "430a");
    QCOMPARE(w.linea(1).CdCt, QString("430"));
    QTest::keyClicks(w.Flex1, "0a1234567");
    QCOMPARE(w.linea(1).CdCt, QString("4300A1234567"));
    QTest::keyClicks(w.Flex1, "8");
    QCOMPARE(w.linea(1).CdCt, QString("4300A1234567"));
    // Enter moves on; the account left is asked about.
    e.cajas().no();
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("ERROR: Código Cuenta Inexistente"));
    QCOMPARE(w.linea(1).Marca, QString("ERR"));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColCdCt));
}

// An amount cell takes its thousands points with the comma; one that does not read is
// kept as typed, refused on leaving it and not saved.
void TstFrmAsien::teclasImporte()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    frmAsienAdo w;
    abre(w, "ZZ");
    aCelda(w, 1, kColPts);
    QTest::keyClicks(w.Flex1, "2.500,50");
    QCOMPARE(w.linea(1).Pts, QString("2.500,50"));
    aCelda(w, 1, kColDoH);
    QCOMPARE(w.linea(1).Pts, QString("2.500,50 "));
    QVERIFY(e.cajas().cajas().isEmpty());
    aCelda(w, 1, kColPts);
    QTest::keyClicks(w.Flex1, "2.500");
    e.cajas().ok();
    aCelda(w, 1, kColDoH);
    QCOMPARE(w.linea(1).Pts, QString("2.500"));
    QCOMPARE(e.cajas().textos().value(0).trimmed(), QString("Importe Movimiento no numérico"));
    QCOMPARE(w.linea(1).Marca, QString("ERR"));
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColPts));
    e.cajas().limpia();
    e.cajas().ok();
    w.cmdGraba->click();
    const Base& b = Estado().ConexionDalVex;
    QCOMPARE(ImporteDe(ValorUnico(b, "SELECT Pts FROM " + b.tabla("Asien") + " WHERE CdAs = 'ZZ' AND Cola = 1")),
        Importe::deEntero(2));
}

// A percentage takes its minus sign and no check of its size: leaving the cell and
// the line asks nothing.
void TstFrmAsien::porcentajeNegativo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    frmAsienAdo w;
    abre(w, "ZZ");
    aCelda(w, 1, kColTpc1);
    QTest::keyClicks(w.Flex1, "-5");
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColTpc2));
    aCelda(w, 2, kColCdCt);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(w.linea(1).Tpc1, QString("-5,00"));
    QCOMPARE(w.linea(1).Marca, QString("MOD"));
    QCOMPARE(w.Flex1->currentRow(), 1);
}

// The menu item asks for the permission of the program "Asien" first.
void TstFrmAsien::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(CreaTablaAutoriza(v));
    InstalaVentanasContabilidad();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion("mnuAsien");
    QVERIFY(a && a->isEnabled());
    QCOMPARE(a->text(), QString("&6 Asien (Mantenimiento de Asientos)"));
    QStringList vistas;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmAsienAdo*>(t); w && w->isVisible()) {
                vistas << w->windowTitle();
                w->cmdSalir->click();
            }
    });
    reloj.start(0);
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().ok();
    a->trigger();
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QVERIFY(vistas.isEmpty());
    QVERIFY(Ejecuta(v,
        "INSERT INTO " + v.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, 'PEPE', 'Asien', '')",
        { Estado().CodigoAplicacion(), Estado().KeyEmpActiva }));
    e.cajas().limpia();
    a->trigger();
    reloj.stop();
    QCOMPARE(vistas, QStringList { "Mantenimiento Fichero ASIEN" });
    QVERIFY(e.cajas().cajas().isEmpty());
}

// The code box's length check and Enter, the header keys, the counter's help lines and
// warnings, Escape and Undo, as the user types them.
void TstFrmAsien::codigoYCabecera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QCOMPARE(Constantes().LongCdAs, 2);
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(
        b, "UPDATE " + b.tabla("ContarDalVex") + " SET TxCnt = 'GRAL', CntAuto = 'S' WHERE CdCnt = 'GR'"));
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("ContarDalVex") + " SET CntAuto = 'N' WHERE CdCnt = 'AS'"));
    frmAsienAdo w;
    Activa(w);
    QLineEdit* codigo = w.txtCodRgtro(1);
    // Enter in an empty box does nothing.
    QTest::keyClick(codigo, Qt::Key_Return);
    QVERIFY(!w.frameDatos->isVisible());
    QTest::keyClicks(codigo, "abc");
    QCOMPARE(codigo->text(), QString("AB"));
    QTest::keyClick(codigo, Qt::Key_Backspace);
    QVERIFY(w.cmdNew->isEnabled());
    e.cajas().ok();
    QTest::keyClick(codigo, Qt::Key_Return);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().textos(), QStringList { "La longitud del código del asiento es de «2» posiciones" });
    QCOMPARE(e.cajas().cajas()[0].estilo & 0x70, int(vbInformation));
    QVERIFY(!w.frameDatos->isVisible());
    QCOMPARE(QApplication::focusWidget(), codigo);
    e.cajas().limpia();

    // A new template: empty header, one line numbered 1 marked "MOD".
    QTest::keyClick(codigo, Qt::Key_Backspace);
    QTest::keyClicks(codigo, "qq");
    QCOMPARE(codigo->text(), QString("QQ"));
    QTest::keyClick(codigo, Qt::Key_Return);
    QVERIFY(w.frameDatos->isVisible());
    QCOMPARE(w.txtTxAs->text(), QString());
    QCOMPARE(w.cmbFormu->currentIndex(), -1);
    QCOMPARE(w.numLineas(), 1);
    QCOMPARE(w.linea(1).Recno, QString("0"));
    QCOMPARE(w.linea(1).Orden, QString("1"));
    QCOMPARE(w.linea(1).Marca, QString("MOD"));
    QVERIFY(!w.cmdGraba->isEnabled() && !w.cmdSalir->isEnabled() && !w.cmdNew->isEnabled());
    QVERIFY(w.cmdUndo->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.txtTxAs);
    QCOMPARE(w.lblNormas1->text(), QString("Descripción o Titulo del Asiento en el Formulario Especial"));
    QCOMPARE(w.lblNormas2->text(), QString("Pulsar 'Enter' para ir al Siguiente Control"));
    QVERIFY(!w.cmdBusca->isEnabled());

    // Unchanged, Escape goes on to Undo; changed, it puts the text back.
    QTest::keyClick(w.txtTxAs, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdUndo);
    w.txtTxAs->setFocus();
    QTest::keyClicks(w.txtTxAs, "pago");
    QCOMPARE(w.txtTxAs->text(), QString("Pago"));
    QVERIFY(w.cmdGraba->isEnabled() && !w.cmdSalir->isEnabled());
    QTest::keyClick(w.txtTxAs, Qt::Key_Escape);
    QCOMPARE(w.txtTxAs->text(), QString());
    QCOMPARE(QApplication::focusWidget(), w.txtTxAs);
    QTest::keyClicks(w.txtTxAs, "pago de " + QString(30, 'x'));
    QCOMPARE(w.txtTxAs->text(), "Pago de " + QString(22, 'x'));

    // Enter to the counter: its help lines as it is typed.
    QTest::keyClick(w.txtTxAs, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtCdCnt);
    QVERIFY(w.cmdBusca->isEnabled());
    QTest::keyClicks(w.txtCdCnt, "g");
    QCOMPARE(w.lblNormas1->text(), QString("Contador Inexistente"));
    QTest::keyClicks(w.txtCdCnt, "rx");
    QCOMPARE(w.txtCdCnt->text(), QString("GR"));
    QCOMPARE(w.lblNormas1->text(), QString("GRAL (Contador Automatico)"));
    QCOMPARE(w.lblNormas2->text(), w.lblNormas1->text());
    QTest::keyClick(w.txtCdCnt, Qt::Key_Backspace);
    QTest::keyClick(w.txtCdCnt, Qt::Key_Backspace);
    QCOMPARE(w.lblNormas1->text(), QString("Indicar Código del Contador"));
    e.cajas().ok();
    QTest::keyClicks(w.txtCdCnt, "as");
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("ATENCION: Este es el contador de Asientos"));
    QCOMPARE(e.cajas().cajas()[0].texto,
        SaltosDeLinea(5) + "ATENCION: Este es el contador de Asientos" + SaltosDeLinea(4));
    QCOMPARE(e.cajas().cajas()[0].estilo & 0x70, int(vbInformation));
    QCOMPARE(w.lblNormas1->text(), QString("Contador de Asientos (Contador Manual)"));
    QCOMPARE(w.txtCdCnt->selectedText(), QString("AS"));
    // The whole text selected: the next key starts the code again.
    e.cajas().limpia();
    e.cajas().ok();
    QTest::keyClicks(w.txtCdCnt, "nd");
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("ATENCION: Ese es el Contador de Nuevos Documentos"));
    QCOMPARE(e.cajas().cajas()[0].texto,
        SaltosDeLinea(5) + "ATENCION: Es el Contador de Nuevos Documentos" + SaltosDeLinea(4));
    e.cajas().limpia();

    // Enter to the form combo, whose list drops down; a letter is dropped; Enter there
    // to the grid's first cell.
    QTest::keyClick(w.txtCdCnt, Qt::Key_Return);
    QVERIFY(w.cmbFormu->view()->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.cmbFormu->view());
    QCOMPARE(w.lblNormas1->text(),
        QString("Seleccionar Formulario Especial que debe utilizarse  en este Asiento"));
    QVERIFY(!w.cmdBusca->isEnabled());
    TecleaEnFoco("x");
    QCOMPARE(w.cmbFormu->currentIndex(), -1);
    QVERIFY(w.cmbFormu->view()->isVisible());
    TecleaEnFoco("\n");
    QVERIFY(!w.cmbFormu->view()->isVisible());
    QCOMPARE(w.cmbFormu->currentIndex(), -1);
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
    QCOMPARE(w.Flex1->currentRow(), 0);

    // Undo of a changed template asks, No by default; No keeps it.
    e.cajas().no();
    w.cmdUndo->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas()[0];
    QCOMPARE(c.titulo, QString("Permiso para Anular Trabajo"));
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "¿Desea perder las Modificaciones Realizadas en el Registro?" + SaltosDeLinea(3));
    QCOMPARE(c.estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
    QVERIFY(w.frameDatos->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.txtTxAs);
    QCOMPARE(w.txtTxAs->text(), "Pago de " + QString(22, 'x'));
    e.cajas().si();
    w.cmdUndo->click();
    QVERIFY(!w.frameDatos->isVisible());
    QVERIFY(w.frameCodigo->isEnabled() && w.cmdSalir->isEnabled());
    QCOMPARE(QApplication::focusWidget(), codigo);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Asien") + " WHERE CdAs = 'QQ'").toInt(), 0);
    // Unchanged: no question.
    e.cajas().limpia();
    QTest::keyClick(codigo, Qt::Key_Return);
    QVERIFY(w.frameDatos->isVisible());
    w.cmdUndo->click();
    QVERIFY(e.cajas().cajas().isEmpty());
    QVERIFY(!w.frameDatos->isVisible());
}

// Stored rows as another program may leave them: gaps in Cola, NULL fields, a NULL
// Cola, a header alone; and "@@" kept for the 2008 opening only under the old chart.
void TstFrmAsien::cargaFilasRaras()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    const QString ins = "INSERT INTO " + b.tabla("Asien")
        + " (CdAs, Cola, TxAs, CdCnt, QueImpto, TipoMvto, NdLinIgu, CdCt, CdSe, Dstn, CdCo, TxCo, TipVto, "
          "Pts, DoH,"
          " Tpc1, Tpc2) VALUES (?, ?, ?, ?, ?, ?, 0, ?, '', '', '', '', '', ?, 'D', 0, 0)";
    const QVariant n;
    const QVariant uno = QVariant::fromValue(Importe::deEntero(1));
    QVERIFY(Ejecuta(b, ins, { "ZZ", 0, "RARA", "GR", "IVA_IRPF", n, n, n }));
    QVERIFY(Ejecuta(b, ins, { "ZZ", 1, n, n, "", "T", "430000000001", uno }));
    QVERIFY(Ejecuta(b, ins, { "ZZ", 3, n, n, n, n, "570000000001", n }));
    QVERIFY(Ejecuta(b, ins, { "ZZ", n, n, n, n, "M", "600000000001", uno }));
    QVERIFY(Ejecuta(b, ins, { "HH", 0, "SOLA", "GR", "NORMAL", n, n, n }));
    frmAsienAdo w;
    e.cajas().ok();
    abre(w, "ZZ");
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("Valor NULO inesperado en el Campo 'Cola'"));
    QCOMPARE(e.cajas().cajas()[0].texto,
        SaltosDeLinea(4) + "Existe un registro en este Asiento," + SaltosDeLinea(1)
            + "que tiene NULO el campo 'COLA'");
    QCOMPARE(e.cajas().cajas()[0].estilo & 0x70, int(vbCritical));
    QCOMPARE(w.txtTxAs->text(), QString("RARA"));
    QCOMPARE(w.txtCdCnt->text(), QString("GR"));
    QCOMPARE(w.cmbFormu->currentText(), QString("IVA_IRPF"));
    QVERIFY(!w.cmdGraba->isEnabled());
    QCOMPARE(w.numLineas(), 2);
    QCOMPARE(w.linea(1).Orden, QString("1"));
    QCOMPARE(w.linea(1).TipoMvto, QString("T"));
    QCOMPARE(w.linea(1).Marca, QString("OLD"));
    QCOMPARE(w.linea(2).Orden, QString("2"));
    QCOMPARE(w.linea(2).CdCt, QString("570000000001"));
    QCOMPARE(w.linea(2).TipoMvto, QString("M"));
    QCOMPARE(w.linea(2).Pts, FormateaImporte(Importe()));
    QCOMPARE(w.linea(2).Tpc1, QString("0,00"));
    QCOMPARE(w.linea(2).Marca, QString("MOD"));
    // Typed over the whole description, the first key is not a capital: the box was not empty.
    QCOMPARE(w.txtTxAs->selectedText(), QString("RARA"));
    QTest::keyClicks(w.txtTxAs, "x");
    QCOMPARE(w.txtTxAs->text(), QString("x"));
    e.cajas().si();
    w.cmdUndo->click();
    e.cajas().limpia();

    // A header alone: its fields and one empty line.
    QTest::keyClicks(w.txtCodRgtro(1), "hh");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QCOMPARE(w.txtTxAs->text(), QString("SOLA"));
    QCOMPARE(w.cmbFormu->currentText(), QString("NORMAL"));
    QCOMPARE(w.numLineas(), 1);
    QCOMPARE(w.linea(1).Recno, QString());
    QCOMPARE(w.linea(1).Marca, QString());
    QVERIFY(e.cajas().cajas().isEmpty());
    // Its blank row is painted with no state each time a cell of it is left unchanged:
    // the unknown-state box.
    e.cajas().ok();
    aCelda(w, 1, kColCdCt);
    e.cajas().ok();
    aCelda(w, 1, kColCdCo);
    QCOMPARE(e.cajas().cajas().size(), 2);
    for (const Caja& c : e.cajas().cajas()) {
        QCOMPARE(c.titulo, QString("Error: TextoMarca desconocido: Gracias por avisarnos"));
        QCOMPARE(c.texto, SaltosDeLinea(4) + "Linea 1 tiene TextoMarca =<> desconocido." + SaltosDeLinea(3));
    }
    // Typed into, it is a new line.
    QTest::keyClicks(w.Flex1, "np");
    QCOMPARE(w.linea(1).Marca, QString("MOD"));
    e.cajas().limpia();
    e.cajas().si();
    w.cmdUndo->click();
    e.cajas().limpia();

    // "@@" opens as any code under the current chart ...
    QTest::keyClicks(w.txtCodRgtro(1), "@@");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.frameDatos->isVisible());
    QCOMPARE(w.txtTxAs->text(), QString("Asiento Ajustes a la Apertura"));
    w.cmdUndo->click();
    // ... and is refused under the 2007 one.
    Estado().NombrePrograma = "velmor07";
    e.cajas().ok();
    QTest::keyClicks(w.txtCodRgtro(1), "@@");
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QCOMPARE(e.cajas().textos(),
        QStringList { "El Asiento «@@» está reservado para los Asientos de Ajuste Apertura 2008" });
    QCOMPARE(e.cajas().cajas()[0].estilo & 0x70, int(vbInformation));
    QVERIFY(!w.frameDatos->isVisible());
}

// The lines grid as typed: the fresh cell replaced, Escape twice, Enter over the hidden
// columns, the concept look-up, Alt+A with its marks, a line marked for deletion.
void TstFrmAsien::rejillaTeclas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    frmAsienAdo w;
    abre(w, "ZZ");
    auto marca = [&](int k, int id) { return w.Flex1->item(k - 1, w.columna(id))->text(); };
    aCelda(w, 1, kColCdCt);
    QTest::keyClicks(w.Flex1, "5");
    QCOMPARE(w.linea(1).CdCt, QString("5"));
    QTest::keyClicks(w.Flex1, "7");
    QCOMPARE(w.linea(1).CdCt, QString("57"));
    QCOMPARE(w.linea(1).Marca, QString("MOD"));
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QCOMPARE(w.linea(1).CdCt, QString("430000000001"));
    QCOMPARE(w.linea(1).Marca, QString("MOD"));
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), w.cmdUndo);

    // Enter keeps the fresh text, the next Enter moves over the hidden Sec and Dstn.
    aCelda(w, 1, kColCdCt);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColCdCt));
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColCdCo));
    QVERIFY(e.cajas().cajas().isEmpty());
    // A concept typed into an empty cell fills nothing; over a code held at entry, the first one it begins.
    QTest::keyClicks(w.Flex1, "np");
    QCOMPARE(w.linea(1).CdCo, QString("NP"));
    QCOMPARE(w.linea(1).TxCo, QString());
    aCelda(w, 1, kColTxCo);
    aCelda(w, 1, kColCdCo);
    QTest::keyClicks(w.Flex1, "i");
    QCOMPARE(w.linea(1).CdCo, QString("I"));
    QCOMPARE(w.linea(1).TxCo, QString("INGRESO EFECTIVO"));

    // Alt+A on line 2 of 3: line 4 repeats line 2 as a new "M" line.
    aCelda(w, 2, kColTxCo);
    QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w.numLineas(), 4);
    QCOMPARE(w.linea(4).CdCt, QString("570000000001"));
    QCOMPARE(w.linea(4).Pts, w.linea(2).Pts);
    QCOMPARE(w.linea(4).TipoMvto, QString("M"));
    QCOMPARE(w.linea(4).Recno, QString("0"));
    QCOMPARE(w.linea(4).Marca, QString("MOD"));
    QCOMPARE(marca(4, kColNuevo), QString("N"));
    QCOMPARE(marca(4, kColCarita), QString(QChar(174)));
    QCOMPARE(marca(3, kColNuevo), QString("V"));
    QCOMPARE(marca(3, kColCarita), QString());
    QCOMPARE(w.Flex1->currentRow(), 3);

    // A column dragged to 20 twips comes back at 100, and the layout keeps it.
    const int cta = w.columna(kColCdCt);
    w.Flex1->horizontalHeader()->resizeSection(cta, TwipsAPixeles(w.Flex1, 20));
    QCOMPARE(w.Flex1->columnWidth(cta), TwipsAPixeles(w.Flex1, 100));
    ArrayDtsCol guardado;
    w.GnArrayFlexDelForm(guardado, 100, "G");
    QCOMPARE(guardado.fila(cta + 1).e3, QString("0100"));
    // Alt+D on one cell does nothing; over lines 2 and 3 it asks.
    aCelda(w, 3, kColCdCt);
    QTest::keyClick(w.Flex1, Qt::Key_D, Qt::AltModifier);
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(w.linea(3).Marca, QString("OLD"));
    // Lines 3 and 2 selected by the mouse, line 2 typed on and taken back, Alt+A: the
    // selection spans two lines, so line 2 is not painted and shows no changed mark;
    // the new line 5 is.
    const auto pulsaCelda = [&](int k, int id, Qt::KeyboardModifiers mod) {
        const QRect r = w.Flex1->visualItemRect(w.Flex1->item(k - 1, w.columna(id)));
        QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, mod, r.center());
    };
    pulsaCelda(3, kColTxCo, {});
    pulsaCelda(2, kColTxCo, Qt::ShiftModifier);
    QCOMPARE(w.Flex1->selectedRanges().value(0).rowCount(), 2);
    QTest::keyClicks(w.Flex1, "y");
    QTest::keyClick(w.Flex1, Qt::Key_Escape);
    QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w.numLineas(), 5);
    QCOMPARE(w.linea(2).Marca, QString("MOD"));
    QCOMPARE(marca(2, kColCarita), QString());
    QCOMPARE(marca(5, kColCarita), QString(QChar(174)));
    aCelda(w, 2, kColCdCt);
    w.Flex1->setRangeSelected(
        QTableWidgetSelectionRange(1, w.columna(kColCdCt), 2, w.columna(kColCdCt)), true);
    QVERIFY(w.cmdAnula->isEnabled());
    e.cajas().si();
    QTest::keyClick(w.Flex1, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("Permiso para BORRAR o Activar 2 Lineas"));
    QCOMPARE(w.linea(2).Marca, QString("DEL"));
    QCOMPARE(w.linea(3).Marca, QString("DEL"));
    for (int k : { 2, 3 })
        QCOMPARE(w.Flex1->item(k - 1, w.columna(kColTxCo))->background().color(), QColor(255, 128, 128));
    QCOMPARE(marca(2, kColCarita), QString(QChar(174)));
    // Keys on a deleted line change nothing; Enter moves on.
    aCelda(w, 3, kColCdCt);
    QTest::keyClicks(w.Flex1, "6");
    QTest::keyClick(w.Flex1, Qt::Key_Delete);
    QCOMPARE(w.linea(3).CdCt, QString("600000000001"));
    QCOMPARE(w.linea(3).Marca, QString("DEL"));
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColCdCo));
    QCOMPARE(e.cajas().cajas().size(), 1);
}

// Every line marked for deletion from a selection made bottom up: the template's
// deletion asked twice; No to either keeps it, Yes to both removes it.
void TstFrmAsien::borraTodas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    frmAsienAdo w;
    abre(w, "ZZ");
    const Base& b = Estado().ConexionDalVex;
    const auto filas = [&] {
        return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Asien") + " WHERE CdAs = 'ZZ'").toInt();
    };
    const auto marcaTodas = [&] {
        aCelda(w, 3, kColTxCo);
        w.Flex1->setRangeSelected(
            QTableWidgetSelectionRange(0, w.columna(kColCdCt), 2, w.columna(kColTxCo)), true);
        QVERIFY(w.cmdAnula->isEnabled());
        QTest::keyClick(w.Flex1, Qt::Key_D, Qt::AltModifier);
    };
    // No to the lines' question: nothing marked, the save enabled, the cell kept.
    e.cajas().no();
    marcaTodas();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("Permiso para BORRAR o Activar 3 Lineas"));
    QCOMPARE(w.linea(1).Marca, QString("OLD"));
    QVERIFY(w.cmdGraba->isEnabled());
    QCOMPARE(w.Flex1->currentRow(), 2);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColTxCo));
    // Yes, then No to deleting the template: still editing, every line "DEL".
    e.cajas().limpia();
    e.cajas().si().no();
    marcaTodas();
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja sin = e.cajas().cajas()[1];
    QCOMPARE(sin.titulo, QString("Asiento sin Lineas de Plantilla ¿Se puede borrar?"));
    QCOMPARE(sin.texto,
        SaltosDeLinea(4) + "Asiento sin lineas en su plantilla" + SaltosDeLinea(2)
            + "           ¿DESEA BORRAR LA PLANTILLA?" + SaltosDeLinea(3));
    QCOMPARE(sin.estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
    QVERIFY(w.frameDatos->isVisible());
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(w.linea(k).Marca, QString("DEL"));
    // Saved so, a NORMAL template without lines is refused and nothing is written.
    e.cajas().limpia();
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("Formulario NORMAL sin lineas en su de Plantilla"));
    QCOMPARE(filas(), 4);
    QVERIFY(w.frameDatos->isVisible());
    e.cajas().si();
    w.cmdUndo->click();
    // No at the last chance: nothing deleted, back to the code.
    abre(w, "ZZ");
    e.cajas().limpia();
    e.cajas().si().si().no();
    marcaTodas();
    QCOMPARE(e.cajas().cajas().size(), 3);
    const Caja ultima = e.cajas().cajas()[2];
    QCOMPARE(ultima.titulo, QString("¿Desea ANULAR la plantilla?"));
    QCOMPARE(ultima.texto,
        SaltosDeLinea(4) + "Ultima Oportunidad:" + SaltosDeLinea(2) + "¿Realmente Anula la Plantilla?"
            + SaltosDeLinea(4));
    QCOMPARE(ultima.estilo, int(vbYesNo | vbExclamation | vbDefaultButton2));
    QVERIFY(!w.frameDatos->isVisible());
    QCOMPARE(filas(), 4);
    QVERIFY(w.cmdMod->isEnabled());
    // Yes to both: the template is gone and the code can be created again; a line
    // another workstation deleted meanwhile is told.
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    const QString perdido = ValorUnico(b, "SELECT Recno FROM " + b.tabla("Asien") + " WHERE CdAs = 'ZZ' AND Cola = 2").toString();
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Asien") + " WHERE Recno = ?", { perdido.toLongLong() }));
    e.cajas().limpia();
    e.cajas().si().si().si().ok();
    marcaTodas();
    QCOMPARE(e.cajas().cajas().size(), 4);
    QCOMPARE(e.cajas().cajas()[3].titulo, QString("ERROR GRAVE: Se ha Perdido un Recno"));
    QCOMPARE(e.cajas().cajas()[3].texto,
        SaltosDeLinea(4) + "ERROR GRAVE EN LA APLICACION:" + SaltosDeLinea(1) + " SE HA PERDIDO EL RECNO <" + perdido + ">"
            + SaltosDeLinea(3));
    QCOMPARE(e.cajas().cajas()[3].estilo, int(vbCritical));
    QCOMPARE(filas(), 0);
    QVERIFY(!w.frameDatos->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.txtCodRgtro(1));
    QVERIFY(w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
}

// The checks as the user meets them: a cell left within its line asks about that cell,
// a line left about each of its cells; Yes lets the code stand until the save refuses
// it without question; the header's counter and form checks come first.
void TstFrmAsien::chequeosTecleados()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    frmAsienAdo w;
    abre(w, "ZZ");
    aCelda(w, 1, kColCdCt);
    QTest::keyClicks(w.Flex1, "4399");
    e.cajas().si();
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColCdCo));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas()[0];
    QCOMPARE(c.titulo, QString("ERROR: Código Cuenta Inexistente"));
    QCOMPARE(c.texto,
        SaltosDeLinea(3) + "Cuenta 4399 Inexistente" + SaltosDeLinea(7)
            + "Al pulsar 'Si' = Simulará que es correcto." + SaltosDeLinea(1)
            + "Al pulsar 'No' = Repetiremos la digitación" + SaltosDeLinea(6));
    QCOMPARE(c.estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
    // A concept that does not exist, then down to the next line: both cells asked.
    QTest::keyClicks(w.Flex1, "zq");
    e.cajas().limpia();
    e.cajas().si().si();
    aCelda(w, 2, kColCdCt);
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("ERROR: Código Cuenta Inexistente"));
    QCOMPARE(e.cajas().cajas()[1].titulo, QString("ERROR: Código Concepto ZQ Inexistente"));
    QCOMPARE(w.Flex1->currentRow(), 1);
    QCOMPARE(w.linea(1).Marca, QString("MOD"));

    // The header first: a reserved counter, then no form.
    const Base& b = Estado().ConexionDalVex;
    const QString antes
        = ValorUnico(b, "SELECT CdCt FROM " + b.tabla("Asien") + " WHERE CdAs = 'ZZ' AND Cola = 1")
              .toString();
    w.txtCdCnt->setFocus();
    e.cajas().limpia();
    e.cajas().ok();
    QTest::keyClicks(w.txtCdCnt, "nd");
    e.cajas().limpia();
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(
        e.cajas().cajas()[0].titulo, QString("ATENCION: Contador Nuevos Documentos RESERVADO AL PROGRAMA"));
    QCOMPARE(e.cajas().cajas()[0].texto,
        SaltosDeLinea(5) + "ATENCION: Es el Contador de " + SaltosDeLinea(1)
            + "Contador Nuevos Documentos Asientos, RESERVADO AL PROGRAMA" + SaltosDeLinea(4));
    QCOMPARE(QApplication::focusWidget(), w.txtCdCnt);
    QTest::keyClicks(w.txtCdCnt, "gr");
    w.cmbFormu->setFocus();
    QTest::keyClick(w.cmbFormu, Qt::Key_Delete);
    e.cajas().limpia();
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("ERROR: Indicar si existe formulario especial"));
    QCOMPARE(e.cajas().cajas()[0].texto,
        SaltosDeLinea(4) + "Indicar tipo de formulario que" + SaltosDeLinea(1)
            + "se utilizará al hacer Asientos" + SaltosDeLinea(3));
    QCOMPARE(QApplication::focusWidget(), w.cmbFormu);
    // With the form back, the account let stand is refused without question.
    w.cmbFormu->setCurrentIndex(w.cmbFormu->findText("NORMAL"));
    e.cajas().limpia();
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("ERROR: Código Cuenta Inexistente"));
    QCOMPARE(e.cajas().cajas()[0].texto, SaltosDeLinea(3) + "Cuenta 4399 Inexistente" + SaltosDeLinea(6));
    QCOMPARE(e.cajas().cajas()[0].estilo & 0x70, int(vbInformation));
    QCOMPARE(w.linea(1).Marca, QString("ERR"));
    QCOMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColCdCt));
    QVERIFY(w.frameDatos->isVisible());
    QCOMPARE(
        ValorUnico(b, "SELECT CdCt FROM " + b.tabla("Asien") + " WHERE CdAs = 'ZZ' AND Cola = 1").toString(),
        antes);
}

// F4 in the header: the code box searches the templates' header rows, the counter box
// the counters; the description and the form combo have no search.
void TstFrmAsien::buscaCabecera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    const Base& b = Estado().ConexionDalVex;
    frmAsienAdo w;
    QStringList pedidas;
    qint64 elegido = 0;
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p.tabla + "|" + p.campos + "|" + p.campoOrden + "|" + p.condicion;
        return elegido;
    };
    Activa(w);
    elegido = ValorUnico(b, "SELECT Recno FROM " + b.tabla("Asien") + " WHERE CdAs = 'ZZ' AND Cola = 0")
                  .toLongLong();
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_F4);
    QCOMPARE(pedidas, QStringList("Asien|Recno,CdAs,TxAs,CdCnt,QueImpto|CdAs|Cola=0"));
    QCOMPARE(w.txtCodRgtro(1)->text(), QString("ZZ"));
    QVERIFY(w.cmdMod->isEnabled());
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.frameDatos->isVisible());
    QVERIFY(!w.cmdBusca->isEnabled());
    QTest::keyClick(w.txtTxAs, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 1);
    QTest::keyClick(w.txtTxAs, Qt::Key_Return);
    QVERIFY(w.cmdBusca->isEnabled());
    elegido
        = ValorUnico(b, "SELECT Recno FROM " + b.tabla("ContarDalVex") + " WHERE CdCnt = 'BA'").toLongLong();
    QTest::keyClick(w.txtCdCnt, Qt::Key_F4);
    QCOMPARE(pedidas.size(), 2);
    QVERIFY(pedidas.last().startsWith("ContarDalVex|Recno, CdCnt, TxCnt|CdCnt|"));
    QCOMPARE(w.txtCdCnt->text(), QString("BA"));
    QVERIFY(w.cmdGraba->isEnabled());
    // Nothing chosen: the box keeps its code.
    elegido = 0;
    QTest::keyClick(w.txtCdCnt, Qt::Key_F4);
    QCOMPARE(w.txtCdCnt->text(), QString("BA"));
    QTest::keyClick(w.txtCdCnt, Qt::Key_Return);
    QVERIFY(!w.cmdBusca->isEnabled());
}


// An IVA_IRPF template reads its first grid row for the 'T' line whatever its mark: a
// first 'T' row marked for deletion passes, and the save deletes it.
void TstFrmAsien::primeraFilaBorrada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    const QString ins = "INSERT INTO " + b.tabla("Asien")
        + " (CdAs, Cola, TxAs, CdCnt, QueImpto, TipoMvto, NdLinIgu, CdCt, CdSe, Dstn, CdCo, TxCo, TipVto, Pts, DoH,"
          " Tpc1, Tpc2) VALUES ('IV', ?, 'IVA', ?, ?, ?, ?, ?, '', '', '', '', ?, 0, ?, 0, 0)";
    const QVariant n;
    QVERIFY(Ejecuta(b, ins, { 0, "GR", "IVA_IRPF", n, n, n, n, n }));
    for (const QVariantList& l : { QVariantList { 1, n, "", "T", 3, "430000000001", "", "H" },
             QVariantList { 2, n, "", "T", 3, "430000000001", "", "H" },
             QVariantList { 3, n, "IVASOP", "I", 1, "570000000001", "TR", "D" },
             QVariantList { 4, n, "", "M", 0, "600000000001", "", "D" } })
        QVERIFY(Ejecuta(b, ins, l));
    frmAsienAdo w;
    abre(w, "IV");
    w.Flex1->setFocus();
    w.Flex1->setCurrentCell(0, w.columna(kColCdCt));
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, w.columna(kColCdCt), 0, w.columna(kColCdCo)), true);
    e.cajas().si();
    QTest::keyClick(w.Flex1, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(w.linea(1).Marca, QString("DEL"));
    e.cajas().limpia();
    e.cajas().ok();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QVERIFY(!w.frameDatos->isVisible());
    QCOMPARE(colas("IV"), QStringList({ "2:430000000001", "3:570000000001", "4:600000000001" }));
}

// Alt+A checks the line it leaves, with its question: answered No the line is "ERR"
// and the cursor back on its account. A line marked for deletion takes no moving key;
// Enter moves on.
void TstFrmAsien::anadeRevisaLaLinea()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Asien") + " SET CdCt = '439900000001' WHERE CdAs = 'ZZ' AND Cola = 2"));
    frmAsienAdo w;
    abre(w, "ZZ");
    aCelda(w, 2, kColCdCt);
    QVERIFY(w.fresco());
    e.cajas().no();
    QTest::keyClick(w.Flex1, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w.numLineas(), 4);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("ERROR: Código Cuenta Inexistente"));
    QCOMPARE(w.linea(2).Marca, QString("ERR"));
    QCOMPARE(w.Flex1->currentRow(), 1);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColCdCt));

    // Leaving it again asks again; Yes lets the cursor on.
    e.cajas().limpia();
    e.cajas().si();
    w.Flex1->setCurrentCell(2, w.columna(kColCdCt));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(w.Flex1->currentRow(), 2);
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(2, w.columna(kColCdCt), 2, w.columna(kColCdCo)), true);
    e.cajas().si();
    QTest::keyClick(w.Flex1, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(w.linea(3).Marca, QString("DEL"));
    QCOMPARE(w.Flex1->currentRow(), 2);
    for (const Qt::Key k : { Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_PageDown, Qt::Key_End })
        QTest::keyClick(w.Flex1, k);
    QCOMPARE(w.Flex1->currentRow(), 2);
    QCOMPARE(w.Flex1->currentColumn(), w.columna(kColCdCt));
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QCOMPARE(w.Flex1->currentRow(), 2);
    QVERIFY(w.Flex1->currentColumn() > w.columna(kColCdCt));
}

// The form combo and the tax-kind picker drop their lists down when they get the
// focus; an arrow moves along the list and Enter chooses.
void TstFrmAsien::listasDesplegadas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    frmAsienAdo w;
    abre(w, "ZZ");
    TecleaEnFoco("\n\n");
    QVERIFY(w.cmbFormu->view()->isVisible());
    QCOMPARE(w.cmbFormu->currentText(), QString("NORMAL"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    TecleaEnFoco("\n");
    QCOMPARE(w.cmbFormu->currentText(), QString("IVA_IRPF"));
    QVERIFY(!w.cmbFormu->view()->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.Flex1);

    aCelda(w, 1, kColQueImpto);
    QTest::keyClick(w.Flex1, Qt::Key_Return);
    QVERIFY(!w.fresco());
    QTest::keyClick(w.Flex1, Qt::Key_F4);
    QVERIFY(w.cmbQueImptos->isVisible());
    QVERIFY(w.cmbQueImptos->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    TecleaEnFoco("\n");
    QVERIFY(!w.cmbQueImptos->isVisible());
    QCOMPARE(w.linea(1).QueImpto, QString("IVAREP"));
}

// Two new templates typed one after the other in the window opened from the menu:
// each save leaves the code box with the focus and the saved code found; New empties
// the description and the form, keeps the counter and starts one new line; the second
// template is typed over the kept counter and stored as the first was.
void TstFrmAsien::dosNuevasSeguidas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(
        b, "INSERT INTO " + b.tabla("ContarDalVex") + " (CdCnt, TxCnt, CntAuto) VALUES ('LQ', 'LIQ', 'S')"));
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    QStringList focos, contadores, filas;
    const bool visto = EnVentanaDelMenu<frmAsienAdo>(principal->accion("mnuAsien"), [&](frmAsienAdo& w) {
        for (const auto& [cd, tx, cnt, formulario] :
            { std::tuple { "lq", "liquidaciones", "lq", QList { Qt::Key_Down, Qt::Key_Up } },
                std::tuple { "rm", "remesas al banco", "gr", QList { Qt::Key_Down, Qt::Key_Down } } }) {
            TecleaEnFoco(QString::fromLatin1(cd) + "\n");
            const LineaPlantilla l = w.linea(1);
            contadores << QStringList { w.txtTxAs->text(), w.txtCdCnt->text(),
                QString::number(w.cmbFormu->currentIndex()), QString::number(w.numLineas()), l.Recno, l.Marca,
                l.Orden }
                              .join(":");
            TecleaEnFoco(QString::fromLatin1(tx) + "\n" + QString::fromLatin1(cnt) + "\n");
            for (const Qt::Key k : formulario)
                QTest::keyClick(QApplication::focusWidget(), k);
            TecleaEnFoco("\n0\nm\n");
            QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
            focos << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())
                    + (w.frameDatos->isVisible() ? " datos" : "") + (w.cmdMod->isEnabled() ? " mod" : "")
                    + (w.cmdNew->isEnabled() ? " new" : "") + (w.cmdSalir->isEnabled() ? " salir" : "");
        }
        auto q = Consulta(b,
            "SELECT CdAs, Cola, CdCnt, QueImpto, TipoMvto FROM " + b.tabla("Asien")
                + " WHERE CdAs IN ('LQ', 'RM') ORDER BY CdAs DESC, Cola");
        while (q && q->next())
            filas << QStringList { q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                q->value(3).toString(), q->value(4).toString() }
                         .join(":");
    });
    QVERIFY(visto);
    QVERIFY2(e.cajas().textos().isEmpty(), qPrintable(e.cajas().textos().join(" | ")));
    QCOMPARE(focos, QStringList({ "txtCodRgtro_1 mod salir", "txtCodRgtro_1 mod salir" }));
    QCOMPARE(contadores, QStringList({ "::-1:1:0:MOD:1", ":LQ:-1:1:0:MOD:1" }));
    QCOMPARE(filas, QStringList({ "RM:0:GR:REMESAS:", "RM:1:::M", "LQ:0:LQ:NORMAL:", "LQ:1:::M" }));
}

// Deleting the whole template deletes the lines shown and the header row; a stored row
// left out at loading (NULL Cola) and a line another workstation added meanwhile stay.
void TstFrmAsien::borraPlantillaDejaLoNoMostrado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(plantilla("ZZ"));
    const Base& b = Estado().ConexionDalVex;
    const QString ins = "INSERT INTO " + b.tabla("Asien") + " (CdAs, Cola, TipoMvto, CdCt) VALUES ('ZZ', ?, 'M', ?)";
    QVERIFY(Ejecuta(b, ins, { QVariant(), "570000000001" }));
    e.cajas().ok();
    frmAsienAdo w;
    abre(w, "ZZ");
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Valor NULO inesperado en el Campo 'Cola'"));
    QCOMPARE(w.numLineas(), 3);
    QVERIFY(Ejecuta(b, ins, { 4, "600000000001" }));
    aCelda(w, 3, kColTxCo);
    w.Flex1->setRangeSelected(QTableWidgetSelectionRange(0, w.columna(kColCdCt), 2, w.columna(kColTxCo)), true);
    e.cajas().limpia();
    e.cajas().si().si().si();
    QTest::keyClick(w.Flex1, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(e.cajas().cajas().size(), 3);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Asien") + " WHERE CdAs = 'ZZ' AND Cola IS NULL").toInt(), 1);
    QCOMPARE(colas("ZZ"), QStringList({ "4:600000000001" }));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Asien") + " WHERE CdAs = 'ZZ' AND Cola = 0").toInt(), 0);
}

QTEST_MAIN(TstFrmAsien)
#include "tst_frmasien.moc"
