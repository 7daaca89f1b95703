/*
 * Takes a property code, loads its concepts into a grid and saves the edited rows. A valid
 * three-character code lets cmdSigue_Click fill the grid through CargaGrid, which keeps a copy in
 * m_cargada, and then lock the code box. Edits stay in the grid until cmdGraba_Click checks them
 * row by row and hands them to GrabaConceptos together with that copy; a completed save or an undo
 * opens the code box again. IgnoraEventos is raised while code refills the grid, sorts it or
 * changes row states, and is put back afterwards.
 */
#include "properties/frmConcpto.h"

#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/VentanaImpresion.h"
#include "properties/DelegadoRejilla.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <numeric>

namespace velmor
{

namespace
{


// Sort keys that read as numbers compare as numbers, the others as text.
bool claveMenor(const QString& a, const QString& b)
{
    // 9 comes before 10 because both read as numbers, while as text it would come after. If either
    // key is no number, an empty one included, the pair compares as text.
    bool na = false;
    bool nb = false;
    const double x = a.trimmed().toDouble(&na);
    const double y = b.trimmed().toDouble(&nb);
    if (na && nb)
        return x < y;
    return a < b;
}

} // namespace

frmConcpto::frmConcpto(QWidget* parent)
    : EditorRejillaFinca(parent)
{
    setObjectName(QStringLiteral("frmConcpto"));
    setWindowTitle(QStringLiteral("Mantenimiento Fichero Conceptos de KUM"));
    creaControles();
    txtCdFin->setText(QStringLiteral("CdFin"));

    // On failure the constructor stops here with HayComodos and PrimeraVez false, and showEvent
    // closes the window.
    if (!AbreComodosListado(QStringLiteral("No se puede utilizar este programa sin los comodos"))) {
        HayComodos = false;
        return;
    }
    ColocaFormulario(this, 0);
    PrimeraVez = true;
    HayComodos = true;
    GnArrayFlexConcepKUM(m_dtsCol, 0, QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_dtsCol);
    // At most one contiguous block can be selected, which is why cmdAnula_Click can work from the
    // first range alone.
    Flex1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setTabKeyNavigation(false);
    // The grid as wide as its columns, its left edge half of what the hint line leaves,
    // or as wide as the line.
    const int ancho = lblNormas->width() - TwipsAPixeles(this, 100);
    // With a hint line of 700 pixels and a margin of 7, ancho is 693: a grid 500 wide moves to
    // (693 - 500) / 2 = 96, while one of 695 is set to 700.
    if (ancho < Flex1->width())
        Flex1->setFixedWidth(lblNormas->width());
    else
        Flex1->move((ancho - Flex1->width()) / 2, Flex1->y());
    // The box held text until now, so clearing it fires textChanged and cambiaCdFin leaves the
    // window asking for a code, with the grid and the editing buttons disabled.
    txtCdFin->clear();
}

void frmConcpto::creaControles()
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    setFixedSize(TwipsAPixeles(this, 8900), TwipsAPixeles(this, 7400, true));
    auto* lbl = new QLabel(QStringLiteral("Finca"), this);
    lbl->setGeometry(r(120, 135, 600, 285));
    txtCdFin = new QLineEdit(this);
    txtCdFin->setObjectName(QStringLiteral("txtCdFin"));
    txtCdFin->setGeometry(r(720, 105, 600, 315));
    txtCdFin->setMaxLength(3);
    cmdSigue = new QPushButton(QStringLiteral("Sigue"), this);
    cmdSigue->setObjectName(QStringLiteral("cmdSigue"));
    cmdSigue->setGeometry(r(1400, 90, 800, 345));
    lblTxFin = new QLabel(this);
    lblTxFin->setObjectName(QStringLiteral("lblTxFin"));
    lblTxFin->setGeometry(r(2300, 105, 4000, 315));
    lblNdCols = new QLabel(this);
    lblNdCols->setObjectName(QStringLiteral("lblNdCols"));
    lblNdCols->setGeometry(r(6400, 105, 600, 315));
    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    lblNormas->setGeometry(r(120, 540, 7100, 315));
    Flex1 = new QTableWidget(this);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setGeometry(r(120, 960, 7100, 6200));

