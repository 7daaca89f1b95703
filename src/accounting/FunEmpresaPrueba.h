#pragma once
// The test company comes ready to be worked with: at its first session the ledger
// titles and accounts that the application's configuration needs are added to its
// accounting when missing.

namespace velmor {

// Only for the company "PRUEBA" while the application is not yet initiated for it;
// answers true when nothing was missing or everything missing was added, false after
// the error box.
bool CompletaContabilidadDePrueba();

} // namespace velmor
