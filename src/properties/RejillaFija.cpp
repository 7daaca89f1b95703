/*
 * A table whose first m_filas rows and m_columnas columns stay in place while the rest scrolls.
 * Three extra views on the same model, for the corner, the top and the left, lie in margins opened
 * around the grid's own viewport. Changes in sections or model reach sincroniza, which copies
 * sizes and hidden sections and then has updateGeometries lay out margins, scroll ranges and
 * views; desplaza keeps the top and left views level with the scroll bars. Mouse and wheel events
 * over the fixed views are passed to the grid's viewport, so the grid alone answers them.
 */
#include "properties/RejillaFija.h"

#include "properties/DelegadoRejilla.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace velmor
{

RejillaFija::RejillaFija(int filas, int columnas, QWidget* padre)
    : QTableWidget(padre)
    , m_filas(filas)
    , m_columnas(columnas)
{
    // By pixels: the scrolling area starts exactly where the fixed cells end.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    m_esquina = creaVista();
    m_arriba = creaVista();
    m_izquierda = creaVista();
    // Hiding or showing a section also emits sectionResized, so this connection covers visibility
    // as well as size.
    for (QHeaderView* h : { horizontalHeader(), verticalHeader() })
        connect(h, &QHeaderView::sectionResized, this, &RejillaFija::sincroniza);
    QAbstractItemModel* m = model();
    connect(m, &QAbstractItemModel::rowsInserted, this, &RejillaFija::sincroniza);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &RejillaFija::sincroniza);
    connect(m, &QAbstractItemModel::columnsInserted, this, &RejillaFija::sincroniza);
    connect(m, &QAbstractItemModel::columnsRemoved, this, &RejillaFija::sincroniza);
    connect(m, &QAbstractItemModel::modelReset, this, &RejillaFija::sincroniza);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &RejillaFija::desplaza);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RejillaFija::desplaza);
}

// The table empties its model as it goes: nothing here may follow it.
RejillaFija::~RejillaFija()
{
    for (const QObject* o : std::initializer_list<const QObject*> { model(), horizontalHeader(), verticalHeader(),
             horizontalScrollBar(), verticalScrollBar() })
        disconnect(o, nullptr, this, nullptr);
    // The views are children of the table; deleting them here takes them off its list of children,
    // so they are not deleted a second time.
    delete m_esquina;
    delete m_arriba;
    delete m_izquierda;
}

QTableView* RejillaFija::creaVista()
{
    auto* v = new QTableView(this);
    v->setModel(model());
    v->setItemDelegate(new DelegadoRejilla(v, {}));
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    // With the style's default minimum a very narrow grid column or row could not be copied at its
    // exact size, and the fixed cells would drift out of line.
    v->horizontalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setMinimumSectionSize(0);
    v->setFrameShape(QFrame::NoFrame);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setHorizontalScrollMode(ScrollPerPixel);
    v->setVerticalScrollMode(ScrollPerPixel);
    v->setSelectionMode(NoSelection);
    v->setEditTriggers(NoEditTriggers);
    v->setFocusPolicy(Qt::NoFocus);
    v->viewport()->setFocusPolicy(Qt::NoFocus);
    // Moves without a button pressed must arrive too, since eventFilter uses them to set the
    // pointer.
    v->viewport()->setMouseTracking(true);
    // On the viewport, not the view, because that is the widget where a scroll area receives its
    // mouse events.
    v->viewport()->installEventFilter(this);
    // A range caught up late takes the grid's place again.
    connect(v->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &RejillaFija::desplaza);
    connect(v->verticalScrollBar(), &QScrollBar::rangeChanged, this, &RejillaFija::desplaza);
    return v;
}

int RejillaFija::anchoFijo() const
{
    int ancho = 0;
    // The table may have fewer columns than are to be fixed. Hidden ones add nothing, as their
    // width is 0.
    for (int c = 0; c < qMin(m_columnas, columnCount()); ++c)
        ancho += columnWidth(c);
    return ancho;
}

int RejillaFija::altoFijo() const
{
    int alto = 0;
    for (int f = 0; f < qMin(m_filas, rowCount()); ++f)
        alto += rowHeight(f);
    return alto;
}

namespace
{

// A view's rows or columns take the grid's sizes and hidden sections; the first `fijas`
// are hidden too where `ocultaFijas` (the grid shows them in another view).
void copiaSecciones(QHeaderView* destino, const QHeaderView* origen, int fijas, bool ocultaFijas)
{
    for (int i = 0; i < origen->count(); ++i) {
        const bool oculta = origen->isSectionHidden(i) || (ocultaFijas && i < fijas);
        // Sections are touched only where they differ, which spares the views needless signals and
        // layouts.
        if (destino->isSectionHidden(i) != oculta)
            destino->setSectionHidden(i, oculta);
        // Visibility is settled first, because a hidden section reports size 0 and could not be
        // compared.
        if (!oculta && destino->sectionSize(i) != origen->sectionSize(i))
            destino->resizeSection(i, origen->sectionSize(i));
    }
}

} // namespace

