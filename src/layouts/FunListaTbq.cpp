/*
 * Keeps the stored definitions of report models: it opens their base, creates, upgrades and seeds
 * the tables, and reads and writes the rows. AbreBaseListaTbq leads to OpVersionLista and then
 * OpDefineLista2, which does its writing under a version lock and a transaction and calls
 * GeneraModelosBase. The seeders must be registered with PonSembradoresModelos before that
 * opening, or no model is seeded. A model is a set of rows sharing QueListado and QueModelo and
 * ordered by Cola, and its row with Cola 0 marks it as existing. The open base lives in the
 * session state, the seeders in one static object. Low-level functions leave an error pending, and
 * the outer ones show it.
 */
#include "layouts/FunListaTbq.h"

#include "core/AvisoTrasTransaccion.h"
#include "core/Estado.h"
#include "core/FlsQueTablas.h"
#include "core/FunAbreBase.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Impresora.h"
#include "platform/Registro.h"
#include "schema/ActuDalVexCiclo.h"
#include "schema/FunDefTabla.h"

#include <QMap>
#include <QRect>
#include <QSqlRecord>
#include <algorithm>

namespace velmor
{

namespace
{

const QString kDefineLista2 = QStringLiteral("DefineLista2");
const QString kTodas = QStringLiteral("TODAS");

// The stored fields after Recno, in the table's order.
const QStringList& camposFila()
{
    // valoresFila and filaDe work by position against this list, so a field added or moved here
    // must be changed in both, and in the table definition. Left is quoted because it is a
    // reserved word in SQL.
    static const QStringList c = { QStringLiteral("QueListado"), QStringLiteral("QueModelo"),
        QStringLiteral("Cola"), QStringLiteral("ZonaCampo"), QStringLiteral("VarMem"), QStringLiteral("TxLin"),
        QStringLiteral("ToolTip"), QStringLiteral("SeImprime"), QStringLiteral("NdDeci"), QStringLiteral("Top"),
        QStringLiteral("\"Left\""), QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Negrita"),
        QStringLiteral("Cursiva"), QStringLiteral("Fuente"), QStringLiteral("Tamaño"), QStringLiteral("Tachado"),
        QStringLiteral("Subrayado"), QStringLiteral("ForeColor") };
    return c;
}

QString listaCampos() { return QStringLiteral("Recno, ") + camposFila().join(QStringLiteral(", ")); }

const Base& lista() { return Estado().BaseListaTbq; }

CampoDef campoSiNo(const QString& nombre) { return { nombre, QStringLiteral("bit"), 0, QString() }; }

QString tablaModelos() { return lista().tabla(kDefineLista2.toUpper()); }

// A null stays null, so a flag that was never set is not stored as a no.
QVariant bit(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toBool() ? 1 : 0); }

QVariantList valoresFila(const FilaDefLista& f)
{
    return { f.QueListado, f.QueModelo, f.Cola, f.ZonaCampo, f.VarMem, f.TxLin, f.ToolTip, f.SeImprime, f.NdDeci,
        f.Top, f.Left, f.Width, f.Height, bit(f.Negrita), bit(f.Cursiva), f.Fuente, f.Tamano, bit(f.Tachado),
        bit(f.Subrayado), f.ForeColor };
}

FilaDefLista filaDe(const QSqlQuery& q)
{
    // A null read from the database may still carry a type; it is turned into a plain empty
    // QVariant so that unset fields look the same whatever their column.
    auto v = [&](int i) {
        const QVariant x = q.value(i);
        return x.isNull() ? QVariant() : x;
    };
    FilaDefLista f;
    int i = 0;
    f.Recno = q.value(i++).toLongLong();
    f.QueListado = q.value(i++).toString();
    f.QueModelo = q.value(i++).toString();
    f.Cola = q.value(i++).toInt();
    // The braces fix the order of reading: each pointer takes the next column, so this list must
    // follow camposFila from ZonaCampo on.
    for (QVariant* c : { &f.ZonaCampo, &f.VarMem, &f.TxLin, &f.ToolTip, &f.SeImprime, &f.NdDeci, &f.Top, &f.Left,
             &f.Width, &f.Height, &f.Negrita, &f.Cursiva, &f.Fuente, &f.Tamano, &f.Tachado, &f.Subrayado,
             &f.ForeColor })
        *c = v(i++);
    return f;
}

// Leaves an error pending when the base is closed, so callers can simply return their failure
// value.
bool baseAbierta()
{
    if (lista().valida())
        return true;
    PonErr(E_FAIL_, QStringLiteral("ListaTbq"), QStringLiteral("La Base << ListaTbq >> no está abierta"));
    return false;
}

// The common reader behind the model queries. An empty list is ambiguous on its own: ok true means
// that no row matched, ok false that the base was closed or the query failed. The condition is
// joined into the SQL text, so variable data belongs in valores. Rows come sorted by Cola, which
// puts the Cola 0 row first.
QList<FilaDefLista> leeFilas(const QString& condicion, const QVariantList& valores, bool* ok)
{
    QList<FilaDefLista> r;
    if (ok)
        *ok = false;
    if (!baseAbierta())
        return r;
    auto q = Consulta(lista(),
        QStringLiteral("SELECT ") + listaCampos() + QStringLiteral(" FROM ") + tablaModelos()
            + QStringLiteral(" WHERE ") + condicion + QStringLiteral(" ORDER BY Cola"),
        valores);
    if (!q)
        return r;
    while (q->next())
        r.append(filaDe(*q));
    if (ok)
        *ok = true;
    return r;
}

// The registered seeders, run in list order, and remate, the closing step that runs after all of
// them.
struct Siembra {
    QList<SembradorModelo> sembradores;
    SembradorModelo remate;
    bool aplazados = false; // the last run left models for later
};

Siembra& estadoSiembra()
{
    static Siembra s;
    return s;
}

// Aplazado means that the model was not ready and nothing was written: it is not a failure, and
// the run goes on to the next model.
enum class Sembrado { Hecho, Aplazado, Fallo };

// A step of the seeding in its own transaction (a savepoint inside the opening's): a
// failure leaves none of its rows. When a unique key refused them because another
// workstation wrote the model meanwhile, the model counts as written.
Sembrado siembraEnTransaccion(const QString& listado, const std::function<Sembrado()>& paso)
{
    {
        // The inner block ends this transaction before the check further down, so that check does
        // not see rows of the failed step.
        Transaccion t(lista().sesion());
        if (!t.activa())
            return Sembrado::Fallo;
        const Sembrado r = paso();
        // A postponed step returns without confirming, since it has nothing to keep.
        if (r == Sembrado::Aplazado || (r == Sembrado::Hecho && t.confirma()))
            return r;
    }
    // Copied now because the query that follows may replace the pending error, and the first one
    // is what the caller should get.
    const ErrorProducido error = Err();
    bool ok = false;
    // Steps without a listing, such as the closing one, pass an empty name and skip this second
    // chance.
    if (!listado.isEmpty() && ExisteFronteraModelo(listado, QStringLiteral("00"), &ok)) {
        LimpiaErr();
        return Sembrado::Hecho;
    }
    PonErr(error.numero, error.origen, error.descripcion);
    return Sembrado::Fallo;
}

// Asks for the model's Cola 0 row first, so a model already stored is neither rewritten nor asked
// whether it is ready. A failed read must not pass for a missing model, hence the separate ok. A
// seeder without listo counts as ready, and one without escribe as done.
Sembrado siembraModelo(const SembradorModelo& s)
{
    return siembraEnTransaccion(s.listado, [&s] {
        bool ok = false;
        if (ExisteFronteraModelo(s.listado, QStringLiteral("00"), &ok))
            return Sembrado::Hecho;
        if (!ok)
            return Sembrado::Fallo;
        if (s.listo && !s.listo())
            return Sembrado::Aplazado;
        return !s.escribe || s.escribe() ? Sembrado::Hecho : Sembrado::Fallo;
    });
}

// The version question before an upgrade: No stores "0:0" as the last working day and
// ends the program.
void preguntaCopia(const QString& tabla, const QString& version)
{
    if (!dalvex::HayCopiaDeSeguridad(tabla, version, 5, 2, 4))
        dalvex::TerminaConUltimoDia();
}

// Tells a missing version row, which gets its own error here, from other failures.
bool grabaVersion(const QString& version)
{
    bool sinFila = false;
    if (GrabaVersionTabla(kDefineLista2, version, QString(), kTodas, &sinFila))
        return true;
    if (sinFila)
        PonErr(E_FAIL_, QStringLiteral("OpDefineLista2"),
            QStringLiteral("No encuentro Versión de la Tabla ") + kDefineLista2.toUpper());
    return false;
}

// The backup question of an older table, asked before the upgrade's lock so that no
// question waits with the bases locked.
void preguntaAntesDeActualizar()
{
    bool leido = false;
    const auto v = LeeVersionTabla(kDefineLista2, Estado().CodigoAplicacion().toUpper(), kTodas, &leido);
    // Nothing is asked when the version cannot be read or has no row; actualiza meets those cases
    // again and reports them.
    if (leido && v)
        preguntaCopia(kDefineLista2.toUpper(), *v);
}

// The upgrade of an older table, inside the caller's transaction, once the backup
// question has been answered. False after its box.
bool actualiza()
{
    const QString t = kDefineLista2.toUpper();
    bool leido = false;
    const auto registrada
        = LeeVersionTabla(kDefineLista2, Estado().CodigoAplicacion().toUpper(), kTodas, &leido);
    if (!leido) {
        ErrorFueraDeTransaccion(Estado().sesion);
        return false;
    }
    if (!registrada) {
        CajaFueraDeTransaccion(Estado().sesion,
            SaltosDeLinea(5) + QStringLiteral("No encuentro Versión de la Tabla ") + t + SaltosDeLinea(4),
            vbOKOnly + vbCritical, QStringLiteral("ERROR: Registro desaparecido en Tabla de 'QueTablas'"));
        return false;
    }
    QString v = *registrada;
    PunteroEspera(true);
    const auto puntero = qScopeGuard([] { PunteroEspera(false); });
    // The steps form a ladder: each one stores its version and updates v, so a table at 200101
    // also goes through the next step in the same call.
    if (v == QLatin1String("200101")) {
        // A table that does not exist yet needs no new column, because CreaTablaDefineLista2
        // already gives it NdDeci.
        if (ExisteTabla(lista(), kDefineLista2)
            && !AnadeCampoSiFalta(lista(), kDefineLista2, QStringLiteral("NdDeci"), QStringLiteral("integer")))
            return false;
        if (!grabaVersion(QStringLiteral("200102"))) {
            ErrorFueraDeTransaccion(Estado().sesion);
            return false;
        }
        v = QStringLiteral("200102");
    }
    // Any other stored version stays as it is.
    if (v == QLatin1String("200102")) {
        CajaFueraDeTransaccion(Estado().sesion,
            SaltosDeLinea(6) + QStringLiteral("De la versión 2001.02 a la 2001.03 en la Tabla DefineLista2")
                + SaltosDeLinea(1)
                + QStringLiteral("la unica diferencia es el aumento de Campos o Columnas en")
                + SaltosDeLinea(1)
                + QStringLiteral("los listados 'RemesaRbo', 'RemesaN19' y 'RemesaN58'. Los")
                + SaltosDeLinea(1)
                + QStringLiteral("Campos o Columnas que se aumentan, están detallados en las")
                + SaltosDeLinea(1) + QStringLiteral("notas del dia 19/07/01, las cuales podran verlas en el")
                + SaltosDeLinea(1)
                + QStringLiteral("formulario 'AcercaDe', situado en un SubMenu del Principal")
                + SaltosDeLinea(6),
            vbOKOnly + vbInformation, QStringLiteral("Información Cambio Versión Fichero 'DefineLista2'"));
        if (!grabaVersion(QLatin1String(kVersionDefineLista2))) {
            ErrorFueraDeTransaccion(Estado().sesion);
            return false;
        }
        v = QLatin1String(kVersionDefineLista2);
    }
    CajaFueraDeTransaccion(Estado().sesion,
        SaltosDeLinea(5) + QStringLiteral("Actulizada la tabla ") + t + QStringLiteral(" a la versión ") + v
            + SaltosDeLinea(4),
        vbOKOnly + vbInformation, QStringLiteral("CAMBIADA VERSION ") + t + QStringLiteral(" a la ") + v);
    return true;
}

// The column-report store, opened here when the session has not opened it (asking
// before creating a missing one). propia: opened here, to be detached.
Base baseListOrigen(const QString& disco, bool& propia, bool& fallo)
{
    EstadoSesion& e = Estado();
    propia = false;
    fallo = false;
    // The session's own connection is only borrowed: propia stays false and the caller must not
    // detach it.
    if (e.ConexionBaseList.valida())
        return e.ConexionBaseList;
    // Every base answers the installation's engine.
    Base b;
    if (!AbreBaseAdo(b, disco, e.CodigoAplicacion(), QStringLiteral("BaseList"), e.MotorDeBase, QString(), false,
            QString(), true)) {
        fallo = true;
        return {};
    }
    propia = true;
    return b;
}

// Copies the rows of the older home into the new table, field by field name. Answers
// how many rows were copied, -1 on failure (error pending).
int copiaHogarAntiguo(const Base& origen)
{
    // No older base, or one without the table, is a normal case and counts as zero rows copied.
    if (!origen.valida() || !ExisteTabla(origen, kDefineLista2))
        return 0;
    QStringList comunes;
    // The condition 1 = 0 returns no rows but still describes the columns, which is all that is
    // needed to find the fields both tables share.
    auto q = Consulta(origen, QStringLiteral("SELECT * FROM ") + origen.tabla(kDefineLista2) + QStringLiteral(" WHERE 1 = 0"));
    if (!q)
        return -1;
    const QSqlRecord r = q->record();
    for (const QString& c : camposFila()) {
        // The record gives bare names, so the quotes around Left have to go for the comparison,
        // while the quoted form is kept for the SQL.
        const QString nombre = QString(c).remove(QLatin1Char('"'));
        if (r.indexOf(nombre) >= 0)
            comunes << c;
    }
    const QString campos = comunes.join(QStringLiteral(", "));
    int filas = 0;
    // Recno is not among the copied fields, so the rows get new numbers here, given in order of
    // listing, model and Cola.
    if (!Ejecuta(lista(),
            QStringLiteral("INSERT INTO ") + tablaModelos() + QStringLiteral(" (") + campos + QStringLiteral(") SELECT ")
                + campos + QStringLiteral(" FROM ") + origen.tabla(kDefineLista2)
                + QStringLiteral(" WHERE Recno <> 0 ORDER BY QueListado, QueModelo, Cola"),
            {}, &filas))
        return -1;
    return filas;
}

} // namespace

