// Amounts of thousands and millions typed as a user types them, in the program as it is
// linked, under base currencies of 0, 2 and 4 decimals: the owner window's saves, the
// fee invoice and a settlement with its posting; a table of keys typed in each amount
// box and cell, what it shows and what is stored.

#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunApundter.h"
#include "accounting/FunPlantillas.h"
#include "core/Estado.h"
#include "core/FunTeclas.h"
#include "core/Sql.h"
#include "ledger/frmApundterAdo.h"
#include "ledger/frmAsienAdo.h"
#include "properties/FunCoefPorCol.h"
#include "properties/FunMayoresFinca.h"
#include "properties/frmCoefPorCol.h"
#include "properties/frmFinca.h"
#include "properties/frmPropi.h"
#include "settlement/FunFraHonor.h"
#include "settlement/FunPreliq.h"
#include "settlement/frmFraHonor.h"
#include "settlement/frmModHonor.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/MenuPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <array>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The project's libraries in the order the dynamic linker loads them for a program,
// which is the order in which it binds a name defined in more than one of them.
QStringList libreriasCargadas(const QString& programa)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), { programa });
    if (!ldd.waitForFinished(30000))
        return {};
    static const QRegularExpression re(QStringLiteral("(libvelmor_\\w+\\.so)"));
    QStringList r;
    for (const QString& linea : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split(u'\n'))
        if (const auto m = re.match(linea); m.hasMatch())
            r << m.captured(1);
    return r;
}

// The base currency with the given decimals, as its row in the currency table keeps it,
// and the company's constants loaded again.
bool monedaBase(int decimales)
{
    const Base& v = Estado().ConexionVelmor;
    if (!Ejecuta(v, "UPDATE " + v.tabla("Divisas") + " SET DIV_Deci = ? WHERE DIV_CdDiv = ?",
            { decimales, Constantes().CdMonedaBase }))
        return false;
    CargaConstantesDalVex();
    return Constantes().NdDeciMonedaBase == decimales;
}

Importe importe(const char* t)
{
    return *Importe::deTexto(QString::fromLatin1(t));
}
QString texto(const char* t)
{
    return importe(t).texto();
}

// A stored amount as engine text ("2500.0000"), which a failed comparison shows.
QString leido(const Base& b, const QString& sql, const QVariantList& v)
{
    return ImporteDe(ValorUnico(b, sql, v)).texto();
}

// The community's section, and the tax ids of the community and the administrator in
// the directory, as the fee run reads them.
bool fichasDeFactura()
{
    if (!AltaFichasContaPrueba({ { "001", "COMUNIDAD 012" } }, {}))
        return false;
    const Base& v = Estado().ConexionVelmor;
    for (const auto& [nif, nombre] :
        { std::pair { "H12345678", "COMUNIDAD 012" }, std::pair { "S0000001H", "ADMINISTRADOR SL" } })
        if (!ValorUnico(v, "SELECT 1 FROM " + v.tabla("DatNif") + " WHERE DN_Nif = ?", { nif }).isValid()
            && !Ejecuta(v, "INSERT INTO " + v.tabla("DatNif") + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif) VALUES ('ES', ?, '000', ?)",
                { nif, nombre }))
            return false;
    return true;
}

// Types each box's text when the focus reaches it, Enter after each, until the focus
// stands on `hasta`.
void tecleaHasta(const QList<std::pair<QWidget*, QString>>& tecleado, QWidget* hasta)
{
    const auto foco = [] { return QApplication::focusWidget(); };
    for (int i = 0; i < 80 && foco() && foco() != hasta; ++i) {
        for (const auto& [caja, t] : tecleado)
            if (caja == foco())
                for (const QChar ch : t)
                    QTest::keyClick(foco(), ch.toLatin1());
        if (!qobject_cast<QComboBox*>(foco()))
            QTest::keyClick(foco(), Qt::Key_Return);
    }
}

void filasDecimales()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("decimales");
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (int d : { 0, 2, 4 })
            QTest::addRow("%s %d decimales", nombre, d) << int(motor) << d;
}

const QString kCcc = QStringLiteral("21000418450200051332");

// One installation with property 012 and its owners, kept for every row of an engine.
struct Instalacion {
    explicit Instalacion(Motor m)
        : motor(m)
        , s(e, m)
    {
    }
    ~Instalacion()
    {
        conductor.conductores.clear();
        PonResponder(guion);
        e.cajas().si();
        if (w)
            w->close();
    }
    bool abre()
    {
        if (!s.disponible())
            return false;
        w = ArrancaInstalacionNueva(e, s, motor);
        if (!w || !w->isVisible() || !creaLoQueUsanLosAsientos(conductor, *w))
            return false;
        guion = PonResponder(&usuario);
        const Base& kum = Estado().DaoBaseKum;
        return fichasDeFactura()
            && AltaComunidadPrueba(
                "012", kCcc, { "ANA PEREZ", "LUIS GOMEZ" }, { "60", "40" }, { "SF" }, { "30", "20" })
            && Ejecuta(kum,
                "UPDATE " + kum.tabla("Propi")
                    + " SET CdProviPropi = '46', ProviPropi = 'VALENCIA', CdMuniPropi = '46001',"
                      " MuniPropi = 'VALÈNCIA' WHERE CdFin = '012' AND CdPro = '001'")
            && plantillaDeUnaLinea() && cuentaAmortizable();
    }
    // An account of ledger title 2130, which takes amortisation data as its title window
    // ticks it, amortised on a straight line into the property's account.
    bool cuentaAmortizable()
    {
        const Base& d = Estado().ConexionDalVex;
        const QString ins = "INSERT INTO " + d.tabla("Cuenta")
            + " (CdCt, TxCt, SiNoMovtosProh, TipoDeAmort, Tpc1DeAmort, CtaFondoAmor, CtaGastoAmor)"
              " VALUES (?, ?, 'N', ?, 0, ?, ?)";
        const auto cuenta = [](const char* titulo) {
            return titulo + QString(Constantes().LongCdCt - int(qstrlen(titulo)) - 1, u'0') + "1";
        };
        ctaAmortizable = cuenta("2130");
        const QString fondo = cuenta("2813"), gasto = cuenta("6813");
        const QVariant n;
        return Ejecuta(d, "UPDATE " + d.tabla("Titulo") + " SET PideAmorti = 'S' WHERE CdTi = '2130'")
            && Ejecuta(d, ins, { fondo, "AMORTIZACION ACUMULADA", n, n, n })
            && Ejecuta(d, ins, { gasto, "AMORTIZACION", n, n, n })
            && Ejecuta(d, ins, { ctaAmortizable, "MAQUINARIA", "LN", fondo, gasto });
    }
    // Template ZZ of one line on the property's account.
    static bool plantillaDeUnaLinea()
    {
        const Base& d = Estado().ConexionDalVex;
        const QString ins = "INSERT INTO " + d.tabla("Asien")
            + " (CdAs, Cola, TxAs, CdCnt, QueImpto, TipoMvto, NdLinIgu, CdCt, CdSe, Dstn, CdCo, TxCo, TipVto,"
              " Pts, DoH, Tpc1, Tpc2) VALUES ('ZZ', ?, 'UNA', 'LQ', ?, ?, 0, ?, '', '', '', '', '', 0, 'D', 0, 0)";
        const QVariant n;
        return Ejecuta(d, ins, { 0, "NORMAL", n, n })
            && Ejecuta(d, ins, { 1, "", "M", Mayores().MayorFinca + "012" });
    }
    const Motor motor;
    EntornoPrueba e;
    SesionPrueba s;
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w;
    UsuarioNuevo usuario;
    Responder* guion = nullptr;
    QString ctaAmortizable;
    QVariantList antesDeFacturar;
};

} // namespace

