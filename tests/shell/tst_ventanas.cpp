/*
 * Checks how windows are placed, sized and remembered between openings, how the main window's
 * colours and fonts are chosen and stored, and how a workbook is handed to the desktop. Places and
 * sizes are stored as text in twips under the window's object name, so a second window with that
 * name must open where the first was left. A version number stored beside them decides whether the
 * stored place still holds or is replaced by a centred one. Tests therefore write settings first,
 * place the window, show it, and only then compare its inner geometry. Later tests make the
 * content taller than the screen and expect it to scroll without losing its tab order.
 */
#include "EntornoPrueba.h"
#include "LugarGuardado.h"
#include "core/Estado.h"
#include "platform/Escritorio.h"
#include "platform/Registro.h"
#include "shell/AbreHoja.h"
#include "shell/DentroDePantalla.h"
#include "shell/FunVentanas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// This is the whole screen, not the part left free by panels; the centred places expected below
// are worked out from it.
QSize pantalla()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

QString lee(const QString& ventana, const QString& clave)
{
    return GetSetting("KUM", ventana, clave);
}

// Scripted colour and font dialogs.
class DialogoPrueba : public DialogoComun {
public:
    QColor color;
    QFont fuente;
    // When set, both dialogs act as if the user had cancelled.
    bool cancela = false;
    // Counts every dialog opened, cancelled ones too, so a test can tell a cancelled dialog from
    // one that was never shown.
    int veces = 0;
    QColor ShowColor(const QColor& inicial, QWidget*) override
    {
        ++veces;
        // A cancelled colour dialog hands back the colour it started with, so the caller gets a
        // valid colour either way.
        return cancela ? inicial : color;
    }
    void ShowFont(QFont& f, QColor& c, QWidget*) override
    {
        ++veces;
        // On cancel the caller's font and colour are left untouched, since both are passed by
        // reference.
        if (cancela)
            return;
        f = fuente;
        c = color;
    }
};

struct Principal {
    QWidget ventana;
    QLabel* panel;
    QList<QLabel*> datos;
    Principal()
    {
        panel = new QLabel("Velmor", &ventana);
        panel->setObjectName("sspEntrada");
        for (const char* n : { "lblTxEmp", "lblTxUsu", "lblTxNdEjer", "lblTelefono", "lblTxHora" }) {
            auto* l = new QLabel(n, &ventana);
            l->setObjectName(n);
            datos << l;
        }
    }
};

QString aspecto(const QString& clave)
{
    return GetSetting("velmor", "UlSesion", clave);
}

} // namespace

class TstVentanas : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each data row, so no row
    // starts with the state left by another.
    void init() { velmor::prueba::ReiniciaEstadoPrueba(); }
    void primeraVezCentradaYLuegoDondeSeDejo();
    void centradoRedondeado_data();
    void centradoRedondeado();
    void cambioDeVersion();
    void conTamano();
    void tamanoPorClave_data();
    void tamanoPorClave();
    void minimizadaOMaximizada();
    void valoresQueNoSonNumeros();
    void altoBandaAzul();
    void colorDelFondo();
    void fuenteDelTitulo();
    void fuenteDeLosDatos();
    void separadorNoHaceNada();
    void sinDeslizarse_data();
    void sinDeslizarse();
    void hojaSinPrograma();
    void dentroDePantalla_data();
    void dentroDePantalla();
    void ventanaQueCreceSinSalirse();
    void contenidoQueNoCabe_data();
    void contenidoQueNoCabe();
    void ventanaQueCabeIntacta();
    void sigueASuContenido();
    void grandeEnSuLugarGuardado();
    void tamanoGuardadoMayorQueLaPantalla();
};

void TstVentanas::primeraVezCentradaYLuegoDondeSeDejo()
{
    EntornoPrueba e;
    QWidget w;
    w.setObjectName("frmFinca");
    w.resize(400, 300);
    ColocaFormulario(&w, 2);
    // With no version stored, placing writes the version alone. The centred place is applied but
    // not stored; that happens only when the position is saved.
    QCOMPARE(ClavesGuardadas("frmFinca"), QStringList { "VERSION" });
    QCOMPARE(lee("frmFinca", "VERSION"), QString("2"));
    QCOMPARE(w.pos(), QPoint((pantalla().width() - 400) / 2, (pantalla().height() - 300) / 2));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // setGeometry sets the inner area without the frame, which is also what gets stored.
    w.setGeometry(QRect(QPoint(100, 40), w.size()));
    GrabaPosicionForm(&w);
    // Pixels are stored as twips. At 15 twips a pixel, the top of 40 becomes 600 and the left of
    // 100 becomes 1500.
    QCOMPARE(lee("frmFinca", "TOP"), QString::number(qRound(40 * TwipsPorPixelY())));
    QCOMPARE(lee("frmFinca", "LEFT"), QString::number(qRound(100 * TwipsPorPixelX())));

    QWidget otra;
    // The same object name is all that links this window to the stored place.
    otra.setObjectName("frmFinca");
    otra.resize(400, 300);
    ColocaFormulario(&otra, 2);
    QCOMPARE(otra.pos(), QPoint(100, 40));
}

