/*
 * Lets the user change the column layout of a stored grid: order, title, width and alignment. It
 * starts with a list of grids; choosing one loads its layout into m_array, which fills both the
 * preview m_externo and the editing grid m_flex, with one row for each column. Typed changes stay
 * in m_flex and hide the preview; verFlex checks them, rebuilds m_array and shows the preview
 * again, and only then can graba store it. Cell moves are validated late, through m_pendiente, and
 * m_moviendo marks the moves made by the code itself.
 */
#include "shell/frmConfFlexAdo.h"

#include "core/Mensajes.h"
#include "shell/Colocacion.h"
#include "shell/FunVentanas.h"
#include "shell/FlexGrid.h"
#include "shell/ListaDesplegada.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

namespace velmor {

namespace {

// The values index the colour tables in colorea, so both must keep the same order.
enum Colores { cNormal = 0, cEntrada = 1, cEdicion = 2 };

QToolButton* boton(QWidget* padre, QStyle::StandardPixmap icono, const QString& ayuda)
{
    QToolButton* b = BotonDibujo(padre, padre->style()->standardIcon(icono), ayuda);
    b->setIconSize(QSize(32, 32));
    return b;
}

// The editing grid's format string: a column's mark aligns its header and its cells.
const QString kFormato
    = QStringLiteral("^TextoMarca|^OrdenPgm|^|^OrdenPanta|<Titulo de la Columna|^Ancho|^Ajuste");

// Only the columns that can be edited have a text; the empty one clears the tooltip.
QString ayudaDeColumna(int c)
{
    switch (c) {
    case cfOrdenPanta: return QStringLiteral("Indicar Numero de Orden en que se desea que aparezca esta columna");
    case cfTitulo: return QStringLiteral("Indicar el Titulo de la Cabecera de la Columna");
    case cfAncho: return QStringLiteral("Indicar el Ancho de la Columna");
    case cfAjuste: return QStringLiteral("El texto de la Columna aparecerá: 'C'entrado, 'D'erecha o 'I'zquierda");
    default: return {};
    }
}

} // namespace

// Builds the controls of both stages and then hides all but those of the choosing stage.
// CargaFlexElegido brings in the rest.
frmConfFlexAdo::frmConfFlexAdo(QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("frmConfFlexAdo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Configurador del MsFlexGrid --> "));
    m_marco = new QGroupBox(QStringLiteral("Seleccionar Flex a Modificar"), this);
    m_lista = new QComboBox(m_marco);
    m_lista->setToolTip(QStringLiteral("Seleccionar Flex que se desea Modificar"));
    m_lista->installEventFilter(this);

    m_flex = new QTableWidget(this);
    // No cell editor ever opens: the keys reach tecla through the event filter, and it writes the
    // cell text itself.
    m_flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flex->setSelectionMode(QAbstractItemView::NoSelection);
    m_flex->verticalHeader()->hide();
    m_flex->setColumnCount(cfColumnas);
    const QStringList formato = kFormato.split(QLatin1Char('|'));
    for (int c = 0; c < cfColumnas; ++c) {
        // The first character of each piece is the alignment mark and the rest is the title:
        // "^Ancho" gives a centred "Ancho", and a lone "^" an empty title.
        auto* h = new QTableWidgetItem(formato[c].mid(1));
        h->setTextAlignment(AlineacionDeMarca(formato[c].front()) | Qt::AlignVCenter);
        m_flex->setHorizontalHeaderItem(c, h);
    }
    const int anchos[cfColumnas] = {0, 850, 300, 1000, 3200, 650, 650};
    for (int c = 0; c < cfColumnas; ++c)
        m_flex->setColumnWidth(c, Pixels(this, anchos[c]));
    // Hidden, but in use: it holds "MOD" or "ERR" for each row, from which pintaMarcaLinea picks
    // the icon.
    m_flex->setColumnHidden(cfMarca, true);
    // At least 285 twips, and more when the font needs it, so that text is not cut off.
    m_flex->verticalHeader()->setDefaultSectionSize(qMax(Pixels(this, 285), fontMetrics().height() + 4));
    m_flex->installEventFilter(this);
    m_externo = new QTableWidget(this);
    m_externo->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_salir = boton(this, QStyle::SP_DialogCloseButton, QStringLiteral("Graba Cambios(SI LOS HAY) y Sale del Programa"));
    m_graba = boton(this, QStyle::SP_DialogSaveButton, QStringLiteral("Graba los datos del Aisento Nuevo y/o Modificado"));
    m_undo = boton(this, QStyle::SP_DialogCancelButton, QStringLiteral("Anula Modificaciones y/o Digitaciones"));
    m_ver = boton(this, QStyle::SP_FileDialogContentsView, QStringLiteral("Visualiza el Flex con la Configuración indicada."));

