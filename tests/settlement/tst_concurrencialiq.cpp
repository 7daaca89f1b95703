// Several workstations at once on one settlement: the posting, the fee invoice run and
// the save, each started by two and four processes released together; and a
// pre-settlement saved after another workstation took the period through its cycle.
#include "MultiProceso.h"
#include "PruebaLiquid.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunFraHonor.h"
#include "properties/RevisionLiq.h"
#include "settlement/FunLiquid.h"

#include <QDir>
#include <QFile>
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

// Movements of a property whose ordinary cycle is closed, for extraordinary and
// deposit cycles: one for each workstation.
const QList<LineaPrueba> kMovtosAjenos { { "02", "0.05", "D", 2 }, { "GP", "5", "D", 0, "001" } };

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

// A whole cycle of the type and date, as the windows run it: pre-settlement of the
// lines given, settlement and posting, each after its window's Continue; the first
// that fails is told.
QString cicloCompleto(const QList<LineaPreliq>& pre, const QString& tipo = "O", const QDate& fecha = kFechaLiq)
{
    ParametrosPreliq pp = parametrosPreliq();
    pp.tipo = tipo;
    pp.fechaLiq = fecha;
    pp.fechaTexto = fecha.toString("dd/MM/yyyy");
    if (!ControlaFasePreliq("001", tipo, fecha, &pp.aceptada).isEmpty() || GrabaPreLiquidacion(pp, pre) != FinPreliq::Hecha)
        return "Preliquidacion";
    ParametrosLiquid pl = parametrosLiquid();
    pl.tipo = tipo;
    pl.fechaLiq = fecha;
    pl.fechaTexto = pp.fechaTexto;
    const AvisoLiquid a = ControlaSigueLiquid("001", tipo, pl.txCo, fecha);
    pl.ndLiq = a.ndLiq;
    pl.revLiq = a.revLiq;
    QList<LineaLiquid> l;
    if (!a.mensaje.isEmpty() || !BuscaMovimientosPreLiquidados("001", pl.ndLiq, l) || GrabaLiquidacion(pl, l) != FinLiquid::Hecha)
        return "Liquidacion";
    const ControlContaLiq c = ControlaFincaContaLiq("001", tipo, pl.fechaTexto);
    const auto movs = BuscaMovimientosLiquidacion("001", tipo, fecha);
    if (!c.mensaje.isEmpty() || !movs
        || ContabilizaLiquidacion({ "001", tipo, fecha, pl.fechaTexto, c.revLiq }, *movs) != FinContaLiq::Hecha)
        return "Contabilizacion";
    return "Hecha";
}

// The Recnos of the property's own movements, in the order they were entered.
QList<qint32> recnosFinca()
{
    QList<qint32> recnos;
    auto q = Consulta(DalVex(), "SELECT RECNO FROM " + DalVex().tabla("Movtos") + " WHERE CdCt = '4202001' ORDER BY RECNO");
    while (q && q->next())
        recnos << q->value(0).toInt();
    return recnos;
}

// Property 001 as the fee run of 31/03/2024 finds it: phase CONTALIQ, last invoiced on
// 31/12/2023 at 20,00 a month (the owners' 10,00 each), its administrator's account, and
// no header of that date.
bool preparaFacturable(EntornoPrueba& e, SesionPrueba& s, const QList<LineaPrueba>& movtos, QList<qint32>& recnos)
{
    if (!PreparaPreliqFinca(e, s, "CONTALIQ", movtos, recnos))
        return false;
    const Base liq = Estado().DaoBaseLiqDeFin;
    return Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FeFraHono = ?, ToHonor = 20 WHERE CdFin = '001'",
               { QDate(2023, 12, 31) })
        && Ejecuta(liq, "DELETE FROM " + liq.tabla("DtsGrals")) && AltaCuentaFinca("4102001", "ADMINISTRADOR 001");
}

ParametrosFraHonor parametrosTrimestre() { return ParametrosFraHonorPrueba(kFechaLiq, "T", "16"); }

