/*
 * Builds the table of titles, Titulo, and the table of entry rules for each ActPas/TerBan pair,
 * Operati, and loads titles from a text file of fixed 46-byte records. The load completes each new
 * title with rules read from Operati, so that table has to be filled first. cargaTitulos reports
 * how it ended in a Carga, creaYCarga decides from it what is committed, and avisaCarga shows the
 * message once the transaction is closed. In the old chart the titles come from the file;
 * otherwise a registered function generates them. That function, the one that writes the file and
 * the flag of an abandoned generation are state shared by the whole module.
 */
#include "schema/FlsDalVexTitulos.h"

#include "core/ErroresBd.h"
#include "core/FunGuia.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "schema/CatalogoApertura.h"
#include "schema/Siembra.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace velmor
{

namespace
{

const QString kOrigen = QStringLiteral("Velmor");
const QString kTitulo = QStringLiteral("Titulo");
const QString kOperati = QStringLiteral("Operati");
// This order is a contract: the columns of Operati, the SELECT in reglasDe and the list returned
// by ReglasOperatiPorDefecto are matched by position.
const QStringList kReglas = { "OperCdSe", "OperDstn", "OperCdCo", "OperTxCo", "OperCdDo", "OperVto" };

// Both functions stay empty until registered through PonGrabaTitulosTxt and
// PonGeneraTitulosPlan08, so they are tested before each call.
FnGrabaTitulosTxt g_grabaTitulosTxt;
FnGeneraTitulosPlan08 g_generaTitulosPlan08;
bool g_plan08Dejado = false;

// Fields of Titulo in table order.
const QStringList kCamposTitulo = { "CdTi", "TxTi", "ActPas", "TerBan", "LgSubC", "DaAltas", "CodAuto",
    "UltSubC", "PideClaves", "PideDtsBco", "PideNif", "PideAnexBco", "OperDeHa", "OperCdSe", "OperDstn",
    "OperCdCo", "OperTxCo", "OperCdDo", "OperVto", "PideAmorti" };

// UltSubC holds what an account has beyond its title: with longCdCt 9 and longTit4 4 it is 5 wide.
// The layout carries no default rows, since titles come from the file or the generator, and its
// names must match kCamposTitulo, which cargaTitulos writes from.
DefTablaDalVex defTitulo(const Base& b, const MedidasDalVex& m)
{
    const QList<CampoDef> campos
        = { CampoTextoDalVex(b, "CdTi", m.longTit4), CampoTextoDalVex(b, "TxTi", m.longTxTi),
              CampoTextoDalVex(b, "ActPas", 1), CampoTextoDalVex(b, "TerBan", 1),
              CampoDalVex(b, "LgSubC", TipoDalVex::Largo), CampoTextoDalVex(b, "DaAltas", 1),
              CampoTextoDalVex(b, "CodAuto", 1), CampoTextoDalVex(b, "UltSubC", m.longCdCt - m.longTit4),
              CampoTextoDalVex(b, "PideClaves", 20), CampoTextoDalVex(b, "PideDtsBco", 1),
              CampoTextoDalVex(b, "PideNif", 1), CampoTextoDalVex(b, "PideAnexBco", 1),
              CampoTextoDalVex(b, "OperDeHa", 2), CampoTextoDalVex(b, "OperCdSe", 2),
              CampoTextoDalVex(b, "OperDstn", 2), CampoTextoDalVex(b, "OperCdCo", 2),
              CampoTextoDalVex(b, "OperTxCo", 2), CampoTextoDalVex(b, "OperCdDo", 2),
              CampoTextoDalVex(b, "OperVto", 2), CampoTextoDalVex(b, "PideAmorti", 1) };
    return { kTitulo, campos, { { "Titulo", "CdTi", true } } };
}

// ---- Loading Titulos.Txt ----

constexpr int kLargoRegistro = 46;

// Records of a file: its length over 46, rounded half to even.
qsizetype numeroDeRegistros(qsizetype bytes)
{
    // A few stray bytes at the end add no record: 140 bytes are 3 records and 2 over, so 3. With
    // 165 bytes, 27 are over, more than half, so 4. Exactly half goes to the even number: 115
    // bytes give 2 and 161 give 4.
    qsizetype n = bytes / kLargoRegistro;
    const qsizetype resto = bytes % kLargoRegistro;
    if (2 * resto > kLargoRegistro || (2 * resto == kLargoRegistro && n % 2 == 1))
        ++n;
    return n;
}

bool fallaFichero(std::int32_t numero, const QString& descripcion)
{
    PonErr(numero, kOrigen, descripcion);
    MuestraErrorProducido();
    return false;
}

// The file's bytes; nothing, after the error box, when it is missing or unreadable.
std::optional<QByteArray> leeTitulosTxt(const QString& fichero)
{
    // A missing file gets one chance to be written by the registered function. Its existence is
    // tested again below, so a function that wrote nothing ends in error 53.
    if (!fichero.isEmpty() && !QFileInfo::exists(fichero) && g_grabaTitulosTxt)
        g_grabaTitulosTxt(fichero);
    QFile f(fichero);
    if (fichero.isEmpty() || !f.exists()) {
        fallaFichero(53, QStringLiteral("No se ha encontrado el fichero «") + fichero + QStringLiteral("»"));
        return std::nullopt;
    }
    QByteArray datos;
    if (f.open(QIODevice::ReadOnly))
        datos = f.readAll();
    // Catches both a file that did not open and a read that broke off, so a partial chart is not
    // loaded. An empty file is no error: it gives no records.
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        fallaFichero(75, QStringLiteral("Error de acceso al fichero «") + fichero + QStringLiteral("»"));
        return std::nullopt;
    }
    return datos;
}

// SinReglas and SinPides stop on a kind of title the program has no data for, and what was written
// before may be kept. Duplicado and Error are failures of the base, after which nothing is
// committed.
enum class Parada { Ninguna, SinReglas, SinPides, Duplicado, Error };

// The pair is filled in only when the stop is due to a kind of title. The defaults let the other
// results be built from the Parada alone.
struct Carga {
    Parada parada = Parada::Ninguna;
    QString actPas = {};
    QString terBan = {};
};

// Entry rules of a kind, read once per kind; nothing with the error pending.
std::optional<std::optional<QVariantList>> reglasDe(const Base& base,
    QHash<QString, std::optional<QVariantList>>& cache, const QString& actPas, const QString& terBan)
{
    // The separator keeps apart pairs with an empty half: A with nothing and nothing with A would
    // otherwise share a key.
    const QString clave = actPas + QLatin1Char('\n') + terBan;
    if (const auto it = cache.constFind(clave); it != cache.constEnd())
        return *it;
    auto q = Consulta(base,
        QStringLiteral("SELECT ") + kReglas.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
            + base.tabla(kOperati) + QStringLiteral(" WHERE ActPas = ? AND TerBan = ?"),
        { actPas, terBan });
    // The outer optional is empty when the query failed, the inner one when the kind has no row in
    // Operati; the caller must test them in that order. A failed query is not cached.
    if (!q)
        return std::nullopt;
    std::optional<QVariantList> r;
    if (q->next()) {
        QVariantList v;
        for (int i = 0; i < kReglas.size(); ++i)
            v << q->value(i);
        r = v;
    }
    cache.insert(clave, r);
    return r;
}

// Reads the error that a failed confirma left in Err, so it must be called before anything else
// can change it.
Parada paradaDeEscritura()
{
    return Err().numero == ErrClaveDuplicada ? Parada::Duplicado : Parada::Error;
}

// Adds the titles of the file whose code is missing, in the caller's transaction. A kind
// without rules or flags stops the load with the titles before it written.
Carga cargaTitulos(const Base& base, const MedidasDalVex& m, const QByteArray& datos)
{
    Sembrador s(base, kTitulo, kCamposTitulo, { QStringLiteral("CdTi") });
    if (!s.listo())
        return { Parada::Error };
    // Confirms the titles added before the stop. If that fails, the write error is reported
    // instead of the kind, as it is the more serious of the two. Whether they stay is still up to
    // the transaction in creaYCarga.
    const auto para = [&](Parada p, const QString& actPas, const QString& terBan) {
        return s.confirma() ? Carga { p, actPas, terBan } : Carga { paradaDeEscritura() };
    };
    QStringDecoder ansi("windows-1252");
    QHash<QString, std::optional<QVariantList>> cache;
    const qsizetype n = numeroDeRegistros(datos.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The last record may be short: what is missing reads as blanks.
        const QByteArray bytes
            = datos.mid(i * kLargoRegistro, kLargoRegistro).leftJustified(kLargoRegistro, ' ');
        // Both encodings use one byte per character, so the positions below are also byte
        // positions. Latin-1 serves when the converter is not available; accented letters are the
        // same in both.
        const QString reg = ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
        // The record holds the code in positions 0 to 3, ActPas in 4, TerBan in 5 and the name in
        // 6 to 43. The last two positions are not used.
        const QString cdTi = AmpliaCdTitulo(reg.left(4), m);
        const auto hay = s.existe({ cdTi });
        if (!hay)
            return { Parada::Error };
        // A title already stored is left as it is, before its kind is even looked at. A load
        // repeated after completing Operati therefore goes on from where it stopped.
        if (*hay)
            continue;
        const QString apCrudo = reg.mid(4, 1);
        const QString tbCrudo = reg.mid(5, 1);
        const QString actPas = apCrudo.trimmed();
        const QString terBan = tbCrudo.trimmed();
        QVariantList fila(kCamposTitulo.size());
        fila[0] = cdTi;
        fila[1] = reg.mid(6, 38).trimmed();
        fila[2] = actPas;
        fila[3] = terBan;
        // Only codes of the full title length get rules and flags. Others are stored with the
        // first four fields, and the rest of the row stays as invalid QVariants.
        if (cdTi.size() == m.longTit4) {
            const auto reglas = reglasDe(base, cache, actPas, terBan);
            if (!reglas)
                return { Parada::Error };
            if (!*reglas)
                return para(Parada::SinReglas, actPas, terBan);
            fila[kCamposTitulo.indexOf(QStringLiteral("OperDeHa"))] = QStringLiteral("00");
            for (int r = 0; r < kReglas.size(); ++r)
                fila[kCamposTitulo.indexOf(kReglas[r])] = (**reglas)[r];
            // These fields are set by position, from LgSubC to PideClaves, so a change in the
            // order of kCamposTitulo must be carried here. PideClaves takes one letter for each of
            // its 20 characters.
            fila[4] = 0;
            fila[5] = QStringLiteral("S");
            fila[6] = QStringLiteral("N");
            fila[7] = QStringLiteral("");
            fila[8] = QString(20, QLatin1Char('N'));
            // The flags of the kind as the file has it, blanks kept.
            const QString pides = DimePidesPorDefecto(apCrudo, tbCrudo);
            // The order of the letters, not of the table, where PideDtsBco comes before PideNif.
            // For kind P/T the letters SNSN mean PideNif S, PideDtsBco N, PideAnexBco S and
            // PideAmorti N.
            const char* campos[] = { "PideNif", "PideDtsBco", "PideAnexBco", "PideAmorti" };
            for (int p = 0; p < 4; ++p) {
                const QString letra = pides.mid(p, 1);
                // A TerBan that is not foreseen gives XXXX and stops here at the first letter,
                // before its row is inserted.
                if (letra != QLatin1String("S") && letra != QLatin1String("N"))
                    return para(Parada::SinPides, actPas, terBan);
                fila[kCamposTitulo.indexOf(QString::fromLatin1(campos[p]))] = letra;
            }
        }
        s.inserta(fila);
    }
    if (!s.confirma())
        return { paradaDeEscritura() };
    return {};
}

// Tells why a load stopped, once its work is undone.
bool avisaCarga(const Carga& c)
{
    const QString titulo = QStringLiteral("Combinación ActPas/Terban NO PREVISTA");
    switch (c.parada) {
    case Parada::Ninguna:
        return true;
    case Parada::SinReglas:
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Dentro del fichero 'Txt', existe un")
                + SaltosDeLinea(1) + QStringLiteral("un titulo con una combinación") + SaltosDeLinea(1)
                + QStringLiteral("ActPas/TerBan = <") + c.actPas + c.terBan + QStringLiteral("> no prevista")
                + SaltosDeLinea(4) + QStringLiteral("Generar dicha combinación con el programa 'Operati'")
                + SaltosDeLinea(1) + QStringLiteral("del Menu de Mantenimientos, finalizar la aplicación, y")
                + SaltosDeLinea(1) + QStringLiteral("con el Access, borrar la tabla de Titulos")
                + SaltosDeLinea(4),
            vbExclamation, titulo);
        break;
    case Parada::SinPides:
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("En el fichero de Titulos, existe una")
                + SaltosDeLinea(1) + QStringLiteral("combinación Activo/Terban NO PREVISTA")
                + SaltosDeLinea(4) + QStringLiteral("Repasar los Txt con el formulario") + SaltosDeLinea(1)
                + QStringLiteral("NEWTITULOS, en menu 'Reservados'") + SaltosDeLinea(4),
            vbExclamation, titulo);
        break;
    case Parada::Duplicado:
        MuestraMensaje(QStringLiteral("Existen Códigos Duplicados"), vbInformation);
        break;
    case Parada::Error:
        MuestraErrorProducido();
        break;
    }
    return false;
}

