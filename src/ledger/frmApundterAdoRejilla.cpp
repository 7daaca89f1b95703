// frmApundterAdo: the grid's lines and cells, the cell editor with the keys of the grid,
// the check of the cell or line left, and the lines' inclusion and order.
#include "ledger/frmApundterAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunConsultasConta.h"
#include "accounting/FunOperativa.h"
#include "core/FunFechas.h"
#include "core/FunNifCif.h"
#include "core/FunTeclas.h"
#include "core/Mensajes.h"
#include "ledger/frmApundterAdoComun.h"
#include "shell/FlexGrid.h"
#include "shell/Twips.h"

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace velmor
{

namespace
{

// White and red tell included lines from excluded ones. The current cell is blue on yellow at rest
// and yellow on red while it is being edited, so colorea must be called whenever CeldaSinEditar
// changes.
const QColor kNormal(Qt::white);
const QColor kAnulado(255, 128, 128);
const QColor kActualFondo(255, 255, 0);
const QColor kActualLetra(0, 0, 255);
const QColor kEdicionFondo(255, 0, 0);
const QColor kEdicionLetra(255, 255, 0);
const QString kNormasCelda = QStringLiteral("Letra o Enter=Inicia Edición    Alt+'I'->Inserta    Alt+'A'->Añade");

// A cell's hint and the search its button runs (for a new line only, or always).
struct AyudaCelda {
    int codigo;
    const char* hint;
    const char* busca;
    // True restricts the search to lines whose Recno is "0". A null busca leaves the search button
    // disabled in that column.
    bool soloNueva;
};

// The two empty hints, for section and amount, are placeholders: entraCelda composes those texts
// from the line's own data.
const AyudaCelda kAyudas[] = {
    { colCdCt, "Código de la Cuenta", "Flex_CdCt", true },
    { colSec, "", "Flex_CdSe", true },
    { colDstn, "Código del Destino", "Flex_Dstn", true },
    { colCon, "Código del Concepto", "Flex_CdCo", false },
    { colConcepto, "Descripción del Concepto", nullptr, false },
    { colCdDo, "Código del Documento", "Flex_CdDo", true },
    { colVto, "Vencimiento del Movimiento", nullptr, false },
    { colTV, "Tipo de Vencimiento", "Flex_TipVto", false },
    { colImporte, "", nullptr, false },
    { colS, "Sentido del Movimiento", nullptr, false },
};

// A new line taken from `l`: no account, included, the counter's document code
// when the counter numbers automatically.
LineaApundter lineaNueva(LineaApundter l, const QString& cntAuto, const QString& cdCnt)
{
    // A Recno of "0" is the mark of a line typed here. celdaRehusa, celdaProtegida and entraCelda
    // read it back from column 100 to decide what may be edited or searched.
    l.Recno = QStringLiteral("0");
    l.TextoMarca = QStringLiteral("NW");
    l.incluida = true;
    l.CdCt.clear();
    if (cntAuto == QLatin1String("S"))
        l.CdDo = cdCnt;
    return l;
}

// Returns null for a column without an entry, and entraCelda then keeps its general hint and
// offers no search.
const AyudaCelda* ayudaDe(int codigo)
{
    for (const AyudaCelda& a : kAyudas)
        if (a.codigo == codigo)
            return &a;
    return nullptr;
}

} // namespace

// Reverse lookup from a grid column to its code, walking the whole map. It gives -1 when no code
// is mapped to that column.
int frmApundterAdo::codigoDe(int col) const
{
    for (auto it = m_col.cbegin(); it != m_col.cend(); ++it)
        if (it.value() == col)
            return it.key();
    return -1;
}

// Rows here count from 1, as in nearly all the methods below, while the table counts from 0. A row
// out of range, an unmapped code and a cell without an item all read as empty text, so a caller
// cannot tell them from a blank cell.
QString frmApundterAdo::celda(int fila, int codigo) const
{
    const int c = columna(codigo);
    if (fila < 1 || fila > Flex1->rowCount() || c < 0)
        return QString();
    const QTableWidgetItem* it = Flex1->item(fila - 1, c);
    return it ? it->text() : QString();
}

void frmApundterAdo::ponCelda(int fila, int codigo, const QString& texto)
{
    const int c = columna(codigo);
    if (fila < 1 || fila > Flex1->rowCount() || c < 0)
        return;
    QTableWidgetItem* it = Flex1->item(fila - 1, c);
    if (!it) {
        it = new QTableWidgetItem;
        Flex1->setItem(fila - 1, c, it);
    }
    it->setText(texto);
    // Any new amount text drops the exact amount stored behind it, so the two cannot disagree.
    // Code that wants to keep an exact value must store it after calling ponCelda, as ponLinea,
    // cambioTexto and dejaCelda do.
    if (codigo == colImporte)
        it->setData(Qt::UserRole, QVariant());
}

int frmApundterAdo::numLineas() const { return Flex1->rowCount(); }

// Gathers a line from its cells, hidden data columns included. Columns 102 to 104, 106 and 117
// have no field in the structure, so a copy made through linea and ponLinea does not carry them
// and they must be copied or set apart.
LineaApundter frmApundterAdo::linea(int fila) const
{
    LineaApundter l;
    l.Recno = celda(fila, 100);
    l.TextoMarca = celda(fila, 101);
    l.incluida = !Constantes().DibujoCarita.isEmpty() ? celda(fila, 105) == Constantes().DibujoCarita
                                                      : !celda(fila, 105).isEmpty();
    l.QueImpto = celda(fila, 107);
    l.Base = celda(fila, 108);
    l.Tpc1 = celda(fila, 109);
    l.Tpc2 = celda(fila, 110);
    l.EfDo = celda(fila, 111);
    l.SuRefer = celda(fila, 112);
    l.CdPais = celda(fila, 113);
    l.Nif = celda(fila, 114);
    l.CdTer = celda(fila, 115);
    l.TxTer = celda(fila, 116);
    l.CdCt = celda(fila, colCdCt);
    l.CdSe = celda(fila, colSec);
    l.Dstn = celda(fila, colDstn);
    l.CdCo = celda(fila, colCon);
    l.TxCo = celda(fila, colConcepto);
    l.CdDo = celda(fila, colCdDo);
    l.Vto = celda(fila, colVto);
    l.TipVto = celda(fila, colTV);
    l.ImporteTexto = celda(fila, colImporte);
    const int c = columna(colImporte);
    // The exact amount is taken only when the cell holds a valid one. Otherwise exacto stays unset
    // and the typed text is all there is to go by.
    if (c >= 0 && fila >= 1 && fila <= Flex1->rowCount())
        if (const QTableWidgetItem* it = Flex1->item(fila - 1, c); it && it->data(Qt::UserRole).canConvert<Importe>()
            && it->data(Qt::UserRole).isValid())
            l.exacto = it->data(Qt::UserRole).value<Importe>();
    l.DoH = celda(fila, colS);
    return l;
}

QList<LineaApundter> frmApundterAdo::lineas() const
{
    QList<LineaApundter> r;
    for (int f = 1; f <= numLineas(); ++f)
        r << linea(f);
    return r;
}

void frmApundterAdo::ponLinea(int fila, const LineaApundter& l)
{
    // The flag's earlier value is kept and put back, rather than simply cleared, because callers
    // such as AnadeLinea already hold it set and still need it after this returns.
    const bool antes = SinEventosGrid;
    SinEventosGrid = true;
    ponCelda(fila, 100, l.Recno);
    ponCelda(fila, 101, l.TextoMarca);
    ponCelda(fila, 102, QStringLiteral("P"));
    ponCelda(fila, 103, QStringLiteral("M"));
    ponCelda(fila, 105, l.incluida ? Constantes().DibujoCarita : QString());
    ponCelda(fila, 107, l.QueImpto);
    ponCelda(fila, 108, l.Base);
    ponCelda(fila, 109, l.Tpc1);
    ponCelda(fila, 110, l.Tpc2);
    ponCelda(fila, 111, l.EfDo);
    ponCelda(fila, 112, l.SuRefer);
    ponCelda(fila, 113, l.CdPais);
    ponCelda(fila, 114, l.Nif);
    ponCelda(fila, 115, l.CdTer);
    ponCelda(fila, 116, l.TxTer);
    ponCelda(fila, colCdCt, l.CdCt);
    ponCelda(fila, colSec, l.CdSe);
    ponCelda(fila, colDstn, l.Dstn);
    ponCelda(fila, colCon, l.CdCo);
    ponCelda(fila, colConcepto, l.TxCo);
    ponCelda(fila, colCdDo, l.CdDo);
    ponCelda(fila, colVto, l.Vto);
    ponCelda(fila, colTV, l.TipVto);
    ponCelda(fila, colImporte, l.ImporteTexto);
    // This has to follow the writing of the amount's text, since ponCelda erases the exact value
    // each time it writes that column.
    if (l.exacto)
        Flex1->item(fila - 1, columna(colImporte))->setData(Qt::UserRole, QVariant::fromValue(*l.exacto));
    ponCelda(fila, colS, l.DoH);
    pintaLinea(fila);
    SinEventosGrid = antes;
}

// Repaints the line by its inclusion, leaving the fixed columns alone and creating missing items
// so the colour has no gaps. It also wipes the highlight of the current cell, so a caller that
// needs the highlight must colour the cell afterwards.
void frmApundterAdo::pintaLinea(int fila)
{
    if (fila < 1 || fila > numLineas())
        return;
    const QColor fondo = linea(fila).incluida ? kNormal : kAnulado;
    const int fijas = Flex1->property("ColsFijas").toInt();
    for (int c = fijas; c < Flex1->columnCount(); ++c) {
        QTableWidgetItem* it = Flex1->item(fila - 1, c);
        if (!it) {
            it = new QTableWidgetItem;
            Flex1->setItem(fila - 1, c, it);
        }
        it->setBackground(fondo);
        it->setForeground(QBrush());
    }
}

// ---- Lines ----

int frmApundterAdo::primeraEditable() const { return Flex1->property("ColsFijas").toInt(); }

// Looks from the right for the last column the user can see. If none is visible it falls back to
// the last column of the grid.
int frmApundterAdo::ultimaEditable() const
{
    for (int c = Flex1->columnCount() - 1; c >= 0; --c)
        if (!Flex1->isColumnHidden(c) && Flex1->columnWidth(c) > 0)
            return c;
    return Flex1->columnCount() - 1;
}

// A new line copied from the current one, with the amount that balances the entry; on
// an entry without lines, a blank first line on the debit side. The cell left is
// formatted first; the new line's first cell is left in edit.
void frmApundterAdo::AnadeLinea()
{
    // The totals are taken before the row exists, so LineaCuadre works from the lines already
    // there and not from the copy. The velmor:: prefix is needed because the member of the same
    // name hides the free function.
    const TotalesApundter t = velmor::SumaDebeHaber(lineas());
    const int r = qMax(Flex1->currentRow() + 1, 1);
    const bool primera = numLineas() == 0;
    if (!primera && r > numLineas())
        return;
    if (!primera)
        dejaCelda(r, Flex1->currentColumn());
    // With the flag set cambioCelda returns at once. Otherwise adding the row and moving the
    // cursor would start a check on a line still being filled.
    SinEventosGrid = true;
    LineaApundter l = lineaNueva(primera ? LineaApundter() : linea(r), CntAutoAsiento, CdCntAsiento);
    LineaCuadre(t, l, primera ? QStringLiteral("D") : l.DoH);
    Flex1->setRowCount(numLineas() + 1);
    ponLinea(numLineas(), l);
    ponCelda(numLineas(), 117, QStringLiteral("0"));
    // These two columns are not part of LineaApundter, so ponLinea cannot bring them over. The
    // copied 106 is the ordering key, which places the new line next to its model when the lines
    // are sorted.
    if (!primera) {
        ponCelda(numLineas(), 104, celda(r, 104));
        ponCelda(numLineas(), 106, celda(r, 106));
    }
    Flex1->setCurrentCell(numLineas() - 1, primeraEditable());
    // The flag must be down before entraCelda: if the first column is too narrow, that method
    // moves on through PasaCeldaSiguiente, and the next cell is entered by cambioCelda.
    SinEventosGrid = false;
    SumaDebeHaber();
    entraCelda(numLineas(), primeraEditable());
    // entraCelda leaves the cell at rest, so the edit state has to be set after it. In edit, the
    // next character is added to the text instead of replacing it.
    CeldaSinEditar = false;
    colorea(true);
}

// A line added as the user asks it: then the cell left, (fila, col), is checked as on
// entering the new line; when it fails the cursor goes back to the cell at fault.
void frmApundterAdo::AnadeLineaYEntra(int fila, int col)
{
    AnadeLinea();
    // The new line goes at the end, so fila still points at the line left. With (0, -1), as for an
    // entry without lines, the column lies before the first editable one and nothing is checked.
    entraTrasComprobar(fila, col, numLineas(), primeraEditable());
}

void frmApundterAdo::IntercalaLinea()
{
    const TotalesApundter t = velmor::SumaDebeHaber(lineas());
    const int r = qMax(Flex1->currentRow() + 1, 1);
    if (r > numLineas())
        return;
    dejaCelda(r, Flex1->currentColumn());
    SinEventosGrid = true;
    LineaApundter l = lineaNueva(linea(r), CntAutoAsiento, CdCntAsiento);
    LineaCuadre(t, l, l.DoH);
    Flex1->insertRow(r - 1);
    ponLinea(r, l);
    // The model now sits one row lower, hence r + 1. Sharing its ordering key keeps the two lines
    // together in a later sort.
    ponCelda(r, 106, celda(r + 1, 106));
    ponCelda(r, 117, QStringLiteral("0"));
    Flex1->setCurrentCell(r - 1, primeraEditable());
    SinEventosGrid = false;
    SumaDebeHaber();
    entraCelda(r, primeraEditable());
    CeldaSinEditar = false;
    colorea(true);
}

// Moves the cursor without the reaction of cambioCelda, so the caller must enter the cell itself.
// The row counts from 1, the column is the grid's own index.
void frmApundterAdo::vaA(int fila, int col)
{
    const bool antes = SinEventosGrid;
    SinEventosGrid = true;
    Flex1->setCurrentCell(fila - 1, col);
    SinEventosGrid = antes;
}

// Steps from the grid's current cell to the next visible one, then to the following line. At the
// end of the last line it adds a line while lblDescuadre is shown and otherwise stays put.
void frmApundterAdo::PasaCeldaSiguiente()
{
    const int r = Flex1->currentRow() + 1;
    const int c = Flex1->currentColumn();
    int sig = c + 1;
    while (sig < Flex1->columnCount() && (Flex1->isColumnHidden(sig) || Flex1->columnWidth(sig) == 0))
        ++sig;
    if (sig >= Flex1->columnCount()) {
        if (r < numLineas()) {
            // r counts from 1, so used as a table index it is already the next row: from the third
            // line r is 3, and index 3 is the fourth line.
            Flex1->setCurrentCell(r, primeraEditable());
            return;
        }
        if (!lblDescuadre->isHidden())
            AnadeLineaYEntra(r, c);
        return;
    }
    Flex1->setCurrentCell(r - 1, sig);
}

// ---- Cell editor ----

bool frmApundterAdo::celdaRehusa(int fila, int codigo) const
{
    // Anything but "0" makes the line count as brought in, an empty cell included.
    const bool traida = celda(fila, 100) != QLatin1String("0");
    // When the counter numbers automatically the document code is not typed by hand, not even on a
    // new line.
    if (codigo == colCdDo && (traida || CntAutoAsiento == QLatin1String("S")))
        return true;
    if (traida && (codigo == colS || codigo == colImporte || codigo == colDstn || codigo == colSec || codigo == colCdCt))
        return true;
    return false;
}

// This is the test for the Delete key, while the other editing keys go through celdaRehusa. It
// covers the fixed columns too, and also a code without a column, whose negative index falls below
// the first editable one.
bool frmApundterAdo::celdaProtegida(int fila, int codigo) const
{
    const bool traida = celda(fila, 100) != QLatin1String("0");
    if (columna(codigo) < primeraEditable())
        return true;
    if (traida && (codigo == colCdCt || codigo == colSec || codigo == colDstn || codigo == colCdDo || codigo == colS))
        return true;
    return codigo == colCdDo && CntAutoAsiento == QLatin1String("S");
}

// The key as the column takes it; empty when refused.
QString frmApundterAdo::filtra(int codigo, const QString& actual, QString t) const
{
    // The text passed in must not be empty, because its first character is read at once.
    const ConstantesDalVex& k = Constantes();
    const QChar ch = t.at(0);
    const bool enEdicion = !CeldaSinEditar;
    // At rest the key will replace the content, so the length counts as zero. Counting the old
    // text would make a full cell refuse the first key of its new value.
    const int largo = enEdicion ? int(actual.size()) : 0;
    switch (codigo) {
    case colCdCt:
    case colDstn: {
        // The first LongTit4 characters must be digits and the rest may be letters, stored in
        // capitals. If LongTit4 were 4, an "a" would be refused as the fourth character and taken
        // as "A" as the fifth.
        const bool soloDigitos = largo < k.LongTit4;
        if (soloDigitos && !ch.isDigit())
            return QString();
        return largo >= k.LongCdCt ? QString() : t.toUpper();
    }
    case colSec:
        return largo >= k.LongCdSe ? QString() : t.toUpper();
    case colCon:
        return largo >= k.LongCdCo ? QString() : t.toUpper();
    case colConcepto:
        if (largo >= k.LongTxCo)
            return QString();
        // Just the first letter of the concept is forced to a capital; the rest stays as typed.
        return largo == 0 ? t.toUpper() : t;
    case colCdDo:
        if (largo >= k.LongCdDo)
            return QString();
        // The first LongCdAs characters are the counter's code, in capitals, and after them
        // nothing but digits is taken, up to LongCdDo in all.
        if (largo < k.LongCdAs)
            return t.toUpper();
        return ch.isDigit() ? t : QString();
    case colVto:
        return (ch.isDigit() || ch == QLatin1Char('/')) ? t : QString();
    case colTV:
        return actual.size() >= 2 ? QString() : t.toUpper();
    case colImporte: {
        // What gets written is the filter's result, not the key itself, and 0 means refused. At
        // rest the filter receives an empty text, so the amount starts afresh.
        const int r = FiltraTeclaImporte(ch.unicode(), enEdicion ? actual : QString(), k.NdDeciMonedaBase, !enEdicion, false);
        return r == 0 ? QString() : QString(QChar(char16_t(r)));
    }
    case colS: {
        const QString u = t.toUpper();
        return (u == QLatin1String("D") || u == QLatin1String("H")) ? u : QString();
    }
    default:
        return t;
    }
}

void frmApundterAdo::teclea(int tecla, const QString& texto, Qt::KeyboardModifiers mod)
{
    // Sends a made-up key press through the same path as a real one. The filter's answer is
    // dropped, so a key it leaves unhandled does not reach the grid.
    QKeyEvent e(QEvent::KeyPress, tecla, mod, texto);
    eventFilter(Flex1, &e);
}

bool frmApundterAdo::eventFilter(QObject* o, QEvent* e)
{
    if (o == Flex1->viewport() && e->type() == QEvent::ContextMenu) {
        auto* m = static_cast<QContextMenuEvent*>(e);
        // The menu opens for the mouse alone and only if preparaMenu agrees. The event is consumed
        // in either case, so no other context menu appears.
        if (m->reason() == QContextMenuEvent::Mouse && preparaMenu())
            mnuMsFlexgrid->popup(m->globalPos());
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        // The grid taking the focus prepares its current cell; no check is pending.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        // Focus that returns from another window or from a popup does not enter the cell again.
        // entraCelda would put it at rest and take a new text for Escape, losing track of an edit
        // in progress.
        if (o == Flex1 && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason
            && sspPartida->isHidden() && !TxtTxCoFlex->isVisible() && Flex1->currentRow() >= 0)
            entraCelda(Flex1->currentRow() + 1, Flex1->currentColumn());
        entraEn(o);
        return false;
    }
    if (o == Flex1 && e->type() == QEvent::FocusOut) {
        // Leaving for another control formats the cell left; no check is armed.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        // The same two reasons are left out here, so switching windows does not reformat a
        // half-typed value. With the concept box open the cell is still being edited, and
        // formatting waits too.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && sspPartida->isHidden()
            && !TxtTxCoFlex->isVisible())
            dejaCelda(Flex1->currentRow() + 1, Flex1->currentColumn());
        guardaAnchos();
        return false;
    }
    // The concept box closes when the focus goes elsewhere: what it held is dropped.
    if (o == TxtTxCoFlex && e->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) {
        TxtTxCoFlex->hide();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == TxtTxCoFlex)
        return teclaEnTxCoFlex(k);
    return o == Flex1 ? teclaEnRejilla(k) : teclaEnCaja(o, k);
}

