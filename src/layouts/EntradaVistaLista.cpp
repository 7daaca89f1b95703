/*
 * Prepares a list for preview: its rows go into a temporary table, which is then walked once to
 * decide where each page starts and what the columns add up to by its end. CreaVistaLista must
 * succeed first, because ConstruyePaginasLista reads the table and the field types it leaves in
 * the EntradaVistaLista. Row type 0 is a detail line and 1 to 12 are the other bands; only details
 * are summed. Heights and positions come from the model.
 */
#include "layouts/EntradaVistaLista.h"

#include "core/ErroresBd.h"
#include "core/Estado.h"
#include "core/FunTablaTemporal.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velmor
{

namespace
{

bool rehusa(const QString& descripcion)
{
    PonErr(E_FAIL_, QStringLiteral("VistaLista"), descripcion);
    MuestraErrorProducido();
    return false;
}

QString tipoSql(TipoCelda t)
{
    switch (t) {
    case TipoCelda::Numero:
        return QStringLiteral("currency");
    case TipoCelda::Fecha:
        return QStringLiteral("date");
    case TipoCelda::Otro:
        return QStringLiteral("bit");
    case TipoCelda::Texto:
        break;
    }
    return QStringLiteral("memo");
}

} // namespace

Importe EntradaVistaLista::total(int columna, int hoja) const
{
    // Column first, then sheet, both counted from 1. An index out of range gives a default Importe
    // instead of failing.
    return ArrTotalesHoja.value(columna).value(hoja);
}

TipoCelda EntradaVistaLista::tipo(const QString& campo, bool* existe) const
{
    for (const CampoVistaLista& c : campos)
        if (c.nombre.compare(campo, Qt::CaseInsensitive) == 0) {
            if (existe)
                *existe = true;
            return c.tipo;
        }
    // An unknown field also answers Texto, so existe is the one way to tell it from a real text
    // field.
    if (existe)
        *existe = false;
    return TipoCelda::Texto;
}

bool CreaVistaLista(EntradaVistaLista& e, const QList<CampoVistaLista>& campos, const QList<FilaVistaLista>& filas,
    const Base& base)
{
    const Base b = base.valida() ? base : Estado().BaseComodos;
    if (!b.valida())
        return rehusa(QStringLiteral("La base de trabajo del puesto no está abierta"));
    static const QRegularExpression nombreValido(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    QStringList nombres;
    QList<CampoDef> definicion { { QStringLiteral("VM_Index"), QStringLiteral("text"), 0, {} },
        { QStringLiteral("VM_Zona"), QStringLiteral("text"), 2, {} } };
    for (const CampoVistaLista& c : campos) {
        // The whole VM_ prefix is reserved here, which keeps the rows' fields apart from the three
        // key fields.
        if (!nombreValido.match(c.nombre).hasMatch() || c.nombre.startsWith(QLatin1String("VM_"), Qt::CaseInsensitive)
            || nombres.contains(c.nombre, Qt::CaseInsensitive))
            return rehusa(QStringLiteral("Nombre de campo no válido en la tabla de la vista previa: ") + c.nombre);
        nombres << c.nombre;
        definicion.append({ c.nombre, tipoSql(c.tipo), 0, {} });
    }
    const QString tabla = DimeNombreTablaTemporal(TablasDeBase(b));
    if (tabla.isEmpty())
        return rehusa(QStringLiteral("No queda ningún nombre libre de tabla temporal"));
    if (!CreaTablaSiFalta(b, tabla, definicion,
            { { QStringLiteral("VM_Index"), QStringLiteral("VM_Index, VM_Zona, VM_Recno"), true } },
            QStringLiteral("VM_Recno")))
        return false;
    const TablaVistaPrevia t { b, tabla };
    QList<FilaVistaPrevia> previas;
    previas.reserve(filas.size());
    for (const FilaVistaLista& f : filas) {
        if (f.VM_Zona < 0 || f.VM_Zona > 12)
            return rehusa(QStringLiteral("Fila de la vista previa de tipo %1: solo 0 a 12").arg(f.VM_Zona));
        previas.append({ f.VM_Index, QString::number(f.VM_Zona), f.valores });
    }
    if (!AnadeFilasVistaPrevia(t, nombres, previas))
        return false;
    // The entry is touched only once the table is filled, so a failure leaves its previous table
    // and fields in place.
    e.RsVistaPrevia = t;
    e.campos = campos;
    return true;
}

bool ConstruyePaginasLista(EntradaVistaLista& e, const ModeloListado& m)
{
    const TablaVistaPrevia& t = e.RsVistaPrevia;
    if (!t.valida())
        return rehusa(QStringLiteral("La tabla de la vista previa no está abierta"));
    const int n = int(m.ArrRecnoColumna.size()) - 1;
    // The columns that add: marked "S", a number field of the rows.
    QList<int> suman;
    // A name that is not a field of the rows has type Texto, so it never gets into suman nor into
    // the SELECT below.
    for (int i = 1; i <= n; ++i)
        if (m.ArrTituloColumna.value(i).startsWith(QLatin1Char('S'))
            && e.tipo(m.ArrVarMemColumna.value(i)) == TipoCelda::Numero)
            suman << i;
    QStringList campos { QStringLiteral("VM_Index"), QStringLiteral("VM_Zona"), QStringLiteral("VM_Recno") };
    for (int i : suman)
        campos << m.ArrVarMemColumna.at(i);
    QSqlQuery q(t.base.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + t.base.tabla(t.tabla) + QStringLiteral(" ORDER BY VM_Index, VM_Zona, VM_Recno"))) {
        PonErrDeSql(q.lastError());
        MuestraErrorProducido();
        return false;
    }
    // A line the model does not define has height -1, which fails the "> 0" tests and so takes no
    // room.
    const auto alto = [&](int k) { return m.ArrAltoLinea.value(k, -1); };
    const auto gap = [&](int k) { return m.ArrTopLinea.value(k, -1); };
    const int limite = m.ArrFrontera.value(1);
    const auto cabeza = [&](int hoja) {
        int y = m.ArrFrontera.value(0) + m.ArrFrontera.value(2);
        if (hoja > 1 && alto(12) > 0)
            y += gap(12) + alto(12);
        return y + gap(0);
    };
    QList<InicioHoja> hojas { InicioHoja {} };
    QList<QList<Importe>> totales(n + 1, QList<Importe> { Importe() });
    QList<Importe> acumulado(n + 1);
    int y = 0;
    int filasHoja = 0;
    bool trasDetalle = true;
    // The sums are never reset, so each entry is a running total: details of 150 on sheet 1 and 30
    // on sheet 2 give 150 and 180.
    const auto cierraHoja = [&] {
        for (int i = 1; i <= n; ++i)
            totales[i].append(acumulado.at(i));
    };
    while (q.next()) {
        const int z = q.value(1).toInt();
        // A detail adds its gap only after another band; consecutive details are stacked by height
        // alone.
        const auto coloca = [&](int desde, bool detalle) {
            if (z == 0)
                return desde + alto(0) + (detalle ? 0 : gap(0));
            return alto(z) > 0 ? desde + gap(z) + alto(z) : desde;
        };
        int siguiente = coloca(y, trasDetalle);
        // The first row opens sheet 1. Later, a row must leave space for one more detail height
        // below it: with a limit of 10000 and details of 240, a detail from 9500 ends at 9740 and
        // stays, as 9980 fits, but one from 9600 moves on, as 10080 does not.
        if (hojas.size() == 1 || (filasHoja > 0 && siguiente + alto(0) > limite)) {
            // Closed before this row is added to the sums, so its amount belongs to the new sheet.
            if (hojas.size() > 1)
                cierraHoja();
            hojas.append({ q.value(0).toString(), q.value(1).toString(), q.value(2).toString() });
            y = cabeza(int(hojas.size()) - 1);
            trasDetalle = true;
            filasHoja = 0;
            // Placed again from the new top as if after a detail, because cabeza has already added
            // the detail gap.
            siguiente = coloca(y, true);
        }
        y = siguiente;
        // A band without height leaves no mark, so details on either side of it still count as
        // consecutive.
        if (z == 0 || alto(z) > 0)
            trasDetalle = z == 0;
        ++filasHoja;
        // The three keys come first in the SELECT, hence the offset of 3 for the summed columns.
        if (z == 0)
            for (qsizetype j = 0; j < suman.size(); ++j)
                acumulado[suman.at(j)] += ImporteDe(q.value(int(j) + 3));
    }
    // next() is false both at the end and on a read error, and a cut-short walk must not pass for
    // a complete list.
    if (q.lastError().isValid()) {
        PonErrDeSql(q.lastError());
        MuestraErrorProducido();
        return false;
    }
    // A list without rows still has its one page.
    if (hojas.size() == 1)
        hojas.append(InicioHoja {});
    // The last sheet has no following row to close it, so it is closed here, giving every column
    // one total per sheet.
    cierraHoja();
    e.ArrInicioHoja = hojas;
    e.ArrTotalesHoja = totales;
    return true;
}

} // namespace velmor
