/*
 * Guards a group of configuration tools behind a key typed in two boxes. The window has two
 * heights: the lower one ends below the hint line, and the taller one also reveals the tools.
 * Every text change runs compruebaClaves, which enables frameProgs only while both boxes match
 * m_esperada; Return then makes pulsaTecla grow the window and disable the boxes. One event
 * filter, installed on the window and on the controls that carry a hint, drives the hint line and
 * the keys of the boxes.
 */
#include "shell/frmReserAplica.h"

#include "core/Estado.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace velmor
{

namespace
{

// Dynamic property holding a control's hint. Having it also marks the widgets that get the event
// filter and that ponAyuda can describe.
const char* const kAyuda = "ayuda";
// Same order as progs and cmdProgs in the constructor: the shared index links a button to the
// window it opens, so the lists must change together.
const char* const kVentanas[4]
    = { "frmImportaMS2", "frmConfFlexAdo", "frmConfigListaAdo", "frmConfigDoctosAdo" };

// The parent owns the control. Mouse tracking makes it send move events with no button pressed,
// which the hint line depends on.
template <typename W> W* control(QWidget* padre, const char* nombre, const QRect& r, const QString& ayuda)
{
    auto* w = new W(padre);
    w->setObjectName(QLatin1String(nombre));
    w->setGeometry(r);
    w->setProperty(kAyuda, ayuda);
    w->setMouseTracking(true);
    return w;
}

} // namespace

frmReserAplica::frmReserAplica(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReserAplica"));
    setWindowTitle(QStringLiteral("Habilita los Elementos Reservados a "));
    setMouseTracking(true);
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    framePassWord = control<QGroupBox>(this, "framePassWord", r(75, 75, 3855, 975),
        QStringLiteral("Poner y Repetir el Password de Acceso al Programa"));
    framePassWord->setTitle(QStringLiteral(" Password de Acceso al Programa "));
    const QString ayudas[2] = { QStringLiteral("Indicar el 1º Password para el Acceso al Programa"),
        QStringLiteral("Indicar el 2º Password para el Acceso al Programa") };
    txtPasw[0] = control<QLineEdit>(framePassWord, "txtPasw0", r(225, 375, 1515, 360), ayudas[0]);
    txtPasw[1] = control<QLineEdit>(framePassWord, "txtPasw1", r(2055, 375, 1545, 360), ayudas[1]);

    auto* frameSale = control<QGroupBox>(this, "FrameSaleMnto", r(4215, 45, 1845, 1005),
        QStringLiteral("Botones de Mantenimientos y Fin de Programa"));
    cmdMnuMntos = control<QPushButton>(
        frameSale, "cmdMnuMntos", r(210, 225, 600, 630), QStringLiteral("Mantenimiento de Ficheros"));
    cmdMnuMntos->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdSalir = control<QPushButton>(frameSale, "cmdSalir", r(1035, 225, 600, 630),
        QStringLiteral("Finaliza la Ejecución de este Programa"));
    cmdSalir->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    lblNormas = control<QLabel>(this, "lblNormas", r(75, 1275, 6000, 360),
        QStringLiteral("Muestra utilidad del elemento situado bajo del Ratón"));
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    lblNormas->setFont(f);

    frameProgs = control<QGroupBox>(
        this, "frameProgs", r(60, 1740, 6030, 1275), QStringLiteral("Seleccionar Programa a Ejecutar"));
    // Locks the tools as a group. Qt keeps a child of a disabled frame unavailable, and a button
    // disabled on its own account stays so when the frame is enabled.
    frameProgs->setEnabled(false);
    const struct {
        const char* nombre;
        QRect lugar;
        const char* texto;
        const char* ayuda;
    } progs[4] = {
        { "cmdProgs0", r(150, 210, 1890, 270), "&Importa KUM",
            "Cambia la Moneda en los Datos de las Parcelas" },
        { "cmdProgs1", r(120, 615, 1890, 270), "Configura &Flex",
            "Configura Apariencia de los distintos FlexGrid de la Aplicación" },
        { "cmdProgs2", r(2070, 615, 1890, 270), "Configura &Listados",
            "Configuración de Algunos Listados de la Aplicación" },
        { "cmdProgs3", r(4020, 615, 1890, 270), "Configura &Documentos",
            "Configuración de Documentos de la Aplicación" },
    };
    for (int i = 0; i < 4; ++i) {
        cmdProgs[i] = control<QPushButton>(
            frameProgs, progs[i].nombre, progs[i].lugar, QString::fromUtf8(progs[i].ayuda));
        cmdProgs[i]->setText(QString::fromUtf8(progs[i].texto));
        cmdProgs[i]->setAutoDefault(false);
        // A tool not built in this program stays disabled.
        cmdProgs[i]->setEnabled(ExisteAbridorVentana(QLatin1String(kVentanas[i])));
        connect(
            cmdProgs[i], &QPushButton::clicked, this, [i] { AbreVentanaModal(QLatin1String(kVentanas[i])); });
    }
    // Each button as wide as its caption needs; the ones to its right, the frame and the
    // window widen as much.
    int ensancha = 0;
    // maximo keeps the widest growth of either row. If the second row's buttons lack 20, 10 and 0
    // pixels, the middle one moves 20 to the right, the last one 30, and the frame grows by 30,
    // unless the single button of the first row lacks more.
    int maximo = 0;
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = cmdProgs[i];
        if (i == 1)
            ensancha = 0; // the second row
        b->move(b->x() + ensancha, b->y());
        const int falta = qMax(b->sizeHint().width() - b->width(), 0);
        b->resize(b->width() + falta, b->height());
        ensancha += falta;
        maximo = qMax(maximo, ensancha);
    }
    frameProgs->resize(frameProgs->width() + maximo, frameProgs->height());
    // At least the design width; otherwise the frame's right edge plus a margin equal to the one
    // on its left.
    const int anchoVentana = qMax(TwipsAPixeles(this, 6210), frameProgs->geometry().right() + frameProgs->x());
    cmdMnuMntos->setAutoDefault(false);
    cmdSalir->setAutoDefault(false);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);

    for (QLineEdit* t : txtPasw) {
        t->setEchoMode(QLineEdit::Password);
        connect(t, &QLineEdit::textChanged, this, &frmReserAplica::compruebaClaves);
    }
    // Runs after all the controls exist, since findChildren sees only those already created. The
    // window itself carries no hint and gets the filter separately below.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property(kAyuda).isValid())
            w->installEventFilter(this);
    installEventFilter(this);

    // Loading: place and size as stored, the expected key in the caption, the key phase.
    resize(anchoVentana, altoFaseProgramas());
    // The window has its taller height while it is placed. Afterwards only the height is cut to
    // the key phase, and the width left by the placement stays.
    ColocaFormularioConTamano(this, 2);
    m_esperada = Estado().KeyEmpActiva.toUpper();
    setWindowTitle(windowTitle() + QLatin1Char('\'') + m_esperada + QLatin1Char('\''));
    resize(width(), altoFaseClave());
}

