/*
 * Drives the window that turns prepared receipts into a bank remittance, in two modes. In "P" the
 * entry's code, date and concept are typed; nuevo() checks them, gathers the prepared rows and
 * passes to "M", where the grid and the presenter's page are shown. There graba() checks the
 * support's data, asks permission, sorts the rows and runs the remittance, closing the window when
 * it is done. Between the two the grid itself holds the rows: rellena() writes them, filas() reads
 * them back, and m_preparados travels from the search to the run.
 */
#include "receipts/frmConfecDkBanco.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunLimitesFecha.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "shell/CampoFecha.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/RejillaResumen.h"
#include "receipts/FunSelecRbosBanco.h"
#include "receipts/VentanasRecibos.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace velmor
{

namespace
{

// Name of the property where entraCampo() keeps a field's text as it was on entry, for
// teclaCampo() to use on Escape.
const char* const kInicio = "valorEntrada";
// The help of the support's fields, on taking the focus and under the pointer.
const char* const kAyudasSoporte[5] = { "Sufijo del Presentador del Soporte Magnético",
    "Banco o Entidad donde se Presentará el Soporte Magnético",
    "Oficina del Banco donde se Presentará el Soporte Magnético", "Vencimiento del Soporte (Si diferente al memorizado)",
    "Nombre donde grabar el Soporte Magnético" };

void GnArrayFlexConfecRbosBco(ArrayDtsCol& a, const QString& modo)
{
    GnArrayFlexDefecto(a, "007", "014", "FlexConfecRbosBco",
        { { "^|", "0300" }, { "^|", "0300" }, { "^Recno|", "0000" }, { "^Orden|", "0000" }, { "<CccBcoFin|", "0300" },
            { "<CccBcoPro|", "0300" }, { "<NifFin|", "0300" }, { "<SufijoFin|", "0300" }, { "<NombreFin|", "0000" },
            { "<NombrePro|", "0000" }, { "<CdFin|", "0300" }, { "<CdPro|", "0300" }, { "^SeConFin|", "0300" },
            { "<ReferBco|", "0300" }, { "<Nombre|", "3000" }, { "<Vto Teorico|", "1000" }, { "<Concepto |", "1500" },
            { ">Importe |", "1000" }, { "<Descrip.Error", "0300" } },
        modo);
}

} // namespace

// The widgets are built and their signals connected before any value is set, so the texts set here
// already run cambioCdAs() and cambioNif(). Without a working company the load is flagged as
// failed and the rest, the grid's columns included, is not prepared.
frmConfecDkBanco::frmConfecDkBanco(QWidget* parent)
    : VentanaImpresion(parent)
{
    m_posicionAlCerrar = true;
    setObjectName(QStringLiteral("frmConfecDkBanco"));
    setWindowTitle(QStringLiteral("Confección Disco de Recibos para el Banco"));
    construye();
    ColocaFormulario(this, 1);
    txtCdAs->clear();
    // A length that is not positive in the constants falls back to 2. The limit is set before the
    // text because QLineEdit cuts a longer one to it.
    txtCdAs->setMaxLength(Constantes().LongCdAs > 0 ? Constantes().LongCdAs : 2);
    txtCdAs->setText(VlrIniAstoRemesa(QStringLiteral("G")));
    txtFeDoc->setText(FechaLarga(QDate::currentDate()));
    txtTxCo->setText(QStringLiteral("COBRO RECIBO"));
    txtTxCo->setMaxLength(Constantes().LongTxCo > 0 ? Constantes().LongTxCo : 20);
    const std::optional<QString> nif = NifEmpresaActiva();
    if (!nif) {
        m_cargaCorrecta = false;
        return;
    }
    txtNif->setText(*nif);
    // Limits in the order of txtDts: suffix 3, entity 4, office 4, a date of 10 characters as
    // dd/mm/yyyy, and for the file name the usual maximum of a QLineEdit.
    const int maximos[5] = { 3, 4, 4, 10, 32767 };
    for (int i = 0; i < 5; ++i)
        txtDts[i]->setMaxLength(maximos[i]);
    // "G" reads the remembered value; graba() calls the same functions with "P" and the new value
    // to store it.
    txtDts[0]->setText(VlrIniSubfijoPresentador(QStringLiteral("G")));
    txtDts[1]->setText(VlrIniEntidadPresentador(QStringLiteral("G")));
    txtDts[2]->setText(VlrIniOficinaPresentador(QStringLiteral("G")));
    txtDts[3]->setText(QStringLiteral("__/__/____"));
    txtDts[4]->clear();
    chkDiskBanco->setChecked(true);
    const QString archivo = QStringLiteral("Archivo: '") + RutaLocal(CarpetaRemesas()) + u'\'';
    lblNameRemesa->setText(archivo);
    lblNameRemesa->setProperty("tag", archivo);
    GnArrayFlexConfecRbosBco(m_dtsCol, QStringLiteral("G"));
    PreparaRejillaVentana(Flex1, m_dtsCol);
}

void frmConfecDkBanco::construye()
{
    frameInicial = new QFrame(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* g = new QGridLayout(frameInicial);
    // Makes a labelled field on its own row and puts it under this window's event filter, which
    // passes whatever does not come from the grid on to VentanaImpresion.
    const auto campo = [&](const char* nombre, const QString& titulo, int fila, const QString& ayuda) {
        auto* c = new QLineEdit(frameInicial);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setToolTip(ayuda);
        c->installEventFilter(this);
        g->addWidget(new QLabel(titulo, frameInicial), fila, 0);
        g->addWidget(c, fila, 1);
        return c;
    };
    txtCdAs = campo("txtCdAs", QStringLiteral(" Código del Asiento"), 0, QStringLiteral("Código del Asiento a Utilizar"));
    lblTxCdAs = EtiquetaHundida(frameInicial, QStringLiteral("lblTxCdAs"));
    lblTxCdAs->setToolTip(QStringLiteral("Descripción de la Serie del Documento a Confeccionar"));
    g->addWidget(lblTxCdAs, 0, 2);
    txtFeDoc = campo("txtFeDoc", QStringLiteral(" Fecha del Asiento"), 1, QStringLiteral("Fecha del Asiento"));
    auto* feDoc = new CampoDeFecha(txtFeDoc);
    feDoc->alEnter = [this] { txtTxCo->setFocus(); };
    feDoc->alEscape = [this] { cmdSalir->setFocus(); };
    feDoc->escapeConserva = true;
    txtTxCo = campo("txtTxCo", QStringLiteral(" Concep.Movto de Cobro"), 2,
        QStringLiteral("Indicar Concepto de los Movimientos de Cobro"));

    QFrame* botones = creaFilaBotones();
    const auto boton = [&](const char* nombre, const QString& texto, const QString& ayuda) {
        return VentanaImpresion::boton(botones, botones->layout(), nombre, texto, ayuda);
    };
    cmdNew = boton("cmdNew", QStringLiteral("&Nuevo"), QStringLiteral("Nuevo Asiento"));
    cmdGraba = boton("cmdGraba", QStringLiteral("&Grabar"), QString());
    cmdOrden = boton("cmdOrden", QStringLiteral("&Ordenar"), QString());
    cmdBusca = boton("cmdBusca", QStringLiteral("&Buscar"), QStringLiteral("Busquedas en el Campo Actual"));
    cmdAnula = boton("cmdAnula", QStringLiteral("&Anular"), QString());
    cierraFilaBotones(botones);

    creaNormas();

    sstDatos = new QTabWidget(this);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    Flex1 = CreaRejillaVentana(sstDatos, this);
    // The grid has to be added first: cambioPagina(), nuevo() by way of the mode change, and
    // graba() count on page 0 being the grid and page 1 the presenter.
    QFrame* leyenda
        = PaginaRejillaRecibos(sstDatos, QStringLiteral("Ordenantes y Domiciliaciones"), Flex1, txtClrNormal, txtClrAnu);
    txtClrActual = MuestraColorRejilla(leyenda, QStringLiteral("txtClrActual"), QStringLiteral("Actual"),
        QColor(255, 255, 0), QColor(Qt::black));
    leyenda->layout()->addWidget(txtClrActual);
    // Hidden but still needed: pintaFila() takes the row colours from the palettes of these
    // fields.
    leyenda->hide();

    auto* pag1 = new QWidget(sstDatos);
    auto* g1 = new QGridLayout(pag1);
    g1->addWidget(new QLabel(QStringLiteral("Presentador"), pag1), 0, 0);
    g1->addWidget(new QLabel(QStringLiteral("Nif del Presentador               Sufijo                  Banco donde se "
                                            "Presentará el Soporte"),
                      pag1),
        1, 0, 1, 4);
    txtNif = new QLineEdit(pag1);
    txtNif->setObjectName(QStringLiteral("txtNif"));
    txtNif->setToolTip(QStringLiteral("Indicar Número de Identificación Fiscal (NIF) del Presentador"));
    g1->addWidget(txtNif, 2, 0);
    txtPresen = new QLineEdit(pag1);
    txtPresen->setObjectName(QStringLiteral("txtPresen"));
    txtPresen->setToolTip(QStringLiteral("Nombre del Presentador"));
    g1->addWidget(txtPresen, 3, 0, 1, 4);
    const char* ayudas[5] = { "Indicar Sufijo del Presentador", "Entidad receptora del Soporte",
        "Oficina receptora del Soporte", "", "" };
    // The index is the field's identity everywhere: 0 suffix, 1 entity, 2 office, 3 due date, 4
    // file name. The help texts, the limits, the Enter chain and graba() all follow this order.
    for (int i = 0; i < 5; ++i) {
        txtDts[i] = new QLineEdit(pag1);
        txtDts[i]->setObjectName(QStringLiteral("txtDts%1").arg(i));
        txtDts[i]->setToolTip(QString::fromUtf8(ayudas[i]));
        ayudaAlPasar(txtDts[i], QString::fromUtf8(kAyudasSoporte[i]));
    }
    auto* vtoSoporte = new CampoDeFecha(txtDts[3]);
    vtoSoporte->alEnter = [this] { txtDts[4]->setFocus(); };
    vtoSoporte->alEscape = [this] { cmdUndo->setFocus(); };
    g1->addWidget(txtDts[0], 2, 1);
    g1->addWidget(new QLabel(QStringLiteral("Entidad"), pag1), 4, 0);
    g1->addWidget(txtDts[1], 4, 1);
    g1->addWidget(new QLabel(QStringLiteral("Oficina"), pag1), 4, 2);
    g1->addWidget(txtDts[2], 4, 3);
    g1->addWidget(new QLabel(QStringLiteral(" Vencimiento de TODOS los Recibos "), pag1), 5, 0);
    g1->addWidget(txtDts[3], 5, 1);
    g1->addWidget(txtDts[4], 6, 0, 1, 2);
    chkDiskBanco = new QCheckBox(QStringLiteral("ADEMÁS, GRABAR Disquete 'A' para llevar al Banco"), pag1);
    chkDiskBanco->setObjectName(QStringLiteral("chkDiskBanco"));
    g1->addWidget(chkDiskBanco, 7, 0, 1, 4);
    lblNameRemesa = new QLabel(pag1);
    lblNameRemesa->setObjectName(QStringLiteral("lblNameRemesa"));
    g1->addWidget(lblNameRemesa, 6, 2, 1, 2);
    sstDatos->addTab(pag1, QStringLiteral("Presentador y Otros Datos"));

    colocaFilas(frameInicial, botones)->addWidget(sstDatos, 1);

    connect(txtCdAs, &QLineEdit::textChanged, this, &frmConfecDkBanco::cambioCdAs);
    connect(txtNif, &QLineEdit::textChanged, this, &frmConfecDkBanco::cambioNif);
    connect(sstDatos, &QTabWidget::currentChanged, this, &frmConfecDkBanco::cambioPagina);
    connect(cmdNew, &QPushButton::clicked, this, [this] { nuevo(); });
    connect(cmdGraba, &QPushButton::clicked, this, [this] { graba(); });
    connect(cmdOrden, &QPushButton::clicked, this, &frmConfecDkBanco::ordena);
    connect(cmdBusca, &QPushButton::clicked, this, &frmConfecDkBanco::busca);
    connect(cmdUndo, &QPushButton::clicked, this, &frmConfecDkBanco::deshace);
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { cambiaMarca(fila); });
    connect(Flex1, &QTableWidget::currentCellChanged, this, &frmConfecDkBanco::entraCelda);
    // Sorting is offered only in "M" and for a selection that can be sorted, so the button is
    // judged again at each change of selection.
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, [this] {
        cmdOrden->setEnabled(m_modo == QLatin1String("M") && SeleccionOrdenableFlex(Flex1));
    });
    atajoBusca();
}

