#include "BorraFronteraTrasCargar.h"
#include "PasaRaton.h"
#include "PruebaImpreLiquid.h"
#include "layouts/EscribePdf.h"
#include "layouts/frmConfigListaAdo.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmImpreLiquid.h"
#include "core/Sql.h"
#include "shell/Enlaces.h"
#include "settlement/frmLiquid.h"
#include "properties/FunMayoresFinca.h"
#include "shell/AAA_PrincipalAdo.h"
#include "accounting/AjustesKum.h"

#include <QProgressBar>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>


using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Whether the hourglass is up.
bool enEspera()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// The window shown, property 001 accepted in door order and model 00 taken by its keys.
void hastaElModelo(frmImpreLiquid& w, EntornoPrueba& e)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.txtCdFin, "001");
    w.opcOrden[0]->setChecked(true);
    e.cajas().aceptaAvisos();
    e.cajas().si();
    w.cmdCasiLista->click();
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    w.cmbModelo->setFocus();
    QTest::keyClick(w.cmbModelo, Qt::Key_Down);
    QTest::keyClick(w.cmbModelo, Qt::Key_Return);
}

} // namespace

// The settlement print window: a run from its fields, the opening after a saved
// settlement, and the menu item with its permission.
class TstImpreLiquidVentana : public QObject
{
    Q_OBJECT
private slots:
    void ventana_data() { FilasMotor(); }
    void ventana();
    void desdeLiquid_data() { FilasMotor(); }
    void desdeLiquid();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    void propietarios();
    void buscaMovimiento();
    void estadosDePantalla_data() { FilasMotor(); }
    void estadosDePantalla();
    void focoDeLosRechazos_data();
    void focoDeLosRechazos();
    void fincaYTipo_data() { FilasMotor(); }
    void fincaYTipo();
    void parada_data() { FilasMotor(); }
    void parada();
    void fronteraDesaparecida();
    void modeloPredeterminado();
    void rotuloDeLasTablas();
    void punteroEntreDocumentos();
    void panelDeBases();
    void dtsGralsIlegible();
};

