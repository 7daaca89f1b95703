/*
 * Holds the expected layouts as plain data, to be compared with what CamposDe and IndicesDe read
 * from a live base. Expande turns a compact line per table into the full field list, and the two
 * list functions put names, fields and indexes together. Order counts: fields stand in column
 * order and indexes in sorted order, because IndicesDe sorts its result, so an entry added out of
 * place makes a comparison of whole lists fail.
 */
#pragma once
// The layouts the property and settlement bases must have, written out field by field,
// for a company whose section codes have 4 characters, concept codes 5, concept texts
// 25 and document codes 10.

#include "schema/FlsKum.h"

#include <QList>
#include <QStringList>

namespace velmor::prueba {

// The name keeps its mixed case, since CamposDe and IndicesDe accept it in that form; the fields
// and indexes are in capitals, as those functions return them.
struct TablaEsperada {
    QString nombre;
    QStringList campos;  // "NAME:code" as CamposDe gives them
    QStringList indices; // as IndicesDe gives them
};

// The layouts below repeat these widths as literals, for example SeConFin:t4, CdCo:t5, TxCoKUM:t25
// and NdLiq:t10. A change here has to be made there too.
inline LongitudesKum AnchosDePrueba() { return {4, 5, 25, 10}; }

// "Presi01..08:t50" stands for Presi01 to Presi08.
inline QStringList Expande(const QString& lista)
{
    // Entries are split at blanks and empty pieces are skipped. Adjacent string literals are
    // joined without a separator, so each piece that is continued must end in a blank, or two
    // entries would fuse into one.
    QStringList r;
    for (const QString& p : lista.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString nombre = p.section(QLatin1Char(':'), 0, 0);
        const QString tipo = p.section(QLatin1Char(':'), 1);
        const qsizetype serie = nombre.indexOf(QLatin1String(".."));
        if (serie < 0) {
            r << nombre.toUpper() + QLatin1Char(':') + tipo;
            continue;
        }
        // For Presi01..08 the dots are at position 7: left(5) gives Presi, mid(5, 2) gives 01 and
        // mid(9) gives 08. The first number must therefore have exactly two digits.
        const QString raiz = nombre.left(serie - 2);
        const int desde = nombre.mid(serie - 2, 2).toInt();
        const int hasta = nombre.mid(serie + 2).toInt();
        // Both ends are included and the number is padded to two digits, giving PRESI01 to
        // PRESI08. A last number below the first adds nothing.
        for (int i = desde; i <= hasta; ++i)
            r << (raiz + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))).toUpper() + QLatin1Char(':') + tipo;
    }
    return r;
}

inline QList<TablaEsperada> TablasKumEsperadas()
{
    // Tables with Recno:k also carry RECNO(RECNO)UP; ContaRevLiq has no identity key and so no
    // such index. In Propi the three groups of address fields differ: the Propi group has no CdDir
    // field, and the OtraD group has no bank account fields.
    return {
        {"Finca",
         Expande("Recno:k CdFin:t3 Sufijo:t3 SeConFin:t4 NdPropi:l ToHonor:c PeriLiq:t1 FeFraHono:d FeIniLiq:d "
                 "FeFinLiq:d FaseLiq:t8 NdCols:l RevLiq:l Presi01..08:t50 Servi01..08:t50 VtoSrv01..08:d TxProvFon:t40 "
                 "TxResLegal:t40 Observa:m"),
         {"FINCA(CDFIN)U", "RECNO(RECNO)UP"}},
        {"ContaRevLiq", Expande("Codigo:t1 UltRevLiq:l"), {"CONTAREVLIQ(CODIGO)U"}},
        {"TxDeCol", Expande("Recno:k CdFin:t3 CdCol:i TxDeCol:t32 TotDeCol:c"),
         {"CDFIN(CDFIN)", "RECNO(RECNO)UP", "TXDECOL(CDFIN,CDCOL)U"}},
        {"ParteProp", Expande("Recno:k CdFin:t3 CdPro:t3 CdCol:i ParDeCol:c"),
         {"CDFIN(CDFIN)", "PARTEPROP(CDFIN,CDPRO,CDCOL)U", "RECNO(RECNO)UP"}},
        {"Concpto", Expande("Recno:k CdFin:t3 CdCo:t5 TxCoKUM:t25 NdColumna:i"),
         {"CDFIN(CDFIN)", "CONCPTO(CDFIN,CDCO)U", "RECNO(RECNO)UP"}},
        {"EnviosMail",
         Expande("Recno:k DoctoPdf:t255 DirecDelMail:t255 TipoLiq:t1 FeLiq:d TxCo:t25 PtsLiquid:c TxLocal:t70 "
                 "RbosPdtesProp:c Testigo:t64"),
         {"ENVIOSMAIL(DOCTOPDF)U", "RECNO(RECNO)UP"}},
        {"Propi",
         Expande("Recno:k CdFin:t3 CdPro:t3 "
                 "CdPaisPropi:t3 NifPropi:t16 TxPropi:t50 DirPropi:t50 CdMuniPropi:t5 MuniPropi:t50 "
                 "CdProviPropi:t3 ProviPropi:t50 TelefoPropi:t50 TituCtaPropi:t40 CccCtaPropi:t20 "
                 "ReferBcoPropi:t12 EnvRbPropi:t2 "
                 "CdPaisCorre:t3 NifCorre:t16 CdDirCorre:t3 TxCorre:t50 DirCorre:t50 CdMuniCorre:t5 MuniCorre:t50 "
                 "CdProviCorre:t3 ProviCorre:t50 TelefoCorre:t50 TituCtaCorre:t40 CccCtaCorre:t20 "
                 "ReferBcoCorre:t12 EnvRbCorre:t2 "
                 "CdPaisOtraD:t3 NifOtraD:t16 CdDirOtraD:t3 TxOtraD:t50 DirOtraD:t50 CdMuniOtraD:t5 MuniOtraD:t50 "
                 "CdProviOtraD:t3 ProviOtraD:t50 TelefoOtraD:t50 "
                 "PagoLiqOrdi:t1 PagoLiqExtr:t1 PagoLiqDepo:t1 NumDeRgtro:t16 ImProvFon:c ImResLegal:c Deposi:c "
                 "PaHonor:c NdGtosPart:i CoefParti:c TxLocal01..04:t16 Obser01..08:t80 DirMailPropi:t255 "
                 "DirMailCorre:t255 DirMailOtraD:t255"),
         {"CDFIN(CDFIN)", "PROPI(CDFIN,CDPRO)U", "RECNO(RECNO)UP"}},
    };
}