    m_flex->setGeometry(0, 0, Pixels(this, 6945), Pixels(this, 4920));
    m_externo->setGeometry(0, Pixels(this, 4950), Pixels(this, 7800), Pixels(this, 855));
    // The step depends on the button just placed, which gives tops of 180, 1005, 1860 and 2640
    // twips.
    int y = 180;
    for (QToolButton* b : {m_salir, m_graba, m_undo, m_ver}) {
        b->setGeometry(Pixels(this, 7110), Pixels(this, y), Pixels(this, 650), Pixels(this, 650));
        y += b == m_graba ? 855 : b == m_salir ? 825 : 780;
    }
    resize(Pixels(this, 7956), Pixels(this, 5880));
    ColocaFormulario(this, 0);

    // This signal comes only from a choice by the user, so clearing the selection in code loads
    // nothing.
    connect(m_lista, &QComboBox::activated, this, &frmConfFlexAdo::CargaFlexElegido);
    connect(m_flex, &QTableWidget::currentCellChanged, this, &frmConfFlexAdo::celdaCambia);
    // A double click acts as Enter: it starts the edit of a cell just entered, or moves on from
    // one already being edited.
    connect(m_flex, &QTableWidget::cellDoubleClicked, this, [this] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        tecla(&enter);
    });
    connect(m_salir, &QToolButton::clicked, this, &frmConfFlexAdo::cierra);
    connect(m_graba, &QToolButton::clicked, this, &frmConfFlexAdo::graba);
    connect(m_undo, &QToolButton::clicked, this, &frmConfFlexAdo::deshace);
    connect(m_ver, &QToolButton::clicked, this, &frmConfFlexAdo::verFlex);

    // Choosing stage: only the list and the close button.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->hide();
    const QStringList nombres = ListaDeFlex();
    m_hayFlex = !nombres.isEmpty();
    // With no grids to offer, the window stays bare; showEvent gives the notice and closes it.
    if (!m_hayFlex)
        return;
    // As wide as its widest name, then 850 twips more; the frame 800 more than the list.
    int ancho = 0;
    for (const QString& n : nombres)
        ancho = qMax(ancho, Twips(this, fontMetrics().horizontalAdvance(n)));
    m_lista->addItems(nombres);
    // Nothing is chosen beforehand, so that loading waits for the user.
    m_lista->setCurrentIndex(-1);
    // With a widest name of 1500 twips the list gets 2350 and the frame 3150.
    ancho += 850;
    m_lista->setGeometry(Pixels(this, 400), Pixels(this, 300), Pixels(this, ancho), m_lista->sizeHint().height());
    m_marco->setGeometry(Pixels(this, 2000), Pixels(this, 500), Pixels(this, ancho + 800), Pixels(this, 2000));
    m_marco->show();
    m_salir->show();
    // The window ends at the bottom of the frame for now; muestraFlexExterno gives it its full
    // height later.
    resize(width(), m_marco->geometry().bottom() + 1);
    setWindowTitle(m_marco->title());
}

// The start-up work is done on the first showing only. The close is queued, so that it does not
// happen inside the show event.
void frmConfFlexAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_activado)
        return;
    m_activado = true;
    if (m_hayFlex) {
        m_lista->setFocus();
        return;
    }
    AvisaSinFlex();
    QMetaObject::invokeMethod(this, &frmConfFlexAdo::cierra, Qt::QueuedConnection);
}

// The number of fixed columns travels as a property of the preview grid; while it is not set it
// reads as 0.
int frmConfFlexAdo::fijas() const { return m_externo->property("ColsFijas").toInt(); }

