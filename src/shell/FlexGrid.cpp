/*
 * Turns a layout into the look of a table widget and carries the user's column widths back into
 * it. Row 0 of the layout holds what concerns the whole table and rows 1 to n its columns, so
 * table column c is layout row c + 1. PreparaFlexGrid must run first: it leaves the count of fixed
 * columns in a property of the widget, which the event filter and MuestraCeldaActualFlex read each
 * time. The twips set on a column stay in its header item, so that rounding to pixels does not
 * pass for a change when GuardaAnchosFlex compares.
 */
#include "shell/FlexGrid.h"

#include "shell/Colocacion.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace velmor {

namespace {

// A table that was never prepared lacks this property, which then reads as 0: no fixed columns.
constexpr auto kColsFijas = "ColsFijas";
// Twips set on a column, kept in its header item.
constexpr int kRolTwips = Qt::UserRole + 1;

// Nothing, rather than 0, for a text that is not a number, so the caller chooses the substitute: "
// 0120 " gives 120, an empty text gives none.
std::optional<int> entero(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Keeps the mouse and the keyboard from making a cell of a fixed column current: a
// left press there takes the first movable column of its row instead, and a double
// click still reaches the grid's handlers with the cell clicked; Left stops at the first
// movable column, Home and Ctrl+Home go to it, Tab and Shift+Tab wrap over the fixed
// columns, and the focus coming to a grid without a current cell makes it current.
class FijasSinCelda : public QObject
{
public:
    // The grid is also the parent, so the filter is destroyed with it and needs no other owner.
    explicit FijasSinCelda(QTableWidget* grid)
        : QObject(grid)
        , m_grid(grid)
    {
        // PreparaFlexGrid looks for this name to learn whether the grid already has its filter.
        setObjectName(QStringLiteral("FijasSinCelda"));
        // Mouse events arrive at the viewport, key and focus events at the grid itself, so both
        // are watched.
        grid->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
    }

protected:
    // True consumes the event, and the view never sees it; false lets the view act as usual.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_grid)
            return teclado(e);
        const QEvent::Type t = e->type();
        if (o != m_grid->viewport() || (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove))
            return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        // A move event carries no button of its own, so the buttons held down are asked instead.
        if (!(t == QEvent::MouseMove ? m->buttons() : m->button()).testFlag(Qt::LeftButton))
            return false;
        const QModelIndex i = m_grid->indexAt(m->position().toPoint());
        if (!i.isValid() || i.column() >= m_grid->property(kColsFijas).toInt())
            return false;
        // A drag does not reach into the fixed columns.
        if (t == QEvent::MouseMove)
            return true;
        // Hidden columns cannot hold a useful current cell. When no movable column is shown the
        // search ends at columnCount, and the current cell stays as it is.
        int movible = m_grid->property(kColsFijas).toInt();
        while (movible < m_grid->columnCount() && m_grid->isColumnHidden(movible))
            ++movible;
        // The press is consumed, so the view will not take the focus by itself. The mouse reason
        // also keeps teclado from choosing the first row when the focus arrives.
        m_grid->setFocus(Qt::MouseFocusReason);
        if (movible < m_grid->columnCount())
            m_grid->setCurrentCell(i.row(), movible);
        // The view does not see this double click and would not emit the signal. It carries the
        // column clicked, not the movable one just made current.
        if (t == QEvent::MouseButtonDblClick)
            Q_EMIT m_grid->cellDoubleClicked(i.row(), i.column());
        return true;
    }

private:
    int fijas() const { return m_grid->property(kColsFijas).toInt(); }

    // The next column shown from `desde` in the direction `paso`; -1 or columnCount past the ends.
    int visible(int desde, int paso) const
    {
        // The starting column counts too: with only column 2 hidden, visible(2, 1) gives 3 and
        // visible(2, -1) gives 1. The range is tested before asking whether the column is hidden.
        int c = desde;
        while (c >= 0 && c < m_grid->columnCount() && m_grid->isColumnHidden(c))
            c += paso;
        return c;
    }

    // Handles what eventFilter receives for the grid itself; true means that the key is used up.
    bool teclado(QEvent* e)
    {
        // Without fixed columns, a shown movable column or rows there is nothing to correct, and
        // the view keeps its own behaviour.
        const int primera = visible(fijas(), 1);
        if (fijas() <= 0 || primera >= m_grid->columnCount() || m_grid->rowCount() == 0)
            return false;
        if (e->type() == QEvent::FocusIn) {
            // As the view itself does, without selecting, but on a movable column.
            if (!m_grid->currentIndex().isValid() && static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason)
                m_grid->selectionModel()->setCurrentIndex(
                    m_grid->model()->index(0, primera), QItemSelectionModel::NoUpdate);
            // The view still has to process the focus, but it now finds a current cell and does
            // not choose one in column 0.
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const int fila = m_grid->currentRow();
        const int col = m_grid->currentColumn();
        if (fila < 0 || col < 0)
            return false;
        // Tab is taken over only where the grid itself uses it to move between cells; with Ctrl or
        // Alt it passes through.
        const bool tab = m_grid->tabKeyNavigation() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        switch (k->key()) {
        case Qt::Key_Left:
            // Consumed when no movable column is shown further left. With 2 fixed columns, the
            // current one 3 and column 2 hidden, the search gives 1, under 2, so the cell stays.
            return visible(col - 1, -1) < fijas();
        case Qt::Key_Home:
            m_grid->setCurrentCell(k->modifiers() & Qt::ControlModifier ? 0 : fila, primera);
            return true;
        case Qt::Key_Backtab:
            if (!tab || visible(col - 1, -1) >= fijas())
                return false;
            // From the first movable column back to the last shown column of the row above, and
            // from the first row to the last one.
            m_grid->setCurrentCell(fila > 0 ? fila - 1 : m_grid->rowCount() - 1, visible(m_grid->columnCount() - 1, -1));
            return true;
        case Qt::Key_Tab:
            // Only the last shown column wraps; from the others the view moves by itself.
            if (!tab || (k->modifiers() & Qt::ShiftModifier) || visible(col + 1, 1) < m_grid->columnCount())
                return false;
            m_grid->setCurrentCell(fila + 1 < m_grid->rowCount() ? fila + 1 : 0, primera);
            return true;
        default:
            return false;
        }
    }

    QTableWidget* m_grid;
};

} // namespace

// The stored twips are returned while they still convert to the present pixels. At 15 twips per
// pixel, 1000 twips is no whole number of pixels, so converting back would give another figure.
int AnchoColumnaTwips(const QTableWidget* grid, int columna)
{
    if (grid->isColumnHidden(columna))
        return 0;
    const int pixels = grid->columnWidth(columna);
    // A width not changed since it was set reads back as set.
    if (const QTableWidgetItem* h = grid->horizontalHeaderItem(columna)) {
        const QVariant twips = h->data(kRolTwips);
        if (twips.isValid() && Pixels(grid, twips.toInt()) == pixels)
            return twips.toInt();
    }
    return Twips(grid, pixels);
}

QString TextoCeldaFlex(const QTableWidget* grid, int fila, int columna)
{
    const QTableWidgetItem* i = grid->item(fila, columna);
    return i ? i->text() : QString();
}

void GuardaAnchosFlex(QTableWidget* grid, ArrayDtsCol& a)
{
    bool cambio = false;
    for (int c = 0; c < grid->columnCount() && c < a.ultima(); ++c) {
        // A column hidden after the layout was applied would read as 0 here and be stored as 100.
        if (grid->isColumnHidden(c))
            continue;
        int twips = AnchoColumnaTwips(grid, c);
        // Compared as numbers, so "0900" equals 900. An untouched layout width under 100 also
        // passes here and is not raised.
        if (twips == a.fila(c + 1).e3.toInt())
            continue;
        if (twips < 100) {
            twips = 100;
            // The header item takes the new twips too, so that the next reading gives 100 exactly.
            if (QTableWidgetItem* h = grid->horizontalHeaderItem(c))
                h->setData(kRolTwips, twips);
            grid->setColumnWidth(c, Pixels(grid, twips));
        }
        // At least four digits, as "0100"; a longer number keeps all of its digits.
        a.fila(c + 1).e3 = QStringLiteral("%1").arg(twips, 4, 10, QChar(u'0'));
        cambio = true;
    }
    if (cambio)
        GetPutArrayFlexGrid(QStringLiteral("P"), a);
}

// Each list has exactly columnas texts, empty where there is no item, which is the form
// RellenaFlex takes.
QList<QStringList> FilasFlex(const QTableWidget* grid, int columnas)
{
    QList<QStringList> r;
    r.reserve(grid->rowCount());
    for (int f = 0; f < grid->rowCount(); ++f) {
        QStringList fila(columnas);
        for (int k = 0; k < columnas; ++k)
            fila[k] = TextoCeldaFlex(grid, f, k);
        r << fila;
    }
    return r;
}

// Only the row count is set here, so the columns must already exist. A row shorter than columnas
// is completed with empty cells, and a derecha of -1 aligns none to the right. pinta runs after
// the row's items are in place, so it can reach them.
void RellenaFlex(QTableWidget* grid, const QList<QStringList>& filas, int columnas, int derecha,
    const std::function<void(int)>& pinta)
{
    grid->setUpdatesEnabled(false);
    grid->setRowCount(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r) {
        for (int k = 0; k < columnas; ++k) {
            auto* i = new QTableWidgetItem(filas[r].value(k));
            if (k == derecha)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, k, i);
        }
        if (pinta)
            pinta(r);
    }
    grid->setUpdatesEnabled(true);
}

