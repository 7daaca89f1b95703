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
#include "properties/frmFinca.h"
#include "properties/frmPropi.h"
#include "receipts/FunConfecDkBanco.h"
#include "receipts/FunRboDvBanco.h"
#include "receipts/FunSelecRbosBanco.h"
#include "receipts/frmConfecDkBanco.h"
#include "receipts/frmSelecRbosBanco.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunFraHonor.h"
#include "settlement/FunLiquid.h"
#include "settlement/FunPreliq.h"
#include "settlement/frmContaLiq.h"
#include "settlement/frmFraHonor.h"
#include "settlement/frmImprePreLiq.h"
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
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace velmor;
using namespace velmor::prueba;

// A new user's first community on a fresh installation, through the program's own
// wiring, menu and windows: the entry window opens from the menu and posts an expense,
// an owner's missing account is created from the owner window with the owner's data,
// and, once what the postings use is created from the menu, the remittance and the
// returned receipt are posted.
class TstPrimeraComunidad : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { LimpiaPrograma(); }
    void apundterDesdeMenu_data() { FilasMotor(); }
    void apundterDesdeMenu();
    void cuentaDePropietario_data() { FilasMotor(); }
    void cuentaDePropietario();
    void gastoDesdeMenu_data() { FilasMotor(); }
    void gastoDesdeMenu();
    void primerGastoSinMovimientos_data() { FilasMotor(); }
    void primerGastoSinMovimientos();
    void remesaYDevolucion_data() { FilasMotor(); }
    void remesaYDevolucion();
    void primeraFactura_data() { FilasMotor(); }
    void primeraFactura();
    void letrasDelMenu();
};


