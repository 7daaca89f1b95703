/*
 * Runs the report helpers under Qt Test and compares their results, their stored settings and the
 * message boxes they raise with fixed expectations. Slots ending in _data supply rows, and the
 * slot of the same name runs once for each row. The helpers read and write shared state through
 * Estado(), Constantes(), YfkSql() and the KUM settings, so each test prepares what it needs
 * before calling them. Replies to message boxes are queued on EntornoPrueba before the call, and
 * the recorded boxes are read back afterwards.
 */
#include "EntornoPrueba.h"
#include "PuestoInformes.h"
#include "accounting/ConstantesDalVex.h"
#include "core/ConsultaBusca.h"
#include "core/Estado.h"
#include "core/FunBusca.h"
#include "core/FunComodos.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "reports/ComodosListado.h"
#include "reports/FlexInformes.h"
#include "reports/FunAyudasListado.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The helpers of the report windows: work tables in the scratch base, the default
// period, the boxes and the default layouts of the inquiry grids.
class TstAyudasListado : public QObject
{
    Q_OBJECT
private slots:
    void comodo_data() { FilasMotor(); }
    void comodo();
    void periodo_data();
    void periodo();
    void pregunta_data();
    void pregunta();
    void avisos();
    void flex_data();
    void flex();
    void seccion_data() { FilasMotor(); }
    void seccion();
};

void TstAyudasListado::comodo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    PreparaPuestoInformes(e, s);
    Estado().DiscoComodos = QStringLiteral("D");
    QVERIFY(AbreBaseComodos());
    const QString t = QStringLiteral("ComodoMV");
    // Each entry is name, type code and size. The blanks around recno and the letters in 8abc are
    // deliberate: the table must still get a plain recno column and a column that takes dates.
    const QList<QStringList> campos = { { " recno ", "4", "4" }, { "VM_INDEX", "10", "50" }, { "Importe", "7", "12" },
        { "Texto", "10", "40" }, { "Fe_Asto", "8abc", "8" } };
    // The first index refuses a repeated VM_INDEX, while the zeros of the second, one of them
    // padded, leave Fe_Asto free to repeat.
    const QList<QStringList> indices = { { "ComodoMV", "VM_INDEX", "1", "1" }, { "Fecha", "Fe_Asto", "0", " 0 " } };
    QVERIFY(CreaTablaComodo(t, campos, indices));
    // A successful creation is silent, and this zero is the base for the box counts further down.
    QCOMPARE(e.cajas().cajas().size(), 0);
    const Base& b = Estado().BaseComodos;
    const QString alta = "INSERT INTO " + b.tabla(t) + " (VM_INDEX, Importe, Texto, Fe_Asto) VALUES (?, ?, ?, ?)";
    // Rows go in as B, A, C so that a sorted read can be told from insertion order. recno is left
    // out, so the table must number the rows itself.
    QVERIFY(Ejecuta(b, alta, { "B", 1.25, "", QDate(2024, 1, 2) }));
    QVERIFY(Ejecuta(b, alta, { "A", 0.1, "x", QDate(2024, 1, 1) }));
    QVERIFY(Ejecuta(b, alta, { "C", 0.5, "y", QDate(2024, 1, 1) })); // a plain index takes repeated dates
    QVERIFY(!Ejecuta(b, alta, { "A", 2.0, "z", QDate(2024, 1, 3) })); // unique
    // D is a new key, so only the 41st character can cause the refusal.
    QVERIFY(!Ejecuta(b, alta, { "D", 2.0, QString(41, 'x'), QDate(2024, 1, 3) })); // text 40
    // A double, not a currency: its declared type, and more than four decimals kept.
    const QString tipo = motor == Motor::SQLite
        ? ValorUnico(b, "SELECT type FROM pragma_table_info(?, ?) WHERE name = 'Importe'", { t, b.esquema() }).toString()
        : ValorUnico(b, "SELECT data_type FROM information_schema.columns WHERE table_schema = ? AND table_name = lower(?)"
                        " AND column_name = 'importe'",
              { b.esquema(), t })
              .toString();
    // Each engine spells the same floating type in its own way, hence two expected names.
    QCOMPARE(tipo, motor == Motor::SQLite ? QString("REAL") : QString("double precision"));
    // Four decimals would turn 0.123456 into 0.1235 and fail the comparison.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla(t) + " SET Importe = ? WHERE VM_INDEX = 'A'", { 0.123456 }));
    QCOMPARE(ValorUnico(b, "SELECT Importe FROM " + b.tabla(t) + " WHERE VM_INDEX = 'A'").toDouble(), 0.123456);
    QCOMPARE(ValorUnico(b, "SELECT Texto FROM " + b.tabla(t) + " WHERE VM_INDEX = 'B'").toString(), QString(""));
    QCOMPARE(ValorUnico(b, "SELECT max(recno) FROM " + b.tabla(t)).toInt(), 3);

    // The second argument names an index, not a table; here the index ComodoMV shares the table's
    // name, so t serves for both.
    QVERIFY(AbreComodoListado(t, t));
    QStringList orden;
    for (auto& rs = RsComodoListado(); !rs->EOF_(); rs->MoveNext())
        orden << rs->texto("VM_INDEX");
    QCOMPARE(orden, QStringList({ "A", "B", "C" }));
    // Field names are found whatever their case, and a field that was not declared gives false.
    QVERIFY(ExisteCampoEnTabla(t, "vm_index"));
    QVERIFY(ExisteCampoEnTabla(t, "IMPORTE"));
    QVERIFY(!ExisteCampoEnTabla(t, "VM_nivtot"));

    // A second table of the same name, an unknown index, a type the engine lacks.
    e.cajas().aceptaAvisos();
    QVERIFY(!CreaTablaComodo(t, campos, indices));
    // One box per failed call: this one makes 1, and the unknown index, the type 99 and the empty
    // index list bring the total to 4.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QVERIFY(!AbreComodoListado(t, "Otro"));
    QVERIFY(RsComodoListado()); // the previous set stays
    QVERIFY(!CreaTablaComodo("Otra", { { "Raro", "99", "1" } }, indices));
    // A refused creation must leave no table behind.
    QVERIFY(!ExisteTabla(b, "Otra"));
    QVERIFY(!CreaTablaComodo("Otra", campos, {}));
    QCOMPARE(e.cajas().cajas().size(), 4);
}