void TstVentanas::centradoRedondeado_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("alto");
    QTest::addColumn<bool>("conTamano");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("left");
    const double w = pantalla().width() * TwipsPorPixelX();
    const double h = pantalla().height() * TwipsPorPixelY();
    // Odd pixel sizes leave half twips: the top rounds to even, the left down
    // (to the nearest, halves to even, for a resizable window).
    auto par = [](double x) {
        // Rounds halves to the even neighbour, which std::round does not do: 2.5 gives 2 *
        // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4. Other values are rounded to the
        // nearest.
        return std::fabs(x - std::trunc(x)) == 0.5 ? 2 * std::round(x / 2) : std::round(x);
    };
    // On a screen of 1366 by 768 at 15 twips a pixel, the top is 15 * 369 / 2 = 2767.5 and becomes
    // 2768. The left is 15 * 965 / 2 = 7237.5, which becomes 7237 for a fixed window and 7238 for
    // a resizable one.
    QTest::newRow("fixed size") << 401 << 399 << false << par((h - 399 * TwipsPorPixelY()) / 2)
                                << std::floor((w - 401 * TwipsPorPixelX()) / 2);
    QTest::newRow("resizable") << 401 << 399 << true << par((h - 399 * TwipsPorPixelY()) / 2)
                               << par((w - 401 * TwipsPorPixelX()) / 2);
    // Centring would give a negative place here, so both coordinates must stop at 0 and keep the
    // top-left corner on the screen.
    QTest::newRow("taller and wider than the screen")
        << pantalla().width() + 10 << pantalla().height() + 10 << false << 0.0 << 0.0;
    QTest::newRow("resizable bigger than the screen")
        << pantalla().width() + 10 << pantalla().height() + 10 << true << 0.0 << 0.0;
}

void TstVentanas::centradoRedondeado()
{
    QFETCH(int, ancho);
    QFETCH(int, alto);
    QFETCH(bool, conTamano);
    QFETCH(double, top);
    QFETCH(double, left);
    EntornoPrueba e;
    QWidget w;
    w.setObjectName("frmRecibos");
    w.resize(ancho, alto);
    // A stored version lower than the one passed makes the centred place be written to the
    // settings, where the next checks read it. With no version stored, nothing but the version
    // would be written.
    SaveSetting("KUM", "frmRecibos", "VERSION", "0");
    if (conTamano)
        ColocaFormularioConTamano(&w, 1);
    else
        ColocaFormulario(&w, 1);
    QCOMPARE(lee("frmRecibos", "TOP"), QString::number(top, 'f', 0));
    QCOMPARE(lee("frmRecibos", "LEFT"), QString::number(left, 'f', 0));
    // The place in pixels comes from the rounded twips, so the rounding can move the window by one
    // pixel: at 15 twips, 7237 gives 482 and 7238 gives 483.
    QCOMPARE(w.pos(), QPoint(int(std::lround(left / TwipsPorPixelX())), int(std::lround(top / TwipsPorPixelY()))));
}

void TstVentanas::cambioDeVersion()
{
    EntornoPrueba e;
    // OTRA is a key that placing does not use, and WIDTH is one that a fixed window does not use.
    // They show that a raised version clears the window's whole section, not just the keys it
    // rewrites.
    for (const char* k : { "VERSION", "TOP", "LEFT", "WIDTH", "OTRA" })
        SaveSetting("KUM", "frmPropi", k, "0");
    QWidget w;
    w.setObjectName("frmPropi");
    w.resize(300, 200);
    ColocaFormulario(&w, 1);
    QCOMPARE(ClavesGuardadas("frmPropi"), (QStringList { "LEFT", "TOP", "VERSION" }));
    QCOMPARE(lee("frmPropi", "VERSION"), QString("1"));
    QCOMPARE(w.pos(), QPoint((pantalla().width() - 300) / 2, (pantalla().height() - 200) / 2));
    // Same version: the stored place holds.
    SaveSetting("KUM", "frmPropi", "TOP", "150");
    ColocaFormulario(&w, 1);
    // At 15 twips a pixel, the stored 150 is a top of 10 pixels.
    QCOMPARE(w.pos().y(), int(std::lround(150 / TwipsPorPixelY())));
}

