/*
 * Drives the balance-settlement window frmBalLiqLis through setText, key presses and clicks, and
 * checks its boxes, labels, messages and the rows left in the database. Each test builds an
 * EntornoPrueba, then a SesionPrueba on one engine, then the PreparaBalLiq data, and only after
 * that does a window come into being. Message boxes pass through e.cajas(): the answers are
 * arranged before the action that raises the boxes, and the texts are read once it returns. The
 * runs that post compare table contents as well as what the window shows.
 */
#include "MuestraActiva.h"
#include "PasaRaton.h"
#include "PruebaBalLiq.h"
#include "accounting/AjustesKum.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmBalLiqLis.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

// The balance-settlement window: its defaults and labels, a run declined, a run
// printed and posted, a posting that fails, and the menu item.
class TstBalLiqVentana : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a _data slot before the test of the same name and runs that test once per row.
    // A slot without its _data partner would run just once, with no row to fetch from.
    void campos_data() { FilasMotor(); }
    void campos();
    void corrida_data() { FilasMotor(); }
    void corrida();
    void falloContabilizacion_data() { FilasMotor(); }
    void falloContabilizacion();
    void listadoFallido_data() { FilasMotor(); }
    void listadoFallido();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
    // No _data slot: it runs once, on the SQLite session that its body names.
    void listaDeModelos();
    void teclasYFoco_data() { FilasMotor(); }
    void teclasYFoco();
    // Rows of its own, one per control. The engine is no column here, since the body fixes SQLite.
    void ayudaAlPasar_data();
    void ayudaAlPasar();
    // Builds its own engine column, because each failing check is crossed with both engines.
    void controlFallido_data();
    void controlFallido();
    void fechaSinTeclear_data() { FilasMotor(); }
    void fechaSinTeclear();
};

namespace
{

// The property, section and period typed in their boxes.
void rellena(frmBalLiqLis& w)
{
    // All four boxes are on the first page. The dates are typed as digits alone, "01012024" for
    // 01/01/2024, as the box puts in the slashes; controlFallido() strips them from its values for
    // the same reason.
    const std::pair<QLineEdit*, const char*> campos[] = { { w.txtCodigo[0], "001" }, { w.txtCodigo[1], "001" },
        { w.txtFecha[0], "01012024" }, { w.txtFecha[1], "31032024" } };
    for (const auto& [c, teclas] : campos) {
        // Focus comes before the keys because the boxes change their content on taking it: an
        // empty date turns to its short form, as fechaSinTeclear() checks. The selection makes the
        // first key replace what the box held.
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, teclas);
    }
}

} // namespace

