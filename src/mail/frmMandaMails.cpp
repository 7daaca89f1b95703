/*
 * Composes mail and sends it in one of two modes, fixed in the constructor by whether the queue
 * already holds a row. In queue mode only the text tab is visible and the pending settlements are
 * sent one after another; otherwise three tabs gather a range of properties and owners, up to five
 * attachments and the text of a circular. Both sends run through functions outside the class that
 * report back through callbacks, which move the bar, change the hint label and read m_sigue to
 * learn whether to go on. While m_enviando is set, a second send and the closing of the window are
 * refused.
 */
#include "mail/frmMandaMails.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/FunNifCif.h"
#include "core/FunSemaforo.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/EscribePdf.h"
#include "layouts/VentanaImpresion.h"
#include "mail/frmConfigCorreo.h"
#include "platform/Llavero.h"
#include "properties/FunMayoresFinca.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/ListaDesplegada.h"
#include "shell/PanelProceso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor {

namespace {

const QString kPideFin[2] = {QStringLiteral("Indicar Código Finca «DESDE»"),
                             QStringLiteral("Indicar Código Finaca «HASTA»")};
// The size of field CdFin.
constexpr int kLargoCdFin = 3;
const QString kPidePro[2] = {QStringLiteral("Indicar Código Propietario «DESDE»"),
                             QStringLiteral("Indicar Código Propietario «HASTA»")};

QPushButton* boton(const QString& texto, const QString& ayuda, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setToolTip(ayuda);
    // With auto-default off, Enter in a line edit does not click a button of the dialog.
    b->setAutoDefault(false);
    return b;
}

// Upper case, the apostrophe dropped, the caret kept; true when the text changed.
bool enMayusculas(QLineEdit* e, bool sinApostrofo)
{
    // Calling setText from a textChanged handler fires that signal again; the inner call finds the
    // text already converted, returns false and so ends the recursion.
    QString t = e->text().toUpper();
    if (sinApostrofo)
        t.remove(u'\'');
    if (t == e->text())
        return false;
    // Dropping apostrophes can shorten the text, so the caret is held to the new length: "o'b"
    // with the caret at 3 becomes "OB" with the caret at 2.
    const int pos = std::min<int>(e->cursorPosition(), int(t.size()));
    e->setText(t);
    e->setCursorPosition(pos);
    return true;
}

} // namespace

