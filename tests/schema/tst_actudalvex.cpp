/*
 * Checks the upgrade that opening a company base runs when its tables carry an older version or
 * layout. Each test builds a Puesto, opens a current base with abre, ages one table by dropping
 * columns and registering a chosen version, and queues the answers to the expected boxes. Then it
 * opens again through reabre, or calls the opening step of one table directly. What it compares
 * afterwards is the list of boxes, the registered version, the columns and the rows. Where nothing
 * may change, foto is taken before and after. Answers have to be queued before the opening that
 * shows the boxes.
 */
#include "CatalogoPrueba.h"
#include "DalVexPrueba.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// A movements column of the chain: present from the version that added it up to
// the one that dropped it (empty: still there).
struct ColMovtos {
    const char* nombre;
    const char* desde;
    const char* hasta;
};
// The range is half open: a column exists at its desde and is gone at its hasta. Version 200007
// thus has CdTer, TxTer and RcnoPlan; CdPlanti and SuFecha have already gone and IdentInmov is
// still to come. Versions are compared as text, which gives the right order because they all have
// six digits.
constexpr ColMovtos kColsMovtos[]
    = { { "CdPlanti", "200002", "200003" }, { "SuFecha", "200003", "200004" }, { "CdTer", "200005", "" },
          { "TxTer", "200006", "" }, { "RcnoPlan", "200007", "200008" }, { "IdentInmov", "200009", "" },
          { "TipoDoc", "200110", "" }, { "EstaHecho", "200110", "" }, { "NewDoc", "200111", "" },
          { "NdCancel", "200112", "" }, { "CdDoRbo", "200214", "" }, { "CdCobra", "200214", "" } };

// Movements as a version of the chain had them, registered at that version.
void movtosEnVersion(const Base& b, const QString& v, const MedidasDalVex& m, int anchoCobra)
{
    // Takes out the whole set first, so that the second loop starts from a table with none of
    // these columns, whatever the current layout holds.
    for (const ColMovtos& c : kColsMovtos)
        QVERIFY(BorraCampo(b, "Movtos", c.nombre));
    // Dropped for every version, the newest included, so a test can tell from its return that the
    // upgrade reached the end of the chain.
    QVERIFY(BorraCampo(b, "Movtos", "CtrlFrasTer"));
    QVERIFY(BorraCampo(b, "Movtos", "SuRefer"));
    // The reference is 16 wide below 200113 and has the session's width from there on: 200112
    // gives 16, 200214 gives longTxCo. The column is dropped and added again, so this must run
    // before any row is inserted.
    QVERIFY(AnadeCampo(b, "Movtos", "SuRefer", "text", QString::number(v < "200113" ? 16 : m.longTxCo)));
    // Type and width of each column of kColsMovtos; a name added there needs an entry here too.
    // Width 0 goes with the types that have none, and anchoCobra counts only from 200214, the
    // version that brings CdCobra.
    const QHash<QString, std::pair<QString, int>> tipos = { { "CdPlanti", { "text", 8 } },
        { "SuFecha", { "date", 0 } }, { "CdTer", { "text", m.longCdCt } },
        { "TxTer", { "text", m.longTxCt } }, { "RcnoPlan", { "long", 0 } },
        { "IdentInmov", { "text", m.longCdDo } }, { "TipoDoc", { "text", 4 } },
        { "EstaHecho", { "text", 1 } }, { "NewDoc", { "text", m.longCdDo } }, { "NdCancel", { "long", 0 } },
        { "CdDoRbo", { "text", m.longCdDo } }, { "CdCobra", { "text", anchoCobra } } };
    // An empty hasta has no upper limit, which the test on its first character catches before the
    // text comparison: any version would compare as not less than an empty text.
    for (const ColMovtos& c : kColsMovtos)
        if (v >= QLatin1String(c.desde) && (!*c.hasta || v < QLatin1String(c.hasta))) {
            const auto [tipo, ancho] = tipos.value(c.nombre);
            QVERIFY(AnadeCampo(b, "Movtos", c.nombre, tipo, QString::number(ancho)));
        }
    QVERIFY(PonVersion("Movtos", v));
}

