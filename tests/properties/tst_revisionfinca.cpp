// The revision of a property's settlement cycle never comes back to a value a window
// recorded: not after the property is deleted and made again, nor after a
// duplication onto it. And the property's save and the duplication wait for another
// workstation's run with the semaphore's box, never with an engine's lock message.
#include "FixturaFincas.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "properties/FunAnulaFinca.h"
#include "properties/FunDuplicaFinca.h"
#include "properties/FunFinca.h"
#include "properties/RevisionLiq.h"

#include <QSqlQuery>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;
using namespace std::chrono_literals;

class TstRevisionFinca : public QObject
{
    Q_OBJECT
private slots:
    void recreadaRechazaVentanaVieja_data() { FilasMotor(); }
    void recreadaRechazaVentanaVieja();
    void duplicacionRechazaVentanaDelDestino_data() { FilasMotor(); }
    void duplicacionRechazaVentanaDelDestino();
    void esperaAlOtroPuesto_data();
    void esperaAlOtroPuesto();
    void soloLoCambiado_data();
    void soloLoCambiado();
    void periodoTrasFacturas_data() { FilasMotor(); }
    void periodoTrasFacturas();
};

namespace
{

qint64 RevisionFinca(const QString& cdFin)
{
    bool ok = false;
    return LeeRevisionLiq(cdFin, ok).value_or(-1);
}

qint64 revision(const QString& cdFin)
{
    bool ok = false;
    return LeeRevisionLiq(cdFin, ok).value_or(-1);
}

// A save of the cycle with the revision its window recorded, as a pre-settlement's
// or a settlement's: its refusal, empty when it went through.
QString grabaCiclo(const QString& cdFin, qint64 recordada)
{
    Transaccion t(Estado().DaoBaseKum.sesion());
    QString rechazo;
    if (!t.activa())
        return "sin transacción";
    if (!SubeRevisionLiq(cdFin, recordada, rechazo))
        return rechazo.isEmpty() ? Err().descripcion : rechazo;
    return t.confirma() ? QString() : "sin confirmar";
}

// Property 001 as the property window makes it.
void altaEnVentana()
{
    PantallaFinca p = FincaNueva("001");
    p.SeConFin = "001";
    p.PeriLiq = "T";
    QCOMPARE(int(GrabaFinca(p, "4202001")), int(GrabacionFinca::Grabada));
}

// Source 001 and existing target 002, with their sections and accounts.
void fincasDuplicables()
{
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaSeccion("002", "SECCION DOS"));
    for (const char* f : { "001", "002" })
        QVERIFY(AltaFinca(f,
            { { "SeConFin", f }, { "FaseLiq", "CONTALIQ" }, { "PeriLiq", "T" }, { "NdPropi", 1 }, { "ToHonor", 10.0 } }));
    QVERIFY(AltaCuentaFinca("4202001", "FINCA UNO"));
    QVERIFY(AltaCuentaFinca("4202002", "FINCA DOS"));
}

DuplicacionFinca duplicacion()
{
    return { "001", "002", "001", "002", false, "0", "0", "0,00 " };
}

} // namespace

// A window recorded revision r; the property is deleted and made again, and the new
// property's first pre-settlement raises its revision once: the old window is refused.
void TstRevisionFinca::recreadaRechazaVentanaVieja()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaCuentaFinca("4202001", "FINCA UNO"));
    altaEnVentana();
    QCOMPARE(grabaCiclo("001", revision("001")), QString());
    const qint64 ventana = revision("001");

    QVERIFY(AnulaFinca("001", "001"));
    QCOMPARE(Cuenta(Kum(), "Finca"), 0);
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaCuentaFinca("4202001", "FINCA UNO"));
    altaEnVentana();
    QVERIFY(revision("001") > ventana);
    QCOMPARE(grabaCiclo("001", revision("001")), QString());
    const QStringList antes = Foto(Kum(), { "Finca" });
    QCOMPARE(grabaCiclo("001", ventana), TextoRevisionLiqCambiada("001"));
    QCOMPARE(Foto(Kum(), { "Finca" }), antes);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A window opened on the target at its revision; the source's revision is one less:
// after the copy onto the target, the window is refused.
void TstRevisionFinca::duplicacionRechazaVentanaDelDestino()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    fincasDuplicables();
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET RevLiq = 4 WHERE CdFin = '001'"));
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET RevLiq = 5 WHERE CdFin = '002'"));
    const qint64 ventana = revision("002");

    QList<GrupoDuplica> grupos;
    QVERIFY(RellenaDuplicaFinca(duplicacion(), grupos));
    e.cajas().ok();
    QVERIFY(DuplicaFinca(duplicacion(), grupos));
    QCOMPARE(e.cajas().textos(), QStringList { "Fin del Proceso sin Detectar Errores" });
    QVERIFY(revision("002") > 5);
    QCOMPARE(revision("001"), 4);
    QCOMPARE(grabaCiclo("002", ventana), TextoRevisionLiqCambiada("002"));
    // A second copy gives yet another value.
    const qint64 primera = revision("002");
    e.cajas().ok();
    QVERIFY(DuplicaFinca(duplicacion(), grupos));
    QVERIFY(revision("002") > primera);
}

