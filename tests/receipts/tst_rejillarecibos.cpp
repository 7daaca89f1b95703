#include "EntornoPrueba.h"
#include "MuestraActiva.h"
#include "accounting/AjustesDalVex.h"
#include "accounting/AjustesKum.h"
#include "PruebaRecibosPapel.h"
#include "VentanaDelMenu.h"
#include "receipts/VentanasRecibos.h"
#include "receipts/frmImpreRbosPapel.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/FlexGrid.h"
#include "shell/Enlaces.h"
#include "core/FunTablas.h"
#include "core/Sql.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <QHeaderView>
#include <QRadioButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// The window in its grid state with the two marked receipts of owners 001 and 003.
void enRejilla(frmImpreRbosPapel& w)
{
    Activa(w);
    w.txtCdFin->setText("012");
    QVERIFY(w.sigue());
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(w.Flex1->rowCount(), 2);
}

void receipts(EntornoPrueba& e, SesionPrueba& s)
{
    puesto(e, s);
    QVERIFY(AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5)) > 0);
    QVERIFY(AltaRecibo("012", "003", "30", "O", "LQ000003", QDate(2009, 3, 5)) > 0);
    Constantes().LongTxCo = 20;
    Constantes().LongCdDo = 8;
    e.cajas().aceptaAvisos();
}

// The window from its menu item, in its grid state when asked (the search typed and
// clicked); the script then runs on it.
void desdeMenu(const std::function<void(frmImpreRbosPapel&)>& guion, bool enRejilla = true)
{
    InstalaVentanasRecibos();
    AAA_PrincipalAdo principal;
    bool hecho = false;
    QVERIFY(EnVentanaDelMenu<frmImpreRbosPapel>(principal.accion("mnuImpreRbosPapel"), [&](frmImpreRbosPapel& w) {
        if (!enRejilla) {
            guion(w);
            hecho = true;
            return;
        }
        QTest::keyClicks(w.txtCdFin, "012");
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        QCOMPARE(w.EstadoPantalla(), QString("M"));
        QCOMPARE(w.Flex1->rowCount(), 2);
        guion(w);
        hecho = true;
    }));
    QVERIFY(hecho);
}

QColor fondo(const QTableWidget* g, int fila, int col) { return g->item(fila, col)->background().color(); }

// Keys as QTest takes them: "\r" Enter, "\b" Backspace, "\x1b" Escape, others typed.
void teclea(QWidget* w, const QString& teclas)
{
    for (const QChar c : teclas) {
        if (c == u'\r')
            QTest::keyClick(w, Qt::Key_Return);
        else if (c == u'\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == u'\x1b')
            QTest::keyClick(w, Qt::Key_Escape);
        else if (c.unicode() > 127)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        else
            QTest::keyClicks(w, QString(c));
    }
}

} // namespace

// The paper-receipt window: its date fields and the cells of its grid typed in place.
class TstRejillaRecibos : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void fechas_data();
    void fechas();
    void enterEscapeFechas();
    void celdas_data();
    void celdas();
    void escapeYColores();
    void lineaSinMarca();
    void ningunaMarcada();
    void ayudaDelPuntero();
    void escapeCampos_data();
    void escapeCampos();
    void teclasModelo();
    void impresionRechazada_data();
    void impresionRechazada();
    void ordenaPorVencimiento_data() { FilasMotor(); }
    void ordenaPorVencimiento();
    void tipoRechazado();
    void propietariosYDefectos();
    void dobleClicYAnchos();
    void pasoAtras();
    void propietarioDesaparecido_data();
    void propietarioDesaparecido();
    void predeterminadoPerdido();
    void letrasPorLinea();
    void ordenaPorNombre();
    void libradorPropuesto_data();
    void libradorPropuesto();
    void imprimeDesdeLaVentana_data() { FilasMotor(); }
    void imprimeDesdeLaVentana();
    void busquedaDeCuentas_data() { FilasMotor(); }
    void busquedaDeCuentas();
    void enterYMayusculas_data() { FilasMotor(); }
    void enterYMayusculas();
};

void TstRejillaRecibos::fechas_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("alSalir");
    QTest::newRow("ocho cifras") << 2 << "01102025" << "01/10/2025" << "01/10/2025";
    QTest::newRow("año corto") << 3 << "311209" << "31/12/09" << "31/12/2009";
    QTest::newRow("letras y día sin cero") << 4 << "xx1/3/09" << "13/09/" << "__/__/____";
    QTest::newRow("día 32") << 5 << "32" << "3" << "__/__/____";
}

// A click puts the caret in the empty mask, with nothing selected: the digits typed
// still make the date, and only a date stays on leaving.
void TstRejillaRecibos::fechas()
{
    QFETCH(int, campo);
    QFETCH(QString, teclas);
    QFETCH(QString, tecleado);
    QFETCH(QString, alSalir);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    puesto(e, s);
    e.cajas().aceptaAvisos();
    frmImpreRbosPapel w;
    Activa(w);
    QLineEdit* c = w.txtFecha[campo];
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 4, c->height() / 2));
    QVERIFY(c->hasFocus());
    QCOMPARE(c->text(), QString("__/__/__"));
    QCOMPARE(w.lblNormas->text(), c->toolTip());
    QTest::keyClicks(c, teclas);
    QCOMPARE(c->text(), tecleado);
    w.txtCdFin->setFocus();
    QCOMPARE(c->text(), alSalir);
}

// Enter leads through the criteria dates to the search button, and through the
// receipts' dates to the print button; Escape puts a changed date back, then goes to
// the exit (criteria) or to undo (the tab's dates). The window stays open.
void TstRejillaRecibos::enterEscapeFechas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    puesto(e, s);
    frmImpreRbosPapel w;
    Activa(w);
    w.txtFecha[2]->setFocus();
    for (int i = 2; i < 5; ++i) {
        QTest::keyClick(w.txtFecha[i], Qt::Key_Return);
        QVERIFY(w.txtFecha[i + 1]->hasFocus());
    }
    QTest::keyClicks(w.txtFecha[5], "0503");
    QCOMPARE(w.txtFecha[5]->text(), QString("05/03/"));
    QTest::keyClick(w.txtFecha[5], Qt::Key_Escape);
    QCOMPARE(w.txtFecha[5]->text(), QString("__/__/__"));
    QVERIFY(w.txtFecha[5]->hasFocus());
    QTest::keyClick(w.txtFecha[5], Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    w.txtFecha[5]->setFocus();
    QTest::keyClick(w.txtFecha[5], Qt::Key_Enter);
    QVERIFY(w.cmdSigue->hasFocus());
    // The search button is a picture with its tip, no caption.
    QCOMPARE(w.cmdSigue->text(), QString());
    QCOMPARE(w.cmdSigue->toolTip(), QString("Confirma los Criterios e inicia la Busqueda"));
    QVERIFY(w.isVisible());

    AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5));
    w.txtCdFin->setText("012");
    QVERIFY(w.sigue());
    w.sstDatos->setCurrentIndex(1);
    w.txtFecha[0]->setFocus();
    QTest::keyClick(w.txtFecha[0], Qt::Key_Return);
    QVERIFY(w.txtFecha[1]->hasFocus());
    QTest::keyClick(w.txtFecha[1], Qt::Key_Return);
    QVERIFY(w.cmdCasiLista->hasFocus());
    w.txtFecha[1]->setFocus();
    QTest::keyClick(w.txtFecha[1], Qt::Key_Escape);
    QVERIFY(w.cmdUndo->hasFocus());
    QVERIFY(w.isVisible());
    QVERIFY(e.cajas().textos().isEmpty());
}

