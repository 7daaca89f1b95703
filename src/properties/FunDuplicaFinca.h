#pragma once
// Duplication of a property with its masters (owners, concepts, columns, owners'
// parts, section and accounts, never movements) into another property code: the
// record groups the copy would take, and the copy itself in one transaction.

#include "core/FunSemaforo.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace velmor
{

// What the duplication window says of source and target.
struct DuplicacionFinca {
    QString cdFinOrigen;
    QString cdFinDestino;
    QString cdSeOrigen;
    QString cdSeDestino;
    bool destinoNuevo = false;
    QString ndPropOrigen; // owners of the source
    QString ndPropDestino; // owners the target will have
    QString toHonorDestino; // fees the target will have, as shown
};

enum class TablaDuplica { Finca, Propi, Concpto, TxDeCol, ParteProp, Secion, Cuenta };

// One record group: a table and the filter of its source records.
struct GrupoDuplica {
    TablaDuplica tabla = TablaDuplica::Finca;
    QString nombreTabla;
    QString base; // "Kum" or "DalVex"
    QString subTabla; // "Propi" for the owners' accounts
    QString condicion; // filter with "?" for each value
    QVariantList valores;
    QString descripcion;
    QString codViejo;
    QString codNuevo;
    int registros = 0;
    // The statement that selects the group, as shown.
    QString sql() const;
};

using Progreso = std::function<void(const QString&)>;

// The target's owners before the copy: the copied owners follow them.
int DesplazamientoPropietarios(const DuplicacionFinca& d);

// The fifteen groups, in their order, each counted. False after the error box.
bool RellenaDuplicaFinca(
    const DuplicacionFinca& d, QList<GrupoDuplica>& grupos, const Progreso& progreso = {});

// Copies every group that had records, in order, in one transaction. A source
// account goes to the ledger title and the target code (an owner's, with its number
// moved); a property account the ledger has already takes the source's data in its
// own row. An owner or an owner's account that the target has already, or two source
// accounts that would meet in one, stop it before anything is written. Shows
// its closing message ("Fin del Proceso sin Detectar Errores" only when all was
// committed) and answers whether the copy was committed. Runs under the semaphore,
// so that it waits for another workstation's writes with the busy boxes; the target
// gets a revision it never had.
bool DuplicaFinca(const DuplicacionFinca& d, const QList<GrupoDuplica>& grupos, const Progreso& progreso = {},
    std::chrono::milliseconds espera = EsperaSemaforo);

} // namespace velmor
