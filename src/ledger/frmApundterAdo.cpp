#include "ledger/frmApundterAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunAjusteApertura.h"
#include "accounting/FunConsultasConta.h"
#include "accounting/FunCuentas.h"
#include "accounting/FunLimitesFecha.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "layouts/DestinoImpresion.h"
#include "ledger/AbreApundter.h"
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
#include <QHeaderView>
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

const QColor kNormal(Qt::white);
const QColor kAnulado(255, 128, 128);
const QColor kActualFondo(255, 255, 0);
const QColor kActualLetra(0, 0, 255);
const QColor kEdicionFondo(255, 0, 0);
const QColor kEdicionLetra(255, 255, 0);
const QString kNormasCelda = QStringLiteral("Letra o Enter=Inicia Edición    Alt+'I'->Inserta    Alt+'A'->Añade");

bool sinVencimientoTexto(const QString& v)
{
    return v.isEmpty() || v == QLatin1String("__/__/__") || v == QLatin1String("__/__/____");
}

QString cuatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

const Base& dalvex() { return Estado().ConexionDalVex; }

QVariant leeUno(const QString& sql, const QVariantList& v)
{
    bool ok = false;
    const QVariant r = ValorUnico(dalvex(), sql, v, &ok);
    if (!ok)
        MuestraErrorProducido();
    return r;
}

int caja(const QString& texto, int antes, int despues, int estilo, const QString& titulo)
{
    return MuestraCaja(SaltosDeLinea(antes) + texto + SaltosDeLinea(despues), estilo, titulo);
}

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
    const ConstantesDalVex& k = Constantes();
    MuestraConsulta = [](QDialog* w) { w->exec(); };

    auto* raiz = new QVBoxLayout(this);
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

    Flex1 = new QTableWidget(this);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setToolTip(QStringLiteral("Cuerpo del Asiento"));
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Flex1->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(Flex1, 1);
    TxtCelda = caja(this, "TxtCelda");
    TxtCelda->hide();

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
    GnArrayFlexDelForm(m_layout, 0, QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_layout);
    for (int c = 100; c <= 127; ++c)
        m_col[c] = DiIndiceColPgm(m_layout, c);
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
    connect(TxtCelda, &QLineEdit::textChanged, this, [this] {
        if (SinEventosCambio || Flex1->currentRow() < 0)
            return;
        const int f = Flex1->currentRow() + 1;
        const int c = codigoDe(Flex1->currentColumn());
        if (c == colVto && (TxtCelda->text() == QLatin1String("__/__/__") || TxtCelda->text() == QLatin1String("__/__/____")))
            return;
        ponCelda(f, 101, QStringLiteral("MD"));
        ponCelda(f, c, TxtCelda->text());
        cambioTexto(f, c);
    });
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

    fraInicial->setEnabled(true);
    ColocaModoPantalla(QStringLiteral("P"));
    SumaDebeHaber();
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

int frmApundterAdo::codigoDe(int col) const
{
    for (auto it = m_col.cbegin(); it != m_col.cend(); ++it)
        if (it.value() == col)
            return it.key();
    return -1;
}

QString frmApundterAdo::celda(int fila, int codigo) const
{
    const int c = columna(codigo);
    if (fila < 1 || fila > Flex1->rowCount() || c < 0)
        return QString();
    const QTableWidgetItem* it = Flex1->item(fila - 1, c);
    return it ? it->text() : QString();
}

void frmApundterAdo::ponCelda(int fila, int codigo, const QString& texto)
{
    const int c = columna(codigo);
    if (fila < 1 || fila > Flex1->rowCount() || c < 0)
        return;
    QTableWidgetItem* it = Flex1->item(fila - 1, c);
    if (!it) {
        it = new QTableWidgetItem;
        Flex1->setItem(fila - 1, c, it);
    }
    it->setText(texto);
    if (codigo == colImporte)
        it->setData(Qt::UserRole, QVariant());
}

int frmApundterAdo::numLineas() const { return Flex1->rowCount(); }

LineaApundter frmApundterAdo::linea(int fila) const
{
    LineaApundter l;
    l.Recno = celda(fila, 100);
    l.TextoMarca = celda(fila, 101);
    l.incluida = !Constantes().DibujoCarita.isEmpty() ? celda(fila, 105) == Constantes().DibujoCarita
                                                      : !celda(fila, 105).isEmpty();
    l.QueImpto = celda(fila, 107);
    l.Base = celda(fila, 108);
    l.Tpc1 = celda(fila, 109);
    l.Tpc2 = celda(fila, 110);
    l.EfDo = celda(fila, 111);
    l.SuRefer = celda(fila, 112);
    l.CdPais = celda(fila, 113);
    l.Nif = celda(fila, 114);
    l.CdTer = celda(fila, 115);
    l.TxTer = celda(fila, 116);
    l.CdCt = celda(fila, colCdCt);
    l.CdSe = celda(fila, colSec);
    l.Dstn = celda(fila, colDstn);
    l.CdCo = celda(fila, colCon);
    l.TxCo = celda(fila, colConcepto);
    l.CdDo = celda(fila, colCdDo);
    l.Vto = celda(fila, colVto);
    l.TipVto = celda(fila, colTV);
    l.ImporteTexto = celda(fila, colImporte);
    const int c = columna(colImporte);
    if (c >= 0 && fila >= 1 && fila <= Flex1->rowCount())
        if (const QTableWidgetItem* it = Flex1->item(fila - 1, c); it && it->data(Qt::UserRole).canConvert<Importe>()
            && it->data(Qt::UserRole).isValid())
            l.exacto = it->data(Qt::UserRole).value<Importe>();
    l.DoH = celda(fila, colS);
    return l;
}

QList<LineaApundter> frmApundterAdo::lineas() const
{
    QList<LineaApundter> r;
    for (int f = 1; f <= numLineas(); ++f)
        r << linea(f);
    return r;
}

void frmApundterAdo::ponLinea(int fila, const LineaApundter& l)
{
    const bool antes = SinEventosGrid;
    SinEventosGrid = true;
    ponCelda(fila, 100, l.Recno);
    ponCelda(fila, 101, l.TextoMarca);
    ponCelda(fila, 102, QStringLiteral("P"));
    ponCelda(fila, 103, QStringLiteral("M"));
    ponCelda(fila, 105, l.incluida ? Constantes().DibujoCarita : QString());
    ponCelda(fila, 107, l.QueImpto);
    ponCelda(fila, 108, l.Base);
    ponCelda(fila, 109, l.Tpc1);
    ponCelda(fila, 110, l.Tpc2);
    ponCelda(fila, 111, l.EfDo);
    ponCelda(fila, 112, l.SuRefer);
    ponCelda(fila, 113, l.CdPais);
    ponCelda(fila, 114, l.Nif);
    ponCelda(fila, 115, l.CdTer);
    ponCelda(fila, 116, l.TxTer);
    ponCelda(fila, colCdCt, l.CdCt);
    ponCelda(fila, colSec, l.CdSe);
    ponCelda(fila, colDstn, l.Dstn);
    ponCelda(fila, colCon, l.CdCo);
    ponCelda(fila, colConcepto, l.TxCo);
    ponCelda(fila, colCdDo, l.CdDo);
    ponCelda(fila, colVto, l.Vto);
    ponCelda(fila, colTV, l.TipVto);
    ponCelda(fila, colImporte, l.ImporteTexto);
    if (l.exacto)
        Flex1->item(fila - 1, columna(colImporte))->setData(Qt::UserRole, QVariant::fromValue(*l.exacto));
    ponCelda(fila, colS, l.DoH);
    pintaLinea(fila);
    SinEventosGrid = antes;
}

