/*
 * Shows a dialog that takes the user from choosing an Excel workbook of ledger titles, through
 * reading and checking it in a grid, to recording it, and builds the listing of the errors found.
 * Choosing a file enables Sigue, which fills m_lineas and the grid; Graba then passes those lines
 * to GrabaPlan08, and Volver goes back to the choice. The full path of the workbook is held in the
 * text of lblNameExcel, which both steps read. The selection panel stays disabled while the grid
 * is shown, so the path and lengths used for recording are those used for reading. InstalaPlan08
 * registers the dialog as the generator of the titles and reports success through ResDeCon.
 */
#include "ledger/Plan08_GnTitulosTransforma.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunLibroPlan08.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/FunTablas.h"
#include "core/FunTeclas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "reports/ComodosListado.h"
#include "reports/ImprimeListado.h"
#include "reports/YfkIFlistAdo.h"
#include "schema/FlsDalVexTitulos.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"
#include "shell/ListaDesplegada.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace velmor
{

namespace
{

// Serves as the object name, as the key of the grid layout and, in upper case, as the name of the
// error table, so changing it affects all three.
const QString kVentana = QStringLiteral("Plan08_GnTitulosTransforma");
const QColor kClrAnu(255, 128, 128);
const QColor kClrNormal(Qt::white);
const int kAnchoMarco = 11388; // the grid frame's design width and height, in twips
const int kAltoMarco = 4704;
const int kMargenRejilla = 120; // the grid's top and bottom margins in its frame

// Surrounding blanks are ignored and decimals or exponents pass, while an empty text is no number.
// Callers that need an integer round the value themselves.
bool esNumero(const QString& s)
{
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok;
}

// The drive letters the lists offer: those mapped to a folder, and the accounting's.
QStringList discos()
{
    QStringList d;
    for (const auto& p : GetAllSettings(QStringLiteral("Discos"), QStringLiteral("Unidades")))
        if (p.first.size() == 1 && p.first.at(0).isLetter())
            d << p.first.toUpper();
    // The accounting drive is added only if the mapped ones do not already include it, and skipped
    // when it is not set.
    const QString dalvex = Estado().DiscoDalVex.left(1).toUpper();
    if (!dalvex.isEmpty() && !d.contains(dalvex))
        d << dalvex;
    d.sort();
    return d;
}

} // namespace

QString TablaErroresPlan08() { return kVentana.toUpper(); }

// Each error list starts from an empty table: the one a previous list left is replaced.
bool CreaComodoErrores()
{
    // The record set of the previous listing is let go before its table is dropped and created
    // again.
    RsComodoListado().reset();
    if (const Base& b = Estado().BaseComodos;
        b.valida() && ExisteTabla(b, TablaErroresPlan08()) && !BorraTabla(b, TablaErroresPlan08()))
        return false;
    return CreaTablaComodo(TablaErroresPlan08(),
        { { "VM_Recno", "4", "4" }, { "NumLin", "10", "16" }, { "TxErr", "10", "150" }, { "VM_Index", "10", "16" },
            { "VM_Negrita", "1", "1" }, { "VM_Linea", "10", "2" }, { "VM_LineaIni", "4", "4" },
            { "VM_LineaFin", "4", "4" }, { "VM_NivTot", "3", "2" } },
        { { TablaErroresPlan08(), "VM_Index", "1", "1" } });
}

// Only lines with a note are written. The result is false just when the statement cannot be
// prepared; a single refused row does not change it.
bool RellenaComodoErrores(const LineasPlan08& lineas)
{
    const Base& b = Estado().BaseComodos;
    QSqlQuery q(b.db());
    if (!q.prepare(QStringLiteral("INSERT INTO ") + b.tabla(TablaErroresPlan08())
            + QStringLiteral(" (VM_Recno, NumLin, TxErr, VM_Index) VALUES (?, ?, ?, ?)")))
        return false;
    int n = 0;
    for (const LineaPlan08& l : lineas) {
        if (l[cpNota].isEmpty())
            continue;
        // Padding on the left makes the text order of the index follow the numeric one: without it
        // "100" would sort before "12".
        const QString num = l[cpNumLin].rightJustified(16, QLatin1Char(' '));
        q.bindValue(0, ++n);
        q.bindValue(1, num);
        // Cut to the 150 characters that CreaComodoErrores gives the TxErr column.
        q.bindValue(2, l[cpNota].trimmed().left(150));
        q.bindValue(3, num);
        q.exec(); // a repeated line number is refused by the index and left out
    }
    return true;
}

// The table name doubles as the report code, and both ends of the date range are today.
ContextoListado ContextoErroresPlan08()
{
    ContextoListado c;
    c.TablaComodoListado = TablaErroresPlan08();
    c.CodInformeListado = TablaErroresPlan08();
    c.TituloListado = QStringLiteral("Importación Hoja Excel, para la");
    c.CabeceraListado = QStringLiteral("Transformación al PLAN 08");
    c.FechaDesdeListado = QDate::currentDate();
    c.FechaHastaListado = QDate::currentDate();
    c.CabeceraHoja = QStringLiteral("Listado Errores detectados en la");
    return c;
}

void ConfeccionaListadoErrores(const LineasPlan08& lineas, QWidget* parent)
{
    if (!CreaComodoErrores()) {
        MuestraMensaje(QStringLiteral("Imposible generar comodo del listado"), vbInformation);
        return;
    }
    RellenaComodoErrores(lineas);
    LanzaListado(ContextoErroresPlan08(), parent);
    // The record set and the heading are shared by the listings, so they are cleared here rather
    // than left for the next one.
    RsComodoListado().reset();
    GlobalesDeListado().CabeceraHoja.clear();
}


// Registers a function that runs the dialog modally and returns true only after a successful
// recording.
void InstalaPlan08()
{
    PonGeneraTitulosPlan08([] {
        // The chart workbook that comes with the program is the one proposed; a failure
        // to write it is told and the user looks for one.
        PreparaLibroPlan08PorDefecto();
        Plan08_GnTitulosTransforma w(QApplication::activeWindow());
        // Set before exec(), so that leaving by any way other than a completed Graba still reads
        // as not done.
        w.ResDeCon = -1;
        w.exec();
        return w.ResDeCon >= 1;
    });
}

// Builds the controls first and opens the work database after them. If that fails the constructor
// returns early, with no grid layout, no column positions and no drives, and showEvent closes the
// dialog. The drive list is connected last, once it is filled.
Plan08_GnTitulosTransforma::Plan08_GnTitulosTransforma(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(kVentana);
    setWindowTitle(QStringLiteral("Lee Hoja Excel y la Controla. Si TODO es correcto, Graba Tablas «Título» y «Transforma»"));
    // Every control at its place in twips; widening the window moves none.
    const auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    resize(r(0, 0, 11460, 8424).size());
    sspSelExcel = new QFrame(this);
    sspSelExcel->setObjectName(QStringLiteral("sspSelExcel"));
    sspSelExcel->setFrameShape(QFrame::Panel);
    sspSelExcel->setGeometry(r(72, 36, 10428, 2592));
    QueDisco = new QComboBox(sspSelExcel);
    QueDisco->setObjectName(QStringLiteral("QueDisco"));
    QueDisco->setToolTip(QStringLiteral("Seleccionar Unidad con la Hoja Excel con los títulos a leer"));
    QuePath = new QListWidget(sspSelExcel);
    QuePath->setObjectName(QStringLiteral("QuePath"));
    QuePath->setToolTip(QStringLiteral("Seleccionar Directorio con la Hoja Excel con los títulos a leer"));
    QueFiles = new QListWidget(sspSelExcel);
    QueFiles->setObjectName(QStringLiteral("QueFiles"));
    QueFiles->setToolTip(QStringLiteral("Seleccionar Fichero con la Hoja Excel con los títulos a leer"));
    QueDisco->setGeometry(r(120, 360, 5232, 288));
    QuePath->setGeometry(r(108, 684, 5232, 1152));
    QueFiles->setGeometry(r(96, 1860, 5244, 648));
    const char* etiquetas[6] = { "     En la HOJA EXCEL , leer desde línea 4 hasta la línea ... (Ambas Inclusive)",
        "  Long.Nombre en todos los Títulos", "  Longitud del Código en el Nivel 1º", "  Longitud del Código en el Nivel 2º",
        "  Longitud del Código en el Nivel 3º", "  Longitud del Código en el Nivel 4º" };
    const char* ayudas[6] = { "Número de Líneas que debe de leer de la Hoja Excel",
        "Longitud del nombre o descripción de los Títulos o Mayores",
        "Número de Cifras del Código del Título de Mayor en su Nivel 1º",
        "Número de Cifras del Código del Título de Mayor en su Nivel 2º",
        "Número de Cifras del Código del Título de Mayor en su Nivel 3º",
        "Número de Cifras del Código del Título de Mayor en su Nivel 4º" };
    const ConstantesDalVex& k = Constantes();
    const int valores[5] = { k.LongTxTi, k.LongTit1, k.LongTit2, k.LongTit3, k.LongTit4 };
    // Kept as the fallback that entraCampo restores when a length field does not hold a number.
    std::copy(std::begin(valores), std::end(valores), m_valores);
    const int arribas[6] = { 432, 1020, 1320, 1620, 1920, 2220 };
    for (int i = 0; i < 6; ++i) {
        auto* caja = new QLineEdit(sspSelExcel);
        caja->setGeometry(r(9228, arribas[i], 960, 288));
        caja->setToolTip(QString::fromUtf8(ayudas[i]));
        // Five digits for the line count, two for the name length and one for each level length.
        caja->setMaxLength(i == 0 ? 5 : i == 1 ? 2 : 1);
        auto* et = new QLabel(QString::fromUtf8(etiquetas[i]), sspSelExcel);
        et->setWordWrap(true);
        // The first label's long text wraps over the lines above and below its field.
        et->setGeometry(i == 0 ? r(5460, 144, 3708, 864) : r(5460, arribas[i], 3708, 288));
        if (i == 0) {
            txtNdLins = caja;
            caja->setObjectName(QStringLiteral("txtNdLins"));
            caja->setText(QStringLiteral("1500"));
            connect(caja, &QLineEdit::editingFinished, this, [this] {
                const QString t = txtNdLins->text();
                txtNdLins->setText(esNumero(t) ? QString::number(qRound64(t.trimmed().toDouble())) : QStringLiteral("1400"));
            });
            connect(caja, &QLineEdit::returnPressed, this, [this] { txtDtsTit[0]->setFocus(); });
        } else {
            const int j = i - 1;
            txtDtsTit[j] = caja;
            caja->setObjectName(QStringLiteral("txtDtsTit%1").arg(j));
            caja->setText(QString::number(valores[j]));
            // evaluaEleccion enables just the first of these five fields; the four level lengths
            // are shown as they come from Constantes().
            caja->setEnabled(false);
            // The array is captured by value, since the local one is gone by the time the signal
            // fires.
            connect(caja, &QLineEdit::editingFinished, this, [this, j, valores] {
                if (!esNumero(txtDtsTit[j]->text()))
                    txtDtsTit[j]->setText(QString::number(valores[j]));
            });
            if (j == 0 || j == 4)
                connect(caja, &QLineEdit::returnPressed, this, [this] { cmdSigue->setFocus(); });
        }
        // textEdited fires for the user's typing but not for setText, so values put in by the code
        // leave the help line alone.
        connect(caja, &QLineEdit::textEdited, this, [this, caja] { normas(caja->toolTip()); });
        caja->installEventFilter(this);
    }
    auto* sspSalir = new QFrame(this);
    sspSalir->setObjectName(QStringLiteral("sspSalir"));
    sspSalir->setFrameShape(QFrame::Panel);
    sspSalir->setGeometry(r(10524, 36, 900, 2580));
    const auto boton = [&](const char* nombre, const QString& texto, const char* ayuda, int arriba) {
        auto* b = new QPushButton(texto, sspSalir);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(QString::fromUtf8(ayuda));
        // In a QDialog an auto-default button would be clicked by Enter in a line edit; here Enter
        // has to move on between the fields.
        b->setAutoDefault(false);
        b->setGeometry(r(192, arriba, 540, 540));
        // The captions stand for the buttons' pictures: a point smaller, they fit the square.
        QFont f = b->font();
        f.setPointSizeF(f.pointSizeF() - 1);
        b->setFont(f);
        return b;
    };
    cmdSalir = boton("cmdSalir", QStringLiteral("Salir"), "Finaliza la Ejecución de este Programa", 156);
    cmdUndo = boton("cmdUndo", QStringLiteral("Volver"), "Volver a seleccionar Hoja", 732);
    cmdSigue = boton("cmdSigue", QStringLiteral("Sigue"), "Continua el proceso", 1308);
    cmdGraba = boton("cmdGraba", QStringLiteral("Graba"), "Grabar Fichero TXT para la generación de los Títulos", 1896);
    lblNameExcel = new QLabel(this);
    lblNameExcel->setObjectName(QStringLiteral("lblNameExcel"));
    lblNameExcel->setWordWrap(true);
    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    lblNormas->setWordWrap(true);
    lblNameExcel->setGeometry(r(72, 2640, 11376, 744));
    lblNormas->setGeometry(r(72, 3396, 11376, 276));
    // The two design heights are remembered here because altosDeEtiquetas later exchanges them
    // between the labels.
    m_altoNombre = lblNameExcel->height();
    m_altoNormas = lblNormas->height();
    altosDeEtiquetas(m_altoNombre, m_altoNormas);
    FrameImpExcel = new QFrame(this);
    FrameImpExcel->setObjectName(QStringLiteral("FrameImpExcel"));
    FrameImpExcel->setGeometry(r(60, 3660, kAnchoMarco, kAltoMarco));
    Flex1 = new QTableWidget(FrameImpExcel);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdUndo, &QPushButton::clicked, this, &Plan08_GnTitulosTransforma::cmdUndo_Click);
    connect(cmdSigue, &QPushButton::clicked, this, &Plan08_GnTitulosTransforma::cmdSigue_Click);
    connect(cmdGraba, &QPushButton::clicked, this, &Plan08_GnTitulosTransforma::cmdGraba_Click);
    for (QWidget* lista : std::initializer_list<QWidget*> { QueDisco, QuePath, QueFiles, Flex1 })
        lista->installEventFilter(this);
    connect(QuePath, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
        QString c = m_carpeta;
        if (it->text() == QLatin1String("..")) {
            c.chop(1);
            c = c.left(c.lastIndexOf(QLatin1Char('\\')) + 1);
        } else
            c += it->text() + QLatin1Char('\\');
        vaACarpeta(c);
    });
    // Both signals are needed so that a click and the Enter key choose a file; a double click may
    // call eligeFichero again, which just repeats the same choice.
    connect(QueFiles, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { eligeFichero(it->text()); });
    connect(QueFiles, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) { eligeFichero(it->text()); });
    connect(Flex1, &QTableWidget::currentCellChanged, this, [this](int fila) { sigueGrid(fila); });

    ColocaFormularioConTamano(this, 3);
    m_cargaBien = true;
    if (!AbreBaseComodos()) {
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("No se ha podido abrir Base de Datos para los Ficheros Comodos")
                + SaltosDeLinea(6) + QStringLiteral("    IMPOSIBLE UTILIZAR ESTE PROGRAMA") + SaltosDeLinea(5),
            vbCritical, QStringLiteral("ERROR APERTURA BASE FLSCOMODOS"));
        // showEvent reads this flag and closes the dialog, since a constructor cannot cancel the
        // exec() that follows.
        m_cargaBien = false;
        return;
    }
    // The layout must be filled before PreparaFlexGrid uses it, and the total width is read from
    // row 0 only after both calls.
    GnArrayFlexDelForm(m_arr, QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_arr);
    // The layout's total and a margin, within the frame's design width; its left edge
    // at half the width left over, less 60 twips.
    int anchoGrid = m_arr.fila(0).e3.toInt() + 300;
    // A total of 10000 twips gives a grid of 10300 at left 484. From totals above 10788 the width
    // is held at 11088, which gives left 90.
    if (anchoGrid + 300 > kAnchoMarco)
        anchoGrid = kAnchoMarco - 300;
    const QRect g = RectTwips(this, (kAnchoMarco - anchoGrid) / 2 - 60, kMargenRejilla, anchoGrid,
        kAltoMarco - 2 * kMargenRejilla);
    Flex1->move(g.topLeft());
    Flex1->setFixedSize(g.size());
    // Maps each cp column to its place in the grid. A negative place means the column is not
    // there, and pintaGrid skips it.
    for (int c = 0; c < cpNumColumnas; ++c)
        m_pos[c] = DiIndiceColPgm(m_arr, c);
    Flex1->setRowCount(0);
    sspSelExcel->setEnabled(true);
    FrameImpExcel->hide();
    QueDisco->addItems(discos());
    // Starts with no drive chosen. The signal is connected after this and after the filling, so
    // neither of them moves to a folder.
    QueDisco->setCurrentIndex(-1);
    connect(QueDisco, &QComboBox::currentTextChanged, this, [this](const QString& d) {
        if (!d.isEmpty())
            cambiaUnidad();
    });
    evaluaEleccion();
}

