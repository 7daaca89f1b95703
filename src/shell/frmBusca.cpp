/*
 * Runs a modal search window over one table, driven by the request held in the shared YfkSql().
 * Muestra builds the dialog, whose constructor calls carga to match the columns, test for rows,
 * prepare the grid and load the first page. From then on the active column, the filter text and
 * the order button are the whole search state: a change in them makes MontaSelectBusca build a new
 * select and aplicaFiltroBusca reload the grid, while mas appends the page after the stored
 * cursor. The choice goes back through ValorElegido, the text of the row's first column. If carga
 * does not reach its end, m_cargado stays unset and the first showing closes the window.
 */
#include "shell/frmBusca.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunBuscaDisposicion.h"
#include "core/FunFechas.h"
#include "core/FunNifCif.h"
#include "core/FunSemaforo.h"
#include "core/FunTeclas.h"
#include "core/Mensajes.h"
#include "shell/CampoFecha.h"
#include "shell/Colocacion.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"
#include "shell/ImporteDeRejilla.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QHBoxLayout>

namespace velmor {

namespace {

constexpr int kPagina = 128;
const QString kAscendente = QStringLiteral("Cambia Ordenación, de Ascendente a Descendente");
const QString kDescendente = QStringLiteral("Cambia Ordenación, de Descendente a Ascendente");

// Takes the bare column name out of a layout title: "^CODIGO|" gives "CODIGO". At most one mark is
// cut at each end, and an empty title stays empty.
QString nombreDeTitulo(QString t)
{
    if (!t.isEmpty() && QStringLiteral("<^>").contains(t.front()))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char('|')))
        t.chop(1);
    return t;
}

