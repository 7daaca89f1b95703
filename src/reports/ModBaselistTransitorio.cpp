/*
 * Makes sure the report store holds the nine tables of kComprobaciones and the rows of the
 * built-in "MODELO" report. AbreBaselistDao first asks alDia, which only reads; if something is
 * lacking it takes a lock, opens a transaction and runs compruebaTabla over the list until one
 * check fails. Each check works in savepoints through enPaso, so a failed step is undone while
 * earlier ones stay. Missing rows go through GeneraModeloIF to the siembra functions, which insert
 * with Alta. The list order matters: seeding the model's columns also writes print definitions
 * into ADOMTOIMPRES, ADOLINIMPRES and ADOCOLIMPRES, which are checked earlier.
 */
#include "reports/ModBaselistTransitorio.h"

#include "accounting/ConstantesDalVex.h"
#include "core/AvisoTrasTransaccion.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/FunGuia.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "reports/FlsListadosAdo.h"
#include "reports/ImpresionListado.h"
#include "schema/FunDefTabla.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace velmor
{

namespace
{

// Read from the program state at each call, so the functions here follow whatever connection the
// state holds at that moment.
const Base& store() { return Estado().ConexionBaseList; }

const QString kModelo = QStringLiteral("MODELO");

// Width of the account and line code fields. Without a positive LongCdCt in the constants it falls
// back to 12, so a text field is never defined with width 0.
int longCdCt() { return Constantes().LongCdCt > 0 ? Constantes().LongCdCt : 12; }

CampoDef campoBit(const QString& nombre) { return { nombre, QStringLiteral("bit"), 0, QString() }; }

// Shared by creaLineas and actualizaLineas, so a table created now and an older one upgraded get
// the same three fields with the same width.
QList<CampoDef> camposClv()
{
    return { CampoTexto(QStringLiteral("Clv1"), longCdCt()), CampoTexto(QStringLiteral("Clv2"), longCdCt()),
        CampoTexto(QStringLiteral("Clv3"), longCdCt()) };
}

// Common path of the four model tables: it only fills a DefTabla and hands it over for the store,
// so the result is that of CreaTablaDefinida.
bool creaTabla(const QString& nombre, const QList<CampoDef>& campos, const QList<IndiceDef>& indices = {})
{
    DefTabla d;
    d.nombre = nombre;
    d.campos = campos;
    d.indices = indices;
    return CreaTablaDefinida(store(), d);
}

bool creaTxcdif()
{
    return creaTabla(QStringLiteral("TblIFtxcdif"),
        { CampoTexto(QStringLiteral("Codinforme"), 10), CampoTexto(QStringLiteral("Descripcion"), 150),
            CampoEntero(QStringLiteral("NumeroCols")), CampoFecha(QStringLiteral("Feini")),
            CampoFecha(QStringLiteral("Fefin")) },
        { { QStringLiteral("TblIFtxcdif"), QStringLiteral("Codinforme"), false } });
}

bool creaLineas()
{
    // The width is taken once and used for Linea, CondEdit and AQlinsuma alike; AQlinsuma holds
    // the code of another line, so it has to be able to hold whatever Linea can.
    const int l = longCdCt();
    return creaTabla(QStringLiteral("TblIFlineas"),
        QList<CampoDef> { CampoTexto(QStringLiteral("Codinforme"), 10), CampoTexto(QStringLiteral("Linea"), l),
            CampoTexto(QStringLiteral("Txlinea"), 150), CampoTexto(QStringLiteral("CondEdit"), l),
            CampoTexto(QStringLiteral("AQlinsuma"), l), CampoTexto(QStringLiteral("Signo"), 1),
            CampoTexto(QStringLiteral("Fuente"), 125), campoBit(QStringLiteral("Cursiva")),
            campoBit(QStringLiteral("Negrita")), campoBit(QStringLiteral("Subrayado")),
            CampoEntero(QStringLiteral("Tamaño")) }
            + camposClv(),
        { { QStringLiteral("TblIFlineas"), QStringLiteral("Codinforme, Linea"), false } });
}

bool creaTxCols()
{
    return creaTabla(QStringLiteral("TblIFTxCols"),
        { CampoTexto(QStringLiteral("Codinforme"), 10), CampoEntero(QStringLiteral("Orden")),
            CampoEntero(QStringLiteral("columna")), CampoTexto(QStringLiteral("txColumna"), 50),
            CampoTexto(QStringLiteral("TipField"), 2), CampoEntero(QStringLiteral("Size")),
            CampoTexto(QStringLiteral("DATO"), 10), CampoEntero(QStringLiteral("Coef")),
            CampoEntero(QStringLiteral("Coloper1")), CampoTexto(QStringLiteral("Operador"), 1),
            CampoEntero(QStringLiteral("Coloper2")), CampoTexto(QStringLiteral("LineaFija"), longCdCt()) },
        { { QStringLiteral("TblIFTxCols"), QStringLiteral("Codinforme, Orden"), false } });
}

bool creaCtaCol()
{
    return creaTabla(QStringLiteral("TblIFctacol"),
        { CampoTexto(QStringLiteral("Codinforme"), 10), CampoTexto(QStringLiteral("CtaCon"), longCdCt()),
            CampoTexto(QStringLiteral("Linea"), longCdCt()) },
        { { QStringLiteral("TblIFctacol"), QStringLiteral("Codinforme"), false } });
}

int camposDe(const QString& tabla)
{
    // The condition is false for every row, so the query brings no data, yet its record still
    // describes the fields and can be counted. A failed query gives -1, which no real table can
    // return.
    auto q = Consulta(store(), QStringLiteral("SELECT * FROM ") + store().tabla(tabla) + QStringLiteral(" WHERE 1 = 0"));
    return q ? q->record().count() : -1;
}

// The older lines table, twelve fields, gets the three keys.
bool actualizaLineas()
{
    // Only a count of exactly 12 means the older table. A failed count (-1) also leaves here as
    // nothing to upgrade, and the read check that follows in compruebaTabla decides.
    if (camposDe(QStringLiteral("TblIFlineas")) != 12)
        return true;
    // The three fields must arrive together: with only one added the count would be 13 and a later
    // pass would no longer recognise the table as old. The savepoint around this step in
    // compruebaTabla undoes a partial upgrade.
    for (const CampoDef& c : camposClv())
        if (!AnadeCampo(store(), QStringLiteral("TblIFlineas"), c.nombre, QStringLiteral("text"), QString::number(c.tamano)))
            return false;
    return true;
}

bool tieneModelo(const QString& tabla, bool* ok)
{
    // A valid value means at least one row. False alone is ambiguous, so callers look at *ok to
    // tell "no rows" from a query that failed.
    return ValorUnico(store(),
        QStringLiteral("SELECT 1 FROM ") + store().tabla(tabla) + QStringLiteral(" WHERE Codinforme = ?"), { kModelo }, ok)
        .isValid();
}

// Runs a statement prepared once for many rows; false with the error pending.
class Alta
{
public:
    // Prepares one INSERT for the given fields. A failure leaves its error pending and m_ok false,
    // so the object can still be called and simply answers false.
    Alta(const QString& tabla, const QStringList& campos)
        : m_q(store().db())
    {
        QStringList marcas;
        // One marker for each field: three fields give "VALUES (?, ?, ?)".
        for (qsizetype i = 0; i < campos.size(); ++i)
            marcas << QStringLiteral("?");
        m_ok = m_q.prepare(QStringLiteral("INSERT INTO ") + store().tabla(tabla) + QStringLiteral(" (")
            + campos.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", "))
            + QLatin1Char(')'));
        if (!m_ok)
            PonErrDeSql(m_q.lastError());
    }
    // Inserts one row. The values are bound by position, so they must come in the order and number
    // of the fields given to the constructor; each is first converted for the store's engine.
    bool operator()(const QVariantList& valores)
    {
        if (!m_ok)
            return false;
        for (const QVariant& v : valores)
            m_q.addBindValue(ValorParaMotor(store().motor(), v));
        if (m_q.exec())
            return true;
        PonErrDeSql(m_q.lastError());
        return false;
    }

private:
    QSqlQuery m_q;
    bool m_ok = false;
};

