#pragma once
// Deletion of a property with every record that belongs to it: its row, owners,
// concepts, columns and owners' parts in the property base; its section with every
// movement and yearly sum of the section, whatever the account, and its accounts, in
// the accounting base. The movements are taken out of the yearly sums before any row
// of the sums goes. A section another property keeps is never deleted.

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

// Another property kept in section cdSe, the first by code: deleting the section's
// rows would take its movements too. Empty when there is none; nothing with the error
// pending.
std::optional<QString> OtraFincaDeSeccion(const QString& cdFin, const QString& cdSe, bool* ok);
// The refusal that names it and what to mend.
QString TextoSeccionCompartida(const QString& cdSe, const QString& otra);

// Deletes the property in one transaction under the posting semaphore, every group
// as it stands at that moment (the summary only informs): the movements first,
// each taken out of the yearly sums (a movement the sums cannot take out is deleted
// after its message), then the other groups from the last to the first, the
// section's sums rows included, then the property's row.
// False, with nothing deleted, when the semaphore is refused, when another property
// keeps the section (its refusal shown), or after the error box.
bool AnulaFinca(const QString& cdFin, const QString& cdSe, const Progreso& progreso = {});

} // namespace velmor
