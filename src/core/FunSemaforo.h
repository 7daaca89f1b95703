#pragma once
// The semaphore of the accounting base: row "S" of SemaDalVex, green ("V") when
// free, red ("R") while one workstation runs work that must not run on two at once.
// "P" takes the mark before the guarded work, "Q" gives it back after its commit or
// rollback. Both commit at once on the session's second connection, apart from the
// caller's transaction. On SQLite they are called outside any transaction of the
// session (its write lock would keep the second connection waiting).
// The mark holds the token of the session that took it: only that session's "Q"
// frees it; a mark whose session no longer runs is stale and is taken over; the
// user's Cancel never passes a holder that still runs.

#include "core/Mensajes.h"
#include "core/Sesion.h"

#include <QString>
#include <chrono>

namespace velmor
{

// How long a red mark is waited for before the user is asked what to do.
constexpr std::chrono::milliseconds EsperaSemaforo = std::chrono::seconds(15);

// Creates the semaphore table with its green row "S" when missing, and adds the
// fields of who holds the mark to an older table.
bool CreaTablaSemaDalVex(const Base& base);

// "P" takes the mark (true when it is now red on this workstation's behalf), "Q"
// gives it back (true when it is now green). False when the user gives up, the row
// cannot be found or made, or on a wrong operation, after their messages and with no
// error pending; false on a database failure with its error pending in Err() and
// nothing shown: the caller shows it. "Q" restores the normal pointer; without
// restaura it takes back only the level "P" showed (the caller's hourglass stays).
bool SemaforoAdo(const QString& ponQuita, const QString& tabla, const Base& base,
    std::chrono::milliseconds espera = EsperaSemaforo, bool restaura = true);
// The same on the accounting base's SemaDalVex, with its own messages.
bool SemaforoDao(const QString& ponQuita, const Base& base, std::chrono::milliseconds espera = EsperaSemaforo,
    bool restaura = true);

// The hourglass pointer of every busy moment, the mark waited for and held among them:
// a function that shows one more level of it (true) or takes one back (false), the
// application's pointer unless another is installed. Returns the previous one.
using FnPunteroEspera = void (*)(bool espera);
FnPunteroEspera PonPunteroEspera(FnPunteroEspera f);
// Shows (true) or takes back (false) one level of the hourglass through the installed
// function.
void PunteroEspera(bool espera);
// The default pointer again: every level shown and not yet taken back is taken back.
void PunteroNormal();

// One hourglass level for a busy moment whose boxes show with the normal pointer: taken
// back while each box shows and shown again after it, until the scope ends.
class RelojEntreCajas : public Responder
{
public:
    RelojEntreCajas();
    ~RelojEntreCajas() override;
    RelojEntreCajas(const RelojEntreCajas&) = delete;
    RelojEntreCajas& operator=(const RelojEntreCajas&) = delete;
    int muestra(const Caja& caja) override;
    QString pide(const Entrada& entrada) override;

private:
    Responder* m_anterior;
};

} // namespace velmor
