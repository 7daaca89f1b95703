/*
 * Has the style draw the button without a caption and then paints the wrapped caption on top, so
 * frame and states still follow the style.
 */
#include "shell/BotonVariasLineas.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace velmor {

BotonVariasLineas::BotonVariasLineas(const QString& texto, QWidget* padre)
    : QPushButton(texto, padre)
{
    setProperty("velmorVariasLineas", true);
}

QRect BotonVariasLineas::rectanguloTexto() const
{
    const int margen = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
    // With a style margin of 6 the caption loses 3 pixels at each side and 2 above and below.
    return contentsRect().adjusted(margen / 2, 2, -margen / 2, -2);
}

void BotonVariasLineas::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    // Otherwise the style would draw the caption as well, under the wrapped one.
    o.text.clear();
    p.drawControl(QStyle::CE_PushButton, o);
    p.drawItemText(rectanguloTexto(), kFlagsTexto, palette(), isEnabled(), text(), QPalette::ButtonText);
}

} // namespace velmor
