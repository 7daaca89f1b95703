/*
 * Checks the grid in which the coefficients of a property are shared out among its owners: how
 * typed numbers are read, which grids the checks refuse, and how a grid is loaded and saved. The
 * number and check tests work on texts and hand-built grids, while the load and save tests run on
 * a real database for each engine, filled by the fixture of property 001. A save test loads the
 * grid, alters cells, saves it with the flags and fingerprint belonging to that load, then reads
 * the tables back as joined text. Answers to message boxes are queued before the call that opens
 * the box, and the session and databases are reached through the shared state, which is reset
 * before each test.
 */
#include "EntornoPrueba.h"
#include "PruebaKum.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "properties/FunCoefPorCol.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;
using namespace std::chrono_literals;

// Lets a test table column carry one list of parts per owner through addColumn and QFETCH. The
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace
{

// A grid of distribution columns: code, title and total of each, one list of parts
// per owner; the pending row worked out.
MallaTexto rejilla(const QStringList& codigos, const QStringList& titulos, const QStringList& totales,
    const QList<QStringList>& partes)
{
    // Four heading rows (code, title, total, pending) come before the owners and three fixed
    // columns before the distribution ones, so two owners and two columns give a grid of 6 rows by
    // 5 columns.
    MallaTexto m = MallaCoefVacia();
    m.redimensiona(PrimeraFilaPropietario + int(partes.size()), PrimeraColReparto + int(codigos.size()));
    for (int k = 0; k < codigos.size(); ++k) {
        const int c = PrimeraColReparto + k;
        m.pon(FilaCodigoCol, c, codigos[k]);
        m.pon(FilaTituloCol, c, titulos.value(k));
        m.pon(FilaTotalCol, c, totales.value(k));
        // The value() calls give an empty text when a list is shorter than the codes, so a case
        // may leave out trailing titles, totals or parts. The codes decide how many columns there
        // are.
        for (int i = 0; i < partes.size(); ++i)
            m.pon(PrimeraFilaPropietario + i, c, partes[i].value(k));
        // Worked out once the total and the parts of the column are in place, since it is the sum
        // of the parts less the total: 60 and 40 against 100 leave 0.
        CalculaPendiente(m, c);
    }
    for (int i = 0; i < partes.size(); ++i)
        m.pon(PrimeraFilaPropietario + i, ColCodPropietario,
            QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
    return m;
}

// Codes 001 to n, the last one replaced when a text is given: codigos(4, "005") yields 001, 002,
// 003, 005. With a replacement n must be at least 1, as last() needs an element.
QStringList codigos(int n, const QString& ultimo = QString())
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << Formato000(i);
    if (!ultimo.isEmpty())
        r.last() = ultimo;
    return r;
}

QStringList repite(int n, const QString& t)
{
    return QStringList(n, t);
}

// The property 001 of the save tests: two columns, two owners and one without a code.
void finca001()
{
    // The 2 is the stored column count, which the tests read back through ndCols.
    QVERIFY(AltaFinca("001", 2));
    QVERIFY(AltaCuentaFinca("001", "COMUNIDAD PRUEBA"));
    QVERIFY(AltaColumna("001", 1, "GENERAL", "100"));
    QVERIFY(AltaColumna("001", 2, "ESCALERA", "10"));
    // Both columns balance, 60 + 40 = 100 and 0 + 10 = 10, so a loaded grid has nothing pending
    // until a test alters it. The third owner has a null code and a null place, and no parts at
    // all.
    QVERIFY(AltaPropietario("001", "001", "1ºA"));
    QVERIFY(AltaPropietario("001", "002", "1ºB"));
    QVERIFY(AltaPropietario("001", QVariant(), QVariant()));
    QVERIFY(AltaParte("001", "001", 1, "60"));
    QVERIFY(AltaParte("001", "002", 1, "40"));
    QVERIFY(AltaParte("001", "001", 2, "0"));
    QVERIFY(AltaParte("001", "002", 2, "10"));
    // Another property, never touched.
    QVERIFY(AltaFinca("002", 1));
    QVERIFY(AltaColumna("002", 1, "OTRA", "1"));
    QVERIFY(AltaParte("002", "001", 1, "1"));
}

// Each row becomes one text with its fields joined by "|", as in "1|GENERAL|100,0000", in order of
// the column code, so a whole table can be compared with a list.
QStringList columnas(const QString& cdFin)
{
    return Filas("TxDeCol", "CdCol, TxDeCol, TotDeCol", cdFin, "CdCol");
}

QStringList partes(const QString& cdFin)
{
    return Filas("ParteProp", "CdPro, CdCol, ParDeCol", cdFin, "CdPro, CdCol");
}

// Reads the column count kept with the property itself, which a save has to bring into line with
// the rows of TxDeCol.
int ndCols(const QString& cdFin)
{
    const Base k = Estado().DaoBaseKum;
    return ValorUnico(k, "SELECT NdCols FROM " + k.tabla("Finca") + " WHERE CdFin = ?", { cdFin }).toInt();
}

// The rows the grid of 001 is loaded from.
QString huella001() { return HuellaColumnas(Estado().DaoBaseKum, "001").value_or(QString()); }

// The grid of 001 as the editor loads it.
MallaTexto cargada(QList<bool>& sinCodigo)
{
    // Columns are loaded before parts, because the parts are laid under columns already in the
    // grid. sinCodigo is filled with one flag per owner row and must go to the save together with
    // this grid.
    MallaTexto m = MallaCoefVacia();
    CargaColumnasFinca(Estado().DaoBaseKum, "001", m);
    CargaPartesPropietarios(Estado().DaoBaseKum, "001", m, sinCodigo);
    return m;
}

} // namespace