void frmApundterAdo::TxtCelda_Change()
{
    if (SinEventosCambio || Flex1->currentRow() < 0)
        return;
    const int f = Flex1->currentRow() + 1;
    const int c = codigoDe(Flex1->currentColumn());
    // An empty date mask is not a typed value, so it neither reaches the cell nor marks the line
    // as changed.
    if (c == colVto && (TxtCelda->text() == QLatin1String("__/__/__") || TxtCelda->text() == QLatin1String("__/__/____")))
        return;
    // The line is marked "MD" on any change of the editor. compruebaPendiente later replaces the
    // mark with "OK" or "ER".
    ponCelda(f, 101, QStringLiteral("MD"));
    // The cell is written before cambioTexto runs, because that method reads the new value from
    // the grid and not from the editor.
    ponCelda(f, c, TxtCelda->text());
    cambioTexto(f, c);
}

// ---- Concept box ----

void frmApundterAdo::ColocaTxtTxCoFlex(const QString& texto)
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    QTableWidgetItem* it = Flex1->item(r, c);
    if (!it)
        return;
    it->setBackground(kNormal);
    it->setForeground(QBrush());
    const QRect celda = Flex1->visualItemRect(it);
    // The cell's rectangle is relative to the grid's viewport, while the box is placed in the
    // window's coordinates, so the corner has to be translated first.
    const QPoint p = Flex1->viewport()->mapTo(this, celda.topLeft());
    TxtTxCoFlex->setFrame(false);
    TxtTxCoFlex->setGeometry(p.x(), p.y() - TwipsAPixeles(this, 15, true), celda.width(),
        celda.height() - TwipsAPixeles(this, 30, true));
    // The text goes in before the focus, since taking the focus runs focoTxCoFlex, which reads it.
    TxtTxCoFlex->setText(texto);
    // The box must be visible before it takes the focus: the grid's focus-out handling looks at
    // its visibility to know that the cell is still being edited.
    TxtTxCoFlex->show();
    TxtTxCoFlex->raise();
    TxtTxCoFlex->setFocus();
}

