/*
 * Brings the stored column rows of a report into line with the fields of the open work table, and
 * lists, deletes and measures its variants. A stored code is 14 characters for the report plus one
 * for the variant: AdecuaColumnasInforme and TraeVariantesInforme look rows up by the first 14,
 * while HayColumnasInforme, BorraInforme and GrabaAnchoInforme match the whole code. The column
 * check runs adecuaVariantes once to read and, when a change is due, again to write.
 * GrabaAnchoInforme and CuentaPaginasListado work from the shared EstadoListado(), which must be
 * filled beforehand.
 */
#include "reports/FunListado.h"

#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/Impresora.h"
#include "reports/ComodosListado.h"
#include "reports/ImpresionListado.h"
#include "reports/ImprimeListado.h"
#include "reports/SentenciaInforme.h"

#include <QMetaType>
#include <algorithm>

namespace velmor
{

namespace
{

const Base& store() { return Estado().ConexionBaseList; }

// Type number of a value read from a table made elsewhere.
int tipoDeValor(int metaTipo)
{
    // These numbers are the ones DefineColumnaCampo switches on. A type not listed, such as a
    // double, becomes 7 and there falls to the default: an N column 8 wide with 2 decimals.
    switch (metaTipo) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return 8;
    case QMetaType::QString:
        return 10;
    case QMetaType::Int:
    case QMetaType::LongLong:
        return 4;
    case QMetaType::Bool:
        return 1;
    default:
        return 7;
    }
}

} // namespace

QString ImpresoraInicialListado()
{
    const QString d = ImpresoraPorDefecto();
    return d.isEmpty() ? kImpresoraPdf : d;
}

int& OrientacionElegida()
{
    static int o = 1;
    return o;
}

QVariantList& OpcionesListado()
{
    static QVariantList o;
    return o;
}

QString MascaraNumerosDeOpciones(const QVariantList& opciones)
{
    // ok stays false when the list has fewer than three elements, so a missing option gives the
    // same mask as a text that is no number.
    bool ok = false;
    const int n = opciones.size() > 2 ? opciones.at(2).toInt(&ok) : 0;
    if (!ok || n <= 0)
        return QStringLiteral("#,##0");
    // One decimal gives "#,##0.0" and three give "#,##0.##0".
    return QStringLiteral("#,##0.") + QString(n - 1, QLatin1Char('#')) + QLatin1Char('0');
}

// A code of 15 characters loses its variant, and a short one is filled up so that it equals what
// substr(Codinforme, 1, 14) yields in the queries.
QString PrefijoInforme(const QString& codigo) { return codigo.left(14).leftJustified(14, QLatin1Char(' ')); }

ColumnaDeCampo DefineColumnaCampo(int tipoCampo, int tamanoTexto)
{
    switch (tipoCampo) {
    case 8:
        return { QStringLiteral("D"), 10, 0 };
    case 10:
        return { QStringLiteral("C"), tamanoTexto, 0 };
    case 11:
    case 12:
        // Binary and memo fields get width 0, which keeps them out of the sum in GrabaAnchoInforme
        // and makes TraeColumnasInforme store -1 for them.
        return { QStringLiteral("C"), 0, 0 };
    case 4:
        return { QStringLiteral("N"), 4, 0 };
    case 3:
        return { QStringLiteral("N"), 2, 0 };
    case 1:
        return { QStringLiteral("N"), 1, 0 };
    case 2:
        return { QStringLiteral("N"), 1, 2 };
    case 6:
        return { QStringLiteral("N"), 4, 2 };
    default: // currency, double and the rest
        return { QStringLiteral("N"), 8, 2 };
    }
}

QList<CampoListado> CamposComodoListado()
{
    QList<CampoListado> campos;
    const QList<CampoComodo> declarados = CamposComodo(TablaComodoListado());
    if (!declarados.isEmpty()) {
        for (const CampoComodo& c : declarados)
            campos.append({ c.nombre, c.tipo, c.tamano });
        return campos;
    }
    const RsLectura* rs = RsComodoListado().get();
    if (!rs)
        return campos;
    for (int i = 0; i < rs->numCampos(); ++i) {
        const QString nombre = rs->nombreCampo(i);
        const QVariant v = rs->vacio() ? QVariant() : rs->valor(i);
        // Without declared fields the type is deduced from the current row's value; in an empty
        // table there is none, and each field counts as text (10).
        const int tipo = v.isValid() ? tipoDeValor(v.metaType().id()) : 10;
        campos.append({ nombre, tipo, TamanoCampo(Estado().BaseComodos, TablaComodoListado(), nombre) });
    }
    return campos;
}

