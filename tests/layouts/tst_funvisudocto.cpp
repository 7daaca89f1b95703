/*
 * Checks the preview's logic without its window: cutting rows into sheets, finding values,
 * refusing faulty models, painting on paper and judging sheet numbers. Tests that paint store a
 * model, make rows with PreviaDocto, fill a VistaDocto and call CargaModeloDocto before
 * ImprimeHojasDocto, which depends on what the load found. VistaDocto keeps a plain pointer to its
 * input, so the input must outlive it. Printed sheets are read back from a PDF as words and
 * positions. Answers to message boxes are queued beforehand, and the boxes counted afterwards.
 */
#include "PruebaVistaDocto.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/FunVisuDocto.h"
#include "platform/Registro.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlField>
#include <QTemporaryDir>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The document preview without its window: the sheet table, the model's checks, the
// painting of sheets on paper, the variables and the sheet numbers typed.
class TstFunVisuDocto : public QObject
{
    Q_OBJECT
private slots:
    void inicioHoja_data();
    void inicioHoja();
    void variableNoValida();
    void valorVariable_data();
    void valorVariable();
    void textoElemento_data();
    void textoElemento();
    void pintaHojas_data();
    void pintaHojas();
    void logoDelModelo_data();
    void logoDelModelo();
    void modeloRechazado_data();
    void modeloRechazado();
    void elementoConNulo_data() { FilasMotor(); }
    void elementoConNulo();
    void hojaNoEncontrada_data() { FilasMotor(); }
    void hojaNoEncontrada();
    void fueraDeHojas_data() { FilasMotor(); }
    void fueraDeHojas();
    void hojasAImprimir_data();
    void hojasAImprimir();
    void numeroDeHoja_data();
    void numeroDeHoja();
};

namespace
{

// Each case once per engine.
template <class F> void porMotor(F&& fila)
{
    // The engine is passed on as an int, the type that the motorPrueba columns declare.
    for (const auto& [nombre, motor] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        fila(nombre, int(motor));
}

// Builds a row in memory, with no database. An invalid QVariant gives a field that exists but is
// Null, which DimeValorVariable treats differently from a field that is missing.
QSqlRecord registro(const QList<std::pair<QString, QVariant>>& campos)
{
    QSqlRecord r;
    for (const auto& [nombre, valor] : campos) {
        QSqlField f(nombre, QMetaType(QMetaType::QString));
        if (valor.isValid())
            f.setValue(valor);
        r.append(f);
        // Done after append because setNull works by the field's position in the record.
        if (!valor.isValid())
            r.setNull(r.count() - 1);
    }
    return r;
}

// Points against twips, 20 to a point, with one point of tolerance: 450.3 points are 9006 twips
// and pass for 9000.
bool cerca(double puntos, double twips) { return qAbs(puntos * 20 - twips) <= 20; }

QString textoCaja(const Caja& c) { return c.texto; }

} // namespace

void TstFunVisuDocto::inicioHoja_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("filas");
    QTest::addColumn<int>("porHoja");
    QTest::addColumn<QStringList>("primeras");
    porMotor([](const char* m, int motor) {
        // The keys on which sheets start: with three to a sheet these are rows 1, 4 and 7, the
        // last sheet being only part full.
        QTest::addRow("%s: 7 by 3", m) << motor << 7 << 3 << QStringList { "D01", "D04", "D07" };
        // An exact fit: six rows fill two sheets, and no empty third one may follow.
        QTest::addRow("%s: 6 by 3", m) << motor << 6 << 3 << QStringList { "D01", "D04" };
        QTest::addRow("%s: 1 by 4", m) << motor << 1 << 4 << QStringList { "D01" };
        QTest::addRow("%s: 5 by 1", m) << motor << 5 << 1 << QStringList { "D01", "D02", "D03", "D04", "D05" };
    });
}