// Text that is not a whole number counts as 0. Leading zeros are harmless because the conversion
// is decimal: "03726" gives 3726.
int entero(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QPushButton* boton(QWidget* padre, QStyle::StandardPixmap icono, const QString& ayuda)
{
    auto* b = new QPushButton(padre);
    // SP_CustomBase serves as the sign for "no icon"; the OK button uses it because its face shows
    // the number of rows.
    if (icono != QStyle::SP_CustomBase)
        b->setIcon(padre->style()->standardIcon(icono));
    b->setToolTip(ayuda);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmBusca::frmBusca(QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("frmBusca"));
    setWindowTitle(QStringLiteral("Ayuda para Busquedas"));

    m_normas = new QLabel(QStringLiteral("Para ordenar Columnas, pinchar en su cabecera\nPara selecciónar Línea: "
                                         "INTRO, Doble_Click o botón OK"),
                          this);
    m_normas->setFrameShape(QFrame::Panel);
    m_normas->setFrameShadow(QFrame::Sunken);

    m_panelBotones = new QFrame(this);
    auto* fila = new QHBoxLayout(m_panelBotones);
    fila->setContentsMargins(2, 2, 2, 2);
    m_orden = BotonDibujo(m_panelBotones, QIcon(), kAscendente);
    m_orden->setArrowType(Qt::UpArrow);
    // This property is the only record of the sort direction: cambiaOrden flips it and
    // MontaSelectBusca reads it.
    m_orden->setProperty("Tag", QStringLiteral("AZ"));
    m_mas = boton(m_panelBotones, QStyle::SP_ArrowDown, QString());
    m_tamano = boton(m_panelBotones, QStyle::SP_TitleBarMaxButton,
                     QStringLiteral("Cambia Tamaño de esta Pantalla de Normal a Grade o Viceversa"));
    m_ok = boton(m_panelBotones, QStyle::SP_CustomBase, QStringLiteral("Fin de la Búsqueda con SELECCIÓN LINEA ACTUAL"));
    m_fin = boton(m_panelBotones, QStyle::SP_DialogCancelButton,
                  QStringLiteral("Finaliza la Ejecucion del Programa Actual SIN REALIZAR NINGUNA SELECCIÓN"));
    for (QWidget* w : QList<QWidget*>{m_orden, m_mas, m_tamano, m_ok, m_fin})
        fila->addWidget(w);
    m_panelBotones->adjustSize();

    m_flex = new QTableWidget(this);
    m_flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flex->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_flex->setSelectionMode(QAbstractItemView::SingleSelection);
    m_flex->verticalHeader()->hide();
    m_flex->horizontalHeader()->setSectionsClickable(true);
    m_flex->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Lets very narrow columns keep their set width instead of being widened to the style's
    // minimum.
    m_flex->horizontalHeader()->setMinimumSectionSize(1);
    QPalette p = m_flex->palette();
    p.setColor(QPalette::Highlight, QColor(255, 255, 0));
    p.setColor(QPalette::HighlightedText, Qt::black);
    m_flex->setPalette(p);
    m_flex->installEventFilter(this);

    m_filtro = new QLineEdit(this);
    m_filtro->setToolTip(QStringLiteral("Indicar Valores a Buscar"));
    QPalette pf = m_filtro->palette();
    pf.setColor(QPalette::Base, QColor(192, 255, 255));
    pf.setColor(QPalette::Text, Qt::red);
    m_filtro->setPalette(pf);
    m_filtro->hide();
    m_filtro->installEventFilter(this);

    connect(m_orden, &QToolButton::clicked, this, &frmBusca::cambiaOrden);
    connect(m_mas, &QPushButton::clicked, this, &frmBusca::mas);
    connect(m_ok, &QPushButton::clicked, this, &frmBusca::elige);
    connect(m_fin, &QPushButton::clicked, this, &frmBusca::finaliza);
    connect(m_tamano, &QPushButton::clicked, this, [this] {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });
    connect(m_flex->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmBusca::eligeColumna);
    // The check on m_ok gives the double click the same condition as the Enter key.
    connect(m_flex, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_ok->isEnabled())
            elige();
    });
    // Walking through the grid also changes the column to search by. Fixed and hidden columns are
    // passed over, so the last usable one stays active.
    connect(m_flex, &QTableWidget::currentCellChanged, this, [this](int, int columna) {
        if (columna >= primeraColumnaLibre() && !m_flex->isColumnHidden(columna))
            m_columna = columna;
    });
    connect(m_filtro, &QLineEdit::textChanged, this, [this] {
        // Changes made while the window is not yet visible are ignored, because carga loads the
        // first page itself. m_normalizando stops the reentry when CambioCampoFecha rewrites the
        // text, so one edit causes one reload.
        if (!isVisible() || m_normalizando)
            return;
        // Under a date column the text is first put in date form (separators, checks).
        const int i = campoDeColumna(m_columna);
        if (i >= 0 && ClaseDeCampo(m_campos[i]) == QLatin1String("Fe")) {
            m_normalizando = true;
            CambioCampoFecha(m_filtro, m_textoAlEntrar);
            m_normalizando = false;
        }
        m_limite = kPagina;
        aplicaFiltroBusca(false);
    });

    // The 900 twips are the strip above the grid, the same figure resizeEvent uses for its top.
    // The size must be set before carga, which takes it as the minimum.
    resize(Pixels(this, 9360), Pixels(this, 900 + 3348));
    carga();
}

