#pragma once
// Column editor: a property's distribution columns (code, title, total parts) and
// every owner's parts in them, edited in one grid and saved together.

#include "properties/EditorRejillaFinca.h"
#include "properties/FunCoefPorCol.h"

#include <QPoint>
#include <functional>

class QAction;
class QGroupBox;
class QMenu;

namespace velmor
{

class frmCoefPorCol : public EditorRejillaFinca
{
    Q_OBJECT
public:
    explicit frmCoefPorCol(QWidget* parent = nullptr);

    QGroupBox* frameDatosCol = nullptr;
    QLineEdit* txtDtsCol[3] = {};
    QPushButton* cmdMasColum = nullptr;
    QPushButton* cmdExcel = nullptr;
    QMenu* mnuMsFlexgrid = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuPegar = nullptr;

    // Shows a workbook just written.
    std::function<void(const QString& fichero)> muestraHoja;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void creaControles();
    // Grid cells.
    void ponTexto(int fila, int col, const QString& t) override;
    bool esFija(int fila, int col) const override;
    void ponMalla(const MallaTexto& m);
    void ponAnchos();

    // Routines of the window.
    void LimpiaPantalla();
    void PonModificado();
    void CalculaPendiente(int col);
    void PintaFilaNormal(int fila);
    void PasaSiguienteCelda();
    void cargaFinca();

    // Handlers.
    void alEntrarCdFin() override;
    void introCdFin() override;
    void entraDtsCol(int i);
    bool teclaDtsCol(int i, QKeyEvent* k);
    void cambiaDtsCol(int i);
    void saleDtsCol(int i);
    void EnterCell() override;
    void LeaveCell(int fila, int col) override;
    void alRecibirFoco() override;
    bool teclaRejilla(QKeyEvent* k) override;
    bool pulsacionDerecha(QMouseEvent* m) override;
    void teclaCaracter(QChar c);
    void cambiaSeleccion();
    void menuRejilla(const QPoint& donde);

    void cmdSigue_Click();
    // The checks and the save; when nothing was saved, the cursor on the cell to mend.
    void cmdGraba_Click();
    void cmdUndo_Click();
    void cmdMasColum_Click();
    void cmdAnula_Click();
    void cmdBusca_Click() override;
    void cmdExcel_Click();
    void mnuCopiar_Click();
    void mnuPegar_Click();

    bool m_primeraActivacion = true;
    bool CargandoCajas = false;
    bool MoviendoCursor = false;
    QString TextoCopiado;
    QList<bool> m_sinCodigo;
    // The property's columns and parts as the grid was loaded from them.
    QString m_huella;
};

} // namespace velmor
