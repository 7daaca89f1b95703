#pragma once
// Painting of the grids edited cell by cell: fixed cells (not enabled) keep the look
// of enabled ones on a grey ground, and the current cell shows its own colours
// rather than the selection's.

#include <QPoint>
#include <QStyledItemDelegate>
#include <functional>

namespace velmor
{

class DelegadoRejilla : public QStyledItemDelegate
{
public:
    // actual: the current cell as (column, row).
    DelegadoRejilla(QObject* padre, std::function<QPoint()> actual)
        : QStyledItemDelegate(padre)
        , m_actual(std::move(actual))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        if (!(i.flags() & Qt::ItemIsEnabled)) {
            o->state |= QStyle::State_Enabled;
            o->backgroundBrush = o->palette.brush(QPalette::Button);
        }
        if (m_actual && m_actual() == QPoint(i.column(), i.row()))
            o->state &= ~QStyle::State_Selected;
    }

private:
    std::function<QPoint()> m_actual;
};

} // namespace velmor