// Builds the table (when conTabla) and loads the file in one transaction: a new table
// stays only with its whole chart; a load into an existing table that stops keeps the
// titles stored before the stop.
bool creaYCarga(const Base& base, const MedidasDalVex& m, const QString& fichero, bool conTabla)
{
    // The file is read before the transaction opens, so neither the function that writes it nor an
    // error box runs with the base held.
    const auto datos = leeTitulosTxt(fichero);
    if (!datos)
        return false;
    Carga c;
    {
        // The inner block ends the transaction before avisaCarga opens a box, so what was not
        // confirmed is undone by then.
        Transaccion t(base.sesion());
        if (!t.activa()) {
            c.parada = Parada::Error;
        } else {
            if (conTabla) {
                const DefTablaDalVex d = defTitulo(base, m);
                const bool hecha = CreaTablaSiFalta(base, d.tabla, d.campos, d.indices, d.clave);
                if (!hecha) {
                    CatalogoCambiado(base);
                    return false;
                }
            }
            c = conTabla && !IndicesBuscaMinusculas(base, kTitulo) ? Carga { Parada::Error } : cargaTitulos(base, m, *datos);
            // A complete load is confirmed in both cases. A stop for an unforeseen kind is
            // confirmed only in an existing table; with a table created here, the table and its
            // titles go together. Duplicates and errors are not confirmed in either case.
            const bool parada = c.parada == Parada::SinReglas || c.parada == Parada::SinPides;
            if ((c.parada == Parada::Ninguna || (parada && !conTabla)) && !t.confirma())
                c.parada = Parada::Error;
        }
    }
    return avisaCarga(c);
}

} // namespace

