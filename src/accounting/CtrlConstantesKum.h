#pragma once
// Check of the application constants of the working company against its
// accounting: ledger roots, fee accounts and base currency.

namespace velmor
{

// True when the configuration passes; false after showing the reason. Sets the
// session's ledger roots (Estado().Mayor...) as it reads them, and makes sure every
// constant it knows of has its row. Needs the accounting constants loaded and the
// accounting base open (ConexionDalVex).
bool CtrlConstantesKum();

} // namespace velmor
