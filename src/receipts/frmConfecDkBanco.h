#pragma once
// "Confección Disco de Recibos para el Banco": the entry data, the prepared receipts
// of every property in the grid, the presenter's data, and the run that writes the
// Norma 19 file and posts the collection entries.

#include "core/FunFlexGrid.h"
#include "layouts/VentanaImpresion.h"
#include "receipts/FunConfecDkBanco.h"

class QCheckBox;
class QTabWidget;

namespace velmor
{

class frmConfecDkBanco : public VentanaImpresion
{
    Q_OBJECT
public:
    explicit frmConfecDkBanco(QWidget* parent = nullptr);

    QFrame* frameInicial = nullptr;
    QLineEdit* txtCdAs = nullptr;
    QLabel* lblTxCdAs = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLineEdit* txtTxCo = nullptr;
    QTabWidget* sstDatos = nullptr;
    QTableWidget* Flex1 = nullptr;
    QLineEdit* txtClrNormal = nullptr;
    QLineEdit* txtClrAnu = nullptr;
    QLineEdit* txtClrActual = nullptr;
    QLineEdit* txtNif = nullptr;
    QLineEdit* txtPresen = nullptr;
    QLineEdit* txtDts[5] = {};
    QCheckBox* chkDiskBanco = nullptr;
    QLabel* lblNameRemesa = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdOrden = nullptr;
    QPushButton* cmdAnula = nullptr;

    QString estado() const { return m_modo; }
    void CambiaEstadoPantalla(const QString& estado) { preparaModo(estado); }
    // New: the entry checks and the gathering; true when the grid is filled.
    bool nuevo();
    // The run; true when the remittance was made (the window then closes).
    bool graba();
    // The double click on a data row (0 the first).
    void cambiaMarca(int fila);
    QList<FilaRemesa> filas() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void entraCelda();
    void preparaModo(const QString& estado) override;
    void busca() override;
    void entraCampo(QLineEdit* c) override;
    bool teclaCampo(QLineEdit* c, QKeyEvent* k) override;

private:
    void construye();
    void cambioCdAs();
    void cambioNif();
    void cambioPagina(int pagina);

    void rellena(const QList<FilaRemesa>& f);
    void pintaFila(int fila);
    void totales();
    void ordena();
    void deshace();

    ArrayDtsCol m_dtsCol;
    QVariantList m_preparados; // the PreRbos rows the grid was gathered from
};

} // namespace velmor