QString DimePidesPorDefecto(const QString& actPas, const QString& terBan)
{
    // The columns of the three tables below follow this order. A/I reads the third column of
    // kActivo, NNSN. An ActPas other than A or P is not rejected but uses kOtros.
    const QStringList tipos = { "T", "B", "I", "N" };
    const qsizetype col = tipos.indexOf(terBan);
    if (col < 0 || terBan.isEmpty())
        return QStringLiteral("XXXX");
    static const char* const kActivo[] = { "SSSN", "SSSN", "NNSN", "NNSN" };
    static const char* const kPasivo[] = { "SNSN", "SSSN", "NNNN", "NNNN" };
    static const char* const kOtros[] = { "NNNN", "NNNN", "NNNN", "NNSN" };
    const char* const* tabla = actPas == QLatin1String("A") ? kActivo
        : actPas == QLatin1String("P")                      ? kPasivo
                                                            : kOtros;
    return QString::fromLatin1(tabla[col]);
}

QVariantList ReglasOperatiPorDefecto(const QString& actPas, const QString& terBan, int comoCdSe, int comoDstn)
{
    const QVariant nada;
    // An unforeseen TerBan gets six empty values, so the row keeps its length and the positions of
    // kReglas still hold.
    if (!QStringList { "T", "B", "I", "N" }.contains(terBan))
        return QVariantList(kReglas.size());
    const bool balance = actPas == QLatin1String("A") || actPas == QLatin1String("P");
    // Assets and liabilities ask for sections (destinations) only at 2, the rest from 1.
    auto regla = [&](int como) -> QVariant {
        if (como == 2 || (como == 1 && !balance))
            return QStringLiteral("SS");
        if (como == 0 || como == 1)
            return QStringLiteral("NN");
        return nada;
    };
    // Only the T kinds of assets and liabilities differ from LL in these two rules, and they
    // mirror each other: SL and AL against LS and LA.
    QString cdDo = QStringLiteral("LL");
    QString vto = QStringLiteral("LL");
    if (terBan == QLatin1String("T") && actPas == QLatin1String("A")) {
        cdDo = QStringLiteral("SL");
        vto = QStringLiteral("AL");
    } else if (terBan == QLatin1String("T") && actPas == QLatin1String("P")) {
        cdDo = QStringLiteral("LS");
        vto = QStringLiteral("LA");
    }
    // In the order of kReglas. For A/T with comoCdSe 2 and comoDstn 1 the result is SS, NN, LL,
    // LL, SL, AL; G/N with the same values gives SS, SS and four LL.
    return { regla(comoCdSe), regla(comoDstn), QStringLiteral("LL"), QStringLiteral("LL"), cdDo, vto };
}