void TstVentanas::conTamano()
{
    EntornoPrueba e;
    QWidget w;
    w.setObjectName("frmLiquida");
    w.resize(320, 240);
    // Version 0 with nothing stored still counts as a first time: the version is written and the
    // design size stays.
    ColocaFormularioConTamano(&w, 0);
    QCOMPARE(ClavesGuardadas("frmLiquida"), QStringList { "VERSION" });
    QCOMPARE(w.size(), QSize(320, 240));
    // Version raised: the design size is stored with the centred place.
    ColocaFormularioConTamano(&w, 3);
    QCOMPARE(ClavesGuardadas("frmLiquida"), (QStringList { "HEIGHT", "LEFT", "TOP", "VERSION", "WIDTH" }));
    QCOMPARE(lee("frmLiquida", "WIDTH"), QString::number(qRound(320 * TwipsPorPixelX())));
    QCOMPARE(lee("frmLiquida", "HEIGHT"), QString::number(qRound(240 * TwipsPorPixelY())));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window is moved and resized after it is shown, as a user would do, so the saved values
    // differ from both the design size and the centred place.
    w.setGeometry(30, 60, 500, 350);
    GrabaPosicionYTamanoForm(&w);
    QCOMPARE(lee("frmLiquida", "WIDTH"), QString::number(qRound(500 * TwipsPorPixelX())));

    QWidget otra;
    otra.setObjectName("frmLiquida");
    otra.resize(320, 240);
    // The version matches the stored one, so the saved size must win over the 320 by 240 set just
    // before.
    ColocaFormularioConTamano(&otra, 3);
    QCOMPARE(otra.geometry().topLeft(), QPoint(30, 60));
    QCOMPARE(otra.size(), QSize(500, 350));
}

void TstVentanas::minimizadaOMaximizada()
{
    EntornoPrueba e;
    SaveSetting("KUM", "frmCuenta", "VERSION", "0");
    // At 15 twips a pixel, 1500 would be 100 pixels, far from the window's own size, so any use or
    // overwriting of these values would show.
    for (const char* k : { "TOP", "LEFT", "WIDTH", "HEIGHT" })
        SaveSetting("KUM", "frmCuenta", k, "1500");
    QWidget w;
    w.setObjectName("frmCuenta");
    w.resize(320, 240);
    // A maximised window must neither take the stored size when placed nor overwrite it when
    // saved. The minimised state below is checked for saving only.
    w.setWindowState(Qt::WindowMaximized);
    ColocaFormularioConTamano(&w, 0);
    QCOMPARE(w.size(), QSize(320, 240));
    GrabaPosicionYTamanoForm(&w);
    QCOMPARE(lee("frmCuenta", "WIDTH"), QString("1500"));
    w.setWindowState(Qt::WindowMinimized);
    GrabaPosicionForm(&w);
    QCOMPARE(lee("frmCuenta", "TOP"), QString("1500"));

    // Never shown: the fixed-size window stores nothing, the resizable one stores.
    QWidget nueva;
    nueva.setObjectName("frmNueva");
    nueva.resize(150, 90);
    GrabaPosicionForm(&nueva);
    QVERIFY(ClavesGuardadas("frmNueva").isEmpty());
    GrabaPosicionYTamanoForm(&nueva);
    QCOMPARE(ClavesGuardadas("frmNueva"), (QStringList { "HEIGHT", "LEFT", "TOP", "WIDTH" }));
    // The size stored for a window that was never shown is the one given by resize: 90 pixels are
    // 1350 twips at 15 a pixel.
    QCOMPARE(lee("frmNueva", "HEIGHT"), QString::number(qRound(90 * TwipsPorPixelY())));
}

void TstVentanas::tamanoPorClave_data()
{
    QTest::addColumn<QStringList>("guardadas");
    QTest::addColumn<QSize>("tamano");
    // 500 by 350 is the stored size and 320 by 240 the design size, so each row shows which of the
    // two every dimension was taken from.
    QTest::newRow("both") << QStringList { "WIDTH", "HEIGHT" } << QSize(500, 350);
    QTest::newRow("height alone") << QStringList { "HEIGHT" } << QSize(320, 350);
    QTest::newRow("width alone") << QStringList { "WIDTH" } << QSize(500, 240);
}

// Width and height each from its own key, the design size for a missing one.
void TstVentanas::tamanoPorClave()
{
    QFETCH(QStringList, guardadas);
    QFETCH(QSize, tamano);
    EntornoPrueba e;
    // The stored version equals the one passed below, so the stored keys are used and not cleared.
    SaveSetting("KUM", "frmLiquida", "VERSION", "3");
    SaveSetting("KUM", "frmLiquida", "TOP", QString::number(qRound(60 * TwipsPorPixelY())));
    SaveSetting("KUM", "frmLiquida", "LEFT", QString::number(qRound(30 * TwipsPorPixelX())));
    if (guardadas.contains("WIDTH"))
        SaveSetting("KUM", "frmLiquida", "WIDTH", QString::number(qRound(500 * TwipsPorPixelX())));
    if (guardadas.contains("HEIGHT"))
        SaveSetting("KUM", "frmLiquida", "HEIGHT", QString::number(qRound(350 * TwipsPorPixelY())));
    QWidget w;
    w.setObjectName("frmLiquida");
    w.resize(320, 240);
    ColocaFormularioConTamano(&w, 3);
    QCOMPARE(w.geometry().topLeft(), QPoint(30, 60));
    QCOMPARE(w.size(), tamano);
}

