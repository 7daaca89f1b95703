/*
 * Checks EscribeAsientos, which writes a list of journal entries and adds their amounts to the
 * monthly account sums. prepara() builds a base with three accounts, movto() and asiento() build
 * the input, and the tests then read Movtos and SubCta08 back through movtos() and suma(). The
 * writer answers Hecho, Rechazado with a message, or ErrorBd with the error set in Err(). It needs
 * a transaction opened by the caller, who also commits it; without the commit nothing of the call
 * remains.
 */
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunCuadreAsiento.h"
#include "accounting/FunEscribeAsiento.h"
#include "core/Mensajes.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The one writer of journal entries, called inside the posting's transaction.
class TstEscribeAsiento : public QObject
{
    Q_OBJECT
private slots:
    void valor();
    void escribe_data();
    void escribe();
    void rechaza_data();
    void rechaza();
    void guardadoComoComprobado_data() { FilasMotor(); }
    void guardadoComoComprobado();
    void fueraDeTransaccion_data();
    void fueraDeTransaccion();
};

namespace
{

const QDate kDia(2008, 5, 5);
const QString kClientes = "430000000001";
const QString kBanco = "572000000001";
const QString kVentas = "700000000001";

// kDia, 5 May 2008, lies between FechaIniEjerActu and FechaTopeEjerActu, so its amounts belong to
// year "08"; that is why suma() reads the month 05 columns of SubCta08.
ConstantesSumaMovto constantes()
{
    ConstantesSumaMovto c;
    c.AnnoEjerAnte = "07";
    c.AnnoEjerActu = "08";
    c.FechaIniEjerAnte = QDate(2007, 1, 1);
    c.FechaIniEjerActu = QDate(2008, 1, 1);
    c.FechaTopeEjerActu = QDate(2009, 1, 1);
    c.CtaMovtosProhibidos = "555000000001";
    c.CtaPerdiGanan = "129000000007";
    return c;
}

// Gives an invalid Base as soon as one step fails, so callers must test valida() first.
// Constantes() is shared state and is set here before any amount is written or put into a message.
Base prepara(SesionPrueba& s)
{
    const Base b = AbreDalVexPrueba(s);
    Constantes().NdDeciMonedaBase = 2;
    Constantes().MascaraImporte = MascaraDeImporte(2);
    if (!(CreaMovtos(b) && CreaCuenta(b) && CreaTitulo(b) && CreaSubCta(b, "07") && CreaSubCta(b, "08")))
        return {};
    for (const auto& [cd, ap, tb] :
        { std::tuple { "4300", "A", "T" }, std::tuple { "5720", "A", "B" }, std::tuple { "7000", "G", "N" } })
        if (!AnadeTitulo(b, cd, ap, tb))
            return {};
    for (const QString& cd : { kClientes, kBanco, kVentas })
        if (!AnadeCuenta(b, cd, "CUENTA " + cd))
            return {};
    return b;
}

// pts must be text that deTexto accepts, as its result is dereferenced directly. Fields not set
// here stay null in the table, as escribe() shows with CdDo.
MovtoNuevo movto(const QString& cdCt, const char* pts, const char* doh)
{
    return { { "CdCt", cdCt }, { "Pts", QVariant::fromValue(*Importe::deTexto(pts)) }, { "DoH", QString(doh) },
        { "CSiCan", "P" }, { "TxCo", "PRUEBA" } };
}

// The values go by position and must follow the member order of AsientoNuevo. The rounding cases
// in rechaza() change lineaRedondeo and redondeados afterwards.
AsientoNuevo asiento(qint32 ndAs, const QList<MovtoNuevo>& movtos)
{
    return { ndAs, kDia, NombreAsiento(ndAs, kDia), movtos, -1, 0, {} };
}

int movtos(const Base& b)
{
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Movtos")).toInt();
}

// What the sums of May 2008 hold for the account: "debe/haber".
QString suma(const Base& b, const QString& cdCt)
{
    // SUM without GROUP BY returns one row even when no line matches, with NULL sums; an account
    // without amounts is expected to read 0.0000/0.0000.
    auto q = Consulta(b, "SELECT SUM(DebFis05), SUM(HabFis05) FROM " + b.tabla("SubCta08") + " WHERE CdCt = ?", { cdCt });
    if (!q || !q->next())
        return "error";
    return ImporteDe(q->value(0)).texto() + "/" + ImporteDe(q->value(1)).texto();
}

// Writes `asientos` in one transaction and commits it: what the writer answered.
FinAsiento escribeYConfirma(SesionPrueba& s, const Base& b, QList<AsientoNuevo>& asientos, QString& rechazo)
{
    Transaccion t(&s.sesion());
    if (!t.activa())
        return FinAsiento::ErrorBd;
    const FinAsiento f = EscribeAsientos(b, asientos, constantes(), rechazo);
    // Only Hecho reaches confirma(), and a failed commit turns it into ErrorBd. On the other
    // results t goes out of scope uncommitted, which undoes the lines already written.
    return f == FinAsiento::Hecho && !t.confirma() ? FinAsiento::ErrorBd : f;
}

// The callback adds the rows itself, because the tests have different columns and one engine may
// need several rows.
void addMotores(const std::function<void(const char*, Motor)>& fila)
{
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        fila(nombre, m);
}

} // namespace

