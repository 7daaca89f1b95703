/*
 * Tests the semaphore that workstations share as row S of table SemaDalVex: Estado is "R" while it
 * is taken and "V" while it is free, and Testigo names the session that holds it. Each case builds
 * its own environment and session, usually gets the table from prepara(), moves the mark through
 * mueve() or a direct routine call, and then checks the row, the boxes shown and sometimes the
 * pointer calls. Rivals are played by a second Sesion, by threads, or by this same executable
 * started again with --toma, which takes the mark and waits to be killed. Boxes are answered from
 * a queue filled before the call, or by RespuestaHilos when threads share the responder. State
 * outside the cases, such as Estado(), the pointer hook and g_punteros, has to be reset between
 * them.
 */
#include "EntornoPrueba.h"
#include "OcupadaQueSuelta.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "core/TrabajoSemaforo.h"

#include <QProcess>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTest>
#include <cstdio>
#include <iostream>
#include <atomic>
#include <mutex>
#include <thread>

using namespace velmor;
using namespace velmor::prueba;
using namespace std::chrono_literals;

namespace
{

const QString kBase = QStringLiteral("dalvex_emp01");

// The reset comes first because the lines after it fill the same global state. An empty Base is
// the only sign that the table could not be made; tablaNueva() checks for it with valida().
Base prepara(SesionPrueba& s)
{
    ReiniciaEstadoPrueba();
    Estado().sesion = &s.sesion();
    Estado().KeyUsuActivo = "JEFE";
    Base b = s.base(kBase);
    Estado().ConexionDalVex = b;
    if (!CreaTablaSemaDalVex(b))
        return Base();
    return b;
}

// Takes or gives back the mark through either routine.
bool mueve(bool dao, const QString& op, const Base& b, std::chrono::milliseconds espera = EsperaSemaforo)
{
    // SemaforoDao takes no table name while SemaforoAdo must be given one, so both branches end at
    // the same row and a case can swap one routine for the other.
    return dao ? SemaforoDao(op, b, espera) : SemaforoAdo(op, "SemaDalVex", b, espera);
}

// Opens a new recordset on every call, so a value read after a move is the stored one. A recordset
// kept from before the move has to be replaced, as poneYQuita() does with rs.
std::unique_ptr<RsLectura> filaS(const Base& b)
{
    return AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("SemaDalVex") + " WHERE Codigo = ?", { "S" });
}

QString estado(const Base& b)
{
    return filaS(b)->texto("Estado");
}

// The pointer calls made by the routines.
QList<bool> g_punteros;
// Plain function with a global list, because the hook carries no context. The list has no lock, so
// cases that move the mark from several threads remove the hook first.
void anotaPuntero(bool espera)
{
    g_punteros << espera;
}

void filasRutina()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("dao");
    // Two engines by two routines make four rows. The engine travels as an int in column
    // motorPrueba and the routine as the flag that mueve() expects.
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/SemaforoAdo", nombre) << int(m) << false;
        QTest::addRow("%s/SemaforoDao", nombre) << int(m) << true;
    }
}

// A second workstation: its own session on the same bases, made in the calling thread.
bool abreOtra(
    Sesion& otra, Motor motor, const EntornoPrueba& e, const ParametrosServidor& p, const QString& nombre)
{
    // On SQLite each workstation has its own main file, named after nombre, but attaches the same
    // kBase file, and that is where they meet. Two workstations open at once therefore need
    // different names, as "uno" and "dos" in nuncaLosDos().
    if (motor == Motor::SQLite)
        return otra.abreSqlite(e.ruta(nombre + ".db")) && otra.adjunta(kBase, e.ruta(kBase + ".db"));
    return otra.abrePostgres(p) && otra.adjunta(kBase);
}

// The other workstation of a test, running beside its session.
bool abreOtra(Sesion& otra, SesionPrueba& s, const EntornoPrueba& e)
{
    // The server parameters are asked for only when the engine is PostgreSQL; SQLite gets an empty
    // set that the other overload does not read.
    const Motor motor = s.sesion().motor();
    return abreOtra(otra, motor, e, motor == Motor::PostgreSQL ? s.parametros() : ParametrosServidor(), "otra");
}

// Responder that threads may share: answers Yes to the red-semaphore question
// (No once it has been asked too often) and OK to anything else.
class RespuestaHilos : public Responder
{
public:
    // Installs itself and remembers the responder it replaces, which the destructor puts back.
    // Objects must therefore end in the reverse order of their making; the cases declare it after
    // the environment so that it goes first.
    RespuestaHilos() { m_anterior = PonResponder(this); }
    ~RespuestaHilos() override { PonResponder(m_anterior); }
    int muestra(const Caja& caja) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // The low three bits of the style hold the buttons and the higher ones the icon. The red
        // question has style 3 + 64 = 67, and 67 & 7 = 3, which is vbYesNoCancel whatever the
        // icon.
        if ((caja.estilo & 7) == vbYesNoCancel)
            return ++preguntas > 2000 ? vbNo : vbYes;
        ++otras;
        return vbOK;
    }
    QString pide(const Entrada&) override
    {
        ++otras;
        return {};
    }
    // Atomic although muestra() holds the lock, because the test thread reads the counters without
    // it. The 2001st question gets No, so a wait that never succeeds ends as a failed take instead
    // of blocking the join of its thread for ever.
    std::atomic<int> preguntas { 0 };
    std::atomic<int> otras { 0 };

