/*
 * Describes the small master tables of the accounting base and reads, checks and writes the two
 * sets that have rules of their own. The Ficha functions name a table with its key and data
 * fields, and the Controla functions return a warning, or nothing when the data pass. Key captions
 * and Operati rules follow one cycle: a Lee function fetches the stored row, and a Graba function
 * receives the new values together with the loaded ones and hands both to GrabaFichaBajoSemaforo.
 * Both sets are handled by position, so field lists, defaults and values must keep the same order.
 */
#include "ledger/FunFicherosConta.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

namespace velmor
{

namespace
{

// Builds TxClv00 to TxClv19, padded to two digits. GrabaTextosClaves splits the result at the same
// comma and blank to get the field names back, so the separator must match in both places.
QString columnasClaves()
{
    QStringList c;
    for (int i = 0; i < 20; ++i)
        c << QStringLiteral("TxClv%1").arg(i, 2, 10, QLatin1Char('0'));
    return c.join(QStringLiteral(", "));
}

// Table and key field of the captions of a title, or of the general row.
std::pair<QString, QString> filaClaves(const QString& cdTi)
{
    if (cdTi.isEmpty())
        return { QStringLiteral("TextoClaves"), QStringLiteral("CdTextoClave") };
    return { QStringLiteral("TxPorTi"), QStringLiteral("CdTi") };
}

AvisoFichero informa(const QString& texto, AvisoFichero::Marco marco)
{
    return AvisoFichero { texto, texto, vbInformation, marco, 1 };
}

} // namespace

FichaTabla FichaSecion()
{
    return { Estado().ConexionDalVex, QStringLiteral("Secion"), { QStringLiteral("CdSe") },
        { QStringLiteral("TxSe") } };
}

// An empty optional means there is no objection; otherwise the caller gets the warning ready to
// show.
std::optional<AvisoFichero> ControlaSecion(const QString& txSe)
{
    if (txSe.isEmpty())
        return informa(QStringLiteral("Indicar Nombre de la Sección"), AvisoFichero::Marco65);
    return std::nullopt;
}

FichaTabla FichaTipVto()
{
    return { Estado().ConexionDalVex, QStringLiteral("TipVto"), { QStringLiteral("TipVto") },
        { QStringLiteral("TxTipVto"), QStringLiteral("ClaseVencimiento") } };
}

// The description is checked first, so when both are missing the user is told of the description
// alone. A description of blanks counts as missing. A missing class sets foco to 2 in place of the
// value informa gives.
std::optional<AvisoFichero> ControlaTipVto(const QString& txTipVto, const QString& clase)
{
    if (txTipVto.trimmed().isEmpty())
        return informa(QStringLiteral("Indicar Descripción Tipo Vencimiento"), AvisoFichero::Marco65);
    if (clase.isEmpty()) {
        AvisoFichero a = informa(QStringLiteral("Indicar Clase del Tipo de Vencimiento"), AvisoFichero::Marco65);
        a.foco = 2;
        return a;
    }
    return std::nullopt;
}

FichaTabla FichaConcep()
{
    return { Estado().ConexionDalVex, QStringLiteral("Concep"), { QStringLiteral("CdCo") },
        { QStringLiteral("TxCo") } };
}

std::optional<AvisoFichero> ControlaConcep(const QString& txCo)
{
    if (txCo.isEmpty())
        return informa(QStringLiteral("Indicar Descripción del Concepto"), AvisoFichero::Marco43);
    return std::nullopt;
}

QString PrimeraMayuscula(const QString& caja, const QString& tecla)
{
    return caja.isEmpty() ? tecla.toUpper() : tecla;
}

std::optional<QStringList> LeeTextosClaves(const QString& cdTi, bool* ok)
{
    const Base& b = Estado().ConexionDalVex;
    const auto [tabla, clave] = filaClaves(cdTi);
    // GrabaTextosClaves uses the same fixed key T for the general row; if the two differed, a
    // saved row would not be found again.
    const QString valor = cdTi.isEmpty() ? QStringLiteral("T") : cdTi;
    auto q = Consulta(b, "SELECT " + columnasClaves() + " FROM " + b.tabla(tabla) + " WHERE " + clave + " = ?", { valor });
    // Set before a row is looked for: a query that ran but found nothing returns nullopt with ok
    // true, which tells a missing row from a failed read.
    if (ok)
        *ok = q.has_value();
    if (!q || !q->next())
        return std::nullopt;
    QStringList r;
    // A null column becomes an empty text, so a found row gives twenty entries.
    for (int i = 0; i < 20; ++i)
        r << q->value(i).toString();
    return r;
}

ResultadoGraba GrabaTextosClaves(const QString& cdTi, const QStringList& textos,
    const std::optional<QStringList>& cargados, QString* campo)
{
    const auto [tabla, clave] = filaClaves(cdTi);
    const FichaTabla f { Estado().ConexionDalVex, tabla, { clave }, columnasClaves().split(QStringLiteral(", ")) };
    QVariantList valores;
    // value(i) gives an empty text past the end, so a short list still yields one value for each
    // of the twenty fields.
    for (int i = 0; i < 20; ++i)
        valores << textos.value(i);
    // Stays empty when nothing was loaded, which is how the saving code learns that the row has to
    // be added rather than changed.
    std::optional<QVariantList> mostrados;
    if (cargados)
        mostrados = QVariantList(cargados->begin(), cargados->end());
    return GrabaFichaBajoSemaforo(QStringLiteral("GrabaTextosClaves"), f,
        { cdTi.isEmpty() ? QStringLiteral("T") : cdTi }, valores, mostrados, campo);
}

// The index counts from 0, and entries beyond the end of the list count as empty: three filled
// captions and nothing more give 3.
int PrimeraClaveVacia(const QStringList& textos)
{
    for (int i = 0; i < 20; ++i)
        if (textos.value(i).isEmpty())
            return i;
    return -1;
}

QString TeclaTextoClave(const QString& caja, bool todoSeleccionado, const QString& tecla)
{
    if (caja.isEmpty() || todoSeleccionado || caja.endsWith(QLatin1Char(' ')))
        return tecla.toUpper();
    return tecla;
}

const QStringList& CamposOperati()
{
    // The position in this list is the rule number used by LetraOperatiValida, OperatiPorDefecto,
    // MezclaOperati and LeeOperati. Reordering it without them would put letters into the wrong
    // field.
    static const QStringList c { QStringLiteral("OperCdSe"), QStringLiteral("OperDstn"), QStringLiteral("OperCdCo"),
        QStringLiteral("OperTxCo"), QStringLiteral("OperCdDo"), QStringLiteral("OperVto") };
    return c;
}

// A is accepted for rule 5 but not for the others, and S the other way round; N and L are valid in
// both sets.
bool LetraOperatiValida(int regla, QChar letra)
{
    return QStringView(regla == 5 ? u"EANL" : u"SNL").contains(letra);
}

// Each rule is a pair of letters. For "A" with sections at 1 and destinations at 2 the result is
// NN, SS, LL, SS, SL, AL: value 1 gives SS only to "G", and "A" sets its own document and due date
// pairs.
QStringList OperatiPorDefecto(const QString& actPas, int comoCdSe, int comoDstn)
{
    auto uso = [&](int como) {
        if (como == 0)
            return QStringLiteral("NN");
        if (como == 1)
            return actPas == QLatin1String("G") ? QStringLiteral("SS") : QStringLiteral("NN");
        return QStringLiteral("SS");
    };
    QString doc = QStringLiteral("NN");
    QString vto = QStringLiteral("NN");
    if (actPas == QLatin1String("A")) {
        doc = QStringLiteral("SL");
        vto = QStringLiteral("AL");
    } else if (actPas == QLatin1String("P")) {
        doc = QStringLiteral("LS");
        vto = QStringLiteral("LA");
    }
    return { uso(comoCdSe), uso(comoDstn), QStringLiteral("LL"), QStringLiteral("SS"), doc, vto };
}

// Needs six defaults of at least two letters, since both positions are overwritten in place. Over
// a default SL, a stored "XN" gives SN because X is no option, and a single "N" gives NN because
// it is both first and last letter.
QStringList MezclaOperati(const QStringList& porDefecto, const QVariantList& guardados)
{
    QStringList r = porDefecto;
    for (int i = 0; i < 6; ++i) {
        const QVariant& v = guardados.value(i);
        const QString t = v.isNull() ? QString() : v.toString();
        if (t.isEmpty())
            continue;
        if (LetraOperatiValida(i, t.front()))
            r[i][0] = t.front();
        if (LetraOperatiValida(i, t.back()))
            r[i][1] = t.back();
    }
    return r;
}

std::optional<QVariantList> LeeOperati(const QString& actPas, const QString& terBan, bool* ok)
{
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b,
        "SELECT " + CamposOperati().join(QStringLiteral(", ")) + " FROM " + b.tabla(QStringLiteral("Operati"))
            + " WHERE ActPas = ? AND TerBan = ?",
        { actPas, terBan });
    if (ok)
        *ok = q.has_value();
    if (!q || !q->next())
        return std::nullopt;
    // Kept as variants so that a null stays distinct from an empty text when GrabaOperati passes
    // these values back as the loaded ones.
    QVariantList r;
    for (int i = 0; i < 6; ++i)
        r << q->value(i);
    return r;
}

