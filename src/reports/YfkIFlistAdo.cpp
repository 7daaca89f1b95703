/*
 * Shows the variants of one report in a grid and takes the chosen one to print, preview or format
 * definition. LanzaListado puts the caller's data into shared state before the window exists, and
 * the constructor reads it from there. The rows load after the first show, in activa, and
 * selecting one writes its code and orientation back to EstadoListado, where the later steps find
 * them. Titles are typed in a box floating over the grid, whose text goes back through
 * pasaTextoARejilla. Printing has two stages: imprimeLista opens the page range panel and
 * aceptaImpresion does the run. Closing passes through cierra, which acts once.
 */
#include "reports/YfkIFlistAdo.h"

#include "core/Mensajes.h"
#include "platform/Impresora.h"
#include "reports/ComodosListado.h"
#include "reports/FunAyudasListado.h"
#include "reports/FunListado.h"
#include "reports/ImpresionListado.h"
#include "reports/ImprimeListado.h"
#include "reports/YfkIFDefPrinterADO.h"
#include "reports/YfkIFvisADO.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// The order matches the header labels. ponCelda also relies on it: columns up to ColImpresora are
// the fixed ones, so a new fixed column has to go before ColTitulo.
enum Col { ColCodigo = 0, ColNumero = 1, ColImpresora = 2, ColTitulo = 3, ColOrientacion = 4, ColRecno = 5 };

const QString kError = QStringLiteral("Error");
const QString kSinImpresora = QStringLiteral("Debera asignarse una impresora");
const QString kTituloSinImpresora = QStringLiteral("FALTA GRABAR DATOS PARA SELECC. IMPRESORA");
const QString kSinListado = QStringLiteral("Debera seleccionarse un listado");
const QString kExcede = QStringLiteral("El numero de lineas excede al posible, ¿CONTINUAMOS?");
const QString kTituloExcede = QStringLiteral("¡ATENCION! el listado puede NO funcionar BIEN");

const QColor kFondoFila(192, 192, 192);
const QColor kTextoFila(0, 0, 128);
const QColor kFondoElegida(128, 0, 0);
const QColor kTextoElegida(255, 255, 255);

// The whole trimmed text must convert to an int: " 12 " passes, while an empty box or "12a" does
// not.
bool esNumero(const QString& t)
{
    bool ok = false;
    t.trimmed().toInt(&ok);
    return ok;
}

} // namespace

// Returns false when the report table could not be opened. True means the window was shown and
// closed, not that anything was printed.
bool LanzaListado(const ContextoListado& c, QWidget* parent)
{
    TablaComodoListado() = c.TablaComodoListado;
    EstadoListado().CodInformeListado = c.CodInformeListado;
    GlobalesListado& g = GlobalesDeListado();
    g.TituloListado = c.TituloListado;
    g.CabeceraListado = c.CabeceraListado;
    // The optional values are written only when given, so an absent one leaves in shared state
    // whatever an earlier listing put there.
    if (c.FechaDesdeListado)
        FechaDesdeListado() = *c.FechaDesdeListado;
    if (c.FechaHastaListado)
        FechaHastaListado() = *c.FechaHastaListado;
    if (c.OpcionesListado)
        OpcionesListado() = *c.OpcionesListado;
    if (c.CabeceraHoja)
        g.CabeceraHoja = *c.CabeceraHoja;
    // The shared state above must be complete by now: the constructor opens the table by that name
    // and reads the code, heading and options.
    YfkIFlistAdo w(parent);
    if (!w.ComodoAbierto)
        return false;
    w.exec();
    return true;
}