// The fee run of the quarter as the window runs it: the count question answered Yes.
FinFraHonor facturaTrimestre(EntornoPrueba& e)
{
    QList<FincaAFacturar> sel;
    e.cajas().si();
    e.cajas().aceptaAvisos();
    if (!BuscaFincasAFacturar(parametrosTrimestre(), sel) || sel.size() != 1)
        return FinFraHonor::SinSemaforo;
    return ConfeccionaFacturasHonorarios(parametrosTrimestre(), sel);
}

// Every table a cycle writes.
QStringList fotoCiclo()
{
    const Base liq = Estado().DaoBaseLiqDeFin;
    return Foto(Kum(), { "Finca", "Propi" }) + Foto(DalVex(), { "Movtos", "ContarDalVex", "SemaDalVex", "SubCta24" })
        + Foto(liq, { "DtsGrals", "MvPreLiq", "CabPuerta", "LinLiquid", "HistoParteProp", "HistoTxDeCol" });
}

// Each owner's ordinary receipts by date.
QStringList recibosTrimestre()
{
    return Filas(DalVex(), "Movtos", { "CdCt", "Vto", "COUNT(*)" },
        "CdCt LIKE '4302001%' AND TipVto = 'O' GROUP BY CdCt, Vto");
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
        const QString fecha = kFechaLiq.toString("dd/MM/yyyy");
        const ControlContaLiq c = ControlaFincaContaLiq("001", "O", fecha);
        const auto movs = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
        if (!c.mensaje.isEmpty() || !movs || !EsperaBarrera())
            return 3;
        const FinContaLiq f = ContabilizaLiquidacion({ "001", "O", kFechaLiq, fecha, c.revLiq }, *movs);
        fin = f == FinContaLiq::Hecha ? "Hecha" : f == FinContaLiq::Rechazada ? "Rechazada" : "Otra";
    } else if (tarea == "frahonor") {
        const auto sel = SeleccionaFincasAFacturar(parametrosFra());
        if (!sel || !EsperaBarrera())
            return 3;
        const FinFraHonor f = ConfeccionaFacturasHonorarios(parametrosFra(), *sel);
        fin = f == FinFraHonor::Hecha ? "Hecha" : f == FinFraHonor::Fallida ? "Rechazada" : "Otra";
    } else if (tarea == "ciclo") {
        QList<LineaPreliq> pre = LineasPreliq(kFechaLiq, kMovtosCiclo, recnosFinca(), { 0, 1, 2 });
        if (!ControlaLineasPreliq("001", "O", pre).mensaje.isEmpty() || !EsperaBarrera())
            return 3;
        fin = cicloCompleto(pre);
    } else if (tarea.startsWith("cicloajeno:")) {
        // An extraordinary or deposit cycle: "cicloajeno:type:ISO date:the line it takes".
        const QStringList t = tarea.split(':');
        const QString tipo = t.value(1);
        const QDate fecha = QDate::fromString(t.value(2), Qt::ISODate);
        QList<LineaPreliq> pre = LineasPreliq(fecha, kMovtosAjenos, recnosFinca(), { t.value(3).toInt() });
        if (!ControlaLineasPreliq("001", tipo, pre).mensaje.isEmpty() || !EsperaBarrera())
            return 3;
        fin = cicloCompleto(pre, tipo, fecha);
    } else if (tarea.startsWith("preliqajena:")) {
        // An extraordinary pre-settlement only: "preliqajena:ISO date:the line it takes".
        const QStringList t = tarea.split(':');
        const QDate fecha = QDate::fromString(t.value(1), Qt::ISODate);
        ParametrosPreliq pp = parametrosPreliq();
        pp.tipo = "E";
        pp.fechaLiq = fecha;
        pp.fechaTexto = fecha.toString("dd/MM/yyyy");
        QList<LineaPreliq> pre = LineasPreliq(fecha, kMovtosAjenos, recnosFinca(), { t.value(2).toInt() });
        if (!ControlaFasePreliq("001", "E", fecha, &pp.aceptada).isEmpty()
            || !ControlaLineasPreliq("001", "E", pre).mensaje.isEmpty() || !EsperaBarrera())
            return 3;
        const FinPreliq f = GrabaPreLiquidacion(pp, pre);
        fin = f == FinPreliq::Hecha ? "Hecha" : f == FinPreliq::Rechazada ? "Rechazada" : "Otra";
    } else if (tarea == "facturaopreliq") {
        // The first child to claim it runs the fee run of the quarter, the other an
        // extraordinary pre-settlement; the outcome is told after the role.
        QFile rol(QDir(a.value(0)).filePath("rol.factura"));
        const bool factura = rol.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        rol.close();
        if (factura) {
            const auto sel = SeleccionaFincasAFacturar(parametrosTrimestre());
            if (!sel || sel->size() != 1 || !EsperaBarrera())
                return 3;
            const FinFraHonor f = ConfeccionaFacturasHonorarios(parametrosTrimestre(), *sel);
            fin = f == FinFraHonor::Hecha ? "factura Hecha" : f == FinFraHonor::Fallida ? "factura Rechazada" : "Otra";
        } else {
            ParametrosPreliq pp = parametrosPreliq();
            pp.tipo = "E";
            pp.fechaLiq = QDate(2024, 3, 15);
            pp.fechaTexto = "15/03/2024";
            QList<LineaPreliq> pre = LineasPreliq(pp.fechaLiq, kMovtosAjenos, recnosFinca(), { 0 });
            if (!ControlaFasePreliq("001", "E", pp.fechaLiq, &pp.aceptada).isEmpty()
                || !ControlaLineasPreliq("001", "E", pre).mensaje.isEmpty() || !EsperaBarrera())
                return 3;
            const FinPreliq f = GrabaPreLiquidacion(pp, pre);
            fin = f == FinPreliq::Hecha ? "preliq Hecha" : f == FinPreliq::Rechazada ? "preliq Rechazada" : "Otra";
        }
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
    void cicloAjeno_data();
    void cicloAjeno();
    void liquidacionContabilizada_data() { FilasMotor(); }
    void liquidacionContabilizada();
    void cicloContabilizadoNoSeDeshace_data() { FilasMotor(); }
    void cicloContabilizadoNoSeDeshace();
    void preliquidadaAntesQueFactura_data() { FilasMotor(); }
    void preliquidadaAntesQueFactura();
    void facturaContraPreliquidacion_data() { FilasMotor(); }
    void facturaContraPreliquidacion();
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
    unaHecha(r, "La Liquidación <001 O 31/03/2024> ya está grabada desde que se pulsó Continuar (la Finca 001 está en "
                "la Fase 'LIQUID'): contabilícela en «CONTALIQ»");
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

void TstConcurrenciaLiq::cicloAjeno_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QDate>("fechaAjena");
    QTest::addColumn<int>("lineaAjena");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* tipo : { "E", "D" }) {
            QTest::addRow("%s, %s, same key", nombre, tipo) << int(m) << QString(tipo) << QDate(2024, 3, 15) << 0;
            QTest::addRow("%s, %s, earlier key, other line", nombre, tipo)
                << int(m) << QString(tipo) << QDate(2024, 3, 10) << 1;
        }
}

