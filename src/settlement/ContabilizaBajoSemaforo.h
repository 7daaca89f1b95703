#pragma once
// What the settlement postings share: a run's refusal and failure as the semaphore
// frame takes them, and the frame itself.

#include "core/Estado.h"
#include "core/TrabajoSemaforo.h"

#include <QString>
#include <functional>

namespace velmor::liq
{

enum class Paso { Sigue, Falla };

class Contabilizador
{
public:
    QString error;        // a refusal to tell once the semaphore is green
    bool avisado = false; // a routine already told its failure

    // Hands the run's end to the frame.
    bool termina(Paso p, SalidaTrabajo& s) const
    {
        s.rechazo = error;
        s.avisado = avisado;
        return p == Paso::Sigue;
    }

protected:
    Paso falla(const QString& m)
    {
        error = m;
        return Paso::Falla;
    }
};

// Runs `trabajo` under the accounting base's semaphore, in its transaction; `hecho`
// is the end message.
template <class Fin>
Fin ContabilizaBajoSemaforo(
    const QString& origen, const QString& hecho, const std::function<bool(SalidaTrabajo&)>& trabajo)
{
    TrabajoSemaforo t;
    t.origen = origen;
    t.semaforo = Estado().ConexionDalVex;
    t.trabajo = trabajo;
    t.hecho = hecho;
    return FinDeTrabajo<Fin>(TrabajaBajoSemaforo(t));
}

} // namespace velmor::liq
