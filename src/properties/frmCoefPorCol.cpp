/*
 * Runs the window where a property's columns and its owners' parts are edited. Typing the code
 * runs cargaFinca, which loads the columns with a fingerprint of them; cmdSigue_Click then adds
 * the owners' parts and locks the code. From there the grid is the working copy, until
 * cmdGraba_Click writes it or cmdUndo_Click drops it. CargandoCajas is raised while the code
 * itself fills boxes, so that their handlers do not take it for typing, and MoviendoCursor
 * brackets cursor moves and grid refills made by the code.
 */
#include "properties/frmCoefPorCol.h"

#include "shell/AbreHoja.h"
#include "core/Estado.h"
#include "core/FunExcel.h"
#include "core/FunTeclas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "properties/BordesColumnas.h"
#include "properties/HojaCoefPorCol.h"
#include "properties/HojaExcelDeFinca.h"
#include "properties/RejillaFija.h"
#include "shell/BotonVariasLineas.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QUrl>

namespace velmor
{

frmCoefPorCol::frmCoefPorCol(QWidget* parent)
    : EditorRejillaFinca(parent)
{
    setObjectName(QStringLiteral("frmCoefPorCol"));
    setWindowTitle(QStringLiteral("Mantenimiento Fichero Titulos de Columnas y Partes de Propietarios"));
    // Kept as a replaceable function: cmdExcel_Click calls it after a successful write and skips
    // it when it is empty.
    muestraHoja = [](const QString& f) { AbreHojaCalculo(f); };
    creaControles();

    // Loading: place, maximum lengths, empty boxes, grid hidden.
    setFixedSize(TwipsAPixeles(this, 10700), TwipsAPixeles(this, 1500 + 6000 + 350, true));
    ColocaFormulario(this, 3);
    // The same length that cargaFinca demands before it looks the property up.
    txtCdFin->setMaxLength(3);
    txtDtsCol[0]->setMaxLength(3);
    txtDtsCol[1]->setMaxLength(32);
    // An owner's part takes three digits before the comma, a column's total four; both
    // four decimals.
    PonTopeNumero(TxtCelda, { .enteros = 3 });
    PonTopeNumero(txtDtsCol[2], { .enteros = 4 });
    // creaControles has already connected the signals, so the flag must be up before the boxes are
    // cleared, or a change in the code box would run cargaFinca during construction.
    CargandoCajas = true;
    txtCdFin->clear();
    for (QLineEdit* t : txtDtsCol)
        t->clear();
    CargandoCajas = false;
    Flex1->hide();
    TextoCopiado.clear();
}

// Builds the controls from positions in twips and connects them at the end. The labels, boxes and
// frames get the window or one of its frames as parent, so Qt deletes them with it.
void frmCoefPorCol::creaControles()
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    auto* lblFin = new QLabel(QStringLiteral("Cód Finca"), this);
    lblFin->setGeometry(r(75, 120, 900, 285));
    txtCdFin = new QLineEdit(this);
    txtCdFin->setObjectName(QStringLiteral("txtCdFin"));
    txtCdFin->setGeometry(r(1000, 90, 600, 315));
    lblTxFin = new QLabel(this);
    lblTxFin->setObjectName(QStringLiteral("lblTxFin"));
    lblTxFin->setGeometry(r(1700, 90, 7300, 315));