// The widgets are built first and the table opened last, so a failed opening still leaves a
// complete object that can be destroyed normally. The caller learns of the failure from
// ComodoAbierto, not from an exception.
YfkIFlistAdo::YfkIFlistAdo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("YfkIFlistAdo"));
    setWindowTitle(QStringLiteral("L  I  S  T  A  D  O  S"));
    // aceptaImpresion, vistaLista and defineFormato call these three holders instead of the
    // functions themselves, so the action can be swapped without touching the checks made before
    // it.
    Imprime = [](int ini, int fin) { return ImprimeListadoImpresora(ini, fin); };
    AbreVista = [](QWidget* p) { MuestraVistaListado(p); };
    AbreFormato = [](QWidget* p) {
        YfkIFDefPrinterADO f(p);
        f.exec();
    };

    auto* v = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* label5 = new QLabel(QStringLiteral(" LISTADO ACTUAL:"), this);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    CAB1 = new QLabel(this);
    CAB1->setObjectName(QStringLiteral("CAB1"));
    Salir = BotonListado(QStringLiteral("Salir"), QStringLiteral("Salir"), QStringLiteral("Finaliza la Ejecución de este Programa"), this);
    arriba->addWidget(label5);
    arriba->addWidget(Label4);
    arriba->addWidget(CAB1, 1);
    arriba->addWidget(Salir);
    v->addLayout(arriba);

    Frame1 = new QGroupBox(QStringLiteral("MODELO DE EDICION DEL INFORME REFERENCIADO"), this);
    auto* f = new QVBoxLayout(Frame1);
    RejaFL = new QTableWidget(0, 6, Frame1);
    RejaFL->setObjectName(QStringLiteral("RejaFL"));
    RejaFL->setHorizontalHeaderLabels({ QStringLiteral("CODIGO "), QStringLiteral("Nª"), QStringLiteral("IMPRESORA"),
        QStringLiteral("TITULO DE CABECERA"), QStringLiteral("ORIENTACION"), QStringLiteral("Recno") });
    // Editing is done in TextFL and the chosen row is coloured by pintaFilas, so the grid's own
    // editors and selection are both switched off to keep them from competing.
    RejaFL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RejaFL->setSelectionMode(QAbstractItemView::NoSelection);
    RejaFL->verticalHeader()->hide();
    ponAnchosRejilla();
    RejaFL->installEventFilter(this);
    // A child of the viewport, not of the grid: visualItemRect gives viewport coordinates, and
    // editaCelda uses them for the box without conversion.
    TextFL = new QLineEdit(RejaFL->viewport());
    TextFL->setObjectName(QStringLiteral("TextFL"));
    TextFL->setFont(QFont(QStringLiteral("MS Sans Serif")));
    TextFL->hide();
    TextFL->installEventFilter(this);
    f->addWidget(RejaFL);

    // The button row: the add and delete pair (Image1), the print format and the print
    // and preview pair (Image2), placed from the frame's right edge at each resize.
    m_botones = new QWidget(Frame1);
    // With no margins or spacing, the two buttons of a pair touch and the frame is exactly as
    // large as they are.
    const auto pareja = [this](const char* nombre) {
        auto* marco = new QFrame(m_botones);
        marco->setObjectName(QLatin1String(nombre));
        auto* h = new QHBoxLayout(marco);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        return marco;
    };
    Image1 = pareja("Image1");
    Image2 = pareja("Image2");
    Maslineas = BotonListado(QStringLiteral("Maslineas"), QStringLiteral("+"), QStringLiteral("Añadir oçy definir un nuevo modelo de listado"), Image1);
    Borralineas = BotonListado(QStringLiteral("Borralineas"), QStringLiteral("-"), QStringLiteral("Borra el listado definido seleccionado"), Image1);
    DefineIMP = BotonListado(QStringLiteral("DefineIMP"), QStringLiteral("Impresora"),
        QStringLiteral("definicion de la impresora, tipos de letras y columnas del listado"), m_botones);
    ImpreLmv = BotonListado(QStringLiteral("ImpreLmv"), QStringLiteral("Imprimir"), QStringLiteral("Imprime el listado seleccionado"), Image2);
    VerLS = BotonListado(QStringLiteral("VerLS"), QStringLiteral("Ver"), QStringLiteral("Visualiza el listado seleccionado"), Image2);
    for (QPushButton* b : { Maslineas, Borralineas })
        Image1->layout()->addWidget(b);
    for (QPushButton* b : { ImpreLmv, VerLS })
        Image2->layout()->addWidget(b);
    // m_botones has no layout, so its children need a size of their own. It is taken after the
    // buttons went into the frames, because the frames' size hints come from them.
    for (QWidget* w : { static_cast<QWidget*>(Image1), static_cast<QWidget*>(DefineIMP), static_cast<QWidget*>(Image2) })
        w->setFixedSize(w->sizeHint());
    // The row takes the frame's whole width over a place the layout keeps for it.
    m_sitioBotones = new QWidget(Frame1);
    m_sitioBotones->setFixedHeight(qMax(Image1->height(), DefineIMP->height()));
    // The layout moves this placeholder, and its move and resize events are what make
    // colocaBotones put the real button row over it.
    m_sitioBotones->installEventFilter(this);
    f->addWidget(m_sitioBotones);

    Qimprimir = new QGroupBox(QStringLiteral("IMPRESION DEL LISTADO"), Frame1);
    Qimprimir->setObjectName(QStringLiteral("Qimprimir"));
    auto* q = new QVBoxLayout(Qimprimir);
    auto* filaImp = new QHBoxLayout;
    filaImp->addWidget(new QLabel(QStringLiteral("IMPRESORA:"), Qimprimir));
    nomimp = new QLineEdit(Qimprimir);
    nomimp->setObjectName(QStringLiteral("nomimp"));
    nomimp->setReadOnly(true);
    nomimp->installEventFilter(this);
    filaImp->addWidget(nomimp);
    q->addLayout(filaImp);
    auto* frame2 = new QGroupBox(QStringLiteral("Intervalo de Paginas"), Qimprimir);
    auto* r = new QHBoxLayout(frame2);
    Oppag[0] = new QRadioButton(QStringLiteral("Todas"), frame2);
    Oppag[1] = new QRadioButton(QStringLiteral("Paginas"), frame2);
    inipag = new QLineEdit(frame2);
    finpag = new QLineEdit(frame2);
    inipag->setObjectName(QStringLiteral("inipag"));
    finpag->setObjectName(QStringLiteral("finpag"));
    for (QLineEdit* e : { inipag, finpag }) {
        // Up to three digits, but an empty box is also accepted, so the code that reads the pages
        // still has to test for a number.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), e));
        e->installEventFilter(this);
    }
    r->addWidget(Oppag[0]);
    r->addWidget(Oppag[1]);
    r->addWidget(new QLabel(QStringLiteral("Desde"), frame2));
    r->addWidget(inipag);
    r->addWidget(new QLabel(QStringLiteral("Hasta"), frame2));
    r->addWidget(finpag);
    q->addWidget(frame2);
    auto* acciones = new QHBoxLayout;
    Command1 = BotonListado(QStringLiteral("Command1"), QStringLiteral("Aceptar"), QString(), Qimprimir);
    Command2 = BotonListado(QStringLiteral("Command2"), QStringLiteral("Cancelar"), QString(), Qimprimir);
    acciones->addWidget(Command1);
    acciones->addWidget(Command2);
    q->addLayout(acciones);
    f->addWidget(Qimprimir);
    v->addWidget(Frame1);

    connect(Salir, &QPushButton::clicked, this, &YfkIFlistAdo::salir);
    connect(Maslineas, &QPushButton::clicked, this, &YfkIFlistAdo::anadeLinea);
    connect(Borralineas, &QPushButton::clicked, this, &YfkIFlistAdo::borraLinea);
    connect(DefineIMP, &QPushButton::clicked, this, &YfkIFlistAdo::defineFormato);
    connect(ImpreLmv, &QPushButton::clicked, this, &YfkIFlistAdo::imprimeLista);
    connect(VerLS, &QPushButton::clicked, this, &YfkIFlistAdo::vistaLista);
    connect(Command1, &QPushButton::clicked, this, &YfkIFlistAdo::aceptaImpresion);
    // Cancelling only hides the panel; the report code, length and orientation that imprimeLista
    // set in shared state stay as they are.
    connect(Command2, &QPushButton::clicked, Qimprimir, &QWidget::hide);
    // These fire on a user's click and not on setChecked, which is why imprimeLista calls
    // eligeRango itself after checking the first button.
    connect(Oppag[0], &QRadioButton::clicked, this, [this] { eligeRango(true); });
    connect(Oppag[1], &QRadioButton::clicked, this, [this] { eligeRango(false); });
    // A click selects the row the cursor stands on: one on a fixed column does not move it.
    connect(RejaFL, &QTableWidget::cellClicked, this, [this] { seleccionaFila(RejaFL->currentRow()); });
    connect(RejaFL, &QTableWidget::cellDoubleClicked, this, [this](int, int) { editaCelda(QString(), true); });
    // A pending title is written back before anything else. Until the first activation the heading
    // is left alone, since the loading code sets it itself, and a negative row, as when the grid
    // is emptied, has no title to show.
    connect(RejaFL, &QTableWidget::currentCellChanged, this, [this](int fila, int col, int, int) {
        pasaTextoARejilla();
        if (!m_activadoYa || fila < 0)
            return;
        // The cursor may not rest on the orientation. It goes back to the title from a zero timer,
        // after the grid has finished the change it is now reporting; that second change then
        // updates the heading.
        if (col == ColOrientacion) {
            QTimer::singleShot(0, this, [this, fila] { RejaFL->setCurrentCell(fila, ColTitulo); });
            return;
        }
        ponCab1(celda(fila, ColTitulo));
    });
    // The editor belongs to the cell it was placed over, so the callback writes its text back and
    // hides it.
    SigueDesplazamiento(RejaFL, [this] { pasaTextoARejilla(); });
    resize(980, 520);

    // Load.
    ColocaFormularioConTamano(this, 0);
    EstadoImpresionListado& e = EstadoListado();
    e.ImpresoraListado = ImpresoraInicialListado();
    e.TamanoListado = 10;
    // On failure the rest of the load is skipped, and cierra later sees ComodoAbierto false and
    // leaves the recordset alone.
    if (!AbreComodoListado(TablaComodoListado(), TablaComodoListado())) {
        MuestraMensaje(QStringLiteral("No puedo abrir el CÓMODO DE LISTADOS"), vbCritical, kError);
        ComodoAbierto = false;
        return;
    }
    ComodoAbierto = true;
    Label4->setText(e.CodInformeListado);
    PreparaImpresora();
    ponCab1(GlobalesDeListado().CabeceraListado);
    GlobalesDeListado().MascaraNumerosListado = MascaraNumerosDeOpciones(OpcionesListado());
    Qimprimir->hide();
    // All start disabled; loading or selecting a row enables the ones that row allows.
    for (QPushButton* b : { Maslineas, Borralineas, ImpreLmv, VerLS, DefineIMP })
        b->setEnabled(false);
}