void TstRejillaRecibos::celdas_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("despues");
    QTest::addColumn<bool>("nueva");
    QTest::addColumn<int>("maximo");
    const QString nombre50 = QString(50, 'N');
    QTest::newRow("nombre: la primera letra reemplaza") << int(RpNombre) << "ANA" << "lu" << "LU" << false << 50;
    QTest::newRow("nombre: Enter antes, se añade") << int(RpNombre) << "ANA" << "\rb" << "ANAB" << false << 50;
    QTest::newRow("nombre lleno: nueva acepta") << int(RpNombre) << nombre50 << "x" << "X" << false << 50;
    QTest::newRow("nombre lleno: editada rechaza") << int(RpNombre) << nombre50 << "\rx" << nombre50 << false << 50;
    QTest::newRow("concepto: 20 como mucho") << int(RpTxCo) << "" << QString(22, 'c') << QString(20, 'C') << false << 20;
    QTest::newRow("documento: 8 como mucho") << int(RpCdDocto) << "LQ1" << "ab12345678" << "AB123456" << false << 8;
    QTest::newRow("apóstrofo rechazado") << int(RpDireccion) << "C/ MAYOR" << "'" << "C/ MAYOR" << true << 50;
    QTest::newRow("letras españolas") << int(RpPoblacion) << "X" << "ñá" << "ÑÁ" << false << 50;
    QTest::newRow("retroceso") << int(RpProvincia) << "VALENCIA" << "\b\ba" << "VALENCA" << false << 50;
    QTest::newRow("vencimiento: día y mes completados") << int(RpDiaVto) << "10/03/2009" << "0503" << "05/03/" << false << 10;
    QTest::newRow("vencimiento: año") << int(RpDiaVto) << "" << "050320a09" << "05/03/2009" << false << 10;
    QTest::newRow("vencimiento: letra rechazada") << int(RpDiaVto) << "10/03/2009" << "x" << "10/03/09" << true << 10;
    QTest::newRow("vencimiento: +") << int(RpDiaVto) << "10/03/2009" << "++" << "12/03/2009" << false << 10;
    QTest::newRow("vencimiento: -") << int(RpDiaVto) << "01/03/2009" << "-" << "28/02/2009" << false << 10;
    QTest::newRow("vencimiento: Enter, se sigue") << int(RpDiaVto) << "10/03/2009" << "\r\r" << "10/03/2009" << true << 10;
}

// Cells typed in place: a fresh cell is replaced by the first key, an edited one
// takes keys at its end up to its column's maximum; the due date takes date keys.
void TstRejillaRecibos::celdas()
{
    QFETCH(int, col);
    QFETCH(QString, antes);
    QFETCH(QString, teclas);
    QFETCH(QString, despues);
    QFETCH(bool, nueva);
    QFETCH(int, maximo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    w.Flex1->item(0, col)->setText(antes);
    w.Flex1->setCurrentCell(0, col);
    QVERIFY(w.Flex1->hasFocus());
    QVERIFY(w.celdaNueva());
    QCOMPARE(w.maximoCelda(), maximo);
    teclea(w.Flex1, teclas);
    const bool siguio = teclas.endsWith("\r\r");
    QCOMPARE(w.Flex1->currentColumn(), siguio ? col + 1 : col);
    QCOMPARE(w.Flex1->item(0, col)->text(), despues);
    QCOMPARE(w.celdaNueva(), nueva);
    if (!siguio) {
        QCOMPARE(w.TxtCelda->text(), despues);
        if (!nueva)
            QCOMPARE(fondo(w.Flex1, 0, col), QColor(255, 0, 0));
    }
    QVERIFY(w.isVisible());
}

// Escape after typing gives the cell back its text on entry; in an unchanged cell it
// goes to undo. Leaving a cell repaints it in its line's colour and writes a due date
// in full, or the empty mask.
void TstRejillaRecibos::escapeYColores()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    QTableWidget* g = w.Flex1;
    g->setCurrentCell(0, RpNombre);
    const QString nombre = g->item(0, RpNombre)->text();
    QTest::keyClicks(g, "pepe");
    QCOMPARE(g->item(0, RpNombre)->text(), QString("PEPE"));
    QCOMPARE(g->item(0, RpNombre)->foreground().color(), QColor(255, 255, 0));
    QTest::keyClick(g, Qt::Key_Escape);
    QCOMPARE(g->item(0, RpNombre)->text(), nombre);
    QCOMPARE(fondo(g, 0, RpNombre), QColor(255, 255, 0));
    QCOMPARE(g->item(0, RpNombre)->foreground().color(), QColor(0, 0, 255));
    QVERIFY(w.celdaNueva());
    QVERIFY(g->hasFocus());
    QTest::keyClick(g, Qt::Key_Escape);
    QVERIFY(w.cmdUndo->hasFocus());
    QVERIFY(w.isVisible());

    g->setFocus();
    g->setCurrentCell(0, RpDiaVto);
    QTest::keyClicks(g, "0503");
    QCOMPARE(g->item(0, RpDiaVto)->text(), QString("05/03/"));
    g->setCurrentCell(0, RpNombre);
    QCOMPARE(g->item(0, RpDiaVto)->text(), QString("__/__/____"));
    QCOMPARE(fondo(g, 0, RpDiaVto), w.txtClrNormal->palette().color(QPalette::Base));
    QVERIFY(!g->item(0, RpDiaVto)->data(Qt::ForegroundRole).isValid());
    g->setCurrentCell(0, RpDiaVto);
    QTest::keyClicks(g, "07042009");
    QCOMPARE(g->item(0, RpDiaVto)->text(), QString("07/04/2009"));
    g->setCurrentCell(1, RpDiaVto);
    QCOMPARE(g->item(0, RpDiaVto)->text(), QString("07/04/2009"));
    // A line unmarked: its cells in the "Anulado" colour once left.
    w.cambiaMarca(1);
    g->setCurrentCell(1, RpNombre);
    QCOMPARE(fondo(g, 1, RpDiaVto), w.txtClrAnu->palette().color(QPalette::Base));
    // The fixed columns take no cursor.
    g->setCurrentCell(0, RpImporte);
    QCOMPARE(g->currentColumn(), int(RpDiaMvto));
}

// On an unmarked line every key only steps to the next cell; Enter at the last cell
// of the last line stays there.
void TstRejillaRecibos::lineaSinMarca()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    QTableWidget* g = w.Flex1;
    w.cambiaMarca(1);
    const QString nombre = g->item(1, RpNombre)->text();
    g->setCurrentCell(1, RpNombre);
    QTest::keyClicks(g, "x");
    QCOMPARE(g->item(1, RpNombre)->text(), nombre);
    QCOMPARE(g->currentColumn(), int(RpDireccion));
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(g->currentColumn(), int(RpPoblacion));
    // The last column steps to the next line's first editable column.
    g->setCurrentCell(0, RpProvincia);
    QTest::keyClick(g, Qt::Key_Return);
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(g->currentRow(), 1);
    QCOMPARE(g->currentColumn(), int(RpDiaMvto));
    w.cambiaMarca(1);
    g->setCurrentCell(1, RpProvincia);
    QTest::keyClick(g, Qt::Key_Return);
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(g->currentRow(), 1);
    QCOMPARE(g->currentColumn(), int(RpProvincia));
    QVERIFY(w.isVisible());
}

// Printing with no marked line goes back to the grid's first cell on the receipts' tab.
void TstRejillaRecibos::ningunaMarcada()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    w.cambiaMarca(0);
    w.cambiaMarca(1);
    w.sstDatos->setCurrentIndex(1);
    QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
    QCOMPARE(e.cajas().textos().last(), QString("No se ha seleccionado ninguna linea"));
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(w.sstDatos->currentIndex(), 0);
    w.Flex1->setCurrentCell(1, RpNombre);
    QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
    QCOMPARE(w.Flex1->currentRow(), 0);
    QCOMPARE(w.Flex1->currentColumn(), int(RpDiaMvto));
    QCOMPARE(QApplication::focusWidget(), w.Flex1);
}

