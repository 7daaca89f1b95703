/*
 * Finds account movements by property, owner and dates, shows them in a grid for marking and
 * correcting, and prints the marked ones as paper receipts. The window moves through three states:
 * P for the criteria, M for the lines and the drawer's data, G for the print page. sigue() takes
 * it from P to M, casiLista() from M to G, and calculaLista() hands the rows to
 * ListaRecibosPapel(). The grid itself holds the working data: rellena() writes it and filas()
 * reads it back with the marks and typed changes. Cell typing is done by teclaRejilla(), which
 * shares m_celdaNueva and the hidden TxtCelda with entraCelda().
 */
#include "receipts/frmImpreRbosPapel.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FlsDatNif.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/FunNifCif.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/EleccionModelo.h"
#include "layouts/FunConfImpre.h"
#include "layouts/frmConfigDoctosAdo.h"
#include "properties/FunMayoresFinca.h"
#include "properties/LugaresCobro.h"
#include "properties/DelegadoRejilla.h"
#include "properties/RejillaResumen.h"
#include "receipts/VentanasRecibos.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"
#include "shell/PanelProceso.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace velmor
{

namespace
{

const QString kVacia = QStringLiteral("__/__/____");
// Positions 0 to 4 stay fixed: no cell rule enters them.
constexpr int kPrimeraColEditable = RpDiaMvto;
constexpr int kFilasVisiblesRbos = 11;
// Name of the dynamic property in which TxtCelda keeps the cell's text as it was on entry. Escape
// compares with it and restores it.
const char* const kEntradaCelda = "entrada";
// The help line of the drawer's fields when entered.
const char* const kAyudaNif[3] = { "Nif del Librador de los Recibos", "Nombre del Librador de los Recibos",
    "Plaza del Librador de los Recibos" };

// Compares addresses only, so eventFilter() can pass its QObject as it comes, without a cast. The
// array is taken by reference to let the compiler deduce its size; -1 means the object is not in
// it.
template <std::size_t N>
int indiceDe(QLineEdit* const (&campos)[N], const QObject* o)
{
    for (std::size_t i = 0; i < N; ++i)
        if (campos[i] == o)
            return int(i);
    return -1;
}

// Heading and width of the fifteen grid columns. Their order is the one the Rp constants index, so
// a column added or moved here must be changed there too: counting from 0, Importe is 4 and
// DiaMvto 5. The sign before a heading is the FlexGrid alignment mark: < left, ^ centred, > right.
// Recno, Orden and DiaMvto have width 0000 but still carry data.
void GnArrayFlexRbosPapel(ArrayDtsCol& a, const QString& modo)
{
    GnArrayFlexDefecto(a, "006", "005", "FlexImpreRbosPapel",
        { { "^|", "0300" }, { "^Recno|", "0000" }, { "^Orden|", "0000" }, { "<CodCta|", "0900" },
            { ">Importe  |", "0800" }, { "^DiaMvto|", "0000" }, { "<TitCta|", "0600" }, { "<TxCo|", "1500" },
            { "<Descrip Local|", "2000" }, { "^CdDocto|", "0800" }, { "^DiaVto|", "0900" }, { "<Nombre|", "2000" },
            { "<Direccion|", "2000" }, { "<Población|", "2000" }, { "<Provincia", "2000" } },
        modo);
}

} // namespace

// Builds the widgets first, then loads what they need. Both early returns leave m_cargaCorrecta
// false and the grid columns unprepared, so a window that failed to load must not be put to use.
frmImpreRbosPapel::frmImpreRbosPapel(QWidget* parent)
    : VentanaImpresion(parent)
{
    setObjectName(QStringLiteral("frmImpreRbosPapel"));
    setWindowTitle(QStringLiteral("Movimientos a Imprimir en Recibos de Papel"));
    // modeloPredeterminado() reads and stores the default model under this listing code.
    m_listado = kListadoRecibo;
    construye();
    ColocaFormulario(this, 1);
    if (!AbreComodosListado()) {
        m_cargaCorrecta = false;
        return;
    }
    // Property and owner codes take three characters each, because cambioPropietario() and busca()
    // build and cut account codes on that width.
    txtCdFin->setMaxLength(3);
    txtTipLiq->setMaxLength(1);
    txtTipLiq->setText(QStringLiteral("T"));
    for (QLineEdit* c : txtCdPro)
        c->setMaxLength(3);
    const Base& v = Estado().ConexionVelmor;
    const char* campos[3] = { "DN_Nif", "DN_TxNif", "DN_TxMuni" };
    // The fields of the drawer take the length of their DatNif columns; without a valid
    // connection, or when no positive size comes back, the limit is 50.
    for (int i = 0; i < 3; ++i) {
        const int t = v.valida() ? TamanoCampo(v, QStringLiteral("DatNif"), QString::fromLatin1(campos[i])) : 0;
        txtDtsNif[i]->setMaxLength(t > 0 ? t : 50);
    }
    std::optional<QVariantList> emp;
    std::optional<QSqlQuery> q;
    if (v.valida())
        q = Consulta(v,
            QStringLiteral("SELECT EM_Nif, EM_CdPais FROM ") + v.tabla(QStringLiteral("Nw_Empresas"))
                + QStringLiteral(" WHERE EM_KeyEmp = ?"),
            { Estado().KeyEmpActiva });
    // q stays empty when the connection is not valid or the query fails, so those cases end in the
    // same message as a company that has no row.
    if (!q || !q->next()) {
        const QString t = QStringLiteral("Empresa ") + Estado().KeyEmpActiva + QStringLiteral(" ha desaparecido ");
        MuestraCaja(t, vbCritical, t);
        m_cargaCorrecta = false;
        return;
    }
    const QString nif = q->value(0).isNull() ? QString() : q->value(0).toString();
    const QString pais = q->value(1).isNull() ? QString() : q->value(1).toString();
    QString nombre, pobla;
    // The look-ups need both the tax id and the country; if either is empty, the proposed name and
    // town stay empty as well.
    if (!nif.isEmpty() && !pais.isEmpty()) {
        // A tax id the directory lacks proposes the look-ups' answers, for the user
        // to correct before printing.
        nombre = DimeTxDeNif(pais, nif, QStringLiteral("000"));
        pobla = DimePobNif(pais, nif, QStringLiteral("000"));
    }
    // The three functions are called with "G" here to propose a value, with the company's own data
    // as second argument. casiLista() calls them again with "P" and whatever the user left in the
    // fields.
    txtDtsNif[0]->setText(VlrIniNifLibrador(QStringLiteral("G"), nif));
    txtDtsNif[1]->setText(VlrIniNombreLibrador(QStringLiteral("G"), nombre));
    txtDtsNif[2]->setText(VlrIniPoblaLibrador(QStringLiteral("G"), pobla));
    // These four lengths follow the order name, address, town, province. entraCelda() picks them
    // by index as the typing limit of the matching grid columns.
    const char* nombres[4] = { "DN_TxNif", "DN_Direc", "DN_TxMuni", "DN_TxProvi" };
    for (int i = 0; i < 4; ++i) {
        const int t = v.valida() ? TamanoCampo(v, QStringLiteral("DatNif"), QString::fromLatin1(nombres[i])) : 0;
        m_maxNombres[i] = t > 0 ? t : 50;
    }
    // The column data must be filled before the grid is prepared from it.
    GnArrayFlexRbosPapel(m_dtsCol, QStringLiteral("G"));
    PreparaRejillaVentana(Flex1, m_dtsCol);
    sspProceso->hide();
}

frmImpreRbosPapel::~frmImpreRbosPapel() = default;

// The order matters. The criteria come first because construyeLibrador() takes over two date
// fields created there; construyeRejilla() creates sstDatos, to which the next two calls add their
// pages; conecta() needs every widget in place. The pages are addressed by number elsewhere: 0 the
// lines, 1 the drawer, 2 the print.
void frmImpreRbosPapel::construye()
{
    construyeCriterios();
    QFrame* botones = creaFilaBotones();
    QLayout* hb = botones->layout();
    cmdCasiLista = boton(botones, hb, "cmdCasiLista", QStringLiteral("&Imprimir"),
        QStringLiteral("Sigue iniciando el proceso de Impresión"));
    cmdOrden = boton(botones, hb, "cmdOrden", QStringLiteral("&Ordenar"), QString());
    cmdBusca = boton(botones, hb, "cmdBusca", QStringLiteral("B&uscar"), QStringLiteral("Busquedas en el Campo Actual"));
    cierraFilaBotones(botones);

    creaNormas();

    construyeRejilla();
    construyeLibrador();
    construyeImpresion();

    colocaFilas(frameInicial, botones)->addWidget(sstDatos, 1);

    conecta();
    atajoBusca();
}

// The search criteria: property, owners, dates, movements and where receipts go.
void frmImpreRbosPapel::construyeCriterios()
{
    frameInicial = new QFrame(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* g = new QGridLayout(frameInicial);
    // The event filter set on each field is what gives it selection on entry, the help line,
    // capitals, and the Enter and Escape keys; a field created without it would lose them all.
    const auto campo = [&](const QString& nombre, const QString& ayuda) {
        auto* c = new QLineEdit(frameInicial);
        c->setObjectName(nombre);
        c->setToolTip(ayuda);
        c->installEventFilter(this);
        return c;
    };
    const auto etiqueta = [&](const QString& nombre) { return EtiquetaHundida(frameInicial, nombre); };
    txtCdFin = campo(QStringLiteral("txtCdFin"), QStringLiteral("Codigo de la Finca"));
    txtTipLiq = campo(QStringLiteral("txtTipLiq"),
        QStringLiteral("Tipo Liquidacion ('O'rdinaria, 'E'xtraordinaris, 'D'epósito o 'T'odas)"));
    lblTxFin = etiqueta(QStringLiteral("lblTxFin"));
    g->addWidget(new QLabel(QStringLiteral("Finca+TipLiq"), frameInicial), 0, 0);
    g->addWidget(txtCdFin, 0, 1);
    g->addWidget(txtTipLiq, 0, 2);
    g->addWidget(lblTxFin, 0, 3, 1, 3);
    const char* titulosPro[2] = { " Desde Prop", " Hasta Prop" };
    const char* ayudasPro[2] = { "Código Propietario Inicial", "Código Propietario Final" };
    for (int i = 0; i < 2; ++i) {
        txtCdPro[i] = campo(QStringLiteral("txtCdPro%1").arg(i), QString::fromUtf8(ayudasPro[i]));
        lblTxPro[i] = etiqueta(QStringLiteral("lblTxPro%1").arg(i));
        g->addWidget(new QLabel(QString::fromUtf8(titulosPro[i]), frameInicial), 1 + i, 0);
        g->addWidget(txtCdPro[i], 1 + i, 1);
        g->addWidget(lblTxPro[i], 1 + i, 2, 1, 4);
    }
    const char* ayudasFecha[6] = { "Fecha de Expedición o de Impresión", "Fecha NUEVO VENCIMIENTO (Si Diferente)",
        "Fecha Inicial de los Movimientos: (Vacio = desde el Inicio)",
        "Fecha Final de los Movimientos: (Vacio = Hasta el Final)",
        "Fechas INICIAL y Final de los Vencimientos a seleccionar",
        "Fechas INICIAL y Final de los Vencimientos a seleccionar" };
    // Index 0 is the issue date and 1 the new due date, both placed later on the drawer's page. 2
    // and 3 bound the movement dates, 4 and 5 the due dates.
    for (int i = 0; i < 6; ++i) {
        txtFecha[i] = campo(QStringLiteral("txtFecha%1").arg(i), QString::fromUtf8(ayudasFecha[i]));
        auto* f = new CampoDeFecha(txtFecha[i]);
        // Enter follows two separate chains: 2, 3, 4, 5 and then cmdSigue among the criteria, and
        // 0, 1 and then cmdCasiLista on the drawer's page. The buttons are looked up when the key
        // is pressed, so they need not exist yet at this point.
        f->alEnter = [this, i] {
            if (i == 5)
                cmdSigue->setFocus();
            else if (i == 1)
                cmdCasiLista->setFocus();
            else
                txtFecha[i + 1]->setFocus();
        };
        // Dates 0 and 1 are used in state M, where cmdUndo is enabled and cmdSalir is not; the
        // others are used in P, where it is the other way round.
        f->alEscape = [this, i] { (i < 2 ? cmdUndo : cmdSalir)->setFocus(); };
    }
    g->addWidget(new QLabel(QStringLiteral(" Movtos, Del"), frameInicial), 3, 0);
    g->addWidget(txtFecha[2], 3, 1);
    g->addWidget(new QLabel(QStringLiteral(" Al"), frameInicial), 3, 2);
    g->addWidget(txtFecha[3], 3, 3);
    g->addWidget(new QLabel(QStringLiteral(" Ambas Inclusive "), frameInicial), 3, 4);
    g->addWidget(new QLabel(QStringLiteral(" Ventos, Del"), frameInicial), 4, 0);
    g->addWidget(txtFecha[4], 4, 1);
    g->addWidget(new QLabel(QStringLiteral(" Al"), frameInicial), 4, 2);
    g->addWidget(txtFecha[5], 4, 3);
    g->addWidget(new QLabel(QStringLiteral(" Ambas Inclusive "), frameInicial), 4, 4);
    const auto casilla = [&](const QString& nombre, const QString& texto) {
        auto* c = new QCheckBox(texto, frameInicial);
        c->setObjectName(nombre);
        return c;
    };
    chkCsiCan[0] = casilla(QStringLiteral("chkCsiCan0"), QStringLiteral("Pendientes"));
    chkCsiCan[1] = casilla(QStringLiteral("chkCsiCan1"), QStringLiteral("Cancelados"));
    chkSentido[0] = casilla(QStringLiteral("chkSentido0"), QStringLiteral("Debe"));
    chkSentido[1] = casilla(QStringLiteral("chkSentido1"), QStringLiteral("Haber"));
    chkIncluidos = casilla(QStringLiteral("chkIncluidos"), QStringLiteral("Incluidos"));
    auto* movs = new QHBoxLayout;
    for (QCheckBox* c : { chkCsiCan[0], chkCsiCan[1], chkSentido[0], chkSentido[1], chkIncluidos })
        movs->addWidget(c);
    cmdSigue = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), QString(), frameInicial);
    cmdSigue->setObjectName(QStringLiteral("cmdSigue"));
    // As an auto-default button of the dialog it could be clicked by an Enter pressed elsewhere.
    cmdSigue->setAutoDefault(false);
    cmdSigue->setToolTip(QStringLiteral("Confirma los Criterios e inicia la Busqueda"));
    movs->addWidget(cmdSigue);
    g->addLayout(movs, 5, 0, 1, 6);
    auto* envio = new QHBoxLayout;
    envio->addWidget(new QLabel(QStringLiteral("Envio Rbos"), frameInicial));
    // "NO Banco", then the places of the owners' receipts, the bank last as "SI Banco".
    QStringList destinos { QStringLiteral("NO Banco") };
    for (const LugarCobro& l : LugaresCobro())
        destinos << (l.codigo == u'B' ? QStringLiteral("SI ") + l.nombre : l.nombre);
    // The button's index is the value criterios() passes on as destino, so the order of the list
    // counts. With fewer than five places the remaining buttons get an empty text; places beyond
    // the fifth get no button. Sharing one parent makes the six exclusive.
    for (int i = 0; i < 6; ++i) {
        opcDestino[i] = new QRadioButton(destinos.value(i), frameInicial);
        opcDestino[i]->setObjectName(QStringLiteral("opcDestino%1").arg(i));
        envio->addWidget(opcDestino[i]);
    }
    g->addLayout(envio, 6, 0, 1, 6);
}

