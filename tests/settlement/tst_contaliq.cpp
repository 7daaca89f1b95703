#include "CuentaSentencias.h"
#include "PruebaLiquid.h"
#include "settlement/FunContaLiq.h"
#include "settlement/FunLiquid.h"

using namespace velmor;
using namespace velmor::prueba;

class TstContaLiq : public QObject
{
    Q_OBJECT
private slots:
    void controles_data() { FilasMotor(); }
    void controles();
    void asiento_data() { FilasMotor(); }
    void asiento();
    void fallos_data();
    void fallos();
    void otroPuesto_data() { FilasMotor(); }
    void otroPuesto();
    void cambiados_data();
    void cambiados();
    void redondeo_data();
    void redondeo();
    void redondeoLegitimo_data() { FilasMotor(); }
    void redondeoLegitimo();
    void sentenciasPorPropietarios_data() { FilasMotor(); }
    void sentenciasPorPropietarios();
    void recnosExplicitos_data() { FilasMotor(); }
    void recnosExplicitos();
};

namespace
{

// Three movements, two owners, provision, reserve, and 0,05 shared as 0,02 and 0,02.
const QList<LineaPrueba> kLineas { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 }, { "GP", "5", "D", 0, "001" },
    { "09", "7", "D", 1, "000", "LQ000000" } };

ParametrosContaLiq parametros(const QString& tipo = "O", const QDate& fecha = kFechaLiq)
{
    return { "001", tipo, fecha, fecha.toString("dd/MM/yyyy"), RevisionFinca() };
}

MovimientoLiq movimiento(qint32 recno, const char* pts, const char* doh)
{
    return { recno, *Importe::deTexto(pts), doh };
}

// The settlement of the lines stored, as the settlement window leaves it.
bool liquida(const QString& tipo = "O", const QDate& fecha = kFechaLiq, bool deNuevo = false)
{
    QList<LineaLiquid> l;
    ParametrosLiquid p;
    p.cdFin = "001";
    p.tipo = tipo;
    p.fechaLiq = fecha;
    p.fechaTexto = fecha.toString("dd/MM/yyyy");
    p.txCo = "LIQUIDACION 1T";
    p.ndLiq = "LQ000001";
    p.quitaAnterior = deNuevo;
    p.revLiq = RevisionFinca();
    return BuscaMovimientosPreLiquidados("001", "LQ000001", l) && GrabaLiquidacion(p, l) == FinLiquid::Hecha;
}

QStringList todo()
{
    return Foto(Kum(), { "Finca", "Propi" })
        + Foto(DalVex(), { "Movtos", "Cuenta", "ContarDalVex", "SubCta24", "SemaDalVex" })
        + Foto(Estado().DaoBaseLiqDeFin, { "MvPreLiq", "CabPuerta" });
}

} // namespace

void TstContaLiq::controles()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, {}));
    const auto control = [](const QString& cdFin, const QString& tipo, const QString& fecha) {
        return ControlaFincaContaLiq(cdFin, tipo, fecha).mensaje;
    };
    QCOMPARE(control("", "O", "31/03/2024"), QString("Indicar Finca a la que desea contabilizar su Liquidación"));
    QCOMPARE(control("0a1", "O", "31/03/2024"), QString("Lo indicado como Código Finca NO ES UN NÚMERO"));
    QCOMPARE(control("01", "O", "31/03/2024"), QString("La Finca 01 ha desaparecido"));
    QCOMPARE(control("001", "O", "31/03/2024"), QString("La 'Fase de Liquidación' de la Finca NO es 'LIQUID'"));
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = 'LIQUID'"));
    QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = '1852001'"));
    QCOMPARE(control("001", "E", "15/03/2024"), QString("Cuenta Deposito Finca 1852001 NO EXISTE"));
    QVERIFY(AltaCuentaFinca("1852001", "DEPOSITO"));
    QCOMPARE(control("001", "X", "31/03/2024"), QString("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias o de 'D'eposito"));
    const ControlContaLiq f = ControlaFincaContaLiq("001", "O", "30/03/2024");
    QCOMPARE(f.mensaje, QString("En Liq.Ordinaria, la Fecha debe ser Fin de Mes"));
    QCOMPARE(f.campo, ControlContaLiq::Fecha);
    QCOMPARE(control("001", "O", "30/04/2024"), QString("No existe Liquidación de la Finca, con esa Fecha y Tipo"));
    QCOMPARE(control("001", "E", "01/01/2025"), QString("Error: Fecha IGUAL o Posterior a 01/01/2025"));
    QCOMPARE(control("001", "E", "31/12/2023"), QString("Error: Fecha ANTERIOR a 01/01/2024"));
    QCOMPARE(control("001", "E", "__/__/____"), QString("Indicar Fecha de la Liquidación"));
    QCOMPARE(control("001", "O", "31/03/2024"), QString());
    // The previous year as working year: its own range.
    Estado().EjerDeTrabajo = "23";
    QCOMPARE(control("001", "E", "01/01/2024"), QString("Error: Fecha IGUAL o Posterior a 01/01/2024"));
}

