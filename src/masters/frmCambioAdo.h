#pragma once
// Exchange rates (table Cambio): so many units of one currency are worth so many of
// another; the key is the pair of currency codes.

#include "masters/MantenimientoMaestro.h"

namespace velmor
{

class frmCambioAdo : public MantenimientoMaestro
{
    Q_OBJECT
public:
    explicit frmCambioAdo(QWidget* parent = nullptr);

    // Index 0 the initial currency, 1 the final one.
    QLineEdit* txtNdDiv[2] = {};
    QLineEdit* txtTxDiv[2] = {};

protected:
    FichaTabla ficha() const override;
    QList<Dependencia> dependencias() const override;
    QWidget* cajaDeCampo(const QString& campo) const override;
    QString textoClave() const override;
    QString tituloAnula() const override;
    QString textoDesaparecido() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    void buscaCodigo(int i) override;
    bool DatosCorrectos() override;
    bool antesDeEditar(bool nuevo) override;
    void enterEnCodigo(int i) override;
    QString tecla(QWidget* caja, const QString& texto) override;
    void cambioValor(QWidget* caja) override;
    PeticionBusca peticionCodigo(int i) const override;
    void ponCodigoElegido(int i, qint64 recno) override;
};

} // namespace velmor