// A pre-settlement window of an extraordinary or deposit key gathers its lines; another
// workstation runs a whole cycle of that type meanwhile, which leaves the property in
// the phase it started from. The late save is refused before any question, nothing
// changes, and each owner keeps one receipt per key. Opened again on a posted key, the
// window cannot write it again either.
void TstConcurrenciaLiq::cicloAjeno()
{
    VELMOR_MOTOR();
    QFETCH(QString, tipo);
    QFETCH(QDate, fechaAjena);
    QFETCH(int, lineaAjena);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(PreparaPreliqFinca(e, s, "CONTALIQ", kMovtosAjenos, recnos));
    const QDate fecha(2024, 3, 15);
    ParametrosPreliq p = parametrosPreliq();
    p.tipo = tipo;
    p.fechaLiq = fecha;
    p.fechaTexto = "15/03/2024";
    QCOMPARE(ControlaFasePreliq("001", tipo, fecha, &p.aceptada), QString());
    QList<LineaPreliq> propias = LineasPreliq(fecha, kMovtosAjenos, recnos, { 0, 1 });
    QCOMPARE(ControlaLineasPreliq("001", tipo, propias).mensaje, QString());

    const auto r = LanzaHijos(1,
        QStringList { "--hijo", "cicloajeno:" + tipo + ':' + fechaAjena.toString(Qt::ISODate) + ':'
                + QString::number(lineaAjena),
            e.carpeta() }
            + ArgumentosSesion(s, e.ruta("principal.db")));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().codigo, 0);
    QCOMPARE(r.first().lineas, (QStringList { "Hecha", "Proceso Finalizado sin detectar errores" }));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });

    const Base liq = Estado().DaoBaseLiqDeFin;
    const auto foto = [&] {
        return Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Movtos", "ContarDalVex", "SemaDalVex" })
            + Foto(liq, { "DtsGrals", "MvPreLiq", "CabPuerta", "LinLiquid", "HistoParteProp", "HistoTxDeCol" });
    };
    // One receipt per owner of the key posted by the other workstation.
    const auto recibos = [&] {
        return Filas(DalVex(), "Movtos", { "CdCt", "Vto", "COUNT(*)" },
            "CdCt LIKE '4302001%' AND TipVto = ? GROUP BY CdCt, Vto", { tipo });
    };
    const QStringList unaVez = recibos();
    QVERIFY(!unaVez.isEmpty());
    for (const QString& x : unaVez)
        QVERIFY2(x.endsWith("|1"), qPrintable(x));
    const QStringList antes = foto();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPreLiquidacion(p, propias), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { TextoRevisionLiqCambiada("001") });
    QCOMPARE(foto(), antes);

    // Continue again: the key the other workstation posted is never written again.
    if (fechaAjena != fecha)
        return;
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(ControlaFasePreliq("001", tipo, fecha, &p.aceptada), QString());
    QCOMPARE(GrabaPreLiquidacion(p, LineasPreliq(fecha, kMovtosAjenos, recnos, { 1 })), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { "La Liquidación <001 " + tipo + " 15/03/2024> ya está contabilizada y no puede grabarse de nuevo" });
    QCOMPARE(foto(), antes);
    QCOMPARE(recibos(), unaVez);
}

