/*
 * Shows one sheet of a document or list as an image at screen scale, moves between sheets and
 * prints a chosen set of them. A derived class supplies the sheet count, the loading, the painting
 * and the print run through virtual methods. The number in lblNdHoja is the only record of the
 * current sheet: navigation writes it, then a repaint reads it back and passes it to pintaHoja.
 * The derived class has to set PrimeraVez and Cargado before the window is shown, because the
 * first show event loads the model and picks the opening sheet.
 */
#include "layouts/VentanaVistaPrevia.h"

#include "core/FunSemaforo.h"
#include "layouts/LienzoTwips.h"
#include "platform/Impresora.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace velmor
{

// Both sides must be positive, otherwise the whole size is replaced and never just one side. The
// fallback is 210 x 297 mm at 1440 twips per inch: 210 / 25.4 * 1440 gives 11906 and 297 / 25.4 *
// 1440 gives 16838.
QSize PapelHojaTwips()
{
    const QPrinter& p = ImpresoraPrograma();
    const int ancho = AnchoPapelTwips(p);
    const int alto = AltoPapelTwips(p);
    return ancho > 0 && alto > 0 ? QSize(ancho, alto) : QSize(11906, 16838);
}


HojaPantalla::HojaPantalla(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PicHoja"));
    setAutoFillBackground(false);
}

void HojaPantalla::ponImagen(const QImage& imagen)
{
    m_imagen = imagen;
    update();
}

void HojaPantalla::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // White goes down first because the picture is drawn unscaled from the corner: any part of the
    // widget it does not cover, or a widget with no picture yet, still looks like paper.
    p.fillRect(rect(), Qt::white);
    if (!m_imagen.isNull())
        p.drawImage(QPoint(0, 0), m_imagen);
}

