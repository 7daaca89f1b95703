/*
 * Takes the entry for one property's pre-settlement, loads the matching movements into a grid and
 * saves the edited lines. Two states share the window: "P" for entry and "G" for the grid, and
 * PonEstadoPreliq switches the controls between them. sigue runs the checks in order, collects the
 * lines, enters "G" and hands them to rellena. graba reads the grid back through lineas, has it
 * checked, asks for permission, saves, launches the printing and returns to "P". m_aceptada,
 * filled by the phase check in sigue, travels with the fields through parametros to the removal
 * and the save.
 */
#include "settlement/frmPreliq.h"
#include "settlement/frmImprePreLiq.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunLimitesFecha.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "properties/RejillaResumen.h"
#include "shell/CampoFecha.h"
#include "shell/Colocacion.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// Dates live in the fields as text and are both written and parsed with this day-first pattern, so
// 05/03 is the 5th of March. Text that does not fit gives an invalid QDate.
const QString kFechaPreliq = QStringLiteral("dd/MM/yyyy");

// Pads a message with line breaks above and below for the message box; the hint line gets the bare
// text.
QString marcoPreliq(const QString& t, int antes, int despues)
{
    return SaltosDeLinea(antes) + t + SaltosDeLinea(despues);
}

// Replaces a length that is zero or negative with a default: with the database not valid the
// property code gets 0 here and ends up 3 long.
int largoPreliq(int valor, int defecto)
{
    return valor > 0 ? valor : defecto;
}


} // namespace

frmPreliq::frmPreliq(QWidget* parent)
    : BaseVentanaLiq(parent, QStringLiteral("frmPreliq"), QStringLiteral("Confección de Preliquidaciones"))
{
    // Read before the widgets exist; it goes into the series field once construye has created it.
    m_cdCntDefecto = VlrIniCntLiquid(QStringLiteral("G"));
    construye();
    coloca(0);
    const QString hoy = ValidaFechaTecleada(FechaLarga(QDate::currentDate()));
    txtCdFin->clear();
    // Clearing a field that is already empty emits no textChanged, so the hint for an empty code
    // is set by a direct call.
    cambioFinca();
    txtFecha[1]->setText(hoy);
    // Goes in before the series, because the textChanged of txtCdCnt runs cambioContador, which
    // reads this date.
    txtFecha[2]->setText(hoy);
    txtCdCnt->setText(m_cdCntDefecto);
    txtTipLiq->setText(QStringLiteral("O"));
    lblNdCols->setText(QStringLiteral("X"));
    construyeRejilla();
    PonEstadoPreliq(QStringLiteral("P"));
}