// Walks one window through a chain of states, so the order matters: each wrong value is put right
// before the next step, and cmdSigue then stops at a later check each time, from the empty date to
// the missing sense and at last to a selection with no movements.
void TstBalLiqVentana::campos()
{
    // The engine of the current row reaches the body as "motor", which the session below is opened
    // on.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    frmBalLiqLis w;
    w.show();
    QCOMPARE(w.windowTitle(), QString("Balance Liquidación en Listado"));
    QCOMPARE(w.txtCodigo[2]->text(), QString("1292"));
    QCOMPARE(w.lblTxCodigo[2]->text(), QString("PERDIDAS Y GANANCIAS"));
    QCOMPARE(w.txtCodigo[3]->text(), QString("4202"));
    QCOMPARE(w.txtCodigo[4]->text(), QString("1172"));
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo 00"));
    // The printer button is a picture.
    QCOMPARE(w.cmdImprePredeter->text(), QString());
    QVERIFY(!w.cmdImprePredeter->icon().isNull());
    QCOMPARE(w.cmdImprePredeter->toolTip(), QString("Selecciona Impresora Predeterminada y sus Propiedades"));
    QCOMPARE(w.lblTxCodigo[0]->text(), QString("Indicar Código Finca"));
    // setText() moves no focus, so these lines show that the label follows the text itself. "002"
    // gives a different text from an empty box, and "001" is put back because the run further down
    // needs a property that passes.
    w.txtCodigo[0]->setText("002");
    QCOMPARE(w.lblTxCodigo[0]->text(), QString("Desaparecida Cuenta Finca 002"));
    w.txtCodigo[0]->setText("001");
    QCOMPARE(w.lblTxCodigo[0]->text(), QString("COMUNIDAD UNO"));
    w.txtCodigo[3]->setText("9");
    QCOMPARE(w.lblTxCodigo[3]->text(), QString("Titulo Mayor «9» INEXISTENTE"));
    // Back to a title that exists; with "9" left in the box the run would stop at this title and
    // not reach the messages expected below.
    w.txtCodigo[3]->setText("4202");
    // Letters are not typed into a code box.
    w.txtCodigo[1]->setFocus();
    w.txtCodigo[1]->clear();
    // Five keys are sent and three stay: "a" and "b" are dropped one by one while 0, 0 and 1 go
    // in, so a refused letter doesn't spoil the digits around it.
    QTest::keyClicks(w.txtCodigo[1], "a0b01");
    QCOMPARE(w.txtCodigo[1]->text(), QString("001"));
    // Asked for once and relied on by every later click of this test: limpia() empties the list of
    // texts but the notices are still accepted afterwards.
    e.cajas().aceptaAvisos();
    w.cmdSigue->click();
    // The whole list is compared, so this also proves that the run stops at its first failed check
    // and shows one message, not one per wrong field.
    QCOMPARE(e.cajas().textos(), QStringList { "La Fecha Inicial «__/__/____» NO ES una fecha lógica" });
    QCOMPARE(w.sstDatos->currentIndex(), 0);
    w.txtFecha[0]->setText("01/01/2024");
    w.txtFecha[1]->setText("31/03/2024");
    // Boxes 2 and 3 are the income pair. With both unticked the check fails and brings page 2 to
    // the front; ticking box 3 alone is then enough to get past it.
    w.chkSentido[2]->setChecked(false);
    w.chkSentido[3]->setChecked(false);
    e.cajas().limpia();
    w.cmdSigue->click();
    QCOMPARE(e.cajas().textos(), QStringList { "Indicar Sentido de los Movimientos de Ingresos" });
    QCOMPARE(w.sstDatos->currentIndex(), 2);
    w.chkSentido[3]->setChecked(true);
    e.cajas().limpia();
    w.cmdPredetermina->click();
    QCOMPARE(e.cajas().textos(), QStringList { "El modelo « 00 » YA ES le predeterminado" });
    e.cajas().limpia();
    w.cmdSigue->click();
    QCOMPARE(e.cajas().textos(), QStringList { "No se ha seleccionado Ningún Movimiento" });
    // An empty selection is a notice and not an end: the window stays open until Salir is clicked.
    QVERIFY(w.isVisible());
    w.cmdSalir->click();
    QVERIFY(!w.isVisible());
}

