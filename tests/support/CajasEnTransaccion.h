#pragma once
// Test responder that notes how deep the session's transactions were at each box and
// then answers from the test's script: a box shown with a transaction open keeps the
// bases locked until the user clicks.

#include "RespuestaGuion.h"
#include "core/Sesion.h"

namespace velmor::prueba
{

class CajasEnTransaccion : public Responder
{
public:
    CajasEnTransaccion(RespuestaGuion& guion, const Sesion& sesion)
        : m_guion(guion)
        , m_sesion(sesion)
        , m_anterior(PonResponder(this))
    {
    }
    ~CajasEnTransaccion() override { PonResponder(m_anterior); }
    CajasEnTransaccion(const CajasEnTransaccion&) = delete;
    CajasEnTransaccion& operator=(const CajasEnTransaccion&) = delete;

    int muestra(const Caja& caja) override
    {
        anota(caja.texto);
        return m_guion.muestra(caja);
    }
    QString pide(const Entrada& entrada) override
    {
        anota(entrada.texto);
        return m_guion.pide(entrada);
    }
    // The depth at each box and input box, in order.
    const QList<int>& profundidades() const { return m_profundidades; }
    // Texts of those shown while a transaction was open.
    const QStringList& dentro() const { return m_dentro; }

private:
    void anota(const QString& texto)
    {
        const int p = m_sesion.profundidad();
        m_profundidades << p;
        if (p > 0)
            m_dentro << texto.trimmed();
    }
    RespuestaGuion& m_guion;
    const Sesion& m_sesion;
    Responder* m_anterior;
    QList<int> m_profundidades;
    QStringList m_dentro;
};

} // namespace velmor::prueba