private:
    std::mutex m_mutex;
    Responder* m_anterior = nullptr;
};

} // namespace

// Qt Test calls the _data slot once to build the rows, then init(), the case and cleanup() for
// each row. A new case needs both slots under matching names, and a motorPrueba column if its body
// uses VELMOR_MOTOR, which supplies the variable motor.
class TstSemaforo : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A mark a case left taken leaves its level behind.
        PunteroNormal();
        // Cleared after the pointer is levelled and before the hook goes in, so that the list
        // holds only the calls made by the case itself.
        g_punteros.clear();
        PonPunteroEspera(anotaPuntero);
    }
    void cleanup() { PonPunteroEspera(nullptr); }

    void tablaNueva_data() { FilasMotor(); }
    void tablaNueva();
    void parametro_data();
    void parametro();
    void poneYQuita_data() { filasRutina(); }
    void poneYQuita();
    void filaDesaparecida_data();
    void filaDesaparecida();
    void filaQueNoVuelve_data() { filasRutina(); }
    void filaQueNoVuelve();
    void rojoSiYNo_data() { filasRutina(); }
    void rojoSiYNo();
    void rojoCancelar_data() { filasRutina(); }
    void rojoCancelar();
    void marcaMuerta_data();
    void marcaMuerta();
    void soloQuienLaPuso_data() { filasRutina(); }
    void soloQuienLaPuso();
    void tomaDeUnMuerto_data() { FilasMotor(); }
    void tomaDeUnMuerto();
    void fueraDeLaTransaccion_data() { FilasMotor(); }
    void fueraDeLaTransaccion();
    void esperaLaLiberacion_data() { filasRutina(); }
    void esperaLaLiberacion();
    void nuncaLosDos_data() { FilasMotor(); }
    void nuncaLosDos();
    void baseOcupada_data();
    void baseOcupada();
    void falloDeLaBase_data();
    void falloDeLaBase();
};

void TstSemaforo::tablaNueva()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    QVERIFY(b.valida());
    QCOMPARE(TamanoCampo(b, "SemaDalVex", "Codigo"), 1);
    QCOMPARE(TamanoCampo(b, "SemaDalVex", "Estado"), 1);
    QVERIFY(ExisteCampo(b, "SemaDalVex", "Testigo"));
    QCOMPARE(filaS(b)->RecordCount(), 1);
    QCOMPARE(estado(b), QString("V"));
    // The insert must fail: with "S" already there, a refused "s" shows that the row cannot get a
    // twin that differs only in case.
    QVERIFY(!Ejecuta(
        b, "INSERT INTO " + b.tabla("SemaDalVex") + " (Codigo, Estado) VALUES (?, ?)", { "s", "V" }));
    // An older table gets the holder's token; its row is kept.
    QVERIFY(BorraTabla(b, "SemaDalVex"));
    QVERIFY(CreaTablaSiFalta(b, "SemaDalVex", { { "Codigo", "text", 1, "" }, { "Estado", "text", 1, "" } },
        { { "Codigo", "Codigo", true } }));
    // Stored as "R" because a newly made row is "V", as checked above. Finding "R" after the
    // upgrade proves that the row was kept and not made again.
    QVERIFY(
        Ejecuta(b, "INSERT INTO " + b.tabla("SemaDalVex") + " (Codigo, Estado) VALUES (?, ?)", { "S", "R" }));
    QVERIFY(CreaTablaSemaDalVex(b));
    QVERIFY(ExisteCampo(b, "SemaDalVex", "Testigo"));
    QCOMPARE(filaS(b)->RecordCount(), 1);
    QCOMPARE(estado(b), QString("R"));
}

void TstSemaforo::parametro_data()
{
    QTest::addColumn<bool>("dao");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("SemaforoAdo X") << false << "X"
                                   << "Error parámetro 'PonQuita' en SemaforoAdo";
    QTest::newRow("SemaforoAdo empty") << false << ""
                                       << "Error parámetro 'PonQuita' en SemaforoAdo";
    // "PQ" shows that the whole operation is compared and not just its first letter; " p" below
    // shows that blanks are not trimmed. The two routines also word their titles differently: only
    // SemaforoAdo has "en".
    QTest::newRow("SemaforoDao PQ") << true << "PQ"
                                    << "Error parámetro 'PonQuita' SemaforoDao";
    QTest::newRow("SemaforoDao blank") << true << " p"
                                       << "Error parámetro 'PonQuita' SemaforoDao";
}

