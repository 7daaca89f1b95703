/*
 * Common dialog behind the design of stored list models: the user picks a listing, a model to read
 * and a model to save in three combos, then edits a sheet with an in-place text editor. ponModo is
 * called with "P" for choosing and "G" for editing, while modoEleccion and modoEdicion set the
 * buttons of each phase. habilitaBotones reads the combos to decide between modifying and
 * creating. The enabled state of cmdGraba doubles as the sign of unsaved work, which deshaz
 * consults. Combos and buttons must exist before conectaCombos, conectaBotones and creaEditor are
 * used.
 */
#include "layouts/DisenadorModelo.h"

#include "core/Mensajes.h"
#include "layouts/FunConfImpre.h"
#include "platform/Impresora.h"
#include "shell/FunVentanas.h"
#include "shell/ListaDesplegada.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>

namespace velmor
{

namespace
{

// Marks a control whose tooltip the hint line shows while the pointer is over it.
constexpr const char* kNormasAlPasar = "normasAlPasar";

// The in-place editor: Enter writes the text, Escape undoes then closes.
class EditorMovil : public QLineEdit
{
public:
    EditorMovil(DisenadorModelo* ventana, QWidget* padre)
        : QLineEdit(padre)
        , m_ventana(ventana)
    {
    }

protected:
    // Every time the editor takes the focus its text is selected and kept afresh.
    void focusInEvent(QFocusEvent* ev) override
    {
        // The base handler goes first, so that EditorConFoco has the last word on the selection.
        QLineEdit::focusInEvent(ev);
        m_ventana->EditorConFoco();
    }
    void keyPressEvent(QKeyEvent* ev) override
    {
        // These keys are used up here; passed on by QLineEdit they would climb to the dialog.
        if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter || ev->key() == Qt::Key_Escape) {
            m_ventana->TeclaEdicion(ev->key());
            return;
        }
        QLineEdit::keyPressEvent(ev);
    }

private:
    DisenadorModelo* m_ventana;
};

bool dialogoFuenteEtiqueta(FuenteTwips& f, qint32& color, QWidget* padre)
{
    const QFont q = FuenteQt(f);
    bool ok = false;
    const QFont elegida = QFontDialog::getFont(&ok, q, padre);
    // Cancelling the font leaves everything as it was, whereas cancelling the colour below keeps
    // the old colour but still takes the new font.
    if (!ok)
        return false;
    const QColor c = QColorDialog::getColor(ColorWindows(color), padre);
    // Red goes in the low byte: red 255, green 128 and blue 0 give 255 + 32768 = 33023.
    if (c.isValid())
        color = qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
    f.nombre = elegida.family();
    f.tamano = elegida.pointSizeF();
    f.negrita = elegida.bold();
    f.cursiva = elegida.italic();
    f.subrayado = elegida.underline();
    f.tachado = elegida.strikeOut();
    return true;
}

bool dialogoImpresoraPrueba(QPrinter& impresora, QWidget* padre)
{
    QPrintDialog d(&impresora, padre);
    return d.exec() == QDialog::Accepted;
}

QPushButton* botonEn(QPushButton* b, const char* nombre, const QString& ayuda, const QRect& r)
{
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    b->setGeometry(r);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a combo or field
    // could then click one of them; here Enter serves to move between controls.
    b->setAutoDefault(false);
    return b;
}

} // namespace

HojaDisenoWidget::HojaDisenoWidget(DisenadorModelo* ventana, QWidget* padre)
    : QWidget(padre)
    , m_ventana(ventana)
{
    setMouseTracking(true);
    // The sheet takes the focus by a click but not by Tab; TeclaEdicion and deshaz also hand it
    // over in code.
    setFocusPolicy(Qt::ClickFocus);
}

bool HojaDisenoWidget::editorAbierto()
{
    // True while a text is being edited, so that the caller can leave the sheet alone until the
    // editor closes.
    if (!m_ventana->txtMovil->isVisible())
        return false;
    m_ventana->txtMovil->setFocus();
    return true;
}

