#pragma once
// The workstation's scratch base on a drive that points below an ordinary file: no
// folder can be made there, so the scratch base cannot be opened.

#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "platform/Registro.h"

#include <QFile>
#include <QTest>

namespace velmor::prueba {

inline void ComodosSinCarpeta(EntornoPrueba& e, const QString& unidad)
{
    QFile f(e.ruta("fichero"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    Estado().DiscoComodos = unidad;
    SaveSetting("Discos", "Unidades", unidad, e.ruta("fichero/abajo"));
}

} // namespace velmor::prueba
