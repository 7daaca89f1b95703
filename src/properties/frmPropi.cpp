/*
 * Runs the window where an owner, named by a property code and an owner code, is created, changed
 * or cancelled. It moves between two states: codes open with the tabs closed, and, once
 * IniciaTrabajo() succeeds, tabs open with the codes closed. muestraRegistro() and registro()
 * carry the data between the boxes and a RegistroPropi through the same lists of pairs, so both
 * directions agree. m_cargado keeps the record as it was read and m_esNuevo tells a new one;
 * graba() hands both on when it stores. Each ResultadoPropi then decides whether the window
 * returns to the codes or stays in edit.
 */
#include "properties/frmPropi.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "properties/TeclaBuscaEscape.h"
#include "core/FunAutoriza.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "shell/FunVentanas.h"
#include "shell/RotuloCaja.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

namespace velmor {

namespace {

// Declared width of a field, or the layout's width when the table cannot tell.
int ancho(const Base& b, const char* tabla, const char* campo, int porDefecto)
{
    // An invalid base is not asked, and a size of 0 or less counts as unknown, so the code boxes
    // would then take 3 characters.
    const int n = b.valida() ? TamanoCampo(b, QLatin1String(tabla), QLatin1String(campo)) : 0;
    return n > 0 ? n : porDefecto;
}

} // namespace

// construye() must come first, since everything after it works on the boxes. The window is left
// with empty codes; showEvent() does the rest the first time it appears.
frmPropi::frmPropi(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPropi"));
    setWindowTitle(QStringLiteral("Mantenimiento del Fichero de Propietarios"));
    // Read once and kept, so the check on entry and the one made when saving work with the same
    // values.
    m_mayores = MayoresDeSesion();
    construye();

    m_primeraActivacion = true;
    const Base& kum = Estado().DaoBaseKum;
    const Base& vel = Estado().ConexionVelmor;
    txtCdFin->setMaxLength(ancho(kum, "Finca", "CdFin", 3));
    txtCdPro->setMaxLength(ancho(kum, "Propi", "CdPro", 3));
    // Each numbered box as wide as its field, in every block that has it.
    const struct {
        // Points to a whole member array, whose slot 0 is not used.
        QLineEdit* const* cajas;
        // The highest index to set, not a count from 0: with 3, boxes 1, 2 and 3 get the length.
        int bloques;
        int largo;
    } anchos[] = {
        { txtCdPais, 3, ancho(vel, "DatNif", "DN_CdPais", 3) },
        { txtNif, 3, ancho(vel, "DatNif", "DN_Nif", 16) },
        { txtDirec, 3, ancho(vel, "DatNif", "DN_Direc", 50) },
        { txtCdMuni, 3, ancho(vel, "DatNif", "DN_CdMuni", 5) },
        { txtTxMuni, 3, ancho(vel, "DatNif", "DN_TxMuni", 50) },
        { txtCdProvi, 3, ancho(vel, "DatNif", "DN_CdProvi", 3) },
        { txtTxProvi, 3, ancho(vel, "DatNif", "DN_TxProvi", 50) },
        { txtTxNif, 3, 50 },
        { txtTele, 3, ancho(kum, "Propi", "TelefoPropi", 50) },
        { txtDirMail, 3, 255 },
        { txtTituCta, 2, ancho(kum, "Propi", "TituCtaPropi", 40) },
        { txtReferBco, 2, ancho(kum, "Propi", "ReferBcoPropi", 12) },
        { txtEnvRb, 2, ancho(kum, "Propi", "EnvRbPropi", 2) },
        { txtObser, 8, ancho(kum, "Propi", "Obser01", 80) },
        { txtLocal, 4, ancho(kum, "Propi", "TxLocal01", 16) },
    };
    for (const auto& a : anchos)
        for (int i = 1; i <= a.bloques; ++i)
            a.cajas[i]->setMaxLength(a.largo);
    txtNumDeRgtro->setMaxLength(ancho(kum, "Propi", "NumDeRgtro", 16));

    const QFontMetrics fm(font());
    // Room for the frame on both sides and 8 pixels more, so the last letter is not cut.
    const int margen = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    for (QLineEdit* c : { txtCdFin, txtCdPro })
        c->setFixedWidth(fm.horizontalAdvance(QString(c->maxLength(), QLatin1Char('M'))) + margen);
    for (int i = 1; i <= 3; ++i)
        for (QLineEdit* c : { txtCdPais[i], txtNif[i] })
            c->setFixedWidth(fm.horizontalAdvance(QString(c->maxLength(), QLatin1Char('m'))) + margen);

    // Both codes empty: the labels ask for them and the fields hold a new owner.
    txtCdFin->clear();
    // Called by hand because clear() on a box that is already empty emits no textChanged, and
    // nothing connected to it would run.
    cambioFinca();
    txtCdPro->clear();
    cambioPropietario();
    for (int i = 1; i <= 3; ++i)
        txtDirMail[i]->clear();
    // The size is settled before the window is placed.
    adjustSize();
    ColocaFormulario(this, 3);
}

// Prepares the window only the first time it is shown. Later shows, such as after being minimised
// or hidden, leave the tab, the focus and any edit as they were.
void frmPropi::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primeraActivacion)
        return;
    sstDatos->setCurrentIndex(0);
    frameParteProp->setEnabled(false);
    // Lowered before processEvents(), which can deliver further events while this one is still
    // being handled.
    m_primeraActivacion = false;
    frameCodigo->setEnabled(true);
    sstDatos->setEnabled(false);
    QApplication::processEvents();
    enfocaCodigo();
}