// One line of the model. The field suma names the code of another line in the same list: "01"
// points to "09", "09" to "111" and "111" to "30", which has none. The field total only sets the
// style in siembraLineas, which is why "01" carries it too.
struct LineaModelo {
    const char* linea;
    const char* texto;
    const char* suma;
    bool total;
};

// clang-format off
constexpr LineaModelo kLineas[] = {
    { "01", "Ventas del grupo 70", "09", true },
    { "02", "Otros Ingresos Grupo 7", "09", false },
    { "09", "Total Ingresos", "111", true },
    { "10", "Compras del grupo 60", "111", false },
    { "11", "Diferencia existencias del grupo 61 y 71", "111", false },
    { "111", "Margen Bruto", "30", true },
    { "12", "Trabajos servicios y suministros 62", "191", false },
    { "13", "Tributos", "191", false },
    { "14", "Sueldos y Salario del grupo 64", "191", false },
    { "15", "Trasportes y fletes del grupo 65", "191", false },
    { "16", "Gastos financieros del grupo 66", "191", false },
    { "17", "Perdidas procedentes del inmovilizado etc ", "191", false },
    { "18", "Amortizaciones del grupo 68", "191", false },
    { "19", "Dotaciones del grupo 69", "191", false },
    { "191", "Total Gastos", "30", true },
    { "30", "Resultados", nullptr, true },
};
// clang-format on

