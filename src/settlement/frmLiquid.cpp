/*
 * Runs the settlement window as two states kept in m_modo: "P", where property, type, concept and
 * date are typed, and "G", where the pre-settled lines are shown and can be stored. sigue() checks
 * the fields, offers to remove a settlement already stored under the same key, loads m_lineas and
 * switches to "G". graba() works from "G" alone and hands over those lines together with the
 * m_ndLiq, m_revLiq and m_quitaAnterior that sigue() left. The entry frame is disabled in "G", so
 * the key graba() reads again from the boxes is still the one that was checked.
 */
#include "settlement/frmLiquid.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "properties/SqlFincas.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// What the date box holds while no date is known: at the start, and again when the property code
// is emptied or not found.
const QString kSinFecha = QStringLiteral("__/__/____");
const QColor kNormal(Qt::white);
const QColor kAnulado(Qt::lightGray);
// RellenaFlex looks at this cell when it colours columns 4 to 6, so it must be filled before them.
constexpr int kColMarca = 1;
constexpr int kColCdPro = 6;

// Holds the installed launcher as a function-local static, built on first use, so it can be
// installed from any point of the start-up. The reference lets the setter swap it in place.
LanzadorImpreLiquid& lanzador()
{
    static LanzadorImpreLiquid l;
    return l;
}

} // namespace

