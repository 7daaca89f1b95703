/*
 * A dialog that edits how a report is printed: its page measures, the font of each line class and
 * its columns. The constructor builds the widgets and loads page and classes; the columns are
 * loaded only by verColumnas, which sets ColumnasCargadas so that graba includes them. The widgets
 * hold the edited values: claseDeRejilla reads the fonts back from the grid, and the orientation
 * lives in its label's text. Edits gather there until graba collects them into a FormatoInforme.
 * EstadoListado is shared with the printing code, and calculaMaxLargo writes to it to measure the
 * page.
 */
#include "reports/YfkIFDefPrinterADO.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "reports/FunAyudasListado.h"
#include "reports/FunDefPrinter.h"
#include "reports/FunListado.h"
#include "reports/ImpresionListado.h"
#include "shell/FunVentanas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace velmor
{

namespace
{

// Column positions in Flex1. They must agree with the header labels and the widths array in the
// constructor, both listed in this order.
enum ColClase { CcMarca = 0, CcTexto, CcFuente, CcCursiva, CcNegrita, CcSubrayado, CcTamano };
// Column positions in RejaFL, in the order of its header labels and of the textos array in
// verColumnas. Comparisons such as column > CoReorden rely on this order.
enum ColColumna { CoOrden = 0, CoReorden, CoDescripcion, CoLongitud, CoControl, CoTipo, CoDecimales };

// The columns' cell editor: typing overwrites; CRTL and TIPO open it as any cell but keep
// their text, and Enter there says so.
class EditorColumna : public QStyledItemDelegate
{
public:
    EditorColumna(bool fija, QObject* padre)
        : QStyledItemDelegate(padre)
        , m_fija(fija)
    {
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        // For CRTL and TIPO nothing is written, so whatever was typed is dropped when the editor
        // closes and the cell keeps its text.
        if (!m_fija)
            QStyledItemDelegate::setModelData(editor, modelo, indice);
    }
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(padre, opcion, indice);
        // Kept for escribeYCierra and for the key handling of the window. The QPointer turns null
        // when the view deletes the editor, so no stale pointer is left; it is mutable because
        // this method is const.
        m_ultimo = qobject_cast<QLineEdit*>(w);
        return w;
    }
    // The editor opened last, while it lives.
    QLineEdit* ultimo() const { return m_ultimo; }
    // Writes an open editor into its cell and closes it; false when none is open.
    bool escribeYCierra(QWidget* editor)
    {
        // A closed editor may exist hidden until it is deleted, so visibility is what tells an
        // open one.
        if (!editor || !editor->isVisible())
            return false;
        // The commit must come first: closing alone would discard the typed text.
        emit commitData(editor);
        emit closeEditor(editor);
        return true;
    }

protected:
    // Looks at keys before the base class does. Enter and typed keys go on to the base filter
    // afterwards; Up and Down in an open editor are consumed here.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (m_fija)
                    MuestraMensaje(QStringLiteral("Campo no Modificable"), vbCritical, QStringLiteral("¡ INFORMACION ESPECIFICA!"));
            } else if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
                // The grid takes the focus, which writes the edit, and then the row moves
                // unless it is the first or the last.
                auto* editor = qobject_cast<QWidget*>(o);
                // The parent is the grid handed to the constructor, which is how the delegate
                // reaches its view.
                auto* rejilla = qobject_cast<QAbstractItemView*>(parent());
                if (editor && rejilla) {
                    // Taken before the editor closes and the focus moves, so the new row is
                    // counted from the cell that was being edited.
                    const QModelIndex i = rejilla->currentIndex();
                    escribeYCierra(editor);
                    rejilla->setFocus(Qt::OtherFocusReason);
                    // Up from row 0 gives -1 and Down from the last row gives rowCount; both fail
                    // the test below and the current cell stays.
                    const int fila = i.row() + (k->key() == Qt::Key_Up ? -1 : 1);
                    if (i.isValid() && fila >= 0 && fila < rejilla->model()->rowCount())
                        rejilla->setCurrentIndex(i.sibling(fila, i.column()));
                    // The key ends here; passed on, it would also be handled by an editor that has
                    // just been closed.
                    return true;
                }
            } else if (auto* caja = qobject_cast<QLineEdit*>(o)) {
                SobreescribeTecla(caja, *k);
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    bool m_fija;
    mutable QPointer<QLineEdit> m_ultimo;
};

// These two words are both what the grid shows and what claseDeRejilla compares with, so ponClase
// and the reading must use the same constants.
const QString kVerdadero = QStringLiteral("Verdadero");
const QString kFalso = QStringLiteral("Falso");
const QColor kGris(0xC0, 0xC0, 0xC0);

