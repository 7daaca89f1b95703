#include "settlement/frmContaLiq.h"

#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "settlement/FunContaLiq.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/PanelProceso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

const char* const kAlEntrar = "valorEntrada";

} // namespace

frmContaLiq::frmContaLiq(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmContaLiq"));
    setWindowTitle(QStringLiteral("CONTALIQ (Antes Impresión de Preliquidaciones)"));
    construye();
    ColocaFormulario(this, 1);
}

void frmContaLiq::construye()
{
    frameInicial = new QGroupBox(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* g = new QGridLayout(frameInicial);
    const auto campo = [&](const char* nombre, const QString& etiqueta, int fila, int maximo) {
        auto* c = new QLineEdit(frameInicial);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setMaxLength(maximo);
        // A code or a date shows whole.
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(
                               maximo >= 10 ? QStringLiteral("__/__/____") : QString(maximo, QLatin1Char('0')))
            + 14);
        c->installEventFilter(this);
        g->addWidget(new QLabel(etiqueta, frameInicial), fila, 0);
        g->addWidget(c, fila, 1);
        return c;
    };
    const auto etiqueta = [&](const char* nombre, int fila, int col) {
        auto* l = new QLabel(frameInicial);
        l->setObjectName(QString::fromLatin1(nombre));
        g->addWidget(l, fila, col);
        return l;
    };
    txtCdFin = campo("txtCdFin", QStringLiteral(" Cód. Finca"), 0, 3);
    lblTxFin = etiqueta("lblTxFin", 0, 2);
    lblTxFin->setMinimumWidth(lblTxFin->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('N'))));
    g->addWidget(new QLabel(QStringLiteral(" Nº de Columnas de la Finca"), frameInicial), 1, 0);
    lblNdCols = etiqueta("lblNdCols", 1, 1);
    txtTipLiq = campo("txtTipLiq", QStringLiteral(" Tipo Liquid"), 2, 1);
    lblTipLiq = etiqueta("lblTipLiq", 2, 2);
    txtFeDoc = campo("txtFeDoc", QStringLiteral(" Fecha Liq."), 3, 10);
    g->setColumnStretch(2, 1);
    txtFeDoc->setText(QStringLiteral("__/__/____"));
    lblNdCols->setText(QStringLiteral("X"));
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmContaLiq::cambioFinca);
    connect(txtTipLiq, &QLineEdit::textChanged, this, &frmContaLiq::cambioTipo);
    connect(txtFeDoc, &QLineEdit::textChanged, this, &frmContaLiq::cambioFecha);
    cambioFinca();
    cambioTipo();

    frameBotones = new QFrame(this);
    frameBotones->setObjectName(QStringLiteral("frameBotones"));
    auto* hb = new QHBoxLayout(frameBotones);
    const auto boton = [&](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, frameBotones);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        hb->addWidget(b);
        return b;
    };
    cmdSigue = boton("cmdSigue", QStringLiteral("&Continuar"));
    cmdBusca = boton("cmdBusca", QStringLiteral("&Buscar"));
    cmdSalir = boton("cmdSalir", QStringLiteral("&Salir"));
    cmdMnuMntos = boton("cmdMnuMntos", QStringLiteral("&Mantenimientos"));
    connect(cmdSigue, &QPushButton::clicked, this, &frmContaLiq::sigue);
    connect(cmdBusca, &QPushButton::clicked, this, &frmContaLiq::busca);
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });

    const PanelProceso proceso = CreaPanelProceso(this);
    sspProceso = proceso.marco;
    HScroll1 = proceso.barra;
    cmdStop = proceso.parar;
    HScroll1->setAlignment(Qt::AlignCenter);
    connect(cmdStop, &QPushButton::clicked, this, &frmContaLiq::para);

    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    lblNormas->setFrameShape(QFrame::Panel);
    lblNormas->setFrameShadow(QFrame::Sunken);

    auto* v = new QVBoxLayout(this);
    v->addWidget(frameInicial);
    v->addWidget(frameBotones);
    v->addWidget(lblNormas);
    v->addWidget(sspProceso);
    v->setSizeConstraint(QLayout::SetFixedSize);
}

void frmContaLiq::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    PonModoContaLiq(QStringLiteral("P"));
}

