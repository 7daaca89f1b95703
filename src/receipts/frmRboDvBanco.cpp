/*
 * Takes a bank file of returned receipts from reading, through review in a grid, to posting as
 * accounting entries. The window moves between three states kept in m_modo: "P" for choosing the
 * entry code, day and file, "M" for reviewing the rows, and "G" while posting. sigue() reads the
 * file into Flex1 and goes to "M"; graba() takes the rows back out of Flex1 and posts them. The
 * grid is the one store of the rows between those steps, so filas() and rellena() have to agree on
 * its columns. PonFichero() sets the file name that sigue() needs.
 */
#include "receipts/frmRboDvBanco.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "shell/CampoFecha.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/RejillaResumen.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"
#include "shell/PanelProceso.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QStyle>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace velmor
{

namespace
{

// Name of the dynamic property in which entraCdAs() keeps the text txtCdAs had on entry, for the
// Escape key to read back in eventFilter().
const char* const kEntradaDv = "valorEntrada";

void GnArrayFlexRboDvBco(ArrayDtsCol& a, const QString& modo)
{
    GnArrayFlexDefecto(a, "001", "004", "FlexRboDvBco",
        { { "^|", "0000" }, { "^|", "0300" }, { "^Reg|", "0300" }, { "^Orden|", "0000" }, { "^M|", "0250" },
            { "<CdFin|", "0500" }, { "<CdPro|", "0500" }, { "<TxLocal|", "1000" }, { "<Nombre|", "1500" },
            { "<Concepto|", "1500" }, { "^Vencimiento|", "1000" }, { ">Importe ", "1000" } },
        modo);
}

// The tooltip of a cell by its column and the kind of its row.
QString ayudaCelda(int c, const QString& t)
{
    // The row kind becomes the second index into kAyudas, so this order must match the order of
    // the entries inside each of its rows.
    const int k = t == QLatin1String("CP") ? 0
        : t == QLatin1String("CO")         ? 1
        : t == QLatin1String("LR")         ? 2
        : t == QLatin1String("TO")         ? 3
        : t == QLatin1String("TP")         ? 4
                                           : -1;
    // Keeps both indexes inside the table. A column of -1, which Qt reports when no cell is
    // current, also ends here with an empty tooltip.
    if (k < 0 || c < DvMotivo || c > DvImporte)
        return {};
    // One row for each grid column from DvMotivo to DvImporte, and inside it the kinds CP, CO, LR,
    // TO, TP. For example, column DvMotivo + 3 on a "CO" row reads kAyudas[3][1], "Nif y Sufijo
    // del ordenante". A new column in that range needs a new row here.
    static const char* const kAyudas[8][5] = {
        { "", "", "Motivo de la Devolución", "", "" },
        { "", "", "Código de la Finca", "", "" },
        { "", "", "Código del Propietario", "", "" },
        { "Nif y Sufijo del presentador", "Nif y Sufijo del ordenante", "Nombre Local", "", "" },
        { "Nombre del Presentador", "Nombre de la Comunidad o Finca", "Nombre del titular de la Cuenta de 'Pago'",
            "Explicación Columna Vencimiento", "Explicación Columna Vencimiento" },
        { "Entidad y Oficina presentación Soporte", "Cuenta de Cargo de la Devolución", "Concepto del Recibo",
            "Explicación Columna Importe", "Explicación Columna Importe" },
        { "Dia confección del Soporte", "", "Vencimiento del Recibo", "Nº Devoluciones y Registros del Ordenante",
            "Nº Devoluciones y Registros del Presentador" },
        { "", "", "Importe del Recibo", "Total Devoluciones del Ordenante", "Total Devoluciones del Presentador" },
    };
    return QString::fromUtf8(kAyudas[c - DvMotivo][k]);
}

} // namespace

// Builds the widgets first, because each later step writes to them. The signals are connected by
// then, so putting the initial entry code also runs cambioCdAs() and fills its description.
frmRboDvBanco::frmRboDvBanco(QWidget* parent)
    : VentanaImpresion(parent)
{
    m_posicionAlCerrar = true;
    setObjectName(QStringLiteral("frmRboDvBanco"));
    setWindowTitle(QStringLiteral("Confección Asientos por Recibos Devueltos por Banco"));
    construye();
    ColocaFormulario(this, 1);
    sspProceso->hide();
    txtCdAs->clear();
    // A configured length of zero or less falls back to 2. The limit also cuts the initial code
    // set on the next line if that is longer.
    txtCdAs->setMaxLength(Constantes().LongCdAs > 0 ? Constantes().LongCdAs : 2);
    txtCdAs->setText(VlrIniAstoDevolRbos(QStringLiteral("G")));
    txtFeDoc->setText(FechaLarga(QDate::currentDate()));
    // With no file name yet, this just leaves the Leer button disabled.
    PonFichero(QString());
    GnArrayFlexRboDvBco(m_dtsCol, QStringLiteral("G"));
    PreparaRejillaVentana(Flex1, m_dtsCol);
}

// Creates the widgets, then the layout, then the connections. The connections come last because
// they need the pointers to be set.
void frmRboDvBanco::construye()
{
    frameInicial = new QFrame(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* g = new QGridLayout(frameInicial);
    txtCdAs = new QLineEdit(frameInicial);
    txtCdAs->setObjectName(QStringLiteral("txtCdAs"));
    txtCdAs->setToolTip(QStringLiteral("Código del Asiento a Utilizar"));
    txtCdAs->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral(" Código Asiento"), frameInicial), 0, 0);
    g->addWidget(txtCdAs, 0, 1);
    lblTxCdAs = EtiquetaHundida(frameInicial, QStringLiteral("lblTxCdAs"));
    lblTxCdAs->setToolTip(QStringLiteral("Descripción de la Serie del Documento a Confeccionar"));
    g->addWidget(lblTxCdAs, 0, 2);
    txtFeDoc = new QLineEdit(frameInicial);
    txtFeDoc->setObjectName(QStringLiteral("txtFeDoc"));
    txtFeDoc->setToolTip(QStringLiteral("Fecha del Asiento"));
    g->addWidget(new QLabel(QStringLiteral(" Dia Dev. Banco"), frameInicial), 1, 0);
    g->addWidget(txtFeDoc, 1, 1);
    auto* feDoc = new CampoDeFecha(txtFeDoc);
    // cmdSigue is created further down, so the lambda captures this and reads the pointer when
    // Enter is pressed. A disabled button cannot take the focus, hence the second choice.
    feDoc->alEnter = [this] { (cmdSigue->isEnabled() ? cmdSigue : cmdCambiaFile)->setFocus(); };
    feDoc->alEscape = [this] { cmdSalir->setFocus(); };
    lblFileDisco = EtiquetaHundida(frameInicial, QStringLiteral("lblFileDisco"));
    g->addWidget(lblFileDisco, 2, 0, 1, 2);
    cmdCambiaFile = new QPushButton(QStringLiteral("Cambiar Fichero"), frameInicial);
    cmdCambiaFile->setObjectName(QStringLiteral("cmdCambiaFile"));
    cmdCambiaFile->setAutoDefault(false);
    g->addWidget(cmdCambiaFile, 2, 2);

    frameBuscaFile = new QFrame(this);
    frameBuscaFile->setObjectName(QStringLiteral("frameBuscaFile"));
    auto* gb = new QGridLayout(frameBuscaFile);
    auto* titulo = new QLabel(QStringLiteral(" Nombre Fichero con Recibos Devueltos  "), frameBuscaFile);
    titulo->setObjectName(QStringLiteral("lblNameNewBase1"));
    DriveList = new QComboBox(frameBuscaFile);
    DriveList->setObjectName(QStringLiteral("DriveList"));
    DriveList->setToolTip(QStringLiteral("Selecciona Unidad o Disco"));
    DriveList->addItems(UnidadesDevoluciones());
    // Lets eventFilter() treat Enter here as a choice of drive; DirList gets the same for its
    // folders.
    DriveList->installEventFilter(this);
    DirList = new QListWidget(frameBuscaFile);
    DirList->setObjectName(QStringLiteral("DirList"));
    DirList->setToolTip(QStringLiteral("Selecciona Directorio"));
    DirList->installEventFilter(this);
    FileList = new QListWidget(frameBuscaFile);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setToolTip(QStringLiteral("Seleccionar Base de Datos"));
    gb->addWidget(titulo, 0, 0, 1, 2);
    gb->addWidget(DriveList, 1, 0);
    gb->addWidget(DirList, 2, 0);
    gb->addWidget(FileList, 1, 1, 2, 1);
    frameBuscaFile->hide();

    QFrame* botones = creaFilaBotones();
    // The lambda has the same name as the base class method, so the call inside it must be
    // qualified.
    const auto boton = [&](const char* nombre, const QString& texto, const QString& ayuda) {
        return VentanaImpresion::boton(botones, botones->layout(), nombre, texto, ayuda);
    };
    cmdSigue = boton("cmdSigue", QStringLiteral("&Leer"), QStringLiteral("Confirma los Criterios e inicia la Busqueda"));
    cmdGraba = boton("cmdGraba", QStringLiteral("&Grabar"), QStringLiteral("Confirma los Criterios e inicia la Busqueda"));
    cmdOrden = boton("cmdOrden", QStringLiteral("&Ordenar"), QStringLiteral("Anula la linea actual"));
    cmdBusca = boton("cmdBusca", QStringLiteral("&Buscar"), QStringLiteral("Busquedas en el Campo Actual"));
    cierraFilaBotones(botones);

    creaNormas();

    sspFlex = new QFrame(this);
    sspFlex->setObjectName(QStringLiteral("sspFlex"));
    auto* vf = new QVBoxLayout(sspFlex);
    Flex1 = CreaRejillaVentana(sspFlex, this);
    vf->addWidget(Flex1, 1);
    sspProceso = new QFrame(this);
    sspProceso->setObjectName(QStringLiteral("sspProceso"));
    auto* vp = new QVBoxLayout(sspProceso);
    vp->addWidget(new QLabel(QStringLiteral("Procesando ...    Espere un momento, por favor."), sspProceso));
    AnimaPanelProceso(sspProceso, 3600);

    // The chooser takes the entry frame's place.
    auto* entrada = new QWidget(this);
    auto* ve = new QVBoxLayout(entrada);
    ve->setContentsMargins(0, 0, 0, 0);
    ve->addWidget(frameInicial);
    ve->addWidget(frameBuscaFile);
    QVBoxLayout* v = colocaFilas(entrada, botones);
    v->addWidget(sspFlex, 1);
    v->addWidget(sspProceso);

    // textChanged is also sent when the code sets the text, so a code picked in busca() is checked
    // just like a typed one.
    connect(txtCdAs, &QLineEdit::textChanged, this, &frmRboDvBanco::cambioCdAs);
    connect(cmdCambiaFile, &QPushButton::clicked, this, &frmRboDvBanco::eligeFichero);
    // activated is sent for the user's choices and not for changes made by code. The
    // setCurrentText() in eligeFichero() therefore does not come back through cambiaUnidad() and
    // its message box.
    connect(DriveList, &QComboBox::activated, this, &frmRboDvBanco::cambiaUnidad);
    connect(DirList, &QListWidget::itemDoubleClicked, this, &frmRboDvBanco::cambiaCarpeta);
    connect(FileList, &QListWidget::itemClicked, this, &frmRboDvBanco::eligeDeLista);
    connect(cmdSigue, &QPushButton::clicked, this, [this] { sigue(); });
    connect(cmdGraba, &QPushButton::clicked, this, [this] { graba(); });
    connect(cmdOrden, &QPushButton::clicked, this, &frmRboDvBanco::ordena);
    connect(cmdBusca, &QPushButton::clicked, this, &frmRboDvBanco::busca);
    connect(cmdUndo, &QPushButton::clicked, this, &frmRboDvBanco::deshace);
    // Runs on each move to another cell. The search belongs to txtCdAs, so it goes off here, and
    // the tooltip is worked out again because it depends on the kind of the row as well as the
    // column.
    connect(Flex1, &QTableWidget::currentCellChanged, this, [this](int fila, int columna) {
        cmdBusca->setEnabled(false);
        Flex1->setToolTip(ayudaCelda(columna, TextoCeldaFlex(Flex1, fila, DvTipo)));
        lblNormas->setText(TotalesDevolucion(filas()));
    });
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, [this] {
        cmdOrden->setEnabled(m_modo == QLatin1String("M") && SeleccionOrdenableFlex(Flex1));
    });
    atajoBusca();
}

