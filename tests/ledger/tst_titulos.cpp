#include "BuscaDelPrograma.h"
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "OcupadaQueSuelta.h"
#include "FixtureDalVex.h"
#include "PrincipalConta.h"
#include "SesionPrueba.h"
#include "Teclea.h"
#include "VentanaDelMenu.h"
#include "TextosRecortados.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunOperativa.h"
#include "accounting/FunRldMayor.h"
#include "accounting/FunTitulos.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/FunFicherosConta.h"
#include "ledger/frmRldMayorAdo.h"
#include "ledger/frmTextoClavesAdo.h"
#include "ledger/frmTituloAdo.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsDalVexTitulos.h"
#include "core/FunTablas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QAction>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Titles, kinds, accounts with the yearly sums of both open years, key captions and
// an empty relations table.
bool prepara(SesionPrueba& s)
{
    if (!PreparaBases(s))
        return false;
    PonEjercicios(1, 2025);
    const Base b = Estado().ConexionDalVex;
    const MedidasDalVex m = MedidasDeConstantes();
    return CreaTablaTitulo(b, m, false) && CreaTablaOperati(b, m) && CreaCuenta(b) && CreaSubCta(b, "24")
        && CreaSubCta(b, "25") && CreaTablaTextoClaves(b) && CreaTablaTxPorTi(b, m) && CreaTablaTxPorClv(b, m)
        && CreaTablaRldMayor(b, m) && Ejecuta(b, "DELETE FROM " + b.tabla("RldMayor"));
}

bool titulo(const QString& cd, const QString& tx, const QVariant& ap = {}, const QVariant& tb = {},
    const QVariant& lg = {})
{
    const Base& b = Estado().ConexionDalVex;
    return Ejecuta(b, "INSERT INTO " + b.tabla("Titulo") + " (CdTi, TxTi, ActPas, TerBan, LgSubC) VALUES (?, ?, ?, ?, ?)",
        { cd, tx, ap, tb, lg });
}

// The parents of the customers' ledgers: "4", "43" and "430" of kind "A" "T".
bool clientes()
{
    return titulo("4", "ACREEDORES Y DEUDORES") && titulo("43", "CLIENTES") && titulo("430", "CLIENTES", "A", "T");
}

QVariant campoTitulo(const QString& campo, const QString& cd)
{
    const Base& b = Estado().ConexionDalVex;
    return ValorUnico(b, "SELECT " + campo + " FROM " + b.tabla("Titulo") + " WHERE CdTi = ?", { cd });
}

int cuenta(const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    const Base& b = Estado().ConexionDalVex;
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(tabla) + " WHERE " + condicion, valores).toInt();
}

// A level-4 title as a check sees it: kind "A" "T", manual codes of free length.
TituloEnPantalla ledger(const QString& cd)
{
    TituloEnPantalla t;
    t.CdTi = cd;
    t.TxTi = QStringLiteral("CLIENTES");
    t.ActPas = QStringLiteral("A");
    t.TerBan = QStringLiteral("T");
    t.LgSubC = QStringLiteral("0");
    t.DaAltas = Casilla3::Marcada;
    t.CodAuto = Casilla3::Clara;
    t.PideClaves = QStringList(20, QStringLiteral("N"));
    return t;
}

void relaciona(const QString& base, const QString& rela)
{
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("RldMayor") + " (MyorBase, MyorRela) VALUES (?, ?)", { base, rela }));
}

QStringList relacionados(const QString& base) { return LeeRelacionados(base).value_or(QStringList { "?" }); }

} // namespace

class TstTitulos : public QObject
{
    Q_OBJECT
private slots:
    void tituloNuevo_data() { FilasMotor(); }
    void tituloNuevo();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    void cadenaDeEnter_data() { FilasMotor(); }
    void cadenaDeEnter();
    void buscaDesdeMenu_data() { FilasMotor(); }
    void buscaDesdeMenu();
    void controles_data() { FilasMotor(); }
    void controles();
    void operativa_data() { FilasMotor(); }
    void operativa();
    void reglasDelTipoAlGrabar_data() { FilasMotor(); }
    void reglasDelTipoAlGrabar();
    void anula_data() { FilasMotor(); }
    void anula();
    void relaciones_data() { FilasMotor(); }
    void relaciones();
    void relacionesDesdeMenu_data() { FilasMotor(); }
    void relacionesDesdeMenu();
    void buscaBase_data() { FilasMotor(); }
    void buscaBase();
    void ocupadaNoGrabaNada_data();
    void ocupadaNoGrabaNada();
    void ultimaSubcuentaDeOtro_data() { FilasMotor(); }
    void busquedaFallida();
    void ultimaSubcuentaDeOtro();
    void ultimaSubcuentaAlModificar_data() { FilasMotor(); }
    void ultimaSubcuentaAlModificar();
    void menuMantenimientosRelaciones_data() { FilasMotor(); }
    void menuMantenimientosRelaciones();
};

