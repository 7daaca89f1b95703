/*
 * Changes the fees of a range of properties, either by a percentage or by putting one amount in
 * place of another. graba() checks the codes and figures, gathers the work into m_seleccion, asks
 * for confirmation and calls PreparaPantalla("G"), which runs the change while two bars show its
 * progress. That run ends before the call returns and leaves its result in m_hecho, which graba()
 * gives back; success closes the window and failure returns it to entry. In txtPts, boxes 0 and 1
 * are the present and the new amount and box 2 is the percentage, an order the helpers and the
 * event filter rely on.
 */
#include "settlement/frmModHonor.h"

#include "accounting/ConstantesDalVex.h"
#include "core/FunSemaforo.h"
#include "core/FunTeclas.h"
#include "core/Mensajes.h"
#include "shell/Enlaces.h"
#include "shell/PanelProceso.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// The percentage's box reads what its checks refuse (more than two decimals) and the
// amounts' boxes the base currency's decimals.
std::optional<Importe> leePts(const QString& texto, int caja)
{
    return caja == 2 ? LeeImporte(texto, 4) : LeeImporte(texto);
}

// Writes a percentage with two decimals and a comma, whatever the system's locale: 3,5 becomes
// "3,50". Text that cannot be read becomes "0,00".
QString porcentajeTexto(const QString& texto)
{
    const Importe p = leePts(texto, 2).value_or(Importe());
    return QString::number(p.redondea(2).aDouble(), 'f', 2).replace(u'.', u',');
}

} // namespace

frmModHonor::frmModHonor(QWidget* parent)
    : BaseVentanaLiq(parent, QStringLiteral("frmModHonor"),
        QStringLiteral("Modificacion de Honorarios. MODIFICA AUTOMATICAMENTE LA FINCA"))
{
    construye();
    coloca(1);
}

