/*
 * Maintains the company records in a dialog that alternates between two states: choosing a company
 * by its code, and editing its data. Each change of the code looks the company up and offers
 * either New or Modify; these open the data frame and lock the code, and saving, deleting or
 * undoing leads back to the code box. An event filter on the editable boxes handles focus and
 * keys, and the text handlers repeat the lookups. Three things are shared by these paths:
 * m_llenando mutes the handlers while boxes are filled, m_fila keeps the row as read, and the
 * enabled state of cmdGraba doubles as the modified flag.
 */
#include "shell/frmEmpresasAdo.h"

#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunClaves.h"
#include "core/FunNifCif.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "schema/FunAnulaEmpresa.h"
#include "schema/FunEmpresas.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/MantenimientoFichero.h"

#include <QFocusEvent>
#include <QGridLayout>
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

// Dynamic property in which each filtered box keeps the text it had when it was entered; Esc
// writes that text back, and so does leaving the country box without Enter.
const char* const kTag = "Tag";

QLineEdit* caja(QWidget* padre, const char* nombre, int largo, const QString& ayuda = {})
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setMaxLength(largo);
    c->setToolTip(ayuda);
    return c;
}

// QDialog makes its push buttons auto-default, so Enter could press one of them; with that
// switched off, Enter stays free for moving between boxes.
QPushButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda)
{
    auto* b = new QPushButton(padre->style()->standardIcon(icono), QString(), padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    b->setAutoDefault(false);
    return b;
}

bool esEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

// The widgets are built before the session is checked, so they exist even when the window is
// refused. In that case m_cargada stays false, and showEvent and done rely on it.
frmEmpresasAdo::frmEmpresasAdo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEmpresasAdo"));
    setWindowTitle(QStringLiteral("Mantenimiento Fichero EMPRESAS"));
    construye();
    const EstadoSesion& e = Estado();
    if (e.KeyUsuActivo != UsuarioJefe() || e.KeyEmpActiva != QLatin1String("SYSTEM")) {
        MuestraMensaje(
            QStringLiteral("Ejecutar desde la Empresa «SYSTEM» y solo el usuario «JEFE»"), vbInformation);
        return;
    }
    adjustSize();
    ColocaFormulario(this, 0);
    // Clearing the boxes would otherwise fire their handlers, look up an empty code and mark the
    // record as modified. The country must be empty before LimpiaDatosEmpresa, which puts ES only
    // into an empty box.
    m_llenando = true;
    txtCodRgtro->clear();
    txtCdPais->clear();
    m_llenando = false;
    LimpiaDatosEmpresa();
    m_cargada = true;
}

