#pragma once
// Movements of a property's owner accounts by collection key: the request's checks,
// the selection, the work table with its order key, the subtotal rows and the workbook.

#include "properties/HojaExcelDeFinca.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace velmor
{

struct PeticionMvtoClvCob {
    QString cdFin; // as typed
    QString txFin; // the property's label
    QString clvCob; // empty: every key
    bool estado[2] = { true, false }; // pending, cancelled
    bool sentido[2] = { true, false }; // debit, credit
    QString desde; // dd/mm/yyyy; anything else: no limit
    QString hasta;
    int orden = -1; // 0 key, 1 door code, 2 owner name
};

// A refused request: its message and the control to give the focus ("txtCdFin",
// "txtClvCob", "chkEstado", "chkSentido"; empty: the focus stays).
struct FalloMvto {
    QString mensaje;
    QString campo;
};
std::optional<FalloMvto> CompruebaMvtoClvCob(const PeticionMvtoClvCob& p);

// The owner accounts' movements of the request, by account; false on a failed read.
bool BuscaMovtosClvCob(const PeticionMvtoClvCob& p, QList<QSqlRecord>& movtos);

// The work table in the scratch base: one row per movement whose owner's collection key
// passes the filter. False after its message when an owner is missing or a write fails.
bool GeneraComodoClvCob(const PeticionMvtoClvCob& p, const QList<QSqlRecord>& movtos, QString& tabla);
// Subtotals by owner (and by key in the key order) and the property total, with their texts.
bool GeneraTotalesClvCob(const PeticionMvtoClvCob& p, const QString& tabla);
// The title line of the workbook.
QString TituloMvtoClvCob(const PeticionMvtoClvCob& p);
FinHojaExcel GeneraHojaMvtoClvCob(const PeticionMvtoClvCob& p, const QString& tabla, const AvisosHojaExcel& avisos = {});

// Drops a work table of the scratch base, if there.
void BorraComodo(QString& tabla);

} // namespace velmor
