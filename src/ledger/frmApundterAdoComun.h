#pragma once
// File-scope helpers shared by the sources of frmApundterAdo (not for other modules).
// Each source that includes this header compiles alone (no unity batch).

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

namespace velmor
{

namespace
{

inline const Base& dalvex() { return Estado().ConexionDalVex; }

inline QVariant leeUno(const QString& sql, const QVariantList& v)
{
    bool ok = false;
    const QVariant r = ValorUnico(dalvex(), sql, v, &ok);
    if (!ok)
        MuestraErrorProducido();
    return r;
}

inline int caja(const QString& texto, int antes, int despues, int estilo, const QString& titulo)
{
    return MuestraCaja(SaltosDeLinea(antes) + texto + SaltosDeLinea(despues), estilo, titulo);
}

} // namespace

} // namespace velmor
