// frmApundterAdo: the window's construction and layout, its events, the search key and
// the grid's pop-up.
#include "ledger/frmApundterAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunConsultasConta.h"
#include "accounting/FunCuentas.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "layouts/DestinoImpresion.h"
#include "layouts/VentanaImpresion.h"
#include "ledger/AbreApundter.h"
#include "ledger/frmApundterAdoComun.h"
#include "reports/FunAyudasListado.h"
#include "ledger/YfkCTdocAdo.h"
#include "ledger/YfkCTextAdo.h"
#include "ledger/YfkCTmvAdo.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/DentroDePantalla.h"
#include "shell/FunVentanas.h"
#include "shell/MarcoPanel.h"
#include "shell/Twips.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QShortcut>
#include <QTableWidget>

namespace velmor
{

namespace
{

// Pads to four digits with leading zeros, the form in which the layout keeps its widths: 275
// becomes "0275" and 0 becomes "0000". A number of five digits is kept whole, not cut.
QString cuatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    // Push buttons in a QDialog are auto-default, so Enter in a text box could press one of them.
    // Turning that off leaves Enter to the boxes' own handlers.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* caja(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    return e;
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto = QString())
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

// The columns of a line, in the layout's order.
struct DefColumna {
    int codigo;
    const char* titulo;
    // In twips. Zero keeps the column in the grid as a data holder without room on screen.
    int ancho;
};

} // namespace

void AbreApundter(QWidget* padre)
{
    // The dialog lives on the stack and exec() blocks, so it is destroyed when the user closes it.
    // Without a parent it hangs from the active window.
    frmApundterAdo w(padre ? padre : QApplication::activeWindow());
    w.exec();
}

frmApundterAdo::frmApundterAdo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmApundterAdo"));
    setWindowTitle(QStringLiteral("Confección de Apuntes en Cuentas de Terceros"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
        & ~Qt::WindowMinimizeButtonHint);
    // Held as a function so that the way an inquiry is shown can be replaced. Whatever takes its
    // place must block until the inquiry is closed, because abreConsulta deletes the window as
    // soon as this returns.
    MuestraConsulta = [](QDialog* w) { w->exec(); };
    // The window sets its own size by its rules, never by its content.
    SinDesplazamiento(this);
    // The children that resizeEvent touches do not exist yet. Qt holds back the resize event of a
    // window that is not shown, so the handler runs once everything is built.
    resize(px(9288), px(6216, true));

    construyeCabecera();
    Flex1 = new QTableWidget(this);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setToolTip(QStringLiteral("Cuerpo del Asiento"));
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Flex1->setContextMenuPolicy(Qt::PreventContextMenu);
    Flex1->setGeometry(RectTwips(this, 0, 1905, 9270, 2730));
    TxtCelda = caja(this, "TxtCelda");
    TxtCelda->hide();
    TxtTxCoFlex = caja(this, "TxtTxCoFlex");
    TxtTxCoFlex->setGeometry(RectTwips(this, 3930, 2040, 1995, 315));
    TxtTxCoFlex->hide();
    construyePie();
    construyeMenu();

    // Opening.
    m_altoMinimo = lblTxEjerAnte->y() + px(DimeAltoBandaAzul(), true);
    // Right edge of the header's button panel plus a small margin, taken while the panel is still
    // at its design position. resizeEvent later moves that panel with the window, so this must be
    // measured here and not recomputed there.
    m_anchoMinimo = frameSaleBusca->geometry().right() + 1 + px(50);
    SinEventosCambio = false;
    ColocaFormulario(this, 0);
    // Without the scratch base the opening ends here; the first activation closes.
    if (!AbreComodosListado(QStringLiteral("    No se traspasan Movimientos ni Registros de IVA"))) {
        // showEvent reads this flag and closes the window. Returning here means that the grid has
        // no columns and no signal of the boxes is connected, so nothing past this point may be
        // relied on when the flag is false.
        m_cargada = false;
        return;
    }
    // The order of these steps matters: colocaAlAbrir needs the total width that the layout holds
    // after this call, and the notice's visibility that ponFechaInicial decides.
    preparaRejilla();
    const int largoCdAs = qMax(Constantes().LongCdAs, 1);
    // Wide enough for one "W" more than the longest code, W being about the widest letter, so that
    // a full code fits with the box's frame.
    txtCdAs->setFixedWidth(fontMetrics().horizontalAdvance(QString(largoCdAs + 1, QLatin1Char('W'))));
    txtCdAs->setMaxLength(largoCdAs);
    txtCdAs->clear();
    ponFechaInicial();
    // Connected after the boxes have received their first values, so that filling them does not
    // fire the change handlers.
    conecta();
    colocaAlAbrir();

    // The enabled state of this frame is what tells resizeEvent that the window is in header mode,
    // so it is set before ColocaModoPantalla resizes.
    fraInicial->setEnabled(true);
    ColocaModoPantalla(QStringLiteral("P"));
    SumaDebeHaber();
}

int frmApundterAdo::px(int twips, bool vertical) const { return TwipsAPixeles(this, twips, vertical); }

namespace
{

// A frame's inner layout, tight enough for the frame's own size.
template <class L>
L* ajustado(L* l)
{
    l->setContentsMargins(4, 0, 4, 2);
    l->setSpacing(2);
    return l;
}

// A frame at its place, grown where its content needs more room.
void ponEn(QWidget* w, const QRect& r)
{
    // The style and font must be applied before asking for the minimum size, or the hint would be
    // that of an unpolished widget. Callers fill the frame's layout first for the same reason: the
    // hint comes from its content.
    w->ensurePolished();
    w->setGeometry(QRect(r.topLeft(), r.size().expandedTo(w->minimumSizeHint())));
}

// A picture button without caption.
void conDibujo(QPushButton* b, QStyle::StandardPixmap dibujo, const QRect& r)
{
    b->setIcon(b->style()->standardIcon(dibujo));
    // The icon takes three fifths of the button: a 40 pixel button gets a 24 pixel icon.
    b->setIconSize(r.size() * 3 / 5);
    b->setGeometry(r);
}

} // namespace