// The code finds the parents level by level; a new ledger takes its kind from its
// parent and its defaults from the kind; a stored title with odd flags shows them.
void TstTitulos::tituloNuevo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(titulo("4", "ACREEDORES Y DEUDORES"));
    QVERIFY(titulo("43", "CLIENTES"));
    QVERIFY(titulo("430", "CLIENTES", "A", "T"));
    e.cajas().aceptaAvisos();
    frmTituloAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    // The boxes as wide as their letters "W": the code, each title's text, the last
    // sub-account.
    const ConstantesDalVex& k = Constantes();
    const auto letras = [&w](int n) { return QFontMetrics(w.font()).horizontalAdvance(QString(n, 'W')); };
    QCOMPARE(cd->width(), letras(k.LongTit4));
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(w.txtTxTit[n]->width(), letras(k.LongTxTi));
    QCOMPARE(w.txtUltSubCta->width(), letras(k.LongCdCt - k.LongTit4));
    QCOMPARE(w.lblTxTi->text(), QString("Indicar Código Titulo de Mayor"));
    QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecucion del Programa Actual"));
    QVERIFY(!w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
    QCOMPARE(cd->maxLength(), 1);
    // Digits only; each title found lets one more level be typed.
    QTest::keyClicks(cd, "x4");
    QCOMPARE(cd->text(), QString("4"));
    QCOMPARE(w.txtTxTit[1]->text(), QString("ACREEDORES Y DEUDORES"));
    QTest::keyClicks(cd, "30");
    QCOMPARE(w.txtTxTit[3]->text(), QString("CLIENTES"));
    QCOMPARE(w.txtActPas[3]->text(), QString("A"));
    QVERIFY(w.cmdMod->isEnabled());
    QTest::keyClicks(cd, "1");
    QCOMPARE(cd->text(), QString("4301"));
    QCOMPARE(w.lblTxTi->text(), QString("Titulo de Mayor Inexistente"));
    QVERIFY(w.cmdNew->isEnabled());
    QCOMPARE(w.txtActPas[4]->text(), QString("A"));
    QCOMPARE(w.txtTerBan[4]->text(), QString("T"));

    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(w.frameExtras->isVisible());
    QVERIFY(w.sstDatos->isTabEnabled(2));
    QCOMPARE(w.cheDaAltas->marca(), Casilla3::Marcada);
    QCOMPARE(w.cheCodAuto->marca(), Casilla3::Clara);
    QCOMPARE(w.txtLgSubCta->text(), QString("0"));
    QCOMPARE(w.txtUltSubCta->text(), QString());
    for (const QLineEdit* sn : w.txtSN)
        QCOMPARE(sn->text(), QString("N"));
    // Kind "A" "T" asks for tax, bank and conditions data, not amortisation.
    QCOMPARE(w.cheNif->marca(), Casilla3::Marcada);
    QCOMPARE(w.cheDtsBco->marca(), Casilla3::Marcada);
    QCOMPARE(w.cheAnexBco->marca(), Casilla3::Marcada);
    QCOMPARE(w.cheAmorti->marca(), Casilla3::Clara);
    QVERIFY(!w.frameEspecial[0]->isVisibleTo(&w) && !w.frameEspecial[1]->isVisibleTo(&w));
    QVERIFY(!w.cmdGraba->isEnabled() && !w.cmdSalir->isEnabled());
    QVERIFY(w.txtTxTit[4]->hasFocus());
    QTest::keyClicks(w.txtTxTit[4], "clientes euro");
    QCOMPARE(w.txtTxTit[4]->text(), QString("CLIENTES EURO"));
    // The Enter chain: kind, bank letter, then the sub-account length.
    QTest::keyClick(w.txtTxTit[4], Qt::Key_Return);
    QVERIFY(w.txtActPas[4]->hasFocus());
    QTest::keyClick(w.txtActPas[4], Qt::Key_Return);
    QTest::keyClick(w.txtTerBan[4], Qt::Key_Return);
    QVERIFY(w.txtLgSubCta->hasFocus());
    // A key flag takes S or N only; the kind menu writes its letter.
    w.txtSN[3]->setText("");
    QTest::keyClicks(w.txtSN[3], "xs");
    QCOMPARE(w.txtSN[3]->text(), QString("S"));
    w.mnuTerBan[4]->actions().at(1)->trigger();
    QCOMPARE(w.txtTerBan[4]->text(), QString("B"));
    w.mnuTerBan[4]->actions().at(0)->trigger();
    w.cmdGraba->click();
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(campoTitulo("TxTi", "4301").toString(), QString("CLIENTES EURO"));
    QCOMPARE(campoTitulo("PideClaves", "4301").toString(), QString("NNNSNNNNNNNNNNNNNNNN"));
    QCOMPARE(campoTitulo("PideNif", "4301").toString(), QString("S"));
    QCOMPARE(campoTitulo("PideAmorti", "4301").toString(), QString("N"));
    QCOMPARE(campoTitulo("OperDeHa", "4301").toString(), QString("00"));
    QCOMPARE(campoTitulo("OperVto", "4301").toString(), QString("AL"));
    QVERIFY(w.cmdMod->isEnabled());

    // Stored flags out of shape: nineteen key letters show "X" everywhere, a Null flag grey.
    const Base& b = Estado().ConexionDalVex;
    const auto desordena = [&] {
        QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Titulo") + " SET PideClaves = ?, DaAltas = NULL, LgSubC = NULL WHERE CdTi = ?",
            { QString(19, 'S'), "4301" }));
        cd->setText("430");
        cd->setText("4301");
        w.cmdMod->click();
    };
    desordena();
    for (const QLineEdit* sn : w.txtSN)
        QCOMPARE(sn->text(), QString("X"));
    QCOMPARE(w.cheDaAltas->marca(), Casilla3::Gris);
    QCOMPARE(w.txtLgSubCta->text(), QString("0"));
    QVERIFY(!w.cmdGraba->isEnabled());
    QTest::keyClick(w.txtTxTit[4], Qt::Key_S);
    // A grey new-account flag passes the checks.
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Solo 'S' o 'N' para prohibir o no pedir claves"));
    for (QLineEdit* sn : w.txtSN) {
        sn->setFocus();
        sn->selectAll();
        QTest::keyClick(sn, Qt::Key_N);
    }
    QCOMPARE(w.cheDaAltas->marca(), Casilla3::Gris);
    const int cajas = e.cajas().cajas().size();
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), cajas);
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(campoTitulo("PideClaves", "4301").toString(), QString(20, 'N'));
    // Left as it was, the grey flag is not written.
    QVERIFY(campoTitulo("DaAltas", "4301").isNull());
    desordena();
    // A click never makes a box grey again.
    w.cheDaAltas->click();
    QCOMPARE(w.cheDaAltas->marca(), Casilla3::Marcada);
    w.cheDaAltas->click();
    QCOMPARE(w.cheDaAltas->marca(), Casilla3::Clara);
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Solo 'S' o 'N' para prohibir o no pedir claves"));
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QVERIFY(w.txtSN[0]->hasFocus());
    // The key captions of the title: the general ones until the title has its own, which
    // the tab shows when it is selected again. The tab holds no button of its own.
    QCOMPARE(w.lblTextoClave[15]->text(), QString("CódAsto IvaSimple y Especiales"));
    QVERIFY(w.sstDatos->widget(1)->findChildren<QPushButton*>().isEmpty());
    {
        frmTextoClavesAdo t(nullptr, "4301");
        t.show();
        QTest::keyClicks(t.txtTxClave[0], "zona");
        t.cmdGraba->click();
    }
    w.sstDatos->setCurrentIndex(0);
    w.sstDatos->setCurrentIndex(1);
    QCOMPARE(w.lblTextoClave[0]->text(), QString("Zona"));
    QCOMPARE(w.lblTextoClave[1]->text(), QString("Sin Definir Texto 01"));

    // Undo asks on two lines; No keeps the edit in the level's description.
    e.cajas().no();
    w.cmdUndo->click();
    QCOMPARE(e.cajas().cajas().last().texto,
        SaltosDeLinea(4) + "¿Desea perder las Modificaciones " + SaltosDeLinea(4) + "Realizadas en el Registro?"
            + SaltosDeLinea(3));
    QCOMPARE(e.cajas().cajas().last().estilo, int(vbYesNo | vbQuestion | vbDefaultButton2));
    QVERIFY(w.txtTxTit[4]->hasFocus());
    e.cajas().si();
    w.cmdUndo->click();
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// From the menu, by the keyboard: a level-2 title edited alone, Undo answered No and
// Yes, Esc in the code, the kind shown over the other tabs, and a ledger that another
// workstation deleted before Mod.
void TstTitulos::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(clientes());
    QVERIFY(titulo("4300", "CLIENTES EURO", "A", "T", 8));
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmTituloAdo>(principal->accion("mnuTitulo"), [&](frmTituloAdo& w) {
        QLineEdit* cd = w.txtCodRgtro(1);
        QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero TITULO"));
        QCOMPARE(w.lblTxTi->text(), QString("Indicar Código Titulo de Mayor"));
        QVERIFY(cd->hasFocus());
        QVERIFY(!w.cmdNew->isEnabled() && !w.cmdMod->isEnabled() && !w.sstDatos->isEnabled());
        QVERIFY(w.cmdBusca->isEnabled() && w.cmdSalir->isEnabled());

        // A level-2 title: only its description opens; the other tabs stay closed.
        TecleaEnFoco("43\n");
        QVERIFY(w.txtTxTit[2]->hasFocus());
        for (int n : { 1, 3, 4 })
            QVERIFY(!w.txtTxTit[n]->isEnabled());
        for (int i : { 1, 2, 3 })
            QVERIFY(!w.sstDatos->isTabEnabled(i));
        QVERIFY(!w.frameExtras->isVisible());
        QVERIFY(w.cmdAnula->isEnabled() && !w.cmdGraba->isEnabled() && !w.cmdSalir->isEnabled());
        QVERIFY(!w.cmdBusca->isEnabled());
        TecleaEnFoco("s");
        QVERIFY(w.cmdGraba->isEnabled());
        e.cajas().no();
        w.cmdUndo->click();
        QVERIFY(w.txtTxTit[2]->hasFocus());
        QVERIFY(w.cmdGraba->isEnabled());
        e.cajas().si();
        w.cmdUndo->click();
        QVERIFY(cd->hasFocus());
        QCOMPARE(w.txtTxTit[2]->text(), QString("CLIENTES"));
        QCOMPARE(campoTitulo("TxTi", "43").toString(), QString("CLIENTES"));

        // Esc puts back the code the box was entered with, and its rows.
        QTest::keyClick(cd, Qt::Key_End);
        TecleaEnFoco("0");
        QCOMPARE(w.txtActPas[3]->text(), QString("A"));
        TecleaEnFoco("\x1b");
        QCOMPARE(cd->text(), QString("43"));
        QCOMPARE(w.txtTxTit[3]->text(), QString());
        QVERIFY(w.cmdMod->isEnabled());

        // The ledger's kind over the other tabs; the first tab hides it.
        cd->setFocus();
        QTest::keyClick(cd, Qt::Key_End);
        TecleaEnFoco("00\n");
        QVERIFY(w.txtTxTit[4]->hasFocus());
        QTabBar* pestanas = w.sstDatos->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
        QCOMPARE(w.sstDatos->currentIndex(), 1);
        QVERIFY(w.lblTipoCuenta->isVisible());
        QCOMPARE(w.lblTipoCuenta->text(), QString("A   T"));
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        QVERIFY(!w.lblTipoCuenta->isVisible());
        QVERIFY(!w.cmdGraba->isEnabled());
        w.cmdUndo->click();
        QVERIFY(cd->hasFocus());

        // Deleted by another after the look-up: Mod tells so and fills nothing; Undo
        // then offers New.
        const Base& b = Estado().ConexionDalVex;
        QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Titulo") + " WHERE CdTi = '4300'"));
        QVERIFY(w.cmdMod->isEnabled());
        e.cajas().ok();
        TecleaEnFoco("\n");
        const Caja c = e.cajas().cajas().last();
        QCOMPARE(c.titulo, QString("Desaparecido el Mayor 4300"));
        QCOMPARE(c.texto, EnMarco("Desaparecido el Mayor 4300"));
        QCOMPARE(c.estilo, int(vbCritical));
        QVERIFY(w.cmdUndo->isEnabled() && !w.cmdGraba->isEnabled());
        w.cmdUndo->click();
        QVERIFY(cd->hasFocus());
        QCOMPARE(w.lblTxTi->text(), QString("Titulo de Mayor Inexistente"));
        QVERIFY(w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A new ledger from the menu, by Enter alone: the fields' chain from the description to
// the keys tab and on to the posting rules, with the kind boxes' filters and Esc in a
// check box; then a level-3 title's chain ends on Undo, and Save, which stores it all.
void TstTitulos::cadenaDeEnter()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(clientes());
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    const auto foco = [] { return QApplication::focusWidget(); };
    const auto tecla = [&](Qt::Key k) { QTest::keyClick(foco(), k); };
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmTituloAdo>(principal->accion("mnuTitulo"), [&](frmTituloAdo& w) {
        QTest::keyClicks(foco(), "4302");
        QVERIFY(w.cmdNew->isEnabled());
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtTxTit[4]));
        QTest::keyClicks(foco(), "clientes dos");
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtActPas[4]));
        // A kind box takes one letter of its own set, in capitals.
        w.txtActPas[4]->selectAll();
        QTest::keyClicks(foco(), "xp");
        QCOMPARE(w.txtActPas[4]->text(), QString("P"));
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtTerBan[4]));
        w.txtTerBan[4]->selectAll();
        tecla(Qt::Key_Backspace);
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtTerBan[4]));
        QTest::keyClicks(foco(), "bn");
        QCOMPARE(w.txtTerBan[4]->text(), QString("B"));
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtLgSubCta));
        w.txtLgSubCta->selectAll();
        QTest::keyClicks(foco(), "x123");
        QCOMPARE(w.txtLgSubCta->text(), QString("12"));
        QVERIFY(w.cmdGraba->isEnabled());
        w.txtLgSubCta->selectAll();
        QTest::keyClicks(foco(), "8");
        const QList<QWidget*> cadena { w.cheDaAltas, w.cheCodAuto, w.txtUltSubCta, w.cheNif, w.cheDtsBco,
            w.cheAnexBco, w.cheAmorti };
        for (QWidget* siguiente : cadena) {
            tecla(Qt::Key_Return);
            QCOMPARE(foco(), siguiente);
        }
        // Esc in a data sheet box is discarded.
        tecla(Qt::Key_Escape);
        QCOMPARE(foco(), static_cast<QWidget*>(w.cheAmorti));
        tecla(Qt::Key_Return);
        QCOMPARE(w.sstDatos->currentIndex(), 1);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtSN[0]));
        QTest::keyClicks(foco(), "s");
        QCOMPARE(w.txtSN[0]->text(), QString("S"));
        for (int i = 0; i < 20; ++i)
            tecla(Qt::Key_Return);
        QCOMPARE(w.sstDatos->currentIndex(), 2);
        w.cmdGraba->click();
        QCOMPARE(campoTitulo("TxTi", "4302").toString(), QString("CLIENTES DOS"));
        QCOMPARE(campoTitulo("ActPas", "4302").toString(), QString("P"));
        QCOMPARE(campoTitulo("TerBan", "4302").toString(), QString("B"));
        QCOMPARE(campoTitulo("LgSubC", "4302").toInt(), 8);
        QCOMPARE(campoTitulo("PideClaves", "4302").toString(), "S" + QString(19, 'N'));
        QVERIFY(foco() == w.txtCodRgtro(1));

        // A level-3 title: description, kind, bank letter, then Undo with nothing changed.
        QTest::keyClick(foco(), Qt::Key_End);
        tecla(Qt::Key_Backspace);
        QCOMPARE(w.txtCodRgtro(1)->text(), QString("430"));
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtTxTit[3]));
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.txtActPas[3]));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        QCOMPARE(foco(), static_cast<QWidget*>(w.cmdUndo));
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The title window's two searches from the menu, in the program's search dialog: every
// title in code order from the empty code, the one chosen shown as if typed; then the
// accounts of the ledger from the last sub-account typed, the one chosen written less
// the title's code.
void TstTitulos::buscaDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(clientes());
    QVERIFY(titulo("4300", "CLIENTES EURO", "A", "T", 8));
    const Base& b = Estado().ConexionDalVex;
    // The accounts' table as the program builds it: the search lists its tax columns.
    QVERIFY(BorraTabla(b, "Cuenta") && CreaTablaCuenta(b, MedidasDeConstantes()));
    for (const auto& [cd, tx] : { std::pair { "430012000001", "CLIENTE DOCE" }, { "430099000001", "OTRO" } })
        QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Cuenta") + " (CdCt, TxCt) VALUES (?, ?)", { cd, tx }));
    const BuscaDelPrograma busca;
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmTituloAdo>(principal->accion("mnuTitulo"), [&](frmTituloAdo& w) {
        QAction f4;
        connect(&f4, &QAction::triggered, &w, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4); });
        QStringList titulos;
        QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
            titulos = ColumnaDeBusca(f, "CdTi");
            QTest::keyClicks(f.txtFiltro(), "4300");
            QTest::keyClick(f.txtFiltro(), Qt::Key_Return);
        }));
        QCOMPARE(titulos.mid(0, 4), QStringList({ "4", "43", "430", "4300" }));
        if (!w.isActiveWindow())
            QVERIFY(MuestraActiva(w));
        QLineEdit* cd = w.txtCodRgtro(1);
        QCOMPARE(cd->text(), QString("4300"));
        QCOMPARE(w.txtTxTit[1]->text(), QString("ACREEDORES Y DEUDORES"));
        QCOMPARE(w.txtTxTit[3]->text(), QString("CLIENTES"));
        QCOMPARE(w.txtTxTit[4]->text(), QString("CLIENTES EURO"));
        QVERIFY(w.cmdMod->isEnabled());
        QVERIFY(cd->hasFocus());

        QTest::keyClick(cd, Qt::Key_Return);
        w.txtUltSubCta->setFocus();
        QTest::keyClicks(w.txtUltSubCta, "12");
        QStringList cuentas;
        QVERIFY(EnVentanaDelMenu<frmBusca>(&f4, [&](frmBusca& f) {
            cuentas = ColumnaDeBusca(f, "CdCt");
            QTest::keyClick(f.Flex1(), Qt::Key_Return);
        }));
        if (!w.isActiveWindow())
            QVERIFY(MuestraActiva(w));
        QCOMPARE(cuentas, QStringList({ "430012000001" }));
        QCOMPARE(w.txtUltSubCta->text(), QString("12000001"));
        QCOMPARE(w.lblTxCt->text(), QString("CLIENTE DOCE"));
        QVERIFY(w.cmdGraba->isEnabled());
        QVERIFY(w.txtUltSubCta->hasFocus());
        // The same by the Search button.
        w.txtUltSubCta->selectAll();
        QTest::keyClicks(w.txtUltSubCta, "99");
        QCOMPARE(w.lblTxCt->text(), QString("Cuenta Inexistente"));
        QAction boton;
        connect(&boton, &QAction::triggered, &w, [&w] { QTest::mouseClick(w.cmdBusca, Qt::LeftButton); });
        QVERIFY(EnVentanaDelMenu<frmBusca>(&boton, [&](frmBusca& f) { QTest::keyClick(f.Flex1(), Qt::Key_Return); }));
        if (!w.isActiveWindow())
            QVERIFY(MuestraActiva(w));
        QCOMPARE(w.txtUltSubCta->text(), QString("99000001"));
        QCOMPARE(w.lblTxCt->text(), QString("OTRO"));
        e.cajas().si();
        w.cmdUndo->click();
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The checks before saving, in their order, on the title as the screen holds it.
void TstTitulos::controles()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    Constantes().LongCdCt = 12;
    QVERIFY(AltaCuenta(Estado().ConexionDalVex, "430000000009"));
    QVERIFY(AltaCuenta(Estado().ConexionDalVex, "430000000012"));
    QVERIFY(AltaCuenta(Estado().ConexionDalVex, "430000000010"));
    const QString longitud = "Error al Indicar la Longitud del Código de la Subcuenta";
    const QString pendiente = "Pendiente Indicar Opciones.";
    struct Caso {
        const char* nombre;
        std::function<void(TituloEnPantalla&)> cambia;
        QString aviso; // the box's title or a line of its text; empty: passes
        CampoTitulo campo;
    };
    auto automatico = [](const char* lg, const char* ult) {
        return [=](TituloEnPantalla& t) {
            t.CodAuto = Casilla3::Marcada;
            t.LgSubC = lg;
            t.UltSubC = ult;
        };
    };
    const QList<Caso> casos {
        { "manual 8", [](TituloEnPantalla& t) { t.LgSubC = "8"; }, {}, CampoTitulo::TxTit },
        { "manual 9", [](TituloEnPantalla& t) { t.LgSubC = "9"; }, longitud, CampoTitulo::LgSubCta },
        { "manual with last", [](TituloEnPantalla& t) { t.UltSubC = "1"; }, "ERROR: Código Subcuenta.",
            CampoTitulo::UltSubCta },
        { "automatic 9", automatico("9", "000000009"), longitud, CampoTitulo::LgSubCta },
        { "automatic 0", automatico("0", ""), "Se dice que el Código de la Subcuenta", CampoTitulo::LgSubCta },
        { "automatic 8 last", automatico("8", "00000012"), {}, CampoTitulo::TxTit },
        { "automatic 5 empty", automatico("5", ""), "ERROR: Longitud Código Subcuenta.", CampoTitulo::LgSubCta },
        { "J in 7", [](TituloEnPantalla& t) { t.CdTi = "712"; t.ActPas = "J"; t.TerBan = "N"; },
            "El Tipo «J» solo se usa en los Grupos 8 y 9", CampoTitulo::ActPas },
        { "J in 8", [](TituloEnPantalla& t) { t.CdTi = "812"; t.ActPas = "J"; t.TerBan = "N"; }, {}, CampoTitulo::TxTit },
        { "bank letter", [](TituloEnPantalla& t) { t.TerBan = "X"; },
            "Error al indicar si el Titulo es de Terceros, Bancos, Inmovilizado o Normal", CampoTitulo::TerBan },
        { "grey new accounts", [](TituloEnPantalla& t) { t.DaAltas = Casilla3::Gris; }, {}, CampoTitulo::TxTit },
        { "grey code, checked as manual", [](TituloEnPantalla& t) { t.CodAuto = Casilla3::Gris; t.UltSubC = "1"; },
            "ERROR: Código Subcuenta.", CampoTitulo::UltSubCta },
        { "grey tax data", [](TituloEnPantalla& t) { t.PideNif = Casilla3::Gris; }, pendiente, CampoTitulo::Nif },
        { "special side", [](TituloEnPantalla& t) { t.Especial[1] = true; }, "ERROR: Operativa HABER Incompleta",
            CampoTitulo::Pestanas },
        { "level 2 only text", [](TituloEnPantalla& t) { t.CdTi = "43"; t.ActPas = "Z"; }, {}, CampoTitulo::TxTit },
        { "no text", [](TituloEnPantalla& t) { t.TxTi.clear(); }, "Error al indicar Descripción del Titulo de Mayor",
            CampoTitulo::TxTit },
    };
    e.cajas().aceptaAvisos();
    for (const Caso& c : casos) {
        TituloEnPantalla t = ledger("4300");
        c.cambia(t);
        std::optional<QVariantList> operati;
        const qsizetype antes = e.cajas().cajas().size();
        const auto fallo = ControlaDatosTitulo(t, &operati);
        QVERIFY2(fallo.has_value() == !c.aviso.isEmpty(), c.nombre);
        if (fallo) {
            QCOMPARE(e.cajas().cajas().size(), antes + 1);
            const Caja& caja = e.cajas().cajas().last();
            QVERIFY2(caja.titulo == c.aviso || caja.texto.contains(c.aviso), c.nombre);
            QVERIFY2(fallo->campo == c.campo, c.nombre);
        }
    }
    // A kind without rules is added once with its defaults.
    QVERIFY(Ejecuta(Estado().ConexionDalVex, "DELETE FROM " + Estado().ConexionDalVex.tabla("Operati") + " WHERE ActPas = 'G'"));
    TituloEnPantalla g = ledger("6000");
    g.ActPas = "G";
    g.TerBan = "N";
    std::optional<QVariantList> operati;
    QVERIFY(!ControlaDatosTitulo(g, &operati));
    QCOMPARE(operati->value(2).toString(), QString("LL"));
    // A kind the base refuses to add: the check shows the error box, then the kind is
    // not provided.
    {
        const Base& d = Estado().ConexionDalVex;
        QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Operati") + " WHERE ActPas = 'G'"));
        QVERIFY(Ejecuta(d, motor == Motor::SQLite
                ? "CREATE TRIGGER " + d.esquema() + ".Operati_Veta BEFORE INSERT ON Operati BEGIN SELECT RAISE(ABORT, 'vetada'); END"
                : "ALTER TABLE " + d.tabla("Operati") + " ADD CONSTRAINT Operati_Veta CHECK (ActPas <> 'G')"));
        const qsizetype antes = e.cajas().cajas().size();
        QVERIFY(ControlaDatosTitulo(g, &operati));
        QCOMPARE(e.cajas().cajas().size(), antes + 2);
        QCOMPARE(e.cajas().cajas().value(antes).titulo, QString("Descripción del Error Producido"));
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Tipo de Cuenta no prevista en esta contabilidad"));
        QCOMPARE(cuenta("Operati", "ActPas = ?", { "G" }), 0);
        QVERIFY(Ejecuta(d, motor == Motor::SQLite ? "DROP TRIGGER " + d.esquema() + ".Operati_Veta"
                                                  : "ALTER TABLE " + d.tabla("Operati") + " DROP CONSTRAINT Operati_Veta"));
    }

    // The last sub-account is the highest code under the title, in whatever order the
    // accounts were added.
    TituloEnPantalla a = ledger("4300");
    automatico("8", "00000010")(a);
    e.cajas().no();
    QVERIFY(ControlaDatosTitulo(a, &operati));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("La SubCuenta indicada, NO ES la Ultima"));
    automatico("8", "00000099")(a);
    e.cajas().si();
    QVERIFY(!ControlaDatosTitulo(a, &operati));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Ultima Subcuenta Inexistente"));

    // The 1990 chart knows no kind "J" and adds no kind.
    Estado().NombrePrograma = "velmor07";
    TituloEnPantalla j = ledger("812");
    j.ActPas = "J";
    j.TerBan = "N";
    QVERIFY(ControlaDatosTitulo(j, &operati));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Los Titulos solo son: A=Activo, P=Pasivo y G=Gestión"));
    QVERIFY(Ejecuta(Estado().ConexionDalVex, "DELETE FROM " + Estado().ConexionDalVex.tabla("Operati") + " WHERE ActPas = 'G'"));
    QVERIFY(ControlaDatosTitulo(g, &operati));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Tipo de Cuenta no prevista en esta contabilidad"));
    QCOMPARE(cuenta("Operati", "ActPas = ?", { "G" }), 0);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A special side keeps the title's own letters; the other side copies its kind's, and
