/*
 * Checks the data layer against live databases: tables, fields and indexes, recordsets, nested
 * transactions and the boxes that report failures. Most tests run once per engine row, and
 * VELMOR_MOTOR() leaves that row's engine in `motor`; the rest are tied to one engine. A test
 * first builds its EntornoPrueba, then a SesionPrueba over it, and asks the session for the bases
 * it needs. Statements report failure through their result and the shared Err(), while boxes are
 * collected by e.cajas(), whose answer has to be set before the call that shows the box.
 */
#include "CajasEnTransaccion.h"
#include "EntornoPrueba.h"
#include "OcupadaQueSuelta.h"
#include "SesionPrueba.h"
#include "core/AvisoTrasTransaccion.h"
#include "core/ErroresBd.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QSqlDriver>
#include <QTest>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// An SQL function that fails the first `fallos` times it runs as a busy engine would,
// then answers 1.
void fallaPrimero(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The counter belongs to whoever registered the function and is changed in place, so the
    // caller can read afterwards how many failures are left. Starting from 1, the first run fails
    // and leaves 0, and the second answers 1.
    int* fallos = static_cast<int*>(sqlite3_user_data(ctx));
    if (*fallos > 0) {
        --*fallos;
        sqlite3_result_error(ctx, "fallo pasajero", -1);
        // The code has to be set after the message, because sqlite3_result_error puts the code
        // back to the generic SQLITE_ERROR.
        sqlite3_result_error_code(ctx, SQLITE_BUSY);
        return;
    }
    sqlite3_result_int(ctx, 1);
}

// Each entry gives name, type, size and default. The default is SQL text, so a text one brings its
// own quotes, as '000' does, while the 0 of Pts and the True of Activo go bare.
const QList<CampoDef> kCampos = {
    {"CdFin", "text", 3, "'000'"},  {"Nombre", "nvarchar", 40, ""}, {"Notas", "memo", 0, ""},
    {"Pts", "currency", 0, "0"},    {"Coef", "double", 0, ""},       {"Parte", "single", 0, ""},
    {"Orden", "smallint", 0, ""},   {"Total", "long", 0, ""},        {"FeAlta", "Fecha", 0, ""},
    {"Activo", "bit", 0, "True"},
};
// Name, fields and whether it is unique. The first makes CdFin unique, which the duplicate key
// check relies on; the last one spans two fields.
const QList<IndiceDef> kIndices = {{"Finca", "CdFin", true}, {"", "Nombre", false}, {"PorNombre", "Nombre, CdFin", false}};

} // namespace

// Qt Test runs a slot ending in _data first and then the slot of the same name once per row it
// added. The slots without such a partner run once and name their engine themselves.
class TstDatos : public QObject {
    Q_OBJECT
private slots:
    void creaTablaConTodosLosTipos_data() { FilasMotor(); }
    void creaTablaConTodosLosTipos();
    void textoLargoRechazado_data() { FilasMotor(); }
    void textoLargoRechazado();
    void textoConNulo_data() { FilasMotor(); }
    void textoConNulo();
    void camposEIndices_data() { FilasMotor(); }
    void camposEIndices();
    void tipoDesconocido_data() { FilasMotor(); }
    void tipoDesconocido();
    void tablaAMedias_data() { FilasMotor(); }
    void tablaAMedias();
    void existenciaEnElCatalogo_data();
    void existenciaEnElCatalogo();
    void recordsets_data() { FilasMotor(); }
    void recordsets();
    void transaccionAnidada_data() { FilasMotor(); }
    void transaccionAnidada();
    void avisosTrasLaTransaccion_data() { FilasMotor(); }
    void avisosTrasLaTransaccion();
    void transaccionQueNoEmpiezaNoEscribe();
    void transaccionSoloLoEscrito();
    void importeExacto_data() { FilasMotor(); }
    void importeExacto();
    void editableReintentaUnaVez_data();
    void editableReintentaUnaVez();
    void listaTablas_data() { FilasMotor(); }
    void listaTablas();
    void avisosDelServidor();
};