    auto* botones = new QGroupBox(this);
    botones->setObjectName(QStringLiteral("FrameBotones"));
    botones->setGeometry(r(7400, 0, 1400, 7300));
    // The button members are filled in through their addresses, so this call has to come before
    // the connects below.
    creaBotones(botones,
        {
            { &cmdSalir, "cmdSalir", "", QStyle::SP_DialogCloseButton, "Finaliza la Ejecucion del Programa Actual" },
            { &cmdMnuMntos, "cmdMnuMntos", "", QStyle::SP_FileDialogDetailedView, "Mantenimiento de Ficheros" },
            { &cmdBusca, "cmdBusca", "", QStyle::SP_FileDialogContentsView, "Busquedas con el Campo Actual" },
            { &cmdUndo, "cmdUndo", "", QStyle::SP_ArrowBack, "Vuelve a seleccionar criterios" },
            { &cmdGraba, "cmdGraba", "", QStyle::SP_DialogSaveButton,
                "Graba los datos de todas las lineas mostradas que hayan sido modificadas" },
            { &cmdOrden, "cmdOrden", "", QStyle::SP_ArrowDown, "" },
            { &cmdAnula, "cmdAnula", "", QStyle::SP_TrashIcon, "Anula el Registro Actual" },
        },
        800, 800, 1000);

    auto* leyenda = new QGroupBox(this);
    leyenda->setObjectName(QStringLiteral("frameLeyenda"));
    leyenda->hide();
    preparaEditor(leyenda);
    txtClrCan = muestraColor(leyenda, "txtClrCan", QColor(0, 255, 0));
    txtClrAnu = muestraColor(leyenda, "txtClrAnu", QColor(255, 128, 128));

    connect(cmdSigue, &QPushButton::clicked, this, &frmConcpto::cmdSigue_Click);
    connect(cmdBusca, &QPushButton::clicked, this, &frmConcpto::cmdBusca_Click);
    connect(cmdOrden, &QPushButton::clicked, this, &frmConcpto::cmdOrden_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &frmConcpto::cmdUndo_Click);
    connect(cmdGraba, &QPushButton::clicked, this, &frmConcpto::cmdGraba_Click);
    connect(cmdAnula, &QPushButton::clicked, this, &frmConcpto::cmdAnula_Click);
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmConcpto::cambiaCdFin);
    connect(TxtCelda, &QLineEdit::textChanged, this, &frmConcpto::cambiaBuffer);
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, &frmConcpto::cambiaSeleccion);
}

void frmConcpto::GnArrayFlexConcepKUM(ArrayDtsCol& a, int withDe1W, const QString& getPut)
{
    // The velmor:: prefix picks the free function; without it the method would call itself without
    // end.
    velmor::GnArrayFlexConcepKUM(a, withDe1W, getPut);
}

void frmConcpto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!HayComodos) {
        // The close is queued so that it runs after the show event has finished, not in the middle
        // of it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (!PrimeraVez)
        return;
    PrimeraVez = false;
    txtCdFin->setFocus();
    entraCdFin();
}

void frmConcpto::alCerrar()
{
    CierraRsComodo();
}

void frmConcpto::aviso(const QString& texto, int estilo)
{
    MuestraCaja(SaltosDeLinea(4) + texto + SaltosDeLinea(6), estilo, texto);
}

// Forgets the rows and the cursor of the earlier property. cambiaCdFin is called by hand because
// entering the box does not change its text and so fires no signal.
void frmConcpto::alEntrarCdFin()
{
    Flex1->setRowCount(0);
    m_fila = -1;
    m_col = -1;
    cambiaCdFin();
}