// the entry rules read each side from where it belongs.
void TstTitulos::operativa()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(titulo("4", "ACREEDORES Y DEUDORES"));
    QVERIFY(titulo("43", "CLIENTES"));
    QVERIFY(titulo("430", "CLIENTES", "A", "T"));
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Operati") + " SET OperVto = 'EL', OperCdDo = 'SL' WHERE ActPas = 'A' AND TerBan = 'T'"));
    Constantes().ComoCdSe = 0;
    e.cajas().aceptaAvisos();
    frmTituloAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "4305");
    w.cmdNew->click();
    QTest::keyClicks(w.txtTxTit[4], "clientes dudosos");
    w.sstDatos->setCurrentIndex(2);
    // The debit side of a new title starts from its kind's letters.
    w.checkEspecial[0]->click();
    QVERIFY(w.frameEspecial[0]->isVisible() && w.frameEspecial[0]->isEnabled());
    QCOMPARE(w.letrasLado(0), QString("NNLLSE"));
    // Sections unused: "No", fixed.
    QVERIFY(!w.frameGrupo[0][0]->isEnabled());
    w.opb[0][5]->button(1)->click();
    // Every tab shows its texts whole.
    QStringList recortados;
    for (int i : { 2, 1, 3, 0 }) {
        w.sstDatos->setCurrentIndex(i);
        recortados << TextosRecortados(&w);
    }
    QVERIFY2(recortados.isEmpty(), qPrintable(recortados.join('\n')));
    w.cmdGraba->click();
    QVERIFY(w.frameCodigo->isEnabled());
    QCOMPARE(campoTitulo("OperVto", "4305").toString(), QString("AL"));
    QCOMPARE(campoTitulo("OperDeHa", "4305").toString(), QString("10"));
    QCOMPARE(campoTitulo("OperCdSe", "4305").toString(), QString("NN"));
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Operati") + " SET OperVto = 'EN' WHERE ActPas = 'A' AND TerBan = 'T'"));
    RegOperativa r;
    QVERIFY(TraeOperativaTitulo("430500000001", r, 4));
    QCOMPARE(r.OperVtoD, QString("A"));
    QCOMPARE(r.OperVtoH, QString("N"));

    // Shown again: the debit side special with its own letters, the credit side hidden.
    w.cmdMod->click();
    QCOMPARE(w.checkEspecial[0]->marca(), Casilla3::Marcada);
    QCOMPARE(w.letrasLado(0), QString("NNLLSA"));
    QVERIFY(!w.frameEspecial[1]->isVisibleTo(&w));
    QVERIFY(!w.cmdGraba->isEnabled());
    // A side unchecked follows its kind, shown but locked.
    w.sstDatos->setCurrentIndex(2);
    w.checkEspecial[0]->click();
    QVERIFY(w.frameEspecial[0]->isVisible() && !w.frameEspecial[0]->isEnabled());
    QCOMPARE(w.letrasLado(0), QString("NNLLSE"));
    w.cmdGraba->click();
    QCOMPARE(campoTitulo("OperDeHa", "4305").toString(), QString("00"));
    QCOMPARE(campoTitulo("OperVto", "4305").toString(), QString("EN"));

    // A new level-2 title writes its code and text alone.
    w.txtCodRgtro(1)->setText("4");
    QTest::keyClicks(w.txtCodRgtro(1), "4");
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(!w.sstDatos->isTabEnabled(1));
    QVERIFY(!w.frameExtras->isVisibleTo(&w));
    QVERIFY(w.txtTxTit[2]->hasFocus());
    QTest::keyClicks(w.txtTxTit[2], "deudores");
    QTest::keyClick(w.txtTxTit[2], Qt::Key_Return);
    QVERIFY(w.cmdGraba->hasFocus());
    w.cmdGraba->click();
    QCOMPARE(campoTitulo("TxTi", "44").toString(), QString("DEUDORES"));
    for (const char* c : { "ActPas", "TerBan", "LgSubC", "PideClaves", "OperDeHa", "OperVto" })
        QVERIFY2(campoTitulo(c, "44").isNull(), c);
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A saved title stores its kind's letters of today for the sides that follow it: a side
// made special later starts from them, not from the letters of an earlier save.
void TstTitulos::reglasDelTipoAlGrabar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(titulo("4", "ACREEDORES Y DEUDORES"));
    QVERIFY(titulo("43", "CLIENTES"));
    QVERIFY(titulo("430", "CLIENTES", "A", "T"));
    QVERIFY(titulo("4305", "CLIENTES DUDOSOS", "A", "T", 0));
    QVERIFY(Ejecuta(b,
        "UPDATE " + b.tabla("Titulo")
            + " SET DaAltas = 'S', CodAuto = 'N', PideNif = 'N', PideDtsBco = 'N', PideAnexBco = 'N',"
              " PideAmorti = 'N', PideClaves = ?, OperDeHa = '00', OperCdSe = 'LL', OperDstn = 'LL', OperCdCo = 'LL', OperTxCo = 'LL',"
              " OperCdDo = 'LL', OperVto = 'LL' WHERE CdTi = '4305'",
        { QString(20, 'N') }));
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Operati") + " SET OperVto = 'EA', OperCdDo = 'SN' WHERE ActPas = 'A' AND TerBan = 'T'"));
    e.cajas().aceptaAvisos();
    frmTituloAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "4305");
    w.cmdMod->click();
    QTest::keyClicks(w.txtTxTit[4], "clientes de dudoso cobro");
    w.cmdGraba->click();
    QCOMPARE(campoTitulo("TxTi", "4305").toString(), QString("CLIENTES DE DUDOSO COBRO"));
    QCOMPARE(campoTitulo("OperDeHa", "4305").toString(), QString("00"));
    QCOMPARE(campoTitulo("OperVto", "4305").toString(), QString("EA"));
    QCOMPARE(campoTitulo("OperCdDo", "4305").toString(), QString("SN"));

    // The kind changes afterwards; the credit side made special starts from the letters saved.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Operati") + " SET OperVto = 'LL' WHERE ActPas = 'A' AND TerBan = 'T'"));
    w.cmdMod->click();
    w.sstDatos->setCurrentIndex(2);
    w.checkEspecial[1]->click();
    QCOMPARE(w.letrasLado(1).right(2), QString("NA"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// A title with something under it stays; one without goes, its row alone.
void TstTitulos::anula()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    for (const auto& [cd, tx] : { std::pair { "4", "DEUDORES" }, { "43", "CLIENTES" }, { "430", "CLIENTES" } })
        QVERIFY(titulo(cd, tx, "A", "T"));
    for (const char* cd : { "4300", "4301", "4302", "4303" })
        QVERIFY(titulo(cd, "CLIENTES", "A", "T", 8));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("SubCta24") + " (QueKey, CdCt) VALUES ('X', '430100000001')"));
    relaciona("4302", "4303");
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("TxPorTi") + " (CdTi, TxClv00) VALUES ('4300', 'ZONA')"));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("TxPorClv") + " (CdTi, Pos, Clv, Descri) VALUES ('4300', '00', 'N', 'NORTE')"));
    e.cajas().aceptaAvisos();
    frmTituloAdo w;
    Activa(w);
    auto intenta = [&](const QString& cd) {
        for (int i = 1; i <= cd.size(); ++i)
            w.txtCodRgtro(1)->setText(cd.left(i));
        w.cmdMod->click();
        QVERIFY(w.cmdAnula->isEnabled());
        w.cmdAnula->click();
    };
    const QString desglose = "Error: Se pide Anular un Mayor con Desglose";
    intenta("430");
    QCOMPARE(e.cajas().cajas().last().titulo, desglose);
    QCOMPARE(e.cajas().cajas().last().texto, SaltosDeLinea(4) + "Imposible Anular un Mayor con Desglose" + SaltosDeLinea(3));
    QVERIFY(w.txtTxTit[3]->hasFocus());
    w.cmdUndo->click();
    intenta("4301");
    QCOMPARE(e.cajas().cajas().last().titulo, desglose);
    QCOMPARE(w.sstDatos->currentIndex(), 0);
    w.cmdUndo->click();
    QCOMPARE(cuenta("Titulo", "CdTi LIKE ?", { "430%" }), 5);
    // Answered No it stays; Yes deletes its row alone: captions, key values and
    // relations stay.
    e.cajas().no();
    intenta("4300");
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro 4300"));
    QCOMPARE(cuenta("Titulo", "CdTi = ?", { "4300" }), 1);
    w.cmdUndo->click();
    e.cajas().si();
    intenta("4300");
    QCOMPARE(cuenta("Titulo", "CdTi = ?", { "4300" }), 0);
    QCOMPARE(cuenta("TxPorTi", "CdTi = ?", { "4300" }), 1);
    QCOMPARE(cuenta("TxPorClv", "CdTi = ?", { "4300" }), 1);
    QCOMPARE(w.lblTxTi->text(), QString("Titulo de Mayor Inexistente"));
    e.cajas().si();
    intenta("4302");
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Registro 4302"));
    QCOMPARE(cuenta("Titulo", "CdTi = ?", { "4302" }), 0);
    QCOMPARE(relacionados("4302"), QStringList { "4303" });
    // A title gone meanwhile is told.
    w.txtCodRgtro(1)->setText("430");
    w.txtCodRgtro(1)->setText("4303");
    w.cmdMod->click();
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Titulo") + " WHERE CdTi = '4303'"));
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Registro 4303 Desaparecido"));
    QCOMPARE(e.cajas().pendientes(), 0);
}