// Opens the base and brings its tables up to date. A call with the same schema and session while
// the base is open returns at once, without checking the tables again.
bool AbreBaseListaTbq(const QString& disco, bool exclusivo)
{
    EstadoSesion& e = Estado();
    const UbicacionBase u = DimeUbicacionBase(disco, e.CodigoAplicacion(), QStringLiteral("ListaTbq"), e.MotorDeBase);
    if (lista().valida() && lista().esquema() == u.esquema && lista().sesion() == e.sesion)
        return true;
    e.AnadeVersion(QLatin1String(kVersionDefineLista2), kDefineLista2);
    // A base that cannot be made or read is told by these two messages alone.
    if (!AbreBaseCallada(e.BaseListaTbq, disco, e.CodigoAplicacion(), QStringLiteral("ListaTbq"), e.MotorDeBase,
            exclusivo)) {
        LimpiaErr();
        MuestraMensaje(QStringLiteral("Error Apertura Base << ListaTbq >>"), vbInformation);
        MuestraMensaje(QStringLiteral("Proceda a su Reparación y/o Compactación"), vbCritical);
        return false;
    }
    if (OpVersionLista() && OpDefineLista2(disco))
        return true;
    // The base is closed again when its tables cannot be prepared; if it stayed open, the next
    // call would take the early exit above and report success.
    CierraBaseListaTbq();
    return false;
}