// Covers a window that never reached done, such as one whose table failed to open and was never
// shown.
YfkIFlistAdo::~YfkIFlistAdo() { cierra(); }

// Both done and the destructor come here, and the flag makes the second call do nothing. Without
// it, a late destruction could wipe a title and heading set in the meantime for another listing.
void YfkIFlistAdo::cierra()
{
    if (m_cerrada)
        return;
    m_cerrada = true;
    GlobalesListado& g = GlobalesDeListado();
    g.TituloListado.clear();
    g.CabeceraListado.clear();
    if (ComodoAbierto)
        RsComodoListado().reset();
    GrabaPosicionYTamanoForm(this);
}

// accept and reject both end in done, so the clean-up and the saving of position and size happen
// before the dialog is hidden, whichever way it closes.
void YfkIFlistAdo::done(int r)
{
    cierra();
    QDialog::done(r);
}

// Escape does not close the window: Salir does.
void YfkIFlistAdo::keyPressEvent(QKeyEvent* e)
{
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

// The widths are worked out in twips, 1440 to the inch, and turned back into pixels. A grid 960
// pixels wide at 96 dpi is passed as 960 * 1440 / 96 = 14400 twips.
void YfkIFlistAdo::ponAnchosRejilla()
{
    const int dpi = logicalDpiX();
    // A minimum of 1 pixel keeps the header from widening columns that are meant to be very
    // narrow.
    RejaFL->horizontalHeader()->setMinimumSectionSize(1);
    const QList<int> anchos = AnchosRejillaInformes(screen()->geometry().width(), RejaFL->width() * 1440.0 / dpi);
    for (int i = 0; i < anchos.size(); ++i)
        RejaFL->setColumnWidth(i, PixelesDeTwips(anchos.at(i), dpi));
}

void YfkIFlistAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The widths follow the grid as it is first shown.
    if (m_primeraActivacion)
        ponAnchosRejilla();
    // The work waits for the event loop, so messages and a possible reject come when the window is
    // already on screen and running, not in the middle of being shown.
    if (m_primeraActivacion)
        QTimer::singleShot(0, this, [this] {
            if (!activa())
                reject();
        });
}