class TstImportesTecleados : public QObject
{
    Q_OBJECT
private slots:
    void enlazadoComoElPrograma();
    void propietarios_data() { filasDecimales(); }
    void propietarios();
    void facturaYLiquidacion_data() { filasDecimales(); }
    void facturaYLiquidacion();
    void honorariosDeUnPropietario_data() { FilasMotor(); }
    void honorariosDeUnPropietario();
    void tecleados_data();
    void tecleados();
    void cajasDelMenu();
    void cadaCajaDeNumero_data();
    void cadaCajaDeNumero();
    void cleanupTestCase() { m_instalacion.reset(); }

private:
    // The installation of the engine, made once for the rows that share it; false, with
    // the boxes it showed, when it could not be made.
    bool instala(Motor motor)
    {
        if (m_instalacion && m_instalacion->motor == motor)
            return true;
        m_instalacion.reset();
        m_instalacion = std::make_unique<Instalacion>(motor);
        if (m_instalacion->abre())
            return true;
        m_fallo = m_instalacion->usuario.textos.join('|').toLocal8Bit();
        m_instalacion.reset();
        return false;
    }
    std::unique_ptr<Instalacion> m_instalacion;
    QByteArray m_fallo;
};

// This program binds every name as the program does: the project's libraries load in
// the program's order.
void TstImportesTecleados::enlazadoComoElPrograma()
{
    const QStringList programa = libreriasCargadas(QStringLiteral(VELMOR_PROGRAMA));
    QVERIFY(!programa.isEmpty());
    QCOMPARE(libreriasCargadas(QCoreApplication::applicationFilePath()), programa);
}

