/*
 * Dialog that asks for a finca, accounts, dates and filters, then prints a settlement balance and,
 * if ticked, posts it to the accounts. The constructor builds the controls and loads defaults, and
 * the first showing puts the window in its asking state. Sigue then drives the whole job: it
 * copies the controls into an EntradaBalLiq, checks it, selects the movements, asks for
 * confirmation, fills the work table, computes balances, prints and closes. m_generando is set
 * during the job and stops focus changes and a second start. Keyboard travel between fields runs
 * through eventFilter.
 */
#include "settlement/frmBalLiqLis.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/DestinoImpresion.h"
#include "layouts/FunConfImpre.h"
#include "layouts/frmConfigListaAdo.h"
#include "properties/FunKum.h"
#include "properties/FunMayoresFinca.h"
#include "settlement/FunImprePreLiq.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/PanelProceso.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// The name of a code: the text of one field of the row with that key, or why there
// is none.
struct Nombre {
    // Tells a missing row from a row whose field is NULL; nombre shows a different text for each.
    bool hay = false;
    QVariant valor;
};
// tabla, clave and campo become part of the SQL text, so they must be fixed names from the code;
// only codigo is bound as a value.
Nombre leeNombre(const Base& b, const char* tabla, const char* clave, const char* campo, const QString& codigo)
{
    Nombre n;
    auto q = Consulta(b,
        QStringLiteral("SELECT ") + QString::fromLatin1(campo) + QStringLiteral(" FROM ")
            + b.tabla(QString::fromLatin1(tabla)) + QStringLiteral(" WHERE ") + QString::fromLatin1(clave)
            + QStringLiteral(" = ?"),
        { codigo });
    if (!q) {
        // A failed query is answered like a missing row, and its error is cleared so that it does
        // not stay pending for a later message.
        LimpiaErr();
        return n;
    }
    n.hay = q->next();
    if (n.hay)
        n.valor = q->value(0);
    return n;
}

// The help of each code box on taking the focus and under the pointer.
const char* const kAyudaFoco[5] = { "Indicar Código de la Finca", "Indicar Código de la Sección",
    "Indicar Mayor Perdidas y Ganancias", "Indicar Mayor de Gastos", "Indicar Mayor de Ingresos" };
const char* const kAyudaRaton[5] = { "Indicar Código Finca", "Indicar Código Sección",
    "Indicar Mayor Perdidas y Ganancias", "Indicar Mayor de Gastos", "Indicar Mayor de Ingresos" };

} // namespace