// Sheets start at every ndDoctos-th row in index order, not in the order of adding.
void TstFunVisuDocto::inicioHoja()
{
    VELMOR_MOTOR();
    QFETCH(int, filas);
    QFETCH(int, porHoja);
    QFETCH(QStringList, primeras);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    const QStringList variables { "Nombre" };
    const TablaVistaPrevia t = CreaTablaVistaPrevia(variables);
    QVERIFY(t.valida());
    QList<FilaVistaPrevia> docs;
    // Added from the last to the first, so that the order of adding is the opposite of the index
    // order. The number is padded to two digits to make text order agree with numeric order.
    for (int i = filas; i >= 1; --i)
        docs.append({ QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')), "A", { QStringLiteral("Doc%1").arg(i) } });
    QVERIFY(AnadeFilasVistaPrevia(t, variables, docs));
    bool ok = false;
    const QList<InicioHoja> hojas = ConstruyeInicioHoja(t, porHoja, &ok);
    QVERIFY(ok);
    // Position 0 is a blank entry, so sheet p sits at position p and the list is one longer than
    // the number of sheets: seven rows by three give four entries.
    QCOMPARE(hojas.size(), primeras.size() + 1);
    QVERIFY(hojas.at(0).VM_Index.isEmpty() && hojas.at(0).VM_Recno.isEmpty());
    // VM_Recno tells the order of adding. With seven rows D07 went in first and D04 fourth, so the
    // sheet that starts at D04 expects 7 + 1 - 4 = 4.
    for (int p = 1; p < hojas.size(); ++p) {
        QCOMPARE(hojas.at(p).VM_Index, primeras.at(p - 1));
        QCOMPARE(hojas.at(p).VM_Zona, QString("A"));
        // Added last to first: D01 is the last row added.
        QCOMPARE(hojas.at(p).VM_Recno, QString::number(filas + 1 - primeras.at(p - 1).mid(1).toInt()));
    }
}

void TstFunVisuDocto::variableNoValida()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoVistaDocto(e, s);
    // Variables become columns of a table, so three unfit names are tried: one with a space, one
    // carrying SQL and one equal to a column that the table has of its own.
    for (const QString& nombre : { QString("Mal nombre"), QString("x); DROP TABLE y; --"), QString("VM_Index") }) {
        e.cajas().ok();
        // A good name goes first, so one bad name is enough to refuse the whole list.
        QVERIFY(!CreaTablaVistaPrevia({ "Nombre", nombre }).valida());
        QCOMPARE(e.cajas().cajas().last().titulo, QString("Descripción del Error Producido"));
        QVERIFY(e.cajas().cajas().last().texto.contains(nombre));
    }
    // The refusals leave no table behind, not even one with the good column.
    QVERIFY(TablasDeBase(Estado().BaseComodos).isEmpty());
}

void TstFunVisuDocto::valorVariable_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("valor");
    QTest::newRow("field beats pair") << "Total" << "12,00";
    QTest::newRow("field name without regard to case") << "TOTAL" << "12,00";
    QTest::newRow("first pair wins") << "Emisor" << "Velmor SL";
    QTest::newRow("pair name without regard to case") << "EMISOR" << "Velmor SL";
    QTest::newRow("NdHoja is the sheet painted") << "NdHoja" << "4";
    QTest::newRow("ndhoja in any case") << "ndhoja" << "4";
    QTest::newRow("unknown: its name in capitals") << "Poblacion" << "POBLACION";
    // A Null field counts as found and prints nothing; the name in capitals is only for a variable
    // found nowhere.
    QTest::newRow("field without value prints nothing") << "Vacio" << "";
}

void TstFunVisuDocto::valorVariable()
{
    QFETCH(QString, nombre);
    QFETCH(QString, valor);
    EntradaVistaDocto en;
    // Total is also a field of the row, so 12,00 must win over this 99,99. The later pair emisor
    // differs only in case from Emisor, so the first one added must win.
    en.anadeValor("Total", "99,99");
    en.anadeValor("Emisor", "Velmor SL");
    en.anadeValor("emisor", "Otro");
    VistaDocto v;
    v.entrada = &en;
    v.NdHoja = 4;
    const QSqlRecord fila = registro({ { "Total", "12,00" }, { "Vacio", QVariant() } });
    QCOMPARE(DimeValorVariable(v, fila, nombre), valor);
    // A field NdHoja is printed instead of the sheet number.
    QCOMPARE(DimeValorVariable(v, registro({ { "NDHOJA", "7 bis" } }), "NdHoja"), QString("7 bis"));
}

void TstFunVisuDocto::textoElemento_data()
{
    QTest::addColumn<QVariant>("varMem");
    QTest::addColumn<QVariant>("txLin");
    QTest::addColumn<QString>("texto");
    // Null, empty or a lone mark all leave no variable to look up, so the fixed text in TxLin is
    // printed.
    QTest::newRow("Null VarMem: fixed text") << QVariant() << QVariant("Fijo") << "Fijo";
    QTest::newRow("empty VarMem") << QVariant("") << QVariant("Fijo") << "Fijo";
    QTest::newRow("lone <") << QVariant("<") << QVariant("Fijo") << "Fijo";
    QTest::newRow("lone >") << QVariant(">") << QVariant("Fijo") << "Fijo";
    QTest::newRow("Null TxLin") << QVariant("<") << QVariant() << "";
    // The mark is taken off before the lookup: <Nombre, >Nombre and Nombre find the same field.
    QTest::newRow("<name") << QVariant("<Nombre") << QVariant("Fijo") << "Ana";
    QTest::newRow(">name") << QVariant(">Nombre") << QVariant() << "Ana";
    QTest::newRow("name without mark") << QVariant("Nombre") << QVariant() << "Ana";
    // Once VarMem names a variable, TxLin is out of play, even when the value found is empty.
    QTest::newRow("empty value never falls back") << QVariant("<Vacio") << QVariant("Fijo") << "";
    // Neither the row nor the input, which has no pairs here, knows Total, so its name in capitals
    // is printed instead of "Fijo".
    QTest::newRow("unknown variable") << QVariant(">Total") << QVariant("Fijo") << "TOTAL";
}

