/*
 * Checks that AsientoFactura turns one fee invoice into a balanced entry of five lines.
 * lineas_data gives an invoice date with the VAT due date it must lead to; lineas flattens the
 * main fields of each movement into one text, so that a difference shows the whole entry. Fields
 * equal in the five lines are checked one by one inside the loop.
 */
#include "settlement/FunFraHonor.h"

#include <QTest>

using namespace velmor;

// The lines of a fee invoice's entry, worked out without a base.
class TstAsientoFactura : public QObject
{
    Q_OBJECT
private slots:
    void lineas_data();
    void lineas();
};

void TstAsientoFactura::lineas_data()
{
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("vtoIva");
    // VAT falls due on the 20th of the month after the quarter, but on 30 January after the last
    // one.
    QTest::newRow("first quarter") << QDate(2024, 3, 31) << "20/04/2024";
    QTest::newRow("last quarter") << QDate(2024, 12, 31) << "30/01/2025";
}

void TstAsientoFactura::lineas()
{
    QFETCH(QDate, fecha);
    QFETCH(QString, vtoIva);
    ParametrosFraHonor p;
    p.fecha = fecha;
    p.cdAs = "FH";
    p.ctaIva = "477000000001";
    p.ctaVentas = "705000000001";
    p.cdSe = "DES";
    p.txCo = "HONORARIOS";
    // 21 % of 100.10 is 21.021, rounded to 21.02; the total is 121.12.
    FacturaHonorarios f { "007", "S07", "FH000012", *Importe::deTexto("100.10"), *Importe::deTexto("21.02"), 21 };
    const MayoresFinca m;
    const AsientoNuevo a = AsientoFactura(f, p, m, 41);
    QCOMPARE(a.ndAs, 41);
    QCOMPARE(a.chafe, fecha);
    QCOMPARE(a.nombre, "Nº 41 del " + fecha.toString("dd/MM/yyyy") + " (Factura FH000012)");
    // No rounding line: both sides already add up to 242.24.
    QCOMPARE(a.lineaRedondeo, -1);
    const QString fin = fecha.toString("dd/MM/yyyy");
    // The ledgers of the default MayoresFinca are completed with property code 007. The first
    // three lines carry section DES, from the parameters, and the last two S07, from the invoice.
    const QStringList esperadas { "4300007|D|121.1200|" + fin + "|L|T||0|DES|",
        "477000000001|H|21.0200|" + vtoIva + "|HP|I|IVAREP|21|DES|", "705000000001|H|100.1000|null||M||0|DES|",
        "4202007|D|121.1200|" + fin + "|L|M||0|S07|HO", "4102007|H|121.1200|" + fin + "|L|M||0|S07|" };
    QStringList lineas;
    Importe debe, haber;
    int orden = 0;
    for (const MovtoNuevo& l : a.movtos) {
        const Importe pts = l.value("Pts").value<Importe>();
        (l.value("DoH").toString() == "D" ? debe : haber) += pts;
        const QVariant vto = l.value("Vto");
        lineas << QStringList { l.value("CdCt").toString(), l.value("DoH").toString(), pts.texto(),
            vto.isNull() ? "null" : vto.toDate().toString("dd/MM/yyyy"), l.value("TipVto").toString(),
            l.value("TipoMvto").toString(), l.value("QueImpto").toString(), l.value("Tpc1").toString(),
            l.value("CdSe").toString(), l.value("CdCo").toString() }
                      .join('|');
        // What every line carries of the invoice.
        QCOMPARE(l.value("OrdAsto").toInt(), ++orden);
        QCOMPARE(l.value("CdDo").toString(), f.ndFra);
        QCOMPARE(l.value("NewDoc").toString(), f.ndFra);
        QCOMPARE(l.value("SuRefer").toString(), f.cdFin);
        QCOMPARE(l.value("Base").value<Importe>(), f.base);
        QCOMPARE(l.value("CSiCan").toString(), "P");
        QCOMPARE(l.value("CdAs").toString(), "FH");
        QCOMPARE(l.value("TxCo").toString(), "HONORARIOS");
        QCOMPARE(l.value("EfDo").toDate(), fecha);
    }
    QCOMPARE(lineas, esperadas);
    QCOMPARE(debe, haber);
}

QTEST_GUILESS_MAIN(TstAsientoFactura)
#include "tst_asientofactura.moc"