void GnArrayFlexLiquid(ArrayDtsCol& a, const QString& modo)
{
    // Each pair starts with the column title, whose first sign RellenaFlex reads as the cell
    // alignment: ^ centres, > goes right and anything else goes left.
    static const char* const columnas[7][2] = { { "^|", "0000" }, { "^|", "0300" }, { "<Co|", "0285" },
        { ">Importe|", "0885" }, { "<TxCoKum|", "3705" }, { "^Col|", "0540" }, { "^CdPro", "0600" } };
    a = ArrayDtsCol();
    // Rows -1 and 0 are taken by the version and the grid's name, so the columns added below begin
    // at row 1. That is why RellenaFlex reads column c from fila(c + 1).
    a.fila(-1) = { QStringLiteral("002"), QString(), QString() };
    a.fila(0) = { QStringLiteral("004"), QStringLiteral("FlexLiquid"), QStringLiteral("0000") };
    for (int c = 0; c < 7; ++c)
        a.anade(QString::number(c), QString::fromLatin1(columnas[c][0]), QString::fromLatin1(columnas[c][1]));
    GetPutArrayFlexGrid(modo == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
}

// Hands back the launcher that was installed before, so a caller can put it back later. An empty
// one uninstalls it.
LanzadorImpreLiquid PonLanzadorImpreLiquid(LanzadorImpreLiquid l)
{
    std::swap(lanzador(), l);
    return l;
}

void LanzaImpreLiquid(const QString& cdFin, const QString& tipo, const QString& fecha)
{
    // The launcher is tested first: with none installed, VerSiLanza is not even asked.
    if (lanzador() && VerSiLanza(QStringLiteral("ImpreLiquid")))
        lanzador()(cdFin, tipo, fecha);
}

frmLiquid::frmLiquid(QWidget* parent)
    : BaseVentanaLiq(parent, QStringLiteral("frmLiquid"), QStringLiteral("Confección Liquidaciones"))
{
    // The widgets are built whether or not abreComodos succeeds; a failure only skips the placing
    // of the window.
    construye();
    if (abreComodos(QStringLiteral("No se puede utilizar este programa sin los comodos")))
        coloca(0);
}

void frmLiquid::construye()
{
    sspDatos = creaMarcoDatos("sspDatos");
    QGridLayout* g = rejillaDatos();
    int fila = 0;
    // fila is captured by reference, so the ++fila between the calls moves both helpers on to the
    // next row of the layout.
    const auto campo = [&](const char* nombre, const QString& etiqueta, int maximo) {
        return anadeCampo(fila, QString::fromLatin1(nombre), etiqueta, maximo, true);
    };
    const auto etiqueta = [&](const char* nombre, int col) { return anadeEtiqueta(fila, col, nombre); };
    const Base& kum = Estado().DaoBaseKum;
    // The code's length comes from the database column. Three characters are the fallback when the
    // base is not open or the size comes back as zero or less.
    const int largoFinca = kum.valida() ? TamanoCampo(kum, QStringLiteral("Finca"), QStringLiteral("CdFin")) : 0;
    txtCdFin = campo("txtCdFin", QStringLiteral(" Cód. Finca"), largoFinca > 0 ? largoFinca : 3);
    lblTxFin = etiqueta("lblTxFin", 2);
    ++fila;
    g->addWidget(new QLabel(QStringLiteral(" Nº de Columnas de la Finca"), sspDatos), fila, 0);
    lblNdCols = etiqueta("lblNdCols", 1);
    ++fila;
    txtTipLiq = campo("txtTipLiq", QStringLiteral(" Tipo Liquid"), 1);
    lblTipLiq = etiqueta("lblTipLiq", 2);
    lblNdLiq = etiqueta("lblNdLiq", 3);
    ++fila;
    const int largoTxCo = Constantes().LongTxCo > 0 ? Constantes().LongTxCo : 20;
    txtTxCo = campo("txtTxCo", QStringLiteral(" Concepto"), largoTxCo);
    ++fila;
    txtFeDoc = campo("txtFeDoc", QStringLiteral(" Fecha Liq."), 10);
    g->setColumnStretch(2, 1);
    // These first texts are set before the signals are connected, so they start no look-up.
    txtCdFin->setText(QString());
    txtFeDoc->setText(kSinFecha);
    lblNdCols->setText(QStringLiteral("X"));
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmLiquid::cambioFinca);
    connect(txtTipLiq, &QLineEdit::textChanged, this, &frmLiquid::cambioTipo);
    campoFecha(txtFeDoc);
    // Called once by hand, because the connection above fires only when the text changes and the
    // type label would otherwise start unset.
    cambioTipo();

    Flex1 = new QTableWidget(this);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->installEventFilter(this);
    // The layout has to be loaded before PreparaFlexGrid applies it. The same array later receives
    // the column widths and gives RellenaFlex its alignments.
    GnArrayFlexLiquid(m_dtsColFlex1, QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_dtsColFlex1);
    Flex1->setMinimumWidth(Flex1->width());
    // Runs on each move of the current cell. On the first move there is no row left behind:
    // filaDejada is -1, item() gives null and the padding is skipped.
    connect(Flex1, &QTableWidget::currentCellChanged, this, [this](int, int c, int filaDejada, int) {
        // The owner of the row left shows three digits.
        if (QTableWidgetItem* it = Flex1->item(filaDejada, kColCdPro)) {
            // Only text that reads as a whole number is padded: "7" becomes "007", while an empty
            // owner or one with letters stays as it is.
            bool ok = false;
            const int n = it->text().toInt(&ok);
            if (ok)
                it->setText(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
        }
        static const char* const ayudas[] = { "Descripción del Gasto a imprimir en la Liquidación",
            "Nº de Columna de Reparto del Gasto. 0 si Gasto Particular",
            "Si Columna 0, Código Propietario del Gasto Particular" };
        // Searching is for the property code, so it is turned off while the user moves in the
        // grid; entra() turns it on again.
        cmdBusca->setEnabled(false);
        // The helps start at column 4, so column 5 takes ayudas[1]. On other columns the previous
        // help stays in view.
        if (c >= 4 && c <= 6) {
            Flex1->setToolTip(QString::fromUtf8(ayudas[c - 4]));
            lblNormas->setText(Flex1->toolTip());
        }
        MuestraCeldaActualFlex(Flex1, 11);
    });

    auto* botones = new QHBoxLayout;
    anadeBotones(this, botones,
        { Boton::Sigue, Boton::Graba, Boton::Busca, Boton::Undo, Boton::Salir, Boton::Mantenimientos });
    connect(cmdSigue, &QPushButton::clicked, this, [this] { sigue(); });
    connect(cmdGraba, &QPushButton::clicked, this, [this] { graba(); });
    connect(cmdUndo, &QPushButton::clicked, this, &frmLiquid::deshaz);

    creaNormas();

    auto* v = new QVBoxLayout(this);
    v->addWidget(sspDatos);
    v->addLayout(botones);
    v->addWidget(lblNormas);
    v->addWidget(Flex1, 1);
}

// The entry mode is set here and not in the constructor, since PonModoLiquid also resizes the
// window and places the focus.
void frmLiquid::alPrimeraActivacion()
{
    PonModoLiquid(QStringLiteral("P"));
}

void frmLiquid::guardaAlCerrar()
{
    // The widths are also stored when the grid loses the focus; this keeps a change made just
    // before closing.
    GuardaAnchosFlex(Flex1, m_dtsColFlex1);
    BaseVentanaLiq::guardaAlCerrar();
}

// The two modes mirror each other: Continue and Exit work in "P", Undo and Save in "G". Leaving
// "G" therefore goes through Undo or Save, and the typed fields are kept in both directions.
void frmLiquid::PonModoLiquid(const QString& modo)
{
    m_modo = modo;
    if (modo == QLatin1String("P")) {
        sspDatos->setEnabled(true);
        cmdSalir->setEnabled(true);
        cmdSigue->setEnabled(true);
        cmdBusca->setEnabled(false);
        cmdUndo->setEnabled(false);
        cmdGraba->setEnabled(false);
        // The grid is hidden before adjustSize so that the window shrinks to the entry fields; in
        // "G" it is shown first for the opposite reason.
        Flex1->hide();
        adjustSize();
        txtCdFin->setFocus();
    } else if (modo == QLatin1String("G")) {
        cmdSalir->setEnabled(false);
        cmdBusca->setEnabled(false);
        cmdSigue->setEnabled(false);
        cmdUndo->setEnabled(true);
        cmdGraba->setEnabled(true);
        sspDatos->setEnabled(false);
        Flex1->show();
        adjustSize();
    }
}

// Follows each change of the property code, typed or set by program. An empty code resets the
// dependent fields, a failed read leaves the rest as it was, and a code not found clears type and
// date. A property with an invoice date proposes that date and type "O"; one without a date leaves
// both fields alone.
void frmLiquid::cambioFinca()
{
    const QString cd = txtCdFin->text();
    if (cd.isEmpty()) {
        lblTxFin->setText(QStringLiteral("Indicar Código Finca"));
        lblNormas->setText(lblTxFin->text());
        lblNdCols->setText(QStringLiteral("X"));
        txtTipLiq->clear();
        txtFeDoc->setText(kSinFecha);
        return;
    }
    std::optional<QVariantList> fila;
    if (!LeeFincaLiquidacion(cd, fila, lblNdCols))
        return;
    if (!fila) {
        txtTipLiq->clear();
        txtFeDoc->setText(kSinFecha);
    } else if (const auto f = FechaFacturaFinca(*fila)) {
        // The date goes in before the type: changing the type runs cambioTipo, which looks for a
        // stored settlement with the date then in the box.
        txtFeDoc->setText(FechaLarga(*f));
        txtTipLiq->setText(QStringLiteral("O"));
    }
    // fila is reused for the account row, so everything needed from the property row must have
    // been taken before this call.
    if (!LeeCuentaFinca(cd, fila))
        return;
    const QString t = TextoCuentaFinca(fila);
    lblTxFin->setText(t);
    lblNormas->setText(t);
}

// Looks for a settlement header with the property, type and date now in the boxes and shows its
// number and the type's text.
void frmLiquid::cambioTipo()
{
    const QString tipo = txtTipLiq->text();
    QString nd;
    bool hay = false;
    const QString cdFin = txtCdFin->text();
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> finca;
    // The order of the conditions matters: with an empty code or a base that is not open, no query
    // is made.
    const bool hayFinca = !cdFin.isEmpty() && kum.valida()
        && fincas::PrimeraFila(kum,
            QStringLiteral("SELECT CdFin FROM ") + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, finca)
        && finca;
    const auto fecha = LeeFecha(txtFeDoc->text());
    // The date must have been read, because it is dereferenced as a query parameter below.
    if (hayFinca && fecha && Estado().DaoBaseLiqDeFin.valida()) {
        const Base& liq = Estado().DaoBaseLiqDeFin;
        std::optional<QVariantList> fila;
        if (fincas::PrimeraFila(liq,
                QStringLiteral("SELECT NdLiq FROM ") + liq.tabla(QStringLiteral("DtsGrals"))
                    + QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?"),
                { cdFin, tipo, *fecha }, fila)
            && fila) {
            hay = true;
            nd = fila->value(0).toString().trimmed();
        }
    }
    // Written even when nothing was found, so a number from an earlier key does not stay on
    // screen.
    lblNdLiq->setText(nd);
    lblTipLiq->setText(TextoTipoLiquid(tipo, hay));
}

// Prepares a box for typing. It is also called by teclaCampo after Escape, to start the entry
// again without leaving the box.
void frmLiquid::entra(QLineEdit* c)
{
    QString ayuda;
    if (c == txtCdFin) {
        ayuda = QStringLiteral("Indicar Código Finca a la que efectuar PreLiquidación");
    } else if (c == txtTipLiq) {
        ayuda = QStringLiteral("Indicar Tipo de Liquidación a Liquidar");
    } else if (c == txtTxCo) {
        ayuda = QStringLiteral("Indicar Concepto del Recibo al Propietario");
    } else {
        // The last case is the date box. Its text is put in short form, and only written when it
        // differs, before marcaEntrada works on it.
        const QString f = FormateaFechaCorta(c->text());
        if (f != c->text())
            c->setText(f);
        ayuda = QStringLiteral("Indicar Fecha de la Liquidación");
    }
    cmdBusca->setEnabled(c == txtCdFin);
    marcaEntrada(c);
    lblNormas->setText(ayuda);
}

// The grid's events other than keys go straight to QDialog, past the base window's own filter.
// Among the keys, Enter moves on, those that carry text are swallowed, and those without it, such
// as the arrows, still reach the grid.
bool frmLiquid::eventFilter(QObject* o, QEvent* e)
{
    if (o == Flex1) {
        if (e->type() == QEvent::FocusOut)
            GuardaAnchosFlex(Flex1, m_dtsColFlex1);
        if (e->type() != QEvent::KeyPress)
            return QDialog::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            AvanzaCeldaFlex();
            return true;
        }
        // The grid is a view: no key types into it.
        return !k->text().isEmpty();
    }
    return BaseVentanaLiq::eventFilter(o, e);
}

