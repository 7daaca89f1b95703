// A workstation killed while it commits across two bases, its temporary folder gone
// before anyone opens them again: the next session finds each commit whole or absent.
// The workstation is a process of its own, killed 20 times.

#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunTablas.h"
#include "core/Sesion.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kTabla = QStringLiteral("Contador");
constexpr int kRelleno = 256 * 1024;
// How many commits a workstation makes before it is killed: a random count in this range.
constexpr int kMinimo = 5;
constexpr int kMaximo = 60;

// The workstation's state with drive D in the given folder, as the program sets it.
void preparaPuesto(const QString& discoD)
{
    ReiniciaEstadoPrueba();
    Estado().DiscoVelmor = QStringLiteral("D");
    Estado().MotorDeBase = QStringLiteral("A2000");
    QDir().mkpath(discoD);
    SaveSetting(QStringLiteral("Discos"), QStringLiteral("Unidades"), QStringLiteral("D"), discoD);
}

// The two bases of the test on the session: the shared base and the local one.
bool abreBases(Sesion& s, Base& uno, Base& dos)
{
    Estado().sesion = &s;
    return AbreBaseAdo(uno, QStringLiteral("D"), QStringLiteral("Cualquiera"), QStringLiteral("Velmor"),
               QStringLiteral("A2000"), QString(), false, QString(), false)
        && AbreBaseAdo(dos, QStringLiteral("D"), QStringLiteral("Cualquiera"), QStringLiteral("DeVelmor"),
            QStringLiteral("A2000"), QString(), false, QString(), false);
}

qint64 valor(const Base& b, bool* ok)
{
    return ValorUnico(b, QStringLiteral("SELECT Valor FROM ") + b.tabla(kTabla), {}, ok).toLongLong();
}

