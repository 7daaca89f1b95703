#pragma once
// The windows of the fee invoices, registered so that the main menu opens them.

namespace velmor
{

void InstalaVentanasLiquidacion();

} // namespace velmor
