#pragma once
// A workstation for the tests of the property and settlement bases: drive D is a
// folder of the test, the control base is open, the working year is 09.

#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/Sesion.h"

#include <QStringList>

namespace velmor::prueba {
// Its own names: the test programs of a folder are linked into one executable.
inline namespace comun_kum {

void PreparaPuesto(EntornoPrueba& e, SesionPrueba& s);
// A new start of the program on the same bases: the session is opened again.
void ReiniciaPuesto(EntornoPrueba& e, SesionPrueba& s);

// Registry version of a table of the application KUM and the company PRUEBA.
QString VersionKum(const QString& tabla);
void PonVersionKum(const QString& tabla, const QString& version);

// Fields of a table as "NAME:code" (k identity key, tN text of N, m memo, i 16-bit,
// l 32-bit, c currency, d date), in their order.
QStringList CamposDe(const Base& b, const QString& tabla);
// Indexes as "NAME(FIELD,FIELD)" plus "U" when unique and "P" when primary, sorted.
QStringList IndicesDe(const Base& b, const QString& tabla);
// Changes with any definition statement run on the schema.
QString HuellaEsquema(const Base& b);

} // namespace comun_kum
} // namespace velmor::prueba
