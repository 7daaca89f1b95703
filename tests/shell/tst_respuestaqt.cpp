#include "core/Mensajes.h"
#include "shell/RespuestaQt.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace velmor;

class TstRespuestaQt : public QObject {
    Q_OBJECT
private slots:
    void enterRespondeNo();
    void avisoSoloAceptar();
};

void TstRespuestaQt::enterRespondeNo()
{
    Caja c{QStringLiteral("T"), SaltosDeLinea(6) + "¿Seguro?" + SaltosDeLinea(5), 292};
    std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(c));
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->buttons().size(), 2);
    box->open();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTest::keyClick(box.get(), Qt::Key_Return);
    QCOMPARE(RespuestaQt::respuesta(*box), int(vbNo));
}

void TstRespuestaQt::avisoSoloAceptar()
{
    Caja c{QStringLiteral("T"), QStringLiteral("x"), 48};
    std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(c));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->windowTitle(), QStringLiteral("T"));
}

QTEST_MAIN(TstRespuestaQt)
#include "tst_respuestaqt.moc"
