#pragma once
// A stored settlement of property 001 at 31/03/2024 ready to be printed, with the
// layout base, the scratch base and the mail queue, for the tests of its printing.

#include "PruebaImprePreLiq.h"
#include "PruebaLiquid.h"
#include "schema/FlsKum.h"
#include "settlement/FunImpreLiquid.h"
#include "settlement/FunLiquid.h"

namespace velmor::prueba
{


// Lines 01 (column 1) and 02 (column 2), private expenses of owner 001 and the fee
// invoice the owners' fees pay.
inline const QList<LineaPrueba> kLineasImpre { { "01", "100", "D", 1 }, { "02", "20", "D", 2 }, { "G1", "5", "D", 0, "001" },
    { "G2", "0", "D", 0, "001" }, { "G3", "7", "D", 0, "001" }, { "G4", "11", "D", 0, "001" }, { "G5", "13", "D", 0, "001" },
    { "HO", "69.60", "D", 0 } };

// A stored settlement of property 001 at 31/03/2024 with the layout base and the
// scratch base; owner 002 has an address for its own block, owner 001 for its
// correspondence block only.
inline bool preparaImpre(EntornoPrueba& e, SesionPrueba& s, const QList<LineaPrueba>& lineas = kLineasImpre)
{
    if (!PreparaLiquid(e, s, lineas))
        return false;
    dos();
    Estado().DiscoDalVex = QStringLiteral("D");
    Estado().DiscoComodos = QStringLiteral("D");
    PonSembradoresModelos({});
    if (!CreaBaseListPrueba() || !AbreBaseListaTbq(QStringLiteral("D"), false) || !GeneraModeloRelGtos("RELGTOS", "00", 2) || !AbreBaseComodos()
        || !CreaTablaEnviosMail(Kum(), LongitudesKum {}))
        return false;
    if (!Ejecuta(Kum(),
            "UPDATE " + Kum().tabla("Propi")
                + " SET DirMailPropi = 'dos@ejemplo.es' WHERE CdFin = '001' AND CdPro = '002'")
        || !Ejecuta(Kum(),
            "UPDATE " + Kum().tabla("Propi")
                + " SET TxCorre = 'CORRESPONDENCIA 001', DirMailCorre = ' uno@ejemplo.es ' WHERE CdFin = '001' AND CdPro = '001'"))
        return false;
    QList<LineaLiquid> l;
    if (!BuscaMovimientosPreLiquidados("001", "LQ000001", l))
        return false;
    ParametrosLiquid p;
    p.cdFin = "001";
    p.tipo = "O";
    p.fechaLiq = kFechaLiq;
    p.fechaTexto = "31/03/2024";
    p.txCo = "LIQUIDACION 1T";
    p.ndLiq = "LQ000001";
    p.revLiq = RevisionFinca();
    return GrabaLiquidacion(p, l) == FinLiquid::Hecha;
}

// Owners 003 ... copies of owner 002, each with its own address: n more PDFs.
inline void anadePropietarios(SeleccionImpreLiquid& sel, int n)
{
    const QVariantMap modelo = sel.puertas.at(1);
    for (int i = 3; i < 3 + n; ++i) {
        const QString cd = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        QVariantMap p = modelo;
        p.insert("cdpro", cd);
        p.insert("txpropi", "PROPIETARIO " + cd);
        sel.puertas << p;
        sel.correos.insert(cd, { "p" + cd + "@ejemplo.es", QString(), QString() });
        sel.partes.insert(cd, sel.partes.value("002"));
    }
}

inline ClaveImpreLiquid clave()
{
    ClaveImpreLiquid c;
    c.orden = 0;
    c.cdFin = "001";
    c.tipo = "O";
    c.fecha = "31/03/2024";
    c.annoBase = "24";
    return c;
}

} // namespace velmor::prueba