// 1635 twips, the lower edge of lblNormas, so the tools below it fall outside the window.
int frmReserAplica::altoFaseClave() const
{
    return TwipsAPixeles(this, 1275 + 360, true);
}

// 3015 twips, the lower edge of frameProgs.
int frmReserAplica::altoFaseProgramas() const
{
    return TwipsAPixeles(this, 1740 + 1275, true);
}

void frmReserAplica::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Later showings leave the focus alone; a box gaining it would also shrink the window to the
    // key phase.
    if (m_primeraActivacion) {
        m_primeraActivacion = false;
        txtPasw[0]->setFocus();
    }
}

void frmReserAplica::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

// The first tool the program has, or the maintenance button.
QWidget* frmReserAplica::primeraHerramienta() const
{
    // Meaningful only with frameProgs enabled, as it is when pulsaTecla calls this: under a
    // disabled frame isEnabled is false for each of these buttons.
    for (QPushButton* b : cmdProgs)
        if (b->isEnabled())
            return b;
    return cmdMnuMntos;
}

// Locks first and unlocks only on a full match, so editing either box after a match locks the
// tools again. Case is ignored: with "ABC" expected, "abc" and "Abc" are accepted.
void frmReserAplica::compruebaClaves()
{
    frameProgs->setEnabled(false);
    const QString a = txtPasw[0]->text();
    if (a.compare(txtPasw[1]->text(), Qt::CaseInsensitive) == 0
        && a.compare(m_esperada, Qt::CaseInsensitive) == 0)
        frameProgs->setEnabled(true);
}

void frmReserAplica::ponAyuda(QObject* o)
{
    lblNormas->setText(o == this ? QStringLiteral("Situar el ratón sobre un objeto para ver su utilidad")
                                 : o->property(kAyuda).toString());
}

// caja is 0 or 1, so 1 - caja is the other box. Return opens the tools when the keys match and
// otherwise changes box; Escape always changes box.
void frmReserAplica::pulsaTecla(int caja, QKeyEvent* k)
{
    QLineEdit* otra = txtPasw[1 - caja];
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (frameProgs->isEnabled()) {
            resize(width(), altoFaseProgramas());
            // The focus leaves the box before its frame is disabled, so Qt does not have to choose
            // another widget to receive it.
            primeraHerramienta()->setFocus();
            framePassWord->setEnabled(false);
        } else {
            otra->setFocus();
        }
    } else if (k->key() == Qt::Key_Escape) {
        otra->setFocus();
    } else if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
        // insert replaces the selected text and emits textChanged, so compruebaClaves runs for
        // typed characters too.
        txtPasw[caja]->insert(k->text().toUpper());
    } else {
        return;
    }
    k->accept();
}

void frmReserAplica::keyPressEvent(QKeyEvent* e)
{
    // Esc never closes the window; Exit does.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

bool frmReserAplica::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove: {
        // The hint of the innermost control under the pointer; the move also reaches
        // the frames and the window behind it.
        QWidget* w = childAt(mapFromGlobal(QCursor::pos()));
        // Climbs from the widget under the pointer to the nearest one with a hint. Over bare
        // background childAt gives null, and the window's general text is shown.
        while (w && w != this && !w->property(kAyuda).isValid())
            w = w->parentWidget();
        ponAyuda(w ? static_cast<QObject*>(w) : this);
        break;
    }
    case QEvent::FocusIn:
        for (QLineEdit* t : txtPasw)
            if (o == t) {
                // A box can gain focus only while framePassWord is enabled, so the window returns
                // to the lower height only before the tools have been opened.
                resize(width(), altoFaseClave());
                ponAyuda(o);
                // Again once a mouse click has placed the caret.
                t->selectAll();
                QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
            }
        break;
    case QEvent::KeyPress:
        for (int i = 0; i < 2; ++i)
            if (o == txtPasw[i]) {
                auto* k = static_cast<QKeyEvent*>(e);
                // The same keys that pulsaTecla handles. Others, such as Backspace and the arrows,
                // have no printable text and go on to the box's own editing.
                const bool propia = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
                    || k->key() == Qt::Key_Escape || (!k->text().isEmpty() && k->text().at(0).isPrint());
                if (propia) {
                    pulsaTecla(i, k);
                    // Stops the box from inserting the character a second time, in the case it was
                    // typed.
                    return true;
                }
            }
        break;
    default:
        break;
    }
    // Mouse and focus events are only observed above and still reach their widget.
    return QDialog::eventFilter(o, e);
}

} // namespace velmor
