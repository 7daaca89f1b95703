#pragma once
// A workstation for the owner tests: the shared base, the property base of company
// PRUEBA and its accounting base, all on the test's session; amounts with two
// decimals and level-4 titles of four characters.

#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Importe.h"

#include <QStringList>
#include <QVariant>

namespace velmor::prueba {

bool AbrePuestoPropi(EntornoPrueba& e, SesionPrueba& s);

// Rows for the tests.
bool AltaFinca(const QString& cdFin);
bool AltaCuentaPropi(const QString& cdCt, const QVariant& txCt);
bool AltaColumna(const QString& cdFin, int cdCol, const QVariant& titulo);
bool AltaParte(const QString& cdFin, const QString& cdPro, int cdCol, const Importe& parte);
bool AltaPais(const QString& cdPais, const QVariant& txPais);
bool AltaMunicipio(const QString& cdPais, const QString& cdProvi, const QString& cdMuni, const QString& txMuni);
// An owner row with only its key and the given fields.
bool AltaPropi(const QString& cdFin, const QString& cdPro, const QStringList& campos = {},
               const QVariantList& valores = {});

// One field of an owner row; an invalid value when there is no row.
QVariant ValorPropi(const QString& cdFin, const QString& cdPro, const QString& campo);
// Title of an account; an invalid value when there is no account.
QVariant TituloCuenta(const QString& cdCt);
int FilasKum(const QString& tabla, const QString& condicion = {}, const QVariantList& valores = {});
int FilasDalVex(const QString& tabla, const QString& condicion = {}, const QVariantList& valores = {});

} // namespace velmor::prueba
