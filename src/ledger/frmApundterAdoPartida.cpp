// frmApundterAdo: the entry's template and date, the pending movements of a ledger and
// document or of one account pulled as lines, and their counter-entries.
#include "ledger/frmApundterAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunAjusteApertura.h"
#include "accounting/FunLimitesFecha.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "ledger/frmApundterAdoComun.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace velmor
{

// ---- Header ----

void frmApundterAdo::HabilitaNuevo()
{
    // Switched off first, so each early return below leaves it off: an empty code, a template not
    // found or a text that is not a date.
    cmdNew->setEnabled(false);
    if (txtCdAs->text().isEmpty())
        return;
    const QVariant r = leeUno(QStringLiteral("SELECT RECNO FROM ") + dalvex().tabla(QStringLiteral("Asien"))
            + QStringLiteral(" WHERE CdAs = ? AND Cola = 0"),
        { txtCdAs->text() });
    if (!r.isValid() || r.isNull())
        return;
    // Only the form of the date is tested here. Its limits are checked in cmdNew_Click.
    if (EsFecha(txtFeAsto->text()))
        cmdNew->setEnabled(true);
}

// Follows the template code as it is typed. An unknown code only changes the label, since a
// half-typed code may well be unknown, while a template of the wrong kind brings a message and
// returns the user to the field.
void frmApundterAdo::cambioCdAs()
{
    if (SinEventosCambio)
        return;
    const QString cd = txtCdAs->text();
    if (cd.isEmpty()) {
        lblTxAs->setText(QStringLiteral("Indicar Código Asiento"));
        return;
    }
    auto rs = AbreRecordsetLectura(dalvex(),
        QStringLiteral("SELECT TxAs, QueImpto FROM ") + dalvex().tabla(QStringLiteral("Asien"))
            + QStringLiteral(" WHERE CdAs = ? AND Cola = 0"),
        { cd });
    if (!rs || rs->vacio()) {
        lblTxAs->setText(QStringLiteral("Código Asiento Inexistente"));
        HabilitaNuevo();
        return;
    }
    lblTxAs->setText(rs->texto(QStringLiteral("TxAs")));
    const QVariant tipo = rs->valor(QStringLiteral("QueImpto"));
    // Tested before the text is compared, because a null would turn into an empty string and get
    // the message for an unknown kind instead.
    if (tipo.isNull()) {
        const QString t = QStringLiteral("Asiento ") + cd + QStringLiteral(" con Valor Nulo en Nombre Formulario");
        caja(t, 4, 3, vbExclamation, t);
    } else if (tipo.toString() == QLatin1String("NORMAL")) {
        HabilitaNuevo();
        return;
    } else {
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Programado para ser utilizado") + SaltosDeLinea(1)
                + QStringLiteral("solamente con la plantilla 'Normal'") + SaltosDeLinea(5),
            vbExclamation, QStringLiteral("Error: Plantilla desconocida para el Programa"));
    }
    // Back to the field as after a focus change, also when it kept the focus.
    txtCdAs->setFocus();
    focoCdAs();
}

// Puts the window back in its header state: mode "P", with undo, cancel, order and save off. It is
// also called directly after a save, an undo or a refused template, so it must not rely on the
// focus having really moved.
void frmApundterAdo::focoCdAs()
{
    ColocaModoPantalla(QStringLiteral("P"));
    for (QPushButton* b : { cmdUndo, cmdAnula, cmdOrden, cmdGraba })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    HabilitaNuevo();
    m_tagBusca = QStringLiteral("CdAs");
    cmdBusca->setEnabled(true);
    txtCdAs->selectAll();
    // Keeps the text the field had on entry; the other foco methods here do the same for their own
    // box.
    m_escape = txtCdAs->text();
    normas(QStringLiteral("Indicar Código del Asiento a Confeccionar"));
}