void TstDatos::creaTablaConTodosLosTipos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    Base b = s.base("kum_prueba");
    QVERIFY(!ExisteTabla(b, "Finca"));
    QVERIFY(CreaTablaSiFalta(b, "Finca", kCampos, kIndices));
    // The table was made as Finca, so both spellings here prove that names are looked up without
    // regard to case.
    QVERIFY(ExisteTabla(b, "FINCA"));
    QVERIFY(ExisteTabla(b, "finca"));
    QVERIFY(ExisteCampo(b, "Finca", "cdfin"));
    QVERIFY(!ExisteCampo(b, "Finca", "NoExiste"));
    QCOMPARE(TamanoCampo(b, "Finca", "Nombre"), 40);
    QCOMPARE(TamanoCampo(b, "Finca", "Notas"), 0);
    // A second call leaves the existing table as it is.
    QVERIFY(CreaTablaSiFalta(b, "Finca", {{"Otro", "text", 5, ""}}, {}));
    QVERIFY(!ExisteCampo(b, "Finca", "Otro"));

    // CdFin, Pts and Activo are left out on purpose of their defaults: the row must read back as
    // 000, a zero amount and 1.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Finca") + " (Nombre, FeAlta) VALUES (?, ?)",
                    {QString("Comunidad Año"), QDate(2009, 12, 31)}));
    // Neither the field name nor the text is written as it was stored: nombre finds Nombre, and
    // COMUNIDAD AñO finds Comunidad Año. The ñ is the same in both, so only the case of plain
    // letters is put to the test.
    auto rs = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Finca") + " WHERE nombre = ?",
                                   {QString("COMUNIDAD AñO")});
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->texto("CdFin"), QString("000"));
    QCOMPARE(rs->importe("Pts"), Importe());
    QCOMPARE(rs->entero("Activo"), 1);
    QCOMPARE(rs->fecha("FeAlta"), QDate(2009, 12, 31));
    // RECNO is not among kCampos; the table gets it on creation, and other tests read or sort by
    // it.
    QVERIFY(rs->entero("RECNO") > 0);
    // The unique index refuses a second row with the same key.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Finca") + " (CdFin) VALUES (?)", {QString("000")}));
    QCOMPARE(Err().numero, ErrClaveDuplicada);
}

void TstDatos::textoLargoRechazado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("kum_prueba");
    QVERIFY(CreaTablaSiFalta(b, "Finca", kCampos, {}));
    // Four characters for a field of three: the row has to be refused whole, not cut to 123. The
    // count of 0 at the end confirms that nothing was stored.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Finca") + " (CdFin) VALUES (?)", {QString("1234")}));
    QCOMPARE(Err().numero, ErrTextoDemasiadoLargo);
    QVERIFY2(Err().descripcion.contains("CdFin", Qt::CaseInsensitive), qPrintable(Err().descripcion));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Finca")).toInt(), 0);
}

// A text with a NUL character is refused with a clear message, writing and reading.
void TstDatos::textoConNulo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("kum_prueba");
    QVERIFY(CreaTablaSiFalta(b, "Finca", kCampos, {}));
    // Joined from pieces because a plain literal would end at its NUL. The result has three
    // characters, which fit in CdFin, so the length rule cannot be what refuses it.
    const QString conNulo = QString("A") + QChar(0) + "B";
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Finca") + " (CdFin) VALUES (?)", { conNulo }));
    QCOMPARE(Err().descripcion, QString("El texto contiene un carácter nulo (código 0), que la base de datos no admite."));
    QVERIFY(!Consulta(b, "SELECT * FROM " + b.tabla("Finca") + " WHERE CdFin = ?", { conNulo }));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Finca")).toInt(), 0);
}