void TstVentanas::valoresQueNoSonNumeros()
{
    EntornoPrueba e;
    // A version that is not a number is treated as missing, not as an old one. An old version
    // would clear the stored left, yet the left is still used below.
    SaveSetting("KUM", "frmBanco", "VERSION", "abc");
    SaveSetting("KUM", "frmBanco", "TOP", "xyz");
    // The value has a decimal comma and must still be read as a number: at 15 twips a pixel it
    // gives a left of 100. The unreadable top falls back to the centred one, so each coordinate is
    // judged by itself.
    SaveSetting("KUM", "frmBanco", "LEFT", "1500,4");
    QWidget w;
    w.setObjectName("frmBanco");
    w.resize(200, 100);
    ColocaFormulario(&w, 2);
    QCOMPARE(lee("frmBanco", "VERSION"), QString("2"));
    QCOMPARE(w.pos(), QPoint(int(std::lround(1500 / TwipsPorPixelX())), (pantalla().height() - 100) / 2));
}

void TstVentanas::altoBandaAzul()
{
    EntornoPrueba e;
    // With nothing stored, the call returns the default and also writes it to the settings, as the
    // next check shows.
    QCOMPARE(DimeAltoBandaAzul(), qint16(450));
    QCOMPARE(GetSetting("Velmor", "Cualquiera", "AltoBandaAzulPantalla"), QString("450"));
    SaveSetting("Velmor", "Cualquiera", "AltoBandaAzulPantalla", "600");
    // The changed setting is returned at once, so the value must be read again on each call and
    // not kept from the first one.
    QCOMPARE(DimeAltoBandaAzul(), qint16(600));
}

void TstVentanas::colorDelFondo()
{
    EntornoPrueba e;
    Principal p;
    DialogoPrueba d;
    d.color = QColor(10, 20, 30);
    PersonalizaPantallaPrincipal(0, &p.ventana, &d);
    // The colour is stored as one number with red in the lowest byte: 10 + 5120 + 1966080 =
    // 1971210.
    QCOMPARE(aspecto("sspEntrada.BackColor"), QString::number(10 + 20 * 256 + 30 * 65536));
    QCOMPARE(p.panel->palette().color(QPalette::Window), QColor(10, 20, 30));
    // Cancel stores the starting colour back: nothing changes.
    d.cancela = true;
    PersonalizaPantallaPrincipal(0, &p.ventana, &d);
    QCOMPARE(aspecto("sspEntrada.BackColor"), QString::number(10 + 20 * 256 + 30 * 65536));
    QCOMPARE(p.panel->palette().color(QPalette::Window), QColor(10, 20, 30));
    // The second dialog did open, so the unchanged colour comes from the cancel and not from a
    // skipped call.
    QCOMPARE(d.veces, 2);
}

