/*
 * Tests two ways of posting movements to the yearly sums tables: SumaMovto, one movement at a
 * time, and SumaMovtosDeFecha, all the lines of an entry with one date. The first group of tests
 * fixes what SumaMovto must write, which box it shows on refusal and what survives in the caller's
 * transaction. The asiento tests then use SumaMovto as the reference: they post the lines one by
 * one, keep a copy of the tables, roll back, post the same lines grouped and compare. Both
 * functions take the fiscal years from the ConstantesSumaMovto passed in, while the database comes
 * from the session state that prepara sets up.
 */
#include "CajasEnTransaccion.h"
#include "CuentaSentencias.h"
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "SesionPrueba.h"
#include "accounting/FunSumaMovto.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QTest>
#include <atomic>
#include <thread>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kProhibidos = "555000000001";
const QString kPerdiGanan = "129000000007";

// Two fiscal years, each starting on the first of mesIni. The range includes FechaIniEjerAnte and
// excludes FechaTopeEjerActu: with mesIni 7 it runs from 01/07/2007 to 30/06/2009, and 30/06/2008
// still belongs to table 07. Tests that need another section length or another receiving account
// change their own copy.
ConstantesSumaMovto constantes(int mesIni = 1)
{
    ConstantesSumaMovto c;
    c.AnnoEjerAnte = "07";
    c.AnnoEjerActu = "08";
    c.MesIniEjer = mesIni;
    c.FechaIniEjerAnte = QDate(2007, mesIni, 1);
    c.FechaIniEjerActu = QDate(2008, mesIni, 1);
    c.FechaTopeEjerActu = QDate(2009, mesIni, 1);
    c.CtaMovtosProhibidos = kProhibidos;
    c.CtaPerdiGanan = kPerdiGanan;
    return c;
}

Base prepara(SesionPrueba& s)
{
    // Resets the shared state before the database is opened, so nothing set by an earlier test
    // reaches this one.
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    if (!(CreaMovtos(b) && CreaCuenta(b) && CreaTitulo(b) && CreaSubCta(b, "07") && CreaSubCta(b, "08")))
        return {};
    // Only 7000 is of kind G, so only its previous-year movements carry their balance to
    // kPerdiGanan; kinds A and P keep it on the account. Title 9999 is left out on purpose: the
    // tests use it as the missing one.
    for (const auto& [cd, ap, tb] : { std::tuple { "4300", "A", "T" }, std::tuple { "5720", "A", "B" },
             std::tuple { "7000", "G", "N" }, std::tuple { "5550", "P", "T" }, std::tuple { "1290", "P", "T" } })
        if (!AnadeTitulo(b, cd, ap, tb))
            return {};
    return b;
}

// Expected row key: account to 12, section to largoSe, destination to 12. The section alone is cut
// when too long, so "ABC" with largoSe 2 gives "AB" and a key of 26 characters instead of 27.
QString clave(const QString& cuenta, const QString& seccion = {}, const QString& destino = {}, int largoSe = 3)
{
    return cuenta.leftJustified(12) + seccion.leftJustified(largoSe, ' ', true) + destino.leftJustified(12);
}

// The recordset may come back empty; tests that expect no row ask vacio() before reading anything.
std::unique_ptr<RsLectura> fila(const Base& b, const QString& anno, const QString& queKey)
{
    return AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("SubCta" + anno) + " WHERE QueKey = ?", { queKey });
}

int filas(const Base& b, const QString& anno)
{
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("SubCta" + anno)).toInt();
}

// Numeric columns of a sums row that hold a value.
QStringList conValor(const RsBase& rs)
{
    QStringList r;
    for (int i = 0; i < rs.numCampos(); ++i) {
        const QString n = rs.nombreCampo(i).toLower();
        // Tells null from zero: a column that was posted and brought back to zero is still listed,
        // one never touched is not. Tests use it to prove that no other column was written.
        if ((n == "sldini" || n.startsWith("debfis") || n.startsWith("habfis")) && !rs.valor(i).isNull())
            r << n;
    }
    return r;
}

// The text must be a valid amount, since the result is dereferenced directly. unMovimiento
// therefore returns, or skips the check, before passing an empty text.
Importe euros(const char* texto) { return *Importe::deTexto(texto); }

// Every row of the two sums tables in the order they were made, without the identity
// values: both engines spend some on rows an insert finds already there.
QStringList sumas(const Base& b)
{
    QStringList r;
    for (const char* t : { "SubCta07", "SubCta08" }) {
        auto q = Consulta(b, "SELECT * FROM " + b.tabla(t) + " ORDER BY Recno");
        // A table that cannot be read leaves a marker in place of rows, so it can never compare
        // equal to a table that is merely empty.
        if (!q)
            return { "sin " + QString(t) };
        while (q->next()) {
            QStringList f { t };
            for (int i = 0; i < q->record().count(); ++i)
                if (q->record().fieldName(i).compare("Recno", Qt::CaseInsensitive) != 0)
                    f << q->record().fieldName(i).toLower() + "=" + (q->isNull(i) ? "null" : q->value(i).toString());
            r << f.join('|');
        }
    }
    return r;
}

// The sums and the accounts of the movements.
QStringList foto(const Base& b)
{
    // Adds the account of each movement, because posting may rewrite it even when no sum changes.
    QStringList r = sumas(b);
    auto q = Consulta(b, "SELECT Recno, CdCt FROM " + b.tabla("Movtos") + " ORDER BY Recno");
    while (q && q->next())
        r << q->value(0).toString() + "|" + q->value(1).toString();
    return r;
}

