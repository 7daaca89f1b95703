/*
 * Lets the user rebuild the column order of a listing's model by clicking columns across from the
 * current order on the left to the new order on the right. m_orden holds both orders and whether
 * they have changed; a click or an undo goes to it first, and muestra() then refills the two lists
 * and sets the buttons from it. The columns are loaded at the first showing, so QueListado and
 * QueModelo must be set before then.
 */
#include "layouts/frmCambiaOrdenColumListaAdo.h"

#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/MarcoPanel.h"
#include "shell/Twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>

namespace velmor
{

namespace
{

QToolButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda,
    const QRect& r)
{
    QToolButton* b = BotonDibujo(padre, padre->style()->standardIcon(icono), ayuda);
    b->setObjectName(QLatin1String(nombre));
    // The icon takes three quarters of the button, leaving a border: a 40 pixel button gets a 30
    // pixel icon.
    b->setIconSize(r.size() * 3 / 4);
    b->setGeometry(r);
    return b;
}

QLabel* nota(QWidget* padre, const char* nombre, const char* texto, const QRect& r)
{
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setObjectName(QLatin1String(nombre));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(r);
    return l;
}

} // namespace

frmCambiaOrdenColumListaAdo::frmCambiaOrdenColumListaAdo(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCambiaOrdenColumListaAdo"));
    setWindowTitle(QStringLiteral("Cambia Orden de Impresión de las Columnas de un Listado"));
    setFixedSize(TwipsAPixeles(this, 9195), TwipsAPixeles(this, 3510, true));
    const auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    QFrame* notas = MarcoPanel(this, "FrameNotas", r(75, 30, 4935, 1620));
    nota(notas, "Label1", "La lista de la Izquierda contiene el orden actual de las Columnas del Listado.",
        r(105, 255, 4725, 480));
    nota(notas, "Label2", "Hacer Click traspasarlas de 1 en 1", r(105, 765, 4725, 240));
    nota(notas, "Label3", "En la lista situada al lado derecho, estará representado el Nuevo Orden deseado.",
        r(105, 1035, 4725, 450));

    auto* salir = new QFrame(this);
    salir->setObjectName(QStringLiteral("frameSalir"));
    // The buttons inside are placed relative to this frame, not to the window.
    salir->setGeometry(r(6120, 285, 3075, 1005));
    cmdMnuMntos = boton(salir, "cmdMnuMntos", QStyle::SP_DirOpenIcon, QStringLiteral("Mantenimiento de Ficheros"),
        r(135, 225, 600, 585));
    cmdUndo = boton(salir, "cmdUndo", QStyle::SP_DialogCancelButton,
        QStringLiteral("Anula Modificaciones y/o Digitaciones"), r(870, 225, 600, 600));
    cmdGraba = boton(salir, "cmdGraba", QStyle::SP_DialogSaveButton,
        QStringLiteral("Graba los datos del Aisento Nuevo y/o Modificado"), r(1590, 225, 600, 600));
    cmdSalir = boton(salir, "cmdSalir", QStyle::SP_DialogCloseButton,
        QStringLiteral("Finaliza la Ejecucion del Programa Actual"), r(2310, 225, 600, 600));

    const QFont fija(QStringLiteral("Courier New"));
    const QRect lugares[2] = { r(45, 1725, 4590, 1680), r(4695, 1725, 4455, 1680) };
    for (int i = 0; i < 2; ++i) {
        List[i] = new QListWidget(this);
        // Both lists share this object name, so only their index tells them apart: 0 is the
        // current order, 1 the new one.
        List[i]->setObjectName(QStringLiteral("List"));
        List[i]->setFont(fija);
        List[i]->setGeometry(lugares[i]);
        connect(List[i], &QListWidget::itemClicked, this,
            [this, i](QListWidgetItem* item) { pasa(i, List[i]->row(item)); });
    }
    List[0]->setToolTip(QStringLiteral("Relación u Orden Inicial de las Columnas"));

    connect(cmdMnuMntos, &QToolButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    connect(cmdUndo, &QToolButton::clicked, this, &frmCambiaOrdenColumListaAdo::deshaz);
    connect(cmdGraba, &QToolButton::clicked, this, &frmCambiaOrdenColumListaAdo::graba);
    // reject is virtual, so this click runs the override below with its check.
    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::reject);
}

void frmCambiaOrdenColumListaAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_cargada)
        return;
    // Set before loading, so a later showing keeps the order being edited, and a failed load is
    // not tried again.
    m_cargada = true;
    carga();
}

void frmCambiaOrdenColumListaAdo::carga()
{
    setWindowTitle(QStringLiteral("Cambia Orden Columnas del Listado ") + QueListado + QStringLiteral(" en su Modelo ")
        + QueModelo);
    const std::optional<QList<qint64>> origen = CargaColumnasModelo(QueListado, QueModelo);
    if (!origen) {
        // Calls QDialog::done directly, past the check in reject(), and queued so that the show
        // event finishes first.
        QMetaObject::invokeMethod(this, [this] { QDialog::done(Rejected); }, Qt::QueuedConnection);
        return;
    }
    m_orden = OrdenColumnas(*origen);
    ColocaFormulario(this, 0);
    m_orden.Rehace();
    muestra();
}

// Saving and leaving are enabled in opposition: with changes pending only cmdGraba works, without
// them only cmdSalir. The user therefore has to save or undo before going out.
void frmCambiaOrdenColumListaAdo::muestra()
{
    const QStringList* textos[2] = { &m_orden.textosActual(), &m_orden.textosNuevo() };
    for (int i = 0; i < 2; ++i) {
        List[i]->clear();
        List[i]->addItems(*textos[i]);
    }
    cmdGraba->setEnabled(m_orden.cambiado());
    cmdSalir->setEnabled(!m_orden.cambiado());
}

// posicion is a row in the clicked list, and it fits m_orden because muestra() fills the rows from
// its texts in the same order.
void frmCambiaOrdenColumListaAdo::pasa(int lista, int posicion)
{
    if (lista == 0)
        m_orden.PasaANuevo(posicion);
    else
        m_orden.DevuelveAActual(posicion);
    muestra();
}

void frmCambiaOrdenColumListaAdo::deshaz()
{
    // Nothing to undo means the lists are still right, so they are not refilled and the focus
    // stays put.
    if (!m_orden.Deshaz())
        return;
    muestra();
    if (List[0]->isVisible())
        List[0]->setFocus();
}

void frmCambiaOrdenColumListaAdo::graba()
{
    // When saving fails the window stays open with the new order intact.
    if (m_orden.Graba())
        QDialog::done(Accepted);
}

// The way out is the exit button, enabled only while nothing is left unsaved.
void frmCambiaOrdenColumListaAdo::reject()
{
    // A close request from the system also arrives here through QDialog, which ignores it if the
    // dialog is still visible afterwards.
    if (cmdSalir->isEnabled())
        QDialog::reject();
}

// Escape closes nothing: the buttons are the way out.
void frmCambiaOrdenColumListaAdo::keyPressEvent(QKeyEvent* e)
{
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

} // namespace velmor
