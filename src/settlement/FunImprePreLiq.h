#pragma once
// Printing of a saved pre-settlement of a whole property through a list model: the
// checks of its key, the listing by kind and columns, the models of the listing, the
// document variables, and the two drivers (by columns, and the relation of expenses
// grouped by column) that compose the document page by page.

#include "core/Importe.h"
#include "layouts/EntradaVistaDocto.h"
#include "settlement/DocumentoTwips.h"
#include "settlement/FunMovtosPreparados.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace velmor
{

inline const QString kListadoRelGtos = QStringLiteral("RelGtos");

// The checks of the key. A date text gives an empty answer when it passes.
QString ControlaFechaImprePreLiq(const QString& tipo, const QString& fecha);

enum class CampoImprePreLiq { CdFin, TipLiq, FeDoc };
struct ClaveImprePreLiq {
    int tipoListado = -1; // 0 by columns, 1 the relation, -1 not chosen
    QString ndCols; // as the window shows it ("X" without property)
    QString cdFin;
    QString tipo;
    QString fecha;
};
struct RechazoImprePreLiq {
    QString mensaje; // empty when the key passes
    CampoImprePreLiq campo = CampoImprePreLiq::CdFin;
    bool deFecha = false; // a message of the date check
};
RechazoImprePreLiq ControlaFincaImprePreLiq(const ClaveImprePreLiq& c);

// What the window shows of a property: its number of columns ("X" without one) and
// the title of its own account, or a remark.
struct DatosFincaImprePreLiq {
    QString ndCols = QStringLiteral("X");
    QString texto;
};
DatosFincaImprePreLiq DimeDatosFincaImprePreLiq(const QString& cdFin);
// "Liquidación Ordinaria" ... by the type, or the remark for another.
QString TextoTipoImprePreLiq(const QString& tipo);

// "RelGtos" for the relation; else by the number of columns: 5 or 6 "PreLiq6C", 7 or
// 8 "PreLiq8C", anything else "PreLiq4C".
QString ListadoImprePreLiq(bool relacion, const QString& ndCols);
// The models of the listing that have a list frontier, in model order; nothing after
// a database failure, pending.
std::optional<QStringList> ModelosImprePreLiq(const QString& listado);
// NdCols and FeFraHono of a property (none when it is not there); false when the read failed.
bool LeeColumnasFechaFinca(const QString& cdFin, std::optional<QVariantList>& fila);
// The ruling switch of a frontier text: "S" or "N".
QString ConRayasDeFrontera(const QString& txLin);

// Everything a run reads: the header (DtsGrals row by lower-case field name), the
// lines, the property's columns and the fee setting.
struct ColumnaImprePreLiq {
    QVariant titulo; // TxDeCol, may be Null
    Importe total; // TotDeCol
};
struct DatosImprePreLiq {
    QString cdFin;
    QString tipo;
    QDate fecha;
    QVariantMap cabecera;
    QList<LineaPreparada> lineas;
    QMap<int, ColumnaImprePreLiq> columnas;
    QString honorIvaDesglosado = QStringLiteral("No");
};
// The header of the key, the property's columns and the setting; false with the error
// pending on failure, and false with `falta` naming the header or the property gone.
bool LeeDatosImprePreLiq(
    const QString& cdFin, const QString& tipo, const QDate& fecha, DatosImprePreLiq& d, QString* falta = nullptr);

// The sums of the lines without a body line.
struct SumasImprePreLiq {
    int NdGtosParticulares = 0;
    Importe SumaGtosParticulares;
    Importe SumaHonorarios;
};

// sigue(cede): false once the user asked to stop; with cede, the window's pending
// events run first.
using SigueImprePreLiq = std::function<bool(bool cede)>;

// The window's hint line.
using PistaImprePreLiq = std::function<void(const QString& texto)>;

// The window's progress bar, 0 to 100: the share of the print lines walked.
using ProgresoImprePreLiq = std::function<void(int porcentaje)>;

// The 26 document variables of the relation, in their order; nothing when stopped.
// First the hint line names the settlement printed.
std::optional<QList<ValorVarMem>> CargaVariablesDocumento(const DatosImprePreLiq& d, SumasImprePreLiq& sumas,
    const SigueImprePreLiq& sigue = {}, const PistaImprePreLiq& pista = {});
// The fee text: broken into base and VAT when the setting is exactly "Si".
QString TextoHonorarios(const Importe& honorarios, const Importe& tpcIva, const QString& desglosado);
// The fee's base at the rate, rounded to the currency's decimals, halves to even.
Importe BaseHonorarios(const Importe& honorarios, const Importe& tpcIva);
// An amount rounded to the currency's decimals, halves to the even digit.
Importe RedondeaMoneda(const Importe& i);

// A finished run: the document, and the variables it printed.
struct ImpresionPreLiq {
    DocumentoTwips documento;
    QList<ValorVarMem> variables;
};

// The drivers on the model of the listing (loaded with its body font): the column
// form ("PreLiq4C", "PreLiq6C", "PreLiq8C") and the relation ("RelGtos"). Nothing
// after the loader's message, when stopped, or when the model has no frontier row
// (its text in `falta`): nothing of the run is printed.
std::optional<ImpresionPreLiq> ImprimeColumnas(const DatosImprePreLiq& d, const QString& listado,
    const QString& modelo, const SigueImprePreLiq& sigue = {}, QString* falta = nullptr,
    const ProgresoImprePreLiq& progreso = {});
std::optional<ImpresionPreLiq> ListaRelacionGastos(const DatosImprePreLiq& d, const QString& modelo,
    const SigueImprePreLiq& sigue = {}, QString* falta = nullptr, const PistaImprePreLiq& pista = {},
    const ProgresoImprePreLiq& progreso = {});

} // namespace velmor
