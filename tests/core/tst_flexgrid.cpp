/*
 * Checks how GetPutArrayFlexGrid loads a grid layout from the settings or saves it there, and how
 * DiIndiceColPgm and DiColPgm read a layout held in memory. The load tests pass an array from
 * defecto with a mode letter, then compare the array that comes back and the keys left in the
 * section. P saves; the other letters tried here load, and the array given is kept and stored when
 * the settings hold nothing usable. init sets the active company before each test, and the section
 * name depends on it.
 */
#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "core/FunFlexGrid.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

namespace {

// The name is the active company, an underscore and the alias in row 0 of the array. It has to
// agree with init and defecto, or lee would look in another section.
const QString kSeccion = QStringLiteral("EMP01_FlexRboDvBco");

// The default layout of a window: three columns, the middle one hidden.
ArrayDtsCol defecto(const QString& version = QStringLiteral("001"))
{
    ArrayDtsCol a;
    // Row -1 carries the version that a stored layout must match to be loaded. Row 0 carries the
    // alias in e2 and the total width in e3, which the load works out.
    a.fila(-1) = {version, "", ""};
    a.fila(0) = {"001", "FlexRboDvBco", "0000"};
    // Columns start at row 1. The program's numbers 0, 7 and 3 are not the grid positions 0, 1 and
    // 2, so a mix-up of the two makes a test fail.
    a.anade("0", "<Código|", "0300");
    a.anade("7", "^Oculta|", "0000");
    a.anade("3", ">Importe", "1000");
    return a;
}

// The default text tells a key that does not exist from one stored empty.
QString lee(const QString& clave) { return GetSetting("KUM", kSeccion, clave, "<sin>"); }

} // namespace

class TstFlexGrid : public QObject {
    Q_OBJECT
private slots:
    void init() { velmor::prueba::ReiniciaEstadoPrueba(); Estado().KeyEmpActiva = "EMP01"; }
    void primerUsoGuardaDefecto();
    void cargaLoGuardado_data();
    void cargaLoGuardado();
    void otraVersionDescarta();
    void guardadoIncompleto_data();
    void guardadoIncompleto();
    void faltaUnTrozo();
    void listaAntiguaDeAlias_data();
    void listaAntiguaDeAlias();
    void columnasDelPrograma();
    void diColPgmNoPrevisto();
};