void frmApundterAdo::focoTxCoFlex()
{
    TxtTxCoFlex->setMaxLength(Constantes().LongTxCo);
    // Keeps the text the cell's editor held, which Escape will put back in the box.
    m_tagTxCoFlex = TxtCelda->text();
    const QString t = TxtTxCoFlex->text();
    if (!t.isEmpty()) {
        if (!TxtCelda->text().startsWith(t) || celda(Flex1->currentRow() + 1, colConcepto) != t)
            TxtCelda_Change();
    } else if (!TxtCelda->text().isEmpty()) {
        TxtCelda_Change();
    }
    TxtTxCoFlex->deselect();
    // The cursor goes to the end with nothing selected, so that the next key continues the text.
    // The box may have been opened by a typed letter, which a selection would let the next one
    // overwrite.
    TxtTxCoFlex->setCursorPosition(t.isEmpty() ? 0 : int(t.size()));
}

bool frmApundterAdo::teclaEnTxCoFlex(QKeyEvent* k)
{
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // The text must be in the cell's editor before entraCelda runs below, because that method
        // reloads the editor from the grid.
        TxtCelda->setText(TxtTxCoFlex->text());
        Flex1->setFocus();
        TxtTxCoFlex->hide();
        entraCelda(Flex1->currentRow() + 1, Flex1->currentColumn());
        PasaCeldaSiguiente();
        return true;
    }
    // Arrows, shortcuts and the like do not count as characters and are left to the box itself.
    const bool caracter = !k->text().isEmpty()
        && (k->text().at(0).isPrint() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape)
        && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!caracter)
        return false;
    TxtCelda_Change();
    if (k->key() == Qt::Key_Backspace)
        return false;
    if (k->key() == Qt::Key_Escape) {
        // The first Escape restores the text the box started from. When there is nothing to
        // restore, Escape closes the box and returns to the grid.
        if (TxtTxCoFlex->text() != m_tagTxCoFlex) {
            TxtTxCoFlex->setText(m_tagTxCoFlex);
            focoTxCoFlex();
        } else {
            Flex1->setFocus();
            TxtTxCoFlex->hide();
        }
        return true;
    }
    int tecla = k->text().at(0).unicode();
    if (FiltraTeclaTexto(tecla) == 0)
        return true;
    const QString t = TxtTxCoFlex->text();
    // The first letter of a blank or fully selected box is written as a capital, matching what
    // filtra does in the cell.
    const bool mayuscula = t.trimmed().isEmpty() || TxtTxCoFlex->selectedText() == t;
    const QString ch = QString(QChar(char16_t(tecla)));
    TxtTxCoFlex->insert(mayuscula ? ch.toUpper() : ch);
    return true;
}

