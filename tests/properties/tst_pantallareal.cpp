// The concept window under a real window system (a private X server): a modal box
// takes the activation away and the window gets it back only afterwards.

#include "PruebaKum.h"
#include "properties/frmConcpto.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Shows a real top-level window for every box, waits until it has the activation,
// closes it and answers what the test's script says.
class CajaQueActiva : public Responder
{
public:
    explicit CajaQueActiva(RespuestaGuion& guion)
        : m_guion(guion)
        , m_anterior(PonResponder(this))
    {
    }
    ~CajaQueActiva() override { PonResponder(m_anterior); }

    int muestra(const Caja& caja) override
    {
        QWidget caja_;
        caja_.setWindowTitle(caja.titulo);
        caja_.resize(300, 100);
        caja_.show();
        caja_.activateWindow();
        m_activada = QTest::qWaitForWindowActive(&caja_);
        caja_.hide();
        return m_guion.muestra(caja);
    }
    QString pide(const Entrada& entrada) override { return m_guion.pide(entrada); }
    bool activada() const { return m_activada; }

private:
    RespuestaGuion& m_guion;
    Responder* m_anterior;
    bool m_activada = false;
};

} // namespace

class TstPantallaReal : public QObject
{
    Q_OBJECT
private slots:
    void conceptosTrasGrabar();
};

void TstPantallaReal::conceptosTrasGrabar()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    QVERIFY(AltaFinca("001", 1));
    QVERIFY(AltaCuentaFinca("001", "COMUNIDAD PRUEBA"));
    QVERIFY(AltaColumna("001", 1, "General", "100"));
    QVERIFY(AltaConcepto("001", "BA", 1, "Banco liq"));

    frmConcpto w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::keyClick(w.txtCdFin, Qt::Key_Return);
    QVERIFY(w.Flex1->rowCount() > 0);
    QVERIFY(!w.txtCdFin->isEnabled());
    // A new name for the concept BA.
    int ba = -1;
    for (int f = 0; f < w.Flex1->rowCount(); ++f)
        if (w.Flex1->item(f, ColCdCo) && w.Flex1->item(f, ColCdCo)->text() == "BA")
            ba = f;
    QVERIFY(ba >= 0);
    QTableWidgetItem* nombre = w.Flex1->item(ba, ColTxCoKUM);
    w.Flex1->scrollToItem(nombre);
    QTest::mouseClick(w.Flex1->viewport(), Qt::LeftButton, {}, w.Flex1->visualItemRect(nombre).center());
    QTest::keyClicks(w.Flex1, "banco");
    QVERIFY(w.cmdGraba->isEnabled());

    CajaQueActiva cajas(e.cajas());
    e.cajas().si();
    QTest::mouseClick(w.cmdGraba, Qt::LeftButton);
    QCOMPARE(e.cajas().textos(), QStringList { "Permiso para Grabar los Conceptos\r\n\r\n\r\n\r\n\r\n"
                                               "  Pulsar 'Si' para Grabar.\r\n  Pulsar 'No' para Continuar" });
    QVERIFY(cajas.activada());

    // Back at the property code with the grid empty, once the window is active again.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.txtCdFin->hasFocus());
    QCOMPARE(w.Flex1->rowCount(), 0);
    QVERIFY(w.txtCdFin->isEnabled());
    QVERIFY(w.cmdSalir->isEnabled());
    QVERIFY(!w.cmdGraba->isEnabled());
    QVERIFY(!w.cmdUndo->isEnabled());
}

QTEST_MAIN(TstPantallaReal)
#include "tst_pantallareal.moc"