ResultadoGraba GrabaOperati(const QString& actPas, const QString& terBan, const QStringList& reglas,
    const std::optional<QVariantList>& cargados, QString* campo)
{
    // The key fields are ActPas and then TerBan, and the key values below must follow that order.
    const FichaTabla f { Estado().ConexionDalVex, QStringLiteral("Operati"),
        { QStringLiteral("ActPas"), QStringLiteral("TerBan") }, CamposOperati() };
    return GrabaFichaBajoSemaforo(QStringLiteral("GrabaOperati"), f, { actPas, terBan },
        QVariantList(reglas.begin(), reglas.end()), cargados, campo);
}

ResultadoAnula AnulaOperati(const QString& actPas, const QString& terBan)
{
    const Base& b = Estado().ConexionDalVex;
    // The count tells a deleted row from one that was already gone: no rows is Desaparecido, while
    // Fallo is kept for a statement that did not run.
    int filas = 0;
    if (!Ejecuta(b, "DELETE FROM " + b.tabla(QStringLiteral("Operati")) + " WHERE ActPas = ? AND TerBan = ?",
            { actPas, terBan }, &filas))
        return ResultadoAnula::Fallo;
    return filas > 0 ? ResultadoAnula::Anulado : ResultadoAnula::Desaparecido;
}

