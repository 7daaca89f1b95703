#pragma once
// The windows of the bank remittances, registered so that the main menu opens them.

namespace velmor
{

void InstalaVentanasRecibos();

} // namespace velmor