// 125 movements: the question declined leaves the window as it was; accepted with the
// posting, the community's listing and the owner's two, the posting, and the window
// closed.
void TstBalLiqVentana::corrida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    QVERIFY(Ejecuta(Kum(), "DELETE FROM " + Kum().tabla("Propi") + " WHERE CdPro = '001'"));
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET TxCorre = 'CORREO DOS' WHERE CdPro = '002'"));
    // Every fifth movement, 25 of them, is a credit on the income account and the other 100 are
    // debits on the expense account, each for 1. Months run from 1 to 3 and days from 1 to 28, so
    // each date exists, February included, and falls within the period typed by rellena().
    for (int i = 0; i < 125; ++i)
        QVERIFY(AltaMovtoBalLiq(i % 5 ? "4202001" : "1172001", QDate(2024, 1 + i % 3, 1 + i % 28), "1", i % 5 ? "D" : "H"));
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("ventana.pdf"));
    frmBalLiqLis w;
    w.show();
    rellena(w);
    const QString q = "¿Rellena Comodo con 125 Movimientos y Confecciona su Listado?";
    // The answer must be waiting before the click, since the click returns only after the question
    // has been shown and answered.
    e.cajas().no();
    w.cmdSigue->click();
    QCOMPARE(e.cajas().textos(), QStringList { q });
    // Framed by six line breaks each side, the question as its title, No the default.
    const Caja pregunta = e.cajas().cajas().first();
    QCOMPARE(pregunta.titulo, q);
    QCOMPARE(pregunta.texto, QString("\r\n").repeated(6) + q + QString("\r\n").repeated(6));
    QCOMPARE(pregunta.estilo, int(vbYesNo) + int(vbQuestion) + int(vbDefaultButton2));
    QCOMPARE(w.lblNormas->text(), q);
    QVERIFY(w.isVisible());
    // Nothing was listed on declining. The boxes keep their values too, which lets the second
    // click below run without filling them again.
    QVERIFY(w.Documentos.isEmpty());
    w.chkConta->setChecked(true);
    // Clears the declined question from the record, so that first() below is the question of the
    // second run.
    e.cajas().limpia();
    e.cajas().si();
    e.cajas().aceptaAvisos();
    w.cmdSigue->click();
    QCOMPARE(e.cajas().textos().first(), q);
    QVERIFY(e.cajas().textos().contains("Proceso Finalizado sin detectar errores"));
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The window is a local object and closing it doesn't destroy it, so its documents and
    // balances can still be read here.
    QStringList quienes;
    for (const DocumentoBalLiq& d : w.Documentos)
        quienes << d.deQuien;
    QCOMPARE(quienes, (QStringList { "F", "P", "C" }));
    // Income less expenses: 25 credits of 1 minus 100 debits of 1 gives -75. The loss shows up
    // below as a single debit of 75 on 1292001.
    QCOMPARE(w.Saldos.SldPeri, *Importe::deTexto("-75"));
    // Twice the 125 movements selected. listadoFallido() keeps the same proportion, 4 rows for 2
    // movements.
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CSiCan = 'C'"), 250);
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdCt = '1292001' AND DoH = 'D' AND Pts = 75"), 1);
    QVERIFY(QFileInfo(dir.filePath("ventana.pdf")).size() > 0);
    // The result title is kept for the next opening.
    QCOMPARE(VlrIniMayorPGBalLiq("G"), QString("1292"));
}

// A posting that fails rolls back and frees the semaphore; the window closes all the
// same.
void TstBalLiqVentana::falloContabilizacion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    QVERIFY(AltaMovtoBalLiq("4202001", QDate(2024, 2, 10), "12", "D"));
    // 1292001 is the account that takes the result, as corrida() shows. Refusing its insertion
    // makes the posting fail although the selection and the question have gone through.
    QVERIFY(FallaInsercion(DalVex(), "Movtos", "CdCt", "1292001"));
    // Taken after the movement and the forced failure are in place and before the window runs, so
    // any difference found later comes from the posting. SemaDalVex is among the tables because a
    // semaphore left taken must show up as a difference.
    const QStringList antes = Foto(DalVex(), { "Movtos", "ContarDalVex", "SubCta24", "SemaDalVex" });
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("fallo.pdf"));
    frmBalLiqLis w;
    w.show();
    rellena(w);
    w.chkConta->setFocus();
    // Ticked from the keyboard here, where corrida() calls setChecked(). The check that follows
    // makes sure the posting is really asked for; without the tick nothing would be posted and the
    // unchanged tables would prove nothing.
    QTest::keyClick(w.chkConta, Qt::Key_Space);
    QVERIFY(w.chkConta->isChecked());
    e.cajas().si();
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QVERIFY(!e.cajas().textos().contains("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Foto(DalVex(), { "Movtos", "ContarDalVex", "SubCta24", "SemaDalVex" }), antes);
    QVERIFY(!w.isVisible());
}

// A listing that could not be printed: its failure is told, the settlement is posted
// with no further question and the window closes.
void TstBalLiqVentana::listadoFallido()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    QVERIFY(AltaMovtoBalLiq("4202001", QDate(2024, 2, 10), "12", "D"));
    QVERIFY(AltaMovtoBalLiq("1172001", QDate(2024, 3, 5), "4", "H"));
    QTemporaryDir dir;
    // A folder that does not exist: every listing fails.
    ImpresoraPrograma().setOutputFileName(dir.filePath("falta/listado.pdf"));
    frmBalLiqLis w;
    w.show();
    rellena(w);
    w.chkConta->setFocus();
    QTest::keyClick(w.chkConta, Qt::Key_Space);
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    // The printer object outlives this test, so the path into the missing folder is taken off it
    // before any check can return early.
    ImpresoraPrograma().setOutputFileName(QString());
    // The one "yes" arranged was used up. Together with the count of questions below, this shows
    // that the failed listing asked for no answer of its own.
    QCOMPARE(e.cajas().pendientes(), 0);
    const QStringList textos = e.cajas().textos();
    // The selection's question is the only one.
    int preguntas = 0;
    // The low three bits of the style hold the set of buttons. The question is 4 + 32 + 256 = 292,
    // and 292 & 7 gives 4, vbYesNo; a notice with vbInformation, 64, gives 0 and isn't counted.
    for (const Caja& c : e.cajas().cajas())
        preguntas += (c.estilo & 7) == vbYesNo;
    QCOMPARE(preguntas, 1);
    QCOMPARE(textos.first(), QString("¿Rellena Comodo con 2 Movimientos y Confecciona su Listado?"));
    QVERIFY2(textos.join('\n').contains("Error de impresora: no se ha podido imprimir"), qPrintable(textos.join('\n')));
    QCOMPARE(textos.last(), QString("Proceso Finalizado sin detectar errores"));
    // Both movements were settled, two rows for each, although no listing came out.
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CSiCan = 'C'"), 4);
    QVERIFY(!w.isVisible());
    QVERIFY(!QFileInfo::exists(dir.filePath("falta")));
}

