/*
 * Shows the stored mail settings in a form and writes them back after a check and a confirmation.
 * The constructor builds the boxes and fills them from LeeDatosConfigCorreo; acepta collects them
 * through datos, has CompruebaConfigCorreo judge them and hands them to GrabaConfigCorreo, while
 * cancela leaves the stored values alone. Both finish through close, so closeEvent can keep the
 * window's place and size. An event filter on the five text boxes gives Enter and Escape a meaning
 * field by field, using the text saved on entry and a flag for edits.
 */
#include "mail/frmConfigCorreo.h"

#include "core/Mensajes.h"
#include "shell/FunVentanas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmor {

frmConfigCorreo::frmConfigCorreo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfigCorreo"));
    setWindowTitle(QStringLiteral("Identificación del Correo Saliente"));
    auto* raiz = new QVBoxLayout(this);
    // The index is the field's identity: 0 sender name, 1 server, 2 reply address, 3 user, 4
    // password. datos, the event filter and the field number of a failed check all rely on this
    // order.
    for (int i = 0; i < 5; ++i) {
        txtDatos[i] = new QLineEdit(this);
        txtDatos[i]->setObjectName(QStringLiteral("txtDatos%1").arg(i));
        txtDatos[i]->installEventFilter(this);
        // textEdited fires for the user's typing but not for setText, so loading the stored values
        // further down does not count as a change.
        connect(txtDatos[i], &QLineEdit::textEdited, this, [this] { m_cambiado = true; });
    }
    txtDatos[4]->setEchoMode(QLineEdit::Password);

    auto* ssp0 = new QFrame(this);
    auto* f0 = new QFormLayout(ssp0);
    f0->addRow(QStringLiteral("Quien mandará los mensajes"), txtDatos[0]);
    f0->addRow(QStringLiteral("Servidor de Correo Saliente"), txtDatos[1]);
    spnPuerto = new QSpinBox(this);
    spnPuerto->setObjectName(QStringLiteral("spnPuerto"));
    spnPuerto->setRange(1, 65535);
    cboSeguridad = new QComboBox(this);
    cboSeguridad->setObjectName(QStringLiteral("cboSeguridad"));
    cboSeguridad->addItems({QStringLiteral("STARTTLS"), QStringLiteral("TLS")});
    auto* conexion = new QHBoxLayout;
    conexion->addWidget(spnPuerto);
    conexion->addWidget(cboSeguridad);
    f0->addRow(QStringLiteral("Puerto y cifrado"), conexion);
    f0->addRow(QStringLiteral("Direccion de respuesta"), txtDatos[2]);
    txtCertificadoCA = new QLineEdit(this);
    txtCertificadoCA->setObjectName(QStringLiteral("txtCertificadoCA"));
    txtCertificadoCA->setToolTip(QStringLiteral("Solo si el servidor usa un certificado propio o autofirmado: "
                                                "el fichero .pem o .crt de la autoridad que lo firmó"));
    connect(txtCertificadoCA, &QLineEdit::textEdited, this, [this] { m_cambiado = true; });
    cmdCertificadoCA = new QPushButton(QStringLiteral("..."), this);
    cmdCertificadoCA->setObjectName(QStringLiteral("cmdCertificadoCA"));
    cmdCertificadoCA->setAutoDefault(false);
    cmdCertificadoCA->setToolTip(QStringLiteral("Elegir el fichero del certificado"));
    auto* ca = new QHBoxLayout;
    ca->addWidget(txtCertificadoCA);
    ca->addWidget(cmdCertificadoCA);
    f0->addRow(QStringLiteral("Certificado de la autoridad (CA)"), ca);
    // Held in a replaceable function, looked up at each click; an unset one has the same effect as
    // a cancelled choice.
    eligeFichero = [](QWidget* padre, const QString& actual) {
        return QFileDialog::getOpenFileName(padre, QStringLiteral("Certificado de la autoridad (CA)"), actual,
                                            QStringLiteral("Certificados (*.pem *.crt *.cer);;Todos (*)"));
    };
    connect(cmdCertificadoCA, &QPushButton::clicked, this, [this] {
        const QString f = eligeFichero ? eligeFichero(this, txtCertificadoCA->text()) : QString();
        if (f.isEmpty())
            return;
        txtCertificadoCA->setText(QDir::toNativeSeparators(f));
        // setText emits no textEdited, so the chosen file has to be marked as a change by hand.
        m_cambiado = true;
    });
    raiz->addWidget(ssp0);

    auto* ssp1 = new QGroupBox(QStringLiteral("&El usuario, ¿Necesita autentificación?"), this);
    auto* h1 = new QHBoxLayout(ssp1);
    opcSiNo[0] = new QRadioButton(QStringLiteral("Si"), ssp1);
    opcSiNo[1] = new QRadioButton(QStringLiteral("No"), ssp1);
    h1->addWidget(opcSiNo[0]);
    h1->addWidget(opcSiNo[1]);
    raiz->addWidget(ssp1);

    m_panelUsuario = new QFrame(this);
    auto* f2 = new QFormLayout(m_panelUsuario);
    f2->addRow(QStringLiteral("Usuario de correo"), txtDatos[3]);
    f2->addRow(QStringLiteral("Contraseña"), txtDatos[4]);
    raiz->addWidget(m_panelUsuario);

    auto* h3 = new QHBoxLayout;
    cmdFin[0] = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdFin[1] = new QPushButton(QStringLiteral("Cancelar"), this);
    for (QPushButton* b : cmdFin) {
        // Without this, QDialog could make one of these buttons its default and Enter in the port
        // box would click it.
        b->setAutoDefault(false);
        h3->addWidget(b);
    }
    raiz->addLayout(h3);
    // Tab goes down the window as its boxes stand, the port after the server.
    const QList<QWidget*> orden { txtDatos[0], txtDatos[1], spnPuerto, cboSeguridad, txtDatos[2], txtCertificadoCA,
        cmdCertificadoCA, opcSiNo[0], opcSiNo[1], txtDatos[3], txtDatos[4], cmdFin[0], cmdFin[1] };
    // setTabOrder links one pair at a time, so the 13 widgets need 12 calls, each starting from
    // the widget where the previous one ended.
    for (qsizetype i = 1; i < orden.size(); ++i)
        QWidget::setTabOrder(orden[i - 1], orden[i]);
    connect(cmdFin[0], &QPushButton::clicked, this, &frmConfigCorreo::acepta);
    connect(cmdFin[1], &QPushButton::clicked, this, &frmConfigCorreo::cancela);

    const DatosConfigCorreo d = LeeDatosConfigCorreo();
    txtDatos[0]->setText(d.quienManda);
    txtDatos[1]->setText(d.hostCorreo);
    txtDatos[2]->setText(d.direcRespu);
    txtDatos[3]->setText(d.usuDeCorreo);
    txtDatos[4]->setText(d.paswUsuario);
    txtCertificadoCA->setText(d.ficheroCA);
    spnPuerto->setValue(d.puerto);
    cboSeguridad->setCurrentIndex(d.seguridad == SeguridadCorreo::Tls ? 1 : 0);
    // Index 0 is "Si" and 1 is "No". setChecked emits no clicked signal, so the user panel's first
    // state is set separately below.
    opcSiNo[d.si ? 0 : 1]->setChecked(true);
    m_panelUsuario->setEnabled(d.si);
    connect(opcSiNo[0], &QRadioButton::clicked, this, [this] {
        m_panelUsuario->setEnabled(true);
        txtDatos[3]->setFocus();
    });
    connect(opcSiNo[1], &QRadioButton::clicked, this, [this] { m_panelUsuario->setEnabled(false); });
    ColocaFormularioConTamano(this, 1);
}