void TstSemaforo::parametro()
{
    QFETCH(bool, dao);
    QFETCH(QString, op);
    QFETCH(QString, titulo);
    EntornoPrueba e;
    // One engine is enough, since the operation is rejected before any SQL runs.
    SesionPrueba s(e, Motor::SQLite);
    // No table at all: a wrong operation does not reach the base.
    Base b = s.base(kBase);
    e.cajas().ok();
    QVERIFY(!mueve(dao, op, b));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, titulo);
    QCOMPARE(c.estilo, 16);
    QCOMPARE(c.texto,
        SaltosDeLinea(4) + "Parametro 'PonQuita' Erroneo" + SaltosDeLinea(2)
            + "P=Pone Marca, y Q=Quita la marca" + SaltosDeLinea(4));
    // An empty list means the check comes before the hourglass, so a rejected call has no pointer
    // level to give back.
    QVERIFY(g_punteros.isEmpty());
    QVERIFY(!ExisteTabla(b, "SemaDalVex"));
}

void TstSemaforo::poneYQuita()
{
    VELMOR_MOTOR();
    QFETCH(bool, dao);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    QVERIFY(mueve(dao, "P", b));
    auto rs = filaS(b);
    QCOMPARE(rs->texto("Estado"), QString("R"));
    QCOMPARE(rs->texto("Testigo"), s.sesion().testigo());
    // A successful take leaves the hourglass on: there is no false until the mark is given back.
    QCOMPARE(g_punteros, QList<bool> { true });
    // "q" gives it back as "Q" does, and restores the normal pointer: the caller's
    // hourglass too.
    PunteroEspera(true);
    QVERIFY(mueve(dao, "q", b));
    rs = filaS(b);
    QCOMPARE(rs->texto("Estado"), QString("V"));
    QVERIFY(rs->valor("Testigo").isNull());
    // The take and the caller's PunteroEspera(true) gave two trues, so two levels were open.
    // Giving back closes both, hence two falses instead of one.
    QCOMPARE(g_punteros, (QList<bool> { true, true, false, false }));
    // "Q" on a green mark leaves it green; "p" takes it.
    QVERIFY(mueve(dao, "Q", b));
    QVERIFY(mueve(dao, "p", b));
    QCOMPARE(estado(b), QString("R"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstSemaforo::filaDesaparecida_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("dao");
    // Qt Test stores a const char* given to a row as a QString, so op and the "R" or "V" beside it
    // fit these columns without a conversion.
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("queda");
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const bool dao : { false, true })
            for (const char* op : { "P", "Q" })
                QTest::addRow("%s/%s/%s", nombre, dao ? "SemaforoDao" : "SemaforoAdo", op)
                    << int(m) << dao << op << (QString(op) == "P" ? "R" : "V");
}

void TstSemaforo::filaDesaparecida()
{
    VELMOR_MOTOR();
    QFETCH(bool, dao);
    QFETCH(QString, op);
    QFETCH(QString, queda);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("SemaDalVex")));
    // One OK is enough: the routine reports the lost row, makes it again and then carries out the
    // operation. "P" therefore ends in "R" and "Q" in "V", and both return true.
    e.cajas().ok();
    QVERIFY(mueve(dao, op, b));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.estilo, 16);
    if (dao) {
        QCOMPARE(c.titulo, QString("Desaparecido Registro 'S' del SemaforoDao"));
        QCOMPARE(
            c.texto, SaltosDeLinea(4) + " Desaparecido Registro 'S' del 'SemaforoDao'" + SaltosDeLinea(4));
    } else {
        QCOMPARE(c.titulo, QString("Desaparecido Registro 'S' del Semaforo SemaDalVex"));
        QCOMPARE(c.texto,
            SaltosDeLinea(6) + "Desaparecido Registro 'S' del Semaforo SemaDalVex" + SaltosDeLinea(5));
    }
    QCOMPARE(filaS(b)->RecordCount(), 1);
    QCOMPARE(estado(b), queda);
}

