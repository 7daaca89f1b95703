/*
 * Builds accounting tables with fixed column widths in a test database and inserts rows into them.
 * A test first opens the base, which also puts the session and the connection in Estado(); then it
 * creates the tables it needs, one by one or through CreaTodas, and then adds rows, which need
 * their table to exist. The creators describe fields and indexes as data and hand them to
 * CreaTablaSiFalta, and their bool results let a test stop at the first failure.
 */
#include "FixturaDalVex.h"

#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Sql.h"

namespace velmor::prueba
{
// Inline, so callers write CreaCuenta without naming this namespace while the linked symbol stays
// distinct from the function of the same signature in velmor::prueba. A source that includes both
// fixture headers would find such a call ambiguous.
inline namespace fixtura
{

namespace
{

CampoDef texto(const QString& nombre, int tamano) { return { nombre, QStringLiteral("text"), tamano, {} }; }
// Size 0, for types given here without a width, such as date, currency, long or memo.
CampoDef de(const QString& nombre, const QString& tipo) { return { nombre, tipo, 0, {} }; }

// Columns shared by Titulo and Operati. The order matters: AnadeTitulo matches its values to these
// names by position, and its INSERT has ten placeholders, four fixed plus these six, so a new name
// needs a new placeholder too.
const QStringList kPares = { "OperCdSe", "OperDstn", "OperCdCo", "OperTxCo", "OperCdDo", "OperVto" };

// A table with only an index on its key fields and a few text columns.
bool simple(const Base& b, const QString& tabla, const QString& campo, const QString& indice)
{
    return CreaTablaSiFalta(b, tabla, { texto(campo, 20), texto("Texto", 30) }, { { indice, campo, true } });
}

} // namespace

Base AbreDalVexPrueba(SesionPrueba& s)
{
    // Keeps the address of the fixture's session, so the SesionPrueba must outlive every use of
    // Estado().
    Estado().sesion = &s.sesion();
    Base b = s.base(QStringLiteral("dalvex_prueba"));
    Estado().ConexionDalVex = b;
    return b;
}

bool CreaMovtos(const Base& b)
{
    // Recno is not in the field list: the last argument names it, an index covers it, and
    // AnadeMovto reads its maximum back to identify the row it has just added.
    return CreaTablaSiFalta(b, "Movtos",
        { texto("CdCt", 12), texto("CdSe", 3), texto("Dstn", 12), texto("CdDo", 8), de("Chafe", "date"),
            de("Pts", "currency"), texto("DoH", 1), texto("CsiCan", 1), de("EfCan", "date"), de("NdCancel", "long"),
            de("NdAs", "long"), de("OrdAsto", "integer"), texto("CdCo", 2), texto("TxCo", 30), de("Vto", "date") },
        { { "Recno", "Recno", true }, { "CdCtCdDo", "CdCt, CdDo", false } }, "Recno");
}

bool CreaCuenta(const Base& b)
{
    return CreaTablaSiFalta(b, "Cuenta",
        { texto("CdCt", 12), texto("TxCt", 30), texto("SiNoMovtosProh", 1), de("NotasBanco", "memo"),
            de("Tpc1DeAmort", "single"), texto("NomBanco", 30), texto("CtaBanco", 20), texto("Nif", 15) },
        { { "CdCt", "CdCt", true } });
}

bool CreaTitulo(const Base& b)
{
    QList<CampoDef> campos = { texto("CdTi", 4), texto("TxTi", 38), texto("ActPas", 1), texto("TerBan", 1),
        de("LgSubC", "long"), texto("DaAltas", 1), texto("CodAuto", 1), texto("UltSubC", 8), texto("PideClaves", 20),
        texto("PideDtsBco", 1), texto("PideNif", 1), texto("PideAnexBco", 1), texto("OperDeHa", 2) };
    for (const QString& p : kPares)
        campos << texto(p, 2);
    campos << texto("PideAmorti", 1);
    return CreaTablaSiFalta(b, "Titulo", campos, { { "Titulo", "CdTi", true } });
}

bool CreaOperati(const Base& b)
{
    QList<CampoDef> campos = { texto("ActPas", 1), texto("TerBan", 1) };
    for (const QString& p : kPares)
        campos << texto(p, 2);
    return CreaTablaSiFalta(b, "Operati", campos, { { "Operati", "ActPas, TerBan", true } });
}

bool CreaSubCta(const Base& b, const QString& anno)
{
    // QueKey is 27 wide because it has room for account (12), section (3) and Dstn (12) together;
    // a change to one of those widths must reach it as well.
    QList<CampoDef> campos
        = { texto("QueKey", 27), texto("CdCt", 12), texto("CdSe", 3), texto("Dstn", 12), de("SldIni", "currency") };
    // Gives 24 currency columns, DebFis01 to DebFis12 and then HabFis01 to HabFis12. The month is
    // padded to two digits, so 3 becomes DebFis03.
    for (const char* lado : { "DebFis", "HabFis" })
        for (int m = 1; m <= 12; ++m)
            campos << de(QStringLiteral("%1%2").arg(QLatin1String(lado)).arg(m, 2, 10, QLatin1Char('0')), "currency");
    // One table for each year: anno "08" gives table SubCta08 with its index SUBCTA08.
    const QString tabla = "SubCta" + anno;
    return CreaTablaSiFalta(b, tabla, campos, { { tabla.toUpper(), "QueKey", true } }, "Recno");
}

bool CreaRldMayor(const Base& b)
{
    return CreaTablaSiFalta(b, "RldMayor", { texto("MyorBase", 4), texto("MyorRela", 4) },
        { { "MyorRela", "MyorRela", true }, { "MyorBase", "MyorBase", false } });
}

bool CreaTransforma(const Base& b)
{
    return CreaTablaSiFalta(b, "Transforma", { texto("Old_CdTi", 4), texto("New_CdTi", 5), de("Cola", "integer") },
        { { "Transforma", "New_CdTi, Old_CdTi", false } });
}

namespace
{

// A function of its own: GCC's -O2 flow analysis takes the list temporaries of a
// short-circuit chain for unset.
bool tablaAsien(const Base& b)
{
    return CreaTablaSiFalta(b, "Asien", { texto("CdAs", 2), de("Cola", "integer"), texto("TxAs", 30) },
        { { "CdAs", "CdAs, Cola", true } });
}

} // namespace

bool CreaTodas(const Base& b, const QString& annoAnte, const QString& annoActu)
{
    // The chain stops at the first creator that fails, so the tables after it are not attempted.
    // Transforma is not in the chain; a test that needs it calls CreaTransforma itself.
    return CreaSubCta(b, annoAnte) && CreaSubCta(b, annoActu) && CreaTablaSemaDalVex(b) && tablaAsien(b)
        && simple(b, "Concep", "CdCo", "CONCEP") && CreaCuenta(b) && CreaMovtos(b) && CreaOperati(b)
        && CreaRldMayor(b) && simple(b, "Secion", "CdSe", "SECION") && simple(b, "TipVto", "TipVto", "TIPVTO")
        && simple(b, "TextoClaves", "CdTextoClave", "TEXTOCLAVES") && simple(b, "ContarDalVex", "CdCnt", "Contar")
        && CreaTitulo(b);
}

qint32 AnadeMovto(const Base& b, const QString& cdCt, const QVariant& chafe, const QVariant& pts, const QVariant& doh,
    const QString& cdSe, const QString& dstn, const QString& cdDo, const QVariant& csiCan)
{
    const QString sql = "INSERT INTO " + b.tabla("Movtos")
        + " (CdCt, Chafe, Pts, DoH, CdSe, Dstn, CdDo, CsiCan) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    // A null account is bound as a null value, while an empty but non-null string goes in as text,
    // so a test can store either.
    const QVariantList v = { cdCt.isNull() ? QVariant() : QVariant(cdCt), chafe, pts, doh, cdSe, dstn, cdDo, csiCan };
    if (!Ejecuta(b, sql, v))
        return 0;
    // The highest Recno is taken as the new row's, which holds while no other writer inserts
    // between the two statements. 0 is kept for a failed insert.
    return ValorUnico(b, "SELECT MAX(Recno) FROM " + b.tabla("Movtos")).toInt();
}

bool AnadeTitulo(const Base& b, const QString& cdTi, const QVariant& actPas, const QVariant& terBan,
    const QVariant& operDeHa, const QStringList& pares)
{
    QVariantList v = { cdTi, actPas, terBan, operDeHa };
    // Missing or null entries of pares become null columns and entries past the sixth are ignored.
    // With pares = {"01"}, OperCdSe gets "01" and the other five get null.
    for (int i = 0; i < kPares.size(); ++i)
        v << (i < pares.size() && !pares.at(i).isNull() ? QVariant(pares.at(i)) : QVariant());
    return Ejecuta(b,
        "INSERT INTO " + b.tabla("Titulo") + " (CdTi, ActPas, TerBan, OperDeHa, " + kPares.join(", ")
            + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        v);
}

bool AnadeCuenta(const Base& b, const QString& cdCt, const QString& txCt, const QString& prohibida, const QVariant& notas)
{
    return Ejecuta(b, "INSERT INTO " + b.tabla("Cuenta") + " (CdCt, TxCt, SiNoMovtosProh, NotasBanco) VALUES (?, ?, ?, ?)",
        { cdCt, txCt, prohibida, notas });
}

} // namespace fixtura
} // namespace velmor::prueba