// The receipts grid on the first page, with its colour legend.
void frmImpreRbosPapel::construyeRejilla()
{
    sstDatos = new QTabWidget(this);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    // Cells are typed in place through the window's own key rules.
    Flex1 = CreaRejillaVentana(sstDatos, nullptr);
    // Tab leaves the grid instead of walking through its cells.
    Flex1->setTabKeyNavigation(false);
    // The delegate asks for the current cell through this function whenever it needs it; the point
    // carries the column as x and the row as y.
    Flex1->setItemDelegate(new DelegadoRejilla(Flex1, [this] {
        return QPoint(Flex1->currentColumn(), Flex1->currentRow());
    }));
    Flex1->installEventFilter(this);
    QFrame* leyenda = PaginaRejillaRecibos(sstDatos, QStringLiteral("Recibos"), Flex1, txtClrNormal, txtClrAnu);
    txtClrActual = MuestraColorRejilla(leyenda, QStringLiteral("txtClrActual"), QStringLiteral("Actual"),
        QColor(255, 255, 0), QColor(0, 0, 255));
    // Never meant for direct typing: it stays hidden and serves as the buffer of the cell being
    // typed, and its palette gives the colours of a cell under edition.
    TxtCelda = MuestraColorRejilla(leyenda, QStringLiteral("TxtCelda"), QString(), QColor(255, 0, 0), QColor(255, 255, 0));
    TxtCelda->setProperty(kEntradaCelda, QString());
    TxtCelda->hide();
    leyenda->layout()->addWidget(txtClrActual);
}

