/*
 * Follows the layout of a search grid from its first computation to the settings and back, and
 * does the same for the place of its window. ModoDisposicionBusca decides between computing ("P")
 * and reading the stored layout ("G"), CargaArrayFlexBusca fills the array in that mode, and
 * GuardaAnchosBusca writes back the widths the user changed. The tests share one section name and
 * one list of columns, so init resets the state before each of them.
 */
#include "EntornoPrueba.h"
#include "core/Estado.h"
#include "core/FunBuscaDisposicion.h"
#include "platform/Registro.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace {

// Name, type and size of each column. The expected widths come from the size times the 120 passed
// to the loader: Cdct gives 12 * 120 = 1440.
const QList<ColumnaBusca> kColumnas = {{"Recno", TipoColumna::Entero, 4},
                                        {"Cdct", TipoColumna::Texto, 12},
                                        {"Txct", TipoColumna::Texto, 60},
                                        {"Saldo", TipoColumna::Moneda, 8},
                                        {"Alta", TipoColumna::Fecha, 8}};
const QString kSeccion = QStringLiteral("frmBusca_Cuenta_RecnoCdctTxct_RecnoCdctTxct");

QString lee(const QString& clave) { return GetSetting(Estado().NombrePrograma, kSeccion, clave); }

} // namespace

class TstBuscaDisposicion : public QObject {
    Q_OBJECT
private slots:
    void init() { ReiniciaEstadoPrueba(); }
    void claveRegistro_data();
    void claveRegistro();
    void primeraVezGuardaLaDisposicion();
    void disposicionReemplazada_data();
    void disposicionReemplazada();
    void anchosDelUsuario();
    void lugarDeLaVentana();
};

void TstBuscaDisposicion::claveRegistro_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("campos");
    QTest::addColumn<QString>("extendida");
    // The key already begins with the table name, so the table is not put in front again; only the
    // field names, without commas and blanks, are added. The next row lacks that beginning and
    // gets the table first.
    QTest::newRow("driver's key") << "Cuenta_RecnoCdctTxct" << "Cuenta" << "Recno, Cdct, Txct"
                                  << "Cuenta_RecnoCdctTxct_RecnoCdctTxct";
    QTest::newRow("caller's key") << "TERCEROS" << "Terceros" << "Recno,Nif" << "Terceros_TERCEROS_RecnoNif";
}

void TstBuscaDisposicion::claveRegistro()
{
    QFETCH(QString, clave);
    QFETCH(QString, tabla);
    QFETCH(QString, campos);
    QFETCH(QString, extendida);
    QCOMPARE(ExtiendeClaveRegistro(clave, tabla, campos), extendida);
}

void TstBuscaDisposicion::primeraVezGuardaLaDisposicion()
{
    EntornoPrueba e;
    QCOMPARE(ModoDisposicionBusca(kSeccion, int(kColumnas.size())), QString("P"));
    ArrayDtsCol a;
    QVERIFY(CargaArrayFlexBusca("P", a, kSeccion, kColumnas, 120));
    // Row -1 holds the layout version and row 0 the general data; the columns start at row 1, so
    // column n is in row n + 1.
    QCOMPARE(a.fila(-1).e1, QString("301105b"));
    QCOMPARE(a.fila(0).e1, QString("001"));
    QCOMPARE(a.ultima(), 5);
    // The second field is a title with its alignment mark in front and a bar behind, except for
    // the last column, which has no bar. Recno gets width 0.
    QCOMPARE(a.fila(1), (FilaDtsCol{"0", ">Recno|", "00000"}));
    QCOMPARE(a.fila(2), (FilaDtsCol{"1", "<Cdct|", "01440"}));
    QCOMPARE(a.fila(3), (FilaDtsCol{"2", "<Txct|", "03600"})); // 60 characters lowered to 30
    QCOMPARE(a.fila(4), (FilaDtsCol{"3", ">Saldo|", "00960"}));
    QCOMPARE(a.fila(5), (FilaDtsCol{"4", "^Alta", "00960"}));
    // The total is 720 + 1440 + 3600 + 960 + 960 + 10 = 7690, stored with five digits as "07690".
    QCOMPARE(a.fila(0).e3, QString("%1").arg(720 + 1440 + 3600 + 960 + 960 + 10, 5, 10, QChar('0')));
    QCOMPARE(lee("Definido"), QString("SI"));
    QCOMPARE(lee("Version"), QString("301105b"));
    // This is the highest column index, not the number of columns: five columns give "004".
    QCOMPARE(lee("NdColTotal"), QString("004"));
    QCOMPARE(lee("NdColFijas"), QString("001"));
    QCOMPARE(lee("Titulo004"), QString("^Alta"));

    // The next opening takes the stored widths.
    SaveSetting(Estado().NombrePrograma, kSeccion, "Ancho002", "0700");
    // The section is marked as defined and its column count agrees with the list, so the stored
    // layout is taken.
    QCOMPARE(ModoDisposicionBusca(kSeccion, int(kColumnas.size())), QString("G"));
    ArrayDtsCol b;
    QVERIFY(CargaArrayFlexBusca("G", b, kSeccion, kColumnas, 120));
    // Ancho002 belongs to column 2, which is row 3. The text comes back as it was stored, with
    // four digits.
    QCOMPARE(b.fila(3).e3, QString("0700"));
}