    frameDatosCol = new QGroupBox(this);
    frameDatosCol->setObjectName(QStringLiteral("frameDatosCol"));
    frameDatosCol->setGeometry(r(75, 480, 8950, 960));
    const struct {
        const char* etiqueta;
        double x, ancho, etiquetaX;
        const char* ayuda;
    } cajas[3]
        = { { "Código ", 700, 500, 100, "" }, { "Titulo", 1900, 3300, 1300, "Titulo de la Columna actual" },
              { "Total", 5900, 1200, 5300, "Suma de todas las partes de la Columna actual" } };
    // Each label as wide as its text, its box after it; nothing overlaps what is left of it.
    int derecha = 0;
    const int hueco = 4;
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(cajas[i].etiqueta), frameDatosCol);
        QRect e = r(cajas[i].etiquetaX, 240, 600, 285);
        // The designed position holds unless the previous box reaches too far. If that box ends at
        // pixel 200, this label starts at 204 or later; its own box is then pushed in the same way
        // by the label's real width.
        e.moveLeft(qMax(e.left(), derecha + hueco));
        e.setWidth(l->sizeHint().width());
        l->setGeometry(e);
        txtDtsCol[i] = new QLineEdit(frameDatosCol);
        txtDtsCol[i]->setObjectName(QStringLiteral("txtDtsCol%1").arg(i));
        QRect c = r(cajas[i].x, 210, cajas[i].ancho, 315);
        c.moveLeft(qMax(c.left(), e.right() + hueco));
        txtDtsCol[i]->setGeometry(c);
        txtDtsCol[i]->setToolTip(QString::fromUtf8(cajas[i].ayuda));
        derecha = c.right();
    }
    auto* pista = new QLabel(QStringLiteral("Posicionarse para Modificar Datos los Deseados"), frameDatosCol);
    pista->setGeometry(r(100, 600, 6900, 285));
    auto* boton = new BotonVariasLineas(QStringLiteral("Añade Columna con Datos de la Actual"), frameDatosCol);
    cmdMasColum = boton;
    cmdMasColum->setObjectName(QStringLiteral("cmdMasColum"));
    QRect b = r(7200, 180, 1650, 700);
    // setLeft moves only the left edge, so a button pushed by the Total box gets narrower and
    // keeps its right edge inside the frame.
    b.setLeft(qMax(b.left(), derecha + hueco));
    cmdMasColum->setGeometry(b);
    // Tall enough for its longest caption; the frame and the grid below make room.
    const QRect texto = boton->rectanguloTexto();
    // Extra height needed by the longest caption once wrapped to the button's text width, measured
    // in a rectangle tall enough not to limit it. A caption of 60 pixels in a text area of 46
    // gives 14: button and frame grow by 14 and the grid's top drops by 14 while its bottom stays.
    // A caption that fits gives 0.
    const int falta = qMax(boton->fontMetrics()
                               .boundingRect(QRect(0, 0, texto.width(), 10000), BotonVariasLineas::kFlagsTexto,
                                   QStringLiteral("Generar Columna 999 con Datos Columna 999"))
                               .height()
            - texto.height(),
        0);
    cmdMasColum->resize(b.width(), b.height() + falta);
    frameDatosCol->resize(frameDatosCol->width(), frameDatosCol->height() + falta);

    // The column rows and the owner and premises columns stay in sight.
    Flex1 = new RejillaFija(PrimeraFilaPropietario, PrimeraColReparto, this);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setGeometry(r(75, 1500, 8950, 6000).adjusted(0, falta, 0, 0));
    // The cell entry scrolls the grid itself (a cell out of sight to the top or left).
    Flex1->setAutoScroll(false);
    // Hidden headers still govern the column widths and row heights, so the sizes below are set
    // through them.
    Flex1->horizontalHeader()->hide();
    Flex1->verticalHeader()->hide();
    Flex1->horizontalHeader()->setMinimumSectionSize(0);
    Flex1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Flex1->verticalHeader()->setMinimumSectionSize(TwipsAPixeles(this, 270, true));
    Flex1->verticalHeader()->setDefaultSectionSize(TwipsAPixeles(this, 270, true));
    Flex1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Flex1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Cells are not edited in place: TxtCelda takes the typing and its handler below copies the
    // text into the current cell.
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setContextMenuPolicy(Qt::NoContextMenu);
    Flex1->setTabKeyNavigation(false);

    auto* botones = new QGroupBox(this);
    botones->setObjectName(QStringLiteral("FrameBotones"));
    botones->setGeometry(r(9150, 0, 1450, 7500));
    creaBotones(botones,
        {
            { &cmdExcel, "cmdExcel", "H", QStyle::SP_CustomBase, "Genera hoja excel con los datos en 6 columns" },
            { &cmdSigue, "cmdSigue", "Sigue", QStyle::SP_CustomBase,
                "Confirma los Criterios e inicia la Busqueda" },
            { &cmdAnula, "cmdAnula", "", QStyle::SP_TrashIcon, "Anula el Registro Actual" },
            { &cmdSalir, "cmdSalir", "", QStyle::SP_DialogCloseButton,
                "Finaliza la Ejecucion del Programa Actual" },
            { &cmdBusca, "cmdBusca", "", QStyle::SP_FileDialogContentsView, "Busquedas con el Campo Actual" },
            { &cmdMnuMntos, "cmdMnuMntos", "", QStyle::SP_FileDialogDetailedView, "Mantenimiento de Ficheros" },
            { &cmdGraba, "cmdGraba", "", QStyle::SP_DialogSaveButton,
                "Graba los datos de todas las lineas mostradas que hayan sido modificadas" },
            { &cmdUndo, "cmdUndo", "", QStyle::SP_ArrowBack, "Vuelve a seleccionar criterios" },
        },
        850, 750, 880);

    mnuMsFlexgrid = new QMenu(QStringLiteral("mnuMsFlexgrid"), this);
    mnuCopiar = mnuMsFlexgrid->addAction(QStringLiteral("Copiar"));
    mnuPegar = mnuMsFlexgrid->addAction(QStringLiteral("Pegar"));

    auto* leyenda = new QGroupBox(this);
    leyenda->setObjectName(QStringLiteral("frameLeyenda"));
    leyenda->hide();
    preparaEditor(leyenda);
    // Column widths dragged in the column rows, as the grid has no header.
    new BordesColumnas(Flex1, PrimeraFilaPropietario);

    connect(cmdSigue, &QPushButton::clicked, this, &frmCoefPorCol::cmdSigue_Click);
    connect(cmdGraba, &QPushButton::clicked, this, &frmCoefPorCol::cmdGraba_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &frmCoefPorCol::cmdUndo_Click);
    connect(cmdMasColum, &QPushButton::clicked, this, &frmCoefPorCol::cmdMasColum_Click);
    connect(cmdAnula, &QPushButton::clicked, this, &frmCoefPorCol::cmdAnula_Click);
    connect(cmdBusca, &QPushButton::clicked, this, &frmCoefPorCol::cmdBusca_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &frmCoefPorCol::cmdExcel_Click);
    connect(mnuCopiar, &QAction::triggered, this, &frmCoefPorCol::mnuCopiar_Click);
    connect(mnuPegar, &QAction::triggered, this, &frmCoefPorCol::mnuPegar_Click);
    // Fires on every keystroke, so cargaFinca also receives partial codes and has to cope with
    // them.
    connect(txtCdFin, &QLineEdit::textChanged, this, [this] {
        if (!CargandoCajas)
            cargaFinca();
    });
    for (int i = 0; i < 3; ++i) {
        connect(txtDtsCol[i], &QLineEdit::textChanged, this, [this, i] { cambiaDtsCol(i); });
        txtDtsCol[i]->installEventFilter(this);
    }
    // Each change in the entry goes straight to the grid, so a save needs no separate step to
    // collect it. A negative row or column means there is no current cell to write to.
    connect(TxtCelda, &QLineEdit::textChanged, this, [this] {
        if (CargandoCajas || m_fila < 0 || m_col < 0)
            return;
        ponTexto(m_fila, m_col, TxtCelda->text());
        PonModificado();
    });
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, &frmCoefPorCol::cambiaSeleccion);
}