// Runs on each change of the code. It first disables all that works on the grid, so rows cannot be
// edited under a code still being typed. The length is tested before ExisteFinca, so a partial
// code such as 12 is rejected without a query.
void frmConcpto::cambiaCdFin()
{
    cmdSalir->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*> { cmdUndo, cmdGraba, cmdOrden, cmdAnula, Flex1 })
        w->setEnabled(false);
    const QString cdFin = txtCdFin->text().trimmed();
    const Base kum = Estado().DaoBaseKum;
    if (cdFin.isEmpty() || cdFin.size() != 3 || !ExisteFinca(kum, cdFin)) {
        lblTxFin->setText(cdFin.isEmpty() ? QStringLiteral("Indicar Código de la Finca")
                                          : QStringLiteral("Finca INEXISTENTE"));
        lblNdCols->setText(QStringLiteral("-1"));
        lblNormas->setText(lblTxFin->text());
        return;
    }
    lblNdCols->setText(QString::number(ValorUnico(kum,
        QStringLiteral("SELECT NdCols FROM ") + kum.tabla(QStringLiteral("Finca"))
            + QStringLiteral(" WHERE CdFin = ?"),
        { cdFin })
                                           .toInt()));
    lblTxFin->setText(RotuloCuentaFinca(Estado().ConexionDalVex, cdFin));
    lblNormas->setText(QStringLiteral("Ver y/o Modificar sus Conceptos: pulsar INTRO"));
}

void frmConcpto::introCdFin()
{
    cmdSigue_Click();
}

// Asks for the rows before touching the grid, so a failed load returns false with the grid as it
// was. IgnoraEventos, the blocked signals and SinMarcar stay on until the rows are written and
// painted and the cursor is placed, so the fill is not taken for user edits. The button states set
// at the end are provisional: cmdSigue_Click changes Exit and Undo afterwards.
bool frmConcpto::CargaGrid()
{
    setCursor(Qt::WaitCursor);
    const EstadoSesion& e = Estado();
    const std::optional<MallaTexto> m = FilasConceptos(e.ConexionDalVex, e.DaoBaseKum, e.BaseComodos,
        txtCdFin->text().trimmed(), DibujoCaritaKum(), [this](const QString& t) { lblNormas->setText(t); });
    if (!m) {
        unsetCursor();
        return false;
    }
    m_cargada = *m;
    IgnoraEventos = true;
    Flex1->setUpdatesEnabled(false);
    const bool senales = Flex1->blockSignals(true);
    Flex1->setRowCount(0);
    Flex1->setRowCount(m->filas());
    for (int f = 0; f < m->filas(); ++f)
        for (int c = 0; c < ColumnasConcepto; ++c)
            ponTexto(f, c, m->celda(f, c));
    Flex1->setCurrentCell(-1, -1);
    Flex1->blockSignals(senales);
    m_fila = -1;
    m_col = -1;
    SinMarcar = true;
    for (int f = 0; f < m->filas(); ++f)
        PintaFila(f);
    CeldaPendiente = QPoint(-33, -33);
    ponerCursor(0, PrimeraColDatos);
    SinMarcar = false;
    IgnoraEventos = false;
    unsetCursor();
    cmdSalir->setEnabled(true);
    cmdGraba->setEnabled(false);
    cmdUndo->setEnabled(false);
    Flex1->setUpdatesEnabled(true);
    Flex1->setEnabled(true);
    return true;
}

// Checks the code again because introCdFin calls it directly, whatever state cambiaCdFin left.
// Each failure returns the focus to the code box, which is still enabled.
void frmConcpto::cmdSigue_Click()
{
    const QString cdFin = txtCdFin->text().trimmed();
    if (cdFin.size() != 3) {
        aviso(QStringLiteral("Completar Código Finca"), vbInformation);
        txtCdFin->setFocus();
        return;
    }
    if (!ExisteFinca(Estado().DaoBaseKum, cdFin)) {
        aviso(QStringLiteral("Código Finca INEXISTENTE"), vbInformation);
        txtCdFin->setFocus();
        return;
    }
    if (!CargaGrid()) {
        txtCdFin->setFocus();
        return;
    }
    ponerCursor(0, PrimeraColDatos);
    cmdUndo->setEnabled(true);
    cmdSalir->setEnabled(false);
    daFocoRejilla();
    // Disabled only after the grid has the focus; Qt would otherwise move the focus from the
    // disabled box to another widget by itself.
    txtCdFin->setEnabled(false);
    cmdSigue->setEnabled(false);
}

