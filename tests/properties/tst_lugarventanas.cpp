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
    void guardaSoloSuLugar_data();
    void guardaSoloSuLugar();
    void lugarFueraDePantalla();
};

void TstLugarVentanas::guardaSoloSuLugar_data()
{
    QTest::addColumn<QString>("seccion");
    QTest::addColumn<Abre>("abre");
    QTest::newRow("properties") << "frmFinca" << abre<frmFinca>();
    QTest::newRow("owners") << "frmPropi" << abre<frmPropi>();
    QTest::newRow("property duplication") << "frmDuplicaFinca" << abre<frmDuplicaFinca>();
}

// Placed by their top and left alone, the windows keep their top and left alone, and
// nothing when they were never shown.
void TstLugarVentanas::guardaSoloSuLugar()
{
    QFETCH(QString, seccion);
    QFETCH(Abre, abre);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFincas(e, s, true));
    {
        Ventana v = abre();
        v.ventana->done(QDialog::Rejected);
    }
    QCOMPARE(ClavesGuardadas(seccion), QStringList { "VERSION" });
    Ventana v = abre();
    Activa(*v.ventana);
    QTest::mouseClick(v.salir, Qt::LeftButton);
    QVERIFY(!v.ventana->isVisible());
    QCOMPARE(ClavesGuardadas(seccion), (QStringList { "LEFT", "TOP", "VERSION" }));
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
