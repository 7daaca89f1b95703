#pragma once
// What the list and the document designers share without their windows: the label of
// a sheet, the measure of a text, the model read for designing, the rows of a model
// read and written for a save, and the ruling box of a list model.

#include "layouts/FunListaTbq.h"
#include "layouts/LienzoTwips.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmor
{

// One label of the sheet: page twips.
struct EtiquetaHoja {
    bool visible = false;
    bool cargada = false; // a row of the model set it
    QString caption;
    QString tag;
    QString toolTip;
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    FuenteTwips fuente;
    qint32 color = 0;
    Alineacion alineacion = Alineacion::Izquierda;
    bool borde = false;
    bool opaca = false; // not printed on the sheet of the tab shown
    bool autoSize = false;
};

// The longest fixed text a field stores.
inline constexpr int kLargoTxLin = 150;

// The character at i, none past the end.
inline QChar CaracterEn(const QString& s, int i) { return i < s.size() ? s.at(i) : QChar(); }
// '<' left, '>' right, anything else centred.
inline Alineacion AlineacionDeSigno(QChar c)
{
    return c == u'<' ? Alineacion::Izquierda : c == u'>' ? Alineacion::Derecha : Alineacion::Centro;
}

// True when the sheet point (twips) is on the label as it shows: a hidden label, or one
// of no width or height, takes no point.
bool PuntoEnEtiqueta(const EtiquetaHoja& e, QPoint twips);

// Width and height in twips of the text in the font, as an auto-sized label shows it.
QSize MideTexto(const FuenteTwips& fuente, const QString& texto);

// An auto-sized label sized to its caption in its font; others stay as they are.
void AjustaAutoSize(EtiquetaHoja& e);

// A model field holding a number, and its whole value.
bool EsNumeroFila(const QVariant& v);
int EnteroFila(const QVariant& v);
// The seven font fields of a row onto a label; Null fields leave the label's own.
void PonFuenteDeFila(const FilaDefLista& f, EtiquetaHoja& e);
// The seven font fields of a row from a label's font and colour.
void PonFuenteEnFila(const EtiquetaHoja& e, FilaDefLista& f);

// The rows of a model for a designer, the frontier row first; a missing model is
// offered to be made from the base ones. Empty after telling why. `clase` names it
// in the messages ("Listado", "Documento"). fallo is set when the base models could not
// be written (after the run-time error box); the rows are read again all the same.
QList<FilaDefLista> LeeModeloParaDisenar(
    const QString& clase, const QString& listado, const QString& modelo, bool* fallo = nullptr);

// Inside a designer's save: the rows of the model read and of the model written, by
// Cola (the same rows when it is not a copy); on a copy the logo row (999) is copied
// to the written model. False with the error pending.
bool LeeModelosParaGrabar(const QString& listado, const QString& modeloLee, const QString& modeloGraba, bool copia,
    QHash<int, FilaDefLista>& leidas, QHash<int, FilaDefLista>& destino);

// One element of a sheet a save writes: its Cola, whether it shows, its name in the
// message of a field the model read lacks.
struct ElementoAGrabar {
    int cola = 0;
    bool visible = false;
    QString nombre;
};
// The rows of a designer's save, in one transaction: each element's row written over
// the row found; `fila` fills it from the sheet, `leida` from the sheet as loaded (false
// when there is none), and what the user did not change takes the value of the model
// read (on a copy it overwrites the target's row; rows only the target has stay). With
// `omiteIguales` a stored row keeps its spelling of listing and model and is not written
// when nothing changed. The fields the model read lacks are told after the commit. False
// after the error's message, nothing written.
bool GrabaElementosModelo(const QString& listado, const QString& modeloLee, const QString& modeloGraba, bool copia,
    const QList<ElementoAGrabar>& elementos, const std::function<void(int cola, FilaDefLista& f)>& fila,
    const std::function<bool(int cola, FilaDefLista& f)>& leida, bool omiteIguales);

// The menu's micro-adjust captions of a label (1..30): five steps up, down, left and
// right from its top, its left and its right edge.
QStringList TextosMicroAjusteEtiqueta(const EtiquetaHoja& e);

// The ruling box of a list model: the outer frame (x1, y1)-(x4, y6) around the grid's
// (x2, y2)-(x3, y5), the lines under the titles (y3) and over the totals (y4), a line down
// each column.
struct RayadoLista {
    int x1 = 0, x2 = 0, x3 = 0, x4 = 0;
    int y1 = 0, y2 = 0, y3 = 0, y4 = 0, y5 = 0, y6 = 0;
    QList<int> columnas;
};
void PintaRayado(LienzoTwips& l, const RayadoLista& r);
// The same with the outer frame 30 twips outside the grid's.
void PintaRayado(LienzoTwips& l, int x2, int x3, int y2, int y3, int y4, int y5, const QList<int>& columnas);

} // namespace velmor
