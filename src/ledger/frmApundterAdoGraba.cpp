// frmApundterAdo: the entry's totals, the data of the current line's account, the save of
// the whole entry and the undo.
#include "ledger/frmApundterAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace velmor
{

// ---- Totals ----

void frmApundterAdo::SumaDebeHaber()
{
    const TotalesApundter t = velmor::SumaDebeHaber(lineas());
    lblTotDeb->setText(FormateaImporte(t.debe));
    lblTotHab->setText(FormateaImporte(t.haber));
    lblDescuadre->setText(FormateaImporte(t.descuadre()));
    // Shown only while the entry is out of balance. It sits in row 2 of the totals, in column 1
    // when the debit is the larger and in column 0 otherwise: debit 100 and credit 60 put it in
    // column 1.
    lblDescuadre->setVisible(!t.cuadra());
    if (!t.cuadra()) {
        auto* g = static_cast<QGridLayout*>(sspTotalAsto->layout());
        g->removeWidget(lblDescuadre);
        g->addWidget(lblDescuadre, 2, t.debe > t.haber ? 1 : 0);
    }
    // While the lines are still being pulled only the totals change. cmdNew_Click shows this panel
    // before it calls here and cmdCerrarAsto_Click hides it first, so that order decides whether
    // the save button is touched.
    if (!sspPartida->isHidden())
        return;
    // An entry with no lines adds up to zero on both sides and would balance, so conLineas is
    // required as well.
    cmdGraba->setEnabled(t.cuadra() && t.conLineas);
}

// Shows the opening balance, the movements and the balance of the account in the current line.
// Grid rows count from 0 and celda() from 1, hence the added one; with no current row the line
// asked for is 0.
void frmApundterAdo::RellenaDtsCta()
{
    const int f = Flex1->currentRow() + 1;
    const DatosCuentaApundter d = LeeDatosCuenta(celda(f, colCdCt), Estado().EjerDeTrabajo);
    sspDtsCta->setTitle(d.titulo);
    auto* g = static_cast<QGridLayout*>(sspDtsCta->layout());
    // The sign is shown by position: a balance of -250 is written as 250 in column 2, while zero
    // or a positive one goes to column 1.
    const auto coloca = [&](QLabel* l, const Importe& i, int fila) {
        l->setText(FormateaImporte(i < Importe() ? -i : i));
        g->removeWidget(l);
        g->addWidget(l, fila, i < Importe() ? 2 : 1);
    };
    coloca(lblSldIni, d.sldIni, 0);
    lblMvtosDebe->setText(FormateaImporte(d.debe));
    lblMvtosHaber->setText(FormateaImporte(d.haber));
    coloca(lblSldFin, d.saldo(), 2);
    const QString ante = Constantes().AnnoEjerAnte;
    lblTxSldFin->setText(Estado().EjerDeTrabajo != ante ? QStringLiteral("Saldo Actual") : QStringLiteral("Saldo Fin ") + ante);
}

// ---- Save and undo ----

void frmApundterAdo::cmdGraba_Click()
{
    QList<LineaApundter> ls = lineas();
    int fila = 0, col = colCdCt;
    const bool correcto = ControlaAsiento(ls, ordenControl(), contexto(), &fila, &col);
    // Has to be read before the loop below, which overwrites the marks that linea() takes from the
    // grid. The test on correcto comes first because fila only names a line after a failed check.
    const bool yaMarcada = !correcto && linea(fila).TextoMarca == QLatin1String("ER");
    SinEventosGrid = true;
    // The marks go back to the grid whether the check passed or not, so a failed save also leaves
    // its marks on the lines.
    for (int f = 1; f <= ls.size(); ++f)
        ponCelda(f, 101, ls.at(f - 1).TextoMarca);
    SinEventosGrid = false;
    // Common way out for a save that stops. It also lowers SinEventosGrid, which is still raised
    // when GrabaAsiento fails.
    const auto vuelve = [this] {
        SinEventosGrid = false;
        Flex1->setFocus();
    };
    if (!correcto) {
        // A line that fails now is checked again as the cell left, from where the cursor is.
        if (yaMarcada || Flex1->currentRow() < 0) {
            vaA(fila, columna(col));
            entraCelda(fila, columna(col));
        } else {
            entraTrasComprobar(fila, columna(col), Flex1->currentRow() + 1, Flex1->currentColumn());
        }
        vuelve();
        return;
    }
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Permiso para Grabar Asiento") + SaltosDeLinea(5)
                + QStringLiteral("  Pulsar 'Si' para Grabar.") + SaltosDeLinea(1)
                + QStringLiteral("  Pulsar 'No' para Continuar") + SaltosDeLinea(3),
            vbYesNo + vbQuestion, QStringLiteral("Permiso para Grabar Asiento"))
        != vbYes) {
        vuelve();
        return;
    }
    DatosGrabaAsiento d;
    d.CdAs = txtCdAs->text();
    // A text that cannot be read as a date is passed on as a null QDate.
    d.fecha = LeeFecha(txtFeAsto->text()).value_or(QDate());
    d.CdCntAsiento = CdCntAsiento;
    d.CntAutoAsiento = CntAutoAsiento;
    // GrabaAsiento writes its messages into the two guidance labels through these callbacks.
    d.normas1 = [this](const QString& t) { lblNormas1->setText(t); };
    d.normas2 = [this](const QString& t) { lblNormas2->setText(t); };
    SinEventosGrid = true;
    const ResultadoGrabaAsiento r = GrabaAsiento(ls, d);
    if (!r.grabado) {
        vuelve();
        return;
    }
    for (int f = 1; f <= r.recnos.size(); ++f)
        ponCelda(f, 100, r.recnos.at(f - 1));
    SinEventosGrid = false;
    fraInicial->setEnabled(true);
    txtCdAs->setFocus();
    focoCdAs();
}

// Goes back to the header, asking first only if there is something to lose: a savable entry, or
// else lines already in the grid. Any answer but vbNo counts as yes, and the second button is the
// default. No row is removed here; cmdNew_Click empties the grid when the next entry starts.
void frmApundterAdo::cmdUndo_Click()
{
    bool si = true;
    if (cmdGraba->isEnabled())
        si = MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones Realizadas en el Asiento?")
                     + SaltosDeLinea(3),
                 vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo Realizado"))
            != vbNo;
    else if (numLineas() > 0)
        si = MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder la Selección de") + SaltosDeLinea(2)
                     + QStringLiteral("los Movimientos Relacionados?") + SaltosDeLinea(4),
                 vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Permiso para Borrar la Selección Realizada"))
            != vbNo;
    if (si) {
        fraInicial->setEnabled(true);
        txtCdAs->setFocus();
        focoCdAs();
    } else {
        Flex1->setFocus();
    }
}

} // namespace velmor
