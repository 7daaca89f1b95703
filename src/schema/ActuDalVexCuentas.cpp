// Table steps of the accounts (Cuenta) and of the ledger titles (Titulo).

#include "core/Estado.h"
#include "core/FunGuia.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "schema/ActuDalVex.h"
#include "schema/ActuDalVexCiclo.h"
#include "schema/CatalogoApertura.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsDalVexTitulos.h"
#include "schema/Siembra.h"

namespace velmor
{

using namespace dalvex;

namespace
{

// Brings the Cuenta and Titulo tables to the layout the program expects and can add one title row.
// Both table steps make the table when it is missing and then run a chain of conversion steps
// through the shared version cycle. Cuenta also gets a check of columns that depend on the build
// and the client, after an upgrade or on a current table. The title step may widen a measure in
// the caller's MedidasDalVex and drop an empty table before the cycle starts. The title row takes
// its rules from Operati, so that table must already hold the matching row.
const QString kCuenta = QStringLiteral("Cuenta");
const QString kTitulo = QStringLiteral("Titulo");

// Decides whether columnasCuenta adds TipoVto or tries to remove the due-date columns. The
// comparison is exact, case included.
bool esClienteConVencimientos(const OpcionesDalVex& o)
{
    return o.aliasCliente == QLatin1String("Dorfel") || o.aliasCliente == QLatin1String("TamVik");
}

// Each step starts at the version where the one before it ends, so a table at 200003 runs only the
// last two. OpCuentaAdo takes the program's version from the last entry, so a new step belongs at
// the end.
QList<PasoVersion> pasosCuenta(const MedidasDalVex& m)
{
    auto campo = [](Cambios& c, const char* nombre, TipoDalVex tipo, const QString& tamano) {
        return c.anadeCampo(kCuenta, QString::fromLatin1(nombre), PalabraTipoDalVex(c.b(), tipo), tamano);
    };
    // There is no WHERE, so every account gets the value. The value is bound, but the column name
    // is joined into the statement and must be a literal.
    auto pon = [](Cambios& c, const char* nombre, const QVariant& valor) {
        return c.sql(QStringLiteral("UPDATE ") + c.b().tabla(kCuenta) + QStringLiteral(" SET ")
                + QString::fromLatin1(nombre) + QStringLiteral(" = ?"),
            { valor });
    };
    const QString xx = QStringLiteral("XX");
    const QString cdCt = QString::number(m.longCdCt);
    const QString cdSe = QString::number(m.longCdSe);
    // The steps run after this function has returned, so they capture the widths and both helpers
    // by copy; references to these locals would dangle.
    return {
        { QStringLiteral("200001"), QStringLiteral("200002"),
            [=](Cambios& c) {
                // The && chain stops at the first failure, and the whole step is then undone.
                // Tpc1DeAmort is set to 0 last because the UPDATE needs the column to exist.
                return campo(c, "NotasBanco", TipoDalVex::Memo, xx)
                    && campo(c, "CtaFondoAmor", TipoDalVex::Texto, cdCt)
                    && campo(c, "CtaGastoAmor", TipoDalVex::Texto, cdCt)
                    && campo(c, "TipoDeAmort", TipoDalVex::Texto, QStringLiteral("2"))
                    && campo(c, "Tpc1DeAmort", TipoDalVex::Simple, xx) && pon(c, "Tpc1DeAmort", 0);
            } },
        { QStringLiteral("200002"), QStringLiteral("200003"),
            [=](Cambios& c) {
                return campo(c, "CdDir", TipoDalVex::Texto, QStringLiteral("3"))
                    && pon(c, "CdDir", QStringLiteral("000"));
            } },
        { QStringLiteral("200003"), QStringLiteral("200204"),
            [=](Cambios& c) { return campo(c, "CdSeDeAmor", TipoDalVex::Texto, cdSe); } },
        // The column check records the last version.
        { QStringLiteral("200204"), QStringLiteral("200205"),
            [=](Cambios& c) {
                // The false after this step keeps 200205 out of the registry: a table coming from
                // 200003 stays recorded as 200204 until OpCuentaAdo has finished its column check.
                return campo(c, "SiNoMovtosProh", TipoDalVex::Texto, QStringLiteral("3"))
                    && pon(c, "SiNoMovtosProh", QStringLiteral("N"));
            },
            false },
    };
}

// Whether any account has a value in the column; a failed read counts as yes.
bool tieneDatos(const QString& campo)
{
    bool ok = false;
    // The cast lets one test serve text and numeric columns. A numeric 0 becomes '0', which is not
    // empty, so it counts as data and keeps the column.
    const QVariant v = ValorUnico(base(),
        QStringLiteral("SELECT 1 FROM ") + base().tabla(kCuenta) + QStringLiteral(" WHERE ") + campo
            + QStringLiteral(" IS NOT NULL AND CAST(") + campo + QStringLiteral(" AS TEXT) <> '' LIMIT 1"),
        {}, &ok);
    return !ok || v.isValid();
}

// The columns of the build and of the client, checked at every opening.
bool columnasCuenta(const MedidasDalVex& m, const OpcionesDalVex& o)
{
    RelojDeArena reloj;
    const Base& b = base();
    if (!AnadeCampoSiFalta(b, kCuenta, QStringLiteral("DirMail"), QStringLiteral("text"), false, 255)
        || !AnadeCampoSiFalta(b, kCuenta, QStringLiteral("FechaFin"), QStringLiteral("date"), false, 255))
        return false;
    // This column belongs only to builds without the old chart.
    if (!m.planViejo
        && !AnadeCampoSiFalta(b, kCuenta, QStringLiteral("AltaPorPlan08"), QStringLiteral("bit"), false, 255))
        return false;
    // These clients leave here, so the removal loop below never touches their columns.
    if (esClienteConVencimientos(o))
        return AnadeCampoSiFalta(b, kCuenta, QStringLiteral("TipoVto"), QStringLiteral("text"), false, 2);
    // Another client's due-date columns go, unless they hold data.
    for (const char* c : { "TipoVto", "NdRbos", "DiasVto1", "DiasMasVtos" }) {
        const QString campo = QString::fromLatin1(c);
        if (!ExisteCampo(b, kCuenta, campo) || tieneDatos(campo))
            continue;
        // A column that cannot be dropped only gives a notice; the loop goes on and the check
        // still succeeds.
        if (!BorraCampo(b, kCuenta, campo))
            MuestraMensaje(QStringLiteral("No se ha podido eliminar campo «") + campo + QStringLiteral("»"),
                vbInformation);
    }
    return true;
}

// A Titulo without any title, outside the old-chart build.
std::optional<bool> tituloVacio()
{
    // A missing table is not reported as empty: there is nothing to drop, and the cycle will
    // create it.
    if (!ExisteTabla(base(), kTitulo))
        return false;
    bool ok = false;
    // Row 0 is not counted as a title, so a table holding only that row is taken as empty. A
    // failed read returns nothing, which keeps it apart from both answers.
    const QVariant v = ValorUnico(base(),
        QStringLiteral("SELECT RECNO FROM ") + base().tabla(kTitulo)
            + QStringLiteral(" WHERE RECNO <> 0 LIMIT 1"),
        {}, &ok);
    if (!ok)
        return std::nullopt;
    return !v.isValid();
}

} // namespace

bool OpCuentaAdo(const MedidasDalVex& m, const OpcionesDalVex& o)
{
    if (!ExisteOCrea(kCuenta, [&] { return CreaTablaCuenta(base(), m); }))
        return false;
    const QList<PasoVersion> pasos = pasosCuenta(m);
    const QString programa = pasos.last().hasta;
    // After an upgrade, still under its lock: the column check, then the program's version.
    // A version outside the chain ran no step and is named first; the chain's last step
    // shows no notice.
    bool actualizada = false;
    // Runs inside ActualizaTabla, so capturing these locals by reference is valid.
    const auto tras = [&](const QString& v) {
        actualizada = true;
        if (v != programa)
            AvisoHecho(kCuenta, v);
        // The columns come before the registry row; if they fail, 200205 is not recorded for a
        // table that lacks them.
        if (!columnasCuenta(m, o))
            return false;
        if (GrabaVersion(kDalVex, kCuenta, programa))
            return true;
        MuestraErrorProducido();
        return false;
    };
    // The builder is left empty because ExisteOCrea has already run, and the done notice is off
    // because tras shows its own.
    if (!ActualizaTabla({ kCuenta, QStringLiteral("OpCuentaAdo"), {}, pasos, false, kDalVex, nullptr, tras }))
        return false;
    // A table found current never reaches tras, so its columns are checked here; after an upgrade
    // the check is not repeated.
    return actualizada || columnasCuenta(m, o);
}

bool OpTituloAdo(MedidasDalVex& m, bool cargaPlan)
{
    if (!m.planViejo) {
        // Raises the title width to at least 60, in the caller's measures and in the stored
        // setting: 40 becomes 60, 80 stays. It must come before the cycle, whose builder reads m.
        if (m.longTxTi < 60) {
            m.longTxTi = 60;
            PonCosaDeGranGuia(
                QStringLiteral("DalVex"), QString(), QStringLiteral("LongTxTi"), QStringLiteral("60"));
        }
        // An empty chart is built anew.
        const auto vacio = tituloVacio();
        if (!vacio) {
            MuestraErrorProducido();
            return false;
        }
        if (*vacio) {
            // Dropped before CicloDalVex, whose existence check then finds no table and calls the
            // builder with the width set above.
            BorraTabla(base(), kTitulo);
            CatalogoCambiado(base());
            PonCosaDeGranGuia(QStringLiteral("DalVex"), QString(),
                QStringLiteral("Plan 08: Generados Titulos"), QStringLiteral("N"));
        }
    }
    return CicloDalVex(
        { kTitulo, QStringLiteral("OpTituloAdo"), [&] { return CreaTablaTitulo(base(), m, cargaPlan); },
            { { QStringLiteral("200001"), QStringLiteral("200002"), [](Cambios& c) {
                   // Column and UPDATE share one step, so a failed UPDATE also takes the column
                   // back and the table stays at 200001.
                   return c.anadeCampo(kTitulo, QStringLiteral("PideAmorti"),
                              PalabraTipoDalVex(c.b(), TipoDalVex::Texto), QStringLiteral("1"))
                       && c.sql(QStringLiteral("UPDATE ") + c.b().tabla(kTitulo)
                               + QStringLiteral(" SET PideAmorti = ?"),
                           { QStringLiteral("") });
               } } } });
}

bool AltaOperativaIvaDiferido(const MedidasDalVex& m)
{
    // This list gives the order of the SELECT, of the target columns and of the copied values, so
    // a name added here reaches all three.
    const QStringList reglas = { "OperCdSe", "OperDstn", "OperCdCo", "OperTxCo", "OperCdDo", "OperVto" };
    const Base& b = base();
    auto q = Consulta(b,
        QStringLiteral("SELECT ActPas, TerBan, ") + reglas.join(QStringLiteral(", "))
            + QStringLiteral(" FROM ") + b.tabla(QStringLiteral("Operati"))
            + QStringLiteral(" WHERE ActPas = ? AND TerBan = ?"),
        { QStringLiteral("P"), QStringLiteral("N") });
    if (!q) {
        MuestraErrorProducido();
        return false;
    }
    if (!q->next()) {
        MuestraMensaje(QStringLiteral("OPERATIVA PARA CUENTAS « P N » NO PREVISTA"), vbExclamation,
            QStringLiteral("Generarla con el programa 'Operati'"));
        return false;
    }
    const QString n = QStringLiteral("N");
    // The values follow the thirteen column names given to Sembrador below, one for one. The fifth
    // is a difference of widths: with longCdCt 10 and longTit4 4 it is 6.
    QVariantList fila
        = { QStringLiteral("4780"), QStringLiteral("Mayor de Iva Diferido"), q->value(0), q->value(1),
              m.longCdCt - m.longTit4, n, n, QStringLiteral("1"), QString(20, QLatin1Char('N')), n, n, n, n };
    // Positions 0 and 1 are ActPas and TerBan, already in the row, so the rules start at 2 and
    // OperVto is read from 7.
    for (int i = 0; i < reglas.size(); ++i)
        fila << q->value(2 + i);
    // All values are in fila by now, so the query can be released before the insert begins.
    q.reset();
    {
        Sembrador s(b, kTitulo,
            QStringList { "CdTi", "TxTi", "ActPas", "TerBan", "LgSubC", "DaAltas", "CodAuto", "UltSubC",
                "PideClaves", "PideDtsBco", "PideNif", "PideAnexBco", "PideAmorti" }
                + reglas,
            { QStringLiteral("CdTi") });
        if (s.siembra(fila) && s.confirma())
            return true;
    }
    MuestraErrorProducido();
    return false;
}

} // namespace velmor
