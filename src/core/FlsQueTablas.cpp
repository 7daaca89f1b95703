/*
 * Keeps a registry of table versions in the control base and compares it with the versions the
 * program expects. claveDe turns a table name into its registry key, versionEsperada finds the
 * expected version, and CtrlVersTabla compares the two: 0 for equal, 1 for an older table, -1 for
 * a newer one or a failure. ActualizaSiAnticuada checks, takes a BloqueoVersion so that one
 * workstation upgrades at a time, checks again and runs the caller's upgrade. It does not record
 * the new version itself, so that falls to the callback. Estado().ConexionControl must be open
 * beforehand.
 */
#include "core/FlsQueTablas.h"

#include "core/Estado.h"
#include "core/ErroresBd.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/FunSemaforo.h"
#include "core/Transaccion.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <optional>

namespace velmor
{

namespace
{

const QString kTabla = QStringLiteral("QueTablas");
const QString kTodas = QStringLiteral("TODAS");
// An error pending with this number ends a step without a box; informa filters it.
constexpr std::int32_t ErrSinAviso = 987987987;

// Registered once for the whole system, under TODAS as application and as company. Names here must
// be in capitals, since claveDe compares them after toUpper.
const QStringList kTablasVelmor = {
    QStringLiteral("DATNIF"),
    QStringLiteral("IDENTIF"),
    QStringLiteral("IDIOMAS"),
    QStringLiteral("AUTORIZA"),
    QStringLiteral("CAMBIO"),
    QStringLiteral("DIVISAS"),
    QStringLiteral("NW_EMPRESAS"),
    QStringLiteral("MUNICIPIOS"),
    QStringLiteral("PAISES"),
    QStringLiteral("PROVINCIAS"),
    QStringLiteral("USUARIOS"),
    QStringLiteral("GRANGUIA"),
    QStringLiteral("QUETABLAS"),
};
// Registered under DALVEX whichever application is running, but separately for each company.
const QStringList kTablasDalVex = {
    QStringLiteral("ASIEN"),
    QStringLiteral("CONCEP"),
    QStringLiteral("CUENTA"),
    QStringLiteral("MOVTOS"),
    QStringLiteral("OPERATI"),
    QStringLiteral("RLDMAYOR"),
    QStringLiteral("SECION"),
    QStringLiteral("TIPVTO"),
    QStringLiteral("TITULO"),
    QStringLiteral("TEXTOCLAVES"),
    QStringLiteral("PLANTI"),
    QStringLiteral("SEMADALVEX"),
    QStringLiteral("CONTARDALVEX"),
};

bool esSubCta(const QString& tabla)
{
    return tabla.startsWith(QLatin1String("SUBCTA"));
}

struct ClaveRegistro {
    QString aplica;
    QString tabla;
    QString empresa;
};

// Registry key of a table: its name in capitals and the application and company of
// its group when the caller leaves them empty.
ClaveRegistro claveDe(const QString& tabla, const QString& aplica, const QString& empresa)
{
    // With application KUM and company 001, " datnif " becomes TODAS, DATNIF, TODAS; "Cuenta"
    // becomes DALVEX, CUENTA, 001; a table in neither list gets KUM and 001.
    ClaveRegistro c { aplica, tabla.trimmed().toUpper(), empresa };
    QString porAplica;
    QString porEmpresa = Estado().KeyEmpActiva;
    if (kTablasVelmor.contains(c.tabla)) {
        porAplica = kTodas;
        porEmpresa = kTodas;
    } else if (esSubCta(c.tabla) || kTablasDalVex.contains(c.tabla)) {
        porAplica = QStringLiteral("DALVEX");
    } else {
        porAplica = Estado().CodigoAplicacion().toUpper();
    }
    // Values given by the caller win over those of the group and are used as they come, without
    // being capitalised.
    if (c.aplica.isEmpty())
        c.aplica = porAplica;
    if (c.empresa.isEmpty())
        c.empresa = porEmpresa;
    return c;
}

// The version the program expects for a table; nothing when it has none.
std::optional<QString> versionEsperada(const QString& tabla)
{
    const EstadoSesion& e = Estado();
    QString buscada = tabla;
    // Without open years in the session state the listed name stands as it is.
    if (esSubCta(tabla) && !e.AnnoEjerActu.isEmpty()) {
        // The last two characters are the year. With 23 and 24 in the session, SUBCTA23 is
        // searched by its own name, but SUBCTA19 is searched as SUBCTA24 and so held to the
        // current year's version.
        const QString anno = tabla.right(2);
        if (anno != e.AnnoEjerAnte && anno != e.AnnoEjerActu)
            buscada = QStringLiteral("SUBCTA") + e.AnnoEjerActu;
    }
    const QStringList& arr = e.ArrAplicaVersiones;
    // The list runs in pairs, version first and table after it. The bound i + 1 passes over a last
    // version without a table, and the first match wins if a table was added twice.
    for (qsizetype i = 0; i + 1 < arr.size(); i += 2)
        if (arr.at(i + 1).toUpper() == buscada)
            return arr.at(i);
    return std::nullopt;
}

QString condicion()
{
    return QStringLiteral(" WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?");
}
// The order must match the question marks of condicion(). In an UPDATE the new version goes before
// these values, because SET precedes WHERE.
QVariantList valores(const ClaveRegistro& c)
{
    return { c.aplica, c.tabla, c.empresa };
}

// Reads the stored version: false on a failed read; existe tells whether the row is there.
bool leeVersion(const Base& base, const ClaveRegistro& c, bool& existe, QVariant& version)
{
    auto q = Consulta(
        base, QStringLiteral("SELECT QT_Version FROM ") + base.tabla(kTabla) + condicion(), valores(c));
    if (!q)
        return false;
    // A missing row and a row with a null version both yield a null value, so only existe tells
    // them apart.
    existe = q->next();
    version = existe ? q->value(0) : QVariant();
    return true;
}

void informa()
{
    if (Err().numero != ErrSinAviso)
        MuestraErrorProducido();
}

// Raises and shows the error itself, so a caller that gets false just leaves.
bool baseAbierta(const Base& base, const QString& rutina)
{
    if (base.valida())
        return true;
    PonErr(E_FAIL_, rutina, QStringLiteral("La base de control no está abierta"));
    MuestraErrorProducido();
    return false;
}

} // namespace

// The unique index is what stops two workstations from both registering the same table in
// CtrlVersTabla.
bool CreaTablaQueTablas(const Base& base)
{
    return CreaTablaSiFalta(base, kTabla,
        { { QStringLiteral("QT_Aplica"), QStringLiteral("text"), 32, {} },
            { QStringLiteral("QT_Tabla"), QStringLiteral("text"), 32, {} },
            { QStringLiteral("QT_KeyEm"), QStringLiteral("text"), 6, {} },
            { QStringLiteral("QT_Version"), QStringLiteral("text"), 6, {} } },
        { { QStringLiteral("Tabla"), QStringLiteral("QT_Aplica,QT_Tabla,QT_KeyEm"), true } });
}

// The expected version is sought before the control base is touched, so a table unknown to the
// program never gets a registry row.
int CtrlVersTabla(const QString& tabla, const QString& aplica, const QString& empresa)
{
    const ClaveRegistro c = claveDe(tabla, aplica, empresa);
    const QString app = Estado().CodigoAplicacion();
    const std::optional<QString> esperada = versionEsperada(c.tabla);
    if (!esperada) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Se pide Abrir la Tabla ") + c.tabla + SaltosDeLinea(2)
                + QStringLiteral("pero esa Tabla no pertenece a las") + SaltosDeLinea(1)
                + QStringLiteral("programadas para la aplicacion") + SaltosDeLinea(2)
                + QString(13, QLatin1Char(' ')) + app + SaltosDeLinea(3),
            vbOKOnly + vbInformation, QStringLiteral("ERROR DE PROGRAMACION"));
        return -1;
    }

    const Base base = Estado().ConexionControl;
    if (!baseAbierta(base, QStringLiteral("CtrlVersTabla")))
        return -1;
    bool existe = false;
    QVariant guardada;
    if (!leeVersion(base, c, existe, guardada)) {
        informa();
        return -1;
    }
    if (!existe) {
        // First time the table is seen: registered as current. A row that another
        // workstation added a moment earlier is found by the second read.
        {
            // The inner block ends this transaction object before the second read. That read
            // decides: a row found, whoever added it, goes on to the comparison.
            Transaccion paso(base.sesion());
            if (!Ejecuta(base,
                    QStringLiteral("INSERT INTO ") + base.tabla(kTabla)
                        + QStringLiteral(" (QT_Aplica, QT_Tabla, QT_KeyEm, QT_Version) VALUES (?, ?, ?, ?)"),
                    valores(c) << *esperada)
                || !paso.confirma())
                informa();
        }
        if (!leeVersion(base, c, existe, guardada)) {
            informa();
            return -1;
        }
        if (!existe)
            return -1; // the failed addition has been shown
    }
    // An empty or null version is older than any expected one.
    const QString version = guardada.toString();
    // This compares text, character by character: "200101" against "200012" differs at the fourth,
    // 1 over 0, so the result is positive and the table is older. It follows the age of the
    // versions only while they share one width.
    const int orden = esperada->compare(version);
    if (orden == 0)
        return 0;
    if (orden > 0)
        return 1;
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("SE INTENTA ABRIR TABLA ") + c.tabla + SaltosDeLinea(4)
            + QStringLiteral("DEBE PONERSE EN CONTACTO CON Velmor, S.L.") + SaltosDeLinea(1)
            + QStringLiteral("PARA ACTUALIZAR <") + app.toUpper() + QStringLiteral(">") + SaltosDeLinea(5)
            + app + QStringLiteral(" TRABAJA CON VERSION ") + *esperada + QStringLiteral(" Y SU")
            + SaltosDeLinea(1) + QStringLiteral("TABLA ACTUAL ES DE LA VERSION ") + version
            + SaltosDeLinea(4),
        vbOKOnly + vbInformation, QStringLiteral("PENDIENTE ACTUALIZAR ") + app);
    return -1;
}