void TstBuscaDisposicion::disposicionReemplazada_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor");
    QTest::newRow("another column count") << "NdColTotal" << "002";
    QTest::newRow("another version") << "Version" << "010101";
}

void TstBuscaDisposicion::disposicionReemplazada()
{
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    EntornoPrueba e;
    ArrayDtsCol a;
    QVERIFY(CargaArrayFlexBusca("P", a, kSeccion, kColumnas, 120));
    SaveSetting(Estado().NombrePrograma, kSeccion, "Ancho002", "0700");
    SaveSetting(Estado().NombrePrograma, kSeccion, clave, valor);
    const QString modo = ModoDisposicionBusca(kSeccion, int(kColumnas.size()));
    // Only the column count has its mode fixed here. For the version row the returned mode is
    // passed on as it is, and the checks below look at the result.
    if (clave == QLatin1String("NdColTotal")) {
        QCOMPARE(modo, QString("P"));
        QCOMPARE(lee("Definido"), QString("NO"));
    }
    ArrayDtsCol b;
    QVERIFY(CargaArrayFlexBusca(modo, b, kSeccion, kColumnas, 120));
    // The user's 0700 is gone: a replaced layout starts again from the computed widths, in the
    // array and in the settings.
    QCOMPARE(b.fila(3).e3, QString("03600"));
    QCOMPARE(lee("Ancho002"), QString("03600"));
    QCOMPARE(lee("Definido"), QString("SI"));
    QCOMPARE(lee("Version"), QString("301105b"));
    QCOMPARE(lee("NdColTotal"), QString("004"));
}

void TstBuscaDisposicion::anchosDelUsuario()
{
    EntornoPrueba e;
    ArrayDtsCol a;
    QVERIFY(CargaArrayFlexBusca("P", a, kSeccion, kColumnas, 120));
    QList<int> anchos = {0, 1440, 3600, 960, 960};
    // These are the widths just loaded, so there is nothing to store and the answer is false.
    QVERIFY(!GuardaAnchosBusca(a, anchos));
    anchos = {0, 50, 0, 1200, 960};
    QVERIFY(GuardaAnchosBusca(a, anchos));
    // The list is corrected in place: 50 is raised to 105, while 0 stays 0.
    QCOMPARE(anchos, (QList<int>{0, 105, 0, 1200, 960}));
    QCOMPARE(lee("Ancho001"), QString("0105"));
    QCOMPARE(lee("Ancho002"), QString("0000"));
    QCOMPARE(lee("Ancho003"), QString("1200"));
    // 720 + 105 + 0 + 1200 + 960 = 2985. Unlike the first layout, this total has no extra 10 and
    // no leading zeros.
    QCOMPARE(a.fila(0).e3, QString::number(720 + 105 + 0 + 1200 + 960));
}

// A LugarTwips lists top, left, width and height. With a screen of 15360 by 11520 and a window of
// 9001 by 5001, top is (11520 - 5001) / 2 = 3259.5, which becomes 3260, and left is 3179.5, which
// becomes 3180.
void TstBuscaDisposicion::lugarDeLaVentana()
{
    EntornoPrueba e;
    const QString clave = QStringLiteral("Cuenta_X_X");
    const QString s = SeccionLugarBusca(clave);
    const QString app = Estado().NombrePrograma;
    // First opening: centred with its size; halves go to the even neighbour.
    QCOMPARE(DimeDtsDeEstaPan(clave, 1, {0, 0, 9001, 5001}, 15360, 11520), (LugarTwips{3260, 3180, 9001, 5001}));
    QCOMPARE(GetSetting(app, s, "VERSION_FORM"), QString("1"));
    DigoDtsDeEstaPan(clave, {10, 20, 9500, 5500});
    // The stored place and size win over the 9000 by 5000 passed in.
    QCOMPARE(DimeDtsDeEstaPan(clave, 1, {0, 0, 9000, 5000}, 15360, 11520), (LugarTwips{10, 20, 9500, 5500}));
    // Another version of the stored place: rewritten from the centred defaults.
    SaveSetting(app, s, "VERSION_FORM", "2");
    QCOMPARE(DimeDtsDeEstaPan(clave, 1, {0, 0, 9000, 5000}, 15360, 11520), (LugarTwips{3260, 3180, 9000, 5000}));
    QCOMPARE(GetSetting(app, s, "TOP"), QString("3260"));
    QCOMPARE(GetSetting(app, s, "VERSION_FORM"), QString("1"));
    // Larger than the screen: top and left 0.
    DeleteSetting(app, s);
    // Centring would give a top of -240 and a left of -2320; both are raised to 0 and the size is
    // kept.
    QCOMPARE(DimeDtsDeEstaPan(clave, 1, {0, 0, 20000, 12000}, 15360, 11520), (LugarTwips{0, 0, 20000, 12000}));
}

QTEST_MAIN(TstBuscaDisposicion)
#include "tst_buscadisposicion.moc"
