/*
 * Stores the documents to preview in a temporary table and works out which row opens each sheet.
 * CreaTablaVistaPrevia makes the table, AnadeFilasVistaPrevia fills it and ConstruyeInicioHoja
 * reads it back, in that order, with the TablaVistaPrevia passed along as the link between them.
 * The variables must be the same list in the same order for creating and filling. EsInicioHoja
 * later tells whether a record is the one kept for a sheet.
 */
#include "layouts/EntradaVistaDocto.h"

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

bool EsInicioHoja(const QSqlRecord& r, const InicioHoja& h)
{
    // The record number is compared as a number, so spaces around the stored digits or leading
    // zeros do not matter.
    return r.value(QStringLiteral("VM_Recno")).toLongLong() == h.VM_Recno.trimmed().toLongLong()
        && r.value(QStringLiteral("VM_Index")).toString().compare(h.VM_Index, Qt::CaseInsensitive) == 0
        && r.value(QStringLiteral("VM_Zona")).toString().compare(h.VM_Zona, Qt::CaseInsensitive) == 0;
}

namespace
{

const QString kOrigenVistaPrevia = QStringLiteral("VistaPrevia");

// Its result is false in every case, so a caller can show the error and fail in one return
// statement.
bool rehusaVistaPrevia(const QString& descripcion)
{
    PonErr(E_FAIL_, kOrigenVistaPrevia, descripcion);
    MuestraErrorProducido();
    return false;
}

bool nombreVariableValido(const QString& nombre, const QStringList& vistos)
{
    // Names are joined into the INSERT text unquoted, so nothing but a plain identifier may pass.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!re.match(nombre).hasMatch())
        return false;
    for (const char* clave : { "VM_Index", "VM_Zona", "VM_Recno" })
        if (nombre.compare(QLatin1String(clave), Qt::CaseInsensitive) == 0)
            return false;
    // Case is ignored: after "Total", a variable "TOTAL" is a duplicate and is refused before any
    // table is made.
    return !vistos.contains(nombre, Qt::CaseInsensitive);
}

} // namespace

TablaVistaPrevia CreaTablaVistaPrevia(const QStringList& variables, const Base& base)
{
    const Base b = base.valida() ? base : Estado().BaseComodos;
    if (!b.valida()) {
        rehusaVistaPrevia(QStringLiteral("La base de trabajo del puesto no está abierta"));
        return {};
    }
    // VM_Recno is not among these fields; its name goes to CreaTablaSiFalta as the last argument.
    // As the third part of the unique index it lets several documents share the same VM_Index and
    // VM_Zona.
    QList<CampoDef> campos { { QStringLiteral("VM_Index"), QStringLiteral("text"), 0, {} },
        { QStringLiteral("VM_Zona"), QStringLiteral("text"), 1, {} } };
    QStringList vistos;
    for (const QString& v : variables) {
        if (!nombreVariableValido(v, vistos)) {
            rehusaVistaPrevia(QStringLiteral("Nombre de variable no válido en la tabla de la vista previa: ") + v);
            return {};
        }
        vistos << v;
        campos.append({ v, QStringLiteral("memo"), 0, {} });
    }
    const QString tabla = DimeNombreTablaTemporal(TablasDeBase(b));
    if (tabla.isEmpty()) {
        rehusaVistaPrevia(QStringLiteral("No queda ningún nombre libre de tabla temporal"));
        return {};
    }
    if (!CreaTablaSiFalta(b, tabla, campos,
            { { QStringLiteral("VM_Index"), QStringLiteral("VM_Index, VM_Zona, VM_Recno"), true } },
            QStringLiteral("VM_Recno")))
        return {};
    return { b, tabla };
}

bool AnadeFilasVistaPrevia(
    const TablaVistaPrevia& t, const QStringList& variables, const QList<FilaVistaPrevia>& filas)
{
    if (!t.valida())
        return rehusaVistaPrevia(QStringLiteral("La tabla de la vista previa no está abierta"));
    QStringList campos { QStringLiteral("VM_Index"), QStringLiteral("VM_Zona") };
    campos << variables;
    // One placeholder per field: with variables A and B the fields are VM_Index, VM_Zona, A, B and
    // the values ?, ?, ?, ?. VM_Recno is left out, so the insert never supplies it.
    const QString sql = QStringLiteral("INSERT INTO ") + t.base.tabla(t.tabla) + QStringLiteral(" (")
        + campos.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
        + QStringList(campos.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    // Every failure below returns before confirma is reached, so a batch is confirmed only when
    // all its rows went in.
    Transaccion tr(t.base.sesion());
    if (!tr.activa()) {
        MuestraErrorProducido();
        return false;
    }
    QSqlQuery q(t.base.db());
    if (!q.prepare(sql)) {
        PonErrDeSql(q.lastError());
        MuestraErrorProducido();
        return false;
    }
    const Motor motor = t.base.motor();
    for (const FilaVistaPrevia& f : filas) {
        if (f.valores.size() != variables.size())
            return rehusaVistaPrevia(QStringLiteral("Fila de la vista previa con %1 valores para %2 variables")
                              .arg(f.valores.size())
                              .arg(variables.size()));
        // The keys are never Null: a seek by key must find the row.
        QVariantList valores { f.VM_Index.isNull() ? QStringLiteral("") : f.VM_Index,
            f.VM_Zona.isNull() ? QStringLiteral("") : f.VM_Zona };
        valores << f.valores;
        // Binding is by position: the two keys take places 0 and 1 and the variables follow from
        // 2, which is why the count of values was checked first.
        int i = 0;
        for (const QVariant& v : valores) {
            if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
                return rehusaVistaPrevia(QStringLiteral(
                    "El texto contiene un carácter nulo (código 0), que la base de datos no admite."));
            q.bindValue(i++, ValorParaMotor(motor, v));
        }
        if (!q.exec()) {
            PonErrDeSql(q.lastError());
            MuestraErrorProducido();
            return false;
        }
    }
    if (tr.confirma())
        return true;
    MuestraErrorProducido();
    return false;
}

QList<InicioHoja> ConstruyeInicioHoja(const TablaVistaPrevia& t, int ndDoctosHoja, bool* ok)
{
    // Entry 0 is a filler so that sheet numbers index the list directly. It is returned on failure
    // too, so a caller must look at ok and not at the size of the list.
    QList<InicioHoja> hojas { InicioHoja {} };
    if (ok)
        *ok = false;
    if (!t.valida() || ndDoctosHoja < 1) {
        rehusaVistaPrevia(QStringLiteral("Sin tabla de la vista previa o sin documentos por hoja"));
        return hojas;
    }
    QSqlQuery q(t.base.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT VM_Index, VM_Zona, VM_Recno FROM ") + t.base.tabla(t.tabla)
            + QStringLiteral(" ORDER BY VM_Index, VM_Zona, VM_Recno"))) {
        PonErrDeSql(q.lastError());
        MuestraErrorProducido();
        return hojas;
    }
    // With 5 rows and 2 documents per sheet, rows 0, 2 and 4 open sheets 1, 2 and 3, the last one
    // holding a single document. A table without rows opens no sheet and leaves just the filler.
    for (qint64 n = 0; q.next(); ++n)
        if (n % ndDoctosHoja == 0)
            hojas.append({ q.value(0).toString(), q.value(1).toString(), q.value(2).toString() });
    if (ok)
        *ok = true;
    return hojas;
}

} // namespace velmor
