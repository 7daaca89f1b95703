/*
 * Runs the session connection's transactions as nested scopes: the outermost issues a BEGIN, the
 * inner ones set savepoints, and the depth, the count of scopes that failed to begin and the state
 * of the run are shared through Sesion. A scope that cannot begin makes the connection read-only
 * until its destructor. Scopes must end in reverse order of creation, because each writes its own
 * level back to the shared depth. Boxes raised inside a transaction are queued per session and
 * shown once that depth is zero.
 */
#include "core/Transaccion.h"

#include "core/AvisoTrasTransaccion.h"
#include "core/ErroresBd.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sesion.h"
#include "core/Sql.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace velmor {

namespace {

bool ejecuta(Sesion* s, const QString& sql)
{
    // A connection lost while no transaction was open is opened again for the next one.
    return OtraVezTrasPerdida(s->db(), [&] {
        // Built inside the lambda, so a repeated run uses the connection that s->db() gives by
        // then.
        QSqlQuery q(s->db());
        if (q.exec(sql))
            return true;
        PonErrDeSql(q.lastError());
        return false;
    });
}

QString puntoDe(int nivel) { return QStringLiteral("sp%1").arg(nivel); }

bool empiezaEscritura(Sesion* s, bool espera)
{
    QSqlQuery q(s->db());
    QSqlQuery plazo(s->db());
    // IMMEDIATE takes the write lock at the start, so a clash with another writer shows here,
    // before any row is written.
    const QString empieza = QStringLiteral("BEGIN IMMEDIATE");
    // A free lock is taken without a pointer; a held one is waited for with it, as
    // long as the connection waits.
    const int plazoMs = plazo.exec(QStringLiteral("PRAGMA busy_timeout")) && plazo.next() ? plazo.value(0).toInt()
                                                                                          : EsperaOcupadaMs;
    plazo.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    bool ok = q.exec(empieza);
    // The timeout belongs to the connection: left at 0, the tries below would fail at once and the
    // box would come up without any real wait.
    plazo.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(plazoMs));
    while (espera && !ok && EsBaseOcupada(q.lastError())) {
        PunteroEspera(true);
        ok = q.exec(empieza);
        PunteroEspera(false);
        // An error other than a busy base leaves the loop without a question and is reported
        // below.
        if (ok || !EsBaseOcupada(q.lastError()))
            break;
        if (!EsperaOcupada(s, QStringLiteral("Otro puesto está grabando en la base de datos.")))
            return false;
    }
    if (!ok)
        PonErrDeSql(q.lastError());
    return ok;
}

// Writes refused on the connection (or allowed again).
void soloLectura(Sesion* s, bool si)
{
    QSqlQuery q(s->db());
    if (s->motor() == Motor::SQLite)
        q.exec(QStringLiteral("PRAGMA query_only = %1").arg(si ? 1 : 0));
    else
        q.exec(QStringLiteral("SET default_transaction_read_only = %1").arg(si ? QStringLiteral("on") : QStringLiteral("off")));
}

} // namespace

Tanda::Tanda(Sesion* sesion)
    : m_sesion(sesion)
{
    if (m_sesion && m_sesion->m_tandas++ == 0)
        m_sesion->m_tandaCancelada = false;
}

Tanda::~Tanda()
{
    // A cancel in an inner run outlives it: the count goes from 2 to 1, the flag stays up and the
    // rest of the outer run is refused too.
    if (m_sesion && --m_sesion->m_tandas == 0)
        m_sesion->m_tandaCancelada = false;
}

bool Tanda::cancelada() const { return m_sesion && m_sesion->m_tandaCancelada; }

bool EsperaOcupada(Sesion* sesion, const QString& causa)
{
    if (ReintentaOcupada(causa))
        return true;
    PonErr(ErrCanceladoUsuario, QStringLiteral("Transaccion"),
        QStringLiteral("Otro puesto está grabando en la base de datos: no se graba nada"));
    // Outside a run the flag stays down, so the cancel counts for this wait only.
    if (sesion && sesion->m_tandas > 0)
        sesion->m_tandaCancelada = true;
    return false;
}

bool ReintentaOcupada(const QString& causa)
{
    return MuestraCaja(SaltosDeLinea(2) + causa + SaltosDeLinea(2)
                           + QStringLiteral("Aceptar = Esperar otra vez.") + SaltosDeLinea(1)
                           + QStringLiteral("Cancelar = Dejarlo: no se graba nada.") + SaltosDeLinea(2),
               vbOKCancel + vbExclamation, QStringLiteral("Base de datos ocupada"))
        == vbOK;
}