frmMandaMails::frmMandaMails(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMandaMails"));
    setWindowTitle(QStringLiteral("Confecciona eMail y adjunta ficheros y/o LIQUIDACIONES"));
    auto* raiz = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    // The two tab builders use SSTab1 as parent and create buttons that the filter list below
    // refers to, so they run after the one and before the other.
    SSTab1->addTab(creaSeleccion(), QStringLiteral("Seleccionar"));
    SSTab1->addTab(creaAdjuntos(), QStringLiteral("Adjuntar Ficheros"));

    auto* tab = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(tab);
    v->addWidget(new QLabel(QStringLiteral("Asunto"), tab));
    txtAsunto = new QLineEdit(tab);
    txtAsunto->setMaxLength(60);
    v->addWidget(txtAsunto);
    v->addWidget(new QLabel(QStringLiteral("Cuerpo del Mensaje"), tab));
    txtTxMensa = new QPlainTextEdit(tab);
    v->addWidget(txtTxMensa);
    auto* botones = new QHBoxLayout;
    cmdConfigCorreo = boton(QStringLiteral("Configuración"), QStringLiteral("Configuración Cuenta de Correo"), tab);
    cmdEnviarCorreo = boton(QStringLiteral("Enviar"), QString(), tab);
    cmdUndo[2] = boton(QStringLiteral("Anterior"), QStringLiteral("Vuelve a la fase Anterior"), tab);
    botones->addWidget(cmdConfigCorreo);
    botones->addStretch();
    botones->addWidget(cmdUndo[2]);
    botones->addWidget(cmdEnviarCorreo);
    v->addLayout(botones);
    SSTab1->addTab(tab, QStringLiteral("Usuario, Textos y Envio"));
    raiz->addWidget(SSTab1);

    const PanelProceso proceso = CreaPanelProceso(this, QStringLiteral("hsb0"));
    sspProceso = proceso.marco;
    hsb = proceso.barra;
    cmdStop = proceso.parar;
    m_animacion = CreaAnimacionProceso(sspProceso, 3600);
    // These members share the widgets and the timer of m_animacion, so the frames that
    // PasoAnimacion advances are the ones held here.
    for (int i = 0; i < 3; ++i)
        Imag[i] = m_animacion.Imag[i];
    Timer = m_animacion.Timer;
    raiz->addWidget(sspProceso);
    lblNormas = new QLabel(this);
    lblNormas->setWordWrap(true);
    lblNormas->setAutoFillBackground(true);
    raiz->addWidget(lblNormas);
    connect(Timer, &QTimer::timeout, this, &frmMandaMails::mueveImagen);
    // Needs the panel, the timer and lblNormas to exist already, since it hides the first, stops
    // the second and recolours the third.
    muestraProceso(false);
    cmdSalir = boton(QStringLiteral("Salir"), QStringLiteral("Finaliza la Ejecucion del Programa Actual"), this);
    raiz->addWidget(cmdSalir, 0, Qt::AlignRight);

    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdStop, &QPushButton::clicked, this, &frmMandaMails::para);
    connect(cmdConfigCorreo, &QPushButton::clicked, this, &frmMandaMails::configura);
    connect(cmdEnviarCorreo, &QPushButton::clicked, this, &frmMandaMails::envia);
    connect(cmdUndo[2], &QPushButton::clicked, this, [this] { SSTab1->setCurrentIndex(1); });
    // textEdited is not emitted by setText, so the conversion cannot call itself here, and a
    // subject filled in by muestraFila keeps its letters as they come.
    connect(txtAsunto, &QLineEdit::textEdited, this, [this] { enMayusculas(txtAsunto, true); });
    for (QWidget* w : std::initializer_list<QWidget*>{txtAsunto, txtTxMensa, cmdEnviarCorreo, cmdConfigCorreo,
                                                      cmdUndo[0], cmdUndo[1], cmdUndo[2], cmdPasa[0], cmdPasa[1],
                                                      cmdMas, cmdMenos, QueDisco, QuePath, QueFiles, Flex1})
        w->installEventFilter(this);

    leeAjustes();
    const Base kum = Estado().DaoBaseKum;
    // An invalid connection counts as an empty queue and leads to the circular mode.
    const std::optional<FilaEnvioMail> primera = kum.valida() ? PrimeraFilaEnvioMail(kum) : std::nullopt;
    m_cola = primera.has_value();
    if (m_cola) {
        muestraFila(*primera);
        lblNormas->setText(QStringLiteral("Hacer Click sobre botón configuración o botón de envio"));
        SSTab1->setCurrentIndex(2);
        SSTab1->setTabVisible(0, false);
        SSTab1->setTabVisible(1, false);
        cmdUndo[2]->hide();
    } else {
        for (int i = 0; i < 2; ++i) {
            // Clearing a box that is already empty emits no textChanged, so the labels get their
            // first text explicitly.
            txtCdFin[i]->setText(QString());
            lblTxFin[i]->setText(EtiquetaFincaCircular(i, QString()));
            lblTxPro[i]->setText(kPidePro[i]);
        }
        SSTab1->setCurrentIndex(0);
        if (!AbreComodosListado())
            m_cargada = false;
    }
    // Connected last, so that choosing the first tab above does not run cambioPestana, which would
    // disable the exit button or move the focus during construction.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmMandaMails::cambioPestana);
    ColocaFormularioConTamano(this, 0);
}

frmMandaMails::~frmMandaMails()
{
    // Covers a window destroyed without a close event. After an ordinary close this is the second
    // call for the same table.
    if (!m_cola)
        BorraTablaCirculares(Estado().BaseComodos);
}