void TstSemaforo::filaQueNoVuelve()
{
    VELMOR_MOTOR();
    QFETCH(bool, dao);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    // With the row gone, the engine is then made to drop inserts without an error: RAISE(IGNORE)
    // skips the row on SQLite and DO INSTEAD NOTHING does so on PostgreSQL. The routine can only
    // notice by looking for the row again.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("SemaDalVex")));
    // The base swallows the new row.
    if (motor == Motor::SQLite)
        QVERIFY(Ejecuta(b,
            "CREATE TRIGGER " + kBase
                + ".traga BEFORE INSERT ON SemaDalVex BEGIN SELECT RAISE(IGNORE); END"));
    else
        QVERIFY(
            Ejecuta(b, "CREATE RULE traga AS ON INSERT TO " + b.tabla("SemaDalVex") + " DO INSTEAD NOTHING"));
    // Two answers, for two boxes: the first reports the missing row and the second that it is
    // still missing after being made again. The checks below look at the second, at index 1.
    e.cajas().ok().ok();
    QVERIFY(!mueve(dao, "P", b));
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja c = e.cajas().cajas().at(1);
    QCOMPARE(c.estilo, 16);
    if (dao) {
        QCOMPARE(c.titulo, QString("Desaparecido, Regenerado y Desaparecido Registro 'S' del SemaforoDao"));
        QCOMPARE(c.texto,
            SaltosDeLinea(4) + "Desaparecido y Generado Registro 'S'" + SaltosDeLinea(1)
                + "del 'SemaforoDao' y Sigue sin Encontrarlo" + SaltosDeLinea(4));
    } else {
        QCOMPARE(c.titulo,
            QString("Desaparecido, Regenerado y Desaparecido Registro 'S' del Semaforo SemaDalVex"));
        QCOMPARE(c.texto,
            SaltosDeLinea(4) + "Desaparecido y Generado Registro 'S'" + SaltosDeLinea(1)
                + "del Semaforo SemaDalVex y Sigue sin Encontrarlo" + SaltosDeLinea(4));
    }
    // A failed take lowers the hourglass that it raised, unlike a successful one, which keeps it
    // up.
    QCOMPARE(g_punteros, (QList<bool> { true, false }));
}

namespace
{

// Full expected text of the red question for each routine, where spacing and line breaks count
// too. The 15 seconds are fixed wording: the cases that compare it wait 0 ms.
QString preguntaRoja(bool dao)
{
    if (dao)
        return SaltosDeLinea(4) + "Estado del SemaforoDao = 'Rojo'" + SaltosDeLinea(4)
            + "Si = Si, Espera otros 15 Segundos." + SaltosDeLinea(1)
            + "No = NO PONE SemaforoDao --> Vuelta atras, Repite." + SaltosDeLinea(1)
            + "Cancelar = SE SALTA el SemaforoDao" + SaltosDeLinea(4);
    return SaltosDeLinea(6) + "Estado del Semaforo SemaDalVex = 'Rojo'" + SaltosDeLinea(6)
        + "Si   = Se esperará otros 15 Segundos." + SaltosDeLinea(1)
        + "No = NO PONE Semaforo --> Atras, Repite." + SaltosDeLinea(1)
        + "Cancelar = SALTA Semaforo --> Sigue" + SaltosDeLinea(5);
}

// The mark as another workstation's session left it, in a base that an older program
// made: its row still says who took the mark, where and when, which no box shows.
void marcaDeOtro(const Base& b, const QString& testigo)
{
    QVERIFY(AnadeCampoSiFalta(b, "SemaDalVex", "Puesto", "text", false, 255));
    QVERIFY(AnadeCampoSiFalta(b, "SemaDalVex", "Usuario", "text", false, 32));
    QVERIFY(AnadeCampoSiFalta(b, "SemaDalVex", "Cuando", "date", false, 0));
    // No WHERE is needed, as the table holds only row S. Whether this mark counts as held or stale
    // depends on testigo: a live session's token blocks a take, any of those in marcaMuerta_data()
    // does not.
    QVERIFY(Ejecuta(b,
        "UPDATE " + b.tabla("SemaDalVex") + " SET Estado = ?, Puesto = ?, Usuario = ?, Cuando = ?, Testigo = ?",
        { "R", "pc-oficina2", "MARTA", QDateTime(QDate(2024, 3, 5), QTime(10, 22, 13)), testigo }));
}

// A session of another process that takes the mark and then waits to be killed:
// its token and its stdout line "tomado" once it holds it.
int ayudanteToma(QStringList a)
{
    // a: the session's arguments; its bases are beside its main file
    RespuestaHilos r;
    Sesion sesion;
    // The first argument is the engine and the second the main file. On SQLite kBase is looked for
    // in that file's folder, so the caller has to place the helper's main file beside the test's
    // bases.
    const bool sqlite = a.value(0) == "sqlite";
    const QDir carpeta = QFileInfo(a.value(1)).dir();
    const bool abierta = AbreSesionDeArgumentos(sesion, a)
        && sesion.adjunta(kBase, sqlite ? carpeta.filePath(kBase + ".db") : QString());
    Estado().KeyUsuActivo = "MARTA";
    // The take is tried only once the session is open and the base attached. A failure returns 1
    // without printing, and the parent then finds no "tomado" in the output.
    if (!abierta || !SemaforoDao("P", Base(&sesion, kBase), 0ms))
        return 1;
    std::fputs(("tomado " + sesion.testigo() + "\n").toUtf8().constData(), stdout);
    // Standard output is a pipe here and so is buffered; without the flush the line would stay in
    // this process while the parent waits for it.
    std::fflush(stdout);
    std::string linea;
    // Blocks so that the session stays open and the mark held. The parent writes nothing; should
    // it end, the pipe closes, getline returns and the helper leaves too.
    std::getline(std::cin, linea);
    return 0;
}

} // namespace