void TstFunVisuDocto::textoElemento()
{
    QFETCH(QVariant, varMem);
    QFETCH(QVariant, txLin);
    QFETCH(QString, texto);
    EntradaVistaDocto en;
    VistaDocto v;
    v.entrada = &en;
    FilaDefLista f;
    f.VarMem = varMem;
    f.TxLin = txLin;
    QCOMPARE(DimeTextoElemento(v, f, registro({ { "Nombre", "Ana" }, { "Vacio", QVariant() } })), texto);
}

void TstFunVisuDocto::pintaHojas_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("altoHoja");
    QTest::addColumn<int>("altoDocto");
    porMotor([](const char* m, int motor) {
        // Three documents share the sheet: 16838 / 3 loses its fraction and gives 5612, while
        // 15000 / 3 is exactly 5000.
        QTest::addRow("%s: sheet 16838", m) << motor << 16838 << 5612;
        QTest::addRow("%s: sheet 15000", m) << motor << 15000 << 5000;
    });
}

// Seven documents, three per sheet, printed on paper: every element in each slot, the
// logo in every filled slot only, texts ending at Left + Width for ">", variables,
// and the elements that are not "S" never painted.
void TstFunVisuDocto::pintaHojas()
{
    VELMOR_MOTOR();
    QFETCH(int, altoHoja);
    QFETCH(int, altoDocto);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    QDir().mkpath(e.ruta("discoD/Velmor.Win/LogosEmp"));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The file is named by the company's key, with no extension added here, so the PNG format is
    // given explicitly.
    QVERIFY(logo.save(e.ruta("discoD/Velmor.Win/LogosEmp/") + Estado().KeyEmpActiva, "PNG"));

    FronteraDocto(3, altoHoja);
    ElementoDocto(1, "<Nombre", "", 800, 1000);
    ElementoDocto(2, "<Total", "", 1200, 1000);
    ElementoDocto(3, QVariant(), "Hoja", 1600, 1000);
    ElementoDocto(4, "NdHoja", "", 1600, 2000);
    // Left 6000 and width 3000 put the right edge at 9000, the value that the xMax checks below
    // expect. A lone mark still aligns the fixed text.
    ElementoDocto(5, ">", "Derecha", 2000, 6000, 3000);
    ElementoDocto(6, ">Nombre", "", 2400, 6000, 3000);
    ElementoDocto(7, "<Vacio", "NoSale", 2800, 1000);
    // Three near misses of the print mark, "SS", a small "s" and Null: only "S" itself prints.
    ElementoDocto(8, QVariant(), "OcultoSS", 3200, 1000, 3000, "SS");
    ElementoDocto(9, QVariant(), "Ocultos", 3600, 1000, 3000, "s");
    ElementoDocto(10, QVariant(), "OcultoNulo", 4000, 1000, 3000, QVariant());
    FilaModelo(kDocto, kModelo, 999, "I", QVariant(), "", "S", 0, 100, 8000, 1000, 500);

    const EntradaVistaDocto en = PreviaDocto(7, 3);
    QCOMPARE(en.NdHojas(), 3);
    VistaDocto v;
    v.QueListado = kDocto;
    v.QueModelo = kModelo;
    v.entrada = &en;
    QVERIFY(CargaModeloDocto(v));
    QCOMPARE(v.NdDoctosHoja, 3);
    QCOMPARE(v.AltoDocto, altoDocto);
    QCOMPARE(v.RecnosElementos.size(), 8); // position 0 and the seven "S" elements
    // The picture of Cola 999 is not among the eight positions counted above; RecnoLogo() gives
    // its record apart.
    QVERIFY(RecnoLogo() > 0);

    QTemporaryDir d;
    const QString pdf = d.filePath("hojas.pdf");
    ImpresoraEnPdf(pdf);
    QVERIFY(ImprimeHojasDocto(v, 1, 3, 1));
    QVERIFY(e.cajas().cajas().isEmpty());

    const auto paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 3);
    for (int p = 0; p < 3; ++p) {
        // Seven documents by three: two full sheets, and the seventh document alone on the last.
        const int docs = p < 2 ? 3 : 1;
        for (int i = 0; i < docs; ++i) {
            // Documents are numbered through the sheets: on the second sheet, p = 1, the last
            // slot, i = 2, holds 3 + 2 + 1, that is Doc6.
            const QString nombre = QStringLiteral("Doc%1").arg(p * 3 + i + 1);
            const auto w = BuscaPalabra(paginas.at(p), nombre);
            QCOMPARE(w.size(), 2); // "<Nombre" and ">Nombre"
            // Each slot lies altoDocto below the one before. With 5612, Top 800 in the third slot
            // falls at 800 + 2 * 5612 = 12024.
            QVERIFY2(cerca(w.at(0).yMin, 800 + i * altoDocto), qPrintable(QString::number(w.at(0).yMin)));
            QVERIFY2(cerca(w.at(0).xMin, 1000), qPrintable(QString::number(w.at(0).xMin)));
            // The second match is the right-aligned one. It is checked by its right edge, because
            // its left edge depends on how wide the name prints.
            QVERIFY2(cerca(w.at(1).xMax, 9000), qPrintable(QString::number(w.at(1).xMax)));
        }
        const auto derecha = BuscaPalabra(paginas.at(p), "Derecha");
        QCOMPARE(derecha.size(), docs);
        for (int i = 0; i < docs; ++i) {
            QVERIFY2(cerca(derecha.at(i).xMax, 9000), qPrintable(QString::number(derecha.at(i).xMax)));
            QVERIFY(cerca(derecha.at(i).yMin, 2000 + i * altoDocto));
        }
        QCOMPARE(BuscaPalabra(paginas.at(p), "TOTAL").size(), docs);
        QCOMPARE(BuscaPalabra(paginas.at(p), QString::number(p + 1)).size(), docs);
        // Besides the hidden texts, Doc8 is sought to show that the empty slots of the last sheet
        // print no document past the seventh.
        for (const char* oculto : { "NoSale", "OcultoSS", "Ocultos", "OcultoNulo", "Doc8" })
            QVERIFY2(BuscaPalabra(paginas.at(p), oculto).isEmpty(), oculto);
    }
    QCOMPARE(ImagenesPorPaginaPdf(pdf, 3), (QList<int> { 3, 3, 1 }));
}

