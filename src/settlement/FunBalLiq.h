#pragma once
// The balance settlement of one property over whole months: the checks of what the
// window holds, the selection of the movements of its expense and income accounts,
// the work table of the two relations, the balances read from the yearly sums, the
// listings drawn from the model "BalLiqLis" (one document per recipient) and the
// posting that cancels the movements and carries the result to profit and loss.

#include "core/Importe.h"
#include "layouts/EntradaVistaDocto.h"
#include "settlement/DocumentoTwips.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace velmor
{

inline const QString kListadoBalLiq = QStringLiteral("BalLiqLis");

// What the window holds when a run starts; every code as typed.
struct EntradaBalLiq {
    QString cdFin;
    QString cdSe;
    QString mayorPG;
    QString mayorGtos;
    QString mayorIngr;
    QString fechaIni; // as shown, dd/mm/yyyy
    QString fechaFin;
    // Pendiente, Cancelado of the expenses, then of the incomes.
    bool estado[4] = { true, false, true, false };
    // Debe, Haber of the expenses, then of the incomes.
    bool sentido[4] = { true, true, true, true };
    bool conta = false;
    int orden = 0; // 0 Puerta, 1 Propietario, 2 Correspondencia, 3 Otra Direcc; -1 none
    QString modelo; // empty when none is chosen
    qint64 revLiq = 0; // the property's revision as Continue read it (ControlBalLiq)
};

// The first check that fails: its message, its page and its field. An empty message
// passes; a database failure leaves its error pending and sets errorBd.
struct ControlBalLiq {
    enum Campo {
        Ninguno, CdFin, CdSe, MayorPG, FechaIni, FechaFin, MayorGtos, EstadoGtos, SentidoGtos, MayorIngr,
        EstadoIngr, SentidoIngr, Modelo
    };
    QString mensaje;
    int pagina = 0;
    qint64 revLiq = 0; // the property's revision
    Campo campo = Ninguno;
    bool errorBd = false;
    bool pasa() const { return mensaje.isEmpty() && !errorBd; }
};
// The checks of the four pages, in their order.
ControlBalLiq ControlaBalLiq(const EntradaBalLiq& e);

// One selected movement, as the run selected it.
struct MovtoBalLiq {
    qint32 recno = 0;
    QString cdCt;
    QDate chafe;
    QString txCo;
    QString doh;
    Importe pts;
    QString cSiCan;
    QString cdSe;
};
// The movements of the period, section and both accounts under their conditions,
// ordered by CdCt, Chafe, Recno; nothing after a database failure (pending).
std::optional<QList<MovtoBalLiq>> SeleccionaMovtosBalLiq(const EntradaBalLiq& e);
// "¿Rellena Comodo con 125 Movimientos y Confecciona su Listado?"
QString PreguntaBalLiq(qsizetype n);

// The work table in the scratch base: its name and the totals of the relation step.
struct ComodoBalLiq {
    QString tabla;
    int largoTxCo = 0;
    Importe TotGtos;
    Importe TotIngr;
};
struct FilaComodoBalLiq {
    QString goi;
    QDate fecha;
    qint32 elRecno = 0;
    QString orden;
    QString txCo;
    Importe pts;
};
// Drops the table of the previous run, creates a fresh one and writes one "D" row per
// movement; false with the error pending.
bool GeneraComodoMovtos(const QList<MovtoBalLiq>& movtos, const QString& mayorGtos, ComodoBalLiq& c);
// The relation step: the totals and the "B", "A" and "F" rows.
bool CompletaComodo(ComodoBalLiq& c);
// The rows in key order.
std::optional<QList<FilaComodoBalLiq>> LeeComodo(const ComodoBalLiq& c);
void BorraComodo(ComodoBalLiq& c);

// The values of a run, set once by the driver.
struct SaldosBalLiq {
    Importe TotGtos, TotIngr, SldPeri, SldIni, SldFin, RbosPdtes, Sld1432, SldDispo, SldBanco;
};
// Balances from the yearly sums; nothing after a database failure (pending).
std::optional<Importe> DimeSaldoPropietarios(const EntradaBalLiq& e);
std::optional<Importe> DimeSaldoPropietario(const EntradaBalLiq& e, const QString& cdPro);
std::optional<Importe> DimeSaldo1432(const EntradaBalLiq& e);
std::optional<Importe> DimeSaldoBanco(const EntradaBalLiq& e);
std::optional<Importe> DimeSaldoInicial(const EntradaBalLiq& e);
// The seven values in their order, from the two totals.
std::optional<SaldosBalLiq> CalculaSaldosBalLiq(const EntradaBalLiq& e, const Importe& totGtos, const Importe& totIngr);

// The model positions of the frames.
struct PosicionesBalLiq {
    int TopCuerpo = 0, TopSaldos = 0, TopFinSaldos = 0, LeftCol1 = 0, LeftCol2 = 0, LeftCol3 = 0, RightCol3 = 0,
        MedioCol23 = 0;
};

// One listing: its recipient, the document and the variables of each page.
struct DocumentoBalLiq {
    QString deQuien; // "F", "P", "C" or "O"
    QString cdPro;
    DocumentoTwips documento;
    QList<QList<ValorVarMem>> variables;
};
struct AvisosBalLiq {
    std::function<void(const QString&)> normas;
    std::function<void(int)> progreso;
};
// The listings of a run: nothing after a failure that was shown; an empty list
// after "No se ha seleccionado Ningún Propietario" or the loader's warning.
struct ListadoBalLiq {
    QList<DocumentoBalLiq> documentos;
    PosicionesBalLiq posiciones;
};
std::optional<ListadoBalLiq> ImprimeLiquidaciones(const EntradaBalLiq& e, const QList<FilaComodoBalLiq>& filas,
    const SaldosBalLiq& s, const AvisosBalLiq& avisos = {});

// The posting under the semaphore, in one transaction; refused when the movements
// selected now under the same conditions are not exactly those handed.
enum class FinContaBalLiq { Hecha, Rechazada, Fallida, SinSemaforo };
FinContaBalLiq ContabilizaBalLiq(
    const EntradaBalLiq& e, const QList<MovtoBalLiq>& movtos, const Importe& sldPeri, const AvisosBalLiq& avisos = {});

} // namespace velmor