// The menu item asks for the permission of the program "BalLiqLis" first.
void TstBalLiqVentana::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QAction* a = principal.accion("mnuBalanLiqui(1)");
    QVERIFY(a && a->isEnabled());
    QStringList vistas;
    QTimer reloj;
    // The menu opens the window and doesn't return until it is closed, so nothing after trigger()
    // could close it. The timer keeps firing meanwhile, finds the visible window, notes its title
    // and model and clicks Salir.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmBalLiqLis*>(v); w && w->isVisible()) {
                vistas << w->windowTitle() << w->cmbModelo->currentText();
                w->cmdSalir->click();
            }
    });
    // Has to be running before the action is triggered; otherwise the second trigger() would wait
    // for ever on an open window.
    reloj.start(10);
    // A user with no row in Autoriza yet, so the first attempt ends at the notice and the timer
    // finds no window.
    Estado().KeyUsuActivo = "PEPE";
    e.cajas().aceptaAvisos();
    a->trigger();
    QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
    QVERIFY(vistas.isEmpty());
    const Base& v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v,
        "INSERT INTO " + v.tabla("Autoriza")
            + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, 'PEPE', 'BalLiqLis', '')",
        { Estado().CodigoAplicacion(), Estado().KeyEmpActiva }));
    // The same action again with only the row added: the permission is looked up at each trigger
    // and not once when the menu is built. The list of two texts below means the window was seen a
    // single time.
    a->trigger();
    reloj.stop();
    QCOMPARE(vistas, (QStringList { "Balance Liquidación en Listado", "00" }));
}

// The model list drops down on taking the focus; Delete in it leaves no model, Enter
// takes the model shown and goes on to "Calcula y Lista".
void TstBalLiqVentana::listaDeModelos()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBalLiq(e, s));
    frmBalLiqLis w;
    w.show();
    // Focus events reach the combo box only in an active window, and the list drops down because
    // of them.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.sstDatos->setCurrentIndex(3);
    w.cmbModelo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.cmbModelo->view()->isVisible());
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    // The keys go to the drop-down view, which takes the keyboard while it is open, and not to the
    // combo box.
    QTest::keyClick(w.cmbModelo->view(), Qt::Key_Delete);
    QTRY_VERIFY(!w.cmbModelo->view()->isVisible());
    QCOMPARE(w.cmbModelo->currentIndex(), -1);
    QCOMPARE(w.cmdPredetermina->text(), QString("Predetermina Modelo ¿?"));

    // The combo box must lose the focus first: setFocus() on a widget that already has it sends no
    // event, and the list wouldn't open again.
    w.opcOrden[0]->setFocus(Qt::TabFocusReason);
    w.cmbModelo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.cmbModelo->view()->isVisible());
    QTest::keyClick(w.cmbModelo->view(), Qt::Key_Return);
    QTRY_VERIFY(!w.cmbModelo->view()->isVisible());
    QCOMPARE(w.cmbModelo->currentText(), QString("00"));
    // Waited for, as the focus may move only after the list has closed and pending events have
    // run.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cmdSigue));
    QCOMPARE(e.cajas().textos(), QStringList());
}

