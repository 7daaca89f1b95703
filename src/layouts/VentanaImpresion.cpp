/*
 * Builds and drives the dialog in which a listing's data is entered, its model chosen and its
 * generation followed or stopped. m_modo holds the stage: "P" for entry, "M" for the model and "G"
 * for progress, and preparaModo switches panels and buttons to match. It uses those widgets
 * without testing them, so they must be created before the first mode is set. empiezaGeneracion
 * and terminaGeneracion bracket a run: m_generando blocks closing meanwhile, and para clears
 * m_sigue, which the run reads through sigueGenerando.
 */
#include "layouts/VentanaImpresion.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/FunFlexGrid.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "layouts/EleccionModelo.h"
#include "layouts/FunConfImpre.h"
#include "layouts/frmConfImpreAdo.h"
#include "layouts/frmConfigListaAdo.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"
#include "shell/ListaDesplegada.h"
#include "shell/PanelProceso.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// The property that holds a control's help for the pointer.
constexpr const char* kAyudaAlPasar = "ayudaAlPasar";

} // namespace

VentanaImpresion::VentanaImpresion(QWidget* parent)
    : QDialog(parent)
{
}

VentanaImpresion::~VentanaImpresion() = default;

QPushButton* VentanaImpresion::boton(
    QWidget* padre, QLayout* l, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    // In a QDialog push buttons are auto-default, so Enter in a field could press one of them.
    b->setAutoDefault(false);
    if (l)
        l->addWidget(b);
    return b;
}

QPushButton* VentanaImpresion::botonImpresora(QWidget* padre, QLayout* l)
{
    cmdImprePredeter = boton(padre, l, "cmdImprePredeter", QString(),
        QStringLiteral("Selecciona Impresora Predeterminada y sus Propiedades"));
    cmdImprePredeter->setIcon(IconoImpresora(this));
    connect(cmdImprePredeter, &QPushButton::clicked, this, [] { AbreConfImpre(); });
    return cmdImprePredeter;
}

// Keeps the text as a property of the widget and filters its events, so that muestraAyudaAlPasar
// can find it when the pointer comes in.
void VentanaImpresion::ayudaAlPasar(QWidget* w, const QString& texto)
{
    w->setProperty(kAyudaAlPasar, texto);
    w->installEventFilter(this);
}

void VentanaImpresion::muestraAyudaAlPasar(const QObject* o, const QEvent* e)
{
    // QEvent::Enter is the pointer entering the widget, not the Enter key. Widgets without the
    // property leave the label's text as it was.
    if (e->type() != QEvent::Enter || !lblNormas)
        return;
    if (const QVariant t = o->property(kAyudaAlPasar); t.isValid())
        lblNormas->setText(t.toString());
}

QLabel* VentanaImpresion::creaNormas()
{
    lblNormas = EtiquetaHundida(this, QStringLiteral("lblNormas"));
    return lblNormas;
}

QFrame* VentanaImpresion::creaFilaBotones()
{
    auto* botones = new QFrame(this);
    botones->setObjectName(QStringLiteral("frameBotones"));
    // Built with the frame as parent, the layout installs itself there; cierraFilaBotones gets it
    // back through layout().
    new QHBoxLayout(botones);
    return botones;
}

// Appends its buttons at the end of the row, so whatever goes before them must be added first. The
// frame must already have a layout, as creaFilaBotones gives it.
void VentanaImpresion::cierraFilaBotones(QFrame* botones)
{
    QLayout* l = botones->layout();
    cmdMnuMntos = boton(botones, l, "cmdMnuMntos", QStringLiteral("&Mantenimientos"), QStringLiteral("Mantenimiento de Ficheros"));
    cmdUndo = boton(botones, l, "cmdUndo", QStringLiteral("&Deshacer"), QStringLiteral("Anula Modificaciones y/o Digitaciones"));
    cmdSalir = boton(botones, l, "cmdSalir", QStringLiteral("&Salir"), QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
}

// creaNormas must have run before, because lblNormas is placed here.
QVBoxLayout* VentanaImpresion::colocaFilas(QWidget* entrada, QWidget* botones)
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(entrada);
    v->addWidget(botones);
    v->addWidget(lblNormas);
    return v;
}