QWidget* frmMandaMails::creaSeleccion()
{
    auto* tab = new QWidget(SSTab1);
    auto* g = new QGridLayout(tab);
    g->addWidget(new QLabel(QStringLiteral("         Fincas"), tab), 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("   Puerta o Local"), tab), 0, 3, 1, 3);
    const QString lados[2] = {QStringLiteral("Desde"), QStringLiteral("Hasta")};
    for (int i = 0; i < 2; ++i) {
        txtCdFin[i] = new QLineEdit(tab);
        txtCdPro[i] = new QLineEdit(tab);
        lblTxFin[i] = new QLabel(tab);
        lblTxPro[i] = new QLabel(tab);
        g->addWidget(new QLabel(lados[i], tab), 1 + 2 * i, 0);
        g->addWidget(txtCdFin[i], 1 + 2 * i, 1);
        g->addWidget(lblTxFin[i], 2 + 2 * i, 0, 1, 3);
        g->addWidget(new QLabel(lados[i], tab), 1 + 2 * i, 3);
        g->addWidget(txtCdPro[i], 1 + 2 * i, 4);
        g->addWidget(lblTxPro[i], 2 + 2 * i, 3, 1, 3);
        txtCdFin[i]->installEventFilter(this);
        txtCdPro[i]->installEventFilter(this);
        // textChanged also fires for text set by code, so values placed by busca or copied from
        // the "Desde" box get the same upper-casing and label as typed ones.
        connect(txtCdFin[i], &QLineEdit::textChanged, this, [this, i] { cambioFinca(i); });
        connect(txtCdPro[i], &QLineEdit::textChanged, this, [this, i] { cambioPropietario(i); });
    }
    cmdBusca = boton(QStringLiteral("Buscar"), QStringLiteral("Busquedas con el Campo Actual"), tab);
    // Clicking the button must leave the focus in the code field being searched, since busca works
    // on the field last entered.
    cmdBusca->setFocusPolicy(Qt::NoFocus);
    cmdBusca->setEnabled(false);
    cmdUndo[0] = boton(QStringLiteral("Anterior"), QStringLiteral("Vuelve a la fase Anterior"), tab);
    cmdPasa[0] = boton(QStringLiteral("Siguiente"), QStringLiteral("Salta a la Siguiente Pestaña"), tab);
    auto* h = new QHBoxLayout;
    h->addWidget(cmdBusca);
    h->addStretch();
    h->addWidget(cmdUndo[0]);
    h->addWidget(cmdPasa[0]);
    g->addLayout(h, 5, 0, 1, 6);
    g->setRowStretch(6, 1);
    connect(cmdBusca, &QPushButton::clicked, this, &frmMandaMails::busca);
    connect(cmdUndo[0], &QPushButton::clicked, this, [this] {
        cmdSalir->setEnabled(true);
        cmdSalir->setFocus();
    });
    connect(cmdPasa[0], &QPushButton::clicked, this, [this] { SSTab1->setCurrentIndex(2); });
    return tab;
}

QWidget* frmMandaMails::creaAdjuntos()
{
    auto* tab = new QWidget(SSTab1);
    auto* g = new QGridLayout(tab);
    QueDisco = new QComboBox(tab);
    QueDisco->setToolTip(QStringLiteral("Seleccionar Unidad o Disco"));
    // The drives are added before currentTextChanged is connected, so filling the box does not
    // call eligeUnidad; the first folder shown is the home one set at the end.
    for (const QFileInfo& d : QDir::drives())
        QueDisco->addItem(d.absoluteFilePath());
    QuePath = new QListWidget(tab);
    QuePath->setToolTip(QStringLiteral("Seleccionar Directorio"));
    QueFiles = new QListWidget(tab);
    lblQueAdjunta = new QLabel(tab);
    Flex1 = new QTableWidget(5, 1, tab);
    Flex1->setHorizontalHeaderLabels({QStringLiteral("Archivos que se Adjuntaran")});
    Flex1->horizontalHeader()->setStretchLastSection(true);
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int f = 0; f < 5; ++f)
        Flex1->setItem(f, 0, new QTableWidgetItem);
    cmdMas = boton(QStringLiteral("+"), QStringLiteral("Añade fichero seleccionado para Adjuntar"), tab);
    cmdMenos = boton(QStringLiteral("-"), QStringLiteral("Quita de Lineas de ficheros para adjuntar"), tab);
    cmdUndo[1] = boton(QStringLiteral("Anterior"), QStringLiteral("Vuelve a la fase Anterior"), tab);
    cmdPasa[1] = boton(QStringLiteral("Siguiente"), QStringLiteral("Salta a la Siguiente Pestaña"), tab);
    g->addWidget(QueDisco, 0, 0);
    g->addWidget(QuePath, 1, 0);
    g->addWidget(QueFiles, 0, 1, 2, 1);
    g->addWidget(lblQueAdjunta, 2, 0, 1, 2);
    g->addWidget(Flex1, 3, 0, 1, 2);
    auto* h = new QHBoxLayout;
    h->addWidget(cmdMas);
    h->addWidget(cmdMenos);
    h->addStretch();
    h->addWidget(cmdUndo[1]);
    h->addWidget(cmdPasa[1]);
    g->addLayout(h, 4, 0, 1, 2);
    connect(QueDisco, &QComboBox::currentTextChanged, this, &frmMandaMails::eligeUnidad);
    connect(QuePath, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // ponCarpeta clears the list and so deletes the clicked item; the path is therefore built
        // completely before the call.
        ponCarpeta(QDir(m_carpeta).absoluteFilePath(it->text()));
    });
    connect(QueFiles, &QListWidget::itemClicked, this, &frmMandaMails::eligeFichero);
    connect(QueFiles, &QListWidget::itemDoubleClicked, this, [this] {
        eligeFichero();
        anadeAdjunto();
    });
    connect(cmdMas, &QPushButton::clicked, this, &frmMandaMails::anadeAdjunto);
    connect(cmdMenos, &QPushButton::clicked, this, &frmMandaMails::quitaAdjunto);
    connect(cmdUndo[1], &QPushButton::clicked, this, [this] { SSTab1->setCurrentIndex(0); });
    connect(cmdPasa[1], &QPushButton::clicked, this, [this] { SSTab1->setCurrentIndex(2); });
    ponCarpeta(QDir::homePath());
    return tab;
}

