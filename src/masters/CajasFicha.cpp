/*
 * Builds a label or a named text box at a fixed rectangle, as a child of the given parent widget,
 * which then owns it.
 */
#include "masters/CajasFicha.h"

#include <QLabel>
#include <QLineEdit>

namespace velmor
{

QLabel* Etiqueta(QWidget* padre, const QString& texto, const QRect& sitio)
{
    auto* l = new QLabel(texto, padre);
    l->setGeometry(sitio);
    return l;
}

QLineEdit* CajaTexto(QWidget* padre, const char* nombre, const QRect& sitio)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setGeometry(sitio);
    return e;
}

} // namespace velmor