// QDialog's accept(), reject() and close all end here, so the position is saved whichever way the
// window is left, and while it still has its geometry.
void frmPropi::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

// The search and escape keys are tried first. Only what they do not take reaches QDialog, which
// would close the window on Escape.
void frmPropi::keyPressEvent(QKeyEvent* e)
{
    if (!TeclaBuscaOEscape(e, cmdBusca, [this] { busca(); }))
        QDialog::keyPressEvent(e);
}

// The list follows the order of the tabs and must change with it. QTabWidget gives -1 when it has
// no current tab, hence the range test.
void frmPropi::pestanaElegida(int pestana)
{
    QWidget* primero[] = { txtCdPais[1], txtCdPais[2], txtCdPais[3], txtNumDeRgtro, txtObser[1] };
    if (pestana >= 0 && pestana < 5)
        primero[pestana]->setFocus(Qt::OtherFocusReason);
}

// Opens the record for editing: "Mod" loads the stored owner, and any other mark starts a new one.
// On false the codes stay open and no editing has begun. On true cmdAnula is off, and the caller
// decides whether to enable it.
bool frmPropi::IniciaTrabajo(const QString& marca)
{
    const QString fin = txtCdFin->text();
    const QString pro = txtCdPro->text();
    if (!ControlaCuentaYFinca(m_mayores, fin, pro))
        return false;
    const std::array<QString, 8> titulos = TitulosColumnas(fin);
    // The titles count from 0 and the boxes from 1: titulos[0] goes to txtTxCol[1].
    for (int n = 1; n <= 8; ++n)
        txtTxCol[n]->setText(titulos[n - 1]);
    if (marca == QLatin1String("Mod")) {
        const auto r = CargaPropietario(fin, pro);
        // The owner may have gone since its code was entered, so after the notice the state of the
        // code is worked out again.
        if (!r) {
            AvisaPropietarioDesaparecido();
            cambioPropietario();
            return false;
        }
        muestraRegistro(*r);
        m_cargado = *r;
    } else {
        InicializaPropietario();
        m_cargado.reset();
    }
    m_esNuevo = marca != QLatin1String("Mod");
    QApplication::processEvents();
    // deshaz() takes an enabled cmdGraba as the sign that there are edits to lose, so it must
    // start off, once the boxes are filled.
    for (QPushButton* b : { cmdSalir, cmdMod, cmdNew, cmdAnula, cmdGraba })
        b->setEnabled(false);
    cmdUndo->setEnabled(true);
    sstDatos->setEnabled(true);
    // Qt signals a tab change only when the index differs. When tab 0 is already open the focus is
    // given here, to the same box that pestanaElegida(0) picks.
    if (sstDatos->currentIndex() != 0)
        sstDatos->setCurrentIndex(0);
    else
        txtCdPais[1]->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Closed only after the focus has moved into the tabs; disabling a frame that holds the focus
    // would make Qt choose another widget by itself.
    frameCodigo->setEnabled(false);
    return true;
}

