#pragma once
// A master file kept by its code and one description: the description box, what is
// saved and shown, its check and the search's fields.

#include "masters/FunFicherosGenerales.h"
#include "masters/MantenimientoMaestro.h"

#include <functional>

namespace velmor
{

class MantenimientoDescripcion : public MantenimientoMaestro
{
    Q_OBJECT
public:
    using Control = std::function<std::optional<AvisoFichero>(const QString&)>;

protected:
    MantenimientoDescripcion(const QString& nombre, const QString& titulo, FichaTabla (*fichaTabla)(),
        Control control, const QString& campos, QWidget* parent);
    // The code box, then the description's label and box in frameDatos1.
    QLineEdit* anadeDescripcion(int largoCodigo, const char* nombre, const QString& etiqueta,
        const QRect& sitioEtiqueta, const QRect& sitio, int largo);
    FichaTabla ficha() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    bool DatosCorrectos() override;
    // Every change counts, even one that empties the description, unless
    // marcaAlVaciar is off: then only a change that leaves it not empty.
    void cambioValor(QWidget* caja) override;
    QString camposBusca() const override;

    QLineEdit* m_descripcion = nullptr;
    bool marcaAlVaciar = true;

private:
    FichaTabla (*m_ficha)();
    Control m_control;
    QString m_campos;
};

} // namespace velmor
