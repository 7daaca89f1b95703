#pragma once
// The program's current printer, chosen among the installed ones by name.

#include <QFont>
#include <QPageSize>
#include <QString>
#include <QStringList>

class QPrinter;

namespace velmor {

// Makes the installed printer whose name equals the text exactly (letter case
// included) the current printer; with no such printer the current one stays.
void PonImpresoraPorNombre(const QString& nombre);
// The same choice among the given printer names, in their order.
void PonImpresoraPorNombre(const QString& nombre, const QStringList& instaladas);

// Name of the current printer; empty for the system's default printer.
QString ImpresoraActual();
// Name of the system's default printer; empty when there is none.
QString ImpresoraPorDefecto();

// The program's printer object: every print of a layout goes to it. It stands for the
// current printer (above); a test or the print dialog may point it at a PDF file.
QPrinter& ImpresoraPrograma();
// Its paper in twips (portrait or landscape as set); 0 without a paper size.
int AnchoPapelTwips(const QPrinter& impresora);
int AltoPapelTwips(const QPrinter& impresora);
// Paper by the Windows paper-size codes (DMPAPER): the paper of a code, an invalid size
// for a code without one (256, user-defined, included) ...
QPageSize PapelDeCodigo(int codigo);
// ... and the code of a paper: the code whose paper it is, else the paper's own Windows
// code, 256 for any other size; 0 without a size.
int CodigoDePapel(const QPageSize& papel);
// The printer's paper-size code, and its orientation: 1 portrait, 2 landscape.
int PapelImpresora(const QPrinter& impresora);
int OrientacionImpresora(const QPrinter& impresora);

// The font faces the printer offers (the installed scalable faces).
QStringList FuentesDeImpresora();

// The printer object's font: Arial 10 until the printer configuration sets another; it
// lasts for the run and nothing stores it.
QFont FuenteImpresora();
void PonFuenteImpresora(const QFont& fuente);

} // namespace velmor
