#include "CircularPrueba.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The range fields' labels and the checks before a circular.
class TstRangosCircular : public QObject {
    Q_OBJECT
private slots:
    void etiquetas_data();
    void etiquetas();
    void comprueba_data();
    void comprueba();
};

void TstRangosCircular::etiquetas_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<int>("lado");
    QTest::addColumn<QString>("cdFin");
    QTest::addColumn<QString>("cdPro");
    QTest::addColumn<QString>("etiquetaFinca");
    QTest::addColumn<QString>("etiquetaPropietario");
    const auto caso = [](const char* n, int lado, const char* fin, const char* pro, const char* ef, const char* ep) {
        porMotor(n, [&](QTestData& d) { d << lado << QString(fin) << QString(pro) << QString(ef) << QString(ep); });
    };
    caso("vacias", 0, "", "", "Completar Código de la Finca «DESDE»", "Indicar Código Propietario «DESDE»");
    caso("con nombre", 1, "001", "005", "COMUNIDAD", "DON CINCO");
    caso("finca sin cuenta", 0, "007", "", "Finca Inexistente en Contabilidad", "Indicar Código Propietario «DESDE»");
    caso("nombre nulo", 0, "002", "006", "Finca con Nombre Nulo en Contabilidad",
         "Propietario con Nombre Vacio en Contabilidad");
    caso("propietario corto", 1, "001", "05", "COMUNIDAD", "Completar Código Propietario «HASTA»");
    caso("propietario largo", 0, "001", "0055", "COMUNIDAD", "Completar Código Propietario «DESDE»");
    caso("no es propietario", 1, "001", "099", "COMUNIDAD", "Código Propietario «HASTA» INEXISTENTE");
    caso("sin cuenta", 0, "001", "006", "COMUNIDAD", "Propietario Inexistente en Contabilidad");
    caso("finca incompleta", 1, "01", "005", "Completar Código de la Finca «HASTA»", "");
}

void TstRangosCircular::etiquetas()
{
    VELMOR_MOTOR();
    QFETCH(int, lado);
    QFETCH(QString, cdFin);
    QFETCH(QString, cdPro);
    QFETCH(QString, etiquetaFinca);
    QFETCH(QString, etiquetaPropietario);
    Circular c(motor, std::nullopt);
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001") && c.finca("002", QVariant(QMetaType::fromType<QString>())));
    QVERIFY(c.propietario("001", "005") && c.propietario("001", "006") && c.propietario("002", "006"));
    QVERIFY(c.cuenta("4302001005", "DON CINCO") && c.cuenta("4302002006", ""));
    QCOMPARE(EtiquetaFincaCircular(lado, cdFin), etiquetaFinca);
    if (etiquetaPropietario.isEmpty())
        c.e.cajas().ok();
    const std::optional<QString> e = EtiquetaPropietarioCircular(lado, cdFin, cdPro);
    if (etiquetaPropietario.isEmpty()) {
        QVERIFY(!e);
        QCOMPARE(c.e.cajas().textos(),
                 QStringList{lado == 0 ? "Completar Código Finca Inicial" : "Completar Código Finca Final"});
    } else {
        QCOMPARE(e.value_or("<nada>"), etiquetaPropietario);
        QVERIFY(c.e.cajas().textos().isEmpty());
    }
}

void TstRangosCircular::comprueba_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("rango");
    QTest::addColumn<QString>("asunto");
    QTest::addColumn<int>("respuesta"); // to the empty-subject or empty-text question
    QTest::addColumn<int>("fin");
    QTest::addColumn<QString>("mensaje");
    const auto caso = [](const char* n, QStringList r, const char* asunto, int resp, FinComprueba fin, const char* m) {
        porMotor(n, [&](QTestData& d) { d << r << QString(asunto) << resp << int(fin) << QString(m); });
    };
    caso("todo vacio", {"", "", "", ""}, "AVISO", 0, FinComprueba::Bien, "");
    caso("finca inicial", {"009", "003", "", ""}, "AVISO", 0, FinComprueba::FincaDesde, "No existe la finca inicial");
    caso("finca final", {"001", "009", "", ""}, "AVISO", 0, FinComprueba::FincaHasta, "No existe la finca final");
    caso("orden fincas", {"003", "001", "", ""}, "AVISO", 0, FinComprueba::OrdenFincas,
         "Finca Inicial Mayor que la Finca Final");
    caso("orden propietarios", {"", "", "010", "005"}, "AVISO", 0, FinComprueba::OrdenPropietarios,
         "Propietario Inicial Mayor que el Propietario Final");
    caso("sin propietarios", {"003", "003", "", ""}, "AVISO", 0, FinComprueba::SinPropietarios,
         "No existen Propietarios en las Fincas Indicadas");
    caso("hasta pasado el ultimo", {"", "", "005", "999"}, "AVISO", 0, FinComprueba::Bien, "");
    caso("sin asunto, no", {"", "001", "", ""}, " ", vbNo, FinComprueba::SinAsunto,
         "No se ha indicado Asunto en los mensajes\r\n\r\n\r\n\r\n        ¿ES CORRECTO?");
    caso("sin asunto, si", {"", "", "", ""}, "", vbYes, FinComprueba::Bien,
         "No se ha indicado Asunto en los mensajes\r\n\r\n\r\n\r\n        ¿ES CORRECTO?");
}

void TstRangosCircular::comprueba()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, rango);
    QFETCH(QString, asunto);
    QFETCH(int, respuesta);
    QFETCH(int, fin);
    QFETCH(QString, mensaje);
    Circular c(motor, std::nullopt);
    QVERIFY(c.prepara());
    QVERIFY(c.finca("001") && c.finca("002") && c.finca("003"));
    QVERIFY(c.propietario("001", "005") && c.propietario("002", "010"));
    if (respuesta)
        c.e.cajas().responde(respuesta);
    else
        c.e.cajas().ok();
    QCOMPARE(int(CompruebaDatosCircular(c.kum, {rango[0], rango[1], rango[2], rango[3]}, asunto, "Texto")), fin);
    QCOMPARE(c.e.cajas().textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
}

QTEST_MAIN(TstRangosCircular)
#include "tst_rangoscircular.moc"