// Prepares everything in one pass, each step needing the one before. Any early return leaves
// m_cargado unset, which showEvent takes as the order to close.
void frmBusca::carga()
{
    TipoYfkSql& y = YfkSql();
    const SelectBusca& s = y.SqlBusca;
    m_minimo = size();
    setMinimumSize(m_minimo);
    setWindowTitle(QStringLiteral("Ayuda para Realizar Busquedas en la Tabla « ") + s.tabla + QStringLiteral(" »"));
    // The key must be completed before the next call, which looks up the window's place under it;
    // the column layout below is found through it too.
    y.ClaveRegistro = ExtiendeClaveRegistro(y.ClaveRegistro, s.tabla, s.campos.join(QLatin1Char(',')));
    DimeDtsDeEstaPan(1);

    bool abierta = false;
    if (s.distinct) {
        MuestraMensaje(QStringLiteral("Al existir cláusula «DISTINCT» no se pueden rellenar Líneas"));
    } else if (y.ConexionFrmBusca.valida()) {
        const QList<ColumnaBusca> todas = ColumnasDeTabla(y.ConexionFrmBusca, s.tabla);
        abierta = !todas.isEmpty() && !s.campos.isEmpty();
        // The tie-break column tells apart rows with the same value in the order column, so that
        // paging can go on from an exact row. RECNO is preferred when the table has it, otherwise
        // the first requested field serves.
        m_desempate = s.campos.value(0);
        for (const ColumnaBusca& c : todas)
            if (c.nombre.compare(QLatin1String("RECNO"), Qt::CaseInsensitive) == 0)
                m_desempate = c.nombre;
        for (const QString& nombre : s.campos) {
            auto it = std::find_if(todas.cbegin(), todas.cend(), [&](const ColumnaBusca& c) {
                return c.nombre.compare(nombre, Qt::CaseInsensitive) == 0;
            });
            // One requested field missing from the table is enough to refuse the whole search.
            if (it == todas.cend()) {
                abierta = false;
                break;
            }
            m_campos << ColumnaBusca{nombre, it->tipo, it->tamano}; // named as the caller writes it
        }
        if (!abierta && !todas.isEmpty()) {
            PonErr(E_FAIL_, QStringLiteral("frmBusca"), QStringLiteral("Columnas no previstas en ") + s.tabla);
            MuestraErrorProducido();
        }
    }
    bool hay = false;
    if (abierta) {
        bool ok = false;
        // Probes for rows before any layout work; the filter is still empty, so only the caller's
        // conditions count.
        hay = MontaSelectBusca().hayFilas(&ok);
        if (!ok)
            MuestraErrorProducido();
    }
    if (!hay) {
        MuestraMensaje(QStringLiteral("No existe Ningún Registro para enseñar"));
        return;
    }

    const QString seccion = SeccionColumnasBusca(y.ClaveRegistro);
    const QString modo = ModoDisposicionBusca(seccion, int(m_campos.size()));
    m_filtro->clear();
    if (!CargaArrayFlexBusca(modo, m_array, seccion, m_campos, Twips(this, fontMetrics().horizontalAdvance(u'm'))))
        return;
    preparaFlexBusca();
    m_columna = primeraColumnaLibre();
    // Starts on the column the caller wants to order by, if it is free and visible; otherwise the
    // first free column set above remains.
    for (int c = 0; c < m_array.ultima(); ++c)
        if (campoDeColumna(c) >= 0 && m_campos[campoDeColumna(c)].nombre.compare(s.orden, Qt::CaseInsensitive) == 0
            && c >= primeraColumnaLibre() && !m_flex->isColumnHidden(c))
            m_columna = c;
    m_limite = kPagina;
    aplicaFiltroBusca(false);
    m_mas->setToolTip(QStringLiteral("Si existen registros, añade ") + QString::number(kPagina)
                      + QStringLiteral(" líneas a las ya enseñadas"));
    // Set last on purpose: column clicks and width saving do nothing until it is true.
    m_cargado = true;
}

