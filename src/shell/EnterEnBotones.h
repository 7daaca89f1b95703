#pragma once
// Enter on a command button.

namespace velmor {

// Enter on the focused command button clicks it, in every window. The buttons stay
// without a dialog's default, so Enter in a text box clicks none. Once per process.
void EnterPulsaBotones();

} // namespace velmor