void TstVentanas::fuenteDelTitulo()
{
    EntornoPrueba e;
    Principal p;
    // A copy taken before the change, against which the data labels are compared at the end.
    const QFont datosAntes = p.datos.first()->font();
    DialogoPrueba d;
    d.color = QColor(255, 0, 0);
    d.fuente = QFont("Liberation Serif");
    d.fuente.setPointSizeF(14.5);
    d.fuente.setBold(true);
    d.fuente.setUnderline(true);
    // Item 2 changes the title panel only; item 3, tested further down, changes the data labels
    // only.
    PersonalizaPantallaPrincipal(2, &p.ventana, &d);
    QCOMPARE(aspecto("sspEntrada.ForeColor"), QString("255"));
    QCOMPARE(aspecto("sspEntrada.Font.Name"), QString("Liberation Serif"));
    // The size is stored with a decimal comma, while the font itself must get 14.5 back.
    QCOMPARE(aspecto("sspEntrada.Font.Size"), QString("14,5"));
    // The font's flags are stored as the letters S and N, one key for each.
    QCOMPARE(aspecto("sspEntrada.Font.Bold"), QString("S"));
    QCOMPARE(aspecto("sspEntrada.Font.Italic"), QString("N"));
    QCOMPARE(aspecto("sspEntrada.Font.FontStrikethru"), QString("N"));
    QCOMPARE(aspecto("sspEntrada.Font.Underline"), QString("S"));
    const QFont f = p.panel->font();
    QCOMPARE(f.family(), QString("Liberation Serif"));
    QCOMPARE(f.pointSizeF(), 14.5);
    QVERIFY(f.bold() && f.underline() && !f.italic() && !f.strikeOut());
    QCOMPARE(p.panel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The data labels stay as they were.
    for (QLabel* l : p.datos)
        QCOMPARE(l->font(), datosAntes);
    QVERIFY(aspecto("lblTxEmp.Font.Name").isEmpty());
}

void TstVentanas::fuenteDeLosDatos()
{
    EntornoPrueba e;
    Principal p;
    const QFont tituloAntes = p.panel->font();
    DialogoPrueba d;
    d.color = QColor(0, 128, 0);
    d.fuente = QFont("Liberation Mono");
    d.fuente.setPointSize(11);
    d.fuente.setItalic(true);
    d.fuente.setStrikeOut(true);
    PersonalizaPantallaPrincipal(3, &p.ventana, &d);
    // One set of keys, under the name of the first label, stands for all the data labels; the loop
    // below checks that each label took the font.
    QCOMPARE(aspecto("lblTxEmp.Font.Name"), QString("Liberation Mono"));
    QCOMPARE(aspecto("lblTxEmp.Font.Size"), QString("11"));
    QCOMPARE(aspecto("lblTxEmp.Font.Italic"), QString("S"));
    QCOMPARE(aspecto("lblTxEmp.Font.FontStrikethru"), QString("S"));
    QCOMPARE(aspecto("lblTxEmp.Font.Bold"), QString("N"));
    // Pure green of 128 is 128 * 256 = 32768, since green takes the second byte.
    QCOMPARE(aspecto("lblTxEmp.ForeColor"), QString::number(128 * 256));
    for (QLabel* l : p.datos) {
        QCOMPARE(l->font().family(), QString("Liberation Mono"));
        QCOMPARE(l->font().pointSize(), 11);
        QVERIFY(l->font().italic() && l->font().strikeOut() && !l->font().bold());
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    }
    QCOMPARE(p.panel->font(), tituloAntes);
}

void TstVentanas::separadorNoHaceNada()
{
    EntornoPrueba e;
    Principal p;
    DialogoPrueba d;
    // Items that open no dialog, a negative one among them, must leave both the dialogs and the
    // settings alone.
    for (int item : { 1, 4, -1 })
        PersonalizaPantallaPrincipal(item, &p.ventana, &d);
    QCOMPARE(d.veces, 0);
    QVERIFY(GetAllSettings("velmor", "UlSesion").isEmpty());
}

// Opened, left and opened again, a window stays where it was: the inner area is what
// is stored and what is placed, whatever frame the window system puts round it.
void TstVentanas::sinDeslizarse_data()
{
    QTest::addColumn<bool>("conTamano");
    QTest::newRow("fija") << false;
    QTest::newRow("con tamano") << true;
}

void TstVentanas::sinDeslizarse()
{
    QFETCH(bool, conTamano);
    EntornoPrueba e;
    SaveSetting("KUM", "frmPropi", "VERSION", "1");
    SaveSetting("KUM", "frmPropi", "TOP", QString::number(qRound(300 * TwipsPorPixelY())));
    SaveSetting("KUM", "frmPropi", "LEFT", QString::number(qRound(200 * TwipsPorPixelX())));
    SaveSetting("KUM", "frmPropi", "WIDTH", QString::number(qRound(320 * TwipsPorPixelX())));
    SaveSetting("KUM", "frmPropi", "HEIGHT", QString::number(qRound(240 * TwipsPorPixelY())));
    // One round would hide a small drift. If the frame were counted when saving but not when
    // placing, a 30 pixel title bar would move the top by 30 each time. Each round uses a new
    // window, so only the settings carry the place over.
    for (int vez = 0; vez < 3; ++vez) {
        QWidget w;
        w.setObjectName("frmPropi");
        w.resize(320, 240);
        if (conTamano)
            ColocaFormularioConTamano(&w, 1);
        else
            ColocaFormulario(&w, 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The stored place must match the inner area of the shown window, not the corner of its
        // frame.
        QCOMPARE(w.geometry().topLeft(), QPoint(200, 300));
        if (conTamano)
            GrabaPosicionYTamanoForm(&w);
        else
            GrabaPosicionForm(&w);
        QCOMPARE(lee("frmPropi", "TOP"), QString::number(qRound(300 * TwipsPorPixelY())));
        QCOMPARE(lee("frmPropi", "LEFT"), QString::number(qRound(200 * TwipsPorPixelX())));
    }
}

// A workbook the desktop's opener cannot open (it starts and fails, as with no
// spreadsheet program): the user is told where it was written; one that opens says
// nothing.
void TstVentanas::hojaSinPrograma()
{
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    const QString fichero = e.ruta("hojas/RECIBOS.XLSX");
    const QString carpeta = e.ruta("abridor");
    QVERIFY(QDir().mkpath(carpeta));
    const QByteArray path = qgetenv("PATH");
    // The guard puts PATH back on every way out, including the early return of a failed check, so
    // later tests do not find the fake opener.
    const auto restaura = qScopeGuard([&] { qputenv("PATH", path); });
    // The test's folder goes in front of the old path, so its xdg-open is found before a real one,
    // while the tools used by the script are still found.
    qputenv("PATH", QFile::encodeName(carpeta) + ":" + path);
    // Writes a fake xdg-open that notes its first argument in the file pedida beside it and ends
    // with the given exit code. Calling it again replaces the script.
    const auto abridor = [&](int salida) {
        QFile f(carpeta + "/xdg-open");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/pedida\"\nexit " + QByteArray::number(salida) + "\n");
        f.close();
        // Without the owner's execute permission the script could not be started at all, which is
        // a different failure from the one wanted here.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    };

    const auto pedida = [&] {
        // Reads the path the opener was given and removes the note, so the second check cannot
        // pass on what the first run left.
        QFile f(carpeta + "/pedida");
        const QString r = f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
        f.remove();
        return r;
    };

    // xdg-open's answer when no program takes the file.
    abridor(3);
    AbreHojaCalculo(fichero);
    // The opener's failure is known only once its process has ended, so the notice is waited for.
    QTRY_COMPARE(e.cajas().cajas().size(), 1);
    QVERIFY2(e.cajas().textos().at(0).endsWith("La hoja está grabada en: " + fichero), qPrintable(e.cajas().textos().at(0)));
    QCOMPARE(pedida(), fichero);

    abridor(0);
    // Left empty until the callback runs, so an answer of false can be told from no answer yet.
    std::optional<bool> abierta;
    AbreConEscritorio(fichero, [&](bool a) { abierta = a; });
    QTRY_VERIFY(abierta.has_value());
    QVERIFY(*abierta);
    QCOMPARE(pedida(), fichero);
}

void TstVentanas::dentroDePantalla_data()
{
    QTest::addColumn<QRect>("marco");
    QTest::addColumn<QPoint>("esquina");
    QTest::newRow("inside") << QRect(100, 100, 400, 300) << QPoint(100, 100);
    // The frame would end at 505 + 722 = 1227, past 1000, so its top moves up to 1000 - 722 = 278.
    // In the next row 1100 + 400 passes 1280, and the left becomes 1280 - 400 = 880.
    QTest::newRow("past the bottom") << QRect(100, 505, 400, 722) << QPoint(100, 278);
    QTest::newRow("past the right") << QRect(1100, 10, 400, 300) << QPoint(880, 10);
    QTest::newRow("above and left") << QRect(-50, -20, 400, 300) << QPoint(0, 0);
    // Fitting the bottom would put the top at 1000 - 1200 = -200, so it stops at 0 and the frame
    // runs past the bottom.
    QTest::newRow("taller than the area") << QRect(10, 300, 400, 1200) << QPoint(10, 0);
}

// A frame going past the available area is moved in; one larger keeps its top-left
// corner on the area's.
void TstVentanas::dentroDePantalla()
{
    QFETCH(QRect, marco);
    QFETCH(QPoint, esquina);
    // The area is fixed here, so the expected corners do not depend on the screen the tests run
    // on.
    const QRect r = DentroDePantalla(marco, QRect(0, 0, 1280, 1000));
    QCOMPARE(r.topLeft(), esquina);
    QCOMPARE(r.size(), marco.size());
}

// A stored place is kept as it is, also where the window's bottom passes the screen,
// when it opens and when it grows, and also wholly off every screen.
void TstVentanas::ventanaQueCreceSinSalirse()
{
    EntornoPrueba e;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    SaveSetting("KUM", "frmPreliq", "VERSION", "1");
    // The top is 100 pixels above the bottom edge and the window is 200 high, so about half of it
    // lies below the area.
    SaveSetting("KUM", "frmPreliq", "TOP", QString::number(qRound((area.bottom() - 100) * TwipsPorPixelY())));
    SaveSetting("KUM", "frmPreliq", "LEFT", QString::number(qRound(40 * TwipsPorPixelX())));
    QWidget w;
    w.setObjectName("frmPreliq");
    w.resize(300, 200);
    ColocaFormulario(&w, 1);
    const QPoint puesta = w.geometry().topLeft();
    QVERIFY(w.geometry().bottom() > area.bottom());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.geometry().topLeft(), puesta);
    // Growing makes the window pass the bottom by more, which must not move it either.
    w.resize(300, area.height() / 2 + 50);
    // Runs the pending events, so that a correction of the place made after the resize would have
    // happened before the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(w.geometry().topLeft(), puesta);

    SaveSetting("KUM", "frmLiquid", "VERSION", "1");
    SaveSetting("KUM", "frmLiquid", "TOP", QString::number(qRound((area.bottom() + 400) * TwipsPorPixelY())));
    SaveSetting("KUM", "frmLiquid", "LEFT", QString::number(qRound((area.right() + 400) * TwipsPorPixelX())));
    QWidget fuera;
    fuera.setObjectName("frmLiquid");
    fuera.resize(300, 200);
    ColocaFormulario(&fuera, 1);
    const QPoint lejos = fuera.geometry().topLeft();
    // Confirms that the window starts wholly outside the area; otherwise the checks after it would
    // prove little.
    QVERIFY(!area.intersects(fuera.frameGeometry()));
    fuera.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fuera));
    QCoreApplication::processEvents();
    QCOMPARE(fuera.geometry().topLeft(), lejos);
}

