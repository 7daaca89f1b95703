// frmApundterAdo: the window's construction and layout, its events, the search key and
// the grid's pop-up.
#include "ledger/frmApundterAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunConsultasConta.h"
#include "accounting/FunCuentas.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "layouts/DestinoImpresion.h"
#include "ledger/AbreApundter.h"
#include "ledger/frmApundterAdoComun.h"
#include "reports/FunAyudasListado.h"
#include "ledger/YfkCTdocAdo.h"
#include "ledger/YfkCTextAdo.h"
#include "ledger/YfkCTmvAdo.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

QString cuatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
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
    int ancho;
};

// The widest text of each code, date and amount column: a document is its
// template's letters and its number.
QHash<int, QString> muestrasColumnas(const ArrayDtsCol& a)
{
    const ConstantesDalVex& k = Constantes();
    const auto cifras = [](int n) { return QString(qMax(n, 1), QLatin1Char('0')); };
    const QList<std::pair<int, QString>> muestras { { colCdCt, cifras(k.LongCdCt) }, { colSec, cifras(k.LongCdSe) },
        { colDstn, cifras(k.LongCdCt) }, { colCon, QString(qMax(k.LongCdCo, 1), QLatin1Char('M')) },
        { colCdDo, QString(qMax(k.LongCdAs, 0), QLatin1Char('M')) + cifras(k.LongCdDo - k.LongCdAs) },
        { colVto, QStringLiteral("00/00/0000") }, { colTV, QStringLiteral("MM") },
        { colImporte, FormateaImporte(Importe::deEntero(9999999)) }, { colS, QStringLiteral("H") } };
    QHash<int, QString> r;
    for (const auto& [codigo, texto] : muestras)
        if (const int c = DiIndiceColPgm(a, codigo); c >= 0)
            r.insert(c, texto);
    return r;
}

} // namespace

void AbreApundter(QWidget* padre)
{
    frmApundterAdo w(padre ? padre : QApplication::activeWindow());
    w.exec();
}

frmApundterAdo::frmApundterAdo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmApundterAdo"));
    setWindowTitle(QStringLiteral("Confección de Apuntes en Cuentas de Terceros"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    MuestraConsulta = [](QDialog* w) { w->exec(); };

    auto* raiz = new QVBoxLayout(this);
    construyeCabecera(raiz);

    Flex1 = new QTableWidget(this);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setToolTip(QStringLiteral("Cuerpo del Asiento"));
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Flex1->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(Flex1, 1);
    TxtCelda = caja(this, "TxtCelda");
    TxtCelda->hide();
    TxtTxCoFlex = caja(this, "TxtTxCoFlex");
    TxtTxCoFlex->hide();

    construyePie(raiz);
    construyeMenu();

    // Opening.
    SinEventosCambio = false;
    ColocaFormulario(this, 0);
    if (!AbreBaseComodos()) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No se ha podido abrir Base de Datos para los Ficheros Comodos")
                + SaltosDeLinea(4) + QStringLiteral("    No se traspasan Movimientos ni Registros de IVA")
                + SaltosDeLinea(3),
            vbOKOnly + vbCritical, QStringLiteral("ERROR APERTURA BASE FLSCOMODOS"));
        m_cargada = false;
    }
    preparaRejilla();
    ponFechaInicial();
    conecta();

    fraInicial->setEnabled(true);
    ColocaModoPantalla(QStringLiteral("P"));
    SumaDebeHaber();
}