QString palabra(bool b) { return b ? kVerdadero : kFalso; }

// Shows the size with a decimal comma: 8.25 becomes "8,25" and 8 stays "8". claseDeRejilla does
// the reverse.
QString textoTamano(double t) { return QString::number(t, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

// A page field: entered by any way, the caret goes to its start.
class CampoPagina : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        // The base class goes first, since it selects the whole text when the field is entered
        // with Tab; moving the caret afterwards also clears that selection.
        QLineEdit::focusInEvent(e);
        setCursorPosition(0);
    }
};

QLineEdit* campoPagina(const QString& nombre, QWidget* padre)
{
    auto* e = new CampoPagina(padre);
    e->setObjectName(nombre);
    // Accepts up to four digits and also an empty field, which toInt later reads as 0.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), e));
    return e;
}

// Returns the cell's item, creating it when the grid has none, so callers can write without
// testing for null. The table owns the new item.
QTableWidgetItem* item(QTableWidget* t, int f, int c)
{
    QTableWidgetItem* i = t->item(f, c);
    if (!i) {
        i = new QTableWidgetItem;
        t->setItem(f, c, i);
    }
    return i;
}

// Reads the leading whole number and ignores the rest: "12,5" gives 12 and " 7x" gives 7. Empty
// text, or text that starts with no number, gives 0.
int valorNumerico(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?\\d+)"));
    const auto m = re.match(t);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

QPushButton* BotonListado(const QString& nombre, const QString& texto, const QString& tip, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setToolTip(tip);
    // Otherwise a button in a dialog becomes the one that Enter presses, and Enter in a page field
    // would trigger it.
    b->setAutoDefault(false);
    return b;
}

