#pragma once
// Column editor: a property's distribution columns (code, title, total parts) and
// every owner's parts in them, edited in one grid and saved together.

#include "properties/FunCoefPorCol.h"
#include "shell/Enlaces.h"

#include <QDialog>
#include <QPoint>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace velmor
{

class frmCoefPorCol : public QDialog
{
    Q_OBJECT
public:
    explicit frmCoefPorCol(QWidget* parent = nullptr);

    QLineEdit* txtCdFin = nullptr;
    QLabel* lblTxFin = nullptr;
    QGroupBox* frameDatosCol = nullptr;
    QLineEdit* txtDtsCol[3] = {};
    QPushButton* cmdMasColum = nullptr;
    QTableWidget* Flex1 = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdUndo = nullptr;
    QMenu* mnuMsFlexgrid = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuPegar = nullptr;
    QLineEdit* TxtCelda = nullptr;
    QLineEdit* txtClrNormal = nullptr;
    QLineEdit* txtClrActual = nullptr;

    // The property search (F4): answers the Recno chosen, 0 for none.
    std::function<qint64(const PeticionBusca&)> buscador = LanzaBuscaRecno;
    // Shows a workbook just written.
    std::function<void(const QString& fichero)> muestraHoja;

    // What the grid holds now, as data.
    MallaTexto malla() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void creaControles();
    // Grid cells.
    QString texto(int fila, int col) const;
    void ponTexto(int fila, int col, const QString& t);
    void ponMalla(const MallaTexto& m);
    void ponAnchos();
    void pintaCelda(int fila, int col, const QColor& fondo, const QColor& letra = QColor());
    void ponerCursor(int fila, int col);
    bool esFija(int fila, int col) const;
    int ultimaCol() const;
    int ultimaFila() const;
    bool extendiendoSeleccion() const;

    // Routines of the window.
    void LimpiaPantalla();
    void PonModificado();
    void CalculaPendiente(int col);
    void PintaFilaNormal(int fila);
    void PasaSiguienteCelda();
    void cargaFinca();

    // Handlers.
    void entraCdFin();
    void vuelveACodigo();
    bool teclaCdFin(QKeyEvent* k);
    void entraDtsCol(int i);
    bool teclaDtsCol(int i, QKeyEvent* k);
    void cambiaDtsCol(int i);
    void saleDtsCol(int i);
    void cambiaCelda(int fila, int col);
    void EnterCell();
    void LeaveCell(int fila, int col);
    void alRecibirFoco();
    bool teclaRejilla(QKeyEvent* k);
    void teclaCaracter(QChar c);
    void cambiaSeleccion();
    void menuRejilla(const QPoint& donde);
    void daFocoRejilla();

    void cmdSigue_Click();
    void cmdGraba_Click();
    void cmdUndo_Click();
    void cmdMasColum_Click();
    void cmdAnula_Click();
    void cmdBusca_Click();
    void cmdExcel_Click();
    void mnuCopiar_Click();
    void mnuPegar_Click();

    bool m_primeraActivacion = true;
    bool CargandoCajas = false;
    bool MoviendoCursor = false;
    bool CeldaNueva = false;
    QPoint CeldaPendiente { -33, -33 }; // x column, y row
    QString TextoCopiado;
    QList<bool> m_sinCodigo;
    int m_fila = -1;
    int m_col = -1;
    bool m_arrastrando = false;
    bool m_extiende = false;
    bool m_cursorPrograma = false;
};

} // namespace velmor