// Shows the starting values of a new owner. The two codes keep what was typed, as
// muestraRegistro() does not write them.
void frmPropi::InicializaPropietario()
{
    RegistroPropi r = PropietarioNuevo();
    muestraRegistro(r);
}

// The one place that ties text boxes to fields: muestraRegistro() writes through it and registro()
// reads. A field added here is therefore both shown and saved. The pointers lead into r, so the
// list must not outlive it. Boxes count from 1 and the record's arrays from 0.
QList<std::pair<QLineEdit*, QString*>> frmPropi::textosRegistro(RegistroPropi& r) const
{
    QList<std::pair<QLineEdit*, QString*>> l;
    for (int i = 1; i <= 3; ++i) {
        DireccionPropi& d = r.dir[i - 1];
        l << std::pair { txtCdPais[i], &d.cdPais } << std::pair { txtNif[i], &d.nif }
          << std::pair { txtTxNif[i], &d.txNif } << std::pair { txtDirec[i], &d.direc }
          << std::pair { txtCdProvi[i], &d.cdProvi } << std::pair { txtTxProvi[i], &d.txProvi }
          << std::pair { txtCdMuni[i], &d.cdMuni } << std::pair { txtTxMuni[i], &d.txMuni }
          << std::pair { txtTele[i], &d.tele } << std::pair { txtDirMail[i], &d.dirMail };
    }
    for (int i = 1; i <= 2; ++i) {
        BancoPropi& k = r.banco[i - 1];
        l << std::pair { txtTituCta[i], &k.tituCta } << std::pair { txtClv1[i], &k.clv1 }
          << std::pair { txtClv2[i], &k.clv2 } << std::pair { txtDC[i], &k.dc }
          << std::pair { txtCtaCte[i], &k.ctaCte } << std::pair { txtReferBco[i], &k.referBco }
          << std::pair { txtEnvRb[i], &k.envRb };
    }
    for (int n = 1; n <= 8; ++n)
        l << std::pair { txtObser[n], &r.obser[n - 1] };
    for (int n = 1; n <= 4; ++n)
        l << std::pair { txtLocal[n], &r.local[n - 1] };
    l << std::pair { txtNumDeRgtro, &r.numDeRgtro };
    return l;
}

// The order matters: the position, counted from 1, is the n that decimalesDe() and formatoNumero()
// receive, so the coefficient must stay first. txtNumero[6] is a whole number and is handled
// apart.
QList<std::pair<QLineEdit*, Importe*>> frmPropi::importesRegistro(RegistroPropi& r) const
{
    return { { txtNumero[1], &r.coefParti }, { txtNumero[2], &r.imProvFon }, { txtNumero[3], &r.imResLegal },
        { txtNumero[4], &r.deposi }, { txtNumero[5], &r.paHonor } };
}

void frmPropi::muestraRegistro(const RegistroPropi& r)
{
    // The earlier value is put back at the end instead of false, so a call made while the flag is
    // already up does not lower it too soon.
    const bool antes = m_cambioInterno;
    m_cambioInterno = true;
    // The lists need a record they can point into for writing, and r is const. The copy is only
    // read.
    RegistroPropi copia = r;
    for (const auto& [caja, texto] : textosRegistro(copia))
        ponTexto(caja, *texto);
    for (int i = 1; i <= 3; ++i)
        lblTxPais[i]->setText(TextoPais(r.dir[i - 1].cdPais));
    for (int t = 0; t < 3; ++t)
        for (int b = 1; b <= 2; ++b) {
            // No payer chosen: both boxes grey.
            QCheckBox* c = casilla(t, b);
            // The third state is allowed only while nobody is chosen; afterwards a click just
            // ticks or unticks. With Correspondencia as payer, box 1 is left empty and box 2
            // ticked.
            c->setTristate(r.pagador[t] == Pagador::Ninguno);
            c->setCheckState(r.pagador[t] == Pagador::Ninguno ? Qt::PartiallyChecked
                    : r.pagador[t] == (b == 1 ? Pagador::Propietario : Pagador::Correspondencia)
                    ? Qt::Checked
                    : Qt::Unchecked);
        }
    for (int n = 1; n <= 8; ++n)
        ponTexto(txtPaCol[n], FormatoCoeficiente(r.parCol[n - 1]));
    // Follows the position in the list: the first value is written as a coefficient, the other
    // four as amounts.
    int n = 1;
    for (const auto& [caja, importe] : importesRegistro(copia))
        ponTexto(caja, formatoNumero(n++, *importe));
    ponTexto(txtNumero[6], QString::number(r.ndGtosPart));
    m_cambioInterno = antes;
}

