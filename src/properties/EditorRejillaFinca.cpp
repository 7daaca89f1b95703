/*
 * Shared working of a dialog that edits one property's grid cell by cell. A code box picks the
 * property, through teclaCdFin or the search in buscaFinca, and passes it to the derived window by
 * introCdFin and alEntrarCdFin. The event filter sorts keys, focus and mouse events. Current-cell
 * changes reach cambiaCelda, which calls LeaveCell and then EnterCell. m_fila and m_col hold the
 * dialog's own current cell, which can differ from the table's while a selection is stretched;
 * CeldaNueva tells whether the next character replaces or extends the cell. Widgets must exist
 * before preparaEditor connects them.
 */
#include "properties/EditorRejillaFinca.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "properties/DelegadoRejilla.h"
#include "properties/FunKum.h"
#include "properties/FunMayoresFinca.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

namespace velmor
{

// The widget pointers are still null after this. The derived window has to fill them before it
// calls preparaEditor.
EditorRejillaFinca::EditorRejillaFinca(QWidget* parent)
    : QDialog(parent)
{
}

void EditorRejillaFinca::creaBotones(
    QGroupBox* marco, std::initializer_list<BotonLateral> lista, int ancho, int alto, int paso)
{
    // Tops are counted in twips from 200: with a paso of 600 the buttons start at 200, 800 and
    // 1400. Each new button is also stored through b.boton, so the window's member points to it.
    int y = 200;
    for (const BotonLateral& b : lista) {
        auto* p = new QPushButton(QString::fromUtf8(b.texto), marco);
        p->setObjectName(QLatin1String(b.nombre));
        if (b.icono != QStyle::SP_CustomBase)
            p->setIcon(style()->standardIcon(b.icono));
        p->setToolTip(QString::fromUtf8(b.ayuda));
        p->setGeometry(RectTwips(this, 300, y, ancho, alto));
        *b.boton = p;
        y += paso;
    }
}

QLineEdit* EditorRejillaFinca::muestraColor(
    QWidget* padre, const char* nombre, const QColor& fondo, const QColor& letra)
{
    // The box's palette is where the colours are kept: pintaActual and pintaEditada read Base and
    // Text back from it. Without a valid letra the text colour stays the palette's own.
    auto* t = new QLineEdit(padre);
    t->setObjectName(QLatin1String(nombre));
    QPalette p = t->palette();
    p.setColor(QPalette::Base, fondo);
    if (letra.isValid())
        p.setColor(QPalette::Text, letra);
    t->setPalette(p);
    return t;
}

// Call it once, when Flex1, txtCdFin, cmdSalir and cmdMnuMntos exist, since they are used here
// without a null test. cmdBusca is first needed when F4 is pressed.
void EditorRejillaFinca::preparaEditor(QGroupBox* leyenda)
{
    TxtCelda = muestraColor(leyenda, "TxtCelda", QColor(255, 0, 0), QColor(255, 255, 0));
    txtClrNormal = muestraColor(leyenda, "txtClrNormal", QColor(255, 255, 255));
    txtClrActual = muestraColor(leyenda, "txtClrActual", QColor(255, 255, 0), QColor(0, 0, 255));
    Flex1->setItemDelegate(new DelegadoRejilla(Flex1, [this] { return QPoint(m_col, m_fila); }));

    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    // The previous cell that the signal brings is dropped. cambiaCelda works from m_fila and
    // m_col, which stay at the anchor while a selection is stretched.
    connect(Flex1, &QTableWidget::currentCellChanged, this,
        [this](int fila, int col, int, int) { cambiaCelda(fila, col); });
    txtCdFin->installEventFilter(this);
    // Keys and focus arrive at the table itself, but mouse events arrive at its viewport, so both
    // need the filter.
    Flex1->installEventFilter(this);
    Flex1->viewport()->installEventFilter(this);
    // The shortcut calls the search directly and not through the button, so the button's enabled
    // state has to be tested here.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] {
        if (cmdBusca->isEnabled())
            cmdBusca_Click();
    });
}