void TstImpreLiquidVentana::ventana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    frmImpreLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QString("Impresión de Liquidaciones"));
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QCOMPARE(w.txtFeDoc->text(), QString("__/__/____"));
    // The list designer opens on the expense relation.
    QString disenado;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<frmConfigListaAdo*>(QApplication::activeModalWidget())) {
            disenado = d->QueListado;
            d->reject();
        }
    });
    w.cmdConfigLista->click();
    QCOMPARE(disenado, QString("RELGTOS"));
    QTest::keyClicks(w.txtCdFin, "0a01");
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.lblNdCols->text(), QString("2"));
    QCOMPARE(w.lblTxFin->text(), QString("CUENTA 4300"));
    // The date of the fee invoice and the ordinary type come with the property.
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria Nº "));
    QCOMPARE(w.lblNdLiq->text(), QString("LQ000001"));
    // Only the relation.
    w.opcTipoListado[0]->setChecked(true);
    QVERIFY(w.opcTipoListado[1]->isChecked());
    e.cajas().aceptaAvisos();
    w.cmdCasiLista->click();
    QCOMPARE(e.cajas().textos().last(), QString("Indicar la forma de Ordenar la impresión"));
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    w.opcOrden[1]->setChecked(true);
    e.cajas().no();
    w.cmdCasiLista->click();
    QVERIFY(e.cajas().textos().last().startsWith("Existen 2 Puertas Liquidadas"));
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    e.cajas().si();
    w.cmdCasiLista->click();
    // The model panel opens on the default model, "00" with nothing stored.
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo 00"));
    QVERIFY(w.cmdListarModelo->isEnabled());
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo 00"));
    QCOMPARE(w.focusWidget(), w.cmbModelo);
    // Enter in the model list: on to the designer without a model, to the listing with one.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Taking the focus reads the list again and drops it down.
    w.cmdConfigLista->setFocus();
    w.cmbModelo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.cmbModelo->view()->isVisible());
    QCOMPARE(w.cmbModelo->count(), 1);
    QTest::keyClick(w.cmbModelo->view(), Qt::Key_Delete);
    QTRY_VERIFY(!w.cmbModelo->view()->isVisible());
    QCOMPARE(w.cmbModelo->currentIndex(), -1);
    QTest::keyClick(w.cmbModelo, Qt::Key_Return);
    QVERIFY(w.cmdConfigLista->hasFocus());
    // The pointer over the designer's button names it in the help line.
    PasaRaton(w.cmdConfigLista);
    QCOMPARE(w.lblNormas->text(), QString("Modifica, Anula o Genera un Modelo"));
    // The printer button is a picture.
    QCOMPARE(w.cmdImprePredeter->text(), QString());
    QVERIFY(!w.cmdImprePredeter->icon().isNull());
    QCOMPARE(w.cmdImprePredeter->toolTip(), QString("Selecciona Impresora Predeterminada y sus Propiedades"));
    // The designer closed, the list stays as it was until it takes the focus again.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<frmConfigListaAdo*>(QApplication::activeModalWidget()))
            d->reject();
    });
    QTest::keyClick(w.cmdConfigLista, Qt::Key_Space);
    QCOMPARE(w.cmbModelo->currentIndex(), -1);
    QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo ¿?"));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.cmbModelo->currentIndex(), -1);
    QTest::keyClick(w.cmdConfigLista, Qt::Key_Backtab);
    QVERIFY(w.cmbModelo->hasFocus());
    QTRY_VERIFY(w.cmbModelo->view()->isVisible());
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    w.cmbModelo->hidePopup();
    QTest::keyClick(w.cmbModelo, Qt::Key_Return);
    QVERIFY(w.cmdListarModelo->hasFocus());
    QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo 00"));
    // The bar runs over each document's lines: 0 at its start, then as they are read.
    // The listing starts under the hourglass.
    QStringList barra;
    connect(w.HScroll1, &QProgressBar::valueChanged,
        [&](int v) { barra << QString::number(v) + (enEspera() ? " espera" : ""); });
    QTest::keyClick(w.cmdListarModelo, Qt::Key_Space);
    // The paper document (the first), then the two e-mailed ones, each made under the
    // hourglass.
    QStringList esperado;
    for (int i = 0; i < 3; ++i)
        for (const char* v : { "0", "14", "29", "43", "57", "71", "86", "100" })
            esperado << QString(v) + " espera";
    QCOMPARE(barra, esperado);
    QVERIFY(w.resumen());
    QCOMPARE(w.resumen()->enPdf, 2);
    QCOMPARE(w.resumen()->enPapel, 1);
    // The run ends without a word about the mails it queued.
    QCOMPARE(e.cajas().textos().filter("cola de correo"), QStringList());
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    // Back in the entry state the order is asked again.
    QVERIFY(!w.opcOrden[1]->isChecked());
    QVERIFY(QFileInfo::exists(CarpetaPdfs() + "001002_240331_OP.pdf"));
    QCOMPARE(Cuenta(Kum(), "EnviosMail"), 2);
    w.cmdSalir->click();
}

// A saved settlement opens the window in its base choice with the key filled; the
// base of the year accepted, the entry state.
void TstImpreLiquidVentana::desdeLiquid()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    QStringList vistos;
    QTimer reloj;
    int esperas = 0;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<frmImpreLiquid*>(v);
            if (!w || !w->isVisible())
                continue;
            if (!w->frameBuscaBase->isVisible()) {
                // Opened in another state: closed after a while, so that the comparison
                // below fails instead of the window waiting for ever.
                if (++esperas > 500) {
                    vistos << "sin elección de base";
                    w->close();
                }
                continue;
            }
            vistos << (w->LlamadoDeLiquid ? "llamado" : "suelto") << w->txtCdFin->text() << w->txtTipLiq->text()
                   << w->txtFeDoc->text() << (w->FileList->currentItem() ? w->FileList->currentItem()->text() : "-")
                   << (w->DirList->isVisible() ? "carpeta" : "sin carpeta") << w->lblNameNewBase[0]->text();
            w->cmdSigue->click();
            vistos << w->EstadoPantalla() << (w->frameInicial->isVisible() ? "datos" : "sin datos");
            w->close();
        }
    });
    reloj.start(10);
    const LanzadorImpreLiquid antes = PonLanzadorImpreLiquid({});
    InstalaVentanasLiquidacion();
    LanzaImpreLiquid("001", "O", "31/03/2024");
    reloj.stop();
    PonLanzadorImpreLiquid(antes);
    // On the server the years are offered, named as bases, not as folders of files.
    const QString base = motor == Motor::PostgreSQL ? "Liquidaciones del Ejercicio " + Estado().EjerDeTrabajo
                                                    : FicheroBaseLiquid();
    const QString nombre = motor == Motor::PostgreSQL
        ? base
        : QDir(RaizEjerciciosLiquid() + Estado().EjerDeTrabajo).filePath(FicheroBaseLiquid());
    QCOMPARE(vistos,
        (QStringList { "llamado", "001", "O", "31/03/2024", base,
            motor == Motor::PostgreSQL ? "sin carpeta" : "carpeta", nombre, "P", "datos" }));
}