void frmApundterAdo::pintaLinea(int fila)
{
    if (fila < 1 || fila > numLineas())
        return;
    const QColor fondo = linea(fila).incluida ? kNormal : kAnulado;
    const int fijas = Flex1->property("ColsFijas").toInt();
    for (int c = fijas; c < Flex1->columnCount(); ++c) {
        QTableWidgetItem* it = Flex1->item(fila - 1, c);
        if (!it) {
            it = new QTableWidgetItem;
            Flex1->setItem(fila - 1, c, it);
        }
        it->setBackground(fondo);
        it->setForeground(QBrush());
    }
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

// ---- Header ----

void frmApundterAdo::HabilitaNuevo()
{
    cmdNew->setEnabled(false);
    if (txtCdAs->text().isEmpty())
        return;
    const QVariant r = leeUno(QStringLiteral("SELECT RECNO FROM ") + dalvex().tabla(QStringLiteral("Asien"))
            + QStringLiteral(" WHERE CdAs = ? AND Cola = 0"),
        { txtCdAs->text() });
    if (!r.isValid() || r.isNull())
        return;
    if (EsFecha(txtFeAsto->text()))
        cmdNew->setEnabled(true);
}

void frmApundterAdo::cambioCdAs()
{
    if (SinEventosCambio)
        return;
    const QString cd = txtCdAs->text();
    if (cd.isEmpty()) {
        lblTxAs->setText(QStringLiteral("Indicar Código Asiento"));
        return;
    }
    auto rs = AbreRecordsetLectura(dalvex(),
        QStringLiteral("SELECT TxAs, QueImpto FROM ") + dalvex().tabla(QStringLiteral("Asien"))
            + QStringLiteral(" WHERE CdAs = ? AND Cola = 0"),
        { cd });
    if (!rs || rs->vacio()) {
        lblTxAs->setText(QStringLiteral("Código Asiento Inexistente"));
        HabilitaNuevo();
        return;
    }
    lblTxAs->setText(rs->texto(QStringLiteral("TxAs")));
    const QVariant tipo = rs->valor(QStringLiteral("QueImpto"));
    if (tipo.isNull()) {
        const QString t = QStringLiteral("Asiento ") + cd + QStringLiteral(" con Valor Nulo en Nombre Formulario");
        caja(t, 4, 3, vbExclamation, t);
    } else if (tipo.toString() == QLatin1String("NORMAL")) {
        HabilitaNuevo();
        return;
    } else {
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Programado para ser utilizado") + SaltosDeLinea(1)
                + QStringLiteral("solamente con la plantilla 'Normal'") + SaltosDeLinea(5),
            vbExclamation, QStringLiteral("Error: Plantilla desconocida para el Programa"));
    }
    cmdNew->setEnabled(false);
    txtCdAs->setFocus();
    txtCdAs->selectAll();
}

void frmApundterAdo::focoCdAs()
{
    ColocaModoPantalla(QStringLiteral("P"));
    for (QPushButton* b : { cmdUndo, cmdAnula, cmdOrden, cmdGraba })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    HabilitaNuevo();
    m_tagBusca = QStringLiteral("CdAs");
    cmdBusca->setEnabled(true);
    txtCdAs->selectAll();
    m_escape = txtCdAs->text();
    normas(QStringLiteral("Indicar Código del Asiento a Confeccionar"));
}

void frmApundterAdo::cmdNew_Click()
{
    const QString cd = txtCdAs->text();
    auto rs = AbreRecordsetLectura(dalvex(),
        QStringLiteral("SELECT CdCnt, QueImpto FROM ") + dalvex().tabla(QStringLiteral("Asien"))
            + QStringLiteral(" WHERE CdAs = ? AND Cola = 0"),
        { cd });
    if (!rs)
        return;
    if (rs->vacio()) {
        const QString t = QStringLiteral("El Asiento ") + cd + QStringLiteral(" ha desaparecido");
        caja(t, 4, 6, vbExclamation, t);
        txtCdAs->setFocus();
        return;
    }
    // Only a "NORMAL" template starts an entry, whatever its counter.
    if (rs->texto(QStringLiteral("QueImpto")) != QLatin1String("NORMAL")) {
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Programado para ser utilizado") + SaltosDeLinea(1)
                + QStringLiteral("solamente con la plantilla 'Normal'") + SaltosDeLinea(5),
            vbExclamation, QStringLiteral("Error: Plantilla desconocida para el Programa"));
        fraInicial->setEnabled(true);
        lblTipoContador->hide();
        txtCdAs->setFocus();
        return;
    }
    const QString cnt = rs->texto(QStringLiteral("CdCnt")).trimmed();
    if (cnt.isEmpty()) {
        CdCntAsiento.clear();
        CntAutoAsiento = QStringLiteral("N");
    } else {
        auto c = AbreRecordsetLectura(dalvex(),
            QStringLiteral("SELECT CdCnt, CntAuto FROM ") + dalvex().tabla(QStringLiteral("ContarDalVex"))
                + QStringLiteral(" WHERE CdCnt = ?"),
            { cnt });
        if (!c)
            return;
        if (c->vacio()) {
            const QString t = QStringLiteral("El contador del Asiento ha desaparecido");
            caja(t, 4, 3, vbExclamation, t);
            txtCdAs->setFocus();
            return;
        }
        CdCntAsiento = c->texto(QStringLiteral("CdCnt"));
        CntAutoAsiento = c->texto(QStringLiteral("CntAuto"));
    }
    lblTipoContador->setText(CntAutoAsiento == QLatin1String("S") ? QStringLiteral("Documento Automático")
            : CdCntAsiento.isEmpty()                             ? QStringLiteral("Asiento sin Contador")
                                                                 : QStringLiteral("Documento Manual"));
    lblTipoContador->show();
    const QString fecha = ValidaFechaTecleada(txtFeAsto->text());
    if (!EsFecha(fecha)) {
        MuestraMensaje(QStringLiteral("Fecha Asiento NO LÓGICA"), vbInformation);
        txtFeAsto->setFocus();
        return;
    }
    if (!FechaDentroLimites(fecha, cd)) {
        txtFeAsto->setFocus();
        return;
    }
    const ConstantesDalVex& k = Constantes();
    DatosAjusteApertura aj;
    aj.TraspasadoPlan07 = VlrIniTraspasadoPlan07(QStringLiteral("G"), QStringLiteral("N"));
    aj.ProhibeApertura08 = VlrIniProhibeApertura08(QStringLiteral("G"), QStringLiteral("N"));
    aj.EjerDeTrabajo = Estado().EjerDeTrabajo;
    aj.AnnoEjerAnte = k.AnnoEjerAnte;
    aj.FechaIniEjerActu = k.FechaIniEjerActu;
    if (!CtrlCdAsAjusAper08(cd, fecha, aj)) {
        txtCdAs->setFocus();
        return;
    }
    SinEventosCambio = true;
    txtFeAsto->setText(fecha);
    SinEventosCambio = false;
    m_traidos.clear();
    ColocaModoPantalla(QStringLiteral("G"));
    cmdNew->setEnabled(false);
    txtCdCt->clear();
    txtCdDo->clear();
    txtCdDo->setEnabled(false);
    lblCdDo->setEnabled(false);
    opbOtroMayor->setEnabled(true);
    MayorIncluidos.clear();
    sspPartida->show();
    sspContraPartida->hide();
    sspDtsCta->hide();
    LimpiaContrapartida();
    cmdPartida->setEnabled(false);
    SinEventosGrid = true;
    Flex1->setRowCount(0);
    SinEventosGrid = false;
    Flex1->setEnabled(false);
    SumaDebeHaber();
    txtCdCt->setFocus();
    focoCdCt();
}