void frmEmpresasAdo::construye()
{
    frameCodigo = new QGroupBox(QStringLiteral("  Codigo Empresa  "), this);
    frameCodigo->setObjectName(QStringLiteral("frameCodigo"));
    frameCodigo->setToolTip(QStringLiteral("Código del Registro"));
    txtCodRgtro = caja(frameCodigo, "txtCodRgtro1", 6, QStringLiteral("Código de la Empresa"));
    (new QVBoxLayout(frameCodigo))->addWidget(txtCodRgtro);

    frameDatos1 = new QGroupBox(QStringLiteral(" Valores del Registro  "), this);
    frameDatos1->setObjectName(QStringLiteral("frameDatos1"));
    QWidget* d = frameDatos1;
    txtCdPais = caja(d, "txtCdPais", 3, QStringLiteral("Código del Pais"));
    lblTxPais = new QLabel(d);
    lblTxPais->setObjectName(QStringLiteral("lblTxPais"));
    txtNif = caja(d, "txtNif", 16, QStringLiteral("Indicar Número de Identificación Fiscal (NIF)"));
    txtTxEmp = caja(d, "txtTxEmp", 50);
    txtDirec = caja(d, "txtDirec", 50);
    txtCdProvi = caja(d, "txtCdProvi", 3);
    txtTxProvi = caja(d, "txtTxProvi", 50);
    txtCdMuni = caja(d, "txtCdMuni", 5);
    txtTxMuni = caja(d, "txtTxMuni", 50);
    // These boxes are filled from the directory entry of the country and NIF. They are not typed
    // in, have no event filter and are not passed to GrabaEmpresa.
    for (QLineEdit* c : { txtTxEmp, txtDirec, txtCdProvi, txtTxProvi, txtCdMuni, txtTxMuni })
        c->setEnabled(false);
    txtAbrev[0] = caja(d, "txtAbrev0", 8,
        QStringLiteral("Indicar Nombre abreviado para la 1ª linea de la Cabecera en los Listados"));
    txtAbrev[1] = caja(d, "txtAbrev1", 8,
        QStringLiteral("Indicar Nombre abreviado para la 2ª linea de la Cabecera en los Listados"));
    txtPasw[0]
        = caja(d, "txtPasw0", kLargoMaxClave, QStringLiteral("Password de Acceso a los programas para esta Empresa"));
    txtPasw[1]
        = caja(d, "txtPasw1", kLargoMaxClave, QStringLiteral("Por seguridad de que es correcto, repetir el Password"));
    for (QLineEdit* c : txtPasw)
        c->setEchoMode(QLineEdit::Password);

    auto* g = new QGridLayout(d);
    auto texto = [&](const QString& t, int f, int c, int ancho = 1) {
        g->addWidget(new QLabel(t, d), f, c, 1, ancho);
    };
    texto(QStringLiteral("Cód.Pais"), 0, 0);
    g->addWidget(txtCdPais, 0, 1);
    texto(QStringLiteral("Nombre Pais"), 0, 2);
    g->addWidget(lblTxPais, 0, 3);
    texto(QStringLiteral("DNI o CIF"), 1, 0);
    g->addWidget(txtNif, 1, 1);
    texto(QStringLiteral("Nombre"), 2, 0);
    g->addWidget(txtTxEmp, 2, 1, 1, 3);
    texto(QStringLiteral("Dirección"), 3, 0);
    g->addWidget(txtDirec, 3, 1, 1, 3);
    texto(QStringLiteral("Provincia"), 4, 0);
    g->addWidget(txtCdProvi, 4, 1);
    g->addWidget(txtTxProvi, 4, 2, 1, 2);
    texto(QStringLiteral("Municipio"), 5, 0);
    g->addWidget(txtCdMuni, 5, 1);
    g->addWidget(txtTxMuni, 5, 2, 1, 2);
    texto(QStringLiteral("Abreviar el Nombre de la"), 6, 0, 2);
    texto(QStringLiteral("Empresa para los Listados"), 7, 0, 2);
    g->addWidget(txtAbrev[0], 6, 2);
    g->addWidget(txtAbrev[1], 7, 2);
    texto(QStringLiteral("Password 1"), 8, 0);
    g->addWidget(txtPasw[0], 8, 1);
    texto(QStringLiteral("Password 2"), 9, 0);
    g->addWidget(txtPasw[1], 9, 1);

    auto* frameBotones = new QGroupBox(this);
    frameBotones->setObjectName(QStringLiteral("frameBotones"));
    cmdNew = boton(frameBotones, "cmdNew", QStyle::SP_FileIcon,
        QStringLiteral("Inicia  Introducción Datos en el Registro"));
    cmdMod = boton(frameBotones, "cmdMod", QStyle::SP_FileDialogContentsView,
        QStringLiteral("Inicia Modificación datos del Registro"));
    cmdGraba = boton(
        frameBotones, "cmdGraba", QStyle::SP_DialogSaveButton, QStringLiteral("Graba El Registro Actual"));
    cmdAnula
        = boton(frameBotones, "cmdAnula", QStyle::SP_TrashIcon, QStringLiteral("Anula el Registro Actual"));
    cmdUndo = boton(frameBotones, "cmdUndo", QStyle::SP_ArrowBack,
        QStringLiteral("Anula Modificaciones efectuadas en el Registro Actual"));
    auto* lb = new QHBoxLayout(frameBotones);
    // The five start disabled; entraClave and cambioClave, and later IniciaEdicion and
    // MarcaRegistroModificado, enable those that fit the current state.
    for (QPushButton* b : { cmdNew, cmdMod, cmdGraba, cmdAnula, cmdUndo }) {
        lb->addWidget(b);
        b->setEnabled(false);
    }
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    cmdBusca = boton(
        frame1, "cmdBusca", QStyle::SP_FileDialogContentsView, QStringLiteral("Busca el Campo Actual"));
    cmdSalir = boton(frame1, "cmdSalir", QStyle::SP_DialogCloseButton,
        QStringLiteral("Finaliza la Ejecución de este Programa"));
    cmdMnuMntos = boton(frame1, "cmdMnuMntos", QStyle::SP_FileDialogDetailedView,
        QStringLiteral("Mantenimiento de Ficheros"));
    cmdBusca->setEnabled(false);
    auto* l1 = new QHBoxLayout(frame1);
    for (QPushButton* b : { cmdBusca, cmdSalir, cmdMnuMntos })
        l1->addWidget(b);

    auto* botones = new QHBoxLayout;
    botones->addWidget(frameBotones);
    botones->addStretch();
    botones->addWidget(frame1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(frameCodigo);
    l->addWidget(frameDatos1);
    l->addLayout(botones);

    for (QLineEdit* c : { txtCodRgtro, txtCdPais, txtNif, txtAbrev[0], txtAbrev[1], txtPasw[0], txtPasw[1] })
        c->installEventFilter(this);
    // Every Change handler does nothing while the window fills its own boxes.
    auto alCambiar = [this](QLineEdit* c, void (frmEmpresasAdo::*f)()) {
        connect(c, &QLineEdit::textChanged, this, [this, f] {
            if (!m_llenando)
                (this->*f)();
        });
    };
    // The code, country and NIF handlers query the base on every keystroke, while the
    // abbreviations and passwords only mark the record as modified.
    alCambiar(txtCodRgtro, &frmEmpresasAdo::cambioClave);
    alCambiar(txtCdPais, &frmEmpresasAdo::cambioPais);
    alCambiar(txtNif, &frmEmpresasAdo::cambioNif);
    for (QLineEdit* c : { txtAbrev[0], txtAbrev[1], txtPasw[0], txtPasw[1] })
        alCambiar(c, &frmEmpresasAdo::MarcaRegistroModificado);
    connect(cmdNew, &QPushButton::clicked, this, &frmEmpresasAdo::nuevo);
    connect(cmdMod, &QPushButton::clicked, this, &frmEmpresasAdo::modifica);
    connect(cmdGraba, &QPushButton::clicked, this, &frmEmpresasAdo::graba);
    connect(cmdAnula, &QPushButton::clicked, this, &frmEmpresasAdo::anula);
    connect(cmdUndo, &QPushButton::clicked, this, &frmEmpresasAdo::deshaz);
    connect(cmdBusca, &QPushButton::clicked, this, &frmEmpresasAdo::busca);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
}

// A refused window closes through the event queue, so that the close runs after this show event
// has finished. The first accepted show puts the focus in the code box, whose entry sets up the
// choosing state; later shows leave focus and frames alone.
void frmEmpresasAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_cargada) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (m_primeraActivacion) {
        m_primeraActivacion = false;
        frameCodigo->setEnabled(true);
        txtCodRgtro->setFocus();
    }
}

