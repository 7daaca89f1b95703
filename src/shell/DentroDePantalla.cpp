#include "shell/DentroDePantalla.h"

#include <QEvent>
#include <QGuiApplication>
#include <QBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace velmor
{

namespace
{

const char* const kSinDesplazamiento = "velmorSinDesplazamiento";
const char* const kTamanoGuardado = "velmorTamanoGuardado";
const char* const kLugarPorDefecto = "velmorLugarPorDefecto";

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
        if (!m_w->isVisible())
            return false;
        if (o == m_w && (e->type() == QEvent::Show || e->type() == QEvent::Resize)) {
            if (e->type() == QEvent::Show && !m_abierta) {
                m_abierta = true;
                abre();
            }
            coloca();
        } else if (e->type() == QEvent::LayoutRequest && (o == m_w || (m_desplaza && o == m_desplaza->widget()))
            && !m_pendiente) {
            // After the layout has taken its new content.
            m_pendiente = true;
            QMetaObject::invokeMethod(this, [this] { sigue(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QRect disponible() const
    {
        const QScreen* s = m_w->screen() ? m_w->screen() : QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect();
    }

    bool libre() const { return !m_w->isMaximized() && !m_w->isMinimized() && !m_w->isFullScreen(); }

    // The room the window's frame leaves for the window inside the area.
    QSize cabe(const QRect& area) const { return area.size() - (m_w->frameGeometry().size() - m_w->size()); }

    // The size the window's content asks for.
    QSize pide() const
    {
        if (!m_desplaza)
            return m_w->sizeHint().expandedTo(m_w->minimumSizeHint()).expandedTo(m_w->minimumSize());
        const QWidget* contenido = m_desplaza->widget();
        return contenido->sizeHint().expandedTo(contenido->minimumSizeHint()).expandedTo(contenido->minimumSize())
            + QSize(m_desplaza->verticalScrollBar()->sizeHint().width(),
                m_desplaza->horizontalScrollBar()->sizeHint().height());
    }

    void ponTamano(const QSize& t)
    {
        m_puesto = t;
        m_reajustada = true;
        m_w->resize(t);
    }

    // At its first showing the window takes at least its content's size.
    void abre()
    {
        const QRect area = disponible();
        if (area.isEmpty() || !libre() || m_w->property(kSinDesplazamiento).toBool())
            return;
        // A stored size is kept as it is: the user can size the window again.
        const QSize t = m_w->property(kTamanoGuardado).toBool()
            ? m_w->size()
            : m_w->size().expandedTo(pide()).boundedTo(cabe(area));
        if (t != m_w->size())
            ponTamano(t);
        m_pide = pide();
        m_quiere = m_w->size();
    }

    // The content asked for another height: the window grows or shrinks by as much, up
    // to the available area, and keeps any size the user gave it besides.
    void sigue()
    {
        m_pendiente = false;
        const QRect area = disponible();
        if (!m_w->isVisible() || area.isEmpty() || !libre() || m_w->property(kSinDesplazamiento).toBool())
            return;
        const QSize ahora = pide();
        // A size given by the user is kept; one the layout forced to its minimum is not.
        if (!m_pide.isValid() || (m_w->size() != m_puesto && m_w->height() != m_w->minimumHeight()))
            m_quiere = m_w->size();
        if (m_pide.isValid())
            m_quiere.rheight() += ahora.height() - m_pide.height();
        m_pide = ahora;
        m_quiere.setWidth(m_w->width());
        QSize t = m_quiere.expandedTo(m_w->minimumSize());
        if (!m_w->property(kTamanoGuardado).toBool())
            t = t.boundedTo(cabe(area));
        if (t != m_w->size())
            ponTamano(t);
        coloca();
    }

    void coloca()
    {
        const QRect area = disponible();
        if (area.isEmpty() || !libre() || m_colocando)
            return;
        m_colocando = true;
        const bool envuelta = m_desplaza;
        ajusta(area);
        if (!envuelta && m_desplaza) {
            m_pide = pide();
            m_quiere = m_w->size().expandedTo(m_pide);
        }
        m_colocando = false;
        // A stored place is kept as it is, also off the screen; only a window at its
        // default place that this watcher resized to fit the area is kept inside it.
        const QRect marco = m_w->frameGeometry();
        if (!std::exchange(m_reajustada, false) || !m_w->property(kLugarPorDefecto).toBool())
            return;
        const QRect dentro = DentroDePantalla(marco, area);
        if (dentro.topLeft() != marco.topLeft())
            m_w->move(m_w->pos() + (dentro.topLeft() - marco.topLeft()));
    }

    // A window larger than the area is made to fit: shrunk when its content allows,
    // otherwise with its content in a scroll area, as large as its content asks and
    // the area lets it.
    void ajusta(const QRect& disponible)
    {
        const QSize cabe = this->cabe(disponible);
        if ((m_w->width() <= cabe.width() && m_w->height() <= cabe.height())
            || m_w->property(kSinDesplazamiento).toBool() || m_w->property(kTamanoGuardado).toBool())
            return;
        const QSize minimo = m_w->minimumSize().expandedTo(m_w->minimumSizeHint());
        if (!m_desplaza && m_w->layout() && minimo.width() <= cabe.width() && minimo.height() <= cabe.height()) {
            // It can shrink to the area as it is.
            ponTamano(m_w->size().boundedTo(cabe));
            return;
        }
        if (!m_desplaza)
            envuelve();
        ponTamano(m_w->size().expandedTo(pide()).boundedTo(cabe));
    }

    // Moves the window's layout (or, without one, its children) into a scroll area
    // that fills the window; the tab order stays as it was.
    void envuelve()
    {
        QList<QWidget*> orden;
        for (QWidget* w = m_w->nextInFocusChain(); w && w != m_w; w = w->nextInFocusChain())
            if (w->window() == m_w && (w->focusPolicy() & Qt::TabFocus))
                orden << w;
        auto* contenido = new QWidget;
        contenido->setObjectName(QStringLiteral("contenidoDesplazable"));
        if (QLayout* l = m_w->layout()) {
            contenido->setLayout(l);
        } else {
            const QSize tamano = m_w->size();
            const QObjectList hijos = m_w->children();
            for (QObject* o : hijos)
                if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) {
                    const bool oculto = w->isHidden();
                    w->setParent(contenido);
                    w->setVisible(!oculto);
                }
            contenido->setMinimumSize(tamano);
        }
        m_w->setMinimumSize(0, 0);
        m_w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_desplaza = new QScrollArea(m_w);
        m_desplaza->setObjectName(QStringLiteral("desplazaVentana"));
        m_desplaza->setFrameShape(QFrame::NoFrame);
        m_desplaza->setFocusPolicy(Qt::NoFocus);
        m_desplaza->setWidgetResizable(true);
        m_desplaza->setWidget(contenido);
        contenido->installEventFilter(this);
        auto* v = new QVBoxLayout(m_w);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(m_desplaza);
        m_desplaza->show();
        for (qsizetype i = 1; i < orden.size(); ++i)
            QWidget::setTabOrder(orden.at(i - 1), orden.at(i));
    }

    QWidget* m_w;
    QPointer<QScrollArea> m_desplaza;
    bool m_colocando = false;
    bool m_abierta = false;
    bool m_pendiente = false;
    bool m_reajustada = false; // resized here since the last placing
    // What the content last asked for, the size the window would have without the
    // area's bounds, and the size last given to it.
    QSize m_pide, m_quiere, m_puesto;
};

} // namespace

void SinDesplazamiento(QWidget* ventana)
{
    if (ventana)
        ventana->setProperty(kSinDesplazamiento, true);
}

void TamanoGuardado(QWidget* ventana)
{
    if (ventana)
        ventana->setProperty(kTamanoGuardado, true);
}

void LugarPorDefecto(QWidget* ventana, bool porDefecto)
{
    if (ventana)
        ventana->setProperty(kLugarPorDefecto, porDefecto);
}

QRect DentroDePantalla(const QRect& marco, const QRect& disponible)
{
    const int x = std::max(disponible.left(), std::min(marco.left(), disponible.right() + 1 - marco.width()));
    const int y = std::max(disponible.top(), std::min(marco.top(), disponible.bottom() + 1 - marco.height()));
    return QRect(QPoint(x, y), marco.size());
}

void MantenDentroDePantalla(QWidget* ventana)
{
    if (!ventana)
        return;
    for (const QObject* o : ventana->children())
        if (dynamic_cast<const Vigia*>(o))
            return;
    ventana->installEventFilter(new Vigia(ventana));
}

} // namespace velmor