// The base code box has its own search button beside it; the title chosen fills the
// box and is looked up. Editing the relation takes the button away.
void TstTitulos::buscaBase()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(titulo("4300", "MAYOR 4300", "A", "T", 8));
    QVERIFY(titulo("4309", "MAYOR 4309", "A", "T", 8));
    const Base& b = Estado().ConexionDalVex;
    const qint64 recno
        = ValorUnico(b, "SELECT Recno FROM " + b.tabla("Titulo") + " WHERE CdTi = '4309'").toLongLong();
    QVERIFY(recno > 0);
    e.cajas().aceptaAvisos();
    frmRldMayorAdo w;
    QStringList pedidas;
    w.buscador = [&](const PeticionBusca& p) {
        pedidas << p.tabla + "|" + p.campoOrden;
        return recno;
    };
    Activa(w);
    QCOMPARE(w.cmdSalir->toolTip(), QString("Finaliza la Ejecucion del Programa Actual"));
    // The base code box as wide as LongTit4 letters "W".
    QCOMPARE(w.txtCodRgtro(1)->width(), QFontMetrics(w.font()).horizontalAdvance(QString(Constantes().LongTit4, 'W')));
    QPushButton* boton = w.findChild<QPushButton*>("cmdBusca0");
    QVERIFY(boton);
    QCOMPARE(boton, w.cmdBuscaBase);
    QCOMPARE(boton->parentWidget(), static_cast<QWidget*>(w.frameCodigo));
    QCOMPARE(boton->toolTip(), QString("Busca Relaciones YA existentes"));
    QVERIFY(boton->isVisible() && boton->isEnabled());
    QVERIFY(w.frameCodigo->rect().contains(boton->geometry()));
    QVERIFY(!boton->geometry().intersects(w.lblTxTiBase->geometry()));
    QLineEdit* cd = w.txtCodRgtro(1);
    QVERIFY(cd->hasFocus());
    QTest::mouseClick(boton, Qt::LeftButton);
    QCOMPARE(pedidas, QStringList { "Titulo|CdTi" });
    QCOMPARE(cd->text(), QString("4309"));
    QCOMPARE(w.lblTxTiBase->text(), QString("MAYOR 4309"));
    QVERIFY(cd->hasFocus());
    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(w.txtCdTiRela[0]->hasFocus());
    QVERIFY(!boton->isEnabled());
}