VisorHoja::VisorHoja(int margen, QWidget* parent)
    : QScrollArea(parent)
{
    setBackgroundRole(QPalette::Dark);
    setWidgetResizable(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lamina = new QWidget;
    m_lamina->setBackgroundRole(QPalette::Dark);
    auto* borde = new QVBoxLayout(m_lamina);
    // The margin at the top and left only: at the end of a scroll the sheet is flush.
    borde->setContentsMargins(TwipsAPixeles(this, margen), TwipsAPixeles(this, margen, true), 0, 0);
    m_hoja = new HojaPantalla(m_lamina);
    borde->addWidget(m_hoja, 0, Qt::AlignLeft | Qt::AlignTop);
    // The scroll area takes ownership of m_lamina here, which is why it was created without a
    // parent.
    setWidget(m_lamina);
    ajusta();
}

void VisorHoja::ponPapel(const QSize& twips)
{
    // An empty or negative size keeps the previous paper, so m_papel.width() stays above zero for
    // the division in redibuja().
    if (twips.width() > 0 && twips.height() > 0)
        m_papel = twips;
    ajusta();
}

// Gives the sheet widget the paper's size in pixels, but does not repaint the picture; redibuja()
// has to follow for the image to match a new size.
void VisorHoja::ajusta()
{
    // Width and height are converted separately, each along its own axis. The minimum of 1 pixel
    // keeps the image made in redibuja() from being null.
    const QSize tamano(qMax(1, TwipsAPixeles(this, m_papel.width())), qMax(1, TwipsAPixeles(this, m_papel.height(), true)));
    if (m_hoja->size() != tamano)
        m_hoja->setFixedSize(tamano);
    m_lamina->adjustSize();
}

// Paints into an off-screen image and hands it to the sheet, so scrolling only copies pixels and
// does not call the painter again.
void VisorHoja::redibuja()
{
    // The picture as large as the sheet on screen.
    const double pixelesPorTwip = double(m_hoja->width()) / m_papel.width();
    QImage imagen(m_hoja->size(), QImage::Format_RGB32);
    // The image carries the resolution that matches the scale, so fonts sized in points come out
    // in proportion to the paper. A sheet 794 pixels wide for 11906 twips gives 0.06669 pixels per
    // twip, about 96 per inch, stored as 3781 dots per metre.
    const int puntosPorMetro = int(std::lround(pixelesPorTwip * 1440 / 0.0254));
    imagen.setDotsPerMeterX(puntosPorMetro);
    imagen.setDotsPerMeterY(puntosPorMetro);
    imagen.fill(Qt::white);
    // With no painter set the sheet is left white. The block also ends the QPainter before the
    // image is handed over.
    if (m_pinta) {
        QPainter pintor(&imagen);
        pintor.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        LienzoTwips lienzo(&pintor, pixelesPorTwip);
        lienzo.PonPapelPantalla(m_papel.width(), m_papel.height());
        m_pinta(lienzo);
    }
    m_hoja->ponImagen(imagen);
}

// construye() runs while the derived part does not exist yet, so the pure virtuals may only be
// named inside its lambdas, which run later, and not called directly.
VentanaVistaPrevia::VentanaVistaPrevia(TipoVista tipo, int margen, QWidget* parent)
    : QDialog(parent)
    , m_tipo(tipo)
{
    setWindowTitle(QStringLiteral("Visualización Previa y/o Listado"));
    construye(margen);
}

void VentanaVistaPrevia::ajustaHoja()
{
    frameDeLaPicture->ponPapel(PapelHojaTwips());
}

void VentanaVistaPrevia::colocaVista(int version)
{
    ajustaHoja();
    if (m_tipo == TipoVista::Documento)
        ColocaFormulario(this, version);
    else
        ColocaFormularioConTamano(this, version);
}

void VentanaVistaPrevia::construye(int margen)
{
    auto* principal = new QHBoxLayout(this);

    frameDeLaPicture = new VisorHoja(margen, this);
    frameDeLaPicture->setObjectName(QStringLiteral("frameDeLaPicture"));
    PicHoja = frameDeLaPicture->hoja();
    // The sheet is read from the label at each repaint, so the label must hold the new number
    // before redibuja() is called.
    frameDeLaPicture->ponPintor([this](LienzoTwips& lienzo) { pintaHoja(lblNdHoja->text().toInt(), lienzo); });
    principal->addWidget(frameDeLaPicture, 1);

    auto* lado = new QVBoxLayout;
    principal->addLayout(lado);

    sspDirecPag = new QGroupBox(QStringLiteral("NºTotal de Páginas: "), this);
    sspDirecPag->setObjectName(QStringLiteral("sspDirecPag"));
    auto* botones = new QHBoxLayout(sspDirecPag);
    const char* rotulos[4] = { "|<<", "<", ">", ">>|" };
    for (int i = 0; i < 4; ++i) {
        cmdDirecHoja[i] = new QPushButton(QString::fromUtf8(rotulos[i]), sspDirecPag);
        cmdDirecHoja[i]->setObjectName(QStringLiteral("cmdDirecHoja%1").arg(i));
        // Qt makes push buttons in a dialog auto-default, and Return could then press one of them;
        // the window's buttons all switch this off.
        cmdDirecHoja[i]->setAutoDefault(false);
        botones->addWidget(cmdDirecHoja[i]);
        connect(cmdDirecHoja[i], &QPushButton::clicked, this, [this, i] { direcHoja(i); });
    }
    lado->addWidget(sspDirecPag);

    auto* SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Sunken);
    auto* panel = new QHBoxLayout(SSPanel1);
    lblNdHoja = new QLabel(SSPanel1);
    lblNdHoja->setObjectName(QStringLiteral("lblNdHoja"));
    lblNdHoja->setAlignment(Qt::AlignCenter);
    QFont grande = lblNdHoja->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    lblNdHoja->setFont(grande);
    panel->addWidget(lblNdHoja);
    lado->addWidget(SSPanel1);

    frameProg = new QGroupBox(this);
    frameProg->setObjectName(QStringLiteral("frameProg"));
    auto* prog = new QVBoxLayout(frameProg);
    const char* opciones[3] = { "Lista Hoja Actual", "Listar TODAS las Hojas", "Intervalo" };
    for (int i = 0; i < 3; ++i) {
        optListHoja[i] = new QRadioButton(QString::fromUtf8(opciones[i]), frameProg);
        optListHoja[i]->setObjectName(QStringLiteral("optListHoja%1").arg(i));
        prog->addWidget(optListHoja[i]);
        // clicked comes from the user's click and not from setChecked(), so code that selects an
        // option must call opcion() itself, as activa() does.
        connect(optListHoja[i], &QRadioButton::clicked, this, [this, i] { opcion(i); });
    }
    const char* deA[2] = { "Desde", "Hasta" };
    auto* rango = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        lblDeA[i] = new QLabel(QString::fromUtf8(deA[i]), frameProg);
        lblDeA[i]->setObjectName(QStringLiteral("lblDeA%1").arg(i));
        txtDeA[i] = new QLineEdit(frameProg);
        txtDeA[i]->setObjectName(QStringLiteral("txtDeA%1").arg(i));
        txtDeA[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));
        txtDeA[i]->installEventFilter(this);
        rango->addWidget(lblDeA[i]);
        rango->addWidget(txtDeA[i]);
        // textChanged also fires on setText(), so the values written by opcion() and by the plus
        // and minus keys pass through this check as well as typed ones.
        connect(txtDeA[i], &QLineEdit::textChanged, this,
            [this](const QString& t) { AvisaCambioNdHoja(t, NdHojas(), m_tipo); });
    }
    prog->addLayout(rango);
    cmdImprime = new QPushButton(QStringLiteral("Imprimir"), frameProg);
    cmdImprime->setObjectName(QStringLiteral("cmdImprime"));
    cmdImprime->setAutoDefault(false);
    prog->addWidget(cmdImprime);
    connect(cmdImprime, &QPushButton::clicked, this, [this] { imprime(); });
    lado->addWidget(frameProg);

    lado->addStretch(1);

    auto* frameSalir = new QGroupBox(this);
    frameSalir->setObjectName(QStringLiteral("frameSalir"));
    auto* salir = new QVBoxLayout(frameSalir);
    cmdSalir = new QPushButton(QStringLiteral("Salir"), frameSalir);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setAutoDefault(false);
    salir->addWidget(cmdSalir);
    connect(cmdSalir, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    lado->addWidget(frameSalir);

    // A window of its design size, within the screen.
    QSize tamano(TwipsAPixeles(this, 13500), TwipsAPixeles(this, 9600, true));
    if (const QScreen* s = screen())
        tamano = tamano.boundedTo(s->availableSize());
    resize(tamano);
}

