#pragma once
// Owners' receipts on paper: the criteria and their checks, the owners' movements
// of a property into the rows of the receipt grid with their payer's address, the
// checks before printing, and the receipt documents (the amount in figures and in
// words, the dates in words, the drawer's data) shown in the document preview.

#include "core/Importe.h"
#include "layouts/EntradaVistaDocto.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmor
{

// The receipt document of the layout base.
inline const QString kListadoRecibo = QStringLiteral("RBONEGKUM");

// Columns of the grid FlexImpreRbosPapel.
enum ColRecibo : int {
    RpMarca = 0,
    RpRecno,
    RpOrden,
    RpCodCta,
    RpImporte,
    RpDiaMvto,
    RpTitCta,
    RpTxCo,
    RpLocal,
    RpCdDocto,
    RpDiaVto,
    RpNombre,
    RpDireccion,
    RpPoblacion,
    RpProvincia,
    NumColsRecibo
};

// One grid row: NumColsRecibo texts.
using FilaRecibo = QStringList;

struct CriteriosRecibos {
    QString cdFin;
    QString tipLiq = QStringLiteral("T");
    QString proDesde, proHasta;
    QString movDesde, movHasta, vtoDesde, vtoHasta; // dd/mm/yyyy or the empty mask
    bool pendientes = true, cancelados = false;
    bool debe = true, haber = false;
    int destino = 0; // "NO Banco", "Abogado", "Cobrador", "Despacho", "Portero", "SI Banco"
    bool incluidos = true;
};

enum class CampoCriterio { Ninguno, CdFin, TipLiq, MovDesde, MovHasta, VtoDesde, VtoHasta, ProDesde, ProHasta, CsiCan, Sentido };

// The checks of the criteria, with their messages; the field to go back to.
CampoCriterio CompruebaCriterios(const CriteriosRecibos& c);

// The owners' movements of the criteria, each with its payer's block, into grid
// rows. False after its message when nothing was found or passed, or when the user
// stops at a missing owner. Under the hourglass, its boxes with the normal pointer.
bool BuscaRecibosPapel(const CriteriosRecibos& c, QList<FilaRecibo>& filas);

// The name of an account, or why there is none.
QString DimeNombreCuenta(const QString& cdCt);
// The name line of a property code: its account's name, or why there is none.
QString NombreLineaFinca(const QString& cdFin);

// "Seleccionados n por total moneda".
QString TotalMarcados(const QList<FilaRecibo>& filas);
// At least one marked row; otherwise its message.
bool HayLineaMarcada(const QList<FilaRecibo>& filas);
// The print gate: one fill character, both widths from 20 to 200.
bool ActivaCalculaLista(const QString& relleno, const QString& l1, const QString& l2);
// The two receipt dates: blank or a date. 0 when they pass, 1 the issue date, 2
// the due date (after its message).
int CompruebaFechasRecibo(const QString& emision, const QString& vencimiento);

// The amount in figures: 15 characters filled with "*" on the left, and one more.
QString ImporteConAsteriscos(const Importe& importe);
// The amount in words on the two lines; false when they do not hold all the words.
bool ImporteEnLetras(const Importe& importe, int l1, int l2, const QString& relleno, QString& linea1, QString& linea2);
// "05 de Marzo de 2.009"; empty for no date.
QString FechaEnLetras(const std::optional<QDate>& fecha);

// What the print takes from the window.
struct DatosImpresionRecibos {
    QString modelo;
    int l1 = 57, l2 = 80;
    QString relleno = QStringLiteral("=");
    QString nif, nombre, poblacion; // the drawer
    QString txFin;
    QString fechaEmi, fechaVto; // for every receipt when they hold a date
};

// The preview columns of a receipt, in their order.
QStringList ColumnasRecibo();

// The marked rows into the preview of the model (its frontier row checked), the
// previous preview table dropped first; the widths and the fill stored for the
// model. An amount that is no number prints as 0, a missing date as the zero date. A
// row whose text does not fit its column or whose words do not fit the two lines
// refuses the print, naming the row, before any table is touched. Without a marked row
// the new table stays empty. normas is told each receipt's payer; antesDeVer runs once
// the sheets are ready, before the last stop check and the viewer. False after its
// message when refused or stopped (sigue answers false).
bool ListaRecibosPapel(const QList<FilaRecibo>& filas, const DatosImpresionRecibos& d,
    const std::function<bool()>& sigue = {}, const std::function<void(const QString&)>& normas = {},
    const std::function<void()>& antesDeVer = {});
const EntradaVistaDocto& VistaRecibosPapel();
void BorraVistaRecibosPapel();

// The models of the receipt document that have their frontier row, in order.
std::optional<QStringList> ModelosRecibo();

} // namespace velmor
