#pragma once
// A property of the working company as its window shows it: the row of Finca, its
// first eight distribution columns, and the look-ups of its ledger account, section
// and the account's fiscal data. The save writes the row and the property's seven
// sub-accounts in one transaction.

#include "core/FunSemaforo.h"
#include "core/Importe.h"
#include "masters/FunFicherosGenerales.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace velmor
{

// The empty date box and the date stored for it.
QString MascaraFecha();
QDate FechaCero();

struct PantallaFinca;

// The settlement cycle's fields as the window loaded them, with the revision read
// with them: the save writes a cycle field only when its box differs, and then only
// while that revision stands.
struct CicloFinca {
    QString FaseLiq;
    QString FeFraHono;
    QString ToHonor;
    qint64 RevLiq = 0;
    // The row as loaded: its RECNO, its stored fields and the screen they gave. The
    // save writes only the boxes that differ from that screen, each while its field
    // still holds the stored value.
    qint64 Recno = 0;
    QVariantMap Guardados;
    std::shared_ptr<const PantallaFinca> Pantalla;
};

// Every box of the property's record, as text; the arrays are indexed 1 to 8.
struct PantallaFinca {
    QString CdFin;
    QString SeConFin;
    QString Sufijo;
    QString NdPropi;
    QString ToHonor;
    QString NdCols;
    QString NdColsAnte;
    QString PeriLiq;
    QString FeIniLiq;
    QString FeFinLiq;
    QString FeFraHono;
    QString FaseLiq;
    QString TxProvFon;
    QString TxResLegal;
    QString Observa;
    std::array<QString, 9> Servi;
    std::array<QString, 9> VtoSrv;
    std::array<QString, 9> Presi;
    std::array<QString, 9> TxCol;
    std::array<QString, 9> ToCol;
    // The stored property's cycle when it was loaded; nothing for a new one.
    std::optional<CicloFinca> Leido;
};

// The screen of a stored property, every box written (a Null field gives an empty
// box or the empty date); nothing when there is no row. False after the error box.
bool LeeFinca(const QString& cdFin, std::optional<PantallaFinca>& pantalla);
// The screen of a property not yet stored.
PantallaFinca FincaNueva(const QString& cdFin);

// A whole number as typed ("12", "1.200"); nothing when it is not one.
std::optional<qint64> LeeEnteroRegional(const QString& texto);

// The property's ledger account, fields as stored (Null kept).
struct CuentaFinca {
    bool existe = false;
    QVariant TxCt, CdPais, Nif, CdDir, Banco, DirAge, PobBco, CCC;
};
std::optional<CuentaFinca> LeeCuentaFinca(const QString& cdCt);

// The directory row of a tax id and address code.
struct FiscalFinca {
    bool existe = false;
    QVariant CdPais, TxNif, Seudonimo, Direc, CdMuni, TxMuni, CdProvi, TxProvi;
};
std::optional<FiscalFinca> LeeFiscalFinca(const QString& cdPais, const QString& nif, const QString& cdDir);

// What a property's row says for the duplication and deletion windows.
struct ResumenFinca {
    bool existe = false;
    QVariant NdCols;
    QVariant NdPropi;
    QVariant PeriLiq;
    QVariant ToHonor;
    QVariant SeConFin;
};
std::optional<ResumenFinca> LeeResumenFinca(const QString& cdFin);

// How the save ended.
enum class GrabacionFinca {
    Grabada, // the row and its seven sub-accounts
    SinCuenta, // the row; the property's account is missing, no sub-account written
    Rechazada, // nothing written, after its message: the section is missing or the period is in an open cycle
    Movida, // nothing written: the stored property changed, was deleted or its cycle moved on, after its message
    YaExiste, // nothing written: another workstation added the new property, after its message
    Fallida, // nothing written, after the error box (or the user gave up waiting)
};

// Stores the row of Finca from the screen (added, or changed in place: only the boxes
// changed since p.Leido, each while its field is still as loaded; NdCols and the
// columns are not touched) and makes each of the seven sub-accounts a copy of the
// account cdCt with its own code, in one transaction under the semaphore. A missing
// account gives its message and stores the row alone. A change of the cycle's
// fields (phase, fee-invoice date, fee total, period letter and dates) goes on only
// while the revision read at the load stands (it is raised); otherwise the save is
// refused as another workstation's save (a field another workstation changed is named
// by `rotulo`). The period letter is not changed while the
// cycle is between its fee run and its posting. A property deleted, or deleted and
// made again, since the load is not written. A new property gets a revision never
// given, and is added only while no row has its code.
// `rotulo` names a field in the refusal as the window shows it (else the field itself).
GrabacionFinca GrabaFinca(const PantallaFinca& p, const QString& cdCt,
    std::chrono::milliseconds espera = EsperaSemaforo, const std::function<QString(const QString&)>& rotulo = {});

} // namespace velmor