// Returns true when the key has been dealt with here and false when the box should handle it
// itself.
bool frmLiquid::teclaCampo(QLineEdit* c, QKeyEvent* k)
{
    const QString entrada = valorEntrada(c);
    // Enter walks property, type, concept, date and then Continue.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        (c == txtCdFin ? static_cast<QWidget*>(txtTipLiq)
                : c == txtTipLiq ? static_cast<QWidget*>(txtTxCo)
                : c == txtTxCo   ? static_cast<QWidget*>(txtFeDoc)
                                 : static_cast<QWidget*>(cmdSigue))
            ->setFocus();
        return true;
    }
    // Escape on unchanged text goes to a button: Undo if it is enabled, otherwise Exit, and Exit
    // in any case from the concept. On changed text, property and type get their entry value back,
    // the concept keeps what was typed, and the date moves to Exit.
    if (k->key() == Qt::Key_Escape) {
        if (c->text() == entrada) {
            (c == txtTxCo ? cmdSalir : cmdUndo->isEnabled() ? cmdUndo : cmdSalir)->setFocus();
        } else if (c == txtFeDoc) {
            cmdSalir->setFocus();
        } else {
            if (c != txtTxCo)
                c->setText(entrada);
            entra(c);
        }
        return true;
    }
    if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    // Letters are raised to capitals before the tests, so a typed "o" is accepted as type "O" and
    // the concept is stored in capitals.
    const QChar ch = k->text().at(0).toUpper();
    // True when the box is empty or wholly selected, which means the key will replace the content.
    const bool todo = c->text().isEmpty() || c->selectedText().size() == c->text().size();
    if (c == txtFeDoc) {
        TeclaCampoFecha(c, k->text().at(0).unicode(), entrada);
        return true;
    }
    // Digits only. With a length of 3 and "123" in the box, a fourth digit is refused unless some
    // text is selected for it to replace.
    if (c == txtCdFin && (!ch.isDigit() || (!todo && !c->hasSelectedText() && c->text().size() >= c->maxLength())))
        return true;
    // One letter out of E, O and D; a second is refused unless the first is selected.
    if (c == txtTipLiq && (!QStringLiteral("EOD").contains(ch) || (!c->text().isEmpty() && !c->hasSelectedText())))
        return true;
    // The character is inserted by hand because the capital may differ from the key. insert()
    // replaces the selection, and returning true keeps the original key from being typed as well.
    c->insert(QString(ch));
    return true;
}