// ---- Partida ----

void frmApundterAdo::LimpiaContrapartida()
{
    opbContraDeta->setAutoExclusive(false);
    opbOtroMayor->setAutoExclusive(false);
    opbContraDeta->setChecked(false);
    opbOtroMayor->setChecked(false);
    opbContraDeta->setAutoExclusive(true);
    opbOtroMayor->setAutoExclusive(true);
    txtMayorContra->hide();
    SinEventosCambio = true;
    txtMayorContra->clear();
    SinEventosCambio = false;
    cmdContrapartida->setEnabled(false);
    opbAsiento->setChecked(true);
}

void frmApundterAdo::HabilitaPartida()
{
    LimpiaContrapartida();
    cmdPartida->setEnabled(false);
    const ConstantesDalVex& k = Constantes();
    const QString t = txtCdCt->text();
    if (t.size() < k.LongTit4)
        return;
    if (t.size() == k.LongTit4) {
        const QVariant r = leeUno(QStringLiteral("SELECT RECNO FROM ") + dalvex().tabla(QStringLiteral("Titulo"))
                + QStringLiteral(" WHERE CdTi = ?"),
            { t });
        if (r.isValid() && !r.isNull() && txtCdDo->text().size() == k.LongCdDo)
            cmdPartida->setEnabled(true);
        return;
    }
    const QVariant r = leeUno(
        QStringLiteral("SELECT RECNO FROM ") + dalvex().tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { t });
    if (r.isValid() && !r.isNull())
        cmdPartida->setEnabled(true);
}

void frmApundterAdo::cambioCdCt()
{
    if (SinEventosCambio)
        return;
    HabilitaPartida();
    txtCdDo->setEnabled(false);
    lblCdDo->setEnabled(false);
    const ConstantesDalVex& k = Constantes();
    const QString t = txtCdCt->text();
    if (t.isEmpty()) {
        normas(QStringLiteral("Indicar Titulo de Mayor si desea buscar por Documentos,"),
            QStringLiteral("o Código Cuenta donde buscar Movimientos de la Partida."));
        return;
    }
    if (t.size() <= k.LongTit4) {
        auto rs = AbreRecordsetLectura(dalvex(),
            QStringLiteral("SELECT TxTi, TerBan FROM ") + dalvex().tabla(QStringLiteral("Titulo"))
                + QStringLiteral(" WHERE CdTi = ?"),
            { t });
        if (!rs)
            return;
        if (rs->vacio()) {
            normas(QStringLiteral("Mayor Inexistente"));
            caja(QStringLiteral("No existe Mayor con ese Código"), 4, 3, vbInformation, QStringLiteral("Mayor Inexistente"));
            focoCdCt();
            cmdPartida->setEnabled(false);
            return;
        }
        const QString tx = rs->texto(QStringLiteral("TxTi"));
        if (t.size() < k.LongTit4) {
            normas(tx);
            return;
        }
        if (rs->texto(QStringLiteral("TerBan")) == QLatin1String("T")) {
            normas(tx, QStringLiteral("Pulsar Intro o Indicar 'Documento' a Buscar sus Movimientos"));
            txtCdDo->setEnabled(true);
            lblCdDo->setEnabled(true);
            return;
        }
        normas(tx, QStringLiteral("Ese Mayor no es DE TERCEROS"));
        caja(QStringLiteral("Ese Mayor no es DE TERCEROS"), 4, 3, vbInformation, QStringLiteral("Mayor NO DE TERCEROS"));
        focoCdCt();
        cmdPartida->setEnabled(false);
        return;
    }
    const QVariant tx = leeUno(
        QStringLiteral("SELECT TxCt FROM ") + dalvex().tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { t });
    if (tx.isValid())
        normas(tx.toString());
    else
        normas(QStringLiteral("Cuenta Inexistente"), QStringLiteral("Indicar cuenta a buscar sus Movtos Pendientes"));
}

void frmApundterAdo::focoCdCt()
{
    m_tagBusca = QStringLiteral("CdTi_CdCt");
    cmdBusca->setEnabled(true);
    txtCdCt->selectAll();
    m_escape = txtCdCt->text();
    if (numLineas() == 0)
        normas(QStringLiteral("Indicar mayor. Luego se indicará el documento"),
            QStringLiteral("O cuenta de los movimientos de la partida"));
    else
        normas(QStringLiteral("Indicar Subcuenta. También puede indicar un Mayor y luego un documento"),
            QStringLiteral("Pulsar Intro o hacer Click en una de las Opciones"));
}

void frmApundterAdo::cambioCdDo()
{
    if (SinEventosCambio)
        return;
    HabilitaPartida();
    if (txtCdDo->text().size() == Constantes().LongCdDo)
        normas(QStringLiteral("Estos movimientos estarán incluidos automáticamente"),
            QStringLiteral("Pulsar Intro o hacer Click en el Botón 'Partida'"));
}

void frmApundterAdo::focoCdDo()
{
    m_tagBusca.clear();
    cmdBusca->setEnabled(false);
    txtCdDo->selectAll();
    m_escape = txtCdDo->text();
    normas(QStringLiteral("Indicar código documento del que debe buscar sus movimientos"),
        QStringLiteral("Estos movimientos estarán incluidos automáticamente"));
}