// A settlement window kept open across its own posting, saved again once the next
// pre-settlement has begun: refused with its revision as it recorded it, and refused
// even with the revision as it stands now, as the settlement is posted. The posted
// settlement stays as it was and the next one goes on to its posting.
void TstConcurrenciaLiq::liquidacionContabilizada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(PreparaPreliqFinca(e, s, "FRAHONOR", kMovtosCiclo, recnos));
    e.cajas().aceptaAvisos();
    ParametrosPreliq primera = parametrosPreliq();
    QCOMPARE(ControlaFasePreliq("001", "O", kFechaLiq, &primera.aceptada), QString());
    QCOMPARE(GrabaPreLiquidacion(primera, LineasPreliq(kFechaLiq, kMovtosCiclo, recnos, { 0, 1, 2 })), FinPreliq::Hecha);
    // The settlement window: Continue, its save, then the posting from another window.
    ParametrosLiquid abierta = parametrosLiquid();
    const AvisoLiquid sigue = ControlaSigueLiquid("001", "O", abierta.txCo, kFechaLiq);
    QCOMPARE(sigue.mensaje, QString());
    abierta.ndLiq = sigue.ndLiq;
    abierta.revLiq = sigue.revLiq;
    QList<LineaLiquid> lineas;
    QVERIFY(BuscaMovimientosPreLiquidados("001", abierta.ndLiq, lineas));
    QCOMPARE(GrabaLiquidacion(abierta, lineas), FinLiquid::Hecha);
    const ControlContaLiq conta = ControlaFincaContaLiq("001", "O", abierta.fechaTexto);
    QCOMPARE(conta.mensaje, QString());
    const auto aContabilizar = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
    QVERIFY(aContabilizar);
    QCOMPARE(ContabilizaLiquidacion({ "001", "O", kFechaLiq, abierta.fechaTexto, conta.revLiq }, *aContabilizar),
        FinContaLiq::Hecha);

    // The next pre-settlement: an extraordinary one on the line left.
    const QDate siguiente(2024, 4, 15);
    ParametrosPreliq pp = parametrosPreliq();
    pp.tipo = "E";
    pp.fechaLiq = siguiente;
    pp.fechaTexto = "15/04/2024";
    QCOMPARE(ControlaFasePreliq("001", "E", siguiente, &pp.aceptada), QString());
    QCOMPARE(GrabaPreLiquidacion(pp, LineasPreliq(siguiente, kMovtosCiclo, recnos, { 4 })), FinPreliq::Hecha);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "PRELIQ" });

    const Base liq = Estado().DaoBaseLiqDeFin;
    const auto foto = [&] {
        return Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Movtos", "ContarDalVex", "SemaDalVex" })
            + Foto(liq, { "DtsGrals", "MvPreLiq", "CabPuerta", "LinLiquid", "HistoParteProp", "HistoTxDeCol" });
    };
    const QStringList antes = foto();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaLiquidacion(abierta, lineas), FinLiquid::Rechazada);
    bool ok = false;
    abierta.revLiq = LeeRevisionLiq("001", ok).value_or(-1);
    QVERIFY(ok);
    QCOMPARE(GrabaLiquidacion(abierta, lineas), FinLiquid::Rechazada);
    abierta.quitaAnterior = true;
    QCOMPARE(GrabaLiquidacion(abierta, lineas), FinLiquid::Rechazada);
    const QString contabilizada = "La Liquidación <001 O 31/03/2024> ya está contabilizada y no puede grabarse de nuevo";
    QCOMPARE(e.cajas().textos(), (QStringList { TextoRevisionLiqCambiada("001"), contabilizada, contabilizada }));
    QCOMPARE(foto(), antes);

    // The next settlement is saved and posted.
    ParametrosLiquid pl = parametrosLiquid();
    pl.tipo = "E";
    pl.fechaLiq = siguiente;
    pl.fechaTexto = pp.fechaTexto;
    const AvisoLiquid a = ControlaSigueLiquid("001", "E", pl.txCo, siguiente);
    QCOMPARE(a.mensaje, QString());
    pl.ndLiq = a.ndLiq;
    pl.revLiq = a.revLiq;
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", pl.ndLiq, l));
    QCOMPARE(GrabaLiquidacion(pl, l), FinLiquid::Hecha);
    const ControlContaLiq c = ControlaFincaContaLiq("001", "E", pl.fechaTexto);
    QCOMPARE(c.mensaje, QString());
    const auto movs = BuscaMovimientosLiquidacion("001", "E", siguiente);
    QVERIFY(movs);
    QCOMPARE(ContabilizaLiquidacion({ "001", "E", siguiente, pl.fechaTexto, c.revLiq }, *movs), FinContaLiq::Hecha);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
}

