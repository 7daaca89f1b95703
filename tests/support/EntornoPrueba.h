#pragma once
// Per-test environment: a temporary folder holding the workstation settings and
// the data tree, and the scripted responder.

#include "RespuestaGuion.h"

#include <QTemporaryDir>

namespace velmor::prueba {

class EntornoPrueba {
public:
    EntornoPrueba();
    ~EntornoPrueba();

    QString carpeta() const { return m_dir.path(); }
    // A path inside the temporary folder.
    QString ruta(const QString& relativa) const { return m_dir.filePath(relativa); }
    RespuestaGuion& cajas() { return m_cajas; }

private:
    QTemporaryDir m_dir;
    RespuestaGuion m_cajas;
};

} // namespace velmor::prueba
