/*
 * Finds direct-debit receipts by property, type, dates and settlement, lets the user mark them in
 * a grid, and writes the chosen ones out together with a spreadsheet. The states in m_modo are "P"
 * for the criteria, "M" for marking and "G" while writing. sigue() collects the criteria and fills
 * Flex1; graba() reads the rows back from Flex1, writes them and then makes the sheet. Events are
 * processed during the write, so m_generando guards against a second write or a close in the
 * middle, and m_sigue carries the wish to go on or stop.
 */
#include "receipts/frmSelecRbosBanco.h"

#include <QHash>

#include "shell/AbreHoja.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunExcel.h"
#include "core/FunFechas.h"
#include "shell/CampoFecha.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunKum.h"
#include "properties/FunMayoresFinca.h"
#include "properties/RejillaResumen.h"
#include "receipts/FunNorma19.h"
#include "receipts/HojaRecibosPreparados.h"
#include "receipts/VentanasRecibos.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"
#include "shell/PanelProceso.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace velmor
{

namespace
{

// Name of the dynamic property where entraCampo() keeps a field's text on entry, for Escape to
// give back in teclaCampo().
const char* const kEntrada = "valorEntrada";
// The text of a date field with nothing filled in; both dates start with it.
const QString kVacia = QStringLiteral("__/__/____");
// The help of the presenter's fields, on taking the focus and under the pointer.
const char* const kAyudasPresentador[3] = { "Sufijo del Presentador del Soporte Magnético",
    "Banco o Entidad donde se Presentará el Soporte Magnético",
    "Oficina del Banco donde se Presentará el Soporte Magnético" };

// The grid's default layout.
void GnArrayFlexSelecRbosBco(ArrayDtsCol& a, const QString& modo)
{
    GnArrayFlexDefecto(a, "007", "003", "FlexSelecRbosBco",
        { { "^|", "0300" }, { "^Recno|", "0000" }, { "^Orden|", "0000" }, { "<CodCta|", "0900" },
            { "^DiaMovto|", "0900" }, { "^TV|", "0400" }, { ">Importe  |", "0800" }, { "<TitCta|", "2600" },
            { "^CCC|", "2000" }, { "<Descrip.Error", "0800" } },
        modo);
}

} // namespace

// Builds the window and gives the criteria their starting values. Several are set through signals
// already connected, and the ones whose signal would not be sent are handled by hand.
frmSelecRbosBanco::frmSelecRbosBanco(QWidget* parent)
    : VentanaImpresion(parent)
{
    m_posicionAlCerrar = true;
    setObjectName(QStringLiteral("frmSelecRbosBanco"));
    setWindowTitle(QStringLiteral("Selecciona Recibos para el Banco"));
    // A member and not a direct call, so the way of opening the sheet can be replaced.
    // GeneraHojaRecibosPreparados() tests it before use.
    muestraHoja = [](const QString& f) { AbreHojaCalculo(f); };
    construye();
    ColocaFormulario(this, 1);
    txtCdFin->clear();
    // Called directly because clearing a box that is already empty sends no textChanged, and the
    // property's label would stay blank.
    cambioFinca();
    txtTipLiq->setText(QStringLiteral("T"));
    txtFecha[0]->setText(kVacia);
    txtFecha[1]->setText(kVacia);
    txtCdDo->setText(QString());
    // Put by hand for the same reason: an empty text in an empty box does not run the connected
    // lambda that writes this label.
    lblCdDo->setText(QStringLiteral("Cualquier Liquidacion"));
    const std::optional<QString> nif = NifEmpresaActiva();
    // Without the active company's tax id the load is marked as failed, and the presenter's data
    // and the grid's columns are not prepared.
    if (!nif) {
        m_cargaCorrecta = false;
        return;
    }
    // Also runs cambioNif(0), which fills the name beside it.
    txtNif[0]->setText(*nif);
    txtDts[0]->setText(VlrIniSubfijoPresentador(QStringLiteral("G")));
    txtDts[1]->setText(VlrIniEntidadPresentador(QStringLiteral("G")));
    txtDts[2]->setText(VlrIniOficinaPresentador(QStringLiteral("G")));
    GnArrayFlexSelecRbosBco(m_dtsCol, QStringLiteral("G"));
    PreparaRejillaVentana(Flex1, m_dtsCol);
}

// Builds the criteria frame, the two tabs, the progress panel and the buttons, and connects them
// at the end, when the pointers exist.
void frmSelecRbosBanco::construye()
{
    sspInicial = new QFrame(this);
    sspInicial->setObjectName(QStringLiteral("sspInicial"));
    auto* vi = new QVBoxLayout(sspInicial);
    auto* frameInicial = new QFrame(sspInicial);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* g = new QGridLayout(frameInicial);
    int f = 0;
    // Adds a text box in the column after its title, with its length limit and this window as
    // event filter. The box is returned so that the caller can keep it.
    const auto campo = [&](const char* nombre, const QString& titulo, int maximo, QWidget* padre, QGridLayout* l,
                           int fila, int col) {
        auto* c = new QLineEdit(padre);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setMaxLength(maximo);
        c->installEventFilter(this);
        if (!titulo.isEmpty())
            l->addWidget(new QLabel(titulo, padre), fila, col);
        l->addWidget(c, fila, col + 1);
        return c;
    };
    const auto etiqueta = [&](const char* nombre, QGridLayout* l, int fila, int col) {
        QLabel* e = EtiquetaHundida(frameInicial, QString::fromLatin1(nombre));
        l->addWidget(e, fila, col);
        return e;
    };
    const Base& kum = Estado().DaoBaseKum;
    // The code's length comes from the database field, but never below 3: a field of 5 gives 5,
    // one of 2 gives 3. Without a valid database it is 3.
    const int largoFin = kum.valida() ? std::max(TamanoCampo(kum, QStringLiteral("Finca"), QStringLiteral("CdFin")), 3) : 3;
    // f is the current row of the form. It is raised on the last widget of a row, so widgets that
    // share a row must be added before the one with f++.
    txtCdFin = campo("txtCdFin", QStringLiteral(" Cód. Finca"), largoFin, frameInicial, g, f, 0);
    txtCdFin->setFixedWidth(txtCdFin->fontMetrics().horizontalAdvance(QString(largoFin, u'M')) + 12);
    lblTxFin = etiqueta("lblTxFin", g, f++, 2);
    txtTipLiq = campo("txtTipLiq", QStringLiteral(" Tipo Liquid"), 1, frameInicial, g, f, 0);
    lblTipLiq = etiqueta("lblTipLiq", g, f++, 2);
    txtFecha[0] = campo("txtFecha0", QStringLiteral(" Desde el ..."), 10, frameInicial, g, f++, 0);
    txtFecha[1] = campo("txtFecha1", QStringLiteral(" Hasta el ...."), 10, frameInicial, g, f, 0);
    for (QLineEdit* c : txtFecha) {
        auto* fecha = new CampoDeFecha(c);
        // The next control is looked up when Enter is pressed, not now: txtCdDo and cmdSigue do
        // not exist yet at this point.
        fecha->alEnter = [this, c] { siguiente(c)->setFocus(); };
        fecha->alEscape = [this] { cmdSalir->setFocus(); };
        fecha->escapeConserva = true;
    }
    g->addWidget(new QLabel(QStringLiteral(" Ambas Inclusive "), frameInicial), f++, 2);
    // A configured length of zero or less falls back to 8.
    const int largoDo = Constantes().LongCdDo > 0 ? Constantes().LongCdDo : 8;
    txtCdDo = campo("txtCdDo", QStringLiteral(" Liquidación"), largoDo, frameInicial, g, f, 0);
    lblCdDo = etiqueta("lblCdDo", g, f++, 2);
    chkIncluidos = new QCheckBox(QStringLiteral("Incluir los Movimientos"), frameInicial);
    chkIncluidos->setObjectName(QStringLiteral("chkIncluidos"));
    chkIncluidos->setChecked(true);
    g->addWidget(chkIncluidos, f, 0, 1, 2);
    cmdSigue = new QPushButton(QStringLiteral("&Continuar"), frameInicial);
    cmdSigue->setObjectName(QStringLiteral("cmdSigue"));
    cmdSigue->setAutoDefault(false);
    g->addWidget(cmdSigue, f++, 2);
    vi->addWidget(frameInicial);

    sstDatos = new QTabWidget(sspInicial);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    Flex1 = CreaRejillaVentana(sstDatos, nullptr);
    // The two sample boxes of the legend are also the source of the row colours: pintaFila() reads
    // their palettes, so the legend and the grid cannot differ.
    QFrame* leyenda = PaginaRejillaRecibos(sstDatos, QStringLiteral("Domiciliaciones"), Flex1, txtClrNormal, txtClrAnu);
    for (QLineEdit* m : { txtClrNormal, txtClrAnu })
        m->setFocusPolicy(Qt::NoFocus);
    // Relies on the legend's layout being a QHBoxLayout, since a static cast does not check it.
    static_cast<QHBoxLayout*>(leyenda->layout())->addStretch();

    auto* pag1 = new QWidget(sstDatos);
    auto* g1 = new QGridLayout(pag1);
    g1->addWidget(new QLabel(QStringLiteral("Presentador"), pag1), 0, 0);
    g1->addWidget(new QLabel(QStringLiteral("Ordenante"), pag1), 3, 0);
    // Captions over the boxes: the tax id, suffix and bank heading, then each bank box's own.
    g1->addWidget(new QLabel(QStringLiteral("Nif del Presentador               Sufijo                  Banco donde se "
                                            "Presentará el Soporte"),
                      pag1),
        1, 1, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("Nif del Ordenante                 Sufijo                    Banco donde se "
                                            "Abonara la Remesa"),
                      pag1),
        4, 1, 1, 2);
    // Boxes 0 to 2 are the presenter's suffix, bank and branch; 3 to 7 are the orderer's suffix,
    // bank, branch, check digits and account. Both arrays follow this order, as do cambioFinca()
    // and siguiente().
    const int maximos[8] = { 3, 4, 4, 3, 4, 4, 2, 10 };
    const char* rotulos[8] = { "", "Entidad", "Oficina", "", "Entidad", "Oficina", "DC", "Nº de la Cuenta" };
    for (int i = 0; i < 2; ++i) {
        txtNif[i] = new QLineEdit(pag1);
        txtNif[i]->setObjectName(QStringLiteral("txtNif%1").arg(i));
        txtTxNif[i] = new QLineEdit(pag1);
        txtTxNif[i]->setObjectName(QStringLiteral("txtTxNif%1").arg(i));
        // Presenter on row 2 and orderer on row 5, the same rows that the loop below uses for the
        // other boxes.
        g1->addWidget(txtNif[i], 2 + 3 * i, 1);
        g1->addWidget(txtTxNif[i], 2 + 3 * i, 0);
    }
    for (int i = 0; i < 8; ++i) {
        txtDts[i] = new QLineEdit(pag1);
        txtDts[i]->setObjectName(QStringLiteral("txtDts%1").arg(i));
        txtDts[i]->setMaxLength(maximos[i]);
        txtDts[i]->setMinimumWidth(txtDts[i]->fontMetrics().horizontalAdvance(QString(maximos[i], QLatin1Char('0'))) + 14);
        txtDts[i]->installEventFilter(this);
        if (i < 3)
            ayudaAlPasar(txtDts[i], QString::fromUtf8(kAyudasPresentador[i]));
        // The first three boxes go on row 2 from column 2, the rest on row 5 from column 2 again.
        // Box 1 lands on row 2, column 3; box 5 on row 5, column 4.
        const int fila = i < 3 ? 2 : 5, col = i < 3 ? 2 + i : 2 + (i - 3);
        g1->addWidget(txtDts[i], fila, col);
        // The suffix boxes have an empty caption, because the heading above already names them and
        // a label here would cover it.
        if (*rotulos[i]) {
            auto* r = new QLabel(QString::fromUtf8(rotulos[i]), pag1);
            r->setBuddy(txtDts[i]);
            g1->addWidget(r, fila - 1, col);
        }
    }
    sstDatos->addTab(pag1, QStringLiteral("Datos Presentador y Ordenante"));
    vi->addWidget(sstDatos, 1);

    sspProceso = new QFrame(this);
    sspProceso->setObjectName(QStringLiteral("sspProceso"));
    auto* vp = new QVBoxLayout(sspProceso);
    vp->addWidget(new QLabel(QStringLiteral("Procesando ...    Espere un momento, por favor."), sspProceso));
    hsbProceso = new QScrollBar(Qt::Horizontal, sspProceso);
    hsbProceso->setObjectName(QStringLiteral("HScroll1"));
    hsbProceso->setRange(0, 100);
    vp->addWidget(hsbProceso);
    cmdStop = boton(sspProceso, vp, "cmdStop", QStringLiteral("&Parar"));
    AnimaPanelProceso(sspProceso, 3600, true);
    sspProceso->hide();

    auto* botones = new QFrame(this);
    botones->setObjectName(QStringLiteral("frameBotones"));
    auto* hb = new QHBoxLayout(botones);
    cmdMnuMntos = boton(botones, hb, "cmdMnuMntos", QStringLiteral("&Mantenimientos"));
    cmdUndo = boton(botones, hb, "cmdUndo", QStringLiteral("&Deshacer"));
    cmdBusca = boton(botones, hb, "cmdBusca", QStringLiteral("&Buscar"));
    cmdOrden = boton(botones, hb, "cmdOrden", QStringLiteral("&Ordenar"));
    cmdGraba = boton(botones, hb, "cmdGraba", QStringLiteral("&Grabar"));
    cmdSalir = boton(botones, hb, "cmdSalir", QStringLiteral("&Salir"));

    creaNormas();

    auto* v = new QVBoxLayout(this);
    v->addWidget(sspInicial, 1);
    v->addWidget(sspProceso, 1);
    v->addWidget(botones);
    v->addWidget(lblNormas);

    connect(txtCdFin, &QLineEdit::textChanged, this, &frmSelecRbosBanco::cambioFinca);
    connect(txtTipLiq, &QLineEdit::textChanged, this, &frmSelecRbosBanco::cambioTipLiq);
    connect(txtCdDo, &QLineEdit::textChanged, this, [this](const QString& t) {
        lblCdDo->setText(t.isEmpty() ? QStringLiteral("Cualquier Liquidacion") : QStringLiteral("Liquidaciones que empiezen por ") + t);
    });
    // i is captured by value, as the loop variable is gone by the time a signal arrives.
    for (int i = 0; i < 2; ++i)
        connect(txtNif[i], &QLineEdit::textChanged, this, [this, i] { cambioNif(i); });
    connect(cmdSigue, &QPushButton::clicked, this, [this] { sigue(); });
    connect(cmdGraba, &QPushButton::clicked, this, [this] { graba(); });
    connect(cmdOrden, &QPushButton::clicked, this, &frmSelecRbosBanco::ordena);
    connect(cmdBusca, &QPushButton::clicked, this, &frmSelecRbosBanco::busca);
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdUndo, &QPushButton::clicked, this, [this] { CambiaEstadoPantalla(QStringLiteral("P")); });
    connect(cmdStop, &QPushButton::clicked, this, &frmSelecRbosBanco::para);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { cambiaMarca(fila); });
    connect(Flex1, &QTableWidget::currentCellChanged, this, &frmSelecRbosBanco::entraCelda);
    // Sorting is offered only while marking, and only for a selection that
    // SeleccionOrdenableFlex() accepts.
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, [this] {
        cmdOrden->setEnabled(m_modo == QLatin1String("M") && SeleccionOrdenableFlex(Flex1));
    });
    Flex1->installEventFilter(this);
    // Each step of the bar lets waiting events through, so the panel repaints and a click on Stop
    // is seen during the write.
    connect(hsbProceso, &QScrollBar::valueChanged, this, [] { QApplication::processEvents(); });
    atajoBusca();
}