bool HojaDisenoWidget::menuDePulsacion(QMouseEvent* ev, int elemento)
{
    if (ev->button() != Qt::RightButton)
        return false;
    // A right click answers true even when the element has no menu. With one, exec waits here
    // until the menu closes.
    if (QMenu* m = m_ventana->MenuDe(elemento))
        m->exec(ev->globalPosition().toPoint());
    return true;
}

DisenadorModelo::DisenadorModelo(QWidget* padre, DialogosDisenador& dialogos)
    : QDialog(padre)
    , m_dialogos(dialogos)
{
}

DisenadorModelo::~DisenadorModelo() = default;

QPushButton* DisenadorModelo::boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda,
    const QRect& r)
{
    return botonEn(new QPushButton(texto, padre), nombre, ayuda, r);
}

QPushButton* DisenadorModelo::boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda,
    const QRect& r)
{
    auto* b = new QPushButton(padre);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setIconSize(QSize(24, 24));
    return botonEn(b, nombre, ayuda, r);
}

void DisenadorModelo::seleccionaTexto(QComboBox* c, const QString& texto)
{
    // The whole text must match, case included. An empty text or one not listed gives -1, which
    // leaves the combo without a choice.
    c->setCurrentIndex(texto.isEmpty() ? -1 : c->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void DisenadorModelo::conectaCombos()
{
    for (QComboBox* c : cmbListados)
        c->installEventFilter(this);
    // Comes before the lines below because lineEdit() is null until the combo is editable.
    cmbListados[2]->setEditable(true);
    cmbListados[2]->setInsertPolicy(QComboBox::NoInsert);
    // Only what is typed: no listed model completed into the text.
    cmbListados[2]->setCompleter(nullptr);
    // Two characters 0-9, A-Z; lower-case letters become capitals.
    cmbListados[2]->lineEdit()->installEventFilter(this);
    cmbListados[2]->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Za-z]{0,2}")), cmbListados[2]));
    // The validator lets small letters through and this turns them into capitals: "a1" becomes
    // "A1". setText does not emit textEdited, so the rewrite does not come back here.
    connect(cmbListados[2]->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        QString limpio;
        for (const QChar c : t.toUpper())
            if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
                limpio += c;
        limpio.truncate(2);
        // Left alone when nothing changes, since setText would move the cursor to the end.
        if (limpio != t)
            cmbListados[2]->lineEdit()->setText(limpio);
        habilitaBotones();
    });
    // Enter in the save model: the editing button it allows takes the focus.
    connect(cmbListados[2]->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Refreshed first, because the enabled state picks the button; habilitaBotones enables at
        // most one of the two.
        habilitaBotones();
        if (cmdMod->isEnabled())
            cmdMod->setFocus();
        else if (cmdNew->isEnabled())
            cmdNew->setFocus();
    });
    // An item picked, even the one chosen already, and a model chosen otherwise.
    for (QComboBox* c : cmbListados)
        connect(c, &QComboBox::activated, this, [this] { habilitaBotones(); });
    // The listing combo is left out, so llenaListadosCon and the Delete key call habilitaBotones
    // themselves after changing its index.
    connect(cmbListados[1], &QComboBox::currentIndexChanged, this, [this] { habilitaBotones(); });
    connect(cmbListados[2], &QComboBox::currentIndexChanged, this, [this] { habilitaBotones(); });
}

void DisenadorModelo::creaEditor(HojaDisenoWidget* hoja, bool todoCambio)
{
    // abreEditor and muestraHoja work on this sheet, so neither may run before this method.
    m_lamina = hoja;
    txtMovil = new EditorMovil(this, hoja);
    txtMovil->setObjectName(QStringLiteral("txtMovil"));
    txtMovil->setVisible(false);
    // abreEditor fills a hidden editor before showing it, and the visibility test keeps that first
    // text from counting as a change.
    const auto enciende = [this] {
        if (txtMovil->isVisible())
            cmdGraba->setEnabled(true);
    };
    // textChanged also reports text set by code, such as the old text that Escape brings back;
    // textEdited reports only what the user types.
    if (todoCambio)
        connect(txtMovil, &QLineEdit::textChanged, this, enciende);
    else
        connect(txtMovil, &QLineEdit::textEdited, this, enciende);
}

