/*
 * Runs the input and writing cycle of a window that lists the owners of one property. Each change
 * of the code is looked up at once, while the write button repeats the check, loads the owners
 * into m_propi and asks for confirmation. CambiaModo("G") then calls the derived window's genera()
 * and either closes or returns to input. Focus entry leaves the "entrada" text for Escape and the
 * "busca" tag for the search, so both depend on entraCampo() having run.
 */
#include "workbooks/VentanaHojaPropi.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "properties/FunKum.h"
#include "shell/FunVentanas.h"
#include "workbooks/FunHojasPropi.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// Yes/No, question icon, No by default.
constexpr int kEstiloPregunta = vbYesNo + vbQuestion + vbDefaultButton2;

QPushButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda)
{
    auto* b = new QPushButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setIcon(padre->style()->standardIcon(icono));
    b->setToolTip(ayuda);
    return b;
}

} // namespace

VentanaHojaPropi::VentanaHojaPropi(const QString& nombre, const QString& titulo, int version, QWidget* parent)
    : VentanaHojaExcel(parent)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    raiz->addLayout(arriba);

    frameInicial = new QGroupBox(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* inicial = new QVBoxLayout(frameInicial);
    auto* filaFinca = new QHBoxLayout;
    txtCdFin = new QLineEdit(frameInicial);
    txtCdFin->setObjectName(QStringLiteral("txtCdFin"));
    txtCdFin->setToolTip(QStringLiteral("Codigo de la Finca"));
    txtCdFin->setMaxLength(3);
    // The width fits five zeros plus 12 pixels, although the field takes three characters.
    txtCdFin->setFixedWidth(txtCdFin->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    lblDeLaFinca = new QLabel(QStringLiteral(" De la Finca"), frameInicial);
    lblTxFin = new QLabel(frameInicial);
    lblTxFin->setObjectName(QStringLiteral("lblTxFin"));
    lblTxFin->setMinimumWidth(360);
    filaFinca->addWidget(lblDeLaFinca);
    filaFinca->addWidget(txtCdFin);
    filaFinca->addWidget(lblTxFin, 1);
    inicial->addLayout(filaFinca);
    // Left empty here; a derived window fills it through zonaOpciones() after this constructor has
    // run.
    m_opciones = new QVBoxLayout;
    inicial->addLayout(m_opciones);
    arriba->addWidget(frameInicial);

    // At the right edge, from top to bottom: exit, run, search.
    frameBotones = new QFrame(this);
    frameBotones->setObjectName(QStringLiteral("frameBotones"));
    auto* botones = new QVBoxLayout(frameBotones);
    cmdGraba = boton(frameBotones, "cmdGraba", QStyle::SP_DialogSaveButton,
        QStringLiteral("Graba los datos del Aisento Nuevo y/o Modificado"));
    cmdSalir = boton(frameBotones, "cmdSalir", QStyle::SP_DialogCloseButton,
        QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    cmdBusca = boton(frameBotones, "cmdBusca", QStyle::SP_FileDialogContentsView,
        QStringLiteral("Busquedas en el Campo Actual"));
    botones->addWidget(cmdSalir);
    botones->addWidget(cmdGraba);
    botones->addWidget(cmdBusca);
    botones->addStretch();
    arriba->addWidget(frameBotones);

    // Creates lblNormas, so it has to come before the connections and the look-up below, which
    // write to it.
    creaNormasYProceso(raiz);
    lblNormas->setMinimumWidth(480);

    txtCdFin->installEventFilter(this);
    connect(txtCdFin, &QLineEdit::textChanged, this, [this] { cambiaCdFin(); });
    connect(cmdGraba, &QPushButton::clicked, this, [this] { cmdGraba_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdBusca, &QPushButton::clicked, this, [this] { cmdBusca_Click(); });
    atajoBusca([this] { cmdBusca_Click(); });

    ColocaFormulario(this, version);
    // Clearing an already empty field emits no textChanged, so the look-up is called directly to
    // give lblTxFin its first text.
    txtCdFin->clear();
    cambiaCdFin();
}

QString VentanaHojaPropi::codigo() const
{
    return txtCdFin->text();
}

void VentanaHojaPropi::CambiaModo(const QString& modo)
{
    if (modo == QLatin1String("P")) {
        sspProceso->hide();
        frameInicial->setEnabled(true);
        frameBotones->setEnabled(true);
        cmdSalir->setEnabled(true);
        cmdGraba->setEnabled(true);
        // Off for a moment: entraCdFin() at the end of this branch enables it again and sets its
        // tag.
        cmdBusca->setEnabled(false);
        adjustSize();
        QApplication::processEvents();
        txtCdFin->setFocus();
        // Called directly as well, because setFocus() sends no FocusIn event when the field
        // already has the focus.
        entraCdFin();
    } else if (modo == QLatin1String("G")) {
        sspProceso->show();
        adjustSize();
        frameInicial->setEnabled(false);
        frameBotones->setEnabled(false);
        // Lets the panel appear before genera(), which holds this thread until it returns.
        QApplication::processEvents();
        m_fin = genera(avisos());
        // By default cierraTrasGrabar() is false, so even a saved workbook leads back to input;
        // any other ending does so whatever it answers.
        if (m_fin == FinHojaExcel::Grabada && cierraTrasGrabar())
            close();
        else
            CambiaModo(QStringLiteral("P"));
    }
}

void VentanaHojaPropi::entraCampo(QLineEdit* campo, const QString& normas, bool conBusca)
{
    cmdBusca->setEnabled(true);
    // Without a search the tag is empty, and cmdBusca_Click() returns at once even though the
    // button is enabled.
    cmdBusca->setProperty("busca", conBusca ? QStringLiteral("CdFin0") : QString());
    campo->selectAll();
    campo->setProperty("entrada", campo->text());
    lblNormas->setText(normas);
}

bool VentanaHojaPropi::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtCdFin) {
        if (e->type() == QEvent::FocusIn) {
            entraCdFin();
        } else if (e->type() == QEvent::Enter) {
            // This event is the mouse pointer entering the field, not the Enter key; it changes
            // the hint and leaves the focus alone.
            lblNormas->setText(QStringLiteral("Indicar Finca que se imprime"));
        } else if (e->type() == QEvent::KeyPress) {
            // When Escape restores the text, the look-up may overwrite the hint; entraCdFin() runs
            // afterwards to bring the hint and the selection back.
            return teclaCodigo(txtCdFin, static_cast<QKeyEvent*>(e), siguienteTrasCodigo(), [this] { entraCdFin(); });
        }
    }
    return VentanaHojaExcel::eventFilter(o, e);
}

void VentanaHojaPropi::entraCdFin()
{
    entraCampo(txtCdFin, QStringLiteral("Indicar Código de la Finca"), true);
    // Runs last, so a derived window can replace the hint just set.
    entraCodigo();
}

void VentanaHojaPropi::cambiaCdFin()
{
    const QString cd = codigo();
    QString txCt;
    // An empty answer means the code is valid and txCt holds its name; otherwise the answer is the
    // reason, shown beside the field while the hint line stays as it is.
    const QString fallo = CompruebaFincaListado(Estado().DaoBaseKum, Estado().ConexionDalVex, cd, &txCt);
    if (fallo.isEmpty()) {
        lblTxFin->setText(txCt);
        lblNormas->setText(txCt);
    } else {
        lblTxFin->setText(fallo);
    }
}

void VentanaHojaPropi::cmdBusca_Click()
{
    if (!cmdBusca->property("busca").toString().startsWith(QLatin1String("CdFin")))
        return;
    const qint64 recno = buscador ? buscador(PeticionBuscaFinca()) : 0;
    if (recno > 0) {
        const QString cdCt = CuentaDeRecno(Estado().ConexionDalVex, recno);
        // Drops the leading ledger part of the account: if LongTit4Kum() were 4, account 4300012
        // would leave 012. Setting the text also triggers the look-up.
        if (!cdCt.isEmpty())
            txtCdFin->setText(cdCt.mid(LongTit4Kum()));
    }
    txtCdFin->setFocus();
}

void VentanaHojaPropi::cmdGraba_Click()
{
    const QString cd = codigo();
    // The code is checked again here because the live look-up shows its reason without blocking
    // the button.
    const QString fallo = cd.isEmpty()
        ? QStringLiteral("Indicar Finca que se desee confeccionar Hoja Excel")
        : CompruebaFincaListado(Estado().DaoBaseKum, Estado().ConexionDalVex, cd);
    if (!fallo.isEmpty()) {
        MuestraMensaje(fallo, vbInformation);
        txtCdFin->setFocus();
        return;
    }
    if (!compruebaOpciones())
        return;
    PunteroEspera(true);
    lblNormas->setText(QStringLiteral("Busca los Datos Solicitados"));
    // genera() receives just the notices, so the owners stay in m_propi, readable through
    // RsPropi(). They remain there if the question below is answered No.
    const bool leido = SeleccionaPropietarios(Estado().DaoBaseKum, cd, m_propi);
    PunteroEspera(false);
    if (!leido) {
        MuestraErrorProducido();
        return;
    }
    if (m_propi.isEmpty()) {
        MuestraMensaje(QStringLiteral("No se ha seleccionado Ningún Propietario"), vbInformation);
        return;
    }
    const QString pregunta = PreguntaPropietarios(int(m_propi.size()));
    lblNormas->setText(pregunta);
    // The call to CambiaModo() returns after the writer has ended and the window has closed or
    // gone back to input.
    if (MuestraCaja(SaltosDeLinea(6) + pregunta + SaltosDeLinea(5), kEstiloPregunta, pregunta) == vbYes)
        CambiaModo(QStringLiteral("G"));
}

} // namespace velmor
