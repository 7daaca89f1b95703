/*
 * Turns a typed property code into a filled window and the filled window back into a record to
 * save. A change of the code loads the property and its ledger account, the account fills the tax
 * id boxes, and their change in turn loads the fiscal data. Text written by the program fires the
 * same change handlers as text typed by the user, so each load ends by switching the save button
 * off again. The enabled state of that button stands for unsaved input, and the enabled state of
 * the account frame tells editing from code entry.
 */
#include "properties/frmFinca.h"

#include "accounting/ConstantesDalVex.h"
#include "core/FunFechas.h"
#include "properties/TeclaBuscaEscape.h"
#include "shell/CampoFecha.h"
#include "core/Mensajes.h"
#include "properties/FunMayoresFinca.h"
#include "shell/FunVentanas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velmor
{

frmFinca::frmFinca(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFinca"));
    setWindowTitle(QStringLiteral("Mantenimiento del Fichero de Fincas"));
    construye();
    dimensiona();
    // An empty code: its look-up shows the defaults of a new property.
    txtCdFin->clear();
    // Clearing a box that is already empty emits no textChanged, so the look-up is called by hand.
    cambioCodigo();
    adjustSize();
    ColocaFormulario(this, 2);
}

// Needs every box and button to exist already, since it connects and filters them through their
// pointers.
void frmFinca::conecta()
{
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmFinca::cambioCodigo);
    connect(txtCdCt, &QLineEdit::textChanged, this, &frmFinca::cambioCuenta);
    connect(txtCdSe, &QLineEdit::textChanged, this, &frmFinca::cambioSeccion);
    for (int n = 0; n < 4; ++n)
        connect(txtNif[n], &QLineEdit::textChanged, this, [this, n] { cambioNif(n); });
    // Slots 1 to 8 hold the due dates of the services and 9 to 11 the settlement dates; slot 0 has
    // no box.
    for (int n = 1; n <= 11; ++n)
        connect(txtFechas[n], &QLineEdit::textChanged, this, [this, n] { cambioFecha(n); });
    // These boxes have no look-up of their own, so their change just marks the record. The
    // section, account and date handlers mark it themselves.
    QList<QLineEdit*> marcan { txtNumero[0], txtNumero[1], txtNumero[2], txtNumero[3], txtPeriLiq, txtFaseLiq,
        txtProvFon, txtResLegal };
    for (int i = 1; i <= 8; ++i)
        marcan << txtServi[i] << txtPresi[i] << txtTxCol[i] << txtToCol[i];
    for (QLineEdit* c : marcan)
        connect(c, &QLineEdit::textChanged, this, &frmFinca::MarcaModificado);
    connect(txtObserva, &QPlainTextEdit::textChanged, this, &frmFinca::MarcaModificado);
    connect(sstDatos, &QTabWidget::currentChanged, this, &frmFinca::cambioPagina);

    connect(cmdNew, &QPushButton::clicked, this, &frmFinca::nuevo);
    connect(cmdMod, &QPushButton::clicked, this, &frmFinca::modifica);
    connect(cmdGraba, &QPushButton::clicked, this, &frmFinca::graba);
    connect(cmdAnula, &QPushButton::clicked, this, &frmFinca::anula);
    connect(cmdUndo, &QPushButton::clicked, this, &frmFinca::deshaz);
    connect(cmdBusca, &QPushButton::clicked, this, &frmFinca::busca);
    connect(cmdMntoCuentas, &QPushButton::clicked, this, &frmFinca::mantenimientoCuentas);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);

    // Boxes whose focus, keys and mouse pass through eventFilter. The label is among them for its
    // mouse press, which unlocks the settlement phase.
    QList<QWidget*> cajas { txtCdFin, txtCdSe, txtNumero[0], txtNumero[1], txtNumero[2], txtPeriLiq,
        txtFaseLiq, txtProvFon, txtResLegal, txtObserva, lblFaseLiq };
    for (int i = 1; i <= 11; ++i)
        cajas << txtFechas[i];
    for (int i = 1; i <= 8; ++i)
        cajas << txtServi[i] << txtPresi[i];
    for (QWidget* c : cajas)
        c->installEventFilter(this);
    // Buttons are filtered too, so that F4 also searches while one of them has the focus.
    for (QPushButton* b :
        { cmdNew, cmdMod, cmdGraba, cmdAnula, cmdUndo, cmdBusca, cmdSalir, cmdMnuMntos, cmdMntoCuentas })
        b->installEventFilter(this);
}

void frmFinca::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the starting state is set the first time and later
    // shows leave the current mode alone.
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    // The accounts window is offered only where the program has one.
    cmdMntoCuentas->setEnabled(bool(abreCuenta));
    frameDtsEco->setEnabled(false);
    frameCodigo->setEnabled(true);
    txtCdFin->setFocus();
}

