// Entry and look-up of the source and target codes of the duplication window, and
// the checks before the preview.

#include "accounting/ConstantesDalVex.h"
#include "core/Mensajes.h"
#include "properties/FunFinca.h"
#include "properties/FunMayoresFinca.h"
#include "properties/frmDuplicaFinca.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

namespace
{

bool completo(const QString& codigo)
{
    return EsCodigoFinca(codigo.trimmed());
}

} // namespace

// Clearing a filled section box runs cambioSeccion, which writes its own prompt, so ponNormas
// comes last to leave this message showing.
void frmDuplicaFinca::mensajeLado(int i, const QString& t)
{
    lblTxFin[i]->setText(t);
    for (QLabel* l : { lblNdCols[i], lblNdProp[i], lblPeriLiq[i], lblToHonor[i] })
        l->clear();
    txtCdSe[i]->clear();
    ponNormas(t);
}

// Puts the title of the property's account in the name label. A missing account and an account
// with a null title get different texts; if the read gives no result, the label stays as it was.
void frmDuplicaFinca::cuentaDeFinca(int i)
{
    const QString lado = i == 0 ? QStringLiteral("Finca Original") : QStringLiteral("Finca Destino");
    const auto c = LeeCuentaFinca(CodigoCuentaFinca(Mayores().MayorFinca, txtCdFin[i]->text()));
    if (!c)
        return;
    if (!c->existe)
        lblTxFin[i]->setText(lado + QStringLiteral(" SIN CUENTA CONTABLE"));
    else if (c->TxCt.isNull())
        lblTxFin[i]->setText(lado + QStringLiteral(" CON TITULO CUENTA NULO"));
    else
        lblTxFin[i]->setText(c->TxCt.toString());
}

// Runs on each change of a property code, typed or set by the program. Empty and incomplete codes
// only produce a prompt; a complete one is read and fills the labels of its side.
void frmDuplicaFinca::cambioFinca(int i)
{
    const QString codigo = txtCdFin[i]->text();
    if (i == 0) {
        // The target's totals include the source's figures, so a new source code makes them out of
        // date.
        for (QLabel* l : { lblTxFin[1], lblNdCols[1], lblPeriLiq[1], lblToHonor[1] })
            l->clear();
        txtCdSe[1]->clear();
    } else {
        // Hidden until the look-up below finds again that the target does not exist, since the
        // label also decides destinoNuevo.
        lblNewFinca->hide();
    }
    const QString lado
        = i == 0 ? QStringLiteral("Finca Original a Leer Datos") : QStringLiteral("Finca Destino");
    if (codigo.trimmed().isEmpty()) {
        mensajeLado(i, QStringLiteral("Indicar Código de la ") + lado);
        return;
    }
    if (!completo(codigo)) {
        mensajeLado(i, QStringLiteral("Completar Código de la ") + lado);
        return;
    }
    const auto f = LeeResumenFinca(codigo);
    if (!f)
        return;
    if (i == 0) {
        if (!f->existe) {
            for (QLabel* l : { lblNdCols[0], lblNdProp[0], lblPeriLiq[0], lblToHonor[0] })
                l->setText(QStringLiteral("INEX"));
            lblTxFin[0]->setText(QStringLiteral("Finca Original INEXISTENTE"));
            txtCdSe[0]->clear();
        } else {
            lblNdCols[0]->setText(texto(f->NdCols));
            lblNdProp[0]->setText(texto(f->NdPropi));
            lblPeriLiq[0]->setText(texto(f->PeriLiq));
            lblToHonor[0]->setText(
                f->ToHonor.isNull() ? QString() : FormateaImporte(f->ToHonor.value<Importe>()));
            // This runs cambioSeccion(0), which can write a message and move the focus; the
            // message and focus set at the end of this branch come later and prevail.
            txtCdSe[0]->setText(texto(f->SeConFin));
            cuentaDeFinca(0);
        }
        ponNormas(lblTxFin[0]->text());
        txtCdFin[1]->setFocus();
        return;
    }
    if (!f->existe) {
        // A new target inherits the source's four figures. With these copies the period and column
        // comparisons in compruebaCodigos find both sides equal.
        lblNewFinca->show();
        for (int k = 0; k < 4; ++k) {
            QLabel* const origen[] = { lblNdCols[0], lblNdProp[0], lblPeriLiq[0], lblToHonor[0] };
            QLabel* const destino[] = { lblNdCols[1], lblNdProp[1], lblPeriLiq[1], lblToHonor[1] };
            destino[k]->setText(origen[k]->text());
        }
        lblTxFin[1]->setText(QStringLiteral("Finca Destino INEXISTENTE"));
    } else {
        lblNdCols[1]->setText(texto(f->NdCols));
        bool numero = false;
        // Owners are added up: 12 in the target and 8 in the source show 20. If the source label
        // is empty or reads "INEX", numero is false and only the target's own count is shown.
        const int propOrigen = lblNdProp[0]->text().trimmed().toInt(&numero);
        lblNdProp[1]->setText(QString::number(f->NdPropi.toLongLong() + (numero ? propOrigen : 0)));
        lblPeriLiq[1]->setText(texto(f->PeriLiq));
        const Importe honor = f->ToHonor.isNull() ? Importe() : f->ToHonor.value<Importe>();
        // Fees are added in the same way, with a null or unreadable amount counting as zero.
        lblToHonor[1]->setText(
            FormateaImporte(honor + LeeImporte(lblToHonor[0]->text()).value_or(Importe())));
        txtCdSe[1]->setText(texto(f->SeConFin));
        cuentaDeFinca(1);
    }
    ponNormas(lblTxFin[1]->text());
    if (txtCdSe[1]->isEnabled())
        txtCdSe[1]->setFocus();
    else
        cmdVerFlex->setFocus();
}