// A box of the window taking the focus.
void frmApundterAdo::entraEn(QObject* o)
{
    if (o == txtCdAs)
        focoCdAs();
    else if (o == txtFeAsto) {
        ColocaModoPantalla(QStringLiteral("P"));
        HabilitaNuevo();
        m_tagBusca.clear();
        cmdBusca->setEnabled(false);
        // The date as it stood on entering the box, for teclaEnCaja to restore on Escape.
        m_escape = txtFeAsto->text();
        normas(QStringLiteral("Indicar Fecha del Asiento"));
    } else if (o == txtCdCt)
        focoCdCt();
    else if (o == txtCdDo)
        focoCdDo();
    else if (o == txtMayorContra)
        focoMayorContra();
    else if (o == TxtTxCoFlex)
        focoTxCoFlex();
}

// A key in one of the boxes; true when it was dealt with.
bool frmApundterAdo::teclaEnCaja(QObject* o, QKeyEvent* k)
{
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (k->key() == Qt::Key_Escape) {
        for (QLineEdit* c : { txtCdAs, txtFeAsto, txtCdCt, txtCdDo, txtMayorContra })
            if (o == c) {
                // Escape first puts back the text kept in m_escape. If the text already matches,
                // the focus leaves the box: to cmdSalir from the entry's code or date, to cmdUndo
                // from the other three.
                if (c->text() != m_escape)
                    c->setText(m_escape);
                else if (c == txtCdAs || c == txtFeAsto)
                    cmdSalir->setFocus();
                else
                    cmdUndo->setFocus();
                return true;
            }
    }
    if (o == txtCdAs && !enter && !k->text().isEmpty() && k->text().at(0).isPrint()) {
        // A full code takes no more characters unless it is entirely selected, since then the key
        // replaces it.
        if (txtCdAs->text().size() >= Constantes().LongCdAs && txtCdAs->selectedText() != txtCdAs->text())
            return true;
        txtCdAs->insert(k->text().toUpper());
        return true;
    }
    if (o == txtCdAs && enter) {
        if (!txtCdAs->text().isEmpty())
            txtFeAsto->setFocus();
        return true;
    }
    if (o == txtCdCt && enter) {
        // Enter moves on to the document when that box is enabled, and otherwise goes straight to
        // cmdPartida_Click if its button is enabled.
        if (txtCdDo->isEnabled())
            txtCdDo->setFocus();
        else if (cmdPartida->isEnabled())
            cmdPartida_Click();
        return true;
    }
    if (o == txtCdDo && enter) {
        if (cmdPartida->isEnabled())
            cmdPartida_Click();
        else
            txtCdCt->setFocus();
        return true;
    }
    if (o == txtMayorContra && enter) {
        if (cmdContrapartida->isEnabled())
            cmdContrapartida_Click();
        return true;
    }
    if (o == txtCdDo && (k->text() == QLatin1String("+") || k->text() == QLatin1String("-"))) {
        const ConstantesDalVex& c = Constantes();
        const QString t = txtCdDo->text().trimmed();
        bool ok = false;
        const qint64 n = t.mid(c.LongCdAs).toLongLong(&ok);
        // The step needs a document of full length whose part after the counter's code is a
        // number. With lengths 2 and 8, "AB000009" and "+" give 10, written on six digits as
        // "AB000010". Any other text is left alone, and the key is consumed all the same.
        if (txtCdDo->text().size() == c.LongCdDo && ok) {
            const qint64 m = k->text() == QLatin1String("+") ? n + 1 : n - 1;
            // The number's digits zero-filled, a minus before them under zero.
            txtCdDo->setText(t.left(c.LongCdAs) + (m < 0 ? QStringLiteral("-") : QString())
                + QStringLiteral("%1").arg(qAbs(m), c.LongCdDo - c.LongCdAs, 10, QLatin1Char('0')));
            txtCdDo->selectAll();
        }
        return true;
    }
    const bool imprimible = !k->text().isEmpty() && k->text().at(0).isPrint()
        && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // With opbOtroMayor checked this box takes no typing, so printable keys are swallowed.
    if (o == txtMayorContra && opbOtroMayor->isChecked() && imprimible)
        return true;
    // Account codes: the ledger's digits first, then capitals up to the code's length.
    if ((o == txtCdCt || o == txtMayorContra) && imprimible) {
        auto* c = static_cast<QLineEdit*>(o);
        const ConstantesDalVex& kc = Constantes();
        QString texto = c->text();
        // An empty or fully selected box means the key starts a new code.
        const bool todo = texto.isEmpty() || c->selectedText() == texto;
        const int r = FiltraTeclaCuenta(k->text().at(0).unicode(), texto, todo, kc.LongTit4, kc.LongCdCt);
        // The text is set only if the filter changed it. Setting it regardless would drop the
        // selection that the insertion below is meant to replace.
        if (texto != c->text())
            c->setText(texto);
        if (r != 0)
            c->insert(QString(QChar(r)));
        return true;
    }
    // A document: the counter's letters in capitals, then its number's digits.
    if (o == txtCdDo && imprimible) {
        const ConstantesDalVex& kc = Constantes();
        const QString t = txtCdDo->text();
        const QChar ch = k->text().at(0);
        // Typing over a full selection starts the document again, so the key counts as its first
        // character whatever the old length.
        if ((!t.isEmpty() && txtCdDo->selectedText() == t) || t.size() < kc.LongCdAs)
            txtCdDo->insert(QString(ch).toUpper());
        else if (t.size() < kc.LongCdDo && ch >= u'0' && ch <= u'9')
            txtCdDo->insert(QString(ch));
        return true;
    }
    return false;
}