// The window walked from the keyboard: Enter moves from box to box across the pages,
// a key on a state or sense box moves on, and Escape restores a changed code before
// it leaves for Salir.
void TstBalLiqVentana::teclasYFoco()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    frmBalLiqLis w;
    QVERIFY(MuestraActiva(w));
    QVERIFY(w.txtCodigo[0]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    QVERIFY(w.cmdBusca->isEnabled());
    // Escape on a changed code: the box as when it took the focus, its help included.
    QTest::keyClicks(w.txtCodigo[0], "5");
    QCOMPARE(w.lblNormas->text(), QString("Completar Código Finca"));
    QTest::keyClick(w.txtCodigo[0], Qt::Key_Escape);
    QCOMPARE(w.txtCodigo[0]->text(), QString());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Finca"));
    QTest::keyClicks(w.txtCodigo[0], "001");
    QCOMPARE(w.lblTxCodigo[0]->text(), QString("COMUNIDAD UNO"));
    QTest::keyClick(w.txtCodigo[0], Qt::Key_Return);
    QVERIFY(w.txtCodigo[1]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Código de la Sección"));
    QTest::keyClick(w.txtCodigo[1], Qt::Key_Return);
    QVERIFY(w.txtCodigo[2]->hasFocus());
    // The selection is made after the focus event, once pending events run. It has to be there
    // before the next key, or "9" would be added to "1292" instead of replacing it.
    QCoreApplication::processEvents();
    QCOMPARE(w.txtCodigo[2]->selectedText(), QString("1292"));
    QTest::keyClicks(w.txtCodigo[2], "9");
    QCOMPARE(w.txtCodigo[2]->text(), QString("9"));
    QCOMPARE(w.lblNormas->text(), QString("Completar Código Cuenta Perdidas y Ganancias"));
    QTest::keyClick(w.txtCodigo[2], Qt::Key_Escape);
    QCOMPARE(w.txtCodigo[2]->text(), QString("1292"));
    QCOMPARE(w.lblTxCodigo[2]->text(), QString("PERDIDAS Y GANANCIAS"));
    QCOMPARE(w.lblNormas->text(), QString("Indicar Mayor Perdidas y Ganancias"));
    QVERIFY(w.txtCodigo[2]->hasFocus());
    QTRY_COMPARE(w.txtCodigo[2]->selectedText(), QString("1292"));
    QTest::keyClick(w.txtCodigo[2], Qt::Key_Return);
    // The posting box isn't shown in every session. When it is hidden, Enter goes straight from
    // the title to the first date, so the walk picks its next stop from what is visible.
    QWidget* trasMayor = w.chkConta->isVisible() ? static_cast<QWidget*>(w.chkConta) : w.txtFecha[0];
    QVERIFY(trasMayor->hasFocus());
    if (trasMayor == w.chkConta)
        QTest::keyClick(w.chkConta, Qt::Key_Return);
    QVERIFY(w.txtFecha[0]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Indicar Fecha DESDE de los Movimientos a incluir"));
    QTest::keyClick(w.txtFecha[0], Qt::Key_Return);
    QVERIFY(w.txtFecha[1]->hasFocus());
    // The last box of a page: Enter turns to the next page and puts the focus on its first code.
    // The same happens after sense box 1, and after box 3, which ends on the model page. The dates
    // are still empty here, so moving on doesn't depend on the checks of the run.
    QTest::keyClick(w.txtFecha[1], Qt::Key_Return);
    QCOMPARE(w.sstDatos->currentIndex(), 1);
    QVERIFY(w.txtCodigo[3]->hasFocus());
    QTest::keyClick(w.txtCodigo[3], Qt::Key_Return);
    QVERIFY(w.chkEstado[0]->hasFocus());
    QCOMPARE(w.lblNormas->text(), QString("Movimientos Gastos Pendientes"));
    // Space, a letter and Enter are each tried on a box of this group, as any of them has to move
    // the focus on.
    QTest::keyClick(w.chkEstado[0], Qt::Key_Space);
    QVERIFY(w.chkEstado[1]->hasFocus());
    QTest::keyClick(w.chkEstado[1], Qt::Key_A);
    QVERIFY(w.chkSentido[0]->hasFocus());
    QTest::keyClick(w.chkSentido[0], Qt::Key_Return);
    QVERIFY(w.chkSentido[1]->hasFocus());
    QTest::keyClick(w.chkSentido[1], Qt::Key_Return);
    QCOMPARE(w.sstDatos->currentIndex(), 2);
    QVERIFY(w.txtCodigo[4]->hasFocus());
    QTest::keyClick(w.txtCodigo[4], Qt::Key_Return);
    QVERIFY(w.chkEstado[2]->hasFocus());
    QTest::keyClick(w.chkEstado[2], Qt::Key_Return);
    QVERIFY(w.chkEstado[3]->hasFocus());
    QTest::keyClick(w.chkEstado[3], Qt::Key_Return);
    QVERIFY(w.chkSentido[2]->hasFocus());
    QTest::keyClick(w.chkSentido[2], Qt::Key_Return);
    QVERIFY(w.chkSentido[3]->hasFocus());
    QTest::keyClick(w.chkSentido[3], Qt::Key_Return);
    QCOMPARE(w.sstDatos->currentIndex(), 3);
    // Escape in an unchanged code leaves for Salir.
    w.sstDatos->setCurrentIndex(0);
    // Coming back to the page gives the code the focus anew. "001" now counts as its starting
    // value, so Escape finds nothing to restore and goes to Salir at once.
    QVERIFY(w.txtCodigo[0]->hasFocus());
    QTest::keyClick(w.txtCodigo[0], Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
}

// The pointer over a code box or the designer's button writes its help.
void TstBalLiqVentana::ayudaAlPasar_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("ayuda");
    // The texts are those of the pointer, not always those of the focus: the property reads
    // "Indicar Código Finca" here and "Indicar Código de la Finca" when its box takes the focus.
    QTest::newRow("finca") << "txtCodigo0" << 0 << "Indicar Código Finca";
    QTest::newRow("seccion") << "txtCodigo1" << 0 << "Indicar Código Sección";
    QTest::newRow("perdidas") << "txtCodigo2" << 0 << "Indicar Mayor Perdidas y Ganancias";
    QTest::newRow("gastos") << "txtCodigo3" << 1 << "Indicar Mayor de Gastos";
    QTest::newRow("ingresos") << "txtCodigo4" << 2 << "Indicar Mayor de Ingresos";
    QTest::newRow("configurador") << "cmdConfigLista" << 3 << "Modifica, Anula o Genera un Modelo";
}

// Brings the control's page to the front first, as a control on a hidden page isn't visible and
// the pointer couldn't pass over it.
void TstBalLiqVentana::ayudaAlPasar()
{
    QFETCH(QString, control);
    QFETCH(int, pagina);
    QFETCH(QString, ayuda);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBalLiq(e, s));
    frmBalLiqLis w;
    QVERIFY(MuestraActiva(w));
    w.sstDatos->setCurrentIndex(pagina);
    auto* c = w.findChild<QWidget*>(control);
    QVERIFY(c && c->isVisible());
    // Emptied so that the text checked can only come from the pointer. For txtCodigo2 the focus
    // writes the very same help, and a leftover would pass for a good result.
    w.lblNormas->clear();
    PasaRaton(c);
    QCOMPARE(w.lblNormas->text(), ayuda);
}

// A check that fails, the run started from another page: its message once, its page in
// front and the focus on its field.
void TstBalLiqVentana::controlFallido_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("pagina");
    // Each row breaks one check on top of the good values of rellena(). For instance 01/04/2024 is
    // the first of a month, so it passes that check and fails only for being later than
    // 31/03/2024.
    const struct {
        const char* campo;
        const char* valor;
        const char* mensaje;
        int pagina;
    } casos[] = {
        { "txtCodigo0", "009", "Finca «009» INEXISTENTE", 0 },
        { "txtCodigo0", "002", "Cuenta Finca 002INEXISTENTE", 0 },
        { "txtCodigo1", "", "Sección «» INEXISTENTE", 0 },
        { "txtFecha0", "02/01/2024", "La Fecha Inicial «02/01/2024» NO ES DÍA UNO", 0 },
        { "txtFecha1", "30/03/2024", "La Fecha Final «30/03/2024» NO ES FIN DE MES", 0 },
        { "txtFecha0", "01/04/2024", "La Fecha Inicial ES POSTERIOR a la Fecha Final", 0 },
        { "txtCodigo3", "77", "Titulo Mayor «77» INEXISTENTE", 1 },
        { "chkEstado0", "", "Indicar Estado de los Movimientos de Gastos", 1 },
        { "chkSentido2", "", "Indicar Sentido de los Movimientos de Ingresos", 2 },
    };
    // Nine cases on two engines make 18 rows, each named after its engine, field and value.
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const auto& c : casos)
            QTest::addRow("%s %s %s", nombre, c.campo, c.valor) << int(m) << QString(c.campo) << QString(c.valor)
                                                               << QString::fromUtf8(c.mensaje) << c.pagina;
}

