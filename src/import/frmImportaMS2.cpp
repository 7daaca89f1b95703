/*
 * Guides the import of one file per opening: finds the drive that holds the company's data, offers
 * the files still pending and runs the chosen importer with a progress bar. The constructor builds
 * the controls and reads the imported flags; the first show queues activacion, which takes the
 * letter from the settings or asks for it. Drive changes end in compruebaDisco, which moves
 * m_pathDatos only to a drive where the guide file exists. Clicking a file enables SI and NO, and
 * SI goes through pulsaSi to EjecutaTraspaso, which hands m_pathDatos to the importer and then
 * closes the window.
 */
#include "import/frmImportaMS2.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunSemaforo.h"
#include "core/FunWindows.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

namespace velmor
{

namespace
{

// Settings entry of the drive letter. It is written only after ExisteGuia has found the file, so a
// failed answer leaves the entry as it was.
const QString kDiscos = QStringLiteral("Discos");
const QString kBases = QStringLiteral("BasesDeVelmor");
const QString kOldDiscosRed = QStringLiteral("OldDiscosRed");

QString letraWindows()
{
    return DimeDirWindows().left(1).toUpper();
}

// Each line puts its breaks before its text. The accented literals go through fromUtf8, and the
// line with the company is joined apart because it is not a literal.
QString avisoPrimerUso(const QString& empresa)
{
    QString t;
    auto l = [&t](int saltos, const char* texto) { t += SaltosDeLinea(saltos) + QString::fromUtf8(texto); };
    l(1, "      Este es el primer programa que");
    l(1, "utilizará datos de las Aplicaciones en");
    l(6, "                      MS-DOS de Velmor, S.L.");
    l(6, "      Necesito de su colaboración. Por favor, indique la");
    l(1, "unidad de disco donde están los datos MS-DOS");
    t += SaltosDeLinea(1) + QStringLiteral("de la Empresa <") + empresa + QLatin1Char('>');
    l(4, "      Pulse 'ACEPTAR' para que el valor que se");
    l(1, "indica sea considerado como correcto o, si lo");
    l(1, "desea, indique el nuevo valor. Esta información");
    l(1, "será grabada en el Registro de Windows y nunca");
    l(1, "más le volverá a ser solicitada en este Puesto.");
    l(4, "      Pulse 'CANCELAR' para PARAR el programa");
    l(1, "y no grabar ningún valor. En este supuesto, quizá");
    l(1, "necesite ponerse en contacto con nosotros.");
    return t + SaltosDeLinea(4);
}

// Looks only for the row from PTAS to the currency, not at its rate. Without a valid connection it
// answers false, the same as when the row is missing.
bool existeCambioPesetas(const QString& moneda)
{
    const Base b = Estado().ConexionVelmor;
    return b.valida()
        && ValorUnico(b,
               QStringLiteral("SELECT CAM_DivIni FROM ") + b.tabla(QStringLiteral("Cambio"))
                   + QStringLiteral(" WHERE CAM_DivIni = ? AND CAM_DivFin = ?"),
               { QStringLiteral("PTAS"), moneda })
               .isValid();
}

} // namespace

frmImportaMS2::frmImportaMS2(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportaMS2"));
    setWindowTitle(QStringLiteral("Importa Gestión KUM en MS_Dos"));
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    FrameDisco = new QGroupBox(QStringLiteral("   Disco donde estan los datos de KUM en MS-DOS   "), this);
    FrameDisco->setObjectName(QStringLiteral("FrameDisco"));
    FrameDisco->setGeometry(r(45, 60, 5175, 1125));
    const QString ayuda
        = QStringLiteral("Seleccionar Unidad de disco donde se encuentran los ficheros de la contabilidad en MS-Dos");
    FrameDisco->setToolTip(ayuda);
    Drive1 = new QComboBox(FrameDisco);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(r(1440, 465, 2430, 315));
    Drive1->setToolTip(ayuda);
    for (char16_t c = u'C'; c <= u'Z'; ++c)
        Drive1->addItem(QString(QChar(c)) + QLatin1Char(':'));
    // Adding the first item to an empty list selects it, so the choice is cleared here. The change
    // signal is connected later, so no check runs yet.
    Drive1->setCurrentIndex(-1);

    cmdSalir = new QPushButton(this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setGeometry(r(5445, 240, 630, 615));
    cmdSalir->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Push buttons in a dialog are auto-default, so without this Enter could press Salir and close
    // the window.
    cmdSalir->setAutoDefault(false);

    FrameAnnos = new QGroupBox(QStringLiteral(" Traspasar el Fichero .....  "), this);
    FrameAnnos->setObjectName(QStringLiteral("FrameAnnos"));
    FrameAnnos->setGeometry(r(45, 1230, 6135, 1200));
    // The order must match FicheroMsDos, because the index is cast to it both for reading the
    // flags and for the run: 1 is CONCEPTOS in both.
    const char* opciones[3] = { "FINCAS", "CONCEPTOS", "PROPIETARIOS" };
    const int izq[3] = { 390, 1935, 4035 };
    for (int i = 0; i < 3; ++i) {
        opcQueTraspa[i] = new QRadioButton(QLatin1String(opciones[i]), FrameAnnos);
        opcQueTraspa[i]->setObjectName(QStringLiteral("opcQueTraspa%1").arg(i));
        opcQueTraspa[i]->move(r(izq[i], 585, 1, 1).topLeft());
        opcQueTraspa[i]->adjustSize();
        // clicked and not toggled: compruebaDisco disables the frame, and a click on an option
        // that is still marked must enable it again.
        connect(opcQueTraspa[i], &QRadioButton::clicked, this, [this] { FrameAccion->setEnabled(true); });
    }

    FrameAccion = new QGroupBox(QStringLiteral("   Estado del Traspaso   "), this);
    FrameAccion->setObjectName(QStringLiteral("FrameAccion"));
    FrameAccion->setGeometry(r(30, 2445, 6165, 1176));
    lblQueFile = new QLabel(FrameAccion);
    lblQueFile->setObjectName(QStringLiteral("lblQueFile"));
    lblQueFile->setGeometry(r(135, 240, 5865, 360));
    const char* siNo[2] = { "SI", "NO" };
    const int izqSiNo[2] = { 1545, 3870 };
    for (int i = 0; i < 2; ++i) {
        opcSiNo[i] = new QRadioButton(QLatin1String(siNo[i]), FrameAccion);
        opcSiNo[i]->setObjectName(QStringLiteral("opcSiNo%1").arg(i));
        opcSiNo[i]->move(r(izqSiNo[i], 750, 1, 1).topLeft());
        opcSiNo[i]->adjustSize();
    }
    // Choosing an option acts; choosing it again while chosen does nothing.
    connect(opcSiNo[0], &QRadioButton::toggled, this, [this](bool elegida) {
        if (elegida)
            pulsaSi();
    });
    connect(opcSiNo[1], &QRadioButton::toggled, this, [this](bool elegida) {
        if (elegida)
            close();
    });

    pbxEstado = new QProgressBar(this);
    pbxEstado->setObjectName(QStringLiteral("pbxEstado"));
    pbxEstado->setGeometry(r(0, 3675, 6225, 255));
    pbxEstado->setRange(0, 100);
    pbxEstado->setValue(0);
    pbxEstado->setFormat(QStringLiteral("%p%"));
    pbxEstado->setVisible(false);

    // The height ends at the foot of the progress bar: 3675 + 255 = 3930 twips.
    resize(TwipsAPixeles(this, 6225), TwipsAPixeles(this, 3930, true));
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);

    // Load.
    FrameAccion->setEnabled(false);
    ColocaFormulario(this, 0);
    lblQueFile->setText(QStringLiteral("Seleccionar Disco donde estan los Datos en MS-DOS?"));
    const QString moneda = Constantes().CdMonedaBase;
    // With PTAS as base currency no exchange row is needed. Otherwise a missing one leaves m_listo
    // false, and activacion closes the window once it is shown.
    if (moneda != QLatin1String("PTAS") && !existeCambioPesetas(moneda)) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No se ha encontrado el cambio entre") + SaltosDeLinea(1)
                + QStringLiteral("divisas: 'PTAS' y '") + moneda + QLatin1Char('\'') + SaltosDeLinea(3),
            vbInformation, QStringLiteral("Cambio de Pesetas a ") + moneda + QStringLiteral(" inexistente"));
        return;
    }
    bool alguna = false;
    for (int i = 0; i < 3; ++i) {
        opcQueTraspa[i]->setChecked(false);
        // Only an exact "NO" leaves the file open to import; a disabled option cannot be clicked,
        // so it never enables SI and NO.
        const bool pendiente = VlrIniTraspasado(FicheroMsDos(i), QStringLiteral("G")) == QLatin1String("NO");
        opcQueTraspa[i]->setEnabled(pendiente);
        alguna = alguna || pendiente;
    }
    m_listo = true;
    if (!alguna)
        MuestraCaja(SaltosDeLinea(6) + QStringLiteral("YA ESTAN IMPORTADOS TODOS LOS FICHEROS") + SaltosDeLinea(5),
            vbInformation, QStringLiteral("YA ESTAN IMPORTADOS TODOS LOS FICHEROS"));
    // Connected last, so that filling the list above does not start a drive check.
    connect(Drive1, &QComboBox::currentIndexChanged, this, &frmImportaMS2::compruebaDisco);
    Drive1->installEventFilter(this);
    for (QRadioButton* o : opcSiNo)
        o->installEventFilter(this);
}