// The pointer over the drawer's fields and the exit button names them in the help line.
void TstRejillaRecibos::ayudaDelPuntero()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    w.sstDatos->setCurrentIndex(1);
    QStringList vistas;
    QTest::mouseMove(&w, QPoint(1, 1));
    for (QWidget* c : std::initializer_list<QWidget*> { w.txtDtsNif[0], w.txtDtsNif[1], w.txtDtsNif[2], w.cmdSalir }) {
        w.lblNormas->clear();
        QTest::mouseMove(c);
        vistas << w.lblNormas->text();
    }
    QCOMPARE(vistas,
        (QStringList { "Nif del Librador de los Recibos en Papel", "Nombre del Librador de los Recibos en Papel",
            "Plaza del Librador de los Recibos en Papel", "Finaliza la Ejecucion del Programa Actual" }));
}

void TstRejillaRecibos::escapeCampos_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("salida");
    QTest::newRow("finca") << "P"
                           << "txtCdFin"
                           << "cmdSalir";
    QTest::newRow("propietario") << "P"
                                 << "txtCdPro1"
                                 << "cmdSalir";
    QTest::newRow("librador") << "M"
                              << "txtDtsNif1"
                              << "cmdUndo";
    QTest::newRow("letras") << "G"
                            << "txtDtsLin1"
                            << "cmdUndo";
}

// Escape after typing puts the field's text on entry back and keeps the focus; a second
// Escape goes to the button that leaves the state. The window and its lines stay.
void TstRejillaRecibos::escapeCampos()
{
    QFETCH(QString, estado);
    QFETCH(QString, campo);
    QFETCH(QString, salida);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    Activa(w);
    if (estado != "P") {
        w.txtCdFin->setText("012");
        QVERIFY(w.sigue());
        w.sstDatos->setCurrentIndex(1);
    }
    if (estado == "G") {
        QVERIFY(w.casiLista());
        QCOMPARE(w.EstadoPantalla(), QString("G"));
    }
    auto* c = w.findChild<QLineEdit*>(campo);
    QVERIFY(c);
    c->setFocus();
    QVERIFY(c->hasFocus());
    const QString antes = c->text();
    const QString ayuda = w.lblNormas->text();
    c->selectAll();
    QTest::keyClicks(c, "9");
    QVERIFY(c->text() != antes);
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(c->text(), antes);
    QVERIFY(c->hasFocus());
    // Entered again: its help back in the help line.
    QCOMPARE(w.lblNormas->text(), ayuda);
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), salida);
    QCOMPARE(w.EstadoPantalla(), estado);
    if (estado != "P")
        QCOMPARE(w.Flex1->rowCount(), 2);
}

// The model list: Delete leaves no model, Enter goes on to the designer without one and
// to "Calcula y Lista" with one, Escape does nothing.
void TstRejillaRecibos::teclasModelo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    QVERIFY(w.casiLista());
    QComboBox* m = w.cmbModelo;
    // The list drops down on taking the focus; Escape closes only the drop-down.
    m->setFocus();
    QTRY_VERIFY(m->view()->isVisible());
    QCOMPARE(m->currentText(), QString("00"));
    QTest::keyClick(m->view(), Qt::Key_Escape);
    QTRY_VERIFY(!m->view()->isVisible());
    QVERIFY(w.isVisible());
    QVERIFY(m->hasFocus());
    QCOMPARE(m->currentText(), QString("00"));
    QTest::keyClick(m, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QTest::keyClick(m, Qt::Key_Delete);
    QCOMPARE(m->currentIndex(), -1);
    QCOMPARE(w.cmdCalculaListado->text(), QString("Listar Modelo ¿?"));
    QVERIFY(!w.cmdCalculaListado->isEnabled());
    QTest::keyClick(m, Qt::Key_Return);
    QVERIFY(w.cmdConfigLista->hasFocus());
    // The designer beside its two lines of help; closed, the list stays as it was
    // until it takes the focus again, which chooses the default.
    QStringList rotulos;
    for (const QLabel* r : w.sspImpresion->findChildren<QLabel*>())
        rotulos << r->text();
    QVERIFY2(rotulos.contains("Generar Nuevo Modelo, y/o") && rotulos.contains("Ver y/o Modificar 1 Existente"),
        qPrintable(rotulos.join('|')));
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    QTest::keyClick(w.cmdConfigLista, Qt::Key_Space);
    QCOMPARE(m->currentIndex(), -1);
    QCOMPARE(w.cmdCalculaListado->text(), QString("Listar Modelo ¿?"));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(m->currentIndex(), -1);
    w.cmdConfigLista->setFocus();
    m->setFocus(Qt::TabFocusReason);
    QCOMPARE(m->currentText(), QString("00"));
    m->hidePopup();
    QTest::keyClick(m, Qt::Key_Return);
    QVERIFY(w.cmdCalculaListado->hasFocus());
    QCOMPARE(w.cmdCalculaListado->text(), QString("Calcula y Lista Modelo 00"));
    QVERIFY(w.isVisible());
    QCOMPARE(w.EstadoPantalla(), QString("G"));
}

void TstRejillaRecibos::impresionRechazada_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QVariant>("porHoja"); // documents a sheet; invalid: the frontier row gone
    QTest::addColumn<QString>("aviso");
    const QString fuera = "Listado RBONEGKUM Modelo 00: Nº de Doctos no entre 1 y 4";
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const QByteArray motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(motor + "5") << int(m) << QVariant(5) << fuera;
        QTest::newRow(motor + "0") << int(m) << QVariant(0) << fuera;
        QTest::newRow(motor + "-1") << int(m) << QVariant(-1) << fuera;
        QTest::newRow(motor + "null") << int(m) << QVariant(QMetaType::fromType<int>()) << fuera;
        QTest::newRow(motor + "no frontier row")
            << int(m) << QVariant() << "Listado RBONEGKUM Modelo 00 DESAPARECIDO Rgtro Cola=0";
    }
}

// A print the model refuses (documents a sheet not from 1 to 4, or its frontier row
// deleted meanwhile) goes back from the print state to the lines, with the lines as
// they were and the letters and fill already stored.
void TstRejillaRecibos::impresionRechazada()
{
    VELMOR_MOTOR();
    QFETCH(QVariant, porHoja);
    QFETCH(QString, aviso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    receipts(e, s);
    const Base& l = Estado().BaseListaTbq;
    if (porHoja.isValid())
        QVERIFY(Ejecuta(l,
            "UPDATE " + l.tabla("DefineLista2")
                + " SET NdDeci = ? WHERE UPPER(QueListado) = 'RBONEGKUM' AND QueModelo = '00' AND Cola = 0",
            { porHoja }));
    desdeMenu([&](frmImpreRbosPapel& w) {
        QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
        QCOMPARE(w.EstadoPantalla(), QString("G"));
        QVERIFY(w.cmdCalculaListado->isEnabled());
        w.txtDtsLin[0]->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        teclea(w.txtDtsLin[0], "#");
        if (!porHoja.isValid())
            QVERIFY(Ejecuta(l,
                "DELETE FROM " + l.tabla("DefineLista2")
                    + " WHERE UPPER(QueListado) = 'RBONEGKUM' AND QueModelo = '00' AND Cola = 0"));
        e.cajas().limpia();
        e.cajas().aceptaAvisos();
        QTest::mouseClick(w.cmdCalculaListado, Qt::LeftButton);
        QCOMPARE(e.cajas().textos(), QStringList { aviso });
        QCOMPARE(e.cajas().cajas()[0].estilo & 0xF0, int(vbExclamation));
        QCOMPARE(w.EstadoPantalla(), QString("M"));
        QVERIFY(w.cmdUndo->isEnabled());
        QVERIFY(!w.cmdSalir->isEnabled());
        QCOMPARE(w.sstDatos->currentIndex(), 0);
        QCOMPARE(w.Flex1->rowCount(), 2);
        QCOMPARE(w.Flex1->item(0, RpMarca)->text(), Constantes().DibujoCarita);
        QVERIFY(!VistaRecibosPapel().RsVistaPrevia.valida());
        QCOMPARE(VlrIniCaracterRelleno("G"), QString("#"));
    });
}

// Sorting by the due date from one of its cells: every due date stays written in
// full, and the cursor goes to the first line.
void TstRejillaRecibos::ordenaPorVencimiento()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    receipts(e, s);
    desdeMenu([&](frmImpreRbosPapel& w) {
        QTableWidget* g = w.Flex1;
        QVERIFY(g->hasFocus());
        while (g->currentColumn() < RpDiaVto)
            QTest::keyClick(g, Qt::Key_Right);
        QCOMPARE(g->item(0, RpDiaVto)->text(), QString("10/03/09"));
        QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(w.cmdOrden->isEnabled());
        QTest::mouseClick(w.cmdOrden, Qt::LeftButton);
        QCOMPARE(g->item(0, RpDiaVto)->text(), QString("10/03/2009"));
        QCOMPARE(g->item(1, RpDiaVto)->text(), QString("10/03/2009"));
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), int(RpDiaMvto));
    });
}