void VentanaVistaPrevia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The closing is queued so that the dialog ends after the show event has finished, not in the
    // middle of it.
    if (!activa())
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
}

// PrimeraVez and Cargado both start false in this class, so a window whose derived class has not
// set them gets false here and closes. A failed load clears Cargado, which makes later calls
// return false too.
bool VentanaVistaPrevia::activa()
{
    if (!PrimeraVez)
        return Cargado;
    PrimeraVez = false;
    if (!Cargado || !cargaModelo()) {
        Cargado = false;
        return false;
    }
    const int n = NdHojas();
    setWindowTitle(QStringLiteral("Listado y/o Visualización Previa de ") + QueListado + QStringLiteral(", Modelo=")
        + QueModelo);
    sspDirecPag->setTitle(QStringLiteral("NºTotal de Páginas: ") + QString::number(n));
    // A document preview opens on its last sheet, a list on its first page.
    ponHoja(m_tipo == TipoVista::Documento ? n : 1);
    // Both options are run in turn, leaving "Listar TODAS las Hojas" selected. The calls to
    // opcion() also hide the range inputs, which are visible as built.
    optListHoja[0]->setChecked(true);
    opcion(0);
    optListHoja[1]->setChecked(true);
    opcion(1);
    cmdImprime->setFocus(Qt::OtherFocusReason);
    return true;
}

// The label is set before the repaint because the painter takes the sheet number from it. n is not
// checked here; the callers choose it.
void VentanaVistaPrevia::ponHoja(int n)
{
    lblNdHoja->setText(QString::number(n));
    muestraHoja();
}

void VentanaVistaPrevia::muestraHoja() { frameDeLaPicture->redibuja(); }

// The middle buttons need a numeric label and stop at the ends: with 5 sheets, ">" on sheet 5
// fails 5 < 5 and "<" on sheet 1 fails 1 >= 2, so neither repaints.
void VentanaVistaPrevia::direcHoja(int boton)
{
    const int total = NdHojas();
    bool esNumero = false;
    const int n = lblNdHoja->text().toInt(&esNumero);
    switch (boton) {
    case 0:
        ponHoja(1);
        break;
    case 1:
        if (esNumero && n >= 2 && n <= total)
            ponHoja(n - 1);
        break;
    case 2:
        if (esNumero && n >= 1 && n < total)
            ponHoja(n + 1);
        break;
    case 3:
        ponHoja(total);
        break;
    }
}

