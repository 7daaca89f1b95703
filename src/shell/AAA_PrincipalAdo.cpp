/*
 * Runs the main window around its CicloPrincipal: Muestra loads it, shows the window and activates
 * it, later activations arrive through changeEvent, and closeEvent lets it refuse the closing.
 * Handlers that may end the program run inside protege, which turns FinDelPrograma into an orderly
 * finish. Sizes are worked out in twips and converted to pixels on placing. The logo takes its
 * size and height on screen from Image1, so PintaFondoPrincipal has to run before PonLogoEmpresa.
 */
#include "shell/AAA_PrincipalAdo.h"

#include "accounting/FunDimeTextos.h"
#include "core/Estado.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "platform/Registro.h"
#include "shell/FunCabecera.h"
#include "shell/ModuloMain.h"
#include "shell/Twips.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace velmor
{

namespace
{

// The window's background: blue at the top fading to white at the bottom, once painted.
class Fondo : public QWidget
{
public:
    using QWidget::QWidget;
    bool pintado = false;

protected:
    // Draws 256 strips, each two 512ths of the height. Rounding the top down and the bottom up
    // makes neighbours overlap rather than leave gaps: at 600 pixels the first covers rows 0 to 2
    // and the second starts at row 2.
    void paintEvent(QPaintEvent*) override
    {
        if (!pintado)
            return;
        QPainter p(this);
        const double banda = height() / 512.0;
        for (int k = 0; k < 256; ++k) {
            const int y0 = int(std::floor(2 * k * banda));
            const int y1 = int(std::ceil((2 * k + 2) * banda));
            p.fillRect(0, y0, width(), y1 - y0, QColor(k, k, 255));
        }
    }
};

// Inverse of TwipsAPixeles, using the pixels that 1440 twips (one inch) take on that axis: at 96
// pixels per inch, 48 pixels give 720 twips.
double twips(const QWidget* w, int pixeles, bool vertical = false)
{
    return pixeles * 1440.0 / double(TwipsAPixeles(w, 1440, vertical));
}

const QString kUlSesion = QStringLiteral("UlSesion");

// Becomes null by itself when the window is destroyed, so TamanoLogoPrincipal then returns no
// size.
QPointer<AAA_PrincipalAdo> principal;

} // namespace

std::optional<QSize> TamanoLogoPrincipal()
{
    if (!principal)
        return std::nullopt;
    const QLabel* l = principal->Image2;
    return QSize(qRound(twips(l, l->width())), qRound(twips(l, l->height(), true)));
}

PanelEntrada::PanelEntrada(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
}

void PanelEntrada::ponCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void PanelEntrada::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // The caption over the labels' first line.
    p.drawText(QRect(0, 0, width(), int(height() * 0.35)), Qt::AlignCenter, m_caption);
}

void PanelEntrada::mousePressEvent(QMouseEvent* e)
{
    // Compares the whole set of pressed buttons, so a drag starts only when the left one is down
    // alone.
    if (e->buttons() == Qt::LeftButton) {
        m_agarre = e->position().toPoint();
        m_arrastra = true;
    } else if (e->buttons() == Qt::RightButton) {
        emit pideColores(e->globalPosition().toPoint());
    }
}

void PanelEntrada::mouseMoveEvent(QMouseEvent* e)
{
    // Keeps the gripped point under the cursor. With the panel at x 100, gripped at 10 and the
    // mouse now at 30 within it, the new x is 100 + 30 - 10 = 120.
    if (m_arrastra)
        move(mapToParent(e->position().toPoint()) - m_agarre);
}

void PanelEntrada::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_arrastra || e->button() != Qt::LeftButton)
        return;
    m_arrastra = false;
    move(mapToParent(e->position().toPoint()) - m_agarre);
    // Also emitted after a plain click that did not move the panel.
    emit soltado();
}

AAA_PrincipalAdo::AAA_PrincipalAdo(QWidget* parent)
    : QMainWindow(parent)
    , m_ciclo(*this)
{
    setObjectName(QStringLiteral("AAA_PrincipalAdo"));
    setWindowTitle(Estado().CodigoAplicacion());
    muestraModal = [](QDialog& d) { d.exec(); };
    auto* fondo = new Fondo(this);
    m_fondo = fondo;
    setCentralWidget(fondo);
    Image1 = new QLabel(fondo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    Image2 = new QLabel(fondo);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->hide();
    construyeCabecera();
    construyeMenu();
    resize(900, 600);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &AAA_PrincipalAdo::Timer1_Timer);
    Timer1->start();
    principal = this;
}

AAA_PrincipalAdo::~AAA_PrincipalAdo() = default;

void AAA_PrincipalAdo::Muestra()
{
    m_ciclo.Carga();
    showMaximized();
    // Set after showing, so an activation event that arrives during showMaximized is ignored by
    // changeEvent and the first Activa is the one below.
    m_mostrada = true;
    m_ciclo.Activa();
}

// Qt does not support exceptions crossing its event loop, so FinDelPrograma is stopped here. Any
// other exception passes through.
void AAA_PrincipalAdo::protege(const std::function<void()>& f)
{
    try {
        f();
    } catch (const FinDelPrograma&) {
        hide();
        FinalizaPrograma();
    }
}

void AAA_PrincipalAdo::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_mostrada && !ProgramaFinalizado())
        protege([this] { m_ciclo.Activa(); });
}

