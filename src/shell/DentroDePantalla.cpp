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

namespace velmor
{

namespace
{

const char* const kSinDesplazamiento = "velmorSinDesplazamiento";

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
        if (!s || m_w->isMaximized() || m_w->isMinimized() || m_w->isFullScreen() || m_colocando)
            return;
        m_colocando = true;
        ajusta(s->availableGeometry());
        m_colocando = false;
        const QRect marco = m_w->frameGeometry();
        const QRect dentro = DentroDePantalla(marco, s->availableGeometry());
        if (dentro.topLeft() != marco.topLeft())
            m_w->move(m_w->pos() + (dentro.topLeft() - marco.topLeft()));
    }

    // A window larger than the area is made to fit: shrunk when its content allows,
    // otherwise with its content in a scroll area, as large as the area lets it.
    void ajusta(const QRect& disponible)
    {
        const QSize borde = m_w->frameGeometry().size() - m_w->size();
        const QSize cabe = disponible.size() - borde;
        if ((m_w->width() <= cabe.width() && m_w->height() <= cabe.height())
            || m_w->property(kSinDesplazamiento).toBool())
            return;
        const QSize minimo = m_w->minimumSize().expandedTo(m_w->minimumSizeHint());
        if (!m_desplaza && m_w->layout() && minimo.width() <= cabe.width() && minimo.height() <= cabe.height()) {
            // It can shrink to the area as it is.
            m_w->resize(m_w->size().boundedTo(cabe));
            return;
        }
        if (!m_desplaza)
            envuelve();
        QWidget* contenido = m_desplaza->widget();
        const QSize pide = contenido->minimumSizeHint().expandedTo(contenido->minimumSize())
            + QSize(m_desplaza->verticalScrollBar()->sizeHint().width(),
                m_desplaza->horizontalScrollBar()->sizeHint().height());
        const QSize ahora = m_w->size().expandedTo(pide);
        m_w->resize(ahora.boundedTo(cabe));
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
};

} // namespace

void SinDesplazamiento(QWidget* ventana)
{
    if (ventana)
        ventana->setProperty(kSinDesplazamiento, true);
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