// A letter that is no settlement type leaves the type selected: the next key typed
// replaces it.
void TstRejillaRecibos::tipoRechazado()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    puesto(e, s);
    desdeMenu(
        [](frmImpreRbosPapel& w) {
            QLineEdit* t = w.txtTipLiq;
            QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(t->width() - 4, t->height() / 2));
            QVERIFY(t->hasFocus());
            QCOMPARE(t->text(), QString("T"));
            QTest::keyClicks(t, "x");
            QCOMPARE(t->text(), QString("T"));
            QCOMPARE(t->selectedText(), QString("T"));
            QTest::keyClicks(t, "e");
            QCOMPARE(t->text(), QString("E"));
            QTest::keyClicks(t, "9d");
            QCOMPARE(t->text(), QString("D"));
        },
        false);
}

// The owner range follows the first owner into the last and names each one; coming
// back to the property field puts the criteria defaults back.
void TstRejillaRecibos::propietariosYDefectos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    Activa(w);
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QTest::keyClicks(w.txtCdFin, "01");
    w.txtCdPro[0]->setFocus();
    QTest::keyClicks(w.txtCdPro[0], "1");
    QCOMPARE(w.txtCdPro[1]->text(), QString("1"));
    QCOMPARE(w.lblTxPro[0]->text(), QString("Completar Código Finca Y Propietario"));
    QCOMPARE(w.lblTxPro[1]->text(), QString("Completar Código Finca Y Propietario"));
    w.txtCdFin->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(w.txtCdFin, "012");
    QCOMPARE(w.txtCdFin->text(), QString("012"));
    w.txtCdPro[0]->setFocus();
    w.txtCdPro[0]->clear();
    QCOMPARE(w.lblTxPro[0]->text(), QString("Desde el Primer Propietario"));
    QCOMPARE(w.lblTxPro[1]->text(), QString("Hasta el Ultimo"));
    QTest::keyClicks(w.txtCdPro[0], "1");
    QCOMPARE(w.lblTxPro[0]->text(), QString("Propietario Inexistente en Contabilidad"));
    QCOMPARE(w.lblTxPro[1]->text(), QString("Propietario Inexistente en Contabilidad"));
    w.txtCdPro[0]->clear();
    QTest::keyClicks(w.txtCdPro[0], "003");
    QCOMPARE(w.txtCdPro[1]->text(), QString("003"));
    QCOMPARE(w.lblTxPro[0]->text(), QString("PROPIETARIO 003"));
    QCOMPARE(w.lblTxPro[1]->text(), QString("PROPIETARIO 003"));
    QCOMPARE(w.lblNormas->text(), QString("PROPIETARIO 003"));
    // An owner without its row but with an account shows the account's title.
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "DELETE FROM " + k.tabla("Propi") + " WHERE CdFin = '012' AND CdPro = '004'"));
    w.txtCdPro[1]->setFocus();
    w.txtCdPro[1]->clear();
    QTest::keyClicks(w.txtCdPro[1], "004");
    QCOMPARE(w.lblTxPro[1]->text(), QString("PROPIETARIO 004"));
    // The criteria changed, then the property field entered again.
    w.opcDestino[1]->setChecked(true);
    w.chkCsiCan[0]->setChecked(false);
    w.chkCsiCan[1]->setChecked(true);
    w.chkIncluidos->setChecked(false);
    w.chkSentido[0]->setChecked(false);
    w.chkSentido[1]->setChecked(true);
    w.txtCdFin->setFocus();
    QVERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QVERIFY(w.opcDestino[0]->isChecked());
    QVERIFY(w.chkCsiCan[0]->isChecked());
    QVERIFY(!w.chkCsiCan[1]->isChecked());
    QVERIFY(w.chkIncluidos->isChecked());
    QVERIFY(w.chkSentido[0]->isChecked());
    QVERIFY(!w.chkSentido[1]->isChecked());
}

// Two double clicks on a line leave its mark as it was; a column narrowed below 100
// twips is held at 100 when the grid loses the focus.
void TstRejillaRecibos::dobleClicYAnchos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    QTableWidget* g = w.Flex1;
    g->setFocus();
    const QString marca = g->item(0, RpMarca)->text();
    const QRect celda = g->visualItemRect(g->item(0, RpImporte));
    QVERIFY(celda.isValid());
    // As the user gives it: a click, then the double click.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
    QVERIFY(g->item(0, RpMarca)->text() != marca);
    const QString unaVez = w.lblNormas->text();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
    QCOMPARE(g->item(0, RpMarca)->text(), marca);
    QVERIFY(w.lblNormas->text() != unaVez);
    g->setFocus();
    g->horizontalHeader()->resizeSection(RpNombre, 1);
    QVERIFY(AnchoColumnaTwips(g, RpNombre) < 100);
    w.cmdUndo->setFocus();
    QVERIFY(!g->hasFocus());
    QCOMPARE(AnchoColumnaTwips(g, RpNombre), 100);
}

// The undo button steps back one state at a time: from the print state to the lines as
// they were, from the lines to the criteria with their defaults.
void TstRejillaRecibos::pasoAtras()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    w.cambiaMarca(1);
    const QList<QStringList> lineas = FilasFlex(w.Flex1, w.Flex1->columnCount());
    w.chkIncluidos->setChecked(false);
    QVERIFY(w.casiLista());
    QCOMPARE(w.EstadoPantalla(), QString("G"));
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(FilasFlex(w.Flex1, w.Flex1->columnCount()), lineas);
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QCOMPARE(w.EstadoPantalla(), QString("P"));
    QVERIFY(w.chkIncluidos->isChecked());
    QVERIFY(w.txtCdFin->hasFocus());
    // There the step back is the exit button's.
    QVERIFY(!w.cmdUndo->isEnabled());
    QTest::keyClick(w.txtCdFin, Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    QVERIFY(w.isVisible());
    // Closing without a print shows no box.
    e.cajas().limpia();
    w.close();
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstRejillaRecibos::propietarioDesaparecido_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("respuesta");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const QByteArray motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(motor + "si") << int(m) << int(vbYes);
        QTest::newRow(motor + "no") << int(m) << int(vbNo);
    }
}