void TstSemaforo::rojoSiYNo()
{
    VELMOR_MOTOR();
    QFETCH(bool, dao);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    Sesion otra;
    QVERIFY(abreOtra(otra, s, e));
    marcaDeOtro(b, otra.testigo());
    // Yes waits again and, as the mark stays red, brings the same question back; No then ends the
    // call with false. That makes two boxes from one call.
    e.cajas().si().no();
    QVERIFY(!mueve(dao, "P", b, 0ms));
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo,
        dao ? QString("SemaforoDao en Rojo: Decidir que hacemos")
            : QString("Semaforo en Rojo: Decida una acción"));
    QCOMPARE(c.estilo, vbYesNoCancel + vbInformation);
    QCOMPARE(c.texto, preguntaRoja(dao));
    // No leaves the other workstation's mark as it was.
    auto rs = filaS(b);
    QCOMPARE(rs->texto("Estado"), QString("R"));
    QCOMPARE(rs->texto("Testigo"), otra.testigo());
    // One raise and one lowering, although the wait ran twice: asking again does not add pointer
    // levels.
    QCOMPARE(g_punteros, (QList<bool> { true, false }));
}

// Cancel never passes a holder that still runs: it is told so and waits again.
void TstSemaforo::rojoCancelar()
{
    VELMOR_MOTOR();
    QFETCH(bool, dao);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    Sesion otra;
    QVERIFY(abreOtra(otra, s, e));
    marcaDeOtro(b, otra.testigo());
    // Cancel brings the notice, OK closes it, the red question returns and No leaves: three boxes,
    // with the notice at index 1.
    e.cajas().cancela().ok().no();
    QVERIFY(!mueve(dao, "P", b, 0ms));
    QCOMPARE(e.cajas().cajas().size(), 3);
    const Caja aviso = e.cajas().cajas().at(1);
    QCOMPARE(aviso.estilo, int(vbExclamation));
    QCOMPARE(e.cajas().textos().at(1),
        "No se puede saltar el semáforo: quien lo puso sigue trabajando." + SaltosDeLinea(2)
            + "Se seguirá esperando a que lo quite.");
    auto rs = filaS(b);
    QCOMPARE(rs->texto("Testigo"), otra.testigo());
}

// A mark whose session no longer runs is stale: taken over at once, unasked.
void TstSemaforo::marcaMuerta_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("estadoMarca");
    // Every row must be read as a session that is not running, be it closed, empty or not a token
    // at all. An empty Estado with no token must be just as takeable.
    QTest::addColumn<QString>("testigo"); // "cerrada": the token of a session closed since
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/sesión cerrada", nombre) << int(m) << "R" << "cerrada";
        QTest::addRow("%s/sin testigo", nombre) << int(m) << "R" << "";
        QTest::addRow("%s/estado vacío", nombre) << int(m) << "" << "";
        QTest::addRow("%s/testigo ajeno", nombre) << int(m) << "R" << "../../etc/passwd";
        QTest::addRow("%s/número ajeno", nombre) << int(m) << "R" << "99999999999";
    }
}