void TstDatos::camposEIndices()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex_emp01");
    QVERIFY(CreaTablaSiFalta(b, "Cuenta", {{"CdCta", "text", 12, ""}}, {{"Cuenta", "CdCta", true}}));
    // This call takes the size as text, unlike CampoDef and AnadeCampoSiFalta, which take a
    // number. The type is accepted in capitals too.
    QVERIFY(AnadeCampo(b, "Cuenta", "CtaGasto", "TEXT", "12", ""));
    QVERIFY(ExisteCampo(b, "Cuenta", "ctagasto"));
    QVERIFY(AnadeCampo(b, "Cuenta", "Marca", "text", "1", "'N'"));
    // Marca is not given, so the N read back next comes from the default of a field added after
    // the table was made.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Cuenta") + " (CdCta) VALUES (?)", {QString("4300001")}));
    QCOMPARE(ValorUnico(b, "SELECT Marca FROM " + b.tabla("Cuenta")).toString(), QString("N"));
    // Adding an existing field says so and is not a failure.
    e.cajas().ok();
    QVERIFY(AnadeCampo(b, "Cuenta", "CtaGasto", "text", "12", ""));
    QCOMPARE(e.cajas().textos().value(0), QString("El campo CtaGasto en la Tabla Cuenta ya existe. Reviselo"));
    // Unlike AnadeCampo, this one passes over an existing field without a box; the count at the
    // end of the test would show 2 otherwise.
    QVERIFY(AnadeCampoSiFalta(b, "Cuenta", "CtaGasto", "text", true, 12, ""));
    QVERIFY(AnadeCampoSiFalta(b, "Cuenta", "Saldo", "moneda", false, 0, ""));
    QVERIFY(ExisteCampo(b, "Cuenta", "Saldo"));
    QVERIFY(CreaIndice(b, "Cuenta", "PorGasto", "CtaGasto, CdCta", false));
    // Asking for an index that is already there counts as success, so setup code can be run again.
    QVERIFY(CreaIndice(b, "Cuenta", "PorGasto", "CtaGasto, CdCta", false));
    // PorGasto goes before the field it covers: SQLite's own DROP COLUMN refuses a field that an
    // index still uses.
    QVERIFY(BorraIndice(b, "Cuenta", "PorGasto"));
    QVERIFY(BorraIndice(b, "Cuenta", "PK_CUENTA"));
    QVERIFY(BorraCampo(b, "Cuenta", "CtaGasto"));
    QVERIFY(!ExisteCampo(b, "Cuenta", "CtaGasto"));
    // Dropping a field that has gone is a success, and the same holds for the table below.
    QVERIFY(BorraCampo(b, "Cuenta", "CtaGasto"));
    QVERIFY(BorraTabla(b, "Cuenta"));
    QVERIFY(!ExisteTabla(b, "Cuenta"));
    QVERIFY(BorraTabla(b, "Cuenta"));
    // Of all the calls above, only the repeated AnadeCampo showed a box.
    QCOMPARE(e.cajas().cajas().size(), 1);
}

void TstDatos::tipoDesconocido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("kum_prueba");
    QVERIFY(CreaTablaConClave(b, "Cambio"));
    e.cajas().ok();
    QVERIFY(!AnadeCampo(b, "CAMBIO", "Moneda", "varchar", "3", ""));
    // value(0) gives an empty Caja when no box was shown, so the test then fails on a comparison
    // instead of reading past the end of the list.
    const Caja c = e.cajas().cajas().value(0);
    // Wording, style and title differ between the engines. The table appears as the caller wrote
    // it, CAMBIO, though it was created as Cambio.
    if (motor == Motor::SQLite) {
        QCOMPARE(c.texto.trimmed(), QString("Tipo Dato del Campo Moneda en Tabla CAMBIO no definido."));
        QCOMPARE(c.estilo, 48);
    } else {
        QCOMPARE(c.texto.trimmed(), QString("Tipo de Datos del Campo Moneda en la Tabla CAMBIO no definido."));
        QCOMPARE(c.estilo, 16);
        QCOMPARE(c.titulo, QString("Error"));
    }
    QVERIFY(!ExisteCampo(b, "Cambio", "Moneda"));
}

