#include "CuentaSentencias.h"
#include "PruebaImpreLiquid.h"
#include "layouts/EscribePdf.h"

using namespace velmor;
using namespace velmor::prueba;

class TstImpreLiquidSentencias : public QObject
{
    Q_OBJECT
private slots:
    void porPropietario_data() { FilasMotor(); }
    void porPropietario();
};

// The work-table lines, the documents' headers and the queue rows go by sets: on the
// server the owners added to a run cost at most one statement and one round trip each
// (two statements on SQLite); the queue holds a row per file, and the work tables the
// last documents as they were drawn.
void TstImpreLiquidSentencias::porPropietario()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(preparaImpre(e, s));
    SeleccionImpreLiquid sel;
    QCOMPARE(CompruebaYSeleccionaPuertas(clave(), sel).mensaje, QString());
    QTemporaryDir dir;
    ImpresoraPrograma().setOutputFileName(dir.filePath("papel.pdf"));
    struct Medida {
        int sentencias = 0;
        int idas = 0;
    };
    const auto mide = [&](int n, Medida& c) {
        SeleccionImpreLiquid x = sel;
        anadePropietarios(x, n);
        CuentaSentencias cuenta(Kum());
        const auto r = ListaRelacionGastos(x, "00", true);
        c.sentencias = cuenta.cuenta();
        c.idas = cuenta.idas();
        return r && r->enPdf == n + 2 && r->fallidos == 0 && r->enPapel == 1;
    };
    const int n = 40;
    Medida uno, dos;
    QVERIFY(mide(n, uno));
    QVERIFY(mide(2 * n, dos));
    ImpresoraPrograma().setOutputFileName(QString());
    const QString cifras = QString("%1 owners: %2 statements, %3 round trips; %4 owners: %5, %6")
                               .arg(n + 2).arg(uno.sentencias).arg(uno.idas).arg(2 * n + 2).arg(dos.sentencias).arg(dos.idas);
    qInfo("%s", qPrintable(cifras));
    // On SQLite a statement is no round trip, and its multi-row statements hold fewer values.
    const int porPropietario = motor == Motor::PostgreSQL ? 1 : 2;
    QVERIFY2(dos.sentencias - uno.sentencias <= porPropietario * n, qPrintable(cifras));
    if (motor == Motor::PostgreSQL)
        QVERIFY2(dos.idas - uno.idas <= n, qPrintable(cifras));
    QCOMPARE(Cuenta(Kum(), "EnviosMail"), 2 * n + 2);
    QCOMPARE(Filas(Kum(), "EnviosMail", { "DirecDelMail" }, "DoctoPdf = '001082_240331_OP.pdf'"),
        QStringList { "p082@ejemplo.es" });
    // The last document drawn, read back from the work tables.
    const auto leido = LeeComodosLiquidacion("001082_240331_OP");
    QVERIFY(leido);
    QCOMPARE(leido->grupos.size(), 2);
    QCOMPARE(leido->grupos.at(0).lineas.size(), 1);
    QStringList variables;
    for (const ValorVarMem& v : leido->variables)
        variables << v.nombre + "=" + v.valor;
    QVERIFY2(variables.contains("CdPro=082") && variables.contains("XXX_TxNif=PROPIETARIO 082"),
        qPrintable(variables.join('\n')));
}

QTEST_MAIN(TstImpreLiquidSentencias)
#include "tst_impreliquidsentencias.moc"