// Holds bare pointers and owns nothing; the texts must outlive it. A null cdCt stands for a
// movement without account, while pts has to be a valid amount because escribeAsiento parses it.
struct MovtoPrueba {
    const char* cdCt;
    const char* pts;
    const char* doh;
    const char* cdSe;
    const char* dstn;
};

// An entry that touches rows already there and new ones, twice the same column,
// the same row under other capitals and padding, an empty column, a zero amount,
// an account closed to movements and the account that receives them, a result title
// and the profit-and-loss account itself.
const QList<MovtoPrueba> kAsiento { { "430000000001", "10", "D", "S1", "" }, { "430000000001", "3.5", "H", "S1", "" },
    { "430000000005", "12", "D", "", "" }, { "700000000001", "250", "H", "S1", "D1" },
    { "430000000001", "0.1", "D", "S1", "" }, { "555000000001", "2", "H", "", "" },
    { "700000000001", "0", "D", "S1", "D1" }, { "572000000001", "7", "d", "S1X", "" },
    { "572000000001", "1", "H", "S1", "" }, { "129000000007", "4", "D", "S1", "D1" },
    { "430000000001", "0.2", "D", "s1", "" }, { "700000000002", "5", "D", "", "" },
    { "430000000005", "1", "H", "", "" }, { "4300001", "0.3", "H", "S1", "" }, { "4300001 ", "0.4", "D", "S1 ", "" } };

// The entry written in Movtos with the date, and its lines for the grouped posting.
QList<LineaSumaMovto> escribeAsiento(const Base& b, const QVariant& fecha, QList<MovtoPrueba> movtos = kAsiento)
{
    // Each line repeats the values just written to Movtos along with the new Recno, so SumaMovto,
    // which is given only the Recno, and the grouped posting work from the same data. An empty
    // list means an insert failed; callers compare the size or check for it.
    QList<LineaSumaMovto> r;
    for (const MovtoPrueba& m : movtos) {
        const QString cdCt = m.cdCt ? QString(m.cdCt) : QString();
        const qint32 recno = AnadeMovto(b, cdCt, fecha, m.pts, m.doh, m.cdSe, m.dstn);
        if (recno <= 0)
            return {};
        r.append({ recno, cdCt, m.cdSe, m.dstn, euros(m.pts), m.doh });
    }
    return r;
}

// Sums rows there before the entry: with amounts, with an empty column.
bool siembraSumas(const Base& b)
{
    // Makes the row if it is missing and then sets one column. Called twice with the same key, as
    // for 430000000001, it fills two columns of a single row; columns never named stay null.
    const auto fila = [&](const char* anno, const QString& clave, const QString& cdCt, const QString& cdSe,
                          const QString& dstn, const QString& columna, const char* importe) {
        const QString tabla = QString("SubCta") + anno;
        return InsertaSiFalta(b, tabla, { "QueKey", "CdCt", "CdSe", "Dstn" }, { clave, cdCt, cdSe, dstn })
            && Ejecuta(b, "UPDATE " + b.tabla(tabla) + " SET " + columna + " = ? WHERE QueKey = ?",
                { QVariant::fromValue(euros(importe)), clave });
    };
    // The months are chosen to meet the test dates: DebFis03 for March 2008, HabFis06 for June
    // 2007 and DebFis09 for September 2008. The posting then has to add to amounts already there
    // as well as fill empty columns.
    return AnadeCuenta(b, "430000000005", "CERRADA", "S")
        && fila("08", clave("430000000001", "S1"), "430000000001", "S1", "", "DebFis03", "100")
        && fila("08", clave("430000000001", "S1"), "430000000001", "S1", "", "SldIni", "5")
        && fila("07", clave("700000000001", "S1", "D1"), "700000000001", "S1", "D1", "HabFis06", "1")
        && fila("08", clave(kPerdiGanan, "S1", "D1"), kPerdiGanan, "S1", "D1", "SldIni", "7")
        && fila("08", clave("572000000001", "S1"), "572000000001", "S1", "", "DebFis09", "0.01");
}

// What SumaMovto leaves counting the lines one by one, undone afterwards; empty when
// one of them fails.
QStringList fotoUnoAUno(const Base& b, const QList<LineaSumaMovto>& lineas, const ConstantesSumaMovto& c)
{
    // SumaMovto runs inside this outer transaction, so its work can be thrown away. An early
    // return undoes it too, as a Transaccion that ends without confirma rolls back.
    Transaccion t(b.sesion());
    if (!t.activa())
        return {};
    for (const LineaSumaMovto& l : lineas)
        if (!SumaMovto(l.recno, 1, "N", c))
            return {};
    // The copy must be read before deshace; afterwards the posted rows are gone.
    const QStringList r = foto(b);
    t.deshace();
    return r;
}

// SubCta08 made again without its sums columns: nothing can be added to it.
bool sinSaldoInicial(const Base& b)
{
    // Keeps the key columns, so a row could still be made; it is the missing SldIni that makes the
    // posting fail, and the error text names it.
    const QList<CampoDef> campos { { "QueKey", "text", 27, {} }, { "CdCt", "text", 12, {} },
        { "CdSe", "text", 3, {} }, { "Dstn", "text", 12, {} } };
    const QList<IndiceDef> indices { { "SUBCTA08", "QueKey", true } };
    return BorraTabla(b, "SubCta08") && CreaTablaSiFalta(b, "SubCta08", campos, indices, "Recno");
}

} // namespace