class TstFunCoefPorCol : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before each data row as well, so no engine or case inherits the state of
    // the one before.
    void init() { ReiniciaEstadoPrueba(); }
    void numeros_data();
    void numeros();
    void revisaColumnas_data();
    void revisaColumnas();
    void carga_data() { FilasMotor(); }
    void carga();
    void graba_data() { FilasMotor(); }
    void graba();
    void fallaEnMedio_data();
    void fallaEnMedio();
    void semaforoOcupado_data() { FilasMotor(); }
    void semaforoOcupado();
    void propietarioSinCodigo_data() { FilasMotor(); }
    void propietarioSinCodigo();
};

// For a refused text the two formatted results stay empty and are not looked at, while the whole
// number is still compared and must be 0.
void TstFunCoefPorCol::numeros_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("numero");
    QTest::addColumn<QString>("coef");
    QTest::addColumn<QString>("general");
    QTest::addColumn<int>("entero");
    QTest::newRow("decimal") << "12,5" << true << "12,5000"
                             << "12,5" << 12;
    // A point alone is the decimal comma, as every amount box reads it.
    QTest::newRow("punto") << "12.5" << true << "12,5000"
                           << "12,5" << 12;
    // Compare with the next row: "12.5,5" is refused, yet "1.234,5" is read as 1234,5, its point
    // having three digits between it and the comma.
    QTest::newRow("punto y coma") << "12.5,5" << false << ""
                                  << "" << 0;
    QTest::newRow("miles") << "1.234,5" << true << "1234,5000"
                           << "1234,5" << 1234;
    QTest::newRow("entero") << "7" << true << "7,0000"
                            << "7" << 7;
    QTest::newRow("codigo") << "002" << true << "2,0000"
                            << "2" << 2;
    QTest::newRow("negativo") << "-1000,0000" << true << "-1000,0000"
                              << "-1000" << -1000;
    QTest::newRow("cero") << "0,0000" << true << "0,0000"
                          << "0" << 0;
    QTest::newRow("coma final") << "5," << true << "5,0000"
                                << "5" << 5;
    QTest::newRow("blancos") << " 3,25 " << true << "3,2500"
                             << "3,25" << 3;
    // This row and the next fix the rounding of halves to the even neighbour: 2,5 gives 2 and 3,5
    // gives 4.
    QTest::newRow("medio par") << "2,5" << true << "2,5000"
                               << "2,5" << 2;
    QTest::newRow("medio impar") << "3,5" << true << "3,5000"
                                 << "3,5" << 4;
    // The whole number is rounded, not cut, so 999,9999 gives 1000, while both formatted texts
    // keep the four decimals.
    QTest::newRow("cuatro decimales") << "999,9999" << true << "999,9999"
                                      << "999,9999" << 1000;
    // A fifth decimal makes the text no number at all; it is not rounded to four.
    QTest::newRow("cinco decimales") << "1,23456" << false << ""
                                     << "" << 0;
    QTest::newRow("vacio") << "" << false << ""
                           << "" << 0;
    QTest::newRow("coma sola") << "," << false << ""
                               << "" << 0;
    QTest::newRow("letras") << "12a" << false << ""
                            << "" << 0;
    QTest::newRow("dos comas") << "1,2,3" << false << ""
                               << "" << 0;
    QTest::newRow("demasiado grande") << "99999999999999999" << false << ""
                                      << "" << 0;
}