void frmMandaMails::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_cargada) {
        // Closing from inside the show event would come too early for exec, so it waits for the
        // next turn of the event loop.
        QTimer::singleShot(0, this, &QDialog::close);
        return;
    }
    if (!m_cola) {
        cmdSalir->setEnabled(true);
        txtCdFin[0]->setFocus();
    } else if (cmdEnviarCorreo->isEnabled()) {
        cmdEnviarCorreo->setFocus();
    } else {
        cmdConfigCorreo->setFocus();
    }
}

void frmMandaMails::closeEvent(QCloseEvent* e)
{
    // The exit button's enabled state doubles as permission to close. In circular mode
    // cambioPestana enables it only on the first tab, so the title bar's close button is refused
    // on the others too.
    if (m_enviando || !cmdSalir->isEnabled()) {
        e->ignore();
        return;
    }
    GrabaPosicionYTamanoForm(this);
    if (!m_cola)
        BorraTablaCirculares(Estado().BaseComodos);
    QDialog::closeEvent(e);
}

void frmMandaMails::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && cmdBusca->isEnabled()) {
        busca();
        return;
    }
    if (e->key() == Qt::Key_Escape)
        return; // the window closes only through its exit button
    QDialog::keyPressEvent(e);
}

// Sees the events of the code fields, the lists and the text boxes before they do; returning true
// consumes an event. Focus events update the hint and the search button and are passed on; key
// presses are then handled widget by widget, from the most specific case down to the code fields.
bool frmMandaMails::eventFilter(QObject* o, QEvent* e)
{
    // The help of the attachment lists: on their focus, the folders and files also
    // under the pointer.
    const QString ayuda = ayudaLista(o);
    if (!ayuda.isEmpty() && (e->type() == QEvent::FocusIn || (e->type() == QEvent::Enter && o != QueDisco)))
        lblNormas->setText(ayuda);
    if (o == QueDisco && e->type() == QEvent::FocusIn) {
        if (EntradaPropia(e))
            DespliegaLista(QueDisco);
    }
    // One number covers the four code fields: campo % 2 gives the side and campo < 2 the kind. For
    // instance 3 gives side 1 and an owner, that is txtCdPro[1].
    int campo = -1; // 0, 1 property fields, 2, 3 owner fields
    for (int i = 0; i < 2; ++i) {
        if (o == txtCdFin[i])
            campo = i;
        if (o == txtCdPro[i])
            campo = 2 + i;
    }
    if (e->type() == QEvent::FocusIn) {
        if (o == txtAsunto) {
            m_guardadoMensaje[0] = txtAsunto->text();
            // Selection waits for the next turn of the event loop, because the mouse press that
            // brought the focus would otherwise place the caret afterwards and undo it.
            QTimer::singleShot(0, txtAsunto, &QLineEdit::selectAll);
        } else if (o == txtTxMensa) {
            m_guardadoMensaje[1] = txtTxMensa->toPlainText();
            QTimer::singleShot(0, txtTxMensa, &QPlainTextEdit::selectAll);
        }
        if (campo < 0) {
            // Entering a widget that is not a code field leaves nothing to search for, so F4 and
            // the search button go dead.
            if (o != cmdBusca)
                activaBusca(QString());
            return false;
        }
        const int i = campo % 2;
        QLineEdit* t = campo < 2 ? txtCdFin[i] : txtCdPro[i];
        activaBusca((campo < 2 ? QStringLiteral("CdFin") : QStringLiteral("CdSf")) + QString::number(i));
        m_guardado[campo] = t->text();
        QTimer::singleShot(0, t, &QLineEdit::selectAll);
        lblNormas->setText(campo < 2 ? kPideFin[i] : kPidePro[i]);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool lista = o == QueDisco || o == QuePath || o == QueFiles;
    // Swallowing the arrows keeps the current entry still. In the drive box a change of entry
    // would call eligeUnidad and throw the focus to the folder list.
    if (lista && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down))
        return true;
    if (o == QueDisco && enter) {
        eligeUnidad();
        return true;
    }
    // Enter in the folder list does not open a folder, which a click does; it goes on to the files
    // with the first one chosen. An empty folder leaves the chosen path blank.
    if (o == QuePath && enter) {
        QueFiles->clearSelection();
        if (QueFiles->count() > 0)
            QueFiles->setCurrentRow(0);
        eligeFichero();
        QueFiles->setFocus();
        return true;
    }
    if (o == QueFiles && enter) {
        // currentRow is -1 when no file is current, and the maximum turns that into the first row.
        QueFiles->setCurrentRow(std::max(0, QueFiles->currentRow()));
        eligeFichero();
        return true;
    }
    if (o == Flex1 && k->key() == Qt::Key_Delete) {
        // Only the cell's text goes; the row stays and anadeAdjunto can fill it again. item gives
        // null when there is no current row.
        if (QTableWidgetItem* it = Flex1->item(Flex1->currentRow(), 0))
            it->setText(QString());
        return true;
    }
    if ((o == txtAsunto || o == txtTxMensa) && k->key() == Qt::Key_Escape) {
        // Back to the text on entry, or on to the step back once unchanged.
        const bool asunto = o == txtAsunto;
        const QString& guardado = m_guardadoMensaje[asunto ? 0 : 1];
        if ((asunto ? txtAsunto->text() : txtTxMensa->toPlainText()) != guardado) {
            if (asunto) {
                txtAsunto->setText(guardado);
                txtAsunto->selectAll();
            } else {
                txtTxMensa->setPlainText(guardado);
                txtTxMensa->selectAll();
            }
        } else if (cmdUndo[2]->isVisible()) {
            cmdUndo[2]->setFocus();
        }
        return true;
    }
    if (o == txtAsunto && enter) {
        txtTxMensa->setFocus();
        return true;
    }
    // Enter works at the end of the text wherever the caret was: with "Hola" and the caret after
    // "Ho", the result is "Hola" and two line breaks, the second added by the widget because the
    // event is passed on.
    if (o == txtTxMensa && enter) {
        // A line break at the end, where the key's own follows: a blank line there.
        QTextCursor fin(txtTxMensa->document());
        fin.movePosition(QTextCursor::End);
        fin.insertText(QStringLiteral("\n"));
        txtTxMensa->moveCursor(QTextCursor::End);
        return false;
    }
    // Typing here means a key that carries text and is not Enter, Backspace or Escape; the filters
    // below apply only to such keys.
    const bool tecleo = !k->text().isEmpty() && !enter && k->key() != Qt::Key_Backspace
                        && k->key() != Qt::Key_Escape;
    if ((o == txtAsunto || o == txtCdPro[0] || o == txtCdPro[1]) && tecleo) {
        int tecla = k->text().at(0).unicode();
        return FiltraTeclaTexto(tecla) == 0;
    }
    if (o == txtTxMensa && tecleo) {
        int tecla = k->text().at(0).unicode();
        if (FiltraTeclaTexto(tecla) == 0)
            return true;
        // The first letter of a blank message is made a capital: the filter inserts it itself and
        // consumes the key, or the small letter would follow it.
        if (txtTxMensa->toPlainText().trimmed().isEmpty() && QChar(tecla).isLower()) {
            txtTxMensa->insertPlainText(QChar(tecla).toUpper());
            return true;
        }
        return false;
    }
    if (campo < 0)
        return false;
    const int i = campo % 2;
    QLineEdit* t = campo < 2 ? txtCdFin[i] : txtCdPro[i];
    // A full property code takes a key only over the whole of it; a paste is not cut.
    if (campo < 2 && tecleo && t->text().size() >= kLargoCdFin && t->selectedText() != t->text())
        return true;
    // Enter leaves a property field only when its code has exactly 3 characters, while the owner
    // fields let it through at any length. From the last one it opens the attachments tab. The key
    // is consumed even when the focus stays.
    if (enter) {
        if (campo == 0 && t->text().size() == 3)
            txtCdFin[1]->setFocus();
        else if (campo == 1 && t->text().size() == 3)
            txtCdPro[0]->setFocus();
        else if (campo == 2)
            txtCdPro[1]->setFocus();
        else if (campo == 3)
            SSTab1->setCurrentIndex(1);
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        // The first Escape restores the text found on entry; once that is in place, the next one
        // steps back, from the second owner field to the first and from the first to the exit
        // button.
        if (t->text() != m_guardado[campo]) {
            t->setText(m_guardado[campo]);
            t->selectAll();
        } else if (campo == 2) {
            cmdUndo[0]->click();
        } else if (campo == 3) {
            txtCdPro[0]->setFocus();
        }
        return true;
    }
    return false;
}

