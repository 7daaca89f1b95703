#pragma once
// Deletion of a property with every record that belongs to it: its row, owners,
// concepts, columns and owners' parts in the property base; its accounts, their
// movements and yearly sums, and its section when no other property or account uses
// it, in the accounting base. The movements are taken out of the yearly sums before
// any row of the sums goes.

#include "core/Importe.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace velmor
{

// One group of records to delete: a table and the filter of its rows.
struct GrupoAnula {
    QString tabla;
    bool contable = false; // accounting base; property base otherwise
    bool movimientos = false;
    QString condicion; // filter with "?" for each value
    QVariantList valores;
    QString descripcion; // base marker ("0" or "1") and the description
    QString clave; // the row key shown under "Mayor"
    QString titulo;
    int registros = 0;
    // Table and filter as the statements use them, after "Select " or "Delete ".
    QString filtro() const;
};

using Progreso = std::function<void(const QString&)>;

// The eighteen groups of the property and section, in their order, each counted.
// False after the error box.
bool RellenaAnulaFinca(
    const QString& cdFin, const QString& cdSe, QList<GrupoAnula>& grupos, const Progreso& progreso = {});

// Debit minus credit of the section's movements, now and once the property's
// accounts have gone; nothing with the error pending.
struct CuadreSeccion {
    Importe antes;
    Importe despues;
};
std::optional<CuadreSeccion> CuadreDeSeccion(const QString& cdFin, const QString& cdSe);
// The two lines the balance question shows: squared, or off by how much.
QString TextoCuadre(const QString& cdSe, const CuadreSeccion& c);

// Deletes the property in one transaction under the posting semaphore, every group
// as it stands at that moment (the summary only informs): the movements first,
// each taken out of the yearly sums as if never posted (a sums row that has gone
// is not made again; one left at zero goes),
// then the other groups from the last to the first, then the property's row.
// False, with nothing deleted, when the semaphore is refused, after the message of
// a movement the sums cannot take out, or after the error box.
bool AnulaFinca(const QString& cdFin, const QString& cdSe, const Progreso& progreso = {});

} // namespace velmor
