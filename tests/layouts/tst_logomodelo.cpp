#include "PruebaListaTbq.h"
#include "core/Estado.h"
#include "core/FunUbicaciones.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/PintaLogoModelo.h"

#include <QDir>
#include <QPainter>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The logo of a model: which picture, where and how large, painted on a sheet picture
// of one pixel per 10 twips.
class TstLogoModelo : public QObject
{
    Q_OBJECT
private slots:
    void logo_data();
    void logo();
};

namespace
{

void imagen(const QString& fichero, Qt::GlobalColor color)
{
    QDir().mkpath(QFileInfo(fichero).path());
    QImage i(30, 20, QImage::Format_RGB32);
    i.fill(color);
    QVERIFY(i.save(fichero, "PNG"));
}

} // namespace

void TstLogoModelo::logo_data()
{
    QTest::addColumn<QVariant>("txLin");
    QTest::addColumn<QVariant>("top");
    QTest::addColumn<QVariant>("ancho");
    QTest::addColumn<int>("desplazamiento");
    QTest::addColumn<QRect>("caja"); // pixels; empty: nothing painted
    QTest::addColumn<QColor>("color");
    const QRect enSuSitio(20, 30 + 100, 50, 40);
    QTest::newRow("company logo") << QVariant() << QVariant(300) << QVariant(500) << 1000 << enSuSitio
                                  << QColor(Qt::blue);
    QTest::newRow("drive letter added") << QVariant(":\\Velmor.Win\\LogosEmp\\otro.png") << QVariant(300)
                                        << QVariant(500) << 1000 << enSuSitio << QColor(Qt::red);
    QTest::newRow("full path") << QVariant("D:\\Velmor.Win\\LogosEmp\\otro.png") << QVariant(300) << QVariant(500)
                               << 1000 << enSuSitio << QColor(Qt::red);
    QTest::newRow("missing file: company logo") << QVariant("D:\\Velmor.Win\\LogosEmp\\nada.png") << QVariant(300)
                                                << QVariant(500) << 1000 << enSuSitio << QColor(Qt::blue);
    // A full path is used as it is, wherever it points.
    QTest::newRow("outside the logos folder") << QVariant("D:\\Velmor.Win\\secreto.png") << QVariant(300)
                                              << QVariant(500) << 1000 << enSuSitio << QColor(Qt::green);
    QTest::newRow("climbing out") << QVariant("D:\\Velmor.Win\\LogosEmp\\..\\secreto.png") << QVariant(300)
                                  << QVariant(500) << 1000 << enSuSitio << QColor(Qt::green);
    QTest::newRow("Null top: top of the sheet, no offset") << QVariant() << QVariant() << QVariant(500) << 1000
                                                           << QRect(20, 0, 50, 40) << QColor(Qt::blue);
    // 30 x 20 pixels at 96 dpi: 450 x 300 twips.
    QTest::newRow("Null size: the picture's own") << QVariant() << QVariant(300) << QVariant() << 0
                                                  << QRect(20, 30, 45, 30) << QColor(Qt::blue);
}

void TstLogoModelo::logo()
{
    QFETCH(QVariant, txLin);
    QFETCH(QVariant, top);
    QFETCH(QVariant, ancho);
    QFETCH(int, desplazamiento);
    QFETCH(QRect, caja);
    QFETCH(QColor, color);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoListas(e, s);
    const QString raiz = RutaLocal(QStringLiteral("D:\\Velmor.Win\\"));
    QImage empresa(30, 20, QImage::Format_RGB32);
    empresa.fill(Qt::blue);
    empresa.setDotsPerMeterX(3780); // 96 dpi
    empresa.setDotsPerMeterY(3780);
    QDir().mkpath(raiz + "LogosEmp");
    QVERIFY(empresa.save(raiz + "LogosEmp/PRUEBA", "PNG"));
    imagen(raiz + "LogosEmp/otro.png", Qt::red);
    imagen(raiz + "secreto.png", Qt::green);

    QImage hoja(300, 300, QImage::Format_RGB32);
    hoja.fill(Qt::white);
    {
        QPainter p(&hoja);
        LienzoTwips l(&p, 0.1);
        RecnoLogo() = 0;
        QVERIFY(PintaLogoModelo(l, desplazamiento));
        RecnoLogo() = qint32(FilaModelo("FraHonor", "00", 999, "I", {}, txLin, "S", 0, top, 200, ancho,
            ancho.isNull() ? QVariant() : QVariant(400)));
        QVERIFY(PintaLogoModelo(l, desplazamiento));
    }
    QCOMPARE(hoja.pixelColor(caja.center()), color);
    QCOMPARE(hoja.pixelColor(caja.topLeft() + QPoint(1, 1)), color);
    QCOMPARE(hoja.pixelColor(caja.bottomRight() - QPoint(1, 1)), color);
    QCOMPARE(hoja.pixelColor(caja.bottomRight() + QPoint(2, 2)), QColor(Qt::white));
    QCOMPARE(hoja.pixelColor(caja.topLeft() + QPoint(-2, 1)), QColor(Qt::white));
}

QTEST_MAIN(TstLogoModelo)
#include "tst_logomodelo.moc"