// The menu item asks for the permission "ImpreLiquid".
void TstImpreLiquidVentana::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion("mnuImpreLiquid");
    QVERIFY(a && a->isEnabled());
    QStringList vistas;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmImpreLiquid*>(v); w && w->isVisible()) {
                vistas << w->windowTitle() << w->EstadoPantalla() << w->txtCdFin->text();
                w->close();
            }
    });
    reloj.start(10);
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().aceptaAvisos();
    a->trigger();
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QVERIFY(vistas.isEmpty());
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v,
        "INSERT INTO " + v.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, 'PEPE', 'ImpreLiquid', '')",
        { Estado().CodigoAplicacion(), Estado().KeyEmpActiva }));
    a->trigger();
    reloj.stop();
    QCOMPARE(vistas, (QStringList { "Impresión de Liquidaciones", "P", "" }));
}

// The owner range: the first owner copied into the last, each looked up in the
// accounting with its label and the status line; letters upper-cased.
void TstImpreLiquidVentana::propietarios()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    frmImpreLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.lblTxPro[0]->text(), QString("Desde el Primer Propietario"));
    QCOMPARE(w.lblTxPro[1]->text(), QString("Hasta el Ultimo"));
    w.txtCdFin->setText("00");
    w.txtCdPro[0]->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(w.txtCdPro[0], "9");
    QCOMPARE(w.lblTxPro[0]->text(), QString("Completar Código Finca Y Propietario"));
    QCOMPARE(w.lblNormas->text(), QString("Completar Código Finca Y Propietario"));
    w.txtCdFin->setText("001");
    w.txtCdPro[0]->setFocus();
    QCoreApplication::processEvents();
    w.txtCdPro[0]->clear();
    QTest::keyClicks(w.txtCdPro[0], "00");
    QCOMPARE(w.txtCdPro[1]->text(), QString("00"));
    QCOMPARE(w.lblTxPro[0]->text(), QString("Propietario Inexistente en Contabilidad"));
    QTest::keyClicks(w.txtCdPro[0], "2");
    QCOMPARE(w.txtCdPro[1]->text(), QString("002"));
    QCOMPARE(w.lblTxPro[0]->text(), QString("PROPIETARIO 002"));
    QCOMPARE(w.lblTxPro[1]->text(), QString("PROPIETARIO 002"));
    QCOMPARE(w.lblNormas->text(), QString("PROPIETARIO 002"));
    // A full field takes no more keys.
    QTest::keyClicks(w.txtCdPro[0], "3");
    QCOMPARE(w.txtCdPro[0]->text(), QString("002"));
    QTest::keyClick(w.txtCdPro[0], Qt::Key_Return);
    QVERIFY(w.txtCdPro[1]->hasFocus());
    w.txtCdPro[1]->clear();
    QCOMPARE(w.lblTxPro[1]->text(), QString("Hasta el Ultimo"));
    QCOMPARE(w.lblNormas->text(), QString("Hasta el Ultimo"));
    QTest::keyClicks(w.txtCdPro[1], "a");
    QCOMPARE(w.txtCdPro[1]->text(), QString("A"));
    // Escape in an unchanged owner field goes to the exit button.
    w.txtCdPro[0]->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(w.txtCdPro[0], Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    const Base& d = Estado().ConexionDalVex;
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET TxCt = '' WHERE CdCt = '4302001001'"));
    QCOMPARE(TextoPropietarioImpreLiquid(1, "001", "001"), std::optional<QString>("Propietario con Nombre Vacio en Contabilidad"));
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET TxCt = NULL WHERE CdCt = '4302001001'"));
    QCOMPARE(TextoPropietarioImpreLiquid(1, "001", "001"), std::optional<QString>("Propietario con Nombre Nulo en Contabilidad"));
    w.cmdSalir->click();
}

