/*
 * Collects the choices for a balance workbook on four tabs, checks them, fetches the movements and
 * has the workbook written. The constructor builds the controls and then fills them; after that
 * one event filter drives the hints, the movement between fields and the state of the search
 * button. cmdSigue_Click() takes a single snapshot of the fields and carries it through checks,
 * query, confirmation and writer, stopping at the first step that fails. The "entrada" and "busca"
 * properties hold what Escape and the search need from the last focus entry.
 */
#include "workbooks/frmBalLiqExc.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "properties/FunKum.h"
#include "layouts/VentanaImpresion.h"
#include "ledger/AbreApundter.h"
#include "shell/CampoFecha.h"
#include "shell/FunVentanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

constexpr int kPreguntaMovimientos = vbYesNo + vbQuestion + vbDefaultButton2;

// Indexed like txtCodigo: 0 property, 1 section, 2 profit and loss, 3 expenses, 4 income.
const char* const kNormasCodigo[5] = { "Indicar Código de la Finca", "Indicar Código de la Sección",
    "Indicar Mayor Perdidas y Ganancias", "Indicar Mayor de Gastos", "Indicar Mayor de Ingresos" };

// The labels, the lengths and the hints below are parallel lists indexed like txtExcel, so a
// change of order must be made in all three. Entries 0 and 6 are the titles, and eventFilter()
// exempts those two positions from the digits rule.
const char* const kEtiquetasExcel[10] = { "Titulo", "Nº Última Línea (7, 8 o 9)", "Colores:    Fondo ", "    y Letras",
    "Parciales Gastos/Ingresos   Colores:    Fondo ", "    y Letras", "Titulo", "Líneas/Hoja  (Mayor 50)",
    "Colores:    Fondo ", "    y Letras" };
const int kLargoExcel[10] = { 30, 1, 2, 2, 2, 2, 30, 2, 2, 2 };
const char* const kNormasExcel[10] = { "Titulo del Listado", "Nº de la Última Línea del Título",
    "Nº de Color del Fondo del Titulo del Listado", "Nº de Color de las Letras del Titulo del Listado",
    "Nº de Color del Fondo de los Parciales del Listado", "Nº de Color de las Letras de los Parciales del Listado",
    "Titulo en el Pie o Resumen", "Nº de la Última Línea de la Hoja", "Nº de Color del Fondo de los Totales del Listado",
    "Nº de Color de las Letras de los Totales del Listado" };
// Indexed like chkEstado, and the next list like chkSentido: 0 and 1 belong to expenses, 2 and 3
// to income.
const char* const kNormasEstado[4] = { "Movimientos Gastos Pendientes", "Movimientos Gastos Cancelados",
    "Movimientos Ingresos Pendientes", "Movimientos Ingresos Cancelados" };
const char* const kNormasSentido[4] = { "Movimientos Gastos al Debe", "Movimientos Gastos al Haber",
    "Movimientos Ingresos al Debe", "Movimientos Ingresos al Haber" };
const char* const kNormasFecha[2] = { "Indicar Fecha DESDE de los Movimientos a incluir",
    "Indicar Fecha HASTA de los Movimientos a incluir" };

// A look-up's name, or why the code designates nothing.
QString rotulo(const Base& b, const QString& tabla, const QString& clave, const QString& texto, const QString& valor,
    const QString& inexistente, const QString& nulo)
{
    // The table and column names are joined into the statement and must come from the code; the
    // typed value is bound to the placeholder. A failed query gives the same text as a missing
    // row, so the label does not tell them apart.
    auto q = Consulta(b,
        QStringLiteral("SELECT ") + texto + QStringLiteral(" FROM ") + b.tabla(tabla) + QStringLiteral(" WHERE ")
            + clave + QStringLiteral(" = ?"),
        { valor });
    if (!q || !q->next())
        return inexistente;
    return q->value(0).isNull() ? nulo : q->value(0).toString();
}

} // namespace

