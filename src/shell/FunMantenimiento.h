#pragma once
// Reads and writes of the maintenance windows: one row of one table named by its key
// fields. A save never overwrites what another workstation stored after the row was
// shown: a new code already stored, or a shown row since changed, is refused.

#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Sesion.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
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
// such row. ok is false when the read failed (its error box already shown); `recno`
// answers the row's RECNO (0 for none).
std::optional<QVariantList> LeeFicha(
    const FichaTabla& f, const QVariantList& clave, bool* ok = nullptr, qint64* recno = nullptr);

enum class ResultadoGraba { Grabado, YaExiste, Cambiado, Desaparecido, Fallo };
// Without `mostrados` (a new record) the row is added, refused as YaExiste when one
// with the key is there. With them (a modification) only the values that differ from
// `mostrados` are written, each only while the stored one is still as shown: else
// Cambiado with that field in `campo`, nothing written. A row gone, or made again
// under another RECNO than `recno` (when given), is Desaparecido and not added.
// Fallo leaves the pending error filled.
ResultadoGraba GrabaFicha(const FichaTabla& f, const QVariantList& clave, const QVariantList& valores,
    const std::optional<QVariantList>& mostrados, qint64 recno = 0, QString* campo = nullptr);

enum class ResultadoAnula { Anulado, Desaparecido, Fallo };
ResultadoAnula AnulaFicha(const FichaTabla& f, const QVariantList& clave);

// The same for a table whose key is not unique: the row is named by its RECNO (0 adds
// a row), under the same rule against `mostrados`, which a change (RECNO > 0) must give:
// without it nothing is written and the pending error is filled.
ResultadoGraba GrabaFichaPorRecno(const Base& base, const QString& tabla, const QStringList& campos,
    qint64 recno, const QVariantList& valores, const std::optional<QVariantList>& mostrados, QString* campo = nullptr);
ResultadoAnula AnulaFichaPorRecno(const Base& base, const QString& tabla, qint64 recno);

// The fields of the row with that RECNO; nothing when it is gone.
std::optional<QVariantList> LeeCamposPorRecno(
    const Base& base, const QString& tabla, const QStringList& campos, qint64 recno);

// A record a save hangs on: the key the save writes into `campo` of `tabla`, and the
// refusal when no row holds it (the box the window's own check shows); for a key of
// several fields, the others (program-written SQL with "?" for each value). An empty
// key hangs on nothing.
struct Dependencia {
    Base base;
    QString tabla;
    QString campo;
    QVariant clave;
    Caja rechazo;
    QString donde = {};
    QVariantList valoresDonde = {};
};

// Each record read again inside the save's transaction: an empty box when all are there,
// else the refusal of the first one gone. nullopt with the pending error filled.
std::optional<Caja> FaltaDependencia(const QList<Dependencia>& dependencias);

// The condition "K1 = ? AND K2 = ?" on the key fields.
QString CondicionClave(const QStringList& claves);

// What a save under the semaphore came to: written, refused (for the caller to tell),
// or failed.
enum class PasoGraba { Grabado, Rehusado, Fallo };
// Runs `escribe` under the semaphore, inside the transaction where `dependencias` are
// read again first: true when it ran and its outcome is the caller's to tell; false
// when a record gone, or a failure, has been told.
bool GrabaBajoSemaforo(
    const QString& origen, const QList<Dependencia>& dependencias, const std::function<PasoGraba()>& escribe);

// GrabaFicha's outcome as a step of such a save.
PasoGraba PasoDe(ResultadoGraba r);
// GrabaFicha under the semaphore; Fallo once its failure has been told.
ResultadoGraba GrabaFichaBajoSemaforo(const QString& origen, const FichaTabla& f, const QVariantList& clave,
    const QVariantList& valores, const std::optional<QVariantList>& mostrados, QString* campo = nullptr);

// The refusals of a save for another workstation's work, the record named by the text
// of its code: a field changed (by its caption; empty when not known), the record
// deleted (with New as its remedy, in a window that has it), or added first.
QString TextoCambiadoPorOtro(const QString& rotulo, const QString& clave);
QString TextoAnuladoPorOtro(const QString& clave, bool conNuevo = true);
// The box of GrabaFicha's YaExiste, Cambiado or Desaparecido (nothing for the others).
void AvisaGrabaRehusada(ResultadoGraba r, const QString& clave, const QString& rotulo, bool conNuevo = true);

} // namespace velmor
