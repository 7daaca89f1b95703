/*
 * Gives a summary grid its behaviour from outside, as an object owned by the grid that watches its
 * current cell, its Enter key and its loss of focus. A move of the current cell repaints the cell
 * left and the cell entered in the colours of two sample boxes. When the focus goes, the current
 * cell returns to the normal colours and changed column widths go into the caller's layout array,
 * which is only pointed to and so must live as long as this object. The free functions at the end
 * build the buttons, labels and colour samples for the windows around the grid.
 */
#include "properties/RejillaResumen.h"
#include <QStyle>
#include <QLabel>

#include "shell/FlexGrid.h"
#include "shell/Twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace velmor
{

RejillaResumen::RejillaResumen(QTableWidget* grid, ArrayDtsCol* columnas, QLineEdit* clrActual,
    QLineEdit* clrNormal, QPushButton* trasEnter)
    : QObject(grid)
    , m_grid(grid)
    , m_columnas(columnas)
    , m_actual(clrActual)
    , m_normal(clrNormal)
    , m_trasEnter(trasEnter)
{
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
        [this](int fila, int col, int filaAntes, int colAntes) {
            // A row or column is -1 when there was no current cell before, as on the first move
            // into a grid, or when none is left, as after its rows are removed.
            if (filaAntes >= 0 && colAntes >= 0)
                colorea(filaAntes, colAntes, false);
            if (fila >= 0 && col >= 0)
                colorea(fila, col, true);
        });
}

int RejillaResumen::anadeFila()
{
    const int fila = m_grid->rowCount();
    m_grid->insertRow(fila);
    // insertRow makes cells without items, for which item() answers null; callers write through
    // item() straight away, and colorea passes over a cell that has none.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setItem(fila, c, new QTableWidgetItem);
    return fila;
}

void RejillaResumen::alPrincipio()
{
    if (m_grid->rowCount() == 0)
        return;
    const int fijas = m_grid->property("ColsFijas").toInt();
    // With 2 fixed columns out of 6 the cell is (0, 2); when all are fixed, the last column is
    // taken. A grid without the property reads as 0 fixed columns.
    m_grid->setCurrentCell(0, qMin(fijas, m_grid->columnCount() - 1));
    m_grid->scrollToTop();
    MuestraCeldaActualFlex(m_grid, m_grid->rowCount());
}

void RejillaResumen::colorea(int fila, int columna, bool actual)
{
    QTableWidgetItem* i = m_grid->item(fila, columna);
    if (!i)
        return;
    // The normal colours are not painted over a fixed column: with ColsFijas 2, columns 0 and 1
    // are passed over here.
    if (!actual && columna < m_grid->property("ColsFijas").toInt())
        return;
    const QLineEdit* muestra = actual ? m_actual : m_normal;
    i->setBackground(muestra->palette().color(QPalette::Base));
    i->setForeground(muestra->palette().color(QPalette::Text));
}

void RejillaResumen::guardaAnchos()
{
    bool cambio = false;
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const int guardado = DiColPgm(*m_columnas, c, 2).toInt();
        int ancho = AnchoColumnaTwips(m_grid, c);
        if (ancho == guardado)
            continue;
        // A column dragged to 60 comes back at 100 twips and is shown again if the drag hid it.
        // One laid out at 0 and still measuring 0 was passed over above, so hidden columns stay
        // hidden.
        if (ancho < 100) {
            ancho = 100;
            m_grid->setColumnHidden(c, false);
            m_grid->setColumnWidth(c, TwipsAPixeles(m_grid, 100));
        }
        // Column c sits in row c + 1, because row 0 is the grid's own entry, whose e3 ajustaAncho
        // reads as the total width. The width is padded to four digits: 900 is kept as 0900.
        FilaDtsCol& f = m_columnas->fila(c + 1);
        f.e3 = QStringLiteral("%1").arg(ancho, 4, 10, QLatin1Char('0'));
        cambio = true;
    }
    if (cambio)
        GetPutArrayFlexGrid(QStringLiteral("P"), *m_columnas);
}

void RejillaResumen::ajustaAncho(int anchoNormas)
{
    // A total of 7400 asks for 7600 twips. The grid gets that width only if the rule line is at
    // least 100 twips wider; otherwise it takes the line's whole width.
    const int total = m_columnas->fila(0).e3.toInt() + 200;
    const int px = TwipsAPixeles(m_grid, total);
    m_grid->setFixedWidth(anchoNormas - TwipsAPixeles(m_grid, 100) >= px ? px : anchoNormas);
}

bool RejillaResumen::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            m_trasEnter->setFocus();
            return true;
        }
    } else if (o == m_grid && e->type() == QEvent::FocusOut) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Going to another application or opening a popup is not leaving the grid, so the cell
        // keeps its colour and no widths are stored.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            if (m_grid->currentRow() >= 0 && m_grid->currentColumn() >= 0)
                colorea(m_grid->currentRow(), m_grid->currentColumn(), false);
            guardaAnchos();
        }
    }
    return QObject::eventFilter(o, e);
}

QPushButton* BotonRejilla(QWidget* padre, const char* nombre, int icono, const QString& ayuda)
{
    auto* b = new QPushButton(padre->style()->standardIcon(QStyle::StandardPixmap(icono)), QString(), padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    // Lets Enter press the button while it has the focus, which is how Enter in the grid followed
    // by Enter on the button works.
    b->setAutoDefault(true);
    return b;
}

QLabel* EtiquetaRejilla(QWidget* padre, const QString& nombre, const QString& muestra)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Room for the sample text, the frame on both sides and 4 pixels more; without a sample the
    // label keeps its natural width.
    if (!muestra.isEmpty())
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(muestra) + 2 * l->frameWidth() + 4);
    return l;
}

QLineEdit* MuestraColorRejilla(
    QWidget* padre, const QString& nombre, const QString& texto, const QColor& fondo, const QColor& letra)
{
    auto* c = new QLineEdit(texto, padre);
    c->setObjectName(nombre);
    // The colours go into the palette's Base and Text because colorea takes them from there.
    QPalette p = c->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, letra);
    c->setPalette(p);
    c->setReadOnly(true);
    // The sample shows its whole text.
    const int marco = 2 * c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c) + 6;
    c->setMinimumWidth(c->fontMetrics().horizontalAdvance(texto) + marco);
    return c;
}

} // namespace velmor
