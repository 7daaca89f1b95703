/*
 * Lets the user browse a table page by page, search it by one column and pick a row; the request
 * is read from the shared YfkSql() and the choice written back there. The first show runs arranca,
 * which opens the query with abre, sizes the grid and loads a page. Header clicks and typed keys
 * go through abre again with a column and a text. Data rows lie between two thin blank rows, and
 * reaching a blank one turns the page. m_moviendo keeps the grid's own changes from counting as
 * such a move.
 */
#include "shell/YfkBuscaNewSqlAdo.h"

#include "core/FunBusca.h"
#include "core/FunBuscaNewSql.h"
#include "core/FunNifCif.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "shell/Colocacion.h"
#include "shell/ImporteDeRejilla.h"
#include "shell/FunVentanas.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor {

namespace {

const QColor kResalte(128, 255, 255);
const QString kNoExisten = QStringLiteral("No existen datos que correspondan a los solicitados");

QPushButton* boton(QWidget* padre, QStyle::StandardPixmap icono, const QString& ayuda)
{
    auto* b = new QPushButton(padre);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setToolTip(ayuda);
    // Enter is handled in eventFilter to pick a row or go to the grid, so no button may take it as
    // the dialog's default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

YfkBuscaNewSqlAdo::YfkBuscaNewSqlAdo(QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("YfkBuscaNewSqlAdo"));
    setWindowTitle(QStringLiteral("CONSULTAS DE DATOS"));
    m_flex = new QTableWidget(this);
    m_flex->setToolTip(QStringLiteral("Pinchando cualquier columna de la cabecera de la reja, podremos seleccionar o "
                                      "aproximar por el contenido de esa columna"));
    m_flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flex->setSelectionMode(QAbstractItemView::SingleSelection);
    m_flex->verticalHeader()->hide();
    m_flex->horizontalHeader()->setSectionsClickable(true);
    m_flex->horizontalHeader()->setMinimumSectionSize(0);
    QPalette p = m_flex->palette();
    p.setColor(QPalette::Highlight, kResalte);
    p.setColor(QPalette::HighlightedText, Qt::white);
    m_flex->setPalette(p);
    m_flex->installEventFilter(this);
    QFont f(QStringLiteral("Arial"), 8);
    f.setBold(true);
    m_flex->setFont(f);

    m_texto = new QLineEdit(this);
    m_texto->installEventFilter(this);
    m_tabla = new QLabel(this);
    m_tabla->setFont(QFont(QStringLiteral("Lucida Console")));
    m_primero = boton(this, QStyle::SP_MediaSkipBackward, QStringLiteral("Situarse en el 1º Registro"));
    m_anterior = boton(this, QStyle::SP_MediaSeekBackward, QStringLiteral("Ir a Anterior"));
    m_siguiente = boton(this, QStyle::SP_MediaSeekForward, QStringLiteral("Ir a Siguiente"));
    m_ultimo = boton(this, QStyle::SP_MediaSkipForward, QStringLiteral("Situarse en el Ultimo Registro"));
    m_salir = new QPushButton(QStringLiteral("Salir"), this);
    m_salir->setAutoDefault(false);

    auto* g = new QGridLayout(this);
    g->addWidget(m_flex, 0, 0, 6, 1);
    g->addWidget(m_primero, 0, 1);
    g->addWidget(m_anterior, 1, 1);
    g->addWidget(m_siguiente, 2, 1);
    g->addWidget(m_ultimo, 3, 1);
    g->addWidget(m_salir, 5, 1);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Busqueda Texto"), this));
    busca->addWidget(m_texto, 1);
    g->addLayout(busca, 6, 0);
    g->addWidget(m_tabla, 7, 0, 1, 2);
    g->setRowStretch(4, 1);

    connect(m_primero, &QPushButton::clicked, this, &YfkBuscaNewSqlAdo::irAPrimero);
    connect(m_anterior, &QPushButton::clicked, this, &YfkBuscaNewSqlAdo::paginaAnterior);
    connect(m_siguiente, &QPushButton::clicked, this, &YfkBuscaNewSqlAdo::paginaSiguiente);
    connect(m_ultimo, &QPushButton::clicked, this, &YfkBuscaNewSqlAdo::irAUltimo);
    connect(m_salir, &QPushButton::clicked, this, [this] {
        // Leaving this way also ends in accept(), so the caller tells it from a choice by the -1
        // and not by the dialog's result.
        YfkSql().RecnoElegido = -1;
        accept();
    });
    connect(m_flex->horizontalHeader(), &QHeaderView::sectionClicked, this, &YfkBuscaNewSqlAdo::pulsaColumna);
    connect(m_flex, &QTableWidget::cellClicked, this, [this](int fila) { elige(fila); });
    connect(m_flex, &QTableWidget::currentCellChanged, this, [this](int fila) { filaActual(fila); });

    resize(Pixels(this, 9000), Pixels(this, 6000));
    ColocaFormularioConTamano(this, 0);
    m_tabla->setText(YfkSql().Tabla);
}

QVariant YfkBuscaNewSqlAdo::salirdeAQUI()
{
    reject();
    return {};
}

void YfkBuscaNewSqlAdo::done(int r)
{
    // accept() and reject() both end in done(), so this runs on either way out, before the dialog
    // is hidden.
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

void YfkBuscaNewSqlAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can receive several show events; the query and the grid are set up on the first.
    if (!m_activado) {
        m_activado = true;
        arranca();
    }
}

void YfkBuscaNewSqlAdo::arranca()
{
    TipoYfkSql& y = YfkSql();
    // The dialog is still being shown at this point, so closing waits for the event loop to take
    // over.
    auto cierra = [this] { QTimer::singleShot(0, this, &QDialog::reject); };
    if (y.Tabla.trimmed().isEmpty()) {
        MuestraMensaje(QStringLiteral("Falta definir el YfkSql.Tabla en el programa que llama a la YfkBuscaNewSqlAdo"),
                       vbCritical, QStringLiteral("ERROR"));
        return cierra();
    }
    bool hay = false;
    if (!abre(QString(), QString(), &hay)) {
        MuestraErrorProducido();
        return cierra();
    }
    if (!hay) {
        MuestraMensaje(kNoExisten, vbCritical, QStringLiteral("¡¡ATENCION!!"));
        // An empty table leaves 0, which the caller can tell from the -1 of leaving without a
        // choice.
        y.RecnoElegido = 0;
        return cierra();
    }
    m_activa = 0;
    // Goes before muestraPagina, because the columns and m_barra it sets are needed to fill a page
    // and count its lines.
    preparaReja();
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nombre.compare(y.CampoOrden.trimmed(), Qt::CaseInsensitive) == 0) {
            // Without a match m_activa stays 0, the hidden column, and no visible header is
            // highlighted.
            m_activa = i;
            break;
        }
    muestraPagina();
    m_texto->setEnabled(true);
    m_texto->setFocus();
    pintaBotones();
}

