#pragma once
// The list preview without its window: a list model loaded, one page composed on any
// canvas (ruling, logo, header and footer elements, column titles, detail and special
// lines), pages printed.

#include "layouts/CargaModeloListado.h"
#include "layouts/EntradaVistaLista.h"
#include "layouts/FunListaTbq.h"
#include "layouts/LienzoTwips.h"

#include <QHash>
#include <QSqlRecord>
#include <memory>

class QSqlQuery;

namespace velmor
{

class ComposicionLista
{
public:
    explicit ComposicionLista(const EntradaVistaLista& entrada);
    ~ComposicionLista();

    // Loads the model into the model arrays and keeps its rows; false after the loader's
    // message.
    bool Carga(const QString& listado, const QString& modelo);
    // Composes page p (1..N) on the canvas. False, with the error pending, when the
    // preview rows cannot be read.
    bool ComponeHoja(int p, LienzoTwips& lienzo);
    // Prints pages a, a + s ... b as one document of the program's printer, a new page
    // before every page but the first. False after its message when the printer fails;
    // false, printing nothing, for a page outside 1..N.
    bool ImprimeHojas(int a, int b, int s);

    int NdHojas() const { return m_entrada.NdHojas(); }
    int NdHoja = 0;
    int PosicionY = 0;

    // The rules and texts of the painters, for the row at hand.
    bool ColumnaVisible(const FilaDefLista& columna) const;
    bool SeImprimeLineaEspecial(const FilaDefLista& linea) const;
    bool SeImprimeEnHoja(const FilaDefLista& elemento) const;
    QString TextoDeElemento(const FilaDefLista& elemento) const;
    QString ValorDeVariable(const QString& nombre) const;
    // The text of a cell: the field of the current preview row by its kind; empty for a
    // missing field or a Null number or date.
    QString TextoCelda(const QString& campo, const QString& mascara) const;
    // The current preview row (the composition moves it).
    void PonFilaActual(const QSqlRecord& fila) { ponFila(&fila); }

private:
    const FilaDefLista* fila(qint64 recno) const;
    void PintaRayas(LienzoTwips& l);
    void PintaElemento(const FilaDefLista& elemento, LienzoTwips& l);
    void PintaTitulosColumna(const FilaDefLista& columna, LienzoTwips& l);
    void PintaLineaDetalle(LienzoTwips& l);
    void PintaLineaEspecial(int k, LienzoTwips& l);
    bool leeFilasHoja(int p, QList<QSqlRecord>& filas);
    // The current row; none: the rows stand past their end.
    void ponFila(const QSqlRecord* fila);

    const EntradaVistaLista& m_entrada;
    QString m_queListado, m_queModelo;
    ModeloListado m_modelo;
    CuerpoListado m_cuerpo;
    qint32 m_recnoLogo = 0;
    QHash<qint64, FilaDefLista> m_filas;
    QSqlRecord m_fila;
    bool m_sinFila = false;
    // The fields of the preview rows, without values.
    QSqlRecord m_camposFilas;
    std::unique_ptr<QSqlQuery> m_busca;
    std::unique_ptr<QSqlQuery> m_buscaUltima;
};

} // namespace velmor