void frmConcpto::cmdBusca_Click()
{
    // The tag on the button says which field the search is for; with any other value the click
    // does nothing.
    const QString proposito = cmdBusca->property(kEtiqueta).toString();
    if (proposito == QLatin1String("CdFin")) {
        buscaFinca();
    } else if (proposito == QLatin1String("CdCol")) {
        // The columns of the property being edited.
        const Base kum = Estado().DaoBaseKum;
        PeticionBusca p { kum, QStringLiteral("TxDeCol"),
            QStringLiteral("Recno, CdFin, CdCol, TxDeCol, TotDeCol"), QStringLiteral("CdFin"), QStringLiteral("TEXTO"),
            QStringLiteral("="), txtCdFin->text().trimmed() };
        p.claveRegistro = QStringLiteral("BuscaCdCol");
        // With no search function set the result is 0, treated like a search that chose nothing.
        const qint64 recno = buscador ? buscador(p) : 0;
        if (recno > 0) {
            // The search gives back a record number, so a second query turns it into the column
            // code.
            auto q = Consulta(kum,
                QStringLiteral("SELECT CdCol FROM ") + kum.tabla(QStringLiteral("TxDeCol"))
                    + QStringLiteral(" WHERE RECNO = ?"),
                { recno });
            if (q && q->next())
                TxtCelda->setText(Formato000(q->value(0).toInt()));
        }
        daFocoRejilla();
    }
}

// Sorts a copy of the grid by a key written in ColOrden, then writes the rows back. The copy is
// reordered by whole rows, so state and mark travel with their texts.
void frmConcpto::cmdOrden_Click()
{
    cmdOrden->setEnabled(false);
    cmdAnula->setEnabled(false);
    const bool ignora = IgnoraEventos;
    IgnoraEventos = true;
    Flex1->setUpdatesEnabled(false);
    MallaTexto m = malla();
    for (int f = 0; f < m.filas(); ++f) {
        QString clave;
        if (m_col == ColNdColumna) {
            const QString cd = m.celda(f, ColNdColumna);
            clave
                = EsNumero(cd) ? QStringLiteral("%1").arg(EnteroDe(cd), 4, 10, QLatin1Char('0')) : QString();
            // The row number is appended so that equal codes keep their order: code 7 in row 12
            // gives 0007 and 00012, which claveMenor reads as 700012. A code that is no number
            // leaves only blanks before the row, so it reads as 12 and comes ahead of codes from 1
            // up.
            clave = clave.rightJustified(5, QLatin1Char(' '))
                + QStringLiteral("%1").arg(f, 5, 10, QLatin1Char('0'));
        } else {
            clave = m.celda(f, m_col).toUpper();
        }
        m.pon(f, ColOrden, clave);
    }
    QList<int> orden(m.filas());
    std::iota(orden.begin(), orden.end(), 0);
    // Only the indexes are sorted, while the keys stay in place; being stable, the sort leaves
    // rows with equal keys in their present order.
    std::stable_sort(orden.begin(), orden.end(),
        [&](int a, int b) { return claveMenor(m.celda(a, ColOrden), m.celda(b, ColOrden)); });
    m.reordenaFilas(orden);
    for (int f = 0; f < m.filas(); ++f) {
        for (int c = 0; c < ColumnasConcepto; ++c)
            ponTexto(f, c, m.celda(f, c));
        // The colours are set after the texts, when fondoDeFila is asked about the row that now
        // stands there.
        for (int c = PrimeraColDatos; c < ColumnasConcepto; ++c)
            pintaCelda(f, c, fondoDeFila(f));
    }
    ponerCursor(0, PrimeraColDatos);
    Flex1->scrollToTop();
    Flex1->setUpdatesEnabled(true);
    IgnoraEventos = ignora;
}

void frmConcpto::cmdUndo_Click()
{
    // An enabled Save button stands for unsaved changes, so the question is asked only then; a
    // refusal leaves the grid and the locked code box as they were.
    if (cmdGraba->isEnabled()) {
        if (!preguntaNo(QStringLiteral("¿Pierde Modificaciones Realizadas en los Registros?"), 4, 3))
            return;
    }
    txtCdFin->setEnabled(true);
    cmdSigue->setEnabled(true);
    vuelveACodigo();
}