// Builds the controls first, because the defaults are written straight into them. If the work base
// cannot be opened the constructor stops early and leaves CargaCorrecta false, on which showEvent
// closes the window.
frmBalLiqLis::frmBalLiqLis(QWidget* parent)
    : VentanaImpresion(parent)
{
    setObjectName(QStringLiteral("frmBalLiqLis"));
    setWindowTitle(QStringLiteral("Balance Liquidación en Listado"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    construye();
    ColocaFormulario(this, 0);
    if (!AbreComodosListado()) {
        CargaCorrecta = false;
        return;
    }
    CodListado = kListadoBalLiq;
    m_listado = CodListado;
    // "G" reads the stored default and "P" stores a new one, as predetermina does; the same
    // letters serve the default profit and loss account.
    ModeloListado = VlrIniModeloPredeter(CodListado, QStringLiteral("G"), QString());
    const MayoresFinca& m = Mayores();
    txtCodigo[2]->setText(VlrIniMayorPGBalLiq(QStringLiteral("G")));
    txtCodigo[3]->setText(m.MayorFinca);
    txtCodigo[4]->setText(m.MayorProvisionFondos);
    // The finca and section boxes get no text above, so they emit no textChanged; this loop is
    // what gives their labels the first prompt.
    for (int i = 0; i < 5; ++i)
        nombre(i);
    txtFecha[0]->setText(QStringLiteral("__/__/____"));
    txtFecha[1]->setText(QStringLiteral("__/__/____"));
    CargaListaModelos();
    // setChecked does not emit clicked, so this choice leaves the focus where it is. It also means
    // Entrada finds an order from the start.
    opcOrden[0]->setChecked(true);
}

frmBalLiqLis::~frmBalLiqLis() = default;

void frmBalLiqLis::construye()
{
    const auto boton = [this](QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda) {
        return VentanaImpresion::boton(padre, nullptr, nombre, texto, ayuda);
    };
    const auto casilla = [this](QWidget* padre, const QString& texto, const QString& nombre) {
        auto* c = new QCheckBox(texto, padre);
        c->setObjectName(nombre);
        // The filter brings the box's focus and key events to eventFilter, which shows its help
        // and moves the focus on.
        c->installEventFilter(this);
        return c;
    };

    frameInicial = new QGroupBox(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* vi = new QVBoxLayout(frameInicial);
    sstDatos = new QTabWidget(frameInicial);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    vi->addWidget(sstDatos);

    const char* rotulos[5] = { "Finca ", "Seccion ", "PerdGananc ", "Cód Mayor ", "Cód Mayor " };
    // Largest length of each code box, by the same index as txtCodigo: finca, section, profit and
    // loss, expenses, income. The section falls back to 3 when its length is not configured.
    const int largos[5] = { 3, Constantes().LongCdSe > 0 ? Constantes().LongCdSe : 3,
        LongTit4Kum(), LongTit4Kum(), LongTit4Kum() };
    QWidget* paginas[4];
    const char* titulos[4] = { "Datos Grales", "Gastos", "Ingresos", "Orden" };
    for (int p = 0; p < 4; ++p) {
        paginas[p] = new QWidget(sstDatos);
        sstDatos->addTab(paginas[p], QString::fromUtf8(titulos[p]));
    }
    auto* g0 = new QGridLayout(paginas[0]);
    // Creates code box i with its caption and name label in one grid row. The index ties together
    // txtCodigo, lblTxCodigo, the captions, the lengths and the help texts, so all these arrays
    // must keep the same order.
    const auto codigo = [&](int i, QWidget* padre, QGridLayout* g, int fila) {
        txtCodigo[i] = new QLineEdit(padre);
        txtCodigo[i]->setObjectName(QStringLiteral("txtCodigo%1").arg(i));
        txtCodigo[i]->setMaxLength(largos[i]);
        txtCodigo[i]->setToolTip(QStringLiteral("Codigo de la Finca"));
        ayudaAlPasar(txtCodigo[i], QString::fromUtf8(kAyudaRaton[i]));
        lblTxCodigo[i] = new QLabel(padre);
        lblTxCodigo[i]->setObjectName(QStringLiteral("lblTxCodigo%1").arg(i));
        lblTxCodigo[i]->setMinimumWidth(320);
        g->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), padre), fila, 0);
        g->addWidget(txtCodigo[i], fila, 1);
        g->addWidget(lblTxCodigo[i], fila, 2);
        // The name is looked up on every change of the text, also when busca or the constructor
        // writes it. The completion hint exists only for the first three boxes, hence the check on
        // i before indexing completar.
        connect(txtCodigo[i], &QLineEdit::textChanged, this, [this, i](const QString& t) {
            nombre(i);
            static const char* completar[3] = { "Completar Código Finca", "Completar Código Sección",
                "Completar Código Cuenta Perdidas y Ganancias" };
            if (i < 3 && !t.isEmpty())
                lblNormas->setText(QString::fromUtf8(completar[i]));
        });
    };
    codigo(0, paginas[0], g0, 0);
    codigo(1, paginas[0], g0, 1);
    codigo(2, paginas[0], g0, 2);
    chkConta = casilla(paginas[0], QStringLiteral("Contabilizar Liquidación"), QStringLiteral("chkConta"));
    g0->addWidget(chkConta, 3, 0, 1, 3);
    auto* marcoFechas = new QGroupBox(QStringLiteral(" Fecha Movtos  "), paginas[0]);
    auto* gf = new QHBoxLayout(marcoFechas);
    const char* fechas[2] = { "Desde", "Hasta" };
    for (int i = 0; i < 2; ++i) {
        txtFecha[i] = new QLineEdit(marcoFechas);
        txtFecha[i]->setObjectName(QStringLiteral("txtFecha%1").arg(i));
        txtFecha[i]->setMaxLength(10);
        txtFecha[i]->installEventFilter(this);
        gf->addWidget(new QLabel(QString::fromLatin1(fechas[i]), marcoFechas));
        gf->addWidget(txtFecha[i]);
        QLineEdit* caja = txtFecha[i];
        connect(caja, &QLineEdit::textChanged, this, [this, caja] { cambioFecha(caja); });
    }
    g0->addWidget(marcoFechas, 4, 0, 1, 3);

    const char* estados[2] = { "Pendiente", "Cancelado" };
    const char* sentidos[2] = { "Debe", "Haber" };
    // Builds the two movement pages alike: side 0 is expenses on page 1 with code box 3, side 1 is
    // income on page 2 with code box 4.
    for (int lado = 0; lado < 2; ++lado) {
        QWidget* p = paginas[1 + lado];
        auto* g = new QGridLayout(p);
        codigo(3 + lado, p, g, 0);
        auto* me = new QGroupBox(QStringLiteral(" Estado Movtos"), p);
        auto* ms = new QGroupBox(QStringLiteral(" Sentido Movtos "), p);
        auto* le = new QVBoxLayout(me);
        auto* ls = new QVBoxLayout(ms);
        for (int j = 0; j < 2; ++j) {
            // Both sides share one array, two entries each: the second box of the income side is 2
            // * 1 + 1 = 3. Entrada, eventFilter and Sigue count on this numbering.
            const int n = 2 * lado + j;
            chkEstado[n] = casilla(me, QString::fromLatin1(estados[j]), QStringLiteral("chkEstado%1").arg(n));
            chkSentido[n] = casilla(ms, QString::fromLatin1(sentidos[j]), QStringLiteral("chkSentido%1").arg(n));
            le->addWidget(chkEstado[n]);
            ls->addWidget(chkSentido[n]);
            chkSentido[n]->setChecked(true);
        }
        // Each side starts with pending movements only, and with both debit and credit ticked.
        chkEstado[2 * lado]->setChecked(true);
        g->addWidget(me, 1, 0, 1, 2);
        g->addWidget(ms, 1, 2);
    }
    // A click moves the focus on as the keys do.
    const auto siguiente = [this](QCheckBox* c, QWidget* w, int pag) {
        connect(c, &QCheckBox::clicked, this, [this, w, pag] {
            if (pag >= 0)
                pagina(pag);
            else
                foco(w);
        });
    };
    siguiente(chkEstado[1], chkSentido[0], -1);
    siguiente(chkEstado[2], chkEstado[3], -1);
    siguiente(chkEstado[3], chkSentido[2], -1);
    // Opening tab 2 also places the focus, because the currentChanged handler below puts it in the
    // income account box.
    siguiente(chkSentido[1], nullptr, 2);
    siguiente(chkSentido[2], chkSentido[3], -1);
    siguiente(chkSentido[3], nullptr, 3);
    connect(chkEstado[0], &QCheckBox::clicked, this, [this] { foco(chkEstado[1]); });
    connect(chkConta, &QCheckBox::clicked, this, [this] { foco(txtFecha[0]); });

    auto* g3 = new QGridLayout(paginas[3]);
    const char* ordenes[4] = { "Puerta", "Propietario", "Correspondencia", "Otra Direcc" };
    for (int i = 0; i < 4; ++i) {
        opcOrden[i] = new QRadioButton(QString::fromLatin1(ordenes[i]), paginas[3]);
        opcOrden[i]->setObjectName(QStringLiteral("opcOrden%1").arg(i));
        g3->addWidget(opcOrden[i], i, 0);
        connect(opcOrden[i], &QRadioButton::clicked, this, [this] { foco(cmbModelo); });
    }
    cmbModelo = new QComboBox(paginas[3]);
    cmbModelo->setObjectName(QStringLiteral("cmbModelo"));
    cmbModelo->setToolTip(QStringLiteral("Seleccionar Modelo del Listado que se desee Imprimir"));
    cmbModelo->installEventFilter(this);
    g3->addWidget(new QLabel(QStringLiteral("Modelo "), paginas[3]), 0, 1);
    g3->addWidget(cmbModelo, 0, 2);
    cmdPredetermina = boton(paginas[3], "cmdPredetermina", QStringLiteral("Predetermina Modelo ¿?"),
        QStringLiteral("Confirma los Criterios e inicia la Busqueda"));
    g3->addWidget(cmdPredetermina, 1, 1, 1, 2);
    cmdConfigLista = boton(paginas[3], "cmdConfigLista", QStringLiteral("Configurador del Listado"),
        QStringLiteral("Modifica, Anula o Genera un Modelo"));
    ayudaAlPasar(cmdConfigLista, cmdConfigLista->toolTip());
    g3->addWidget(new QLabel(QStringLiteral("Generar Nuevo Modelo, Ver"), paginas[3]), 2, 1);
    g3->addWidget(new QLabel(QStringLiteral("o Modificar uno Existente"), paginas[3]), 3, 1);
    g3->addWidget(cmdConfigLista, 2, 2, 2, 1);
    g3->addWidget(botonImpresora(paginas[3], nullptr), 4, 2);
    connect(cmbModelo, &QComboBox::currentIndexChanged, this, &frmBalLiqLis::cambioModelo);
    connect(cmdPredetermina, &QPushButton::clicked, this, &frmBalLiqLis::predetermina);
    connect(cmdConfigLista, &QPushButton::clicked, this, [this] { abreDisenador(); });
    // Gives each page its starting field whenever the tab changes, whether by the mouse or through
    // pagina. During the job it does nothing. Opening the last page reloads the models, so that
    // the list is up to date.
    connect(sstDatos, &QTabWidget::currentChanged, this, [this](int p) {
        if (m_generando)
            return;
        if (p == 0 && txtCodigo[0]->isEnabled())
            txtCodigo[0]->setFocus();
        else if (p == 1)
            txtCodigo[3]->setFocus();
        else if (p == 2)
            txtCodigo[4]->setFocus();
        else if (p == 3)
            CargaListaModelos();
    });

    frameBotones = new QFrame(this);
    frameBotones->setObjectName(QStringLiteral("frameBotones"));
    auto* vb = new QVBoxLayout(frameBotones);
    cmdSigue = boton(frameBotones, "cmdSigue", QStringLiteral("&Continuar"),
        QStringLiteral("Continua el Programa con los Datos Solicitados"));
    cmdSalir = boton(frameBotones, "cmdSalir", QStringLiteral("&Salir"), QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    cmdBusca = boton(frameBotones, "cmdBusca", QStringLiteral("&Buscar"), QStringLiteral("Busquedas en el Campo Actual"));
    vb->addWidget(cmdSigue);
    vb->addWidget(cmdSalir);
    vb->addWidget(cmdBusca);
    vb->addStretch();
    connect(cmdSigue, &QPushButton::clicked, this, &frmBalLiqLis::Sigue);
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBusca, &QPushButton::clicked, this, &frmBalLiqLis::busca);

    creaNormas()->setMinimumWidth(500);

    const PanelProceso proceso = CreaPanelProceso(this, QStringLiteral("hsb0"), false);
    sspProceso = proceso.marco;
    hsb = proceso.barra;
    AnimaPanelProceso(sspProceso, 3600);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(frameInicial);
    arriba->addWidget(frameBotones);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(lblNormas);
    v->addWidget(sspProceso);
    // The window follows the size its layout asks for and cannot be resized by hand, so it adjusts
    // when the progress panel is shown or hidden.
    v->setSizeConstraint(QLayout::SetFixedSize);
}

