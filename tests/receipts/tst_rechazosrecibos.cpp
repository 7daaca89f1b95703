#include "PruebaRecibosPapel.h"

using namespace velmor;
using namespace velmor::prueba;

// The refusals of the receipt print: nothing reaches the preview.
class TstRechazosRecibos : public QObject
{
    Q_OBJECT
private slots:
    void rechazos_data();
    void rechazos();
};

void TstRechazosRecibos::rechazos_data()
{
    MotorYCaso({ "letras cortadas", "texto largo", "nada marcado", "cinco por hoja", "sin modelo" });
}

// A receipt that cannot print whole refuses the print, naming its line, and so does a
// model that cannot: the previous work table stays. With no line marked the previous
// table gives way to a new, empty one.
void TstRechazosRecibos::rechazos()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    puesto(e, s);
    AltaRecibo("012", "001", "10", "O", "LQ000001", QDate(2009, 3, 5));
    AltaRecibo("012", "003", "30", "O", "LQ000003", QDate(2009, 3, 5));
    e.cajas().aceptaAvisos();
    QList<FilaRecibo> f;
    QVERIFY(BuscaRecibosPapel(deLaFinca(), f));
    DatosImpresionRecibos d;
    d.modelo = "00";
    bool abierta = false;
    const AbridorVistaDocto antes
        = PonAbridorVistaDocto([&](const EntradaVistaDocto&, const QString&, const QString&) { abierta = true; });
    QVERIFY(ListaRecibosPapel(f, d));
    QVERIFY(abierta);
    abierta = false;
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QString texto;
    if (caso == "letras cortadas") {
        f[1][RpImporte] = "777.777.777,77";
        d.l1 = 20;
        d.l2 = 20;
        texto = "Recibo de la línea 2: el Importe en letras no cabe en L1 y L2";
    } else if (caso == "texto largo") {
        f[0][RpTxCo] = QString(21, 'X');
        texto = "Recibo de la línea 1: «TxCo» tiene más de 20 caracteres";
    } else if (caso == "nada marcado") {
        f[0][RpMarca] = " ";
        f[1][RpMarca].clear();
        texto = "No existen Recibos o Lineas de RBONEGKUM";
    } else if (caso == "cinco por hoja") {
        documentosPorHoja(5);
        texto = "Listado RBONEGKUM Modelo 00: Nº de Doctos no entre 1 y 4";
    } else {
        d.modelo = "07";
        texto = "Listado RBONEGKUM Modelo 07 DESAPARECIDO Rgtro Cola=0";
    }
    QVERIFY(!ListaRecibosPapel(f, d));
    PonAbridorVistaDocto(antes);
    QVERIFY(!abierta);
    QCOMPARE(e.cajas().textos(), QStringList { texto });
    const TablaVistaPrevia t = VistaRecibosPapel().RsVistaPrevia;
    QVERIFY(t.valida());
    const int filas = Cuenta(t.base, t.tabla, QString());
    BorraVistaRecibosPapel();
    QCOMPARE(filas, caso == "nada marcado" ? 0 : 2);
}

QTEST_MAIN(TstRechazosRecibos)
#include "tst_rechazosrecibos.moc"
