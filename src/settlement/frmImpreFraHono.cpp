/*
 * Window that prints fee invoices from the settlement base of a chosen year. Control runs from the
 * base choice, which opens that year's base, to the invoice date and property range. The checks
 * and the selection then fill m_facturas, and generation prints exactly that list with the chosen
 * model. m_modo tells whether parameters are being entered ("P"), a selection has been confirmed
 * ("M") or generation is running ("G"). Selection must come before generation, and closing puts
 * the working year's settlement base back.
 */
#include "settlement/frmImpreFraHono.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/EleccionModelo.h"
#include "layouts/FunConfImpre.h"
#include "layouts/frmConfigDoctosAdo.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "settlement/FunImpreFraHono.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/PanelProceso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// Nothing is inserted between the parts, so PathRaizDatos must already end with its separator.
// With yy "23" the result ends in KUM\Ejer23.
QString carpetaEjercicio(const QString& yy)
{
    const EstadoSesion& e = Estado();
    return e.DiscoKum + e.PathRaizDatos + QStringLiteral("KUM\\Ejer") + yy;
}

// The company's settlement base of that year, as the window names it.
QString nombreBase(const QString& yy)
{
    // The base file is named after the active company's key inside the year folder: key "A1" and
    // year "23" give ...KUM\Ejer23\A1.db.
    return carpetaEjercicio(yy) + u'\\' + Estado().KeyEmpActiva + QStringLiteral(".db");
}

} // namespace

// The widgets must exist before the year list, the labels and the fields are filled, so construye
// runs first. The working year is preselected, which lets the user confirm without clicking the
// list.
frmImpreFraHono::frmImpreFraHono(QWidget* parent)
    : VentanaImpresion(parent)
{
    setObjectName(QStringLiteral("frmImpreFraHono"));
    setWindowTitle(QStringLiteral("Impresión de Facturas de Honorarios"));
    m_listado = kListadoFraHonor;
    construye();
    ColocaFormulario(this, 1);
    AbreComodosListado();
    for (const QString& yy : EjerciciosConLiquidaciones()) {
        auto* it = new QListWidgetItem(carpetaEjercicio(yy), FileList);
        // The item shows the whole folder, so the bare year travels in the user role. The click
        // handler and ConfirmaBaseSeleccionada read it from there instead of cutting it out of the
        // path.
        it->setData(Qt::UserRole, yy);
        if (yy == Estado().EjerDeTrabajo)
            FileList->setCurrentItem(it);
    }
    lblNameNewBase[1]->setText(nombreBase(Estado().EjerDeTrabajo));
    lblNameNewBase[0]->setText(lblNameNewBase[1]->text());
    txtFeDoc->setText(QStringLiteral("__/__/____"));
    // Both fields are still empty and have emitted no textChanged, so the two range labels need
    // these explicit calls to get their first text.
    cambioFinca(0);
    cambioFinca(1);
}

frmImpreFraHono::~frmImpreFraHono() = default;

