#pragma once
// Reads and writes of the maintenance windows: one row of one table named by its key
// fields. A save never overwrites what another workstation stored after the row was
// shown: a new code already stored, or a shown row since changed, is refused.

#include "core/Sesion.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

namespace velmor
{

struct FichaTabla {
    Base base;
    QString tabla;
    QStringList claves;  // key fields, in the order of the code boxes
    QStringList valores; // value fields
};

// Values of the row with that key, in the order of `valores`; nothing when there is no
// such row. ok is false when the read failed (its error box already shown).
std::optional<QVariantList> LeeFicha(const FichaTabla& f, const QVariantList& clave, bool* ok = nullptr);

enum class ResultadoGraba { Grabado, YaExiste, Cambiado, Fallo };
// Without `mostrados` (a new record) the row is added, refused as YaExiste when one
// with the key is there. With them (a modification) the row is overwritten only while
// it still holds those values, else Cambiado (also when it is gone). Fallo leaves the
// pending error filled.
ResultadoGraba GrabaFicha(const FichaTabla& f, const QVariantList& clave, const QVariantList& valores,
    const std::optional<QVariantList>& mostrados);

enum class ResultadoAnula { Anulado, Desaparecido, Fallo };
ResultadoAnula AnulaFicha(const FichaTabla& f, const QVariantList& clave);

// The same for a table whose key is not unique: the row is named by its RECNO (0 adds
// a row). A row gone or changed since `mostrados` were read is not written.
ResultadoGraba GrabaFichaPorRecno(const Base& base, const QString& tabla, const QStringList& campos,
    qint64 recno, const QVariantList& valores, const std::optional<QVariantList>& mostrados);
ResultadoAnula AnulaFichaPorRecno(const Base& base, const QString& tabla, qint64 recno);

// The fields of the row with that RECNO; nothing when it is gone.
std::optional<QVariantList> LeeCamposPorRecno(
    const Base& base, const QString& tabla, const QStringList& campos, qint64 recno);

// Values as stored compared as the user sees them: Null and empty alike, numbers by value.
bool MismosValores(const QVariantList& a, const QVariantList& b);

// The condition "K1 = ? AND K2 = ?" on the key fields.
QString CondicionClave(const QStringList& claves);

} // namespace velmor
