/*
 * Builds the session dialog and turns focus and key events into session choices. The constructor
 * creates the controls, fills both lists and the year box, and puts an event filter on the five
 * input boxes. Leaving a list writes its key into Estado() at once, before "Aceptar" is pressed,
 * and updates the labels and the year. The button handler packs the boxes into a DatosCamEmpre and
 * lets AceptaCamEmpre decide whether to close, stay open or send the focus to a box. Closing goes
 * through done, which saves the position and may show a notice first.
 */
#include "shell/frmCamEmpreAdo.h"

#include "accounting/FunCamEmpre.h"
#include "core/Estado.h"
#include "core/FunClaves.h"
#include "core/FunFechas.h"
#include "core/FunNifCif.h"
#include "core/FunSemaforo.h"
#include "core/FunTeclas.h"
#include "core/Mensajes.h"
#include "shell/Colocacion.h"
#include "shell/FunVentanas.h"
#include "shell/ListaDesplegada.h"
#include "shell/frmConstantesAdo.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>

namespace velmor {

namespace {

// Places a control as the layout measures it, in twips.
template <typename W>
W* coloca(W* control, const char* nombre, int left, int top, int width, int height)
{
    // The control must already have its parent: the parent gives the scale for turning twips into
    // pixels and is the origin of the coordinates.
    QWidget* padre = control->parentWidget();
    control->setObjectName(QLatin1String(nombre));
    control->setGeometry(Pixels(padre, left), Pixels(padre, top), Pixels(padre, width), Pixels(padre, height));
    return control;
}

QLabel* etiqueta(QWidget* padre, const QString& texto, const char* nombre, int left, int top, int width)
{
    return coloca(new QLabel(texto, padre), nombre, left, top, width, 315);
}

QLineEdit* caja(QWidget* padre, const char* nombre, int maximo, int left, int top, int width, const QString& ayuda)
{
    auto* c = coloca(new QLineEdit(padre), nombre, left, top, width, 315);
    c->setMaxLength(maximo);
    c->setToolTip(ayuda);
    return c;
}

QLineEdit* cajaClave(QWidget* padre, const char* nombre, int top, const QString& ayuda)
{
    QLineEdit* c = caja(padre, nombre, kLargoMaxClave, 1800, top, 1200, ayuda);
    // The style sheet sets the masking character by its code: 42 is the asterisk.
    c->setEchoMode(QLineEdit::Password);
    c->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return c;
}

QComboBox* lista(QWidget* padre, const char* nombre, int top, const QString& ayuda)
{
    auto* l = coloca(new QComboBox(padre), nombre, 1800, top, 1800, 315);
    l->setEditable(false);
    l->setToolTip(ayuda);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // At rest the list shows its entries' key column whole and nothing of the name.
    QStyleOptionComboBox o;
    // initFrom copies the font metrics of the list, so the fixed-width font has to be set before
    // this point.
    o.initFrom(l);
    // EntradaLista with an empty key and name gives the entry's fixed part, and its length is the
    // number of characters to show. In a fixed-width font that many letters M are as wide as any
    // other text of that length.
    const int texto = l->fontMetrics().horizontalAdvance(QString(EntradaLista({}, {}).size(), QLatin1Char('M')));
    l->resize(l->style()->sizeFromContents(QStyle::CT_ComboBox, &o, QSize(texto, l->height()), l).width(), l->height());
    return l;
}

const QString kEjercicioTrabajo = QStringLiteral("Indicar Ejercicio Trabajo");
const QString kEjercicioAnterior = QStringLiteral("Indicar Ejercicio Anterior");

// Character code of a typed key; 0 for keys that type nothing.
int codigoDe(const QKeyEvent* k)
{
    // When a key types several characters, the code is that of the first one.
    const QString t = k->text();
    return t.isEmpty() ? 0 : int(t.at(0).unicode());
}

} // namespace

// Builds the controls first and loads the data afterwards, because the loading steps write into
// the lists, the labels and the year box.
frmCamEmpreAdo::frmCamEmpreAdo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCamEmpreAdo"));
    setWindowTitle(QStringLiteral("CAMBIO DE EMPRESA, EJERCICIO Y/O USUARIO"));
    // Positions and sizes are in twips, 1440 to the inch: 7320 by 4080 is 488 by 272 pixels at 96
    // dpi.
    setFixedSize(Pixels(this, 7320), Pixels(this, 4080));

