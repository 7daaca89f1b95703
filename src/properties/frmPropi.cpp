#include "properties/frmPropi.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "shell/FunVentanas.h"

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
    const int n = b.valida() ? TamanoCampo(b, QLatin1String(tabla), QLatin1String(campo)) : 0;
    return n > 0 ? n : porDefecto;
}

} // namespace

frmPropi::frmPropi(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPropi"));
    setWindowTitle(QStringLiteral("Mantenimiento del Fichero de Propietarios"));
    m_mayores = MayoresDeSesion();
    construye();

    m_primeraActivacion = true;
    const Base& kum = Estado().DaoBaseKum;
    const Base& vel = Estado().ConexionVelmor;
    txtCdFin->setMaxLength(ancho(kum, "Finca", "CdFin", 3));
    txtCdPro->setMaxLength(ancho(kum, "Propi", "CdPro", 3));
    const int anchoPais = ancho(vel, "DatNif", "DN_CdPais", 3);
    const int anchoNif = ancho(vel, "DatNif", "DN_Nif", 16);
    const int anchoDirec = ancho(vel, "DatNif", "DN_Direc", 50);
    const int anchoCdMuni = ancho(vel, "DatNif", "DN_CdMuni", 5);
    const int anchoTxMuni = ancho(vel, "DatNif", "DN_TxMuni", 50);
    const int anchoCdProvi = ancho(vel, "DatNif", "DN_CdProvi", 3);
    const int anchoTxProvi = ancho(vel, "DatNif", "DN_TxProvi", 50);
    const int anchoTele = ancho(kum, "Propi", "TelefoPropi", 50);
    for (int i = 1; i <= 3; ++i) {
        txtCdPais[i]->setMaxLength(anchoPais);
        txtNif[i]->setMaxLength(anchoNif);
        txtDirec[i]->setMaxLength(anchoDirec);
        txtCdMuni[i]->setMaxLength(anchoCdMuni);
        txtTxMuni[i]->setMaxLength(anchoTxMuni);
        txtCdProvi[i]->setMaxLength(anchoCdProvi);
        txtTxProvi[i]->setMaxLength(anchoTxProvi);
        txtTxNif[i]->setMaxLength(50);
        txtTele[i]->setMaxLength(anchoTele);
        txtDirMail[i]->setMaxLength(255);
    }
    const int anchoTitu = ancho(kum, "Propi", "TituCtaPropi", 40);
    const int anchoRefer = ancho(kum, "Propi", "ReferBcoPropi", 12);
    const int anchoEnvRb = ancho(kum, "Propi", "EnvRbPropi", 2);
    for (int i = 1; i <= 2; ++i) {
        txtTituCta[i]->setMaxLength(anchoTitu);
        txtReferBco[i]->setMaxLength(anchoRefer);
        txtEnvRb[i]->setMaxLength(anchoEnvRb);
    }
    const int anchoObser = ancho(kum, "Propi", "Obser01", 80);
    for (int i = 1; i <= 8; ++i)
        txtObser[i]->setMaxLength(anchoObser);
    const int anchoLocal = ancho(kum, "Propi", "TxLocal01", 16);
    for (int i = 1; i <= 4; ++i)
        txtLocal[i]->setMaxLength(anchoLocal);
    txtNumDeRgtro->setMaxLength(ancho(kum, "Propi", "NumDeRgtro", 16));

    const QFontMetrics fm(font());
    const int margen = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    for (QLineEdit* c : { txtCdFin, txtCdPro })
        c->setFixedWidth(fm.horizontalAdvance(QString(c->maxLength(), QLatin1Char('M'))) + margen);
    for (int i = 1; i <= 3; ++i)
        for (QLineEdit* c : { txtCdPais[i], txtNif[i] })
            c->setFixedWidth(fm.horizontalAdvance(QString(c->maxLength(), QLatin1Char('m'))) + margen);

    // Both codes empty: the labels ask for them and the fields hold a new owner.
    txtCdFin->clear();
    cambioFinca();
    txtCdPro->clear();
    cambioPropietario();
    for (int i = 1; i <= 3; ++i)
        txtDirMail[i]->clear();
    adjustSize();
    ColocaFormulario(this, 3);
}

void frmPropi::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primeraActivacion)
        return;
    sstDatos->setCurrentIndex(0);
    frameParteProp->setEnabled(false);
    m_primeraActivacion = false;
    frameCodigo->setEnabled(true);
    sstDatos->setEnabled(false);
    QApplication::processEvents();
    txtCdFin->setFocus(Qt::OtherFocusReason);
    // Before the window is active no focus event comes: the entry runs here.
    if (!isActiveWindow())
        entraCodigo(txtCdFin);
}

void frmPropi::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

void frmPropi::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4) {
        if (cmdBusca->isEnabled())
            busca();
        return;
    }
    // Escape has its own meaning in every box; it never closes the window.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void frmPropi::pestanaElegida(int pestana)
{
    QWidget* primero[] = { txtCdPais[1], txtCdPais[2], txtCdPais[3], txtNumDeRgtro, txtObser[1] };
    if (pestana >= 0 && pestana < 5)
        primero[pestana]->setFocus(Qt::OtherFocusReason);
}