void CierraBaseListaTbq()
{
    EstadoSesion& e = Estado();
    // The copy keeps the session and schema needed for detaching, after the shared state has
    // already let the base go.
    const Base b = e.BaseListaTbq;
    e.BaseListaTbq.libera();
    if (b.valida() && b.sesion()->estaAdjunta(b.esquema()))
        b.sesion()->separa(b.esquema());
}

bool CreaTablaVersionLista()
{
    DefTabla d;
    d.nombre = QStringLiteral("VersionLista");
    d.campos = { CampoTexto(QStringLiteral("QueListado"), 16), CampoTexto(QStringLiteral("QueVersion"), 16) };
    d.indices = { { QStringLiteral("VersionLista"), QStringLiteral("QueListado"), true } };
    return CreaTablaDefinida(lista(), d);
}

// Creates the table only when it is missing, then confirms that it can be read.
bool OpVersionLista()
{
    if (!ExisteTabla(lista(), QStringLiteral("VersionLista")) && !CreaTablaVersionLista())
        return false;
    if (TablaAccesible(lista(), QStringLiteral("VersionLista")))
        return true;
    ErrorFueraDeTransaccion(Estado().sesion);
    return false;
}

bool CreaTablaDefineLista2()
{
    DefTabla d;
    d.nombre = kDefineLista2;
    // These names must match camposFila, which the inserts and reads use.
    d.campos = { CampoTexto(QStringLiteral("QueListado"), 10), CampoTexto(QStringLiteral("QueModelo"), 2),
        CampoEntero(QStringLiteral("Cola")), CampoTexto(QStringLiteral("ZonaCampo"), 1),
        CampoTexto(QStringLiteral("VarMem"), 16), CampoTexto(QStringLiteral("TxLin"), 150),
        CampoTexto(QStringLiteral("ToolTip"), 100), CampoTexto(QStringLiteral("SeImprime"), 2),
        CampoEntero(QStringLiteral("NdDeci")), CampoEntero(QStringLiteral("Top")),
        CampoEntero(QStringLiteral("\"Left\"")), CampoEntero(QStringLiteral("Width")),
        CampoEntero(QStringLiteral("Height")), campoSiNo(QStringLiteral("Negrita")),
        campoSiNo(QStringLiteral("Cursiva")), CampoTexto(QStringLiteral("Fuente"), 125),
        CampoEntero(QStringLiteral("Tamaño")), campoSiNo(QStringLiteral("Tachado")),
        campoSiNo(QStringLiteral("Subrayado")), CampoLargo(QStringLiteral("ForeColor")) };
    // This unique key lets a model hold each Cola only once. The seeding relies on it when two
    // workstations write the same model, and RenumeraColumnasModelo has to work around it.
    d.indices = { { kDefineLista2, QStringLiteral("QueListado, QueModelo, Cola"), true } };
    return CreaTablaDefinida(lista(), d);
}