void frmContaLiq::closeEvent(QCloseEvent* e)
{
    if (m_corriendo) {
        e->ignore();
        return;
    }
    GrabaPosicionForm(this);
    QDialog::closeEvent(e);
}

void frmContaLiq::PonModoContaLiq(const QString& modo)
{
    if (modo == QLatin1String("G")) {
        sspProceso->show();
        frameInicial->setEnabled(false);
        frameBotones->setEnabled(false);
        for (QPushButton* b : { cmdBusca, cmdSalir, cmdSigue })
            b->setEnabled(false);
        adjustSize();
    } else if (modo == QLatin1String("P")) {
        frameInicial->setEnabled(true);
        frameBotones->setEnabled(true);
        sspProceso->hide();
        cmdBusca->setEnabled(false);
        cmdSalir->setEnabled(true);
        cmdSigue->setEnabled(true);
        adjustSize();
        txtCdFin->setFocus();
    }
}

void frmContaLiq::cambioFinca()
{
    const QString cd = txtCdFin->text();
    if (cd.isEmpty()) {
        lblNdCols->setText(QStringLiteral("X"));
        lblTxFin->setText(QStringLiteral("Indicar Código de la Finca"));
        if (lblNormas)
            lblNormas->setText(lblTxFin->text());
        return;
    }
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    if (!fincas::PrimeraFila(kum,
            QStringLiteral("SELECT NdCols, FeFraHono FROM ") + kum.tabla(QStringLiteral("Finca"))
                + QStringLiteral(" WHERE CdFin = ?"),
            { cd }, fila)) {
        MuestraErrorProducido();
        return;
    }
    if (!fila) {
        lblTxFin->setText(QStringLiteral("Finca ") + cd + QStringLiteral(" INEXISTENTE"));
        lblNdCols->setText(QStringLiteral("X"));
    } else {
        lblNdCols->setText(fila->value(0).toString());
        if (!fila->value(1).isNull() && FechaDe(fila->value(1)).isValid()) {
            txtFeDoc->setText(FechaLarga(FechaDe(fila->value(1))));
            txtTipLiq->setText(QStringLiteral("O"));
        }
        const Base& d = Estado().ConexionDalVex;
        if (!fincas::PrimeraFila(d,
                QStringLiteral("SELECT TxCt FROM ") + d.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
                { CodigoCuentaFinca(Mayores().MayorFinca, cd) }, fila)) {
            MuestraErrorProducido();
            return;
        }
        lblTxFin->setText(!fila  ? QStringLiteral("Desaparecida Cuenta Cliente Finca ") + cd
                : fila->value(0).isNull() ? QStringLiteral("Cuenta Finca ") + cd + QStringLiteral(" con valor NULO")
                                          : fila->value(0).toString());
    }
    lblNormas->setText(lblTxFin->text());
}

void frmContaLiq::cambioTipo()
{
    const QString t = txtTipLiq->text();
    lblTipLiq->setText(t.isEmpty()             ? QStringLiteral("Indicar Tipo de Liquidación")
            : t == QLatin1String("O") ? QStringLiteral("Liquidación Ordinaria")
            : t == QLatin1String("E") ? QStringLiteral("Liquidación Extraordinaria")
            : t == QLatin1String("D") ? QStringLiteral("Liquidación de Deposito")
                                      : QStringLiteral("Solo 'O'rdinaria, 'E'xtraordinaria o 'D'eposito"));
}

void frmContaLiq::cambioFecha()
{
    if (m_enCambioFecha)
        return;
    m_enCambioFecha = true;
    CambioCampoFecha(txtFeDoc, txtFeDoc->property(kAlEntrar).toString());
    m_enCambioFecha = false;
}

void frmContaLiq::entra(QLineEdit* c)
{
    if (c == txtFeDoc) {
        const QString f = FormateaFechaCorta(c->text());
        if (f != c->text())
            c->setText(f);
    }
    cmdBusca->setEnabled(c == txtCdFin);
    c->selectAll();
    c->setProperty(kAlEntrar, c->text());
    lblNormas->setText(c == txtCdFin       ? QStringLiteral("Indicar Código de la Finca")
            : c == txtTipLiq ? QStringLiteral("Indicar Tipo de Liquidación")
                             : QStringLiteral("Indicar Fecha en la que se realizó la Factura de Honorarios"));
}

