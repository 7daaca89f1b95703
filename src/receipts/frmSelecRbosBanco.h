#pragma once
// "Selecciona Recibos para el Banco": one property's pending owner receipts paid by
// bank, marked in the grid and written to PreRbos, with their workbook.

#include "core/FunFlexGrid.h"
#include "layouts/VentanaImpresion.h"
#include "receipts/FunSelecRbosBanco.h"

#include <functional>

class QCheckBox;
class QScrollBar;
class QTabWidget;

namespace velmor
{

class frmSelecRbosBanco : public VentanaImpresion
{
    Q_OBJECT
public:
    explicit frmSelecRbosBanco(QWidget* parent = nullptr);

    QFrame* sspInicial = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QLabel* lblTxFin = nullptr;
    QLineEdit* txtTipLiq = nullptr;
    QLabel* lblTipLiq = nullptr;
    QLineEdit* txtFecha[2] = {};
    QLineEdit* txtCdDo = nullptr;
    QLabel* lblCdDo = nullptr;
    QCheckBox* chkIncluidos = nullptr;
    QTabWidget* sstDatos = nullptr;
    QTableWidget* Flex1 = nullptr;
    QLineEdit* txtClrNormal = nullptr;
    QLineEdit* txtClrAnu = nullptr;
    QLineEdit* txtNif[2] = {};
    QLineEdit* txtTxNif[2] = {};
    QLineEdit* txtDts[8] = {};
    QScrollBar* hsbProceso = nullptr; // "HScroll1"
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdOrden = nullptr;

    QString estado() const { return m_modo; }
    void CambiaEstadoPantalla(const QString& estado) { preparaModo(estado); }
    // Continue: the checks and the search; true when the grid holds receipts.
    bool sigue();
    // Save: the marked receipts into PreRbos, then the workbook; the rows written.
    int graba();
    // The double click on a data row (0 the first).
    void cambiaMarca(int fila);
    // The grid's rows as they stand.
    QList<FilaSelec> filas() const;
    // Shows a written workbook; the desktop's viewer, not waited for.
    std::function<void(const QString& fichero)> muestraHoja;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void entraCelda();
    void preparaModo(const QString& estado) override;
    void busca() override;
    void entraCampo(QLineEdit* c) override;
    bool teclaCampo(QLineEdit* c, QKeyEvent* k) override;

private:
    void construye();
    void cambioFinca();
    void cambioNif(int i);
    void cambioTipLiq();

    void pintaFila(int fila);
    void ponFilas(const QList<FilaSelec>& filas);
    void totales();
    void ordena();
    void GeneraHojaRecibosPreparados();
    QWidget* siguiente(QLineEdit* c) const;

    ArrayDtsCol m_dtsCol;
    bool m_cierraAlAcabar = false; // the close box pressed during the write
};

} // namespace velmor
