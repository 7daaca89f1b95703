/*
 * Opens the BaseList store of the listings and makes sure its tables, later fields and starting
 * rows are there. AbreBaseList opens the connection kept in Estado(), then preparaTablas looks at
 * the store without a lock and, only when something is lacking, takes the lock and runs the eight
 * Open... builders, each in its own transaction inside a common one. Every builder can be run
 * again on a store that is already complete. All of them work on the connection that store()
 * returns, so it must be open before they are called.
 */
#include "reports/FlsListadosAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/AvisoTrasTransaccion.h"
#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/FunAbreBase.h"
#include "core/FunGuia.h"
#include "core/FunMotorBase.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "reports/FunAyudasListado.h"
#include "schema/FunDefTabla.h"

#include <QSet>
#include <QSqlQuery>

namespace velmor
{

namespace
{

// Returns the shared connection by reference on each call, so the helpers follow whatever
// AbreBaseList last opened there.
const Base& store() { return Estado().ConexionBaseList; }

bool enServidor() { return store().motor() == Motor::PostgreSQL; }

// Size 0 and an empty last value: only the name and the type word matter for a bit field.
CampoDef campoBit(const QString& nombre) { return { nombre, QStringLiteral("bit"), 0, QString() }; }

// The store's type words: the server keeps the words of its own engine.
QString palabraTexto() { return enServidor() ? QStringLiteral("nvarchar") : QStringLiteral("text"); }

// A row to be seeded into TBLRCOLORS. The code must fit the 5 characters of Codigo and be in
// capitals, because GrabaColoresDefecto compares it with stored codes turned to capitals.
struct ColorDefecto {
    const char* codigo;
    const char* descripcion;
    qint32 fondo;
    qint32 texto;
};

// clang-format off
constexpr ColorDefecto kColores[] = {
    { "A0001", "PANEL DE AYUDA.- LISTA DATOS , Color del fondo y texto ", 16777215, 0 },
    { "A0002", "PANEL DE AYUDA.- MARCO INTERIOR, Color del fondo y texto ", 12632256, 0 },
    { "A0003", "PANEL DE AYUDA.- MARCO EXTERIOR , Color del fondo y texto ", 128, 0 },
    { "A0004", "PANEL DE AYUDA.- Busca x texto, Color del fondo y texto ", 16777215, 0 },
    { "BASE", "REJAS VARIAS  , Color del fondo y texto linea para NORMAL", 16777215, 0 },
    { "CLRW", "REJAS VARIAS ,fondo y texto descripcion de las columnas (elememto movil)", 8454143, 0 },
    { "COPIA", "REJAS VARIAS  , Color del fondo y texto linea para COPIAR", 128, 16777215 },
    { "CANCE", "REJAS VARIAS  , Color del fondo y texto linea para CANCELADOS", 128, 16777215 },
    { "CFIJO", "REJAS VARIAS  , Color del las lineas y columnas fijas y su texto", 128, 16777215 },
    { "CEDIT", "REJAS VARIAS  , Color del las lineas y columnas en modo Edicion", 16777088, 0 },
    { "SUMAS", "CUADRO SUMA de datos de Rejas, Color del fondo y texto ", 128, 16777215 },
    { "SUMVS", "DATOS A SUMAR de datos de Rejas, Color del fondo y texto ", 16776960, 0 },
    { "SUMVR", "DATOS A RESTAR de datos de Rejas, Color del fondo y texto ", 8454143, 0 },
    { "VIS04", "Rejas en Pantallas, Color del fondo y texto, linea total informe", 4194304, 16777215 },
    { "VIS03", "Rejas en Pantallas, Color del fondo y texto, linea nivel 4", 10485760, 16777215 },
    { "VIS02", "Rejas en Pantallas, Color del fondo y texto, linea nivel 3", 65408, 0 },
    { "VIS01", "Rejas en Pantallas, Color del fondo y texto, linea nivel 2", 8453888, 0 },
    { "VIS00", "Rejas en Pantallas, Color del fondo y texto linea en nivel 1 ", 16776960, 0 },
    { "VITOT", "Rejas en Pantallas, Color del fondo y texto Totales pie pantalla", 16711680, 16777215 },
    { "PANMV", "Visualizacion Movimientos , Color del fondo y texto de la Reja", 16777088, 0 },
    { "PANAS", "Pantalla de Vis. asientos, Color del fondo y texto de la Reja", 8454016, 0 },
    { "PANDO", "Pantalla de Vis. Documentos, Color del fondo y texto de la Reja", 8453888, 0 },
    { "PANEX", "Pantalla de Vis. Extractos, Color del fondo y texto de la Reja", 8454143, 0 },
};
// clang-format on

// The account groups written into an empty TBLDATOSLIS.
constexpr const char* kDatosLis[][2] = { { "PFPAGOS", "40" }, { "PFPAGOS", "41" }, { "PFCOBROS", "43" } };

// Fields that stores made earlier may lack. OpenTblColumnasListados adds these same three; a name
// listed here but not added there would send each opening through the lock and the builders.
const QStringList& camposNuevosColumnas()
{
    static const QStringList c = { QStringLiteral("NcampoVER"), QStringLiteral("Empresa"), QStringLiteral("Fijo") };
    return c;
}

// Falls back to 12 when the configured length is zero or negative, so that field sizes worked out
// from it stay usable.
int longCdCt() { return Constantes().LongCdCt > 0 ? Constantes().LongCdCt : 12; }

// Makes a table only when it is absent. A table already there counts as success and its fields are
// not compared, so a field added to a builder's list reaches existing stores only through
// anadeSiFalta, with a matching check in almacenAlDia.
bool creaTabla(const QString& nombre, const QList<CampoDef>& campos, const QList<IndiceDef>& indices = {})
{
    if (ExisteTabla(store(), nombre))
        return true;
    DefTabla d;
    d.nombre = nombre;
    d.campos = campos;
    d.indices = indices;
    return CreaTablaDefinida(store(), d);
}

// Tells whether at least one row meets the condition, or whether the table has any row when the
// condition is empty. The answer is false both for no row and for a failed query; a caller that
// must tell them apart passes ok.
bool hayFila(const QString& tabla, const QString& condicion = QString(), const QVariantList& valores = {},
    bool* ok = nullptr)
{
    return ValorUnico(store(),
        QStringLiteral("SELECT 1 FROM ") + store().tabla(tabla)
            + (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion),
        valores, ok)
        .isValid();
}

// Adds a missing field of an upgrade; false after the error box.
bool anadeSiFalta(const QString& tabla, const QString& campo, const QString& tipo, const QString& tamano)
{
    // A field already present is enough, whatever its type or size, which lets the upgrade be
    // repeated without harm.
    if (ExisteCampo(store(), tabla, campo))
        return true;
    if (AnadeCampo(store(), tabla, campo, tipo, tamano))
        return true;
    ErrorFueraDeTransaccion(store().sesion());
    return false;
}

// Every table there, current and seeded: the opening needs no lock and writes nothing.
bool almacenAlDia()
{
    // The list has to match the tables made by the steps of construyeTablas: one left out here
    // would not be created in a store where everything else is in place.
    for (const char* t : { "TBLRCOLORS", "ADOCOLIMPRES", "ADOLINIMPRES", "ADOMTOIMPRES", "TBLDATOSLIS",
             "TblDatosRecordsListados", "TblColumnasListados", "TblControlQCuentasLista" })
        if (!ExisteTabla(store(), QLatin1String(t)))
            return false;
    for (const char* c : { "Form", "Ctrl" })
        if (!ExisteCampo(store(), QStringLiteral("TBLRCOLORS"), QLatin1String(c)))
            return false;
    for (const QString& c : camposNuevosColumnas())
        if (!ExisteCampo(store(), QStringLiteral("TblColumnasListados"), c))
            return false;
    // The code A0001 stands for the whole set of colours, the same test GrabaColoresDefecto uses.
    // A query that fails counts as no row, which leads to the builders instead of passing the
    // store as ready.
    return hayFila(QStringLiteral("TBLDATOSLIS"))
        && hayFila(QStringLiteral("TBLRCOLORS"), QStringLiteral("Codigo = ?"), { QStringLiteral("A0001") });
}

// The box of a builder that failed: its text, to be told to Velmor; any button ends it.
// Shown once the store's work has ended, so that no other workstation waits for it.
void avisaTabla(const QString& texto, const QString& titulo)
{
    CajaFueraDeTransaccion(store().sesion(),
        SaltosDeLinea(4) + texto + SaltosDeLinea(4) + QString(20, QLatin1Char(' '))
            + QStringLiteral("Avisar a Velmor S.L."),
        vbCancelTryContinue + vbQuestion, titulo);
}

// Runs the builders in order and stops at the first that fails, returning false after its box.
// Builders only answer true or false; the transaction and the final message are handled here.
bool construyeTablas()
{
    // Title for the steps that show the long box but bring no title of their own, whatever table
    // they make.
    const QString colores = QStringLiteral("'Generacion Colores para Visualizaciones'");
    struct Paso {
        bool (*construye)();
        const char* texto;
        bool caja;
        const char* titulo;
    };
    // With caja true the text goes through avisaTabla; with false it is shown as it stands, with
    // an OK button and no title, and titulo is not looked at.
    static const Paso pasos[] = {
        { OpenTblRcolors, "No ha podido generarse la tabla Colores para Visualizaciones y listados:", true, nullptr },
        { OpenAdoColImpres, "No ha podido generarse la tabla de definicion de Columnas del Informe:", true, nullptr },
        { OpenAdoLinImpres, "No ha podido generarse la tabla de definicion de impresoras:", true, nullptr },
        { OpenAdoMtoImpres, "No ha podido generarse la tabla de definicion de LOS MAESTROS del Informe:", true,
            nullptr },
        { OpenTblDatosLis, "error apertura tabla Datos para listados", false, nullptr },
        { OpenTblDatosRecordsListados, "error apertura tabla Datos especiales <records> para listados", false,
            nullptr },
        { OpenTblColumnasListados, "No ha podido generarse la nueva tabla de definicion de Columnas del listado :",
            true, nullptr },
        { OpenTblControlQCuentasLista, "No ha podido generarse la nueva tabla de OpenTblControlQCuentasLista :", true,
            "'Generacion de cuentas para control listados'" },
    };
    for (const Paso& p : pasos) {
        // Each table on its own: a failing one leaves those made before it.
        Transaccion paso(store().sesion());
        // Without a transaction the builder is not called at all, since its work could not be
        // undone.
        if (!paso.activa()) {
            ErrorFueraDeTransaccion(store().sesion());
            return false;
        }
        // The step counts as done only if its commit succeeds too; a failed commit takes the same
        // path as a failed builder.
        if (p.construye() && paso.confirma())
            continue;
        // Undone before the message is queued, so that a half-made table or a partly seeded set of
        // rows does not go into the outer commit.
        paso.deshace();
        const QString texto = QString::fromUtf8(p.texto);
        if (p.caja)
            avisaTabla(texto, p.titulo ? QString::fromUtf8(p.titulo) : colores);
        else
            CajaFueraDeTransaccion(store().sesion(), texto, vbOKOnly, QString());
        return false;
    }
    return true;
}

// The builders under the store's lock, so that two workstations never create the same
// table at once: a second one waits and then finds the work done. The tables made
// before a failing one stay; every box is shown once the lock is free.
bool preparaTablas()
{
    // The usual case: a complete store is left at once, with neither lock nor transaction.
    if (almacenAlDia())
        return true;
    // Declared before the transaction, so on an early return C++ destroys the transaction first
    // and the lock after it.
    BloqueoVersion bloqueo(QStringLiteral("BASELIST"), QString(), QStringLiteral("TODAS"));
    if (!bloqueo.activo())
        return false;
    Transaccion t(store().sesion());
    if (!t.activa()) {
        ErrorFueraDeTransaccion(store().sesion());
        return false;
    }
    // The check is not repeated under the lock. If another workstation did the work meanwhile,
    // each builder finds its table and rows and adds nothing.
    const bool hechas = construyeTablas();
    // The result of the builders is kept apart from the commit: even when it is false the outer
    // transaction is confirmed, which is what preserves the earlier tables. The commit comes
    // before the release, so the next workstation to get the lock already sees them.
    if (t.confirma() && bloqueo.suelta())
        return hechas;
    ErrorFueraDeTransaccion(store().sesion());
    return false;
}

} // namespace

// Shared value handed out by reference, empty until AbreBaseList has once run to its end.
QString& PrivadoYfk()
{
    static QString v;
    return v;
}

// Opens the store, prepares its tables and then reads the private setting, in that order. It
// returns false when the tables could not be prepared; a store that cannot be opened goes to
// TerminaPrograma instead.
bool AbreBaseList(const QString& disco, bool exclusivo)
{
    EstadoSesion& e = Estado();
    // The engine is asked for first because it is passed to the opening, and enServidor() later
    // picks type words by it.
    const QString motor = DimeMotorBase(QStringLiteral("BaseList"), QStringLiteral("G"));
    if (!AbreBaseAdo(e.ConexionBaseList, disco, e.CodigoAplicacion(), QStringLiteral("BaseList"), motor, QString(),
            exclusivo, QString(), true)) {
        MuestraMensaje(QStringLiteral("Fin Programa: Error Generación/Apertura Base 'BaseList'"), vbInformation);
        TerminaPrograma();
    }
    if (!preparaTablas())
        return false;
    // Reached only with the tables ready; after a failure PrivadoYfk() keeps its earlier value.
    // The setting is looked up under the active company's key.
    PrivadoYfk() = DimeCosaDeGranGuia(
        QStringLiteral("DalVex"), e.KeyEmpActiva, QStringLiteral("Privado de YFK"), QStringLiteral("NO"));
    return true;
}

// Creates TBLRCOLORS or brings an existing one up to date, then seeds the colours in both cases.
bool OpenTblRcolors()
{
    const QString t = QStringLiteral("TBLRCOLORS");
    if (ExisteTabla(store(), t)) {
        // Form has to exist before the index on Codigo and Form can be made further down.
        if (!anadeSiFalta(t, QStringLiteral("Form"), palabraTexto(), QStringLiteral("50")))
            return false;
        // The missing Ctrl field marks a table that still has the old key, so the index is rebuilt
        // only on the run that adds the field.
        if (!ExisteCampo(store(), t, QStringLiteral("Ctrl"))) {
            if (!anadeSiFalta(t, QStringLiteral("Ctrl"), QStringLiteral("bit"), QStringLiteral("xx")))
                return false;
            // The key becomes the code within its form.
            if (BorraIndice(store(), QStringLiteral("TblRcolors"), QStringLiteral("TblRcolors"))
                && !CreaIndice(store(), QStringLiteral("TblRcolors"), QStringLiteral("TblRcolors"),
                    QStringLiteral("Codigo, Form"), true)) {
                AvisaFueraDeTransaccion(store().sesion(), CajaDatoIncorrecto(QStringLiteral(
                    " se produjo un error al corregir el Indeice de la tabla TBLRCOLORS, avisar a VELMOR")));
                return false;
            }
        }
    } else if (!creaTabla(t,
                   { CampoTexto(QStringLiteral("Codigo"), 5), CampoTexto(QStringLiteral("Descripcion"), 128),
                       CampoLargo(QStringLiteral("Backcolor")), CampoLargo(QStringLiteral("Forecolor")),
                       CampoTexto(QStringLiteral("Form"), 128), campoBit(QStringLiteral("Ctrl")) },
                   { { QStringLiteral("TblRcolors"), QStringLiteral("Codigo, Form"), true } })) {
        return false;
    }
    // GrabaColoresDefecto shows nothing itself, so its error is reported here; construyeTablas
    // then adds the box of the step.
    if (GrabaColoresDefecto())
        return true;
    ErrorFueraDeTransaccion(store().sesion());
    return false;
}

// Has no upgrade path or index: a table found under this name is accepted as it is. The same holds
// for ADOLINIMPRES, ADOMTOIMPRES and TblControlQCuentasLista.
bool OpenAdoColImpres()
{
    return creaTabla(QStringLiteral("ADOCOLIMPRES"),
        { CampoTexto(QStringLiteral("Codinforme"), 25), CampoLargo(QStringLiteral("Orden")),
            CampoTexto(QStringLiteral("Descripcion"), 50), CampoEntero(QStringLiteral("Longitud")),
            CampoLargo(QStringLiteral("Reorden")), CampoTexto(QStringLiteral("Ncampo"), 50),
            CampoTexto(QStringLiteral("Tipo"), 1), CampoEntero(QStringLiteral("Ndeci")) });
}

bool OpenAdoLinImpres()
{
    return creaTabla(QStringLiteral("ADOLINIMPRES"),
        { CampoTexto(QStringLiteral("Codinforme"), 15), CampoEntero(QStringLiteral("ClaseLinea")),
            CampoTexto(QStringLiteral("Fuente"), 125), campoBit(QStringLiteral("Cursiva")),
            campoBit(QStringLiteral("Negrita")), campoBit(QStringLiteral("Subrayado")),
            CampoEntero(QStringLiteral("Tamaño")), CampoEntero(QStringLiteral("Colinicio")),
            CampoTexto(QStringLiteral("TxCabecera"), 80), CampoEntero(QStringLiteral("ColFinal")) });
}

bool OpenAdoMtoImpres()
{
    return creaTabla(QStringLiteral("ADOMTOIMPRES"),
        { CampoTexto(QStringLiteral("Codinforme"), 15), CampoTexto(QStringLiteral("NombreImpres"), 254),
            CampoEntero(QStringLiteral("Largo")), CampoEntero(QStringLiteral("Ancho")),
            CampoEntero(QStringLiteral("LineaInicio")), CampoEntero(QStringLiteral("Orientacion")) });
}

// Creates the table and fills it only while it is empty. One row of any kind is enough to keep the
// defaults out, and a table emptied later gets them again at the next opening.
bool OpenTblDatosLis()
{
    const QString t = QStringLiteral("TBLDATOSLIS");
    // The account is split in two fields: cuenta takes LongTit4Kum() characters and Subcta the
    // rest, but at least 1. With a total of 12 and a first part of 4, Subcta gets 8. Codinforme
    // repeats, as PFPAGOS has both 40 and 41, so its index cannot be unique.
    if (!creaTabla(t,
            { CampoTexto(QStringLiteral("Codinforme"), 10), CampoTexto(QStringLiteral("cuenta"), LongTit4Kum()),
                CampoTexto(QStringLiteral("Subcta"), qMax(1, longCdCt() - LongTit4Kum())) },
            { { QStringLiteral("TblDatosLis"), QStringLiteral("Codinforme"), false } }))
        return false;
    bool ok = false;
    if (hayFila(t, QString(), {}, &ok))
        return true;
    // No row came back because the query failed, not because the table is empty; seeding now could
    // double the rows.
    if (!ok)
        return false;
    QSqlQuery q(store().db());
    if (!q.prepare(QStringLiteral("INSERT INTO ") + store().tabla(t) + QStringLiteral(" (Codinforme, Cuenta) VALUES (?, ?)"))) {
        PonErrDeSql(q.lastError());
        return false;
    }
    // Prepared once and run for each pair: after exec() the next addBindValue starts again at the
    // first placeholder. Subcta is left unset.
    for (const auto& f : kDatosLis) {
        q.addBindValue(QString::fromLatin1(f[0]));
        q.addBindValue(QString::fromLatin1(f[1]));
        if (!q.exec()) {
            PonErrDeSql(q.lastError());
            return false;
        }
    }
    return true;
}

// The unique index allows one Valor for each combination of form, object and sub-object.
bool OpenTblDatosRecordsListados()
{
    return creaTabla(QStringLiteral("TblDatosRecordsListados"),
        { CampoTexto(QStringLiteral("NombreForm"), 35), CampoTexto(QStringLiteral("NombreObjeto"), 35),
            CampoTexto(QStringLiteral("NombreSubObjeto"), 35), CampoTexto(QStringLiteral("Valor"), 25),
            campoBit(QStringLiteral("Activo")) },
        { { QStringLiteral("TblDatosRecordsListados"), QStringLiteral("NombreForm, NombreObjeto, NombreSubObjeto"),
            true } });
}

bool OpenTblColumnasListados()
{
    const QString t = QStringLiteral("TblColumnasListados");
    // An existing table only receives the later fields. The chain stops at the first that fails,
    // its error box already shown by anadeSiFalta.
    if (ExisteTabla(store(), t)) {
        return anadeSiFalta(t, QStringLiteral("NcampoVER"), palabraTexto(), QStringLiteral("50"))
            && anadeSiFalta(t, QStringLiteral("Empresa"), palabraTexto(), QStringLiteral("32"))
            && anadeSiFalta(t, QStringLiteral("Fijo"), QStringLiteral("bit"), QStringLiteral("xx"));
    }
    return creaTabla(t,
        { CampoTexto(QStringLiteral("Codinforme"), 15), campoBit(QStringLiteral("InfoBase")),
            CampoLargo(QStringLiteral("Orden")), CampoTexto(QStringLiteral("Descripcion"), 50),
            CampoEntero(QStringLiteral("LongIni")), CampoEntero(QStringLiteral("Longitud")),
            CampoLargo(QStringLiteral("Reorden")), CampoTexto(QStringLiteral("Ncampo"), 50),
            CampoTexto(QStringLiteral("Tipo"), 1), CampoEntero(QStringLiteral("Ndeci")),
            // The server's builder asks for a 16-bit integer here.
            enServidor() ? CampoEntero(QStringLiteral("TipoBase")) : CampoLargo(QStringLiteral("TipoBase")),
            CampoTexto(enServidor() ? QStringLiteral("NcampoVer") : QStringLiteral("NcampoVER"), 50),
            CampoTexto(QStringLiteral("Empresa"), 32), campoBit(QStringLiteral("Fijo")) });
}

bool OpenTblControlQCuentasLista()
{
    return creaTabla(QStringLiteral("TblControlQCuentasLista"),
        { CampoTexto(QStringLiteral("Empresa"), 15), CampoTexto(QStringLiteral("Usuarios"), 8),
            CampoTexto(QStringLiteral("Cuentas"), 254), CampoTexto(QStringLiteral("Listado"), 25) });
}

// Writes the default colours that are lacking and leaves stored ones alone, so colours already
// changed keep their values. Form and Ctrl are not among the fields written.
bool GrabaColoresDefecto()
{
    const Base& b = store();
    const QString t = b.tabla(QStringLiteral("TBLRCOLORS"));
    bool ok = false;
    // A0001 present ends the work, even if other codes were deleted since. It is also the first
    // row inserted, so a failure halfway must be rolled back by the caller, or the remaining
    // colours would be taken as written.
    if (hayFila(QStringLiteral("TBLRCOLORS"), QStringLiteral("Codigo = ?"), { QStringLiteral("A0001") }, &ok))
        return true;
    if (!ok)
        return false;
    QSet<QString> hay;
    {
        // Read in a block of its own, so this query is closed before the inserts into the same
        // table begin.
        auto q = Consulta(b, QStringLiteral("SELECT Codigo FROM ") + t);
        if (!q)
            return false;
        while (q->next())
            hay.insert(q->value(0).toString().toUpper());
    }
    QSqlQuery q(b.db());
    if (!q.prepare(QStringLiteral("INSERT INTO ") + t
            + QStringLiteral(" (Codigo, Descripcion, Backcolor, Forecolor) VALUES (?, ?, ?, ?)"))) {
        PonErrDeSql(q.lastError());
        return false;
    }
    for (const ColorDefecto& c : kColores) {
        const QString codigo = QString::fromLatin1(c.codigo);
        // With only BASE stored, for example, BASE is passed over and the other 22 of the 23
        // defaults are written.
        if (hay.contains(codigo))
            continue;
        q.addBindValue(codigo);
        q.addBindValue(QString::fromLatin1(c.descripcion));
        q.addBindValue(c.fondo);
        q.addBindValue(c.texto);
        if (!q.exec()) {
            PonErrDeSql(q.lastError());
            return false;
        }
    }
    return true;
}

} // namespace velmor