    coloca(new QLabel(QStringLiteral("SELECCIÓN DE LA EMPRESA DE TRABAJO"), this), "Label1_0", 120, 120, 6960, 315)
        ->setAlignment(Qt::AlignCenter);
    etiqueta(this, QStringLiteral("EMPRESA:"), "Label1_1", 120, 600, 1560);
    etiqueta(this, QStringLiteral("CONTRASEÑA:"), "Label1_4", 120, 1080, 1560);
    lblEjAnteActu = etiqueta(this, QStringLiteral("EJERCICIO"), "lblEjAnteActu", 120, 1560, 1560);
    etiqueta(this, QStringLiteral("USUARIO:"), "Label1_3", 120, 2040, 1560);
    etiqueta(this, QStringLiteral("CONTRASEÑA:"), "Label1_5", 120, 2520, 1560);
    lblTxEmp = etiqueta(this, QString(), "lblTxEmp", 3720, 600, 3480);
    lblTxEmp->setToolTip(QStringLiteral("Nombre de la Empresa"));
    lblNdEjer = etiqueta(this, QStringLiteral("EJERCICIO ANTERIOR: La aplicación aún no está iniciada"), "lblNdEjer",
                         2400, 1560, 4800);
    lblTxUsu = etiqueta(this, QString(), "lblTxUsu", 3720, 2040, 3480);
    lblTxUsu->setToolTip(QStringLiteral("Nombre de la Empresa"));
    // The notice as wide as its text; the window widens when it needs to.
    lblNdEjer->resize(qMax(lblNdEjer->width(), lblNdEjer->sizeHint().width()), lblNdEjer->height());
    // Leaves 120 twips free to the right of the notice, which may have grown past the 4800 twips
    // it was given.
    setFixedWidth(qMax(width(), lblNdEjer->geometry().right() + Pixels(this, 120)));

    // Created in the order of the tab sequence.
    cmbEmpresas = lista(this, "cmbEmpresas", 600, QStringLiteral("Diferentes empresas seleccionables"));
    txtPaswEmp = cajaClave(this, "txtPaswEmp", 1080, QStringLiteral("Indicar Contraseña de acceso DE LA EMPRESA"));
    txtNdEjer = caja(this, "txtNdEjer", 2, 1800, 1560, 480,
                     QStringLiteral("Indicar ejercicio con el que se desea trabajar"));
    txtNdEjer->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmbUsuarios = lista(this, "cmbUsuarios", 2040, QStringLiteral("Diferentes usuarios seleccionables"));
    // The names follow the lists at rest.
    for (auto [l, nombre] : {std::pair{cmbEmpresas, lblTxEmp}, std::pair{cmbUsuarios, lblTxUsu}})
        nombre->move(qMax(nombre->x(), l->geometry().right() + Pixels(this, 120)), nombre->y());
    txtPaswUsu = cajaClave(this, "txtPaswUsu", 2520, QStringLiteral("Indicar Contraseña de acceso DEL USUARIO"));
    cmdOK = coloca(new QPushButton(QStringLiteral("Aceptar"), this), "cmdOK", 1800, 3240, 1575, 495);
    cmdCancel = coloca(new QPushButton(QStringLiteral("Cancelar"), this), "cmdCancel", 3600, 3240, 1575, 495);
    // Enter in the boxes is consumed by the event filter, so the accept handler runs from the
    // button itself.
    connect(cmdOK, &QPushButton::clicked, this, &frmCamEmpreAdo::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCamEmpreAdo::cmdCancel_Click);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbEmpresas, txtPaswEmp, txtNdEjer, cmbUsuarios, txtPaswUsu})
        w->installEventFilter(this);

    // Loading.
    PunteroNormal();
    setCursor(Qt::ArrowCursor);
    ColocaFormulario(this, 3);
    // One width serves both lists, since lista() sizes them with the same font and the same entry
    // length.
    m_anchoReposo = cmbUsuarios->width();
    // If there are no companies and the cancellation is agreed, the flag is already set here and
    // the users are not loaded, which avoids a second message.
    RellenaComboEmpresas();
    if (!m_cierraAlMostrar)
        RellenaComboUsuarios();
    const QString empresa = Estado().KeyEmpActiva;
    lblNdEjer->setVisible(!EsEmpresaSystem(empresa) && IniciadaKum(empresa) != QLatin1String("SI"));
    // The year box gets its text before AnulaEjercicioSesion runs; keep the two calls in this
    // order.
    txtNdEjer->setText(EjercicioAlCargar());
    AnulaEjercicioSesion();
}

