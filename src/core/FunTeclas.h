#pragma once
// Key filters of the boxes that take an account code or a number. Each takes the
// typed character code and the box's current text and answers the code to let
// through, 0 dropping the key. Backspace, Enter and Escape are the caller's.

#include <QString>

namespace velmor {

// Account codes: longTit4 leading digits (the ledger title), then any characters,
// in capitals, up to longCdCt in all. A non-digit typed over a wholly selected text
// empties the text.
int FiltraTeclaCuenta(int tecla, QString& texto, bool reemplazaTodo, int longTit4, int longCdCt);

// Amounts: a digit, "," or "." passes, unchanged, while the text it makes is an amount
// LeeImporte reads at those decimals, or becomes one with up to three more digits and
// a comma; the first mark always passes (no digit after it is ever taken for units);
// a leading minus sign unless negatives are refused. With maxCifras above 0, a key
// passes only while the amount it makes, finished, holds at most that many digits: the
// marks are not counted.
int FiltraTeclaImporte(int tecla, const QString& texto, int decimales, bool reemplazaTodo,
                       bool negativosRehusados, int maxCifras = 0);

// Numbers that are not amounts (a percentage): a digit while fewer than `decimales`
// follow the comma, "." or "," taken as the one decimal comma (answered as ","), a
// leading minus sign unless negatives are refused; no thousands marks.
int FiltraTeclaDecimal(int tecla, const QString& texto, int decimales, bool reemplazaTodo,
                       bool negativosRehusados);

// Whole numbers (counts, a suffix, a fiscal year): as an amount without decimals,
// less the marks.
int FiltraTeclaEntero(int tecla, const QString& texto, bool reemplazaTodo, bool negativosRehusados);

} // namespace velmor