void frmImpreFraHono::construye()
{
    frameBuscaBase = new QGroupBox(this);
    frameBuscaBase->setObjectName(QStringLiteral("frameBuscaBase"));
    auto* gb = new QVBoxLayout(frameBuscaBase);
    FileList = new QListWidget(frameBuscaBase);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setToolTip(QStringLiteral("Seleccionar Base de Datos"));
    lblNameNewBase[1] = new QLabel(frameBuscaBase);
    lblNameNewBase[1]->setObjectName(QStringLiteral("lblNameNewBase1"));
    cmdSigue = new QPushButton(QStringLiteral("&Seguir"), frameBuscaBase);
    cmdSigue->setObjectName(QStringLiteral("cmdSigue"));
    cmdSigue->setToolTip(QStringLiteral("Confirma Nombre Base Seleccionada"));
    gb->addWidget(FileList);
    gb->addWidget(lblNameNewBase[1]);
    gb->addWidget(cmdSigue);
    // A click only updates the two labels and moves the focus. The base is opened, and m_anno set,
    // when the choice is confirmed.
    connect(FileList, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        lblNameNewBase[1]->setText(nombreBase(it->data(Qt::UserRole).toString()));
        lblNameNewBase[0]->setText(lblNameNewBase[1]->text());
        cmdSigue->setFocus();
    });
    connect(cmdSigue, &QPushButton::clicked, this, [this] {
        // The date and range frame comes back only after a successful confirmation; otherwise the
        // user stays on the year list.
        if (ConfirmaBaseSeleccionada())
            ocultaEleccionBase(frameBuscaBase, frameInicial);
    });

    frameInicial = new QGroupBox(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* gi = new QGridLayout(frameInicial);
    txtFeDoc = new QLineEdit(frameInicial);
    txtFeDoc->setObjectName(QStringLiteral("txtFeDoc"));
    // Ten characters fit both the mask __/__/____ and a full date such as 31/12/2023.
    txtFeDoc->setMaxLength(10);
    txtFeDoc->installEventFilter(this);
    gi->addWidget(new QLabel(QStringLiteral(" Fecha Facturas"), frameInicial), 0, 0);
    gi->addWidget(txtFeDoc, 0, 1);
    const char* etiquetas[2] = { " Desde Finca Nº", " Hasta  Finca Nº" };
    // The index ties field, label and lambda together: 0 is the first property of the range and 1
    // the last. It is captured by value because the lambda outlives the loop.
    for (int i = 0; i < 2; ++i) {
        txtCdFin[i] = new QLineEdit(frameInicial);
        txtCdFin[i]->setObjectName(QStringLiteral("txtCdFin%1").arg(i));
        txtCdFin[i]->setMaxLength(3);
        txtCdFin[i]->installEventFilter(this);
        lblTxFin[i] = new QLabel(frameInicial);
        lblTxFin[i]->setObjectName(QStringLiteral("lblTxFin%1").arg(i));
        gi->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), frameInicial), i + 1, 0);
        gi->addWidget(txtCdFin[i], i + 1, 1);
        gi->addWidget(lblTxFin[i], i + 1, 2);
        connect(txtCdFin[i], &QLineEdit::textChanged, this, [this, i] { cambioFinca(i); });
    }
    connect(txtFeDoc, &QLineEdit::textChanged, this, [this] { cambioFecha(txtFeDoc); });
    cmdCambiaBase = new QPushButton(QStringLiteral("Cambiar Base"), frameInicial);
    cmdCambiaBase->setObjectName(QStringLiteral("cmdCambiaBase"));
    lblNameNewBase[0] = new QLabel(frameInicial);
    lblNameNewBase[0]->setObjectName(QStringLiteral("lblNameNewBase0"));
    gi->addWidget(cmdCambiaBase, 3, 0);
    gi->addWidget(lblNameNewBase[0], 3, 1, 1, 2);
    connect(cmdCambiaBase, &QPushButton::clicked, this, &frmImpreFraHono::cambiaBase);

    QFrame* botones = creaColumnaBotones(QStringLiteral("Sigue iniciando el proceso de Impresión de la Factura"), true);
    creaNormas();
    creaMarcoImpresion(QStringLiteral("Seleccionar Modelo "), QStringLiteral("Predeterminar Modelo XX"), true);
    creaProceso();
    colocaImpresion({ frameBuscaBase, frameInicial }, botones);
    // The year list starts hidden and is shown through cambiaBase, either on activation or from
    // its button.
    frameBuscaBase->hide();
}

bool frmImpreFraHono::puedeAbrir() const
{
    return Estado().BaseComodos.valida();
}

// Every activation handled here returns to parameter entry and asks for the base first, before a
// date or range can be used.
void frmImpreFraHono::alActivar()
{
    m_modo = QStringLiteral("P");
    cambiaBase();
}

// The generated view is removed first, then the working year's base is reopened, since
// ConfirmaBaseSeleccionada may have left another year open for the rest of the program.
void frmImpreFraHono::alTerminar()
{
    BorraVistaFacturasHonorarios();
    ReabreBaseLiqDeTrabajo();
}

