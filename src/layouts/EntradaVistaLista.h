#pragma once
// What a list print window hands to the list preview: the preview rows (detail rows,
// partial totals and special lines in index order), the first row of every page, the
// running totals of every page and the values that are the same on every page. The
// page table and the running totals come from one pass over the rows.

#include "core/Importe.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/EntradaVistaDocto.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace velmor
{

// How a cell prints a field of the preview rows.
enum class TipoCelda {
    Numero, // the column's number format
    Texto,
    Fecha, // "dd/mm/yyyy"
    Otro, // "MelMelMel"
};

struct CampoVistaLista {
    QString nombre;
    TipoCelda tipo = TipoCelda::Texto;
};

// One row: its sort key, its kind (0 detail, 1 to 9 partial total of that level, 10 to
// 12 drawn like the grand-total, carried-forward or brought-forward line) and its
// values in the order of the fields (an invalid variant stores Null).
struct FilaVistaLista {
    QString VM_Index;
    int VM_Zona = 0;
    QVariantList valores;
};

struct EntradaVistaLista {
    TablaVistaPrevia RsVistaPrevia;
    QList<CampoVistaLista> campos;
    // Pages 1 to N; entry 0 holds nothing.
    QList<InicioHoja> ArrInicioHoja { InicioHoja {} };
    // Entry (i, p): the running total of grid column i (1..n) up to the end of page p
    // (1..N); entries 0 hold nothing.
    QList<QList<Importe>> ArrTotalesHoja;
    // Pairs 1 to M; pair 0 holds nothing. Empty while never filled: every variable read
    // from it then fails.
    QList<ValorVarMem> ArrValoresVarMem;

    int NdHojas() const { return int(ArrInicioHoja.size()) - 1; }
    Importe total(int columna, int hoja) const;
    TipoCelda tipo(const QString& campo, bool* existe = nullptr) const;
    // The table filled with no pairs, then with each pair added.
    void llenaValores()
    {
        if (ArrValoresVarMem.isEmpty())
            ArrValoresVarMem.append(ValorVarMem {});
    }
    void anadeValor(const QString& nombre, const QString& valor)
    {
        llenaValores();
        ArrValoresVarMem.append({ nombre, valor });
    }
};

// Creates the preview table of the fields (in the scratch base when no base is given)
// and adds the rows in one transaction with one prepared statement. False after the
// error box; a field name is letters, digits and "_", beginning with a letter, and a
// kind outside 0..12 is refused.
bool CreaVistaLista(EntradaVistaLista& e, const QList<CampoVistaLista>& campos, const QList<FilaVistaLista>& filas,
    const Base& base = Base());

// One pass over the preview rows in index order: the page table and the running totals
// of the loaded model. A page takes rows while they fit above the lower limit of the
// grid body, placed as the page composition places them; a page holds at least one
// row. The running totals add the detail rows of the number columns marked to add.
// False after the error box.
bool ConstruyePaginasLista(EntradaVistaLista& e, const ModeloListado& m = ModeloCargado());

} // namespace velmor