QVariant texto(const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); }

// The one header row of the model. Its 6 columns must agree with the six rows of siembraColumnas;
// the fields Feini and Fefin are not listed and stay unset.
bool siembraCabecera()
{
    Alta alta(QStringLiteral("TblIFtxcdif"),
        { QStringLiteral("Codinforme"), QStringLiteral("Descripcion"), QStringLiteral("NumeroCols") });
    return alta({ kModelo,
        QStringLiteral("MODELO INFORME DE PYGA MES Y ACUMULADO Y % SOBRE LA VENTA A NIVEL DE 2 DIGITOS"), 6 });
}

// Writes kLineas in list order, stopping at the first row that fails; the caller's savepoint then
// removes the rows already written.
bool siembraLineas()
{
    Alta alta(QStringLiteral("TblIFlineas"),
        { QStringLiteral("Codinforme"), QStringLiteral("Linea"), QStringLiteral("Txlinea"), QStringLiteral("AQlinsuma"),
            QStringLiteral("Fuente"), QStringLiteral("Cursiva"), QStringLiteral("Negrita"), QStringLiteral("Subrayado"),
            QStringLiteral("CondEdit"), QStringLiteral("Tamaño") });
    qint16 contador = 0;
    for (const LineaModelo& l : kLineas) {
        // The counter is padded to five digits and grows by 3, so the first line gets "00000", the
        // second "00003" and the sixteenth "00045".
        const QString cond = QStringLiteral("%1").arg(contador, 5, 10, QLatin1Char('0'));
        contador += 3;
        // Values in the order of the field list above: italic follows l.total, bold is true for
        // every line and underline false, and the size is 9 for a marked line and 8 for the
        // others.
        if (!alta({ kModelo, texto(l.linea), texto(l.texto), texto(l.suma), QStringLiteral("Arial"), l.total, true,
                false, cond, l.total ? 9 : 8 }))
            return false;
    }
    return true;
}

