#include "PruebaLiquid.h"
#include "TextosRecortados.h"
#include "settlement/FunContaLiq.h"
#include "settlement/VentanasLiquidacion.h"
#include "settlement/frmContaLiq.h"
#include "settlement/frmLiquid.h"
#include "shell/AAA_PrincipalAdo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

class TstVentanasLiquid : public QObject
{
    Q_OBJECT
private slots:
    // The windows alone: no print window follows a save (the menu test installs it).
    void init() { PonLanzadorImpreLiquid({}); }
    void liquid_data() { FilasMotor(); }
    void liquid();
    void contaLiq_data() { FilasMotor(); }
    void contaLiq();
    void importesSinDueno_data();
    void importesSinDueno();
    void desdeMenu_data() { FilasMotor(); }
    void desdeMenu();
};

namespace
{

const QList<LineaPrueba> kLineas { { "02", "0.05", "D", 2 }, { "HO", "69.60", "D", 0 }, { "GP", "5", "D", 0, "001" } };

QStringList rejilla(const QTableWidget* t)
{
    QStringList r;
    for (int f = 0; f < t->rowCount(); ++f) {
        QStringList c;
        for (int k = 2; k < t->columnCount(); ++k)
            c << t->item(f, k)->text();
        r << c.join('|');
    }
    return r;
}

} // namespace

