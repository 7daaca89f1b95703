// The concept window's grid: cells, colours, keys and the checks run on leaving.

#include "core/Estado.h"
#include "core/FunNifCif.h"
#include "core/FunTablas.h"
#include "properties/frmConcpto.h"
#include "shell/FlexGrid.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace velmor
{

namespace
{

// Twips. A column stored narrower than this counts as hidden and the cursor skips it; a changed
// width below it is raised to it before being stored.
constexpr int kAnchoMinimo = 100;
constexpr int kFilasVisibles = 9;

QString descripcion(int col)
{
    switch (col) {
    case ColCdCo:
        return QStringLiteral("Código del Concepto Contable");
    case ColTxCoCon:
        return QStringLiteral("Descripción del Concepto Contable");
    case ColNdColumna:
        return QStringLiteral("Columna donde se Reparte el Gasto");
    case ColTxCoKUM:
        return QStringLiteral("Concepto a Imprimir en las Liquidaciones");
    default:
        return QString();
    }
}

} // namespace

// Writing to an existing cell changes its text alone, so flags and alignment are settled once,
// when the item is created. Cells left of PrimeraColDatos get no flags and can be neither selected
// nor edited. After setItem the grid owns the new item.
void frmConcpto::ponTexto(int fila, int col, const QString& t)
{
    if (QTableWidgetItem* i = Flex1->item(fila, col)) {
        i->setText(t);
        return;
    }
    auto* i = new QTableWidgetItem(t);
    i->setFlags(col < PrimeraColDatos ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The layout array runs one ahead of the grid, so column 3 reads entry 4. The first character
    // of the title gives the alignment: '^' centred, '>' right, anything else left.
    const QString titulo = m_dtsCol.fila(col + 1).e2;
    const Qt::Alignment a = titulo.startsWith(QLatin1Char('^')) ? Qt::AlignHCenter
        : titulo.startsWith(QLatin1Char('>'))                   ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    i->setTextAlignment(a | Qt::AlignVCenter);
    Flex1->setItem(fila, col, i);
}

// The colours come from sample boxes in the window: state "E" takes the base colour of txtClrCan,
// "A" that of txtClrAnu, and any other state, empty included, that of txtClrNormal.
QColor frmConcpto::fondoDeFila(int fila) const
{
    const QString estado = texto(fila, ColEstado);
    const QLineEdit* muestra = estado == QLatin1String("E") ? txtClrCan
        : estado == QLatin1String("A")                      ? txtClrAnu
                                                            : txtClrNormal;
    return muestra->palette().color(QPalette::Base);
}

bool frmConcpto::esFija(int, int col) const
{
    return col < PrimeraColDatos;
}

void frmConcpto::PintaFila(int fila)
{
    // The previous value is put back rather than false, because EnterCell calls this with the flag
    // already raised and lowers it itself later.
    const bool ignora = IgnoraEventos;
    IgnoraEventos = true;
    pintaFondoFila(fila, PrimeraColDatos, fondoDeFila(fila));
    IgnoraEventos = ignora;
}

// The last member lets the checks ask whether a column is too narrow to be entered. It captures
// this, so the context must not outlive the window.
ContextoConcepto frmConcpto::contexto()
{
    return { Estado().DaoBaseKum, txtCdFin->text().trimmed(), DibujoCaritaKum(),
        [this](int col) { return DiColPgm(m_dtsCol, col, 2).toInt() < kAnchoMinimo; } };
}

// The checks work on m, and of its cells only the state and the mark are carried back to the grid.
void frmConcpto::copiaEstado(const MallaTexto& m, int fila)
{
    ponTexto(fila, ColEstado, m.celda(fila, ColEstado));
    ponTexto(fila, ColMarca, m.celda(fila, ColMarca));
}

bool frmConcpto::DebeSaltarCelda() const
{
    if (m_fila < 0 || m_col < PrimeraColDatos)
        return true;
    // The last cell is never skipped, even in a narrow column. This ends the chain in which
    // EnterCell and PasaSiguienteCelda call each other across hidden columns, since no cell
    // follows it.
    if (m_fila == ultimaFila() && m_col == ColumnasConcepto - 1)
        return false;
    return DiColPgm(m_dtsCol, m_col, 2).toInt() < kAnchoMinimo;
}

// Goes one column right, or from the last column to the first data column of the next row; on the
// last cell it stays put. The move is made with IgnoraEventos raised and EnterCell is then called
// directly, once the pending cell is right.
void frmConcpto::PasaSiguienteCelda()
{
    const bool dibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    const int fila = m_fila;
    const int col = m_col;
    int destinoFila = fila;
    int destinoCol = col;
    if (col < ColumnasConcepto - 1) {
        destinoCol = col + 1;
    } else if (fila < ultimaFila()) {
        destinoFila = fila + 1;
        destinoCol = PrimeraColDatos;
        Flex1->horizontalScrollBar()->setValue(0);
    }
    IgnoraEventos = true;
    CeldaPendiente = QPoint(-33, -33);
    ponerCursor(destinoFila, destinoCol);
    IgnoraEventos = false;
    Flex1->setUpdatesEnabled(dibuja);
    // x holds the column and y the row. Recording the cell just left makes EnterCell check it;
    // after a wrap from row 2 to row 3 the rows differ, so the whole of row 2 is checked.
    CeldaPendiente = QPoint(col, fila);
    EnterCell();
}

// Entry has two phases: the cell left behind is checked, which may send the cursor back to it, and
// then the current cell is loaded into TxtCelda. A pending cell of (-33, -33) means there is
// nothing to check.
void frmConcpto::EnterCell()
{
    if (IgnoraEventos || m_fila < 0 || m_col < 0)
        return;
    if (CeldaPendiente.x() >= 0 && CeldaPendiente.y() >= 0) {
        Flex1->setUpdatesEnabled(false);
        IgnoraEventos = true;
        const int pendiente = CeldaPendiente.y();
        MallaTexto m = malla();
        bool bien = false;
        // Within a row only the cell left is checked; a change of row checks the whole row. If the
        // row fails, the column held in col after the check is where the cursor returns.
        if (pendiente == m_fila) {
            bien = CompruebaCeldaConcepto(m, pendiente, CeldaPendiente.x(), true, contexto());
        } else {
            int col = CeldaPendiente.x();
            bien = CompruebaFilaConcepto(m, pendiente, false, contexto(), &col);
            if (!bien)
                CeldaPendiente.setX(col);
        }
        copiaEstado(m, pendiente);
        if (!bien)
            ponerCursor(CeldaPendiente.y(), CeldaPendiente.x());
        MuestraCeldaActualFlex(Flex1, kFilasVisibles);
        PintaFila(pendiente);
        Flex1->setUpdatesEnabled(true);
        CeldaPendiente = QPoint(-33, -33);
        IgnoraEventos = false;
    }
    if (DebeSaltarCelda()) {
        PasaSiguienteCelda();
        CeldaPendiente = QPoint(-33, -33);
        return;
    }
    // Read only at this point, because a failed check may have moved the cursor.
    const int fila = m_fila;
    const int col = m_col;
    MuestraCeldaActualFlex(Flex1, kFilasVisibles);
    // While this is true, teclaRejilla waives the three-digit limit and upper-cases the letter
    // typed in ColTxCoKUM.
    CeldaNueva = true;
    if (!Flex1->hasFocus()) {
        // Makes alRecibirFoco return at once; otherwise taking the focus would start EnterCell
        // again inside itself.
        m_enEntrada = true;
        Flex1->setFocus(Qt::OtherFocusReason);
        m_enEntrada = false;
    }
    CeldaPendiente = QPoint(-33, -33);
    pintaActual(fila, col);
    cmdBusca->setEnabled(false);
    cmdBusca->setProperty(kEtiqueta, QString());

    // Loading the box is not an edit: cambiaBuffer does nothing while SinMarcar is raised, so
    // merely visiting a cell neither marks the row nor enables saving.
    SinMarcar = true;
    TxtCelda->setText(texto(fila, col));
    Flex1->setToolTip(descripcion(col));
    if (col == ColNdColumna) {
        cmdBusca->setEnabled(true);
        cmdBusca->setProperty(kEtiqueta, QStringLiteral("CdCol"));
    }
    SinMarcar = false;

    ponTexto(fila, col, TxtCelda->text());
    TxtCelda->setProperty(kEtiqueta, texto(fila, col));
    TxtCelda->selectAll();
    lblNormas->setText(Flex1->toolTip());
    if (!cmdBusca->property(kEtiqueta).toString().isEmpty())
        cmdBusca->setEnabled(true);
    MuestraCeldaActualFlex(Flex1, kFilasVisibles);
}

void frmConcpto::LeaveCell(int fila, int col)
{
    if (fila < 0 || col < PrimeraColDatos || fila > ultimaFila())
        return;
    const bool dibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    // Only numeric text is reformatted; anything else stays as typed.
    if (col == ColNdColumna && EsNumero(texto(fila, col)))
        ponTexto(fila, col, Formato000(EnteroDe(texto(fila, col))));
    pintaCelda(fila, col, fondoDeFila(fila));
    Flex1->setUpdatesEnabled(dibuja);
    // Moves made under IgnoraEventos still format and repaint the cell, but leave no pending check
    // behind.
    if (IgnoraEventos)
        return;
    PintaFila(fila);
    // A check is queued only while the grid keeps the focus, so going to a button or another box
    // does not queue one.
    if (QApplication::focusWidget() == Flex1)
        CeldaPendiente = QPoint(col, fila);
}

// Drops any pending cell first, so returning to the grid loads the current cell without checking
// an earlier one.
void frmConcpto::alRecibirFoco()
{
    if (m_enEntrada)
        return;
    CeldaPendiente = QPoint(-33, -33);
    EnterCell();
}

void frmConcpto::alPerderFoco()
{
    LeaveCell(m_fila, m_col);
    bool cambiado = false;
    // Stores the widths changed on screen. A column dragged to 40 twips is widened to 100 and
    // stored as "0100"; one stored as "0000" and still at 0 on screen matches and stays hidden.
    for (int c = 0; c < ColumnasConcepto; ++c) {
        const int enPantalla = AnchoColumnaTwips(Flex1, c);
        if (enPantalla == DiColPgm(m_dtsCol, c, 2).toInt())
            continue;
        const int ancho = qMax(enPantalla, kAnchoMinimo);
        if (ancho != enPantalla)
            Flex1->setColumnWidth(c, TwipsAPixeles(this, ancho));
        m_dtsCol.fila(c + 1).e3 = QStringLiteral("%1").arg(ancho, 4, 10, QLatin1Char('0'));
        cambiado = true;
    }
    if (cambiado)
        GetPutArrayFlexGrid(QStringLiteral("P"), m_dtsCol);
}

// Returns true when the key is dealt with, which includes keys swallowed without effect, and false
// to leave it to the caller.
bool frmConcpto::teclaRejilla(QKeyEvent* k)
{
    if (m_fila < 0 || m_col < 0)
        return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (introEnCelda() && !enUltimaCelda())
            PasaSiguienteCelda();
        return true;
    }
    if (k->key() == Qt::Key_Backspace) {
        retrocesoEnCelda();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        escapeEnCelda();
        return true;
    }
    // Keys without printable text and combinations with Ctrl or Alt are not cell input and are
    // left unhandled.
    if (k->text().isEmpty() || !k->text().at(0).isPrint()
        || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    int tecla = k->text().at(0).unicode();
    if (FiltraTeclaTexto(tecla) == 0 || m_col == ColCdCo || m_col == ColTxCoCon)
        return true;
    const QString buffer = TxtCelda->text();
    // Digits only, three at most: with "012" in the box a fourth digit is swallowed, unless the
    // cell has just been entered.
    if (m_col == ColNdColumna) {
        if (tecla < '0' || tecla > '9' || (!buffer.isEmpty() && !CeldaNueva && buffer.size() >= 3))
            return true;
    } else if (m_col == ColTxCoKUM) {
        // The first letter is upper-cased; later ones are accepted until the text fills the
        // database field. A size of zero or less sets no limit.
        if (buffer.isEmpty() || CeldaNueva)
            tecla = QChar(char16_t(tecla)).toUpper().unicode();
        else if (const int ancho
                 = TamanoCampo(Estado().DaoBaseKum, QStringLiteral("Concpto"), QStringLiteral("TxCoKUM"));
                 ancho > 0 && buffer.size() >= ancho)
            return true;
    }
    escribeEnCelda(QChar(char16_t(tecla)));
    return true;
}

// Each edit goes to the grid at once and marks the row. From then on the user can save or undo,
// but not leave.
void frmConcpto::cambiaBuffer()
{
    if (m_fila < 0 || m_col == ColCdCo || m_col == ColTxCoCon || m_col < PrimeraColDatos || SinMarcar)
        return;
    ponTexto(m_fila, m_col, TxtCelda->text());
    ponTexto(m_fila, ColMarca, DibujoCaritaKum());
    cmdGraba->setEnabled(true);
    cmdUndo->setEnabled(true);
    cmdSalir->setEnabled(false);
    cmdAnula->setEnabled(false);
}

void frmConcpto::cambiaSeleccion()
{
    cmdAnula->setEnabled(false);
    cmdOrden->setEnabled(false);
    const QList<QTableWidgetSelectionRange> r = Flex1->selectedRanges();
    // A single cell enables neither button. One column by four rows enables both; two columns by
    // one row enables cmdAnula alone.
    if (r.size() != 1 || (r.first().rowCount() == 1 && r.first().columnCount() == 1))
        return;
    cmdAnula->setEnabled(true);
    if (r.first().columnCount() == 1 && r.first().rowCount() > 1)
        cmdOrden->setEnabled(true);
}

} // namespace velmor
