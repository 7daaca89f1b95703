/*
 * Prints preliquidations from movements prepared beforehand, in columns or as a relation of
 * expenses. CasiLista checks the key in mode "P", loads the prepared movements into m_movimientos,
 * picks the listing and moves to "M". ListaModelo then joins those movements with the data of the
 * property, generates the document with the chosen model and opens it in the preview. The calls
 * have to come in that order, and both methods test the mode before acting. The end of the code
 * lets other windows open this one, directly or through a replaceable launcher.
 */
#include "settlement/frmImprePreLiq.h"

#include "accounting/AjustesKum.h"
#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "layouts/EleccionModelo.h"
#include "layouts/FunConfImpre.h"
#include "layouts/FunVistaPrevia.h"
#include "layouts/frmConfigListaAdo.h"
#include "properties/FunMayoresFinca.h"
#include "settlement/frmVisuImprePreLiq.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

frmImprePreLiq::frmImprePreLiq(QWidget* parent)
    : VentanaImpresion(parent)
{
    setObjectName(QStringLiteral("frmImprePreLiq"));
    setWindowTitle(QStringLiteral("Impresión de Preliquidaciones"));
    construye();
    ColocaFormulario(this, 1);
    AbreComodosListado();
    txtFeDoc->setText(QStringLiteral("__/__/____"));
    // Nothing has been typed yet, so no signal has fired; these calls write the texts that belong
    // to an empty property and type.
    cambioFinca();
    lblTipLiq->setText(TextoTipoImprePreLiq(QString()));
}

frmImprePreLiq::~frmImprePreLiq() = default;

void frmImprePreLiq::construye()
{
    frameInicial = new QGroupBox(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* gi = new QGridLayout(frameInicial);
    frameTipoListado = new QGroupBox(QStringLiteral(" Imprimir en  "), frameInicial);
    frameTipoListado->setObjectName(QStringLiteral("frameTipoListado"));
    auto* gt = new QHBoxLayout(frameTipoListado);
    const char* tipos[2] = { "Columnas", "Relación" };
    for (int i = 0; i < 2; ++i) {
        opcTipoListado[i] = new QRadioButton(QString::fromUtf8(tipos[i]), frameTipoListado);
        opcTipoListado[i]->setObjectName(QStringLiteral("opcTipoListado%1").arg(i));
        gt->addWidget(opcTipoListado[i]);
        // clicked answers the user and not a setChecked from code, so preparing the screen does
        // not move the focus. The button can take it only while visible.
        connect(opcTipoListado[i], &QRadioButton::clicked, this, [this] {
            if (cmdCasiLista->isVisible())
                cmdCasiLista->setFocus();
        });
    }
    gi->addWidget(frameTipoListado, 0, 0, 1, 3);
    // Builds one row: caption, field and, if named, a label beside it. Field and label are passed
    // as references to pointers, so the lambda fills the members directly.
    const auto campo = [&](int fila, const QString& rotulo, QLineEdit*& caja, const char* nombre, int largo,
                           const QString& ayuda, QLabel*& etiqueta, const char* nombreEtiqueta) {
        caja = new QLineEdit(frameInicial);
        caja->setObjectName(QString::fromLatin1(nombre));
        caja->setMaxLength(largo);
        caja->setToolTip(ayuda);
        // A code or a date shows whole.
        caja->setMinimumWidth(caja->fontMetrics().horizontalAdvance(
                                  largo >= 10 ? QStringLiteral("__/__/____") : QString(largo, QLatin1Char('0')))
            + 14);
        caja->installEventFilter(this);
        gi->addWidget(new QLabel(rotulo, frameInicial), fila, 0);
        gi->addWidget(caja, fila, 1);
        // The date row passes no label name, so no label is made and ninguna remains null. It
        // exists because the reference parameter needs a variable to bind to.
        if (nombreEtiqueta) {
            etiqueta = new QLabel(frameInicial);
            etiqueta->setObjectName(QString::fromLatin1(nombreEtiqueta));
            // Room for an account title.
            etiqueta->setMinimumWidth(etiqueta->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('N'))));
            gi->addWidget(etiqueta, fila, 2);
        }
    };
    QLabel* ninguna = nullptr;
    campo(1, QStringLiteral(" Cód. Finca"), txtCdFin, "txtCdFin", 3, QStringLiteral("Codigo de la Finca"), lblTxFin,
        "lblTxFin");
    campo(2, QStringLiteral(" Tipo Liquid"), txtTipLiq, "txtTipLiq", 1, QStringLiteral("Numero de la Liquidacion"),
        lblTipLiq, "lblTipLiq");
    campo(3, QStringLiteral(" Fecha Liq."), txtFeDoc, "txtFeDoc", 10, QStringLiteral("Fecha del Asiento"), ninguna,
        nullptr);
    lblNdCols = new QLabel(frameInicial);
    lblNdCols->setObjectName(QStringLiteral("lblNdCols"));
    gi->addWidget(new QLabel(QStringLiteral("Columnas"), frameInicial), 4, 0);
    gi->addWidget(lblNdCols, 4, 1);
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmImprePreLiq::cambioFinca);
    connect(txtTipLiq, &QLineEdit::textChanged, this,
        [this](const QString& t) { lblTipLiq->setText(TextoTipoImprePreLiq(t)); });
    connect(txtFeDoc, &QLineEdit::textChanged, this, [this] { cambioFecha(txtFeDoc); });

    QFrame* botones = creaColumnaBotones(QStringLiteral("Sigue iniciando el proceso de Impresión"), true);
    creaNormas();
    creaMarcoImpresion(QStringLiteral("Modelo "), QStringLiteral("Predeterminar Modelo XX"), true);
    creaProceso();
    colocaImpresion({ frameInicial }, botones);
    frameImpresion->hide();
}

