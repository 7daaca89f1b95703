// Several workstations at once on one settlement: the posting, the fee invoice run and
// the save, each started by two and four processes released together; and a
// pre-settlement saved after another workstation took the period through its cycle.
#include "MultiProceso.h"
#include "PruebaLiquid.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunFraHonor.h"
#include "settlement/FunLiquid.h"

#include <QDir>
#include <QSet>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QList<LineaPrueba> kLineas { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 },
    { "GP", "5", "D", 0, "001" }, { "09", "7", "D", 1, "000", "LQ000000" } };
const QDate kFechaFra(2024, 1, 31);
// The period's movements: the first three go into the settlement of one workstation,
// a second fee and the last into the other's.
const QList<LineaPrueba> kMovtosCiclo { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 },
    { "GP", "5", "D", 0, "001" }, { "HO", "69.60", "D", 0 }, { "03", "2", "D", 2 } };

ParametrosPreliq parametrosPreliq()
{
    ParametrosPreliq p;
    p.cdFin = "001";
    p.tipo = "O";
    p.fechaLiq = kFechaLiq;
    p.fechaTexto = kFechaLiq.toString("dd/MM/yyyy");
    p.cdCnt = "LQ";
    return p;
}

ParametrosLiquid parametrosLiquid()
{
    ParametrosLiquid p;
    p.cdFin = "001";
    p.tipo = "O";
    p.fechaLiq = kFechaLiq;
    p.fechaTexto = kFechaLiq.toString("dd/MM/yyyy");
    p.txCo = "LIQUIDACION 1T";
    p.ndLiq = "LQ000001";
    return p;
}

ParametrosFraHonor parametrosFra()
{
    ParametrosFraHonor p;
    p.fecha = kFechaFra;
    p.periodo = "M";
    p.cdAs = "IR";
    p.cdCntFactura = "IR";
    p.ctaIva = "4770001";
    p.ctaVentas = "7050001";
    p.cdSe = "000";
    p.txCo = "HONORARIOS";
    p.tpcIva = "16";
    return p;
}

// A workstation's answers: Yes to wait for the red semaphore, No to any other
// question, OK to a notice; every text kept, on one line.
class RespuestaHijo : public Responder
{
public:
    RespuestaHijo() { m_anterior = PonResponder(this); }
    ~RespuestaHijo() override { PonResponder(m_anterior); }
    int muestra(const Caja& caja) override
    {
        const int botones = caja.estilo & 7;
        if (botones == vbYesNoCancel)
            return vbYes;
        textos << caja.texto.simplified();
        return botones == vbYesNo ? vbNo : vbOK;
    }
    QString pide(const Entrada&) override { return {}; }
    QStringList textos;

private:
    Responder* m_anterior = nullptr;
};

// The child's workstation on the parent's company: its settings, its own session
// on the same bases, the constants of the fixtures.
bool abreHijo(const QStringList& a, Sesion& sesion)
{
    if (!AbrePuestoHijo(a, sesion))
        return false;
    PonConstantesFraHonor();
    PonConstantesPreliq();
    return true;
}

// The whole ordinary cycle of the period, as the windows run it: pre-settlement of
// the first three movements, settlement and posting; the first that fails is told.
QString cicloCompleto(const QList<LineaPreliq>& pre)
{
    ParametrosPreliq pp = parametrosPreliq();
    if (!ControlaFasePreliq("001", "O", kFechaLiq, &pp.aceptada).isEmpty() || GrabaPreLiquidacion(pp, pre) != FinPreliq::Hecha)
        return "Preliquidacion";
    ParametrosLiquid pl = parametrosLiquid();
    pl.ndLiq = NdLiqExistente("001", "O", kFechaLiq);
    QList<LineaLiquid> l;
    if (!BuscaMovimientosPreLiquidados("001", pl.ndLiq, l) || GrabaLiquidacion(pl, l) != FinLiquid::Hecha)
        return "Liquidacion";
    const auto movs = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
    if (!movs || ContabilizaLiquidacion({ "001", "O", kFechaLiq, pl.fechaTexto }, *movs) != FinContaLiq::Hecha)
        return "Contabilizacion";
    return "Hecha";
}

