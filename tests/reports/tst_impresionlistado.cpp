/*
 * Checks how the printing of reports is configured: rows of the ADOMTOIMPRES, ADOLINIMPRES and
 * ADOCOLIMPRES tables are read into one shared print state, and the printer is then set up from
 * that state. The database tests open a session, open the list store through abreStore, insert
 * rows with the small helpers and call the reading function. The two printer tests need no session
 * and fill the state by hand. Message boxes are answered from a queue, so an answer has to be
 * queued before the call that raises the box.
 */
#include "PuestoInformes.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "platform/Impresora.h"
#include "reports/FlsListadosAdo.h"
#include "reports/ImpresionListado.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Print definitions read into the print state, and the printer set up by them.
class TstImpresionListado : public QObject
{
    Q_OBJECT
private slots:
    // The print state outlives a test, and Qt Test calls this before each test function and each
    // data row, so no row sees values left by another.
    void init() { EstadoListado() = EstadoImpresionListado(); }
    void largo_data();
    void largo();
    void definicion_data() { FilasMotor(); }
    void definicion();
    void columnas_data() { FilasMotor(); }
    void columnas();
    void lineas();
    void prepara();
};

namespace
{

const Base& store() { return Estado().ConexionBaseList; }

// A failed QVERIFY here returns only from the helper, so the calling test goes on. The boxes are
// cleared last so that the tests count from zero.
void abreStore(EntornoPrueba& e, SesionPrueba& s)
{
    PreparaPuestoInformes(e, s);
    if (s.sesion().motor() == Motor::SQLite)
        e.cajas().si();
    QVERIFY(AbreBaseList("D", false));
    e.cajas().limpia();
}

// A null QVariant is stored as NULL, which is how the tests ask for the default values.
void maestro(const QString& codigo, const QVariant& largo, const QVariant& ancho = 96, const QVariant& inicio = 1)
{
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOMTOIMPRES") + " (Codinforme, Largo, Ancho, LineaInicio) VALUES (?, ?, ?, ?)",
        { codigo, largo, ancho, inicio }));
}

// The fixed flags and columns (italic 1, bold 0, underline 1, columns 2 and 3) are the values
// definicion() expects back.
void linea(const QString& codigo, int clase, const QString& fuente, const QVariant& tamano)
{
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOLINIMPRES")
            + " (Codinforme, ClaseLinea, Fuente, Cursiva, Negrita, Subrayado, Tamaño, Colinicio, ColFinal, TxCabecera)"
              " VALUES (?, ?, ?, 1, 0, 1, ?, 2, 3, 'CAB')",
        { codigo, clase, fuente, tamano }));
}

void columna(const QString& campo, int orden, const QVariant& reorden, int longitud)
{
    QVERIFY(Ejecuta(store(),
        "INSERT INTO " + store().tabla("ADOCOLIMPRES") + " (Codinforme, Orden, Descripcion, Longitud, Reorden) VALUES (?, ?, ?, ?, ?)",
        { QString("INFO           "), orden, campo, longitud, reorden }));
}

} // namespace

// A stored length of 10 is read as 66 and also rewritten as 66 in the table. 11 stays as it is,
// and NULL is read as 66 but remains NULL.
void TstImpresionListado::largo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<int>("largo");
    QTest::addColumn<QVariant>("queda");
    for (const Motor m : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgres";
        QTest::addRow("%s 10", nm) << int(m) << QVariant(10) << 66 << QVariant(66);
        QTest::addRow("%s 11", nm) << int(m) << QVariant(11) << 11 << QVariant(11);
        QTest::addRow("%s vacio", nm) << int(m) << QVariant() << 66 << QVariant();
    }
}