// Accepting, rejecting and closing a visible dialog all end here, so the position is stored on
// each of these ways out, before the base class hides the window.
void frmFinca::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

void frmFinca::keyPressEvent(QKeyEvent* e)
{
    if (!TeclaBuscaOEscape(e, cmdBusca, [this] { busca(); }))
        QDialog::keyPressEvent(e);
}

// QLineEdit emits textChanged only when the text really differs, so writing an equal value runs no
// look-up and marks nothing.
void frmFinca::ponTexto(QLineEdit* c, const QString& texto)
{
    c->setText(texto);
}

// Each box that changes here fires its handler and may enable the save button; cambioCodigo, the
// caller, disables it afterwards. Account and tax id boxes are not written here, as they follow
// from the account code.
void frmFinca::muestra(const PantallaFinca& p)
{
    ponTexto(txtCdSe, p.SeConFin);
    ponTexto(txtNumero[0], p.Sufijo);
    ponTexto(txtNumero[1], p.NdPropi);
    ponTexto(txtNumero[2], p.ToHonor);
    ponTexto(txtNumero[3], p.NdCols);
    lblNdColsAnte->setText(p.NdColsAnte);
    ponTexto(txtPeriLiq, p.PeriLiq);
    ponTexto(txtFechas[9], p.FeIniLiq);
    ponTexto(txtFechas[10], p.FeFinLiq);
    ponTexto(txtFechas[11], p.FeFraHono);
    ponTexto(txtFaseLiq, p.FaseLiq);
    for (int i = 1; i <= 8; ++i) {
        ponTexto(txtTxCol[i], p.TxCol[i]);
        ponTexto(txtToCol[i], p.ToCol[i]);
        ponTexto(txtFechas[i], p.VtoSrv[i]);
        ponTexto(txtServi[i], p.Servi[i]);
        ponTexto(txtPresi[i], p.Presi[i]);
    }
    ponTexto(txtProvFon, p.TxProvFon);
    ponTexto(txtResLegal, p.TxResLegal);
    txtObserva->setPlainText(p.Observa);
}

// Counterpart of muestra: a field added to one must be added to the other, or it is lost between
// loading and saving. The texts are taken raw, without parsing or checking.
PantallaFinca frmFinca::pantalla() const
{
    PantallaFinca p;
    p.CdFin = txtCdFin->text();
    p.SeConFin = txtCdSe->text();
    p.Sufijo = txtNumero[0]->text();
    p.NdPropi = txtNumero[1]->text();
    p.ToHonor = txtNumero[2]->text();
    p.NdCols = txtNumero[3]->text();
    p.NdColsAnte = lblNdColsAnte->text();
    p.PeriLiq = txtPeriLiq->text();
    p.FeIniLiq = txtFechas[9]->text();
    p.FeFinLiq = txtFechas[10]->text();
    p.FeFraHono = txtFechas[11]->text();
    p.FaseLiq = txtFaseLiq->text();
    for (int i = 1; i <= 8; ++i) {
        p.TxCol[i] = txtTxCol[i]->text();
        p.ToCol[i] = txtToCol[i]->text();
        p.VtoSrv[i] = txtFechas[i]->text();
        p.Servi[i] = txtServi[i]->text();
        p.Presi[i] = txtPresi[i]->text();
    }
    p.TxProvFon = txtProvFon->text();
    p.TxResLegal = txtResLegal->text();
    p.Observa = txtObserva->toPlainText();
    // Empty when the look-up of the code found no stored property.
    p.Leido = m_ciclo;
    return p;
}

CuentaEnPantalla frmFinca::cuentaEnPantalla() const
{
    CuentaEnPantalla c;
    c.CdCt = txtCdCt->text();
    c.Banco = txtBanco->text();
    c.DirAge = txtDirAge->text();
    c.PobBco = txtPobBco->text();
    for (int i = 0; i < 4; ++i) {
        c.CCC[i] = txtCCC[i]->text();
        c.Nif[i] = txtNif[i]->text();
    }
    return c;
}

