#pragma once
// A select over one table or view, read one page at a time in the order of one
// column (keyset paging: each page starts after the last row of the previous one,
// so that every page costs the same however deep it lies). Table and column names
// come from the program; every value is bound.

#include "core/Sesion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace velmor {

// Kind of a column as the engine declares it.
enum class TipoColumna { Texto, Memo, Entero, Real, Moneda, Fecha, SiNo, Otro };

struct ColumnaBusca {
    QString nombre;
    TipoColumna tipo = TipoColumna::Otro;
    // Size as the original engine defined it: characters of a text, bytes otherwise.
    int tamano = 0;
};

// A condition written by the program, "?" for each of its values.
struct CondicionSql {
    QString sql;
    QVariantList valores;
    bool vacia() const { return sql.trimmed().isEmpty(); }
};

// Plain identifier: a letter or "_", then letters, digits or "_".
bool EsIdentificador(const QString& nombre);
// How the wildcards of a typed text are read.
enum class Comodines {
    Ninguno, // "%", "_" and "\" are matched as themselves
    Sql, // "%" and "_" keep their LIKE meaning; "\" is matched as itself
};
// LIKE pattern for the values that begin with the text. Goes with ClausulaEscape().
QString PatronEmpiezaPor(const QString& texto, Comodines comodines = Comodines::Ninguno);
QString ClausulaEscape();
// A text in small letters, accents kept ("NÚÑEZ" -> "núñez"), and the same of an SQL
// expression in the engine's form; an index on the server over the column in small
// letters is written with the same text.
QString MinusculasTexto(const QString& texto);
QString MinusculasSql(const Base& base, const QString& expresion);
// The column compared with the text by the operator ("=", ">=", "LIKE" ...), ignoring
// case but not accents; the text is bound.
CondicionSql ComparaSinMayusculas(const Base& base, const QString& campo, const QString& operador,
                                  const QString& texto);
// The column begins with the text, ignoring case but not accents; the pattern is bound.
CondicionSql EmpiezaPorSinMayusculas(const Base& base, const QString& campo, const QString& texto,
                                     Comodines comodines = Comodines::Ninguno);

// Columns of a table or view in their order; empty when it has none or is missing.
QList<ColumnaBusca> ColumnasDeTabla(const Base& base, const QString& tabla);
// Kind of a column for filtering: "Mo", "Nu", "Fe", "SiNo", "Tx"; empty for others.
QString ClaseDeCampo(const ColumnaBusca& c);
// Kind of a column, or "Campo «...» con Tipo Desconocido" and the empty text.
QString ClaseDeCampoAdo(const ColumnaBusca& c);

// Position of a row in the order of a select: its sort value and its tie-break
// value. Invalid: before the first row (reading forwards) or after the last one
// (reading backwards).
struct CursorBusca {
    bool valido = false;
    bool enNulos = false; // the row's sort value was null: such rows come last
    QVariant clave;
    QVariant desempate;
};

// One page of rows with the cursors of its first and last row.
struct PaginaBusca {
    QList<QVariantList> filas; // the values of `campos` of each row
    CursorBusca primera;
    CursorBusca ultima;
};

class ConsultaBusca {
public:
    Base base;
    QString tabla;
    QStringList campos;               // columns of each row, in order
    QList<CondicionSql> condiciones;  // each one in parentheses, joined by AND
    QString orden;                    // sort column
    bool descendente = false;
    QString desempate = QStringLiteral("RECNO"); // unique column that orders equal values

    // Up to n rows after the cursor (from the first row with an invalid one).
    // False with the pending error filled when the select fails.
    bool adelante(const CursorBusca& desde, int n, PaginaBusca& pagina) const;
    // Up to n rows before the cursor (from the last row with an invalid one); the
    // page holds them in the select's order.
    bool atras(const CursorBusca& desde, int n, PaginaBusca& pagina) const;
    // True when at least one row meets the conditions.
    bool hayFilas(bool* ok = nullptr) const;
    // Identifiers checked; false with the pending error filled.
    bool valida() const;

private:
    enum class Tramo { Valores, Nulos };
    bool leeTramo(Tramo tramo, bool haciaDelante, const CursorBusca* desde, int n, QList<QVariantList>& filas,
                  QList<CursorBusca>& cursores) const;
    QString donde(const QStringList& extra) const;
    QVariantList valoresCondiciones() const;
};

// An amount written with the given decimals (the program's amount mask).
using FormatoImporteBusca = std::function<QString(double valor, int decimales)>;

// Text of a value in the search grid: dates dd/mm/yyyy ("__/__/____" for none),
// yes/no "S"/"N" ("X" for none), amounts through `importe` (two decimals, four for
// the prices "TA_PREC..."; TextoImporte without one), numbers plain.
QString TextoCeldaBusca(const ColumnaBusca& c, const QVariant& v, const FormatoImporteBusca& importe = {});
// Amount with thousands "." and decimal "," to the given decimals.
QString TextoImporte(double valor, int decimales = 2);
// A typed number, read as LeeImporte reads an amount of four decimals, or nothing.
std::optional<double> LeeNumero(const QString& texto);

} // namespace velmor