void VentanaImpresion::muestraEleccionBase(QWidget* eleccion, QWidget* entrada)
{
    // The mode comes first: "P" enables cmdCasiLista, and the line below has to turn it off again.
    preparaModo(QStringLiteral("P"));
    lblNormas->setText(QStringLiteral("Seleccionar AÑO en el que se realizó la Factura de Honorarios"));
    cmdCasiLista->setEnabled(false);
    entrada->hide();
    eleccion->show();
}

void VentanaImpresion::ocultaEleccionBase(QWidget* eleccion, QWidget* entrada)
{
    cmdCasiLista->setEnabled(true);
    eleccion->hide();
    entrada->show();
    // The mode comes last, once entrada is visible, because it fits the window's size and puts the
    // focus in the first field.
    preparaModo(QStringLiteral("P"));
}

QFrame* VentanaImpresion::creaColumnaBotones(const QString& ayudaContinuar, bool mantenimientos)
{
    auto* botones = new QFrame(this);
    botones->setObjectName(QStringLiteral("frameBotones"));
    auto* vb = new QVBoxLayout(botones);
    cmdBusca = boton(botones, vb, "cmdBusca", QStringLiteral("&Buscar"), QStringLiteral("Busquedas en el Campo Actual"));
    cmdCasiLista = boton(botones, vb, "cmdCasiLista", QStringLiteral("&Continuar"), ayudaContinuar);
    cmdUndo = boton(botones, vb, "cmdUndo", QStringLiteral("&Deshacer"), QStringLiteral("Anula Modificaciones y/o Digitaciones"));
    cmdSalir = boton(botones, vb, "cmdSalir", QStringLiteral("&Salir"), QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    if (mantenimientos) {
        cmdMnuMntos = boton(botones, vb, "cmdMnuMntos", QStringLiteral("&Mantenimientos"),
            QStringLiteral("Mantenimiento de Ficheros"));
        connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    }
    connect(cmdBusca, &QPushButton::clicked, this, [this] { busca(); });
    connect(cmdCasiLista, &QPushButton::clicked, this, [this] { continua(); });
    connect(cmdUndo, &QPushButton::clicked, this, &VentanaImpresion::deshaz);
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
    return botones;
}

void VentanaImpresion::creaMarcoImpresion(const QString& rotulo, const QString& predetermina, bool mensajes)
{
    frameImpresion = new QGroupBox(this);
    frameImpresion->setObjectName(QStringLiteral("frameImpresion"));
    auto* gp = new QGridLayout(frameImpresion);
    cmbModelo = new QComboBox(frameImpresion);
    cmbModelo->setObjectName(QStringLiteral("cmbModelo"));
    cmbModelo->setToolTip(QStringLiteral("Seleccionar Modelo del Listado que se desee Imprimir"));
    cmbModelo->installEventFilter(this);
    gp->addWidget(new QLabel(rotulo, frameImpresion), 0, 0);
    gp->addWidget(cmbModelo, 0, 1);
    if (mensajes)
        gp->addLayout(NotasDelDisenador(frameImpresion), 0, 2);
    auto* fila = new QHBoxLayout;
    cmdListarModelo = boton(frameImpresion, fila, "cmdListarModelo", QStringLiteral("Calcula y Lista"),
        QStringLiteral("Preparar listado solicitado con las propiedades indicadas"));
    cmdPredetermina = boton(frameImpresion, fila, "cmdPredetermina", predetermina, {});
    cmdConfigLista = boton(frameImpresion, fila, "cmdConfigLista", QStringLiteral("Configurador del Listado"),
        QStringLiteral("Modifica, Anula o Genera un Modelo"));
    // The same help appears twice: as a tooltip and in lblNormas when the pointer comes in.
    ayudaAlPasar(cmdConfigLista, cmdConfigLista->toolTip());
    botonImpresora(frameImpresion, fila);
    // The button row spans the whole grid: three columns when the notes fill the third, otherwise
    // two.
    gp->addLayout(fila, 1, 0, 1, mensajes ? 3 : 2);
    connect(cmbModelo, &QComboBox::currentIndexChanged, this, &VentanaImpresion::cambioModelo);
    connect(cmdListarModelo, &QPushButton::clicked, this, [this] { ejecutaListado(); });
    connect(cmdPredetermina, &QPushButton::clicked, this, &VentanaImpresion::predetermina);
    connect(cmdConfigLista, &QPushButton::clicked, this, [this] { abreDisenador(); });
}

void VentanaImpresion::creaProceso()
{
    const PanelProceso proceso = CreaPanelProceso(this);
    sspProceso = proceso.marco;
    HScroll1 = proceso.barra;
    cmdStop = proceso.parar;
    connect(cmdStop, &QPushButton::clicked, this, &VentanaImpresion::para);
    AnimaPanelProceso(sspProceso, 3600);
}

void VentanaImpresion::colocaImpresion(std::initializer_list<QWidget*> marcos, QWidget* botones)
{
    // The panels take turns in one place, each the size of the largest.
    auto* datos = new QGridLayout;
    for (QWidget* w : marcos) {
        QSizePolicy p = w->sizePolicy();
        // A hidden widget normally gives up its room in the layout; keeping it stops the window
        // from jumping when the panels are swapped.
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        datos->addWidget(w, 0, 0);
    }
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(datos);
    arriba->addWidget(botones);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(lblNormas);
    v->addWidget(frameImpresion);
    v->addWidget(sspProceso);
    // The window always takes its size hint and cannot be resized by hand, so it shrinks and grows
    // as the lower panels are hidden and shown.
    v->setSizeConstraint(QLayout::SetFixedSize);
}

void VentanaImpresion::atajoBusca()
{
    auto* f4 = new QAction(this);
    f4->setShortcut(Qt::Key_F4);
    connect(f4, &QAction::triggered, this, [this] {
        // The shortcut works for the whole window, so it has to respect the disabled button
        // itself.
        if (cmdBusca->isEnabled())
            busca();
    });
    addAction(f4);
}

void VentanaImpresion::alActivar()
{
    preparaModo(QStringLiteral("P"));
}

// The hint is handled first and never consumes the event. The model list and the line edits then
// go to their own handlers, whose true answer stops the event there.
bool VentanaImpresion::eventFilter(QObject* o, QEvent* e)
{
    muestraAyudaAlPasar(o, e);
    if (cmbModelo && o == cmbModelo)
        return teclaModelo(e);
    if (auto* c = qobject_cast<QLineEdit*>(o))
        return filtraCampo(c, e, campoFecha());
    return QDialog::eventFilter(o, e);
}

void VentanaImpresion::keyPressEvent(QKeyEvent* e)
{
    // QDialog answers Escape by rejecting the window; an event that TragaEscape claims does not
    // get that far.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

void VentanaImpresion::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once; the opening check and alActivar belong to the first
    // time only.
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    if (!puedeAbrir()) {
        // Closing waits for the event loop, so that the window is not closed from inside its own
        // show event.
        QTimer::singleShot(0, this, &QDialog::close);
        return;
    }
    alActivar();
}

void VentanaImpresion::closeEvent(QCloseEvent* e)
{
    // The run may be further up the call stack, inside processEvents, and still needs this window.
    if (m_generando) {
        e->ignore();
        return;
    }
    if (m_posicionAlCerrar)
        GrabaPosicionForm(this);
    QDialog::closeEvent(e);
}

// Also reached without a close event, through accept or reject, so the running test is repeated.
// QDialog::closeEvent itself leads here by way of reject; the opposite tests on m_posicionAlCerrar
// keep such a close from saving the position twice.
void VentanaImpresion::done(int r)
{
    if (m_generando)
        return;
    if (!m_posicionAlCerrar)
        GrabaPosicionForm(this);
    alTerminar();
    QDialog::done(r);
}

// Sets the panels and buttons of one stage. Any text other than "P", "M" or "G" changes nothing
// but m_modo.
void VentanaImpresion::preparaModo(const QString& modo)
{
    m_modo = modo;
    if (modo == QLatin1String("P")) {
        // The frame is enabled before campoInicial gets the focus further down, since a disabled
        // widget cannot take it.
        if (QWidget* w = marcoEntrada())
            w->setEnabled(true);
        // Runs before the button states below, which override whatever it sets on those same four
        // buttons.
        alPrepararEntrada();
        frameImpresion->hide();
        sspProceso->hide();
        cmdBusca->setEnabled(false);
        cmdUndo->setEnabled(false);
        cmdSalir->setEnabled(true);
        cmdCasiLista->setEnabled(true);
        adjustSize();
        if (QWidget* w = campoInicial())
            w->setFocus();
    } else if (modo == QLatin1String("M")) {
        if (QWidget* w = marcoEntrada())
            w->setEnabled(false);
        cmdBusca->setEnabled(false);
        cmdSalir->setEnabled(false);
        cmdCasiLista->setEnabled(false);
        cmdUndo->setEnabled(true);
        frameImpresion->show();
        sspProceso->hide();
        adjustSize();
        // The list fills as it takes the focus; a window not yet active fills it here.
        cmbModelo->setFocus();
        // When there are no models this ends in sinModelos and deshaz, so the window may already
        // be back in "P" on return.
        if (!isActiveWindow())
            cargaModelosImpresion();
    } else if (modo == QLatin1String("G")) {
        frameImpresion->hide();
        sspProceso->show();
        adjustSize();
    }
}

// Goes one stage back: "G" to "M", "M" to "P", and from "P" it asks whether to leave the program.
void VentanaImpresion::deshaz()
{
    if (m_modo == QLatin1String("M")) {
        preparaModo(QStringLiteral("P"));
        return;
    }
    if (m_modo == QLatin1String("G")) {
        preparaModo(QStringLiteral("M"));
        return;
    }
    if (PreguntaFinPrograma())
        close();
}

void VentanaImpresion::para()
{
    if (!PreguntaInterrumpeListado())
        return;
    // The run is not cut off here: it ends when it next asks sigueGenerando. Until
    // terminaGeneracion clears m_generando, the window shows "M" but refuses to close or to start
    // another run.
    m_sigue = false;
    if (m_generando)
        PunteroNormal();
    preparaModo(QStringLiteral("M"));
}

// Tells a run whether to go on. With cede it first lets pending events in, among them the click on
// cmdStop, so m_sigue is read again afterwards.
bool VentanaImpresion::sigueGenerando(bool cede)
{
    if (cede && m_sigue)
        QApplication::processEvents();
    return m_sigue;
}

bool VentanaImpresion::empiezaGeneracion(const QString& normas)
{
    // Events handled during a run could ask for a second one, which is refused, as is a run with
    // no model chosen. After a true answer terminaGeneracion must be called on every way out, or
    // the window can no longer be closed.
    if (m_generando || cmbModelo->currentIndex() < 0)
        return false;
    m_generando = true;
    m_sigue = true;
    preparaModo(QStringLiteral("G"));
    HScroll1->setValue(0);
    lblNormas->setText(normas);
    return true;
}

// Leaves m_modo alone: showing another panel takes a separate preparaModo.
void VentanaImpresion::terminaGeneracion()
{
    HScroll1->setValue(100);
    m_generando = false;
}

// Focus events answer false, so the field still does its own handling of them, such as the cursor.
// A null fecha matches no field, and the date steps are then skipped.
bool VentanaImpresion::filtraCampo(QLineEdit* c, QEvent* e, const QLineEdit* fecha)
{
    // The window coming back (a box closed, another program left) is no entry into
    // the field that kept the focus: its hint and value on entry stay.
    const auto vuelta = [](const QEvent* ev) {
        const Qt::FocusReason r = static_cast<const QFocusEvent*>(ev)->reason();
        return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
    };
    if (e->type() == QEvent::FocusIn) {
        // Both conditions are needed: if the window comes back with the focus in a different
        // field, that is a real entry.
        if (!(vuelta(e) && m_campoConFoco == c))
            entraCampo(c);
        m_campoConFoco = c;
        return false;
    }
    if (e->type() == QEvent::FocusOut) {
        // When the window merely loses activation, m_campoConFoco is kept for the comparison on
        // return, and a half-typed date is left untouched.
        if (!vuelta(e)) {
            m_campoConFoco = nullptr;
            if (c == fecha)
                SaleCampoFecha(c);
        }
        return false;
    }
    // Called before the key press test, so it sees the field's other events too.
    if (c == fecha)
        CompletaFechaAntesDeAtajo(c, e);
    if (e->type() != QEvent::KeyPress)
        return false;
    return teclaCampo(c, static_cast<QKeyEvent*>(e));
}

// Tells a failed read (no value, the error is shown) from an empty list (sinModelos). True means
// that the list was filled.
bool VentanaImpresion::cargaModelosImpresion()
{
    const auto modelos = modelosListado();
    if (!modelos) {
        MuestraErrorProducido();
        return false;
    }
    if (modelos->isEmpty()) {
        sinModelos();
        return false;
    }
    PonModelosEnLista(cmbModelo, *modelos, modeloPredeterminado(QStringLiteral("G")));
    // currentIndexChanged is not emitted when a refill leaves the index where it was, so the
    // buttons are brought up to date by hand.
    cambioModelo();
    return true;
}

// modo is not the window's stage here: "G" asks for the default model, and predetermina passes "P"
// with the name that is to become the default.
QString VentanaImpresion::modeloPredeterminado(const QString& modo, const QString& modelo) const
{
    return VlrIniModeloPredeter(m_listado, modo, modelo);
}

void VentanaImpresion::cambioModelo()
{
    RotulaModeloElegido(cmbModelo, cmdListarModelo, cmdPredetermina);
}

void VentanaImpresion::predetermina()
{
    const QString m = cmbModelo->currentText();
    if (m != modeloPredeterminado(QStringLiteral("G"))) {
        modeloPredeterminado(QStringLiteral("P"), m);
        cmdListarModelo->setFocus();
        return;
    }
    AvisoImpresion(QStringLiteral("¡¡ Ese Modelo ya es el Modelo Predeterminado !!"));
    cmbModelo->setFocus();
}

bool VentanaImpresion::teclaModelo(QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // Closing the drop-down gives the focus back with the popup reason; without that test the
        // list would open again at once. hasFocus is asked after entraModelo, because the focus
        // may have moved on by then.
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason && entraModelo() && cmbModelo->hasFocus())
            DespliegaLista(cmbModelo);
        return false;
    }
    return TeclaEleccionModelo(cmbModelo, e, [this] {
        cambioModelo();
        // Pending events run before trasElegirModelo looks at which button is enabled.
        QApplication::processEvents();
        if (QWidget* w = trasElegirModelo())
            w->setFocus();
    });
}

