#pragma once
// Shared by the sources of the ledger-title window (not for other modules).

#include <QString>
#include <QVariantMap>

namespace velmor::tituloado
{

inline const QString kHintUltima = QStringLiteral("Ultima SubCuenta, si Alta Automática");

// A field of a row whose names were taken in lower case.
inline QVariant campo(const QVariantMap& fila, const char* nombre)
{
    return fila.value(QString::fromLatin1(nombre).toLower());
}

} // namespace velmor::tituloado