bool frmImportaMS2::eventFilter(QObject* o, QEvent* e)
{
    // The user entering the list; not the window coming back from a box or the list's own popup.
    if (o == Drive1 && e->type() == QEvent::FocusIn) {
        // A failed check shows a box, and closing it gives the focus back with the active-window
        // reason. Accepting that reason would repeat the check and its box over and over.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::MouseFocusReason || r == Qt::TabFocusReason || r == Qt::BacktabFocusReason
            || r == Qt::ShortcutFocusReason)
            recompruebaDisco();
    }
    // Enter on SI or NO runs the activation steps again.
    if ((o == opcSiNo[0] || o == opcSiNo[1]) && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            activacion();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The zero timer lets the window appear before any box and leaves close() to act inside the
// running dialog. m_activada keeps later shows from repeating the steps.
void frmImportaMS2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_activada) {
        m_activada = true;
        QTimer::singleShot(0, this, &frmImportaMS2::activacion);
    }
}

QString frmImportaMS2::letraDrive() const
{
    return Drive1->currentText().left(1);
}

// Setting the index already selected emits no signal, so the check is called directly in that
// case; either way it runs once. A letter outside the list gives index -1.
void frmImportaMS2::ponDrive(const QString& letra)
{
    const int i = Drive1->findText(letra.toUpper() + QLatin1Char(':'));
    if (i == Drive1->currentIndex())
        compruebaDisco();
    else
        Drive1->setCurrentIndex(i); // its change runs the check
}

