// The template window's lines grid: its layout, the cells and their colours, the keys,
// and adding, inserting and deleting lines.

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunOperativa.h"
#include "core/ConsultaBusca.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/frmAsienAdo.h"
#include "shell/FlexGrid.h"
#include "shell/Twips.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace velmor
{

namespace
{

const QColor kNormal(255, 255, 255);
const QColor kNormalLetra(0, 0, 0);
// Background of a line marked DEL; the marks OLD, MOD and ERR share the white of kNormal, so an
// ERR line stands out by its carita cell and not by its colour.
const QColor kAnulado(255, 128, 128);
// Two colour pairs show the state of the current cell: kEdi while it is just entered (m_fresco
// true), kCelda once a key has started to change it.
const QColor kEdi(255, 255, 0);
const QColor kEdiLetra(0, 0, 255);
const QColor kCelda(255, 0, 0);
const QColor kCeldaLetra(255, 255, 0);

// The layout holds widths as text of at least four digits: 300 becomes "0300" and 1170 stays
// "1170".
QString cuatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Help text and lookup target of a cell, in that order; an empty target leaves the cell without a
// lookup.
struct Pista {
    const char* ayuda;
    const char* busca;
};
const QMap<int, Pista>& pistas()
{
    // Built once, on the first call. An id not listed here gets a pair of empty texts from
    // entraCelda.
    static const QMap<int, Pista> p {
        { kColNdLinIgu, { "Nº de Lineas Iguales", "" } },
        { kColTipoMvto, { "Tipo Linea (T/I/M)", "" } },
        { kColCdCt, { "Código de Cuenta", "CDCT" } },
        { kColCdSe, { "Código Sección", "CdSe" } },
        { kColDstn, { "Código Destino", "DSTN" } },
        { kColCdCo, { "Código Concepto", "CdCo" } },
        { kColTxCo, { "Descripción y/o Concepto", "" } },
        { kColTipVto, { "Tipo de Vencimiento", "TVTO" } },
        { kColPts, { "Base(Linea 'T') o Importe Movimiento (Lineas 'M')", "" } },
        { kColDoH, { "Sentido Movimiento", "" } },
        { kColQueImpto, { "Tipo Impuesto", "TIPIMPTO" } },
        { kColTpc1, { "% para el Impuesto 1", "" } },
        { kColTpc2, { "% para el Impuesto 2", "" } },
    };
    return p;
}

const QString kNormasGrid = QStringLiteral(
    "Teclear o Enter: Inicia Edición al final           Alt+'A'='A'ñade     Alt+'I'='I'ntercala");

} // namespace

void frmAsienAdo::GnArrayFlexDelForm(ArrayDtsCol& a, int withDe1W, const QString& getPut)
{
    const ConstantesDalVex& k = Constantes();
    a = ArrayDtsCol();
    // Rows -1 and 0 are headings, the second one carrying the grid's name, so column c of the grid
    // is described by row c + 1. anchoColumna counts on this shift.
    a.fila(-1) = { QStringLiteral("000"), QString(), QString() };
    a.fila(0) = { QStringLiteral("005"), QStringLiteral("FlexPlantilla"), QStringLiteral("0000") };
    // The order of this table is the order of the grid's columns. A width of 0 keeps a column as a
    // data holder that is never edited or checked, such as Recno or TextoMarca. Section and
    // destination get 0 too when the constants say they are not used. The last column is the
    // exception: CeldaNoEditable lets it be entered whatever its width.
    const struct {
        int id;
        const char* titulo;
        int ancho;
    } cols[] = { { 100, ">Recno", 0 }, { 101, "^TextoMarca", 0 }, { 104, "^", 300 }, { 105, "^", 300 },
        { 106, "^Orden", 0 }, { 128, "^Nº=", withDe1W * 3 }, { 103, "^TIM", 300 }, { 118, "<Cd.Cta", 1170 },
        { 119, "<Sec", k.ComoCdSe != 0 ? 405 : 0 }, { 120, "<Dstn", k.ComoDstn != 0 ? 840 : 0 },
        { 121, "<Con", 360 }, { 122, "<Concepto", 1710 }, { 125, "^TV", 330 }, { 126, ">Base o Importe", 1020 },
        { 127, "^S", 270 }, { 107, "<QueImpto", withDe1W * 8 }, { 109, "> % 1", withDe1W * 5 },
        { 110, "> % 2", withDe1W * 5 } };
    const int n = int(std::size(cols));
    // Each title but the last ends in a bar, so that the titles put together form one heading text
    // with the columns separated.
    for (int i = 0; i < n; ++i)
        a.anade(QString::number(cols[i].id),
            QString::fromUtf8(cols[i].titulo) + (i + 1 < n ? QStringLiteral("|") : QString()), cuatro(cols[i].ancho));
    // Anything other than "P" counts as "G". The defaults have to be in place before this call,
    // since it works on the array just filled.
    GetPutArrayFlexGrid(getPut == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
}

int frmAsienAdo::fijas() const { return Flex1->property("ColsFijas").toInt(); }

int frmAsienAdo::idDe(int col) const { return m_col.key(col, -1); }

int frmAsienAdo::numLineas() const { return Flex1->rowCount(); }

// Lines count from 1 and grid rows from 0, hence k - 1. A column the layout lacks, or a cell
// without an item, reads as an empty text, so callers need no check of their own.
QString frmAsienAdo::celda(int k, int id) const
{
    const QTableWidgetItem* it = Flex1->item(k - 1, columna(id));
    return it ? it->text() : QString();
}

void frmAsienAdo::ponCelda(int k, int id, const QString& t)
{
    const int c = columna(id);
    // A layout without this column drops the value silently; the caller is not told.
    if (c < 0)
        return;
    QTableWidgetItem* it = Flex1->item(k - 1, c);
    if (!it) {
        it = new QTableWidgetItem;
        Flex1->setItem(k - 1, c, it);
    }
    it->setText(t);
}

LineaPlantilla frmAsienAdo::linea(int k) const
{
    LineaPlantilla l;
    // Goes through the layout's columns and asks CeldaPlantilla for the matching field of the
    // line. An id without a field gives null and is skipped, so that field keeps its initial
    // value.
    for (int id : m_col.keys())
        if (QString* c = CeldaPlantilla(l, id))
            *c = celda(k, id);
    return l;
}

// The reverse of linea. It adds rows until line k exists but never removes any, so surplus rows of
// a longer template have to be cut elsewhere.
void frmAsienAdo::ponLinea(int k, const LineaPlantilla& l)
{
    if (Flex1->rowCount() < k)
        Flex1->setRowCount(k);
    for (int id : m_col.keys())
        if (QString* c = CeldaPlantilla(const_cast<LineaPlantilla&>(l), id))
            ponCelda(k, id, *c);
}

// The stored width decides, not the one on the screen: from 100 twips on, a column is edited and
// checked. That is why anchoColumna does not let a column shrink below 100, which would take it
// out of the checks.
bool frmAsienAdo::anchoVisible(int col) const { return DiColPgm(m_layout, col, 2).toInt() >= 100; }

QList<int> frmAsienAdo::columnasControladas() const
{
    QList<int> r;
    for (int c = fijas(); c < Flex1->columnCount(); ++c)
        if (anchoVisible(c))
            r << idDe(c);
    return r;
}

// Makes the item when the cell has none, because a colour needs an item to sit on.
void frmAsienAdo::colores(int fila, int col, const QColor& fondo, const QColor& letra)
{
    QTableWidgetItem* it = Flex1->item(fila, col);
    if (!it) {
        it = new QTableWidgetItem;
        Flex1->setItem(fila, col, it);
    }
    it->setBackground(fondo);
    it->setForeground(letra);
}

// Derives the state cells and the colour of line k from its Recno and its mark. Recno "0" means
// not stored yet and gives "N", any other value "V". The carita appears on a new line or on one
// whose mark is not OLD. All field cells are repainted, the current one included, so its editing
// colour has to be put back afterwards.
void frmAsienAdo::PintaLineaGrid(int k)
{
    // A selection over several rows is left as it is.
    const QList<QTableWidgetSelectionRange> sel = Flex1->selectedRanges();
    if (!sel.isEmpty() && sel[0].rowCount() > 1)
        return;
    const QString marca = celda(k, kColMarca);
    const bool nueva = celda(k, kColRecno) == QLatin1String("0");
    ponCelda(k, kColNuevo, nueva ? QStringLiteral("N") : QStringLiteral("V"));
    const QString carita = Constantes().DibujoCarita.isEmpty() ? QString(QChar(174)) : Constantes().DibujoCarita;
    ponCelda(k, kColCarita, nueva || marca != QLatin1String("OLD") ? carita : QString());
    QColor fondo;
    if (marca == QLatin1String("DEL"))
        fondo = kAnulado;
    else if (QStringList { "OLD", "MOD", "ERR" }.contains(marca))
        fondo = kNormal;
    else {
        MuestraCaja(SaltosDeLinea(4) + "Linea " + QString::number(k) + " tiene TextoMarca =<" + marca + "> desconocido."
                + SaltosDeLinea(3),
            vbInformation, QStringLiteral("Error: TextoMarca desconocido: Gracias por avisarnos"));
        return;
    }
    // The earlier setting is put back instead of a plain true, so a caller that holds the drawing
    // still keeps it so.
    const bool redibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    for (int c = fijas(); c < Flex1->columnCount(); ++c)
        colores(k - 1, c, fondo, kNormalLetra);
    Flex1->setUpdatesEnabled(redibuja);
}

bool frmAsienAdo::CeldaNoEditable() const
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    if (r < 0 || c < fijas())
        return true;
    // The last cell of the grid counts as editable even when its column is narrow: SiguienteCelda
    // has no cell to go to from there, and skipping it would leave no cell entered.
    if (r == Flex1->rowCount() - 1 && c == Flex1->columnCount() - 1)
        return false;
    return !anchoVisible(c);
}

// Goes one column right, or from the last column to the first field column of the next row; on the
// very last cell it does nothing. Narrow columns are passed over because entraCelda calls back
// here for each cell that can't be edited.
void frmAsienAdo::SiguienteCelda()
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    int fr = r, fc = c + 1;
    if (c == Flex1->columnCount() - 1) {
        if (r == Flex1->rowCount() - 1)
            return;
        fr = r + 1;
        fc = fijas();
    }
    // The flag keeps cambioCelda from reacting to the move. The leaving and entering are done by
    // hand below, once and in this order.
    m_llenando = true;
    m_pendFila = m_pendCol = -1;
    Flex1->setCurrentCell(fr, fc);
    m_llenando = false;
    dejaCelda(r, c);
    m_pendFila = r;
    m_pendCol = c;
    entraCelda();
}

