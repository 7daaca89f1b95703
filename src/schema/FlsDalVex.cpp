/*
 * Builds the tables of the accounting base and works out the built-in account codes they are
 * seeded with. CreaTablasDalVex runs the builders in a fixed order, each only when its table is
 * absent. The builders that describe a table with a DefTablaDalVex hand it to CreaTablaDalVex,
 * which creates the table, its search indexes and its default rows in one transaction, or only
 * adds the missing rows when the table exists. The code helpers widen or convert a ledger and pad
 * it to a full account, and need Transforma built before the tables that use them.
 */
#include "schema/FlsDalVex.h"

#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "schema/CatalogoApertura.h"
#include "schema/FlsDalVexAsientos.h"
#include "schema/FlsDalVexCuentas.h"
#include "schema/FlsDalVexTitulos.h"
#include "schema/Siembra.h"

namespace velmor
{

namespace
{

// Adds the rows whose key is missing; false with the error pending.
bool siembraFilas(const Base& base, const DefTablaDalVex& d, const FilasDalVex& filas)
{
    if (!filas)
        return true;
    const auto lista = filas();
    if (!lista)
        return false;
    if (lista->isEmpty())
        return true;
    // Reached only with at least one row, so a table without defaults never needs camposFila or
    // camposClaveFila.
    Sembrador s(base, d.tabla, d.camposFila, d.camposClaveFila);
    if (!s.listo())
        return false;
    for (const QVariantList& f : *lista)
        if (!s.siembra(f))
            return false;
    return s.confirma();
}

// Whether every default row's key is in the table, asked in one statement per 50
// rows; nothing with the error pending.
std::optional<bool> filasCompletas(const Base& base, const DefTablaDalVex& d, const QList<QVariantList>& lista)
{
    if (lista.isEmpty())
        return true;
    QList<int> clave;
    QStringList condicion;
    for (const QString& c : d.camposClaveFila) {
        // Rows are plain value lists in the order of camposFila, so the position found here is
        // also the position of the key value in each row.
        clave << int(d.camposFila.indexOf(c));
        if (clave.last() < 0)
            return false; // the seeding says which field
        condicion << c + QStringLiteral(" = ?");
    }
    // With no key there is nothing to look up; false sends the caller on to the seeding.
    if (clave.isEmpty())
        return false;
    const QString existe = QStringLiteral("EXISTS (SELECT 1 FROM ") + base.tabla(d.tabla) + QStringLiteral(" WHERE ")
        + condicion.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    constexpr qsizetype kPorSentencia = 50;
    for (qsizetype desde = 0; desde < lista.size(); desde += kPorSentencia) {
        // For 120 rows the statements ask for 50, 50 and 20 keys.
        const qsizetype n = qMin(kPorSentencia, lista.size() - desde);
        QVariantList valores;
        // Row by row and, within a row, in key order: the same order as the ? marks of the
        // repeated EXISTS.
        for (qsizetype i = desde; i < desde + n; ++i)
            for (int k : clave)
                valores << lista[i].value(k);
        // One result row with a column per default row, so a single next() is enough.
        auto q = Consulta(base, QStringLiteral("SELECT ") + QStringList(n, existe).join(QStringLiteral(", ")), valores);
        if (!q || !q->next())
            return std::nullopt;
        for (int i = 0; i < n; ++i)
            if (!q->value(i).toBool())
                return false;
    }
    return true;
}

} // namespace

MedidasDalVex MedidasDalVex::PlanViejo()
{
    // Only these three text lengths and the chart flag differ from the defaults; the code lengths
    // stay, and the caller still has to fill in the years, dates and accounts.
    MedidasDalVex m;
    m.longTxCt = 30;
    m.longTxCo = 20;
    m.longTxTi = 38;
    m.planViejo = true;
    return m;
}

// The words are not interchangeable between engines: "integer" is the short number of the embedded
// engine, whose long one is "long", while the server has "smallint" and "int".
QString PalabraTipoDalVex(const Base& base, TipoDalVex tipo)
{
    // The embedded engine takes the words of the file bases, the server the server's.
    const bool servidor = base.motor() == Motor::PostgreSQL;
    switch (tipo) {
    case TipoDalVex::Texto:
        return servidor ? QStringLiteral("nvarchar") : QStringLiteral("text");
    case TipoDalVex::Memo:
        return servidor ? QStringLiteral("ntext") : QStringLiteral("memo");
    case TipoDalVex::Largo:
        return servidor ? QStringLiteral("int") : QStringLiteral("long");
    case TipoDalVex::Corto:
        return servidor ? QStringLiteral("smallint") : QStringLiteral("integer");
    case TipoDalVex::Simple:
        return servidor ? QStringLiteral("float") : QStringLiteral("single");
    case TipoDalVex::Fecha:
        return servidor ? QStringLiteral("datetime") : QStringLiteral("date");
    case TipoDalVex::Moneda:
        return servidor ? QStringLiteral("money") : QStringLiteral("currency");
    case TipoDalVex::Bit:
        return QStringLiteral("bit");
    }
    return {};
}

CampoDef CampoDalVex(const Base& base, const QString& nombre, TipoDalVex tipo, int tamano)
{
    // A size given for a kind other than Texto is dropped, so callers may leave it out.
    return CampoDef { nombre, PalabraTipoDalVex(base, tipo), tipo == TipoDalVex::Texto ? tamano : 0, {} };
}

// The semaphore's builder adds its row apart from the table: both go in one transaction.
bool CreaSemaforoDalVex(const Base& base)
{
    return CambiaEnTransaccion(base, [&] { return CreaTablaSemaDalVex(base); });
}

CampoDef CampoTextoDalVex(const Base& base, const QString& nombre, int tamano)
{
    return CampoDalVex(base, nombre, TipoDalVex::Texto, tamano);
}

bool CreaTablaDalVex(const Base& base, const DefTablaDalVex& d, const FilasDalVex& filas)
{
    // A table that has its indexes and every default row needs no transaction.
    if (ExisteTabla(base, d.tabla)) {
        if (!IndicesBuscaMinusculas(base, d.tabla)) {
            MuestraErrorProducido();
            return false;
        }
        // No provider counts as an empty list, which filasCompletas reports as complete; a
        // provider that fails leaves completa empty as well, and both failures share the box
        // below.
        const auto lista = filas ? filas() : std::optional<QList<QVariantList>>(QList<QVariantList>());
        const auto completa = lista ? filasCompletas(base, d, *lista) : std::nullopt;
        if (!completa) {
            MuestraErrorProducido();
            return false;
        }
        if (*completa)
            return true;
    }
    {
        // The provider is asked again inside the transaction, so it may run twice in one call and
        // must give the same rows both times.
        Transaccion t(base.sesion());
        if (t.activa()) {
            // An existing table only gets the rows it lacks.
            if (!ExisteTabla(base, d.tabla)) {
                const bool hecha = CreaTablaSiFalta(base, d.tabla, d.campos, d.indices, d.clave);
                if (!hecha) {
                    // No box from here: the builder has already shown its own.
                    CatalogoCambiado(base);
                    return false;
                }
            }
            // The order matters: the rows are added once table and indexes are in place, and the
            // commit is tried only if both steps succeeded.
            if (IndicesBuscaMinusculas(base, d.tabla) && siembraFilas(base, d, filas) && t.confirma())
                return true;
        }
    }
    // Shown once the work is undone, so that no box waits with the base locked.
    CatalogoCambiado(base);
    MuestraErrorProducido();
    return false;
}

bool CompletaTablaDalVex(const Base& base, const DefTablaDalVex& d)
{
    const auto completa = [&] {
        // Fields come before indexes, because an index may cover a field that has just been added.
        for (const CampoDef& c : d.campos)
            if (!AnadeCampoSiFalta(base, d.tabla, c.nombre, c.tipo, false, c.tamano, c.defecto))
                return false;
        // The lookup needs the engine's name for the index, while CreaIndice takes the plain one.
        for (const IndiceDef& i : d.indices)
            if (!ExisteIndice(base, NombreIndiceMotor(d.tabla, i.nombre))
                && !CreaIndice(base, d.tabla, i.nombre, i.campos, i.unico))
                return false;
        return true;
    };
    if (completa())
        return true;
    // The caller undoes what was added: the layout is read again.
    CatalogoCambiado(base);
    return false;
}

QString AmpliaCdTitulo(const QString& codigo, const MedidasDalVex& m)
{
    const QString c = codigo.trimmed();
    // Width of each of the four title levels, as the difference between consecutive cumulative
    // lengths. The defaults 1, 2, 3, 4 give 1, 1, 1, 1, which leaves a code as it is.
    const int anchos[4]
        = { m.longTit1, m.longTit2 - m.longTit1, m.longTit3 - m.longTit2, m.longTit4 - m.longTit3 };
    QString r;
    // Each character is followed by zeros up to the width of its level. With lengths 1, 3, 5, 8
    // the widths are 1, 2, 2, 3 and "4720" becomes "4" "70" "20" "000", that is 47020000. A level
    // of width 0 or less loses its character.
    for (int k = 0; k < 4 && k < c.size(); ++k)
        if (anchos[k] > 0)
            r += QString(c.at(k)) + QString(anchos[k] - 1, QLatin1Char('0'));
    // Whatever follows the four levels is kept without widening.
    if (c.size() > 4)
        r += c.mid(4).trimmed();
    return r;
}

QString MayorPlan08(const Base& base, const MedidasDalVex& m, const QString& mayor)
{
    const QString c = mayor.trimmed();
    // Without Transforma the ledger passes unconverted and no error is raised, so a builder run
    // too early would store old codes.
    if (c.size() < m.longTit4 || !ExisteTabla(base, QStringLiteral("Transforma")))
        return c;
    // Several rows may share an old code; the lowest RECNO decides.
    auto q = Consulta(base,
        QStringLiteral("SELECT New_CdTi FROM ") + base.tabla(QStringLiteral("Transforma"))
            + QStringLiteral(" WHERE Old_CdTi = ? ORDER BY RECNO"),
        { c.left(4) });
    if (!q || !q->next())
        return c;
    const QString nuevo = q->value(0).toString();
    // Only a ledger of exactly longTit4 characters is converted; a longer one comes back whole,
    // even though its first four were found.
    if (nuevo.size() < m.longTit4 || c.size() != m.longTit4)
        return c;
    return nuevo;
}

QString RellenaConCeros(const QString& codigo, int longitud, const QString& final, bool* cabe)
{
    // "4720" with length 12 and ending "1" leaves 12 - 4 - 1 = 7 zeros: 472000000001. Exactly 0
    // still fits; below that the code returns without its ending.
    const qsizetype ceros = longitud - codigo.size() - final.size();
    if (cabe)
        *cabe = ceros >= 0;
    if (ceros < 0)
        return codigo;
    return codigo + QString(ceros, QLatin1Char('0')) + final;
}

QString CuentaDeMayor(const Base& base, const MedidasDalVex& m, const QString& mayor, bool* cabe)
{
    const QString c = m.planViejo ? AmpliaCdTitulo(mayor, m) : MayorPlan08(base, m, mayor);
    return RellenaConCeros(c, m.longCdCt, QStringLiteral("1"), cabe);
}

bool CreaTablasDalVex(const Base& base, const MedidasDalVex& m)
{
    struct Paso {
        QString tabla;
        std::function<bool()> crea;
    };
    // These names must match the ones CreaTablaSubCta forms from the same year, or the existence
    // check would look at another table.
    const QString subCtaAnte = QStringLiteral("SubCta") + m.annoEjerAnte;
    const QString subCtaActu = QStringLiteral("SubCta") + m.annoEjerActu;
    // Transforma goes first because seeding Asien converts its tax ledgers through it. The lambdas
    // hold references to base and m, which is enough as they run before this function returns.
    const QList<Paso> pasos = {
        { QStringLiteral("Transforma"), [&] { return CreaTablaTransforma(base, m); } },
        { QStringLiteral("Operati"), [&] { return CreaTablaOperati(base, m); } },
        { QStringLiteral("Cuenta"), [&] { return CreaTablaCuenta(base, m); } },
        { QStringLiteral("Titulo"), [&] { return CreaTablaTitulo(base, m, true); } },
        { subCtaAnte, [&] { return CreaTablaSubCta(base, m, m.annoEjerAnte); } },
        { subCtaActu, [&] { return CreaTablaSubCta(base, m, m.annoEjerActu); } },
        { QStringLiteral("SemaDalVex"), [&] { return CreaSemaforoDalVex(base); } },
        { QStringLiteral("ContarDalVex"), [&] { return CreaTablaContarDalVex(base, m); } },
        { QStringLiteral("RldMayor"), [&] { return CreaTablaRldMayor(base, m); } },
        { QStringLiteral("Asien"), [&] { return CreaTablaAsien(base, m); } },
        { QStringLiteral("Concep"), [&] { return CreaTablaConcep(base, m); } },
        { QStringLiteral("Movtos"), [&] { return CreaTablaMovtos(base, m); } },
        { QStringLiteral("Secion"), [&] { return CreaTablaSecion(base, m); } },
        { QStringLiteral("TipVto"), [&] { return CreaTablaTipVto(base); } },
        { QStringLiteral("TextoClaves"), [&] { return CreaTablaTextoClaves(base); } },
        { QStringLiteral("TxPorTi"), [&] { return CreaTablaTxPorTi(base, m); } },
        { QStringLiteral("TxPorClv"), [&] { return CreaTablaTxPorClv(base, m); } },
        { QStringLiteral("NumDeAsto"), [&] { return CreaTablaNumDeAsto(base); } },
        { QStringLiteral("ModImpreDalVex"), [&] { return CreaTablaModImpreDalVex(base); } },
        { QStringLiteral("PreciosTransporte"), [&] { return CreaTablaPreciosTransporte(base, m); } },
        { QStringLiteral("ConstantesMod340"), [&] { return CreaTablaConstantesMod340(base, m); } },
    };
    // A table already present is not opened for missing rows here, and a failure does not undo the
    // tables of earlier steps.
    for (const Paso& p : pasos)
        if (!HayTablaOCrea(base, p.tabla, p.crea))
            return false;
    return true;
}

} // namespace velmor