// Each tax id box that changes starts cambioNif, so early look-ups may mix old and new values. The
// box that changes last sees all three new ones, and its result is what stays on screen.
void frmFinca::CargaDatosCuenta(const CuentaFinca& c)
{
    const auto texto = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    lblTxCt->setText(texto(c.TxCt));
    ponTexto(txtNif[1], texto(c.CdPais));
    ponTexto(txtNif[2], texto(c.Nif));
    ponTexto(txtNif[3], texto(c.CdDir));
    ponTexto(txtBanco, texto(c.Banco));
    ponTexto(txtDirAge, texto(c.DirAge));
    ponTexto(txtPobBco, texto(c.PobBco));
    const QString ccc = texto(c.CCC);
    // The bank account is cut 4-4-2-10: 11112222334444444444 gives 1111, 2222, 33 and 4444444444.
    // A shorter text leaves the last boxes short or empty, since mid() past the end answers an
    // empty string.
    ponTexto(txtCCC[0], ccc.mid(0, 4));
    ponTexto(txtCCC[1], ccc.mid(4, 4));
    ponTexto(txtCCC[2], ccc.mid(8, 2));
    ponTexto(txtCCC[3], ccc.mid(10, 10));
}

// The first tax id box is not in the list because clearing the third one empties it through
// cambioNif.
void frmFinca::LimpiaDatosCuenta()
{
    lblTxCt->clear();
    for (QLineEdit* c : { txtNif[1], txtNif[2], txtNif[3], txtBanco, txtDirAge, txtPobBco, txtCCC[0],
             txtCCC[1], txtCCC[2], txtCCC[3] })
        c->clear();
}

void frmFinca::MarcaModificado()
{
    cmdGraba->setEnabled(true);
}

// Passes from code entry to editing; entraCodigo is the way back. The account frame is enabled
// before the focus moves, because a disabled box cannot take it.
void frmFinca::HabilitaEdicion()
{
    sstDatos->setEnabled(true);
    frameCuenta->setEnabled(true);
    cmdUndo->setEnabled(true);
    cmdNew->setEnabled(false);
    cmdMod->setEnabled(false);
    cmdSalir->setEnabled(false);
    frameCodigo->setEnabled(false);
    QApplication::processEvents();
    txtCdSe->setFocus();
    QApplication::processEvents();
    // Entering the section box runs cambioSeccion, which marks the record as modified. The events
    // are processed first and the button goes off last, so editing starts with nothing to save.
    cmdGraba->setEnabled(false);
}

// Drops whatever was typed: entraCodigo looks the code up again and refills the boxes. The frame
// comes first, since its box takes no focus while disabled.
void frmFinca::vuelveACodigo()
{
    frameCodigo->setEnabled(true);
    PonFocoYEntra(txtCdFin, [this] { entraCodigo(); });
}

// A stored property offers Modify, a valid code without a property offers New, and an invalid code
// or a failed read offers neither and shows the main account alone.
void frmFinca::cambioCodigo()
{
    const QString codigo = txtCdFin->text();
    const QString mayor = Mayores().MayorFinca;
    // Every change of the code looks the account up, also when its box keeps its text.
    const auto ponCuenta = [this](const QString& cuenta) {
        if (txtCdCt->text() == cuenta)
            cambioCuenta();
        else
            ponTexto(txtCdCt, cuenta);
    };
    std::optional<PantallaFinca> leida;
    // Keeps a failed read apart from a property that does not exist. An invalid code is not read
    // at all and counts as readable, so the test below checks the code again.
    const bool leible = !EsCodigoFinca(codigo) || LeeFinca(codigo, leida);
    m_ciclo = leida ? leida->Leido : std::nullopt;
    if (leida) {
        cmdMod->setEnabled(true);
        cmdNew->setEnabled(false);
        ponCuenta(CodigoCuentaFinca(mayor, codigo));
        muestra(*leida);
    } else {
        cmdMod->setEnabled(false);
        cmdNew->setEnabled(false);
        if (leible && EsCodigoFinca(codigo)) {
            cmdNew->setEnabled(true);
            ponCuenta(CodigoCuentaFinca(mayor, codigo));
        } else {
            ponCuenta(mayor);
        }
        muestra(FincaNueva(codigo));
    }
    // Last step, because filling the boxes has enabled the save button through their handlers.
    QApplication::processEvents();
    cmdGraba->setEnabled(false);
}

// A code as long as LongTit4Kum() is looked up as a title; any other length is looked up as a
// property's account.
void frmFinca::cambioCuenta()
{
    MarcaModificado();
    const QString codigo = txtCdCt->text();
    const int largoMayor = LongTit4Kum();
    if (codigo.size() == largoMayor) {
        const auto titulo = LeeTitulo(codigo);
        LimpiaDatosCuenta();
        if (!titulo)
            return;
        if (titulo->existe) {
            lblTxCt->setText(titulo->nombre.toString());
            return;
        }
        const QString aviso = QStringLiteral("Código de Mayor Inexistente");
        lblTxCt->setText(QStringLiteral("Titulo de Mayor Inexistente"));
        MuestraCaja(SaltosDeLinea(5) + aviso + SaltosDeLinea(4), vbOKOnly + vbInformation, aviso);
        return;
    }
    // An account without a name is treated as unusable: its data are not loaded and the label says
    // why.
    const auto cuenta = LeeCuentaFinca(codigo);
    if (cuenta && cuenta->existe && !cuenta->TxCt.isNull() && !cuenta->TxCt.toString().isEmpty()) {
        CargaDatosCuenta(*cuenta);
        return;
    }
    // Must come before the messages, since it also clears the label that shows them.
    LimpiaDatosCuenta();
    if (!cuenta)
        return;
    if (!cuenta->existe)
        lblTxCt->setText(QStringLiteral("Finca Inexistente en Contabilidad"));
    else if (cuenta->TxCt.isNull())
        lblTxCt->setText(QStringLiteral("Finca con Nombre Nulo en Contabilidad"));
    else
        lblTxCt->setText(QStringLiteral("Finca con Nombre Vacio en Contabilidad"));
}