// Checks a copy of the grid and stops at the first row that fails. The state of each row checked,
// the failing one included, is copied back and repainted. Permission is asked only when all rows
// pass, and the code box opens again only if GrabaConceptos reports Hecha.
void frmConcpto::cmdGraba_Click()
{
    MallaTexto m = malla();
    const ContextoConcepto ctx = contexto();
    bool bien = true;
    for (int f = 0; f < m.filas() && bien; ++f) {
        int col = PrimeraColDatos;
        bien = CompruebaFilaConcepto(m, f, false, ctx, &col);
        if (!bien)
            CeldaPendiente = QPoint(col, f);
        copiaEstado(m, f);
        PintaFila(f);
    }
    if (bien) {
        const bool si = permisoGrabar(QStringLiteral("Permiso para Grabar los Conceptos"), 4, 5, 3);
        if (si
            && GrabaConceptos(
                   Estado().DaoBaseKum, Estado().ConexionDalVex, txtCdFin->text().trimmed(), m, m_cargada)
                == Grabacion::Hecha) {
            txtCdFin->setEnabled(true);
            cmdSigue->setEnabled(true);
            vuelveACodigo();
            return;
        }
    }
    // Reached after a failed check, a refused permission or a save not completed: the rows stay
    // loaded for further editing.
    IgnoraEventos = true;
    CeldaPendiente = QPoint(-33, -33);
    ponerCursor(0, PrimeraColDatos);
    IgnoraEventos = false;
    daFocoRejilla();
}

// Switches each selected row between annulled and active, so a mixed selection is reversed row by
// row and not made uniform. Without a single selected block it acts on the current row.
void frmConcpto::cmdAnula_Click()
{
    const int fila = m_fila;
    const int col = m_col;
    const bool ignora = IgnoraEventos;
    IgnoraEventos = true;
    int arriba = fila;
    int abajo = fila;
    const QList<QTableWidgetSelectionRange> r = Flex1->selectedRanges();
    if (r.size() == 1) {
        arriba = r.first().topRow();
        abajo = r.first().bottomRow();
    }
    // Both ends count: rows 3 to 5 give 5 - 3 + 1 = 3 lines.
    const QString n = QString::number(abajo - arriba + 1);
    const QString titulo = QStringLiteral("Permiso para BORRAR o Activar ") + n + QStringLiteral(" Lineas");
    const QString t = SaltosDeLinea(4) + QStringLiteral("¿Está SEGURO de Borrar o Activar") + SaltosDeLinea(1)
        + QStringLiteral("la o las ") + n + QStringLiteral(" Lineas Seleccionadas?") + SaltosDeLinea(3);
    if (MuestraCaja(t, vbYesNo + vbQuestion + vbDefaultButton2, titulo) == vbYes) {
        Flex1->setUpdatesEnabled(false);
        ponerCursor(fila, col);
        // Taken before the loop, so EstadoActivo works out the state to return to from the rows as
        // they were before this change.
        const MallaTexto m = malla();
        const QString dibujo = DibujoCaritaKum();
        for (int f = arriba; f <= abajo; ++f) {
            const bool anulada = texto(f, ColEstado) == QLatin1String("A");
            ponTexto(f, ColEstado, anulada ? EstadoActivo(m, f) : QStringLiteral("A"));
            ponTexto(f, ColMarca, dibujo);
            PintaFila(f);
        }
    }
    ponerCursor(fila, col);
    Flex1->setUpdatesEnabled(true);
    CeldaPendiente = QPoint(-33, -33);
    cmdAnula->setEnabled(false);
    cmdGraba->setEnabled(true);
    cmdUndo->setEnabled(true);
    // Put back to its earlier value, not simply to false, and before LeaveCell, so that the cell
    // is left under the caller's setting.
    IgnoraEventos = ignora;
    LeaveCell(fila, col);
    daFocoRejilla();
    pintaActual(fila, col);
}

} // namespace velmor