// Tests whose only data is the engine use FilasMotor; the others declare motorPrueba first and
// write the engine as the first value of each row. primeraFilaALaVez has no data rows because it
// needs a PostgreSQL server.
class TstSumaMovto : public QObject
{
    Q_OBJECT
private slots:
    void unMovimiento_data();
    void unMovimiento();
    void primeraFilaALaVez();
    void acumulaYDeshace_data() { FilasMotor(); }
    void acumulaYDeshace();
    void perdidasYGanancias_data() { FilasMotor(); }
    void perdidasYGanancias();
    void cuentaProhibida_data() { FilasMotor(); }
    void cuentaProhibida();
    void seccionCortada_data() { FilasMotor(); }
    void seccionCortada();
    void avisos_data() { FilasMotor(); }
    void avisos();
    void fallaYNoDejaNada_data() { FilasMotor(); }
    void fallaYNoDejaNada();
    void movidaTrasFallo_data();
    void movidaTrasFallo();
    void asientoComoUnoAUno_data();
    void asientoComoUnoAUno();
    void asientoLargoComoUnoAUno_data() { FilasMotor(); }
    void asientoLargoComoUnoAUno();
    void asientoAvisos_data();
    void asientoAvisos();
    void asientoFallaYNoDejaNada_data() { FilasMotor(); }
    void asientoFallaYNoDejaNada();
};

void TstSumaMovto::unMovimiento_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("mesIni");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("doh");
    QTest::addColumn<int>("signo");
    QTest::addColumn<QString>("anno");    // year of the month column, "" for nothing posted
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("sldIni"); // current year's opening balance, "" for none
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // Returns a pointer because a lambda's deduced return type would drop the reference and
        // try to copy the row. The engine is already in, so each use below appends from mesIni on.
        auto f = [&, m = m, nombre = nombre](const char* caso) { return &(QTest::addRow("%s/%s", nombre, caso) << int(m)); };
        *f("actual debe") << 1 << QDate(2008, 3, 15) << "D" << 1 << "08" << "debfis03" << "100.25" << "";
        *f("actual haber") << 1 << QDate(2008, 3, 15) << "H" << 1 << "08" << "habfis03" << "100.25" << "";
        *f("d minuscula") << 1 << QDate(2008, 12, 31) << "d" << 1 << "08" << "habfis12" << "100.25" << "";
        *f("sin lado") << 1 << QDate(2008, 3, 15) << "" << 1 << "08" << "habfis03" << "100.25" << "";
        *f("quitar de vacio") << 1 << QDate(2008, 3, 15) << "D" << -1 << "08" << "debfis03" << "-100.25" << "";
        // The amount is the movement's times the sign, whatever the sign.
        *f("signo 2") << 1 << QDate(2008, 3, 15) << "D" << 2 << "08" << "debfis03" << "200.50" << "";
        *f("signo 0") << 1 << QDate(2008, 3, 15) << "H" << 0 << "08" << "habfis03" << "0" << "";
        *f("primer dia anterior") << 1 << QDate(2007, 1, 1) << "D" << 1 << "07" << "debfis01" << "100.25" << "100.25";
        *f("anterior haber") << 1 << QDate(2007, 5, 10) << "H" << 1 << "07" << "habfis05" << "100.25" << "-100.25";
        *f("tope") << 1 << QDate(2009, 1, 1) << "D" << 1 << "" << "" << "" << "";
        *f("antes del anterior") << 1 << QDate(2006, 12, 31) << "D" << 1 << "" << "" << "" << "";
        *f("julio: junio") << 7 << QDate(2009, 6, 30) << "D" << 1 << "08" << "debfis12" << "100.25" << "";
        *f("julio: julio") << 7 << QDate(2008, 7, 1) << "H" << 1 << "08" << "habfis01" << "100.25" << "";
        *f("julio: tope") << 7 << QDate(2009, 7, 1) << "H" << 1 << "" << "" << "" << "";
    }
}

// Posts one movement of 100.25 and checks the row, its only filled column and the other year's
// table. A date outside both years is a success here: the call returns true, shows no box and
// writes nothing. With mesIni 7, 30/06/2009 is month 12 of year 08 and 01/07/2009 is already
// outside.
void TstSumaMovto::unMovimiento()
{
    VELMOR_MOTOR();
    QFETCH(int, mesIni);
    QFETCH(QDate, fecha);
    QFETCH(QString, doh);
    QFETCH(int, signo);
    QFETCH(QString, anno);
    QFETCH(QString, columna);
    QFETCH(QString, importe);
    QFETCH(QString, sldIni);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    const qint32 recno = AnadeMovto(b, "430000000012", fecha, euros("100.25").texto(), doh, "SE", "430000000099");
    QVERIFY(recno > 0);
    QVERIFY(SumaMovto(recno, signo, "N", constantes(mesIni)));
    QVERIFY(e.cajas().cajas().isEmpty());
    const QString k = clave("430000000012", "SE", "430000000099");
    if (anno.isEmpty()) {
        QCOMPARE(filas(b, "07") + filas(b, "08"), 0);
        return;
    }
    auto rs = fila(b, anno, k);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->texto("CdCt"), QString("430000000012"));
    QCOMPARE(rs->texto("CdSe"), QString("SE"));
    QCOMPARE(rs->texto("Dstn"), QString("430000000099"));
    // The month column must be the only one with a value. For sign 0 it holds 0 rather than null,
    // so it is still listed.
    QCOMPARE(conValor(*rs), QStringList { columna });
    QCOMPARE(rs->importe(columna), euros(qPrintable(importe)));
    // A movement of the current year makes no row in 07. One of the previous year makes a second
    // row in 08 under the same key, with nothing but the opening balance.
    const QString otro = anno == "07" ? "08" : "07";
    QCOMPARE(filas(b, otro), sldIni.isEmpty() ? 0 : 1);
    if (!sldIni.isEmpty()) {
        auto actu = fila(b, "08", k);
        QCOMPARE(conValor(*actu), QStringList { "sldini" });
        QCOMPARE(actu->importe("SldIni"), euros(qPrintable(sldIni)));
    }
}

