#pragma once
// Column widths dragged with the mouse on a grid whose title rows are ordinary rows
// of the table (its header hidden): a left press on a column's right border within
// those rows starts the drag, and the pointer shows the split cursor over such a
// border. Rows are never resized; elsewhere the grid gets the mouse as usual.

#include <QObject>

class QTableWidget;

namespace velmor
{

class BordesColumnas : public QObject
{
public:
    // filas: how many rows from the top hold the borders that can be dragged. Install
    // after the grid's other viewport filters, so that a drag reaches none of them.
    BordesColumnas(QTableWidget* rejilla, int filas);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The shown column whose right border is under p, within the rows; -1 for none.
    int columnaDelBorde(const QPoint& p) const;

    QTableWidget* m_rejilla;
    int m_filas;
    int m_columna = -1;
    int m_x = 0;
    int m_ancho = 0;
};

} // namespace velmor