// A refused window never reached ColocaFormulario, so its position is not stored.
void frmEmpresasAdo::done(int r)
{
    if (m_cargada)
        GrabaPosicionForm(this);
    QDialog::done(r);
}

// Writes only a different text, because setText drops the selection and moves the caret even when
// the text is the same.
void frmEmpresasAdo::ponTexto(QLineEdit* c, const QString& texto)
{
    if (c->text() != texto)
        c->setText(texto);
}

// Reads the country, province and municipality codes from their boxes, so those must be filled
// before the call. A null pointer means that there is no directory entry, and the names are then
// looked up without one.
void frmEmpresasAdo::ponNombresProvinciaMunicipio(const DirectorioNif* dir)
{
    const std::optional<DirectorioNif> d = dir ? std::optional<DirectorioNif>(*dir) : std::nullopt;
    const QString pais = txtCdPais->text();
    txtTxProvi->setText(NombreProvincia(pais, txtCdProvi->text(), d));
    txtTxMuni->setText(NombreMunicipio(pais, txtCdProvi->text(), txtCdMuni->text(), d));
}

// Reads the row again and keeps it in m_fila, which graba later hands to GrabaEmpresa. When the
// company does not exist m_fila becomes empty and the boxes keep their contents. The handlers are
// muted during the fill, so showing a company does not enable Save or disable Exit.
void frmEmpresasAdo::MuestraDatosEmpresa()
{
    const auto fila = LeeEmpresa(txtCodRgtro->text());
    m_fila = fila;
    if (!fila)
        return;
    m_llenando = true;
    txtCdPais->setText(fila->cdPais);
    lblTxPais->setText(NombrePais(fila->cdPais));
    txtNif->setText(fila->nif);
    const auto dir = LeeDirectorioNif(txtCdPais->text(), txtNif->text());
    if (dir) {
        txtTxEmp->setText(dir->txNif.toString());
        txtDirec->setText(dir->direc.toString());
        txtCdProvi->setText(dir->cdProvi.toString());
        txtCdMuni->setText(dir->cdMuni.toString());
    } else {
        txtTxEmp->setText(QStringLiteral("Empresa con Nif Inexistente"));
        txtDirec->setText(QStringLiteral("Empresa con Nif Inexistente"));
        txtCdProvi->clear();
        txtCdMuni->clear();
    }
    ponNombresProvinciaMunicipio(dir ? &*dir : nullptr);
    txtAbrev[0]->setText(fila->abr1);
    txtAbrev[1]->setText(fila->abr2);
    // Both boxes receive the same PaswSinCambio() value and nothing read from the row, so the pair
    // matches until one of them is edited.
    for (QLineEdit* c : txtPasw)
        c->setText(PaswSinCambio());
    m_llenando = false;
}