void frmPreliq::construye()
{
    const ConstantesDalVex& k = Constantes();
    sspDatos = creaMarcoDatos("sspDatos");
    QGridLayout* g = rejillaDatos();
    int f = 0;
    // The row f is captured by reference, so a title, its field and its answer label share one
    // grid row until ++f moves on. Incrementing too early would split them.
    const auto etiqueta = [&](const QString& t) { g->addWidget(new QLabel(t, sspDatos), f, 0); };
    const auto campo = [&](const char* nombre, const QString& titulo, int maximo) {
        return anadeCampo(f, QString::fromLatin1(nombre), titulo, maximo);
    };
    // Sunken label in the third column that shows what the typed code stands for, or why it was
    // refused.
    const auto respuesta = [&](const char* nombre) {
        auto* l = new QLabel(sspDatos);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        g->addWidget(l, f, 2);
        return l;
    };
    const Base& kum = Estado().DaoBaseKum;
    const int cdFin = largoPreliq(kum.valida() ? TamanoCampo(kum, QStringLiteral("Finca"), QStringLiteral("CdFin")) : 0, 3);
    txtCdFin = campo("txtCdFin", QStringLiteral(" Código de la Finca"), cdFin);
    // Wide enough for as many letters M as the code has places, plus 12 pixels.
    txtCdFin->setFixedWidth(txtCdFin->fontMetrics().horizontalAdvance(QString(cdFin, u'M')) + 12);
    lblTxFin = respuesta("lblTxFin");
    ++f;
    txtFecha[1] = campo("txtFecha1", QStringLiteral(" Movimientos Hasta"), 10);
    ++f;
    txtFecha[2] = campo("txtFecha2", QStringLiteral(" Fecha Final Liquid"), 10);
    ++f;
    // The room left for the series is the whole document code less the entry part. Each length has
    // its own default, so with neither configured it is 8 - 2 = 6.
    txtCdCnt = campo("txtCdCnt", QStringLiteral(" Asiento y/o Serie"), largoPreliq(k.LongCdDo, 8) - largoPreliq(k.LongCdAs, 2));
    lblTxCnt = respuesta("lblTxCnt");
    ++f;
    txtTipLiq = campo("txtTipLiq", QStringLiteral("Tipo de Liquidacion"), 1);
    lblPeriliq = respuesta("lblPeriliq");
    ++f;
    etiqueta(QStringLiteral(" Número de Columnas de la Finca"));
    lblNdCols = new QLabel(sspDatos);
    lblNdCols->setObjectName(QStringLiteral("lblNdCols"));
    g->addWidget(lblNdCols, f++, 1);
    chkIncluOmi = new QCheckBox(QStringLiteral("Incluir Movimientos"), sspDatos);
    chkIncluOmi->setObjectName(QStringLiteral("chkIncluOmi"));
    chkUnion = new QCheckBox(QStringLiteral("Unir Conceptos con Igual Código"), sspDatos);
    chkUnion->setObjectName(QStringLiteral("chkUnion"));
    // Both boxes pass their keys through eventFilter, where Enter moves the focus on.
    chkIncluOmi->installEventFilter(this);
    chkUnion->installEventFilter(this);
    g->addWidget(chkIncluOmi, f, 0);
    g->addWidget(chkUnion, f++, 1, 1, 2);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("SSPanel2"));
    auto* botones = new QHBoxLayout(panel);
    anadeBotones(panel, botones,
        { Boton::Mantenimientos, Boton::Undo, Boton::Salir, Boton::Busca, Boton::Graba, Boton::Sigue });

    creaNormas();

    Flex1 = new QTableWidget(this);
    Flex1->setObjectName(QStringLiteral("Flex1"));

    auto* leyenda = new QGroupBox(this);
    leyenda->setObjectName(QStringLiteral("frameLeyenda"));
    auto* hl = new QHBoxLayout(leyenda);
    const auto muestra = [&](const char* nombre, const QString& texto, const QColor& fondo, const QColor& letra) {
        QLineEdit* c = MuestraColorRejilla(leyenda, QString::fromLatin1(nombre), texto, fondo, letra);
        // The colour samples never take the focus, so clicking one does not pull it out of the
        // grid.
        c->setFocusPolicy(Qt::NoFocus);
        hl->addWidget(c);
        return c;
    };
    txtClrActual = muestra("txtClrActual", QStringLiteral("Actual"), QColor(255, 255, 0), QColor(0, 0, 255));
    txtClrAnu = muestra("txtClrAnu", QStringLiteral("Anulado"), QColor(255, 128, 128), QColor(Qt::black));
    txtClrNormal = muestra("txtClrNormal", QStringLiteral("Normal"), QColor(Qt::white), QColor(Qt::black));
    txtClrCan = muestra("txtClrCan", QStringLiteral("Cancelado"), QColor(0, 255, 0), QColor(Qt::black));
    TxtCelda = muestra("TxtCelda", QString(), QColor(255, 0, 0), QColor(255, 255, 0));
    // The cell being typed shows there: room for a date and more.
    TxtCelda->setMinimumWidth(TxtCelda->fontMetrics().horizontalAdvance(QStringLiteral("__/__/____")) + 16);
    hl->setStretchFactor(TxtCelda, 1);
    for (const char* t : { "En Edicion", "Modificado", "Pdte.Modificar", "Anulado", "Cancelado" })
        hl->addWidget(new QLabel(QString::fromUtf8(t), leyenda));
    auto* cmdFinLeyenda = new QPushButton(QStringLiteral("Aceptar"), leyenda);
    cmdFinLeyenda->setObjectName(QStringLiteral("cmdFinLeyenda"));
    // In a dialog an auto-default button can be pressed by Enter, a key this window uses to move
    // between fields.
    cmdFinLeyenda->setAutoDefault(false);
    cmdFinLeyenda->setFocusPolicy(Qt::NoFocus);
    hl->addWidget(cmdFinLeyenda);

    auto* v = new QVBoxLayout(this);
    // The grid's row starts at the window's edge, the other rows inside the margins.
    const QMargins margenes = v->contentsMargins();
    v->setContentsMargins(0, margenes.top(), 0, margenes.bottom());
    const auto conMargenes = [&](QWidget* w) {
        auto* fila = new QHBoxLayout;
        fila->setContentsMargins(margenes.left(), 0, margenes.right(), 0);
        fila->addWidget(w);
        v->addLayout(fila);
    };
    conMargenes(sspDatos);
    conMargenes(panel);
    conMargenes(lblNormas);
    auto* filaRejilla = new QHBoxLayout;
    // Empty strip to the left of the grid. It starts at zero width and colocaRejilla sizes it,
    // which is why the pointer is kept.
    m_izquierdaRejilla = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    filaRejilla->addItem(m_izquierdaRejilla);
    filaRejilla->addWidget(Flex1);
    filaRejilla->addStretch(1);
    v->addLayout(filaRejilla, 1);
    conMargenes(leyenda);

    // Connected at the end, when the labels these handlers write to have been created.
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmPreliq::cambioFinca);
    connect(txtCdCnt, &QLineEdit::textChanged, this, &frmPreliq::cambioContador);
    connect(txtTipLiq, &QLineEdit::textChanged, this, &frmPreliq::cambioTipo);
    campoFecha(txtFecha[1]);
    campoFecha(txtFecha[2]);
    // Uses clicked and not toggled, so the setChecked calls in PonEstadoPreliq and sigue do not
    // move the focus.
    connect(chkIncluOmi, &QCheckBox::clicked, this, [this] {
        if (cmdSigue->isEnabled())
            cmdSigue->setFocus();
    });
    connect(chkUnion, &QCheckBox::clicked, this, [this] { txtFecha[2]->setFocus(); });
    connect(cmdSigue, &QPushButton::clicked, this, [this] { sigue(); });
    connect(cmdGraba, &QPushButton::clicked, this, [this] { graba(); });
    // Going back to "P" empties the grid, so the edits made in it are dropped without a question.
    connect(cmdUndo, &QPushButton::clicked, this, [this] { PonEstadoPreliq(QStringLiteral("P")); });
    // F4 follows the state of the search button, which entra enables just for the fields that have
    // a search.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] {
        if (cmdBusca->isEnabled())
            busca();
    });
}