void TstTitulos::relaciones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    for (const char* cd : { "4300", "4309", "4310", "4311", "4000", "4009" })
        QVERIFY(titulo(cd, QString("MAYOR ") + cd, "A", "T", 8));
    QVERIFY(titulo("5720", "BANCOS", "A", "B", 6));
    relaciona("4000", "4009");
    e.cajas().aceptaAvisos();
    frmRldMayorAdo w;
    Activa(w);
    QLineEdit* cd = w.txtCodRgtro(1);
    QTest::keyClicks(cd, "43a00");
    QCOMPARE(cd->text(), QString("4300"));
    QCOMPARE(w.lblTxTiBase->text(), QString("MAYOR 4300"));
    QVERIFY(w.cmdNew->isEnabled());
    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(w.txtCdTiRela[0]->hasFocus());
    // Codes typed out of order, with an empty line between, come back packed ascending.
    QTest::keyClicks(w.txtCdTiRela[0], "4311");
    QCOMPARE(w.lblTxTiRela[0]->text(), QString("MAYOR 4311"));
    QTest::keyClicks(w.txtCdTiRela[3], "4309");
    QTest::keyClicks(w.txtCdTiRela[5], "4311");
    w.cmdGraba->click();
    // One message from each of the two lines; the focus on the later one.
    const QList<Caja>& cajas = e.cajas().cajas();
    QCOMPARE(cajas.at(cajas.size() - 2).titulo, QString("Mayor en posicion 6, igual al Mayor de la posicion 1"));
    QCOMPARE(cajas.last().titulo, QString("Mayor en posicion 1, igual al Mayor de la posicion 6"));
    QVERIFY(w.txtCdTiRela[5]->hasFocus());
    QCOMPARE(relacionados("4300"), QStringList());
    w.txtCdTiRela[5]->clear();
    // Another sub-account length is told at once and refused at Save.
    QTest::keyClicks(w.txtCdTiRela[6], "5720");
    QCOMPARE(e.cajas().cajas().last().titulo, QString("ERROR: Subcuentas con diferentes Longitudes"));
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("SubCtas Mayor Base y Relacionado en 7 TIENE DIFERENTE LONGITUD"));
    w.txtCdTiRela[6]->setText("4009");
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Mayor Relacionado en linea 7 está Relacionado con 4000"));
    w.txtCdTiRela[6]->setText("4310");
    w.cmdGraba->click();
    QCOMPARE(relacionados("4300"), QStringList({ "4309", "4310", "4311" }));
    QVERIFY(w.cmdMod->isEnabled());
    QCOMPARE(w.txtCdTiRela[0]->text(), QString("4309"));
    QCOMPARE(w.txtCdTiRela[2]->text(), QString("4311"));
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY2(TextosRecortados(&w).isEmpty(), qPrintable(TextosRecortados(&w).join('\n')));

    // A related ledger is no base.
    cd->setText("4009");
    QCOMPARE(e.cajas().cajas().last().titulo, QString("ERROR: Mayor Relacionado con otro Mayor"));
    QVERIFY(!w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(w.frameCodigo->isEnabled());

    // A save that fails leaves the stored relation whole.
    QVERIFY(!GrabaRelaciones("4300", { "4311", "4009" }, true));
    QCOMPARE(relacionados("4300"), QStringList({ "4309", "4310", "4311" }));
    QCOMPARE(relacionados("4000"), QStringList({ "4009" }));

    // More relations than the window holds: told, New and Mod off; Enter still opens
    // Mod, whose Save replaces every stored row by the typed ones.
    for (int i = 0; i < 10; ++i)
        relaciona("4000", QString("40%1").arg(20 + i));
    cd->setText("4000");
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Error Lógica estructura Ficheros"));
    QVERIFY(!w.cmdMod->isEnabled() && !w.cmdNew->isEnabled());
    QCOMPARE(w.txtCdTiRela[0]->text(), QString());
    QTest::keyClick(cd, Qt::Key_Return);
    QVERIFY(!w.frameCodigo->isEnabled());
    QVERIFY(w.cmdAnula->isEnabled());
    QVERIFY(w.txtCdTiRela[0]->hasFocus());
    QCOMPARE(relacionados("4000").size(), 11);
    QTest::keyClicks(w.txtCdTiRela[0], "4009");
    w.cmdGraba->click();
    QCOMPARE(relacionados("4000"), QStringList { "4009" });
    QVERIFY(w.frameCodigo->isEnabled());

    // Delete takes every row of the base after Yes.
    cd->setText("4300");
    w.cmdMod->click();
    e.cajas().si();
    w.cmdAnula->click();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Permiso para Anular Relaciones del Mayor > 4300 <"));
    QCOMPARE(relacionados("4300"), QStringList());
    QVERIFY(w.cmdNew->isEnabled());
    QCOMPARE(e.cajas().pendientes(), 0);
}

