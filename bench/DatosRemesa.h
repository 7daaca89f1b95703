#pragma once
// The data of the remittance benchmarks: 1,000 pending receipts over 10 properties,
// each of a different owner who pays by bank, ready to be gathered, written to a
// Norma 19 file and posted, as the remittance window runs it. On either engine (the
// bases as the workstation of PuestoBench).

#include "PuestoBench.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunUbicaciones.h"
#include "core/Sql.h"
#include "properties/FunMayoresFinca.h"
#include "receipts/FunConfecDkBanco.h"
#include "schema/AbreBaseKum.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsLiqDeFin.h"

#include <QFile>
#include <QTemporaryDir>

namespace medida::remesa
{

using namespace velmor;

inline int kFincas() { return medida::Tamano(10, 2); }
inline int kPorFinca() { return medida::Tamano(100, 3); }
inline int kRecibos() { return kFincas() * kPorFinca(); }
inline const QDate kFecha(2024, 3, 31);
inline const QString kCcc = QStringLiteral("21000418450200051332");
inline const QString kNif = QStringLiteral("S0000001H");

// The bases of the workstation, on the session of AbrePuestoBench, and the
// constants of the run.
inline bool PreparaBases(QTemporaryDir& dir, Sesion& sesion)
{
    medida::PonEjercicio2024(20);
    ConstantesDalVex& k = Constantes();
    k.LongTit1 = 1;
    k.LongTit2 = 2;
    k.LongTit3 = 3;
    k.LongTxCt = 40;
    k.LongCdCo = 2;
    k.CdMonedaBase = QStringLiteral("EURO");
    k.TxMonedaBase = QStringLiteral("EUROS");
    k.DibujoCarita = QString(QChar(174));
    EstadoSesion& e = Estado();
    e.KeyEmpActiva = QStringLiteral("SYSTEM");
    e.KeyUsuActivo = QStringLiteral("JEFE");
    if (!AbreBaseVelmor(false) || !AbreBaseKum(false))
        return false;
    sesion.adjunta("dalvex_bench", dir.filePath("dalvex_bench.db"));
    e.ConexionDalVex = Base(&sesion, "dalvex_bench");
    sesion.adjunta("liq_bench", dir.filePath("liq_bench.db"));
    e.DaoBaseLiqDeFin = Base(&sesion, "liq_bench");
    const Base& d = e.ConexionDalVex;
    const Base& v = e.ConexionVelmor;
    if (!(CreaTablasDalVex(d, medida::MedidasEjercicio2024()) && CreaTablaPreRbos(e.DaoBaseLiqDeFin)))
        return false;
    const MayoresFinca& my = Mayores();
    QList<QVariantList> titulos;
    for (const QString& t : { my.MayorAdministrador, my.MayorBancoFinca, my.MayorClientes, my.MayorDeposito,
             my.MayorDescuadres, my.MayorFinca, my.MayorPropietario, my.MayorProvisionFondos, my.MayorReservaLegal }) {
        Ejecuta(d, "DELETE FROM " + d.tabla("Titulo") + " WHERE CdTi = ?", { t });
        titulos << QVariantList { t, "MAYOR " + t, "A" };
    }
    // The presenter's tax id may be seeded with the shared base.
    Ejecuta(v, "DELETE FROM " + v.tabla("DatNif") + " WHERE DN_Nif = ?", { kNif });
    return InsertaFilas(d, "Titulo", { "CdTi", "TxTi", "ActPas" }, titulos)
        && InsertaFilas(v, "DatNif", { "DN_CdPais", "DN_Nif", "CdDir", "DN_TxNif" },
            { { "ES", kNif, "000", "ADMINISTRADOR SL" } })
        && InsertaFilas(d, "Asien", { "CdAs", "Cola", "TxAs", "CdCnt" }, { { "RM", 0, "REMESAS", "RM" } })
        && InsertaFilas(d, "ContarDalVex", { "CdCnt", "TxCnt", "CntAuto", "CtrlDia", "CntAnte", "CntActu" },
            { { "RM", "Remesas", "S", "N", 0, 0 } });
}

// The properties with their accounts, their owners with theirs, and one pending receipt each
// prepared for the bank.
inline bool Siembra()
{
    const EstadoSesion& e = Estado();
    const Base& k = e.DaoBaseKum;
    const Base& d = e.ConexionDalVex;
    const MayoresFinca& my = Mayores();
    const qint32 primero = ValorUnico(d, "SELECT COALESCE(MAX(RECNO), 0) FROM " + d.tabla("Movtos")).toInt() + 1;
    QList<QVariantList> fincas, cuentas, propietarios, movtos, preparados;
    cuentas << QVariantList { my.MayorBancoFinca + "001", "BANCO 001", "ES", "B12345678", "000", "BANCO UNO", kCcc };
    for (int f = 1; f <= kFincas(); ++f) {
        const QString cdFin = medida::Codigo3(f);
        fincas << QVariantList { cdFin, "001", "001" };
        cuentas << QVariantList { my.MayorFinca + cdFin, "COMUNIDAD " + cdFin, "ES", "H12345678", "000", "BANCO UNO",
            kCcc };
        cuentas << QVariantList { my.MayorClientes + cdFin, "CLIENTES " + cdFin, "ES", "B12345678", "000", "BANCO UNO",
            kCcc };
        for (int p = 1; p <= kPorFinca(); ++p) {
            const QString cdPro = medida::Codigo3(p);
            cuentas << QVariantList { my.MayorPropietario + cdFin + cdPro, "PROPIETARIO " + cdPro, "ES", QString(),
                "000", QString(), QString() };
            propietarios << QVariantList { cdFin, cdPro, "PROPIETARIO " + cdPro, "P", "P", "P", "BA",
                "TITULAR " + cdFin + cdPro, kCcc, "REF" + cdFin + cdPro, "PISO " + cdPro };
            const qint32 recno = primero + movtos.size();
            movtos << QVariantList { recno, my.MayorPropietario + cdFin + cdPro, "001", "D", "P", "O",
                QVariant::fromValue(Importe::deDiezmilesimas(qint64(f) * 100000 + p * 100)), kFecha, kFecha.addDays(5),
                "LQ000001", "LIQUIDACION", "M", 1, 1, "LQ" };
            preparados << QVariantList { recno, "T", cdFin, cdPro };
        }
    }
    return InsertaFilas(k, "Finca", { "CdFin", "Sufijo", "SeConFin" }, fincas)
        && InsertaFilas(d, "Cuenta", { "CdCt", "TxCt", "CdPais", "Nif", "CdDir", "Banco", "CCC" }, cuentas)
        && InsertaFilas(k, "Propi",
            { "CdFin", "CdPro", "TxPropi", "PagoLiqOrdi", "PagoLiqExtr", "PagoLiqDepo", "EnvRbPropi", "TituCtaPropi",
                "CccCtaPropi", "ReferBcoPropi", "TxLocal01" },
            propietarios)
        && InsertaFilas(d, "Movtos",
            { "RECNO", "CdCt", "CdSe", "DoH", "CSiCan", "TipVto", "Pts", "Chafe", "Vto", "CdDo", "TxCo", "TipoMvto",
                "OrdAsto", "NdAs", "CdAs" },
            movtos)
        && InsertaFilas(e.DaoBaseLiqDeFin, "PreRbos", { "RcnoMvto", "TipLiq", "CdFin", "CdPro" }, preparados);
}

// The run's data as a user types them; no diskette copy.
inline DatosRemesa Datos()
{
    DatosRemesa d;
    d.cdAs = "RM";
    d.cdCnt = "RM";
    d.feDoc = "31/03/2024";
    d.txCo = "COBRO RECIBO";
    d.nif = kNif;
    d.sufijo = "000";
    d.entidad = "1234";
    d.oficina = "5678";
    d.vencimiento = "05/04/2024";
    d.fichero = "RB240331.CSB";
    d.disquete = false;
    return d;
}

// The gathering of the pending receipts: a heading row per property and the receipts.
inline bool Recoge(QList<FilaRemesa>& filas, QVariantList& preparados)
{
    filas.clear();
    if (!BuscaRecibosPreparados(Datos().feDoc, filas, preparados))
        return false;
    int recibos = 0;
    for (const FilaRemesa& f : filas)
        recibos += f.value(ColTipo) == QStringLiteral("P");
    return recibos == kRecibos();
}

// The whole run as the window makes it: the gathering, the file order, the file and
// the posting.
inline bool Ronda()
{
    QList<FilaRemesa> filas;
    DatosRemesa d = Datos();
    if (!Recoge(filas, d.preparados))
        return false;
    OrdenaFilasParaSoporte(filas);
    return EjecutaRemesa(d, filas) == FinRemesa::Hecha;
}

// What a run leaves: a sound file of every receipt (the presenter's and the total
// records, a heading and a total per property), a credit per receipt and a bank
// debit per property, no receipt pending.
inline bool Comprueba()
{
    QFile f(RutaLocal(CarpetaRemesas() + Datos().fichero));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    const Base& d = Estado().ConexionDalVex;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    return CompruebaNorma19(bytes).isEmpty() && bytes.size() == (kRecibos() + 2 * kFincas() + 2) * LargoRegistroNorma19
        && ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Movtos") + " WHERE CdAs = ?", { "RM" }).toInt()
        == kRecibos() + kFincas()
        && ValorUnico(liq, "SELECT COUNT(*) FROM " + liq.tabla("PreRbos")).toInt() == 0;
}

} // namespace medida::remesa