// The earlier settlement of the key is kept through a declined save and replaced by
// the next one.
void TstVentanasLiquid::liquid()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    const Base liq = Estado().DaoBaseLiqDeFin;
    QVERIFY(Ejecuta(liq, "INSERT INTO " + liq.tabla("CabPuerta") + " (CdFin, CdPro, TipoLiq, FeLiq) VALUES ('001', '009', 'O', ?)",
        { kFechaLiq }));
    frmLiquid w;
    QCOMPARE(w.windowTitle(), QString("Confección Liquidaciones"));
    w.PonModoLiquid("P");
    w.txtCdFin->setText("001");
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.lblTxFin->text(), QString("CUENTA 4202"));
    QCOMPARE(w.lblNdCols->text(), QString("2"));
    QCOMPARE(w.lblNdLiq->text(), QString("LQ000001"));
    e.cajas().aceptaAvisos();
    e.cajas().si();
    QVERIFY(!w.sigue());
    QCOMPARE(e.cajas().textos().last(), QString("Indicar Concepto del Recibo al Propietario"));
    w.txtTxCo->setText("LIQUIDACION 1T");
    e.cajas().si().si();
    QVERIFY(w.sigue());
    QCOMPARE(e.cajas().cajas().last().titulo, QString("¿Quita esa Liquidación?"));
    QVERIFY(e.cajas().textos().last().startsWith("Existen 1 Puertas Liquidadas"));
    QCOMPARE(w.lblNdLiq->text(), QString("LQ000001"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria Nº "));
    QCOMPARE(w.modo(), QString("G"));
    QCOMPARE(rejilla(w.Flex1),
        (QStringList { "02|0,05 |TEXTO 02|2|000", "HO|69,60 |TEXTO HO|0|000", "GP|5,00 |TEXTO GP|0|001" }));
    QCOMPARE(w.Flex1->columnCount(), 7);
    QCOMPARE(w.Flex1->item(0, 1)->text(), Constantes().DibujoCarita);

    e.cajas().no();
    QVERIFY(!w.graba());
    QCOMPARE(w.modo(), QString("P"));
    QCOMPARE(Cuenta(liq, "CabPuerta"), 1);

    e.cajas().si().si().si();
    QVERIFY(w.sigue());
    QVERIFY(w.graba());
    QCOMPARE(e.cajas().textos().last(), QString("Permiso para grabar la Liquidación"));
    QCOMPARE(w.modo(), QString("P"));
    QCOMPARE(Filas(liq, "CabPuerta", { "CdPro", "PtsLiquid * 1.0" }), (QStringList { "001|44.8200", "002|39.8200" }));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    QCOMPARE(w.txtCdFin->text(), QString("001"));
}

void TstVentanasLiquid::contaLiq()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, kLineas));
    frmContaLiq w;
    QCOMPARE(w.windowTitle(), QString("CONTALIQ (Antes Impresión de Preliquidaciones)"));
    w.PonModoContaLiq("P");
    w.txtCdFin->setText("001");
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
    QCOMPARE(w.txtTipLiq->text(), QString("O"));
    QCOMPARE(w.lblTipLiq->text(), QString("Liquidación Ordinaria"));
    e.cajas().aceptaAvisos();
    w.sigue();
    QCOMPARE(e.cajas().textos(), QStringList { "La 'Fase de Liquidación' de la Finca NO es 'LIQUID'" });

    QList<LineaLiquid> l;
    ParametrosLiquid p { "001", "O", kFechaLiq, "31/03/2024", "LIQUIDACION 1T", false, "LQ000001", RevisionFinca() };
    QVERIFY(BuscaMovimientosPreLiquidados("001", "LQ000001", l));
    QCOMPARE(GrabaLiquidacion(p, l), FinLiquid::Hecha);
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().no();
    w.sigue();
    QCOMPARE(e.cajas().cajas().last().titulo, QString("Encontrados 3 Movimientos de Liquidación"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    e.cajas().si();
    w.sigue();
    QCOMPARE(e.cajas().textos().last(), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
    QCOMPARE(Cuenta(DalVex(), "Movtos", "CdAs = 'LQ'"), 8);
    QVERIFY(w.isEnabled());
    QVERIFY(w.sspProceso->isHidden());
    QCOMPARE(w.txtCdFin->text(), QString("001"));
    QCOMPARE(w.txtFeDoc->text(), QString("31/03/2024"));
}

void TstVentanasLiquid::importesSinDueno_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("rechazo"); // empty: saved and posted
    // Cases of column 1: a line of 1.000,00 in it, and the parts of owners 001 and
    // 002 and its total.
    QTest::addColumn<QStringList>("columna1");
    const QHash<QString, QStringList> columna1 { { "partes que no suman", { "50", "50", "120" } },
        { "partes que sobran", { "70", "70", "120" } }, { "partes casi exactas", { "49.9999", "50", "100" } } };
    const QList<std::pair<const char*, QString>> casos {
        { "propietario inexistente",
            "La línea 3 «TEXTO GP» de 5,00 es del Propietario 009, que no existe en la Finca 001. Dé de alta el "
            "Propietario o corrija la línea en la Preliquidación" },
        { "columna inexistente",
            "La línea 1 «TEXTO 02» de 0,05 está en la Columna 3, que la Finca 001 no tiene. Cree la Columna en "
            "«Coeficientes y Titulos por Columna» o corrija la línea" },
        { "sin columna ni propietario", "La línea 3 «TEXTO GP» de 5,00 no tiene Columna ni Propietario: no se cargaría a nadie" },
        { "honorarios con columna",
            "La línea 2 «TEXTO HO» de 69,60 es de Honorarios y lleva la Columna 2: se cargaría dos veces" },
        { "partes que no suman",
            "La Columna 1 «GENERAL» de la Finca 001 reparte 100 Partes entre sus Propietarios y su Total es 120: 166,67 "
            "de 1.000,00 no se cargarían a ningún Propietario. Corrija las Partes o el Total en «Coeficientes y Titulos "
            "por Columna» y vuelva a calcular la Liquidación." },
        { "partes que sobran",
            "La Columna 1 «GENERAL» de la Finca 001 reparte 140 Partes entre sus Propietarios y su Total es 120: se "
            "cargarían 166,67 de más sobre 1.000,00. Corrija las Partes" },
        { "solo redondeo", QString() },
        { "honorarios por columna", QString() },
        { "partes casi exactas", QString() },
    };
    for (const auto& [nombre, m] : { std::pair { "sqlite", int(Motor::SQLite) }, std::pair { "postgres", int(Motor::PostgreSQL) } })
        for (const auto& [caso, rechazo] : casos)
            QTest::newRow(qPrintable(QString("%1 %2").arg(QString::fromLatin1(nombre), QString::fromLatin1(caso))))
                << m << QString::fromLatin1(caso) << rechazo << columna1.value(QString::fromLatin1(caso));
}

// A line that would be charged to nobody (or twice), or a column whose parts do not
// add up to its total, is refused by the save of the window, naming the line, the
// column or the owner and what to mend, with nothing stored; a settlement whose only
// difference is rounding is saved and posted.
void TstVentanasLiquid::importesSinDueno()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(QString, rechazo);
    QFETCH(QStringList, columna1);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QList<LineaPrueba> lineas = kLineas;
    if (caso == "propietario inexistente")
        lineas[2].cdPro = "009";
    else if (caso == "columna inexistente")
        lineas[0].columna = 3;
    else if (caso == "sin columna ni propietario")
        lineas[2].cdPro = "000";
    else if (caso == "honorarios con columna" || caso == "honorarios por columna")
        lineas[1].columna = 2;
    if (!columna1.isEmpty())
        lineas << LineaPrueba { "01", "1000", "D", 1 };
    QVERIFY(PreparaLiquid(e, s, lineas));
    // Owners without fees of their own share the fee invoice through the column.
    if (caso == "honorarios por columna")
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("Propi") + " SET PaHonor = 0"));
    if (!columna1.isEmpty()) {
        for (int i = 0; i < 2; ++i)
            QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("ParteProp") + " SET ParDeCol = ? WHERE CdCol = 1 AND CdPro = ?",
                { QVariant::fromValue(*Importe::deTexto(columna1[i])), QString("00%1").arg(i + 1) }));
        QVERIFY(Ejecuta(Kum(), "UPDATE " + Kum().tabla("TxDeCol") + " SET TotDeCol = ? WHERE CdCol = 1",
            { QVariant::fromValue(*Importe::deTexto(columna1[2])) }));
    }
    const Base liq = Estado().DaoBaseLiqDeFin;
    frmLiquid w;
    w.PonModoLiquid("P");
    w.txtCdFin->setText("001");
    w.txtTxCo->setText("LIQUIDACION 1T");
    e.cajas().aceptaAvisos();
    e.cajas().si().si();
    QVERIFY(w.sigue());
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    if (!rechazo.isEmpty()) {
        const QStringList antes = { Filas(Kum(), "Finca", { "FaseLiq" }).join(','), QString::number(Cuenta(liq, "CabPuerta")),
            QString::number(Cuenta(liq, "LinLiquid")), QString::number(Cuenta(liq, "HistoParteProp")) };
        QVERIFY(!w.graba());
        QVERIFY2(e.cajas().textos().join('|').contains(rechazo), qPrintable(e.cajas().textos().join('|')));
        QCOMPARE((QStringList { Filas(Kum(), "Finca", { "FaseLiq" }).join(','), QString::number(Cuenta(liq, "CabPuerta")),
                     QString::number(Cuenta(liq, "LinLiquid")), QString::number(Cuenta(liq, "HistoParteProp")) }),
            antes);
        QCOMPARE(Filas(DalVex(), "SemaDalVex", { "Estado" }, "Codigo = 'S'"), QStringList { "V" });
        return;
    }
    QVERIFY(w.graba());
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "LIQUID" });
    frmContaLiq c;
    c.PonModoContaLiq("P");
    c.txtCdFin->setText("001");
    e.cajas().limpia();
    e.cajas().aceptaAvisos();
    e.cajas().si();
    c.sigue();
    QCOMPARE(e.cajas().textos().last(), QString("Proceso Finalizado sin detectar errores"));
    QCOMPARE(Filas(Kum(), "Finca", { "FaseLiq" }), QStringList { "CONTALIQ" });
}