// A key in the grid: lines added, the cell cleared, left, taken back.
bool frmApundterAdo::teclaEnRejilla(QKeyEvent* k)
{
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // While sspPartida is shown or the concept box is open, the keys are not the grid's to
    // interpret.
    if (!sspPartida->isHidden() || TxtTxCoFlex->isVisible())
        return false;
    if (Flex1->currentRow() < 0) {
        // An entry closed without pulled lines: Alt+A types its first line.
        if (numLineas() == 0 && (k->modifiers() & Qt::AltModifier) && k->key() == Qt::Key_A) {
            // Row 0 and column -1 stand for no cell left, so the new line is entered without a
            // check.
            AnadeLineaYEntra(0, -1);
            return true;
        }
        return false;
    }
    const int f = Flex1->currentRow() + 1;
    const int c = codigoDe(Flex1->currentColumn());
    if (k->modifiers() & Qt::AltModifier) {
        // Lines cannot be added or inserted in the middle of an edit: Alt combinations are
        // swallowed until the cell is at rest.
        if (!CeldaSinEditar)
            return true;
        // Alt with the down arrow acts as Alt+A, but only on the last line and while lblDescuadre
        // is shown.
        if (k->key() == Qt::Key_A || (k->key() == Qt::Key_Down && f == numLineas() && !lblDescuadre->isHidden()))
            AnadeLineaYEntra(f, Flex1->currentColumn());
        else if (k->key() == Qt::Key_I) {
            // The cell left is checked as the cursor enters the inserted line, now on its row.
            const int col = Flex1->currentColumn();
            IntercalaLinea();
            entraTrasComprobar(f, col, f, primeraEditable());
        }
        return true;
    }
    if (k->key() == Qt::Key_Delete) {
        if (celdaProtegida(f, c))
            return true;
        // At rest Delete empties the cell; in edit it takes off the last character, so "1250"
        // becomes "125". Either way the cell ends up in edit.
        if (CeldaSinEditar)
            TxtCelda->clear();
        else
            TxtCelda->setText(TxtCelda->text().left(TxtCelda->text().size() - 1));
        CeldaSinEditar = false;
        colorea(true);
        return true;
    }
    const bool esTecla = enter || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape
        || (!k->text().isEmpty() && k->text().at(0).isPrint());
    // Arrows, Tab and other keys without a printable character go on to the grid.
    if (!esTecla)
        return false;
    // This comes before Enter, Backspace and Escape are handled, so on a refused cell or an
    // excluded line those keys are swallowed as well.
    if (celdaRehusa(f, c) || !linea(f).incluida)
        return true;
    if (enter) {
        // The concept is edited in its own box, opened with the whole text. Elsewhere Enter at
        // rest keeps the text and turns editing on, so typing continues it.
        if (CeldaSinEditar && c == colConcepto) {
            CeldaSinEditar = false;
            ColocaTxtTxCoFlex(TxtCelda->text());
            return true;
        }
        if (!CeldaSinEditar) {
            // At the last cell of the last line with lblDescuadre hidden there is nowhere to go,
            // so the value is formatted in place.
            if (f == numLineas() && Flex1->currentColumn() == ultimaEditable() && lblDescuadre->isHidden())
                dejaCelda(f, Flex1->currentColumn());
            else
                PasaCeldaSiguiente();
        } else {
            CeldaSinEditar = false;
            colorea(true);
        }
        return true;
    }
    if (k->key() == Qt::Key_Backspace) {
        // Backspace opens the concept box with the last character already removed, whereas in the
        // other columns it starts the edit directly on the shortened text.
        if (c == colConcepto && !TxtCelda->text().isEmpty()) {
            CeldaSinEditar = false;
            ColocaTxtTxCoFlex(TxtCelda->text().chopped(1));
            return true;
        }
        if (!TxtCelda->text().isEmpty()) {
            CeldaSinEditar = false;
            TxtCelda->setText(TxtCelda->text().left(TxtCelda->text().size() - 1));
            colorea(true);
        }
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        CeldaSinEditar = true;
        colorea(false);
        // The first Escape restores the text the cell had on entry. If it was unchanged, the focus
        // goes to cmdUndo.
        if (TxtCelda->text() != m_tagCelda)
            TxtCelda->setText(m_tagCelda);
        else
            cmdUndo->setFocus();
        return true;
    }
    return escribeEnCelda(k, c);
}