// Gives the index in m_campos of a grid column, or -1 if there is none. Row 0 of m_array holds
// data of the whole grid, so grid column 0 is described by row 1. The match is by name, so the
// columns need not follow the order of the fields.
int frmBusca::campoDeColumna(int columna) const
{
    if (columna < 0 || columna >= m_array.ultima())
        return -1;
    const QString nombre = nombreDeTitulo(m_array.fila(columna + 1).e2);
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The number of fixed columns is also the index of the first free one. It is capped at the last
// column: with 3 columns and a stored 5 the result is 2.
int frmBusca::primeraColumnaLibre() const { return qMin(entero(m_array.fila(0).e1), qMax(m_array.ultima() - 1, 0)); }

void frmBusca::preparaFlexBusca()
{
    const int n = m_array.ultima();
    m_flex->hide();
    m_flex->setColumnCount(n);
    m_flex->setRowCount(0);
    m_twips.clear();
    // Natural width of the grid in twips: 720 to start with, plus each column's width and 2 more.
    // Widths 1000, 0 and 2000 give 720 + 1002 + 2 + 2002 = 3726, stored below as "03726".
    qint64 natural = 720;
    for (int c = 0; c < n; ++c) {
        const QString titulo = m_array.fila(c + 1).e2;
        const QString campo = nombreDeTitulo(titulo);
        auto* h = new QTableWidgetItem(campo);
        h->setData(Qt::UserRole, campo);
        const QChar marca = titulo.isEmpty() ? QChar() : titulo.front();
        h->setTextAlignment(AlineacionDeMarca(marca) | Qt::AlignVCenter);
        m_flex->setHorizontalHeaderItem(c, h);
        const int twips = qMax(entero(m_array.fila(c + 1).e3), 0);
        // Keeps the exact width set, so that guardaAnchos can tell a column the user dragged from
        // one left alone.
        m_twips << twips;
        // A width of 0, which is also what a negative or unreadable one becomes, hides the column.
        m_flex->setColumnHidden(c, twips == 0);
        if (twips > 0)
            m_flex->setColumnWidth(c, Pixels(this, twips));
        natural += twips + 2;
    }
    m_array.fila(0).e3 = QStringLiteral("%1").arg(natural, 5, 10, QLatin1Char('0'));
    m_flex->verticalHeader()->setDefaultSectionSize(qMax(Pixels(this, 270), fontMetrics().height() + 4));
    m_flex->setProperty("ColsFijas", entero(m_array.fila(0).e1));
    m_flex->show();
    // Called with no event just to lay out again, now that the natural width is stored in row 0.
    resizeEvent(nullptr);
}

// Builds the select afresh from the request and the present state of the widgets, so nothing has
// to be kept in step between calls. The filter is added to the caller's conditions and never
// replaces them.
ConsultaBusca frmBusca::MontaSelectBusca() const
{
    const TipoYfkSql& y = YfkSql();
    const SelectBusca& s = y.SqlBusca;
    ConsultaBusca c;
    c.base = y.ConexionFrmBusca;
    c.tabla = s.tabla;
    c.campos = s.campos;
    if (const auto f = condicionFiltro())
        c.condiciones << *f;
    c.condiciones << s.condiciones;
    const int i = campoDeColumna(m_columna);
    // Orders by the active column; if that matches no field, by the order requested, and failing
    // that by the first field.
    c.orden = i >= 0 ? m_campos[i].nombre : (s.orden.isEmpty() ? s.campos.value(0) : s.orden);
    c.descendente = m_orden->property("Tag").toString() == QLatin1String("ZA");
    c.desempate = m_desempate;
    return c;
}

// Turns the filter text into a condition on the active column. Dates and numbers use ">=", so
// typing 12 lists from 12 upwards; text columns match by their beginning, ignoring case. Text that
// cannot yet be read as a date or number, such as a half-typed one, gives no condition and the
// list stays whole.
std::optional<CondicionSql> frmBusca::condicionFiltro() const
{
    const int i = campoDeColumna(m_columna);
    const QString texto = m_filtro->text();
    if (i < 0 || texto.isEmpty())
        return std::nullopt;
    const ColumnaBusca& c = m_campos[i];
    const QString clase = ClaseDeCampo(c);
    if (clase == QLatin1String("Fe")) {
        if (const auto f = LeeFecha(texto))
            return CondicionSql{c.nombre + QStringLiteral(" >= ?"), {*f}};
    } else if (clase == QLatin1String("Nu") || clase == QLatin1String("Mo")) {
        if (const auto n = LeeNumero(texto))
            return CondicionSql{c.nombre + QStringLiteral(" >= ?"), {*n}};
    } else if (clase == QLatin1String("Tx")) {
        // "%" is the wildcard; alone it filters nothing.
        if (texto == QLatin1String("%"))
            return std::nullopt;
        return EmpiezaPorSinMayusculas(YfkSql().ConexionFrmBusca, c.nombre, texto, Comodines::Sql);
    }
    return std::nullopt;
}

// Loads the first page, or with anade the page after m_ultimo.
void frmBusca::aplicaFiltroBusca(bool anade)
{
    const ConsultaBusca consulta = MontaSelectBusca();
    const int limite = YfkSql().SqlBusca.limite;
    int quiere = anade ? kPagina : kPagina - 1;
    // A limite above 0 caps the total of rows, not the page. With 200, the first load asks for
    // 127, the next for min(128, 200 - 127) = 73, and after that quiere is 0 and no query is run.
    if (limite > 0)
        quiere = qMin(quiere, limite - (anade ? m_flex->rowCount() : 0));
    PaginaBusca pagina;
    // On failure it returns before touching the grid, so the rows already shown and their cursor
    // remain valid.
    if (quiere > 0 && !consulta.adelante(anade ? m_ultimo : CursorBusca(), quiere, pagina)) {
        MuestraErrorProducido();
        return;
    }
    m_flex->setUpdatesEnabled(false);
    if (!anade) {
        m_flex->setRowCount(0);
        m_ultimo = CursorBusca();
    }
    // Field and alignment are worked out once per column, not once per cell.
    QList<int> indices;
    QList<Qt::Alignment> alineaciones;
    for (int c = 0; c < m_flex->columnCount(); ++c) {
        indices << campoDeColumna(c);
        alineaciones << Qt::Alignment(m_flex->horizontalHeaderItem(c)->textAlignment());
    }
    int r = m_flex->rowCount();
    m_flex->setRowCount(r + int(pagina.filas.size()));
    for (const QVariantList& valores : pagina.filas) {
        for (int c = 0; c < indices.size(); ++c) {
            const int i = indices[c];
            // The values come in the order of the requested fields, and m_campos was filled in
            // that same order, so one index serves both. A column without a field gets an empty
            // cell.
            auto* item = new QTableWidgetItem(i >= 0 ? TextoCeldaBusca(m_campos[i], valores.value(i), ImporteDeRejilla) : QString());
            item->setTextAlignment(alineaciones[c]);
            m_flex->setItem(r, c, item);
        }
        ++r;
    }
    // An empty page keeps the old cursor, so another request for more rows still starts after the
    // last one shown.
    if (!pagina.filas.isEmpty())
        m_ultimo = pagina.ultima;
    m_flex->setUpdatesEnabled(true);
    m_ok->setText(QString::number(m_flex->rowCount()));
    m_mas->setEnabled(m_flex->rowCount() > 0);
    // Only a fresh load goes to the first row; when adding rows, mas chooses the position.
    if (m_flex->rowCount() > 0 && !anade)
        m_flex->setCurrentCell(0, m_columna);
}

// Empties the filter and loads from the beginning.
void frmBusca::reiniciaLista()
{
    if (!m_filtro->text().isEmpty()) {
        // Without the blocker, clearing the text would fire textChanged and load the page a second
        // time.
        const QSignalBlocker b(m_filtro);
        m_filtro->clear();
    }
    m_limite = kPagina;
    aplicaFiltroBusca(false);
}

// Puts the filter box under the active column. With muestra false it only follows the column,
// without showing the box or taking the focus.
void frmBusca::colocaFiltro(bool muestra)
{
    if (m_columna < 0 || m_columna >= m_flex->columnCount())
        return;
    // The vertical header is hidden, so the columns start right after the frame. Grid at 10, frame
    // 1 and column at 100 give x = 110; the extra pixel of width makes up for the one taken off
    // here.
    const int x = m_flex->x() + m_flex->frameWidth() + m_flex->columnViewportPosition(m_columna) - 1;
    m_filtro->setGeometry(x, m_filtro->y(), m_flex->columnWidth(m_columna) + 1, m_filtro->sizeHint().height());
    if (muestra) {
        m_filtro->show();
        m_filtro->raise();
        m_filtro->setFocus();
    }
}

void frmBusca::eligeColumna(int columna)
{
    if (!m_cargado || columna < primeraColumnaLibre() || m_flex->isColumnHidden(columna))
        return;
    // Must be set before the reload, which orders by it.
    m_columna = columna;
    // With a single row there is nothing to reorder, so the filter and the list are kept.
    if (m_flex->rowCount() == 1) {
        m_flex->setCurrentCell(0, columna);
        return;
    }
    reiniciaLista();
    colocaFiltro(true);
}

void frmBusca::cambiaOrden()
{
    const bool aDescendente = m_orden->property("Tag").toString() == QLatin1String("AZ");
    // The new direction has to be in the property before reiniciaLista builds the select.
    m_orden->setProperty("Tag", aDescendente ? QStringLiteral("ZA") : QStringLiteral("AZ"));
    m_orden->setArrowType(aDescendente ? Qt::DownArrow : Qt::UpArrow);
    m_orden->setToolTip(aDescendente ? kDescendente : kAscendente);
    reiniciaLista();
    colocaFiltro(true);
    m_mas->setEnabled(m_flex->rowCount() > 0);
}

void frmBusca::mas()
{
    // The last row before adding stays current and goes to the top of the view, so the new ones
    // follow it: with 127 rows, row 126 is on top and the new ones start at 127.
    const int r = m_flex->rowCount() - 1;
    m_limite += kPagina;
    aplicaFiltroBusca(true);
    if (r >= 0) {
        m_flex->setCurrentCell(r, m_columna);
        m_flex->scrollToItem(m_flex->item(r, m_columna), QAbstractItemView::PositionAtTop);
    }
}

// Hands over the text of column 0 whichever column is active, so the layout must keep the wanted
// value there.
void frmBusca::elige()
{
    const int r = m_flex->currentRow();
    if (r < 0 || !m_flex->item(r, 0)) {
        MuestraMensaje(QStringLiteral("No existe Línea que Seleccionar"));
        return;
    }
    YfkSql().ValorElegido = m_flex->item(r, 0)->text();
    accept();
}

void frmBusca::finaliza()
{
    const QString q = QStringLiteral("¿Finaliza sin seleccionar NADA?");
    // The second button is the default, so a hasty Enter does not leave the search.
    if (MuestraCaja(SaltosDeLinea(6) + q + SaltosDeLinea(5), vbYesNo + vbQuestion + vbDefaultButton2, q) != vbYes)
        return;
    YfkSql().ValorElegido.clear();
    reject();
}

// Runs when the grid loses the focus and passes on the column widths in twips, with 0 for hidden
// columns.
void frmBusca::guardaAnchos()
{
    if (!m_cargado)
        return;
    QList<int> anchos;
    for (int c = 0; c < m_flex->columnCount(); ++c) {
        const int px = m_flex->isColumnHidden(c) ? 0 : m_flex->columnWidth(c);
        const int set = m_twips.value(c);
        // A column still at its set pixel width keeps its exact twips. Converting back would make
        // it drift: at 96 dots per inch 1000 twips are 66.7 pixels, and 67 pixels would return as
        // 1005.
        anchos << (px == 0 ? 0 : px == Pixels(this, set) ? set : Twips(this, px));
    }
    if (!GuardaAnchosBusca(m_array, anchos))
        return;
    for (int c = 0; c < anchos.size(); ++c) {
        if (anchos[c] != m_twips.value(c) && anchos[c] > 0)
            m_flex->setColumnWidth(c, Pixels(this, anchos[c]));
        m_twips[c] = anchos[c];
    }
    resizeEvent(nullptr);
}

// A minimized or maximized window is left where it is. The velmor:: prefix is required, because
// this method hides the free function of the same name.
void frmBusca::DimeDtsDeEstaPan(int QueVersion)
{
    if (MinimizadaOMaximizada(this))
        return;
    PonLugar(this, velmor::DimeDtsDeEstaPan(YfkSql().ClaveRegistro, QueVersion, LugarDe(this),
                                            AnchoPantallaTwips(this), AltoPantallaTwips(this)));
}

void frmBusca::DigoDtsDeEstaPan()
{
    // Only a normal window is recorded, so a maximized size never replaces the stored one.
    if (!MinimizadaOMaximizada(this))
        velmor::DigoDtsDeEstaPan(YfkSql().ClaveRegistro, LugarDe(this));
}

void frmBusca::done(int r)
{
    // The place is saved under ClaveRegistro, which is then emptied; the flag keeps a second call
    // from saving under an empty key.
    if (!m_descargado) {
        m_descargado = true;
        DigoDtsDeEstaPan();
        YfkSql().ClaveRegistro.clear();
    }
    QDialog::done(r);
}

void frmBusca::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_activado)
        return;
    m_activado = true;
    if (m_cargado)
        colocaFiltro(true);
    else
        QTimer::singleShot(0, this, [this] {
            YfkSql().ValorElegido.clear();
            reject();
        });
}