// A failure planted in the table: a view on a column the step drops, or a trigger
// that refuses the step's update.
bool planta(const Base& b, const QString& tabla, const QString& objeto)
{
    // In SQLite the schema goes on the name of the new trigger and the table after ON stays bare.
    // PostgreSQL is the other way round: a trigger takes no schema of its own and its table is
    // qualified.
    const bool sqlite = b.motor() == Motor::SQLite;
    // mid(6) cuts off "vista:", so "vista:CdCobra" makes a view on CdCobra. Any other text, such
    // as "disparador", plants the trigger.
    if (objeto.startsWith("vista:"))
        return Ejecuta(b,
            "CREATE VIEW " + b.tabla("vista") + " AS SELECT " + objeto.mid(6) + " FROM "
                + (sqlite ? tabla : b.tabla(tabla)));
    if (sqlite)
        return Ejecuta(b,
            "CREATE TRIGGER " + b.tabla("impide") + " BEFORE UPDATE ON " + tabla
                + " BEGIN SELECT RAISE(ABORT, 'impedido'); END");
    // PostgreSQL needs the function before the trigger that calls it. On both engines the trigger
    // fires per row, so an update that touches no row is not refused; the table must hold rows for
    // the failure to happen.
    return Ejecuta(b,
               "CREATE FUNCTION " + b.tabla("impide")
                   + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'impedido'; END $$")
        && Ejecuta(b,
            "CREATE TRIGGER impide BEFORE UPDATE ON " + b.tabla(tabla) + " FOR EACH ROW EXECUTE FUNCTION "
                + b.tabla("impide") + "()");
}

// Everything a step could change: the layout, every row, the registry.
QStringList foto(const Base& b)
{
    QStringList r = ContenidoDe(b);
    r << HuellaEsquema(b);
    for (const QString& t : TablasDeBase(b))
        r << ColumnasDe(b, t) << IndicesDe(b, t);
    // The registry is read through the control connection, not through b. Without it a step that
    // changed only the registered version would leave two equal snapshots.
    const Base& c = Estado().ConexionControl;
    r << FilasDe(c, "QueTablas", { "QT_Aplica", "QT_Tabla", "QT_KeyEm", "QT_Version" });
    return r;
}

// One workstation with its own environment, made afresh for each data row. The session is built
// from the environment, so e must stay declared before s. The measures in m serve all the
// openings, and a test may alter them between two of them.
struct Puesto {
    EntornoPrueba e;
    SesionPrueba s;
    MedidasDalVex m = MedidasPrueba();
    explicit Puesto(Motor motor)
        : s(e, motor)
    {
    }
    // A current company base with one ledger title.
    bool abre()
    {
        // The order counts: the title goes into the base that AbreEmpresaNueva has just opened.
        // The boxes are cleared afterwards, so that titulos shows only what the test itself brings
        // about.
        if (!PreparaPuesto(e, s) || !AbreEmpresaNueva(e, m) || !PonTitulo(DalVex()))
            return false;
        e.cajas().limpia();
        return true;
    }
    // Opens again as a new start of the program.
    bool reabre(const OpcionesDalVex& o = {})
    {
        // A false result means the opening gave up; a stop of the program leaves here as a
        // FinDelPrograma exception instead. The boxes are not cleared, so a test that opens
        // repeatedly calls limpia in between.
        CortaVersiones();
        return AbreBaseDalVex(false, m, o);
    }
    QStringList titulos()
    {
        // Titles stay in the order in which they were shown. Tests compare the whole list, so an
        // extra box fails them just as a missing one does.
        QStringList r;
        for (const Caja& c : e.cajas().cajas())
            r << c.titulo;
        return r;
    }
};

} // namespace

// Most tests take their engine from the data row. copiaRehusada, tablasSinPasos and tituloVacio
// name SQLite themselves and run on nothing else.
class TstActuDalVex : public QObject
{
    Q_OBJECT
private slots:
    void cadenaMovtos_data();
    void cadenaMovtos();
    void falloEnMedio_data();
    void falloEnMedio();
    void fueraDeCadena_data();
    void fueraDeCadena();
    void copiaRehusada();
    void cuentaSinRegistrar_data() { FilasMotor(); }
    void cuentaSinRegistrar();
    void tablasSinPasos_data();
    void tablasSinPasos();
    void movtosSinFila_data();
    void movtosSinFila();
    void tipVto_data();
    void tipVto();
    void asien_data();
    void asien();
    void tituloVacio();
};

void TstActuDalVex::cadenaMovtos_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<int>("anchoCobra");
    // The final width is the larger of the old one and 12: a collector of 8 becomes 12 and one of
    // 14 stays at 14. Rows with 0 start before CdCobra exists, so the chain creates it at 12.
    QTest::addColumn<int>("anchoFinalCobra");
    QTest::newRow("sqlite 200002") << int(Motor::SQLite) << "200002" << 0 << 12;
    QTest::newRow("sqlite 200007") << int(Motor::SQLite) << "200007" << 0 << 12;
    QTest::newRow("sqlite 200112") << int(Motor::SQLite) << "200112" << 0 << 12;
    QTest::newRow("sqlite 200214") << int(Motor::SQLite) << "200214" << 8 << 12;
    QTest::newRow("sqlite 200214, collector wider than accounts")
        << int(Motor::SQLite) << "200214" << 14 << 14;
    QTest::newRow("postgres 200003") << int(Motor::PostgreSQL) << "200003" << 0 << 12;
    QTest::newRow("postgres 200214") << int(Motor::PostgreSQL) << "200214" << 8 << 12;
    QTest::newRow("postgres 200214, collector wider than accounts")
        << int(Motor::PostgreSQL) << "200214" << 14 << 14;
}