// A character typed in the cell of code `c`, through that column's rule.
bool frmApundterAdo::escribeEnCelda(QKeyEvent* k, int c)
{
    int libre = k->text().at(0).unicode();
    if (FiltraTeclaTexto(libre) == 0)
        return true;
    // Taken now because CeldaSinEditar changes further down, while the choice between replacing
    // and adding depends on the state before the key.
    const bool reposo = CeldaSinEditar;
    // The due date through the date rule: "+" and "-" move it a day, the separators
    // are written as the digits come.
    if (c == colVto) {
        QString fecha = reposo ? QString() : TxtCelda->text();
        // "+" and "-" need the date already in the cell even at rest, whereas any other key typed
        // at rest starts from an empty one.
        if (k->text() == QLatin1String("+") || k->text() == QLatin1String("-"))
            fecha = TxtCelda->text();
        bool nueva = reposo;
        const int tecla = ControlaTeclaFechaMasMenos(k->text().at(0).unicode(), fecha, nueva);
        if (tecla != 0)
            fecha = (nueva ? QString() : fecha) + QChar(char16_t(tecla));
        else if (nueva)
            return true;
        if (fecha != TxtCelda->text() || reposo) {
            CeldaSinEditar = false;
            TxtCelda->setText(fecha);
        }
        if (reposo && tecla != 0)
            colorea(true);
        return true;
    }
    QString actual = TxtCelda->text();
    if (c == colS)
        actual.clear();
    if (c == colCdCt || c == colDstn) {
        const bool soloDigitos = actual.isEmpty() || reposo;
        if (soloDigitos && !k->text().at(0).isDigit()) {
            TxtCelda->clear();
            return true;
        }
    }
    const QString t = filtra(c, actual, k->text());
    if (t.isEmpty())
        return true;
    if (CeldaSinEditar && c == colConcepto) {
        CeldaSinEditar = false;
        ColocaTxtTxCoFlex(t);
        return true;
    }
    // At rest the key replaces the content; in edit it is added at the end, "570" and "1" giving
    // "5701". The side is a single letter, so it is replaced in both states: "H" typed over "D"
    // leaves "H".
    if (reposo || c == colS) {
        CeldaSinEditar = false;
        if (reposo)
            colorea(true);
        TxtCelda->setText(t);
    } else {
        TxtCelda->setText(actual + t);
    }
    return true;
}

void frmApundterAdo::cambioTexto(int fila, int codigo)
{
    if (codigo == colImporte) {
        const auto i = LeeImporte(celda(fila, colImporte));
        // ponCelda has just cleared the exact amount, and it is stored again only if the text
        // reads as one. Half-typed text that does not read leaves it unset.
        if (i)
            Flex1->item(fila - 1, columna(colImporte))->setData(Qt::UserRole, QVariant::fromValue(*i));
        SumaDebeHaber();
    } else if (codigo == colS) {
        SumaDebeHaber();
    } else if (codigo == colCon && !celda(fila, colCon).isEmpty()) {
        const QVariant tx = leeUno(
            QStringLiteral("SELECT TxCo FROM ") + dalvex().tabla(QStringLiteral("Concep")) + QStringLiteral(" WHERE CdCo = ?"),
            { celda(fila, colCon) });
        // A code that is not found leaves the description as it was. The lookup runs at each
        // change of the code, so a partial code that exists also fills it in.
        if (tx.isValid() && !tx.isNull())
            ponCelda(fila, colConcepto, tx.toString());
    }
}