// The listing needs the database that the constructor tries to open with AbreComodosListado. That
// call's result is not kept, so its success is read here from the connection itself.
bool frmImprePreLiq::puedeAbrir() const
{
    return Estado().BaseComodos.valida();
}

// When the preliquidation window has already filled the key, the focus goes to the continue button
// and Enter is enough. Pending events are processed first, so that they do not take the focus away
// afterwards.
void frmImprePreLiq::alActivar()
{
    PonModoImprePreLiq(QStringLiteral("P"));
    if (LlamadoDePreliq) {
        QApplication::processEvents();
        cmdCasiLista->setFocus();
    }
}

QWidget* frmImprePreLiq::campoInicial() const
{
    return txtCdFin;
}

QWidget* frmImprePreLiq::marcoEntrada() const
{
    return frameInicial;
}

// The column count is more than display: the check and the choice of listing both read it back
// from this label.
void frmImprePreLiq::cambioFinca()
{
    const DatosFincaImprePreLiq d = DimeDatosFincaImprePreLiq(txtCdFin->text());
    lblNdCols->setText(d.ndCols);
    lblTxFin->setText(d.texto);
}

bool frmImprePreLiq::ControlaFincaImprePreLiq()
{
    ClaveImprePreLiq c;
    // Neither option ticked gives -1, which leaves it to the check to judge a missing choice.
    c.tipoListado = opcTipoListado[0]->isChecked() ? 0 : opcTipoListado[1]->isChecked() ? 1 : -1;
    c.ndCols = lblNdCols->text();
    c.cdFin = txtCdFin->text();
    c.tipo = txtTipLiq->text();
    c.fecha = txtFeDoc->text();
    // The qualifier reaches the free function that this member hides. An empty message means the
    // key is accepted.
    const RechazoImprePreLiq r = velmor::ControlaFincaImprePreLiq(c);
    if (r.mensaje.isEmpty())
        return true;
    AvisoImpresion(r.mensaje, r.deFecha ? 5 : 4);
    (r.campo == CampoImprePreLiq::FeDoc ? txtFeDoc : r.campo == CampoImprePreLiq::TipLiq ? txtTipLiq : txtCdFin)
        ->setFocus();
    return false;
}

