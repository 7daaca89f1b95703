#pragma once
// Ready-made searches of the accounting base: accounts, sections and ledger titles
// from a start value, with the chosen code left in CodigoPreBusca.

#include <QString>

namespace velmor {

// The code chosen by the last ready-made search; empty when nothing was chosen.
QString& CodigoPreBusca();
// "Cta", "Sec" or "Tit" (exactly); any other kind runs nothing and leaves
// CodigoPreBusca alone. Titles offered are ledgers only: codes of full length.
void PreBuscaTbqAdo(const QString& QueEsLoQueBusca, const QString& QueBusca);

} // namespace velmor
