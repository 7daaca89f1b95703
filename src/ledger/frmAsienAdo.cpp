/*
 * Edits accounting entry templates kept in table Asien: the user types or searches for a code, and
 * the window then grows to show header boxes and a grid of lines. alEditar reads the template and
 * keeps its fingerprint in m_huella, and cmdGraba_Propio checks the header and lines and hands
 * them to GrabaPlantilla with that fingerprint. Grid values picked from lists or searches travel
 * through the hidden box TxtCelda, whose textChanged signal runs TxtCelda_Change. CargandoDatos
 * and m_llenando are raised while code, not the user, fills the controls, and must be lowered
 * again afterwards. Screen positions are computed in twips and converted to pixels.
 */
#include "ledger/frmAsienAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunNifCif.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "masters/FunFicherosGenerales.h"
#include "shell/FlexGrid.h"
#include "shell/FunMantenimiento.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace velmor
{

namespace
{

const QString kEnterSiguiente = QStringLiteral("Pulsar 'Enter' para ir al Siguiente Control");

} // namespace

frmAsienAdo::frmAsienAdo(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmAsienAdo"), QStringLiteral("Mantenimiento Fichero ASIEN"), parent)
{
    const ConstantesDalVex& k = Constantes();
    // Width of a 'W' in twips, at 1440 per inch: 12 pixels at 96 dpi give 180. The floor of 1
    // keeps the widths derived from it above zero.
    m_anchoW = qMax(1, int(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 1440.0 / logicalDpiX()));
    frameDatos = frameDatos1;
    frameDatos->setObjectName(QStringLiteral("frameDatos"));

    Flex1 = new QTableWidget(frameDatos);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // m_layout must be filled before the grid is prepared, the columns are looked up and the
    // window width is taken from it.
    GnArrayFlexDelForm(m_layout, m_anchoW, QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_layout);
    for (int id : { 100, 101, 104, 105, 106, 128, 103, 118, 119, 120, 121, 122, 125, 126, 127, 107, 109, 110 })
        m_col[id] = DiIndiceColPgm(m_layout, id);
    Flex1->setRowCount(0);
    Flex1->installEventFilter(this);
    connect(Flex1, &QTableWidget::currentCellChanged, this, &frmAsienAdo::cambioCelda);
    // A double click is turned into an Enter key and handed straight to teclaGrid, so both ways
    // into a cell share one path.
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, [this] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        teclaGrid(&enter);
    });
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> r = Flex1->selectedRanges();
        // A single cell does not enable the button; a block of at least two rows or two columns
        // does. Looking at the first range is enough because the selection mode is contiguous.
        cmdAnula->setEnabled(!r.isEmpty() && (r[0].rowCount() > 1 || r[0].columnCount() > 1));
    });
    connect(Flex1->horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int col, int, int nuevo) { anchoColumna(col, nuevo); });

    auto etiqueta = [this](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, frameDatos);
        l->setObjectName(QLatin1String(nombre));
        return l;
    };
    QLabel* lblCdCnt = etiqueta("lblCdCnt", QStringLiteral("Cód. Contador"));
    QLabel* lblCmbFormu = etiqueta("lblCmbFormu", QStringLiteral("Formulario:"));
    QLabel* label1 = etiqueta("Label1", QStringLiteral("Descripción del Asiento"));
    txtTxAs = new QLineEdit(frameDatos);
    txtTxAs->setObjectName(QStringLiteral("txtTxAs"));
    txtTxAs->setMaxLength(30);
    txtCdCnt = new QLineEdit(frameDatos);
    txtCdCnt->setObjectName(QStringLiteral("txtCdCnt"));
    txtCdCnt->setMaxLength(k.LongCdAs);
    cmbFormu = new QComboBox(frameDatos);
    cmbFormu->setObjectName(QStringLiteral("cmbFormu"));
    cmbFormu->addItems(k.TiposMovto.isEmpty()
            ? QStringList { "NORMAL", "IVA_IRPF", "REMESAS", "RIESGO", "PAGARES", "COBROPAG", "AMORTIZA" }
            : k.TiposMovto);
    // Filling an empty combo selects its first entry, so the choice is cleared here. Both steps
    // come before the connection below, and so do not mark the header as modified.
    cmbFormu->setCurrentIndex(-1);
    cmbFormu->installEventFilter(this);
    // While the list is dropped down the keys go to its view and not to the combo, so both need
    // the filter.
    cmbFormu->view()->installEventFilter(this);
    connect(cmbFormu, &QComboBox::currentIndexChanged, this, [this] {
        if (!CargandoDatos)
            MarcaCabeceraModificada();
    });
    // Child of the window and not of frameDatos, so that it can be raised above the grid when
    // busca shows it.
    cmbQueImptos = new QComboBox(this);
    cmbQueImptos->setObjectName(QStringLiteral("cmbQueImptos"));
    cmbQueImptos->addItems(k.TiposImpuesto);
    cmbQueImptos->hide();
    cmbQueImptos->installEventFilter(this);
    cmbQueImptos->view()->installEventFilter(this);
    // The activated signal comes only from a choice by the user, so setCurrentIndex calls in code
    // do not write to the cell.
    connect(cmbQueImptos, &QComboBox::activated, this, [this](int i) {
        TxtCelda->setText(cmbQueImptos->itemText(i));
        cmbQueImptos->hide();
        Flex1->setFocus();
    });
    // Carries values from the tax list and the searches to the grid. Setting the text it already
    // holds emits no textChanged, so TxtCelda_Change does not run then.
    TxtCelda = new QLineEdit(this);
    TxtCelda->setObjectName(QStringLiteral("TxtCelda"));
    TxtCelda->hide();
    connect(TxtCelda, &QLineEdit::textChanged, this, &frmAsienAdo::TxtCelda_Change);
    lblNormas1 = new QLabel(this);
    lblNormas1->setObjectName(QStringLiteral("lblNormas1"));
    lblNormas2 = new QLabel(this);
    lblNormas2->setObjectName(QStringLiteral("lblNormas2"));

    // Widths: the grid's own, the window never narrower than 9400 twips nor wider than the screen.
    const int total = m_layout.fila(0).e3.toInt();
    // Three cases, f being the data frame and ancho the window. On a 28800 twip screen a grid
    // total of 12000 gives f 12300 and ancho 12650, while a total of 8000 gives the minimum, 9050
    // and 9400. On an 11000 twip screen the total of 12000 is cut to ancho 10800 and f 10450.
    int f = total + 300;
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    // Screen width in twips: 1920 pixels at 96 dpi are 28800. The fixed value serves when no
    // screen is known.
    const int s = pantalla ? int(pantalla->geometry().width() * 1440.0 / logicalDpiX()) : 20000;
    int ancho = 0;
    if (f + 350 > s) {
        ancho = s - 200;
        f = ancho - 350;
    } else if (f + 300 >= 9600) {
        ancho = f + 350;
    } else {
        ancho = 9400;
        f = 9050;
    }
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    // Each branch above leaves ancho 350 larger than f, so this comes to 125. A change to one
    // branch must keep that difference or the frame moves.
    const int izq = (ancho - f - 100) / 2;
    frameCodigo->setGeometry(r(120, 60, 1800, 900));
    // Centred on the middle of frameCodigo, which is 120 + 900 = 1020. The box has room for one
    // character more than the code: with two characters of 180 twips it is 540 wide and starts at
    // 750.
    anadeCodigo(r(120 + 900 - m_anchoW * (k.LongCdAs + 1) / 2, 360, m_anchoW * (k.LongCdAs + 1), 330), k.LongCdAs);
    const int salirAncho = 2500;
    const int salirIzq = ancho - salirAncho - 200;
    const int botonesAncho = 4100;
    // Space left between the code frame and the exit buttons once the middle group is placed,
    // split evenly on both sides. At ancho 9400, salirIzq is 6700 and hueco 680, so the group
    // starts at 2260.
    const int hueco = salirIzq - (120 + 1800) - botonesAncho;
    frameBotones->setGeometry(r(120 + 1800 + hueco / 2, 60, botonesAncho, 900));
    int x = 150;
    // Five buttons of 700 at steps of 800 end at 4050, just inside the 4100 of botonesAncho. One
    // more would not fit without widening it.
    for (QPushButton* b : { cmdMod, cmdNew, cmdUndo, cmdGraba, cmdAnula }) {
        b->setGeometry(r(x, 120, 700, 700));
        x += 800;
    }
    x = salirIzq + 100;
    for (QPushButton* b : { cmdMnuMntos, cmdBusca, cmdSalir }) {
        b->setGeometry(r(x, 160, 700, 700));
        x += 800;
    }
    const int filasGrid = 12;
    // Twelve rows and the heading at 270 twips each, plus 120 for the borders: 3630.
    const int altoGrid = 270 * (filasGrid + 1) + 120;
    frameDatos->setGeometry(r(izq, 1060, f, 900 + altoGrid + 200));
    label1->setGeometry(r(150, 250, 2600, 270));
    txtTxAs->setGeometry(r(150, 540, 4200, 330));
    Flex1->setFixedWidth(TwipsAPixeles(this, f - 200));
    Flex1->setGeometry(r(100, 1000, f - 200, altoGrid));
    cmbFormu->setGeometry(r(100 + f - 200 - 1800, 540, 1800, 330));
    lblCmbFormu->setGeometry(r(100 + f - 200 - 1800, 250, 1800, 270));
    lblCdCnt->setGeometry(r(100 + f - 200 - 1800 - 1300 - 200, 250, 1300, 270));
    // Same left edge as the label's 1300 wide area, then centred in it, so the box stays under its
    // label whatever the code length.
    txtCdCnt->setGeometry(r(100 + f - 200 - 1800 - 1500 + (1300 - m_anchoW * (k.LongCdAs + 1)) / 2, 540,
        m_anchoW * (k.LongCdAs + 1), 330));
    const int yNormas = 1060 + 900 + altoGrid + 200 + 60;
    lblNormas1->setGeometry(r(izq, yNormas, f, 270));
    lblNormas2->setGeometry(r(izq, yNormas + 300, f, 270));
    cmbQueImptos->setGeometry(r(5865, 0, 1800, 330));
    setFixedWidth(TwipsAPixeles(this, ancho));

    anadeValor(txtTxAs);
    anadeValor(txtCdCnt);
    // Drops whatever connections the base class made from these buttons to this object, so that a
    // click runs only the handlers below. Doing it after the new connections would remove those as
    // well.
    disconnect(cmdGraba, &QPushButton::clicked, this, nullptr);
    disconnect(cmdAnula, &QPushButton::clicked, this, nullptr);
    connect(cmdGraba, &QPushButton::clicked, this, &frmAsienAdo::cmdGraba_Propio);
    connect(cmdAnula, &QPushButton::clicked, this, &frmAsienAdo::cmdAnula_Propio);
    carga(1);
    PonAltoVentana(QStringLiteral("P"));
}