void TstFunCoefPorCol::numeros()
{
    QFETCH(QString, texto);
    QFETCH(bool, numero);
    QFETCH(QString, coef);
    QFETCH(QString, general);
    QFETCH(int, entero);
    QCOMPARE(EsNumero(texto), numero);
    QCOMPARE(EnteroDe(texto), entero);
    // The lines below dereference the amount read, so a refused text must leave here. FormatoCoef
    // keeps four decimals and FormatoGeneral drops the trailing zeros: "12,5" gives 12,5000 and
    // 12,5.
    if (!numero)
        return;
    QCOMPARE(FormatoCoef(*LeeImporte(texto, 4)), coef);
    QCOMPARE(FormatoGeneral(*LeeImporte(texto, 4)), general);
}

// In partes the outer list goes by owner and the inner one by column. An empty mensaje means the
// grid must pass, and col is then unused. Otherwise col is the grid column to point at, three more
// than the position counted from 0: the first distribution column is 3.
void TstFunCoefPorCol::revisaColumnas_data()
{
    QTest::addColumn<QStringList>("cods");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QStringList>("totales");
    QTest::addColumn<QList<QStringList>>("partes");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("col");

    const QList<QStringList> dos = { { "60", "4" }, { "40", "6" } };
    QTest::newRow("correcta") << QStringList { "001", "002" } << QStringList { "A", "B" }
                              << QStringList { "100", "10" } << dos << QString() << 0;
    // The parts add up to 10 against a total of 10,0001, so a difference in the fourth decimal is
    // enough to refuse the grid.
    QTest::newRow("pendiente 0,0001")
        << QStringList { "001", "002" } << QStringList { "A", "B" } << QStringList { "100", "10,0001" } << dos
        << "El Pendiente de la Columna 2 no es CERO" << 4;
    // Title and parts are blank here too, yet the message is about the code: it shows which check
    // comes first.
    QTest::newRow("codigo vacio") << QStringList { "" } << QStringList { "" } << QStringList { "0" }
                                  << QList<QStringList> { { "" } }
                                  << "El Código de la Columna 1 no es un número" << 3;
    QTest::newRow("total vacio") << QStringList { "001" } << QStringList { "A" } << QStringList { "" }
                                 << QList<QStringList> { { "" } }
                                 << "Total Partes de la Columna 1 no es un número" << 3;
    QTest::newRow("sin titulo") << QStringList { "001" } << QStringList { "" } << QStringList { "5" }
                                << QList<QStringList> { { "5" } } << "Columna 1 sin Título" << 3;
    // With a total of 0 and blank parts nothing is pending, so the balance alone would let this
    // column through; the lack of parts is refused by itself.
    QTest::newRow("sin partes") << QStringList { "001" } << QStringList { "A" } << QStringList { "0" }
                                << QList<QStringList> { { "" } } << "Columna 1 sin Partes de Reparto" << 3;
    QTest::newRow("cero con titulo") << QStringList { "001", "000" } << QStringList { "A", "B" }
                                     << QStringList { "1", "0" } << QList<QStringList> { { "1", "" } }
                                     << "Columna 2 SIN Código y CON Título" << 4;
    QTest::newRow("cero con partes") << QStringList { "000" } << QStringList { "" } << QStringList { "3" }
                                     << QList<QStringList> { { "3" } }
                                     << "Columna 1 SIN Código y CON Partes de Reparto" << 3;
    // A column with code 000 is accepted when it has neither title nor parts; the two rows above
    // show each of these being refused.
    QTest::newRow("cero sin nada") << QStringList { "001", "000" } << QStringList { "A", "" }
                                   << QStringList { "1", "0" } << QList<QStringList> { { "1", "" } }
                                   << QString() << 0;
    // Codes may leave gaps, and three columns may go up to 004. The rows that follow step the
    // ceiling with the number of columns: four stop at 004, five and six at 006, eight at 008, and
    // ten must lie between 001 and 010.
    QTest::newRow("tres con hueco") << QStringList { "001", "002", "004" } << repite(3, "T") << repite(3, "1")
                                    << QList<QStringList> { repite(3, "1") } << QString() << 0;
    // The code at fault is in the fourth distribution column, grid column 6, but the cell pointed
    // at is in the first one, 3. The other ceiling cases do the same.
    QTest::newRow("cuatro hasta 005")
        << codigos(4, "005") << repite(4, "T") << repite(4, "1") << QList<QStringList> { repite(4, "1") }
        << "Finca hasta con 4 columnas. No utilizar Código Superior a 004" << 3;
    QTest::newRow("cinco hasta 007") << codigos(5, "007") << repite(5, "T") << repite(5, "1")
                                     << QList<QStringList> { repite(5, "1") }
                                     << "Finca hasta con 6 columnas. No utilizar Código Superior a 006" << 3;
    QTest::newRow("seis hasta 006") << codigos(6) << repite(6, "T") << repite(6, "1")
                                    << QList<QStringList> { repite(6, "1") } << QString() << 0;
    QTest::newRow("ocho hasta 009") << codigos(8, "009") << repite(8, "T") << repite(8, "1")
                                    << QList<QStringList> { repite(8, "1") }
                                    << "Finca hasta con 8 columnas. No utilizar Código Superior a 008" << 3;
    QTest::newRow("diez con 011") << codigos(10, "011") << repite(10, "T") << repite(10, "1")
                                  << QList<QStringList> { repite(10, "1") }
                                  << "El Código de la columna 011 no está entre 001 y 010" << 3;
    QTest::newRow("doce columnas") << codigos(12) << repite(12, "T") << repite(12, "1")
                                   << QList<QStringList> { repite(12, "1") } << QString() << 0;
    // Of the two equal codes the cell pointed at is that of the first, distribution column 2,
    // hence grid column 4.
    QTest::newRow("codigo repetido") << QStringList { "001", "002", "002" } << repite(3, "T")
                                     << repite(3, "1") << QList<QStringList> { repite(3, "1") }
                                     << "Columnas 2 y 3 con mismo Código o Grupo" << 4;
    QTest::newRow("2 y 002 son textos distintos")
        << QStringList { "2", "002" } << repite(2, "T") << repite(2, "1")
        << QList<QStringList> { repite(2, "1") } << QString() << 0;
}