// The set-up below belongs to the first showing only; later ones stop at the flag and keep the
// grid and code as they were.
void frmCoefPorCol::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    cmdExcel->setEnabled(false);
    Flex1->show();
    // The owner code and premises columns as designed; the distribution columns follow.
    Flex1->setColumnCount(PrimeraColReparto + 1);
    Flex1->setColumnWidth(ColCodPropietario, TwipsAPixeles(this, 375));
    Flex1->setColumnWidth(ColLocal, TwipsAPixeles(this, 1750));
    ponMalla(MallaCoefVacia());
    Flex1->setEnabled(false);
    MoviendoCursor = true;
    txtCdFin->setFocus();
    entraCdFin();
    MoviendoCursor = false;
}

// Returns to the state with no property loaded. The code box and the Excel button are left alone,
// because cargaFinca calls this while the user is typing the code; save and undo reset those two
// themselves.
void frmCoefPorCol::LimpiaPantalla()
{
    cmdSalir->setEnabled(true);
    for (QPushButton* b : { cmdSigue, cmdUndo, cmdGraba, cmdAnula })
        b->setEnabled(false);
    frameDatosCol->setEnabled(false);
    cmdMasColum->setText(QStringLiteral("Añadir Columna"));
    CargandoCajas = true;
    for (QLineEdit* t : txtDtsCol)
        t->clear();
    TextoCopiado.clear();
    CargandoCajas = false;
    Flex1->setEnabled(false);
    Flex1->show();
    Flex1->setUpdatesEnabled(true);
    m_sinCodigo.clear();
    ponMalla(MallaCoefVacia());
}

