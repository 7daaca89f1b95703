#pragma once
// Concept window: for one property, the distribution column and the settlement text
// of every accounting concept, edited cell by cell in a grid.

#include "core/FunFlexGrid.h"
#include "properties/FunConcpto.h"
#include "shell/Enlaces.h"

#include <QDialog>
#include <QPoint>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmor
{

class frmConcpto : public QDialog
{
    Q_OBJECT
public:
    explicit frmConcpto(QWidget* parent = nullptr);

    QLineEdit* txtCdFin = nullptr;
    QPushButton* cmdSigue = nullptr;
    QLabel* lblTxFin = nullptr;
    QLabel* lblNdCols = nullptr;
    QLabel* lblNormas = nullptr;
    QTableWidget* Flex1 = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdOrden = nullptr;
    QPushButton* cmdAnula = nullptr;
    QLineEdit* TxtCelda = nullptr;
    QLineEdit* txtClrNormal = nullptr;
    QLineEdit* txtClrActual = nullptr;
    QLineEdit* txtClrCan = nullptr;
    QLineEdit* txtClrAnu = nullptr;

    // The searches of the property code and of the column (F4): the Recno chosen,
    // 0 for none.
    std::function<qint64(const PeticionBusca&)> buscador = LanzaBuscaRecno;

    // Rebuilds the grid layout; "P" stores it, anything else loads the stored one.
    void GnArrayFlexConcepKUM(ArrayDtsCol& a, int withDe1W, const QString& getPut);
    // What the grid holds now, as data.
    MallaTexto malla() const;
    bool hayComodos() const { return HayComodos; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void creaControles();
    QString texto(int fila, int col) const;
    void ponTexto(int fila, int col, const QString& t);
    void pintaCelda(int fila, int col, const QColor& fondo, const QColor& letra = QColor());
    QColor fondoDeFila(int fila) const;
    void ponerCursor(int fila, int col);
    bool extendiendoSeleccion() const;
    int ultimaFila() const;
    ContextoConcepto contexto();
    void copiaEstado(const MallaTexto& m, int fila);
    void aviso(const QString& texto, int estilo);

    bool CargaGrid();
    void PintaFila(int fila);
    bool DebeSaltarCelda() const;
    void PasaSiguienteCelda();

    void entraCdFin();
    void vuelveACodigo();
    void cambiaCdFin();
    bool teclaCdFin(QKeyEvent* k);
    void cambiaCelda(int fila, int col);
    void EnterCell();
    void LeaveCell(int fila, int col);
    void alRecibirFoco();
    void alPerderFoco();
    void daFocoRejilla();
    bool teclaRejilla(QKeyEvent* k);
    void cambiaBuffer();
    void cambiaSeleccion();

    void cmdSigue_Click();
    void cmdBusca_Click();
    void cmdOrden_Click();
    void cmdUndo_Click();
    void cmdGraba_Click();
    void cmdAnula_Click();

    bool HayComodos = false;
    bool PrimeraVez = false;
    ArrayDtsCol m_dtsCol;
    bool IgnoraEventos = false;
    bool SinMarcar = false;
    bool SustituyeTexto = false;
    QPoint CeldaPendiente { -33, -33 }; // x column, y row
    int m_fila = -1;
    int m_col = -1;
    bool m_arrastrando = false;
    bool m_extiende = false;
    bool m_cursorPrograma = false;
    bool m_enEntrada = false;
};

} // namespace velmor