// Two workstations post the first movement of an account in a year at once: the
// second waits for the first one's new sums row and adds to it.
void TstSumaMovto::primeraFilaALaVez()
{
    VELMOR_REQUIERE_PG();
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    const qint32 uno = AnadeMovto(b, "430000000012", QDate(2008, 3, 4), "100", "D", "", "");
    const qint32 dos = AnadeMovto(b, "430000000012", QDate(2008, 3, 5), "50.5", "D", "", "");
    QVERIFY(uno > 0 && dos > 0);
    // Copied out before the thread starts, so the thread opens its connection without touching s.
    const ParametrosServidor p = s.parametros();
    const ConstantesSumaMovto c = constantes();
    // -1 while the other session is still working, 0 if it failed, 1 once it has posted. Atomic
    // because the test thread polls it while the other writes it.
    std::atomic<int> hecho { -1 };
    {
        Transaccion t(&s.sesion());
        // Leaves the new sums row uncommitted, which is what the second session has to run into.
        QVERIFY(SumaMovto(uno, 1, "N", c));
        // The thread points Estado() at a session that dies with it, so the state is kept here and
        // put back after the join.
        const EstadoSesion mio = Estado();
        // The other workstation: a session of its own thread.
        std::jthread otroPuesto([&] {
            Sesion otra;
            if (!otra.abrePostgres(p) || !otra.adjunta(b.esquema())) {
                hecho = 0;
                return;
            }
            Estado().sesion = &otra;
            Estado().ConexionDalVex = Base(&otra, b.esquema());
            hecho = SumaMovto(dos, 1, "N", c) ? 1 : 0;
        });
        // Commits once the other waits for the new row (seen outside the transaction,
        // which would keep one picture of the server's activity).
        QSqlQuery actividad(s.sesion().conexionAparte());
        // True while some session of this database waits for a lock, which is how the blocked
        // insert shows up on the server.
        const auto esperaFila = [&] {
            return actividad.exec("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                  "AND wait_event_type = 'Lock'")
                && actividad.next() && actividad.value(0).toInt() > 0;
        };
        // Also stops when the thread finishes early, so a failed connection does not cost the full
        // 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(hecho != -1 || esperaFila(), 30000);
        // The commit frees the waiting session, which then finds the row and adds to it.
        QVERIFY(t.confirma());
        // Joined by hand because the jthread would otherwise join only at the end of the block,
        // after Estado() had been restored and while the thread might still be using its own.
        otroPuesto.join();
        Estado() = mio;
    }
    QCOMPARE(hecho.load(), 1);
    QVERIFY(e.cajas().cajas().isEmpty());
    auto rs = fila(b, "08", clave("430000000012"));
    QCOMPARE(rs->RecordCount(), 1);
    // 100 from this session plus 50.5 from the other: neither amount may overwrite the other.
    QCOMPARE(rs->importe("DebFis03"), euros("150.5"));
}

void TstSumaMovto::acumulaYDeshace()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    const auto c = constantes();
    QList<qint32> recnos;
    // Three days of one month, so all three fall in the same column. 0.1 three times must be
    // exactly 0.3, which binary floating point would not give.
    for (int i = 0; i < 3; ++i)
        recnos << AnadeMovto(b, "572000000001", QDate(2008, 2, 1 + i), "0.1", "D");
    for (qint32 r : recnos)
        QVERIFY(SumaMovto(r, 1, "N", c));
    auto rs = fila(b, "08", clave("572000000001"));
    QCOMPARE(rs->importe("DebFis02"), euros("0.3"));
    for (qint32 r : recnos)
        QVERIFY(SumaMovto(r, -1, "N", c));
    rs = fila(b, "08", clave("572000000001"));
    // Posted and taken out: zero, not empty.
    QCOMPARE(conValor(*rs), QStringList { "debfis02" });
    QVERIFY(rs->importe("DebFis02").esCero());
    QCOMPARE(filas(b, "08"), 1);

    // A previous-year movement on a new key makes one row in each year.
    const qint32 r = AnadeMovto(b, "572000000002", QDate(2007, 12, 31), "5", "H");
    QVERIFY(SumaMovto(r, 1, "N", c));
    QVERIFY(SumaMovto(r, -1, "N", c));
    QCOMPARE(filas(b, "07"), 1);
    // Two rows in 08: the one of 572000000001 from above and the opening balance of 572000000002.
    QCOMPARE(filas(b, "08"), 2);
    QVERIFY(fila(b, "07", clave("572000000002"))->importe("HabFis12").esCero());
    QVERIFY(fila(b, "08", clave("572000000002"))->importe("SldIni").esCero());

    QVERIFY(e.cajas().cajas().isEmpty());
}