// Related ledgers from the menu, by the keyboard: a short base, a base without title,
// a relation typed and saved, Delete answered No, and a relation emptied away.
void TstTitulos::relacionesDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    for (const char* cd : { "4300", "4310" })
        QVERIFY(titulo(cd, QString("MAYOR ") + cd, "A", "T", 8));
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmRldMayorAdo>(principal->accion("mnuRldMayor"), [&](frmRldMayorAdo& w) {
        QLineEdit* cd = w.txtCodRgtro(1);
        QCOMPARE(w.windowTitle(), QString("Mantenimiento Fichero RLDMAYOR"));
        QCOMPARE(w.frameCodigo->title(), QString("Codigo Mayor BASE"));
        QCOMPARE(w.frameDatos1->title(), QString("Mayores Relacionados"));
        QCOMPARE(w.lblTxTiBase->text(), QString("Indicar Titulo del Mayor Base"));
        QVERIFY(cd->hasFocus());
        QCOMPARE(cd->maxLength(), 4);
        // Digits only; a short code waits and Enter does nothing.
        TecleaEnFoco("4a3");
        QCOMPARE(cd->text(), QString("43"));
        QCOMPARE(w.lblTxTiBase->text(), QString("Completar Titulo de Mayor"));
        TecleaEnFoco("\n");
        QVERIFY(cd->hasFocus() && w.frameCodigo->isEnabled());

        // A base without title opens all the same; the lines and Save tell it.
        TecleaEnFoco("99");
        QCOMPARE(w.lblTxTiBase->text(), QString("Titulo de Mayor Inexistente"));
        QVERIFY(!w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
        TecleaEnFoco("\n");
        QVERIFY(w.txtCdTiRela[0]->hasFocus());
        QVERIFY(w.cmdAnula->isEnabled());
        e.cajas().ok();
        TecleaEnFoco("4");
        Caja c = e.cajas().cajas().last();
        QCOMPARE(c.titulo, QString("¿Como llega si no existe el Titulo?"));
        QCOMPARE(c.texto, SaltosDeLinea(4) + "¿Como llega hasta aqui si no existe el titulo 4399?" + SaltosDeLinea(6));
        QCOMPARE(c.estilo, int(vbCritical));
        e.cajas().ok();
        w.cmdGraba->click();
        QCOMPARE(e.cajas().textos().last(), QString("¿Como llega aqui sin el titulo 4399?"));
        QCOMPARE(e.cajas().cajas().last().estilo, int(vbCritical));
        QCOMPARE(relacionados("4399"), QStringList());
        e.cajas().si();
        w.cmdUndo->click();
        QVERIFY(cd->hasFocus());

        // A new relation: Enter from line to line; a letter first in a line is
        // upper-cased and refused at Save.
        e.cajas().limpia();
        QCOMPARE(cd->selectedText(), QString("4399"));
        QTest::keyClick(cd, Qt::Key_End);
        TecleaEnFoco("\b\b00");
        QCOMPARE(cd->text(), QString("4300"));
        QCOMPARE(w.lblTxTiBase->text(), QString("MAYOR 4300"));
        QVERIFY(w.cmdNew->isEnabled());
        TecleaEnFoco("\n4310");
        QCOMPARE(w.lblTxTiRela[0]->text(), QString("MAYOR 4310"));
        TecleaEnFoco("\nx");
        QVERIFY(w.txtCdTiRela[1]->hasFocus());
        QCOMPARE(w.txtCdTiRela[1]->text(), QString("X"));
        QCOMPARE(w.lblTxTiRela[1]->text(), QString("Titulo Relacionado Inexistente"));
        e.cajas().ok();
        w.cmdGraba->click();
        QCOMPARE(e.cajas().textos().last(), QString("Completar Mayor Relacionado en la linea 2"));
        QVERIFY(w.txtCdTiRela[1]->hasFocus());
        TecleaEnFoco("\b");
        QCOMPARE(w.lblTxTiRela[1]->text(), QString("Indicar un Mayor Relacionado"));
        w.cmdGraba->click();
        QCOMPARE(relacionados("4300"), QStringList({ "4310" }));
        QVERIFY(cd->hasFocus());
        QVERIFY(w.cmdMod->isEnabled());

        // Delete answered No drops the edit and shows the stored relation again.
        TecleaEnFoco("\n");
        QVERIFY(w.txtCdTiRela[0]->hasFocus());
        TecleaEnFoco("\b");
        e.cajas().no();
        w.cmdAnula->click();
        c = e.cajas().cajas().last();
        QCOMPARE(c.titulo, QString("Permiso para Anular Relaciones del Mayor > 4300 <"));
        QCOMPARE(c.texto, EnMarco("¿Realmente Desea Anular todas las Relaciones del Mayor > 4300 <?"));
        QCOMPARE(c.estilo, int(vbYesNo | vbExclamation | vbDefaultButton2));
        QVERIFY(cd->hasFocus());
        QCOMPARE(w.txtCdTiRela[0]->text(), QString("4310"));
        QCOMPARE(relacionados("4300"), QStringList({ "4310" }));

        // Every line emptied after Mod: Save removes the relation.
        TecleaEnFoco("\n\b");
        w.cmdGraba->click();
        QCOMPARE(relacionados("4300"), QStringList());
        QVERIFY(w.cmdNew->isEnabled());
        hecho = true;
    }));
    QVERIFY(hecho);
    QCOMPARE(e.cajas().pendientes(), 0);
}

