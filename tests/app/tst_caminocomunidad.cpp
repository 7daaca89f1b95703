#include "../layouts/LecturaPdf.h"
#include "../workbooks/LeeLibro.h"
#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "LectorNorma19.h"
#include "SesionPrueba.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunApundter.h"
#include "accounting/FunDalVexDao.h"
#include "accounting/FunSumaMovto.h"
#include "app/Programa.h"
#include "core/Estado.h"
#include "core/FlsDatNif.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "ledger/FunCuentaConta.h"
#include "ledger/Plan08_GnTitulosTransforma.h"
#include "ledger/frmApundterAdo.h"
#include "ledger/frmCuentaAdo.h"
#include "ledger/frmSecionAdo.h"
#include "masters/frmDatNifAdo.h"
#include "properties/FunMayoresFinca.h"
#include "properties/FunPropi.h"
#include "properties/HojaExcelDeFinca.h"
#include "properties/frmCoefPorCol.h"
#include "properties/frmFinca.h"
#include "properties/frmPropi.h"
#include "receipts/FunConfecDkBanco.h"
#include "receipts/FunRboDvBanco.h"
#include "receipts/FunSelecRbosBanco.h"
#include "receipts/frmConfecDkBanco.h"
#include "receipts/frmRboDvBanco.h"
#include "receipts/frmSelecRbosBanco.h"
#include "schema/FlsDalVexAsientos.h"
#include "schema/FlsDalVexCuentas.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunFraHonor.h"
#include "settlement/FunLiquid.h"
#include "settlement/FunPreliq.h"
#include "settlement/frmContaLiq.h"
#include "settlement/frmFraHonor.h"
#include "settlement/frmImprePreLiq.h"
#include "settlement/frmImpreLiquid.h"
#include "settlement/frmLiquid.h"
#include "settlement/frmPreliq.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"
#include "shell/ModuloMain.h"
#include "workbooks/FunBalLiqExc.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace velmor;
using namespace velmor::prueba;

// A new user's first community carried from start to end on a fresh installation:
// once as one chain, once as the README's road typed from the menu.
class TstCaminoComunidad : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { LimpiaPrograma(); }
    void cadenaDeLaComunidad_data() { FilasMotor(); }
    void cadenaDeLaComunidad();
    void caminoDelLeeme_data() { FilasMotor(); }
    void caminoDelLeeme();
};

