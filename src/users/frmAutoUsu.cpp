/*
 * Shows a grid of program and company rows against user columns, where S permits and N forbids,
 * and saves the cells that changed. The constructor builds the widgets, connects them and then
 * loads companies, user columns, rows and permissions in that order; showEvent closes the window
 * if CargadoOk is not set. Cell edits by double click, menu or paste only alter the grid text and
 * call ponCambios, whose button state doubles as the pending-changes flag. Each permission cell
 * keeps its stored value under kOriginal, and cmdGraba_Click compares the two to decide what to
 * write.
 */
#include "users/frmAutoUsu.h"

#include "core/FunAutoriza.h"
#include "core/Mensajes.h"
#include "shell/Enlaces.h"
#include "shell/FlexGrid.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"
#include "users/FunAutoPas.h"
#include "users/FunAutoUsu.h"
#include "users/frmAutoPas.h"

#include <QCheckBox>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// First entry of the company list. Code tests its position, index 0, and not its text, so it must
// stay first.
const QString kCualquiera = QStringLiteral("Cualquiera");
constexpr int kOriginal = Qt::UserRole; // the value stored when the grid was filled

// The window's help, paragraph by paragraph.
const char* const kAyuda[] = {
    "PARA AUTORIZAR O PROHIBIR LA AUTORIZACION DE UN PROGRAMA/EMPRESA, PULSE DOBLE_CLICK SOBRE LA CELDA "
    "CORRESPONDIENTE PARA CAMBIARLA, ES DECIR, SI ESTÁ PROHIBIDO, PASARÁ A ESTAR PERMITIDO Y SI YA ESTUVIERA "
    "PERMITIDO, PASARÁ A ESTAR PROHIBIDO. TAMBIEN PUEDE SELECCIONAR UN AREA Y PULSANDO EL BOTON DERECHO DEL RATÓN, "
    "PODRA PROHIBIR O PERMITIR LAS CELDAS COMPRENDIDAS EN EL AREA SELECCIONADA ¡¡NOTA!! EN EL AREA NO DEBE ESTAR "
    "COMPRENDIDA LA COLUMNA DEL «JEFE»",
    "TAMBIEN PODRA COPIAR TODAS LAS AUTORIZACIONES DE UN USUARIO PARA ASIGNARSELAS A OTRO QUE SERÁ IGUAL O "
    "PARECIDO SUS AUTORIZACIONES PARA LO CUAL, TENDRÁ QUE SELECCIONAR VARIAS CELDAS DE LA COLUMNA QUE DESEE QUE SEA "
    "LA ORIGINAL, PARA LUEGO PULSAR EL BOTÓN COPIAR (DOS FOLIOS SUPERPUESTOS). TRAS LO CUAL, DEBERA SELECCIONAR "
    "VARIAS CELDAS DE LA COLUMNA DE DESTINO (SIEMPRE QUE SEA OTRA COLUMNA Y NO SEA LA COLUMNA DEL JEFE) Y ENTONCES "
    "SE LE ENCENDERA EL BOTÓN PEGAR (CARPETA O MÁQUINA DE FOTOS SEMITAPADA CON UN FOLIO) ENTONCES, SI LO DESEA, AL "
    "PULSAR EL BOTON 'PEGAR' LAS AUTORIZACIONES DE LA COLUMNA ORIGINAL SE DUPLICARÁN SOBRE LA COLUMNA DE DESTINO.",
    "ADEMÁS, CON LA PRESENTE PANTALLA REALIZARÁ ALTAS, BAJAS Y MODIFICACIONES DE TODOS Y CADA UNO DE LOS DIFERENTES "
    "USUARIOS QUE EXISTEN O PUEDAN EXISTIR EN EL SISTEMA, ASÍ COMO LAS AUTORIZACIONES PARA LOS DISTINTOS PROGRAMAS "
    "DE QUE SE COMPONE ESTA APLICACIÓN. ADEMÁS, CON EL BOTÓN DERECHO, PODRÁ ACCEDER AL PROGRAMA «AutoPas» CON EL QUE "
    "PODRÁ ASIGNAR UN NIVEL A ESE USUARIO Y UN PASSWORD PARA ACCEDER AL PROGRAMA. SI ESTE CONTEMPLA LA POSIBILIDAD "
    "DE ENSEÑAR PARTE DE LA INFORMACIÓN DEPENDIENDO DEL NIVEL DEL USUARIO.",
    "PARA DAR UN ALTA DE UN NUEVO USUARIO, SIMPLEMENTE PULSE EL BOTON NUEVO E INMEDIATAMENTE Y DE FORMA AUTOMÁTICA, "
    "LE PERMITIRÁ INTRODUCIR UN CÓDIGO DE USUARIO NO EXISTENTE, EL NOMBRE DEL USUARIO Y SI LO DESEA, EL PASSWORD DE "
    "ACCESO DE DICHO USUARIO. ESTE USUARIO, HASTA QUE VOLVAMOS A ENTRAR EN EL PROGRAMA, FIGURARÁ EN LA ÚLTIMA "
    "COLUMNA",
    "PARA MODIFICAR UN USUARIO, SIMPLEMENTE SITUESE EN SU COLUMNA, LA ENCABEZADA CON SU NOMBRE Y PULSE EL BOTÓN DE "
    "MODIFICAR. PODRÁ MODIFICAR SU NOMBRE Y PASSWORD DE ACCESO, PERO NO EL CÓDIGO DE USUARIO.",
    "PARA ANULAR UN USUARIO, SOLO TENDRA QUE PULSAR EL BOTÓN DE ANULACIÓN (CRUZ O ASPA). SE ANULARÁ TANTO EL PROPIO "
    "USUARIO COMO TODAS LAS AUTORIZACIONES QUE PUDIERA TENER",
    "PARA MEMORIZAR LAS AUTORIZACIONES, SOLO TENDRÁ QUE PULSAR EN EL BOTON CON EL DISCO, EL ÚLTIMO DE LA DERECHA EN "
    "LA PARTE SUPERIOR",
    "PARA NO MEMORIZAR ESTAS AUTORIZACIONES Y DEJARLAS COMO ESTABAN ANTERIORMENTE, PULSE EL BOTÓN DE VUELTA ATRAS, "
    "EL QUE TIENE LA FLECHA TORCIDA Y SE ENCUENTRA EL ÚLTIMO DE LA DERECHA EN LA PARTE INFERIOR",
};

