// The pre-settlement window used for the first time in the company while another
// workstation holds what its save needs: Continue reads its settings without waiting
// and without writing them, and the user's Cancel on the save's busy box ends the run
// with the one Cancel message, nothing written.
#include "CajasEnTransaccion.h"
#include "OcupadaQueSuelta.h"
#include "OtroPuestoRetiene.h"
#include "PruebaPreliq.h"
#include "accounting/AjustesKum.h"
#include "core/TrabajoSemaforo.h"
#include "settlement/frmImprePreLiq.h"
#include "settlement/frmPreliq.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace velmor;
using namespace velmor::prueba;

class TstContinuaOcupada : public QObject
{
    Q_OBJECT
private slots:
    void init() { PonLanzadorImprePreLiq({}); }
    void primerUsoDeAjustes_data();
    void primerUsoDeAjustes();
};

namespace
{

int filasGranGuia()
{
    const Base& v = Estado().ConexionVelmor;
    return ValorUnico(v, "SELECT COUNT(*) FROM " + v.tabla("GranGuia")).toInt();
}

QString semaforo()
{
    const Base d = DalVex();
    return ValorUnico(d, "SELECT Estado FROM " + d.tabla("SemaDalVex") + " WHERE Codigo = 'S'").toString();
}

} // namespace

void TstContinuaOcupada::primerUsoDeAjustes_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("retenido");
    QTest::newRow("sqlite bases") << int(Motor::SQLite) << "bases";
    QTest::newRow("sqlite semaphore") << int(Motor::SQLite) << "semaforo";
    QTest::newRow("postgres semaphore") << int(Motor::PostgreSQL) << "semaforo";
}

void TstContinuaOcupada::primerUsoDeAjustes()
{
    VELMOR_MOTOR();
    QFETCH(QString, retenido);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaPreliq(e, s));
    QVERIFY(movto("012", "01", "AGUA", "10", "D") > 0);
    const Base& v = Estado().ConexionVelmor;
    // No setting of the pre-settlement has been used in the company yet.
    QVERIFY(Ejecuta(v, "DELETE FROM " + v.tabla("GranGuia")));
    const QStringList antes = todo();
    const Base d = DalVex();

    const QString nombre = "otro-puesto";
    {
        QSqlDatabase otro;
        QSqlQuery espera(s.sesion().db());
        QSqlQuery esperaAparte(s.sesion().conexionAparte());
        QVERIFY(RetieneOtroPuesto(s, motor, retenido == "bases", d, nombre, otro, espera, esperaAparte));
        frmPreliq w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The date more than ten days before today confirmed.
        e.cajas().limpia();
        e.cajas().si();
        e.cajas().aceptaAvisos();
        w.txtCdFin->setFocus();
        QTest::keyClicks(w.txtCdFin, "012");
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        QCOMPARE(w.estado(), QString("G"));
        QVERIFY2(e.cajas().textos().filter("no está en Constantes").isEmpty(), qPrintable(e.cajas().textos().join('\n')));
        QCOMPARE(e.cajas().pendientes(), 0);

        // Grabar: the permission, then Cancel on the busy box.
        e.cajas().limpia();
        e.cajas().si();
        e.cajas().cancela().ok();
        CajasEnTransaccion enTransaccion(e.cajas(), s.sesion());
        OcupadaQueSuelta suelta([&] { QVERIFY(EjecutaEn(otro, motor, "ROLLBACK")); });
        QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
        QVERIFY(suelta.solto());
        QCOMPARE(enTransaccion.dentro(), QStringList());
        QCOMPARE(w.estado(), QString("G"));
        otro.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    QStringList titulos;
    for (const Caja& x : e.cajas().cajas())
        titulos << x.titulo;
    QCOMPARE(titulos,
        (QStringList { "Permiso para grabar la PreLiquidación", "Base de datos ocupada", e.cajas().cajas().last().titulo }));
    QCOMPARE(e.cajas().textos().last(), TextoCorridaCancelada());
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(s.sesion().profundidad(), 0);
    QCOMPARE(semaforo(), QString("V"));
    QCOMPARE(todo(), antes);
    // On SQLite the settings' rows wait for a free base; the server writes them at once.
    if (motor == Motor::SQLite)
        QCOMPARE(filasGranGuia(), 0);
}

QTEST_MAIN(TstContinuaOcupada)
#include "tst_continuaocupada.moc"