// Refreshes the label beside code box i with the name of the code, or with the reason there is
// none. Boxes 2, 3 and 4 share the last lookup, in Titulo.
void frmBalLiqLis::nombre(int i)
{
    const QString t = txtCodigo[i]->text();
    QLabel* l = lblTxCodigo[i];
    const Base& d = Estado().ConexionDalVex;
    if (t.isEmpty() && i <= 2) {
        static const char* vacios[3] = { "Indicar Código Finca", "Indicar Código Sección",
            "Indicar Código Cuenta Perdidas y Ganancias" };
        l->setText(QString::fromUtf8(vacios[i]));
        return;
    }
    if (i == 0) {
        // A finca needs two lookups: its code must exist in Finca, and its name is then read from
        // the account that CodigoCuentaFinca forms from the finca ledger account and the code.
        // Each can fail on its own, so each has its own text.
        if (!leeNombre(Estado().DaoBaseKum, "Finca", "CdFin", "CdFin", t).hay) {
            l->setText(QStringLiteral("Finca «") + t + QStringLiteral("» INEXISTENTE"));
            return;
        }
        const Nombre n = leeNombre(d, "Cuenta", "CdCt", "TxCt", CodigoCuentaFinca(Mayores().MayorFinca, t));
        l->setText(!n.hay           ? QStringLiteral("Desaparecida Cuenta Finca ") + t
                : n.valor.isNull() ? QStringLiteral("Cuenta Finca ") + t + QStringLiteral(" con valor NULO")
                                   : n.valor.toString());
        return;
    }
    if (i == 1) {
        const Nombre n = leeNombre(d, "Secion", "CdSe", "TxSe", t);
        l->setText(!n.hay           ? QStringLiteral("Sección «") + t + QStringLiteral("» INEXISTENTE")
                : n.valor.isNull() ? QStringLiteral("Sección ") + t + QStringLiteral(" con valor NULO")
                                   : n.valor.toString());
        return;
    }
    const Nombre n = leeNombre(d, "Titulo", "CdTi", "TxTi", t);
    l->setText(!n.hay           ? QStringLiteral("Titulo Mayor «") + t + QStringLiteral("» INEXISTENTE")
            : n.valor.isNull() ? QStringLiteral("Titulo Mayor ") + t + QStringLiteral(" con valor NULO")
                               : n.valor.toString());
}