// Boxes said inside a transaction wait for the outermost one to end, whichever way,
// and keep their order; with none open they are shown at once.
void TstDatos::avisosTrasLaTransaccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Sesion* sesion = &s.sesion();
    // Notes any box shown while a transaction of this session is open; the last check of the test
    // wants that list empty.
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    e.cajas().aceptaAvisos();
    MensajeFueraDeTransaccion(sesion, "fuera");
    // textos() gives the bare message, without the line breaks that the box's own texto carries
    // further down.
    QCOMPARE(e.cajas().textos(), QStringList { "fuera" });
    // With true the outer transaction is confirmed; with false it is left to roll back when its
    // scope ends. The three boxes must be the same in both.
    for (const bool confirma : { true, false }) {
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        {
            Transaccion t(sesion);
            QVERIFY(t.activa());
            MensajeFueraDeTransaccion(sesion, "uno", vbCritical, "Título");
            {
                Transaccion paso(sesion);
                QVERIFY(paso.activa());
                CajaFueraDeTransaccion(sesion, "dos", vbOKOnly, "Caja");
                PonErr(E_FAIL_, "Prueba", "tres");
                // The error has to be captured during this call: Err is cleared on the next line,
                // yet the box shown later must still say tres.
                ErrorFueraDeTransaccion(sesion);
                LimpiaErr();
                // Undoes the inner step only. The two boxes said within it are kept and still wait
                // for the outer transaction.
                paso.deshace();
            }
            QVERIFY(e.cajas().cajas().isEmpty());
            if (confirma)
                QVERIFY(t.confirma());
        }
        const QList<Caja> c = e.cajas().cajas();
        QCOMPARE(c.size(), 3);
        // MensajeFueraDeTransaccion pads its text with six line breaks before and five after,
        // while CajaFueraDeTransaccion shows its text as given, as dos proves.
        QCOMPARE(c.at(0).texto, SaltosDeLinea(6) + "uno" + SaltosDeLinea(5));
        QCOMPARE(c.at(0).titulo, QString("Título"));
        QCOMPARE(c.at(0).estilo, int(vbCritical));
        QCOMPARE(c.at(1).texto, QString("dos"));
        QVERIFY(c.at(2).texto.contains("Descripción < tres >"));
    }
    // A run the user cancelled shows no error box, as MuestraErrorProducido.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    PonErr(ErrCanceladoUsuario, "Prueba", "cancelado");
    ErrorFueraDeTransaccion(sesion);
    QVERIFY(e.cajas().cajas().isEmpty());
    LimpiaErr();
    QVERIFY(vigia.dentro().isEmpty());
}

// The server's notices do not reach the terminal, on the session's connection nor on
// its second one; a refused statement is still told.
void TstDatos::avisosDelServidor()
{
    if (!ServidorPg::disponible())
        QSKIP(qPrintable(ServidorPg::motivo()));
    EntornoPrueba e;
    SesionPrueba s(e, Motor::PostgreSQL);
    // Called for its effect alone: the base has to be set up before its schema is named in the
    // statements below.
    s.base(QStringLiteral("avisos"));
    QVERIFY(s.disponible());
    const QByteArray salida = QFile::encodeName(e.ruta(QStringLiteral("stderr.txt")));
    // Empties what is already buffered, so that earlier output goes to the real stderr and not
    // into the file.
    fflush(stderr);
    // Keeps a second descriptor on the real stderr, the only way back to it once descriptor 2
    // points to the file.
    const int antes = ::dup(2);
    const int fichero = ::open(salida.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(antes >= 0 && fichero >= 0);
    ::dup2(fichero, 2);
    // Results are gathered here and compared after stderr is restored. A failing QVERIFY leaves
    // the function at once, which would leave descriptor 2 pointing to the file for the tests that
    // follow.
    QStringList hechas;
    for (const QSqlDatabase& db : { s.sesion().db(), s.sesion().conexionAparte() }) {
        // Run twice so that the second one surely finds the schema in place, which is when
        // PostgreSQL sends its NOTICE.
        for (int i = 0; i < 2; ++i)
            hechas << QString::number(EjecutaEn(db, Motor::PostgreSQL, QStringLiteral("CREATE SCHEMA IF NOT EXISTS avisos")));
        // Without IF NOT EXISTS the existing schema makes this an error, so it must report 0.
        hechas << QString::number(EjecutaEn(db, Motor::PostgreSQL, QStringLiteral("CREATE SCHEMA avisos")));
    }
    // Flushed while descriptor 2 is still the file; afterwards the buffered text would go to the
    // real stderr and escape the check.
    fflush(stderr);
    ::dup2(antes, 2);
    ::close(antes);
    ::close(fichero);
    QFile f(QString::fromLocal8Bit(salida));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray escrito = f.readAll();
    QVERIFY2(!escrito.contains("NOTICE"), escrito.constData());
    // For each of the two connections: two accepted statements, then a refused one.
    QCOMPARE(hechas, QStringList({ "1", "1", "0", "1", "1", "0" }));
    LimpiaErr();
}

void TstDatos::tablaAMedias()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("kum_prueba");
    e.cajas().ok();
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    // A refused row leaves no table behind, so a later call builds it whole.
    QVERIFY(!CreaTablaSiFalta(b, "Concpto", {{"CdFin", "text", 3, ""}, {"Malo", "varchar", 3, ""}}, {}));
    QVERIFY(!ExisteTabla(b, "Concpto"));
    // Its box came once the table was rolled back.
    QCOMPARE(vigia.profundidades(), QList<int> { 0 });
    QVERIFY(CreaTablaSiFalta(b, "Concpto", {{"CdFin", "text", 3, ""}, {"Bueno", "text", 3, ""}}, {}));
    QVERIFY(ExisteCampo(b, "Concpto", "Bueno"));
    // A failing index undoes the table too.
    e.cajas().ok();
    // The table itself is valid; only the index fails, as it names a field that does not exist.
    QVERIFY(!CreaTablaSiFalta(b, "Otra", {{"A", "text", 3, ""}}, {{"Mal", "NoHay", false}}));
    QVERIFY(!ExisteTabla(b, "Otra"));
}

