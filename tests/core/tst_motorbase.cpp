/*
 * Tests how the installation's engine code is asked for, stored, reported for each base and turned
 * into a Motor value. The question tests queue typed answers and box replies in EntornoPrueba,
 * call PideMotorBases and read the setting back with motorGuardado. The tests per base pass a
 * GuiaFalsa to DimeMotorBase and check both the answer and the calls it recorded. init resets the
 * shared state before every test function and data row, so whatever a test needs in Estado() is
 * set inside that test.
 */
#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "core/FunMotorBase.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

namespace {

const QString kTituloPregunta = QStringLiteral("Primera instalación de una Aplicación de VELMOR, S.L.");
const QString kInvalido = QStringLiteral("Solo son Validos 'A97', 'A2000' o 'SQL'");

QString motorGuardado() { return GetSetting("Discos", "MotorBase", "motorbase"); }

// A settings store that records each call and answers from its rows.
struct GuiaFalsa {
    struct Llamada {
        QString modo, clave, valor, aplica, empresa;
    };
    QList<Llamada> llamadas;
    QHash<QString, QString> filas;
    // The returned function keeps a pointer to this object, so the GuiaFalsa must outlive every
    // use of it.
    CosaDeGuia acceso()
    {
        return [this](const QString& modo, const QString& clave, const QString& valor, const QString& aplica,
                      const QString& empresa) {
            llamadas.append({modo, clave, valor, aplica, empresa});
            // Application and company go to capitals, but clave is used as it comes. A test that
            // plants a row in filas must build its key in the same way.
            const QString k = aplica.toUpper() + '|' + empresa.toUpper() + '|' + clave;
            // Mode P overwrites. Any other mode writes only if the row is missing, so the first
            // read of a key stores the proposed value and returns it. With SQL already stored and
            // A2000 proposed, a read returns SQL and leaves the row alone.
            if (modo == "P" || !filas.contains(k))
                filas[k] = valor;
            return filas[k];
        };
    }
};

} // namespace

class TstMotorBase : public QObject {
    Q_OBJECT
private slots:
    void init() { velmor::prueba::ReiniciaEstadoPrueba(); }
    void primeraInstalacion_data();
    void primeraInstalacion();
    void cancelaNoGraba();
    void valorGuardadoSinPregunta();
    void motorDeCadaBase_data();
    void motorDeCadaBase();
    void filaConOtroMotor();
    void motorDelCodigo_data();
    void motorDelCodigo();
};

void TstMotorBase::primeraInstalacion_data()
{
    QTest::addColumn<QStringList>("tecleado");
    QTest::addColumn<QString>("motor");
    QTest::newRow("proposal accepted") << QStringList{"A2000"} << "A2000";
    QTest::newRow("lower case") << QStringList{"sql"} << "SQL";
    QTest::newRow("jet 3") << QStringList{"a97"} << "A97";
    // Two refused answers come before the good one: three questions and two notices. "A 97" is
    // refused because of the blank inside it.
    QTest::newRow("invalid, then valid") << QStringList{"Access", "A 97", "Sql"} << "SQL";
}

void TstMotorBase::primeraInstalacion()
{
    QFETCH(QStringList, tecleado);
    QFETCH(QString, motor);
    EntornoPrueba e;
    for (int i = 0; i < tecleado.size(); ++i) {
        e.cajas().teclea(tecleado[i]);
        // Each answer but the last is refused and brings up a notice, which needs its own OK in
        // the queue. The last answer is accepted without a box.
        if (i + 1 < tecleado.size())
            e.cajas().ok();
    }
    QCOMPARE(PideMotorBases(), motor);
    QCOMPARE(motorGuardado(), motor);
    QCOMPARE(e.cajas().entradas().size(), tecleado.size());
    for (const Entrada& en : e.cajas().entradas()) {
        QCOMPARE(en.titulo, kTituloPregunta);
        // The proposal stays A2000 after a refused answer; the rejected text is not offered again.
        QCOMPARE(en.propuesta, QString("A2000"));
    }
    const QString texto = e.cajas().entradas().first().texto;
    QCOMPARE(texto,
             QString("     Primera instalación de una Aplicación de VELMOR o bien está usando por 1ª vez una versión "
                     "posterior al 30/09/2002.\r\n\r\n     Necesito de su colaboración. Por favor, indique el Motor "
                     "que desea utilizar para trabajar con TODAS LAS BASES DE VELMOR y si las bases ya están "
                     "generadas, INDICAR EL MOTOR QUE SE UTILIZÓ.\r\n\r\n\r\n\r\n\r\n     Pulse 'ACEPTAR' para "
                     "mantener A97 o escriba el motor deseado.\r\n\r\n\r\n     Pulse 'CANCELAR' para DETENER el "
                     "programa y no grabar ningún valor. En este supuesto, quizá necesite ponerse en contacto con "
                     "nosotros.\r\n\r\n\r\n"));
    QCOMPARE(e.cajas().cajas().size(), tecleado.size() - 1);
    for (const Caja& c : e.cajas().cajas()) {
        QCOMPARE(c.titulo, kInvalido);
        QCOMPARE(c.texto, SaltosDeLinea(6) + kInvalido + SaltosDeLinea(5));
        QCOMPARE(c.estilo, int(vbInformation));
    }
}