// Seeds the six columns and then their print definitions. Columns 4 and 6 are percentages: they
// name column 3 or 5 as both operands, "%" as operator and "01", the sales line, as fixed line.
bool siembraColumnas()
{
    Alta alta(QStringLiteral("TblIFTxCols"),
        { QStringLiteral("Codinforme"), QStringLiteral("Orden"), QStringLiteral("columna"), QStringLiteral("txColumna"),
            QStringLiteral("TipField"), QStringLiteral("Size"), QStringLiteral("DATO"), QStringLiteral("Coef"),
            QStringLiteral("Coloper1"), QStringLiteral("Operador"), QStringLiteral("Coloper2"),
            QStringLiteral("LineaFija") });
    // An invalid QVariant stands for a field left unset in the row.
    const QVariant n;
    const QString vacio = QStringLiteral(""); // the empty text, not an unset value
    const QList<QVariantList> filas = {
        { kModelo, 1, 1, QStringLiteral("Codigo"), QStringLiteral("10"), 5, vacio, n, n, n, n, n },
        { kModelo, 2, 2, QStringLiteral("Descripcion "), QStringLiteral("10"), 50, vacio, n, n, n, n, n },
        { kModelo, 3, 3, QStringLiteral("Importe Mes"), QStringLiteral("7"), 10, QStringLiteral("MMT"), -1, n, n, n, n },
        { kModelo, 4, 4, QStringLiteral("% S/Venta"), QStringLiteral("7"), 8, vacio, n, 3, QStringLiteral("%"), 3,
            QStringLiteral("01") },
        { kModelo, 5, 5, QStringLiteral("Importe Acum"), QStringLiteral("7"), 10, QStringLiteral("SF"), -1, n, n, n, n },
        { kModelo, 6, 6, QStringLiteral("% S/vta A"), QStringLiteral("7"), 8, vacio, n, 5, QStringLiteral("%"), 5,
            QStringLiteral("01") },
    };
    for (const QVariantList& f : filas)
        if (!alta(f))
            return false;
    // Must come after the inserts, because the print definitions are built by reading back the
    // TblIFTxCols rows just written. A failure here makes the whole seeding fail.
    return GeneraDefImpresionModeloIF();
}

// Links two-digit account groups to model lines: 70 goes to "01", 72 to 79 all go to "02", and 60
// to 69 go one by one to "10" to "19", so 64 lands on "14". That makes 19 rows.
bool siembraCuentas()
{
    Alta alta(QStringLiteral("TblIFctacol"), { QStringLiteral("Codinforme"), QStringLiteral("CtaCon"), QStringLiteral("Linea") });
    QList<std::pair<const char*, const char*>> filas = { { "70", "01" } };
    for (const char* c : { "72", "73", "74", "75", "76", "77", "78", "79" })
        filas.append(std::make_pair(c, "02"));
    for (const auto& f : std::initializer_list<std::pair<const char*, const char*>> { { "60", "10" }, { "61", "11" },
             { "62", "12" }, { "63", "13" }, { "64", "14" }, { "65", "15" }, { "66", "16" }, { "67", "17" },
             { "68", "18" }, { "69", "19" } })
        filas.append(f);
    for (const auto& f : filas)
        if (!alta({ kModelo, QString::fromLatin1(f.first), QString::fromLatin1(f.second) }))
            return false;
    return true;
}

// The model's columns that figure nothing, as earlier seedings left them: unset.
const QString kDatoSinFijar = QStringLiteral(" WHERE Codinforme = ? AND DATO IS NULL AND Orden IN (1, 2, 4, 6)");

// Read-only test used by alDia. It shares its condition with fijaDatoVacio, so what it finds is
// exactly what the update changes; columns 3 and 5, which carry a DATO code, are outside it.
bool hayDatoSinFijar(bool* ok)
{
    return ValorUnico(store(),
        QStringLiteral("SELECT 1 FROM ") + store().tabla(QStringLiteral("TblIFTxCols")) + kDatoSinFijar, { kModelo }, ok)
        .isValid();
}

