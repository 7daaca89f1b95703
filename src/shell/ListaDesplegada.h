#pragma once
// A list that drops down on taking the focus, its own key rule still served while it
// is dropped.

class QComboBox;

namespace velmor
{

// Which keys of the dropped list go to the list's own key rule.
enum class TeclasDesplegada {
    // Delete, Return and Enter close it and reach the rule (Return and Enter with the
    // item shown); Escape only closes it; in a list that takes text a character or
    // Backspace closes it and is typed; the others move in the list as usual.
    Eleccion,
    // Every key but the arrows and paging reaches the rule (Return, Enter and the
    // blank with the item shown); the list drops down again while it keeps the focus.
    Todas,
};

// The list dropped down once the focus has settled on it.
void DespliegaLista(QComboBox* cmb, TeclasDesplegada teclas = TeclasDesplegada::Eleccion);

} // namespace velmor