QWidget* frmImpreFraHono::campoInicial() const
{
    return txtFeDoc;
}

QWidget* frmImpreFraHono::marcoEntrada() const
{
    return frameInicial;
}

// The list is read again when it next takes the focus.
void frmImpreFraHono::abreDisenador()
{
    AbreConfigDoctos(kListadoFraHonor.toUpper());
}

std::optional<QStringList> frmImpreFraHono::modelosListado() const
{
    return ModelosFraHonor();
}

// The move to "M" depends on the selection finding invoices and the user answering yes. In every
// other case the screen stays with the parameters.
void frmImpreFraHono::continua()
{
    if (SeleccionaFacturasHonorarios())
        PreparaPantalla(QStringLiteral("M"));
}

void frmImpreFraHono::cambiaBase()
{
    muestraEleccionBase(frameBuscaBase, frameInicial);
    FileList->setFocus();
}

// Makes the highlighted year current: takes it from the list item, opens its base and accepts it
// only if the tables can be listed and DtsGrals is among them. False keeps the year list on
// screen.
bool frmImpreFraHono::ConfirmaBaseSeleccionada()
{
    QListWidgetItem* it = FileList->currentItem();
    if (!it) {
        AvisoImpresion(QStringLiteral("La Base Seleccionada no es de la Empresa de Trabajo"));
        FileList->setFocus();
        return false;
    }
    m_anno = it->data(Qt::UserRole).toString();
    // Failing to open the settlement base is treated as fatal: the user sees the message and the
    // program is ended.
    if (!AbreBaseLiqDeFin(m_anno, false)) {
        const QString t = QStringLiteral("Imposible abrir Liquidaciones del Ejercicio ") + m_anno;
        MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(4) + QStringLiteral("Cierra Todo y Finaliza el programa")
                + SaltosDeLinea(4),
            vbCritical, t);
        TerminaPrograma();
    }
    lblNameNewBase[0]->setText(nombreBase(m_anno));
    QStringList tablas;
    if (!RellenaListaTablasMdb(Estado().DaoBaseLiqDeFin, tablas))
        return false;
    return tablas.contains(QStringLiteral("DtsGrals"), Qt::CaseInsensitive);
}

// Runs on each text change of a range field and refreshes its description. An empty field is an
// open end of the range, so it gets a fixed text and no lookup.
void frmImpreFraHono::cambioFinca(int i)
{
    // The last property follows the first: typing 12 in the first field puts 12 in the last, whose
    // own textChanged refreshes its label. A wider range must therefore be typed after the first
    // code, because changing the first again overwrites it.
    if (i == 0 && txtCdFin[1]->text() != txtCdFin[0]->text())
        txtCdFin[1]->setText(txtCdFin[0]->text());
    const QString cd = txtCdFin[i]->text();
    if (cd.isEmpty()) {
        lblTxFin[i]->setText(i == 0 ? QStringLiteral("Desde la Primera") : QStringLiteral("Desde la Última"));
        return;
    }
    const QString m = CompruebaFincaImpresion(cd);
    if (m.startsWith(QLatin1String("La Finca "))) {
        lblTxFin[i]->setText(QStringLiteral("La finca ") + cd + QStringLiteral(" ha desaparecido"));
        return;
    }
    // The not-a-number message is not shown here; the code still goes on to the account lookup.
    // Other messages replace the description at once. The comparison is by literal text, so the
    // wording must stay equal to what CompruebaFincaImpresion returns.
    if (!m.isEmpty() && m != QLatin1String("Lo indicado como Código Finca NO ES UN NÚMERO")) {
        lblTxFin[i]->setText(m);
        return;
    }
    const Base& d = Estado().ConexionDalVex;
    std::optional<QVariantList> fila;
    // The description is the title of the property's customer account, whose code is built from
    // the customer ledger and the property code. The code is bound as a parameter, not joined into
    // the SQL.
    if (fincas::PrimeraFila(d,
            QStringLiteral("SELECT TxCt FROM ") + d.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
            { CodigoCuentaFinca(Mayores().MayorClientes, cd) }, fila)
        && fila)
        lblTxFin[i]->setText(fila->value(0).toString());
    else if (m.isEmpty())
        lblTxFin[i]->setText(QStringLiteral("La finca ") + cd + QStringLiteral(" ha desaparecido"));
}

