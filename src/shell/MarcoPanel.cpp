/*
 * Makes a styled panel frame, named and positioned, as a child that its parent widget deletes.
 */
#include "shell/MarcoPanel.h"

#include <QFrame>

namespace velmor
{

QFrame* MarcoPanel(QWidget* padre, const char* nombre, const QRect& r)
{
    auto* f = new QFrame(padre);
    f->setObjectName(QLatin1String(nombre));
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(r);
    return f;
}

} // namespace velmor
