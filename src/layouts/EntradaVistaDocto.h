#pragma once
// What a print window hands to the document preview: the preview rows (one row per
// document in a scratch table), the first row of every sheet and the values that are
// the same for every document.

#include "core/Sesion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSqlRecord;

namespace velmor
{

// The preview rows: a table of the workstation's scratch base with the unique index
// VM_Index (VM_Index, VM_Zona, VM_Recno) and one field per variable of the model.
struct TablaVistaPrevia {
    Base base;
    QString tabla;
    bool valida() const { return base.valida() && !tabla.isEmpty(); }
};

// The keys of the first preview row of a sheet: entries (1, p), (2, p) and (3, p).
struct InicioHoja {
    QString VM_Index;
    QString VM_Zona;
    QString VM_Recno; // decimal digits
};

// The preview row is the sheet's first one: its three keys, the texts in any case.
bool EsInicioHoja(const QSqlRecord& r, const InicioHoja& h);

// A variable's value for every document: entries (1, m) and (2, m).
struct ValorVarMem {
    QString nombre;
    QString valor;
};

struct EntradaVistaDocto {
    TablaVistaPrevia RsVistaPrevia;
    // Sheets 1 to N; entry 0 holds nothing.
    QList<InicioHoja> ArrInicioHoja { InicioHoja {} };
    // Pairs 1 to M; pair 0 holds nothing.
    QList<ValorVarMem> ArrValoresVarMem { ValorVarMem {} };
    // Each field's text shortened to its box's width instead of running past it.
    bool CamposEnSuCaja = false;

    int NdHojas() const { return int(ArrInicioHoja.size()) - 1; }
    void anadeValor(const QString& nombre, const QString& valor) { ArrValoresVarMem.append({ nombre, valor }); }
};

// One document: its sort key, its zone and the values of the variables, in the order
// of the variables the table was created with (an invalid variant stores Null).
struct FilaVistaPrevia {
    QString VM_Index;
    QString VM_Zona;
    QVariantList valores;
};

// Creates a preview table in the base (the scratch base when none is given) with a
// text field per variable; a variable name is letters, digits and "_", beginning with
// a letter. Answers the table; an invalid one after the error box.
TablaVistaPrevia CreaTablaVistaPrevia(const QStringList& variables, const Base& base = Base());

// Adds the documents in one transaction with one prepared statement. False after the
// error box.
bool AnadeFilasVistaPrevia(
    const TablaVistaPrevia& t, const QStringList& variables, const QList<FilaVistaPrevia>& filas);

// The sheet table of the preview rows: walking them once in index order, a sheet
// starts at the first row and after every ndDoctosHoja rows. ok is false after the
// error box.
QList<InicioHoja> ConstruyeInicioHoja(const TablaVistaPrevia& t, int ndDoctosHoja, bool* ok = nullptr);

// Shows the document preview of the inputs modally, as every print window opens it:
// the listing code and model number of the document model, the window closed and
// released before it returns.
void AbreVistaDocto(const EntradaVistaDocto& entrada, const QString& queListado, const QString& queModelo);
// Test seam: stands another window in for the preview; answers the previous one.
// None: the preview window.
using AbridorVistaDocto
    = std::function<void(const EntradaVistaDocto& entrada, const QString& queListado, const QString& queModelo)>;
AbridorVistaDocto PonAbridorVistaDocto(AbridorVistaDocto abridor);

} // namespace velmor