// Fills the window with valid data, spoils one field and starts the run from page 3. No movements
// are added, as the run must stop before it selects any.
void TstBalLiqVentana::controlFallido()
{
    VELMOR_MOTOR();
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensaje);
    QFETCH(int, pagina);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    frmBalLiqLis w;
    QVERIFY(MuestraActiva(w));
    rellena(w);
    // The type decides the branch: a name belonging to a check box gives null here and falls to
    // the else.
    if (auto* c = w.findChild<QLineEdit*>(campo)) {
        c->setFocus();
        c->selectAll();
        // Typing an empty text would send no key and leave the good value in place, so the
        // selected content is deleted instead.
        if (valor.isEmpty())
            QTest::keyClick(c, Qt::Key_Backspace);
        else
            QTest::keyClicks(c, QString(valor).remove('/'));
    } else {
        // The ticked box of its pair: unticked, neither counts.
        QCheckBox* b = w.findChild<QCheckBox*>(campo);
        QVERIFY(b);
        // The digit that ends the name is the index, and the partner is the next one: chkSentido2
        // gives 2 and so box 3. A row must therefore name the first box of its pair, 0 or 2.
        const int n = campo.right(1).toInt();
        QCheckBox* otra = campo.startsWith("chkEstado") ? w.chkEstado[n + 1] : w.chkSentido[n + 1];
        b->setChecked(false);
        otra->setChecked(false);
    }
    // No row expects page 3, so the page found afterwards must have been brought forward by the
    // failed check.
    w.sstDatos->setCurrentIndex(3);
    e.cajas().aceptaAvisos();
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
    QCOMPARE(w.sstDatos->currentIndex(), pagina);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), campo);
}