void frmBalLiqLis::CargaListaModelos()
{
    cargaModelosImpresion();
}

std::optional<QStringList> frmBalLiqLis::modelosListado() const
{
    return ModelosImprePreLiq(CodListado);
}

void frmBalLiqLis::sinModelos()
{
    MuestraMensaje(QStringLiteral("NO EXISTE NINGUN MODELO de Listado « ") + CodListado + QStringLiteral(" »"),
        vbInformation);
}

// Stores the chosen model only if it differs from the current default, then goes on to the
// continue button. Otherwise it says so and returns to the list.
void frmBalLiqLis::predetermina()
{
    const QString m = cmbModelo->currentText();
    const QString actual = VlrIniModeloPredeter(CodListado, QStringLiteral("G"), QString());
    if (actual != m) {
        VlrIniModeloPredeter(CodListado, QStringLiteral("P"), m);
        foco(cmdSigue);
        return;
    }
    MuestraMensaje(QStringLiteral("El modelo « ") + actual + QStringLiteral(" » YA ES le predeterminado "), vbInformation);
    foco(cmbModelo);
}

// Searches for the field named in m_busca, which entraCodigo sets when a code box takes the focus
// and which is cleared on dates and check boxes. An empty m_busca means there is nothing to search
// for.
void frmBalLiqLis::busca()
{
    if (m_busca.isEmpty())
        return;
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.operador = QStringLiteral("Like");
    int caja = 0;
    if (m_busca == QLatin1String("CdFin")) {
        const QString cdFin = BuscaCodigoFinca();
        if (!cdFin.isEmpty())
            txtCodigo[0]->setText(cdFin);
        foco(txtCodigo[0]);
        return;
    }
    if (m_busca == QLatin1String("CdSec")) {
        caja = 1;
        p.tabla = QStringLiteral("Secion");
        p.campoOrden = QStringLiteral("CdSe");
        p.campos = QStringLiteral("Recno, CdSe, TxSe");
    } else {
        // The digit after the five letters of "CdTit" is the box: "CdTit3" gives 3. Text without a
        // number gives 0, which the range check below rejects before txtCodigo is indexed.
        caja = m_busca.mid(5).toInt();
        p.tabla = QStringLiteral("Titulo");
        p.campoOrden = QStringLiteral("CdTi");
        p.campos = QStringLiteral("Recno, CdTi, TxTi, ActPas, TerBan ");
        // Only titles whose code has four characters are offered.
        p.condicion = QStringLiteral(" LENGTH(TRIM(CdTi)) = 4 ");
    }
    if (caja < 1 || caja > 4)
        return;
    const qint64 recno = LanzaBuscaRecno(p);
    // The search answers with a record number, so the code itself is read back with a second
    // query. Without a positive number the box keeps its text and just gets the focus again.
    if (recno > 0) {
        const Base& d = Estado().ConexionDalVex;
        const QVariant v = ValorUnico(d,
            QStringLiteral("SELECT ") + p.campoOrden + QStringLiteral(" FROM ") + d.tabla(p.tabla)
                + QStringLiteral(" WHERE RECNO = ?"),
            { recno });
        if (v.isValid() && !v.isNull())
            txtCodigo[caja]->setText(v.toString());
        else
            LimpiaErr();
    }
    foco(txtCodigo[caja]);
}

