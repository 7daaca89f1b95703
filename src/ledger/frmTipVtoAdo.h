/*
 * Declares the window that edits a due-date kind, adding a description box and a class list to the
 * base maintenance window and overriding its steps for both.
 */
#pragma once
// Kinds of due date of the accounting base (table TipVto): code, description and
// class of due date.

#include "masters/MantenimientoMaestro.h"

class QComboBox;

namespace velmor
{

class frmTipVtoAdo : public MantenimientoMaestro
{
    Q_OBJECT
public:
    explicit frmTipVtoAdo(QWidget* parent = nullptr);

    QLineEdit* txtTxTv = nullptr;
    QComboBox* cmbClaseVtos = nullptr;

protected:
    FichaTabla ficha() const override;
    QWidget* cajaDeCampo(const QString& campo) const override;
    // The order of this list must match the one muestraValores reads.
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    bool DatosCorrectos() override;
    QString tecla(QWidget* caja, const QString& texto) override;
    bool teclaPrevia(QWidget* caja, QKeyEvent* k) override;
    void entraValor(QWidget* caja) override;
    void avisaDesaparecido() override;
    QString camposBusca() const override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Index of the class when its list was entered, -1 for none; leaving with a different index
    // marks a change.
    int m_claseAlEntrar = -1;
};

} // namespace velmor