// Each check that fails shows its message and leaves the window in "P"; the switch to "G" comes
// last, once the grid has rows.
bool frmLiquid::sigue()
{
    const QString cdFin = txtCdFin->text();
    const QString m = ControlaFincaLiquid(cdFin);
    if (!m.isEmpty()) {
        lblNormas->setText(m);
        return aviso(m, txtCdFin);
    }
    QString normas;
    if (!ControlaFechaLiquid(txtFeDoc->text(), txtTipLiq->text(), normas)) {
        lblNormas->setText(normas);
        txtFeDoc->setFocus();
        return false;
    }
    // Dereferenced without a test, so it relies on ControlaFechaLiquid having refused any text
    // that is not a date.
    const QDate fecha = *LeeFecha(txtFeDoc->text());
    const QString tipo = txtTipLiq->text();
    const AvisoLiquid a = ControlaSigueLiquid(cdFin, tipo, txtTxCo->text(), fecha);
    if (a.hayCabecera) {
        lblNdLiq->setText(a.ndLiq);
        lblTipLiq->setText(TextoTipoLiquid(tipo, true));
    }
    if (!a.mensaje.isEmpty()) {
        // The focus goes to the field the check blames, and to the property when it blames neither
        // type nor concept.
        QLineEdit* foco = a.campo == AvisoLiquid::Tipo ? txtTipLiq : a.campo == AvisoLiquid::Concepto ? txtTxCo : txtCdFin;
        if (a.forma != AvisoLiquid::SoloCaja)
            lblNormas->setText(a.mensaje);
        if (a.forma == AvisoLiquid::CajaCabecera) {
            MuestraCaja(Enmarca(a.mensaje, 6, 4), vbOKOnly, a.mensaje);
            foco->setFocus();
            return false;
        }
        return aviso(a.mensaje, foco, 6, a.forma == AvisoLiquid::SoloCaja ? 4 : 6);
    }
    m_quitaAnterior = false;
    // Starts as the revision read by the checks and is replaced by the one the removal returns, so
    // that graba() passes on the latest.
    qint64 revLiq = a.revLiq;
    const LiquidacionGrabada g = CuentaLiquidacionGrabada(cdFin, tipo, fecha);
    // A negative count means that the count itself failed, not that nothing is stored.
    if (g.puertas < 0) {
        MuestraErrorProducido();
        return false;
    }
    // Either count is enough to ask: lines without settled doors, or doors without lines, still
    // belong to a stored settlement.
    if (g.puertas > 0 || g.lineas > 0) {
        const QString q = SaltosDeLinea(7) + QStringLiteral("Existen ") + QString::number(g.puertas)
            + QStringLiteral(" Puertas Liquidadas") + SaltosDeLinea(2) + QStringLiteral("y hay ")
            + QString::number(g.lineas) + QStringLiteral(" Lineas de Liquidación") + SaltosDeLinea(4)
            + QStringLiteral("Antes de Seguir, ¿Quita esa Liquidación?") + SaltosDeLinea(5);
        ParametrosLiquid p;
        p.cdFin = cdFin;
        p.tipo = tipo;
        p.fechaLiq = fecha;
        p.fechaTexto = txtFeDoc->text();
        p.ndLiq = a.ndLiq;
        p.revLiq = a.revLiq;
        // Answering No and a removal that fails both end as nullopt, and both go back to the
        // property box.
        const auto quitada = MuestraCaja(q, vbYesNo + vbQuestion, QStringLiteral("¿Quita esa Liquidación?")) == vbYes
            ? QuitaLiquidacionGrabada(p)
            : std::nullopt;
        if (!quitada) {
            txtCdFin->setFocus();
            return false;
        }
        revLiq = *quitada;
        m_quitaAnterior = true;
    }
    PunteroEspera(true);
    lblNormas->setText(QStringLiteral("Busca Movimientos Previamente PreLiquidados"));
    if (!BuscaMovimientosPreLiquidados(cdFin, a.ndLiq, m_lineas)) {
        quitaEspera();
        return false;
    }
    if (!RellenaFlex())
        return false;
    // Kept only once the grid is filled, for graba() to use with m_lineas.
    m_ndLiq = a.ndLiq;
    m_revLiq = revLiq;
    PonModoLiquid(QStringLiteral("G"));
    Flex1->setFocus();
    return true;
}

