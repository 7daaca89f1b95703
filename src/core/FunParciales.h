#pragma once
// Subtotal rows of a work table: one pass in key order adds a subtotal row at the
// end of every group of up to nine nested break levels, and a grand-total row.

#include "core/Sesion.h"

#include <QList>

namespace velmor {

// Work table: ordered by its text key VM_Index, whose data rows end in "0"; fields
// are chosen by their position in the table (from 0). Break lengths go from the
// finest (longest) to the coarsest. The added rows take the key of the row they
// follow with its last character replaced by the level digit ("z" for the grand
// total), the sums in the amount columns, "Parcial " and the group's key prefix
// (or "Total General") in the title column, and the same digit in VM_Zona when the
// table has it. False, with a message and nothing written, for a refused parameter.
bool GeneraParcialesDeUnComodo(const Base& base, const QString& tabla, const QList<int>& columnasImporte,
                               const QList<int>& rupturas, int columnaTitulo, bool totalGeneral);

} // namespace velmor