bool EditorRejillaFinca::focoPropio(QEvent* e)
{
    // The cast is unchecked, so callers test for FocusIn or FocusOut first.
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

void EditorRejillaFinca::closeEvent(QCloseEvent* e)
{
    // The position is saved and alCerrar runs while the window is still open; the base class then
    // ends the dialog.
    GrabaPosicionForm(this);
    alCerrar();
    QDialog::closeEvent(e);
}

void EditorRejillaFinca::keyPressEvent(QKeyEvent* e)
{
    // Escape belongs to the boxes and the grid; it never closes the window.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

MallaTexto EditorRejillaFinca::malla() const
{
    // A copy of the texts: later edits in the grid do not reach it, and a cell without an item
    // gives an empty text.
    MallaTexto m(Flex1->rowCount(), Flex1->columnCount());
    for (int f = 0; f < m.filas(); ++f)
        for (int c = 0; c < m.columnas(); ++c)
            m.pon(f, c, texto(f, c));
    return m;
}

QString EditorRejillaFinca::texto(int fila, int col) const
{
    const QTableWidgetItem* i = Flex1->item(fila, col);
    return i ? i->text() : QString();
}

int EditorRejillaFinca::ultimaFila() const
{
    return Flex1->rowCount() - 1;
}

int EditorRejillaFinca::ultimaCol() const
{
    return Flex1->columnCount() - 1;
}

void EditorRejillaFinca::pintaCelda(int fila, int col, const QColor& fondo, const QColor& letra)
{
    QTableWidgetItem* i = Flex1->item(fila, col);
    // Fixed cells are left out, so callers may pass any cell, even -1, -1 before there is a
    // current one: the table has no item there.
    if (!i || esFija(fila, col))
        return;
    i->setBackground(fondo);
    if (letra.isValid())
        i->setForeground(letra);
    else
        i->setData(Qt::ForegroundRole, QVariant());
}

void EditorRejillaFinca::pintaActual(int fila, int col)
{
    pintaCelda(
        fila, col, txtClrActual->palette().color(QPalette::Base), txtClrActual->palette().color(QPalette::Text));
}

void EditorRejillaFinca::pintaEditada()
{
    pintaCelda(
        m_fila, m_col, TxtCelda->palette().color(QPalette::Base), TxtCelda->palette().color(QPalette::Text));
}

void EditorRejillaFinca::pintaFondoFila(int fila, int desde, const QColor& fondo)
{
    // Repainting is skipped when the selection has several ranges or one range of more than one
    // row. Several cells within a single row do not stop it.
    const QList<QTableWidgetSelectionRange> r = Flex1->selectedRanges();
    if (r.size() > 1 || (r.size() == 1 && r.first().rowCount() > 1))
        return;
    // The previous state is put back rather than plain true, so a caller that had already stopped
    // the drawing keeps it stopped. esFija is not asked here: desde decides where painting starts.
    const bool dibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    for (int c = desde; c <= ultimaCol(); ++c)
        if (QTableWidgetItem* i = Flex1->item(fila, c))
            i->setBackground(fondo);
    Flex1->setUpdatesEnabled(dibuja);
}

void EditorRejillaFinca::ponerCursor(int fila, int col)
{
    if (fila < 0 || col < 0 || fila > ultimaFila() || col > ultimaCol())
        return;
    // Both marks make extendiendoSeleccion answer false during the move, so cambiaCelda leaves the
    // old cell and enters the new one even if Shift is down or a drag was under way.
    m_arrastrando = false;
    m_cursorPrograma = true;
    Flex1->setCurrentCell(fila, col, QItemSelectionModel::ClearAndSelect);
    m_cursorPrograma = false;
    // The same cell raises nothing; the window's own cell is then already that one.
    m_fila = fila;
    // After a real move cambiaCelda has already set these two, unless EnterCell moved the cursor
    // elsewhere; the requested cell is the one that stays.
    m_col = col;
}

bool EditorRejillaFinca::extendiendoSeleccion() const
{
    // With no cell yet (m_fila at -1) nothing counts as stretching, so the first cell is entered
    // even with Shift held.
    return m_fila >= 0 && !m_cursorPrograma && (m_extiende || m_arrastrando);
}

bool EditorRejillaFinca::enUltimaCelda() const
{
    return m_fila == ultimaFila() && m_col == ultimaCol();
}

void EditorRejillaFinca::cambiaCelda(int fila, int col)
{
    // A selection being stretched keeps the cell where it began.
    if (extendiendoSeleccion())
        return;
    const int antesFila = m_fila;
    const int antesCol = m_col;
    // The members change before LeaveCell runs, so LeaveCell must use its arguments for the old
    // cell: m_fila and m_col already name the new one.
    m_fila = fila;
    m_col = col;
    // The grid may have lost rows or columns since the old cell was entered; a cell that no longer
    // exists is not left.
    if (antesFila >= 0 && antesCol >= 0 && antesFila <= ultimaFila() && antesCol <= ultimaCol())
        LeaveCell(antesFila, antesCol);
    if (fila >= 0 && col >= 0)
        EnterCell();
}

void EditorRejillaFinca::daFocoRejilla()
{
    // Setting the focus on a grid that already has it sends no FocusIn, so the entry is run by
    // hand. Otherwise the event filter runs it, as OtherFocusReason passes focoPropio.
    if (Flex1->hasFocus())
        alRecibirFoco();
    else
        Flex1->setFocus(Qt::OtherFocusReason);
}

void EditorRejillaFinca::alPerderFoco()
{
    LeaveCell(m_fila, m_col);
}

bool EditorRejillaFinca::pulsacionDerecha(QMouseEvent*)
{
    return false;
}

bool EditorRejillaFinca::introEnCelda()
{
    // The first Enter on a fresh cell only turns it to the editing colours; the next one answers
    // true and the caller can go on.
    if (!CeldaNueva)
        return true;
    CeldaNueva = false;
    pintaEditada();
    return false;
}

void EditorRejillaFinca::retrocesoEnCelda()
{
    if (TxtCelda->text().isEmpty())
        return;
    CeldaNueva = false;
    TxtCelda->setText(TxtCelda->text().chopped(1));
    pintaEditada();
}

void EditorRejillaFinca::escapeEnCelda()
{
    // The next character will replace the text again. A first Escape restores the entry text kept
    // under kEtiqueta; a second finds nothing changed and goes to the Undo button.
    CeldaNueva = true;
    pintaActual(m_fila, m_col);
    const QString entrada = TxtCelda->property(kEtiqueta).toString();
    if (TxtCelda->text() != entrada)
        TxtCelda->setText(entrada);
    else
        cmdUndo->setFocus();
}

void EditorRejillaFinca::escribeEnCelda(QChar c)
{
    // On a fresh cell holding 12, typing 5 gives 5, and typing 3 after it gives 53.
    QString nuevo(c);
    if (CeldaNueva) {
        CeldaNueva = false;
        pintaEditada();
    } else {
        nuevo = texto(m_fila, m_col) + nuevo;
    }
    ponTexto(m_fila, m_col, nuevo);
    TxtCelda->setText(nuevo);
}

// Back to the property code. After a modal box the focus may come back only with
// the window's activation, which the code box does not take as an entry: the entry
// runs here.
void EditorRejillaFinca::vuelveACodigo()
{
    txtCdFin->setFocus();
    entraCdFin();
}

void EditorRejillaFinca::entraCdFin()
{
    cmdBusca->setProperty(kEtiqueta, QStringLiteral("CdFin"));
    cmdBusca->setEnabled(true);
    txtCdFin->selectAll();
    // This is the text Escape goes back to, so it is taken anew at each entry.
    txtCdFin->setProperty(kEtiqueta, txtCdFin->text());
    alEntrarCdFin();
}

bool EditorRejillaFinca::teclaCdFin(QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Backspace:
        return false;
    case Qt::Key_Escape:
        if (txtCdFin->text() != txtCdFin->property(kEtiqueta).toString()) {
            txtCdFin->setText(txtCdFin->property(kEtiqueta).toString());
            entraCdFin();
        } else {
            cmdSalir->setFocus();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The code must have exactly three characters and is not padded: 12 is refused without
        // asking the base.
        const QString cdFin = txtCdFin->text().trimmed();
        if (cdFin.size() != 3 || !ExisteFinca(Estado().DaoBaseKum, cdFin))
            lblTxFin->setText(QStringLiteral("Finca INEXISTENTE"));
        else
            introCdFin();
        return true;
    }
    default:
        break;
    }
    if (k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    const QChar c = k->text().at(0);
    const QString t = txtCdFin->text();
    // With the whole code selected a digit replaces it, so a full box still accepts typing. Other
    // printable characters are swallowed by the true below.
    const bool todo = !t.isEmpty() && txtCdFin->selectedText() == t;
    if (c >= u'0' && c <= u'9' && (t.isEmpty() || todo || t.size() < txtCdFin->maxLength()))
        txtCdFin->insert(QString(c));
    return true;
}

void EditorRejillaFinca::buscaFinca()
{
    // A search that is cancelled, or missing, gives 0: the code stays as it was and only the entry
    // steps run.
    const qint64 recno = buscador ? buscador(PeticionBuscaFinca(MayorFincaKum())) : 0;
    if (recno > 0) {
        const QString cdCt = CuentaDeRecno(Estado().ConexionDalVex, recno);
        if (!cdCt.isEmpty()) {
            // The entry below keeps the chosen code and runs its change.
            const QSignalBlocker quieto(txtCdFin);
            txtCdFin->setText(CdFinDeCuenta(cdCt));
        }
    }
    // If the focus really moves, the event filter runs entraCdFin too, so alEntrarCdFin has to
    // bear being run twice in a row.
    txtCdFin->setFocus();
    entraCdFin();
}

bool EditorRejillaFinca::preguntaNo(const QString& t, int antes, int despues)
{
    return MuestraCaja(SaltosDeLinea(antes) + t + SaltosDeLinea(despues), vbYesNo + vbQuestion + vbDefaultButton2, t)
        == vbYes;
}

bool EditorRejillaFinca::permisoGrabar(const QString& t, int antes, int entre, int despues)
{
    return MuestraCaja(SaltosDeLinea(antes) + t + SaltosDeLinea(entre) + QStringLiteral("  Pulsar 'Si' para Grabar.")
                   + SaltosDeLinea(1) + QStringLiteral("  Pulsar 'No' para Continuar") + SaltosDeLinea(despues),
               vbYesNo + vbQuestion, t)
        == vbYes;
}

bool EditorRejillaFinca::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if (o == txtCdFin) {
        if (tipo == QEvent::FocusIn && focoPropio(e))
            entraCdFin();
        else if (tipo == QEvent::KeyPress)
            return teclaCdFin(static_cast<QKeyEvent*>(e));
    } else if (o == Flex1) {
        if (tipo == QEvent::FocusIn && focoPropio(e))
            alRecibirFoco();
        else if (tipo == QEvent::FocusOut && focoPropio(e))
            alPerderFoco();
        else if (tipo == QEvent::KeyRelease)
            m_extiende = false;
        else if (tipo == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Noted before the table handles the key, because the cell change it causes asks
            // extendiendoSeleccion.
            m_extiende = k->modifiers() & Qt::ShiftModifier;
            return teclaRejilla(k);
        }
    } else if (o == Flex1->viewport()
        && (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseMove || tipo == QEvent::MouseButtonRelease)) {
        // Only mouse events are read as such.
        auto* m = static_cast<QMouseEvent*>(e);
        // When the window takes the right button the table never sees the press, so its selection
        // and current cell stay.
        if (tipo == QEvent::MouseButtonPress && m->button() == Qt::RightButton && pulsacionDerecha(m))
            return true;
        if (tipo == QEvent::MouseButtonPress) {
            m_arrastrando = false;
            m_extiende = m->modifiers() & Qt::ShiftModifier;
        } else if (tipo == QEvent::MouseMove && (m->buttons() & Qt::LeftButton)) {
            // Set before the table handles the move, so cells crossed by the drag do not become
            // the dialog's current cell.
            m_arrastrando = true;
        } else if (tipo == QEvent::MouseButtonRelease) {
            m_arrastrando = false;
            m_extiende = false;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace velmor
