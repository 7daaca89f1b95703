#pragma once
// The texts a label showed on the screen, each time it was painted.

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>

namespace velmor::prueba {

// Records the label's text at each of its paints while it lives.
class TextosPintados : public QObject
{
public:
    explicit TextosPintados(QLabel* l)
        : m_l(l)
    {
        l->installEventFilter(this);
    }
    ~TextosPintados() override { m_l->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && (vistos.isEmpty() || vistos.last() != m_l->text()))
            vistos << m_l->text();
        return false;
    }
    QStringList vistos;

private:
    QLabel* m_l;
};

} // namespace velmor::prueba
