#include "PruebaVistaDocto.h"
#include "core/Aplicacion.h"
#include "layouts/frmVisuLisDoctoAdo.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The size a preview opens at on a 1600x1000 screen: most of its height, the sheet whole
// at "Página" and large enough to read; a size the user sets is the next opening's.
class TstTamanoVista : public QObject
{
    Q_OBJECT
private slots:
    void abre_data() { FilasMotor(); }
    void abre();
    void recuerda_data() { FilasMotor(); }
    void recuerda();
};

namespace
{

std::unique_ptr<frmVisuLisDoctoAdo> ventana(const EntradaVistaDocto& en)
{
    auto w = std::make_unique<frmVisuLisDoctoAdo>(en);
    w->QueListado = kDocto;
    w->QueModelo = kModelo;
    return w;
}

void modelo()
{
    FronteraDocto(1);
    ElementoDocto(1, "<Nombre", "", 800, 1000);
}

} // namespace

void TstTamanoVista::abre()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(2, 1);
    auto w = ventana(en);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->activa());
    const QRect zona = w->screen()->availableGeometry();
    QCOMPARE(zona.size(), QSize(1600, 1000));
    QVERIFY2(w->height() >= zona.height() * 85 / 100, qPrintable(QString::number(w->height())));
    QVERIFY(zona.contains(w->frameGeometry()));
    // At "Página" the whole sheet shows, most of the screen high: 10-point text
    // (200 twips) about 10 pixels.
    QCOMPARE(w->frameDeLaPicture->zoom(), VisorHoja::Zoom::Pagina);
    const QRect hoja(w->PicHoja->mapTo(w->frameDeLaPicture->viewport(), QPoint()), w->PicHoja->size());
    QVERIFY(w->frameDeLaPicture->viewport()->rect().contains(hoja));
    QVERIFY2(200.0 * w->PicHoja->height() / 16838 >= 9.5, qPrintable(QString::number(w->PicHoja->height())));
    w->reject();
}

// Opened and closed untouched, the next opening fits the screen again; a size the user
// sets is the next opening's, and stays while it is not changed.
void TstTamanoVista::recuerda()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(2, 1);
    QSize ajustada;
    {
        auto w = ventana(en);
        ajustada = w->size();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->reject();
    }
    const QSize elegida(1100, 700);
    QVERIFY(ajustada != elegida);
    {
        auto w = ventana(en);
        QCOMPARE(w->size(), ajustada);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->resize(elegida);
        w->reject();
    }
    for (int vez = 0; vez < 2; ++vez) {
        auto w = ventana(en);
        QCOMPARE(w->size(), elegida);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->size(), elegida);
        w->reject();
    }
}

int main(int argc, char** argv)
{
    // The offscreen platform with one 1600x1000 screen.
    QTemporaryDir dir;
    QFile pantalla(dir.filePath("pantalla.json"));
    if (!pantalla.open(QIODevice::WriteOnly))
        return 1;
    pantalla.write(R"({"screens":[{"name":"P","x":0,"y":0,"width":1600,"height":1000,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    pantalla.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(pantalla.fileName()));
    velmor::AplicacionVelmor app(argc, argv);
    TstTamanoVista t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_tamanovista.moc"
