#pragma once
// Ledger prefixes of a property's accounts, kept for the session, and the account
// codes made from them.

#include "shell/Enlaces.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velmor
{

// Each prefix is LongTit4 characters long; the defaults are those of the settings.
struct MayoresFinca {
    QString MayorAdministrador = QStringLiteral("4102");
    QString MayorBancoFinca = QStringLiteral("5722");
    QString MayorClientes = QStringLiteral("4300");
    QString MayorDeposito = QStringLiteral("1852");
    QString MayorDescuadres = QStringLiteral("5550");
    QString MayorFinca = QStringLiteral("4202");
    QString MayorPropietario = QStringLiteral("4302");
    QString MayorProvisionFondos = QStringLiteral("1172");
    QString MayorReservaLegal = QStringLiteral("1120");
};

// The session's prefixes; the configuration check of the main window sets them.
MayoresFinca& Mayores();
void ReiniciaMayores();
// Takes the prefixes that the configuration check has just checked for the session.
void PonMayoresDeSesion();

// A property's account: prefix followed by the property code.
QString CodigoCuentaFinca(const QString& mayor, const QString& cdFin);
// A property's bank account, the one its remittances and returned receipts post on:
// the bank prefix followed by the property's accounting section (SeConFin), "XXX"
// when it has none. Nothing, with the error pending, when the property cannot be read.
std::optional<QString> CuentaBancoFinca(const QString& cdFin);
// An owner's account: owner prefix, property code, three-digit owner code.
QString CodigoCuentaPropietario(const QString& cdFin, const QString& cdPro);

// The seven sub-accounts the property save keeps as copies of the property's own
// account, in the order they are written.
QStringList MayoresSubcuentasFinca();

// The search of a property among the properties' own accounts (the MayorFinca prefix):
// the code of the chosen one; empty when none was chosen, after the error box when the
// chosen account cannot be read.
QString BuscaCodigoFinca();
// The search over the property accounts: the accounting's accounts from the prefix.
PeticionBusca PeticionBuscaFinca(const QString& mayor);
// The search of a property (its accounts from the session's prefix) or of a section.
PeticionBusca PeticionFincaOSeccion(bool finca);
// The code of the row chosen in that search: the property code of its account, or the
// section code. Nothing when none was chosen or the row is gone; after the error box
// when it could not be read.
std::optional<QString> CodigoElegido(const PeticionBusca& p, qint64 recno, bool finca);

// Property codes are three digits.
bool EsCodigoFinca(const QString& codigo);

} // namespace velmor