bool fijaDatoVacio()
{
    // The values follow the markers in the text: first the new DATO, then the report code inside
    // kDatoSinFijar. Once the rows are updated they no longer match DATO IS NULL, so repeating it
    // is harmless.
    return Ejecuta(store(),
        QStringLiteral("UPDATE ") + store().tabla(QStringLiteral("TblIFTxCols")) + QStringLiteral(" SET DATO = ?")
            + kDatoSinFijar,
        { QStringLiteral(""), kModelo });
}

// One entry of the list of checks: the table, the function that creates it, and the text and kind
// of box shown when the check fails.
struct Comprobacion {
    const char* tabla;
    bool (*crea)();
    const char* texto;
    bool caja; // the box to tell Velmor; else a plain message
    bool modelo; // a model table: its "MODELO" rows are seeded when missing
};

// The order matters: the access test is tried only on a table that exists.
bool existeYAccesible(const QString& t) { return ExisteTabla(store(), t) && TablaAccesible(store(), t); }

// A step of a check in its own savepoint: kept when it succeeds, undone (its error
// pending) when it fails, so that nothing is left half made.
bool enPaso(const std::function<bool()>& paso)
{
    // Without an active savepoint the step is not run at all, since its changes could not be
    // undone on their own.
    Transaccion t(store().sesion());
    if (!t.activa())
        return false;
    // A step that succeeds but cannot be confirmed falls through to the undo, like one that
    // failed.
    if (paso() && t.confirma())
        return true;
    t.deshace();
    return false;
}

// One check. A missing table is created, then given its rows; a failure there, or in
// the upgrade of a found table, is told with the error box. A found table that cannot
// be read fails with nothing told here. A found model table that cannot take its rows
// has the error told and still passes.
bool compruebaTabla(const Comprobacion& c)
{
    // The two lambdas below are steps for enPaso. Both refer to t, so they are valid only while
    // this call lasts.
    const QString t = QString::fromLatin1(c.tabla);
    const auto accesible = [&] { return TablaAccesible(store(), t); };
    const auto modelo = [&] {
        bool ok = false;
        // Three cases: rows found, nothing to seed; the query failed, the step fails without
        // seeding, as a second copy of the rows might result; no rows, they are seeded.
        if (!tieneModelo(t, &ok) && (!ok || !GeneraModeloIF(t)))
            return false;
        // Only the column table needs its unset DATO fields filled, also when its rows were there
        // before. The other tables pass at this point.
        return t != QLatin1String("TblIFTxCols") || fijaDatoVacio();
    };
    if (!ExisteTabla(store(), t)) {
        // The builder has told its own failure.
        if (!enPaso(c.crea))
            return false;
        // Creation was already kept by its own savepoint. If the seeding fails the empty table
        // stays, and the next opening takes the found-table path and tries the rows again.
        if (enPaso(accesible) && (!c.modelo || enPaso(modelo)))
            return true;
        ErrorFueraDeTransaccion(store().sesion());
        return false;
    }
    // The upgrade runs before the model step, so an older lines table has its three keys before
    // any row is added to it.
    if (t == QLatin1String("TblIFlineas") && !enPaso(actualizaLineas)) {
        ErrorFueraDeTransaccion(store().sesion());
        return false;
    }
    if (!enPaso(accesible))
        return false;
    // The result stays true, so the loop in AbreBaselistDao goes on to the remaining tables. The
    // rows are still missing, so alDia will answer false at the next opening and they are tried
    // again.
    if (c.modelo && !enPaso(modelo))
        ErrorFueraDeTransaccion(store().sesion());
    return true;
}