void TstFunVisuDocto::logoDelModelo_data()
{
    QTest::addColumn<bool>("rutaCompleta");
    QTest::addColumn<QSize>("tamano");
    // Named by its full path in a folder outside the data tree, without a company logo:
    // printed as it is, at the row's size.
    QTest::newRow("full path") << true << QSize(1440, 720);
    // The company's logo on a row with Null Width and Height: at the size of the main
    // window's logo box.
    QTest::newRow("no size") << false << QSize(2880, 1440);
}

void TstFunVisuDocto::logoDelModelo()
{
    QFETCH(bool, rutaCompleta);
    QFETCH(QSize, tamano);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    AbrePuestoVistaDocto(e, s);
    QTemporaryDir fuera;
    // In the full path row the picture lies only outside the data tree, so a logo on paper can
    // have come only from the path in the model's row. The other row saves it under the company's
    // key in LogosEmp.
    const QString fichero = rutaCompleta ? fuera.filePath("logo.png") : e.ruta("discoD/Velmor.Win/LogosEmp/") + Estado().KeyEmpActiva;
    QVERIFY(QDir().mkpath(QFileInfo(fichero).path()));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(fichero, "PNG"));
    // The setting and the main window's logo come before the model is loaded, because the row
    // without a size is expected to print at the size of that logo box.
    SaveSetting("KUM", "SituacionAnagrama", Estado().KeyEmpActiva, "00150003000288001440");
    AAA_PrincipalAdo principal;
    static_cast<VistaPrincipal&>(principal).PonLogoEmpresa();
    FronteraDocto(1);
    ElementoDocto(1, "<Nombre", "", 800, 1000);
    // One model row brings its own path and size; the other has an empty path and Null width and
    // height, so both must come from elsewhere.
    if (rutaCompleta)
        FilaModelo(kDocto, kModelo, 999, "I", QVariant(), fichero, "S", 0, 100, 8000, 1440, 720);
    else
        FilaModelo(kDocto, kModelo, 999, "I", QVariant(), "", "S", 0, 100, 8000, QVariant(), QVariant());
    const EntradaVistaDocto en = PreviaDocto(1, 1);
    VistaDocto v;
    v.QueListado = kDocto;
    v.QueModelo = kModelo;
    v.entrada = &en;
    QVERIFY(CargaModeloDocto(v));
    QTemporaryDir d;
    const QString pdf = d.filePath("hoja.pdf");
    ImpresoraEnPdf(pdf);
    QVERIFY(ImprimeHojasDocto(v, 1, 1, 1));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(TamanosImagenesPdf(pdf), QList<QSize> { tamano });
}