bool frmImpreFraHono::CompruebaFechaFacturas()
{
    const QString t = txtFeDoc->text();
    // An untouched mask counts as no date, with either a two or a four digit year, so it gets the
    // missing-date message rather than the invalid-date one.
    if (t.isEmpty() || t == QLatin1String("__/__/__") || t == QLatin1String("__/__/____")) {
        AvisoImpresion(QStringLiteral("Indicar Fecha de Confección de las Facturas"));
        return false;
    }
    const auto f = LeeFecha(t);
    if (!f) {
        AvisoImpresion(QStringLiteral("La Fecha de Facturas no es una Fecha Lógica"));
        return false;
    }
    // A date is a month end when the next day is the 1st. 29/02/2024 passes because it leads to 1
    // March, while 28/02/2024 leads to the 29th and is refused.
    if (f->addDays(1).day() != 1) {
        AvisoImpresion(QStringLiteral("La Fecha de Facturas no es Fin de Mes"));
        return false;
    }
    return true;
}

// Checks the date, then each filled property, then the order of the range, stopping at the first
// failure with the focus on the field to correct. Only then is the base queried. True means that
// invoices were found and the user agreed to print them.
bool frmImpreFraHono::SeleccionaFacturasHonorarios()
{
    if (!CompruebaFechaFacturas()) {
        txtFeDoc->setFocus();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        const QString cd = txtCdFin[i]->text();
        if (cd.isEmpty())
            continue;
        const QString m = CompruebaFincaImpresion(cd);
        if (!m.isEmpty()) {
            AvisoImpresion(m, 4);
            txtCdFin[i]->setFocus();
            return false;
        }
    }
    // The order matters only when both ends are given, and it is compared as numbers: as text, 9
    // would rank above 10. Equal codes are valid and select a single property.
    if (!txtCdFin[0]->text().isEmpty() && !txtCdFin[1]->text().isEmpty()
        && txtCdFin[1]->text().toInt() < txtCdFin[0]->text().toInt()) {
        AvisoImpresion(QStringLiteral("El Código de la Primera Finca es superior a la Última"), 4);
        txtCdFin[0]->setFocus();
        return false;
    }
    PunteroEspera(true);
    // The qualifier is needed because the member function has the same name and would hide the
    // free one.
    const auto r = velmor::SeleccionaFacturasHonorarios(
        LeeFecha(txtFeDoc->text()).value_or(QDate()), txtCdFin[0]->text(), txtCdFin[1]->text());
    PunteroEspera(false);
    if (!r) {
        MuestraErrorProducido();
        return false;
    }
    if (r->isEmpty()) {
        // The earlier list is dropped so that an empty result cannot leave a previous selection
        // ready to print.
        m_facturas.clear();
        AvisoImpresion(QStringLiteral("Sin Facturas de Honorarios en ese Año o Fecha"), 6);
        return false;
    }
    m_facturas = *r;
    const QString n = QString::number(r->size());
    lblNormas->setText(QStringLiteral("Encontradas <") + n + QStringLiteral("> Facturas de Honorarios"));
    const QString q = QStringLiteral("¿Imprime ") + n + QStringLiteral(" Facturas de Honorarios?");
    // No is the default button, so pressing Enter by reflex does not go on to printing.
    return MuestraCaja(SaltosDeLinea(6) + q + SaltosDeLinea(6), vbYesNo + vbQuestion + vbDefaultButton2, q) == vbYes;
}

