#pragma once
// The one writer of journal entries: every posting works out its lines and hands
// them here, inside its own transaction. The entries' movements go into Movtos in a
// few statements, their accounts checked to exist, each entry checked balanced on the
// amounts stored, and all of them counted into the yearly sums.

#include "accounting/FunSumaMovto.h"
#include "core/Importe.h"
#include "core/Sesion.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace velmor
{

// One new movement: the value of each field of Movtos it sets, by field name; a
// field not set is left Null. CdCt, DoH and Pts are required; NdAs and Chafe come
// from the entry; OrdAsto, when not set, is the movement's place in its entry (from 1).
// The values are kept by the field's place in the table's layout (CamposMovtos).
class MovtoNuevo;

// The places of a fixed list of fields, resolved once by a posting that writes many
// movements with the same fields.
class CamposMovto
{
public:
    CamposMovto(std::initializer_list<QString> nombres);

private:
    friend class MovtoNuevo;
    QList<int> m_lugares;
    QString m_desconocido;
};

class MovtoNuevo
{
public:
    MovtoNuevo() = default;
    MovtoNuevo(std::initializer_list<std::pair<QString, QVariant>> valores);
    // One value for each of `campos`, in their order.
    MovtoNuevo(const CamposMovto& campos, std::initializer_list<QVariant> valores);
    // A name that is no field of Movtos makes the movement one the writer refuses.
    void insert(const QString& campo, const QVariant& valor);
    // The value set; an invalid QVariant for a field not set or a name that is no field.
    QVariant value(const QString& campo) const;

    // For the writer: by place in the layout.
    QVariant en(int i) const { return i >= 0 && i < m_v.size() ? m_v.at(i) : QVariant(); }
    quint64 puestos() const { return m_puestos; }
    const QString& desconocido() const { return m_desconocido; }

private:
    void pon(int lugar, const QVariant& valor);
    QList<QVariant> m_v;
    quint64 m_puestos = 0; // one bit per field set
    QString m_desconocido;
};

// One new entry.
struct AsientoNuevo {
    qint32 ndAs = 0;
    QDate chafe;
    QString nombre; // how a refusal names it after "Asiento ", e.g. "Nº 12 del 31/03/2024" (NombreAsiento)
    QList<MovtoNuevo> movtos;
    // The rounding line the caller added, by its place in `movtos` (-1: none), and how
    // many amounts were rounded to the base currency's decimals to make it.
    int lineaRedondeo = -1;
    qint64 redondeados = 0;
    // Filled once written: the Recno of each movement, in the order of `movtos`.
    QList<qint32> recnos;
};

enum class FinAsiento {
    Hecho,
    Rechazado, // `rechazo` says why and what to mend: an unknown account, out of balance, a rounding too large
    Avisado,   // the sums already told the user
    ErrorBd,   // the error is pending (also: called outside a transaction)
};

// Writes `asientos` on `dalvex` inside the caller's transaction, which it neither
// begins nor ends; refused, writing nothing, when no transaction is open. An entry
// without movements is skipped. On anything but Hecho the caller rolls back.
FinAsiento EscribeAsientos(const Base& dalvex, QList<AsientoNuevo>& asientos, const ConstantesSumaMovto& sumas,
    QString& rechazo);
// The same for a run that keeps its refusal and whether the user was told: true when
// written; else the refusal in `rechazo`, `avisado` set when the sums told the user, or
// the error pending.
bool EscribeAsientos(const Base& dalvex, QList<AsientoNuevo>& asientos, const ConstantesSumaMovto& sumas,
    QString& rechazo, bool& avisado);

// Whether a rounding line of `linea` can come from `redondeados` amounts each rounded
// to `decimales` (at most half a unit of the last decimal each).
bool RedondeoPosible(const Importe& linea, qint64 redondeados, int decimales);

// The VAT of a fee: base x percentage / 100 rounded half away from zero to the base
// currency's decimals, the one rounding of the fee invoice and of each owner's charge.
// desborda, when given, tells whether the VAT is beyond what an amount holds (then zero).
Importe IvaFactura(const Importe& base, double porcentaje, bool* desborda = nullptr);

} // namespace velmor