bool frmPropi::IniciaTrabajo(const QString& marca)
{
    const QString fin = txtCdFin->text();
    const QString pro = txtCdPro->text();
    if (!ControlaCuentaYFinca(m_mayores, fin, pro, bool(abreCuenta)))
        return false;
    const std::array<QString, 8> titulos = TitulosColumnas(fin);
    for (int n = 1; n <= 8; ++n)
        txtTxCol[n]->setText(titulos[n - 1]);
    if (marca == QLatin1String("Mod")) {
        const auto r = CargaPropietario(fin, pro);
        if (!r) {
            AvisaPropietarioDesaparecido();
            cambioPropietario();
            return false;
        }
        muestraRegistro(*r);
    } else {
        InicializaPropietario();
    }
    m_esNuevo = marca != QLatin1String("Mod");
    QApplication::processEvents();
    for (QPushButton* b : { cmdSalir, cmdMod, cmdNew, cmdAnula, cmdGraba })
        b->setEnabled(false);
    cmdUndo->setEnabled(true);
    sstDatos->setEnabled(true);
    if (sstDatos->currentIndex() != 0)
        sstDatos->setCurrentIndex(0);
    else
        txtCdPais[1]->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    frameCodigo->setEnabled(false);
    return true;
}

void frmPropi::InicializaPropietario()
{
    RegistroPropi r = PropietarioNuevo();
    muestraRegistro(r);
}

void frmPropi::muestraRegistro(const RegistroPropi& r)
{
    const bool antes = m_cambioInterno;
    m_cambioInterno = true;
    for (int i = 1; i <= 3; ++i) {
        const DireccionPropi& d = r.dir[i - 1];
        ponTexto(txtCdPais[i], d.cdPais);
        ponTexto(txtNif[i], d.nif);
        ponTexto(txtTxNif[i], d.txNif);
        ponTexto(txtDirec[i], d.direc);
        ponTexto(txtCdProvi[i], d.cdProvi);
        ponTexto(txtTxProvi[i], d.txProvi);
        ponTexto(txtCdMuni[i], d.cdMuni);
        ponTexto(txtTxMuni[i], d.txMuni);
        ponTexto(txtTele[i], d.tele);
        ponTexto(txtDirMail[i], d.dirMail);
        lblTxPais[i]->setText(TextoPais(d.cdPais));
    }
    for (int i = 1; i <= 2; ++i) {
        const BancoPropi& k = r.banco[i - 1];
        ponTexto(txtTituCta[i], k.tituCta);
        ponTexto(txtClv1[i], k.clv1);
        ponTexto(txtClv2[i], k.clv2);
        ponTexto(txtDC[i], k.dc);
        ponTexto(txtCtaCte[i], k.ctaCte);
        ponTexto(txtReferBco[i], k.referBco);
        ponTexto(txtEnvRb[i], k.envRb);
    }
    for (int t = 0; t < 3; ++t) {
        casilla(t, 1)->setChecked(r.pagador[t] == Pagador::Propietario);
        casilla(t, 2)->setChecked(r.pagador[t] == Pagador::Correspondencia);
    }
    for (int n = 1; n <= 8; ++n) {
        ponTexto(txtPaCol[n], FormatoCoeficiente(r.parCol[n - 1]));
        ponTexto(txtObser[n], r.obser[n - 1]);
    }
    for (int n = 1; n <= 4; ++n)
        ponTexto(txtLocal[n], r.local[n - 1]);
    ponTexto(txtNumDeRgtro, r.numDeRgtro);
    const Importe importes[] = { r.coefParti, r.imProvFon, r.imResLegal, r.deposi, r.paHonor };
    for (int n = 1; n <= 5; ++n)
        ponTexto(txtNumero[n], formatoNumero(n, importes[n - 1]));
    ponTexto(txtNumero[6], QString::number(r.ndGtosPart));
    m_cambioInterno = antes;
}