void TstContaLiq::asiento()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> r;
    QVERIFY(PreparaLiquid(e, s, kLineas, &r));
    QVERIFY(liquida());
    // An account closed to movements is opened and keeps its line.
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Cuenta") + " SET SiNoMovtosProh = 'S' WHERE CdCt = '4302001002'"));
    // The entry counter past six digits: the entry takes the next whole number.
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("ContarDalVex") + " SET CntActu = 999999 WHERE CdCnt = 'AS'"));
    const auto movimientos = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
    QVERIFY(movimientos);
    QCOMPARE(*movimientos,
        (QList<MovimientoLiq> { movimiento(r.at(0), "0.05", "D"), movimiento(r.at(1), "69.60", "D"),
            movimiento(r.at(2), "5", "D") }));
    e.cajas().aceptaAvisos();
    QStringList pasos;
    AvisosContaLiq avisos;
    avisos.normas = [&](const QString& t) { pasos << t; };
    QCOMPARE(ContabilizaLiquidacion(parametros(), *movimientos, avisos), FinContaLiq::Hecha);
    QCOMPARE(e.cajas().textos(), QStringList { "Proceso Finalizado sin detectar errores" });
    QCOMPARE(pasos.size(), 8);

    const QString nc = Filas(DalVex(), "Movtos", { "NdCancel" }, "RECNO = ?", { r.at(0) }).value(0);
    QVERIFY(nc.toInt() > 0);
    const QString nuevos = "RECNO > ?";
    QCOMPARE(Filas(DalVex(), "Movtos", { "OrdAsto", "CdCt", "CSiCan", "DoH", "Pts * 1.0", "TxCo", "CdDo", "TipVto", "CdSe", "NdCancel", "CdAs" },
                 nuevos, { r.last() }),
        (QStringList { "1|4202001|C|H|0.0500|Liquidacion LQ000001|LQ000001||001|" + nc + "|LQ",
            "2|4202001|C|H|69.6000|Liquidacion LQ000001|LQ000001||001|" + nc + "|LQ",
            "3|4202001|C|H|5.0000|Liquidacion LQ000001|LQ000001||001|" + nc + "|LQ",
            "4|4302001001|P|D|44.8200|LIQUIDACION 1T|LQ000001|O|001|0|LQ",
            "5|4302001002|P|D|39.8200|LIQUIDACION 1T|LQ000001|O|001|0|LQ",
            "6|1172001|P|H|6.0000|LIQUIDACION 1T|LQ000001|O|001|0|LQ",
            "7|1120001|P|H|4.0000|LIQUIDACION 1T|LQ000001|O|001|0|LQ",
            "8|5550001|P|D|0.0100|RedondeosLiquidación|LQ000001|O|001|0|LQ" }));
    QCOMPARE(Filas(DalVex(), "Movtos", { "COUNT(DISTINCT NdAs)", "MIN(NdAs)", "MIN(EfDo)", "MAX(Chafe)" }, nuevos, { r.last() }),
        QStringList { "1|1000000|31/03/2024|31/03/2024" });
    QCOMPARE(Filas(DalVex(), "Movtos", { "RECNO", "CSiCan", "EfCan", "NdCancel" }, "RECNO <= ?", { r.at(2) }).mid(0, 3),
        (QStringList { QString::number(r.at(0)) + "|C|31/03/2024|" + nc, QString::number(r.at(1)) + "|C|31/03/2024|" + nc,
            QString::number(r.at(2)) + "|C|31/03/2024|" + nc }));
    QCOMPARE(Filas(DalVex(), "Movtos", { "CSiCan" }, "RECNO = ?", { r.at(3) }), QStringList { "P" });
    QCOMPARE(Filas(DalVex(), "Cuenta", { "SiNoMovtosProh" }, "CdCt = '4302001002'"), QStringList { "N" });
    QCOMPARE(Filas(DalVex(), "SubCta24", { "DebFis03 * 1.0" }, "CdCt = '5550001'"), QStringList { "0.0100" });
    QCOMPARE(Filas(DalVex(), "SubCta24", { "HabFis03 * 1.0" }, "CdCt = '4202001'"), QStringList { "74.6500" });
    // The property's lines all go, also one under another number; its movement stays pending.
    QCOMPARE(Filas(Estado().DaoBaseLiqDeFin, "MvPreLiq", { "NdLiq" }), QStringList());
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
    QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
}