void TstImpresionListado::largo()
{
    VELMOR_MOTOR();
    QFETCH(QVariant, guardado);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    maestro("INFO", guardado);
    QTEST(int(DimeLargoInforme("INFO")), "largo");
    QFETCH(QVariant, queda);
    // Without a WHERE, this relies on the row from maestro() being the only one in the table.
    const QVariant v = ValorUnico(store(), "SELECT Largo FROM " + store().tabla("ADOMTOIMPRES"));
    QCOMPARE(v.isNull(), queda.isNull());
    if (!queda.isNull())
        QCOMPARE(v.toInt(), queda.toInt());
    QCOMPARE(e.cajas().cajas().size(), 0);

    e.cajas().ok();
    QCOMPARE(int(DimeLargoInforme("OTRO")), 66);
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).texto, QString(" NO EXISTE IMPRESORA DEFINIDA PARA ESTE INFORME"));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("E R R O R "));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbOKOnly + vbCritical));
}

// The steps share one state and depend on their order, since later checks look for values that
// earlier calls left behind.
void TstImpresionListado::definicion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    const QString codigo = "ABCDEFGHIJKLMNO";
    maestro(codigo, QVariant(), 80, QVariant());
    linea(codigo, 1, "Courier New", 9);
    linea(codigo, 2, "", 12);
    EstadoImpresionListado& st = EstadoListado();

    // A 20-character code is cut to 15 and stays cut.
    st.CodInformeListado = "ABCDEFGHIJKLMNOPQRST";
    // Class 0 is read as class 1. The NULL length and first line of the master come back as 66 and
    // 1.
    QVERIFY(TraeDefImpresion(0));
    QCOMPARE(st.CodInformeListado, codigo);
    QCOMPARE(st.ClaseLineaListado, 1.0f);
    QCOMPARE(st.LargoListado, qint16(66));
    QCOMPARE(st.AnchoListado, qint16(80));
    QCOMPARE(st.LineaInicioListado, qint16(1));
    QCOMPARE(st.FuenteListado, QString("Courier New"));
    QCOMPARE(st.TamanoListado, 9.0f);
    QVERIFY(st.CursivaListado && !st.NegritaListado && st.SubrayadoListado);
    QCOMPARE(st.ColInicioListado, qint16(2));
    QCOMPARE(st.ColFinalListado, qint16(3));
    QCOMPARE(st.TxCabeceraListado, QString("CAB"));

    // An empty font is the printer's first one.
    QVERIFY(TraeDefImpresion(2));
    QCOMPARE(st.FuenteListado, FuentesDeImpresora().value(0));
    QCOMPARE(st.TamanoListado, 12.0f);

    // A missing class above 1: false, silently.
    QVERIFY(!TraeDefImpresion(5));
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(st.TamanoListado, 12.0f);

    // A report without its master: the message, the page values unchanged.
    st.CodInformeListado = "NADA";
    st.LargoListado = 50;
    e.cajas().ok();
    QVERIFY(!TraeDefImpresion(1));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).texto, QString(" NO EXISTE IMPRESORA DEFINIDA PARA ESTE INFORME"));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("E R R O R "));
    QCOMPARE(st.LargoListado, qint16(50));
    // Still 5 from the silent failure above: that call had set the class before failing, while a
    // missing master leaves it alone.
    QCOMPARE(st.ClaseLineaListado, 5.0f);

    // A master without the body class.
    maestro("SOLO           ", 60);
    st.CodInformeListado = "SOLO";
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!TraeDefImpresion(1));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).texto, QString("LA IMPRESORA PREDEFINIDA NO ESTA DEFINIDA PARA ESTE INFORME"));
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("E R R O R "));
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbOKOnly + vbCritical));
}

