#include "core/FunSemaforo.h"

#include "core/ErroresBd.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <functional>
#include <optional>

namespace velmor
{

namespace
{

const QString kSemaDalVex = QStringLiteral("SemaDalVex");
const QString kFilaS = QStringLiteral("S");
const QString kVerde = QStringLiteral("V");
const QString kRojo = QStringLiteral("R");
// Pause between two readings of a red mark.
constexpr unsigned long kPausaMs = 5;
// How often the liveness of the same holder is checked again while waiting.
constexpr qint64 kPausaVidaMs = 250;

// The application's pointer: one hourglass level per true, one taken back per false;
// only the interface thread of a program with windows has one.
void punteroAplicacion(bool espera)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<const QGuiApplication*>(app) || QThread::currentThread() != app->thread())
        return;
    if (espera)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

std::atomic<FnPunteroEspera> g_puntero { punteroAplicacion };
// Hourglass levels shown and not yet taken back.
std::atomic<int> g_niveles { 0 };

void puntero(bool espera)
{
    if (espera)
        ++g_niveles;
    else if (g_niveles > 0)
        --g_niveles;
    if (FnPunteroEspera f = g_puntero.load())
        f(espera);
}

struct Textos {
    QString tituloParametro;
    QString tituloFalta;
    QString textoFalta;
    QString tituloSigueFaltando;
    QString textoSigueFaltando;
    QString tituloRojo;
    QString rojo;
};

Textos textosAdo(const QString& tabla)
{
    const QString sigue
        = QStringLiteral("Desaparecido, Regenerado y Desaparecido Registro 'S' del Semaforo ");
    return { QStringLiteral("Error parámetro 'PonQuita' en SemaforoAdo"),
        QStringLiteral("Desaparecido Registro 'S' del Semaforo ") + tabla,
        SaltosDeLinea(6) + QStringLiteral("Desaparecido Registro 'S' del Semaforo ") + tabla
            + SaltosDeLinea(5),
        sigue + tabla,
        SaltosDeLinea(4) + QStringLiteral("Desaparecido y Generado Registro 'S'") + SaltosDeLinea(1)
            + QStringLiteral("del Semaforo ") + tabla + QStringLiteral(" y Sigue sin Encontrarlo")
            + SaltosDeLinea(4),
        QStringLiteral("Semaforo en Rojo: Decida una acción"),
        SaltosDeLinea(6) + QStringLiteral("Estado del Semaforo ") + tabla + QStringLiteral(" = 'Rojo'")
            + SaltosDeLinea(6) + QStringLiteral("Si   = Se esperará otros 15 Segundos.") + SaltosDeLinea(1)
            + QStringLiteral("No = NO PONE Semaforo --> Atras, Repite.") + SaltosDeLinea(1)
            + QStringLiteral("Cancelar = SALTA Semaforo --> Sigue") + SaltosDeLinea(5) };
}

Textos textosDao()
{
    return { QStringLiteral("Error parámetro 'PonQuita' SemaforoDao"),
        QStringLiteral("Desaparecido Registro 'S' del SemaforoDao"),
        SaltosDeLinea(4) + QStringLiteral(" Desaparecido Registro 'S' del 'SemaforoDao'") + SaltosDeLinea(4),
        QStringLiteral("Desaparecido, Regenerado y Desaparecido Registro 'S' del SemaforoDao"),
        SaltosDeLinea(4) + QStringLiteral("Desaparecido y Generado Registro 'S'") + SaltosDeLinea(1)
            + QStringLiteral("del 'SemaforoDao' y Sigue sin Encontrarlo") + SaltosDeLinea(4),
        QStringLiteral("SemaforoDao en Rojo: Decidir que hacemos"),
        SaltosDeLinea(4) + QStringLiteral("Estado del SemaforoDao = 'Rojo'")
            + SaltosDeLinea(4) + QStringLiteral("Si = Si, Espera otros 15 Segundos.") + SaltosDeLinea(1)
            + QStringLiteral("No = NO PONE SemaforoDao --> Vuelta atras, Repite.") + SaltosDeLinea(1)
            + QStringLiteral("Cancelar = SE SALTA el SemaforoDao") + SaltosDeLinea(4) };
}

// Row "S" as read on the second connection.
struct Marca {
    enum { Falta, Esta, Error } lectura = Error;
    bool roja = false;
    QString testigo; // token of the session that took it
};

class Semaforo
{
public:
    Semaforo(const Base& base, const QString& tabla, const Textos& textos)
        : m_sesion(base.sesion())
        , m_motor(base.motor())
        , m_tabla(base.tabla(tabla))
        , m_textos(textos)
    {
        m_db = base.sesion()->conexionAparte();
    }
    bool abierto() const { return m_db.isOpen(); }

