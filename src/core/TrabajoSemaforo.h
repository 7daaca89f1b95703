#pragma once
// The one frame around work that runs under the posting semaphore: take the mark,
// the transaction (with the overflow guard), release, the end messages. Every save
// or posting that takes the semaphore goes through it, so that they all end alike:
// one box per failure, and a Cancel on a busy base ends the whole run with one
// message and nothing written.

#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Transaccion.h"

#include <QString>
#include <chrono>
#include <functional>

namespace velmor
{

// How the work inside the transaction ended.
struct SalidaTrabajo {
    // Why the work refused (another workstation moved it on, a check failed): shown
    // once the mark is released, nothing written.
    QString rechazo;
    // The refusal's own box (title, framed text, icon), where the check that refuses
    // has one: shown as it stands in place of the information box.
    Caja caja;
    // The failure has already been told to the user.
    bool avisado = false;
    // The user stopped the run: nothing written, nothing more said.
    bool abandona = false;
};

enum class FinTrabajo { Hecho, Rechazado, Fallido, Abandonado, SinSemaforo, Cancelado };

// Which semaphore row's texts: the accounting base's (SemaforoDao) or the table's
// (SemaforoAdo on SemaDalVex).
enum class TextosSemaforo { Dao, Ado };

struct TrabajoSemaforo {
    // Names a failure that carries no origin of its own.
    QString origen;
    // What holds the mark: the accounting base.
    Base semaforo;
    TextosSemaforo textos = TextosSemaforo::Dao;
    std::chrono::milliseconds espera = EsperaSemaforo;
    // Where `semaforo` is not open (the system company has no accounting base): false
    // fails the run, true runs the work in its transaction alone, the hourglass shown.
    bool sinBaseSinMarca = false;
    BloqueoTransaccion bloqueo = BloqueoTransaccion::TodasLasBases;
    // Shown when the mark could not be taken; empty: nothing more is said.
    QString sinSemaforo;
    // Under the mark, before the transaction (what stays whatever the outcome).
    // False ends the run as failed.
    std::function<bool(SalidaTrabajo&)> antes;
    // Inside the transaction: true commits it.
    std::function<bool(SalidaTrabajo&)> trabajo;
    // Once the transaction has ended, still under the mark; gets whether it was
    // committed.
    std::function<void(bool hecho)> despues;
    // Gives back what the caller holds for the run (its hourglass, its disabled
    // window) before the mark is released and the end told, on every way out.
    std::function<void()> suelta;
    // Releasing the mark restores the normal pointer; true keeps the caller's hourglass
    // through the end messages (the caller takes it back).
    bool relojHastaElFin = false;
    // Shown when the run is committed; empty: nothing.
    QString hecho;
    // How a refusal is told; by default its own box, else an information box with its text.
    std::function<void(const QString&)> muestraRechazo;
};

// Runs the work: takes the mark, begins the transaction, runs it, commits or rolls
// back, releases the mark, then tells the user how it ended.
FinTrabajo TrabajaBajoSemaforo(const TrabajoSemaforo& t);

// The message of a run the user cancelled on a busy base.
QString TextoCorridaCancelada();

// The end in a caller's own terms: Hecha, Fallida and SinSemaforo, and Rechazada
// or Abandonada where the caller has them. A cancelled run wrote nothing, as one
// that could not take the mark.
template <class Fin>
Fin FinDeTrabajo(FinTrabajo f)
{
    switch (f) {
    case FinTrabajo::Hecho:
        return Fin::Hecha;
    case FinTrabajo::SinSemaforo:
    case FinTrabajo::Cancelado:
        return Fin::SinSemaforo;
    case FinTrabajo::Rechazado:
        if constexpr (requires { Fin::Rechazada; })
            return Fin::Rechazada;
        else
            return Fin::Fallida;
    case FinTrabajo::Abandonado:
        if constexpr (requires { Fin::Abandonada; })
            return Fin::Abandonada;
        else
            return Fin::Fallida;
    case FinTrabajo::Fallido:
        break;
    }
    return Fin::Fallida;
}

} // namespace velmor
