#pragma once
// The settlement balance of a property in a workbook: the request's checks, the
// balances of the property's accounts at a month, the period's movements signed and
// ordered, and the paged sheet.

#include "core/Importe.h"
#include "properties/HojaExcelDeFinca.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velmor
{

// The request as the window's fields hold it.
struct PeticionBalLiq {
    QString cdFin; // txtCodigo(0)
    QString cdSe; // txtCodigo(1)
    QString mayorPyG; // txtCodigo(2)
    QString mayorGastos; // txtCodigo(3)
    QString mayorIngresos; // txtCodigo(4)
    QString fechaIni; // txtFecha(0), dd/mm/yyyy
    QString fechaFin; // txtFecha(1)
    bool estado[4] = { true, false, true, false }; // pending, cancelled: expenses, income
    bool sentido[4] = { true, true, true, true }; // debit, credit: expenses, income
    QString excel[10];

    QDate inicio() const;
    QDate fin() const;
};

// A refused check: its message, the tab and the field to give the focus
// ("txtCodigo", "txtFecha", "chkEstado", "chkSentido", "txtExcel" and the index).
struct FalloBalLiq {
    QString mensaje;
    int pestana = 0;
    QString campo;
    int indice = 0;
    bool errorBase = false; // a look-up failed: its error is pending
};

// Each answers nothing when its part of the request passes.
std::optional<FalloBalLiq> ControlaDatosGenerales(const PeticionBalLiq& p);
std::optional<FalloBalLiq> ControlaDatosGastos(const PeticionBalLiq& p);
std::optional<FalloBalLiq> ControlaDatosIngresos(const PeticionBalLiq& p);
std::optional<FalloBalLiq> ControlaDatosExcel(const PeticionBalLiq& p);

// Balances from the yearly sums (debits positive); nothing on a failed read.
std::optional<Importe> CalculaSaldoInicioPyG(const PeticionBalLiq& p);
std::optional<Importe> DimeSaldoRecibosPendientes(const PeticionBalLiq& p);
std::optional<Importe> DimeSaldoOtrosFondos(const PeticionBalLiq& p);

// One movement of the balance: side "G" or "I", amount signed for the balance (none
// when Null).
struct MovtoBalance {
    qint64 recno = 0;
    QString goi;
    QDate fecha;
    QString txCo;
    std::optional<Importe> pts;
};
// The period's movements of the two accounts, expenses then income, each by date and
// Recno; false on a failed read (its error pending).
bool BuscaMovtosBalance(const PeticionBalLiq& p, QList<MovtoBalance>& movtos);

// The workbook. saldoInicio: the profit-and-loss balance before the period.
FinHojaExcel GeneraHojaBalance(const PeticionBalLiq& p, const QList<MovtoBalance>& movtos,
    const Importe& saldoInicio, const AvisosHojaExcel& avisos = {});

// A LIKE pattern matching the text as a prefix, with "\" as its escape.
QString PrefijoLike(const QString& prefijo);

} // namespace velmor