// Title 7000 is of kind G, so the previous year keeps the months on the account itself while the
// balance opens on kPerdiGanan with the same section and destination. The credit of 250 and the
// debit of 50 give -250 + 50 = -200.
void TstSumaMovto::perdidasYGanancias()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    const qint32 venta = AnadeMovto(b, "700000000001", QDate(2007, 6, 30), "250", "H", "S1", "D1");
    const qint32 gasto = AnadeMovto(b, "700000000001", QDate(2007, 7, 1), "50", "D", "S1", "D1");
    QVERIFY(SumaMovto(venta, 1, "N", constantes()));
    QVERIFY(SumaMovto(gasto, 1, "N", constantes()));
    auto ante = fila(b, "07", clave("700000000001", "S1", "D1"));
    QCOMPARE(ante->importe("HabFis06"), euros("250"));
    QCOMPARE(ante->importe("DebFis07"), euros("50"));
    // The result account must not open the new year with a balance of its own.
    QVERIFY(fila(b, "08", clave("700000000001", "S1", "D1"))->vacio());
    auto pyg = fila(b, "08", clave(kPerdiGanan, "S1", "D1"));
    QCOMPARE(pyg->RecordCount(), 1);
    QCOMPARE(pyg->texto("CdCt"), kPerdiGanan);
    QCOMPARE(pyg->texto("CdSe"), QString("S1"));
    QCOMPARE(pyg->importe("SldIni"), euros("-200"));
    // The current year's movement of the same account stays on it.
    const qint32 actual = AnadeMovto(b, "700000000001", QDate(2008, 1, 2), "10", "H", "S1", "D1");
    QVERIFY(SumaMovto(actual, 1, "N", constantes()));
    QCOMPARE(fila(b, "08", clave("700000000001", "S1", "D1"))->importe("HabFis01"), euros("10"));
}

void TstSumaMovto::cuentaProhibida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(AnadeCuenta(b, "430000000005", "CERRADA", "S"));
    const qint32 r = AnadeMovto(b, "430000000005", QDate(2008, 4, 4), "12", "D");
    QVERIFY(SumaMovto(r, 1, "N", constantes()));
    // The movement itself is rewritten in Movtos, not just its sums, so the two keep agreeing on
    // the account.
    QCOMPARE(ValorUnico(b, "SELECT CdCt FROM " + b.tabla("Movtos") + " WHERE Recno = ?", { r }).toString(), kProhibidos);
    QCOMPARE(fila(b, "08", clave(kProhibidos))->importe("DebFis04"), euros("12"));
    QVERIFY(fila(b, "08", clave("430000000005"))->vacio());

    // Taking out never moves a movement: it leaves the closed account itself.
    const qint32 viejo = AnadeMovto(b, "430000000005", QDate(2008, 4, 4), "3", "D");
    QVERIFY(SumaMovto(viejo, -1, "N", constantes()));
    QCOMPARE(ValorUnico(b, "SELECT CdCt FROM " + b.tabla("Movtos") + " WHERE Recno = ?", { viejo }).toString(),
        QString("430000000005"));
    // Nothing had been posted on this account, so taking out 3 leaves -3 there.
    QCOMPARE(fila(b, "08", clave("430000000005"))->importe("DebFis04"), euros("-3"));
}

void TstSumaMovto::seccionCortada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    auto c = constantes();
    // The section is cut before it goes into both the key and CdSe. The key is 12 + 2 + 12 = 26
    // characters, while CdCt keeps the short account without padding.
    c.LongCdSe = 2;
    const qint32 r = AnadeMovto(b, "4300001", QDate(2008, 5, 5), "7", "D", "ABC");
    QVERIFY(SumaMovto(r, 1, "N", c));
    auto rs = fila(b, "08", clave("4300001", "AB", {}, 2));
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->texto("QueKey").size(), 26);
    QCOMPARE(rs->texto("CdSe"), QString("AB"));
    QCOMPARE(rs->texto("CdCt"), QString("4300001"));
}

void TstSumaMovto::avisos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    const auto c = constantes();
    // Set up before the first box, so that it notes how deep in transactions the session is for
    // each of the five.
    CajasEnTransaccion vigia(e.cajas(), s.sesion());

    e.cajas().ok();
    QVERIFY(!SumaMovto(4242, 1, "N", c));
    Caja k = e.cajas().cajas().last();
    QCOMPARE(k.titulo, QString("En procedimiento 'SumaMovto', perdido el Recno 4242"));
    QCOMPARE(k.estilo, int(vbCritical));
    QCOMPARE(k.texto, SaltosDeLinea(4) + "ERROR LOGICO HARWARE/SOFTWARE:" + SaltosDeLinea(4) + "SE HA PERDIDO EL RECNO <4242>"
            + SaltosDeLinea(4) + "Estando en Procedimiento 'SumaMovto'" + SaltosDeLinea(7)
            + "RECORDAR: NO SE ACTUALIZA ESTE MOVTO" + SaltosDeLinea(9));

    // A null account is refused with its own box; the empty text further down is not null and goes
    // on to the title lookup.
    const qint32 sinCuenta = AnadeMovto(b, QString(), QDate(2008, 1, 1), "1", "D");
    e.cajas().ok();
    QVERIFY(!SumaMovto(sinCuenta, 1, "N", c));
    k = e.cajas().cajas().last();
    QCOMPARE(k.titulo, QString("Recno sin Cuenta o Valor Nulo"));
    QCOMPARE(k.estilo, int(vbCritical));
    QCOMPARE(k.texto, SaltosDeLinea(5) + QString("El Recno <%1> no tiene cuenta,").arg(sinCuenta) + SaltosDeLinea(5)
            + "o es Nula. NO SE ACTUALIZA" + SaltosDeLinea(8));

    // An empty account is an account: its ledger title is looked for.
    const qint32 cuentaVacia = AnadeMovto(b, QString(""), QDate(2008, 1, 1), "1", "D");
    e.cajas().ok();
    QVERIFY(!SumaMovto(cuentaVacia, 1, "N", c));
    // The title ends in a blank because the missing code, taken from an empty account, is empty.
    QCOMPARE(e.cajas().cajas().last().titulo, QString("En procedimiento 'SumaMovto', perdido Mayor "));

    const qint32 sinMayor = AnadeMovto(b, "999900000001", QDate(2008, 1, 1), "1", "D");
    e.cajas().ok();
    QVERIFY(!SumaMovto(sinMayor, 1, "N", c));
    k = e.cajas().cajas().last();
    // The box names the Recno twice, once for the loss and once for the movement left out.
    const QString con = QString("con Recno = <%1>").arg(sinMayor);
    QCOMPARE(k.titulo, QString("En procedimiento 'SumaMovto', perdido Mayor 9999"));
    QCOMPARE(k.texto, SaltosDeLinea(4) + "ERROR LOGICO HARWARE/SOFTWARE:" + SaltosDeLinea(4)
            + "SE HA PERDIDO EL MAYOR <9999> del Movimiento" + SaltosDeLinea(1) + con + SaltosDeLinea(4)
            + "Estando en Procedimiento 'SumaMovto'" + SaltosDeLinea(7) + "RECORDAR: NO SE ACTUALIZA EL MOVIMIENTO"
            + SaltosDeLinea(1) + con + SaltosDeLinea(9));

    const qint32 sinFecha = AnadeMovto(b, "430000000001", QVariant(), "1", "D");
    e.cajas().ok();
    QVERIFY(!SumaMovto(sinFecha, 1, "N", c));
    k = e.cajas().cajas().last();
    QCOMPARE(k.titulo, QString("Movimiento con Fecha NO LOGICA"));
    QCOMPARE(k.estilo, int(vbInformation));
    QCOMPARE(k.texto, SaltosDeLinea(4) + QString("El Movimiento con Recno=<%1>,").arg(sinFecha) + SaltosDeLinea(1)
            + "tiene una fecha que no es Lógica" + SaltosDeLinea(4) + "NO SE ACTUALIZA ESTE MOVIMIENTO"
            + SaltosDeLinea(6));
    // None of the refused movements may leave a row in either year.
    QCOMPARE(filas(b, "07") + filas(b, "08"), 0);
    // Each shown once its transaction was rolled back.
    QCOMPARE(vigia.profundidades(), QList<int>(5, 0));
}