// clang-format off
const Comprobacion kComprobaciones[] = {
    { "TBLRCOLORS", OpenTblRcolors, "No ha podido generarse la tabla Colores para Visualizaciones y listados (DAO):", true, false },
    { "ADOCOLIMPRES", OpenAdoColImpres, "No ha podido generarse la tabla de definicion de Columnas del Informe (DAO):", true, false },
    { "ADOLINIMPRES", OpenAdoLinImpres, "No ha podido generarse la tabla de definicion de impresoras (DAO):", true, false },
    { "ADOMTOIMPRES", OpenAdoMtoImpres, "No ha podido generarse la tabla de definicion de LOS MAESTROS del Informe (DAO):", true, false },
    { "TblIFtxcdif", creaTxcdif, "error apartura tabla TXcdif (DAO)", false, true },
    { "TblIFlineas", creaLineas, "error apertura tabla lineas (DAO)", false, true },
    { "TblIFTxCols", creaTxCols, "error apertura tabla columnas (DAO)", false, true },
    { "TblIFctacol", creaCtaCol, "error apertura tabla cuentas (DAO)", false, true },
    { "TBLDATOSLIS", OpenTblDatosLis, "error apertura tabla Datos para listados (DAO)", false, false },
};
// clang-format on

// Every table there, current and holding its model rows: nothing to lock or write.
bool alDia()
{
    // Any doubt answers false: a missing table, an unreadable one, absent model rows or a query
    // that failed. The cost of a false is only a pass through the checks under the lock.
    for (const Comprobacion& c : kComprobaciones) {
        const QString t = QString::fromLatin1(c.tabla);
        if (!existeYAccesible(t))
            return false;
        bool ok = false;
        if (c.modelo && (!tieneModelo(t, &ok) || !ok))
            return false;
    }
    bool ok = false;
    if (hayDatoSinFijar(&ok) || !ok)
        return false;
    // The last two conditions are that the lines table is not the twelve-field one and that
    // TBLDATOSLIS holds at least one row.
    return camposDe(QStringLiteral("TblIFlineas")) != 12
        && ValorUnico(store(), QStringLiteral("SELECT 1 FROM ") + store().tabla(QStringLiteral("TBLDATOSLIS"))).isValid();
}

} // namespace

// Padding to 14 puts the variant in the fifteenth character: the 6 letters of "MODELO", 8 blanks,
// then "1".
QString CodigoImpresionModelo() { return kModelo.leftJustified(14, QLatin1Char(' ')) + QLatin1Char('1'); }

// Entry point; the argument is not used. The message of a failed check is queued inside the
// transaction and shown after it, so no workstation waits on a box while the lock is held.
bool AbreBaselistDao(bool)
{
    if (!store().valida()) {
        PonErr(E_FAIL_, QStringLiteral("AbreBaselistDao"), QStringLiteral("La Base << BaseList >> no está abierta"));
        ErrorFueraDeTransaccion(store().sesion());
        return false;
    }
    // The usual case ends here, with no lock taken and nothing written.
    if (alDia())
        return true;
    // Under the store's lock: two workstations never seed twice. What the checks made
    // stays, also when a later one fails; every box is shown once the lock is free.
    BloqueoVersion bloqueo(QStringLiteral("BASELISTDAO"), QString(), QStringLiteral("TODAS"));
    if (!bloqueo.activo())
        return false;
    Transaccion t(store().sesion());
    if (!t.activa()) {
        ErrorFueraDeTransaccion(store().sesion());
        return false;
    }
    bool hechas = true;
    // The state is not assumed from alDia: another workstation may have made the tables while this
    // one waited, so each check looks again under the lock and finds them.
    for (const Comprobacion& c : kComprobaciones) {
        if (compruebaTabla(c))
            continue;
        // The first failure ends the loop, so only one table is reported and those after it in the
        // list are not visited.
        hechas = false;
        const QString texto = QString::fromUtf8(c.texto);
        if (c.caja)
            CajaFueraDeTransaccion(store().sesion(),
                SaltosDeLinea(4) + texto + SaltosDeLinea(4) + QString(20, QLatin1Char(' '))
                    + QStringLiteral("Avisar a Velmor S.L."),
                vbCancelTryContinue + vbQuestion, QStringLiteral("'Generacion Colores para Visualizaciones'"));
        else
            CajaFueraDeTransaccion(store().sesion(), texto, vbOKOnly, QString());
        break;
    }
    // The commit comes before the release: the next workstation to get the lock already sees the
    // tables. It also runs when hechas is false, which keeps the tables that passed.
    if (t.confirma() && bloqueo.suelta())
        return hechas;
    ErrorFueraDeTransaccion(store().sesion());
    return false;
}