// Pads to at least four digits and does not cut longer numbers: 850 gives "0850", 12000 gives
// "12000".
QString cuatroCifras(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Enabled is the only flag, so these cells can be neither selected nor edited, and a dragged
// selection picks up permission cells only. The table takes ownership once setItem receives the
// result.
QTableWidgetItem* celdaFija(const QString& t, Qt::Alignment a = Qt::AlignCenter)
{
    auto* i = new QTableWidgetItem(t);
    i->setFlags(Qt::ItemIsEnabled);
    i->setTextAlignment(a | Qt::AlignVCenter);
    return i;
}

} // namespace

frmAutoUsu::frmAutoUsu(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAutoUsu"));
    setWindowTitle(QStringLiteral("Autorizaciones por Programa/Empresa y Usuarios"));
    auto* raiz = new QVBoxLayout(this);
    // The buttons are built before the user panel, although the panel sits above them, because
    // construyePanelUsuario connects chkEnsePass, cmdNew, cmdMod and cmdAnula, which must exist by
    // then.
    QHBoxLayout* arriba = construyeBotones();
    construyePanelUsuario();
    raiz->addWidget(SSPanel1);
    raiz->addLayout(arriba);
    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    lblNormas->setAutoFillBackground(true);
    raiz->addWidget(lblNormas);
    raiz->addLayout(construyeRejilla(), 1);
    // Runs after the three builders, since it connects the grid, the buttons and the combo they
    // create, and before carga, so the signals are already live while the data loads.
    conecta();
    // cambiaColores flips the flag before painting, so starting from false makes the first colours
    // red text on yellow.
    m_amarillo = false;
    cambiaColores();
    ponCambios(false);
    cmdGrabaUsu->setEnabled(false);
    cmdUndoUsu->setEnabled(false);
    cmdCopiar->setEnabled(false);
    cmdPegar->setEnabled(false);

    // Leaving here skips carga, so CargadoOk is not set by loading and showEvent takes its closing
    // path.
    if (!EsJefeEnSystem()) {
        MuestraMensaje(TextoSoloJefeEnSystem(), vbInformation);
        return;
    }
    carga();
}

// The order, the company and the buttons along the top.
QHBoxLayout* frmAutoUsu::construyeBotones()
{
    auto* arriba = new QHBoxLayout;
    auto* marcoOrden = new QGroupBox(QStringLiteral("   Orden   "), this);
    auto* lo = new QVBoxLayout(marcoOrden);
    opcOrden[0] = new QRadioButton(QStringLiteral(" Programas"), marcoOrden);
    opcOrden[1] = new QRadioButton(QStringLiteral(" Empresas"), marcoOrden);
    opcOrden[0]->setObjectName(QStringLiteral("opcOrden_0"));
    opcOrden[1]->setObjectName(QStringLiteral("opcOrden_1"));
    opcOrden[0]->setChecked(true);
    lo->addWidget(opcOrden[0]);
    lo->addWidget(opcOrden[1]);
    arriba->addWidget(marcoOrden);
    cmbEmpre = new QComboBox(this);
    cmbEmpre->setObjectName(QStringLiteral("cmbEmpre"));
    cmbEmpre->setToolTip(QStringLiteral("Diferentes empresas seleccionables"));
    cmbEmpre->setFont(QFont(QStringLiteral("Courier")));
    arriba->addWidget(cmbEmpre);
    arriba->addStretch();
    // Each entry holds the address of a member pointer, which the loop fills in. A new button
    // needs only a new entry and its member, and the order of entries is the order on screen.
    const struct {
        QPushButton** boton;
        const char* nombre;
        QStyle::StandardPixmap icono;
        const char* ayuda;
    } botones[] = {
        { &cmdGraba, "cmdGraba", QStyle::SP_DialogSaveButton, "Graba las autorizaciones de cada usuario" },
        { &cmdUndo, "cmdUndo", QStyle::SP_ArrowBack,
            "Anula Modificaciones Realizadas en cualquier Usuario desde la última actualización" },
        { &cmdCopiar, "cmdCopiar", QStyle::SP_FileDialogContentsView,
            "Copia las autorizaciones de un usuario para posterior pegado a otor usuario" },
        { &cmdPegar, "cmdPegar", QStyle::SP_FileDialogToParent,
            "Pega los datos de otro usuario copiado anteriormente" },
        { &cmdAyuda, "cmdAyuda", QStyle::SP_DialogHelpButton, "Consulta Direcciones" },
        { &cmdSalir, "cmdSalir", QStyle::SP_DialogCloseButton, "Finaliza la Ejecucion del Programa Actual" },
    };
    for (const auto& b : botones) {
        auto* p = new QPushButton(this);
        p->setObjectName(QLatin1String(b.nombre));
        p->setIcon(style()->standardIcon(b.icono));
        p->setToolTip(QString::fromUtf8(b.ayuda));
        arriba->addWidget(p);
        *b.boton = p;
    }
    const struct {
        QPushButton** boton;
        const char* nombre;
        QStyle::StandardPixmap icono;
        const char* ayuda;
    } botonesUsu[] = {
        { &cmdNew, "cmdNew", QStyle::SP_FileDialogNewFolder, "Nuevo Usuario" },
        { &cmdMod, "cmdMod", QStyle::SP_FileDialogDetailedView, "Modifica Usuario de la Columna Actual" },
        { &cmdAnula, "cmdAnula", QStyle::SP_DialogCancelButton, "Anula Usuario de la Columna Actual" },
    };
    for (const auto& b : botonesUsu) {
        auto* p = new QPushButton(this);
        p->setObjectName(QLatin1String(b.nombre));
        p->setIcon(style()->standardIcon(b.icono));
        p->setToolTip(QString::fromUtf8(b.ayuda));
        // Inserts before the last two widgets, help and exit. With the frame, the combo, the
        // stretch and six buttons the count is 9, so cmdNew goes in at 7, cmdMod at 8 and cmdAnula
        // at 9, which keeps them in table order.
        arriba->insertWidget(arriba->count() - 2, p);
        *b.boton = p;
    }
    chkEnsePass = new QCheckBox(QStringLiteral("Ver Password"), this);
    chkEnsePass->setObjectName(QStringLiteral("chkEnsePass"));
    // Position 2 is just after the order frame (0) and the company combo (1), ahead of the
    // stretch, so the box stays on the left.
    arriba->insertWidget(2, chkEnsePass);
    return arriba;
}