// A whole ordinary cycle of 31/03/2024 posted from its fee run, one receipt per owner;
// then the property's fee date goes back as an old road left it. The fee run of the
// quarter is refused naming the property and the posted settlement, nothing deleted;
// and with the key's header replaced as that road did, neither a new pre-settlement
// nor a new settlement of the key is saved: each owner keeps one receipt.
void TstConcurrenciaLiq::cicloContabilizadoNoSeDeshace()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const QList<LineaPrueba> movtos { { "02", "0.05", "D", 2 }, { "GP", "5", "D", 0, "001" }, { "03", "2", "D", 2 } };
    QList<qint32> recnos;
    QVERIFY(preparaFacturable(e, s, movtos, recnos));
    QCOMPARE(facturaTrimestre(e), FinFraHonor::Hecha);
    const Base liq = Estado().DaoBaseLiqDeFin;
    const QStringList factura = Filas(liq, "DtsGrals", { "NdFra" });
    QCOMPARE(factura.size(), 1);
    // The invoice's fee line on the property's account goes into the pre-settlement.
    const qint32 honorarios
        = ValorUnico(DalVex(), "SELECT RECNO FROM " + DalVex().tabla("Movtos") + " WHERE CdCt = '4202001' AND CdCo = 'HO'")
              .toInt();
    QVERIFY(honorarios > 0);
    const QList<LineaPrueba> lineas { movtos.at(0), { "HO", "69.60", "D", 0 }, movtos.at(1), movtos.at(2) };
    const QList<qint32> orden { recnos.at(0), honorarios, recnos.at(1), recnos.at(2) };
    QList<LineaPreliq> pre = LineasPreliq(kFechaLiq, lineas, orden, { 0, 1, 2 });
    QCOMPARE(ControlaLineasPreliq("001", "O", pre).mensaje, QString());
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(cicloCompleto(pre), QString("Hecha"));
    QCOMPARE(Filas(liq, "DtsGrals", { "NdLiq", "NdFra" }), QStringList { "LQ000001|" + factura.first() });
    const QStringList unaVez { "4302001001|31/03/2024|1", "4302001002|31/03/2024|1" };
    QCOMPARE(recibosTrimestre(), unaVez);

    // The fee date put back: the run of the quarter offers the property again.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FeFraHono = ? WHERE CdFin = '001'",
        { QDate(2023, 12, 31) }));
    const QString contabilizada
        = "La Factura de Honorarios de la Finca 001 al 31/03/2024 no se confecciona: su Liquidación LQ000001 "
          "<001 O 31/03/2024> ya está contabilizada. No se borra su Ciclo Anterior ni se graba nada: si la Finca ya se "
          "facturó, corrija la Fecha de su Ultima Factura de Honorarios en el Mantenimiento del Fichero de Fincas";
    QStringList antes = fotoCiclo();
    // Refused before the count question.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QList<FincaAFacturar> sel;
    QVERIFY(!BuscaFincasAFacturar(parametrosTrimestre(), sel));
    QCOMPARE(e.cajas().textos(), QStringList { contabilizada });
    for (const auto& c : e.cajas().cajas())
        QVERIFY(c.titulo != "Factura con Nº DUPLICADO");
    QCOMPARE(fotoCiclo(), antes);

    // The key's header as the old road left it (no settlement number): a new ordinary
    // cycle of the key is refused at the pre-settlement's save ...
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = ''"));
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = 'FRAHONOR', FeFraHono = ? WHERE CdFin = '001'",
        { kFechaLiq }));
    const QString noRegraba = TextoLiquidacionContabilizada("001", "O", "31/03/2024");
    antes = fotoCiclo();
    ParametrosPreliq pp = parametrosPreliq();
    QCOMPARE(ControlaFasePreliq("001", "O", kFechaLiq, &pp.aceptada), QString());
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaPreLiquidacion(pp, LineasPreliq(kFechaLiq, lineas, orden, { 3 })), FinPreliq::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { noRegraba });
    QCOMPARE(fotoCiclo(), antes);

    // ... and at the settlement's save, whatever number its header holds.
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = 'LQ000002'"));
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = 'PRELIQ' WHERE CdFin = '001'"));
    QVERIFY(AltaLineasPreLiq({ { "04", "3", "D", 2, "000", "LQ000002" } }));
    antes = fotoCiclo();
    ParametrosLiquid pl = parametrosLiquid();
    pl.ndLiq = "LQ000002";
    pl.revLiq = RevisionFinca();
    QList<LineaLiquid> l;
    QVERIFY(BuscaMovimientosPreLiquidados("001", pl.ndLiq, l));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(GrabaLiquidacion(pl, l), FinLiquid::Rechazada);
    pl.quitaAnterior = true;
    QCOMPARE(GrabaLiquidacion(pl, l), FinLiquid::Rechazada);
    QCOMPARE(e.cajas().textos(), (QStringList { noRegraba, noRegraba }));
    QCOMPARE(fotoCiclo(), antes);
    QCOMPARE(recibosTrimestre(), unaVez);
}