// Works in two stages. The first call checks the definition, loads the rows and selects the first;
// later calls, after the format or preview window, refresh the current row. False tells showEvent
// to close the window, and can come only from the first call.
bool YfkIFlistAdo::activa()
{
    if (m_primeraActivacion) {
        // Cleared before any message can appear, so a new show or call while the message is open
        // does not start the check again.
        m_primeraActivacion = false;
        // Only an unchanged definition goes on to load rows. A changed one asks the user to
        // request the report again, and a failure closes with no message from here.
        switch (AdecuaColumnasInforme(EstadoListado().CodInformeListado)) {
        case DefinicionInforme::Fallo:
            return false;
        case DefinicionInforme::Cambiada:
            AvisoInformacion(QStringLiteral("La definicion Basica del Informe ha cambiado,") + QChar(13)
                + QStringLiteral(" Deberá volver a pedir el mismo informe ") + QChar(13)
                + QStringLiteral(" para que lo adecue automaticamente"));
            return false;
        case DefinicionInforme::Igual:
            break;
        }
        TRAETIPOSLISTA();
    }
    if (!m_activadoYa) {
        m_activadoYa = true;
        if (RejaFL->rowCount() > 0) {
            RejaFL->setCurrentCell(0, ColTitulo);
            ponCab1(celda(0, ColTitulo));
            // TextFL is hidden at this point, so this only prepares its text; pasaTextoARejilla
            // ignores a hidden editor and no cell is touched.
            TextFL->setText(CAB1->text());
            seleccionaFila(0);
        } else if (!TextFL->text().trimmed().isEmpty()) {
            ponCab1(TextFL->text());
        } else {
            TextFL->setText(CAB1->text());
        }
        return true;
    }
    // Back from the print format or the preview.
    const int fila = RejaFL->currentRow();
    // A row still without a printer shows the one held in shared state. This fills the grid cell
    // and stores nothing, but it lets the selection below find a printer when deciding on the
    // print buttons.
    if (fila >= 0 && celda(fila, ColImpresora).isEmpty())
        ponCelda(fila, ColImpresora, EstadoListado().ImpresoraListado);
    if (fila >= 0)
        seleccionaFila(fila);
    return true;
}

// Keeps the label and the shared Cab1 equal. Change the heading through here: setting the label
// alone would leave the other value behind.
void YfkIFlistAdo::ponCab1(const QString& texto)
{
    CAB1->setText(texto);
    GlobalesDeListado().Cab1 = texto;
}

// A cell that has no item yet reads as empty text, the same as a blank one, so callers need no
// null test.
QString YfkIFlistAdo::celda(int fila, int col) const
{
    const QTableWidgetItem* i = RejaFL->item(fila, col);
    return i ? i->text() : QString();
}

// Creates the item on first use, and the flags are set only then, so later writes leave them
// alone.
void YfkIFlistAdo::ponCelda(int fila, int col, const QString& texto)
{
    QTableWidgetItem* i = RejaFL->item(fila, col);
    if (!i) {
        i = new QTableWidgetItem;
        // The code, number and printer columns are fixed: the cursor never stands on them.
        if (col <= ColImpresora)
            i->setFlags(Qt::NoItemFlags);
        RejaFL->setItem(fila, col, i);
    }
    i->setText(texto);
}

// The code cell may hold a whole report code, as in the row made for a report without variants, so
// it is always reduced to its prefix first. With prefix AB and number 3 the result is AB3. A
// negative row gives an empty code, which the callers that print or delete answer with a message.
QString YfkIFlistAdo::codigoDeFila(int fila) const
{
    if (fila < 0)
        return QString();
    return PrefijoInforme(celda(fila, ColCodigo).trimmed()) + celda(fila, ColNumero).trimmed();
}

// Colours the given row as chosen and the others as plain; -1 leaves none chosen. Colours live on
// items, so missing ones are created here, and editaCelda later depends on the title item existing
// to place its box.
void YfkIFlistAdo::pintaFilas(int seleccionada)
{
    for (int f = 0; f < RejaFL->rowCount(); ++f)
        for (int c = 0; c < RejaFL->columnCount(); ++c) {
            if (!RejaFL->item(f, c))
                ponCelda(f, c, QString());
            QTableWidgetItem* i = RejaFL->item(f, c);
            i->setBackground(f == seleccionada ? kFondoElegida : kFondoFila);
            i->setForeground(f == seleccionada ? kTextoElegida : kTextoFila);
        }
}