void TstFunCoefPorCol::revisaColumnas()
{
    QFETCH(QStringList, cods);
    QFETCH(QStringList, titulos);
    QFETCH(QStringList, totales);
    QFETCH(QList<QStringList>, partes);
    QFETCH(QString, mensaje);
    QFETCH(int, col);
    EntornoPrueba e;
    const MallaTexto m = rejilla(cods, titulos, totales, partes);
    // Starts outside the grid, so the comparison below can only succeed if the check has set the
    // cell. As a QPoint, x is the column and y the row.
    QPoint celda(-1, -1);
    if (mensaje.isEmpty()) {
        QVERIFY(CompruebaDatosColumnas(m, celda));
        QCOMPARE(e.cajas().cajas().size(), 0);
        return;
    }
    // The answer is queued first, because the check opens its box before it returns.
    e.cajas().ok();
    QVERIFY(!CompruebaDatosColumnas(m, celda));
    QCOMPARE(celda, QPoint(col, PrimeraFilaPropietario));
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja c = e.cajas().cajas().first();
    QCOMPARE(c.titulo, mensaje);
    // The message serves as title and again as text, there with six line breaks before it and five
    // after.
    QCOMPARE(c.texto, SaltosDeLinea(6) + mensaje + SaltosDeLinea(5));
    QCOMPARE(c.estilo, int(vbInformation));
}

