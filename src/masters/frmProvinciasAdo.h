/*
 * Declares the province window, a MantenimientoMaestro with two key codes and a single value,
 * where the hooks for searching and choosing are overridden to treat the country code apart.
 */
#pragma once
// Provinces (table Provincias): country and province code, and the name.

#include "masters/MantenimientoMaestro.h"

class QLabel;

namespace velmor
{

class frmProvinciasAdo : public MantenimientoMaestro
{
    Q_OBJECT
public:
    explicit frmProvinciasAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxProvi = nullptr;
    // Filled by buscaCodigo(1) for display; it is not among the values written.
    QLabel* lblTxPais = nullptr;

protected:
    FichaTabla ficha() const override;
    QList<Dependencia> dependencias() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    void buscaCodigo(int i) override;
    bool DatosCorrectos() override;
    bool antesDeEditar(bool nuevo) override;
    QString tecla(QWidget* caja, const QString& texto) override;
    PeticionBusca peticionCodigo(int i) const override;
    void ponCodigoElegido(int i, qint64 recno) override;
};

} // namespace velmor