// Leaving comes first because dejaCelda notes the cell as pending and entraCelda then checks it.
void frmAsienAdo::cambioCelda(int fila, int col, int filaAntes, int colAntes)
{
    if (m_llenando)
        return;
    if (filaAntes >= 0 && colAntes >= 0)
        dejaCelda(filaAntes, colAntes);
    if (fila >= 0 && col >= 0)
        entraCelda();
}

// Puts back the line's colours, formats amounts and percentages, and notes the cell as pending for
// entraCelda to check. Nothing is validated here. While m_llenando is set only the colour and the
// format are done, with no repaint of the line and no pending cell.
void frmAsienAdo::dejaCelda(int fila, int col)
{
    if (fila < 0 || fila >= Flex1->rowCount() || col < fijas())
        return;
    const int k = fila + 1;
    colores(fila, col, celda(k, kColMarca) == QLatin1String("DEL") ? kAnulado : kNormal, kNormalLetra);
    const int id = idDe(col);
    if (id == kColPts)
        ponCelda(k, id, FormateaPtsPlantilla(celda(k, id)));
    else if (id == kColTpc1 || id == kColTpc2)
        ponCelda(k, id, FormateaTpcPlantilla(celda(k, id)));
    if (m_llenando)
        return;
    PintaLineaGrid(k);
    m_pendFila = fila;
    m_pendCol = col;
}