// Applies a state to the widgets. "P" leaves the grid's visibility as it was, so rows under review
// stay in view after an undo.
void frmRboDvBanco::preparaModo(const QString& estado)
{
    m_modo = estado;
    const bool p = estado == QLatin1String("P"), m = estado == QLatin1String("M");
    // Leaves before the buttons are touched: graba() disables the whole window during the posting,
    // and the buttons get their values from the next "P" or "M".
    if (estado == QLatin1String("G")) {
        sspFlex->hide();
        sspProceso->show();
        return;
    }
    // Another state is still stored in m_modo, but no widget changes.
    if (!p && !m)
        return;
    frameInicial->setEnabled(p);
    cmdSalir->setEnabled(p);
    // Reading needs both the entry state and a file name. PonFichero() keeps the same rule when
    // the name changes.
    cmdSigue->setEnabled(p && !lblFileDisco->text().isEmpty());
    cmdUndo->setEnabled(m);
    cmdGraba->setEnabled(m);
    cmdOrden->setEnabled(false);
    cmdBusca->setEnabled(false);
    if (p) {
        // The focus comes after the buttons on purpose: when txtCdAs gains it, entraCdAs() enables
        // the search that was disabled just above.
        txtCdAs->setFocus();
        return;
    }
    sspFlex->show();
    sspProceso->hide();
    if (Flex1->rowCount() > 0)
        Flex1->setCurrentCell(0, DvMotivo);
    Flex1->setFocus();
}