// Builds a record from what the boxes show now. Country names and column titles are not read back,
// as they are only display.
RegistroPropi frmPropi::registro() const
{
    RegistroPropi r;
    r.cdFin = txtCdFin->text();
    r.cdPro = txtCdPro->text();
    for (const auto& [caja, texto] : textosRegistro(r))
        *texto = caja->text();
    // The owner's box is asked first, so it would win if both were ticked.
    for (int t = 0; t < 3; ++t)
        // A grey box is no choice (isChecked() counts it as ticked).
        r.pagador[t] = casilla(t, 1)->checkState() == Qt::Checked   ? Pagador::Propietario
                       : casilla(t, 2)->checkState() == Qt::Checked ? Pagador::Correspondencia
                                                                    : Pagador::Ninguno;
    for (int n = 1; n <= 8; ++n)
        r.parCol[n - 1] = LeeImporte(txtPaCol[n]->text(), 4).value_or(Importe());
    int n = 1;
    // Text that cannot be read becomes an empty amount without any notice, which is why graba()
    // calls numerosLegibles() before this.
    for (const auto& [caja, importe] : importesRegistro(r))
        *importe = LeeImporte(caja->text(), decimalesDe(n++)).value_or(Importe());
    // Empty text or text that is not a whole number gives 0.
    r.ndGtosPart = txtNumero[6]->text().trimmed().toInt();
    return r;
}

void frmPropi::nuevo()
{
    if (IniciaTrabajo(QStringLiteral("New")))
        cmdAnula->setEnabled(false);
}

// IniciaTrabajo() switches cmdAnula off, so it has to be enabled after it. Only a stored owner can
// be cancelled, and nuevo() leaves the button off.
void frmPropi::modifica()
{
    if (IniciaTrabajo(QStringLiteral("Mod")))
        cmdAnula->setEnabled(true);
}

void frmPropi::vuelveACodigos()
{
    // Must precede the focus, which a box in a disabled frame cannot take.
    frameCodigo->setEnabled(true);
    enfocaCodigo();
}

void frmPropi::enfocaCodigo()
{
    PonFocoYEntra(txtCdFin, [this] { entraCodigo(txtCdFin); });
}

// No by default: Enter keeps the edits.
void frmPropi::deshaz()
{
    // Without edits the question is skipped. Any answer but Yes leaves the window as it is.
    if (cmdGraba->isEnabled()
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones Realizadas en el Registro?")
                           + SaltosDeLinea(3),
                       vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo"))
            != vbYes)
        return;
    vuelveACodigos();
}

// Opens the tab before giving the focus, because changing tabs can move the focus to the first box
// of the page. bloque is used directly as the box index, counted from 1. Every CampoPropi value
// needs its case here, since w is used without a test.
void frmPropi::enfocaFallo(const FocoPropi& f)
{
    if (sstDatos->currentIndex() != f.pestana)
        sstDatos->setCurrentIndex(f.pestana);
    QApplication::processEvents();
    const int b = f.bloque;
    QWidget* w = nullptr;
    switch (f.campo) {
    case CampoPropi::CdPais: w = txtCdPais[b]; break;
    case CampoPropi::Nif: w = txtNif[b]; break;
    case CampoPropi::TxNif: w = txtTxNif[b]; break;
    case CampoPropi::Direc: w = txtDirec[b]; break;
    case CampoPropi::TxMuni: w = txtTxMuni[b]; break;
    case CampoPropi::TxProvi: w = txtTxProvi[b]; break;
    case CampoPropi::PagoOrdi: w = chkPagoOrdi[b]; break;
    case CampoPropi::PagoExtra: w = chkPagoExtra[b]; break;
    case CampoPropi::PagoDepos: w = chkPagoDepos[b]; break;
    case CampoPropi::EnvRb: w = txtEnvRb[b]; break;
    case CampoPropi::TituCta: w = txtTituCta[b]; break;
    case CampoPropi::Clv1: w = txtClv1[b]; break;
    case CampoPropi::ReferBco: w = txtReferBco[b]; break;
    case CampoPropi::Local1: w = txtLocal[1]; break;
    }
    w->setFocus(Qt::OtherFocusReason);
}