// Leaving is blocked while there are changes, so the user must save or undo first. The enabled
// state of cmdGraba doubles as the mark of pending changes that cmdUndo_Click reads.
void frmCoefPorCol::PonModificado()
{
    cmdUndo->setEnabled(true);
    cmdGraba->setEnabled(true);
    cmdSalir->setEnabled(false);
}

void frmCoefPorCol::alEntrarCdFin()
{
    LimpiaPantalla();
}

// Clears first, so every early return leaves an empty grid and cmdSigue disabled, never the data
// of the previous code.
void frmCoefPorCol::cargaFinca()
{
    LimpiaPantalla();
    const QString cdFin = txtCdFin->text().trimmed();
    if (cdFin.isEmpty()) {
        lblTxFin->setText(QStringLiteral("Indicar Código de la Finca"));
        return;
    }
    const Base kum = Estado().DaoBaseKum;
    if (cdFin.size() != 3 || !ExisteFinca(kum, cdFin)) {
        lblTxFin->setText(QStringLiteral("Finca INEXISTENTE"));
        return;
    }
    lblTxFin->setText(RotuloCuentaFinca(Estado().ConexionDalVex, cdFin));
    // Without the rows as loaded a save could not tell another workstation's change.
    const std::optional<QString> huella = HuellaColumnas(kum, cdFin);
    if (!huella) {
        MuestraErrorProducido();
        return;
    }
    m_huella = *huella;
    MallaTexto m = malla();
    // Read after the fingerprint on purpose: a change landing between the two reads leaves the
    // fingerprint older than the grid, not newer. The count has three outcomes: above zero the
    // grid is refilled, zero gives the notice, and below zero does neither.
    const int columnas = CargaColumnasFinca(kum, cdFin, m);
    if (columnas > 0) {
        MoviendoCursor = true;
        Flex1->setUpdatesEnabled(false);
        ponMalla(m);
        Flex1->setUpdatesEnabled(true);
        MoviendoCursor = false;
    } else if (columnas == 0) {
        MuestraMensaje(QStringLiteral("¡¡¡  FINCA SIN COLUMNAS !!!"), vbInformation);
    }
    // Owners, not columns, decide whether the user can go on: a property with no columns yet may
    // continue and have them added.
    if (TienePropietarios(kum, cdFin)) {
        cmdSigue->setEnabled(true);
        cmdSigue->setFocus();
    } else {
        MuestraMensaje(QStringLiteral("¡¡¡  FINCA SIN PROPIETARIOS !!!"), vbInformation);
        txtCdFin->setFocus();
        cmdSigue->setEnabled(false);
    }
}

// Enter counts as pressing cmdSigue only once cargaFinca has enabled it, so an incomplete or
// unknown code does nothing here.
void frmCoefPorCol::introCdFin()
{
    if (cmdSigue->isEnabled())
        cmdSigue_Click();
}