// Closing is put off and not refused: the flag set here makes graba() close the window once it has
// finished.
void frmSelecRbosBanco::closeEvent(QCloseEvent* e)
{
    // A close during the write waits until it ends.
    if (m_generando) {
        m_cierraAlAcabar = true;
        e->ignore();
        return;
    }
    VentanaImpresion::closeEvent(e);
}

// Shows, hides and enables the widgets for a state. Another value is stored but changes nothing on
// screen.
void frmSelecRbosBanco::preparaModo(const QString& estado)
{
    m_modo = estado;
    const bool p = estado == QLatin1String("P"), m = estado == QLatin1String("M"), g = estado == QLatin1String("G");
    if (!p && !m && !g)
        return;
    sspInicial->setVisible(!g);
    sspProceso->setVisible(g);
    if (p) {
        // While the criteria are entered, the presenter's tab is in view but locked. Marking opens
        // both tabs and starts on the grid.
        sstDatos->setCurrentIndex(1);
        sstDatos->setEnabled(false);
    } else if (m) {
        sstDatos->setCurrentIndex(0);
        sstDatos->setEnabled(true);
    }
    if (!g) {
        // This frame is a local variable in construye(), so it is found by its object name.
        // Changing that name there without changing it here would leave a null pointer to be used.
        findChild<QFrame*>(QStringLiteral("frameInicial"))->setEnabled(p);
        cmdSigue->setEnabled(p);
    }
    cmdBusca->setEnabled(false);
    // Leaving by the button is possible only from the criteria. From marking, the way out is
    // Deshacer.
    cmdSalir->setEnabled(p);
    cmdOrden->setEnabled(false);
    cmdUndo->setEnabled(m);
    cmdGraba->setEnabled(m);
    if (p) {
        // Ticked again on each return to "P", which includes each entry to txtCdFin through
        // entraCampo().
        chkIncluidos->setChecked(true);
        // entraCampo() asks for "P" again for this box. That ends there, because setting the focus
        // on a box that already has it sends no new event.
        txtCdFin->setFocus();
    } else if (m) {
        // An empty grid has no cell to make current.
        if (Flex1->rowCount() > 0)
            Flex1->setCurrentCell(0, SelCodCta);
        Flex1->setFocus();
    }
}