void frmImportaMS2::activacion()
{
    if (!m_listo) {
        close();
        return;
    }
    const QString empresa = Estado().KeyEmpActiva;
    QString letra = GetSetting(kDiscos, kBases, kOldDiscosRed).trimmed();
    if (letra.isEmpty()) {
        const QString respuesta = InputBox(avisoPrimerUso(empresa),
            QStringLiteral("1ª Utilización Datos Anteriores en MS-DOS"), letraWindows());
        // An empty answer ends here too. Each close() needs its return, since closing does not
        // stop the steps that follow.
        if (respuesta.size() != 1) {
            MuestraCaja(QStringLiteral("Finaliza el programa sin grabar nada.") + SaltosDeLinea(3)
                    + QStringLiteral("El disco solo es una letra") + SaltosDeLinea(2),
                vbCritical, QStringLiteral("ERROR: Unidad de Disco de más de una letra"));
            close();
            return;
        }
        letra = respuesta.toUpper();
        const char16_t u = letra.at(0).unicode();
        if (u < u'C' || u > u'Z') {
            MuestraCaja(QStringLiteral("Se detiene el programa sin grabar nada.") + SaltosDeLinea(3)
                    + QStringLiteral("Letras Válidas: Desde 'C' hasta 'Z'") + SaltosDeLinea(2),
                vbCritical, QStringLiteral("ERROR: Letra Unidad de Disco no valida"));
            close();
            return;
        }
        if (!ExisteGuia(letra, empresa)) {
            MuestraCaja(QStringLiteral("Se detiene el programa sin grabar nada.") + SaltosDeLinea(3)
                    + QStringLiteral("No existe fichero ") + letra + QStringLiteral(":\\TBQ\\KUM\\") + empresa
                    + QStringLiteral("\\GUIA.DBF") + SaltosDeLinea(2),
                vbCritical, QStringLiteral("ERROR: Letra Unidad de Disco no valida"));
            close();
            return;
        }
        // Saved only now, so after a wrong answer the prompt comes back at the next activation.
        SaveSetting(kDiscos, kBases, kOldDiscosRed, letra);
    }
    // Set before the list moves, because recompruebaDisco compares the letter shown with this
    // path. With "D" stored and its files present, the list goes to index 1 (C is 0) and both
    // checks agree.
    m_pathDatos = PathDatosMsDos(letra, empresa);
    ponDrive(ExisteGuia(letra, empresa) ? letra : letraWindows());
    Drive1->setFocus();
    // setFocus does not carry one of the reasons the event filter accepts, so the check is called
    // here.
    recompruebaDisco();
}