void DisenadorModelo::PaginaDeImpresora(int& ancho, int& alto)
{
    QPrinter& impresora = ImpresoraPrograma();
    // A measure of zero or less is taken as no answer and the caller's own value stays.
    if (const int a = AnchoPapelTwips(impresora); a > 0)
        ancho = a;
    if (const int a = AltoPapelTwips(impresora); a > 0)
        alto = a;
}

void DisenadorModelo::conectaBotones()
{
    connect(cmdNew, &QPushButton::clicked, this, [this] { ponModo(QStringLiteral("G")); });
    connect(cmdMod, &QPushButton::clicked, this, &DisenadorModelo::modifica);
    connect(cmdGraba, &QPushButton::clicked, this, [this] { graba(); });
    connect(cmdAnula, &QPushButton::clicked, this, [this] { anula(); });
    connect(cmdUndo, &QPushButton::clicked, this, &DisenadorModelo::deshaz);
    connect(cmdImprime, &QPushButton::clicked, this, [this] { imprime(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
}

void DisenadorModelo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primera)
        return;
    // Cleared before the opening work, so that another show event, even one during it, does not
    // start it again.
    m_primera = false;
    // Armed before primeraActivacion; eventFilter uses it up when the window's activation gives
    // the focus to a combo.
    m_despliegaAlActivar = true;
    primeraActivacion();
}

// Answers the index of the listing fixed by QueListado. The answer is -1 both when the user has
// still to choose and after a message, so a caller can go on to the models only with 0 or more.
int DisenadorModelo::colocaListados(const QStringList& listados, const QString& ninguno, const QString& normas,
    Qt::MatchFlags coincidencia)
{
    if (listados.isEmpty()) {
        MuestraCaja(ninguno, vbOKOnly, QString());
        reinicia();
        return -1;
    }
    cmbListados[0]->clear();
    cmbListados[0]->addItems(listados);
    cmbListados[0]->setCurrentIndex(-1);
    if (QueListado.isEmpty()) {
        cmbListados[0]->setEnabled(true);
        cmbListados[0]->setFocus();
        lblNormas->setText(normas);
        return -1;
    }
    // reiniciaCon reads this disabled state as a fixed listing and then goes to the models instead
    // of the listings.
    cmbListados[0]->setEnabled(false);
    const int i = cmbListados[0]->findText(QueListado, coincidencia);
    if (i < 0) {
        MuestraCaja(QStringLiteral("No existe Listado ") + QueListado, vbOKOnly, QString());
        reinicia();
        return -1;
    }
    cmbListados[0]->setCurrentIndex(i);
    return i;
}

bool DisenadorModelo::llenaModelosCon(const std::function<QStringList()>& consulta)
{
    lblNormas->setText(QStringLiteral("Indicar Modelo para Anular, Ver, Modificar, Duplicar o Imprimir"));
    // The choices are remembered by text, since the positions may differ in the new list.
    const QString lee = cmbListados[1]->currentText();
    const QString graba = cmbListados[2]->currentIndex() >= 0 ? cmbListados[2]->currentText() : QString();
    cmbListados[1]->setCurrentIndex(-1);
    cmbListados[2]->setCurrentIndex(-1);
    cmbListados[2]->setEditText(QString());
    const QStringList modelos = consulta();
    // The old items stay in the combos here, though with none of them chosen.
    if (modelos.isEmpty())
        return false;
    cmbListados[1]->clear();
    cmbListados[2]->clear();
    for (const QString& m : modelos) {
        cmbListados[1]->addItem(m);
        // "00" can be read but is not offered as a place to save, in line with the refusal in
        // modifica.
        if (m != QLatin1String("00"))
            cmbListados[2]->addItem(m);
    }
    // Must follow the filling: Qt chooses the first item added to an empty combo, and this puts
    // back the former choice or none.
    seleccionaTexto(cmbListados[1], lee);
    seleccionaTexto(cmbListados[2], graba);
    if (cmbListados[2]->currentIndex() < 0)
        cmbListados[2]->setEditText(QString());
    return true;
}

bool DisenadorModelo::llenaListadosCon(const std::function<QStringList()>& consulta, const QString& normas)
{
    if (m_sinListados)
        return false;
    ponModo(QStringLiteral("P"));
    QComboBox* c = cmbListados[0];
    const QString elegido = c->currentIndex() >= 0 ? c->currentText() : QString();
    lblNormas->setText(normas);
    const QStringList listados = consulta();
    if (listados.isEmpty()) {
        // Raised around the box and reinicia because a reset can give the focus back to the
        // listing combo, whose focus event reads the listings again; without the flag that could
        // bring the same box up over and over.
        m_sinListados = true;
        MuestraCaja(QStringLiteral("No existe ningun listado"), vbOKOnly, QString());
        reinicia();
        m_sinListados = false;
        return false;
    }
    c->setCurrentIndex(-1);
    c->clear();
    c->addItems(listados);
    seleccionaTexto(c, elegido);
    habilitaBotones();
    return true;
}

void DisenadorModelo::habilitaBotones()
{
    // Each button set once to its state: a focused button that stays enabled keeps the focus.
    const auto pon = [this](bool mod, bool nuevo) {
        for (QPushButton* b : { cmdAnula, cmdUndo, cmdGraba, cmdImprime })
            b->setEnabled(false);
        cmdMod->setEnabled(mod);
        cmdNew->setEnabled(nuevo);
        cmdSalir->setEnabled(true);
    };
    const QString graba = cmbListados[2]->currentText();
    if (m_editando || cmbListados[0]->currentIndex() < 0 || cmbListados[1]->currentIndex() < 0
        || graba.size() != 2)
        return pon(false, false);
    bool ok = false;
    // A query runs on each call with a complete choice. If it fails the buttons are turned off
    // before the box, so none stays enabled from an earlier choice.
    const bool existe = ExisteFronteraModelo(cmbListados[0]->currentText(), graba, &ok);
    if (!ok) {
        pon(false, false);
        MuestraErrorProducido();
        return;
    }
    // Exactly one is enabled: if the check finds "05" it is cmdMod, if not cmdNew.
    pon(existe, !existe);
}

void DisenadorModelo::modoEleccion()
{
    // Lowered so that a later habilitaBotones can offer an editing button again; while it is up
    // both stay off.
    m_editando = false;
    for (QPushButton* b : { cmdMod, cmdNew, cmdGraba, cmdAnula, cmdUndo, cmdImprime })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    frameDeLaPicture->setVisible(false);
}

void DisenadorModelo::modoEdicion(bool anulable, bool cambiado)
{
    m_editando = true;
    cmdAnula->setEnabled(anulable);
    cmdUndo->setEnabled(true);
    cmdImprime->setEnabled(true);
    // With this off, cmdUndo is the way back to the choice, and it asks first when there are
    // changes.
    cmdSalir->setEnabled(false);
    // A design that counts as changed from the start can be saved at once, and deshaz will ask
    // before dropping it.
    cmdGraba->setEnabled(cambiado);
}

void DisenadorModelo::reiniciaCon(const QString& normas)
{
    // Enabled first, because a control inside a disabled frame cannot take the focus.
    frameCombos->setEnabled(true);
    if (cmbListados[0]->isEnabled()) {
        cmbListados[0]->setFocus();
        lblNormas->setText(normas);
    } else {
        cmbListados[1]->setFocus();
        // Called outright, since setFocus sends no focus event when the combo already has the
        // focus, and the models would not be read again.
        llenaModelos();
    }
    // Choosing last: neither editing button until the choice is made again.
    ponModo(QStringLiteral("P"));
}

void DisenadorModelo::HojaCambiada()
{
    cambiado() = true;
    // The flag alone is not enough: deshaz looks at this button to know whether there is work to
    // lose.
    cmdGraba->setEnabled(true);
    muestraHoja();
}

void DisenadorModelo::muestraHoja()
{
    m_lamina->ajusta();
    m_lamina->update();
}

void DisenadorModelo::abreEditor(const QRect& caja, const QString& ayuda, const QString& texto,
    const FuenteTwips& fuente, qint32 color)
{
    txtMovil->setFont(FuenteQt(fuente));
    QPalette paleta = txtMovil->palette();
    paleta.setColor(QPalette::Text, ColorWindows(color));
    txtMovil->setPalette(paleta);
    const double k = m_lamina->escala();
    // Sheet units become widget pixels: at a scale of 0.1 a box 400 wide gives 40 and is raised to
    // 60, so a small label still leaves room to type.
    txtMovil->setGeometry(int(caja.left() * k), int(caja.top() * k), std::max(int(caja.width() * k), 60),
        std::max(int(caja.height() * k), 18));
    txtMovil->setToolTip(ayuda);
    // EditorConFoco keeps it again on the focus event, but that event does not come if the editor
    // has the focus already.
    m_textoEdicion = texto;
    txtMovil->setText(texto);
    txtMovil->setVisible(true);
    txtMovil->setFocus();
    txtMovil->selectAll();
}

void DisenadorModelo::EditorConFoco()
{
    txtMovil->selectAll();
    // The text found on taking the focus becomes the one Escape returns to: type "ab", leave and
    // come back, and Escape restores "ab", not the text before it.
    m_textoEdicion = txtMovil->text();
}

void DisenadorModelo::TeclaEdicion(int tecla)
{
    // With "Total" changed to "Suma", the first Escape puts "Total" back and keeps the editor
    // open; the second finds no difference, so it closes without applying anything.
    if (tecla == Qt::Key_Escape && txtMovil->text() != m_textoEdicion) {
        txtMovil->setText(m_textoEdicion);
        return;
    }
    if (tecla != Qt::Key_Escape)
        aplicaEdicion(txtMovil->text());
    txtMovil->setVisible(false);
    m_lamina->setFocus();
    muestraHoja();
}

void DisenadorModelo::modifica()
{
    // The test is on the model to save, so "00" can still be read and edited under another name.
    if (cmbListados[2]->currentText() != QLatin1String("00")) {
        ponModo(QStringLiteral("G"));
        return;
    }
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("El modelo '00' está generado por programa y") + SaltosDeLinea(2)
            + QStringLiteral("no se debe de modificar. Puede leerlo, pero") + SaltosDeLinea(2)
            + QStringLiteral("OBLIGATORIAMENTE debe grabar en otro modelo.") + SaltosDeLinea(5),
        vbOKOnly | vbInformation, QStringLiteral("NO DEBE DE MODIFICAR EL MODELO ORIGINAL DEL PROGRAMA"));
}