// The panel where a user is added or changed.
void frmAutoUsu::construyePanelUsuario()
{
    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout(SSPanel1);
    panel->addWidget(new QLabel(QStringLiteral("Código del  Usuario"), SSPanel1));
    txtKeyUsu = new QLineEdit(SSPanel1);
    txtKeyUsu->setObjectName(QStringLiteral("txtKeyUsu"));
    txtKeyUsu->setToolTip(QStringLiteral("Código del Registro"));
    txtKeyUsu->setMaxLength(8);
    panel->addWidget(txtKeyUsu);
    txtTxUsu = new QLineEdit(SSPanel1);
    txtTxUsu->setObjectName(QStringLiteral("txtTxUsu"));
    txtTxUsu->setMaxLength(50);
    panel->addWidget(txtTxUsu, 1);
    panel->addWidget(new QLabel(QStringLiteral("Password del Usuario"), SSPanel1));
    txtPasw = new QLineEdit(SSPanel1);
    txtPasw->setObjectName(QStringLiteral("txtPasw"));
    txtPasw->setMaxLength(8);
    txtPasw->setEchoMode(QLineEdit::Password);
    // The password box starts hidden, and ponEstadoInicial clears and hides it again when a user
    // edit is abandoned.
    txtPasw->hide();
    panel->addWidget(txtPasw);
    cmdGrabaUsu = new QPushButton(SSPanel1);
    cmdGrabaUsu->setObjectName(QStringLiteral("cmdGrabaUsu"));
    cmdGrabaUsu->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdGrabaUsu->setToolTip(QStringLiteral("Graba las autorizaciones de cada usuario"));
    panel->addWidget(cmdGrabaUsu);
    cmdUndoUsu = new QPushButton(SSPanel1);
    cmdUndoUsu->setObjectName(QStringLiteral("cmdUndoUsu"));
    cmdUndoUsu->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    cmdUndoUsu->setToolTip(
        QStringLiteral("Anula Modificaciones Realizadas en cualquier Usuario desde la última actualización"));
    panel->addWidget(cmdUndoUsu);
    // The panel starts disabled, and ponEstadoInicial disables it again, so the user boxes accept
    // typing only during a user edit.
    SSPanel1->setEnabled(false);
    for (QLineEdit* t : { txtKeyUsu, txtTxUsu, txtPasw }) {
        t->installEventFilter(this);
        // Every box gets an entry in m_alEntrar from the start, so a lookup finds a value even
        // before the box has had the focus.
        m_alEntrar.insert(t, QString());
        // textEdited fires for typing but not for setText, so filling the boxes from code neither
        // enables the save button nor marks the password as edited.
        connect(t, &QLineEdit::textEdited, this, [this, t] {
            if (t == txtPasw)
                m_claveEditada = true;
            cmdGrabaUsu->setEnabled(true);
        });
    }
    connect(chkEnsePass, &QCheckBox::toggled, this,
        [this](bool ver) { txtPasw->setEchoMode(ver ? QLineEdit::Normal : QLineEdit::Password); });
    connect(cmdNew, &QPushButton::clicked, this, &frmAutoUsu::cmdNew_Click);
    connect(cmdMod, &QPushButton::clicked, this, &frmAutoUsu::cmdMod_Click);
    connect(cmdAnula, &QPushButton::clicked, this, &frmAutoUsu::cmdAnula_Click);
    connect(cmdGrabaUsu, &QPushButton::clicked, this, &frmAutoUsu::cmdGrabaUsu_Click);
    connect(cmdUndoUsu, &QPushButton::clicked, this, &frmAutoUsu::cmdUndoUsu_Click);
}

// The grid of programs by user, with its menu; centred in the row it returns.
QHBoxLayout* frmAutoUsu::construyeRejilla()
{
    Flex1 = new QTableWidget(this);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setToolTip(QStringLiteral("Programas Autorizados por Usuario"));
    // In-place editing is off so that cells hold only S or N; they change through the double
    // click, the menu and the paste button.
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A contiguous selection gives the rectangles that area and cambiaSeleccion work on.
    Flex1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Flex1->setContextMenuPolicy(Qt::CustomContextMenu);
    mnuMsFlexGrid = new QMenu(this);
    mnuMsFlexGrid->setObjectName(QStringLiteral("mnuMsFlexGrid"));
    // The three permission actions share CambiaArea: "S" permits, "N" forbids, and an empty text
    // inverts each cell.
    mnuPermitir = mnuMsFlexGrid->addAction(QStringLiteral("Permitir o Poner Autorización"), this,
        [this] { CambiaArea(QStringLiteral("S")); });
    mnuProhibir = mnuMsFlexGrid->addAction(QStringLiteral("Prohibir o Quitar Autorización"), this,
        [this] { CambiaArea(QStringLiteral("N")); });
    mnuMsFlexGrid->addSeparator();
    mnuCambiar = mnuMsFlexGrid->addAction(QStringLiteral("Cambiar Permisos"), this, [this] { CambiaArea(QString()); });
    mnuMsFlexGrid->addSeparator();
    mnuAutoPas = mnuMsFlexGrid->addAction(QStringLiteral("Password y Nivel para Programa/Empresa/Usuario"), this,
        &frmAutoUsu::mnuAutoPas_Click);
    mnuPermitir->setObjectName(QStringLiteral("mnuPermitir"));
    mnuProhibir->setObjectName(QStringLiteral("mnuProhibir"));
    mnuCambiar->setObjectName(QStringLiteral("mnuCambiar"));
    mnuAutoPas->setObjectName(QStringLiteral("mnuAutoPas"));
    // The table reports the click in viewport coordinates, hence the mapping through the viewport.
    // The menu is not opened when PreparaMenuRejilla finds no usable area.
    connect(Flex1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (PreparaMenuRejilla())
            mnuMsFlexGrid->exec(Flex1->viewport()->mapToGlobal(p));
    });
    Flex1->verticalHeader()->hide();
    // The filter goes on both objects because key events reach the table itself while mouse events
    // reach its viewport.
    Flex1->installEventFilter(this);
    Flex1->viewport()->installEventFilter(this);
    // The grid as wide as its columns, centred; narrower when the window is.
    auto* filaRejilla = new QHBoxLayout;
    filaRejilla->addStretch();
    // The large stretch lets the grid take the width up to the maximum set by ajustaAnchoRejilla;
    // what is left over is shared by the two side stretches.
    filaRejilla->addWidget(Flex1, 1000);
    filaRejilla->addStretch();
    return filaRejilla;
}

