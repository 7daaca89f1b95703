// The semaphore row of an accounting base made before the holder fields, left red by
// a workstation that stopped mid-save, and the mark of a save whose work threw: a
// guarded save of another process goes through at once instead of hanging.
#include "EntornoPrueba.h"
#include "MultiProceso.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"

#include <QTest>
#include <stdexcept>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kBase = QStringLiteral("dalvex_emp01");

// Records every text; No to the red-semaphore question, so that a child that asks
// ends instead of waiting.
class RespuestaHijo : public Responder
{
public:
    RespuestaHijo() { m_anterior = PonResponder(this); }
    ~RespuestaHijo() override { PonResponder(m_anterior); }
    int muestra(const Caja& caja) override
    {
        textos << caja.texto.simplified();
        return (caja.estilo & 7) == vbYesNoCancel ? vbNo : vbOK;
    }
    QString pide(const Entrada&) override { return {}; }
    QStringList textos;

private:
    Responder* m_anterior = nullptr;
};

// The child: one save under the semaphore, writing a row of Guardada.
int hijo(QStringList a)
{
    RespuestaHijo r;
    Sesion sesion;
    const bool sqlite = a.value(0) == "sqlite";
    const QDir carpeta = QFileInfo(a.value(1)).dir();
    if (!AbreSesionDeArgumentos(sesion, a)
        || !sesion.adjunta(kBase, sqlite ? carpeta.filePath(kBase + ".db") : QString()))
        return 2;
    Estado().sesion = &sesion;
    Estado().KeyUsuActivo = "MARTA";
    const Base b(&sesion, kBase);
    Estado().ConexionDalVex = b;
    if (!EsperaBarrera())
        return 3;
    TrabajoSemaforo t;
    t.origen = "Prueba";
    t.semaforo = b;
    t.trabajo = [&](SalidaTrabajo&) {
        return Ejecuta(b, "INSERT INTO " + b.tabla("Guardada") + " (Codigo) VALUES (?)", { "1" });
    };
    const FinTrabajo fin = TrabajaBajoSemaforo(t);
    return RespondeFin(fin == FinTrabajo::Hecho ? "Hecha" : "Otra", r.textos);
}

} // namespace

class TstSemaforoAntiguo : public QObject
{
    Q_OBJECT
private slots:
    void marcaSinTestigo_data();
    void marcaSinTestigo();
    void marcaTrasExcepcion_data() { FilasMotor(); }
    void marcaTrasExcepcion();
};

void TstSemaforoAntiguo::marcaSinTestigo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QVariant>("estadoMarca");
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/rojo", nombre) << int(m) << QVariant("R");
        QTest::addRow("%s/vacío", nombre) << int(m) << QVariant("");
        QTest::addRow("%s/nulo", nombre) << int(m) << QVariant();
    }
}

void TstSemaforoAntiguo::marcaSinTestigo()
{
    VELMOR_MOTOR();
    QFETCH(QVariant, estadoMarca);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstado();
    Estado().sesion = &s.sesion();
    Base b = s.base(kBase);
    const QString sema = b.tabla("SemaDalVex");
    // The table as an older base has it, its row as the stopped save left it.
    QVERIFY(Ejecuta(b, "CREATE TABLE " + sema + " (Codigo TEXT, Estado TEXT)"));
    QVERIFY(Ejecuta(b, "INSERT INTO " + sema + " (Codigo, Estado) VALUES (?, ?)",
        { "S", estadoMarca.isNull() ? QVariant(QMetaType(QMetaType::QString)) : estadoMarca }));
    QVERIFY(CreaTablaSemaDalVex(b));
    QVERIFY(Ejecuta(b, "CREATE TABLE " + b.tabla("Guardada") + " (Codigo TEXT)"));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + sema + " WHERE Testigo IS NULL").toInt(), 1);

    const auto r = LanzaHijos(1, QStringList { "--hijo" } + ArgumentosSesion(s, e.ruta("hijo.db")), 30000);
    QCOMPARE(r.size(), 1);
    QVERIFY2(r.first().codigo == 0, "the guarded save hung on the semaphore");
    QCOMPARE(r.first().lineas, QStringList { "Hecha" });
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Guardada")).toInt(), 1);
    QCOMPARE(ValorUnico(b, "SELECT Estado FROM " + sema).toString(), QString("V"));
}

// A save whose work throws: nothing of it stays, the mark is green again, and
// another process's guarded save takes it at once.
void TstSemaforoAntiguo::marcaTrasExcepcion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstado();
    Estado().sesion = &s.sesion();
    Estado().KeyUsuActivo = "JUAN";
    Base b = s.base(kBase);
    QVERIFY(CreaTablaSemaDalVex(b));
    QVERIFY(Ejecuta(b, "CREATE TABLE " + b.tabla("Guardada") + " (Codigo TEXT)"));
    TrabajoSemaforo t;
    t.origen = "Prueba";
    t.semaforo = b;
    t.trabajo = [&](SalidaTrabajo&) -> bool {
        if (!Ejecuta(b, "INSERT INTO " + b.tabla("Guardada") + " (Codigo) VALUES (?)", { "0" }))
            return false;
        throw std::runtime_error("fallo dentro del trabajo");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TrabajaBajoSemaforo(t));
    QCOMPARE(s.sesion().profundidad(), 0);
    QCOMPARE(ValorUnico(b, "SELECT Estado FROM " + b.tabla("SemaDalVex")).toString(), QString("V"));

    const auto r = LanzaHijos(1, QStringList { "--hijo" } + ArgumentosSesion(s, e.ruta("hijo.db")), 30000);
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().codigo, 0);
    QCOMPARE(r.first().lineas, QStringList { "Hecha" });
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Guardada")).toInt(), 1);
    QCOMPARE(ValorUnico(b, "SELECT Codigo FROM " + b.tabla("Guardada")).toString(), QString("1"));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == "--hijo")
        return hijo(a.mid(2));
    TstSemaforoAntiguo t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_semaforoantiguo.moc"