// Generates the document for m_facturas as left by the last selection. The date is read from the
// field again here, so it has to be the one used for that selection.
void frmImpreFraHono::ListaFacturasHonorarios()
{
    // One generation at a time.
    if (!empiezaGeneracion(QStringLiteral("Genera Comodo con las Facturas a Listar")))
        return;
    PunteroEspera(true);
    const QString modelo = cmbModelo->currentText();
    AvisosImpreFraHono avisos;
    // The generator gets its links to the window as callbacks: whether to go on, where to write
    // progress text, and what to do just before the result is shown.
    avisos.sigue = [this] { return sigueGenerando(); };
    avisos.normas = [this](const QString& t) { lblNormas->setText(t); };
    avisos.antesDeVer = [this] {
        PunteroNormal();
        HScroll1->setValue(100);
        sspProceso->hide();
        frameImpresion->show();
    };
    velmor::ListaFacturasHonorarios(m_facturas, LeeFecha(txtFeDoc->text()).value_or(QDate()), modelo, avisos);
    PunteroNormal();
    terminaGeneracion();
    // Only a run still in "G" goes back to "M"; if the mode changed while generating, that change
    // is respected.
    if (m_modo == QLatin1String("G"))
        PreparaPantalla(QStringLiteral("M"));
}

void frmImpreFraHono::busca()
{
    if (m_busca < 0)
        return;
    // The index is copied before the search opens, because m_busca changes whenever another field
    // takes the focus. An empty result leaves the field as it was.
    const int i = m_busca;
    if (const QString cdFin = BuscaCodigoFinca(); !cdFin.isEmpty())
        txtCdFin[i]->setText(cdFin);
    txtCdFin[i]->setFocus();
}

void frmImpreFraHono::entraCampo(QLineEdit* c)
{
    // The date field gives -1, which disables the search button and makes busca return at once; 0
    // and 1 are the range fields.
    const int indice = c == txtCdFin[0] ? 0 : c == txtCdFin[1] ? 1 : -1;
    m_busca = indice;
    cmdBusca->setEnabled(indice >= 0);
    if (c == txtFeDoc) {
        FormateaFechaAlEntrar(c);
        lblNormas->setText(QStringLiteral("Indicar Fecha en la que se realizó la Factura de Honorarios"));
    } else {
        lblNormas->setText(indice == 0 ? QStringLiteral("Indicar Código Finca Inicial INCLUSIVE")
                                       : QStringLiteral("Indicar Código Finca Final INCLUSIVE"));
    }
    EntraCampo(c);
}

// Returns true when the key has been dealt with and must not reach the field. Enter goes from the
// date to the first property, then the last, then the continue button.
bool frmImpreFraHono::teclaCampo(QLineEdit* c, QKeyEvent* k)
{
    const int indice = c == txtCdFin[0] ? 0 : c == txtCdFin[1] ? 1 : -1;
    if (TeclaBusca(k, cmdBusca, [this] { busca(); }))
        return true;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (c == txtFeDoc)
            txtCdFin[0]->setFocus();
        else if (indice == 0)
            txtCdFin[1]->setFocus();
        else
            cmdCasiLista->setFocus();
        return true;
    }
    const QString entrada = c->property(kEntradaCampo).toString();
    if (k->key() == Qt::Key_Escape) {
        // Escape works in two steps: the first restores the text the field had on entry, and the
        // next, with nothing left to restore, moves to the undo button or, from the date or with
        // undo disabled, to exit.
        if (c->text() != entrada) {
            if (indice >= 0)
                c->setText(entrada);
            else
                FormateaFechaAlEntrar(c);
            // The restored text becomes the new reference. The date may have been reformatted, and
            // without this the next Escape could still see a difference and never leave the field.
            c->setProperty(kEntradaCampo, c->text());
            c->selectAll();
        } else {
            (c == txtFeDoc || !cmdUndo->isEnabled() ? cmdSalir : cmdUndo)->setFocus();
        }
        return true;
    }
    if (c == txtFeDoc)
        return TeclaFecha(c, k, entrada);
    const std::optional<QChar> ch = CaracterTecleado(k);
    // Property codes take digits only, so any other typed character is swallowed. Keys that
    // produce no character, such as the arrows, return false and keep their normal effect.
    return ch && !(*ch >= u'0' && *ch <= u'9');
}

} // namespace velmor
