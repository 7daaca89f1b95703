/*
 * Checks the numbering of accounting documents and cancellations, from the first number of a
 * fiscal year to its exhaustion, on both database engines. A test prepares the bases and the
 * fiscal years 2024 and 2025, inserts a counter row when it needs one, asks for numbers by date
 * and then compares the result with the stored row. The date decides which of the row's two
 * counters moves, and the code lengths in the global constants decide how many digits the first
 * number has. Numbers belong to the caller's transaction: a rollback returns them, and the boxes
 * of a refusal wait until that transaction ends. Box answers are queued before the call that needs
 * them.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunContadores.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QTest>
#include <atomic>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kTitAct = "Funcion ACTCONTADOR";
const QString kTitCancel = "Funcion DimeNdCancel";

// Reads day first. A text that does not fit the format gives an invalid date, which the functions
// under test treat as no date.
QDate d(const char* texto) { return QDate::fromString(QString::fromLatin1(texto), "dd/MM/yyyy"); }

// Builds a two-line box text; antes is the number of line breaks above it, and three always
// follow.
QString caja(int antes, const QString& l1, const QString& l2)
{
    return SaltosDeLinea(antes) + l1 + SaltosDeLinea(1) + l2 + SaltosDeLinea(3);
}

const QString kCierreAct
    = caja(4, "Por el error anteriormente descrito,", "devuelve un Nº de contador todo = '9»");
// Kept without line breaks because it serves twice: as the title of the closing box and, with
// breaks around it, as its text.
const QString kCierreCancel = "Por el error indicado, el Nº de Cancelación es «99999999»";

// Both bases, the fiscal years 2024 and 2025 from January, and ContarDalVex.
Base prepara(SesionPrueba& s)
{
    if (!PreparaBases(s))
        return {};
    PonEjercicios(1, 2025);
    const Base b = Estado().ConexionDalVex;
    // Returns an empty Base if the table cannot be created, so one valida() in the test covers the
    // whole preparation.
    return CreaTablaContarSinFilas(b) ? b : Base();
}

// Arguments left out are stored as NULL, which is how a counter that has not given any number
// looks. The current year's pair comes before the previous year's.
bool alta(const Base& b, const QString& codigo, const QString& ctrlDia = "N", const QVariant& cntActu = {},
    const QVariant& uDiaActu = {}, const QVariant& cntAnte = {}, const QVariant& uDiaAnte = {})
{
    return Ejecuta(b,
        "INSERT INTO " + b.tabla("ContarDalVex")
            + " (CdCnt, TxCnt, CtrlDia, CntAuto, CntActu, UDiaActu, CntAnte, UDiaAnte) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        { codigo, "Contador " + codigo, ctrlDia, "S", cntActu, uDiaActu, cntAnte, uDiaAnte });
}

std::unique_ptr<RsLectura> fila(const Base& b, const QString& codigo)
{
    return AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("ContarDalVex") + " WHERE CdCnt = ?", { codigo });
}

// The row as text, to compare a row before and after a refusal.
QString foto(const Base& b, const QString& codigo)
{
    auto rs = fila(b, codigo);
    // A missing row has its own text, so comparing two of these also notices a row that a refused
    // call created.
    if (!rs || rs->vacio())
        return "(sin fila)";
    QStringList r;
    for (const char* c : { "CntAnte", "UDiaAnte", "CntActu", "UDiaActu" })
        r << rs->valor(c).toString();
    return r.join('|');
}

int filas(const Base& b) { return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("ContarDalVex")).toInt(); }

// Responder that threads may share: counts the boxes and answers OK.
class RespuestaHilos : public Responder
{
public:
    // Takes the place of the current responder and remembers it; the destructor puts it back. The
    // object must therefore outlive the threads that may show boxes.
    RespuestaHilos() { m_anterior = PonResponder(this); }
    ~RespuestaHilos() override { PonResponder(m_anterior); }
    int muestra(const Caja&) override
    {
        ++cajas;
        return vbOK;
    }
    QString pide(const Entrada&) override
    {
        ++cajas;
        return {};
    }
    // Atomic because two threads may show a box at the same moment.
    std::atomic<int> cajas { 0 };

private:
    Responder* m_anterior = nullptr;
};

} // namespace

class TstContadores : public QObject
{
    Q_OBJECT
private slots:
    void tablaNueva_data() { FilasMotor(); }
    void tablaNueva();
    void primerNumero_data();
    void primerNumero();
    void limites_data();
    void limites();
    void desconocido_data() { FilasMotor(); }
    void desconocido();
    void controlDiario_data();
    void controlDiario();
    void agotado_data();
    void agotado();
    void desbordado_data() { FilasMotor(); }
    void desbordado();
    void codigoDeDocumento_data();
    void codigoDeDocumento();
    void cancelacion_data() { FilasMotor(); }
    void cancelacion();
    void cancelacionRechazada_data();
    void cancelacionRechazada();
    void cancelacionAnchos_data();
    void cancelacionAnchos();
    void deshechoConElLlamador_data() { FilasMotor(); }
    void deshechoConElLlamador();
    void concurrencia_data() { FilasMotor(); }
    void concurrencia();
};

void TstContadores::tablaNueva()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    // The widths are checked on both engines because they come from the table's creation, not from
    // the rows.
    QCOMPARE(TamanoCampo(b, "ContarDalVex", "CdCnt"), 6);
    QCOMPARE(TamanoCampo(b, "ContarDalVex", "TxCnt"), 30);
    QCOMPARE(filas(b), 0);
    QVERIFY(alta(b, "AS"));
    // This code differs from the stored one in its capitals alone and is still a duplicate.
    QVERIFY(!alta(b, "as")); // one row per code
    // Creating the table a second time succeeds and leaves the existing row in place.
    QVERIFY(CreaTablaContarSinFilas(b));
    QCOMPARE(filas(b), 1);
}

void TstContadores::primerNumero_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("longCdDo");
    QTest::addColumn<int>("longCdAs");
    QTest::addColumn<QString>("primero");
    QTest::addColumn<QString>("segundo");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("columna");
    for (const int m : { int(Motor::SQLite), int(Motor::PostgreSQL) }) {
        const char* n = m == int(Motor::SQLite) ? "sqlite" : "postgres";
        // The number has LongCdDo minus LongCdAs digits and starts with the last digit of the
        // fiscal year. For 2025 with 8 and 2 that is 6 digits, a base of 500000 and a first number
        // of 500001; with 8 and 3 it is 50001.
        QTest::addRow("%s/8-2", n) << m << 8 << 2 << "500001" << "500002" << d("20/02/2025") << "CntActu";
        QTest::addRow("%s/10-2", n) << m << 10 << 2 << "50000001" << "50000002" << d("20/02/2025") << "CntActu";
        QTest::addRow("%s/8-3", n) << m << 8 << 3 << "50001" << "50002" << d("20/02/2025") << "CntActu";
        // A date in 2024 uses the previous year's counter, so the first digit is 4 and the number
        // is kept in CntAnte.
        QTest::addRow("%s/anterior", n) << m << 8 << 2 << "400001" << "400002" << d("10/06/2024") << "CntAnte";
    }
}

void TstContadores::primerNumero()
{
    VELMOR_MOTOR();
    QFETCH(int, longCdDo);
    QFETCH(int, longCdAs);
    QFETCH(QString, primero);
    QFETCH(QString, segundo);
    QFETCH(QDate, fecha);
    QFETCH(QString, columna);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBases(s));
    PonEjercicios(1, 2025);
    // The lengths go in before the first request, because the starting number is worked out from
    // them when the counter is still empty.
    Constantes().LongCdDo = longCdDo;
    Constantes().LongCdAs = longCdAs;
    const Base b = Estado().ConexionDalVex;
    QVERIFY(CreaTablaContarSinFilas(b));
    QVERIFY(alta(b, "GR"));

    const NumeroContador n1 = ACTCONTADOR("GR", fecha);
    QVERIFY(n1.dado());
    QCOMPARE(n1.texto, primero);
    QCOMPARE(n1.numero, primero.toInt());
    QCOMPARE(ACTCONTADOR("GR", fecha).texto, segundo);
    auto rs = fila(b, "GR");
    // The row keeps the last number given, not the next one to give.
    QCOMPARE(rs->entero(columna), segundo.toLongLong());
    QCOMPARE(rs->fecha(columna == "CntActu" ? "UDiaActu" : "UDiaAnte"), fecha);
    // The other year is left alone.
    QVERIFY(rs->valor(columna == "CntActu" ? "CntAnte" : "CntActu").isNull());
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstContadores::limites_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("aviso"); // empty when the number is given
    const QString pide = "Se pide Nº de un contador, pero la fecha";
    // The accepted dates run from 01/01/2024, included, to 01/01/2026, excluded. 31/12/2024 still
    // counts in the previous year, and the next day starts the current one.
    const struct {
        const char* caso;
        QDate fecha;
        const char* numero;
        QString aviso;
    } casos[] = {
        { "inicio del actual", d("01/01/2025"), "500001", {} },
        { "fin del anterior", d("31/12/2024"), "400001", {} },
        { "fin del actual", d("31/12/2025"), "500001", {} },
        { "tope", d("01/01/2026"), "", caja(4, pide, "indicada es igual o posterior a 01/01/2026") },
        { "antes del anterior", d("31/12/2023"), "", caja(4, pide, "indicada es anterior a 01/01/2024") },
        { "sin fecha", QDate(), "", caja(4, "Se pide Nº de un contador,", "pero con fecha NO LOGICA.") },
    };
    for (const auto& c : casos) {
        QTest::addRow("sqlite/%s", c.caso) << int(Motor::SQLite) << c.fecha << c.numero << c.aviso;
        QTest::addRow("postgres/%s", c.caso) << int(Motor::PostgreSQL) << c.fecha << c.numero << c.aviso;
    }
}

void TstContadores::limites()
{
    VELMOR_MOTOR();
    QFETCH(QDate, fecha);
    QFETCH(QString, numero);
    QFETCH(QString, aviso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(alta(b, "GR"));
    const QString antes = foto(b, "GR");
    // A refusal shows two boxes, the reason and then the closing one, so two answers are queued.
    if (!aviso.isEmpty())
        e.cajas().ok().ok();
    const NumeroContador n = ACTCONTADOR("GR", fecha);
    if (aviso.isEmpty()) {
        QVERIFY(n.dado());
        QCOMPARE(n.texto, numero);
        return;
    }
    QCOMPARE(n.resultado, Numeracion::Rechazado);
    // The result converts to false when no number was given, which lets callers test it directly.
    QVERIFY(!n);
    QVERIFY(n.texto.isEmpty());
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).texto, aviso);
    QCOMPARE(e.cajas().cajas().at(0).titulo, kTitAct);
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbInformation));
    QCOMPARE(e.cajas().cajas().at(1).texto, kCierreAct);
    // A refused request must leave numbers and dates of both years as they were.
    QCOMPARE(foto(b, "GR"), antes);
}

void TstContadores::desconocido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(alta(b, "GR"));
    e.cajas().ok().ok();
    // An unknown code is refused and no row is created for it, in contrast to the cancellation
    // counter, which creates its own.
    const NumeroContador n = ACTCONTADOR("ZZ", d("10/02/2025"));
    QCOMPARE(n.resultado, Numeracion::Rechazado);
    QCOMPARE(e.cajas().cajas().at(0).texto, caja(4, "Se pide Nº del contador ZZ,", "pero no existe dicho contador."));
    QCOMPARE(e.cajas().cajas().at(1).texto, kCierreAct);
    QCOMPARE(filas(b), 1);
}

void TstContadores::controlDiario_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("ctrlDia");
    QTest::addColumn<QDate>("ultimo");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<bool>("dado");
    QTest::addColumn<QDate>("ultimoDespues");
    // With "S" a date before the last one used is refused, but the same day is accepted. With "N"
    // it is accepted and the last date moves back, here from the 15th to the 14th. An empty last
    // date blocks nothing.
    const struct {
        const char* caso;
        const char* ctrl;
        QDate ultimo;
        QDate fecha;
        bool dado;
        QDate despues;
    } casos[] = {
        { "controlado anterior", "S", d("15/03/2025"), d("14/03/2025"), false, d("15/03/2025") },
        { "controlado mismo dia", "S", d("15/03/2025"), d("15/03/2025"), true, d("15/03/2025") },
        { "controlado sin fecha", "S", QDate(), d("14/03/2025"), true, d("14/03/2025") },
        { "libre anterior", "N", d("15/03/2025"), d("14/03/2025"), true, d("14/03/2025") },
    };
    for (const auto& c : casos) {
        QTest::addRow("sqlite/%s", c.caso) << int(Motor::SQLite) << c.ctrl << c.ultimo << c.fecha << c.dado << c.despues;
        QTest::addRow("postgres/%s", c.caso)
            << int(Motor::PostgreSQL) << c.ctrl << c.ultimo << c.fecha << c.dado << c.despues;
    }
}

void TstContadores::controlDiario()
{
    VELMOR_MOTOR();
    QFETCH(QString, ctrlDia);
    QFETCH(QDate, ultimo);
    QFETCH(QDate, fecha);
    QFETCH(bool, dado);
    QFETCH(QDate, ultimoDespues);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(alta(b, "IS", ctrlDia, 500007, ultimo.isValid() ? QVariant(ultimo) : QVariant()));
    // This refusal shows a single box, without the closing one, so one answer is enough.
    if (!dado)
        e.cajas().ok();
    const NumeroContador n = ACTCONTADOR("IS", fecha);
    auto rs = fila(b, "IS");
    QCOMPARE(rs->fecha("UDiaActu"), ultimoDespues);
    if (dado) {
        QCOMPARE(n.texto, QString("500008"));
        QCOMPARE(rs->entero("CntActu"), 500008);
        QVERIFY(e.cajas().cajas().isEmpty());
        return;
    }
    // An earlier date has its own result, which lets a caller tell it from the other refusals.
    QCOMPARE(n.resultado, Numeracion::FechaAnterior);
    QCOMPARE(rs->entero("CntActu"), 500007);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, kTitAct);
    QCOMPARE(e.cajas().cajas().at(0).texto, SaltosDeLinea(3) + "Contador IS con Nº 500007" + SaltosDeLinea(1)
            + "se utilizo con fecha 15/03/2025" + SaltosDeLinea(3));
}

void TstContadores::agotado_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("guardado");
    QTest::addColumn<int>("cuantos");
    QTest::addColumn<QString>("numero"); // empty when refused
    QTest::addColumn<QString>("ultimo"); // the last of the numbers drawn
    // The number after 999999 is 1000000, with one digit more and no refusal. After -1 comes 0,
    // padded to "000000"; after -2 comes -1, which is negative and refused. Three numbers from
    // 999997 run from 999998 to 1000000.
    const struct {
        const char* caso;
        int guardado;
        int cuantos;
        const char* numero;
        const char* ultimo;
    } casos[] = {
        { "todo nueves", 999998, 1, "999999", "999999" },
        { "mas cifras", 999999, 1, "1000000", "1000000" },
        { "todo ceros", -1, 1, "000000", "000000" },
        { "negativo", -2, 1, "", "" },
        { "tres que caben", 999996, 3, "999997", "999999" },
        { "el tercero con mas cifras", 999997, 3, "999998", "1000000" },
    };
    for (const auto& c : casos) {
        QTest::addRow("sqlite/%s", c.caso) << int(Motor::SQLite) << c.guardado << c.cuantos << c.numero << c.ultimo;
        QTest::addRow("postgres/%s", c.caso) << int(Motor::PostgreSQL) << c.guardado << c.cuantos << c.numero << c.ultimo;
    }
}

// Numbers drawn one or several at once, with all their digits; a refusal inside the
// caller's transaction is told once it has ended.
void TstContadores::agotado()
{
    VELMOR_MOTOR();
    QFETCH(int, guardado);
    QFETCH(int, cuantos);
    QFETCH(QString, numero);
    QFETCH(QString, ultimo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(alta(b, "AS", "N", guardado, d("01/02/2025")));
    if (numero.isEmpty())
        e.cajas().ok().ok();
    // The outer transaction stays open during the request, which is what makes the boxes wait.
    Transaccion t(b.sesion());
    QVERIFY(t.activa());
    const NumeroContador n = ACTCONTADOR(b, "AS", d("02/02/2025"), cuantos);
    // Nothing may be shown yet, refused or not: a box here would hold the transaction open while
    // the user reads it.
    QCOMPARE(e.cajas().cajas().size(), 0);
    if (!numero.isEmpty()) {
        QVERIFY(t.confirma());
        QCOMPARE(e.cajas().textos(), QStringList());
        QCOMPARE(n.texto, numero);
        // The result holds the first number of the batch, and siguiente(k) gives the one k places
        // later. For three from 999997 the first is 999998 and siguiente(2) is 1000000.
        QCOMPARE(n.siguiente(cuantos - 1).numero, n.numero + cuantos - 1);
        QCOMPARE(n.siguiente(cuantos - 1).texto, ultimo);
        // Drawing several at once stores the last of them, so the next request starts after the
        // whole batch.
        QCOMPARE(fila(b, "AS")->entero("CntActu"), n.numero + cuantos - 1);
        return;
    }
    // Ending the transaction releases the two waiting boxes, which are checked next.
    t.deshace();
    QCOMPARE(n.resultado, Numeracion::Rechazado);
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).texto,
        caja(4, QString("El contador AS ha llegado al Nº %1,").arg(guardado), "y no le quedan números de 6 cifras."));
    QCOMPARE(e.cajas().cajas().at(1).texto, kCierreAct);
    QCOMPARE(fila(b, "AS")->entero("CntActu"), guardado);
    QCOMPARE(fila(b, "AS")->fecha("UDiaActu"), d("01/02/2025"));
}

// Past the database's whole numbers: an error, no box, nothing written.
void TstContadores::desbordado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    // The stored value is 2147483646. One more number would still fit a 32-bit integer, but the
    // two requested end at 2147483648, beyond its top of 2147483647.
    QVERIFY(alta(b, "AS", "N", std::numeric_limits<qint32>::max() - 1, d("01/02/2025")));
    QCOMPARE(ACTCONTADOR(b, "AS", d("02/02/2025"), 2).resultado, Numeracion::ErrorBd);
    // The failure is left in Err() for the caller, since no box announces it.
    QVERIFY(Err().numero != 0);
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(fila(b, "AS")->entero("CntActu"), std::numeric_limits<qint32>::max() - 1);
    QCOMPARE(fila(b, "AS")->fecha("UDiaActu"), d("01/02/2025"));
}

// A document code (the counter code and its number) longer than LongCdDo is refused
// with the counter's boxes; one that fits is given whole.
void TstContadores::codigoDeDocumento_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("guardado");
    QTest::addColumn<int>("cuantos");
    QTest::addColumn<QString>("aviso"); // empty when it fits
    // LongCdDo is 8 here: "LQ" and 999999 fill it exactly, "LQ1000000" has 9 characters and is
    // refused, and "L1000000" fits with 8. A batch is refused whole if its last number does not
    // fit.
    const struct {
        const char* caso;
        const char* codigo;
        int guardado;
        int cuantos;
        const char* aviso;
    } casos[] = {
        { "cabe", "LQ", 999998, 1, "" },
        { "mas cifras", "LQ", 999999, 1, "El contador LQ ha llegado al Nº 999999," },
        { "el tercero no cabe", "LQ", 999997, 3, "El contador LQ ha llegado al Nº 999997," },
        { "codigo corto", "L", 999999, 1, "" },
    };
    for (const auto& c : casos)
        for (const int m : { int(Motor::SQLite), int(Motor::PostgreSQL) })
            QTest::addRow("%s/%s", m == int(Motor::SQLite) ? "sqlite" : "postgres", c.caso)
                << m << c.codigo << c.guardado << c.cuantos << c.aviso;
}

void TstContadores::codigoDeDocumento()
{
    VELMOR_MOTOR();
    QFETCH(QString, codigo);
    QFETCH(int, guardado);
    QFETCH(int, cuantos);
    QFETCH(QString, aviso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(alta(b, codigo, "N", guardado, d("01/02/2025")));
    if (!aviso.isEmpty())
        e.cajas().ok().ok();
    Transaccion t(b.sesion());
    QVERIFY(t.activa());
    // The counter alone would accept 1000000, as agotado() shows; this second step adds the limit
    // on the whole code. It is told the batch size too, so that it can judge the last number.
    const NumeroContador n = EnCodigoDeDocumento(b, codigo, ACTCONTADOR(b, codigo, d("02/02/2025"), cuantos), cuantos);
    QCOMPARE(e.cajas().cajas().size(), 0);
    if (aviso.isEmpty()) {
        QVERIFY(t.confirma());
        QVERIFY(n.dado());
        QCOMPARE(n.numero, guardado + 1);
        // Measures the last code of the batch, which is the longest.
        QVERIFY((codigo + n.siguiente(cuantos - 1).texto).size() <= 8);
        QCOMPARE(e.cajas().textos(), QStringList());
        return;
    }
    t.deshace();
    QCOMPARE(n.resultado, Numeracion::Rechazado);
    QCOMPARE(e.cajas().cajas().size(), 2);
    // The text names the number stored before the request, not the one that did not fit.
    QCOMPARE(e.cajas().cajas().at(0).texto, caja(4, aviso, "y no le quedan números de 6 cifras."));
    QCOMPARE(e.cajas().cajas().at(0).titulo, kTitAct);
    QCOMPARE(e.cajas().cajas().at(1).texto, kCierreAct);
    // The counter had already moved when the code was found too long; the rollback brings it back
    // to the stored number.
    QCOMPARE(fila(b, codigo)->entero("CntActu"), guardado);
}

void TstContadores::cancelacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());

    // No row "NC" exists yet: this first request creates it and takes its first number. The base
    // has 8 digits starting with the year's last one, 50000000, so the result is 50000001.
    NumeroContador n = DimeNdCancel(d("15/05/2025"));
    QVERIFY(n.dado());
    QCOMPARE(n.numero, 50000001);
    QCOMPARE(n.texto, QString("50000001"));
    auto rs = fila(b, "NC");
    QCOMPARE(rs->texto("TxCnt"), QString("Contador de Cancelaciones"));
    QCOMPARE(rs->texto("CtrlDia"), QString("N"));
    QCOMPARE(rs->texto("CntAuto"), QString("S"));
    // The new row gets both years at once. The previous one waits at its base number, dated on the
    // first day of that year.
    QCOMPARE(rs->entero("CntAnte"), 40000000);
    QCOMPARE(rs->fecha("UDiaAnte"), d("01/01/2024"));
    QCOMPARE(rs->entero("CntActu"), 50000001);
    QCOMPARE(rs->fecha("UDiaActu"), d("15/05/2025"));
    QCOMPARE(rs->entero("CntOld"), 0);
    // This is day zero of OLE Automation dates, stored together with a count of 0.
    QCOMPARE(rs->fecha("UDiaOld"), QDate(1899, 12, 30));

    // A date in 2024 continues the previous year's base, 40000000, and leaves the current year's
    // counter alone.
    QCOMPARE(DimeNdCancel(d("10/06/2024")).numero, 40000001);
    QCOMPARE(fila(b, "NC")->fecha("UDiaAnte"), d("10/06/2024"));
    // The last date only moves forward.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("ContarDalVex") + " SET UDiaActu = ? WHERE CdCnt = ?",
        { d("20/05/2025"), "NC" }));
    // The 10th is earlier than the stored 20th, so a number is given but the date stays; the 25th
    // below moves it.
    QCOMPARE(DimeNdCancel(d("10/05/2025")).numero, 50000002);
    QCOMPARE(fila(b, "NC")->fecha("UDiaActu"), d("20/05/2025"));
    QCOMPARE(DimeNdCancel(d("25/05/2025")).numero, 50000003);
    QCOMPARE(fila(b, "NC")->fecha("UDiaActu"), d("25/05/2025"));
    // A last date that holds nothing is not earlier than any date: it stays empty.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("ContarDalVex") + " SET UDiaActu = NULL WHERE CdCnt = ?", { "NC" }));
    QCOMPARE(DimeNdCancel(d("26/05/2025")).numero, 50000004);
    QVERIFY(fila(b, "NC")->valor("UDiaActu").isNull());
    // The five requests shared one row; none of them created a second "NC".
    QCOMPARE(filas(b), 1);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstContadores::cancelacionRechazada_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<int>("guardado"); // 0: no row "NC"
    QTest::addColumn<QString>("aviso");
    const QString pide = "Se pide Nº de cancelación, pero la fecha";
    const struct {
        const char* caso;
        QDate fecha;
        int guardado;
        QString aviso;
    } casos[] = {
        { "antes del anterior", d("31/12/2023"), 0, caja(4, pide, "indicada es anterior a 01/01/2024") },
        { "tope", d("01/01/2026"), 0, caja(4, pide, "indicada es igual o posterior a 01/01/2026") },
        { "sin fecha", QDate(), 0, caja(4, "Se pide Nº de cancelación,", "pero con fecha NO LOGICA.") },
        { "agotado", d("02/02/2025"), 99999999,
            caja(4, "El contador NC ha llegado al Nº 99999999,", "y no le quedan números de 8 cifras.") },
    };
    for (const auto& c : casos) {
        QTest::addRow("sqlite/%s", c.caso) << int(Motor::SQLite) << c.fecha << c.guardado << c.aviso;
        QTest::addRow("postgres/%s", c.caso) << int(Motor::PostgreSQL) << c.fecha << c.guardado << c.aviso;
    }
}

void TstContadores::cancelacionRechazada()
{
    VELMOR_MOTOR();
    QFETCH(QDate, fecha);
    QFETCH(int, guardado);
    QFETCH(QString, aviso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    if (guardado)
        QVERIFY(alta(b, "NC", "N", guardado, d("01/02/2025")));
    // With guardado 0 there is no row, so the comparison at the end also checks that a refused
    // request did not create one.
    const QString antes = foto(b, "NC");
    e.cajas().ok().ok();
    const NumeroContador n = DimeNdCancel(fecha);
    QCOMPARE(n.resultado, Numeracion::Rechazado);
    // The closing text speaks of 99999999, but the result's number is 0.
    QCOMPARE(n.numero, 0);
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().at(0).titulo, kTitCancel);
    QCOMPARE(e.cajas().cajas().at(0).texto, aviso);
    QCOMPARE(e.cajas().cajas().at(1).titulo, kCierreCancel);
    QCOMPARE(e.cajas().cajas().at(1).texto, SaltosDeLinea(6) + kCierreCancel + SaltosDeLinea(5));
    QCOMPARE(foto(b, "NC"), antes);
}

void TstContadores::cancelacionAnchos_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("longCdDo");
    QTest::addColumn<int>("semilla");
    QTest::addColumn<QString>("primero");
    for (const int m : { int(Motor::SQLite), int(Motor::PostgreSQL) }) {
        const char* n = m == int(Motor::SQLite) ? "sqlite" : "postgres";
        // Cancellation numbers use the full LongCdDo, with nothing taken off for a code in front:
        // 6 gives a base of 500000.
        QTest::addRow("%s/6", n) << m << 6 << 500000 << "500001";
        QTest::addRow("%s/9", n) << m << 9 << 500000000 << "500000001";
        // The width stops at nine digits. Ten would make the base 5000000000, beyond the
        // 2147483647 that a 32-bit integer can hold.
        QTest::addRow("%s/10", n) << m << 10 << 500000000 << "500000001";
    }
}

void TstContadores::cancelacionAnchos()
{
    VELMOR_MOTOR();
    QFETCH(int, longCdDo);
    QFETCH(int, semilla);
    QFETCH(QString, primero);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    // Set before the first request, because the row "NC" is created then with a base of this
    // width.
    Constantes().LongCdDo = longCdDo;
    const NumeroContador n = DimeNdCancel(d("03/03/2025"));
    QCOMPARE(n.texto, primero);
    QCOMPARE(fila(b, "NC")->entero("CntActu"), semilla + 1);
}

void TstContadores::deshechoConElLlamador()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(alta(b, "AS"));
    {
        Transaccion t(b.sesion());
        QVERIFY(t.activa());
        QCOMPARE(ACTCONTADOR("AS", d("03/03/2025")).texto, QString("500001"));
        QCOMPARE(DimeNdCancel(d("03/03/2025")).numero, 50000001);
        // The caller's posting fails: its numbers are given back.
    }
    QVERIFY(fila(b, "AS")->valor("CntActu").isNull());
    // The row "NC" was created inside the transaction too, so it has gone with it and just "AS"
    // remains.
    QCOMPARE(filas(b), 1);
    // The same number comes out again, so a failed posting leaves no gap in the sequence.
    QCOMPARE(ACTCONTADOR("AS", d("03/03/2025")).texto, QString("500001"));
}

void TstContadores::concurrencia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(alta(b, "AS"));
    const ParametrosServidor p = motor == Motor::PostgreSQL ? s.parametros() : ParametrosServidor();
    // Declared after the environment and the session, so it is destroyed before them and puts the
    // earlier responder back while they still exist.
    RespuestaHilos r;
    constexpr int kVueltas = 25;
    // Guards the two vectors, which both threads fill.
    std::mutex m;
    std::vector<int> asientos;
    std::vector<int> cancelaciones;
    std::atomic<int> fallos { 0 };
    // A workstation of its own: another session on the same bases.
    auto trabajo = [&](const QString& nombre) {
        Sesion otra;
        // On SQLite each thread opens a main file of its own and attaches the DalVex file they
        // share; on PostgreSQL both connect with the same parameters. The competition is thus
        // between separate sessions, as between two workstations.
        const bool abierta = motor == Motor::SQLite
            ? otra.abreSqlite(e.ruta(nombre + ".db")) && otra.adjunta(kEsquemaDalVex, e.ruta(kEsquemaDalVex + ".db"))
            : otra.abrePostgres(p) && otra.adjunta(kEsquemaDalVex);
        // Failures are counted and checked after the threads end, since a QVERIFY here would
        // merely return from the lambda.
        if (!abierta) {
            ++fallos;
            return;
        }
        const Base ob(&otra, kEsquemaDalVex);
        for (int i = 0; i < kVueltas; ++i) {
            // The base is passed explicitly, because the versions without it work on the global
            // connection instead of this thread's.
            const NumeroContador a = ACTCONTADOR(ob, "AS", d("03/03/2025"));
            const NumeroContador c = DimeNdCancel(ob, d("04/03/2025"));
            if (!a || !c) {
                ++fallos;
                continue;
            }
            // The lock is taken once both numbers have been drawn, so it protects the vectors
            // without putting the requests in line.
            std::lock_guard<std::mutex> l(m);
            asientos.push_back(a.numero);
            cancelaciones.push_back(c.numero);
        }
    };
    {
        // A jthread joins when it is destroyed, so the end of this block waits for both. The
        // results below may not be read before that.
        std::jthread uno(trabajo, QStringLiteral("uno"));
        std::jthread dos(trabajo, QStringLiteral("dos"));
    }
    QCOMPARE(fallos.load(), 0);
    QCOMPARE(r.cajas.load(), 0);
    // Every number once, none skipped.
    const std::set<int> a(asientos.begin(), asientos.end());
    const std::set<int> c(cancelaciones.begin(), cancelaciones.end());
    // Two threads with 25 rounds draw 50 numbers. Fifty different ones between 500001 and 500050
    // leave no room for a gap or a repeat.
    QCOMPARE(int(a.size()), 2 * kVueltas);
    QCOMPARE(int(c.size()), 2 * kVueltas);
    QCOMPARE(*a.begin(), 500001);
    QCOMPARE(*a.rbegin(), 500000 + 2 * kVueltas);
    QCOMPARE(*c.begin(), 50000001);
    QCOMPARE(*c.rbegin(), 50000000 + 2 * kVueltas);
    QCOMPARE(fila(b, "AS")->entero("CntActu"), 500000 + 2 * kVueltas);
    // "AS" was added by the test and "NC" by whichever thread asked first; the other thread must
    // find that row and not add another.
    QCOMPARE(filas(b), 2);
}

QTEST_GUILESS_MAIN(TstContadores)
#include "tst_contadores.moc"