// Builds the widgets, connects them and then loads. The connections already work during the load,
// which is why ConfiguracionGrabada is set again at its end.
YfkIFDefPrinterADO::YfkIFDefPrinterADO(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("YfkIFDefPrinterADO"));
    setWindowTitle(QStringLiteral("LETRAS Y TIPOS"));
    auto* v = new QVBoxLayout(this);

    auto* panel = new QGroupBox(this);
    auto* g = new QGridLayout(panel);
    QUE1 = new QLabel(panel);
    QUE2 = new QLabel(panel);
    QTipoImpres = BotonListado(QStringLiteral("QTipoImpres"), QStringLiteral("..."), QString(), panel);
    Orientacion = new QLabel(panel);
    Orientacion->setObjectName(QStringLiteral("Orientacion"));
    Text3 = campoPagina(QStringLiteral("Text3"), panel);
    Text5 = campoPagina(QStringLiteral("Text5"), panel);
    TEXT1 = campoPagina(QStringLiteral("TEXT1"), panel);
    Text6 = campoPagina(QStringLiteral("Text6"), panel);
    maxlargo = new QLabel(panel);
    Label6 = new QLabel(panel);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("TITULO INFORME"), panel), r, 0);
    g->addWidget(QUE1, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("NOMBRE IMPRESORA"), panel), r, 0);
    g->addWidget(QUE2, r, 1);
    g->addWidget(QTipoImpres, r++, 2);
    g->addWidget(new QLabel(QStringLiteral("ORIENTACION"), panel), r, 0);
    g->addWidget(Orientacion, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("LARGO (Nº LINEAS)"), panel), r, 0);
    g->addWidget(Text3, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("LINEA INICIO DE LA HOJA"), panel), r, 0);
    g->addWidget(Text5, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Nº lineas aprox. maximas  por hoja"), panel), r, 0);
    g->addWidget(maxlargo, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Margenes izquierdo y derecho de la pagina  en numero de caracteres"), panel), r, 0);
    g->addWidget(TEXT1, r, 1);
    g->addWidget(Text6, r++, 2);
    g->addWidget(new QLabel(QStringLiteral("IMPRESORA PREDETERMINADA"), panel), r, 0);
    g->addWidget(Label6, r++, 1);
    v->addWidget(panel);

    auto* frame2 = new QGroupBox(
        QStringLiteral("Definicion de las clases de lineas para el listado: Seleccionar aquella que desee redefinir"), this);
    auto* f2 = new QVBoxLayout(frame2);
    // One row for each line class: class k lives in row k - 1, a shift that ponClase,
    // claseDeRejilla, editaClase and borraClase all apply.
    Flex1 = new QTableWidget(kClasesLinea, 7, frame2);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setHorizontalHeaderLabels({ QStringLiteral("Mc"), QStringLiteral("Descripcion"), QStringLiteral("Fuente"),
        QStringLiteral("Cursiva"), QStringLiteral("Negrita"), QStringLiteral("Subrayado"), QStringLiteral("Tamaño") });
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Flex1->setSelectionMode(QAbstractItemView::SingleSelection);
    Flex1->verticalHeader()->hide();
    // Widths in twips, turned into pixels for the screen's resolution. The minimum section size is
    // lowered first so that the header does not widen the narrow columns.
    const int anchosClase[7] = { 360, 2360, 1360, 460, 460, 460, 460 };
    Flex1->horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < 7; ++c) {
        Flex1->setColumnWidth(c, PixelesDeTwips(anchosClase[c], logicalDpiX()));
        Flex1->horizontalHeaderItem(c)->setTextAlignment(
            (c == CcTamano ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    for (int k = 1; k <= kClasesLinea; ++k)
        item(Flex1, k - 1, CcTexto)->setText(TextoClaseLinea(k));
    f2->addWidget(Flex1);
    v->addWidget(frame2);

    Frame1 = new QGroupBox(QStringLiteral("COLUMNAS DEL INFORME"), this);
    auto* f1 = new QVBoxLayout(Frame1);
    auto* filaCols = new QHBoxLayout;
    RejaFL = new QTableWidget(0, 7, Frame1);
    RejaFL->setObjectName(QStringLiteral("RejaFL"));
    RejaFL->setHorizontalHeaderLabels({ QStringLiteral("Nº"), QStringLiteral("Pº"), QStringLiteral("DESCRIPCION "),
        QStringLiteral("LONG"), QStringLiteral("CRTL"), QStringLiteral("TIPO"), QStringLiteral("DEC") });
    RejaFL->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    RejaFL->verticalHeader()->hide();
    // ">Nº|>Pº|<DESCRIPCION |>LONG|<CRTL|<TIPO|>DEC"
    for (int c = 0; c < 7; ++c)
        RejaFL->horizontalHeaderItem(c)->setTextAlignment(
            (c == CoOrden || c == CoReorden || c == CoLongitud || c == CoDecimales ? Qt::AlignRight : Qt::AlignLeft)
            | Qt::AlignVCenter);
    // Two filters are needed: mouse events reach the viewport, while keys reach the grid itself.
    // eventFilter tells them apart by the object.
    RejaFL->viewport()->installEventFilter(this);
    RejaFL->installEventFilter(this);
    // Every delegate of this grid is an EditorColumna, the general one here and the fixed one for
    // two columns. The static_casts to that type elsewhere depend on it.
    RejaFL->setItemDelegate(new EditorColumna(false, RejaFL));
    auto* fija = new EditorColumna(true, RejaFL);
    RejaFL->setItemDelegateForColumn(CoControl, fija);
    RejaFL->setItemDelegateForColumn(CoTipo, fija);
    // A child of the frame that is not put in the layout, so colocaObjeto is free to move it over
    // the grid.
    Objeto = BotonListado(QStringLiteral("Objeto"), QStringLiteral("0"), QString(), Frame1);
    filaCols->addWidget(RejaFL, 1);
    // Over the grid, beside the "LONG" column and level with the current row.
    Objeto->raise();
    f1->addLayout(filaCols);
    f1->addWidget(new QLabel(QStringLiteral("Nota: Las columnas sombreadas (longitud = 0) no se editan en los Informes"), Frame1));
    v->addWidget(Frame1);

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(new QLabel(QStringLiteral("CONFIGURACION "), this));
    VerDefCol = BotonListado(QStringLiteral("VerDefCol"), QStringLiteral("Columnas"), QStringLiteral("Visualiza el listado seleccionado"), this);
    Borrado = BotonListado(QStringLiteral("Borrado"), QStringLiteral("Borrar"), QStringLiteral("Borra el listado definido seleccionado"), this);
    Salir = BotonListado(QStringLiteral("Salir"), QStringLiteral("Salir"), QStringLiteral("Volver al menu anterior"), this);
    GrabaConfi = BotonListado(QStringLiteral("GrabaConfi"), QStringLiteral("Grabar"), QStringLiteral("Grabar la configuracion "), this);
    for (QPushButton* b : { VerDefCol, Borrado, Salir, GrabaConfi })
        abajo->addWidget(b);
    v->addLayout(abajo);

    connect(QTipoImpres, &QPushButton::clicked, this, &YfkIFDefPrinterADO::eligeImpresora);
    connect(GrabaConfi, &QPushButton::clicked, this, &YfkIFDefPrinterADO::graba);
    connect(Salir, &QPushButton::clicked, this, &YfkIFDefPrinterADO::salir);
    connect(Borrado, &QPushButton::clicked, this, &YfkIFDefPrinterADO::borraClase);
    connect(VerDefCol, &QPushButton::clicked, this, &YfkIFDefPrinterADO::verColumnas);
    connect(Objeto, &QPushButton::clicked, this, &YfkIFDefPrinterADO::marcaNoImpresa);
    connect(Flex1, &QTableWidget::cellClicked, this, [this](int fila, int) { editaClase(fila + 1); });
    connect(RejaFL, &QTableWidget::currentCellChanged, this, [this] {
        // Until the columns are loaded there is no row to follow, so changes of the current cell
        // are ignored.
        if (ColumnasCargadas)
            colocaObjeto(true);
    });
    // Answers edits made by the user; the code of this window blocks the grid's signals while it
    // writes. A new length may turn the row grey or clear it, and here an emptied length counts as
    // 0.
    connect(RejaFL, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (i->column() == CoLongitud)
            sombreaFila(i->row(), false, true);
    });
    // An editor left open while the grid scrolls is written into its cell and closed.
    SigueDesplazamiento(RejaFL, [this] {
        if (auto* d = static_cast<EditorColumna*>(RejaFL->itemDelegateForIndex(RejaFL->currentIndex())))
            d->escribeYCierra(d->ultimo());
    });
    // Objeto follows a current row that stays current as it moves to the top.
    connect(RejaFL->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (ColumnasCargadas)
            colocaObjeto(true);
    });
    // Any change in the four page fields, by the user or by code, marks the settings as not saved.
    for (QLineEdit* e : { TEXT1, Text3, Text5, Text6 })
        connect(e, &QLineEdit::textChanged, this, [this] { ConfiguracionGrabada = false; });
    resize(760, 640);

    // Load.
    ColocaFormularioConTamano(this, 0);
    EstadoImpresionListado& e = EstadoListado();
    if (e.ImpresoraListado.isEmpty())
        e.ImpresoraListado = ImpresoraInicialListado();
    Label6->setText(e.ImpresoraListado);
    Orientacion->setText(OrientacionElegida() == 2 ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"));
    m_codigo = CodigoFormatoInforme(e.CodInformeListado);
    traeMaestro();
    // Done while the frame has not been hidden yet; verColumnas repeats it once the frame is
    // shown.
    ponAnchosColumnas();
    Frame1->hide();
    // A report without columns cannot be saved until verColumnas has built them and enables the
    // button.
    GrabaConfi->setEnabled(HayColumnasInforme(m_codigo));
    if (const auto clases = TraeClasesLinea(m_codigo, e.TxCabeceraListado)) {
        for (int k = 1; k <= kClasesLinea; ++k)
            ponClase(k, (*clases)[k - 1]);
        e.FuenteListado = (*clases)[0].fuente;
        e.TamanoListado = float((*clases)[0].tamano);
        // traeMaestro already measured once, but with the class grid still empty. Now that class 1
        // has its font the lines per page are worked out again.
        calculaMaxLargo();
    }
    ConfiguracionGrabada = false;
}

// Places the Objeto button just right of the "LONG" column. With conFila it goes level with the
// current row; without it, to the top of the grid.
void YfkIFDefPrinterADO::colocaObjeto(bool conFila)
{
    const int dpi = logicalDpiX();
    int x = RejaFL->x() + RejaFL->frameWidth() + 1 + PixelesDeTwips(30, dpi);
    for (int c = CoOrden; c <= CoLongitud; ++c)
        x += RejaFL->columnWidth(c);
    // The starting value is the present height, so when there is no current row or it is out of
    // view the button only moves sideways.
    int y = Objeto->y();
    const int fila = RejaFL->currentRow();
    if (conFila && fila >= 0) {
        // Distance from the grid's top edge to the row: frame, header and the row's position in
        // the viewport, which already takes the scrolling into account.
        const int arriba = RejaFL->frameWidth() + RejaFL->horizontalHeader()->height() + RejaFL->rowViewportPosition(fila);
        const int margen = PixelesDeTwips(250, dpi);
        if (arriba < RejaFL->height() - margen && arriba > RejaFL->y() - margen)
            y = RejaFL->y() + arriba;
    } else if (!conFila) {
        y = RejaFL->y();
    }
    Objeto->move(x, y);
}

// The column grid's widths follow its frame.
void YfkIFDefPrinterADO::ponAnchosColumnas()
{
    const int dpi = logicalDpiX();
    // Brings the frame's geometry up to date first, as the width read below would otherwise be
    // that of an earlier layout.
    if (Frame1->layout())
        Frame1->layout()->activate();
    RejaFL->horizontalHeader()->setMinimumSectionSize(0);
    // There are 1440 twips to an inch, so a frame 720 pixels wide at 96 dpi is passed as 10800.
    const QList<int> anchos = AnchosColumnasFormato(Frame1->width() * 1440.0 / dpi);
    for (int c = 0; c < anchos.size(); ++c)
        RejaFL->setColumnWidth(c, PixelesDeTwips(anchos.at(c), dpi));
    colocaObjeto(false);
}

YfkIFDefPrinterADO::~YfkIFDefPrinterADO() { GrabaPosicionYTamanoForm(this); }

void YfkIFDefPrinterADO::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show resets the flags. A later one, after the window was hidden, must keep
    // ColumnasCargadas or graba would leave out the columns on screen.
    if (!m_mostrada) {
        m_mostrada = true;
        ConfiguracionGrabada = false;
        ColumnasCargadas = false;
    }
}

// Fills the page fields with defaults and then overwrites them with the stored master for this
// report, printer and orientation, if there is one. Called at load and after choosing another
// printer, so values typed but not saved are replaced.
void YfkIFDefPrinterADO::traeMaestro()
{
    EstadoImpresionListado& e = EstadoListado();
    QUE1->setText(m_codigo);
    QUE2->setText(e.ImpresoraListado.left(50));
    TEXT1->setText(QStringLiteral("1"));
    Text6->setText(QStringLiteral("1"));
    Text3->setText(QStringLiteral("66"));
    Text5->setText(QStringLiteral("1"));
    // The width has no field on screen; it is kept here and passed on by graba.
    m_ancho = 80;
    const auto m = TraeMaestroInforme(m_codigo, e.ImpresoraListado, Orientacion->text() == QLatin1String("Vertical") ? 1 : 2);
    if (m) {
        Text3->setText(QString::number(m->largo));
        Text5->setText(QString::number(m->lineaInicio));
        m_ancho = m->ancho;
        // The master's orientation wins over the one shown, so the label, which the rest of the
        // window reads, must be set before measuring.
        Orientacion->setText(m->orientacion == 2 ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"));
    }
    calculaMaxLargo();
}

// Works out how many lines fit on a page. The measure goes through the shared state: orientation,
// first line and body font are written there, ReiniciaImpresora is called, and only then is
// LineasPaginaListado read.
void YfkIFDefPrinterADO::calculaMaxLargo()
{
    // Measured with what this window shows: its orientation, first line and body class.
    EstadoImpresionListado& e = EstadoListado();
    e.LineaInicioListado = qint16(Text5->text().toInt());
    e.OrientacionListado = Orientacion->text() == QLatin1String("Horizontal") ? 2 : 1;
    const ClaseLineaInforme cuerpo = claseDeRejilla(1);
    e.FuenteListado = cuerpo.fuente;
    e.TamanoListado = float(cuerpo.tamano);
    ReiniciaImpresora();
    maxlargo->setText(QString::number(e.LineasPaginaListado));
}

// Shows a class in its grid row. The description column is not touched, since the constructor
// filled it.
void YfkIFDefPrinterADO::ponClase(int clase, const ClaseLineaInforme& k)
{
    const int f = clase - 1;
    item(Flex1, f, CcMarca)->setText(QString::number(clase));
    item(Flex1, f, CcFuente)->setText(k.fuente);
    item(Flex1, f, CcCursiva)->setText(palabra(k.cursiva));
    item(Flex1, f, CcNegrita)->setText(palabra(k.negrita));
    item(Flex1, f, CcSubrayado)->setText(palabra(k.subrayado));
    item(Flex1, f, CcTamano)->setText(textoTamano(k.tamano));
}

// The inverse of ponClase, used for measuring and saving. A cell without an item reads as empty
// text, so a row not yet filled gives an empty font, false for the three styles and size 0.
ClaseLineaInforme YfkIFDefPrinterADO::claseDeRejilla(int clase) const
{
    const int f = clase - 1;
    const auto texto = [&](int c) { return Flex1->item(f, c) ? Flex1->item(f, c)->text() : QString(); };
    ClaseLineaInforme k;
    k.fuente = texto(CcFuente);
    k.cursiva = texto(CcCursiva) == kVerdadero;
    k.negrita = texto(CcNegrita) == kVerdadero;
    k.subrayado = texto(CcSubrayado) == kVerdadero;
    k.tamano = QString(texto(CcTamano)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return k;
}

// Lets the user pick printer and orientation. When the dialog is accepted the shared state and
// labels change, the orientation is stored, and the page fields are reloaded for the new choice.
void YfkIFDefPrinterADO::eligeImpresora()
{
    ConfiguracionGrabada = false;
    EstadoImpresionListado& e = EstadoListado();
    // Both variables go in as the present choice and come back with the new one; if the dialog is
    // cancelled they are dropped and the shared printer stays as it was.
    QString impresora = e.ImpresoraListado.trimmed();
    int orientacion = Orientacion->text() == QLatin1String("Horizontal") ? 2 : 1;
    if (!DialogosDeFormato().impresora(impresora, orientacion, this))
        return;
    e.ImpresoraListado = impresora;
    Label6->setText(impresora);
    Orientacion->setText(orientacion == 2 ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"));
    // The orientation is kept at once; the printer's name at the save.
    const Base& b = Estado().ConexionBaseList;
    int filas = 0;
    // The condition is the report code alone, so the orientation changes in the master rows of all
    // its printers. The number of rows touched comes back in filas.
    if (!Ejecuta(b, QStringLiteral("UPDATE ") + b.tabla(QStringLiteral("ADOMTOIMPRES")) + QStringLiteral(" SET Orientacion = ? WHERE Codinforme = ?"),
            { orientacion, m_codigo }, &filas)) {
        MuestraErrorProducido();
        return;
    }
    // No row means the report has no master yet. Answering yes inserts nothing at this point; it
    // only lets the window go on, with traeMaestro showing the defaults.
    if (filas == 0
        && MuestraCaja(QStringLiteral("FALTA ALTA INFORME.¿DESEA DARLE DE ALTA?"), vbYesNo + vbExclamation, QStringLiteral("ERROR"))
            != vbYes)
        return;
    e.OrientacionListado = qint16(orientacion);
    traeMaestro();
}

// Opens the font dialog for one class and puts the result in the grid, from where graba later
// saves it.
void YfkIFDefPrinterADO::editaClase(int clase)
{
    ClaseLineaInforme k;
    if (!LeeClaseLinea(m_codigo, clase, k))
        return;
    ConfiguracionGrabada = false;
    DialogosDeFormato().fuente(k, this);
    ponClase(clase, k);
    EstadoImpresionListado& e = EstadoListado();
    e.FuenteListado = k.fuente;
    e.TamanoListado = float(k.tamano);
    if (k.fuente.isEmpty()) {
        MuestraMensaje(QStringLiteral("Debera seleccionarse un tipo de letra"), vbCritical, QStringLiteral("ERROR EN ASIGNACION LETRAS"));
        return;
    }
    // Only class 1, the body, takes part in the lines per page, so for the others there is nothing
    // to measure again.
    if (clase != 1)
        return;
    calculaMaxLargo();
    // With LargoListado at 66 and a larger font that leaves room for 60 lines, the warning
    // appears; the length itself is not changed here.
    if (e.LineasPaginaListado < e.LargoListado)
        MuestraMensaje(QStringLiteral(" El nº de lineas en superior a las posibles (aproximadas)"), vbCritical, QStringLiteral("¡ ATENCION ! "));
}

void YfkIFDefPrinterADO::borraClase()
{
    const int fila = Flex1->currentRow();
    // Without a current row there is no class to delete; row -1 would otherwise become class 0.
    if (fila < 0)
        return;
    BorraClaseLinea(m_codigo, fila + 1);
}

// Paints a row grey when its length is 0 and with the normal colour otherwise. With todas it
// starts at the first column, else at the description, leaving the two number columns as they are.
void YfkIFDefPrinterADO::sombreaFila(int fila, bool todas, bool vacioEsCero)
{
    const QTableWidgetItem* lon = RejaFL->item(fila, CoLongitud);
    // The length "0" is always grey. Empty text depends on the caller: not while loading the rows,
    // but yes after an edit. Text without a leading number also counts as 0.
    const bool cero = lon && (vacioEsCero || !lon->text().isEmpty()) && valorNumerico(lon->text()) == 0;
    const QBrush fondo = cero ? QBrush(kGris) : palette().brush(QPalette::HighlightedText);
    // Setting a background raises itemChanged, and for the length cell its handler would call this
    // method again.
    const QSignalBlocker bloqueo(RejaFL);
    for (int c = todas ? CoOrden : CoDescripcion; c <= CoDecimales; ++c)
        item(RejaFL, fila, c)->setBackground(fondo);
}

// Makes sure the report has column definitions, loads them into the grid and shows the frame. It
// can be pressed again, in which case the rows are filled anew from what is stored.
void YfkIFDefPrinterADO::verColumnas()
{
    if (HayColumnasInforme(m_codigo)) {
        const int r = MuestraCaja(QStringLiteral("LOS DATOS DEL LISTADO YA ESTAN DEFINIDOS") + QChar(13)
                + QStringLiteral("¿QUIERE RECOMPONERLOS?") + QChar(13) + QStringLiteral(" SE PERDERAN SUS DEFINICIONES ANTERIORES"),
            vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("¡ATENCION!"));
        // Yes rebuilds the definitions and loses the old ones; no goes on and shows the stored
        // ones. The question defaults to no.
        if (r == vbYes && !ConstruyeColumnasFormato(m_codigo, true))
            return;
    } else if (!ConstruyeColumnasFormato(m_codigo, false)) {
        return;
    }
    const auto cols = LeeColumnasFormato(m_codigo);
    if (!cols)
        return;
    // Holds until the method ends, so neither the texts nor the choice of the first cell reach the
    // handlers. That is why shading and the button's position are called directly.
    const QSignalBlocker bloqueo(RejaFL);
    RejaFL->setRowCount(int(cols->size()));
    for (int f = 0; f < cols->size(); ++f) {
        const ColumnaFormato& c = cols->at(f);
        // In grid column order. The CRTL column is not stored data: it shows asterisks when
        // reorden is not 0.
        const QString textos[7] = { QString::number(c.orden), QString::number(c.reorden), c.descripcion, c.longitud,
            c.reorden != 0 ? QStringLiteral("******") : QString(), c.tipo, c.ndeci };
        for (int k = 0; k < 7; ++k) {
            QTableWidgetItem* i = item(RejaFL, f, k);
            i->setText(textos[k]);
            // The two number columns stay read-only: the first identifies the column and the
            // second is given by graba from the row's place.
            if (k == CoOrden || k == CoReorden)
                i->setFlags(i->flags() & ~Qt::ItemIsEditable);
        }
        sombreaFila(f, false, false);
    }
    GrabaConfi->setEnabled(true);
    Frame1->show();
    // Only now, with the frame visible, are the widths worked out for its size; it was hidden when
    // the constructor loaded the window.
    ponAnchosColumnas();
    if (RejaFL->rowCount() > 0)
        RejaFL->setCurrentCell(0, CoDescripcion);
    RejaFL->setFocus(Qt::OtherFocusReason);
    ColumnasCargadas = true;
    colocaObjeto(true);
}

// Sets the current column's length to 0, the mark of a column that is not edited in the reports,
// and greys the whole row.
void YfkIFDefPrinterADO::marcaNoImpresa()
{
    const int fila = RejaFL->currentRow();
    if (fila < 0)
        return;
    {
        // Keeps the itemChanged handler from shading the row by its own rule, since the call below
        // shades it from the first column.
        const QSignalBlocker bloqueo(RejaFL);
        item(RejaFL, fila, CoLongitud)->setText(QStringLiteral("0"));
    }
    sombreaFila(fila, true, true);
    RejaFL->setCurrentCell(fila, CoDescripcion);
    RejaFL->setFocus(Qt::OtherFocusReason);
}

// Moves a row so that it ends at index hasta. With rows A, B, C, D, moving 0 to 2 leaves B, C, D
// after the removal and then B, C, A, D. Indexes out of range, or equal, do nothing.
void YfkIFDefPrinterADO::mueveFila(int desde, int hasta)
{
    if (desde < 0 || hasta < 0 || desde >= RejaFL->rowCount() || hasta >= RejaFL->rowCount() || desde == hasta)
        return;
    const QSignalBlocker bloqueo(RejaFL);
    QList<QTableWidgetItem*> fila;
    // takeItem hands the items over, so removing the row does not delete them; setItem gives them
    // back to the table with their text and shading. A cell without an item travels as null.
    for (int c = 0; c < RejaFL->columnCount(); ++c)
        fila << RejaFL->takeItem(desde, c);
    RejaFL->removeRow(desde);
    RejaFL->insertRow(hasta);
    for (int c = 0; c < fila.size(); ++c)
        RejaFL->setItem(hasta, c, fila.at(c));
}

bool YfkIFDefPrinterADO::eventFilter(QObject* o, QEvent* e)
{
    // Space, Backspace and the other control keys open the editor on the cell's text,
    // caret at its end; a printable key opens it with that key alone. Tab moves on.
    if (o == RejaFL && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        const QModelIndex i = RejaFL->currentIndex();
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // The limit 32 is the blank, so it covers space and the control characters, Enter and
        // Escape among them. The two number columns are left to the grid.
        if (!tab && !t.isEmpty() && t.at(0).unicode() <= 32 && i.isValid() && i.column() > CoReorden) {
            RejaFL->edit(i);
            // The editor has just been opened by the call above, and this reaches it through the
            // cell's delegate. Its text comes selected, so the selection is cleared to keep the
            // next key from replacing it.
            if (auto* d = static_cast<EditorColumna*>(RejaFL->itemDelegateForIndex(i)); d && d->ultimo()) {
                d->ultimo()->deselect();
                d->ultimo()->end(false);
            }
            return true;
        }
    }
    if (o == RejaFL->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const int fila = RejaFL->rowAt(m->position().toPoint().y());
        const int col = RejaFL->columnAt(m->position().toPoint().x());
        if (e->type() == QEvent::MouseButtonPress) {
            // A drag starts only in the "Nº" column; a press elsewhere stores -1 and the release
            // moves nothing.
            m_filaPulsada = col == CoOrden ? fila : -1;
            if (m_filaPulsada >= 0)
                setCursor(Qt::SizeHorCursor);
        } else if (fila >= 0) {
            unsetCursor();
            // A release on the same row reaches mueveFila too, which ignores equal indexes, so a
            // plain click changes nothing.
            if (m_filaPulsada >= 0)
                mueveFila(m_filaPulsada, fila);
            m_filaPulsada = -1;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Collects the window into a FormatoInforme and saves it; false when the save fails, with the
// window still marked as not saved.
bool YfkIFDefPrinterADO::graba()
{
    EstadoImpresionListado& e = EstadoListado();
    // If 66 lines are typed and 60 fit, yes lowers the field to 60 and no saves 66 as typed.
    if (maxlargo->text().toInt() < Text3->text().toInt()
        && MuestraCaja(QStringLiteral("El numero de lineas excede al posible, SUSTITUIMOS por las Posibles"), vbYesNo + vbQuestion,
               QStringLiteral("¡ATENCION! el listado puede no funcionar BIEN"))
            == vbYes)
        Text3->setText(maxlargo->text());
    // Leaves the shared state with the orientation, first line and body font now on screen before
    // the format is saved.
    calculaMaxLargo();
    FormatoInforme f;
    f.codigo = CodigoFormatoInforme(QUE1->text());
    f.impresora = QUE2->text();
    f.largo = Text3->text();
    f.lineaInicio = Text5->text();
    f.colInicio = TEXT1->text();
    f.colFinal = Text6->text();
    f.orientacion = Orientacion->text() == QLatin1String("Vertical") ? 1 : 2;
    f.ancho = m_ancho;
    f.cabecera = e.TxCabeceraListado;
    for (int k = 1; k <= kClasesLinea; ++k)
        f.clases[k - 1] = claseDeRejilla(k);
    // If the columns were never shown, the grid is empty and f.columnas stays as constructed.
    if (ColumnasCargadas) {
        QList<ColumnaFormato> cols;
        for (int r = 0; r < RejaFL->rowCount(); ++r) {
            const auto texto = [&](int c) { return RejaFL->item(r, c) ? RejaFL->item(r, c)->text() : QString(); };
            // A row without its number ends the list, so nothing below it is sent.
            if (texto(CoOrden).trimmed().isEmpty())
                break;
            ColumnaFormato c;
            c.orden = valorNumerico(texto(CoOrden));
            // The place on screen becomes the print order, while orden keeps identifying the
            // column: one numbered 1 and dragged to the third row is sent with orden 1 and reorden
            // 3.
            c.reorden = r + 1;
            c.descripcion = texto(CoDescripcion);
            c.longitud = texto(CoLongitud);
            c.ndeci = texto(CoDecimales);
            cols << c;
        }
        f.columnas = cols;
    }
    if (!GrabaFormatoInforme(f))
        return false;
    m_ancho = e.AnchoListado;
    // Only after a successful save does the second column show the new order; until then it keeps
    // the numbers loaded, even for rows already dragged.
    if (ColumnasCargadas) {
        const QSignalBlocker bloqueo(RejaFL);
        for (int r = 0; r < RejaFL->rowCount(); ++r)
            item(RejaFL, r, CoReorden)->setText(QString::number(r + 1));
    }
    PreparaImpresora();
    // Set last, because lowering Text3 above triggers textChanged, which clears it.
    ConfiguracionGrabada = true;
    return true;
}

// Closes at once after a save; otherwise asks first, with no as the default answer, and stays open
// unless the reply is yes.
void YfkIFDefPrinterADO::salir()
{
    if (ConfiguracionGrabada
        || MuestraCaja(QStringLiteral(" ¿ Desea salir sin actualizar ?"),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("¡ A T E N C I O N !"))
            == vbYes)
        accept();
}

} // namespace velmor
