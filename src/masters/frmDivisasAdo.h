#pragma once
// Currencies (table Divisas): code, name and decimals (0 to 4, with a spinner); a base
// currency is never deleted.

#include "masters/MantenimientoMaestro.h"

class QSpinBox;

namespace velmor
{

class frmDivisasAdo : public MantenimientoMaestro
{
    Q_OBJECT
public:
    explicit frmDivisasAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxDiv = nullptr;
    QLineEdit* txtDeci = nullptr;
    QSpinBox* updDeci = nullptr;

protected:
    FichaTabla ficha() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    bool DatosCorrectos() override;
    bool permiteAnular() override;
    QString tecla(QWidget* caja, const QString& texto) override;
    void cambioValor(QWidget* caja) override;
    void enterEnValor(QWidget* caja) override;
    QString camposBusca() const override;

private:
    void cambioSpinner(int valor);
    void ponSpinner(int valor);
};

} // namespace velmor
