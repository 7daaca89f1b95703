/*
 * Shows the printer, paper, orientation and font in force and opens the two dialogs that change
 * them. The constructor lays the fixed-size window out in twips, wires the buttons and then fills
 * the boxes. After that a dialog button runs its dialog and refills its own half of the window.
 * Both refills ask LeeEstadoConfImpre for a fresh state, so the widgets are a view with no state
 * to keep in step.
 */
#include "layouts/frmConfImpreAdo.h"

#include "core/FunSemaforo.h"
#include "layouts/FunConfImpre.h"
#include "shell/FunVentanas.h"
#include "shell/MarcoPanel.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>

namespace velmor
{

namespace
{

QToolButton* boton(QWidget* padre, const char* nombre, const QIcon& icono, const QString& ayuda, const QRect& r)
{
    QToolButton* b = BotonDibujo(padre, icono, ayuda);
    b->setObjectName(QLatin1String(nombre));
    // The picture takes three quarters of the button: one of 40 by 40 pixels gets a picture of 30
    // by 30.
    b->setIconSize(r.size() * 3 / 4);
    b->setGeometry(r);
    return b;
}

QIcon icono(const QWidget* w, const char* tema, QStyle::StandardPixmap otro)
{
    // The desktop theme's icon is preferred; the style's own picture stands in where the theme has
    // none of that name, as on platforms without icon themes.
    return QIcon::fromTheme(QLatin1String(tema), w->style()->standardIcon(otro));
}

QLabel* etiqueta(QWidget* padre, const char* texto, const QRect& r)
{
    // Read as UTF-8 because one of the texts has an ñ, which Latin-1 would show as two characters.
    // caja does the same for its object name.
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setObjectName(QStringLiteral("Label1"));
    l->setGeometry(r);
    return l;
}

QLineEdit* caja(QWidget* padre, const char* nombre, const QRect& r)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setGeometry(r);
    return c;
}

} // namespace

QIcon IconoImpresora(const QWidget* w)
{
    return icono(w, "document-print", QStyle::SP_FileDialogDetailedView);
}