// The drawer's data and the dates every receipt takes.
void frmImpreRbosPapel::construyeLibrador()
{
    auto* pag1 = new QWidget(sstDatos);
    auto* g1 = new QGridLayout(pag1);
    g1->addWidget(new QLabel(QStringLiteral("Datos del Librador del Recibo"), pag1), 0, 0, 1, 2);
    const char* titulosNif[3] = { "NIF .............:", "Nombre ......:", "Población....:" };
    const char* ayudasNif[3] = { "Nif del Librador de los Recibos en Papel",
        "Nombre del Librador de los Recibos en Papel", "Plaza del Librador de los Recibos en Papel" };
    for (int i = 0; i < 3; ++i) {
        txtDtsNif[i] = new QLineEdit(pag1);
        txtDtsNif[i]->setObjectName(QStringLiteral("txtDtsNif%1").arg(i));
        txtDtsNif[i]->setToolTip(QString::fromUtf8(ayudasNif[i]));
        txtDtsNif[i]->installEventFilter(this);
        g1->addWidget(new QLabel(QString::fromUtf8(titulosNif[i]), pag1), 1 + i, 0);
        g1->addWidget(txtDtsNif[i], 1 + i, 1);
    }
    g1->addWidget(new QLabel(QStringLiteral("Fecha de Expedición o de Impresión"), pag1), 4, 0);
    // The two dates were created under frameInicial, which is disabled in state M. Moved to this
    // page, they follow the enabling of the tabs and can be filled while the lines are on screen.
    txtFecha[0]->setParent(pag1);
    g1->addWidget(txtFecha[0], 4, 1);
    g1->addWidget(new QLabel(QStringLiteral(" Solo si ES DIFERENTE a la Fecha del Movimiento"), pag1), 4, 2);
    g1->addWidget(new QLabel(QStringLiteral("Fecha Vencimiento de los Recibos"), pag1), 5, 0);
    txtFecha[1]->setParent(pag1);
    g1->addWidget(txtFecha[1], 5, 1);
    g1->addWidget(new QLabel(QStringLiteral(" Solo si  ES DIFERENTE al Vencimiento en el Flex"), pag1), 5, 2);
    sstDatos->addTab(pag1, QStringLiteral("Datos Grales (TODOS los Rbos)"));
}

// The print page: model, printer, amounts in words, progress.
void frmImpreRbosPapel::construyeImpresion()
{
    auto* pag2 = new QWidget(sstDatos);
    auto* v2 = new QVBoxLayout(pag2);
    sspImpresion = new QFrame(pag2);
    sspImpresion->setObjectName(QStringLiteral("sspImpresion"));
    auto* g2 = new QGridLayout(sspImpresion);
    cmbModelo = new QComboBox(sspImpresion);
    cmbModelo->setObjectName(QStringLiteral("cmbModelo"));
    cmbModelo->setToolTip(QStringLiteral("Seleccionar Modelo del Listado que se desee Imprimir"));
    cmbModelo->installEventFilter(this);
    g2->addWidget(new QLabel(QStringLiteral("Seleccionar Modelo "), sspImpresion), 0, 0);
    g2->addWidget(cmbModelo, 0, 1);
    auto* b2 = new QHBoxLayout;
    cmdPredetermina = boton(sspImpresion, b2, "cmdPredetermina", QStringLiteral("Predeterminar Modelo XX"), QString());
    cmdConfigLista = boton(sspImpresion, b2, "cmdConfigLista", QStringLiteral("Configurador del Listado"),
        QStringLiteral("Modifica, Anula o Genera un Modelo"));
    b2->addLayout(NotasDelDisenador(sspImpresion));
    botonImpresora(sspImpresion, b2);
    g2->addLayout(b2, 1, 0, 1, 4);
    const char* titulosLin[3] = { "Carácter de Relleno :", "L1 (=20/200) :", "L2 (=20/200) :" };
    const char* ayudasLin[3] = { "Indicar Carácter de relleno en la conversión de Nºs a Letras",
        "Nº Letras en Linea UNO, Conversión Nºs a Letras", "Nº Letras en Linea DOS, Conversión Nºs a Letras" };
    g2->addWidget(new QLabel(QStringLiteral("Números a Letras:  Nº de Carácteres de  cada Linea, en la conversión de"),
                      sspImpresion),
        2, 0, 1, 4);
    for (int i = 0; i < 3; ++i) {
        txtDtsLin[i] = new QLineEdit(sspImpresion);
        txtDtsLin[i]->setObjectName(QStringLiteral("txtDtsLin%1").arg(i));
        txtDtsLin[i]->setToolTip(QString::fromUtf8(ayudasLin[i]));
        txtDtsLin[i]->installEventFilter(this);
        // Index 0, the fill character, goes below on row 4; 1 and 2 share row 3, with labels in
        // columns 0 and 2 and their fields in columns 1 and 3.
        const int fila = i == 0 ? 4 : 3;
        const int col = i == 2 ? 2 : 0;
        g2->addWidget(new QLabel(QString::fromUtf8(titulosLin[i]), sspImpresion), fila, col);
        g2->addWidget(txtDtsLin[i], fila, col + 1);
        // activaCalculaLista() uses cmdCalculaListado, which is created further down. No text may
        // be put in these fields before that button exists.
        connect(txtDtsLin[i], &QLineEdit::textChanged, this, &frmImpreRbosPapel::activaCalculaLista);
    }
    txtDtsLin[0]->setMaxLength(1);
    txtDtsLin[1]->setMaxLength(3);
    txtDtsLin[2]->setMaxLength(3);
    auto* b3 = new QHBoxLayout;
    cmdCalculaListado = boton(sspImpresion, b3, "cmdCalculaListado", QStringLiteral("Calcula y Lista"),
        QStringLiteral("Preparar listado solicitado con las propiedades indicadas"));
    g2->addLayout(b3, 5, 0, 1, 4);
    v2->addWidget(sspImpresion);
    // Takes the place of sspImpresion while the receipts are generated; calculaLista() swaps the
    // two and state G puts them back.
    sspProceso = new QFrame(pag2);
    sspProceso->setObjectName(QStringLiteral("sspProceso"));
    auto* vp = new QVBoxLayout(sspProceso);
    vp->addWidget(new QLabel(QStringLiteral("Procesando ...    Espere un momento, por favor."), sspProceso));
    cmdStop = boton(sspProceso, vp, "cmdStop", QStringLiteral("&Parar"), QString());
    AnimaPanelProceso(sspProceso, 3600, true);
    v2->addWidget(sspProceso);
    sstDatos->addTab(pag2, QStringLiteral("Impresion de los Recibos"));
}

