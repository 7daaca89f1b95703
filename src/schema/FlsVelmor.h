#pragma once
// Builders of the shared base's tables of applications per company, authorisations,
// identification kinds and languages.

#include "core/Sesion.h"

#include <QVariantMap>

namespace velmor {

bool CreaTablaAplicaEmpresa(const Base& base);
bool CreaTablaAutoriza(const Base& base);
bool CreaTablaIdentif(const Base& base);
bool CreaTablaIdiomas(const Base& base);

// Setting keys with single quotes take the angle quotes « and », once per shared base.
QString ClaveConComillasAngulares(const QString& clave);
bool SustituyeComillasGranGuia(const Base& base);
// The paper receipt's default model, once kept under the key the other listings' default
// models use, copied to the key it is read under wherever that one is not set yet.
bool PasaModeloPredeterminadoRecibo(const Base& base);

// The application's permissions granted under the program codes the grid once derived
// from the menu items' names, for the items whose check asks for another code (the
// printing of fee invoices, the two balance settlements, the provinces, the connected
// users and the default printer), carried to the codes the menu asks for; rows
// holding another code are left alone.
bool PasaCodigosAutoriza(const Base& base, const QString& aplica);

// Adds a seed row when no row has the key; an existing row is never changed.
bool SiembraFila(const Base& base, const QString& tabla, const QStringList& camposClave, const QVariantMap& fila);

} // namespace velmor