void frmModHonor::construye()
{
    frameInicial = new QGroupBox(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* g = new QGridLayout(frameInicial);
    const char* etiquetas[2] = { "Desde Finca", "Hasta Finca" };
    for (int i = 0; i < 2; ++i) {
        txtCdFin[i] = new QLineEdit(frameInicial);
        txtCdFin[i]->setObjectName(QStringLiteral("txtCdFin%1").arg(i));
        txtCdFin[i]->setMaxLength(3);
        txtCdFin[i]->setToolTip(QStringLiteral("Codigo de la Finca"));
        lblTxFin[i] = new QLabel(frameInicial);
        lblTxFin[i]->setObjectName(QStringLiteral("lblTxFin%1").arg(i));
        // Room for forty wide letters, so the layout does not shift as the property names change.
        lblTxFin[i]->setMinimumWidth(lblTxFin[i]->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('N'))));
        g->addWidget(new QLabel(QString::fromLatin1(etiquetas[i]), frameInicial), i, 0);
        g->addWidget(txtCdFin[i], i, 1);
        g->addWidget(lblTxFin[i], i, 2, 1, 3);
        txtCdFin[i]->installEventFilter(this);
        connect(txtCdFin[i], &QLineEdit::textChanged, this, [this, i] { cambioFinca(i); });
    }
    opcModHonor[0] = new QRadioButton(QStringLiteral("Por Porcentaje"), frameInicial);
    opcModHonor[1] = new QRadioButton(QStringLiteral("Por Importe"), frameInicial);
    for (int i = 0; i < 3; ++i) {
        txtPts[i] = new QLineEdit(frameInicial);
        txtPts[i]->setObjectName(QStringLiteral("txtPts%1").arg(i));
        // The cap is the typing's: the amount format may write more. The percentage's
        // counts characters, the amounts' digits.
        PonTopeNumero(txtPts[i], i == 2 ? TopeNumero { .caracteres = 5 } : TopeNumero { .cifras = 8 });
        txtPts[i]->setText(i == 2 ? QStringLiteral("0.00") : QStringLiteral("0"));
        // All three boxes start disabled and no option is chosen; eligeModo enables those of the
        // option the user clicks.
        txtPts[i]->setEnabled(false);
        txtPts[i]->setAlignment(Qt::AlignRight);
        txtPts[i]->installEventFilter(this);
    }
    for (int i = 0; i < 2; ++i) {
        opcModHonor[i]->setObjectName(QStringLiteral("opcModHonor%1").arg(i));
        connect(opcModHonor[i], &QRadioButton::clicked, this, [this, i] { eligeModo(i); });
    }
    g->addWidget(opcModHonor[0], 2, 0, 1, 2, Qt::AlignLeft);
    g->addWidget(opcModHonor[1], 2, 3, 1, 2, Qt::AlignLeft);
    // The percentage, box 2, goes under the left option and the two amounts under the right one,
    // the present amount above the new one.
    g->addWidget(txtPts[2], 3, 0, 1, 2);
    g->addWidget(txtPts[0], 3, 3, 1, 2);
    g->addWidget(txtPts[1], 4, 3, 1, 2);
    auto* lbl4 = new QLabel(QStringLiteral("Con Importe = al Superior, MODIFICARÁ con el Importe Inferior"), frameInicial);
    lbl4->setObjectName(QStringLiteral("lbl4"));
    auto* lbl5 = new QLabel(QStringLiteral("Ceros Arriba y Abajo, indica deseo de NO modificar ese Campo"), frameInicial);
    lbl5->setObjectName(QStringLiteral("lbl5"));
    g->addWidget(lbl4, 5, 0, 1, 5);
    g->addWidget(lbl5, 6, 0, 1, 5);

    frameBotones = new QFrame(this);
    frameBotones->setObjectName(QStringLiteral("frameBotones"));
    auto* hb = new QHBoxLayout(frameBotones);
    anadeBotones(frameBotones, hb, { Boton::Graba, Boton::Busca, Boton::Mantenimientos, Boton::Salir });
    cmdGraba->setToolTip(QStringLiteral("Graba los datos del Aisento Nuevo y/o Modificado"));
    cmdBusca->setToolTip(QStringLiteral("Busquedas en el Campo Actual"));
    cmdMnuMntos->setToolTip(QStringLiteral("Mantenimiento de Ficheros"));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    connect(cmdGraba, &QPushButton::clicked, this, [this] { graba(); });

    creaNormas();

    sspProceso = new QFrame(this);
    sspProceso->setObjectName(QStringLiteral("sspProceso"));
    sspProceso->setFrameShape(QFrame::Panel);
    auto* vp = new QVBoxLayout(sspProceso);
    vp->addWidget(new QLabel(QStringLiteral("Procesando ...    Espere un momento, por favor."), sspProceso));
    for (int i = 0; i < 2; ++i) {
        hsb[i] = new QProgressBar(sspProceso);
        hsb[i]->setObjectName(QStringLiteral("hsb%1").arg(i));
        hsb[i]->setRange(0, 100);
        hsb[i]->setFormat(i == 0 ? QStringLiteral("F=%v%") : QStringLiteral("P=%v%"));
        hsb[i]->setAlignment(Qt::AlignCenter);
        vp->addWidget(hsb[i]);
    }
    AnimaPanelProceso(sspProceso, 3600, true);
    sspProceso->hide();

    apila({ frameInicial, frameBotones, lblNormas, sspProceso });
    // Nothing has changed the codes yet, so the labels for the open range are filled by hand.
    cambioFinca(0);
    cambioFinca(1);
}

void frmModHonor::alPrimeraActivacion()
{
    PreparaPantalla(QStringLiteral("P"));
}