// Adds its own rows instead of calling FilasMotor because it needs a second column: each engine is
// tried with and without a CatalogoApertura, four rows in all.
void TstDatos::existenciaEnElCatalogo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("enApertura");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::newRow(qPrintable(QString(nombre) + " asked")) << int(m) << false;
        QTest::newRow(qPrintable(QString(nombre) + " while opening")) << int(m) << true;
    }
}

// On the server any object of the schema's catalogue counts as a table; a field asked
// of a table that is not there is a failure shown, not a plain no.
void TstDatos::existenciaEnElCatalogo()
{
    VELMOR_MOTOR();
    QFETCH(bool, enApertura);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("kum_prueba");
    QVERIFY(CreaTablaSiFalta(b, "Finca", {{"CdFin", "text", 3, ""}}, {}));
    QVERIFY(Ejecuta(b, "CREATE VIEW " + b.tabla("VFinca") + " AS SELECT CdFin FROM " + b.tabla("Finca")));
    // Held in an optional so that, when used, it lives until the test ends and covers every
    // question below. The answers must be the same with it and without it.
    std::optional<CatalogoApertura> apertura;
    if (enApertura)
        apertura.emplace(b);
    const bool servidor = motor == Motor::PostgreSQL;
    // The view counts as a table on PostgreSQL and not on SQLite.
    QCOMPARE(ExisteTabla(b, "vfinca"), servidor);
    // Nothing in the test creates LG_CDFIN by name; on the server it is expected to be found all
    // the same.
    QCOMPARE(ExisteTabla(b, "LG_CDFIN"), servidor);
    QVERIFY(!ExisteTabla(b, "NoHay"));
    QVERIFY(e.cajas().cajas().isEmpty());
    e.cajas().ok();
    QVERIFY(!ExisteCampo(b, "NoHay", "CdFin"));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    // The table exists and only the field is missing, so this is a plain no and the count of boxes
    // stays at 1.
    QVERIFY(!ExisteCampo(b, "Finca", "Otro"));
    QCOMPARE(e.cajas().cajas().size(), 1);
}

void TstDatos::recordsets()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaSiFalta(b, "GranGuia", {{"Aplica", "text", 10, ""}, {"Clave", "text", 80, ""}, {"Cosa", "memo", 0, ""}},
                             {{"GranGuia", "Aplica, Clave", true}}));
    {
        auto rs = AbreRecordsetEditable(b, "GranGuia", "Aplica = ?", {QString("KUM")});
        QVERIFY(rs);
        // An empty set stands at both ends at once.
        QVERIFY(rs->EOF_() && rs->BOF());
        for (int i = 1; i <= 3; ++i) {
            rs->AddNew();
            rs->setValor("Aplica", "KUM");
            // The apostrophes and angle quotes must reach the base as data and not break the
            // statement that Update sends.
            rs->setValor("Clave", QString("Clave «%1» con 'comilla'").arg(i));
            rs->setValor("Cosa", QString::number(i * 10));
            QVERIFY(rs->Update());
            // The number of the new row can be read straight after Update, without opening the set
            // again.
            QVERIFY(rs->entero("RECNO") > 0);
        }
        rs->MoveFirst();
        // Setting a value on the current row starts the edit; no separate call is needed. The
        // first row goes from 10 to 99 and the last, 30, is then deleted, which leaves 99 and 20.
        rs->setValor("Cosa", "99");
        QVERIFY(rs->Update());
        rs->MoveLast();
        QVERIFY(rs->Delete());
        // A refused write leaves the set usable.
        rs->AddNew();
        rs->setValor("Aplica", "KUM");
        // The second row already holds this key under KUM, so the unique index on Aplica and Clave
        // refuses it.
        rs->setValor("Clave", QString("Clave «2» con 'comilla'"));
        QVERIFY(!rs->Update());
        QCOMPARE(Err().numero, ErrClaveDuplicada);
        rs->Close();
    }
    auto rs = AbreRecordsetLectura(b, "SELECT Clave, Cosa FROM " + b.tabla("GranGuia") + " ORDER BY Clave");
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 2);
    rs->MoveLast();
    QCOMPARE(rs->texto("cosa"), QString("20"));
    rs->MoveFirst();
    QCOMPARE(rs->texto("COSA"), QString("99"));
    rs->MovePrevious();
    QVERIFY(rs->BOF());
    // The search starts with the set before its first row, where MovePrevious left it, and must
    // still find the match.
    QVERIFY(rs->Find([](const RsBase& r) { return r.texto("Cosa") == "20"; }));
    // false sorts downwards and leaves the set on its first row, so 99 comes before 20.
    rs->Sort("Cosa", false);
    QCOMPARE(rs->texto("Cosa"), QString("99"));
    rs->Filter([](const RsBase& r) { return r.texto("Cosa") == "20"; });
    QCOMPARE(rs->RecordCount(), 1);

    // A statement the engine refuses: the error box, and no set.
    e.cajas().ok();
    QVERIFY(!AbreRecordsetLectura(b, "SELEC * FROM " + b.tabla("GranGuia")));
    QCOMPARE(e.cajas().cajas().value(0).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(Err().numero, ErrSentenciaRechazada);
}