QString frmMandaMails::ayudaLista(const QObject* o) const
{
    return o == QueDisco ? QStringLiteral("Seleccionar Unidad donde Buscar")
        : o == QuePath   ? QStringLiteral("Seleccionar Carpetas donde Buscar")
        : o == QueFiles  ? QStringLiteral("Seleccionar Fichero a Importar")
                         : QString();
}

void frmMandaMails::activaBusca(const QString& etiqueta)
{
    cmdBusca->setEnabled(!etiqueta.isEmpty());
    // The tag tells busca its target: "CdFin" or "CdSf" for the kind of field, followed by the
    // side, as in "CdSf1" for the upper owner limit. An empty tag means no field.
    cmdBusca->setProperty("Tag", etiqueta);
}

void frmMandaMails::cambioPestana(int i)
{
    // In queue mode the exit button is never tied to the tab shown, so it remains enabled.
    if (m_cola)
        return;
    cmdSalir->setEnabled(i == 0);
    if (i == 0)
        txtCdFin[0]->setFocus();
    else if (i == 1)
        QueDisco->setFocus();
    else
        txtAsunto->setFocus();
}

void frmMandaMails::cambioFinca(int i)
{
    if (enMayusculas(txtCdFin[i], false))
        return; // handled by the change the upper-casing made
    const QString t = txtCdFin[i]->text();
    // A complete "Desde" code is copied to "Hasta", overwriting what was there, so a single
    // property needs one entry. The copy fires textChanged on the other box, which updates its
    // label.
    if (i == 0 && t.trimmed().size() == 3)
        txtCdFin[1]->setText(t);
    lblTxFin[i]->setText(EtiquetaFincaCircular(i, t));
}