namespace
{

// The check over every variant of the code. Without escribe it only reads and stops at
// the first change due (cambios); with it, it makes them. Nothing after a failed
// statement (its error pending).
std::optional<bool> adecuaVariantes(const QString& codigo, const QList<CampoListado>& campos, bool escribe, bool& cambios)
{
    cambios = false;
    const QString t = store().tabla(QStringLiteral("ADOCOLIMPRES"));
    const QString prefijo = PrefijoInforme(codigo);
    // Under the transaction another workstation's check of the report waits for this one.
    if (escribe && store().motor() == Motor::PostgreSQL
        && !Consulta(store(), QStringLiteral("SELECT Recno FROM ") + t + QStringLiteral(" WHERE substr(Codinforme, 1, 14) = ? FOR UPDATE"),
            { prefijo }))
        return std::nullopt;
    auto lista = Consulta(store(),
        QStringLiteral("SELECT DISTINCT Codinforme FROM ") + t
            + QStringLiteral(" WHERE substr(Codinforme, 1, 14) = ? ORDER BY Codinforme"),
        { prefijo });
    if (!lista)
        return std::nullopt;
    QStringList codigos;
    while (lista->next())
        codigos << lista->value(0).toString();
    // The codes are held in a list and the query closed before the loop runs other statements on
    // the same connection.
    lista->finish();

    SentenciaInforme filas(QStringLiteral("SELECT Recno, Ncampo, Orden FROM ") + t + QStringLiteral(" WHERE Codinforme = ? ORDER BY Orden"));
    SentenciaInforme renumera(QStringLiteral("UPDATE ") + t
        + QStringLiteral(" SET Orden = ? WHERE Codinforme = ? AND Ncampo = ? AND (Orden IS NULL OR Orden <> ?)"));
    SentenciaInforme borra(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE Codinforme = ? AND Ncampo = ?"));
    SentenciaInforme borraSinNombre(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE Recno = ?"));
    SentenciaInforme cuenta(QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE Codinforme = ?"));
    SentenciaInforme existe(QStringLiteral("SELECT COUNT(*) FROM ") + t + QStringLiteral(" WHERE Codinforme = ? AND Ncampo = ?"));
    SentenciaInforme alta(QStringLiteral("INSERT INTO ") + t
        + QStringLiteral(" (Codinforme, Orden, Reorden, Descripcion, Ncampo, Longitud, Tipo, Ndeci) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));

    // Turns false only when a column is deleted or added; renumbering sets cambios but leaves this
    // true.
    bool igual = true;
    for (const QString& cod : codigos) {
        if (cod.endsWith(QLatin1Char('@')))
            continue;
        if (!filas.corre({ cod }))
            return std::nullopt;
        struct Guardada {
            QVariant recno, ncampo, orden;
        };
        // The rows are copied first because the loop below updates and deletes in the table they
        // come from.
        QList<Guardada> guardadas;
        while (filas.q.next())
            guardadas.append({ filas.q.value(0), filas.q.value(1), filas.q.value(2) });
        filas.q.finish();
        for (const auto& [recno, ncampo, orden] : guardadas) {
            int k = -1;
            if (!ncampo.isNull()) {
                const QString buscado = ncampo.toString().toUpper();
                // Names are compared in upper case and by their first 50 characters, the length
                // the insert below stores; the first match wins. A row without a name keeps k at
                // -1.
                for (int i = 0; i < campos.size() && k < 0; ++i)
                    if (campos.at(i).nombre.toUpper().left(50) == buscado)
                        k = i;
            }
            // A column keeps the position it already holds unwritten.
            if (k >= 0 && !orden.isNull() && orden.toInt() == k + 1)
                continue;
            cambios = true;
            // The reading pass ends here with cambios already set; AdecuaColumnasInforme then
            // needs the result only to be present, not its value.
            if (!escribe)
                return igual;
            bool ok;
            if (k >= 0) {
                // The field in third place has k = 2 and gets Orden 3. Reorden is not touched, so
                // the stored printing order survives.
                ok = renumera.corre({ k + 1, cod, ncampo, k + 1 });
            } else {
                // In SQL a comparison with NULL never holds, so a nameless row has to be deleted
                // by its Recno.
                ok = ncampo.isNull() ? borraSinNombre.corre({ recno }) : borra.corre({ cod, ncampo });
                igual = false;
            }
            if (!ok)
                return std::nullopt;
        }
        if (!cuenta.corre({ cod }))
            return std::nullopt;
        // Counted after the deletions: with 5 fields and 5 rows left nothing is added, with 4 the
        // loop below looks for the missing one.
        if (cuenta.numero() >= campos.size())
            continue;
        cambios = true;
        if (!escribe)
            return igual;
        for (int k = 0; k < campos.size(); ++k) {
            const QString nombre = campos.at(k).nombre.trimmed().left(50);
            if (!existe.corre({ cod, nombre }))
                return std::nullopt;
            if (existe.numero() > 0)
                continue;
            ColumnaDeCampo c = DefineColumnaCampo(campos.at(k).tipo, campos.at(k).tamano);
            // The field's own size: a date's 8, not the room of its written form.
            if (campos.at(k).tipo == 8)
                c.longitud = 8;
            // A new column starts with its field position as both Orden and Reorden, and with the
            // field name as its description.
            if (!alta.corre({ cod, k + 1, k + 1, nombre, nombre, c.longitud, c.tipo, c.ndeci }))
                return std::nullopt;
        }
        igual = false;
    }
    return igual;
}

} // namespace

DefinicionInforme AdecuaColumnasInforme(const QString& codigo)
{
    const QList<CampoListado> campos = CamposComodoListado();
    const auto fallo = [] {
        MuestraErrorProducido();
        return DefinicionInforme::Fallo;
    };
    // Read first: a definition in line is not written, and takes no write lock.
    bool cambios = false;
    if (const auto leida = adecuaVariantes(codigo, campos, false, cambios); !leida)
        return fallo();
    else if (!cambios)
        return DefinicionInforme::Igual;
    // The changes in one transaction, read again under it: two workstations checking
    // the report at once add a new field's column once.
    Transaccion tr(store().sesion());
    if (!tr.activa())
        return fallo();
    const auto hecha = adecuaVariantes(codigo, campos, true, cambios);
    // confirma is reached only after every variant went through; a failed statement leaves before
    // it.
    if (!hecha || !tr.confirma())
        return fallo();
    // A pass that only renumbered counts as Igual: Cambiada means that columns were added or
    // removed.
    return *hecha ? DefinicionInforme::Igual : DefinicionInforme::Cambiada;
}

std::optional<QList<VarianteInforme>> TraeVariantesInforme(const QString& codigo)
{
    // The LEFT JOIN keeps a variant that has no master row; its m.Recno is then null, which the
    // loop tests.
    auto lineas = AbreRecordsetListados(store(),
        QStringLiteral("SELECT l.Codinforme, l.TxCabecera, m.NombreImpres, m.Orientacion, m.Recno FROM ")
            + store().tabla(QStringLiteral("ADOLINIMPRES")) + QStringLiteral(" l LEFT JOIN ")
            + store().tabla(QStringLiteral("ADOMTOIMPRES"))
            + QStringLiteral(" m ON m.Codinforme = l.Codinforme WHERE substr(l.Codinforme, 1, 14) = ? AND l.ClaseLinea = 1"
                             " ORDER BY l.Codinforme"),
        { PrefijoInforme(codigo) });
    if (!lineas)
        return std::nullopt;
    QList<VarianteInforme> v;
    QStringList vistos;
    for (lineas->MoveFirst(); !lineas->EOF_(); lineas->MoveNext()) {
        const QString cod = lineas->valor(0).toString();
        // The join repeats a code that has several class-1 or master rows; only the first one is
        // listed.
        if (cod.mid(14, 1) == QLatin1String("@") || vistos.contains(cod))
            continue;
        vistos << cod;
        VarianteInforme f;
        f.prefijo = cod.left(14);
        f.numero = cod.mid(14, 1);
        f.titulo = lineas->valor(1).toString();
        if (lineas->valor(4).isNull()) {
            f.orientacion = QStringLiteral("Vertical");
        } else {
            f.impresora = lineas->valor(2).toString();
            const QVariant o = lineas->valor(3);
            f.orientacion = o.isNull() ? QStringLiteral(" ")
                : o.toInt() == 1       ? QStringLiteral("Vertical")
                                       : QStringLiteral("Horizontal");
        }
        v.append(f);
    }
    // Within a prefix, numeric variants come first by value and the rest follow by character: "1",
    // "2", "A". Equal keys keep the order of the query.
    std::stable_sort(v.begin(), v.end(), [](const VarianteInforme& a, const VarianteInforme& b) {
        if (a.prefijo != b.prefijo)
            return a.prefijo < b.prefijo;
        bool na = false, nb = false;
        const int ia = a.numero.toInt(&na), ib = b.numero.toInt(&nb);
        if (na && nb)
            return ia < ib;
        if (na != nb)
            return na;
        return a.numero < b.numero;
    });
    return v;
}

QString SiguienteNumeroVariante(const QString& ultimo)
{
    if (ultimo.isEmpty())
        return QStringLiteral("1");
    // Counts by character code and looks at the first character only: "3" gives "4", "A" gives
    // "B".
    return QString(QChar(ultimo.at(0).unicode() + 1));
}

bool HayColumnasInforme(const QString& codigo)
{
    bool ok = false;
    const QVariant n = ValorUnico(store(),
        QStringLiteral("SELECT COUNT(*) FROM ") + store().tabla(QStringLiteral("ADOCOLIMPRES"))
            + QStringLiteral(" WHERE Codinforme = ?"),
        { codigo }, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return false;
    }
    return n.toLongLong() > 0;
}

int BorraInforme(const QString& codigo)
{
    Transaccion tr(store().sesion());
    if (!tr.activa()) {
        MuestraErrorProducido();
        return -1;
    }
    int total = 0;
    // A failure in one table leaves before confirma, so the three deletions count together or not
    // at all.
    for (const char* tabla : { "ADOLINIMPRES", "ADOMTOIMPRES", "ADOCOLIMPRES" }) {
        int n = 0;
        if (!Ejecuta(store(),
                QStringLiteral("DELETE FROM ") + store().tabla(QLatin1String(tabla)) + QStringLiteral(" WHERE Codinforme = ?"),
                { codigo }, &n)) {
            MuestraErrorProducido();
            return -1;
        }
        total += n;
    }
    if (!tr.confirma()) {
        MuestraErrorProducido();
        return -1;
    }
    return total;
}

bool GrabaAnchoInforme()
{
    EstadoImpresionListado& e = EstadoListado();
    // Cleared first, so a failed read leaves 0 and not the width of an earlier report.
    e.AnchoListado = 0;
    auto rs = AbreRecordsetListados(store(),
        QStringLiteral("SELECT Ncampo, Longitud FROM ") + store().tabla(QStringLiteral("ADOCOLIMPRES"))
            + QStringLiteral(" WHERE Codinforme = ? ORDER BY Reorden"),
        { e.CodInformeListado });
    if (!rs)
        return false;
    int ancho = 0;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        const int lon = rs->valor(1).toInt();
        // Lengths 10, 0 and 8 give 11 + 9 = 20: each printed column counts one extra, and one of
        // length 0 counts nothing.
        if (!rs->valor(0).toString().startsWith(QLatin1String("VM_")) && lon > 0)
            ancho += lon + 1;
    }
    // The width is narrowed to 16 bits; a larger sum is held at 32767 and does not wrap to a
    // negative one.
    e.AnchoListado = qint16(qMin(ancho, 32767));
    if (!Ejecuta(store(),
            QStringLiteral("UPDATE ") + store().tabla(QStringLiteral("ADOMTOIMPRES"))
                + QStringLiteral(" SET Ancho = ? WHERE Codinforme = ?"),
            { int(e.AnchoListado), e.CodInformeListado })) {
        MuestraErrorProducido();
        return false;
    }
    return true;
}

int CuentaPaginasListado()
{
    RsLectura* rs = RsComodoListado().get();
    if (!rs)
        return 0;
    const QList<int> inicios = InicioPaginasListado(*rs, EstadoListado().LargoListado);
    // Three entries give 2, and an empty list gives 0 rather than -1.
    return qMax(0, int(inicios.size()) - 1);
}

} // namespace velmor