Transaccion::Transaccion(Sesion* sesion, BloqueoTransaccion bloqueo)
    : m_sesion(sesion)
{
    // With no open session neither flag is set, so the destructor leaves the connection alone.
    if (!m_sesion || !m_sesion->abierta())
        return;
    m_nivel = m_sesion->m_profundidad + 1;
    // An error already pending is kept as the cause, except in a cancelled run, where the
    // cancellation replaces it.
    if (m_sesion->m_sinTransaccion > 0 || (m_sesion->m_tandas > 0 && m_sesion->m_tandaCancelada)) {
        // Inside a transaction that did not begin, or a run the user gave up: nothing
        // more is written, and nothing is asked again.
        if (Err().numero == 0 || m_sesion->m_tandaCancelada)
            PonErr(m_sesion->m_tandaCancelada ? ErrCanceladoUsuario : E_FAIL_, QStringLiteral("Transaccion"),
                QStringLiteral("No se graba nada: la transacción no ha empezado"));
    } else if (m_nivel > 1) {
        m_activa = ejecuta(m_sesion, QStringLiteral("SAVEPOINT ") + puntoDe(m_nivel));
    } else if (m_sesion->motor() == Motor::SQLite && bloqueo != BloqueoTransaccion::SoloLoEscrito) {
        m_activa = empiezaEscritura(m_sesion, bloqueo == BloqueoTransaccion::TodasLasBases);
    } else {
        // On SQLite a plain BEGIN locks nothing until a statement needs it, as SoloLoEscrito asks.
        m_activa = ejecuta(m_sesion, QStringLiteral("BEGIN"));
    }
    if (m_activa) {
        m_sesion->m_profundidad = m_nivel;
        return;
    }
    m_bloquea = true;
    // Only the first failure switches the mode; later ones just count, so the last of them to be
    // destroyed lifts it.
    if (m_sesion->m_sinTransaccion++ == 0)
        soloLectura(m_sesion, true);
}

Transaccion::~Transaccion()
{
    // A box that fails in a test has already failed it; nothing may leave here.
    try {
        deshace();
    } catch (...) {
    }
    if (m_bloquea && m_sesion->m_sinTransaccion > 0 && --m_sesion->m_sinTransaccion == 0 && m_sesion->abierta())
        soloLectura(m_sesion, false);
}

bool Transaccion::confirma()
{
    if (!m_activa)
        return false;
    const QString sql = m_nivel > 1 ? QStringLiteral("RELEASE SAVEPOINT ") + puntoDe(m_nivel) : QStringLiteral("COMMIT");
    // A COMMIT that fails can leave the transaction open, so it is rolled back here.
    if (!ejecuta(m_sesion, sql)) {
        deshace();
        return false;
    }
    m_activa = false;
    // Lowered before the queue is shown, which shows nothing while the depth is above zero.
    m_sesion->m_profundidad = m_nivel - 1;
    MuestraAvisosTrasTransaccion(m_sesion);
    return true;
}

void Transaccion::deshace()
{
    if (!m_activa)
        return;
    // Cleared first, so a second call, the destructor's included, does not roll back twice.
    m_activa = false;
    // The failure that ended the work is the one told: the engine may have rolled the
    // transaction back itself (a full disk), and then this rollback fails as well.
    const ErrorProducido antes = Err();
    bool hecho;
    if (m_nivel > 1) {
        hecho = ejecuta(m_sesion, QStringLiteral("ROLLBACK TO SAVEPOINT ") + puntoDe(m_nivel));
        // ROLLBACK TO undoes the work but keeps the savepoint, so sp2 must also be released; this
        // runs even when the rollback failed.
        hecho = ejecuta(m_sesion, QStringLiteral("RELEASE SAVEPOINT ") + puntoDe(m_nivel)) && hecho;
    } else {
        hecho = ejecuta(m_sesion, QStringLiteral("ROLLBACK"));
    }
    if (!hecho && antes.numero != 0)
        PonErr(antes.numero, antes.origen, antes.descripcion);
    m_sesion->m_profundidad = m_nivel - 1;
    MuestraAvisosTrasTransaccion(m_sesion);
}

namespace
{

QHash<const Sesion*, QList<Caja>>& avisosPendientes()
{
    static QHash<const Sesion*, QList<Caja>> a;
    return a;
}

} // namespace

void AvisaFueraDeTransaccion(Sesion* sesion, const Caja& caja)
{
    if (sesion && sesion->profundidad() > 0) {
        avisosPendientes()[sesion].append(caja);
        return;
    }
    ResponderActual()->muestra(caja);
}

void MuestraAvisosTrasTransaccion(Sesion* sesion)
{
    if (!sesion || sesion->profundidad() > 0)
        return;
    while (true) {
        // Looked up afresh on each turn: an iterator kept while a box is up would not survive a
        // change to the hash.
        const auto it = avisosPendientes().find(sesion);
        if (it == avisosPendientes().end())
            return;
        if (it->isEmpty()) {
            avisosPendientes().erase(it);
            return;
        }
        // Taken off the queue before it is shown, so a nested call cannot show it twice.
        const Caja c = it->takeFirst();
        ResponderActual()->muestra(c);
    }
}

void MensajeFueraDeTransaccion(Sesion* sesion, const QString& texto, int estilo, const QString& titulo)
{
    AvisaFueraDeTransaccion(sesion, CajaDeMensaje(texto, estilo, titulo));
}

void CajaFueraDeTransaccion(Sesion* sesion, const QString& texto, int estilo, const QString& titulo)
{
    AvisaFueraDeTransaccion(sesion, CajaDirecta(texto, estilo, titulo));
}

void ErrorFueraDeTransaccion(Sesion* sesion)
{
    // A lost connection is told at once: it holds nothing locked.
    if (Err().numero == ErrConexionPerdida)
        AtiendeConexionPerdida();
    else if (const auto c = CajaDeErrorProducido())
        AvisaFueraDeTransaccion(sesion, *c);
}

} // namespace velmor
