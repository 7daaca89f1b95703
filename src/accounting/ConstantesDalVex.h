#pragma once
// Accounting constants of the working company: code and text lengths, tax kinds,
// base currency and its amount mask, the two fiscal years open in the accounting.
// Loaded at every change of company; read everywhere else.

#include "schema/FlsDalVex.h"
#include "schema/FlsKum.h"
#include "core/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmor
{

struct ConstantesDalVex {
    QStringList TiposImpuesto;
    QStringList ClasesVencimiento;
    QStringList TiposMovto;
    QString MesIniEjer; // month number, "1" to "12"
    QString CdMonedaBase;
    QString TxMonedaBase;
    qint32 NdDeciMonedaBase = 0;
    QString MascaraImporte;
    QString AnnoEjerAnte; // two digits
    QString AnnoEjerActu;
    QString FechaIniEjerAnte; // dd/mm/yyyy
    QString FechaIniEjerActu;
    QString FechaTopeEjerActu; // first day after the current fiscal year
    qint32 ComoCdSe = 0;
    qint32 ComoDstn = 0;
    qint32 LongTit1 = 0;
    qint32 LongTit2 = 0;
    qint32 LongTit3 = 0;
    qint32 LongTit4 = 0;
    qint32 LongCdAs = 0;
    qint32 LongCdCo = 0;
    qint32 LongCdSe = 0;
    qint32 LongCdDo = 0;
    qint32 LongCdCt = 0;
    qint32 LongTxTi = 0;
    qint32 LongTxCo = 0;
    qint32 LongTxCt = 0;
    QString DibujoCarita;
};

// The constants of the process; tests start afresh with ReiniciaConstantes.
ConstantesDalVex& Constantes();
void ReiniciaConstantes();
// Code length of the ledger title that leads an account code (4 before the constants load).
int LongTit4Kum();

// Loads every constant of the working company (KeyEmpActiva) from the settings
// store and the shared base (ConexionVelmor), creating missing settings with their
// defaults; also sets AnnoEjerAnte and AnnoEjerActu of Estado(). A missing company
// or base currency ends the program after its message.
void CargaConstantesDalVex();

// An amount of the base currency shown with its mask, and read back as typed.
inline QString FormateaImporte(const Importe& importe)
{
    return FormateaImporte(importe, Constantes().MascaraImporte);
}
inline std::optional<Importe> LeeImporte(const QString& texto)
{
    return LeeImporte(texto, Constantes().NdDeciMonedaBase);
}

// The widths and choices the builders of the accounting, property and settlement
// tables take, from the loaded constants and settings.
MedidasDalVex MedidasDeConstantes();
LongitudesKum LongitudesDeConstantes();
// Folder of the built-in chart file Titulos.Txt (old-chart build), drive first.
QString DirTitulosTxt();

// The loaded fiscal-year dates; nothing while they are not valid dates.
struct LimitesEjercicios {
    QDate iniAnte;
    QDate iniActu;
    QDate tope; // first day after the current year
};
std::optional<LimitesEjercicios> LimitesDeEjercicios();

} // namespace velmor