Plan08_GnTitulosTransforma::~Plan08_GnTitulosTransforma() = default;

// Resets the layout to its defaults and then lets GetPutArrayFlexGrid work on it; any getPut other
// than "P" is passed on as "G".
void Plan08_GnTitulosTransforma::GnArrayFlexDelForm(ArrayDtsCol& a, const QString& getPut) const
{
    a = ArrayDtsCol();
    a.fila(-1) = { QStringLiteral("000"), QString(), QString() };
    a.fila(0) = { QStringLiteral("003"), kVentana, QStringLiteral("0000") };
    // Titles and widths are parallel to the cp column numbers. A list with too few texts would
    // still compile, with null entries at its end, so a new column needs an entry in both.
    const char* titulos[cpNumColumnas] = { "^|", "^|", "^|", ">NumLin|", "<Old_Nivel|", "<CdTi_V|", "<ActPas_V|",
        "<TerBan_V|", "<TxTi_V|", "<Nivel_N|", "<CdTi_N|", "<ActPas_N|", "<TerBan_N|", "<TxTi_N" };
    const char* anchos[cpNumColumnas] = { "0000", "0000", "0300", "0500", "0000", "0700", "0700", "0700", "2500", "0000",
        "0700", "0700", "0700", "2500" };
    for (int c = 0; c < cpNumColumnas; ++c)
        a.anade(QString::number(c), QLatin1String(titulos[c]), QLatin1String(anchos[c]));
    GetPutArrayFlexGrid(getPut == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
}

void Plan08_GnTitulosTransforma::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_cargaBien) {
        // Queued because the show event comes before exec() has started its loop; a direct
        // reject() would hide the dialog and leave that loop waiting.
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    // The window can be shown more than once, but the default workbook is looked for only the
    // first time.
    if (m_primera) {
        m_primera = false;
        primeraActivacion();
    }
}

