#include "mail/frmMandaMails.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "layouts/EscribePdf.h"
#include "mail/frmConfigCorreo.h"
#include "platform/Llavero.h"
#include "shell/FunVentanas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmor {

frmMandaMails::frmMandaMails(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMandaMails"));
    setWindowTitle(QStringLiteral("Manda eMail (Liquidaciones o Circulares)"));
    auto* raiz = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    auto* tab = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(tab);
    v->addWidget(new QLabel(QStringLiteral("Asunto"), tab));
    txtAsunto = new QLineEdit(tab);
    v->addWidget(txtAsunto);
    v->addWidget(new QLabel(QStringLiteral("Texto del mensaje"), tab));
    txtTxMensa = new QPlainTextEdit(tab);
    v->addWidget(txtTxMensa);
    auto* botones = new QHBoxLayout;
    cmdConfigCorreo = new QPushButton(QStringLiteral("Configuración"), tab);
    cmdEnviarCorreo = new QPushButton(QStringLiteral("Enviar"), tab);
    botones->addWidget(cmdConfigCorreo);
    botones->addStretch();
    botones->addWidget(cmdEnviarCorreo);
    v->addLayout(botones);
    SSTab1->addTab(tab, QStringLiteral("Usuario, Textos y Envio"));
    raiz->addWidget(SSTab1);

    auto* proceso = new QHBoxLayout;
    hsb = new QProgressBar(this);
    hsb->setRange(0, 100);
    cmdStop = new QPushButton(QStringLiteral("Parar"), this);
    cmdStop->setEnabled(false);
    proceso->addWidget(hsb);
    proceso->addWidget(cmdStop);
    raiz->addLayout(proceso);
    lblNormas = new QLabel(this);
    lblNormas->setWordWrap(true);
    raiz->addWidget(lblNormas);
    cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    raiz->addWidget(cmdSalir, 0, Qt::AlignRight);
    for (QPushButton* b : {cmdConfigCorreo, cmdEnviarCorreo, cmdStop, cmdSalir})
        b->setAutoDefault(false);

    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdStop, &QPushButton::clicked, this, &frmMandaMails::para);
    connect(cmdConfigCorreo, &QPushButton::clicked, this, &frmMandaMails::configura);
    connect(cmdEnviarCorreo, &QPushButton::clicked, this, &frmMandaMails::MandaLiquidacionesPendientes);

    leeAjustes();
    const Base kum = Estado().DaoBaseKum;
    const std::optional<FilaEnvioMail> primera = kum.valida() ? PrimeraFilaEnvioMail(kum) : std::nullopt;
    m_cola = primera.has_value();
    if (m_cola) {
        muestraFila(*primera);
        lblNormas->setText(QStringLiteral("Hacer Click sobre botón configuración o botón de envio"));
    } else {
        cmdEnviarCorreo->setEnabled(false);
    }
    ColocaFormularioConTamano(this, 0);
}

void frmMandaMails::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (cmdEnviarCorreo->isEnabled())
        cmdEnviarCorreo->setFocus();
    else
        cmdConfigCorreo->setFocus();
}

void frmMandaMails::closeEvent(QCloseEvent* e)
{
    if (m_enviando) {
        e->ignore();
        return;
    }
    GrabaPosicionYTamanoForm(this);
    QDialog::closeEvent(e);
}

void frmMandaMails::leeAjustes()
{
    m_ajustes = LeeAjustesCorreo();
    if (m_cola)
        cmdEnviarCorreo->setEnabled(!m_ajustes.quienManda.isEmpty());
}

void frmMandaMails::configura()
{
    frmConfigCorreo v(this);
    v.exec();
    leeAjustes();
}

void frmMandaMails::muestraFila(const FilaEnvioMail& f)
{
    txtAsunto->setText(AsuntoLiquidacion(f));
    txtTxMensa->setPlainText(TextoLiquidacion(f, Constantes().MascaraImporte));
}

void frmMandaMails::para()
{
    const QString pregunta = QStringLiteral("¿Desea interrumpir el Proceso Actual?");
    if (MuestraCaja(SaltosDeLinea(5) + pregunta + SaltosDeLinea(5), vbYesNo | vbExclamation | vbDefaultButton2,
                    QStringLiteral("¿Desea interumpir el Proceso Actual?"))
        == vbYes)
        m_sigue = false;
}

void frmMandaMails::MandaLiquidacionesPendientes()
{
    if (!m_cola || m_enviando)
        return;
    AjustesCorreo a = m_ajustes;
    // No credential store on this workstation: the password is asked for this walk only.
    if (a.hayValid && a.paswUsuario.isEmpty() && !LlaveroActivo()) {
        a.paswUsuario = PideClave(QStringLiteral("Contraseña del usuario de correo"), windowTitle());
        if (a.paswUsuario.isEmpty())
            return;
    }
    m_enviando = true;
    m_sigue = true;
    cmdEnviarCorreo->setEnabled(false);
    cmdSalir->setEnabled(false);
    cmdStop->setEnabled(true);
    hsb->setValue(0);
    lblNormas->setText(QStringLiteral("Rellena mensajes con las liquidaciones pendientes de envio"));
    QApplication::setOverrideCursor(Qt::WaitCursor);

    OpcionesCola o;
    o.carpetaPdf = CarpetaPdfs();
    o.mascara = Constantes().MascaraImporte;
    o.sigue = [this] { return m_sigue; };
    o.antesDeFila = [this](const FilaEnvioMail& f) { muestraFila(f); };
    o.progreso = [this](int p) {
        hsb->setValue(p);
        lblNormas->setText(QString::number(p) + QStringLiteral("% completado"));
    };
    o.fallo = [this](const FilaEnvioMail&, const QString& explicacion) {
        QApplication::restoreOverrideCursor();
        MuestraCaja(QStringLiteral("El envío del Email falló por las posibles razones:: ") + SaltosDeLinea(2)
                        + explicacion,
                    vbOKOnly, QString());
        lblNormas->setText(explicacion);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    const ResumenCola r = velmor::MandaLiquidacionesPendientes(Estado().DaoBaseKum, a, o);

    QApplication::restoreOverrideCursor();
    hsb->setValue(100);
    cmdStop->setEnabled(false);
    cmdSalir->setEnabled(true);
    m_enviando = false;
    if (r.enviados > 0 && r.fallidos == 0)
        lblNormas->setText(QStringLiteral("El Mensaje o Mensajes se han enviado correctamente"));
    if (r.fallidos > 0)
        MuestraMensaje(SaltosDeLinea(2) + QStringLiteral("No se han podido enviar ") + QString::number(r.fallidos)
                           + QStringLiteral(" liquidaciones: siguen pendientes de envío") + SaltosDeLinea(2),
                       vbExclamation);
    if (!PrimeraFilaEnvioMail(Estado().DaoBaseKum)) {
        close();
        return;
    }
    cmdEnviarCorreo->setEnabled(true);
    cmdEnviarCorreo->setFocus();
}

} // namespace velmor
