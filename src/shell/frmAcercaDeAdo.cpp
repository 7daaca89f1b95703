/*
 * Builds an about box of fixed size from labels, two icons and buttons, placed by coordinates in
 * twips that are converted to pixels for the window. The constructor does nearly all the work: it
 * creates the widgets, connects them, fills in the texts and finally places the window. After that
 * only events act: the first showing moves the focus, a double click on the notice toggles one
 * button, and every way of closing the dialog ends in done, which records the position.
 */
#include "shell/frmAcercaDeAdo.h"

#include "core/Estado.h"
#include "core/FunHistoria.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace velmor
{

namespace
{

// The label belongs to padre, which deletes it. Long texts wrap inside the fixed rectangle r,
// since nothing here resizes the label to its text.
QLabel* etiqueta(QWidget* padre, const char* nombre, const QRect& r)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(r);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The pixmap is asked for at the size of r in pixels, so r must already be converted from twips.
QLabel* imagen(QWidget* padre, const char* nombre, const QRect& r, const QIcon& icono)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(r);
    l->setPixmap(icono.pixmap(r.size()));
    return l;
}

} // namespace

frmAcercaDeAdo::frmAcercaDeAdo(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAcercaDeAdo"));
    setWindowTitle(QStringLiteral("Acerca de esta Aplicación"));
    setFixedSize(TwipsAPixeles(this, 6012), TwipsAPixeles(this, 3936, true));
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    imagen(this, "Picture1", r(240, 255, 432, 432), style()->standardIcon(QStyle::SP_ComputerIcon));
    // An application without a window icon would leave an empty square here, so the style's
    // desktop icon stands in.
    const QIcon icono = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DesktopIcon)
                                                            : QApplication::windowIcon();
    imagen(this, "picIcon", r(240, 1215, 432, 432), icono);

    lblTitle = etiqueta(this, "lblTitle", r(1050, 240, 4830, 270));
    lblTitle->setFrameShape(QFrame::Box);
    // Replaces the top-left alignment that etiqueta gives to each label.
    lblTitle->setAlignment(Qt::AlignCenter);
    lblVersion = etiqueta(this, "lblVersion", r(1050, 645, 4920, 225));
    lblDescription = etiqueta(this, "lblDescription", r(1050, 1155, 4845, 1170));
    lblDisclaimer = etiqueta(this, "lblDisclaimer", r(240, 2625, 4050, 1155));

    auto* gris = new QFrame(this);
    gris->setObjectName(QStringLiteral("Line1"));
    gris->setFrameShape(QFrame::HLine);
    gris->setFrameShadow(QFrame::Sunken);
    gris->setGeometry(r(90, 2445, 5767, 30));

    Command1 = new QPushButton(QStringLiteral("&Ver Notas"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(r(4395, 2625, 1517, 346));
    cmdSysInfo = new QPushButton(QStringLiteral("&Info. del sistema..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(r(4395, 3075, 1517, 346));
    // An explicit hide keeps the button out of sight when the dialog is shown; without it the
    // button would appear with its parent.
    cmdSysInfo->hide();
    cmdOK = new QPushButton(QStringLiteral("&Salir"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(r(4395, 3510, 1517, 346));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* b : { Command1, cmdSysInfo, cmdOK })
        b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [] { MuestraHistoria(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAcercaDeAdo::StartSysInfo);
    // A double click on the notice shows or hides the system-information button.
    lblDisclaimer->installEventFilter(this);
    // close ends in reject and so in done, the same path as the close box, so the position is
    // saved here too.
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    lblTitle->setText(TituloAplicacion());
    lblVersion->setText(TextoVersionAplicacion(Estado().CodigoAplicacion()));
    lblDescription->setText(QStringLiteral(
        "Aplicación desarrollada íntegramente por su autor: multiempresa y multiusuario, con dos ejercicios "
        "en "
        "línea, y que permite autorizar o prohibir el uso de cada programa a los usuarios que se elijan."));
    // The line breaks come as carriage return plus line feed and are reduced to the plain line
    // feed that a label needs.
    lblDisclaimer->setText(QStringLiteral("Advertencia: ... ")
        + SaltosDeLinea(2).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        + QStringLiteral("Reservados todos los derechos."));
    ColocaFormulario(this, 0);
}

void frmAcercaDeAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show event also comes when a hidden window is shown again; the flag keeps later ones from
    // moving the focus.
    if (m_primeraActivacion) {
        m_primeraActivacion = false;
        cmdOK->setFocus();
    }
}

// The double click is only observed: the event still goes on to the base class and the label.
bool frmAcercaDeAdo::eventFilter(QObject* o, QEvent* e)
{
    if (o == lblDisclaimer && e->type() == QEvent::MouseButtonDblClick)
        cmdSysInfo->setVisible(!cmdSysInfo->isVisible());
    return QDialog::eventFilter(o, e);
}

void frmAcercaDeAdo::StartSysInfo()
{
    // This platform keeps no system-information program in a machine-wide registry.
    MuestraCaja(QStringLiteral("La información del sistema no está disponible en este momento"), vbOKOnly,
        TituloAplicacion());
}

void frmAcercaDeAdo::done(int r)
{
    // The position is recorded before QDialog::done hides the window.
    GrabaPosicionForm(this);
    QDialog::done(r);
}

} // namespace velmor
