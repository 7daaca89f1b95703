#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunCuadreAsiento.h"
#include "core/Estado.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The balance check every posting runs before its commit.
class TstCuadreAsiento : public QObject
{
    Q_OBJECT
private slots:
    void cuadre_data();
    void cuadre();
};

void TstCuadreAsiento::cuadre_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("lineas"); // "D:10.00", "H:9.9999", "X:1" (neither side), "falta"
    QTest::addColumn<QString>("mensaje"); // empty when balanced
    const QString descuadre = "Asiento Nº 7 del 31/03/2024 DESCUADRADO: Debe %1, Haber %2. No se graba nada";
    for (const auto& [nombre, m] :
        { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s/cuadrado", nombre)
            << int(m) << QStringList { "D:10.25", "H:10", "H:0.25" } << QString();
        QTest::addRow("%s/diezmilesima", nombre)
            << int(m) << QStringList { "D:10", "H:9.9999" } << descuadre.arg("10,00", "9,9999");
        QTest::addRow("%s/sin lado", nombre)
            << int(m) << QStringList { "D:1", "H:1", "X:1" } << descuadre.arg("1,00", "1,00");
        QTest::addRow("%s/movimiento perdido", nombre)
            << int(m) << QStringList { "D:1", "H:1", "falta" } << descuadre.arg("1,00", "1,00");
        QTest::addRow("%s/un lado", nombre)
            << int(m) << QStringList { "D:5" } << descuadre.arg("5,00", "0,00");
        // More lines than one statement reads: every slice counted.
        QStringList muchas;
        for (int i = 0; i < 450; ++i)
            muchas << "D:0.01";
        muchas << "H:4.50";
        QTest::addRow("%s/450 lineas", nombre) << int(m) << muchas << QString();
        muchas.last() = "H:4.49";
        QTest::addRow("%s/450 lineas descuadradas", nombre)
            << int(m) << muchas << descuadre.arg("4,50", "4,49");
    }
}

void TstCuadreAsiento::cuadre()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, lineas);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBases(s));
    PonEjercicios(1, 2024);
    Constantes().NdDeciMonedaBase = 2;
    Constantes().MascaraImporte = MascaraDeImporte(2);
    const Base b = Estado().ConexionDalVex;
    QVERIFY(CreaMovtos(b));
    QList<qint32> recnos;
    for (const QString& l : lineas) {
        if (l == "falta") {
            recnos << 999999;
            continue;
        }
        const qint32 r = AltaMovto(
            b, "5720001", QDate(2024, 3, 31), QVariant::fromValue(*Importe::deTexto(l.mid(2))), l.left(1));
        QVERIFY(r > 0);
        recnos << r;
    }
    QString texto;
    const Cuadre c = CompruebaCuadre(b, recnos, NombreAsiento(7, QDate(2024, 3, 31)), texto);
    QCOMPARE(c, mensaje.isEmpty() ? Cuadre::Cuadrado : Cuadre::Descuadrado);
    QCOMPARE(texto, mensaje);
}

QTEST_GUILESS_MAIN(TstCuadreAsiento)
#include "tst_cuadreasiento.moc"
