/*
 * PreparaBases attaches temporary bases to the session, creates the tables and fills them with one
 * settlement of property 001; RondaPrograma then selects that settlement's owners and prints them.
 * The two meet through the session state, which holds the bases, and through the key of property,
 * type and date, so the preparation has to succeed before a run. Sizes are asked of the same
 * functions when seeding and when checking, which keeps the expected count in line with the rows
 * written.
 */
#pragma once
// The data of the settlement printing benchmarks: a stored settlement of 999 owners,
// each with an e-mail address, 40 lines in 8 columns, and the program's print run of
// it. On either engine (the bases as the workstation of PuestoBench).

#include "PuestoBench.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/Sql.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "properties/FunCoefPorCol.h"
#include "properties/FunMayoresFinca.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsKum.h"
#include "schema/FlsLiqDeFin.h"
#include "settlement/FunImpreLiquid.h"

#include <QTemporaryDir>

namespace medida::impreliquid
{

using namespace velmor;

inline int kPropietarios() { return medida::Tamano(999, 5); }
inline int kColumnas() { return medida::Tamano(8, 3); }
inline int kLineas() { return medida::Tamano(40, 5); }
inline const QDate kFecha(2024, 3, 31);

// The bases of the workstation and a stored settlement, on the session of AbrePuestoBench.
inline bool PreparaBases(QTemporaryDir& dir, Sesion& sesion)
{
    // The bases set below are kept in this shared state, where the program's own functions look
    // for them; nothing is handed to RondaPrograma.
    EstadoSesion& e = Estado();
    e.EjerDeTrabajo = QStringLiteral("24");
    e.KeyEmpActiva = QStringLiteral("BENCH");
    ConstantesDalVex& k = Constantes();
    k.LongTxCo = 20;
    k.LongCdCt = 12;
    k.NdDeciMonedaBase = 2;
    k.MascaraImporte = MascaraDeImporte(2);
    if (!AbreBaseDeVelmor(false) || !AbreBaseKum(false))
        return false;
    // The base is a file inside dir, so the directory has to outlive the session's use of it.
    sesion.adjunta("liq_bench", dir.filePath("liq_bench.db"));
    e.DaoBaseLiqDeFin = Base(&sesion, "liq_bench");
    sesion.adjunta("dalvex_bench", dir.filePath("dalvex_bench.db"));
    e.ConexionDalVex = Base(&sesion, "dalvex_bench");
    // Put before AbreBaseListaTbq, with no seeders: the one model the run asks for, "00", is
    // generated explicitly in the chain below.
    PonSembradoresModelos({});
    const Base& liq = e.DaoBaseLiqDeFin;
    const Base& kum = e.DaoBaseKum;
    // The chain stops at the first failure, so a later step can count on the earlier ones. The
    // Cuenta table made here has just the two columns this data fills.
    if (!(CreaTablaDtsGrals(liq) && CreaTablaLinLiquid(liq) && CreaTablaCabPuerta(liq) && CreaTablaHistoTxDeCol(liq)
            && CreaTablaHistoParteProp(liq) && CreaTablaEnviosMail(kum) && AbreBaseListaTbq(QStringLiteral("D"), false)
            && GeneraModeloRelGtos("RELGTOS", "00", 2) && AbreBaseComodos()
            && Ejecuta(e.ConexionDalVex, "CREATE TABLE " + e.ConexionDalVex.tabla("Cuenta") + " (CdCt TEXT, TxCt TEXT)")))
        return false;
    QList<QVariantList> columnas, partes, lineas, puertas, propietarios;
    // A column's total equals the number of owners because each of them holds a part of 1: 999
    // owners give 999.
    for (int c = 1; c <= kColumnas(); ++c)
        columnas << QVariantList { "001", "O", kFecha, c, QString("COLUMNA %1").arg(c), QVariant::fromValue(Importe::deEntero(kPropietarios())) };
    // Amounts are in ten-thousandths: the first line is 123,45 and each next one 0,01 more.
    // Columns are taken in turn, so with 8 of them the ninth line, 123,53, is back in column 1.
    for (int i = 0; i < kLineas(); ++i)
        lineas << QVariantList { "001", "O", kFecha, i + 1, "000", QString("GASTO %1").arg(i + 1), i % kColumnas() + 1,
            QVariant::fromValue(Importe::deDiezmilesimas(1234500 + 100 * i)) };
    // Each owner gets one CabPuerta row, one Propi row and a part in every column; 999 owners and
    // 8 columns make 7992 parts.
    for (int p = 1; p <= kPropietarios(); ++p) {
        const QString cd = medida::Codigo3(p);
        puertas << QVariantList { "001", cd, "O", kFecha, "LIQUIDACION 1T", QVariant::fromValue(Importe::deEntero(100)),
            "PROPIETARIO " + cd, "CALLE " + cd, "28001 MADRID", "PISO " + cd };
        propietarios << QVariantList { "001", cd, "PROPIETARIO " + cd, "p" + cd + "@ejemplo.es" };
        for (int c = 1; c <= kColumnas(); ++c)
            partes << QVariantList { "001", cd, "O", kFecha, c, QVariant::fromValue(Importe::deEntero(1)) };
    }
    // The rows were gathered in lists first, so each table is filled by a single InsertaFilas
    // call.
    return Ejecuta(liq,
               "INSERT INTO " + liq.tabla("DtsGrals")
                   + " (CdFin, TipoLiq, FeLiq, NdLiq, TpcIva, Finca_TxNif) VALUES ('001', 'O', ?, 'LQ000001', 21, 'COMUNIDAD')",
               { kFecha })
        && InsertaFilas(liq, "HistoTxDeCol", { "CdFin", "TipoLiq", "FeLiq", "CdCol", "TxDeCol", "TotDeCol" }, columnas)
        && InsertaFilas(liq, "HistoParteProp", { "CdFin", "CdPro", "TipoLiq", "FeLiq", "CdCol", "ParDeCol" }, partes)
        && InsertaFilas(liq, "LinLiquid", { "CdFin", "TipoLiq", "FeLiq", "Cola", "CdPro", "TxCoKUM", "NdColumna", "Pts" }, lineas)
        && InsertaFilas(liq, "CabPuerta",
            { "CdFin", "CdPro", "TipoLiq", "FeLiq", "TxCo", "PtsLiquid", "TxPropi", "DirPropi", "MuniPropi", "TxLocal" }, puertas)
        && InsertaFilas(kum, "Propi", { "CdFin", "CdPro", "TxPropi", "DirMailPropi" }, propietarios)
        && Ejecuta(kum, "INSERT INTO " + kum.tabla("Finca") + " (CdFin, NdCols) VALUES ('001', 8)")
        && Ejecuta(e.ConexionDalVex, "INSERT INTO " + e.ConexionDalVex.tabla("Cuenta") + " VALUES (?, 'CLIENTE')",
            { CodigoCuentaFinca(Mayores().MayorClientes, "001") });
}

// The print run of every owner, as the window runs it.
inline bool RondaPrograma()
{
    // These values must name the seeded settlement; fecha is kFecha written as day, month and
    // year.
    ClaveImpreLiquid c;
    c.orden = 0;
    c.cdFin = "001";
    c.tipo = "O";
    c.fecha = "31/03/2024";
    c.annoBase = "24";
    SeleccionImpreLiquid s;
    // An empty message is the sign of success, and s then carries the selection to the printing.
    if (!CompruebaYSeleccionaPuertas(c, s).mensaje.isEmpty())
        return false;
    const auto r = ListaRelacionGastos(s, "00", true);
    // A run counts only when every owner ended up in the PDF and none failed, so a partial print
    // cannot pass for a fast one.
    return r && r->enPdf == kPropietarios() && r->fallidos == 0;
}

} // namespace medida::impreliquid