// The search button of the property and owner fields looks for movements by date and
// puts the date of the one chosen into the date field; the type and date fields have none.
void TstImpreLiquidVentana::buscaMovimiento()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    const Base& d = Estado().ConexionDalVex;
    const qint64 recno = ValorUnico(d, "SELECT MAX(Recno) FROM " + d.tabla("Movtos")).toLongLong();
    QVERIFY(recno > 0);
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Movtos") + " SET Chafe = ? WHERE Recno = ?",
        { ValorParaMotor(d.motor(), QDate(2024, 5, 17)), recno }));
    QList<PeticionBusca> pedidas;
    const Buscador antes = PonBuscador([&](const PeticionBusca& p) {
        pedidas << p;
        return recno;
    });
    const auto restaura = qScopeGuard([&] { PonBuscador(antes); });
    frmImpreLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.txtCdFin, "001");
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    w.txtCdPro[0]->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(w.cmdBusca->isEnabled());
    w.cmdBusca->click();
    QCOMPARE(pedidas.size(), 1);
    QCOMPARE(pedidas[0].tabla, QString("Movtos"));
    QCOMPARE(pedidas[0].campos, QString("Recno,Chafe,NdAs,CdCt,CdDo,Pts,TxTer"));
    QCOMPARE(pedidas[0].campoOrden, QString("Chafe"));
    QCOMPARE(pedidas[0].tipoCampo, QString("DATE"));
    QCOMPARE(pedidas[0].valorDesde, QString("31/03/2024"));
    QCOMPARE(pedidas[0].condicion, QString("Chafe >= ?"));
    // The date field takes the focus: the date found in its short form.
    QCOMPARE(w.txtFeDoc->text(), QString("17/05/24"));
    QVERIFY(w.txtFeDoc->hasFocus());
    QVERIFY(!w.cmdBusca->isEnabled());
    w.txtTipLiq->setFocus();
    QVERIFY(!w.cmdBusca->isEnabled());
    w.txtCdFin->setFocus();
    QVERIFY(w.cmdBusca->isEnabled());
    w.cmdSalir->click();
}

// The buttons and frames of the entry and model-choice states; Undo steps back from
// the model choice to the entry, which asks for the order again.
void TstImpreLiquidVentana::estadosDePantalla()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    frmImpreLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const auto estado = [&w] {
        return QStringList { w.EstadoPantalla(), w.frameInicial->isEnabled() ? "datos" : "-",
            w.frameImpresion->isVisible() ? "modelos" : "-", w.sspProceso->isVisible() ? "proceso" : "-",
            w.cmdSalir->isEnabled() ? "salir" : "-", w.cmdUndo->isEnabled() ? "undo" : "-",
            w.cmdCasiLista->isEnabled() ? "casilista" : "-" }
            .join(' ');
    };
    const QString entrada = "P datos - - salir - casilista";
    QCOMPARE(estado(), entrada);
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QTest::keyClicks(w.txtCdFin, "001");
    w.opcOrden[2]->setChecked(true);
    e.cajas().aceptaAvisos();
    e.cajas().si();
    w.cmdCasiLista->click();
    QCOMPARE(estado(), QString("M - modelos - - undo -"));
    QVERIFY(!w.cmdBusca->isEnabled());
    QVERIFY(w.cmbModelo->hasFocus());
    w.cmdUndo->click();
    QCOMPARE(estado(), entrada);
    QVERIFY(w.txtCdFin->hasFocus());
    for (QRadioButton* o : w.opcOrden)
        QVERIFY(!o->isChecked());
    e.cajas().limpia();
    w.cmdSalir->click();
}

void TstImpreLiquidVentana::focoDeLosRechazos_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("campos"); // code, type, date, first owner, last owner
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");
    const struct {
        const char* nombre;
        QStringList campos;
        const char* mensaje;
        const char* foco;
    } filas[] = {
        { "sin finca", { "", "O", "31/03/2024", "", "" }, "Indicar Código Finca", "txtCdFin" },
        { "finca inexistente", { "009", "O", "31/03/2024", "", "" }, "Finca 009 INEXISTENTE", "txtCdFin" },
        { "tipo", { "001", "X", "31/03/2024", "", "" },
            "Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias o de 'D'eposito", "txtTipLiq" },
        { "sin fecha", { "001", "O", "__/__/____", "", "" }, "Indicar Fecha de Confección de la Liquidación", "txtFeDoc" },
        { "inicial", { "001", "O", "31/03/2024", "009", "" }, "Propietario INICIAL Inexistente", "txtCdPro0" },
        { "final", { "001", "O", "31/03/2024", "", "009" }, "Propietario FINAL Inexistente", "txtCdPro1" },
        { "rango", { "001", "O", "31/03/2024", "002", "001" }, "El Propietario Inicial es Posterior al Final", "txtCdPro0" },
        { "otro tipo", { "001", "E", "31/03/2024", "", "" }, "No existe Liquidación para esa Finca, Fecha y Tipo", "txtCdFin" },
    };
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const auto& f : filas)
            QTest::addRow("%s/%s", nombre, f.nombre) << int(motor) << f.campos << QString(f.mensaje) << QString(f.foco);
}

