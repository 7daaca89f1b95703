// The pre-settlement grid: cells typed in place through the edit buffer, the include
// marker, the lines of one concept joined under their head, and the column widths.

#include "accounting/ConstantesDalVex.h"
#include "core/FunNifCif.h"
#include "properties/FunKum.h"
#include "settlement/frmPreliq.h"
#include "shell/FlexGrid.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace velmor
{

namespace
{

// Property of TxtCelda that keeps the text the cell had when it was entered, which Escape puts
// back.
const char* const kEtiquetaCelda = "etiqueta";
constexpr int kFilasVisiblesPreliq = 11;

QString ayudaColumnaPreliq(int col)
{
    switch (col) {
    case ColTxCoKumPreliq:
        return QStringLiteral("Descripción del Gasto a imprimir en la Liquidación");
    case ColColPreliq:
        return QStringLiteral("Código Columna Reparto Gasto. 0 si es Gasto Particular");
    case ColCdProPreliq:
        return QStringLiteral("Si Código 000, Código Propietario del Gasto Particular");
    default:
        return QString();
    }
}

} // namespace

// Turns off the table's own editors, since cells are edited through TxtCelda: its textChanged runs
// cambiaBuffer, which writes the buffer into the current cell.
void frmPreliq::construyeRejilla()
{
    DefineColumnasFlexPreliq(m_dtsCol, QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_dtsCol);
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setSelectionMode(QAbstractItemView::SingleSelection);
    Flex1->setTabKeyNavigation(false);
    Flex1->installEventFilter(this);
    TxtCelda->setProperty(kEtiquetaCelda, QString());
    connect(TxtCelda, &QLineEdit::textChanged, this, &frmPreliq::cambiaBuffer);
    connect(Flex1, &QTableWidget::currentCellChanged, this,
        [this](int fila, int col, int, int) { cambiaCelda(fila, col); });
    // The table counts rows from 0 and cambiaMarca from 1, hence the added one.
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { cambiaMarca(fila + 1); });
}

// A cell without an item reads as empty text, so callers need no null check.
QString frmPreliq::celda(int fila, int col) const
{
    const QTableWidgetItem* i = Flex1->item(fila, col);
    return i ? i->text() : QString();
}

void frmPreliq::ponCelda(int fila, int col, const QString& t)
{
    if (QTableWidgetItem* i = Flex1->item(fila, col))
        i->setText(t);
}

bool frmPreliq::incluida(int fila) const
{
    return celda(fila, ColMarcaPreliq) == Constantes().DibujoCarita;
}

// A "0" in ColColaPreliq marks the head of a group, and any other value a line joined under one.
// With chkUnion off no line counts as joined.
bool frmPreliq::unida(int fila) const
{
    return chkUnion->isChecked() && celda(fila, ColColaPreliq) != QLatin1String("0");
}

// Exclusion is tested first, so an excluded line keeps txtClrAnu even when it is also joined.
QColor frmPreliq::fondoDeFila(int fila) const
{
    const QLineEdit* m = !incluida(fila) ? txtClrAnu : unida(fila) ? txtClrActual : txtClrNormal;
    return m->palette().color(QPalette::Base);
}

void frmPreliq::colorCelda(int fila, int col, const QLineEdit* muestra, bool conLetra)
{
    QTableWidgetItem* i = Flex1->item(fila, col);
    if (!i)
        return;
    i->setBackground(muestra->palette().color(QPalette::Base));
    if (conLetra)
        i->setForeground(muestra->palette().color(QPalette::Text));
}

void frmPreliq::cambiaCelda(int fila, int col)
{
    if (m_llenando)
        return;
    // The fixed columns take no cursor.
    if (fila >= 0 && col >= 0 && col < ColTxCoKumPreliq) {
        // Moving the cursor emits currentCellChanged again, and that nested call does the leaving
        // and entering; hence the return without touching m_fila and m_col.
        Flex1->setCurrentCell(fila, ColTxCoKumPreliq);
        return;
    }
    const int antesFila = m_fila;
    const int antesCol = m_col;
    // The members must name the new cell before EnterCell fills the buffer, because cambiaBuffer
    // writes to m_fila and m_col. The old cell reaches LeaveCell as arguments.
    m_fila = fila;
    m_col = col;
    if (antesFila >= 0 && antesCol >= 0)
        LeaveCell(antesFila, antesCol);
    if (fila >= 0 && col >= 0)
        EnterCell();
}