// A movement answers what was set; a name that is no field answers nothing, whether
// the movement holds values or none.
void TstEscribeAsiento::valor()
{
    const MovtoNuevo m = movto(kBanco, "12.5", "D");
    QCOMPARE(m.value("CdCt").toString(), kBanco);
    QCOMPARE(m.value("Pts").value<Importe>(), *Importe::deTexto("12.5"));
    QVERIFY(!m.value("NdCancel").isValid());
    for (const MovtoNuevo& x : { m, MovtoNuevo() }) {
        QVERIFY(!x.value("Pesetas").isValid());
        QVERIFY(!x.value(QString()).isValid());
    }
}

void TstEscribeAsiento::escribe_data()
{
    QTest::addColumn<int>("motorPrueba");
    addMotores([](const char* n, Motor m) { QTest::addRow("%s", n) << int(m); });
}

// Two entries in one call: every movement as given with its entry's number and date,
// the Recnos in order, and the sums of each account.
void TstEscribeAsiento::escribe()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    MovtoNuevo conOrden = movto(kVentas, "100", "H");
    // An order that is given is kept: this third line is stored with 9, while the lines without
    // one get their position, 1 and 2.
    conOrden.insert("OrdAsto", 9);
    QList<AsientoNuevo> asientos { asiento(7, { movto(kClientes, "121", "D"), movto(kVentas, "21", "H"), conOrden }),
        asiento(8, { movto(kBanco, "121", "D"), movto(kClientes, "121", "H") }) };
    QString rechazo;
    QCOMPARE(escribeYConfirma(s, b, asientos, rechazo), FinAsiento::Hecho);
    QCOMPARE(rechazo, QString());
    QCOMPARE(movtos(b), 5);
    QStringList leidos;
    for (const AsientoNuevo& a : asientos) {
        QCOMPARE(a.recnos.size(), a.movtos.size());
        // recnos is filled by the writer, one number per movement in the same order, so reading by
        // it yields the lines in the order they were given.
        for (const qint32 r : a.recnos) {
            auto q = Consulta(b,
                "SELECT NdAs, OrdAsto, Chafe, CdCt, Pts, DoH, TxCo, CdDo FROM " + b.tabla("Movtos") + " WHERE RECNO = ?",
                { r });
            QVERIFY(q && q->next());
            leidos << QStringList { q->value(0).toString(), q->value(1).toString(),
                FechaDe(q->value(2)).toString("dd/MM/yyyy"), q->value(3).toString(), ImporteDe(q->value(4)).texto(),
                q->value(5).toString(), q->value(6).toString(), q->value(7).isNull() ? "null" : "valor" }
                          .join('|');
        }
    }
    QCOMPARE(leidos,
        QStringList({ "7|1|05/05/2008|430000000001|121.0000|D|PRUEBA|null", "7|2|05/05/2008|700000000001|21.0000|H|PRUEBA|null",
            "7|9|05/05/2008|700000000001|100.0000|H|PRUEBA|null", "8|1|05/05/2008|572000000001|121.0000|D|PRUEBA|null",
            "8|2|05/05/2008|430000000001|121.0000|H|PRUEBA|null" }));
    // Entry 7 puts 121 on the debit of kClientes and entry 8 puts 121 on its credit; the two
    // kVentas lines, 21 and 100, add up to 121.
    QCOMPARE(suma(b, kClientes), "121.0000/121.0000");
    QCOMPARE(suma(b, kVentas), "0.0000/121.0000");
    QCOMPARE(suma(b, kBanco), "121.0000/0.0000");
}

