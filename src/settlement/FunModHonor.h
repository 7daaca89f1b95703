#pragma once
// Bulk change of the owners' monthly fees (PaHonor of Propi) of a range of
// properties, by a percentage or by replacing one amount with another, with each
// property's total fee (ToHonor of Finca) rewritten as the sum of its owners'.

#include "core/Importe.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace velmor
{

struct CambioHonorarios {
    bool porPorcentaje = false;
    double porcentaje = 0;
    Importe actual; // amount mode: the fee that is replaced ...
    Importe nuevo;  // ... by this one
};

// New fee of one owner: the percentage increment rounded in double precision to
// the base currency's decimals, halves to the even digit; in amount mode the new
// amount when the fee equals the current one exactly, else the fee as it is.
Importe NuevoPaHonor(const Importe& paHonor, const CambioHonorarios& c);

// The check of a property code: its account's title, or the reason it does not
// pass ("La finca ... ha desaparecido", "Desaparecida Cuenta Finca ...",
// "Cuenta Finca ... con valor NULO"). Nothing after a database failure, pending.
struct FincaHonorarios {
    bool valida = false;
    QString texto;
};
std::optional<FincaHonorarios> CompruebaFincaHonorarios(const QString& cdFin);

// The properties of the range (either end may be empty) in CdFin order, and the
// number of owners of the range. Nothing after a database failure, pending.
struct FincaDelRango {
    QString cdFin;
    qint64 recno = 0;
    qint64 revLiq = 0; // the revision of its settlement cycle when the range was read
};
struct SeleccionHonorarios {
    QList<FincaDelRango> fincas;
    int propietarios = 0;
};
std::optional<SeleccionHonorarios> SeleccionaHonorarios(const QString& desde, const QString& hasta);

// Bars of the run: properties and owners, 0 to 100.
using ProgresoHonorarios = std::function<void(int fincas, int propietarios)>;

// The refusal of a variation percentage with more than two decimals.
QString TextoVariacionDosDecimales();

// The run over the selection under the posting semaphore and in one transaction:
// every owner of each property gets its new fee and the property's ToHonor becomes
// their sum (a property without owners keeps its own). True once committed, after
// "No se han detectado Errores". A refused semaphore shows "No se ha podido poner
// el semaforo"; any failure (a fee without value among them) rolls everything
// back, frees the semaphore and shows the error box.
bool ModificaHonorarios(
    const SeleccionHonorarios& s, const CambioHonorarios& c, const ProgresoHonorarios& progreso = {});

} // namespace velmor
