#pragma once
// The main window's menu as a table: every item with its caption, its place in the
// tree, the window it opens and the program code that the permission check asks for.

#include <QList>
#include <QPair>
#include <QString>

namespace velmor
{

enum class ClaseElemento { Submenu, Orden, Separador };

struct ElementoMenu {
    QString nombre; // e.g. "mnuFraHonor"; an item of an array has its index apart
    int indice = -1; // -1 outside arrays
    QString titulo; // caption, "&" before the access key
    int nivel = 0; // 0: the menu bar
    ClaseElemento clase = ClaseElemento::Orden;
    QString ventana; // window the item opens; empty when it opens none
    bool oculto = false;

    // "mnuBalanLiqui(1)"; the name alone outside arrays.
    QString nombreCompleto() const;
};

// Every item in the order of the menu tree; an item's children follow it with a
// deeper level.
const QList<ElementoMenu>& MenuPrincipal();

// The item of that name and index; nothing when there is none.
const ElementoMenu* BuscaElementoMenu(const QString& nombre, int indice = -1);

// The program code that the permission check asks for before the item opens its
// window: mostly the name without its first three letters "mnu"; empty for the items
// that open without the check.
QString CodigoPrograma(const ElementoMenu& e);

// The code under which the permission grid offers an item: the name without "mnu"
// (any case), in capitals, followed by the index of an item of an array; the code its
// check asks for where that is another text. Empty for items whose name does not begin
// with "mnu".
QString CodigoEnRejilla(const ElementoMenu& e);

// True for the items that open a program.
bool EsPrograma(const ElementoMenu& e);

// Items that open their window without asking the permission check.
bool SinControlDePermiso(const ElementoMenu& e);

// Items only the chief user runs, and only in the system company; no permission
// opens them to anyone else.
bool SoloJefeEnSystem(const ElementoMenu& e);

// What the permission grid lists: every item whose name begins with "mnu", its code and
// its caption without "&"; a code shared by several items once, with the first one's
// caption.
QList<QPair<QString, QString>> ProgramasDelMenu();

} // namespace velmor