    Marca lee()
    {
        Marca m;
        std::optional<QSqlQuery> l;
        const auto consulta = [&] {
            l = ConsultaEn(m_db, m_motor,
                QStringLiteral("SELECT Estado, Testigo FROM ") + m_tabla
                    + QStringLiteral(" WHERE Codigo = ?"),
                { kFilaS });
            return l.has_value();
        };
        if (!conEspera(consulta))
            return m;
        QSqlQuery& q = *l;
        if (!q.next()) {
            m.lectura = Marca::Falta;
            return m;
        }
        m.lectura = Marca::Esta;
        m.roja = q.value(0).toString() != kVerde; // any state but green holds it
        // A row of a base older than the token field has none: an empty one, never a
        // null that would bind as NULL.
        m.testigo = q.value(1).isNull() ? QStringLiteral("") : q.value(1).toString();
        return m;
    }

    // Row "S", re-created green when missing; false after its message, or with the
    // database's error pending.
    bool asegura(Marca& m)
    {
        m = lee();
        if (m.lectura != Marca::Falta)
            return m.lectura == Marca::Esta;
        MuestraCaja(m_textos.textoFalta, vbOKOnly + vbCritical, m_textos.tituloFalta);
        // A row that another workstation re-creates at the same moment is as good.
        if (!ejecuta(
                QStringLiteral("INSERT INTO ") + m_tabla + QStringLiteral(" (Codigo, Estado) VALUES (?, ?)"),
                { kFilaS, kVerde })) {
            if (Err().numero != ErrClaveDuplicada)
                return false;
            LimpiaErr();
        }
        m = lee();
        if (m.lectura != Marca::Falta)
            return m.lectura == Marca::Esta;
        MuestraCaja(m_textos.textoSigueFaltando, vbOKOnly + vbCritical, m_textos.tituloSigueFaltando);
        return sinError();
    }

    // Turns the mark red on this session's behalf: from green, or from the red mark
    // of the dead session whose token is given.
    bool ponRojo(int& filas, const std::optional<QString>& muerto = std::nullopt)
    {
        QString sql = QStringLiteral("UPDATE ") + m_tabla
            + QStringLiteral(" SET Estado = ?, Testigo = ? WHERE Codigo = ?");
        QVariantList v { kRojo, m_sesion->testigo(), kFilaS };
        if (muerto) {
            sql += QStringLiteral(" AND COALESCE(Estado, '') <> ? AND COALESCE(Testigo, '') = ?");
            v << kVerde << (muerto->isNull() ? QStringLiteral("") : *muerto);
        } else {
            sql += QStringLiteral(" AND Estado = ?");
            v << kVerde;
        }
        return ejecuta(sql, v, &filas);
    }

    // Only the session that took the mark gives it back.
    bool ponVerde()
    {
        return ejecuta(QStringLiteral("UPDATE ") + m_tabla
                + QStringLiteral(" SET Estado = ?, Testigo = NULL WHERE Codigo = ? AND Testigo = ?"),
            { kVerde, kFilaS, m_sesion->testigo() });
    }