// Starts an entry. The template is read again, then its kind, its counter, the date, the date
// limits and the opening adjustment are checked in turn, and the first failure returns. The pulled
// movements and the grid are reset only after the last check; the counter fields are already set
// by then.
void frmApundterAdo::cmdNew_Click()
{
    const QString cd = txtCdAs->text();
    auto rs = AbreRecordsetLectura(dalvex(),
        QStringLiteral("SELECT CdCnt, QueImpto FROM ") + dalvex().tabla(QStringLiteral("Asien"))
            + QStringLiteral(" WHERE CdAs = ? AND Cola = 0"),
        { cd });
    if (!rs)
        return;
    if (rs->vacio()) {
        const QString t = QStringLiteral("El Asiento ") + cd + QStringLiteral(" ha desaparecido");
        caja(t, 4, 6, vbExclamation, t);
        txtCdAs->setFocus();
        return;
    }
    // Only a "NORMAL" template starts an entry (an empty kind counts as one); one of
    // another kind without a counter is told so.
    const QString clase = rs->texto(QStringLiteral("QueImpto"));
    // A counter made only of spaces counts as none.
    const QString cnt = rs->texto(QStringLiteral("CdCnt")).trimmed();
    if (cnt.isEmpty() && !clase.isEmpty() && clase != QLatin1String("NORMAL")) {
        const QString t = QStringLiteral("Solo el formulario NORMAL puede no llevar Contador");
        caja(t, 6, 5, vbExclamation, t);
        fraInicial->setEnabled(true);
        lblTipoContador->hide();
        txtCdAs->setFocus();
        return;
    }
    // Only templates that have a counter get this far with another kind; those without one were
    // stopped just above with their own message.
    if (!clase.isEmpty() && clase != QLatin1String("NORMAL")) {
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Programado para ser utilizado") + SaltosDeLinea(1)
                + QStringLiteral("solamente con la plantilla 'Normal'") + SaltosDeLinea(5),
            vbExclamation, QStringLiteral("Error: Plantilla desconocida para el Programa"));
        fraInicial->setEnabled(true);
        lblTipoContador->hide();
        txtCdAs->setFocus();
        return;
    }
    if (cnt.isEmpty()) {
        // Both fields are members and may still hold the counter of the previous entry, which the
        // save would otherwise use.
        CdCntAsiento.clear();
        CntAutoAsiento = QStringLiteral("N");
    } else {
        auto c = AbreRecordsetLectura(dalvex(),
            QStringLiteral("SELECT CdCnt, CntAuto FROM ") + dalvex().tabla(QStringLiteral("ContarDalVex"))
                + QStringLiteral(" WHERE CdCnt = ?"),
            { cnt });
        if (!c)
            return;
        if (c->vacio()) {
            const QString t = QStringLiteral("El contador del Asiento ha desaparecido");
            caja(t, 4, 3, vbExclamation, t);
            txtCdAs->setFocus();
            return;
        }
        CdCntAsiento = c->texto(QStringLiteral("CdCnt"));
        CntAutoAsiento = c->texto(QStringLiteral("CntAuto"));
    }
    // The automatic mark "S" is tested first, then the missing counter; what remains is a counter
    // numbered by hand.
    lblTipoContador->setText(CntAutoAsiento == QLatin1String("S") ? QStringLiteral("Documento Automático")
            : CdCntAsiento.isEmpty()                             ? QStringLiteral("Asiento sin Contador")
                                                                 : QStringLiteral("Documento Manual"));
    lblTipoContador->show();
    const QString fecha = ValidaFechaTecleada(txtFeAsto->text());
    if (!EsFecha(fecha)) {
        MuestraMensaje(QStringLiteral("Fecha Asiento NO LÓGICA"), vbInformation);
        txtFeAsto->setFocus();
        return;
    }
    // The checks use the date as returned by ValidaFechaTecleada, not the raw text of the box.
    if (!FechaDentroLimites(fecha, cd)) {
        txtFeAsto->setFocus();
        return;
    }
    const ConstantesDalVex& k = Constantes();
    DatosAjusteApertura aj;
    aj.TraspasadoPlan07 = VlrIniTraspasadoPlan07(QStringLiteral("G"), QStringLiteral("N"));
    aj.ProhibeApertura08 = VlrIniProhibeApertura08(QStringLiteral("G"), QStringLiteral("N"));
    aj.EjerDeTrabajo = Estado().EjerDeTrabajo;
    aj.AnnoEjerAnte = k.AnnoEjerAnte;
    aj.FechaIniEjerActu = k.FechaIniEjerActu;
    if (!CtrlCdAsAjusAper08(cd, fecha, aj)) {
        txtCdAs->setFocus();
        return;
    }
    // This set goes to PartidaApundter on each pull, so it is kept between the pulls of one entry
    // and emptied between entries.
    m_traidos.clear();
    ColocaModoPantalla(QStringLiteral("G"));
    cmdNew->setEnabled(false);
    txtCdCt->clear();
    txtCdDo->clear();
    txtCdDo->setEnabled(false);
    lblCdDo->setEnabled(false);
    // Empty means that no ledger has been noted yet; the first line pulled sets it.
    MayorIncluidos.clear();
    sspPartida->show();
    // "Cerrar Asiento" starts the lines without pulling; the counter-entry options
    // wait for pulled lines.
    sspContraPartida->show();
    opbOtroMayor->setEnabled(false);
    opbContraDeta->setEnabled(false);
    sspDtsCta->hide();
    LimpiaContrapartida();
    cmdPartida->setEnabled(true);
    SinEventosGrid = true;
    Flex1->setRowCount(0);
    SinEventosGrid = false;
    Flex1->setEnabled(false);
    // The panel for pulling is already shown, so this brings the totals to zero without deciding
    // on the save button.
    SumaDebeHaber();
    txtCdCt->setFocus();
    focoCdCt();
}