// Runs the chain from the given version up to 200215 in one opening and checks that the stored
// values come through all the steps.
void TstActuDalVex::cadenaMovtos()
{
    VELMOR_MOTOR();
    QFETCH(QString, desde);
    QFETCH(int, anchoCobra);
    QFETCH(int, anchoFinalCobra);
    Puesto p(motor);
    QVERIFY(p.abre());
    const Base b = DalVex();
    movtosEnVersion(b, desde, p.m, anchoCobra);
    // These two limits repeat the desde of IdentInmov and CdCobra in kColsMovtos and must change
    // with it; otherwise the insert names a column that the aged table lacks.
    const bool conIdent = desde >= "200009";
    const bool conCobra = desde >= "200214";
    // Fills the old width completely, so that a value cut short while the column is widened would
    // show. The reference text does the same with its 16 characters.
    const QString cobro = QString("C").repeated(anchoCobra);
    QStringList campos = { "CdCt", "SuRefer" };
    QVariantList fila1 = { "430000000001", "REFERENCIA DE 16" };
    if (conIdent) {
        campos << "IdentInmov";
        fila1 << "INM-0001";
    }
    if (conCobra) {
        campos << "CdCobra";
        fila1 << cobro;
    }
    auto inserta = [&](const QVariantList& fila) {
        return Ejecuta(b,
            "INSERT INTO " + b.tabla("Movtos") + " (" + campos.join(',') + ") VALUES ("
                + QStringList(campos.size(), "?").join(',') + ")",
            fila);
    };
    QVERIFY(inserta(fila1));
    // Default QVariants are bound as NULL, so this row is null in every named column. It checks
    // that the steps accept nulls and do not turn them into empty texts.
    QVERIFY(inserta(QVariantList(campos.size())));

    // A single yes covers the whole chain: the question comes once for the table, with the
    // starting version, and not once per step.
    p.e.cajas().si();
    QVERIFY(p.reabre());
    QCOMPARE(p.titulos(), QStringList({ "CAMBIO VERSION Movtos: desde " + desde }));
    QCOMPARE(VersionDe("Movtos"), QString("200215"));
    QCOMPARE(TamanoCampo(b, "Movtos", "SuRefer"), 30);
    QCOMPARE(TamanoCampo(b, "Movtos", "IdentInmov"), 12);
    QCOMPARE(TamanoCampo(b, "Movtos", "CdCobra"), anchoFinalCobra);
    QCOMPARE(TamanoCampo(b, "Movtos", "CtrlFrasTer"), 8);
    for (const char* c : { "CdTer", "TxTer", "TipoDoc", "EstaHecho", "NewDoc", "NdCancel", "CdDoRbo" })
        QVERIFY2(ExisteCampo(b, "Movtos", c), c);
    // The first three are the columns that the chain both adds and drops again. The MelMel names
    // must not be left beside the columns whose names they extend.
    for (const char* c :
        { "CdPlanti", "SuFecha", "RcnoPlan", "SuReferMelMel", "IdentInmovMelMel", "CdCobraMelMel" })
        QVERIFY2(!ExisteCampo(b, "Movtos", c), c);
    // FilasDe writes a null as "~". From 200007 the first row reads 430000000001|REFERENCIA DE
    // 16|~|~, because the last two columns did not exist when it was inserted. From 200214 with
    // width 8 it ends in INM-0001|CCCCCCCC.
    QCOMPARE(FilasDe(b, "Movtos", { "CdCt", "SuRefer", "IdentInmov", "CdCobra" }),
        QStringList({ "430000000001|REFERENCIA DE 16|" + QString(conIdent ? "INM-0001" : "~") + "|"
                + (conCobra ? cobro : "~"),
            "~|~|~|~" }));
    // The widened columns take what they were widened for.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Movtos") + " SET IdentInmov = ?, SuRefer = ?",
        { "INM-00012345", QString(30, 'R') }));
}

