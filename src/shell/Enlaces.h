#pragma once
// What the windows of this folder take from windows built elsewhere: the main window's
// maintenance submenu, the search dialog, the notes window and the tools that other
// folders provide. Each owner installs its part; tests install their own.

#include "core/Sesion.h"

#include <QString>
#include <QVariantList>
#include <functional>

class QMenu;

namespace velmor
{

// The main window's submenu xxxMantenimientos; none until the main window installs it.
void PonMenuMantenimientos(QMenu* menu);
QMenu* MenuMantenimientos();
// Pops the submenu up at the mouse pointer.
void MuestraMenuMantenimientos();

// One search over a table: the search dialog answers the Recno of the chosen row.
struct PeticionBusca {
    Base conexion{};
    QString tabla{};
    QString campos{}; // beginning with Recno
    QString campoOrden{};
    QString tipoCampo = QStringLiteral("TEXTO");
    QString operador = QStringLiteral(">=");
    QString valorDesde{};
    QString condicion{};
    QVariantList valores{}; // bound, in order, to the "?" of condicion
    QString claveRegistro{}; // the dialog's registry key; empty, the table and its columns
};
using Buscador = std::function<qint64(const PeticionBusca&)>;
// Installs the search dialog; answers the previous one.
Buscador PonBuscador(Buscador b);
// The chosen Recno; 0 when nothing was chosen or there is no search dialog.
qint64 LanzaBuscaRecno(const PeticionBusca& p);
// The request run by LanzaBusca through YfkSql: the program's search dialog.
qint64 LanzaBuscaYfkSql(const PeticionBusca& p);
// The entry template chosen in the search dialog among those of DalVex's Asien
// that meet condicion: its CdAs; empty when none was chosen or the read failed
// (the failure shown).
QString BuscaCodigoAsiento(const QString& condicion);

// The notes window in its read-only use: caller's name (its place is kept under it),
// caption and text; returns when the window is closed. frmNotasAdo; test seam: a test
// lends its own.
using VisorNotas
    = std::function<void(const QString& quienMeLlama, const QString& titulo, const QString& texto)>;
VisorNotas PonVisorNotas(VisorNotas v);
void MuestraNotasFijas(const QString& quienMeLlama, const QString& titulo, const QString& texto);

// Windows of other folders opened modally by their name; false when none is installed.
void PonAbridorVentana(const QString& ventana, std::function<void()> abridor);
bool AbreVentanaModal(const QString& ventana);
bool ExisteAbridorVentana(const QString& ventana);

// Shows the change history, read-only, headed by the running version.
void MuestraHistoria();

} // namespace velmor
