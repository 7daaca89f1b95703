#pragma once
// The workbook windows, registered so that the main menu opens them, and the showing
// of a saved workbook with the desktop's application.

namespace velmor
{

void InstalaVentanasHojas();

} // namespace velmor