// One child: gathers its work as the window does, waits at the barrier, runs the
// posting and answers its outcome and its messages.
int hijo(const QString& tarea, const QStringList& a)
{
    Sesion sesion;
    if (!abreHijo(a, sesion))
        return 2;
    RespuestaHijo r;
    QString fin;
    if (tarea == "contaliq") {
        const auto movs = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
        if (!movs || !EsperaBarrera())
            return 3;
        const FinContaLiq f
            = ContabilizaLiquidacion({ "001", "O", kFechaLiq, kFechaLiq.toString("dd/MM/yyyy") }, *movs);
        fin = f == FinContaLiq::Hecha ? "Hecha" : f == FinContaLiq::Rechazada ? "Rechazada" : "Otra";
    } else if (tarea == "frahonor") {
        const auto sel = SeleccionaFincasAFacturar(parametrosFra());
        if (!sel || !EsperaBarrera())
            return 3;
        const FinFraHonor f = ConfeccionaFacturasHonorarios(parametrosFra(), *sel);
        fin = f == FinFraHonor::Hecha ? "Hecha" : f == FinFraHonor::Fallida ? "Rechazada" : "Otra";
    } else if (tarea == "ciclo") {
        // The period's movements, in the order they were entered.
        QList<qint32> recnos;
        auto q = Consulta(DalVex(), "SELECT RECNO FROM " + DalVex().tabla("Movtos") + " WHERE CdCt = '4202001' ORDER BY RECNO");
        while (q && q->next())
            recnos << q->value(0).toInt();
        QList<LineaPreliq> pre = LineasPreliq(kFechaLiq, kMovtosCiclo, recnos, { 0, 1, 2 });
        if (!ControlaLineasPreliq("001", "O", pre).mensaje.isEmpty() || !EsperaBarrera())
            return 3;
        fin = cicloCompleto(pre);
    } else if (tarea == "graba") {
        QList<LineaLiquid> lineas;
        if (!BuscaMovimientosPreLiquidados("001", "LQ000001", lineas) || !EsperaBarrera())
            return 3;
        const FinLiquid f = GrabaLiquidacion(parametrosLiquid(), lineas);
        fin = f == FinLiquid::Hecha ? "Hecha" : f == FinLiquid::Rechazada ? "Rechazada" : "Otra";
    } else {
        return 4;
    }
    return RespondeFin(fin, r.textos);
}

// Exactly one child did it; each other was refused with the message given.
void unaHecha(const QList<ResultadoHijo>& r, const QString& rechazo, const QString& exito = {})
{
    int hechas = 0;
    for (const ResultadoHijo& h : r) {
        QVERIFY2(h.codigo == 0 && !h.lineas.isEmpty(),
            qPrintable(QString::number(h.codigo) + ' ' + h.lineas.join('\n')));
        if (h.lineas.first() == "Hecha") {
            ++hechas;
            if (!exito.isEmpty())
                QCOMPARE(h.lineas.mid(1), QStringList { exito });
            continue;
        }
        QCOMPARE(h.lineas.first(), QString("Rechazada"));
        QCOMPARE(h.lineas.mid(1), QStringList { rechazo });
    }
    QCOMPARE(hechas, 1);
}

} // namespace

class TstConcurrenciaLiq : public QObject
{
    Q_OBJECT
private slots:
    void contabiliza_data() { FilasConcurrencia(); }
    void contabiliza();
    void facturas_data() { FilasConcurrencia(); }
    void facturas();
    void graba_data() { FilasConcurrencia(); }
    void graba();
    void preliquidacionTardia_data() { FilasMotor(); }
    void preliquidacionTardia();
};