void TstContaLiq::fallos_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* caso :
            { "movimiento perdido", "propietario desaparecido", "cuenta de propietario", "cuenta de descuadres" })
            QTest::addRow("%s %s", nombre, caso) << int(m) << QString(caso);
}

// Each failure leaves every base as it was, the phase at "LIQUID" and the semaphore free.
void TstContaLiq::fallos()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> r;
    // A deposit settlement charges no fees: the fee line goes in a column.
    QList<LineaPrueba> lineas = kLineas;
    if (caso == "propietario desaparecido")
        lineas[1].columna = 2;
    QVERIFY(PreparaLiquid(e, s, lineas, &r));
    QString tipo = "O";
    QDate fecha = kFechaLiq;
    QString mensaje;
    if (caso == "propietario desaparecido") {
        tipo = "D";
        fecha = QDate(2024, 3, 15);
        const Base liq = Estado().DaoBaseLiqDeFin;
        QVERIFY(Ejecuta(liq,
            "INSERT INTO " + liq.tabla("DtsGrals") + " (CdFin, TipoLiq, FeLiq, NdLiq) VALUES ('001', 'D', ?, 'LQ000001')",
            { fecha }));
        QVERIFY(AltaPropietarioLiquid("005"));
        QVERIFY(liquida(tipo, fecha));
        QVERIFY(Ejecuta(Kum(), "DELETE FROM " + Kum().tabla("Propi") + " WHERE CdPro = '005'"));
        mensaje = "Desaparecido Propietario 001005";
    } else {
        QVERIFY(liquida());
    }
    const auto movimientos = BuscaMovimientosLiquidacion("001", tipo, fecha);
    QVERIFY(movimientos);
    QCOMPARE(movimientos->size(), 3);
    if (caso == "movimiento perdido") {
        QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Movtos") + " WHERE RECNO = ?", { r.at(1) }));
        mensaje = "Se ha perdido Movimiento con Recno " + QString::number(r.at(1));
    } else if (caso == "cuenta de propietario") {
        QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = '4302001002'"));
        mensaje = "Cuenta Propietario 4302001002 NO EXISTE: dé de alta la Cuenta del Propietario 002 en «Mantenimiento "
                  "Fichero de Propietarios» y vuelva a contabilizar la Liquidación";
    } else if (caso == "cuenta de descuadres") {
        // The settlement needs a rounding line of 0,01.
        QVERIFY(Ejecuta(DalVex(), "DELETE FROM " + DalVex().tabla("Cuenta") + " WHERE CdCt = '5550001'"));
        mensaje = "Cuenta Descuadres 5550001 NO EXISTE";
    }
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    QVERIFY(ContabilizaLiquidacion(parametros(tipo, fecha), *movimientos) != FinContaLiq::Hecha);
    QCOMPARE(todo(), antes);
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
}