bool YfkBuscaNewSqlAdo::abre(const QString& columna, const QString& texto, bool* hay)
{
    // The return value reports errors and *hay reports whether rows were found, so an empty search
    // still returns true. The members of the query change just on success; a failure leaves the
    // former query in place.
    ConsultaBusca c;
    if (!MontaSelectNewSql(YfkSql(), columna, texto, c))
        return false;
    if (m_campos.isEmpty()) {
        // Field definitions, named as the caller writes them.
        const auto todas = ColumnasDeTabla(c.base, c.tabla);
        for (const QString& n : c.campos) {
            // A name not found among the table's columns keeps this default: type Otro and size 0.
            ColumnaBusca col{n, TipoColumna::Otro, 0};
            for (const ColumnaBusca& t : todas)
                if (t.nombre.compare(n, Qt::CaseInsensitive) == 0)
                    col = ColumnaBusca{n, t.tipo, t.tamano};
            m_campos << col;
        }
        if (todas.isEmpty()) {
            PonErr(ErrTablaNoExiste, QStringLiteral("YfkBuscaNewSqlAdo"), c.tabla);
            return false;
        }
    }
    bool ok = false;
    *hay = c.hayFilas(&ok);
    if (!ok)
        return false;
    m_consulta = c;
    m_hay = *hay;
    // The cursors belong to pages of the former query, so they are dropped along with it.
    m_primera = CursorBusca();
    m_final = CursorBusca();
    // With no rows there is nothing further, so paginaSiguiente will not ask for a page.
    m_masAlla = !m_hay;
    return true;
}

