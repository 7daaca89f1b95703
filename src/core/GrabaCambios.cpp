/*
 * Writes the edits of one row without overwriting what another workstation stored meanwhile, and
 * adds rows or finds missing ones for other saves. GrabaCambiosFila rereads the row inside a
 * transaction, compares it with what was loaded and updates only the edited fields. MismoValor is
 * the comparison behind both steps, so values of different types can still count as equal.
 * RegistrosQueFaltan looks for keys that have no row, and FaltaRegistro turns the first of them
 * into a message.
 */
#include "core/GrabaCambios.h"

#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QSet>
#include <QSqlQuery>

namespace velmor
{

namespace
{

bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        // The type id of Importe is obtained at run time, so it is compared here and not listed as
        // a case.
        return v.typeId() == qMetaTypeId<Importe>();
    }
}

bool esFecha(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QString textoDe(const QVariant& v)
{
    // A null gives the same empty text as an empty string, so MismoValor sees no change between
    // the two.
    if (v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<Importe>())
        return v.value<Importe>().texto();
    return v.toString();
}

} // namespace

bool MismoValor(const QVariant& a, const QVariant& b)
{
    const QString ta = textoDe(a);
    const QString tb = textoDe(b);
    // Only the day counts: two times on one date are the same value. When just one side holds a
    // valid date they differ; when neither does, the comparison goes on as numbers or text.
    if (esFecha(a) || esFecha(b)) {
        const QDateTime x = FechaHoraDe(a);
        const QDateTime y = FechaHoraDe(b);
        if (x.isValid() || y.isValid())
            return x.date() == y.date();
    }
    if (esNumero(a) || esNumero(b)) {
        // Amounts are compared exactly first; floating point is used only when one of the two
        // texts does not read as an amount.
        const auto x = Importe::deTexto(ta.trimmed());
        const auto y = Importe::deTexto(tb.trimmed());
        if (x && y)
            return *x == *y;
        bool oa = false;
        bool ob = false;
        const double dx = ta.toDouble(&oa);
        const double dy = tb.toDouble(&ob);
        if (oa && ob)
            return dx == dy;
    }
    return ta == tb;
}

bool MismosValores(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!MismoValor(a[i], b[i]))
            return false;
    return true;
}

namespace
{

bool cambiado(const CambiosFila& c, qsizetype i)
{
    // The new value is set against what the box showed, when that is given, so a difference that
    // comes only from how the loaded value was displayed is not taken for an edit.
    return !MismoValor(c.nuevos.value(i), (c.mostrados.isEmpty() ? c.cargados : c.mostrados).value(i));
}

} // namespace

QStringList CamposCambiados(const CambiosFila& c)
{
    QStringList r;
    for (qsizetype i = 0; i < c.campos.size(); ++i)
        if (cambiado(c, i))
            r << c.campos[i];
    return r;
}

