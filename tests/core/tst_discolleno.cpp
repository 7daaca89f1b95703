// A posting whose base cannot grow on the disk: the disk's own error is the one told,
// nothing of the posting stays and the mark is green again.
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"

#include <QFileInfo>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kBase = QStringLiteral("dalvex_emp01");

// No file of the process grows past the given size while it lives: the engine then
// finds the disk full when its commit writes the base.
class DiscoLleno
{
public:
    explicit DiscoLleno(qint64 tamano)
        : m_senal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        rlimit r = m_antes;
        r.rlim_cur = rlim_t(tamano);
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~DiscoLleno()
    {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_senal);
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

private:
    rlimit m_antes {};
    void (*m_senal)(int);
};

} // namespace

class TstDiscoLleno : public QObject
{
    Q_OBJECT
private slots:
    void asientoSinSitio();
};

void TstDiscoLleno::asientoSinSitio()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    ReiniciaEstadoPrueba();
    Estado().sesion = &s.sesion();
    Estado().KeyUsuActivo = "JEFE";
    const Base b = s.base(kBase);
    Estado().ConexionDalVex = b;
    QVERIFY(CreaTablaSemaDalVex(b));
    QVERIFY(Ejecuta(b, "CREATE TABLE " + b.tabla("Movtos") + " (Texto TEXT)"));
    const QString fichero = e.ruta(kBase + ".db");

    std::unique_ptr<DiscoLleno> lleno;
    TrabajoSemaforo t;
    t.origen = "Contabiliza";
    t.semaforo = b;
    t.trabajo = [&](SalidaTrabajo&) {
        // The rows fit in the engine's cache; the commit has to write them.
        lleno = std::make_unique<DiscoLleno>(QFileInfo(fichero).size());
        return Ejecuta(b, "INSERT INTO " + b.tabla("Movtos") + " (Texto) VALUES (?)", { QString(64 * 1024, 'x') });
    };
    t.despues = [&](bool) { lleno.reset(); };
    e.cajas().ok();
    QCOMPARE(TrabajaBajoSemaforo(t), FinTrabajo::Fallido);

    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("Descripción del Error Producido"));
    QVERIFY2(c.texto.contains("disk I/O error") || c.texto.contains("database or disk is full"), qPrintable(c.texto));
    QVERIFY2(!c.texto.contains("rollback"), qPrintable(c.texto));
    QCOMPARE(s.sesion().profundidad(), 0);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Movtos")).toInt(), 0);
    QCOMPARE(ValorUnico(b, "SELECT Estado FROM " + b.tabla("SemaDalVex")).toString(), QString("V"));
}

QTEST_MAIN(TstDiscoLleno)
#include "tst_discolleno.moc"