// Does nothing for a null widget or during the job, so callers may pass the null entries of their
// tables.
void frmBalLiqLis::foco(QWidget* w)
{
    if (w && !m_generando)
        w->setFocus();
}

void frmBalLiqLis::pagina(int p)
{
    if (sstDatos->currentIndex() != p)
        sstDatos->setCurrentIndex(p);
}

// "P" makes the window ready for input and "G" locks it for the job; any other value changes
// nothing.
void frmBalLiqLis::CambiaEstadoVentana(const QString& modo)
{
    if (modo == QLatin1String("P")) {
        // Cleared before the tab is changed below: the currentChanged handler ignores changes
        // while it is set, and the finca box would not get the focus.
        m_generando = false;
        sspProceso->hide();
        frameInicial->setEnabled(true);
        frameBotones->setEnabled(true);
        cmdSalir->setEnabled(true);
        cmdSigue->setEnabled(true);
        // Disabled before the focus is placed, because entering a code box enables it again in
        // entraCodigo.
        cmdBusca->setEnabled(false);
        QApplication::processEvents();
        // Going back to tab 0 sets the focus through the currentChanged handler; if that tab is
        // already open no signal comes, so it is set here.
        if (sstDatos->currentIndex() != 0)
            sstDatos->setCurrentIndex(0);
        else
            txtCodigo[0]->setFocus();
    } else if (modo == QLatin1String("G")) {
        sspProceso->show();
        frameInicial->setEnabled(false);
        frameBotones->setEnabled(false);
        // Set before processEvents, which may deliver a click that is already waiting: Sigue then
        // finds the flag and returns.
        m_generando = true;
        QApplication::processEvents();
    }
}