void TstAyudasListado::periodo_data()
{
    QTest::addColumn<QString>("ejercicio");
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("hasta");
    // The previous year is covered whole, ending the day before the current one starts, whatever
    // today is.
    QTest::newRow("anterior") << "23" << QDate(2024, 5, 10) << QDate(2023, 1, 1) << QDate(2023, 12, 31);
    QTest::newRow("actual, dentro") << "24" << QDate(2024, 5, 10) << QDate(2024, 1, 1) << QDate(2024, 5, 10);
    QTest::newRow("actual, ultimo dia") << "24" << QDate(2024, 12, 31) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    // The end is the earlier of today and the last day of the year: 1 February 2025 is cut back to
    // 31 December 2024.
    QTest::newRow("actual, pasado") << "24" << QDate(2025, 2, 1) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    // Today falls before the start, so the end is raised to the start and the period is one day
    // long.
    QTest::newRow("actual, antes de empezar") << "24" << QDate(2023, 12, 1) << QDate(2024, 1, 1) << QDate(2024, 1, 1);
}

void TstAyudasListado::periodo()
{
    QFETCH(QString, ejercicio);
    QFETCH(QDate, hoy);
    // Both stores outlive a single row, so they are reset before this row's values are set.
    ReiniciaEstadoPrueba();
    ReiniciaConstantes();
    Estado().EjerDeTrabajo = ejercicio;
    Estado().AnnoEjerAnte = "23";
    Constantes().FechaIniEjerAnte = "01/01/2023";
    Constantes().FechaIniEjerActu = "01/01/2024";
    // This limit is exclusive: the last day of the year is the one before it.
    Constantes().FechaTopeEjerActu = "01/01/2025";
    DaPeriodoDefecto(hoy);
    QTEST(FechaDesdeListado(), "desde");
    QTEST(FechaHastaListado(), "hasta");
}

void TstAyudasListado::pregunta_data()
{
    QTest::addColumn<QString>("defecto");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("noPorDefecto");
    QTest::addColumn<bool>("sigue");
    QTest::newRow("NO") << "NO" << int(vbNo) << true << false;
    // The match with NO is case sensitive: lower case no leaves the first button as default. The
    // result follows the reply alone, vbYes giving true.
    QTest::newRow("no") << "no" << int(vbYes) << false << true;
    QTest::newRow("SI") << "SI" << int(vbNo) << false << false;
}

void TstAyudasListado::pregunta()
{
    QFETCH(QString, defecto);
    QFETCH(int, respuesta);
    EntornoPrueba e;
    e.cajas().responde(respuesta);
    QTEST(PreguntaContinuar("seguir", defecto), "sigue");
    const Caja c = e.cajas().cajas().at(0);
    QCOMPARE(c.titulo, QString("¡ Atención ! ¿Continuar con el proceso indicado abajo? "));
    QCOMPARE(c.texto, QString("seguir"));
    QCOMPARE(c.estilo & (vbYesNo | vbQuestion), vbYesNo | vbQuestion);
    QTEST(bool(c.estilo & vbDefaultButton2), "noPorDefecto");
}

void TstAyudasListado::avisos()
{
    EntornoPrueba e;
    e.cajas().ok().ok();
    AvisoDatoIncorrecto("malo");
    AvisoInformacion("dato");
    const auto& c = e.cajas().cajas();
    // The error notice wraps its text in a fixed sentence and line breaks, compared to the letter,
    // while the information notice shows its text bare.
    QCOMPARE(c.at(0).texto, SaltosDeLinea(4) + "Se ha producido el error que se describe a continuacón." + SaltosDeLinea(4)
            + "malo" + SaltosDeLinea(3));
    QCOMPARE(c.at(0).estilo, int(vbOKOnly + vbCritical));
    QCOMPARE(c.at(0).titulo, QString("¡ Atención ! .-Corrija el dato solicitado incorrecto"));
    QCOMPARE(c.at(1).texto, QString("dato"));
    QCOMPARE(c.at(1).estilo, int(vbOKOnly + vbInformation));
}

