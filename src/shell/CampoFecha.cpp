#include "shell/CampoFecha.h"

#include "core/FunFechas.h"

#include <QLineEdit>

namespace velmor
{

void TeclaCampoFecha(QLineEdit* c, int tecla, const QString& entrada)
{
    CajaFecha caja { c->text(), c->hasSelectedText() ? c->selectionStart() : c->cursorPosition(),
        int(c->selectedText().size()), entrada };
    const int r = ControlaTeclaFecha(tecla, caja);
    if (caja.texto != c->text())
        c->setText(caja.texto);
    if (caja.selLongitud > 0)
        c->setSelection(caja.selInicio, caja.selLongitud);
    else
        c->setCursorPosition(caja.selInicio);
    if (r != 0)
        c->insert(QString(QChar(r)));
}

void CambioCampoFecha(QLineEdit* c, const QString& entrada)
{
    CajaFecha caja { c->text(), c->cursorPosition(), int(c->selectedText().size()), entrada };
    ControlaCambioFecha(caja);
    if (caja.texto != c->text())
        c->setText(caja.texto);
}

} // namespace velmor
