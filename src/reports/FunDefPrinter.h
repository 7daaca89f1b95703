#pragma once
// The print format of one report variant: its master row (printer and page), its eight
// line classes and its columns, read, built and saved as plain routines of the print
// format window.

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace velmor
{

// A report code as the print format keeps it: 15 characters, a blank 15th one read as "1".
QString CodigoFormatoInforme(const QString& codigo);

// The page values of the master row.
struct MaestroInforme {
    QString impresora;
    int largo = 66;
    int lineaInicio = 1;
    int ancho = 80;
    int orientacion = 1;
};
// The variant's master row; a missing one is added with the defaults (length 66,
// width 80, first line 0, the orientation given) after " SE PROCEDE AL ALTA DE LA
// IMPRESORA". The page fields then show 66 and 1. Nothing after the error box.
std::optional<MaestroInforme> TraeMaestroInforme(const QString& codigo, const QString& impresora, int orientacion);

// One line class as the class grid shows it.
struct ClaseLineaInforme {
    QString fuente;
    bool cursiva = false;
    bool negrita = false;
    bool subrayado = false;
    double tamano = 8;
};
inline constexpr int kClasesLinea = 8;
// Text of class n (1 to 8) in the class grid.
QString TextoClaseLinea(int clase);
// "Arial" when the printer offers it, else the printer's first font.
QString FuenteClaseDefecto();
// The eight classes of the variant, the missing ones created first with the default
// font, size 8, margins 1 and the heading given. Nothing after the error box.
std::optional<std::array<ClaseLineaInforme, kClasesLinea>> TraeClasesLinea(const QString& codigo, const QString& cabecera);

// One column of the column grid.
struct ColumnaFormato {
    int orden = 0;
    int reorden = 0;
    QString descripcion;
    QString longitud;
    QString tipo;
    QString ndeci;
};
// The stored non-control columns of the variant, in printing order (numbers compared
// as numbers). Nothing after the error box.
std::optional<QList<ColumnaFormato>> LeeColumnasFormato(const QString& codigo);
// Column rows from the open work table's fields: a missing one is added (first build)
// or, with rehace, an existing one rewritten keeping its printing order. False after
// " NO EXISTEN LOS DATOS SOLICITADOS " when the work table has no rows, or after the
// error box; one transaction.
bool ConstruyeColumnasFormato(const QString& codigo, bool rehace);

// Everything the save writes.
struct FormatoInforme {
    QString codigo;
    QString impresora;
    QString largo;
    QString lineaInicio;
    QString colInicio;
    QString colFinal;
    int orientacion = 1;
    int ancho = 80; // the stored width, kept when the columns are not given
    QString cabecera;
    std::array<ClaseLineaInforme, kClasesLinea> clases;
    std::optional<QList<ColumnaFormato>> columnas; // only when the column grid was loaded
};
// A page field holds digits only (an empty one reads 0).
bool CampoPaginaValido(const QString& texto);
// Classes (one row each), columns (printing order renumbered 1, 2, 3 ... as given,
// width summed) and master row in one transaction. False after its message with
// nothing changed: a class without font, a column or master row not found.
bool GrabaFormatoInforme(const FormatoInforme& f);

// The stored row of one class; false after "La impresora predefinida NO ha sido
// todavia, dada de alta" when there is none.
bool LeeClaseLinea(const QString& codigo, int clase, ClaseLineaInforme& k);

// Deletes the rows of one class after the question for each; class 1 is refused.
// Rows deleted, -1 after a message.
int BorraClaseLinea(const QString& codigo, int clase);

// The platform dialogs of the window: printer choice (name and orientation, true when
// confirmed; the system's default printer is left alone) and font choice.
struct DialogosFormato {
    std::function<bool(QString& impresora, int& orientacion, QWidget* padre)> impresora;
    std::function<bool(ClaseLineaInforme& clase, QWidget* padre)> fuente;
};
// Test seam: installs the dialogs of a test; returns the previous ones. Unset ones are Qt's.
DialogosFormato PonDialogosFormato(DialogosFormato d);
const DialogosFormato& DialogosDeFormato();

} // namespace velmor
