#pragma once
// Conversion of the company's ledger titles to the 2008 chart from the chart workbook:
// the grid lines read from the workbook, their checks one by one and against each
// other, and the save run that rebuilds Titulo, the ten accounts of Cuenta and
// Transforma in one transaction.

#include <QList>
#include <QString>
#include <functional>

namespace velmor
{

// Program columns of a grid line.
enum ColPlan08 : int {
    cpVacia = 0,
    cpNota = 1, // the texts of the line's faults joined by "; "
    cpMarca = 2, // DibujoCarita on a correct line
    cpNumLin = 3,
    cpOldNivel = 4,
    cpCdTiV = 5,
    cpActPasV = 6,
    cpTerBanV = 7,
    cpTxTiV = 8,
    cpNivelN = 9,
    cpCdTiN = 10,
    cpActPasN = 11,
    cpTerBanN = 12,
    cpTxTiN = 13,
    cpNumColumnas = 14,
};

struct LineaPlan08 {
    QString c[cpNumColumnas];
    QString& operator[](int col) { return c[col]; }
    const QString& operator[](int col) const { return c[col]; }
};
using LineasPlan08 = QList<LineaPlan08>;

// Widths the cells are cut to: codes (level-4 length of the new chart plus one) and
// title texts.
struct AnchosPlan08 {
    int cdTi = 5;
    int txTi = 60;
};

using AvisoPlan08 = std::function<void(const QString&)>;

// Reads rows 4 to ultimaFila of the workbook's first sheet, which must be "Titulos"
// with the nine headers, into lineas with the first control (values changed when
// trimmed or cut, the levels of both codes); then the agreement check and the grid
// check. False after its message when the sheet, a header or the file is wrong:
// lineas is then untouched. *fila: the line the grid check shows.
bool RellenaFlexDesdeExcel(const QString& ruta, int ultimaFila, const AnchosPlan08& anchos, LineasPlan08& lineas,
    const AvisoPlan08& normas = {}, int* fila = nullptr);

// The line rules of one line; true when its note is empty afterwards.
bool ControlaLineaDelFlex(LineaPlan08& l);

// The new titles of the grid, one per code, as the first line that named each left it;
// lines that disagree with that first line get their notes. True when done.
struct DestinoPlan08 {
    int numLin = 0;
    QString actPas;
    QString terBan;
    QString txTi;
    int nivel = 0;
};
bool RellenaControlaComodo01(LineasPlan08& lineas, const AnchosPlan08& anchos, const AvisoPlan08& normas = {});

// The destination work table of the scratch base, made before the workbook is read and
// at each grid check: the one left before is dropped, an empty one made under a fresh
// name with the six fields (codes and texts as wide as anchos) and the unique index
// "New_CdTi". False after the error box when a step failed.
bool GeneraComodo01(const AnchosPlan08& anchos, const AvisoPlan08& normas = {});
// Drops it (the window's unload).
void BorraComodo01();

// Every new title of level 1 to 3 has a deeper title under it; notes on those without.
bool ControlaMayoresSinDesglose(LineasPlan08& lineas);

// The whole grid check. *fila: the data line to show (the first faulty one, else 0).
// When grabando, a faulty grid shows "No se puede actualizar con errores".
bool ControlaDatosDelFlex(
    LineasPlan08& lineas, const AnchosPlan08& anchos, bool grabando, int* fila = nullptr, const AvisoPlan08& normas = {});

// The window's parameters as typed: last line, title length, the four level lengths.
struct ParametrosPlan08 {
    QString ndLins;
    QString dtsTit[5];
};
// The parameter checks in their order, the first failure told; true when all pass.
bool ControlaParametrosPlan08(const ParametrosPlan08& p);

// Writes the titles and the ten accounts of the grid (Titulo empty, widths given).
bool GrabaTitulosPlan08(const LineasPlan08& lineas, int longTit4, const AvisoPlan08& normas = {});
// Adds to Transforma the pairs of level 4 with their Cola; it expects the table to hold
// no other rows.
bool GrabaTransforma(const LineasPlan08& lineas, const AvisoPlan08& normas = {});

// The save run of the conversion: parameter checks, the old notes, the grid check, the
// error list (listaErrores, on the user's wish), the permission, then in one
// transaction Titulo dropped and rebuilt, the accounts, Transforma emptied and filled,
// the lengths and the generated-titles setting; then the offer to make the workbook
// read the default one. True when the tables were written (the caller's ResDeCon becomes 1).
struct GrabacionPlan08 {
    ParametrosPlan08 parametros;
    AnchosPlan08 anchos;
    QString rutaLibro; // the workbook read, in its Windows form when mapped
    std::function<void(const LineasPlan08&)> listaErrores;
    AvisoPlan08 normas;
};
bool GrabaPlan08(LineasPlan08& lineas, const GrabacionPlan08& g, int* fila = nullptr);

// The path of the default chart workbook: the setting's folder, then NuevoPlan08.xls
// (an .xlsx read keeps its own extension).
QString LibroPlan08PorDefecto(const QString& extension = QStringLiteral("xls"));

} // namespace velmor
