#pragma once
// The sheet height of a document model, kept per document, model and login name.

#include <QString>

namespace velmor
{

// Mode "P" stores the height; any other mode reads it, storing the given height at the
// first use. A height of 0 stands for the program printer's paper height. A stored
// value that is not a whole number above 0 answers the given height.
int AltoHojaDocumento(const QString& documento, const QString& modelo, int alto, const QString& modo);

} // namespace velmor