// A second posting with what it read before the first: refused, nothing written again.
void TstContaLiq::otroPuesto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> r;
    QVERIFY(PreparaLiquid(e, s, kLineas, &r));
    QVERIFY(liquida());
    const auto movimientos = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
    QVERIFY(movimientos);
    e.cajas().aceptaAvisos();
    QCOMPARE(ContabilizaLiquidacion(parametros(), *movimientos), FinContaLiq::Hecha);
    const QStringList antes = todo();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(ContabilizaLiquidacion(parametros(), *movimientos), FinContaLiq::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { "La Liquidación <001 O 31/03/2024> ya ha sido contabilizada por otro puesto" });
    QCOMPARE(todo(), antes);

    // The phase put back by hand: the movements, cancelled already, still refuse it.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Finca") + " SET FaseLiq = 'LIQUID'"));
    const QStringList otra = todo();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(ContabilizaLiquidacion(parametros(), *movimientos), FinContaLiq::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { "El Movimiento con Recno " + QString::number(r.at(0)) + " ya ha sido cancelado por otro puesto" });
    QCOMPARE(todo(), otra);

    // A movement pre-settled since the gathering: refused, it would be left out.
    QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Movtos") + " SET CSiCan = 'P' WHERE RECNO <= ?", { r.at(2) }));
    QVERIFY(AltaLineasPreLiq({ { "03", "2", "D", 1 } }));
    const QStringList tercera = todo();
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    QCOMPARE(ContabilizaLiquidacion(parametros(), movimientos->mid(0, 1)), FinContaLiq::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { "Los Movimientos de la Liquidación <001 O 31/03/2024> han cambiado en otro puesto: vuelva a buscarlos" });
    QCOMPARE(todo(), tercera);
}

void TstContaLiq::cambiados_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } })
        for (const char* caso : { "fuera", "importe" })
            QTest::addRow("%s %s", nombre, caso) << int(m) << QString(caso);
}

// The settlement changed on another workstation after the window gathered its
// movements: refused, nothing cancelled, no entry, the phase still "LIQUID".
void TstContaLiq::cambiados()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<qint32> r;
    QVERIFY(PreparaLiquid(e, s, kLineas + QList<LineaPrueba> { { "03", "20", "D", 2 } }, &r));
    QVERIFY(liquida());
    const auto movimientos = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
    QVERIFY(movimientos);
    QCOMPARE(movimientos->size(), 4);
    const QString veinte = "El Movimiento con Recno " + QString::number(r.at(4));
    QString mensaje;
    if (caso == "fuera") {
        // Out of the pre-settlement, and the settlement calculated again without it.
        const Base liq = Estado().DaoBaseLiqDeFin;
        QVERIFY(Ejecuta(liq, "DELETE FROM " + liq.tabla("MvPreLiq") + " WHERE RcnoMvto = ?", { r.at(4) }));
        QVERIFY(liquida("O", kFechaLiq, true));
        mensaje = veinte + " ha salido de la Liquidación en otro puesto: vuelva a calcular la Liquidación <001 O 31/03/2024>";
    } else {
        QVERIFY(Ejecuta(DalVex(), "UPDATE " + DalVex().tabla("Movtos") + " SET Pts = ? WHERE RECNO = ?",
            { QVariant::fromValue(*Importe::deTexto("25")), r.at(4) }));
        mensaje = veinte
            + " ha cambiado en otro puesto (20,00 D, ahora 25,00 D): vuelva a calcular la Liquidación <001 O 31/03/2024>";
    }
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    QCOMPARE(ContabilizaLiquidacion(parametros(), *movimientos), FinContaLiq::Rechazada);
    QCOMPARE(e.cajas().textos(), QStringList { mensaje });
    QCOMPARE(todo(), antes);
}