// A stored owner whose phone alone is changed in the owner window keeps the fee and
// the provision the window shows; a new owner's provision typed without marks is stored
// as typed.
void TstImportesTecleados::propietarios()
{
    VELMOR_MOTOR();
    QFETCH(int, decimales);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && w->isVisible());
    QVERIFY(monedaBase(decimales));
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    const auto cajas = [&usuario] { return usuario.textos.join('|').toLocal8Bit(); };
    QVERIFY2(AltaFichasContaPrueba({ { "001", "COMUNIDAD 012" } }, {})
            && AltaComunidadPrueba("012", kCcc, { "ANA PEREZ", "LUIS GOMEZ" }, { "60", "40" }, { "SF" }),
        cajas().constData());
    const Base& kum = Estado().DaoBaseKum;
    const QString propi = " FROM " + kum.tabla("Propi") + " WHERE CdFin = '012' AND CdPro = ?";
    // Owner 001 as the owner window keeps one, with its fee and provision.
    QVERIFY(Ejecuta(kum,
        "UPDATE " + kum.tabla("Propi")
            + " SET PaHonor = ?, ImProvFon = ?, CdProviPropi = '46', ProviPropi = 'VALENCIA', CdMuniPropi = "
              "'46001',"
              " MuniPropi = 'VALÈNCIA' WHERE CdFin = '012' AND CdPro = '001'",
        { QVariant::fromValue(importe("2500")), QVariant::fromValue(importe("1234567")) }));
    QVERIFY(Ejecuta(kum, "UPDATE " + kum.tabla("Finca") + " SET NdPropi = 3 WHERE CdFin = '012'"));

    // The new owner's account, typed in "Cuenta" from the menu before the owner.
    QVERIFY2(cuentasDesdeMenu(conductor, *w, usuario, { Mayores().MayorPropietario + "012003" }, { "eva" }),
        cajas().constData());
    usuario.siA << "¿Desea perder las Modificaciones";
    QStringList vistos;
    bool guardado = false;
    bool nuevo = false;
    conductor.conductores.insert("velmor::frmPropi", [&](QWidget* x) {
        auto* p = static_cast<frmPropi*>(x);
        activa(p);
        p->txtCdFin->setFocus(Qt::OtherFocusReason);
        tecleaHasta({ { p->txtCdFin, "012" }, { p->txtCdPro, "001" } }, p->txtNif[1]);
        vistos << p->txtNumero[5]->text() << p->txtNumero[2]->text();
        p->txtTele[1]->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(p->txtTele[1], "963000000");
        QTest::mouseClick(p->cmdGraba, Qt::LeftButton);
        guardado = !p->sstDatos->isEnabled();
        if (guardado) {
            activa(p);
            p->txtCdFin->setFocus(Qt::OtherFocusReason);
            tecleaHasta({ { p->txtCdFin, "012" }, { p->txtCdPro, "003" }, { p->txtNif[1], "22222222j" },
                            { p->txtTxNif[1], "eva ruiz" }, { p->txtDirec[1], "cl mayor 1" },
                            { p->txtCdProvi[1], "46" }, { p->txtTxMuni[1], "valencia" },
                            { p->txtTituCta[1], "eva ruiz" }, { p->txtClv1[1], kCcc.mid(0, 4) },
                            { p->txtClv2[1], kCcc.mid(4, 4) }, { p->txtDC[1], kCcc.mid(8, 2) },
                            { p->txtCtaCte[1], kCcc.mid(10) }, { p->txtReferBco[1], "ref003" },
                            { p->txtEnvRb[1], "ba" }, { p->chkPagoOrdi[1], " " },
                            { p->chkPagoExtra[1], " " }, { p->chkPagoDepos[1], " " } },
                p->txtLocal[1]);
            QTest::keyClicks(p->txtLocal[1], "piso 3");
            // The provision typed as a user types it, left by a click on Save.
            p->txtNumero[2]->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(p->txtNumero[2], "1234");
            vistos << p->txtNumero[2]->text();
            QTest::mouseClick(p->cmdGraba, Qt::LeftButton);
            nuevo = !p->sstDatos->isEnabled();
        }
        p->close();
    });
    w->accion("mnuPropi")->trigger();
    QVERIFY2(guardado, cajas().constData());
    QCOMPARE(vistos.mid(0, 2),
        QStringList({ FormateaImporte(importe("2500")), FormateaImporte(importe("1234567")) }));
    QCOMPARE(
        ValorUnico(kum, "SELECT TelefoPropi" + propi, { "001" }).toString().trimmed(), QString("963000000"));
    QCOMPARE(leido(kum, "SELECT PaHonor" + propi, { "001" }), texto("2500"));
    QCOMPARE(leido(kum, "SELECT ImProvFon" + propi, { "001" }), texto("1234567"));
    QVERIFY2(nuevo, cajas().constData());
    QCOMPARE(ValorUnico(kum, "SELECT TxPropi" + propi, { "003" }).toString().trimmed(), QString("EVA RUIZ"));
    QCOMPARE(leido(kum, "SELECT ImProvFon" + propi, { "003" }), texto("1234"));
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// The property's monthly fee typed with its thousands mark invoices its quarter; an
// expense of millions typed in the entry window from the menu is settled and posted with
// the invoice, and the owners owe the whole of it.
void TstImportesTecleados::facturaYLiquidacion()
{
    VELMOR_MOTOR();
    QFETCH(int, decimales);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, motor);
    QVERIFY(w && w->isVisible());
    QVERIFY(creaLoQueUsanLosAsientos(conductor, *w));
    QVERIFY(monedaBase(decimales));
    const Base& d = Estado().ConexionDalVex;
    const MayoresFinca& m = Mayores();
    const QDate hoy = QDate::currentDate();
    const QDate trimestre = FinDeTrimestre(hoy);
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    const auto cajas = [&usuario] { return usuario.textos.join('|').toLocal8Bit(); };
    QVERIFY2(fichasDeFactura(), cajas().constData());
    // The owners' monthly fees add up to the property's, which the fee line is shared by.
    QVERIFY2(AltaComunidadPrueba("012", kCcc, { "ANA PEREZ", "LUIS GOMEZ", "EVA RUIZ" }, { "40", "35", "25" },
                 { "SF" }, { "1000", "875", "625" }),
        cajas().constData());
    // The property's monthly fee typed in the property window from the menu; the box
    // shows it with its thousands mark.
    const Base& kum = Estado().DaoBaseKum;
    // A save refused leaves the window with its changes given up, and the boxes say why.
    usuario.siA << "¿Desea perder las Modificaciones";
    QCOMPARE(honorarioDeFinca(conductor, *w, trimestre, "2500"), FormateaImporte(importe("2500")));
    QVERIFY2(
        leido(kum, "SELECT ToHonor FROM " + kum.tabla("Finca") + " WHERE CdFin = '012'", {}) == texto("2500"),
        cajas().constData());
    usuario.textos.clear();

    // The expense typed key by key in the entry window from the menu, with as many
    // decimals as the currency has after a point; the grid shows it with its marks.
    const QString gasto = decimales == 0 ? "1234567" : decimales == 2 ? "1234567.89" : "1234567.8912";
    const Importe importeGasto = *Importe::deTexto(gasto);
    const QString ctaFinca = m.MayorFinca + "012";
    usuario.siA << "Permiso para Grabar Asiento";
    conductor.conductores.insert("velmor::frmApundterAdo", [&](QWidget* x) {
        activa(x);
        tecleaGasto(hoy, {}, { { ctaFinca, "", "OBRAS", gasto } }, m.MayorBancoFinca + "001");
        pulsa(Qt::Key_F10);
        x->close();
    });
    w->accion("mnuApundter")->trigger();
    QVERIFY2(usuario.textos.join('|').contains("Creado Asiento"), cajas().constData());
    QCOMPARE(
        leido(d, "SELECT Pts FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND DoH = 'D' AND TipVto = 'L'",
            { ctaFinca }),
        importeGasto.texto());
    usuario.textos.clear();

    // Three months of 2.500 and 21% of tax, typed from the menu.
    const FacturaTecleada fh = facturaDelTrimestre(conductor, *w, trimestre, usuario, "21");
    QVERIFY2(fh.hecha, cajas().constData());
    const QString factura = " FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND CdAs = ? AND DoH = 'H'";
    QCOMPARE(leido(d, "SELECT Pts" + factura, { fh.ctaVentas, fh.cdAs }), texto("7500"));
    QCOMPARE(leido(d, "SELECT Pts" + factura, { fh.ctaIva, fh.cdAs }), texto("1575"));
    usuario.textos.clear();

    // The pre-settlement typed from the menu: the expense on the first column; the fee
    // line takes none (the owners' fees share it).
    usuario.siA << "¿";
    const PreliqTecleada pre = preliquida(conductor, *w, usuario, [](const QString& co) {
        return co == "HO" ? QString() : QString("1");
    });
    usuario.siA.removeAll("¿");
    QCOMPARE(pre.vistas.size(), 2);
    QVERIFY2(pre.grabada, cajas().constData());
    QVERIFY(!NdLiqExistente("012", "O", trimestre).isEmpty());
    usuario.textos.clear();

    Importe total;
    liquidaYContabiliza(conductor, *w, trimestre, usuario, total);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(total.texto(), (importeGasto + importe("9075")).texto());
    Importe cobrar;
    for (const char* pro : { "001", "002", "003" })
        cobrar += ImporteDe(ValorUnico(d,
            "SELECT Pts FROM " + d.tabla("Movtos")
                + " WHERE CdCt = ? AND CSiCan = 'P' AND DoH = 'D' AND TipVto = 'O'",
            { m.MayorPropietario + "012" + pro }));
    QCOMPARE(cobrar.texto(), total.texto());
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

// A one-owner community's fee of 3,50 a month invoiced for its quarter at 21 %: the
// invoice's VAT of 2,205 rounds to 2,21, and the owner is charged the invoice's 12,71.
void TstImportesTecleados::honorariosDeUnPropietario()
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
    QVERIFY(monedaBase(2));
    const Base& d = Estado().ConexionDalVex;
    const MayoresFinca& m = Mayores();
    const QDate trimestre = FinDeTrimestre(QDate::currentDate());
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    const auto cajas = [&usuario] { return usuario.textos.join('|').toLocal8Bit(); };
    QVERIFY2(fichasDeFactura(), cajas().constData());
    QVERIFY2(AltaComunidadPrueba("012", kCcc, { "ANA PEREZ" }, { "100" }, {}, { "3,50" }), cajas().constData());
    usuario.siA << "¿Desea perder las Modificaciones";
    QCOMPARE(honorarioDeFinca(conductor, *w, trimestre, "3,50"), FormateaImporte(importe("3.50")));
    usuario.textos.clear();

    const FacturaTecleada fh = facturaDelTrimestre(conductor, *w, trimestre, usuario, "21");
    QVERIFY2(fh.hecha, cajas().constData());
    const QString factura = " FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND CdAs = ?";
    QCOMPARE(leido(d, "SELECT Pts" + factura + " AND DoH = 'H'", { fh.ctaIva, fh.cdAs }), texto("2.21"));
    QCOMPARE(leido(d, "SELECT Pts" + factura + " AND CdCo = 'HO'", { m.MayorFinca + "012", fh.cdAs }), texto("12.71"));
    usuario.textos.clear();

    usuario.siA << "¿";
    const PreliqTecleada pre = preliquida(conductor, *w, usuario, [](const QString&) { return QString(); });
    usuario.siA.removeAll("¿");
    QVERIFY2(pre.grabada, cajas().constData());
    usuario.textos.clear();

    Importe total;
    liquidaYContabiliza(conductor, *w, trimestre, usuario, total);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(total.texto(), texto("12.71"));
    QCOMPARE(leido(d, "SELECT Pts FROM " + d.tabla("Movtos") + " WHERE CdCt = ? AND CSiCan = 'P' AND DoH = 'D' AND TipVto = 'O'",
                 { m.MayorPropietario + "012001" }),
        texto("12.71"));
    PonResponder(guion);
    e.cajas().si();
    QVERIFY(w->close());
}

