#pragma once
// The elements of a printed relation of expenses on a list model: the page head with
// the logo, labels and column titles, the cells fitted to their columns, the group
// lines, the special lines with their running sums, the page and total frames and
// the foot. The pre-settlement and the settlement print their relations with it.

#include "core/Importe.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/EntradaVistaDocto.h"
#include "layouts/FunListaTbq.h"
#include "settlement/DocumentoTwips.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace velmor
{

class ElementosRelacion
{
public:
    virtual ~ElementosRelacion() = default;

    // Loads the model with its body font and keeps its rows; false after the loader's
    // message or the error box.
    bool carga(const QString& listado, const QString& modelo);
    const DocumentoTwips& documento() const { return doc; }
    // The copies made from here on measure their texts with one shared measurer.
    void preparaMedidor() { doc.PreparaMedidor(); }
    const QList<ValorVarMem>& variables() const { return vars; }
    // The rows read after loading held the frontier (Cola 0).
    bool hayFrontera() const { return conFrontera; }
    // How a print run names a model whose frontier went after loading.
    static QString TextoSinFrontera(const QString& listado, const QString& modelo)
    {
        return QStringLiteral("Listado=") + listado + QStringLiteral(" Modelo=") + modelo
            + QStringLiteral(": Desaparecido Rgtro Cola 0");
    }

protected:
    static bool seImprime(const FilaDefLista& f);

    int alto(int k) const { return m.ArrAltoLinea.value(k, -1); }
    int gap(int k) const { return m.ArrTopLinea.value(k, -1); }
    int frontera(int i) const { return m.ArrFrontera.value(i); }
    int nColumnas() const { return int(m.ArrRecnoColumna.size()) - 1; }
    int anchoColumna(int k) const { return m.ArrWidthColumna.value(k, -1); }
    const FilaDefLista* fila(qint64 recno) const
    {
        const auto it = filas.constFind(recno);
        return it == filas.constEnd() ? nullptr : &it.value();
    }
    void anade(const QString& nombre, const QString& valor) { vars.append({ nombre, valor }); }

    // A document variable by name ("NdHoja" the page); an unknown one gives its name
    // in capitals.
    QString valor(const QString& nombre) const;
    QString textoElemento(const FilaDefLista& f) const;
    void etiqueta(const FilaDefLista* f);
    void tituloColumna(const FilaDefLista* f);
    void logo();
    // The text in column k of the line at PosicionY.
    void celda(int k, const QString& t, const FuenteTwips& fuente, qint32 color, bool importe = false);
    void cabeceraComun();

    // The relation: page head (carried and brought-forward sums from page 2), an
    // expense line (text and amount into the sums), the opening or closing line of a
    // column group (the closing one clears the group's sum and adds its share, whatever
    // the model prints), the special lines 10, 11, 12, the frames and the foot.
    void cabeceraHojaRelacion();
    void lineaGastoRelacion(const QString& txCoKum, const Importe& pts);
    // A share that is none (no share to give, as for total parts of 0) leaves its cell blank.
    void lineaGrupo(bool inicio, int columna, const QString& titulo, const QString& partes,
        const std::optional<Importe>& parte);
    void lineaEspecialRelacion(int k);
    void rayasRelacion(int k);
    void recuadroTotal();
    void pieRelacion();

    ModeloListado m;
    CuerpoListado cuerpo;
    qint32 recnoLogo = 0;
    QImage imagenLogo; // the company's, read with the model
    QHash<qint64, FilaDefLista> filas;
    QString conRayas = QStringLiteral("N");
    bool conFrontera = false;

    DocumentoTwips doc;
    // The one cell every element is printed through; an element's Null place keeps
    // the last one.
    EtiquetaTwips comoda;
    // A label goes on step by step after a failure, each shown in the error box; else a
    // Null field leaves it out in silence.
    bool pasoAPaso = false;
    QList<ValorVarMem> vars;
    int HojaActual = 0;
    int PosicionY = 0;
    // [1] the open group's expenses, [2] all expenses, [3] the shares of the closed
    // groups; the column form uses 1..8 as its column totals.
    QList<Importe> TotalesColumna = QList<Importe>(9);
    Importe TotalGeneral;
    int TopTotGral = 0;
    int AltoTotGral = 0;
    // The last frame drawn: its four verticals, the last framed column and the box's top.
    bool conMarco = false;
    int X1 = 0, X2 = 0, X3 = 0, X4 = 0, Lm = 0, TopRecuadro = 0;
};

} // namespace velmor
