/*
 * Opens real preview windows on an offscreen screen of known size and compares their geometry with
 * what the stored settings call for. The main function sets up that screen before the application
 * exists, and each test then opens a session, prepares a model and its preview data, and shows the
 * window. Remembered places are tested by closing one window with reject and building another from
 * the same data, or by writing the settings by hand. Sizes are given in twips and converted for
 * the window under test.
 */
#include "PruebaVistaDocto.h"
#include "core/Aplicacion.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/EntradaVistaLista.h"
#include "layouts/FunVisuLista.h"
#include "layouts/frmVisuLisDoctoAdo.h"
#include "layouts/frmVisuLisListaAdo.h"
#include "platform/Registro.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The size the previews open at on a 1600x1000 screen: the document preview at its
// design size, whatever size the user gave it before, only its position kept; the list
// preview at its design size the first time, then where and as large as it was left.
class TstTamanoVista : public QObject
{
    Q_OBJECT
private slots:
    void abre_data() { FilasMotor(); }
    void abre();
    void guardaPosicion_data() { FilasMotor(); }
    void guardaPosicion();
    void lista();
    void lugarFueraDePantalla();
};

namespace
{

// The window is returned unshown, so a caller can read its size before any placing done on show.
std::unique_ptr<frmVisuLisDoctoAdo> ventana(const EntradaVistaDocto& en)
{
    auto w = std::make_unique<frmVisuLisDoctoAdo>(en);
    w->QueListado = kDocto;
    w->QueModelo = kModelo;
    return w;
}

// Each caller runs this after opening the session and before PreviaDocto.
void modelo()
{
    FronteraDocto(1);
    ElementoDocto(1, "<Nombre", "", 800, 1000);
}

} // namespace

// A place stored past the screen's edge is where the preview opens.
void TstTamanoVista::lugarFueraDePantalla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(2, 1);
    SaveSetting("KUM", "frmVisuLisDoctoAdo", "VERSION", "0");
    // Stored in twips: at 96 dots per inch a pixel is 15 twips, so these are 600 pixels down and
    // 800 across. The corner is on the screen, but a window of 900 by 640 runs to 1700 by 1240,
    // past both edges.
    SaveSetting("KUM", "frmVisuLisDoctoAdo", "TOP", "9000");
    SaveSetting("KUM", "frmVisuLisDoctoAdo", "LEFT", "12000");
    auto w = ventana(en);
    const QPoint guardado(TwipsAPixeles(w.get(), 12000), TwipsAPixeles(w.get(), 9000, true));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Makes sure the stored place really spills over the edge; otherwise the next check would
    // prove nothing.
    QVERIFY(!w->screen()->availableGeometry().contains(w->frameGeometry()));
    // The distance is the horizontal and vertical differences added together, so 4 pixels is the
    // allowance for both.
    QVERIFY2((w->pos() - guardado).manhattanLength() <= 4, qPrintable(QString("%1,%2").arg(w->x()).arg(w->y())));
    w->reject();
}

void TstTamanoVista::lista()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoVistaDocto(e, s);
    const QString L = QStringLiteral("LisPrueba");
    FilaModelo(L, "00", 0, "F", {}, "036500998500285", "SS", 1, 45, 0, 0, 210);
    FilaModelo(L, "00", 701, "0", "Concepto", "N<Concepto", "SS", {}, 0, 500, 3000, 210);
    CuerpoListado cuerpo;
    QVERIFY(CargaModeloListado(L, "00", cuerpo));
    EntradaVistaLista en;
    QVERIFY(CreaVistaLista(en, { { "Concepto", TipoCelda::Texto } }, { { "K1", 0, { QStringLiteral("Uno") } } }));
    ConstruyePaginasLista(en);
    const QPoint dejada(200, 150);
    {
        // The inner scope destroys the first window before the second is built, so the second can
        // only learn the place and size from what was kept.
        frmVisuLisListaAdo w(en);
        w.QueListado = L;
        w.QueModelo = "00";
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect zona = w.screen()->availableGeometry();
        QCOMPARE(w.size(), QSize(TwipsAPixeles(&w, 13500), TwipsAPixeles(&w, 9600, true)));
        QVERIFY(qAbs(w.geometry().center().x() - zona.center().x()) <= 2);
        w.resize(1100, 700);
        w.move(dejada);
        // A move may take effect only after events are processed, so this retries until the
        // position arrives; closing sooner could keep the old one.
        QTRY_COMPARE(w.pos(), dejada);
        w.reject();
    }
    frmVisuLisListaAdo w(en);
    w.QueListado = L;
    w.QueModelo = "00";
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The size left by the user wins over the design size, which would be 900 by 640 here.
    QCOMPARE(w.size(), QSize(1100, 700));
    QVERIFY2((w.pos() - dejada).manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(w.x()).arg(w.y())));
    w.reject();
}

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
    // Confirms that the screen set up in main is in use.
    QCOMPARE(zona.size(), QSize(1600, 1000));
    // 13500 by 9600 twips, centred the first time.
    QCOMPARE(w->size(), QSize(TwipsAPixeles(w.get(), 13500), TwipsAPixeles(w.get(), 9600, true)));
    // A width of 900 on 1600 leaves 350 pixels at each side; the 2 pixels allow for rounding.
    QVERIFY(qAbs(w->geometry().center().x() - zona.center().x()) <= 2);
    QVERIFY(zona.contains(w->frameGeometry()));
    w->reject();
}

// Moved and made larger, the window opens the next time where it was left, at its
// design size again.
void TstTamanoVista::guardaPosicion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    modelo();
    const EntradaVistaDocto en = PreviaDocto(2, 1);
    QSize diseno;
    const QPoint dejada(200, 150);
    {
        auto w = ventana(en);
        // Taken before the window is shown or resized, so it is the size the later windows must
        // return to.
        diseno = w->size();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->resize(1100, 700);
        w->move(dejada);
        QTRY_COMPARE(w->pos(), dejada);
        w->reject();
    }
    // The second pass reopens after a window that was itself restored, so a place that shifted at
    // each closing would show up.
    for (int vez = 0; vez < 2; ++vez) {
        auto w = ventana(en);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->size(), diseno);
        QVERIFY2((w->pos() - dejada).manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(w->x()).arg(w->y())));
        w->reject();
    }
}

// A main of its own is needed because Qt picks its platform while the application object is built,
// so the variable must be set before that.
int main(int argc, char** argv)
{
    // The offscreen platform with one 1600x1000 screen.
    QTemporaryDir dir;
    QFile pantalla(dir.filePath("pantalla.json"));
    if (!pantalla.open(QIODevice::WriteOnly))
        return 1;
    // With a pixel ratio of 1 and 96 dots per inch, 13500 twips come to 900 pixels.
    pantalla.write(R"({"screens":[{"name":"P","x":0,"y":0,"width":1600,"height":1000,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    // Closing flushes the text to disk before the platform plugin reads it.
    pantalla.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(pantalla.fileName()));
    velmor::AplicacionVelmor app(argc, argv);
    TstTamanoVista t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_tamanovista.moc"
