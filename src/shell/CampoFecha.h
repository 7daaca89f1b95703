#pragma once
// A date field typed and edited through the date rules of core/FunFechas.h.

#include <QString>

class QLineEdit;

namespace velmor
{

// A printable key typed in the field: its text, selection or cursor set as the rules
// say and the character they let through inserted. entrada: its text on getting the focus.
void TeclaCampoFecha(QLineEdit* c, int tecla, const QString& entrada);
// The field's text after an edit, set back only where the rules change it.
void CambioCampoFecha(QLineEdit* c, const QString& entrada);

} // namespace velmor
