// Entry, change and key handling of the owner window's boxes: the two codes, the
// address blocks, the bank and payment data, the amounts, premises and notes.

#include "accounting/ConstantesDalVex.h"
#include "shell/FunVentanas.h"
#include "core/FunTeclas.h"
#include "core/Mensajes.h"
#include "properties/frmPropi.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velmor {

namespace {

// On the search button this property holds what to search for; on a box it holds the text found on
// entry, which Escape puts back. busca reads it as "Tag", so the two must stay equal.
const char* const kTag = "Tag";

bool esEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Focus changes that come from another window do not count as entering or leaving.
bool todoSeleccionado(const QLineEdit* c) { return c->selectedText().size() == c->text().size(); }

// The key is refused once a text, neither empty nor wholly selected, fills the box.
bool llena(const QLineEdit* c)
{
    // In a box of three characters, "012" with the caret at its end refuses a fourth key, but with
    // all of it selected the key is taken, since the insertion replaces the selection. A partial
    // selection does not make room.
    return !c->text().isEmpty() && !todoSeleccionado(c) && c->text().size() >= c->maxLength();
}

// Only 0 to 9 count; QChar::isDigit would also take the digits of other scripts.
bool esCifra(QChar ch) { return ch >= u'0' && ch <= u'9'; }

// The event must be a focus event or null, as it is cast without a check.
void selecciona(QLineEdit* c, const QEvent* e)
{
    c->selectAll();
    // Once more after a click has placed the caret.
    if (e && static_cast<const QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
        QMetaObject::invokeMethod(c, &QLineEdit::selectAll, Qt::QueuedConnection);
}

} // namespace

// Ties a box to its kind and number, which the event filter and the change handlers look at
// instead of the box's name. Call it once for each box: a second call would connect textChanged
// again and run every look-up twice. A check box gets just the filter here; its clicks are
// connected where it is built.
void frmPropi::registra(QWidget* w, Tipo tipo, int indice)
{
    const Caja info { tipo, indice };
    m_cajas.insert(w, info);
    w->installEventFilter(this);
    auto* c = qobject_cast<QLineEdit*>(w);
    if (!c)
        return;
    connect(c, &QLineEdit::textChanged, this, [this, info] {
        switch (info.tipo) {
        case Tipo::CdFin:
            cambioFinca();
            break;
        case Tipo::CdPro:
            cambioPropietario();
            break;
        default:
            cambioCaja(info);
            break;
        }
    });
}

// A true answer means the key ends here; false or the base class lets the box treat it as usual.
// Widgets that were not registered go straight to the base class.
bool frmPropi::eventFilter(QObject* o, QEvent* e)
{
    const auto it = m_cajas.constFind(o);
    if (it == m_cajas.constEnd())
        return QDialog::eventFilter(o, e);
    const Caja info = *it;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // F4 is consumed even when the current box has no search, so the box itself does not
        // receive it. This comes before the check boxes are treated, so it holds for them too.
        if (k->key() == Qt::Key_F4) {
            if (cmdBusca->isEnabled())
                busca();
            return true;
        }
        if (info.tipo == Tipo::Pago) {
            // Space and the other keys go on to the check box, which toggles itself and reports
            // the click.
            if (!esEnter(k))
                return false;
            // Ordinary, extraordinary, deposit, then the receipt place.
            for (int t = 0; t < 3; ++t)
                if (casilla(t, info.indice) == o)
                    (t < 2 ? static_cast<QWidget*>(casilla(t + 1, info.indice)) : txtEnvRb[info.indice])
                        ->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    auto* c = qobject_cast<QLineEdit*>(o);
    if (!c)
        return QDialog::eventFilter(o, e);
    const bool codigo = info.tipo == Tipo::CdFin || info.tipo == Tipo::CdPro;
    switch (e->type()) {
    case QEvent::FocusIn:
        if (EntradaPropia(e)) {
            if (codigo)
                entraCodigo(c);
            else
                entraCaja(c, info);
            // After the entry steps, because they may replace the text of a number and with it the
            // selection.
            selecciona(c, e);
        }
        break;
    case QEvent::FocusOut:
        // Numbers alone are rewritten on leaving: they are edited plain and shown formatted.
        if (info.tipo == Tipo::Numero && EntradaPropia(e))
            saleNumero(c, info.indice);
        break;
    case QEvent::KeyPress:
        if (codigo ? teclaCodigo(c, static_cast<QKeyEvent*>(e)) : teclaCaja(c, info, static_cast<QKeyEvent*>(e)))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void frmPropi::ponBusca(const QString& tag)
{
    cmdBusca->setProperty(kTag, tag);
    // The button follows the tag, so it can be pressed just when busca has something to search
    // for.
    cmdBusca->setEnabled(!tag.isEmpty());
}

void frmPropi::marcaCambio()
{
    // While the program fills the boxes itself, m_cambioInterno is on and their changes do not
    // count as the user's.
    if (!m_cambioInterno)
        cmdGraba->setEnabled(true);
}

// Code entry.

void frmPropi::entraCodigo(QLineEdit* c)
{
    ponBusca(c == txtCdFin ? QStringLiteral("CdFin") : QStringLiteral("CdPro"));
    cmdSalir->setEnabled(true);
    // Returning to a code ends any editing, so the commands go off first. The change handlers
    // called below then turn on Modify or New as the codes allow; in the reverse order their
    // choice would be lost.
    for (QPushButton* b : { cmdMod, cmdNew, cmdUndo, cmdGraba, cmdAnula })
        b->setEnabled(false);
    c->selectAll();
    c->setProperty(kTag, c->text());
    if (c == txtCdFin) {
        // This ends by calling cambioPropietario, so entering either code reloads the owner.
        cambioFinca();
    } else {
        cambioPropietario();
        sstDatos->setEnabled(false);
    }
}

void frmPropi::cambioFinca()
{
    const QString fin = txtCdFin->text();
    const bool completo = CodigoCompleto(fin);
    // The property is looked up only once its code is complete, which spares a query for each key
    // before that.
    const bool existe = completo && ExisteFinca(fin);
    if (completo)
        lblTxCt[1]->setText(TextoCuentaFinca(LeeCuenta(CodigoCuentaFinca(m_mayores, fin))));
    else
        lblTxCt[1]->setText(QStringLiteral("Completar Código Finca"));
    if (!existe)
        InicializaPropietario();
    // The same owner code means another owner under another property: going from 012/005 to
    // 013/005 must load again although the second box did not change.
    cambioPropietario();
    // Turned off last, so that whatever the filling above did, there is nothing to save while the
    // codes are being typed.
    cmdGraba->setEnabled(false);
}

void frmPropi::cambioPropietario()
{
    const QString fin = txtCdFin->text();
    const QString pro = txtCdPro->text();
    const bool completos = CodigoCompleto(fin) && CodigoCompleto(pro);
    // New and Modify exclude each other: an existing owner enables Modify, complete codes without
    // an owner enable New, and incomplete codes enable neither. teclaCodigo relies on this to
    // decide what Enter does.
    if (completos && ExistePropietario(fin, pro)) {
        cmdMod->setEnabled(true);
        cmdNew->setEnabled(false);
        lblTxCt[2]->setText(TextoCuentaPropietario(LeeCuenta(CodigoCuentaPropietario(m_mayores, fin, pro))));
        // The existence test and the load are separate reads, so the load may still come back
        // empty; the boxes are then cleared rather than left with the previous owner.
        if (const auto r = CargaPropietario(fin, pro))
            muestraRegistro(*r);
        else
            InicializaPropietario();
    } else {
        cmdMod->setEnabled(false);
        cmdNew->setEnabled(completos);
        lblTxCt[2]->setText(completos
                                ? TextoCuentaPropietario(LeeCuenta(CodigoCuentaPropietario(m_mayores, fin, pro)))
                                : QStringLiteral("Completar Código Finca Y Propietario"));
        InicializaPropietario();
    }
    cmdGraba->setEnabled(false);
}

bool frmPropi::teclaCodigo(QLineEdit* c, QKeyEvent* k)
{
    if (esEnter(k)) {
        if (c == txtCdFin) {
            if (c->text().size() == 3)
                txtCdPro->setFocus(Qt::OtherFocusReason);
        } else if (txtCdFin->text().size() == 3 && c->text().size() == 3) {
            // The buttons already hold the answer cambioPropietario found, so nothing is looked up
            // again here.
            if (cmdNew->isEnabled())
                nuevo();
            else if (cmdMod->isEnabled())
                modifica();
        }
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        // If the code was changed, the text from entry returns and the entry steps run again. If
        // not, the key is still consumed, so it does not travel on to the dialog.
        const QString entrada = c->property(kTag).toString();
        if (c->text() != entrada) {
            c->setText(entrada);
            entraCodigo(c);
        }
        return true;
    }
    const QString t = k->text();
    // Arrows, Delete and control combinations carry no printable text and are left to the box.
    if (k->key() == Qt::Key_Backspace || t.isEmpty() || !t.at(0).isPrint())
        return false;
    // Property codes are digits.
    if (c == txtCdFin && !esCifra(t.at(0)))
        return true;
    // Owner codes may hold letters and are entered in capitals: typing "a05" leaves "A05".
    if (!llena(c))
        c->insert(QString(t.at(0).toUpper()));
    return true;
}

// Boxes of the owner.

void frmPropi::entraCaja(QLineEdit* c, const Caja& info)
{
    const int i = info.indice;
    switch (info.tipo) {
    case Tipo::CdPais:
        ponBusca(QStringLiteral("CdPais") + QString::number(i));
        break;
    case Tipo::CdProvi:
        ponBusca(QStringLiteral("CdProvi") + QString::number(i));
        break;
    case Tipo::CdMuni:
        ponBusca(QStringLiteral("CdMuni") + QString::number(i));
        break;
    default:
        ponBusca({});
        break;
    }
    if (info.tipo == Tipo::Numero) {
        // The plain number for editing; Save stays as it was.
        const bool antes = m_cambioInterno;
        // The earlier value is kept and put back, instead of plain false, so that an entry that
        // happens during a filling by the program does not end it early.
        m_cambioInterno = true;
        // Text that does not read stays for the save to name.
        const auto v = LeeImporte(c->text(), decimalesDe(i));
        if (v || SinCifras(c->text()))
            ponTexto(c, v ? NumeroPlano(*v) : QStringLiteral("0"));
        m_cambioInterno = antes;
    }
    c->selectAll();
    // Stored after the number was made plain, so Escape compares with the text the user began to
    // edit and not with its formatted version.
    c->setProperty(kTag, c->text());
    // Entering a box runs its change step once more, so a name follows its code. The town is left
    // out because a code shared by several towns would open the search on every entry.
    switch (info.tipo) {
    case Tipo::CdMuni:
    case Tipo::Local:
    case Tipo::Obser:
    case Tipo::Numero:
        break;
    default:
        cambioCaja(info);
        break;
    }
}

void frmPropi::cambioCaja(const Caja& info)
{
    switch (info.tipo) {
    case Tipo::CdPais:
        cambioPais(info.indice);
        break;
    case Tipo::CdProvi:
        cambioProvincia(info.indice);
        break;
    case Tipo::CdMuni:
        cambioMunicipio(info.indice);
        break;
    // Column titles are not typed by the user, so a new title does not enable Save.
    case Tipo::TxCol:
        break;
    default:
        marcaCambio();
        break;
    }
}

void frmPropi::cambioPais(int i)
{
    if (m_cambioInterno)
        return;
    cmdGraba->setEnabled(true);
    lblTxPais[i]->setText(TextoPais(txtCdPais[i]->text()));
}

void frmPropi::cambioProvincia(int i)
{
    if (m_cambioInterno)
        return;
    cmdGraba->setEnabled(true);
    // An empty code leaves the province name alone, which keeps one typed by hand.
    if (txtCdProvi[i]->text().isEmpty())
        return;
    const auto provincia = LeeProvinciaPropi(txtCdPais[i]->text(), txtCdProvi[i]->text());
    m_cambioInterno = true;
    // There are three results: no such province, a province with a null name, and one with a name.
    // The name box is written only in the last.
    if (provincia && !provincia->isNull())
        ponTexto(txtTxProvi[i], provincia->toString());
    // Plain false is enough here, as the check at the top lets the method go on only when the flag
    // was off.
    m_cambioInterno = false;
}

void frmPropi::cambioMunicipio(int i)
{
    if (m_cambioInterno)
        return;
    cmdGraba->setEnabled(true);
    if (txtCdMuni[i]->text().isEmpty() || txtCdProvi[i]->text().isEmpty())
        return;
    const QList<QVariant> pueblos = LeeMunicipios(txtCdPais[i]->text(), txtCdProvi[i]->text(), txtCdMuni[i]->text());
    m_cambioInterno = true;
    // One code may belong to several towns. None writes the text of MunicipioInexistente, one
    // writes its name unless it is null, and several leave the choice to the user.
    if (pueblos.isEmpty()) {
        ponTexto(txtTxMuni[i], MunicipioInexistente());
    } else if (pueblos.size() == 1) {
        if (!pueblos.first().isNull())
            ponTexto(txtTxMuni[i], pueblos.first().toString());
    } else {
        MuestraMensaje(QStringLiteral("Código Postal Compartido, seleccionar el deseado"), vbInformation);
        // The flag is still on during this search, so the codes it writes do not come back into
        // this method and ask again.
        buscaMunicipio(i);
    }
    m_cambioInterno = false;
}

void frmPropi::saleNumero(QLineEdit* c, int n)
{
    const bool antes = m_cambioInterno;
    m_cambioInterno = true;
    const auto v = LeeImporte(c->text(), decimalesDe(n));
    // A box without digits becomes a formatted zero. Text with digits that cannot be read as a
    // number stays as typed, so that numerosLegibles can still find it.
    if (v || SinCifras(c->text()))
        ponTexto(c, formatoNumero(n, v.value_or(Importe())));
    m_cambioInterno = antes;
}

void frmPropi::clickPago(QCheckBox* c)
{
    if (m_cambioInterno)
        return;
    cmdGraba->setEnabled(true);
    m_cambioInterno = true;
    const int bloque = m_cajas.value(c).indice;
    for (int t = 0; t < 3; ++t)
        if (casilla(t, bloque) == c) {
            // Once chosen, the pair is never grey again: one of the two pays.
            const bool paga = c->checkState() == Qt::Checked;
            // The other payer is in block 3 minus this one: 1 gives 2 and 2 gives 1. Ticking the
            // deposit in block 1 clears it in block 2, and clearing it there ticks it in block 2.
            QCheckBox* otra = casilla(t, 3 - bloque);
            for (QCheckBox* x : { c, otra })
                x->setTristate(false);
            c->setChecked(paga);
            otra->setChecked(!paga);
        }
    m_cambioInterno = false;
}

void frmPropi::avanza(const Caja& info)
{
    const int i = info.indice;
    QWidget* w = nullptr;
    switch (info.tipo) {
    case Tipo::CdPais: w = txtNif[i]; break;
    case Tipo::Nif: w = txtTxNif[i]; break;
    case Tipo::TxNif: w = txtDirec[i]; break;
    case Tipo::Direc: w = txtCdProvi[i]; break;
    case Tipo::CdProvi:
        // A known province already has its name, so Enter goes on to the town; an unknown one
        // stops at the name to have it typed. The town below follows the same rule.
        w = LeeProvinciaPropi(txtCdPais[i]->text(), txtCdProvi[i]->text()) ? txtCdMuni[i] : txtTxProvi[i];
        break;
    case Tipo::TxProvi: w = txtCdMuni[i]; break;
    case Tipo::CdMuni:
        w = LeeMunicipios(txtCdPais[i]->text(), txtCdProvi[i]->text(), txtCdMuni[i]->text()).isEmpty()
            ? static_cast<QWidget*>(txtTxMuni[i])
            : txtTele[i];
        break;
    case Tipo::TxMuni: w = txtTele[i]; break;
    // Block 3 has no bank data and the bank arrays end at index 2, so its telephone leads straight
    // to the mail box.
    case Tipo::Tele: w = i < 3 ? txtTituCta[i] : txtDirMail[3]; break;
    case Tipo::TituCta: w = txtClv1[i]; break;
    case Tipo::Clv1: w = txtClv2[i]; break;
    case Tipo::Clv2: w = txtDC[i]; break;
    case Tipo::DC: w = txtCtaCte[i]; break;
    case Tipo::CtaCte: w = txtReferBco[i]; break;
    case Tipo::ReferBco: w = chkPagoOrdi[i]; break;
    case Tipo::EnvRb: w = txtDirMail[i]; break;
    case Tipo::DirMail:
        // Tabs count from 0 and blocks from 1, so the block number is already the index of the
        // following tab: block 1 leads to tab 1, which holds block 2.
        sstDatos->setCurrentIndex(i); // the next tab
        return;
    case Tipo::NumDeRgtro: w = txtNumero[1]; break;
    // Box 5 goes to the premises, passing over box 6, which is hidden.
    case Tipo::Numero: w = i < 5 ? txtNumero[i + 1] : txtLocal[1]; break;
    case Tipo::Local:
        if (i == 4) {
            sstDatos->setCurrentIndex(4);
            return;
        }
        w = txtLocal[i + 1];
        break;
    case Tipo::Obser:
        // A disabled button cannot take the focus, so the last note leads to Undo when there is
        // nothing to save.
        w = i < 8 ? static_cast<QWidget*>(txtObser[i + 1]) : (cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
        break;
    default:
        break;
    }
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

bool frmPropi::teclaCaja(QLineEdit* c, const Caja& info, QKeyEvent* k)
{
    if (esEnter(k)) {
        avanza(info);
        return true;
    }
    if (k->key() == Qt::Key_Backspace)
        return false;
    if (k->key() == Qt::Key_Escape) {
        const QString entrada = c->property(kTag).toString();
        const bool siempre = info.tipo == Tipo::CdProvi || info.tipo == Tipo::CdMuni;
        // Elsewhere a first Escape restores the text and another, with nothing changed, goes to
        // Undo. In the province and town boxes Escape restores and looks up every time, so the
        // focus stays there.
        if (siempre || c->text() != entrada) {
            // Put back as a change of the text: its look-up runs.
            ponTexto(c, entrada);
            entraCaja(c, info);
        } else {
            cmdUndo->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    const QString t = k->text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    QChar ch = t.at(0);
    switch (info.tipo) {
    case Tipo::Numero: {
        // The filter answers 0 to refuse the key, or else the character to insert, which need not
        // be the one typed. It is told whether all the text is selected, because the key would
        // then replace it.
        const int n = FiltraTeclaImporte(
            ch.unicode(), c->text(), decimalesDe(info.indice), todoSeleccionado(c), true, TopeAlTeclear(c));
        if (n == 0)
            return true;
        ch = QChar(char16_t(n));
        break;
    }
    // These two do not ask llena; the maximum length of the box is what limits the insertion.
    case Tipo::CdProvi:
    case Tipo::CdMuni:
        ch = ch.toUpper();
        break;
    default:
        if (llena(c))
            return true;
        // Bank, branch and account number take digits only, while the check digits also take an
        // asterisk. The mail address keeps the case typed, and the remaining kinds turn to
        // capitals.
        if (info.tipo == Tipo::Clv1 || info.tipo == Tipo::Clv2 || info.tipo == Tipo::CtaCte) {
            if (!esCifra(ch))
                return true;
        } else if (info.tipo == Tipo::DC) {
            if (!esCifra(ch) && ch != u'*')
                return true;
        } else if (info.tipo != Tipo::DirMail) {
            ch = ch.toUpper();
        }
        break;
    }
    // The insertion replaces any selection and raises textChanged, so the look-ups of a code box
    // run after each key.
    c->insert(QString(ch));
    return true;
}

} // namespace velmor
