#pragma once
// The pre-settlement of one property: the checks of its parameters, the pending
// movements of its own account as grid lines, the check of the lines before
// saving and the storing of the header, the lines and phase "PRELIQ".

#include "core/FunFlexGrid.h"
#include "core/FunSemaforo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velmor
{

// One line of the pre-settlement grid, as the grid shows it.
struct LineaPreliq {
    QString marca;   // DibujoCarita when included
    qint32 recno = 0;
    int cola = 0;    // occurrence number within its concept code
    QString co;
    QString txCoCon; // the movement's text (without the owner digits on "GP")
    QString vto;     // dd/mm/yyyy or "__/__/____"
    QString tv;
    QString importe; // formatted, credits with the trailing minus
    QString txCoKum; // the text to print
    QString col;     // the distribution column
    QString cdPro;   // the owner, "000" for none
};

// First day of the period that ends in the month of the date; invalid for a letter
// none of M, B, T, C, S, A (compared in upper case).
QDate DimeFechaIniLiq(const QDate& fechaLiq, const QString& periLiq);
// The header's period text; empty when it is not written.
QString TextoPeriodoPreliq(const QString& tipo, const QString& periLiq, const QString& fechaTexto);

// Grid columns by position; 0 to 8 are fixed, the cell cursor stands in 9 to 11.
enum ColumnaPreliq {
    ColMarcaPreliq = 1,
    ColRecnoPreliq = 2,
    ColColaPreliq = 3,
    ColCoPreliq = 4,
    ColTxCoKumPreliq = 9,
    ColColPreliq = 10,
    ColCdProPreliq = 11,
    ColumnasPreliq = 12
};
// The grid's default layout put in the array; "P" stores it, any other mode takes
// the one stored for this company and version, storing the default when there is none.
void DefineColumnasFlexPreliq(ArrayDtsCol& a, const QString& modo);

// The checks of the window's parameters: an empty text accepts, any other refuses.
QString ControlaFincaPreliq(const QString& cdFin);
// index 1: the last movement date; 2: the settlement date. The boxes of the
// system are shown by the caller.
QString ControlaFechaPreliq(int indice, const QString& fecha1, const QString& fecha2, const QString& tipo);
struct ContadorPreliq {
    QString mensaje; // empty when it passes
    QString txCnt;   // the counter's title
};
ContadorPreliq ControlaContadorPreliq(const QString& cdCnt, const QDate& fechaLiq);
// The property's phase as Continue accepted it; the save goes on only while it
// stands.
struct FaseAceptadaPreliq {
    QString fase;    // "FRAHONOR", "CONTALIQ", or "PRELIQ" when the user saves again
    QDate feFraHono; // with "FRAHONOR"
    QString ndLiq;   // the header's number, with "PRELIQ"
    qint64 revLiq = 0; // the property's revision as Continue read it
};
// The type and the property's phase for Continue; what it accepted goes in aceptada.
QString ControlaFasePreliq(
    const QString& cdFin, const QString& tipo, const QDate& fechaLiq, FaseAceptadaPreliq* aceptada = nullptr);
// The grid lines of a saved pre-settlement opened again: its lines included with the
// text, column and owner saved, the others omitted. Its join mode, or nothing with the
// error pending.
std::optional<bool> RecuperaPreliqGrabada(const QString& cdFin, const QString& ndLiq, QList<LineaPreliq>& lineas);
// NdLiq of the header of the key, trimmed; empty when there is none.
QString NdLiqExistente(const QString& cdFin, const QString& tipo, const QDate& fechaLiq);
// MvPreLiq rows of the property, whatever their settlement; -1 on failure.
int CuentaLineasPreparadas(const QString& cdFin);

// The pending movements of the property's own account up to the date, ordered by
// concept and Recno, as grid lines. False with the error pending on failure.
bool BuscaMovtosPreliq(const QString& cdFin, const QDate& hasta, bool incluidas, QList<LineaPreliq>& lineas);
// The owner in a "GP" text: three digits at its head or its tail.
bool PropietarioDeTexto(const QString& texto, QString& cdPro, QString& resto);

// The save check over the lines; rewrites Col and CdPro in the "000" form.
struct RechazoPreliq {
    QString mensaje; // empty when the lines pass
    int fila = 0;    // index in the list
    int columna = 9; // grid column of the cell to mend
};
// `unir` as the join mode: off, every included line is checked by itself.
RechazoPreliq ControlaLineasPreliq(
    const QString& cdFin, const QString& tipo, QList<LineaPreliq>& lineas, bool unir = true);

struct ParametrosPreliq {
    QString cdFin;
    QString tipo;      // "O", "E" or "D"
    QDate fechaLiq;
    QString fechaTexto; // as typed
    QString cdCnt;
    bool unir = true;
    FaseAceptadaPreliq aceptada;
};

// Yes to removing the earlier preparation: every MvPreLiq row of the property deleted
// and the key's NdLiq emptied under the semaphore, refused when the property moved on
// since Continue read `p.aceptada` or the key's settlement was posted. The property's
// raised revision; nothing once the refusal or failure was told.
std::optional<qint64> QuitaPreparacionPreliq(const ParametrosPreliq& p);

enum class FinPreliq { Hecha, Rechazada, Fallida, SinSemaforo };

// Stores the pre-settlement under the posting semaphore in one transaction across
// the settlement, property and accounting bases; shows the reason of a failure.
FinPreliq GrabaPreLiquidacion(const ParametrosPreliq& p, const QList<LineaPreliq>& lineas,
    std::chrono::milliseconds espera = EsperaSemaforo);

} // namespace velmor