void TstFunVisuDocto::modeloRechazado_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("listado");
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("estilo");
    // The expected texts include the blank lines around the message, so whole boxes can be
    // compared.
    const QString lb5 = SaltosDeLinea(5);
    const QString frontera = lb5 + "Definiciones Listado DocPrueba Mod=00," + SaltosDeLinea(1)
        + "sin Registro de Frontera. Avisar a Velmor." + lb5 + "FINALIZA ESTE FORMULARIO" + SaltosDeLinea(4);
    porMotor([&](const char* m, int motor) {
        QTest::addRow("%s: no rows", m)
            << motor << kDocto << 0 << "Velmor" << "Sin definición Listado=DocPrueba Modelo=00" << 48;
        // The quote has to reach the message unchanged, which shows that the code is looked up as
        // a value and does not break the query.
        QTest::addRow("%s: listing code with a quote", m)
            << motor << "Doc'; --" << 0 << "Velmor" << "Sin definición Listado=Doc'; -- Modelo=00" << 48;
        QTest::addRow("%s: no frontier", m)
            << motor << kDocto << 1 << "Definición Formulario sin Frontera" << frontera << 48;
        QTest::addRow("%s: Cola 999 not a picture", m) << motor << kDocto << 2 << "Registro con Cola = 999 y no es Imagen"
                                                      << lb5 + "Existe Cola = 999 y no es Imagen" + SaltosDeLinea(4)
                                                      << 16;
        QTest::addRow("%s: Cola 700", m)
            << motor << kDocto << 3 << "Registro con Cola > 699" << lb5 + "Existe Cola > 699" + SaltosDeLinea(4) << 16;
        QTest::addRow("%s: Cola 998", m)
            << motor << kDocto << 4 << "Registro con Cola > 699" << lb5 + "Existe Cola > 699" + SaltosDeLinea(4) << 16;
        // Null and 0 are both refused: the sheet's height is divided by this number, so neither
        // can give a slot height.
        QTest::addRow("%s: documents per sheet Null", m)
            << motor << kDocto << 5 << "Descripción del Error Producido" << "Documentos por Hoja" << 16;
        QTest::addRow("%s: documents per sheet 0", m)
            << motor << kDocto << 6 << "Descripción del Error Producido" << "Documentos por Hoja" << 16;
    });
}

// A model the preview cannot show: its message, and the preview closes.
void TstFunVisuDocto::modeloRechazado()
{
    VELMOR_MOTOR();
    QFETCH(QString, listado);
    QFETCH(int, caso);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    QFETCH(int, estilo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    // Case 0 matches no branch and leaves the model without rows. Case 1 stores an element but no
    // FronteraDocto, so rows are found and the frontier is not.
    switch (caso) {
    case 1:
        ElementoDocto(1, "<Nombre", "", 800, 1000);
        break;
    case 2:
        FronteraDocto(1);
        // Row 999 with "U" in place of the "I" that the picture rows carry.
        FilaModelo(kDocto, kModelo, 999, "U", QVariant(), "", "S", 0, 0, 0, 100, 100);
        break;
    case 3:
    case 4:
        // A proper picture at 999 is stored as well, so only the extra element can cause the box.
        // Both 700 and 998 are refused, the two ends of the gap between the last ordinary Cola,
        // 699, and the picture's 999.
        FronteraDocto(1);
        ElementoDocto(caso == 3 ? 700 : 998, QVariant(), "X", 800, 1000);
        FilaModelo(kDocto, kModelo, 999, "I", QVariant(), "", "S", 0, 0, 0, 100, 100);
        break;
    case 5:
    case 6:
        FronteraDocto(caso == 5 ? QVariant() : QVariant(0));
        break;
    }
    const EntradaVistaDocto en = PreviaDocto(2, 1);
    VistaDocto v;
    // The listing comes from the row and not from kDocto, since one case asks for a code with a
    // quote in it.
    v.QueListado = listado;
    v.QueModelo = kModelo;
    v.entrada = &en;
    e.cajas().ok();
    QVERIFY(!CargaModeloDocto(v));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, titulo);
    // For the last two cases the row holds only a fragment of the message, so it is searched for;
    // the other texts must match whole.
    if (caso >= 5)
        QVERIFY2(c.texto.contains(texto), qPrintable(c.texto));
    else
        QCOMPARE(textoCaja(c), texto);
    QCOMPARE(c.estilo, estilo);
}