// ---- Partida ----

void frmApundterAdo::LimpiaContrapartida()
{
    // Qt does not let the checked button of an auto-exclusive group be unchecked by code, so
    // exclusivity is lifted while both are cleared and restored afterwards.
    opbContraDeta->setAutoExclusive(false);
    opbOtroMayor->setAutoExclusive(false);
    opbContraDeta->setChecked(false);
    opbOtroMayor->setChecked(false);
    opbContraDeta->setAutoExclusive(true);
    opbOtroMayor->setAutoExclusive(true);
    txtMayorContra->hide();
    // Without the flag, clearing the box would run cambioMayorContra and replace the guidance
    // text.
    SinEventosCambio = true;
    txtMayorContra->clear();
    SinEventosCambio = false;
    cmdContrapartida->setEnabled(false);
    // HabilitaPartida calls this method on each edit of the ledger, account or document, so
    // "Traspaso" has to be chosen after the codes are typed or it falls back to "Asiento".
    opbAsiento->setChecked(true);
}

// Decides by the length of the code whether a search can start. Were LongTit4 4, "430" would
// enable nothing, "4300" would be a ledger that must exist and also needs a document of exactly
// LongCdDo characters, and any longer code would be an account that must exist.
void frmApundterAdo::HabilitaPartida()
{
    LimpiaContrapartida();
    cmdPartida->setEnabled(false);
    const ConstantesDalVex& k = Constantes();
    const QString t = txtCdCt->text();
    if (t.size() < k.LongTit4)
        return;
    if (t.size() == k.LongTit4) {
        const QVariant r = leeUno(QStringLiteral("SELECT RECNO FROM ") + dalvex().tabla(QStringLiteral("Titulo"))
                + QStringLiteral(" WHERE CdTi = ?"),
            { t });
        if (r.isValid() && !r.isNull() && txtCdDo->text().size() == k.LongCdDo)
            cmdPartida->setEnabled(true);
        return;
    }
    const QVariant r = leeUno(
        QStringLiteral("SELECT RECNO FROM ") + dalvex().tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { t });
    if (r.isValid() && !r.isNull())
        cmdPartida->setEnabled(true);
}