// Works in two passes. With a cell pending it first checks what was left, chooses where the
// current cell must be, clears the pending cell and calls itself. The second pass then opens the
// cell for editing, or skips forward if it can't be edited.
void frmAsienAdo::entraCelda()
{
    if (m_llenando)
        return;
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    // The row is tested against the present row count, as a noted row may be gone by now.
    if (m_pendFila >= 0 && m_pendFila < Flex1->rowCount()) {
        m_llenando = true;
        const int k = m_pendFila + 1;
        bool ok = true;
        int fallo = idDe(m_pendCol);
        if (r == m_pendFila)
            ok = !anchoVisible(m_pendCol) || ControlaCeldaPlantilla(linea(k), fallo, true);
        else
            ok = ControlaLineaPlantilla(linea(k), columnasControladas(), true, &fallo);
        int fr = r, fc = c;
        // A failed check marks the line ERR and takes the user back to the column reported in
        // fallo, whichever cell had been chosen.
        if (!ok) {
            ponCelda(k, kColMarca, QStringLiteral("ERR"));
            ponCelda(k, kColCarita,
                Constantes().DibujoCarita.isEmpty() ? QString(QChar(174)) : Constantes().DibujoCarita);
            fr = m_pendFila;
            fc = columna(fallo);
        }
        Flex1->setCurrentCell(fr, fc);
        // Must be cleared before the call below, or the same check would repeat without end.
        m_pendFila = m_pendCol = -1;
        m_llenando = false;
        entraCelda();
        return;
    }
    m_pendFila = m_pendCol = -1;
    if (CeldaNoEditable()) {
        if (r >= 0 && c >= 0)
            SiguienteCelda();
        return;
    }
    // Fresh means that no key has changed the cell yet; teclaGrid uses it to tell a first key from
    // a later one.
    m_fresco = true;
    colores(r, c, kEdi, kEdiLetra);
    const int id = idDe(c);
    const int k = r + 1;
    // Filling TxtCelda is not typing: without this flag TxtCelda_Change would mark the line MOD
    // just for being entered.
    CargandoDatos = true;
    ponObjetivo(QString());
    const Pista p = pistas().value(id, { "", "" });
    Flex1->setToolTip(QString::fromUtf8(p.ayuda));
    QString t = celda(k, id);
    // When LeeCeldaPlantilla rejects the text, a percentage always starts from "0", but an amount
    // only if it is blank. A percentage "abc" turns into "0", while an amount "abc" stays to be
    // corrected.
    if ((id == kColPts || id == kColTpc1 || id == kColTpc2) && !LeeCeldaPlantilla(id, t)
        && (id != kColPts || t.trimmed().isEmpty()))
        t = QStringLiteral("0");
    TxtCelda->setText(t);
    CargandoDatos = false;
    ponCelda(k, id, t);
    // The text on entry, which Escape brings back.
    m_entrada = t;
    TxtCelda->selectAll();
    ponObjetivo(QString::fromUtf8(p.busca));
    MuestraCeldaActualFlex(Flex1, 9);
    lblNormas1->setText(Flex1->toolTip());
    lblNormas2->setText(kNormasGrid);
}