void DisenadorModelo::deshaz()
{
    // The question appears only with something to save, and No is its default button, so a hasty
    // Enter keeps the work.
    if (cmdGraba->isEnabled()
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones ") + SaltosDeLinea(2)
                   + QStringLiteral("Realizadas en el Diseño del Listado?") + SaltosDeLinea(3),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo Realizado"))
            != vbYes) {
        m_lamina->setFocus();
        return;
    }
    // Back through the combo's focus alone: the choice still offers its editing button.
    reinicia();
    habilitaBotones();
}

bool DisenadorModelo::pideFuente(FuenteTwips& f, qint32& color)
{
    const auto dialogo = m_dialogos.fuente ? m_dialogos.fuente : dialogoFuenteEtiqueta;
    // The results come back through f and color, to be used only on true.
    return dialogo(f, color, this);
}

bool DisenadorModelo::pideImpresora(QPrinter& impresora)
{
    // The stored choice goes onto the printer object before the dialog, so that the dialog starts
    // from it; the new one is adopted only when accepted.
    AplicaEleccionImpresora(impresora, LeeEleccionImpresora());
    const auto dialogo = m_dialogos.impresora ? m_dialogos.impresora : dialogoImpresoraPrueba;
    if (!dialogo(impresora, this))
        return false;
    AdoptaImpresora(impresora);
    return true;
}

