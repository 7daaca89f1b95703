#pragma once
// Third-party entries: the pull of pending movements into entry lines, the
// counter-entries, the totals, the checks of a line by the posting rules of its
// ledger title, and the save of the entry under the semaphore in one transaction.

#include "accounting/FunOperativa.h"
#include "core/Importe.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace velmor
{

// One line of the entry as the grid holds it (texts as shown), with the exact
// amount kept beside its formatted text.
struct LineaApundter {
    QString Recno = QStringLiteral("0"); // the pulled movement; "0" for a new line
    QString TextoMarca;
    bool incluida = true;
    QString QueImpto, Base, Tpc1, Tpc2, EfDo, SuRefer, CdPais, Nif, CdTer, TxTer;
    QString CdCt, CdSe, Dstn, CdCo, TxCo, CdDo;
    QString Vto = QStringLiteral("__/__/____");
    QString TipVto;
    QString ImporteTexto;
    std::optional<Importe> exacto; // set from the pull, typing or the balancing line
    QString DoH;
    bool traida() const { return Recno != QLatin1String("0"); }
};

// The amount of a line: the exact one, else its text read back; 0 for no number.
Importe ImporteLinea(const LineaApundter& l);
// Sets the amount and its text in MascaraImporte.
void PonImporteLinea(LineaApundter& l, const Importe& i);

struct TotalesApundter {
    Importe debe;
    Importe haber;
    bool conLineas = false; // some included line has the side "D" or "H"
    bool cuadra() const { return debe == haber; }
    Importe descuadre() const { return debe > haber ? debe - haber : haber - debe; }
};
// Included lines only; "D" adds to the debit, "H" to the credit, other sides nothing.
TotalesApundter SumaDebeHaber(const QList<LineaApundter>& lineas);
// The line that balances the entry: the difference on the smaller side, or zero
// with the side given when in balance.
void LineaCuadre(const TotalesApundter& t, LineaApundter& l, const QString& sentidoSiCuadra);

// A due-date text that holds no date: empty or the bare mask.
bool SinVencimiento(const QString& v);

// The order of the lines' sort keys: two keys that read as numbers compare as numbers,
// any other pair as text.
bool ClaveOrdenMenor(const QString& a, const QString& b);

// Side and amount of a pulled line that cancels a movement.
void SentidoPartida(const QVariant& doh, const Importe& pts, bool traspaso, QString& s, Importe& importe);

// What a pull looks for.
struct PeticionPartida {
    QString cdCt;         // the ledger title (document mode) or the account
    QString cdDo;         // the document; empty in account mode
    bool porDocumento = false;
    bool traspaso = false;
    bool incluidas = false; // account mode: VlrIniApundterConMovtos is "S"
};
struct ResultadoPartida {
    bool leido = false;    // the query ran
    int encontrados = 0;   // rows found, repeated ones included
    bool duplicados = false;
    QList<LineaApundter> lineas;
};
// The pending movements asked for, in date order, less those already in `traidos`
// (which gains the new ones). Working in the previous year, only those dated before
// the current year's first day.
ResultadoPartida PartidaApundter(const PeticionPartida& p, QSet<qint32>& traidos);

// The counter-entry of a pulled line: the related ledger with the same sub-account
// (otroMayor) or the one account given; Recno "0", mark "CON", side swapped.
LineaApundter ContraLinea(const LineaApundter& l, bool otroMayor, const QString& mayorContra, int longTit4);

// ---- Checks ----

// What the checks read of the entry.
struct ContextoApundter {
    QString fechaAsiento; // as typed
    QString CdCntAsiento;
    QString CntAutoAsiento = QStringLiteral("N");
    bool conSeccion = true;  // the Sec column is visible
    bool conDestino = true;  // the Dstn column is visible
    QHash<int, int> largos;  // by column, the size of its field in Movtos (LargosApundter)
};

// The columns of a line in grid order, by program code.
enum ColApundter {
    colCdCt = 118,
    colSec = 119,
    colDstn = 120,
    colCon = 121,
    colConcepto = 122,
    colCdDo = 123,
    colVto = 124,
    colTV = 125,
    colImporte = 126,
    colS = 127,
};

// A missing account that the save would create from its related ledger's base.
bool CuentaRelacionadaPosible(const QString& cdCt, int longTit4);

// The size of each text column's field in Movtos, by column; read once per window.
QHash<int, int> LargosApundter();

bool ControlaCdCt(const QString& cdCt);
bool ControlaCdSe(const LineaApundter& l, const RegOperativa& op, bool conPregunta);
bool ControlaDstn(const LineaApundter& l, const RegOperativa& op, bool conPregunta);
bool ControlaCdCo(const LineaApundter& l, const RegOperativa& op, bool conPregunta);
bool ControlaTxCo(const LineaApundter& l, const RegOperativa& op, bool conPregunta);
bool ControlaCdDo(const LineaApundter& l, const ContextoApundter& c, bool conPregunta);
bool ControlaVto(const LineaApundter& l, int fila, const RegOperativa& op, const ContextoApundter& c);
bool ControlaImporte(const QString& texto);
bool ControlaDoH(const QString& s, bool conPregunta);
// The check of one column; true for a column that has none.
bool ControlaCelda(const LineaApundter& l, int fila, int col, const RegOperativa& op, const ContextoApundter& c,
    bool conPregunta);
// The whole line in plain mode, columns in `orden`; *colFalla the column at fault.
bool ControlaLinea(const LineaApundter& l, int fila, const QList<int>& orden, const ContextoApundter& c,
    int* colFalla);
// Every line before a save; marks "OK" or "ER". *filaFalla (from 1) and *colFalla
// name the cell at fault.
bool ControlaAsiento(QList<LineaApundter>& lineas, const QList<int>& orden, const ContextoApundter& c,
    int* filaFalla, int* colFalla);

// The balance panel of an account: its name (or the caption of why none) and the
// sums of every row of SubCta + anno for it.
struct DatosCuentaApundter {
    QString titulo;
    bool cuenta = false; // the account exists
    Importe sldIni, debe, haber;
    Importe saldo() const { return sldIni + debe - haber; }
};
DatosCuentaApundter LeeDatosCuenta(const QString& cdCt, const QString& anno);

// ---- Save ----

struct DatosGrabaAsiento {
    QString CdAs;
    QDate fecha;
    QString CdCntAsiento;
    QString CntAutoAsiento = QStringLiteral("N");
    std::function<void(const QString&)> normas1;
    std::function<void(const QString&)> normas2;
};
struct ResultadoGrabaAsiento {
    bool grabado = false;
    qint32 NdAs = 0;
    QList<QString> recnos; // the Recno of each saved line, per line; kept as they were otherwise
};
// Writes the entry under the semaphore, in one transaction. The lines are not changed: on success the new Recnos come
// back in the result.
ResultadoGrabaAsiento GrabaAsiento(const QList<LineaApundter>& lineas, const DatosGrabaAsiento& d);

} // namespace velmor