inline QList<TablaEsperada> TablasLiqDeFinEsperadas()
{
    // HistoParteProp and HistoTxDeCol repeat the fields of ParteProp and TxDeCol with TipoLiq and
    // FeLiq added, also in the unique index. In MvPreLiq and PreRbos, RcnoMvto is a plain 32-bit
    // number and not a key, hence no RECNO index. PreRbos spells its field TipLiq, and its index
    // lets a pair of CdFin and CdPro repeat.
    return {
        {"CabPuerta",
         Expande("Recno:k CdFin:t3 CdPro:t3 TipoLiq:t1 FeLiq:d TxCo:t25 PtsLiquid:c "
                 "CdPaisPropi:t3 NifPropi:t16 TxPropi:t50 DirPropi:t50 MuniPropi:t50 ProviPropi:t50 "
                 "CdPaisCorre:t3 NifCorre:t16 TxCorre:t50 DirCorre:t50 MuniCorre:t50 ProviCorre:t50 "
                 "CdPaisOtraD:t3 NifOtraD:t16 TxOtraD:t50 DirOtraD:t50 MuniOtraD:t50 ProviOtraD:t50 "
                 "HonorConIva:c PaCol01..08:c TxLocal:t70 RbosPdtesProp:c ImResLegal:c ImProvFon:c ParteDeposito:c "
                 "DirMailPropi:t255 DirMailCorre:t255 DirMailOtraD:t255"),
         {"CABPUERTA(CDFIN,CDPRO,TIPOLIQ,FELIQ)U", "RECNO(RECNO)UP"}},
        {"DtsGrals",
         Expande("Recno:k CdFin:t3 TipoLiq:t1 FeLiq:d NdLiq:t10 NdFra:t10 NdVvdas:l PtsBase:c TpcIva:c "
                 "KUM_CdPais:t3 KUM_Nif:t16 KUM_TxNif:t50 KUM_Direc:t50 KUM_TxMuni:t50 KUM_TxProvi:t50 "
                 "Finca_CdPais:t3 Finca_Nif:t16 Finca_TxNif:t50 Finca_Direc:t50 Finca_TxMuni:t50 Finca_TxProvi:t50 "
                 "TxPeriLiq:t30 FeIniLiq:d FeFinLiq:d NdCols:l TxCol01..08:t11 ToCol01..08:c TxProvFon:t40 "
                 "TxResLegal:t40 FeEdi:d"),
         {"DTSGRALS(CDFIN,TIPOLIQ,FELIQ)U", "RECNO(RECNO)UP"}},
        {"HistoParteProp", Expande("Recno:k CdFin:t3 CdPro:t3 TipoLiq:t1 FeLiq:d CdCol:i ParDeCol:c"),
         {"HISTOPARTEPROP(CDFIN,CDPRO,TIPOLIQ,FELIQ,CDCOL)U", "RECNO(RECNO)UP"}},
        {"HistoTxDeCol", Expande("Recno:k CdFin:t3 TipoLiq:t1 FeLiq:d CdCol:i TxDeCol:t32 TotDeCol:c"),
         {"HISTOTXDECOL(CDFIN,TIPOLIQ,FELIQ,CDCOL)U", "RECNO(RECNO)UP"}},
        {"LinLiquid", Expande("Recno:k CdFin:t3 TipoLiq:t1 FeLiq:d Cola:i CdPro:t3 TxCoKUM:t25 NdColumna:i Pts:c"),
         {"LINLIQUID(CDFIN,TIPOLIQ,FELIQ,COLA)U", "RECNO(RECNO)UP"}},
        {"MvPreLiq",
         Expande("RcnoMvto:l CdFin:t3 CdPro:t3 NdLiq:t10 Cola:i TxCoKUM:t25 NdColumna:i UnirMvtos:t1"),
         {"MVPRELIQ(CDFIN,NDLIQ,COLA)U"}},
        {"PreRbos", Expande("RcnoMvto:l TipLiq:t1 CdFin:t3 CdPro:t3"), {"PRERBOS(CDFIN,CDPRO)"}},
    };
}

} // namespace velmor::prueba
