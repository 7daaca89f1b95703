#include "schema/FlsDivisas.h"

#include "core/FunTablas.h"
#include "core/Transaccion.h"
#include "schema/Siembra.h"

namespace velmor {

// Each table is built and seeded in one transaction: a table left without its rows
// would never be seeded, since it is built only when missing.

namespace {

struct Divisa {
    const char* codigo;
    const char* nombre;
    int decimales;
    double porEuro; // units worth one euro
};

// "EURO" first, "PTAS" second: the rates are seeded from these two.
constexpr Divisa kDivisas[] = {
    {"EURO", "EUROS", 2, 1},
    {"PTAS", "PESETAS", 0, 166.386},
    {"FB", "FRANCOS BELGAS", 2, 40.3399},
    {"MA", "MARCOS ALEMANES", 2, 1.95583},
    {"FF", "FRANCO FRANCES", 2, 6.55957},
    {"LIRL", "LIBRA IRLANDESA", 2, 0.787564},
    {"LITA", "LIRA ITALIANA", 0, 1936.27},
    {"FL", "FRANCO LUXEMBURGUES", 2, 40.3399},
    {"FLH", "FLORIN HOLANDES", 2, 2.20371},
    {"EP", "ESCUDO PORTUGUES", 0, 200.482},
    {"MF", "MARCO FINLANDES", 2, 5.94573},
};

} // namespace

bool CreaTablaDivisas(const Base& base)
{
    Transaccion t(base.sesion());
    if (!t.activa())
        return false;
    // The lists as a statement of their own: GCC's -O2 flow analysis takes the list
    // temporaries of a short-circuit chain for unset.
    if (!CreaTablaSiFalta(base, QStringLiteral("Divisas"),
            {{"DIV_cddiv", "text", 4, ""}, {"DIV_txdiv", "text", 20, ""}, {"DIV_deci", "integer", 0, ""}},
            {{"Divisas", "DIV_cddiv", true}}))
        return false;
    Sembrador s(base, QStringLiteral("Divisas"), {"DIV_cddiv", "DIV_txdiv", "DIV_deci"}, {"DIV_cddiv"});
    for (const Divisa& d : kDivisas)
        if (!s.siembra({QString::fromUtf8(d.codigo), QString::fromUtf8(d.nombre), d.decimales}))
            return false;
    return s.confirma() && t.confirma();
}

bool CreaTablaCambio(const Base& base)
{
    Transaccion t(base.sesion());
    if (!t.activa())
        return false;
    if (!CreaTablaSiFalta(base, QStringLiteral("Cambio"),
            {{"CAM_DivIni", "text", 4, ""},
             {"CAM_DivFin", "text", 4, ""},
             {"CAM_ndIni", "double", 0, ""},
             {"CAM_ndFin", "double", 0, ""}},
            {{"Cambio", "CAM_DivIni,CAM_DivFin", true}}))
        return false;
    Sembrador s(base, QStringLiteral("Cambio"), {"CAM_DivIni", "CAM_DivFin", "CAM_ndIni", "CAM_ndFin"},
                {"CAM_DivIni", "CAM_DivFin"});
    // Each rate goes through the euro: 166.386 pesetas are worth one euro.
    const Divisa& ptas = kDivisas[1];
    for (const Divisa* desde : {&kDivisas[1], &kDivisas[0]}) {
        for (const Divisa& hasta : kDivisas) {
            if (&hasta == desde)
                continue;
            if (!s.siembra({QString::fromUtf8(desde->codigo), QString::fromUtf8(hasta.codigo),
                            desde == &ptas ? ptas.porEuro : 1.0, hasta.porEuro}))
                return false;
        }
    }
    return s.confirma() && t.confirma();
}

} // namespace velmor