// A movement whose owner row has gone asks whether to go on: Yes leaves just that one
// out, No stops the search in the criteria with the grid hidden. With "Incluidos" off
// the lines found start unmarked, in the colour of the cancelled lines.
void TstRejillaRecibos::propietarioDesaparecido()
{
    VELMOR_MOTOR();
    QFETCH(int, respuesta);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    receipts(e, s);
    const Base k = Kum();
    QVERIFY(Ejecuta(k, "DELETE FROM " + k.tabla("Propi") + " WHERE CdFin = '012' AND CdPro = '001'"));
    frmImpreRbosPapel w;
    Activa(w);
    w.txtCdFin->setText("012");
    w.chkIncluidos->setChecked(false);
    e.cajas().limpia();
    e.cajas().responde(respuesta);
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("¿Desea Continuar?"));
    QCOMPARE(c.estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
    QCOMPARE(c.texto, SaltosDeLinea(6) + "Propietario 012001 DESAPARECIDO" + SaltosDeLinea(3) + QString(17, ' ')
            + "¿Desea Continuar?" + SaltosDeLinea(5));
    if (respuesta == vbNo) {
        QCOMPARE(w.EstadoPantalla(), QString("P"));
        QVERIFY(!w.Flex1->isVisible());
        return;
    }
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    QCOMPARE(w.Flex1->rowCount(), 1);
    QCOMPARE(w.Flex1->item(0, RpCodCta)->text(), QString("4302012003"));
    QCOMPARE(w.Flex1->item(0, RpMarca)->text(), QString());
    QCOMPARE(fondo(w.Flex1, 0, RpNombre), w.txtClrAnu->palette().color(QPalette::Base));
}

// A stored default model that has no layout any longer: the print state opens with no
// model chosen and both buttons disabled until one is, or until the letters per line are
// typed; the model chosen stays through a print run, and making it the default stores it.
void TstRejillaRecibos::predeterminadoPerdido()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    VlrIniModeloListado(kListadoRecibo, "P", "07");
    frmImpreRbosPapel w;
    enRejilla(w);
    QVERIFY(w.casiLista());
    QCOMPARE(w.EstadoPantalla(), QString("G"));
    QCOMPARE(w.cmbModelo->currentIndex(), -1);
    QVERIFY(w.cmbModelo->findText("00") >= 0);
    QCOMPARE(w.cmdCalculaListado->text(), QString("Listar Modelo ¿?"));
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo ¿?"));
    QVERIFY(!w.cmdCalculaListado->isEnabled());
    QVERIFY(!w.cmdPredetermina->isEnabled());
    // The printer button is a picture.
    QCOMPARE(w.cmdImprePredeter->text(), QString());
    QVERIFY(!w.cmdImprePredeter->icon().isNull());
    QCOMPARE(w.cmdImprePredeter->toolTip(), QString("Selecciona Impresora Predeterminada y sus Propiedades"));
    // The letters per line enable it on their own; with no model the run refuses as a
    // model without its frontier row and the lines come back.
    w.txtDtsLin[1]->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(w.txtDtsLin[1], "60");
    QCOMPARE(w.txtDtsLin[1]->text(), QString("60"));
    QVERIFY(w.cmdCalculaListado->isEnabled());
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdCalculaListado, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "Listado RBONEGKUM Modelo  DESAPARECIDO Rgtro Cola=0" });
    QCOMPARE(w.EstadoPantalla(), QString("M"));
    // Back to the print tab, the model list takes the focus and fills again.
    w.cmbModelo->addItem("XX");
    QVERIFY(w.casiLista());
    QVERIFY(w.cmbModelo->hasFocus());
    QCOMPARE(w.cmbModelo->findText("XX"), -1);
    QCOMPARE(w.cmbModelo->currentIndex(), -1);
    w.cmbModelo->setCurrentIndex(w.cmbModelo->findText("00"));
    QCOMPARE(w.cmdCalculaListado->text(), QString("Calcula y Lista Modelo 00"));
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo 00"));
    QVERIFY(w.cmdPredetermina->isEnabled());
    // A print run ends in the print state with the model the user chose.
    bool abierta = false;
    const AbridorVistaDocto antes
        = PonAbridorVistaDocto([&](const EntradaVistaDocto&, const QString&, const QString&) { abierta = true; });
    QTest::mouseClick(w.cmdCalculaListado, Qt::LeftButton);
    PonAbridorVistaDocto(antes);
    QVERIFY(abierta);
    QCOMPARE(w.EstadoPantalla(), QString("G"));
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    QCOMPARE(w.cmdCalculaListado->text(), QString("Calcula y Lista Modelo 00"));
    QTest::mouseClick(w.cmdPredetermina, Qt::LeftButton);
    QCOMPARE(VlrIniModeloListado(kListadoRecibo, "G", QString()), QString("00"));
    QVERIFY(w.cmdCalculaListado->hasFocus());
    e.cajas().limpia();
    QTest::mouseClick(w.cmdPredetermina, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "¡¡ Ese Modelo ya es el Modelo Predeterminado !!" });
}

// The letters per line typed: digits only, three at most, written back with three
// digits on leaving, the stored count when left empty; the fill character is one;
// entering a field runs the print gate.
void TstRejillaRecibos::letrasPorLinea()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    QVERIFY(w.casiLista());
    QLineEdit* l1 = w.txtDtsLin[1];
    QCOMPARE(l1->text(), QString("057"));
    l1->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(l1->hasFocus());
    QCOMPARE(l1->selectedText(), QString("057"));
    teclea(l1, "6a0");
    QCOMPARE(l1->text(), QString("60"));
    teclea(l1, "12");
    QCOMPARE(l1->text(), QString("601"));
    teclea(l1, "3");
    QCOMPARE(l1->text(), QString("601"));
    QVERIFY(!w.cmdCalculaListado->isEnabled());
    l1->setText("60");
    QVERIFY(w.cmdCalculaListado->isEnabled());
    w.txtDtsLin[2]->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(l1->text(), QString("060"));
    l1->setFocus();
    QCoreApplication::processEvents();
    teclea(l1, "\b");
    QCOMPARE(l1->text(), QString());
    QVERIFY(!w.cmdCalculaListado->isEnabled());
    w.txtDtsLin[2]->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(l1->text(), QString("057"));
    QVERIFY(w.cmdCalculaListado->isEnabled());
    QLineEdit* relleno = w.txtDtsLin[0];
    relleno->setFocus();
    QCoreApplication::processEvents();
    const QString antes = relleno->text();
    QCOMPARE(antes.size(), 1);
    teclea(relleno, "#");
    QCOMPARE(relleno->text(), QString("#"));
    teclea(relleno, "*");
    QCOMPARE(relleno->text(), QString("#"));
    // Without a fill character the model list still enables "Calcula y Lista"; entering
    // any of the three fields runs the print gate again, which disables it.
    teclea(relleno, "\b");
    QCOMPARE(relleno->text(), QString());
    QVERIFY(!w.cmdCalculaListado->isEnabled());
    for (int i : { 1, 2, 0 }) {
        w.cmbModelo->setFocus();
        QCoreApplication::processEvents();
        w.cmbModelo->hidePopup();
        QCOMPARE(w.cmbModelo->currentText(), QString("00"));
        QVERIFY(w.cmdCalculaListado->isEnabled());
        w.txtDtsLin[i]->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(w.txtDtsLin[i]->hasFocus());
        QVERIFY2(!w.cmdCalculaListado->isEnabled(), qPrintable(QString::number(i)));
    }
}