void TstDatos::transaccionAnidada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    // Both bases belong to one session, so a single Transaccion covers writes to either of them.
    Base a = s.base("kum_emp01");
    Base c = s.base("dalvex_emp01");
    QVERIFY(CreaTablaSiFalta(a, "T1", {{"V", "long", 0, ""}}, {}));
    QVERIFY(CreaTablaSiFalta(c, "T2", {{"V", "long", 0, ""}}, {}));
    {
        Transaccion t(&s.sesion());
        QVERIFY(Ejecuta(a, "INSERT INTO " + a.tabla("T1") + " (V) VALUES (1)"));
        {
            Transaccion interior(&s.sesion());
            QVERIFY(Ejecuta(c, "INSERT INTO " + c.tabla("T2") + " (V) VALUES (2)"));
            // rolled back at the end of the scope
        }
        QVERIFY(Ejecuta(c, "INSERT INTO " + c.tabla("T2") + " (V) VALUES (3)"));
        QVERIFY(t.confirma());
    }
    // The 2 went with the inner transaction and the 3, written after it in the outer one, stayed.
    QCOMPARE(ValorUnico(c, "SELECT SUM(V) FROM " + c.tabla("T2")).toInt(), 3);
    {
        // Both bases in one transaction: nothing of it stays after a rollback.
        Transaccion t(&s.sesion());
        QVERIFY(Ejecuta(a, "INSERT INTO " + a.tabla("T1") + " (V) VALUES (10)"));
        QVERIFY(Ejecuta(c, "INSERT INTO " + c.tabla("T2") + " (V) VALUES (10)"));
    }
    // The 10 was rolled back in both bases, leaving the earlier 1 here and 3 in the other.
    QCOMPARE(ValorUnico(a, "SELECT SUM(V) FROM " + a.tabla("T1")).toInt(), 1);
    QCOMPARE(ValorUnico(c, "SELECT SUM(V) FROM " + c.tabla("T2")).toInt(), 3);
}