// Takes the window from entry to the choice of model, and does nothing outside mode "P". The
// movements are searched by property alone and stay in m_movimientos until ListaModelo uses them.
// A failure and an empty result each show their own message and leave the mode as it was.
bool frmImprePreLiq::CasiLista()
{
    if (m_modo != QLatin1String("P") || !ControlaFincaImprePreLiq())
        return false;
    PunteroEspera(true);
    lblNormas->setText(QStringLiteral("Busca Movimientos Previamente PREPARADOS"));
    const FinPreparados fin = BuscaMovimientosPreparados(txtCdFin->text(), m_movimientos);
    PunteroEspera(false);
    if (fin == FinPreparados::Fallo) {
        MuestraErrorProducido();
        return false;
    }
    if (fin == FinPreparados::SinMovimientos) {
        const QString t = QStringLiteral("No existen Movimientos Preparados para PreLiquidar");
        MuestraCaja(SaltosDeLinea(4) + t + SaltosDeLinea(6), vbInformation, t);
        return false;
    }
    m_listado = ListadoImprePreLiq(opcTipoListado[1]->isChecked(), lblNdCols->text());
    PonModoImprePreLiq(QStringLiteral("M"));
    // The change of mode may not end in "M", so the result comes from the mode actually reached.
    return m_modo == QLatin1String("M");
}

bool frmImprePreLiq::ListaModelo()
{
    // One run at a time.
    if (m_modo != QLatin1String("M") || !empiezaGeneracion(QStringLiteral("Confecciona Listado de la Preliquidación")))
        return false;
    PunteroEspera(true);
    // Model, property and type are copied now because they are used again after the window has
    // gone back to "P".
    const QString modelo = cmbModelo->currentText();
    const QString cdFin = txtCdFin->text();
    const QString tipo = txtTipLiq->text();
    DatosImprePreLiq d;
    QString fallo;
    bool error = false;
    LimpiaErr();
    // A failed read comes in two kinds: with a text in fallo, which is shown as a warning, or
    // without one, which counts as an error and goes to MuestraErrorProducido. Either way nothing
    // is generated.
    if (!LeeDatosImprePreLiq(cdFin, tipo, LeeFecha(txtFeDoc->text()).value_or(QDate()), d, &fallo))
        error = fallo.isEmpty();
    // The lines come from CasiLista's search, not from this read, and go in after it so that the
    // read cannot replace them.
    d.lineas = m_movimientos.lineas;
    std::optional<ImpresionPreLiq> r;
    if (!error && fallo.isEmpty()) {
        const SigueImprePreLiq s = [this](bool cede) { return sigueGenerando(cede); };
        const ProgresoImprePreLiq barra = [this](int p) {
            HScroll1->setValue(p);
            // Painted at once, without waiting for the event loop, which may not run during the
            // generation.
            HScroll1->repaint();
        };
        if (m_listado.compare(kListadoRelGtos, Qt::CaseInsensitive) == 0) {
            r = ListaRelacionGastos(d, modelo, s, &fallo, [this](const QString& t) {
                lblNormas->setText(t);
                lblNormas->repaint();
            }, barra);
        } else {
            r = ImprimeColumnas(d, m_listado, modelo, s, &fallo, barra);
        }
    }
    // The run is closed and the pointer restored before a message box appears, on success and on
    // failure alike.
    terminaGeneracion();
    PunteroEspera(false);
    if (error)
        MuestraErrorProducido();
    else if (!fallo.isEmpty())
        MuestraCaja(SaltosDeLinea(5) + fallo + SaltosDeLinea(4), vbExclamation, fallo);
    PonModoImprePreLiq(QStringLiteral("P"));
    // No document means no preview, whether the data failed or the generation ended without a
    // result.
    if (!r)
        return false;
    // The document is named before the preview receives it. Property "012", type "O" and 31 March
    // 2024 give the key "012O20240331".
    r->documento.PonNombreImpresion(NombreImpresion(m_listado, modelo,
        cdFin.trimmed() + tipo.trimmed() + LeeFecha(txtFeDoc->text()).value_or(QDate()).toString(QStringLiteral("yyyyMMdd"))));
    AbreVistaImprePreLiq(r->documento, m_listado, modelo);
    return true;
}