// "P" in either case folds the window to just above the data frame; other values unfold it to just
// below the second help line. Hidden children keep their geometry, so both heights can be computed
// in either state.
void frmAsienAdo::PonAltoVentana(const QString& modo)
{
    const bool todo = modo.toUpper() != QLatin1String("P");
    frameDatos->setVisible(todo);
    lblNormas1->setVisible(todo);
    lblNormas2->setVisible(todo);
    const int alto = todo ? lblNormas2->geometry().bottom() + 10 : frameDatos->geometry().top() - 5;
    setFixedHeight(alto);
}

FichaTabla frmAsienAdo::ficha() const
{
    return { Estado().ConexionDalVex, QStringLiteral("Asien"), { QStringLiteral("CdAs") }, {} };
}

// The counter is read from its box at each call, so the check applies to the text present at that
// moment.
QList<Dependencia> frmAsienAdo::dependencias() const
{
    return { { Estado().ConexionDalVex, QStringLiteral("ContarDalVex"), QStringLiteral("CdCnt"), txtCdCnt->text(),
        CajaContadorInexistente() } };
}

void frmAsienAdo::entraCodigo(int i)
{
    PonAltoVentana(QStringLiteral("P"));
    m_fresco = false;
    MantenimientoFichero::entraCodigo(i);
}

