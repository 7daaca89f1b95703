#pragma once
// A date field typed and edited through the date rules of core/FunFechas.h.

#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;

namespace velmor
{

// A printable key typed in the field: its text, selection or cursor set as the rules
// say and the character they let through inserted. entrada: its text on getting the focus.
// A field holding only the empty mask, or with its cursor inside the text (a click put
// it there), takes the key as if its text were selected.
void TeclaCampoFecha(QLineEdit* c, int tecla, const QString& entrada);
// A key in a date field whose window keeps its own entry value: Backspace, Escape and
// printable keys through the key rule. True when the key is used up, false when the
// field is to take it (Backspace) or it is no key of the rule.
bool TeclaFechaDeVentana(QLineEdit* c, const QKeyEvent* k, const QString& entrada);
// The field's text after an edit, with the selection or cursor the rules leave.
void CambioCampoFecha(QLineEdit* c, const QString& entrada);
// The empty mask in either form ("__/__/____", "__/__/__").
bool EsMascaraFecha(const QString& texto);
// A window's shortcut (Alt+C on "Continuar") pressed while a date field keeps the
// focus: the field takes the date it would take on leaving, whole and selected, so
// that what the window reads is the date proposed. True when e was such a shortcut.
bool CompletaFechaAntesDeAtajo(QLineEdit* c, const QEvent* e);

// The one date field of the windows, installed on a line edit (its child from then on):
// on getting the focus, by keys or by a click, its text in short form, wholly selected
// and kept as its entry value; each change through the change rule; printable keys
// through the key rule; Backspace as typed; Escape puts the entry value back; on
// leaving, the text becomes a date dd/mm/yyyy or the empty mask. Enter never reaches
// the window's default button.
class CampoDeFecha : public QObject
{
    Q_OBJECT
public:
    // Sets the field to 10 characters and the empty mask when it holds no date.
    explicit CampoDeFecha(QLineEdit* campo);

    QLineEdit* campo() const { return m_campo; }
    // The text on the last getting of the focus.
    const QString& entrada() const { return m_entrada; }

    // Enter in the field (swallowed).
    std::function<void()> alEnter;
    // Escape with the text as it was on entry (swallowed).
    std::function<void()> alEscape;
    // Escape over a changed text enters the field again, the typed text (in its entry
    // form) becoming the new entry value, instead of putting the entry value back.
    bool escapeConserva = false;
    // Escape putting the entry value back selects the whole text again.
    bool escapeSelecciona = true;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void entra();
    void sale();
    void cambio();
    // Sets the text without running the change rule.
    void ponTexto(const QString& t);

    QLineEdit* m_campo;
    QString m_entrada;
    bool m_sinCambio = false;
    bool m_entrado = false;
    bool m_porRaton = false; // the focus came with a click not yet released
};

} // namespace velmor