// Places left at the opening: the grid's width and left edge, the account's panel over
// the line's, and the grid under the notice or halfway up its place.
void frmApundterAdo::colocaAlAbrir()
{
    // Row 0 of the layout holds the grid's total width in twips. A grid wider than the window is
    // cut to the window less a margin and keeps its left edge, scrolling the rest; a narrower one
    // takes its exact width and is centred.
    const int total = px(m_layout.fila(0).e3.toInt());
    if (total > width()) {
        Flex1->setFixedWidth(width() - px(150));
    } else {
        Flex1->setFixedWidth(total);
        Flex1->move((width() - total - px(100)) / 2, Flex1->y());
    }
    // Both panels take the same place, the account's one keeping its own width. The rectangle
    // given to it in construyePie therefore counts for the width alone.
    sspDtsCta->setGeometry(sspPartida->x(), sspPartida->y(), sspDtsCta->width(), sspPartida->height());
    // The window is not on screen yet, so isVisible() would be false for any child. isHidden()
    // gives the explicit show or hide made by ponFechaInicial. With no notice, the grid moves up
    // over half of the notice's strip.
    if (lblTxEjerAnte->isHidden())
        Flex1->move(Flex1->x(), lblTxEjerAnte->y() + lblTxEjerAnte->height() / 2);
    else
        lblTxEjerAnte->resize(width(), lblTxEjerAnte->height());
}