// The current cell in the edit colours, or in those of the current cell at rest.
void frmApundterAdo::colorea(bool enEdicion)
{
    if (QTableWidgetItem* it = Flex1->currentItem()) {
        it->setBackground(enEdicion ? kEdicionFondo : kActualFondo);
        it->setForeground(enEdicion ? kEdicionLetra : kActualLetra);
    }
}

// The cursor passes over a fixed column and a column narrower than 100 twips, never
// over the last cell.
bool frmApundterAdo::celdaASaltar(int fila, int col) const
{
    if (col < primeraEditable())
        return true;
    // Without this exception, reaching a narrow last column on the last line would call
    // PasaCeldaSiguiente, which may add a line merely because the cursor moved.
    if (fila == numLineas() && col == Flex1->columnCount() - 1)
        return false;
    return DiColPgm(m_layout, col, 2).toInt() < 100;
}

void frmApundterAdo::entraCelda(int fila, int col)
{
    if (celdaASaltar(fila, col)) {
        // The step starts from the grid's current cell and not from the arguments, so the cursor
        // must already be on (fila, col).
        PasaCeldaSiguiente();
        return;
    }
    const int codigo = codigoDe(col);
    CeldaSinEditar = true;
    m_tagBusca.clear();
    cmdBusca->setEnabled(false);
    const bool nueva = celda(fila, 100) == QLatin1String("0");
    QString hint = QStringLiteral("Letra o Enter=Inicia Edición    Doble_Click=Anula/Activa");
    if (const AyudaCelda* a = ayudaDe(codigo)) {
        hint = QString::fromUtf8(a->hint);
        // The search is offered when the column has one and the line is new, or when the column
        // allows it on any line.
        if (a->busca && (nueva || !a->soloNueva))
            m_tagBusca = QString::fromLatin1(a->busca);
    }
    if (codigo == colSec) {
        const QVariant tx = leeUno(
            QStringLiteral("SELECT TxSe FROM ") + dalvex().tabla(QStringLiteral("Secion")) + QStringLiteral(" WHERE CdSe = ?"),
            { celda(fila, colSec) });
        hint = tx.isValid() ? QStringLiteral("Sección ") + tx.toString() : QStringLiteral("Código de la Sección INEXISTENTE");
    } else if (codigo == colImporte) {
        const Importe i = ImporteLinea(linea(fila));
        hint = QStringLiteral("Importe del Movimiento -> ") + FormateaImporte(i.por(166.386), QStringLiteral("#,##0"));
    }
    Flex1->setToolTip(hint);
    // Loading the editor is not a change by the user. Without the flag TxtCelda_Change would mark
    // the line "MD" on simply entering a cell.
    SinEventosCambio = true;
    // A due date is edited in its short form.
    TxtCelda->setText(codigo == colVto ? FormateaFechaCorta(celda(fila, codigo)) : celda(fila, codigo));
    SinEventosCambio = false;
    // The short form is written to the cell too, so that grid and editor agree. dejaCelda formats
    // the date again on leaving.
    if (codigo == colVto)
        ponCelda(fila, codigo, TxtCelda->text());
    // This is the text Escape returns to, so it is taken after the date has been shortened.
    m_tagCelda = TxtCelda->text();
    normas(hint, kNormasCelda);
    cmdBusca->setEnabled(!m_tagBusca.isEmpty());
    colorea(false);
    MuestraCeldaActualFlex(Flex1, 9);
    RellenaDtsCta();
}

void frmApundterAdo::dejaCelda(int fila, int col)
{
    const int codigo = codigoDe(col);
    // Callers may pass row 0 or column -1 when there was no current cell, and nothing is done
    // then.
    if (fila < 1 || fila > numLineas() || col < primeraEditable())
        return;
    if (QTableWidgetItem* it = Flex1->item(fila - 1, col)) {
        it->setBackground(linea(fila).incluida ? kNormal : kAnulado);
        it->setForeground(QBrush());
    }
    const bool antes = SinEventosCambio;
    SinEventosCambio = true;
    if (codigo == colVto) {
        const QString t = celda(fila, colVto);
        // A line without a due date gets the empty mask with a four-digit year; other text goes
        // through ValidaFechaTecleada.
        ponCelda(fila, colVto, SinVencimiento(t) ? QStringLiteral("__/__/____") : ValidaFechaTecleada(t));
    } else if (codigo == colImporte) {
        // An amount that does not read stays as typed for the save to refuse.
        const LineaApundter l = linea(fila);
        if (l.exacto || l.ImporteTexto.trimmed().isEmpty() || LeeImporte(l.ImporteTexto)) {
            const Importe i = ImporteLinea(l);
            // The value is computed before the text is written and stored after it, because
            // ponCelda discards the exact amount. The displayed rounding therefore does not
            // replace the value behind it.
            ponCelda(fila, colImporte, FormateaImporte(i));
            Flex1->item(fila - 1, col)->setData(Qt::UserRole, QVariant::fromValue(i));
        }
    }
    SinEventosCambio = antes;
}

ContextoApundter frmApundterAdo::contexto() const
{
    ContextoApundter c;
    c.fechaAsiento = txtFeAsto->text();
    c.CdCntAsiento = CdCntAsiento;
    c.CntAutoAsiento = CntAutoAsiento;
    // Section and destination count as in use when their column is at least 100 twips wide, the
    // same limit below which the cursor skips a column.
    c.conSeccion = DiColPgm(m_layout, columna(colSec), 2).toInt() >= 100;
    c.conDestino = DiColPgm(m_layout, columna(colDstn), 2).toInt() >= 100;
    c.largos = m_largos;
    return c;
}

// Lists the codes of the columns wide enough for the cursor, from left to right, as the order
// handed to ControlaLinea.
QList<int> frmApundterAdo::ordenControl() const
{
    QList<int> r;
    for (int col = primeraEditable(); col < Flex1->columnCount(); ++col)
        if (DiColPgm(m_layout, col, 2).toInt() >= 100)
            r << codigoDe(col);
    return r;
}