// Rebuilds the grid from the stored variants, so rows and titles that exist only in the grid are
// lost. It ends with the cursor on the first title and no row coloured; selecting is left to the
// caller.
void YfkIFlistAdo::TRAETIPOSLISTA()
{
    EstadoImpresionListado& e = EstadoListado();
    const QString prefijo = PrefijoInforme(e.CodInformeListado);
    RejaFL->setRowCount(0);
    const auto variantes = TraeVariantesInforme(e.CodInformeListado);
    // No value leaves the grid empty, unlike an empty list, which gets a starter row.
    if (!variantes)
        return;
    // The starter row exists only in the grid, with number 1 and no printer. The shared code
    // becomes prefix plus 1 to agree with what codigoDeFila gives for it.
    if (variantes->isEmpty()) {
        RejaFL->setRowCount(1);
        ponCelda(0, ColCodigo, e.CodInformeListado);
        ponCelda(0, ColNumero, QStringLiteral("1"));
        ponCelda(0, ColImpresora, QString());
        ponCelda(0, ColTitulo, kTituloPorDefinir);
        ponCelda(0, ColOrientacion, e.OrientacionListado == 1 ? QStringLiteral("Vertical") : QStringLiteral("Horizontal"));
        UltimoNumeroVariante = QStringLiteral("1");
        e.CodInformeListado = prefijo + QStringLiteral("1");
    } else {
        RejaFL->setRowCount(int(variantes->size()));
        for (int f = 0; f < variantes->size(); ++f) {
            const VarianteInforme& v = variantes->at(f);
            ponCelda(f, ColCodigo, v.prefijo);
            ponCelda(f, ColNumero, v.numero);
            ponCelda(f, ColImpresora, v.impresora);
            ponCelda(f, ColTitulo, v.titulo);
            ponCelda(f, ColOrientacion, v.orientacion);
            // Overwritten on each pass, so it ends as the number of the last row.
            UltimoNumeroVariante = v.numero;
        }
        Maslineas->setEnabled(true);
        Borralineas->setEnabled(true);
        DefineIMP->setEnabled(true);
        // A lone variant needs no choice, so it can be printable at once if it has columns. With
        // several, the decision waits for seleccionaFila.
        if (variantes->size() == 1 && HayColumnasInforme(codigoDeFila(0))) {
            ImpreLmv->setEnabled(true);
            VerLS->setEnabled(true);
        }
    }
    pintaFilas(-1);
    RejaFL->setCurrentCell(0, ColTitulo);
    ponCab1(celda(0, ColTitulo));
}

// Makes a row the current report: colour, cursor, heading and shared state. The code must be
// stored before habilitaSegunFila runs, because that looks the columns up by it. A row outside the
// grid is ignored.
void YfkIFlistAdo::seleccionaFila(int fila)
{
    if (fila < 0 || fila >= RejaFL->rowCount())
        return;
    pintaFilas(fila);
    RejaFL->setCurrentCell(fila, ColTitulo);
    ponCab1(celda(fila, ColTitulo));
    EstadoImpresionListado& e = EstadoListado();
    e.CodInformeListado = codigoDeFila(fila);
    // Any text but "Vertical", an empty cell included, gives 2.
    e.OrientacionListado = celda(fila, ColOrientacion) == QLatin1String("Vertical") ? 1 : 2;
    RejaFL->setFocus();
    // A row whose title is blank or still the placeholder is selected, but the buttons are left as
    // they were.
    if (CAB1->text().isEmpty() || CAB1->text() == kTituloPorDefinir)
        return;
    habilitaSegunFila(fila);
}

// Switches buttons on and never off, so the printing steps check the printer again for the row
// they use.
void YfkIFlistAdo::habilitaSegunFila(int fila)
{
    Maslineas->setEnabled(true);
    Borralineas->setEnabled(true);
    if (!celda(fila, ColImpresora).isEmpty() && HayColumnasInforme(EstadoListado().CodInformeListado)) {
        ImpreLmv->setEnabled(true);
        VerLS->setEnabled(true);
    }
    DefineIMP->setEnabled(true);
}

// Opens the editor over the current title, either on the cell's own text or on the key that
// started it; inicial counts only when conTexto is false. Outside the title column nothing opens.
void YfkIFlistAdo::editaCelda(const QString& inicial, bool conTexto)
{
    const int fila = RejaFL->currentRow();
    if (fila < 0 || RejaFL->currentColumn() != ColTitulo)
        return;
    // Kept because the cursor can move before the text is written back; pasaTextoARejilla writes
    // to this row, not to the current one.
    m_filaEditada = fila;
    TextFL->setText(conTexto ? celda(fila, ColTitulo) : inicial);
    TextFL->setCursorPosition(TextFL->text().size());
    TextFL->setGeometry(RejaFL->visualItemRect(RejaFL->item(fila, ColTitulo)));
    TextFL->show();
    TextFL->setFocus();
}

// Several routes end an edit (focus, cursor moves, the callback given to SigueDesplazamiento,
// Enter), so a hidden editor means there is nothing left to write and repeated calls do no harm.
// The focus change below re-enters this method through eventFilter; the inner call finds the
// editor without focus, writes the same text and hides it.
void YfkIFlistAdo::pasaTextoARejilla()
{
    if (TextFL->isHidden())
        return;
    // The cell the editor was opened on: the cursor may already stand on the next one.
    if (m_filaEditada >= 0 && m_filaEditada < RejaFL->rowCount())
        ponCelda(m_filaEditada, ColTitulo, TextFL->text());
    // The grid takes the editor's focus first: hidden with it, the focus would move the
    // grid's cursor on.
    if (TextFL->hasFocus())
        RejaFL->setFocus();
    TextFL->hide();
}