// Runs on each change of the property code. If the property is found, the orderer's boxes are
// filled from it; a null tax id or account leaves the boxes as they were. The label shows the
// result in either case.
void frmSelecRbosBanco::cambioFinca()
{
    const FincaSelec f = LeeFincaSelec(txtCdFin->text());
    if (f.hallada) {
        txtDts[3]->setText(f.sufijo);
        if (f.conCuenta) {
            if (!f.nif.isNull())
                txtNif[1]->setText(f.nif.toString());
            if (!f.ccc.isNull()) {
                // Cuts the 20 digits of the account into 4, 4, 2 and 10. For example,
                // 12345678901234567890 gives 1234, 5678, 90 and 1234567890. A shorter text leaves
                // the last boxes short or empty.
                const QString ccc = f.ccc.toString();
                txtDts[4]->setText(ccc.mid(0, 4));
                txtDts[5]->setText(ccc.mid(4, 4));
                txtDts[6]->setText(ccc.mid(8, 2));
                txtDts[7]->setText(ccc.mid(10, 10));
            }
        }
    }
    lblTxFin->setText(f.rotulo);
    lblNormas->setText(f.rotulo);
}

void frmSelecRbosBanco::cambioNif(int i)
{
    const QString nif = txtNif[i]->text();
    // An empty tax id clears the name without a lookup.
    if (nif.isEmpty()) {
        txtTxNif[i]->clear();
        return;
    }
    txtTxNif[i]->setText(TextoNifDirectorio(nif));
}