// "P" gives the window back to the user. "G" locks it and runs the whole change before returning,
// and needs the m_seleccion that graba() has prepared.
void frmModHonor::PreparaPantalla(const QString& modo)
{
    const bool entrada = modo == QLatin1String("P");
    sspProceso->setVisible(!entrada);
    frameInicial->setEnabled(entrada);
    frameBotones->setEnabled(entrada);
    if (entrada) {
        cmdSalir->setEnabled(true);
        cmdGraba->setEnabled(true);
        cmdBusca->setEnabled(false);
        m_codigoBusca = -1;
        adjustSize();
        txtCdFin[0]->setFocus();
        return;
    }
    if (modo != QLatin1String("G") || !m_seleccion)
        return;
    adjustSize();
    // Lets the progress panel be painted before the long run starts.
    QApplication::processEvents();
    CambioHonorarios c;
    // The figures are read again from the boxes. graba() has already checked those of the chosen
    // option, so the zero fallback matters only for the other one.
    c.porPorcentaje = opcModHonor[0]->isChecked();
    c.porcentaje = leePts(txtPts[2]->text(), 2).value_or(Importe()).aDouble();
    c.actual = leePts(txtPts[0]->text(), 0).value_or(Importe());
    c.nuevo = leePts(txtPts[1]->text(), 1).value_or(Importe());
    // Stays true just while the change runs, since the progress calls below let events through in
    // the middle of it.
    m_corriendo = true;
    PunteroEspera(true);
    const bool hecho = ModificaHonorarios(*m_seleccion, c, [this](int f, int p) {
        hsb[0]->setValue(f);
        hsb[1]->setValue(p);
        // The bars are repainted, but clicks and keys are held back, so the user cannot start
        // anything else during the run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    quitaEspera();
    m_corriendo = false;
    // Set before closing, because graba() returns it after this call comes back.
    m_hecho = hecho;
    if (hecho)
        close();
    else
        PreparaPantalla(QStringLiteral("P"));
}

// Shows the name of the property beside its code. An empty code stands for an open end of the
// range, and graba() treats it the same way.
void frmModHonor::cambioFinca(int i)
{
    // The end follows the start: typing "012" above also puts "012" below, so a wider range needs
    // the end typed afterwards. setText fires this method for the second box, which updates its
    // label; changing the end never touches the start.
    if (i == 0 && txtCdFin[1]->text() != txtCdFin[0]->text()) {
        txtCdFin[1]->setText(txtCdFin[0]->text());
    }
    const QString cd = txtCdFin[i]->text();
    if (cd.isEmpty()) {
        lblTxFin[i]->setText(i == 0 ? QStringLiteral("Desde la Primera") : QStringLiteral("Hasta la Ultima"));
        return;
    }
    const auto r = CompruebaFincaHonorarios(cd);
    // No result means the read failed. A code that is merely not valid comes back with its own
    // text, which goes into the label.
    if (!r) {
        MuestraErrorProducido();
        return;
    }
    lblTxFin[i]->setText(r->texto);
}

// Notes which code box busca() should fill and the text that Escape will put back.
void frmModHonor::entraCodigo(int i)
{
    cmdBusca->setEnabled(true);
    m_codigoBusca = i;
    txtCdFin[i]->selectAll();
    m_valorEntrada[i] = txtCdFin[i]->text();
    lblNormas->setText(i == 0 ? QStringLiteral("Indicar Código de la Finca INICIAL")
                              : QStringLiteral("Indicar Código de la Finca FINAL"));
}

// Swaps the formatted amount for a plain number that is easy to edit; text that cannot be read
// becomes "0".
void frmModHonor::entraImporte(int i)
{
    cmdBusca->setEnabled(false);
    m_codigoBusca = -1;
    const auto n = leePts(txtPts[i]->text(), i);
    txtPts[i]->setText(n ? NumeroPlano(*n) : QStringLiteral("0"));
    txtPts[i]->selectAll();
    // Taken after the rewrite, so Escape compares with what the user really saw on entering. Slots
    // 0 and 1 of m_valorEntrada belong to the codes and 2 to 4 to the figures.
    m_valorEntrada[2 + i] = txtPts[i]->text();
}

// The counterpart of entraImporte: formats the figure when the box is left, so the checks in
// graba() must be able to read the formatted text. What cannot be read turns into zero.
void frmModHonor::saleImporte(int i)
{
    if (i == 2) {
        txtPts[i]->setText(porcentajeTexto(txtPts[i]->text()));
        return;
    }
    txtPts[i]->setText(FormateaImporte(leePts(txtPts[i]->text(), i).value_or(Importe())));
}

// The boxes are enabled before the focus is set, because a disabled box cannot take it. The values
// of the other option stay in their boxes.
void frmModHonor::eligeModo(int i)
{
    const bool porImporte = i == 1;
    txtPts[0]->setEnabled(porImporte);
    txtPts[1]->setEnabled(porImporte);
    txtPts[2]->setEnabled(!porImporte);
    (porImporte ? txtPts[0] : txtPts[2])->setFocus();
}

bool frmModHonor::eventFilter(QObject* o, QEvent* e)
{
    // At most one of the two indexes is set, and it tells which box the event belongs to; both at
    // -1 means some other widget.
    int codigo = -1;
    int importe = -1;
    for (int i = 0; i < 2; ++i)
        if (o == txtCdFin[i])
            codigo = i;
    for (int i = 0; i < 3; ++i)
        if (o == txtPts[i])
            importe = i;
    if (codigo < 0 && importe < 0)
        return QDialog::eventFilter(o, e);
    auto* caja = static_cast<QLineEdit*>(o);
    if (e->type() == QEvent::FocusIn) {
        if (codigo >= 0)
            entraCodigo(codigo);
        else
            entraImporte(importe);
        // Selected again once the current event is over, since a mouse click that brings the focus
        // would place the cursor and drop the selection. The timer is tied to the box and dies
        // with it.
        QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
        return false;
    }
    if (e->type() == QEvent::FocusOut && importe >= 0) {
        saleImporte(importe);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (teclaBusca(k))
        return true;
    // Editing and movement keys go to the box untouched, before the filters for typed characters.
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Left
        || k->key() == Qt::Key_Right || k->key() == Qt::Key_Home || k->key() == Qt::Key_End
        || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        return false;
    // Enter jumps back and forth between the two codes and goes from the present amount to the new
    // one; from the new amount or the percentage it goes to Save.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (codigo >= 0)
            txtCdFin[1 - codigo]->setFocus();
        else if (importe == 0)
            txtPts[1]->setFocus();
        else
            cmdGraba->setFocus();
        return true;
    }
    // The percentage is box 2, so its entry value is in slot 4.
    const int indice = codigo >= 0 ? codigo : 2 + importe;
    // The first Escape puts the entry value back; another one, with nothing changed, moves to
    // Exit.
    if (k->key() == Qt::Key_Escape) {
        if (caja->text() != m_valorEntrada[indice]) {
            caja->setText(m_valorEntrada[indice]);
            caja->selectAll();
        } else {
            cmdSalir->setFocus();
        }
        return true;
    }
    const QString t = k->text();
    if (t.isEmpty())
        return false;
    if (codigo >= 0)
        return !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9');
    // Also true for an empty box, where both lengths are zero.
    const bool todo = caja->selectedText().size() == caja->text().size();
    const int decimales = importe == 2 ? 2 : Constantes().NdDeciMonedaBase;
    // Zero refuses the key. A character other than the one typed is a replacement and has to be
    // inserted by hand; the same character is left for the box to type.
    const int pasa = FiltraTeclaImporte(t.at(0).unicode(), caja->text(), decimales, todo, true, TopeAlTeclear(caja));
    if (pasa == 0)
        return true;
    if (pasa != t.at(0).unicode()) {
        caja->insert(QString(QChar(pasa)));
        return true;
    }
    return false;
}

void frmModHonor::busca()
{
    // The target is the last code box entered, not the widget with the focus, which may be the
    // search button by now. After a figure's box it is -1 and nothing is searched.
    if (m_codigoBusca < 0)
        return;
    buscaFinca(txtCdFin[m_codigoBusca]);
}

// Returns false every time, so a check can show its message and leave in one statement. foco may
// be null, and a disabled box is not given the focus.
bool frmModHonor::aviso(const QString& texto, QWidget* foco)
{
    MuestraMensaje(texto, vbInformation);
    if (foco && foco->isEnabled())
        foco->setFocus();
    return false;
}

bool frmModHonor::graba()
{
    // An empty code passes as an open end; a code that was typed must be valid.
    for (int i = 0; i < 2; ++i) {
        const QString cd = txtCdFin[i]->text();
        if (cd.isEmpty())
            continue;
        const auto r = CompruebaFincaHonorarios(cd);
        if (!r) {
            MuestraErrorProducido();
            return false;
        }
        if (!r->valida)
            return aviso(r->texto, txtCdFin[i]);
    }
    const bool porPorcentaje = opcModHonor[0]->isChecked();
    if (porPorcentaje) {
        // Refuses in turn what cannot be read, zero, and more than two decimals. A negative
        // percentage passes these checks, unlike a negative amount.
        const auto p = leePts(txtPts[2]->text(), 2);
        if (!p)
            return aviso(QStringLiteral("Indicar % de Variación"), txtPts[2]);
        if (p->esCero())
            return aviso(QStringLiteral("Indicar % de aumento de Honorarios"), txtPts[2]);
        if (!PorcentajeDosDecimales(*p))
            return aviso(TextoVariacionDosDecimales(), txtPts[2]);
    } else {
        Importe v[2];
        for (int i = 0; i < 2; ++i) {
            const auto n = leePts(txtPts[i]->text(), i);
            if (!n)
                return aviso(QStringLiteral("Indicar Cantidad, aunque sea CERO"), txtPts[i]);
            if (*n < Importe())
                return aviso(QStringLiteral("Las Cantidades no deben ser negativas"), txtPts[i]);
            v[i] = *n;
        }
        // Only both amounts at zero are refused; a single zero is allowed. With no option chosen
        // yet, both boxes still hold "0" and this message appears too, with the focus on the first
        // code because the amounts are disabled.
        if (v[0].esCero() && v[1].esCero())
            return aviso(QStringLiteral("Si no se desea realizar modificaciones, SALIR DEL PROGRAMA"),
                txtPts[0]->isEnabled() ? static_cast<QWidget*>(txtPts[0]) : txtCdFin[0]);
        // A new amount below the present one needs a confirmation, with No as the default: 100 to
        // 80 asks, 0 to 50 does not.
        if (v[1] < v[0]) {
            const QString q = QStringLiteral("¿Se van a Disminuir los Honorarios?");
            if (MuestraCaja(SaltosDeLinea(7) + q + SaltosDeLinea(7) + QStringLiteral("Si, se Disminuyen los Honorarios")
                        + SaltosDeLinea(2) + QStringLiteral("No, se Repiten las Digitaciones"),
                    vbYesNo + vbQuestion + vbDefaultButton2, q)
                != vbYes) {
                txtPts[0]->setFocus();
                return false;
            }
        }
    }
    PunteroEspera(true);
    lblNormas->setText(QStringLiteral("Busca los Datos Solicitados"));
    // Gathered before the question, so it can state how many owners and properties will change,
    // and the run then works on this same selection.
    m_seleccion = SeleccionaHonorarios(txtCdFin[0]->text(), txtCdFin[1]->text());
    PunteroEspera(false);
    if (!m_seleccion) {
        MuestraErrorProducido();
        return false;
    }
    if (m_seleccion->fincas.isEmpty()) {
        // An empty selection is dropped, so that PreparaPantalla("G") has nothing to run on.
        m_seleccion.reset();
        return aviso(QStringLiteral("No se ha seleccionado Ninguna Finca"), nullptr);
    }
    if (m_seleccion->propietarios == 0) {
        m_seleccion.reset();
        return aviso(QStringLiteral("No se ha seleccionado Ningún Propietario"), nullptr);
    }
    const QString q = QStringLiteral("¿Confecciona Modificaciones en ") + QString::number(m_seleccion->propietarios)
        + QStringLiteral(" Propietarios de ") + QString::number(m_seleccion->fincas.size()) + QStringLiteral(" Fincas?");
    lblNormas->setText(q);
    // No is the default here as well. Answering it changes nothing, and the next Save gathers a
    // new selection.
    if (MuestraCaja(SaltosDeLinea(6) + q + SaltosDeLinea(6), vbYesNo + vbQuestion + vbDefaultButton2, q) != vbYes)
        return false;
    PreparaPantalla(QStringLiteral("G"));
    return m_hecho;
}

} // namespace velmor