void TstActuDalVex::falloEnMedio_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("fallo");
    QTest::addColumn<QString>("queda");
    // Each case runs on both engines. Where queda equals desde, the first step to run is the one
    // that fails, and the base must be as before. Where it is later, the steps up to that version
    // have been completed and registered.
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } }) {
        // Fails at the ninth statement, after IdentInmov has been widened.
        QTest::addRow("%s movtos 200214", nombre) << int(motor) << "Movtos"
                                                  << "200214"
                                                  << "vista:CdCobra"
                                                  << "200214";
        // The same planted view serves the last case too: starting at 200001, the chain gets as
        // far as 200112 and stops at this step.
        QTest::addRow("%s movtos 200112", nombre) << int(motor) << "Movtos"
                                                  << "200112"
                                                  << "vista:SuRefer"
                                                  << "200112";
        // Fails at its update, after five columns have been added.
        QTest::addRow("%s cuenta 200001", nombre) << int(motor) << "Cuenta"
                                                  << "200001"
                                                  << "disparador"
                                                  << "200001";
        // The steps before the one that fails stay done and registered.
        QTest::addRow("%s movtos 200001", nombre) << int(motor) << "Movtos"
                                                  << "200001"
                                                  << "vista:SuRefer"
                                                  << "200112";
    }
}

void TstActuDalVex::falloEnMedio()
{
    VELMOR_MOTOR();
    QFETCH(QString, tabla);
    QFETCH(QString, desde);
    QFETCH(QString, fallo);
    QFETCH(QString, queda);
    Puesto p(motor);
    QVERIFY(p.abre());
    const Base b = DalVex();
    if (tabla == "Movtos") {
        movtosEnVersion(b, desde, p.m, p.m.longCdDo);
        QVERIFY(Ejecuta(b,
            "INSERT INTO " + b.tabla("Movtos") + " (CdCt, NdAs, SuRefer) VALUES ('430000000001', 1, 'REF')"));
    } else {
        // Takes away columns that the accounts chain adds, so the steps from 200001 have real work
        // to undo when the trigger refuses the update.
        for (const char* c : { "NotasBanco", "CtaFondoAmor", "CtaGastoAmor", "TipoDeAmort", "Tpc1DeAmort",
                 "CdDir", "CdSeDeAmor", "SiNoMovtosProh" })
            QVERIFY(BorraCampo(b, "Cuenta", c));
        QVERIFY(PonVersion("Cuenta", desde));
    }
    QVERIFY(planta(b, tabla, fallo));
    // Secion marks how far the opening gets: it must still be missing at the end. It is dropped,
    // and the failure planted, before the snapshot, so that neither counts as a difference.
    QVERIFY(BorraTabla(b, "Secion"));
    const QStringList antes = foto(b);

    // Yes to the backup question, then OK to the error box. The check that no answer is pending
    // shows that both were really asked for.
    p.e.cajas().si().ok();
    QVERIFY(!p.reabre());
    QCOMPARE(p.e.cajas().pendientes(), 0);
    QCOMPARE(p.titulos(),
        QStringList({ "CAMBIO VERSION " + tabla + ": desde " + desde, "Descripción del Error Producido" }));
    QCOMPARE(VersionDe(tabla), queda);
    // The whole base can be compared only if no step was completed. In the other case the earlier
    // steps have rightly changed it, so single columns are checked instead.
    if (queda == desde) {
        QCOMPARE(foto(b), antes);
    } else {
        // Left as the failed step found it: every earlier column, the old reference width.
        QVERIFY(ExisteCampo(b, "Movtos", "NdCancel"));
        QCOMPARE(TamanoCampo(b, "Movtos", "SuRefer"), 16);
        QVERIFY(!ExisteCampo(b, "Movtos", "SuReferMelMel"));
    }
    // The later tables are not reached.
    QVERIFY(!ExisteTabla(b, "Secion"));
}

void TstActuDalVex::fueraDeCadena_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("version");
    // The registry's version afterwards.
    QTest::addColumn<QString>("registrada");
    QTest::newRow("Movtos") << int(Motor::SQLite) << "Movtos"
                            << "200150"
                            << "200150";
    // Cuenta ends at 200205 although no step runs, while Movtos and Asien keep the version they
    // came with.
    QTest::newRow("Cuenta") << int(Motor::SQLite) << "Cuenta"
                            << "200100"
                            << "200205";
    QTest::newRow("Asien") << int(Motor::SQLite) << "Asien"
                           << "199901"
                           << "199901";
    QTest::newRow("postgres Movtos") << int(Motor::PostgreSQL) << "Movtos"
                                     << "200150"
                                     << "200150";
    QTest::newRow("postgres Cuenta") << int(Motor::PostgreSQL) << "Cuenta"
                                     << "200100"
                                     << "200205";
}

