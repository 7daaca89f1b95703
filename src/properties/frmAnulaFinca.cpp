/*
 * Deletes a property and its section's records in two steps, each with its own screen state. In
 * state P the code boxes are open; anula checks the codes, fills the grid with the groups of
 * records found and moves to state G. There graba asks for its confirmations and deletes, or
 * deshaz returns to P. PonEstadoPantalla makes the change and enables what each state allows, and
 * the base class supplies the button bar, the keys and the box entry.
 */
#include "properties/frmAnulaFinca.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunAnulaFinca.h"
#include "properties/FunFinca.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RejillaResumen.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor
{

frmAnulaFinca::frmAnulaFinca(QWidget* parent)
    : VentanaResumenFinca(parent)
{
    setObjectName(QStringLiteral("frmAnulaFinca"));
    setWindowTitle(QStringLiteral("Anulación Datos de Finca y TODOS SUS FICHEROS ASOCIADOS"));
    construye();
    adjustSize();
    ColocaFormulario(this, 0);
    // The layout must be filled before PreparaFlexGrid reads it. The helper comes last because it
    // takes the grid, the colour samples and the save button that construye creates, and a pointer
    // to m_columnas, which lives as long as the window.
    GnArrayFlexAnulaFinca(QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_columnas);
    m_rejilla = new RejillaResumen(Flex1, &m_columnas, txtClrActual, txtClrNormal, cmdGraba);
}

void frmAnulaFinca::construye()
{
    FrameInicial = new QGroupBox(this);
    FrameInicial->setObjectName(QStringLiteral("FrameInicial"));
    QWidget* f = FrameInicial;
    txtCdFin = new QLineEdit(f);
    txtCdFin->setObjectName(QStringLiteral("txtCdFin"));
    const Base& kum = Estado().DaoBaseKum;
    // The box takes the length the database gives the code column, or 3 when no base is open or
    // the length does not come out above 0.
    const int largo = kum.valida() ? TamanoCampo(kum, QStringLiteral("Finca"), QStringLiteral("CdFin")) : 0;
    txtCdFin->setMaxLength(largo > 0 ? largo : 3);
    txtCdSe = new QLineEdit(f);
    txtCdSe->setObjectName(QStringLiteral("txtCdSe"));
    txtCdSe->setMaxLength(Constantes().LongCdSe > 0 ? Constantes().LongCdSe : 3);
    lblTxFin = EtiquetaRejilla(f, QStringLiteral("lblTxFin"));
    lblTxSe = EtiquetaRejilla(f, QStringLiteral("lblTxSe"));
    lblPeriLiq = EtiquetaRejilla(f, QStringLiteral("lblPeriLiq"), kMuestraNumero);
    lblNdCols = EtiquetaRejilla(f, QStringLiteral("lblNdCols"), kMuestraNumero);
    lblToHonor = EtiquetaRejilla(f, QStringLiteral("lblToHonor"), kMuestraImporte);
    auto* g = new QGridLayout(f);
    // The order here fixes the indexes used below: lbl[1] is the number of columns and stands
    // beside lblNdCols, lbl[4] is the section and stands beside txtCdSe.
    const QStringList rotulos { QStringLiteral("Finca"), QStringLiteral("Nº Columnas"),
        QStringLiteral("Periodo"), QStringLiteral("Honorarios"), QStringLiteral("Secc") };
    QLabel* lbl[5];
    for (int i = 0; i < 5; ++i) {
        lbl[i] = new QLabel(rotulos.at(i), f);
        lbl[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
    }
    g->addWidget(lbl[0], 0, 0);
    g->addWidget(txtCdFin, 0, 1);
    g->addWidget(lblTxFin, 0, 2, 1, 5);
    g->addWidget(lbl[1], 1, 0);
    g->addWidget(lblNdCols, 1, 1);
    g->addWidget(lbl[2], 1, 2);
    g->addWidget(lblPeriLiq, 1, 3);
    g->addWidget(lbl[3], 1, 4);
    g->addWidget(lblToHonor, 1, 5);
    g->addWidget(lbl[4], 2, 0);
    g->addWidget(txtCdSe, 2, 1);
    g->addWidget(lblTxSe, 2, 2, 1, 5);
    // Without the filter the base class would see neither the focus nor the keys of the boxes, and
    // digits, Enter and Escape would lose their special handling.
    for (QLineEdit* c : { txtCdFin, txtCdSe })
        c->installEventFilter(this);
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmAnulaFinca::cambioFinca);
    connect(txtCdSe, &QLineEdit::textChanged, this, &frmAnulaFinca::cambioSeccion);

    // The order of the list is the order in the bar. The pointers of cmdGraba and cmdUndo belong
    // to the base class and are filled by this call.
    construyePartes(FrameInicial,
        { { &cmdAnula, "cmdAnula", QStyle::SP_FileDialogListView, QString(), [this] { anula(); } },
            { &cmdGraba, "cmdGraba", QStyle::SP_DialogSaveButton, QString(), [this] { graba(); } },
            { &cmdUndo, "cmdUndo", QStyle::SP_ArrowBack, QString(), [this] { deshaz(); } } });
}

void frmAnulaFinca::GnArrayFlexAnulaFinca(const QString& getPut)
{
    ArrayDtsCol a;
    a.fila(-1) = { QStringLiteral("002"), QString(), QString() };
    a.fila(0) = { QStringLiteral("003"), QStringLiteral("FlexAnulaFinca"), QStringLiteral("0000") };
    // Each row holds the column's number, its alignment mark with the heading, and its width in
    // twips: the row of column 3 centres the heading Mayor over 900 twips. A width of 0000 keeps a
    // column out of sight while its cells still carry text.
    const QList<FilaDtsCol> filas { { "0", "<|", "0000" }, { "1", "<|", "0000" }, { "2", "^|", "0400" },
        { "3", "^Mayor|", "0900" }, { "4", "<Titulo|", "5000" }, { "5", ">NºRgtros", "1100" } };
    for (const FilaDtsCol& f : filas)
        a.anade(f.e1, f.e2, f.e3);
    m_columnas = a;
    // Whatever is not P is passed on as G.
    GetPutArrayFlexGrid(getPut == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), m_columnas);
}