void frmSelecRbosBanco::cambioTipLiq()
{
    // An empty box gives an empty letter, which matches none of the types and so shows the list of
    // valid ones.
    const QString t = txtTipLiq->text().left(1);
    lblTipLiq->setText(t == QLatin1String("O")       ? QStringLiteral("Liquidacion Ordinaria")
            : t == QLatin1String("E")                ? QStringLiteral("Liquidacion Extraordinaria")
            : t == QLatin1String("D")                ? QStringLiteral("Liquidacion de Deposito")
            : t == QLatin1String("T")                ? QStringLiteral("Cualquier Liquidacion")
                                                     : QStringLiteral("Tipo Liquidacion: Solo 'T', 'O', 'E' y 'D'"));
}

// Prepares a field that takes the focus: state, search button, help text, and the text kept for
// Escape.
void frmSelecRbosBanco::entraCampo(QLineEdit* c)
{
    if (c == txtCdFin)
        CambiaEstadoPantalla(QStringLiteral("P"));
    // Must follow the change of state, because preparaModo() turns the search off.
    cmdBusca->setEnabled(c == txtCdFin);
    // A date is already in short form: its date field puts it on entry.
    if (c == txtFecha[0] || c == txtFecha[1]) {
        lblNormas->setText(c == txtFecha[0] ? QStringLiteral("Fecha Inicial de los Movimientos: (Vacio = desde el Inicio)")
                                            : QStringLiteral("Fecha Final de los Movimientos: (Vacio = Hasta el Final)"));
    }
    for (int i = 0; i < 3; ++i)
        if (c == txtDts[i])
            lblNormas->setText(QString::fromUtf8(kAyudasPresentador[i]));
    c->setProperty(kEntrada, c->text());
    c->selectAll();
}

