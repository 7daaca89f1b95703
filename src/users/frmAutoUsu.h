#pragma once
// Permissions by program, company and user: the grid of every program of the menu for each
// company, one column per user, saved together. Only the chief user in the system company.

#include "core/FunFlexGrid.h"

#include <QDialog>
#include <QHash>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;

namespace velmor
{

class frmAutoUsu : public QDialog
{
    Q_OBJECT
public:
    explicit frmAutoUsu(QWidget* parent = nullptr);

    QTableWidget* Flex1 = nullptr;
    QComboBox* cmbEmpre = nullptr;
    QRadioButton* opcOrden[2] = { nullptr, nullptr };
    QLabel* lblNormas = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdCopiar = nullptr;
    QPushButton* cmdPegar = nullptr;
    QPushButton* cmdAyuda = nullptr;

    // The grid's pop-up over the selected area.
    QMenu* mnuMsFlexGrid = nullptr;
    QAction* mnuPermitir = nullptr;
    QAction* mnuProhibir = nullptr;
    QAction* mnuCambiar = nullptr;
    QAction* mnuAutoPas = nullptr;

    // The user panel.
    QFrame* SSPanel1 = nullptr;
    QLineEdit* txtKeyUsu = nullptr;
    QLineEdit* txtTxUsu = nullptr;
    QLineEdit* txtPasw = nullptr;
    QCheckBox* chkEnsePass = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdMod = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdGrabaUsu = nullptr;
    QPushButton* cmdUndoUsu = nullptr;

    bool cargado() const { return CargadoOk; }
    bool conCambios() const;
    // The grid's column layout in use.
    const ArrayDtsCol& columnas() const { return m_columnas; }

    // Grid columns.
    static constexpr int kColOrden = 0;
    static constexpr int kColPrograma = 1;
    static constexpr int kColDescrip = 2;
    static constexpr int kColEmpresa = 3;
    static constexpr int kColJefe = 4;

    void Flex1_DblClick();
    // Captions and state of the pop-up for the selected area; false when it has nothing to offer.
    bool PreparaMenuRejilla();
    // The selected area: "S" (permit), "N" (forbid) or each cell switched (empty).
    void CambiaArea(const QString& valor);
    // Level and password of the current cell's saved permission.
    void mnuAutoPas_Click();
    void cmdCopiar_Click();
    void cmdPegar_Click();
    void cmdGraba_Click();
    void cmdUndo_Click();
    void cmdNew_Click();
    void cmdMod_Click();
    void cmdGrabaUsu_Click();
    void cmdUndoUsu_Click();
    void cmdAnula_Click();
    void cmdAyuda_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The current cell and the other corner of the selection.
    struct Area {
        int fila;
        int col;
        int filaSel;
        int colSel;
    };
    std::optional<Area> area() const;
    QHBoxLayout* construyeBotones();
    void construyePanelUsuario();
    QHBoxLayout* construyeRejilla();
    void conecta();
    void carga();
    void DefineColumnasGrid(const QString& modo);
    void guardaAnchos();
    void ajustaAnchoRejilla();
    void ponEstadoInicial();
    bool CargaColumnasUsuarios();
    bool RellenaFilasProgramas();
    bool RellenaAutorizaciones();
    void cmbEmpre_Click();
    void ordena();
    void ponCambios(bool hay);
    void muestraNorma();
    void cambiaColores();
    QString empresaElegida() const;
    void sigueColumna();
    void cambiaSeleccion();
    void editaUsuario(bool nuevo);
    void modoConsulta();
    void anadeColumnaUsuario(const QString& usuario);

    ArrayDtsCol m_columnas;
    bool CargadoOk = false;
    bool PonEstadoInicial = false;
    bool m_cargando = false;
    bool m_amarillo = true;
    QTimer* Timer1 = nullptr;
    int ColCopiada = 0;
    bool m_editandoUsu = false;
    // The current cell moved while the selection was not yet in its column (a click
    // moves the cell before the selection): the panel follows once it is.
    bool m_sigueColumna = false;
    bool m_usuNuevo = false;
    bool m_claveEditada = false;
    bool m_claveAlEntrar = false; // the flag as the password box received the focus
    QHash<QObject*, QString> m_alEntrar; // each box's text as it received the focus
};

} // namespace velmor
