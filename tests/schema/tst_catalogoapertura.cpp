#include "CuentaSentencias.h"
#include "core/FunTablas.h"
#include "DalVexPrueba.h"
#include "schema/CatalogoApertura.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstCatalogoApertura : public QObject
{
    Q_OBJECT
private slots:
    void aperturaAlDia_data() { FilasMotor(); }
    void aperturaAlDia();
    void sigueLosCambios_data() { FilasMotor(); }
    void sigueLosCambios();
};

// The opening of a current company reads the catalogue once, not once per table and
// column; a column dropped between two openings is seen by the next one.
void TstCatalogoApertura::aperturaAlDia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaPuesto(e, s));
    MedidasDalVex m = MedidasPrueba();
    QVERIFY(AbreEmpresaNueva(e, m));
    QVERIFY(PonTitulo(DalVex()));
    CortaVersiones();
    QVERIFY(AbreBaseDalVex(false, m));
    const QString huella = HuellaEsquema(DalVex());
    e.cajas().limpia();

    CortaVersiones();
    int sentencias = 0;
    int idas = 0;
    {
        CuentaSentencias cuenta(Estado().ConexionControl);
        QVERIFY(AbreBaseDalVex(false, m));
        sentencias = cuenta.cuenta();
        idas = cuenta.idas();
    }
    QCOMPARE(HuellaEsquema(DalVex()), huella);
    QVERIFY(e.cajas().cajas().isEmpty());
    qInfo("opening of a current company: %d statements, %d round trips", sentencias, idas);
    // The registry versions and the few reads of data, and one read of the catalogue.
    QVERIFY2(sentencias <= 40, qPrintable(QString::number(sentencias)));

    QVERIFY(BorraCampo(DalVex(), "Cuenta", "DirMail"));
    CortaVersiones();
    QVERIFY(AbreBaseDalVex(false, m));
    QVERIFY(ExisteCampo(DalVex(), "Cuenta", "DirMail"));
}

// Inside one opening the answers follow the changes the opening makes itself.
void TstCatalogoApertura::sigueLosCambios()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaPuesto(e, s));
    MedidasDalVex m = MedidasPrueba();
    QVERIFY(AbreEmpresaNueva(e, m));
    e.cajas().limpia();
    const Base b = DalVex();
    const CatalogoApertura catalogo(b);
    QVERIFY(ExisteTabla(b, "cuenta"));
    {
        // Once read, the checks cost no statement.
        CuentaSentencias cuenta(b);
        QVERIFY(ExisteCampo(b, "CUENTA", "dirmail"));
        QVERIFY(!ExisteCampo(b, "Cuenta", "Apodo"));
        QVERIFY(!ExisteTabla(b, "Apodos"));
        QVERIFY(ExisteIndice(b, NombreIndiceMotor("Cuenta", "CdCt")));
        QCOMPARE(cuenta.cuenta(), 0);
    }

    // A field added through the catalogue is there at once, and only once.
    QVERIFY(AnadeCampoSiFalta(b, "Cuenta", "Apodo", "text", false, 20));
    QVERIFY(ExisteCampo(b, "Cuenta", "Apodo"));
    QVERIFY(AnadeCampoSiFalta(b, "Cuenta", "Apodo", "text", false, 20));
    QVERIFY(BorraCampo(b, "Cuenta", "Apodo"));
    QVERIFY(!ExisteCampo(b, "Cuenta", "Apodo"));

    // A table made by its builder, and one dropped after the opening announces it.
    QVERIFY(HayTablaOCrea(b, "Apodos", [&] { return CreaTablaSiFalta(b, "Apodos", { { "Apodo", "text", 20, {} } }, {}); }));
    QVERIFY(ExisteTabla(b, "Apodos"));
    QVERIFY(ExisteCampo(b, "Apodos", "Apodo"));
    QVERIFY(BorraTabla(b, "Apodos"));
    CatalogoCambiado(b);
    QVERIFY(!ExisteTabla(b, "Apodos"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

QTEST_MAIN(TstCatalogoApertura)
#include "tst_catalogoapertura.moc"