// Passes from the choosing stage to the editing stage. If the layout cannot be loaded, it tells
// the user and closes the dialog.
void frmConfFlexAdo::CargaFlexElegido()
{
    const QString entrada = m_lista->currentText();
    if (entrada.isEmpty())
        return;
    for (QWidget* w : {static_cast<QWidget*>(m_flex), static_cast<QWidget*>(m_externo),
                       static_cast<QWidget*>(m_graba), static_cast<QWidget*>(m_undo), static_cast<QWidget*>(m_ver)})
        w->show();
    m_marco->hide();
    m_nombre = m_entrada = entrada;
    setWindowTitle(QStringLiteral("Modificación del MsFlexGrid --> ") + entrada);
    QString alias;
    // The qualifier is needed: inside the class the plain name would find this method, not the
    // free function.
    if (velmor::CargaFlexElegido(entrada, m_array, alias) != CargaFlex::Cargado) {
        AvisaFlexNoUtilizado(entrada);
        return cierra();
    }
    // From here on the name used for building the layout and in the undo question is the one the
    // loader returned.
    m_nombre = alias;
    muestraFlexExterno();
    rellenaFlexDelForm();
    m_salir->setEnabled(true);
    // Has to follow muestraFlexExterno, which enables saving. Nothing has been changed yet, so
    // only leaving is offered.
    m_graba->setEnabled(false);
    m_undo->setEnabled(false);
    m_flex->setFocus();
}

// Draws the layout in m_array as a one-row sample under the editing grid. Being up to date, it
// disables the preview button and enables saving.
void frmConfFlexAdo::muestraFlexExterno()
{
    PreparaFlexGrid(m_externo, m_array);
    // Removes any width limits on the grid, which would otherwise override the geometry set below.
    m_externo->setMinimumWidth(0);
    m_externo->setMaximumWidth(QWIDGETSIZE_MAX);
    // Tells cierra that the window has its full height, so that its position may be saved.
    m_conVista = true;
    resize(width(), m_externo->y() + m_externo->height());
    m_externo->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int i = 1; i <= m_array.ultima(); ++i)
        m_externo->setItem(0, i - 1, new QTableWidgetItem(m_array.fila(i).e1));
    // Entry 0 describes the whole grid, and its e3 is the total width in twips; the columns are
    // entries 1 to ultima().
    const int natural = Pixels(this, m_array.fila(0).e3.toInt());
    // A layout narrower than the editing grid is centred under it: 301 pixels under 463 start at
    // 81. A wider one gets the width of the editing grid.
    if (m_flex->width() >= natural)
        m_externo->setGeometry((m_flex->width() - natural) / 2, m_externo->y(), natural, m_externo->height());
    else
        m_externo->setGeometry(m_flex->x(), m_externo->y(), m_flex->width(), m_externo->height());
    m_externo->show();
    m_ver->setEnabled(false);
    m_graba->setEnabled(true);
}

// Rebuilds the editing grid from m_array. The flag keeps the cursor moves made here from being
// taken as the user's, so the first cell has to be entered by hand at the end.
void frmConfFlexAdo::rellenaFlexDelForm()
{
    m_moviendo = true;
    m_flex->setCurrentCell(-1, -1);
    m_flex->setRowCount(0);
    const QList<FilaConfFlex> filas = FilasDeDisposicion(m_array);
    m_flex->setRowCount(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r) {
        const FilaConfFlex& f = filas[r];
        // The texts must follow the order of the grid's columns; the empty one is the icon column.
        const QString textos[cfColumnas] = {f.marca, f.colPgm, QString(), f.orden, f.titulo, f.ancho, f.ajuste};
        for (int c = 0; c < cfColumnas; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setTextAlignment(Qt::Alignment(m_flex->horizontalHeaderItem(c)->textAlignment()));
            // The columns before cfOrdenPanta are drawn like buttons because they cannot be
            // edited.
            if (c < cfOrdenPanta)
                item->setBackground(palette().button());
            m_flex->setItem(r, c, item);
        }
    }
    m_flex->setCurrentCell(0, cfOrdenPanta);
    m_moviendo = false;
    // A pending check would point to a row of the previous contents.
    m_pendiente = kNinguna;
    if (!filas.isEmpty())
        entraCelda(0, cfOrdenPanta);
    m_flex->setFocus();
}

// Reads a row back into the form that the validation and layout functions take. A cell without an
// item counts as empty text.
FilaConfFlex frmConfFlexAdo::filaDeGrid(int r) const
{
    auto t = [&](int c) { return m_flex->item(r, c) ? m_flex->item(r, c)->text() : QString(); };
    return {t(cfMarca), t(cfOrdenPgm), t(cfOrdenPanta), t(cfTitulo), t(cfAncho), t(cfAjuste)};
}

QList<FilaConfFlex> frmConfFlexAdo::filasDeGrid() const
{
    QList<FilaConfFlex> r;
    for (int i = 0; i < m_flex->rowCount(); ++i)
        r << filaDeGrid(i);
    return r;
}

