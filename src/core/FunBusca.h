#pragma once
// The search of the code fields: the request record YfkSql, its driver LanzaBusca
// and the account search.
// The request is structured: table and columns are the caller's own names, the
// start value and the values of the fixed filter are bound.

#include "core/ConsultaBusca.h"
#include "core/Sesion.h"

#include <QString>
#include <functional>

namespace velmor {

// The statement handed to the search dialog.
struct SelectBusca {
    int limite = 0;           // "Top n" written before the columns; 0 for none
    bool distinct = false;    // the column list holds DISTINCT
    QStringList campos;       // the first one is answered (normally Recno)
    QString tabla;
    QList<CondicionSql> condiciones; // fixed filter, then the start value's condition
    QString orden;            // key column; may be empty
};

// The comparison of a search's key, as SQL: empty reads ">=", any case is taken; empty
// for one not admitted.
QString OperadorBuscaSql(const QString& operador);

struct TipoYfkSql {
    // The request, set by the caller.
    Base ConexionBusca;
    QString Tabla;
    QString CampoOrden;
    QString TipoCampo;  // "Numero", "Date" (any case) or text
    QString Campos;     // "Recno, CdSe, TxSe"
    QString Operador;   // ">=", "=", "<>", "<", "<=", ">", "Like"; empty is ">="
    QString ValorDesde;
    // The result: Recno chosen, 0 for none, -1 when the chosen key is not a number.
    qint32 RecnoElegido = 0;
    // Fixed filter written by the program ("Cola = 0", "CdCt LIKE ?"), each "?"
    // taking the next value of ValoresCondicion.
    QString Condicion;
    QVariantList ValoresCondicion;

    // Hand-over to the search dialog.
    qint16 SiAdo = 0;
    QString ClaveRegistro;
    Base ConexionFrmBusca;
    SelectBusca SqlBusca;
    QString ValorElegido;
};

// The one request of the program; ReiniciaYfkSql empties it (tests).
TipoYfkSql& YfkSql();
void ReiniciaYfkSql();

// Shows the search dialog modally over YfkSql's hand-over members; the program
// installs the window, a test its own stand-in. Answers the previous one.
using MostradorBusca = std::function<void()>;
MostradorBusca PonMostradorBusca(MostradorBusca mostrador);

// The first day of the working fiscal year ("dd/mm/yyyy"), for a date key whose start
// value is not a date; the program installs it with the accounting constants.
using InicioEjercicioBusca = std::function<QString()>;
InicioEjercicioBusca PonInicioEjercicioBusca(InicioEjercicioBusca inicio);

// Builds the statement from the request and shows the search dialog; then
// RecnoElegido holds the outcome. A window that shows the dialog itself names the
// dialog's registry key (ClaveRegistro) in clave; empty, the table and its columns.
void LanzaBusca(const QString& clave = {});
// The two halves of LanzaBusca: the hand-over (false, with RecnoElegido 0 and the
// error shown, when the request names something that is not a plain name) and the
// outcome read from ValorElegido.
bool PreparaBusca();
void RecogeBusca();

// Account search from a code prefix; the code chosen or the empty text.
QString BuscaCuenta(const QString& prefijo);

// Appends " Where " or " And " for one more condition.
void AnadeWhereOAnd(QString& sql);

// Column list of a request split into its names, "Top n" and DISTINCT; false when a
// name is not a plain name.
bool DesglosaCampos(const QString& campos, SelectBusca& s);

} // namespace velmor