void TstFlexGrid::primerUsoGuardaDefecto()
{
    EntornoPrueba e;
    ArrayDtsCol a = defecto();
    GetPutArrayFlexGrid("G", a);
    QCOMPARE(a.ultima(), 3);
    QCOMPARE(a.fila(2), (FilaDtsCol{"7", "^Oculta|", "0000"}));
    // 285 + 300 + 0 + 1000 + 3 * 2 = 1591: the hidden column adds no width, but its 2 still
    // counts.
    QCOMPARE(a.fila(0).e3, QString("1591"));
    // The keys number the columns from 0, so array row 1 goes to COLPGM000. NDCOLTOTAL holds the
    // last index, 2, and not the number of columns, 3.
    const QList<QPair<QString, QString>> esperado = {
        {"COLPGM000", "0"},    {"TITULO000", "<Código|"}, {"ANCHO000", "0300"}, {"COLPGM001", "7"},
        {"TITULO001", "^Oculta|"}, {"ANCHO001", "0000"}, {"COLPGM002", "3"},   {"TITULO002", ">Importe"},
        {"ANCHO002", "1000"},  {"NDCOLFIJAS", "001"},     {"NDCOLTOTAL", "0002"}, {"DEFINIDO", "SI"},
        {"VERSION", "001"},    {"Empresa", "EMP01"},
    };
    for (const auto& [clave, valor] : esperado)
        QCOMPARE(lee(clave), valor);
    // Equal sizes mean that no key outside the list was written.
    QCOMPARE(GetAllSettings("KUM", kSeccion).size(), esperado.size());
    QCOMPARE(GetSetting("KUM", "EMP01_AliasDeFlex", kSeccion), kSeccion);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFlexGrid::cargaLoGuardado_data()
{
    QTest::addColumn<QString>("modo");
    QTest::newRow("G") << "G";
    QTest::newRow("g") << "g";
    QTest::newRow("any other than P") << "X";
}

void TstFlexGrid::cargaLoGuardado()
{
    QFETCH(QString, modo);
    EntornoPrueba e;
    // The user's layout: five columns, reordered and widened.
    ArrayDtsCol usuario;
    // The version has to be that of defecto, or the load below would discard this layout.
    usuario.fila(-1) = {"001", "", ""};
    usuario.fila(0) = {"001", "FlexRboDvBco", "0000"};
    for (int i = 0; i < 5; ++i)
        usuario.anade(QString::number(4 - i), QString("<T%1|").arg(i), "0200");
    GetPutArrayFlexGrid("P", usuario);

    ArrayDtsCol a = defecto();
    for (int i = 0; i < 5; ++i)
        a.anade("9", "<X|", "0100"); // eight columns by default
    GetPutArrayFlexGrid(modo, a);
    // Eight columns went in and five were stored, so the three left over have to be dropped, not
    // just the first five written over.
    QCOMPARE(a.ultima(), 5);
    QCOMPARE(a.fila(1), (FilaDtsCol{"4", "<T0|", "0200"}));
    QCOMPARE(a.fila(5), (FilaDtsCol{"0", "<T4|", "0200"}));
    QCOMPARE(a.fila(-1).e1, QString("001"));
    QCOMPARE(a.fila(0).e2, QString("FlexRboDvBco"));
    QCOMPARE(a.fila(0).e3, QString("1295")); // 285 + 5 * 200 + 5 * 2
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFlexGrid::otraVersionDescarta()
{
    EntornoPrueba e;
    ArrayDtsCol viejo = defecto("001");
    viejo.fila(1).e3 = "0900";
    GetPutArrayFlexGrid("P", viejo);
    // A key that is not part of a layout: it goes away only if the section is deleted before the
    // new default is saved.
    SaveSetting("KUM", kSeccion, "SOBRANTE", "x");

    ArrayDtsCol a = defecto("002");
    GetPutArrayFlexGrid("G", a);
    QCOMPARE(a.fila(1).e3, QString("0300"));
    QCOMPARE(lee("VERSION"), QString("002"));
    QCOMPARE(lee("ANCHO000"), QString("0300"));
    QCOMPARE(lee("SOBRANTE"), QString("<sin>"));
    // A later load gives the new default.
    ArrayDtsCol b = defecto("002");
    // The 9999 has to give way to the stored 0300, which proves that this call read the settings.
    b.fila(1).e3 = "9999";
    GetPutArrayFlexGrid("G", b);
    QCOMPARE(b.fila(1).e3, QString("0300"));
}

void TstFlexGrid::guardadoIncompleto_data()
{
    QTest::addColumn<QStringList>("claves");
    // Tells whether the section is wiped before the default is written. In all three cases the
    // default wins; a single stray key just stays beside it.
    QTest::addColumn<bool>("borrada");
    QTest::newRow("no company, several keys") << QStringList{"VERSION", "ANCHO000", "SOBRANTE"} << true;
    QTest::newRow("company without version") << QStringList{"Empresa", "ANCHO000", "SOBRANTE"} << true;
    QTest::newRow("one stray key stays") << QStringList{"SOBRANTE"} << false;
}

void TstFlexGrid::guardadoIncompleto()
{
    QFETCH(QStringList, claves);
    QFETCH(bool, borrada);
    EntornoPrueba e;
    // VERSION gets the same value as in defecto, so a change of version cannot be the reason to
    // discard. The 0900 would turn up in the array if a half-stored layout were loaded.
    for (const QString& c : claves)
        SaveSetting("KUM", kSeccion, c, c == "VERSION" ? "001" : "0900");
    ArrayDtsCol a = defecto();
    GetPutArrayFlexGrid("G", a);
    QCOMPARE(a.fila(1).e3, QString("0300"));
    QCOMPARE(lee("ANCHO000"), QString("0300"));
    QCOMPARE(lee("DEFINIDO"), QString("SI"));
    QCOMPARE(lee("SOBRANTE") == "<sin>", borrada);
}

void TstFlexGrid::faltaUnTrozo()
{
    EntornoPrueba e;
    ArrayDtsCol g = defecto();
    GetPutArrayFlexGrid("P", g);
    // This is the title of array row 3. The load goes on without it: the row keeps its stored
    // number and width, gets a filler as title, and one box names the piece.
    DeleteSetting("KUM", kSeccion, "TITULO002");
    e.cajas().ok();
    ArrayDtsCol a = defecto();
    GetPutArrayFlexGrid("G", a);
    QCOMPARE(a.fila(3), (FilaDtsCol{"3", "¼¼¼¼", "1000"}));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, QString("ERROR PROGRAMA: ESTRUCTURA PARAMETRO NO CORRECTA"));
    QCOMPARE(c.estilo, int(vbCritical));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "Definición de formato en la presentacion" + SaltosDeLinea(1)
                          + "de las Lineas en pantalla del MsFlexGrid" + SaltosDeLinea(1)
                          + "<EMP01_FlexRboDvBco> de la Aplicación <KUM>," + SaltosDeLinea(1)
                          + "el parámetro pasado NO ES CORRECTO." + SaltosDeLinea(1) + "Error en el Trozo 'TITULO'."
                          + SaltosDeLinea(4) + "Programa en procedimiento 'GetPutArrayFlexGrid'" + SaltosDeLinea(3));
}