bool frmContaLiq::eventFilter(QObject* o, QEvent* e)
{
    auto* c = qobject_cast<QLineEdit*>(o);
    if (!c || c->parent() != frameInicial)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        entra(c);
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
        return false;
    }
    if (e->type() == QEvent::FocusOut && c == txtFeDoc) {
        const QString t = ValidaFechaTecleada(c->text());
        if (t != c->text())
            c->setText(t);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString entrada = c->property(kAlEntrar).toString();
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        (c == txtCdFin ? static_cast<QWidget*>(txtTipLiq)
                : c == txtTipLiq ? static_cast<QWidget*>(txtFeDoc)
                                 : static_cast<QWidget*>(cmdSigue))
            ->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        if (c->text() == entrada) {
            cmdSalir->setFocus();
        } else {
            if (c != txtFeDoc)
                c->setText(entrada);
            entra(c);
        }
        return true;
    }
    if (k->key() == Qt::Key_F4) {
        if (cmdBusca->isEnabled())
            busca();
        return true;
    }
    if (c == txtFeDoc && !k->text().isEmpty()) {
        TeclaCampoFecha(c, k->text().at(0).unicode(), entrada);
        return true;
    }
    if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    const QChar ch = k->text().at(0).toUpper();
    if (c == txtCdFin)
        return !ch.isDigit();
    if (c == txtTipLiq) {
        if (QStringLiteral("OED").contains(ch))
            c->insert(QString(ch));
        return true;
    }
    return false;
}

void frmContaLiq::sigue()
{
    const ControlContaLiq r = ControlaFincaContaLiq(txtCdFin->text(), txtTipLiq->text(), txtFeDoc->text());
    if (!r.mensaje.isEmpty()) {
        const bool fecha = r.campo == ControlContaLiq::Fecha;
        MuestraCaja(Enmarca(r.mensaje, 6, fecha ? 5 : 4), vbInformation, r.mensaje);
        (fecha ? txtFeDoc : r.campo == ControlContaLiq::Tipo ? txtTipLiq : txtCdFin)->setFocus();
        return;
    }
    ParametrosContaLiq p { txtCdFin->text(), txtTipLiq->text(), *LeeFecha(txtFeDoc->text()), txtFeDoc->text() };
    lblNormas->setText(QStringLiteral("Busca Movimientos de la Liquidación"));
    const auto movimientos = BuscaMovimientosLiquidacion(p.cdFin, p.tipo, p.fechaLiq);
    if (!movimientos) {
        MuestraErrorProducido();
        txtCdFin->setFocus();
        return;
    }
    if (movimientos->isEmpty()) {
        const QString m = QStringLiteral("No existen Movimientos para contabilizar la liquidación");
        MuestraCaja(Enmarca(m, 4, 6), vbInformation, m);
        txtCdFin->setFocus();
        return;
    }
    const QString n = QStringLiteral("Encontrados ") + QString::number(movimientos->size())
        + QStringLiteral(" Movimientos de Liquidación");
    if (MuestraCaja(SaltosDeLinea(6) + n + SaltosDeLinea(7) + QStringLiteral("SI -> Correcto: Continua el Programa")
                + SaltosDeLinea(2) + QStringLiteral("NO -> Cambiar Finca, Tipo o Fecha") + SaltosDeLinea(5),
            vbYesNo + vbQuestion + vbDefaultButton2, n)
        != vbYes) {
        txtCdFin->setFocus();
        return;
    }
    m_corriendo = true;
    setEnabled(false);
    PonModoContaLiq(QStringLiteral("G"));
    AvisosContaLiq avisos;
    avisos.normas = [this](const QString& t) {
        lblNormas->setText(t);
        lblNormas->repaint();
    };
    avisos.progreso = [this](int v) { HScroll1->setValue(v); };
    ContabilizaLiquidacion(p, *movimientos, avisos);
    setEnabled(true);
    m_corriendo = false;
    PonModoContaLiq(QStringLiteral("P"));
}

void frmContaLiq::busca()
{
    if (const QString cdFin = BuscaCodigoFinca(); !cdFin.isEmpty())
        txtCdFin->setText(cdFin);
    txtCdFin->setFocus();
}

void frmContaLiq::para()
{
    if (!PreguntaInterrumpeListado())
        return;
    QApplication::processEvents();
    PonModoContaLiq(QStringLiteral("P"));
}

} // namespace velmor