// Each refusal of the checks before the model choice leaves the focus on the field to
// mend, and the window in its entry state.
void TstImpreLiquidVentana::focoDeLosRechazos()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, campos);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    frmImpreLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLineEdit* const orden[] = { w.txtCdFin, w.txtTipLiq, w.txtFeDoc, w.txtCdPro[0], w.txtCdPro[1] };
    for (int i = 0; i < 5; ++i)
        orden[i]->setText(campos.at(i));
    w.opcOrden[0]->setChecked(true);
    w.cmdSalir->setFocus();
    e.cajas().aceptaAvisos();
    w.cmdCasiLista->click();
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(e.cajas().cajas().last().titulo, mensaje);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    e.cajas().limpia();
    w.cmdSalir->click();
}

// The property code typed digit by digit, its client account missing or unnamed,
// and the type field's keys and texts with and without a settlement header.
void TstImpreLiquidVentana::fincaYTipo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    frmImpreLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    // Escape in the unchanged field goes to the exit button while undo is disabled.
    QVERIFY(!w.cmdUndo->isEnabled());
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtCdFin->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(w.txtCdFin, "0");
    QCOMPARE(w.lblTxFin->text(), QString("Finca 0 INEXISTENTE"));
    QCOMPARE(w.lblNormas->text(), QString("Finca 0 INEXISTENTE"));
    QCOMPARE(w.lblNdCols->text(), QString("X"));
    QTest::keyClicks(w.txtCdFin, "0");
    QCOMPARE(w.lblTxFin->text(), QString("Finca 00 INEXISTENTE"));
    // Escape after typing puts back the value on entry and enters the field again.
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QCOMPARE(w.txtCdFin->text(), QString());
    QCOMPARE(w.lblTxFin->text(), QString("Inidicar Código Finca"));
    QCOMPARE(w.lblNdCols->text(), QString("X"));
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    const Base& d = Estado().ConexionDalVex;
    const QString cliente = CodigoCuentaFinca(Mayores().MayorClientes, "001");
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET TxCt = NULL WHERE CdCt = ?", { cliente }));
    w.txtCdFin->setText("001");
    QCOMPARE(w.lblTxFin->text(), QString("Cuenta Cliente Finca 001 con valor NULO"));
    QCOMPARE(w.lblNdCols->text(), QString("2"));
    QVERIFY(Ejecuta(d, "DELETE FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?", { cliente }));
    w.txtCdFin->clear();
    w.txtCdFin->setText("001");
    QCOMPARE(w.lblTxFin->text(), QString("Desaparecida Cuenta Cliente Finca 001"));
    QCOMPARE(w.lblNormas->text(), QString("Desaparecida Cuenta Cliente Finca 001"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(w.txtTipLiq->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Tipo de Liquidación a Liquidar"));
    QVERIFY(!w.cmdBusca->isEnabled());
    QVERIFY(w.txtTipLiq->hasSelectedText());
    QTest::keyClicks(w.txtTipLiq, "x");
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QTest::keyClicks(w.txtTipLiq, "e");
    QCOMPARE(w.txtTipLiq->text(), QString("E"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación ExtraOrdinaria"));
    QCOMPARE(w.lblNdLiq->text(), QString());
    // A second letter is refused while the first is not selected.
    QTest::keyClicks(w.txtTipLiq, "d");
    QCOMPARE(w.txtTipLiq->text(), QString("E"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Backspace);
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidaciones: Solo O, E y D"));
    QTest::keyClicks(w.txtTipLiq, "d");
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Depósito"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Backspace);
    QTest::keyClicks(w.txtTipLiq, "o");
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria Nº "));
    QCOMPARE(w.lblNdLiq->text(), QString("LQ000001"));
    QTest::keyClick(w.txtTipLiq, Qt::Key_Return);
    QVERIFY(w.txtFeDoc->hasFocus());
    // On entry the date shows its short form.
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/24"));
    QCOMPARE(w.lblNormas->text(), QString("Indicar Fecha en la que se realizó la Factura de Honorarios"));
    // Escape after typing in the date keeps the date typed, in its short form as on
    // entry, and enters the field again: a second Escape goes to the exit button.
    QCoreApplication::processEvents();
    QTest::keyClicks(w.txtFeDoc, "28032024");
    QCOMPARE(w.txtFeDoc->text(), QString("28/03/2024"));
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    QCOMPARE(w.txtFeDoc->text(), QString("28/03/24"));
    QVERIFY(w.txtFeDoc->hasFocus());
    // Leaving the field writes the date whole.
    QTest::keyClick(w.txtFeDoc, Qt::Key_Escape);
    QCOMPARE(w.txtFeDoc->text(), QString("28/03/2024"));
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtFeDoc->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(w.txtFeDoc, Qt::Key_Return);
    QVERIFY(w.txtCdPro[0]->hasFocus());
    w.cmdSalir->click();
}

// Stop during the listing: answered Yes the model panel shows at once and the entry
// panel when the run ends, with the run cut short; answered No the listing goes on.
void TstImpreLiquidVentana::parada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    frmImpreLiquid w;
    hastaElModelo(w, e);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo 00"));
    QVERIFY(w.cmdPredetermina->isEnabled());
    QString alParar;
    // The hourglass while the listing runs; Stop gives the default pointer back.
    QList<int> punteros;
    const auto puntero = [] { return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1; };
    e.cajas().si();
    QTimer::singleShot(0, [&] {
        punteros << puntero();
        w.cmdStop->click();
        punteros << puntero();
        alParar = w.EstadoPantalla();
    });
    w.cmdListarModelo->click();
    QCOMPARE(punteros, (QList<int> { int(Qt::WaitCursor), -1 }));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    const Caja pregunta = e.cajas().cajas().last();
    QCOMPARE(pregunta.titulo, QString("¿Desea interumpir la Generación del Listado?"));
    QCOMPARE(pregunta.texto, SaltosDeLinea(5) + "¿Seguro que desea interrumpir la Generación del Listado?" + SaltosDeLinea(5));
    QCOMPARE(pregunta.estilo, int(vbYesNo + vbExclamation + vbDefaultButton2));
    QCOMPARE(alParar, QString("M"));
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QVERIFY(Cuenta(Kum(), "EnviosMail") < 2);
    // Again, Stop answered No: every owner's settlement.
    w.opcOrden[0]->setChecked(true);
    e.cajas().si();
    w.cmdCasiLista->click();
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    e.cajas().no();
    QTimer::singleShot(0, [&] {
        w.cmdStop->click();
        alParar = w.EstadoPantalla();
    });
    w.cmdListarModelo->click();
    QCOMPARE(alParar, QString("G"));
    QVERIFY(w.resumen());
    QCOMPARE(w.resumen()->enPdf, 2);
    QCOMPARE(w.resumen()->enPapel, 1);
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    w.cmdSalir->click();
}

// The model panel: its captions, the stored default chosen each time it opens with its
// list dropped down, the default made again or another one made the default.
void TstImpreLiquidVentana::modeloPredeterminado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    const Base& l = Estado().BaseListaTbq;
    const QString t = l.tabla("DefineLista2");
    QVERIFY(Ejecuta(l, "INSERT INTO " + t + " (QueListado, QueModelo, Cola, ZonaCampo, TxLin) SELECT QueListado, '01', "
            "Cola, ZonaCampo, TxLin FROM " + t + " WHERE QueListado = 'RELGTOS' AND QueModelo = '00' AND Cola = 0"));
    VlrIniModeloPredeter("RelGtos", "P", "01");
    frmImpreLiquid w;
    QStringList rotulos;
    for (const QLabel* r : w.frameImpresion->findChildren<QLabel*>())
        rotulos << r->text();
    for (const char* r : { "Modelo ", "Generar Nuevo Modelo, y/o", "Ver y/o Modificar 1 Existente" })
        QVERIFY2(rotulos.contains(QString::fromUtf8(r)), qPrintable(rotulos.join('|')));
    QCOMPARE(w.cmdPredetermina->toolTip(), QString("Confirma los Criterios e inicia la Busqueda"));
    const auto alModelo = [&] {
        w.opcOrden[0]->setChecked(true);
        e.cajas().si();
        QTest::keyClick(w.cmdCasiLista, Qt::Key_Space);
        QCOMPARE(w.EstadoPantalla(), QString("M"));
        QTRY_VERIFY(w.cmbModelo->view()->isVisible());
        w.cmbModelo->hidePopup();
        QVERIFY(w.cmbModelo->hasFocus());
    };
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.txtCdFin, "001");
    alModelo();
    QCOMPARE(w.cmbModelo->count(), 2);
    QCOMPARE(w.cmbModelo->currentText(), QString("01"));
    QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo 01"));
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo 01"));
    // The default again: its box, the focus back on the list.
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdPredetermina, Qt::LeftButton);
    const QString ya = "¡¡ Ese Modelo ya es el Modelo Predeterminado !!";
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, ya);
    QCOMPARE(e.cajas().cajas().at(0).texto, SaltosDeLinea(6) + ya + SaltosDeLinea(5));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbInformation));
    QVERIFY(w.cmbModelo->hasFocus());
    // Another model made the default: stored, and the next opening chooses it.
    QTest::keyClick(w.cmbModelo, Qt::Key_Up);
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo 00"));
    QTest::mouseClick(w.cmdPredetermina, Qt::LeftButton);
    QCOMPARE(VlrIniModeloPredeter("RelGtos", "G", ""), QString("00"));
    QVERIFY(w.cmdListarModelo->hasFocus());
    QTest::keyClick(w.cmdUndo, Qt::Key_Space);
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    alModelo();
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    QCOMPARE(w.cmdListarModelo->text(), QString("Listar Modelo 00"));
    QTest::keyClick(w.cmdUndo, Qt::Key_Space);
    w.cmdSalir->click();
}

