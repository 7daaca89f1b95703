#pragma once
// A workstation that answers Yes to every question and OK to every notice, keeping each
// text on one line; in place while it lives.

#include "core/Mensajes.h"

#include <QStringList>

namespace velmor::prueba
{

class RespuestaSiATodo : public Responder
{
public:
    RespuestaSiATodo() { m_anterior = PonResponder(this); }
    ~RespuestaSiATodo() override { PonResponder(m_anterior); }
    int muestra(const Caja& caja) override
    {
        textos << caja.texto.simplified();
        const int botones = caja.estilo & 7;
        return botones == vbYesNo || botones == vbYesNoCancel ? vbYes : vbOK;
    }
    QString pide(const Entrada&) override { return {}; }
    QStringList textos;

private:
    Responder* m_anterior = nullptr;
};

} // namespace velmor::prueba