// The fee run's selection gathered; another workstation pre-settles an extraordinary
// key of the property meanwhile: the run is refused saying the property was
// pre-settled, not invoiced, and nothing is written.
void TstConcurrenciaLiq::preliquidadaAntesQueFactura()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(preparaFacturable(e, s, kMovtosAjenos, recnos));
    QList<FincaAFacturar> sel;
    e.cajas().si();
    QVERIFY(BuscaFincasAFacturar(parametrosTrimestre(), sel));
    QCOMPARE(sel.size(), 1);

    const auto r = LanzaHijos(1,
        QStringList { "--hijo", "preliqajena:2024-03-15:0", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().codigo, 0);
    QCOMPARE(r.first().lineas.value(0), QString("Hecha"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "PRELIQ" });

    const QStringList antes = fotoCiclo();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(ConfeccionaFacturasHonorarios(parametrosTrimestre(), sel), FinFraHonor::Fallida);
    QCOMPARE(e.cajas().textos(),
        QStringList { "La Finca 001 ha sido preliquidada por otro puesto: no se confecciona su Factura de Honorarios "
                      "al 31/03/2024" });
    QCOMPARE(fotoCiclo(), antes);
}

// The fee run of the quarter and an extraordinary pre-settlement of its property
// released together: one wins, and the other is refused saying what the winner did.
void TstConcurrenciaLiq::facturaContraPreliquidacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> recnos;
    QVERIFY(preparaFacturable(e, s, kMovtosAjenos, recnos));
    const auto r = LanzaHijos(
        2, QStringList { "--hijo", "facturaopreliq", e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
    QCOMPARE(r.size(), 2);
    QStringList fines;
    for (const ResultadoHijo& h : r) {
        QVERIFY2(h.codigo == 0 && !h.lineas.isEmpty(), qPrintable(QString::number(h.codigo) + ' ' + h.lineas.join('\n')));
        fines << h.lineas.first();
    }
    fines.sort();
    const Base liq = Estado().DaoBaseLiqDeFin;
    const QString fase = Filas(Kum(), "Finca", { "FaseLiq" }).value(0);
    if (fines == QStringList { "factura Hecha", "preliq Rechazada" }) {
        // Refused at its check before the semaphore, or under it.
        const QStringList rechazos { TextoRevisionLiqCambiada("001"),
            "La Liquidación de la Finca 001 ha pasado a la fase 'FRAHONOR' en otro puesto" };
        for (const ResultadoHijo& h : r)
            if (h.lineas.first() == "preliq Rechazada") {
                QCOMPARE(h.lineas.size(), 2);
                QVERIFY2(rechazos.contains(h.lineas.at(1)), qPrintable(h.lineas.at(1)));
            }
        QCOMPARE(fase, QString("FRAHONOR"));
        QCOMPARE(Filas(liq, "DtsGrals", { "TipoLiq" }), QStringList { "O" });
        QCOMPARE(Cuenta(liq, "MvPreLiq"), 0);
        return;
    }
    QCOMPARE(fines, (QStringList { "factura Rechazada", "preliq Hecha" }));
    for (const ResultadoHijo& h : r)
        if (h.lineas.first() == "factura Rechazada")
            QCOMPARE(h.lineas.mid(1),
                QStringList { "La Finca 001 ha sido preliquidada por otro puesto: no se confecciona su Factura de "
                              "Honorarios al 31/03/2024" });
    QCOMPARE(fase, QString("PRELIQ"));
    QCOMPARE(Filas(liq, "DtsGrals", { "TipoLiq" }), QStringList { "E" });
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdCo = 'HO'"), 0);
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
