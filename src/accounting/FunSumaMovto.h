#pragma once
// Posting of one journal movement into the yearly sums of its sub-account.

#include "core/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velmor
{

// What the posting needs of the working company.
struct ConstantesSumaMovto {
    int LongCdCt = 12;
    int LongCdSe = 3;
    int LongTit4 = 4;
    QString AnnoEjerAnte; // two digits
    QString AnnoEjerActu; // two digits
    int MesIniEjer = 1;   // month in which the fiscal year starts
    QDate FechaIniEjerAnte;
    QDate FechaIniEjerActu;
    QDate FechaTopeEjerActu; // first day after the current fiscal year
    QString CtaMovtosProhibidos; // VlrIniCtaMovtosProhibidos in get mode
    QString CtaPerdiGanan;       // VlrIniCtaPerdiGanan in get mode
};

// Counts movement `recno` of Movtos into table SubCta + year of its date (signo
// +1), or takes it out of it (-1), on Estado().ConexionDalVex; the amount counted is
// the movement's times `signo`. With +1 a movement on an account closed to
// movements is first moved to CtaMovtosProhibidos. A
// movement of the previous year also carries into the current year's opening
// balance (of CtaPerdiGanan for a profit-and-loss title). A date outside the two
// open years posts nothing. True when done; false after its message or the error
// box, with none of this call's sums left written (a posting then rolls back, so that
// no movement is saved without its sums); a movement already moved to
// CtaMovtosProhibidos stays moved until the caller rolls back. `avisado`, when
// given, tells a false after its message (the movement cannot be posted: not found,
// without account or ledger title, its date not a date) from a failure. `flag` is
// not read.
bool SumaMovto(qint32 recno, int signo, const QString& flag, const ConstantesSumaMovto& c,
    bool* avisado = nullptr);

// The constants of the working company (Constantes, LimitesDeEjercicios and the
// settings of the two accounts); nothing while the fiscal-year dates are not loaded,
// with the pending error naming `rutina`.
std::optional<ConstantesSumaMovto> ConstantesSumaMovtoEmpresa(const QString& rutina);

// A new movement of an entry as written in Movtos.
struct LineaSumaMovto {
    qint32 recno = 0;
    QString cdCt;
    QString cdSe;
    QString dstn;
    Importe pts;
    QString doh;
};

// Counts new movements that all have the date `chafe` into the yearly sums, as
// SumaMovto(recno, +1) would count each of them in turn, in a few statements whatever
// the number of lines (per sums table one read, one insert of the missing rows and one
// upsert per column): a line on an account closed to movements is moved to
// CtaMovtosProhibidos in Movtos, the previous year carries into the current year's
// opening balance, a date outside the two open years posts nothing. The same
// messages as SumaMovto. True when done; false after its message or the error box,
// with nothing of this call left written.
bool SumaMovtosDeFecha(const QDate& chafe, const QList<LineaSumaMovto>& lineas, const ConstantesSumaMovto& c);

} // namespace velmor