// The model's frontier row gone once the model is loaded: the warning, nothing printed,
// back to the entry state.
void TstImpreLiquidVentana::fronteraDesaparecida()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    frmImpreLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.txtCdFin, "001");
    w.opcOrden[0]->setChecked(true);
    e.cajas().aceptaAvisos();
    e.cajas().si();
    w.cmdCasiLista->click();
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    // The model chosen in its list, which comes with none.
    QTest::keyClick(w.cmbModelo, Qt::Key_Down);
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    {
        BorraFronteraTrasCargar otroPuesto("RelGtos");
        e.cajas().limpia();
        w.cmdListarModelo->click();
        QVERIFY(otroPuesto.borrada);
    }
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja aviso = e.cajas().cajas().first();
    const QString t = "Listado=RelGtos Modelo=00: Desaparecido Rgtro Cola 0";
    QCOMPARE(aviso.titulo, t);
    QCOMPARE(aviso.texto, SaltosDeLinea(6) + t + SaltosDeLinea(5));
    QCOMPARE(aviso.estilo, int(vbExclamation));
    QVERIFY(!w.resumen());
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QCOMPARE(Cuenta(Kum(), "EnviosMail"), 0);
    QVERIFY(!QFileInfo::exists(dir.filePath("papel.pdf")));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    w.cmdSalir->click();
}