void TstImportesTecleados::tecleados_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("mostrado");
    // Empty: the amount is refused with the text in "aviso" and nothing is stored.
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("aviso");
    struct Fila {
        int decimales;
        const char *caja, *teclas, *mostrado, *guardado, *aviso;
    };
    const QString honorarios = QStringLiteral("Indicar el Importe de los Honorarios");
    const QString apunte = QStringLiteral("Importe Movimiento no numérico");
    // "finca": the property's monthly fee; "honorario" and "deposito": owner 001's fee and
    // deposit; "asiento": the amount of an entry's line.
    const Fila filas[] = {
        { 2, "finca", "123456,78", "123.456,78 ", "123456.78", "" },
        // Nine digits are typed, the marks not counted.
        { 2, "finca", "1234567.89", "1.234.567,89 ", "1234567.89", "" },
        { 2, "finca", "1.234.567,89", "1.234.567,89 ", "1234567.89", "" },
        { 2, "finca", "2.500,50", "2.500,50 ", "2500.5", "" },
        { 2, "finca", "2.500", "2.500", "", "finca" },
        { 4, "finca", "123456,7891", "123.456,7890 ", "123456.789", "" },
        { 4, "finca", "1234,5678", "1.234,5678 ", "1234.5678", "" },
        { 0, "finca", "12345678", "12.345.678 ", "12345678", "" },
        { 2, "honorario", "2.500,50", "2.500,50 ", "2500.5", "" },
        { 2, "deposito", "2.500,50", "2.500,50 ", "2500.5", "" },
        // Eight characters besides the thousands points: a ninth is refused as it is typed.
        { 2, "honorario", "12.345,67", "12.345,67 ", "12345.67", "" },
        { 2, "deposito", "12.345,67", "12.345,67 ", "12345.67", "" },
        { 2, "deposito", "1.234.567,89", "1.234.567,00 ", "1234567", "" },
        // Without decimals the point is refused as it is typed.
        { 0, "honorario", "1234567.89", "12.345.678 ", "12345678", "" },
        { 0, "deposito", "1234567.89", "12.345.678 ", "12345678", "" },
        { 4, "deposito", "2.500,5", "2.500,5000 ", "2500.5", "" },
        { 2, "asiento", "1.234.567,89", "1.234.567,89 ", "1234567.89", "" },
        { 2, "asiento", "1234.56", "1.234,56 ", "1234.56", "" },
        { 0, "asiento", "1234567.89", "123.456.789 ", "123456789", "" },
        { 4, "asiento", "2.500,50", "2.500,5000 ", "2500.5", "" },
        { 2, "asiento", "2.500", "2.500", "", "asiento" },
        // "modhonor": the new amount of the bulk fee change over owner 001's fee; eight
        // digits, the marks not counted.
        { 0, "modhonor", "12.345.678", "12.345.678 ", "12345678", "" },
        { 2, "modhonor", "12.345,67", "12.345,67 ", "12345.67", "" },
        { 2, "modhonor", "1.234.567,89", "1.234.567,80 ", "1234567.8", "" },
    };
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const Fila& f : filas)
            QTest::addRow("%s %d %s %s", nombre, f.decimales, f.caja, f.teclas)
                << int(motor) << f.decimales << QString(f.caja) << QString(f.teclas) << QString(f.mostrado)
                << QString(f.guardado)
                << (QByteArray(f.aviso) == "finca" ? honorarios : QByteArray(f.aviso) == "asiento" ? apunte : QString());
}