// A version outside the chain runs no step and is named unchanged; the opening goes on.
void TstActuDalVex::fueraDeCadena()
{
    VELMOR_MOTOR();
    QFETCH(QString, tabla);
    QFETCH(QString, version);
    QFETCH(QString, registrada);
    Puesto p(motor);
    QVERIFY(p.abre());
    const Base b = DalVex();
    // Without the invoice-control column, which only a table of the chain's end gets.
    if (tabla == "Movtos")
        QVERIFY(BorraCampo(b, "Movtos", "CtrlFrasTer"));
    // Builds the expected result first: the version that must be there afterwards is registered
    // and photographed, and only then the one under test. For Cuenta the snapshot holds 200205,
    // the opening starts from 200100, and both must agree at the end.
    QVERIFY(PonVersion(tabla, registrada));
    const QStringList despues = foto(b);
    QVERIFY(PonVersion(tabla, version));
    p.e.cajas().si();
    p.e.cajas().ok();
    QVERIFY(p.reabre());
    QCOMPARE(p.titulos(), QStringList({ "CAMBIO VERSION " + tabla + ": desde " + version,
                              "La Tabla " + tabla + " se ha Actualizado a la Versión " + version }));
    QCOMPARE(p.e.cajas().cajas()[1].estilo, int(vbInformation));
    QCOMPARE(p.e.cajas().pendientes(), 0);
    QCOMPARE(foto(b), despues);
}

// Answering no to the backup question ends the program before anything is touched; the same base
// then takes the step normally when the answer is yes.
void TstActuDalVex::copiaRehusada()
{
    Puesto p(Motor::SQLite);
    QVERIFY(p.abre());
    const Base b = DalVex();
    QVERIFY(BorraCampo(b, "Cuenta", "SiNoMovtosProh"));
    QVERIFY(PonVersion("Cuenta", "200204"));
    const QStringList antes = foto(b);
    p.e.cajas().no();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, p.reabre());
    QCOMPARE(GetSetting("KUM", "UlSesion", "UltimoDia"), QString("0:0"));
    QCOMPARE(foto(b), antes);

    // Yes: only the last step, every account marked 'N', registered.
    p.e.cajas().limpia();
    p.e.cajas().si();
    QVERIFY(p.reabre());
    QCOMPARE(p.titulos(), QStringList({ "CAMBIO VERSION Cuenta: desde 200204" }));
    QCOMPARE(TamanoCampo(b, "Cuenta", "SiNoMovtosProh"), 3);
    // One value for each of the five accounts in the base, so the step has to fill the existing
    // rows and not just add the column.
    QCOMPARE(FilasDe(b, "Cuenta", { "SiNoMovtosProh" }), QStringList(5, "N"));
    QCOMPARE(VersionDe("Cuenta"), QString("200205"));
    // A mark set afterwards survives the next openings.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Cuenta") + " SET SiNoMovtosProh = 'S'"));
    // A third opening finds the version current: no question, and the 'S' marks are not set back
    // to 'N'.
    p.e.cajas().limpia();
    QVERIFY(p.reabre());
    QVERIFY(p.e.cajas().cajas().isEmpty());
    QCOMPARE(FilasDe(b, "Cuenta", { "SiNoMovtosProh" }), QStringList(5, "S"));
}

// The last accounts step leaves the version to the column check: when that cannot record
// it, the step's work stays and the next opening runs the step again over its column.
void TstActuDalVex::cuentaSinRegistrar()
{
    VELMOR_MOTOR();
    Puesto p(motor);
    QVERIFY(p.abre());
    const Base b = DalVex();
    const Base& control = Estado().ConexionControl;
    QVERIFY(BorraCampo(b, "Cuenta", "SiNoMovtosProh"));
    QVERIFY(PonVersion("Cuenta", "200204"));
    // Planted after PonVersion, which writes to this same table. From here on an update of a
    // registry row is refused, while the company base can still be changed.
    QVERIFY(planta(control, "QueTablas", "disparador"));
    p.e.cajas().si().ok();
    QVERIFY(!p.reabre());
    QCOMPARE(p.e.cajas().pendientes(), 0);
    QCOMPARE(p.titulos(),
        QStringList({ "CAMBIO VERSION Cuenta: desde 200204", "Descripción del Error Producido" }));
    // Step and registration do not stand or fall together here: the column and its marks are kept
    // while the version stays at 200204. That is the state the second half starts from.
    QCOMPARE(FilasDe(b, "Cuenta", { "SiNoMovtosProh" }), QStringList(5, "N"));
    QCOMPARE(VersionDe("Cuenta"), QString("200204"));

    // SQLite finds the trigger by its own qualified name; PostgreSQL needs the table it belongs
    // to.
    QVERIFY(Ejecuta(control,
        b.motor() == Motor::SQLite ? "DROP TRIGGER " + control.tabla("impide")
                                   : "DROP TRIGGER impide ON " + control.tabla("QueTablas")));
    p.e.cajas().limpia();
    // The yes is for the backup question, asked again because the version is still old. The OK is
    // for the notice that the column already exists, after which the step goes on to register
    // 200205.
    p.e.cajas().si().ok();
    QVERIFY(p.reabre());
    QCOMPARE(p.e.cajas().pendientes(), 0);
    QCOMPARE(p.e.cajas().textos().value(1), QString("El campo SiNoMovtosProh en la Tabla Cuenta ya existe. Reviselo"));
    QCOMPARE(p.e.cajas().cajas().size(), 2);
    QCOMPARE(VersionDe("Cuenta"), QString("200205"));
}