// Forgets the row and empties the data, but keeps a country that is already filled in. After a
// company with FR, for example, an unknown code still shows FR; ES appears only when the box is
// empty.
void frmEmpresasAdo::LimpiaDatosEmpresa()
{
    m_fila.reset();
    m_llenando = true;
    if (txtCdPais->text().isEmpty()) {
        txtCdPais->setText(QStringLiteral("ES"));
        lblTxPais->setText(NombrePais(txtCdPais->text()));
    }
    for (QLineEdit* c : { txtNif, txtTxEmp, txtDirec, txtCdMuni, txtTxMuni, txtCdProvi, txtTxProvi,
             txtAbrev[0], txtAbrev[1] })
        c->clear();
    for (QLineEdit* c : txtPasw)
        c->setText(PaswSinCambio());
    m_llenando = false;
}

// Enabling Save also records that there are unsaved edits, which deshaz checks before asking. Exit
// is disabled so that its button cannot close the window over them.
void frmEmpresasAdo::MarcaRegistroModificado()
{
    cmdGraba->setEnabled(true);
    cmdSalir->setEnabled(false);
}

// The order matters: a disabled box cannot take the focus, so the data frame is enabled before
// txtNif gets it. The code frame is disabled last, once the focus has left it, since disabling a
// focused box would send the focus elsewhere. Save stays off until the first change.
void frmEmpresasAdo::IniciaEdicion()
{
    cmdMod->setEnabled(false);
    cmdNew->setEnabled(false);
    cmdUndo->setEnabled(true);
    cmdGraba->setEnabled(false);
    cmdSalir->setEnabled(false);
    frameDatos1->setEnabled(true);
    txtNif->setFocus();
    frameCodigo->setEnabled(false);
}

