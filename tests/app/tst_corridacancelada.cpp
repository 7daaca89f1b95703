// Every run under the posting semaphore, while another workstation holds what it
// needs: the bases (SQLite) or the semaphore's row (both engines). The other lets go
// as soon as the busy box shows; the user's Cancel still ends the run with one
// message, nothing written and the semaphore green.
#include "CajasEnTransaccion.h"
#include "ConceptosPrueba.h"
#include "OcupadaQueSuelta.h"
#include "OtroPuestoRetiene.h"
#include "PruebaFraHonor.h"
#include "PruebaRemesas.h"
#include "accounting/FunApundter.h"
#include "core/FunTablas.h"
#include "core/TrabajoSemaforo.h"
#include "properties/FunAnulaFinca.h"
#include "properties/FunCoefPorCol.h"
#include "properties/FunPropi.h"
#include "receipts/FunRboDvBanco.h"
#include "settlement/FunBalLiq.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunLiquid.h"
#include "settlement/FunModHonor.h"
#include "settlement/FunPreliq.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

using namespace velmor;
using namespace velmor::prueba;

class TstCorridaCancelada : public QObject
{
    Q_OBJECT
private slots:
    void cancelaAntesDeGrabar_data();
    void cancelaAntesDeGrabar();
};

namespace
{

// A run with valid data, and the questions it asks (answered Yes) before it starts.
struct Corrida {
    // Must match the boxes the run really asks, since it sets both the Yes answers queued and the
    // number of boxes expected.
    int preguntas = 0;
    std::function<void()> corre;
    // What the run needs stored besides the common fixture.
    std::function<bool()> prepara = [] { return true; };
};

const QDate kDia(2024, 3, 31);

// Built anew on each call: the data method takes only the keys, and the test looks its run up
// again by name. An unknown name would give a default Corrida, whose empty corre throws when
// called.
QHash<QString, Corrida> corridas()
{
    // Captured by value in the lambdas, which outlive this call inside the returned hash.
    const auto dia = kDia.toString("dd/MM/yyyy");
    return {
        { "fee invoices", { 0, [] {
              FincaAFacturar f;
              f.cdFin = "001";
              ConfeccionaFacturasHonorarios(ParametrosFraHonorPrueba(kDia, "T", "21"), { f });
          } } },
        { "fee change", { 0, [] {
              SeleccionHonorarios s;
              s.fincas << FincaDelRango { "001", 1, 0 };
              CambioHonorarios c;
              c.porPorcentaje = true;
              c.porcentaje = 10;
              ModificaHonorarios(s, c);
          } } },
        { "pre-settlement", { 0, [dia] {
              ParametrosPreliq p;
              p.cdFin = "001";
              p.tipo = "O";
              p.fechaLiq = kDia;
              p.fechaTexto = dia;
              p.cdCnt = "LQ";
              GrabaPreLiquidacion(p, {});
          } } },
        { "settlement", { 0, [dia] {
              ParametrosLiquid p;
              p.cdFin = "001";
              p.tipo = "O";
              p.fechaLiq = kDia;
              p.fechaTexto = dia;
              p.txCo = "CUOTA";
              p.ndLiq = "LQ000001";
              GrabaLiquidacion(p, {});
          } } },
        { "settlement posting", { 0, [] { ContabilizaLiquidacion(ParametrosContaLiq {}, {}); } } },
        { "balance settlement posting", { 0, [dia] {
              EntradaBalLiq e;
              e.cdFin = "001";
              e.cdSe = "001";
              e.fechaIni = "01/01/2024";
              e.fechaFin = dia;
              ContabilizaBalLiq(e, {}, Importe());
          } } },
        { "remittance", { 0, [] {
              DatosRemesa d = DatosDePrueba();
              d.disquete = false;
              EjecutaRemesa(d, {});
          } } },
        // The entry date far from today, and the permission.
        { "returns", { 2, [dia] {
              QList<FilaDevolucion> filas;
              GrabaDevoluciones("DR", dia, filas);
          } } },
        { "entry", { 0, [] {
              DatosGrabaAsiento d;
              d.CdAs = "GR";
              d.fecha = kDia;
              GrabaAsiento({}, d);
          } } },
        { "columns", { 0, [] { GrabaColumnas(Kum(), DalVex(), "001", MallaTexto(), {}, HuellaColumnas(Kum(), "001").value_or(QString())); } } },
        { "concepts", { 0, [] { GrabaConceptosSinCambios("001"); } } },
        { "property deletion", { 0, [] { AnulaFinca("001", "001"); } } },
        { "owner deletion", { 0, [] { AnulaPropietario("001", "009"); },
                                [] { return AltaPropietario("001", "009", "PROPIETARIO 009"); } } },
    };
}

// Every row of every table of the bases, as text.
QStringList todo()
{
    QStringList r;
    for (const Base& b : { Estado().ConexionVelmor, Kum(), DalVex(), Estado().DaoBaseLiqDeFin })
        for (const QString& t : TablasDeBase(b)) {
            QSqlQuery q(b.db());
            if (!q.exec("SELECT * FROM " + b.tabla(t)))
                return { "no se lee " + t };
            while (q.next()) {
                QStringList f;
                for (int i = 0; i < q.record().count(); ++i)
                    f << q.value(i).toString();
                // The table name keeps equal rows of different tables apart: a row (1, A) of table
                // T becomes "T:1|A".
                r << t + ":" + f.join('|');
            }
        }
    // The SELECT has no ORDER BY, so rows may come back in another order; sorting makes two
    // snapshots differ only by content.
    r.sort();
    return r;
}

QString estadoSemaforo()
{
    const Base d = DalVex();
    return ValorUnico(d, "SELECT Estado FROM " + d.tabla("SemaDalVex") + " WHERE Codigo = 'S'").toString();
}

} // namespace