void frmAutoUsu::conecta()
{
    // Only prepared here: showEvent starts the blinking and closeEvent stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(750);
    connect(Timer1, &QTimer::timeout, this, &frmAutoUsu::cambiaColores);
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, &frmAutoUsu::Flex1_DblClick);
    connect(Flex1, &QTableWidget::currentCellChanged, this, &frmAutoUsu::muestraNorma);
    // Setting m_sigueColumna makes later selection changes call sigueColumna too, through
    // cambiaSeleccion.
    connect(Flex1, &QTableWidget::currentCellChanged, this, [this] {
        m_sigueColumna = true;
        sigueColumna();
    });
    connect(cmdGraba, &QPushButton::clicked, this, &frmAutoUsu::cmdGraba_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &frmAutoUsu::cmdUndo_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdCopiar, &QPushButton::clicked, this, &frmAutoUsu::cmdCopiar_Click);
    connect(cmdPegar, &QPushButton::clicked, this, &frmAutoUsu::cmdPegar_Click);
    connect(cmdAyuda, &QPushButton::clicked, this, &frmAutoUsu::cmdAyuda_Click);
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, &frmAutoUsu::cambiaSeleccion);
    connect(cmbEmpre, &QComboBox::currentIndexChanged, this, &frmAutoUsu::cmbEmpre_Click);
    // Changing the order makes both radio buttons emit toggled, one off and one on. Acting only on
    // the checked one sorts once per change.
    for (QRadioButton* o : opcOrden)
        connect(o, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ordena();
        });
}

// The companies, the users' columns and their permissions.
void frmAutoUsu::carga()
{
    // Leaves the reset for the first showEvent, since ponEstadoInicial sets the focus and needs
    // the rows already loaded.
    PonEstadoInicial = true;
    // The initial size is also the smallest.
    resize(qMax(sizeHint().width(), TwipsAPixeles(this, 11000)),
        qMax(sizeHint().height(), TwipsAPixeles(this, 7000, true)));
    setMinimumSize(size());
    ColocaFormularioConTamano(this, 1);
    // Adding the first item to the combo changes its index and fires cmbEmpre_Click; the flag
    // makes that slot return while the list is still being filled. Each early exit must clear it.
    m_cargando = true;
    const auto empresas = EmpresasAutorizables();
    if (!empresas) {
        m_cargando = false;
        MuestraErrorProducido();
        return;
    }
    if (empresas->isEmpty()) {
        m_cargando = false;
        MuestraMensaje(
            QStringLiteral("Antes de iniciar las autorizaciones, generar la o las Empresas"), vbInformation);
        return;
    }
    cmbEmpre->addItem(kCualquiera);
    cmbEmpre->addItems(*empresas);
    cmbEmpre->setCurrentIndex(0);
    m_cargando = false;
    // The stored layout is asked for first. The check that follows expects the last entry at
    // kColJefe + 1, because column c lives in entry c + 1.
    DefineColumnasGrid(QStringLiteral("G"));
    // A stored layout without the five columns gives way to the defaults.
    if (m_columnas.ultima() != kColJefe + 1)
        DefineColumnasGrid(QStringLiteral("P"));
    PreparaFlexGrid(Flex1, m_columnas);
    Flex1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The order matters: the user columns must exist before the rows, and both before the
    // permissions, which are filled by walking rows and columns. The first step to fail stops the
    // rest and leaves CargadoOk false.
    CargadoOk = CargaColumnasUsuarios() && RellenaFilasProgramas() && RellenaAutorizaciones();
}

// Builds the default layout, puts it in m_columnas and hands it over with "P" to store it or "G"
// to fetch one; a mode other than "P" counts as "G". Entries -1 and 0 are headings, so grid column
// c is entry c + 1, and its third field is the width that guardaAnchos rewrites.
void frmAutoUsu::DefineColumnasGrid(const QString& modo)
{
    ArrayDtsCol a;
    a.fila(-1) = { QStringLiteral("003"), QString(), QString() };
    a.fila(0) = { QStringLiteral("004"), QStringLiteral("FlexAutUsu"), QStringLiteral("0000") };
    a.anade(QStringLiteral("0"), QStringLiteral("^Orden|"), QStringLiteral("0000"));
    a.anade(QStringLiteral("1"), QStringLiteral("^Programa|"), QStringLiteral("2000"));
    a.anade(QStringLiteral("2"), QStringLiteral("<Descrip|"), QStringLiteral("0000"));
    a.anade(QStringLiteral("3"), QStringLiteral("^Empresa|"), QStringLiteral("1000"));
    a.anade(QStringLiteral("4"), QStringLiteral("^JEFE"), QStringLiteral("0800"));
    m_columnas = a;
    GetPutArrayFlexGrid(modo == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), m_columnas);
}

