/*
 * Declares the maintenance window for the counter records as a subclass of MantenimientoFichero.
 * The base class calls the protected overrides, which give it the table description, the widget of
 * a field, the values to store and the reactions to keys, focus and edits. PantallaContador is the
 * form in which the content travels: pantalla() returns the screen as one, and muestra() takes one
 * to show.
 */
#pragma once
// Document counters of the accounting base (table ContarDalVex): description, daily
// control, automatic numbering, and the last number and day of use of each open year.

#include "ledger/FunContar.h"
#include "shell/MantenimientoFichero.h"

class QCheckBox;

namespace velmor
{

class frmContarAdo : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmContarAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxCnt = nullptr;
    QCheckBox* CheckCtrlDia = nullptr;
    QCheckBox* CheckCntAuto = nullptr;
    QGroupBox* FrameAnte = nullptr;
    QGroupBox* FrameActu = nullptr;
    // This array and the two below have the same two slots, so a change in the number of slots has
    // to reach all three.
    QLabel* lblNdEjer[2] = {};
    QLineEdit* txtUDia[2] = {};
    QLineEdit* txtCnt[2] = {};

    PantallaContador pantalla() const;

protected:
    FichaTabla ficha() const override;
    QWidget* cajaDeCampo(const QString& campo) const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    void buscaCodigo(int i) override;
    bool antesDeEditar(bool nuevo) override;
    bool DatosCorrectos() override;
    bool permiteAnular() override;
    void enterEnCodigo(int i) override;
    QString tecla(QWidget* caja, const QString& texto) override;
    bool teclaPrevia(QWidget* caja, QKeyEvent* k) override;
    void cambioValor(QWidget* caja) override;
    void enterEnValor(QWidget* caja) override;
    void entraValor(QWidget* caja) override;
    QString camposBusca() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void muestra(const PantallaContador& p);
    void clicMarca(QCheckBox* c);
    bool teclaFecha(int i, QKeyEvent* k);
    void ponFocoContador(FocoContador f);
    int indiceFecha(QWidget* w) const;
    int indiceNumero(QWidget* w) const;
    bool m_enCambioFecha = false;
};

} // namespace velmor