// Updates an existing row and never adds one. When false comes back, sinFila tells a key without a
// row (true) from a closed base or a failed statement (false).
bool GrabaVersionTabla(const QString& tabla, const QString& version, const QString& aplica,
    const QString& empresa, bool* sinFila)
{
    if (sinFila)
        *sinFila = false;
    const Base base = Estado().ConexionControl;
    if (!baseAbierta(base, QStringLiteral("GrabaVersionTabla")))
        return false;
    const ClaveRegistro c = claveDe(tabla, aplica, empresa);
    int filas = 0;
    Transaccion paso(base.sesion());
    if (!Ejecuta(base,
            QStringLiteral("UPDATE ") + base.tabla(kTabla) + QStringLiteral(" SET QT_Version = ?")
                + condicion(),
            QVariantList { version } << valores(c), &filas)
        || !paso.confirma()) {
        informa();
        return false;
    }
    if (filas == 0 && sinFila)
        *sinFila = true;
    return filas > 0;
}

// On SQLite the lock is a transaction on the control base, held in m_transaccion; otherwise it is
// a PostgreSQL advisory lock kept by the connection. The constructor can return without the lock,
// so the caller must test activo() before working.
BloqueoVersion::BloqueoVersion(const QString& tabla, const QString& aplica, const QString& empresa)
    : m_base(Estado().ConexionControl)
{
    if (!baseAbierta(m_base, QStringLiteral("BloqueoVersion")))
        return;
    const ClaveRegistro c = claveDe(tabla, aplica, empresa);
    // Held by another workstation: the user is told at once, before any wait.
    const QString causa = QStringLiteral("Otro puesto está actualizando la tabla ") + tabla.trimmed() + QStringLiteral(".");
    if (m_base.motor() == Motor::SQLite) {
        m_transaccion = std::make_unique<Transaccion>(m_base.sesion(), BloqueoTransaccion::SiEstaLibre);
        if (!m_transaccion->activa() && Err().numero == ErrBaseOcupada) {
            // The failed attempt is dropped first, so giving up here leaves no transaction object
            // behind. Only a busy base reaches this point; another error is shown below.
            m_transaccion.reset();
            if (!ReintentaOcupada(causa))
                return;
            m_transaccion = std::make_unique<Transaccion>(m_base.sesion());
        }
        m_activo = m_transaccion->activa();
        if (!m_activo)
            MuestraErrorProducido();
        return;
    }
    // Advisory locks are named by a 64-bit number, so the key is hashed and the first 8 of SHA-1's
    // 20 bytes are read in a fixed byte order. All workstations must arrive at the same number: a
    // change to the text, separator or order would let two of them hold the lock at once.
    const QByteArray huella = QCryptographicHash::hash(
        (kTabla + QLatin1Char('|') + c.aplica + QLatin1Char('|') + c.tabla + QLatin1Char('|') + c.empresa)
            .toUtf8(),
        QCryptographicHash::Sha1);
    m_clave = qFromBigEndian<qint64>(huella.constData());
    bool ok = false;
    // pg_try_advisory_lock answers at once. A failed query and a lock held elsewhere both leave
    // m_activo false, and ok separates them.
    m_activo = ValorUnico(m_base, QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS bigint))"), { m_clave }, &ok)
                   .toBool();
    if (!ok) {
        MuestraErrorProducido();
        return;
    }
    // Another workstation is upgrading the table: waited for, up to the lock timeout.
    if (!m_activo && !ReintentaOcupada(causa))
        return;
    // pg_advisory_lock returns no value, so the statement's success means that the lock is held.
    // After a failure such as the lock time-out, the pointer is restored before ReintentaOcupada
    // decides on another round.
    while (!m_activo) {
        PunteroEspera(true);
        m_activo = Ejecuta(m_base, QStringLiteral("SELECT pg_advisory_lock(CAST(? AS bigint))"), { m_clave });
        PunteroEspera(false);
        if (!m_activo && !ReintentaOcupada(causa))
            return;
    }
}

