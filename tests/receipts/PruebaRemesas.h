#pragma once
// A company ready for bank remittances: the settlement base of 2024 with PreRbos,
// properties with their own, client and bank accounts, owners who pay by bank, the
// remittance template "RM" with its counter, and drives D (data) and A (diskette)
// mapped to folders of the test.

#include "FixturaFincas.h"
#include "PlantillaPrueba.h"
#include "PuestoPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "properties/FunMayoresFinca.h"
#include "core/FunUbicaciones.h"
#include "receipts/FunConfecDkBanco.h"
#include "schema/FlsLiqDeFin.h"

#include <QFile>
#include <QTest>

#include <QDir>
#include <QDirIterator>

namespace velmor::prueba
{

inline bool PreparaRemesas(EntornoPrueba& e, SesionPrueba& s)
{
    return DesdePlantilla(e, s, "remesas", [](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        if (!PreparaFincas(e, s, true))
            return false;
        ConstantesDalVex& k = Constantes();
        k.LongCdDo = 8;
        k.LongCdAs = 2;
        k.LongCdCo = 2;
        k.LongTxCo = 20;
        k.CdMonedaBase = "EURO";
        k.TxMonedaBase = "EUROS";
        Estado().EjerDeTrabajo = "24";
        const Base liq = s.base("liq_prueba");
        Estado().DaoBaseLiqDeFin = liq;
        QDir().mkpath(e.ruta("disquete"));
        SaveSetting("Discos", "Unidades", "A", e.ruta("disquete"));
        if (copiadas)
            return true;
        const Base d = DalVex();
        // The system company's tax id may be seeded already: its name is set.
        const Base& v = Estado().ConexionVelmor;
        const bool hayNif
            = ValorUnico(v, "SELECT COUNT(*) FROM " + v.tabla("DatNif") + " WHERE DN_Nif = 'S0000001H'").toInt() > 0;
        return CreaTablaPreRbos(liq)
            && (hayNif ? Ejecuta(v, "UPDATE " + v.tabla("DatNif") + " SET DN_TxNif = 'ADMINISTRADOR SL' WHERE DN_Nif = 'S0000001H'")
                       : AltaNif("ES", "S0000001H", "ADMINISTRADOR SL"))
            && Ejecuta(d, "INSERT INTO " + d.tabla("Asien") + " (CdAs, Cola, TxAs, CdCnt) VALUES ('RM', 0, 'REMESAS', 'RM')")
            && Ejecuta(d, "INSERT INTO " + d.tabla("ContarDalVex")
                    + " (CdCnt, TxCnt, CntAuto, CtrlDia, CntAnte, CntActu) VALUES ('RM', 'Remesas', 'S', 'N', 0, 0)");
    });
}

// A property with its suffix and section, and its own, client and bank accounts.
inline bool AltaFincaRemesa(const QString& cdFin, const QString& sufijo = "001", const QString& seccion = "001")
{
    const MayoresFinca& m = Mayores();
    return AltaFinca(cdFin, { { "Sufijo", sufijo }, { "SeConFin", seccion } })
        && AltaCuentaFinca(m.MayorFinca + cdFin, "COMUNIDAD " + cdFin, "BANCO UNO", CccValido(), "H12345678")
        && AltaCuentaFinca(m.MayorClientes + cdFin, "CLIENTES " + cdFin)
        && (ValorUnico(DalVex(), "SELECT COUNT(*) FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = ?",
                { m.MayorBancoFinca + seccion })
                   .toInt()
               > 0
            || AltaCuentaFinca(m.MayorBancoFinca + seccion, "BANCO " + seccion));
}

// An owner whose owner block pays every settlement, by bank unless told.
inline bool AltaPagador(const QString& cdFin, const QString& cdPro, const QString& titular,
    const QString& ccc = CccValido(), const QString& envio = "BA", const QString& refer = QString())
{
    if (!AltaPropietario(cdFin, cdPro, "PROPIETARIO " + cdPro))
        return false;
    const Base k = Kum();
    return Ejecuta(k,
        "UPDATE " + k.tabla("Propi")
            + " SET PagoLiqOrdi = 'P', PagoLiqExtr = 'P', PagoLiqDepo = 'P', EnvRbPropi = ?, TituCtaPropi = ?, "
              "CccCtaPropi = ?, ReferBcoPropi = ?, TxLocal01 = ? WHERE CdFin = ? AND CdPro = ?",
        { envio, titular, ccc, refer.isEmpty() ? "REF" + cdPro : refer, "PISO " + cdPro, cdFin, cdPro });
}

// A pending owner receipt as a settlement leaves it, on its owner's account; its Recno.
inline qint32 AltaRecibo(const QString& cdFin, const QString& cdPro, const QString& pts, const QString& tipVto = "O",
    const QString& cdDo = "LQ000001", const QDate& chafe = QDate(2024, 3, 31))
{
    const Base d = DalVex();
    const QString cdCt = Mayores().MayorPropietario + cdFin + cdPro;
    const QVariant hay = ValorUnico(d, "SELECT COUNT(*) FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?", { cdCt });
    if (!hay.isValid() || (hay.toInt() == 0 && !AltaCuentaFinca(cdCt, "PROPIETARIO " + cdPro)))
        return 0;
    if (!Ejecuta(d,
            "INSERT INTO " + d.tabla("Movtos")
                + " (CdCt, CdSe, DoH, CSiCan, TipVto, Pts, Chafe, Vto, CdDo, TxCo, TipoMvto, OrdAsto, NdAs, CdAs)"
                  " VALUES (?, '001', 'D', 'P', ?, ?, ?, ?, ?, 'LIQUIDACION', 'M', 1, 1, 'LQ')",
            { Mayores().MayorPropietario + cdFin + cdPro, tipVto, QVariant::fromValue(*Importe::deTexto(pts)), chafe,
                chafe.addDays(5), cdDo }))
        return 0;
    return ValorUnico(d, "SELECT MAX(RECNO) FROM " + d.tabla("Movtos")).toInt();
}

inline bool AltaPreparado(qint32 recno, const QString& cdFin, const QString& cdPro)
{
    const Base liq = Estado().DaoBaseLiqDeFin;
    return Ejecuta(liq, "INSERT INTO " + liq.tabla("PreRbos") + " (RcnoMvto, TipLiq, CdFin, CdPro) VALUES (?, 'T', ?, ?)",
        { recno, cdFin, cdPro });
}

// Makes every insert into the table fail when the field holds the value.
inline bool FallaInsercionEn(const Base& b, const QString& tabla, const QString& campo, const QString& valor)
{
    const QString funcion = b.esquema() + ".falla_" + tabla.toLower();
    if (b.motor() == Motor::SQLite)
        return Ejecuta(b,
            "CREATE TRIGGER " + funcion + " BEFORE INSERT ON " + tabla + " WHEN NEW." + campo + " = '" + valor
                + "' BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END");
    return Ejecuta(b,
               "CREATE FUNCTION " + funcion + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW." + campo + " = '"
                   + valor + "' THEN RAISE EXCEPTION 'fallo provocado'; END IF; RETURN NEW; END $$")
        && Ejecuta(b,
            "CREATE TRIGGER falla BEFORE INSERT ON " + b.tabla(tabla) + " FOR EACH ROW EXECUTE FUNCTION " + funcion
                + "()");
}

inline bool FallaInsercionMovtos(const Base& b, const QString& campo, const QString& valor)
{
    return FallaInsercionEn(b, "Movtos", campo, valor);
}

// Another writer cancels the movement `recno` as soon as a counter of `b` moves.
inline bool CancelaAlNumerar(const Base& b, qint32 recno)
{
    const QString cancela = "UPDATE " + b.tabla("Movtos") + " SET CSiCan = 'C', NdCancel = 77 WHERE RECNO = "
        + QString::number(recno) + ";";
    if (b.motor() == Motor::SQLite)
        return Ejecuta(b,
            "CREATE TRIGGER " + b.esquema() + ".cancela_movto AFTER UPDATE ON ContarDalVex BEGIN "
                + QString(cancela).replace(b.tabla("Movtos"), "Movtos") + " END");
    return Ejecuta(b,
               "CREATE FUNCTION " + b.esquema() + ".cancela_movto() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                   + cancela + " RETURN NEW; END $$")
        && Ejecuta(b,
            "CREATE TRIGGER cancela AFTER UPDATE ON " + b.tabla("ContarDalVex") + " FOR EACH ROW EXECUTE FUNCTION "
                + b.esquema() + ".cancela_movto()");
}

// Every file under a folder with its size, for comparing before and after.
inline QStringList Ficheros(const QString& carpeta)
{
    QStringList r;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        r << it.filePath() + ":" + QString::number(it.fileInfo().size());
    }
    r.sort();
    return r;
}

// The grids' mark of these tests.
inline const QString kCarita = QString(QChar(174));

// The run's data as a user types them: entry of 31/03/2024, receipts due on 05/04/2024.
inline DatosRemesa DatosDePrueba()
{
    DatosRemesa d;
    d.cdAs = "RM";
    d.cdCnt = "RM";
    d.feDoc = "31/03/2024";
    d.txCo = "COBRO RECIBO";
    d.nif = "S0000001H";
    d.presentador = "ADMINISTRADOR SL";
    d.sufijo = "000";
    d.entidad = "2100";
    d.oficina = "0418";
    d.vencimiento = "05/04/2024";
    d.fichero = "RB240331.CSB";
    return d;
}

inline QByteArray LeeFichero(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where the run writes the file of that name.
inline QString RutaSoporte(const QString& nombre = "RB240331.CSB")
{
    return RutaLocal(CarpetaRemesas() + nombre);
}

// The lines of the summary read (six, seven with receipts left out), then "¿Lo
// recuerda?" answered Yes.
inline void RespondeResumen(EntornoPrueba& e, int lineas = 6)
{
    e.cajas().aceptaAvisos();
    for (int i = 0; i < lineas; ++i)
        e.cajas().ok();
    e.cajas().si();
}

// The gathering followed by the run, answering the summary when one is awaited; a run
// that fails only has its warnings accepted.
inline FinRemesa Remesa(EntornoPrueba& e, DatosRemesa d, QList<FilaRemesa>* filas = nullptr, bool resumen = true)
{
    QList<FilaRemesa> f;
    if (!BuscaRecibosPreparados(d.feDoc, f, d.preparados))
        return FinRemesa::Rechazada;
    OrdenaFilasParaSoporte(f);
    if (filas)
        *filas = f;
    if (resumen)
        RespondeResumen(e);
    else
        e.cajas().aceptaAvisos();
    return EjecutaRemesa(d, f);
}

// The rows a run may change, for comparing before and after.
inline QStringList Bases()
{
    return Foto(DalVex(), { "Movtos", "ContarDalVex", "SubCta24", "SemaDalVex" })
        + Foto(Estado().DaoBaseLiqDeFin, { "PreRbos" });
}

// Rows of each case on each engine.
inline void MotorYCaso(const QStringList& casos)
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const QString& c : casos) {
        QTest::newRow(qPrintable("sqlite " + c)) << int(Motor::SQLite) << c;
        QTest::newRow(qPrintable("postgres " + c)) << int(Motor::PostgreSQL) << c;
    }
}

} // namespace velmor::prueba
