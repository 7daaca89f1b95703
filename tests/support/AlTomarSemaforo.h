#pragma once
// A step run at the moment a save goes for the posting semaphore: after the checks it
// makes before, ahead of its lock. Run once; the hourglass hook is given back when the
// object goes.

#include "core/FunSemaforo.h"

#include <functional>
#include <utility>

namespace velmor::prueba
{

class AlTomarSemaforo
{
public:
    explicit AlTomarSemaforo(std::function<void()> paso)
    {
        pendiente() = std::move(paso);
        m_anterior = PonPunteroEspera(&alEsperar);
    }
    ~AlTomarSemaforo()
    {
        PonPunteroEspera(m_anterior);
        pendiente() = {};
    }
    AlTomarSemaforo(const AlTomarSemaforo&) = delete;
    AlTomarSemaforo& operator=(const AlTomarSemaforo&) = delete;
    bool hecho() const { return !pendiente(); }

private:
    static std::function<void()>& pendiente()
    {
        static std::function<void()> paso;
        return paso;
    }
    static void alEsperar(bool espera)
    {
        if (espera && pendiente())
            std::exchange(pendiente(), {})();
    }
    FnPunteroEspera m_anterior = nullptr;
};

} // namespace velmor::prueba
