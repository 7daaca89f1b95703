/*
 * Builds labelled text boxes for the master windows: places come in twips, and a new box gets its
 * length limit before anadeValor makes it one of the record's values.
 */
#include "masters/MantenimientoMaestro.h"

#include "masters/CajasFicha.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLineEdit>

namespace velmor
{

QRect MantenimientoMaestro::sitio(double x, double y, double w, double h) const
{
    return RectTwips(this, x, y, w, h);
}

QLineEdit* MantenimientoMaestro::anadeCajaValor(
    const QString& etiqueta, const QRect& sitioEtiqueta, const char* nombre, const QRect& sitio, int largo)
{
    Etiqueta(frameDatos1, etiqueta, sitioEtiqueta);
    QLineEdit* caja = CajaTexto(frameDatos1, nombre, sitio);
    caja->setMaxLength(largo);
    anadeValor(caja);
    return caja;
}

} // namespace velmor