// A date box never typed into: the short empty date while it has the focus and the
// long one after; no search there; Escape unchanged leaves for Salir.
void TstBalLiqVentana::fechaSinTeclear()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBalLiq(e, s));
    frmBalLiqLis w;
    QVERIFY(MuestraActiva(w));
    QCOMPARE(w.txtFecha[0]->text(), QString("__/__/____"));
    w.txtFecha[0]->setFocus();
    QCOMPARE(w.txtFecha[0]->text(), QString("__/__/__"));
    QVERIFY(!w.cmdBusca->isEnabled());
    // F4 must do nothing in a date: the focus stays and no box appears, in keeping with the
    // disabled search button.
    QTest::keyClick(w.txtFecha[0], Qt::Key_F4);
    QVERIFY(w.txtFecha[0]->hasFocus());
    QCOMPARE(e.cajas().textos(), QStringList());
    // Enter leaves an empty date without complaint; it is the run that rejects it, as campos()
    // shows.
    QTest::keyClick(w.txtFecha[0], Qt::Key_Return);
    QVERIFY(w.txtFecha[1]->hasFocus());
    QCOMPARE(w.txtFecha[0]->text(), QString("__/__/____"));
    QTest::keyClick(w.txtFecha[1], Qt::Key_Escape);
    QVERIFY(w.cmdSalir->hasFocus());
    QCOMPARE(w.txtFecha[1]->text(), QString("__/__/____"));
}

// Supplies main() with a QApplication and runs the private slots. The class has Q_OBJECT and is
// declared in a .cpp, so its moc output has to be included below, after the class, for the program
// to link.
QTEST_MAIN(TstBalLiqVentana)
#include "tst_balliqventana.moc"
