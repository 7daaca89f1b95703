/*
 * Collects the data for a batch of fee invoices, checks them and runs the invoicing. While the
 * user types, change handlers look codes up, write the answers beside the boxes, and switch Undo
 * on and Exit off. Entering a box sets its hint and records in m_busca which search applies, and
 * the search button acts on that. Continue repeats the checks in screen order, stops at the first
 * failure, selects the properties, runs the invoicing and closes the window. The counter found
 * while checking the series is kept in m_cdCntFactura and travels with the other parameters.
 */
#include "settlement/frmFraHonor.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunLimitesFecha.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/FunTeclas.h"
#include "core/Mensajes.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "settlement/FunModHonor.h"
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
#include <QTimer>

namespace velmor
{

namespace
{

// A length setting of zero or less counts as not set, so largo(0, 8) gives 8 and largo(10, 8)
// gives 10.
int largo(int valor, int defecto)
{
    return valor > 0 ? valor : defecto;
}

// Any day of a month gives its last one, leap years included: 10 February 2024 becomes 29 February
// 2024.
QString ultimoDiaDelMes(const QDate& d)
{
    return FechaLarga(QDate(d.year(), d.month(), d.daysInMonth()));
}

} // namespace

frmFraHonor::frmFraHonor(QWidget* parent)
    : BaseVentanaLiq(parent, QStringLiteral("frmFraHonor"), QStringLiteral("Confección de Facturas de Honorarios"))
{
    // The settings first: a missing row is created with its default.
    const QString cdAs = VlrIniAstoFraHonor(QStringLiteral("G"));
    const QString ctaIva = VlrIniCtaIvaHonorarios(QStringLiteral("G"));
    const QString tpcIva = VlrIniTpcIva(QStringLiteral("G"));
    const QString ctaVentas = VlrIniCtaVentasHonorarios(QStringLiteral("G"));
    const QString cdSe = VlrIniSecionDespacho(QStringLiteral("G"));
    construye();
    coloca(0, true);
    const QDate propuesta = FechaPropuestaFraHonor(QDate::currentDate());
    // The date goes in before the series, because writing txtCdCnt fires cambioAsiento, which
    // reads the date box to work out the counter.
    txtFeDoc->setText(ValidaFechaTecleada(FechaLarga(propuesta)));
    txtCdCnt->setText(cdAs);
    // The box is already empty, so setText emits no textChanged; cambioCuenta is called by hand to
    // show that an empty start means from the first property. The same goes for box 2.
    txtCdCt[1]->setText(QString());
    cambioCuenta(1);
    txtCdCt[2]->setText(QString());
    cambioCuenta(2);
    // The period is proposed from the month of the proposed date, not from today's month.
    txtPeriLiq->setText(PeriodoDelMes(propuesta.month()));
    txtTxCo->setText(QStringLiteral("HONORARIOS PROFESIONALES"));
    txtCdCt[3]->setText(ctaIva);
    txtImpto1->setText(tpcIva);
    txtCdCt[4]->setText(ctaVentas);
    txtCdSe->setText(cdSe);
}

void frmFraHonor::construye()
{
    const ConstantesDalVex& k = Constantes();
    frameDatos = creaMarcoDatos("frameDatos");
    QGridLayout* g = rejillaDatos();
    int fila = 0;
    // Adds one row and moves fila on, so the order of the calls below is the order on screen. The
    // answer label is optional: callers with nothing to look up pass nullptr and an empty name.
    const auto campo = [&](const QString& nombre, const QString& etiqueta, int maximo, QLabel** respuesta,
                           const QString& nombreRespuesta) {
        QLineEdit* c = anadeCampo(fila, nombre, etiqueta, maximo);
        if (respuesta) {
            *respuesta = new QLabel(frameDatos);
            (*respuesta)->setObjectName(nombreRespuesta);
            g->addWidget(*respuesta, fila, 2);
        }
        ++fila;
        return c;
    };
    txtFeDoc = campo(QStringLiteral("txtFeDoc"), QStringLiteral(" Fecha de Factura"), 10, nullptr, {});
    // The room left for the series is the document length less the entry code length: with neither
    // setting present, 8 - 2 = 6 characters.
    txtCdCnt = campo(QStringLiteral("txtCdCnt"), QStringLiteral(" Asiento y/o Serie"),
        largo(k.LongCdDo, 8) - largo(k.LongCdAs, 2), &lblTxCnt, QStringLiteral("lblTxCnt"));
    txtCdCt[1] = campo(QStringLiteral("txtCdCt1"), QStringLiteral(" Desde la Finca"), 3, &lblTxCt[1],
        QStringLiteral("lblTxCt1"));
    txtCdCt[2] = campo(QStringLiteral("txtCdCt2"), QStringLiteral(" Hasta la Finca"), 3, &lblTxCt[2],
        QStringLiteral("lblTxCt2"));
    txtPeriLiq = campo(QStringLiteral("txtPeriLiq"), QStringLiteral(" Periodo Liquidacion"), 1, &lblPeriLiq,
        QStringLiteral("lblPeriLiq"));
    const Base& dalvex = Estado().ConexionDalVex;
    // The concept must fit the column it is stored in, so the smaller of setting and column wins:
    // a setting of 30 and a column of 25 give 25. Without a valid connection the size is 0 and the
    // setting, or 20, is used alone.
    const int txCo = dalvex.valida() ? TamanoCampo(dalvex, QStringLiteral("Movtos"), QStringLiteral("TxCo")) : 0;
    txtTxCo = campo(QStringLiteral("txtTxCo"), QStringLiteral(" Concepto Movtos"),
        txCo > 0 ? std::min(largo(k.LongTxCo, 20), txCo) : largo(k.LongTxCo, 20), nullptr, {});
    txtCdCt[3] = campo(QStringLiteral("txtCdCt3"), QStringLiteral(" Cuenta de IVA"), largo(k.LongCdCt, 12),
        &lblTxCt[3], QStringLiteral("lblTxCt3"));
    txtImpto1 = campo(QStringLiteral("txtImpto1"), QStringLiteral(" % de IVA e IRPF"), 5, nullptr, {});
    PonTopeNumero(txtImpto1, { .caracteres = 5 });
    txtCdCt[4] = campo(QStringLiteral("txtCdCt4"), QStringLiteral(" Cuenta de Ventas"), largo(k.LongCdCt, 12),
        &lblTxCt[4], QStringLiteral("lblTxCt4"));
    txtCdSe = campo(QStringLiteral("txtCdSe"), QStringLiteral(" Sección Despacho"), largo(k.LongCdSe, 3), &lblTxSe,
        QStringLiteral("lblTxSe"));

    campoFecha(txtFeDoc);
    connect(txtCdCnt, &QLineEdit::textChanged, this, &frmFraHonor::cambioAsiento);
    // Boxes are numbered from 1 to match the messages and the search keys. n is captured by value,
    // so every connection keeps its own number after the loop ends.
    for (int n = 1; n <= 4; ++n)
        connect(txtCdCt[n], &QLineEdit::textChanged, this, [this, n] { cambioCuenta(n); });
    // Text that TextoPeriodo does not know leaves the label unchanged; the period is judged in
    // sigue.
    connect(txtPeriLiq, &QLineEdit::textChanged, this, [this] {
        MarcaDatosCambiados();
        const QString t = txtPeriLiq->text();
        if (t.isEmpty())
            lblPeriLiq->setText(QStringLiteral("Indicar Periodo de Liquidación"));
        else if (!TextoPeriodo(t).isEmpty())
            lblPeriLiq->setText(TextoPeriodo(t));
    });
    connect(txtTxCo, &QLineEdit::textChanged, this, &frmFraHonor::MarcaDatosCambiados);
    connect(txtImpto1, &QLineEdit::textChanged, this, &frmFraHonor::MarcaDatosCambiados);
    connect(txtCdSe, &QLineEdit::textChanged, this, &frmFraHonor::cambioSeccion);

    auto* botones = new QFrame(this);
    botones->setObjectName(QStringLiteral("frameBotones"));
    auto* hb = new QHBoxLayout(botones);
    anadeBotones(botones, hb, { Boton::Sigue, Boton::Busca, Boton::Undo, Boton::Salir, Boton::Mantenimientos });
    connect(cmdSigue, &QPushButton::clicked, this, &frmFraHonor::sigue);
    connect(cmdUndo, &QPushButton::clicked, this, &frmFraHonor::deshaz);

    lblNormas1 = creaNormas(QStringLiteral("lblNormas1"));
    const PanelProceso proceso = creaProceso([this] { para(); }, true);
    sspProceso = proceso.marco;
    HScroll1 = proceso.barra;
    cmdStop = proceso.parar;
    apila({ frameDatos, botones, lblNormas1, sspProceso });
}

void frmFraHonor::alPrimeraActivacion()
{
    txtFeDoc->setFocus();
    // Filling the boxes in the constructor went through handlers that mark the data as changed.
    // Mode P puts Undo off and Exit on again, so a window just opened counts as untouched.
    PonModoPantalla(QStringLiteral("P"));
    cmdUndo->setEnabled(false);
    cmdSalir->setEnabled(true);
}

void frmFraHonor::PonModoPantalla(const QString& modo)
{
    // The letter is kept because deshaz chooses its step by it.
    m_modo = modo;
    if (modo == QLatin1String("P")) {
        cmdSalir->setEnabled(true);
        cmdBusca->setEnabled(false);
        cmdUndo->setEnabled(false);
        cmdSigue->setEnabled(true);
        frameDatos->setEnabled(true);
        sspProceso->hide();
        adjustSize();
        // Needs frameDatos enabled first, as a disabled box cannot take the focus.
        txtFeDoc->setFocus();
    } else if (modo == QLatin1String("G")) {
        for (QPushButton* b : { cmdSalir, cmdBusca, cmdUndo, cmdSigue })
            b->setEnabled(false);
        frameDatos->setEnabled(false);
        sspProceso->show();
        adjustSize();
    }
}

// Undo and Exit work as a pair: once something has changed, Exit is off and the way out goes
// through Undo. Escape in teclaCampo relies on this to choose its target.
void frmFraHonor::MarcaDatosCambiados()
{
    cmdUndo->setEnabled(true);
    cmdSalir->setEnabled(false);
}

void frmFraHonor::cambioAsiento()
{
    MarcaDatosCambiados();
    // An unreadable date is passed on as a null QDate, so the series can be looked up while the
    // date is still incomplete.
    const AsientoFraHonor a = ControlaAsientoYContador(txtCdCnt->text(), LeeFecha(txtFeDoc->text()).value_or(QDate()));
    // Kept for parametros, which hands it to the invoicing.
    m_cdCntFactura = a.cdCntFactura;
    lblTxCnt->setText(a.mensaje.isEmpty() ? a.txCnt : a.mensaje);
    lblNormas1->setText(lblTxCnt->text());
}

// Serves four boxes: 1 and 2 hold property codes that are first turned into an account code, 3 and
// 4 hold the account code itself. All of them end in the same lookup by CdCt.
void frmFraHonor::cambioCuenta(int n)
{
    MarcaDatosCambiados();
    const QString t = txtCdCt[n]->text();
    QString cuenta = t;
    if (n <= 2) {
        // An empty end of the range is a valid answer, not a missing one: it leaves that side
        // open, so no lookup is made.
        if (t.isEmpty()) {
            const QString m = n == 1 ? QStringLiteral("Desde la Primera Finca") : QStringLiteral("Hasta la Ultima Finca");
            lblNormas1->setText(m);
            lblTxCt[n]->setText(m);
            return;
        }
        lblNormas1->setText(n == 1 ? QStringLiteral("Indicar Código Finca Inicial") : QStringLiteral("Indicar Código Finca Final"));
        // Properties have their own accounts, so the typed code is joined to the property ledger
        // prefix to get the code to look for.
        cuenta = CodigoCuentaFinca(Mayores().MayorFinca, t);
    } else if (t.size() <= largo(Constantes().LongTit4, 4)) {
        // Codes up to the length of a level 4 heading are too short to look up. With the default
        // of 4, 4770 still shows the hint and the fifth character starts the search.
        const QString m = n == 3 ? QStringLiteral("Indicar Código de la Cuenta de IVA")
                                 : QStringLiteral("Indicar Código de la Cuenta de Ventas");
        lblNormas1->setText(m);
        lblTxCt[n]->setText(m);
        return;
    }
    const Base& dalvex = Estado().ConexionDalVex;
    std::optional<QVariantList> fila;
    // False is a failed query and leaves the labels as they were; true with an empty fila is an
    // account that does not exist.
    if (!fincas::PrimeraFila(dalvex,
            QStringLiteral("SELECT TxCt FROM ") + dalvex.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
            { cuenta }, fila)) {
        MuestraErrorProducido();
        return;
    }
    // Indexed directly by n; the blank first entry is there because box numbers start at 1.
    static const char* const faltas[] = { "", "Cuenta Finca Inicial Inexistente", "Cuenta Finca Final Inexistente",
        "Cuenta de IVA Inexistente", "Cuenta de Ventas Inexistente" };
    QString texto;
    if (!fila)
        texto = QString::fromUtf8(faltas[n]);
    else if (fila->value(0).isNull())
        texto = QStringLiteral("Cuenta con Nombre Nulo");
    else if (n == 3 && fila->value(0).toString().isEmpty())
        texto = QStringLiteral("Cuenta de IVA con Nombre Vacio");
    else
        texto = fila->value(0).toString();
    lblTxCt[n]->setText(texto);
    lblNormas1->setText(texto);
}

void frmFraHonor::cambioSeccion()
{
    MarcaDatosCambiados();
    const QString t = txtCdSe->text();
    // The section is looked up only at full length: with the default of 3, two characters show the
    // hint and the third starts the query.
    if (t.size() < largo(Constantes().LongCdSe, 3)) {
        lblTxSe->setText(QStringLiteral("Indicar Sección de Ventas"));
        lblNormas1->setText(lblTxSe->text());
        return;
    }
    const Base& dalvex = Estado().ConexionDalVex;
    std::optional<QVariantList> fila;
    if (!fincas::PrimeraFila(dalvex,
            QStringLiteral("SELECT TxSe FROM ") + dalvex.tabla(QStringLiteral("Secion")) + QStringLiteral(" WHERE CdSe = ?"),
            { t }, fila)) {
        MuestraErrorProducido();
        return;
    }
    if (!fila) {
        lblTxSe->setText(QStringLiteral("Sección de Ventas Inexistente en Contabilidad"));
    } else if (fila->value(0).isNull()) {
        lblTxSe->setText(QStringLiteral("Sección de Ventas con Nombre Nulo en Contabilidad"));
    } else if (fila->value(0).toString().isEmpty()) {
        lblTxSe->setText(QStringLiteral("Sección de Ventas con Nombre Vacio en Contabilidad"));
    } else {
        lblTxSe->setText(fila->value(0).toString());
        lblNormas1->setText(lblTxSe->text());
    }
}

void frmFraHonor::entra(QLineEdit* c)
{
    // Correcting the text below can fire a change handler that switches Exit off. The state is
    // saved so that just entering a box does not count as an edit for Exit.
    const bool salir = cmdSalir->isEnabled();
    QString busca;
    QString ayuda;
    if (c == txtFeDoc) {
        const QString f = FormateaFechaCorta(c->text());
        if (f != c->text())
            c->setText(f);
        ayuda = QStringLiteral("Indicar Fecha del Asiento de Facturación");
    } else if (c == txtCdCnt) {
        busca = QStringLiteral("CdAs");
        ayuda = QStringLiteral("Indicar Serie o Contador de las Facturas");
    } else if (c == txtCdCt[1] || c == txtCdCt[2]) {
        const int n = c == txtCdCt[1] ? 1 : 2;
        // The final digit is the index into txtCdCt, and busca reads it back from there; a new key
        // for these boxes must keep that form.
        busca = QStringLiteral("CdFin") + QString::number(n);
        ayuda = n == 1 ? QStringLiteral("Indicar Código Finca Inicial") : QStringLiteral("Indicar Código Finca Final");
    } else if (c == txtCdCt[3] || c == txtCdCt[4]) {
        const int n = c == txtCdCt[3] ? 3 : 4;
        busca = QStringLiteral("CdCta") + QString::number(n);
        ayuda = n == 3 ? QStringLiteral("Indicar Código de la Cuenta de IVA")
                       : QStringLiteral("Indicar Código de la Cuenta de Ventas");
    } else if (c == txtPeriLiq) {
        ayuda = QStringLiteral("Indicar Periodo de la Liquidación");
    } else if (c == txtTxCo) {
        ayuda = QStringLiteral("Indicar Concepto de la Factura de Honorarios");
    } else if (c == txtImpto1) {
        // Text that cannot be read as an amount becomes 0 on entry, so the user starts from a
        // number.
        if (!LeeImporte(c->text(), 4))
            c->setText(QStringLiteral("0"));
        ayuda = QStringLiteral("Indicar % IVA para la Factura de Honorarios");
    } else if (c == txtCdSe) {
        busca = QStringLiteral("CdSe");
        ayuda = QStringLiteral("Indicar Código de la Sección de Ventas");
    }
    if (c == txtFeDoc || c == txtImpto1)
        cmdSalir->setEnabled(salir);
    marcaEntrada(c);
    // An empty key means the box has no search, and the button is switched off with it.
    m_busca = busca;
    cmdBusca->setEnabled(!busca.isEmpty());
    lblNormas1->setText(ayuda);
}

// Gives the box that Enter goes to, in screen order. The section is the last one and gets nullptr;
// teclaCampo handles it before calling here.
QLineEdit* frmFraHonor::siguiente(QLineEdit* c) const
{
    if (c == txtFeDoc)
        return txtCdCnt;
    if (c == txtCdCnt)
        return txtCdCt[1];
    if (c == txtCdCt[1])
        return txtCdCt[2];
    if (c == txtCdCt[2])
        return txtPeriLiq;
    if (c == txtPeriLiq)
        return txtTxCo;
    if (c == txtTxCo)
        return txtCdCt[3];
    if (c == txtCdCt[3])
        return txtImpto1;
    if (c == txtImpto1)
        return txtCdCt[4];
    if (c == txtCdCt[4])
        return txtCdSe;
    return nullptr;
}

bool frmFraHonor::teclaFecha(QKeyEvent* k)
{
    QLineEdit* c = txtFeDoc;
    // Reads the first character without a test, so the key must carry text; teclaCampo has already
    // let keys without any go by.
    TeclaCampoFecha(c, k->text().at(0).unicode(), valorEntrada(c));
    return true;
}

// True means the key is finished with, false passes it to the line edit. Each printable key is
// filtered and inserted here, so the box does not add it a second time.
bool frmFraHonor::teclaCampo(QLineEdit* c, QKeyEvent* k)
{
    const QString entrada = valorEntrada(c);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter does not leave an invalid date.
        if (c == txtFeDoc && !EsFecha(c->text()))
            return true;
        if (c == txtCdSe) {
            // A blank section holds the focus; anything else goes on to Continue, where the code
            // is checked.
            if (!c->text().trimmed().isEmpty())
                cmdSigue->setFocus();
            return true;
        }
        if (QLineEdit* s = siguiente(c))
            s->setFocus();
        return true;
    }
    // With the text unchanged, Escape leaves for whichever of Undo and Exit is enabled. With
    // changed text it stays, and entra marks the entry again, so the next Escape finds no
    // difference and leaves.
    if (k->key() == Qt::Key_Escape) {
        if (c->text() == entrada) {
            (cmdUndo->isEnabled() ? cmdUndo : cmdSalir)->setFocus();
        } else {
            // Codes put their value on entry back; the others keep their text.
            const bool codigo = c == txtCdCnt || c == txtCdSe || c == txtCdCt[1] || c == txtCdCt[2]
                || c == txtCdCt[3] || c == txtCdCt[4];
            if (codigo)
                c->setText(entrada);
            entra(c);
        }
        return true;
    }
    if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    const QChar ch = k->text().at(0);
    // True when the next character would replace everything: the box is empty or fully selected.
    // The filters and the length test below depend on it.
    const bool todo = c->text().isEmpty() || c->selectedText().size() == c->text().size();
    if (c == txtFeDoc)
        return teclaFecha(k);
    if (c == txtCdCt[1] || c == txtCdCt[2] || c == txtCdCt[3] || c == txtCdCt[4]) {
        QString t = c->text();
        // The filter receives t to rewrite and returns the character still to be inserted, or 0
        // for none.
        const int r = FiltraTeclaCuenta(
            ch.unicode(), t, todo, largo(Constantes().LongTit4, 4), largo(Constantes().LongCdCt, 12));
        // setText leaves the cursor at the end, so the character in r lands after the rewritten
        // text.
        if (t != c->text())
            c->setText(t);
        if (r != 0)
            c->insert(QString(QChar(r)));
        return true;
    }
    if (c == txtImpto1) {
        const int r = FiltraTeclaImporte(ch.unicode(), c->text(), 2, todo, true, TopeAlTeclear(c));
        if (r != 0)
            c->insert(QString(QChar(r)));
        return true;
    }
    // The period is a single letter, so a second one is swallowed unless the first is selected.
    if (c == txtPeriLiq && !c->text().isEmpty() && !c->hasSelectedText())
        return true;
    // A full box accepts a character only when its whole text is selected and will be replaced.
    if (!todo && c->text().size() >= c->maxLength())
        return true;
    // Upper case is forced so that m arrives as M, the form the period message asks for.
    c->insert(ch.toUpper());
    return true;
}