// The keys typed in the box or cell of a window opened from the menu; what it shows once
// left, and what its save stores or the box that refuses it.
void TstImportesTecleados::tecleados()
{
    VELMOR_MOTOR();
    QFETCH(int, decimales);
    QFETCH(QString, caja);
    QFETCH(QString, teclas);
    QFETCH(QString, mostrado);
    QFETCH(QString, guardado);
    QFETCH(QString, aviso);
    QVERIFY2(instala(motor), m_fallo.constData());
    Instalacion& in = *m_instalacion;
    QVERIFY(monedaBase(decimales));
    UsuarioNuevo& usuario = in.usuario;
    usuario.textos.clear();
    usuario.siA = QStringList { "¿Desea perder las Modificaciones", "Permiso para Grabar Asiento",
        "¿Se van a Disminuir los Honorarios?", "¿Confecciona Modificaciones" };
    const auto cajas = [&usuario] { return usuario.textos.join('|').toLocal8Bit(); };
    const Base& kum = Estado().DaoBaseKum;
    const Base& d = Estado().ConexionDalVex;
    const QString ctaFinca = Mayores().MayorFinca + "012";
    const QString apunte = QStringLiteral("Importe Movimiento no numérico");
    const QString campo = caja == "finca" ? "ToHonor" : caja == "honorario" || caja == "modhonor" ? "PaHonor" : "Deposi";
    const QString sql = caja == "finca"
        ? "SELECT ToHonor FROM " + kum.tabla("Finca") + " WHERE CdFin = '012'"
        : "SELECT " + campo + " FROM " + kum.tabla("Propi") + " WHERE CdFin = '012' AND CdPro = '001'";
    const QString antes = caja == "asiento" ? QString() : leido(kum, sql, {});
    QString visto;
    QString tecleado;
    const auto teclea = [&](QLineEdit* c, QWidget* siguiente) {
        c->setFocus(Qt::OtherFocusReason);
        c->selectAll();
        QTest::keyClicks(c, teclas);
        tecleado = c->text();
        siguiente->setFocus(Qt::OtherFocusReason);
        visto = c->text();
    };
    if (caja == "finca") {
        in.conductor.conductores.insert("velmor::frmFinca", [&](QWidget* x) {
            auto* f = static_cast<frmFinca*>(x);
            const Cierra cierra { x };
            activa(f);
            QTest::keyClicks(f->txtCdFin, "012");
            QTest::keyClick(f->txtCdFin, Qt::Key_Return);
            teclea(f->txtNumero[2], f->txtFechas[9]);
            f->txtFechas[9]->selectAll();
            QTest::keyClicks(f->txtFechas[9], FinDeTrimestre(QDate::currentDate()).addDays(1).addMonths(-6).toString("ddMMyyyy"));
            QTest::keyClick(f->txtFechas[9], Qt::Key_Return);
            QTest::mouseClick(f->cmdGraba, Qt::LeftButton);
        });
        in.w->accion("mnuFinca")->trigger();
    } else if (caja == "asiento") {
        in.conductor.conductores.insert("velmor::frmApundterAdo", [&](QWidget* x) {
            auto* a = static_cast<frmApundterAdo*>(x);
            const Cierra cierra { x };
            activa(x);
            abreAsiento(QDate::currentDate(), {});
            abreLineas();
            tecleaLinea(QDate::currentDate(), { ctaFinca, "", "OBRAS", teclas });
            visto = a->celda(1, colImporte);
            if (usuario.textos.join('|').contains(apunte))
                return;
            escribe(Mayores().MayorBancoFinca + "001");
            pulsa(Qt::Key_Return);
            pulsa(Qt::Key_F10);
        });
        in.w->accion("mnuApundter")->trigger();
    } else if (caja == "modhonor") {
        // The current amount is the fee as it stands, typed plainly.
        QString actual = antes;
        actual.replace(u'.', u',');
        while (actual.contains(u',') && (actual.endsWith(u'0') || actual.endsWith(u',')))
            actual.chop(1);
        in.conductor.conductores.insert("velmor::frmModHonor", [&](QWidget* x) {
            auto* m = static_cast<frmModHonor*>(x);
            const Cierra cierra { x };
            activa(m);
            QTest::keyClicks(m->txtCdFin[0], "012");
            QTest::mouseClick(m->opcModHonor[1], Qt::LeftButton);
            QTest::keyClicks(m->txtPts[0], actual);
            QTest::keyClick(m->txtPts[0], Qt::Key_Return);
            teclea(m->txtPts[1], m->cmdGraba);
            QTest::mouseClick(m->cmdGraba, Qt::LeftButton);
        });
        in.w->accion("mnuModHonor")->trigger();
    } else {
        in.conductor.conductores.insert("velmor::frmPropi", [&](QWidget* x) {
            auto* p = static_cast<frmPropi*>(x);
            const Cierra cierra { x };
            activa(p);
            p->txtCdFin->setFocus(Qt::OtherFocusReason);
            tecleaHasta({ { p->txtCdFin, "012" }, { p->txtCdPro, "001" } }, p->txtNif[1]);
            teclea(p->txtNumero[caja == "honorario" ? 5 : 4], p->txtTele[1]);
            QTest::mouseClick(p->cmdGraba, Qt::LeftButton);
        });
        in.w->accion("mnuPropi")->trigger();
    }
    in.conductor.conductores.clear();
    QVERIFY2(visto == mostrado, qPrintable("typed " + tecleado + ", shown " + visto + " | " + cajas()));
    if (caja == "asiento") {
        static const QRegularExpression creado(QStringLiteral("Creado Asiento Nº <(\\d+)>"));
        const auto m = creado.match(usuario.textos.join('|'));
        if (guardado.isEmpty()) {
            QVERIFY2(!m.hasMatch() && usuario.textos.join('|').contains(aviso), cajas().constData());
            return;
        }
        QVERIFY2(m.hasMatch(), cajas().constData());
        QCOMPARE(leido(d, "SELECT Pts FROM " + d.tabla("Movtos") + " WHERE NdAs = ? AND CdCt = ? AND DoH = 'D'",
                     { m.captured(1).toLongLong(), ctaFinca }),
            texto(guardado.toLatin1().constData()));
        return;
    }
    if (guardado.isEmpty()) {
        QVERIFY2(usuario.textos.join('|').contains(aviso), cajas().constData());
        QCOMPARE(leido(kum, sql, {}), antes);
    } else {
        QVERIFY2(leido(kum, sql, {}) == texto(guardado.toLatin1().constData()), cajas().constData());
    }
}

// The texts typed in every number box and cell.
const char* const kTecleos[] = { "12.345,67", "1.234.567,89", "123456789", "2.500,50", "1234.56", "5.2",
    "0.5", "0,005", "-15,00", "1.000,0001" };

// Every box and grid cell that takes a number, in the window its menu item opens: what
// each text of kTecleos leaves in it, key by key ("tecleado"), and what its save stores
// ("guardado", the engine's text; empty when the save refuses it with its message and
// stores nothing), under a base currency of two decimals unless told.
using FilasCaja = std::array<std::pair<const char*, const char*>, std::size(kTecleos)>;
struct CajaNumero {
    const char* nombre; // window and box
    const char* menu;
    FilasCaja filas;
    int decimales = 2;
};
// The owner's amounts: eight characters besides the thousands points, two decimals, no
// minus.
constexpr FilasCaja kImportePropietario { { { "12.345,67", "12345.67" }, { "1.234.567,", "1234567" },
    { "12345678", "12345678" }, { "2.500,50", "2500.5" }, { "1234.56", "1234.56" }, { "5.2", "5.2" },
    { "0.5", "0.5" }, { "0,00", "0" }, { "15,00", "15" }, { "1.000,00", "1000" } } };
// A template line's percentages: two digits before the comma, which a point types, two
// decimals, a minus sign; on a movement line the save refuses any but zero.
constexpr FilasCaja kPorcentajePlantilla { { { "12,34", "" }, { "1,23", "" }, { "12", "" }, { "2,50", "" },
    { "12,56", "" }, { "5,2", "" }, { "0,5", "" }, { "0,00", "0" }, { "-1,00", "" }, { "1,00", "" } } };