// Sets what can be used in each mode. In "P" the entry's fields, Nuevo and Salir are on and the
// pages hidden; in "M" it is the other way round, with Undo as the way back. Another state is
// remembered but leaves the controls as they are.
void frmConfecDkBanco::preparaModo(const QString& estado)
{
    m_modo = estado;
    const bool p = estado == QLatin1String("P"), m = estado == QLatin1String("M");
    if (!p && !m)
        return;
    frameInicial->setEnabled(p);
    sstDatos->setVisible(m);
    cmdNew->setEnabled(p);
    cmdSalir->setEnabled(p);
    cmdUndo->setEnabled(m);
    // Off in both modes at first: the field or grid that takes the focus, the selection and the
    // page then turn on the ones that apply.
    cmdBusca->setEnabled(false);
    cmdAnula->setEnabled(false);
    cmdOrden->setEnabled(false);
    cmdGraba->setEnabled(false);
    if (p) {
        txtCdAs->setFocus();
    } else {
        sstDatos->setCurrentIndex(0);
        // QTabWidget signals only a real change of page, so when page 0 was already the current
        // one its entry has to be run by hand. It works because m_modo was set above;
        // cambioPagina() does nothing outside "M".
        cambioPagina(0);
    }
}

// The check answers with an empty text when the code will do, else with the reason, and the label
// shows the template's description or that reason. The account it also returns is not used here;
// graba() asks for it again.
void frmConfecDkBanco::cambioCdAs()
{
    QString txAs, cdCnt;
    const QString r = ControlaAsientoRemesa(txtCdAs->text(), txAs, cdCnt);
    lblTxCdAs->setText(r.isEmpty() ? txAs : r);
    lblNormas->setText(lblTxCdAs->text());
}