// The second part carries its own conjunction, because Spanish turns Y into E before an i sound:
// "A" with "T" gives CUENTAS DE ACTIVO Y TERCEROS, with "I" CUENTAS DE ACTIVO E INMOVILIZADO.
// Unknown letters fall back to INDEFINIDAS.
QString TituloOperati(const QString& actPas, const QString& terBan)
{
    QString a = QStringLiteral("CUENTAS INDEFINIDAS ");
    if (actPas == QLatin1String("A"))
        a = QStringLiteral("CUENTAS DE ACTIVO ");
    else if (actPas == QLatin1String("P"))
        a = QStringLiteral("CUENTAS DE PASIVO ");
    else if (actPas == QLatin1String("G"))
        a = QStringLiteral("CUENTAS DE GESTION ");
    QString t = QStringLiteral("E INDEFINIDAS");
    if (terBan == QLatin1String("T"))
        t = QStringLiteral("Y TERCEROS");
    else if (terBan == QLatin1String("B"))
        t = QStringLiteral("Y BANCOS");
    else if (terBan == QLatin1String("I"))
        t = QStringLiteral("E INMOVILIZADO");
    else if (terBan == QLatin1String("N"))
        t = QStringLiteral("Y NORMALES");
    return QString(5, QLatin1Char(' ')) + a + t + QString(6, QLatin1Char(' '));
}

} // namespace velmor
