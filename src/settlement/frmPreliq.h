#pragma once
// "Confección de Preliquidaciones": property, dates, entry code and type; Continue
// loads the pending movements into the grid, Save checks the lines and stores them.

#include "settlement/FunPreliq.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmor
{

class frmPreliq : public QDialog
{
    Q_OBJECT
public:
    explicit frmPreliq(QWidget* parent = nullptr);

    QLineEdit* txtCdFin = nullptr;
    QLabel* lblTxFin = nullptr;
    QLineEdit* txtFecha[3] = {}; // 1 and 2
    QLineEdit* txtCdCnt = nullptr;
    QLabel* lblTxCnt = nullptr;
    QLineEdit* txtTipLiq = nullptr;
    QCheckBox* chkIncluOmi = nullptr;
    QCheckBox* chkUnion = nullptr;
    QLabel* lblNormas = nullptr;
    QTableWidget* Flex1 = nullptr;
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;

    // "P" entering the parameters, "G" editing the grid.
    void PonEstadoPreliq(const QString& modo);
    QString estado() const { return m_estado; }
    // Continue: true when the grid was loaded.
    bool sigue();
    // Save: the check, the permission and the storing; true when stored.
    bool graba();
    // The grid's lines as they stand.
    QList<LineaPreliq> lineas() const;
    // Switches the include marker of a data row (1 the first).
    void cambiaMarca(int fila);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void construye();
    void cambioFinca();
    void cambioContador();
    void rellena(const QList<LineaPreliq>& l);
    void pintaFila(int fila);
    bool aviso(const QString& texto, QWidget* foco);

    QString m_estado;
    bool m_quitaPreparacion = false;
};

} // namespace velmor
