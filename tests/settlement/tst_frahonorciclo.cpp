#include "PruebaFraHonor.h"
#include "properties/FunAnulaFinca.h"
#include "settlement/FunFraHonor.h"
#include "settlement/frmFraHonor.h"

#include <QLineEdit>

using namespace velmor;
using namespace velmor::prueba;

// The fee run over a property whose invoice of the date is already there, or whose
// invoice was issued before: what it refuses, and why it finds nothing.
class TstFraHonorCiclo : public QObject
{
    Q_OBJECT
private slots:
    void cicloDeFincaRehecha_data();
    void cicloDeFincaRehecha();
    void sinFincasConMotivo_data();
    void sinFincasConMotivo();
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
        "No se ha seleccionado Ninguna Finca. La Finca 001 ya tiene su Factura de Honorarios " + ndFra
            + " al 31/03/2024.");
    QCOMPARE(Filas(DalVex(), "Movtos", { "CdCt", "DoH", "Pts * 1.0" }, "CdDo = ?", { ndFra }), lineas);
    QCOMPARE(factura(e, ParametrosFraHonorPrueba(QDate(2024, 6, 30), "T", "21")), FinFraHonor::Hecha);
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq", "FeFraHono" }), QStringList { "FRAHONOR|30/06/2024" });
}

void TstFraHonorCiclo::sinFincasConMotivo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo"); // after "No se ha seleccionado Ninguna Finca."
    const QList<std::pair<const char*, const char*>> casos {
        { "repetida", "La Finca 001 ya tiene su Factura de Honorarios <fra> al 31/03/2024." },
        { "posterior", "La Finca 001 ya se facturó el 30/04/2024, después del 31/03/2024." },
        { "otra fase", "La Finca 001 está en la Fase 'PRELIQ': contabilice su Liquidación antes de una nueva Factura." },
        { "otro periodo", "No existen Fincas con esas condiciones." },
    };
    for (const auto& [nombre, m] : { std::pair { "sqlite", int(Motor::SQLite) }, std::pair { "postgres", int(Motor::PostgreSQL) } })
        for (const auto& [caso, motivo] : casos)
            QTest::newRow(qPrintable(QString("%1 %2").arg(QString::fromLatin1(nombre), QString::fromLatin1(caso))))
                << m << QString::fromLatin1(caso) << QString::fromUtf8(motivo);
}

// Continue on a run that selects nothing says why: the property's invoice of the date or a later
// one, or its cycle in another phase; nothing is written.
void TstFraHonorCiclo::sinFincasConMotivo()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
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
    motivo.replace("<fra>", Filas(Estado().DaoBaseLiqDeFin, "DtsGrals", { "NdFra" }).value(0));
    // Continue in the fee invoice window on the quarter.
    frmFraHonor w;
    w.txtFeDoc->setText("31/03/2024");
    w.txtPeriLiq->setText("T");
    w.txtCdCt[3]->setText("4770001");
    w.txtCdCt[4]->setText("7050001");
    w.txtImpto1->setText("21");
    w.txtCdSe->setText("000");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si(); // a date this far back is wanted
    w.sigue();
    QCOMPARE(e.cajas().pendientes(), 0);
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas().last().titulo, QString("No existen Fincas con esos criterios"));
    QCOMPARE(e.cajas().cajas().last().texto.simplified(), "No se ha seleccionado Ninguna Finca. " + motivo);
    QCOMPARE(todo(), antes);
}

QTEST_MAIN(TstFraHonorCiclo)
#include "tst_frahonorciclo.moc"