// Adds the rules of a single pair, for instance one that stopped a load as SinReglas. It shows no
// message: on false, telling the user is left to the caller.
bool AltaOperatiPorDefecto(
    const Base& base, const QString& actPas, const QString& terBan, int comoCdSe, int comoDstn)
{
    Sembrador s(base, kOperati, QStringList { "ActPas", "TerBan" } + kReglas, { "ActPas", "TerBan" });
    return s.siembra(QVariantList { actPas, terBan } + ReglasOperatiPorDefecto(actPas, terBan, comoCdSe, comoDstn))
        && s.confirma();
}

bool CreaTablaOperati(const Base& base, const MedidasDalVex& m)
{
    QList<CampoDef> campos = { CampoTextoDalVex(base, "ActPas", 1), CampoTextoDalVex(base, "TerBan", 1) };
    for (const QString& r : kReglas)
        campos << CampoTextoDalVex(base, r, 2);
    const DefTablaDalVex d { kOperati, campos, { { "Operati", "ActPas,TerBan", true } },
        QStringLiteral("RECNO"), QStringList { "ActPas", "TerBan" } + kReglas, { "ActPas", "TerBan" } };
    return CreaTablaDalVex(base, d, [&] {
        QList<QVariantList> r;
        for (const char* par : { "AT", "AB", "AI", "AN", "PT", "PB", "PI", "PN", "GN", "JN" }) {
            const QString ap = QString(QLatin1Char(par[0]));
            const QString tb = QString(QLatin1Char(par[1]));
            // J/N belongs to the new chart alone, so the old one gets nine pairs and the new one
            // ten.
            if (ap == QLatin1String("J") && m.planViejo)
                continue;
            r << QVariantList { ap, tb } + ReglasOperatiPorDefecto(ap, tb, m.comoCdSe, m.comoDstn);
        }
        return std::optional(r);
    });
}

