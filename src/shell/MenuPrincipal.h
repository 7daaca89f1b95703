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

// The program code of an item as the permission grid grants it: the name without
// its first three letters "mnu" (any case), in capitals, followed by the index of an
// item of an array; empty for items whose name does not begin with "mnu". The printer
// item asks for "ConfImpre".
QString CodigoPrograma(const ElementoMenu& e);

// True for the items that open a program.
bool EsPrograma(const ElementoMenu& e);

// Items that open their window without asking the permission check.
bool SinControlDePermiso(const ElementoMenu& e);

// Items only the chief user runs, and only in the system company; no permission
// opens them to anyone else.
bool SoloJefeEnSystem(const ElementoMenu& e);

// What the permission grid lists: every item whose name begins with "mnu" but the
// chief's own, its code and its caption without "&".
QList<QPair<QString, QString>> ProgramasDelMenu();

} // namespace velmor
