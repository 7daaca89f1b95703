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
#include "ledger/YfkCTdocAdo.h"
#include "shell/FunVentanas.h"

#include <QFrame>
#include <QGridLayout>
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

const QString kFechaVacia = QStringLiteral("__/__/__");

QString textoFecha(const QLineEdit* e) { return e->displayText(); }

std::optional<QDate> fechaDe(const QLineEdit* e) { return LeeFecha(textoFecha(e)); }

QLineEdit* cajaFecha(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setInputMask(QStringLiteral("99/99/99;_"));
    return e;
}

// The account's text for the listing header.
QString cabeceraCuenta(const QString& codigo)
{
    const Base& b = Estado().ConexionDalVex;
    const QVariant tx = ValorUnico(
        b, QStringLiteral("SELECT TxCt FROM ") + b.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"), { codigo });
    if (tx.isValid())
        return codigo + QLatin1Char(' ') + tx.toString();
    return QStringLiteral("Detalle del Movimiento de la Cuenta  ---> ") + codigo;
}

} // namespace

YfkCTextAdo::YfkCTextAdo(QWidget* parent)
    : VentanaConsulta(QStringLiteral("YfkCTextAdo"), Marca::Importes, parent)
{
    setWindowTitle(QStringLiteral("VISUALIZACION DE EXTRACTOS DE CUENTAS DE CONTABILIDAD"));
    const ConstantesDalVex& k = Constantes();
    ColocaFormularioConTamano(this, 0);

    Seleccionar = new QPushButton(QStringLiteral("Fechas"), this);
    Seleccionar->setObjectName(QStringLiteral("Seleccionar"));
    Seleccionar->setToolTip(QStringLiteral("mostrar pantalla de  seleccion de fechas para el extracto"));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(PandocuTX, 1);
    for (QPushButton* b : { VeteaListar, MasCtas, Seleccionar, Salir })
        arriba->addWidget(b);
    m_cuerpo->addLayout(arriba);

    PanelCTAS = new QFrame(this);
    PanelCTAS->setObjectName(QStringLiteral("PanelCTAS"));
    PanelCTAS->setFrameShape(QFrame::Panel);
    auto* gc = new QGridLayout(PanelCTAS);
    gc->addWidget(new QLabel(QStringLiteral("CUENTAS  SUBCUENTA A SELECCIONAR"), PanelCTAS), 0, 0, 1, 3);
    gc->addWidget(new QLabel(QStringLiteral("Titulo de Mayor"), PanelCTAS), 1, 0);
    gc->addWidget(new QLabel(QStringLiteral("Subcuenta"), PanelCTAS), 1, 1);
    mayini = new QLineEdit(PanelCTAS);
    mayini->setObjectName(QStringLiteral("mayini"));
    subctaini = new QLineEdit(PanelCTAS);
    subctaini->setObjectName(QStringLiteral("subctaini"));
    CmdK = new QPushButton(QStringLiteral("?"), PanelCTAS);
    CmdK->setObjectName(QStringLiteral("CmdK"));
    CmdK->setToolTip(QStringLiteral("Busquedas en el Campo Actual"));
    SSCommand1 = new QPushButton(QStringLiteral("Aceptar"), PanelCTAS);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    gc->addWidget(mayini, 2, 0);
    gc->addWidget(subctaini, 2, 1);
    gc->addWidget(CmdK, 2, 2);
    gc->addWidget(SSCommand1, 3, 1);
    m_cuerpo->addWidget(PanelCTAS, 0, Qt::AlignHCenter);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    auto* gf = new QGridLayout(Picture1);
    gf->addWidget(new QLabel(QStringLiteral("Desde"), Picture1), 0, 0);
    gf->addWidget(new QLabel(QStringLiteral("Hasta"), Picture1), 0, 1);
    fechai = cajaFecha(Picture1, "fechai");
    fechaf = cajaFecha(Picture1, "fechaf");
    Meteengrid = new QPushButton(QStringLiteral("Recalcular"), Picture1);
    Meteengrid->setObjectName(QStringLiteral("Meteengrid"));
    Meteengrid->setToolTip(QStringLiteral("Recalcula los datos de acuerdo con la nueva seleccion efectuada"));
    Cerrar = new QPushButton(QStringLiteral("Cerrar"), Picture1);
    Cerrar->setObjectName(QStringLiteral("Cerrar"));
    Cerrar->setToolTip(QStringLiteral("Salir al menu anterior sin recalcular"));
    gf->addWidget(fechai, 1, 0);
    gf->addWidget(fechaf, 1, 1);
    gf->addWidget(Meteengrid, 1, 2);
    gf->addWidget(Cerrar, 1, 3);
    m_cuerpo->addWidget(Picture1, 0, Qt::AlignHCenter);
    Picture1->hide();

    m_cuerpo->addWidget(RejaFL, 1);
    m_cuerpo->addWidget(RejaFL2);

    menu_emergente->addAction(QStringLiteral("Visualizar el documento seleccionado"), this, [this] {
        const QString doc = celda(RejaFL->currentRow(), columna(123)).trimmed();
        if (doc.isEmpty())
            return;
        DatosConsulta().CodigoConsulta = doc;
        if (AbreDocumento)
            AbreDocumento();
        activa();
    });
    menu_emergente->addAction(QStringLiteral("Visualizar el asiento selecciondo"), this, [this] { verAsiento(); });
    menu_emergente->addSeparator();
    menu_emergente->addAction(QStringLiteral("Sumar los datos que vamos a seleccionar "), this, [this] { ModoSuma = -1; });
    menu_emergente->addAction(QStringLiteral("Borrado datos e importes seleccionados"), this, [this] { borraSuma(); });
    AbreDocumento = [this] {
        YfkCTdocAdo w(this);
        w.exec();
    };

    for (QLineEdit* e : { mayini, subctaini, fechai, fechaf })
        tecleaSobre(e);
    connect(CmdK, &QPushButton::clicked, this, [this] {
        if (m_tagK == QLatin1String("TITU"))
            enterMayini();
        else if (m_tagK == QLatin1String("SCTA"))
            enterSubctaini();
    });
    connect(SSCommand1, &QPushButton::clicked, this, &YfkCTextAdo::aceptaCuenta);
    connect(Meteengrid, &QPushButton::clicked, this, &YfkCTextAdo::recalcula);
    connect(Cerrar, &QPushButton::clicked, Picture1, &QWidget::hide);
    connect(Seleccionar, &QPushButton::clicked, Picture1, &QWidget::show);
    connect(MasCtas, &QPushButton::clicked, this, [this] {
        PanelCTAS->show();
        mayini->setFocus();
    });
    connect(VeteaListar, &QPushButton::clicked, this, &YfkCTextAdo::listar);
    connect(Salir, &QPushButton::clicked, this, &YfkCTextAdo::salir);

    // Load.
    CuentaInicial = DatosConsulta().CodigoConsulta.trimmed();
    if (!CuentaInicial.isEmpty()) {
        PanelCTAS->hide();
        CuentaElegida = CuentaInicial;
        mayini->setText(CuentaInicial.left(k.LongTit4));
        subctaini->setText(CuentaInicial.mid(k.LongTit4));
    }
    GnArrayFlexYfkExtracto(Layout);
    m_colDebe = columna(137);
    m_colHaber = columna(138);
    m_colTotales = m_colDebe;
    preparaRejilla(QStringLiteral("PANEX"));
    if (DatosConsulta().EjerDeConsulta.isEmpty())
        DatosConsulta().EjerDeConsulta = Estado().EjerDeTrabajo;
    if (!CuentaInicial.isEmpty()) {
        Extracto(DatosConsulta().CodigoConsulta, FechaDesdeListado(), FechaHastaListado());
        MasCtas->hide();
    } else {
        DaPeriodoDefecto();
        VeteaListar->setEnabled(false);
    }
    fechai->setText(FechaCorta(FechaDesdeListado()));
    fechaf->setText(FechaCorta(FechaHastaListado()));
    mayini->setMaxLength(qMax(k.LongTit4, 1));
    subctaini->setMaxLength(qMax(k.LongCdCt - k.LongTit4, 1));
    CerrarAlActivar = false;
}