void frmConfecDkBanco::cambioNif()
{
    txtPresen->setText(TextoNifDirectorio(txtNif->text()));
}

// Grabar is on only while the presenter's page is shown, so the support's data are in view before
// a run starts.
void frmConfecDkBanco::cambioPagina(int pagina)
{
    if (m_modo != QLatin1String("M"))
        return;
    if (pagina == 0) {
        Flex1->setFocus();
        cmdGraba->setEnabled(false);
        return;
    }
    cmdGraba->setEnabled(true);
    // Proposes a name only while the field is blank, so one typed before stays. It is cut from the
    // entry's date by position, which needs dd/mm/yyyy: 05/03/2024 gives Rb240305.CSB.
    if (txtDts[4]->text().isEmpty()) {
        const QString f = txtFeDoc->text();
        txtDts[4]->setText(QStringLiteral("Rb") + f.mid(8, 2) + f.mid(3, 2) + f.mid(0, 2) + QStringLiteral(".CSB"));
    }
    txtDts[0]->setFocus();
}

void frmConfecDkBanco::entraCampo(QLineEdit* c)
{
    // The date fields are already in short form: their date field puts it on entry.
    cmdBusca->setEnabled(c == txtCdAs);
    if (c == txtCdAs)
        lblNormas->setText(lblTxCdAs->text());
    else if (c == txtFeDoc)
        lblNormas->setText(QStringLiteral("Indicar Fecha del Asiento de Remesa"));
    else if (c == txtTxCo)
        lblNormas->setText(QStringLiteral("Indicar Concepto Cobro Recibo Propietario"));
    for (int i = 0; i < 5; ++i)
        if (c == txtDts[i])
            lblNormas->setText(QString::fromUtf8(kAyudasSoporte[i]));
    // Taken again at each entry, so Escape goes back to the text found on the last one and not to
    // the first value.
    c->setProperty(kInicio, c->text());
    c->selectAll();
}