// The fixed columns' widths, when changed, go into the stored layout.
void frmAutoUsu::guardaAnchos()
{
    // Without a completed load the widths on screen may not come from the layout, so they must not
    // replace the stored ones.
    if (!CargadoOk)
        return;
    bool cambio = false;
    for (int c = kColOrden; c <= kColEmpresa; ++c) {
        int ancho = AnchoColumnaTwips(Flex1, c);
        // Unchanged columns are skipped before the minimum applies, so a stored width below 100
        // survives as long as the column is not resized.
        if (ancho == DiColPgm(m_columnas, c, 2).toInt())
            continue;
        // Widths are in twips with a floor of 100: a column dragged to 60 is stored as "0100", one
        // of 850 as "0850".
        ancho = qMax(ancho, 100);
        m_columnas.fila(c + 1).e3 = cuatroCifras(ancho);
        cambio = true;
    }
    if (cambio)
        GetPutArrayFlexGrid(QStringLiteral("P"), m_columnas);
}

// Caps the grid at the sum of its visible columns plus the frame and 350 twips. It has to run
// again whenever a column is added, or the new one would not widen the grid. The minimum of 0 lets
// it shrink with the window.
void frmAutoUsu::ajustaAnchoRejilla()
{
    int ancho = 2 * Flex1->frameWidth() + TwipsAPixeles(this, 350);
    for (int c = 0; c < Flex1->columnCount(); ++c)
        if (!Flex1->isColumnHidden(c))
            ancho += Flex1->columnWidth(c);
    Flex1->setMinimumWidth(0);
    Flex1->setMaximumWidth(ancho);
}

// Returns an empty text for index 0 and for an empty combo (-1). RellenaAutorizaciones reads that
// as no filter on the company.
QString frmAutoUsu::empresaElegida() const
{
    return cmbEmpre->currentIndex() > 0 ? cmbEmpre->currentText() : QString();
}

bool frmAutoUsu::CargaColumnasUsuarios()
{
    bool jefeFalta = false;
    const auto usuarios = UsuariosAutorizables(&jefeFalta);
    // An empty result has two causes: jefeFalta tells a missing chief user from a failed read, and
    // each has its own message.
    if (!usuarios) {
        if (jefeFalta)
            MuestraMensaje(QStringLiteral("¿Porque no existe el Usuario Jefe?"), vbInformation);
        else
            MuestraErrorProducido();
        return false;
    }
    // Header texts are data as well as titles: the permission reads, the save and the password
    // window take the user code from them, so they must hold the exact code.
    Flex1->horizontalHeaderItem(kColJefe)->setText(UsuarioJefe());
    // One column per user, as wide as the company's.
    const int ancho = Flex1->columnWidth(kColEmpresa);
    for (const QString& u : *usuarios) {
        const int c = Flex1->columnCount();
        Flex1->insertColumn(c);
        auto* t = new QTableWidgetItem(u);
        t->setTextAlignment(Qt::AlignCenter);
        Flex1->setHorizontalHeaderItem(c, t);
        Flex1->setColumnWidth(c, ancho);
    }
    ajustaAnchoRejilla();
    return true;
}

bool frmAutoUsu::RellenaFilasProgramas()
{
    // Both checks come before the grid is touched, so a failed read or an empty list leaves the
    // previous rows in place.
    const auto empresas = EmpresasAutorizables(empresaElegida());
    if (!empresas) {
        MuestraErrorProducido();
        return false;
    }
    if (empresas->isEmpty()) {
        MuestraMensaje(
            QStringLiteral("Todavia no existen Empresas. Primero, dar de alta las Empresas"), vbInformation);
        return false;
    }
    const QList<FilaAutoriza> filas = FilasAutoriza(*empresas, opcOrden[1]->isChecked());
    Flex1->setUpdatesEnabled(false);
    // Going through zero rows deletes the old items, so no permission cell from the previous
    // company remains under a new program.
    Flex1->setRowCount(0);
    Flex1->setRowCount(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r) {
        const FilaAutoriza& f = filas[r];
        Flex1->setItem(r, kColOrden,
            celdaFija(opcOrden[1]->isChecked() ? f.empresa + f.programa : f.programa + f.empresa));
        Flex1->setItem(r, kColPrograma, celdaFija(f.programa));
        Flex1->setItem(r, kColDescrip, celdaFija(f.descripcion, Qt::AlignLeft));
        Flex1->setItem(r, kColEmpresa, celdaFija(f.empresa));
    }
    Flex1->setUpdatesEnabled(true);
    // Sorts before any permission is loaded. That is harmless because RellenaAutorizaciones finds
    // each permission by the program and company written in the row, not by row number.
    ordena();
    return true;
}

// Writes S or N in each cell from the chief's column onwards. The chief gets S throughout without
// a query. A user whose permissions cannot be read produces an error message and a column of N,
// and the load goes on with the next user.
bool frmAutoUsu::RellenaAutorizaciones()
{
    QStringList empresas;
    // Starts at 1 to leave out the "any company" entry. With a company chosen the list holds just
    // that one.
    for (int i = 1; i < cmbEmpre->count(); ++i)
        if (empresaElegida().isEmpty() || cmbEmpre->itemText(i) == empresaElegida())
            empresas << cmbEmpre->itemText(i);
    for (int c = kColJefe; c < Flex1->columnCount(); ++c) {
        QSet<QString> permitidos;
        if (c != kColJefe) {
            const auto p = PermisosDeUsuario(Flex1->horizontalHeaderItem(c)->text(), empresas);
            if (!p)
                MuestraErrorProducido();
            else
                permitidos = *p;
        }
        for (int r = 0; r < Flex1->rowCount(); ++r) {
            const bool si = c == kColJefe
                || permitidos.contains(
                    ClaveCelda(Flex1->item(r, kColEmpresa)->text(), Flex1->item(r, kColPrograma)->text()));
            auto* i = new QTableWidgetItem(si ? QStringLiteral("S") : QStringLiteral("N"));
            i->setTextAlignment(Qt::AlignCenter);
            // Recorded with the text so the cell starts out unchanged. The value belongs to the
            // item and travels with it when the rows are sorted.
            i->setData(kOriginal, i->text());
            Flex1->setItem(r, c, i);
        }
    }
    return true;
}

