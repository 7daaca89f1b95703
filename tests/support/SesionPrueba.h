#pragma once
// A session for one test on either engine: SQLite files in the test's folder, or a
// database of its own on the run's PostgreSQL server.

#include "EntornoPrueba.h"
#include "ServidorPg.h"
#include "core/Sesion.h"

#include <memory>

namespace velmor::prueba {

class SesionPrueba {
public:
    // Opens the session; on PostgreSQL without a server, disponible() is false. On
    // PostgreSQL the test's database is created when the session is first used, or as a
    // template's copy (copiaDe).
    SesionPrueba(EntornoPrueba& entorno, Motor motor);
    bool disponible() const { return m_pg ? m_pg->valida() && (!m_pg->creada() || m_sesion.abierta()) : m_sesion.abierta(); }
    Motor motor() const { return m_motor; }
    Sesion& sesion();
    // PostgreSQL: whether the test's database is still to be created (nothing in it yet).
    bool sinBase() const { return m_pg && !m_pg->creada(); }
    // PostgreSQL: the test's database made a copy of the database `plantilla`, and the
    // session opened on it.
    bool copiaDe(const QString& plantilla);
    // A base (attached file or schema) of the session, created when missing.
    Base base(const QString& esquema);
    // Parameters of the server database of this test (PostgreSQL only).
    ParametrosServidor parametros() const;
    // PostgreSQL: the server's port, user and database written to the workstation
    // settings, as the program reads them, and the session closed for the program to
    // open its own.
    void servidorEnAjustes();

private:
    EntornoPrueba& m_entorno;
    Motor m_motor;
    std::unique_ptr<BasePgPrueba> m_pg;
    Sesion m_sesion;
};

// A session in a helper process of a test: the arguments that name it (the engine,
// then the main file on SQLite or the server's database) ...
QStringList ArgumentosSesion(SesionPrueba& s, const QString& ficheroPrincipal);
// ... and the session they open in the helper, with what follows them.
bool AbreSesionDeArgumentos(Sesion& sesion, QStringList& argumentos);

// Data row helper: one row per engine, named "sqlite" and "postgres".
void FilasMotor();

} // namespace velmor::prueba

// Fetches the engine column of FilasMotor and skips PostgreSQL rows without a server.
#define VELMOR_MOTOR()                                                                    \
    QFETCH(int, motorPrueba);                                                             \
    const velmor::Motor motor = velmor::Motor(motorPrueba);                               \
    if (motor == velmor::Motor::PostgreSQL && !velmor::prueba::ServidorPg::disponible())  \
    QSKIP(qPrintable(velmor::prueba::ServidorPg::motivo()))