void TstImpresionListado::columnas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    abreStore(e, s);
    EstadoImpresionListado& st = EstadoListado();
    st.CodInformeListado = "INFO           ";
    // A marker value: it must survive when the report has no column rows.
    st.OrdenColumnasListado = { 7 };
    e.cajas().ok();
    QVERIFY(!TraeColumnasInforme());
    QCOMPARE(e.cajas().textos(), QStringList({ "NO EXISTE EL ALTA DE LOS DATOS DE LAS COLUMNAS DEL LISTADO" }));
    QCOMPARE(st.RespuestaListado, qint16(vbOK));
    QCOMPARE(st.OrdenColumnasListado, QList<qint16>({ 7 }));

    columna("Cuenta", 1, 1, 10);
    columna("Fecha", 2, 3, 8);
    columna("Importe", 3, 2, 0);
    columna("vm_Index", 4, 4, 10);
    QVERIFY(TraeColumnasInforme());
    // Entry i stands for print place i + 1 and holds the zero-based order of its column. Place 1
    // is Cuenta, 0; place 2 is Importe, -1 for its zero length; place 3 is Fecha, 1; place 4 is
    // vm_Index, which gives 0 and not 3.
    QCOMPARE(st.OrdenColumnasListado, QList<qint16>({ 0, -1, 1, 0 }));

    // A print place beyond n + 1 is the run-time error of a subscript out of range, left
    // to the caller: the order is already re-made, filled up to the failing column.
    columna("Saldo", 5, 9, 10);
    e.cajas().limpia();
    LimpiaErr();
    QVERIFY(!TraeColumnasInforme());
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(Err().numero, 9);
    QCOMPARE(Err().descripcion, QString("Subíndice fuera del intervalo"));
    QCOMPARE(st.OrdenColumnasListado, QList<qint16>({ 0, -1, 1, 0, 0 }));
}

void TstImpresionListado::lineas()
{
    // 72.5 lines are cut to 72, then 15 and the first line are taken off: 72 - 15 - 1 = 56. The
    // next case gives 66 - 15 - 0 = 51.
    QCOMPARE(LineasDePagina(72.5 * 240, 240, 1), qint16(56));
    QCOMPARE(LineasDePagina(66 * 200, 200, 0), qint16(51));
    // On the device: the page over the height of "W" in the report's font.
    EntornoPrueba e;
    EstadoImpresionListado& st = EstadoListado();
    st.FuenteListado = "Arial";
    st.TamanoListado = 10;
    st.LineaInicioListado = 1;
    st.OrientacionListado = 1;
    ReiniciaImpresora();
    QPaintDevice& d = DispositivoListado();
    // The metrics are taken on the printer device so that this height and the page height are in
    // the same pixels.
    const double altoW = QFontMetricsF(QFont("Arial", 10), &d).height();
    const auto& p = static_cast<QPrinter&>(d);
    // The sheet's whole height, margins included: they are the lines taken off.
    const double alto = p.pageLayout().fullRectPixels(p.resolution()).height();
    QCOMPARE(st.LineasPaginaListado, qint16(int(alto / altoW) - 16));
    const double impreso = p.pageLayout().paintRectPixels(p.resolution()).height();
    // Only when the margins take more than one line must the two whole line counts differ; with
    // less, both could round down to the same number.
    if (impreso < alto - altoW)
        QVERIFY(st.LineasPaginaListado > qint16(int(impreso / altoW) - 16));
    QVERIFY(st.LineasPaginaListado > 40);
    QCOMPARE(e.cajas().cajas().size(), 0);
}

void TstImpresionListado::prepara()
{
    EntornoPrueba e;
    EstadoImpresionListado& st = EstadoListado();
    st.AnchoListado = 96;
    st.ColInicioListado = 1;
    st.ColFinalListado = 1;
    st.OrientacionListado = 0;
    PreparaImpresora();
    QCOMPARE(st.FuenteListado, QString("Arial"));
    QVERIFY(st.OrientacionListado == 1 || st.OrientacionListado == 2);
    const auto& p = static_cast<QPrinter&>(DispositivoListado());
    // Pixels become twips, 1440 to the inch: at 600 dots per inch, 4800 pixels are 11520 twips.
    const double ancho = p.pageLayout().paintRectPixels(p.resolution()).width() * 1440.0 / p.resolution();
    // The divisor is the width plus both margins plus 2: 96 + 1 + 1 + 2 = 100 character columns.
    QVERIFY(qAbs(st.AnchoColumnaListado * 100 - ancho) < 1);

    // A sum of 0 is told and the width kept.
    const float antes = st.AnchoColumnaListado;
    // -4 + 1 + 1 + 2 = 0, which would be a division by zero.
    st.AnchoListado = -4;
    e.cajas().ok();
    PreparaImpresora();
    QVERIFY(e.cajas().textos().value(0).contains("Error definicion impresoras"));
    QCOMPARE(st.AnchoColumnaListado, antes);
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TstImpresionListado)
#include "tst_impresionlistado.moc"
