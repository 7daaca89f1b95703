#pragma once
// Printing of the fee invoices: the year's settlement base, the invoice date and
// the property range, the model of "FraHonor" with its default, and the preview.

#include "layouts/VentanaImpresion.h"

#include <QVariantMap>

class QListWidget;

namespace velmor
{

class frmImpreFraHono : public VentanaImpresion
{
    Q_OBJECT
public:
    explicit frmImpreFraHono(QWidget* parent = nullptr);
    ~frmImpreFraHono() override;

    QGroupBox* frameBuscaBase = nullptr;
    QListWidget* FileList = nullptr; // the company's settlement bases, one per year
    QLabel* lblNameNewBase[2] = {};
    QPushButton* cmdSigue = nullptr;
    QGroupBox* frameInicial = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLineEdit* txtCdFin[2] = {};
    QLabel* lblTxFin[2] = {};
    QPushButton* cmdCambiaBase = nullptr;

    QString ModoPantalla() const { return m_modo; }
    void PreparaPantalla(const QString& modo) { preparaModo(modo); }
    bool ConfirmaBaseSeleccionada();
    bool CompruebaFechaFacturas();
    bool SeleccionaFacturasHonorarios();
    void ListaFacturasHonorarios();

protected:
    QLineEdit* campoFecha() const override { return txtFeDoc; }
    void entraCampo(QLineEdit* c) override;
    bool teclaCampo(QLineEdit* c, QKeyEvent* k) override;
    void continua() override;
    void busca() override;
    void ejecutaListado() override { ListaFacturasHonorarios(); }
    void alActivar() override;
    void alTerminar() override;
    bool puedeAbrir() const override;
    QWidget* campoInicial() const override;
    QWidget* marcoEntrada() const override;
    void abreDisenador() override;
    std::optional<QStringList> modelosListado() const override;

private:
    void construye();
    void cambiaBase();
    void cambioFinca(int i);

    QString m_anno;
    int m_busca = -1;
    QList<QVariantMap> m_facturas;
};

} // namespace velmor