void TstEscribeAsiento::rechaza_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("fin");
    QTest::addColumn<QString>("mensaje");
    const QString cuenta = "Asiento Nº 7 del 05/05/2008: la Cuenta <%1> no existe: dé de alta la Cuenta antes de "
                           "contabilizar. No se graba nada";
    const QString descuadre = "Asiento Nº %1 del 05/05/2008 DESCUADRADO: Debe %2, Haber %3. No se graba nada";
    const QString redondeo = "Asiento Nº 7 del 05/05/2008: Redondeos de %1, más de lo que dan los redondeos de 3 "
                             "importes. No se graba nada";
    addMotores([&](const char* n, Motor m) {
        const auto fila = [&](const char* caso, FinAsiento fin, const QString& mensaje) {
            QTest::addRow("%s/%s", n, caso) << int(m) << QString(caso) << int(fin) << mensaje;
        };
        fila("cuenta desconocida", FinAsiento::Rechazado, cuenta.arg("430000000099"));
        fila("cuenta vacia", FinAsiento::Rechazado, cuenta.arg(""));
        fila("descuadrado", FinAsiento::Rechazado, descuadre.arg("7", "121,00", "120,99"));
        // The credit is 100 + 20.9999 = 120.9999. One ten-thousandth is enough for a refusal, and
        // the message shows four decimals here, since with two both sides would read 121,00.
        fila("diezmilesima", FinAsiento::Rechazado, descuadre.arg("7", "121,00", "120,9999"));
        // Entry 7 balances and entry 8 has only a debit of 5, so the message must name 8, and the
        // rollback must take entry 7 away as well.
        fila("segundo descuadrado", FinAsiento::Rechazado, descuadre.arg("8", "5,00", "0,00"));
        fila("redondeo en el limite", FinAsiento::Hecho, QString());
        fila("redondeo excesivo", FinAsiento::Rechazado, redondeo.arg("0,0151"));
        fila("campo desconocido", FinAsiento::ErrorBd, QString());
    });
}