void TstTitulos::ocupadaNoGrabaNada_data()
{
    QTest::addColumn<int>("caso");
    QTest::newRow("alta de titulo") << 0;
    QTest::newRow("anulacion de titulo") << 1;
    QTest::newRow("relaciones de mayor") << 2;
    QTest::newRow("textos de claves") << 3;
    QTest::newRow("operativa") << 4;
}

// Another workstation holds the base and the user answers Cancel on the busy box; the
// other one lets go meanwhile: nothing is written.
void TstTitulos::ocupadaNoGrabaNada()
{
    QFETCH(int, caso);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    QVERIFY(titulo("4", "ACREEDORES Y DEUDORES"));
    QVERIFY(titulo("43", "CLIENTES"));
    QVERIFY(titulo("430", "CLIENTES", "A", "T"));
    QVERIFY(titulo("4300", "CLIENTES", "A", "T", 0));
    const Base& b = Estado().ConexionDalVex;
    const auto foto = [&] {
        QStringList r;
        for (const char* t : { "Titulo", "RldMayor", "TxPorTi", "Operati" }) {
            auto q = Consulta(b, "SELECT * FROM " + b.tabla(t) + " ORDER BY 1, 2");
            while (q && q->next()) {
                QStringList f;
                for (int c = 0; c < q->record().count(); ++c)
                    f << q->value(c).toString();
                r << QString(t) + ": " + f.join('|');
            }
        }
        return r;
    };
    const QStringList antes = foto();
    QSqlDatabase otra = s.sesion().conexionAparte();
    QVERIFY(EjecutaEn(otra, Motor::SQLite, "BEGIN IMMEDIATE"));
    QSqlQuery espera(s.sesion().db());
    QVERIFY(espera.exec("PRAGMA busy_timeout = 50"));
    e.cajas().cancela();
    // The captions and the rules are saved under the semaphore, whose run ends with its
    // own message.
    if (caso >= 3)
        e.cajas().ok();
    OcupadaQueSuelta suelta([&] { QVERIFY(EjecutaEn(otra, Motor::SQLite, "ROLLBACK")); });
    switch (caso) {
    case 0: QCOMPARE(int(GrabaTitulo(ledger("4301"), std::nullopt)), int(ResultadoTitulo::Fallo)); break;
    case 1: QCOMPARE(int(AnulaTitulo("4300")), int(ResultadoAnulaTitulo::Fallo)); break;
    case 2: QVERIFY(!GrabaRelaciones("4300", { "430" }, true)); break;
    case 3: QCOMPARE(int(GrabaTextosClaves("4300", QStringList(20, "CLAVE"), std::nullopt)), int(ResultadoGraba::Fallo)); break;
    default: QCOMPARE(int(GrabaOperati("A", "T", QStringList(6, "S"), std::nullopt)), int(ResultadoGraba::Fallo)); break;
    }
    QVERIFY(suelta.solto());
    QCOMPARE(e.cajas().cajas().value(0).titulo, QString("Base de datos ocupada"));
    QCOMPARE(s.sesion().profundidad(), 0);
    QCOMPARE(foto(), antes);
}

