/*
 * Prepares the databases, constants and rows of an accounting test. PreparaBases must run first
 * because it resets the state and the constants; PonEjercicios then loads the fiscal years and
 * code lengths, and only after that can the table creators run, as they size their columns from
 * Constantes(). Rows are written with plain SQL, past the program's own save routines. The
 * accounting helpers work on the base they are given, while the settings helpers go to the shared
 * base held in Estado().ConexionVelmor.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "schema/FlsDivisas.h"
#include "schema/FlsEmpresas.h"

namespace velmor::prueba
{

bool PreparaBases(SesionPrueba& s)
{
    // Both resets come before the availability check, so a test whose database is not available
    // still starts without the previous test's state.
    ReiniciaEstadoPrueba();
    ReiniciaConstantes();
    if (!s.disponible())
        return false;
    // Only the address is kept: s must live as long as Estado() is used.
    Estado().sesion = &s.sesion();
    const Base velmor = s.base(QStringLiteral("velmor"));
    Estado().ConexionVelmor = velmor;
    Estado().ConexionDalVex = s.base(kEsquemaDalVex);
    // The semaphore every save of the company's windows takes.
    return CreaTablaGranGuia(velmor) && CreaTablaNw_Empresas(velmor) && CreaTablaDivisas(velmor)
        && CreaTablaSemaDalVex(Estado().ConexionDalVex);
}

// Loads two consecutive fiscal years. PonEjercicios(1, 2009) gives years "08" and "09", starts on
// 1 January 2008 and 2009, and a limit of 1 January 2010.
void PonEjercicios(int mes, int annoActu)
{
    ConstantesDalVex& k = Constantes();
    k.MesIniEjer = QString::number(mes);
    // Two digits with a leading zero, taken modulo 100: for annoActu 2000 the previous year is
    // "99" and the current one "00".
    k.AnnoEjerAnte = QStringLiteral("%1").arg((annoActu - 1) % 100, 2, 10, QLatin1Char('0'));
    k.AnnoEjerActu = QStringLiteral("%1").arg(annoActu % 100, 2, 10, QLatin1Char('0'));
    k.FechaIniEjerAnte = FechaLarga(QDate(annoActu - 1, mes, 1));
    k.FechaIniEjerActu = FechaLarga(QDate(annoActu, mes, 1));
    // The first day after the current year, not its last day.
    k.FechaTopeEjerActu = FechaLarga(QDate(annoActu + 1, mes, 1));
    // These lengths decide the column widths in the creators below, so changing them after a table
    // exists leaves that table with its old widths.
    k.LongTit1 = 1;
    k.LongTit2 = 2;
    k.LongTit3 = 3;
    k.LongTit4 = 4;
    k.LongCdAs = 2;
    k.LongCdCo = 2;
    k.LongCdSe = 3;
    k.LongCdDo = 8;
    k.LongCdCt = 12;
    k.LongTxTi = 60;
    k.LongTxCo = 30;
    k.LongTxCt = 40;
    // The year suffixes live in both the constants and Estado(); the two copies must agree.
    Estado().AnnoEjerAnte = k.AnnoEjerAnte;
    Estado().AnnoEjerActu = k.AnnoEjerActu;
}

bool CreaCuenta(const Base& b)
{
    const ConstantesDalVex& k = Constantes();
    return CreaTablaSiFalta(b, "Cuenta",
        { { "CdCt", "text", k.LongCdCt, "" }, { "TxCt", "text", k.LongTxCt, "" }, { "Nif", "text", 16, "" },
            { "SiNoMovtosProh", "text", 1, "" } },
        { { "CdCt", "CdCt", true } });
}

bool CreaTitulo(const Base& b)
{
    const ConstantesDalVex& k = Constantes();
    return CreaTablaSiFalta(b, "Titulo",
        { { "CdTi", "text", k.LongTit4, "" }, { "TxTi", "text", k.LongTxTi, "" }, { "ActPas", "text", 1, "" } },
        { { "Titulo", "CdTi", true } });
}

bool CreaMovtos(const Base& b)
{
    const ConstantesDalVex& k = Constantes();
    // The index list is empty; rows are told apart by Recno, which the last argument names and
    // AltaMovto reads back.
    return CreaTablaSiFalta(b, "Movtos",
        { { "CdCt", "text", k.LongCdCt, "" }, { "CdSe", "text", k.LongCdSe, "" }, { "Dstn", "text", k.LongCdCt, "" },
            { "CdDo", "text", k.LongCdDo, "" }, { "Chafe", "date", 0, "" }, { "Pts", "currency", 0, "" },
            { "DoH", "text", 1, "" } },
        {}, "Recno");
}

bool CreaSubCta(const Base& b, const QString& anno)
{
    const ConstantesDalVex& k = Constantes();
    // The key has room for two codes of account length and one section: 2 * 12 + 3 = 27 with the
    // lengths of PonEjercicios.
    QList<CampoDef> campos { { "QueKey", "text", 2 * k.LongCdCt + k.LongCdSe, "" },
        { "CdCt", "text", k.LongCdCt, "" }, { "CdSe", "text", k.LongCdSe, "" }, { "Dstn", "text", k.LongCdCt, "" },
        { "SldIni", "currency", 0, "" } };
    // Adds 24 monthly columns, DebFis01 to DebFis12 and HabFis01 to HabFis12.
    for (const char* lado : { "DebFis", "HabFis" })
        for (int m = 1; m <= 12; ++m)
            campos.append({ QString::fromLatin1(lado) + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')),
                "currency", 0, "" });
    const QString tabla = "SubCta" + anno;
    return CreaTablaSiFalta(b, tabla, campos, { { tabla, "QueKey", true } }, "Recno");
}

bool CreaAsien(const Base& b)
{
    return CreaTablaSiFalta(b, "Asien",
        { { "CdAs", "text", Constantes().LongCdAs, "" }, { "Cola", "integer", 0, "" } }, {});
}

bool AltaCuenta(const Base& b, const QString& cdct, const QVariant& txct, const QVariant& nif, const QString& prohibida)
{
    return Ejecuta(b, "INSERT INTO " + b.tabla("Cuenta") + " (CdCt, TxCt, Nif, SiNoMovtosProh) VALUES (?, ?, ?, ?)",
        { cdct, txct, nif, prohibida });
}

bool AltaTitulo(const Base& b, const QString& cdti, const QVariant& txti, const QString& actPas)
{
    return Ejecuta(
        b, "INSERT INTO " + b.tabla("Titulo") + " (CdTi, TxTi, ActPas) VALUES (?, ?, ?)", { cdti, txti, actPas });
}

qint32 AltaMovto(const Base& b, const QString& cdct, const QDate& fecha, const QVariant& pts, const QString& doh,
    const QString& cdse, const QString& dstn)
{
    // An omitted section or Dstn is stored as null, not as an empty string.
    const QVariant se = cdse.isEmpty() ? QVariant() : QVariant(cdse);
    const QVariant de = dstn.isEmpty() ? QVariant() : QVariant(dstn);
    if (!Ejecuta(b,
            "INSERT INTO " + b.tabla("Movtos") + " (CdCt, CdSe, Dstn, Chafe, Pts, DoH) VALUES (?, ?, ?, ?, ?, ?)",
            { cdct, se, de, fecha, pts, doh }))
        return 0;
    // The highest Recno belongs to the row just added as long as nothing else inserts in between.
    return qint32(ValorUnico(b, "SELECT MAX(Recno) FROM " + b.tabla("Movtos")).toInt());
}

QVariant Guia(const QString& aplica, const QString& empresa, const QString& clave)
{
    const Base b = Estado().ConexionVelmor;
    // Application and company are compared in upper case, so "DalVex" finds DALVEX; the key must
    // match as written.
    auto q = Consulta(b, "SELECT Cosa FROM " + b.tabla("GranGuia") + " WHERE Aplica = ? AND Empresa = ? AND Clave = ?",
        { aplica.toUpper(), empresa.toUpper(), clave });
    if (!q || !q->next())
        return {};
    const QVariant v = q->value(0);
    // A row whose value is null comes back as a valid empty string, which keeps it apart from the
    // invalid variant that means no row or a failed query. Other values come back as text, so
    // tests compare them with strings.
    return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
}

bool PonGuia(const QString& aplica, const QString& empresa, const QString& clave, const QString& cosa)
{
    const Base b = Estado().ConexionVelmor;
    // Stores application and company in upper case, as Guia looks them up. It is a plain insert
    // and does not replace an existing row.
    return Ejecuta(b, "INSERT INTO " + b.tabla("GranGuia") + " (Aplica, Empresa, Clave, Cosa) VALUES (?, ?, ?, ?)",
        { aplica.toUpper(), empresa.toUpper(), clave, cosa });
}

int FilasGuia()
{
    const Base b = Estado().ConexionVelmor;
    // Counts the rows of every application and company, so a test can prove that a call added or
    // removed nothing else.
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("GranGuia")).toInt();
}

bool CreaTablaContarSinFilas(const Base& base)
{
    const ConstantesDalVex& k = Constantes();
    // The counter code takes what the entry code leaves of the document number: 8 - 2 = 6
    // characters with the usual lengths. Equal lengths give 0, which the check refuses before a
    // column of no width is asked for.
    const int n = k.LongCdDo - k.LongCdAs;
    if (n < 1) {
        PonErr(E_FAIL_, QStringLiteral("CreaTablaContarDalVex"),
            QStringLiteral("Longitud de los números de contador no válida: ") + QString::number(n));
        return false;
    }
    const QString texto = QStringLiteral("text");
    const QString largo = QStringLiteral("long");
    const QString fecha = QStringLiteral("date");
    return CreaTablaSiFalta(base, QStringLiteral("ContarDalVex"),
        { { QStringLiteral("CdCnt"), texto, n, {} }, { QStringLiteral("TxCnt"), texto, 30, {} },
            { QStringLiteral("CtrlDia"), texto, 1, {} }, { QStringLiteral("CntAuto"), texto, 1, {} },
            { QStringLiteral("CntAnte"), largo, 0, {} }, { QStringLiteral("UDiaAnte"), fecha, 0, {} },
            { QStringLiteral("CntActu"), largo, 0, {} }, { QStringLiteral("UDiaActu"), fecha, 0, {} },
            { QStringLiteral("CntOld"), largo, 0, {} }, { QStringLiteral("UDiaOld"), fecha, 0, {} } },
        { { QStringLiteral("Contar"), QStringLiteral("CdCnt"), true } });
}

}