QTEST_MAIN(TstImpreLiquidVentana)
#include "tst_impreliquidventana.moc"

// While the work tables of the e-mailed documents are built, the status line says so.
void TstImpreLiquidVentana::rotuloDeLasTablas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    frmImpreLiquid w;
    hastaElModelo(w, e);
    if (QTest::currentTestFailed())
        return;
    // What the status line shows whenever the run lets the window update, and whether
    // the hourglass is up while it names the work tables.
    const QString tablas = "Genera Comodos para posterior Impresión de las Liquidaciones";
    QStringList vistos;
    bool reloj = false;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        if (vistos.isEmpty() || vistos.last() != w.lblNormas->text())
            vistos << w.lblNormas->text();
        if (w.lblNormas->text() == tablas && enEspera())
            reloj = true;
    });
    mira.start(0);
    w.cmdListarModelo->click();
    mira.stop();
    QVERIFY(w.resumen());
    QCOMPARE(w.resumen()->enPdf, 2);
    QVERIFY2(vistos.contains(tablas), qPrintable(vistos.join('|')));
    QVERIFY(reloj);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Each e-mailed document is made under the hourglass and leaves the default pointer
// once ready, as a printed one does: an e-mailed document, a paper one, an e-mailed one.
// A paper document puts the window back in its entry state; an e-mailed one leaves it.
void TstImpreLiquidVentana::punteroEntreDocumentos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    QVERIFY(Ejecuta(Kum(),
        "UPDATE " + Kum().tabla("Propi") + " SET DirMailPropi = ?, DirMailCorre = NULL WHERE CdFin = ? AND CdPro = ?",
        { "uno@ejemplo.es", "001", "001" }));
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    frmImpreLiquid w;
    hastaElModelo(w, e);
    if (QTest::currentTestFailed())
        return;
    const auto conPuntero = [](const QString& t) { return t + (enEspera() ? " espera" : ""); };
    // Each document's lines on the bar, and the pointer as each document starts
    // (its title on the status line, while the run lets the window update).
    QStringList barra;
    connect(w.HScroll1, &QProgressBar::valueChanged, [&](int v) { barra << conPuntero(QString::number(v)); });
    QStringList inicios;
    QString visto;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        const QString t = w.lblNormas->text();
        if (t != visto && t.startsWith("Liquidacion '"))
            inicios << conPuntero(t) + " " + w.EstadoPantalla();
        visto = t;
    });
    mira.start(0);
    w.cmdListarModelo->click();
    mira.stop();
    QVERIFY(w.resumen());
    QCOMPARE(w.resumen()->enPdf, 2);
    QCOMPARE(w.resumen()->enPapel, 1);
    QVERIFY(QFileInfo::exists(CarpetaPdfs() + "001001_240331_OP.pdf"));
    QVERIFY(!QFileInfo::exists(CarpetaPdfs() + "001001_240331_OC.pdf"));
    QCOMPARE(inicios,
        (QStringList { "Liquidacion 'Propietario' 001 espera G", "Liquidacion 'Correspondencia' 001 G",
            "Liquidacion 'Propietario' 002 P" }));
    QStringList esperado;
    for (const char* espera : { " espera", "", " espera" })
        for (const char* v : { "0", "14", "29", "43", "57", "71", "86", "100" })
            esperado << QString(v) + espera;
    QCOMPARE(barra, esperado);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// The base choice takes the place and size of the entry panel.