void RejillaFija::sincroniza()
{
    for (QTableView* v : { m_esquina, m_arriba, m_izquierda }) {
        v->setShowGrid(showGrid());
        v->setGridStyle(gridStyle());
        v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        // The top view drops the fixed columns and the left view the fixed rows, which the corner
        // shows. The corner itself hides neither, as its geometry leaves room for the fixed cells
        // alone.
        copiaSecciones(v->horizontalHeader(), horizontalHeader(), m_columnas, v == m_arriba);
        copiaSecciones(v->verticalHeader(), verticalHeader(), m_filas, v == m_izquierda);
    }
    updateGeometries();
}

void RejillaFija::updateGeometries()
{
    // The table's own layout resets the margins, and so resizes the viewport, which
    // lays out again: those nested rounds are left to this one.
    if (m_ajustando)
        return;
    // The base class can lay itself out before the constructor has finished. m_izquierda is
    // created last, so once it is set all three views exist.
    if (!m_izquierda) {
        QTableWidget::updateGeometries();
        return;
    }
    m_ajustando = true;
    // Kept because the table's own layout sets ranges of its own, which can move the position.
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    const int ancho = anchoFijo();
    const int alto = altoFijo();
    // A scroll bar shown or hidden changes the room left: again until it holds.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const QSize antes = viewport()->size();
        QTableWidget::updateGeometries();
        setViewportMargins(ancho, alto, 0, 0);
        // The range starts at the fixed width, so that at its minimum the first scrolling column
        // sits at the viewport's left edge. With 100 fixed, 1000 in total and a viewport of 400 it
        // runs from 100 to 600. This must follow the base call, which would overwrite it; qMax
        // keeps the range valid when everything fits.
        horizontalScrollBar()->setRange(ancho, qMax(ancho, horizontalHeader()->length() - viewport()->width()));
        verticalScrollBar()->setRange(alto, qMax(alto, verticalHeader()->length() - viewport()->height()));
        if (viewport()->size() == antes)
            break;
    }
    // setValue clamps to the new range, so an initial 0 becomes the fixed width.
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    const QRect r = viewport()->geometry();
    // The viewport's rectangle already excludes the margins, so the fixed views go to its left and
    // above it.
    m_esquina->setGeometry(r.x() - ancho, r.y() - alto, ancho, alto);
    m_arriba->setGeometry(r.x(), r.y() - alto, r.width(), alto);
    m_izquierda->setGeometry(r.x() - ancho, r.y(), ancho, r.height());
    m_ajustando = false;
    desplaza();
}

void RejillaFija::desplaza()
{
    // The top view hides the fixed columns, so its content starts at 0 where the grid's range
    // starts at the fixed width: with 100 fixed and the grid at 250, it stands at 150. The left
    // view does the same with rows.
    m_arriba->horizontalScrollBar()->setValue(horizontalScrollBar()->value() - anchoFijo());
    m_izquierda->verticalScrollBar()->setValue(verticalScrollBar()->value() - altoFijo());
}

// Gives the shift from a fixed view's coordinates to the grid viewport's. One visible cell per
// axis is enough, as both have the same sizes. With the grid scrolled to 250, column 0 lies at
// -250 there and at 0 in the corner, so a click at 30 becomes -220, which the grid resolves to the
// same column. An axis with no visible section keeps a shift of 0.
QPoint RejillaFija::enRejilla(const QTableView* v) const
{
    // The first cell the view shows lies in the grid's viewport where the table has it,
    // scrolled or not.
    QPoint d;
    for (int c = 0; c < columnCount(); ++c)
        if (!v->isColumnHidden(c)) {
            d.setX(columnViewportPosition(c) - v->columnViewportPosition(c));
            break;
        }
    for (int f = 0; f < rowCount(); ++f)
        if (!v->isRowHidden(f)) {
            d.setY(rowViewportPosition(f) - v->rowViewportPosition(f));
            break;
        }
    return d;
}

bool RejillaFija::eventFilter(QObject* o, QEvent* e)
{
    const QTableView* fija = nullptr;
    for (const QTableView* v : { m_esquina, m_arriba, m_izquierda })
        if (o == v->viewport())
            fija = v;
    // The base class filters events for objects of its own, so whatever does not come from a fixed
    // view goes to it.
    if (!fija)
        return QTableWidget::eventFilter(o, e);
    QWidget* vista = fija->viewport();
    switch (e->type()) {
    case QEvent::Wheel:
        // Sent on unchanged; returning true keeps the fixed view from scrolling by itself and
        // losing its alignment.
        QCoreApplication::sendEvent(viewport(), e);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(e);
        const QPointF p = m->position() + enRejilla(fija);
        // A new event is needed because the local position changes; the global position, buttons
        // and modifiers stay those of the original.
        QMouseEvent copia(e->type(), p, viewport()->mapTo(viewport()->window(), p), m->globalPosition(),
            m->button(), m->buttons(), m->modifiers(), m->pointingDevice());
        QCoreApplication::sendEvent(viewport(), &copia);
        // The pointer the grid shows there.
        if (viewport()->testAttribute(Qt::WA_SetCursor))
            vista->setCursor(viewport()->cursor());
        else
            vista->unsetCursor();
        return true;
    }
    default:
        // Painting, resizing and the rest go on to the fixed view itself, which still has to draw
        // its cells.
        return false;
    }
}

} // namespace velmor
