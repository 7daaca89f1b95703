/*
 * Checks that text and images land where their twip coordinates say, comparing the painter's own
 * measures with the words and boxes read back from the finished PDF. A twip is a twentieth of a
 * point, so the checks multiply or divide by 20 to bring both to one unit. The tests that read a
 * PDF back first end the painting with Termina, and only then call PalabrasPdf. The data functions
 * run one test body over both output devices, and another over texts that fit or overflow their
 * box.
 */
#include "LecturaPdf.h"
#include "layouts/LienzoTwips.h"
#include "platform/Impresora.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The twip painter: places in a PDF read back by pdftotext, on the PDF writer and on
// the printer's paper path, and the fitting of a text in its box.
class TstLienzoTwips : public QObject
{
    Q_OBJECT
private slots:
    void posiciones_data();
    void posiciones();
    void ajuste_data();
    void ajuste();
    void colorWindows();
    void imagen();
};


void TstLienzoTwips::posiciones_data()
{
    QTest::addColumn<bool>("impresora");
    QTest::newRow("pdf writer") << false;
    QTest::newRow("printer paper path") << true;
}

void TstLienzoTwips::posiciones()
{
    QFETCH(bool, impresora);
    QTemporaryDir d;
    const QString fichero = d.filePath(QStringLiteral("hoja.pdf"));
    int anchoHola = 0;
    int anchoLargo = 0;
    {
        // The order of declaration matters: l is destroyed before pdf, so the painter does not
        // outlive the writer it paints on. papel is a plain pointer because ImpresoraPrograma
        // hands out a reference and the test owns nothing there.
        std::unique_ptr<QPdfWriter> pdf;
        QPrinter* papel = nullptr;
        std::unique_ptr<LienzoTwips> l;
        if (impresora) {
            papel = &ImpresoraPrograma();
            papel->setOutputFileName(fichero);
            papel->setPageSize(QPageSize(QPageSize::A4));
            papel->setPageMargins(QMarginsF(0, 0, 0, 0));
            l = std::make_unique<LienzoTwips>(*papel);
        } else {
            pdf = std::make_unique<QPdfWriter>(fichero);
            pdf->setPageSize(QPageSize(QPageSize::A4));
            l = std::make_unique<LienzoTwips>(*pdf);
        }
        QVERIFY(l->valido());
        // A4 is 210 by 297 mm; at 1440 twips an inch that gives 11905.5 by 16837.8, rounded to
        // 11906 by 16838.
        QCOMPARE(l->AnchoPapel(), 11906);
        QCOMPARE(l->AltoPapel(), 16838);
        l->PonFuente({ QStringLiteral("Arial"), 10 });
        l->Texto(800, 800, QStringLiteral("Hola"));
        anchoHola = l->AnchoTexto(QStringLiteral("Hola"));
        l->PonFuente({ QStringLiteral("Times New Roman"), 12, true });
        anchoLargo = l->AnchoTexto(QStringLiteral("Liquidación"));
        // Aligned right by hand: the measured width is taken off the wanted right edge, 10906
        // twips, so an error in AnchoTexto shows up below as a shifted xMax.
        l->Texto(11906 - 1000 - anchoLargo, 2000, QStringLiteral("Liquidación"));
        QVERIFY(l->NuevaPagina());
        l->PonFuente({ QStringLiteral("Courier New"), 9 });
        l->Texto(1440, 14400, QStringLiteral("Segunda"));
        QVERIFY(l->Termina());
    }
    const auto p = PalabrasPdf(fichero);
    QCOMPARE(p.size(), 2);
    QCOMPARE(p.at(0).size(), 2);
    const Palabra hola = p.at(0).at(0);
    QCOMPARE(hola.texto, QString("Hola"));
    // Within one point (20 twips) of the model's places.
    QVERIFY2(qAbs(hola.xMin - 40) <= 1, qPrintable(QString::number(hola.xMin)));
    QVERIFY2(qAbs(hola.yMin - 40) <= 1, qPrintable(QString::number(hola.yMin)));
    // The width measured while painting must agree with the printed one, brought from points to
    // twips, within 20 twips.
    QVERIFY2(qAbs((hola.xMax - hola.xMin) * 20 - anchoHola) <= 20, qPrintable(QString::number(anchoHola)));
    const Palabra largo = p.at(0).at(1);
    QCOMPARE(largo.texto, QString("Liquidación"));
    QVERIFY2(qAbs(largo.xMax - (11906 - 1000) / 20.0) <= 1, qPrintable(QString::number(largo.xMax)));
    QVERIFY2(qAbs(largo.yMin - 100) <= 1, qPrintable(QString::number(largo.yMin)));
    QCOMPARE(p.at(1).at(0).texto, QString("Segunda"));
    // 1440 and 14400 twips are 72 and 720 points, counted on the second page from its own top.
    QVERIFY(qAbs(p.at(1).at(0).xMin - 72) <= 1 && qAbs(p.at(1).at(0).yMin - 720) <= 1);
}