// The entry window opens from the accounting menu on an empty entry; a general entry
// starts on the template the installation brings.
void TstPrimeraComunidad::apundterDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && w->isVisible());
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    QString cdAs = "sin abrir";
    QString lbl;
    bool lineas = false;
    conductor.conductores.insert("velmor::frmApundterAdo", [&](QWidget* v) {
        auto* a = static_cast<frmApundterAdo*>(v);
        cdAs = a->txtCdAs->text();
        a->txtCdAs->setText("GR");
        lbl = a->lblTxAs->text();
        a->cmdNew_Click();
        lineas = a->sspPartida->isVisible();
        a->close();
    });
    QAction* item = w->accion("mnuApundter");
    QVERIFY(item && item->isEnabled());
    QCOMPARE(item->text(), QString("&1 Apundter (Apuntes en Cuentas de Terceros)"));
    item->trigger();
    QVERIFY(conductor.vistas.contains("velmor::frmApundterAdo"));
    QCOMPARE(cdAs, QString());
    QCOMPARE(lbl, QString("Asientos Generales"));
    QVERIFY(lineas);
    QCOMPARE(usuario.textos, QStringList());
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// An owner of a property whose account does not exist: the owner window from the menu
// refuses to start its edit; the account typed in "Cuenta", reached through the
// window's maintenance menu button with the keys of its items, lets the edit start, and
// the save gives the owner's name to the account.
void TstPrimeraComunidad::cuentaDePropietario()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && w->isVisible());
    const Base& kum = Estado().DaoBaseKum;
    QVERIFY(Ejecuta(kum, "INSERT INTO " + kum.tabla("Finca") + " (CdFin, SeConFin, NdPropi) VALUES ('012', '001', 3)"));
    // The owner as the owner window stores it, without its account.
    QVERIFY(Ejecuta(kum,
        "INSERT INTO " + kum.tabla("Propi")
            + " (CdFin, CdPro, CdPaisPropi, NifPropi, TxPropi, DirPropi, CdProviPropi, ProviPropi, CdMuniPropi, MuniPropi,"
              " EnvRbPropi, PagoLiqOrdi, PagoLiqExtr, PagoLiqDepo, TxLocal01, CdPaisCorre, CdPaisOtraD, CccCtaPropi)"
              " VALUES ('012', '001', 'ES', '12345678Z', 'ANA PEREZ', 'CL MAYOR 1', '46', 'VALENCIA', '46001', 'VALÈNCIA',"
              " 'C', 'P', 'P', 'P', 'BAJO', 'ES', 'ES', '21000418450200051332')"));
    const QString cuenta = CodigoCuentaPropietario(MayoresDeSesion(), "012", "001");
    QVERIFY(!LeeCuenta(cuenta).existe);

    struct Usuario : UsuarioNuevo {
        QList<Caja> vistas;
        int muestra(const Caja& c) override
        {
            vistas << c;
            return UsuarioNuevo::muestra(c);
        }
    } usuario;
    Responder* guion = PonResponder(&usuario);
    const QString m = "No existe Cuenta Contable del Propietario";
    const QString seis = "\r\n\r\n\r\n\r\n\r\n\r\n";
    QString rehusado, menu;
    bool cuentaHecha = false, grabado = false;
    conductor.conductores.insert("velmor::frmPropi", [&](QWidget* x) {
        auto* p = static_cast<frmPropi*>(x);
        const Cierra cierra { x };
        activa(p);
        p->txtCdFin->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(p->txtCdFin, "012");
        QTest::keyClick(p->txtCdFin, Qt::Key_Return);
        QTest::keyClicks(p->txtCdPro, "001");
        QTest::keyClick(p->txtCdPro, Qt::Key_Return);
        // Refused: still on the codes, the fields closed.
        rehusado = QString("%1%2%3").arg(p->frameCodigo->isEnabled()).arg(p->sstDatos->isEnabled())
                       .arg(QApplication::focusWidget() == p->txtCdPro);
        // The menu button; "c" opens the accounting files, "2" their accounts.
        QTest::mouseClick(p->cmdMnuMntos, Qt::LeftButton);
        QWidget* pop = QApplication::activePopupWidget();
        QVERIFY(pop);
        menu = static_cast<QMenu*>(pop)->title();
        QTest::keyClick(pop, Qt::Key_C);
        QTRY_VERIFY(QApplication::activePopupWidget() && QApplication::activePopupWidget() != pop);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_2);
        QTRY_VERIFY(cuentaHecha);
        // Back on the owner window: a click on the owner's code, Enter.
        activa(p);
        QTest::mouseClick(p->txtCdPro, Qt::LeftButton);
        QTest::keyClick(p->txtCdPro, Qt::Key_Return);
        // The name typed over (its box selects it on entry).
        p->txtTxNif[1]->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(p->txtTxNif[1], "ana gil");
        p->cmdGraba->click();
        grabado = !p->sstDatos->isEnabled();
    });
    usuario.siA << "No se ha indicado Nif" << "Falta Banco, Dirección o Población del Banco"
                << "No se ha Indicado los Códigos del CCC";
    conductor.conductores.insert("velmor::frmCuentaAdo", [&](QWidget* c) {
        const Cierra cierra { c };
        activa(c);
        escribe(cuenta);
        pulsa(Qt::Key_Return);
        escribe("ana");
        c->findChild<QPushButton*>("cmdGraba")->click();
        cuentaHecha = LeeCuenta(cuenta).existe;
        c->findChild<QPushButton*>("cmdSalir")->click();
    });
    QAction* item = w->accion("mnuPropi");
    QVERIFY(item && item->isEnabled());
    item->trigger();
    QVERIFY(!usuario.vistas.isEmpty());
    const Caja& c = usuario.vistas.first();
    QCOMPARE(c.titulo, m);
    QCOMPARE(c.texto, seis + m + seis);
    QCOMPARE(c.estilo, vbOKOnly + vbInformation);
    QCOMPARE(rehusado, QString("101"));
    QCOMPARE(menu, QString("&7 Mantenimientos"));
    QVERIFY2(cuentaHecha, qPrintable(usuario.textos.join('\n')));
    QVERIFY2(grabado, qPrintable(usuario.textos.join('\n')));
    QCOMPARE(ValorUnico(kum, "SELECT TxPropi FROM " + kum.tabla("Propi") + " WHERE CdFin = '012' AND CdPro = '001'")
                 .toString()
                 .trimmed(),
        QString("ANA GIL"));
    QCOMPARE(LeeCuenta(cuenta).txCt.toString(), QString("ANA GIL"));
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// An expense of the community posted through the entry window opened from the menu:
// the property's pending fee item (due-date type "L") is pulled and stays out, the
// expense and its counter-entry are added as new lines, the grid's pop-up opens the
// account statement, and the entry is saved.
void TstPrimeraComunidad::gastoDesdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && creaLoQueUsanLosAsientos(conductor, *w));
    QVERIFY(w && w->isVisible());
    const Base& d = dalvex();
    const QDate hoy = QDate::currentDate();
    // The property's and its bank's accounts, and the fee item the fee invoice leaves.
    for (const char* c : { "4202012", "5720001" })
        QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Cuenta") + " (CdCt, TxCt, SiNoMovtosProh) VALUES (?, ?, 'N')",
            { c, QString("CUENTA ") + c }));
    QVERIFY(Ejecuta(d,
        "INSERT INTO " + d.tabla("Movtos")
            + " (CdCt, Chafe, EfDo, Vto, TipVto, Pts, DoH, CdDo, CdCo, CSiCan, TxCo, TipoMvto, CdAs, NdAs, CdSe)"
              " VALUES ('4202012', ?, ?, ?, 'L', ?, 'D', 'IR000001', 'HO', 'P', 'HONORARIOS', 'M', 'IR', 1, '001')",
        { hoy, hoy, hoy, QVariant::fromValue(*Importe::deTexto("181,50")) }));
    const int movtos = ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Movtos")).toInt();
    const auto sumas = ConstantesSumaMovtoEmpresa("prueba");
    QVERIFY(sumas);
    QVERIFY(SumaMovto(ValorUnico(d, "SELECT MAX(RECNO) FROM " + d.tabla("Movtos")).toInt(), 1, "N", *sumas));

    UsuarioNuevo usuario;
    usuario.siA << "Permiso para Grabar Asiento";
    Responder* guion = PonResponder(&usuario);
    // The property's section, which the pulled item and the expense carry.
    QVERIFY2(AltaFichasContaPrueba({ { "001", "COMUNIDAD 012" } }, {}), qPrintable(usuario.textos.join('|')));
    usuario.textos.clear();
    int traidas = 0;
    QString consulta;
    QStringList lineas;
    conductor.conductores.insert("velmor::frmApundterAdo", [&](QWidget* v) {
        auto* a = static_cast<frmApundterAdo*>(v);
        a->MuestraConsulta = [&](QDialog* c) { consulta = QString::fromLatin1(c->metaObject()->className()); };
        // The property's pending item pulled, left out of the entry; the expense, whose
        // line comes with the pulled item's concept code, emptied a letter at a time after
        // Enter; then the line that
        // balances it on the bank.
        abreAsiento(hoy, "4202012");
        traidas = a->numLineas();
        tecleaLineas(hoy, { { "4202012", "\r\b\b", "AGUA COMUNIDAD", "312,60" } }, "5720001");
        for (int f = 1; f <= a->numLineas(); ++f)
            lineas << a->celda(f, colCdCt) + " " + a->celda(f, colS) + " " + a->celda(f, colImporte).trimmed()
                    + (a->linea(f).incluida ? "" : " omitida");
        a->Flex1->setCurrentCell(0, a->columna(colCdCt));
        if (a->preparaMenu())
            a->mnuExtracto->trigger();
        pulsa(Qt::Key_F10);
        a->close();
    });
    w->accion("mnuApundter")->trigger();
    QCOMPARE(traidas, 1);
    QCOMPARE(lineas, QStringList({ "4202012 H 181,50 omitida", "4202012 D 312,60", "5720001 H 312,60" }));
    QVERIFY2(!consulta.isEmpty(), "the account statement did not open");
    QVERIFY2(usuario.textos.join('|').contains("Creado Asiento"), qPrintable(usuario.textos.join('\n')));
    // Two new pending movements; the fee item stays pending.
    QCOMPARE(ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Movtos")).toInt(), movtos + 2);
    QCOMPARE(ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CSiCan = 'P' AND CdAs = 'GR'").toInt(), 2);
    QCOMPARE(ValorUnico(d, "SELECT CSiCan FROM " + d.tabla("Movtos") + " WHERE CdDo = 'IR000001'").toString(), QString("P"));
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// The README's first expense, typed key by key from the menu on a fresh installation:
// the property kept as its windows keep it, then the entry window from the menu, the
// template and the date, "Cerrar Asiento", Alt+A and every cell of the expense and of
// the bank's line typed; F10 saves it. The pre-settlement gathers the expense; its lines
// carry no section.
void TstPrimeraComunidad::primerGastoSinMovimientos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && creaLoQueUsanLosAsientos(conductor, *w));
    QVERIFY(w && w->isVisible());
    const Base& d = dalvex();
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    QVERIFY2(AltaFichasContaPrueba({ { "001", "COMUNIDAD 012" } }, {}), qPrintable(usuario.textos.join('|')));
    QVERIFY2(AltaComunidadPrueba("012", "21000418450200051332", { "ANA PEREZ" }, { "100" }, {}),
        qPrintable(usuario.textos.join('|')));
    QCOMPARE(ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Movtos")).toInt(), 0);
    const auto banco = CuentaBancoFinca("012");
    QVERIFY(banco);
    QCOMPARE(*banco, QString("5722001"));
    usuario.textos.clear();
    // The date of the entry, typed as its digits.
    const QDate dia = QDate::currentDate();
    const QString fecha = dia.toString("dd/MM/yyyy");

    usuario.siA << "Permiso para Grabar Asiento";
    QStringList lineas;
    QString foco;
    conductor.conductores.insert("velmor::frmApundterAdo", [&](QWidget* v) {
        auto* a = static_cast<frmApundterAdo*>(v);
        // 1. The template, Enter, the date, Enter: a new entry.
        abreAsiento(dia, {});
        // 2. "Cerrar Asiento" with nothing pulled, past "Partida".
        pulsa(Qt::Key_Tab);
        pulsa(Qt::Key_Tab);
        pulsa(Qt::Key_Tab);
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // 3. The expense's line; 4. the bank's line, with the amount that balances the
        // entry.
        tecleaLineas(dia, { { "4202012", "", "AGUA COMUNIDAD", "312,60" } }, *banco);
        for (int f = 1; f <= a->numLineas(); ++f)
            lineas << a->celda(f, colCdCt) + " " + a->celda(f, colConcepto) + " " + a->celda(f, colVto) + " "
                    + a->celda(f, colTV) + " " + a->celda(f, colS) + " " + a->celda(f, colImporte).trimmed();
        // 5. F10 and Yes.
        pulsa(Qt::Key_F10);
        a->close();
    });
    w->accion("mnuApundter")->trigger();
    QCOMPARE(foco, QString("cmdCerrarAsto"));
    QCOMPARE(lineas,
        QStringList({ "4202012 AGUA COMUNIDAD " + fecha + " L D 312,60", *banco + " AGUA COMUNIDAD " + fecha + " L H 312,60" }));
    QVERIFY2(usuario.textos.join('|').contains("Creado Asiento"), qPrintable(usuario.textos.join('\n')));
    // The company does not use sections (its "Sec" column is hidden): the lines carry none.
    QCOMPARE(ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdAs = 'GR' AND CSiCan = 'P' AND COALESCE(CdSe, '') = ''").toInt(), 2);

    QList<LineaPreliq> pre;
    QVERIFY(BuscaMovtosPreliq("012", dia, true, pre));
    QCOMPARE(pre.size(), 1);
    QCOMPARE(pre[0].txCoCon, QString("AGUA COMUNIDAD"));
    QCOMPARE(pre[0].importe.trimmed(), QString("312,60"));

    // So the property's balance of its section 001 does not list the expense.
    PeticionBalLiq p;
    p.cdFin = "012";
    p.cdSe = "001";
    p.mayorPyG = "1292";
    p.mayorGastos = "4202";
    p.mayorIngresos = "1172";
    p.fechaIni = QDate(dia.year(), 1, 1).toString("dd/MM/yyyy");
    p.fechaFin = QDate(dia.year(), 12, 31).toString("dd/MM/yyyy");
    QList<MovtoBalance> movtos;
    QVERIFY(BuscaMovtosBalance(p, movtos));
    QCOMPARE(movtos.size(), 0);
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// The bank remittance of an owner's receipt, as a settlement posting leaves it, runs on
// the fresh PRUEBA with the templates created from the menu:
// the file is written and the collection entry posted; the bank's return of the
// receipt is then read and posted on the returns template.
void TstPrimeraComunidad::remesaYDevolucion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && creaLoQueUsanLosAsientos(conductor, *w));
    QVERIFY(w && w->isVisible());
    const Base& d = dalvex();
    const Base& kum = Estado().DaoBaseKum;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    const Base& v = Estado().ConexionVelmor;
    const MayoresFinca& m = Mayores();
    const QString ccc = "21000418450200051332";
    const QDate hoy = QDate::currentDate();
    // The property, its accounts and its owner paying by bank, as the windows leave them.
    QVERIFY(Ejecuta(kum, "INSERT INTO " + kum.tabla("Finca") + " (CdFin, Sufijo, SeConFin, NdPropi) VALUES ('012', '001', '001', 1)"));
    QVERIFY(Ejecuta(kum,
        "INSERT INTO " + kum.tabla("Propi")
            + " (CdFin, CdPro, TxPropi, PagoLiqOrdi, PagoLiqExtr, PagoLiqDepo, EnvRbPropi, TituCtaPropi, CccCtaPropi,"
              " ReferBcoPropi, TxLocal01) VALUES ('012', '001', 'ANA PEREZ', 'P', 'P', 'P', 'BA', 'ANA PEREZ', ?, 'REF001', 'PISO 1')",
        { ccc }));
    for (const auto& [nif, nombre] : { std::pair { "H12345678", "COMUNIDAD 012" }, std::pair { "S0000001H", "ADMINISTRADOR SL" } })
        if (!ValorUnico(v, "SELECT 1 FROM " + v.tabla("DatNif") + " WHERE DN_Nif = ?", { nif }).isValid())
            QVERIFY(Ejecuta(v, "INSERT INTO " + v.tabla("DatNif") + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif) VALUES ('ES', ?, '000', ?)",
                { nif, nombre }));
    const QString cuentas = "INSERT INTO " + d.tabla("Cuenta")
        + " (CdCt, TxCt, CdPais, Nif, CdDir, Banco, DirAge, PobBco, CCC, SiNoMovtosProh) VALUES (?, ?, 'ES', ?, '000', ?, ?, ?, ?, 'N')";
    QVERIFY(Ejecuta(d, cuentas, { m.MayorFinca + "012", "COMUNIDAD 012", "H12345678", "BANCO UNO", "CL MAYOR 1", "VALENCIA", ccc }));
    QVERIFY(Ejecuta(d, cuentas, { m.MayorClientes + "012", "CLIENTES 012", "", "", "", "", "" }));
    QVERIFY(Ejecuta(d, cuentas, { m.MayorBancoFinca + "001", "BANCO 001", "", "", "", "", "" }));
    QVERIFY(Ejecuta(d, cuentas, { m.MayorPropietario + "012001", "ANA PEREZ", "", "", "", "", "" }));
    // The owner's receipt of an ordinary settlement, chosen for the bank.
    QVERIFY(Ejecuta(d,
        "INSERT INTO " + d.tabla("Movtos")
            + " (CdCt, CdSe, DoH, CSiCan, TipVto, Pts, Chafe, Vto, CdDo, TxCo, TipoMvto, OrdAsto, NdAs, CdAs)"
              " VALUES (?, '001', 'D', 'P', 'O', ?, ?, ?, 'LQ000001', 'LIQUIDACION', 'M', 1, 1, 'LQ')",
        { m.MayorPropietario + "012001", QVariant::fromValue(*Importe::deTexto("312,60")), hoy, hoy }));
    const int recibo = ValorUnico(d, "SELECT MAX(RECNO) FROM " + d.tabla("Movtos")).toInt();
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("PreRbos") + " (RcnoMvto, TipLiq, CdFin, CdPro) VALUES (?, 'T', '012', '001')",
        { recibo }));

    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    DatosRemesa r = remesaDePrueba(hoy);
    QString txAs;
    QCOMPARE(ControlaAsientoRemesa(r.cdAs, txAs, r.cdCnt), QString());
    QList<FilaRemesa> filas;
    QVERIFY(BuscaRecibosPreparados(r.feDoc, filas, r.preparados));
    QVERIFY(!filas.isEmpty());
    OrdenaFilasParaSoporte(filas);
    usuario.siA << "¿Lo recuerda?" << "¿Está preparado el Disco";
    QCOMPARE(EjecutaRemesa(r, filas), FinRemesa::Hecha);
    QCOMPARE(ValorUnico(d, "SELECT CSiCan FROM " + d.tabla("Movtos") + " WHERE RECNO = ?", { recibo }).toString(), QString("C"));
    QCOMPARE(ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdAs = 'RM' AND TipVto = 'RM'").toInt(), 1);
    QCOMPARE(ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdAs = 'RM' AND TipVto = 'V'").toInt(), 1);
    QVERIFY(QFileInfo::exists(RutaLocal(CarpetaRemesas() + r.fichero)));

    // The bank returns the receipt: read, checked and posted on the template "DR".
    QString cdAs;
    devuelveRecibo(hoy, usuario, cdAs);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdAs = 'DR' AND TipVto = 'DR' AND CSiCan = 'P'").toInt(), 2);
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// The window proposes the office's section, created from the menu with what the postings
// use: the invoice is posted on it.
void TstPrimeraComunidad::primeraFactura()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && creaLoQueUsanLosAsientos(conductor, *w));
    QVERIFY(w && w->isVisible());
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    const Base& d = Estado().ConexionDalVex;
    const QString despacho = VlrIniSecionDespacho("G");
    QCOMPARE(
        ValorUnico(d, "SELECT TxSe FROM " + d.tabla("Secion") + " WHERE CdSe = ?", { despacho }).toString(),
        QString("Seccion despacho"));
    // The community: its own section, its property, owners and column.
    if (!ValorUnico(d, "SELECT 1 FROM " + d.tabla("Secion") + " WHERE CdSe = '001'").isValid())
        QVERIFY(AltaFichasContaPrueba({ { "001", "COMUNIDAD 012" } }, {}));
    QVERIFY2(
        AltaComunidadPrueba("012", "21000418450200051332", { "ANA PEREZ", "LUIS GOMEZ" }, { "60", "40" }, {}),
        qPrintable(usuario.textos.join('|')));
    usuario.textos.clear();

    QString seccion, periodo;
    conductor.conductores.insert("velmor::frmFraHonor", [&](QWidget* x) {
        auto* f = static_cast<frmFraHonor*>(x);
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) {
            f->close();
            return;
        }
        seccion = f->txtCdSe->text() + " " + f->lblTxSe->text();
        periodo = f->txtPeriLiq->text();
        // Enter from field to field, the period of the quarterly community typed.
        if (!tecleaFactura(f, {}, {})) {
            f->close();
            return;
        }
        if (f->isVisible())
            f->close();
    });
    // The invoice date later than today, and the confirmation of the selection.
    usuario.siA << "¿Es correcto"
                << "¿Confecciona ";
    QAction* item = w->accion("mnuFraHonor");
    QVERIFY(item && item->isEnabled());
    item->trigger();
    QCOMPARE(seccion, despacho + " Seccion despacho");
    QCOMPARE(periodo, PeriodoDelMes(FechaPropuestaFraHonor(QDate::currentDate()).month()));
    QVERIFY2(usuario.textos.filter("Inexistente").isEmpty(), qPrintable(usuario.textos.join('|')));
    QVERIFY2(usuario.textos.contains("¿Confecciona 1 Facturas de Honorarios?"),
        qPrintable(usuario.textos.join('|')));
    QCOMPARE(ValorUnico(d, "SELECT CdSe FROM " + d.tabla("Movtos") + " WHERE CdCt = ?",
                 { VlrIniCtaVentasHonorarios("G") })
                 .toString(),
        despacho);
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// The menu keys the README gives where two items share a letter or an item has none:
// the letter moves to the next item that has it, Enter opens it.
void TstPrimeraComunidad::letrasDelMenu()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, Motor::SQLite);
    QVERIFY(w && w->isVisible());
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    const QList<Qt::Key> seisAbajo(6, Qt::Key_Down);
    const QList<std::tuple<Qt::Key, QList<Qt::Key>, QString>> teclas {
        { Qt::Key_7, { Qt::Key_A, Qt::Key_Return }, "mnuPropi" },
        { Qt::Key_7, { Qt::Key_A, Qt::Key_P, Qt::Key_Return }, "mnuCoefPorCol" },
        { Qt::Key_7, { Qt::Key_A, Qt::Key_P, Qt::Key_P, Qt::Key_Return }, "mnuPropi" },
        { Qt::Key_2, { Qt::Key_L, Qt::Key_M }, "mnuImprePreliq" },
        { Qt::Key_2, { Qt::Key_L, Qt::Key_P, Qt::Key_Return }, "mnuPreliq" },
        { Qt::Key_2, { Qt::Key_L, Qt::Key_P, Qt::Key_P, Qt::Key_Return }, "mnuImpreLiquid" },
        { Qt::Key_2, { Qt::Key_L, Qt::Key_B, Qt::Key_Return }, "mnuBalanLiqui(0)" },
        { Qt::Key_2, { Qt::Key_L, Qt::Key_B, Qt::Key_B, Qt::Key_Return }, "mnuBalanLiqui(1)" },
        { Qt::Key_2, QList<Qt::Key> { Qt::Key_L } + seisAbajo + QList<Qt::Key> { Qt::Key_Return }, "mnuMandaMails" },
        { Qt::Key_7, { Qt::Key_S, Qt::Key_G, Qt::Key_N }, "mnuDatNif" },
        { Qt::Key_8, { Qt::Key_E }, "mnuCamEmpre" },
    };
    // The item each row's keys trigger; its window closed once it is up.
    QStringList abiertas, esperadas;
    QStringList items;
    for (const auto& t : teclas)
        items << std::get<2>(t);
    items.removeDuplicates();
    for (const QString& item : items) {
        QAction* a = w->accion(item);
        QVERIFY2(a, qPrintable(item));
        connect(a, &QAction::triggered, this, [&abiertas, item] { abiertas << item; });
    }
    for (const char* ventana : { "velmor::frmPropi", "velmor::frmCoefPorCol", "velmor::frmImprePreLiq", "velmor::frmPreliq",
             "velmor::frmImpreLiquid", "velmor::frmBalLiqExc", "velmor::frmBalLiqLis", "velmor::frmMandaMails",
             "velmor::frmDatNifAdo" })
        conductor.conductores.insert(ventana, [](QWidget* x) { x->close(); });
    for (const auto& [menu, letras, item] : teclas) {
        abreConTeclas(*w, menu, letras);
        esperadas << item;
    }
    QCOMPARE(abiertas, esperadas);
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

QTEST_MAIN(TstPrimeraComunidad)
#include "tst_primeracomunidad.moc"
