#pragma once
// The listing window's plain routines: the report definition brought in line with the
// work table, the variants of a report, their deletion, the report width and the page
// count.

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace velmor
{

// Name that stands for the PDF printer when the workstation has no printer installed.
inline const QString kImpresoraPdf = QStringLiteral("PDF");
// The printer a listing starts with: the system's default one, else the PDF printer.
QString ImpresoraInicialListado();

// Orientation handed to the print format window: 2 landscape, else 1.
int& OrientacionElegida();
// Caller options of the listing; element 2 is the decimals of amounts.
QVariantList& OpcionesListado();
// "#,##0", or "#,##0." with n - 1 "#" and one "0" for n decimals in element 2.
QString MascaraNumerosDeOpciones(const QVariantList& opciones);

// The first 14 characters of a code, padded with blanks.
QString PrefijoInforme(const QString& codigo);

// A new column row made from a work-table field: type letter, width and decimals
// by the field's type number (8 date, 10 text, 11 long binary, 12 memo, 4 long,
// 3 integer, 1 yes/no, any other a number with 2 decimals). A date is 10 wide.
struct ColumnaDeCampo {
    QString tipo;
    int longitud = 0;
    int ndeci = 0;
};
ColumnaDeCampo DefineColumnaCampo(int tipoCampo, int tamanoTexto);

// A field of the open work table: name as declared, type number, declared size.
struct CampoListado {
    QString nombre;
    int tipo = 0;
    int tamano = 0;
};
QList<CampoListado> CamposComodoListado();

// Column rows of every variant of the code brought in line with the fields of the open
// work table (a new date column 8 wide); only what changes is written, in one
// transaction. Fallo: after the error box, nothing stored.
enum class DefinicionInforme { Igual, Cambiada, Fallo };
DefinicionInforme AdecuaColumnasInforme(const QString& codigo);

// A variant of the report list: prefix, number, printer, title, orientation text.
struct VarianteInforme {
    QString prefijo;
    QString numero;
    QString impresora;
    QString titulo;
    QString orientacion;
};
inline const QString kTituloPorDefinir = QStringLiteral(" !!!  DEFINA EL TITULO QUE DESEA PARA ESTE INFORME  ¡¡¡¡ ");
// The variants of the code that have a class-1 row, "@" ones left out, sorted by
// prefix and number; nothing after the error box.
std::optional<QList<VarianteInforme>> TraeVariantesInforme(const QString& codigo);
// The number after the last one: the next character code ("1" after nothing).
QString SiguienteNumeroVariante(const QString& ultimo);

bool HayColumnasInforme(const QString& codigo);
// Deletes the variant's line classes, master row and columns in one transaction;
// rows deleted, or -1 after the error box with nothing deleted.
int BorraInforme(const QString& codigo);

// Width of CodInformeListado (Longitud + 1 over printed columns that are not
// control columns) into AnchoListado and the variant's master row.
bool GrabaAnchoInforme();

// Last page of the open work table counted from 0, by the one paging rule of the
// runtime with LargoListado.
int CuentaPaginasListado();

} // namespace velmor