namespace
{

// A window of n fields and a last button, on a layout or at fixed places.
struct Formulario {
    QWidget ventana;
    QList<QLineEdit*> campos;
    QPushButton* ultimo = nullptr;
    QWidget* parteOculta = nullptr;

    // A hidden part is added through the layout, so conParteOculta needs conLayout to be true as
    // well. There must be at least one field, because the tab order uses the first.
    Formulario(int n, bool conLayout, bool conParteOculta = false)
    {
        ventana.setObjectName("frmPrueba");
        QVBoxLayout* v = conLayout ? new QVBoxLayout(&ventana) : nullptr;
        for (int i = 0; i < n; ++i) {
            auto* c = new QLineEdit(&ventana);
            c->setObjectName(QString("campo%1").arg(i));
            campos << c;
            if (v)
                v->addWidget(c);
            else
                c->setGeometry(10, 10 + 30 * i, 300, 24);
        }
        if (conParteOculta) {
            parteOculta = new QWidget(&ventana);
            // The minimum height alone fills the available area, so showing this part pushes the
            // window past it once the fields are added.
            parteOculta->setMinimumHeight(QGuiApplication::primaryScreen()->availableGeometry().height());
            parteOculta->hide();
            v->addWidget(parteOculta);
        }
        ultimo = new QPushButton("Salir", &ventana);
        if (v) {
            v->addWidget(ultimo);
        } else {
            // Rows are 30 pixels apart. With 4 fields the button sits at 130 and ends at 154,
            // inside the fixed height of 40 + 120 = 160.
            ultimo->setGeometry(10, 10 + 30 * n, 100, 24);
            ventana.setFixedSize(320, 40 + 30 * n);
        }
        // Typed last in the code, first in the tab order.
        QWidget::setTabOrder(ultimo, campos.first());
    }