// Lays everything out by hand from the window size. The null event comes from this class's own
// calls, so the base class must not receive it.
void frmBusca::resizeEvent(QResizeEvent* e)
{
    if (e)
        QDialog::resizeEvent(e);
    const int w = width();
    const int h = height();
    m_normas->move(Pixels(this, 60), Pixels(this, 60));
    m_normas->adjustSize();
    m_panelBotones->move(w - m_panelBotones->width() - Pixels(this, 210), Pixels(this, 60));
    const int natural = Pixels(this, entero(m_array.fila(0).e3));
    // The grid takes its natural width if it fits, otherwise all the window less 240 twips. At 15
    // twips per pixel, 3726 twips are 248 pixels, and in a window 800 wide the grid starts at (800
    // - 248) / 2 - 4 = 272.
    const int anchoGrid = natural > 0 && w - Pixels(this, 240) >= natural ? natural : w - Pixels(this, 240);
    const int arriba = Pixels(this, 900);
    const int altoFiltro = m_filtro->sizeHint().height();
    const int arribaFiltro = h - altoFiltro - Pixels(this, 120);
    m_flex->setGeometry((w - anchoGrid) / 2 - Pixels(this, 60), arriba, anchoGrid,
                        qMax(arribaFiltro - arriba - Pixels(this, 30), 10));
    // Sets the height first, since colocaFiltro keeps y and only works out x, from the grid just
    // placed.
    m_filtro->move(m_filtro->x(), arribaFiltro);
    colocaFiltro(false);
}