void frmImprePreLiq::busca()
{
    // An empty code means nothing was chosen and the field keeps its text. The focus returns to it
    // in both cases.
    if (const QString cdFin = BuscaCodigoFinca(); !cdFin.isEmpty())
        txtCdFin->setText(cdFin);
    txtCdFin->setFocus();
}

void frmImprePreLiq::entraCampo(QLineEdit* c)
{
    cmdBusca->setEnabled(c == txtCdFin);
    if (c == txtFeDoc) {
        FormateaFechaAlEntrar(c);
        lblNormas->setText(QStringLiteral("Indicar Fecha en la que se realizó la Factura de Honorarios"));
    } else {
        lblNormas->setText(c == txtCdFin ? QStringLiteral("Indicar Código de la Finca")
                                         : QStringLiteral("Indicar Tipo de Liquidación"));
    }
    EntraCampo(c);
}

// True swallows the key, false leaves it to the field. F4 is swallowed in all three fields but
// searches only from the property. Enter moves from property to type, to date and on to
// cmdCasiLista.
bool frmImprePreLiq::teclaCampo(QLineEdit* c, QKeyEvent* k)
{
    if (k->key() == Qt::Key_F4) {
        if (c == txtCdFin)
            busca();
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        (c == txtCdFin ? static_cast<QWidget*>(txtTipLiq)
            : c == txtTipLiq ? static_cast<QWidget*>(txtFeDoc)
                             : static_cast<QWidget*>(cmdCasiLista))
            ->setFocus();
        return true;
    }
    const QString entrada = c->property(kEntradaCampo).toString();
    if (k->key() == Qt::Key_Escape) {
        if (c->text() != entrada) {
            // The first Escape restores a property or type; a date keeps the text typed and is
            // merely entered again. With the text unchanged, Escape leaves for a button.
            if (c != txtFeDoc)
                c->setText(entrada);
            entraCampo(c);
        } else {
            (c == txtFeDoc ? cmdSalir : cmdUndo)->setFocus();
        }
        return true;
    }
    if (c == txtFeDoc)
        return TeclaFecha(c, k, entrada);
    const std::optional<QChar> ch = CaracterTecleado(k);
    if (!ch)
        return false;
    if (c == txtTipLiq) {
        const QChar m = ch->toUpper();
        // Letters other than O, E and D are swallowed. The field holds one character, so a second
        // letter fits only over a selection.
        if (m == u'O' || m == u'E' || m == u'D')
            c->insert(QString(m));
        return true;
    }
    return !(*ch >= u'0' && *ch <= u'9');
}

namespace
{

// Holds the one launcher shared by the functions below, created on first use. The reference lets
// the setter replace it in place.
LanzadorImprePreLiq& lanzador()
{
    static LanzadorImprePreLiq l;
    return l;
}

} // namespace

// Installs a launcher and hands back the previous one, so a caller can put it back later. An empty
// one switches launching off.
LanzadorImprePreLiq PonLanzadorImprePreLiq(LanzadorImprePreLiq l)
{
    std::swap(lanzador(), l);
    return l;
}

void LanzaImprePreLiq(const QString& cdFin, const QString& tipo, const QString& fecha)
{
    // Without a launcher installed the request is dropped silently.
    if (lanzador())
        lanzador()(cdFin, tipo, fecha);
}

void AbreImprePreLiqDePreliq(const QString& cdFin, const QString& tipo, const QString& fecha)
{
    // The permission is asked before the window is built; a refusal leaves nothing to undo.
    if (!VerSiLanza(QStringLiteral("ImprePreLiq")))
        return;
    frmImprePreLiq w(QApplication::activeWindow());
    // Set before exec because alActivar reads it to place the focus. The window lives on the
    // stack, and exec returns only once it is closed.
    w.LlamadoDePreliq = true;
    w.txtCdFin->setText(cdFin);
    w.txtTipLiq->setText(tipo);
    w.txtFeDoc->setText(fecha);
    w.exec();
    w.LlamadoDePreliq = false;
}

} // namespace velmor