void frmRboDvBanco::entraCdAs(bool compruebaPlantilla)
{
    cmdBusca->setEnabled(true);
    // Replaced on each entry, so Escape goes back to the text as it stood at the last one.
    txtCdAs->setProperty(kEntradaDv, txtCdAs->text());
    txtCdAs->selectAll();
    if (compruebaPlantilla)
        cambioCdAs();
}

// An empty result from the check means the code is accepted and txAs holds its description;
// otherwise the result is the message to show. lblTxCdAs keeps whichever it was, and sigue()
// reuses it when the check fails there.
void frmRboDvBanco::cambioCdAs()
{
    QString txAs;
    const QString r = CompruebaAsientoDevolucion(txtCdAs->text(), txAs);
    lblTxCdAs->setText(r.isEmpty() ? txAs : r);
    lblNormas->setText(lblTxCdAs->text());
}

// Sets or clears the chosen file. A name closes the chooser and brings the entry frame back; an
// empty one leaves the frames alone, so ponCarpeta() can drop the choice while the chooser stays
// open.
void frmRboDvBanco::PonFichero(const QString& fichero)
{
    lblFileDisco->setText(fichero);
    cmdSigue->setEnabled(!fichero.isEmpty() && m_modo != QLatin1String("M"));
    if (fichero.isEmpty())
        return;
    frameBuscaFile->hide();
    frameInicial->show();
    cmdSigue->setFocus();
}