// The boxes, buttons, grid and pages wired to their handlers.
void frmImpreRbosPapel::conecta()
{
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmImpreRbosPapel::cambioFinca);
    // The first owner is copied to the second, so typing 005 asks for that owner alone until the
    // upper end is changed. The copy runs the second field's handler first, and the help line
    // therefore ends with the first owner's text.
    connect(txtCdPro[0], &QLineEdit::textChanged, this, [this](const QString& t) {
        txtCdPro[1]->setText(t);
        cambioPropietario(0);
    });
    connect(txtCdPro[1], &QLineEdit::textChanged, this, [this] { cambioPropietario(1); });
    connect(cmdSigue, &QPushButton::clicked, this, [this] { sigue(); });
    connect(cmdCasiLista, &QPushButton::clicked, this, [this] { casiLista(); });
    connect(cmdCalculaListado, &QPushButton::clicked, this, [this] { calculaLista(); });
    connect(cmdOrden, &QPushButton::clicked, this, &frmImpreRbosPapel::ordena);
    connect(cmdBusca, &QPushButton::clicked, this, &frmImpreRbosPapel::busca);
    connect(cmdUndo, &QPushButton::clicked, this, &frmImpreRbosPapel::deshaz);
    connect(cmdPredetermina, &QPushButton::clicked, this, &frmImpreRbosPapel::predetermina);
    connect(cmdConfigLista, &QPushButton::clicked, this, [] { AbreConfigDoctos(kListadoRecibo); });
    connect(cmdStop, &QPushButton::clicked, this, &frmImpreRbosPapel::para);
    // These buttons are filtered for the pointer: eventFilter() shows their tool tip in the help
    // line when it enters them.
    for (QWidget* b : { static_cast<QWidget*>(cmdCalculaListado), static_cast<QWidget*>(cmdConfigLista),
             static_cast<QWidget*>(cmdSalir) })
        b->installEventFilter(this);
    connect(cmbModelo, &QComboBox::currentIndexChanged, this, &frmImpreRbosPapel::cambioModelo);
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { cambiaMarca(fila); });
    connect(Flex1, &QTableWidget::currentCellChanged, this, &frmImpreRbosPapel::cambiaCelda);
    // Sorting depends on the selection, so the button is judged again at each change of it;
    // preparaModo() and ordena() switch it off.
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, [this] {
        cmdOrden->setEnabled(SeleccionOrdenableFlex(Flex1));
    });
    // Each page gives the focus to its first useful control. Asking for RpImporte, a fixed column,
    // makes cambiaCelda() move the cursor on to the first column it may occupy.
    connect(sstDatos, &QTabWidget::currentChanged, this, [this](int p) {
        if (p == 0 && Flex1->rowCount() > 0) {
            Flex1->setCurrentCell(0, RpImporte);
            Flex1->setFocus();
        } else if (p == 1 && txtDtsNif[0]->isEnabled()) {
            txtDtsNif[0]->setFocus();
        } else if (p == 2) {
            cmbModelo->setFocus();
        }
    });
}

// Sets every control for the state asked for. A name other than P, M or G is kept in m_modo but
// changes nothing on screen.
void frmImpreRbosPapel::preparaModo(const QString& estado)
{
    m_modo = estado;
    const bool p = estado == QLatin1String("P"), m = estado == QLatin1String("M"), g = estado == QLatin1String("G");
    if (!p && !m && !g)
        return;
    // The stored letters per line are shown with three digits, 57 as 057; 57 and 80 stand in when
    // no value comes back. Each changed text also runs activaCalculaLista() through its signal.
    if (g) {
        txtDtsLin[1]->setText(QStringLiteral("%1").arg(
            VlrIniNdLetrasEnLin(kListadoRecibo, QStringLiteral("00"), 1, QStringLiteral("G"), 57).value_or(57), 3, 10,
            QLatin1Char('0')));
        txtDtsLin[2]->setText(QStringLiteral("%1").arg(
            VlrIniNdLetrasEnLin(kListadoRecibo, QStringLiteral("00"), 2, QStringLiteral("G"), 80).value_or(80), 3, 10,
            QLatin1Char('0')));
        txtDtsLin[0]->setText(VlrIniCaracterRelleno(QStringLiteral("G")));
    }
    // On entering G the criteria keep the state they had, which after M is disabled.
    if (!g)
        frameInicial->setEnabled(p);
    if (!g)
        sstDatos->setEnabled(m);
    else
        sstDatos->setEnabled(true);
    // In G only the print page can be used, so the lines and the drawer's data stay as casiLista()
    // checked them.
    sstDatos->setTabEnabled(0, !g);
    sstDatos->setTabEnabled(1, !g);
    sstDatos->setTabEnabled(2, g);
    sstDatos->setVisible(!p);
    sstDatos->setCurrentIndex(p ? 1 : m ? 0 : 2);
    cmdSigue->setEnabled(p);
    cmdSalir->setEnabled(p);
    // Both start off in every state: a selection in the grid enables cmdOrden, and entering a code
    // field enables cmdBusca.
    cmdOrden->setEnabled(false);
    cmdBusca->setEnabled(false);
    cmdUndo->setEnabled(!p);
    cmdCasiLista->setEnabled(m);
    // The model list fills when it takes the focus (its tab chosen), after the letters
    // per line: the last of the two decides.
    if (g) {
        sspImpresion->show();
        sspProceso->hide();
    }
    // The boxes go back to their starting choice: no bank, pending, included, debit side. The
    // codes and dates typed are not touched, so a search can be repeated with small changes.
    if (p) {
        opcDestino[0]->setChecked(true);
        chkCsiCan[0]->setChecked(true);
        chkCsiCan[1]->setChecked(false);
        chkIncluidos->setChecked(true);
        chkSentido[0]->setChecked(true);
        chkSentido[1]->setChecked(false);
        txtCdFin->setFocus();
    } else if (m && Flex1->rowCount() > 0) {
        Flex1->setCurrentCell(0, RpImporte);
        Flex1->setFocus();
    }
}

// Collects the criteria just as typed, with no check or conversion; CompruebaCriterios() judges
// them in sigue().
CriteriosRecibos frmImpreRbosPapel::criterios() const
{
    CriteriosRecibos c;
    c.cdFin = txtCdFin->text();
    c.tipLiq = txtTipLiq->text();
    c.proDesde = txtCdPro[0]->text();
    c.proHasta = txtCdPro[1]->text();
    c.movDesde = txtFecha[2]->text();
    c.movHasta = txtFecha[3]->text();
    c.vtoDesde = txtFecha[4]->text();
    c.vtoHasta = txtFecha[5]->text();
    c.pendientes = chkCsiCan[0]->isChecked();
    c.cancelados = chkCsiCan[1]->isChecked();
    c.debe = chkSentido[0]->isChecked();
    c.haber = chkSentido[1]->isChecked();
    // 0 stands for the first button, "NO Banco", and also serves if none of the others is checked.
    c.destino = 0;
    for (int i = 1; i < 6; ++i)
        if (opcDestino[i]->isChecked()) {
            c.destino = i;
            break;
        }
    c.incluidos = chkIncluidos->isChecked();
    return c;
}

