#pragma once
// Labels and text boxes placed on the frames of a master file window.

#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace velmor
{

QLabel* Etiqueta(QWidget* padre, const QString& texto, const QRect& sitio);
// A named text box at its place.
QLineEdit* CajaTexto(QWidget* padre, const char* nombre, const QRect& sitio);

} // namespace velmor