void frmMandaMails::cambioPropietario(int i)
{
    if (enMayusculas(txtCdPro[i], true))
        return;
    const QString t = txtCdPro[i]->text();
    if (i == 0 && t.trimmed().size() == 3)
        txtCdPro[1]->setText(t);
    // No value means the label keeps its present text. The owner is looked up with the property
    // code of the same side.
    if (const std::optional<QString> e = EtiquetaPropietarioCircular(i, txtCdFin[i]->text(), t))
        lblTxPro[i]->setText(*e);
}

void frmMandaMails::busca()
{
    const QString tag = cmdBusca->property("Tag").toString();
    if (tag.isEmpty())
        return;
    const bool finca = tag.startsWith(QLatin1String("CdFin"));
    const int i = tag.right(1).toInt();
    QLineEdit* destino = finca ? txtCdFin[i] : txtCdPro[i];
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.tabla = QStringLiteral("Cuenta");
    p.campos = QStringLiteral("Recno, CdCt, TxCt");
    p.campoOrden = QStringLiteral("CdCt");
    p.operador = QStringLiteral("Like");
    // The search starts from a prefix of the account code: the property group, or the owner group
    // followed by the property on the same side. The conditional takes in the whole sum, so the
    // property code is added only for owners.
    p.valorDesde = finca ? Mayores().MayorFinca : Mayores().MayorPropietario + txtCdFin[i]->text();
    const qint64 recno = LanzaBuscaRecno(p);
    if (recno > 0) {
        const Base& d = p.conexion;
        auto q = Consulta(d, QStringLiteral("SELECT CdCt FROM ") + d.tabla(QStringLiteral("Cuenta"))
                                 + QStringLiteral(" WHERE RECNO = ?"),
                          {recno});
        if (!q)
            MuestraErrorProducido();
        else if (q->next())
            destino->setText(q->value(0).toString().mid(p.valorDesde.size(), 3));
    }
    destino->setFocus();
}

QStringList frmMandaMails::adjuntos() const
{
    QStringList r;
    // Blank rows are returned as empty strings, so the list has one entry for each row and an
    // entry's index is its row in Flex1.
    for (int f = 0; f < Flex1->rowCount(); ++f)
        r << Flex1->item(f, 0)->text();
    return r;
}

void frmMandaMails::eligeUnidad()
{
    // The old choice is cleared even if the new drive cannot be opened, in which case ponCarpeta
    // keeps the previous lists on view.
    lblQueAdjunta->clear();
    ponCarpeta(QueDisco->currentText());
    QuePath->setFocus();
}