// The entry's code and date, the buttons and the two lines of advice.
void frmApundterAdo::construyeCabecera(QVBoxLayout* raiz)
{
    const ConstantesDalVex& k = Constantes();
    auto* arriba = new QHBoxLayout;
    raiz->addLayout(arriba);
    fraInicial = new QGroupBox(QStringLiteral("  Datos Generales del Asiento   "), this);
    fraInicial->setObjectName(QStringLiteral("fraInicial"));
    auto* gi = new QGridLayout(fraInicial);
    gi->addWidget(etiqueta(fraInicial, "Label1", QStringLiteral("Código Asiento")), 0, 0);
    txtCdAs = caja(fraInicial, "txtCdAs");
    txtCdAs->setMaxLength(qMax(k.LongCdAs, 1));
    gi->addWidget(txtCdAs, 0, 1);
    lblTxAs = etiqueta(fraInicial, "lblTxAs");
    gi->addWidget(lblTxAs, 0, 2);
    gi->addWidget(etiqueta(fraInicial, "Label2", QStringLiteral("Fecha Asiento")), 1, 0);
    txtFeAsto = caja(fraInicial, "txtFeAsto");
    gi->addWidget(txtFeAsto, 1, 1);
    lblTipoContador = etiqueta(fraInicial, "lblTipoContador");
    gi->addWidget(lblTipoContador, 1, 2);
    arriba->addWidget(fraInicial, 1);
    auto* botones = new QGridLayout;
    arriba->addLayout(botones);
    cmdMnuMntos = boton(this, "cmdMnuMntos", QStringLiteral("Mntos"), QStringLiteral("Mantenimiento de Ficheros"));
    cmdBusca = boton(this, "cmdBusca", QStringLiteral("Busca"), QStringLiteral("Busquedas en el Campo Actual"));
    cmdSalir = boton(this, "cmdSalir", QStringLiteral("Salir"), QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    cmdAnula = boton(this, "cmdAnula", QStringLiteral("Anula"), QStringLiteral("Anula Lineas Seleccionadas"));
    cmdOrden = boton(this, "cmdOrden", QStringLiteral("Ordena"), QStringLiteral("Ordena TODO el Flex S/Columna Seleccionada"));
    cmdNew = boton(this, "cmdNew", QStringLiteral("Nuevo"), QStringLiteral("Nuevo Asiento"));
    cmdUndo = boton(this, "cmdUndo", QStringLiteral("Deshacer"), QStringLiteral("Anula Modificaciones y/o Digitaciones"));
    cmdGraba = boton(this, "cmdGraba", QStringLiteral("Graba"), QStringLiteral("Graba los datos del Aisento Nuevo y/o Modificado"));
    botones->addWidget(cmdMnuMntos, 0, 2);
    botones->addWidget(cmdBusca, 0, 3);
    botones->addWidget(cmdSalir, 0, 4);
    botones->addWidget(cmdAnula, 1, 0);
    botones->addWidget(cmdOrden, 1, 1);
    botones->addWidget(cmdNew, 1, 2);
    botones->addWidget(cmdUndo, 1, 3);
    botones->addWidget(cmdGraba, 1, 4);
    lblNormas1 = etiqueta(this, "lblNormas1");
    lblNormas2 = etiqueta(this, "lblNormas2");
    lblNormas1->setAlignment(Qt::AlignCenter);
    lblNormas2->setAlignment(Qt::AlignCenter);
    raiz->addWidget(lblNormas1);
    raiz->addWidget(lblNormas2);
    lblTxEjerAnte = etiqueta(this, "lblTxEjerAnte");
    lblTxEjerAnte->setAlignment(Qt::AlignCenter);
    lblTxEjerAnte->setStyleSheet(QStringLiteral("color: red; background: rgb(255,255,128)"));
    raiz->addWidget(lblTxEjerAnte);
}

// Under the grid: the line, the account, the balancing line and the totals.
void frmApundterAdo::construyePie(QVBoxLayout* raiz)
{
    const ConstantesDalVex& k = Constantes();
    auto* abajo = new QHBoxLayout;
    raiz->addLayout(abajo);
    sspPartida = new QGroupBox(QStringLiteral("Partida"), this);
    sspPartida->setObjectName(QStringLiteral("sspPartida"));
    auto* gp = new QGridLayout(sspPartida);
    gp->addWidget(etiqueta(sspPartida, "lblCdCt", QStringLiteral("Mayor/Cuenta")), 0, 0);
    txtCdCt = caja(sspPartida, "txtCdCt");
    txtCdCt->setMaxLength(qMax(k.LongCdCt, 1));
    gp->addWidget(txtCdCt, 0, 1);
    lblCdDo = etiqueta(sspPartida, "lblCdDo", QStringLiteral("Cod.Docto."));
    gp->addWidget(lblCdDo, 1, 0);
    txtCdDo = caja(sspPartida, "txtCdDo");
    txtCdDo->setMaxLength(qMax(k.LongCdDo, 1));
    gp->addWidget(txtCdDo, 1, 1);
    opbAsiento = new QRadioButton(QStringLiteral("Asiento"), sspPartida);
    opbAsiento->setObjectName(QStringLiteral("opbAsiento"));
    opbTraspaso = new QRadioButton(QStringLiteral("Traspaso"), sspPartida);
    opbTraspaso->setObjectName(QStringLiteral("opbTraspaso"));
    gp->addWidget(opbAsiento, 2, 0);
    gp->addWidget(opbTraspaso, 2, 1);
    cmdPartida = boton(sspPartida, "cmdPartida", QStringLiteral("Partida"), QString());
    gp->addWidget(cmdPartida, 3, 0, 1, 2);
    abajo->addWidget(sspPartida);

    sspDtsCta = new QGroupBox(QStringLiteral("Datos de la Cuenta"), this);
    sspDtsCta->setObjectName(QStringLiteral("sspDtsCta"));
    auto* gd = new QGridLayout(sspDtsCta);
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
    abajo->addWidget(sspDtsCta);

    sspContraPartida = new QGroupBox(QStringLiteral("Contrapartida"), this);
    sspContraPartida->setObjectName(QStringLiteral("sspContraPartida"));
    auto* gc = new QGridLayout(sspContraPartida);
    opbOtroMayor = new QRadioButton(QStringLiteral("Otro Mayor e = Subcuenta"), sspContraPartida);
    opbOtroMayor->setObjectName(QStringLiteral("opbOtroMayor"));
    opbContraDeta = new QRadioButton(QStringLiteral("Una Cuenta con Detalle"), sspContraPartida);
    opbContraDeta->setObjectName(QStringLiteral("opbContraDeta"));
    txtMayorContra = caja(sspContraPartida, "txtMayorContra");
    txtMayorContra->setMaxLength(qMax(k.LongCdCt, 1));
    cmdContrapartida = boton(sspContraPartida, "cmdContrapartida", QStringLiteral("Contrapartida"), QString());
    cmdCerrarAsto = boton(sspContraPartida, "cmdCerrarAsto", QStringLiteral("Cerrar Asiento"), QString());
    gc->addWidget(opbOtroMayor, 0, 0);
    gc->addWidget(opbContraDeta, 1, 0);
    gc->addWidget(txtMayorContra, 2, 0);
    gc->addWidget(cmdContrapartida, 3, 0);
    gc->addWidget(cmdCerrarAsto, 4, 0);
    abajo->addWidget(sspContraPartida);

    sspTotalAsto = new QGroupBox(QStringLiteral("Total Asiento"), this);
    sspTotalAsto->setObjectName(QStringLiteral("sspTotalAsto"));
    auto* gt = new QGridLayout(sspTotalAsto);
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
    abajo->addWidget(sspTotalAsto);
}

// The grid's menu.
void frmApundterAdo::construyeMenu()
{
    mnuMsFlexgrid = new QMenu(this);
    mnuMsFlexgrid->setObjectName(QStringLiteral("mnuMsFlexgrid"));
    mnuCancel = mnuMsFlexgrid->addAction(QStringLiteral("Incluir/Omitir"), this, [this] { cmdAnula_Click(); });
    mnuUndo = mnuMsFlexgrid->addAction(QStringLiteral("Deshacer Modificaciones"), this, [this] { cmdUndo_Click(); });
    mnuOrden = mnuMsFlexgrid->addAction(QStringLiteral("Ordenacion Ascendente"), this, [this] { cmdOrden_Click(); });
    mnuGraba = mnuMsFlexgrid->addAction(QStringLiteral("Grabar Asiento"), this, [this] { cmdGraba_Click(); });
    mnuMsFlexgrid->addSeparator();
    mnuMsFlexgrid->addAction(QStringLiteral("Añadir Linea"), this, [this] { teclea(Qt::Key_A, {}, Qt::AltModifier); });
    mnuMsFlexgrid->addAction(QStringLiteral("Intercalar Linea"), this, [this] { teclea(Qt::Key_I, {}, Qt::AltModifier); });
    mnuMsFlexgrid->addSeparator();
    mnuExtracto = mnuMsFlexgrid->addAction(QString(), this, [this] {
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
        if (MuestraCaja(texto, vbYesNo + vbInformation + vbDefaultButton2,
                QStringLiteral("Permiso para CAMBIAR Configuración Flex"))
            == vbYes) {
            ArrayDtsCol copia;
            GnArrayFlexDelForm(copia, 0, QStringLiteral("P"));
        }
    });
}

// The grid laid out as stored, with its handlers.
void frmApundterAdo::preparaRejilla()
{
    GnArrayFlexDelForm(m_layout, 0, QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_layout, muestrasColumnas(m_layout));
    for (int c = 100; c <= 127; ++c)
        m_col[c] = DiIndiceColPgm(m_layout, c);
    m_largos = LargosApundter();
    Flex1->setRowCount(0);
    Flex1->installEventFilter(this);
    connect(Flex1, &QTableWidget::currentCellChanged, this, &frmApundterAdo::cambioCelda);
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, [this] { cmdAnula_Click(); });
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> r = Flex1->selectedRanges();
        cmdAnula->setEnabled(false);
        cmdOrden->setEnabled(false);
        if (r.isEmpty() || (r[0].rowCount() == 1 && r[0].columnCount() == 1))
            return;
        cmdAnula->setEnabled(true);
        cmdOrden->setEnabled(r[0].rowCount() > 1 && r[0].columnCount() == 1);
    });
    connect(Flex1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (preparaMenu())
            mnuMsFlexgrid->popup(Flex1->viewport()->mapToGlobal(p));
    });
}