void TstRevisionFinca::esperaAlOtroPuesto_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("duplica");
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/ficha", nombre) << int(m) << false;
        QTest::addRow("%s/duplicación", nombre) << int(m) << true;
    }
}

// Another workstation's run holds the semaphore and the property's row: the save or
// the copy asks with the semaphore's box; No ends it with nothing written and no
// engine message.
void TstRevisionFinca::esperaAlOtroPuesto()
{
    VELMOR_MOTOR();
    QFETCH(bool, duplica);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    fincasDuplicables();
    QList<GrupoDuplica> grupos;
    QVERIFY(RellenaDuplicaFinca(duplicacion(), grupos));
    std::optional<PantallaFinca> p;
    QVERIFY(LeeFinca("002", p) && p);
    p->FaseLiq = "PRELIQ";
    p->Observa = "NOTA";

    Sesion otra;
    const QStringList bases { "kum_prueba", "dalvex_prueba" };
    if (motor == Motor::SQLite) {
        QVERIFY(otra.abreSqlite(e.ruta("otra.db")));
        for (const QString& b : bases)
            QVERIFY(otra.adjunta(b, e.ruta(b + ".db")));
    } else {
        QVERIFY(otra.abrePostgres(s.parametros()));
        for (const QString& b : bases)
            QVERIFY(otra.adjunta(b));
    }
    const Base dalvex(&otra, "dalvex_prueba");
    const Base kum(&otra, "kum_prueba");
    QVERIFY(Ejecuta(dalvex, "UPDATE " + dalvex.tabla("SemaDalVex") + " SET Estado = 'R', Testigo = ?", { otra.testigo() }));
    const QStringList antes = Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Cuenta", "Secion", "SemaDalVex" });
    QSqlQuery q(otra.db());
    QVERIFY(q.exec("BEGIN"));
    QVERIFY(Ejecuta(kum, "UPDATE " + kum.tabla("Finca") + " SET Observa = 'OTRO' WHERE CdFin = '002'"));

    e.cajas().aceptaAvisos();
    e.cajas().no();
    if (duplica)
        QVERIFY(!DuplicaFinca(duplicacion(), grupos, {}, 0ms));
    else
        QCOMPARE(int(GrabaFinca(*p, "4202002", 0ms)), int(GrabacionFinca::Fallida));
    QVERIFY(q.exec("ROLLBACK"));
    QCOMPARE(e.cajas().textos().size(), 2);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("SemaforoDao en Rojo: Decidir que hacemos"));
    QCOMPARE(e.cajas().textos().last(), QString("No se ha podido poner el semaforo"));
    QCOMPARE(Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Cuenta", "Secion", "SemaDalVex" }), antes);
    QCOMPARE(s.sesion().profundidad(), 0);
}

void TstRevisionFinca::soloLoCambiado_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("otro");      // what the other workstation stores after the load
    QTest::addColumn<QString>("campo");     // the box this window changes: Observa or FeIniLiq
    QTest::addColumn<QString>("rechazo");   // empty when it is saved
    QTest::addColumn<QString>("fila");      // SeConFin|Observa|FeIniLiq at the end
    const struct {
        const char* nombre;
        const char* otro;
        const char* campo;
        bool rechaza;
        const char* fila;
    } casos[] = {
        { "otro campo se queda", "SeConFin = '002'", "Observa", false, "002|MIA|01/10/2023" },
        { "mismo campo por nombre", "Observa = 'OTRA'", "Observa", true, "001|OTRA|01/10/2023" },
        { "fecha del periodo tras otro", "FeIniLiq = '2024-01-01', FeFinLiq = '2024-03-31'", "FeIniLiq", true,
            "001|<null>|01/01/2024" },
    };
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const auto& c : casos)
            QTest::addRow("%s/%s", nombre, c.nombre)
                << int(m) << QString(c.otro) << QString(c.campo)
                << (c.rechaza ? "Otro puesto ha cambiado «" + QString(c.campo) + "» de la Finca 001" : QString())
                << QString(c.fila);
}

