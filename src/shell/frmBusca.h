#pragma once
// The search dialog of the code fields: the rows of the request in YfkSql, filtered
// by the text typed under the current column, ordered by any column either way,
// read 128 rows at a time; the first column of the chosen row goes to ValorElegido.

#include "core/ConsultaBusca.h"
#include "core/FunFlexGrid.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace velmor {

class frmBusca : public QDialog {
    Q_OBJECT
public:
    explicit frmBusca(QWidget* padre = nullptr);

    // Place and size as stored for this search (version QueVersion), and storing them.
    void DimeDtsDeEstaPan(int QueVersion);
    void DigoDtsDeEstaPan();

    bool cargado() const { return m_cargado; }
    int columnaActual() const { return m_columna; }
    const ArrayDtsCol& columnas() const { return m_array; }
    // The select the grid shows now.
    ConsultaBusca MontaSelectBusca() const;

    QTableWidget* Flex1() const { return m_flex; }
    QLineEdit* txtFiltro() const { return m_filtro; }
    QToolButton* cmdOrden() const { return m_orden; }
    QPushButton* cmdMas() const { return m_mas; }
    QPushButton* cmdSalirOk() const { return m_ok; }
    QPushButton* cmdSalirFin() const { return m_fin; }
    QPushButton* cmdCambiaTamano() const { return m_tamano; }

    // Shows the dialog modally over the hand-over of YfkSql.
    static void Muestra();
    // Makes LanzaBusca show this dialog, with the working fiscal year of the
    // accounting constants for date keys.
    static void InstalaEnLanzaBusca();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carga();
    void preparaFlexBusca();
    std::optional<CondicionSql> condicionFiltro() const;
    void aplicaFiltroBusca(bool anade);
    void reiniciaLista();
    void colocaFiltro(bool muestra);
    void eligeColumna(int columna);
    void cambiaOrden();
    void mas();
    void elige();
    void finaliza();
    void guardaAnchos();
    bool teclaFiltro(QKeyEvent* k);
    int campoDeColumna(int columna) const;
    int primeraColumnaLibre() const;

    QTableWidget* m_flex;
    QLineEdit* m_filtro;
    QToolButton* m_orden;
    QPushButton* m_mas;
    QPushButton* m_ok;
    QPushButton* m_fin;
    QPushButton* m_tamano;
    QWidget* m_panelBotones;
    QLabel* m_normas;

    ArrayDtsCol m_array;
    QList<ColumnaBusca> m_campos; // field definitions, in select order
    QList<int> m_twips;           // column widths as set, to read them back exactly
    QString m_desempate;
    int m_columna = 1;
    int m_limite = 128;
    CursorBusca m_ultimo;
    QString m_textoAlEntrar;
    bool m_cargado = false;
    bool m_activado = false;
    bool m_descargado = false;
    bool m_normalizando = false; // the date form being put in the filter box
    QSize m_minimo;
};

} // namespace velmor