// The order in which Enter walks the fields: the criteria down to Continuar, then the eight bank
// boxes down to Grabar. The loop stops at box 6 because it looks one ahead, and box 7 falls
// through to cmdGraba.
QWidget* frmSelecRbosBanco::siguiente(QLineEdit* c) const
{
    if (c == txtCdFin)
        return txtTipLiq;
    if (c == txtTipLiq)
        return txtFecha[0];
    if (c == txtFecha[0])
        return txtFecha[1];
    if (c == txtFecha[1])
        return txtCdDo;
    if (c == txtCdDo)
        return cmdSigue;
    for (int i = 0; i < 7; ++i)
        if (c == txtDts[i])
            return txtDts[i + 1];
    return cmdGraba;
}

// Decides what a key does in a text box. True means the key has been dealt with and must not reach
// the box; false leaves it to the box.
bool frmSelecRbosBanco::teclaCampo(QLineEdit* c, QKeyEvent* k)
{
    const int key = k->key();
    // Let through first, because Backspace carries a control character as its text and the digit
    // test below would swallow it.
    if (key == Qt::Key_Backspace)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        siguiente(c)->setFocus();
        return true;
    }
    const bool esDts = std::find(std::begin(txtDts), std::end(txtDts), c) != std::end(txtDts);
    if (key == Qt::Key_Escape) {
        // The bank boxes hand over cmdUndo and the criteria cmdSalir, since cmdSalir is disabled
        // while the bank boxes are in use. On true the field counts as entered again.
        if (EscapeCampo(c, c->property(kEntrada).toString(), esDts ? cmdUndo : cmdSalir,
                c != txtFecha[0] && c != txtFecha[1]))
            entraCampo(c);
        return true;
    }
    const QString t = k->text();
    // Cursor keys and shortcuts with Ctrl or Alt keep their usual effect.
    if (t.isEmpty() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // The bank boxes take digits only: a digit goes on to the box, anything else is swallowed.
    if (esDts)
        return !t.at(0).isDigit();
    const QString mayus = t.toUpper();
    // A letter outside the four types is refused and the box is left selected. Its limit is one
    // character, so the next valid key can replace what is there.
    if (c == txtTipLiq && !QStringLiteral("OTED").contains(mayus.at(0))) {
        c->selectAll();
        return true;
    }
    // A small letter is inserted as a capital and the key swallowed, so "t" gives "T" once. Text
    // already in capitals takes the normal way in.
    if (mayus != t) {
        c->insert(mayus);
        return true;
    }
    return false;
}