// The grid is placed here and not in the constructor because the calculation needs the width of
// the window as shown.
void frmPreliq::alPrimeraActivacion()
{
    colocaRejilla();
    txtCdFin->setFocus();
    PonEstadoPreliq(QStringLiteral("P"));
    cmdUndo->setEnabled(false);
    cmdSalir->setEnabled(true);
}

// A window more than 200 twips wider than the grid centres it, 100 twips to the left;
// otherwise the grid is 150 twips narrower than the window, centred.
void frmPreliq::colocaRejilla()
{
    const int ventana = Twips(this, width());
    // Row 0 of the column table describes the grid as a whole, here its width in twips; the
    // columns start at row 1.
    const int rejilla = m_dtsCol.fila(0).e3.toInt();
    int izquierda = 0;
    if (ventana > rejilla + 200) {
        // With a window of 10000 twips and a grid of 8000 the left gap is 2000 / 2 - 100 = 900. At
        // the smallest excess, 201, it is 100 - 100 = 0.
        izquierda = (ventana - rejilla) / 2 - 100;
    } else {
        // With a window of 8100 twips and a grid of 8000 the grid is fixed at 7950, leaving 75 on
        // each side.
        Flex1->setFixedWidth(Pixels(this, ventana - 150));
        izquierda = 75;
    }
    m_izquierdaRejilla->changeSize(Pixels(this, qMax(izquierda, 0)), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer already inside a layout can change size without the layout noticing; invalidating
    // it forces the new gap to be used.
    layout()->invalidate();
}

// Switches between entry ("P") and grid editing; any other value counts as editing. Leaving and
// undoing exclude each other: Salir works in entry, Undo in editing. Entering "P" also resets both
// check boxes and discards the grid's rows, but keeps the codes and dates typed.
void frmPreliq::PonEstadoPreliq(const QString& modo)
{
    m_estado = modo;
    const bool entrada = modo == QLatin1String("P");
    sspDatos->setEnabled(entrada);
    cmdSigue->setEnabled(entrada);
    cmdGraba->setEnabled(!entrada);
    cmdUndo->setEnabled(!entrada);
    cmdSalir->setEnabled(entrada);
    // Off in both states; entra turns it on again when a field with a search gets the focus.
    cmdBusca->setEnabled(false);
    Flex1->setEnabled(!entrada);
    if (entrada) {
        chkIncluOmi->setChecked(true);
        chkUnion->setChecked(true);
        // Marks the row change as the program's own, as rellena does while it fills the grid. It
        // has to be lowered again before the user can edit.
        m_llenando = true;
        Flex1->setRowCount(0);
        m_llenando = false;
        // No current cell remains once the rows are gone.
        m_fila = m_col = -1;
        Flex1->hide();
        txtCdFin->setFocus();
    }
}

// Runs at each change of the code, so it also meets half-typed ones. A failed read leaves the
// method at once and the labels keep their earlier text.
void frmPreliq::cambioFinca()
{
    const QString cd = txtCdFin->text();
    if (cd.isEmpty()) {
        lblNormas->setText(QStringLiteral("Indicar Código Finca"));
        lblTxFin->setText(lblNormas->text());
        return;
    }
    std::optional<QVariantList> fila;
    if (!LeeFincaLiquidacion(cd, fila, lblNdCols))
        return;
    if (fila) {
        // A missing date becomes an invalid QDate, and years up to 1899 count as no date. In both
        // cases the dates and the type already in the fields stay.
        const QDate d = FechaFacturaFinca(*fila).value_or(QDate());
        if (d.isValid() && d.year() > 1899) {
            // A usable date replaces both date fields, even if the user had typed others, and the
            // type returns to ordinary.
            txtFecha[1]->setText(d.toString(kFechaPreliq));
            txtFecha[2]->setText(d.toString(kFechaPreliq));
            txtTipLiq->setText(QStringLiteral("O"));
        }
    }
    if (!LeeCuentaFinca(cd, fila))
        return;
    lblTxFin->setText(TextoCuentaFinca(fila));
    lblNormas->setText(lblTxFin->text());
}

// A message from the check means refusal and takes the place of the series' text. The result
// depends on the final date too, so sigue repeats the check with the date it is about to use.
void frmPreliq::cambioContador()
{
    const ContadorPreliq c
        = ControlaContadorPreliq(txtCdCnt->text(), QDate::fromString(txtFecha[2]->text(), kFechaPreliq));
    lblTxCnt->setText(c.mensaje.isEmpty() ? c.txCnt : c.mensaje);
    lblNormas->setText(lblTxCnt->text());
}

// Compares capitals only; teclaCampo turns typed letters into capitals before inserting them.
void frmPreliq::cambioTipo()
{
    const QString t = txtTipLiq->text();
    lblPeriliq->setText(t == QLatin1String("O")   ? QStringLiteral("Liquidación Ordinaria")
            : t == QLatin1String("E")             ? QStringLiteral("Liquidación ExtraOrdinaria")
            : t == QLatin1String("D")             ? QStringLiteral("Liquidación Depósito")
                                                  : QStringLiteral("Liquidaciones: Solo O, E y D"));
}

// Prepares a field that receives the focus: its hint, and in m_busca the key that tells busca what
// to look up. Fields without a search leave the key empty, which disables the button.
void frmPreliq::entra(QLineEdit* c)
{
    QString ayuda;
    m_busca.clear();
    if (c == txtCdFin) {
        ayuda = QStringLiteral("Indicar Código Finca a la que efectuar PreLiquidación");
        m_busca = QStringLiteral("CdFin");
    } else if (c == txtFecha[1] || c == txtFecha[2]) {
        const QString f = FormateaFechaCorta(c->text());
        // Written only when the format really changes the text, which avoids a needless
        // textChanged.
        if (f != c->text())
            c->setText(f);
        ayuda = c == txtFecha[1] ? QStringLiteral("Indicar Fecha HASTA de los Movimientos a incluir")
                                 : QStringLiteral("Indicar Fecha del Asiento de Liquidación");
    } else if (c == txtCdCnt) {
        ayuda = QStringLiteral("Indicar Serie o Contador de las Facturas");
        m_busca = QStringLiteral("CdAs");
    } else if (c == txtTipLiq) {
        ayuda = QStringLiteral("Indicar Liquidación que efectuará la PreLiquidación");
    }
    marcaEntrada(c);
    cmdBusca->setEnabled(!m_busca.isEmpty());
    lblNormas->setText(ayuda);
}

// Handles a key before the line edit does. True means the key is used up, even when the character
// was refused; false passes it on to the normal editing.
bool frmPreliq::teclaCampo(QLineEdit* c, QKeyEvent* k)
{
    const QString entrada = valorEntrada(c);
    const bool esFecha = c == txtFecha[1] || c == txtFecha[2];
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter goes from the property through both dates, the series and the type; the type,
        // having no case of its own below, falls to this check box.
        QWidget* s = chkIncluOmi;
        if (c == txtCdFin)
            s = txtFecha[1];
        else if (c == txtFecha[1])
            s = txtFecha[2];
        else if (c == txtFecha[2])
            s = txtCdCnt;
        else if (c == txtCdCnt)
            s = txtTipLiq;
        s->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        // Escape works in two steps for ordinary fields: the first restores the value the field
        // had on entry, the next moves to a button. Date fields skip the restoring.
        if (!esFecha && c->text() != entrada) {
            c->setText(entrada);
            entra(c);
        } else {
            // In the entry state Undo is disabled, so the focus goes to Salir.
            const bool deshace = cmdUndo->isEnabled() && (!esFecha || c->text() == entrada);
            (deshace ? cmdUndo : cmdSalir)->setFocus();
        }
        return true;
    }
    // Deleting, cursor keys and combinations such as Ctrl+C stay with the line edit.
    if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint()
        || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar ch = k->text().at(0);
    if (esFecha) {
        TeclaCampoFecha(c, ch.unicode(), entrada);
        return true;
    }
    // True when the next character would replace the whole content or start an empty field.
    const bool todo = c->text().isEmpty() || c->selectedText().size() == c->text().size();
    if (c == txtCdFin) {
        // isDigit also accepts digits of other scripts, hence the limit of 128. With "12" a third
        // digit is taken; with "123" a further one needs a selection to replace.
        if (ch.isDigit() && ch.unicode() < 128 && (c->text().size() <= 2 || c->hasSelectedText()))
            c->insert(ch);
        return true;
    }
    if (c == txtTipLiq) {
        const QChar t = ch.toUpper();
        // One letter at most: a second one is refused unless it replaces the selected one.
        if (QStringLiteral("EOD").contains(t) && (c->text().isEmpty() || c->hasSelectedText()))
            c->insert(t);
        return true;
    }
    // A full field swallows the key, unless all its text is selected and insert will replace it.
    if (!todo && c->text().size() >= c->maxLength())
        return true;
    c->insert(ch.toUpper());
    return true;
}