void TstSumaMovto::fallaYNoDejaNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    auto c = constantes();

    // The current year cannot take the opening balance: the previous year's row goes too.
    QVERIFY(sinSaldoInicial(b));
    e.cajas().limpia();
    e.cajas().ok();
    {
        // The caller's transaction: the movement and its sums stand or fall together.
        Transaccion t(b.sesion());
        const qint32 nuevo = AnadeMovto(b, "430000000001", QDate(2007, 4, 4), "12", "D");
        QVERIFY(nuevo > 0);
        QVERIFY(!SumaMovto(nuevo, 1, "N", constantes()));
        // Read while the caller's transaction is still open: SumaMovto has already taken back its
        // own row of 07 and does not leave that to the caller.
        QCOMPARE(filas(b, "07"), 0);
        // The box waits for the caller's rollback.
        QCOMPARE(e.cajas().cajas().size(), 0);
    }
    // The block ended without confirma, so the rollback removed the movement too, and only then
    // was the box shown.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QVERIFY(e.cajas().cajas().at(0).texto.contains("SldIni"));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Movtos") + " WHERE CdCt = ?", { "430000000001" }).toInt(),
        0);
    QCOMPARE(filas(b, "07"), 0);

    // A movement without amount.
    const qint32 sinImporte = AnadeMovto(b, "430000000001", QDate(2008, 4, 4), QVariant(), "D");
    e.cajas().ok();
    QVERIFY(!SumaMovto(sinImporte, 1, "N", constantes()));
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Descripción del Error Producido"));

    // Years that cannot name a table are refused before anything is read.
    c = constantes();
    // The year becomes part of a table name, which cannot be passed as a bound value, so any text
    // that is not a plain year has to be refused.
    c.AnnoEjerActu = "08; DROP";
    e.cajas().ok();
    QVERIFY(!SumaMovto(sinImporte, 1, "N", c));
    QVERIFY(ExisteTabla(b, "SubCta07"));
}

void TstSumaMovto::movidaTrasFallo_data()
{
    // Each case makes the posting fail at a different step after the account was rewritten. The
    // expected text is only a part of the box, since the rest holds the Recno or the engine's own
    // message.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("dice"); // part of the box's text
    const QString error = "Descripción del Error Producido";
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        auto f = [&, m = m, nombre = nombre](const char* caso) {
            return &(QTest::addRow("%s/%s", nombre, caso) << int(m) << QString(caso));
        };
        *f("sin mayor") << "En procedimiento 'SumaMovto', perdido Mayor 9999" << "SE HA PERDIDO EL MAYOR <9999>";
        *f("sin fecha") << "Movimiento con Fecha NO LOGICA" << "NO SE ACTUALIZA ESTE MOVIMIENTO";
        *f("sin importe") << error << "no tiene importe";
        *f("saldo imposible") << error << "SldIni";
        *f("desbordamiento") << error << "Desbordamiento";
    }
}