// Enter in the editor accepts the title: the heading takes the typed text and the buttons are
// enabled before the text goes to the cell. The column test uses the shared report code, so it
// speaks of the last report selected.
void YfkIFlistAdo::validaCelda()
{
    const int fila = RejaFL->currentRow();
    if (fila >= 0 && RejaFL->currentColumn() == ColTitulo) {
        if (!celda(fila, ColImpresora).isEmpty()) {
            if (HayColumnasInforme(EstadoListado().CodInformeListado)) {
                ImpreLmv->setEnabled(true);
                VerLS->setEnabled(true);
            }
        }
        ponCab1(TextFL->text());
        Maslineas->setEnabled(true);
        Borralineas->setEnabled(true);
        DefineIMP->setEnabled(true);
    }
    pasaTextoARejilla();
    RejaFL->setFocus();
}

// Returning true consumes an event, false lets the widget handle it as well. Focus and geometry
// events are dealt with first, as everything after the KeyPress test treats the event as a key.
bool YfkIFlistAdo::eventFilter(QObject* o, QEvent* e)
{
    // The printer is shown, not typed: its box hands the focus on to "Cancelar".
    if (o == nomimp && e->type() == QEvent::FocusIn) {
        // Delayed until the present focus change has finished, so the two moves do not overlap.
        QTimer::singleShot(0, Command2, qOverload<>(&QWidget::setFocus));
        return false;
    }
    if (o == m_sitioBotones && (e->type() == QEvent::Resize || e->type() == QEvent::Move))
        colocaBotones();
    // The grid taking the focus (a click on it included) writes the editor back first.
    if (o == RejaFL && e->type() == QEvent::FocusIn)
        pasaTextoARejilla();
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == TextFL) {
        if (enter) {
            validaCelda();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // Hidden before the grid takes the focus. In the other order the grid's FocusIn would
            // write the text back, and Escape would no longer discard it.
            TextFL->hide();
            RejaFL->setFocus();
            return true;
        }
        // The title is stored before the cursor moves. On the first or last row the cursor stays,
        // but the editor still closes.
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            pasaTextoARejilla();
            const int fila = RejaFL->currentRow() + (k->key() == Qt::Key_Up ? -1 : 1);
            if (fila >= 0 && fila < RejaFL->rowCount())
                RejaFL->setCurrentCell(fila, ColTitulo);
            RejaFL->setFocus();
            return true;
        }
        SobreescribeTecla(TextFL, *k);
        return false;
    }
    if (o == RejaFL) {
        // A printable key starts the editor with that key; Space, Enter, Backspace and the
        // other control keys open it on the cell's text. Delete types nothing; Tab moves on.
        const QString t = k->text();
        if (t.isEmpty() || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        if (t.at(0).unicode() > 32)
            editaCelda(t, false);
        else
            editaCelda(QString(), true);
        // The key is consumed even when editaCelda opens nothing because the cursor is off the
        // title column.
        return true;
    }
    if (o == inipag || o == finpag) {
        if (enter) {
            enterPagina(o == finpag);
            return true;
        }
        auto* caja = static_cast<QLineEdit*>(o);
        // Only a single digit typed into a box that already has text goes through
        // SobreescribeTecla; editing and movement keys reach the box untouched.
        if (!caja->text().trimmed().isEmpty() && k->text().size() == 1 && k->text().at(0).isDigit())
            SobreescribeTecla(caja, *k);
        return false;
    }
    return QDialog::eventFilter(o, e);
}

// Adds a row to the grid alone; nothing is stored here. If the last row has no printer yet, no
// second one is added and the cursor just goes to that unfinished row. Printing is switched off
// because the row has still to be defined.
void YfkIFlistAdo::anadeLinea()
{
    ImpreLmv->setEnabled(false);
    VerLS->setEnabled(false);
    const QString prefijo = PrefijoInforme(EstadoListado().CodInformeListado);
    if (RejaFL->rowCount() == 0) {
        RejaFL->setRowCount(1);
        ponCelda(0, ColCodigo, prefijo);
        ponCelda(0, ColNumero, QStringLiteral("1"));
    } else {
        const int ultima = RejaFL->rowCount() - 1;
        UltimoNumeroVariante = celda(ultima, ColNumero).trimmed();
        if (!celda(ultima, ColImpresora).isEmpty()) {
            const QString numero = SiguienteNumeroVariante(UltimoNumeroVariante);
            // ultima is an index, so one more row means ultima + 2: with 3 rows it is 2, the count
            // becomes 4 and the new row is index 3.
            RejaFL->setRowCount(ultima + 2);
            ponCelda(ultima + 1, ColCodigo, prefijo);
            ponCelda(ultima + 1, ColNumero, numero);
            ponCelda(ultima + 1, ColImpresora, QString());
            ponCelda(ultima + 1, ColTitulo, QString());
            UltimoNumeroVariante = numero;
        }
    }
    const int ultima = RejaFL->rowCount() - 1;
    pintaFilas(-1);
    RejaFL->scrollToBottom();
    // Moving the cursor changes the heading but not the shared report code, which stays on the
    // earlier report until a later step takes this row.
    RejaFL->setCurrentCell(ultima, ColTitulo);
    TextFL->setText(celda(ultima, ColTitulo));
    ponCelda(ultima, ColOrientacion, QStringLiteral("Vertical"));
    RejaFL->setFocus();
}

