#pragma once
// Scoped transaction on the session connection: rolls back in its destructor unless
// committed. Nested transactions become savepoints. On SQLite the outermost one
// takes the write lock at once (unless it only writes the workstation's own bases);
// while another workstation holds it the hourglass is shown, and a wait that runs out
// asks whether to wait again.
// A transaction that did not begin writes nothing: while it lives the session's
// connection refuses every write, so statements meant for it never run on their own.

#include <QString>

namespace velmor {

class Sesion;

// What an outermost transaction locks on SQLite when it begins.
enum class BloqueoTransaccion {
    TodasLasBases, // every attached base at once
    // Nothing until written: for work that writes only this workstation's own bases
    // (the work tables), which no other workstation waits for or holds up.
    SoloLoEscrito,
    // Every attached base, only when free at once: a base another workstation holds
    // fails the transaction at once, nothing asked (work that may as well not be done).
    SiEstaLibre,
};

class Transaccion {
public:
    explicit Transaccion(Sesion* sesion, BloqueoTransaccion bloqueo = BloqueoTransaccion::TodasLasBases);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Whether it began; a caller tests it before writing.
    [[nodiscard]] bool activa() const { return m_activa; }
    // True when the work is committed (or released into the enclosing transaction).
    bool confirma();
    void deshace();

private:
    Sesion* m_sesion;
    int m_nivel = 0;
    bool m_activa = false;
    bool m_bloquea = false;
};

// One user action's run of writes. Once the user gives up waiting for a busy base
// in it, every later transaction of the run is refused at once, without asking
// again: the run ends with nothing more written. Runs nest; the outermost one counts.
class Tanda {
public:
    explicit Tanda(Sesion* sesion);
    ~Tanda();
    Tanda(const Tanda&) = delete;
    Tanda& operator=(const Tanda&) = delete;
    // Whether the user gave up in this run.
    bool cancelada() const;

private:
    Sesion* m_sesion;
};

// Asks whether to wait again for what another workstation holds, named by causa.
// True: try again.
bool ReintentaOcupada(const QString& causa);
// The same for a statement of the session's run: Cancel leaves the user's
// cancellation as the pending error and ends the run (see Tanda).
bool EsperaOcupada(Sesion* sesion, const QString& causa);

} // namespace velmor