// A movement of a closed account moved to the account of prohibited movements stays
// there when a later step cannot post it, unless the caller rolls back; none of its
// sums is left.
void TstSumaMovto::movidaTrasFallo()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QString, titulo);
    QFETCH(QString, dice);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(AnadeCuenta(b, "430000000005", "CERRADA", "S"));
    auto c = constantes();
    QVariant fecha = QDate(2008, 4, 4);
    QVariant pts = "12";
    // The receiving account is the one without title here. The closed account 430000000005 has its
    // own, so the failure comes after the move.
    if (caso == "sin mayor")
        c.CtaMovtosProhibidos = "999900000000";
    else if (caso == "sin fecha")
        fecha = QVariant(QMetaType::fromType<QDate>());
    else if (caso == "sin importe")
        pts = QVariant();
    else if (caso == "saldo imposible") {
        // A previous-year date, so that the opening balance in SubCta08 is needed at all.
        fecha = QDate(2007, 4, 4);
        QVERIFY(sinSaldoInicial(b));
    } else {
        // The previous year's row is written, the opening balance cannot take the amount.
        fecha = QDate(2007, 4, 4);
        // The row of 07 can hold this amount, but SldIni already has as much: 900000000000000
        // twice is 1800000000000000, which must be reported as overflow and not stored wrong.
        pts = "900000000000000";
        // The row is made on kProhibidos because the movement will have been moved there, and
        // title 5550 is of kind P, so the balance stays on that account.
        QVERIFY(InsertaSiFalta(b, "SubCta08", { "QueKey", "CdCt", "CdSe", "Dstn" }, { clave(kProhibidos), kProhibidos, "", "" }));
        QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("SubCta08") + " SET SldIni = ?",
            { QVariant::fromValue(euros("900000000000000")) }));
    }
    // Taken after the rows above were made, so both rounds compare against the same starting
    // point.
    const QStringList sumasAntes = sumas(b);
    const auto cdCt = [&](qint32 r) {
        return ValorUnico(b, "SELECT CdCt FROM " + b.tabla("Movtos") + " WHERE Recno = ?", { r }).toString();
    };
    // Runs the same failure twice with a new movement each time: first the caller commits, then it
    // lets the transaction roll back.
    for (const bool confirma : { true, false }) {
        e.cajas().limpia();
        e.cajas().ok();
        const qint32 r = AnadeMovto(b, "430000000005", fecha, pts, "D");
        QVERIFY(r > 0);
        {
            // The caller's transaction decides what stays.
            Transaccion t(b.sesion());
            QVERIFY(t.activa());
            // PostgreSQL refuses further statements after an error until a rollback, so the reads
            // that follow also prove that the failure was confined and the caller's transaction is
            // still usable.
            QVERIFY(!SumaMovto(r, 1, "N", c));
            QCOMPARE(cdCt(r), c.CtaMovtosProhibidos);
            QCOMPARE(sumas(b), sumasAntes);
            if (confirma)
                QVERIFY(t.confirma());
        }
        // The box comes once the caller's transaction has ended, whether it was committed or
        // rolled back.
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas().at(0).titulo, titulo);
        QVERIFY2(e.cajas().cajas().at(0).texto.contains(dice), qPrintable(e.cajas().cajas().at(0).texto));
        // Committed, the movement stays on the receiving account although it was not posted.
        // Rolled back, it is on the closed account again.
        QCOMPARE(cdCt(r), confirma ? c.CtaMovtosProhibidos : QString("430000000005"));
        QCOMPARE(sumas(b), sumasAntes);
    }
}

void TstSumaMovto::asientoComoUnoAUno_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("mesIni");
    QTest::addColumn<int>("largoSe");
    QTest::addColumn<QDate>("fecha");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // A pointer, as in unMovimiento_data, so that the values are added to the row itself.
        // "julio: anterior" uses a date of 2008 that belongs to year 07, because that year runs to
        // 30/06/2008.
        auto f = [&, m = m, nombre = nombre](const char* caso) { return &(QTest::addRow("%s/%s", nombre, caso) << int(m)); };
        *f("actual") << 1 << 3 << QDate(2008, 3, 15);
        *f("actual, seccion de 2") << 1 << 2 << QDate(2008, 9, 30);
        *f("anterior") << 1 << 3 << QDate(2007, 6, 30);
        *f("julio: anterior") << 7 << 3 << QDate(2008, 3, 15);
        *f("tope") << 1 << 3 << QDate(2009, 1, 1);
        *f("antes del anterior") << 1 << 3 << QDate(2006, 12, 31);
    }
}

// The grouped posting leaves the sums tables and the movements as SumaMovto leaves
// them line by line.
void TstSumaMovto::asientoComoUnoAUno()
{
    VELMOR_MOTOR();
    QFETCH(int, mesIni);
    QFETCH(int, largoSe);
    QFETCH(QDate, fecha);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    // Also closes 430000000005. Its two lines in kAsiento move to kProhibidos and join the one
    // written there directly, which makes the 3 movements counted at the end.
    QVERIFY(siembraSumas(b));
    const QList<LineaSumaMovto> lineas = escribeAsiento(b, fecha);
    QCOMPARE(lineas.size(), kAsiento.size());
    auto c = constantes(mesIni);
    c.LongCdSe = largoSe;
    const QStringList antes = foto(b);
    const QStringList sumasAntes = sumas(b);
    const QStringList unoAUno = fotoUnoAUno(b, lineas, c);
    QVERIFY(!unoAUno.isEmpty());
    // Proves that the trial run was undone completely; otherwise the grouped posting would start
    // from sums that already include the entry.
    QCOMPARE(foto(b), antes);
    QVERIFY(SumaMovtosDeFecha(fecha, lineas, c));
    QCOMPARE(foto(b), unoAUno);
    QVERIFY(e.cajas().cajas().isEmpty());
    // The closed account's lines moved, whether or not the date posts.
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Movtos") + " WHERE CdCt = ?", { kProhibidos }).toInt(), 3);
    // Both sides must agree: inside the two years the sums have to change, outside them they have
    // to stay as they were even though the closed account's lines moved.
    QCOMPARE(sumas(b) != sumasAntes, fecha >= c.FechaIniEjerAnte && fecha < c.FechaTopeEjerActu);
}

