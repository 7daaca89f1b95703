#pragma once
// Entry concepts of the accounting base (table Concep): code and text.

#include "shell/MantenimientoFichero.h"

namespace velmor
{

class frmConcepAdo : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmConcepAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxCo = nullptr;

protected:
    FichaTabla ficha() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    bool DatosCorrectos() override;
    QString tecla(QWidget* caja, const QString& texto) override;
    void cambioValor(QWidget* caja) override;
    PeticionBusca peticionCodigo(int i) const override;
    QString camposBusca() const override;
};

} // namespace velmor