void TstContaLiq::redondeo_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<bool>("sinCalcular");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<bool>("hecha");
    for (const auto& [nombre, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        // Twelve rounded amounts: 0,06 at most.
        QTest::addRow("%s al limite", nombre) << int(m) << "0.07" << false << "0.0600|H" << true;
        QTest::addRow("%s sobre el limite", nombre) << int(m) << "0.08" << false << "0,07" << false;
        QTest::addRow("%s por el debe", nombre) << int(m) << "-0.06" << false << "0,07" << false;
        QTest::addRow("%s movimiento sin calcular", nombre) << int(m) << "0" << true << "20,01" << false;
    }
}

// A rounding line larger than the settlement's roundings can make is refused, naming
// the property and the amount.
void TstContaLiq::redondeo()
{
    VELMOR_MOTOR();
    QFETCH(QString, ajuste);
    QFETCH(bool, sinCalcular);
    QFETCH(QString, linea);
    QFETCH(bool, hecha);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    QVERIFY(liquida());
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq, "UPDATE " + liq.tabla("CabPuerta") + " SET PtsLiquid = PtsLiquid + ? WHERE CdPro = '001'",
        { QVariant::fromValue(*Importe::deTexto(ajuste)) }));
    // Pre-settled after the calculation, before the gathering.
    if (sinCalcular)
        QVERIFY(AltaLineasPreLiq({ { "03", "20", "D", 2 } }));
    const auto movimientos = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
    QVERIFY(movimientos);
    const QStringList antes = todo();
    e.cajas().aceptaAvisos();
    const FinContaLiq fin = ContabilizaLiquidacion(parametros(), *movimientos);
    if (hecha) {
        QCOMPARE(fin, FinContaLiq::Hecha);
        QCOMPARE(Filas(DalVex(), "Movtos", { "Pts * 1.0", "DoH" }, "CdCt = '5550001'"), QStringList { linea });
        return;
    }
    QCOMPARE(fin, FinContaLiq::Rechazada);
    QCOMPARE(e.cajas().textos(),
        QStringList { "La Liquidación <001 O 31/03/2024> de la Finca 001 necesita Redondeos de " + linea
            + ", más de lo que dan los redondeos de 12 importes. No se graba nada: vuelva a calcular la Liquidación" });
    QCOMPARE(todo(), antes);
}

// Shares of 133,62505 and 400,87515 rounded up in both columns: a rounding line of
// 0,0197, more than a cent, is posted.
void TstContaLiq::redondeoLegitimo()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s,
        { { "02", "267.2501", "D", 2 }, { "03", "534.5002", "D", 1 }, { "HO", "69.60", "D", 0 } }));
    // Column 1 shared 1 to 3.
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("ParteProp") + " SET ParDeCol = 3 WHERE CdCol = 1 AND CdPro = '002'"));
    QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("TxDeCol") + " SET TotDeCol = 4 WHERE CdCol = 1"));
    QVERIFY(liquida());
    const auto movimientos = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
    QVERIFY(movimientos);
    e.cajas().aceptaAvisos();
    QCOMPARE(ContabilizaLiquidacion(parametros(), *movimientos), FinContaLiq::Hecha);
    QCOMPARE(Filas(DalVex(), "Movtos", { "CdCt", "Pts * 1.0", "DoH" }, "CdCt IN ('4302001001', '4302001002', '5550001')"),
        (QStringList { "4302001001|307.0600|D", "4302001002|574.3100|D", "5550001|0.0197|H" }));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
}