// Serves the button and F4. It relies on the key entra left for the focused field; an empty key
// does nothing.
void frmPreliq::busca()
{
    if (m_busca == QLatin1String("CdFin"))
        buscaFinca(txtCdFin);
    else if (m_busca == QLatin1String("CdAs"))
        buscaRegistro(peticionAsientos(), txtCdCnt);
}

bool frmPreliq::eventFilter(QObject* o, QEvent* e)
{
    if (o == Flex1) {
        // Column widths are stored when the focus leaves the grid, and the current cell is entered
        // when it arrives; focus events that EntradaPropia rejects do neither.
        if (e->type() == QEvent::FocusIn && EntradaPropia(e))
            EnterCell();
        else if (e->type() == QEvent::FocusOut && EntradaPropia(e))
            GuardaAnchosFlex(Flex1, m_dtsCol);
        else if (e->type() == QEvent::KeyPress)
            return teclaRejilla(static_cast<QKeyEvent*>(e));
        return QDialog::eventFilter(o, e);
    }
    if (o == chkIncluOmi || o == chkUnion) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                // Enter on the union box returns to the final date, the same place a click on it
                // leads to.
                if (o == chkUnion)
                    txtFecha[2]->setFocus();
                else if (cmdSigue->isEnabled())
                    cmdSigue->setFocus();
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }
    if (e->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(o) && o->parent() == sspDatos) {
        // The window active again after a refusal's box: the refusal stays on the hint line.
        if (m_rechazo && !EntradaPropia(e)) {
            // The base handling runs first so that the refusal is the last text written to the
            // hint line.
            const bool r = BaseVentanaLiq::eventFilter(o, e);
            lblNormas->setText(*m_rechazo);
            return r;
        }
        // A real move into a field ends the refusal, and the field's own hint may show again.
        m_rechazo.reset();
    }
    return BaseVentanaLiq::eventFilter(o, e);
}