void frmApundterAdo::cmdPartida_Click()
{
    cmdPartida->setEnabled(false);
    PeticionPartida p;
    p.porDocumento = txtCdDo->isEnabled();
    p.cdCt = txtCdCt->text();
    p.cdDo = p.porDocumento ? txtCdDo->text() : QString();
    p.traspaso = opbTraspaso->isChecked();
    p.incluidas = VlrIniApundterConMovtos(QStringLiteral("G"), QStringLiteral("N")) == QLatin1String("S");
    if (p.porDocumento)
        normas(QStringLiteral("Busca Movimientos Pendientes del Mayor <") + p.cdCt + QStringLiteral(">,"),
            QStringLiteral("pero solo del Documento <") + p.cdDo + QStringLiteral(">."));
    else
        normas(QStringLiteral("Busca Movimientos Pendientes de la Cuenta <") + p.cdCt + QStringLiteral(">."),
            QStringLiteral("Todos los Movimientos de dicha Cuenta"));
    QLineEdit* foco = p.porDocumento ? txtCdDo : txtCdCt;
    const ResultadoPartida r = PartidaApundter(p, m_traidos);
    if (r.encontrados == 0) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No se ha seleccionado ningún movimiento.") + SaltosDeLinea(3)
                + QStringLiteral("No existen ninguno con esas condiciones.") + SaltosDeLinea(6),
            vbOKOnly + vbCritical, QStringLiteral("No existen Movimientos con esos criterios"));
        foco->setFocus();
        return;
    }
    normas(p.porDocumento ? QStringLiteral("Encontrados Movtos del Docto <") + p.cdDo + QStringLiteral(">")
                          : QStringLiteral("Encontrados Movtos de la Cuenta <") + p.cdCt + QStringLiteral(">"));
    sspContraPartida->show();
    Flex1->setEnabled(true);
    SinEventosGrid = true;
    const int lt4 = Constantes().LongTit4;
    for (const LineaApundter& l : r.lineas) {
        Flex1->setRowCount(Flex1->rowCount() + 1);
        ponLinea(numLineas(), l);
        if (MayorIncluidos.isEmpty())
            MayorIncluidos = l.CdCt.left(lt4);
        else if (l.CdCt.left(lt4) != MayorIncluidos)
            opbOtroMayor->setEnabled(false);
    }
    if (numLineas() > 0)
        Flex1->setCurrentCell(numLineas() - 1, primeraEditable());
    SinEventosGrid = false;
    lblNormas2->setText(QStringLiteral("En total, este Asiento, ya tiene <") + QString::number(numLineas())
        + QStringLiteral("> Movimientos."));
    SumaDebeHaber();
    if (r.duplicados)
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Algun movimiento o movimientos no han sido incluidos,")
                + SaltosDeLinea(2) + QStringLiteral("por haber sido duplicada la petición de los mismos.")
                + SaltosDeLinea(5),
            vbOKOnly + vbInformation, QStringLiteral("Petición duplicada de Movimientos"));
    foco->setFocus();
}

// ---- Counter-entries ----

void frmApundterAdo::focoMayorContra()
{
    m_tagBusca = QStringLiteral("MayorContra");
    cmdBusca->setEnabled(true);
    txtMayorContra->selectAll();
    m_escape = txtMayorContra->text();
}

void frmApundterAdo::cambioMayorContra()
{
    if (SinEventosCambio)
        return;
    cmdContrapartida->setEnabled(false);
    const ConstantesDalVex& k = Constantes();
    const QString t = txtMayorContra->text();
    const bool otro = opbOtroMayor->isChecked();
    const auto quitaUltimo = [this, &t] {
        SinEventosCambio = true;
        txtMayorContra->setText(t.left(t.size() - 1));
        SinEventosCambio = false;
        focoMayorContra();
    };
    if (t.isEmpty()) {
        normas(otro ? QStringLiteral("Indicar Mayor Relacionado con el Mayor de los Movtos Incluidos")
                    : QStringLiteral("Indicar Cuenta de la Contrapartida de los Movtos Incluidos"));
        return;
    }
    if (t.size() <= k.LongTit4) {
        const QVariant tx = leeUno(
            QStringLiteral("SELECT TxTi FROM ") + dalvex().tabla(QStringLiteral("Titulo")) + QStringLiteral(" WHERE CdTi = ?"),
            { t });
        if (!tx.isValid()) {
            lblNormas2->setText(QStringLiteral("Mayor Inexistente"));
            caja(QStringLiteral("No existe Mayor con ese Código"), 4, 3, vbInformation, QStringLiteral("Mayor Inexistente"));
            quitaUltimo();
            return;
        }
        lblNormas2->setText(tx.toString());
        if (t.size() < k.LongTit4)
            return;
        if (otro) {
            auto rs = AbreRecordsetLectura(dalvex(),
                QStringLiteral("SELECT MyorBase FROM ") + dalvex().tabla(QStringLiteral("RldMayor"))
                    + QStringLiteral(" WHERE MyorRela = ?"),
                { t });
            if (!rs)
                return;
            if (!rs->vacio() && !rs->valor(QStringLiteral("MyorBase")).isNull()
                && rs->texto(QStringLiteral("MyorBase")).trimmed() == MayorIncluidos) {
                cmdContrapartida->setEnabled(true);
                return;
            }
            if (!rs->vacio() && rs->valor(QStringLiteral("MyorBase")).isNull()) {
                const QString m = QStringLiteral("El Relación de Mayor <") + t
                    + QStringLiteral("> TIENE EL MAYOR BASE con valor NULO");
                lblNormas2->setText(m);
                caja(m, 4, 3, vbInformation, QStringLiteral("Relación de Mayor con valor NULO"));
            } else {
                const QString m = QStringLiteral("El Mayor <") + t + QStringLiteral("> NO TIENE relación con el Mayor <")
                    + MayorIncluidos + QStringLiteral(">");
                lblNormas2->setText(m);
                caja(m, 6, 5, vbInformation, QStringLiteral("Relación de Mayor Inexistente"));
            }
            quitaUltimo();
            return;
        }
    } else if (otro) {
        MuestraCaja(QStringLiteral("¿Como llega aqui si es 'OtroMayor'?"), vbOKOnly, QString());
        return;
    }
    const QVariant tx = leeUno(
        QStringLiteral("SELECT TxCt FROM ") + dalvex().tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { t });
    if (tx.isValid()) {
        normas(tx.toString());
        cmdContrapartida->setEnabled(true);
    } else {
        normas(QStringLiteral("Cuenta Inexistente"), QStringLiteral("Indicar Cuenta de la Contrapartida de los Movtos Incluidos"));
    }
}

void frmApundterAdo::cmdContrapartida_Click()
{
    const int n = numLineas();
    const bool otro = opbOtroMayor->isChecked();
    const QString mayor = txtMayorContra->text();
    SinEventosGrid = true;
    for (int f = 1; f <= n; ++f) {
        LineaApundter l = linea(f);
        if (!l.incluida || l.TextoMarca != QLatin1String("OLD"))
            continue;
        ponCelda(f, 101, QStringLiteral("CON"));
        const LineaApundter c = ContraLinea(l, otro, mayor, Constantes().LongTit4);
        Flex1->setRowCount(numLineas() + 1);
        for (int col = 0; col < Flex1->columnCount(); ++col)
            if (const QTableWidgetItem* it = Flex1->item(f - 1, col))
                Flex1->setItem(numLineas() - 1, col, it->clone());
        ponCelda(numLineas(), 100, c.Recno);
        ponCelda(numLineas(), 101, c.TextoMarca);
        ponCelda(numLineas(), colCdCt, c.CdCt);
        ponCelda(numLineas(), colS, c.DoH);
        if (const QTableWidgetItem* it = Flex1->item(f - 1, columna(colImporte)))
            Flex1->item(numLineas() - 1, columna(colImporte))->setData(Qt::UserRole, it->data(Qt::UserRole));
    }
    SinEventosGrid = false;
    SumaDebeHaber();
    MayorIncluidos.clear();
    opbOtroMayor->setEnabled(true);
    LimpiaContrapartida();
    (txtCdDo->isEnabled() ? txtCdDo : txtCdCt)->setFocus();
}