void YfkBuscaNewSqlAdo::preparaReja()
{
    const int n = int(m_campos.size());
    m_flex->setColumnCount(n);
    const int z = QFontMetrics(QFont(QStringLiteral("MS Sans Serif"), 8, QFont::Bold)).horizontalAdvance(u'Z');
    PaginaBusca primera;
    // One row is read in advance: a column that is null in it keeps the grid's default width.
    m_consulta.adelante({}, 1, primera);
    const QVariantList fila = primera.filas.value(0);
    for (int i = 0; i < n; ++i) {
        const ColumnaBusca& c = m_campos[i];
        auto* h = new QTableWidgetItem(c.nombre);
        const bool derecha = c.tipo == TipoColumna::Entero || c.tipo == TipoColumna::Moneda
                             || (c.tipo == TipoColumna::Real && c.tamano < 8);
        h->setTextAlignment((derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        m_flex->setHorizontalHeaderItem(i, h);
        if (i > 0 && !fila.value(i).isNull()) {
            // Widths are counted in bold capital Z: a size of 1 takes 3 letters, 40 takes 40, and
            // a memo or a size above 60 takes 100.
            const int letras = c.tipo == TipoColumna::Memo || c.tamano > 60 ? 100 : qMax(c.tamano, 3);
            m_flex->setColumnWidth(i, letras * z);
        }
    }
    // Column 0 is hidden but still filled, because elige reads the chosen row's value from it.
    m_flex->setColumnHidden(0, true);
    // The widest column takes what is left of the grid.
    int suma = 0, ancha = 1;
    for (int i = 1; i < n; ++i) {
        suma += m_flex->columnWidth(i);
        if (m_flex->columnWidth(i) > m_flex->columnWidth(ancha))
            ancha = i;
    }
    // This is the room left once the other columns are placed. With a viewport of 600, a margin of
    // 10 and columns of 100 and 200, it is 600 - 10 - 300 + 200 = 490. The widest column may
    // shrink to it as well as grow; a negative result leaves it as it is.
    const int resto = m_flex->viewport()->width() - Pixels(this, 160) - suma + m_flex->columnWidth(ancha);
    if (n > 1 && resto >= 0)
        m_flex->setColumnWidth(ancha, resto);
    suma = 0;
    for (int i = 1; i < n; ++i)
        suma += m_flex->columnWidth(i);
    // Columns wider than the viewport bring a horizontal scroll bar, for which lineasQueCaben
    // gives up one line.
    m_barra = suma > m_flex->viewport()->width();
}

int YfkBuscaNewSqlAdo::lineasQueCaben() const
{
    const int alto = m_flex->verticalHeader()->defaultSectionSize();
    int disponible = m_flex->viewport()->height() - Pixels(this, 300);
    if (m_barra)
        disponible -= alto;
    // With 400 pixels, an allowance of 20 and rows of 24, 380 / 24 gives 15 lines, or 14 when
    // m_barra takes one more row. At least one line is returned, and a row height of 0 does not
    // divide.
    return qMax(1, disponible / qMax(alto, 1));
}

void YfkBuscaNewSqlAdo::cargaPagina(Desde desde)
{
    const int l = lineasQueCaben();
    PaginaBusca p;
    bool ok = true;
    switch (desde) {
    // One row more than fits is requested, and its arrival shows that the table goes on. With 15
    // lines, 16 rows leave m_masAlla false and 15 or fewer set it.
    case Desde::Principio: ok = m_consulta.adelante({}, l + 1, p); break;
    case Desde::Siguiente: ok = m_consulta.adelante(m_final, l + 1, p); break;
    case Desde::Anterior:
        ok = m_consulta.atras(m_primera, l + 1, p);
        // Fewer rows than asked means the start was reached, so the page is read again from there
        // and comes out full: with 5 rows before this page, it shows the first 16 and not just
        // those 5.
        if (ok && p.filas.size() < l + 1)
            ok = m_consulta.adelante({}, l + 1, p);
        break;
    case Desde::Final: ok = m_consulta.atras({}, l, p); break;
    }
    if (!ok) {
        MuestraErrorProducido();
        return;
    }
    if (p.filas.isEmpty() && desde == Desde::Siguiente) {
        m_masAlla = true; // the row not counted was the last one
        // The page on screen stays, since the grid has not been touched yet.
        return;
    }
    // Emptying the grid and setting the current cell both signal a cell change, which filaActual
    // would otherwise take for the user reaching a blank row.
    m_moviendo = true;
    m_flex->setUpdatesEnabled(false);
    // Going through 0 drops the old rows with their heights; otherwise a thin blank row could end
    // up holding data when the page length changes.
    m_flex->setRowCount(0);
    // The two additional rows are the blank ones at the top and bottom, so data row r lies in grid
    // row r + 1.
    m_flex->setRowCount(int(p.filas.size()) + 2);
    const int espacio = qMax(1, Pixels(this, 10));
    m_flex->setRowHeight(0, espacio);
    m_flex->setRowHeight(m_flex->rowCount() - 1, espacio);
    for (int r = 0; r < p.filas.size(); ++r)
        for (int c = 0; c < m_campos.size(); ++c) {
            auto* item = new QTableWidgetItem(TextoLineaNewSql(m_campos[c], p.filas[r].value(c), ImporteDeRejilla));
            item->setTextAlignment(Qt::Alignment(m_flex->horizontalHeaderItem(c)->textAlignment()));
            m_flex->setItem(r + 1, c, item);
        }
    // A page that fills the grid shows one row more, which it does not count.
    m_lineas = int(qMin<qsizetype>(p.filas.size(), l));
    m_masAlla = desde == Desde::Final || p.filas.size() <= l;
    if (!p.filas.isEmpty()) {
        m_primera = p.primera;
        m_final = p.ultima;
        // Column 0 is hidden, so the current cell goes to column 1 at the least.
        m_flex->setCurrentCell(1, qMax(m_activa, 1));
    }
    m_flex->setUpdatesEnabled(true);
    m_moviendo = false;
}

void YfkBuscaNewSqlAdo::muestraPagina()
{
    if (!m_hay)
        return;
    cargaPagina(Desde::Principio);
    if (m_lineas == 0)
        MuestraMensaje(QStringLiteral("No hay REGISTROS que cumplan la condicion indicada"), vbExclamation,
                       QStringLiteral("¡Atención!"));
}

void YfkBuscaNewSqlAdo::pintaBotones()
{
    for (int i = 0; i < m_flex->columnCount(); ++i)
        if (QTableWidgetItem* h = m_flex->horizontalHeaderItem(i))
            h->setBackground(i == m_activa ? QBrush(kResalte) : QBrush());
}

void YfkBuscaNewSqlAdo::pulsaColumna(int i)
{
    if (i < 0 || i >= m_flex->columnCount())
        return;
    // The text was typed for another column, so a new column starts without it; a second click on
    // the same one repeats its search.
    if (i != m_ultimoBoton)
        m_texto->clear();
    m_activa = i;
    pintaBotones();
    buscaPorColumna(m_texto->text());
    m_texto->setFocus();
    m_ultimoBoton = i;
}

void YfkBuscaNewSqlAdo::buscaPorColumna(const QString& texto)
{
    bool hay = false;
    // An error closes the dialog, while a search without rows keeps it open.
    if (!abre(m_campos.value(m_activa).nombre, texto, &hay)) {
        MuestraErrorProducido();
        return reject();
    }
    if (hay) {
        muestraPagina();
        m_texto->setFocus();
        return;
    }
    MuestraMensaje(kNoExisten, vbCritical, QStringLiteral("¡¡ATENCION!!"));
    // The text goes back by one character, "abc" to "ab", but no new query is run: m_hay stays
    // false and the grid still shows the earlier page.
    m_texto->setText(texto.size() < 2 ? QString() : texto.left(texto.size() - 1));
    m_texto->setCursorPosition(int(m_texto->text().size()));
}

void YfkBuscaNewSqlAdo::paginaSiguiente()
{
    if (!m_masAlla) {
        cargaPagina(Desde::Siguiente);
    }
    m_flex->setFocus();
}

void YfkBuscaNewSqlAdo::paginaAnterior()
{
    if (!m_hay) {
        MuestraCaja(QStringLiteral("NO EXISTE NINGUN REGISTRO DE LOS SOLICITADOS"), vbOKOnly, TituloAplicacion());
    } else {
        cargaPagina(m_primera.valido ? Desde::Anterior : Desde::Principio);
    }
    m_flex->setFocus();
}

void YfkBuscaNewSqlAdo::irAPrimero()
{
    if (!m_hay)
        MuestraCaja(QStringLiteral("NO EXISTE NINGUN REGISTRO DE LOS SOLICITADOS"), vbOKOnly, TituloAplicacion());
    else
        cargaPagina(Desde::Principio);
    m_flex->setFocus();
}

void YfkBuscaNewSqlAdo::irAUltimo()
{
    if (m_hay)
        cargaPagina(Desde::Final);
    m_flex->setFocus();
}

void YfkBuscaNewSqlAdo::filaActual(int fila)
{
    // Besides the grid's own moves, this leaves out row -1, which means no current cell.
    if (m_moviendo || fila < 0)
        return;
    const int ultima = m_flex->rowCount() - 1;
    // Read before the page is turned, because cargaPagina sets the current cell to another column.
    const int columna = qMax(m_flex->currentColumn(), 1);
    if (fila == ultima && ultima > 0) {
        paginaSiguiente();
        m_moviendo = true;
        if (m_flex->rowCount() > 2)
            m_flex->setCurrentCell(1, columna);
        m_moviendo = false;
    } else if (fila == 0) {
        paginaAnterior();
        m_moviendo = true;
        // Going up lands on the last data row. With 15 lines and 16 rows loaded the grid has 18,
        // and min(16, 16) gives row 16; with 5 rows it has 7, and min(6, 5) gives row 5.
        m_flex->setCurrentCell(qMin(m_lineas + 1, m_flex->rowCount() - 2), columna);
        m_moviendo = false;
    }
}

void YfkBuscaNewSqlAdo::elige(int fila)
{
    if (fila < 0)
        return;
    // The blank rows have no items, so choosing one gives an empty text and ends with -1.
    const QTableWidgetItem* item = m_flex->item(fila, 0);
    const QString primera = item ? item->text() : QString();
    TipoYfkSql& y = YfkSql();
    if (primera.isEmpty()) {
        y.RecnoElegido = -1;
    } else {
        bool ok = false;
        // A text that fits a 32-bit integer is returned as a number, "0012" as 12. Anything else,
        // including a number too large such as 3000000000, goes to ValorDesde and leaves
        // RecnoElegido untouched.
        const qint32 n = primera.trimmed().toInt(&ok);
        if (ok)
            y.RecnoElegido = n;
        else
            y.ValorDesde = primera;
    }
    accept();
}

bool YfkBuscaNewSqlAdo::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_flex && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            elige(m_flex->currentRow());
            return true;
        }
    } else if (o == m_texto && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            m_flex->setFocus();
            // Row 0 is blank and would turn the page, so the focus enters at the first data row;
            // more than 2 rows means there is one.
            if (m_flex->currentRow() < 1 && m_flex->rowCount() > 2)
                m_flex->setCurrentCell(1, qMax(m_activa, 1));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: m_flex->setFocus(); return true;
        case Qt::Key_Backspace: {
            // The search, then the key acts in the box.
            const QString t = m_texto->text();
            // The key has not acted yet, so the search takes the text less its last character;
            // returning false then lets the box delete it.
            buscaPorColumna(t.left(qMax<qsizetype>(t.size() - 1, 0)));
            return false;
        }
        default: break;
        }
        const QString t = k->text();
        // Keys without a printable character, such as arrows or Ctrl combinations, are left to the
        // box and start no search.
        if (t.size() != 1 || t.at(0).unicode() < 32)
            return false;
        int tecla = t.at(0).unicode();
        // An apostrophe is swallowed: it is neither searched for nor put in the box.
        if (tecla == u'\'')
            return true;
        if (tecla == u'*')
            tecla = u'%';
        // From here on '*' counts as '%', in the search as well as in the box: "a*" becomes "a%".
        const QString antes = m_texto->text();
        if (FiltraTeclaTexto(tecla) == 0) {
            // A key turned down by the filter stays out of the box, and the search is repeated
            // with the text as it was.
            buscaPorColumna(antes);
            return true;
        }
        // The box does not have the key yet, so it is joined to the text here. When nothing is
        // found, buscaPorColumna cuts it off again, "abx" to "ab", and the insertion below puts it
        // back.
        buscaPorColumna(antes + QChar(tecla));
        // Found or not, the key goes into the box.
        m_texto->insert(QChar(tecla));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace velmor