// Ordering by a text column ignores letter case: "alfa" before "BETA" whichever way
// they were written.
void TstRejillaRecibos::ordenaPorNombre()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    receipts(e, s);
    frmImpreRbosPapel w;
    enRejilla(w);
    QTableWidget* g = w.Flex1;
    g->item(0, RpNombre)->setText("BETA");
    g->item(1, RpNombre)->setText("alfa");
    const QString cuenta = g->item(1, RpCodCta)->text();
    g->setFocus();
    g->setCurrentCell(0, RpNombre);
    QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(w.cmdOrden->isEnabled());
    QTest::mouseClick(w.cmdOrden, Qt::LeftButton);
    QCOMPARE(g->item(0, RpNombre)->text(), QString("alfa"));
    QCOMPARE(g->item(0, RpCodCta)->text(), cuenta);
    QCOMPARE(g->item(1, RpNombre)->text(), QString("BETA"));
}

void TstRejillaRecibos::libradorPropuesto_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QVariant>("nif");
    QTest::addColumn<QVariant>("pais");
    QTest::addColumn<bool>("guardado");
    QTest::addColumn<QStringList>("librador");
    const QVariant nulo(QMetaType::fromType<QString>());
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const QByteArray motor = m == Motor::SQLite ? "sqlite " : "postgres ";
        QTest::newRow(motor + "no tax id") << int(m) << nulo << QVariant("ES") << false
                                           << QStringList { "Nif Librador", "Nombre del Librador", "Poblacion del Librador" };
        QTest::newRow(motor + "no country") << int(m) << QVariant("B12345678") << nulo << false
                                            << QStringList { "B12345678", "Nombre del Librador", "Poblacion del Librador" };
        QTest::newRow(motor + "not in the directory")
            << int(m) << QVariant("X9999999X") << QVariant("ES") << false
            << QStringList { "X9999999X", "DimeTxDeNif: Nif Inexistente", "DimePobNif: Nif Inexistente" };
        QTest::newRow(motor + "in the directory") << int(m) << QVariant("B12345678") << QVariant("ES") << false
                                                  << QStringList { "B12345678", "GESTORIA TURIA SL", "46250 SUECA" };
        QTest::newRow(motor + "stored") << int(m) << QVariant("X9999999X") << QVariant("ES") << true
                                        << QStringList { "A11111111", "FINCAS DEL MAR SL", "GANDIA" };
    }
}

// The drawer proposed when the window opens: the company's tax id and what the
// directory says of it while nothing is stored, stored as the first proposal; once
// stored, the stored data whatever the company row holds.
void TstRejillaRecibos::libradorPropuesto()
{
    VELMOR_MOTOR();
    QFETCH(QVariant, nif);
    QFETCH(QVariant, pais);
    QFETCH(bool, guardado);
    QFETCH(QStringList, librador);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QVERIFY(AltaNif("ES", "B12345678", "GESTORIA TURIA SL", "46", "46250", "VALENCIA", "SUECA"));
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_Nif = ?, EM_CdPais = ? WHERE EM_KeyEmp = ?",
        { nif, pais, Estado().KeyEmpActiva }));
    if (guardado) {
        VlrIniNifLibrador("P", librador[0]);
        VlrIniNombreLibrador("P", librador[1]);
        VlrIniPoblaLibrador("P", librador[2]);
    }
    e.cajas().aceptaAvisos();
    desdeMenu(
        [&](frmImpreRbosPapel& w) {
            QCOMPARE((QStringList { w.txtDtsNif[0]->text(), w.txtDtsNif[1]->text(), w.txtDtsNif[2]->text() }), librador);
        },
        false);
    QCOMPARE((QStringList { VlrIniNifLibrador("G"), VlrIniNombreLibrador("G"), VlrIniPoblaLibrador("G") }), librador);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