void frmConfigCorreo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Whatever happened while the window was being built, edits count from the moment it is shown.
    m_cambiado = false;
    txtDatos[0]->setFocus();
}

void frmConfigCorreo::closeEvent(QCloseEvent* e)
{
    GrabaPosicionYTamanoForm(this);
    QDialog::closeEvent(e);
}

// Handles keys only for the five text boxes; events of other objects fall through to QDialog.
// Returning true for Enter and Escape keeps them from the dialog, which would otherwise take
// Escape as a request to close.
bool frmConfigCorreo::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 0; i < 5; ++i) {
        if (o != txtDatos[i])
            continue;
        if (e->type() == QEvent::FocusIn) {
            // The text found on entry is what Escape brings back, so it is renewed each time the
            // field gains focus.
            m_guardado[i] = txtDatos[i]->text();
            txtDatos[i]->selectAll();
        } else if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                if (i == 0 || i == 1 || i == 3)
                    txtDatos[i + 1]->setFocus();
                else if (i == 4)
                    cmdFin[m_cambiado ? 0 : 1]->setFocus();
                return true;
            }
            if (tecla == Qt::Key_Escape) {
                if (txtDatos[i]->text() != m_guardado[i])
                    txtDatos[i]->setText(m_guardado[i]);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Takes a snapshot of the form without checking it. Only the certificate path is trimmed, and the
// user and password are returned even when "No" is chosen and their panel is disabled.
DatosConfigCorreo frmConfigCorreo::datos() const
{
    DatosConfigCorreo d;
    d.quienManda = txtDatos[0]->text();
    d.hostCorreo = txtDatos[1]->text();
    d.direcRespu = txtDatos[2]->text();
    d.usuDeCorreo = txtDatos[3]->text();
    d.paswUsuario = txtDatos[4]->text();
    d.si = opcSiNo[0]->isChecked();
    d.puerto = spnPuerto->value();
    d.seguridad = cboSeguridad->currentIndex() == 1 ? SeguridadCorreo::Tls : SeguridadCorreo::StartTls;
    d.ficheroCA = txtCertificadoCA->text().trimmed();
    return d;
}

// Runs in a fixed order: check, confirm, save, close. A failed check or a "No" returns with the
// window open and nothing written.
void frmConfigCorreo::acepta()
{
    const DatosConfigCorreo d = datos();
    if (const auto fallo = CompruebaConfigCorreo(d)) {
        MuestraMensaje(fallo->mensaje, vbInformation);
        (fallo->campo == kCampoFicheroCA ? txtCertificadoCA : txtDatos[fallo->campo])->setFocus();
        return;
    }
    const QString pregunta = QStringLiteral("¿De acuerdo con los valores indicados?");
    if (MuestraCaja(SaltosDeLinea(6) + pregunta + SaltosDeLinea(3), vbYesNo | vbQuestion, pregunta) != vbYes)
        return;
    // False is reported as the password not being kept in the key store; it does not undo the
    // acceptance, and the window still closes as accepted.
    if (!GrabaConfigCorreo(d))
        MuestraMensaje(QStringLiteral("No se ha podido guardar la contraseña en el almacén de claves del equipo: "
                                      "se usará mientras el programa siga abierto y se pedirá al enviar el "
                                      "correo la próxima vez"),
                       vbExclamation);
    m_aceptado = true;
    close();
}

// "No" is the default button, so an Enter pressed by reflex keeps the window open. m_aceptado
// stays false, which is how the caller tells this exit from acepta's.
void frmConfigCorreo::cancela()
{
    const QString pregunta = QStringLiteral("¿Seguro que desea finalizar sin memorizar los datos?");
    if (MuestraCaja(SaltosDeLinea(6) + pregunta + SaltosDeLinea(4), vbYesNo | vbQuestion | vbDefaultButton2,
                    pregunta)
        == vbYes)
        close();
}

} // namespace velmor