void TstActuDalVex::tablasSinPasos_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("aplica");
    QTest::addColumn<QString>("version");
    // The expected titles also decide which answers are queued, so they must be in the order in
    // which the boxes appear.
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<bool>("termina");
    const QStringList operati = { "CAMBIO VERSION Operati: desde 200101",
        "La Tabla Operati se ha Actualizado a la Versión 200101" };
    QTest::newRow("Operati") << "Operati"
                             << "DALVEX"
                             << "200101" << operati << false;
    QTest::newRow("Concep") << "Concep"
                            << "DALVEX"
                            << "199901"
                            << QStringList({ "CAMBIO VERSION Concep: desde 199901",
                                   "La Tabla Concep se ha Actualizado a la Versión 199901" })
                            << false;
    QTest::newRow("SubCta23") << "SubCta23"
                              << "DALVEX"
                              << "199901"
                              << QStringList({ "CAMBIO VERSION SubCta23: desde 199901",
                                     "La Tabla SubCta23 se ha Actualizado a la Versión 199901" })
                              << false;
    QTest::newRow("TxPorTi") << "TxPorTi"
                             << "KUM"
                             << "200301" << QStringList({ "CAMBIO VERSION TxPorTi: desde 200301" }) << false;
    QTest::newRow("NumDeAsto") << "NumDeAsto"
                               << "KUM"
                               << "200401" << QStringList() << false;
    QTest::newRow("ModImpreDalVex") << "ModImpreDalVex"
                                    << "KUM"
                                    << "200601" << QStringList({ "Velmor" }) << false;
    // The two RldMayor rows differ in outcome: 199901 gets a notice without a backup question and
    // the opening goes on, whereas 200001 ends the program.
    QTest::newRow("RldMayor 199901") << "RldMayor"
                                     << "DALVEX"
                                     << "199901"
                                     << QStringList(
                                            { "La Tabla RldMayor se ha Actualizado a la Versión 199901" })
                                     << false;
    QTest::newRow("RldMayor 200001") << "RldMayor"
                                     << "DALVEX"
                                     << "200001"
                                     << QStringList(
                                            { "Imposible actualizar tabla 'RldMayor'. Hay que Borrarla." })
                                     << true;
    // A version outside a table's chain of steps runs none of them.
    for (const auto& [t, v] : { std::pair { "TextoClaves", "200101" }, std::pair { "ContarDalVex", "199912" },
             std::pair { "Titulo", "199901" } })
        QTest::newRow(t) << t << "DALVEX" << v
                         << QStringList({ QStringLiteral("CAMBIO VERSION %1: desde %2").arg(t, v),
                                QStringLiteral("La Tabla %1 se ha Actualizado a la Versión %2").arg(t, v) })
                         << false;
    // The two numbers differ in this row: 200701 is registered, and the expected question reads
    // 200801.
    QTest::newRow("Transforma") << "Transforma"
                                << "KUM"
                                << "200701"
                                << QStringList({ "CAMBIO VERSION Transforma: desde 200801",
                                       "Esta Tabla no se controla versión. ¿Porque pasa por aqui?" })
                                << true;
}