void frmMandaMails::ponCarpeta(const QString& carpeta)
{
    QDir d(carpeta);
    if (!d.exists())
        return;
    // absolutePath resolves the ".." entry, so going up from "/a/b" stores "/a" rather than a path
    // that grows with each step.
    m_carpeta = d.absolutePath();
    QuePath->clear();
    QueFiles->clear();
    lblQueAdjunta->clear();
    if (!d.isRoot())
        QuePath->addItem(QStringLiteral(".."));
    QuePath->addItems(d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    QueFiles->addItems(d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void frmMandaMails::eligeFichero()
{
    QListWidgetItem* it = QueFiles->currentItem();
    const QString ruta = it ? QDir(m_carpeta).absoluteFilePath(it->text()) : QString();
    // The label is the hand-over to anadeAdjunto, which reads the path from it. It is left blank
    // when no file is current or the file has disappeared since the folder was listed.
    lblQueAdjunta->setText(!ruta.isEmpty() && QFileInfo(ruta).isFile() ? ruta : QString());
}

void frmMandaMails::anadeAdjunto()
{
    const QString ruta = lblQueAdjunta->text();
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        MuestraMensaje(QStringLiteral("No existe el archivo que desea adjuntar"), vbInformation);
        return;
    }
    int libre = -1;
    // The loop goes on after finding a free row, because the same path may stand further down:
    // with row 0 blank and the file in row 2, it must be reported as a duplicate.
    for (int f = 0; f < Flex1->rowCount(); ++f) {
        const QString t = Flex1->item(f, 0)->text();
        if (t == ruta) {
            MuestraMensaje(QStringLiteral("Ese fichero ya está adjuntado"), vbInformation);
            return;
        }
        if (t.isEmpty() && libre < 0)
            libre = f;
    }
    if (libre < 0) {
        MuestraMensaje(QStringLiteral("Ya Existen ") + QString::number(Flex1->rowCount())
                           + QStringLiteral(" Ficheros Adjuntos"),
                       vbInformation);
        return;
    }
    Flex1->item(libre, 0)->setText(ruta);
    Flex1->setCurrentCell(libre, 0);
    Flex1->setFocus();
}

void frmMandaMails::quitaAdjunto()
{
    QTableWidgetItem* it = Flex1->item(Flex1->currentRow(), 0);
    // The cell is emptied without moving the later rows up; the gap is the first place
    // anadeAdjunto fills.
    if (it && !it->text().isEmpty())
        it->setText(QString());
    else
        MuestraMensaje(QStringLiteral("La línea actual del Flex no contiene ningun fichero que adjuntar"), vbInformation);
    Flex1->setFocus();
}

void frmMandaMails::leeAjustes()
{
    m_ajustes = LeeAjustesCorreo();
    // Without a sender name there is nothing to send as, so the button stays off until the
    // settings give one.
    cmdEnviarCorreo->setEnabled(!m_ajustes.quienManda.isEmpty() && !m_enviando);
}

void frmMandaMails::configura()
{
    frmConfigCorreo v(this);
    v.exec();
    // Read again however the settings window ended, so the send button follows what is stored now.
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

void frmMandaMails::muestraProceso(bool visible)
{
    sspProceso->setVisible(visible);
    if (visible) {
        Timer->start();
        return;
    }
    Timer->stop();
    // mueveImagen may have left the label in either of its blinking colours, so hiding the panel
    // restores the button colour.
    QPalette p = lblNormas->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    lblNormas->setPalette(p);
}

void frmMandaMails::mueveImagen()
{
    if (!sspProceso->isVisible())
        return;
    // C0E0FF and C0FFFF, written blue, green, red.
    const QColor una(0xFF, 0xE0, 0xC0), otra(0xFF, 0xFF, 0xC0);
    QPalette p = lblNormas->palette();
    // The first tick finds the resting colour, which is neither of the two, and sets the first;
    // after that they alternate.
    p.setColor(QPalette::Window, p.color(QPalette::Window) == una ? otra : una);
    lblNormas->setPalette(p);
    PasoAnimacion(m_animacion, true);
}

// Shared by both modes. During the queue walk m_enviando is still set, so the exit button enabled
// here does not close the window until the walk has ended.
void frmMandaMails::falloCorreo()
{
    hsb->setValue(100);
    if (!m_cola) // in queue mode the message tab is the only one shown
        SSTab1->setCurrentIndex(0);
    muestraProceso(false);
    cmdSalir->setEnabled(true);
    cmdSalir->setFocus();
}

void frmMandaMails::MandaLiquidacionesPendientes()
{
    if (!m_cola || m_enviando)
        return;
    // The password is completed in a copy, so one typed now does not enter m_ajustes. Giving up
    // the question returns before any state has changed.
    AjustesCorreo a = m_ajustes;
    // No password kept on this workstation: asked now, kept for this run.
    if (!CompletaClaveCorreo(a, windowTitle()))
        return;
    // Set before the first callback can run window events, which could otherwise start another
    // send or close the window halfway.
    m_enviando = true;
    m_sigue = true;
    cmdEnviarCorreo->setEnabled(false);
    PunteroEspera(true);
    lblNormas->setText(QStringLiteral("Rellena mensajes con las liquidaciones pendientes de envio"));
    muestraProceso(true);
    hsb->setValue(0);

    OpcionesCola o;
    o.carpetaPdf = CarpetaPdfs();
    o.mascara = Constantes().MascaraImporte;
    o.sigue = [this] { return m_sigue; };
    o.posicion = [this](int p) { hsb->setValue(p); };
    o.antesDeFila = [this](const FilaEnvioMail& f) { muestraFila(f); };
    o.normas = [this](const QString& t) {
        // Lets pending events, such as repaints and a click on the stop button, be handled before
        // the hint changes.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        lblNormas->setText(t);
    };
    o.progreso = [this](int p) {
        hsb->setValue(p);
        lblNormas->setText(QString::number(p) + QStringLiteral("% completado"));
    };
    o.fallo = [this](const FilaEnvioMail&, const QString& explicacion) {
        // The wait cursor is taken off for the explanation box and put back afterwards, so the
        // pairs of calls stay balanced around the walk.
        PunteroEspera(false);
        MuestraFalloEnvio(explicacion);
        lblNormas->setText(explicacion);
        falloCorreo();
        PunteroEspera(true); // the walk goes on
    };
    // The qualifier is needed: the plain name would find this method instead of the function in
    // the namespace.
    const ResumenCola r = velmor::MandaLiquidacionesPendientes(Estado().DaoBaseKum, a, o);
    if (r.claveRechazada)
        OlvidaClaveCorreoDeSesion();

    hsb->setValue(100);
    muestraProceso(false);
    PunteroEspera(false);
    // Must come before the close below, because closeEvent refuses while this flag is set.
    m_enviando = false;
    // Success is announced only when something went and nothing failed: 3 sent and 1 failed does
    // not count.
    if (r.enviados > 0 && r.fallidos == 0)
        lblNormas->setText(QStringLiteral("El Mensaje o Mensajes se han enviado correctamente"));
    if (r.sinConfirmar > 0)
        MuestraMensaje(TextoNoConfirmados(r), vbExclamation);
    // Closes once nothing waits in the queue, rows held by another workstation included.
    if (r.pendientes == 0) {
        close();
        return;
    }
    cmdEnviarCorreo->setEnabled(true);
    cmdEnviarCorreo->setFocus();
}

void frmMandaMails::envia()
{
    if (m_cola)
        MandaLiquidacionesPendientes();
    else
        MandaCircular();
}

// Copies the form into DatosCircular, runs the send and then turns its outcome into the tab and
// field where the user should go on. The form itself is not checked here; the send returns the
// failed check in fin.comprueba.
void frmMandaMails::MandaCircular()
{
    if (m_cola || m_enviando)
        return;
    m_enviando = true;
    m_sigue = true;
    cmdEnviarCorreo->setEnabled(false);
    PunteroEspera(true);
    DatosCircular d;
    d.rango = {txtCdFin[0]->text(), txtCdFin[1]->text(), txtCdPro[0]->text(), txtCdPro[1]->text()};
    d.asunto = txtAsunto->text();
    d.texto = txtTxMensa->toPlainText();
    d.adjuntos = adjuntos();
    AvisosCircular a;
    a.sigue = [this] { return m_sigue; };
    a.progreso = [this](int p) { hsb->setValue(p); };
    a.normas = [this](const QString& t) { lblNormas->setText(t); };
    a.muestraProceso = [this] { muestraProceso(true); };
    const FinCircular fin = velmor::MandaCircular(Estado().DaoBaseKum, Estado().BaseComodos, m_ajustes, d, a);
    PunteroEspera(false);
    muestraProceso(false);
    m_enviando = false;
    cmdEnviarCorreo->setEnabled(!m_ajustes.quienManda.isEmpty());

    // With no case matching, the window goes back to the first tab and no particular field is
    // chosen.
    QWidget* foco = nullptr;
    int pestana = 0;
    switch (fin.tipo) {
    case FinCircular::Comprobacion:
        switch (fin.comprueba) {
        case FinComprueba::FincaHasta:
            foco = txtCdFin[1];
            break;
        case FinComprueba::SinPropietarios:
        case FinComprueba::OrdenPropietarios:
            foco = txtCdPro[0];
            break;
        case FinComprueba::SinAsunto:
            pestana = 2;
            foco = txtAsunto;
            break;
        case FinComprueba::SinMensaje:
            pestana = 2;
            foco = txtTxMensa;
            break;
        default:
            foco = txtCdFin[0];
        }
        break;
    case FinCircular::SinPropietarios:
        foco = txtCdFin[0];
        break;
    case FinCircular::AdjuntoFalta:
        pestana = 1;
        // fila counts from 1 and the table's rows from 0, so 3 marks row 2.
        Flex1->setCurrentCell(fin.fila - 1, 0);
        foco = Flex1;
        break;
    default:
        break;
    }
    // falloCorreo picks the tab and puts the focus on the exit button itself, so the common ending
    // is skipped.
    if (fin.tipo == FinCircular::Fallido) {
        falloCorreo();
        return;
    }
    // The tab changes first because cambioPestana sets a focus of its own; the field wanted here
    // must be the last to receive it.
    SSTab1->setCurrentIndex(pestana);
    if (foco)
        foco->setFocus();
}

} // namespace velmor