void frmAnulaFinca::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The event comes again whenever the window is shown anew, and the question and the reset
    // belong to the first time only.
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    Flex1->hide();
    adjustSize();
    txtCdFin->clear();
    if (!pregunta(QStringLiteral("Las Secciones que pretende anular, ¿ESTAN CUADRADAS?"), 0)) {
        // Queued, because the window is still in the middle of being shown; it closes once this
        // event is over.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    PonEstadoPantalla(QStringLiteral("P"));
}

bool frmAnulaFinca::pregunta(const QString& texto, int botonPorDefecto)
{
    return MuestraCaja(
               SaltosDeLinea(6) + texto + SaltosDeLinea(5), vbYesNo + vbQuestion + botonPorDefecto, texto)
        == vbYes;
}

void frmAnulaFinca::PonEstadoPantalla(const QString& modo)
{
    PunteroNormal();
    const bool inicial = modo == QLatin1String("P");
    // The code boxes are open only in state P, so in state G they keep the codes the summary was
    // made from, and graba reads them again from there.
    FrameInicial->setEnabled(inicial);
    cmdBusca->setEnabled(false);
    cmdSalir->setEnabled(inicial);
    cmdUndo->setEnabled(!inicial);
    cmdGraba->setEnabled(!inicial);
    cmdAnula->setEnabled(inicial);
    // The old summary goes, so that the next one starts from an empty grid.
    if (inicial)
        Flex1->setRowCount(0);
    Flex1->setEnabled(!inicial);
    Flex1->setVisible(!inicial);
    adjustSize();
    if (inicial) {
        // Events left by the change of size and of enabled controls are handled before the focus
        // goes to the box.
        QApplication::processEvents();
        ponNormas(QStringLiteral("Indicar Código de la Finca que desee anular"));
        enfoca(txtCdFin);
    } else {
        // By now the grid is visible and enabled, as it must be to take the focus.
        m_rejilla->alPrincipio();
        Flex1->setFocus();
    }
}