void TstDatos::transaccionQueNoEmpiezaNoEscribe()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base a = s.base("kum_emp01");
    QVERIFY(CreaTablaSiFalta(a, "T1", {{"V", "long", 0, ""}}, {}));
    QSqlDatabase otra = s.sesion().conexionAparte();
    // The second connection plays another workstation. IMMEDIATE takes the write lock at once,
    // without waiting for a first write.
    QVERIFY(EjecutaEn(otra, Motor::SQLite, "BEGIN IMMEDIATE"));
    QSqlQuery espera(s.sesion().db());
    // Fifty milliseconds, so the session gives up quickly and reaches the busy box.
    QVERIFY(espera.exec("PRAGMA busy_timeout = 50"));
    // Cancel on the busy box; the other workstation has let go by then.
    e.cajas().cancela();
    OcupadaQueSuelta suelta([&] { QVERIFY(EjecutaEn(otra, Motor::SQLite, "ROLLBACK")); });
    {
        Transaccion t(&s.sesion());
        QVERIFY(!t.activa());
        // The lock is free by now, so the refusals below come from the transaction that did not
        // start and not from a busy engine.
        QVERIFY(suelta.solto());
        // What was meant for the transaction is refused, not written on its own.
        QVERIFY(!Ejecuta(a, "INSERT INTO " + a.tabla("T1") + " (V) VALUES (1)"));
        QVERIFY(!Ejecuta(a, "DELETE FROM " + a.tabla("T1")));
        QVERIFY(!t.confirma());
    }
    // A transaction that failed to start must not leave the depth raised, or the later writes
    // would go on being refused.
    QCOMPARE(s.sesion().profundidad(), 0);
    QCOMPARE(ValorUnico(a, "SELECT COUNT(*) FROM " + a.tabla("T1")).toInt(), 0);
    // Once it is gone the session writes again.
    QVERIFY(Ejecuta(a, "INSERT INTO " + a.tabla("T1") + " (V) VALUES (2)"));
    {
        Transaccion t(&s.sesion());
        QVERIFY(t.activa());
        QVERIFY(Ejecuta(a, "INSERT INTO " + a.tabla("T1") + " (V) VALUES (3)"));
        QVERIFY(t.confirma());
    }
    // 2 written on its own plus 3 from the confirmed transaction; the refused 1 is not there.
    QCOMPARE(ValorUnico(a, "SELECT SUM(V) FROM " + a.tabla("T1")).toInt(), 5);
}

// Work on the workstation's own base neither waits for another workstation writing a
// shared base nor holds it up.
void TstDatos::transaccionSoloLoEscrito()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base compartida = s.base("kum_emp01");
    Base propia = s.base("comodos");
    QVERIFY(CreaTablaSiFalta(compartida, "T1", {{"V", "long", 0, ""}}, {}));
    QVERIFY(CreaTablaSiFalta(propia, "T2", {{"V", "long", 0, ""}}, {}));
    QSqlDatabase otra = s.sesion().conexionAparte();
    // A short wait, so that if the session did hold up this connection, its writes below would
    // fail soon instead of hanging the test.
    QVERIFY(EjecutaEn(otra, Motor::SQLite, "PRAGMA busy_timeout = 50"));
    QVERIFY(EjecutaEn(otra, Motor::SQLite, "BEGIN"));
    // After a plain BEGIN it is this insert that takes the write lock, and only on the shared
    // base.
    QVERIFY(EjecutaEn(otra, Motor::SQLite, "INSERT INTO " + compartida.tabla("T1") + " (V) VALUES (1)"));
    {
        // Starts although the other connection is in the middle of writing the shared base, since
        // SoloLoEscrito locks a base only when it is written.
        Transaccion t(&s.sesion(), BloqueoTransaccion::SoloLoEscrito);
        QVERIFY(t.activa());
        QVERIFY(Ejecuta(propia, "INSERT INTO " + propia.tabla("T2") + " (V) VALUES (2)"));
        // The other connection commits and writes again while this transaction is still open,
        // which shows that it holds nothing on the shared base.
        QVERIFY(EjecutaEn(otra, Motor::SQLite, "COMMIT"));
        QVERIFY(EjecutaEn(otra, Motor::SQLite, "INSERT INTO " + compartida.tabla("T1") + " (V) VALUES (3)"));
        QVERIFY(t.confirma());
    }
    QVERIFY(e.cajas().cajas().isEmpty());
    // 1 from the other connection's transaction plus 3 from its later insert.
    QCOMPARE(ValorUnico(compartida, "SELECT SUM(V) FROM " + compartida.tabla("T1")).toInt(), 4);
    QCOMPARE(ValorUnico(propia, "SELECT SUM(V) FROM " + propia.tabla("T2")).toInt(), 2);
}

void TstDatos::importeExacto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("kum_prueba");
    QVERIFY(CreaTablaSiFalta(b, "M", {{"Imp", "currency", 0, ""}}, {}));
    // Sixteen digits, four of them decimals, with a decimal comma. Both amounts are bound as
    // Importe, not as a double, and must come back equal to the last digit.
    const Importe grande = *Importe::deTexto("123456789012,3456");
    const Importe centimo = *Importe::deTexto("0,01");
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("M") + " (Imp) VALUES (?)", {QVariant::fromValue(grande)}));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("M") + " (Imp) VALUES (?)", {QVariant::fromValue(centimo)}));
    // RECNO follows the order of insertion, so the large amount is read first.
    auto rs = AbreRecordsetLectura(b, "SELECT Imp FROM " + b.tabla("M") + " ORDER BY RECNO");
    QCOMPARE(rs->importe("Imp"), grande);
    rs->MoveNext();
    QCOMPARE(rs->importe("Imp"), centimo);
}