frmBalLiqExc::frmBalLiqExc(QWidget* parent)
    : VentanaHojaExcel(parent)
{
    setObjectName(QStringLiteral("frmBalLiqExc"));
    setWindowTitle(QStringLiteral("Balance Liquidación en Excel"));
    abreApundter = [](QWidget* padre) { AbreApundter(padre); };
    // Has to run before anything below touches a field, since the control pointers are set there.
    creaControles();
    ColocaFormulario(this, 0);
    // Without the workstation's scratch base the window closes unfilled.
    m_cierraAlActivar = !AbreComodosListado();
    // The close itself happens in showEvent(); until then the window exists with its controls but
    // without limits or initial values.
    if (m_cierraAlActivar)
        return;
    txtCodigo[0]->setMaxLength(3);
    // A configured length of zero or less falls back to three characters; a length of 5 is used as
    // it is.
    txtCodigo[1]->setMaxLength(Constantes().LongCdSe > 0 ? Constantes().LongCdSe : 3);
    for (int i = 2; i < 5; ++i)
        txtCodigo[i]->setMaxLength(LongTit4Kum());
    txtCodigo[2]->setText(VlrIniMayorPGBalLiq(QStringLiteral("G")));
    txtCodigo[3]->setText(MayorFincaKum());
    // The value held in Estado() wins; the initial value is asked for when that one is empty.
    txtCodigo[4]->setText(!Estado().MayorProvisionFondos.isEmpty() ? Estado().MayorProvisionFondos
                                                                   : VlrIniMayorProvisionFondos(QStringLiteral("G")));
    for (int i = 0; i < 2; ++i) {
        auto* f = new CampoDeFecha(txtFecha[i]);
        f->escapeSelecciona = false;
        // Enter goes from the first date to the second, and from there to the expenses tab. The
        // tab is changed first because a field on a hidden page cannot take the focus.
        f->alEnter = [this, i] {
            if (i == 0) {
                txtFecha[1]->setFocus();
            } else {
                sstDatos->setCurrentIndex(1);
                txtCodigo[3]->setFocus();
            }
        };
        f->alEscape = [this] { cmdSalir->setFocus(); };
    }
    for (int i = 0; i < 10; ++i) {
        // The limit comes before the text, so a longer stored value is cut to fit: in field 1,
        // with length 1, a stored 12 would show as 1.
        txtExcel[i]->setMaxLength(kLargoExcel[i]);
        txtExcel[i]->setText(ValorGGBalanLiquiDtsExcel(QStringLiteral("G"), i));
    }
    // The property and section fields are still empty and have emitted no change, so their labels
    // get a first text here; the call is harmless for the other three.
    for (int i = 0; i < 5; ++i)
        cambiaCodigo(i);
}