// Receipts printed from the window as the user goes (credits included: one prints as a
// negative amount, in words after "MENOS"): a concept typed in a line, a line
// unmarked, the drawer's name and town (proposed from a tax id the directory lacks)
// corrected and an issue date for every receipt on the second tab, the letters and the
// fill typed. The preview rows hold the marked lines in grid order with the amount in
// figures and words and the dates in words; two receipts a sheet. A second run with a
// due date for every receipt and other widths and fill replaces the first table and
// numbers its rows from 1 again; closing the window drops it.
void TstRejillaRecibos::imprimeDesdeLaVentana()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    QVERIFY(AltaRecibo("012", "001", "1234,56", "O", "LQ000001", QDate(2009, 3, 5)) > 0);
    QVERIFY(AltaRecibo("012", "003", "30", "O", "LQ000003", QDate(2009, 3, 5)) > 0);
    QVERIFY(AltaRecibo("012", "005", "0", "O", "LQ000005", QDate(2009, 3, 6)) > 0);
    QVERIFY(AltaRecibo("012", "007", "7", "O", "LQ000007", QDate(2009, 3, 7)) > 0);
    const qint32 abono = AltaRecibo("012", "008", "1234,56", "O", "LQ000008", QDate(2009, 3, 8));
    QVERIFY(abono > 0);
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Movtos") + " SET DoH = 'H' WHERE RECNO = ?", { abono }));
    Constantes().LongTxCo = 20;
    Constantes().LongCdDo = 8;
    documentosPorHoja(2);
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_Nif = 'X9999999X', EM_CdPais = 'ES' WHERE EM_KeyEmp = ?",
        { Estado().KeyEmpActiva }));
    e.cajas().aceptaAvisos();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recibos.pdf");
    imprimeEnPdf(pdf);
    int hojas = 0;
    const AbridorVistaDocto antes = PonAbridorVistaDocto(alPdf(hojas));
    QString primera;
    QList<QStringList> lineas;
    InstalaVentanasRecibos();
    AAA_PrincipalAdo principal;
    const auto tecleaEn = [](QLineEdit* c, const QString& t) {
        c->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(c->hasFocus());
        teclea(c, t);
    };
    const auto pestana = [](frmImpreRbosPapel& w, int i) {
        QTabBar* b = w.sstDatos->tabBar();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(i).center());
        QCOMPARE(w.sstDatos->currentIndex(), i);
    };
    QVERIFY(EnVentanaDelMenu<frmImpreRbosPapel>(principal.accion("mnuImpreRbosPapel"), [&](frmImpreRbosPapel& w) {
        QTest::keyClicks(w.txtCdFin, "012");
        QTest::mouseClick(w.chkSentido[1], Qt::LeftButton);
        QVERIFY(w.chkSentido[1]->isChecked());
        QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
        QCOMPARE(w.EstadoPantalla(), QString("M"));
        QTableWidget* g = w.Flex1;
        QCOMPARE(g->rowCount(), 5);
        QCOMPARE(g->item(4, RpImporte)->text(), QString("1.234,56-"));
        // The concept of the first line typed in its cell.
        QVERIFY(g->hasFocus());
        QCOMPARE(g->currentRow(), 0);
        while (g->currentColumn() < RpTxCo)
            QTest::keyClick(g, Qt::Key_Right);
        teclea(g, "cuota marzo\r");
        QCOMPARE(g->item(0, RpTxCo)->text(), QString("CUOTA MARZO"));
        // The second line unmarked by a double click.
        const QPoint celda = g->visualItemRect(g->item(1, RpImporte)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celda);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celda);
        QCOMPARE(g->item(1, RpMarca)->text(), QString());
        lineas = FilasFlex(g, NumColsRecibo);
        pestana(w, 1);
        QVERIFY(w.txtDtsNif[0]->hasFocus());
        QCOMPARE(w.txtDtsNif[0]->text(), QString("X9999999X"));
        QCOMPARE(w.txtDtsNif[1]->text(), QString("DimeTxDeNif: Nif Inexistente"));
        tecleaEn(w.txtDtsNif[1], "ADMINISTRACIONES TURIA SL");
        tecleaEn(w.txtDtsNif[2], "VALENCIA");
        tecleaEn(w.txtFecha[0], "01042009");
        QCOMPARE(w.txtFecha[0]->text(), QString("01/04/2009"));
        QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
        QCOMPARE(w.EstadoPantalla(), QString("G"));
        QCOMPARE(w.cmbModelo->currentText(), QString("00"));
        tecleaEn(w.txtDtsLin[1], "57");
        tecleaEn(w.txtDtsLin[2], "80");
        tecleaEn(w.txtDtsLin[0], "=");
        QVERIFY(w.cmdCalculaListado->isEnabled());
        e.cajas().limpia();
        QTest::mouseClick(w.cmdCalculaListado, Qt::LeftButton);
        QCOMPARE(e.cajas().cajas().size(), 0);
        QCOMPARE(hojas, 2);
        QCOMPARE(w.EstadoPantalla(), QString("G"));
        const EntradaVistaDocto& vista = VistaRecibosPapel();
        QStringList constantes;
        for (const ValorVarMem& c : vista.ArrValoresVarMem.mid(1))
            constantes << c.nombre + "=" + c.valor;
        QCOMPARE(constantes,
            (QStringList { "TxDiv=EUROS", "NifLibrador=X9999999X", "TxEmp=ADMINISTRACIONES TURIA SL",
                "PobEmp=VALENCIA", "TxFin=COMUNIDAD 012" }));
        QCOMPARE(vista.NdHojas(), 2);
        QCOMPARE(vista.ArrInicioHoja.at(1).VM_Recno + vista.ArrInicioHoja.at(2).VM_Recno, QString("13"));
        QCOMPARE(vista.ArrInicioHoja.at(2).VM_Index, QString(100, ' '));
        const TablaVistaPrevia& t = vista.RsVistaPrevia;
        primera = t.tabla;
        const QStringList campos { "VM_Recno", "Importe", "TxPts1", "TxPts2", "CdCt", "TxCt", "TxCo", "CdDo",
            "TxLocals", "FechaEmi", "TxFechaEmi", "FechaVto", "TxFechaVto", "TxNif", "DirNif", "PobNif", "ProviNif",
            "VM_Zona", "VM_Index" };
        const auto fila = [&](int n, int l, const QString& importe, const QString& tx1, const QString& tx2,
                              const QString& txCo, const QString& vto) {
            const QStringList& g = lineas.at(l);
            return QStringList { QString::number(n), importe, tx1, tx2, g[RpCodCta], g[RpTitCta], txCo, g[RpCdDocto],
                g[RpLocal], "01/04/2009", "01 de Abril de 2.009", vto.left(10), vto.mid(10), g[RpNombre],
                g[RpDireccion], g[RpPoblacion], g[RpProvincia], "0", QString(100, ' ') }
                .join('|');
        };
        const QString palabras = "MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA Y SEIS";
        QCOMPARE(palabras.size(), 52);
        QCOMPARE(Filas(t.base, t.tabla, campos),
            (QStringList { fila(1, 0, "*******1.234,56*", palabras + QString(5, '='), "CENTIMOS " + QString(71, '='),
                               "CUOTA MARZO", "10/03/200910 de Marzo de 2.009"),
                fila(2, 2, "***********0,00*", "CERO " + QString(52, '='), QString(80, '='), "LIQUIDACION",
                    "11/03/200911 de Marzo de 2.009"),
                fila(3, 3, "***********7,00*", "SIETE " + QString(51, '='), QString(80, '='), "LIQUIDACION",
                    "12/03/200912 de Marzo de 2.009"),
                fila(4, 4, "******1.234,56-*", "MENOS " + palabras.left(47) + QString(4, '='),
                    "SEIS CENTIMOS " + QString(66, '='), "LIQUIDACION", "13/03/200913 de Marzo de 2.009") }));
        QCOMPARE(lineas.at(0)[RpCodCta], QString("4302012001"));
        const QStringList paginas = TextoPaginasPdf(pdf);
        QCOMPARE(paginas.size(), 2);
        QVERIFY2(paginas[0].contains("*******1.234,56*") && paginas[0].contains("***********0,00*")
                && paginas[0].contains(palabras + "=====") && paginas[0].contains("ADMINISTRACIONES TURIA SL")
                && paginas[0].contains("01/04/2009") && paginas[0].contains("CUOTA MARZO"),
            qPrintable(paginas[0]));
        QVERIFY2(paginas[1].contains("***********7,00*") && paginas[1].contains("******1.234,56-*")
                && !paginas.join("").contains("30,00"),
            qPrintable(paginas[1]));
        QCOMPARE(VlrIniNombreLibrador("G"), QString("ADMINISTRACIONES TURIA SL"));
        QCOMPARE(VlrIniCaracterRelleno("G"), QString("="));

        // Again with a due date for every receipt, 60 letters on the first line and "#".
        QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
        QCOMPARE(w.EstadoPantalla(), QString("M"));
        pestana(w, 1);
        tecleaEn(w.txtFecha[1], "30042009");
        QTest::mouseClick(w.cmdCasiLista, Qt::LeftButton);
        QCOMPARE(w.EstadoPantalla(), QString("G"));
        tecleaEn(w.txtDtsLin[1], "60");
        tecleaEn(w.txtDtsLin[0], "#");
        QTest::mouseClick(w.cmdCalculaListado, Qt::LeftButton);
        QCOMPARE(e.cajas().cajas().size(), 0);
        const TablaVistaPrevia& t2 = VistaRecibosPapel().RsVistaPrevia;
        QVERIFY(t2.tabla != primera);
        QVERIFY(!TablasDeBase(t2.base).contains(primera, Qt::CaseInsensitive));
        QCOMPARE(Filas(t2.base, t2.tabla, { "VM_Recno", "TxPts1", "TxPts2", "FechaVto", "TxFechaVto" }),
            (QStringList { "1|" + palabras + QString(8, '#') + "|CENTIMOS " + QString(71, '#') + "|30/04/2009|30 de Abril de 2.009",
                "2|CERO " + QString(55, '#') + "|" + QString(80, '#') + "|30/04/2009|30 de Abril de 2.009",
                "3|SIETE " + QString(54, '#') + "|" + QString(80, '#') + "|30/04/2009|30 de Abril de 2.009",
                "4|MENOS " + palabras + "##|CENTIMOS " + QString(71, '#') + "|30/04/2009|30 de Abril de 2.009" }));
        QCOMPARE(VlrIniNdLetrasEnLin(kListadoRecibo, "00", 1, "G", 0).value_or(0), 60);
        QCOMPARE(VlrIniCaracterRelleno("G"), QString("#"));
        const TablaVistaPrevia segunda = t2;
        QVERIFY(TablasDeBase(segunda.base).contains(segunda.tabla, Qt::CaseInsensitive));
        w.close();
        QVERIFY(!VistaRecibosPapel().RsVistaPrevia.valida());
        QVERIFY(!TablasDeBase(segunda.base).contains(segunda.tabla, Qt::CaseInsensitive));
    }));
    PonAbridorVistaDocto(antes);
}