// ExistePlantilla can also give no answer, and then neither button is enabled. An empty code skips
// the query and counts as not found, but does not enable cmdNew either. EsNuevo is true in all
// cases except a template that was found.
void frmAsienAdo::buscaCodigo(int)
{
    const QString t = texto(1);
    const std::optional<bool> hay = t.isEmpty() ? std::optional<bool>(false) : ExistePlantilla(t);
    EsNuevo = !hay.value_or(false);
    cmdMod->setEnabled(hay.value_or(false));
    cmdNew->setEnabled(hay && !*hay && !t.isEmpty());
}

PeticionBusca frmAsienAdo::peticionCodigo(int) const
{
    return PeticionTabla(Estado().ConexionDalVex, QStringLiteral("Asien"),
        QStringLiteral("Recno,CdAs,TxAs,CdCnt,QueImpto"), QStringLiteral("CdAs"), QStringLiteral("Cola=0"));
}

// The search returns a record number, so the code is read back from the table. If the record can
// no longer be read, the box keeps its text.
void frmAsienAdo::ponCodigoElegido(int, qint64 recno)
{
    const auto r = LeeCamposPorRecno(Estado().ConexionDalVex, QStringLiteral("Asien"), { QStringLiteral("CdAs") }, recno);
    if (r)
        txtCodRgtro(1)->setText(r->value(0).toString());
}