// A Null font field: the error box once for the print run, the other elements printed.
void TstFunVisuDocto::elementoConNulo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    FronteraDocto(3);
    // Filled field by field instead of through ElementoDocto, so that a single font field can be
    // left without a value.
    FilaDefLista f;
    PosicionaDefLista(f, 1, kDocto, kModelo);
    f.ZonaCampo = "U";
    f.VarMem = "<Nombre";
    f.SeImprime = "S";
    f.Top = 800;
    f.Left = 1000;
    f.Width = 3000;
    f.Negrita = false;
    f.Cursiva = false;
    f.Tamano = 10;
    f.Tachado = false;
    f.Subrayado = false;
    f.ForeColor = 0;
    QVERIFY(GrabaFilaDefLista(f)); // Fuente stays Null
    ElementoDocto(2, QVariant(), "Bien", 1200, 1000);

    const EntradaVistaDocto en = PreviaDocto(7, 3);
    VistaDocto v;
    v.QueListado = kDocto;
    v.QueModelo = kModelo;
    v.entrada = &en;
    QVERIFY(CargaModeloDocto(v));
    QTemporaryDir d;
    const QString pdf = d.filePath("nulo.pdf");
    ImpresoraEnPdf(pdf);
    // A single answer is queued for the whole print run, so a second box would find none waiting.
    e.cajas().ok();
    QVERIFY(ImprimeHojasDocto(v, 1, 3, 1));
    // The faulty element comes up in seven slots on three sheets; a box for each would give seven.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbCritical));
    QVERIFY(e.cajas().cajas().first().texto.contains("Uso no válido de Null: campo Fuente"));
    const auto paginas = PalabrasPdf(pdf);
    QCOMPARE(paginas.size(), 3);
    // The second element prints in every filled slot, three on the first sheet and one on the
    // last, so the failure of the first element does not stop the rest of its document.
    QCOMPARE(BuscaPalabra(paginas.at(0), "Bien").size(), 3);
    QCOMPARE(BuscaPalabra(paginas.at(2), "Bien").size(), 1);
    QVERIFY(BuscaPalabra(paginas.at(0), "Doc1").isEmpty());
}