// Tables without a conversion keep their version; some stop the program.
void TstActuDalVex::tablasSinPasos()
{
    QFETCH(QString, tabla);
    QFETCH(QString, aplica);
    QFETCH(QString, version);
    QFETCH(QStringList, titulos);
    QFETCH(bool, termina);
    Puesto p(Motor::SQLite);
    QVERIFY(p.abre());
    const Base b = DalVex();
    QVERIFY(PonVersion(tabla, version, aplica));
    // Taken after PonVersion, so the comparison at the end also requires the odd version to be
    // still registered, even when the program stops.
    const QStringList antes = foto(b);
    // Titles that start with CAMBIO are questions and get a yes; the rest are notices and get an
    // OK. A row without titles queues nothing and must open in silence.
    for (int i = 0; i < titulos.size(); ++i)
        titulos[i].startsWith("CAMBIO") ? p.e.cajas().si() : p.e.cajas().ok();
    if (termina) {
        QVERIFY_THROWS_EXCEPTION(FinDelPrograma, p.reabre());
        QCOMPARE(GetSetting("KUM", "UlSesion", "UltimoDia"), QString("0:0"));
    } else {
        QVERIFY(p.reabre());
    }
    QCOMPARE(p.titulos(), titulos);
    QCOMPARE(p.e.cajas().pendientes(), 0);
    QCOMPARE(foto(b), antes);
    if (tabla == "ModImpreDalVex")
        QCOMPARE(p.e.cajas().textos(), QStringList({ "PENDIENTE ACTUALIZAR TABLA" }));
    if (tabla == "RldMayor" && termina)
        QCOMPARE(p.e.cajas().cajas()[0].texto,
            SaltosDeLinea(4) + "Tabla RldMayor anticuada, con Version 200001," + SaltosDeLinea(1)
                + "y no pude cambiarse automáticamente." + SaltosDeLinea(2)
                + "Debemos borrar la tabla y proceder a" + SaltosDeLinea(1)
                + "generar nuevamente este fichero." + SaltosDeLinea(2)
                + "Los datos de este fichero se perderan y se" + SaltosDeLinea(1)
                + "tendrán que reintroducir manualmente." + SaltosDeLinea(4));
}

void TstActuDalVex::movtosSinFila_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("planViejo");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("registrada");
    QTest::addColumn<bool>("abre");
    QTest::newRow("2008 build") << int(Motor::SQLite) << false << 0 << "200215" << true;
    // With the old chart the limit lies between 441 and 442: below it a missing registry row is
    // refused, from it on the table is registered as 200215. "(sin fila)" is what VersionDe gives
    // when the row is missing.
    QTest::newRow("old chart, revision 441") << int(Motor::SQLite) << true << 441 << "(sin fila)" << false;
    QTest::newRow("old chart, revision 442") << int(Motor::SQLite) << true << 442 << "200215" << true;
    QTest::newRow("postgres 2008 build") << int(Motor::PostgreSQL) << false << 0 << "200215" << true;
}

void TstActuDalVex::movtosSinFila()
{
    VELMOR_MOTOR();
    QFETCH(bool, planViejo);
    QFETCH(int, revision);
    QFETCH(QString, registrada);
    QFETCH(bool, abre);
    Puesto p(motor);
    QVERIFY(p.abre());
    const Base b = DalVex();
    p.m.planViejo = planViejo;
    QVERIFY(QuitaVersion("Movtos"));
    QVERIFY(BorraCampo(b, "Movtos", "CtrlFrasTer"));
    OpcionesDalVex o;
    o.revisionPrograma = revision;
    if (!abre)
        p.e.cajas().ok();
    // Calls the Movtos step by itself, so its result and its boxes are not mixed with those of
    // other tables.
    QCOMPARE(OpMovtosAdo(p.m, o), abre);
    QCOMPARE(VersionDe("Movtos"), registrada);
    if (!abre)
        QCOMPARE(p.e.cajas().textos(), QStringList({ "No encuentro Versión de la Tabla Movtos" }));
    else
        QVERIFY(p.e.cajas().cajas().isEmpty());
    // The 2008 build registers the table and leaves the invoice-control column for the next opening.
    QCOMPARE(ExisteCampo(b, "Movtos", "CtrlFrasTer"), abre && planViejo);
    if (!abre)
        return;

    // The version of the other build has this layout: the column, and this build's version.
    QVERIFY(BorraCampo(b, "Movtos", "CtrlFrasTer"));
    // 200416 is higher than the 200215 of this build, yet it brings no question: the step adds the
    // column with width 8 and sets the version back to 200215.
    QVERIFY(PonVersion("Movtos", "200416"));
    QVERIFY(OpMovtosAdo(p.m, o));
    QVERIFY(p.e.cajas().cajas().isEmpty());
    QCOMPARE(TamanoCampo(b, "Movtos", "CtrlFrasTer"), 8);
    QCOMPARE(VersionDe("Movtos"), QString("200215"));
}

void TstActuDalVex::tipVto_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("version");
    QTest::newRow("sqlite current") << int(Motor::SQLite) << "200001";
    QTest::newRow("sqlite older") << int(Motor::SQLite) << "199901";
    QTest::newRow("postgres current") << int(Motor::PostgreSQL) << "200001";
}

