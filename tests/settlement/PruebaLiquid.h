#pragma once
// A property ready to be settled: property 001 in phase "PRELIQ", quarterly (the
// letter in lower case), invoiced on 31/03/2024; columns 1 (8 parts) and 2 (2 parts);
// owners 001 and 002 with a fee of 10,00 a month, legal reserve 2,00, fund
// provision 3,00 and parts 1 and 7 of column 1, 1 and 1 of column 2; every account
// of the property and of its owners; the ordinary header LQ000001 at 16 % and the
// pre-settled lines given, each with its movement on the property's own account.

#include "PruebaFraHonor.h"
#include "core/Importe.h"
#include "properties/RevisionLiq.h"
#include "schema/FlsLiqDeFin.h"
#include "settlement/FunPreliq.h"

#include <QHash>

namespace velmor::prueba
{

const QDate kFechaLiq(2024, 3, 31);

// The revision of the property's settlement cycle as a window's Continue reads it now.
inline qint64 RevisionFinca(const QString& cdFin = QStringLiteral("001"))
{
    bool ok = false;
    return LeeRevisionLiq(cdFin, ok).value_or(-1);
}

struct LineaPrueba {
    QString cdCo;
    QString pts;
    QString doh;
    int columna = 0;
    QString cdPro = QStringLiteral("000");
    QString ndLiq = QStringLiteral("LQ000001");
    QString unir = QStringLiteral("S");
};

inline qint32 AltaMovtoFinca(const QString& cdCo, const QString& pts, const QString& doh)
{
    const Base d = DalVex();
    if (!Ejecuta(d,
            "INSERT INTO " + d.tabla("Movtos")
                + " (CdCt, CdCo, TxCo, Pts, DoH, Chafe, CSiCan, CdDo, CdSe) VALUES ('4202001', ?, 'GASTO', ?, ?, ?, 'P', 'DOC', '001')",
            { cdCo, QVariant::fromValue(*Importe::deTexto(pts)), doh, QDate(2024, 3, 10) }))
        return 0;
    return ValorUnico(d, "SELECT MAX(RECNO) FROM " + d.tabla("Movtos")).toInt();
}

// The movements' Recnos in the order of the lines (Cola 1, 2, ...).
inline bool AltaLineasPreLiq(const QList<LineaPrueba>& lineas, QList<qint32>* recnos = nullptr)
{
    const Base liq = Estado().DaoBaseLiqDeFin;
    int cola = Cuenta(liq, "MvPreLiq");
    for (const LineaPrueba& l : lineas) {
        const qint32 r = AltaMovtoFinca(l.cdCo, l.pts, l.doh);
        if (r == 0
            || !Ejecuta(liq,
                "INSERT INTO " + liq.tabla("MvPreLiq")
                    + " (RcnoMvto, CdFin, CdPro, NdLiq, Cola, TxCoKUM, NdColumna, UnirMvtos) VALUES (?, '001', ?, ?, ?, ?, ?, ?)",
                { r, l.cdPro, l.ndLiq, ++cola, "TEXTO " + l.cdCo, l.columna, l.unir }))
            return false;
        if (recnos)
            *recnos << r;
    }
    return true;
}

inline bool AltaPropietarioLiquid(const QString& cdPro)
{
    return AltaPropietario("001", cdPro, "PROPIETARIO " + cdPro)
        && Ejecuta(Kum(),
            "UPDATE " + Kum().tabla("Propi")
                + " SET PaHonor = 10, ImResLegal = 2, ImProvFon = 3, Deposi = 100 WHERE CdFin = '001' AND CdPro = ?",
            { cdPro })
        && AltaCuentaFinca("4302001" + cdPro, "PROPIETARIO " + cdPro);
}

inline bool PreparaLiquid(EntornoPrueba& e, SesionPrueba& s, const QList<LineaPrueba>& lineas, QList<qint32>* recnos = nullptr)
{
    const auto prepara = [](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        if (!PreparaFraHonor(e, s))
            return false;
        if (copiadas)
            return true;
        const Base liq = Estado().DaoBaseLiqDeFin;
        if (!(CreaTablaMvPreLiq(liq) && CreaTablaLinLiquid(liq) && CreaTablaCabPuerta(liq) && CreaTablaHistoTxDeCol(liq)
                && CreaTablaHistoParteProp(liq)))
            return false;
        if (!AltaFinca("001",
                { { "PeriLiq", "t" }, { "FaseLiq", "PRELIQ" }, { "SeConFin", "001" }, { "NdCols", 2 },
                    { "FeFraHono", kFechaLiq } }))
            return false;
        for (const char* m : { "4202", "4300", "1852", "1172", "1120", "5550" })
            if (!AltaCuentaFinca(QString(m) + "001", "CUENTA " + QString(m)))
                return false;
        return AltaColumna("001", 1, "GENERAL", "8") && AltaColumna("001", 2, "ASCENSOR", "2")
            && AltaPropietarioLiquid("001") && AltaPropietarioLiquid("002") && AltaParte("001", "001", 1, "1")
            && AltaParte("001", "001", 2, "1") && AltaParte("001", "002", 1, "7") && AltaParte("001", "002", 2, "1")
            && Ejecuta(liq,
                "INSERT INTO " + liq.tabla("DtsGrals")
                    + " (CdFin, TipoLiq, FeLiq, NdLiq, TpcIva) VALUES ('001', 'O', ?, 'LQ000001', 16)",
                { kFechaLiq });
    };
    if (!DesdePlantilla(e, s, QStringLiteral("liquid"), prepara))
        return false;
    // The windows open the workstation's scratch base.
    Estado().DiscoComodos = QStringLiteral("D");
    return AltaLineasPreLiq(lineas, recnos);
}

// The constants the pre-settlement reads.
inline void PonConstantesPreliq()
{
    Constantes().DibujoCarita = QString(QChar(174));
    if (Constantes().LongTit4 == 0)
        Constantes().LongTit4 = 4;
}

// Property 001 of PreparaLiquid before its pre-settlement: in the phase given, its
// ordinary header as the fee invoice leaves it (no settlement number), the counter
// "LQ" at zero and the movements given on its own account, their Recnos in order.
inline bool PreparaPreliqFinca(
    EntornoPrueba& e, SesionPrueba& s, const QString& fase, const QList<LineaPrueba>& movtos, QList<qint32>& recnos)
{
    if (!PreparaLiquid(e, s, {}))
        return false;
    PonConstantesPreliq();
    const Base d = DalVex();
    const Base liq = Estado().DaoBaseLiqDeFin;
    if (!Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = ? WHERE CdFin = '001'", { fase })
        || !Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = ''")
        || !Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET Nif = 'H12345678' WHERE CdCt = '4202001'")
        || !Ejecuta(d, "INSERT INTO " + d.tabla("Asien") + " (CdAs, Cola, TxAs, CdCnt) VALUES ('LQ', 0, 'LIQUIDACIONES', 'LQ')")
        || !Ejecuta(d,
            "INSERT INTO " + d.tabla("ContarDalVex")
                + " (CdCnt, TxCnt, CntAuto, CtrlDia, CntAnte, CntActu) VALUES ('LQ', 'Liquidaciones', 'S', 'N', 0, 0)"))
        return false;
    recnos.clear();
    for (const LineaPrueba& m : movtos) {
        const qint32 r = AltaMovtoFinca(m.cdCo, m.pts, m.doh);
        if (r == 0)
            return false;
        recnos << r;
    }
    return true;
}

// The pre-settlement grid of those movements as a user leaves it: each line with its
// text and its column or owner, only those of the indexes given marked.
inline QList<LineaPreliq> LineasPreliq(const QDate& fecha, const QList<LineaPrueba>& movtos,
    const QList<qint32>& recnos, const QList<int>& marcadas)
{
    QList<LineaPreliq> l;
    if (!BuscaMovtosPreliq("001", fecha, true, l))
        return {};
    QHash<qint32, int> indice;
    for (int i = 0; i < recnos.size(); ++i)
        indice.insert(recnos.at(i), i);
    for (LineaPreliq& x : l) {
        const int i = indice.value(x.recno, -1);
        if (!marcadas.contains(i))
            x.marca.clear();
        if (i < 0)
            continue;
        x.txCoKum = "TEXTO " + x.co;
        x.col = QString::number(movtos.at(i).columna);
        x.cdPro = movtos.at(i).cdPro;
    }
    return l;
}

} // namespace velmor::prueba
