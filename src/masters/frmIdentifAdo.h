#pragma once
// Identification types (table Identif): code and description.

#include "shell/MantenimientoFichero.h"

namespace velmor
{

class frmIdentifAdo : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmIdentifAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxIdentif = nullptr;

protected:
    FichaTabla ficha() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    bool DatosCorrectos() override;
    void cambioValor(QWidget* caja) override;
    bool escapeSinCambio(int i) override;
    QString camposBusca() const override;
};

} // namespace velmor
