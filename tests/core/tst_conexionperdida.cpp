// The server restarted under an open session, on a server of the test's own: the loss
// told once with the server and the driver's text, the connection opened again with
// what the session set on it, the work in flight rolled back and said so, and while
// the server does not answer, retry or the program's end.
#include "EntornoPrueba.h"
#include "OcupadaQueSuelta.h"
#include "SesionPrueba.h"
#include "core/ErroresBd.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstConexionPerdida : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_servidor = std::make_unique<ServidorPgPropio>(); }
    void cleanupTestCase() { m_servidor.reset(); }
    void reabreConLoDeLaSesion();
    void enVueloSeDeshace();
    void servidorQueNoResponde_data();
    void servidorQueNoResponde();

private:
    bool reinicia() { return m_servidor->detiene() && m_servidor->arranca(); }
    std::unique_ptr<ServidorPgPropio> m_servidor;
};

namespace
{

const QString kTitulo = "Conexión con el servidor perdida";

QString perdida() { return "Se ha perdido la conexión con el servidor «127.0.0.1:" + QString::number(ServidorPg::puerto()) + "»: "; }

// A base of the session with an empty table of amounts.
Base conMovto(SesionPrueba& s)
{
    const Base b = s.base("dalvex_prueba");
    return Ejecuta(b, "CREATE TABLE " + b.tabla("Movto") + " (Importe numeric(19,4))") ? b : Base();
}

bool apunta(const Base& b, int importe)
{
    return Ejecuta(b, "INSERT INTO " + b.tabla("Movto") + " VALUES (?)", { importe });
}

int filas(const Base& b)
{
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Movto")).toInt();
}

} // namespace

void TstConexionPerdida::reabreConLoDeLaSesion()
{
    VELMOR_REQUIERE_PG();
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    const Base b = conMovto(s);
    QVERIFY(b.valida());
    QVERIFY(apunta(b, 10));
    QVERIFY(s.sesion().ponAjuste("application_name", "Velmor|PUESTO|JEFE|PRUEBA"));
    const QString testigo = s.sesion().testigo();

    QVERIFY(reinicia());
    // The next read, as a window's, is answered: one box, the connection back.
    e.cajas().ok();
    QCOMPARE(filas(b), 1);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().constFirst();
    QCOMPARE(c.titulo, kTitulo);
    QCOMPARE(c.estilo, vbOKOnly + vbExclamation);
    QVERIFY2(c.texto.contains(perdida() + "FATAL:  terminating connection due to administrator command"),
        qPrintable(c.texto));
    QVERIFY(c.texto.trimmed().endsWith("La conexión se ha vuelto a abrir."));
    QVERIFY(!c.texto.contains("deshecho"));
    QVERIFY(!s.sesion().perdida());
    // Everything the session had set on its connection is set again.
    QCOMPARE(ValorUnico(b, "SELECT current_setting('application_name')").toString(),
        QString("Velmor|PUESTO|JEFE|PRUEBA"));
    QCOMPARE(ValorUnico(b, "SELECT current_setting('lock_timeout')").toString(), QString("1min"));
    QCOMPARE(s.sesion().testigo(), testigo);
    Sesion otra;
    QVERIFY(otra.abrePostgres(s.parametros()));
    QVERIFY(otra.viva(testigo));
    // The session writes again, and the error box shows what it shows.
    QVERIFY(apunta(b, 20));
    QCOMPARE(filas(b), 2);
    PonErr(E_FAIL_, "Prueba", "otro error");
    e.cajas().ok();
    MuestraErrorProducido();
    QCOMPARE(e.cajas().cajas().size(), 2);
}

void TstConexionPerdida::enVueloSeDeshace()
{
    VELMOR_REQUIERE_PG();
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    const Base b = conMovto(s);
    QVERIFY(b.valida());
    const auto asiento = [&] {
        Transaccion t(&s.sesion());
        const bool hecho = t.activa() && apunta(b, 10)
            && apunta(b, -10) && t.confirma();
        if (!hecho)
            MuestraErrorProducido();
        return hecho;
    };
    {
        Transaccion t(&s.sesion());
        QVERIFY(t.activa());
        QVERIFY(apunta(b, 10));
        QVERIFY(reinicia());
        e.cajas().ok();
        QVERIFY(!apunta(b, -10));
        QCOMPARE(Err().numero, ErrConexionPerdida);
        QVERIFY(Err().descripcion.startsWith(perdida()));
        MuestraErrorProducido();
        QVERIFY(!t.confirma());
        MuestraErrorProducido();
    }
    MuestraErrorProducido();
    // Told once, with what was in flight.
    QCOMPARE(e.cajas().cajas().size(), 1);
    const QString texto = e.cajas().textos().constFirst();
    QVERIFY2(texto.startsWith(perdida() + "FATAL:  terminating connection due to administrator command"),
        qPrintable(texto));
    QVERIFY(texto.contains("Lo que se estaba grabando se ha deshecho: no se ha grabado nada. Repítalo."));
    // Repeated: the connection opens again without a word, nothing of the first is there.
    QVERIFY(asiento());
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(filas(b), 2);
    QCOMPARE(ValorUnico(b, "SELECT SUM(Importe) FROM " + b.tabla("Movto")).toInt(), 0);
}

void TstConexionPerdida::servidorQueNoResponde_data()
{
    QTest::addColumn<bool>("reintenta");
    QTest::newRow("retry") << true;
    QTest::newRow("end") << false;
}

// The server down when the session needs it: the box asks; Retry once it is back
// opens the connection, Cancel ends the program without asking again.
void TstConexionPerdida::servidorQueNoResponde()
{
    VELMOR_REQUIERE_PG();
    QFETCH(bool, reintenta);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    const Base b = conMovto(s);
    QVERIFY(b.valida());
    QVERIFY(m_servidor->detiene());
    bool arrancado = false;
    {
        OcupadaQueSuelta vuelve([&] { arrancado = reintenta && m_servidor->arranca(); }, kTitulo);
        if (reintenta) {
            e.cajas().ok();
            QCOMPARE(filas(b), 0);
        } else {
            e.cajas().cancela();
            QVERIFY_THROWS_EXCEPTION(FinDelPrograma, filas(b));
            // What the program's end runs asks nothing more.
            MuestraErrorProducido();
            QVERIFY(!Ejecuta(b, "DELETE FROM " + b.tabla("Movto")));
            MuestraErrorProducido();
        }
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().constFirst();
    QCOMPARE(c.estilo, vbOKCancel + vbExclamation);
    QVERIFY2(c.texto.contains(perdida()), qPrintable(c.texto));
    QVERIFY(c.texto.trimmed().endsWith("El servidor «127.0.0.1:" + QString::number(ServidorPg::puerto())
        + "» no responde.\r\n\r\nAceptar = Volver a intentarlo.\r\nCancelar = Finalizar el programa."));
    QCOMPARE(arrancado, reintenta);
    if (!reintenta) {
        s.sesion().cierra();
        QVERIFY(m_servidor->arranca());
    }
}

QTEST_GUILESS_MAIN(TstConexionPerdida)
#include "tst_conexionperdida.moc"