bool YfkCTextAdo::Extracto(QString codigo, const QDate& desde, const QDate& hasta)
{
    while (codigo.endsWith(QLatin1Char(' ')))
        codigo.chop(1);
    SumaMovimientos = Importe();
    RejaFL->setRowCount(0);
    RejaFL2->item(0, 1)->setText(QString());
    RejaFL2->item(0, 2)->setText(QString());
    borraSuma();
    const std::optional<QDate> iniActu = LeeFecha(Constantes().FechaIniEjerActu);
    const bool anterior = iniActu && desde < *iniActu;
    const QString anno = AnnoSumasExtracto(desde);
    if (!anterior)
        DatosConsulta().EjerDeConsulta = anno;
    const std::optional<SaldoInicialCuenta> saldo = LeeSaldoInicial(codigo, anno, desde);
    if (!saldo) {
        MuestraMensaje(QStringLiteral("No se encontraron subcuentas que cumplieran la condicion indicada"), vbCritical,
            QStringLiteral("!! ATENCION!!"));
        CerrarAlActivar = true;
        return false;
    }
    CerrarAlActivar = false;
    SaldoInicial = saldo->saldo;
    PandocuTX->setText(CuentaElegida + QStringLiteral("  ") + saldo->nombreCuenta);
    RejaFL->setUpdatesEnabled(false);
    RejaFL->setRowCount(1);
    FilaConsulta inicial;
    for (int c = 1; c <= Layout.ultima(); ++c)
        inicial.insert(Layout.fila(c).e1.toInt(), QString(36, QChar(0x00B7)));
    inicial[101] = QStringLiteral("MOD");
    inicial[139] = FormateaImporte(SaldoInicial);
    inicial[122] = QStringLiteral("Saldo Anterior");
    inicial[130] = FechaLarga(desde);
    ponFila(0, inicial);
    Importe acumulado = SaldoInicial;
    Seleccion = SeleccionExtracto(codigo, desde, hasta);
    int movimientos = 0;
    const bool leido = RecorreMovtos(Estado().ConexionDalVex, Seleccion, [&](const QSqlRecord& r) {
        FilaConsulta f;
        EscribeCamposMovto(r, f);
        const std::optional<Importe> pts = ImporteMovto(r);
        if (EsDebe(r)) {
            if (pts) {
                f[137] = FormateaImporte(*pts);
                SumaMovimientos += *pts;
                acumulado += *pts;
            } else if (r.value(QStringLiteral("DoH")).isNull()) {
                f[137] = FormateaImporte(Importe());
            }
        } else if (pts) {
            f[138] = FormateaImporte(*pts);
            SumaMovimientos -= *pts;
            acumulado -= *pts;
        }
        f[139] = FormateaImporte(acumulado);
        const int fila = RejaFL->rowCount();
        RejaFL->setRowCount(fila + 1);
        ponFila(fila, f);
        ++movimientos;
        return true;
    });
    if (!leido)
        MuestraErrorProducido();
    if (movimientos > 0) {
        // Rows up to the index 20 (the title row counted).
        if (RejaFL->rowCount() <= 20)
            RejaFL->setRowCount(21);
    } else if (anterior) {
        MuestraMensaje(QStringLiteral(" No se incluyeron registros"), vbCritical, QStringLiteral("error"));
    }
    if (RejaFL->rowCount() + 1 < 14) {
        const int desdeFila = RejaFL->rowCount();
        RejaFL->setRowCount(14);
        for (int f = desdeFila; f < 14; ++f)
            RejaFL->setItem(f, 0, new QTableWidgetItem(QStringLiteral(" ")));
    }
    RejaFL->setUpdatesEnabled(true);
    RejaFL2->item(0, 0)->setText(QStringLiteral("        Saldo de la cuenta --> ") + PandocuTX->text());
    SumaMovimientos = SaldoInicial + SumaMovimientos;
    if (SumaMovimientos >= Importe())
        RejaFL2->item(0, 1)->setText(FormateaImporte(SumaMovimientos));
    else
        RejaFL2->item(0, 2)->setText(FormateaImporte(-SumaMovimientos));
    vaciaMatrizSuma();
    return true;
}