// The title window in Modify while another workstation's account save numbers a new
// sub-account under it: the window's new name leaves the last sub-code as the other
// wrote it; a name both changed is refused by name.
void TstTitulos::ultimaSubcuentaDeOtro()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(titulo("4", "ACREEDORES Y DEUDORES"));
    QVERIFY(titulo("43", "CLIENTES"));
    QVERIFY(titulo("430", "CLIENTES", "A", "T"));
    Constantes().ComoCdSe = 0;
    e.cajas().aceptaAvisos();
    frmTituloAdo w;
    Activa(w);
    QTest::keyClicks(w.txtCodRgtro(1), "4305");
    w.cmdNew->click();
    QTest::keyClicks(w.txtTxTit[4], "clientes dudosos");
    w.cmdGraba->click();
    QVERIFY(w.frameCodigo->isEnabled());
    // A name both changed: refused by name, nothing written.
    w.cmdMod->click();
    QTest::keyClicks(w.txtTxTit[4], "morosos");
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Titulo") + " SET TxTi = 'OTRO NOMBRE' WHERE CdTi = '4305'"));
    w.cmdGraba->click();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Registro Cambiado por otro Puesto"));
    QVERIFY2(e.cajas().textos().first().contains("«Descripción del Titulo»"), qPrintable(e.cajas().textos().first()));
    QCOMPARE(campoTitulo("TxTi", "4305").toString(), QString("OTRO NOMBRE"));

    // The last sub-code numbered meanwhile stays under the window's new name.
    e.cajas().limpia();
    w.cmdMod->click();
    QTest::keyClicks(w.txtTxTit[4], "dudosos");
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Titulo") + " SET UltSubC = '00000007' WHERE CdTi = '4305'"));
    w.cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(campoTitulo("TxTi", "4305").toString(), QString("DUDOSOS"));
    QCOMPARE(campoTitulo("UltSubC", "4305").toString(), QString("00000007"));
}

// A look-up that cannot read the titles goes on as if the code had none: after its
// error box, New on a code of a level length, and Enter starts the new title.
void TstTitulos::busquedaFallida()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(prepara(s));
    frmTituloAdo w;
    Activa(w);
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(b, "ALTER TABLE " + b.tabla("Titulo") + " RENAME TO TituloAparte"));
    e.cajas().aceptaAvisos();
    QTest::keyClicks(w.txtCodRgtro(1), "5");
    QVERIFY(!e.cajas().cajas().isEmpty());
    QCOMPARE(w.lblTxTi->text(), QString("Titulo de Mayor Inexistente"));
    QVERIFY(w.cmdNew->isEnabled() && !w.cmdMod->isEnabled());
    QTest::keyClick(w.txtCodRgtro(1), Qt::Key_Return);
    QVERIFY(w.txtTxTit[1]->hasFocus() && w.cmdUndo->isEnabled());
}

// A stored ledger filled for its edit looks up no last sub-account: its label keeps
// what it showed; leaving the box names the account.
void TstTitulos::ultimaSubcuentaAlModificar()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    QVERIFY(clientes());
    const Base& b = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(b,
        "INSERT INTO " + b.tabla("Titulo")
            + " (CdTi, TxTi, ActPas, TerBan, LgSubC, UltSubC, CodAuto, DaAltas) VALUES (?, ?, ?, ?, ?, ?, 'S', 'S')",
        { "4300", "CLIENTES EURO", "A", "T", 4, "0005" }));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Cuenta") + " (CdCt, TxCt) VALUES ('43000005', 'CLIENTE CINCO')"));
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmTituloAdo>(principal->accion("mnuTitulo"), [&](frmTituloAdo& w) {
        const QString antes = w.lblTxCt->text();
        TecleaEnFoco("4300\n");
        QVERIFY(w.txtTxTit[4]->hasFocus());
        QCOMPARE(w.txtUltSubCta->text(), QString("0005"));
        QCOMPARE(w.lblTxCt->text(), antes);
        QVERIFY(!w.cmdGraba->isEnabled());
        w.txtUltSubCta->setFocus();
        w.txtTxTit[4]->setFocus();
        QCOMPARE(w.lblTxCt->text(), QString("CLIENTE CINCO"));
        QVERIFY(!w.cmdGraba->isEnabled());
        hecho = true;
    }));
    QVERIFY(hecho);
}

// The maintenance menu closed looks the base up again: while a relation is edited the
// stored relation comes back into the lines, Save goes off and Mod on.
void TstTitulos::menuMantenimientosRelaciones()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(s));
    for (const char* cd : { "4300", "4310", "4320" })
        QVERIFY(titulo(cd, QString("MAYOR ") + cd, "A", "T", 8));
    relaciona("4300", "4310");
    const auto principal = PrincipalConta();
    QVERIFY(principal);
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmRldMayorAdo>(principal->accion("mnuRldMayor"), [&](frmRldMayorAdo& w) {
        const auto abreYCierra = [&w] {
            w.cmdMnuMntos->click();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            menu->close();
            QTRY_VERIFY(!QApplication::activePopupWidget());
        };
        TecleaEnFoco("4300\n");
        QVERIFY(w.txtCdTiRela[0]->hasFocus());
        TecleaEnFoco("4320");
        QCOMPARE(w.txtCdTiRela[0]->text(), QString("4320"));
        QVERIFY(w.cmdGraba->isEnabled());
        abreYCierra();
        QCOMPARE(w.txtCdTiRela[0]->text(), QString("4310"));
        QCOMPARE(w.lblTxTiRela[0]->text(), QString("MAYOR 4310"));
        QVERIFY(!w.cmdGraba->isEnabled());
        QVERIFY(w.cmdMod->isEnabled());
        QVERIFY(!w.cmdNew->isEnabled());
        QVERIFY(!w.cmdAnula->isEnabled());
        QVERIFY(w.cmdSalir->isEnabled());
        QVERIFY(w.frameDatos1->isEnabled());
        QCOMPARE(relacionados("4300"), QStringList({ "4310" }));
        hecho = true;
    }));
    QVERIFY(hecho);
}

QTEST_MAIN(TstTitulos)
#include "tst_titulos.moc"
