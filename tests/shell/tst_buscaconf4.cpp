/*
 * Drives a window of two line edits and a button, with one edit registered in BuscaConF4. While
 * that edit has the focus the button is enabled and its Tag holds the edit's object name; with the
 * focus in the other edit the button is disabled and F4 clicks nothing.
 */
#include "shell/BuscaConF4.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace velmor;

class TstBuscaConF4 : public QObject {
    Q_OBJECT
private slots:
    void f4EnUnCampoDeCodigo();
};

void TstBuscaConF4::f4EnUnCampoDeCodigo()
{
    QWidget ventana;
    auto* codigo = new QLineEdit(&ventana);
    codigo->setObjectName(QStringLiteral("txtCdCt"));
    auto* nombre = new QLineEdit(&ventana);
    auto* buscar = new QPushButton(&ventana);
    auto* caja = new QVBoxLayout(&ventana);
    for (QWidget* w : {static_cast<QWidget*>(codigo), static_cast<QWidget*>(nombre), static_cast<QWidget*>(buscar)})
        caja->addWidget(w);
    BuscaConF4 f4(&ventana, buscar);
    f4.anadeCampo(codigo);
    QStringList pulsado;
    // Tag is copied at the moment of the click, so the list shows both that F4 clicked once and
    // that Tag was already filled.
    connect(buscar, &QPushButton::clicked, [&] { pulsado << buscar->property("Tag").toString(); });
    ventana.show();
    ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));

    nombre->setFocus();
    QTRY_VERIFY(nombre->hasFocus());
    QVERIFY(!buscar->isEnabled());
    QTest::keyClick(nombre, Qt::Key_F4);
    QVERIFY(pulsado.isEmpty());

    codigo->setFocus();
    QTRY_VERIFY(codigo->hasFocus());
    QVERIFY(buscar->isEnabled());
    QTest::keyClick(codigo, Qt::Key_F4);
    QCOMPARE(pulsado, QStringList{"txtCdCt"});

    nombre->setFocus();
    QTRY_VERIFY(!buscar->isEnabled());
    QVERIFY(buscar->property("Tag").toString().isEmpty());
}

QTEST_MAIN(TstBuscaConF4)
#include "tst_buscaconf4.moc"
