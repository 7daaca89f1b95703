// The main window's menu: built from the command table, each program opened
// modally, most after the permission check with the code the permission grid grants.

#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/FrmUsuConectados.h"
#include "shell/FunVentanas.h"
#include "shell/MenuPrincipal.h"
#include "shell/ModuloMain.h"
#include "shell/frmAcercaDeAdo.h"
#include "shell/frmEmpresasAdo.h"
#include "shell/frmReserAplica.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <exception>

namespace velmor
{

namespace
{

// Kept out of esVentanaPropia because this entry opens through the session cycle and depends on a
// hook being set.
const QString kCamEmpre = QStringLiteral("frmCamEmpreAdo");
const QString kUsuConectados = QStringLiteral("FrmUsuConectados");

// The windows of this folder that the menu opens itself.
bool esVentanaPropia(const QString& v)
{
    return v == QLatin1String("frmEmpresasAdo") || v == QLatin1String("frmReserAplica") || v == kUsuConectados
        || v == QLatin1String("frmAcercaDeAdo");
}

} // namespace

// Builds the menus in one pass over the table, which must list a submenu before its items. Each
// action is stored under its full name, which accion and actualizaMenus use to find it.
void AAA_PrincipalAdo::construyeMenu()
{
    QList<QMenu*> ramas; // the open submenu of each level
    for (const ElementoMenu& el : MenuPrincipal()) {
        // Closes the branches deeper than this element. With two submenus open, an element of
        // level 1 cuts the list to one entry and hangs from the first; qMin keeps the list from
        // growing with null entries.
        ramas.resize(qMin<qsizetype>(ramas.size(), el.nivel));
        QMenu* padre = el.nivel > 0 ? ramas.value(el.nivel - 1) : nullptr;
        const QString nombre = el.nombreCompleto();
        QAction* a = nullptr;
        switch (el.clase) {
        case ClaseElemento::Submenu: {
            auto* m = new QMenu(el.titulo, this);
            m->setObjectName(nombre);
            // A hidden top-level submenu stays off the menu bar but still belongs to the window,
            // so findChild reaches it and it can be shown as a pop-up.
            if (padre)
                padre->addMenu(m);
            else if (!el.oculto)
                menuBar()->addMenu(m);
            ramas.append(m);
            a = m->menuAction();
            break;
        }
        case ClaseElemento::Separador:
            // A separator without a parent menu yields no action and is skipped below.
            a = padre ? padre->addSeparator() : nullptr;
            break;
        case ClaseElemento::Orden:
            a = new QAction(el.titulo, this);
            if (padre)
                padre->addAction(a);
            else
                menuBar()->addAction(a);
            a->setVisible(!el.oculto);
            // The name and index are captured by value, and EjecutaMenu looks the element up again
            // when the item is chosen.
            connect(
                a, &QAction::triggered, this, [this, n = el.nombre, i = el.indice] { EjecutaMenu(n, i); });
            break;
        }
        if (!a)
            continue;
        a->setObjectName(nombre);
        m_acciones.insert(nombre, a);
    }
    // Relies on the object names given in the loop; the result is null if the table has no such
    // submenu.
    xxxColores = findChild<QMenu*>(QStringLiteral("xxxColores"));
    xxxMantenimientos = findChild<QMenu*>(QStringLiteral("xxxMantenimientos"));
    PonMenuMantenimientos(xxxMantenimientos);
    actualizaMenus();
}

// Returns null for a name that was not stored, so callers have to check.
QAction* AAA_PrincipalAdo::accion(const QString& nombreCompleto) const
{
    return m_acciones.value(nombreCompleto);
}

// Decides both whether an item is enabled and whether EjecutaMenu goes on. The company change
// needs its session hook, and windows from elsewhere need a registered opener.
bool AAA_PrincipalAdo::ventanaDisponible(const QString& ventana) const
{
    if (esVentanaPropia(ventana))
        return true;
    if (ventana == kCamEmpre)
        return bool(EnlacesDeSesion().eligeEmpresa);
    return ExisteAbridorVentana(ventana);
}

// An item whose window is not there yet stays in the menu, disabled.
void AAA_PrincipalAdo::actualizaMenus()
{
    // Availability can change after the menu is built, so the header refresh calls this again.
    // Items that name no window keep their state.
    for (const ElementoMenu& el : MenuPrincipal()) {
        if (el.clase != ClaseElemento::Orden || el.oculto)
            continue;
        if (QAction* a = m_acciones.value(el.nombreCompleto()); a && !el.ventana.isEmpty())
            a->setEnabled(ventanaDisponible(el.ventana));
    }
}

// Runs one menu item. The checks go from cheap and silent to those that may speak to the user: the
// item exists, its window can open and is not open yet, the chief's restriction, and last the
// permission.
void AAA_PrincipalAdo::EjecutaMenu(const QString& nombre, int indice)
{
    protege([&] {
        const ElementoMenu* el = BuscaElementoMenu(nombre, indice);
        if (!el || el->clase != ClaseElemento::Orden || el->oculto)
            return;
        // This item and xxxModColor are dealt with before the window checks and do not go through
        // the permission check.
        if (el->nombre == QLatin1String("mnuSalir")) {
            close();
            return;
        }
        if (el->nombre == QLatin1String("xxxModColor")) {
            PersonalizaPantallaPrincipal(el->indice, this);
            return;
        }
        // A window already open (chosen again from a pop-up inside it) is not opened twice.
        if (!EsPrograma(*el) || !ventanaDisponible(el->ventana) || m_abiertas.contains(el->ventana))
            return;
        if (SoloJefeEnSystem(*el) && !EsJefeEnSystem()) {
            MuestraMensaje(TextoSoloJefeEnSystem(), vbInformation);
            return;
        }
        if (!SinControlDePermiso(*el) && !VerSiLanza(CodigoPrograma(*el)))
            return;
        m_abiertas.insert(el->ventana);
        // Clears the mark on every way out, exceptions included; otherwise the window could not be
        // opened again from the menu.
        const auto abierta = qScopeGuard([this, v = el->ventana] { m_abiertas.remove(v); });
        if (el->ventana == kCamEmpre) {
            // The cycle is activated only when the session did change.
            if (m_ciclo.CambiaSesion())
                m_ciclo.Activa();
            return;
        }
        if (el->ventana == kUsuConectados)
            usuConectados(el->indice);
        else
            abreVentana(el->ventana);
        // A window that ended the program leaves nothing to refresh.
        if (!ProgramaFinalizado())
            m_ciclo.Activa();
    });
}

// The folder's own windows live on the stack until their modal run ends. frmEmpresasAdo is skipped
// without a message here when it reports that it did not load.
void AAA_PrincipalAdo::abreVentana(const QString& ventana)
{
    if (ventana == QLatin1String("frmEmpresasAdo")) {
        frmEmpresasAdo w(this);
        if (w.cargada())
            muestraModal(w);
    } else if (ventana == QLatin1String("frmReserAplica")) {
        frmReserAplica w(this);
        muestraModal(w);
    } else if (ventana == QLatin1String("frmAcercaDeAdo")) {
        frmAcercaDeAdo w(this);
        muestraModal(w);
    } else {
        AbreVentanaModal(ventana);
    }
}

// Index 0 shows the users of ConexionVelmor and index 1 those of ConexionDalVex; any other index
// gets a message and no window.
void AAA_PrincipalAdo::usuConectados(int indice)
{
    PunteroEspera(true);
    try {
        if (indice != 0 && indice != 1) {
            // The wait pointer is switched off before the message, and each other way out also
            // switches it off.
            PunteroEspera(false);
            MuestraMensaje(QStringLiteral("La aplicación «KUM» no está preparada para SQL"), vbInformation);
            return;
        }
        FrmUsuConectados w(this);
        w.PonAdoConexion(indice == 0 ? Estado().ConexionVelmor : Estado().ConexionDalVex);
        muestraModal(w);
        PunteroEspera(false);
        update();
    } catch (const std::exception&) {
        // Standard exceptions end here, so EjecutaMenu carries on and still refreshes the window.
        PunteroEspera(false);
        MuestraMensaje(
            QStringLiteral("Error al Ejecutar el Formulario"), vbCritical, QStringLiteral("Error"));
    }
}

} // namespace velmor
