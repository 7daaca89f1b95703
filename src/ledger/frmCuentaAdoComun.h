#pragma once
// File-scope helpers shared by the sources of frmCuentaAdo (not for other modules).
// Each source that includes this header compiles alone (no unity batch).

#include "core/Mensajes.h"

#include <QString>

namespace velmor
{

namespace
{

const QString kSinTipo = QStringLiteral("Seleccionar Tipo de Amortización");

inline QString dosCifras(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

inline int caja(const QString& texto, const QString& titulo, int estilo, int antes, int despues)
{
    return MuestraCaja(SaltosDeLinea(antes) + texto + SaltosDeLinea(despues), estilo, titulo);
}

inline bool preguntaSiNo(const QString& texto, const QString& titulo, int antes, int despues, int icono = vbQuestion)
{
    return caja(texto, titulo, vbYesNo | icono | vbDefaultButton2, antes, despues) == vbYes;
}

} // namespace

} // namespace velmor
