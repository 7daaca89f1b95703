#include "PruebaFraHonor.h"
#include "properties/FunAnulaFinca.h"
#include "settlement/FunFraHonor.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmFraHonor.h"

#include <QLineEdit>

using namespace velmor;
using namespace velmor::prueba;

// The fee run over a property whose invoice of the date is already there, or whose
// invoice was issued before: what it refuses, and the box when it finds nothing.
class TstFraHonorCiclo : public QObject
{
    Q_OBJECT
private slots:
    void cicloDeFincaRehecha_data();
    void cicloDeFincaRehecha();
    void sinFincas_data();
    void sinFincas();
};

namespace
{

const QDate kTrimestre(2024, 3, 31);

QStringList todo()
{
    return Foto(Kum(), { "Finca" }) + Foto(DalVex(), { "Movtos", "SubCta24", "ContarDalVex", "SemaDalVex" })
        + Foto(Estado().DaoBaseLiqDeFin, { "DtsGrals" });
}

// The selection and the run, the count question answered Yes.
FinFraHonor factura(EntornoPrueba& e, const ParametrosFraHonor& p)
{
    QList<FincaAFacturar> sel;
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    if (!BuscaFincasAFacturar(p, sel))
        return FinFraHonor::SinSemaforo;
    return ConfeccionaFacturasHonorarios(p, sel);
}

QString noSeBorra()
{
    return QStringLiteral(". No se borra su Ciclo Anterior ni se graba nada: si la Finca ya se facturó, corrija la Fecha "
                          "de su Ultima Factura de Honorarios en el Mantenimiento del Fichero de Fincas");
}

} // namespace

void TstFraHonorCiclo::cicloDeFincaRehecha_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<bool>("conLiquidacion"); // the header names its settlement
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        QTest::addRow("%s, header naming its settlement", nombre) << int(m) << true;
        QTest::addRow("%s, fee line gone with the property", nombre) << int(m) << false;
    }
}

// The quarter invoiced (and settled), the property deleted with its section's movements,
// and made again: a fee run of the same date never deletes the
// invoice's VAT and sales lines. It is refused naming the invoice, before its count
// question and again under the semaphore; the road it names leads to the next quarter.
void TstFraHonorCiclo::cicloDeFincaRehecha()
{
    VELMOR_MOTOR();
    QFETCH(bool, conLiquidacion);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", "T", 100.0));
    const ParametrosFraHonor p = ParametrosFraHonorPrueba(kTrimestre, "T", "21");
    QCOMPARE(factura(e, p), FinFraHonor::Hecha);
    const Base liq = Estado().DaoBaseLiqDeFin;
    const QStringList numero = Filas(liq, "DtsGrals", { "NdFra" });
    QCOMPARE(numero.size(), 1);
    const QString ndFra = numero.first();
    // The pre-settlement numbers the cycle's header.
    if (conLiquidacion)
        QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET NdLiq = 'LQ000001'"));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QVERIFY(AnulaFinca("001", "001"));
    // The invoice's lines are in the sales section, which the deletion leaves; the fee
    // line may still go by another road.
    if (!conLiquidacion)
        QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Movtos") + " WHERE CdDo = ? AND CdCt = '4300001'", { ndFra }));
    QVERIFY(AltaFincaFacturable("001", "T", 100.0));
    const QStringList lineas = conLiquidacion
        ? QStringList { "4300001|D|363.0000", "4770001|H|63.0000", "7050001|H|300.0000" }
        : QStringList { "4770001|H|63.0000", "7050001|H|300.0000" };
    QCOMPARE(Filas(DalVex(), "Movtos", { "CdCt", "DoH", "Pts * 1.0" }, "CdDo = ?", { ndFra }), lineas);
    const QStringList antes = todo();
    const QString rechazo = "La Factura de Honorarios de la Finca 001 al 31/03/2024 no se confecciona: su Factura " + ndFra
        + (conLiquidacion ? QString(" ya está en la Liquidación LQ000001")
                          : QString(" ya no tiene su línea de Honorarios en la Cuenta 4202001"))
        + noSeBorra();

    // Named before the count question.
    QList<FincaAFacturar> sel;
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QVERIFY(!BuscaFincasAFacturar(p, sel));
    QCOMPARE(e.cajas().textos(), QStringList { rechazo });
    // And by the run itself, for a selection gathered before.
    const auto gathered = SeleccionaFincasAFacturar(p);
    QVERIFY(gathered && gathered->size() == 1);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(ConfeccionaFacturasHonorarios(p, *gathered), FinFraHonor::Fallida);
    QCOMPARE(e.cajas().textos(), QStringList { rechazo });
    QCOMPARE(todo(), antes);

    // The road: the property's last fee invoice on that date, as its maintenance stores it.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FeFraHono = ?, RevLiq = RevLiq + 1", { kTrimestre }));
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QVERIFY(!BuscaFincasAFacturar(p, sel));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().first().texto.simplified(),
        QString("No se ha seleccionado Ninguna Finca. No existen Fincas con esas condiciones."));
    QCOMPARE(Filas(DalVex(), "Movtos", { "CdCt", "DoH", "Pts * 1.0" }, "CdDo = ?", { ndFra }), lineas);
    QCOMPARE(factura(e, ParametrosFraHonorPrueba(QDate(2024, 6, 30), "T", "21")), FinFraHonor::Hecha);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq", "FeFraHono" }), QStringList { "FRAHONOR|30/06/2024" });
}