// True means the key is used up here; false lets the field handle it as usual.
bool frmConfecDkBanco::teclaCampo(QLineEdit* c, QKeyEvent* k)
{
    const int key = k->key();
    if (key == Qt::Key_Backspace)
        return false;
    // The position among the support's fields, or 5 when the field is not one of them; the tests
    // on `dts` below rest on this.
    const int dts = int(std::find(std::begin(txtDts), std::end(txtDts), c) - std::begin(txtDts));
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter walks the fields in order: code, date, concept, then Nuevo, or the code again when
        // Nuevo is off. In the support's fields 0 to 3 lead to the next one, and the file name to
        // Grabar.
        QWidget* s = c == txtCdAs ? static_cast<QWidget*>(txtFeDoc)
            : c == txtFeDoc       ? static_cast<QWidget*>(txtTxCo)
            : c == txtTxCo        ? (cmdNew->isEnabled() ? static_cast<QWidget*>(cmdNew) : txtCdAs)
            : dts < 4             ? static_cast<QWidget*>(txtDts[dts + 1])
                                  : static_cast<QWidget*>(cmdGraba);
        s->setFocus();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // When EscapeCampo returns true the field is entered again, which renews its help line,
        // its stored text and its selection.
        if (EscapeCampo(
                c, c->property(kInicio).toString(), dts < 5 ? cmdUndo : cmdSalir, c == txtCdAs || dts < 5))
            entraCampo(c);
        return true;
    }
    // Keys without text, such as the arrows, and combinations with Ctrl or Alt go through
    // untouched.
    const QString t = k->text();
    if (t.isEmpty() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Suffix, entity and office take digits only; for them the capitals below do not matter.
    if (dts < 3)
        return !t.at(0).isDigit();
    // A full code ignores further keys unless all of it is selected, when typing replaces it: with
    // a limit of 2, "12" stays on pressing 3, but a selected "12" becomes "3".
    if (c == txtCdAs && c->selectedText() != c->text() && c->text().size() >= c->maxLength())
        return true;
    // A small letter is swallowed and its capital inserted in its place, which also replaces a
    // selection as normal typing does. Text that has no other capital form goes through as it is.
    const QString mayus = t.toUpper();
    if (mayus != t) {
        c->insert(mayus);
        return true;
    }
    return false;
}

