#include "shell/DentroDePantalla.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace velmor
{

namespace
{

class Vigia : public QObject
{
public:
    explicit Vigia(QWidget* w)
        : QObject(w)
        , m_w(w)
    {
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_w && m_w->isVisible() && (e->type() == QEvent::Show || e->type() == QEvent::Resize))
            coloca();
        return false;
    }

private:
    void coloca()
    {
        const QScreen* s = m_w->screen() ? m_w->screen() : QGuiApplication::primaryScreen();
        if (!s || m_w->isMaximized() || m_w->isMinimized() || m_w->isFullScreen())
            return;
        const QRect marco = m_w->frameGeometry();
        const QRect dentro = DentroDePantalla(marco, s->availableGeometry());
        if (dentro.topLeft() != marco.topLeft())
            m_w->move(m_w->pos() + (dentro.topLeft() - marco.topLeft()));
    }

    QWidget* m_w;
};

} // namespace

QRect DentroDePantalla(const QRect& marco, const QRect& disponible)
{
    const int x = std::max(disponible.left(), std::min(marco.left(), disponible.right() + 1 - marco.width()));
    const int y = std::max(disponible.top(), std::min(marco.top(), disponible.bottom() + 1 - marco.height()));
    return QRect(QPoint(x, y), marco.size());
}

void MantenDentroDePantalla(QWidget* ventana)
{
    if (!ventana || ventana->findChild<Vigia*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    ventana->installEventFilter(new Vigia(ventana));
}

} // namespace velmor