// Twice the owners and movements cost the server no more statements: the
// cancellation, the entry, the deposits and the sums go by sets.
void TstContaLiq::sentenciasPorPropietarios()
{
    VELMOR_MOTOR();
    const auto contabiliza = [&](int duenos, const QString& tipo, int& sentencias) {
        EntornoPrueba e;
        SesionPrueba s(e, motor);
        QList<LineaPrueba> lineas;
        for (int i = 0; i < duenos; ++i)
            lineas << LineaPrueba { "02", QString::number(i + 1) + ".25", "D", 1 };
        // The ordinary settlement charges every owner the fee of the quarter.
        if (tipo == "O")
            lineas << LineaPrueba { "HO", QString::number(duenos * 34.8, 'f', 2), "D", 0 };
        if (!PreparaLiquid(e, s, lineas))
            return false;
        for (int i = 3; i <= duenos; ++i) {
            const QString pro = QString::number(i).rightJustified(3, '0');
            if (!AltaPropietarioLiquid(pro) || !AltaParte("001", pro, 1, "1") || !AltaParte("001", pro, 2, "1"))
                return false;
        }
        // Every owner's share adds up to the column.
        if (!Ejecuta(Kum(), "UPDATE " + Kum().tabla("TxDeCol") + " SET TotDeCol = ? WHERE CdCol = 1", { duenos + 6 })
            || !Ejecuta(Kum(), "UPDATE " + Kum().tabla("TxDeCol") + " SET TotDeCol = ? WHERE CdCol = 2", { duenos }))
            return false;
        const QDate fecha = tipo == "O" ? kFechaLiq : QDate(2024, 3, 15);
        if (tipo != "O") {
            const Base liq = Estado().DaoBaseLiqDeFin;
            if (!Ejecuta(liq, "UPDATE " + liq.tabla("DtsGrals") + " SET TipoLiq = ?, FeLiq = ?", { tipo, fecha }))
                return false;
        }
        if (!liquida(tipo, fecha))
            return false;
        const auto movimientos = BuscaMovimientosLiquidacion("001", tipo, fecha);
        if (!movimientos || movimientos->size() != lineas.size())
            return false;
        e.cajas().aceptaAvisos();
        CuentaSentencias cuenta(DalVex());
        if (ContabilizaLiquidacion(parametros(tipo, fecha), *movimientos) != FinContaLiq::Hecha)
            return false;
        sentencias = cuenta.cuenta();
        const QString recibos = QString::number(duenos);
        return Filas(DalVex(), "Movtos", { "COUNT(*)" }, "CdCt LIKE '4302001%' AND DoH = 'D'") == QStringList { recibos }
            && Filas(DalVex(), "Movtos", { "COUNT(*)" }, "CSiCan = 'C' AND CdCt = '4202001' AND DoH = 'H'")
            == QStringList { QString::number(lineas.size()) }
            && (tipo != "D" || Filas(Kum(), "Propi", { "COUNT(*)" }, "Deposi > 100") == QStringList { recibos });
    };
    for (const QString tipo : { "O", "D" }) {
        int pocos = 0, muchos = 0;
        QVERIFY(contabiliza(6, tipo, pocos));
        QVERIFY(contabiliza(12, tipo, muchos));
        // The embedded engine's row inserts go in small prepared statements.
        if (motor == Motor::PostgreSQL)
            QVERIFY2(muchos <= pocos, qPrintable(tipo + QString(": %1 > %2").arg(muchos).arg(pocos)));
    }
}

// A base whose movements were loaded with their own Recnos, beyond the server's
// sequence: the entry still posts, each line counted in the sums by its own Recno.
void TstContaLiq::recnosExplicitos()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    QVERIFY(liquida());
    const Base d = DalVex();
    QVERIFY(Ejecuta(d, "INSERT INTO " + d.tabla("Movtos") + " (RECNO, CdCt, Pts, DoH, CSiCan) VALUES (900000, '4202001', 1, 'D', 'C')"));
    const auto movimientos = BuscaMovimientosLiquidacion("001", "O", kFechaLiq);
    QVERIFY(movimientos);
    e.cajas().aceptaAvisos();
    QCOMPARE(ContabilizaLiquidacion(parametros(), *movimientos), FinContaLiq::Hecha);
    QCOMPARE(e.cajas().textos(), QStringList { "Proceso Finalizado sin detectar errores" });
    QCOMPARE(Cuenta(d, "Movtos", "CdAs = 'LQ'"), 8);
    QCOMPARE(ImporteDe(ValorUnico(d, "SELECT SUM(DebFis03) FROM " + d.tabla("SubCta24") + " WHERE CdCt = '4302001001'")),
        *Importe::deTexto("44.82"));
}

QTEST_MAIN(TstContaLiq)
#include "tst_contaliq.moc"