    // Follows Qt's focus chain from the window until it comes round again, keeping the widgets
    // that Tab can reach. The constructor moved the first field behind the button, so the order is
    // not that of creation, and one rebuilt from creation order would differ.
    QList<QWidget*> ordenTab()
    {
        QList<QWidget*> r;
        for (QWidget* w = ventana.nextInFocusChain(); w != &ventana; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                r << w;
        return r;
    }
};

} // namespace

void TstVentanas::contenidoQueNoCabe_data()
{
    QTest::addColumn<bool>("conLayout");
    QTest::addColumn<bool>("creceMostrada");
    QTest::newRow("layout, taller at opening") << true << false;
    QTest::newRow("layout, grows while shown") << true << true;
    QTest::newRow("fixed places") << false << false;
}

// A window whose content is taller than the screen's available area opens inside it
// with its content scrolling, its tab order as it was; the last button can be scrolled
// to and clicked.
void TstVentanas::contenidoQueNoCabe()
{
    QFETCH(bool, conLayout);
    QFETCH(bool, creceMostrada);
    EntornoPrueba e;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Enough fields to pass the area: with 1000 pixels there are 50, which at fixed places need 40
    // + 1500 = 1540. The growing case starts with 4 so that it fits until its hidden part is
    // shown.
    const int n = creceMostrada ? 4 : area.height() / 20;
    Formulario f(n, conLayout, creceMostrada);
    // Taken before placing, because moving the content into a scroll area may change the focus
    // chain.
    const QList<QWidget*> orden = f.ordenTab();
    ColocaFormulario(&f.ventana, 1);
    f.ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.ventana));
    if (creceMostrada) {
        // The scroll area must appear only when the content stops fitting, not beforehand.
        QVERIFY(!f.ventana.findChild<QScrollArea*>());
        f.parteOculta->show();
        QTRY_VERIFY(f.ventana.findChild<QScrollArea*>());
    }
    QTRY_VERIFY(area.contains(f.ventana.frameGeometry()));
    // Its content taller than the area, the window takes the whole available height.
    QTRY_COMPARE(f.ventana.frameGeometry().height(), area.height());
    auto* desplaza = f.ventana.findChild<QScrollArea*>();
    QVERIFY(desplaza);
    QTRY_VERIFY(desplaza->verticalScrollBar()->isVisible());
    // The vertical bar takes width from the content; the window has to allow for it, or a
    // horizontal bar would appear too.
    QVERIFY(!desplaza->horizontalScrollBar()->isVisible());
    QCOMPARE(f.ordenTab(), orden);
    QVERIFY(desplaza->isAncestorOf(f.ultimo));

    desplaza->ensureWidgetVisible(f.ultimo);
    // The centre is mapped to the window after scrolling, since the button's place in the window
    // changes with the scroll position.
    const QPoint centro = f.ultimo->mapTo(&f.ventana, f.ultimo->rect().center());
    QVERIFY(f.ventana.rect().contains(centro));
    // Asks which widget is really on screen at that point, so a button that is clipped or covered
    // fails here even though the click sent below would still reach it.
    QCOMPARE(QApplication::widgetAt(f.ventana.mapToGlobal(centro)), f.ultimo);
    QSignalSpy pulsado(f.ultimo, &QPushButton::clicked);
    QTest::mouseClick(f.ultimo, Qt::LeftButton);
    QCOMPARE(pulsado.count(), 1);
}