// CustomizeWindowHint with just the title hint leaves the system's close box out of the title bar,
// so cmdSalir is the visible way to close.
frmConfImpreAdo::frmConfImpreAdo(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmConfImpreAdo"));
    setWindowTitle(QStringLiteral("Configuración Impresora y Fuente"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7.8);
    setFont(f);
    setFixedSize(TwipsAPixeles(this, 5865), TwipsAPixeles(this, 4425, true));
    // Rectangles are in twips and count from the parent's corner, so those given to children of
    // ssframe1 and framecar start at the frame, not at the window.
    const auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    cmdSalir = boton(this, "cmdSalir", icono(this, "application-exit", QStyle::SP_DialogCloseButton),
        QStringLiteral("Finaliza la Ejecución de este Programa"), r(4860, 75, 660, 645));
    cmdSelImpre = boton(this, "cmdSelImpre", IconoImpresora(this),
        QStringLiteral("Propiedades de la Impresora"), r(210, 885, 630, 630));
    cmdSelTipoFuente = boton(this, "cmdSelTipoFuente",
        icono(this, "preferences-desktop-font", QStyle::SP_FileDialogContentsView),
        QStringLiteral("Formato y Tipo de letra"), r(225, 2760, 630, 630));

    QFrame* ssframe1 = MarcoPanel(this, "ssframe1", r(990, 855, 4530, 1410));
    etiqueta(ssframe1, "Impresora:", r(240, 360, 735, 195));
    nomimpre = caja(ssframe1, "nomimpre", r(1080, 240, 3255, 315));
    etiqueta(ssframe1, "Papel:", r(240, 720, 444, 192));
    papel = caja(ssframe1, "papel", r(1080, 600, 3255, 315));
    // Both radio buttons have the same parent, which makes them exclude each other:
    // muestraImpresora checks one and Qt unchecks the other.
    Orientacion[0] = new QRadioButton(QStringLiteral("Vertical"), ssframe1);
    Orientacion[0]->setGeometry(r(240, 1080, 1215, 255));
    Orientacion[1] = new QRadioButton(QStringLiteral("Horizontal"), ssframe1);
    Orientacion[1]->setGeometry(r(2280, 1080, 1215, 255));
    for (QRadioButton* o : Orientacion)
        o->setObjectName(QStringLiteral("Orientacion"));

    QFrame* framecar = MarcoPanel(this, "framecar", r(975, 2730, 4575, 1410));
    etiqueta(framecar, "Tipo de Letra:", r(240, 360, 948, 192));
    tipoletra = caja(framecar, "tipoletra", r(1320, 240, 3045, 315));
    etiqueta(framecar, "Tamaño:", r(240, 720, 600, 192));
    tamano = caja(framecar, "tamaño", r(1320, 600, 495, 315));
    QFont chica(QStringLiteral("MS Sans Serif"));
    chica.setPointSizeF(7.8);
    tamano->setFont(chica);
    // Two characters typed at most; the size shown may be longer.
    tamano->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,2}")), tamano));
    const char* const opciones[4] = { "Negrita", "Cursiva", "Subrayado", "Tachado" };
    // Subrayado is given 1095 twips where the others get 975: it starts at 2280 and ends at 3375,
    // still short of Tachado at 3480.
    const int izquierdas[4] = { 240, 1200, 2280, 3480 };
    for (int i = 0; i < 4; ++i) {
        chbOpcion[i] = new QCheckBox(QLatin1String(opciones[i]), framecar);
        chbOpcion[i]->setObjectName(QStringLiteral("chbOpcion"));
        chbOpcion[i]->setGeometry(r(izquierdas[i], 1080, i == 2 ? 1095 : 975, 255));
    }

    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::close);
    // The printer half is read again whatever the dialog did, as the result of EligeImpresora is
    // not looked at. The font half waits for a true from EligeFuenteImpresora.
    connect(cmdSelImpre, &QToolButton::clicked, this, [this] {
        EligeImpresora(this);
        muestraImpresora();
    });
    connect(cmdSelTipoFuente, &QToolButton::clicked, this, [this] {
        if (EligeFuenteImpresora(this))
            muestraFuente();
    });

    ColocaFormulario(this, 0);
    muestraImpresora();
    muestraFuente();
}

void frmConfImpreAdo::muestraImpresora()
{
    const EstadoConfImpre e = LeeEstadoConfImpre();
    nomimpre->setText(e.impresora);
    papel->setText(e.papel);
    Orientacion[e.horizontal ? 1 : 0]->setChecked(true);
}

void frmConfImpreAdo::muestraFuente()
{
    const EstadoConfImpre e = LeeEstadoConfImpre();
    tipoletra->setText(e.tipoLetra);
    // setText does not pass through the validator, so a size such as 10.5 is shown whole.
    tamano->setText(e.tamano);
    // The order must match chbOpcion, since the marks are copied by index.
    const bool marcas[4] = { e.negrita, e.cursiva, e.subrayado, e.tachado };
    for (int i = 0; i < 4; ++i)
        chbOpcion[i]->setChecked(marcas[i]);
}

void frmConfImpreAdo::changeEvent(QEvent* e)
{
    // ActivationChange arrives both when the window gains the activation and when it loses it;
    // isActiveWindow picks the gain, and the wait pointer is then taken off.
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        PunteroEspera(false);
}

void frmConfImpreAdo::done(int r)
{
    // The position is stored while the window still stands, before QDialog::done hides it. The
    // exit button gets here too, as closing a visible dialog goes through reject().
    GrabaPosicionForm(this);
    QDialog::done(r);
}

// The exit button is the way out: Escape closes nothing.
void frmConfImpreAdo::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own handler would turn Escape into reject(), so a key that TragaEscape reports as
    // taken must not reach it.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

} // namespace velmor