void frmApundterAdo::cmdCerrarAsto_Click()
{
    SinEventosGrid = true;
    for (int f = 1; f <= numLineas(); ++f)
        ponCelda(f, 101, QStringLiteral("OK"));
    if (numLineas() > 0)
        Flex1->setCurrentCell(0, primeraEditable());
    Flex1->setEnabled(true);
    Flex1->setFocus();
    sspPartida->hide();
    sspContraPartida->hide();
    sspDtsCta->show();
    SumaDebeHaber();
    SinEventosGrid = false;
    if (numLineas() > 0)
        entraCelda(1, primeraEditable());
}

// ---- Totals and lines ----

void frmApundterAdo::SumaDebeHaber()
{
    const TotalesApundter t = velmor::SumaDebeHaber(lineas());
    lblTotDeb->setText(FormateaImporte(t.debe));
    lblTotHab->setText(FormateaImporte(t.haber));
    lblDescuadre->setText(FormateaImporte(t.descuadre()));
    lblDescuadre->setVisible(!t.cuadra());
    if (!t.cuadra()) {
        auto* g = static_cast<QGridLayout*>(sspTotalAsto->layout());
        g->removeWidget(lblDescuadre);
        g->addWidget(lblDescuadre, 2, t.debe > t.haber ? 1 : 0);
    }
    if (!sspPartida->isHidden())
        return;
    cmdGraba->setEnabled(t.cuadra() && t.conLineas);
}

int frmApundterAdo::primeraEditable() const { return Flex1->property("ColsFijas").toInt(); }

int frmApundterAdo::ultimaEditable() const
{
    for (int c = Flex1->columnCount() - 1; c >= 0; --c)
        if (!Flex1->isColumnHidden(c) && Flex1->columnWidth(c) > 0)
            return c;
    return Flex1->columnCount() - 1;
}

void frmApundterAdo::AnadeLinea()
{
    const TotalesApundter t = velmor::SumaDebeHaber(lineas());
    const int r = qMax(Flex1->currentRow() + 1, 1);
    if (r > numLineas())
        return;
    SinEventosGrid = true;
    LineaApundter l = linea(r);
    l.Recno = QStringLiteral("0");
    l.TextoMarca = QStringLiteral("NW");
    l.incluida = true;
    l.CdCt.clear();
    if (CntAutoAsiento == QLatin1String("S"))
        l.CdDo = CdCntAsiento;
    LineaCuadre(t, l, l.DoH);
    Flex1->setRowCount(numLineas() + 1);
    ponLinea(numLineas(), l);
    ponCelda(numLineas(), 117, QStringLiteral("0"));
    ponCelda(numLineas(), 104, celda(r, 104));
    ponCelda(numLineas(), 106, celda(r, 106));
    Flex1->setCurrentCell(numLineas() - 1, primeraEditable());
    SinEventosGrid = false;
    SumaDebeHaber();
    entraCelda(numLineas(), primeraEditable());
    CeldaSinEditar = false;
}

void frmApundterAdo::IntercalaLinea()
{
    const TotalesApundter t = velmor::SumaDebeHaber(lineas());
    const int r = qMax(Flex1->currentRow() + 1, 1);
    if (r > numLineas())
        return;
    SinEventosGrid = true;
    LineaApundter l = linea(r);
    l.Recno = QStringLiteral("0");
    l.TextoMarca = QStringLiteral("NW");
    l.incluida = true;
    l.CdCt.clear();
    if (CntAutoAsiento == QLatin1String("S"))
        l.CdDo = CdCntAsiento;
    LineaCuadre(t, l, l.DoH);
    Flex1->insertRow(r - 1);
    ponLinea(r, l);
    ponCelda(r, 117, QStringLiteral("0"));
    Flex1->setCurrentCell(r - 1, primeraEditable());
    SinEventosGrid = false;
    SumaDebeHaber();
    entraCelda(r, primeraEditable());
    CeldaSinEditar = false;
}

void frmApundterAdo::vaA(int fila, int col)
{
    const bool antes = SinEventosGrid;
    SinEventosGrid = true;
    Flex1->setCurrentCell(fila - 1, col);
    SinEventosGrid = antes;
}

void frmApundterAdo::PasaCeldaSiguiente()
{
    const int r = Flex1->currentRow() + 1;
    const int c = Flex1->currentColumn();
    int sig = c + 1;
    while (sig < Flex1->columnCount() && (Flex1->isColumnHidden(sig) || Flex1->columnWidth(sig) == 0))
        ++sig;
    if (sig >= Flex1->columnCount()) {
        if (r < numLineas()) {
            Flex1->setCurrentCell(r, primeraEditable());
            return;
        }
        if (!lblDescuadre->isHidden()) {
            dejaCelda(r, c);
            int fr = r, fc = c;
            if (!compruebaPendiente(r, c, r, fr, fc)) {
                vaA(fr, fc);
                entraCelda(fr, fc);
                return;
            }
            AnadeLinea();
        }
        return;
    }
    Flex1->setCurrentCell(r - 1, sig);
}

// ---- Cell editor ----

bool frmApundterAdo::celdaRehusa(int fila, int codigo) const
{
    const bool traida = celda(fila, 100) != QLatin1String("0");
    if (codigo == colCdDo && (traida || CntAutoAsiento == QLatin1String("S")))
        return true;
    if (traida && (codigo == colS || codigo == colImporte || codigo == colDstn || codigo == colSec || codigo == colCdCt))
        return true;
    return codigo < colCdCt;
}

bool frmApundterAdo::celdaProtegida(int fila, int codigo) const
{
    const bool traida = celda(fila, 100) != QLatin1String("0");
    if (codigo < colCdCt)
        return true;
    if (traida && (codigo == colCdCt || codigo == colSec || codigo == colDstn || codigo == colCdDo || codigo == colS))
        return true;
    return codigo == colCdDo && CntAutoAsiento == QLatin1String("S");
}