// Cell entry, and the grid taking the focus: tooltip, search off, status line.
void frmSelecRbosBanco::entraCelda()
{
    static const QHash<int, QString> ayudas {
        { SelCodCta, QStringLiteral("Código Cuenta") },
        { SelDiaMovto, QStringLiteral("Fecha Confección del Movimiento") },
        { SelTV, QStringLiteral("Tipo de Vencimiento = Tipo de Liquidación") },
        { SelImporte, QStringLiteral("Importe Recibo") },
        { SelTitCta, QStringLiteral("Nombre del Titular de la Cuenta que Paga el Recibo") },
        { SelCCC, QStringLiteral("CCC de la Cuenta que Paga el Recibo") },
        { SelError, QStringLiteral("Descripción del Error Encontrado") },
    };
    // A column without an entry, or no current column, keeps the tooltip of the last cell that had
    // one.
    if (const auto a = ayudas.constFind(Flex1->currentColumn()); a != ayudas.cend())
        Flex1->setToolTip(*a);
    cmdBusca->setEnabled(false);
    totales();
}

bool frmSelecRbosBanco::eventFilter(QObject* o, QEvent* e)
{
    if (o == Flex1) {
        if (e->type() == QEvent::FocusIn)
            entraCelda();
        if (e->type() == QEvent::FocusOut)
            GuardaAnchosFlex(Flex1, m_dtsCol);
        // The grid's events go straight to QDialog; the text boxes' events go to the filter of
        // VentanaImpresion.
        return QDialog::eventFilter(o, e);
    }
    return VentanaImpresion::eventFilter(o, e);
}

void frmSelecRbosBanco::busca()
{
    const QString cdFin = BuscaCodigoFinca();
    // No code picked keeps the present one. A new one runs cambioFinca() through textChanged.
    if (!cdFin.isEmpty())
        txtCdFin->setText(cdFin);
    txtCdFin->setFocus();
}

