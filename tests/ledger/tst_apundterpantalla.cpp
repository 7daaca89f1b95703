#include "EntornoPrueba.h"
#include "DosPantallas.h"
#include "PuestoApundter.h"
#include "TextosRecortados.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>

using namespace velmor;
using namespace velmor::prueba;
using namespace velmor::prueba::apundter;

// The entry window's sizes by mode, and on a small screen grown where it stands.
class TstApundterPantalla : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void nuevoDondeEsta();
    void tamanosPorModo();
};

// After New the window takes its lines-mode height where it stands, also on a small
// screen; after Alt+A the cursor is on the new line's account.
void TstApundterPantalla::nuevoDondeEsta()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    QScreen* pantalla = Pantalla(true);
    QVERIFY(pantalla);
    frmApundterAdo w;
    PonEnPantalla(w, pantalla);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint sitio = w.pos();
    lineaTecleada(w, colCdCt);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(w.height(), w.sspPartida->geometry().bottom() + 1 + 30);
    QCOMPARE(w.pos(), sitio);
    QVERIFY(w.Flex1->currentIndex().isValid());
    QCOMPARE(w.Flex1->currentColumn(), w.columna(colCdCt));
}

// The window's sizes and the places of its frames at 96 dots per inch (15 twips a
// pixel, the title band 450 twips): the header's height fixed, the width never under
// the exit frame's right edge and 50, the button frames at the right edge; in lines
// mode the panels follow the lower edge, the grid fills the room above them, and New
// brings the window back at its last lines-mode height.
void TstApundterPantalla::tamanosPorModo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    prepara(e, s);
    frmApundterAdo w;
    PonEnPantalla(w, Pantalla(false));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int banda = 30;
    const int altoCabecera = 945 / 15 + 675 / 15 + banda;
    QCOMPARE(w.size(), QSize(619, altoCabecera));
    // The template code as wide as one letter "W" more than its length.
    QCOMPARE(Constantes().LongCdAs, 2);
    QCOMPARE(w.txtCdAs->width(), w.fontMetrics().horizontalAdvance("WWW"));
    QCOMPARE(w.txtCdAs->maxLength(), 2);
    QCOMPARE(w.frameSaleBusca->geometry(), QRect(619 - 157 - 10, -2, 157, 66));
    QCOMPARE(w.frameBotones->geometry(), QRect(619 - 157 - 10, 63, 159, 45));
    for (QPushButton* b : { w.cmdMnuMntos, w.cmdBusca, w.cmdSalir })
        QCOMPARE(b->size(), QSize(43, 43));

    // Header mode: narrower snaps back to 6885 + 2355 + 50 twips, any height to the
    // fixed one; the button frames follow the right edge.
    w.resize(500, 400);
    QTRY_COMPARE(w.size(), QSize(619, altoCabecera));
    w.resize(900, 400);
    QTRY_COMPARE(w.size(), QSize(900, altoCabecera));
    QCOMPARE(w.frameSaleBusca->x(), 900 - 157 - 10);
    QCOMPARE(w.frameBotones->x(), 900 - 157 - 10);
    QCOMPARE(w.lblTxEjerAnte->width(), 900 - 13);
    QVERIFY(w.Flex1->isHidden() && w.sspPartida->isHidden() && w.sspTotalAsto->isHidden());

    // Lines mode at the design places: the panels' top at 4650 twips, the grid half the
    // hidden notice's height under its top.
    const auto nuevo = [&] {
        QTest::keyClicks(w.txtCdAs, "TT");
        QTest::keyClick(w.txtFeAsto, Qt::Key_Return);
        QVERIFY(!w.fraInicial->isEnabled());
    };
    w.txtCdAs->setFocus();
    nuevo();
    const int panel = w.sspPartida->height();
    QVERIFY(panel >= 1530 / 15);
    const auto lineas = [&](int alto) {
        QTRY_COMPARE(w.size(), QSize(900, alto));
        const int arriba = alto - panel - banda;
        for (QWidget* p : { w.sspPartida, w.sspDtsCta, w.sspContraPartida, w.sspTotalAsto })
            QCOMPARE(p->y(), arriba);
        QCOMPARE(w.Flex1->geometry(),
            QRect((900 - w.Flex1->width()) / 2, 110 + 17 / 2, w.Flex1->width(), arriba - 118 - 3));
        QCOMPARE(w.sspTotalAsto->x(), 900 - w.sspTotalAsto->width() - 10);
        const int derecha = w.sspPartida->geometry().right() + 1;
        QCOMPARE(w.sspContraPartida->x(), derecha + (w.sspTotalAsto->x() - derecha - w.sspContraPartida->width()) / 2);
        QCOMPARE(TextosRecortados(&w), QStringList());
    };
    lineas(310 + panel + banda);
    QCOMPARE(w.sspPartida->x(), 1);
    w.resize(900, 640);
    lineas(640);
    // Below its least height, the notice's top and the title band (1650 + 450 twips),
    // the window stops there: the panels rise over the grid, left without height.
    w.resize(900, 100);
    QTRY_COMPARE(w.size(), QSize(900, 110 + banda));
    for (QWidget* p : { w.sspPartida, w.sspDtsCta, w.sspContraPartida, w.sspTotalAsto })
        QCOMPARE(p->y(), 110 - panel);
    QCOMPARE(w.Flex1->height(), 0);
    w.resize(900, 600);
    lineas(600);

    // Undo goes back to the header's height; New comes back at 600.
    QTest::mouseClick(w.cmdUndo, Qt::LeftButton);
    QVERIFY(w.fraInicial->isEnabled());
    QTRY_COMPARE(w.size(), QSize(900, altoCabecera));
    w.txtCdAs->clear();
    nuevo();
    lineas(600);
}

int main(int argc, char** argv)
{
    return EjecutaEnDosPantallas<TstApundterPantalla>(argc, argv);
}

#include "tst_apundterpantalla.moc"