// A disabled button cannot take the focus, so the configurator stands in for it.
QWidget* VentanaImpresion::trasElegirModelo() const
{
    return cmdListarModelo->isEnabled() ? cmdListarModelo : cmdConfigLista;
}

void VentanaImpresion::cambioFecha(QLineEdit* c)
{
    // If CambioCampoFecha rewrites the text, the change may call this method again; the flag ends
    // that second call.
    if (m_enCambioFecha)
        return;
    m_enCambioFecha = true;
    CambioCampoFecha(c, c->property(kEntradaCampo).toString());
    m_enCambioFecha = false;
}

void VentanaImpresion::abreDisenador()
{
    frmConfigListaAdo w(this);
    // Must be set before exec, which returns only once the designer is closed.
    w.QueListado = m_listado.toUpper();
    w.exec();
    w.QueListado.clear();
}

std::optional<QStringList> VentanaImpresion::modelosListado() const
{
    // An empty list, not a missing value: cargaModelosImpresion then reports no models instead of
    // an error.
    return QStringList();
}

void VentanaImpresion::sinModelos()
{
    AvisaSinModelos(m_listado);
    // From "M" this takes the window back to the entry data.
    deshaz();
}

QLabel* EtiquetaHundida(QWidget* padre, const QString& nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

QVBoxLayout* NotasDelDisenador(QWidget* padre)
{
    // Made without a parent; it gets one when the caller adds it to another layout.
    auto* notas = new QVBoxLayout;
    notas->addWidget(new QLabel(QStringLiteral("Generar Nuevo Modelo, y/o"), padre));
    notas->addWidget(new QLabel(QStringLiteral("Ver y/o Modificar 1 Existente"), padre));
    return notas;
}

void FormateaFechaAlEntrar(QLineEdit* c)
{
    const QString f = FormateaFechaCorta(c->text());
    // Setting an equal text would still move the cursor to the end.
    if (f != c->text())
        c->setText(f);
}

// True means that the key was a character and has been dealt with. False leaves arrows, Backspace
// and the like to the caller.
bool TeclaFecha(QLineEdit* c, const QKeyEvent* k, const QString& entrada)
{
    const std::optional<QChar> ch = CaracterTecleado(k);
    if (!ch)
        return false;
    TeclaCampoFecha(c, ch->unicode(), entrada);
    return true;
}

std::optional<QChar> CaracterTecleado(const QKeyEvent* k)
{
    // Enter, Escape and Ctrl+C also carry text, but it is a control character, which isPrint
    // rejects; "7" comes back as "7".
    if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint())
        return std::nullopt;
    return k->text().at(0);
}

