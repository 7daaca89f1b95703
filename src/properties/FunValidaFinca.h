#pragma once
// Checks of a property's record before it is stored. Each shows the message of the
// first condition that fails and answers false; the caller moves page and focus as
// the kind of failure says.

#include "properties/FunFinca.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

namespace velmor
{

// The account boxes of the property's page 0, as shown.
struct CuentaEnPantalla {
    QString CdCt;
    QString Banco;
    QString DirAge;
    QString PobBco;
    std::array<QString, 4> CCC;
    std::array<QString, 4> Nif; // originator, country, tax id, address code
};

enum class FalloFinca {
    Ninguno,
    Codigo, // the property code is not three digits
    Contable, // account or section: page 0, focus in the section
    Banco, // bank data or tax id of the account: nothing moves
    Economico, // page 1, focus in the suffix
    Servicios, // page 2
};

// Writes a failed account check's message into the account's name label, before
// the message is shown.
using RotulaCuenta = std::function<void(const QString&)>;

bool ValidaCodigoFinca(const QString& cdFin);
bool ValidaCuentaFinca(const QString& cdCt, const RotulaCuenta& rotula = {});
bool ValidaSeccionFinca(const QString& cdSe);
bool ValidaBancoCuenta(const CuentaEnPantalla& c);
bool ValidaDatosEconomicos(const PantallaFinca& p);
bool ValidaVencimientosServicios(const PantallaFinca& p, const QDate& hoy = QDate::currentDate());

// All of them in order, stopping at the first failure.
FalloFinca ValidaRegistroFinca(const PantallaFinca& p, const CuentaEnPantalla& c, const RotulaCuenta& rotula = {},
    const QDate& hoy = QDate::currentDate());

} // namespace velmor