void frmBalLiqExc::creaControles()
{
    auto* raiz = new QVBoxLayout(this);
    sstDatos = new QTabWidget(this);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    raiz->addWidget(sstDatos);
    // Builds one row with its code field and name label and ties both to index i, which
    // cambiaCodigo(), the event filter and the hint list share.
    auto codigo = [this](QWidget* padre, QGridLayout* g, int fila, int i, const QString& etiqueta) {
        g->addWidget(new QLabel(etiqueta, padre), fila, 0);
        txtCodigo[i] = new QLineEdit(padre);
        txtCodigo[i]->setObjectName(QStringLiteral("txtCodigo%1").arg(i));
        txtCodigo[i]->setFixedWidth(txtCodigo[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
        lblTxCodigo[i] = new QLabel(padre);
        lblTxCodigo[i]->setObjectName(QStringLiteral("lblTxCodigo%1").arg(i));
        lblTxCodigo[i]->setMinimumWidth(320);
        g->addWidget(txtCodigo[i], fila, 1);
        g->addWidget(lblTxCodigo[i], fila, 2, 1, 2);
        txtCodigo[i]->installEventFilter(this);
        // For a filled property or section code the look-up writes to lblNormas, so no text may be
        // put in those fields until creaNormasYProceso() has run.
        connect(txtCodigo[i], &QLineEdit::textChanged, this, [this, i] { cambiaCodigo(i); });
    };
    auto caja = [this](QWidget* padre, const QString& texto, const QString& nombre) {
        auto* c = new QCheckBox(texto, padre);
        c->setObjectName(nombre);
        c->installEventFilter(this);
        // A click (or the blank) on a box goes on to the control below it.
        connect(c, &QCheckBox::clicked, this, [this, c] {
            // A click made from code can reach a box on a page that is not showing; the focus is
            // left alone then.
            if (c->isVisible())
                sigueDeCaja(c);
        });
        return c;
    };

    // Created without a parent; addTab() hands the page to the tab widget, which then owns it.
    auto* generales = new QWidget;
    auto* g0 = new QGridLayout(generales);
    codigo(generales, g0, 0, 0, QStringLiteral("Finca "));
    codigo(generales, g0, 1, 1, QStringLiteral("Seccion "));
    codigo(generales, g0, 2, 2, QStringLiteral("PerdGananc "));
    chkConta = caja(generales, QStringLiteral("Contabilizar Liquidación"), QStringLiteral("chkConta"));
    g0->addWidget(chkConta, 3, 0, 1, 3);
    auto* fechas = new QGroupBox(QStringLiteral(" Fecha Movtos  "), generales);
    auto* gf = new QGridLayout(fechas);
    for (int i = 0; i < 2; ++i) {
        gf->addWidget(new QLabel(i == 0 ? QStringLiteral("Desde") : QStringLiteral("Hasta"), fechas), i, 0);
        txtFecha[i] = new QLineEdit(fechas);
        txtFecha[i]->setObjectName(QStringLiteral("txtFecha%1").arg(i));
        txtFecha[i]->installEventFilter(this);
        gf->addWidget(txtFecha[i], i, 1);
    }
    g0->addWidget(fechas, 4, 0, 1, 3);
    sstDatos->addTab(generales, QStringLiteral("Datos Grales"));

    for (int lado = 0; lado < 2; ++lado) {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        codigo(w, g, 0, 3 + lado, QStringLiteral("Cód Mayor "));
        // Side 0 uses boxes 0 and 1 with code field 3; side 1 uses boxes 2 and 3 with code field
        // 4.
        const int i = 2 * lado;
        auto* estado = new QGroupBox(QStringLiteral(" Estado Movtos"), w);
        auto* sentido = new QGroupBox(QStringLiteral(" Sentido Movtos "), w);
        auto* ge = new QHBoxLayout(estado);
        auto* gs = new QHBoxLayout(sentido);
        chkEstado[i] = caja(estado, QStringLiteral("Pendiente"), QStringLiteral("chkEstado%1").arg(i));
        chkEstado[i + 1] = caja(estado, QStringLiteral("Cancelado"), QStringLiteral("chkEstado%1").arg(i + 1));
        chkSentido[i] = caja(sentido, QStringLiteral("Debe"), QStringLiteral("chkSentido%1").arg(i));
        chkSentido[i + 1] = caja(sentido, QStringLiteral("Haber"), QStringLiteral("chkSentido%1").arg(i + 1));
        ge->addWidget(chkEstado[i]);
        ge->addWidget(chkEstado[i + 1]);
        gs->addWidget(chkSentido[i]);
        gs->addWidget(chkSentido[i + 1]);
        g->addWidget(estado, 1, 0, 1, 3);
        g->addWidget(sentido, 2, 0, 1, 3);
        // Each side starts with pending movements in both senses, and cancelled ones left out.
        chkEstado[i]->setChecked(true);
        chkSentido[i]->setChecked(true);
        chkSentido[i + 1]->setChecked(true);
        sstDatos->addTab(w, lado == 0 ? QStringLiteral("Gastos") : QStringLiteral("Ingresos"));
    }

    auto* excel = new QWidget;
    auto* g3 = new QGridLayout(excel);
    for (int i = 0; i < 10; ++i) {
        txtExcel[i] = new QLineEdit(excel);
        txtExcel[i]->setObjectName(QStringLiteral("txtExcel%1").arg(i));
        txtExcel[i]->installEventFilter(this);
        g3->addWidget(new QLabel(QString::fromUtf8(kEtiquetasExcel[i]), excel), i, 0);
        g3->addWidget(txtExcel[i], i, 1);
    }
    sstDatos->addTab(excel, QStringLiteral("Hoja Excel"));

    auto* botones = new QHBoxLayout;
    cmdSigue = new QPushButton(this);
    cmdSigue->setObjectName(QStringLiteral("cmdSigue"));
    cmdSigue->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    cmdSigue->setToolTip(QStringLiteral("Continua el Programa con los Datos Solicitados"));
    cmdSalir = new QPushButton(this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    cmdBusca = new QPushButton(this);
    cmdBusca->setObjectName(QStringLiteral("cmdBusca"));
    cmdBusca->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdBusca->setToolTip(QStringLiteral("Busquedas en el Campo Actual"));
    botones->addWidget(cmdSigue);
    botones->addWidget(cmdBusca);
    botones->addStretch();
    botones->addWidget(cmdSalir);
    raiz->addLayout(botones);
    creaNormasYProceso(raiz);

    connect(cmdSigue, &QPushButton::clicked, this, [this] { cmdSigue_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdBusca, &QPushButton::clicked, this, [this] { cmdBusca_Click(); });
    atajoBusca([this] { cmdBusca_Click(); });
    // Responds to the user's click on a tab and not to setCurrentIndex(), so code that changes the
    // page can choose its own focus.
    connect(sstDatos, &QTabWidget::tabBarClicked, this, [this](int t) {
        // One entry for each tab, in the order they were added; a click beside the tabs gives -1
        // and is dropped by the range test.
        QWidget* foco[] = { txtCodigo[0], txtCodigo[3], txtCodigo[4], txtExcel[0] };
        // Queued because the signal arrives before the clicked page has become the current one.
        if (t >= 0 && t < 4 && foco[t]->isEnabled())
            QMetaObject::invokeMethod(foco[t], qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    });
}

// Unlike the owner windows, "G" just prepares the screen here; cmdSigue_Click() calls the writer
// itself. Any other mode does nothing.
void frmBalLiqExc::CambiaModo(const QString& modo)
{
    if (modo == QLatin1String("P")) {
        sspProceso->hide();
        sstDatos->setEnabled(true);
        cmdSalir->setEnabled(true);
        cmdSigue->setEnabled(true);
        // entraCodigo(0) enables it again at the end of this branch.
        cmdBusca->setEnabled(false);
        adjustSize();
        QApplication::processEvents();
        // The first page must be current before its field can take the focus.
        sstDatos->setCurrentIndex(0);
        txtCodigo[0]->setFocus();
        // Needed even after setFocus(), which sends no FocusIn event if the field already has the
        // focus.
        entraCodigo(0);
    } else if (modo == QLatin1String("G")) {
        sspProceso->show();
        adjustSize();
        sstDatos->setEnabled(false);
        cmdSigue->setEnabled(false);
        cmdSalir->setEnabled(false);
        cmdBusca->setEnabled(false);
        // Gives the panel a chance to appear before the writer takes over this thread.
        QApplication::processEvents();
    }
}

PeticionBalLiq frmBalLiqExc::peticion() const
{
    // Copies the fields as typed, without checking or converting them; the ControlaDatos functions
    // judge the copy. In estado and sentido the first two places are expenses and the last two
    // income.
    PeticionBalLiq p;
    p.cdFin = txtCodigo[0]->text();
    p.cdSe = txtCodigo[1]->text();
    p.mayorPyG = txtCodigo[2]->text();
    p.mayorGastos = txtCodigo[3]->text();
    p.mayorIngresos = txtCodigo[4]->text();
    p.fechaIni = txtFecha[0]->text();
    p.fechaFin = txtFecha[1]->text();
    for (int i = 0; i < 4; ++i) {
        p.estado[i] = chkEstado[i]->isChecked();
        p.sentido[i] = chkSentido[i]->isChecked();
    }
    for (int i = 0; i < 10; ++i)
        p.excel[i] = txtExcel[i]->text();
    return p;
}

void frmBalLiqExc::entraCodigo(int i)
{
    cmdBusca->setEnabled(true);
    // The tag tells cmdBusca_Click() what to search; the ledger fields add their index, so field 3
    // gives CdTit3.
    cmdBusca->setProperty("busca", i == 0 ? QStringLiteral("CdFin") : i == 1 ? QStringLiteral("CdSec") : QStringLiteral("CdTit%1").arg(i));
    txtCodigo[i]->selectAll();
    // This is the text Escape goes back to. It is stored anew at each entry, so an edit stands
    // once the field has been left and entered again.
    txtCodigo[i]->setProperty("entrada", txtCodigo[i]->text());
    lblNormas->setText(QString::fromUtf8(kNormasCodigo[i]));
}

void frmBalLiqExc::entraExcel(int i)
{
    // Leaves the search button alone; the event filter turns it off for these fields.
    txtExcel[i]->selectAll();
    txtExcel[i]->setProperty("entrada", txtExcel[i]->text());
    lblNormas->setText(QString::fromUtf8(kNormasExcel[i]));
}

void frmBalLiqExc::cambiaCodigo(int i)
{
    // Runs at each change of the text, so a half-typed code is reported as nonexistent until it is
    // complete.
    const Base& d = Estado().ConexionDalVex;
    const QString cd = txtCodigo[i]->text();
    QString t;
    if (i == 0) {
        if (cd.isEmpty()) {
            t = QStringLiteral("Indicar Código Finca");
        } else {
            lblNormas->setText(QStringLiteral("Completar Código Finca"));
            // A property is looked up twice: first in its own base, then as the account formed by
            // MayorFincaKum() followed by the code. Each missing half has its own text.
            if (!ExisteFinca(Estado().DaoBaseKum, cd))
                t = QStringLiteral("Finca «") + cd + QStringLiteral("» INEXISTENTE");
            else
                t = rotulo(d, QStringLiteral("Cuenta"), QStringLiteral("CdCt"), QStringLiteral("TxCt"), MayorFincaKum() + cd,
                    QStringLiteral("Desaparecida Cuenta Finca ") + cd,
                    QStringLiteral("Cuenta Finca ") + cd + QStringLiteral(" con valor NULO"));
        }
    } else if (i == 1) {
        if (cd.isEmpty()) {
            t = QStringLiteral("Indicar Código Sección");
        } else {
            lblNormas->setText(QStringLiteral("Completar Código Sección"));
            t = rotulo(d, QStringLiteral("Secion"), QStringLiteral("CdSe"), QStringLiteral("TxSe"), cd,
                QStringLiteral("Sección «") + cd + QStringLiteral("» INEXISTENTE"),
                QStringLiteral("Sección ") + cd + QStringLiteral(" con valor NULO"));
        }
    } else {
        // There is no separate case for an empty ledger code; it is looked up like any other
        // value.
        t = rotulo(d, QStringLiteral("Titulo"), QStringLiteral("CdTi"), QStringLiteral("TxTi"), cd,
            QStringLiteral("Titulo Mayor «") + cd + QStringLiteral("» INEXISTENTE"),
            QStringLiteral("Titulo Mayor ") + cd + QStringLiteral(" con valor NULO"));
    }
    lblTxCodigo[i]->setText(t);
}

// The control below a check box: the boxes of a side one after the other, then the
// next tab's first field.
void frmBalLiqExc::sigueDeCaja(QCheckBox* c)
{
    if (c == chkConta) {
        txtFecha[0]->setFocus();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // The tab that follows the side of box i: 2 is income, reached from expenses, and 3 is the
        // workbook page, reached from income.
        const int pestana = i < 2 ? 2 : 3;
        // From state box 0 the focus goes to state box 1, and from there to sense box 0, which is
        // i - 1. On the income side, state box 3 leads to sense box 2 in the same way.
        if (c == chkEstado[i]) {
            (i % 2 == 0 ? chkEstado[i + 1] : chkSentido[i - 1])->setFocus();
        } else if (c == chkSentido[i]) {
            if (i % 2 == 0) {
                chkSentido[i + 1]->setFocus();
            } else {
                // Sense box 1 opens tab 2 at code field 4, and sense box 3 opens tab 3 at the
                // first workbook field. The page changes first so that the field can take the
                // focus.
                sstDatos->setCurrentIndex(pestana);
                (pestana == 2 ? txtCodigo[4] : txtExcel[0])->setFocus();
            }
        }
    }
}

// Enter never reaches the window's default button: the request runs from its own
// button only.
void frmBalLiqExc::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    VentanaHojaExcel::keyPressEvent(e);
}

bool frmBalLiqExc::eventFilter(QObject* o, QEvent* e)
{
    // The key blocks return true when they have used the key, which keeps it from the control.
    // Focus events run on through the later blocks, because both the hint and the search button
    // depend on them.
    if (auto* c = qobject_cast<QCheckBox*>(o); c && e->type() == QEvent::KeyPress) {
        // Enter moves on from every box; any other character (the blank clicks the
        // box, which moves on) only from the state and sense boxes.
        auto* k = static_cast<QKeyEvent*>(e);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const QString t = k->text();
        // Space is left out because the box needs it to toggle, and Ctrl or Alt combinations so
        // that shortcuts still work.
        const bool caracter = k->key() != Qt::Key_Space && !t.isEmpty() && t.at(0).isPrint()
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (intro || (c != chkConta && caracter)) {
            sigueDeCaja(c);
            return true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // The event type is the same for every box, so one look is enough to leave the loop.
        if (e->type() != QEvent::FocusIn)
            break;
        if (o == chkEstado[i])
            lblNormas->setText(QString::fromUtf8(kNormasEstado[i]));
        else if (o == chkSentido[i])
            lblNormas->setText(QString::fromUtf8(kNormasSentido[i]));
    }
    for (int i = 0; i < 5; ++i) {
        if (o != txtCodigo[i])
            continue;
        if (e->type() == QEvent::FocusIn) {
            entraCodigo(i);
        } else if (e->type() == QEvent::Enter) {
            lblNormas->setText(i == 0 ? QStringLiteral("Indicar Código Finca")
                    : i == 1          ? QStringLiteral("Indicar Código Sección")
                                      : QString::fromUtf8(kNormasCodigo[i]));
        } else if (e->type() == QEvent::KeyPress) {
            // Where Enter leads from each code: property, section, profit and loss and then the
            // accounting box; the expenses and income codes go to the first state box of their own
            // side.
            QWidget* siguiente[] = { txtCodigo[1], txtCodigo[2], chkConta, chkEstado[0], chkEstado[2] };
            // A key that is not taken goes on to the field. The callback runs after Escape has
            // restored the text, to select it again and put the hint back.
            if (teclaCodigo(txtCodigo[i], static_cast<QKeyEvent*>(e), siguiente[i], [this, i] { entraCodigo(i); }))
                return true;
        }
    }
    for (int i = 0; i < 2; ++i)
        if (o == txtFecha[i] && e->type() == QEvent::FocusIn
            && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
            lblNormas->setText(QString::fromUtf8(kNormasFecha[i]));
    for (int i = 0; i < 10; ++i) {
        if (o != txtExcel[i])
            continue;
        // Coming back from another window is not a new entry. If 3 was changed to 5 before
        // switching away, Escape still restores 3, because entraExcel() did not store 5. The
        // exception is a field with no stored text yet, which needs its first entry.
        if (e->type() == QEvent::FocusIn
            && (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason
                || !txtExcel[i]->property("entrada").isValid())) {
            entraExcel(i);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                (i < 9 ? static_cast<QWidget*>(txtExcel[i + 1]) : cmdSigue)->setFocus();
                return true;
            }
            // The same two steps as in teclaCodigo(), repeated here because that method would
            // refuse letters in the titles.
            if (k->key() == Qt::Key_Escape) {
                const QString entrada = txtExcel[i]->property("entrada").toString();
                if (txtExcel[i]->text() != entrada) {
                    txtExcel[i]->setText(entrada);
                    entraExcel(i);
                } else {
                    cmdSalir->setFocus();
                }
                return true;
            }
            // The titles take any character; the other fields are numbers.
            const QString t = k->text();
            // Backspace, keys without printable text and Ctrl or Alt combinations skip this test
            // and reach the field.
            if (i != 0 && i != 6 && k->key() != Qt::Key_Backspace && !t.isEmpty() && t.at(0).isPrint()
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9');
        }
    }
    // Dates, workbook fields and state and sense boxes have nothing to search, so entering one
    // disables the button, and F4 with it, and empties the tag. The buttons have no filter
    // installed, so clicking the search button keeps the tag of the field just left.
    if (e->type() == QEvent::FocusIn) {
        bool sinBusca = o == txtFecha[0] || o == txtFecha[1];
        for (int i = 0; i < 10; ++i)
            sinBusca = sinBusca || o == txtExcel[i];
        for (int i = 0; i < 4; ++i)
            sinBusca = sinBusca || o == chkEstado[i] || o == chkSentido[i];
        if (sinBusca) {
            cmdBusca->setEnabled(false);
            cmdBusca->setProperty("busca", QString());
        }
    }
    return VentanaHojaExcel::eventFilter(o, e);
}

bool frmBalLiqExc::rechaza(const std::optional<FalloBalLiq>& f)
{
    // False means the check passed and the caller may go on; true means the user has been told and
    // the caller must stop.
    if (!f)
        return false;
    // A database failure belongs to no field, so neither the page nor the focus changes.
    if (f->errorBase) {
        MuestraErrorProducido();
        return true;
    }
    MuestraMensaje(f->mensaje, vbInformation);
    // The page of the faulty field is brought up and shown first, as a hidden field cannot take
    // the focus.
    if (sstDatos->currentIndex() != f->pestana) {
        sstDatos->setCurrentIndex(f->pestana);
        QApplication::processEvents();
    }
    // The fault names a group of controls and a place in it, so indice must fit that group: up to
    // 4 for codes, 1 for dates, 3 for boxes and 9 for workbook fields. Any unknown name counts as
    // a workbook field.
    QWidget* campo = nullptr;
    if (f->campo == QLatin1String("txtCodigo"))
        campo = txtCodigo[f->indice];
    else if (f->campo == QLatin1String("txtFecha"))
        campo = txtFecha[f->indice];
    else if (f->campo == QLatin1String("chkEstado"))
        campo = chkEstado[f->indice];
    else if (f->campo == QLatin1String("chkSentido"))
        campo = chkSentido[f->indice];
    else
        campo = txtExcel[f->indice];
    campo->setFocus();
    return true;
}

void frmBalLiqExc::cmdSigue_Click()
{
    // All steps use this one copy, so what was checked is also what is searched and written.
    const PeticionBalLiq p = peticion();
    if (rechaza(ControlaDatosGenerales(p)))
        return;
    // Calculated once the general data have passed. An empty optional means the calculation
    // failed; a balance of zero is a value and goes on.
    const std::optional<Importe> saldoInicio = CalculaSaldoInicioPyG(p);
    if (!saldoInicio) {
        MuestraErrorProducido();
        return;
    }
    // The checks stop at the first fault, so the user sees one message and lands on one field.
    if (rechaza(ControlaDatosGastos(p)) || rechaza(ControlaDatosIngresos(p)) || rechaza(ControlaDatosExcel(p)))
        return;
    // The values are handed over after all checks have passed but before the question, so they are
    // not withdrawn if the user answers No.
    VlrIniMayorPGBalLiq(QStringLiteral("P"), p.mayorPyG);
    for (int i = 0; i < 10; ++i)
        ValorGGBalanLiquiDtsExcel(QStringLiteral("P"), i, p.excel[i]);
    PunteroEspera(true);
    lblNormas->setText(QStringLiteral("Busca Movimientos de Gastos"));
    QList<MovtoBalance> movtos;
    // The result reports whether the reading worked; a reading that worked but found nothing is
    // handled separately below.
    const bool leidos = BuscaMovtosBalance(p, movtos);
    PunteroEspera(false);
    if (!leidos) {
        MuestraErrorProducido();
        return;
    }
    if (movtos.isEmpty()) {
        MuestraMensaje(QStringLiteral("No se ha seleccionado Ningún Movimiento"), vbInformation);
        return;
    }
    const QString pregunta
        = QStringLiteral("¿Confecciona Hoja Excel con ") + QString::number(movtos.size()) + QStringLiteral(" Movimientos?");
    lblNormas->setText(pregunta);
    if (MuestraCaja(SaltosDeLinea(6) + pregunta + SaltosDeLinea(6), kPreguntaMovimientos, pregunta) != vbYes)
        return;
    // Locks the controls and shows the panel before the writer starts, so that its notices have a
    // visible bar to move.
    CambiaModo(QStringLiteral("G"));
    m_fin = GeneraHojaBalance(p, movtos, *saldoInicio, avisos());
    // Any ending other than a saved workbook unlocks the window with the fields as they were,
    // ready for another try.
    if (m_fin != FinHojaExcel::Grabada) {
        CambiaModo(QStringLiteral("P"));
        return;
    }
    // The box keeps its state while the tabs are disabled. The entry window is opened after a
    // saved workbook, before this one closes, and an empty function skips it.
    if (chkConta->isChecked()) {
        sstDatos->setCurrentIndex(0);
        if (abreApundter)
            abreApundter(this);
    }
    close();
}

void frmBalLiqExc::cmdBusca_Click()
{
    const QString tag = cmdBusca->property("busca").toString();
    if (tag.isEmpty())
        return;
    PeticionBusca p;
    int campo = 0;
    if (tag.startsWith(QLatin1String("CdFin"))) {
        // The field index stays at its initial 0, the property code.
        p = PeticionBuscaFinca();
    } else {
        p.conexion = Estado().ConexionDalVex;
        p.operador = QStringLiteral("Like");
        if (tag.startsWith(QLatin1String("CdSec"))) {
            p.tabla = QStringLiteral("Secion");
            p.campoOrden = QStringLiteral("CdSe");
            p.campos = QStringLiteral("Recno, CdSe, TxSe ");
            campo = 1;
        } else {
            p.tabla = QStringLiteral("Titulo");
            p.campoOrden = QStringLiteral("CdTi");
            p.campos = QStringLiteral("Recno, CdTi, TxTi, ActPas, TerBan ");
            // Limits the search to codes of four characters, leaving out the shorter and longer
            // ones of the same table.
            p.condicion = QStringLiteral(" LENGTH(TRIM(CdTi)) = 4 ");
            // Takes the digit after the five letters of the tag: CdTit4 gives 4, the income field.
            campo = tag.mid(5, 1).toInt();
        }
    }
    // No search function, or no row chosen, gives 0 and leaves the text as it was.
    const qint64 recno = buscador ? buscador(p) : 0;
    if (recno > 0) {
        // The search answers with a record number, so the code is read back from the same table
        // and column that were searched.
        auto q = Consulta(p.conexion,
            QStringLiteral("SELECT ") + p.campoOrden + QStringLiteral(" FROM ") + p.conexion.tabla(p.tabla)
                + QStringLiteral(" WHERE Recno = ?"),
            { recno });
        // A property account is cut to the three characters after its ledger part: if that part
        // had 4, account 4300012 would give 012. The other codes are taken whole, and setting the
        // text refreshes the name beside the field.
        if (!q)
            MuestraErrorProducido();
        else if (q->next())
            txtCodigo[campo]->setText(campo == 0 ? q->value(0).toString().mid(LongTit4Kum(), 3) : q->value(0).toString());
    }
    // Done whatever the outcome. When the focus comes back from the button, the field's entry
    // steps run again and store the new text for Escape.
    txtCodigo[campo]->setFocus();
}

} // namespace velmor
