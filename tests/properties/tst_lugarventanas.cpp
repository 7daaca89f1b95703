// Where the property windows open and what they keep of their place when they close.
#include "FixturaFincas.h"
#include "LugarGuardado.h"
#include "MuestraActiva.h"
#include "properties/frmDuplicaFinca.h"
#include "properties/frmFinca.h"
#include "properties/frmPropi.h"

#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// A window of the area and its exit button.
struct Ventana {
    std::unique_ptr<QDialog> ventana;
    QPushButton* salir = nullptr;
};
using Abre = std::function<Ventana()>;

template <typename T>
Abre abre()
{
    return [] {
        auto w = std::make_unique<T>();
        QPushButton* salir = w->cmdSalir;
        return Ventana { std::move(w), salir };
    };
}

} // namespace

Q_DECLARE_METATYPE(Abre)

class TstLugarVentanas : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void guardaLoSuyo_data();
    void guardaLoSuyo();
    void lugarFueraDePantalla();
};

void TstLugarVentanas::guardaLoSuyo_data()
{
    QTest::addColumn<QString>("seccion");
    QTest::addColumn<Abre>("abre");
    QTest::addColumn<QStringList>("sinMostrar");
    QTest::addColumn<QStringList>("trasSalir");
    const QStringList lugarYTamano { "HEIGHT", "LEFT", "TOP", "VERSION", "WIDTH" };
    QTest::newRow("properties") << "frmFinca" << abre<frmFinca>() << lugarYTamano << lugarYTamano;
    QTest::newRow("owners") << "frmPropi" << abre<frmPropi>() << lugarYTamano << lugarYTamano;
    QTest::newRow("property duplication") << "frmDuplicaFinca" << abre<frmDuplicaFinca>()
                                          << QStringList { "VERSION" }
                                          << QStringList { "LEFT", "TOP", "VERSION" };
}

// The property and owner windows store their place and size when they close, also when
// they were never shown; the duplication window stores its top and left alone, and only
// once it was shown.
void TstLugarVentanas::guardaLoSuyo()
{
    QFETCH(QString, seccion);
    QFETCH(Abre, abre);
    QFETCH(QStringList, sinMostrar);
    QFETCH(QStringList, trasSalir);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    {
        Ventana v = abre();
        v.ventana->done(QDialog::Rejected);
    }
    QCOMPARE(ClavesGuardadas(seccion), sinMostrar);
    Ventana v = abre();
    Activa(*v.ventana);
    QTest::mouseClick(v.salir, Qt::LeftButton);
    QVERIFY(!v.ventana->isVisible());
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(ClavesGuardadas(seccion), trasSalir);
}

// The property window is wider than this screen: it is fitted to the screen's area, and
// its stored place is applied as it stands, also wholly off the screen.
void TstLugarVentanas::lugarFueraDePantalla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint lejos(area.right() + 300, area.bottom() + 200);
    GuardaLugar("frmFinca", 2, lejos);
    frmFinca w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    QVERIFY(w.width() <= area.width());
    QCOMPARE(w.geometry().topLeft(), lejos);
}

QTEST_MAIN(TstLugarVentanas)
#include "tst_lugarventanas.moc"
