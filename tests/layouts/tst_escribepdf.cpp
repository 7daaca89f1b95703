/*
 * Checks that EscribePdf replaces an earlier PDF of the same name with the newly drawn one, and
 * that a failed write leaves the earlier file untouched. Both tests plant a file under the target
 * name in a folder of EntornoPrueba, then pass the drawing as a callable whose false result
 * reports failure. The success test reads the text back with the external pdftotext program, which
 * must be on the path.
 */
#include "EntornoPrueba.h"
#include "layouts/LienzoTwips.h"
#include "layouts/EscribePdf.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstEscribePdf : public QObject {
    Q_OBJECT
private slots:
    void escribeYReemplaza();
    void fallos_data();
    void fallos();
};

namespace {

QString textoPdf(const QString& fichero)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fichero, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The comma expression makes the result true once the second sheet's text is drawn; when
// NuevaPagina fails, that text is skipped and the drawing reports failure.
bool dibujaLiquidacion(LienzoTwips& l)
{
    l.Texto(1440, 1440, QStringLiteral("LIQUIDACIÓN ORDINARIA"));
    l.Texto(1440, 1800, QStringLiteral("Propietario 005 de la finca 012"));
    return l.NuevaPagina() && (l.Texto(1440, 1440, QStringLiteral("Segunda hoja")), true);
}

} // namespace

void TstEscribePdf::escribeYReemplaza()
{
    EntornoPrueba e;
    const QString carpeta = e.ruta("DirPdfs/01/");
    // Both codes, the date as yymmdd and the two letters: 31 March 2009 becomes 090331.
    const QString nombre = NombreDocumentoPdf("012", "005", QDate(2009, 3, 31), "O", "P");
    QCOMPARE(nombre, QStringLiteral("012005_090331_OP.pdf"));
    QDir().mkpath(carpeta);
    QFile viejo(carpeta + nombre);
    QVERIFY(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();

    QString error;
    QVERIFY2(EscribePdf(carpeta, nombre, dibujaLiquidacion, &error), qPrintable(error));
    // A single entry: no working file is left beside the result.
    QCOMPARE(QDir(carpeta).entryList(QDir::Files), QStringList{nombre});
    const QString texto = textoPdf(carpeta + nombre);
    QVERIFY2(texto.contains(QStringLiteral("LIQUIDACIÓN ORDINARIA")), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("Propietario 005 de la finca 012")));
    QVERIFY(texto.contains(QStringLiteral("Segunda hoja")));
}

void TstEscribePdf::fallos_data()
{
    QTest::addColumn<bool>("carpetaEsFichero");
    QTest::addColumn<bool>("dibujoFalla");
    QTest::newRow("carpeta imposible") << true << false;
    QTest::newRow("dibujo fallido") << false << true;
}

void TstEscribePdf::fallos()
{
    QFETCH(bool, carpetaEsFichero);
    QFETCH(bool, dibujoFalla);
    EntornoPrueba e;
    QString carpeta = e.ruta("pdfs");
    QDir().mkpath(carpeta);
    QFile anterior(carpeta + "/a.pdf");
    QVERIFY(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();
    // The folder path now names a regular file, so the write fails although the drawing succeeds.
    if (carpetaEsFichero)
        carpeta = carpeta + "/a.pdf";
    QString error;
    QVERIFY(!EscribePdf(carpeta, "a.pdf", [&](LienzoTwips& l) {
        l.Texto(0, 0, "x");
        return !dibujoFalla;
    }, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(e.ruta("pdfs")).entryList(QDir::Files), QStringList{"a.pdf"});
    QVERIFY(anterior.open(QIODevice::ReadOnly));
    QCOMPARE(anterior.readAll(), QByteArray("anterior"));
}

QTEST_MAIN(TstEscribePdf)
#include "tst_escribepdf.moc"
