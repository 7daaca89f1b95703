/*
 * Runs the duplication of one property into another code through two screen states, entry and
 * grid. In entry the user gives source and target codes with their sections; verFlex has them
 * checked, and RellenaFlexDuplicaFinca reads the record groups into m_grupos and shows one grid
 * row for each. From the grid, graba asks for confirmation twice and passes the groups on to be
 * copied, while deshaz abandons them. PreparaPantalla switches between the states and decides
 * which controls work in each. Grid rows and m_grupos are matched by index, so they have to be
 * filled and cleared together.
 */
#include "properties/frmDuplicaFinca.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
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

namespace
{

// Grid columns.
enum Col {
    // The order must match the rows added in GnArrayFlexDuplicaFinca, since these values index the
    // grid's cells.
    ColSql,
    ColMarca,
    ColBase,
    ColSubTabla,
    ColTabla,
    ColNdRgtros,
    ColDescripcion,
    ColViejo,
    ColNuevo
};

} // namespace

frmDuplicaFinca::frmDuplicaFinca(QWidget* parent)
    : VentanaResumenFinca(parent)
{
    setObjectName(QStringLiteral("frmDuplicaFinca"));
    setWindowTitle(QStringLiteral("Duplicación Datos de Finca y TODOS SUS FICHEROS ASOCIADOS"));
    // The order matters: the widgets must exist before the grid is prepared, and m_columnas must
    // be loaded before it gives the grid its columns. RejillaResumen receives the address of
    // m_columnas, not a copy made here.
    construye();
    GnArrayFlexDuplicaFinca(QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_columnas);
    m_rejilla = new RejillaResumen(Flex1, &m_columnas, txtClrActual, txtClrNormal, cmdGraba);
    adjustSize();
    ColocaFormulario(this, 0);
}