// Loads the cell into the buffer and arms PrimeraTecla, so the first character typed replaces the
// text. Does nothing outside state "G".
void frmPreliq::EnterCell()
{
    if (m_estado != QLatin1String("G") || m_fila < 0 || m_col < ColTxCoKumPreliq || m_fila >= Flex1->rowCount())
        return;
    cmdBusca->setEnabled(false);
    m_busca.clear();
    PrimeraTecla = true;
    Flex1->setToolTip(ayudaColumnaPreliq(m_col));
    const QString t = celda(m_fila, m_col);
    TxtCelda->setProperty(kEtiquetaCelda, t);
    // If this changes the buffer, cambiaBuffer runs at once: it writes the text back into the cell
    // and, on the head of an included group, into the group's lines.
    TxtCelda->setText(t);
    lblNormas->setText(Flex1->toolTip());
    MuestraCeldaActualFlex(Flex1, kFilasVisiblesPreliq);
}

void frmPreliq::LeaveCell(int fila, int col)
{
    // The row left may no longer exist if the grid now has fewer rows.
    if (fila < 0 || fila >= Flex1->rowCount() || col < ColTxCoKumPreliq)
        return;
    if (QTableWidgetItem* i = Flex1->item(fila, col))
        i->setData(Qt::ForegroundRole, QVariant());
    // Both codes of the row are reformatted, whichever column is being left; text that is not a
    // number stays as typed.
    for (const int c : { ColCdProPreliq, ColColPreliq })
        if (const QString t = celda(fila, c); EsNumero(t))
            ponCelda(fila, c, Formato000(EnteroDe(t)));
    if (QTableWidgetItem* i = Flex1->item(fila, col))
        i->setBackground(fondoDeFila(fila));
}

// Moves by setCurrentCell, so leaving and entering run through cambiaCelda. On the last cell of
// the last row the cursor stays put.
void frmPreliq::PasaSiguienteCelda()
{
    if (m_fila < 0 || m_col < 0)
        return;
    // The former state is put back at the end, so a caller that had already stopped the painting
    // keeps it stopped.
    const bool dibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    if (m_col < ColumnasPreliq - 1) {
        Flex1->setCurrentCell(m_fila, m_col + 1);
    } else if (m_fila < Flex1->rowCount() - 1) {
        Flex1->setCurrentCell(m_fila + 1, ColTxCoKumPreliq);
        Flex1->horizontalScrollBar()->setValue(0);
    }
    Flex1->setUpdatesEnabled(dibuja);
}

bool frmPreliq::teclaRejilla(QKeyEvent* k)
{
    if (m_estado != QLatin1String("G") || m_fila < 0 || m_col < ColTxCoKumPreliq)
        return false;
    // Both stages must run, so their results are stored before being combined: on an "HO" line the
    // first cancels the key, yet Enter still has to advance in the second.
    const bool cancelada = primeraEtapa(k);
    const bool caracter = segundaEtapa(k);
    return cancelada || caracter || k->key() == Qt::Key_Delete;
}

// Every key: true when its own action in the grid is cancelled.
bool frmPreliq::primeraEtapa(QKeyEvent* k)
{
    if (k->modifiers() & Qt::AltModifier)
        return false;
    // Decides which cells are locked: "HO" lines entirely, other lines when joined under a head,
    // and "GP" lines except in the description and owner columns.
    const QString co = celda(m_fila, ColCoPreliq);
    bool cancela = false;
    if (co == QLatin1String("HO"))
        cancela = true;
    else if (co != QLatin1String("GP"))
        cancela = unida(m_fila);
    else
        cancela = m_col != ColTxCoKumPreliq && m_col != ColCdProPreliq;
    // As first key Delete empties the cell; later it drops the last character, so "12" becomes
    // "1". The change reaches the cell through cambiaBuffer.
    if (!cancela && k->key() == Qt::Key_Delete) {
        if (PrimeraTecla)
            TxtCelda->clear();
        else if (!TxtCelda->text().isEmpty())
            TxtCelda->setText(TxtCelda->text().chopped(1));
        PrimeraTecla = false;
        colorCelda(m_fila, m_col, TxtCelda, true);
    }
    return cancela;
}

