#include "CarpetaSinEscritura.h"
#include "EntornoPrueba.h"
#include "PruebaKum.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "properties/HojaCoefPorCol.h"
#include "properties/frmCoefPorCol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <optional>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

const QString kRuta = "D:\\VELMOR.WIN\\KUM\\HEXCEL\\FINCA001\\FRMCOEFPORCOL.XLS";

// What another reader finds in the workbook: cells of rows 1 to 10, columns A to E
// (value and number format), the title's look, row 2's height and the widths.
QJsonObject leeLibro(const QString& fichero)
{
    const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
celdas = {}
for fila in range(1, 11):
    for col in 'ABCDE':
        c = ws[col + str(fila)]
        if c.value is not None and c.value != '':
            celdas[col + str(fila)] = [c.value, c.number_format]
t = ws['B2']
print(json.dumps({'hojas': wb.sheetnames, 'celdas': celdas,
    'fuente': [t.font.name, t.font.bold, t.font.sz, t.font.color.rgb if t.font.color else None],
    'fondo': t.fill.fgColor.rgb, 'alto2': ws.row_dimensions[2].height,
    'anchos': [ws.column_dimensions[c].width for c in 'ABCDE']}))
)";
    QProcess p;
    p.start("/usr/bin/python3", { "-c", script, fichero });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return { { "error", QString::fromUtf8(p.readAllStandardError()) } };
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonArray valor(const QJsonObject& libro, const QString& celda)
{
    return libro["celdas"].toObject()[celda].toArray();
}

// Property 001: two columns, three owners (one without a code).
void finca001()
{
    QVERIFY(AltaFinca("001", 2));
    QVERIFY(AltaCuentaFinca("001", "COMUNIDAD PRUEBA"));
    QVERIFY(AltaColumna("001", 1, "General", "100"));
    QVERIFY(AltaColumna("001", 2, "Escalera", "10"));
    QVERIFY(AltaPropietario("001", "001", "1ºA"));
    QVERIFY(AltaPropietario("001", "007", "Local"));
    QVERIFY(AltaPropietario("001", QVariant(), QVariant()));
    QVERIFY(AltaParte("001", "001", 1, "60"));
    QVERIFY(AltaParte("001", "007", 1, "40"));
    QVERIFY(AltaParte("001", "001", 2, "10"));
}

// The window on property 001, its owners loaded; the workbooks shown go to mostradas.
void abre(frmCoefPorCol& w, QStringList& mostradas)
{
    w.muestraHoja = [&](const QString& f) { mostradas << f; };
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClicks(w.txtCdFin, "001");
    QTest::mouseClick(w.cmdSigue, Qt::LeftButton);
}

} // namespace

class TstHojaCoefPorCol : public QObject
{
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void libroDeLaVentana();
    void falloAlGrabar_data();
    void falloAlGrabar();
};