// More accounts than one statement asks for on the embedded engine: the grouped
// posting still leaves what SumaMovto leaves line by line, and the server gets a few
// statements, not some per line.
void TstSumaMovto::asientoLargoComoUnoAUno()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(siembraSumas(b));
    // Owns the bytes that movtos points to, two texts for each line: account at 2 * i, amount at 2
    // * i + 1. It has to stay alive and unchanged until the lines are written.
    QList<QByteArray> textos;
    for (int i = 0; i < 520; ++i) {
        // For i = 7 the account is 430000000007, closed, with amount 8.07 on the debit side and
        // section S1. The accounts for i = 1 and i = 5 are also in kAsiento, so long and short
        // part share rows.
        const QString cd = "43000" + QString::number(i).rightJustified(7, '0');
        if (i % 100 == 7)
            QVERIFY(AnadeCuenta(b, cd, "CERRADA", "S"));
        textos << cd.toLatin1() << (QString::number(i % 9 + 1) + ".0" + QString::number(i % 10)).toLatin1();
    }
    QList<MovtoPrueba> movtos;
    for (int i = 0; i < 520; ++i)
        movtos << MovtoPrueba { textos.at(2 * i).constData(), textos.at(2 * i + 1).constData(), i % 3 ? "D" : "H",
            i % 2 ? "S1" : "", "" };
    movtos += kAsiento;
    // A previous-year date, so that the grouped posting has to write both sums tables.
    const QDate fecha(2007, 6, 30);
    const QList<LineaSumaMovto> lineas = escribeAsiento(b, fecha, movtos);
    QCOMPARE(lineas.size(), movtos.size());
    const auto c = constantes();
    const QStringList unoAUno = fotoUnoAUno(b, lineas, c);
    QVERIFY(!unoAUno.isEmpty());
    // Created after the one-by-one run, so only the statements of the grouped posting are counted.
    CuentaSentencias cuenta(b);
    QVERIFY(SumaMovtosDeFecha(fecha, lineas, c));
    // Read before foto, whose own queries would add to the count.
    const int sentencias = cuenta.cuenta();
    QCOMPARE(foto(b), unoAUno);
    QVERIFY(e.cajas().cajas().isEmpty());
    // 535 lines in at most 15 statements. The limit is checked on the server only; the embedded
    // engine may split its requests further.
    if (motor == Motor::PostgreSQL)
        QVERIFY2(sentencias <= 15, qPrintable(QString::number(sentencias)));
}

void TstSumaMovto::asientoAvisos_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* caso : { "sin mayor", "sin cuenta", "sin fecha" })
            QTest::addRow("%s/%s", nombre, caso) << int(m) << QString(caso);
}

// A line SumaMovto refuses: the same box, and nothing of the call left.
void TstSumaMovto::asientoAvisos()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(siembraSumas(b));
    // Three good lines come before the bad one, among them the closed account 430000000005, so the
    // refused call has a rewrite and sums to take back.
    QList<MovtoPrueba> movtos = kAsiento.mid(0, 4);
    QVariant fecha = QDate(2007, 5, 5);
    if (caso == "sin mayor")
        movtos.insert(3, { "999900000001", "1", "D", "", "" });
    else if (caso == "sin cuenta")
        movtos.insert(3, { nullptr, "1", "D", "", "" });
    else
        fecha = QVariant(QMetaType::fromType<QDate>());
    const QList<LineaSumaMovto> lineas = escribeAsiento(b, fecha, movtos);
    QCOMPARE(lineas.size(), movtos.size());
    const auto c = constantes();
    const QStringList antes = foto(b);
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    {
        Transaccion t(b.sesion());
        e.cajas().ok();
        bool todas = true;
        // Stops at the first refusal, since && skips the remaining calls. One box is therefore
        // expected, the same number the grouped call may show.
        for (const LineaSumaMovto& l : lineas)
            todas = todas && SumaMovto(l.recno, 1, "N", c);
        QVERIFY(!todas);
        t.deshace();
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    // Copied before limpia empties the list it comes from. The Recno in the text must match too,
    // so the grouped posting has to name the very line that SumaMovto refused.
    const Caja esperada = e.cajas().cajas().at(0);
    e.cajas().limpia();
    e.cajas().ok();
    // A null date reaches the function as an invalid QDate.
    QVERIFY(!SumaMovtosDeFecha(fecha.toDate(), lineas, c));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, esperada.titulo);
    QCOMPARE(e.cajas().cajas().at(0).texto, esperada.texto);
    QCOMPARE(e.cajas().cajas().at(0).estilo, esperada.estilo);
    QCOMPARE(foto(b), antes);
    // No box may appear while a transaction is open, as it would hold its locks until somebody
    // answered.
    QCOMPARE(vigia.dentro(), QStringList());
}

void TstSumaMovto::asientoFallaYNoDejaNada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(AnadeCuenta(b, "430000000005", "CERRADA", "S"));
    // The current year cannot take the opening balance.
    QVERIFY(sinSaldoInicial(b));
    // siembraSumas is not used here: it sets SldIni, which the remade SubCta08 lacks. The date is
    // in 2007 so that the opening balance is needed.
    const QList<LineaSumaMovto> lineas = escribeAsiento(b, QDate(2007, 4, 4));
    QVERIFY(!lineas.isEmpty());
    const QStringList antes = foto(b);
    e.cajas().ok();
    QVERIFY(!SumaMovtosDeFecha(QDate(2007, 4, 4), lineas, constantes()));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    // foto includes the accounts of the movements, so the move to kProhibidos has to be undone as
    // well. This differs from SumaMovto, which leaves the moved account for the caller to decide.
    QCOMPARE(foto(b), antes);
}

QTEST_MAIN(TstSumaMovto)
#include "tst_sumamovto.moc"