// Today's date, or the previous year's last day when working in it.
void frmApundterAdo::ponFechaInicial()
{
    const ConstantesDalVex& k = Constantes();
    QString fecha = FechaLarga(QDate::currentDate());
    if (Estado().EjerDeTrabajo == k.AnnoEjerAnte && !k.AnnoEjerAnte.isEmpty()) {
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
    for (QLineEdit* e : { txtCdAs, txtFeAsto, txtCdCt, txtCdDo, txtMayorContra })
        e->installEventFilter(this);
    auto* feAsto = new CampoDeFecha(txtFeAsto);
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
    connect(txtFeAsto, &QLineEdit::textChanged, this, [this] {
        if (!SinEventosCambio)
            HabilitaNuevo();
    });
    connect(txtCdCt, &QLineEdit::textChanged, this, [this] { cambioCdCt(); });
    connect(txtCdDo, &QLineEdit::textChanged, this, [this] { cambioCdDo(); });
    connect(txtMayorContra, &QLineEdit::textChanged, this, [this] { cambioMayorContra(); });
    connect(TxtCelda, &QLineEdit::textChanged, this, [this] { TxtCelda_Change(); });
    TxtTxCoFlex->installEventFilter(this);
    for (QRadioButton* o : { opbAsiento, opbTraspaso })
        connect(o, &QRadioButton::clicked, this, [this] {
            (txtCdDo->isEnabled() ? txtCdDo : txtCdCt)->setFocus();
        });
    for (QRadioButton* o : { opbOtroMayor, opbContraDeta })
        connect(o, &QRadioButton::clicked, this, [this] {
            cmdContrapartida->setEnabled(false);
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
    const ConstantesDalVex& k = Constantes();
    const DefColumna cols[] = { { 100, ">Recno", 0 }, { 101, "^TextoMarca", 0 }, { 102, "^CP", 0 },
        { 103, "^TIM", 0 }, { 104, "^", 0 }, { 105, "^", 275 }, { 106, "^Ord", 0 }, { 107, "<QueImpto", 0 },
        { 108, ">Base", 0 }, { 109, ">% 1", 0 }, { 110, ">% 2", 0 }, { 111, "^EfDo", 0 }, { 112, "<SuRefer", 0 },
        { 113, "<CdPais", 0 }, { 114, "<Nif", 0 }, { 115, "<Cd.Ter", 0 }, { 116, "<Tx.Ter", 0 },
        { 117, ">RcnoPlan", 0 }, { 118, "<Cd.Cta", 1170 }, { 119, "<Sec", k.ComoCdSe != 0 ? 405 : 0 },
        { 120, "<Dstn", k.ComoDstn != 0 ? 840 : 0 }, { 121, "<Con", 360 }, { 122, "<Concepto", 1710 },
        { 123, "<CdDo", 885 }, { 124, "^Vto", 975 }, { 125, "^TV", 330 }, { 126, ">Importe", 1020 },
        { 127, "^S", 270 } };
    a = ArrayDtsCol();
    a.fila(-1) = { QStringLiteral("010"), QString(), QString() };
    a.fila(0) = { QStringLiteral("018"), QStringLiteral("FlexApundter"), QStringLiteral("0000") };
    a.redimensiona(0);
    const int n = int(std::size(cols));
    for (int i = 0; i < n; ++i)
        a.anade(QString::number(cols[i].codigo),
            QString::fromUtf8(cols[i].titulo) + (i + 1 < n ? QStringLiteral("|") : QString()), cuatro(cols[i].ancho));
    GetPutArrayFlexGrid(getPut == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
}

void frmApundterAdo::normas(const QString& a, const QString& b)
{
    lblNormas1->setText(a);
    lblNormas2->setText(b.isNull() ? a : b);
}

void frmApundterAdo::ColocaModoPantalla(const QString& modo)
{
    if (modo == QLatin1String("P")) {
        for (QWidget* w : std::initializer_list<QWidget*> { Flex1, sspDtsCta, sspPartida, sspContraPartida, sspTotalAsto,
                 lblTipoContador })
            w->hide();
    } else if (modo == QLatin1String("G")) {
        fraInicial->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*> { Flex1, sspDtsCta, sspPartida, sspContraPartida, sspTotalAsto })
            w->show();
        cmdSalir->setEnabled(false);
        cmdUndo->setEnabled(true);
    }
}

void frmApundterAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_cargada) {
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    if (m_primera) {
        m_primera = false;
        txtCdAs->setFocus();
        focoCdAs();
    }
}

void frmApundterAdo::done(int r)
{
    GrabaPosicionForm(this);
    QDialog::done(r);
}

void frmApundterAdo::keyPressEvent(QKeyEvent* e)
{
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
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

// Widths given with the mouse go into the layout, none under 100 twips, and it is stored.
void frmApundterAdo::guardaAnchos()
{
    bool cambio = false;
    for (int c = 0; c < Flex1->columnCount() && c < m_layout.ultima(); ++c) {
        if (Flex1->isColumnHidden(c) || Flex1->columnWidth(c) == 0)
            continue;
        int twips = AnchoColumnaTwips(Flex1, c);
        if (twips == DiColPgm(m_layout, c, 2).toInt())
            continue;
        if (twips < 100) {
            twips = 100;
            Flex1->setColumnWidth(c, int(100 * Flex1->logicalDpiX() / 1440.0 + 0.5));
        }
        m_layout.fila(c + 1).e3 = cuatro(twips);
        cambio = true;
    }
    if (cambio)
        GetPutArrayFlexGrid(QStringLiteral("P"), m_layout);
}

// ---- Search ----

void frmApundterAdo::cmdBusca_Click()
{
    const QString tag = m_tagBusca;
    if (tag.isEmpty())
        return;
    const ConstantesDalVex& k = Constantes();
    const QString orden = VlrIniOrdenCamposCuenta(QStringLiteral("G"), QStringLiteral("CdCt,TxCt"));
    ReiniciaYfkSql();
    TipoYfkSql& y = YfkSql();
    y.ConexionBusca = dalvex();
    y.TipoCampo = QStringLiteral("TEXTO");
    y.RecnoElegido = 0;
    QString campo;
    QLineEdit* destino = nullptr;
    const QString celdaTxt = TxtCelda->text();
    if (tag == QLatin1String("CdAs")) {
        y.Tabla = QStringLiteral("Asien");
        y.Campos = QStringLiteral("Recno,CdAs,TxAs,CdCnt,QueImpto");
        y.CampoOrden = QStringLiteral("CdAs");
        y.Operador = QStringLiteral(">=");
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
        return;
    }
    LanzaBusca();
    const qint32 recno = YfkSql().RecnoElegido;
    if (recno > 0) {
        const QVariant v = leeUno(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + dalvex().tabla(y.Tabla)
                + QStringLiteral(" WHERE RECNO = ?"),
            { recno });
        if (v.isValid() && !v.isNull()) {
            QString codigo = v.toString();
            if (destino) {
                destino->setText(codigo);
            } else {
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
    if (!sspPartida->isHidden() || !CeldaSinEditar || Flex1->currentRow() < 0)
        return false;
    const int f = Flex1->currentRow() + 1;
    mnuExtracto->setText(QStringLiteral("CtExt (Extracto de la Cuenta ") + celda(f, colCdCt) + QStringLiteral(")"));
    mnuLsMovtos->setText(
        QStringLiteral("CtMv (Visualiza Movimientos de la Cuenta ") + celda(f, colCdCt) + QStringLiteral(")"));
    mnuVerNotas->setText(QStringLiteral("Ver Notas de la Cuenta ") + celda(f, colCdCt));
    mnuLsDocto->setText(
        QStringLiteral("CtDoc (Visualiza Movimiento del Documento ") + celda(f, colCdDo) + QStringLiteral(")"));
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
    if (!lim || !fecha)
        return;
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
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    MuestraConsulta(w);
    delete w;
}

} // namespace velmor