// Refreshes the company tables before reading the entries, then selects the active company if it
// is in the list. The selection alone does not run eligeEmpresa, which waits for the list to lose
// the focus.
void frmCamEmpreAdo::RellenaComboEmpresas()
{
    ActualizaTablasEmpresas();
    cmbEmpresas->clear();
    const QStringList entradas = EntradasEmpresas();
    if (entradas.isEmpty()) {
        MuestraMensaje(QStringLiteral("Las Empresas ¡¡¡ HAN DESAPARECIDO !!!"), vbCritical);
        // The dialog is still under construction and cannot be closed yet, so the flag makes
        // event() close it when it is shown. If the cancellation is refused, it opens with an
        // empty list.
        if (CancelaCamEmpre())
            m_cierraAlMostrar = true;
        return;
    }
    cmbEmpresas->addItems(entradas);
    // A combo box selects its first entry when it is filled. Clearing that leaves nothing selected
    // when no entry has the active key.
    cmbEmpresas->setCurrentIndex(-1);
    for (int i = 0; i < entradas.size(); ++i)
        if (ClaveEmpresaDeEntrada(entradas.at(i)) == Estado().KeyEmpActiva)
            cmbEmpresas->setCurrentIndex(i);
}

// Works as the company list does, with the same deferred closing when there are no users.
void frmCamEmpreAdo::RellenaComboUsuarios()
{
    const QStringList entradas = EntradasUsuarios();
    if (entradas.isEmpty()) {
        MuestraMensaje(QStringLiteral("Los Usuarios ¡¡¡ HAN DESAPARECIDO !!!"), vbCritical);
        if (CancelaCamEmpre())
            m_cierraAlMostrar = true;
        return;
    }
    cmbUsuarios->clear();
    cmbUsuarios->addItems(entradas);
    cmbUsuarios->setCurrentIndex(-1);
    for (int i = 0; i < entradas.size(); ++i)
        if (ClaveUsuarioDeEntrada(entradas.at(i)) == Estado().KeyUsuActivo)
            cmbUsuarios->setCurrentIndex(i);
}

// Handles the two moments the constructor cannot: being shown, when a pending close is carried
// out, and being activated, when the title is set and the focus is placed.
bool frmCamEmpreAdo::event(QEvent* e)
{
    // Queued so that the close runs after the show event has been dealt with, not in the middle of
    // it.
    if (e->type() == QEvent::Show && m_cierraAlMostrar)
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
    if (e->type() == QEvent::WindowActivate) {
        setWindowTitle(QStringLiteral("Cambia Empresa, Ejercicio y/o Usuario en ")
                       + Estado().CodigoAplicacion().toUpper());
        // Only the first activation moves the focus to the companies; later ones leave it where
        // the user had it.
        if (m_primeraActivacion) {
            m_primeraActivacion = false;
            cmbEmpresas->setFocus();
        }
    }
    return QDialog::event(e);
}

// Watches the five input boxes. Focus events are acted on and then passed to the control; for a
// key, true means it has been used up here and false lets the control handle it.
bool frmCamEmpreAdo::eventFilter(QObject* objeto, QEvent* e)
{
    const bool entra = e->type() == QEvent::FocusIn;
    if (entra || e->type() == QEvent::FocusOut) {
        // The drop-down of a list, and another window coming to the front, take and
        // give back the focus on their own.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
        // Without this test, opening the drop-down would count as leaving the list, which would
        // shrink it and take its entry as the choice. A password would also be wiped on each
        // switch to another window and back.
        if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
            return false;
        if (objeto == cmbEmpresas || objeto == cmbUsuarios)
            focoLista(static_cast<QComboBox*>(objeto), entra);
        else if (entra && objeto == txtNdEjer)
            focoEjercicio();
        else if (entra)
            static_cast<QLineEdit*>(objeto)->clear();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    // Tab moves along the controls; Escape is the dialog's but in the year box.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab
        || (k->key() == Qt::Key_Escape && objeto != txtNdEjer))
        return false;
    const int codigo = codigoDe(k);
    if (objeto == cmbEmpresas || objeto == cmbUsuarios)
        return teclaLista(static_cast<QComboBox*>(objeto), k->key(), codigo);
    // Keys that type nothing, such as the arrows, keep their usual effect in the text boxes.
    if (codigo == 0)
        return false;
    if (objeto == txtNdEjer)
        return teclaEjercicio(codigo);
    return teclaClave(static_cast<QLineEdit*>(objeto), codigo);
}