// Turns m_lineas into grid rows. With no lines it tells the user, leaves the grid hidden and
// returns false, which stops sigue().
bool frmLiquid::RellenaFlex()
{
    PunteroEspera(true);
    lblNormas->setText(QStringLiteral("Rellena Flex con los Movimientos Encontrados"));
    lblNormas->repaint();
    Flex1->hide();
    Flex1->setRowCount(0);
    if (m_lineas.isEmpty()) {
        quitaEspera();
        const QString m = QStringLiteral("Esta Finca no tiene NINGUN Gasto Pendiente de Liquidar");
        MuestraCaja(Enmarca(m, 6, 7), vbInformation, m);
        return false;
    }
    const QString carita = Constantes().DibujoCarita;
    Flex1->setRowCount(int(m_lineas.size()));
    for (int r = 0; r < m_lineas.size(); ++r) {
        const LineaLiquid& l = m_lineas.at(r);
        // The order must match the columns of GnArrayFlexLiquid. A null column number shows as
        // blank, which keeps it apart from 0, the number of a private expense.
        const QStringList celdas { QString(), carita, l.cdCo, FormateaImporte(l.pts), l.txCoKum.toString(),
            l.columnaNula ? QString() : QString::number(l.ndColumna), l.cdPro };
        for (int c = 0; c < celdas.size(); ++c) {
            auto* it = new QTableWidgetItem(celdas.at(c));
            const QString titulo = m_dtsColFlex1.fila(c + 1).e2;
            const Qt::Alignment al = titulo.startsWith(u'^') ? Qt::AlignHCenter
                : titulo.startsWith(u'>')                    ? Qt::AlignRight
                                                             : Qt::AlignLeft;
            it->setTextAlignment(al | Qt::AlignVCenter);
            // Cells are made from left to right, so the mark in column 1 already exists when
            // columns 4 to 6 ask for it.
            if (c >= 4)
                it->setBackground(it->text() == carita || Flex1->item(r, kColMarca)->text() == carita ? kNormal : kAnulado);
            Flex1->setItem(r, c, it);
        }
    }
    // Selecting the cell also fires the grid's handler, which shows the help of column 4 in place
    // of the filling message.
    Flex1->setCurrentCell(0, 4);
    Flex1->show();
    quitaEspera();
    return true;
}

