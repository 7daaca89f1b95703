#pragma once
// The hourglass as the user sees it, read through the shared hook while the object
// lives: the levels still shown, the most seen, and each call ("+ " or "- " followed by
// what `marca` answers then, such as a window's hint line).

#include "core/FunSemaforo.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>

namespace velmor::prueba
{

class CuentaReloj
{
public:
    explicit CuentaReloj(std::function<QString()> marca = {})
    {
        datos() = {};
        datos().marca = std::move(marca);
        m_anterior = PonPunteroEspera(&cuenta);
    }
    ~CuentaReloj()
    {
        PonPunteroEspera(m_anterior);
        datos() = {};
    }
    CuentaReloj(const CuentaReloj&) = delete;
    CuentaReloj& operator=(const CuentaReloj&) = delete;

    static int niveles() { return datos().niveles; }
    static int maximo() { return datos().maximo; }
    static const QStringList& llamadas() { return datos().llamadas; }
    // From nothing again, the mark kept.
    static void reinicia()
    {
        Datos& d = datos();
        d.niveles = d.maximo = 0;
        d.llamadas.clear();
    }

private:
    struct Datos {
        int niveles = 0;
        int maximo = 0;
        QStringList llamadas;
        std::function<QString()> marca;
    };
    static Datos& datos()
    {
        static Datos d;
        return d;
    }
    static void cuenta(bool espera)
    {
        Datos& d = datos();
        d.niveles = espera ? d.niveles + 1 : std::max(0, d.niveles - 1);
        d.maximo = std::max(d.maximo, d.niveles);
        d.llamadas << QString(espera ? QStringLiteral("+ ") : QStringLiteral("- ")) + (d.marca ? d.marca() : QString());
    }
    FnPunteroEspera m_anterior = nullptr;
};

} // namespace velmor::prueba