void frmAnulaFinca::anula()
{
    const QString cdFin = txtCdFin->text();
    const QString cdSe = txtCdSe->text();
    // The checks go from the property to the section, and a refused code gets the focus back in
    // its box. A code that does not exist is only asked about: answering No carries on, so a
    // property or section without its own record can still reach the summary.
    if (cdFin != cdSe
        && !pregunta(QStringLiteral("Códigos Finca y Sección DIFERENTES ¿Es CORRECTO?"), 0)) {
        enfoca(txtCdFin);
        return;
    }
    if (!EsCodigoFinca(cdFin.trimmed())) {
        MuestraMensaje(QStringLiteral("Completar Código Finca que desee anular"), vbInformation);
        enfoca(txtCdFin);
        return;
    }
    const auto finca = LeeResumenFinca(cdFin);
    // Nothing back is a failed read, unlike a property that was looked for and not found, which
    // has existe false.
    if (!finca)
        return;
    if (!finca->existe && pregunta(QStringLiteral("Finca INEXISTENTE ¿Repite Introducción Código?"), 0)) {
        enfoca(txtCdFin);
        return;
    }
    // The length must match exactly: with LongCdSe 3, 12 is refused and 012 passes. The 3 also
    // stands in when the constant is not set.
    if (cdSe.trimmed().size() != (Constantes().LongCdSe > 0 ? Constantes().LongCdSe : 3)) {
        MuestraMensaje(QStringLiteral("Completar Código de la Sección que desee anular"), vbInformation);
        enfoca(txtCdSe);
        return;
    }
    const auto seccion = LeeSeccion(cdSe);
    if (!seccion)
        return;
    if (!seccion->existe && pregunta(QStringLiteral("Sección INEXISTENTE ¿Repite Introducción Código?"), 0)) {
        enfoca(txtCdSe);
        return;
    }
    // Deleting by section would take another property's movements too.
    bool leido = false;
    // An empty answer has two meanings that `leido` tells apart: no other property uses the
    // section, or the query failed. Only the first lets the deletion go on.
    if (const auto otra = OtraFincaDeSeccion(cdFin, cdSe, &leido)) {
        MuestraMensaje(TextoSeccionCompartida(cdSe, *otra), vbInformation);
        enfoca(txtCdSe);
        return;
    }
    if (!leido) {
        MuestraErrorProducido();
        return;
    }
    // Closed before the reading starts, so that the codes cannot change while the summary is being
    // built from them.
    FrameInicial->setEnabled(false);
    PunteroEspera(true);
    // When the filling fails, state P opens the boxes again, restores the pointer and empties the
    // grid.
    PonEstadoPantalla(RellenaResumenAnular() ? QStringLiteral("G") : QStringLiteral("P"));
}

