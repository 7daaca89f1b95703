#pragma once
// Movements of a property's own account by concept: the selection, the work table with
// a subtotal per concept and the property total, and the workbook.

#include "workbooks/FunMvtoClvCob.h"

namespace velmor
{

// The request shares the collection-key one; its key and order are not used.
std::optional<FalloMvto> CompruebaMvtoCdCo(const PeticionMvtoClvCob& p);
bool BuscaMovtosCdCo(const PeticionMvtoClvCob& p, QList<QSqlRecord>& movtos);
bool GeneraComodoCdCo(const PeticionMvtoClvCob& p, const QList<QSqlRecord>& movtos, QString& tabla);
bool GeneraTotalesCdCo(const PeticionMvtoClvCob& p, const QString& tabla);
QString TituloMvtoCdCo(const PeticionMvtoClvCob& p);
FinHojaExcel GeneraHojaMvtoCdCo(const PeticionMvtoClvCob& p, const QString& tabla, const AvisosHojaExcel& avisos = {});

} // namespace velmor