// Escape closes nothing: the window is left by its buttons or its close box.
void frmBusca::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier)
        return;
    QDialog::keyPressEvent(e);
}

bool frmBusca::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_flex) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                if (m_ok->isEnabled())
                    elige();
                // Enter is swallowed even when nothing can be chosen, so it does not reach the
                // dialog.
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            guardaAnchos();
        }
    } else if (o == m_filtro) {
        // True means the key is used up; false lets the line edit handle it as usual.
        if (e->type() == QEvent::KeyPress)
            return teclaFiltro(static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::FocusIn) {
            m_textoAlEntrar = m_filtro->text();
            // Delayed because a mouse click that gives the focus would place the caret afterwards
            // and undo the selection.
            QTimer::singleShot(0, m_filtro, &QLineEdit::selectAll);
        } else if (e->type() == QEvent::FocusOut) {
            m_filtro->hide();
        }
    }
    return QDialog::eventFilter(o, e);
}

// Decides what each key does in the filter box: move to another column or to the grid, choose,
// restore the text, or be typed after the check its column's class requires.
bool frmBusca::teclaFiltro(QKeyEvent* k)
{
    const QString texto = m_filtro->text();
    // The caret: the start of a selection, so a box wholly selected has it at 0.
    const int caret = m_filtro->hasSelectedText() ? m_filtro->selectionStart() : m_filtro->cursorPosition();
    // Past either end the column stays the same, but the filter is still emptied and the list
    // reloaded.
    auto mueveColumna = [&](int paso) {
        const int c = m_columna + paso;
        if (c >= primeraColumnaLibre() && c < m_flex->columnCount())
            m_columna = c;
        reiniciaLista();
        colocaFiltro(true);
        return true;
    };
    switch (k->key()) {
    case Qt::Key_Left:
        if (caret == 0)
            return mueveColumna(-1);
        return false;
    case Qt::Key_Right:
        // In an empty box the caret is at the start and the end at once, so both arrows change
        // column.
        if (caret == texto.size())
            return mueveColumna(1);
        return false;
    case Qt::Key_Up:
        m_flex->setFocus();
        return true;
    case Qt::Key_Down: {
        // The row above the last one in sight, or the first row itself.
        int r = m_flex->rowAt(m_flex->viewport()->height() - 1);
        // rowAt gives -1 when the rows do not fill the view; the last row is taken then, and an
        // empty grid leaves r at -1 and selects nothing.
        if (r < 0)
            r = m_flex->rowCount() - 1;
        // With rows 0 to 11 in sight, row 10 becomes current, as row 11 may be cut off by the
        // edge.
        if (r > 0)
            --r;
        if (r >= 0)
            m_flex->setCurrentCell(r, m_columna);
        m_flex->setFocus();
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // One record left is chosen; with more the grid takes the focus.
        if (m_flex->rowCount() != 1)
            m_flex->setFocus();
        else if (m_ok->isEnabled())
            elige();
        return true;
    case Qt::Key_Escape:
        if (texto == m_textoAlEntrar)
            return false;
        // Restoring the text fires textChanged, which reloads the list to match.
        m_filtro->setText(m_textoAlEntrar);
        return true;
    case Qt::Key_Backspace: return false;
    default: break;
    }
    const QString t = k->text();
    if (t.size() != 1 || t.at(0).unicode() < 32 || t == QLatin1String("."))
        return false;
    const int tecla = t.at(0).unicode();
    const int i = campoDeColumna(m_columna);
    const QString clase = i >= 0 ? ClaseDeCampo(m_campos[i]) : QString();
    if (clase == QLatin1String("Fe")) {
        TeclaCampoFecha(m_filtro, tecla, m_textoAlEntrar);
        return true;
    }
    // pasa is the key after the filters: equal to tecla, the line edit types it itself; 0, it is
    // dropped; anything else is inserted in its place.
    int pasa = tecla;
    if (clase == QLatin1String("Nu") || clase == QLatin1String("Mo")) {
        pasa = FiltraTeclaImporte(tecla, texto, Constantes().NdDeciMonedaBase,
                                  m_filtro->selectedText().size() == texto.size(), false);
    } else if (clase == QLatin1String("Tx")) {
        int filtrada = tecla;
        pasa = FiltraTeclaTexto(filtrada);
        // The other engine's wildcard becomes this one's.
        if (pasa == '*')
            pasa = '%';
    }
    if (pasa == tecla)
        return false;
    if (pasa != 0)
        m_filtro->insert(QString(QChar(pasa)));
    return true;
}

// The constructor runs the queries, so the wait pointer covers it alone and is gone before the
// user can act.
void frmBusca::Muestra()
{
    PunteroEspera(true);
    frmBusca f;
    PunteroEspera(false);
    f.exec();
}

// Registers this window with the core search functions, which can then open it without knowing the
// class. It must run before the first search that needs the window.
void frmBusca::InstalaEnLanzaBusca()
{
    PonMostradorBusca(&frmBusca::Muestra);
    PonInicioEjercicioBusca([] {
        const ConstantesDalVex& c = Constantes();
        // Evaluated at each call, so a change of working year takes effect without registering
        // again.
        return Estado().EjerDeTrabajo == c.AnnoEjerAnte ? c.FechaIniEjerAnte : c.FechaIniEjerActu;
    });
}


} // namespace velmor
