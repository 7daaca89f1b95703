#pragma once
// The list layout designer without its window: a list model laid on a sheet of the
// printer's page (labels, grid columns, special lines, frontiers), its placing rules,
// the sample texts of its variables, the save and the deletion of a model and the
// test print of two sample pages.

#include "layouts/FunConfigComun.h"

#include <QDate>
#include <QList>
#include <memory>
#include <QSize>
#include <QString>

namespace velmor
{

// One column of the grid: its title cell (row 0).
struct ColumnaHoja {
    QString titulo;
    Alineacion alineacion = Alineacion::Centro;
    int ancho = 0;
    FuenteTwips fuente;
    qint32 color = 0;
};

// The grid of the column titles: fixed column 0 of width 0, then one column per grid row.
struct FlexHoja {
    bool visible = false;
    int left = 0;
    int top = 0;
    int width = 30;
    int alto = 0; // the title band, the grid's height
    QList<ColumnaHoja> columnas = { ColumnaHoja() };
    int Cols() const { return int(columnas.size()); }
    // Left edge of column c on the sheet, as the grid draws it.
    int IzqColumna(int c) const;
};

// The designer's sheet and its state.
class HojaLista
{
public:
    HojaLista();

    QString QueListado;
    QString ModeloLeer;
    QString ModeloGrabar;
    // The printer's page in twips.
    int AnchoHoja = 11906;
    int AltoHoja = 16838;
    // sstHojas: 0 "Hoja Unica o Inicial", 1 "Hoja Intermedia o Final".
    int Tab = 0;
    bool HojaVisible = true;
    QString ToolTipHoja;

    // Element labels 0..200 and 701..760.
    static bool ExisteCam(int i) { return (i >= 0 && i <= 200) || (i >= 701 && i <= 760); }
    EtiquetaHoja& lblCam(int i) { return m_cam[i]; }
    const EtiquetaHoja& lblCam(int i) const { return m_cam[i]; }
    // Special lines 1..12.
    EtiquetaHoja lblLinEsp[13];
    int lblFrontera[2] = { 0, 0 }; // tops
    FlexHoja Flex1;
    // The grid's columns as measured at its last loss of focus, or as read: sheet x and
    // width of column c at entry c. A save stores these.
    QList<int> IzqColumna;
    QList<int> AnchoColumna;

    int TopFrontera[2] = { 0, 0 };
    int DistLinEsp[13] = {};
    qint32 RecnoLogo = 0;
    // cmdRayas: the ruling-lines flag and the button's caption.
    QString TagRayas = QStringLiteral("N");
    QString CaptionRayas = QStringLiteral("Poner Rayas");
    // cmdGraba enabled: the sheet holds changes not stored.
    bool Cambiado = false;
    // The sheet as loaded: a save writes over the stored rows only what differs from it.
    std::shared_ptr<const HojaLista> Leida;

