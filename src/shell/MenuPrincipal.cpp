/*
 * Holds the main menu as a fixed table and derives from it the codes that permissions go by. The
 * rows are turned once into a list of ElementoMenu, which lookups and the program listing then
 * share read-only. Two codes are worked out for an item: CodigoPrograma gives the one tied to
 * running it, empty when there is none, and CodigoEnRejilla the one it is listed under. Whenever
 * the first is not empty the two agree apart from letter case, so a change to the naming rules
 * must keep both in step.
 */
#include "shell/MenuPrincipal.h"

#include <QHash>
#include <QSet>

namespace velmor
{

namespace
{

// Short names that keep each row of the table on one line.
constexpr ClaseElemento M = ClaseElemento::Submenu;
constexpr ClaseElemento O = ClaseElemento::Orden;
constexpr ClaseElemento S = ClaseElemento::Separador;

// One row of the menu, in plain literals so that the table can be constexpr. Rows stand in menu
// order, and nivel gives the depth: an item hangs from the nearest row above it that is one level
// shallower, so moving a row can change its parent. An indice of -1 marks a name that stands
// alone; from 0 up it tells apart rows sharing a name, such as the three mnuUsuConectados. An
// empty ventana means the row opens no window.
struct Fila {
    const char* nombre;
    int indice;
    const char* titulo;
    int nivel;
    ClaseElemento clase;
    const char* ventana;
    bool oculto;
};

// clang-format off
constexpr Fila kFilas[] = {
    { "xxxColores", -1, "xxxColores", 0, M, "", true },
    { "xxxModColor", 0, "Color del Fondo", 1, O, "", false },
    { "xxxModColor", 1, "", 1, S, "", false },
    { "xxxModColor", 2, "Tipo Letra y Color del Titulo", 1, O, "", false },
    { "xxxModColor", 3, "Tipo Letra y Color de los Datos", 1, O, "", false },
    { "mnuPgrmsDeTraba", -1, "&2 Programas de Trabajo", 0, M, "", false },
    { "mnu15122001a", -1, "Ciclo &Liquidacion", 1, M, "", false },
    { "mnuFraHonor", -1, "&FraHonor (Facturación de Honorarios)", 2, O, "frmFraHonor", false },
    { "mnuImpreFraHonor", -1, "&ImpreFraHono (Impresión Facturas de Honorarios)", 2, O, "frmImpreFraHono", false },
    { "mnu200102a", -1, "", 2, S, "", false },
    { "mnuPreliq", -1, "&Preliq (PreLiquidación de Fincas)", 2, O, "frmPreliq", false },
    { "mnuImprePreliq", -1, "I&mprePreLiq (Impresión de la Preliquidación)", 2, O, "frmImprePreLiq", false },
    { "mnu200102b", -1, "", 2, S, "", false },
    { "mnuLiquid", -1, "&Liquid (Confección Liquidación a una finca)", 2, O, "frmLiquid", false },
    { "mnuImpreLiquid", -1, "Im&preLiquid (Impresión de Liquidaciones)", 2, O, "frmImpreLiquid", false },
    { "mnuMandaMails", -1, "Manda eMail (Liquidaciones o Circulares)", 2, O, "frmMandaMails", false },
    { "mnu22012002", -1, "", 2, S, "", false },
    { "mnuContaLiq", -1, "&ContaLiq (Contabilización de Liquidaciones)", 2, O, "frmContaLiq", false },
    { "mnu210205b", -1, "", 2, S, "", false },
    { "mnu210205a", -1, "", 2, S, "", false },
    { "mnuBalanLiqui", 0, "&BalLiqExc (Balance Liquidación en Excel)", 2, O, "frmBalLiqExc", false },
    { "mnuBalanLiqui", 1, "&BalLiqLis  (Balance Liquidación en Listado)", 2, O, "frmBalLiqLis", false },
    { "mnu200102", -1, "", 1, S, "", false },
    { "mnu15122001", -1, "Ciclo &Recibos", 1, M, "", false },
    { "mnuSelecRbosBanco", -1, "&SelecRbosBanco (SelecMovtosConta para posterior Disquette Banco)", 2, O, "frmSelecRbosBanco", false },
    { "mnuConfecDkBanco", -1, "&ConfecDkBanco (Confeción Disco o Soporte Banco)", 2, O, "frmConfecDkBanco", false },
    { "mnu200102c", -1, "", 2, S, "", false },
    { "mnuImpreRbosPapel", -1, "&ImpreRbosPapel (Impresion de Recibos en Soporte PAPEL)", 2, O, "frmImpreRbosPapel", false },
    { "mnu090202", -1, "", 2, S, "", false },
    { "mnuRboDvBanco", -1, "&RboDvBanco (Recibos Devueltos por Banco)", 2, O, "frmRboDvBanco", false },
    { "MnuMiAyuda", -1, "&3 MiAyuda", 0, O, "AyudaParticularxPuesto", false },
    { "mnuOtrosListados", -1, "&4 Otros Listados", 0, M, "", false },
    { "mnuImpreDtsPropi", -1, "ImpreDtsPropi (Impresion en Excel Datos de Propietarios de una Finca)", 1, O, "frmImpreDtsPropi", false },
    { "mnuImpreCtrlProFin", -1, "ImpreCtrlProFin (Imprime Datos y Controla Coherencia Datos Propietario Finca)", 1, O, "frmImpreCtrlProFin", false },
    { "mnuImpreJuntaPropi", -1, "ImpreJuntaPropi (Imprime Listado para Junta Propietarios)", 1, O, "frmImpreJuntaPropi", false },
    { "mnuImpreMvtoClvCob", -1, "ImpreMvtoClvCob (Imprime Movimientos por Claves de Cobro)", 1, O, "frmImpreMvtoClvCob", false },
    { "mnuImpreMvtoCdCo", -1, "ImpreMvtoCdCo (Imprime Movimientos por Códigos de Concepto)", 1, O, "frmImpreMvtoCdCo", false },
    { "xxxMantenimientos", -1, "&7 Mantenimientos", 0, M, "", false },
    { "mnu23092001a", -1, "Mantenimiento Ficheros de la &Aplicación", 1, M, "", false },
    { "mnuPropi", -1, "&Propi (Mantenimiento Fichero de Propietarios)", 2, O, "frmPropi", false },
    { "mnuCoefPorCol", -1, "Coef&PorCol (Coeficientes y Titulos por Columna)", 2, O, "frmCoefPorCol", false },
    { "mnu24092001", -1, "", 2, S, "", false },
    { "mnu30112001", -1, "", 2, S, "", false },
    { "mnuConcpto", -1, "&Concpto (Mantenimiento Ficheros de Conceptos)", 2, O, "frmConcpto", false },
    { "mnu030902a", -1, "", 2, S, "", false },
    { "mnu030902", -1, "", 2, S, "", false },
    { "mnuFinca", -1, "&Finca  (Mantenimienos Fichero de Fincas)", 2, O, "frmFinca", false },
    { "mnuAnulaFinca", -1, "&AnulaFinca (Anula Finca y TODOS los ficheros asociados)", 2, O, "frmAnulaFinca", false },
    { "mnuDuplicaFinca", -1, "&DuplicaFinca (Duplica Finca y Maestros Asociados [SIN MOVTOS])", 2, O, "frmDuplicaFinca", false },
    { "mnu081002", -1, "", 2, S, "", false },
    { "mnu030202b", -1, "", 2, S, "", false },
    { "mnuModHonor", -1, "&ModHonor (Modificación Honorarios)", 2, O, "frmModHonor", false },
    { "mnu23092001", -1, "", 1, S, "", false },
    { "mnuMntosFichConta", -1, "Mantenimiento Ficheros de &Contabilidad", 1, M, "", false },
    { "mnuApundter", -1, "&1 Apundter (Apuntes en Cuentas de Terceros)", 2, O, "frmApundterAdo", false },
    { "mnuCuenta", -1, "&2 Cuenta (Mantenimiento de Cuentas)", 2, O, "frmCuentaAdo", false },
    { "mnuSecion", -1, "&3 Secion (Mantenimiento de Secciones)", 2, O, "frmSecionAdo", false },
    { "mnuConcep", -1, "&5 Concep (Mantenimiento de Conceptos)", 2, O, "frmConcepAdo", false },
    { "mnuAsien", -1, "&6 Asien (Mantenimiento de Asientos)", 2, O, "frmAsienAdo", false },
    { "mnuTitulo", -1, "&7 Titulo (Mantenimiento de Titulos de Mayor)", 2, O, "frmTituloAdo", false },
    { "mnuRldMayor", -1, "&8 RldMayor (Mantenimiento Relaciones de Mayor)", 2, O, "frmRldMayorAdo", false },
    { "mnu9908310", -1, "", 2, S, "", false },
    { "mnuTextoClaves", -1, "&TextoClaves(Mantenimiento TextoClaves)", 2, O, "frmTextoClavesAdo", false },
    { "mnuTipVto", -1, "Tip&Vto (Mantenimiento de Tipos de Vencimientos)", 2, O, "frmTipVtoAdo", false },
    { "mnuContar", -1, "&Contar (Mantenimiento Fichero Contar)", 2, O, "frmContarAdo", false },
    { "mnuOperati", -1, "&Operati (Mantenimiento Operativa Movimientos)", 2, O, "frmOperatiAdo", false },
    { "mnu1604200", -1, "", 1, S, "", false },
    { "mnu990604", -1, "Mantenimiento Ficheros del &Sistema", 1, M, "", false },
    { "mnu991619_1", -1, "&Generales para Todas las Aplicaciones", 2, M, "", false },
    { "mnuDatNif", -1, "Dat&Nif (Mantenimiento de Datos Nif(Excepto Bajas))", 3, O, "frmDatNifAdo", false },
    { "mnuIdentif", -1, "Id&entif (Mantenimiento de Identificaciones)", 3, O, "frmIdentifAdo", false },
    { "mnuDivisas", -1, "&Divisas (Mantenimiento de Divisas)", 3, O, "frmDivisasAdo", false },
    { "mnuCambio", -1, "&Cambio (Mantenimiento Cambios entre Divisas)", 3, O, "frmCambioAdo", false },
    { "mnuMunicipios", -1, "&Municipios (Mantenimiento de Municipios)", 3, O, "frmMunicipiosAdo", false },
    { "mnuProvin", -1, "P&rovin (Mantenimiento de Provincias)", 3, O, "frmProvinciasAdo", false },
    { "mnuPaises", -1, "&Paises (Mantenimiento de Paises)", 3, O, "frmPaisesAdo", false },
    { "mnuIdiomas", -1, "&Idiomas (Mantenimiento Fichero de Idiomas)", 3, O, "frmIdiomasAdo", false },
    { "mnu27042002", -1, "", 2, S, "", false },
    { "mnu990624", -1, "&Exclusivos del Usuario «JEFE» en la Empresa «SYSTEM»", 2, M, "", false },
    { "mnuEmpresas", -1, "&Empresas (Mantenimiento de Empresas)", 3, O, "frmEmpresasAdo", false },
    { "mnu14022005", -1, "", 3, S, "", false },
    { "mnuAutoUsu", -1, "Autorizaciones por Programa/Empresa y Usuario", 3, O, "frmAutoUsu", false },
    { "mnuAutoPas", -1, "Nivel y Password de las Autorizaciones", 3, O, "frmAutoPas", false },
    { "mnu10052001", -1, "&8 Servicios", 0, M, "", false },
    { "mnuCamEmpre", -1, "Cam&empre", 1, O, "frmCamEmpreAdo", false },
    { "mnu160701", -1, "", 1, S, "", false },
    { "mnu141204a", -1, "Usuarios Conectados a una Base de Datos", 1, M, "", false },
    { "mnuUsuConectados", 0, "UsuConectados(Usuarios Conectados a la Base «Velmor»)", 2, O, "FrmUsuConectados", false },
    { "mnuUsuConectados", 1, "UsuConectados(Usuarios Conectados a la Base «DalVex»)", 2, O, "FrmUsuConectados", false },
    { "mnuUsuConectados", 2, "UsuConectados(Usuarios Conectados a la Base «Kum»)", 2, O, "FrmUsuConectados", false },
    { "mnu23032005", -1, "", 1, S, "", false },
    { "mnuAcercaDe", -1, "Acerca&De", 1, O, "frmAcercaDeAdo", false },
    { "mnu17110000", -1, "", 1, S, "", false },
    { "mnuSelImprePredeter", -1, "&Seleccion &Impresora Pedeterminada", 1, O, "frmConfImpreAdo", false },
    { "mnuReservados", -1, "&9 Reservados", 0, M, "", false },
    { "mnuReserAplica", -1, "Reser&Aplica (Programas Reservados de la Aplicación)", 1, O, "frmReserAplica", false },
    { "mnuReserVelmor", -1, "Reser&Velmor(Programas EXCLUSIVOS de Velmor)", 1, O, "", true },
    { "mnuSalir", -1, "&Salir", 0, O, "", false },
};
// clang-format on

// Items whose program code is not their name without "mnu".
QString codigoPropio(const QString& nombre, int indice)
{
    // Keys are matched with exact case, so they must be spelled as in kFilas.
    static const QHash<QString, QString> propios {
        { QStringLiteral("mnuImpreFraHonor"), QStringLiteral("ImpreFraHono") },
        { QStringLiteral("mnuImprePreliq"), QStringLiteral("ImprePreLiq") },
        { QStringLiteral("mnuProvin"), QStringLiteral("Provincias") },
        { QStringLiteral("mnuUsuConectados"), QStringLiteral("UsuConectados") }, // one code for the three
        { QStringLiteral("mnuSelImprePredeter"), QStringLiteral("ConfImpre") },
    };
    // This pair shares one name but has two codes, so the index decides and a table keyed by name
    // alone could not hold it.
    if (nombre == QLatin1String("mnuBalanLiqui"))
        return indice == 0 ? QStringLiteral("BalLiqExc") : QStringLiteral("BalLiqLis");
    // An empty result tells CodigoPrograma to derive the code from the name.
    return propios.value(nombre);
}

// Converts the rows in table order, which is the order lookups and the listing follow.
QList<ElementoMenu> construye()
{
    QList<ElementoMenu> r;
    // Titles carry accents and «» and so are read as UTF-8, while names and windows are plain
    // ASCII, for which Latin-1 is enough. The values go in by position, so their order must match
    // that of ElementoMenu.
    for (const Fila& f : kFilas)
        r.append({ QString::fromLatin1(f.nombre), f.indice, QString::fromUtf8(f.titulo), f.nivel, f.clase,
            QString::fromLatin1(f.ventana), f.oculto });
    return r;
}

} // namespace

// Writes the index in brackets after the name when there is one: mnuUsuConectados with index 2
// gives "mnuUsuConectados(2)", while mnuPaises with -1 stays as it is.
QString ElementoMenu::nombreCompleto() const
{
    return indice < 0 ? nombre : nombre + QLatin1Char('(') + QString::number(indice) + QLatin1Char(')');
}

// Built on the first call and kept from then on. The list is never changed afterwards, so
// references and pointers to its items stay good for later use.
const QList<ElementoMenu>& MenuPrincipal()
{
    static const QList<ElementoMenu> menu = construye();
    return menu;
}

// Both parts must match: the name in any letter case, the index exactly. An item that stands alone
// is found only with -1, and mnuBalanLiqui only with 0 or 1. The pointer leads into the shared
// list, so the caller must not delete it; nullptr means no such item.
const ElementoMenu* BuscaElementoMenu(const QString& nombre, int indice)
{
    for (const ElementoMenu& e : MenuPrincipal())
        if (e.indice == indice && e.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// Takes the code from codigoPropio when it has one, else the name without its prefix: mnuPropi
// gives "Propi", mnuProvin gives "Provincias". Empty for submenus, separators, orders without a
// window and items exempt from the permission check.
QString CodigoPrograma(const ElementoMenu& e)
{
    if (!EsPrograma(e) || SinControlDePermiso(e))
        return QString();
    const QString c = codigoPropio(e.nombre, e.indice);
    // Dropping three characters relies on each row with a window having a name that starts with
    // "mnu" or "Mnu".
    return c.isEmpty() ? e.nombre.mid(3) : c;
}

// The derived code is the name without "mnu", in capitals, followed by the index if there is one.
// Items under another prefix, such as xxxColores, get none.
QString CodigoEnRejilla(const ElementoMenu& e)
{
    if (!e.nombre.startsWith(QLatin1String("mnu"), Qt::CaseInsensitive))
        return QString();
    const QString derivado
        = e.nombre.mid(3).toUpper() + (e.indice < 0 ? QString() : QString::number(e.indice));
    const QString pedido = CodigoPrograma(e);
    // The derived form stays when there is no program code or when only letter case differs:
    // mnuPropi gives "PROPI". Otherwise the program code wins: mnuUsuConectados with index 0
    // derives "USUCONECTADOS0" but returns "UsuConectados", as do its two siblings.
    return pedido.isEmpty() || pedido.compare(derivado, Qt::CaseInsensitive) == 0 ? derivado : pedido;
}

// Matches by exact name; both items are also in the list of SinControlDePermiso, so CodigoPrograma
// gives them no code.
bool SoloJefeEnSystem(const ElementoMenu& e)
{
    return e.nombre == QLatin1String("mnuAutoUsu") || e.nombre == QLatin1String("mnuAutoPas");
}

// For these items CodigoPrograma answers empty, yet CodigoEnRejilla still derives a code, such as
// "CAMEMPRE". The comparison is case-sensitive, hence the capital M of MnuMiAyuda, as in the
// table.
bool SinControlDePermiso(const ElementoMenu& e)
{
    static const QStringList sinControl { QStringLiteral("mnuMandaMails"), QStringLiteral("MnuMiAyuda"),
        QStringLiteral("mnuAutoUsu"), QStringLiteral("mnuAutoPas"), QStringLiteral("mnuAcercaDe"),
        QStringLiteral("mnuCamEmpre") };
    return sinControl.contains(e.nombre);
}

// Being an order is not enough: mnuSalir and the xxxModColor orders have no window and so do not
// count.
bool EsPrograma(const ElementoMenu& e)
{
    return e.clase == ClaseElemento::Orden && !e.ventana.isEmpty();
}

// Pairs of code and title, in menu order. Where items share a code the first one gives the title,
// so the three UsuConectados appear under that of index 0.
QList<QPair<QString, QString>> ProgramasDelMenu()
{
    QList<QPair<QString, QString>> r;
    QSet<QString> vistos;
    for (const ElementoMenu& e : MenuPrincipal()) {
        const QString codigo = CodigoEnRejilla(e);
        // Items sharing a code are one permission, listed once.
        if (!codigo.isEmpty() && !vistos.contains(codigo.toUpper())) {
            // Kept in capitals because codes come in mixed case, "PROPI" beside "Provincias", and
            // two that differ only in case count as one.
            vistos.insert(codigo.toUpper());
            // The title is copied first, since remove() edits in place and the shared item is
            // const. Taking out the shortcut marks turns "Dat&Nif" into "DatNif".
            r.append({ codigo, QString(e.titulo).remove(QLatin1Char('&')) });
        }
    }
    return r;
}

} // namespace velmor