// Yellow with blue text marks the cell just entered, red with yellow text the one being edited.
// Normal uses empty brushes, which give the cell back the colours of the style.
void frmConfFlexAdo::colorea(int r, int c, int modo)
{
    QTableWidgetItem* item = m_flex->item(r, c);
    if (!item)
        return;
    static const QColor fondos[] = {QColor(), QColor(255, 255, 0), QColor(255, 0, 0)};
    static const QColor letras[] = {QColor(), QColor(0, 0, 255), QColor(255, 255, 0)};
    item->setBackground(modo == cNormal ? QBrush() : QBrush(fondos[modo]));
    item->setForeground(modo == cNormal ? QBrush() : QBrush(letras[modo]));
}

// Sets the row's icon from its marker and clears the cell colours. A row without a marker gets an
// empty icon, which removes an earlier one.
void frmConfFlexAdo::pintaMarcaLinea(int r)
{
    if (r < 0 || !m_flex->item(r, cfDibujo))
        return;
    // The earlier value is put back at the end, not false, because callers may already be inside a
    // move of their own.
    const bool antes = m_moviendo;
    m_moviendo = true;
    const QString marca = m_flex->item(r, cfMarca)->text();
    QIcon icono;
    if (marca == QLatin1String("MOD"))
        icono = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    else if (marca == QLatin1String("ERR"))
        icono = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    m_flex->item(r, cfDibujo)->setIcon(icono);
    for (int c = cfOrdenPanta; c < cfColumnas; ++c)
        colorea(r, c, cNormal);
    m_moviendo = antes;
}

// Moves the cursor without entering the new cell; the cell left is still put in its normal form.
void frmConfFlexAdo::ponCursor(int r, int c)
{
    const bool antes = m_moviendo;
    m_moviendo = true;
    m_flex->setCurrentCell(r, c);
    m_moviendo = antes;
}

void frmConfFlexAdo::celdaCambia(int fila, int columna, int filaAntes, int columnaAntes)
{
    // The cell left takes its normal form also when the window moves the cursor itself.
    dejaCelda(filaAntes, columnaAntes);
    entraCelda(fila, columna);
}

// Puts the order or width just left into normal form. If the user made the move, it also notes the
// cell for checking; the check itself waits for entraCelda, which knows where the cursor went.
void frmConfFlexAdo::dejaCelda(int r, int c)
{
    if (r < 0 || c < cfOrdenPanta || !m_flex->item(r, c))
        return;
    colorea(r, c, cNormal);
    const bool copia = m_moviendo;
    m_moviendo = true;
    if (c == cfOrdenPanta)
        m_flex->item(r, c)->setText(NormalizaOrden(m_flex->item(r, c)->text()));
    else if (c == cfAncho)
        m_flex->item(r, c)->setText(NormalizaAncho(m_flex->item(r, c)->text()));
    m_moviendo = copia;
    if (m_moviendo)
        return;
    pintaMarcaLinea(r);
    // Noted only while the grid keeps the focus, so going to a button does not bring the cursor
    // back to a faulty cell.
    if (m_flex->hasFocus())
        m_pendiente = QPoint(r, c);
}

// First settles the check of the cell left behind, then prepares the new one. If the check fails,
// the cursor goes back to the faulty cell, and that is the one entered.
void frmConfFlexAdo::entraCelda(int r, int c)
{
    if (m_moviendo || r < 0 || c < 0)
        return;
    // In m_pendiente x is the row and y the column. Moving to another row checks the whole line
    // left behind; moving within the row checks just that cell.
    if (m_pendiente != kNinguna) {
        const QPoint p = m_pendiente;
        m_moviendo = true;
        m_flex->setUpdatesEnabled(false);
        const int n = m_array.ultima();
        int falla = -1;
        if (r != p.x())
            falla = ValidaLinea(p.x() + 1, filaDeGrid(p.x()), fijas(), n);
        else if (!ValidaCelda(p.x() + 1, p.y(), filaDeGrid(p.x()), fijas(), n))
            falla = p.y();
        if (falla >= 0) {
            // The validators count rows from 1, but p.x() counts from 0 as the grid does.
            m_flex->item(p.x(), cfMarca)->setText(QStringLiteral("ERR"));
            m_flex->setCurrentCell(p.x(), falla);
        }
        pintaMarcaLinea(p.x());
        m_flex->setUpdatesEnabled(true);
        // Must be cleared before the call below, which would otherwise check the same cell again
        // without end.
        m_pendiente = kNinguna;
        m_moviendo = false;
        return entraCelda(m_flex->currentRow(), m_flex->currentColumn());
    }
    // Columns that cannot be edited are skipped towards the right until cfOrdenPanta is reached.
    if (c < cfOrdenPanta) {
        avanzaCelda();
        m_pendiente = kNinguna;
        return;
    }
    // While this is set, Delete empties the cell and Enter starts editing. The text in m_tag is
    // what Escape restores.
    m_celdaNueva = true;
    colorea(r, c, cEntrada);
    m_flex->setToolTip(ayudaDeColumna(c));
    m_tag = m_flex->item(r, c) ? m_flex->item(r, c)->text() : QString();
    MuestraCeldaActualFlex(m_flex, 9);
}