void TstAyudasListado::flex_data()
{
    QTest::addColumn<int>("rejilla");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("fijas");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("ultima");
    QTest::newRow("movimientos") << 0 << "FlexMovimiento" << "021" << 10420 << "0029" << "^S";
    QTest::newRow("extracto") << 1 << "FlexYFKExtracto" << "022" << 11955 << "0030" << "^NdAS";
    QTest::newRow("documento") << 2 << "FlexYFKasto" << "026" << 10770 << "0029" << ">Importe Haber";
}

void TstAyudasListado::flex()
{
    QFETCH(int, rejilla);
    QFETCH(QString, alias);
    QFETCH(int, ancho);
    EntornoPrueba e;
    ReiniciaEstadoPrueba();
    Estado().KeyEmpActiva = "EMP1";
    // The order must match the rejilla numbers 0, 1 and 2 of the data rows, which index this
    // array.
    void (*genera[])(ArrayDtsCol&, int) = { GnArrayFlexMovimiento, GnArrayFlexYfkExtracto, GnArrayFlexYfkasto };
    ArrayDtsCol a;
    a.redimensiona(3);
    genera[rejilla](a, 120);
    // Row 0 holds the fijas value rather than a column, so the widths are added from row 1 up to
    // the last row left by the generator.
    int suma = 0;
    for (int i = 1; i <= a.ultima(); ++i)
        suma += a.fila(i).e3.toInt();
    QCOMPARE(suma, ancho);
    QTEST(a.fila(0).e1, "fijas");
    QTEST(a.fila(a.ultima()).e2, "ultima");
    QCOMPARE(a.fila(1).e2, QString(">Recno|"));
    QCOMPARE(a.fila(1).e1, rejilla == 2 ? QString("0") : QString("100"));
    // Settings are kept per company and grid, for example EMP1_FlexMovimiento, so KeyEmpActiva has
    // to be set before the generator runs.
    const QString seccion = "EMP1_" + alias;
    QTEST(GetSetting("KUM", seccion, "NDCOLTOTAL"), "total");
    QCOMPARE(GetSetting("KUM", seccion, "VERSION"), QString("001"));
    QCOMPARE(GetSetting("KUM", seccion, "DEFINIDO"), QString("SI"));

    // A stored layout of the same version is shown as stored.
    SaveSetting("KUM", seccion, "TITULO002", "^Marca|");
    genera[rejilla](a, 120);
    // Setting keys count columns from zero and rows from one, so TITULO002 lands in row 3.
    QCOMPARE(a.fila(3).e2, QString("^Marca|"));
}

// The section search offers the sections with a code, in code order.
void TstAyudasListado::seccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    ReiniciaEstadoPrueba();
    ReiniciaYfkSql();
    Base b = s.base("dalvex");
    QVERIFY(CreaTablaSiFalta(b, "Secion", { { "CdSe", "text", 3, {} }, { "TxSe", "text", 30, {} } }, {}));
    // The codes are stored out of order with an empty one between them, so both the filter and the
    // sorting show in the result.
    for (const char* cd : { "B02", "", "A01" })
        QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Secion") + " (CdSe, TxSe) VALUES (?, 'x')", { QString(cd) }));
    Estado().ConexionDalVex = b;
    TipoYfkSql& y = YfkSql();
    QStringList ofrecidos;
    bool elige = true;
    // This handler takes the place of the search window: it runs the query that BuscaSeccion left
    // in YfkSql and puts the choice in ValorElegido, which BuscaSeccion then returns.
    PonMostradorBusca([&] {
        ConsultaBusca c;
        c.base = y.ConexionFrmBusca;
        c.tabla = y.SqlBusca.tabla;
        c.campos = y.SqlBusca.campos;
        c.condiciones = y.SqlBusca.condiciones;
        c.orden = y.SqlBusca.orden;
        PaginaBusca p;
        // A failed QVERIFY here leaves only the lambda, not the test.
        QVERIFY(c.adelante({}, 10, p));
        ofrecidos.clear();
        for (const auto& f : p.filas)
            ofrecidos << f.value(1).toString();
        // Column 0 is the value handed back and column 1 the one offered; the code is expected in
        // both. An empty choice means the search was cancelled.
        y.ValorElegido = elige && !p.filas.isEmpty() ? p.filas.last().value(0).toString() : QString();
    });
    QCOMPARE(BuscaSeccion(), QString("B02"));
    QCOMPARE(ofrecidos, QStringList({ "A01", "B02" }));
    // The handler captured elige by reference, so the next search picks nothing and must return an
    // empty text.
    elige = false;
    QVERIFY(BuscaSeccion().isEmpty());
    // The handler refers to local variables of this test, so it is removed before they go out of
    // scope.
    PonMostradorBusca({});
}

QTEST_MAIN(TstAyudasListado)
#include "tst_ayudaslistado.moc"
