#include "PruebaListaTbq.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "layouts/FunConfigLista.h"
#include "layouts/ModelosBase.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// The list designer's copy of a base model over a model the user customised.
class TstCopiaSobreModelo : public QObject
{
    Q_OBJECT
private slots:
    void lista_data() { FilasMotor(); }
    void lista();
};

// "00" copied over a customised "03" gives "00" back row for row, the grid columns with
// the lines' help text: a moved label, another logo, a changed font and tooltip are
// reset; a row only "03" has stays, and what the user moves on the sheet before the save
// is kept.
void TstCopiaSobreModelo::lista()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    AbrePuestoListas(e, s);
    QVERIFY(GeneraModeloLiquid("Liquid4C", "00", 2));
    const QStringList base = FilasDeModelo("LIQUID4C", "00");
    HojaLista h = HojaDeLista("LIQUID4C", "00", "03");
    QVERIFY(CargaListadoEnHoja(h));
    e.cajas().si();
    QVERIFY(GrabaModeloLista(h, true));

    HojaLista propia = HojaDeLista("LIQUID4C", "03");
    QVERIFY(CargaListadoEnHoja(propia));
    propia.lblCam(1).top += 500;
    QVERIFY(GrabaModeloLista(propia, true));
    QCOMPARE(FilaDeModelo("LIQUID4C", "03", 1).Top.toInt(), FilaDeModelo("LIQUID4C", "00", 1).Top.toInt() + 500);
    const Base& b = Estado().BaseListaTbq;
    const QString tabla = b.tabla("DEFINELISTA2");
    QVERIFY(Ejecuta(b, "UPDATE " + tabla + " SET TxLin = ?, Width = ? WHERE QueListado = ? AND QueModelo = ? AND Cola = 999",
        { "otro.png", 1800, "LIQUID4C", "03" }));
    QVERIFY(Ejecuta(b, "UPDATE " + tabla + " SET Fuente = ?, ToolTip = ? WHERE QueListado = ? AND QueModelo = ? AND Cola = 701",
        { "Courier New", "Propio", "LIQUID4C", "03" }));
    FilaModelo("LIQUID4C", "03", 50, "C", "WTxDiv", {}, "SS", 0, 800, 900, 1000, 240);
    QVERIFY(FilasDeModelo("LIQUID4C", "03") != FilasDeModelo("LIQUID4C", "00"));

    HojaLista otra = HojaDeLista("LIQUID4C", "00", "03");
    QVERIFY(CargaListadoEnHoja(otra));
    otra.lblCam(2).top += 100;
    e.cajas().si();
    QVERIFY(GrabaModeloLista(otra, true));
    QCOMPARE(FilasDeModelo("LIQUID4C", "00"), base);

    const auto sinRecno = [](QStringList l) {
        for (QString& x : l)
            x = x.section('|', 1);
        return l;
    };
    QStringList esperadas = sinRecno(base);
    const QString ayudaLineas = FilaDeModelo("LIQUID4C", "00", 0).ToolTip.toString();
    for (QString& x : esperadas)
        if (x.section('|', 0, 0).toInt() >= 701 && x.section('|', 0, 0).toInt() <= 949) {
            QStringList c = x.split('|');
            c[4] = ayudaLineas;
            x = c.join('|');
        }
    QStringList copia = sinRecno(FilasDeModelo("LIQUID4C", "03"));
    // The row only "03" had.
    QCOMPARE(copia.removeIf([](const QString& x) { return x.startsWith("50|"); }), 1);
    // Label 2 where the user put it.
    QCOMPARE(FilaDeModelo("LIQUID4C", "03", 2).Top.toInt(), FilaDeModelo("LIQUID4C", "00", 2).Top.toInt() + 100);
    for (QString& x : copia)
        if (x.startsWith("2|")) {
            QStringList c = x.split('|');
            c[7] = QString::number(c[7].toInt() - 100);
            x = c.join('|');
        }
    QCOMPARE(copia, esperadas);
}

QTEST_MAIN(TstCopiaSobreModelo)
#include "tst_copiasobremodelo.moc"
