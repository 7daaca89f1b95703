/*
 * An event filter on the grid's viewport with two states, told apart by m_columna. While it is -1,
 * pointer moves only choose the cursor, and a left press near a border stores the column, the
 * pointer's x and the width. From then on moves set the width, until the left button is released.
 */
#include "properties/BordesColumnas.h"

#include <QMouseEvent>
#include <QStyle>
#include <QTableWidget>

namespace velmor
{

BordesColumnas::BordesColumnas(QTableWidget* rejilla, int filas)
    : QObject(rejilla)
    , m_rejilla(rejilla)
    , m_filas(filas)
{
    // Without tracking, moves arrive only with a button down and the cursor would not change on
    // hover.
    m_rejilla->viewport()->setMouseTracking(true);
    m_rejilla->viewport()->installEventFilter(this);
}

int BordesColumnas::columnaDelBorde(const QPoint& p) const
{
    const int fila = m_rejilla->rowAt(p.y());
    if (fila < 0 || fila >= m_filas)
        return -1;
    const int margen = qMax(2, m_rejilla->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, m_rejilla));
    int columna = -1;
    // One more than the margin, and the test below is inclusive: a margin of 4 accepts borders up
    // to 5 pixels away.
    int distancia = margen + 1;
    for (int c = 0; c < m_rejilla->columnCount(); ++c) {
        if (m_rejilla->isColumnHidden(c))
            continue;
        const int d = qAbs(p.x() - (m_rejilla->columnViewportPosition(c) + m_rejilla->columnWidth(c)));
        // On a shared border the column on the right: one narrowed to nothing can be widened again.
        if (d <= distancia) {
            columna = c;
            distancia = d;
        }
    }
    return columna;
}

bool BordesColumnas::eventFilter(QObject* o, QEvent* e)
{
    QWidget* vista = m_rejilla->viewport();
    if (o != vista)
        return false;
    const QEvent::Type tipo = e->type();
    // During a drag the split cursor stays even when the pointer leaves the viewport.
    if (tipo == QEvent::Leave && m_columna < 0)
        vista->unsetCursor();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick && tipo != QEvent::MouseMove
        && tipo != QEvent::MouseButtonRelease)
        return false;
    const auto* m = static_cast<QMouseEvent*>(e);
    const QPoint p = m->position().toPoint();
    if (m_columna >= 0) {
        // Computed from the values at the press, so rounding or clamping never accumulates: width
        // 80 pressed at x 200 becomes 110 at x 230, and 0 at x 100.
        if (tipo == QEvent::MouseMove)
            m_rejilla->setColumnWidth(m_columna, qMax(0, m_ancho + p.x() - m_x));
        else if (tipo == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton)
            m_columna = -1;
        return true;
    }
    const int columna = columnaDelBorde(p);
    if (tipo == QEvent::MouseMove || tipo == QEvent::MouseButtonRelease) {
        if (columna >= 0)
            vista->setCursor(Qt::SplitHCursor);
        else
            vista->unsetCursor();
        return false;
    }
    // The second press of a double click comes as its own event type and starts a drag as well.
    if (m->button() != Qt::LeftButton || columna < 0)
        return false;
    vista->setCursor(Qt::SplitHCursor);
    m_columna = columna;
    m_x = p.x();
    m_ancho = m_rejilla->columnWidth(columna);
    return true;
}

} // namespace velmor