    // The caption of the first-line label.
    static QString CaptionPrimeraLinea();

private:
    QList<EtiquetaHoja> m_cam;
};

// A label's print letter of the tab shown: position 2 + tab of its Tag is 'S'.
bool ImpresaEnPestana(const QString& tag, int tab);

// Puts the model (QueListado, ModeloLeer) on the sheet, every row checked against the
// rules of a list model; false after telling why.
bool CargaListadoEnHoja(HojaLista& h);

// Placing of the special lines (0 the first-line label, 1..12) and the moves of the
// header and footer frontiers by d twips.
void ColocaLineaEspecial(HojaLista& h, int n);
void DesplazaCabecera(HojaLista& h, int d);
void DesplazaPie(HojaLista& h, int d);
// Click on a sheet tab: print marks, the page number and the special lines of the tab.
void CambiaPestanaHoja(HojaLista& h, int tab);

// The sample text of a list variable.
QString DimeTextoMuestra(const HojaLista& h, const QString& variable, const QDate& hoy = QDate::currentDate());

// The frontier text of the sheet: the two frontiers, the title band and the rules flag.
QString TxLinFrontera(const HojaLista& h);
// cmdRayas: the ruling lines on or off.
void CambiaRayas(HojaLista& h);
// The ruling lines of the sheet on the canvas; modo "V" the sheet of the tab shown,
// "P1" and "P2" the first and following printed pages. Nothing when they are off.
void PintaHojaLista(const HojaLista& h, LienzoTwips& l, const QString& modo);
// Prints a label in its box by its alignment; a label under 100 twips prints nothing.
void ImprimeLabelLista(LienzoTwips& l, const EtiquetaHoja& e);

// Saves the sheet into (QueListado, ModeloGrabar): the copy question when the models
// differ; a save into "00" of a window opened for one listing writes nothing. All rows
// in one transaction. True when the designer goes back to choosing (saved, or nothing
// to write); false when the user said No or the save failed (after its message).
bool GrabaModeloLista(HojaLista& h, bool listadoFijo);
// Deletes the model (QueListado, ModeloGrabar) after its two questions, in one
// transaction; "00" is refused. True when it was deleted.
bool AnulaModeloLista(const HojaLista& h);

// The stored rows of the model to test-print (QueListado, ModeloGrabar), read before
// any printer is asked for; none, after its message, when the model has no rows or no
// frontier row.
QList<FilaDefLista> LeePruebaLista(const HojaLista& h);

// The test print of those rows: a first and a following sample page on the canvas,
// its document begun.
void ImprimePruebaLista(HojaLista& h, LienzoTwips& l, const QList<FilaDefLista>& filas);

// The elements a drag or a menu names: lblCam 0..200 and 701..760, special lines
// 951..962, and these.
inline constexpr int kFronteraCabecera = -1;
inline constexpr int kFronteraPie = -2;
inline constexpr int kFlex = -3;

// A drop of the element at (nl, nt): on the bare sheet (margin 25 twips) or on an
// element (margin 150). True when it moved; a label of another zone is told.
bool MueveElemento(HojaLista& h, int elemento, int nl, int nt, bool sobreElemento);

// The label menu's micro-adjust: the 30 captions (1..30) and the move of entry i.
QStringList TextosMicroAjuste(const HojaLista& h, int etiqueta);
void MicroAjuste(HojaLista& h, int etiqueta, int i);
// "Ocultar/Enseñar al Imprimir": a label's letter of the tab shown, or both letters of
// a special line (951..962).
void CambiaImpresion(HojaLista& h, int elemento);
// A label's text aligned left ('<') or right ('>').
void AlineaEtiqueta(HojaLista& h, int etiqueta, QChar signo);

// The grid menu: the 13 width captions of column c (1..13, 7 disabled) and the width
// of entry i; the alignment ('<', '^', '>'), sum and decimals of the column.
QStringList TextosMicroFlex(const HojaLista& h, int c);
void MicroFlex(HojaLista& h, int c, int i);
void AlineaColumna(HojaLista& h, int c, QChar signo);
void CambiaSumaColumna(HojaLista& h, int c);
void DecimalesColumna(HojaLista& h, int c, int decimales);
// The columns measured into IzqColumna and AnchoColumna as the grid shows them.
void MideColumnas(HojaLista& h);
// The grid losing the focus: the columns measured, then widths brought into 90..9999,
// the column labels following the grid, the grid stretched to 100 twips short of the
// sheet's edge. True when a column changed.
bool NormalizaColumnas(HojaLista& h);

// The font and colour of an element by its zone keyword ("CampoCabPie", "CabDeFlex",
// "LinDeFlex", "LinEsp", any letter case); an unknown keyword is told. The seven
// attributes of the element, and their application.
bool FuenteDeElemento(const HojaLista& h, const QString& zona, int n, FuenteTwips& fuente, qint32& color);
void AplicaFuente(HojaLista& h, const QString& zona, int n, const FuenteTwips& fuente, qint32 color);
// The text the in-place editor shows for an element (CambiarTexto), and Enter's
// write-back; false for a keyword without text (told).
bool TextoDeElemento(const HojaLista& h, const QString& zona, int n, QString& texto);
void AplicaTexto(HojaLista& h, int n, const QString& texto);

} // namespace velmor