void TstSemaforo::marcaMuerta()
{
    VELMOR_MOTOR();
    QFETCH(QString, estadoMarca);
    QFETCH(QString, testigo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    // The inner block ends otra's session on leaving, while testigo keeps its token. Inside, both
    // sessions see it alive; after the block the same text must be dead.
    if (testigo == "cerrada") {
        Sesion otra;
        QVERIFY(abreOtra(otra, s, e));
        testigo = otra.testigo();
        QVERIFY(otra.viva(testigo));
        QVERIFY(s.sesion().viva(testigo));
    }
    marcaDeOtro(b, testigo);
    // marcaDeOtro() has just written "R", so the row's own Estado is put over it; this matters for
    // the row where it is empty.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("SemaDalVex") + " SET Estado = ?", { estadoMarca }));
    QVERIFY(!s.sesion().viva(testigo));
    QVERIFY(SemaforoDao("P", b, 0ms));
    // No answer was queued and no box may appear: a stale mark is taken without asking, even with
    // a wait of 0 ms.
    QVERIFY(e.cajas().cajas().isEmpty());
    auto rs = filaS(b);
    QCOMPARE(rs->texto("Estado"), QString("R"));
    QCOMPARE(rs->texto("Testigo"), s.sesion().testigo());
}

// Only the session that took the mark frees it.
void TstSemaforo::soloQuienLaPuso()
{
    VELMOR_MOTOR();
    QFETCH(bool, dao);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    Sesion otra;
    QVERIFY(abreOtra(otra, s, e));
    QVERIFY(mueve(dao, "P", b));
    // Returns true although it frees nothing, so true from "Q" does not mean that the mark is
    // green. Only the row tells, and it still shows the first session's token.
    QVERIFY(mueve(dao, "Q", Base(&otra, kBase)));
    QCOMPARE(estado(b), QString("R"));
    QCOMPARE(filaS(b)->texto("Testigo"), s.sesion().testigo());
    QVERIFY(mueve(dao, "Q", b));
    QCOMPARE(estado(b), QString("V"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A holder killed while it holds the mark: the next taker takes it over at once,
// and no release by another living session frees it.
void TstSemaforo::tomaDeUnMuerto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    // The helper's main file goes in the test's own folder, where ayudanteToma() expects to find
    // kBase on SQLite.
    const QStringList args = QStringList { "--toma" } + ArgumentosSesion(s, e.ruta("ayudante.db"));
    QProcess ayudante;
    ayudante.start(QCoreApplication::applicationFilePath(), args);
    QVERIFY(ayudante.waitForStarted());
    QByteArray salida;
    // Output may arrive in pieces, so it is gathered until the line is complete. The loop also
    // ends if 30 seconds pass without output or the helper exits, and the next check then prints
    // what came.
    while (!salida.contains('\n') && ayudante.waitForReadyRead(30000))
        salida += ayudante.readAllStandardOutput();
    QVERIFY2(salida.startsWith("tomado "), salida.constData());
    // "tomado " is seven characters long; the rest, without its line end, is the helper's token.
    const QString suyo = QString::fromUtf8(salida.mid(7).trimmed());
    QCOMPARE(filaS(b)->texto("Testigo"), suyo);
    QVERIFY(s.sesion().viva(suyo));
    // Cancel is refused while it runs.
    e.cajas().cancela().ok().no();
    QVERIFY(!SemaforoAdo("P", "SemaDalVex", b, 0ms));
    QCOMPARE(filaS(b)->texto("Testigo"), suyo);
    // Drops the boxes of the refused take, so that the empty list checked after the takeover
    // speaks for the takeover alone.
    e.cajas().limpia();

    // Killed and not asked to stop, so the helper gets no chance to give the mark back: the row
    // stays "R" with the token of a session that is gone.
    ayudante.kill();
    QVERIFY(ayudante.waitForFinished());
    // The server ends the killed client's session when it sees the connection gone.
    QTRY_VERIFY_WITH_TIMEOUT(!s.sesion().viva(suyo), 30000);
    QVERIFY(SemaforoDao("P", b, 0ms));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(filaS(b)->texto("Testigo"), s.sesion().testigo());
    Sesion otra;
    QVERIFY(abreOtra(otra, s, e));
    // A living session that does not hold the mark: the call succeeds, but the row stays "R" until
    // the holder's own "Q" below.
    QVERIFY(SemaforoDao("Q", Base(&otra, kBase)));
    QCOMPARE(estado(b), QString("R"));
    QVERIFY(SemaforoDao("Q", b));
    QCOMPARE(estado(b), QString("V"));
}

// The mark commits apart from the caller's transaction: a rollback undoes neither a
// take nor a release. On SQLite the session's write lock forbids it inside one.
void TstSemaforo::fueraDeLaTransaccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    if (motor == Motor::SQLite) {
        Transaccion t(&s.sesion());
        e.cajas().ok();
        QVERIFY(!SemaforoAdo("P", "SemaDalVex", b));
        // Told by the caller: the routine shows nothing and leaves the error pending.
        QVERIFY(e.cajas().cajas().isEmpty());
        // The error stays in Err() for the caller to tell, so the case checks it there and clears
        // it before going on.
        QVERIFY(Err().numero != 0);
        QVERIFY(Err().descripcion.contains("antes de empezar la transacción"));
        LimpiaErr();
        t.deshace();
        QCOMPARE(estado(b), QString("V"));
        return;
    }
    Sesion otra;
    QVERIFY(abreOtra(otra, motor, e, s.parametros(), "otra"));
    // Reads through another session, which sees only committed data. Reading through b could not
    // tell a committed mark from one pending in t.
    const Base vista(&otra, kBase);
    {
        // The block ends without confirming t, so its work is rolled back; the "R" read afterwards
        // shows that the take was not part of it. The next block does the same for a release.
        Transaccion t(&s.sesion());
        QVERIFY(SemaforoAdo("P", "SemaDalVex", b));
        QCOMPARE(estado(vista), QString("R"));
    }
    QCOMPARE(estado(b), QString("R"));
    {
        Transaccion t(&s.sesion());
        QVERIFY(SemaforoDao("Q", b));
        QCOMPARE(estado(vista), QString("V"));
    }
    QCOMPARE(estado(b), QString("V"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A second workstation waits while the mark is held and takes it once released.
void TstSemaforo::esperaLaLiberacion()
{
    VELMOR_MOTOR();
    QFETCH(bool, dao);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    // The other thread moves the mark too, and the hook would have both threads append to
    // g_punteros.
    PonPunteroEspera(nullptr);
    QVERIFY(mueve(dao, "P", b));
    const ParametrosServidor p = motor == Motor::PostgreSQL ? s.parametros() : ParametrosServidor();
    RespuestaHilos r;
    // -1 while the thread is still trying, 0 if the take was refused, 1 if it got the mark and 2
    // if its session did not open.
    std::atomic<int> tomado { -1 };
    QString visto;
    {
        // The jthread joins at the end of this block, so visto, a plain string written by the
        // thread, is read only after it has finished. The session is opened inside because a
        // database connection belongs to the thread that made it.
        std::jthread otro([&] {
            Sesion otra;
            if (!abreOtra(otra, motor, e, p, "otra")) {
                tomado = 2;
                return;
            }
            const Base ob(&otra, kBase);
            // Uses the opposite routine to the holder's, which shows that both respect the same
            // mark. The 20 ms wait makes the question appear soon.
            const bool ok = mueve(!dao, "P", ob, 20ms);
            if (ok) {
                visto = estado(ob);
                mueve(!dao, "Q", ob);
            }
            tomado = ok ? 1 : 0;
        });
        // Its question proves it met the mark red.
        QTRY_VERIFY_WITH_TIMEOUT(r.preguntas > 0 || tomado != -1, 30000);
        // Still -1 means that the other thread has met the red mark and not got past it, so a
        // later take can only follow the release below.
        QCOMPARE(tomado.load(), -1);
        QVERIFY(mueve(dao, "Q", b));
    }
    QCOMPARE(tomado.load(), 1);
    QCOMPARE(visto, QString("R"));
    QCOMPARE(r.otras.load(), 0);
    QCOMPARE(estado(b), QString("V"));
}

// Two workstations taking and giving back the mark in a loop never hold it at once.
void TstSemaforo::nuncaLosDos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    PonPunteroEspera(nullptr);
    QVERIFY(CreaTablaSiFalta(b, "Contador", { { "N", "long", 0, "" } }, {}));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Contador") + " (N) VALUES (0)"));
    const ParametrosServidor p = motor == Motor::PostgreSQL ? s.parametros() : ParametrosServidor();
    RespuestaHilos r;
    constexpr int kVueltas = 25;
    // Threads between take and release. fetch_add returns the count before adding: 0 means alone,
    // anything else is counted in choques.
    std::atomic<int> dentro { 0 };
    std::atomic<int> choques { 0 };
    std::atomic<int> fallos { 0 };
    auto trabajo = [&](bool dao, const QString& nombre) {
        Sesion otra;
        if (!abreOtra(otra, motor, e, p, nombre)) {
            ++fallos;
            return;
        }
        const Base ob(&otra, kBase);
        for (int i = 0; i < kVueltas; ++i) {
            // A wait of 60 seconds is meant to outlast the other thread's turns. Failures are
            // counted and not asserted here, as a failed QVERIFY would leave only the lambda.
            if (!mueve(dao, "P", ob, 60s)) {
                ++fallos;
                return;
            }
            if (dentro.fetch_add(1) != 0)
                ++choques;
            // Read, then write: two holders at once would lose a count.
            const int n = ValorUnico(ob, "SELECT N FROM " + ob.tabla("Contador")).toInt();
            // A failed update is counted without returning, so the mark is still given back and
            // the other thread can go on.
            if (!Ejecuta(ob, "UPDATE " + ob.tabla("Contador") + " SET N = ?", { n + 1 }))
                ++fallos;
            // Must come before the release: done after it, the other thread could take the mark
            // and still find 1 here, a clash that never happened.
            dentro.fetch_sub(1);
            if (!mueve(dao, "Q", ob)) {
                ++fallos;
                return;
            }
        }
    };
    {
        // One thread per routine, each with its own main file. Both are joined at the end of the
        // block, before the counters are read.
        std::jthread uno(trabajo, false, QStringLiteral("uno"));
        std::jthread dos(trabajo, true, QStringLiteral("dos"));
    }
    QCOMPARE(fallos.load(), 0);
    QCOMPARE(choques.load(), 0);
    QCOMPARE(ValorUnico(b, "SELECT N FROM " + b.tabla("Contador")).toInt(), 2 * kVueltas);
    QCOMPARE(r.otras.load(), 0);
    QCOMPARE(estado(b), QString("V"));
}

void TstSemaforo::baseOcupada_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("espera");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* op : { "P", "Q" }) {
            QTest::addRow("%s %s waits", nombre, op) << int(m) << QString(op) << true;
            QTest::addRow("%s %s cancelled", nombre, op) << int(m) << QString(op) << false;
        }
}

// Another workstation holds the semaphore's base (SQLite) or row (server) past the
// wait: the busy box with its choice, never the engine's message. Waiting again
// once it lets go moves the mark; Cancel leaves it as it was and ends the run.
void TstSemaforo::baseOcupada()
{
    VELMOR_MOTOR();
    QFETCH(QString, op);
    QFETCH(bool, espera);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    // A release needs a mark of its own to free, so it is taken before the lock is set. antes is
    // then "R" for "Q" and "V" for "P".
    if (op == "Q")
        QVERIFY(SemaforoDao("P", b));
    const QString antes = estado(b);
    {
        // Declared in an inner block because Qt wants every QSqlDatabase copy of a connection gone
        // before removeDatabase() is called on its name.
        QSqlDatabase otro;
        QSqlQuery plazo(s.sesion().conexionAparte());
        if (motor == Motor::SQLite) {
            otro = QSqlDatabase::addDatabase("QSQLITE", "otro-puesto");
            otro.setDatabaseName(e.ruta(kBase + ".db"));
            QVERIFY(otro.open());
            // IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would hold nothing until
            // its first statement.
            QVERIFY(EjecutaEn(otro, motor, "BEGIN IMMEDIATE"));
            QVERIFY(plazo.exec("PRAGMA busy_timeout = 50"));
        } else {
            otro = QSqlDatabase::cloneDatabase(s.sesion().nombreConexion(), "otro-puesto");
            QVERIFY(otro.open());
            QVERIFY(EjecutaEn(otro, motor, "BEGIN"));
            // Locks just row S, and only until the transaction opened above ends, which is what
            // the ROLLBACK in suelta does.
            QVERIFY(EjecutaEn(otro, motor, "SELECT Estado FROM " + b.tabla("SemaDalVex") + " WHERE Codigo = 'S' FOR UPDATE"));
            QVERIFY(plazo.exec("SET lock_timeout = '50ms'"));
        }
        if (espera)
            e.cajas().ok();
        else
            e.cajas().cancela();
        OcupadaQueSuelta suelta([&] { QVERIFY(EjecutaEn(otro, motor, "ROLLBACK")); });
        // Opened around the call so that Cancel has a run to end: cancelada() must be true after
        // Cancel and false after OK.
        const Tanda corrida(&s.sesion());
        QCOMPARE(SemaforoDao(op, b), espera);
        QVERIFY(suelta.solto());
        QCOMPARE(corrida.cancelada(), !espera);
        otro.close();
    }
    QSqlDatabase::removeDatabase("otro-puesto");
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Base de datos ocupada"));
    QCOMPARE(e.cajas().pendientes(), 0);
    // After OK the operation went through, giving "R" for "P" and "V" for "Q"; after Cancel the
    // row must equal antes.
    QCOMPARE(estado(b), espera ? QString(op == "P" ? "R" : "V") : antes);
}

void TstSemaforo::falloDeLaBase_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("alTomar");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s take", nombre) << int(m) << true;
        QTest::addRow("%s give back", nombre) << int(m) << false;
    }
}