// The entry's code and date, the buttons and the two lines of advice.
void frmApundterAdo::construyeCabecera()
{
    fraInicial = new QGroupBox(QStringLiteral("  Datos Generales del Asiento   "), this);
    fraInicial->setObjectName(QStringLiteral("fraInicial"));
    auto* gi = ajustado(new QGridLayout(fraInicial));
    gi->addWidget(etiqueta(fraInicial, "Label1", QStringLiteral("Código Asiento")), 0, 0);
    txtCdAs = caja(fraInicial, "txtCdAs");
    gi->addWidget(txtCdAs, 0, 1);
    lblTxAs = etiqueta(fraInicial, "lblTxAs");
    gi->addWidget(lblTxAs, 0, 2);
    gi->addWidget(etiqueta(fraInicial, "Label2", QStringLiteral("Fecha Asiento")), 1, 0);
    txtFeAsto = caja(fraInicial, "txtFeAsto");
    gi->addWidget(txtFeAsto, 1, 1);
    lblTipoContador = etiqueta(fraInicial, "lblTipoContador");
    gi->addWidget(lblTipoContador, 1, 2);
    gi->setColumnStretch(2, 1);
    // Placed after its grid is filled, because ponEn enlarges the frame to what the content needs.
    ponEn(fraInicial, RectTwips(this, 15, -30, 6795, 1020));

    frameSaleBusca = MarcoPanel(this, "frameSaleBusca", RectTwips(this, 6885, -30, 2355, 990));
    cmdMnuMntos = boton(frameSaleBusca, "cmdMnuMntos", QString(), QStringLiteral("Mantenimiento de Ficheros"));
    cmdBusca = boton(frameSaleBusca, "cmdBusca", QString(), QStringLiteral("Busquedas en el Campo Actual"));
    cmdSalir = boton(frameSaleBusca, "cmdSalir", QString(), QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    const std::pair<QPushButton*, QStyle::StandardPixmap> arriba[] = { { cmdMnuMntos, QStyle::SP_FileDialogDetailedView },
        { cmdBusca, QStyle::SP_FileDialogContentsView }, { cmdSalir, QStyle::SP_DialogCloseButton } };
    // Buttons of 650 twips at a step of 725 start at 90, 815 and 1540; the last ends at 2190,
    // inside the panel's 2355. Another button here needs a wider panel.
    for (int i = 0; i < 3; ++i)
        conDibujo(arriba[i].first, arriba[i].second, RectTwips(this, 90 + i * 725, 210, 650, 650));

    frameBotones = MarcoPanel(this, "frameBotones", RectTwips(this, 6855, 945, 2385, 675));
    cmdAnula = boton(frameBotones, "cmdAnula", QString(), QStringLiteral("Anula Lineas Seleccionadas"));
    cmdOrden = boton(frameBotones, "cmdOrden", QString(), QStringLiteral("Ordena TODO el Flex S/Columna Seleccionada"));
    cmdNew = boton(frameBotones, "cmdNew", QString(), QStringLiteral("Nuevo Asiento"));
    cmdUndo = boton(frameBotones, "cmdUndo", QString(), QStringLiteral("Anula Modificaciones y/o Digitaciones"));
    cmdGraba = boton(frameBotones, "cmdGraba", QString(), QStringLiteral("Graba los datos del Aisento Nuevo y/o Modificado"));
    const std::pair<QPushButton*, QStyle::StandardPixmap> abajo[] = { { cmdAnula, QStyle::SP_DialogDiscardButton },
        { cmdOrden, QStyle::SP_ArrowDown }, { cmdNew, QStyle::SP_FileIcon }, { cmdUndo, QStyle::SP_ArrowBack },
        { cmdGraba, QStyle::SP_DialogSaveButton } };
    // Starts at 60, 516, 972, 1428 and 1884 twips, each 441 wide with 15 between them. The last
    // ends at 2325 of the panel's 2385, so the row is full.
    for (int i = 0; i < 5; ++i)
        conDibujo(abajo[i].first, abajo[i].second, RectTwips(this, 60 + i * 456, 105, 441, 465));

    lblNormas1 = etiqueta(this, "lblNormas1");
    lblNormas2 = etiqueta(this, "lblNormas2");
    lblNormas1->setAlignment(Qt::AlignCenter);
    lblNormas2->setAlignment(Qt::AlignCenter);
    lblNormas1->setGeometry(RectTwips(this, 15, 1050, 6795, 270));
    lblNormas2->setGeometry(RectTwips(this, 15, 1350, 6795, 270));
    lblTxEjerAnte = etiqueta(this, "lblTxEjerAnte");
    lblTxEjerAnte->setAlignment(Qt::AlignCenter);
    lblTxEjerAnte->setStyleSheet(QStringLiteral("color: red; background: rgb(255,255,128)"));
    // The strip runs from 1650 to 1905 twips, exactly where the grid begins. Its top edge also
    // gives the window's minimum height in lines mode.
    lblTxEjerAnte->setGeometry(RectTwips(this, 15, 1650, 9135, 255));
}

// Under the grid: the line, the account, the balancing line and the totals.
void frmApundterAdo::construyePie()
{
    const ConstantesDalVex& k = Constantes();
    sspPartida = new QGroupBox(QStringLiteral("Partida"), this);
    sspPartida->setObjectName(QStringLiteral("sspPartida"));
    auto* gp = ajustado(new QGridLayout(sspPartida));
    gp->addWidget(etiqueta(sspPartida, "lblCdCt", QStringLiteral("Mayor/Cuenta")), 0, 0);
    txtCdCt = caja(sspPartida, "txtCdCt");
    // A configured length of zero would make the box refuse all typing, so at least one character
    // is allowed.
    txtCdCt->setMaxLength(qMax(k.LongCdCt, 1));
    gp->addWidget(txtCdCt, 0, 1);
    lblCdDo = etiqueta(sspPartida, "lblCdDo", QStringLiteral("Cod.Docto."));
    gp->addWidget(lblCdDo, 1, 0);
    // Its keys keep it to a document's length; "-" under zero writes the sign too.
    txtCdDo = caja(sspPartida, "txtCdDo");
    gp->addWidget(txtCdDo, 1, 1);
    // Radio buttons exclude each other among those of the same parent. This pair belongs to
    // sspPartida and the other pair to sspContraPartida, so a choice in one panel leaves the other
    // alone.
    opbAsiento = new QRadioButton(QStringLiteral("Asiento"), sspPartida);
    opbAsiento->setObjectName(QStringLiteral("opbAsiento"));
    opbTraspaso = new QRadioButton(QStringLiteral("Traspaso"), sspPartida);
    opbTraspaso->setObjectName(QStringLiteral("opbTraspaso"));
    gp->addWidget(opbAsiento, 2, 0);
    gp->addWidget(opbTraspaso, 2, 1);
    cmdPartida = boton(sspPartida, "cmdPartida", QStringLiteral("Partida"), QString());
    gp->addWidget(cmdPartida, 3, 0, 1, 2);
    ponEn(sspPartida, RectTwips(this, 15, 4650, 2865, 1530));

    sspDtsCta = new QGroupBox(QStringLiteral("Datos de la Cuenta"), this);
    sspDtsCta->setObjectName(QStringLiteral("sspDtsCta"));
    auto* gd = ajustado(new QGridLayout(sspDtsCta));
    gd->addWidget(etiqueta(sspDtsCta, "Label06", QStringLiteral("Saldo Inicial")), 0, 0);
    gd->addWidget(etiqueta(sspDtsCta, "Label07", QStringLiteral("Movtos Año")), 1, 0);
    lblSldIni = etiqueta(sspDtsCta, "lblSldIni");
    lblMvtosDebe = etiqueta(sspDtsCta, "lblMvtosDebe");
    lblMvtosHaber = etiqueta(sspDtsCta, "lblMvtosHaber");
    lblTxSldFin = etiqueta(sspDtsCta, "lblTxSldFin");
    lblSldFin = etiqueta(sspDtsCta, "lblSldFin");
    for (QLabel* l : { lblSldIni, lblMvtosDebe, lblMvtosHaber, lblSldFin })
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gd->addWidget(lblMvtosDebe, 1, 1);
    gd->addWidget(lblMvtosHaber, 1, 2);
    gd->addWidget(lblTxSldFin, 2, 0);
    ponEn(sspDtsCta, RectTwips(this, 90, 2460, 4455, 1545));

    sspContraPartida = new QGroupBox(QStringLiteral("Contrapartida"), this);
    sspContraPartida->setObjectName(QStringLiteral("sspContraPartida"));
    auto* gc = ajustado(new QGridLayout(sspContraPartida));
    opbOtroMayor = new QRadioButton(QStringLiteral("Otro Mayor e = Subcuenta"), sspContraPartida);
    opbOtroMayor->setObjectName(QStringLiteral("opbOtroMayor"));
    opbContraDeta = new QRadioButton(QStringLiteral("Una Cuenta con Detalle"), sspContraPartida);
    opbContraDeta->setObjectName(QStringLiteral("opbContraDeta"));
    txtMayorContra = caja(sspContraPartida, "txtMayorContra");
    txtMayorContra->setMaxLength(qMax(k.LongCdCt, 1));
    cmdContrapartida = boton(sspContraPartida, "cmdContrapartida", QStringLiteral("Contrapartida"), QString());
    cmdCerrarAsto = boton(sspContraPartida, "cmdCerrarAsto", QStringLiteral("Cerrar Asiento"), QString());
    gc->addWidget(opbOtroMayor, 0, 0, 1, 2);
    gc->addWidget(opbContraDeta, 1, 0, 1, 2);
    gc->addWidget(txtMayorContra, 2, 0, 1, 2);
    gc->addWidget(cmdContrapartida, 3, 0);
    gc->addWidget(cmdCerrarAsto, 3, 1);
    ponEn(sspContraPartida, RectTwips(this, 2895, 4650, 3315, 1530));

    sspTotalAsto = new QGroupBox(QStringLiteral("Total Asiento"), this);
    sspTotalAsto->setObjectName(QStringLiteral("sspTotalAsto"));
    auto* gt = ajustado(new QGridLayout(sspTotalAsto));
    gt->addWidget(etiqueta(sspTotalAsto, "lblSumaDebe", QStringLiteral("Suma Debe")), 0, 0);
    gt->addWidget(etiqueta(sspTotalAsto, "lblSumaHaber", QStringLiteral("Suma Haber")), 0, 1);
    lblTotDeb = etiqueta(sspTotalAsto, "lblTotDeb");
    lblTotHab = etiqueta(sspTotalAsto, "lblTotHab");
    lblDescuadre = etiqueta(sspTotalAsto, "lblDescuadre");
    for (QLabel* l : { lblTotDeb, lblTotHab, lblDescuadre })
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gt->addWidget(lblTotDeb, 1, 0);
    gt->addWidget(lblTotHab, 1, 1);
    gt->addWidget(lblDescuadre, 2, 0);
    ponEn(sspTotalAsto, RectTwips(this, 6225, 4650, 3045, 1530));
    // The three panels of the lower edge share one height.
    int alto = 0;
    for (QWidget* p : { sspPartida, sspContraPartida, sspTotalAsto })
        alto = qMax(alto, p->height());
    // ponEn may have grown each panel by a different amount. One height lets resizeEvent place
    // them all with a single top edge worked out from sspPartida.
    for (QWidget* p : { sspPartida, sspContraPartida, sspTotalAsto })
        p->resize(p->width(), alto);
}

// The grid's menu.
void frmApundterAdo::construyeMenu()
{
    mnuMsFlexgrid = new QMenu(this);
    mnuMsFlexgrid->setObjectName(QStringLiteral("mnuMsFlexgrid"));
    // The first four entries call the same handlers as the buttons. A menu entry does not look at
    // the button's state by itself: preparaMenu copies it before the menu is shown.
    mnuCancel = mnuMsFlexgrid->addAction(QStringLiteral("Incluir/Omitir"), this, [this] { cmdAnula_Click(); });
    mnuUndo = mnuMsFlexgrid->addAction(QStringLiteral("Deshacer Modificaciones"), this, [this] { cmdUndo_Click(); });
    mnuOrden = mnuMsFlexgrid->addAction(QStringLiteral("Ordenacion Ascendente"), this, [this] { cmdOrden_Click(); });
    mnuGraba = mnuMsFlexgrid->addAction(QStringLiteral("Grabar Asiento"), this, [this] { cmdGraba_Click(); });
    mnuMsFlexgrid->addSeparator();
    // Adding and inserting a line are passed to teclea as Alt+A and Alt+I, so the menu and the
    // keyboard share one path.
    mnuMsFlexgrid->addAction(QStringLiteral("Añadir Linea"), this, [this] { teclea(Qt::Key_A, {}, Qt::AltModifier); });
    mnuMsFlexgrid->addAction(QStringLiteral("Intercalar Linea"), this, [this] { teclea(Qt::Key_I, {}, Qt::AltModifier); });
    mnuMsFlexgrid->addSeparator();
    // Created without a caption, like the three that follow it, because their texts carry the
    // account or document of the current row. preparaMenu writes them.
    mnuExtracto = mnuMsFlexgrid->addAction(QString(), this, [this] {
        // celda counts rows from 1 and QTableWidget from 0, hence the added one. The inquiry's
        // constructor takes nothing but its parent, so the account, the section and the period
        // travel in shared data that must be filled before it opens.
        DatosConsulta().CodigoConsulta = celda(Flex1->currentRow() + 1, colCdCt);
        DatosConsulta().SeccionConsulta = QStringLiteral(" ");
        periodoConsulta();
        abreConsulta(new YfkCTextAdo(this));
    });
    mnuLsMovtos = mnuMsFlexgrid->addAction(QString(), this, [this] {
        DatosConsulta().CodigoConsulta = celda(Flex1->currentRow() + 1, colCdCt);
        DatosConsulta().SeccionConsulta = QStringLiteral(" ");
        periodoConsulta();
        abreConsulta(new YfkCTmvAdo(this));
    });
    mnuVerNotas = mnuMsFlexgrid->addAction(QString(), this,
        [this] { MuestraNotasBanco(celda(Flex1->currentRow() + 1, colCdCt), QStringLiteral("Cualquiera")); });
    mnuLsDocto = mnuMsFlexgrid->addAction(QString(), this, [this] {
        DatosConsulta().CodigoConsulta = celda(Flex1->currentRow() + 1, colCdDo);
        DatosConsulta().SeccionConsulta = QStringLiteral(" ");
        abreConsulta(new YfkCTdocAdo(this));
    });
    mnuMsFlexgrid->addSeparator();
    mnuMsFlexgrid->addAction(QStringLiteral("Imprimir Formulario"), this, [this] { ImprimeFormulario(this); });
    mnuMsFlexgrid->addAction(QStringLiteral("Volver a la Configuración Original de este Grid"), this, [this] {
        const QString texto = SaltosDeLinea(5) + QStringLiteral("     Se pide reconfigurar el MsFlexGrid de este")
            + SaltosDeLinea(1) + QStringLiteral("Form, con la configuración que originalmente") + SaltosDeLinea(1)
            + QStringLiteral("fué definida en el Programa.") + SaltosDeLinea(2)
            + QStringLiteral("     Cambiar la configuración, solo indica que") + SaltosDeLinea(1)
            + QStringLiteral("el cambio será efectivo a partir de la próxima") + SaltosDeLinea(1)
            + QStringLiteral("vez que ejecute este programa.") + SaltosDeLinea(3)
            + QStringLiteral("Pulsar 'Si' para realizar este cambio") + SaltosDeLinea(1)
            + QStringLiteral("Pulsar 'No' para conservar la actual.") + SaltosDeLinea(4);
        // "No" is the default button, so a hurried Enter keeps the present configuration.
        if (MuestraCaja(texto, vbYesNo + vbInformation + vbDefaultButton2,
                QStringLiteral("Permiso para CAMBIAR Configuración Flex"))
            == vbYes) {
            // The defaults are built and stored through a separate copy. m_layout and the grid on
            // screen stay as they are, which is why the message speaks of the next run.
            ArrayDtsCol copia;
            GnArrayFlexDelForm(copia, 0, QStringLiteral("P"));
        }
    });
}

// The grid laid out as stored, with its handlers.
void frmApundterAdo::preparaRejilla()
{
    // The layout must be loaded before the grid is prepared from it, and before the column codes
    // are looked up in it.
    GnArrayFlexDelForm(m_layout, 0, QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_layout);
    // Maps the program's column codes to their positions in the layout, so the rest of the code
    // can name a column whatever its place. The range must cover the codes in GnArrayFlexDelForm:
    // adding a column 128 there means extending this loop and the storage behind m_col.
    for (int c = 100; c <= 127; ++c)
        m_col[c] = DiIndiceColPgm(m_layout, c);
    m_largos = LargosApundter();
    Flex1->setRowCount(0);
    // The table itself receives the keys, while mouse presses arrive at its viewport. That is why
    // the filter is installed on both.
    Flex1->installEventFilter(this);
    connect(Flex1, &QTableWidget::currentCellChanged, this, &frmApundterAdo::cambioCelda);
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, [this] { cmdAnula_Click(); });
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, [this] {
        // Selection is contiguous, so the first range describes all of it. A lone cell or no
        // selection disables both buttons. Three rows of one column enable both; one row across
        // four columns enables cmdAnula but not cmdOrden, since sorting needs one column and more
        // than one row.
        const QList<QTableWidgetSelectionRange> r = Flex1->selectedRanges();
        cmdAnula->setEnabled(false);
        cmdOrden->setEnabled(false);
        if (r.isEmpty() || (r[0].rowCount() == 1 && r[0].columnCount() == 1))
            return;
        cmdAnula->setEnabled(true);
        cmdOrden->setEnabled(r[0].rowCount() > 1 && r[0].columnCount() == 1);
    });
    // The pop-up opens on the right button only (see eventFilter).
    Flex1->viewport()->installEventFilter(this);
}