// Checks the criteria, searches and fills the grid. Any refusal returns false with the cursor on
// the field concerned and the state unchanged, so the user can correct and try again.
bool frmImpreRbosPapel::sigue()
{
    const CriteriosRecibos c = criterios();
    switch (CompruebaCriterios(c)) {
    case CampoCriterio::Ninguno:
        break;
    case CampoCriterio::CdFin:
        txtCdFin->setFocus();
        return false;
    case CampoCriterio::TipLiq:
        txtTipLiq->setFocus();
        return false;
    case CampoCriterio::MovDesde:
        txtFecha[2]->setFocus();
        return false;
    case CampoCriterio::MovHasta:
        txtFecha[3]->setFocus();
        return false;
    case CampoCriterio::VtoDesde:
        txtFecha[4]->setFocus();
        return false;
    case CampoCriterio::VtoHasta:
        txtFecha[5]->setFocus();
        return false;
    case CampoCriterio::ProDesde:
        txtCdPro[0]->setFocus();
        return false;
    case CampoCriterio::ProHasta:
        txtCdPro[1]->setFocus();
        return false;
    case CampoCriterio::CsiCan:
        chkCsiCan[0]->setFocus();
        return false;
    case CampoCriterio::Sentido:
        chkSentido[0]->setFocus();
        return false;
    }
    lblNormas->setText(QStringLiteral("Busca Movimientos con los Datos Solicitados"));
    QList<FilaRecibo> f;
    const bool ok = BuscaRecibosPapel(c, f);
    if (!ok) {
        txtCdFin->setFocus();
        return false;
    }
    // The grid is filled before the change of state because preparaModo() places the cursor on the
    // first line only if there are rows.
    rellena(f);
    PonEstadoPantalla(QStringLiteral("M"));
    return true;
}

// The gate between the lines and the print page: at least one marked line, then the two dates, and
// only then are the drawer's data passed on for storing and the state changed. A failure shows the
// page where it can be corrected.
bool frmImpreRbosPapel::casiLista()
{
    // Without a mark there is nothing to print: the cursor goes to the first line, with the grid
    // scrolled back to its top left corner.
    if (!HayLineaMarcada(filas())) {
        sstDatos->setCurrentIndex(0);
        if (Flex1->rowCount() > 0) {
            Flex1->setCurrentCell(0, kPrimeraColEditable);
            Flex1->scrollToTop();
            Flex1->horizontalScrollBar()->setValue(0);
        }
        Flex1->setFocus();
        return false;
    }
    // The result is 0 when both dates are accepted, otherwise the position of the wrong one
    // counted from 1: a 2 sends the cursor to txtFecha[1], the new due date.
    const int r = CompruebaFechasRecibo(txtFecha[0]->text(), txtFecha[1]->text());
    if (r != 0) {
        sstDatos->setCurrentIndex(1);
        txtFecha[r - 1]->setFocus();
        return false;
    }
    // The fields take back what the functions return, so the print uses the same text that the
    // store step answered with.
    txtDtsNif[0]->setText(VlrIniNifLibrador(QStringLiteral("P"), txtDtsNif[0]->text()));
    txtDtsNif[1]->setText(VlrIniNombreLibrador(QStringLiteral("P"), txtDtsNif[1]->text()));
    txtDtsNif[2]->setText(VlrIniPoblaLibrador(QStringLiteral("P"), txtDtsNif[2]->text()));
    PonEstadoPantalla(QStringLiteral("G"));
    return true;
}

// Gathers the print data from the three pages and runs the listing. It returns true only if
// ListaRecibosPapel() did.
bool frmImpreRbosPapel::calculaLista()
{
    // enterEnCampo() calls this directly as well as the button, so the button's state is checked
    // here too.
    if (!cmdCalculaListado->isEnabled())
        return false;
    DatosImpresionRecibos d;
    d.modelo = cmbModelo->currentText();
    d.l1 = txtDtsLin[1]->text().toInt();
    d.l2 = txtDtsLin[2]->text().toInt();
    d.relleno = txtDtsLin[0]->text();
    // The order of txtDtsNif is tax id, name, town; the conditional yields a reference to the
    // member that receives the text.
    for (int i = 0; i < 3; ++i)
        (i == 0 ? d.nif : i == 1 ? d.nombre : d.poblacion) = txtDtsNif[i]->text();
    d.txFin = lblTxFin->text();
    d.fechaEmi = txtFecha[0]->text();
    d.fechaVto = txtFecha[1]->text();
    // Must be true before the run, which asks for it through the callback below; clearing it while
    // the listing works is how a stop is reported.
    m_sigue = true;
    sspImpresion->hide();
    sspProceso->show();
    lblNormas->setText(QStringLiteral("Genera Comodo con Recibos a Listar"));
    PunteroEspera(true);
    const bool ok = ListaRecibosPapel(
        filas(), d, [this] { return m_sigue; },
        [this](const QString& nombre) {
            lblNormas->setText(nombre);
            // Painted at once, because a plain text change would wait for the event loop while the
            // run is busy.
            lblNormas->repaint();
        },
        [this] {
            sspProceso->hide();
            PunteroNormal();
        });
    // Also restores the pointer for a run that returns without having called the closing callback.
    PunteroNormal();
    // After the preview the print state again; a refusal goes back to the lines.
    if (m_modo == QLatin1String("G")) {
        // Setting G again brings sspImpresion back and hides sspProceso, undoing the swap made
        // before the run.
        if (ok)
            PonEstadoPantalla(QStringLiteral("G"));
        else
            deshaz();
    }
    return ok;
}

void frmImpreRbosPapel::cargaModelos()
{
    lblNormas->setText(QStringLiteral("Seleccionar Modelo de Recibo Negociable de KUM"));
    cargaModelosImpresion();
}

bool frmImpreRbosPapel::entraModelo()
{
    cargaModelos();
    return true;
}

// A disabled button cannot take the focus, so when printing is not allowed the configurator's
// button is offered instead.
QWidget* frmImpreRbosPapel::trasElegirModelo() const
{
    return cmdCalculaListado->isEnabled() ? cmdCalculaListado : cmdConfigLista;
}

// The close is queued so that the handler now running on the window's controls can finish first.
void frmImpreRbosPapel::sinModelos()
{
    AvisaSinModelos(kListadoRecibo);
    QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
}

// An index of -1 means no model is chosen, as with an empty list; the buttons then show a question
// mark and are disabled.
void frmImpreRbosPapel::cambioModelo()
{
    const bool elegido = cmbModelo->currentIndex() >= 0;
    const QString m = elegido ? cmbModelo->currentText() : QStringLiteral("¿?");
    cmdCalculaListado->setText(elegido ? QStringLiteral("Calcula y Lista Modelo ") + m : QStringLiteral("Listar Modelo ¿?"));
    cmdPredetermina->setText(QStringLiteral("Predetermina Modelo ") + m);
    cmdCalculaListado->setEnabled(elegido);
    cmdPredetermina->setEnabled(elegido);
}

// Runs at each change of the three fields, on entering any of them, and when Enter is pressed on
// the fill character.
void frmImpreRbosPapel::activaCalculaLista()
{
    // The model list sets the same button on its own: the last of the two decides.
    cmdCalculaListado->setEnabled(ActivaCalculaLista(txtDtsLin[0]->text(), txtDtsLin[1]->text(), txtDtsLin[2]->text()));
}

// "G" asks for the stored default of this listing and "P" stores the model given, as
// predetermina() does.
QString frmImpreRbosPapel::modeloPredeterminado(const QString& modo, const QString& modelo) const
{
    return VlrIniModeloListado(m_listado, modo, modelo);
}

void frmImpreRbosPapel::predetermina()
{
    const QString m = cmbModelo->currentText();
    // Stores only a model that differs from the present default; otherwise the user is told and
    // returns to the list.
    if (m != modeloPredeterminado(QStringLiteral("G"))) {
        modeloPredeterminado(QStringLiteral("P"), m);
        cmdCalculaListado->setFocus();
        return;
    }
    MuestraMensaje(QStringLiteral("¡¡ Ese Modelo ya es el Modelo Predeterminado !!"), vbInformation);
    cmbModelo->setFocus();
}

// The label is more than decoration: calculaLista() passes its text to the print as the property's
// name.
void frmImpreRbosPapel::cambioFinca()
{
    lblTxFin->setText(NombreLineaFinca(txtCdFin->text()));
    lblNormas->setText(lblTxFin->text());
}