// Follows the ledger or account as it is typed. The document box is switched off first and comes
// back only for a complete third-party ledger. That state matters beyond the screen:
// cmdPartida_Click reads it to choose between a search by document and one by account.
void frmApundterAdo::cambioCdCt()
{
    if (SinEventosCambio)
        return;
    HabilitaPartida();
    txtCdDo->setEnabled(false);
    lblCdDo->setEnabled(false);
    const ConstantesDalVex& k = Constantes();
    const QString t = txtCdCt->text();
    if (t.isEmpty()) {
        normas(QStringLiteral("Indicar Titulo de Mayor si desea buscar por Documentos,"),
            QStringLiteral("o Código Cuenta donde buscar Movimientos de la Partida."));
        return;
    }
    if (t.size() <= k.LongTit4) {
        // Shorter prefixes are looked up as well, so each step on the way to a full ledger code
        // must exist in the table of titles; the first one that does not is refused.
        auto rs = AbreRecordsetLectura(dalvex(),
            QStringLiteral("SELECT TxTi, TerBan FROM ") + dalvex().tabla(QStringLiteral("Titulo"))
                + QStringLiteral(" WHERE CdTi = ?"),
            { t });
        if (!rs)
            return;
        if (rs->vacio()) {
            normas(QStringLiteral("Mayor Inexistente"));
            caja(QStringLiteral("No existe Mayor con ese Código"), 4, 3, vbInformation, QStringLiteral("Mayor Inexistente"));
            // Selects the whole text, so the next key typed replaces the refused code. It also
            // puts the general guidance back over the message just set.
            focoCdCt();
            cmdPartida->setEnabled(false);
            return;
        }
        const QString tx = rs->texto(QStringLiteral("TxTi"));
        if (t.size() < k.LongTit4) {
            normas(tx);
            return;
        }
        // Only a ledger marked "T" can be searched by document.
        if (rs->texto(QStringLiteral("TerBan")) == QLatin1String("T")) {
            normas(tx, QStringLiteral("Pulsar Intro o Indicar 'Documento' a Buscar sus Movimientos"));
            txtCdDo->setEnabled(true);
            lblCdDo->setEnabled(true);
            return;
        }
        normas(tx, QStringLiteral("Ese Mayor no es DE TERCEROS"));
        caja(QStringLiteral("Ese Mayor no es DE TERCEROS"), 4, 3, vbInformation, QStringLiteral("Mayor NO DE TERCEROS"));
        focoCdCt();
        // HabilitaPartida looks at the ledger's existence and the document's length but not at
        // TerBan, so it may have enabled the button for this ledger.
        cmdPartida->setEnabled(false);
        return;
    }
    // Longer than a ledger code, so it is looked up as an account. A code not found brings no
    // message box here, since the user may still be typing it.
    const QVariant tx = leeUno(
        QStringLiteral("SELECT TxCt FROM ") + dalvex().tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { t });
    if (tx.isValid())
        normas(tx.toString());
    else
        normas(QStringLiteral("Cuenta Inexistente"), QStringLiteral("Indicar cuenta a buscar sus Movtos Pendientes"));
}

// The guidance depends on the grid: with no lines it explains the first search, and with some it
// also points to the options for counter-entries.
void frmApundterAdo::focoCdCt()
{
    m_tagBusca = QStringLiteral("CdTi_CdCt");
    cmdBusca->setEnabled(true);
    txtCdCt->selectAll();
    m_escape = txtCdCt->text();
    if (numLineas() == 0)
        normas(QStringLiteral("Indicar mayor. Luego se indicará el documento"),
            QStringLiteral("O cuenta de los movimientos de la partida"));
    else
        normas(QStringLiteral("Indicar Subcuenta. También puede indicar un Mayor y luego un documento"),
            QStringLiteral("Pulsar Intro o hacer Click en una de las Opciones"));
}

void frmApundterAdo::cambioCdDo()
{
    if (SinEventosCambio)
        return;
    HabilitaPartida();
    if (txtCdDo->text().size() == Constantes().LongCdDo)
        normas(QStringLiteral("Estos movimientos estarán incluidos automáticamente"),
            QStringLiteral("Pulsar Intro o hacer Click en el Botón 'Partida'"));
}