// Copies the controls as they are, without checking them: dates stay as text, possibly still the
// empty mask. orden is -1 when no order is chosen and modelo is empty when the list has no
// selection.
EntradaBalLiq frmBalLiqLis::Entrada() const
{
    EntradaBalLiq e;
    e.cdFin = txtCodigo[0]->text();
    e.cdSe = txtCodigo[1]->text();
    e.mayorPG = txtCodigo[2]->text();
    e.mayorGtos = txtCodigo[3]->text();
    e.mayorIngr = txtCodigo[4]->text();
    e.fechaIni = txtFecha[0]->text();
    e.fechaFin = txtFecha[1]->text();
    for (int i = 0; i < 4; ++i) {
        e.estado[i] = chkEstado[i]->isChecked();
        e.sentido[i] = chkSentido[i]->isChecked();
    }
    e.conta = chkConta->isChecked();
    e.orden = -1;
    for (int i = 0; i < 4; ++i)
        if (opcOrden[i]->isChecked())
            e.orden = i;
    e.modelo = cmbModelo->currentIndex() >= 0 ? cmbModelo->currentText() : QString();
    return e;
}

// Up to the confirmation nothing is locked, so each check can simply return and leave the window
// usable. Once "G" is set, a failure has to go through falla, or the window would stay locked.
void frmBalLiqLis::Sigue()
{
    if (m_generando)
        return;
    EntradaBalLiq e = Entrada();
    const ControlBalLiq c = ControlaBalLiq(e);
    if (c.errorBd) {
        MuestraErrorProducido();
        return;
    }
    if (!c.pasa()) {
        MuestraMensaje(c.mensaje, vbInformation);
        // The page comes first and the field last: the tab change puts the focus on that page's
        // starting box, and foco then moves it to the field at fault.
        pagina(c.pagina);
        QApplication::processEvents();
        // c.campo indexes this table, so the order must match the numbers given by ControlaBalLiq:
        // 4 is the first date, 9 the income account, 12 the model. Entry 0 is null and moves
        // nothing.
        QWidget* campos[] = { nullptr, txtCodigo[0], txtCodigo[1], txtCodigo[2], txtFecha[0], txtFecha[1], txtCodigo[3],
            chkEstado[0], chkSentido[0], txtCodigo[4], chkEstado[2], chkSentido[2], cmbModelo };
        foco(campos[c.campo]);
        return;
    }
    // Entrada does not fill revLiq; it comes out of the check and has to be carried over for the
    // steps that follow.
    e.revLiq = c.revLiq;
    // The profit and loss account is kept as the next default only after the input has passed the
    // checks.
    VlrIniMayorPGBalLiq(QStringLiteral("P"), txtCodigo[2]->text());
    ModeloListado = e.modelo;
    lblNormas->setText(QStringLiteral("Busca Movimientos de Gastos"));
    PunteroEspera(true);
    const auto movtos = SeleccionaMovtosBalLiq(e);
    PunteroEspera(false);
    if (!movtos) {
        MuestraErrorProducido();
        return;
    }
    RsMovtos = *movtos;
    if (RsMovtos.isEmpty()) {
        MuestraMensaje(QStringLiteral("No se ha seleccionado Ningún Movimiento"), vbInformation);
        return;
    }
    const QString q = PreguntaBalLiq(RsMovtos.size());
    lblNormas->setText(q);
    // The second button, No, is the default, so Enter alone does not start the print. Any answer
    // but Yes leaves the window ready for another try.
    if (MuestraCaja(SaltosDeLinea(6) + q + SaltosDeLinea(6), vbYesNo + vbQuestion + vbDefaultButton2, q) != vbYes)
        return;

    CambiaEstadoVentana(QStringLiteral("G"));
    AvisosBalLiq avisos;
    avisos.normas = [this](const QString& t) {
        lblNormas->setText(t);
        lblNormas->repaint();
    };
    avisos.progreso = [this](int v) {
        // Values outside 0 to 100 and repeated ones are ignored. repaint draws at once, without
        // waiting for the event loop, which does not run while the job holds it.
        if (v >= 0 && v <= 100 && hsb->value() != v) {
            hsb->setValue(v);
            hsb->repaint();
        }
    };
    // Restores the pointer before showing the error and then unlocks the window. It does not end
    // Sigue, so each caller returns right after it.
    const auto falla = [this] {
        PunteroEspera(false);
        MuestraErrorProducido();
        CambiaEstadoVentana(QStringLiteral("P"));
    };
    PunteroEspera(true);
    lblNormas->setText(QStringLiteral("Genera Comodo con los Movimientos Encontrados"));
    // The order matters: CompletaComodo works on the m_comodo that GeneraComodoMovtos has filled,
    // and is skipped if that fails.
    if (!GeneraComodoMovtos(RsMovtos, e.mayorGtos, m_comodo) || !CompletaComodo(m_comodo)) {
        falla();
        return;
    }
    const auto filas = LeeComodo(m_comodo);
    // Without rows the balances are not computed and stay empty too, so the single check below
    // covers both failures.
    const auto saldos = filas ? CalculaSaldosBalLiq(e, m_comodo.TotGtos, m_comodo.TotIngr) : std::nullopt;
    if (!saldos) {
        falla();
        return;
    }
    Saldos = *saldos;
    // Yields the documents, which are sent to the printer or file by the loop further down.
    const auto listado = ImprimeLiquidaciones(e, *filas, Saldos, avisos);
    if (!listado) {
        falla();
        return;
    }
    Documentos = listado->documentos;
    // One print document per recipient, one after another; without a printer, one file.
    TandaPapel papel(QStringLiteral("BalanceLiquidacion_") + e.cdFin + u'_'
            + LeeFecha(e.fechaIni).value_or(QDate()).toString(QStringLiteral("yyMMdd")) + u'_'
            + LeeFecha(e.fechaFin).value_or(QDate()).toString(QStringLiteral("yyMMdd")),
        this);
    // The documents go into the same papel in list order, and Termina closes the run after the
    // last. For finca 012 its name is BalanceLiquidacion_012_ followed by the two dates as yyMMdd;
    // a date that cannot be read leaves its part empty.
    for (const DocumentoBalLiq& d : Documentos)
        d.documento.ImprimeEn(papel);
    papel.Termina();
    PunteroEspera(false);
    // Posting comes after the printing and uses the same movements and balances. m_generando is
    // still set, so going back to the first tab does not move the focus.
    if (e.conta) {
        sstDatos->setCurrentIndex(0);
        ContabilizaBalLiq(e, RsMovtos, Saldos.SldPeri, avisos);
    }
    // Closed whatever the posting reported: it has told its own failures.
    m_generando = false;
    accept();
}