// The window's save writes only the box its user changed, while its field holds what
// was loaded; refused, the window opened again saves it.
void TstRevisionFinca::soloLoCambiado()
{
    VELMOR_MOTOR();
    QFETCH(QString, otro);
    QFETCH(QString, campo);
    QFETCH(QString, rechazo);
    QFETCH(QString, fila);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaSeccion("002", "SECCION DOS"));
    QVERIFY(AltaCuentaFinca("4202001", "FINCA UNO"));
    QVERIFY(AltaFinca("001",
        { { "SeConFin", "001" }, { "PeriLiq", "T" }, { "NdPropi", 3 }, { "ToHonor", 20.0 }, { "FaseLiq", "CONTALIQ" },
            { "FeIniLiq", QDate(2023, 10, 1) }, { "FeFinLiq", QDate(2023, 12, 31) } }));
    const auto cambia = [&](PantallaFinca& p) {
        if (campo == "Observa")
            p.Observa = "MIA";
        else
            p.FeIniLiq = "01/11/2023";
    };
    std::optional<PantallaFinca> p;
    QVERIFY(LeeFinca("001", p) && p);
    cambia(*p);
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET " + otro + " WHERE CdFin = '001'"));
    const QStringList campos { "SeConFin", "Observa", "FeIniLiq" };
    const QStringList antes = Filas(k, "Finca", campos);
    e.cajas().aceptaAvisos();
    if (rechazo.isEmpty()) {
        QCOMPARE(int(GrabaFinca(*p, "4202001")), int(GrabacionFinca::Grabada));
        QCOMPARE(e.cajas().textos(), QStringList());
        QCOMPARE(Filas(k, "Finca", campos), QStringList { fila });
        return;
    }
    QCOMPARE(int(GrabaFinca(*p, "4202001")), int(GrabacionFinca::Movida));
    QCOMPARE(e.cajas().textos().size(), 1);
    QVERIFY2(e.cajas().textos().first().startsWith(rechazo), qPrintable(e.cajas().textos().first()));
    QCOMPARE(Filas(k, "Finca", campos), antes);
    QCOMPARE(antes, QStringList { fila });
    // Opened again, the same change is saved.
    e.cajas().limpia();
    QVERIFY(LeeFinca("001", p) && p);
    cambia(*p);
    const qint64 revision = RevisionFinca("001");
    QCOMPARE(int(GrabaFinca(*p, "4202001")), int(GrabacionFinca::Grabada));
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(Filas(k, "Finca", { campo }).value(0), campo == "Observa" ? QString("MIA") : QString("01/11/2023"));
    // A date of the period is the cycle's: its revision is raised.
    QCOMPARE(RevisionFinca("001") > revision, campo == "FeIniLiq");
}

// The period letter changed while the fee run's cycle is open is refused naming the
// letters and the road; once the quarter is posted it is saved and raises the revision.
void TstRevisionFinca::periodoTrasFacturas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFincas(e, s, true));
    QVERIFY(AltaSeccion("001", "SECCION UNO"));
    QVERIFY(AltaCuentaFinca("4202001", "FINCA UNO"));
    QVERIFY(AltaFinca("001",
        { { "SeConFin", "001" }, { "PeriLiq", "T" }, { "NdPropi", 3 }, { "ToHonor", 20.0 }, { "FaseLiq", "FRAHONOR" },
            { "FeFraHono", QDate(2024, 3, 31) } }));
    std::optional<PantallaFinca> p;
    QVERIFY(LeeFinca("001", p) && p);
    p->PeriLiq = "M";
    e.cajas().aceptaAvisos();
    QCOMPARE(int(GrabaFinca(*p, "4202001")), int(GrabacionFinca::Rechazada));
    QCOMPARE(e.cajas().textos().size(), 1);
    const QString t = e.cajas().textos().first();
    QVERIFY2(t.contains("es 'T'") && t.contains("periodo 'M'") && t.contains("FRAHONOR")
            && t.contains("Liquide y contabilice este periodo con 'T'"),
        qPrintable(t));
    QCOMPARE(Filas(Kum(), "Finca", { "PeriLiq" }), QStringList { "T" });

    // The road: the quarter settled and posted, then the letter.
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET FaseLiq = 'CONTALIQ'"));
    e.cajas().limpia();
    QVERIFY(LeeFinca("001", p) && p);
    p->PeriLiq = "M";
    const qint64 revision = RevisionFinca("001");
    QCOMPARE(int(GrabaFinca(*p, "4202001")), int(GrabacionFinca::Grabada));
    QCOMPARE(e.cajas().textos(), QStringList());
    QCOMPARE(Filas(Kum(), "Finca", { "PeriLiq" }), QStringList { "M" });
    QVERIFY(RevisionFinca("001") > revision);
}

QTEST_MAIN(TstRevisionFinca)
#include "tst_revisionfinca.moc"
