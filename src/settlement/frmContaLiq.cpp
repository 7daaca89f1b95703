/*
 * Takes the key of a settlement (property code, type and date) and posts that settlement's
 * movements. Change handlers look up the property and describe the type while the user types, and
 * a property with an invoice date also proposes the date and the type. Continue then follows one
 * straight path: check the key, fetch the movements, ask for confirmation, post and return to
 * entry. The list counted in the question is the same one handed to the posting, with no second
 * read in between. Modes P and G decide which controls can be used.
 */
#include "settlement/frmContaLiq.h"

#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "settlement/FunContaLiq.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace velmor
{

frmContaLiq::frmContaLiq(QWidget* parent)
    : BaseVentanaLiq(parent, QStringLiteral("frmContaLiq"), QStringLiteral("CONTALIQ (Antes Impresión de Preliquidaciones)"))
{
    construye();
    coloca(1);
    abreComodos(QStringLiteral("    No se puede realizar el listado"));
}

void frmContaLiq::construye()
{
    frameInicial = creaMarcoDatos("frameInicial");
    QGridLayout* g = rejillaDatos();
    txtCdFin = anadeCampo(0, QStringLiteral("txtCdFin"), QStringLiteral(" Cód. Finca"), 3, true);
    lblTxFin = anadeEtiqueta(0, 2, "lblTxFin");
    // Room for forty wide letters is reserved now, so a name of ordinary length arriving later
    // does not have to widen the window.
    lblTxFin->setMinimumWidth(lblTxFin->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('N'))));
    g->addWidget(new QLabel(QStringLiteral(" Nº de Columnas de la Finca"), frameInicial), 1, 0);
    lblNdCols = anadeEtiqueta(1, 1, "lblNdCols");
    txtTipLiq = anadeCampo(2, QStringLiteral("txtTipLiq"), QStringLiteral(" Tipo Liquid"), 1, true);
    lblTipLiq = anadeEtiqueta(2, 2, "lblTipLiq");
    txtFeDoc = anadeCampo(3, QStringLiteral("txtFeDoc"), QStringLiteral(" Fecha Liq."), 10, true);
    g->setColumnStretch(2, 1);
    txtFeDoc->setText(QStringLiteral("__/__/____"));
    lblNdCols->setText(QStringLiteral("X"));
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmContaLiq::cambioFinca);
    connect(txtTipLiq, &QLineEdit::textChanged, this, &frmContaLiq::cambioTipo);
    campoFecha(txtFeDoc);
    // Both boxes start empty and no textChanged has fired, so the handlers are called by hand to
    // write the first hints. lblNormas is only created further down, which is why the empty branch
    // of cambioFinca tests it.
    cambioFinca();
    cambioTipo();

    frameBotones = new QFrame(this);
    frameBotones->setObjectName(QStringLiteral("frameBotones"));
    auto* hb = new QHBoxLayout(frameBotones);
    anadeBotones(frameBotones, hb, { Boton::Sigue, Boton::Busca, Boton::Salir, Boton::Mantenimientos });
    connect(cmdSigue, &QPushButton::clicked, this, &frmContaLiq::sigue);

    const PanelProceso proceso = creaProceso([this] { para(); });
    sspProceso = proceso.marco;
    HScroll1 = proceso.barra;
    cmdStop = proceso.parar;
    creaNormas();
    apila({ frameInicial, frameBotones, lblNormas, sspProceso });
}

void frmContaLiq::alPrimeraActivacion()
{
    PonModoContaLiq(QStringLiteral("P"));
}

void frmContaLiq::PonModoContaLiq(const QString& modo)
{
    if (modo == QLatin1String("G")) {
        sspProceso->show();
        frameInicial->setEnabled(false);
        frameBotones->setEnabled(false);
        // In Qt a button disabled by itself stays disabled when its frame is enabled again, so
        // mode P has to set each of these explicitly.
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
        // Comes after frameInicial is enabled, because Qt gives no focus to a disabled widget.
        txtCdFin->setFocus();
    }
}

