#pragma once
// "Confección Asientos por Recibos Devueltos por Banco": the entry template, the day
// and the bank's returns file; the file read into the review grid; the posting.

#include "core/FunFlexGrid.h"
#include "receipts/FunRboDvBanco.h"

#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmor
{

class frmRboDvBanco : public QDialog
{
    Q_OBJECT
public:
    explicit frmRboDvBanco(QWidget* parent = nullptr);

    QFrame* frameInicial = nullptr;
    QLineEdit* txtCdAs = nullptr;
    QLabel* lblTxCdAs = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLabel* lblFileDisco = nullptr;
    QPushButton* cmdCambiaFile = nullptr;
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdOrden = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QLabel* lblNormas = nullptr;
    QFrame* sspFlex = nullptr;
    QTableWidget* Flex1 = nullptr;
    QFrame* sspProceso = nullptr;

    QString EstadoPantalla() const { return m_estado; }
    void PonEstadoPantalla(const QString& estado);
    // The file named (the chooser's choice).
    void PonFichero(const QString& fichero);
    // The check and the reading; true when the grid holds the file.
    bool sigue();
    // The posting; true when it was made (the window then closes).
    bool graba();
    // The order by the current column.
    void ordena();
    QList<FilaDevolucion> filas() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void cambioCdAs();
    void eligeFichero();
    void busca();
    void deshace();
    void rellena(const QList<FilaDevolucion>& f);
    void pintaFila(int fila);

    QString m_estado;
    bool m_primeraActivacion = true;
    ArrayDtsCol m_dtsCol;
};

} // namespace velmor