void frmApundterAdo::focoCdDo()
{
    // Documents have no search window, so the tag is cleared and the button goes off until another
    // field takes the focus.
    m_tagBusca.clear();
    cmdBusca->setEnabled(false);
    txtCdDo->selectAll();
    m_escape = txtCdDo->text();
    normas(QStringLiteral("Indicar código documento del que debe buscar sus movimientos"),
        QStringLiteral("Estos movimientos estarán incluidos automáticamente"));
}

// Pulls the pending movements as lines added below those already in the grid, so several searches
// can feed one entry. The button goes off at once and is not enabled again here; HabilitaPartida
// does that when a code is edited.
void frmApundterAdo::cmdPartida_Click()
{
    cmdPartida->setEnabled(false);
    PeticionPartida p;
    p.porDocumento = txtCdDo->isEnabled();
    p.cdCt = txtCdCt->text();
    // Left empty in a search by account, so that text remaining in the disabled box has no effect.
    p.cdDo = p.porDocumento ? txtCdDo->text() : QString();
    p.traspaso = opbTraspaso->isChecked();
    p.incluidas = VlrIniApundterConMovtos(QStringLiteral("G"), QStringLiteral("N")) == QLatin1String("S");
    if (p.porDocumento)
        normas(QStringLiteral("Busca Movimientos Pendientes del Mayor <") + p.cdCt + QStringLiteral(">,"),
            QStringLiteral("pero solo del Documento <") + p.cdDo + QStringLiteral(">."));
    else
        normas(QStringLiteral("Busca Movimientos Pendientes de la Cuenta <") + p.cdCt + QStringLiteral(">."),
            QStringLiteral("Todos los Movimientos de dicha Cuenta"));
    QLineEdit* foco = p.porDocumento ? txtCdDo : txtCdCt;
    const ResultadoPartida r = PartidaApundter(p, m_traidos);
    // The test is on the movements found, not on the lines returned. When movements were found but
    // left out as repeated, the method goes on and gives the message about duplicates at the end.
    if (r.encontrados == 0) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No se ha seleccionado ningún movimiento.") + SaltosDeLinea(3)
                + QStringLiteral("No existen ninguno con esas condiciones.") + SaltosDeLinea(6),
            vbOKOnly + vbCritical, QStringLiteral("No existen Movimientos con esos criterios"));
        foco->setFocus();
        return;
    }
    normas(p.porDocumento ? QStringLiteral("Encontrados Movtos del Docto <") + p.cdDo + QStringLiteral(">")
                          : QStringLiteral("Encontrados Movtos de la Cuenta <") + p.cdCt + QStringLiteral(">"));
    sspContraPartida->show();
    // Must be asked before the new lines are added. Only the first pull enables this option, so a
    // later pull cannot bring it back once lines of different ledgers have ruled it out.
    if (numLineas() == 0)
        opbOtroMayor->setEnabled(true);
    opbContraDeta->setEnabled(true);
    Flex1->setEnabled(true);
    SinEventosGrid = true;
    const int lt4 = Constantes().LongTit4;
    for (const LineaApundter& l : r.lineas) {
        // The row is added first, so numLineas() already gives the new last line, counted from 1.
        Flex1->setRowCount(Flex1->rowCount() + 1);
        ponLinea(numLineas(), l);
        // Counter-entries through a related ledger need all the lines to share one ledger. The
        // first line sets it; if that is 4300 and a later line belongs to 4000, the option goes
        // off.
        if (MayorIncluidos.isEmpty())
            MayorIncluidos = l.CdCt.left(lt4);
        else if (l.CdCt.left(lt4) != MayorIncluidos)
            opbOtroMayor->setEnabled(false);
    }
    // setCurrentCell counts rows from 0, so the last line is numLineas() - 1.
    if (numLineas() > 0)
        Flex1->setCurrentCell(numLineas() - 1, primeraEditable());
    SinEventosGrid = false;
    lblNormas2->setText(QStringLiteral("En total, este Asiento, ya tiene <") + QString::number(numLineas())
        + QStringLiteral("> Movimientos."));
    SumaDebeHaber();
    if (r.duplicados)
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Algun movimiento o movimientos no han sido incluidos,")
                + SaltosDeLinea(2) + QStringLiteral("por haber sido duplicada la petición de los mismos.")
                + SaltosDeLinea(5),
            vbOKOnly + vbInformation, QStringLiteral("Petición duplicada de Movimientos"));
    // Back to the field as after a focus change, also when it kept the focus (Enter).
    if (foco->hasFocus())
        entraEn(foco);
    else
        foco->setFocus();
}