// Shows who the owner code belongs to. The account is the owners' major, the property and the
// owner joined: property 012 with owner 005 gives the major followed by 012005. An empty code
// leaves that end of the range open.
void frmImpreRbosPapel::cambioPropietario(int i)
{
    const QString pro = txtCdPro[i]->text().trimmed();
    QString t;
    if (pro.isEmpty())
        t = i == 0 ? QStringLiteral("Desde el Primer Propietario") : QStringLiteral("Hasta el Ultimo");
    else if (txtCdFin->text().trimmed().size() != 3)
        t = QStringLiteral("Completar Código Finca Y Propietario");
    else {
        // Problems are recognised by the ending of the returned text, so these endings must match
        // the wording of DimeNombreCuenta(). With any other ending the text is shown as the
        // owner's name.
        t = DimeNombreCuenta(Mayores().MayorPropietario + txtCdFin->text() + txtCdPro[i]->text());
        if (t.endsWith(QLatin1String(" INEXISTENTE")))
            t = QStringLiteral("Propietario Inexistente en Contabilidad");
        else if (t.endsWith(QLatin1String(" con Nombre NULO")))
            t = QStringLiteral("Propietario con Nombre Nulo en Contabilidad");
        else if (t.endsWith(QLatin1String(" con Nombre VACIO")))
            t = QStringLiteral("Propietario con Nombre Vacio en Contabilidad");
    }
    lblTxPro[i]->setText(t);
    lblNormas->setText(t);
}

// Looks up a code for the field last entered, which entraCaja() left in m_busca as CdFin, CdPro0
// or CdPro1. The last digit selects the owner field.
void frmImpreRbosPapel::busca()
{
    if (m_busca.isEmpty())
        return;
    const bool finca = m_busca == QLatin1String("CdFin");
    const int pro = m_busca.right(1).toInt();
    // Properties are searched under their own major; owners under theirs plus the property code
    // typed, which limits the list to that property.
    const PeticionBusca p
        = PeticionBuscaFinca(finca ? Mayores().MayorFinca : Mayores().MayorPropietario + txtCdFin->text());
    QLineEdit* destino = finca ? txtCdFin : txtCdPro[pro];
    const qint64 recno = LanzaBuscaRecno(p);
    if (recno > 0) {
        const Base& d = p.conexion;
        auto q = Consulta(
            d, QStringLiteral("SELECT CdCt FROM ") + d.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE RECNO = ?"),
            { recno });
        // The codes follow the major inside the account: property first, then owner, three
        // characters each. If the major took 4 characters, account 1234012005 would give property
        // 012 from position 4 and owner 005 from position 7.
        const int t4 = LongTit4Kum();
        if (!q)
            MuestraErrorProducido();
        else if (q->next())
            destino->setText(q->value(0).toString().mid(finca ? t4 : t4 + 3, 3));
    }
    destino->setFocus();
}

// Central handler of pointer, focus and keys for the filtered controls. Returning true swallows
// the event; whatever is not handled goes on to the control. The first chain deals with pointer
// and focus and does not return, so a focus event of the grid or the model list still reaches the
// second.
bool frmImpreRbosPapel::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Enter) {
        // The pointer names these controls in the help line.
        const bool ayuda = o == cmdCalculaListado || o == cmdConfigLista || o == cmdSalir
            || std::find(std::begin(txtDtsLin), std::end(txtDtsLin), o) != std::end(txtDtsLin)
            || std::find(std::begin(txtDtsNif), std::end(txtDtsNif), o) != std::end(txtDtsNif);
        if (ayuda)
            lblNormas->setText(static_cast<QWidget*>(o)->toolTip());
    } else if (e->type() == QEvent::FocusIn) {
        // Coming back from another window or a pop-up is not a new entry, and entraCaja() is told
        // so, which keeps the user's selection.
        if (auto* c = qobject_cast<QLineEdit*>(o)) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            entraCaja(c, r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason);
        }
    } else if (e->type() == QEvent::FocusOut) {
        // Column widths changed by the user are saved whenever the grid loses the focus.
        if (o == Flex1)
            GuardaAnchosFlex(Flex1, m_dtsCol);
        for (int i = 1; i < 3; ++i)
            if (o == txtDtsLin[i]) {
                // On leaving, a text that is not a number, an empty one included, is replaced by
                // the stored value for the model, or by 57 or 80. The result is padded to three
                // digits, so 60 becomes 060.
                bool ok = false;
                int n = txtDtsLin[i]->text().toInt(&ok);
                if (!ok)
                    n = VlrIniNdLetrasEnLin(kListadoRecibo, cmbModelo->currentText(), i, QStringLiteral("G"),
                        i == 1 ? 57 : 80)
                            .value_or(i == 1 ? 57 : 80);
                txtDtsLin[i]->setText(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
            }
    }
    if (o == Flex1 && e->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        // The cell is entered anew when the focus arrives from another control. After a mere
        // change of window this is skipped, so half-typed text goes on being appended to.
        entraCelda();
    } else if (o == Flex1 && e->type() == QEvent::KeyPress) {
        if (teclaRejilla(static_cast<QKeyEvent*>(e)))
            return true;
    } else if (o == cmbModelo) {
        // Every event of the list other than the pointer's help goes to teclaModelo(), focus
        // included, and its answer decides whether the event is swallowed.
        return teclaModelo(e);
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* campo = qobject_cast<QLineEdit*>(o);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && campo) {
            enterEnCampo(campo);
            return true;
        }
        if (k->key() == Qt::Key_Escape && campo) {
            // valorEntrada is the text the field had on entry. The button passed is the one of the
            // two that the state has enabled: cmdUndo in M and G, cmdSalir in P. A true answer
            // makes the field be entered again.
            if (EscapeCampo(campo, campo->property("valorEntrada").toString(),
                    cmdUndo->isEnabled() ? cmdUndo : cmdSalir))
                entraCaja(campo, false);
            return true;
        }
        // A letter not among the types is refused with the type selected, so that the
        // next key replaces it.
        if (o == txtTipLiq && CaracterTecleado(k) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The insertion replaces the selected text, so an e typed over the selected T leaves
            // E.
            const QString t = k->text().toUpper();
            if (QStringLiteral("OEDT").contains(t.at(0)))
                txtTipLiq->insert(t);
            else
                txtTipLiq->selectAll();
            return true;
        }
        // Codes and the drawer's data in capitals.
        if ((o == txtCdFin || indiceDe(txtCdPro, o) >= 0 || indiceDe(txtDtsNif, o) >= 0) && CaracterTecleado(k)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Only a letter that changes in capitals is inserted here; digits and capitals go on
            // to the field, which handles them itself.
            const QString mayus = k->text().toUpper();
            if (mayus != k->text()) {
                campo->insert(mayus);
                return true;
            }
        }
        // Letters per line: digits, three at most; the fill character: one.
        if (campo && (o == txtDtsLin[0] || o == txtDtsLin[1] || o == txtDtsLin[2]) && CaracterTecleado(k)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // With the whole text selected the key will replace it, so the length limits do not
            // count: over a selected 057 a 6 is accepted, while with the cursor merely at its end
            // it is refused.
            const bool todo = campo->hasSelectedText() && campo->selectedText() == campo->text();
            if (o == txtDtsLin[0])
                return !campo->text().isEmpty() && !todo;
            const QString t = k->text();
            return t.size() != 1 || !t.at(0).isDigit() || (campo->text().size() > 2 && !todo);
        }
    }
    return QDialog::eventFilter(o, e);
}

// Prepares the window for the field just entered: value for Escape, target of the search, search
// button and help line.
void frmImpreRbosPapel::entraCaja(QLineEdit* c, bool vuelta)
{
    // Entered, not only given back after a box or a pop-up: the text selected.
    if (vuelta)
        c->setProperty("valorEntrada", c->text());
    else
        EntraCampo(c, "valorEntrada");
    // Cleared first, so that a field without a search leaves cmdBusca disabled at the end.
    m_busca.clear();
    if (c == txtCdFin) {
        if (m_modo == QLatin1String("P"))
            PonEstadoPantalla(QStringLiteral("P"));
        m_busca = QStringLiteral("CdFin");
    } else if (c == txtCdPro[0] || c == txtCdPro[1]) {
        m_busca = QStringLiteral("CdPro") + (c == txtCdPro[0] ? u'0' : u'1');
    }
    // Must come after the change to state P above, since preparaModo() switches this button off.
    cmdBusca->setEnabled(!m_busca.isEmpty());
    // Entering a letters-per-line field runs the print gate.
    if (indiceDe(txtDtsLin, c) >= 0 && !vuelta)
        activaCalculaLista();
    if (const int nif = indiceDe(txtDtsNif, c); nif >= 0)
        lblNormas->setText(QString::fromUtf8(kAyudaNif[nif]));
    else if (!c->toolTip().isEmpty())
        lblNormas->setText(c->toolTip());
}