// Checks the criteria, searches, and goes on to marking if there is something to mark. On a
// refused criterion the focus goes to the field at fault, with the property code as the general
// case.
bool frmSelecRbosBanco::sigue()
{
    CriteriosSelec c;
    c.cdFin = txtCdFin->text();
    c.tipLiq = txtTipLiq->text();
    c.desde = txtFecha[0]->text();
    c.hasta = txtFecha[1]->text();
    c.cdDo = txtCdDo->text();
    c.incluidos = chkIncluidos->isChecked();
    switch (ControlaCriteriosSeleccion(c)) {
    case CampoSelec::Ninguno:
        break;
    case CampoSelec::TipLiq:
        txtTipLiq->setFocus();
        return false;
    case CampoSelec::Desde:
        txtFecha[0]->setFocus();
        return false;
    case CampoSelec::Hasta:
        txtFecha[1]->setFocus();
        return false;
    default:
        txtCdFin->setFocus();
        return false;
    }
    // The search works on a copy of the present rows, and this one is kept to tell afterwards
    // whether it changed them.
    const QList<FilaSelec> antes = filas();
    QList<FilaSelec> filas = antes;
    setCursor(Qt::WaitCursor);
    lblNormas->setText(QStringLiteral("Busca Recibos DOMICILIADOS"));
    const bool hay = BuscaRecibosDomiciliados(c, filas);
    unsetCursor();
    // A search stopped after movements were found leaves its rows in the hidden grid.
    if (hay || filas != antes)
        ponFilas(filas);
    // Nothing to mark: the window stays with the criteria and the user starts again from the
    // property code.
    if (!hay) {
        txtCdFin->setFocus();
        return false;
    }
    // Comes after the rows are in place, since "M" makes the first cell current only if there is
    // one.
    CambiaEstadoPantalla(QStringLiteral("M"));
    return true;
}

// Replaces the grid's contents. The table owns its items, so setItem() also deletes the one it
// replaces. Painting is held back until the last row is in.
void frmSelecRbosBanco::ponFilas(const QList<FilaSelec>& filas)
{
    Flex1->setUpdatesEnabled(false);
    Flex1->setRowCount(int(filas.size()));
    for (int f = 0; f < filas.size(); ++f) {
        for (int k = 0; k < NumColsSelec; ++k) {
            auto* i = new QTableWidgetItem(filas[f][k]);
            if (k == SelImporte)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Flex1->setItem(f, k, i);
        }
        // After the inner loop, because the colour depends on the mark cell of the same row.
        pintaFila(f);
    }
    Flex1->setUpdatesEnabled(true);
}

QList<FilaSelec> frmSelecRbosBanco::filas() const
{
    return FilasFlex(Flex1, NumColsSelec);
}

void frmSelecRbosBanco::pintaFila(int fila)
{
    // A row counts as marked only if the mark drawing is not empty. Without that test, an empty
    // drawing would equal the empty cell of each unmarked row. graba() makes the same test.
    const QColor fondo = TextoCeldaFlex(Flex1, fila, SelMarca) == Constantes().DibujoCarita && !Constantes().DibujoCarita.isEmpty()
        ? txtClrNormal->palette().color(QPalette::Base)
        : txtClrAnu->palette().color(QPalette::Base);
    for (int k = SelCodCta; k < NumColsSelec; ++k)
        if (QTableWidgetItem* i = Flex1->item(fila, k))
            i->setBackground(fondo);
}

void frmSelecRbosBanco::cambiaMarca(int fila)
{
    // A row with an error text cannot be marked. The status line is refreshed below even when
    // nothing changed.
    if (fila >= 0 && fila < Flex1->rowCount() && TextoCeldaFlex(Flex1, fila, SelError).isEmpty()) {
        AlternaMarca(Flex1, fila, SelMarca);
        pintaFila(fila);
    }
    totales();
}

void frmSelecRbosBanco::totales()
{
    lblNormas->setText(TotalesSeleccion(filas(), Flex1->currentRow()));
}

void frmSelecRbosBanco::ordena()
{
    cmdOrden->setEnabled(false);
    const int col = Flex1->currentColumn();
    // ClaseOrdenColumna() is told which columns hold the date and the amount, so that the sort can
    // tell them from the others.
    const QList<FilaSelec> f = OrdenaFilas(filas(), col, ClaseOrdenColumna(col, SelDiaMovto, SelImporte), SelOrden);
    Flex1->setUpdatesEnabled(false);
    // The items are reused and only their texts move, so each cell must already hold an item, as
    // ponFilas() ensures. The background stays with the item, hence the repaint of each row.
    for (int r = 0; r < f.size(); ++r) {
        for (int k = 0; k < NumColsSelec; ++k)
            Flex1->item(r, k)->setText(f[r][k]);
        pintaFila(r);
    }
    Flex1->setUpdatesEnabled(true);
    if (Flex1->rowCount() > 0)
        Flex1->setCurrentCell(0, SelCodCta);
    Flex1->setFocus();
}