void Plan08_GnTitulosTransforma::primeraActivacion()
{
    sspSelExcel->setEnabled(true);
    // The xls workbook is preferred to the xlsx one. Finding either opens its folder without
    // selecting the file, so the user still picks it from the list.
    for (const QString& ext : { QStringLiteral("xls"), QStringLiteral("xlsx") }) {
        const QString libro = LibroPlan08PorDefecto(ext);
        if (QFileInfo(RutaLocal(libro)).isFile()) {
            const QString c = libro.left(libro.lastIndexOf(QLatin1Char('\\')) + 1);
            vaACarpeta(c);
            return;
        }
    }
    MuestraMensaje(QStringLiteral("Busque Hoja Excel con los Títulos suministrada por Velmor, S.L."), vbInformation);
    lblNameExcel->clear();
    QueDisco->setFocus();
}

// Takes a Windows path with or without the final backslash and refills both lists. When the path
// is refused or the folder does not exist, m_carpeta and the lists stay as they were.
void Plan08_GnTitulosTransforma::vaACarpeta(const QString& carpetaWindows)
{
    QString c = carpetaWindows;
    if (!c.endsWith(QLatin1Char('\\')))
        c += QLatin1Char('\\');
    // Accepts only a path that starts with a drive, as D:\Hojas does, and that SubeDeCarpeta does
    // not report; anything else is ignored without a message.
    if (SubeDeCarpeta(c) || c.mid(1, 2) != QLatin1String(":\\"))
        return;
    const QDir d(RutaLocal(c));
    if (!d.exists()) {
        MuestraMensaje(QStringLiteral("Unidad NO preparada"), vbInformation);
        return;
    }
    m_carpeta = c;
    if (QueDisco->currentText() != c.left(1).toUpper()) {
        // Without the blocker the change of drive would call cambiaUnidad, which would replace the
        // requested folder with the root of the drive.
        const QSignalBlocker propia(QueDisco);
        QueDisco->setCurrentText(c.left(1).toUpper());
    }
    QuePath->clear();
    if (c.size() > 3)
        QuePath->addItem(QStringLiteral(".."));
    QuePath->addItems(d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    QueFiles->clear();
    QueFiles->addItems(d.entryList({ QStringLiteral("*.xls"), QStringLiteral("*.xlsx") }, QDir::Files,
        QDir::Name | QDir::IgnoreCase));
    QueFiles->setCurrentRow(-1);
    QueFiles->clearSelection();
    // As a click on a file list with nothing selected: the name is the folder's.
    lblNameExcel->setText(m_carpeta);
    evaluaEleccion();
}

void Plan08_GnTitulosTransforma::eligeFichero(const QString& nombre)
{
    // The match is on the whole name without regard to case. The current item is set here so that
    // evaluaEleccion finds it selected.
    const auto hallados = QueFiles->findItems(nombre, Qt::MatchFixedString);
    if (!hallados.isEmpty())
        QueFiles->setCurrentItem(hallados.first());
    // Must come before evaluaEleccion, which takes the path from this label.
    lblNameExcel->setText(m_carpeta + nombre);
    evaluaEleccion();
}

// Sets the buttons and fields from the current choice. A workbook counts only if an item is
// selected, the name ends in .xls or .xlsx and the file exists. With one chosen, Volver takes the
// place of Salir; Graba stays disabled until the workbook has been read.
void Plan08_GnTitulosTransforma::evaluaEleccion()
{
    cmdGraba->setEnabled(false);
    const bool elegido = QueFiles->currentItem() && QueFiles->currentItem()->isSelected();
    const QString ruta = lblNameExcel->text();
    const bool libro = elegido
        && (ruta.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)
            || ruta.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        && QFileInfo(RutaLocal(ruta)).isFile();
    cmdSalir->setEnabled(!libro);
    cmdSigue->setEnabled(libro);
    cmdUndo->setEnabled(libro);
    txtNdLins->setEnabled(libro);
    txtDtsTit[0]->setEnabled(libro);
    // Moving the focus here runs entraCampo through the event filter, which selects the proposed
    // line count.
    if (libro)
        txtNdLins->setFocus();
}

// Consumes just the keys it has dealt with: Enter on the drive list and those teclaCampo stops.
// Focus and pointer events are observed and passed on.
bool Plan08_GnTitulosTransforma::eventFilter(QObject* o, QEvent* e)
{
    // The help of the lists: the drive's on its focus (not from its own drop-down), where
    // it drops down, and on leaving it for another control, the others under the pointer.
    const Qt::FocusReason motivo
        = e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(e)->reason() : Qt::OtherFocusReason;
    const bool enter = e->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
    if (o == QueDisco && e->type() == QEvent::FocusIn && motivo != Qt::PopupFocusReason) {
        altosDeEtiquetas(m_altoNombre, m_altoNormas);
        normas(QStringLiteral("Seleccionar Unidad donde está la Hoja Excel con los Títulos"));
        // Coming back from another window shows the help again but does not drop the list down.
        if (motivo != Qt::ActiveWindowFocusReason)
            DespliegaLista(QueDisco);
    } else if (o == QueDisco && enter && QueDisco->currentIndex() >= 0) {
        // Choosing the same drive again emits no text change, so Enter reads it explicitly; this
        // also returns from a subfolder to the root.
        cambiaUnidad();
        return true;
    } else if (o == QueDisco && e->type() == QEvent::FocusOut && motivo != Qt::PopupFocusReason
        && motivo != Qt::ActiveWindowFocusReason && QueDisco->currentIndex() >= 0) {
        normasUnidad();
    } else if (o == QuePath && e->type() == QEvent::Enter) {
        normas(QStringLiteral("Seleccionar Directorio donde está la Hoja Excel con los Títulos"));
    } else if (o == QueFiles && e->type() == QEvent::Enter) {
        normas(QStringLiteral("Seleccionar la Hoja Excel con los Títulos"));
    } else if (o == Flex1 && e->type() == QEvent::FocusIn) {
        sigueGrid(Flex1->currentRow());
    } else if (o == Flex1 && e->type() == QEvent::FocusOut && m_cargaBien && motivo != Qt::PopupFocusReason
        && motivo != Qt::ActiveWindowFocusReason) {
        // Column widths the user changed hold for the next opening; another window taking
        // the focus (a box, the closing) does not count as leaving the grid.
        GuardaAnchosFlex(Flex1, m_arr);
    }
    // campo(0) is the line count and campo(1) to campo(5) are the lengths, one ahead of the
    // indices of txtDtsTit and m_valores.
    for (int i = 0; i < 6; ++i) {
        if (o != campo(i))
            continue;
        if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            // Returning from another window is not a new entry, so Escape still restores the text
            // from when the field was really entered.
            if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
                entraCampo(i);
        } else if (e->type() == QEvent::KeyPress) {
            return teclaCampo(i, static_cast<QKeyEvent*>(e));
        }
        break;
    }
    return QDialog::eventFilter(o, e);
}