bool OpDefineLista2(const QString& disco)
{
    // A current table with nothing to seed answers from plain reads; anything missing
    // is seeded below, under the lock.
    const int antes = CtrlVersTabla(kDefineLista2, QString(), kTodas);
    if (antes == -1)
        return false;
    if (antes != 0 && antes != 1) {
        MuestraCaja(QStringLiteral("En 'OpDefineLista2': 'CtrlVersTabla' devuelve algo raro"), vbOKOnly,
            TituloAplicacion());
        return false;
    }
    const bool existia = ExisteTabla(lista(), kDefineLista2);
    if (antes == 0 && existia && !FaltanModelosBase()) {
        // Nothing to write but a default-model setting that went missing.
        for (const SembradorModelo& s : estadoSiembra().sembradores)
            if (s.despues)
                s.despues();
        return TablaAccesible(lista(), kDefineLista2);
    }
    if (antes == 1)
        preguntaAntesDeActualizar();

    // The older home is attached before the lock: no base is attached inside a transaction.
    bool propia = false;
    bool fallo = false;
    // The older home is looked for only when the table does not exist yet; otherwise origen stays
    // empty and propia false.
    const Base origen = existia ? Base() : baseListOrigen(disco, propia, fallo);
    // Declared before the lock and the transaction, so it is destroyed after them: the older base
    // is detached once both have ended. Testing propia first avoids asking an empty base for its
    // session.
    const auto suelta = qScopeGuard([&] {
        if (propia && origen.sesion()->estaAdjunta(origen.esquema()))
            origen.sesion()->separa(origen.esquema());
    });

    BloqueoVersion bloqueo(kDefineLista2, QString(), kTodas);
    if (!bloqueo.activo())
        return false;
    Transaccion t(Estado().sesion);
    if (!t.activa()) {
        ErrorFueraDeTransaccion(Estado().sesion);
        return false;
    }
    // Checked again under the lock: another workstation may have done the work.
    const int r = CtrlVersTabla(kDefineLista2, QString(), kTodas);
    if (r == -1 || (r == 1 && !actualiza()))
        return false;
    int copiadas = 0;
    if (!ExisteTabla(lista(), kDefineLista2)) {
        if (!CreaTablaDefineLista2())
            return false;
        // An older home that cannot be opened leaves the new table empty: the next
        // opening finds it and seeds.
        if (fallo) {
            // The empty table is confirmed even though this opening fails, because the next one
            // must find it in place to go on to the seeding.
            if (!t.confirma() || !bloqueo.suelta()) {
                ErrorFueraDeTransaccion(Estado().sesion);
                return false;
            }
            MuestraMensaje(QStringLiteral("No abre conexión a la Base 'BaseList'"), vbInformation);
            return false;
        }
        // From here on, zero copied rows lead to seeding, a positive count skips it, and -1 drops
        // the whole transaction, the new table included.
        copiadas = copiaHogarAntiguo(origen);
        if (copiadas < 0) {
            ErrorFueraDeTransaccion(Estado().sesion);
            return false;
        }
    }
    // Rows copied from the older home wait for the next opening to have what they lack
    // seeded. The models written before one that fails stay; its failure fails the
    // opening, told once the lock is given back.
    const bool sembrados = copiadas != 0 || GeneraModelosBase();
    // The order matters: confirming comes first and the seeding result last, so models written
    // before a failure are kept and the lock is released before the error is shown.
    if (!t.confirma() || !bloqueo.suelta() || !sembrados) {
        ErrorFueraDeTransaccion(Estado().sesion);
        return false;
    }
    return TablaAccesible(lista(), kDefineLista2);
}