// A refusal leaves nothing once the caller rolls back; a check made before writing
// (accounts, rounding, fields) has not written a line even inside the transaction.
void TstEscribeAsiento::rechaza()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(int, fin);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QList<MovtoNuevo> lineas { movto(kClientes, "121", "D"), movto(kVentas, "100", "H"), movto(kBanco, "21", "H") };
    QList<AsientoNuevo> asientos;
    bool antesDeEscribir = false;
    if (caso == "cuenta desconocida" || caso == "cuenta vacia") {
        lineas[2].insert("CdCt", caso == "cuenta vacia" ? QString() : QString("430000000099"));
        antesDeEscribir = true;
    } else if (caso == "descuadrado") {
        lineas[2] = movto(kBanco, "20.99", "H");
    } else if (caso == "diezmilesima") {
        lineas[2] = movto(kBanco, "20.9999", "H");
    } else if (caso == "campo desconocido") {
        lineas[1].insert("Pesetas", 1);
        antesDeEscribir = true;
    } else if (caso.startsWith("redondeo")) {
        // Three amounts rounded to cents make at most 1,5 cents.
        lineas << movto(kBanco, caso == "redondeo excesivo" ? "0.0151" : "0.015", "H");
        // The debit grows by the same amount as the added credit line: 100 + 21 + 0.015 = 121.015.
        // The entry balances in both cases, so only the size of the rounding line can cause the
        // refusal.
        lineas[0] = movto(kClientes, caso == "redondeo excesivo" ? "121.0151" : "121.015", "D");
        antesDeEscribir = caso == "redondeo excesivo";
    }
    asientos << asiento(7, lineas);
    if (caso.startsWith("redondeo")) {
        // Zero-based: 3 is the fourth line, the one appended above, and the three before it are
        // the rounded amounts.
        asientos[0].lineaRedondeo = 3;
        asientos[0].redondeados = 3;
    }
    if (caso == "segundo descuadrado")
        asientos << asiento(8, { movto(kBanco, "5", "D") });
    QString rechazo;
    {
        // The block ends the life of t before the counts below, so an uncommitted transaction is
        // rolled back by then.
        Transaccion t(&s.sesion());
        QVERIFY(t.activa());
        LimpiaErr();
        QCOMPARE(int(EscribeAsientos(b, asientos, constantes(), rechazo)), fin);
        QCOMPARE(rechazo, mensaje);
        // A refusal is not a database error: it fills rechazo and leaves Err() at zero.
        // LimpiaErr() above makes sure the number comes from this call.
        QCOMPARE(Err().numero != 0, FinAsiento(fin) == FinAsiento::ErrorBd);
        if (antesDeEscribir)
            QCOMPARE(movtos(b), 0);
        if (FinAsiento(fin) == FinAsiento::Hecho)
            QVERIFY(t.confirma());
    }
    LimpiaErr();
    // The one accepted case, the rounding at the limit, has four lines: three plus the rounding
    // line.
    QCOMPARE(movtos(b), FinAsiento(fin) == FinAsiento::Hecho ? 4 : 0);
    QCOMPARE(suma(b, kClientes), FinAsiento(fin) == FinAsiento::Hecho ? "121.0150/0.0000" : "0.0000/0.0000");
}

// An amount given with more decimals than the base keeps is stored as the amount the
// balance was checked on: 0,00015 as a double is 0,0001 (the double lies below the
// half), which PostgreSQL would round to 0,0002 from its text.
void TstEscribeAsiento::guardadoComoComprobado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    MovtoNuevo doble = movto(kBanco, "0", "D");
    // Replaces the Importe set by movto() with a raw double. The debits are then 0.0001 + 100,
    // equal to the credit of 100.0001; stored as 0.0002 the line would no longer match the
    // balance.
    doble.insert("Pts", 0.00015);
    QList<AsientoNuevo> asientos { asiento(7, { doble, movto(kClientes, "100", "D"), movto(kVentas, "100.0001", "H") }) };
    QString rechazo;
    QCOMPARE(escribeYConfirma(s, b, asientos, rechazo), FinAsiento::Hecho);
    QCOMPARE(rechazo, QString());
    auto q = Consulta(b, "SELECT Pts FROM " + b.tabla("Movtos") + " WHERE RECNO = ?", { asientos.first().recnos.first() });
    QVERIFY(q && q->next());
    QCOMPARE(q->value(0).toDouble(), 0.0001);
    QCOMPARE(suma(b, kBanco), "0.0001/0.0000");
}

void TstEscribeAsiento::fueraDeTransaccion_data()
{
    QTest::addColumn<int>("motorPrueba");
    addMotores([](const char* n, Motor m) { QTest::addRow("%s", n) << int(m); });
}

// Without the caller's transaction nothing is written, and the error says why.
void TstEscribeAsiento::fueraDeTransaccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    // The entry balances and uses existing accounts, so the missing transaction is the only reason
    // left for the error.
    QList<AsientoNuevo> asientos { asiento(7, { movto(kClientes, "10", "D"), movto(kVentas, "10", "H") }) };
    QString rechazo;
    LimpiaErr();
    QCOMPARE(EscribeAsientos(b, asientos, constantes(), rechazo), FinAsiento::ErrorBd);
    QVERIFY(Err().numero != 0);
    QVERIFY2(Err().descripcion.contains("fuera de una transacción"), qPrintable(Err().descripcion));
    LimpiaErr();
    QCOMPARE(movtos(b), 0);
    QCOMPARE(suma(b, kClientes), "0.0000/0.0000");
}

QTEST_GUILESS_MAIN(TstEscribeAsiento)
#include "tst_escribeasiento.moc"