// Asks first, deletes the stored report next and touches the grid last, so a refused or failed
// deletion leaves the row in view.
void YfkIFlistAdo::borraLinea()
{
    EstadoImpresionListado& e = EstadoListado();
    e.RespuestaListado = qint16(MuestraCaja(QStringLiteral("¿DESEA BORRAR EL INFORME MARCADO"), vbYesNo + vbQuestion,
        QStringLiteral("A T E N C I O N ")));
    if (e.RespuestaListado != vbYes)
        return;
    const int fila = RejaFL->currentRow();
    // The variant of the row that is removed, whatever the last selection was.
    const QString informe = codigoDeFila(fila);
    if (informe.trimmed().isEmpty()) {
        MuestraMensaje(QStringLiteral("Indicar nombre del informe a eliminar"), vbCritical, kError);
        return;
    }
    const int n = BorraInforme(informe);
    // A negative result ends quietly here, zero means nothing was deleted and is reported, and a
    // positive one goes on to update the grid.
    if (n < 0)
        return;
    if (n == 0) {
        MuestraCaja(QStringLiteral("El informe no puso ser borrado"), vbOKOnly, QString());
        return;
    }
    // The first row is blanked in place and numbered 1 instead of being removed, so the grid keeps
    // a row to define.
    if (fila > 0) {
        RejaFL->removeRow(fila);
    } else {
        ponCelda(0, ColNumero, QStringLiteral("1"));
        ponCelda(0, ColImpresora, QString());
        ponCelda(0, ColTitulo, QString());
    }
}

// Hands the current row to the format window through shared state, waits for it to close and
// reloads the grid. A heading is required, since it travels with the row.
void YfkIFlistAdo::defineFormato()
{
    if (CAB1->text().isEmpty()) {
        MuestraMensaje(QStringLiteral("Debera cumplimentarse el Titulo del Informe"), vbExclamation, QStringLiteral("¡Atención!"));
        RejaFL->setFocus();
        return;
    }
    const int fila = RejaFL->currentRow();
    EstadoImpresionListado& e = EstadoListado();
    e.CodInformeListado = codigoDeFila(fila);
    e.ImpresoraListado = celda(fila, ColImpresora);
    // Any text but "Horizontal" gives 1, so a row with no orientation opens as vertical.
    OrientacionElegida() = celda(fila, ColOrientacion) == QLatin1String("Horizontal") ? 2 : 1;
    e.TxCabeceraListado = CAB1->text();
    AbreFormato(this);
    TRAETIPOSLISTA();
    // The reload may bring fewer rows, so the old position is limited to the last one: row 3 of a
    // grid that now has 3 rows becomes 2. An empty grid gives -1, which activa passes over.
    RejaFL->setCurrentCell(qMin(fila, RejaFL->rowCount() - 1), ColTitulo);
    activa();
}

// Image2 100 twips in from the frame's right edge, the print format 100 twips left of
// it and Image1 100 twips left of that.
void YfkIFlistAdo::colocaBotones()
{
    m_botones->setGeometry(0, m_sitioBotones->y(), Frame1->width(), m_sitioBotones->height());
    // 100 twips are 100/1440 of an inch, about 6.7 pixels at 96 dpi. The moves go from right to
    // left because each takes its position from the one just placed.
    const int hueco = TwipsAPixeles(this, 100);
    Image2->move(m_botones->width() - Image2->width() - hueco, 0);
    DefineIMP->move(Image2->x() - DefineIMP->width() - hueco, 0);
    Image1->move(DefineIMP->x() - Image1->width() - hueco, 0);
}

bool YfkIFlistAdo::compruebaImpresora(int fila)
{
    if (!celda(fila, ColImpresora).isEmpty())
        return true;
    MuestraMensaje(kSinImpresora, vbCritical, kTituloSinImpresora);
    return false;
}

// Prepares the print panel and prints nothing itself. The width is saved first, then printer and
// columns are checked, so the pages are counted only for a report that has both.
void YfkIFlistAdo::imprimeLista()
{
    EstadoImpresionListado& e = EstadoListado();
    if (!GrabaAnchoInforme())
        return;
    const int fila = RejaFL->currentRow();
    if (fila < 0 || !compruebaImpresora(fila))
        return;
    if (!HayColumnasInforme(e.CodInformeListado)) {
        AvisoDatoIncorrecto(QStringLiteral("Deberá definirse las columnas a utilizar, <definir columnas>"));
        return;
    }
    e.LargoListado = DimeLargoInforme(e.CodInformeListado);
    UltimaPaginaListado = CuentaPaginasListado();
    Oppag[0]->setChecked(true);
    eligeRango(true);
    nomimp->setText(celda(fila, ColImpresora));
    Qimprimir->show();
    e.OrientacionListado = celda(fila, ColOrientacion) == QLatin1String("Vertical") ? 1 : 2;
}

// UltimaPaginaListado + 1 is the total number of pages: a value of 4 offers pages 1 to 5. Both
// choices reset the boxes to the full range, and they can be edited only for a partial one.
void YfkIFlistAdo::eligeRango(bool todas)
{
    inipag->setText(QStringLiteral("1"));
    finpag->setText(QString::number(UltimaPaginaListado + 1));
    inipag->setEnabled(!todas);
    finpag->setEnabled(!todas);
    if (!todas)
        inipag->setFocus();
}

// Enter in the first box needs a number to move on; its value against the total is left to
// aceptaImpresion. In the last box a number above the total is replaced: with 5 pages, 9 brings a
// message and becomes 5.
void YfkIFlistAdo::enterPagina(bool final)
{
    const int paginas = UltimaPaginaListado + 1;
    if (!final) {
        if (esNumero(inipag->text()))
            finpag->setFocus();
        else
            MuestraMensaje(QStringLiteral("No se ha digitado un valor numérico para la pág. inicial"), vbCritical, kError);
        return;
    }
    if (!esNumero(finpag->text())) {
        MuestraMensaje(QStringLiteral("No se ha digitado un valor numérico para la pág. final"), vbCritical, kError);
    } else if (finpag->text().trimmed().toInt() <= paginas) {
        Command1->setFocus();
    } else {
        MuestraMensaje(QStringLiteral("El nº de páginas totales es ") + QString::number(paginas), vbCritical, kError);
        finpag->setText(QString::number(paginas));
        finpag->setFocus();
    }
}