// Today's date, or the previous year's last day when working in it.
void frmApundterAdo::ponFechaInicial()
{
    const ConstantesDalVex& k = Constantes();
    QString fecha = FechaLarga(QDate::currentDate());
    // The second test keeps two blank years from matching, which would take an unconfigured
    // previous year for the one in work.
    if (Estado().EjerDeTrabajo == k.AnnoEjerAnte && !k.AnnoEjerAnte.isEmpty()) {
        // The earlier of today and the eve of the current year. With a year that starts on 1
        // January 2024 and today 10 February 2024, the box gets 31 December 2023. If the limits
        // cannot be read, today's date stays.
        if (const auto lim = LimitesDeEjercicios())
            fecha = FechaLarga(qMin(QDate::currentDate(), lim->iniActu.addDays(-1)));
        lblTxEjerAnte->setText(
            QStringLiteral("Trabajando en el Ejercicio Anterior, no saldrán Movimientos del Ejercicio Actual"));
        lblTxEjerAnte->show();
    } else {
        lblTxEjerAnte->hide();
    }
    txtFeAsto->setText(fecha);
    txtCdCt->clear();
    txtCdDo->clear();
    opbAsiento->setChecked(true);
    LimpiaContrapartida();
}

// The boxes, choices, buttons and keys wired to their handlers.
void frmApundterAdo::conecta()
{
    // The key and focus handling of these boxes goes through the dialog's eventFilter, so a new
    // box needs its place in this list.
    for (QLineEdit* e : { txtCdAs, txtFeAsto, txtCdCt, txtCdDo, txtMayorContra })
        e->installEventFilter(this);
    auto* feAsto = new CampoDeFecha(txtFeAsto);
    // An invalid date keeps the focus where it is. With a valid one, Enter starts a new entry if
    // that is allowed at the moment, and otherwise moves on to the entry's code.
    feAsto->alEnter = [this] {
        if (!EsFecha(txtFeAsto->text()))
            return;
        if (cmdNew->isEnabled())
            cmdNew_Click();
        else
            txtCdAs->setFocus();
    };
    feAsto->alEscape = [this] { cmdSalir->setFocus(); };
    connect(txtCdAs, &QLineEdit::textChanged, this, [this] { cambioCdAs(); });
    // SinEventosCambio marks changes made by the program. Without the test, writing the date from
    // code would re-evaluate the New button as if the user had typed.
    connect(txtFeAsto, &QLineEdit::textChanged, this, [this] {
        if (!SinEventosCambio)
            HabilitaNuevo();
    });
    connect(txtCdCt, &QLineEdit::textChanged, this, [this] { cambioCdCt(); });
    connect(txtCdDo, &QLineEdit::textChanged, this, [this] { cambioCdDo(); });
    connect(txtMayorContra, &QLineEdit::textChanged, this, [this] { cambioMayorContra(); });
    connect(TxtCelda, &QLineEdit::textChanged, this, [this] { TxtCelda_Change(); });
    TxtTxCoFlex->installEventFilter(this);
    // clicked() comes from the user's action, not from setChecked(), so ticking opbAsiento in
    // ponFechaInicial does not move the focus. The document box gets it when enabled, and the
    // account box if not.
    for (QRadioButton* o : { opbAsiento, opbTraspaso })
        connect(o, &QRadioButton::clicked, this, [this] {
            (txtCdDo->isEnabled() ? txtCdDo : txtCdCt)->setFocus();
        });
    for (QRadioButton* o : { opbOtroMayor, opbContraDeta })
        connect(o, &QRadioButton::clicked, this, [this] {
            // A new kind of balancing line makes the account already typed meaningless, so the
            // button is disabled and the box emptied.
            cmdContrapartida->setEnabled(false);
            // clear() emits textChanged at once, within the call. The flag must be up around it so
            // that the change counts as the program's, and down again before the user types.
            SinEventosCambio = true;
            txtMayorContra->clear();
            SinEventosCambio = false;
            txtMayorContra->show();
            txtMayorContra->setFocus();
            focoMayorContra();
        });
    connect(cmdNew, &QPushButton::clicked, this, &frmApundterAdo::cmdNew_Click);
    connect(cmdPartida, &QPushButton::clicked, this, &frmApundterAdo::cmdPartida_Click);
    connect(cmdContrapartida, &QPushButton::clicked, this, &frmApundterAdo::cmdContrapartida_Click);
    connect(cmdCerrarAsto, &QPushButton::clicked, this, &frmApundterAdo::cmdCerrarAsto_Click);
    connect(cmdGraba, &QPushButton::clicked, this, &frmApundterAdo::cmdGraba_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &frmApundterAdo::cmdUndo_Click);
    connect(cmdAnula, &QPushButton::clicked, this, &frmApundterAdo::cmdAnula_Click);
    connect(cmdOrden, &QPushButton::clicked, this, &frmApundterAdo::cmdOrden_Click);
    connect(cmdBusca, &QPushButton::clicked, this, &frmApundterAdo::cmdBusca_Click);
    connect(cmdSalir, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    // F4 and F10 wherever the focus is.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // The shortcut calls the handler directly and not through the button, so the button's enabled
    // state has to be tested here. F10 below does the same.
    connect(f4, &QShortcut::activated, this, [this] {
        if (cmdBusca->isEnabled())
            cmdBusca_Click();
    });
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        if (cmdGraba->isEnabled())
            cmdGraba_Click();
    });
}