// The first community carried as one chain on a fresh PRUEBA: the property's account
// and the property, three owners with the accounts the owner window offers, a GENERAL
// column of 40/35/25 and the concepts through the windows' routines; two expenses, the
// quarter's fee invoice, the pre-settlement, the settlement and its posting typed in
// their windows from the menu; the owners' receipts sent to the bank and one
// returned. Every amount is checked.
void TstCaminoComunidad::cadenaDeLaComunidad()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && w->isVisible());
    QVERIFY(creaLoQueUsanLosAsientos(conductor, *w));
    const Base& d = dalvex();
    const Base& v = Estado().ConexionVelmor;
    const MayoresFinca& m = Mayores();
    const QDate hoy = QDate::currentDate();
    // The quarter's last day: the fee invoice's and the settlement's date.
    const QDate trimestre = FinDeTrimestre(hoy);
    const QString fecha = trimestre.toString("dd/MM/yyyy");
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    const auto cajas = [&usuario] { return usuario.textos.join('|').toLocal8Bit(); };

    // The community's section (the office's was created with the templates), through
    // the section window's routines.
    const QString despacho = VlrIniSecionDespacho("G");
    QCOMPARE(despacho, QString("000"));
    QVERIFY2(AltaFichasContaPrueba({ { "001", "COMUNIDAD 012" } }, {}),
        cajas().constData());
    // The community's and the administrator's tax ids: rows of the directory.
    for (const auto& [nif, nombre] : { std::pair { "H12345678", "COMUNIDAD 012" }, std::pair { "S0000001H", "ADMINISTRADOR SL" } })
        if (!ValorUnico(v, "SELECT 1 FROM " + v.tabla("DatNif") + " WHERE DN_Nif = ?", { nif }).isValid())
            QVERIFY(Ejecuta(v, "INSERT INTO " + v.tabla("DatNif") + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif) VALUES ('ES', ?, '000', ?)",
                { nif, nombre }));

    // The property's account and the property, three owners paying by bank with the
    // accounts the owner window offers, the GENERAL column and the concepts; the
    // owners' monthly fees share the property's as the column does.
    const QString ccc = "21000418450200051332";
    QVERIFY2(AltaComunidadPrueba("012", ccc, { "ANA PEREZ", "LUIS GOMEZ", "EVA RUIZ" }, { "40", "35", "25" }, { "SF" },
                 { "20", "17,50", "12,50" }),
        cajas().constData());
    QVERIFY2(usuario.textos.isEmpty(), cajas().constData());

    const QString ctaFinca = m.MayorFinca + "012";
    // Two suppliers' invoices, paid from the community's bank, posted through the
    // entry window from the menu before the property has any movement.
    const QString ctaBanco = m.MayorBancoFinca + "001";
    usuario.siA << "Permiso para Grabar Asiento";
    QStringList lineas;
    conductor.conductores.insert("velmor::frmApundterAdo", [&](QWidget* x) {
        auto* a = static_cast<frmApundterAdo*>(x);
        // Nothing to pull: the entry's lines are started from nothing.
        tecleaGasto(hoy, {},
            { { ctaFinca, "SF", "AGUA", "350,00" }, { ctaFinca, "SF", "LIMPIEZA", "250,00" } }, ctaBanco);
        for (int f = 1; f <= a->numLineas(); ++f)
            lineas << a->celda(f, colCdCt) + " " + a->celda(f, colCon) + " " + a->celda(f, colS) + " "
                    + a->celda(f, colImporte).trimmed() + (a->linea(f).incluida ? "" : " omitida");
        pulsa(Qt::Key_F10);
        a->close();
    });
    w->accion("mnuApundter")->trigger();
    QCOMPARE(lineas, QStringList({ ctaFinca + " SF D 350,00", ctaFinca + " SF D 250,00", ctaBanco + " SF H 600,00" }));
    QVERIFY2(usuario.textos.join('|').contains("Creado Asiento"), cajas().constData());
    usuario.textos.clear();

    // The quarter's fee invoice typed from the menu, with the fee window's defaults but
    // the date and the rate.
    const FacturaTecleada fh = facturaDelTrimestre(conductor, *w, trimestre, usuario, "21");
    QVERIFY2(fh.hecha, cajas().constData());
    QCOMPARE(fh.cdSe, despacho);
    QCOMPARE(ControlaFincaYCuenta(3, fh.ctaIva), QString());
    QCOMPARE(ControlaFincaYCuenta(4, fh.ctaVentas), QString());
    QCOMPARE(ControlaSeccionVentas(fh.cdSe), QString());
    QCOMPARE(ControlaPorcentajeImpuesto(fh.tpcIva), QString());
    QCOMPARE(valor("SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND CdCo = 'HO' AND CSiCan = 'P'", { ctaFinca }),
        QString("1"));
    // Beside the date's confirmation, when the quarter's end is not near today.
    QStringList cajasFactura = usuario.textos;
    cajasFactura.removeIf([](const QString& t) { return t.contains("¿Es correcto "); });
    QCOMPARE(cajasFactura,
        QStringList({ "¿Confecciona 1 Facturas de Honorarios?", "No se han Detectado Errores al confeccionar las Facturas" }));
    usuario.textos.clear();

    // The pre-settlement of the quarter typed from the menu: every pending line of the
    // property as it comes; the fee line takes no column (the owners' fees share it).
    // The supplier's invoices printed with the first entry's own text, typed over the
    // concept's.
    const PreliqTecleada pre = preliquida(
        conductor, *w, usuario, [](const QString&) { return QString(); }, [](const QString& co) { return co == "SF"; });
    const auto vistas = [](const FilasPreliq& filas) {
        QStringList r;
        for (const QStringList& f : filas)
            r << f[ColCoPreliq] + " " + f[8] + " " + f[ColColPreliq] + " " + f[ColTxCoKumPreliq];
        return r;
    };
    QCOMPARE(vistas(pre.vistas), QStringList({ "HO 181,50 0 HONORARIOS PROFESIONALES", "SF 350,00 1 S/FRA Nº", "SF 250,00 1 S/FRA Nº" }));
    // Joined under the first line of their code, both lines take the text typed there.
    QCOMPARE(vistas(pre.tecleadas), QStringList({ "HO 181,50 000 HONORARIOS PROFESIONALES", "SF 350,00 001 AGUA", "SF 250,00 001 AGUA" }));
    QVERIFY2(pre.grabada, cajas().constData());
    const QString ndLiq = NdLiqExistente("012", "O", trimestre);
    QVERIFY(!ndLiq.isEmpty());
    // Nothing is said but the save's question and the date's confirmation.
    QStringList cajasPreliq = usuario.textos;
    cajasPreliq.removeIf([](const QString& t) { return t.contains("¿Es correcto ") || t == "Permiso para grabar la PreLiquidación"; });
    QVERIFY2(cajasPreliq.isEmpty(), cajas().constData());
    usuario.textos.clear();

    // The settlement and its posting.
    Importe total;
    QStringList lineasLiquid;
    liquidaYContabiliza(conductor, *w, trimestre, usuario, total, &lineasLiquid);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(total, *Importe::deTexto("781,50"));
    // The settlement window shows the pre-settlement's lines with the text typed there,
    // the joined ones as one.
    QCOMPARE(lineasLiquid, QStringList({ "HO 181,50 HONORARIOS PROFESIONALES 0 000", "SF 600,00 AGUA 1 000" }));
    // Each owner's receipt, pending on the owner's account: 600,00 split 40/35/25 and
    // each owner's fee with its VAT rounded as the invoice's (52,50 x 21 % = 11,025 gives
    // 11,03), the posting's rounding line taking the cent the owners pay beyond it.
    QStringList recibos;
    Importe cobrar;
    for (const char* pro : { "001", "002", "003" }) {
        const auto pts = ImporteLeido(ValorUnico(d,
            "SELECT Pts FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND CSiCan = 'P' AND DoH = 'D' AND TipVto = 'O'",
            { m.MayorPropietario + "012" + pro }));
        QVERIFY(pts);
        cobrar += *pts;
        recibos << FormateaImporte(*pts).trimmed();
    }
    QCOMPARE(recibos, QStringList({ "312,60", "273,53", "195,38" }));
    QCOMPARE(cobrar, *Importe::deTexto("781,51"));
    // The fee invoice: 150,00 and 31,50 of VAT.
    const auto ivaFactura = ImporteLeido(ValorUnico(d,
        "SELECT Pts FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND CdAs = ? AND DoH = 'H'", { fh.ctaIva, fh.cdAs }));
    const auto baseFactura = ImporteLeido(ValorUnico(d,
        "SELECT Pts FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND CdAs = ? AND DoH = 'H'", { fh.ctaVentas, fh.cdAs }));
    QVERIFY(ivaFactura && baseFactura);
    QCOMPARE(*baseFactura, *Importe::deTexto("150,00"));
    QCOMPARE(*ivaFactura, *Importe::deTexto("31,50"));
    // Nothing of the property's own account is left pending.
    QCOMPARE(valor("SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND CSiCan = 'P'", { ctaFinca }), QString("0"));

    // The owners' receipts chosen for the bank, as the selection window does.
    CriteriosSelec cs;
    cs.cdFin = "012";
    cs.tipLiq = "T";
    QVERIFY2(ControlaCriteriosSeleccion(cs) == CampoSelec::Ninguno, cajas().constData());
    QList<FilaSelec> elegidos;
    QVERIFY2(BuscaRecibosDomiciliados(cs, elegidos), cajas().constData());
    QCOMPARE(elegidos.size(), 3);
    QCOMPARE(GrabaRecibosPreparados(elegidos, cs.tipLiq), 3);

    // The three receipts to the bank in one Norma 19 file, and the bank's return of
    // the first one posted.
    DatosRemesa r = remesaDePrueba(trimestre);
    QString txAs;
    QCOMPARE(ControlaAsientoRemesa(r.cdAs, txAs, r.cdCnt), QString());
    QList<FilaRemesa> filas;
    QVERIFY2(BuscaRecibosPreparados(r.feDoc, filas, r.preparados), cajas().constData());
    // The property's heading and its three receipts.
    QCOMPARE(filas.size(), 4);
    OrdenaFilasParaSoporte(filas);
    QVERIFY2(ControlaDatosSoporte(r) == CampoRemesa::Ninguno, cajas().constData());
    usuario.textos.clear();
    usuario.siA << "¿Lo recuerda?" << "Permiso";
    QVERIFY2(PidePermisoSoporte(filas, r.fichero), cajas().constData());
    QVERIFY2(EjecutaRemesa(r, filas) == FinRemesa::Hecha, cajas().constData());
    // The summary, one box a line, then its question.
    QVERIFY2(usuario.textos.filter(QRegularExpression("^\\s*Total Importe Recibos 781,51\\s*$")).size() == 1,
        cajas().constData());
    QVERIFY2(usuario.textos.filter(QRegularExpression("^\\s*¿Lo recuerda\\?\\s*$")).size() == 1, cajas().constData());
    QFile soporte(RutaLocal(CarpetaRemesas() + r.fichero));
    QVERIFY(soporte.open(QIODevice::ReadOnly));
    const QByteArray norma19 = soporte.readAll();
    // The individual records carry the three amounts in cents; the total record, 781,51.
    for (const char* c : { "0000031260", "0000027353", "0000019538" })
        QVERIFY2(norma19.contains(c), norma19.constData());
    QVERIFY(norma19.contains("0000078151"));
    QCOMPARE(valor("SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdCt LIKE ? AND TipVto = 'O' AND CSiCan = 'P'",
                 { m.MayorPropietario + "012%" }),
        QString("0"));
    const auto remesado = ImporteLeido(ValorUnico(d,
        "SELECT SUM(Pts) FROM " + d.tabla("Movtos") + " WHERE CdAs = ? AND TipVto = 'RM'", { r.cdAs }));
    QVERIFY(remesado);
    QCOMPARE(*remesado, *Importe::deTexto("781,51"));

    QString cdAsDevol;
    devuelveRecibo(hoy, usuario, cdAsDevol);
    if (QTest::currentTestFailed())
        return;
    // Owner 001 owes the returned receipt again.
    const auto devuelto = ImporteLeido(ValorUnico(d,
        "SELECT Pts FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND CdAs = ? AND TipVto = 'DR' AND CSiCan = 'P' AND DoH = 'D'",
        { m.MayorPropietario + "012001", cdAsDevol }));
    QVERIFY(devuelto);
    QCOMPARE(*devuelto, *Importe::deTexto("312,60"));

    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// The README's road typed from the menu of a fresh installation, as its steps say, each