void frmAutoUsu::cmbEmpre_Click()
{
    // Ignores the index changes made while loading and any that come before the window is visible.
    // A real change rebuilds rows and permissions, which replaces every cell; ponCambios disables
    // the combo while edits are pending so that none are dropped this way.
    if (m_cargando || !isVisible())
        return;
    if (!RellenaFilasProgramas() || !RellenaAutorizaciones()) {
        MuestraMensaje(QStringLiteral("Se ha producido un error interno. Volver a iniciar este programa"),
            vbInformation);
        close();
    }
}

// Rebuilds the key column and sorts by it. For program AB and company 01 the key is "AB01" by
// program and "01AB" by company. Whole rows move, so unsaved edits and their stored originals stay
// with their program. The current cell then returns to the first row.
void frmAutoUsu::ordena()
{
    const bool porEmpresa = opcOrden[1]->isChecked();
    for (int r = 0; r < Flex1->rowCount(); ++r) {
        const QString p = Flex1->item(r, kColPrograma)->text();
        const QString e = Flex1->item(r, kColEmpresa)->text();
        Flex1->item(r, kColOrden)->setText(porEmpresa ? e + p : p + e);
    }
    Flex1->sortItems(kColOrden, Qt::AscendingOrder);
    if (Flex1->rowCount() > 0)
        Flex1->setCurrentCell(0, kColJefe);
    Flex1->scrollToTop();
    if (Flex1->isVisible())
        Flex1->setFocus();
}

// The enabled state of cmdGraba is the only record of pending changes, so code that enables or
// disables that button directly would alter this answer.
bool frmAutoUsu::conCambios() const
{
    return cmdGraba->isEnabled();
}

// While changes are pending, saving and undoing are offered, and changing company or leaving by
// the exit button is blocked, because either would lose the edits.
void frmAutoUsu::ponCambios(bool hay)
{
    cmdGraba->setEnabled(hay);
    cmdUndo->setEnabled(hay);
    cmbEmpre->setEnabled(!hay);
    cmdSalir->setEnabled(!hay);
}

void frmAutoUsu::Flex1_DblClick()
{
    const int c = Flex1->currentColumn();
    const int r = Flex1->currentRow();
    // Also discards a double click when there is no current cell, where row and column are -1.
    if (r < 0 || c < kColJefe)
        return;
    if (c == kColJefe) {
        MuestraMensaje(QStringLiteral("El Jefe SIEMPRE está autorizado"), vbInformation);
        return;
    }
    QTableWidgetItem* i = Flex1->item(r, c);
    i->setText(i->text() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
    ponCambios(true);
}

// Gives the zone the menu acts on: one corner in fila and col, the opposite one in filaSel and
// colSel. With rows 2 to 5 and columns 6 to 7 selected and the current cell at (5, 6), the
// opposite corner is (2, 7). The corners are therefore not in ascending order. Nothing is returned
// without a current cell or selection, or when a corner falls left of the chief's column.
std::optional<frmAutoUsu::Area> frmAutoUsu::area() const
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    // The widest selected range; from the current cell when it holds it, else from its top left.
    std::optional<QTableWidgetSelectionRange> zona;
    for (const QTableWidgetSelectionRange& z : Flex1->selectedRanges())
        if (!zona || z.rowCount() * z.columnCount() > zona->rowCount() * zona->columnCount())
            zona = z;
    Area a { r, c, r, c };
    if (zona && zona->topRow() <= r && r <= zona->bottomRow() && zona->leftColumn() <= c
        && c <= zona->rightColumn()) {
        a.filaSel = r == zona->topRow() ? zona->bottomRow() : zona->topRow();
        a.colSel = c == zona->leftColumn() ? zona->rightColumn() : zona->leftColumn();
    } else if (zona) {
        a = { zona->topRow(), zona->leftColumn(), zona->bottomRow(), zona->rightColumn() };
    }
    if (a.fila < 0 || a.col < kColJefe || a.colSel < kColJefe)
        return std::nullopt;
    return a;
}

// Writes the limits of the zone into the menu texts just before it opens, and returns false when
// there are no user columns or no zone.
bool frmAutoUsu::PreparaMenuRejilla()
{
    const auto a = area();
    if (Flex1->columnCount() <= kColJefe + 1 || !a)
        return false;
    auto celda = [this](int r, int c) {
        return Flex1->item(r, kColPrograma)->text() + QLatin1Char('-') + Flex1->item(r, kColEmpresa)->text()
            + QLatin1Char('-') + Flex1->horizontalHeaderItem(c)->text();
    };
    const QString desde = celda(a->fila, a->col) + QStringLiteral("      Hasta ") + celda(a->filaSel, a->colSel);
    mnuProhibir->setText(QStringLiteral("PROHIBIR:        Desde ") + desde);
    mnuPermitir->setText(QStringLiteral("PERMITIR:        Desde ") + desde);
    mnuCambiar->setText(QStringLiteral("CAMBIAR permisos Desde ") + desde);
    // Level and password belong to a single permission, so the entry needs a zone of one cell, and
    // one that is not N. The chief's column qualifies.
    const QTableWidgetItem* i = Flex1->item(a->fila, a->col);
    mnuAutoPas->setEnabled(
        a->filaSel == a->fila && a->colSel == a->col && i && i->text() != QLatin1String("N"));
    return true;
}