void frmRboDvBanco::eligeFichero()
{
    PonEstadoPantalla(QStringLiteral("P"));
    // Written after the change of state, because the focus on txtCdAs can run cambioCdAs(), which
    // puts its own text in the status line.
    lblNormas->setText(QStringLiteral("Seleccionar Fichero donde están los Recibos Devueltos"));
    frameBuscaFile->show();
    frameInicial->hide();
    // Drive C, then A: A when it is ready. A drive that is not is passed over here.
    for (const char* u : { "c:", "a:" }) {
        // Both drives are tried, and a later success replaces the earlier one. If neither is
        // ready, the lists and the file name stay as they were.
        if (const auto raiz = RaizUnidadDevoluciones(QLatin1String(u))) {
            DriveList->setCurrentText(QLatin1String(u));
            ponCarpeta(*raiz);
        }
    }
    DriveList->setFocus();
}

void frmRboDvBanco::cambiaUnidad()
{
    // A drive that is not ready ends with the message and without ponCarpeta(), so the lists and
    // m_carpeta stay on the earlier folder.
    const auto raiz = RaizUnidadDevoluciones(DriveList->currentText());
    if (!raiz) {
        MuestraCaja(SaltosDeLinea(2) + QStringLiteral("El dispositivo no está preparado") + SaltosDeLinea(2)
                + QStringLiteral("Vuelva a intentarlo otra vez") + SaltosDeLinea(2),
            vbInformation, QStringLiteral("Volver a intentarlo, tras preparar dispositivo"));
        return;
    }
    ponCarpeta(*raiz);
    if (DirList->isVisible())
        DirList->setFocus();
}