// Cell entry, and the grid taking the focus: tooltip, search off, status line.
void frmConfecDkBanco::entraCelda()
{
    const int c = Flex1->currentColumn();
    const QString tipo = TextoCeldaFlex(Flex1, Flex1->currentRow(), ColTipo);
    // A column without a branch here keeps the tooltip of the cell entered before.
    if (c == ColNombre)
        Flex1->setToolTip(tipo == QLatin1String("P") || tipo == QLatin1String("X") ? QStringLiteral("Nombre del Propietario")
                                                                                   : QStringLiteral("Nombre de la Finca"));
    else if (c == ColVto)
        Flex1->setToolTip(QStringLiteral("Dia Vencimiento Teorico del Recibo"));
    else if (c == ColImporte)
        Flex1->setToolTip(QStringLiteral("Importe Recibo, Impuestos Incluidos"));
    else if (c == ColError)
        Flex1->setToolTip(QStringLiteral("Descripción del Error Encontrado"));
    cmdBusca->setEnabled(false);
    totales();
}

// The grid's events are dealt with here and then go straight to QDialog, past VentanaImpresion;
// everything else takes the base window's path.
bool frmConfecDkBanco::eventFilter(QObject* o, QEvent* e)
{
    if (o == Flex1) {
        if (e->type() == QEvent::FocusIn)
            entraCelda();
        // The widths the user has dragged are picked up when the grid loses the focus.
        if (e->type() == QEvent::FocusOut)
            GuardaAnchosFlex(Flex1, m_dtsCol);
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter moves on to the presenter's page, and that change of page is what turns
                // Grabar on.
                sstDatos->setCurrentIndex(1);
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }
    return VentanaImpresion::eventFilter(o, e);
}

void frmConfecDkBanco::busca()
{
    // An empty answer leaves the typed code alone; a chosen one runs cambioCdAs() through the
    // text's signal.
    if (const QString cdAs = BuscaCodigoAsiento(QStringLiteral("Cola=0")); !cdAs.isEmpty())
        txtCdAs->setText(cdAs);
    txtCdAs->setFocus();
}

// In "M" it only goes back to "P", keeping the entry's fields, and the window stays open;
// elsewhere it closes if the question is answered so.
void frmConfecDkBanco::deshace()
{
    if (m_modo == QLatin1String("M")) {
        CambiaEstadoPantalla(QStringLiteral("P"));
        return;
    }
    if (PreguntaFinPrograma(6, 5))
        close();
}