// Adds the owners' parts to a copy of the grid that already holds the columns. If the load fails,
// the grid and m_sinCodigo stay untouched. m_sinCodigo is kept from this load because the save
// needs it together with the grid.
void frmCoefPorCol::cmdSigue_Click()
{
    const QString cdFin = txtCdFin->text().trimmed();
    MallaTexto m = malla();
    QList<bool> sinCodigo;
    if (!CargaPartesPropietarios(Estado().DaoBaseKum, cdFin, m, sinCodigo)) {
        txtCdFin->setFocus();
        return;
    }
    MoviendoCursor = true;
    Flex1->setUpdatesEnabled(false);
    ponMalla(m);
    Flex1->setUpdatesEnabled(true);
    MoviendoCursor = false;
    m_sinCodigo = sinCodigo;
    frameDatosCol->setEnabled(true);
    // One column with a code is enough to start in the grid; with none, the cursor goes to the
    // code box of the column data.
    bool conCodigo = false;
    for (int c = PrimeraColReparto; c <= ultimaCol(); ++c)
        conCodigo = conCodigo || !texto(FilaCodigoCol, c).isEmpty();
    Flex1->setEnabled(true);
    ponerCursor(PrimeraFilaPropietario, PrimeraColReparto);
    if (conCodigo)
        daFocoRejilla();
    else
        txtDtsCol[0]->setFocus();
    // Save stays off until PonModificado turns it on, while undo is available at once as the way
    // back to another property. Locking the code box keeps the code in step with the loaded data,
    // since the save reads it from there.
    for (QPushButton* b : { cmdSalir, cmdBusca, cmdSigue, cmdGraba, cmdAnula })
        b->setEnabled(false);
    txtCdFin->setEnabled(false);
    for (QPushButton* b : { cmdMnuMntos, cmdUndo, cmdExcel })
        b->setEnabled(true);
}

// Checks, asks permission and saves, in that order, each step only if the one before succeeded.
// Any other ending falls through to the cursor move below with the data still in the grid.
void frmCoefPorCol::cmdGraba_Click()
{
    const MallaTexto m = malla();
    QPoint celda;
    if (CompruebaDatosColumnas(m, celda)) {
        // The checks passed, so there is no faulty cell to show: if permission is refused or the
        // save is not done, the cursor goes to the first owner's first part. The point holds the
        // column as x and the row as y, which is why ponerCursor later gets y first.
        celda = QPoint(PrimeraColReparto, PrimeraFilaPropietario);
        if (permisoGrabar(QStringLiteral("Permiso para Grabar Columna/Propietario"), 6, 4, 5)
            && GrabaColumnas(
                   Estado().DaoBaseKum, Estado().ConexionDalVex, txtCdFin->text().trimmed(), m, m_sinCodigo, m_huella)
                == Grabacion::Hecha) {
            LimpiaPantalla();
            txtCdFin->clear();
            txtCdFin->setEnabled(true);
            cmdExcel->setEnabled(false);
            vuelveACodigo();
            return;
        }
    }
    CeldaPendiente = celda;
    MoviendoCursor = true;
    ponerCursor(CeldaPendiente.y(), CeldaPendiente.x());
    // A negative point matches no grid cell, so nothing stays pending after the move.
    CeldaPendiente = QPoint(-33, -33);
    MoviendoCursor = false;
    daFocoRejilla();
}

void frmCoefPorCol::cmdUndo_Click()
{
    // Without pending changes there is nothing to lose and the question is skipped.
    if (cmdGraba->isEnabled()) {
        if (!preguntaNo(QStringLiteral("¿Pierde Modificaciones Realizadas en Columna/Propietario?"), 6, 5))
            return;
    }
    LimpiaPantalla();
    // Clearing the code fires textChanged, so cargaFinca runs with an empty code and puts back the
    // prompt in lblTxFin.
    txtCdFin->clear();
    txtCdFin->setEnabled(true);
    cmdExcel->setEnabled(false);
    vuelveACodigo();
}

