#pragma once
// The PostgreSQL server started for the test run (see pgfixture.sh).

#include <QString>
#include <QTemporaryDir>

namespace velmor::prueba {

class ServidorPg {
public:
    // True when the run's server is up; otherwise motivo() says why.
    static bool disponible();
    static QString motivo();
    static int puerto();
    static QString usuario() { return QStringLiteral("velmor_test"); }
    static QString host() { return QStringLiteral("127.0.0.1"); }
    // Statements run in order on the server's maintenance database, up to the first
    // that fails (told as a warning unless callada).
    static bool ejecuta(const QStringList& sentencias, bool callada = false);
    static bool existeBase(const QString& nombre);
};

// The clause of a test's CREATE DATABASE: the template's files copied at once, faster
// than through the write-ahead log for databases this small.
inline const QString kCopiaDeFicheros = QStringLiteral(" STRATEGY FILE_COPY");

// A database of its own for one test, created on construction (or, named AlUsarla, by
// crea()) and dropped at the end.
class BasePgPrueba {
public:
    struct AlUsarla { };
    BasePgPrueba();
    explicit BasePgPrueba(AlUsarla);
    ~BasePgPrueba();
    bool valida() const { return !m_nombre.isEmpty(); }
    bool creada() const { return m_creada; }
    QString nombre() const { return m_nombre; }
    // Creates it empty, or as a copy of the database `plantilla` (dropping it first when
    // it was created); a failure is told as a warning unless callada.
    bool crea(const QString& plantilla = {}, bool callada = false);

private:
    QString m_nombre;
    bool m_creada = false;
};

// A server of the test's own (see pgfixture.sh), started with the object and dropped
// with it, which the test may stop and start again without disturbing the run's other
// tests. While it lives, ServidorPg, BasePgPrueba and SesionPrueba use it.
class ServidorPgPropio {
public:
    ServidorPgPropio();
    ~ServidorPgPropio();
    ServidorPgPropio(const ServidorPgPropio&) = delete;
    ServidorPgPropio& operator=(const ServidorPgPropio&) = delete;
    // Stopped as an administrator stops it (fast: every session ended), data kept.
    bool detiene();
    // Started again on its port.
    bool arranca();

private:
    bool orden(const char* orden);
    QTemporaryDir m_estado;
    QByteArray m_anterior;
};

} // namespace velmor::prueba

// Skips the current test function when the run has no PostgreSQL server.
#define VELMOR_REQUIERE_PG()                                                              \
    do {                                                                                  \
        if (!velmor::prueba::ServidorPg::disponible())                                    \
            QSKIP(qPrintable(velmor::prueba::ServidorPg::motivo()));                      \
    } while (0)
