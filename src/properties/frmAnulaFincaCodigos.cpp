// Entry and look-up of the property and section codes of the deletion window.

#include "accounting/ConstantesDalVex.h"
#include "properties/FunFinca.h"
#include "properties/FunMayoresFinca.h"
#include "properties/frmAnulaFinca.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

// Reacts to the property code. An empty or malformed one gives a notice and wipes the three
// figures and the section code, so no data of an earlier property stays beside it. A valid one is
// read and its figures, section and account title are shown.
void frmAnulaFinca::cambioFinca()
{
    const QString codigo = txtCdFin->text();
    QString aviso;
    if (codigo.trimmed().isEmpty())
        aviso = QStringLiteral("Indicar Código de la Finca que desee anular");
    else if (!EsCodigoFinca(codigo.trimmed()))
        aviso = QStringLiteral("Completar Código de la Finca que desee anular");
    if (!aviso.isEmpty()) {
        lblTxFin->setText(aviso);
        for (QLabel* l : { lblNdCols, lblPeriLiq, lblToHonor })
            l->clear();
        ponNormas(aviso);
        txtCdSe->clear();
        return;
    }
    const auto f = LeeResumenFinca(codigo);
    // No value at all means the read gave no answer, which differs from existe being false:
    // nothing is called INEXISTENTE and the focus stays put.
    if (!f)
        return;
    if (!f->existe) {
        for (QLabel* l : { lblNdCols, lblPeriLiq, lblToHonor })
            l->setText(QStringLiteral("INEX"));
        lblTxFin->setText(QStringLiteral("Finca INEXISTENTE"));
        ponNormas(lblTxFin->text());
        txtCdSe->clear();
    } else {
        lblNdCols->setText(texto(f->NdCols));
        lblPeriLiq->setText(texto(f->PeriLiq));
        lblToHonor->setText(f->ToHonor.isNull() ? QString() : FormateaImporte(f->ToHonor.value<Importe>()));
        txtCdSe->setText(texto(f->SeConFin));
        // The title is not part of the property's summary: it comes from the account whose code
        // joins MayorFinca with the property code, hence the separate texts for a missing account
        // and a null title.
        if (const auto c = LeeCuentaFinca(CodigoCuentaFinca(Mayores().MayorFinca, codigo))) {
            if (!c->existe)
                lblTxFin->setText(QStringLiteral("Finca SIN CUENTA CONTABLE"));
            else if (c->TxCt.isNull())
                lblTxFin->setText(QStringLiteral("Finca CON TITULO CUENTA NULO"));
            else
                lblTxFin->setText(c->TxCt.toString());
        }
    }
    txtCdSe->setFocus();
}

void frmAnulaFinca::cambioSeccion()
{
    const QString codigo = txtCdSe->text();
    if (codigo.trimmed().isEmpty() || codigo.trimmed().size() != largoSeccion()) {
        lblTxSe->setText(codigo.trimmed().isEmpty()
                ? QStringLiteral("Indicar Código de la Sección que desee anular")
                : QStringLiteral("Completar Código de la Sección que desee anular"));
        ponNormas(lblTxSe->text());
        return;
    }
    if (const auto t = textoSeccion(codigo))
        lblTxSe->setText(*t);
    ponNormas(lblTxSe->text());
    // The focus passes to the button only when the section box already holds it, so a code set
    // while the user is elsewhere does not pull them away.
    if (txtCdSe->hasFocus()) {
        cmdAnula->setFocus();
        ponNormas(QStringLiteral("Para ver el Resumen de Registros a ANULAR: pulsar INTRO"));
    }
}

void frmAnulaFinca::entraCaja(QLineEdit* c)
{
    entraCodigo(c);
    if (c == txtCdFin) {
        PonEstadoPantalla(QStringLiteral("P"));
        QApplication::processEvents();
        // The tag records which code box was entered last, as one search button serves both.
        cmdBusca->setProperty(kTag, QStringLiteral("CdFin"));
        cmdBusca->setEnabled(true);
        return;
    }
    cmdBusca->setProperty(kTag, QStringLiteral("CdSec"));
    cmdBusca->setEnabled(true);
    ponNormas(QStringLiteral(
        "Indicar Sección o pulsar INTRO para ver el Resumen de los Registros que se ANULARAN"));
}

// Checks the code again before anula() runs, and runs it only for a property or section that was
// read and exists. A property goes ahead without a section code.
void frmAnulaFinca::enterCaja(QLineEdit* c)
{
    if (c == txtCdFin) {
        if (!EsCodigoFinca(c->text().trimmed())) {
            lblTxFin->setText(QStringLiteral("Completar Código de la Finca que desee anular"));
            return;
        }
        const auto f = LeeResumenFinca(c->text());
        if (f && !f->existe)
            lblTxFin->setText(QStringLiteral("Finca INEXISTENTE"));
        else if (f)
            anula();
        return;
    }
    // An empty section has length 0, so it fails this test too and gets the same request to
    // complete it.
    if (c->text().trimmed().size() != largoSeccion()) {
        lblTxSe->setText(QStringLiteral("Completar Código de la Sección que desee anular"));
        return;
    }
    if (const auto s = LeeSeccion(c->text())) {
        if (!s->existe)
            lblTxSe->setText(QStringLiteral("Sección INEXISTENTE"));
        else
            anula();
    }
}

} // namespace velmor