// The mark's table cannot be read when the mark is taken or given back: the failure
// reaches the frame around the work, which tells it by the error box alone.
void TstSemaforo::falloDeLaBase()
{
    VELMOR_MOTOR();
    QFETCH(bool, alTomar);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = prepara(s);
    const auto aparta = [&] {
        // The new name carries no base, since a renamed table stays in the base it was in. That is
        // why it can be found again below as b.tabla("SemaAparte").
        QVERIFY(Ejecuta(b, "ALTER TABLE " + b.tabla("SemaDalVex") + " RENAME TO SemaAparte"));
    };
    bool trabajado = false;
    TrabajoSemaforo t;
    t.origen = "Prueba";
    t.semaforo = b;
    t.sinSemaforo = "No se ha podido poner el semaforo";
    t.hecho = "Grabado";
    // The assignment is also the return value, so the work both records that it ran and reports
    // success.
    t.trabajo = [&](SalidaTrabajo&) { return trabajado = true; };
    // Moved away beforehand, the table makes the take fail and the work never starts. Otherwise
    // despues moves it once the work is done, so only the release fails.
    if (alTomar)
        aparta();
    else
        t.despues = [&](bool) { aparta(); };
    e.cajas().aceptaAvisos();
    const FinTrabajo fin = TrabajaBajoSemaforo(t);
    // The table gets its name back before anything is compared, because estado() reads it at the
    // end.
    QVERIFY(Ejecuta(b, "ALTER TABLE " + b.tabla("SemaAparte") + " RENAME TO SemaDalVex"));
    // A failed release does not turn finished work into a failure: the result is still Hecho.
    QCOMPARE(fin, alTomar ? FinTrabajo::SinSemaforo : FinTrabajo::Hecho);
    QCOMPARE(trabajado, !alTomar);
    QStringList titulos;
    for (const Caja& c : e.cajas().cajas())
        titulos << c.titulo;
    // Order counts: the error box comes before the "Grabado" notice. When the take fails the error
    // box stands alone, without a second one for sinSemaforo.
    QStringList esperados { "Descripción del Error Producido" };
    if (!alTomar)
        esperados << "Grabado";
    QCOMPARE(titulos, esperados);
    // "V" because the failed take never touched the row; "R" because the release could not reach
    // it.
    QCOMPARE(estado(b), QString(alTomar ? "V" : "R"));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // Decided before QTest sees the arguments, as --toma is not one of its options. mid(2) drops
    // the program path and --toma, leaving the engine name first, as ayudanteToma() expects.
    if (a.value(1) == "--toma")
        return ayudanteToma(a.mid(2));
    TstSemaforo t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_semaforo.moc"
