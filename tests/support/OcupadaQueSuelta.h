#pragma once
// Test responder stacked on the scripted one: when the busy-base box (or the box of
// the title given) shows, the other workstation lets go of its lock (or the test does
// what it is given) before the box is answered, so that whatever runs after a Cancel
// meets a free base.

#include "core/Mensajes.h"

#include <functional>
#include <utility>

namespace velmor::prueba {

class OcupadaQueSuelta : public Responder {
public:
    explicit OcupadaQueSuelta(std::function<void()> suelta, QString titulo = QStringLiteral("Base de datos ocupada"))
        : m_suelta(std::move(suelta))
        , m_titulo(std::move(titulo))
    {
        m_anterior = PonResponder(this);
    }
    ~OcupadaQueSuelta() override { PonResponder(m_anterior); }
    OcupadaQueSuelta(const OcupadaQueSuelta&) = delete;
    OcupadaQueSuelta& operator=(const OcupadaQueSuelta&) = delete;

    int muestra(const Caja& caja) override
    {
        if (caja.titulo == m_titulo && m_suelta)
            std::exchange(m_suelta, {})();
        return m_anterior->muestra(caja);
    }
    QString pide(const Entrada& entrada) override { return m_anterior->pide(entrada); }
    bool solto() const { return !m_suelta; }

private:
    std::function<void()> m_suelta;
    QString m_titulo;
    Responder* m_anterior = nullptr;
};

} // namespace velmor::prueba
