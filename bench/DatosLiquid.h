/*
 * PreparaBases runs once and leaves the attached bases in the session state; Siembra then adds one
 * property under the code it is given, and RondaPrograma settles and posts that same property,
 * timing the two halves apart. Siembra can be called for several properties with different codes,
 * since its movement numbers go on from the highest stored. The code and the settlement number
 * built from it tie the seeded rows to the run.
 */
#pragma once
// The data of the settlement benchmarks: a property of 999 owners, 8 columns and 500
// pre-settled movements, and the program's settlement and posting of it, as the two
// windows run them. On either engine (the bases as the workstation of PuestoBench).

#include "PuestoBench.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/Sql.h"
#include "properties/FunCoefPorCol.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RevisionLiq.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsLiqDeFin.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunLiquid.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace medida::liquid
{

using namespace velmor;

// The seeding and the checks of a run both ask these functions, so the row counts agree at
// whatever size Tamano gives.
inline int kPropietarios() { return medida::Tamano(999, 5); }
inline int kColumnas() { return medida::Tamano(8, 3); }
inline int kMovimientos() { return medida::Tamano(500, 20); }
inline const QDate kFecha(2024, 3, 31);

// The bases of the workstation, on the session of AbrePuestoBench.
inline bool PreparaBases(QTemporaryDir& dir, Sesion& sesion)
{
    medida::PonEjercicio2024(20);
    EstadoSesion& e = Estado();
    if (!AbreBaseDeVelmor(false) || !AbreBaseKum(false))
        return false;
    // The three files live in dir, which must stay in place while the session uses them.
    sesion.adjunta("velmor_bench", dir.filePath("velmor_bench.db"));
    e.ConexionVelmor = Base(&sesion, "velmor_bench");
    sesion.adjunta("dalvex_bench", dir.filePath("dalvex_bench.db"));
    e.ConexionDalVex = Base(&sesion, "dalvex_bench");
    sesion.adjunta("liq_bench", dir.filePath("liq_bench.db"));
    e.DaoBaseLiqDeFin = Base(&sesion, "liq_bench");
    const MedidasDalVex m = medida::MedidasEjercicio2024();
    const Base& d = e.ConexionDalVex;
    const Base& liq = e.DaoBaseLiqDeFin;
    if (!(CreaTablaGranGuia(e.ConexionVelmor) && CreaTablasDalVex(d, m) && CreaTablaDtsGrals(liq)
            && CreaTablaMvPreLiq(liq) && CreaTablaLinLiquid(liq) && CreaTablaCabPuerta(liq)
            && CreaTablaHistoTxDeCol(liq) && CreaTablaHistoParteProp(liq)))
        return false;
    const MayoresFinca& my = Mayores();
    // Every ledger the program posts to needs its title.
    for (const QString& t : { my.MayorClientes, my.MayorDeposito, my.MayorDescuadres, my.MayorFinca,
             my.MayorPropietario, my.MayorProvisionFondos, my.MayorReservaLegal }) {
        // Deleting first leaves a single row per code even if the title was already there. The
        // result is not looked at; the insert decides.
        Ejecuta(d, "DELETE FROM " + d.tabla("Titulo") + " WHERE CdTi = ?", { t });
        if (!Ejecuta(d, "INSERT INTO " + d.tabla("Titulo") + " (CdTi, TxTi, ActPas) VALUES (?, 'MAYOR', 'A')", { t }))
            return false;
    }
    return true;
}

// A property ready to be settled, its movements on its own account.
inline bool Siembra(const QString& cdFin)
{
    const EstadoSesion& e = Estado();
    const Base& k = e.DaoBaseKum;
    const Base& d = e.ConexionDalVex;
    const Base& liq = e.DaoBaseLiqDeFin;
    const MayoresFinca& my = Mayores();
    QList<QVariantList> columnas, propietarios, partes, cuentas;
    // The total is the sum of the parts seeded below, 1 per owner: 999 for 999 owners.
    for (int c = 1; c <= kColumnas(); ++c)
        columnas << QVariantList { cdFin, c, QString("COLUMNA %1").arg(c), QVariant::fromValue(Importe::deEntero(kPropietarios())) };
    const Importe diez = Importe::deEntero(10);
    const Importe uno = Importe::deEntero(1);
    // MayorPropietario is left out because its accounts are per owner and are added in the next
    // loop.
    for (const QString& m : { my.MayorFinca, my.MayorClientes, my.MayorDeposito, my.MayorProvisionFondos,
             my.MayorReservaLegal, my.MayorDescuadres })
        cuentas << QVariantList { m + cdFin, "CUENTA " + m };
    for (int p = 1; p <= kPropietarios(); ++p) {
        const QString cd = medida::Codigo3(p);
        // The three amounts go to PaHonor, ImResLegal and ImProvFon, in that order: 10, 1 and 1.
        propietarios << QVariantList { cdFin, cd, "PROPIETARIO " + cd, "PISO " + cd, QVariant::fromValue(diez),
            QVariant::fromValue(uno), QVariant::fromValue(uno) };
        for (int c = 1; c <= kColumnas(); ++c)
            partes << QVariantList { cdFin, cd, c, QVariant::fromValue(uno) };
        cuentas << QVariantList { CodigoCuentaPropietario(cdFin, cd), "PROPIETARIO " + cd };
    }
    // The property's master rows go in before its movements; the first failure ends the seeding
    // with false.
    if (!(Ejecuta(k,
              "INSERT INTO " + k.tabla("Finca")
                  + " (CdFin, NdCols, PeriLiq, FaseLiq, SeConFin, FeFraHono) VALUES (?, ?, 'T', 'PRELIQ', '001', ?)",
              { cdFin, kColumnas(), kFecha })
            && InsertaFilas(k, "TxDeCol", { "CdFin", "CdCol", "TxDeCol", "TotDeCol" }, columnas)
            && InsertaFilas(k, "Propi", { "CdFin", "CdPro", "TxPropi", "TxLocal01", "PaHonor", "ImResLegal", "ImProvFon" },
                propietarios)
            && InsertaFilas(k, "ParteProp", { "CdFin", "CdPro", "CdCol", "ParDeCol" }, partes)
            && InsertaFilas(d, "Cuenta", { "CdCt", "TxCt" }, cuentas)
            && Ejecuta(liq,
                "INSERT INTO " + liq.tabla("DtsGrals")
                    + " (CdFin, TipoLiq, FeLiq, NdLiq, TpcIva) VALUES (?, 'O', ?, ?, 21)",
                { cdFin, kFecha, "LQ000" + cdFin })))
        return false;
    // An empty table gives 0 and so a first number of 1; after a property of 500 movements the
    // next one starts at 501, which keeps RECNO unique across properties.
    const qint32 primero = ValorUnico(d, "SELECT COALESCE(MAX(RECNO), 0) FROM " + d.tabla("Movtos")).toInt() + 1;
    QList<QVariantList> movtos, lineas;
    for (int i = 0; i < kMovimientos(); ++i) {
        // The last is the quarter's fee the owners are charged: 10,00 a month and 21 % VAT each.
        const bool honorarios = i == kMovimientos() - 1;
        // The fee takes column 0, outside the real columns, which start at 1; the other movements
        // go round the columns in turn.
        const int col = honorarios ? 0 : i % kColumnas() + 1;
        // In ten-thousandths, 363000 is 36,30: three months at 10,00 plus 21 %. For 999 owners the
        // fee is 36.263,70. The other movements start at 12,345 and grow by 0,01 each.
        const Importe pts = honorarios ? Importe::deDiezmilesimas(363000 * kPropietarios())
                                       : Importe::deDiezmilesimas(123450 + 100 * i);
        // The movement and its pre-settlement line are joined by the record number, RECNO here and
        // RcnoMvto there, so both use primero + i.
        movtos << QVariantList { primero + i, my.MayorFinca + cdFin, honorarios ? QString("HO") : QString("C%1").arg(col),
            "GASTO", QVariant::fromValue(pts), "D", QDate(2024, 3, 10), "P", "001" };
        lineas << QVariantList { primero + i, cdFin, "000", "LQ000" + cdFin, i + 1, "GASTO COLUMNA", col, "N" };
    }
    // The movements go first, so no line is stored when they fail.
    return InsertaFilas(d, "Movtos", { "RECNO", "CdCt", "CdCo", "TxCo", "Pts", "DoH", "Chafe", "CSiCan", "CdSe" }, movtos)
        && InsertaFilas(liq, "MvPreLiq",
            { "RcnoMvto", "CdFin", "CdPro", "NdLiq", "Cola", "TxCoKUM", "NdColumna", "UnirMvtos" }, lineas);
}

// The property's revision as a window's Continue records it; -1 when it cannot be read.
inline qint64 RevisionAlContinuar(const QString& cdFin)
{
    bool ok = false;
    return LeeRevisionLiq(cdFin, ok).value_or(-1);
}

// The settlement and its posting, as the two windows run them: each records the
// property's revision at its Continue.
inline bool RondaPrograma(const QString& cdFin, double& calculo, double& contabiliza)
{
    // The first time covers reading the revision, gathering the movements and storing the
    // settlement.
    QElapsedTimer t;
    t.start();
    QList<LineaLiquid> lineas;
    ParametrosLiquid p;
    p.cdFin = cdFin;
    p.tipo = "O";
    p.fechaLiq = kFecha;
    p.fechaTexto = "31/03/2024";
    p.txCo = "LIQUIDACION 1T";
    // Must match the number Siembra wrote in DtsGrals and MvPreLiq, or the search finds no lines.
    p.ndLiq = "LQ000" + cdFin;
    p.revLiq = RevisionAlContinuar(cdFin);
    // The count is checked before GrabaLiquidacion runs, so a short gathering fails instead of
    // giving a time for less work.
    if (!BuscaMovimientosPreLiquidados(cdFin, p.ndLiq, lineas) || lineas.size() != kMovimientos()
        || GrabaLiquidacion(p, lineas) != FinLiquid::Hecha)
        return false;
    // Nanoseconds divided by 1e6 are milliseconds. This is set only once the settlement is done,
    // so on an earlier failure the caller's value stays as it was.
    calculo = t.nsecsElapsed() / 1e6;
    // Restarted so that the posting's time does not include the settlement's.
    t.restart();
    // Looked up again by property, type and date, without reusing lineas, as the posting is a
    // window of its own.
    const auto movimientos = BuscaMovimientosLiquidacion(cdFin, "O", kFecha);
    if (!movimientos || movimientos->size() != kMovimientos())
        return false;
    // The revision is read anew, not taken from p.revLiq: this window's Continue comes after the
    // settlement has been written.
    const bool hecha
        = ContabilizaLiquidacion({ cdFin, "O", kFecha, "31/03/2024", RevisionAlContinuar(cdFin) }, *movimientos)
        == FinContaLiq::Hecha;
    // Set even when the posting did not finish, so the time means something only if the result is
    // true.
    contabiliza = t.nsecsElapsed() / 1e6;
    return hecha;
}

} // namespace medida::liquid