// The checks run in the order of the fields and stop at the first that fails, putting the focus
// there and staying in "P". The code is checked here again since cambioCdAs() only shows its fault
// and does not hold the user back.
bool frmConfecDkBanco::nuevo()
{
    QString txAs, cdCnt;
    const QString r = ControlaAsientoRemesa(txtCdAs->text(), txAs, cdCnt);
    if (!r.isEmpty()) {
        lblNormas->setText(r);
        MuestraMensaje(r, vbInformation);
        txtCdAs->setFocus();
        return false;
    }
    if (!LeeFecha(txtFeDoc->text())) {
        MuestraMensaje(QStringLiteral("Indicar Fecha del Asiento de Remesa"), vbInformation);
        txtFeDoc->setFocus();
        return false;
    }
    if (!FechaDentroLimites(txtFeDoc->text(), QString())) {
        txtFeDoc->setFocus();
        return false;
    }
    if (txtTxCo->text().trimmed().isEmpty()) {
        MuestraMensaje(QStringLiteral("Indicar Concepto Movimiento y Disco"), vbInformation);
        txtTxCo->setFocus();
        return false;
    }
    setCursor(Qt::WaitCursor);
    lblNormas->setText(QStringLiteral("Busca Recibos Previamente PREPARADOS"));
    QList<FilaRemesa> f;
    const bool hay = BuscaRecibosPreparados(txtFeDoc->text(), f, m_preparados);
    // Restored before the result is looked at, so that both ways out leave the normal cursor.
    unsetCursor();
    if (!hay) {
        txtCdAs->setFocus();
        return false;
    }
    // The grid is filled before the mode changes, because entering "M" gives it the focus and
    // entraCelda() then shows totals read from its rows.
    rellena(f);
    CambiaEstadoPantalla(QStringLiteral("M"));
    return true;
}

void frmConfecDkBanco::rellena(const QList<FilaRemesa>& f)
{
    // The callback paints each row, since its colour depends on the type, error and mark already
    // written in its cells.
    RellenaFlex(Flex1, f, NumColsRemesa, ColImporte, [this](int r) { pintaFila(r); });
    if (!f.isEmpty())
        Flex1->setCurrentCell(0, ColNombre);
    // The grid gathered again on the same cell: its totals, not the search's text.
    totales();
}

// The marks the user changes live only in the grid, so totals, sorting and the run all start from
// this reading.
QList<FilaRemesa> frmConfecDkBanco::filas() const
{
    return FilasFlex(Flex1, NumColsRemesa);
}

// The first case that holds gives the colour: an error, then a row of type "F", then whether the
// row is marked. A row of type "F" with an error therefore takes the error's colour, but is still
// bold.
void frmConfecDkBanco::pintaFila(int fila)
{
    const QString carita = Constantes().DibujoCarita;
    const auto color = [](const QLineEdit* m) { return m->palette().color(QPalette::Base); };
    const bool error = !TextoCeldaFlex(Flex1, fila, ColError).isEmpty();
    const bool cabecera = TextoCeldaFlex(Flex1, fila, ColTipo) == QLatin1String("F");
    QBrush fondo;
    if (error)
        fondo = color(txtClrActual);
    else if (cabecera)
        fondo = palette().color(QPalette::Button);
    else
        fondo = color(!carita.isEmpty() && TextoCeldaFlex(Flex1, fila, ColMarca) == carita ? txtClrNormal : txtClrAnu);
    // Columns before ColNombre are left unpainted, and a missing cell is skipped.
    for (int k = ColNombre; k < NumColsRemesa; ++k)
        if (QTableWidgetItem* i = Flex1->item(fila, k)) {
            i->setBackground(fondo);
            if (cabecera) {
                QFont f = i->font();
                f.setBold(true);
                i->setFont(f);
            }
        }
}

void frmConfecDkBanco::cambiaMarca(int fila)
{
    // Only rows of type "P" can be marked or unmarked; a double click on another one just
    // refreshes the totals.
    if (fila >= 0 && fila < Flex1->rowCount() && TextoCeldaFlex(Flex1, fila, ColTipo) == QLatin1String("P")) {
        AlternaMarca(Flex1, fila, ColMarca);
        pintaFila(fila);
    }
    totales();
}

void frmConfecDkBanco::totales()
{
    lblNormas->setText(TotalesRemesa(filas(), Flex1->currentRow()));
}