// Refuses reserved codes and codes that do not have exactly LongCdAs characters.
bool frmAsienAdo::antesDeEditar(bool)
{
    QLineEdit* c = txtCodRgtro(1);
    if (PlantillaReservada(c->text())) {
        MuestraMensaje(QStringLiteral("El Asiento «@@» está reservado para los Asientos de Ajuste Apertura 2008"),
            vbInformation);
        return false;
    }
    // The trimmed code goes back into the box before it is measured, so padding does not count: if
    // the length were 2, "A " would become "A" and be refused.
    rellena(c, c->text().trimmed());
    if (c->text().size() != Constantes().LongCdAs) {
        MuestraMensaje("La longitud del código del asiento es de «" + QString::number(Constantes().LongCdAs)
                + "» posiciones",
            vbInformation);
        ponFoco(c);
        return false;
    }
    return true;
}

// Fills header and grid for the code in box 1, then unfolds the window. CargandoDatos stays up
// throughout, so that setting the combo does not count as a change by the user.
void frmAsienAdo::alEditar(bool nuevo)
{
    CargandoDatos = true;
    cortaGrid();
    std::optional<PlantillaLeida> p = LeePlantilla(texto(1));
    // Kept until saving, when it is passed to GrabaPlantilla. It is empty if nothing could be
    // read.
    m_huella = p ? p->huella : QString();
    if (nuevo || !p || !p->cabecera) {
        txtTxAs->clear();
        cmbFormu->setCurrentIndex(-1);
        // A template without stored header starts with one line of order 1, so the grid has a row
        // to type in.
        m_llenando = true;
        LineaPlantilla l;
        l.Recno = QStringLiteral("0");
        l.Marca = QStringLiteral("MOD");
        l.Orden = QStringLiteral("1");
        ponLinea(1, l);
        PintaLineaGrid(1);
        m_llenando = false;
    } else {
        txtTxAs->setText(p->cabecera->TxAs);
        txtCdCnt->setText(p->cabecera->CdCnt);
        // Gives -1 when the stored form is not in the list with the same capitals, which leaves
        // the combo blank.
        cmbFormu->setCurrentIndex(cmbFormu->findText(p->cabecera->QueImpto, Qt::MatchExactly | Qt::MatchCaseSensitive));
        m_llenando = true;
        for (int k = 0; k < p->lineas.size(); ++k) {
            ponLinea(k + 1, p->lineas[k]);
            if (!p->lineas[k].Marca.isEmpty())
                PintaLineaGrid(k + 1);
        }
        m_llenando = false;
    }
    CargandoDatos = false;
    // Set after the controls are filled, so that nothing the filling did to these buttons remains.
    cmdGraba->setEnabled(false);
    cmdAnula->setEnabled(false);
    cmdSalir->setEnabled(false);
    PonAltoVentana(QStringLiteral("G"));
    ponFoco(txtTxAs);
}