// The settlement posted once: one entry of eight lines, each movement cancelled once.
void TstConcurrenciaLiq::contabiliza()
{
    VELMOR_MOTOR();
    QFETCH(int, puestos);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(PreparaLiquid(e, s, kLineas, &recnos));
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    QCOMPARE(GrabaLiquidacion(parametrosLiquid(), l), FinLiquid::Hecha);
    const qint32 desde = UltimoRecno();
    const auto antes = TotalSumas24();

    const auto r = LanzaHijos(puestos,
        QStringList { "--hijo", "contaliq", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    unaHecha(r, "La Liquidación <001 O 31/03/2024> ya ha sido contabilizada por otro puesto",
        "Proceso Finalizado sin detectar errores");
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(Cuenta(DalVex(), "Movtos", "RECNO > ?", { desde }), 8);
    QCOMPARE(
        Filas(DalVex(), "Movtos", { "COUNT(DISTINCT NdAs)" }, "RECNO > ?", { desde }), QStringList { "1" });
    QCOMPARE(AsientosDescuadrados(desde), QStringList());
    QCOMPARE(Filas(DalVex(), "Movtos", { "COUNT(DISTINCT NdCancel)" }, "RECNO <= ? AND CSiCan = 'C'",
                 { recnos.at(2) }),
        QStringList { "1" });
    const auto despues = TotalSumas24();
    const auto movtos = TotalMovtos24(desde);
    QCOMPARE((despues.first - antes.first).texto(), movtos.first.texto());
    QCOMPARE((despues.second - antes.second).texto(), movtos.second.texto());
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
}

// The fee invoices of two properties issued once: two numbers, no gap, two entries.
void TstConcurrenciaLiq::facturas()
{
    VELMOR_MOTOR();
    QFETCH(int, puestos);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "M", 100.0));
    QVERIFY(AltaFincaFacturable("002", "M", 50.0));
    const qint32 ir = Filas(DalVex(), "ContarDalVex", { "CntActu" }, "CdCnt = 'IR'").value(0).toInt();
    const qint32 desde = UltimoRecno();
    const auto antes = TotalSumas24();

    const auto r = LanzaHijos(puestos,
        QStringList { "--hijo", "frahonor", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    unaHecha(r,
        "La Factura de Honorarios de la Finca 001 al 31/01/2024 ya ha sido confeccionada por otro puesto",
        "No se han Detectado Errores al confeccionar las Facturas");
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(Filas(DalVex(), "ContarDalVex", { "CntActu" }, "CdCnt = 'IR'"),
        QStringList { QString::number(ir + 2) });
    const QStringList numeros
        = Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "NdFra" }, "FeLiq = ?", { kFechaFra });
    QCOMPARE(numeros.size(), 2);
    QCOMPARE(QSet<QString>(numeros.cbegin(), numeros.cend()).size(), 2);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "RECNO > ?", { desde }), 10);
    QCOMPARE(
        Filas(DalVex(), "Movtos", { "COUNT(DISTINCT NdAs)" }, "RECNO > ?", { desde }), QStringList { "2" });
    QCOMPARE(AsientosDescuadrados(desde), QStringList());
    const auto despues = TotalSumas24();
    const auto movtos = TotalMovtos24(desde);
    QCOMPARE((despues.first - antes.first).texto(), movtos.first.texto());
    QCOMPARE((despues.second - antes.second).texto(), movtos.second.texto());
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }, "CdFin IN ('001', '002')"),
        (QStringList { "FRAHONOR", "FRAHONOR" }));
}

// Two saves of one settlement: the second is told so, never a raw engine error.
void TstConcurrenciaLiq::graba()
{
    VELMOR_MOTOR();
    QFETCH(int, puestos);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    const auto r = LanzaHijos(puestos,
        QStringList { "--hijo", "graba", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    unaHecha(r, "La Liquidación <001 O 31/03/2024> ya ha sido grabada por otro puesto");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Cuenta(Estado().DaoBaseLiqDeFin, "CabPuerta"), 2);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
}

// A pre-settlement gathered while the property awaited it and saved after another
// workstation pre-settled, settled and posted the period: refused, and the period
// stays posted once, with nothing left to settle or post again.
void TstConcurrenciaLiq::preliquidacionTardia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(PreparaPreliqFinca(e, s, "FRAHONOR", kMovtosCiclo, recnos));
    ParametrosPreliq p = parametrosPreliq();
    QCOMPARE(ControlaFasePreliq("001", "O", kFechaLiq, &p.aceptada), QString());
    QList<LineaPreliq> propias = LineasPreliq(kFechaLiq, kMovtosCiclo, recnos, { 3, 4 });
    QCOMPARE(ControlaLineasPreliq("001", "O", propias).mensaje, QString());

    // The other workstation runs the whole cycle meanwhile.
    const auto r = LanzaHijos(
        1, QStringList { "--hijo", "ciclo", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().codigo, 0);
    QCOMPARE(r.first().lineas, (QStringList { "Hecha", "Proceso Finalizado sin detectar errores" }));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
    QCOMPARE(Filas(liq, "DtsGrals", { "NdLiq" }), QStringList { "LQ000001" });

    const QStringList antes = Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "ContarDalVex", "SemaDalVex" })
        + Foto(liq, { "DtsGrals", "MvPreLiq", "CabPuerta", "LinLiquid" });
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPreLiquidacion(p, propias), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { "La Liquidación de la Finca 001 ha pasado a la fase 'CONTALIQ' en otro puesto" });
    QCOMPARE(Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "ContarDalVex", "SemaDalVex" })
            + Foto(liq, { "DtsGrals", "MvPreLiq", "CabPuerta", "LinLiquid" }),
        antes);
    QCOMPARE(Cuenta(liq, "MvPreLiq"), 0);
    QCOMPARE(ControlaFincaContaLiq("001", "O", "31/03/2024").mensaje, QString("La 'Fase de Liquidación' de la Finca NO es 'LIQUID'"));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--hijo")
        return hijo(a.value(2), a.mid(3));
    TstConcurrenciaLiq t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_concurrencialiq.moc"