void frmFraHonor::busca()
{
    if (m_busca.isEmpty())
        return;
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.tipoCampo = QStringLiteral("TEXTO");
    QLineEdit* caja = nullptr;
    if (m_busca == QLatin1String("CdAs")) {
        // Replaces the whole request, including the connection and field type set above, which
        // serve the section and account searches.
        p = peticionAsientos();
        caja = txtCdCnt;
    } else if (m_busca == QLatin1String("CdSe")) {
        p.tabla = QStringLiteral("Secion");
        p.campos = QStringLiteral("Recno, CdSe, TxSe");
        p.campoOrden = QStringLiteral("CdSe");
        p.operador = QStringLiteral("Like");
        p.valorDesde = txtCdSe->text();
        caja = txtCdSe;
    } else {
        // Takes the box number from the end of the key: CdCta3 gives 3, the VAT account, and
        // CdFin2 gives 2, the last property.
        caja = txtCdCt[m_busca.right(1).toInt()];
        if (m_busca.startsWith(QLatin1String("CdFin"))) {
            // Properties are not searched through the accounts table, although their boxes share
            // the array with the account boxes.
            buscaFinca(caja);
            return;
        }
        p.tabla = QStringLiteral("Cuenta");
        p.campos = QStringLiteral("Recno, CdCt, TxCt, CtaSgte, Nif ");
        p.campoOrden = QStringLiteral("CdCt");
        p.operador = QStringLiteral("Like");
        p.valorDesde = caja->text();
    }
    buscaRegistro(p, caja);
}

