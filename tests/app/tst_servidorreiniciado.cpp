// The program signed in on a server of the test's own, and the server restarted: the
// menu's next window tells the loss once and works on the connection opened again;
// a fee invoice's posting in flight when the server goes away is rolled back, told,
// and repeated with success; while the server is down the user retries or ends the
// program.
#include "CajaQueActiva.h"
#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "OcupadaQueSuelta.h"
#include "SesionPrueba.h"
#include "core/Aplicacion.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QLabel>
#include <QTest>

#include <libpq-fe.h>

#include <chrono>
#include <thread>

using namespace velmor;
using namespace velmor::prueba;

class TstServidorReiniciado : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_servidor = std::make_unique<ServidorPgPropio>(); }
    void cleanupTestCase() { m_servidor.reset(); }
    void reinicioConElProgramaAbierto();

private:
    std::unique_ptr<ServidorPgPropio> m_servidor;
};

namespace
{

const QString kTitulo = QStringLiteral("Conexión con el servidor perdida");

// Another workstation holds a table against writes; once the session's posting waits
// for it, the server is stopped and started again (as an administrator restarts it).
class ReinicioEnVuelo
{
public:
    ReinicioEnVuelo(ServidorPgPropio& servidor, const ParametrosServidor& p, const QString& tabla)
    {
        const QByteArray datos = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                     .arg(p.host)
                                     .arg(p.puerto)
                                     .arg(p.usuario, p.baseDatos)
                                     .toUtf8();
        m_con = PQconnectdb(datos.constData());
        const QByteArray bloqueo = ("BEGIN; LOCK TABLE " + tabla + " IN EXCLUSIVE MODE").toUtf8();
        PGresult* r = PQexec(m_con, bloqueo.constData());
        m_retiene = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        const QByteArray nombre = tabla.section('.', 1).toLower().toUtf8();
        if (m_retiene)
            m_hilo = std::thread([this, &servidor, nombre] {
                const char* v[] = { nombre.constData() };
                const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (std::chrono::steady_clock::now() < hasta) {
                    PGresult* q = PQexecParams(m_con,
                        "SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation"
                        " WHERE NOT l.granted AND c.relname = $1",
                        1, nullptr, v, nullptr, nullptr, 0);
                    const bool espera = PQresultStatus(q) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(q, 0, 0)) != "0";
                    PQclear(q);
                    if (espera) {
                        m_reiniciado = servidor.detiene() && servidor.arranca();
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
    }
    ~ReinicioEnVuelo()
    {
        espera();
        PQfinish(m_con);
    }
    ReinicioEnVuelo(const ReinicioEnVuelo&) = delete;
    ReinicioEnVuelo& operator=(const ReinicioEnVuelo&) = delete;
    bool retiene() const { return m_retiene; }
    // Until the server is back.
    void espera()
    {
        if (m_hilo.joinable())
            m_hilo.join();
    }
    bool reiniciado() const { return m_reiniciado; }

private:
    PGconn* m_con = nullptr;
    bool m_retiene = false;
    bool m_reiniciado = false;
    std::thread m_hilo;
};

// The window system behind each lost connection's box: once the box has closed the
// main window is active again, as a real box leaves it; the server starts again
// while the box shows for the second time, before it is answered.
class VueltaALaVentana : public Responder
{
public:
    VueltaALaVentana(ServidorPgPropio& servidor, QWidget* ventana)
        : m_servidor(servidor)
        , m_ventana(ventana)
        , m_anterior(PonResponder(this))
    {
    }
    ~VueltaALaVentana() override { PonResponder(m_anterior); }
    int muestra(const Caja& caja) override
    {
        if (caja.titulo != kTitulo)
            return m_anterior->muestra(caja);
        if (++m_vistas == 2)
            m_arrancado = m_servidor.arranca();
        const int r = m_anterior->muestra(caja);
        activa(m_ventana);
        return r;
    }
    QString pide(const Entrada& entrada) override { return m_anterior->pide(entrada); }
    bool arrancado() const { return m_arrancado; }

private:
    ServidorPgPropio& m_servidor;
    QWidget* m_ventana;
    Responder* m_anterior;
    int m_vistas = 0;
    bool m_arrancado = false;
};

// The boxes that name the server.
QStringList delServidor(const QStringList& textos)
{
    return textos.filter("servidor «" + ServidorPg::host() + ':' + QString::number(ServidorPg::puerto()) + "»");
}

} // namespace

void TstServidorReiniciado::reinicioConElProgramaAbierto()
{
    VELMOR_REQUIERE_PG();
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    const ParametrosServidor parametros = s.parametros();
    const FinPrograma fin;
    ConductorVentanas conductor;
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaInstalacionNueva(e, s, Motor::PostgreSQL);
    QVERIFY(w && w->isVisible());
    QVERIFY(creaLoQueUsanLosAsientos(conductor, *w));
    UsuarioNuevo usuario;
    Responder* guion = PonResponder(&usuario);
    const auto cajas = [&usuario] { return usuario.textos.join('|').toLocal8Bit(); };
    QVERIFY2(AltaFichasContaPrueba({ { "001", "COMUNIDAD 012" } }, {}), cajas().constData());
    QVERIFY2(AltaComunidadPrueba("012", "21000418450200051332", { "ANA PEREZ", "LUIS GOMEZ" }, { "60", "40" }, { "SF" },
                 { "30", "20" }),
        cajas().constData());
    const Base& kum = Estado().DaoBaseKum;
    const Base& d = dalvex();
    const QDate trimestre = FinDeTrimestre(QDate::currentDate());
    usuario.textos.clear();

    // 1. The server restarted while the main window waits; then the property window from
    // the menu reads the property and saves its fee.
    QVERIFY(m_servidor->detiene() && m_servidor->arranca());
    QCOMPARE(honorarioDeFinca(conductor, *w, trimestre, "50").trimmed(), QString("50,00"));
    QCOMPARE(valor("SELECT ToHonor FROM " + kum.tabla("Finca") + " WHERE CdFin = '012'").toDouble(), 50.0);
    const QStringList dichas = delServidor(usuario.textos);
    QCOMPARE(dichas.size(), 1);
    QVERIFY2(dichas.first().contains("Se ha perdido la conexión con el servidor «") && dichas.first().contains("FATAL:")
            && dichas.first().endsWith("La conexión se ha vuelto a abrir."),
        qPrintable(dichas.first()));
    QCOMPARE(usuario.textos.filter("Error Número"), QStringList());
    usuario.textos.clear();

    // 2. The quarter's fee invoice typed from the menu while the server goes away in
    // the middle of its posting: nothing of it stays, the loss and the undoing are
    // told once, and the invoice typed again is posted.
    const QString honorarios = "SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdCo = 'HO'";
    {
        ReinicioEnVuelo reinicio(*m_servidor, parametros, d.tabla("Movtos"));
        QVERIFY(reinicio.retiene());
        // The user reads the box once the server is back.
        OcupadaQueSuelta vuelve([&] { reinicio.espera(); }, kTitulo);
        facturaDelTrimestre(conductor, *w, trimestre, usuario, "21");
        reinicio.espera();
        QVERIFY(reinicio.reiniciado());
    }
    const QStringList enVuelo = delServidor(usuario.textos);
    QCOMPARE(enVuelo.size(), 1);
    QVERIFY2(enVuelo.first().contains("Lo que se estaba grabando se ha deshecho: no se ha grabado nada. Repítalo."),
        qPrintable(enVuelo.first()));
    QCOMPARE(valor(honorarios), QString("0"));
    usuario.textos.clear();

    facturaDelTrimestre(conductor, *w, trimestre, usuario, "21");
    QCOMPARE(delServidor(usuario.textos), QStringList());
    QVERIFY2(usuario.textos.contains("No se han Detectado Errores al confeccionar las Facturas"), cajas().constData());
    QCOMPARE(valor(honorarios), QString("1"));
    QCOMPARE(valor("SELECT SUM(CASE WHEN DoH = 'D' THEN Pts ELSE -Pts END) FROM " + d.tabla("Movtos")).toDouble(), 0.0);

    usuario.textos.clear();

    // 3. The server down when the user comes back to the main window: its header's read
    // asks, each box taking the activation from the main window as a real box does, and
    // the main window activated again behind a box asks nothing more. The first answer
    // meets the server still down, the second finds it back.
    QVERIFY(m_servidor->detiene());
    QWidget otra;
    QVERIFY(MuestraActiva(otra));
    {
        e.cajas().ok().ok();
        CajaQueActiva reales(e.cajas());
        VueltaALaVentana vuelve(*m_servidor, w.get());
        activa(w.get());
        QVERIFY(vuelve.arrancado());
        QCOMPARE(reales.activadas(), 2);
    }
    QCOMPARE(usuario.textos, QStringList());
    const QStringList preguntas = delServidor(e.cajas().textos());
    QCOMPARE(preguntas.size(), 2);
    const QString noResponde = "El servidor «" + ServidorPg::host() + ':' + QString::number(ServidorPg::puerto())
        + "» no responde.\r\n\r\nAceptar = Volver a intentarlo.\r\nCancelar = Finalizar el programa.";
    QVERIFY2(preguntas.at(0).startsWith("Se ha perdido la conexión con el servidor «") && preguntas.at(0).endsWith(noResponde),
        qPrintable(preguntas.at(0)));
    QCOMPARE(preguntas.at(1), noResponde);
    QCOMPARE(e.cajas().pendientes(), 0);
    // Back to the main window once the box has gone.
    activa(w.get());
    QVERIFY(w->isActiveWindow());
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(usuario.textos, QStringList());
    QVERIFY2(w->lblTxEmp->text().startsWith(Estado().KeyEmpActiva + ": ") && !w->lblTxEmp->text().contains("NO INEXISTENTE"),
        qPrintable(w->lblTxEmp->text()));

    e.cajas().limpia();

    // 4. The server down again, and the user ends the program at the box: it ends in
    // order, asking nothing more, not even while it closes its bases.
    PonResponder(guion);
    QVERIFY(m_servidor->detiene());
    QVERIFY(MuestraActiva(otra));
    e.cajas().cancela();
    activa(w.get());
    QVERIFY(ProgramaFinalizado());
    QVERIFY(!w->isVisible());
    CierraSesionDeTrabajo();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(e.cajas().textos().first().endsWith("Cancelar = Finalizar el programa."));
    QVERIFY(m_servidor->arranca());
}

QTEST_MAIN(TstServidorReiniciado)
#include "tst_servidorreiniciado.moc"