void frmImportaMS2::recompruebaDisco()
{
    AjustaAlturaVentana('P');
    for (QRadioButton* o : opcSiNo)
        DesmarcaOpcion(o);
    AjustaAlturaVentana('G');
    const QString letra = letraDrive().toUpper();
    // A failed check leaves m_pathDatos on the last drive. With the path on D and a move to E
    // without files, entering the list again returns it to D; had E held them, the path would
    // already be on E.
    if (!m_pathDatos.isEmpty() && letra != m_pathDatos.left(1).toUpper()) {
        ponDrive(m_pathDatos.left(1)); // its change runs the check
        return;
    }
    m_pathDatos = PathDatosMsDos(letra, Estado().KeyEmpActiva);
    compruebaDisco();
}

// Shrinks the window to the drive frame first, so after a failure the file and action frames stay
// out of sight. The SI and NO marks are cleared because SI acts on being toggled, and one left
// marked would not respond to a click.
void frmImportaMS2::compruebaDisco()
{
    AjustaAlturaVentana('P');
    for (QRadioButton* o : opcSiNo)
        DesmarcaOpcion(o);
    const QString letra = letraDrive();
    const QString empresa = Estado().KeyEmpActiva;
    // Stays disabled even when the drive is good, until a file option is clicked.
    FrameAccion->setEnabled(false);
    if (ExisteGuia(letra, empresa)) {
        m_pathDatos = PathDatosMsDos(letra, empresa);
        SaveSetting(kDiscos, kBases, kOldDiscosRed, letra.toUpper());
        AjustaAlturaVentana('M');
        AjustaAlturaVentana('G');
        return;
    }
    for (int i : { 0, 1 })
        DesmarcaOpcion(opcQueTraspa[i]);
    lblQueFile->setText(QStringLiteral("Seleccionar Disco con los Ficheros del KUM en MS-DOS?"));
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("En esa unidad no existen ficheros de") + SaltosDeLinea(2)
            + QStringLiteral("KUM de la Empresa ") + empresa + SaltosDeLinea(3),
        vbInformation, QStringLiteral("Error al Seleccionar Unidad"));
}