// Goes one cell to the right, and from the last column to cfOrdenPanta in the next row. In the
// last cell of the last row the cursor stays put.
void frmConfFlexAdo::avanzaCelda()
{
    const int r = m_flex->currentRow();
    const int c = m_flex->currentColumn();
    int nr = r, nc = c + 1;
    if (nc >= cfColumnas) {
        nr = r + 1;
        nc = cfOrdenPanta;
    }
    if (nr >= m_flex->rowCount())
        return;
    m_pendiente = kNinguna;
    ponCursor(nr, nc);
    if (nc == cfOrdenPanta)
        m_flex->horizontalScrollBar()->setValue(0);
    // ponCursor suppresses the noting of the cell left, so it is noted here for entraCelda to
    // check.
    m_pendiente = QPoint(r, c);
    entraCelda(nr, nc);
}

// Every change of a cell's text by key passes through here. It marks the row, hides the outdated
// preview and leaves only undoing or previewing enabled.
void frmConfFlexAdo::ponTexto(const QString& texto)
{
    const int r = m_flex->currentRow();
    const int c = m_flex->currentColumn();
    // The same text again is no change.
    if (r < 0 || !m_flex->item(r, c) || m_flex->item(r, c)->text() == texto)
        return;
    m_flex->item(r, c)->setText(texto);
    m_flex->item(r, cfMarca)->setText(QStringLiteral("MOD"));
    // Leaving and saving are blocked because m_array does not contain the change until verFlex has
    // rebuilt it.
    m_salir->setEnabled(false);
    m_graba->setEnabled(false);
    m_undo->setEnabled(true);
    m_ver->setEnabled(true);
    // Only the editing grid shows until the next preview.
    m_conVista = false;
    m_externo->hide();
    resize(width(), m_flex->y() + m_flex->height());
}

// Edits the current cell key by key. True means the key was used up; false lets the table have it,
// as with the arrows.
bool frmConfFlexAdo::tecla(QKeyEvent* k)
{
    const int r = m_flex->currentRow();
    const int c = m_flex->currentColumn();
    if (r < 0 || !m_flex->item(r, c))
        return false;
    const QString texto = m_flex->item(r, c)->text();
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first Enter starts the edit and keeps the text; the next one moves on.
        if (m_celdaNueva) {
            colorea(r, c, cEdicion);
            m_celdaNueva = false;
        } else {
            avanzaCelda();
        }
        return true;
    case Qt::Key_Backspace:
        if (!texto.isEmpty()) {
            m_celdaNueva = false;
            colorea(r, c, cEdicion);
            ponTexto(texto.left(texto.size() - 1));
        }
        return true;
    case Qt::Key_Escape:
        // The first Escape restores the text the cell had on entry. With nothing to restore, the
        // focus goes to the undo button.
        m_celdaNueva = true;
        colorea(r, c, cEdicion);
        if (texto != m_tag)
            ponTexto(m_tag);
        else
            m_undo->setFocus();
        return true;
    case Qt::Key_Delete:
        if (c < cfOrdenPanta || (k->modifiers() & Qt::AltModifier))
            return true;
        // In a cell just entered "1200" becomes empty; once editing has begun it becomes "120".
        ponTexto(m_celdaNueva ? QString() : texto.left(qMax<qsizetype>(texto.size() - 1, 0)));
        m_celdaNueva = false;
        colorea(r, c, cEdicion);
        return true;
    default: break;
    }
    const QString t = k->text();
    if (t.size() != 1 || t.at(0).unicode() < 32)
        return false;
    // Returns the new text, or nothing if the character is refused. It is also told whether the
    // row belongs to one of the fixed columns.
    const auto nuevo = TeclaConfFlex(c, r < fijas(), m_celdaNueva, texto, t.at(0));
    if (nuevo) {
        if (m_celdaNueva) {
            colorea(r, c, cEdicion);
            m_celdaNueva = false;
        }
        ponTexto(*nuevo);
    }
    // Refused characters are used up too, or the table would search for them and move the cursor.
    return true;
}