// Escape outside a field leaves the window open: only Salir or the close box leave.
void Plan08_GnTitulosTransforma::keyPressEvent(QKeyEvent* e)
{
    // QDialog would answer Escape with reject(), so the key is offered to TragaEscape first.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

// A field entered: its text made a number, wholly selected and remembered.
void Plan08_GnTitulosTransforma::entraCampo(int i)
{
    QLineEdit* c = campo(i);
    const QString t = c->text();
    if (i == 0)
        c->setText(esNumero(t) ? QString::number(qRound64(t.trimmed().toDouble())) : QStringLiteral("1500"));
    else if (!esNumero(t))
        c->setText(QString::number(m_valores[i - 1]));
    normas(c->toolTip());
    c->selectAll();
    // Stored after the correction above, so Escape brings back a valid number and not the text
    // that was replaced.
    m_alEntrar[i] = c->text();
}

// Escape puts the field back as it was entered; other characters go through the
// number filter (no decimals).
bool Plan08_GnTitulosTransforma::teclaCampo(int i, const QKeyEvent* k)
{
    QLineEdit* c = campo(i);
    if (k->key() == Qt::Key_Escape) {
        c->setText(m_alEntrar[i]);
        // Selects the text again and puts the field's own help back, as on entering it.
        entraCampo(i);
        return true;
    }
    // Keys without text, such as the arrows, and the editing and movement keys go straight to the
    // line edit.
    const QString t = k->text();
    if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
        || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        return false;
    // With the whole text selected the typed character replaces it, so the filter is told not to
    // judge it as an addition.
    const bool todo = c->hasSelectedText() && c->selectedText() == c->text();
    // A result of 0 means the character is refused, and returning true keeps it from reaching the
    // field.
    return FiltraTeclaEntero(t.at(0).unicode(), c->text(), todo, false) == 0;
}

void Plan08_GnTitulosTransforma::cambiaUnidad()
{
    // Shown before the folder is read, so the message is visible while a slow drive answers.
    normasUnidad();
    vaACarpeta(QueDisco->currentText() + QStringLiteral(":\\"));
}

void Plan08_GnTitulosTransforma::normasUnidad()
{
    normas(QStringLiteral("Seleccionada la Unidad « ") + QueDisco->currentText().toUpper() + QStringLiteral(": »"));
}

void Plan08_GnTitulosTransforma::normas(const QString& texto)
{
    lblNormas->setText(texto);
    // Painted at once because reading and recording report progress through this method while they
    // hold the event loop, when an ordinary update would wait until they end.
    lblNormas->repaint();
}

// Gives the level 4 code length plus one, and then the name length: fields with 5 and 40 give 6
// and 40. A text that is not an integer counts as 0.
AnchosPlan08 Plan08_GnTitulosTransforma::anchos() const
{
    return { txtDtsTit[4]->text().trimmed().toInt() + 1, txtDtsTit[0]->text().trimmed().toInt() };
}

// Passes the texts as they stand in the fields, without trimming or converting them.
ParametrosPlan08 Plan08_GnTitulosTransforma::parametros() const
{
    ParametrosPlan08 p;
    p.ndLins = txtNdLins->text();
    for (int i = 0; i < 5; ++i)
        p.dtsTit[i] = txtDtsTit[i]->text();
    return p;
}

// Shows m_lineas in the grid, row for row, and blocks the selection panel. A fila within range
// becomes the current row at the top of the view; -1 leaves the position alone.
void Plan08_GnTitulosTransforma::pintaGrid(int fila)
{
    // Besides avoiding repaints, this makes sigueGrid ignore the row changes that happen while the
    // grid is being filled.
    Flex1->setUpdatesEnabled(false);
    Flex1->setRowCount(int(m_lineas.size()));
    const int fijas = Flex1->property("ColsFijas").toInt();
    for (int r = 0; r < m_lineas.size(); ++r) {
        const LineaPlan08& l = m_lineas.at(r);
        // A line with a note is painted in the error colour across its movable columns.
        const QColor fondo = l[cpNota].isEmpty() ? kClrNormal : kClrAnu;
        for (int c = 0; c < cpNumColumnas; ++c) {
            if (m_pos[c] < 0)
                continue;
            // Cells from an earlier reading are reused, so only missing ones are created.
            auto* it = Flex1->item(r, m_pos[c]);
            if (!it) {
                it = new QTableWidgetItem;
                Flex1->setItem(r, m_pos[c], it);
            }
            it->setText(l[c]);
            // The fixed columns keep their own colour.
            if (m_pos[c] >= fijas)
                it->setBackground(fondo);
        }
    }
    Flex1->setUpdatesEnabled(true);
    FrameImpExcel->show();
    sspSelExcel->setEnabled(false);
    if (fila >= 0 && fila < Flex1->rowCount()) {
        // Comes after updates are enabled again, so sigueGrid reports the row. If NumLin has no
        // place in the grid, column 0 is used.
        Flex1->setCurrentCell(fila, qMax(0, m_pos[cpNumLin]));
        Flex1->scrollToItem(Flex1->currentItem(), QAbstractItemView::PositionAtTop);
    }
    Flex1->setFocus();
}

void Plan08_GnTitulosTransforma::sigueGrid(int fila)
{
    if (fila < 0 || fila >= m_lineas.size() || !Flex1->updatesEnabled())
        return;
    const LineaPlan08& l = m_lineas.at(fila);
    normas(QStringLiteral("NumLin «") + l[cpNumLin]
        + (l[cpNota].isEmpty() ? QStringLiteral("»") : QStringLiteral("» = ") + l[cpNota]));
}

// The help line under the workbook's name; while the grid is read it has the room.
void Plan08_GnTitulosTransforma::altosDeEtiquetas(int nombre, int normas)
{
    // The second label is placed right below the first, so exchanging the heights moves only the
    // border between them: 744 and 276 twips add up to 1020 either way, and from 2640 that ends at
    // 3660, where the grid frame starts.
    lblNameExcel->resize(lblNameExcel->width(), nombre);
    lblNormas->setGeometry(lblNormas->x(), lblNameExcel->y() + nombre, lblNormas->width(), normas);
}

void Plan08_GnTitulosTransforma::cmdSigue_Click()
{
    // The heights are passed exchanged, giving the help line the taller space for progress and
    // notes. They go back when the drive list receives the focus.
    altosDeEtiquetas(m_altoNormas, m_altoNombre);
    // Works on a copy, so a reading that fails leaves m_lineas as it was.
    LineasPlan08 leidas = m_lineas;
    const AvisoPlan08 aviso = [this](const QString& t) { normas(t); };
    // The work table has to be ready before the workbook is read; a failure in either step returns
    // to the choice through cmdUndo_Click.
    if (!GeneraComodo01(anchos(), aviso)) {
        MuestraMensaje(QStringLiteral("Imposible Generar el Comodo01 para controlar"), vbInformation);
        cmdUndo_Click();
        return;
    }
    int fila = 0;
    if (!RellenaFlexDesdeExcel(
            lblNameExcel->text(), txtNdLins->text().trimmed().toInt(), anchos(), leidas, aviso, &fila)) {
        MuestraMensaje(QStringLiteral("No se ha podido rellenar el Flex"), vbInformation);
        cmdUndo_Click();
        return;
    }
    m_lineas = leidas;
    // From here the buttons offer Volver or Graba; Salir comes back once the user has returned to
    // the choice.
    cmdSalir->setEnabled(false);
    cmdSigue->setEnabled(false);
    cmdUndo->setEnabled(true);
    cmdGraba->setEnabled(true);
    pintaGrid(fila);
}

// Returns to the choice with the path still in lblNameExcel, which is why Sigue is enabled and the
// same workbook can be read again. m_lineas keeps its contents.
void Plan08_GnTitulosTransforma::cmdUndo_Click()
{
    cmdSalir->setEnabled(true);
    cmdSigue->setEnabled(true);
    sspSelExcel->setEnabled(true);
    cmdUndo->setEnabled(false);
    cmdGraba->setEnabled(false);
    FrameImpExcel->hide();
    // Needs the panel enabled first, since a disabled control takes no focus. The focus event also
    // restores the label heights and drops the drive list down.
    QueDisco->setFocus();
}

void Plan08_GnTitulosTransforma::cmdGraba_Click()
{
    GrabacionPlan08 g;
    g.parametros = parametros();
    g.anchos = anchos();
    g.rutaLibro = lblNameExcel->text();
    // Handed over as a function so that GrabaPlan08 can ask for the error listing with this dialog
    // as its parent.
    g.listaErrores = [this](const LineasPlan08& l) { ConfeccionaListadoErrores(l, this); };
    g.normas = [this](const QString& t) { normas(t); };
    // Disabled while recording runs, so that a second press cannot start it again; it is enabled
    // once more only on failure.
    cmdGraba->setEnabled(false);
    int fila = -1; // left where it is unless the grid check runs
    const bool hecho = GrabaPlan08(m_lineas, g, &fila);
    if (hecho) {
        // Must be set before accept(), because the function registered by InstalaPlan08 reads it
        // as soon as exec() returns.
        ResDeCon = 1;
        accept();
        return;
    }
    // Painted again so that colours and notes follow the lines as they stand after the attempt.
    pintaGrid(fila);
    cmdGraba->setEnabled(true);
}

// accept(), reject() and the close box all end here, so the clean-up is done once. The position is
// stored before QDialog::done hides the window, and BorraComodo01 is called even if Sigue was not
// pressed.
void Plan08_GnTitulosTransforma::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    BorraComodo01();
    QDialog::done(r);
}

} // namespace velmor