void TstFunCoefPorCol::carga()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    const Base kum = Estado().DaoBaseKum;

    MallaTexto m = MallaCoefVacia();
    // The empty grid already has one blank distribution column, which the first loaded column
    // takes over: two columns widen it from 4 to 5, not to 6.
    QCOMPARE(CargaColumnasFinca(kum, "001", m), 2);
    QCOMPARE(m.columnas(), 5);
    // No parts are loaded yet, so the pending row is the whole total with a minus sign: 0 - 100 =
    // -100,0000.
    const QStringList arriba[]
        = { { "Código Columna", "001", "002" }, { "Titulo Columna", "GENERAL", "ESCALERA" },
              { "Total Coef.", "100,0000", "10,0000" }, { "Pdte.Asignar/Local", "-100,0000", "-10,0000" } };
    for (int f = 0; f < 4; ++f)
        for (int c = ColLocal; c < 5; ++c)
            QCOMPARE(m.celda(f, c), arriba[f][c - ColLocal]);

    QList<bool> sinCodigo;
    QVERIFY(CargaPartesPropietarios(kum, "001", m, sinCodigo));
    // The owner without a code comes first, on grid row 4, and its flag is the only one set. Flags
    // follow the order of the owner rows.
    QCOMPARE(sinCodigo, (QList<bool> { true, false, false }));
    // A part that is not stored leaves the cell empty, whereas a stored zero shows as 0,0000. The
    // save keeps the same distinction.
    const QStringList abajo[] = { { "NUL", "TxLocal NULO", "", "" }, { "001", "1ºA", "60,0000", "0,0000" },
        { "002", "1ºB", "40,0000", "10,0000" } };
    QCOMPARE(m.filas(), 7);
    for (int i = 0; i < 3; ++i)
        for (int c = ColCodPropietario; c < 5; ++c)
            QCOMPARE(m.celda(PrimeraFilaPropietario + i, c), abajo[i][c - ColCodPropietario]);
    // Loading the parts works the pending row out again: 60 + 40 - 100 and 0 + 10 - 10 both give
    // 0.
    QCOMPARE(m.celda(FilaPendienteCol, 3), QString("0,0000"));
    QCOMPARE(m.celda(FilaPendienteCol, 4), QString("0,0000"));

    // Without columns the blank column stays; without owners the message.
    m = MallaCoefVacia();
    QCOMPARE(CargaColumnasFinca(kum, "003", m), 0);
    QCOMPARE(m.columnas(), 4);
    e.cajas().ok();
    QVERIFY(!CargaPartesPropietarios(kum, "003", m, sinCodigo));
    QCOMPARE(e.cajas().textos(), QStringList { "¡¡¡  FINCA SIN PROPIETARIOS !!!" });
}