// Makes a folder the current one: rebuilds the folder list, drops the chosen file and lists the
// folder's files. m_carpeta is kept because the entries of FileList are joined to it in
// eligeDeLista().
void frmRboDvBanco::ponCarpeta(const QString& carpeta)
{
    m_carpeta = carpeta;
    DirList->clear();
    QListWidgetItem* actual = nullptr;
    for (const LineaCarpeta& l : LineasCarpeta(carpeta)) {
        // The indent is for the eye alone: level 2 gives four spaces before the name. The path
        // travels in Qt::UserRole, so cambiaCarpeta() never has to parse the shown text.
        auto* it = new QListWidgetItem(QString(2 * l.nivel, QLatin1Char(' ')) + l.nombre, DirList);
        it->setData(Qt::UserRole, l.ruta);
        it->setIcon(style()->standardIcon(l.abierta ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
        if (l.abierta)
            actual = it;
    }
    // The last line marked open becomes the current one. If there was none, the null pointer
    // leaves the list without a current item.
    DirList->setCurrentItem(actual);
    // The folder changed: no file chosen, the files of the folder listed.
    PonFichero(QString());
    FileList->clear();
    FileList->addItems(FicherosCarpeta(carpeta));
    if (DirList->isVisible())
        DirList->setFocus();
}

void frmRboDvBanco::cambiaCarpeta()
{
    // toString() gives a string of its own, which matters because ponCarpeta() clears DirList and
    // so deletes this item while it still uses the path.
    if (QListWidgetItem* it = DirList->currentItem())
        ponCarpeta(it->data(Qt::UserRole).toString());
}

void frmRboDvBanco::eligeDeLista()
{
    if (QListWidgetItem* it = FileList->currentItem())
        PonFichero(NombreFicheroElegido(m_carpeta, it->text()));
}

// Checks, reads, fills the grid and only then enters review. Each failure returns false with the
// focus on the control to correct.
bool frmRboDvBanco::sigue()
{
    switch (CompruebaDatosLectura(txtCdAs->text(), lblFileDisco->text())) {
    case CampoDevolucion::CdAs:
        // cambioCdAs() has already left the reason in lblTxCdAs, so it is copied and not worked
        // out again.
        lblNormas->setText(lblTxCdAs->text());
        txtCdAs->setFocus();
        return false;
    case CampoDevolucion::Fichero:
        cmdCambiaFile->setFocus();
        return false;
    case CampoDevolucion::Ninguno:
        break;
    }
    lblNormas->setText(QStringLiteral("Lectura Recibos DEVUELTOS por el Banco"));
    PunteroEspera(true);
    LecturaDevoluciones l;
    const bool ok = LeeSoporteDevoluciones(lblFileDisco->text(), l);
    PunteroEspera(false);
    // Looked at before the result of the reading, so a date that was found replaces the typed day
    // even when the reading fails. An empty one keeps the typed day.
    if (!l.feDoc.isEmpty())
        txtFeDoc->setText(l.feDoc);
    if (!ok) {
        sspFlex->hide();
        txtCdAs->setFocus();
        return false;
    }
    // The rows go in before the state changes, because "M" selects the first cell only if the grid
    // has rows.
    rellena(l.filas);
    PonEstadoPantalla(QStringLiteral("M"));
    return true;
}

// Posts a copy of the grid's rows. The callback given to GrabaDevoluciones() switches the window
// to "G" and locks it, so the state afterwards tells whether the callback ran.
bool frmRboDvBanco::graba()
{
    QList<FilaDevolucion> f = filas();
    const FinDevolucion r = GrabaDevoluciones(txtCdAs->text(), txtFeDoc->text(), f, [this, &f] {
        PonEstadoPantalla(QStringLiteral("G"));
        setEnabled(false);
        // Sorts the same list that is being posted, then refills the grid from it, so grid rows
        // and list positions agree from here on.
        OrdenaPorRegistro(f);
        rellena(f);
    });
    // Needed on both outcomes, and before the focus is set below, since a disabled window cannot
    // take it. It changes nothing if the callback never ran.
    setEnabled(true);
    if (r == FinDevolucion::Hecha) {
        PonEstadoPantalla(QStringLiteral("P"));
        close();
        return true;
    }
    // The callback ran but the posting was not made, so the rows come back for review. Without it
    // the state is still the earlier one and needs no change.
    if (m_modo == QLatin1String("G"))
        PonEstadoPantalla(QStringLiteral("M"));
    Flex1->setFocus();
    return false;
}

// Sorts a copy of the rows and writes it back whole, which repaints the rows as well, since their
// colours go with their kind.
void frmRboDvBanco::ordena()
{
    cmdOrden->setEnabled(false);
    QList<FilaDevolucion> f = filas();
    OrdenaDevoluciones(f, Flex1->currentColumn());
    rellena(f);
    if (!f.isEmpty())
        Flex1->setCurrentCell(0, DvMotivo);
    Flex1->setFocus();
}

void frmRboDvBanco::busca()
{
    // An empty answer means that no code was picked, and the present one stays. The condition
    // limits the codes on offer.
    if (const QString cdAs = BuscaCodigoAsiento(QStringLiteral("Cola = 0 And QueImpto = 'NORMAL'")); !cdAs.isEmpty())
        txtCdAs->setText(cdAs);
    txtCdAs->setFocus();
}

void frmRboDvBanco::deshace()
{
    // One step back: from review to entry, or from posting to review. In "P" there is nothing to
    // undo.
    if (m_modo == QLatin1String("M"))
        PonEstadoPantalla(QStringLiteral("P"));
    else if (m_modo == QLatin1String("G"))
        PonEstadoPantalla(QStringLiteral("M"));
}

bool frmRboDvBanco::eventFilter(QObject* o, QEvent* e)
{
    // Enter on the drive or the folder list: as their change.
    if ((o == DriveList || o == DirList) && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == DriveList)
                cambiaUnidad();
            else
                cambiaCarpeta();
            // Stops the key here, so Enter does not also reach the list or the dialog.
            return true;
        }
    }
    if (o == txtCdAs && e->type() == QEvent::FocusIn) {
        // Entered, not given back after a box: the template check runs.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        entraCdAs(r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason);
    } else if (o == txtCdAs && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter leads to the next thing missing: the chooser if there is no file yet,
            // otherwise the Leer button.
            if (lblFileDisco->text().isEmpty())
                eligeFichero();
            else
                cmdSigue->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // On true the field counts as entered again, so its text is kept, selected and checked
            // afresh.
            if (EscapeCampo(txtCdAs, txtCdAs->property(kEntradaDv).toString(), cmdSalir))
                entraCdAs(true);
            return true;
        }
        // Printable keys are inserted by hand to get capitals, and the key is then swallowed or
        // the letter would appear twice. Arrows, Backspace and control combinations are not
        // printable and go on to the line edit.
        const QString t = k->text();
        if (t.size() == 1 && t.at(0).isPrint()) {
            // A full code takes a key only over the whole of it.
            const bool todo = txtCdAs->hasSelectedText() && txtCdAs->selectedText() == txtCdAs->text();
            if (todo || txtCdAs->text().size() < txtCdAs->maxLength())
                txtCdAs->insert(t.toUpper());
            return true;
        }
    } else if (o == Flex1 && e->type() == QEvent::FocusOut) {
        GuardaAnchosFlex(Flex1, m_dtsCol);
    } else if (o == Flex1 && e->type() == QEvent::FocusIn) {
        lblNormas->setText(TotalesDevolucion(filas()));
    }
    // Calls QDialog directly, so any filtering in VentanaImpresion is passed over for these
    // widgets.
    return QDialog::eventFilter(o, e);
}