// The checks shared by printing and preview, in the order they depend on each other: code,
// printer, definition, then page length. Shared state is already changed when a later check fails,
// so false means stop, not that nothing happened.
bool YfkIFlistAdo::tomaListadoDeFila(int fila, bool ponImpresora, int margenLineas)
{
    EstadoImpresionListado& e = EstadoListado();
    const QString codigo = codigoDeFila(fila);
    if (codigo.trimmed().isEmpty()) {
        MuestraMensaje(kSinListado, vbCritical, kError);
        return false;
    }
    e.CodInformeListado = codigo;
    if (!compruebaImpresora(fila))
        return false;
    e.ImpresoraListado = celda(fila, ColImpresora);
    // The PDF choice is not looked up by name as a printer, and the preview does not change the
    // printer at all.
    if (ponImpresora && e.ImpresoraListado != kImpresoraPdf)
        PonImpresoraPorNombre(e.ImpresoraListado);
    if (!TraeDefImpresion(1))
        return false;
    ReiniciaImpresora();
    // The margin is the excess accepted without asking. With 60 lines per page and a length of 61,
    // printing (margin 0) asks because 60 < 61, while the preview (margin 1) does not because 60 <
    // 60 is false. Any answer but yes cancels.
    if (e.LineasPaginaListado < e.LargoListado - margenLineas) {
        e.RespuestaListado = qint16(MuestraCaja(kExcede, vbYesNo + vbQuestion, kTituloExcede));
        if (e.RespuestaListado != vbYes)
            return false;
    }
    return true;
}

// Prints the row under the cursor when the panel is accepted. Printing everything passes 0 and 0
// as the range, while a partial range has to be validated first; enFinal then tells which box gets
// the focus back.
void YfkIFlistAdo::aceptaImpresion()
{
    const int paginas = UltimaPaginaListado + 1;
    int ini = 0;
    int fin = 0;
    bool enFinal = false;
    if (Oppag[1]->isChecked()) {
        if (!RangoPaginasListado(false, inipag->text(), finpag->text(), paginas, ini, fin, &enFinal)) {
            // With 5 pages, a last page of 12 is changed to 5. Text that is not a number converts
            // to 0, so it stays for the user to correct.
            if (enFinal && finpag->text().trimmed().toInt() > paginas)
                finpag->setText(QString::number(paginas));
            (enFinal ? finpag : inipag)->setFocus();
            return;
        }
    } else {
        inipag->setText(QStringLiteral("0"));
        finpag->setText(QStringLiteral("0"));
    }
    const int fila = RejaFL->currentRow();
    if (!tomaListadoDeFila(fila, true, 0))
        return;
    if (!TraeDefImpresion(1)) {
        MuestraMensaje(QStringLiteral("Falta dar de alta la Impresora"), vbCritical, kError);
        return;
    }
    PreparaImpresora();
    // Disabled during the run so that a second print cannot be started from the button. The test
    // below treats a start of 0 as page 1: 0 to 3 prints, 4 to 2 does not.
    ImpreLmv->setEnabled(false);
    // A range that holds no page prints nothing.
    if (!Oppag[1]->isChecked() || qMax(ini, 1) <= fin)
        Imprime(ini, fin);
    // Reached for an empty range too, so the panel closes whether or not something was printed.
    ImpreLmv->setEnabled(true);
    Qimprimir->hide();
}

// Follows the same checks as printing but leaves the printer unchanged and has no page range. With
// no current row the code is empty and tomaListadoDeFila stops with its message. After the preview
// closes, activa selects the row again.
void YfkIFlistAdo::vistaLista()
{
    EstadoImpresionListado& e = EstadoListado();
    if (!GrabaAnchoInforme())
        return;
    const int fila = RejaFL->currentRow();
    e.OrientacionListado = celda(fila, ColOrientacion) == QLatin1String("Vertical") ? 1 : 2;
    if (!tomaListadoDeFila(fila, false, 1))
        return;
    e.LargoListado = DimeLargoInforme(e.CodInformeListado);
    UltimaPaginaListado = CuentaPaginasListado();
    if (!TraeDefImpresion(1)) {
        MuestraMensaje(QStringLiteral("Falta el alta de la Impresora"), vbCritical, kError);
        return;
    }
    PreparaImpresora();
    AbreVista(this);
    activa();
}

// Rows without a printer are announced one by one, counted from 1 for the user, but they do not
// prevent leaving. The question defaults to its second button, No, so pressing Enter by reflex
// keeps the window open.
void YfkIFlistAdo::salir()
{
    for (int f = 0; f < RejaFL->rowCount(); ++f)
        if (celda(f, ColImpresora).isEmpty())
            MuestraMensaje(QStringLiteral("¡ATENCION LA LINEA NO HA SIDO GRABADA!"), vbCritical,
                QStringLiteral("No se a Determinado la Impresora a utilizar en la linea --> ") + QLatin1Char(' ')
                    + QString::number(f + 1));
    if (MuestraCaja(QStringLiteral("¿Está seguro de que desea salir?"),
            vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Información"))
        == vbYes)
        accept();
}

} // namespace velmor