void TstFraHonorCiclo::sinFincas_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const auto& [nombre, m] : { std::pair { "sqlite", int(Motor::SQLite) }, std::pair { "postgres", int(Motor::PostgreSQL) } })
        for (const char* caso : { "repetida", "posterior", "otra fase", "otro periodo" })
            QTest::newRow(qPrintable(QString("%1 %2").arg(QString::fromLatin1(nombre), QString::fromLatin1(caso))))
                << m << QString::fromLatin1(caso);
}

// Continue typed in the fee invoice window on a quarter that selects nothing: the
// property already invoiced on the date or later, in another phase or of another
// period; one critical box, its text as it stands whatever the reason, nothing written.
void TstFraHonorCiclo::sinFincas()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaFraHonor(e, s));
    QVERIFY(AltaFincaFacturable("001", caso == "otro periodo" ? "M" : "T", 100.0));
    const ParametrosFraHonor p = ParametrosFraHonorPrueba(kTrimestre, "T", "21");
    const Base k = Kum();
    if (caso == "repetida")
        QCOMPARE(factura(e, p), FinFraHonor::Hecha);
    else if (caso == "posterior")
        QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET FeFraHono = ?", { QDate(2024, 4, 30) }));
    else if (caso == "otra fase")
        QVERIFY(Ejecuta(k, "UPDATE " + k.tabla("Finca") + " SET FaseLiq = 'PRELIQ'"));
    const QStringList antes = todo();
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    bool cerrada = true;
    e.cajas().limpia();
    QVERIFY(ContinuaDesdeElMenu(principal, "31032024", "t", "21", [&] {
        e.cajas().aceptaAvisos();
        e.cajas().si(); // a date this far back is wanted
    }, cerrada));
    QVERIFY(!cerrada);
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), 2);
    const Caja c = e.cajas().cajas().last();
    QCOMPARE(c.titulo, QString("No existen Fincas con esos criterios"));
    QCOMPARE(c.estilo, int(vbCritical));
    QCOMPARE(c.texto, SaltosDeLinea(4) + "No se ha seleccionado Ninguna Finca." + SaltosDeLinea(3)
            + "No existen Fincas con esas condiciones." + SaltosDeLinea(6));
    QCOMPARE(todo(), antes);
}

QTEST_MAIN(TstFraHonorCiclo)
#include "tst_frahonorciclo.moc"