// Stops at the first amount that does not pass and leaves the focus on it, so the user mends one
// at a time.
bool frmPropi::numerosLegibles()
{
    for (int n = 1; n <= 5; ++n)
        if (!ControlaNumeroCaja(txtNumero[n]->text(), decimalesDe(n), rotuloNumero(n))) {
            // The boxes are on the "Economicos" tab.
            sstDatos->setCurrentIndex(3);
            QApplication::processEvents();
            txtNumero[n]->setFocus(Qt::OtherFocusReason);
            return false;
        }
    return true;
}

// The order is fixed: amounts legible, record read from the boxes, checks, then storing. A failure
// in the first or third step returns with the tabs open and nothing stored.
void frmPropi::graba()
{
    if (!numerosLegibles())
        return;
    const RegistroPropi r = registro();
    EntornoControlesPropi entorno;
    // Lets the checks bring a tab into view while they run, without knowing this window.
    entorno.muestraPestana = [this](int p) {
        sstDatos->setCurrentIndex(p);
        QApplication::processEvents();
    };
    if (const auto f = ControlaAntesDeGrabar(r, entorno)) {
        enfocaFallo(*f);
        return;
    }
    // A new owner has no record read before, so a null pointer is passed. The function turns a
    // field name into the text the user sees on screen.
    const ResultadoPropi hecho = GrabaPropietario(r, m_esNuevo, m_mayores, m_cargado ? &*m_cargado : nullptr,
        [this](const QString& campo) { return rotuloCampo(campo); });
    // Its box shown, the owner as stored: deleted meanwhile, back at the codes offering
    // New; made meanwhile, ready for Modify; changed meanwhile, still in edit.
    if (hecho == ResultadoPropi::Desaparecido || hecho == ResultadoPropi::YaExiste) {
        sstDatos->setEnabled(false);
        vuelveACodigos();
        cambioPropietario();
        return;
    }
    if (hecho == ResultadoPropi::Rechazado) {
        // The boxes and m_cargado both take the record as it is stored now, so the next save
        // starts from that one. If it cannot be loaded, both stay as they were.
        if (const auto a = CargaPropietario(r.cdFin, r.cdPro)) {
            muestraRegistro(*a);
            m_cargado = *a;
        }
        return;
    }
    // Only Hecho closes the tabs; with any other result the user goes on editing.
    if (terminaOperacion(hecho)) {
        sstDatos->setEnabled(false);
        QApplication::processEvents();
    }
}

// Shared by graba() and anula(). The notice of a vanished owner serves anula(), since graba()
// deals with that result before it gets here.
bool frmPropi::terminaOperacion(ResultadoPropi r)
{
    if (r == ResultadoPropi::Desaparecido)
        AvisaPropietarioDesaparecido();
    if (r != ResultadoPropi::Hecho)
        return false;
    vuelveACodigos();
    return true;
}

void frmPropi::anula()
{
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Realmente Desea Anular el Registro?") + SaltosDeLinea(3),
                    vbYesNo + vbExclamation + vbDefaultButton2,
                    QStringLiteral("Permiso para Anular Registro ") + txtCdFin->text())
        != vbYes)
        return;
    terminaOperacion(AnulaPropietario(txtCdFin->text(), txtCdPro->text()));
}

void frmPropi::ponTexto(QLineEdit* c, const QString& t)
{
    // setText() with the same text would still move the cursor and drop the selection and the undo
    // history.
    if (c->text() != t)
        c->setText(t);
}