// Covers exits that skip suelta(). A session-level advisory lock outlives transactions and must be
// released explicitly, whereas a transaction is left to its own destructor.
BloqueoVersion::~BloqueoVersion()
{
    if (m_activo && !m_transaccion)
        desbloquea();
}

// PostgreSQL ties the lock to the connection that took it, so the release has to go through the
// same m_base.
bool BloqueoVersion::desbloquea()
{
    return Ejecuta(m_base, QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS bigint))"), { m_clave });
}

bool BloqueoVersion::suelta()
{
    if (!m_activo)
        return false;
    // Cleared before the release, so the destructor does not try again even if this one fails.
    // With a transaction, releasing means confirming the work done under it.
    m_activo = false;
    if (m_transaccion ? m_transaccion->confirma() : desbloquea())
        return true;
    MuestraErrorProducido();
    return false;
}

bool ActualizaSiAnticuada(const QString& tabla, const std::function<bool()>& actualiza)
{
    // The plain read answers at once for a current table; only an older one waits.
    const int antes = CtrlVersTabla(tabla);
    if (antes != 1)
        return antes == 0;
    BloqueoVersion bloqueo(tabla);
    if (!bloqueo.activo())
        return false;
    // Another workstation may have upgraded the table while this one waited. The answer is then 0
    // and actualiza is not run; -1 makes the whole call fail.
    const int r = CtrlVersTabla(tabla);
    const bool ok = r == 0 || (r == 1 && actualiza());
    // suelta() stands first so that it also runs when ok is false; with the operands swapped, a
    // failed upgrade would skip it.
    return bloqueo.suelta() && ok;
}

// Application and company are taken as given, without the group defaults of claveDe, and no row is
// added. No value with leido true means that the row is missing; with leido false the read failed.
std::optional<QString> LeeVersionTabla(const QString& tabla, const QString& aplica, const QString& empresa,
                                       bool* leido)
{
    const Base& c = Estado().ConexionControl;
    bool ok = false;
    const QVariant v = ValorUnico(c,
                                  QStringLiteral("SELECT QT_Version FROM ") + c.tabla(QStringLiteral("QueTablas"))
                                      + QStringLiteral(" WHERE QT_Aplica = ? AND QT_Tabla = ? AND QT_KeyEm = ?"),
                                  {aplica, tabla.trimmed().toUpper(), empresa}, &ok);
    if (leido)
        *leido = ok;
    if (!ok || !v.isValid())
        return std::nullopt;
    return v.toString();
}

} // namespace velmor
