/*
 * Shows the statement of one account over a period: its opening balance, each movement with the
 * running balance after it, and the closing balance on the totals line. The account comes from the
 * caller or from the account panel, and the period is held in two shared listing dates that the
 * date boxes change when they are left. Extracto() does the work for the opening, the account
 * panel and the recalculation, and its result tells them whether to raise CerrarAlActivar. The
 * listing reuses the movements it read and the opening balance shown in the first row.
 */
#include "ledger/YfkCTextAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDimeTextos.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/ComodosConsultas.h"
#include "reports/FlexInformes.h"
#include "reports/FunAyudasListado.h"
#include "shell/FunVentanas.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace velmor
{

namespace
{

// What a date box made by cajaFecha() displays when nothing is typed; it has to match the mask and
// its blank character.
const QString kFechaVacia = QStringLiteral("__/__/__");

// displayText() keeps the mask's underscores, while text() drops them, so only this form can be
// compared with kFechaVacia.
QString textoFecha(const QLineEdit* e) { return e->displayText(); }

std::optional<QDate> fechaDe(const QLineEdit* e) { return LeeFecha(textoFecha(e)); }

QLineEdit* cajaFecha(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    // Six digits with fixed slashes; the part after the semicolon makes the underscore the sign of
    // a place not yet filled.
    e->setInputMask(QStringLiteral("99/99/99;_"));
    return e;
}

} // namespace

YfkCTextAdo::YfkCTextAdo(QWidget* parent)
    : ConsultaCuenta(QStringLiteral("YfkCTextAdo"), Marca::Importes, parent)
{
    setWindowTitle(QStringLiteral("VISUALIZACION DE EXTRACTOS DE CUENTAS DE CONTABILIDAD"));
    const ConstantesDalVex& k = Constantes();
    ColocaFormularioConTamano(this, 0);

    Seleccionar = BotonConsulta(this, "Seleccionar", QStringLiteral("Fechas"),
        QStringLiteral("mostrar pantalla de  seleccion de fechas para el extracto"));
    m_franja << Seleccionar;

    PanelCTAS = MarcoConsulta(this, "PanelCTAS");
    auto* gc = new QGridLayout(PanelCTAS);
    gc->addWidget(new QLabel(QStringLiteral("CUENTAS  SUBCUENTA A SELECCIONAR"), PanelCTAS), 0, 0);
    auto* teclear = new QGroupBox(QStringLiteral("Teclear Cuenta y Subcuenta"), PanelCTAS);
    auto* gt = new QGridLayout(teclear);
    gt->addWidget(new QLabel(QStringLiteral("Titulo de Mayor"), teclear), 0, 0);
    gt->addWidget(new QLabel(QStringLiteral("Subcuenta"), teclear), 0, 1);
    mayini = new QLineEdit(teclear);
    mayini->setObjectName(QStringLiteral("mayini"));
    subctaini = new QLineEdit(teclear);
    subctaini->setObjectName(QStringLiteral("subctaini"));
    CmdK = BotonConsulta(teclear, "CmdK", QStringLiteral("?"), QStringLiteral("Busquedas en el Campo Actual"));
    SSCommand1 = BotonConsulta(teclear, "SSCommand1", QStringLiteral("Aceptar"));
    gt->addWidget(mayini, 1, 0);
    gt->addWidget(subctaini, 1, 1);
    gt->addWidget(CmdK, 1, 2);
    gt->addWidget(SSCommand1, 2, 1);
    gc->addWidget(teclear, 1, 0);

    Picture1 = MarcoConsulta(this, "Picture1");
    auto* gf = new QGridLayout(Picture1);
    auto* frafechas = new QGroupBox(QStringLiteral("Fechas"), Picture1);
    frafechas->setObjectName(QStringLiteral("frafechas"));
    auto* gff = new QGridLayout(frafechas);
    gff->addWidget(new QLabel(QStringLiteral("Desde"), frafechas), 0, 0);
    gff->addWidget(new QLabel(QStringLiteral("Hasta"), frafechas), 0, 1);
    fechai = cajaFecha(frafechas, "fechai");
    fechaf = cajaFecha(frafechas, "fechaf");
    gff->addWidget(fechai, 1, 0);
    gff->addWidget(fechaf, 1, 1);
    Meteengrid = BotonConsulta(Picture1, "Meteengrid", QStringLiteral("Recalcular"),
        QStringLiteral("Recalcula los datos de acuerdo con la nueva seleccion efectuada"));
    Cerrar = BotonConsulta(Picture1, "Cerrar", QStringLiteral("Cerrar"),
        QStringLiteral("Salir al menu anterior sin recalcular"));
    gf->addWidget(frafechas, 0, 0, 2, 1);
    gf->addWidget(Meteengrid, 1, 1);
    gf->addWidget(Cerrar, 1, 2);
    Picture1->hide();
    m_paneles = { PanelCTAS, Picture1 };
    colocados({ Seleccionar, PanelCTAS, Picture1 });

    anadeVerDocumento(QStringLiteral("Visualizar el documento seleccionado"));
    menu_emergente->addAction(QStringLiteral("Visualizar el asiento selecciondo"), this, [this] { verAsiento(); });
    anadeAccionesSuma(QStringLiteral("Sumar los datos que vamos a seleccionar "),
        QStringLiteral("Borrado datos e importes seleccionados"));

    // Enter in any of these four boxes arrives at enterEn(), which tells them apart by pointer.
    for (QLineEdit* e : { mayini, subctaini, fechai, fechaf })
        tecleaSobre(e);
    conectaPaneles();
    connect(SSCommand1, &QPushButton::clicked, this, &YfkCTextAdo::aceptaCuenta);
    connect(Meteengrid, &QPushButton::clicked, this, &YfkCTextAdo::recalcula);
    connect(Seleccionar, &QPushButton::clicked, Picture1, &QWidget::show);
    connect(VeteaListar, &QPushButton::clicked, this, &YfkCTextAdo::listar);
    connect(Salir, &QPushButton::clicked, this, &YfkCTextAdo::salir);

    // Load.
    CuentaInicial = DatosConsulta().CodigoConsulta.trimmed();
    if (!CuentaInicial.isEmpty()) {
        PanelCTAS->hide();
        CuentaElegida = CuentaInicial;
        // The account code is the ledger title followed by the sub-account. With LongTit4 4,
        // "43000012" is split into "4300" and "0012"; joining both boxes gives the code back.
        mayini->setText(CuentaInicial.left(k.LongTit4));
        subctaini->setText(CuentaInicial.mid(k.LongTit4));
    }
    GnArrayFlexYfkExtracto(Layout);
    // The columns are looked up after the layout is filled, because columna() answers -1 for a
    // code the layout lacks.
    m_colDebe = columna(137);
    m_colHaber = columna(138);
    m_colTotales = m_colDebe;
    preparaRejilla(QStringLiteral("PANEX"));
    if (DatosConsulta().EjerDeConsulta.isEmpty())
        DatosConsulta().EjerDeConsulta = Estado().EjerDeTrabajo;
    // An account from the caller is shown at once with the shared dates as they stand. Without
    // one, the default period is set and listing stays off until an account has been found or
    // chosen.
    if (!CuentaInicial.isEmpty()) {
        Extracto(DatosConsulta().CodigoConsulta, FechaDesdeListado(), FechaHastaListado());
        MasCtas->hide();
    } else {
        DaPeriodoDefecto();
        VeteaListar->setEnabled(false);
    }
    // The boxes are filled after the branch above, so they show the period in force in either
    // case.
    fechai->setText(FechaCorta(FechaDesdeListado()));
    fechaf->setText(FechaCorta(FechaHastaListado()));
    // With LongCdCt 10 and LongTit4 4 the boxes take 4 and 6 characters; neither limit goes below
    // 1. Setting a limit also cuts text already in the box.
    mayini->setMaxLength(qMax(k.LongTit4, 1));
    subctaini->setMaxLength(qMax(k.LongCdCt - k.LongTit4, 1));
    CerrarAlActivar = false;
}

// The buttons from the right edge, the heading up to them, the grids 150 twips narrower
// than the window from 25 twips in; the account panel centred when the window opens.
void YfkCTextAdo::coloca(int ancho, int alto)
{
    colocaCabecera(colocaALaDerecha(ancho, { Salir, Seleccionar, MasCtas, VeteaListar }));
    const int rejilla = ancho - tx(150);
    colocaRejillas((ancho - rejilla - tx(100)) / 2, rejilla, alto);
    // Once the window has been activated, a resize leaves the account panel where it is; the dates
    // panel is centred at each one.
    if (!activada())
        centra(PanelCTAS, ancho);
    centra(Picture1, ancho);
}

void YfkCTextAdo::activa()
{
    centra(PanelCTAS, width());
    ConsultaCuenta::activa();
}

// Fills the grid for one account and period. It answers false only when no opening balance is
// found for the account; a period without movements is still a valid statement and answers true.
// The code is taken by value because its trailing blanks are cut off here.
bool YfkCTextAdo::Extracto(QString codigo, const QDate& desde, const QDate& hasta)
{
    while (codigo.endsWith(QLatin1Char(' ')))
        codigo.chop(1);
    SumaMovimientos = Importe();
    // A box on the way is shown under the hourglass, which goes after it.
    RelojConsulta reloj;
    vaciaRejillas();
    // Hidden while it is filled.
    RejaFL->hide();
    const std::optional<QDate> iniActu = LeeFecha(Constantes().FechaIniEjerActu);
    // With a current year starting on 01/01/24, a statement from 01/12/23 is earlier and one from
    // 01/01/24 is not. If the year's start cannot be read, no date counts as earlier.
    const bool anterior = iniActu && desde < *iniActu;
    const QString anno = AnnoSumasExtracto(desde);
    // The shared inquiry year follows the statement only when the period is not an earlier one;
    // otherwise it keeps its value.
    if (!anterior)
        DatosConsulta().EjerDeConsulta = anno;
    const std::optional<SaldoInicialCuenta> saldo = LeeSaldoInicial(codigo, anno, desde);
    // This early way out has to undo what was done above: the pointer is given back and the hidden
    // grid shown again, still empty. The flag raised here is lowered by the next successful
    // statement.
    if (!saldo) {
        MuestraMensaje(QStringLiteral("No se encontraron subcuentas que cumplieran la condicion indicada"), vbCritical,
            QStringLiteral("!! ATENCION!!"));
        reloj.quita();
        RejaFL->show();
        CerrarAlActivar = true;
        return false;
    }
    CerrarAlActivar = false;
    SaldoInicial = saldo->saldo;
    PandocuTX->setText(CuentaElegida + QStringLiteral("  ") + saldo->nombreCuenta);
    // Row 0 is reserved for the opening balance before any movement is added, since anadeFila()
    // writes after the last row.
    RejaFL->setRowCount(1);
    FilaConsulta inicial;
    // Each layout column from 1 on first gets a run of middle dots under its own code; the four
    // codes set below then replace theirs, so the opening row reads as a ruled line around its few
    // data.
    for (int c = 1; c <= Layout.ultima(); ++c)
        inicial.insert(Layout.fila(c).e1.toInt(), QString(36, QChar(0x00B7)));
    inicial[101] = QStringLiteral("MOD");
    // listar() takes the opening balance back from this cell, so it must stay in row 0 under code
    // 139.
    inicial[139] = FormateaImporte(SaldoInicial);
    inicial[122] = QStringLiteral("Saldo Anterior");
    inicial[130] = FechaLarga(desde);
    ponFila(0, inicial);
    // The running balance starts from the opening one, while SumaMovimientos holds only the
    // movements. From 100, a debit of 50 gives 150 and a credit of 30 then gives 120, with
    // SumaMovimientos at 20.
    Importe acumulado = SaldoInicial;
    if (!LeeMovtos(Estado().ConexionDalVex, SeleccionExtracto(codigo, desde, hasta), RsMovtos))
        MuestraErrorProducido();
    for (const QSqlRecord& r : std::as_const(RsMovtos)) {
        FilaConsulta f;
        EscribeCamposMovto(r, f);
        const DebeHaber d = PonDebeHaber(r, f);
        SumaMovimientos += d.debe - d.haber;
        acumulado += d.debe - d.haber;
        f[139] = FormateaImporte(acumulado);
        anadeFila(f);
    }
    // The opening row is counted too: 5 movements make 6 rows, raised to 21, while 25 make 26 and
    // are left alone. The notice of no movements appears only for an earlier period; otherwise the
    // opening row is shown without a word.
    if (!RsMovtos.isEmpty()) {
        // Rows up to the index 20 (the title row counted).
        if (RejaFL->rowCount() <= 20)
            RejaFL->setRowCount(21);
    } else if (anterior) {
        MuestraCaja(QStringLiteral(" No se incluyeron registros"), vbOKOnly + vbCritical, QStringLiteral("error"));
        reloj.quita();
    }
    // Matters only when there were no movements, as the branch above has already left at least 21
    // rows.
    completaConBlancas(14);
    ponTituloSaldo();
    // From here SumaMovimientos is the closing balance, no longer the sum of the movements: 100
    // plus 20 gives 120.
    SumaMovimientos = SaldoInicial + SumaMovimientos;
    // The side shows the sign: 120 or zero goes to the debit column, and -45 goes to the credit
    // column as 45.
    if (SumaMovimientos >= Importe())
        RejaFL2->item(0, 1)->setText(FormateaImporte(SumaMovimientos));
    else
        RejaFL2->item(0, 2)->setText(FormateaImporte(-SumaMovimientos));
    vaciaMatrizSuma();
    RejaFL->show();
    reloj.quita();
    return true;
}

// Looks the typed account up by title and sub-account joined. A found code is written back to both
// boxes as the table holds it, and the focus moves to the accept button; otherwise the search
// supplies the code and the focus is not moved here.
void YfkCTextAdo::enterSubctaini()
{
    const ConstantesDalVex& k = Constantes();
    const QString codigo = mayini->text() + subctaini->text();
    const Base& b = Estado().ConexionDalVex;
    const QVariant cdct = ValorUnico(b,
        QStringLiteral("SELECT CdCt FROM ") + b.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"), { codigo });
    // An invalid value means no account came back and opens the search; a null one, tested further
    // down, ends the method with nothing changed.
    if (!cdct.isValid()) {
        CuentaElegida = BuscaCuenta(codigo);
        mayini->setText(CuentaElegida.left(k.LongTit4));
        subctaini->setText(CuentaElegida.mid(k.LongTit4, k.LongCdCt - k.LongTit4));
        VeteaListar->setEnabled(true);
        return;
    }
    if (cdct.isNull())
        return;
    CuentaElegida = cdct.toString();
    subctaini->setText(CuentaElegida.mid(k.LongTit4, 19));
    mayini->setText(CuentaElegida.left(k.LongTit4));
    VeteaListar->setEnabled(true);
    SSCommand1->setFocus();
}

// Both boxes must hold something before a statement is tried. The panel is hidden whether or not
// it succeeds, and a failure leaves CerrarAlActivar raised.
void YfkCTextAdo::aceptaCuenta()
{
    if (mayini->text().isEmpty() || subctaini->text().isEmpty()) {
        AvisoDatoIncorrecto(QStringLiteral(" Deberán cumplimentarse los datos de Mayor y/o subcuenta"));
        return;
    }
    CerrarAlActivar = !Extracto(mayini->text() + subctaini->text(), FechaDesdeListado(), FechaHastaListado());
    PanelCTAS->hide();
}

// The account is read from the boxes but the dates from the shared period, so a date just typed
// counts once dejaCaja() has stored it. Listing is allowed again only after a successful
// statement.
void YfkCTextAdo::recalcula()
{
    const bool ok = Extracto(mayini->text() + subctaini->text(), FechaDesdeListado(), FechaHastaListado());
    VeteaListar->setEnabled(ok && RejaFL->rowCount() >= 1);
    CerrarAlActivar = !ok;
    MasCtas->hide();
    Picture1->hide();
}

void YfkCTextAdo::enterEn(QLineEdit* caja)
{
    if (caja == mayini) {
        enterMayini();
    } else if (caja == subctaini) {
        enterSubctaini();
    } else if (caja == fechai) {
        const QString t = textoFecha(fechai);
        const std::optional<QDate> d = LeeFecha(t);
        // An empty date may pass, but a half-typed or impossible one is wiped and the focus stays
        // in the box.
        if (t != kFechaVacia && !d) {
            fechai->clear();
            return;
        }
        // Moving the focus away makes dejaCaja() check and store the date, so the box must be read
        // again afterwards instead of relying on the value read above.
        Meteengrid->setFocus();
        // Leaving the box may have refused the day already and put the entry text back.
        const std::optional<QDate> ahora = LeeFecha(textoFecha(fechai));
        // If 15/03/24 was typed and dejaCaja() has already put back 01/01/24, the day read here is
        // 1 and the notice is not shown twice.
        if (ahora && ahora->day() != 1) {
            MuestraMensaje(QStringLiteral("El dia será siempre el dia 1"), vbCritical, QStringLiteral("ERROR"));
            fechai->setText(m_fechaAlEntrar);
        }
    } else if (caja == fechaf) {
        const QString t = textoFecha(fechaf);
        if (t == kFechaVacia || LeeFecha(t))
            Meteengrid->setFocus();
        else
            fechaf->clear();
    }
}

void YfkCTextAdo::entraCaja(QLineEdit* caja)
{
    // The text on entry is kept so that a refused start date can be replaced by the one that was
    // there before.
    if (caja == fechai)
        m_fechaAlEntrar = fechai->text();
    else
        ConsultaCuenta::entraCaja(caja);
}

// Checks a date box as it is left and, if its date is accepted, stores it in the shared period. An
// unreadable date leaves the period as it was.
void YfkCTextAdo::dejaCaja(QLineEdit* caja)
{
    if (caja == fechai) {
        std::optional<QDate> d = fechaDe(fechai);
        if (!d)
            return;
        const std::optional<QDate> ante = LeeFecha(Constantes().FechaIniEjerAnte);
        // A start before the previous year's first day is raised to that day. With a limit of
        // 01/01/23, typing 01/11/22 leaves 01/01/23 in the box, and d takes the same value so that
        // the check below and the storing use it.
        if (ante && *d < *ante) {
            AvisoDatoIncorrecto(QStringLiteral("La fecha no puede ser anterior a ") + Constantes().FechaIniEjerAnte);
            fechai->setText(FechaCorta(*ante));
            fechai->setFocus();
            d = ante;
        }
        // A statement starts on the first of a month; any other day is refused before it can reach
        // the shared date.
        if (d->day() != 1) {
            MuestraMensaje(QStringLiteral("El dia será siempre el dia 1"), vbCritical, QStringLiteral("ERROR"));
            fechai->setText(m_fechaAlEntrar);
            return;
        }
        // The function answers a reference, so this changes the start date that Extracto() and
        // listar() are given.
        FechaDesdeListado() = *d;
    } else if (caja == fechaf) {
        // The end date may be any readable day; the first-of-month rule applies only to the start.
        if (const std::optional<QDate> d = fechaDe(fechaf))
            FechaHastaListado() = *d;
    }
}

void YfkCTextAdo::listar()
{
    ContextoListado c;
    c.OpcionesListado = QVariantList { 0 };
    c.TituloListado = QStringLiteral("E X T R A C T O S");
    c.CodInformeListado = QStringLiteral("ComodoEX");
    c.TablaComodoListado = QStringLiteral("ComodoEX");
    if (PreparaComodoConsulta(c.TablaComodoListado, CamposComodoEX()) != ComodoConsulta::Creada)
        return;
    // The opening balance is passed as the formatted text of the first row, or as empty text when
    // that cell has no item.
    const QTableWidgetItem* apertura = RejaFL->item(0, columna(139));
    if (!RellenaComodoEX(RsMovtos, apertura ? apertura->text() : QString(), FechaDesdeListado()))
        return;
    listaCuenta(c);
}

} // namespace velmor