// A window that fits keeps its widgets, its size and its tab order: as the same
// window shown without being placed.
void TstVentanas::ventanaQueCabeIntacta()
{
    EntornoPrueba e;
    // The reference window is never placed, so any difference in size or in the button's geometry
    // comes from placing the other one.
    Formulario suelto(4, true);
    suelto.ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&suelto.ventana));
    Formulario f(4, true);
    const QList<QWidget*> orden = f.ordenTab();
    ColocaFormulario(&f.ventana, 1);
    f.ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.ventana));
    QVERIFY(!f.ventana.findChild<QScrollArea*>());
    // The button's parent is still the window itself, so its content was not moved into another
    // container.
    QCOMPARE(f.ultimo->parentWidget(), &f.ventana);
    QCOMPARE(f.ventana.size(), suelto.ventana.size());
    QCOMPARE(f.ultimo->geometry(), suelto.ultimo->geometry());
    QCOMPARE(f.ordenTab(), orden);
}

// A shown window follows its content's height both ways: it grows by what its content
// grows and shrinks back; content taller than the area scrolls in a window as tall as
// the area, which shrinks again with its content.
void TstVentanas::sigueASuContenido()
{
    EntornoPrueba e;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Formulario f(4, true, true);
    // Replaces the screen-high minimum set by the constructor, so the first growth fits without
    // scrolling.
    f.parteOculta->setMinimumHeight(150);
    ColocaFormulario(&f.ventana, 1);
    f.ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.ventana));
    const int alto = f.ventana.height();
    f.parteOculta->show();
    // The layout may add spacing around the shown part, so the growth is at least 150 and not
    // exactly that.
    QTRY_VERIFY2(f.ventana.height() >= alto + 150, qPrintable(QString::number(f.ventana.height())));
    QVERIFY(!f.ventana.findChild<QScrollArea*>());
    f.parteOculta->hide();
    // Shrinking must return to the exact starting height, or the window would grow a little with
    // each showing and hiding.
    QTRY_COMPARE(f.ventana.height(), alto);

    f.parteOculta->setMinimumHeight(area.height());
    f.parteOculta->show();
    QTRY_VERIFY(f.ventana.findChild<QScrollArea*>());
    QTRY_COMPARE(f.ventana.frameGeometry().height(), area.height());
    f.parteOculta->hide();
    // The fields and the button left are expected to need less than half the area, so a window
    // that stayed at full height fails here.
    QTRY_VERIFY2(f.ventana.frameGeometry().height() < area.height() / 2,
        qPrintable(QString::number(f.ventana.frameGeometry().height())));
    QVERIFY(area.contains(f.ventana.frameGeometry()));
}

// A window whose content is taller than the area, at a stored place partly below the
// screen: it is fitted to the area's height and its place is kept as it was stored.
void TstVentanas::grandeEnSuLugarGuardado()
{
    EntornoPrueba e;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint guardado(60, area.top() + 120);
    // The name and version match those of the window placed below, so the stored place is used and
    // not replaced by a centred one.
    GuardaLugar("frmPrueba", 1, guardado);
    Formulario f(area.height() / 20, true);
    ColocaFormulario(&f.ventana, 1);
    f.ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.ventana));
    QTRY_VERIFY(f.ventana.findChild<QScrollArea*>());
    // A frame as tall as the area whose inner top is 120 below the area's top must pass its
    // bottom. The height is fitted, but the place is not corrected.
    QTRY_COMPARE(f.ventana.frameGeometry().height(), area.height());
    QCOMPARE(f.ventana.geometry().topLeft(), guardado);
}

// A stored size larger than the screen is applied as it stands, at its stored place.
void TstVentanas::tamanoGuardadoMayorQueLaPantalla()
{
    EntornoPrueba e;
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    const QRect guardado(40, 30, area.width() + 300, area.height() + 200);
    GuardaLugar("frmAncha", 0, guardado.topLeft());
    SaveSetting("KUM", "frmAncha", "WIDTH", QString::number(qRound(guardado.width() * TwipsPorPixelX())));
    SaveSetting("KUM", "frmAncha", "HEIGHT", QString::number(qRound(guardado.height() * TwipsPorPixelY())));
    Formulario f(4, true);
    // The name selects the stored settings, so it has to be changed before the window is placed.
    f.ventana.setObjectName("frmAncha");
    ColocaFormularioConTamano(&f.ventana, 0);
    f.ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.ventana));
    QCoreApplication::processEvents();
    // Place and size are compared together, and the size must not be cut down to the screen.
    QCOMPARE(f.ventana.geometry(), guardado);
    // The few fields fit easily in the stored size, so a window larger than the screen does not by
    // itself call for scrolling.
    QVERIFY(!f.ventana.findChild<QScrollArea*>());
}

QTEST_MAIN(TstVentanas)
#include "tst_ventanas.moc"