SalidaCambios GrabaCambiosFila(const Base& base, const CambiosFila& c)
{
    SalidaCambios s;
    const qsizetype n = c.campos.size();
    // The lists are matched by position, so unequal lengths would pair a value with the wrong
    // field; nothing is read or written then.
    if (c.cargados.size() != n || c.nuevos.size() != n || (!c.mostrados.isEmpty() && c.mostrados.size() != n)) {
        PonErr(E_FAIL_, QStringLiteral("GrabaCambiosFila"),
            QStringLiteral("Los valores no corresponden a los campos de ") + c.tabla + QStringLiteral(": no se ha grabado"));
        return s;
    }
    Transaccion t(base.sesion());
    if (!t.activa())
        return s;
    const QString tabla = base.tabla(c.tabla);
    QString sql = QStringLiteral("SELECT RECNO, ") + c.campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + tabla + QStringLiteral(" WHERE ") + c.condicion;
    // The row stays locked until the caller's transaction ends: on PostgreSQL by the
    // row lock, on SQLite by the write transaction, which holds the whole base.
    if (base.motor() == Motor::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    auto q = Consulta(base, sql, c.valoresCondicion);
    if (!q)
        return s;
    QList<QVariantList> filas;
    while (q->next()) {
        QVariantList f;
        // Column 0 is RECNO and the fields follow, hence one column more than there are fields,
        // and the i + 1 when the stored value is picked below.
        for (int i = 0; i <= c.campos.size(); ++i)
            f << q->value(i);
        filas << f;
    }
    // Ends the read before the UPDATE is run on the same base.
    q->finish();
    if (filas.size() > 1) {
        PonErr(E_FAIL_, QStringLiteral("GrabaCambiosFila"),
            QStringLiteral("Hay ") + QString::number(filas.size()) + QStringLiteral(" registros de ") + c.tabla
                + QStringLiteral(" con esa clave: no se ha grabado"));
        return s;
    }
    // The same key with another RECNO means that the row loaded is gone and a different one has
    // taken its place. A recno of 0 or less skips that test.
    if (filas.isEmpty() || (c.recno > 0 && filas.first().value(0).toLongLong() != c.recno)) {
        s.resultado = ResultadoCambios::Desaparecido;
        return s;
    }
    const QVariantList& ahora = filas.first();
    QStringList asigna;
    QVariantList valores;
    for (qsizetype i = 0; i < c.campos.size(); ++i) {
        if (!cambiado(c, i))
            continue;
        const QVariant& nuevo = c.nuevos.value(i);
        const QVariant& cargado = c.cargados.value(i);
        const QVariant& guardado = ahora.value(i + 1);
        // Another workstation storing the same value is no conflict.
        if (!MismoValor(guardado, cargado) && !MismoValor(guardado, nuevo)) {
            s.resultado = ResultadoCambios::Cambiado;
            s.campo = c.campos[i];
            return s;
        }
        asigna << c.campos[i] + QStringLiteral(" = ?");
        valores << nuevo;
        s.escritos << c.campos[i];
    }
    // With no field edited there is no UPDATE, and the answer is still Grabado, with escritos
    // empty.
    if (!asigna.isEmpty()) {
        int filasEscritas = 0;
        if (!Ejecuta(base,
                QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asigna.join(QStringLiteral(", "))
                    + QStringLiteral(" WHERE RECNO = ?"),
                valores << ahora.value(0), &filasEscritas))
            return s;
        // No row updated means nothing was written, so the list of written fields is emptied
        // before answering.
        if (filasEscritas != 1) {
            s.escritos.clear();
            s.resultado = ResultadoCambios::Desaparecido;
            return s;
        }
    }
    if (!t.confirma())
        return s;
    s.resultado = ResultadoCambios::Grabado;
    return s;
}

ResultadoAlta AnadeFilaSiNoExiste(
    const Base& base, const QString& tabla, const QStringList& campos, const QVariantList& valores)
{
    int filas = 0;
    // A row that clashes with a unique key is skipped without an error, which on PostgreSQL would
    // spoil the rest of the transaction. The count of rows then tells the two outcomes apart: 1
    // added, 0 already there.
    if (!Ejecuta(base,
            QStringLiteral("INSERT INTO ") + base.tabla(tabla) + QStringLiteral(" (") + campos.join(QStringLiteral(", "))
                + QStringLiteral(") VALUES (") + QStringList(campos.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                + QStringLiteral(") ON CONFLICT DO NOTHING"),
            valores, &filas))
        return ResultadoAlta::Fallo;
    return filas == 1 ? ResultadoAlta::Anadida : ResultadoAlta::YaExiste;
}

QString TextoAltaPorOtro(const QString& nombre, const QString& clave, bool femenino)
{
    return QStringLiteral("Otro puesto ha dado de alta ") + nombre + QLatin1Char(' ') + clave
        + QStringLiteral(" mientras tanto: NO SE HA GRABADO.") + SaltosDeLinea(2) + QStringLiteral("Se muestra ")
        + nombre + QStringLiteral(" como está ahora: para cambiarl") + QLatin1Char(femenino ? 'a' : 'o')
        + QStringLiteral(", pulse Modificar");
}

QString TextoAltaOtraVez(bool femenino)
{
    return QStringLiteral("Para darl") + QLatin1Char(femenino ? 'a' : 'o')
        + QStringLiteral(" de alta otra vez, pulse Nuevo");
}

std::optional<QStringList> RegistrosQueFaltan(const Base& base, const QString& tabla, const QString& campo,
    const QVariantList& claves, const QString& donde, const QVariantList& valoresDonde)
{
    QStringList pedidas;
    QVariantList lista;
    QSet<QString> vistas;
    // Keys that differ only in case are asked for once, in the first spelling: "ab1" and "AB1"
    // leave just "ab1".
    for (const QVariant& c : claves)
        if (const QString k = c.toString(); !vistas.contains(k.toUpper())) {
            vistas.insert(k.toUpper());
            pedidas << k;
            lista << c;
        }
    QSet<QString> hay;
    // On SQLite the write transaction holds the whole base already.
    const QString cola = base.motor() == Motor::PostgreSQL ? QStringLiteral(" FOR KEY SHARE") : QString();
    // The extra condition goes before the IN list, matching the order in which valoresDonde and
    // lista are handed over.
    const QString filtro = donde.isEmpty() ? QString() : donde + QStringLiteral(" AND ");
    // With no keys the query is skipped and the answer is an empty list, not a failure. On
    // PostgreSQL the rows found stay protected from deletion until the transaction ends, so a save
    // that refers to them can follow.
    if (!lista.isEmpty()
        && !EjecutaEnLista(base,
            QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + base.tabla(tabla)
                + QStringLiteral(" WHERE ") + filtro + campo + QStringLiteral(" IN ("),
            cola, valoresDonde, lista,
            [&hay](const QSqlQuery& q) { hay.insert(q.value(0).toString().toUpper()); }))
        return std::nullopt;
    QStringList faltan;
    // Missing keys keep the order of the request, so the one FaltaRegistro reports is the first
    // the caller gave.
    for (const QString& c : pedidas)
        if (!hay.contains(c.toUpper()))
            faltan << c;
    return faltan;
}

QString TextoFaltaRegistro(const QString& delante, const QString& articulo, const QString& nombre,
    const QString& clave, const QString& antesDe)
{
    const QString quien = articulo + QLatin1Char(' ') + nombre;
    // The capital is needed only when this opens the sentence: "la cuenta" becomes "La cuenta" if
    // delante is empty.
    const QString primero = delante.isEmpty() ? quien.left(1).toUpper() + quien.mid(1) : quien;
    return delante + primero + QStringLiteral(" <") + clave + QStringLiteral("> no existe: dé de alta ")
        + quien + QStringLiteral(" antes de ") + antesDe + QStringLiteral(". No se graba nada");
}

std::optional<QString> FaltaRegistro(const Base& base, const ClaseRegistro& clase, const QVariantList& claves,
    const QString& delante, const QString& antesDe)
{
    const auto faltan = RegistrosQueFaltan(base, clase.tabla, clase.campo, claves);
    // Callers must tell three answers apart: nothing when the query failed, an empty text when
    // every key exists, and otherwise the message to show.
    if (!faltan)
        return std::nullopt;
    if (faltan->isEmpty())
        return QString();
    return TextoFaltaRegistro(delante, clase.articulo, clase.nombre, faltan->first(), antesDe);
}

} // namespace velmor