void frmConfecDkBanco::ordena()
{
    cmdOrden->setEnabled(false);
    const int col = Flex1->currentColumn();
    // The rows are read, sorted and written back whole, so each mark and error text moves with its
    // row.
    rellena(OrdenaFilas(filas(), col, ClaseOrdenColumna(col, ColVto, ColImporte), ColOrden));
    Flex1->setFocus();
}

// Returns true only when the remittance was done, after which the window closes. A false leaves it
// in "M" with its data, so the user can correct them and try again.
bool frmConfecDkBanco::graba()
{
    DatosRemesa d;
    d.cdAs = txtCdAs->text();
    d.feDoc = txtFeDoc->text();
    d.txCo = txtTxCo->text();
    d.nif = txtNif->text();
    d.presentador = txtPresen->text();
    d.sufijo = txtDts[0]->text();
    d.entidad = txtDts[1]->text();
    d.oficina = txtDts[2]->text();
    d.vencimiento = txtDts[3]->text();
    d.fichero = txtDts[4]->text();
    d.disquete = chkDiskBanco->isChecked();
    d.preparados = m_preparados;
    // Names the first field that is wrong, or Ninguno. The name in d.fichero is then copied back
    // to its field, so that the user sees the one the run will use.
    const CampoRemesa campo = ControlaDatosSoporte(d);
    if (campo != CampoRemesa::Fichero && campo != CampoRemesa::Ninguno) {
        QLineEdit* foco = campo == CampoRemesa::Nif ? txtNif
            : campo == CampoRemesa::Sufijo          ? txtDts[0]
            : campo == CampoRemesa::Entidad         ? txtDts[1]
            : campo == CampoRemesa::Oficina         ? txtDts[2]
                                                    : txtDts[3];
        sstDatos->setCurrentIndex(1);
        foco->setFocus();
        return false;
    }
    if (campo == CampoRemesa::Fichero) {
        // A blank name is not copied back over what the field shows.
        if (!d.fichero.trimmed().isEmpty())
            txtDts[4]->setText(d.fichero);
        sstDatos->setCurrentIndex(1);
        txtDts[4]->setFocus();
        return false;
    }
    txtDts[4]->setText(d.fichero);
    // This second check also fills d.cdCnt, which the run needs and the screen does not keep.
    QString txAs;
    // The template changed since it was typed: the run says so and how to choose another.
    if (const QString r = ControlaAsientoRemesa(d.cdAs, txAs, d.cdCnt); !r.isEmpty()) {
        lblNormas->setText(r);
        MuestraMensaje(r + SaltosDeLinea(2) + QStringLiteral("Pulse Deshacer e indique el Asiento de la Remesa"),
            vbExclamation, r);
        return false;
    }
    QList<FilaRemesa> f = filas();
    if (!PidePermisoSoporte(f, d.fichero)) {
        // Lets pending events be handled before the page changes.
        QApplication::processEvents();
        sstDatos->setCurrentIndex(0);
        return false;
    }
    // The presenter's data become the defaults, whatever the run does.
    VlrIniSubfijoPresentador(QStringLiteral("P"), d.sufijo);
    VlrIniEntidadPresentador(QStringLiteral("P"), d.entidad);
    VlrIniOficinaPresentador(QStringLiteral("P"), d.oficina);
    sstDatos->setCurrentIndex(0);
    // Sorted first and then shown, so the grid follows the same order as the list handed to the
    // run.
    OrdenaFilasParaSoporte(f);
    rellena(f);
    // No click or key can change the grid or start a second run while this one works; there is no
    // way out of the function until it is enabled again.
    setEnabled(false);
    // Saying no to the diskette does not stop the run: it goes on without that copy, and the box
    // is unticked to match.
    if (d.disquete && !ConfirmaDisquete(d.fichero)) {
        d.disquete = false;
        chkDiskBanco->setChecked(false);
    }
    const FinRemesa r = EjecutaRemesa(d, f);
    setEnabled(true);
    if (r != FinRemesa::Hecha) {
        QApplication::processEvents();
        sstDatos->setCurrentIndex(0);
        return false;
    }
    CambiaEstadoPantalla(QStringLiteral("P"));
    close();
    return true;
}

} // namespace velmor
