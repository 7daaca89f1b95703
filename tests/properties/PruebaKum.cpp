/*
 * Sets up the property base, the accounting base and, on request, the scratch base for a test,
 * then writes and reads single rows in them with SQL. PreparaKum has to run first: it leaves the
 * connections in Estado(), and the row helpers take them from there instead of from an argument.
 * The inserts hand back success as a bool, so the test has to check it. The reading helpers return
 * plain text that can be compared directly, and a trigger can be planted to make a chosen insert
 * fail.
 */
#include "PruebaKum.h"

#include "PlantillaPrueba.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunComodos.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/AbreBaseKum.h"
#include "schema/FlsDalVexAsientos.h"

#include <QDir>

namespace velmor::prueba
{
inline namespace kum
{

namespace
{

// Read from Estado() at each call, so the helpers follow the base that the latest preparation
// opened.
Base kum()
{
    return Estado().DaoBaseKum;
}

// Amounts as the grids show them, whatever type the engine hands back.
QString valorTexto(const QString& campo, const QVariant& v)
{
    // Tested before the conversion, because toString() turns a null into an empty text and the two
    // could not be told apart.
    if (v.isNull())
        return QStringLiteral("NULL");
    // The choice goes by column name, so an alias or an expression over these fields falls through
    // to toString().
    if (campo == QLatin1String("TotDeCol") || campo == QLatin1String("ParDeCol"))
        return FormatoCoef(ImporteDeCampo(v));
    return v.toString();
}

// A function of its own: GCC's -O2 flow analysis takes the list temporaries of a
// short-circuit chain for unset.
bool creaCuenta(const Base& dalVex)
{
    return CreaTablaSiFalta(dalVex, QStringLiteral("Cuenta"),
        { { "CdCt", "text", 12, {} }, { "TxCt", "text", 40, {} }, { "CtaSgte", "text", 12, {} },
            { "Nif", "text", 16, {} } },
        { { "CdCt", "CdCt", true } });
}

} // namespace

bool PreparaKum(EntornoPrueba& e, SesionPrueba& s, bool abreComodos)
{
    const auto prepara = [abreComodos](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        PreparaPuesto(e, s);
        ReiniciaConstantes();
        Estado().DiscoComodos = QStringLiteral("D");
        if (!AbreBaseKum(false))
            return false;
        Base velmor = s.base(QStringLiteral("velmor_prueba"));
        Estado().ConexionVelmor = velmor;
        Base dalVex = s.base(QStringLiteral("dalvex_prueba"));
        Estado().ConexionDalVex = dalVex;
        // With copiadas set the tables must already be there and their creation is skipped.
        // Otherwise the chain stops at the first table that fails. The scratch base is opened last
        // in both cases, when asked for.
        return (copiadas
                   || (CreaTablaGranGuia(velmor) && creaCuenta(dalVex)
                       && CreaTablaConcep(dalVex, MedidasDalVex()) && CreaTablaSemaDalVex(dalVex)))
            && (!abreComodos || AbreBaseComodos());
    };
    // Two template names keep the setup with the scratch base apart from the one without it.
    return DesdePlantilla(e, s, abreComodos ? QStringLiteral("kum-comodos") : QStringLiteral("kum"), prepara);
}

bool AltaFinca(const QString& cdFin, int ndCols)
{
    return Ejecuta(
        kum(), "INSERT INTO " + kum().tabla("Finca") + " (CdFin, NdCols) VALUES (?, ?)", { cdFin, ndCols });
}

// The ledger is put before the property code, so "001" gives account 4202001. A null title is
// bound as a null of text type.
bool AltaCuentaFinca(const QString& cdFin, const QVariant& titulo)
{
    const Base d = Estado().ConexionDalVex;
    return Ejecuta(d, "INSERT INTO " + d.tabla("Cuenta") + " (CdCt, TxCt) VALUES (?, ?)",
        { "4202" + cdFin, titulo.isNull() ? QVariant(QMetaType::fromType<QString>()) : titulo });
}

bool AltaPropietario(const QString& cdFin, const QVariant& cdPro, const QVariant& local)
{
    return Ejecuta(kum(),
        "INSERT INTO " + kum().tabla("Propi") + " (CdFin, CdPro, TxLocal01) VALUES (?, ?, ?)",
        { cdFin, cdPro.isNull() ? QVariant(QMetaType::fromType<QString>()) : cdPro,
            local.isNull() ? QVariant(QMetaType::fromType<QString>()) : local });
}

// The total must be text that Importe::deTexto accepts, because its result is dereferenced
// directly.
bool AltaColumna(const QString& cdFin, int cdCol, const QString& titulo, const QString& total)
{
    return Ejecuta(kum(),
        "INSERT INTO " + kum().tabla("TxDeCol") + " (CdFin, CdCol, TxDeCol, TotDeCol) VALUES (?, ?, ?, ?)",
        { cdFin, cdCol, titulo, QVariant::fromValue(*Importe::deTexto(total)) });
}

bool AltaParte(const QString& cdFin, const QString& cdPro, int cdCol, const QString& parte)
{
    return Ejecuta(kum(),
        "INSERT INTO " + kum().tabla("ParteProp") + " (CdFin, CdPro, CdCol, ParDeCol) VALUES (?, ?, ?, ?)",
        { cdFin, cdPro, cdCol, QVariant::fromValue(*Importe::deTexto(parte)) });
}

bool AltaConcepto(const QString& cdFin, const QString& cdCo, int columna, const QString& texto)
{
    return Ejecuta(kum(),
        "INSERT INTO " + kum().tabla("Concpto") + " (CdFin, CdCo, NdColumna, TxCoKUM) VALUES (?, ?, ?, ?)",
        { cdFin, cdCo, columna, texto });
}

// Each row holds values without their names: "CdPro, CdCol" gives "001|1" for column 1 of owner
// 001. The field list is also split at its commas to name the values, so an expression containing
// a comma would shift them.
QStringList Filas(const QString& tabla, const QString& campos, const QString& cdFin, const QString& orden)
{
    QStringList r;
    auto q = Consulta(kum(),
        "SELECT " + campos + " FROM " + kum().tabla(tabla) + " WHERE CdFin = ? ORDER BY " + orden, { cdFin });
    // A marker row, so that a failed query does not pass for a property without rows.
    if (!q)
        return { QStringLiteral("<error>") };
    const QStringList nombres = campos.split(',', Qt::SkipEmptyParts);
    while (q->next()) {
        QStringList f;
        for (int i = 0; i < nombres.size(); ++i)
            f << valorTexto(nombres[i].trimmed(), q->value(i));
        r << f.join('|');
    }
    return r;
}

QString EstadoSemaforo()
{
    const Base d = Estado().ConexionDalVex;
    return ValorUnico(d, "SELECT Estado FROM " + d.tabla("SemaDalVex") + " WHERE Codigo = 'S'").toString();
}

// The names and the value are joined into the statement text, so the value must not contain a
// quote.
bool FallaAlInsertar(const Base& b, const QString& tabla, const QString& campo, const QString& valor)
{
    // SQLite carries the condition in the trigger itself; the schema goes on the trigger's name
    // and the table after ON stays bare.
    if (b.motor() == Motor::SQLite)
        return Ejecuta(b,
            "CREATE TRIGGER " + b.esquema() + ".falla_" + tabla + " BEFORE INSERT ON " + tabla + " WHEN NEW."
                + campo + " = '" + valor + "' BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END");
    // PostgreSQL needs the function to exist before the trigger that calls it.
    return Ejecuta(b,
               "CREATE FUNCTION " + b.esquema() + ".falla_" + tabla
                   + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW." + campo + " = '" + valor
                   + "' THEN RAISE EXCEPTION 'fallo provocado'; END IF; RETURN NEW; END $$")
        && Ejecuta(b,
            "CREATE TRIGGER falla BEFORE INSERT ON " + b.tabla(tabla) + " FOR EACH ROW EXECUTE FUNCTION "
                + b.esquema() + ".falla_" + tabla + "()");
}

} // namespace kum
} // namespace velmor::prueba