void AAA_PrincipalAdo::closeEvent(QCloseEvent* e)
{
    // Stays true if Descarga ends in FinDelPrograma, so the window then closes. On a refusal the
    // clock keeps running.
    bool cierra = true;
    protege([&] { cierra = m_ciclo.Descarga(); });
    if (!cierra) {
        e->ignore();
        return;
    }
    Timer1->stop();
    e->accept();
}

void AAA_PrincipalAdo::CierraVentana()
{
    close();
}

void AAA_PrincipalAdo::PintaFondoPrincipal()
{
    Image1->hide();
    Image2->hide();
    static_cast<Fondo*>(m_fondo)->pintado = true;
    m_fondo->update();

    // Measured on the window's outer size, placed within the background.
    const QWidget* f = m_fondo;
    const QRect marco = frameGeometry();
    const double alto = twips(f, marco.height(), true);
    const double ancho = twips(f, marco.width());
    // Left, top, width and height: for a window 16000 twips wide and 10000 high, the box starts at
    // 300, 6500 and measures 5280 by 2000.
    Image1->setGeometry(
        RectTwips(f, 300, RedondeoPar(alto * 0.65), RedondeoPar(ancho * 0.33), RedondeoPar(alto * 0.2)));
    Image1->show();

    const QString app = Estado().NombrePrograma;
    // A saved place is respected only when both coordinates exist; otherwise the panel is placed
    // anew.
    if (!GetSetting(app, kUlSesion, QStringLiteral("sspEntrada.Left")).isEmpty()
        && !GetSetting(app, kUlSesion, QStringLiteral("sspEntrada.Top")).isEmpty())
        return;
    const double altoPanel = twips(f, sspEntrada->height(), true);
    const double anchoPanel = twips(f, sspEntrada->width());
    // Centred across, with the bottom edge at 60% of the height: in a window 10000 twips high, a
    // panel of 2000 starts at 4000.
    sspEntrada->move(TwipsAPixeles(f, std::floor((ancho - anchoPanel) / 2)),
        TwipsAPixeles(f, RedondeoPar(alto * 0.6) - altoPanel, true));
}

void AAA_PrincipalAdo::PonLogoEmpresa()
{
    const QWidget* f = m_fondo;
    const int alto = RedondeoPar(twips(f, Image1->height(), true));
    const int ancho = RedondeoPar(twips(f, Image1->width()));
    const int arriba = RedondeoPar(twips(f, Image1->y(), true));
    // Kept off the screen's right edge, whatever the window's size.
    const QScreen* pantalla = f->screen();
    const int anchoPantalla = pantalla ? pantalla->geometry().width() : f->width();
    // Leaves 500 twips between the logo and the right edge of the screen.
    const int izquierda = RedondeoPar(twips(f, anchoPantalla)) - ancho - 500;
    Image2->setGeometry(RectTwips(f, izquierda, arriba, ancho, alto));

    const EstadoSesion& e = Estado();
    const QString raiz = e.DiscoDalVex + e.PathRaizDatos;
    // A common LogoEmp file wins; only without it is the active company's own file in LogosEmp
    // tried.
    QString fichero = RutaLocal(raiz + QStringLiteral("LogoEmp"));
    if (!QFileInfo(fichero).isFile()) {
        const QString porEmpresa = raiz + QStringLiteral("LogosEmp\\") + e.KeyEmpActiva;
        fichero = SubeDeCarpeta(porEmpresa) ? QString() : RutaLocal(porEmpresa);
    }
    if (fichero.isEmpty() || !QFileInfo(fichero).isFile()) {
        // The box keeps the geometry set above, so TamanoLogoPrincipal can still report it.
        Image2->hide();
        return;
    }
    // The place is a string of four five-digit fields: top, left, width, height. 6500, 9000, 5280
    // and 2000 give "06500090000528002000"; negative values become 00000.
    auto cinco = [](int n) { return QStringLiteral("%1").arg(qMax(n, 0), 5, 10, QLatin1Char('0')); };
    const QString defecto = cinco(arriba) + cinco(izquierda) + cinco(ancho) + cinco(alto);
    const QString sitio = DimeSituacionAnagrama(defecto).value_or(defecto);
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = sitio.mid(i * 5, 5).toInt(&ok);
        // Each field falls back on its own, so a short or damaged string loses only the fields
        // that cannot be read.
        if (!ok)
            n[i] = defecto.mid(i * 5, 5).toInt();
    }
    Image2->setGeometry(RectTwips(f, n[1], n[0], n[2], n[3]));
    Image2->setPixmap(QPixmap(fichero));
    Image2->show();
}

// Saved in twips, the unit the panel is placed in. Once both keys are stored, PintaFondoPrincipal
// no longer centres the panel.
void AAA_PrincipalAdo::guardaSitioPanel()
{
    const QWidget* f = m_fondo;
    const QString app = Estado().NombrePrograma;
    SaveSetting(app, kUlSesion, QStringLiteral("sspEntrada.Top"),
        QString::number(RedondeoPar(twips(f, sspEntrada->y(), true))));
    SaveSetting(app, kUlSesion, QStringLiteral("sspEntrada.Left"),
        QString::number(RedondeoPar(twips(f, sspEntrada->x()))));
}

} // namespace velmor