// Each change of the hidden edit text goes straight to the grid cell and marks the line MOD, so
// the grid is up to date before the cell is left. Nothing here returns the mark to its earlier
// value, not even when the old text comes back.
void frmAsienAdo::TxtCelda_Change()
{
    if (CargandoDatos)
        return;
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    if (r < 0 || c < 0)
        return;
    const int k = r + 1;
    const int id = idDe(c);
    const QString t = TxtCelda->text();
    ponCelda(k, kColMarca, QStringLiteral("MOD"));
    ponCelda(k, id, t);
    cmdGraba->setEnabled(true);
    if (id == kColCdCt && t.size() >= Constantes().LongTit4) {
        RegOperativa reg;
        TraeOperativaTitulo(t, reg, Constantes().LongTit4);
    } else if (id == kColCdCo && t != m_entrada) {
        const Base& b = Estado().ConexionDalVex;
        // Of the concepts that match the typed beginning, the one with the lowest code gives the
        // line its text. It is written over the line's description only if the cell had a code on
        // entry.
        auto q = Consulta(b,
            "SELECT TxCo FROM " + b.tabla(QStringLiteral("Concep")) + " WHERE CdCo LIKE ?" + ClausulaEscape()
                + " ORDER BY CdCo",
            { PatronEmpiezaPor(t) });
        if (q && q->next() && !m_entrada.isEmpty())
            ponCelda(k, kColTxCo, q->value(0).toString());
    }
}

