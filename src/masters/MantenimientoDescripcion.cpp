/*
 * Keeps a record made of one code and one description: the derived window passes in the table, the
 * check and the search fields, and one text box serves for showing, checking and saving.
 * anadeDescripcion has to run before any of those, because they use m_descripcion without testing
 * it for null.
 */
#include "masters/MantenimientoDescripcion.h"

#include "masters/CajasFicha.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace velmor
{

MantenimientoDescripcion::MantenimientoDescripcion(const QString& nombre, const QString& titulo,
    FichaTabla (*fichaTabla)(), Control control, const QString& campos, QWidget* parent)
    : MantenimientoMaestro(nombre, titulo, parent)
    , m_ficha(fichaTabla)
    , m_control(std::move(control))
    , m_campos(campos)
{
}

QLineEdit* MantenimientoDescripcion::anadeDescripcion(int largoCodigo, const char* nombre,
    const QString& etiqueta, const QRect& sitioEtiqueta, const QRect& sitio, int largo)
{
    anadeCodigo(RectTwips(this, 240, 300, 900, 315), largoCodigo);
    m_descripcion = anadeCajaValor(etiqueta, sitioEtiqueta, nombre, sitio, largo);
    return m_descripcion;
}

FichaTabla MantenimientoDescripcion::ficha() const
{
    return m_ficha();
}

QVariantList MantenimientoDescripcion::valoresAGrabar() const
{
    return { m_descripcion->text() };
}

void MantenimientoDescripcion::muestraValores(const std::optional<QVariantList>& v)
{
    // No record empties the box, and so does a record without values, since value(0) then gives an
    // invalid QVariant.
    m_descripcion->setText(v ? v->value(0).toString() : QString());
}

bool MantenimientoDescripcion::DatosCorrectos()
{
    // A notice returned means the text is wrong; an empty optional means it passed.
    if (const auto a = m_control(m_descripcion->text())) {
        MuestraAviso(*a);
        ponFoco(m_descripcion);
        return false;
    }
    return true;
}

void MantenimientoDescripcion::cambioValor(QWidget* caja)
{
    if (marcaAlVaciar)
        MarcaCambios();
    else
        MantenimientoMaestro::cambioValor(caja);
}

QString MantenimientoDescripcion::camposBusca() const
{
    return m_campos;
}

} // namespace velmor