// The key as the column takes it; empty when refused.
QString frmApundterAdo::filtra(int codigo, const QString& actual, QString t) const
{
    const ConstantesDalVex& k = Constantes();
    if (t.isEmpty() || t.at(0).unicode() < 32 || t == QLatin1String("'"))
        return QString();
    const QChar ch = t.at(0);
    const bool enEdicion = !CeldaSinEditar;
    const int largo = enEdicion ? int(actual.size()) : 0;
    switch (codigo) {
    case colCdCt:
    case colDstn: {
        const bool soloDigitos = largo < k.LongTit4;
        if (soloDigitos && !ch.isDigit())
            return QString();
        return largo >= k.LongCdCt ? QString() : t.toUpper();
    }
    case colSec:
        return largo >= k.LongCdSe ? QString() : t.toUpper();
    case colCon:
        return largo >= k.LongCdCo ? QString() : t.toUpper();
    case colConcepto:
        return largo >= k.LongTxCo ? QString() : t.toUpper();
    case colCdDo:
        if (largo >= k.LongCdDo)
            return QString();
        if (largo < k.LongCdAs)
            return t.toUpper();
        return ch.isDigit() ? t : QString();
    case colVto:
        return (ch.isDigit() || ch == QLatin1Char('/')) ? t : QString();
    case colTV:
        return actual.size() >= 2 && enEdicion ? QString() : t.toUpper();
    case colImporte:
        return (ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('-')) ? t : QString();
    case colS: {
        const QString u = t.toUpper();
        return (u == QLatin1String("D") || u == QLatin1String("H")) ? u : QString();
    }
    default:
        return t;
    }
}

void frmApundterAdo::teclea(int tecla, const QString& texto, Qt::KeyboardModifiers mod)
{
    QKeyEvent e(QEvent::KeyPress, tecla, mod, texto);
    eventFilter(Flex1, &e);
}

bool frmApundterAdo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == txtCdAs)
            focoCdAs();
        else if (o == txtFeAsto) {
            ColocaModoPantalla(QStringLiteral("P"));
            HabilitaNuevo();
            m_tagBusca.clear();
            cmdBusca->setEnabled(false);
            m_escape = txtFeAsto->text();
            normas(QStringLiteral("Indicar Fecha del Asiento"));
        } else if (o == txtCdCt)
            focoCdCt();
        else if (o == txtCdDo)
            focoCdDo();
        else if (o == txtMayorContra)
            focoMayorContra();
        return false;
    }
    if (o == Flex1 && e->type() == QEvent::FocusOut) {
        guardaAnchos();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (k->key() == Qt::Key_Escape) {
        for (QLineEdit* c : { txtCdAs, txtFeAsto, txtCdCt, txtCdDo, txtMayorContra })
            if (o == c) {
                if (c->text() != m_escape)
                    c->setText(m_escape);
                else if (c == txtCdAs || c == txtFeAsto)
                    cmdSalir->setFocus();
                else
                    cmdUndo->setFocus();
                return true;
            }
    }
    if (o == txtCdAs && !enter && !k->text().isEmpty() && k->text().at(0).isPrint()) {
        if (txtCdAs->text().size() >= Constantes().LongCdAs && txtCdAs->selectedText() != txtCdAs->text())
            return true;
        txtCdAs->insert(k->text().toUpper());
        return true;
    }
    if (o == txtCdAs && enter) {
        if (!txtCdAs->text().isEmpty())
            txtFeAsto->setFocus();
        return true;
    }
    if (o == txtCdCt && enter) {
        if (txtCdDo->isEnabled())
            txtCdDo->setFocus();
        else if (cmdPartida->isEnabled())
            cmdPartida_Click();
        return true;
    }
    if (o == txtCdDo && enter) {
        if (cmdPartida->isEnabled())
            cmdPartida_Click();
        else
            txtCdCt->setFocus();
        return true;
    }
    if (o == txtMayorContra && enter) {
        if (cmdContrapartida->isEnabled())
            cmdContrapartida_Click();
        return true;
    }
    if (o == txtCdDo && (k->text() == QLatin1String("+") || k->text() == QLatin1String("-"))) {
        const ConstantesDalVex& c = Constantes();
        const QString t = txtCdDo->text().trimmed();
        bool ok = false;
        const qint64 n = t.mid(c.LongCdAs).toLongLong(&ok);
        if (txtCdDo->text().size() == c.LongCdDo && ok) {
            const qint64 m = k->text() == QLatin1String("+") ? n + 1 : n - 1;
            if (m >= 0) {
                txtCdDo->setText(t.left(c.LongCdAs) + QStringLiteral("%1").arg(m, c.LongCdDo - c.LongCdAs, 10, QLatin1Char('0')));
                txtCdDo->selectAll();
            }
        }
        return true;
    }
    if (o == txtMayorContra && opbOtroMayor->isChecked() && !k->text().isEmpty() && k->text().at(0).isPrint())
        return true;
    if (o != Flex1)
        return false;

    // The grid's keys.
    if (!sspPartida->isHidden() || Flex1->currentRow() < 0)
        return false;
    const int f = Flex1->currentRow() + 1;
    const int c = codigoDe(Flex1->currentColumn());
    if (k->modifiers() & Qt::AltModifier) {
        if (!CeldaSinEditar)
            return true;
        if (k->key() == Qt::Key_A)
            AnadeLinea();
        else if (k->key() == Qt::Key_I)
            IntercalaLinea();
        else if (k->key() == Qt::Key_Down && f == numLineas() && !lblDescuadre->isHidden())
            AnadeLinea();
        return true;
    }
    if (k->key() == Qt::Key_Delete) {
        if (celdaProtegida(f, c))
            return true;
        if (CeldaSinEditar)
            TxtCelda->clear();
        else
            TxtCelda->setText(TxtCelda->text().left(TxtCelda->text().size() - 1));
        CeldaSinEditar = false;
        return true;
    }
    const bool esTecla = enter || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape
        || (!k->text().isEmpty() && k->text().at(0).isPrint());
    if (!esTecla)
        return false;
    if (celdaRehusa(f, c) || !linea(f).incluida)
        return true;
    if (enter) {
        if (!CeldaSinEditar) {
            if (f == numLineas() && Flex1->currentColumn() == ultimaEditable() && lblDescuadre->isHidden())
                dejaCelda(f, Flex1->currentColumn());
            else
                PasaCeldaSiguiente();
        } else {
            CeldaSinEditar = false;
        }
        return true;
    }
    if (k->key() == Qt::Key_Backspace) {
        if (!TxtCelda->text().isEmpty()) {
            CeldaSinEditar = false;
            TxtCelda->setText(TxtCelda->text().left(TxtCelda->text().size() - 1));
        }
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        CeldaSinEditar = true;
        if (TxtCelda->text() != m_tagCelda)
            TxtCelda->setText(m_tagCelda);
        else
            cmdUndo->setFocus();
        return true;
    }
    // "+" and "-" move a due date a day.
    if (c == colVto && (k->text() == QLatin1String("+") || k->text() == QLatin1String("-"))) {
        if (const auto d = LeeFecha(TxtCelda->text())) {
            CeldaSinEditar = false;
            TxtCelda->setText(FechaLarga(d->addDays(k->text() == QLatin1String("+") ? 1 : -1)));
        }
        return true;
    }
    QString actual = TxtCelda->text();
    if (c == colS)
        actual.clear();
    if (c == colCdCt || c == colDstn) {
        const bool soloDigitos = actual.isEmpty() || CeldaSinEditar;
        if (soloDigitos && !k->text().at(0).isDigit()) {
            TxtCelda->clear();
            return true;
        }
    }
    const QString t = filtra(c, actual, k->text());
    if (t.isEmpty())
        return true;
    if (CeldaSinEditar || c == colS) {
        CeldaSinEditar = false;
        TxtCelda->setText(t);
    } else {
        TxtCelda->setText(actual + t);
    }
    return true;
}

