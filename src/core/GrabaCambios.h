#pragma once
// The save of a stored row edited in a window: only the fields whose value the user
// changed are written, each only while the stored value is still the one the window
// loaded (compared and set on the locked row, inside the caller's transaction).

#include "core/Sesion.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

namespace velmor
{

// Values as stored compared as the user sees them: Null and empty alike, numbers by
// value, dates by day.
bool MismoValor(const QVariant& a, const QVariant& b);
bool MismosValores(const QVariantList& a, const QVariantList& b);

struct CambiosFila {
    QString tabla;
    // Names the row: program-written SQL with "?" for each value.
    QString condicion;
    QVariantList valoresCondicion;
    // The row's RECNO when it was loaded: a row found under another one was made
    // again after a deletion and is not written. 0 leaves it unchecked.
    qint64 recno = 0;
    QStringList campos;
    QVariantList cargados; // as stored when loaded
    QVariantList nuevos;   // as the window would store them
    // As the window showed them, where that is not `cargados` (names completed, Null
    // shown as a default): a field is the user's change when `nuevos` differs from it.
    QVariantList mostrados = {};
};

enum class ResultadoCambios {
    Grabado,      // the changed fields written (maybe none)
    Cambiado,     // a field the user changed holds another value now: nothing written
    Desaparecido, // the row is gone (or was made again): nothing written
    Fallo,        // the pending error filled
};

struct SalidaCambios {
    ResultadoCambios resultado = ResultadoCambios::Fallo;
    // The first changed field that another workstation changed too.
    QString campo;
    // The fields written.
    QStringList escritos;
};

// The fields of `c.campos` the user changed.
QStringList CamposCambiados(const CambiosFila& c);

// Writes the changed fields of the one row the condition names. Runs in its own
// transaction, or as a savepoint of the caller's.
SalidaCambios GrabaCambiosFila(const Base& base, const CambiosFila& c);

// Adds a row to a table with a unique key, only while no row holds that key (checked
// by the insert itself, inside the caller's transaction): Anadida, or YaExiste with
// nothing written. Fallo leaves the pending error filled.
enum class ResultadoAlta { Anadida, YaExiste, Fallo };
ResultadoAlta AnadeFilaSiNoExiste(
    const Base& base, const QString& tabla, const QStringList& campos, const QVariantList& valores);

// The refusal of a new record another workstation added meanwhile: what it is, with its
// article ("el Propietario"), its code, and whether the noun is feminine.
QString TextoAltaPorOtro(const QString& nombre, const QString& clave, bool femenino = false);
// The remedy of a record another workstation deleted meanwhile, by whether its noun is
// feminine: "Para darlo de alta otra vez, pulse Nuevo".
QString TextoAltaOtraVez(bool femenino = false);

// The records a save hangs on (the property of a new owner, the accounts and sections
// of an entry), read again inside the save's transaction: the keys of `claves` that no
// row of `tabla` holds in `campo` (among the rows `donde` names, program-written SQL
// with "?" for each of `valoresDonde`), each once, in their order. The rows found stay
// until the commit: another workstation's delete of them waits for it. nullopt with
// the pending error filled.
std::optional<QStringList> RegistrosQueFaltan(const Base& base, const QString& tabla, const QString& campo,
    const QVariantList& claves, const QString& donde = {}, const QVariantList& valoresDonde = {});

// The refusal of a save whose record is gone, after `delante` ("Asiento Nº 7 del
// 05/05/2008: "): "la Cuenta <4300> no existe: dé de alta la Cuenta antes de
// contabilizar. No se graba nada". The article starts with a capital when nothing
// goes before it.
QString TextoFaltaRegistro(const QString& delante, const QString& articulo, const QString& nombre,
    const QString& clave, const QString& antesDe);

// A kind of record a save hangs on: its table and key field, and how a refusal names
// it ("la", "Sección").
struct ClaseRegistro {
    QString tabla;
    QString campo;
    QString articulo;
    QString nombre;
};

// RegistrosQueFaltan told as the save's refusal: empty when every key is there, else
// TextoFaltaRegistro for the first key missing; nullopt with the pending error filled.
std::optional<QString> FaltaRegistro(const Base& base, const ClaseRegistro& clase, const QVariantList& claves,
    const QString& delante, const QString& antesDe);

} // namespace velmor
