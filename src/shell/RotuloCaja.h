#pragma once
// The caption a window draws for one of its boxes, for the messages that name a field
// as the user sees it.

#include <QString>

class QWidget;

namespace velmor
{

// The box's own accessible name when it has one (a box drawn with no caption of its
// own); else the text of its label: the label whose buddy it is, else the label drawn
// on its left on the same line, else the one just above it; a check box's own text. A
// label that is only a number takes its frame's title before it. Empty when the
// window draws none.
QString RotuloDeCaja(const QWidget* caja);

// The box of a window whose name is the field's after its kind prefix ("txtTxCt",
// "CheckCtrlDia" for "TxCt", "CtrlDia"; "txtTxDiv" for "DIV_TxDiv", the field's table
// prefix left out); none when there is not exactly one.
QWidget* CajaDeCampo(const QWidget* ventana, const QString& campo);

} // namespace velmor