    // A red mark whose session no longer runs: stale. The same holder is checked
    // again only now and then while it is waited for.
    bool muerta(const Marca& m)
    {
        if (!m.roja)
            return false;
        if (m.testigo == m_vivo && m_vidaComprobada.isValid() && m_vidaComprobada.elapsed() < kPausaVidaMs)
            return false;
        if (!m_sesion->viva(m.testigo))
            return true;
        m_vivo = m.testigo;
        m_vidaComprobada.start();
        return false;
    }

    bool toma(std::chrono::milliseconds espera)
    {
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            int filas = 0;
            if (!ponRojo(filas))
                return falla();
            if (filas > 0)
                return true;
            Marca m = lee();
            if (m.lectura == Marca::Error)
                return falla();
            // Every path below reaches the time test: a mark that cannot be taken
            // is asked about after the wait, never spun on.
            if (m.lectura == Marca::Falta) {
                if (!asegura(m)) {
                    puntero(false);
                    return false;
                }
                if (!ponRojo(filas))
                    return falla();
                if (filas > 0)
                    return true;
            } else if (muerta(m)) {
                // Left by a session that died: taken over at once.
                if (!ponRojo(filas, m.testigo))
                    return falla();
                if (filas > 0)
                    return true;
            }
            if (reloj.elapsed() <= espera.count()) {
                QThread::msleep(kPausaMs);
                continue;
            }
            const int r = MuestraCaja(m_textos.rojo, vbYesNoCancel + vbInformation, m_textos.tituloRojo);
            if (r == vbYes) {
                reloj.restart();
                continue;
            }
            if (r == vbNo) {
                puntero(false);
                return sinError();
            }
            // Cancel: never past a holder that still runs.
            m = lee();
            if (m.lectura == Marca::Esta && m.roja && m_sesion->viva(m.testigo)) {
                MuestraMensaje(QStringLiteral("No se puede saltar el semáforo: quien lo puso sigue trabajando.")
                        + SaltosDeLinea(2) + QStringLiteral("Se seguirá esperando a que lo quite."),
                    vbExclamation, m_textos.tituloRojo);
                reloj.restart();
            }
        }
    }

private:
    bool ejecuta(const QString& sql, const QVariantList& valores, int* filas = nullptr)
    {
        return conEspera([&] { return EjecutaEn(m_db, m_motor, sql, valores, filas); });
    }
    // A base that another workstation holds past the wait is asked about, as every
    // write of the run: Cancel ends the run.
    bool conEspera(const std::function<bool()>& sentencia)
    {
        for (;;) {
            if (sentencia())
                return true;
            if (Err().numero != ErrBaseOcupada)
                return false;
            if (!EsperaOcupada(m_sesion, QStringLiteral("Otro puesto está grabando en la base de datos.")))
                return false;
        }
    }
    // A database failure: the error stays pending for the caller to show.
    bool falla()
    {
        puntero(false);
        return false;
    }
    // A false that is no failure of the database: the caller has nothing to show.
    static bool sinError()
    {
        LimpiaErr();
        return false;
    }

    QSqlDatabase m_db;
    Sesion* m_sesion;
    Motor m_motor;
    QString m_vivo;
    QElapsedTimer m_vidaComprobada;
    QString m_tabla;
    const Textos& m_textos;
};