void TstMotorBase::cancelaNoGraba()
{
    EntornoPrueba e;
    // An empty answer counts as cancel, and the OK is for the farewell notice.
    e.cajas().teclea("").ok();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, PideMotorBases());
    const Caja c = e.cajas().cajas().value(0);
    QCOMPARE(c.titulo, QString("Fin del Programa por su propia petición."));
    QCOMPARE(c.texto, SaltosDeLinea(6) + "Se detiene el programa a peticion suya." + SaltosDeLinea(2)
                          + "NO SE HA GRABADO NADA." + SaltosDeLinea(6));
    QCOMPARE(c.estilo, int(vbInformation));
    // A value stored on cancel would stop the next start from asking, as valorGuardadoSinPregunta
    // shows.
    QVERIFY(motorGuardado().isEmpty());
    // The next start asks again.
    e.cajas().teclea("A2000");
    QCOMPARE(PideMotorBases(), QString("A2000"));
}

void TstMotorBase::valorGuardadoSinPregunta()
{
    EntornoPrueba e;
    QVERIFY(SaveSetting("DISCOS", "MOTORBASE", "MOTORBASE", "a2000"));
    // A stored value comes back with the case it was stored in, unlike a typed answer, which is
    // turned into capitals. Callers must therefore accept "a2000" as well as "A2000".
    QCOMPARE(PideMotorBases(), QString("a2000"));
    QVERIFY(e.cajas().entradas().isEmpty());
}

void TstMotorBase::motorDeCadaBase_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("modoGuia"); // empty: the store is not touched
    QTest::addColumn<QString>("aplica");
    QTest::addColumn<QString>("empresa");
    QTest::newRow("accounting base") << "DalVex" << "G" << "G" << "DALVEX" << "EMP01";
    // BaseList and uvd are filed under the fixed company Cualquiera, so their row does not depend
    // on the active company.
    QTest::newRow("column-report store") << "BaseList" << "G" << "G" << "BASELIST" << "Cualquiera";
    QTest::newRow("uvd") << "uvd" << "G" << "G" << "UVD" << "Cualquiera";
    QTest::newRow("history") << "Historia" << "G" << "G" << "HISTORIA" << "EMP01";
    QTest::newRow("write") << "TulMar" << "P" << "P" << "TULMAR" << "EMP01";
    // Only a capital P asks for a write; a lower-case p reaches the store as G.
    QTest::newRow("lower p reads") << "TulMar" << "p" << "G" << "TULMAR" << "EMP01";
    QTest::newRow("shared base") << "Velmor" << "G" << "" << "" << "";
    QTest::newRow("property base") << "Kum" << "P" << "" << "" << "";
}

void TstMotorBase::motorDeCadaBase()
{
    QFETCH(QString, base);
    QFETCH(QString, modo);
    QFETCH(QString, modoGuia);
    QFETCH(QString, aplica);
    QFETCH(QString, empresa);
    EntornoPrueba e;
    Estado().MotorDeBase = "A2000";
    Estado().KeyEmpActiva = "EMP01";
    GuiaFalsa guia;
    QCOMPARE(DimeMotorBase(base, modo, guia.acceso()), QString("A2000"));
    if (modoGuia.isEmpty()) {
        QVERIFY(guia.llamadas.isEmpty());
        return;
    }
    QCOMPARE(guia.llamadas.size(), 1);
    const auto& l = guia.llamadas.first();
    QCOMPARE(l.modo, modoGuia);
    QCOMPARE(l.clave, "Motor a utilizar en la Base de Datos << " + aplica + " >>");
    // The session's engine is the proposed value, so a base with no row yet is recorded with that
    // engine.
    QCOMPARE(l.valor, QString("A2000"));
    QCOMPARE(l.aplica, aplica);
    QCOMPARE(l.empresa, empresa);
}

void TstMotorBase::filaConOtroMotor()
{
    // A base row holding another engine keeps it, but the base stays on the session's engine.
    EntornoPrueba e;
    Estado().MotorDeBase = "A2000";
    GuiaFalsa guia;
    // The key has the form that acceso builds: application and company in capitals, then the clave
    // with its own case.
    guia.filas["DALVEX|PRUEBA|" + ClaveMotorBase("DalVex")] = "SQL";
    QCOMPARE(DimeMotorBase("DalVex", "G", guia.acceso()), QString("A2000"));
    QCOMPARE(guia.filas.value("DALVEX|PRUEBA|" + ClaveMotorBase("DalVex")), QString("SQL"));
    // Without a store, every base answers the installation's engine.
    QCOMPARE(DimeMotorBase("DalVex", "G", CosaDeGuia()), QString("A2000"));
}

void TstMotorBase::motorDelCodigo_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("motor");
    QTest::newRow("A97") << "A97" << int(Motor::SQLite);
    // A97 and A2000 are two codes for the same engine, SQLite, while SQL means PostgreSQL. Case
    // must not matter here, because a stored code is handed back as it was written.
    QTest::newRow("A2000") << "A2000" << int(Motor::SQLite);
    QTest::newRow("a2000 typed by hand") << "a2000" << int(Motor::SQLite);
    QTest::newRow("SQL") << "SQL" << int(Motor::PostgreSQL);
    QTest::newRow("sql") << "sql" << int(Motor::PostgreSQL);
}

void TstMotorBase::motorDelCodigo()
{
    QFETCH(QString, codigo);
    QFETCH(int, motor);
    QCOMPARE(int(MotorDelCodigo(codigo)), motor);
}

QTEST_GUILESS_MAIN(TstMotorBase)
#include "tst_motorbase.moc"