void frmFraHonor::deshaz()
{
    // Steps back one mode at a time: G to M, M to P. From P the step back is leaving the window,
    // after a question. The text of the boxes is not restored.
    if (m_modo == QLatin1String("M")) {
        PonModoPantalla(QStringLiteral("P"));
        return;
    }
    if (m_modo == QLatin1String("G")) {
        PonModoPantalla(QStringLiteral("M"));
        return;
    }
    if (PreguntaFinPrograma())
        done(QDialog::Rejected);
}

void frmFraHonor::para()
{
    if (!PreguntaInterrumpeListado())
        return;
    m_sigue = false;
    PonModoPantalla(QStringLiteral("M"));
}

// Copies the boxes as they stand, without checking them. The date would be null if unreadable, and
// the counter is the one from the last series check, so sigue calls this after its checks.
ParametrosFraHonor frmFraHonor::parametros() const
{
    ParametrosFraHonor p;
    p.fecha = LeeFecha(txtFeDoc->text()).value_or(QDate());
    p.periodo = txtPeriLiq->text();
    p.desde = txtCdCt[1]->text();
    p.hasta = txtCdCt[2]->text();
    p.cdAs = txtCdCnt->text();
    p.cdCntFactura = m_cdCntFactura;
    p.ctaIva = txtCdCt[3]->text();
    p.ctaVentas = txtCdCt[4]->text();
    p.cdSe = txtCdSe->text();
    p.txCo = txtTxCo->text();
    p.tpcIva = txtImpto1->text();
    return p;
}