// Emptying the table can move the current cell and emit signals, so m_llenando is raised around
// it. Its earlier value is restored rather than cleared, which lets a caller that is already
// filling use this. The pending cell is forgotten because its row no longer exists.
void frmAsienAdo::cortaGrid()
{
    const bool antes = m_llenando;
    m_llenando = true;
    Flex1->setRowCount(0);
    m_pendFila = m_pendCol = -1;
    m_llenando = antes;
}

void frmAsienAdo::vuelveACodigo()
{
    cortaGrid();
    cmbQueImptos->hide();
    MantenimientoFichero::vuelveACodigo();
}

// Turns a typed character into the text to insert; empty means that nothing is inserted. It reads
// the first character, so t must not be empty.
QString frmAsienAdo::tecla(QWidget* caja, const QString& t)
{
    if (caja == txtTxAs) {
        int k = t.at(0).unicode();
        if (FiltraTeclaTexto(k) == 0 || txtTxAs->text().size() >= 30)
            return {};
        const QString c = QString(QChar(k));
        // Only the first letter of the description is raised: "a" in an empty box becomes "A", a
        // following "b" stays as typed. The other boxes are all upper case.
        return txtTxAs->text().isEmpty() ? c.toUpper() : c;
    }
    // Typing over a fully selected counter empties the box first, so the new code starts from
    // nothing.
    if (caja == txtCdCnt && txtCdCnt->selectedText() == txtCdCnt->text() && !txtCdCnt->text().isEmpty())
        rellena(txtCdCnt, QString());
    return t.toUpper();
}

bool frmAsienAdo::teclaPrevia(QWidget* caja, QKeyEvent* k)
{
    // Escape on an unchanged header box goes on to Undo.
    auto* t = qobject_cast<QLineEdit*>(caja);
    // m_alEntrar holds the text the box had when it got the focus, so Escape on an edited box is
    // left to the normal handling.
    if (k->key() != Qt::Key_Escape || !t || t->text() != m_alEntrar)
        return false;
    ponFoco(cmdUndo);
    return true;
}

void frmAsienAdo::MarcaCabeceraModificada() { MarcaCambios(); }

QWidget* frmAsienAdo::focoUndo() const { return txtTxAs; }

// Each change marks the header; a change of counter also looks up its name for the help lines.
void frmAsienAdo::cambioValor(QWidget* caja)
{
    MarcaCabeceraModificada();
    if (caja != txtCdCnt)
        return;
    const QString t = txtCdCnt->text();
    QString norma;
    if (t.isEmpty()) {
        norma = QStringLiteral("Indicar Código del Contador");
    } else {
        // These two counters only raise a warning and are still accepted. The text is then
        // selected, so that the next key replaces it, as tecla does with a full selection.
        if (t == QLatin1String("AS") || t == QLatin1String("ND")) {
            const QString texto = t == QLatin1String("AS") ? QStringLiteral("ATENCION: Este es el contador de Asientos")
                                                          : QStringLiteral("ATENCION: Es el Contador de Nuevos Documentos");
            MuestraCaja(SaltosDeLinea(5) + texto + SaltosDeLinea(4), vbInformation,
                t == QLatin1String("AS") ? texto : QStringLiteral("ATENCION: Ese es el Contador de Nuevos Documentos"));
            txtCdCnt->selectAll();
        }
        const Base& b = Estado().ConexionDalVex;
        auto q = Consulta(b, "SELECT TxCnt, CntAuto FROM " + b.tabla(QStringLiteral("ContarDalVex")) + " WHERE CdCnt = ?",
            { t });
        if (q && q->next())
            norma = q->value(0).toString()
                + (q->value(1).toString() == QLatin1String("S") ? QStringLiteral(" (Contador Automatico)")
                                                                 : QStringLiteral(" (Contador Manual)"));
        else
            norma = QStringLiteral("Contador Inexistente");
    }
    lblNormas1->setText(norma);
    lblNormas2->setText(norma);
}

