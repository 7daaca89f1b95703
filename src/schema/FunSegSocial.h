#pragma once
// Check of a Spanish Social Security number as typed in its box: province, number,
// two check digits and the letter "T" or "B".

#include <QString>

namespace velmor {

// True when the box is hidden or empty (its text is then emptied), when the number
// is right (the text becomes its full-length form) or when the user accepts a
// number whose check digits do not match; false after any other message.
bool CtrlNumSegSocial(QString& texto, bool visible = true);

} // namespace velmor
