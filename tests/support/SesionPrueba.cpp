/*
 * Gives a test the same session interface on both engines. SQLite opens its main file at once;
 * PostgreSQL only reserves a database name, and sesion() or copiaDe() creates the database later,
 * so that a template copy need not replace an empty one. The argument functions carry the session
 * to a helper process as a list of texts.
 */
#include "SesionPrueba.h"

#include "platform/Registro.h"

#include <QTest>

namespace velmor::prueba {

SesionPrueba::SesionPrueba(EntornoPrueba& entorno, Motor motor)
    : m_entorno(entorno)
    , m_motor(motor)
{
    PonSesionPrueba();
    if (motor == Motor::SQLite) {
        m_sesion.abreSqlite(entorno.ruta(QStringLiteral("principal.db")));
        return;
    }
    // Without a server m_pg stays null and the session closed, so disponible() is false.
    if (ServidorPg::disponible())
        m_pg = std::make_unique<BasePgPrueba>(BasePgPrueba::AlUsarla {});
}

Sesion& SesionPrueba::sesion()
{
    // If creation fails the session is returned closed, and the next call tries again.
    if (sinBase() && m_pg->crea())
        m_sesion.abrePostgres(parametros());
    return m_sesion;
}

bool SesionPrueba::copiaDe(const QString& plantilla)
{
    // Needs m_pg, so PostgreSQL with a server. Closed first because crea() may drop the database
    // this session is connected to.
    m_sesion.cierra();
    const bool copiada = m_pg->crea(plantilla);
    // After a failed copy an empty database takes its place: the session is usable, but the result
    // is still false.
    if (!copiada)
        m_pg->crea({}, true);
    return m_pg->creada() && m_sesion.abrePostgres(parametros()) && copiada;
}

ParametrosServidor SesionPrueba::parametros() const
{
    ParametrosServidor p;
    p.host = ServidorPg::host();
    p.puerto = ServidorPg::puerto();
    p.usuario = ServidorPg::usuario();
    p.baseDatos = m_pg ? m_pg->nombre() : QString();
    return p;
}

void SesionPrueba::servidorEnAjustes()
{
    // Creates the database if it is still pending, so the settings name one that exists.
    sesion();
    const ParametrosServidor p = parametros();
    SaveSetting(QStringLiteral("Discos"), QStringLiteral("BasesDeVelmor"), QStringLiteral("PUERTOSQL"),
        QString::number(p.puerto));
    SaveSetting(QStringLiteral("Discos"), QStringLiteral("BasesDeVelmor"), QStringLiteral("USUARIOSQL"), p.usuario);
    SaveSetting(QStringLiteral("Discos"), QStringLiteral("BasesDeVelmor"), QStringLiteral("BASESQL"), p.baseDatos);
    m_sesion.cierra();
}

Base SesionPrueba::base(const QString& esquema)
{
    sesion().adjunta(esquema, m_motor == Motor::SQLite ? m_entorno.ruta(esquema + QStringLiteral(".db"))
                                                                 : QString());
    return Base(&m_sesion, esquema);
}

QStringList ArgumentosSesion(SesionPrueba& s, const QString& ficheroPrincipal)
{
    // Calling sesion() here also creates a pending database before another process is given its
    // name.
    if (s.sesion().motor() == Motor::SQLite)
        return { QStringLiteral("sqlite"), ficheroPrincipal };
    const ParametrosServidor p = s.parametros();
    return { QStringLiteral("postgres"), p.host, QString::number(p.puerto), p.usuario, p.baseDatos };
}

// Reads the order ArgumentosSesion writes and removes what it used, 2 texts for SQLite or 5 for
// PostgreSQL, leaving the helper's own arguments at the front.
bool AbreSesionDeArgumentos(Sesion& sesion, QStringList& a)
{
    if (a.value(0) == QLatin1String("sqlite")) {
        const QString fichero = a.value(1);
        a = a.mid(2);
        return sesion.abreSqlite(fichero);
    }
    ParametrosServidor p;
    p.host = a.value(1);
    p.puerto = a.value(2).toInt();
    p.usuario = a.value(3);
    p.baseDatos = a.value(4);
    a = a.mid(5);
    return sesion.abrePostgres(p);
}

void FilasMotor()
{
    // VELMOR_MOTOR fetches this column by name and as int, so both must change together.
    QTest::addColumn<int>("motorPrueba");
    QTest::newRow("sqlite") << int(Motor::SQLite);
    QTest::newRow("postgres") << int(Motor::PostgreSQL);
}

} // namespace velmor::prueba