void TstFunCoefPorCol::graba()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    QList<bool> sinCodigo;
    MallaTexto m = cargada(sinCodigo);

    // 001 leaves column 2, the blank becomes a new column 3 with an explicit zero,
    // and a column without code is added.
    m.pon(5, 4, QString());
    // Rows 5 and 6 are owners 001 and 002, row 4 being the one without a code. Emptying the zero
    // of 001 leaves column 2 balanced at 10.
    m.pon(6, 4, "10,0000");
    m.redimensiona(m.filas(), 7);
    // Each list runs down a grid column: code, title, total, pending, then the three owners. The
    // pending entry is skipped in the loop, since CalculaPendiente fills that row afterwards.
    const QStringList nueva[]
        = { { "003", "PORTAL", "2", "", "", "0,0000", "2,0000" }, { "000", "", "0,0000", "", "", "", "" } };
    for (int k = 0; k < 2; ++k)
        for (int f = 0; f < 7; ++f)
            if (f != FilaPendienteCol)
                m.pon(f, 5 + k, nueva[k][f]);
    for (int c = PrimeraColReparto; c < 7; ++c)
        CalculaPendiente(m, c);
    QVERIFY(!RevisaColumnas(m));

    QCOMPARE(GrabaColumnas(Estado().DaoBaseKum, Estado().ConexionDalVex, "001", m, sinCodigo, huella001(), 0ms),
        Grabacion::Hecha);
    QCOMPARE(e.cajas().cajas().size(), 0);
    // The column without a code is stored as 0 with an empty title, and so sorts first.
    QCOMPARE(columnas("001"),
        (QStringList { "0||0,0000", "1|GENERAL|100,0000", "2|ESCALERA|10,0000", "3|PORTAL|2,0000" }));
    // The emptied cell has lost its row, "001|2", while the explicit zero is kept as
    // "001|3|0,0000".
    QCOMPARE(partes("001"),
        (QStringList { "001|1|60,0000", "001|3|0,0000", "002|1|40,0000", "002|2|10,0000", "002|3|2,0000" }));
    // The count includes the column stored as 0: that one and 1, 2 and 3 make four.
    QCOMPARE(ndCols("001"), 4);
    QCOMPARE(columnas("002"), QStringList { "1|OTRA|1,0000" });
    QCOMPARE(partes("002"), QStringList { "001|1|1,0000" });
    QCOMPARE(EstadoSemaforo(), QString("V"));
    QCOMPARE(s.sesion().profundidad(), 0);

    // Loaded again, the grid is what was saved.
    MallaTexto otra = cargada(sinCodigo);
    // Columns come back in order of code, so 000, saved in the last grid column, is now at 3 and
    // pushes the others along: 001 at 4, 002 at 5 and 003 at 6.
    QCOMPARE(otra.columnas(), 7);
    QCOMPARE(otra.celda(FilaCodigoCol, 3), QString("000"));
    QCOMPARE(otra.celda(5, 6), QString("0,0000"));
    QCOMPARE(otra.celda(6, 6), QString("2,0000"));
    QCOMPARE(otra.celda(5, 5), QString());
}

// Crosses both engines with two points of failure, which is why it builds its own engine column
// instead of calling FilasMotor. The values belong to the second owner and the second column, so
// the failure need not come at the first row written.
void TstFunCoefPorCol::fallaEnMedio_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s partes", nombre) << int(m) << "ParteProp"
                                           << "CdPro"
                                           << "002";
        QTest::addRow("%s columnas", nombre) << int(m) << "TxDeCol"
                                             << "TxDeCol"
                                             << "ESCALERA";
    }
}

void TstFunCoefPorCol::fallaEnMedio()
{
    VELMOR_MOTOR();
    QFETCH(QString, tabla);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    QList<bool> sinCodigo;
    MallaTexto m = cargada(sinCodigo);
    // A changed title makes a half-done save visible: if the new column rows survived the failure,
    // the comparison with antesCol would not hold.
    m.pon(FilaTituloCol, 3, "GENERAL NUEVA");
    const QStringList antesCol = columnas("001");
    const QStringList antesPar = partes("001");
    // Armed only after the fixture has run, because finca001 itself inserts owner 002 and the
    // title ESCALERA and would be stopped by it.
    QVERIFY(FallaAlInsertar(Estado().DaoBaseKum, tabla, campo, valor));

    e.cajas().ok();
    QCOMPARE(GrabaColumnas(Estado().DaoBaseKum, Estado().ConexionDalVex, "001", m, sinCodigo, huella001(), 0ms),
        Grabacion::Fallida);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("Descripción del Error Producido"));
    QVERIFY(e.cajas().cajas().first().texto.contains("fallo provocado"));
    // Columns, parts and the column count must all be as before, with the semaphore back at "V"
    // and the session depth at 0: a failed save leaves neither rows nor locks behind.
    QCOMPARE(columnas("001"), antesCol);
    QCOMPARE(partes("001"), antesPar);
    QCOMPARE(ndCols("001"), 2);
    QCOMPARE(EstadoSemaforo(), QString("V"));
    QCOMPARE(s.sesion().profundidad(), 0);
}