// Picks the seeding by exact table name. It has no savepoint of its own: compruebaTabla calls it
// inside enPaso, and another caller has to undo a half-written seeding itself.
bool GeneraModeloIF(const QString& tabla)
{
    if (tabla == QLatin1String("TblIFtxcdif"))
        return siembraCabecera();
    if (tabla == QLatin1String("TblIFlineas"))
        return siembraLineas();
    if (tabla == QLatin1String("TblIFTxCols"))
        return siembraColumnas();
    if (tabla == QLatin1String("TblIFctacol"))
        return siembraCuentas();
    return true;
}

// The master row of the current printer works as the mark that all is done: if it exists nothing
// else is looked at. Otherwise the master is added, then the body line class and the columns, each
// after asking whether it is there. The latter two are keyed by report code alone, so a second
// printer adds a master and reuses them.
bool GeneraDefImpresionModeloIF()
{
    EstadoImpresionListado& e = EstadoListado();
    if (e.ImpresoraListado.isEmpty()) {
        // No default printer: the master names none.
        const QString d = LeeWinIni(QStringLiteral("windows"), QStringLiteral("device"), QStringLiteral(" "), false);
        // The entry has the form "name,driver,port", and the part before the first comma is kept.
        // The blank default has no comma, so without a printer the name stays empty.
        if (d.contains(QLatin1Char(',')))
            e.ImpresoraListado = d.section(QLatin1Char(','), 0, 0);
    }
    const QString codigo = CodigoImpresionModelo();
    const Base& b = store();
    bool ok = false;
    // Both sides are trimmed and a null counts as empty, so a master stored without a printer name
    // matches when there is no printer.
    if (ValorUnico(b,
            QStringLiteral("SELECT 1 FROM ") + b.tabla(QStringLiteral("ADOMTOIMPRES"))
                + QStringLiteral(" WHERE Codinforme = ? AND trim(coalesce(NombreImpres, '')) = coalesce(?, '')"),
            { codigo, e.ImpresoraListado.trimmed() }, &ok)
            .isValid())
        return true;
    if (!ok)
        return false;
    if (!Alta(QStringLiteral("ADOMTOIMPRES"),
            { QStringLiteral("Codinforme"), QStringLiteral("NombreImpres"), QStringLiteral("Largo"),
                QStringLiteral("Ancho"), QStringLiteral("LineaInicio"), QStringLiteral("Orientacion") })(
            { codigo, e.ImpresoraListado, 66, 97, 0, 1 }))
        return false;
    const bool clase1 = ValorUnico(b,
        QStringLiteral("SELECT 1 FROM ") + b.tabla(QStringLiteral("ADOLINIMPRES"))
            + QStringLiteral(" WHERE Codinforme = ? AND ClaseLinea = 1"),
        { codigo }, &ok)
                            .isValid();
    if (!ok)
        return false;
    if (!clase1
        && !Alta(QStringLiteral("ADOLINIMPRES"),
            { QStringLiteral("Codinforme"), QStringLiteral("ClaseLinea"), QStringLiteral("Fuente"),
                QStringLiteral("Cursiva"), QStringLiteral("Negrita"), QStringLiteral("Subrayado"),
                QStringLiteral("Tamaño"), QStringLiteral("Colinicio"), QStringLiteral("ColFinal"),
                QStringLiteral("TxCabecera") })(
            { codigo, 1, QStringLiteral("Arial"), false, false, false, 8, 1, 1, QStringLiteral("MODELO IMPRESION") }))
        return false;

    struct ColModelo {
        QString titulo;
        int tamano;
        int tipo;
    };
    QList<ColModelo> cols;
    {
        // The columns are read whole into a list and the query closed before the inserts below
        // begin. The order is that of Recno.
        auto q = Consulta(b,
            QStringLiteral("SELECT txColumna, Size, TipField FROM ") + b.tabla(QStringLiteral("TblIFTxCols"))
                + QStringLiteral(" WHERE Codinforme = ? ORDER BY Recno"),
            { kModelo });
        if (!q)
            return false;
        while (q->next())
            cols.append({ q->value(0).toString(), q->value(1).toInt(), q->value(2).toString().trimmed().toInt() });
    }
    // Without model columns there is nothing to define, and the master and the line class already
    // written are kept.
    if (cols.isEmpty())
        return true;
    const QString hay = QStringLiteral("SELECT 1 FROM ") + b.tabla(QStringLiteral("ADOCOLIMPRES"))
        + QStringLiteral(" WHERE Codinforme = ? AND Orden = ?");
    Alta alta(QStringLiteral("ADOCOLIMPRES"),
        { QStringLiteral("Codinforme"), QStringLiteral("Orden"), QStringLiteral("Reorden"), QStringLiteral("Ndeci"),
            QStringLiteral("Longitud"), QStringLiteral("Descripcion"), QStringLiteral("Ncampo"), QStringLiteral("Tipo") });
    // Serves as Orden and as position: a column's place in the list, from 1. It moves on for a
    // column that already exists too, so the numbers stay in step with the list.
    int i = 1;
    for (const ColModelo& c : cols) {
        const bool existe = ValorUnico(b, hay, { codigo, i }, &ok).isValid();
        if (!ok)
            return false;
        // TipField 8 becomes "D", 10 becomes "C" and all else "N". The seeded columns 1 and 2
        // carry "10" and give "C"; 3 to 6 carry "7" and give "N".
        const QString tipo = c.tipo == 8 ? QStringLiteral("D") : c.tipo == 10 ? QStringLiteral("C") : QStringLiteral("N");
        // Positions 3 to 6, the amounts and percentages, get 2 decimals and the rest 0. Reorden
        // starts equal to Orden.
        if (!existe && !alta({ codigo, i, i, i >= 3 && i <= 6 ? 2 : 0, c.tamano, c.titulo, c.titulo, tipo }))
            return false;
        ++i;
    }
    struct Control {
        const char* nombre;
        int longitud;
        const char* tipo;
    };
    // The work-table fields that accompany the printed ones. On a first run, with six columns
    // written, they take Orden 7 to 15.
    static const Control controles[] = { { "VM_Linea", 2, "C" }, { "VM_LineaIni", 2, "C" }, { "VM_LineaFin", 2, "C" },
        { "VM_Fuente", 125, "C" }, { "VM_Cursiva", 2, "N" }, { "VM_Negrita", 2, "N" }, { "VM_Subrayado", 2, "N" },
        { "VM_Index", 30, "C" }, { "VM_Marca", 12, "N" } };
    for (const Control& c : controles) {
        const bool existe = ValorUnico(b, hay, { codigo, i }, &ok).isValid();
        if (!ok)
            return false;
        if (existe)
            continue;
        const QString nombre = QString::fromLatin1(c.nombre);
        // Reorden is left unset, which tells these fields from the printed columns above.
        if (!alta({ codigo, i, QVariant(), 0, c.longitud, nombre, nombre, QString::fromLatin1(c.tipo) }))
            return false;
        ++i;
    }
    return true;
}

} // namespace velmor