// Runs on every showing, but only the first one prepares the window; a later one leaves its state
// alone.
void frmBalLiqLis::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!CargaCorrecta) {
        // Left to the event loop, because the dialog is still in the middle of being shown here.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    // Once the window is shown and its loop runs.
    QTimer::singleShot(0, this, [this] { CambiaEstadoVentana(QStringLiteral("P")); });
}

bool frmBalLiqLis::entraModelo()
{
    CargaListaModelos();
    return true;
}

QWidget* frmBalLiqLis::trasElegirModelo() const
{
    return m_generando ? nullptr : cmdSigue;
}

// Sees the keys that the focused control did not take; those of filtered controls are tried for
// the search key earlier, in eventFilter.
void frmBalLiqLis::keyPressEvent(QKeyEvent* e)
{
    if (!TeclaBusca(e, cmdBusca, [this] { busca(); }))
        VentanaImpresion::keyPressEvent(e);
}

// Prepares the search for code box i: m_busca is what busca uses to choose the table and the box
// to fill.
void frmBalLiqLis::entraCodigo(int i)
{
    lblNormas->setText(QString::fromUtf8(kAyudaFoco[i]));
    cmdBusca->setEnabled(true);
    m_busca = i == 0 ? QStringLiteral("CdFin") : i == 1 ? QStringLiteral("CdSec") : QStringLiteral("CdTit") + QString::number(i);
    EntraCampo(txtCodigo[i]);
}

// Returns true when the key is used up here and must not reach the box, false to let the box
// handle it.
bool frmBalLiqLis::teclaCodigo(int i, QKeyEvent* k)
{
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Indexed by box: finca leads to section, section to profit and loss, and that to the
        // posting box or, if it is not visible, to the first date. The expense and income accounts
        // lead to their first state box.
        QWidget* siguiente[5] = { txtCodigo[1], txtCodigo[2],
            chkConta->isVisible() ? static_cast<QWidget*>(chkConta) : txtFecha[0], chkEstado[0], chkEstado[2] };
        foco(siguiente[i]);
        return true;
    }
    QLineEdit* c = txtCodigo[i];
    if (k->key() == Qt::Key_Escape) {
        // Escape works in two steps: it first puts back the text kept in kEntradaCampo, and when
        // there is nothing to undo it goes to the exit button.
        const QString entrada = c->property(kEntradaCampo).toString();
        if (c->text() != entrada) {
            c->setText(entrada);
            entraCodigo(i);
        } else {
            foco(cmdSalir);
        }
        return true;
    }
    // Backspace, keys without text such as the arrows, and control characters go on to the box, so
    // editing and shortcuts keep working.
    if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    const QChar ch = k->text().at(0);
    // True swallows the key, so of the printable characters only 0 to 9 get through to the code.
    return !(ch >= u'0' && ch <= u'9');
}

