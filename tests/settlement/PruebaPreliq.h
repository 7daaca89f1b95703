#pragma once
// Property 012 invoiced on 31/03/2024 and ready for its pre-settlement, with the
// movements, parameters and snapshots the pre-settlement tests share.

#include "PruebaFraHonor.h"
#include "accounting/AjustesKum.h"
#include "settlement/FunFraHonor.h"
#include "settlement/FunPreliq.h"

namespace velmor::prueba
{

inline const QDate kFecha(2024, 3, 31);
inline const QString kCarita = QString(QChar(174));

// Property 012, quarterly, invoiced on 31/03/2024 (phase FRAHONOR, its fee line),
// the settlement template and counter "LQ", two owners, a column and a concept.
inline bool preparaPreliq(EntornoPrueba& e, SesionPrueba& s)
{
    // Property 013 exists as a neighbour; desde and hasta, both 012, keep it out of the invoicing.
    if (!PreparaFraHonor(e, s) || !AltaFincaFacturable("012", "T", 100.0) || !AltaFincaFacturable("013", "M", 0.0))
        return false;
    ConstantesDalVex& k = Constantes();
    k.NdDeciMonedaBase = 2;
    k.MascaraImporte = MascaraDeImporte(2);
    k.DibujoCarita = kCarita;
    // A width already loaded is kept; only zero is replaced.
    if (k.LongTit4 == 0)
        k.LongTit4 = 4;
    const Base liq = Estado().DaoBaseLiqDeFin;
    if (!CreaTablaMvPreLiq(liq))
        return false;
    ParametrosFraHonor p;
    p.fecha = kFecha;
    p.periodo = "T";
    p.desde = "012";
    p.hasta = "012";
    p.cdAs = "IR";
    p.cdCntFactura = "IR";
    p.ctaIva = "4770001";
    p.ctaVentas = "7050001";
    p.cdSe = "000";
    p.txCo = "HONORARIOS";
    p.tpcIva = "21";
    QList<FincaAFacturar> sel;
    // The answers must be ready before the invoicing asks; the boxes it leaves are cleared
    // afterwards, so a test sees only its own.
    e.cajas().si();
    e.cajas().aceptaAvisos();
    if (!BuscaFincasAFacturar(p, sel) || ConfeccionaFacturasHonorarios(p, sel) != FinFraHonor::Hecha)
        return false;
    e.cajas().limpia();
    const Base d = DalVex();
    return Ejecuta(d, "INSERT INTO " + d.tabla("Asien") + " (CdAs, Cola, TxAs, CdCnt) VALUES ('LQ', 0, 'LIQUIDACIONES', 'LQ')")
        && Ejecuta(d, "INSERT INTO " + d.tabla("ContarDalVex")
                + " (CdCnt, TxCnt, CntAuto, CtrlDia, CntAnte, CntActu) VALUES ('LQ', 'Liquidaciones', 'S', 'N', 0, 0)")
        && AltaPropietario("012", "005", "PROPIETARIO CINCO") && AltaPropietario("012", "012", "PROPIETARIO DOCE")
        && AltaColumna("012", 1, "GENERAL", "1000") && AltaConcepto("012", "01", "AGUA COMUNIDAD", 1)
        && AltaConcepto("012", "HO", "NO SE USA", 1);
}

// Writes on the property's own account, 4202 plus its code, and returns the new Recno, or 0 when
// the insertion fails. The default vto is a typed null date.
inline qint32 movto(const QString& cdFin, const QString& cdCo, const QVariant& txCo, const QString& pts, const QString& doh,
    const QDate& chafe = QDate(2024, 3, 15), const QVariant& vto = QVariant(QMetaType::fromType<QDate>()))
{
    const Base d = DalVex();
    if (!Ejecuta(d,
            "INSERT INTO " + d.tabla("Movtos")
                + " (CdCt, CdCo, TxCo, Pts, DoH, Chafe, Vto, CSiCan, CdDo, SuRefer) VALUES (?, ?, ?, ?, ?, ?, ?, 'P', 'PRUEBA', ?)",
            { "4202" + cdFin, cdCo, txCo, QVariant::fromValue(*Importe::deTexto(pts)), doh, chafe, vto, cdFin }))
        return 0;
    return ValorUnico(d, "SELECT MAX(RECNO) FROM " + d.tabla("Movtos")).toInt();
}

inline QStringList todo()
{
    return Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "ContarDalVex", "SemaDalVex" })
        + Foto(Estado().DaoBaseLiqDeFin, { "DtsGrals", "MvPreLiq" });
}

inline ParametrosPreliq parametros(const QString& tipo = "O", const QDate& fecha = kFecha)
{
    ParametrosPreliq p;
    p.cdFin = "012";
    p.tipo = tipo;
    p.fechaLiq = fecha;
    // The text must say the same day as fechaLiq: 31 March 2024 becomes 31/03/2024.
    p.fechaTexto = fecha.toString("dd/MM/yyyy");
    p.cdCnt = "LQ";
    // What Continue accepts as the property stands now.
    ControlaFasePreliq(p.cdFin, tipo, fecha, &p.aceptada);
    return p;
}

} // namespace velmor::prueba