void frmImportaMS2::pulsaSi()
{
    const QString letra = letraDrive();
    const QString empresa = Estado().KeyEmpActiva;
    // Looked up again at the moment of the run, as the drive may have gone since its check.
    if (!ExisteGuia(letra, empresa)) {
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("En la unidad indicada, no existe el fichero") + SaltosDeLinea(2)
                + QStringLiteral("' ") + letra.toUpper() + QStringLiteral(" :\\TBQ\\KUM\\") + empresa.toUpper()
                + QStringLiteral("\\GUIA.DBF'") + SaltosDeLinea(4),
            vbExclamation, QStringLiteral("No existe fichero 'Guia.Dbf'"));
        return;
    }
    EjecutaTraspaso();
}

void frmImportaMS2::EjecutaTraspaso()
{
    // The progress callback processes events during the run, so input that could change the drive
    // or start a second run is shut off. m_corriendo makes closeEvent refuse the close box
    // meanwhile.
    for (QWidget* w : std::initializer_list<QWidget*> { FrameAnnos, FrameDisco, FrameAccion, cmdSalir })
        w->setEnabled(false);
    AjustaAlturaVentana('X');
    pbxEstado->setVisible(true);
    pbxEstado->setValue(0);
    m_corriendo = true;
    QApplication::processEvents();
    PunteroEspera(true);
    bool reloj = true;
    // Runs once although it is called twice: by the importer through termina, before its last
    // boxes, and again after it returns, in case termina was not called. The copy held by
    // c.termina shares reloj by reference, which must therefore outlive c.
    const auto normal = [&reloj] {
        if (!reloj)
            return;
        reloj = false;
        QApplication::processEvents();
        PunteroEspera(false);
    };
    // If no option is marked this stays -1: nothing is imported and the window just closes.
    int elegida = -1;
    for (int i = 0; i < 3 && elegida < 0; ++i)
        if (opcQueTraspa[i]->isChecked())
            elegida = i;
    if (elegida >= 0) {
        CorridaImporta c;
        c.pathDatos = m_pathDatos;
        c.rotulo = [this](const QString& t) {
            lblQueFile->setText(t);
            lblQueFile->repaint();
        };
        c.progreso = [this](int p) {
            if (p < 0 || p > 100)
                return;
            pbxEstado->setValue(p);
            QApplication::processEvents();
        };
        c.termina = normal;
        // The member of the same name hides the free function, hence the qualifier. The result is
        // not used: the window closes after a commit or a rollback alike, and the next opening
        // reads the flags afresh.
        velmor::EjecutaTraspaso(FicheroMsDos(elegida), c);
    }
    normal();
    // Must be cleared before close(), or closeEvent would ignore it.
    m_corriendo = false;
    cmdSalir->setEnabled(true);
    close();
}

// Cuts the window just below the chosen control; a letter other than P, M or G means the progress
// bar. QRect's bottom is top + height - 1, so top 4 and height 75 give 78, and 79 pixels show it
// whole.
void frmImportaMS2::AjustaAlturaVentana(char banda)
{
    QWidget* w = banda == 'P' ? static_cast<QWidget*>(FrameDisco)
        : banda == 'M'        ? static_cast<QWidget*>(FrameAnnos)
        : banda == 'G'        ? static_cast<QWidget*>(FrameAccion)
                              : static_cast<QWidget*>(pbxEstado);
    resize(width(), w->geometry().bottom() + 1);
}

// Escape never closes the window: Salir, NO or the close box leave through the closing steps.
void frmImportaMS2::reject()
{
}

// QDialog's own handler closes through reject(), which is empty here, so this one ends the dialog
// itself with done().
void frmImportaMS2::closeEvent(QCloseEvent* e)
{
    if (m_corriendo) {
        e->ignore();
        return;
    }
    GrabaPosicionForm(this);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* principal = qobject_cast<AAA_PrincipalAdo*>(w))
            principal->ciclo().KeyEmpCicloAnt.clear();
    // Not through reject(), which Escape reaches.
    QDialog::done(QDialog::Rejected);
    e->accept();
}

} // namespace velmor