// Runs on every change of the code, not on leaving the box: typing 012 looks up 0, 01 and 012 in
// turn.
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
    std::optional<QVariantList> fila;
    // A false return means the read failed and lblTxFin is left alone; true with an empty fila
    // means there is no such property.
    if (!LeeFincaLiquidacion(cd, fila, lblNdCols))
        return;
    if (!fila) {
        lblTxFin->setText(QStringLiteral("Finca ") + cd + QStringLiteral(" INEXISTENTE"));
    } else {
        // A property with an invoice date proposes that date and type O. Writing the type fires
        // cambioTipo, which refreshes its label. Without a date both boxes keep what they had.
        if (const auto f = FechaFacturaFinca(*fila)) {
            txtFeDoc->setText(FechaLarga(*f));
            txtTipLiq->setText(QStringLiteral("O"));
        }
        // fila is reused here: from now on it holds the row of the property's account, with the
        // name in column 0, and no longer the property itself.
        if (!LeeCuentaFinca(cd, fila))
            return;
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

void frmContaLiq::entra(QLineEdit* c)
{
    if (c == txtFeDoc) {
        // The date is tidied before marcaEntrada, so the entry value that Escape compares against
        // is the tidied text.
        const QString f = FormateaFechaCorta(c->text());
        if (f != c->text())
            c->setText(f);
    }
    cmdBusca->setEnabled(c == txtCdFin);
    marcaEntrada(c);
    lblNormas->setText(c == txtCdFin       ? QStringLiteral("Indicar Código de la Finca")
            : c == txtTipLiq ? QStringLiteral("Indicar Tipo de Liquidación")
                             : QStringLiteral("Indicar Fecha en la que se realizó la Factura de Honorarios"));
}

// True means the key has been dealt with here; false leaves it to the line edit. Enter walks from
// property to type, date and Continue.
bool frmContaLiq::teclaCampo(QLineEdit* c, QKeyEvent* k)
{
    const QString entrada = valorEntrada(c);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        (c == txtCdFin ? static_cast<QWidget*>(txtTipLiq)
                : c == txtTipLiq ? static_cast<QWidget*>(txtFeDoc)
                                 : static_cast<QWidget*>(cmdSigue))
            ->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        // An edited code takes two presses to leave: the first restores it, the second finds no
        // difference and goes to Exit. The date is not restored.
        if (c->text() == entrada) {
            cmdSalir->setFocus();
        } else {
            if (c != txtFeDoc)
                c->setText(entrada);
            entra(c);
        }
        return true;
    }
    // Stands before the Backspace test because Backspace carries text too, and in the date box it
    // must reach TeclaCampoFecha.
    if (c == txtFeDoc && !k->text().isEmpty()) {
        TeclaCampoFecha(c, k->text().at(0).unicode(), entrada);
        return true;
    }
    if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    const QChar ch = k->text().at(0).toUpper();
    // The result is inverted: a digit returns false so that the box inserts it, and other
    // printable characters are swallowed.
    if (c == txtCdFin)
        return !(ch >= u'0' && ch <= u'9');
    if (c == txtTipLiq) {
        // Inserted by hand because the box would keep the letter as typed: o has to go in as O,
        // the form cambioTipo compares with.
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
    // The date is dereferenced without a test, so this line depends on the control above having
    // stopped a date that LeeFecha cannot read.
    ParametrosContaLiq p { txtCdFin->text(), txtTipLiq->text(), *LeeFecha(txtFeDoc->text()), txtFeDoc->text(), r.revLiq };
    lblNormas->setText(QStringLiteral("Busca Movimientos de la Liquidación"));
    PunteroEspera(true);
    const auto movimientos = BuscaMovimientosLiquidacion(p.cdFin, p.tipo, p.fechaLiq);
    PunteroEspera(false);
    // No value means the search failed; an empty list, handled next, means it worked and found
    // nothing.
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
    // The second button is the default, so a hasty Enter answers NO and nothing is posted.
    if (MuestraCaja(SaltosDeLinea(6) + n + SaltosDeLinea(7) + QStringLiteral("SI -> Correcto: Continua el Programa")
                + SaltosDeLinea(2) + QStringLiteral("NO -> Cambiar Finca, Tipo o Fecha") + SaltosDeLinea(5),
            vbYesNo + vbQuestion + vbDefaultButton2, n)
        != vbYes) {
        txtCdFin->setFocus();
        return;
    }
    m_corriendo = true;
    setEnabled(false);
    PunteroEspera(true);
    PonModoContaLiq(QStringLiteral("G"));
    AvisosContaLiq avisos;
    avisos.normas = [this](const QString& t) {
        // The posting runs inside this slot, so the event loop is not there to paint the label;
        // repaint draws it at once.
        lblNormas->setText(t);
        lblNormas->repaint();
    };
    avisos.progreso = [this](int v) { HScroll1->setValue(v); };
    ContabilizaLiquidacion(p, *movimientos, avisos);
    quitaEspera();
    // The window is enabled before going back to P, since that mode ends by giving the focus to
    // txtCdFin.
    setEnabled(true);
    m_corriendo = false;
    PonModoContaLiq(QStringLiteral("P"));
}

void frmContaLiq::busca()
{
    buscaFinca(txtCdFin);
}

void frmContaLiq::para()
{
    if (!PreguntaInterrumpeListado())
        return;
    QApplication::processEvents();
    PonModoContaLiq(QStringLiteral("P"));
}

} // namespace velmor
