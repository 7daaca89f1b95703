#pragma once
// Look-ups for display: the name of an account, the text of a ledger title, the
// tax id of an account (accounting base), and the placement of the working
// company's logo (workstation settings).

#include <QString>
#include <optional>

namespace velmor
{

// Each answers a fixed text for a missing row or value; nothing (with the pending
// error filled, no box) when the base cannot be read.
// TxCt, "Cuenta Inexistente" or "Cuenta con Titulo Nulo".
std::optional<QString> DimeTxCuenta(const QString& cuenta);
// TxTi, "Titulo Inexistente" or "Titulo con nombre nulo".
std::optional<QString> DimeTxTitulo(const QString& titulo);
// Nif, or "*" as many times as the field is wide when there is none.
std::optional<QString> DimeNifCuenta(const QString& cuenta);

// The stored placement of the working company's logo; the default is stored first
// when there is none. Nothing when it cannot be stored.
std::optional<QString> DimeSituacionAnagrama(const QString& defecto);

} // namespace velmor
