#pragma once
// Editor of the stored grid layouts: choose a layout of the working company, change
// the order, titles, widths and alignment of its columns, preview it and store it.

#include "core/FunConfFlex.h"

#include <QDialog>
#include <QPoint>

class QComboBox;
class QGroupBox;
class QTableWidget;
class QToolButton;

namespace velmor {

class frmConfFlexAdo : public QDialog {
    Q_OBJECT
public:
    explicit frmConfFlexAdo(QWidget* padre = nullptr);

    QComboBox* cmbNombresDeFlex() const { return m_lista; }
    QTableWidget* FlexDelForm() const { return m_flex; }
    QTableWidget* FlexExterno() const { return m_externo; }
    QToolButton* cmdSalir() const { return m_salir; }
    QToolButton* cmdGraba() const { return m_graba; }
    QToolButton* cmdUndo() const { return m_undo; }
    QToolButton* cmdVerFlex() const { return m_ver; }
    const ArrayDtsCol& disposicion() const { return m_array; }
    QString NombreFlex() const { return m_nombre; }

    // Loads the layout chosen in the list.
    void CargaFlexElegido();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    static constexpr QPoint kNinguna{-33, -33};
    void rellenaFlexDelForm();
    void muestraFlexExterno();
    void celdaCambia(int fila, int columna, int filaAntes, int columnaAntes);
    void dejaCelda(int fila, int columna);
    void entraCelda(int fila, int columna);
    void avanzaCelda();
    void ponCursor(int fila, int columna);
    void pintaMarcaLinea(int fila);
    void colorea(int fila, int columna, int modo);
    void ponTexto(const QString& texto);
    bool tecla(QKeyEvent* k);
    FilaConfFlex filaDeGrid(int fila) const;
    QList<FilaConfFlex> filasDeGrid() const;
    int fijas() const;
    void verFlex();
    void graba();
    void deshace();
    void cierra();

    QGroupBox* m_marco;
    QComboBox* m_lista;
    QTableWidget* m_flex;
    QTableWidget* m_externo;
    QToolButton* m_salir;
    QToolButton* m_graba;
    QToolButton* m_undo;
    QToolButton* m_ver;

    ArrayDtsCol m_array;
    QString m_nombre;
    QString m_entrada;
    QString m_tag;             // the text of the current cell when it was entered
    QPoint m_pendiente = kNinguna; // (row, column) left inside the grid, checked at the next entry
    bool m_hayFlex = false;
    bool m_activado = false;
    bool m_moviendo = false;
    bool m_celdaNueva = true;
    bool m_conVista = false;   // both grids show
};

} // namespace velmor