// Three rows for each run, so 13 runs give 39. The held bases are tried on SQLite only.
void TstCorridaCancelada::cancelaAntesDeGrabar_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("retenido");
    QTest::addColumn<QString>("corrida");
    for (const QString& c : corridas().keys()) {
        QTest::newRow(qPrintable("sqlite bases " + c)) << int(Motor::SQLite) << "bases" << c;
        QTest::newRow(qPrintable("sqlite semaphore " + c)) << int(Motor::SQLite) << "semaforo" << c;
        QTest::newRow(qPrintable("postgres semaphore " + c)) << int(Motor::PostgreSQL) << "semaforo" << c;
    }
}

void TstCorridaCancelada::cancelaAntesDeGrabar()
{
    VELMOR_MOTOR();
    QFETCH(QString, retenido);
    QFETCH(QString, corrida);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaRemesas(e, s));
    PonConstantesFraHonor();
    QVERIFY(CreaTablaDtsGrals(Estado().DaoBaseLiqDeFin));
    const Base d = DalVex();
    // The returns run names this DR entry, so it has to exist before that run starts.
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Asien") + " (CdAs, Cola, TxAs, CdCnt) VALUES ('DR', 0, 'DEVOLUCIONES', 'DR')"));
    QVERIFY(AltaFinca("001", { { "SeConFin", "001" }, { "FaseLiq", "CONTALIQ" } }));
    const Corrida c = corridas().value(corrida);
    // Before the snapshot, so that what a run stores for itself, such as owner 009, counts as
    // already there.
    QVERIFY(c.prepara());
    const QStringList antes = todo();
    QCOMPARE(estadoSemaforo(), QString("V"));

    // The other workstation.
    const QString nombre = "otro-puesto";
    {
        // The inner block destroys this handle and the queries before removeDatabase, which needs
        // the connection to be out of use.
        QSqlDatabase otro;
        QSqlQuery espera(s.sesion().db());
        QSqlQuery esperaAparte(s.sesion().conexionAparte());
        QVERIFY(RetieneOtroPuesto(s, motor, retenido == "bases", d, nombre, otro, espera, esperaAparte));
        e.cajas().limpia();
        for (int i = 0; i < c.preguntas; ++i)
            e.cajas().si();
        // Queued after the Yes answers: Cancel is for the busy box and OK for the closing message.
        e.cajas().cancela().ok();
        CajasEnTransaccion enTransaccion(e.cajas(), s.sesion());
        // A QVERIFY that fails here leaves only the lambda; the failure is recorded and the run
        // continues.
        OcupadaQueSuelta suelta([&] { QVERIFY(EjecutaEn(otro, motor, "ROLLBACK")); });
        c.corre();
        // Shows that the run did reach the busy box and that the lock was released there, not
        // later.
        QVERIFY(suelta.solto());
        // No box may show while the session has a transaction open.
        QCOMPARE(enTransaccion.dentro(), QStringList());
        otro.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    QStringList titulos;
    for (const Caja& x : e.cajas().cajas())
        titulos << x.titulo;
    QCOMPARE(titulos.count("Base de datos ocupada"), 1);
    // The questions, the busy box and the closing message: 2 + 2 = 4 for returns, 0 + 2 = 2 for
    // the other runs.
    QCOMPARE(titulos.size(), c.preguntas + 2);
    QCOMPARE(e.cajas().textos().last(), TextoCorridaCancelada());
    // An answer left over would mean that an expected box never showed.
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(s.sesion().profundidad(), 0);
    QCOMPARE(estadoSemaforo(), QString("V"));
    // Compares all four bases, so a partial write in a table the run is not expected to touch
    // fails too.
    QCOMPARE(todo(), antes);
}

QTEST_MAIN(TstCorridaCancelada)
#include "tst_corridacancelada.moc"