// The cell must already have an item, because item() answers null for one that was never set.
void AlternaMarca(QTableWidget* grid, int fila, int col)
{
    const QString carita = Constantes().DibujoCarita;
    QTableWidgetItem* i = grid->item(fila, col);
    i->setText(i->text() == carita ? QString() : carita);
}

bool AbreComodosListado(const QString& porque)
{
    if (AbreBaseComodos())
        return true;
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No se ha podido abrir Base de Datos para los Ficheros Comodos")
            + SaltosDeLinea(4) + porque + SaltosDeLinea(3),
        vbCritical, QStringLiteral("ERROR APERTURA BASE FLSCOMODOS"));
    return false;
}

void ReabreBaseLiqDeTrabajo()
{
    if (AbreBaseLiqDeFin(Estado().EjerDeTrabajo, false))
        return;
    MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Imposible abrir Base Liquidaciones") + SaltosDeLinea(4)
            + QStringLiteral("Cierra Todo y Finaliza el programa") + SaltosDeLinea(4),
        vbCritical, QStringLiteral("Imposible abrir Base Liquidaciones"));
}

void AvisoImpresion(const QString& texto, int despues)
{
    MuestraCaja(SaltosDeLinea(6) + texto + SaltosDeLinea(despues), vbInformation, texto);
}

