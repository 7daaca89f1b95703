/*
 * Shared workings of the ledger query windows: a grid with a one-row totals grid lined up under
 * it, a strip of buttons, a pop-up menu and a mode that adds up the cells marked with the mouse.
 * Mouse events on the grid reach eventFilter, which stores the corners of the block; the marking
 * fills m_suma, from which both the total shown and the later uncolouring are worked out. Layout
 * must be filled before preparaRejilla, since grid columns are found through it by program code.
 * Windows pass the chosen entry or document to one another in DatosConsulta().CodigoConsulta.
 */
#include "ledger/VentanaConsulta.h"

#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "ledger/YfkCTdocAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDimeTextos.h"
#include "core/Mensajes.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>
#include <utility>

namespace velmor
{

// True means typing inserts, false that it overwrites. The static is returned by reference, so a
// press of Insert in one box changes the mode for the boxes of every query window, and it lasts
// until the program ends.
bool& TeclaInsertActiva()
{
    static bool activa = true;
    return activa;
}

// The red byte is the lowest one, the reverse of Qt's usual order: 255 gives pure red and 16711680
// (0xFF0000) pure blue. Bits above the third byte are dropped.
QColor ColorWindows(qint64 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Colours by trimmed code. With no valid list base, or when the query fails, the table comes back
// empty and callers keep the colours they already had.
QHash<QString, ParColores> LeeColoresConsulta()
{
    QHash<QString, ParColores> r;
    const Base& b = Estado().ConexionBaseList;
    if (!b.valida())
        return r;
    auto q = Consulta(b, QStringLiteral("SELECT * FROM ") + b.tabla(QStringLiteral("TBLRCOLORS"))
            + QStringLiteral(" ORDER BY Codigo"));
    if (!q)
        return r;
    while (q->next())
        r.insert(q->value(QStringLiteral("Codigo")).toString().trimmed(),
            { q->value(QStringLiteral("Backcolor")).toLongLong(), q->value(QStringLiteral("Forecolor")).toLongLong() });
    return r;
}

// Each control where the window's rules put it, at every resize; the size asked for is
// the grids' and the top line's. The window has no least size.
class VentanaConsulta::Colocacion : public QLayout
{
public:
    explicit Colocacion(VentanaConsulta* v)
        : QLayout(v)
        , m_v(v)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    // Deletes the layout items only; the controls themselves belong to their parent widgets.
    ~Colocacion() override { qDeleteAll(m_items); }
    void addItem(QLayoutItem* i) override { m_items << i; }
    int count() const override { return int(m_items.size()); }
    // QList::value gives a null pointer past the end, which is how Qt's walk over a layout knows
    // it has finished.
    QLayoutItem* itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr; }
    QSize sizeHint() const override { return m_v->tamanoPedido(); }
    QSize minimumSize() const override { return { 0, 0 }; }
    void setGeometry(const QRect& r) override
    {
        // The base class records the rectangle; the items are not placed one by one from it,
        // because coloca sets the geometry of the controls directly.
        QLayout::setGeometry(r);
        m_v->coloca(r.width(), r.height());
    }

private:
    VentanaConsulta* m_v;
    QList<QLayoutItem*> m_items;
};

VentanaConsulta::VentanaConsulta(const QString& nombre, Marca marca, QWidget* parent)
    : QDialog(parent)
    , m_marca(marca)
{
    setObjectName(nombre);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Built with the window as parent, it becomes the window's layout at once; it must exist
    // before colocados adds controls to it.
    m_colocacion = new Colocacion(this);
    PANDOCU = new QFrame(this);
    PANDOCU->setObjectName(QStringLiteral("PANDOCU"));
    PANDOCU->setFrameShape(QFrame::Panel);
    PANDOCU->setFrameShadow(QFrame::Raised);
    PandocuTX = new QLabel(PANDOCU);
    PandocuTX->setObjectName(QStringLiteral("PandocuTX"));
    PandocuTX->setFrameShape(QFrame::Panel);
    PandocuTX->setFrameShadow(QFrame::Sunken);
    RejaFL = new QTableWidget(this);
    RejaFL->setObjectName(QStringLiteral("RejaFL"));
    RejaFL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RejaFL->setSelectionMode(QAbstractItemView::SingleSelection);
    RejaFL->verticalHeader()->hide();
    // Two filters are needed: mouse events arrive at the viewport, while the loss of focus arrives
    // at the grid itself.
    RejaFL->viewport()->installEventFilter(this);
    RejaFL->installEventFilter(this);
    RejaFL2 = new QTableWidget(1, 3, this);
    RejaFL2->setObjectName(QStringLiteral("RejaFL2"));
    RejaFL2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RejaFL2->verticalHeader()->hide();
    RejaFL2->horizontalHeader()->hide();
    RejaFL2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RejaFL2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RejaFL2->setFocusPolicy(Qt::NoFocus);
    // The three cells are created here because preparaRejilla and vaciaRejillas use them without
    // testing for null.
    for (int c = 0; c < 3; ++c)
        RejaFL2->setItem(0, c, new QTableWidgetItem);
    RejaFL2->item(0, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RejaFL2->item(0, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PanelSuma = new QPushButton(this);
    PanelSuma->setObjectName(QStringLiteral("PanelSuma"));
    PanelSuma->setFlat(true);
    PanelSuma->setAutoFillBackground(true);
    PanelSuma->hide();
    connect(PanelSuma, &QPushButton::clicked, this, &VentanaConsulta::borraSuma);
    connect(RejaFL, &QTableWidget::cellClicked, this, &VentanaConsulta::clicFila);
    // Picture buttons: what they do is in their tooltip.
    const auto boton = [this](const char* nombre, QStyle::StandardPixmap dibujo, const char* ayuda) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(nombre));
        b->setIcon(style()->standardIcon(dibujo));
        b->setToolTip(QString::fromUtf8(ayuda));
        return b;
    };
    VeteaListar = boton("VeteaListar", QStyle::SP_FileDialogDetailedView, "Listar los datos solicitados");
    Salir = boton("Salir", QStyle::SP_DialogCloseButton, "Finaliza la Ejecución de este Programa");
    MasCtas = boton("MasCtas", QStyle::SP_FileDialogBack, "Visualizar la pantalla de seleccion de cuentas");
    menu_emergente = new QMenu(this);
    menu_emergente->setObjectName(QStringLiteral("menu_emergente"));
    // The strip's buttons, whose hints altoFranja and tamanoPedido measure; a button left out of
    // this list would not count in the size asked for.
    m_franja = { VeteaListar, MasCtas, Salir };
    colocados({ PANDOCU, RejaFL, RejaFL2, PanelSuma, VeteaListar, MasCtas, Salir });
    // Scrolling or resizing a column moves the amount column on screen, so the totals have to be
    // lined up again each time.
    connect(RejaFL->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { AjustaWidthRejafl2(); });
    connect(RejaFL->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { alineaTotales(); });
    Lista = [this](const ContextoListado& c) { return LanzaListado(c, this); };
}

// Sets up the grid from Layout, which must be filled by then, and leaves it without rows. A colour
// code missing from the table keeps the value the member had; codigoGrid changes the grid's own
// colours only if the table has it.
void VentanaConsulta::preparaRejilla(const QString& codigoGrid)
{
    PreparaFlexGrid(RejaFL, Layout);
    RejaFL->setRowCount(0);
    const QHash<QString, ParColores> colores = LeeColoresConsulta();
    ColorSumas = colores.value(QStringLiteral("SUMAS"), ColorSumas);
    ColorSumVs = colores.value(QStringLiteral("SUMVS"), ColorSumVs);
    ColorVitot = colores.value(QStringLiteral("VITOT"), ColorVitot);
    if (colores.contains(codigoGrid)) {
        QPalette p = RejaFL->palette();
        p.setColor(QPalette::Base, ColorWindows(colores.value(codigoGrid).fondo));
        p.setColor(QPalette::Text, ColorWindows(colores.value(codigoGrid).texto));
        RejaFL->setPalette(p);
    }
    QPalette p = PanelSuma->palette();
    p.setColor(QPalette::Button, ColorWindows(ColorSumas.fondo));
    p.setColor(QPalette::ButtonText, ColorWindows(ColorSumas.texto));
    PanelSuma->setPalette(p);
    // The totals line in VITOT's colours; the movements window's in the sum panel's.
    const ParColores& totales = m_marca == Marca::Filas ? ColorSumas : ColorVitot;
    for (int c = 0; c < 3; ++c) {
        RejaFL2->item(0, c)->setBackground(ColorWindows(totales.fondo));
        RejaFL2->item(0, c)->setForeground(ColorWindows(totales.texto));
    }
    // Row height plus 4 pixels for the frame. colocaRejillas and tamanoPedido read this height
    // back, so it has to be fixed before they are relied on.
    RejaFL2->setFixedHeight(RejaFL2->rowHeight(0) + 4);
    AjustaWidthRejafl2();
}

// Opens the entry of the current row, with its number from column 132 and its year from the date
// in column 130. A blank or non-numeric number ends it quietly, which also covers filler rows and
// no current row.
void VentanaConsulta::verAsiento()
{
    const int fila = RejaFL->currentRow();
    const QString as = celda(fila, columna(132)).trimmed();
    bool ok = false;
    const qint32 nd = as.toInt(&ok);
    if (!ok)
        return;
    DatosConsulta().CodigoConsulta = as;
    const std::optional<QDate> fecha = LeeFecha(celda(fila, columna(130)).trimmed());
    // Without a readable date in the row, the current year is used to look for the entry.
    const int anno = fecha ? fecha->year() : QDate::currentDate().year();
    if (AbreAsiento) {
        AbreAsiento(nd, anno);
    } else {
        // The document window opens blank and is then given the entry.
        DatosConsulta().CodigoConsulta.clear();
        YfkCTdocAdo w(this);
        w.TraeMovtosAsiento(nd, anno);
        // The code was cleared only while the window was being built; it is put back before exec
        // so that it holds the entry again while the window runs.
        DatosConsulta().CodigoConsulta = as;
        w.exec();
    }
    reactiva();
}

int VentanaConsulta::columna(int codigo) const { return DiIndiceColPgm(Layout, codigo); }

// Writes the given cells by program column code. Codes with no position in the grid are skipped,
// and cells not named in celdas keep their text. A new item takes its alignment from the column
// header.
void VentanaConsulta::ponFila(int fila, const FilaConsulta& celdas)
{
    for (auto it = celdas.cbegin(); it != celdas.cend(); ++it) {
        const int c = columna(it.key());
        if (c < 0 || c >= RejaFL->columnCount())
            continue;
        QTableWidgetItem* i = RejaFL->item(fila, c);
        if (!i) {
            i = new QTableWidgetItem;
            if (QTableWidgetItem* h = RejaFL->horizontalHeaderItem(c))
                i->setTextAlignment(Qt::Alignment(h->textAlignment()));
            RejaFL->setItem(fila, c, i);
        }
        i->setText(it.value());
    }
}

void VentanaConsulta::anadeFila(const FilaConsulta& celdas)
{
    const int fila = RejaFL->rowCount();
    RejaFL->setRowCount(fila + 1);
    ponFila(fila, celdas);
}

// Gives an empty text for a negative row or column and for a cell that has no item, so callers can
// pass the result of currentRow or columna unchecked.
QString VentanaConsulta::celda(int fila, int col) const
{
    if (fila < 0 || col < 0)
        return {};
    const QTableWidgetItem* i = RejaFL->item(fila, col);
    return i ? i->text() : QString();
}

void VentanaConsulta::vaciaMatrizSuma() { m_suma.clear(); }

// Colours one cell, makes it current and enters its signed value in m_suma. Debits count as
// positive and credits as negative, so marking a debit of 100 and a credit of 30 gives 70. Text
// that can't be read as an amount counts as zero.
void VentanaConsulta::marcaCelda(int fila, int col)
{
    QTableWidgetItem* i = RejaFL->item(fila, col);
    if (!i) {
        i = new QTableWidgetItem;
        RejaFL->setItem(fila, col, i);
    }
    i->setBackground(ColorWindows(ColorSumVs.fondo));
    // A text colour of 0 is taken as none given, and the letter keeps its present colour.
    if (ColorSumVs.texto != 0)
        i->setForeground(ColorWindows(ColorSumVs.texto));
    // The sum panel is placed by the current cell, so it ends up beside the last cell marked.
    RejaFL->setCurrentCell(fila, col);
    const std::optional<Importe> v = LeeImporte(i->text());
    Importe valor = v.value_or(Importe());
    // Movements have one amount column and a sign column: anything but "D" is subtracted. The
    // other windows tell the sign from the column, and a cell in neither amount column adds zero.
    if (m_marca == Marca::Filas) {
        if (celda(fila, m_colSigno) != QLatin1String("D"))
            valor = -valor;
    } else if (col == m_colHaber) {
        valor = -valor;
    } else if (col != m_colDebe) {
        valor = Importe();
    }
    // Row in the high 32 bits, column in the low 32: row 2, column 5 is 0x0000000200000005.
    // Marking the same cell again replaces its entry, so overlapping blocks don't count it twice.
    m_suma.insert((quint64(quint32(fila)) << 32) | quint32(col), valor);
}

// Movements: a click lights the amount and sign cells of its row and puts out those of
// the row lit before; nothing while summing. Clearing a sum leaves this light alone.
void VentanaConsulta::clicFila()
{
    const int r = RejaFL->currentRow();
    if (m_marca != Marca::Filas || ModoSuma || r < 0 || m_colDebe < 0 || m_colSigno < 0)
        return;
    const int c0 = qMin(m_colDebe, m_colSigno), c1 = qMax(m_colDebe, m_colSigno);
    const auto pinta = [&](int fila, const QBrush& fondo, const QBrush& letra) {
        // The row lit before may no longer exist if the grid has been refilled with fewer rows.
        if (fila < 0 || fila >= RejaFL->rowCount())
            return;
        for (int c = c0; c <= c1; ++c) {
            QTableWidgetItem* i = RejaFL->item(fila, c);
            if (!i) {
                i = new QTableWidgetItem;
                RejaFL->setItem(fila, c, i);
            }
            i->setBackground(fondo);
            i->setForeground(letra);
        }
    };
    // Put out first and light afterwards: when the same row is clicked twice, the opposite order
    // would leave it dark.
    pinta(m_filaMarcada, QBrush(), QBrush());
    pinta(r, ColorWindows(ColorSumVs.fondo),
        ColorSumVs.texto != 0 ? QBrush(ColorWindows(ColorSumVs.texto)) : QBrush());
    m_filaMarcada = r;
}

// Marks the block between the two corners, then shows the total. Corners may come in any order, so
// a drag from row 5 up to row 2 marks rows 2 to 5. In movements only the amount column of each row
// is marked, whatever columns were dragged over; with Marca::Importes only the debit and credit
// columns are.
void VentanaConsulta::DatosaSumaryPonerColor()
{
    const int f0 = qMin(FilaIni, FilaFin), f1 = qMax(FilaIni, FilaFin);
    const int c0 = qMin(ColIni, ColFin), c1 = qMax(ColIni, ColFin);
    for (int f = f0; f <= f1 && f < RejaFL->rowCount(); ++f) {
        if (f < 0)
            continue;
        if (m_marca == Marca::Filas) {
            if (m_colDebe >= 0)
                marcaCelda(f, m_colDebe);
            continue;
        }
        for (int c = c0; c <= c1 && c < RejaFL->columnCount(); ++c) {
            if (c < 0)
                continue;
            if (m_marca == Marca::Importes && c != m_colDebe && c != m_colHaber)
                continue;
            marcaCelda(f, c);
        }
    }
    // Adds the whole of m_suma, not just this block, so successive markings accumulate until the
    // sum is cleared.
    Importe suma;
    for (auto it = m_suma.cbegin(); it != m_suma.cend(); ++it)
        suma += it.value();
    PanelSuma->setText(FormateaImporte(suma));
    // 2175 by 375 twips; 1455 wide in the movements window. Below the current cell and
    // ending at its left edge, the cell measured in the grid and the panel placed in the
    // window by those measures as they are.
    PanelSuma->setFixedSize(
        TwipsAPixeles(this, m_marca == Marca::Filas ? 1455 : 2175), TwipsAPixeles(this, 375, true));
    const QTableWidgetItem* actual = RejaFL->currentItem();
    const QRect celda = actual ? RejaFL->visualItemRect(actual).translated(RejaFL->viewport()->pos()) : QRect();
    PanelSuma->move(celda.left() - PanelSuma->width(), celda.top() + celda.height());
    PanelSuma->show();
    PanelSuma->raise();
}

// Takes row and column back out of each key and returns the cell to the grid's own palette with
// empty brushes. Cells that no longer have an item are skipped.
void VentanaConsulta::DatosaSumarQuitarColor()
{
    for (auto it = m_suma.cbegin(); it != m_suma.cend(); ++it) {
        if (QTableWidgetItem* i = RejaFL->item(int(it.key() >> 32), int(it.key() & 0xFFFFFFFF))) {
            i->setBackground(QBrush());
            i->setForeground(QBrush());
        }
    }
}

// The colours go first, because the cells to clean are known only from m_suma, which is emptied
// after.
void VentanaConsulta::borraSuma()
{
    DatosaSumarQuitarColor();
    PanelSuma->hide();
    vaciaMatrizSuma();
    ModoSuma = 0;
}

// Marks a block given by its corners, as a drag with the mouse would.
void VentanaConsulta::marca(int filaIni, int colIni, int filaFin, int colFin)
{
    FilaIni = filaIni;
    ColIni = colIni;
    FilaFin = filaFin;
    ColFin = colFin;
    DatosaSumaryPonerColor();
}

void VentanaConsulta::AjustaWidthRejafl2()
{
    // The movements window also puts the totals grid 50 twips under the grid, as wide.
    if (m_marca == Marca::Filas) {
        RejaFL2->setFixedWidth(RejaFL->width());
        RejaFL2->move(RejaFL2->x(), RejaFL->y() + RejaFL->height() + ty(50));
    }
    alineaTotales();
}

// Sets the totals grid's three columns: a filler up to the amount column, that column's width, and
// the width of the next visible one. Does nothing until m_colTotales has been set.
void VentanaConsulta::alineaTotales()
{
    if (!RejaFL2 || m_colTotales < 0)
        return;
    // Column 0 reaches the amount column where the grid now shows it; the document
    // window's does not follow the scrolling.
    int antes = 0;
    if (m_marca == Marca::Bloque) {
        for (int c = 0; c < m_colTotales; ++c)
            if (!RejaFL->isColumnHidden(c))
                antes += RejaFL->columnWidth(c);
    } else {
        antes = RejaFL->columnViewportPosition(m_colTotales);
    }
    // Once the amount column is scrolled off to the left its position is negative, and the filler
    // stops at zero.
    RejaFL2->setColumnWidth(0, qMax(antes, 0));
    RejaFL2->setColumnWidth(1, RejaFL->columnWidth(m_colTotales));
    // Hidden columns are passed over: with totals at column 4 and column 5 hidden, the third cell
    // takes column 6's width. If no visible column follows, it gets width 0.
    int siguiente = m_colTotales + 1;
    while (siguiente < RejaFL->columnCount() && RejaFL->isColumnHidden(siguiente))
        ++siguiente;
    RejaFL2->setColumnWidth(2, siguiente < RejaFL->columnCount() ? RejaFL->columnWidth(siguiente) : 0);
}

void VentanaConsulta::guardaAnchos() { GuardaAnchosFlex(RejaFL, Layout); }

int VentanaConsulta::filaEn(const QPoint& p) const { return RejaFL->rowAt(p.y()); }
int VentanaConsulta::colEn(const QPoint& p) const { return RejaFL->columnAt(p.x()); }

// Waits for the event in progress to finish, so that its own handling of the box does not move the
// caret afterwards. With the box as context, nothing runs if it has been destroyed meanwhile.
void VentanaConsulta::caretAlPrincipio(QLineEdit* caja)
{
    QTimer::singleShot(0, caja, [caja] { caja->setCursorPosition(0); });
}

void VentanaConsulta::tecleaSobre(QLineEdit* caja) { caja->installEventFilter(this); }

// Handles the grid's mouse, the grid's loss of focus and the keys and focus of the boxes passed to
// tecleaSobre. Returning true keeps the event from the control; the rest goes on to QDialog.
bool VentanaConsulta::eventFilter(QObject* o, QEvent* e)
{
    if (o == RejaFL->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            // A right press, or any press while summing, fixes the first corner. Below the last
            // row FilaIni stays as it was; to the right of the last column ColIni becomes 0.
            if (m->button() == Qt::RightButton || ModoSuma) {
                const int f = filaEn(m->position().toPoint());
                if (f >= 0) {
                    RejaFL->setCurrentCell(f, qMax(RejaFL->currentColumn(), 0));
                    FilaIni = f;
                }
                ColIni = qMax(colEn(m->position().toPoint()), 0);
                if (m->button() == Qt::RightButton) {
                    // The right press is consumed below and the grid raises no click for it, so
                    // the row is lit by hand before the menu opens.
                    clicFila();
                    menu_emergente->popup(m->globalPosition().toPoint());
                    return true;
                }
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            AjustaWidthRejafl2();
            // Releasing the left button closes the block and sums it. Outside the rows or columns
            // the end corner keeps its last value. The grid does not see this release.
            if (ModoSuma && m->button() == Qt::LeftButton) {
                const int f = filaEn(m->position().toPoint());
                if (f >= 0)
                    FilaFin = f;
                const int c = colEn(m->position().toPoint());
                if (c >= 0)
                    ColFin = c;
                DatosaSumaryPonerColor();
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }
    if (o == RejaFL && e->type() == QEvent::FocusOut) {
        // Column widths are saved each time the grid loses the focus.
        guardaAnchos();
        return QDialog::eventFilter(o, e);
    }
    if (auto* caja = qobject_cast<QLineEdit*>(o)) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Insert) {
                TeclaInsertActiva() = !TeclaInsertActiva();
                return true;
            }
            // Consumed here, since otherwise Enter would go on to the dialog and could press its
            // default button.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                enterEn(caja);
                return true;
            }
            const QString t = caja->inputMask().isEmpty() ? caja->text() : caja->displayText();
            // Overwriting needs a printable key, a box that isn't blank, no input mask and a
            // character at the caret to replace. At the end of the text the key is simply added.
            if (!TeclaInsertActiva() && !k->text().isEmpty() && k->text().at(0).isPrint()
                && !t.trimmed().remove(QLatin1Char('_')).remove(QLatin1Char('/')).isEmpty()
                && caja->cursorPosition() < caja->text().size() && caja->inputMask().isEmpty()) {
                // Overwrite: the character at the caret goes before the key lands.
                const int pos = caja->cursorPosition();
                // The validator sees the text as it would end up: "1234" with the caret at 1 and a
                // typed 9 is tested as "1934". If that is invalid the key is swallowed before
                // anything has been deleted.
                if (const QValidator* v = caja->validator()) {
                    QString nuevo = caja->text();
                    nuevo.replace(pos, 1, k->text());
                    int p = pos + 1;
                    if (v->validate(nuevo, p) == QValidator::Invalid)
                        return true;
                }
                // Only the old character is removed here; the event then goes on to the box, which
                // inserts the new one at the same place.
                caja->setSelection(pos, 1);
                caja->del();
                caja->setCursorPosition(pos);
            }
        } else if (e->type() == QEvent::FocusOut) {
            dejaCaja(caja);
        } else if (e->type() == QEvent::FocusIn) {
            entraCaja(caja);
        }
    }
    return QDialog::eventFilter(o, e);
}