// bloque is 1 for the owner and 2 for the correspondence address. Any type other than the first
// two gives the deposit boxes.
QCheckBox* frmPropi::casilla(int tipo, int bloque) const
{
    switch (tipo) {
    case LiqOrdinaria:
        return chkPagoOrdi[bloque];
    case LiqExtraordinaria:
        return chkPagoExtra[bloque];
    default:
        return chkPagoDepos[bloque];
    }
}

// Box 1 is a coefficient with four decimals; the others use the decimals of the base currency.
// formatoNumero() makes the same split, and the two must change together.
int frmPropi::decimalesDe(int n) const { return n == 1 ? 4 : Constantes().NdDeciMonedaBase; }

QString frmPropi::formatoNumero(int n, const Importe& i) const
{
    return n == 1 ? FormatoCoeficiente(i) : FormateaImporte(i);
}

// Finds the box that shows a table field, or null when there is none. Names that end in a block's
// suffix are tried first, with the suffix cut off and the rest compared whole, so "CdProvi" is not
// taken for "Provi". A name that matches nothing in its block still goes on to the lists below.
QWidget* frmPropi::cajaDeCampo(const QString& campo) const
{
    for (int b = 0; b < 3; ++b) {
        const QString s = SufijoBloque(b);
        if (!campo.endsWith(s))
            continue;
        const QString base = campo.chopped(s.size());
        const int i = b + 1;
        const std::pair<const char*, QWidget*> bloque[] = { { "CdPais", txtCdPais[i] }, { "Nif", txtNif[i] },
            { "Tx", txtTxNif[i] }, { "Dir", txtDirec[i] }, { "CdProvi", txtCdProvi[i] }, { "Provi", txtTxProvi[i] },
            { "CdMuni", txtCdMuni[i] }, { "Muni", txtTxMuni[i] }, { "Telefo", txtTele[i] },
            { "DirMail", txtDirMail[i] } };
        for (const auto& [nombre, caja] : bloque)
            if (base == QLatin1String(nombre))
                return caja;
        // There are three address blocks but only two bank ones.
        if (i <= 2) {
            const std::pair<const char*, QWidget*> banco[] = { { "TituCta", txtTituCta[i] }, { "CccCta", txtClv1[i] },
                { "ReferBco", txtReferBco[i] }, { "EnvRb", txtEnvRb[i] } };
            for (const auto& [nombre, caja] : banco)
                if (base == QLatin1String(nombre))
                    return caja;
        }
    }
    // A payer field has two boxes on screen; the first one stands for the pair.
    const std::pair<const char*, QWidget*> otros[] = { { "PagoLiqOrdi", chkPagoOrdi[1] },
        { "PagoLiqExtr", chkPagoExtra[1] }, { "PagoLiqDepo", chkPagoDepos[1] }, { "NumDeRgtro", txtNumDeRgtro },
        { "CoefParti", txtNumero[1] }, { "ImProvFon", txtNumero[2] }, { "ImResLegal", txtNumero[3] },
        { "Deposi", txtNumero[4] }, { "PaHonor", txtNumero[5] }, { "NdGtosPart", txtNumero[6] } };
    for (const auto& [nombre, caja] : otros)
        if (campo == QLatin1String(nombre))
            return caja;
    // The number is part of the field name: "TxLocal03" gives txtLocal[3].
    for (int n = 1; n <= 4; ++n)
        if (campo == QStringLiteral("TxLocal0%1").arg(n))
            return txtLocal[n];
    for (int n = 1; n <= 8; ++n)
        if (campo == QStringLiteral("Obser0%1").arg(n))
            return txtObser[n];
    return nullptr;
}

// Makes a name the user can recognise: the box's label followed by the title of its tab in
// brackets. Without a label the field name itself is returned.
QString frmPropi::rotuloCampo(const QString& campo) const
{
    QWidget* caja = cajaDeCampo(campo);
    const QString r = RotuloDeCaja(caja);
    if (r.isEmpty())
        return campo;
    // The boxes sit inside frames, so the page is found as an ancestor at any depth, not as the
    // direct parent.
    for (int p = 0; p < sstDatos->count(); ++p)
        if (sstDatos->widget(p)->isAncestorOf(caja))
            return r + QStringLiteral(" (") + sstDatos->tabText(p) + u')';
    return r;
}

} // namespace velmor