// Widens and opens a list when it gets the focus, and shrinks it when it loses it. The choice is
// taken on leaving, so moving through the entries does not touch the session state.
void frmCamEmpreAdo::focoLista(QComboBox* lista, bool entra)
{
    if (entra) {
        // The widened list covers the name label to its right, so it has to be on top.
        lista->raise();
        lista->resize(width() - lista->x() - Pixels(this, 300), lista->height());
        // Enter and Delete in the dropped list reach the list's own keys.
        DespliegaLista(lista);
        return;
    }
    lista->resize(m_anchoReposo, lista->height());
    if (lista == cmbEmpresas)
        eligeEmpresa();
    else
        eligeUsuario();
}

// Delete leaves the list without a choice: "Aceptar" then reports none, although the key already
// stored in Estado() stays. Enter goes on to the matching password box, and that change of focus
// makes the choice take effect.
bool frmCamEmpreAdo::teclaLista(QComboBox* lista, int tecla, int codigo)
{
    if (tecla == Qt::Key_Delete) {
        lista->setCurrentIndex(-1);
        return true;
    }
    if (codigo == TeclaEnter) {
        (lista == cmbEmpresas ? txtPaswEmp : txtPaswUsu)->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

// Sets the caption and the tooltip for the year being asked for, and prepares the box for typing
// over.
void frmCamEmpreAdo::focoEjercicio()
{
    const QString empresa = Estado().KeyEmpActiva;
    const bool trabajo = EsEmpresaSystem(empresa) || IniciadaKum(empresa) != QLatin1String("NO");
    txtNdEjer->setToolTip(trabajo ? kEjercicioTrabajo : kEjercicioAnterior);
    lblEjAnteActu->setText(trabajo ? QStringLiteral("EJERCICIO") : QStringLiteral("Ejer.Anter"));
    // For a system company today's year replaces whatever the box held each time it is entered, in
    // two digits: 2009 gives "09".
    if (EsEmpresaSystem(empresa))
        txtNdEjer->setText(QStringLiteral("%1").arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0')));
    // With everything selected, the first digit typed replaces the old year. The text is kept so
    // that Escape can bring it back.
    txtNdEjer->selectAll();
    m_ejercicioAlEntrar = txtNdEjer->text();
}

bool frmCamEmpreAdo::teclaEjercicio(int codigo)
{
    if (codigo == TeclaBackspace || codigo == '.')
        return false;
    // Consuming Enter keeps it from reaching the dialog, where it would press the default button.
    if (codigo == TeclaEnter) {
        cmbUsuarios->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (codigo == TeclaEscape) {
        txtNdEjer->setText(m_ejercicioAlEntrar);
        return true;
    }
    // Tells the filter whether the key would replace the whole text or add to it; an empty box
    // counts as not selected.
    const bool todo = txtNdEjer->hasSelectedText() && txtNdEjer->selectedText() == txtNdEjer->text();
    // A zero from the filter refuses the key, and true swallows it. Otherwise the box inserts the
    // digit itself.
    return FiltraTeclaEntero(codigo, txtNdEjer->text(), todo, false) == 0;
}

// Enter leads from the company password to the year, and from the user password to the "Aceptar"
// button.
bool frmCamEmpreAdo::teclaClave(QLineEdit* caja, int codigo)
{
    if (codigo == TeclaBackspace || codigo == '.')
        return false;
    if (codigo == TeclaEnter) {
        (caja == txtPaswEmp ? static_cast<QWidget*>(txtNdEjer) : cmdOK)->setFocus(Qt::TabFocusReason);
        return true;
    }
    // What goes in is the character the filter returns, which need not be the one typed. The key
    // is therefore consumed in either case, or the box would insert it a second time.
    if (const QChar c = FiltraTeclaClave(QChar(codigo)); !c.isNull())
        caja->insert(QString(c));
    return true;
}

// Switches the notice, the tooltip and the caption together. The notice is also state: cmdOK_Click
// reads whether it is hidden to fill noIniciada.
void frmCamEmpreAdo::ponNoIniciada(bool noIniciada)
{
    lblNdEjer->setVisible(noIniciada);
    txtNdEjer->setToolTip(noIniciada ? kEjercicioAnterior : kEjercicioTrabajo);
    lblEjAnteActu->setText(noIniciada ? QStringLiteral("Ejer.Anter") : QStringLiteral("EJERCICIO"));
}

// Makes the selected company the active one and brings the labels and the year into line with it.
// With nothing selected only the name is hidden, and the previous key stays active.
void frmCamEmpreAdo::eligeEmpresa()
{
    if (cmbEmpresas->currentIndex() < 0) {
        lblTxEmp->hide();
        return;
    }
    const QString entrada = cmbEmpresas->currentText();
    const QString empresa = ClaveEmpresaDeEntrada(entrada);
    // Has to come before EjercicioDeEmpresaIniciada, which gets no argument and so depends on
    // shared state.
    Estado().KeyEmpActiva = empresa;
    lblTxEmp->setText(NombreEmpresaDeEntrada(entrada));
    lblTxEmp->show();
    // For a company that is not started the text in the year box is left alone; only the captions
    // and the notice change.
    if (!EsEmpresaSystem(empresa) && IniciadaKum(empresa) != QLatin1String("SI")) {
        ponNoIniciada(true);
        return;
    }
    ponNoIniciada(false);
    try {
        txtNdEjer->setText(EjercicioDeEmpresaIniciada());
    } catch (const FinDelPrograma&) {
        // The company's accounting cannot be loaded: no session.
        cierraSinSesion();
    }
}

void frmCamEmpreAdo::eligeUsuario()
{
    if (cmbUsuarios->currentIndex() < 0) {
        lblTxUsu->hide();
        return;
    }
    const QString entrada = cmbUsuarios->currentText();
    Estado().KeyUsuActivo = ClaveUsuarioDeEntrada(entrada);
    // Shows the first nine characters of the entry without surrounding spaces; a shorter entry is
    // used whole.
    lblTxUsu->setText(entrada.left(9).trimmed());
    lblTxUsu->show();
}

// Hands the contents of the boxes to AceptaCamEmpre and acts on its answer: close with or without
// a session, or stay open and go to the box it names.
void frmCamEmpreAdo::cmdOK_Click()
{
    DatosCamEmpre d;
    d.hayEmpresa = cmbEmpresas->currentIndex() >= 0;
    d.hayUsuario = cmbUsuarios->currentIndex() >= 0;
    d.paswEmp = txtPaswEmp->text();
    d.paswUsu = txtPaswUsu->text();
    d.ndEjer = txtNdEjer->text();
    // isHidden tells only whether the notice itself was hidden, whereas isVisible would also be
    // false whenever the window is not showing.
    d.noIniciada = !lblNdEjer->isHidden();
    const RespuestaCamEmpre r = AceptaCamEmpre(d);
    // The year and the flag are read back from d, so a change made to them during acceptance
    // reaches the screen. The notice is only ever turned on here.
    txtNdEjer->setText(d.ndEjer);
    if (d.noIniciada)
        lblNdEjer->show();
    switch (r.fin) {
    case FinCamEmpre::Aceptada:
        accept();
        return;
    case FinCamEmpre::SinSesion:
        reject();
        return;
    case FinCamEmpre::SigueAbierta:
        break;
    }
    QWidget* foco = nullptr;
    switch (r.foco) {
    case FocoCamEmpre::Empresas: foco = cmbEmpresas; break;
    case FocoCamEmpre::PaswEmp: foco = txtPaswEmp; break;
    case FocoCamEmpre::NdEjer: foco = txtNdEjer; break;
    case FocoCamEmpre::Usuarios: foco = cmbUsuarios; break;
    case FocoCamEmpre::PaswUsu: foco = txtPaswUsu; break;
    case FocoCamEmpre::Ninguno: break;
    }
    // A password box sent back to is emptied here: after a box the focus may come back
    // with the window's activation, which does not empty it.
    if (foco == txtPaswEmp || foco == txtPaswUsu)
        static_cast<QLineEdit*>(foco)->clear();
    // This reason is not one of the two the event filter ignores, so the box gets its normal
    // entry: a list drops down and the year is selected.
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
}

// Escape does nothing here (the year box has its own): only "Cancelar" and the close box
// leave the dialog.
void frmCamEmpreAdo::keyPressEvent(QKeyEvent* e)
{
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

// The cancellation can be refused, and then the dialog stays open.
void frmCamEmpreAdo::cmdCancel_Click()
{
    if (CancelaCamEmpre())
        reject();
}

// Reached from a focus-out event. The close is queued so that done, which may open another dialog,
// does not run while the focus is still changing.
void frmCamEmpreAdo::cierraSinSesion()
{
    AnulaEjercicioSesion();
    QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
}

// Common end of accept, reject and the queued closes.
void frmCamEmpreAdo::done(int r)
{
    // The notice runs its own event loop, in which a queued close could arrive; the flag makes
    // that second call do nothing.
    if (m_cerrando)
        return;
    m_cerrando = true;
    GrabaPosicionForm(this);
    // Shown before QDialog::done hides this window, so that the notice still has a visible parent.
    if (MuestraAvisoConstantes()) {
        frmConstantesAdo aviso(this);
        aviso.exec();
    }
    QDialog::done(r);
    m_cerrando = false;
}

} // namespace velmor
