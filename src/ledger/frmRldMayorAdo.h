#pragma once
// Relations between ledgers (table RldMayor): a base ledger in the code box and up to
// ten related ledgers of the same sub-account length.

#include "shell/MantenimientoFichero.h"

namespace velmor
{

class frmRldMayorAdo : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmRldMayorAdo(QWidget* parent = nullptr);

    QLabel* lblTxTiBase = nullptr;
    // The search of the base code box ("cmdBusca(0)"); cmdBusca serves the related boxes.
    QPushButton* cmdBuscaBase = nullptr;
    QList<QLineEdit*> txtCdTiRela;
    QList<QLabel*> lblTxTiRela;

    // The related boxes, in line order.
    QStringList relacionados() const;

protected:
    FichaTabla ficha() const override;
    QList<Dependencia> dependencias() const override;
    QVariantList valoresAGrabar() const override { return {}; }
    void muestraValores(const std::optional<QVariantList>&) override { }
    void buscaCodigo(int i) override;
    bool DatosCorrectos() override;
    ResultadoGraba graba() override;
    bool antesDeEditar(bool nuevo) override;
    QString tecla(QWidget* caja, const QString& texto) override;
    void cambioValor(QWidget* caja) override;
    void enterEnCodigo(int i) override;
    QString objetivoDeValor(QWidget* caja) const override;
    void busca(const QString& objetivo) override;
    PeticionBusca peticionCodigo(int i) const override;
    void ponCodigoElegido(int i, qint64 recno) override;
    void alEditar(bool nuevo) override;

private:
    void rotulaRelacionado(int i, bool avisa);
    void vaciaRelacionados();
    void cmdAnula_Propio();
    // The base has more relations than the window shows: it is only looked at.
    // The base is a related ledger of another base.
    bool m_relacionada = false;
};

} // namespace velmor