void frmApundterAdo::cambioTexto(int fila, int codigo)
{
    if (codigo == colImporte) {
        const auto i = LeeImporteFormateado(celda(fila, colImporte));
        if (i)
            Flex1->item(fila - 1, columna(colImporte))->setData(Qt::UserRole, QVariant::fromValue(*i));
        SumaDebeHaber();
    } else if (codigo == colS) {
        SumaDebeHaber();
    } else if (codigo == colCon && !celda(fila, colCon).isEmpty()) {
        const QVariant tx = leeUno(
            QStringLiteral("SELECT TxCo FROM ") + dalvex().tabla(QStringLiteral("Concep")) + QStringLiteral(" WHERE CdCo = ?"),
            { celda(fila, colCon) });
        if (tx.isValid() && !tx.isNull())
            ponCelda(fila, colConcepto, tx.toString());
    }
}

void frmApundterAdo::entraCelda(int fila, int col)
{
    const int codigo = codigoDe(col);
    CeldaSinEditar = true;
    m_tagBusca.clear();
    cmdBusca->setEnabled(false);
    const bool nueva = celda(fila, 100) == QLatin1String("0");
    QString hint;
    switch (codigo) {
    case colCdCt:
        hint = QStringLiteral("Código de la Cuenta");
        if (nueva)
            m_tagBusca = QStringLiteral("Flex_CdCt");
        break;
    case colSec: {
        const QVariant tx = leeUno(
            QStringLiteral("SELECT TxSe FROM ") + dalvex().tabla(QStringLiteral("Secion")) + QStringLiteral(" WHERE CdSe = ?"),
            { celda(fila, colSec) });
        hint = tx.isValid() ? QStringLiteral("Sección ") + tx.toString() : QStringLiteral("Código de la Sección INEXISTENTE");
        if (nueva)
            m_tagBusca = QStringLiteral("Flex_CdSe");
        break;
    }
    case colDstn:
        hint = QStringLiteral("Código del Destino");
        if (nueva)
            m_tagBusca = QStringLiteral("Flex_Dstn");
        break;
    case colCon:
        hint = QStringLiteral("Código del Concepto");
        m_tagBusca = QStringLiteral("Flex_CdCo");
        break;
    case colConcepto:
        hint = QStringLiteral("Descripción del Concepto");
        break;
    case colCdDo:
        hint = QStringLiteral("Código del Documento");
        if (nueva)
            m_tagBusca = QStringLiteral("Flex_CdDo");
        break;
    case colVto:
        hint = QStringLiteral("Vencimiento del Movimiento");
        break;
    case colTV:
        hint = QStringLiteral("Tipo de Vencimiento");
        m_tagBusca = QStringLiteral("Flex_TipVto");
        break;
    case colImporte: {
        const Importe i = ImporteLinea(linea(fila));
        hint = QStringLiteral("Importe del Movimiento -> ")
            + FormateaImporte(i.por(166.386).redondea(0), MascaraDeImporte(0)).trimmed();
        break;
    }
    case colS:
        hint = QStringLiteral("Sentido del Movimiento");
        break;
    default:
        hint = QStringLiteral("Letra o Enter=Inicia Edición    Doble_Click=Anula/Activa");
    }
    Flex1->setToolTip(hint);
    SinEventosCambio = true;
    TxtCelda->setText(celda(fila, codigo));
    SinEventosCambio = false;
    m_tagCelda = TxtCelda->text();
    normas(hint, kNormasCelda);
    cmdBusca->setEnabled(!m_tagBusca.isEmpty());
    if (QTableWidgetItem* it = Flex1->item(fila - 1, col)) {
        it->setBackground(kActualFondo);
        it->setForeground(kActualLetra);
    }
    RellenaDtsCta();
}

void frmApundterAdo::dejaCelda(int fila, int col)
{
    const int codigo = codigoDe(col);
    if (fila < 1 || fila > numLineas() || col < primeraEditable())
        return;
    if (QTableWidgetItem* it = Flex1->item(fila - 1, col)) {
        it->setBackground(linea(fila).incluida ? kNormal : kAnulado);
        it->setForeground(QBrush());
    }
    const bool antes = SinEventosCambio;
    SinEventosCambio = true;
    if (codigo == colVto) {
        const QString t = celda(fila, colVto);
        ponCelda(fila, colVto, sinVencimientoTexto(t) ? QStringLiteral("__/__/____") : ValidaFechaTecleada(t));
    } else if (codigo == colImporte) {
        const LineaApundter l = linea(fila);
        const Importe i = ImporteLinea(l);
        ponCelda(fila, colImporte, FormateaImporte(i));
        Flex1->item(fila - 1, col)->setData(Qt::UserRole, QVariant::fromValue(i));
    }
    SinEventosCambio = antes;
}

ContextoApundter frmApundterAdo::contexto() const
{
    ContextoApundter c;
    c.fechaAsiento = txtFeAsto->text();
    c.CdCntAsiento = CdCntAsiento;
    c.CntAutoAsiento = CntAutoAsiento;
    c.conSeccion = DiColPgm(m_layout, columna(colSec), 2).toInt() >= 100;
    c.conDestino = DiColPgm(m_layout, columna(colDstn), 2).toInt() >= 100;
    return c;
}

QList<int> frmApundterAdo::ordenControl() const
{
    QList<int> r;
    for (int col = primeraEditable(); col < Flex1->columnCount(); ++col)
        if (DiColPgm(m_layout, col, 2).toInt() >= 100)
            r << codigoDe(col);
    return r;
}

// The check of the cell or line left; false with the cell at fault in filaIr, colIr.
bool frmApundterAdo::compruebaPendiente(int filaAntes, int colAntes, int fila, int& filaIr, int& colIr)
{
    if (filaAntes < 1 || filaAntes > numLineas())
        return true;
    const LineaApundter l = linea(filaAntes);
    if (!l.incluida)
        return true;
    const ContextoApundter c = contexto();
    if (fila == filaAntes) {
        const int codigo = codigoDe(colAntes);
        if (DiColPgm(m_layout, colAntes, 2).toInt() < 100)
            return true;
        RegOperativa op;
        TraeOperativaTitulo(l.CdCt, op, Constantes().LongTit4);
        if (ControlaCelda(l, filaAntes, codigo, op, c, true))
            return true;
        ponCelda(filaAntes, 101, QStringLiteral("ER"));
        filaIr = filaAntes;
        colIr = colAntes;
        return false;
    }
    int colFalla = colCdCt;
    if (ControlaLinea(l, filaAntes, ordenControl(), c, &colFalla)) {
        ponCelda(filaAntes, 101, QStringLiteral("OK"));
        return true;
    }
    ponCelda(filaAntes, 101, QStringLiteral("ER"));
    filaIr = filaAntes;
    colIr = columna(colFalla);
    return false;
}

