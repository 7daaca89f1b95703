/*
 * Edits twenty captions as one set, either the general ones or those of one ledger title when the
 * opener passes its code. The constructor builds the boxes and, for the general set, first checks
 * that the texts exist; the first showEvent then loads them through CargaTextos. Typing reaches
 * MarcaCambio, which enables Undo and Graba and disables Salir, so changes must be saved or
 * dropped before that button works again. Saving passes the typed texts together with m_cargados,
 * the texts as loaded, and closes the window when it succeeds.
 */
#include "ledger/frmTextoClavesAdo.h"

#include "accounting/FunDimeTextos.h"
#include "core/Mensajes.h"
#include "ledger/FunFicherosConta.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/MantenimientoFichero.h"
#include "shell/Twips.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace velmor
{

namespace
{

// Dynamic property holding the text a box had when it got the focus, which Escape puts back.
const char* const kEntrada = "velmorEntrada";
const QString kSinTextos = QStringLiteral("DESAPARECIDOS textos de claves. CANCELO PROGRAMA");

// Pads to two digits, so 7 gives "07" and 13 gives "13".
QString dosCifras(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

} // namespace

frmTextoClavesAdo::frmTextoClavesAdo(QWidget* parent, const QString& cdTi)
    : QDialog(parent)
    , m_cdTi(cdTi)
{
    setObjectName(QStringLiteral("frmTextoClavesAdo"));
    // Customized hints with a title but no system menu or close button, so leaving goes through
    // cmdSalir, which is disabled while changes are pending.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    auto etiqueta = [&](const QString& t, const QRect& g, QWidget* padre) {
        auto* l = new QLabel(t, padre);
        l->setGeometry(g);
        return l;
    };
    etiqueta(QStringLiteral("Titulo Mayor"), r(120, 120, 1500, 285), this);
    lblCdTi = etiqueta(QStringLiteral("GENERAL"), r(1700, 120, 1500, 285), this);
    lblCdTi->setObjectName(QStringLiteral("lblCdTi"));
    lblCdTi->setFrameShape(QFrame::Panel);
    etiqueta(QStringLiteral("Descripción del Título de Mayor"), r(120, 480, 3000, 285), this);
    lblTxTi = etiqueta(QStringLiteral("Titulo de Mayor SIN Textos Especificos"), r(3200, 480, 5200, 285), this);
    lblTxTi->setObjectName(QStringLiteral("lblTxTi"));
    lblTxTi->setFrameShape(QFrame::Panel);
    auto* marco = new QGroupBox(QStringLiteral(" Descripción Clave Según Posicion "), this);
    marco->setGeometry(r(120, 900, 8400, 4500));
    for (int i = 0; i < 20; ++i) {
        // Two columns of ten: key 13 falls in the right one at x 4260, y 300 + 3 * 410 = 1530.
        const int x = i < 10 ? 120 : 4260;
        const int y = 300 + (i % 10) * 410;
        etiqueta(dosCifras(i), r(x, y + 30, 360, 285), marco);
        auto* t = new QLineEdit(marco);
        t->setObjectName(QStringLiteral("txtTxClave_%1").arg(i));
        t->setGeometry(r(x + 420, y, 3600, 315));
        t->setMaxLength(30);
        t->installEventFilter(this);
        // textEdited is not emitted by setText, so filling the boxes from code marks nothing;
        // pasting and deleting do arrive here.
        connect(t, &QLineEdit::textEdited, this, [this] {
            if (!CargandoDatos)
                MarcaCambio();
        });
        txtTxClave << t;
    }
    const struct {
        QPushButton** boton;
        const char* nombre;
        QStyle::StandardPixmap icono;
        const char* ayuda;
        int x, y;
    } lista[] = {
        { &cmdUndo, "cmdUndo", QStyle::SP_ArrowBack, "Anula Modificaciones efectuadas en el Registro Actual", 120, 5520 },
        { &cmdGraba, "cmdGraba", QStyle::SP_DialogSaveButton, "Graba El Registro Actual", 920, 5520 },
        { &cmdMnuMntos, "cmdMnuMntos", QStyle::SP_DirIcon, "Mantenimiento de Ficheros", 7020, 5520 },
        { &cmdSalir, "cmdSalir", QStyle::SP_DialogCloseButton, "Finaliza la Ejecucion del Programa Actual", 7820, 5520 },
    };
    for (const auto& b : lista) {
        auto* p = new QPushButton(this);
        p->setObjectName(QLatin1String(b.nombre));
        p->setIcon(style()->standardIcon(b.icono));
        p->setToolTip(QString::fromUtf8(b.ayuda));
        p->setGeometry(r(b.x, b.y, 700, 700));
        *b.boton = p;
    }
    cmdGraba->setEnabled(false);
    cmdUndo->setEnabled(false);
    connect(cmdGraba, &QPushButton::clicked, this, &frmTextoClavesAdo::cmdGraba_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &frmTextoClavesAdo::cmdUndo_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    setFixedSize(TwipsAPixeles(this, 8640), TwipsAPixeles(this, 6360, true));

    if (modoTitulo()) {
        lblCdTi->setText(m_cdTi);
        setWindowTitle(QStringLiteral("Mantenimiento Fichero «TxPorTi» del Titulo «") + m_cdTi + QStringLiteral("»"));
    } else {
        setWindowTitle(QStringLiteral("Mantenimiento Fichero TEXTOCLAVES"));
        // ok tells a failed read from a row that is not there, as both return no texts. Either way
        // the window cannot go on, and PuedeSeguir makes showEvent close it.
        bool ok = true;
        if (!LeeTextosClaves({}, &ok)) {
            if (ok)
                MuestraMensaje(kSinTextos, vbCritical);
            else
                MuestraErrorProducido();
            PuedeSeguir = false;
            return;
        }
    }
    ColocaFormulario(this, 2);
}

void frmTextoClavesAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!PuedeSeguir) {
        // Queued so that the close runs after the show event has been dealt with, not in the
        // middle of it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Texts are loaded at the first show alone; showing the window again must not overwrite what
    // was typed.
    if (!PrimeraVez)
        return;
    PrimeraVez = false;
    CargaTextos();
}

void frmTextoClavesAdo::keyPressEvent(QKeyEvent* e)
{
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

void frmTextoClavesAdo::closeEvent(QCloseEvent* e)
{
    if (isVisible())
        GrabaPosicionForm(this);
    QDialog::closeEvent(e);
}

// Also run after Undo and after a refused save, so it rereads the texts and puts the buttons back
// to the unchanged state. A title without texts gets provisional ones such as "Sin Definir Texto
// 07"; general texts that are missing close the window.
void frmTextoClavesAdo::CargaTextos()
{
    bool ok = true;
    const auto textos = LeeTextosClaves(m_cdTi, &ok);
    CargandoDatos = true;
    if (modoTitulo()) {
        lblTxTi->setText(DimeTxTitulo(m_cdTi).value_or(QString()));
        if (!textos && ok) {
            MuestraMensaje(
                QStringLiteral("Titulo «") + m_cdTi + QStringLiteral("» sin textos. SE GENERARAN AL GRABAR"), vbInformation);
            for (int i = 0; i < 20; ++i)
                txtTxClave[i]->setText(QStringLiteral("Sin Definir Texto ") + dosCifras(i));
        }
    } else if (!textos && ok) {
        // This path returns early, so the flag has to be cleared here or later edits would go
        // unmarked.
        CargandoDatos = false;
        MuestraMensaje(kSinTextos, vbCritical);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (!ok)
        MuestraErrorProducido();
    // Kept as the starting point that cmdGraba_Click hands to GrabaTextosClaves; it stays empty
    // when the title has no texts yet.
    m_cargados = textos;
    if (textos)
        for (int i = 0; i < 20; ++i)
            txtTxClave[i]->setText(textos->value(i));
    CargandoDatos = false;
    cmdUndo->setEnabled(false);
    cmdGraba->setEnabled(false);
    cmdSalir->setEnabled(true);
    ponFoco(txtTxClave[0]);
}

void frmTextoClavesAdo::MarcaCambio()
{
    cmdUndo->setEnabled(true);
    cmdGraba->setEnabled(true);
    cmdSalir->setEnabled(false);
}

void frmTextoClavesAdo::ponFoco(QLineEdit* t)
{
    t->setFocus();
    t->selectAll();
    t->setProperty(kEntrada, t->text());
}

bool frmTextoClavesAdo::eventFilter(QObject* o, QEvent* e)
{
    auto* t = qobject_cast<QLineEdit*>(o);
    // A sender that is no line edit casts to null, is not found in the list and goes to the base
    // class.
    const int i = int(txtTxClave.indexOf(t));
    if (i < 0)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        t->setProperty(kEntrada, t->text());
        // Selected again once pending events are handled, because the mouse press that gave the
        // focus would otherwise drop the selection. The box is the timer's context, so nothing
        // runs if it is destroyed first.
        QTimer::singleShot(0, t, [t] { t->selectAll(); });
        t->selectAll();
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter does not leave an empty box. From a filled one it goes to the next key, and
            // from key 19 to Graba, or to Salir when nothing has changed.
            if (t->text().isEmpty())
                MuestraMensaje(QStringLiteral("Indicar Descripción Clave ") + dosCifras(i), vbInformation);
            else if (i == 19)
                (cmdGraba->isEnabled() ? cmdGraba : cmdSalir)->setFocus();
            else
                ponFoco(txtTxClave[i + 1]);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            t->setText(t->property(kEntrada).toString());
            t->selectAll();
            return true;
        }
        const QString s = k->text();
        // Keys without a printable character, and Ctrl or Alt combinations, are left to the line
        // edit, which keeps deletion, arrows and shortcuts working.
        if (s.isEmpty() || !s.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // Worked out before the insertion, which replaces the selection; the key is then taken as
        // the start of a new text.
        const bool todo = !t->text().isEmpty() && t->selectedText() == t->text();
        const QString antes = t->text();
        t->insert(TeclaTextoClave(antes, todo, s));
        // A key that leaves the text as it was, for instance in a full box of 30 characters, does
        // not count as a change.
        if (t->text() != antes)
            MarcaCambio();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmTextoClavesAdo::cmdGraba_Click()
{
    QStringList textos;
    for (const QLineEdit* t : txtTxClave)
        textos << t->text();
    // A negative result means that no text is empty; otherwise it is the index of the box to
    // return to.
    const int vacia = PrimeraClaveVacia(textos);
    if (vacia >= 0) {
        MuestraMensaje(QStringLiteral("Indicar Descripción la Clave ") + dosCifras(vacia), vbInformation);
        ponFoco(txtTxClave[vacia]);
        return;
    }
    QString campo;
    const ResultadoGraba r = GrabaTextosClaves(m_cdTi, textos, m_cargados, &campo);
    // After a failure the window stays open with the typed texts, so the save can be tried again.
    if (r == ResultadoGraba::Fallo)
        return;
    // The refusal names the row, "T" for the general texts, and the caption by the last two
    // characters of the field name. The reload then replaces what was typed.
    if (r != ResultadoGraba::Grabado) {
        // The captions as another workstation left them; the window has no New.
        AvisaGrabaRehusada(r, m_cdTi.isEmpty() ? QStringLiteral("T") : m_cdTi,
            campo.isEmpty() ? QString() : QStringLiteral("Descripción Clave ") + campo.right(2), false);
        CargaTextos();
        return;
    }
    close();
}

void frmTextoClavesAdo::cmdUndo_Click()
{
    if (!cmdGraba->isEnabled())
        return;
    // The second button, No, is the default, so a hasty Enter keeps the changes.
    if (MuestraCaja(EnMarco(QStringLiteral("¿Desea perder las Modificaciones Realizadas en el Registro?")),
            vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo"))
        == vbYes)
        CargaTextos();
    else
        ponFoco(txtTxClave[0]);
}

} // namespace velmor
