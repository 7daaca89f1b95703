#pragma once
// A master file window whose values are labelled text boxes.

#include "shell/MantenimientoFichero.h"

namespace velmor
{

class MantenimientoMaestro : public MantenimientoFichero
{
    Q_OBJECT
protected:
    using MantenimientoFichero::MantenimientoFichero;
    // A place given in twips.
    QRect sitio(double x, double y, double w, double h) const;
    // A label and a named text box of `largo` characters in frameDatos1, kept as a value.
    QLineEdit* anadeCajaValor(const QString& etiqueta, const QRect& sitioEtiqueta, const char* nombre,
        const QRect& sitio, int largo);
};

} // namespace velmor