// The missing column is added whatever the version. At 200001 this happens without a box; at
// 199901 the backup question comes first and the version moves to 200001.
void TstActuDalVex::tipVto()
{
    VELMOR_MOTOR();
    QFETCH(QString, version);
    Puesto p(motor);
    QVERIFY(p.abre());
    const Base b = DalVex();
    QVERIFY(BorraCampo(b, "TipVto", "ClaseVencimiento"));
    QVERIFY(PonVersion("TipVto", version));
    const bool antigua = version != "200001";
    if (antigua)
        p.e.cajas().si();
    QVERIFY(p.reabre());
    QCOMPARE(p.titulos(), antigua ? QStringList({ "CAMBIO VERSION TipVto: desde 199901" }) : QStringList());
    QCOMPARE(TamanoCampo(b, "TipVto", "ClaseVencimiento"), 16);
    // Every kind the table holds, the fourteen default ones.
    QCOMPARE(FilasDe(b, "TipVto", { "ClaseVencimiento" }), QStringList(14, "CORRIENTE"));
    QCOMPARE(VersionDe("TipVto"), QString("200001"));
    // With the column there, no class is changed.
    QVERIFY(
        Ejecuta(b, "UPDATE " + b.tabla("TipVto") + " SET ClaseVencimiento = 'IMPAGADOS' WHERE TipVto = 'R'"));
    p.e.cajas().limpia();
    QVERIFY(p.reabre());
    QVERIFY(p.e.cajas().cajas().isEmpty());
    QCOMPARE(
        ValorUnico(b, "SELECT ClaseVencimiento FROM " + b.tabla("TipVto") + " WHERE TipVto = 'R'").toString(),
        QString("IMPAGADOS"));
}

void TstActuDalVex::asien_data()
{
    FilasMotor();
}

// An older layout without the line number and the key index: after the backup question
// both are added in place, every template row kept, and the version recorded once.
void TstActuDalVex::asien()
{
    VELMOR_MOTOR();
    Puesto p(motor);
    QVERIFY(p.abre());
    const Base b = DalVex();
    QStringList columnas = ColumnasDe(b, "Asien");
    const QStringList indices = IndicesDe(b, "Asien");
    const QStringList campos = { "CdAs", "TxAs", "CdCt", "QueImpto" };
    // Cola is left out of the compared fields, because its values go with the dropped column and
    // are made again by the upgrade.
    const QStringList filas = FilasDe(b, "Asien", campos);
    QVERIFY(filas.size() > 10);

    QVERIFY(BorraIndice(b, "Asien", "CdAs"));
    QVERIFY(BorraCampo(b, "Asien", "Cola"));
    QVERIFY(PonVersion("Asien", "200001"));
    p.e.cajas().si().ok();
    QVERIFY(p.reabre());
    QCOMPARE(p.e.cajas().pendientes(), 0);
    QCOMPARE(p.titulos(),
        QStringList({ "CAMBIO VERSION Asien: desde 200001",
            "La Tabla Asien se ha Actualizado a la Versión 200002" }));
    QCOMPARE(VersionDe("Asien"), QString("200002"));
    QStringList ahora = ColumnasDe(b, "Asien");
    // Both lists are sorted because a column that is dropped and added again comes back at the end
    // of the table. Only the set of columns has to match, not their order.
    columnas.sort();
    ahora.sort();
    QCOMPARE(ahora, columnas);
    QCOMPARE(IndicesDe(b, "Asien"), indices);
    QCOMPARE(FilasDe(b, "Asien", campos), filas);

    p.e.cajas().limpia();
    QVERIFY(p.reabre());
    QVERIFY(p.e.cajas().cajas().isEmpty());
}

void TstActuDalVex::tituloVacio()
{
    Puesto p(Motor::SQLite);
    QVERIFY(p.abre());
    const Base b = DalVex();
    // A wider text length is kept; an empty chart is built anew.
    p.m.longTxTi = 80;
    // Set to S beforehand, so the N found at the end must have been written by OpTituloAdo.
    QVERIFY(PonCosaDeGranGuia("DalVex", "", "Plan 08: Generados Titulos", "S"));
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Titulo")));
    // The version stays current and the rows are gone, so the return of this column, together with
    // the width of 80, shows that the table was built again from the measures.
    QVERIFY(BorraCampo(b, "Titulo", "PideAmorti"));
    QVERIFY(OpTituloAdo(p.m, false));
    QVERIFY(p.e.cajas().cajas().isEmpty());
    QCOMPARE(p.m.longTxTi, 80);
    QCOMPARE(TamanoCampo(b, "Titulo", "TxTi"), 80);
    QVERIFY(ExisteCampo(b, "Titulo", "PideAmorti"));
    QCOMPARE(DimeCosaDeGranGuia("DalVex", "", "Plan 08: Generados Titulos", "?"), QString("N"));
    QCOMPARE(VersionDe("Titulo"), QString("200002"));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it; without that the test would not link.
QTEST_GUILESS_MAIN(TstActuDalVex)
#include "tst_actudalvex.moc"