void frmAutoUsu::CambiaArea(const QString& valor)
{
    // The zone is worked out again here and not handed over by the menu, so the selection must not
    // change between opening the menu and choosing an action.
    const auto a = area();
    if (Flex1->columnCount() <= kColJefe + 1 || !a)
        return;
    // One corner on the chief's column is enough to refuse the whole zone; nothing is changed in
    // part.
    if (a->col == kColJefe || a->colSel == kColJefe) {
        MuestraMensaje(
            QStringLiteral("Las autorizaciones del «JEFE» están definidas por programa"), vbInformation);
        return;
    }
    // The corners can come in either order, so the minimum and maximum give the loop its bounds.
    for (int r = qMin(a->fila, a->filaSel); r <= qMax(a->fila, a->filaSel); ++r)
        for (int c = qMin(a->col, a->colSel); c <= qMax(a->col, a->colSel); ++c) {
            QTableWidgetItem* i = Flex1->item(r, c);
            i->setText(!valor.isEmpty()               ? valor
                    : i->text() == QLatin1String("N") ? QStringLiteral("S")
                                                      : QStringLiteral("N"));
        }
    // Marks changes even if no text ended up different; the save compares against the originals
    // and sends only real differences.
    ponCambios(true);
}

// Decides when copy and paste are offered. Both start disabled and need a single range, one column
// wide, of at least two rows, from the chief's column onwards and other than the column already
// copied. Copying from the chief is allowed, pasting onto him is not.
void frmAutoUsu::cambiaSeleccion()
{
    if (m_sigueColumna)
        sigueColumna();
    cmdCopiar->setEnabled(false);
    cmdPegar->setEnabled(false);
    const auto zonas = Flex1->selectedRanges();
    if (zonas.size() != 1)
        return;
    const QTableWidgetSelectionRange z = zonas.first();
    if (z.rowCount() < 2 || z.columnCount() != 1 || z.leftColumn() < kColJefe || z.leftColumn() == ColCopiada)
        return;
    cmdCopiar->setEnabled(true);
    cmdPegar->setEnabled(z.leftColumn() != kColJefe);
}

// Remembers the column number, not its contents: the paste reads the cells as they are at that
// moment, including edits made after copying. Moving back to a single cell makes cambiaSeleccion
// disable both buttons until a new selection is made.
void frmAutoUsu::cmdCopiar_Click()
{
    ColCopiada = Flex1->currentColumn();
    Flex1->clearSelection();
    Flex1->setCurrentCell(Flex1->currentRow(), Flex1->currentColumn());
}

void frmAutoUsu::cmdPegar_Click()
{
    // Taken before the selection is cleared, as that fires cambiaSeleccion.
    const int c = Flex1->currentColumn();
    Flex1->clearSelection();
    Flex1->setCurrentCell(Flex1->currentRow(), c);
    if (c == kColJefe) {
        MuestraMensaje(
            QStringLiteral("El «JEFE» siempre está AUTORIZADO y no se puede modificar"), vbExclamation);
        return;
    }
    // A value below the chief's column means nothing has been copied; the button can be enabled by
    // selection alone, so this has to be checked here.
    if (ColCopiada < kColJefe || ColCopiada >= Flex1->columnCount()) {
        MuestraMensaje(
            QStringLiteral("No existe Columna Copiada, por lo tanto, no se puede «Pegar»"), vbInformation);
        return;
    }
    const QString origen = Flex1->horizontalHeaderItem(ColCopiada)->text();
    const QString destino = Flex1->horizontalHeaderItem(c)->text();
    if (MuestraCaja(SaltosDeLinea(6) + QStringLiteral("¿Copia columna de ") + origen + SaltosDeLinea(1)
                + QStringLiteral(" Sobre columna de ") + destino + QStringLiteral("?") + SaltosDeLinea(5),
            vbYesNo | vbQuestion,
            QStringLiteral("¿Copia ") + origen + QStringLiteral(" Sobre ") + destino + QStringLiteral("?"))
        != vbYes)
        return;
    // The whole column is copied, whatever rows were selected, but only for the rows now in the
    // grid, that is, those of the chosen company.
    for (int r = 0; r < Flex1->rowCount(); ++r)
        Flex1->item(r, c)->setText(Flex1->item(r, ColCopiada)->text());
    // Back to "nothing copied": each paste needs its own copy.
    ColCopiada = 0;
    ponCambios(true);
    Flex1->setFocus();
}

// Opens the level and password window for the current cell, with its program, user and company
// preset.
void frmAutoUsu::mnuAutoPas_Click()
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    if (r < 0 || c < kColJefe)
        return;
    const ClaveAutoriza k { Flex1->item(r, kColPrograma)->text(), Flex1->horizontalHeaderItem(c)->text(),
        Flex1->item(r, kColEmpresa)->text() };
    bool ok = false;
    // Two results to tell apart: ok false means the read failed and the method leaves, while ok
    // true with no value means the permission is not stored yet, as with a cell turned to S but
    // not saved.
    const auto n = LeeNivelAutoriza(k, &ok);
    if (!ok)
        return;
    if (!n) {
        MuestraMensaje(QStringLiteral("Antes de indicar Nivel o Password, ")
                + QStringLiteral("debe Grabar la Autorización"),
            vbCritical);
        return;
    }
    // The preset fields must be filled before exec, since they are to be set before the window is
    // shown. The window lives on the stack and is gone when the method ends.
    frmAutoPas w(this);
    w.QuePgm = k.programa;
    w.QueUsu = k.usuario;
    w.QueEmp = k.empresa;
    if (w.cargado())
        w.exec();
    Flex1->setFocus();
}

