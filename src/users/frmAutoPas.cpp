/*
 * Changes the level and password of a permission that already exists. Once the three codes are
 * complete, buscaCodigo reads the row, and muestra fills the boxes and hands the values as read to
 * the base class. On saving, graba prepares the new hash and the base save asks valoresAGrabar for
 * the values, which mixes what was typed with what was read. How the save ended is left in
 * m_grabado and m_rechazado, from which vuelveACodigo chooses between emptying the window, closing
 * it and reading the row again.
 */
#include "users/frmAutoPas.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/FunNifCif.h"
#include "shell/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace velmor
{

namespace
{

// What the key filter lets through of a typed text.
QString filtrado(const QString& texto)
{
    QString r;
    for (QChar c : texto) {
        int t = c.unicode();
        if (FiltraTeclaTexto(t) != 0)
            r += QChar(t);
    }
    return r;
}

} // namespace

frmAutoPas::frmAutoPas(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmAutoPas"), QStringLiteral("Nivel y Password de las Autorizaciones"), parent)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    disena(7200, 1500, 1350);
    cmdNew->hide();
    cmdAnula->hide();
    // Modify, Undo and Save side by side.
    const QRect segundo = cmdNew->geometry();
    // Both places are read before any button moves: Undo takes the place of New, and Save takes
    // the one Undo leaves.
    const QRect tercero = cmdUndo->geometry();
    cmdUndo->setGeometry(segundo);
    cmdGraba->setGeometry(tercero);
    const struct {
        const char* etiqueta;
        const char* ayuda;
        int largo;
    } codigos[] = {
        { "Programa", "Nombre del Programa o Formulario", 50 },
        { "Usuario", "Nombre o Clave del Usuario", 8 },
        { "Empresa", "Nombre o Clave de la Empresa", 6 },
    };
    // The rows fall at 300, 680 and 1060 twips. The order of the table sets the code numbers used
    // throughout: 1 program, 2 user, 3 company.
    int y = 300;
    for (const auto& c : codigos) {
        auto* l = new QLabel(QString::fromUtf8(c.etiqueta), frameCodigo);
        l->setGeometry(r(120, y + 30, 1200, 285));
        QLineEdit* t = anadeCodigo(r(1400, y, c.largo > 8 ? 5600 : 1200, 315), c.largo);
        t->setToolTip(QString::fromUtf8(c.ayuda));
        y += 380;
    }
    auto* l1 = new QLabel(QStringLiteral("Nivel  (0=Minimo)"), frameDatos1);
    l1->setGeometry(r(120, 330, 1750, 285));
    txtNivel = new QLineEdit(frameDatos1);
    txtNivel->setObjectName(QStringLiteral("txtNivel"));
    txtNivel->setGeometry(r(1900, 300, 450, 315));
    txtNivel->setMaxLength(1);
    auto* l2 = new QLabel(QStringLiteral("NIVEL acceso a datos personales o de PROTECCION de DATOS (0 a 9)"), frameDatos1);
    l2->setGeometry(r(2450, 240, 4650, 450));
    l2->setWordWrap(true);
    auto* l3 = new QLabel(QStringLiteral("Password"), frameDatos1);
    l3->setGeometry(r(120, 850, 1750, 285));
    txtPasw = new QLineEdit(frameDatos1);
    txtPasw->setObjectName(QStringLiteral("txtPasw"));
    txtPasw->setToolTip(QStringLiteral("Password de Acceso"));
    txtPasw->setGeometry(r(1900, 820, 1300, 315));
    txtPasw->setMaxLength(8);
    txtPasw->setEchoMode(QLineEdit::Password);
    auto* l4 = new QLabel(QStringLiteral("Puede añadir un Password para acceder al Programa"), frameDatos1);
    l4->setGeometry(r(3300, 760, 3800, 450));
    l4->setWordWrap(true);
    anadeValor(txtNivel);
    anadeValor(txtPasw);
    carga(1);
    muestra(std::nullopt);
    // Refused to anyone but the chief in SYSTEM. With FormularioListo false, showEvent does not go
    // on to fill in codes or start a change.
    if (!EsJefeEnSystem()) {
        MuestraMensaje(TextoSoloJefeEnSystem(), vbInformation);
        FormularioListo = false;
    }
}

FichaTabla frmAutoPas::ficha() const { return FichaAutoriza(); }

ClaveAutoriza frmAutoPas::claveEnPantalla() const { return { texto(1), texto(2), texto(3) }; }

QVariantList frmAutoPas::clave() const { return ClaveFichaAutoriza(claveEnPantalla()); }

// The level as typed (as read when the box still shows it) and the password as read
// unless the operator replaced or removed it.
QVariantList frmAutoPas::valoresAGrabar() const
{
    const std::optional<QVariantList>& leidos = mostrados();
    // A null level is shown as "0"; if the box still says "0", the null goes back as it was and
    // the row's level does not change.
    const QVariant nivel = leidos && txtNivel->text() == m_nivelMostrado ? leidos->value(0) : QVariant(txtNivel->text());
    // The new hash wins when there is one, then the password as read. The order level, password is
    // that of FichaAutoriza.
    return { nivel, m_hash ? QVariant(*m_hash) : leidos ? leidos->value(1) : QVariant() };
}

bool frmAutoPas::conPreset() const { return m_preset; }

void frmAutoPas::muestra(const std::optional<NivelAutoriza>& n)
{
    // The former value is put back at the end, not false, so a caller that had already raised the
    // flag keeps it raised.
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    m_nivelMostrado = n ? n->nivel : QStringLiteral("0");
    txtNivel->setText(m_nivelMostrado);
    txtPasw->clear();
    ponMostrados(n ? std::optional(n->leidos) : std::nullopt, n ? n->recno : 0);
    // The stored password is never shown; the box only tells that there is one.
    m_conPassword = n && n->conPassword;
    txtPasw->setPlaceholderText(m_conPassword ? QStringLiteral("********") : QString());
    CargandoDatos = antes;
    // Reset after the box has been emptied, so a freshly shown record starts with its password
    // untouched.
    m_claveTocada = false;
}

// Empty because muestra fills the boxes, from the NivelAutoriza that buscaCodigo reads.
void frmAutoPas::muestraValores(const std::optional<QVariantList>&) { }

void frmAutoPas::buscaCodigo(int)
{
    // Everything is disabled and blanked before the look-up, so incomplete codes or a failed read
    // cannot leave the former permission in sight or open to change.
    for (QPushButton* b : { cmdMod, cmdUndo, cmdGraba })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    frameCodigo->setEnabled(true);
    frameDatos1->setEnabled(false);
    muestra(std::nullopt);
    const ClaveAutoriza c = claveEnPantalla();
    if (!c.completa())
        return;
    bool ok = false;
    const auto n = LeeNivelAutoriza(c, &ok);
    if (!ok)
        return;
    muestra(n);
    // Without a row there is nothing to modify, and this window does not add one.
    cmdMod->setEnabled(n.has_value());
}

void frmAutoPas::entraCodigo(int i)
{
    // Only arms the search; the buttons stay as the look-up left them.
    QLineEdit* c = txtCodRgtro(i);
    ponObjetivo(QStringLiteral("txtCodRgtro") + QString::number(i));
    c->selectAll();
    c->setProperty("velmorEntrada", c->text());
}

QString frmAutoPas::tecla(QWidget* caja, const QString& texto)
{
    // The level takes a single digit: "7" passes, while "a" or a longer text such as "12" gives
    // nothing.
    if (caja == txtNivel)
        return texto.size() == 1 && texto.at(0) >= QLatin1Char('0') && texto.at(0) <= QLatin1Char('9') ? texto
                                                                                                       : QString();
    const QString f = filtrado(texto);
    // The program keeps its letters as typed; the user and the company go to capitals.
    return caja == txtCodRgtro(1) ? f : f.toUpper();
}

void frmAutoPas::cambioValor(QWidget* caja)
{
    // Emptying the box also counts as touching it, which is how a password is removed: graba then
    // hashes blank text. If the box was already touched on entry, Esc leaves it touched.
    if (caja == txtPasw) {
        // Esc back to an untouched box keeps the stored password.
        m_claveTocada = m_restaurando ? m_tocadaAlEntrar : true;
        txtPasw->setPlaceholderText(!m_claveTocada && m_conPassword ? QStringLiteral("********") : QString());
    }
    cmdUndo->setEnabled(true);
    MarcaCambios();
}

void frmAutoPas::entraValor(QWidget* caja)
{
    MantenimientoFichero::entraValor(caja);
    if (caja == txtPasw) {
        // Notes how the box stood on entry, for cambioValor to return to if Esc restores the text.
        m_restaurando = false;
        m_tocadaAlEntrar = m_claveTocada;
    }
}

bool frmAutoPas::teclaPrevia(QWidget* caja, QKeyEvent* k)
{
    // Only takes note of Esc and returns false. The flag must be up before the text is put back,
    // because cambioValor reads it at that change.
    if (caja == txtPasw && k->key() == Qt::Key_Escape)
        m_restaurando = true;
    return false;
}

void frmAutoPas::enterEnCodigo(int i)
{
    // Enter goes from code 1 to 2 to 3, then to Modify if a permission was found, or back to the
    // program if not.
    if (i < numCodigos())
        ponFoco(txtCodRgtro(i + 1));
    else if (cmdMod->isEnabled())
        ponFoco(cmdMod);
    else
        ponFoco(txtCodRgtro(1));
}

ResultadoGraba frmAutoPas::graba()
{
    // An empty m_hash tells valoresAGrabar to keep the stored password, so it is filled only when
    // the box was touched and is dropped again after the save.
    m_hash.reset();
    if (m_claveTocada) {
        m_hash = HashPasswordAutoriza(txtPasw->text());
        if (!m_hash)
            return ResultadoGraba::Fallo;
    }
    // With no row on show the base save is not called, and the outcome is the same as for a row
    // deleted meanwhile.
    ResultadoGraba r = ResultadoGraba::Desaparecido;
    if (mostrados())
        r = MantenimientoFichero::graba();
    m_hash.reset();
    if (r == ResultadoGraba::Desaparecido) {
        MuestraMensaje(QStringLiteral("Esta Autorización ¡¡¡ HA DESAPARECIDO !!!"), vbCritical);
        // Nothing written; the window goes on as after a save.
        r = ResultadoGraba::Grabado;
    }
    // Taken after the change above, so a vanished permission counts as saved and vuelveACodigo
    // does not read it again.
    m_grabado = r == ResultadoGraba::Grabado;
    m_rechazado = r == ResultadoGraba::Cambiado;
    return r;
}

void frmAutoPas::vaciaVentana()
{
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    for (int i = 1; i <= numCodigos(); ++i)
        txtCodRgtro(i)->clear();
    CargandoDatos = antes;
    // One look-up after the three boxes are empty; with no codes it leaves the values blank and
    // Modify disabled.
    buscaCodigo(1);
    ponFoco(txtCodRgtro(1));
}

void frmAutoPas::vuelveACodigo()
{
    // Read and cleared in one step, so the result of one save cannot affect a later return to the
    // codes.
    const bool grabado = std::exchange(m_grabado, false);
    // A refused save leaves the record in sight as it stands now, to change again.
    if (conPreset() && !std::exchange(m_rechazado, false)) {
        // Queued, so the window closes once control is back in the event loop and not in the
        // middle of the call that led here.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        frameCodigo->setEnabled(true);
        frameDatos1->setEnabled(false);
        return;
    }
    // Without preset codes the condition above stops before its exchange, so the flag is cleared
    // here.
    m_rechazado = false;
    if (grabado) {
        vaciaVentana();
        return;
    }
    // After an undo or a refused save the codes stay, and the row is read again to show its
    // present values.
    frameCodigo->setEnabled(true);
    buscaCodigo(1);
    ponFoco(txtCodRgtro(1));
}

PeticionBusca frmAutoPas::peticionCodigo(int i) const { return PeticionBuscaAutoriza(i, claveEnPantalla()); }

void frmAutoPas::ponCodigoElegido(int, qint64 recno)
{
    // If the chosen row can no longer be read, the three codes stay as they were.
    const auto c = LeeClaveAutoriza(recno);
    if (!c)
        return;
    txtCodRgtro(1)->setText(c->programa);
    txtCodRgtro(2)->setText(c->usuario);
    txtCodRgtro(3)->setText(c->empresa);
}

void frmAutoPas::buscaEnCodigo(int i)
{
    // Without a search function the result is 0, treated as nothing chosen: the codes stay and
    // just the focus moves.
    const qint64 recno = buscador ? buscador(peticionCodigo(i)) : 0;
    if (recno > 0)
        ponCodigoElegido(i, recno);
    // The cast gives both branches a common type; a button pointer and a line edit pointer have
    // none of their own.
    ponFoco(cmdMod->isEnabled() ? static_cast<QWidget*>(cmdMod) : txtCodRgtro(i));
}

void frmAutoPas::showEvent(QShowEvent* e)
{
    // Codes are filled in at the first showing alone; later ones go straight to the base class.
    if (!FormularioListo || !PrimeraActivacion) {
        MantenimientoFichero::showEvent(e);
        return;
    }
    MantenimientoFichero::showEvent(e);
    // All three codes are needed: with program and user but no company, the window opens empty.
    m_preset = !QuePgm.isEmpty() && !QueUsu.isEmpty() && !QueEmp.isEmpty();
    if (!m_preset) {
        vaciaVentana();
        return;
    }
    txtCodRgtro(1)->setText(QuePgm);
    txtCodRgtro(2)->setText(QueUsu);
    txtCodRgtro(3)->setText(QueEmp);
    // Goes directly to changing the preset permission, without waiting for the operator to press
    // Modify.
    cmdMod_Click();
}

void frmAutoPas::closeEvent(QCloseEvent* e)
{
    MantenimientoFichero::closeEvent(e);
    // The preset codes serve one opening. conPreset() does not change here, since it answers from
    // m_preset, set in showEvent.
    QuePgm.clear();
    QueUsu.clear();
    QueEmp.clear();
}

} // namespace velmor
