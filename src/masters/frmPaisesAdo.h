#pragma once
// Countries (table Paises): code, name and the tax office's country code, which must be
// one of TBLPaisesHP; "ES" is never deleted.

#include "masters/MantenimientoMaestro.h"

namespace velmor
{

class frmPaisesAdo : public MantenimientoMaestro
{
    Q_OBJECT
public:
    explicit frmPaisesAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxPais = nullptr;
    QLineEdit* txtPaisHP = nullptr;

protected:
    FichaTabla ficha() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    bool DatosCorrectos() override;
    bool permiteAnular() override;
    bool protegido() const override;
    bool antesDeEditar(bool nuevo) override;
    QString tecla(QWidget* caja, const QString& texto) override;
    QString objetivoDeValor(QWidget* caja) const override;
    void busca(const QString& objetivo) override;
    QString camposBusca() const override;
};

} // namespace velmor