void frmFraHonor::sigue()
{
    // The invoice date.
    const QString fe = txtFeDoc->text();
    const auto fecha = LeeFecha(fe);
    if (!fecha) {
        lblNormas1->setText(QStringLiteral("Indicar Fecha Logica para la Confeccionar Facturas"));
        aviso(lblNormas1->text(), txtFeDoc);
        return;
    }
    // Compares text, not dates, so the box must hold the month's last day exactly as FechaLarga
    // writes it: 30 January is refused and 31 January passes.
    if (fe != ultimoDiaDelMes(*fecha)) {
        lblNormas1->setText(QStringLiteral("La Fecha Indicada no corresponde a un Fin de Mes"));
        aviso(lblNormas1->text(), txtFeDoc);
        return;
    }
    if (!FechaDentroLimites(fe, QString())) {
        lblNormas1->clear();
        txtFeDoc->setFocus();
        return;
    }
    // Checked again with the accepted date, since the earlier answer came from whatever the date
    // box held when the series was typed.
    const AsientoFraHonor a = ControlaAsientoYContador(txtCdCnt->text(), *fecha);
    if (!a.mensaje.isEmpty()) {
        lblTxCnt->setText(a.mensaje);
        lblNormas1->setText(a.mensaje);
        aviso(a.mensaje, txtCdCnt);
        return;
    }
    m_cdCntFactura = a.cdCntFactura;
    lblTxCnt->setText(a.txCnt);
    // Goes in screen order and stops at the first box that fails, so the user gets one message and
    // the focus in the right place.
    for (int n = 1; n <= 4; ++n) {
        const QString m = ControlaFincaYCuenta(n, txtCdCt[n]->text());
        if (!m.isEmpty()) {
            lblNormas1->setText(m);
            aviso(m, txtCdCt[n]);
            return;
        }
    }
    // Zero months is how an unknown or empty period is recognised.
    if (MesesPorPeriodo(txtPeriLiq->text()) == 0) {
        const QString m = QStringLiteral("Indicar Periodo de Liquidación: 'M', 'B', 'T', 'C', 'S' o 'A'");
        lblNormas1->setText(m);
        aviso(m, txtPeriLiq);
        return;
    }
    if (txtTxCo->text().isEmpty()) {
        lblNormas1->setText(QStringLiteral("Indicar Concepto Contable de la Factura de Honorarios"));
        aviso(lblNormas1->text(), txtTxCo);
        return;
    }
    if (txtImpto1->isEnabled()) {
        const QString m = ControlaPorcentajeImpuesto(txtImpto1->text());
        if (!m.isEmpty()) {
            lblNormas1->setText(m);
            aviso(m, txtImpto1, 6, 4);
            return;
        }
    }
    const QString se = ControlaSeccionVentas(txtCdSe->text());
    if (!se.isEmpty()) {
        // Entering the field writes its hint; the reason goes over it.
        txtCdSe->setFocus();
        lblNormas1->setText(se);
        return;
    }

    const ParametrosFraHonor p = parametros();
    QList<FincaAFacturar> seleccion;
    // False ends the attempt before the mode changes, so the boxes remain ready for another try.
    const bool si = BuscaFincasAFacturar(p, seleccion, [this](const QString& t) { lblNormas1->setText(t); });
    if (!si)
        return;
    PonModoPantalla(QStringLiteral("G"));
    m_sigue = true;
    m_corriendo = true;
    setEnabled(false);
    PunteroEspera(true);
    AvisosFraHonor avisos;
    avisos.normas = [this](const QString& t) { lblNormas1->setText(t); };
    avisos.progreso = [this](int v) {
        HScroll1->setValue(v);
        // Lets the bar and the labels repaint during the run while keys and clicks are held back.
        // Qt does not discard those events; they are delivered later.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Reads the member at the moment of the call, not a copy taken at the start, so m_sigue has to
    // be set to true before the run.
    avisos.sigue = [this] { return m_sigue; };
    const FinFraHonor fin = ConfeccionaFacturasHonorarios(p, seleccion, avisos);
    quitaEspera();
    setEnabled(true);
    m_corriendo = false;
    // An abandoned run gets entry mode back first; the window is then closed whichever way the run
    // ended.
    if (fin == FinFraHonor::Abandonada)
        PonModoPantalla(QStringLiteral("P"));
    close();
}

} // namespace velmor
