#pragma once
// Sections of the accounting base (table Secion): code and description.

#include "shell/MantenimientoFichero.h"

namespace velmor
{

class frmSecionAdo : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmSecionAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxSe = nullptr;

protected:
    FichaTabla ficha() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    bool DatosCorrectos() override;
    QString tecla(QWidget* caja, const QString& texto) override;
    void cambioValor(QWidget* caja) override;
    QString camposBusca() const override;
};

} // namespace velmor