bool CreaTablaTitulo(const Base& base, const MedidasDalVex& m, bool cargaPlan)
{
    // The old chart ignores cargaPlan: table and file go in together or not at all.
    if (m.planViejo)
        return creaYCarga(base, m, m.ficheroTitulos, true);
    g_plan08Dejado = false;
    // A table another workstation made meanwhile is its own: never dropped here.
    const bool ajena = ExisteTabla(base, kTitulo);
    // The existence of the table was noted above, before this call, because afterwards it exists
    // either way and its origin could no longer be told.
    if (!CreaTablaDalVex(base, defTitulo(base, m)))
        return false;
    // The generator runs only when asked for and registered, and with the table already in place.
    // Without it, the new empty table counts as success.
    if (!cargaPlan || !g_generaTitulosPlan08 || g_generaTitulosPlan08())
        return true;
    if (ajena) {
        g_plan08Dejado = true;
        return false;
    }
    // The mark is set to N before the table is dropped, so it is in place whichever way the drop
    // ends.
    PonCosaDeGranGuia(QStringLiteral("DalVex"), QString(), QStringLiteral("Plan 08: Generados Titulos"),
        QStringLiteral("N"));
    const bool borrada = BorraTabla(base, kTitulo);
    CatalogoCambiado(base);
    if (borrada) {
        MuestraMensaje(QStringLiteral("No se ha generado la tabla de Títulos"), vbInformation);
        g_plan08Dejado = true;
        return false;
    }
    // A table without its chart that cannot be removed ends the program. TerminaPrograma must not
    // return, since no value is returned after it.
    MuestraMensaje(QStringLiteral("No se ha podido eliminar la tabla «Titulo»"), vbInformation);
    MuestraMensaje(QStringLiteral("Finaliza la aplicación"), vbInformation);
    TerminaPrograma();
}

// Creates nothing: Titulo and Operati must already exist.
bool CargaTitulosDeTxt(const Base& base, const MedidasDalVex& m, const QString& fichero)
{
    return creaYCarga(base, m, fichero, false);
}

// The swap leaves the previous function in f and returns it, so a caller can put it back later.
FnGrabaTitulosTxt PonGrabaTitulosTxt(FnGrabaTitulosTxt f)
{
    std::swap(f, g_grabaTitulosTxt);
    return f;
}

// Tells a CreaTablaTitulo that failed because the generator did not finish from one that failed to
// build the table. The flag is cleared by the next call for the new chart, so ask right after the
// failure.
bool ConversionPlan08Dejada()
{
    return g_plan08Dejado;
}

FnGeneraTitulosPlan08 PonGeneraTitulosPlan08(FnGeneraTitulosPlan08 f)
{
    std::swap(f, g_generaTitulosPlan08);
    return f;
}

} // namespace velmor
