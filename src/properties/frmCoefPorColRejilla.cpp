// The column editor's grid and column boxes: cells, colours, keys, copy and paste.

#include "core/Estado.h"
#include "core/FunNifCif.h"
#include "core/FunTeclas.h"
#include "properties/frmCoefPorCol.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace velmor
{

namespace
{

// A part or a total typed in the box: four decimals, no minus. One that holds every
// digit it can take refuses every key, selected or not.
int teclaNumero(int tecla, const QLineEdit* caja, bool todo)
{
    const QString t = caja->text();
    const TopeNumero tope = TopeNumeroDe(caja);
    // Only digits count, so the decimal mark takes no place: with room for 3 whole digits,
    // 123,4567 has 3 + 4 = 7 and refuses the next key. Without a mark the limit is left to
    // FiltraTeclaImporte.
    const auto cifras = std::count_if(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if ((t.contains(u',') || t.contains(u'.')) && cifras >= tope.enteros + 4)
        return 0;
    return FiltraTeclaImporte(tecla, t, 4, todo, true, tope);
}

bool esEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// A character typed, not a control or a shortcut.
std::optional<QChar> caracter(const QKeyEvent* k)
{
    if (k->text().isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return std::nullopt;
    const QChar c = k->text().at(0);
    if (!c.isPrint())
        return std::nullopt;
    return c;
}

// A cell out of sight brings its row to the top of the scrolling area and its column to
// the left edge; the fixed rows and columns are always in sight.
void muestraCelda(QTableWidget* g, int fila, int col)
{
    const QRect r = g->visualRect(g->model()->index(fila, col));
    const QRect vista = g->viewport()->rect();
    if (fila >= PrimeraFilaPropietario && (r.top() < vista.top() || r.bottom() > vista.bottom()))
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->value() + r.top() - vista.top());
    if (col >= PrimeraColReparto && (r.left() < vista.left() || r.right() > vista.right()))
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->value() + r.left() - vista.left());
}

} // namespace

bool frmCoefPorCol::esFija(int fila, int col) const
{
    return fila < PrimeraFilaPropietario || col < PrimeraColReparto;
}

// An existing cell changes only its text and keeps its flags, alignment and background. A new one
// gets flags and alignment from its position: fixed cells cannot be selected, and the others lack
// the editable flag, so the table opens no editor of its own.
void frmCoefPorCol::ponTexto(int fila, int col, const QString& t)
{
    if (QTableWidgetItem* i = Flex1->item(fila, col)) {
        i->setText(t);
        return;
    }
    auto* i = new QTableWidgetItem(t);
    i->setFlags(esFija(fila, col) ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    i->setTextAlignment((col < PrimeraColReparto ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    Flex1->setItem(fila, col, i);
}

// Signals are blocked while the grid is filled, so m_fila and m_col have to be reset by hand; -1
// means no current cell, which EnterCell and teclaRejilla test first.
void frmCoefPorCol::ponMalla(const MallaTexto& m)
{
    const bool senales = Flex1->blockSignals(true);
    // Going through zero rows deletes the old items; otherwise ponTexto would reuse them with
    // flags set for the earlier grid.
    Flex1->setRowCount(0);
    Flex1->setColumnCount(m.columnas());
    Flex1->setRowCount(m.filas());
    const QBrush blanco(txtClrNormal->palette().color(QPalette::Base));
    for (int f = 0; f < m.filas(); ++f)
        for (int c = 0; c < m.columnas(); ++c) {
            ponTexto(f, c, m.celda(f, c));
            if (!esFija(f, c))
                Flex1->item(f, c)->setBackground(blanco);
        }
    Flex1->setCurrentCell(-1, -1);
    Flex1->blockSignals(senales);
    m_fila = -1;
    m_col = -1;
    ponAnchos();
}

void frmCoefPorCol::ponAnchos()
{
    Flex1->setColumnHidden(ColOculta, true);
    // Every distribution column twice as wide as the owner code's.
    for (int c = PrimeraColReparto; c < Flex1->columnCount(); ++c)
        Flex1->setColumnWidth(c, 2 * Flex1->columnWidth(ColCodPropietario));
}

// The parts are read afresh from the grid on each call, so the cell must be written first. A
// column outside the distribution range is ignored, which lets callers pass m_col unchecked.
void frmCoefPorCol::CalculaPendiente(int col)
{
    if (col < PrimeraColReparto || col > ultimaCol())
        return;
    QList<QString> partes;
    for (int f = PrimeraFilaPropietario; f <= ultimaFila(); ++f)
        partes << texto(f, col);
    ponTexto(FilaPendienteCol, col, TextoPendiente(texto(FilaTotalCol, col), partes));
}

void frmCoefPorCol::PintaFilaNormal(int fila)
{
    pintaFondoFila(fila, PrimeraColReparto, txtClrNormal->palette().color(QPalette::Base));
}

// Goes down the column and, from its last owner, to the first owner of the next one; in the last
// cell it stays put. MoviendoCursor makes an EnterCell set off by the move return at once, and the
// real entry is the explicit call at the end.
void frmCoefPorCol::PasaSiguienteCelda()
{
    const bool dibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    const int fila = m_fila;
    const int col = m_col;
    int destinoFila = fila + 1;
    int destinoCol = col;
    if (fila == ultimaFila()) {
        if (col == ultimaCol()) {
            Flex1->setUpdatesEnabled(dibuja);
            return;
        }
        destinoFila = PrimeraFilaPropietario;
        destinoCol = col + 1;
    }
    MoviendoCursor = true;
    // A negative coordinate means no cell pending; a pending one holds the column in x and the row
    // in y.
    CeldaPendiente = QPoint(-33, -33);
    ponerCursor(destinoFila, destinoCol);
    if (destinoFila == PrimeraFilaPropietario)
        Flex1->scrollToItem(Flex1->item(destinoFila, destinoCol), QAbstractItemView::PositionAtTop);
    MoviendoCursor = false;
    Flex1->setUpdatesEnabled(dibuja);
    CeldaPendiente = QPoint(col, fila);
    EnterCell();
}

// Makes the current cell ready for typing: repaints the row left behind, scrolls the cell into
// view and loads the boxes from the grid. CeldaNueva then tells teclaCaracter that the next
// character replaces the whole content.
void frmCoefPorCol::EnterCell()
{
    if (MoviendoCursor || m_fila < 0 || m_col < 0)
        return;
    const int fila = m_fila;
    const int col = m_col;
    if (CeldaPendiente.x() >= 0 && CeldaPendiente.y() >= 0) {
        Flex1->setUpdatesEnabled(false);
        MoviendoCursor = true;
        ponerCursor(fila, col);
        PintaFilaNormal(CeldaPendiente.y());
        Flex1->setUpdatesEnabled(true);
        CeldaPendiente = QPoint(-33, -33);
        MoviendoCursor = false;
    }
    muestraCelda(Flex1, fila, col);
    CeldaNueva = true;
    CeldaPendiente = QPoint(-33, -33);
    pintaActual(fila, col);
    cmdBusca->setEnabled(false);
    cmdBusca->setProperty(kEtiqueta, QString());
    // A number is shown in general format while the cursor is on it; LeaveCell puts the
    // coefficient format back.
    if (const auto n = LeeImporte(texto(fila, col), 4))
        ponTexto(fila, col, FormatoGeneral(*n));

    // With the flag up cambiaDtsCol returns at once, so loading the boxes does not count as an
    // edit. Box i mirrors grid row i.
    CargandoCajas = true;
    TxtCelda->setText(texto(fila, col));
    for (int i = 0; i < 3; ++i)
        txtDtsCol[i]->setText(texto(i, col));
    // The new column's number is the count of distribution columns plus one: if they ran from 3 to
    // 7 there would be five, and 7 - 3 + 2 gives 6.
    cmdMasColum->setText(QStringLiteral("Generar Columna ") + Formato000(ultimaCol() - PrimeraColReparto + 2)
        + QStringLiteral(" con Datos Columna ") + txtDtsCol[0]->text());
    Flex1->setToolTip(
        QStringLiteral("De ") + texto(fila, ColCodPropietario) + QLatin1Char('=') + texto(fila, ColLocal));
    CargandoCajas = false;

    ponTexto(fila, col, TxtCelda->text());
    TxtCelda->setProperty(kEtiqueta, texto(fila, col));
    TxtCelda->selectAll();
}

// Puts a readable number in coefficient format, with zero shown as blank; other text stays as it
// is. During a move made by code it stops there. Otherwise the row is repainted and, if the grid
// still has the focus, the cell stays pending for the next EnterCell.
void frmCoefPorCol::LeaveCell(int fila, int col)
{
    if (fila < 0 || col < 0 || esFija(fila, col))
        return;
    const bool dibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    pintaCelda(fila, col, txtClrNormal->palette().color(QPalette::Base));
    if (const auto n = LeeImporte(texto(fila, col), 4))
        ponTexto(fila, col, n->esCero() ? QString() : FormatoCoef(*n));
    Flex1->setUpdatesEnabled(dibuja);
    if (MoviendoCursor)
        return;
    PintaFilaNormal(fila);
    if (QApplication::focusWidget() == Flex1)
        CeldaPendiente = QPoint(col, fila);
}

void frmCoefPorCol::alRecibirFoco()
{
    CeldaPendiente = QPoint(-33, -33);
    if (m_fila < 0 || m_col < 0)
        return;
    // The cursor is set with the flag up so that only the explicit EnterCell below loads the
    // boxes.
    MoviendoCursor = true;
    ponerCursor(m_fila, m_col);
    MoviendoCursor = false;
    EnterCell();
}

// True means the key was dealt with here. Delete, Backspace, Escape and typed characters are
// followed by CalculaPendiente, so the pending amount keeps up with the typing and does not wait
// for the cell to be left.
bool frmCoefPorCol::teclaRejilla(QKeyEvent* k)
{
    if (m_fila < 0 || m_col < 0)
        return false;
    if (k->key() == Qt::Key_Delete) {
        if (txtCdFin->isEnabled() || (k->modifiers() & Qt::AltModifier))
            return false;
        if (m_col < PrimeraColReparto)
            return true;
        // In a cell just entered Delete empties it; once editing has begun it does what Backspace
        // does.
        if (CeldaNueva)
            TxtCelda->clear();
        else
            retrocesoEnCelda();
        CeldaNueva = false;
        pintaEditada();
        CalculaPendiente(m_col);
        return true;
    }
    if (esEnter(k)) {
        // An edited cell is left new even in the last cell, which Enter does not leave.
        if (introEnCelda()) {
            CeldaNueva = true;
            if (!enUltimaCelda())
                PasaSiguienteCelda();
        }
        return true;
    }
    if (k->key() == Qt::Key_Backspace) {
        retrocesoEnCelda();
        CalculaPendiente(m_col);
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        escapeEnCelda();
        CalculaPendiente(m_col);
        return true;
    }
    if (const auto c = caracter(k)) {
        teclaCaracter(*c);
        CalculaPendiente(m_col);
        return true;
    }
    return false;
}

void frmCoefPorCol::teclaCaracter(QChar c)
{
    int tecla = c.unicode();
    if (FiltraTeclaTexto(tecla) == 0)
        return;
    // What gets written is the key returned by the filter, not the one typed; zero means refused.
    tecla = teclaNumero(tecla, TxtCelda, CeldaNueva);
    if (tecla != 0)
        escribeEnCelda(QChar(char16_t(tecla)));
}

void frmCoefPorCol::cambiaSeleccion()
{
    cmdAnula->setEnabled(false);
    const QList<QTableWidgetSelectionRange> r = Flex1->selectedRanges();
    // Needs one block of several rows inside the current column, and at least two distribution
    // columns in the grid.
    if (r.size() == 1 && r.first().leftColumn() == m_col && r.first().rightColumn() == m_col
        && r.first().rowCount() > 1 && ultimaCol() > PrimeraColReparto)
        cmdAnula->setEnabled(true);
}

void frmCoefPorCol::menuRejilla(const QPoint& donde)
{
    const QString t = texto(m_fila, m_col);
    if (t.isEmpty())
        mnuCopiar->setText(QStringLiteral("Copiar (Nada o Blanco)"));
    else if (const auto n = LeeImporte(t, 4))
        mnuCopiar->setText(QStringLiteral("Copiar ") + FormatoCoef(*n));
    else
        mnuCopiar->setText(QStringLiteral("Copiar ") + t);
    mnuPegar->setText(TextoCopiado.isEmpty() ? QStringLiteral("Pegar (Nada o Blanco = Borrar)")
                                             : QStringLiteral("Pegar ") + TextoCopiado);
    mnuMsFlexgrid->popup(donde);
}

void frmCoefPorCol::mnuCopiar_Click()
{
    const QString t = texto(m_fila, m_col);
    const auto n = LeeImporte(t, 4);
    TextoCopiado = n ? FormatoCoef(*n) : t;
}

// Fills the selected block, or just the current cell when there is not exactly one block. Fixed
// rows and columns inside the block are skipped, and an empty TextoCopiado blanks the cells.
void frmCoefPorCol::mnuPegar_Click()
{
    if (m_fila < 0 || m_col < 0)
        return;
    const int fila = m_fila;
    const int col = m_col;
    QTableWidgetSelectionRange rango(fila, col, fila, col);
    const QList<QTableWidgetSelectionRange> r = Flex1->selectedRanges();
    if (r.size() == 1)
        rango = r.first();
    const auto n = LeeImporte(TextoCopiado, 4);
    const QString valor = n ? FormatoCoef(*n) : TextoCopiado;
    for (int c = rango.leftColumn(); c <= rango.rightColumn(); ++c) {
        if (c < PrimeraColReparto)
            continue;
        for (int f = qMax(rango.topRow(), PrimeraFilaPropietario); f <= rango.bottomRow(); ++f)
            ponTexto(f, c, valor);
        CalculaPendiente(c);
    }
    // Save and Undo keep their state: a paste alone is no change to be saved.
    MoviendoCursor = true;
    ponerCursor(fila, col);
    MoviendoCursor = false;
}

// Loads the three boxes when box i takes the focus, from the first distribution column if the
// cursor is not on one. Since cambiaDtsCol is silenced meanwhile, the cell of box i is written
// explicitly.
void frmCoefPorCol::entraDtsCol(int i)
{
    cmdBusca->setProperty(kEtiqueta, QString());
    cmdBusca->setEnabled(false);
    const int c = m_col >= PrimeraColReparto ? m_col : PrimeraColReparto;
    CargandoCajas = true;
    const QString codigo = texto(FilaCodigoCol, c);
    const QString total = texto(FilaTotalCol, c);
    txtDtsCol[0]->setText(EsNumero(codigo) ? codigo : QStringLiteral("0"));
    txtDtsCol[1]->setText(texto(FilaTituloCol, c));
    txtDtsCol[2]->setText(EsNumero(total) ? total : QStringLiteral("0"));
    CargandoCajas = false;
    ponTexto(i, c, txtDtsCol[i]->text());
    txtDtsCol[i]->selectAll();
    // Selected again from the event loop, since a click that gave the focus goes on to place the
    // text cursor and would drop the selection.
    QMetaObject::invokeMethod(txtDtsCol[i], &QLineEdit::selectAll, Qt::QueuedConnection);
    txtDtsCol[i]->setProperty(kEtiqueta, txtDtsCol[i]->text());
}

bool frmCoefPorCol::teclaDtsCol(int i, QKeyEvent* k)
{
    QLineEdit* caja = txtDtsCol[i];
    if (txtCdFin->isEnabled())
        return esEnter(k) || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Backspace
            || caracter(k).has_value();
    if (k->key() == Qt::Key_Backspace)
        return false;
    // The first Escape restores the text the box had on entry; with nothing to restore, it moves
    // on to cmdUndo.
    if (k->key() == Qt::Key_Escape) {
        if (caja->text() == caja->property(kEtiqueta).toString()) {
            cmdUndo->setFocus();
        } else {
            caja->setText(caja->property(kEtiqueta).toString());
            entraDtsCol(i);
        }
        return true;
    }
    if (esEnter(k)) {
        if (i < 2)
            txtDtsCol[i + 1]->setFocus();
        else
            daFocoRejilla();
        return true;
    }
    const auto c = caracter(k);
    if (!c)
        return false;
    int tecla = c->unicode();
    if (FiltraTeclaTexto(tecla) == 0)
        return true;
    const QString t = caja->text();
    const bool todo = !t.isEmpty() && caja->selectedText() == t;
    if (i == 0) {
        if (tecla < '0' || tecla > '9')
            tecla = 0;
    } else if (i == 1) {
        if (t.isEmpty() || todo)
            tecla = QChar(char16_t(tecla)).toUpper().unicode();
    } else {
        tecla = teclaNumero(tecla, caja, todo);
    }
    if (tecla != 0)
        caja->insert(QString(QChar(char16_t(tecla))));
    // Refused keys also return true, otherwise the box would insert them itself.
    return true;
}

void frmCoefPorCol::cambiaDtsCol(int i)
{
    if (CargandoCajas)
        return;
    PonModificado();
    // With the focus in the grid the boxes only mirror the cells, so nothing is written back.
    if (QApplication::focusWidget() == Flex1 || m_col < PrimeraColReparto)
        return;
    ponTexto(i, m_col, txtDtsCol[i]->text());
    if (i == FilaTotalCol)
        CalculaPendiente(m_col);
}

// A code that is no number becomes 000 and an unreadable total becomes zero; the title stays as
// typed. The cell then takes what the box ended up with.
void frmCoefPorCol::saleDtsCol(int i)
{
    QLineEdit* caja = txtDtsCol[i];
    const QString t = caja->text();
    QString nuevo = t;
    if (i == 0)
        nuevo = EsNumero(t) ? Formato000(EnteroDe(t)) : QStringLiteral("000");
    else if (i == 2)
        nuevo = FormatoCoef(LeeImporte(t, 4).value_or(Importe()));
    if (nuevo != t)
        caja->setText(nuevo);
    if (m_col >= PrimeraColReparto)
        ponTexto(i, m_col, caja->text());
}

// The menu needs the property code box locked and a cell with no edit under way; the answer is
// true either way.
bool frmCoefPorCol::pulsacionDerecha(QMouseEvent* m)
{
    if (!txtCdFin->isEnabled() && CeldaNueva)
        menuRejilla(m->globalPosition().toPoint());
    return true;
}

// Focus changes are handled here and then passed to the base class as well, whereas a key press in
// a column box ends here.
bool frmCoefPorCol::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    for (int i = 0; i < 3; ++i) {
        if (o != txtDtsCol[i])
            continue;
        if (tipo == QEvent::FocusIn && focoPropio(e))
            entraDtsCol(i);
        else if (tipo == QEvent::FocusOut && focoPropio(e))
            saleDtsCol(i);
        else if (tipo == QEvent::KeyPress)
            return teclaDtsCol(i, static_cast<QKeyEvent*>(e));
    }
    return EditorRejillaFinca::eventFilter(o, e);
}

} // namespace velmor