// A sheet whose first row is not found prints empty; the keys are sought without
// regard to case.
void TstFunVisuDocto::hojaNoEncontrada()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    FronteraDocto(1);
    ElementoDocto(1, "<Nombre", "", 800, 1000);
    // Not const, because the sheet table is altered below before the model is loaded.
    EntradaVistaDocto en = PreviaDocto(3, 1);
    // Three altered starts. Sheet 1 differs only in case and must still be found; sheet 2 has a
    // record number beyond the three rows; sheet 3 has one that is no number at all.
    en.ArrInicioHoja[1].VM_Index = "d01";
    en.ArrInicioHoja[2].VM_Recno = "999";
    en.ArrInicioHoja[3].VM_Recno = "tres";
    VistaDocto v;
    v.QueListado = kDocto;
    v.QueModelo = kModelo;
    v.entrada = &en;
    QVERIFY(CargaModeloDocto(v));
    QTemporaryDir d;
    const QString pdf = d.filePath("falta.pdf");
    ImpresoraEnPdf(pdf);
    QVERIFY(ImprimeHojasDocto(v, 1, 3, 1));
    const auto paginas = PalabrasPdf(pdf);
    // Sheets that are not found still take up a page, so the page count stays in step with the
    // sheets asked for.
    QCOMPARE(paginas.size(), 3);
    QCOMPARE(paginas.at(0).size(), 1);
    QCOMPARE(paginas.at(0).first().texto, QString("Doc1"));
    QVERIFY(paginas.at(1).isEmpty());
    QVERIFY(paginas.at(2).isEmpty());
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Printing never reaches a sheet outside the sheet table.
void TstFunVisuDocto::fueraDeHojas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoVistaDocto(e, s);
    FronteraDocto(1);
    ElementoDocto(1, "<Nombre", "", 800, 1000);
    const EntradaVistaDocto en = PreviaDocto(3, 1);
    VistaDocto v;
    v.QueListado = kDocto;
    v.QueModelo = kModelo;
    v.entrada = &en;
    QVERIFY(CargaModeloDocto(v));
    QTemporaryDir d;
    const QString pdf = d.filePath("fuera.pdf");
    ImpresoraEnPdf(pdf);
    // With three sheets, five ranges are refused: one starting at 0, the blank entry of the table;
    // one ending at 4; one starting at 4; one from 1 to 3 stepping down, away from its end; and
    // one with step 0, which would never advance.
    for (const auto& [a, b, paso] : { std::tuple { 0, 2, 1 }, std::tuple { 1, 4, 1 }, std::tuple { 4, 2, -1 },
             std::tuple { 1, 3, -1 }, std::tuple { 2, 2, 0 } })
        QVERIFY(!ImprimeHojasDocto(v, a, b, paso));
    // Refused before printing starts, so the output file is never created.
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFunVisuDocto::hojasAImprimir_data()
{
    QTest::addColumn<int>("que");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<int>("hojas");
    QTest::addColumn<int>("respuesta"); // to the question, 0 for none
    QTest::addColumn<QString>("aImprimir"); // "a b s", empty for nothing
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    // The choice travels as an int in its column and is turned back into QueImprimir for the call.
    const int actual = int(QueImprimir::HojaActual), todas = int(QueImprimir::TodasLasHojas),
              intervalo = int(QueImprimir::Intervalo);
    const QString lb5 = SaltosDeLinea(5), lb4 = SaltosDeLinea(4);
    const QString inverso = lb5 + "Hoja Inicial Posterior a Hoja Final" + lb5 + "¿Desea imprimir en orden inverso?" + lb5;
    // The result is written as first, last and step, so a single sheet is a range from itself to
    // itself: 3 3 1.
    QTest::newRow("sheet shown") << actual << "3" << "" << "" << 5 << 0 << "3 3 1" << "" << "";
    QTest::newRow("all sheets") << todas << "3" << "" << "" << 5 << 0 << "1 5 1" << "" << "";
    QTest::newRow("range") << intervalo << "3" << "2" << "4" << 5 << 0 << "2 4 1" << "" << "";
    QTest::newRow("one sheet range") << intervalo << "3" << "2" << "2" << 5 << 0 << "2 2 1" << "" << "";
    // After Yes the limits stay as typed and the step becomes -1, so sheets 4, 3 and 2 are printed
    // in that order.
    QTest::newRow("downwards, Yes") << intervalo << "3" << "4" << "2" << 5 << int(vbYes) << "4 2 -1"
                                    << "Hoja Inicial Posterior a Hoja Final" << inverso;
    QTest::newRow("downwards, No") << intervalo << "3" << "4" << "2" << 5 << int(vbNo) << ""
                                   << "Hoja Inicial Posterior a Hoja Final" << inverso;
    // One end that is not a number is enough to refuse the range, although the other is valid.
    QTest::newRow("not a number") << intervalo << "3" << "x" << "2" << 5 << 0 << ""
                                  << "Hoja Inicial y/o Final NO numérica"
                                  << lb5 + "La Hoja Inicial y/o Final no es tiene Valor Numérico" + lb5;
    QTest::newRow("empty end") << intervalo << "3" << "1" << "" << 5 << 0 << ""
                               << "Hoja Inicial y/o Final NO numérica"
                               << lb5 + "La Hoja Inicial y/o Final no es tiene Valor Numérico" + lb5;
    QTest::newRow("initial 0") << intervalo << "3" << "0" << "2" << 5 << 0 << "" << "Nº de Hoja: Solo entre 1 y 5"
                               << lb5 + "Nº de Hoja: Solo entre 1 y 5" + lb4;
    QTest::newRow("final above N") << intervalo << "3" << "1" << "6" << 5 << 0 << ""
                                   << "Nº de Hoja: Solo entre 1 y 5" << lb5 + "Nº de Hoja: Solo entre 1 y 5" + lb4;
    // The limits are checked before the order: 9 to 2 also runs downwards, but only the limits box
    // appears, so a Yes can never let sheet 9 through.
    QTest::newRow("downwards outside, never asked") << intervalo << "3" << "9" << "2" << 5 << 0 << ""
                                                    << "Nº de Hoja: Solo entre 1 y 5"
                                                    << lb5 + "Nº de Hoja: Solo entre 1 y 5" + lb4;
    // With a single sheet the message has its own words instead of a range from 1 to 1.
    QTest::newRow("one sheet only") << intervalo << "1" << "1" << "2" << 1 << 0 << "" << "Solo existe una Hoja"
                                    << lb5 + "Solo existe una Hoja" + lb4;
}

