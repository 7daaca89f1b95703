#pragma once
// Relations between ledgers (table RldMayor): a base ledger and the ledgers whose
// sub-accounts mirror its own, each related ledger with one base only.

#include "core/Mensajes.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace velmor
{

// Text and sub-account length (Null counts as 0) of a ledger title.
struct TituloMayor {
    QVariant TxTi;
    qint64 LgSubC = 0;
};
// Nothing when the title is missing; *ok false when it could not be read (error box shown).
std::optional<TituloMayor> LeeTituloMayor(const QString& cdTi, bool* ok = nullptr);

// The related ledgers of a base in ascending code order; nothing on failure (error box shown).
std::optional<QStringList> LeeRelacionados(const QString& base);
// The base a ledger is related to, empty when none; nothing on failure (error box shown).
std::optional<QString> BaseDeRelacionado(const QString& codigo);

// The checks of the ten lines before a save, each fault told through the message layer.
// The line (0 to 9) whose box gets the focus, -1 for none.
struct ControlRelaciones {
    bool correcto = true;
    int linea = -1;
};
ControlRelaciones ControlaRelaciones(const QString& base, const QStringList& lineas);
// The boxes of a base title that is gone and of a related title (from 0) that does not exist.
Caja CajaSinTituloBase(const QString& base);
Caja CajaRelacionadoInexistente(int i);

// Writes the relation in one transaction: with `reemplaza` the base's stored rows are
// deleted first; each non-empty line is then added unless stored. False with the
// pending error filled, nothing written.
bool GrabaRelaciones(const QString& base, const QStringList& lineas, bool reemplaza);

// Deletes every row of the base; false in *habia when it had none. False on failure.
bool AnulaRelaciones(const QString& base, bool* habia);

} // namespace velmor