// Runs on focus entry and sets what the search button will look for. The text is stored before
// anything can change it, as Esc goes back to it. The code box leaves early because entering it
// also resets the whole window to the choosing state.
void frmEmpresasAdo::entraCaja(QLineEdit* c)
{
    c->setProperty(kTag, c->text());
    // Again once a mouse click has placed the caret.
    c->selectAll();
    QMetaObject::invokeMethod(c, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (c == txtCodRgtro) {
        entraClave();
        return;
    }
    if (c == txtCdPais) {
        m_paisAceptado = false;
        m_busca = Busca::Paises;
    } else if (c == txtNif) {
        m_busca = Busca::Nifs;
    } else {
        m_busca = Busca::Nada;
    }
    cmdBusca->setEnabled(m_busca != Busca::Nada);
}

// Switches off the editing buttons first and calls cambioClave last, because that call turns New
// or Modify on again according to the code in the box.
void frmEmpresasAdo::entraClave()
{
    m_busca = Busca::Empresas;
    cmdBusca->setEnabled(true);
    for (QPushButton* b : { cmdNew, cmdMod, cmdUndo, cmdGraba, cmdAnula })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    frameDatos1->setEnabled(false);
    txtCodRgtro->setProperty(kTag, txtCodRgtro->text());
    cambioClave();
}

// New and Modify are never enabled together. If only ABC exists, typing AB enables New and clears
// the data; adding the C enables Modify and shows the company. An empty code that finds no row
// enables neither.
void frmEmpresasAdo::cambioClave()
{
    if (LeeEmpresa(txtCodRgtro->text())) {
        cmdMod->setEnabled(true);
        cmdNew->setEnabled(false);
        MuestraDatosEmpresa();
    } else {
        cmdMod->setEnabled(false);
        cmdNew->setEnabled(!txtCodRgtro->text().isEmpty());
        LimpiaDatosEmpresa();
    }
}

// The country is half of the directory key, so the NIF is looked up again even though its own text
// did not change.
void frmEmpresasAdo::cambioPais()
{
    MarcaRegistroModificado();
    lblTxPais->setText(NombrePais(txtCdPais->text()));
    cambioNif();
}

// Without an entry the names are emptied and two notices are shown, but the edit still counts as a
// modification.
void frmEmpresasAdo::cambioNif()
{
    MarcaRegistroModificado();
    const auto dir = LeeDirectorioNif(txtCdPais->text(), txtNif->text());
    if (!dir) {
        txtTxEmp->clear();
        txtDirec->clear();
        txtCdMuni->clear();
        txtCdProvi->clear();
        txtTxMuni->setText(QStringLiteral("Municipio Inexistente"));
        txtTxProvi->setText(QStringLiteral("Provincia Inexistente"));
        return;
    }
    // Writing the country box fires cambioPais, which runs this method again with the new code
    // before the outer call goes on. The comparison stops equal codes from starting another round.
    if (!dir->cdPais.isNull() && dir->cdPais.toString() != txtCdPais->text())
        txtCdPais->setText(dir->cdPais.toString());
    // A Null column leaves its box as it was.
    auto pon = [](QLineEdit* c, const QVariant& v) {
        if (!v.isNull())
            c->setText(v.toString());
    };
    pon(txtTxEmp, dir->txNif);
    pon(txtDirec, dir->direc);
    pon(txtCdMuni, dir->cdMuni);
    pon(txtCdProvi, dir->cdProvi);
    ponNombresProvinciaMunicipio(&*dir);
}

// A new company has no stored row, so there is nothing to delete.
void frmEmpresasAdo::nuevo()
{
    cmdAnula->setEnabled(false);
    IniciaEdicion();
}

void frmEmpresasAdo::modifica()
{
    const QString k = txtCodRgtro->text().toUpper();
    // These two companies cannot be deleted from here. The code is compared in upper case, so
    // prueba is held back just like PRUEBA.
    cmdAnula->setEnabled(k != QLatin1String("SYSTEM") && k != QLatin1String("PRUEBA"));
    IniciaEdicion();
}

// The key box looks the company up again, also when the focus comes back to the window
// only after a box has closed.
void frmEmpresasAdo::eligeClave()
{
    // Editing left this frame disabled, and its box could not take the focus until it is enabled
    // again.
    frameCodigo->setEnabled(true);
    PonFocoYEntra(txtCodRgtro, [this] { entraCaja(txtCodRgtro); });
}

// The validation names the box at fault and the focus goes there, leaving the edits in place.
// After that there are three outcomes: saved returns to the code box, refused with a text shows it
// and returns there too, and refused without a text stays in editing.
void frmEmpresasAdo::graba()
{
    const DatosEmpresa d { txtCodRgtro->text(), txtCdPais->text(), txtNif->text(), txtAbrev[0]->text(),
        txtAbrev[1]->text(), txtPasw[0]->text(), txtPasw[1]->text() };
    switch (ValidaDatosEmpresa(d)) {
    case CajaEmpresa::Clave:
        eligeClave();
        return;
    case CajaEmpresa::Pais:
        txtCdPais->setFocus();
        return;
    case CajaEmpresa::Nif:
        txtNif->setFocus();
        return;
    case CajaEmpresa::Abrev:
        txtAbrev[0]->setFocus();
        return;
    case CajaEmpresa::Pasw:
        txtPasw[0]->setFocus();
        return;
    case CajaEmpresa::Ninguna:
        break;
    }
    // m_fila is the row as it was shown when the code was chosen, or empty for a new company.
    const SalidaEmpresa r = GrabaEmpresa(d, m_fila);
    if (!r.grabada && r.rechazo.isEmpty())
        return;
    // Refused: the company is shown as it now stands.
    if (!r.grabada)
        MuestraCaja(EnMarco(r.rechazo), vbExclamation, r.titulo);
    eligeClave();
}

// Declining goes back to editing at the NIF. After the deletion the code is looked up again, so
// the buttons reflect whether the row is still there.
void frmEmpresasAdo::anula()
{
    const QString clave = txtCodRgtro->text();
    if (!ConfirmaAnulaEmpresa(clave)) {
        txtNif->setFocus();
        return;
    }
    BorraEmpresa(clave);
    eligeClave();
}

// No by default: Enter keeps the edits.
void frmEmpresasAdo::deshaz()
{
    // The question appears only when Save is enabled, that is, when something was changed;
    // otherwise the edit is dropped at once.
    if (cmdGraba->isEnabled()
        && MuestraCaja(SaltosDeLinea(4)
                   + QStringLiteral("¿Desea perder las Modificaciones Realizadas en el Registro?")
                   + SaltosDeLinea(3),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo"))
            != vbYes) {
        txtNif->setFocus();
        return;
    }
    eligeClave();
}

// The box entered last decides the table, through m_busca. That value survives a click on the
// search button, because the buttons have no event filter. The values found are written with the
// handlers active, so they trigger the same lookups as typing.
void frmEmpresasAdo::busca()
{
    PeticionBusca p;
    p.conexion = Estado().ConexionVelmor;
    QLineEdit* c = nullptr;
    switch (m_busca) {
    case Busca::Empresas:
        p.tabla = QStringLiteral("Nw_Empresas");
        p.campos = QStringLiteral("Recno, EM_KeyEmp, EM_TxAbr1, EM_TxAbr2, EM_Nif, EM_CdPais");
        p.campoOrden = QStringLiteral("EM_KeyEmp");
        c = txtCodRgtro;
        break;
    case Busca::Paises:
        p.tabla = QStringLiteral("Paises");
        p.campos = QStringLiteral("Recno, CdPais, TxPais");
        p.campoOrden = QStringLiteral("CdPais");
        c = txtCdPais;
        break;
    case Busca::Nifs:
        p.tabla = QStringLiteral("DatNif");
        p.campos = QStringLiteral("Recno, DN_TxNif, DN_Nif");
        p.campoOrden = QStringLiteral("DN_Nif");
        p.condicion = QStringLiteral("CdDir='000'");
        c = txtNif;
        break;
    case Busca::Nada:
        return;
    }
    const qint64 recno = LanzaBuscaRecno(p);
    if (recno > 0) {
        const Base& b = p.conexion;
        // The whole row is read by its record number, as the NIF search does not list DN_CdPais,
        // which is needed below.
        auto q = Consulta(b,
            QStringLiteral("SELECT * FROM ") + b.tabla(p.tabla) + QStringLiteral(" WHERE RECNO = ?"),
            { recno });
        if (!q) {
            MuestraErrorProducido();
        } else if (q->next()) {
            if (m_busca == Busca::Empresas) {
                txtCodRgtro->setText(q->value(QStringLiteral("EM_KeyEmp")).toString());
            } else if (m_busca == Busca::Paises) {
                txtCdPais->setText(q->value(QStringLiteral("CdPais")).toString());
            } else {
                const QString pais = q->value(QStringLiteral("DN_CdPais")).toString();
                const QString nif = q->value(QStringLiteral("DN_Nif")).toString();
                // The country goes in before the NIF, so that the lookup fired by the NIF already
                // uses the right pair.
                ponTexto(txtCdPais, pais);
                txtNif->setText(nif);
            }
        }
    }
    c->setFocus();
}

// Receives the keys that the focused widget did not use, for instance F4 while a button has the
// focus.
void frmEmpresasAdo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4) {
        if (cmdBusca->isEnabled())
            busca();
        return;
    }
    // Esc never closes the window; Exit does, and only while choosing a company.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

// Handles a key for one of the filtered boxes and returns true when the line edit must not see it.
// Accepted characters are inserted by hand after filtering or upper-casing; insert replaces the
// selection and respects the maximum length, so typing over a freshly entered box replaces its
// text.
bool frmEmpresasAdo::teclaCaja(QLineEdit* c, QKeyEvent* k)
{
    if (k->key() == Qt::Key_F4) {
        if (cmdBusca->isEnabled())
            busca();
        return true;
    }
    const bool enter = esEnter(k);
    const bool escape = k->key() == Qt::Key_Escape;
    const QChar ch = k->text().isEmpty() ? QChar() : k->text().at(0);
    // Arrows, Tab, Backspace and control combinations go on to the line edit. Enter and Esc carry
    // no printable text either, hence their exemption.
    if (!enter && !escape && (!ch.isPrint() || k->key() == Qt::Key_Backspace))
        return false;
    auto vuelve = [&] { c->setText(c->property(kTag).toString()); };
    if (c == txtCodRgtro) {
        if (enter) {
            if (!c->text().isEmpty()) {
                if (cmdNew->isEnabled())
                    cmdNew->click();
                else if (cmdMod->isEnabled())
                    cmdMod->click();
            }
        } else if (escape) {
            vuelve();
            // Entering again stores and selects the restored code and returns the buttons to the
            // choosing state.
            entraCaja(c);
        } else if (const QChar f = FiltraTeclaClaveEmpresa(ch, !c->text().isEmpty()); !f.isNull()) {
            c->insert(QString(f));
        }
    } else if (c == txtCdPais) {
        if (enter) {
            // Must be set before the focus moves: setFocus delivers FocusOut to this box at once,
            // and without the flag the old country would be written back.
            m_paisAceptado = true;
            c->setProperty(kTag, c->text());
            txtNif->setFocus();
        } else if (escape) {
            vuelve();
        } else {
            c->insert(QString(ch.toUpper()));
        }
    } else if (c == txtNif) {
        if (enter) {
            // Enter leaves the NIF box only when it has text. An unnamed country sends the focus
            // back to the country box, and a NIF that fails the check keeps it here.
            if (!c->text().isEmpty()) {
                if (lblTxPais->text().isEmpty())
                    txtCdPais->setFocus();
                else if (ControlaNifCif(txtCdPais->text(), c->text(), ExistePaisEnBase))
                    txtAbrev[0]->setFocus();
            }
        } else if (escape) {
            vuelve();
        } else if (txtCdPais->text() == QLatin1String("ES")) {
            // The filter returns 0 to refuse the key, or the code of the character to insert,
            // which may differ from the one typed.
            if (const int t = FiltraTeclaNif(ch.unicode(), c->text(), c->selectedText()); t != 0)
                c->insert(QString(QChar(char16_t(t))));
        } else {
            c->insert(QString(ch.toUpper()));
        }
    } else if (c == txtAbrev[0] || c == txtAbrev[1]) {
        if (enter)
            (c == txtAbrev[0] ? txtAbrev[1] : txtPasw[0])->setFocus();
        else if (escape)
            vuelve();
        else
            c->insert(QString(ch.toUpper()));
    } else {
        if (enter) {
            // From the second password, Enter goes to Save if something was changed, and otherwise
            // to Undo, which is enabled throughout editing.
            if (c == txtPasw[0])
                txtPasw[1]->setFocus();
            else
                (cmdGraba->isEnabled() ? cmdGraba : cmdUndo)->setFocus();
        } else if (escape) {
            vuelve();
        } else if (const QChar f = FiltraTeclaClave(ch); !f.isNull()) {
            c->insert(QString(f));
        }
    }
    // Also reached when a filter refused the character, so the line edit does not insert it after
    // all.
    return true;
}

// Focus events are only observed and still reach the line edit; a key press stops here when
// teclaCaja has handled it.
bool frmEmpresasAdo::eventFilter(QObject* o, QEvent* e)
{
    auto* c = qobject_cast<QLineEdit*>(o);
    if (!c)
        return QDialog::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        if (EntradaPropia(e))
            entraCaja(c);
        break;
    // With ES on entry, typing FR and pressing Tab puts ES back, and the changed text fires
    // cambioPais to refresh the names; with Enter, FR stays.
    case QEvent::FocusOut:
        // A country counts only once confirmed with Enter.
        if (c == txtCdPais && EntradaPropia(e) && !m_paisAceptado)
            ponTexto(c, c->property(kTag).toString());
        break;
    case QEvent::KeyPress:
        if (teclaCaja(c, static_cast<QKeyEvent*>(e)))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace velmor
