#pragma once
// Per-test environment: a temporary folder holding the workstation settings and
// the data tree, the scripted responder, and the session signed in as the test
// company's chief user (PonSesionPrueba).

#include "RespuestaGuion.h"

#include <QTemporaryDir>

namespace velmor::prueba {

// The test company "PRUEBA" and its user "JEFE" in the session state, as after a sign-in,
// where the test has not set its own; the program's own state starts with neither.
void PonSesionPrueba();
// The session state reset, then signed in as above.
void ReiniciaEstadoPrueba();

// The bytes of a file; empty when it cannot be read.
QByteArray ContenidoFichero(const QString& fichero);

class EntornoPrueba {
public:
    EntornoPrueba();
    ~EntornoPrueba();

    QString carpeta() const { return m_dir.path(); }
    // A path inside the temporary folder.
    QString ruta(const QString& relativa) const { return m_dir.filePath(relativa); }
    RespuestaGuion& cajas() { return m_cajas; }

    // An environment of its own for work done aside (PlantillaPrueba): the program's
    // printer stays as the test left it, and the settings folder and home of the
    // environment in use come back when it ends.
    struct Aparte { };
    explicit EntornoPrueba(Aparte);

private:
    void usaCarpetas();
    QTemporaryDir m_dir;
    RespuestaGuion m_cajas;
    QString m_registroAnterior;
    QByteArray m_homeAnterior;
    // The program's file name decides its chart: a test that names it gives it back.
    QString m_programaAnterior;
    bool m_aparte = false;
};

} // namespace velmor::prueba
