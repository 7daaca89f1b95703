/*
 * Types into the date fields of three remittance windows and checks what each field keeps and
 * where the focus goes. Each row names a window, a field, the way of entering it, the keys, the
 * text expected on leaving and the next control. The test finds the field by object name, so one
 * body serves every window.
 */
#include "EntornoPrueba.h"
#include "PruebaRemesas.h"
#include "receipts/frmConfecDkBanco.h"
#include "receipts/frmRboDvBanco.h"
#include "receipts/frmSelecRbosBanco.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace velmor;
using namespace velmor::prueba;

// The date fields of the remittance windows: digits typed as in every date field.
class TstFechasRemesa : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void fechas_data();
    void fechas();
};

void TstFechasRemesa::fechas_data()
{
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("conRaton");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("alSalir");
    QTest::addColumn<QString>("siguiente");
    QTest::newRow("selección desde, clic") << "sel" << "txtFecha0" << true << "01102025" << "01/10/2025" << "txtFecha1";
    // A typed slash is accepted, and the two-digit year 25 becomes 2025.
    QTest::newRow("selección hasta") << "sel" << "txtFecha1" << false << "3110/25" << "31/10/2025" << "txtCdDo";
    QTest::newRow("selección, letras") << "sel" << "txtFecha0" << false << "a1b" << "__/__/____" << "txtFecha1";
    QTest::newRow("remesa, fecha del asiento") << "remesa" << "txtFeDoc" << false << "15032024" << "15/03/2024" << "txtTxCo";
    // Four digits are no full date, so the field returns to the empty mask, yet Enter still moves
    // on.
    QTest::newRow("devolución, día") << "devolucion" << "txtFeDoc" << false << "1503" << "__/__/____" << "cmdCambiaFile";
    QTest::newRow("devolución, ocho cifras") << "devolucion" << "txtFeDoc" << false << "15032024" << "15/03/2024" << "cmdCambiaFile";
}

// Digits typed with or without the text selected make the date; Enter moves on; only a
// date or the empty mask stays on leaving.
void TstFechasRemesa::fechas()
{
    QFETCH(QString, ventana);
    QFETCH(QString, campo);
    QFETCH(bool, conRaton);
    QFETCH(QString, teclas);
    QFETCH(QString, alSalir);
    QFETCH(QString, siguiente);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaRemesas(e, s));
    e.cajas().aceptaAvisos();
    // Declared after e and s, so the window is destroyed before the session it uses.
    std::unique_ptr<QWidget> w;
    if (ventana == "remesa")
        w.reset(new frmConfecDkBanco);
    else if (ventana == "devolucion")
        w.reset(new frmRboDvBanco);
    else
        w.reset(new frmSelecRbosBanco);
    w->show();
    w->activateWindow();
    // Without an active window the field would not get the focus.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* c = w->findChild<QLineEdit*>(campo);
    QVERIFY(c);
    // Entered with a click, as with the keys, the text is wholly selected.
    if (conRaton)
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 4, c->height() / 2));
    else
        c->setFocus();
    // The selection matters because the first key typed then replaces the whole mask.
    QVERIFY(c->hasSelectedText());
    QCOMPARE(c->selectedText(), c->text());
    QVERIFY(c->hasFocus());
    QTest::keyClicks(c, teclas);
    QTest::keyClick(c, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), siguiente);
    // Read after Enter has moved the focus, since incomplete text is cleared on leaving.
    QCOMPARE(c->text(), alSalir);
    // Enter must move on without closing the window.
    QVERIFY(w->isVisible());
}

QTEST_MAIN(TstFechasRemesa)
#include "tst_fechasremesa.moc"