const CajaNumero kCajasNumero[] = {
    // The property's monthly fee: nine digits, two decimals, no minus.
    { "frmFinca.txtNumero2", "mnuFinca",
        { { { "12.345,67", "12345.67" }, { "1.234.567,89", "1234567.89" }, { "123456789", "123456789" },
            { "2.500,50", "2500.5" }, { "1234.56", "1234.56" }, { "5.2", "5.2" }, { "0.5", "0.5" },
            { "0,00", "" }, { "15,00", "15" }, { "1.000,00", "1000" } } } },
    // The owner's coefficient: eight characters, four decimals, no minus.
    { "frmPropi.txtNumero1", "mnuPropi",
        { { { "12.345,6", "12345.6" }, { "1.234.56", "" }, { "12345678", "12345678" },
            { "2.500,50", "2500.5" }, { "1234.56", "1234.56" }, { "5.2", "5.2" }, { "0.5", "0.5" },
            { "0,005", "0.005" }, { "15,00", "15" }, { "1.000,00", "1000" } } } },
    { "frmPropi.txtNumero2", "mnuPropi", kImportePropietario },
    { "frmPropi.txtNumero3", "mnuPropi", kImportePropietario },
    { "frmPropi.txtNumero4", "mnuPropi", kImportePropietario },
    { "frmPropi.txtNumero5", "mnuPropi", kImportePropietario },
    // Without decimals the comma and the point are refused where they are typed.
    { "frmPropi.txtNumero2", "mnuPropi",
        { { { "1234567", "1234567" }, { "12345678", "12345678" }, { "12345678", "12345678" },
            { "250050", "250050" }, { "123456", "123456" }, { "52", "52" }, { "05", "5" }, { "0005", "5" },
            { "1500", "1500" }, { "10000001", "10000001" } } },
        0 },
    // An owner's part in the column editor's grid: three digits before the comma, four
    // decimals, no minus.
    { "frmCoefPorCol.TxtCelda", "mnuCoefPorCol",
        { { { "12.3456", "12.3456" }, { "1.2345", "1.2345" }, { "123", "123" }, { "2.5005", "2.5005" },
            { "123.56", "123.56" }, { "5.2", "5.2" }, { "0.5", "0.5" }, { "0,005", "0.005" },
            { "15,00", "15" }, { "1.0000", "1" } } } },
    // A column's total: four digits before the comma, four decimals, no minus; 2.500,50
    // cannot be shared by the community's two owners, and the save refuses it.
    { "frmCoefPorCol.txtDtsCol2", "mnuCoefPorCol",
        { { { "12.3456", "12.3456" }, { "1.2345", "1.2345" }, { "1234", "1234" }, { "2.500,50", "" },
            { "1234.56", "1234.56" }, { "5.2", "5.2" }, { "0.5", "0.5" }, { "0,005", "0.005" },
            { "15,00", "15" }, { "1.000,0001", "1000.0001" } } } },
    // A template line's amount: two decimals, a minus sign.
    { "frmAsienAdo.Pts", "mnuAsien",
        { { { "12.345,67", "12345.67" }, { "1.234.567,89", "1234567.89" }, { "123456789", "123456789" },
            { "2.500,50", "2500.5" }, { "1234.56", "1234.56" }, { "5.2", "5.2" }, { "0.5", "0.5" },
            { "0,00", "0" }, { "-15,00", "-15" }, { "1.000,00", "1000" } } } },
    { "frmAsienAdo.Tpc1", "mnuAsien", kPorcentajePlantilla },
    { "frmAsienAdo.Tpc2", "mnuAsien", kPorcentajePlantilla },
    // The bulk fee change by amount: the current fee, eight digits, selects owner 001,
    // whose fee of that amount becomes 7.
    { "frmModHonor.txtPts0", "mnuModHonor",
        { { { "12.345,67", "7" }, { "1.234.567,8", "7" }, { "12345678", "7" }, { "2.500,50", "7" },
            { "1234.56", "7" }, { "5.2", "7" }, { "0.5", "7" }, { "0,00", "7" }, { "15,00", "7" },
            { "1.000,00", "7" } } } },
    // Its new fee, eight digits, over owner 001's fee of 100.
    { "frmModHonor.txtPts1", "mnuModHonor",
        { { { "12.345,67", "12345.67" }, { "1.234.567,8", "1234567.8" }, { "12345678", "12345678" },
            { "2.500,50", "2500.5" }, { "1234.56", "1234.56" }, { "5.2", "5.2" }, { "0.5", "0.5" },
            { "0,00", "0" }, { "15,00", "15" }, { "1.000,00", "1000" } } } },
    // The bulk change by percentage: five characters, two decimals; owner 001's fee of 100
    // rises by it, a zero is refused.
    { "frmModHonor.txtPts2", "mnuModHonor",
        { { { "12.34", "112.34" }, { "1.234", "101.23" }, { "12345", "12445" }, { "2.500", "102.5" },
            { "1234.", "1334" }, { "5.2", "105.2" }, { "0.5", "100.5" }, { "0,00", "" }, { "15,00", "115" },
            { "1.000", "101" } } } },
    // The fee invoice's VAT rate: five characters, two decimals; the quarter's 150 of fees
    // invoiced at it (the tax posted), a zero rate refused by the run.
    { "frmFraHonor.txtImpto1", "mnuFraHonor",
        { { { "12.34", "18.51" }, { "1.234", "1.85" }, { "12345", "18517.5" }, { "2.500", "3.75" },
            { "1234.", "1851" }, { "5.2", "7.8" }, { "0.5", "0.75" }, { "0,00", "" }, { "15,00", "22.5" },
            { "1.000", "1.5" } } } },
    // An entry line's amount, shown once left; a minus sign; a zero refused.
    { "frmApundterAdo.Pts", "mnuApundter",
        { { { "12.345,67 ", "12345.67" }, { "1.234.567,89 ", "1234567.89" },
            { "123.456.789,00 ", "123456789" }, { "2.500,50 ", "2500.5" }, { "1.234,56 ", "1234.56" },
            { "5,20 ", "5.2" }, { "0,50 ", "0.5" }, { "0,00 ", "" }, { "15,00-", "-15" },
            { "1.000,00 ", "1000" } } } },
    // An account's amortisation percentage: a point types the comma, two decimals, no cap;
    // a negative one refused by the save.
    { "frmCuentaAdo.txtTpc1DeAmort", "mnuCuenta",
        { { { "12,34", "12.34" }, { "1,23", "1.23" }, { "123456789", "123456789" }, { "2,50", "2.5" },
            { "1234,56", "1234.56" }, { "5,2", "5.2" }, { "0,5", "0.5" }, { "0,00", "0" }, { "-15,00", "" },
            { "1,00", "1" } } } },
};

// Every box that takes a number in the windows of the menu, as the boxes say so themselves,
// is walked by cadaCajaDeNumero.
void TstImportesTecleados::cajasDelMenu()
{
    QVERIFY2(instala(Motor::SQLite), m_fallo.constData());
    Instalacion& in = *m_instalacion;
    QStringList halladas;
    for (const ElementoMenu& el : MenuPrincipal()) {
        // The change of company ends the session's work.
        if (el.clase != ClaseElemento::Orden || el.oculto || !EsPrograma(el)
            || el.ventana == "frmCamEmpreAdo")
            continue;
        QAction* a = in.w->accion(el.nombreCompleto());
        if (!a || !a->isEnabled())
            continue;
        in.conductor.conductores.insert("velmor::" + el.ventana, [&](QWidget* x) {
            for (const QLineEdit* c : x->findChildren<QLineEdit*>())
                if (EsCajaDeNumero(c))
                    halladas << el.ventana + "." + c->objectName();
            x->close();
        });
        a->trigger();
        in.conductor.conductores.clear();
    }
    halladas.removeDuplicates();
    halladas.sort();
    QStringList andadas;
    for (const CajaNumero& c : kCajasNumero)
        if (halladas.contains(QString(c.nombre)))
            andadas << c.nombre;
    andadas.removeDuplicates();
    andadas.sort();
    QCOMPARE(andadas, halladas);
    QVERIFY(halladas.size() >= 12);
}

