/*
 * Runs a record maintenance dialog in two phases. In the code phase, a change in the last code box
 * looks the record up and decides whether it can be added or modified. Enter or a button then
 * opens the value phase, where the code boxes are locked and the first change turns saving on and
 * Exit off. Saving, deleting or undoing leads back to the first code box, whose entry step resets
 * the buttons. CargandoDatos is the shared guard: while it is set, text changes made by the code
 * are not taken for typing.
 */
#include "shell/MantenimientoFichero.h"

#include "core/Estado.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/TrabajoSemaforo.h"
#include "shell/FunVentanas.h"
#include "shell/RotuloCaja.h"
#include "shell/Twips.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace velmor
{

namespace
{

// Dynamic property with the text a box had on entry, which Escape puts back.
const char* const kEntrada = "velmorEntrada";
// Prefix of the search targets of code boxes: target "txtCodRgtro2" is box 2, and cmdBusca_Click
// reads the number back. The boxes' object names differ, as they have an underscore before the
// number.
const QString kObjetivoCodigo = QStringLiteral("txtCodRgtro");

QString objetivoCodigo(int i) { return kObjetivoCodigo + QString::number(i); }

} // namespace

QString EnMarco(const QString& texto) { return SaltosDeLinea(4) + texto + SaltosDeLinea(3); }

namespace
{

QAction* accionDeMenu(const QMenu* menu, const QString& nombre)
{
    // Depth first: an entry is compared before its submenu is searched, and the first match wins.
    for (QAction* a : menu->actions()) {
        if (a->objectName() == nombre)
            return a;
        if (a->menu())
            if (QAction* b = accionDeMenu(a->menu(), nombre))
                return b;
    }
    return nullptr;
}

} // namespace

bool EjecutaMenuMantenimientos(const QString& nombre)
{
    const QMenu* m = MenuMantenimientos();
    QAction* a = m ? accionDeMenu(m, nombre) : nullptr;
    // False means no menu, no such entry or a disabled one; true says only that the entry was
    // triggered.
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

MantenimientoFichero::MantenimientoFichero(const QString& nombre, const QString& titulo, QWidget* parent)
    : QDialog(parent)
{
    // The name does more than identify the widget: it is also the settings section of the window's
    // place and the name passed to the save semaphore.
    setObjectName(nombre);
    setWindowTitle(titulo);
    // No close box: Exit is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frameCodigo = new QGroupBox(QStringLiteral("  Codigo del Registro  "), this);
    frameCodigo->setObjectName(QStringLiteral("frameCodigo"));
    frameCodigo->setToolTip(QStringLiteral("Código del Registro"));
    frameDatos1 = new QGroupBox(QStringLiteral(" Valores del Registro  "), this);
    frameDatos1->setObjectName(QStringLiteral("frameDatos1"));
    frameBotones = new QGroupBox(this);
    frameBotones->setObjectName(QStringLiteral("frameBotones"));
    // Each row holds the address of the member that receives the button. Rows marked lateral
    // become children of the dialog, the others of frameBotones, and this parent decides what
    // their later coordinates are relative to.
    const struct {
        QPushButton** boton;
        const char* nombre;
        QStyle::StandardPixmap icono;
        const char* ayuda;
        bool lateral;
    } lista[] = {
        { &cmdMod, "cmdMod", QStyle::SP_FileDialogDetailedView, "Inicia Modificación datos del Registro", false },
        { &cmdNew, "cmdNew", QStyle::SP_FileDialogNewFolder, "Inicia  Introducción Datos en el Registro", false },
        { &cmdUndo, "cmdUndo", QStyle::SP_ArrowBack, "Anula Modificaciones efectuadas en el Registro Actual", false },
        { &cmdGraba, "cmdGraba", QStyle::SP_DialogSaveButton, "Graba El Registro Actual", false },
        { &cmdAnula, "cmdAnula", QStyle::SP_TrashIcon, "Anula el Registro Actual", false },
        { &cmdSalir, "cmdSalir", QStyle::SP_DialogCloseButton, "Finaliza la Ejecución de este Programa", true },
        { &cmdBusca, "cmdBusca", QStyle::SP_FileDialogContentsView, "Busca el Campo Actual", true },
        { &cmdMnuMntos, "cmdMnuMntos", QStyle::SP_DirIcon, "Mantenimiento de Ficheros", true },
    };
    for (const auto& b : lista) {
        auto* p = new QPushButton(b.lateral ? static_cast<QWidget*>(this) : frameBotones);
        p->setObjectName(QLatin1String(b.nombre));
        p->setIcon(style()->standardIcon(b.icono));
        p->setToolTip(QString::fromUtf8(b.ayuda));
        // Buttons start disabled; the phases turn them on. Only Exit and the maintenance menu are
        // usable from the start.
        p->setEnabled(false);
        *b.boton = p;
    }
    cmdSalir->setEnabled(true);
    cmdMnuMntos->setEnabled(true);
    connect(cmdNew, &QPushButton::clicked, this, &MantenimientoFichero::cmdNew_Click);
    connect(cmdMod, &QPushButton::clicked, this, &MantenimientoFichero::cmdMod_Click);
    connect(cmdGraba, &QPushButton::clicked, this, &MantenimientoFichero::cmdGraba_Click);
    connect(cmdAnula, &QPushButton::clicked, this, &MantenimientoFichero::cmdAnula_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &MantenimientoFichero::cmdUndo_Click);
    connect(cmdBusca, &QPushButton::clicked, this, &MantenimientoFichero::cmdBusca_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    // The shortcut does not go through the button, so the button's state has to be tested here.
    TeclaDeVentana(this, Qt::Key_F4, [this] {
        if (cmdBusca->isEnabled())
            cmdBusca_Click();
    });
}

void MantenimientoFichero::disena(int ancho, int altoCodigo, int altoDatos)
{
    // All measures are twips, stacked from the top. With altoCodigo 900 and altoDatos 3000, the
    // values start at 60 + 900 + 100 = 1060, the buttons at 1060 + 3000 + 100 = 4160, and the
    // window is max(5060, 2560) + 120 = 5180 high.
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    frameCodigo->setGeometry(r(120, 60, ancho, altoCodigo));
    const int yDatos = 60 + altoCodigo + 100;
    frameDatos1->setGeometry(r(120, yDatos, ancho, altoDatos));
    const int yBotones = yDatos + altoDatos + 100;
    frameBotones->setGeometry(r(120, yBotones, ancho, 900));
    // Positions inside frameBotones: the fifth button starts at 3350 and ends at 4050, so ancho
    // has to be at least that for all five to show.
    int x = 150;
    for (QPushButton* b : { cmdMod, cmdNew, cmdUndo, cmdGraba, cmdAnula }) {
        b->setGeometry(r(x, 120, 700, 700));
        x += 800;
    }
    const int xLado = 120 + ancho + 150;
    int y = 160;
    for (QPushButton* b : { cmdSalir, cmdBusca, cmdMnuMntos }) {
        b->setGeometry(r(xLado, y, 700, 700));
        y += 800;
    }
    const int alto = std::max(yBotones + 900, y) + 120;
    setFixedSize(TwipsAPixeles(this, xLado + 700 + 150), TwipsAPixeles(this, alto, true));
}

void MantenimientoFichero::ajustaAValores(QWidget* caja, int ancho)
{
    // Works from the geometry that disena set, so it must run after it. Each call also adds a new
    // side frame.
    const int margen = frameDatos1->x();
    // The box is cut so that the whole window, which adds margins around it, still fits the width
    // of the screen; it never goes below 0.
    if (const QScreen* s = screen())
        ancho = qMin(ancho, qMax(s->geometry().width() - 3 * margen - TwipsAPixeles(this, 500) - caja->x(), 0));
    caja->setFixedWidth(ancho);
    const int anchoDatos = caja->x() + ancho + margen;
    frameDatos1->resize(anchoDatos, frameDatos1->height());
    frameBotones->resize(anchoDatos, frameBotones->height());
    auto* lado = new QFrame(this);
    lado->setObjectName(QStringLiteral("FrameSaleBusca"));
    lado->setFrameShape(QFrame::StyledPanel);
    const int boton = TwipsAPixeles(this, 650);
    const int paso = TwipsAPixeles(this, 50);
    const int alto = frameCodigo->height();
    int x = paso;
    for (QPushButton* b : { cmdMnuMntos, cmdBusca, cmdSalir }) {
        b->setParent(lado);
        b->setGeometry(x, qMax((alto - boton) / 2, 0), boton, boton);
        x += boton + paso;
    }
    // x has become the width of the side frame: 50 + 3 * (650 + 50) = 2150 twips. The frame ends
    // flush with the right edge of the values, and the code frame is then shortened to stop one
    // gap before it.
    lado->setGeometry(frameDatos1->x() + anchoDatos - x, frameCodigo->y(), x, alto);
    frameCodigo->resize(qMax(lado->x() - frameCodigo->x() - paso, 0), alto);
    setFixedSize(3 * margen + anchoDatos, height());
}

int MantenimientoFichero::anchoLetras(int n, QChar c) const
{
    // Width of n copies of c in the dialog's font; a negative n counts as 0.
    return QFontMetrics(font()).horizontalAdvance(QString(qMax(n, 0), c));
}

QLineEdit* MantenimientoFichero::anadeCodigo(const QRect& donde, int longitud)
{
    auto* t = new QLineEdit(frameCodigo);
    // Code boxes are numbered from 1 in the order they are added, and that order must match the
    // key fields of ficha(). The lambda below keeps the number.
    const int i = int(m_codigos.size()) + 1;
    t->setObjectName(QStringLiteral("txtCodRgtro_%1").arg(i));
    t->setToolTip(QStringLiteral("Código del Registro"));
    t->setGeometry(donde);
    t->setMaxLength(longitud);
    t->installEventFilter(this);
    m_codigos << t;
    connect(t, &QLineEdit::textChanged, this, [this, i] { cambioCodigo(i); });
    return t;
}

void MantenimientoFichero::anadeValor(QWidget* caja)
{
    m_valores << caja;
    caja->installEventFilter(this);
    // Only line edits report their changes here; other widgets get just the focus and key handling
    // of the filter.
    if (auto* t = qobject_cast<QLineEdit*>(caja))
        connect(t, &QLineEdit::textChanged, this, [this, caja] {
            if (!CargandoDatos)
                cambioValor(caja);
        });
}

void MantenimientoFichero::carga(int version)
{
    ColocaFormulario(this, version);
    PrimeraActivacion = true;
    // Clearing the boxes fires textChanged; the guard keeps that from starting lookups or marking
    // changes.
    CargandoDatos = true;
    for (QLineEdit* c : m_codigos)
        c->clear();
    for (QWidget* v : m_valores)
        ponTextoDe(v, QString());
    CargandoDatos = false;
    frameDatos1->setEnabled(false);
}

QVariantList MantenimientoFichero::clave() const
{
    QVariantList r;
    // One value per code box, in box order.
    for (QLineEdit* c : m_codigos)
        r << c->text();
    return r;
}

QString MantenimientoFichero::textoClave() const
{
    QStringList r;
    for (QLineEdit* c : m_codigos)
        r << c->text();
    return r.join(QLatin1Char(' '));
}

QString MantenimientoFichero::tituloAnula() const
{
    return QStringLiteral("Permiso para Anular Registro ") + textoClave();
}

QString MantenimientoFichero::textoDesaparecido() const
{
    return QStringLiteral("Registro ") + textoClave() + QStringLiteral(" Desaparecido");
}

QString MantenimientoFichero::texto(int i) const
{
    // Counts from 1; gives an empty string when there is no such box.
    const QLineEdit* c = txtCodRgtro(i);
    return c ? c->text() : QString();
}

QString MantenimientoFichero::textoDe(const QWidget* caja)
{
    if (auto* t = qobject_cast<const QLineEdit*>(caja))
        return t->text();
    // Widgets other than line edits have no text here, and ponTextoDe leaves them untouched.
    return {};
}

void MantenimientoFichero::ponTextoDe(QWidget* caja, const QString& t)
{
    if (auto* l = qobject_cast<QLineEdit*>(caja))
        l->setText(t);
}

void MantenimientoFichero::rellena(QLineEdit* caja, const QString& t)
{
    // The previous state is restored instead of false, because this can run inside a lookup that
    // already holds the guard and still needs it.
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    caja->setText(t);
    CargandoDatos = antes;
}

void MantenimientoFichero::ponObjetivo(const QString& objetivo)
{
    // The target and the search button go together: an empty target disables the button, and with
    // it F4.
    m_objetivo = objetivo;
    cmdBusca->setEnabled(!objetivo.isEmpty());
}

void MantenimientoFichero::ponFoco(QWidget* w)
{
    if (!w)
        return;
    PonFocoYEntra(w, [this, w] {
        // Runs only where no FocusIn event will do it, and chooses the entry step as eventFilter
        // does. Widgets that are neither code nor value boxes, such as buttons, just get the
        // focus.
        if (const int i = int(m_codigos.indexOf(qobject_cast<QLineEdit*>(w))); i >= 0)
            entraCodigo(i + 1);
        else if (m_valores.contains(w))
            entraValor(w);
    });
}

void MantenimientoFichero::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!FormularioListo) {
        // The close is queued so that it happens after the show event has finished.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Later shows keep the state as it was; carga sets the flag again for a fresh start.
    if (!PrimeraActivacion)
        return;
    PrimeraActivacion = false;
    frameCodigo->setEnabled(true);
    ponFoco(txtCodRgtro(1));
}

void MantenimientoFichero::closeEvent(QCloseEvent* e)
{
    // Stored before the base class handles the close, while the window is still visible, since
    // GrabaPosicionForm skips hidden windows.
    GrabaPosicionForm(this);
    QDialog::closeEvent(e);
}

void MantenimientoFichero::keyPressEvent(QKeyEvent* e)
{
    // Esc never closes the window; Exit does.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

bool MantenimientoFichero::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    // Not found gives -1, so i is 0 for anything but a code box. Focus events go on to the base
    // class and the box still handles them; for keys the handler's result decides whether the box
    // sees them.
    const int i = int(m_codigos.indexOf(qobject_cast<QLineEdit*>(o))) + 1;
    if (e->type() == QEvent::FocusIn) {
        if (i > 0)
            entraCodigo(i);
        else if (m_valores.contains(w))
            entraValor(w);
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (i > 0)
            return teclaCodigo(i, k);
        if (m_valores.contains(w))
            return teclaValor(w, k);
    }
    return QDialog::eventFilter(o, e);
}

void MantenimientoFichero::entraCodigo(int i)
{
    QLineEdit* c = txtCodRgtro(i);
    // Entering a code box always returns the window to the code phase: edit buttons off, Exit on,
    // values locked.
    ponObjetivo(objetivoCodigo(i));
    for (QPushButton* b : { cmdMod, cmdNew, cmdUndo, cmdGraba, cmdAnula })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    frameDatos1->setEnabled(false);
    c->selectAll();
    c->setProperty(kEntrada, c->text());
    // The buttons were just turned off, so a repeated lookup is what can turn New or Modify on
    // again for the code already there.
    if (buscaAlEntrar())
        cambioCodigo(i);
}

void MantenimientoFichero::cambioCodigo(int i)
{
    if (CargandoDatos)
        return;
    // The guard stops the changes that the lookup itself makes to the boxes from coming back here.
    CargandoDatos = true;
    buscaCodigo(i);
    CargandoDatos = false;
    // A key with an empty part can be neither added nor modified, whatever the lookup found.
    for (QLineEdit* c : m_codigos)
        if (c->text().isEmpty()) {
            cmdMod->setEnabled(false);
            cmdNew->setEnabled(false);
            break;
        }
}

void MantenimientoFichero::buscaCodigo(int i)
{
    // With two code boxes, a change in the first looks nothing up; only the last one does.
    if (i < numCodigos())
        return;
    bool ok = false;
    m_mostrados = LeeFicha(ficha(), clave(), &ok, &m_recnoMostrado);
    // ok is false when the read failed, which is not the same as no record: neither button may be
    // offered then.
    if (!ok) {
        cmdMod->setEnabled(false);
        cmdNew->setEnabled(false);
        return;
    }
    // No record found means a new one. m_mostrados is kept as the state the user saw, and graba()
    // passes it on.
    EsNuevo = !m_mostrados.has_value();
    cmdMod->setEnabled(!EsNuevo);
    cmdNew->setEnabled(EsNuevo && !texto(i).isEmpty());
    muestraValores(m_mostrados);
}

// Receives each typed character and returns what goes into the box; here upper case. An empty
// result swallows the key.
QString MantenimientoFichero::tecla(QWidget*, const QString& texto) { return texto.toUpper(); }

bool MantenimientoFichero::teclaCodigo(int i, QKeyEvent* k)
{
    QLineEdit* c = txtCodRgtro(i);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (!c->text().isEmpty())
            enterEnCodigo(i);
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        const QString antes = c->property(kEntrada).toString();
        // Escape has two steps: changed text goes back to what it was on entry; with nothing
        // changed, escapeSinCambio may take the key instead.
        if (c->text() == antes && escapeSinCambio(i))
            return true;
        c->setText(antes);
        entraCodigo(i);
        return true;
    }
    const QString t = k->text();
    // Keys without a printable character, and those with Ctrl or Alt, are left to the line edit,
    // so cursor keys and copy and paste keep working.
    if (t.isEmpty() || !t.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString dentro = tecla(c, t);
    if (!dentro.isEmpty())
        c->insert(dentro);
    return true;
}

void MantenimientoFichero::enterEnCodigo(int i)
{
    // With three code boxes, Enter in box 1 or 2 moves on; in box 3 it starts the edit that the
    // last lookup chose.
    if (i < numCodigos()) {
        ponFoco(txtCodRgtro(i + 1));
        return;
    }
    if (EsNuevo)
        cmdNew_Click();
    else
        cmdMod_Click();
}

void MantenimientoFichero::entraValor(QWidget* caja)
{
    ponObjetivo(objetivoDeValor(caja));
    if (auto* t = qobject_cast<QLineEdit*>(caja))
        t->selectAll();
    // Kept for restauraValor. Entering the box again, even after a restore, takes the current text
    // as the new starting point.
    caja->setProperty(kEntrada, textoDe(caja));
}

void MantenimientoFichero::cambioValor(QWidget* caja)
{
    if (!textoDe(caja).isEmpty())
        MarcaCambios();
}

bool MantenimientoFichero::teclaValor(QWidget* caja, QKeyEvent* k)
{
    // teclaPrevia comes first and can take any key, Enter and Escape included.
    if (teclaPrevia(caja, k))
        return true;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        enterEnValor(caja);
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        restauraValor(caja);
        return true;
    }
    auto* t = qobject_cast<QLineEdit*>(caja);
    const QString s = k->text();
    // A widget that is not a line edit handles its own characters; only Enter and Escape are taken
    // from it.
    if (!t || s.isEmpty() || !s.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString dentro = tecla(caja, s);
    if (!dentro.isEmpty())
        t->insert(dentro);
    return true;
}

void MantenimientoFichero::restauraValor(QWidget* caja)
{
    ponTextoDe(caja, caja->property(kEntrada).toString());
    entraValor(caja);
}

void MantenimientoFichero::enterEnValor(QWidget* caja)
{
    const qsizetype i = m_valores.indexOf(caja);
    // After the last value the focus goes to Save if something changed, otherwise to Undo.
    if (i >= 0 && i + 1 < m_valores.size())
        ponFoco(m_valores[i + 1]);
    else
        ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
}

void MantenimientoFichero::MarcaCambios()
{
    // From here the user has to save or undo before leaving. The state of cmdGraba also serves as
    // the mark of unsaved changes in cmdUndo_Click and enterEnValor.
    cmdGraba->setEnabled(true);
    cmdSalir->setEnabled(false);
}

void MantenimientoFichero::EntraEnValores()
{
    cmdMod->setEnabled(false);
    cmdNew->setEnabled(false);
    cmdUndo->setEnabled(true);
    cmdGraba->setEnabled(false);
    cmdSalir->setEnabled(false);
    // Enabled before the focus moves, because a disabled widget cannot take it.
    frameDatos1->setEnabled(true);
    // The focus leaves the code boxes before they are disabled.
    ponFoco(primerValor());
    frameCodigo->setEnabled(false);
}

void MantenimientoFichero::vuelveACodigo()
{
    // Enabled first so that the box can take the focus. Its entry step then locks the values and
    // resets the buttons.
    frameCodigo->setEnabled(true);
    ponFoco(txtCodRgtro(1));
}

void MantenimientoFichero::cmdNew_Click()
{
    // antesDeEditar can refuse the edit, and then nothing has changed yet. alEditar runs last,
    // with the value boxes already open.
    if (!antesDeEditar(true))
        return;
    m_edicionNueva = true;
    cmdAnula->setEnabled(false);
    EntraEnValores();
    alEditar(true);
}

void MantenimientoFichero::cmdMod_Click()
{
    if (!antesDeEditar(false))
        return;
    m_edicionNueva = false;
    // Only an existing record that is not protected can be deleted; cmdNew_Click turns the button
    // off.
    cmdAnula->setEnabled(!protegido());
    EntraEnValores();
    alEditar(false);
}

ResultadoGraba MantenimientoFichero::graba()
{
    return GrabaFicha(ficha(), clave(), valoresAGrabar(), m_mostrados, m_recnoMostrado, &campoCambiado);
}

ResultadoAnula MantenimientoFichero::anula() { return AnulaFicha(ficha(), clave()); }

bool MantenimientoFichero::grabaBajoSemaforo(const std::function<PasoGraba()>& escribe)
{
    return GrabaBajoSemaforo(objectName(), dependencias(), escribe);
}

void MantenimientoFichero::cmdGraba_Click()
{
    if (!DatosCorrectos())
        return;
    // Cleared so that a field named by an earlier attempt does not appear in this one's message.
    campoCambiado.clear();
    ResultadoGraba r = ResultadoGraba::Fallo;
    // r carries the detailed result out of the callback, while PasoDe(r) gives the semaphore step
    // its own view of it. If the step was not done or the write failed, the window stays in the
    // value phase with the typed data.
    const bool hecha = grabaBajoSemaforo([this, &r] {
        r = graba();
        return PasoDe(r);
    });
    if (!hecha)
        return;
    if (r == ResultadoGraba::Fallo)
        return;
    if (r == ResultadoGraba::YaExiste)
        avisaAltaPorOtro();
    else if (r == ResultadoGraba::Cambiado)
        MuestraCaja(EnMarco(textoCambiado(campoCambiado)), vbExclamation,
            QStringLiteral("Registro Cambiado por otro Puesto"));
    else
        AvisaGrabaRehusada(r, textoClave(), QString());
    // The record as it stands now.
    if (r != ResultadoGraba::Grabado)
        cambioCodigo(numCodigos());
    // Reached when saved and also when refused, for instance because another workstation changed
    // the record. In the refused cases the lookup above has already refreshed what is shown.
    vuelveACodigo();
}

QString MantenimientoFichero::textoCambiado(const QString& campo) const
{
    return TextoCambiadoPorOtro(campo.isEmpty() ? QString() : rotuloCampo(campo), textoClave());
}

QWidget* MantenimientoFichero::cajaDeCampo(const QString& campo) const { return CajaDeCampo(this, campo); }

QString MantenimientoFichero::rotuloCampo(const QString& campo) const
{
    const QString r = RotuloDeCaja(cajaDeCampo(campo));
    // Falls back to the field's own name when its box has no caption.
    return r.isEmpty() ? campo : r;
}

void MantenimientoFichero::avisaAltaPorOtro() { AvisaGrabaRehusada(ResultadoGraba::YaExiste, textoClave(), QString()); }

QString MantenimientoFichero::textoAnuladoPorOtro() const { return TextoAnuladoPorOtro(textoClave()); }

bool MantenimientoFichero::confirmaAnula()
{
    // The second button, No, is the default, so a stray Enter does not delete.
    return MuestraCaja(EnMarco(QStringLiteral("¿Realmente Desea Anular el Registro?")),
               vbYesNo | vbExclamation | vbDefaultButton2, tituloAnula())
        == vbYes;
}

void MantenimientoFichero::avisaDesaparecido()
{
    const QString t = textoDesaparecido();
    MuestraCaja(EnMarco(t), vbCritical, t);
}

void MantenimientoFichero::cmdAnula_Click()
{
    if (!permiteAnular()) {
        ponFoco(primerValor());
        return;
    }
    if (!confirmaAnula()) {
        ponFoco(primerValor());
        return;
    }
    // A deleted record and one already gone both end the edit, as there is nothing left to modify.
    // A failure reports the error and stays in the value phase.
    switch (anula()) {
    case ResultadoAnula::Anulado:
        break;
    case ResultadoAnula::Desaparecido:
        avisaDesaparecido();
        break;
    case ResultadoAnula::Fallo:
        MuestraErrorProducido();
        return;
    }
    vuelveACodigo();
}

void MantenimientoFichero::cmdUndo_Click()
{
    // The question is asked only when there are unsaved changes; any answer but Yes goes back to
    // editing.
    if (cmdGraba->isEnabled()
        && MuestraCaja(EnMarco(QStringLiteral("¿Desea perder las Modificaciones Realizadas en el Registro?")),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo"))
            != vbYes) {
        ponFoco(focoUndo());
        return;
    }
    vuelveACodigo();
}

QString MantenimientoFichero::camposBusca() const
{
    const FichaTabla f = ficha();
    // Keys A and B with value C give "Recno, A, B, C".
    return QStringLiteral("Recno, ") + (f.claves + f.valores).join(QStringLiteral(", "));
}

PeticionBusca MantenimientoFichero::peticionCodigo(int i) const
{
    const FichaTabla f = ficha();
    PeticionBusca p;
    p.conexion = f.base;
    p.tabla = f.tabla;
    p.campos = camposBusca();
    // Boxes count from 1 and fields from 0. The search is ordered by the field of the box it was
    // started from.
    p.campoOrden = f.claves.value(i - 1);
    return p;
}

void MantenimientoFichero::ponCodigoElegido(int, qint64 recno)
{
    const FichaTabla f = ficha();
    const auto r = LeeCamposPorRecno(f.base, f.tabla, f.claves, recno);
    if (!r)
        return;
    // The boxes are filled in order, so when the last one changes and starts the lookup, the other
    // parts of the key are already in place. A record that cannot be read leaves them as they
    // were.
    for (int j = 0; j < numCodigos(); ++j)
        txtCodRgtro(j + 1)->setText(r->value(j).toString());
}

void MantenimientoFichero::busca(const QString&) { }

void MantenimientoFichero::cmdBusca_Click()
{
    // A copy, because focus changes during the search can set m_objetivo anew.
    const QString objetivo = m_objetivo;
    if (objetivo.isEmpty())
        return;
    if (objetivo.startsWith(kObjetivoCodigo)) {
        buscaEnCodigo(objetivo.mid(kObjetivoCodigo.size()).toInt());
        return;
    }
    busca(objetivo);
}

void MantenimientoFichero::buscaEnCodigo(int i)
{
    // With no buscador set the result is 0, which counts as nothing chosen. The focus returns to
    // the box in either case.
    const qint64 recno = buscador ? buscador(peticionCodigo(i)) : 0;
    if (recno > 0)
        ponCodigoElegido(i, recno);
    ponFoco(txtCodRgtro(i));
}

} // namespace velmor