void VentanaVistaPrevia::opcion(int i)
{
    const bool intervalo = i == 2;
    // Choosing the range again resets it to the full span, 1 to NdHojas(), and drops what was
    // typed before.
    if (intervalo) {
        txtDeA[0]->setText(QStringLiteral("1"));
        txtDeA[1]->setText(QString::number(NdHojas()));
    }
    for (int k = 0; k < 2; ++k) {
        lblDeA[k]->setVisible(intervalo);
        txtDeA[k]->setVisible(intervalo);
    }
    // The focus moves after the visibility change, since a hidden input cannot hold it.
    if (intervalo)
        txtDeA[0]->setFocus(Qt::OtherFocusReason);
    else
        cmdImprime->setFocus(Qt::OtherFocusReason);
}

QueImprimir VentanaVistaPrevia::queImprimir() const
{
    if (optListHoja[0]->isChecked())
        return QueImprimir::HojaActual;
    if (optListHoja[2]->isChecked())
        return QueImprimir::Intervalo;
    return QueImprimir::TodasLasHojas;
}

// An empty answer from DimeHojasAImprimir means nothing is printed; with a range, the focus
// returns to its first input. The wait cursor covers only the print run itself.
bool VentanaVistaPrevia::imprime()
{
    const QueImprimir que = queImprimir();
    const auto hojas
        = DimeHojasAImprimir(que, lblNdHoja->text(), txtDeA[0]->text(), txtDeA[1]->text(), NdHojas(), m_tipo);
    if (!hojas) {
        if (que == QueImprimir::Intervalo)
            txtDeA[0]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    PunteroEspera(true);
    const bool impreso = imprimeHojas(hojas->desde, hojas->hasta, hojas->paso);
    PunteroEspera(false);
    // The list shows again the page it showed.
    if (m_tipo == TipoVista::Lista)
        muestraHoja();
    return impreso;
}

void VentanaVistaPrevia::recuerda(int i)
{
    m_recordado[i] = txtDeA[i]->text();
    // The selection is queued because a mouse click places the cursor after the focus event and
    // would undo a selection made at once.
    QMetaObject::invokeMethod(txtDeA[i], &QLineEdit::selectAll, Qt::QueuedConnection);
}

// Return walks from the first input to the second and then to the print button. A rejected number
// keeps the focus where it is and its text is selected again for retyping.
void VentanaVistaPrevia::entraNdHoja(int i)
{
    if (!CompruebaNdHoja(txtDeA[i]->text(), NdHojas(), i == 0, m_tipo)) {
        recuerda(i);
        return;
    }
    if (i == 0)
        txtDeA[1]->setFocus(Qt::OtherFocusReason);
    else
        cmdImprime->setFocus(Qt::OtherFocusReason);
}

void VentanaVistaPrevia::keyPressEvent(QKeyEvent* e)
{
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

// Handles the keys of the two range inputs; returning true keeps a key from reaching the field.
bool VentanaVistaPrevia::eventFilter(QObject* o, QEvent* e)
{
    const int i = o == txtDeA[0] ? 0 : o == txtDeA[1] ? 1 : -1;
    if (i < 0)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        recuerda(i);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    QLineEdit* caja = txtDeA[i];
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        entraNdHoja(i);
        return true;
    case Qt::Key_Escape:
        // Escape works in two steps: a field entered with "3" and changed to "7" goes back to "3",
        // and a second Escape moves to the exit button.
        if (caja->text() != m_recordado[i])
            caja->setText(m_recordado[i]);
        else
            cmdSalir->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus: {
        bool esNumero = false;
        const qint64 n = caja->text().trimmed().toLongLong(&esNumero);
        // Plus and minus step the number instead of being typed: "4" becomes "5" or "3". Plus does
        // nothing on the last sheet, minus does nothing on "1", and text that is not a number is
        // left alone. The result becomes the value Escape returns to.
        if (esNumero && k->key() == Qt::Key_Plus && n != NdHojas())
            caja->setText(QString::number(n + 1));
        else if (esNumero && k->key() == Qt::Key_Minus && caja->text() != QLatin1String("1"))
            caja->setText(QString::number(n - 1));
        recuerda(i);
        return true;
    }
    // These keys can carry a control character as their text, which the digit test below would
    // swallow, so they are let through first.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const QString t = k->text();
    if (t.isEmpty())
        return false; // not a character: cursor keys and the like
    // Only the digits 0 to 9 reach the field: "7" passes, while "a" or "," is swallowed.
    return !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'));
}

} // namespace velmor