// F4 on the property and owner fields: the accounts searched from the ledger's prefix
// (every owner of every property while the property is empty), the code of the chosen
// account written into that field alone, a search left without a choice leaving the
// field; in the grid there is nothing to search.
void TstRejillaRecibos::busquedaDeCuentas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    receipts(e, s);
    const Base d = DalVex();
    const auto recno = [&](const QString& cdCt) {
        return ValorUnico(d, "SELECT RECNO FROM " + d.tabla("Cuenta") + " WHERE CdCt = ?", { cdCt }).toLongLong();
    };
    QList<PeticionBusca> pedidas;
    qint64 elegido = 0;
    const Buscador antes = PonBuscador([&](const PeticionBusca& p) {
        pedidas << p;
        return elegido;
    });
    const auto restaura = qScopeGuard([&] { PonBuscador(antes); });
    const QString finca = Mayores().MayorFinca;
    const QString propietario = Mayores().MayorPropietario;
    desdeMenu(
        [&](frmImpreRbosPapel& w) {
            QVERIFY(w.txtCdFin->hasFocus());
            elegido = recno(finca + "012");
            QVERIFY(elegido > 0);
            QTest::keyClick(w.txtCdFin, Qt::Key_F4);
            QCOMPARE(pedidas.size(), 1);
            const PeticionBusca& p = pedidas[0];
            QCOMPARE(QStringList({ p.tabla, p.campos, p.campoOrden, p.tipoCampo, p.operador, p.valorDesde, p.condicion }),
                (QStringList { "Cuenta", "Recno, CdCt, TxCt, CtaSgte, Nif ", "CdCt", "TEXTO", "Like", finca, "" }));
            QCOMPARE(p.conexion.esquema(), d.esquema());
            QCOMPARE(w.txtCdFin->text(), QString("012"));
            QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD 012"));
            QVERIFY(w.txtCdFin->hasFocus());
            w.txtCdPro[0]->setFocus(Qt::TabFocusReason);
            elegido = recno(propietario + "012003");
            QTest::keyClick(w.txtCdPro[0], Qt::Key_F4);
            QCOMPARE(pedidas.last().valorDesde, propietario + "012");
            QCOMPARE(w.txtCdPro[0]->text(), QString("003"));
            QCOMPARE(w.lblTxPro[0]->text(), QString("PROPIETARIO 003"));
            QVERIFY(w.txtCdPro[0]->hasFocus());
            // Nothing chosen: the field stays.
            elegido = 0;
            QTest::keyClick(w.txtCdPro[0], Qt::Key_F4);
            QCOMPARE(pedidas.size(), 3);
            QCOMPARE(w.txtCdPro[0]->text(), QString("003"));
            // With no property, every owner; only the owner field is written.
            w.txtCdFin->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w.txtCdFin, Qt::Key_Backspace);
            QCOMPARE(w.txtCdFin->text(), QString());
            w.txtCdPro[1]->setFocus(Qt::TabFocusReason);
            elegido = recno(propietario + "012007");
            QTest::keyClick(w.txtCdPro[1], Qt::Key_F4);
            QCOMPARE(pedidas.last().valorDesde, propietario);
            QCOMPARE(w.txtCdPro[1]->text(), QString("007"));
            QCOMPARE(w.txtCdFin->text(), QString());
            QVERIFY(w.txtCdPro[1]->hasFocus());
            // In the grid F4 searches nothing.
            w.txtCdFin->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(w.txtCdFin, "012");
            w.txtCdPro[0]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w.txtCdPro[0], Qt::Key_Backspace);
            QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
            QCOMPARE(w.EstadoPantalla(), QString("M"));
            QVERIFY(w.Flex1->hasFocus());
            QVERIFY(!w.cmdBusca->isEnabled());
            QTest::keyClick(w.Flex1, Qt::Key_F4);
            QCOMPARE(pedidas.size(), 4);
        },
        false);
}

// The fields from the keyboard: the property's name line as its code is typed (a code
// with letters in capitals), Enter from field to field on the criteria, the drawer's
// data and the letters per line, the drawer's help lines and capitals, and Enter on the
// fill character printing at once when the print may run, else going back to L1.
void TstRejillaRecibos::enterYMayusculas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    receipts(e, s);
    QVERIFY(AltaFincaRemesa("A1B"));
    QVERIFY(AltaFinca("013"));
    int vistas = 0;
    const AbridorVistaDocto antes
        = PonAbridorVistaDocto([&](const EntradaVistaDocto&, const QString&, const QString&) { ++vistas; });
    const auto restaura = qScopeGuard([&] { PonAbridorVistaDocto(antes); });
    const auto foco = [](QWidget* w) { return QApplication::focusWidget() == w; };
    desdeMenu(
        [&](frmImpreRbosPapel& w) {
            QLineEdit* fin = w.txtCdFin;
            QVERIFY(foco(fin));
            const QList<std::pair<QString, QString>> lineas { { "0", "Finca Inexistente" }, { "1", "Finca Inexistente" },
                { "3", "Cuenta " + Mayores().MayorFinca + "013 INEXISTENTE" }, { "\b", "Finca Inexistente" },
                { "\b\b", "Indicar Codigo Finca" }, { "a1b", "COMUNIDAD A1B" } };
            for (const auto& [teclas, linea] : lineas) {
                teclea(fin, teclas);
                QCOMPARE(w.lblTxFin->text(), linea);
                QCOMPARE(w.lblNormas->text(), linea);
            }
            QCOMPARE(fin->text(), QString("A1B"));
            fin->selectAll();
            teclea(fin, "012");
            QCOMPARE(w.lblTxFin->text(), QString("COMUNIDAD 012"));
            const QList<QWidget*> criterios { fin, w.txtTipLiq, w.txtCdPro[0], w.txtCdPro[1], w.txtFecha[2] };
            for (int i = 0; i + 1 < criterios.size(); ++i) {
                QTest::keyClick(criterios[i], Qt::Key_Return);
                QVERIFY2(foco(criterios[i + 1]), qPrintable(criterios[i + 1]->objectName()));
            }
            QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
            QCOMPARE(w.EstadoPantalla(), QString("M"));
            QTabBar* b = w.sstDatos->tabBar();
            QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(1).center());
            const QStringList ayudas { "Nif del Librador de los Recibos", "Nombre del Librador de los Recibos",
                "Plaza del Librador de los Recibos" };
            const QStringList teclas { "b98765432", "gestoria sl", "sueca" };
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
                QVERIFY(foco(w.txtDtsNif[i]));
                QCOMPARE(w.lblNormas->text(), ayudas[i]);
                QCOMPARE(w.txtDtsNif[i]->selectedText(), w.txtDtsNif[i]->text());
                teclea(w.txtDtsNif[i], teclas[i] + "\r");
                QCOMPARE(w.txtDtsNif[i]->text(), teclas[i].toUpper());
            }
            QVERIFY(foco(w.txtFecha[0]));
            QTest::keyClick(w.txtFecha[0], Qt::Key_Return);
            QVERIFY(foco(w.txtFecha[1]));
            QTest::keyClick(w.txtFecha[1], Qt::Key_Return);
            QVERIFY(foco(w.cmdCasiLista));
            QTest::keyClick(w.cmdCasiLista, Qt::Key_Space);
            QCOMPARE(w.EstadoPantalla(), QString("G"));
            QCOMPARE(VlrIniNombreLibrador("G"), QString("GESTORIA SL"));
            w.txtDtsLin[1]->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            teclea(w.txtDtsLin[1], "19\r");
            QVERIFY(foco(w.txtDtsLin[2]));
            QCOMPARE(w.txtDtsLin[1]->text(), QString("019"));
            QTest::keyClick(w.txtDtsLin[2], Qt::Key_Return);
            QVERIFY(foco(w.txtDtsLin[0]));
            QVERIFY(!w.cmdCalculaListado->isEnabled());
            QTest::keyClick(w.txtDtsLin[0], Qt::Key_Return);
            QVERIFY(foco(w.txtDtsLin[1]));
            QCOMPARE(vistas, 0);
            QCoreApplication::processEvents();
            teclea(w.txtDtsLin[1], "57\r");
            QTest::keyClick(w.txtDtsLin[2], Qt::Key_Return);
            QVERIFY(foco(w.txtDtsLin[0]));
            QVERIFY(w.cmdCalculaListado->isEnabled());
            e.cajas().limpia();
            QTest::keyClick(w.txtDtsLin[0], Qt::Key_Return);
            QCOMPARE(vistas, 1);
            QCOMPARE(e.cajas().cajas().size(), 0);
            QCOMPARE(w.EstadoPantalla(), QString("G"));
        },
        false);
}

QTEST_MAIN(TstRejillaRecibos)
#include "tst_rejillarecibos.moc"