void frmApundterAdo::GnArrayFlexDelForm(ArrayDtsCol& a, int, const QString& getPut)
{
    // Builds the default columns and then hands them to GetPutArrayFlexGrid, to store them with
    // "P" or to fetch the stored ones with "G"; any other value counts as "G". The integer
    // argument is not used.
    const ConstantesDalVex& k = Constantes();
    // The mark before each title is that of an MSFlexGrid format string: "<" left, "^" centre, ">"
    // right. Section and destination get width when the configuration uses them. With both, the
    // visible columns add up to 8240 twips, and without them to 6995, against a window of 9288.
    const DefColumna cols[] = { { 100, ">Recno", 0 }, { 101, "^TextoMarca", 0 }, { 102, "^CP", 0 },
        { 103, "^TIM", 0 }, { 104, "^", 0 }, { 105, "^", 275 }, { 106, "^Ord", 0 }, { 107, "<QueImpto", 0 },
        { 108, ">Base", 0 }, { 109, ">% 1", 0 }, { 110, ">% 2", 0 }, { 111, "^EfDo", 0 }, { 112, "<SuRefer", 0 },
        { 113, "<CdPais", 0 }, { 114, "<Nif", 0 }, { 115, "<Cd.Ter", 0 }, { 116, "<Tx.Ter", 0 },
        { 117, ">RcnoPlan", 0 }, { 118, "<Cd.Cta", 1170 }, { 119, "<Sec", k.ComoCdSe != 0 ? 405 : 0 },
        { 120, "<Dstn", k.ComoDstn != 0 ? 840 : 0 }, { 121, "<Con", 360 }, { 122, "<Concepto", 1710 },
        { 123, "<CdDo", 885 }, { 124, "^Vto", 975 }, { 125, "^TV", 330 }, { 126, ">Importe", 1020 },
        { 127, "^S", 270 } };
    a = ArrayDtsCol();
    // Rows -1 and 0 are headings of the layout, not columns. The columns are appended after them,
    // so grid column c is found at row c + 1, as guardaAnchos relies on.
    a.fila(-1) = { QStringLiteral("010"), QString(), QString() };
    a.fila(0) = { QStringLiteral("018"), QStringLiteral("FlexApundter"), QStringLiteral("0000") };
    a.redimensiona(0);
    const int n = int(std::size(cols));
    // "|" separates the titles in the format string. The last one goes without it, since a
    // trailing separator would announce one more column.
    for (int i = 0; i < n; ++i)
        a.anade(QString::number(cols[i].codigo),
            QString::fromUtf8(cols[i].titulo) + (i + 1 < n ? QStringLiteral("|") : QString()), cuatro(cols[i].ancho));
    GetPutArrayFlexGrid(getPut == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
}

void frmApundterAdo::normas(const QString& a, const QString& b)
{
    lblNormas1->setText(a);
    // A null second text repeats the first on both lines. To leave the second line blank, pass an
    // empty string that is not null.
    lblNormas2->setText(b.isNull() ? a : b);
}

void frmApundterAdo::ColocaModoPantalla(const QString& modo)
{
    const int banda = px(DimeAltoBandaAzul(), true);
    // "P" is header mode and "G" is lines mode; another value changes nothing. This branch does
    // not enable fraInicial, so the caller must have done it, or resizeEvent will treat the window
    // as still in lines mode.
    if (modo == QLatin1String("P")) {
        resize(width(), altoCabecera());
        for (QWidget* w : std::initializer_list<QWidget*> { Flex1, sspDtsCta, sspPartida, sspContraPartida, sspTotalAsto,
                 lblTipoContador })
            w->hide();
    } else if (modo == QLatin1String("G")) {
        // Must come before the resize: while this frame is enabled, resizeEvent forces the
        // header's height and the panels would stay out of view.
        fraInicial->setEnabled(false);
        // QRect::bottom() is the last pixel inside the rectangle, so one is added to get the edge
        // below it.
        resize(width(), sspPartida->geometry().bottom() + 1 + banda);
        for (QWidget* w : std::initializer_list<QWidget*> { Flex1, sspDtsCta, sspPartida, sspContraPartida, sspTotalAsto })
            w->show();
        // With an entry open the way out is to undo or to save, so Exit is closed and Undo opened.
        cmdSalir->setEnabled(false);
        cmdUndo->setEnabled(true);
    }
}

int frmApundterAdo::altoCabecera() const
{
    // The lower edge of the second row of buttons plus the band. A frame at y 63 and 45 high has
    // bottom() 107, and the added one gives the true edge, 108.
    return frameBotones->geometry().bottom() + 1 + px(DimeAltoBandaAzul(), true);
}

// The width never under its minimum; the header's height fixed (unless maximized); in
// lines mode the panels follow the lower edge and the grid fills the room above them.
void frmApundterAdo::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int banda = px(DimeAltoBandaAzul(), true);
    // Each correction resizes and returns: the new size brings its own resize event, and that pass
    // does the layout. The comparison fails the second time, which ends the recursion.
    if (width() < m_anchoMinimo) {
        resize(m_anchoMinimo, height());
        return;
    }
    const bool cabecera = fraInicial->isEnabled();
    if (cabecera && !isMaximized() && height() != altoCabecera()) {
        resize(width(), altoCabecera());
        return;
    }
    // There is no return here. The sizes used below are read after this line, so the rest of the
    // pass works with the corrected height.
    if (!cabecera && height() < m_altoMinimo)
        resize(width(), m_altoMinimo);
    const int ancho = width();
    if (!cabecera) {
        // Top edge shared by the lower panels. In a window 600 high with panels of 102 and a band
        // of 20 it is 478.
        const int arriba = height() - sspPartida->height() - banda;
        for (QWidget* p : std::initializer_list<QWidget*> { sspPartida, sspDtsCta, sspContraPartida })
            p->move(p->x(), arriba);
        // The grid takes what lies between its own top and the panels, less a small gap. With the
        // panels at 478, the grid at 127 and a gap of 3, that is 348. The lower bound of zero
        // avoids a negative height in a very short window.
        Flex1->resize(Flex1->width(), qMax(arriba - Flex1->y() - px(50, true), 0));
        // A grid wider than the window is pinned near the left edge so that its first columns stay
        // reachable; a narrower one is centred.
        Flex1->move(Flex1->width() > ancho ? px(50) : (ancho - Flex1->width()) / 2, Flex1->y());
        sspTotalAsto->move(ancho - sspTotalAsto->width() - px(150), arriba);
        const int derecha = sspPartida->geometry().right() + 1;
        // Centred in the space between its neighbours, so the total's panel must be moved first.
        // With the left panel ending at 200, the total at 600 and a width of 300, it lands at 200
        // + (600 - 200 - 300) / 2 = 250.
        sspContraPartida->move(derecha + (sspTotalAsto->x() - derecha - sspContraPartida->width()) / 2, arriba);
    }
    // These panels follow the right edge. The second row copies the x of the first, so the order
    // of the two moves counts.
    frameSaleBusca->move(ancho - frameSaleBusca->width() - px(150), frameSaleBusca->y());
    frameBotones->move(frameSaleBusca->x(), frameBotones->y());
    lblTxEjerAnte->resize(ancho - px(200), lblTxEjerAnte->height());
}

void frmApundterAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_cargada) {
        // Queued because exec() shows the window before it starts its event loop. Rejecting inside
        // the show event would come before there is a loop to end; queued, the call runs once the
        // loop is turning.
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    // Show events also arrive when the window is restored, and those must not take the focus away
    // from the box in use.
    if (m_primera) {
        m_primera = false;
        txtCdAs->setFocus();
        focoCdAs();
    }
}

void frmApundterAdo::done(int r)
{
    // accept(), reject() and the title bar's close all end in done(), which makes this the one
    // place to store the position.
    GrabaPosicionForm(this);
    QDialog::done(r);
}

void frmApundterAdo::keyPressEvent(QKeyEvent* e)
{
    // The shortcuts made in conecta normally take F4 and F10 first. This gives the same guarded
    // answer when the key reaches the dialog as a plain event.
    if (e->key() == Qt::Key_F4) {
        if (cmdBusca->isEnabled())
            cmdBusca_Click();
        return;
    }
    if (e->key() == Qt::Key_F10) {
        if (cmdGraba->isEnabled())
            cmdGraba_Click();
        return;
    }
    // QDialog would answer Escape by rejecting, closing the window with an entry half made. The
    // key stops here.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

// Widths given with the mouse go into the layout, none under 100 twips, and it is stored.
void frmApundterAdo::guardaAnchos()
{
    bool cambio = false;
    // Column c lives in layout row c + 1, so the second bound keeps that row within the last one
    // stored.
    for (int c = 0; c < Flex1->columnCount() && c < m_layout.ultima(); ++c) {
        // A hidden or zero-width column was not set with the mouse, so its stored width is left
        // alone.
        if (Flex1->isColumnHidden(c) || Flex1->columnWidth(c) == 0)
            continue;
        int twips = AnchoColumnaTwips(Flex1, c);
        if (twips == DiColPgm(m_layout, c, 2).toInt())
            continue;
        if (twips < 100) {
            twips = 100;
            // The minimum goes to the screen too, so that grid and layout agree. At 96 dots per
            // inch, 100 twips are 6.67 pixels, and the added half rounds them to 7.
            Flex1->setColumnWidth(c, int(100 * Flex1->logicalDpiX() / 1440.0 + 0.5));
        }
        m_layout.fila(c + 1).e3 = cuatro(twips);
        cambio = true;
    }
    // One write for all the columns, and none when no width has changed.
    if (cambio)
        GetPutArrayFlexGrid(QStringLiteral("P"), m_layout);
}

// ---- Search ----

void frmApundterAdo::cmdBusca_Click()
{
    // A copy, because opening the search window moves the focus, and the result must go to the
    // field from which the search began.
    const QString tag = m_tagBusca;
    if (tag.isEmpty())
        return;
    const ConstantesDalVex& k = Constantes();
    const QString orden = VlrIniOrdenCamposCuenta(QStringLiteral("G"), QStringLiteral("CdCt,TxCt"));
    // The request is a shared structure and LanzaBusca takes no arguments. It is emptied first so
    // that no condition or start value of an earlier search survives in this one.
    ReiniciaYfkSql();
    TipoYfkSql& y = YfkSql();
    y.ConexionBusca = dalvex();
    y.TipoCampo = QStringLiteral("TEXTO");
    y.RecnoElegido = 0;
    QString campo;
    // Stays null for the grid's searches, whose result goes to TxtCelda instead of a box of the
    // form.
    QLineEdit* destino = nullptr;
    const QString celdaTxt = TxtCelda->text();
    if (tag == QLatin1String("CdAs")) {
        y.Tabla = QStringLiteral("Asien");
        y.Campos = QStringLiteral("Recno,CdAs,TxAs,CdCnt,QueImpto");
        y.CampoOrden = QStringLiteral("CdAs");
        y.Operador = QStringLiteral(">=");
        // The question mark is filled from ValoresCondicion, so the two must keep the same number
        // and order.
        y.Condicion = QStringLiteral("Cola = 0 And QueImpto = ?");
        y.ValoresCondicion = { QStringLiteral("NORMAL") };
        campo = QStringLiteral("CdAs");
        destino = txtCdAs;
    } else if (tag == QLatin1String("CdTi_CdCt")) {
        y.Tabla = QStringLiteral("Cuenta");
        y.Campos = QStringLiteral("Recno,") + orden + QStringLiteral(",CdPais,Nif,CdDir");
        y.CampoOrden = QStringLiteral("CdCt");
        y.Operador = QStringLiteral("Like");
        y.ValorDesde = txtCdCt->text();
        campo = QStringLiteral("CdCt");
        destino = txtCdCt;
    } else if (tag == QLatin1String("MayorContra")) {
        destino = txtMayorContra;
        // The length typed chooses the table. If LongTit4 were 4, "430" would search the titles
        // and "4300" the accounts.
        if (txtMayorContra->text().size() < k.LongTit4) {
            y.Tabla = QStringLiteral("Titulo");
            y.Campos = QStringLiteral("Recno, CdTi, TxTi, ActPas, TerBan");
            y.CampoOrden = QStringLiteral("CdTi");
            y.Operador = QStringLiteral("Like");
            campo = QStringLiteral("CdTi");
        } else {
            y.Tabla = QStringLiteral("Cuenta");
            y.Campos = QStringLiteral("Recno, ") + orden + QStringLiteral(", CdPais, Nif, CdDir");
            y.CampoOrden = QStringLiteral("CdCt");
            y.Operador = QStringLiteral(">=");
            campo = QStringLiteral("CdCt");
        }
        y.ValorDesde = txtMayorContra->text();
    } else if (tag == QLatin1String("Flex_CdCt") || tag == QLatin1String("Flex_Dstn")) {
        // A destination is itself an account code, so both columns share one search.
        y.Tabla = QStringLiteral("Cuenta");
        y.Campos = QStringLiteral("Recno, ") + orden + QStringLiteral(", CdPais, Nif, CdDir");
        y.CampoOrden = QStringLiteral("CdCt");
        y.Operador = QStringLiteral("Like");
        y.ValorDesde = celdaTxt;
        campo = QStringLiteral("CdCt");
    } else if (tag == QLatin1String("Flex_CdSe")) {
        y.Tabla = QStringLiteral("Secion");
        y.Campos = QStringLiteral("Recno, CdSe, TxSe");
        y.CampoOrden = QStringLiteral("CdSe");
        y.Operador = QStringLiteral(">=");
        y.ValorDesde = celdaTxt;
        campo = QStringLiteral("CdSe");
    } else if (tag == QLatin1String("Flex_CdCo")) {
        y.Tabla = QStringLiteral("Concep");
        y.Campos = QStringLiteral("Recno, CdCo, TxCo");
        y.CampoOrden = QStringLiteral("CdCo");
        y.Operador = QStringLiteral(">=");
        y.ValorDesde = celdaTxt;
        campo = QStringLiteral("CdCo");
    } else if (tag == QLatin1String("Flex_CdDo")) {
        y.Tabla = QStringLiteral("ContarDalVex");
        y.Campos = QStringLiteral("Recno, CdCnt, TxCnt, CtrlDia, CntAuto");
        y.CampoOrden = QStringLiteral("CdCnt");
        y.Operador = QStringLiteral(">=");
        campo = QStringLiteral("CdCnt");
    } else if (tag == QLatin1String("Flex_TipVto")) {
        y.Tabla = QStringLiteral("TipVto");
        y.Campos = QStringLiteral("Recno, TipVto, TxTipVto");
        y.CampoOrden = QStringLiteral("TipVto");
        y.Operador = QStringLiteral(">=");
        campo = QStringLiteral("TipVto");
    } else {
        // A tag with no search of its own ends here, before the search window opens.
        return;
    }
    LanzaBusca();
    const qint32 recno = YfkSql().RecnoElegido;
    if (recno > 0) {
        // The search returns a record number, so the code is read back from the same table. The
        // field name is set by the branch chosen above, and the record number is bound as a
        // parameter.
        const QVariant v = leeUno(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + dalvex().tabla(y.Tabla)
                + QStringLiteral(" WHERE RECNO = ?"),
            { recno });
        // If the record has gone or its code is null, the field keeps its text; the focus is still
        // given back below.
        if (v.isValid() && !v.isNull()) {
            QString codigo = v.toString();
            if (destino) {
                destino->setText(codigo);
            } else {
                // The chosen counter replaces the leading LongCdAs characters and the rest of the
                // document stays. With a length of 2, "FA0123" and the choice "AB" give "AB0123".
                // A shorter text is replaced whole.
                if (tag == QLatin1String("Flex_CdDo") && celdaTxt.size() >= k.LongCdAs)
                    codigo += celdaTxt.mid(k.LongCdAs);
                TxtCelda->setText(codigo);
            }
        }
    }
    if (destino)
        destino->setFocus();
    else
        Flex1->setFocus();
}

// ---- Pop-up and inquiries ----

bool frmApundterAdo::preparaMenu()
{
    // There is no menu while the line's panel is showing, a cell is being edited or the concept
    // box is open: its actions work on the current row, which must be settled. False tells the
    // caller not to open it.
    if (!sspPartida->isHidden() || !CeldaSinEditar || TxtTxCoFlex->isVisible())
        return false;
    const int f = Flex1->currentRow() + 1;
    mnuExtracto->setText(QStringLiteral("CtExt (Extracto de la Cuenta ") + celda(f, colCdCt) + QStringLiteral(")"));
    mnuLsMovtos->setText(
        QStringLiteral("CtMv (Visualiza Movimientos de la Cuenta ") + celda(f, colCdCt) + QStringLiteral(")"));
    mnuVerNotas->setText(QStringLiteral("Ver Notas de la Cuenta ") + celda(f, colCdCt));
    mnuLsDocto->setText(
        QStringLiteral("CtDoc (Visualiza Movimiento del Documento ") + celda(f, colCdDo) + QStringLiteral(")"));
    // The buttons hold the rules on what is allowed, and the menu copies their state each time it
    // is prepared.
    mnuCancel->setEnabled(cmdAnula->isEnabled());
    mnuUndo->setEnabled(cmdUndo->isEnabled());
    mnuOrden->setEnabled(cmdOrden->isEnabled());
    mnuGraba->setEnabled(cmdGraba->isEnabled());
    return true;
}

void frmApundterAdo::periodoConsulta()
{
    const auto lim = LimitesDeEjercicios();
    const auto fecha = LeeFecha(txtFeAsto->text());
    // Without the year limits or a readable date, the shared period is left as it was, and the
    // inquiry opens with whatever it held.
    if (!lim || !fecha)
        return;
    // The year that contains the entry's date is taken whole. If the current year starts on 1
    // January 2024, an entry of 15 December 2023 gives a period that ends on 31 December 2023.
    // tope is the first day outside the range, hence the day subtracted.
    if (*fecha < lim->iniActu) {
        FechaDesdeListado() = lim->iniAnte;
        FechaHastaListado() = lim->iniActu.addDays(-1);
    } else {
        FechaDesdeListado() = lim->iniActu;
        FechaHastaListado() = lim->tope.addDays(-1);
    }
}

void frmApundterAdo::abreConsulta(QDialog* w)
{
    // Takes ownership of the window. Delete-on-close is turned off because closing would otherwise
    // destroy it too, and the delete below would then free it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    MuestraConsulta(w);
    delete w;
}

} // namespace velmor