void frmAsienAdo::entraValor(QWidget* caja)
{
    MantenimientoFichero::entraValor(caja);
    // Taken on entry so that teclaPrevia can tell whether the box has changed since.
    if (auto* t = qobject_cast<QLineEdit*>(caja))
        m_alEntrar = t->text();
    if (caja == txtTxAs) {
        lblNormas1->setText(QStringLiteral("Descripción o Titulo del Asiento en el Formulario Especial"));
        txtTxAs->setToolTip(lblNormas1->text());
        lblNormas2->setText(kEnterSiguiente);
    }
}

// Enter goes from the description to the counter and on to the form combo, whose own Enter in
// eventFilter leads to the first grid line.
void frmAsienAdo::enterEnValor(QWidget* caja)
{
    if (caja == txtTxAs)
        ponFoco(txtCdCnt);
    else
        cmbFormu->setFocus();
}

QString frmAsienAdo::objetivoDeValor(QWidget* caja) const
{
    return caja == txtCdCnt ? QStringLiteral("CDCNT") : QString();
}

// Opens the search that belongs to the objective. The tax list is shown in place; the others build
// a request, get a record number and read the chosen field back. The counter goes to its own box,
// the rest to the grid through TxtCelda. An unknown objective does nothing.
void frmAsienAdo::busca(const QString& objetivo)
{
    if (objetivo == QLatin1String("TIPIMPTO")) {
        cmbQueImptos->show();
        cmbQueImptos->raise();
        cmbQueImptos->setFocus();
        return;
    }
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    QString campo;
    if (objetivo == QLatin1String("CDCNT")) {
        p.tabla = QStringLiteral("ContarDalVex");
        p.campos = QStringLiteral("Recno, CdCnt, TxCnt");
        campo = QStringLiteral("CdCnt");
    } else if (objetivo == QLatin1String("CDCT") || objetivo == QLatin1String("DSTN")) {
        p.tabla = QStringLiteral("Cuenta");
        QString orden = VlrIniOrdenCamposCuenta(QStringLiteral("G"));
        // Only two column orders are possible: name first if that is exactly what is configured,
        // code first for everything else. The text goes into the field list, so no other value may
        // pass.
        if (orden != QLatin1String("TxCt,CdCt"))
            orden = QStringLiteral("CdCt,TxCt");
        p.campos = "Recno, " + orden + ", CdPais, Nif, CdDir";
        p.operador = QStringLiteral("Like");
        p.valorDesde = TxtCelda->text();
        campo = QStringLiteral("CdCt");
    } else if (objetivo == QLatin1String("CdSe")) {
        p.tabla = QStringLiteral("Secion");
        p.campos = QStringLiteral("Recno, CdSe, TxSe");
        p.valorDesde = TxtCelda->text();
        campo = QStringLiteral("CdSe");
    } else if (objetivo == QLatin1String("CdCo")) {
        p.tabla = QStringLiteral("Concep");
        p.campos = QStringLiteral("Recno, CdCo, TxCo");
        p.valorDesde = TxtCelda->text();
        campo = QStringLiteral("CdCo");
    } else if (objetivo == QLatin1String("TVTO")) {
        p.tabla = QStringLiteral("TipVto");
        p.campos = QStringLiteral("Recno, TipVto, txTipVto");
        campo = QStringLiteral("TipVto");
    } else {
        return;
    }
    p.campoOrden = campo;
    // Without a search function, or when nothing was chosen, the result is zero or less and the
    // current value stays.
    const qint64 recno = buscador ? buscador(p) : 0;
    if (recno <= 0)
        return;
    const auto r = LeeCamposPorRecno(p.conexion, p.tabla, { campo }, recno);
    if (!r)
        return;
    if (objetivo == QLatin1String("CDCNT")) {
        txtCdCnt->setText(r->value(0).toString());
        ponFoco(txtCdCnt);
    } else {
        TxtCelda->setText(r->value(0).toString());
        Flex1->setFocus();
    }
}