void YfkCTextAdo::activa()
{
    if (CerrarAlActivar) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    DatosConsulta().CodigoConsulta = CuentaInicial;
    if (CuentaInicial.isEmpty())
        mayini->setFocus();
}

void YfkCTextAdo::enterMayini()
{
    if (MayorConsultaValido(mayini))
        subctaini->setFocus();
}

void YfkCTextAdo::enterSubctaini()
{
    const ConstantesDalVex& k = Constantes();
    const QString codigo = mayini->text() + subctaini->text();
    const Base& b = Estado().ConexionDalVex;
    const QVariant cdct = ValorUnico(b,
        QStringLiteral("SELECT CdCt FROM ") + b.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"), { codigo });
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

void YfkCTextAdo::aceptaCuenta()
{
    if (mayini->text().isEmpty() || subctaini->text().isEmpty()) {
        AvisoDatoIncorrecto(QStringLiteral(" Deberán cumplimentarse los datos de Mayor y/o subcuenta"));
        return;
    }
    CerrarAlActivar = !Extracto(mayini->text() + subctaini->text(), FechaDesdeListado(), FechaHastaListado());
    PanelCTAS->hide();
}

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
        if (t != kFechaVacia && !d) {
            fechai->clear();
            return;
        }
        Meteengrid->setFocus();
        if (d && d->day() != 1) {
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
    if (caja == fechai)
        m_fechaAlEntrar = fechai->text();
    else if (caja == mayini)
        m_tagK = QStringLiteral("TITU");
    else if (caja == subctaini)
        m_tagK = QStringLiteral("SCTA");
}

void YfkCTextAdo::dejaCaja(QLineEdit* caja)
{
    if (caja == fechai) {
        std::optional<QDate> d = fechaDe(fechai);
        if (!d)
            return;
        const std::optional<QDate> ante = LeeFecha(Constantes().FechaIniEjerAnte);
        if (ante && *d < *ante) {
            AvisoDatoIncorrecto(QStringLiteral("La fecha no puede ser anterior a ") + Constantes().FechaIniEjerAnte);
            fechai->setText(FechaCorta(*ante));
            fechai->setFocus();
            d = ante;
        }
        if (d->day() != 1) {
            MuestraMensaje(QStringLiteral("El dia será siempre el dia 1"), vbCritical, QStringLiteral("ERROR"));
            fechai->setText(m_fechaAlEntrar);
            return;
        }
        FechaDesdeListado() = *d;
    } else if (caja == fechaf) {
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
    if (!PreparaComodoConsulta(c.TablaComodoListado, CamposComodoEX()))
        return;
    if (!RellenaComodoEX(Seleccion, SaldoInicial, FechaDesdeListado()))
        return;
    if (const std::optional<QDate> d = fechaDe(fechai))
        FechaDesdeListado() = *d;
    if (const std::optional<QDate> d = fechaDe(fechaf))
        FechaHastaListado() = *d;
    c.FechaDesdeListado = FechaDesdeListado();
    c.FechaHastaListado = FechaHastaListado();
    c.CabeceraListado = cabeceraCuenta(mayini->text() + subctaini->text());
    if (Lista)
        Lista(c);
}

void YfkCTextAdo::salir()
{
    ModoSuma = 0;
    DatosConsulta().CodigoConsulta = CuentaInicial;
    accept();
}

} // namespace velmor
