#pragma once
// The editor of the stored grid layouts: the layouts of the working company, the
// checks of each edited cell and the layout built from the edited rows.

#include "core/FunFlexGrid.h"

#include <QChar>
#include <QStringList>
#include <optional>

namespace velmor {

// Columns of the editing grid.
enum ColumnaConfFlex { cfMarca = 0, cfOrdenPgm = 1, cfDibujo = 2, cfOrdenPanta = 3, cfTitulo = 4, cfAncho = 5,
                       cfAjuste = 6, cfColumnas = 7 };

// Layouts stored for the working company on this workstation, upper-cased.
QStringList ListaDeFlex();

enum class CargaFlex { Cargado, NoDefinido, Inutilizable };
// Loads the chosen layout into `a`; `alias` gets the grid alias.
CargaFlex CargaFlexElegido(const QString& entrada, ArrayDtsCol& a, QString& alias);
// Message of a layout not yet used (the window closes after it).
void AvisaFlexNoUtilizado(const QString& nombre);
// Message of a workstation without layouts.
void AvisaSinFlex();

// "I" for "<", "D" for ">", "C" otherwise; the header text without its marks.
QString AjusteDeTitulo(const QString& titulo);
QString TituloSinAjuste(const QString& titulo);

// One row of the editing grid.
struct FilaConfFlex {
    QString marca = QStringLiteral("OLD");
    QString colPgm;
    QString orden;
    QString titulo;
    QString ancho;
    QString ajuste;
};
QList<FilaConfFlex> FilasDeDisposicion(const ArrayDtsCol& a);

// Checks of one cell of grid row `fila` (1 to n) with F fixed columns of N. Each
// refusal shows its message (a question may be accepted with Yes).
bool ValidaOrden(int fila, const QString& posicion, int fijas, int columnas);
bool ValidaAncho(const QString& ancho);
bool ValidaAjuste(const QString& ajuste);
bool ValidaCelda(int fila, int columna, const FilaConfFlex& f, int fijas, int columnas);
// The first column of the row that fails its check; -1 when all pass.
int ValidaLinea(int fila, const FilaConfFlex& f, int fijas, int columnas);
// Positions before a preview: every one from 0 to n - 1 and none repeated. Answers
// the row (1 to n) to point at after the message, or 0 when they are right.
int ValidaOrdenColumnas(const QList<FilaConfFlex>& filas);

// The layout that the edited rows describe, each at its position.
void ConstruyeDisposicion(ArrayDtsCol& a, const QList<FilaConfFlex>& filas, const QString& fijas, const QString& alias);

// A key typed in an editable cell: the cell's new text, or nothing when refused.
std::optional<QString> TeclaConfFlex(int columna, bool filaFija, bool celdaNueva, const QString& texto, QChar tecla);

// Texts of the position and width cells as the grid keeps them.
QString NormalizaOrden(const QString& texto);
QString NormalizaAncho(const QString& texto);

} // namespace velmor