// Builds one side, 0 for the source and 1 for the target; the same index selects the side in all
// the paired arrays. FrameInicial must already exist, as it is the parent.
QGroupBox* frmDuplicaFinca::construyeLado(int i)
{
    auto* f = new QGroupBox(
        i == 0 ? QStringLiteral(" Finca Original ") : QStringLiteral(" Finca Destino "), FrameInicial);
    f->setObjectName(i == 0 ? QStringLiteral("frameOriginal") : QStringLiteral("frameDuplicada"));
    const QString n = QString::number(i);
    txtCdFin[i] = new QLineEdit(f);
    txtCdFin[i]->setObjectName(QStringLiteral("txtCdFin") + n);
    const Base& kum = Estado().DaoBaseKum;
    // The code length follows the database field; with no valid database, or no size found, it
    // falls back to 3.
    const int largo = kum.valida() ? TamanoCampo(kum, QStringLiteral("Finca"), QStringLiteral("CdFin")) : 0;
    txtCdFin[i]->setMaxLength(largo > 0 ? largo : 3);
    txtCdSe[i] = new QLineEdit(f);
    txtCdSe[i]->setObjectName(QStringLiteral("txtCdSe") + n);
    txtCdSe[i]->setMaxLength(Constantes().LongCdSe > 0 ? Constantes().LongCdSe : 3);
    lblTxFin[i] = EtiquetaRejilla(f, QStringLiteral("lblTxFin") + n);
    lblTxSe[i] = EtiquetaRejilla(f, QStringLiteral("lblTxSe") + n);
    lblNdCols[i] = EtiquetaRejilla(f, QStringLiteral("lblNdCols") + n, kMuestraNumero);
    lblNdProp[i] = EtiquetaRejilla(f, QStringLiteral("lblNdProp") + n, kMuestraNumero);
    lblPeriLiq[i] = EtiquetaRejilla(f, QStringLiteral("lblPeriLiq") + n, kMuestraNumero);
    lblToHonor[i] = EtiquetaRejilla(f, QStringLiteral("lblToHonor") + n, kMuestraImporte);
    auto* g = new QGridLayout(f);
    g->addWidget(new QLabel(QStringLiteral("Código"), f), 0, 0);
    g->addWidget(txtCdFin[i], 0, 1);
    g->addWidget(lblTxFin[i], 0, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Secc"), f), 1, 0);
    g->addWidget(txtCdSe[i], 1, 1);
    g->addWidget(lblTxSe[i], 1, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nº de Columnas"), f), 2, 0);
    g->addWidget(lblNdCols[i], 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Periodo"), f), 2, 2);
    g->addWidget(lblPeriLiq[i], 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Honorarios"), f), 3, 0);
    g->addWidget(lblToHonor[i], 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Nº Propietarios"), f), 3, 2);
    g->addWidget(lblNdProp[i], 3, 3);
    for (QLineEdit* c : { txtCdFin[i], txtCdSe[i] })
        c->installEventFilter(this);
    // textChanged also fires when the program sets or clears the text, so codes filled in by a
    // search or by PreparaPantalla go through the same look-up as typed ones.
    connect(txtCdFin[i], &QLineEdit::textChanged, this, [this, i] { cambioFinca(i); });
    connect(txtCdSe[i], &QLineEdit::textChanged, this, [this, i] { cambioSeccion(i); });
    return f;
}

void frmDuplicaFinca::construye()
{
    FrameInicial = new QGroupBox(this);
    FrameInicial->setObjectName(QStringLiteral("FrameInicial"));
    frameOriginal = construyeLado(0);
    frameDuplicada = construyeLado(1);
    lblNewFinca = new QLabel(QStringLiteral("NUEVA FINCA"), FrameInicial);
    lblNewFinca->setObjectName(QStringLiteral("lblNewFinca"));
    // Its visibility is state, not just display: cambioFinca shows it when the target code does
    // not exist, and duplicacion reads it as destinoNuevo.
    lblNewFinca->hide();
    auto* li = new QGridLayout(FrameInicial);
    li->addWidget(frameOriginal, 0, 0);
    li->addWidget(frameDuplicada, 0, 1);
    li->addWidget(lblNewFinca, 1, 1, Qt::AlignRight);

    // The buttons are handed over as addresses of the member pointers, together with the method
    // each one runs.
    construyePartes(FrameInicial,
        { { &cmdVerFlex, "cmdVerFlex", QStyle::SP_FileDialogListView, QString(), [this] { verFlex(); } },
            { &cmdUndo, "cmdUndo", QStyle::SP_ArrowBack, QString(), [this] { deshaz(); } },
            { &cmdGraba, "cmdGraba", QStyle::SP_DialogSaveButton, QString(), [this] { graba(); } } });
}

// Starts from the built-in layout in both modes. Loading can then replace it with the stored one,
// whereas "P" stores these defaults and not the widths currently on screen.
void frmDuplicaFinca::GnArrayFlexDuplicaFinca(const QString& modo)
{
    ArrayDtsCol a;
    a.fila(-1) = { QStringLiteral("009"), QString(), QString() };
    a.fila(0) = { QStringLiteral("004"), QStringLiteral("FlexDuplicaFinca"), QStringLiteral("0000") };
    const QList<FilaDtsCol> filas { { "0", "<TxSql|", "0000" }, { "1", "^|", "0300" },
        { "2", "<Base|", "0000" }, { "3", "<SubTabla|", "0000" }, { "4", "<Tabla|", "1065" },
        { "5", ">NdRgtros|", "0765" }, { "6", "<Descripción|", "2850" }, { "7", "<Cód.Viejo|", "1185" },
        { "8", "<Cód.Nuevo", "1590" } };
    for (const FilaDtsCol& f : filas)
        a.anade(f.e1, f.e2, f.e3);
    m_columnas = a;
    GetPutArrayFlexGrid(modo == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), m_columnas);
}

void frmDuplicaFinca::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first showing resets the window; hiding it and showing it again keeps the codes and
    // the grid.
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    PreparaPantalla(QStringLiteral("P"));
}

void frmDuplicaFinca::PreparaPantalla(const QString& modo)
{
    PunteroNormal();
    const bool entrada = modo == QLatin1String("P");
    FrameInicial->setEnabled(entrada);
    if (entrada) {
        // Clearing an empty box emits no textChanged, so its handler is called directly to bring
        // the prompts back. Clearing a source code of "123" also empties both section boxes
        // through cambioFinca, and the loop then finds them empty and calls cambioSeccion for
        // them.
        for (QLineEdit* c : { txtCdFin[0], txtCdSe[0], txtCdFin[1], txtCdSe[1] }) {
            if (!c->text().isEmpty())
                c->clear();
            else if (c == txtCdFin[0] || c == txtCdFin[1])
                cambioFinca(c == txtCdFin[0] ? 0 : 1);
            else
                cambioSeccion(c == txtCdSe[0] ? 0 : 1);
        }
        // Both go together, because graba pairs row f with m_grupos[f].
        Flex1->setRowCount(0);
        m_grupos.clear();
    }
    Flex1->setEnabled(!entrada);
    Flex1->setVisible(!entrada);
    cmdVerFlex->setEnabled(entrada);
    // Off in both states; entraCaja turns it on when a code box is entered.
    cmdBusca->setEnabled(false);
    cmdSalir->setEnabled(entrada);
    cmdUndo->setEnabled(!entrada);
    cmdGraba->setEnabled(!entrada);
    adjustSize();
    if (entrada) {
        QApplication::processEvents();
        // Set after the handlers above, which have each written their own prompt.
        ponNormas(QStringLiteral("Indicar Código de la Finca Original a Leer Datos"));
        enfoca(txtCdFin[0]);
    } else {
        m_rejilla->alPrincipio();
        Flex1->setFocus();
    }
}

// Takes the figures from the labels, not from the database. For an existing target, cambioFinca
// has already added the source's owners and fees to the target's, so ndPropDestino and
// toHonorDestino are totals.
DuplicacionFinca frmDuplicaFinca::duplicacion() const
{
    DuplicacionFinca d;
    d.cdFinOrigen = txtCdFin[0]->text();
    d.cdFinDestino = txtCdFin[1]->text();
    d.cdSeOrigen = txtCdSe[0]->text();
    d.cdSeDestino = txtCdSe[1]->text();
    // isVisibleTo asks whether the label was hidden explicitly, so the answer does not depend on
    // the window itself being on screen.
    d.destinoNuevo = lblNewFinca->isVisibleTo(this);
    d.ndPropOrigen = lblNdProp[0]->text();
    d.ndPropDestino = lblNdProp[1]->text();
    d.toHonorDestino = lblToHonor[1]->text();
    return d;
}

void frmDuplicaFinca::verFlex()
{
    if (!compruebaCodigos())
        return;
    // The codes are locked while the groups are read, so the preview matches what was checked. A
    // failed read goes back to the entry state, which clears the codes as well.
    FrameInicial->setEnabled(false);
    PunteroEspera(true);
    PreparaPantalla(RellenaFlexDuplicaFinca() ? QStringLiteral("G") : QStringLiteral("P"));
}

bool frmDuplicaFinca::RellenaFlexDuplicaFinca()
{
    Flex1->setRowCount(0);
    Flex1->setUpdatesEnabled(false);
    const bool ok
        = velmor::RellenaDuplicaFinca(duplicacion(), m_grupos, [this](const QString& t) { ponNormas(t); });
    // Rows are added in the order of m_grupos even when the read failed; in that case verFlex's
    // return to entry removes them again.
    for (const GrupoDuplica& g : m_grupos) {
        const int f = m_rejilla->anadeFila();
        const auto pon = [&](int c, const QString& t) { Flex1->item(f, c)->setText(t); };
        pon(ColSql, g.sql());
        // Groups without records start unmarked, and graba takes the mark as the choice to copy.
        pon(ColMarca, g.registros > 0 ? Constantes().DibujoCarita : QString());
        pon(ColBase, g.base);
        pon(ColSubTabla, g.subTabla);
        pon(ColTabla, g.nombreTabla);
        pon(ColNdRgtros, FormateaImporte(Importe::deEntero(g.registros), QStringLiteral("#,##0")) + u' ');
        pon(ColDescripcion, g.descripcion);
        pon(ColViejo, g.codViejo);
        pon(ColNuevo, g.codNuevo);
        Flex1->item(f, ColMarca)->setTextAlignment(Qt::AlignCenter);
        Flex1->item(f, ColNdRgtros)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Flex1->setUpdatesEnabled(true);
    if (!ok)
        return false;
    m_rejilla->alPrincipio();
    ponNormas(QStringLiteral("Para REALMENTE GRABAR la Duplicación, Pulsar Click en Botón DISCO"));
    return true;
}

void frmDuplicaFinca::graba()
{
    if (!cmdGraba->isEnabled())
        return;
    ResDeCon = 0;
    // Without a confirmaCodigo callback the result is -1, so nothing can be copied; only 1 or more
    // goes on.
    ResDeCon = confirmaCodigo ? confirmaCodigo(this, txtCdFin[0]->text()) : -1;
    if (ResDeCon < 1)
        return;
    const QString pregunta = QStringLiteral("¿REALMENTE DUPLICA TODOS LOS REGISTROS?");
    // No is the default button, and any answer other than Yes leaves the grid as it was.
    if (MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Tras la Siguiente confirmación") + SaltosDeLinea(2)
                + QStringLiteral("NO PODRA VOLVERSE ATRAS:") + SaltosDeLinea(6) + pregunta + SaltosDeLinea(6),
            vbYesNo + vbExclamation + vbDefaultButton2, pregunta)
        != vbYes)
        return;
    PunteroEspera(true);
    ponNormas(QStringLiteral("Ejecuta Ordenes de Duplicación"));
    // Only the rows that carry the mark are copied.
    QList<GrupoDuplica> marcados;
    for (int f = 0; f < Flex1->rowCount() && f < m_grupos.size(); ++f) {
        GrupoDuplica g = m_grupos.at(f);
        // An unmarked group stays in the list with its record count set to 0, so the list keeps
        // the grid's order and length.
        if (Flex1->item(f, ColMarca)->text() != Constantes().DibujoCarita)
            g.registros = 0;
        marcados << g;
    }
    // Taken before PreparaPantalla clears the boxes and labels it is read from.
    const DuplicacionFinca d = duplicacion();
    DuplicaFinca(d, marcados, [this](const QString& t) { ponNormas(t); });
    PreparaPantalla(QStringLiteral("P"));
}

void frmDuplicaFinca::deshaz()
{
    const QString texto = QStringLiteral("¿Pierde el tiempo utilizado en todas las Busquedas Realizadas?");
    if (MuestraCaja(
            SaltosDeLinea(4) + texto + SaltosDeLinea(3), vbYesNo + vbQuestion + vbDefaultButton2, texto)
        == vbNo)
        return;
    PreparaPantalla(QStringLiteral("P"));
    QApplication::processEvents();
}

void frmDuplicaFinca::busca()
{
    // The tag left by entraCaja names the box to fill: "CdSec1" is the target's section, "CdFin0"
    // the source property. An empty or unknown tag does nothing.
    const QString tag = cmdBusca->property(kTag).toString();
    const bool finca = tag.startsWith(QLatin1String("CdFin"));
    if (tag.isEmpty() || (!finca && !tag.startsWith(QLatin1String("CdSec"))))
        return;
    const int i = tag.right(1) == QLatin1String("1") ? 1 : 0;
    const PeticionBusca p = PeticionFincaOSeccion(finca);
    QLineEdit* caja = finca ? txtCdFin[i] : txtCdSe[i];
    if (const auto codigo = CodigoElegido(p, buscador ? buscador(p) : 0, finca))
        caja->setText(*codigo);
    // Setting the text may already have moved the focus onward through cambioFinca or
    // cambioSeccion; this brings it back to the box that was searched.
    enfoca(caja);
}

} // namespace velmor