// Steps through columns 4, 5 and 6 and then to column 4 of the next row: (0,6) leads to (1,4). At
// the end of the last row it stays where it is.
void frmLiquid::AvanzaCeldaFlex()
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn() + 1;
    if (c < Flex1->columnCount()) {
        Flex1->setCurrentCell(r, c);
        return;
    }
    if (r + 1 >= Flex1->rowCount())
        return;
    Flex1->setCurrentCell(r + 1, 4);
    Flex1->scrollToItem(Flex1->item(r + 1, 4));
}

bool frmLiquid::graba()
{
    if (m_modo != QLatin1String("G"))
        return false;
    // The key is checked again just before storing. A refusal keeps the grid open, whereas
    // answering No below goes back to entry.
    const QString m = CompruebaAntesDeGrabar(txtCdFin->text(), txtTipLiq->text(), txtFeDoc->text());
    if (!m.isEmpty()) {
        MuestraCaja(Enmarca(m, 6, 4), vbInformation, m);
        Flex1->setCurrentCell(0, 4);
        Flex1->setFocus();
        MuestraCeldaActualFlex(Flex1, 11);
        return false;
    }
    const QString q = QStringLiteral("Permiso para grabar la Liquidación");
    bool hecha = false;
    if (MuestraCaja(Enmarca(q, 6, 5), vbYesNo + vbQuestion + vbDefaultButton2, q) == vbYes) {
        ParametrosLiquid p;
        p.cdFin = txtCdFin->text();
        p.tipo = txtTipLiq->text();
        p.fechaTexto = txtFeDoc->text();
        p.fechaLiq = *LeeFecha(p.fechaTexto);
        p.txCo = txtTxCo->text();
        p.quitaAnterior = m_quitaAnterior;
        p.ndLiq = m_ndLiq;
        p.revLiq = m_revLiq;
        // Only avisos.suelta enables the window again, so GrabaLiquidacion has to call it before
        // it returns, whatever the result.
        setEnabled(false);
        PunteroEspera(true);
        AvisosLiquid avisos;
        avisos.normas = [this](const QString& t) {
            lblNormas->setText(t);
            // Painted at once, since the event loop does not run while the settlement is being
            // stored.
            lblNormas->repaint();
        };
        avisos.suelta = [this] {
            quitaEspera();
            setEnabled(true);
        };
        hecha = GrabaLiquidacion(p, m_lineas, avisos) == FinLiquid::Hecha;
        if (hecha) {
            // Cleared once stored, so the mark of a removed settlement is not carried into another
            // save.
            m_quitaAnterior = false;
            LanzaImpreLiquid(p.cdFin, p.tipo, p.fechaTexto);
        }
    }
    PonModoLiquid(QStringLiteral("P"));
    return hecha;
}

void frmLiquid::busca()
{
    buscaFinca(txtCdFin);
}

// From the grid it goes back to entry without asking and keeps the typed fields; in entry it asks
// before closing.
void frmLiquid::deshaz()
{
    if (m_modo != QLatin1String("P")) {
        PonModoLiquid(QStringLiteral("P"));
        return;
    }
    if (PreguntaFinPrograma())
        close();
}

} // namespace velmor
