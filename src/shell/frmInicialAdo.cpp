/*
 * Shows a maximized window with two painted pictures side by side under a wait cursor, whose
 * caption can be changed while slow work runs. The constructor places the pictures from the screen
 * size and records the window in g_abierta; PonTitulo reaches it through that pointer, and the
 * destructor clears it. Showing the window repaints it at once, and a caption change can do the
 * same, because a busy program may not get back to the event loop to paint.
 */
#include "shell/frmInicialAdo.h"

#include "core/Mensajes.h"
#include "shell/Colocacion.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace velmor {

namespace {

// Not owned: the window constructed last, or null when none is registered, in which case PonTitulo
// does nothing.
frmInicialAdo* g_abierta = nullptr;

// A 320 x 240 picture: sky over a garden, or a covered terrace in the sun.
QPixmap foto(bool jardin)
{
    QPixmap p(320, 240);
    QPainter g(&p);
    QLinearGradient cielo(0, 0, 0, 140);
    cielo.setColorAt(0, QColor(110, 160, 220));
    cielo.setColorAt(1, QColor(200, 225, 245));
    g.fillRect(0, 0, 320, 140, cielo);
    if (jardin) {
        g.fillRect(0, 140, 320, 100, QColor(80, 150, 70));
        g.setBrush(QColor(40, 110, 50));
        g.setPen(Qt::NoPen);
        for (int x = 20; x < 320; x += 70)
            g.drawEllipse(QPoint(x, 135), 28, 34);
        g.fillRect(130, 60, 120, 80, QColor(225, 205, 170));
    } else {
        g.fillRect(0, 140, 320, 100, QColor(190, 150, 110));
        g.fillRect(20, 40, 280, 14, QColor(150, 80, 50));
        for (int x = 30; x < 300; x += 60)
            g.fillRect(x, 54, 8, 110, QColor(240, 240, 230));
        g.fillRect(110, 150, 100, 40, QColor(120, 90, 60));
    }
    return p;
}

QLabel* imagen(QWidget* padre, bool jardin)
{
    auto* l = new QLabel(padre);
    l->setFrameShape(QFrame::Box);
    l->setScaledContents(true);
    l->setPixmap(foto(jardin));
    l->setCursor(Qt::WaitCursor);
    l->hide();
    return l;
}

QRect enPixels(const QWidget* w, const QRect& t)
{
    return {Pixels(w, t.x()), Pixels(w, t.y()), Pixels(w, t.width()), Pixels(w, t.height())};
}

} // namespace

frmInicialAdo::frmInicialAdo(QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmInicialAdo"));
    setCursor(Qt::WaitCursor);
    setWindowTitle(TituloInicial());
    m_imagen1 = imagen(this, true);
    m_imagen2 = imagen(this, false);
    const int ancho = AnchoPantallaTwips(this);
    const int alto = AltoPantallaTwips(this);
    m_imagen1->setGeometry(enPixels(this, LugarImagen1(ancho, alto)));
    m_imagen2->setGeometry(enPixels(this, LugarImagen2(ancho, alto)));
    m_imagen1->show();
    m_imagen2->show();
    setWindowState(Qt::WindowMaximized);
    g_abierta = this;
}

frmInicialAdo::~frmInicialAdo()
{
    // A window built later may have taken the pointer; destroying the older one must not clear it.
    if (g_abierta == this)
        g_abierta = nullptr;
}

void frmInicialAdo::PonTitulo(const QString& titulo, bool repinta)
{
    if (!g_abierta)
        return;
    g_abierta->setWindowTitle(titulo);
    if (repinta)
        g_abierta->repaint();
}

QRect frmInicialAdo::LugarImagen1(int anchoPantalla, int altoPantalla)
{
    return {100, 50, anchoPantalla / 2 - 100, altoPantalla - 150};
}

QRect frmInicialAdo::LugarImagen2(int anchoPantalla, int altoPantalla)
{
    // On a screen 15360 twips wide the first picture starts at 100 and is 7580 wide, so this one
    // starts at 7730 and ends at 15310, 50 short of the edge.
    const QRect a = LugarImagen1(anchoPantalla, altoPantalla);
    return {a.x() + a.width() + 50, 50, a.width(), a.height()};
}

void frmInicialAdo::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    repaint();
}

} // namespace velmor