void TstFunVisuDocto::hojasAImprimir()
{
    QFETCH(int, que);
    QFETCH(QString, actual);
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(int, hojas);
    QFETCH(int, respuesta);
    QFETCH(QString, aImprimir);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    RespuestaGuion cajas;
    // The script holds the answer to the question, an OK for a warning, or nothing where no box is
    // expected.
    if (respuesta)
        cajas.responde(respuesta);
    else if (!titulo.isEmpty())
        cajas.ok();
    const auto h = DimeHojasAImprimir(QueImprimir(que), actual, desde, hasta, hojas);
    // No range becomes an empty string, which equals the empty aImprimir of the rows that print
    // nothing.
    QCOMPARE(h ? QStringLiteral("%1 %2 %3").arg(h->desde).arg(h->hasta).arg(h->paso) : QString(), aImprimir);
    QCOMPARE(cajas.cajas().size(), titulo.isEmpty() ? 0 : 1);
    if (!titulo.isEmpty()) {
        QCOMPARE(cajas.cajas().first().titulo, titulo);
        QCOMPARE(cajas.cajas().first().texto, texto);
        // The expected style follows from the row. An answer means the question, whose default is
        // the second button, No, so a careless Enter does not print. Without one, titles that
        // begin with "Hoja" belong to the exclamation for text that is not a number, and the
        // others to the information about limits.
        QCOMPARE(cajas.cajas().first().estilo,
            respuesta ? int(vbYesNo + vbQuestion + vbDefaultButton2)
                      : (titulo.startsWith("Hoja") ? int(vbExclamation) : int(vbInformation)));
    }
}

void TstFunVisuDocto::numeroDeHoja_data()
{
    QTest::addColumn<bool>("intro"); // Enter, or a change of the text
    // Matters only for the Enter rows, where it chooses between "Inicial" and "Final"; the check
    // on change does not receive it.
    QTest::addColumn<bool>("inicial");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("hojas");
    QTest::addColumn<QString>("aviso");
    // An empty text is accepted while typing, as the number may still be on its way; the Enter
    // rows below refuse it.
    QTest::newRow("change: empty") << false << true << "" << 5 << "";
    QTest::newRow("change: a sheet") << false << true << "5" << 5 << "";
    // A change reports the whole range allowed, while Enter names the limit that was passed, the
    // minimum 1 or the maximum 5.
    QTest::newRow("change: 0") << false << true << "0" << 5 << "Nº de Hoja: Solo entre 1 y 5";
    QTest::newRow("change: above N") << false << false << "6" << 5 << "Nº de Hoja: Solo entre 1 y 5";
    QTest::newRow("change: one sheet") << false << true << "2" << 1 << "Solo existe una Hoja";
    QTest::newRow("change: not a number") << false << true << "1a" << 5 << "El Nº de Hoja debe ser un Número";
    QTest::newRow("enter: a sheet") << true << true << "2" << 5 << "";
    QTest::newRow("enter: empty initial") << true << true << "" << 5 << "Indicar el Nº de Hoja Inicial";
    QTest::newRow("enter: empty final") << true << false << "" << 5 << "Indicar el Nº de Hoja Final";
    QTest::newRow("enter: not a number") << true << true << "a" << 5 << "El Nº de Hoja no es un Número";
    QTest::newRow("enter: 0") << true << true << "0" << 5 << "El valor Mínimo del Nº de Hoja es 1";
    QTest::newRow("enter: above N") << true << false << "6" << 5 << "El valor Máximo del Nº de Hoja es 5";
}

void TstFunVisuDocto::numeroDeHoja()
{
    QFETCH(bool, intro);
    QFETCH(bool, inicial);
    QFETCH(QString, texto);
    QFETCH(int, hojas);
    QFETCH(QString, aviso);
    RespuestaGuion cajas;
    // One setting serves rows with and without a warning; the count of boxes below tells them
    // apart.
    cajas.aceptaAvisos();
    // Only the Enter check gives a verdict, true when there is nothing to warn about; the check on
    // change just warns.
    if (intro)
        QCOMPARE(CompruebaNdHoja(texto, hojas, inicial), aviso.isEmpty());
    else
        AvisaCambioNdHoja(texto, hojas);
    QCOMPARE(cajas.cajas().size(), aviso.isEmpty() ? 0 : 1);
    if (aviso.isEmpty())
        return;
    const Caja c = cajas.cajas().first();
    QCOMPARE(c.titulo, aviso);
    // Each check pads its message with a different number of blank lines, so the expected text is
    // built according to intro.
    QCOMPARE(c.texto, intro ? SaltosDeLinea(4) + aviso + SaltosDeLinea(3) : SaltosDeLinea(5) + aviso + SaltosDeLinea(4));
    QCOMPARE(c.estilo, intro ? int(vbExclamation) : int(vbInformation));
}

QTEST_MAIN(TstFunVisuDocto)
#include "tst_funvisudocto.moc"