// The refusal is stored after the base call, because the focus move inside it can pass through
// eventFilter, which clears m_rechazo. The result is false so that a check can end with "return
// aviso(...)".
bool frmPreliq::aviso(const QString& texto, QWidget* foco)
{
    BaseVentanaLiq::aviso(texto, foco);
    dejaEnNormas(texto);
    return false;
}

// An empty text is kept as well: m_rechazo then holds a value, and the hint line stays blank when
// the window becomes active again.
void frmPreliq::dejaEnNormas(const QString& texto)
{
    lblNormas->setText(texto);
    m_rechazo = texto;
}

// Checks the entry and loads the grid; true only when the lines are on screen. The checks run
// before anything is read or removed, and each refusal leaves the focus on the field to correct.
// Until the change to "G" the window stays in entry.
bool frmPreliq::sigue()
{
    m_rechazo.reset();
    const QString cdFin = txtCdFin->text();
    QString m = ControlaFincaPreliq(cdFin);
    if (!m.isEmpty())
        return aviso(m, txtCdFin);
    const QString tipo = txtTipLiq->text();
    // The same check runs once for each date. A message starting with "No incluir" concerns the
    // movements' date even when the second pass produced it; otherwise the focus goes to the date
    // being checked.
    for (int i = 1; i <= 2; ++i) {
        m = ControlaFechaPreliq(i, txtFecha[1]->text(), txtFecha[2]->text(), tipo);
        if (!m.isEmpty())
            return aviso(m, m.startsWith(QLatin1String("No incluir")) ? txtFecha[1] : txtFecha[i]);
    }
    if (!FechaDentroLimites(txtFecha[2]->text(), QString())) {
        txtFecha[2]->setFocus();
        dejaEnNormas(QString());
        return false;
    }
    const QDate fecha = QDate::fromString(txtFecha[2]->text(), kFechaPreliq);
    const ContadorPreliq c = ControlaContadorPreliq(txtCdCnt->text(), fecha);
    lblTxCnt->setText(c.mensaje.isEmpty() ? c.txCnt : c.mensaje);
    if (!c.mensaje.isEmpty())
        return aviso(c.mensaje, txtCdCnt);
    // Besides its message, the check fills m_aceptada with the phase and settlement number that
    // the steps below depend on.
    m = ControlaFasePreliq(cdFin, tipo, fecha, &m_aceptada);
    if (!m.isEmpty())
        return aviso(m, m.startsWith(QLatin1String("Solo")) ? txtTipLiq : txtCdFin);
    // An existing settlement of the same type and date needs a Yes to go on. No is the default
    // button, so a plain Enter stops here.
    if (!NdLiqExistente(cdFin, tipo, fecha).isEmpty()) {
        const QString t = (tipo == QLatin1String("E")   ? QStringLiteral("Ya existe Liquidación Extraordinaria con fecha ")
                              : tipo == QLatin1String("D") ? QStringLiteral("Ya existe Liquidación de Deposito con fecha ")
                                                           : QStringLiteral("Ya existe Liquidación Ordinaria con fecha "))
            + txtFecha[2]->text();
        lblNormas->setText(t);
        if (MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(5) + QStringLiteral("¿Desea Anular la Anterior?") + SaltosDeLinea(6),
                vbYesNo + vbQuestion + vbDefaultButton2, t)
            != vbYes) {
            txtCdFin->setFocus();
            return false;
        }
    }
    const int previas = CuentaLineasPreparadas(cdFin);
    // Lines left from an earlier preparation have to be removed before new ones are shown.
    // Refusing repeats the count in a box and returns to the property.
    if (previas > 0) {
        const QString t = QStringLiteral("Hay ") + QString::number(previas) + QStringLiteral(" Lineas Preparadas Anteriormente");
        if (MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(5) + QStringLiteral("Antes de Seguir, ¿Quita esa Preparacion?")
                    + SaltosDeLinea(6),
                vbYesNo + vbQuestion, t)
            != vbYes) {
            MuestraCaja(marcoPreliq(t, 6, 4), vbInformation, t);
            txtCdFin->setFocus();
            return false;
        }
    }
    lblNormas->setText(QStringLiteral("Busca Movimientos Solicitados"));
    QList<LineaPreliq> l;
    if (!BuscaMovtosPreliq(cdFin, QDate::fromString(txtFecha[1]->text(), kFechaPreliq), chkIncluOmi->isChecked(), l)) {
        MuestraErrorProducido();
        return false;
    }
    // A saved pre-settlement's choices, read before its lines are removed.
    if (m_aceptada.fase == QLatin1String("PRELIQ") && !m_aceptada.ndLiq.isEmpty()) {
        const auto unir = RecuperaPreliqGrabada(cdFin, m_aceptada.ndLiq, l);
        // Without a value the recovery failed; a value, even false, is the saved choice about
        // joining concepts.
        if (!unir) {
            MuestraErrorProducido();
            return false;
        }
        chkUnion->setChecked(*unir);
    }
    if (previas > 0) {
        // parametros is called while m_aceptada still holds the old settlement number. Clearing
        // that number before this call would hide it from the removal.
        const auto revision = QuitaPreparacionPreliq(parametros());
        if (!revision) {
            txtCdFin->setFocus();
            return false;
        }
        // The later save works with the revision the removal returned and no longer with the
        // number of the removed settlement.
        m_aceptada.revLiq = *revision;
        m_aceptada.ndLiq.clear();
    }
    if (l.isEmpty()) {
        MuestraCaja(marcoPreliq(QStringLiteral("No se ha seleccionado Ningún Movimiento"), 5, 6), vbCritical,
            QStringLiteral("No existen Movimientos con esos criterios"));
        return false;
    }
    lblNormas->setText(QStringLiteral("Encontrados <") + QString::number(l.size()) + QStringLiteral("> Movimientos"));
    // Must come before rellena: this enables the grid, and a disabled widget could not take the
    // focus rellena gives it.
    PonEstadoPreliq(QStringLiteral("G"));
    rellena(l);
    return true;
}