// Replaces the whole set and forgets models postponed under the old one.
void PonSembradoresModelos(QList<SembradorModelo> s, SembradorModelo remate)
{
    estadoSiembra() = { std::move(s), std::move(remate), false };
}

// Only reads, so OpDefineLista2 can ask it without the lock. A read that fails counts as a missing
// model, and so does a postponed one, which sends the opening down the locked path. The closing
// step counts only if it has both escribe and falta.
bool FaltanModelosBase()
{
    for (const SembradorModelo& s : estadoSiembra().sembradores)
        if (!ExisteFronteraModelo(s.listado, QStringLiteral("00")))
            return true;
    const SembradorModelo& r = estadoSiembra().remate;
    return r.escribe && r.falta && r.falta();
}

// Safe to repeat, since siembraModelo skips the models already stored. The answer is false only
// for a failure; postponed models are noted in aplazados for SiembraModelosAplazados.
bool GeneraModelosBase()
{
    Siembra& sb = estadoSiembra();
    sb.aplazados = false;
    if (!baseAbierta())
        return false;
    // Each model on its own; the first that fails ends the run with its error pending,
    // the later ones wait for the next.
    for (qsizetype i = 0; i < sb.sembradores.size(); ++i) {
        // Kept by value: a step may register the seeders again.
        const SembradorModelo s = sb.sembradores.at(i);
        const Sembrado r = siembraModelo(s);
        if (r == Sembrado::Fallo)
            return false;
        if (r == Sembrado::Aplazado)
            sb.aplazados = true;
        // The follow-up step also runs for models that were already there or were postponed. Its
        // own result is not looked at, so it cannot stop the seeding of the rest.
        if (s.despues)
            siembraEnTransaccion({}, [&s] {
                s.despues();
                return Sembrado::Hecho;
            });
    }
    if (!sb.remate.escribe)
        return true;
    // Copied for the same reason as the seeders above. It runs on every pass without asking falta,
    // so escribe has to cope with work already done.
    const SembradorModelo r = sb.remate;
    return siembraEnTransaccion({}, [&r] { return r.escribe() ? Sembrado::Hecho : Sembrado::Fallo; })
        != Sembrado::Fallo;
}

bool SiembraModelosAplazados()
{
    // The tests run left to right, so nothing is seeded unless models are waiting and the base is
    // open. A true answer does not promise that they were written: they may have been postponed
    // again.
    if (!estadoSiembra().aplazados || !lista().valida() || GeneraModelosBase())
        return true;
    ErrorFueraDeTransaccion(Estado().sesion);
    return false;
}

QList<FilaDefLista> LeeModelo(const QString& listado, const QString& modelo, bool* ok)
{
    return leeFilas(QStringLiteral("QueListado = ? AND QueModelo = ?"), { listado, modelo }, ok);
}

void AvisaSinDefinicionListado(const QString& listado, const QString& modelo)
{
    MuestraCaja(QStringLiteral("Sin definición Listado=") + listado + QStringLiteral(" Modelo=") + modelo,
        vbExclamation, TituloAplicacion());
}

void AvisaModeloSinFrontera(const QString& listado, const QString& modelo, const QString& clase)
{
    MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Definiciones ") + clase + QLatin1Char(' ') + listado
            + QStringLiteral(" Mod=") + modelo + QStringLiteral(",") + SaltosDeLinea(1)
            + QStringLiteral("sin Registro de Frontera. Avisar a Velmor.") + SaltosDeLinea(5)
            + QStringLiteral("FINALIZA ESTE FORMULARIO") + SaltosDeLinea(4),
        vbExclamation, QStringLiteral("Definición Formulario sin Frontera"));
}