// ---- Save ----

void frmAsienAdo::cmdGraba_Propio()
{
    // Saving goes through header check, form check and storing, and a refusal at any stage leaves
    // the user in the editor with the data in place. A combo without selection gives an empty
    // form.
    CabeceraPlantilla cab { texto(1), txtTxAs->text(), txtCdCnt->text(),
        cmbFormu->currentIndex() >= 0 ? cmbFormu->currentText() : QString() };
    QList<LineaPlantilla> lineas;
    for (int k = 1; k <= numLineas(); ++k)
        lineas << linea(k);
    const std::optional<FalloPlantilla> f = ControlaCabeceraPlantilla(cab, lineas, columnasControladas());
    // Done before looking at the result, so the box shows the counter as the check left it in cab
    // even when the save is refused.
    rellena(txtCdCnt, cab.CdCnt);
    if (f) {
        switch (f->campo) {
        case FalloPlantilla::TxAs: ponFoco(txtTxAs); break;
        case FalloPlantilla::CdCnt: ponFoco(txtCdCnt); break;
        case FalloPlantilla::Formulario: cmbFormu->setFocus(); break;
        case FalloPlantilla::Linea: {
            const int k = f->fila + 1;
            ponCelda(k, kColMarca, QStringLiteral("ERR"));
            m_llenando = true;
            // The cursor is never placed to the left of fijas(), even if the failing column lies
            // there.
            Flex1->setCurrentCell(f->fila, qMax(columna(f->columna), fijas()));
            PintaLineaGrid(k);
            m_pendFila = m_pendCol = -1;
            m_llenando = false;
            Flex1->setFocus();
            // Called explicitly because setFocus brings no FocusIn event when the grid already has
            // the focus. m_llenando has to be down by now, or the filter would skip the entry.
            entraCelda();
            break;
        }
        }
        return;
    }
    if (!ControlaFormulario(cab.QueImpto, cab.CdCnt, lineas))
        return;
    // A lost Recno drops the changes too: nothing of them was stored. The template
    // tells its own refusals and failures.
    ResultadoGrabaPlantilla r = ResultadoGrabaPlantilla::Fallo;
    // The detailed result is kept in r because the semaphore call returns only whether the save
    // was done. Everything but Grabada is reported to it as refused.
    const bool hecha = grabaBajoSemaforo([&] {
        r = GrabaPlantilla(cab, lineas, m_huella);
        return r == ResultadoGrabaPlantilla::Grabada ? PasoGraba::Grabado : PasoGraba::Rehusado;
    });
    if (!hecha || (r != ResultadoGrabaPlantilla::Grabada && r != ResultadoGrabaPlantilla::PerdidoRecno))
        return;
    cmdGraba->setEnabled(false);
    vuelveACodigo();
}

// Drops the list down, the user not having moved along it yet.
void frmAsienAdo::despliega(QComboBox* cmb)
{
    cmb->showPopup();
    // Null means that no arrow has been used, so Enter keeps the entry the combo already had
    // instead of taking the highlighted one.
    m_listaMovida = nullptr;
}