// Enter goes through the fields in working order. The drawer's tax id, name and town lead to the
// issue date, and the letters per line go 1, 2 and then the fill character. A field outside these
// chains passes the focus to the next control.
void frmImpreRbosPapel::enterEnCampo(QLineEdit* c)
{
    QWidget* siguiente = nullptr;
    if (c == txtCdFin)
        siguiente = txtTipLiq;
    else if (c == txtTipLiq)
        siguiente = txtCdPro[0];
    else if (c == txtCdPro[0])
        siguiente = txtCdPro[1];
    else if (c == txtCdPro[1])
        siguiente = txtFecha[2];
    else if (const int i = indiceDe(txtDtsNif, c); i >= 0)
        siguiente = i < 2 ? txtDtsNif[i + 1] : txtFecha[0];
    else if (c == txtDtsLin[1])
        siguiente = txtDtsLin[2];
    else if (c == txtDtsLin[2])
        siguiente = txtDtsLin[0];
    else if (c == txtDtsLin[0]) {
        // The fill character last: the print runs at once when it may.
        activaCalculaLista();
        // If the print is not allowed, the cursor goes back to the first line length.
        if (cmdCalculaListado->isEnabled()) {
            calculaLista();
            return;
        }
        siguiente = txtDtsLin[1];
    }
    if (siguiente)
        siguiente->setFocus();
    else
        focusNextChild();
}

// Signals are held while the rows are replaced; otherwise cambiaCelda() could run on a grid that
// is half filled. Each row's colours and edit flags come from pintaFila().
void frmImpreRbosPapel::rellena(const QList<FilaRecibo>& f)
{
    const QSignalBlocker bloqueo(Flex1);
    RellenaFlex(Flex1, f, NumColsRecibo, RpImporte, [this](int r) { pintaFila(r); });
}

// Reads the rows from the grid, so marks, corrections and the present order are all in the result.
QList<FilaRecibo> frmImpreRbosPapel::filas() const
{
    return FilasFlex(Flex1, NumColsRecibo);
}

// Switches the mark of a line on a double click, then repaints it, because colours and edit flags
// depend on the mark, and refreshes the total of marked lines.
void frmImpreRbosPapel::cambiaMarca(int fila)
{
    QTableWidgetItem* i = Flex1->item(fila, RpMarca);
    if (!i)
        return;
    {
        const QSignalBlocker bloqueo(Flex1);
        AlternaMarca(Flex1, fila, RpMarca);
    }
    pintaFila(fila);
    lblNormas->setText(TotalMarcados(filas()));
}

void frmImpreRbosPapel::pintaFila(int fila)
{
    const QSignalBlocker bloqueo(Flex1);
    // A line counts as marked when its mark cell holds exactly the DibujoCarita text; saleCelda()
    // and teclaRejilla() apply the same test. The colours are read from the legend boxes, which
    // keeps grid and legend in agreement.
    const bool marcada = TextoCeldaFlex(Flex1, fila, RpMarca) == Constantes().DibujoCarita;
    const QColor fondo = (marcada ? txtClrNormal : txtClrAnu)->palette().color(QPalette::Base);
    for (int k = 0; k < NumColsRecibo; ++k)
        if (QTableWidgetItem* i = Flex1->item(fila, k)) {
            i->setBackground(fondo);
            // Only a marked line is edited; the mark and the keys are not.
            const bool editable = marcada && k > RpImporte && k != RpDiaMvto;
            i->setFlags(editable ? i->flags() | Qt::ItemIsEditable : i->flags() & ~Qt::ItemIsEditable);
        }
}

// Runs at each move of the cursor: the old cell is closed before the new one is opened, since both
// steps use the same typing buffer.
void frmImpreRbosPapel::cambiaCelda(int fila, int col, int antesFila, int antesCol)
{
    // The fixed columns take no cursor.
    if (fila >= 0 && col >= 0 && col < kPrimeraColEditable) {
        // Moving the cursor emits the signal again, and that inner call opens the cell; hence the
        // return. A click on row 2, column 4 leaves the old cell, moves to column 5 and enters
        // there.
        saleCelda(antesFila, antesCol);
        Flex1->setCurrentCell(fila, kPrimeraColEditable);
        return;
    }
    saleCelda(antesFila, antesCol);
    entraCelda();
}

// Opens the current cell for typing: sets its length limit, copies its text to TxtCelda and keeps
// the entry value for Escape. Without a row, or on a fixed column, it does nothing.
void frmImpreRbosPapel::entraCelda()
{
    const int fila = Flex1->currentRow();
    const int col = Flex1->currentColumn();
    if (fila < 0 || col < kPrimeraColEditable)
        return;
    MuestraCeldaActualFlex(Flex1, kFilasVisiblesRbos);
    m_busca.clear();
    cmdBusca->setEnabled(false);
    QString t = TextoCeldaFlex(Flex1, fila, col);
    const ConstantesDalVex& k = Constantes();
    switch (col) {
    case RpTxCo:
        Flex1->setToolTip(QStringLiteral("Descripción Movimiento"));
        // If the constants give no positive length, 20 is used here and 8 for the document code.
        m_maximoCelda = k.LongTxCo > 0 ? k.LongTxCo : 20;
        break;
    case RpCdDocto:
        Flex1->setToolTip(QStringLiteral("Código del Documento del Movimiento"));
        m_maximoCelda = k.LongCdDo > 0 ? k.LongCdDo : 8;
        break;
    case RpDiaVto:
        Flex1->setToolTip(QStringLiteral("Fecha Vencimiento del Movimiento"));
        m_maximoCelda = 10;
        // The date is put in its short form in the cell before it is copied to TxtCelda, so that
        // Escape does not take the reformatting for a change by the user.
        t = FormateaFechaCorta(t);
        ponCelda(t);
        break;
    case RpNombre:
        Flex1->setToolTip(QStringLiteral("Nombre del Librado o Pagador del Recibo"));
        m_maximoCelda = m_maxNombres[0];
        break;
    case RpDireccion:
        Flex1->setToolTip(QStringLiteral("Dirección del Librado o Pagador del Recibo"));
        m_maximoCelda = m_maxNombres[1];
        break;
    case RpPoblacion:
        Flex1->setToolTip(QStringLiteral("Población del Librado o Pagador del Recibo"));
        m_maximoCelda = m_maxNombres[2];
        break;
    case RpProvincia:
        Flex1->setToolTip(QStringLiteral("Provincia del Librado o Pagador del Recibo"));
        m_maximoCelda = m_maxNombres[3];
        break;
    // The other columns leave m_maximoCelda as it was: teclaRejilla() uses its own limit of 50 for
    // the account title and the property line, and takes no characters in the movement date.
    default:
        break;
    }
    TxtCelda->setText(t);
    TxtCelda->setProperty(kEntradaCelda, t);
    lblNormas->setText(TotalMarcados(filas()));
    MuestraCeldaActualFlex(Flex1, kFilasVisiblesRbos);
    // The next character will replace the cell's text instead of adding to it.
    m_celdaNueva = true;
    // Taking the focus brings the event filter back here once more; that second pass finds the
    // focus in place and ends.
    if (Flex1->isVisible() && !Flex1->hasFocus())
        Flex1->setFocus();
}