void TstHojaCoefPorCol::libroDeLaVentana()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();

    frmCoefPorCol w;
    QStringList mostradas;
    abre(w, mostradas);
    QVERIFY(w.cmdExcel->isEnabled());

    // Cancelling the name writes nothing and gives the grid the focus.
    e.cajas().teclea("");
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    QCOMPARE(e.cajas().entradas().size(), 1);
    const QString fichero = RutaLocal(kRuta + "X");
    QCOMPARE(e.cajas().entradas().first().propuesta, kRuta + "X");
    QVERIFY(mostradas.isEmpty());
    QVERIFY(w.Flex1->hasFocus());

    // The drive path typed as the proposal was in its time: written and shown, no box.
    e.cajas().teclea(kRuta);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    QCOMPARE(mostradas, QStringList { fichero });
    QVERIFY(QFile::exists(fichero));
    QVERIFY(e.cajas().cajas().isEmpty());

    const QJsonObject libro = leeLibro(fichero);
    QVERIFY2(!libro.contains("error"), qPrintable(libro["error"].toString()));
    // The window's sheet in front of a new workbook's empty ones.
    QCOMPARE(libro["hojas"].toArray(), (QJsonArray { "frmCoefPorCol", "Hoja1", "Hoja2", "Hoja3" }));
    QCOMPARE(valor(libro, "B2")[0].toString(),
        "Listado Coeficientes de Reparto, Finca 001 = COMUNIDAD PRUEBA. Dia "
            + FechaLarga(QDate::currentDate()));
    QCOMPARE(libro["fuente"].toArray(), (QJsonArray { "Arial", true, 14, "FF0000FF" }));
    QCOMPARE(libro["fondo"].toString(), QString("FFFFFF00"));
    QCOMPARE(libro["alto2"].toDouble(), 18.0);
    const QJsonArray anchos = libro["anchos"].toArray();
    // Widths as the file keeps them: Excel's characters plus its cell padding.
    for (int i = 0; i < 5; ++i)
        QVERIFY2(qAbs(anchos[i].toDouble() - QList<double> { 10, 5, 15, 10, 10 }[i]) < 1,
            qPrintable(QJsonDocument(anchos).toJson()));

    // Rows 4 to 7: codes, titles, totals and pending; then the owners. Column A
    // stays empty, codes keep their zeros as text.
    const QMap<QString, QJsonArray> esperadas { { "C4", { "Código Columna", "General" } },
        { "D4", { "001", "General" } }, { "E4", { "002", "General" } },
        { "C5", { "Titulo Columna", "General" } }, { "D5", { "General", "General" } },
        { "E5", { "Escalera", "General" } }, { "C6", { "Total Coef.", "General" } },
        { "D6", { 100, "#0.0000" } }, { "E6", { 10, "#0.0000" } },
        { "C7", { "Pdte.Asignar/Local", "General" } }, { "D7", { 0, "#0.0000" } }, { "E7", { 0, "#0.0000" } },
        { "B8", { "NUL", "General" } }, { "C8", { "TxLocal NULO", "General" } },
        { "B9", { "001", "General" } }, { "C9", { "1ºA", "General" } }, { "D9", { 60, "#0.0000" } },
        { "E9", { 10, "#0.0000" } }, { "B10", { "007", "General" } }, { "C10", { "Local", "General" } },
        { "D10", { 40, "#0.0000" } }, { "B2", valor(libro, "B2") } };
    const QJsonObject celdas = libro["celdas"].toObject();
    QCOMPARE(QStringList(celdas.keys()), QStringList(esperadas.keys()));
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it)
        QCOMPARE(celdas[it.key()].toArray(), it.value());

    // A second export to the same workbook replaces it, asking nothing.
    {
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    e.cajas().teclea(kRuta);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(mostradas, QStringList({ fichero, fichero }));
    QCOMPARE(valor(leeLibro(fichero), "D9")[0].toInt(), 60);
}

void TstHojaCoefPorCol::falloAlGrabar_data()
{
    QTest::addColumn<bool>("reemplazo");
    QTest::newRow("folder without writing") << false;
    QTest::newRow("folder in the workbook's place") << true;
}

// A workbook that cannot be written names the window; a file that cannot be replaced
// names the path. Nothing is shown and the grid has the focus.
void TstHojaCoefPorCol::falloAlGrabar()
{
    QFETCH(bool, reemplazo);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaKum(e, s));
    finca001();
    frmCoefPorCol w;
    QStringList mostradas;
    abre(w, mostradas);

    const QString fichero = RutaLocal(kRuta + "X");
    const QString carpeta = QFileInfo(fichero).absolutePath();
    QVERIFY(QDir().mkpath(reemplazo ? fichero + "/dentro" : carpeta));
    std::optional<CarpetaSinEscritura> cerrada;
    if (!reemplazo) {
        cerrada.emplace(carpeta);
        QVERIFY(cerrada->cerrada());
    }
    e.cajas().teclea(kRuta).ok();
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    cerrada.reset();
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.estilo, int(vbCritical));
    if (reemplazo) {
        QCOMPARE(c.titulo, "ERROR INICIALIZACION HOJA --> " + fichero);
        QCOMPARE(c.texto,
            SaltosDeLinea(6) + "La hoja " + fichero + SaltosDeLinea(1) + "NO SE HA PODIDO INICIALIZAR CORRECTAMENTE."
                + SaltosDeLinea(4) + "Repetir la petición programa o proceso y ..." + SaltosDeLinea(1)
                + "si persiste el error, REINICIAR EL EQUIPO." + SaltosDeLinea(5));
    } else {
        QCOMPARE(c.titulo, QString("ERROR ACTUALIZACION HOJA EXCEL  ---> frmCoefPorCol"));
        QCOMPARE(c.texto,
            SaltosDeLinea(7) + "La hoja Excel correspondiente al listado frmCoefPorCol" + SaltosDeLinea(2)
                + "NO SE HA ACTUALIZADO CORRECTAMENTE." + SaltosDeLinea(6)
                + "Repetir la actualización en caso de necesitarla." + SaltosDeLinea(6)
                + "Si persiste el error, REINICIAR EL EQUIPO." + SaltosDeLinea(4));
    }
    QVERIFY(mostradas.isEmpty());
    QVERIFY(w.Flex1->hasFocus());
}

QTEST_MAIN(TstHojaCoefPorCol)
#include "tst_hojacoefporcol.moc"