bool semaforo(const QString& ponQuita, const QString& tabla, const Base& base,
    std::chrono::milliseconds espera, const Textos& textos, bool restaura)
{
    LimpiaErr();
    const QString op = ponQuita.toUpper();
    if (op != QLatin1String("P") && op != QLatin1String("Q")) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Parametro 'PonQuita' Erroneo") + SaltosDeLinea(2)
                + QStringLiteral("P=Pone Marca, y Q=Quita la marca") + SaltosDeLinea(4),
            vbOKOnly + vbCritical, textos.tituloParametro);
        return false;
    }
    static const QRegularExpression nombreValido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!base.valida() || !nombreValido.match(tabla).hasMatch()) {
        PonErr(E_FAIL_, QStringLiteral("Semaforo"),
            QStringLiteral("Semáforo sin base abierta o con tabla no válida"));
        return false;
    }
    // The session's write transaction would hold the file that the mark lives in.
    if (base.motor() == Motor::SQLite && base.sesion()->profundidad() > 0) {
        PonErr(E_FAIL_, QStringLiteral("Semaforo"),
            QStringLiteral(
                "El semáforo se pone antes de empezar la transacción y se quita después de acabarla"));
        return false;
    }
    Semaforo s(base, tabla, textos);
    if (!s.abierto()) {
        if (Err().numero == 0)
            PonErr(E_FAIL_, QStringLiteral("Semaforo"), QStringLiteral("No se puede abrir la base del semáforo"));
        return false;
    }
    Marca m;
    if (op == QLatin1String("Q")) {
        if (restaura)
            PunteroNormal();
        else
            puntero(false);
        return s.asegura(m) && s.ponVerde();
    }
    puntero(true);
    if (!s.asegura(m)) {
        puntero(false);
        return false;
    }
    return s.toma(espera);
}

} // namespace

bool CreaTablaSemaDalVex(const Base& base)
{
    // The token of the session holding the mark, for its liveness.
    const CampoDef testigo { QStringLiteral("Testigo"), QStringLiteral("text"), 64, {} };
    if (!CreaTablaSiFalta(base, kSemaDalVex,
            { { QStringLiteral("Codigo"), QStringLiteral("text"), 1, {} },
                { QStringLiteral("Estado"), QStringLiteral("text"), 1, {} }, testigo },
            { { QStringLiteral("Codigo"), QStringLiteral("Codigo"), true } })
        || !AnadeCampoSiFalta(base, kSemaDalVex, testigo.nombre, testigo.tipo, false, testigo.tamano))
        return false;
    bool ok = false;
    const int hay = ValorUnico(base,
        QStringLiteral("SELECT COUNT(*) FROM ") + base.tabla(kSemaDalVex)
            + QStringLiteral(" WHERE Codigo = ?"),
        { kFilaS }, &ok)
                        .toInt();
    if (ok && hay == 0)
        ok = Ejecuta(base,
            QStringLiteral("INSERT INTO ") + base.tabla(kSemaDalVex)
                + QStringLiteral(" (Codigo, Estado) VALUES (?, ?)"),
            { kFilaS, kVerde });
    if (!ok)
        MuestraErrorProducido();
    return ok;
}

bool SemaforoAdo(const QString& ponQuita, const QString& tabla, const Base& base, std::chrono::milliseconds espera,
    bool restaura)
{
    return semaforo(ponQuita, tabla, base, espera, textosAdo(tabla), restaura);
}

bool SemaforoDao(const QString& ponQuita, const Base& base, std::chrono::milliseconds espera, bool restaura)
{
    return semaforo(ponQuita, kSemaDalVex, base, espera, textosDao(), restaura);
}

FnPunteroEspera PonPunteroEspera(FnPunteroEspera f)
{
    return g_puntero.exchange(f);
}

void PunteroEspera(bool espera)
{
    puntero(espera);
}

void PunteroNormal()
{
    while (g_niveles.load() > 0)
        puntero(false);
}

RelojEntreCajas::RelojEntreCajas()
    : m_anterior(PonResponder(this))
{
    PunteroEspera(true);
}

RelojEntreCajas::~RelojEntreCajas()
{
    PunteroEspera(false);
    PonResponder(m_anterior);
}

int RelojEntreCajas::muestra(const Caja& caja)
{
    PunteroEspera(false);
    const int r = m_anterior->muestra(caja);
    PunteroEspera(true);
    return r;
}

QString RelojEntreCajas::pide(const Entrada& entrada)
{
    PunteroEspera(false);
    QString r = m_anterior->pide(entrada);
    PunteroEspera(true);
    return r;
}

} // namespace velmor