// Returns 0 if a write is under way or no row is marked, otherwise the result of
// GrabaRecibosPreparados(). The sheet is made only when that is not negative and the run was not
// stopped.
int frmSelecRbosBanco::graba()
{
    if (m_generando)
        return 0; // a write is already going on
    const QList<FilaSelec> f = filas();
    const QString carita = Constantes().DibujoCarita;
    if (std::none_of(f.cbegin(), f.cend(), [&](const FilaSelec& x) { return !carita.isEmpty() && x[SelMarca] == carita; })) {
        const QString t = QStringLiteral("No se ha seleccionado ningun recibo para grabar");
        MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(4), vbExclamation, t);
        sstDatos->setCurrentIndex(0);
        return 0;
    }
    // Set again for each run, so that a stop in an earlier one does not end this one at its first
    // row.
    m_sigue = true;
    // Raised before the first event can be processed, because from then on a click or a close can
    // arrive in the middle of this method.
    m_generando = true;
    CambiaEstadoPantalla(QStringLiteral("G"));
    hsbProceso->setValue(0);
    // One more than the rows, so the last row does not yet fill the bar: with 9 rows, the first
    // gives 10 and the ninth 90.
    const int total = int(f.size()) + 1;
    const auto sigue = [&](int fila) {
        hsbProceso->setValue((fila + 1) * 100 / total);
        // Needed besides the bar's own signal, which is sent only when the percentage changes.
        // With 300 rows, many rows leave it as it was, and Stop would be seen late.
        QApplication::processEvents();
        // The bound allows a call with the number just past the last row, which has no holder's
        // name to show.
        if (fila < f.size() && f[fila][SelMarca] == carita)
            lblNormas->setText(f[fila][SelTitCta]);
        return m_sigue;
    };
    const int n = GrabaRecibosPreparados(f, txtTipLiq->text(), sigue);
    hsbProceso->setValue(100);
    // Done while still in "G", so the progress panel and Stop serve the sheet as well.
    if (n >= 0 && m_sigue)
        GeneraHojaRecibosPreparados();
    CambiaEstadoPantalla(QStringLiteral("P"));
    // Must be lowered before close() below, or closeEvent() would put the closing off again.
    m_generando = false;
    // Reads the flag and clears it in one step, so a close asked for during this run is honoured
    // once.
    if (std::exchange(m_cierraAlAcabar, false))
        close();
    return n;
}

// Asks for a file name and writes the grid's rows to a spreadsheet. It shares m_sigue with
// graba(), so the same Stop ends either part.
void frmSelecRbosBanco::GeneraHojaRecibosPreparados()
{
    lblNormas->setText(QStringLiteral("Generando Hoja Excel"));
    const QString nombre = objectName();
    // The proposed path has a folder named after the property code, and the file takes the
    // window's object name.
    const QString propuesta = Estado().DiscoKum + PathHExcelKum() + txtCdFin->text() + u'\\' + nombre + QStringLiteral(".xls");
    const QString fichero = PideNombreHojaExcel(nombre, propuesta, false);
    // Without a name no sheet is made; the receipts already written are not affected.
    if (fichero.isEmpty())
        return;
    lblNormas->setText(QStringLiteral("Rellenando Hoja Excel"));
    hsbProceso->setValue(0);
    const QList<FilaSelec> f = filas();
    const int filasRejilla = int(f.size()) + 1; // the title row too
    QString error;
    const auto sigue = [&](int fila) {
        // The last call only looks at Stop before the totals.
        if (fila < int(f.size()))
            hsbProceso->setValue((fila + 1) * 100 / filasRejilla);
        // Called for each row, so a stop is noticed even where the bar does not move.
        QApplication::processEvents();
        return m_sigue;
    };
    if (!EscribeHojaRecibosPreparados(fichero, f, QDate::currentDate(), &error, sigue,
            [this](const QString& titular) { lblNormas->setText(titular); })) {
        // A false result has two meanings, told apart by the error text: empty for a stop by the
        // user, filled for a failure, which is reported.
        if (error.isEmpty())
            return; // stopped
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("La hoja ") + fichero + SaltosDeLinea(1)
                + QStringLiteral("NO SE HA PODIDO INICIALIZAR CORRECTAMENTE.") + SaltosDeLinea(4)
                + QStringLiteral("Repetir la petición programa o proceso y ...") + SaltosDeLinea(1)
                + QStringLiteral("si persiste el error, REINICIAR EL EQUIPO.") + SaltosDeLinea(5),
            vbCritical, QStringLiteral("ERROR INICIALIZACION HOJA --> ") + fichero);
        return;
    }
    hsbProceso->setValue(100);
    // Opened only if the setting asks for it and a way to open sheets is in place.
    if (EnsenaHojaExcelKum() && muestraHoja)
        muestraHoja(fichero);
}

} // namespace velmor