void frmAutoUsu::cmdGraba_Click()
{
    // Only the cells changed here: what another workstation saved meanwhile stays.
    QList<CambioAutoriza> cambios;
    // Starts after the chief's column, which is fixed by the program and never saved.
    for (int c = kColJefe + 1; c < Flex1->columnCount(); ++c)
        for (int r = 0; r < Flex1->rowCount(); ++r) {
            const QTableWidgetItem* i = Flex1->item(r, c);
            // A cell changed and changed back, N to S to N, equals its original and is not sent.
            if (i->text() != i->data(kOriginal).toString())
                cambios.append({ Flex1->item(r, kColPrograma)->text(), Flex1->item(r, kColEmpresa)->text(),
                    Flex1->horizontalHeaderItem(c)->text(), i->text() == QLatin1String("S") });
        }
    // On failure the originals and the buttons stay as they are, so the edits remain pending and
    // the save can be tried again.
    if (!GrabaAutorizaciones(cambios))
        return;
    // The saved texts become the new originals; otherwise the next save would send the same cells
    // again.
    for (int c = kColJefe + 1; c < Flex1->columnCount(); ++c)
        for (int r = 0; r < Flex1->rowCount(); ++r)
            Flex1->item(r, c)->setData(kOriginal, Flex1->item(r, c)->text());
    MuestraMensaje(QStringLiteral("Fin de Actualizaciones"), vbInformation);
    ponCambios(false);
    if (Flex1->rowCount() > 0)
        Flex1->setCurrentCell(0, kColJefe);
    Flex1->scrollToTop();
    Flex1->setFocus();
}

// Does not restore cells one by one: with changes pending, a yes closes the window without saving
// and a no leaves everything as it was. With none pending, it returns the controls to their
// initial state.
void frmAutoUsu::cmdUndo_Click()
{
    if (conCambios()) {
        if (PreguntaSiNo({ QStringLiteral("¿Desea Perder los cambios efectuados de estas autorizaciones?") }))
            close();
        return;
    }
    PonEstadoInicial = true;
    ponEstadoInicial();
}

// Resets controls, not data: no cell text is touched here. Clearing PonEstadoInicial first makes
// showEvent run it once, not each time the window is shown again.
void frmAutoUsu::ponEstadoInicial()
{
    PonEstadoInicial = false;
    if (m_editandoUsu) {
        m_editandoUsu = false;
        txtPasw->clear();
        txtPasw->hide();
    }
    SSPanel1->setEnabled(false);
    for (QWidget* w : { static_cast<QWidget*>(opcOrden[0]), static_cast<QWidget*>(opcOrden[1]),
             static_cast<QWidget*>(chkEnsePass) })
        w->setEnabled(true);
    ponCambios(false);
    cmdCopiar->setEnabled(false);
    cmdPegar->setEnabled(false);
    Flex1->setEnabled(true);
    if (Flex1->rowCount() > 0)
        Flex1->setCurrentCell(0, kColJefe);
    Flex1->setFocus();
    // Called directly because setCurrentCell emits no change when the cell was already current,
    // and the panel and the description label still have to be refreshed.
    sigueColumna();
    muestraNorma();
}

void frmAutoUsu::cmdAyuda_Click()
{
    QString texto = SaltosDeLinea(3);
    for (const char* parrafo : kAyuda)
        texto += QString(9, QLatin1Char(' ')) + QString::fromUtf8(parrafo) + SaltosDeLinea(3);
    MuestraNotasFijas(objectName(),
        QStringLiteral("Explicaciones del Programa    «  ") + windowTitle() + QStringLiteral("  »"), texto);
}

// Shows the description of the current row, or nothing when there is no row or its description
// cell has not been created yet.
void frmAutoUsu::muestraNorma()
{
    const int r = Flex1->currentRow();
    lblNormas->setText(
        r >= 0 && Flex1->item(r, kColDescrip) ? Flex1->item(r, kColDescrip)->text() : QString());
}

// Swaps the two colours at each call. The timer repeats it every 750 ms, so the label blinks
// between red on yellow and yellow on red.
void frmAutoUsu::cambiaColores()
{
    m_amarillo = !m_amarillo;
    const QColor amarillo(255, 255, 128);
    const QColor rojo(255, 0, 0);
    QPalette p = lblNormas->palette();
    p.setColor(QPalette::Window, m_amarillo ? amarillo : rojo);
    p.setColor(QPalette::WindowText, m_amarillo ? rojo : amarillo);
    lblNormas->setPalette(p);
}

// Adds a user at the right end without reloading the grid, which keeps the edits in the other
// columns. The new cells are N with N as their original, so they add nothing to a save until
// someone changes them. The header must carry the user code.
void frmAutoUsu::anadeColumnaUsuario(const QString& usuario)
{
    const int c = Flex1->columnCount();
    Flex1->insertColumn(c);
    auto* t = new QTableWidgetItem(usuario);
    t->setTextAlignment(Qt::AlignCenter);
    Flex1->setHorizontalHeaderItem(c, t);
    Flex1->setColumnWidth(c, Flex1->columnWidth(kColJefe));
    for (int r = 0; r < Flex1->rowCount(); ++r) {
        auto* i = new QTableWidgetItem(QStringLiteral("N"));
        i->setTextAlignment(Qt::AlignCenter);
        i->setData(kOriginal, i->text());
        Flex1->setItem(r, c, i);
    }
    ajustaAnchoRejilla();
    // With no current row, -1 becomes row 0, so the new user's column is made current in any case,
    // provided there are rows.
    if (Flex1->rowCount() > 0)
        Flex1->setCurrentCell(qMax(0, Flex1->currentRow()), c);
}

void frmAutoUsu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!CargadoOk) {
        // Queued so that the close runs from the event loop, after the show event has finished.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    Timer1->start();
    if (PonEstadoInicial)
        ponEstadoInicial();
}

void frmAutoUsu::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A new size puts the current cell back on the first row, first user column.
    if (isVisible() && CargadoOk && Flex1->rowCount() > 0)
        Flex1->setCurrentCell(0, kColJefe);
}

void frmAutoUsu::keyPressEvent(QKeyEvent* e)
{
    // Esc never closes the window, so pending permissions are never lost by a key.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

void frmAutoUsu::closeEvent(QCloseEvent* e)
{
    // Stops the blinking while the window is closed; showEvent starts it again if the window is
    // reopened.
    Timer1->stop();
    GrabaPosicionYTamanoForm(this);
    QDialog::closeEvent(e);
}

} // namespace velmor
