#pragma once
// The windows of the bank remittances and of the paper and returned receipts,
// registered so that the main menu opens them.

namespace velmor
{

void InstalaVentanasRecibos();

} // namespace velmor
