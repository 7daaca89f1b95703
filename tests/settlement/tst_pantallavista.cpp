// The fee invoice preview on a real display (a private X server): the screen shows
// the sheet at its paper's size with its text, as painted.

#include "PruebaFraHonor.h"
#include "core/FunComodos.h"
#include "layouts/FunListaTbq.h"
#include "layouts/ModelosBase.h"
#include "layouts/frmVisuLisDoctoAdo.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "settlement/FunImpreFraHono.h"
#include "shell/Twips.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstPantallaVista : public QObject
{
    Q_OBJECT
private slots:
    void facturaEnPantalla();
};

namespace
{

// Splits on brightness as the eye weighs it, not on colour: qGray gives from 0 to 255, and
// anything below 128 counts as dark, even a pure blue.
bool oscuro(QRgb c) { return qGray(c) < 128; }

// Dark pixels of the painted sheet, and how many of them are dark on the screen too.
QPair<int, int> oscurosEnPantalla(const QImage& hoja, const QImage& pantalla)
{
    // Only what the sheet has dark is looked up on the screen; pixels dark on the screen alone are
    // not counted. Where the sizes differ, just the area common to both is compared.
    int enHoja = 0, vistos = 0;
    for (int y = 0; y < hoja.height() && y < pantalla.height(); ++y)
        for (int x = 0; x < hoja.width() && x < pantalla.width(); ++x)
            if (oscuro(hoja.pixel(x, y))) {
                ++enHoja;
                vistos += oscuro(pantalla.pixel(x, y));
            }
    return { enHoja, vistos };
}

} // namespace

// Stores one invoice and prints it through the normal listing call, with the preview opener
// replaced by one that shows the real window and compares it with the screen.
void TstPantallaVista::facturaEnPantalla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaFraHonor(e, s));
    Estado().DiscoDalVex = QStringLiteral("D");
    Estado().DiscoComodos = QStringLiteral("D");
    InstalaModelosBase();
    QVERIFY(CreaBaseListPrueba() && AbreBaseListaTbq(QStringLiteral("D"), false));
    QVERIFY(GeneraModelosBase());
    QVERIFY(AbreBaseComodos());
    QVERIFY(AbreBaseLiqDeFin(QStringLiteral("09"), false));
    const QDate marzo(2009, 3, 31);
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq,
        "INSERT INTO " + liq.tabla("DtsGrals")
            + " (CdFin, TipoLiq, FeLiq, NdLiq, NdFra, NdVvdas, PtsBase, TpcIva, KUM_CdPais, KUM_Nif, KUM_TxNif, "
              "Finca_CdPais, Finca_Nif, Finca_TxNif) VALUES ('001', 'O', ?, '', 'IR09001', 4, 100, 21, 'ES', 'S0000001H', "
              "'ADMINISTRADOR SL', 'ES', 'H12345678', 'COMUNIDAD 001')",
        { marzo }));

    // A failed check inside the opener only returns from the opener, so this flag, set after the
    // last of them, tells the test that they all passed.
    bool visto = false;
    const AbridorVistaDocto antes = PonAbridorVistaDocto([&](const EntradaVistaDocto& entrada, const QString& l,
                                                              const QString& m) {
        frmVisuLisDoctoAdo w(entrada);
        w.QueListado = l;
        w.QueModelo = m;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.PicHoja->isVisible());
        QScreen* pantalla = w.screen();
        QVERIFY(pantalla);
        const qreal ppd = w.devicePixelRatioF();
        // The sheet as large as its paper, scrolled in the window's viewport.
        QWidget* vista = w.frameDeLaPicture->viewport();
        QCOMPARE(w.PicHoja->width(), TwipsAPixeles(&w, w.frameDeLaPicture->papel().width()));
        // The top left is negative when the sheet is scrolled. With it 50 pixels above the
        // viewport, the visible part starts at row 50 of the sheet, and the copy below is taken
        // from there.
        const QRect enVista(w.PicHoja->mapTo(vista, QPoint(0, 0)), w.PicHoja->size());
        const QRect visible = enVista.intersected(vista->rect());
        QVERIFY(visible.width() > 200 && visible.height() > 200);
        const QImage hoja = w.PicHoja->imagen();
        QCOMPARE(hoja.size(), w.PicHoja->size());
        const QImage parte = hoja.copy(QRect(visible.topLeft() - enVista.topLeft(), visible.size()));
        // What the screen shows of the sheet: the painted sheet, its text included.
        const QPoint origen = vista->mapToGlobal(visible.topLeft());
        QPair<int, int> r;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // grabWindow counts from the screen's own corner, so the global position is made
                // relative to it: on a screen that begins at 1920, 2000 becomes 80.
                QImage shot = pantalla->grabWindow(0, origen.x() - pantalla->geometry().x(),
                                          origen.y() - pantalla->geometry().y(), visible.width(), visible.height())
                                  .toImage();
                // On a scaled display the capture comes in device pixels and must be brought to
                // the size of the sheet's part before comparing pixel by pixel.
                if (ppd != 1)
                    shot = shot.scaled(parte.size());
                r = oscurosEnPantalla(parte, shot);
                // The minimum of 500 keeps a blank sheet from passing with 0 out of 0. With 600
                // dark pixels, at least 570 must be dark on the screen; it is tried again for up
                // to ten seconds while the window gets painted.
                return r.first > 500 && r.second >= r.first * 95 / 100;
            }(),
            10000);
        visto = true;
        w.close();
    });
    const auto facturas = SeleccionaFacturasHonorarios(marzo, {}, {});
    QVERIFY(facturas && facturas->size() == 1);
    QVERIFY(ListaFacturasHonorarios(*facturas, marzo, "00"));
    // The opener refers to local variables of this test, so the previous one goes back before they
    // disappear.
    PonAbridorVistaDocto(antes);
    QVERIFY(visto);
    BorraVistaFacturasHonorarios();
}

QTEST_MAIN(TstPantallaVista)
#include "tst_pantallavista.moc"