// Returns true when the key is dealt with and must go no further, false to leave it to the normal
// handling. The order of the tests matters: Alt combinations come before the DEL test, so a
// deleted line can still be activated again with Alt+D.
bool frmAsienAdo::teclaGrid(QKeyEvent* e)
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    if (r < 0 || c < 0)
        return false;
    const int k = r + 1;
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (e->modifiers() & Qt::AltModifier) {
        // Alt commands work only before typing starts in the cell. After that they are left to the
        // normal handling; before it, unknown ones are swallowed.
        if (!m_fresco)
            return false;
        if (key == Qt::Key_A || (key == Qt::Key_Down && r == Flex1->rowCount() - 1))
            AnadeLineaAlFinal();
        else if (key == Qt::Key_I)
            IntercalaLinea();
        else if (key == Qt::Key_D && cmdAnula->isEnabled())
            cmdAnula_Propio();
        else if (key == Qt::Key_Down)
            entraCelda();
        return true;
    }
    // A line marked for deletion takes no key, the moving ones included; Enter moves on.
    if (celda(k, kColMarca) == QLatin1String("DEL")) {
        if (enter)
            SiguienteCelda();
        // Tab and Shift+Tab still go through, so the keyboard can leave the grid.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    if (key == Qt::Key_Delete) {
        // On a fresh cell Delete empties it; once editing has begun it takes off the last
        // character, so "1250" becomes "125".
        if (m_fresco)
            TxtCelda->clear();
        else if (!TxtCelda->text().isEmpty())
            TxtCelda->setText(TxtCelda->text().chopped(1));
        m_fresco = false;
        colores(r, c, kCelda, kCeldaLetra);
        lblNormas2->setText(QStringLiteral("Pulsar 'Enter' para ir a la Siguiente Celda"));
        return true;
    }
    if (enter) {
        // Enter takes two steps. The first opens the cell with its text kept, so that what is
        // typed is added at the end; the second moves on. On the last cell of the grid the second
        // only leaves the cell formatted and pending.
        if (m_fresco) {
            m_fresco = false;
            colores(r, c, kCelda, kCeldaLetra);
        } else if (r == Flex1->rowCount() - 1 && c == Flex1->columnCount() - 1) {
            dejaCelda(r, c);
        } else {
            SiguienteCelda();
        }
        return true;
    }
    if (key == Qt::Key_Backspace) {
        if (!TxtCelda->text().isEmpty()) {
            m_fresco = false;
            TxtCelda->setText(TxtCelda->text().chopped(1));
            colores(r, c, kCelda, kCeldaLetra);
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_fresco = true;
        colores(r, c, kEdi, kEdiLetra);
        // The first Escape brings back the text on entry. With nothing to restore, a further one
        // goes to the undo button.
        if (TxtCelda->text() != m_entrada)
            TxtCelda->setText(m_entrada);
        else
            ponFoco(cmdUndo);
        return true;
    }
    const QString s = e->text();
    if (s.isEmpty() || !s.at(0).isPrint())
        return false;
    // Gets the whole new text of the cell, not just the character, or nothing if the character is
    // not accepted. A rejected key is swallowed and leaves the cell as fresh as it was.
    const std::optional<QString> nuevo = TeclaCeldaPlantilla(idDe(c), s.at(0), TxtCelda->text(), m_fresco, k,
        cmbFormu->currentIndex() >= 0 ? cmbFormu->currentText() : QString());
    if (!nuevo)
        return true;
    m_fresco = false;
    colores(r, c, kCelda, kCeldaLetra);
    TxtCelda->setText(*nuevo);
    return true;
}