bool DisenadorModelo::impresoraValida(const LienzoTwips& l, const QPrinter& impresora)
{
    if (l.valido())
        return true;
    PonErr(E_FAIL_, QStringLiteral("cmdImprime"), QStringLiteral("No se puede imprimir en ") + impresora.printerName());
    MuestraErrorProducido();
    return false;
}

// The upper band's combos drop down on taking the focus (the models read afresh, the
// hint of each), and the one the opening chose once the window is active, not when it
// comes back from their drop-down or another window;
// Escape does nothing, Delete leaves no item chosen, Down drops the list,
// Enter moves from the listing to the model to read and on to the model to save.
bool DisenadorModelo::eventFilter(QObject* o, QEvent* e)
{
    // Only the hint changes here; the event still goes on to the control.
    if (e->type() == QEvent::Enter && o->property(kNormasAlPasar).toBool())
        lblNormas->setText(static_cast<QWidget*>(o)->toolTip());
    // Tested ahead of the general keys below, on the combo and on its line edit, as either may
    // receive the key.
    if (e->type() == QEvent::KeyPress && (o == cmbListados[2] || o == cmbListados[2]->lineEdit())
        && sueltaTeclaModelo(static_cast<QKeyEvent*>(e)))
        return true;
    int i = 0;
    // Ends at 0 to 2 for a combo and at 3 for any other object, the save model's line edit
    // included, which gets the ordinary treatment.
    while (i < 3 && o != cmbListados[i])
        ++i;
    if (i == 3)
        return QDialog::eventFilter(o, e);
    QComboBox* c = cmbListados[i];
    if (e->type() == QEvent::FocusIn) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
        if (motivo == Qt::ActiveWindowFocusReason && m_despliegaAlActivar) {
            m_despliegaAlActivar = false;
            if (i != 0 || llenaListados())
                DespliegaLista(c);
            return false;
        }
        // Closing a drop-down returns the focus to its combo; without this exit the list would
        // open again at once.
        if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
            return false;
        // The user has moved on in an active window, so the drop-down pending from the opening is
        // given up; left armed, it would appear at a later activation.
        if (isActiveWindow())
            m_despliegaAlActivar = false;
        // Before the window is active its activation reads the listings.
        if (i == 0 && isActiveWindow() && !llenaListados())
            return false;
        // The model to read drops down only with the models read.
        if (i == 1 && !llenaModelos())
            return false;
        if (i == 2)
            lblNormas->setText(QStringLiteral("Indicar Modelo donde Grabar, y/o Duplicar"));
        DespliegaLista(c);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent*>(e)->key()) {
    case Qt::Key_Escape:
        // Taken here, so that Escape on a combo does not reach the dialog and close it.
        return true;
    case Qt::Key_Delete:
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(QString());
        habilitaBotones();
        return true;
    case Qt::Key_Down:
        c->showPopup();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focus event of the next combo drops its list. From the save model the key goes on to
        // the line edit, whose returnPressed picks the editing button.
        if (i < 2) {
            cmbListados[i + 1]->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// With two characters in the save model a key goes on only over the whole text, which
// is emptied first; otherwise it is dropped.
bool DisenadorModelo::sueltaTeclaModelo(const QKeyEvent* e)
{
    QLineEdit* t = cmbListados[2]->lineEdit();
    const QString tecla = e->text();
    // Arrows and Backspace carry no printable text and pass. With "05" in place, "7" is dropped
    // unless "05" is wholly selected, and then the text becomes "7".
    if (tecla.isEmpty() || tecla.at(0) < u' ' || t->text().size() < 2)
        return false;
    if (t->selectedText() != t->text())
        return true;
    // clear() does not emit textEdited, so the buttons have to be refreshed by hand.
    t->clear();
    habilitaBotones();
    return false;
}

void DisenadorModelo::normasAlPasar(std::initializer_list<QWidget*> controles)
{
    for (QWidget* w : controles) {
        // eventFilter looks for this mark when the pointer enters. The control needs the filter as
        // well; installing it twice is harmless, as Qt keeps a single one.
        w->setProperty(kNormasAlPasar, true);
        w->installEventFilter(this);
    }
}

void DisenadorModelo::keyPressEvent(QKeyEvent* e)
{
    // QDialog rejects on Escape, which would close the window even in the middle of an edit; a key
    // that TragaEscape takes does not get that far.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

} // namespace velmor
