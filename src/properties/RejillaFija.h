#pragma once
// A grid whose first rows and columns stay in sight while the rest scrolls, as the
// fixed rows and columns of a sheet: three views of the same cells show them above,
// left of and in the corner of the scrolling area, which begins right under and right
// of them. The views only show: the mouse over them reaches the grid's own viewport,
// at the place the cell has there, and the wheel scrolls the grid.

#include <QTableWidget>

namespace velmor
{

class RejillaFija : public QTableWidget
{
public:
    RejillaFija(int filas, int columnas, QWidget* padre);
    ~RejillaFija() override;

    // The fixed rows over the scrolling area, the fixed columns left of it, and the
    // cells both fixed, in the corner.
    QTableView* fijasArriba() const { return m_arriba; }
    QTableView* fijasIzquierda() const { return m_izquierda; }
    QTableView* fijasEsquina() const { return m_esquina; }

protected:
    void updateGeometries() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QTableView* creaVista();
    // The views take the grid's sizes and hidden columns, and their places.
    void sincroniza();
    void desplaza();
    // What a point of a view's viewport is moved by to fall on the same spot of the
    // same cell in the grid's viewport.
    QPoint enRejilla(const QTableView* v) const;
    int anchoFijo() const;
    int altoFijo() const;

    int m_filas;
    int m_columnas;
    QTableView* m_arriba = nullptr;
    QTableView* m_izquierda = nullptr;
    QTableView* m_esquina = nullptr;
    bool m_ajustando = false;
};

} // namespace velmor