QTableWidget* CreaRejillaVentana(QWidget* padre, QObject* filtro)
{
    auto* grid = new QTableWidget(padre);
    grid->setObjectName(QStringLiteral("Flex1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (filtro)
        grid->installEventFilter(filtro);
    return grid;
}

void PreparaRejillaVentana(QTableWidget* grid, ArrayDtsCol& a)
{
    PreparaFlexGrid(grid, a);
    // Set after PreparaFlexGrid so that these values prevail: no rows yet, and no width limits,
    // which leaves the width to the layout.
    grid->setRowCount(0);
    grid->setMinimumWidth(0);
    grid->setMaximumWidth(QWIDGETSIZE_MAX);
}

void EntraCampo(QLineEdit* c, const char* etiqueta)
{
    // The text on entry is kept under the given property name, so that a later change can be
    // compared with it or undone.
    c->setProperty(etiqueta, c->text());
    // A mouse press that brings the focus would clear a selection made now, so it waits for the
    // event loop. With c as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, c, [c] { c->selectAll(); });
}

// Escape works in two steps. With "12" on entry and "125" now, the first puts "12" back when
// devuelve is set and answers true; the next finds no change, moves the focus to salida and
// answers false. Without devuelve the text stays as typed.
bool EscapeCampo(QLineEdit* c, const QString& entrada, QWidget* salida, bool devuelve)
{
    if (c->text() != entrada) {
        if (devuelve)
            c->setText(entrada);
        return true;
    }
    salida->setFocus();
    return false;
}

void SaleCampoFecha(QLineEdit* c)
{
    const QString t = ValidaFechaTecleada(c->text());
    if (t != c->text())
        c->setText(t);
}

bool TeclaBusca(const QKeyEvent* k, const QPushButton* cmdBusca, const std::function<void()>& busca)
{
    if (k->key() != Qt::Key_F4)
        return false;
    if (cmdBusca->isEnabled())
        busca();
    // F4 counts as handled even when the button is disabled, so it does not go on to the field.
    return true;
}

} // namespace velmor