void TstFunCoefPorCol::semaforoOcupado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    QList<bool> sinCodigo;
    MallaTexto m = cargada(sinCodigo);
    m.pon(FilaTituloCol, 3, "OTRO");
    const Base d = Estado().ConexionDalVex;
    // Held by another workstation that is still running.
    Sesion otra;
    // A second session supplies the mark of the holder. On SQLite it opens a file of its own, on
    // PostgreSQL it uses the same connection parameters. It stays open to the end of the test, so
    // the holder still counts as running when the save is tried.
    QVERIFY(motor == Motor::SQLite ? otra.abreSqlite(e.ruta("otra.db")) : otra.abrePostgres(s.parametros()));
    QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("SemaDalVex") + " SET Estado = 'R', Testigo = ? WHERE Codigo = 'S'",
        { otra.testigo() }));

    // The user gives up waiting: nothing is written and the mark stays as it was.
    e.cajas().no();
    // Unlike Fallida, SinSemaforo tells that the save gave up before writing: the title in the
    // table is still GENERAL, and the semaphore stays "R" because it belongs to the other session.
    QCOMPARE(GrabaColumnas(Estado().DaoBaseKum, d, "001", m, sinCodigo, huella001(), 0ms), Grabacion::SinSemaforo);
    QCOMPARE(e.cajas().cajas().first().titulo, QString("SemaforoDao en Rojo: Decidir que hacemos"));
    QCOMPARE(columnas("001").first(), QString("1|GENERAL|100,0000"));
    QCOMPARE(EstadoSemaforo(), QString("R"));
}

void TstFunCoefPorCol::propietarioSinCodigo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaKum(e, s));
    finca001();
    QList<bool> sinCodigo;
    MallaTexto m = cargada(sinCodigo);
    // A part typed for the owner without a code passes the checks and is kept under
    // the code its row shows.
    m.pon(4, 3, "5,0000");
    // Takes from owner 001 the 5 given to the row without a code, so the column still balances: 5
    // + 55 + 40 = 100.
    m.pon(5, 3, "55,0000");
    CalculaPendiente(m, 3);
    QPoint celda;
    QVERIFY(CompruebaDatosColumnas(m, celda));
    QCOMPARE(GrabaColumnas(Estado().DaoBaseKum, Estado().ConexionDalVex, "001", m, sinCodigo, huella001(), 0ms),
        Grabacion::Hecha);
    QCOMPARE(e.cajas().cajas().size(), 0);
    // The part is stored under the text "NUL", which sorts after the numeric codes. The flagged
    // owner has no row for column 2, where its cell is empty.
    QCOMPARE(partes("001"),
        (QStringList { "001|1|55,0000", "001|2|0,0000", "002|1|40,0000", "002|2|10,0000", "NUL|1|5,0000" }));
    QCOMPARE(EstadoSemaforo(), QString("V"));
    // Loaded again, the row shows it.
    const MallaTexto otra = cargada(sinCodigo);
    // The stored "NUL" is matched to the owner whose code is null, so the part returns to row 4
    // and the column has nothing pending.
    QCOMPARE(otra.celda(4, 3), QString("5,0000"));
    QCOMPARE(otra.celda(FilaPendienteCol, 3), QString("0,0000"));
}

// The test class is declared in this source file and not in a header, so the moc output has to be
// included after it.
QTEST_MAIN(TstFunCoefPorCol)
#include "tst_funcoefporcol.moc"