bool frmAnulaFinca::RellenaResumenAnular()
{
    Flex1->setRowCount(0);
    // Painting is held back while the rows go in. It has to be turned on again on every way out,
    // which is why `ok` is looked at only after that.
    Flex1->setUpdatesEnabled(false);
    QList<GrupoAnula> grupos;
    const bool ok = RellenaAnulaFinca(
        txtCdFin->text(), txtCdSe->text(), grupos, [this](const QString& t) { ponNormas(t); });
    for (const GrupoAnula& g : grupos) {
        const int f = m_rejilla->anadeFila();
        // A group without records still gets its row, with key, title and a count of 0, but no
        // filter, description or mark.
        const bool hay = g.registros > 0;
        Flex1->item(f, ColFiltro)->setText(hay ? g.filtro() : QString());
        Flex1->item(f, ColDescripcion)->setText(hay ? g.descripcion : QString());
        Flex1->item(f, ColMarca)->setText(hay ? Constantes().DibujoCarita : QString());
        Flex1->item(f, ColMayor)->setText(g.clave);
        Flex1->item(f, ColTitulo)->setText(g.titulo);
        // The space at the end keeps the right-aligned figure off the edge of the cell.
        Flex1->item(f, ColNdRgtros)
            ->setText(FormateaImporte(Importe::deEntero(g.registros), QStringLiteral("#,##0")) + u' ');
        Flex1->item(f, ColMarca)->setTextAlignment(Qt::AlignCenter);
        Flex1->item(f, ColMayor)->setTextAlignment(Qt::AlignCenter);
        Flex1->item(f, ColNdRgtros)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Flex1->setUpdatesEnabled(true);
    if (!ok)
        return false;
    m_rejilla->alPrincipio();
    ponNormas(QStringLiteral("Para REALMENTE GRABAR las Anulaciones, Pulsar Click en Botón DISCO"));
    return true;
}

void frmAnulaFinca::graba()
{
    // The button and F10 both lead here; the test keeps out any call made in state P, where there
    // is no summary and the codes can still be edited.
    if (!cmdGraba->isEnabled())
        return;
    const QString balance = QStringLiteral("¿Asegura que el BALANCE de la Sección ") + txtCdSe->text()
        + QStringLiteral(" está CUADRADO?");
    if (MuestraCaja(
            SaltosDeLinea(6) + balance + SaltosDeLinea(5), vbYesNo + vbQuestion, balance)
        != vbYes)
        return;
    ResDeCon = 0;
    // Only a result of 1 or more goes on. With no confirmation function set the result is -1, so
    // nothing is deleted without that step.
    ResDeCon = confirmaCodigo ? confirmaCodigo(this, txtCdFin->text()) : -1;
    if (ResDeCon < 1)
        return;
    const QString ultima = QStringLiteral("¿REALMENTE ANULA TODOS LOS REGISTROS?");
    // The default is the second button, No, so an Enter pressed out of habit does not delete.
    if (MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Tras la Siguiente confirmación") + SaltosDeLinea(2)
                + QStringLiteral("NO PODRA RECUPERAR LOS DATOS:") + SaltosDeLinea(6) + ultima
                + SaltosDeLinea(6),
            vbYesNo + vbExclamation + vbDefaultButton2, ultima)
        != vbYes)
        return;
    ponNormas(QStringLiteral("Prepara Ordenes de Borrado"));
    // On failure the window stays in state G, with the codes and the summary in place, from where
    // the user can try again or undo.
    if (!AnulaFinca(txtCdFin->text(), txtCdSe->text(), [this](const QString& t) { ponNormas(t); }))
        return;
    // Emptied after a deletion, since the code just used is done with; deshaz leaves it in the box
    // to be corrected.
    txtCdFin->clear();
    QApplication::processEvents();
    PonEstadoPantalla(QStringLiteral("P"));
}

void frmAnulaFinca::deshaz()
{
    const QString texto = QStringLiteral("¿Pierde el tiempo utilizado en todas las Busquedas Realizadas?");
    // Here too the default is No, so that a stray Enter does not throw the summary away.
    if (MuestraCaja(
            SaltosDeLinea(4) + texto + SaltosDeLinea(3), vbYesNo + vbQuestion + vbDefaultButton2, texto)
        != vbYes)
        return;
    PonEstadoPantalla(QStringLiteral("P"));
    QApplication::processEvents();
}

void frmAnulaFinca::busca()
{
    // The button's tag says which code is sought: CdFin for the property, CdSec for the section.
    // With any other value the search does nothing.
    const QString tag = cmdBusca->property(kTag).toString();
    const bool finca = tag == QLatin1String("CdFin");
    if (!finca && tag != QLatin1String("CdSec"))
        return;
    const PeticionBusca p = PeticionFincaOSeccion(finca);
    QLineEdit* caja = finca ? txtCdFin : txtCdSe;
    // Without a search function the record passed on is 0. The box changes only when a code comes
    // back, but it gets the focus either way.
    if (const auto codigo = CodigoElegido(p, buscador ? buscador(p) : 0, finca))
        caja->setText(*codigo);
    enfoca(caja);
}

} // namespace velmor