// When the read fails the former section name stays. It also runs on entering the box, so it marks
// the record even without a change.
void frmFinca::cambioSeccion()
{
    const QString codigo = txtCdSe->text();
    if (codigo.isEmpty()) {
        lblTxSe->setText(QStringLiteral("Indicar Sección Contable de la Finca"));
    } else if (const auto s = LeeSeccion(codigo)) {
        lblTxSe->setText(s->existe ? s->nombre.toString() : QStringLiteral("Sección Inexistente"));
    }
    MarcaModificado();
}

// The argument is the box that changed: 1 country, 2 tax id, 3 address code, and 0 a copy of 2.
// Writing the copy calls this method again with 0, which does not write it further.
void frmFinca::cambioNif(int n)
{
    if (n == 2)
        ponTexto(txtNif[0], txtNif[2]->text());
    const auto f = LeeFiscalFinca(txtNif[1]->text(), txtNif[2]->text(), txtNif[3]->text());
    if (!f || !f->existe) {
        for (QLineEdit* c :
            { txtTxNif, txtSeudonimo, txtDirec, txtCdMuni, txtTxMuni, txtCdProvi, txtTxProvi })
            c->clear();
        lblTxPais->clear();
        return;
    }
    const auto texto = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    // A new country here runs the method again from inside; it stops once the box already holds
    // the value. A null country is shown as ES.
    ponTexto(txtNif[1], f->CdPais.isNull() ? QStringLiteral("ES") : f->CdPais.toString());
    if (const auto pais = LeePais(txtNif[1]->text())) {
        if (!pais->existe)
            lblTxPais->setText(QStringLiteral("Pais Inexistente"));
        else if (pais->nombre.isNull())
            lblTxPais->setText(QStringLiteral("Pais con Nombre Nulo"));
        else
            lblTxPais->setText(pais->nombre.toString());
    }
    ponTexto(txtTxNif, texto(f->TxNif));
    ponTexto(txtSeudonimo, texto(f->Seudonimo));
    ponTexto(txtDirec, texto(f->Direc));
    ponTexto(txtCdMuni, texto(f->CdMuni));
    ponTexto(txtCdProvi, texto(f->CdProvi));
    // Reads the boxes just written, so the province and municipality codes must be in place first.
    // The name stored with the fiscal data serves when the table has none.
    const auto provi = LeeProvincia(txtNif[1]->text(), txtCdProvi->text());
    ponTexto(txtTxProvi, texto(provi && provi->existe ? provi->nombre : f->TxProvi));
    const auto muni = LeeMunicipio(txtNif[1]->text(), txtCdProvi->text(), txtCdMuni->text());
    ponTexto(txtTxMuni, texto(muni && muni->existe ? muni->nombre : f->TxMuni));
}

void frmFinca::cambioFecha(int n)
{
    QLineEdit* c = txtFechas[n];
    // If CambioCampoFecha rewrites the box, textChanged comes back here; the flag keeps that
    // second pass from formatting again.
    if (!m_enCambioFecha) {
        m_enCambioFecha = true;
        CambioCampoFecha(c, c->property("Tag").toString());
        m_enCambioFecha = false;
    }
    MarcaModificado();
}

void frmFinca::cambioPagina(int pagina)
{
    switch (pagina) {
    case 0:
        // entraCodigo returns to this page with the frame disabled, and then the focus must stay
        // on the code.
        if (frameCuenta->isEnabled())
            txtCdSe->setFocus();
        break;
    case 1:
        // Locked again on each visit to the page; a press on its label opens it.
        txtFaseLiq->setEnabled(false);
        txtNumero[0]->setFocus();
        break;
    case 2:
        txtFechas[1]->setFocus();
        break;
    case 3:
        txtPresi[1]->setFocus();
        break;
    case 4:
        txtObserva->setFocus();
        break;
    default:
        break;
    }
}

} // namespace velmor