void dice(const QByteArray& linea)
{
    std::fwrite(linea.constData(), 1, linea.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The workstation: opens its session as the program does, then commits the next
// value into both bases, over and over, saying "confirma" before each commit and
// the value once committed.
int escritor(const QString& discoD)
{
    EntornoPrueba e;
    preparaPuesto(discoD);
    Sesion s;
    Base uno;
    Base dos;
    bool ok = false;
    if (!s.abreSqlite(FicheroPrincipalSesion()) || !abreBases(s, uno, dos)) {
        dice("error al abrir");
        return 1;
    }
    const qint64 inicio = valor(uno, &ok);
    if (!ok) {
        dice("error al leer");
        return 1;
    }
    for (qint64 n = inicio + 1;; ++n) {
        // A long text beside the value, so that the commit writes many pages to each base.
        const QString relleno(kRelleno, QLatin1Char('a' + n % 26));
        Transaccion t(&s);
        if (!Ejecuta(uno,
                QStringLiteral("UPDATE ") + uno.tabla(kTabla) + QStringLiteral(" SET Valor = ?, Relleno = ?"),
                { n, relleno })
            || !Ejecuta(dos,
                QStringLiteral("UPDATE ") + dos.tabla(kTabla) + QStringLiteral(" SET Valor = ?, Relleno = ?"),
                { n, relleno })) {
            dice("error al escribir");
            return 1;
        }
        dice("confirma");
        if (!t.confirma()) {
            dice("error al confirmar");
            return 1;
        }
        dice(QByteArray::number(n));
    }
}

// The super-journals of the main file in its folder.
QStringList superDiarios(const QString& principal)
{
    const QFileInfo f(principal);
    return QDir(f.absolutePath()).entryList({ f.fileName() + QStringLiteral("-mj*") }, QDir::Files);
}

} // namespace

class TstConfirmaCortada : public QObject
{
    Q_OBJECT
private slots:
    void todoONada();
};

void TstConfirmaCortada::todoONada()
{
    EntornoPrueba e;
    const QString discoD = e.ruta(QStringLiteral("discoD"));
    preparaPuesto(discoD);
    const QString principal = FicheroPrincipalSesion();
    QVERIFY(QFileInfo(principal).absolutePath().startsWith(
        QFileInfo(discoD).absoluteFilePath() + QLatin1Char('/')));
    QStringList diarios;
    {
        Sesion s;
        Base uno;
        Base dos;
        QVERIFY(s.abreSqlite(principal) && abreBases(s, uno, dos));
        diarios << s.ficheroDe(uno.esquema()) + QStringLiteral("-journal")
                << s.ficheroDe(dos.esquema()) + QStringLiteral("-journal");
        for (const Base* b : { &uno, &dos }) {
            QVERIFY(CreaTablaSiFalta(*b, kTabla,
                { { QStringLiteral("Valor"), QStringLiteral("long"), 0, "" },
                    { QStringLiteral("Relleno"), QStringLiteral("memo"), 0, "" } },
                {}));
            QVERIFY(Ejecuta(*b,
                QStringLiteral("INSERT INTO ") + b->tabla(kTabla) + QStringLiteral(" (Valor) VALUES (?)"),
                { 0 }));
        }
    }

    // Recovery may leave a super-journal behind: only new ones count.
    QStringList vistos;
    int enConfirmacion = 0;
    int enTransaccion = 0;
    for (int vuelta = 1; vuelta <= 20; ++vuelta) {
        const QString temporal = e.ruta(QStringLiteral("tmp%1").arg(vuelta));
        QVERIFY(QDir().mkpath(temporal));
        QProcess escritor;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TMPDIR"), temporal);
        escritor.setProcessEnvironment(entorno);
        escritor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        escritor.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--escritor"), discoD });
        QVERIFY(escritor.waitForStarted(30000));

        // Killed as it starts a commit, once it has said a random number of them.
        const int objetivo = QRandomGenerator::global()->bounded(kMinimo, kMaximo);
        int dichos = 0;
        qint64 ultimo = -1;
        QByteArray lineas;
        for (;;) {
            if (!escritor.canReadLine()) {
                if (!escritor.waitForReadyRead(30000))
                    break;
                continue;
            }
            const QByteArray l = escritor.readLine().trimmed();
            if (l == "confirma") {
                if (dichos >= objetivo)
                    break;
                continue;
            }
            bool numero = false;
            const qint64 n = l.toLongLong(&numero);
            if (!numero) {
                lineas += l;
                break;
            }
            ultimo = n;
            ++dichos;
        }
        escritor.kill();
        QVERIFY(escritor.waitForFinished(30000));
        QVERIFY2(dichos >= objetivo && lineas.isEmpty(),
            qPrintable(QStringLiteral("vuelta %1: %2 de %3 commits; %4")
                           .arg(vuelta)
                           .arg(dichos)
                           .arg(objetivo)
                           .arg(QString::fromUtf8(lineas))));

        // What the kill left: the super-journal beside the main file means a commit
        // across the bases was under way; a base's journal, an open transaction.
        const QStringList supers = superDiarios(principal);
        for (const QString& f : supers)
            if (!vistos.contains(f))
                ++enConfirmacion;
        vistos = supers;
        if (QFileInfo::exists(diarios.at(0)) || QFileInfo::exists(diarios.at(1)))
            ++enTransaccion;
        QVERIFY(QDir(temporal).removeRecursively());

        // Opened again from the same main file, as after a reboot.
        Sesion s;
        Base uno;
        Base dos;
        QVERIFY(s.abreSqlite(principal) && abreBases(s, uno, dos));
        bool ok1 = false;
        bool ok2 = false;
        const qint64 v1 = valor(uno, &ok1);
        const qint64 v2 = valor(dos, &ok2);
        QVERIFY(ok1 && ok2);
        QVERIFY2(v1 == v2,
            qPrintable(QStringLiteral("vuelta %1: Velmor %2, DeVelmor %3, last said %4")
                           .arg(vuelta)
                           .arg(v1)
                           .arg(v2)
                           .arg(ultimo)));
        // A commit said done stays done.
        QVERIFY2(
            v1 >= ultimo, qPrintable(QStringLiteral("vuelta %1: %2 < %3").arg(vuelta).arg(v1).arg(ultimo)));
        for (const Base* b : { &uno, &dos }) {
            QSqlQuery q(b->db());
            QVERIFY(q.exec(QStringLiteral("PRAGMA ") + b->esquema() + QStringLiteral(".quick_check"))
                && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        }
    }
    qInfo("killed inside a commit across the bases: %d of 20; inside a write transaction: %d of 20",
        enConfirmacion, enTransaccion);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == QLatin1String("--escritor"))
        return escritor(a.value(2));
    TstConfirmaCortada t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_confirmacortada.moc"