RegistroPropi frmPropi::registro() const
{
    RegistroPropi r;
    r.cdFin = txtCdFin->text();
    r.cdPro = txtCdPro->text();
    for (int i = 1; i <= 3; ++i) {
        DireccionPropi& d = r.dir[i - 1];
        d = { txtCdPais[i]->text(), txtNif[i]->text(), txtTxNif[i]->text(), txtDirec[i]->text(),
              txtCdProvi[i]->text(), txtTxProvi[i]->text(), txtCdMuni[i]->text(), txtTxMuni[i]->text(),
              txtTele[i]->text(), txtDirMail[i]->text() };
    }
    for (int i = 1; i <= 2; ++i)
        r.banco[i - 1] = { txtTituCta[i]->text(), txtClv1[i]->text(), txtClv2[i]->text(), txtDC[i]->text(),
                           txtCtaCte[i]->text(), txtReferBco[i]->text(), txtEnvRb[i]->text() };
    for (int t = 0; t < 3; ++t)
        r.pagador[t] = casilla(t, 1)->isChecked()   ? Pagador::Propietario
                       : casilla(t, 2)->isChecked() ? Pagador::Correspondencia
                                                    : Pagador::Ninguno;
    r.numDeRgtro = txtNumDeRgtro->text();
    for (int n = 1; n <= 4; ++n)
        r.local[n - 1] = txtLocal[n]->text();
    for (int n = 1; n <= 8; ++n) {
        r.obser[n - 1] = txtObser[n]->text();
        r.parCol[n - 1] = ImporteDePantalla(txtPaCol[n]->text()).value_or(Importe());
    }
    Importe* importes[] = { &r.coefParti, &r.imProvFon, &r.imResLegal, &r.deposi, &r.paHonor };
    for (int n = 1; n <= 5; ++n)
        *importes[n - 1] = ImporteDePantalla(txtNumero[n]->text()).value_or(Importe());
    r.ndGtosPart = txtNumero[6]->text().trimmed().toInt();
    return r;
}

void frmPropi::nuevo()
{
    if (IniciaTrabajo(QStringLiteral("New")))
        cmdAnula->setEnabled(false);
}

void frmPropi::modifica()
{
    if (IniciaTrabajo(QStringLiteral("Mod")))
        cmdAnula->setEnabled(true);
}

void frmPropi::vuelveACodigos()
{
    frameCodigo->setEnabled(true);
    txtCdFin->setFocus(Qt::OtherFocusReason);
}

void frmPropi::deshaz()
{
    if (cmdGraba->isEnabled()
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones Realizadas en el Registro?")
                           + SaltosDeLinea(3),
                       vbYesNo + vbQuestion, QStringLiteral("Permiso para Anular Trabajo"))
            != vbYes)
        return;
    vuelveACodigos();
}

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

void frmPropi::graba()
{
    const RegistroPropi r = registro();
    EntornoControlesPropi entorno;
    entorno.muestraPestana = [this](int p) {
        sstDatos->setCurrentIndex(p);
        QApplication::processEvents();
    };
    if (const auto f = ControlaAntesDeGrabar(r, entorno)) {
        enfocaFallo(*f);
        return;
    }
    if (!cuentaDelPropietario(r))
        return;
    switch (GrabaPropietario(r, m_esNuevo, m_mayores)) {
    case ResultadoPropi::Hecho:
        vuelveACodigos();
        sstDatos->setEnabled(false);
        QApplication::processEvents();
        break;
    case ResultadoPropi::Desaparecido:
        AvisaPropietarioDesaparecido();
        break;
    case ResultadoPropi::Conservado:
    case ResultadoPropi::Fallo:
        break;
    }
}

// The owner's account exists, or is created now through the account window with the
// owner's data proposed; false leaves the owner unsaved and in edit.
bool frmPropi::cuentaDelPropietario(const RegistroPropi& r)
{
    if (!abreCuenta)
        return true;
    const PropuestaCuenta p = PropuestaCuentaPropietario(m_mayores, r);
    if (LeeCuenta(p.cdCt).existe)
        return true;
    const QString m = QStringLiteral("No existe Cuenta Contable del Propietario");
    if (MuestraCaja(SaltosDeLinea(4) + m + QStringLiteral(" ") + p.cdCt + SaltosDeLinea(2)
                + QStringLiteral("¿Desea darla de Alta?") + SaltosDeLinea(3),
            vbYesNo + vbQuestion, m)
        != vbYes)
        return false;
    if (!VerSiLanza(QStringLiteral("Cuenta")))
        return false;
    abreCuenta(p);
    QApplication::processEvents();
    const CuentaPropi c = LeeCuenta(p.cdCt);
    if (c.existe && !c.txCt.toString().isEmpty())
        return true;
    MuestraCaja(SaltosDeLinea(6) + m + SaltosDeLinea(6), vbOKOnly + vbInformation, m);
    return false;
}

void frmPropi::anula()
{
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Realmente Desea Anular el Registro?") + SaltosDeLinea(3),
                    vbYesNo + vbExclamation + vbDefaultButton2,
                    QStringLiteral("Permiso para Anular Registro ") + txtCdFin->text())
        != vbYes)
        return;
    switch (AnulaPropietario(txtCdFin->text(), txtCdPro->text(), m_mayores)) {
    case ResultadoPropi::Hecho:
        vuelveACodigos();
        break;
    case ResultadoPropi::Desaparecido:
        AvisaPropietarioDesaparecido();
        break;
    case ResultadoPropi::Conservado:
    case ResultadoPropi::Fallo:
        break;
    }
}

void frmPropi::ponTexto(QLineEdit* c, const QString& t)
{
    if (c->text() != t)
        c->setText(t);
}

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

int frmPropi::decimalesDe(int n) const { return n == 1 ? 4 : Constantes().NdDeciMonedaBase; }

QString frmPropi::formatoNumero(int n, const Importe& i) const
{
    return n == 1 ? FormatoCoeficiente(i) : FormatoImporte(i);
}

} // namespace velmor