void frmApundterAdo::cambioCelda(int fila, int col, int filaAntes, int colAntes)
{
    if (SinEventosGrid || !sspPartida->isHidden())
        return;
    dejaCelda(filaAntes + 1, colAntes);
    if (fila < 0)
        return;
    int fr = fila + 1, fc = col;
    if (filaAntes >= 0 && colAntes >= primeraEditable()) {
        SinEventosGrid = true;
        const bool ok = compruebaPendiente(filaAntes + 1, colAntes, fila + 1, fr, fc);
        SinEventosGrid = false;
        if (!ok)
            vaA(fr, fc);
    }
    pintaLinea(fr);
    entraCelda(fr, fc);
}

void frmApundterAdo::RellenaDtsCta()
{
    const int f = Flex1->currentRow() + 1;
    const DatosCuentaApundter d = LeeDatosCuenta(celda(f, colCdCt), Estado().EjerDeTrabajo);
    sspDtsCta->setTitle(d.titulo);
    auto* g = static_cast<QGridLayout*>(sspDtsCta->layout());
    const auto coloca = [&](QLabel* l, const Importe& i, int fila) {
        l->setText(FormateaImporte(i < Importe() ? -i : i));
        g->removeWidget(l);
        g->addWidget(l, fila, i < Importe() ? 2 : 1);
    };
    coloca(lblSldIni, d.sldIni, 0);
    lblMvtosDebe->setText(FormateaImporte(d.debe));
    lblMvtosHaber->setText(FormateaImporte(d.haber));
    coloca(lblSldFin, d.saldo(), 2);
    const QString ante = Constantes().AnnoEjerAnte;
    lblTxSldFin->setText(Estado().EjerDeTrabajo != ante ? QStringLiteral("Saldo Actual") : QStringLiteral("Saldo Fin ") + ante);
}

// ---- Buttons ----

void frmApundterAdo::cmdGraba_Click()
{
    QList<LineaApundter> ls = lineas();
    int fila = 0, col = colCdCt;
    const bool correcto = ControlaAsiento(ls, ordenControl(), contexto(), &fila, &col);
    SinEventosGrid = true;
    for (int f = 1; f <= ls.size(); ++f)
        ponCelda(f, 101, ls.at(f - 1).TextoMarca);
    SinEventosGrid = false;
    const auto vuelve = [this] {
        SinEventosGrid = false;
        Flex1->setFocus();
    };
    if (!correcto) {
        vaA(fila, columna(col));
        entraCelda(fila, columna(col));
        vuelve();
        return;
    }
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Permiso para Grabar Asiento") + SaltosDeLinea(5)
                + QStringLiteral("  Pulsar 'Si' para Grabar.") + SaltosDeLinea(1)
                + QStringLiteral("  Pulsar 'No' para Continuar") + SaltosDeLinea(3),
            vbYesNo + vbQuestion, QStringLiteral("Permiso para Grabar Asiento"))
        != vbYes) {
        vuelve();
        return;
    }
    if (!SemaforoAdo(QStringLiteral("P"), QStringLiteral("SemaDalVex"), dalvex())) {
        vuelve();
        return;
    }
    DatosGrabaAsiento d;
    d.CdAs = txtCdAs->text();
    d.fecha = LeeFecha(txtFeAsto->text()).value_or(QDate());
    d.CdCntAsiento = CdCntAsiento;
    d.CntAutoAsiento = CntAutoAsiento;
    d.normas1 = [this](const QString& t) { lblNormas1->setText(t); };
    d.normas2 = [this](const QString& t) { lblNormas2->setText(t); };
    SinEventosGrid = true;
    const ResultadoGrabaAsiento r = GrabaAsiento(ls, d);
    if (!r.grabado) {
        vuelve();
        return;
    }
    for (int f = 1; f <= r.recnos.size(); ++f)
        ponCelda(f, 100, r.recnos.at(f - 1));
    SinEventosGrid = false;
    fraInicial->setEnabled(true);
    txtCdAs->setFocus();
    focoCdAs();
}

void frmApundterAdo::cmdUndo_Click()
{
    bool si = true;
    if (cmdGraba->isEnabled())
        si = MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones Realizadas en el Asiento?")
                     + SaltosDeLinea(3),
                 vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo Realizado"))
            != vbNo;
    else if (numLineas() > 0)
        si = MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder la Selección de") + SaltosDeLinea(2)
                     + QStringLiteral("los Movimientos Relacionados?") + SaltosDeLinea(4),
                 vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Permiso para Borrar la Selección Realizada"))
            != vbNo;
    if (si) {
        fraInicial->setEnabled(true);
        txtCdAs->setFocus();
        focoCdAs();
    } else {
        Flex1->setFocus();
    }
}

void frmApundterAdo::cmdAnula_Click()
{
    cmdOrden->setEnabled(false);
    cmdAnula->setEnabled(false);
    const int r = Flex1->currentRow();
    int otra = r;
    const QList<QTableWidgetSelectionRange> sel = Flex1->selectedRanges();
    if (!sel.isEmpty())
        otra = sel[0].topRow() == r ? sel[0].bottomRow() : sel[0].topRow();
    if (r < 0)
        return;
    const QString carita = Constantes().DibujoCarita;
    SinEventosGrid = true;
    for (int f = qMin(r, otra); f <= qMax(r, otra); ++f) {
        ponCelda(f + 1, 105, linea(f + 1).incluida ? QString() : carita);
        pintaLinea(f + 1);
    }
    Flex1->setCurrentCell(r, Flex1->currentColumn(), QItemSelectionModel::ClearAndSelect);
    SinEventosGrid = false;
    SumaDebeHaber();
}

void frmApundterAdo::cmdOrden_Click()
{
    cmdOrden->setEnabled(false);
    cmdAnula->setEnabled(false);
    const int codigo = codigoDe(Flex1->currentColumn());
    if (codigo < colCdCt)
        return;
    SinEventosGrid = true;
    for (int f = 1; f <= numLineas(); ++f) {
        const QString t = celda(f, codigo);
        QString clave;
        if (codigo == colVto) {
            const auto d = LeeFecha(t);
            clave = d ? d->toString(QStringLiteral("yyyyMMdd")) : QString();
        } else if (codigo == colImporte) {
            const Importe i = ImporteLinea(linea(f));
            clave = QStringLiteral("%1").arg(quint64(i.diezmilesimas() + (qint64(1) << 62)), 20, 10, QLatin1Char('0'));
        } else {
            clave = t.toUpper();
        }
        ponCelda(f, 106, clave);
    }
    Flex1->sortItems(columna(106), Qt::AscendingOrder);
    if (numLineas() > 0)
        Flex1->setCurrentCell(0, primeraEditable());
    SinEventosGrid = false;
    Flex1->setFocus();
}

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