void TstFlexGrid::listaAntiguaDeAlias_data()
{
    QTest::addColumn<QStringList>("antiguos");
    QTest::addColumn<bool>("borrada");
    // The list without a company prefix is cleared whole when it has this alias and others as
    // well. With this alias alone, or without it, the list stays.
    QTest::newRow("alias among others") << QStringList{"FlexRboDvBco", "FlexOtro"} << true;
    QTest::newRow("alias alone") << QStringList{"FlexRboDvBco"} << false;
    QTest::newRow("other aliases only") << QStringList{"FlexOtro", "FlexMas"} << false;
}

void TstFlexGrid::listaAntiguaDeAlias()
{
    QFETCH(QStringList, antiguos);
    QFETCH(bool, borrada);
    EntornoPrueba e;
    for (const QString& a : antiguos)
        SaveSetting("KUM", "AliasDeFlex", a, "1");
    ArrayDtsCol a = defecto();
    GetPutArrayFlexGrid("G", a);
    QCOMPARE(GetAllSettings("KUM", "AliasDeFlex").isEmpty(), borrada);
    QCOMPARE(GetSetting("KUM", "EMP01_AliasDeFlex", kSeccion), kSeccion);
}

void TstFlexGrid::columnasDelPrograma()
{
    ArrayDtsCol a = defecto();
    // Program column 7 is in array row 2, which is grid column 1. A number that no column has
    // gives -1.
    QCOMPARE(DiIndiceColPgm(a, 7), 1);
    QCOMPARE(DiIndiceColPgm(a, 3), 2);
    QCOMPARE(DiIndiceColPgm(a, 5), -1);
    QCOMPARE(DiColPgm(a, 2, 0), QVariant(3));
    QCOMPARE(DiColPgm(a, 0, 1), QVariant(QString("<Código|")));
    QCOMPARE(DiColPgm(a, 2, 2), QVariant(1000));
    // Grid columns run from 0 to 2 here, so 3 is past the end and gives an invalid value without a
    // box.
    QVERIFY(!DiColPgm(a, 3, 0).isValid());
}

void TstFlexGrid::diColPgmNoPrevisto()
{
    EntornoPrueba e;
    e.cajas().ok();
    // The last argument may be 0, 1 or 2. With 3 the routine shows its box first and then throws
    // to end the program, so the answer has to be ready before the call.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, DiColPgm(defecto(), 0, 3));
    const Caja c = e.cajas().cajas().value(0);
    QCOMPARE(c.titulo, QString("Funcion 'DICOLPGM': Pedido valor NO previsto"));
    QCOMPARE(c.estilo, int(vbCritical));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "Función 'DiColPgm': El dato pedido en" + SaltosDeLinea(1)
                          + "parametro 3, no previsto. De momento," + SaltosDeLinea(1)
                          + "solo los siguientes valores:" + SaltosDeLinea(2) + "      0 = NºColPgm (No del Grid)"
                          + SaltosDeLinea(1) + "      1 = Titulo de la Columna" + SaltosDeLinea(1)
                          + "      2 = Ancho en Pantalla" + SaltosDeLinea(3) + "CANCELO PROGRAMA");
}

QTEST_GUILESS_MAIN(TstFlexGrid)
#include "tst_flexgrid.moc"
