// Two workstations start on an old accounting base at once, the first one answering
// the backup question only while the second is already on its way: the second says
// that it waits for the other's upgrade, the base is upgraded once and both open it. Each workstation is a process of its own.

#include "DalVexPrueba.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"

#include <QProcess>
#include <QTest>
#include <cstdio>
#include <iostream>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kTabla = QStringLiteral("ContarDalVex");

// One line to the test that runs the workstation.
void dice(const QString& linea)
{
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Questions are told to the test, and answered with the line it writes back; other
// boxes are told and accepted.
class RespuestaTubo : public Responder
{
public:
    RespuestaTubo() { m_anterior = PonResponder(this); }
    ~RespuestaTubo() override { PonResponder(m_anterior); }
    int muestra(const Caja& caja) override
    {
        const int botones = caja.estilo & 7;
        const bool pregunta = botones == vbYesNo || botones == vbYesNoCancel;
        dice((pregunta ? QStringLiteral("pregunta ") : QStringLiteral("aviso ")) + caja.titulo);
        if (caja.titulo == QLatin1String("Base de datos ocupada"))
            dice(QStringLiteral("ocupada ") + caja.texto.simplified());
        if (!pregunta)
            return vbOK;
        std::string linea;
        std::getline(std::cin, linea);
        return linea == "si" ? vbYes : vbNo;
    }
    QString pide(const Entrada&) override { return {}; }

private:
    Responder* m_anterior = nullptr;
};

// The workstation: a = the common folder, then the session's arguments. Says
// "puntero" whenever it starts to wait, and "fin 1" once the company is open.
int puesto(QStringList a)
{
    EntornoPrueba e;
    RespuestaTubo respuesta;
    PonPunteroEspera([](bool espera) {
        if (espera)
            dice(QStringLiteral("puntero"));
    });
    const QDir comun(a.takeFirst());
    Sesion sesion;
    bool ok = AbreSesionDeArgumentos(sesion, a);
    MedidasDalVex m = MedidasPrueba();
    ok = ok && PreparaPuesto(sesion, comun.filePath(QStringLiteral("discoD"))) && AbreBaseDalVex(false, m, {});
    dice(QStringLiteral("fin ") + QString::number(ok));
    return ok ? 0 : 1;
}

// A workstation process and the lines it has said.
struct Proceso {
    QProcess p;
    QStringList lineas;

    void arranca(const QStringList& args)
    {
        p.start(QCoreApplication::applicationFilePath(), QStringList { QStringLiteral("--puesto") } + args);
    }
    // Reads lines until one starts with the prefix (true) or the process ends.
    bool espera(const QString& prefijo)
    {
        for (;;) {
            while (p.canReadLine()) {
                lineas << QString::fromUtf8(p.readLine()).trimmed();
                if (lineas.last().startsWith(prefijo))
                    return true;
            }
            if (!p.waitForReadyRead(60000))
                return false;
        }
    }
    QStringList conPrefijo(const QString& prefijo) const
    {
        QStringList r;
        for (const QString& l : lineas)
            if (l.startsWith(prefijo))
                r << l;
        return r;
    }
};

} // namespace

class TstActualizaUnaVez : public QObject
{
    Q_OBJECT
private slots:
    void dosPuestos_data() { FilasMotor(); }
    void dosPuestos();
};

void TstActualizaUnaVez::dosPuestos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    MedidasDalVex m = MedidasPrueba();
    QVERIFY(PreparaPuesto(e, s) && AbreEmpresaNueva(e, m) && PonTitulo(DalVex()));
    // The counters table as it was before its step 200001 -> 200002.
    QVERIFY(BorraCampo(DalVex(), kTabla, "CntOld") && BorraCampo(DalVex(), kTabla, "UDiaOld"));
    QVERIFY(PonVersion(kTabla, "200001"));

    const auto conNombre = [&](const QString& nombre) {
        return QStringList { e.carpeta() } + ArgumentosSesion(s, e.ruta(nombre + ".db"));
    };
    Proceso uno;
    Proceso dos;
    uno.arranca(conNombre("uno"));
    QVERIFY2(uno.espera("pregunta "), qPrintable(uno.lineas.join('\n')));
    QCOMPARE(uno.lineas.last(), QString("pregunta CAMBIO VERSION ContarDalVex: desde 200001"));
    // The second one starts while the first holds the upgrade: it says so at once, and
    // on OK waits for it (on PostgreSQL for the table's advisory lock, once it has read
    // the old version).
    dos.arranca(conNombre("dos"));
    QVERIFY2(dos.espera("ocupada "), qPrintable(dos.lineas.join('\n')));
    // The table is named as the opening step names it, in either case.
    QCOMPARE(dos.lineas.last().toUpper(),
        QString("ocupada Otro puesto está actualizando la tabla ContarDalVex. Aceptar = Esperar otra vez. "
                "Cancelar = Dejarlo: no se graba nada.").toUpper());
    QVERIFY2(dos.espera("puntero"), qPrintable(dos.lineas.join('\n')));
    if (motor == Motor::PostgreSQL)
        QTRY_VERIFY_WITH_TIMEOUT(
            ValorUnico(DalVex(), "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted").toInt()
                > 0,
            60000);
    uno.p.write("si\n");
    QVERIFY2(uno.espera("fin "), qPrintable(uno.lineas.join('\n')));
    QVERIFY2(dos.espera("fin "), qPrintable(dos.lineas.join('\n')));
    QVERIFY(uno.p.waitForFinished() && dos.p.waitForFinished());

    QCOMPARE(uno.lineas.last(), QString("fin 1"));
    QCOMPARE(dos.lineas.last(), QString("fin 1"));
    QCOMPARE(uno.conPrefijo("pregunta ").size(), 1);
    QCOMPARE(uno.conPrefijo("aviso "), QStringList { "aviso La Tabla ContarDalVex se ha Actualizado a la Versión 200002" });
    QCOMPARE(dos.conPrefijo("pregunta "), QStringList {});
    QCOMPARE(dos.conPrefijo("aviso "), QStringList { "aviso Base de datos ocupada" });
    QCOMPARE(VersionDe(kTabla), QString("200002"));
    QVERIFY(ExisteCampo(DalVex(), kTabla, "CntOld") && ExisteCampo(DalVex(), kTabla, "UDiaOld"));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.value(1) == QLatin1String("--puesto"))
        return puesto(a.mid(2));
    TstActualizaUnaVez t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_actualizaunavez.moc"