// The characters: true for Enter, Backspace, Escape and every typed character.
bool frmPreliq::segundaEtapa(QKeyEvent* k)
{
    const int ultimaFila = Flex1->rowCount() - 1;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first Enter opens the cell for editing with its text kept, so later characters are
        // appended; the next one moves on.
        if (PrimeraTecla) {
            PrimeraTecla = false;
            colorCelda(m_fila, m_col, TxtCelda, true);
        } else if (m_fila != ultimaFila || m_col != ColumnasPreliq - 1) {
            PasaSiguienteCelda();
        }
        return true;
    case Qt::Key_Backspace:
        if (!TxtCelda->text().isEmpty()) {
            PrimeraTecla = false;
            TxtCelda->setText(TxtCelda->text().chopped(1));
            colorCelda(m_fila, m_col, TxtCelda, true);
        }
        return true;
    // Restoring the buffer also restores the cell through cambiaBuffer, and with it the group of
    // an included head. PrimeraTecla is armed again, so the next character replaces the text.
    case Qt::Key_Escape: {
        PrimeraTecla = true;
        colorCelda(m_fila, m_col, txtClrActual, true);
        const QString entrada = TxtCelda->property(kEtiquetaCelda).toString();
        if (TxtCelda->text() != entrada)
            TxtCelda->setText(entrada);
        return true;
    }
    default:
        break;
    }
    // Keys without a printable character and combinations with Ctrl or Alt are not consumed here.
    if (k->text().isEmpty() || !k->text().at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    int tecla = k->text().at(0).unicode();
    if (FiltraTeclaTexto(tecla) == 0)
        return true;
    const QString co = celda(m_fila, ColCoPreliq);
    // Returning true swallows the character, leaving the cell as it was.
    if (!incluida(m_fila) || co == QLatin1String("HO") || (unida(m_fila) && co != QLatin1String("GP")))
        return true;
    // A private expense is charged to its owner, never shared by a column.
    if (co == QLatin1String("GP") && m_col == ColColPreliq)
        return true;
    const QString buffer = TxtCelda->text();
    if (m_col == ColTxCoKumPreliq) {
        tecla = QChar(char16_t(tecla)).toUpper().unicode();
        // A length of 0 means that the description has no limit.
        if (m_largoTxCoKum > 0 && buffer.size() >= m_largoTxCoKum)
            return true;
    } else if (tecla < '0' || tecla > '9' || (!buffer.isEmpty() && !PrimeraTecla && buffer.size() > 2)) {
        // Codes take digits only, three at most: while "012" is being edited a fourth digit is
        // refused, but "5" as first key replaces it all and leaves "5".
        return true;
    }
    QString nuevo = QString(QChar(char16_t(tecla)));
    if (PrimeraTecla) {
        PrimeraTecla = false;
        colorCelda(m_fila, m_col, TxtCelda, true);
    } else {
        nuevo = celda(m_fila, m_col) + nuevo;
    }
    ponCelda(m_fila, m_col, nuevo);
    // A changed buffer fires cambiaBuffer, which is what carries the text to the other lines of a
    // head's group.
    TxtCelda->setText(nuevo);
    return true;
}

// The current cell follows the buffer; the head of an included group carries its
// group along.
void frmPreliq::cambiaBuffer()
{
    // While m_llenando is set, buffer changes must not reach the cells.
    if (m_llenando || m_fila < 0 || m_col < ColTxCoKumPreliq || m_fila >= Flex1->rowCount())
        return;
    const QString t = TxtCelda->text();
    ponCelda(m_fila, m_col, t);
    const QString co = celda(m_fila, ColCoPreliq);
    // Only an included head with a concept code passes its text on; "HO" and "GP" lines stay on
    // their own.
    if (!chkUnion->isChecked() || celda(m_fila, ColColaPreliq) != QLatin1String("0") || co.isEmpty()
        || co == QLatin1String("HO") || co == QLatin1String("GP") || !incluida(m_fila))
        return;
    // Lines are matched by concept code alone, wherever they stand and whether included or not,
    // and only the column being edited is copied.
    for (int r = 0; r < Flex1->rowCount(); ++r)
        if (celda(r, ColCoPreliq) == co)
            ponCelda(r, m_col, t);
}

} // namespace velmor
