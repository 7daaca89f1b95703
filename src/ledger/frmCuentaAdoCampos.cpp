// frmCuentaAdo: the steps of the value boxes (keys, enter and leave), the tabs with the
// bank account parts and the analysis keys, and the search of each box.
#include "ledger/frmCuentaAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunNifCif.h"
#include "core/FunTeclas.h"
#include "core/Mensajes.h"
#include "ledger/FunFicherosConta.h"
#include "ledger/frmCuentaAdoComun.h"
#include "masters/FunFicherosGenerales.h"
#include "shell/FunVentanas.h"
#include "shell/ListaDesplegada.h"
#include "shell/Twips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velmor
{

namespace
{

// An empty box counts as fully selected, so the length limits in tecla see its next key as a
// replacement of the whole text.
bool todoSeleccionado(const QLineEdit* t) { return t->text().isEmpty() || t->selectedText() == t->text(); }

int codigoTecla(const QString& t) { return t.isEmpty() ? 0 : t.at(0).unicode(); }

// A filter result of 0 means the key is dropped, and it becomes the empty string that tecla
// returns for a refused key; 65 becomes "A".
QString deCodigo(int r) { return r == 0 ? QString() : QString(QChar(r)); }

} // namespace

// --- Value boxes ---

void frmCuentaAdo::cambioValor(QWidget* caja)
{
    // The tax-id boxes are left entirely to cambioNif and return before MarcaCambios. The test is
    // n > 0 because txtNif uses only the indexes 1 to 3.
    if (const int n = indiceNif(caja); n > 0) {
        cambioNif(n);
        return;
    }
    MarcaCambios();
    // A bank account part goes straight into CCCCompleto as it is typed, placed by its index and
    // by the Spanish or foreign layout. ControlaDatosCuenta checks that joined string and not the
    // four boxes, so a part that skipped this step would not be seen there.
    if (caja == txtTxCt)
        lblTxCt->setText(txtTxCt->text());
    else if (caja == txtCtaSgte)
        refrescaCuenta(txtCtaSgte, lblTxCtaSgte, QStringLiteral("Indicar Contrapartida mas Utilizada"));
    else if (caja == txtFondoAmor)
        refrescaCuenta(txtFondoAmor, lblFondoAmor, QStringLiteral("Indicar Cuenta Fondo Amortización"));
    else if (caja == txtGastoAmor)
        refrescaCuenta(txtGastoAmor, lblGastoAmor, QStringLiteral("Indicar Cuenta Gasto Amortización"));
    else if (caja == txtCdSeAmor)
        refrescaSeccion();
    else if (const int n = indiceCCC(caja); n >= 0)
        CCCCompleto = PonParteCCC(CCCCompleto, n, txtCCC[n]->text(), espana());
}

// The names returned here are the ones busca compares with, so a name changed in one must be
// changed in the other. An empty name matches none of its branches.
QString frmCuentaAdo::objetivoDeValor(QWidget* caja) const
{
    if (const int n = indiceNif(caja); n > 0)
        return n == 1 ? QStringLiteral("CdPais") : n == 2 ? QStringLiteral("Nif") : QStringLiteral("CdDir");
    if (caja == txtCtaSgte)
        return QStringLiteral("CTASGTE");
    if (caja == txtFondoAmor)
        return QStringLiteral("CtaFondo");
    if (caja == txtGastoAmor)
        return QStringLiteral("CtaGasto");
    if (caja == txtCdSeAmor)
        return QStringLiteral("CdSe");
    // The number needs two digits because busca tests for a length of 8: box 7 gives "txtClv07".
    // Without texts for the title's keys, as m_hayTxPorTi tells, the key boxes name no search.
    if (const int n = indiceClave(caja); n >= 0 && m_hayTxPorTi)
        return QStringLiteral("txtClv") + dosCifras(n);
    return {};
}

void frmCuentaAdo::entraValor(QWidget* caja)
{
    // The percentage is turned into its editing form on entry; eventFilter gives it back its
    // display format when the focus leaves.
    if (caja == txtTpc1DeAmort)
        rellena(txtTpc1DeAmort, PorcentajeEditable(txtTpc1DeAmort->text()));
    else if (caja == cmbTipoDeAmort) {
        // The index on entry is what saleTipo compares with to know whether the type was changed,
        // and the width set below is also undone there.
        m_tipoAlEntrar = cmbTipoDeAmort->currentIndex();
        // Wide enough for the descriptions while it has the focus.
        cmbTipoDeAmort->setFixedWidth(sstDatos->width() - cmbTipoDeAmort->x() - TwipsAPixeles(this, 600));
        DespliegaLista(cmbTipoDeAmort);
    }
    else if (caja == txtCtaSgte && txtCtaSgte->text().isEmpty())
        lblTxCtaSgte->setText(QStringLiteral("Indicar Contrapartida mas Utilizada"));
    MantenimientoFichero::entraValor(caja);
    if (caja == txtNotasBanco) {
        // This copy is what Escape puts back in teclaPrevia, so it must be taken on entry, before
        // any key changes the notes.
        m_notasAlEntrar = txtNotasBanco->toPlainText();
        txtNotasBanco->moveCursor(QTextCursor::End);
    }
}

void frmCuentaAdo::saleTipo()
{
    // A changed type enables the save when the focus leaves the list, and only with the data frame
    // open for editing and no load under way.
    if (cmbTipoDeAmort->currentIndex() != m_tipoAlEntrar && frameDatos1->isEnabled() && !CargandoDatos)
        cmdGraba->setEnabled(true);
    // Taking the current index as the new reference keeps a second call without another choice
    // from enabling the save again.
    m_tipoAlEntrar = cmbTipoDeAmort->currentIndex();
    // The label drops the first nine characters of the entry and shows the rest. With no entry
    // chosen (index -1) it shows kSinTipo instead.
    lblTipoDeAmort->setText(cmbTipoDeAmort->currentIndex() < 0 ? kSinTipo : cmbTipoDeAmort->currentText().mid(9));
    cmbTipoDeAmort->setFixedWidth(txtTpc1DeAmort->width());
}

bool frmCuentaAdo::eventFilter(QObject* o, QEvent* e)
{
    // Its own drop-down list, or another window, taking the focus and giving it back.
    if (o == cmbTipoDeAmort && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && !EntradaPropia(e))
        return false;
    if (e->type() == QEvent::FocusOut) {
        // The display format is applied only while the data can be edited. Both steps run before
        // the base class sees the event, so it finds the box already formatted.
        if (o == txtTpc1DeAmort && frameDatos1->isEnabled())
            rellena(txtTpc1DeAmort, FormatoPorcentaje(txtTpc1DeAmort->text()));
        else if (o == cmbTipoDeAmort)
            saleTipo();
    }
    return MantenimientoFichero::eventFilter(o, e);
}

// Gives the text that a typed key becomes in its box, or an empty string when the box refuses it.
// Boxes without a rule of their own take any key in upper case.
QString frmCuentaAdo::tecla(QWidget* caja, const QString& t)
{
    const ConstantesDalVex& k = Constantes();
    const int codigo = codigoTecla(t);
    // The filter works on a copy of the text, which it may change. The box is written only if the
    // copy differs, because setText clears the selection and moves the cursor to the end, which
    // would misplace the key returned afterwards.
    if (caja == txtCodRgtro(1) || caja == txtFondoAmor || caja == txtGastoAmor) {
        auto* c = static_cast<QLineEdit*>(caja);
        QString texto = c->text();
        const int r = FiltraTeclaCuenta(codigo, texto, todoSeleccionado(c), k.LongTit4, k.LongCdCt);
        if (texto != c->text())
            c->setText(texto);
        return deCodigo(r);
    }
    // Up to and including LongTit4 characters the box takes digits only; beyond that any key
    // enters, in upper case.
    if (caja == txtCtaSgte) {
        if (txtCtaSgte->text().size() <= k.LongTit4)
            return t.front().isDigit() ? t : QString();
        return t.toUpper();
    }
    // Outside Spain the first box holds the whole account and takes letters too. The Spanish parts
    // take digits, and the third one also an asterisk.
    if (const int n = indiceCCC(caja); n >= 0) {
        if (n == 0 && !espana())
            return t.toUpper();
        if (t.front().isDigit() || (n == 2 && t == QLatin1String("*")))
            return t;
        return {};
    }
    if (const int n = indiceNif(caja); n > 0) {
        auto* c = txtNif[n];
        // Only a Spanish tax id goes through the key filter, which also needs the selected part
        // because the key will replace it. A foreign one is just put in upper case.
        if (n == 2) {
            if (!espana())
                return t.toUpper();
            return deCodigo(FiltraTeclaNif(codigo, c->text(), c->selectedText()));
        }
        // Country and address code stop at three characters. With all three selected the key still
        // enters, since it replaces them and the length falls to one. The section box below keeps
        // the same rule with LongCdSe.
        if (c->text().size() >= 3 && !todoSeleccionado(c))
            return {};
        return t.toUpper();
    }
    if (caja == txtCdSeAmor) {
        if (txtCdSeAmor->text().size() >= k.LongCdSe && !todoSeleccionado(txtCdSeAmor))
            return {};
        return t.toUpper();
    }
    if (caja == txtTpc1DeAmort)
        return deCodigo(FiltraTeclaDecimal(codigo, txtTpc1DeAmort->text(), 2, todoSeleccionado(txtTpc1DeAmort), false));
    return t.toUpper();
}

// QTabWidget signals a change only when the index really changes, so asking for the tab already in
// view would do nothing; the direct call gives it its focus step all the same.
void frmCuentaAdo::ponPestana(int i)
{
    if (sstDatos->currentIndex() != i)
        sstDatos->setCurrentIndex(i);
    else
        cambioPestana(i);
}

// Looks for the first enabled tab from the given one, with tab 3 as the stop whether enabled or
// not. From 1, with tab 1 disabled and tab 2 enabled, it opens 2; with both disabled it asks for
// 3, where cambioPestana goes on to the notes if no key box is enabled.
void frmCuentaAdo::pestanaSiguiente(int desde)
{
    for (int i = desde; i <= 3; ++i)
        if (i == 3 || sstDatos->isTabEnabled(i)) {
            ponPestana(i);
            return;
        }
}

// Goes to the next enabled key box and skips the disabled ones: from key 4, with 5 and 6 disabled,
// the focus lands on 7.
void frmCuentaAdo::enterClave(int n)
{
    for (int i = n + 1; i < 20; ++i)
        if (txtClv[i]->isEnabled()) {
            ponFoco(txtClv[i]);
            return;
        }
    // After the last key come the notes, then the amortisation, then the buttons. The undo button
    // stands in for a disabled save button, which could not take the focus.
    if (sstDatos->isTabEnabled(4))
        ponPestana(4);
    else if (sstDatos->isTabEnabled(5))
        ponPestana(5);
    else
        ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
}

// Returns true for a key it has dealt with itself, also when it only swallows it, and false for
// one that is left to its caller.
bool frmCuentaAdo::teclaPrevia(QWidget* caja, QKeyEvent* k)
{
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const QString t = k->text();
    // Combinations with Ctrl or Alt do not count as printable, so shortcuts are not typed into the
    // notes or swallowed by the other boxes.
    const bool imprimible = !t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (caja == txtNotasBanco) {
        // Alt+Enter leaves the notes and has to be tested before plain Enter, which adds a line
        // break and would otherwise catch it.
        if (enter && (k->modifiers() & Qt::AltModifier)) {
            if (sstDatos->isTabEnabled(5))
                ponPestana(5);
            else
                ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
            return true;
        }
        if (enter) {
            txtNotasBanco->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        // The first Escape puts back the notes as they were on entry; with nothing changed, or
        // pressed again, it goes to the undo button.
        if (k->key() == Qt::Key_Escape) {
            if (txtNotasBanco->toPlainText() != m_notasAlEntrar)
                txtNotasBanco->setPlainText(m_notasAlEntrar);
            else
                ponFoco(cmdUndo);
            return true;
        }
        // The filter gets the code in a variable and the character inserted is read from it after
        // the call, so a code changed by the filter is the one that enters. A refused key also
        // returns true, or the box would insert it by itself.
        if (imprimible) {
            int c = codigoTecla(t);
            if (FiltraTeclaTexto(c) != 0)
                txtNotasBanco->insertPlainText(QString(QChar(c)));
            return true;
        }
        return false;
    }
    if (caja == cmbTipoDeAmort) {
        // The arrows stop at both ends of the list. With nothing chosen (index -1), Down and Up
        // both select the first entry.
        switch (k->key()) {
        case Qt::Key_Down:
            cmbTipoDeAmort->setCurrentIndex(qMin(cmbTipoDeAmort->currentIndex() + 1, cmbTipoDeAmort->count() - 1));
            DespliegaLista(cmbTipoDeAmort);
            return true;
        case Qt::Key_Up:
            cmbTipoDeAmort->setCurrentIndex(qMax(cmbTipoDeAmort->currentIndex() - 1, 0));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
            return true;
        // Leaves no type chosen, which amortizacionCorrecta refuses if the amortisation tab is
        // enabled when saving.
        case Qt::Key_Delete:
            cmbTipoDeAmort->setCurrentIndex(-1);
            return true;
        default:
            // Printable and paging keys are swallowed, because a combo box would otherwise use
            // them to change the type by itself.
            return imprimible || k->key() == Qt::Key_Home || k->key() == Qt::Key_End || k->key() == Qt::Key_PageUp
                || k->key() == Qt::Key_PageDown;
        }
    }
    if (caja == txtSiNoMovtosProh) {
        if (enter) {
            // Enter does not leave the box until it holds S or N; ControlaDatosCuenta asks for the
            // same before saving.
            const QString v = txtSiNoMovtosProh->text();
            if (v != QLatin1String("S") && v != QLatin1String("N"))
                return true;
            // Only accounts whose title is marked T stop at the contra account; the others go
            // straight to the first enabled tab from 1 on.
            if (lblTerBan->text() == QLatin1String("T"))
                ponFoco(txtCtaSgte);
            else
                pestanaSiguiente(1);
            return true;
        }
        // An accepted letter replaces the whole content, so the box never holds two: typing n over
        // S leaves N. Other printable keys are swallowed.
        if (imprimible) {
            const QString u = t.toUpper();
            if (u == QLatin1String("S") || u == QLatin1String("N"))
                txtSiNoMovtosProh->setText(u);
            return true;
        }
        return false;
    }
    if (const int n = indiceCCC(caja); n >= 0 && enter) {
        // The last Spanish part, or the single box of a foreign account, ends the bank data and
        // moves to the keys; the other parts go on to the next box.
        if (n == 3 || (n == 0 && !espana()))
            ponPestana(3);
        else
            ponFoco(txtCCC[n + 1]);
        return true;
    }
    if (const int n = indiceNif(caja); n > 0 && enter) {
        QLineEdit* c = txtNif[n];
        // Enter on an empty tax-id box is swallowed and the focus stays where it is.
        if (c->text().isEmpty())
            return true;
        if (n == 1) {
            // An unknown country can be added from its own maintenance window. If the user
            // declines, the focus still goes on to the tax id, but fiscalCorrecto refuses that
            // country when saving.
            if (HayPais(c->text())) {
                ponFoco(txtNif[2]);
                return true;
            }
            lblTxPais->setText(QStringLiteral("Pais Inexistente"));
            const QString m = QStringLiteral("Pais ") + c->text() + QStringLiteral(" Inexistente");
            if (preguntaSiNo(m + SaltosDeLinea(2) + QStringLiteral("¿Desea darlo de alta?"), m, 5, 4))
                EjecutaMenuMantenimientos(QStringLiteral("mnuPaises"));
            else
                ponFoco(txtNif[2]);
            return true;
        }
        // The tax id is checked by the rules of its country, so without a country the focus goes
        // back to ask for it. A wrong tax id keeps the focus here.
        if (n == 2) {
            if (txtNif[1]->text().isEmpty())
                ponFoco(txtNif[1]);
            else if (ControlaNifCif(txtNif[1]->text(), c->text(), HayPais))
                ponFoco(txtNif[3]);
            return true;
        }
        // The address code is good only if country, tax id and address together name a record in
        // the tax data. If they do not, the user is offered the tax-id window to add it.
        if (LeeFicha(FichaDatNif(), { txtNif[1]->text(), txtNif[2]->text(), txtNif[3]->text() })) {
            pestanaSiguiente(2);
            return true;
        }
        const QString m = QStringLiteral("Registro con Datos Nif Inexistente");
        if (preguntaSiNo(m + SaltosDeLinea(2) + QStringLiteral("¿Desea darlo de alta?"), m, 5, 4))
            cmdDatNif_Click();
        return true;
    }
    return false;
}

// Sets the order in which Enter walks through the boxes that teclaPrevia leaves alone. An empty
// name holds the focus, and a disabled section box is passed over towards the percentage.
void frmCuentaAdo::enterEnValor(QWidget* caja)
{
    if (caja == txtTxCt) {
        if (!txtTxCt->text().isEmpty())
            ponFoco(txtSiNoMovtosProh);
    } else if (caja == txtCtaSgte) {
        pestanaSiguiente(1);
    } else if (caja == txtBanco) {
        ponFoco(txtDirAge);
    } else if (caja == txtDirAge) {
        ponFoco(txtPobBco);
    } else if (caja == txtPobBco) {
        ponFoco(txtCCC[0]);
    } else if (const int n = indiceClave(caja); n >= 0) {
        enterClave(n);
    } else if (caja == txtFondoAmor) {
        ponFoco(txtGastoAmor);
    } else if (caja == txtGastoAmor) {
        ponFoco(txtCdSeAmor->isEnabled() ? txtCdSeAmor : txtTpc1DeAmort);
    } else if (caja == txtCdSeAmor) {
        ponFoco(txtTpc1DeAmort);
    } else if (caja == txtTpc1DeAmort) {
        ponFoco(cmbTipoDeAmort);
    } else {
        MantenimientoFichero::enterEnValor(caja);
    }
}

// --- Tabs ---

void frmCuentaAdo::rellenaCajaCCC()
{
    const bool es = espana();
    // The length limit must be set before the text, since QLineEdit cuts a longer text to it. A
    // foreign account uses one box of up to 40 characters, the full length of CCCCompleto, and the
    // other three are hidden.
    txtCCC[0]->setMaxLength(es ? 4 : 40);
    const QFontMetrics fm(font());
    txtCCC[0]->setFixedWidth(es ? fm.horizontalAdvance(QStringLiteral("mmmm")) + 8 : txtPobBco->width());
    for (int i = 1; i < 4; ++i)
        txtCCC[i]->setVisible(es);
    // With the bank data disabled only the layout is adjusted; the boxes are not filled and the
    // focus does not move.
    if (!txtBanco->isEnabled())
        return;
    // The parts are taken out before any box is written, because cambioValor copies a changed box
    // back into CCCCompleto.
    const QStringList partes = PartesCCC(CCCCompleto, es);
    // The flag marks the filling as a load and not as typing. Its former value is put back instead
    // of false, since the caller may be loading too.
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    // QStringList::value gives an empty text for a missing part, so a shorter list clears the
    // remaining boxes.
    for (int i = 0; i < 4; ++i)
        txtCCC[i]->setText(partes.value(i));
    CargandoDatos = antes;
    ponFoco(txtBanco);
}

void frmCuentaAdo::cambioPestana(int i)
{
    // While the record is only being shown, changing tabs moves no focus and fills nothing.
    if (!sstDatos->isEnabled() || !frameDatos1->isEnabled())
        return;
    switch (i) {
    case 0:
        ponFoco(txtTxCt);
        break;
    case 1:
        ponFoco(txtNif[1]);
        break;
    case 2:
        // Layout and parts are rebuilt on each entry, since the account may have turned Spanish or
        // foreign while another tab was open.
        rellenaCajaCCC();
        break;
    case 3:
        // With no key box enabled there is nothing to type here, so the notes open instead.
        // Otherwise Rellena_lblTxClave also puts the focus on the first enabled key.
        if (!hayClaveHabilitada())
            ponPestana(4);
        else
            Rellena_lblTxClave();
        break;
    case 4:
        ponFoco(txtNotasBanco);
        break;
    case 5:
        ponFoco(txtFondoAmor);
        break;
    default:
        break;
    }
}

void frmCuentaAdo::Rellena_lblTxClave()
{
    // The texts belong to the ledger title, the first LongTit4 characters of the code. If that
    // title has none, a second reading without a title supplies them.
    const QString cdTi = texto(1).left(Constantes().LongTit4);
    auto textos = LeeTextosClaves(cdTi);
    if (!textos)
        textos = LeeTextosClaves({});
    if (!textos)
        MuestraMensaje(QStringLiteral("Desaparecidos los textos de las claves"), vbCritical);
    // When both readings fail the labels still get a text, such as "Clave 07 DESAPARECIDA", so
    // those of another account do not stay in view.
    for (int i = 0; i < 20; ++i)
        lblTxClave[i]->setText(textos ? textos->value(i) : QStringLiteral("Clave ") + dosCifras(i) + QStringLiteral(" DESAPARECIDA"));
    for (QLineEdit* c : txtClv)
        if (c->isEnabled()) {
            ponFoco(c);
            break;
        }
}

// --- Search ---

void frmCuentaAdo::busca(const QString& objetivo)
{
    const ConstantesDalVex& k = Constantes();
    const Base dalvex = Estado().ConexionDalVex;
    const Base compartida = Estado().ConexionVelmor;
    const QString orden = VlrIniOrdenCamposCuenta(QStringLiteral("G"));
    // Without a search window connected the answer is 0, which elegido takes as nothing chosen,
    // and then the box keeps its text.
    auto lanza = [&](const PeticionBusca& p) { return buscador ? buscador(p) : 0; };
    auto elegido = [&](const Base& b, const QString& tabla, const QStringList& campos, qint64 recno) {
        return recno > 0 ? LeeCamposPorRecno(b, tabla, campos, recno) : std::nullopt;
    };
    // All three tax-id boxes are refreshed after a search, whichever one asked for it and also
    // when nothing was chosen.
    auto tresNif = [&] {
        for (int n = 1; n <= 3; ++n)
            cambioNif(n);
    };
    if (objetivo == QLatin1String("CDCT")) {
        QLineEdit* cd = txtCodRgtro(1);
        const QString codigo = cd->text();
        bool titulos = false;
        // A code shorter than a full title may be meant for either table, so the user chooses; the
        // default button is the sub-accounts.
        if (codigo.size() < k.LongTit4) {
            const QString m = QStringLiteral("¿Desea Consultar Títulos de Mayor?");
            titulos = MuestraCaja(SaltosDeLinea(4) + m + SaltosDeLinea(4) + QStringLiteral("S i  --» Consulta Títulos de Mayor")
                              + SaltosDeLinea(2) + QStringLiteral("No  --» Consulta SubCuentas") + SaltosDeLinea(2),
                          vbYesNo | vbQuestion | vbDefaultButton2, m)
                == vbYes;
        }
        PeticionBusca p;
        p.conexion = dalvex;
        p.operador = QStringLiteral("Like");
        p.valorDesde = codigo;
        if (titulos) {
            p.tabla = QStringLiteral("Titulo");
            p.campos = QStringLiteral("Recno, CdTi, TxTi, ActPas, TerBan");
            p.campoOrden = QStringLiteral("CdTi");
            // Only titles of full length are listed; the shorter ones of the upper levels are left
            // out.
            p.condicion = QStringLiteral("LENGTH(TRIM(CdTi)) = ?");
            p.valores = { k.LongTit4 };
        } else {
            // Titles marked B or T add the country, tax id and address code to the columns listed.
            const QString terBan = lblTerBan->text();
            p.tabla = QStringLiteral("Cuenta");
            p.campos = QStringLiteral("Recno,") + orden
                + (terBan == QLatin1String("B") || terBan == QLatin1String("T") ? QStringLiteral(",CtaSgte,CdPais,Nif,CdDir")
                                                                                : QStringLiteral(",CtaSgte"));
            p.campoOrden = QStringLiteral("CdCt");
        }
        const QString campo = titulos ? QStringLiteral("CdTi") : QStringLiteral("CdCt");
        if (const auto r = elegido(dalvex, p.tabla, { campo }, lanza(p)))
            cd->setText(r->value(0).toString());
        ponFoco(cd);
        return;
    }
    if (objetivo == QLatin1String("CdPais")) {
        PeticionBusca p = PeticionTabla(compartida, QStringLiteral("Paises"),
            QStringLiteral("Recno,CdPais,TxPais"), QStringLiteral("CdPais"));
        if (const auto r = elegido(compartida, p.tabla, { QStringLiteral("CdPais") }, lanza(p)))
            txtNif[1]->setText(r->value(0).toString());
        ponFoco(txtNif[1]);
        tresNif();
        return;
    }
    if (objetivo == QLatin1String("Nif") || objetivo == QLatin1String("CdDir")) {
        const bool porNif = objetivo == QLatin1String("Nif");
        PeticionBusca p = PeticionTabla(compartida, QStringLiteral("DatNif"),
            QStringLiteral("Recno,DN_CdPais,DN_Nif,DN_TxNif "), QStringLiteral("DN_Nif"));
        if (porNif)
            p.valorDesde = txtNif[2]->text();
        // Country, tax id and address code are taken from the same record, even when only one box
        // asked, so that together they name an existing one.
        if (const auto r = elegido(compartida, p.tabla,
                { QStringLiteral("DN_CdPais"), QStringLiteral("DN_Nif"), QStringLiteral("CdDir") }, lanza(p))) {
            rellena(txtNif[1], r->value(0).toString());
            rellena(txtNif[2], r->value(1).toString());
            txtNif[3]->setText(r->value(2).toString());
        }
        ponFoco(txtNif[porNif ? 2 : 3]);
        tresNif();
        return;
    }
    if (objetivo == QLatin1String("CdSe")) {
        PeticionBusca p = PeticionTabla(
            dalvex, QStringLiteral("Secion"), QStringLiteral("Recno,CdSe,TxSe"), QStringLiteral("CdSe"));
        if (const auto r = elegido(dalvex, p.tabla, { QStringLiteral("CdSe") }, lanza(p)))
            txtCdSeAmor->setText(r->value(0).toString());
        ponFoco(txtCdSeAmor);
        return;
    }
    QLineEdit* cuenta = objetivo == QLatin1String("CTASGTE") ? txtCtaSgte
        : objetivo == QLatin1String("CtaFondo")              ? txtFondoAmor
        : objetivo == QLatin1String("CtaGasto")              ? txtGastoAmor
                                                             : nullptr;
    // The contra account and both amortisation accounts share one search, started with what their
    // own box holds.
    if (cuenta) {
        PeticionBusca p = PeticionTabla(dalvex, QStringLiteral("Cuenta"),
            QStringLiteral("Recno,") + orden + QStringLiteral(",CtaSgte,CdPais,Nif,CdDir"),
            QStringLiteral("CdCt"));
        p.operador = QStringLiteral("Like");
        p.valorDesde = cuenta->text();
        if (const auto r = elegido(dalvex, p.tabla, { QStringLiteral("CdCt") }, lanza(p)))
            cuenta->setText(r->value(0).toString());
        ponFoco(cuenta);
        return;
    }
    // These bounds and the length limit the names to those objetivoDeValor builds for the twenty
    // keys, so the index stays between 0 and 19: "txtClv07" gives 7.
    if (objetivo >= QLatin1String("txtClv00") && objetivo <= QLatin1String("txtClv19") && objetivo.size() == 8) {
        const int n = objetivo.right(2).toInt();
        PeticionBusca p = PeticionTabla(dalvex, QStringLiteral("TxPorClv"),
            QStringLiteral("Recno,CdTi,Pos,Clv,Descri"), QStringLiteral("Clv"));
        p.operador = QStringLiteral("Like");
        // A key is valid for one title at one position, so the list is limited to both; box 7
        // looks for position "07".
        p.condicion = QStringLiteral("CdTi = ? AND Pos = ?");
        p.valores = { texto(1).left(k.LongTit4), dosCifras(n) };
        if (const auto r = elegido(dalvex, p.tabla, { QStringLiteral("Clv") }, lanza(p)))
            txtClv[n]->setText(r->value(0).toString());
        ponFoco(txtClv[n]);
    }
}

} // namespace velmor