bool SeleccionOrdenableFlex(const QTableWidget* grid)
{
    // Cells picked separately with Ctrl come as several ranges and do not qualify.
    const QList<QTableWidgetSelectionRange> r = grid->selectedRanges();
    return r.size() == 1 && r.first().columnCount() == 1 && r.first().rowCount() > 1;
}

Qt::Alignment AlineacionDeMarca(QChar marca)
{
    switch (marca.unicode()) {
    case '^': return Qt::AlignHCenter;
    case '>': return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

void PreparaFlexGrid(QTableWidget* grid, ArrayDtsCol& a)
{
    const int n = a.ultima();
    grid->hide();
    grid->setColumnCount(n);
    grid->setRowCount(0);

    QString formato;
    for (int k = 1; k <= n; ++k)
        formato += a.fila(k).e2;
    // The pieces are joined as they come and only then split, so the "|" must be inside them:
    // "<Code|" and ">Amount" give Code on the left and Amount on the right. A column without a
    // piece gets an empty title.
    const QStringList titulos = formato.split(QLatin1Char('|'));
    for (int c = 0; c < n; ++c) {
        QString titulo = titulos.value(c);
        Qt::Alignment alinea = Qt::AlignLeft;
        if (!titulo.isEmpty() && QStringLiteral("<^>").contains(titulo.front())) {
            alinea = AlineacionDeMarca(titulo.front());
            titulo.remove(0, 1);
        }
        auto* item = new QTableWidgetItem(titulo);
        item->setTextAlignment(alinea | Qt::AlignVCenter);
        grid->setHorizontalHeaderItem(c, item);
    }

    // The total starts 300 twips above the columns: shown widths of 1000 and 1500 make 2800.
    qint64 total = 300;
    // Before the widths, because the header would raise a narrow column to its minimum.
    grid->horizontalHeader()->setMinimumSectionSize(0);
    for (int c = 0; c < n; ++c) {
        // A width that is not a number, or is negative, counts as 0 and hides the column.
        const int twips = qMax(entero(a.fila(c + 1).e3).value_or(0), 0);
        grid->horizontalHeaderItem(c)->setData(kRolTwips, twips);
        grid->setColumnHidden(c, twips == 0);
        if (twips > 0)
            grid->setColumnWidth(c, Pixels(grid, twips));
        total += AnchoColumnaTwips(grid, c);
    }
    a.fila(0).e3 = QStringLiteral("%1").arg(total, 4, 10, QLatin1Char('0'));
    grid->setFixedWidth(Pixels(grid, int(total)));

    const int alto = Pixels(grid, 270);
    grid->verticalHeader()->setMinimumSectionSize(alto);
    grid->verticalHeader()->setDefaultSectionSize(qMax(alto, grid->verticalHeader()->defaultSectionSize()));
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->setRowCount(1);
    // Read again at each event, so preparing the grid anew with another count serves the filter
    // already installed.
    grid->setProperty(kColsFijas, entero(a.fila(0).e1).value_or(0));
    if (!grid->findChild<QObject*>(QStringLiteral("FijasSinCelda"), Qt::FindDirectChildrenOnly))
        new FijasSinCelda(grid);
    grid->show();
}

void MuestraCeldaActualFlex(QTableWidget* grid, int filas)
{
    const int fila = grid->currentRow();
    const int columna = grid->currentColumn();
    if (fila < 0 || columna < 0 || columna < grid->property(kColsFijas).toInt())
        return;
    // Kept so that a caller who had switched the updates off finds them still off.
    const bool redibuja = grid->updatesEnabled();
    grid->setUpdatesEnabled(false);

    // Positions are relative to the viewport. A row counts as hidden only when no part of it
    // shows: its bottom at 0 or above, or its top at the viewport's height or below.
    const int y = grid->rowViewportPosition(fila);
    if (y + grid->rowHeight(fila) <= 0 || y >= grid->viewport()->height()) {
        // With 50 rows and filas 12 the first row shown becomes 38; with fewer rows than filas it
        // is 0.
        const int arriba = qMax(grid->rowCount() - filas, 0);
        QScrollBar* barra = grid->verticalScrollBar();
        // The bar counts rows in this mode and pixels in the other, where the row's offset is
        // added: a bar at 400 and a row at -100 give 300.
        if (grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
            barra->setValue(arriba);
        else
            barra->setValue(barra->value() + grid->rowViewportPosition(arriba));
    }
    const int x = grid->columnViewportPosition(columna);
    if (x + grid->columnWidth(columna) <= 0 || x >= grid->viewport()->width())
        grid->horizontalScrollBar()->setValue(0);
    // A view shorter than those rows still shows the current one.
    const QModelIndex actual = grid->model()->index(fila, columna);
    // Measured after the scrolling above; a cell shown only in part is also brought in.
    const QRect celda = grid->visualRect(actual);
    if (!grid->viewport()->rect().contains(celda))
        grid->scrollTo(actual);

    grid->setUpdatesEnabled(redibuja);
    // So does the window's scroll area, when its content is taller than the screen.
    for (QWidget* w = grid->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
            // Measured again, since scrollTo may have moved the cell. Half its size plus 1 as
            // margin shows the whole cell and not just its centre.
            const QRect r = grid->visualRect(actual);
            const QPoint c = grid->viewport()->mapTo(area->widget(), r.center());
            area->ensureVisible(c.x(), c.y(), r.width() / 2 + 1, r.height() / 2 + 1);
            break;
        }
}

} // namespace velmor
