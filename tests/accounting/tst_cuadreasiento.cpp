/*
 * Feeds lists of debit and credit lines to CuadreDeLineas and compares both the verdict and the
 * message. Each line is written as text, a side letter and an amount, and turned into a
 * LadoImporte before the call. A balanced entry leaves the message empty, so the expected message
 * also decides the expected verdict.
 */
#include "EntornoPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunCuadreAsiento.h"

#include <QDate>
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
    QTest::addColumn<QStringList>("lineas"); // "D:10.00", "H:9.9999", "X:1" (neither side)
    QTest::addColumn<QString>("mensaje"); // empty when balanced
    const QString descuadre = "Asiento Nº 7 del 31/03/2024 DESCUADRADO: Debe %1, Haber %2. No se graba nada";
    QTest::addRow("cuadrado") << QStringList { "D:10.25", "H:10", "H:0.25" } << QString();
    QTest::addRow("diezmilesima") << QStringList { "D:10", "H:9.9999" } << descuadre.arg("10,00", "9,9999");
    // Both totals are 1,00, yet a line on neither side is enough to make the entry unbalanced.
    QTest::addRow("sin lado") << QStringList { "D:1", "H:1", "X:1" } << descuadre.arg("1,00", "1,00");
    QTest::addRow("un lado") << QStringList { "D:5" } << descuadre.arg("5,00", "0,00");
    QStringList muchas;
    // 450 lines of 0.01 must add up to exactly 4.50, with no rounding drift.
    for (int i = 0; i < 450; ++i)
        muchas << "D:0.01";
    muchas << "H:4.50";
    QTest::addRow("450 lineas") << muchas << QString();
    muchas.last() = "H:4.49";
    QTest::addRow("450 lineas descuadradas") << muchas << descuadre.arg("4,50", "4,49");
}

void TstCuadreAsiento::cuadre()
{
    QFETCH(QStringList, lineas);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    Constantes().NdDeciMonedaBase = 2;
    Constantes().MascaraImporte = MascaraDeImporte(2);
    QList<LadoImporte> lados;
    // "H:9.9999" splits into side "H" and amount 9.9999, skipping the colon.
    for (const QString& l : lineas)
        lados << LadoImporte { l.left(1), *Importe::deTexto(l.mid(2)) };
    QString texto;
    const Cuadre c = CuadreDeLineas(lados, NombreAsiento(7, QDate(2024, 3, 31)), texto);
    QCOMPARE(c, mensaje.isEmpty() ? Cuadre::Cuadrado : Cuadre::Descuadrado);
    QCOMPARE(texto, mensaje);
}

QTEST_GUILESS_MAIN(TstCuadreAsiento)
#include "tst_cuadreasiento.moc"