void TstImpreLiquidVentana::panelDeBases()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    frmImpreLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QRect entrada = w.frameInicial->geometry();
    const QSize ventana = w.size();
    QTest::mouseClick(w.cmdCambiaBase, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(w.frameBuscaBase->isVisible());
    QVERIFY(!w.frameInicial->isVisible());
    QCOMPARE(w.frameBuscaBase->geometry(), entrada);
    QCOMPARE(w.size(), ventana);
    w.cmdSalir->click();
}

// A chosen base that lists DtsGrals is taken, even when that table cannot be read.
void TstImpreLiquidVentana::dtsGralsIlegible()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(preparaImpre(e, s));
    frmImpreLiquid w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The year's base chosen once, then again once its DtsGrals cannot be read.
    QTest::mouseClick(w.cmdCambiaBase, Qt::LeftButton);
    QVERIFY(w.FileList->currentItem());
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QVERIFY(w.frameInicial->isVisible());
    QTest::mouseClick(w.cmdCambiaBase, Qt::LeftButton);
    // DtsGrals stays listed, but a read of it fails (a module this engine does not have).
    const Base& b = Estado().DaoBaseLiqDeFin;
    const QString m = b.esquema() + ".sqlite_master";
    const int version = ValorUnico(b, "PRAGMA " + b.esquema() + ".schema_version").toInt();
    QVERIFY(EjecutaVarias(b,
        { "PRAGMA " + b.esquema() + ".writable_schema = ON",
            "DELETE FROM " + m + " WHERE type = 'index' AND upper(tbl_name) = 'DTSGRALS'",
            "UPDATE " + m + " SET sql = 'CREATE VIRTUAL TABLE ' || name || ' USING nada(a)', rootpage = 0 "
            "WHERE upper(name) = 'DTSGRALS'",
            "PRAGMA " + b.esquema() + ".schema_version = " + QString::number(version + 1),
            "PRAGMA " + b.esquema() + ".writable_schema = OFF" }));
    QVERIFY(!Consulta(b, "SELECT * FROM " + b.tabla("DtsGrals")).has_value());
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList());
    QVERIFY(w.frameInicial->isVisible());
    QVERIFY(!w.frameBuscaBase->isVisible());
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    w.cmdSalir->click();
}