// The row with Cola 0 keeps the number of documents per sheet in NdDeci, from 1 to 4. Each problem
// shows its own message here, so a caller that gets no value need not explain it again.
std::optional<int> DoctosPorHojaModelo(const QString& listado, const QString& modelo)
{
    const auto advierte = [](const QString& titulo, const QString& texto) {
        MuestraCaja(SaltosDeLinea(5) + texto + SaltosDeLinea(4), vbExclamation, titulo);
    };
    bool ok = true;
    const QList<FilaDefLista> filas = LeeModelo(listado, modelo, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    // Rows are sorted by Cola, so looking at the first one is enough to know whether the Cola 0
    // row exists.
    if (filas.isEmpty() || filas.first().Cola != 0) {
        advierte(QStringLiteral("Listado/Modelo Desaparecido Registro Cola=0"),
            QStringLiteral("Listado ") + listado + QStringLiteral(" Modelo ") + modelo
                + QStringLiteral(" DESAPARECIDO Rgtro Cola=0"));
        return std::nullopt;
    }
    bool numero = false;
    // A null NdDeci becomes an empty text, fails the conversion and is refused like a number out
    // of range.
    const int n = filas.first().NdDeci.toString().toInt(&numero);
    if (!numero || n < 1 || n > 4) {
        advierte(QStringLiteral("Listado/Modelo: Nº de Doctos por hoja no entre 1 y 4"),
            QStringLiteral("Listado ") + listado + QStringLiteral(" Modelo ") + modelo
                + QStringLiteral(": Nº de Doctos no entre 1 y 4"));
        return std::nullopt;
    }
    return n;
}

QList<FilaDefLista> LeeModeloZona(const QString& listado, const QString& modelo, const QString& zona, bool* ok)
{
    return leeFilas(QStringLiteral("QueListado = ? AND QueModelo = ? AND ZonaCampo = ?"), { listado, modelo, zona }, ok);
}

// No value is returned both for a row that does not exist and for a failed read; ok tells them
// apart.
std::optional<FilaDefLista> LeeFilaDefLista(qint64 recno, bool* ok)
{
    const QList<FilaDefLista> r = leeFilas(QStringLiteral("Recno = ?"), { recno }, ok);
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

// False can also mean that the question could not be answered, so a caller that would write on a
// missing model has to look at ok.
bool ExisteFronteraModelo(const QString& listado, const QString& modelo, bool* ok)
{
    if (ok)
        *ok = false;
    if (!baseAbierta())
        return false;
    bool leido = false;
    const QVariant v = ValorUnico(lista(),
        QStringLiteral("SELECT 1 FROM ") + tablaModelos() + QStringLiteral(" WHERE QueListado = ? AND QueModelo = ? AND Cola = 0"),
        { listado, modelo }, &leido);
    if (ok)
        *ok = leido;
    return v.isValid();
}

// Loads one row by its key, in upper case. When it is not found, fila becomes a blank row that
// already carries the key, ready to be filled in. A failed read gives the same blank row, as no ok
// is passed on.
void PosicionaDefLista(FilaDefLista& fila, qint16 cola, const QString& listado, const QString& modelo)
{
    const QString l = listado.toUpper();
    const QString m = modelo.toUpper();
    const QList<FilaDefLista> r
        = leeFilas(QStringLiteral("QueListado = ? AND QueModelo = ? AND Cola = ?"), { l, m, int(cola) }, nullptr);
    fila = r.isEmpty() ? FilaDefLista() : r.first();
    fila.QueListado = l;
    fila.QueModelo = m;
    fila.Cola = cola;
}

namespace
{

QString tablaVersiones() { return lista().tabla(QStringLiteral("VERSIONLISTA")); }

// The listing's mend mark in VersionLista; empty when there is none.
QString marcaListado(const QString& listado, bool* ok)
{
    // The listing is in upper case here and in ponMarcaListado, so both reach the same row.
    return ValorUnico(lista(),
        QStringLiteral("SELECT QueVersion FROM ") + tablaVersiones() + QStringLiteral(" WHERE QueListado = ?"),
        { listado.toUpper() }, ok)
        .toString();
}

bool ponMarcaListado(const QString& listado, const QString& marca)
{
    int filas = 0;
    if (!Ejecuta(lista(),
            QStringLiteral("UPDATE ") + tablaVersiones() + QStringLiteral(" SET QueVersion = ? WHERE QueListado = ?"),
            { marca, listado.toUpper() }, &filas))
        return false;
    // No row updated means that the listing had no mark yet, so one is inserted.
    return filas > 0
        || Ejecuta(lista(),
            QStringLiteral("INSERT INTO ") + tablaVersiones() + QStringLiteral(" (QueListado, QueVersion) VALUES (?, ?)"),
            { listado.toUpper(), marca });
}

bool esCaja(const FilaDefLista& f, const CajaTwips& c)
{
    // The nulls are ruled out first because toInt would turn them into 0 and they could match a
    // box with zeros.
    return !f.Top.isNull() && !f.Left.isNull() && !f.Width.isNull() && !f.Height.isNull() && f.Top.toInt() == c.top
        && f.Left.toInt() == c.left && f.Width.toInt() == c.width && f.Height.toInt() == c.height;
}

// The band a row prints on: its box, no taller than one line of its font (text is drawn
// from the box's top); the logo takes its whole box. Empty for a row that prints nothing.
QRect bandaImpresa(const FilaDefLista& f, const CajaTwips& c)
{
    const bool logo = f.Cola == 999;
    // The empty rectangle returned here intersects nothing, so rows that print nothing never block
    // a move.
    if (!logo && (f.Cola < 1 || f.Cola > 699 || f.texto(f.SeImprime) != QLatin1String("S")))
        return {};
    int alto = c.height;
    if (!logo && !f.Tamano.isNull() && f.Tamano.toInt() > 0)
        alto = std::min(alto, f.Tamano.toInt() * 23); // points to twips, with the line's leading
    return QRect(c.left, c.top, c.width, alto);
}

CajaTwips cajaDe(const FilaDefLista& f)
{
    return { f.Top.toInt(), f.Left.toInt(), f.Width.toInt(), f.Height.toInt() };
}

} // namespace

// Moves the rows of a listing that still hold a known old box to the new one, once for each mark.
// A row whose box was changed by the user no longer matches and is left alone. The model is first
// worked out in memory, then written.
bool MiendaCajasModelo(const QString& listado, const QList<CajaMendada>& cajas, const QString& marca)
{
    bool ok = false;
    // This call also fills ok, which the next test needs to tell a missing mark from a failed
    // read.
    if (marcaListado(listado, &ok) == marca)
        return true;
    if (!ok)
        return false;
    QMap<QString, QList<FilaDefLista>> modelos;
    const QList<FilaDefLista> filas = leeFilas(QStringLiteral("QueListado = ?"), { listado.toUpper() }, &ok);
    if (!ok)
        return false;
    for (const FilaDefLista& f : filas)
        modelos[f.QueModelo.toUpper()].append(f);
    // The old box is repeated in the condition, so a row changed after it was read is not
    // overwritten; updating no row is not treated as an error.
    const QString sql = QStringLiteral("UPDATE ") + tablaModelos()
        + QStringLiteral(" SET Top = ?, \"Left\" = ?, Width = ?, Height = ? WHERE Recno = ? AND Top = ? AND \"Left\" = ? "
                         "AND Width = ? AND Height = ?");
    for (const QList<FilaDefLista>& modelo : modelos) {
        // The rows still holding an old box, each with the mend it takes.
        QMap<qsizetype, CajaMendada> mueve;
        for (const CajaMendada& c : cajas)
            for (qsizetype i = 0; i < modelo.size(); ++i) {
                const FilaDefLista& f = modelo.at(i);
                // The contains test lets the first mend that matches a row win; later ones for
                // that row are ignored.
                if (!mueve.contains(i) && f.Cola == c.cola
                    && f.texto(f.VarMem).compare(c.varMem, Qt::CaseInsensitive) == 0 && esCaja(f, c.antigua))
                    mueve.insert(i, c);
            }
        // The model as it would stand: a row whose new box would print over another row
        // there (the user's redesign) stays, until every move left is free.
        const auto caja = [&](qsizetype i) {
            const auto m = mueve.constFind(i);
            return m != mueve.cend() ? m->nueva : cajaDe(modelo.at(i));
        };
        // Dropping a move leaves that row in its old place, where it may now block a move accepted
        // before. If A was to take the place B leaves and B has to stay, the next pass drops A
        // too. The passes end because moves are only ever removed.
        for (bool quitada = true; quitada;) {
            quitada = false;
            for (auto m = mueve.begin(); m != mueve.end();) {
                const QRect nueva = bandaImpresa(modelo.at(m.key()), m->nueva);
                bool pisa = false;
                for (qsizetype j = 0; j < modelo.size() && !pisa; ++j) {
                    const FilaDefLista& o = modelo.at(j);
                    // The null tests come before caja(j), which would read a missing measure as 0.
                    pisa = j != m.key() && !o.Top.isNull() && !o.Left.isNull() && !o.Width.isNull()
                        && !o.Height.isNull() && bandaImpresa(o, caja(j)).intersects(nueva);
                }
                if (pisa) {
                    m = mueve.erase(m);
                    quitada = true;
                } else {
                    ++m;
                }
            }
        }
        for (auto m = mueve.cbegin(); m != mueve.cend(); ++m)
            if (!Ejecuta(lista(), sql,
                    { m->nueva.top, m->nueva.left, m->nueva.width, m->nueva.height, modelo.at(m.key()).Recno,
                        m->antigua.top, m->antigua.left, m->antigua.width, m->antigua.height }))
                return false;
    }
    // Written last: after a failure above, the listing stays unmarked and the next call tries
    // again. Rows left in place because of an overlap do not prevent the mark, so they are not
    // tried again under it.
    return ponMarcaListado(listado, marca);
}

// A closed base or a failed read answers false, so mending is proposed only when the stored mark
// was read and differs.
bool FaltaMendarCajasModelo(const QString& listado, const QString& marca)
{
    if (!baseAbierta())
        return false;
    bool ok = false;
    const QString m = marcaListado(listado, &ok);
    return ok && m != marca;
}

// Picks by the order of preference, not by the order of the list, and ignores case but returns the
// name as the list spells it. Without a match it takes the list's first font, and an empty list
// gives an empty name.
QString FuentePorDefectoDeImpresora(const QStringList& fuentes)
{
    const auto busca = [&](const QString& nombre) {
        for (const QString& f : fuentes)
            if (f.compare(nombre, Qt::CaseInsensitive) == 0)
                return f;
        return QString();
    };
    for (const char* n : { "Arial", "Courier", "Courier New", "Times New Roman" })
        if (const QString f = busca(QLatin1String(n)); !f.isEmpty())
            return f;
    for (const QString& f : fuentes)
        if (f.compare(QLatin1String("Microsoft Sans Serif"), Qt::CaseInsensitive) == 0
            || f.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
            return f;
    return fuentes.value(0);
}

bool PonFuenteDefLista(FilaDefLista& fila, qint16 tamano, bool negrita, const QString& fuente, bool subrayado,
    bool cursiva, qint32 color, bool tachado)
{
    AsignaFuenteDefLista(fila, tamano, negrita, fuente, subrayado, cursiva, color, tachado);
    return GrabaFilaDefLista(fila);
}

// Sets the font fields in memory only; PonFuenteDefLista does the same and also saves the row. An
// empty font name is replaced by the printer's default choice, which means asking for the
// printer's font list.
void AsignaFuenteDefLista(FilaDefLista& fila, qint16 tamano, bool negrita, const QString& fuente, bool subrayado,
    bool cursiva, qint32 color, bool tachado)
{
    fila.Negrita = negrita;
    fila.Cursiva = cursiva;
    fila.Fuente = fuente.isEmpty() ? FuentePorDefectoDeImpresora(FuentesDeImpresora()) : fuente;
    fila.Tamano = int(tamano);
    fila.Tachado = tachado;
    fila.Subrayado = subrayado;
    fila.ForeColor = color;
}

// Adds the rows in one call. The list is constant, so the rows in memory do not learn their new
// Recno; GrabaFilaDefLista does that for a single row.
bool InsertaFilasDefLista(const QList<FilaDefLista>& filas)
{
    if (!baseAbierta())
        return false;
    QList<QVariantList> valores;
    valores.reserve(filas.size());
    for (const FilaDefLista& f : filas)
        valores << valoresFila(f);
    return InsertaFilas(lista(), kDefineLista2.toUpper(), camposFila(), valores);
}

bool BorraModelo(const QString& listado, const QString& modelo, int* filas)
{
    const Base& b = Estado().BaseListaTbq;
    Transaccion t(b.sesion());
    // Each step runs only if the one before worked, and a failure at any of them ends in the undo
    // below, so the model is deleted whole or not at all.
    if (t.activa()
        && Ejecuta(b, QStringLiteral("DELETE FROM ") + b.tabla(QStringLiteral("DEFINELISTA2"))
                + QStringLiteral(" WHERE QueListado = ? AND QueModelo = ?"),
            { listado, modelo }, filas)
        && t.confirma())
        return true;
    t.deshace();
    return false;
}

// A Recno of 0 means a new row: it is inserted and fila receives its number, so saving it again
// updates it. Otherwise all the stored fields are rewritten, including those the caller did not
// touch, which is where ConservaNoCambiado helps.
bool GrabaFilaDefLista(FilaDefLista& fila)
{
    if (!baseAbierta())
        return false;
    const QVariantList valores = valoresFila(fila);
    if (fila.Recno == 0) {
        const bool pg = lista().motor() == Motor::PostgreSQL;
        QStringList marcas;
        for (qsizetype i = 0; i < valores.size(); ++i)
            marcas << QStringLiteral("?");
        auto q = Consulta(lista(),
            QStringLiteral("INSERT INTO ") + tablaModelos() + QStringLiteral(" (") + camposFila().join(QStringLiteral(", "))
                + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')')
                + (pg ? QStringLiteral(" RETURNING Recno") : QString()),
            valores);
        if (!q)
            return false;
        // PostgreSQL hands the new number back through RETURNING, the other engines through
        // lastInsertId. A 0 here means that no number came back and is answered as a failure.
        fila.Recno = pg ? (q->next() ? q->value(0).toLongLong() : 0) : q->lastInsertId().toLongLong();
        return fila.Recno != 0;
    }
    QStringList asignaciones;
    for (const QString& c : camposFila())
        asignaciones << c + QStringLiteral(" = ?");
    int filas = 0;
    if (!Ejecuta(lista(),
            QStringLiteral("UPDATE ") + tablaModelos() + QStringLiteral(" SET ") + asignaciones.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE Recno = ?"),
            valores + QVariantList { fila.Recno }, &filas))
        return false;
    // The update can run without error and still find no row, for instance when it was deleted
    // meanwhile, so the count decides.
    if (filas == 1)
        return true;
    PonErr(E_FAIL_, QStringLiteral("GrabaFilaDefLista"),
        QStringLiteral("No existe el registro ") + QString::number(fila.Recno) + QStringLiteral(" de DefineLista2"));
    return false;
}

// Gives the columns the Cola values 701, 702 and so on, in the order of recnos. With recnos 52 and
// 40, row 52 goes to 1001 and then 701, and row 40 to 1002 and then 702. Columns not listed keep
// their Cola, so the list should hold all of the model's columns. Errors are shown here.
bool RenumeraColumnasModelo(const QList<qint64>& recnos)
{
    if (!baseAbierta()) {
        ErrorFueraDeTransaccion(Estado().sesion);
        return false;
    }
    Transaccion t(lista().sesion());
    if (!t.activa()) {
        ErrorFueraDeTransaccion(Estado().sesion);
        return false;
    }
    const QString sql = QStringLiteral("UPDATE ") + tablaModelos() + QStringLiteral(" SET Cola = ? WHERE Recno = ?");
    // The first pass frees the slots 701.. so that the model's unique key never clashes.
    for (int base : { 1000, 700 }) {
        for (qsizetype i = 0; i < recnos.size(); ++i) {
            int filas = 0;
            if (!Ejecuta(lista(), sql, { base + int(i) + 1, recnos.at(i) }, &filas)) {
                ErrorFueraDeTransaccion(Estado().sesion);
                return false;
            }
            // A column deleted meanwhile cancels the whole change: the function leaves without
            // confirming, so the numbers already written are dropped.
            if (filas != 1) {
                PonErr(E_FAIL_, QStringLiteral("RenumeraColumnasModelo"),
                    QStringLiteral("La columna ") + QString::number(recnos.at(i))
                        + QStringLiteral(" ya no existe en DefineLista2: no se ha cambiado nada"));
                ErrorFueraDeTransaccion(Estado().sesion);
                return false;
            }
        }
    }
    if (t.confirma())
        return true;
    ErrorFueraDeTransaccion(Estado().sesion);
    return false;
}

// Merges an edited row with what is stored now. A field the user left as it was read takes the
// stored value, and an edited field wins: with Top read as 100 and now stored as 130, an untouched
// 100 becomes 130, while an edited 120 stays. Recno and the key fields are not touched.
void ConservaNoCambiado(FilaDefLista& f, const FilaDefLista& comoLeida, const FilaDefLista& guardada)
{
    const auto igual = [](const QVariant& x, const QVariant& y) {
        // A null equals only another null, so clearing a field counts as an edit. Other values are
        // compared as text, so the number 5 and the text "5" are the same.
        if (x.isNull() || y.isNull())
            return x.isNull() == y.isNull();
        return x.toString() == y.toString();
    };
    for (QVariant FilaDefLista::*c : { &FilaDefLista::ZonaCampo, &FilaDefLista::VarMem, &FilaDefLista::TxLin,
             &FilaDefLista::ToolTip, &FilaDefLista::SeImprime, &FilaDefLista::NdDeci, &FilaDefLista::Top,
             &FilaDefLista::Left, &FilaDefLista::Width, &FilaDefLista::Height, &FilaDefLista::Negrita,
             &FilaDefLista::Cursiva, &FilaDefLista::Fuente, &FilaDefLista::Tamano, &FilaDefLista::Tachado,
             &FilaDefLista::Subrayado, &FilaDefLista::ForeColor })
        if (igual(f.*c, comoLeida.*c))
            f.*c = guardada.*c;
}

} // namespace velmor