void frmRboDvBanco::rellena(const QList<FilaDevolucion>& f)
{
    // pintaFila() is handed over to colour a row by its number. It reads the kind from the grid
    // itself, so the row's cells must be filled before it runs.
    RellenaFlex(Flex1, f, NumColsDevolucion, DvImporte, [this](int r) { pintaFila(r); });
}

QList<FilaDevolucion> frmRboDvBanco::filas() const
{
    return FilasFlex(Flex1, NumColsDevolucion);
}

// Colours a row by its kind, with bold kept for the "LR" rows.
void frmRboDvBanco::pintaFila(int fila)
{
    const QString t = TextoCeldaFlex(Flex1, fila, DvTipo);
    QColor letra, fondo;
    bool negrita = false;
    if (t == QLatin1String("CP")) {
        letra = QColor(0, 0, 255);
        fondo = QColor(255, 255, 0);
    } else if (t == QLatin1String("CO")) {
        letra = QColor(0, 0, 255);
        fondo = QColor(192, 255, 255);
    } else if (t == QLatin1String("LR")) {
        negrita = true;
        // A receipt row has two looks: black on white when its mark cell holds DibujoCarita, pale
        // yellow on orange when it does not.
        const bool marcada = TextoCeldaFlex(Flex1, fila, DvMarca) == Constantes().DibujoCarita;
        letra = marcada ? QColor(0, 0, 0) : QColor(255, 255, 192);
        fondo = marcada ? QColor(255, 255, 255) : QColor(255, 192, 128);
    } else if (t == QLatin1String("TO")) {
        letra = QColor(192, 255, 255);
        fondo = QColor(0, 0, 255);
    } else if (t == QLatin1String("TP")) {
        letra = QColor(0, 192, 0);
        fondo = QColor(192, 255, 192);
    } else {
        // A row of another kind keeps the colours it has.
        return;
    }
    // Columns before DvMotivo are left alone, and a cell without an item is skipped.
    for (int k = DvMotivo; k < NumColsDevolucion; ++k)
        if (QTableWidgetItem* i = Flex1->item(fila, k)) {
            i->setForeground(letra);
            i->setBackground(fondo);
            QFont f = i->font();
            // Set for false too, so a cell that was bold under an "LR" row loses it when another
            // kind is painted there.
            f.setBold(negrita);
            i->setFont(f);
        }
}

} // namespace velmor
