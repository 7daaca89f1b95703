#pragma once
// Languages (table Idiomas): code and name; "ES" is never deleted.

#include "shell/MantenimientoFichero.h"

namespace velmor
{

class frmIdiomasAdo : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmIdiomasAdo(QWidget* parent = nullptr);

    QLineEdit* txtNombre = nullptr;

protected:
    FichaTabla ficha() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    bool DatosCorrectos() override;
    void cambioValor(QWidget* caja) override;
    bool protegido() const override;
    QString camposBusca() const override;
};

} // namespace velmor