// Rebuilds the grid with one row per line, in the order received. It stays hidden and marked as
// filling until the cells and colours are ready.
void frmPreliq::rellena(const QList<LineaPreliq>& l)
{
    lblNormas->setText(QStringLiteral("Rellena Flex con los Movimientos Encontrados"));
    m_largoTxCoKum = TamanoCampo(Estado().DaoBaseKum, QStringLiteral("Concpto"), QStringLiteral("TxCoKUM"));
    m_llenando = true;
    Flex1->hide();
    Flex1->setRowCount(0);
    Flex1->setRowCount(int(l.size()));
    for (int r = 0; r < l.size(); ++r) {
        const LineaPreliq& x = l.at(r);
        // The order here is the column order of the grid. lineas reads the same positions back and
        // graba writes to columns 10 and 11, so a change has to be made in all three.
        const QStringList celdas { QString(), x.marca, QString::number(x.recno), QString::number(x.cola), x.co,
            x.txCoCon, x.vto, x.tv, x.importe, x.txCoKum, x.col, x.cdPro };
        for (int c = 0; c < ColumnasPreliq; ++c) {
            auto* it = new QTableWidgetItem(celdas.at(c));
            // No cell gets the editable flag, so Qt does not open its own editor; typing goes
            // through teclaRejilla. Columns before ColTxCoKumPreliq cannot be selected either.
            it->setFlags(c < ColTxCoKumPreliq ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The first character of a title sets the alignment: ^ centres, > aligns right,
            // anything else left. The + 1 skips the row that describes the whole grid.
            const QString titulo = m_dtsCol.fila(c + 1).e2;
            const Qt::Alignment a = titulo.startsWith(u'^') ? Qt::AlignHCenter
                : titulo.startsWith(u'>')                   ? Qt::AlignRight
                                                            : Qt::AlignLeft;
            it->setTextAlignment(a | Qt::AlignVCenter);
            if (c < ColTxCoKumPreliq)
                it->setBackground(palette().color(QPalette::Button));
            Flex1->setItem(r, c, it);
        }
    }
    for (int r = 0; r < l.size(); ++r)
        pintaFila(r + 1);
    m_llenando = false;
    m_fila = m_col = -1;
    // Room for the lines the grid shows at once.
    Flex1->setMinimumHeight(Flex1->horizontalHeader()->sizeHint().height()
        + 11 * Flex1->verticalHeader()->defaultSectionSize() + 2 * Flex1->frameWidth()
        + Flex1->horizontalScrollBar()->sizeHint().height());
    Flex1->show();
    Flex1->setCurrentCell(0, ColTxCoKumPreliq);
    MuestraCeldaActualFlex(Flex1, 11);
    Flex1->setFocus();
}

// Colours the editable columns of one row, counted from 1; a number outside the grid, such as 0,
// is ignored. The grey columns on the left are left alone.
void frmPreliq::pintaFila(int fila)
{
    const int r = fila - 1;
    if (r < 0 || r >= Flex1->rowCount())
        return;
    const QList<QTableWidgetSelectionRange> sel = Flex1->selectedRanges();
    // While several rows or separate blocks are selected nothing is repainted.
    if (sel.size() > 1 || (sel.size() == 1 && sel.first().rowCount() > 1))
        return;
    // The earlier setting is put back instead of plain true, so a caller that had already paused
    // the drawing keeps it paused.
    const bool dibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    const QColor c = fondoDeFila(r);
    for (int k = ColTxCoKumPreliq; k < ColumnasPreliq; ++k)
        if (QTableWidgetItem* it = Flex1->item(r, k))
            it->setBackground(c);
    Flex1->setUpdatesEnabled(dibuja);
}

// Switches the mark in column 1 between empty and the configured drawing. The row, counted from 1,
// is repainted once the mark has changed.
void frmPreliq::cambiaMarca(int fila)
{
    if (fila < 1 || fila > Flex1->rowCount())
        return;
    QTableWidgetItem* it = Flex1->item(fila - 1, 1);
    it->setText(it->text() == Constantes().DibujoCarita ? QString() : Constantes().DibujoCarita);
    pintaFila(fila);
}

// Turns the grid back into lines, from column 1 on. Each cell must hold an item, as rellena leaves
// them; a number that cannot be read becomes 0.
QList<LineaPreliq> frmPreliq::lineas() const
{
    QList<LineaPreliq> l;
    for (int r = 0; r < Flex1->rowCount(); ++r) {
        const auto t = [&](int c) { return Flex1->item(r, c)->text(); };
        LineaPreliq x;
        x.marca = t(1);
        x.recno = t(2).toInt();
        x.cola = t(3).toInt();
        x.co = t(4);
        x.txCoCon = t(5);
        x.vto = t(6);
        x.tv = t(7);
        x.importe = t(8);
        x.txCoKum = t(9);
        x.col = t(10);
        x.cdPro = t(11);
        l << x;
    }
    return l;
}

// Saves the edited lines; true only after a completed save. A failed check, a refused permission
// or an unfinished save leaves the window in "G" with the grid as it is.
bool frmPreliq::graba()
{
    if (m_estado != QLatin1String("G"))
        return false;
    QList<LineaPreliq> l = lineas();
    // The check works on the copy in l and may change it, so the two columns are copied back to
    // the grid before its result is looked at.
    const RechazoPreliq r = ControlaLineasPreliq(txtCdFin->text(), txtTipLiq->text(), l, chkUnion->isChecked());
    // The "000" form written back, as far as the check went.
    for (int i = 0; i < l.size(); ++i) {
        Flex1->item(i, 10)->setText(l.at(i).col);
        Flex1->item(i, 11)->setText(l.at(i).cdPro);
    }
    if (!r.mensaje.isEmpty()) {
        // The row and column of a refusal count from 0, unlike those of pintaFila and cambiaMarca.
        Flex1->setCurrentCell(r.fila, r.columna);
        MuestraCaja(marcoPreliq(r.mensaje, 6, 4), vbInformation, r.mensaje);
        Flex1->scrollToItem(Flex1->item(r.fila, r.columna), QAbstractItemView::PositionAtTop);
        Flex1->setFocus();
        EnterCell();
        // Opened for editing with its text kept.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        segundaEtapa(&enter);
        return false;
    }
    const QString q = QStringLiteral("Permiso para grabar la PreLiquidación");
    if (MuestraCaja(marcoPreliq(q, 6, 5), vbYesNo + vbQuestion + vbDefaultButton2, q) != vbYes)
        return false;
    // The values are taken before the save, and the printing uses this same copy.
    const ParametrosPreliq p = parametros();
    // Keeps the user from changing or closing anything while the save runs; it is enabled again
    // whatever the result.
    setEnabled(false);
    lblNormas->setText(QStringLiteral("Guarda los Movimientos de la PreLiquidación"));
    const FinPreliq fin = GrabaPreLiquidacion(p, l);
    setEnabled(true);
    if (fin != FinPreliq::Hecha)
        return false;
    LanzaImprePreLiq(p.cdFin, p.tipo, p.fechaTexto);
    PonEstadoPreliq(QStringLiteral("P"));
    return true;
}

// Snapshot of the entry as it stands now, so it has to be taken after m_aceptada and the union box
// have their final values.
ParametrosPreliq frmPreliq::parametros() const
{
    ParametrosPreliq p;
    p.cdFin = txtCdFin->text();
    p.tipo = txtTipLiq->text();
    p.fechaTexto = txtFecha[2]->text();
    p.fechaLiq = QDate::fromString(p.fechaTexto, kFechaPreliq);
    p.cdCnt = txtCdCnt->text();
    p.unir = chkUnion->isChecked();
    p.aceptada = m_aceptada;
    return p;
}

// In the editing state the window stays: Undo comes first.
void frmPreliq::reject()
{
    if (m_estado == QLatin1String("G"))
        return;
    // The position is stored while the window is still open, before the base class hides it.
    GrabaPosicionForm(this);
    QDialog::reject();
}

// Ignoring the event keeps the window open in "G". In entry, QDialog's handler calls reject for a
// visible window, so the position is stored on this path too.
void frmPreliq::closeEvent(QCloseEvent* e)
{
    if (m_estado == QLatin1String("G")) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace velmor