bool frmBalLiqLis::teclaFecha(int i, QKeyEvent* k)
{
    QLineEdit* c = txtFecha[i];
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (i == 0)
            foco(txtFecha[1]);
        else
            pagina(1);
        return true;
    }
    const QString entrada = c->property(kEntradaCampo).toString();
    if (k->key() == Qt::Key_Escape) {
        if (c->text() != entrada)
            c->setText(entrada);
        else
            foco(cmdSalir);
        return true;
    }
    if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    // TeclaCampoFecha handles the printable key itself, so true is returned to keep the box from
    // typing it as well.
    TeclaCampoFecha(c, k->text().at(0).unicode(), entrada);
    return true;
}

// Sorts the events of the watched controls: search key first, then the model list, check boxes and
// line edits. Focus events return false, so that the control still handles them itself.
bool frmBalLiqLis::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && TeclaBusca(static_cast<QKeyEvent*>(e), cmdBusca, [this] { busca(); }))
        return true;
    muestraAyudaAlPasar(o, e);
    if (o == cmbModelo)
        return teclaModelo(e);
    if (auto* chk = qobject_cast<QCheckBox*>(o)) {
        static const char* ayudas[8] = { "Movimientos Gastos Pendientes", "Movimientos Gastos Cancelados",
            "Movimientos Ingresos Pendientes", "Movimientos Ingresos Cancelados", "Movimientos Gastos al Debe",
            "Movimientos Gastos al Haber", "Movimientos Ingresos al Debe", "Movimientos Ingresos al Haber" };
        // Numbers the eight filter boxes as in ayudas: 0 to 3 are states, 4 to 7 directions, so
        // chkSentido[2] is 6, income on the debit side. chkConta stays at -1 and is handled apart.
        int n = -1;
        for (int i = 0; i < 4; ++i) {
            if (chk == chkEstado[i])
                n = i;
            if (chk == chkSentido[i])
                n = 4 + i;
        }
        if (e->type() == QEvent::FocusIn && n >= 0) {
            lblNormas->setText(QString::fromUtf8(ayudas[n]));
            cmdBusca->setEnabled(false);
            m_busca.clear();
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (chk == chkConta) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                foco(txtFecha[0]);
                return true;
            }
            return false;
        }
        // Space must reach the box, which toggles and then emits clicked; the click connections
        // made in construye move the focus.
        if (k->key() == Qt::Key_Space)
            return false;
        // Next box by n. Entries 5 and 7 are null because those boxes are the last of their page
        // and open the next tab instead.
        QWidget* siguiente[8] = { chkEstado[1], chkSentido[0], chkEstado[3], chkSentido[2], chkSentido[1], nullptr,
            chkSentido[3], nullptr };
        if (n == 5)
            pagina(2);
        else if (n == 7)
            pagina(3);
        else if (n >= 0)
            foco(siguiente[n]);
        return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    }
    auto* c = qobject_cast<QLineEdit*>(o);
    if (!c)
        return QDialog::eventFilter(o, e);
    // Both stay at -1 for a line edit that is neither a code nor a date box; such a box gets only
    // EntraCampo on focus.
    int codigo = -1, fecha = -1;
    for (int i = 0; i < 5; ++i)
        if (c == txtCodigo[i])
            codigo = i;
    for (int i = 0; i < 2; ++i)
        if (c == txtFecha[i])
            fecha = i;
    if (e->type() == QEvent::FocusIn) {
        if (codigo >= 0) {
            entraCodigo(codigo);
            return false;
        }
        if (fecha >= 0) {
            // The date is reformatted before EntraCampo runs, so that the field is entered with
            // its text already in final form.
            const QString f = FormateaFechaCorta(c->text());
            if (f != c->text())
                c->setText(f);
            lblNormas->setText(fecha == 0 ? QStringLiteral("Indicar Fecha DESDE de los Movimientos a incluir")
                                          : QStringLiteral("Indicar Fecha HASTA de los Movimientos a incluir"));
            // Dates have no search, so the button is disabled and m_busca emptied; otherwise busca
            // would still act on the last code box.
            cmdBusca->setEnabled(false);
            m_busca.clear();
        }
        EntraCampo(c);
        return false;
    }
    if (e->type() == QEvent::FocusOut && fecha >= 0) {
        SaleCampoFecha(c);
        return false;
    }
    // Placed before the KeyPress test because it looks at events of other types too. When it
    // answers true the event goes on to the box and teclaFecha is not called.
    if (fecha >= 0 && CompletaFechaAntesDeAtajo(c, e))
        return false;
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (codigo >= 0)
        return teclaCodigo(codigo, k);
    if (fecha >= 0)
        return teclaFecha(fecha, k);
    return false;
}

} // namespace velmor