void TstDatos::editableReintentaUnaVez_data()
{
    QTest::addColumn<int>("fallos");
    QTest::addColumn<bool>("abre");
    // With one failure the second try opens the set; with two, both tries fail and a box appears.
    QTest::newRow("un fallo pasajero") << 1 << true;
    QTest::newRow("dos fallos") << 2 << false;
}

// An editable open that fails with an engine failure is tried once more at once: a
// passing failure opens the set, a lasting one shows its box.
void TstDatos::editableReintentaUnaVez()
{
    QFETCH(int, fallos);
    QFETCH(bool, abre);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaSiFalta(b, "GranGuia", {{"Aplica", "text", 10, ""}}, {}));
    // The condition is evaluated on rows, so the table needs one for falla_primero to run at all;
    // with a single row, each try uses up one failure.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("GranGuia") + " (Aplica) VALUES ('KUM')"));
    QSqlDatabase db = s.sesion().db();
    // The driver hands over a QVariant that holds the sqlite3 pointer, and constData points to
    // that pointer, hence the double indirection. The function must be registered on the session's
    // own connection, as SQLite keeps functions per connection.
    sqlite3* h = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    QVERIFY(h);
    // The engine keeps the address of the local fallos. It is declared before the session and so
    // outlives it.
    QCOMPARE(sqlite3_create_function_v2(h, "falla_primero", 0, SQLITE_UTF8, &fallos, fallaPrimero, nullptr, nullptr,
                 nullptr),
        SQLITE_OK);
    e.cajas().ok();
    auto rs = AbreRecordsetEditable(b, "GranGuia", "falla_primero() = 1");
    QCOMPARE(bool(rs), abre);
    // Zero in both rows: every planned failure was met, so the case with two failures did get its
    // second try.
    QCOMPARE(fallos, 0);
    if (abre) {
        QCOMPARE(rs->texto("Aplica"), QString("KUM"));
        QVERIFY(e.cajas().cajas().isEmpty());
        // A set opened on the second try must still be editable, not merely readable.
        rs->setValor("Aplica", "DALVEX");
        QVERIFY(rs->Update());
        rs->Close();
        QCOMPARE(ValorUnico(b, "SELECT Aplica FROM " + b.tabla("GranGuia")).toString(), QString("DALVEX"));
    } else {
        QCOMPARE(e.cajas().cajas().size(), 1);
        // The engine's busy answer, named as such.
        QCOMPARE(Err().numero, ErrBaseOcupada);
    }
}

// The user tables of a base in the order they were made; a base without any says so.
void TstDatos::listaTablas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("liqdefin");
    // The list starts with an entry so that the test can tell whether the call empties it, even
    // when it finds no tables.
    QStringList tablas { "queda fuera" };
    e.cajas().ok();
    QVERIFY(!RellenaListaTablasMdb(b, tablas));
    QVERIFY(tablas.isEmpty());
    QCOMPARE(e.cajas().textos(), QStringList { "Esa MDB no tiene ninguna Tabla" });
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbOKOnly));
    // Created against alphabetical order, so Zeta coming first can only be due to the order of
    // creation.
    QVERIFY(CreaTablaSiFalta(b, "Zeta", {{"A", "text", 1, ""}}, {}));
    QVERIFY(CreaTablaSiFalta(b, "DtsGrals", {{"A", "text", 1, ""}}, {}));
    e.cajas().limpia();
    QVERIFY(RellenaListaTablasMdb(b, tablas));
    // Exactly the two tables made here; anything the engine keeps for itself must stay out of the
    // list.
    QCOMPARE(tablas.size(), 2);
    QCOMPARE(tablas.at(0).toUpper(), QString("ZETA"));
    QCOMPARE(tablas.at(1).toUpper(), QString("DTSGRALS"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Runs with a QCoreApplication, so no display is needed; the boxes are answered by e.cajas().
QTEST_GUILESS_MAIN(TstDatos)
#include "tst_datos.moc"
