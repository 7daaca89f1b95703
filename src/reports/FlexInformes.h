#pragma once
// Default column layouts of the three accounting inquiry grids, replaced by the
// layout the company has stored.

#include "core/FunFlexGrid.h"

namespace velmor
{

// Movements grid "FlexMovimiento", account statement "FlexYFKExtracto", document
// grid "FlexYFKasto". The width of "W" is taken and not used: the widths are fixed.
void GnArrayFlexMovimiento(ArrayDtsCol& a, int withDe1W = 0);
void GnArrayFlexYfkExtracto(ArrayDtsCol& a, int withDe1W = 0);
void GnArrayFlexYfkasto(ArrayDtsCol& a, int withDe1W = 0);

} // namespace velmor
