#pragma once
// A workstation for the tests of the concept window and the column editor: the
// company's property base, its accounting base (accounts, concepts, semaphore) and
// the scratch base, on either engine.

#include "ComunKum.h"
#include "core/Importe.h"
#include "properties/FunKum.h"

#include <QVariant>

namespace velmor::prueba
{
// Its own names: a test folder links this and FixturaFincas into one program.
inline namespace kum
{

// Opens every base into Estado() (the scratch base only when asked); false on failure.
bool PreparaKum(EntornoPrueba& e, SesionPrueba& s, bool abreComodos = true);

bool AltaFinca(const QString& cdFin, int ndCols = 0);
// The property's own account, ledger 4202.
bool AltaCuentaFinca(const QString& cdFin, const QVariant& titulo);
bool AltaPropietario(const QString& cdFin, const QVariant& cdPro, const QVariant& local = QString());
bool AltaColumna(const QString& cdFin, int cdCol, const QString& titulo, const QString& total);
bool AltaParte(const QString& cdFin, const QString& cdPro, int cdCol, const QString& parte);
bool AltaConcepto(const QString& cdFin, const QString& cdCo, int columna, const QString& texto);

// Rows of a table of the property base as "field=value|..." in the order given, for
// the property.
QStringList Filas(const QString& tabla, const QString& campos, const QString& cdFin, const QString& orden);
// The semaphore's state: "V" green, "R" red.
QString EstadoSemaforo();
// Makes every insert into the table fail when the field holds the value.
bool FallaAlInsertar(const Base& b, const QString& tabla, const QString& campo, const QString& valor);

} // namespace kum
} // namespace velmor::prueba