// The check of the cell or line left; false with the cell at fault in filaIr, colIr.
bool frmApundterAdo::compruebaPendiente(int filaAntes, int colAntes, int fila, int& filaIr, int& colIr)
{
    if (filaAntes < 1 || filaAntes > numLineas())
        return true;
    const LineaApundter l = linea(filaAntes);
    // Excluded lines are not checked, so the cursor can leave them whatever they hold.
    if (!l.incluida)
        return true;
    const ContextoApundter c = contexto();
    // Moving within a line checks just the cell left, since the rest may not be filled yet. Moving
    // to another line checks the whole line.
    if (fila == filaAntes) {
        const int codigo = codigoDe(colAntes);
        if (DiColPgm(m_layout, colAntes, 2).toInt() < 100)
            return true;
        RegOperativa op;
        TraeOperativaTitulo(l.CdCt, op, Constantes().LongTit4);
        if (ControlaCelda(l, filaAntes, codigo, op, c, true))
            return true;
        ponCelda(filaAntes, 101, QStringLiteral("ER"));
        filaIr = filaAntes;
        colIr = colAntes;
        return false;
    }
    // The account is the cell to return to unless ControlaLinea names another.
    int colFalla = colCdCt;
    if (ControlaLinea(l, filaAntes, ordenControl(), c, &colFalla)) {
        ponCelda(filaAntes, 101, QStringLiteral("OK"));
        return true;
    }
    ponCelda(filaAntes, 101, QStringLiteral("ER"));
    filaIr = filaAntes;
    // The fault comes back as a column code, while the caller moves the cursor by grid index.
    colIr = columna(colFalla);
    return false;
}

void frmApundterAdo::cambioCelda(int fila, int col, int filaAntes, int colAntes)
{
    if (SinEventosGrid || !sspPartida->isHidden() || TxtTxCoFlex->isVisible())
        return;
    // The cell is formatted first, so the check reads the finished date or amount and not the raw
    // typing. Rows arrive counted from 0 and are passed on from 1.
    dejaCelda(filaAntes + 1, colAntes);
    // A negative row means the grid has no current cell any more, so there is nothing to enter or
    // check.
    if (fila >= 0)
        entraTrasComprobar(filaAntes + 1, colAntes, fila + 1, col);
}

// The check pending on the cell (filaAntes, colAntes), then the entry of the cell
// (fila, col), or of the cell at fault when the check fails.
void frmApundterAdo::entraTrasComprobar(int filaAntes, int colAntes, int fila, int col)
{
    if (colAntes >= primeraEditable()) {
        SinEventosGrid = true;
        // fila goes in both as the row being entered and as an output. It is compared before it is
        // overwritten, and on success both outputs keep the destination.
        if (!compruebaPendiente(filaAntes, colAntes, fila, fila, col))
            vaA(fila, col);
        SinEventosGrid = false;
    }
    // Repainting the row removes old highlights, so it has to come before entraCelda colours the
    // current cell.
    pintaLinea(fila);
    entraCelda(fila, col);
}

void frmApundterAdo::cmdAnula_Click()
{
    cmdOrden->setEnabled(false);
    cmdAnula->setEnabled(false);
    const int r = Flex1->currentRow();
    int otra = r;
    const QList<QTableWidgetSelectionRange> sel = Flex1->selectedRanges();
    // The current row is taken as one end of the selected range and the other end is looked up
    // here. Without a selection the current line alone is changed.
    if (!sel.isEmpty())
        otra = sel[0].topRow() == r ? sel[0].bottomRow() : sel[0].topRow();
    if (r < 0)
        return;
    const QString carita = Constantes().DibujoCarita;
    SinEventosGrid = true;
    for (int f = qMin(r, otra); f <= qMax(r, otra); ++f) {
        ponCelda(f + 1, 105, linea(f + 1).incluida ? QString() : carita);
        pintaLinea(f + 1);
    }
    Flex1->setCurrentCell(r, Flex1->currentColumn(), QItemSelectionModel::ClearAndSelect);
    SinEventosGrid = false;
    SumaDebeHaber();
}

// Ascending by the current column through the lines' Ord keys; a column without a key
// of its own sorts on the keys the lines already hold.
void frmApundterAdo::cmdOrden_Click()
{
    cmdOrden->setEnabled(false);
    cmdAnula->setEnabled(false);
    const bool antes = SinEventosGrid;
    SinEventosGrid = true;
    Flex1->setUpdatesEnabled(false);
    const int codigo = codigoDe(Flex1->currentColumn());
    const bool porTexto = QList<int> { colCdCt, colSec, colDstn, colCon, colConcepto, colCdDo, colTV, colS }.contains(codigo);
    for (int f = 1; f <= numLineas(); ++f) {
        if (porTexto) {
            // Keys are stored in capitals, so upper and lower case sort together.
            ponCelda(f, 106, celda(f, codigo).toUpper());
        } else if (codigo == colVto) {
            const auto d = LeeFecha(celda(f, colVto));
            // Year first makes the order of the text the order of the dates: 5 March 2024 becomes
            // "20240305". A date that does not read gets an empty key.
            ponCelda(f, 106, d ? d->toString(QStringLiteral("yyyyMMdd")) : QString());
        } else if (codigo == colImporte) {
            ponCelda(f, 106, ImporteLinea(linea(f)).texto().replace(QLatin1Char('.'), QLatin1Char(',')));
        }
    }
    // Whole rows move; lines of equal keys keep their order.
    const int ord = columna(106);
    // takeItem hands the items over to this list and leaves the table's cells empty until they are
    // set again below, so nothing may return in between. Moving the items themselves carries along
    // their colours and the exact amounts behind them.
    QList<QList<QTableWidgetItem*>> filas(numLineas());
    for (int f = 0; f < numLineas(); ++f)
        for (int c = 0; c < Flex1->columnCount(); ++c)
            filas[f] << Flex1->takeItem(f, c);
    const auto clave = [ord](const QList<QTableWidgetItem*>& fila) {
        // A line without an item in the key column sorts as an empty key.
        return ord >= 0 && fila.at(ord) ? fila.at(ord)->text() : QString();
    };
    std::stable_sort(filas.begin(), filas.end(),
        [&](const auto& a, const auto& b) { return ClaveOrdenMenor(clave(a), clave(b)); });
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas.at(f).size(); ++c)
            Flex1->setItem(f, c, filas.at(f).at(c));
    if (numLineas() > 0)
        Flex1->setCurrentCell(0, primeraEditable());
    Flex1->scrollToTop();
    Flex1->horizontalScrollBar()->setValue(0);
    Flex1->setUpdatesEnabled(true);
    // cambioCelda is held off here, so it is the grid receiving the focus that enters the first
    // cell, through eventFilter.
    Flex1->setFocus();
    SinEventosGrid = antes;
}

} // namespace velmor