void frmAsienAdo::copiaFila(int desde, int hacia)
{
    for (int c = 0; c < Flex1->columnCount(); ++c) {
        // The table owns its items, so each one is duplicated, and setItem deletes the one it
        // replaces. A source cell without an item gives an empty one, which clears the target.
        const QTableWidgetItem* de = Flex1->item(desde - 1, c);
        Flex1->setItem(hacia - 1, c, de ? new QTableWidgetItem(*de) : new QTableWidgetItem);
    }
}

// The new line k becomes current on its first field cell, entered afresh once the
// line left (pending) has been checked.
void frmAsienAdo::aLineaNueva(int k)
{
    m_llenando = true;
    Flex1->setCurrentCell(k - 1, fijas());
    // Ends the hold that creceGrid began, so the move to the new line is not taken for a user's
    // move.
    m_llenando = false;
    cmdGraba->setEnabled(true);
    entraCelda();
}

// Leaves the current cell and adds an empty row at the end, the grid held still, which
// becomes current (a selection over several rows ends there); the row that was current.
int frmAsienAdo::creceGrid()
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    // Has to run before m_llenando is set; otherwise the cell left would not be noted as pending
    // and its line would go unchecked.
    dejaCelda(r, c);
    // Still set on return, so that the caller can copy and mark lines undisturbed. Each caller
    // must finish with aLineaNueva, which clears it.
    m_llenando = true;
    Flex1->setRowCount(Flex1->rowCount() + 1);
    Flex1->setCurrentCell(Flex1->rowCount() - 1, c);
    return r;
}

// Line k as a line not stored yet, at its own position.
void frmAsienAdo::marcaLineaNueva(int k)
{
    ponCelda(k, kColRecno, QStringLiteral("0"));
    ponCelda(k, kColMarca, QStringLiteral("MOD"));
    ponCelda(k, kColOrden, QString::number(k));
}

void frmAsienAdo::AnadeLineaAlFinal()
{
    const int r = creceGrid();
    const int n = Flex1->rowCount();
    copiaFila(r + 1, n);
    marcaLineaNueva(n);
    ponCelda(n, kColTipoMvto, QStringLiteral("M"));
    PintaLineaGrid(n);
    aLineaNueva(n);
}

void frmAsienAdo::IntercalaLinea()
{
    const int r = creceGrid();
    const int n = Flex1->rowCount();
    // Runs from the bottom up so that no line is overwritten before it is copied. With four lines
    // and the second current, r is 1 and n is 5: 4 goes to 5, 3 to 4, and 2 to 3, where the copy
    // becomes the new line. That one is painted later, once it is marked.
    for (int k = n; k >= r + 2; --k) {
        copiaFila(k - 1, k);
        if (k != r + 2)
            PintaLineaGrid(k);
    }
    const int nueva = r + 2;
    marcaLineaNueva(nueva);
    ponCelda(nueva, kColPts, FormateaImporte(Importe()));
    PintaLineaGrid(nueva);
    aLineaNueva(nueva);
}

void frmAsienAdo::anchoColumna(int col, int pixeles)
{
    if (m_llenando || Flex1->isColumnHidden(col) || col < 0 || col >= m_layout.ultima())
        return;
    // There are 1440 twips to the inch, so 20 pixels at 96 dpi are 300 twips; the 0.5 rounds to
    // the nearest.
    int twips = int(pixeles * 1440.0 / Flex1->logicalDpiX() + 0.5);
    if (twips < 100) {
        twips = 100;
        // Setting the width from here would bring the change back into this method; the flag stops
        // it at the first test.
        m_llenando = true;
        Flex1->setColumnWidth(col, TwipsAPixeles(Flex1, 100));
        m_llenando = false;
    }
    if (DiColPgm(m_layout, col, 2).toInt() == twips)
        return;
    // Row 0 of the layout is a heading, so column col is at col + 1. The new width is stored at
    // once.
    m_layout.fila(col + 1).e3 = cuatro(twips);
    GetPutArrayFlexGrid(QStringLiteral("P"), m_layout);
}