// Closes a cell: gives back the colours of its line and completes a typed due date. Row -1, a
// fixed column or a missing item makes it return at once, so cambiaCelda() can call it without
// checking.
void frmImpreRbosPapel::saleCelda(int fila, int col)
{
    QTableWidgetItem* i = fila >= 0 && col >= kPrimeraColEditable ? Flex1->item(fila, col) : nullptr;
    if (!i)
        return;
    const bool dibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    const bool marcada = TextoCeldaFlex(Flex1, fila, RpMarca) == Constantes().DibujoCarita;
    i->setBackground((marcada ? txtClrNormal : txtClrAnu)->palette().color(QPalette::Base));
    // An empty value removes the cell's own text colour and the default one returns.
    i->setData(Qt::ForegroundRole, QVariant());
    // Restores the earlier setting instead of forcing true, since siguienteCelda() may have
    // suspended painting around this call.
    Flex1->setUpdatesEnabled(dibuja);
    if (col == RpDiaVto) {
        // Only a text that the validation changes is written back.
        const QString v = ValidaFechaTecleada(i->text());
        if (v != i->text())
            i->setText(v);
    }
}

// Moves right, or from the last column to the first allowed one of the next row: with fifteen
// columns, from row 2, column 14 to row 3, column 5. On the last cell of the grid it stays. The
// move itself makes cambiaCelda() close one cell and open the other.
void frmImpreRbosPapel::siguienteCelda()
{
    const int fila = Flex1->currentRow();
    const int col = Flex1->currentColumn();
    if (fila < 0 || col < 0)
        return;
    const bool dibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    if (col < Flex1->columnCount() - 1) {
        Flex1->setCurrentCell(fila, col + 1);
    } else if (fila < Flex1->rowCount() - 1) {
        Flex1->setCurrentCell(fila + 1, kPrimeraColEditable);
        Flex1->scrollToItem(Flex1->item(fila + 1, kPrimeraColEditable));
    }
    Flex1->setUpdatesEnabled(dibuja);
}

// The sample box decides the look: TxtCelda for a cell being typed, txtClrActual for one back at
// its entry value.
void frmImpreRbosPapel::pintaCelda(const QLineEdit* muestra)
{
    if (QTableWidgetItem* i = Flex1->item(Flex1->currentRow(), Flex1->currentColumn())) {
        i->setBackground(muestra->palette().color(QPalette::Base));
        i->setForeground(muestra->palette().color(QPalette::Text));
    }
}

// Changes the grid alone; callers must give TxtCelda the same text, because Backspace and Escape
// work from that copy.
void frmImpreRbosPapel::ponCelda(const QString& t)
{
    if (QTableWidgetItem* i = Flex1->item(Flex1->currentRow(), Flex1->currentColumn()))
        i->setText(t);
}

// Typing directly in the current cell. True means the key was used; false leaves it to the table,
// as with the arrows, Ctrl and Alt combinations and the fixed columns.
bool frmImpreRbosPapel::teclaRejilla(QKeyEvent* k)
{
    const int fila = Flex1->currentRow();
    const int col = Flex1->currentColumn();
    if (fila < 0 || col < kPrimeraColEditable || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const int key = k->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const QString texto = k->text();
    const bool caracter = !texto.isEmpty() && texto.at(0).isPrint();
    if (!enter && !caracter && key != Qt::Key_Backspace && key != Qt::Key_Escape)
        return false;
    // Only a marked line is edited: on the others every key steps on.
    if (TextoCeldaFlex(Flex1, fila, RpMarca) != Constantes().DibujoCarita) {
        siguienteCelda();
        return true;
    }
    const QString celda = TextoCeldaFlex(Flex1, fila, col);
    if (enter) {
        // The first Enter on a newly entered cell opens it to add to its text, the second moves
        // on. On the last cell of the grid the second does nothing.
        if (m_celdaNueva) {
            m_celdaNueva = false;
            pintaCelda(TxtCelda);
        } else if (fila != Flex1->rowCount() - 1 || col != Flex1->columnCount() - 1) {
            siguienteCelda();
            m_celdaNueva = true;
        }
        return true;
    }
    if (key == Qt::Key_Backspace) {
        if (!TxtCelda->text().isEmpty()) {
            // Backspace keeps the existing text and drops only its last character, even in a cell
            // just entered: ABC becomes AB, and what is typed next is added to that.
            m_celdaNueva = false;
            TxtCelda->setText(TxtCelda->text().chopped(1));
            ponCelda(TxtCelda->text());
            pintaCelda(TxtCelda);
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        // The first Escape brings back the entry text; if nothing had changed, the focus goes to
        // cmdUndo.
        m_celdaNueva = true;
        pintaCelda(txtClrActual);
        const QString entrada = TxtCelda->property(kEntradaCelda).toString();
        if (TxtCelda->text() != entrada) {
            TxtCelda->setText(entrada);
            ponCelda(entrada);
        } else {
            cmdUndo->setFocus();
        }
        return true;
    }
    int tecla = texto.at(0).unicode();
    if (FiltraTeclaTexto(tecla) == 0)
        return true;
    // The movement's own date is no typed value.
    if (col == RpDiaMvto)
        return true;
    QString actual = celda;
    if (col == RpDiaVto) {
        bool nueva = m_celdaNueva;
        // The date helper may rewrite the text and the new-cell flag itself. Such a change is
        // written at once, and a returned 0 means there is no character left to add.
        tecla = ControlaTeclaFechaMasMenos(tecla, actual, nueva);
        if (actual != celda || nueva != m_celdaNueva) {
            m_celdaNueva = nueva;
            ponCelda(actual);
            TxtCelda->setText(actual);
            pintaCelda(TxtCelda);
        }
    } else {
        tecla = QChar(char16_t(tecla)).toUpper().unicode();
        // The limit holds only when adding. With a limit of 8, a cell holding 12345678 refuses a
        // 9, but if the cell was just entered the 9 replaces the whole text.
        const int maximo = col == RpTitCta || col == RpLocal ? 50 : m_maximoCelda;
        if (!m_celdaNueva && celda.size() >= maximo)
            tecla = 0;
    }
    if (tecla == 0)
        return true;
    // The first character of a new cell starts the text afresh; later ones are added at the end.
    if (m_celdaNueva) {
        m_celdaNueva = false;
        pintaCelda(TxtCelda);
        actual = QString(QChar(char16_t(tecla)));
    } else {
        actual += QChar(char16_t(tecla));
    }
    ponCelda(actual);
    TxtCelda->setText(actual);
    return true;
}

// Sorts the lines by the current column, using a text key built in the RpOrden cell of each row.
// Whole rows move, so marks and corrections go with them.
void frmImpreRbosPapel::ordena()
{
    cmdOrden->setEnabled(false);
    const int c = Flex1->currentColumn();
    // The current cell is left before its line moves: a due date sorts in full.
    saleCelda(Flex1->currentRow(), c);
    QList<FilaRecibo> f = filas();
    for (int r = 0; r < f.size(); ++r) {
        QString k;
        if (c == RpDiaVto) {
            // Year first makes text order equal date order; a date that cannot be read becomes
            // zeros and sorts before the others.
            const auto d = LeeFecha(f[r].value(c));
            k = d ? d->toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
        } else {
            k = f[r].value(c).toUpper();
        }
        // X, the value filled with zeros to 92 characters, then the row number in seven digits,
        // 100 in all. A due date of 05/03/2024 in the third row gives X20240305, 84 zeros and
        // 0000003. The row number keeps equal values in their present order, and the maximum with
        // 0 avoids a negative fill for longer texts.
        f[r][RpOrden] = u'X' + k + QString(std::max<qsizetype>(0, 92 - k.size()), u'0')
            + QStringLiteral("%1").arg(r + 1, 7, 10, QLatin1Char('0'));
    }
    std::stable_sort(f.begin(), f.end(),
        [](const FilaRecibo& a, const FilaRecibo& b) { return a.value(RpOrden) < b.value(RpOrden); });
    // Rewriting the grid also repaints each line by its mark in the new position.
    rellena(f);
    if (!f.isEmpty())
        Flex1->setCurrentCell(0, RpImporte);
    Flex1->setFocus();
}

} // namespace velmor