// window opened with the menu's keys and each question the README names answered with
// its key in the box: the change history closed by Escape, the first sign-in typed in
// the session dialog and the chart conversion it opens; the community's section; the
// test company's address and postal code in the tax-id directory; the property, whose
// account window opens on its account and refuses it without the branch address in the
// property window's own words, its tax id entered in the directory from the account
// window with its postal code, and the economic data of a new community; the three owners typed in the owner window, each account accepted as the
// account window proposes it; an expense without concept code; the fee invoice; the
// pre-settlement from the menu with the column typed on each line; the settlement and
// its posting; the balance workbook's request from the menu, walked by Enter, with its
// defaults and with "Cancelado" ticked by the blank; the owners' receipts chosen and
// sent to the bank from the menu, the closing box naming the Norma 19 file written; the
// bank's returns file read and posted from the menu.
void TstCaminoComunidad::caminoDelLeeme()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    // 0. The change history of the first start: keys are dropped, its close box closes it.
    bool historiaCerrada = false;
    conductor.conductores.insert("velmor::frmNotasAdo", [&](QWidget* x) {
        pulsa(Qt::Key_Escape);
        QVERIFY(x->isVisible());
        x->close();
        historiaCerrada = !x->isVisible();
    });
    // The chart conversion of the first sign-in: nothing can be pressed until the
    // workbook is clicked in the file list; then "Sigue", "Graba" and Yes.
    QStringList plan;
    conductor.conductores.insert("velmor::Plan08_GnTitulosTransforma", [&](QWidget* x) {
        auto* p = static_cast<Plan08_GnTitulosTransforma*>(x);
        const Cierra cierra { x };
        UsuarioNuevo u;
        u.teclas.append({ "¿Da permiso para Grabar", Qt::Key_S });
        Responder* antes = PonResponder(&u);
        const auto botones = [p] {
            return QString("Sigue %1 Graba %2").arg(p->cmdSigue->isEnabled()).arg(p->cmdGraba->isEnabled());
        };
        plan << botones();
        const auto libro = p->QueFiles->findItems("NuevoPlan08.xlsx", Qt::MatchFixedString);
        if (!libro.isEmpty()) {
            QTest::mouseClick(p->QueFiles->viewport(), Qt::LeftButton, {},
                p->QueFiles->visualItemRect(libro.first()).center());
            plan << botones();
            QTest::mouseClick(p->cmdSigue, Qt::LeftButton);
            plan << botones();
            QTest::mouseClick(p->cmdGraba, Qt::LeftButton);
            plan << u.textos.filter("¿Da permiso para Grabar").join('|').trimmed();
            plan << QString::number(p->ResDeCon);
        }
        PonResponder(antes);
    });
    // The sign-in: Enter on the company, its empty password and the year; the user list
    // of a workstation's first sign-in starts with no user: Down to "JEFE" and Enter;
    // his first password, Enter to "Aceptar" and Enter, typed again when asked.
    QStringList firma;
    conductor.conductores.insert("velmor::frmCamEmpreAdo", [&](QWidget* x) {
        UsuarioNuevo u;
        u.respuesta = "CLAVE1";
        Responder* antes = PonResponder(&u);
        const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        const auto desplegada = [] { return QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }); };
        auto* usuarios = x->findChild<QComboBox*>("cmbUsuarios");
        firma << QString("empresas %1").arg(desplegada());
        for (int i = 0; i < 3; ++i)
            pulsa(Qt::Key_Return);
        firma << QString("usuarios %1 %2 %3").arg(usuarios->hasFocus()).arg(desplegada()).arg(usuarios->currentIndex());
        pulsa(Qt::Key_Down);
        pulsa(Qt::Key_Return);
        firma << foco();
        escribe("clave1");
        pulsa(Qt::Key_Return);
        firma << foco();
        pulsa(Qt::Key_Return);
        firma << u.textos.join('|').simplified();
        PonResponder(antes);
    });
    // Then the company's constants, closed by Enter on "Aceptar".
    bool constantes = false;
    conductor.conductores.insert("velmor::frmConstantesAdo", [&](QWidget* x) {
        pulsa(Qt::Key_Return);
        constantes = QTest::qWaitFor([x] { return !x->isVisible(); });
        if (!constantes)
            x->close();
    });
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor, QStringLiteral("PRUEBA"), true);
    QVERIFY(constantes);
    QCOMPARE(firma, QStringList({ "empresas 1", "usuarios 1 1 -1", "txtPaswUsu", "cmdOK",
        "El usuario «JEFE» aún no tiene Password: el indicado será su nuevo Password. Repetir el nuevo Password" }));
    QCOMPARE(Estado().KeyUsuActivo, QString("JEFE"));
    QVERIFY(historiaCerrada);
    QCOMPARE(plan, QStringList({ "Sigue 0 Graba 0", "Sigue 1 Graba 0", "Sigue 0 Graba 1",
        "Sin Detectar Errores Lógicos\r\n\r\n\r\n¿Da permiso para Grabar los datos Expuestos?", "1" }));
    QVERIFY(w && w->isVisible());
    const Base& d = dalvex();
    const Base& kum = Estado().DaoBaseKum;
    const MayoresFinca& m = Mayores();
    const QDate hoy = QDate::currentDate();
    const QDate trimestre = FinDeTrimestre(hoy);
    // A new community: the start of the quarter before the first one settled.
    const QDate anterior = trimestre.addDays(1).addMonths(-6);
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    const auto cajas = [&usuario] { return usuario.textos.join('|').toLocal8Bit(); };
    // 1. The section, from the accounting menu.
    conductor.conductores.insert("velmor::frmSecionAdo", [&](QWidget* x) {
        auto* sec = static_cast<frmSecionAdo*>(x);
        const Cierra cierra { x };
        activa(sec);
        QTest::keyClicks(sec->txtCodRgtro(1), "001");
        QTest::keyClick(sec->txtCodRgtro(1), Qt::Key_Return);
        QTest::keyClicks(sec->txtTxSe, "comunidad 012");
        sec->cmdGraba->click();
        sec->close();
    });
    abreConTeclas(*w, Qt::Key_7, { Qt::Key_C, Qt::Key_3 });
    QCOMPARE(valor("SELECT TxSe FROM " + d.tabla("Secion") + " WHERE CdSe = '001'").toUpper(), QString("COMUNIDAD 012"));
    // What the postings use and a new accounting lacks.
    QVERIFY(creaLoQueUsanLosAsientos(conductor, *w));
    // The test company's address, province and postal code in the tax-id directory: the
    // tax id, Enter, Enter on the address code, Enter past the identification, the name
    // and the alias, the address with its street type, the province, the postal code.
    const QString empresa = "P0000001H";
    QCOMPARE(DimePobNif("ES", empresa, "000"), QString("DimePobNif: DatNif sin TxMuni o Nulo"));
    conductor.conductores.insert("velmor::frmDatNifAdo", [&](QWidget* x) {
        auto* n = static_cast<frmDatNifAdo*>(x);
        const Cierra cierra { x };
        activa(n);
        escribe(empresa);
        for (int i = 0; i < 5; ++i)
            pulsa(Qt::Key_Return);
        escribe("cl mayor 1");
        pulsa(Qt::Key_Return);
        escribe("46");
        pulsa(Qt::Key_Return);
        escribe("46001");
        QTest::mouseClick(n->cmdGraba, Qt::LeftButton);
    });
    abreConTeclas(*w, Qt::Key_7, { Qt::Key_S, Qt::Key_G, Qt::Key_N });
    QCOMPARE(DimeDirNif("ES", empresa, "000"), QString("CL MAYOR 1"));
    QCOMPARE(DimePobNif("ES", empresa, "000"), QString("46001 VALENCIA"));
    QCOMPARE(DimeTxDeNif("ES", empresa, "000"), QString("EMPRESA DE PRUEBAS"));

    // 2. The property: its code and Enter open the account window on its account.
    const QString ccc = "21000418450200051332";
    QStringList refusals;
    bool cuentaGrabada = false;
    QString direccion, caminoNif;
    QStringList caminoCuenta;
    conductor.conductores.insert("velmor::frmDatNifAdo", [&](QWidget* x) {
        auto* n = static_cast<frmDatNifAdo*>(x);
        const Cierra cierra { x };
        activa(n);
        // Enter from field to field to the address, typed with its street type.
        QStringList camino;
        for (int i = 0; i < 10 && QApplication::focusWidget() != static_cast<QWidget*>(n->cmbSiglas) && QApplication::focusWidget() != static_cast<QWidget*>(n->txtDirec); ++i) {
            camino << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        for (const QChar c : QString("cl mayor 1"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        direccion = n->txtDirec->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        camino << QApplication::focusWidget()->objectName();
        escribe("46");
        pulsa(Qt::Key_Return);
        camino << QApplication::focusWidget()->objectName();
        caminoNif = camino.join(' ');
        escribe("46001");
        QTest::mouseClick(n->cmdGraba, Qt::LeftButton);
        n->close();
    });
    conductor.conductores.insert("velmor::frmCuentaAdo", [&](QWidget* x) {
        auto* c = static_cast<frmCuentaAdo*>(x);
        const Cierra cierra { x };
        activa(c);
        QTest::keyClick(c->txtCodRgtro(1), Qt::Key_Return);
        QTest::keyClicks(c->txtTxCt, "comunidad 012");
        // Enter from the name down the first tab and on to the tax-id tab.
        for (int i = 0; i < 4 && !c->sstDatos->currentIndex(); ++i) {
            pulsa(Qt::Key_Return);
            caminoCuenta << QApplication::focusWidget()->objectName();
        }
        // The country, Enter, the tax id, Enter.
        escribe("ES");
        pulsa(Qt::Key_Return);
        caminoCuenta << QApplication::focusWidget()->objectName();
        escribe("H12345674");
        pulsa(Qt::Key_Return);
        usuario.teclas.append({ "Registro con Datos Nif Inexistente", Qt::Key_S });
        QTest::keyClick(c->txtNif[3], Qt::Key_Return);
        // Back from the tax-id window, Enter on the address code goes on to the bank's tab.
        activa(c);
        pulsa(Qt::Key_Return);
        caminoCuenta << QApplication::focusWidget()->objectName();
        QTest::keyClicks(c->txtBanco, "banco uno");
        QTest::keyClick(c->txtBanco, Qt::Key_Return);
        QTest::keyClick(c->txtDirAge, Qt::Key_Return);
        QTest::keyClicks(c->txtPobBco, "valencia");
        QTest::keyClick(c->txtPobBco, Qt::Key_Return);
        const qsizetype antes = usuario.textos.size();
        c->cmdGraba->click();
        refusals = usuario.textos.mid(antes);
        c->sstDatos->setCurrentIndex(2);
        c->txtDirAge->setFocus();
        QTest::keyClicks(c->txtDirAge, "cl mayor 1");
        // The CCC box by box, Enter after each.
        activa(c);
        c->txtCCC[0]->setFocus();
        for (const QString& parte : { ccc.mid(0, 4), ccc.mid(4, 4), ccc.mid(8, 2), ccc.mid(10) }) {
            for (const QChar ch : parte)
                pulsa(Qt::Key(ch.unicode()));
            pulsa(Qt::Key_Return);
        }
        c->cmdGraba->click();
        cuentaGrabada = LeeCuenta(m.MayorFinca + "012").existe;
        c->close();
    });
    QString grabada;
    conductor.conductores.insert("velmor::frmFinca", [&](QWidget* x) {
        auto* f = static_cast<frmFinca*>(x);
        const Cierra cierra { x };
        activa(f);
        QTest::keyClicks(f->txtCdFin, "012");
        QTest::keyClick(f->txtCdFin, Qt::Key_Return);
        // Back from the account window: Enter again begins the property.
        QTRY_VERIFY(cuentaGrabada);
        activa(f);
        if (!f->txtCdSe->hasFocus()) {
            f->txtCdFin->setFocus();
            QTest::keyClick(f->txtCdFin, Qt::Key_Return);
        }
        QTest::keyClicks(f->txtCdSe, "001");
        QTest::keyClick(f->txtCdSe, Qt::Key_Return);
        QTest::keyClicks(f->txtNumero[0], "1");
        QTest::keyClick(f->txtNumero[0], Qt::Key_Return);
        QTest::keyClicks(f->txtNumero[1], "3");
        QTest::keyClick(f->txtNumero[1], Qt::Key_Return);
        QTest::keyClicks(f->txtPeriLiq, "t");
        QTest::keyClick(f->txtPeriLiq, Qt::Key_Return);
        QTest::keyClicks(f->txtNumero[2], "50");
        QTest::keyClick(f->txtNumero[2], Qt::Key_Return);
        QTest::keyClicks(f->txtFechas[9], anterior.toString("ddMMyyyy"));
        QTest::keyClick(f->txtFechas[9], Qt::Key_Return);
        QTest::mouseClick(f->cmdGraba, Qt::LeftButton);
        for (const char* c : { "SeConFin", "NdPropi", "PeriLiq", "FaseLiq" })
            grabada += (grabada.isEmpty() ? "" : "|")
                + ValorUnico(kum, QString("SELECT %1 FROM ").arg(c) + kum.tabla("Finca") + " WHERE CdFin = '012'").toString();
        f->close();
    });
    abreConTeclas(*w, Qt::Key_7, { Qt::Key_A, Qt::Key_F });
    QVERIFY2(cuentaGrabada, cajas().constData());
    QCOMPARE(refusals, QStringList({ "Falta Banco, Dirección o Población del Banco\r\n\r\n            ¿CORRECTO?" }));
    QCOMPARE(caminoNif, QString("txtIdentif txtTxNif txtSeudonimo txtCdProvi txtCdMuni"));
    QCOMPARE(caminoCuenta, QStringList({ "txtSiNoMovtosProh", "txtCtaSgte", "txtNif_1", "txtNif_2", "txtBanco" }));
    QCOMPARE(direccion, QString("CL MAYOR 1"));
    QCOMPARE(ValorUnico(Estado().ConexionVelmor,
                 "SELECT DN_Direc FROM " + Estado().ConexionVelmor.tabla("DatNif") + " WHERE DN_Nif = 'H12345674'")
                 .toString()
                 .trimmed(),
        QString("CL MAYOR 1"));
    QCOMPARE(DimePobNif("ES", "H12345674", "000"), QString("46001 VALENCIA"));
    QVERIFY2(cuentaGrabada, cajas().constData());
    QCOMPARE(valor("SELECT CCC FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?", { m.MayorFinca + "012" }).trimmed(), ccc);
    QCOMPARE(grabada, QString("001|3|T|CONTALIQ"));
    usuario.textos.clear();

    // 3. Each owner's account first, typed in "Cuenta" from the menu: 4302, the
    // property's code and the owner's, Enter, the owner's name, save. Then the owners
    // typed in the owner window from the menu, one after the other, Enter from field to
    // field. Their monthly fees add up to the property's.
    const QStringList nombres { "ANA PEREZ", "LUIS GOMEZ", "EVA RUIZ" };
    const QStringList nifs { "12345678Z", "11111111H", "22222222J" };
    const QStringList honorarios { "20", "17,50", "12,50" };
    const QStringList cuentasPropi { m.MayorPropietario + "012001", m.MayorPropietario + "012002",
        m.MayorPropietario + "012003" };
    QVERIFY2(cuentasDesdeMenu(conductor, *w, usuario, cuentasPropi, { "ana", "luis", "eva" }), cajas().constData());
    int propisGrabados = 0;
    conductor.conductores.insert("velmor::frmPropi", [&](QWidget* x) {
        auto* p = static_cast<frmPropi*>(x);
        const Cierra cierra { x };
        activa(p);
        const auto foco = [] { return QApplication::focusWidget(); };
        const auto teclas = [&](const QString& t) {
            for (const QChar ch : t)
                QTest::keyClick(foco(), ch.toLatin1());
        };
        const auto intro = [&] { QTest::keyClick(foco(), Qt::Key_Return); };
        for (int n = 0; n < nombres.size(); ++n) {
            const QString cd = QString("%1").arg(n + 1, 3, 10, QChar('0'));
            const QList<std::pair<QWidget*, QString>> tecleado { { p->txtCdFin, "012" }, { p->txtCdPro, cd },
                { p->txtNif[1], nifs[n].toLower() }, { p->txtTxNif[1], nombres[n].toLower() },
                { p->txtDirec[1], "cl mayor 1" }, { p->txtCdProvi[1], "46" }, { p->txtTxMuni[1], "valencia" },
                { p->txtTituCta[1], nombres[n].toLower() }, { p->txtClv1[1], ccc.mid(0, 4) }, { p->txtClv2[1], ccc.mid(4, 4) },
                { p->txtDC[1], ccc.mid(8, 2) }, { p->txtCtaCte[1], ccc.mid(10) }, { p->txtReferBco[1], "ref" + cd },
                { p->txtEnvRb[1], "b" }, { p->txtNumero[5], honorarios[n] } };
            for (int i = 0; i < 80 && foco() && foco() != p->txtLocal[1]; ++i) {
                for (const auto& [caja, t] : tecleado)
                    if (caja == foco())
                        teclas(t);
                // The owner pays every kind of settlement: its three boxes ticked with
                // the space bar.
                for (QCheckBox* c : { p->chkPagoOrdi[1], p->chkPagoExtra[1], p->chkPagoDepos[1] })
                    if (c == foco())
                        QTest::keyClick(c, Qt::Key_Space);
                if (!qobject_cast<QComboBox*>(foco()))
                    intro();
            }
            teclas("piso " + QString::number(n + 1));
            QTest::mouseClick(p->cmdGraba, Qt::LeftButton);
            if (p->sstDatos->isEnabled())
                break;
            ++propisGrabados;
        }
        p->close();
    });
    abreConTeclas(*w, Qt::Key_7, { Qt::Key_A, Qt::Key_Return });
    QVERIFY2(propisGrabados == 3, cajas().constData());
    for (int n = 0; n < nombres.size(); ++n) {
        const QString cd = QString("%1").arg(n + 1, 3, 10, QChar('0'));
        QStringList propi;
        for (const char* c : { "TxPropi", "NifPropi", "DirPropi", "CccCtaPropi", "EnvRbPropi", "ReferBcoPropi", "TxLocal01" })
            propi << ValorUnico(kum, QString("SELECT %1 FROM ").arg(c) + kum.tabla("Propi") + " WHERE CdFin = '012' AND CdPro = ?", { cd })
                         .toString()
                         .trimmed();
        QCOMPARE(propi, QStringList({ nombres[n], nifs[n], "CL MAYOR 1", ccc, "B", "REF" + cd, "PISO " + QString::number(n + 1) }));
        // The save gives the owner's name to its account.
        QCOMPARE(valor("SELECT TxCt FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?", { cuentasPropi[n] }), nombres[n]);
        const auto honorario = ImporteLeido(
            ValorUnico(kum, "SELECT PaHonor FROM " + kum.tabla("Propi") + " WHERE CdFin = '012' AND CdPro = ?", { cd }));
        QVERIFY(honorario);
        QCOMPARE(*honorario, *Importe::deTexto(honorarios[n]));
    }
    usuario.textos.clear();

    // The water concept "AG", made in the accounting's concepts: the property's concepts
    // list only those.
    conductor.conductores.insert("velmor::frmConcepAdo", [&](QWidget* x) {
        const Cierra cierra { x };
        activa(x);
        escribe("ag");
        pulsa(Qt::Key_Return);
        escribe("agua");
        QTest::mouseClick(x->findChild<QPushButton*>("cmdGraba"), Qt::LeftButton);
    });
    abreConTeclas(*w, Qt::Key_7, { Qt::Key_C, Qt::Key_5 });
    QCOMPARE(valor("SELECT TxCo FROM " + d.tabla("Concep") + " WHERE CdCo = 'AG'"), QString("Agua"));

    // The GENERAL column typed in "CoefPorCol": the property (its full box moves on to
    // "Sigue") and Enter; the column's code, title and total, each owner's part down the
    // grid, each with Enter; saved.
    usuario.siA << "Permiso para Grabar Columna/Propietario";
    QStringList columna;
    conductor.conductores.insert("velmor::frmCoefPorCol", [&](QWidget* x) {
        auto* c = static_cast<frmCoefPorCol*>(x);
        const Cierra cierra { x };
        activa(c);
        escribe("012");
        pulsa(Qt::Key_Return);
        columna << QApplication::focusWidget()->objectName();
        for (const char* t : { "1", "general", "100", "40", "35", "25" }) {
            escribe(t);
            pulsa(Qt::Key_Return);
        }
        QTest::mouseClick(c->cmdGraba, Qt::LeftButton);
        c->close();
    });
    abreConTeclas(*w, Qt::Key_7, { Qt::Key_A, Qt::Key_P, Qt::Key_Return });
    QCOMPARE(columna, QStringList({ "txtDtsCol0" }));
    QVERIFY(usuario.textos.contains("¡¡¡  FINCA SIN COLUMNAS !!!"));
    QCOMPARE(ValorUnico(kum, "SELECT TotDeCol FROM " + kum.tabla("TxDeCol") + " WHERE CdFin = '012' AND CdCol = 1").toDouble(), 100.0);
    QStringList partes;
    for (const char* cd : { "001", "002", "003" })
        partes << QString::number(ValorUnico(kum, "SELECT ParDeCol FROM " + kum.tabla("ParteProp")
                                           + " WHERE CdFin = '012' AND CdPro = ? AND CdCol = 1", { cd })
                                       .toDouble());
    QCOMPARE(partes, QStringList({ "40", "35", "25" }));

    // The water concept on column 1 in "Concpto": the property and Enter, the concept's
    // "Columna" cell clicked and typed; saved.
    usuario.siA << "Permiso para Grabar los Conceptos";
    conductor.conductores.insert("velmor::frmConcpto", [&](QWidget* x) {
        struct {
            QTableWidget* Flex1;
            QPushButton* cmdGraba;
        } const vc { x->findChild<QTableWidget*>("Flex1"), x->findChild<QPushButton*>("cmdGraba") };
        const auto* c = &vc;
        const Cierra cierra { x };
        activa(x);
        escribe("012");
        pulsa(Qt::Key_Return);
        const auto cabecera = [c](const QString& t) {
            for (int k = 0; k < c->Flex1->columnCount(); ++k)
                if (c->Flex1->horizontalHeaderItem(k) && c->Flex1->horizontalHeaderItem(k)->text().trimmed() == t)
                    return k;
            return -1;
        };
        const int codigo = cabecera("CdCo"), col = cabecera("Columna");
        columna << QString::number(codigo >= 0) + QString::number(col >= 0);
        for (int f = 0; codigo >= 0 && col >= 0 && f < c->Flex1->rowCount(); ++f)
            if (c->Flex1->item(f, codigo) && c->Flex1->item(f, codigo)->text() == "AG") {
                QTableWidgetItem* i = c->Flex1->item(f, col);
                c->Flex1->scrollToItem(i);
                QTest::mouseClick(c->Flex1->viewport(), Qt::LeftButton, {}, c->Flex1->visualItemRect(i).center());
                escribe("1");
                pulsa(Qt::Key_Return);
            }
        QTest::mouseClick(c->cmdGraba, Qt::LeftButton);
    });
    abreConTeclas(*w, Qt::Key_7, { Qt::Key_A, Qt::Key_C });
    QCOMPARE(columna.last(), QString("11"));
    QCOMPARE(ValorUnico(kum, "SELECT NdColumna FROM " + kum.tabla("Concpto") + " WHERE CdFin = '012' AND CdCo = 'AG'").toInt(), 1);
    usuario.textos.clear();
    PantallaCuenta cb;
    cb.cdCt = m.MayorBancoFinca + "001";
    cb.txCt = "BANCO COMUNIDAD 012";
    cb.siNoMovtosProh = "N";
    cb.cdPais = "ES";
    cb.ccc = CadenaCCC(ccc);
    QCOMPARE(GrabaCuentaConta(cb), ResultadoCuenta::Grabada);

    // 4. The water bill, typed without concept code.
    usuario.siA << "Permiso para Grabar Asiento";
    conductor.conductores.insert("velmor::frmApundterAdo", [&](QWidget* x) {
        const Cierra cierra { x };
        activa(x);
        tecleaGasto(hoy, {}, { { m.MayorFinca + "012", "", "AGUA COMUNIDAD", "312,60" } }, cb.cdCt);
        pulsa(Qt::Key_F10);
        x->close();
    });
    abreConTeclas(*w, Qt::Key_7, { Qt::Key_C, Qt::Key_1 });
    QVERIFY2(usuario.textos.join('|').contains("Creado Asiento"), cajas().constData());
    usuario.textos.clear();

    // 5. The quarter's fee invoice from the menu, on the office's section a new
    // installation has: the quarter's last day and the rate typed, the date confirmed
    // when it is not near today.
    QVERIFY2(facturaDelTrimestre(conductor, *w, trimestre, usuario, "21").hecha, cajas().constData());
    QVERIFY2(usuario.textos.contains("¿Confecciona 1 Facturas de Honorarios?"), cajas().constData());
    QVERIFY2(usuario.textos.contains("No se han Detectado Errores al confeccionar las Facturas"),
        cajas().constData());
    QCOMPARE(valor("SELECT COUNT(*) FROM " + d.tabla("Movtos")
                     + " WHERE CdCt = ? AND CdCo = 'HO' AND CSiCan = 'P' AND Pts = ?",
                 { m.MayorFinca + "012", QVariant::fromValue(*Importe::deTexto("181,50")) }),
        QString("1"));
    // Its header keeps the test company's address and town as typed in the directory.
    QCOMPARE(ValorUnico(Estado().DaoBaseLiqDeFin,
                 "SELECT KUM_Direc || '|' || KUM_TxMuni FROM " + Estado().DaoBaseLiqDeFin.tabla("DtsGrals")
                     + " WHERE CdFin = '012' AND TipoLiq = 'O'")
                 .toString(),
        QString("CL MAYOR 1|46001 VALENCIA"));
    usuario.textos.clear();

    // 6. The pre-settlement from the menu: both lines come with column 0, at sight; the
    // column is typed on each.
    usuario.siA << "¿";
    // The fee line takes no column (the owners' fees share it); the water bill's column
    // is clicked and typed.
    const PreliqTecleada pre = preliquida(conductor, *w, usuario, [](const QString& co) {
        return co == "HO" ? QString() : QString("1");
    });
    // The column as shown, or as the number it reads.
    const auto columnas = [](const FilasPreliq& filas, bool numero) {
        QStringList r;
        for (const QStringList& f : filas)
            r << f[ColCoPreliq] + " " + (numero ? QString::number(f[ColColPreliq].toInt()) : f[ColColPreliq]);
        r.sort();
        return r;
    };
    QCOMPARE(columnas(pre.vistas, false), QStringList({ " 0", "HO 0" }));
    QVERIFY(pre.aLaVista);
    QCOMPARE(columnas(pre.tecleadas, true), QStringList({ " 1", "HO 0" }));
    QVERIFY2(pre.grabada, cajas().constData());
    QCOMPARE(ValorUnico(Estado().DaoBaseLiqDeFin,
                 "SELECT COUNT(*) FROM " + Estado().DaoBaseLiqDeFin.tabla("MvPreLiq") + " WHERE CdFin = '012' AND NdColumna = 1")
                 .toInt(),
        1);
    usuario.textos.clear();

    // 7. The settlement and its posting.
    const QString ndLiq = NdLiqExistente("012", "O", trimestre);
    QVERIFY(!ndLiq.isEmpty());
    Importe repartido;
    // The settlement's printing, which the save opens on the years' bases: Enter on
    // "Seguir", Enter through the property, type, date and owners to "Continuar", an
    // order clicked, Alt+C and Yes to its question; the model "00" typed, Enter, Space on
    // "Listar Modelo 00". Without a printer, the one PDF of the run named in the file
    // dialog as proposed.
    usuario.siA << "¿Continua la Impresión de la Liquidación?";
    QStringList impreso;
    QString pdfLiquidacion;
    const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    conductor.conductores.insert("QFileDialog", [&](QWidget* x) {
        impreso << x->windowTitle();
        pdfLiquidacion = static_cast<QFileDialog*>(x)->selectedFiles().value(0);
        pulsa(Qt::Key_Return);
        if (x->isVisible())
            x->close();
    });
    const auto imprime = [&](QWidget* x) {
        auto* p = static_cast<frmImpreLiquid*>(x);
        const Cierra cierra { x };
        activa(p);
        impreso << foco();
        pulsa(Qt::Key_Return);
        for (int i = 0; i < 5 && foco() != "cmdCasiLista"; ++i) {
            impreso << foco();
            pulsa(Qt::Key_Return);
        }
        QTest::mouseClick(p->opcOrden[0], Qt::LeftButton, {}, QPoint(8, p->opcOrden[0]->height() / 2));
        pulsaAlt(p->cmdCasiLista, Qt::Key_C);
        impreso << foco() + " " + p->EstadoPantalla();
        escribe("00");
        pulsa(Qt::Key_Return);
        impreso << foco() + " " + p->cmdListarModelo->text();
        // The run ends without a box.
        const qsizetype vistas = usuario.textos.size();
        pulsa(Qt::Key_Space);
        impreso << usuario.textos.mid(vistas).join(u'|');
    };
    liquidaYContabiliza(conductor, *w, trimestre, usuario, repartido, nullptr, imprime);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(impreso, QStringList({ "cmdSigue", "txtCdFin", "txtTipLiq", "txtFeDoc", "txtCdPro0", "txtCdPro1", "cmbModelo M",
                          "cmdListarModelo Listar Modelo 00", "Imprimir en un fichero PDF", "" }));
    {
        const QStringList paginas = TextoPaginasPdf(pdfLiquidacion);
        QFile::remove(pdfLiquidacion);
        QCOMPARE(paginas.size(), 3);
        for (int n = 0; n < nombres.size(); ++n)
            QVERIFY2(paginas[n].contains(nombres[n]), qPrintable(paginas[n]));
    }
    // The water bill and the fee invoice.
    QCOMPARE(repartido, *Importe::deTexto("494,10"));

    // 8. The balance workbook from the menu after the posting, walked by Enter from the
    // property to the run button: its defaults find nothing; with "Cancelado" ticked by
    // the blank, the section's expenses come with their reversals and add up to 0; with
    // "Haber" unticked too, the expenses alone.
    QStringList hojas;
    PonMuestraHojaExcel([&hojas](const QString& f) { hojas << f; });
    // The workbook's name as proposed.
    usuario.aceptaPropuesta = true;
    QStringList recorrido;
    QStringList marcadas;
    conductor.conductores.insert("velmor::frmBalLiqExc", [&](QWidget* x) {
        const Cierra cierra { x };
        if (!QTest::qWaitFor([x] { return x->isActiveWindow() && QApplication::focusWidget(); }))
            return;
        const auto foco = [] { return QApplication::focusWidget()->objectName(); };
        const QMap<QString, QString> tecleado { { "txtCodigo0", "012" }, { "txtCodigo1", "001" },
            { "txtFecha0", QDate(hoy.year(), 1, 1).toString("ddMMyyyy") },
            { "txtFecha1", QDate(hoy.year(), 12, 31).toString("ddMMyyyy") } };
        recorrido.clear();
        for (int i = 0; i < 40 && foco() != "cmdSigue"; ++i) {
            recorrido << foco();
            QTest::keyClicks(QApplication::focusWidget(), tecleado.value(foco()));
            QTest::keyClick(QApplication::focusWidget(), marcadas.contains(foco()) ? Qt::Key_Space : Qt::Key_Return);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const QStringList camino { "txtCodigo0", "txtCodigo1", "txtCodigo2", "chkConta", "txtFecha0", "txtFecha1", "txtCodigo3",
        "chkEstado0", "chkEstado1", "chkSentido0", "chkSentido1", "txtCodigo4", "chkEstado2", "chkEstado3", "chkSentido2",
        "chkSentido3", "txtExcel0", "txtExcel1", "txtExcel2", "txtExcel3", "txtExcel4", "txtExcel5", "txtExcel6",
        "txtExcel7", "txtExcel8", "txtExcel9" };
    abreConTeclas(*w, Qt::Key_2, { Qt::Key_L, Qt::Key_B, Qt::Key_Return });
    QCOMPARE(recorrido, camino);
    QCOMPARE(usuario.textos, QStringList({ "No se ha seleccionado Ningún Movimiento" }));
    QVERIFY(hojas.isEmpty());
    // The workbook's rows: each expense's text and amount, and the expenses' total.
    const auto libroGastos = [&](QString& total, int& lineas) {
        const QJsonObject libro = LeeLibroXlsx(hojas.last());
        QVERIFY2(!libro.contains("error"), qPrintable(libro["error"].toString()));
        const QJsonObject celdas = libro["celdas"].toObject();
        int fila = 1;
        while (fila < 200 && Valor(libro, "F" + QString::number(fila)).toString() != "T O T A L   G A S T O S")
            ++fila;
        QVERIFY(fila < 200);
        total = QString::number(Valor(libro, "K" + QString::number(fila)).toDouble(), 'f', 2);
        lineas = 0;
        for (int f = 1; f < fila; ++f)
            lineas += Valor(libro, "K" + QString::number(f)).isDouble() ? 1 : 0;
    };
    marcadas = QStringList { "chkEstado1" };
    usuario.textos.clear();
    abreConTeclas(*w, Qt::Key_2, { Qt::Key_L, Qt::Key_B, Qt::Key_Return });
    QCOMPARE(recorrido, camino);
    QCOMPARE(usuario.textos.filter("Confecciona Hoja Excel").size(), 1);
    QCOMPARE(hojas.size(), 1);
    QVERIFY2(hojas.first().endsWith(".XLSX", Qt::CaseInsensitive), qPrintable(hojas.first()));
    QString total;
    int lineas = 0;
    libroGastos(total, lineas);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(total, QString("0.00"));
    // The fee invoice and its reversal: the water bill, typed in the entry window while
    // the company uses no sections, carries none and is not in section 001.
    QCOMPARE(lineas, 2);
    marcadas << "chkSentido1";
    usuario.textos.clear();
    abreConTeclas(*w, Qt::Key_2, { Qt::Key_L, Qt::Key_B, Qt::Key_Return });
    QCOMPARE(recorrido, camino);
    QCOMPARE(hojas.size(), 2);
    libroGastos(total, lineas);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(total, QString("181.50"));
    PonMuestraHojaExcel({});
    usuario.aceptaPropuesta = false;

    // 9. The owners' receipts to the bank: "SelecRbosBanco" chooses the property's
    // ordinary receipts and saves them, "ConfecDkBanco" writes the Norma 19 file on its
    // proposed date from the grid, and its closing box names the file.
    usuario.siA.removeAll("¿");
    usuario.textos.clear();
    // The remittance proposes today's date.
    usuario.teclas << std::pair { QString("Permiso para ORDENAR Flex y GENERAR Soporte"), Qt::Key_S }
                   << std::pair { QString("¿Lo recuerda?"), Qt::Key_S }
                   << std::pair { QString("¿Está preparado el Disco"), Qt::Key_Return };
    // "Grabar" asks the receipts' workbook's name: Enter on the one proposed.
    usuario.aceptaPropuesta = true;
    int elegidos = 0;
    conductor.conductores.insert("velmor::frmSelecRbosBanco", [&](QWidget* x) {
        auto* r = static_cast<frmSelecRbosBanco*>(x);
        const Cierra cierra { x };
        r->muestraHoja = [&hojas](const QString& f) { hojas << f; };
        activa(r);
        escribe("012");
        pulsa(Qt::Key_Return);
        escribe("o");
        for (int i = 0; i < 4; ++i)
            pulsa(Qt::Key_Return);
        pulsa(Qt::Key_Space);
        elegidos = r->Flex1->rowCount();
        QTest::mouseClick(r->cmdGraba, Qt::LeftButton);
        r->close();
    });
    abreConTeclas(*w, Qt::Key_2, { Qt::Key_R, Qt::Key_S });
    QCOMPARE(elegidos, 3);
    QVERIFY2(hojas.size() == 3 && hojas.last().endsWith("012/FRMSELECRBOSBANCO.XLSX"), qPrintable(hojas.join('|')));
    QVERIFY(usuario.textos.filter("Indicar Disco, Carpeta y nombre de la").size() == 1);
    usuario.aceptaPropuesta = false;
    QCOMPARE(ValorUnico(Estado().DaoBaseLiqDeFin,
                 "SELECT COUNT(*) FROM " + Estado().DaoBaseLiqDeFin.tabla("PreRbos") + " WHERE CdFin = '012'")
                 .toInt(),
        3);
    usuario.textos.clear();
    QString nombreRemesa, presentador;
    conductor.conductores.insert("velmor::frmConfecDkBanco", [&](QWidget* x) {
        auto* r = static_cast<frmConfecDkBanco*>(x);
        const Cierra cierra { x };
        activa(r);
        for (int i = 0; i < 3; ++i)
            pulsa(Qt::Key_Return);
        pulsa(Qt::Key_Space);
        // Enter in the grid opens the presenter's page on the suffix: the administrator's
        // suffix and bank, typed box after box.
        pulsa(Qt::Key_Return);
        // Enter after each box; the receipts charged on the entry date.
        const QString vto = r->txtFeDoc->text().remove('/').remove(4, 2);
        for (const QString& t : { QString("000"), QString("2100"), QString("0418"), vto }) {
            escribe(t);
            pulsa(Qt::Key_Return);
        }
        presentador = r->txtDts[0]->text() + "|" + r->txtDts[1]->text() + "|" + r->txtDts[2]->text();
        nombreRemesa = r->txtDts[4]->text().trimmed();
        QTest::mouseClick(r->cmdGraba, Qt::LeftButton);
        r->close();
    });
    abreConTeclas(*w, Qt::Key_2, { Qt::Key_R, Qt::Key_C });
    QCOMPARE(presentador, QString("000|2100|0418"));
    QCOMPARE(nombreRemesa, "Rb" + hoy.toString("yyMMdd") + ".CSB");
    const QString soporte = RutaLocal(CarpetaRemesas() + nombreRemesa);
    const QStringList resumen = usuario.textos;
    QVERIFY2(resumen.contains("Hecho Soporte con los Siguientes Datos:"), cajas().constData());
    // The water bill and the fee invoice, and the cent of VAT the owners' fees round up
    // beyond the invoice's (17,50 x 3 x 21 % = 11,025 gives 11,03).
    QVERIFY(resumen.contains("Total Importe Recibos 494,11"));
    QVERIFY(resumen.contains("Nº Domiciliaciones 3"));
    QFile norma19(soporte);
    QVERIFY(norma19.open(QIODevice::ReadOnly));
    const LectorNorma19 l(norma19.readAll());
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QStringList titulares;
    for (int i = 0; i < l.registros.size(); ++i)
        if (l.codigo(i) == "56")
            titulares << QString::fromLatin1(l.campo(i, 29, 68)).trimmed();
    titulares.sort();
    QCOMPARE(titulares, QStringList({ "ANA PEREZ", "EVA RUIZ", "LUIS GOMEZ" }));
    QCOMPARE(l.campo(l.registros.size() - 1, 89, 98), QByteArray("0000049411"));
    QCOMPARE(ValorUnico(Estado().DaoBaseLiqDeFin, "SELECT COUNT(*) FROM " + Estado().DaoBaseLiqDeFin.tabla("PreRbos")).toInt(), 0);
    qint64 centimos = 0;
    for (int i = 0; i < l.registros.size(); ++i)
        if (l.codigo(i) == "56" && l.campo(i, 29, 68).trimmed() == "ANA PEREZ")
            centimos = l.campo(i, 89, 98).toLongLong();
    QVERIFY(centimos > 0);

    // 10. The bank returns ANA PEREZ's receipt: its returns file in the root of drive
    // A (of C when A is not there); "RboDvBanco" from the menu, Enter in the template
    // opens the file chooser on that drive, a click on the file, on "Leer", on "Grabar"
    // and Yes.
    const QString unidad = RaizUnidadDevoluciones("a:") ? "a:" : "c:";
    const QString devueltos = QDir(RutaLocal(RaizUnidadDevoluciones(unidad).value_or(QString()))).filePath("DEVUELTOS.TXT");
    {
        QFile f(devueltos);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(FicheroDevolucion(std::max(hoy, trimestre), centimos));
    }
    const auto quita = qScopeGuard([&] { QFile::remove(devueltos); });
    usuario.teclas.append({ "Permiso para ORDENAR Flex y GENERAR Movimientos de Devolución", Qt::Key_S });
    usuario.textos.clear();
    QStringList dialogo;
    QStringList leidas;
    conductor.conductores.insert("velmor::frmRboDvBanco", [&](QWidget* x) {
        auto* r = static_cast<frmRboDvBanco*>(x);
        const Cierra cierra { x };
        activa(r);
        leidas << r->txtCdAs->text();
        pulsa(Qt::Key_Return);
        dialogo << QApplication::focusWidget()->objectName() << r->DriveList->currentText();
        const QList<QListWidgetItem*> fichero = r->FileList->findItems("DEVUELTOS.TXT", Qt::MatchExactly);
        if (fichero.size() != 1)
            return;
        QTest::mouseClick(r->FileList->viewport(), Qt::LeftButton, {}, r->FileList->visualItemRect(fichero.at(0)).center());
        if (r->lblFileDisco->text().isEmpty())
            return;
        QTest::mouseClick(r->cmdSigue, Qt::LeftButton);
        for (int f = 0; f < r->Flex1->rowCount(); ++f)
            if (r->Flex1->item(f, DvNombre) && r->Flex1->item(f, DvNombre)->text().trimmed() == "ANA PEREZ")
                leidas << r->Flex1->item(f, DvImporte)->text().trimmed();
        QTest::mouseClick(r->cmdGraba, Qt::LeftButton);
    });
    abreConTeclas(*w, Qt::Key_2, { Qt::Key_R, Qt::Key_R });
    QCOMPARE(dialogo, QStringList({ "DriveList", unidad }));
    QCOMPARE(leidas, QStringList({ "DR", FormateaImporte(Importe::deDiezmilesimas(centimos * 100)).trimmed() }));
    QVERIFY2(usuario.textos.filter("No se han detectado errores en esta actualización").size() == 1, cajas().constData());
    QCOMPARE(valor("SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND TipVto = 'DR' AND CSiCan = 'P'",
                 { m.MayorPropietario + "012001" }),
        QString("1"));
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

QTEST_MAIN(TstCaminoComunidad)
#include "tst_caminocomunidad.moc"