// ---- Deleting lines ----

void frmAsienAdo::cmdAnula_Propio()
{
    const int r0 = Flex1->currentRow();
    const int c0 = Flex1->currentColumn();
    const bool antes = m_llenando;
    m_llenando = true;
    // Taken before the loop, because moving the current cell there changes the selection.
    const QList<QTableWidgetSelectionRange> sel = Flex1->selectedRanges();
    int desde = r0, hasta = r0;
    if (!sel.isEmpty()) {
        desde = sel[0].topRow();
        hasta = sel[0].bottomRow();
    }
    const QString n = QString::number(hasta - desde + 1);
    if (MuestraCaja(SaltosDeLinea(4) + "¿Está SEGURO de Borrar o Activar" + SaltosDeLinea(1) + "la o las " + n
                + " Lineas Seleccionadas?" + SaltosDeLinea(3),
            vbYesNo + vbQuestion + vbDefaultButton2, "Permiso para BORRAR o Activar " + n + " Lineas")
        == vbYes) {
        for (int r = desde; r <= hasta; ++r) {
            const int k = r + 1;
            // Reduces the selection to one cell. PintaLineaGrid does nothing while several rows
            // are selected, so without this the lines would keep their old colour.
            Flex1->setCurrentCell(r, c0);
            // Each line is switched on its own, so a mixed selection ends up mixed the other way
            // round. A line activated again becomes MOD, even if it was OLD before.
            ponCelda(k, kColMarca, celda(k, kColMarca) == QLatin1String("DEL") ? QStringLiteral("MOD") : QStringLiteral("DEL"));
            PintaLineaGrid(k);
        }
    }
    Flex1->setCurrentCell(r0, c0);
    Flex1->clearSelection();
    m_pendFila = m_pendCol = -1;
    Flex1->setFocus();
    cmdAnula->setEnabled(false);
    cmdGraba->setEnabled(true);
    m_llenando = antes;
    dejaCelda(r0, c0);
    // dejaCelda may have noted the cell again; it is cleared so that the next move does not check
    // a line just marked.
    m_pendFila = m_pendCol = -1;
    if (r0 >= 0 && c0 >= 0)
        colores(r0, c0, kEdi, kEdiLetra);

    // One line not marked DEL is enough to stop here. Only with all of them marked is the deletion
    // of the whole template offered.
    for (int k = 1; k <= numLineas(); ++k)
        if (celda(k, kColMarca) != QLatin1String("DEL"))
            return;
    if (MuestraCaja(SaltosDeLinea(4) + "Asiento sin lineas en su plantilla" + SaltosDeLinea(2)
                + "           ¿DESEA BORRAR LA PLANTILLA?" + SaltosDeLinea(3),
            vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Asiento sin Lineas de Plantilla ¿Se puede borrar?"))
        != vbYes)
        return;
    if (MuestraCaja(SaltosDeLinea(4) + "Ultima Oportunidad:" + SaltosDeLinea(2) + "¿Realmente Anula la Plantilla?"
                + SaltosDeLinea(4),
            vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("¿Desea ANULAR la plantilla?"))
        == vbYes) {
        QStringList recnos;
        // Takes in the lines never stored too, with their Recno "0".
        for (int k = 1; k <= numLineas(); ++k)
            recnos << celda(k, kColRecno);
        BorraPlantilla(texto(1), recnos);
    }
    // Reached with either answer to the last question. A No to the first one returned earlier,
    // with the lines still marked.
    cmdGraba->setEnabled(false);
    vuelveACodigo();
}

} // namespace velmor