void frmConfFlexAdo::keyPressEvent(QKeyEvent* e)
{
    // Esc never closes the window: there is no close box, only Exit, Save and Undo.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

// Feeds the grid's keys to tecla and follows its focus: arriving drops any old check and enters
// the current cell, leaving puts that cell in normal form.
bool frmConfFlexAdo::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_flex) {
        if (e->type() == QEvent::KeyPress)
            return tecla(static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::FocusIn) {
            m_pendiente = kNinguna;
            entraCelda(m_flex->currentRow(), m_flex->currentColumn());
        } else if (e->type() == QEvent::FocusOut) {
            dejaCelda(m_flex->currentRow(), m_flex->currentColumn());
        }
    } else if (o == m_lista && e->type() == QEvent::FocusIn) {
        // Dropped down as it takes the focus, not as the focus comes back from its popup.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            DespliegaLista(m_lista);
    } else if (o == m_lista && e->type() == QEvent::KeyPress) {
        // The closed list answers to just a few keys. The rest are swallowed, so that typing a
        // letter does not change the choice.
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Down: m_lista->showPopup(); return true;
        case Qt::Key_Up: return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_lista->currentIndex() >= 0)
                CargaFlexElegido();
            return true;
        case Qt::Key_Delete: m_lista->setCurrentIndex(-1); return true;
        default: return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Checks the column order, rebuilds m_array from the rows and redraws both grids. If the order is
// wrong, the layout and the buttons stay as they were.
void frmConfFlexAdo::verFlex()
{
    QList<FilaConfFlex> filas = filasDeGrid();
    if (const int r = ValidaOrdenColumnas(filas)) {
        // The function gives the faulty row counted from 1, and 0 when the order is right, hence
        // the subtraction.
        ponCursor(r - 1, cfDibujo);
        m_flex->item(r - 1, cfDibujo)->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        ponCursor(r - 1, cfOrdenPanta);
        return;
    }
    // The count of fixed columns is read from the current preview, before muestraFlexExterno
    // prepares it again.
    ConstruyeDisposicion(m_array, filas, QString::number(fijas()), m_nombre);
    muestraFlexExterno();
    rellenaFlexDelForm();
    // Changed and failed rows keep their markers in the new order.
    for (const FilaConfFlex& f : filas)
        for (int r = 0; r < m_flex->rowCount(); ++r)
            if (m_flex->item(r, cfOrdenPgm)->text().toInt() == f.colPgm.toInt()
                && m_flex->item(r, cfMarca)->text() != f.marca) {
                // Rows are matched by their program column number, not their position: a column
                // moved from place 5 to 2 keeps its number.
                m_flex->item(r, cfMarca)->setText(f.marca);
                pintaMarcaLinea(r);
            }
    m_flex->setFocus();
}

// Stores m_array as last loaded or previewed; the button is disabled while there are changes not
// yet in it.
void frmConfFlexAdo::graba()
{
    GetPutArrayFlexGrid(QStringLiteral("P"), m_array);
    cierra();
}

void frmConfFlexAdo::deshace()
{
    // Either button being enabled means something was changed: typing enables the preview, and a
    // preview enables saving. Straight after loading both are off, and the dialog closes without
    // asking.
    if (m_graba->isEnabled() || m_ver->isEnabled()) {
        const int r = MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones ")
                                      + QStringLiteral("Realizadas en el Flex ") + m_nombre + QStringLiteral("?")
                                      + SaltosDeLinea(3),
                                  vbYesNo + vbQuestion + vbDefaultButton2,
                                  QStringLiteral("Permiso para Anular Trabajo Realizado"));
        if (r != vbYes) {
            // After a "No" the editing goes on, without a check left over from before the
            // question.
            m_pendiente = kNinguna;
            m_flex->setFocus();
            return;
        }
    }
    cierra();
}

// Common way out for leaving, saving, undoing and a failed load. The position is saved only with
// the preview showing, since otherwise the window has a reduced height.
void frmConfFlexAdo::cierra()
{
    if (m_conVista)
        GrabaPosicionForm(this);
    accept();
}

} // namespace velmor
