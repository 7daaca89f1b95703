/*
 * Shows the movements of one account in a grid with their balance, and lists them through the
 * working table ComodoMV. A selection checks the account, reads its movements into RsMovtos by
 * account, pending or cancelled state, destination and section, and then fills the grid with the
 * rows that pass the date, code and due date boxes. Listing and sorting copy RsMovtos again
 * through those boxes and do not read the movements anew, so a selection has to come first. The
 * reading lets events through: m_llenando bars a second selection meanwhile, and m_parar carries
 * the wish to stop. CerrarAlActivar is set after a refused selection and cleared after an accepted
 * one.
 */
#include "ledger/YfkCTmvAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDimeTextos.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "masters/FunFicherosGenerales.h"
#include "reports/FlexInformes.h"
#include "reports/FunAyudasListado.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

namespace velmor
{

namespace
{

// What displayText() gives for a date box with nothing typed. It has to match the mask and blank
// character set in caja().
const QString kFechaVacia = QStringLiteral("__/__/__");

// Uses two grid rows: the caption goes in fila and the box in the row below. A box placed at row 1
// therefore fills rows 1 and 2, and the next free row is 3. The parent widget owns both.
QLineEdit* caja(QWidget* padre, QGridLayout* g, int fila, int col, const char* nombre, const QString& etiqueta,
    int largo, bool fecha = false)
{
    g->addWidget(new QLabel(etiqueta, padre), fila, col);
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    // For a date the mask fixes the length, so largo is not used. Otherwise the length is at least
    // 1, because a maximum of 0 would let nothing be typed; a sub-account length of 5 - 5 = 0
    // would ask for just that.
    if (fecha)
        e->setInputMask(QStringLiteral("99/99/99;_"));
    else
        e->setMaxLength(qMax(largo, 1));
    g->addWidget(e, fila + 1, col);
    return e;
}

QFrame* marco(QWidget* padre, const char* nombre)
{
    return MarcoConsulta(padre, nombre, QFrame::StyledPanel);
}

// A filter group with its caption.
QGroupBox* grupo(QWidget* padre, const char* nombre, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(QLatin1String(nombre));
    return g;
}

// Reads the displayed text because text() drops the mask's blanks, and the digits of a half-filled
// date would lose their places. There is no value when LeeFecha() cannot read a date.
std::optional<QDate> fechaDe(const QLineEdit* e) { return LeeFecha(e->displayText()); }

// The search offered; the chosen row's campo, nothing when no row was chosen.
std::optional<QString> eligeEnBusqueda(const PeticionBusca& p, const QString& campo)
{
    // The search hands back only a record number, so the wanted column is read afterwards from the
    // same table. The number is bound as a parameter, but campo is joined into the statement and
    // must be a column name fixed in the code.
    const qint64 recno = LanzaBuscaRecno(p);
    if (recno <= 0)
        return std::nullopt;
    const QVariant v = ValorUnico(p.conexion,
        QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + p.conexion.tabla(p.tabla)
            + QStringLiteral(" WHERE Recno = ?"),
        { recno });
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

// The sort orders in a list; the index chosen or -1.
int dialogoClasificacion(const TablaClasificacion& t, QWidget* padre)
{
    QDialog d(padre);
    d.setObjectName(QStringLiteral("frmClasificacion"));
    d.setWindowTitle(QStringLiteral("Clasificar"));
    auto* l = new QVBoxLayout(&d);
    auto* lista = new QListWidget(&d);
    // UltimoTituloClasificacion is the index of the last title and not a count: with 3, the four
    // titles 0 to 3 are offered.
    lista->addItems(t.TitulosClasificacion.mid(0, t.UltimoTituloClasificacion + 1));
    lista->setCurrentRow(t.ClasificacionElegida);
    l->addWidget(lista);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(lista, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    l->addWidget(botones);
    // With no row current, currentRow() is also -1, so the caller sees the same result as for
    // Cancel.
    return d.exec() == QDialog::Accepted ? lista->currentRow() : -1;
}

} // namespace

// The order matters: widgets first, then Sigue and the connections, and the load last. With an
// account received, the load already runs a whole selection, which uses the boxes, the grid layout
// and Sigue.
YfkCTmvAdo::YfkCTmvAdo(QWidget* parent)
    : ConsultaCuenta(QStringLiteral("YfkCTmvAdo"), Marca::Filas, parent)
{
    setWindowTitle(QStringLiteral("VISUALIZACION DE MOVIMIENTOS DE CUENTAS DE CONTABILIDAD"));
    const ConstantesDalVex& k = Constantes();
    // Placed and sized from what is stored; closing stores nothing.
    ColocaFormularioConTamano(this, 0);
    GuardaLugar = false;

    Seleccionar = BotonConsulta(this, "Seleccionar", QStringLiteral("Filtros"),
        QStringLiteral("mostrar pantalla de opciones de seleccion de datos"));
    Recalcular = BotonConsulta(this, "Recalcular", QStringLiteral("Recalcular"),
        QStringLiteral("Recalcula los datos de acuerdo con la nueva seleccion efectuada"));
    Checkp = new QCheckBox(QStringLiteral("Pendientes"), this);
    Checkp->setObjectName(QStringLiteral("Checkp"));
    // Checkc starts unticked, so a window opened for an account first reads only its pending
    // movements.
    Checkp->setChecked(true);
    Checkc = new QCheckBox(QStringLiteral("Cancelados"), this);
    Checkc->setObjectName(QStringLiteral("Checkc"));
    STOPVER = BotonConsulta(this, "STOPVER", QStringLiteral("Stop"));
    // Until a selection finds its account.
    PandocuTX->setText(QStringLiteral("CONFIRMAR LOS DATOS  DEL PANEL CONTIGUO   >>>>"));
    PANDOCU->setObjectName(QStringLiteral("PANDOCU1"));
    // Being a child of the heading, the button has its position measured from PANDOCU's corner and
    // not from the window's.
    STOPVER->setParent(PANDOCU);
    // Checkc is not in this list. It stands below Checkp, and altoFranja() makes the room for
    // both.
    m_franja << Seleccionar << Recalcular << Checkp;

    PanelCTAS = marco(this, "PanelCTAS");
    auto* gc = new QGridLayout(PanelCTAS);
    gc->addWidget(new QLabel(QStringLiteral("SELECCIONAR EN SU CASO CUENTAS:"), PanelCTAS), 0, 0, 1, 3);
    // The account code is split over two boxes: the first LongTit4 characters here and the rest in
    // subctaini. With lengths 4 and 9 the boxes take 4 and 5 characters, and joining their texts
    // gives the code back.
    mayini = caja(PanelCTAS, gc, 1, 0, "mayini", QStringLiteral("Titulo de Mayor"), k.LongTit4);
    subctaini = caja(PanelCTAS, gc, 1, 1, "subctaini", QStringLiteral("Subcuenta"), k.LongCdCt - k.LongTit4);
    CmdK = BotonConsulta(
        PanelCTAS, "CmdK", QStringLiteral("?"), QStringLiteral("Busquedas en el Campo Actual"));
    gc->addWidget(CmdK, 2, 2);
    FrmDstn = marco(PanelCTAS, "FrmDstn");
    auto* gd = new QGridLayout(FrmDstn);
    maskDstn = caja(FrmDstn, gd, 0, 0, "maskDstn", QStringLiteral("Seleccionar un destino,       en blanco todos"), k.LongCdCt);
    Lbltxdstn = new QLabel(FrmDstn);
    Lbltxdstn->setObjectName(QStringLiteral("Lbltxdstn"));
    gd->addWidget(Lbltxdstn, 1, 1);
    gc->addWidget(FrmDstn, 3, 0, 1, 3);
    SSCommand1 = BotonConsulta(PanelCTAS, "SSCommand1", QStringLiteral("Aceptar"));
    gc->addWidget(SSCommand1, 4, 1);

    Picture1 = marco(this, "Picture1");
    auto* gp = new QHBoxLayout(Picture1);
    QGroupBox* frafechas = grupo(Picture1, "frafechas", QStringLiteral("Fechas"));
    auto* gf = new QGridLayout(frafechas);
    fechai = caja(frafechas, gf, 0, 0, "fechai", QStringLiteral("Desde"), 8, true);
    fechaf = caja(frafechas, gf, 0, 1, "fechaf", QStringLiteral("Hasta"), 8, true);
    QGroupBox* fraotros = grupo(Picture1, "fraotros", QStringLiteral("Otros "));
    auto* go = new QGridLayout(fraotros);
    cdas = caja(fraotros, go, 0, 0, "cdas", QStringLiteral("Cod. Asiento"), 2);
    cdco = caja(fraotros, go, 0, 1, "cdco", QStringLiteral("Concepto"), 2);
    cddo = caja(fraotros, go, 0, 2, "cddo", QStringLiteral("Documento"), 2);
    tipovtos = caja(fraotros, go, 0, 3, "tipovtos", QStringLiteral("Tipo Vencimiento"), 1);
    frasecion = grupo(Picture1, "frasecion", QStringLiteral("Secciones"));
    auto* gs = new QGridLayout(frasecion);
    CDSE = caja(frasecion, gs, 0, 0, "CDSE", QStringLiteral("Seccion"), 5);
    fravtos = grupo(Picture1, "fravtos", QStringLiteral("Vencimientos"));
    auto* gv = new QGridLayout(fravtos);
    vtoi = caja(fravtos, gv, 0, 0, "vtoi", QStringLiteral("Desde"), 8, true);
    vtof = caja(fravtos, gv, 0, 1, "vtof", QStringLiteral("Hasta"), 8, true);
    cmdBusca = BotonConsulta(
        Picture1, "cmdBusca", QStringLiteral("?"), QStringLiteral("Busquedas en el Campo Actual"));
    Meteengrid = BotonConsulta(Picture1, "Meteengrid", QStringLiteral("Aplicar"),
        QStringLiteral("Recalcula los datos de acuerdo con la nueva seleccion efectuada"));
    Cerrar = BotonConsulta(Picture1, "Cerrar", QStringLiteral("Cerrar"),
        QStringLiteral("volver al menu anterior sin recalcular "));
    Clasifica
        = BotonConsulta(Picture1, "Clasifica", QStringLiteral("Clasificar"), QStringLiteral("Clasificar"));
    for (QWidget* w : std::initializer_list<QWidget*> { frafechas, fraotros, frasecion, fravtos, cmdBusca, Meteengrid, Clasifica, Cerrar })
        gp->addWidget(w);
    Picture1->hide();
    m_paneles = { PanelCTAS, Picture1 };
    colocados({ Checkp, Checkc, Recalcular, Seleccionar, PanelCTAS, Picture1 });

    menu_emergente->addAction(QStringLiteral("Visualizar el asiento seleccionado"), this, [this] { verAsiento(); });
    anadeVerDocumento(QStringLiteral("Visualizar el Documento seleccionado"));
    anadeAccionesSuma(QStringLiteral("Sumar los datos que vamos a seleccionar"),
        QStringLiteral("Borrar sumas y datos seleccionados"));
    menu_emergente->addSeparator();
    // Called while the movements are read. Processing events here is what lets a click on Stop
    // reach parar(); without it m_parar could not change before the reading ended. Other clicks
    // get through as well, which is why m_llenando is needed.
    Sigue = [this] {
        QCoreApplication::processEvents();
        return !m_parar;
    };
    // Kept in a replaceable function member; clasificar() takes an empty one as no order chosen.
    EligeClasificacion = [this](const TablaClasificacion& t) { return dialogoClasificacion(t, this); };

    for (QLineEdit* e : { mayini, subctaini, maskDstn, fechai, fechaf, cdas, cdco, cddo, tipovtos, CDSE, vtoi, vtof })
        tecleaSobre(e);
    // Goes by the tag that entraCaja() left, since clicking this button can take the focus away
    // from the box it is meant to serve.
    connect(cmdBusca, &QPushButton::clicked, this, [this] {
        if (m_tagBusca == QLatin1String("CDAS"))
            enterCodigo(cdas);
        else if (m_tagBusca == QLatin1String("CDCO"))
            enterCodigo(cdco);
        else if (m_tagBusca == QLatin1String("CDDO"))
            enterCodigo(cddo);
        else if (m_tagBusca == QLatin1String("TIPV"))
            enterTipoVto();
        else if (m_tagBusca == QLatin1String("CDSE"))
            enterSeccion();
    });
    conectaPaneles();
    connect(SSCommand1, &QPushButton::clicked, this, &YfkCTmvAdo::aceptaCuenta);
    connect(Meteengrid, &QPushButton::clicked, this, &YfkCTmvAdo::meteEnGrid);
    connect(Recalcular, &QPushButton::clicked, this, &YfkCTmvAdo::recalcular);
    // The section group is shown or hidden at each opening of the panel, following the current
    // constants.
    connect(Seleccionar, &QPushButton::clicked, this, [this] {
        frasecion->setVisible(Constantes().ComoCdSe != 0);
        Picture1->show();
        cdas->setFocus();
    });
    connect(STOPVER, &QPushButton::clicked, this, &YfkCTmvAdo::parar);
    connect(VeteaListar, &QPushButton::clicked, this, &YfkCTmvAdo::listar);
    connect(Clasifica, &QPushButton::clicked, this, &YfkCTmvAdo::clasificar);
    connect(Salir, &QPushButton::clicked, this, &YfkCTmvAdo::salir);

    // Load.
    const QString recibida = DatosConsulta().CodigoConsulta;
    CuentaInicial = CuentaElegida = recibida.trimmed();
    CDSE->setText(DatosConsulta().SeccionConsulta.trimmed());
    // The layout has to be filled before columna() is asked for positions. Fields 126 and 127 are
    // the amount and its D or H sign, as RellenaGrid() writes them.
    GnArrayFlexMovimiento(Layout);
    m_colDebe = columna(126);
    m_colSigno = columna(127);
    m_colTotales = m_colDebe;
    preparaRejilla(QString());
    if (DatosConsulta().EjerDeConsulta.isEmpty())
        DatosConsulta().EjerDeConsulta = Estado().EjerDeTrabajo;
    if (k.ComoDstn == 0)
        FrmDstn->hide();
    if (!recibida.isEmpty()) {
        // The start date goes into the shared listing date as well as the box. The literal must
        // stay readable for LeeFecha(), because its result is dereferenced unchecked. The end box
        // is filled only when the shared end date is valid.
        FechaDesdeListado() = *LeeFecha(QStringLiteral("01/01/45"));
        fechai->setText(FechaCorta(FechaDesdeListado()));
        if (FechaHastaListado().isValid())
            fechaf->setText(FechaCorta(FechaHastaListado()));
        // The date and section boxes must be filled before this call, because the grid is filtered
        // by what they hold. The two account boxes can wait, as the account is passed in directly.
        TraeMovtosCuenta(CuentaElegida, CDSE->text());
        PanelCTAS->hide();
        MasCtas->hide();
        mayini->setText(CuentaElegida.left(k.LongTit4));
        subctaini->setText(CuentaElegida.mid(k.LongTit4));
    } else {
        DaPeriodoDefecto();
        // Nothing has been read yet. RellenaGrid() turns the button on with the first row that
        // passes the filters.
        VeteaListar->setEnabled(false);
    }
    CerrarAlActivar = false;
}

// Opening: the grid as wide as its columns plus 60 twips; the buttons from the right
// edge, More accounts only for a window opened without an account, to Recalculate; the
// two check boxes one above the other at Recalculate's left less the width of
// Cancelados, the listing button left of them. Once the window is resized: the grid
// 150 twips narrower than the window, the listing button left of Recalculate and the
// check boxes left of it. The heading, with its Stop button, up to what is leftmost.
void YfkCTmvAdo::coloca(int ancho, int alto)
{
    // Before activation there is no opening size to compare with. Once set, the flag is not
    // cleared here, so going back to the opening size keeps the resized arrangement.
    if (activada() && QSize(ancho, alto) != m_tamanoAlAbrir)
        m_redimensionada = true;
    colocaRejillas(tx(25), m_redimensionada ? ancho - tx(150) : anchoRejillaPedido(), alto);
    centra(PanelCTAS, ancho);
    centra(Picture1, ancho);
    QList<QWidget*> derecha { Salir };
    if (DatosConsulta().CodigoConsulta.isEmpty())
        derecha << MasCtas;
    derecha << Seleccionar << Recalcular;
    if (m_redimensionada)
        derecha << VeteaListar;
    colocaALaDerecha(ancho, derecha);
    // Both as wide as Cancelados.
    const int casillas = Checkc->sizeHint().width();
    // The buttons must be in place by now, since the check boxes are measured from their x. If
    // Recalcular is at 600 and Cancelados is 90 wide, both boxes go to 510, and a listing button
    // 80 wide goes to 430. After a resize the listing button is already in the right-hand row, and
    // the boxes stand left of it.
    const int izquierda = (m_redimensionada ? VeteaListar : Recalcular)->x() - casillas;
    Checkp->setGeometry(izquierda, arribaFranja(), casillas, Checkp->sizeHint().height());
    Checkc->setGeometry(izquierda, Checkp->geometry().bottom() + 1, casillas, Checkc->sizeHint().height());
    if (!m_redimensionada)
        VeteaListar->setGeometry(izquierda - anchoDe(VeteaListar), arribaFranja(), anchoDe(VeteaListar),
            VeteaListar->sizeHint().height());
    // The leftmost item is the listing button at first and the check boxes after a resize; the
    // minimum serves both cases.
    colocaCabecera(qMin(Checkp->x(), VeteaListar->x()), STOPVER);
}

// The strip must hold the two check boxes one above the other. With a base height of 30 and boxes
// of 22 each, it becomes 44.
int YfkCTmvAdo::altoFranja() const
{
    return qMax(VentanaConsulta::altoFranja(), Checkp->sizeHint().height() + Checkc->sizeHint().height());
}

// Takes the boxes as they stand at the moment of the call. Section, destination and the pending
// and cancelled boxes are missing here because they are conditions of the reading, so a change in
// them shows only after a new selection.
FiltrosMovtos YfkCTmvAdo::filtros() const
{
    FiltrosMovtos f;
    f.desde = fechaDe(fechai);
    f.hasta = fechaDe(fechaf);
    f.cdas = cdas->text();
    f.cdco = cdco->text();
    f.cddo = cddo->text();
    f.tipovtos = tipovtos->text();
    f.vtoDesde = fechaDe(vtoi);
    f.vtoHasta = fechaDe(vtof);
    f.longCdAs = Constantes().LongCdAs;
    return f;
}

// False means the selection was refused: the account query failed, the account does not exist, or
// neither check box is ticked. True covers everything else, including a reading that brought no
// rows. Callers use the result to set CerrarAlActivar and to decide which panels close.
bool YfkCTmvAdo::TraeMovtosCuenta(const QString& cuenta, const QString& seccion)
{
    // Never a second selection inside the running one.
    if (m_llenando)
        return true;
    vaciaRejillas();
    // Hidden while the selection runs; a refused one leaves it hidden.
    RejaFL->hide();
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b, QStringLiteral("SELECT TxCt FROM ") + b.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { cuenta });
    if (!q) {
        MuestraErrorProducido();
        return false;
    }
    if (!q->next()) {
        MuestraCaja(QStringLiteral(" La cuenta seleccionada no existe"), vbOKOnly + vbCritical, QStringLiteral("error"));
        return false;
    }
    PandocuTX->setText(CuentaElegida + QStringLiteral("  ") + q->value(0).toString());
    // Lets go of the account query before the movements are read over the same connection.
    q.reset();
    // The previous movements are let go here: a refused state leaves none to list.
    RsMovtos.clear();
    if (!Checkp->isChecked() && !Checkc->isChecked()) {
        MuestraCaja(QStringLiteral(" Deberá solicitarse Pendientes ,Cancelados o Ambos"), vbOKOnly + vbCritical,
            QStringLiteral("error"));
        return false;
    }
    {
        // While the movements are read, the buttons that start a selection are off; Stop
        // stays live.
        m_llenando = true;
        // The state of each button is kept with it, so that a button already disabled does not
        // come back enabled.
        QList<QPair<QPushButton*, bool>> botones;
        for (QPushButton* p : { Recalcular, Meteengrid, SSCommand1 }) {
            botones.append({ p, p->isEnabled() });
            p->setEnabled(false);
        }
        // Runs at the closing brace of this block, on whatever path it is left. The buttons and
        // m_llenando are thus restored before the grid is filled.
        const auto fin = qScopeGuard([&] {
            for (const auto& p : botones)
                p.first->setEnabled(p.second);
            m_llenando = false;
        });
        // Clears a stop left from an earlier selection, which would otherwise make Sigue answer
        // false at its first call.
        m_parar = false;
        // When destinations are not in use their frame is hidden, so an empty text is passed in
        // place of the box.
        const SeleccionMovtos s = SeleccionCuenta(cuenta, Checkp->isChecked(), Checkc->isChecked(),
            Constantes().ComoDstn != 0 ? maskDstn->text() : QString(), seccion);
        // The callback answers true to go on; without a Sigue function the reading is not
        // interrupted.
        if (!LeeMovtos(b, s, RsMovtos, [this] { return !Sigue || Sigue(); }, TamPagina))
            MuestraErrorProducido();
    }
    // This counts the rows read, before the boxes filter them. If 40 are read and none passes, the
    // grid is left without movements and this message does not appear.
    if (RsMovtos.isEmpty())
        MuestraCaja(QStringLiteral(" No se incluyeron registros"), vbOKOnly + vbCritical, QStringLiteral("error"));
    else
        RellenaGrid();
    RejaFL->show();
    return true;
}

// Builds the grid from RsMovtos alone, without touching the database. Saldo starts at zero and
// adds debits and subtracts the rest: D 100, H 30 and D 5 give 75, shown as 75 with D.
void YfkCTmvAdo::RellenaGrid()
{
    RejaFL->setRowCount(0);
    Saldo = Importe();
    const FiltrosMovtos f = filtros();
    for (const QSqlRecord& r : std::as_const(RsMovtos)) {
        if (!PasaFiltrosMovto(r, f))
            continue;
        FilaConsulta c;
        EscribeCamposMovto(r, c);
        const std::optional<Importe> pts = ImporteMovto(r);
        // A missing amount is shown as zero, but the row is marked below and adds nothing to the
        // balance.
        c[126] = FormateaImporte(pts.value_or(Importe()));
        const QVariant doh = r.value(QStringLiteral("DoH"));
        c[127] = doh.isNull() ? QStringLiteral("D") : doh.toString();
        // The mark tells a row completed here, with a zero amount or an assumed D, from one whose
        // data are stored that way.
        if (!pts || doh.isNull())
            c[101] = QStringLiteral("MOD");
        if (pts)
            Saldo += EsDebe(r) ? *pts : -*pts;
        anadeFila(c);
        VeteaListar->setEnabled(true);
    }
    ponTituloSaldo();
    // The sign goes in its own column, so the amount is shown without a minus: D 100 and H 120
    // give -20, shown as 20 with H. A balance of exactly zero falls in the second branch and
    // carries H.
    if (Saldo > Importe()) {
        RejaFL2->item(0, 1)->setText(FormateaImporte(Saldo));
        RejaFL2->item(0, 2)->setText(QStringLiteral("D"));
    } else {
        RejaFL2->item(0, 1)->setText(FormateaImporte(-Saldo));
        RejaFL2->item(0, 2)->setText(QStringLiteral("H"));
    }
    completaConBlancas(20);
    vaciaMatrizSuma();
}

// Runs from the events that Sigue processes, so the reading waits while the question is open. The
// question is whether to continue, hence No is what stops it. Sigue looks at m_parar right after
// the events and passes the answer on in that same call.
void YfkCTmvAdo::parar()
{
    if (MuestraCaja(QStringLiteral(" ¿CONTINUA LA SELECCION?"), vbYesNo | vbQuestion, QStringLiteral("¡ATENCION!")) == vbNo)
        m_parar = true;
}

void YfkCTmvAdo::activa()
{
    // This is the size that coloca() compares with to tell whether the window has been resized.
    m_tamanoAlAbrir = size();
    if (!CerrarAlActivar)
        Picture1->hide();
    ConsultaCuenta::activa();
}

void YfkCTmvAdo::recalcular()
{
    // Without this return, a call during a running selection would get true at once from
    // TraeMovtosCuenta() and close the panels as if a new selection had been made.
    if (m_llenando)
        return;
    // A window opened for a given account stays on it; only one opened without an account takes it
    // from the boxes.
    if (DatosConsulta().CodigoConsulta.isEmpty())
        CuentaElegida = mayini->text() + subctaini->text();
    const bool ok = TraeMovtosCuenta(CuentaElegida, CDSE->text());
    if (ok) {
        CerrarAlActivar = false;
        if (RejaFL->rowCount() >= 1)
            VeteaListar->setEnabled(true);
    } else {
        VeteaListar->setEnabled(false);
        CerrarAlActivar = true;
    }
    PanelCTAS->hide();
    Picture1->hide();
}

// Reads the movements again instead of only refilling the grid, which the section needs: CDSE acts
// on the reading, while the other boxes of the panel act in RellenaGrid().
void YfkCTmvAdo::meteEnGrid()
{
    if (m_llenando)
        return;
    CerrarAlActivar = !TraeMovtosCuenta(CuentaElegida, CDSE->text());
    Picture1->hide();
    // A refused selection comes back with the grid hidden, so it is shown again here.
    RejaFL->show();
}

void YfkCTmvAdo::aceptaCuenta()
{
    // As in recalcular(), a call during a running selection would otherwise count as accepted and
    // hide the panel.
    if (m_llenando)
        return;
    if (TraeMovtosCuenta(mayini->text() + subctaini->text(), QString())) {
        CerrarAlActivar = false;
        PanelCTAS->hide();
    } else {
        CerrarAlActivar = true;
        mayini->setFocus();
    }
}

// Notes which box the search button will serve. The tags must be spelled as in the cmdBusca
// connection, where an unknown one does nothing.
void YfkCTmvAdo::entraCaja(QLineEdit* e)
{
    if (e == CDSE) {
        m_tagBusca = QStringLiteral("CDSE");
    } else if (e == cdas || e == cdco || e == cddo || e == tipovtos) {
        m_tagBusca = e == cdas ? QStringLiteral("CDAS")
            : e == cdco        ? QStringLiteral("CDCO")
            : e == cddo        ? QStringLiteral("CDDO")
                               : QStringLiteral("TIPV");
        caretAlPrincipio(e);
    } else {
        ConsultaCuenta::entraCaja(e);
    }
}

void YfkCTmvAdo::enterEn(QLineEdit* e)
{
    if (e == cdas || e == cdco || e == cddo) {
        enterCodigo(e);
    } else if (e == CDSE) {
        enterSeccion();
    } else if (e == tipovtos) {
        enterTipoVto();
    } else if (e == maskDstn) {
        enterDestino();
    } else if (e == mayini) {
        enterMayini();
    } else if (e == subctaini) {
        enterSubctaini();
    } else if (e == fechai || e == fechaf || e == vtoi || e == vtof) {
        // An empty date is accepted as no limit typed. A text that LeeFecha() cannot read is
        // wiped, and the focus stays in the box for another try.
        if (e->displayText() == kFechaVacia || fechaDe(e))
            Meteengrid->setFocus();
        else
            e->clear();
    }
}

// A code found as typed is written back as the table holds it, and the focus moves on to Aplicar.
// Otherwise a search opens, and the focus is not moved after it.
void YfkCTmvAdo::enterCodigo(QLineEdit* e)
{
    if (e == cddo)
        cddo->setText(cddo->text().toUpper());
    const Base& b = Estado().ConexionDalVex;
    const bool concepto = e == cdco;
    const QString tabla = concepto ? QStringLiteral("Concep") : QStringLiteral("ContarDalVex");
    const QString campo = concepto ? QStringLiteral("CdCo") : QStringLiteral("CdCnt");
    bool ok = false;
    const QVariant v = ValorUnico(b, QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + b.tabla(tabla)
            + QStringLiteral(" WHERE ") + campo + QStringLiteral(" = ?"),
        { e->text() }, &ok);
    if (v.isValid()) {
        e->setText(concepto ? v.toString() : v.toString().left(2));
        Meteengrid->setFocus();
        return;
    }
    // The search starts from what this box holds.
    PeticionBusca p;
    QString releida;
    // Each branch sets the request together with the column to read back from the chosen row,
    // which must belong to the table of that request.
    if (e == cdas) {
        p = PeticionTabla(b, QStringLiteral("Asien"), QStringLiteral("Recno,CdAs,TxAs,CdCnt,QueImpto"),
            QStringLiteral("CdAs"), QStringLiteral("Cola = 0"), e->text());
        releida = QStringLiteral("CdAs");
    } else if (concepto) {
        p = PeticionTabla(b, QStringLiteral("ConCep"), QStringLiteral("Recno,Cdco,Txco"),
            QStringLiteral("CdCo"), QStringLiteral("cdco <> ''"), e->text());
        releida = QStringLiteral("CdCo");
    } else {
        p = PeticionTabla(b, QStringLiteral("ContarDalvex"), QStringLiteral("Recno,CdCnt,Txcnt,Cntactu"),
            QStringLiteral("CdCnt"), QStringLiteral("CdCnt <> ''"), e->text());
        releida = QStringLiteral("CdCnt");
    }
    // Leaving the search without a choice keeps what was typed.
    if (const std::optional<QString> elegido = eligeEnBusqueda(p, releida))
        e->setText(*elegido);
}

void YfkCTmvAdo::enterSeccion()
{
    if (Constantes().ComoCdSe == 0)
        return;
    QString t = CDSE->text();
    // Only trailing spaces go: "01  " becomes "01", while " 01" keeps its leading space, which
    // trimmed() would remove.
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    const Base& b = Estado().ConexionDalVex;
    const QVariant v = ValorUnico(
        b, QStringLiteral("SELECT CdSe FROM ") + b.tabla(QStringLiteral("Secion")) + QStringLiteral(" WHERE CdSe = ?"), { t });
    if (!v.isValid()) {
        // The search of the sections, starting from what the box holds.
        const PeticionBusca p = PeticionTabla(b, QStringLiteral("Secion"), QStringLiteral("Recno,CdSe,Txse"),
            QStringLiteral("CdSe"), QStringLiteral("Cdse <> ''"), t);
        // Unlike the other code boxes, this one is emptied when the search is left, so an unknown
        // section does not remain as a condition of the next reading.
        CDSE->setText(eligeEnBusqueda(p, QStringLiteral("CdSe")).value_or(QString()));
        return;
    }
    CDSE->setText(v.toString());
    if (PanelCTAS->isVisible())
        SSCommand1->setFocus();
    else
        Meteengrid->setFocus();
}

void YfkCTmvAdo::enterTipoVto()
{
    const Base& b = Estado().ConexionDalVex;
    const QVariant v = ValorUnico(b,
        QStringLiteral("SELECT TipVto FROM ") + b.tabla(QStringLiteral("TipVto")) + QStringLiteral(" WHERE TipVto = ?"),
        { tipovtos->text() });
    if (v.isValid()) {
        tipovtos->setText(v.toString());
        Meteengrid->setFocus();
        return;
    }
    // The search starts where the previous one left its start value.
    const PeticionBusca p
        = PeticionTabla(b, QStringLiteral("TipVto"), QStringLiteral("Recno,TipVto,Txtipvto"),
            QStringLiteral("TipVto"), QStringLiteral("tipvto <> ''"), YfkSql().ValorDesde);
    if (const std::optional<QString> elegido = eligeEnBusqueda(p, QStringLiteral("TipVto")))
        tipovtos->setText(*elegido);
}

void YfkCTmvAdo::enterDestino()
{
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b,
        QStringLiteral("SELECT CdCt, TxCt FROM ") + b.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { maskDstn->text() });
    // The destination is a condition of the reading, so the rows held may not match the new one.
    // The button comes back on with a later selection.
    VeteaListar->setEnabled(false);
    if (!q) {
        MuestraErrorProducido();
        return;
    }
    if (!q->next()) {
        PonAvisoEnCaja(maskDstn, DimeTxCuenta(maskDstn->text()).value_or(QStringLiteral("Cuenta Inexistente")));
        return;
    }
    if (!q->value(0).isNull()) {
        maskDstn->setText(q->value(0).toString());
        Lbltxdstn->setText(q->value(1).toString());
    }
    SSCommand1->setFocus();
}

// Looks for the exact code first and offers the search only when it is not found. The focus goes
// to Aceptar only for an exact match; after a search the user still has to move on.
void YfkCTmvAdo::enterSubctaini()
{
    const ConstantesDalVex& k = Constantes();
    const QString codigo = mayini->text() + subctaini->text();
    const Base& b = Estado().ConexionDalVex;
    const QVariant cdct = ValorUnico(b,
        QStringLiteral("SELECT CdCt FROM ") + b.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"), { codigo });
    const QString elegida = cdct.isValid() ? cdct.toString() : BuscaCuenta(codigo);
    // Splits the code as the boxes do: with LongTit4 at 4, 430000012 becomes 4300 and 00012. An
    // empty result clears both boxes.
    mayini->setText(elegida.left(k.LongTit4));
    subctaini->setText(elegida.mid(k.LongTit4));
    VeteaListar->setEnabled(false);
    // The account found or chosen, none when the search was left.
    CuentaElegida = elegida;
    if (cdct.isValid())
        SSCommand1->setFocus();
}

// First step of both listar() and clasificar(): names the report and its table, then copies the
// movements into it. False ends the listing, either because there is no database for the table or
// because the copy failed.
bool YfkCTmvAdo::preparaListado(ContextoListado& c)
{
    c.OpcionesListado = QVariantList { 0 };
    c.CodInformeListado = QStringLiteral("ComodoMV");
    c.TablaComodoListado = QStringLiteral("ComodoMV");
    switch (PreparaComodoConsulta(c.TablaComodoListado, CamposComodoMV())) {
    case ComodoConsulta::SinBase:
        return false;
    case ComodoConsulta::SinTabla:
        // No rows to copy: the listing goes on, and its window says it cannot open the table.
        return true;
    case ComodoConsulta::Creada:
        break;
    }
    // The listing compares the whole document code.
    FiltrosMovtos f = filtros();
    f.documentoEntero = true;
    // Copies from RsMovtos and not from the grid. The filters are read at this moment, so a box
    // changed since the grid was filled already counts in the listing.
    return RellenaComodoMV(RsMovtos, f);
}

// Last step of both listings. It needs the context that preparaListado() has filled, with any
// reordering of the table already done.
void YfkCTmvAdo::terminaListado(ContextoListado& c)
{
    c.TituloListado = QStringLiteral("M O V I M I E N T O S");
    listaCuenta(c);
}

void YfkCTmvAdo::listar()
{
    // Checked again because the boxes can have changed since the movements were read.
    if (!Checkp->isChecked() && !Checkc->isChecked()) {
        AvisoDatoIncorrecto(QStringLiteral(" Deberá seleccionarse pendientes, cancelados o ambos"));
        return;
    }
    ContextoListado c;
    if (!preparaListado(c))
        return;
    terminaListado(c);
}

// The copy must exist before the order is asked for, because the ordering works on the rows of
// ComodoMV and leaves RsMovtos and the grid as they were.
void YfkCTmvAdo::clasificar()
{
    ContextoListado c;
    if (!preparaListado(c))
        return;
    const TablaClasificacion t = ClasificacionMovimientos();
    // Cancelling gives -1, which skips the ordering but not the listing.
    const int elegida = EligeClasificacion ? EligeClasificacion(t) : -1;
    // The listing goes on whatever the ordering did; a failed one keeps the copy's order.
    if (elegida >= 0 && elegida < t.CamposClasificacion.size())
        OrdenaComodoMV(t.CamposClasificacion.at(elegida));
    terminaListado(c);
}

} // namespace velmor