// Appends a column copied from the current one, or from the first distribution column when the
// cursor stands to its left. With three columns present, columnas is 4, which numbers the new one,
// and the button's caption moves on to 5.
void frmCoefPorCol::cmdMasColum_Click()
{
    const int nueva = Flex1->columnCount();
    const int origen = m_col >= PrimeraColReparto ? m_col : PrimeraColReparto;
    Flex1->insertColumn(nueva);
    const int columnas = nueva + 1 - PrimeraColReparto;
    ponTexto(FilaCodigoCol, nueva, Formato000(columnas));
    // Starts at the title row so that the source's code is not copied over the new one; title,
    // total and every owner's part are.
    for (int f = FilaTituloCol; f < Flex1->rowCount(); ++f)
        ponTexto(f, nueva, texto(f, origen));
    cmdMasColum->setText(QStringLiteral("Generar Columna ") + Formato000(columnas + 1)
        + QStringLiteral(" con Datos Columna ") + txtDtsCol[0]->text());
    PonModificado();
    daFocoRejilla();
}

void frmCoefPorCol::cmdAnula_Click()
{
    int fila = m_fila;
    int col = m_col;
    const QString pregunta
        = QStringLiteral("¿Seguro de 'ANULAR' la columna ") + texto(FilaCodigoCol, col) + QStringLiteral("?");
    if (preguntaNo(pregunta, 6, 5)) {
        MoviendoCursor = true;
        Flex1->setUpdatesEnabled(false);
        const int ultima = ultimaCol();
        // The last column needs no shifting, only the cursor off it. Otherwise each text to the
        // right moves one place left and the spare last column goes: deleting B from A, B, C, D
        // gives A, C, D, D and then A, C, D.
        if (col == ultima) {
            --col;
        } else {
            for (int f = 0; f < Flex1->rowCount(); ++f)
                for (int c = col; c < ultima; ++c)
                    ponTexto(f, c, texto(f, c + 1));
        }
        // The cursor is placed before the removal, so the current cell is not in the column that
        // disappears and Qt does not have to pick another.
        ponerCursor(fila, col);
        Flex1->removeColumn(ultima);
        Flex1->setUpdatesEnabled(true);
        MoviendoCursor = false;
    }
    MoviendoCursor = true;
    ponerCursor(fila, col);
    MoviendoCursor = false;
    m_fila = fila;
    m_col = col;
    CeldaPendiente = QPoint(-33, -33);
    cmdAnula->setEnabled(false);
    PonModificado();
    LeaveCell(fila, col);
    daFocoRejilla();
    pintaActual(m_fila, m_col);
}

void frmCoefPorCol::cmdBusca_Click()
{
    if (cmdBusca->property(kEtiqueta).toString() != QLatin1String("CdFin"))
        return;
    // The entry emptied the grid: the code is loaded again, as typed.
    buscaFinca();
    // Called directly because a search that leaves the same text in the box gives no textChanged,
    // and the grid would stay empty.
    cargaFinca();
}

// Writes the grid as it stands on screen, changes not yet saved included. An empty file name means
// none was chosen, and nothing is written.
void frmCoefPorCol::cmdExcel_Click()
{
    const QString cdFin = txtCdFin->text().trimmed();
    const QString propuesta
        = Estado().DiscoKum + PathHExcelKum() + cdFin + QStringLiteral("\\frmCoefPorCol.xls");
    // An existing workbook at the name is replaced.
    const QString fichero = PideNombreHojaExcel(objectName(), propuesta, false);
    if (fichero.isEmpty()) {
        daFocoRejilla();
        return;
    }
    setCursor(Qt::WaitCursor);
    bool reemplazo = false;
    const bool hecho = EscribeHojaCoefPorCol(fichero, malla(),
        TituloHojaCoefPorCol(cdFin, lblTxFin->text(), QDate::currentDate()), nullptr, &reemplazo);
    // Restored before any message or the opening of the workbook, so the user does not face a wait
    // cursor there.
    unsetCursor();
    if (!hecho) {
        // The writer fills reemplazo, which lets the failure message take account of whether a
        // workbook was being replaced.
        HojaExcelDeFinca::MuestraFalloGrabacion(reemplazo, objectName(), fichero);
    } else if (EnsenaHojaExcelKum() && muestraHoja) {
        // Shown with the desktop's application, where there is one.
        muestraHoja(fichero);
    }
    daFocoRejilla();
}

} // namespace velmor
