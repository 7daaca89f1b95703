#include "masters/MantenimientoMaestro.h"

#include "masters/CajasFicha.h"

#include <QGroupBox>
#include <QLineEdit>

namespace velmor
{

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