// ---- Counter-entries ----

void frmApundterAdo::focoMayorContra()
{
    m_tagBusca = QStringLiteral("MayorContra");
    cmdBusca->setEnabled(true);
    txtMayorContra->selectAll();
    m_escape = txtMayorContra->text();
}

// Checks the target of the counter-entries as it is typed. With opbOtroMayor it must be a ledger
// related to the one in MayorIncluidos; otherwise it must be an existing account. The button goes
// off first and is enabled only where one of these checks succeeds.
void frmApundterAdo::cambioMayorContra()
{
    if (SinEventosCambio)
        return;
    cmdContrapartida->setEnabled(false);
    const ConstantesDalVex& k = Constantes();
    const QString t = txtMayorContra->text();
    const bool otro = opbOtroMayor->isChecked();
    // Takes back the last character, so "4309" becomes "430", the prefix accepted before it. The
    // flag stops setText from running this handler again for the shortened text.
    const auto quitaUltimo = [this, &t] {
        SinEventosCambio = true;
        txtMayorContra->setText(t.left(t.size() - 1));
        SinEventosCambio = false;
        focoMayorContra();
    };
    if (t.isEmpty()) {
        normas(otro ? QStringLiteral("Indicar Mayor Relacionado con el Mayor de los Movtos Incluidos")
                    : QStringLiteral("Indicar Cuenta de la Contrapartida de los Movtos Incluidos"));
        return;
    }
    if (t.size() <= k.LongTit4) {
        const QVariant tx = leeUno(
            QStringLiteral("SELECT TxTi FROM ") + dalvex().tabla(QStringLiteral("Titulo")) + QStringLiteral(" WHERE CdTi = ?"),
            { t });
        if (!tx.isValid()) {
            lblNormas2->setText(QStringLiteral("Mayor Inexistente"));
            caja(QStringLiteral("No existe Mayor con ese Código"), 4, 3, vbInformation, QStringLiteral("Mayor Inexistente"));
            quitaUltimo();
            return;
        }
        lblNormas2->setText(tx.toString());
        if (t.size() < k.LongTit4)
            return;
        // In the other mode a code of this length is not finished with: it goes on to the account
        // lookup at the end.
        if (otro) {
            auto rs = AbreRecordsetLectura(dalvex(),
                QStringLiteral("SELECT MyorBase FROM ") + dalvex().tabla(QStringLiteral("RldMayor"))
                    + QStringLiteral(" WHERE MyorRela = ?"),
                { t });
            if (!rs)
                return;
            // The relation is read from the typed ledger to its base, and that base has to be the
            // ledger shared by the pulled lines.
            if (!rs->vacio() && !rs->valor(QStringLiteral("MyorBase")).isNull()
                && rs->texto(QStringLiteral("MyorBase")) == MayorIncluidos) {
                cmdContrapartida->setEnabled(true);
                return;
            }
            // A null base gets its own message, because read as text it would look like a relation
            // with some other ledger.
            if (!rs->vacio() && rs->valor(QStringLiteral("MyorBase")).isNull()) {
                const QString m = QStringLiteral("El Relación de Mayor <") + t
                    + QStringLiteral("> TIENE EL MAYOR BASE con valor NULO");
                lblNormas2->setText(m);
                caja(m, 4, 3, vbInformation, QStringLiteral("Relación de Mayor con valor NULO"));
            } else {
                const QString m = QStringLiteral("El Mayor <") + t + QStringLiteral("> NO TIENE relación con el Mayor <")
                    + MayorIncluidos + QStringLiteral(">");
                lblNormas2->setText(m);
                caja(m, 6, 5, vbInformation, QStringLiteral("Relación de Mayor Inexistente"));
            }
            quitaUltimo();
            return;
        }
    } else if (otro) {
        // A related ledger is complete at LongTit4 characters, so a longer text in this mode
        // leaves the button off.
        MuestraCaja(QStringLiteral("¿Como llega aqui si es 'OtroMayor'?"), vbOKOnly, QString());
        return;
    }
    const QVariant tx = leeUno(
        QStringLiteral("SELECT TxCt FROM ") + dalvex().tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
        { t });
    if (tx.isValid()) {
        normas(tx.toString());
        cmdContrapartida->setEnabled(true);
    } else {
        normas(QStringLiteral("Cuenta Inexistente"), QStringLiteral("Indicar Cuenta de la Contrapartida de los Movtos Incluidos"));
    }
}