// Dropped-down lists are tested first, then the grid, the two combos and finally the base class.
// The null test on cmb matters because filters are installed in the constructor before both combos
// exist.
bool frmAsienAdo::eventFilter(QObject* o, QEvent* e)
{
    // Keys on a dropped-down list: the arrows move along it; Enter chooses the entry
    // moved to, if any; every key then acts as on the combo itself.
    for (QComboBox* cmb : { cmbFormu, cmbQueImptos })
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) && cmb && o == cmb->view()) {
            auto* k = static_cast<QKeyEvent*>(e);
            // The list's own choice on Enter comes with the override; the key is ours.
            if (e->type() == QEvent::ShortcutOverride) {
                if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
                    return false;
                e->accept();
                return true;
            }
            // Returning false lets the list do the movement itself; here it is only noted which
            // list was moved.
            if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
                m_listaMovida = cmb;
                return false;
            }
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m_listaMovida == cmb)
                cmb->setCurrentIndex(cmb->view()->currentIndex().row());
            // Runs the filter again as if the combo had received the key, so open and closed lists
            // share the branches below.
            return eventFilter(cmb, e);
        }
    if (o == Flex1 && e->type() == QEvent::KeyPress)
        return teclaGrid(static_cast<QKeyEvent*>(e));
    // Coming back to the grid re-enters its current cell, except while code is filling it or when
    // there is no current row.
    if (o == Flex1 && e->type() == QEvent::FocusIn && !m_llenando && Flex1->currentRow() >= 0)
        entraCelda();
    // Closing the popup returns the focus to the combo with PopupFocusReason; reacting to it would
    // open the list again at once.
    if (o == cmbQueImptos && e->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        despliega(cmbQueImptos);
    if (o == cmbQueImptos && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down) {
            despliega(cmbQueImptos);
            return true;
        }
        if (k->key() == Qt::Key_Up)
            return false;
        cmbQueImptos->hidePopup();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Delete) {
            // Delete clears the choice first, so the assignment below sends an empty text to the
            // cell.
            if (k->key() == Qt::Key_Delete)
                cmbQueImptos->setCurrentIndex(-1);
            if (!m_fresco)
                TxtCelda->setText(cmbQueImptos->currentIndex() >= 0 ? cmbQueImptos->currentText() : QString());
            // The focus moves before the combo is hidden; hiding a focused widget would make Qt
            // choose the next one itself.
            Flex1->setFocus();
        }
        cmbQueImptos->hide();
        return true;
    }
    if (o == cmbFormu) {
        if (e->type() == QEvent::FocusIn) {
            // Its list drops down, unless the focus comes back from that list.
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
                despliega(cmbFormu);
            // There is no search for this combo, so the objective left by the previous box is
            // cleared.
            ponObjetivo(QString());
            lblNormas1->setText(QStringLiteral("Seleccionar Formulario Especial que debe utilizarse  en este Asiento"));
            cmbFormu->setToolTip(lblNormas1->text());
            lblNormas2->setText(kEnterSiguiente);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Down) {
                despliega(cmbFormu);
            } else if (k->key() == Qt::Key_Up) {
                return false;
            } else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                cmbFormu->hidePopup();
                if (Flex1->rowCount() > 0) {
                    // m_llenando covers only the jump to the first cell. It is lowered before
                    // setFocus and entraCelda, so that the cell is entered normally.
                    m_llenando = true;
                    Flex1->setCurrentCell(0, fijas());
                    m_llenando = false;
                    Flex1->setFocus();
                    entraCelda();
                }
            } else if (k->key() == Qt::Key_Delete) {
                cmbFormu->hidePopup();
                // Outside loading, this goes through currentIndexChanged and marks the header as
                // modified.
                cmbFormu->setCurrentIndex(-1);
            }
            // All keys except Up end here, so letters do not select an entry by its initial.
            return true;
        }
    }
    return MantenimientoFichero::eventFilter(o, e);
}

} // namespace velmor