// Each menu item asks for its program's permission.
void TstVentanasLiquid::desdeMenu()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaLiquid(e, s, {}));
    InstalaVentanasLiquidacion();
    AAA_PrincipalAdo principal;
    QStringList vistas, recortados;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if ((qobject_cast<frmLiquid*>(v) || qobject_cast<frmContaLiq*>(v)) && v->isVisible()) {
                vistas << v->windowTitle();
                recortados << TextosRecortados(v);
                v->close();
            }
    });
    reloj.start(0);
    const struct {
        const char* menu;
        const char* texto;
        const char* programa;
        const char* titulo;
    } casos[] = { { "mnuLiquid", "&Liquid (Confección Liquidación a una finca)", "Liquid", "Confección Liquidaciones" },
        { "mnuContaLiq", "&ContaLiq (Contabilización de Liquidaciones)", "ContaLiq",
            "CONTALIQ (Antes Impresión de Preliquidaciones)" } };
    for (const auto& c : casos) {
        QAction* a = principal.accion(c.menu);
        QVERIFY(a && a->isEnabled());
        QCOMPARE(a->text(), QString(c.texto));
        Estado().KeyUsuActivo = "PEPE";
        e.cajas().limpia();
        e.cajas().ok();
        vistas.clear();
        a->trigger();
        QCOMPARE(e.cajas().textos(), QStringList { "Ese programa NO puede ser utilizado sin autorización" });
        QVERIFY(vistas.isEmpty());
        const Base& v = Estado().ConexionVelmor;
        QVERIFY(Ejecuta(v,
            "INSERT INTO " + v.tabla("Autoriza")
                + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, 'PEPE', ?, '')",
            { Estado().CodigoAplicacion(), Estado().KeyEmpActiva, QString(c.programa) }));
        e.cajas().limpia();
        a->trigger();
        QCOMPARE(vistas, QStringList { c.titulo });
    }
    reloj.stop();
    QCOMPARE(recortados, QStringList());
}

QTEST_MAIN(TstVentanasLiquid)
#include "tst_ventanasliquid.moc"