// Adds a counter-entry for each included line still marked "OLD". With three such lines, rows 4 to
// 6 are added and the first three become "CON", so a second click does not counter them again.
void frmApundterAdo::cmdContrapartida_Click()
{
    // Fixed before the loop because the grid grows inside it; reading numLineas() each time would
    // take in the lines just added.
    const int n = numLineas();
    const bool otro = opbOtroMayor->isChecked();
    const QString mayor = txtMayorContra->text();
    SinEventosGrid = true;
    for (int f = 1; f <= n; ++f) {
        LineaApundter l = linea(f);
        if (!l.incluida || l.TextoMarca != QLatin1String("OLD"))
            continue;
        // The line was copied into l beforehand, so ContraLinea still receives it with its "OLD"
        // mark.
        ponCelda(f, 101, QStringLiteral("CON"));
        const LineaApundter c = ContraLinea(l, otro, mayor, Constantes().LongTit4);
        Flex1->setRowCount(numLineas() + 1);
        // The cells are cloned with their format and data, and then the record, the mark, the
        // account and the side are replaced with those from ContraLinea.
        for (int col = 0; col < Flex1->columnCount(); ++col)
            if (const QTableWidgetItem* it = Flex1->item(f - 1, col))
                Flex1->setItem(numLineas() - 1, col, it->clone());
        ponCelda(numLineas(), 100, c.Recno);
        ponCelda(numLineas(), 101, c.TextoMarca);
        ponCelda(numLineas(), colCdCt, c.CdCt);
        ponCelda(numLineas(), colS, c.DoH);
        if (const QTableWidgetItem* it = Flex1->item(f - 1, columna(colImporte)))
            Flex1->item(numLineas() - 1, columna(colImporte))->setData(Qt::UserRole, it->data(Qt::UserRole));
    }
    SinEventosGrid = false;
    SumaDebeHaber();
    // The lines so far have been dealt with, so the next pull notes its own ledger and the
    // related-ledger option is open again, even if earlier lines had mixed ledgers.
    MayorIncluidos.clear();
    opbOtroMayor->setEnabled(true);
    LimpiaContrapartida();
    (txtCdDo->isEnabled() ? txtCdDo : txtCdCt)->setFocus();
}

// Ends the pulling and opens the lines for editing. It also works with an empty grid, where the
// user adds the first line by hand.
void frmApundterAdo::cmdCerrarAsto_Click()
{
    SinEventosGrid = true;
    // Replaces each mark, so the difference between "OLD" and "CON" lines is gone from here on.
    for (int f = 1; f <= numLineas(); ++f)
        ponCelda(f, 101, QStringLiteral("OK"));
    if (numLineas() > 0)
        Flex1->setCurrentCell(0, primeraEditable());
    Flex1->setEnabled(true);
    Flex1->setFocus();
    // Has to come before SumaDebeHaber, which sets the save button only when this panel is hidden.
    // An entry that already balances can then be saved at once.
    sspPartida->hide();
    sspContraPartida->hide();
    sspDtsCta->show();
    SumaDebeHaber();
    SinEventosGrid = false;
    if (numLineas() > 0)
        entraCelda(1, primeraEditable());
    else
        normas(QStringLiteral("Asiento sin Movimientos Incluidos"), QStringLiteral("Alt+'A'->Añade la Primera Linea"));
}

} // namespace velmor
