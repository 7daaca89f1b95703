#pragma once
// Amounts in the search grids, written with the company's amount mask.

#include <QString>

namespace velmor {

// Two decimals with the amount mask of the working company; four decimals (prices)
// as "#,##0.0000".
QString ImporteDeRejilla(double valor, int decimales);

} // namespace velmor