void frmDuplicaFinca::buscaSeccion(int i)
{
    if (const auto t = textoSeccion(txtCdSe[i]->text()))
        lblTxSe[i]->setText(*t);
}

// The section is looked up only at its exact length, after which the focus moves on: from the
// source section to the target property, from the target section to the preview button.
void frmDuplicaFinca::cambioSeccion(int i)
{
    const QString codigo = txtCdSe[i]->text().trimmed();
    if (codigo.isEmpty() || codigo.size() != largoSeccion()) {
        lblTxSe[i]->setText(codigo.isEmpty()
                ? (i == 0 ? QStringLiteral("Indicar Código de la Sección Original")
                          : QStringLiteral("Indicar Código de la Sección Destino"))
                : QStringLiteral("Completar Código de la Sección"));
        ponNormas(lblTxSe[i]->text());
        return;
    }
    buscaSeccion(i);
    ponNormas(lblTxSe[i]->text());
    if (i == 0)
        txtCdFin[1]->setFocus();
    else
        cmdVerFlex->setFocus();
}

// Leaves in cmdBusca the kind of code and the side, such as "CdSec1" for the target's section,
// which busca later takes apart to know what to search for and where to put it.
void frmDuplicaFinca::entraCaja(QLineEdit* c)
{
    entraCodigo(c);
    const bool seccion = c == txtCdSe[0] || c == txtCdSe[1];
    const int i = (c == txtCdFin[1] || c == txtCdSe[1]) ? 1 : 0;
    cmdBusca->setProperty(
        kTag, (seccion ? QStringLiteral("CdSec") : QStringLiteral("CdFin")) + QString::number(i));
    cmdBusca->setEnabled(true);
    if (seccion)
        ponNormas(QStringLiteral(
            "Indicar Sección o pulsar INTRO para ver el Resumen de los Registros que se DUPLICARAN"));
}

// Confirms the current box and moves to the next. For a property the figures are already in place
// from cambioFinca, so it is read again only to report that it does not exist; a missing property
// does not stop the move.
void frmDuplicaFinca::enterCaja(QLineEdit* c)
{
    const bool seccion = c == txtCdSe[0] || c == txtCdSe[1];
    const int i = (c == txtCdFin[1] || c == txtCdSe[1]) ? 1 : 0;
    if (!seccion) {
        if (!completo(c->text())) {
            lblTxFin[i]->setText(i == 0 ? QStringLiteral("Completar Código de la Finca Original")
                                        : QStringLiteral("Completar Código de la Finca Destino"));
            return;
        }
        const auto f = LeeResumenFinca(c->text());
        if (f && !f->existe)
            lblTxFin[i]->setText(QStringLiteral("Finca INEXISTENTE"));
        // A disabled section box is passed over, as it cannot take the focus.
        if (txtCdSe[i]->isEnabled())
            txtCdSe[i]->setFocus();
        else if (i == 0)
            txtCdFin[1]->setFocus();
        else
            cmdVerFlex->setFocus();
        return;
    }
    if (c->text().trimmed().size() != largoSeccion()) {
        lblTxSe[i]->setText(QStringLiteral("Completar Código de la Sección"));
        return;
    }
    buscaSeccion(i);
    if (i == 0)
        txtCdFin[1]->setFocus();
    else
        cmdVerFlex->setFocus();
}