void TstLienzoTwips::ajuste_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("alineacion");
    QTest::addColumn<int>("ancho"); // box as wide as this many "0"
    QTest::addColumn<QString>("impreso");
    const int izq = int(Alineacion::Izquierda), der = int(Alineacion::Derecha), cen = int(Alineacion::Centro);
    QTest::newRow("fits left") << "123 " << izq << 6 << "123 ";
    QTest::newRow("fits right keeps its space") << "123 " << der << 6 << "123 ";
    QTest::newRow("fits centred") << "12" << cen << 6 << "12";
    // The outer spaces go, and 1234567 is still too wide for four places, so it is cut after 1234.
    QTest::newRow("left cut at its end") << " 1234567 " << izq << 4 << "1234";
    // Nine characters for five places: the closing space goes first, then "1.2" from the start.
    QTest::newRow("right loses its space, then its start") << "1.234,56 " << der << 5 << "34,56";
    // Seven digits for four places: 7 goes, then 1, then 6.
    QTest::newRow("centred loses end and start in turn") << "1234567" << cen << 4 << "2345";
    QTest::newRow("box under 100 twips") << "1" << izq << 0 << "";
}

void TstLienzoTwips::ajuste()
{
    QFETCH(QString, texto);
    QFETCH(int, alineacion);
    QFETCH(int, ancho);
    QFETCH(QString, impreso);
    QTemporaryDir d;
    QPdfWriter pdf(d.filePath(QStringLiteral("a.pdf")));
    LienzoTwips l(pdf);
    // Liberation Mono: every character, the space and "," included, as wide as "0".
    const FuenteTwips f { QStringLiteral("Courier New"), 10 };
    l.PonFuente(f);
    EtiquetaTwips e;
    e.top = 1000;
    e.left = 1000;
    // Measured after PonFuente, because the width depends on the font in use.
    e.width = l.AnchoTexto(QString(ancho, QLatin1Char('0')));
    e.fuente = f;
    e.alineacion = Alineacion(alineacion);
    e.texto = texto;
    QCOMPARE(ImprimeEtiquetaAjustada(l, e), impreso);
    const int sobra = e.width - l.AnchoTexto(impreso);
    QVERIFY(l.Termina());
    // With nothing printed the PDF holds no word, and p.at(0).at(0) below would have nothing to
    // read.
    if (impreso.isEmpty())
        return;
    // The slack left by the printed text, not by the original one, sets where it starts: all of it
    // on the right, half of it when centred.
    const int desplazamiento
        = e.alineacion == Alineacion::Derecha ? sobra : e.alineacion == Alineacion::Centro ? sobra / 2 : 0;
    const auto p = PalabrasPdf(d.filePath(QStringLiteral("a.pdf")));
    QVERIFY2(qAbs(p.at(0).at(0).xMin * 20 - (1000 + desplazamiento)) <= 20,
        qPrintable(QString::number(p.at(0).at(0).xMin)));
}

void TstLienzoTwips::colorWindows()
{
    // Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB reading.
    QCOMPARE(ColorWindows(255), QColor(255, 0, 0));
    QCOMPARE(ColorWindows(0xFF0000), QColor(0, 0, 255));
    QCOMPARE(ColorWindows(0x008000), QColor(0, 128, 0));
}

void TstLienzoTwips::imagen()
{
    QTemporaryDir d;
    // A PNG with a misleading extension: the format comes from the content.
    QImage i(20, 10, QImage::Format_RGB32);
    i.fill(Qt::red);
    QVERIFY(i.save(d.filePath(QStringLiteral("logo.bmp")), "PNG"));
    QFile texto(d.filePath(QStringLiteral("nota.png")));
    QVERIFY(texto.open(QIODevice::WriteOnly));
    texto.write("no es una imagen");
    texto.close();
    QPdfWriter pdf(d.filePath(QStringLiteral("i.pdf")));
    LienzoTwips l(pdf);
    QVERIFY(l.Imagen(d.filePath(QStringLiteral("logo.bmp")), 100, 100, 1440, 720));
    // The opposite case: an image extension over plain text is refused, and the document can still
    // be finished.
    QVERIFY(!l.Imagen(d.filePath(QStringLiteral("nota.png")), 100, 100, 1440, 720));
    QVERIFY(l.Termina());
}

// Fonts and painting need the application object that this macro creates. The moc file is included
// because the Q_OBJECT class lives in a .cpp.
QTEST_MAIN(TstLienzoTwips)
#include "tst_lienzotwips.moc"