void VentanaConsulta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // activa runs only at the first showing; hiding and showing the window again does not repeat
    // it.
    if (!m_activada) {
        m_activada = true;
        activa();
    }
}

// Escape does not close the window: Salir does, giving the caller its code back.
void VentanaConsulta::keyPressEvent(QKeyEvent* e)
{
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

void VentanaConsulta::colocados(std::initializer_list<QWidget*> controles)
{
    for (QWidget* w : controles)
        m_colocacion->addWidget(w);
}

int VentanaConsulta::tx(double twips) const { return TwipsAPixeles(this, twips); }
int VentanaConsulta::ty(double twips) const { return TwipsAPixeles(this, twips, true); }

// Row 0 of the layout carries the grid's width in twips in e3; 60 more are added. A text that
// isn't a number counts as 0.
int VentanaConsulta::anchoRejillaPedido() const { return TwipsAPixeles(RejaFL, Layout.fila(0).e3.toInt() + 60); }

// While hidden, MasCtas takes up one twip instead of its full width, which leaves its room to the
// header.
int VentanaConsulta::anchoDe(const QWidget* w) const
{
    if (w == MasCtas && w->isHidden())
        return tx(1);
    return w->sizeHint().width();
}

// The tallest of the buttons and the caption, the caption with the 30 twips above and 30 below
// that colocaCabecera leaves.
int VentanaConsulta::altoFranja() const
{
    int alto = PandocuTX->sizeHint().height() + ty(60);
    for (const QWidget* w : m_franja)
        alto = qMax(alto, w->sizeHint().height());
    return alto;
}

// Places the controls from right to left, the first in the list 100 twips from the edge, and
// returns the left side of the last one. With a width of 1000 pixels, a margin of 7 and buttons 40
// and 30 wide, they start at 953 and 923, and 923 is returned.
int VentanaConsulta::colocaALaDerecha(int ancho, const QList<QWidget*>& controles)
{
    int izquierda = ancho - tx(100);
    for (QWidget* w : controles) {
        izquierda -= anchoDe(w);
        w->setGeometry(izquierda, arribaFranja(), anchoDe(w), w->sizeHint().height());
    }
    return izquierda;
}

// Fits the header panel up to 30 twips before hasta and centres the caption in it, with the
// button, if given, 20 twips to its right. In twips, a panel of 5000 and a button of 300 give a
// caption of 4440 starting at 120; the button runs from 4580 to 4880, leaving 120 on the right
// too. The button is placed in PANDOCU's coordinates.
void VentanaConsulta::colocaCabecera(int hasta, QWidget* boton)
{
    const int ancho = qMax(hasta - tx(30), 0);
    PANDOCU->setGeometry(0, arribaFranja(), ancho, altoFranja());
    const int extra = boton ? boton->sizeHint().width() : 0;
    const int texto = qMax(ancho - tx(260) - extra, 0);
    const int izquierda = (ancho - texto - (boton ? tx(20) + extra : 0)) / 2;
    const int alto = PANDOCU->height() - ty(60);
    PandocuTX->setGeometry(izquierda, ty(30), texto, alto);
    if (boton)
        boton->setGeometry(izquierda + texto + tx(20), ty(30), extra, alto);
}

// Works up from the bottom of the window: 420 twips stay free under the totals, 30 between the two
// grids, and the main grid takes what is left, never below zero.
void VentanaConsulta::colocaRejillas(int izquierda, int ancho, int alto)
{
    ancho = qMax(ancho, 0);
    const int arriba = arribaRejilla();
    const int alto2 = RejaFL2->height();
    RejaFL->setFixedSize(ancho, qMax(alto - arriba - alto2 - ty(450), 0));
    RejaFL->move(izquierda, arriba);
    RejaFL2->setFixedWidth(ancho);
    RejaFL2->move(izquierda, alto - alto2 - ty(420));
    // Comes last because the totals columns follow the main grid as it has just been placed.
    alineaTotales();
}

void VentanaConsulta::centra(QWidget* panel, int ancho)
{
    const QSize t = panel->sizeHint();
    panel->setGeometry(ancho / 2 - t.width() / 2, arribaRejilla(), t.width(), t.height());
    panel->raise();
}

QSize VentanaConsulta::tamanoPedido() const
{
    // 100 is the right margin of colocaALaDerecha, 30 and 260 the gaps of colocaCabecera, and 1500
    // is kept for the caption. Button hints are added directly, so the size asked for is the same
    // whether MasCtas is hidden or not.
    int franja = tx(100 + 30 + 260 + 1500);
    for (const QWidget* w : m_franja)
        franja += w->sizeHint().width();
    int ancho = qMax(anchoRejillaPedido() + tx(150), franja);
    for (const QWidget* w : m_paneles)
        ancho = qMax(ancho, w->sizeHint().width());
    // The 450 twips are the ones colocaRejillas takes off, so at this size the main grid gets
    // exactly the height it asks for.
    const int alto = arribaRejilla() + RejaFL->sizeHint().height() + RejaFL2->height() + ty(450);
    return { ancho, alto };
}

// The code is stored before accept, so it is already there when the caller's exec returns.
void VentanaConsulta::sale(const QString& codigo)
{
    ModoSuma = 0;
    DatosConsulta().CodigoConsulta = codigo;
    accept();
}

// Empties rows and totals but keeps the columns. The sum entries go too: they are keyed by row
// number and would point at other rows once the grid is refilled.
void VentanaConsulta::vaciaRejillas()
{
    RejaFL->setRowCount(0);
    RejaFL2->item(0, 1)->setText(QString());
    RejaFL2->item(0, 2)->setText(QString());
    // The panel keeps the last sum and the sum mode stays on; the next marking counts
    // only cells marked from here on.
    vaciaMatrizSuma();
}

void VentanaConsulta::completaConBlancas(int filas)
{
    // Already one row short counts as full: asked for 20, a grid of 19 rows is left alone and one
    // of 18 grows to 20.
    if (RejaFL->rowCount() + 1 >= filas)
        return;
    const int desde = RejaFL->rowCount();
    RejaFL->setRowCount(filas);
    // Only column 0 gets an item, a single space, so a trimmed read of these rows is empty and the
    // menu actions pass over them.
    for (int f = desde; f < filas; ++f)
        RejaFL->setItem(f, 0, new QTableWidgetItem(QStringLiteral(" ")));
}

// Adds the menu entry that opens the document of the current row, whose code is in column 123; a
// blank code does nothing. AbreDocumento is looked up when the entry is chosen, so it can be
// replaced later, but only after this call, which sets it.
void VentanaConsulta::anadeVerDocumento(const QString& texto)
{
    menu_emergente->addAction(texto, this, [this] {
        const QString doc = celda(RejaFL->currentRow(), columna(123)).trimmed();
        if (doc.isEmpty())
            return;
        DatosConsulta().CodigoConsulta = doc;
        if (AbreDocumento)
            AbreDocumento();
        reactiva();
    });
    AbreDocumento = [this] {
        YfkCTdocAdo w(this);
        w.exec();
    };
}

void VentanaConsulta::anadeAccionesSuma(const QString& sumar, const QString& borrar)
{
    menu_emergente->addSeparator();
    // Only turns the mode on, any non-zero value being enough; the marking itself is done by the
    // mouse handling in eventFilter.
    menu_emergente->addAction(sumar, this, [this] { ModoSuma = -1; });
    menu_emergente->addAction(borrar, this, [this] { borraSuma(); });
}

void VentanaConsulta::conectaMasCuentas(QWidget* panel, QLineEdit* caja)
{
    connect(MasCtas, &QPushButton::clicked, this, [panel, caja] {
        panel->show();
        caja->setFocus();
    });
}

QPushButton* BotonConsulta(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    if (!ayuda.isEmpty())
        b->setToolTip(ayuda);
    return b;
}

QFrame* MarcoConsulta(QWidget* padre, const char* nombre, QFrame::Shape forma)
{
    auto* f = new QFrame(padre);
    f->setObjectName(QLatin1String(nombre));
    f->setFrameShape(forma);
    return f;
}

// Puts the movement's amount in column 137 if it is a debit and in 138 if a credit, and returns it
// on the matching side for the caller to add up. A debit without an amount shows zero only when
// DoH is null; otherwise, as with a credit without one, no cell is written.
DebeHaber PonDebeHaber(const QSqlRecord& r, FilaConsulta& f)
{
    DebeHaber d;
    const std::optional<Importe> pts = ImporteMovto(r);
    if (EsDebe(r)) {
        if (pts) {
            f[137] = FormateaImporte(*pts);
            d.debe = *pts;
        } else if (r.value(QStringLiteral("DoH")).isNull()) {
            f[137] = FormateaImporte(Importe());
        }
    } else if (pts) {
        f[138] = FormateaImporte(*pts);
        d.haber = *pts;
    }
    return d;
}

void VentanaConsulta::done(int r)
{
    // accept and reject both end up here, so the position is saved on either way out, and before
    // QDialog::done hides the window.
    if (GuardaLugar)
        GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

RelojConsulta::RelojConsulta() { PunteroEspera(true); }

void RelojConsulta::quita()
{
    // exchange clears the mark as it reads it, so calling this again does not take the wait
    // pointer off a second time.
    if (std::exchange(m_puesto, false))
        PunteroEspera(false);
}

// Shows a notice in a box even when it is longer than the box lets the user type. The typing limit
// is kept in a property of the box and comes back once the text fits it again.
void PonAvisoEnCaja(QLineEdit* caja, const QString& aviso)
{
    static const char* const kLargo = "largoDeTecleo";
    // True only for the first notice in this box: a second pass would store a limit already raised
    // and connect the handler twice.
    if (!caja->property(kLargo).isValid()) {
        caja->setProperty(kLargo, caja->maxLength());
        QObject::connect(caja, &QLineEdit::textChanged, caja, [caja] {
            const int largo = caja->property(kLargo).toInt();
            // Lowering the limit while the notice is still there would cut it, so it waits for a
            // text that fits.
            if (caja->text().size() <= largo && caja->maxLength() != largo)
                caja->setMaxLength(largo);
        });
    }
    // Raised before setText, which would otherwise truncate: with a limit of 4, "Titulo
    // Inexistente" needs 18. A shorter notice leaves the limit as it was.
    caja->setMaxLength(qMax(caja->property(kLargo).toInt(), int(aviso.size())));
    caja->setText(aviso);
}

// Checks that the typed title exists. A failed query shows the error and leaves the box alone; a
// title not found has its code replaced in the box by a notice. Both return false.
bool MayorConsultaValido(QLineEdit* mayor)
{
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b,
        QStringLiteral("SELECT CdTi FROM ") + b.tabla(QStringLiteral("Titulo")) + QStringLiteral(" WHERE CdTi = ?"),
        { mayor->text() });
    if (!q) {
        MuestraErrorProducido();
        return false;
    }
    if (!q->next()) {
        PonAvisoEnCaja(mayor, DimeTxTitulo(mayor->text()).value_or(QStringLiteral("Titulo Inexistente")));
        return false;
    }
    // The box takes the code as stored in the table, cut to LongTit4 characters, in place of what
    // was typed.
    if (!q->value(0).isNull())
        mayor->setText(q->value(0).toString().left(Constantes().LongTit4));
    return true;
}

} // namespace velmor