void TstImportesTecleados::cadaCajaDeNumero_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("guardado");
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const CajaNumero& c : kCajasNumero)
            for (std::size_t i = 0; i < std::size(kTecleos); ++i)
                QTest::addRow("%s %s %d %s", nombre, c.nombre, c.decimales, kTecleos[i])
                    << int(motor) << QString(c.nombre) << QString(c.menu) << c.decimales
                    << QString(kTecleos[i]) << QString(c.filas[i].first) << QString(c.filas[i].second);
}

// Each text typed key by key in the box or cell of the window its menu item opens, Enter,
// saved, and read back from the base.
void TstImportesTecleados::cadaCajaDeNumero()
{
    VELMOR_MOTOR();
    QFETCH(QString, caja);
    QFETCH(QString, menu);
    QFETCH(int, decimales);
    QFETCH(QString, teclas);
    QFETCH(QString, tecleado);
    QFETCH(QString, guardado);
    QVERIFY2(instala(motor), m_fallo.constData());
    Instalacion& in = *m_instalacion;
    QVERIFY(monedaBase(decimales));
    UsuarioNuevo& usuario = in.usuario;
    usuario.textos.clear();
    usuario.siA = QStringList { "¿Desea perder las Modificaciones", "Permiso para Grabar",
        "¿Se van a Disminuir los Honorarios?", "¿Confecciona ", "¿Es correcto ", "¿Borra Ciclo Anterior?" };
    const auto cajas = [&usuario] { return usuario.textos.join('|').toLocal8Bit(); };
    const Base& kum = Estado().DaoBaseKum;
    const QString ventana = caja.section(u'.', 0, 0);
    const QString nombre = caja.section(u'.', 1);
    // Where each box is stored.
    const QString finca = " FROM " + kum.tabla("Finca") + " WHERE CdFin = '012'";
    const QString propi = " FROM " + kum.tabla("Propi") + " WHERE CdFin = '012' AND CdPro = '001'";
    const Base& d = Estado().ConexionDalVex;
    const QString plantilla = " FROM " + d.tabla("Asien") + " WHERE CdAs = 'ZZ' AND Cola = 1";
    const QString asiento
        = " FROM " + d.tabla("Movtos") + " WHERE NdAs = (SELECT MAX(NdAs) FROM " + d.tabla("Movtos") + ")";
    const Base& base
        = QStringList { "frmAsienAdo", "frmFraHonor", "frmApundterAdo", "frmCuentaAdo" }.contains(ventana)
        ? d
        : kum;
    const QHash<QString, QString> campos { { "frmFinca.txtNumero2", "ToHonor" + finca },
        { "frmPropi.txtNumero1", "CoefParti" + propi }, { "frmPropi.txtNumero2", "ImProvFon" + propi },
        { "frmPropi.txtNumero3", "ImResLegal" + propi }, { "frmPropi.txtNumero4", "Deposi" + propi },
        { "frmPropi.txtNumero5", "PaHonor" + propi },
        { "frmCoefPorCol.TxtCelda",
            "ParDeCol FROM " + kum.tabla("ParteProp")
                + " WHERE CdFin = '012' AND CdPro = '001' AND CdCol = 1" },
        { "frmCoefPorCol.txtDtsCol2",
            "TotDeCol FROM " + kum.tabla("TxDeCol") + " WHERE CdFin = '012' AND CdCol = 1" },
        { "frmAsienAdo.Pts", "Pts" + plantilla }, { "frmAsienAdo.Tpc1", "Tpc1" + plantilla },
        { "frmAsienAdo.Tpc2", "Tpc2" + plantilla }, { "frmModHonor.txtPts0", "PaHonor" + propi },
        { "frmModHonor.txtPts1", "PaHonor" + propi }, { "frmModHonor.txtPts2", "PaHonor" + propi },
        // The invoice's tax and the entry's expense, of the entry the run or the window made.
        { "frmFraHonor.txtImpto1", "Pts" + asiento + " AND CdCt = ? AND DoH = 'H'" },
        { "frmApundterAdo.Pts", "Pts" + asiento + " AND CdCt = ? AND DoH = 'D'" },
        { "frmCuentaAdo.txtTpc1DeAmort", "Tpc1DeAmort FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?" } };
    const QVariantList parametros = ventana == "frmFraHonor" ? QVariantList { VlrIniCtaIvaHonorarios("G") }
        : ventana == "frmApundterAdo"                        ? QVariantList { Mayores().MayorFinca + "012" }
        : ventana == "frmCuentaAdo"                          ? QVariantList { in.ctaAmortizable }
                                                             : QVariantList {};
    QVERIFY2(campos.contains(caja), qPrintable("no save for " + caja));
    const QString sql = "SELECT " + campos.value(caja);
    // The column as the community has it.
    QVERIFY(Ejecuta(
        kum, "UPDATE " + kum.tabla("TxDeCol") + " SET TotDeCol = 100 WHERE CdFin = '012' AND CdCol = 1"));
    for (const auto& [cdPro, parte] : { std::pair { "001", 60 }, std::pair { "002", 40 } })
        QVERIFY(Ejecuta(kum,
            "UPDATE " + kum.tabla("ParteProp")
                + " SET ParDeCol = ? WHERE CdFin = '012' AND CdPro = ? AND CdCol = 1",
            { parte, cdPro }));
    // The property's monthly fee of 50 and the owners' fees; the current one of a bulk change
    // is owner 001's as the row reads it.
    QVERIFY(Ejecuta(kum, "UPDATE " + kum.tabla("Finca") + " SET ToHonor = 50 WHERE CdFin = '012'"));
    const QString actual
        = nombre == "txtPts0" ? NumeroPlano(LeeImporte(tecleado).value_or(Importe())) : QString("100");
    for (const auto& [cdPro, honor] : { std::pair { "001", actual }, std::pair { "002", QString("100") } })
        QVERIFY(Ejecuta(kum,
            "UPDATE " + kum.tabla("Propi") + " SET PaHonor = ? WHERE CdFin = '012' AND CdPro = ?",
            { QVariant::fromValue(importe(honor.toLatin1().constData())), cdPro }));
    // The property as it was before its first invoice, so that each row invoices the quarter.
    if (in.antesDeFacturar.isEmpty())
        in.antesDeFacturar
            = { ValorUnico(kum, "SELECT FaseLiq" + finca), ValorUnico(kum, "SELECT FeFraHono" + finca) };
    if (ventana == "frmFraHonor")
        QVERIFY(Ejecuta(kum,
            "UPDATE " + kum.tabla("Finca") + " SET FaseLiq = ?, FeFraHono = ? WHERE CdFin = '012'",
            in.antesDeFacturar));
    const QString antes = leido(base, sql, parametros);
    QString visto;
    // The text typed key by key where the focus is, then Enter.
    const auto teclea = [&](QWidget* c) {
        for (const QChar ch : teclas)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        if (auto* l = qobject_cast<QLineEdit*>(c))
            visto = l->text();
        else if (auto* g = qobject_cast<QTableWidget*>(c))
            visto = g->currentItem() ? g->currentItem()->text() : QString();
        pulsa(Qt::Key_Return);
    };
    in.conductor.conductores.insert("velmor::" + ventana, [&](QWidget* x) {
        const Cierra cierra { x };
        activa(x);
        if (auto* f = qobject_cast<frmFinca*>(x)) {
            QTest::keyClicks(f->txtCdFin, "012");
            QTest::keyClick(f->txtCdFin, Qt::Key_Return);
            f->txtFechas[9]->setFocus(Qt::OtherFocusReason);
            f->txtFechas[9]->selectAll();
            QTest::keyClicks(f->txtFechas[9],
                FinDeTrimestre(QDate::currentDate()).addDays(1).addMonths(-6).toString("ddMMyyyy"));
            auto* c = x->findChild<QLineEdit*>(nombre);
            c->setFocus(Qt::OtherFocusReason);
            c->selectAll();
            teclea(c);
            QTest::mouseClick(f->cmdGraba, Qt::LeftButton);
        } else if (auto* p = qobject_cast<frmPropi*>(x)) {
            p->txtCdFin->setFocus(Qt::OtherFocusReason);
            tecleaHasta({ { p->txtCdFin, "012" }, { p->txtCdPro, "001" } }, p->txtNif[1]);
            auto* c = x->findChild<QLineEdit*>(nombre);
            c->setFocus(Qt::OtherFocusReason);
            teclea(c);
            QTest::mouseClick(p->cmdGraba, Qt::LeftButton);
        } else if (auto* k = qobject_cast<frmCoefPorCol*>(x)) {
            escribe("012");
            pulsa(Qt::Key_Return);
            // The column's other figures typed so that it adds up, as its save requires.
            const auto parte = [&](int fila, const Importe& v) {
                k->Flex1->setFocus(Qt::MouseFocusReason);
                k->Flex1->setCurrentCell(fila, PrimeraColReparto);
                escribe(NumeroPlano(v));
                pulsa(Qt::Key_Return);
            };
            const auto total = [&](const Importe& v) {
                k->txtDtsCol[2]->setFocus(Qt::MouseFocusReason);
                escribe(NumeroPlano(v));
                pulsa(Qt::Key_Return);
            };
            if (nombre == "TxtCelda") {
                k->Flex1->setCurrentCell(PrimeraFilaPropietario, PrimeraColReparto);
                teclea(k->Flex1);
                total(LeeImporte(visto, 4).value_or(Importe()) + Importe::deEntero(40));
            } else {
                k->txtDtsCol[2]->setFocus(Qt::MouseFocusReason);
                teclea(k->txtDtsCol[2]);
                const Importe suma = LeeImporte(visto, 4).value_or(Importe());
                const Importe uno = std::min(suma, *LeeImporte("999,9999", 4));
                parte(PrimeraFilaPropietario, uno);
                parte(PrimeraFilaPropietario + 1, suma - uno);
            }
            QTest::mouseClick(k->cmdGraba, Qt::LeftButton);
        } else if (auto* a = qobject_cast<frmAsienAdo*>(x)) {
            escribe("zz");
            pulsa(Qt::Key_Return);
            const int id = nombre == "Pts" ? kColPts : nombre == "Tpc1" ? kColTpc1 : kColTpc2;
            a->Flex1->setFocus(Qt::MouseFocusReason);
            a->Flex1->setCurrentCell(0, a->columna(id));
            teclea(a->Flex1);
            QTest::mouseClick(a->cmdGraba, Qt::LeftButton);
        } else if (auto* m = qobject_cast<frmModHonor*>(x)) {
            QTest::keyClicks(m->txtCdFin[0], "012");
            const int i = nombre.right(1).toInt();
            QTest::mouseClick(m->opcModHonor[i == 2 ? 0 : 1], Qt::LeftButton);
            m->txtPts[i]->setFocus(Qt::OtherFocusReason);
            m->txtPts[i]->selectAll();
            teclea(m->txtPts[i]);
            // The other amount: the new fee 7 for the current one typed, the current fee 100
            // for the new one.
            if (i == 0 || i == 1) {
                m->txtPts[1 - i]->setFocus(Qt::OtherFocusReason);
                m->txtPts[1 - i]->selectAll();
                escribe(i == 0 ? "7" : "100");
            }
            QTest::mouseClick(m->cmdGraba, Qt::LeftButton);
        } else if (auto* c = qobject_cast<frmFraHonor*>(x)) {
            const bool hecha
                = tecleaFactura(c, FinDeTrimestre(QDate::currentDate()).toString("ddMMyyyy"), teclas);
            visto = c->txtImpto1->text();
            QVERIFY(hecha);
        } else if (auto* a = qobject_cast<frmApundterAdo*>(x)) {
            abreAsiento(QDate::currentDate(), {});
            abreLineas();
            tecleaLinea(QDate::currentDate(), { Mayores().MayorFinca + "012", "", "OBRAS", teclas });
            visto = a->celda(1, colImporte);
            escribe(Mayores().MayorBancoFinca + "001");
            pulsa(Qt::Key_Return);
            pulsa(Qt::Key_F10);
        } else if (x->inherits("velmor::frmCuentaAdo")) {
            escribe(in.ctaAmortizable);
            pulsa(Qt::Key_Return);
            x->findChild<QTabWidget*>("sstDatos")->setCurrentIndex(5);
            auto* c = x->findChild<QLineEdit*>(nombre);
            c->setFocus(Qt::MouseFocusReason);
            c->selectAll();
            teclea(c);
            x->findChild<QPushButton*>("cmdGraba")->click();
        }
    });
    in.w->accion(menu)->trigger();
    in.conductor.conductores.clear();
    const QString ahora = leido(base, sql, parametros);
    QVERIFY2(visto == tecleado, qPrintable("typed " + teclas + ", shown " + visto + " | " + cajas()));
    if (guardado.isEmpty())
        QCOMPARE(ahora, antes);
    else
        QVERIFY2(ahora == texto(guardado.toLatin1().constData()), qPrintable(ahora + " | " + cajas()));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstImportesTecleados t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_importestecleados.moc"