// The result is always false, so a check can show the message, place the focus and fail in a
// single return.
bool frmDuplicaFinca::aviso(const QString& t, QLineEdit* foco)
{
    MuestraMensaje(t, vbInformation);
    enfoca(foco);
    return false;
}

// Only Yes lets the check continue. No is the default button, and any other answer returns the
// focus to the box in question.
bool frmDuplicaFinca::pregunta(const QString& t, QLineEdit* foco)
{
    if (MuestraCaja(
            SaltosDeLinea(6) + t + SaltosDeLinea(3) + QStringLiteral("       ¿CORRECTO?") + SaltosDeLinea(5),
            vbYesNo + vbQuestion + vbDefaultButton2, t)
        == vbYes)
        return true;
    enfoca(foco);
    return false;
}

// Goes from cheap to costly: completeness of the four codes first, then the database reads, then
// the comparisons. The first failure or refusal ends it, so the user deals with one problem at a
// time.
bool frmDuplicaFinca::compruebaCodigos()
{
    const QString lados[2] = { QStringLiteral("Original"), QStringLiteral("Destino") };
    for (int i = 0; i < 2; ++i) {
        if (!completo(txtCdFin[i]->text()))
            return aviso(QStringLiteral("Completar Código Finca ") + lados[i], txtCdFin[i]);
        if (txtCdSe[i]->text().trimmed().size() != largoSeccion())
            return aviso(
                QStringLiteral("Completar Código de la Sección de la Finca ") + lados[i], txtCdFin[i]);
    }
    const QString s = txtCdFin[0]->text();
    const QString t = txtCdFin[1]->text();
    const QString ss = txtCdSe[0]->text();
    const QString ts = txtCdSe[1]->text();
    const auto origen = LeeResumenFinca(s);
    const auto destino = LeeResumenFinca(t);
    const auto secOrigen = LeeSeccion(ss);
    const auto secDestino = LeeSeccion(ts);
    // A read that gives no result is not the same as a code that does not exist: it stops the
    // check without a message from here.
    if (!origen || !destino || !secOrigen || !secDestino)
        return false;
    if (!origen->existe)
        return aviso(QStringLiteral("Finca Original INEXISTENTE"), txtCdFin[0]);
    // A missing source property or section is refused outright, because there is nothing to copy
    // from; a missing target needs only a confirmation.
    if (!destino->existe && !pregunta(QStringLiteral("Finca Destino INEXISTENTE"), txtCdFin[1]))
        return false;
    if (!secOrigen->existe)
        return aviso(QStringLiteral("Finca Original con Sección INEXISTENTE"), txtCdFin[0]);
    if (!secDestino->existe && !pregunta(QStringLiteral("Finca Destino con Sección INEXISTENTE"), txtCdSe[1]))
        return false;
    // A section that differs from its property code is allowed but must be confirmed; the target
    // gets the same question further down.
    if (s != ss && !pregunta(QStringLiteral("Código Finca Original y su Sección DIFERENTES"), txtCdFin[0]))
        return false;
    if (s == t)
        return aviso(QStringLiteral("Finca Original y Destino con el Mismo Código"), txtCdFin[0]);
    // Compares the texts shown, so both this and the column check depend on cambioFinca having
    // filled the labels for the current codes.
    if (lblPeriLiq[0]->text() != lblPeriLiq[1]->text())
        return aviso(
            QStringLiteral("Finca Original y Destino con Diferente Periodo de Liquidación"), txtCdFin[0]);
    if (lblNdCols[0]->text() != lblNdCols[1]->text())
        return aviso(
            QStringLiteral("Finca Original y Destino con Diferente Nº de Columnas de Reparto"), txtCdFin[0]);
    if (ss == ts && !pregunta(QStringLiteral("Finca Original y Destino con la misma Sección"), txtCdFin[0]))
        return false;
    if (t != ts && !pregunta(QStringLiteral("Código Finca Destino y su Sección DIFERENTES"), txtCdFin[1]))
        return false;
    // The label already includes the source's owners: 600 in the target and 450 in the source give
    // 1050 and are refused, while exactly 999 passes. Text that is not a number counts as 0.
    if (lblNdProp[1]->text().trimmed().toInt() > 999)
        return aviso(QStringLiteral("La Finca Destino tendría más de 999 Propietarios"), txtCdFin[0]);
    return true;
}

} // namespace velmor
