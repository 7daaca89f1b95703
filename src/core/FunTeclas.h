#pragma once
// Key filters of the boxes that take an account code or a number. Each takes the
// typed character code and the box's current text and answers the code to let
// through, 0 dropping the key. Backspace, Enter and Escape are the caller's.

#include <QString>

class QLineEdit;
class QObject;

namespace velmor {

// Account codes: longTit4 leading digits (the ledger title), then any characters,
// in capitals, up to longCdCt in all. A non-digit typed over a wholly selected text
// empties the text.
int FiltraTeclaCuenta(int tecla, QString& texto, bool reemplazaTodo, int longTit4, int longCdCt);

// The most a number box takes, as its window counts it; 0 sets no cap of that kind.
struct TopeNumero {
    int cifras = 0;     // digits, the marks not counted
    int enteros = 0;    // digits before the decimal comma
    int caracteres = 0; // characters of the whole text, marks and sign included
    int sinMillares = 0; // characters of the whole text, the thousands points not counted
};

// A box that takes an amount, a part, a total, a coefficient or a percentage keeps its
// cap, which its key handling reads; every such box of the program carries one.
void PonTopeNumero(QObject* caja, TopeNumero tope);
TopeNumero TopeNumeroDe(const QObject* caja);
bool EsCajaDeNumero(const QObject* caja);
// The cap as a key typed in the box meets it: a key over a part of the text replaces
// that part, whose characters are not counted.
TopeNumero TopeAlTeclear(const QLineEdit* caja);

// Amounts: a digit, "," or "." passes, unchanged, while the text it makes is an amount
// LeeImporte reads at those decimals, or becomes one with up to three more digits and
// a comma; the first mark always passes (no digit after it is ever taken for units),
// but without decimals a comma never does; a leading minus sign unless negatives are
// refused. A key passes only while the amount it makes, finished, keeps within the
// box's caps.
int FiltraTeclaImporte(int tecla, const QString& texto, int decimales, bool reemplazaTodo,
                       bool negativosRehusados, TopeNumero tope = {});

// Numbers that are not amounts (a percentage): a digit while fewer than `decimales`
// follow the comma, "." or "," taken as the one decimal comma (answered as ","), a
// leading minus sign unless negatives are refused; no thousands marks.
int FiltraTeclaDecimal(int tecla, const QString& texto, int decimales, bool reemplazaTodo,
                       bool negativosRehusados);

// Whole numbers (counts, a suffix, a fiscal year): as an amount without decimals,
// less the marks.
int FiltraTeclaEntero(int tecla, const QString& texto, bool reemplazaTodo, bool negativosRehusados);

} // namespace velmor
