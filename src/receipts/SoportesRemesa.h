#pragma once
// The bank files of a remittance run. Each is written under a temporary name that
// carries the session's token, recorded in SoportesRemesa inside the posting's
// transaction, and put under its own name after the commit. A temporary file that a
// session which no longer runs left behind is put in place when its row says that its
// posting committed; without a row its run rolled back, and it is removed.

#include "core/Sesion.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmor
{

// The temporary name of `final` for the session.
QString TemporalDeSoporte(const QString& final, const Sesion* sesion);

// The files of one run: made private and empty before anything is written in them,
// removed when the run ends without putting them in place.
class SoportesRemesa
{
public:
    SoportesRemesa(const Base& dalvex, const QStringList& finales);
    ~SoportesRemesa();
    SoportesRemesa(const SoportesRemesa&) = delete;
    SoportesRemesa& operator=(const SoportesRemesa&) = delete;

    // The temporary name of each final name, in the same order.
    const QStringList& temporales() const { return m_temporales; }
    bool crea();
    // Inside the posting's transaction: the rows that outlive a crash after its commit.
    bool anota();
    // After the commit: each file under its own name and its row gone. False when a
    // file kept its temporary name (then kept for the user, as every file once posted).
    bool ponEnSuSitio();

private:
    Base m_dalvex;
    QStringList m_finales;
    QStringList m_temporales;
    bool m_conserva = false;
};

// What was done with the files left by sessions that no longer run.
struct RecuperacionSoportes {
    QStringList puestos; // put under their own names
    QStringList conservados; // posted, kept under the temporary name (its name taken, or
                             // written again by this run)
};

// Under the semaphore, before the run's transaction: the files that dead sessions left
// in the folders of `finales`. False on a database failure (the error pending).
bool RecuperaSoportes(const Base& dalvex, const QStringList& finales, RecuperacionSoportes& r);
// What the user is told of them; empty when nothing was found.
QString TextoRecuperacion(const RecuperacionSoportes& r);

// For tests: called once a run's posting is committed, before its files are put in
// place. Returns the previous one.
using FnTrasContabilizarRemesa = void (*)();
FnTrasContabilizarRemesa PonTrasContabilizarRemesa(FnTrasContabilizarRemesa f);
void TrasContabilizarRemesa();

} // namespace velmor
