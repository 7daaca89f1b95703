/*
 * Checks the loading of a company's accounting constants: tax types, currency and amount mask,
 * fiscal years and code lengths. A test prepares the bases, changes stored settings or shared
 * state, and calls the load; the values then appear in the global constants, and settings that had
 * no row are written with their defaults. State must therefore be set before the load, and a test
 * that alters rows the load itself creates has to load twice. Problems come in two grades: a
 * missing company or currency ends the program through an exception, while a bad value shows a box
 * and the load goes on.
 */
#include "EntornoPrueba.h"
#include "FixtureDalVex.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Sql.h"

#include "platform/Registro.h"

#include <QFile>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Pads to two digits, so 2005 gives "05" and 2025 gives "25", the form in which the fiscal years
// are stored.
QString dosCifras(int anno) { return QStringLiteral("%1").arg(anno % 100, 2, 10, QLatin1Char('0')); }

QString desaparecida(const QString& queFalta)
{
    return SaltosDeLinea(6) + queFalta + " HA DESAPARECIDO" + SaltosDeLinea(11)
        + "Por este motivo, se cancela el Programa" + SaltosDeLinea(5);
}

} // namespace

class TstConstantesDalVex : public QObject
{
    Q_OBJECT
private slots:
    void cargaPorDefecto_data() { FilasMotor(); }
    void cargaPorDefecto();
    void tiposImpuesto_data();
    void tiposImpuesto();
    void ejercicios_data();
    void ejercicios();
    void mascara_data();
    void mascara();
    void formatea_data();
    void formatea();
    void planViejo();
    void ajustesGuardados();
    void desaparecidas_data();
    void desaparecidas();
    void sinBaseVelmor();
    void enteroNoValido_data();
    void enteroNoValido();
    void mesNoValido();
};

void TstConstantesDalVex::cargaPorDefecto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaBases(s));
    // Starting from an empty settings table is what makes the later count of 24 rows the exact
    // number written by one load.
    QCOMPARE(FilasGuia(), 0);
    // Has to be set before the load, which copies this value into the engine row of each base
    // checked below.
    Estado().MotorDeBase = motor == Motor::SQLite ? "A2000" : "SQL";
    CargaConstantesDalVex();
    QVERIFY(e.cajas().cajas().isEmpty());

    const ConstantesDalVex& k = Constantes();
    QCOMPARE(k.TiposImpuesto.size(), 18);
    QCOMPARE(k.TiposImpuesto.first(), QString("IVASOP"));
    QCOMPARE(k.TiposImpuesto.last(), QString("INTRSENT"));
    QCOMPARE(k.ClasesVencimiento, QStringList({ "CORRIENTE", "IMPAGADOS" }));
    QCOMPARE(k.TiposMovto,
        QStringList({ "NORMAL", "IVA_IRPF", "REMESAS", "RIESGO", "PAGARES", "COBROPAG", "AMORTIZA" }));
    QCOMPARE(k.MesIniEjer, QString("1"));
    QCOMPARE(k.CdMonedaBase, QString("EURO"));
    QCOMPARE(k.TxMonedaBase, QString("EUROS"));
    QCOMPARE(k.NdDeciMonedaBase, 2);
    // The first section is for positive amounts and ends in a blank; the second, for negative
    // ones, ends in a minus. The digits of both thus line up in a column.
    QCOMPARE(k.MascaraImporte, QString("#,##0.00 ;#,##0.00-"));

    // With no fiscal year stored, the load falls back on today's year, so the expected values are
    // worked out from the clock.
    const int hoy = QDate::currentDate().year();
    QCOMPARE(k.AnnoEjerActu, dosCifras(hoy));
    QCOMPARE(k.AnnoEjerAnte, dosCifras(hoy - 1));
    QCOMPARE(Estado().AnnoEjerActu, k.AnnoEjerActu);
    QCOMPARE(Estado().AnnoEjerAnte, k.AnnoEjerAnte);
    QCOMPARE(k.FechaIniEjerActu, QString("01/01/%1").arg(hoy));
    QCOMPARE(k.FechaIniEjerAnte, QString("01/01/%1").arg(hoy - 1));
    // The top date is the first day after the current fiscal year, an exclusive limit.
    QCOMPARE(k.FechaTopeEjerActu, QString("01/01/%1").arg(hoy + 1));

    QCOMPARE(k.ComoCdSe, 0);
    QCOMPARE(k.ComoDstn, 0);
    // The lengths are compared as one list, so this order and that of the expected numbers must
    // change together.
    const QList<int> longitudes { k.LongTit1, k.LongTit2, k.LongTit3, k.LongTit4, k.LongCdAs, k.LongCdCo,
        k.LongCdSe, k.LongCdDo, k.LongCdCt, k.LongTxTi, k.LongTxCo, k.LongTxCt };
    QCOMPARE(longitudes, QList<int>({ 1, 2, 3, 4, 2, 2, 3, 8, 12, 60, 30, 40 }));
    QCOMPARE(k.DibujoCarita, QString(QChar(0xAE)));

    // The settings rows now exist with their defaults.
    QCOMPARE(Guia("DALVEX", "PRUEBA", "LongCdCt"), QVariant("12"));
    QCOMPARE(Guia("DALVEX", "PRUEBA", "MONEDABASE"), QVariant("EURO"));
    // The stored year is its two digits followed by a state word; a year created by default gets
    // OPEN.
    QCOMPARE(Guia("DALVEX", "PRUEBA", "EjerActu"), QVariant(dosCifras(hoy) + "OPEN"));
    QCOMPARE(Guia("DALVEX", "CUALQUIERA", "Nombre Cliente o Alias en Velmor"), QVariant("Indeterminado"));
    QCOMPARE(Guia("CUALQUIERA", "CUALQUIERA", "Dibujo del MsFlexGrid para poner «La Carita»"),
        QVariant(QString(QChar(0xAE))));
    // The engine rows of the company's bases, holding the installation's engine.
    for (const auto& [base, empresa] : { std::pair { "BASELIST", "CUALQUIERA" }, std::pair { "DALVEX", "PRUEBA" },
             std::pair { "TULMAR", "PRUEBA" }, std::pair { "HISTORIA", "PRUEBA" } })
        QCOMPARE(Guia(base, empresa, QStringLiteral("Motor a utilizar en la Base de Datos << %1 >>").arg(base)),
            QVariant(Estado().MotorDeBase));
    QCOMPARE(FilasGuia(), 24);

    // A second load changes nothing and adds no row.
    CargaConstantesDalVex();
    QCOMPARE(FilasGuia(), 24);
    QCOMPARE(Constantes().LongCdCt, 12);
}

void TstConstantesDalVex::tiposImpuesto_data()
{
    QTest::addColumn<QString>("alias");
    // An empty alias or igic means that no row is stored for it, which leaves the default to the
    // load.
    QTest::addColumn<QString>("igic");
    QTest::addColumn<QStringList>("esperados"); // places 0, 1, 13, 14 and the last
    QTest::addColumn<int>("cuantos");
    QTest::newRow("por defecto") << QString() << QString() << QStringList { "IVASOP", "IVAREP", "CANARSOP",
        "CANARREP", "INTRSENT" } << 18;
    // The alias is matched with its exact capitals: this spelling adds IVADIFER as a nineteenth
    // type at the end, while the lower-case one in the next row leaves the usual 18.
    QTest::newRow("Dorfel") << "Dorfel" << "N"
                            << QStringList { "IVASOP", "IVAREP", "CANARSOP", "CANARREP", "IVADIFER" } << 19;
    QTest::newRow("dorfel") << "dorfel" << "N"
                            << QStringList { "IVASOP", "IVAREP", "CANARSOP", "CANARREP", "INTRSENT" } << 18;
    // IGIC takes the first two places over from IVA instead of adding to them, so the list stays
    // at 18 and places 13 and 14 do not move.
    QTest::newRow("IGIC") << QString() << "S"
                          << QStringList { "IGICSOP", "IGICREP", "CANARSOP", "CANARREP", "INTRSENT" } << 18;
}

void TstConstantesDalVex::tiposImpuesto()
{
    QFETCH(QString, alias);
    QFETCH(QString, igic);
    QFETCH(QStringList, esperados);
    QFETCH(int, cuantos);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    if (!alias.isEmpty())
        QVERIFY(PonGuia("DalVex", "Cualquiera", "Nombre Cliente o Alias en Velmor", alias));
    if (!igic.isEmpty())
        QVERIFY(PonGuia("DalVex", "PRUEBA",
            "Este Cliente ¿Reside en Canarias y se le Aplica el IGIC sustituyendo al IVA?", igic));
    CargaConstantesDalVex();
    const QStringList& t = Constantes().TiposImpuesto;
    QCOMPARE(t.size(), cuantos);
    QCOMPARE(QStringList({ t.at(0), t.at(1), t.at(13), t.at(14), t.last() }), esperados);
}

void TstConstantesDalVex::ejercicios_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("ejerActu");
    QTest::addColumn<QString>("ejerAnte");
    QTest::addColumn<QString>("annoActu");
    QTest::addColumn<QString>("annoAnte");
    QTest::addColumn<QStringList>("fechas"); // current, previous, first day after
    const int hoy = QDate::currentDate().year();
    // The years are stored with two digits. The month comes from the company and sets the day on
    // which each year starts.
    QTest::newRow("enero 25") << 1 << "25OPEN" << "24OPEN" << "25" << "24"
                              << QStringList { "01/01/2025", "01/01/2024", "01/01/2026" };
    QTest::newRow("julio 44") << 7 << "44OPEN" << "43OPEN" << "44" << "43"
                              << QStringList { "01/07/2044", "01/07/2043", "01/07/2045" };
    // The century depends on the two digits: 44 is read as 2044 in the row above, but 50 as 1950.
    QTest::newRow("julio 50") << 7 << "50OPEN" << "49OPEN" << "50" << "49"
                              << QStringList { "01/07/1950", "01/07/1949", "01/07/1951" };
    // The word after the digits has no effect on the years or dates; CLOSE gives the same as OPEN.
    QTest::newRow("cerrado") << 1 << "25CLOSE" << "24CLOSE" << "25" << "24"
                             << QStringList { "01/01/2025", "01/01/2024", "01/01/2026" };
    // The stored previous year, 20, is kept as the short year, but its starting date is taken from
    // the year before the current one, 2024.
    QTest::newRow("anterior lejano") << 1 << "25OPEN" << "20OPEN" << "25" << "20"
                                     << QStringList { "01/01/2025", "01/01/2024", "01/01/2026" };
    // "X5" and "?" are not numbers, so both years fall back on today's and the one before. The
    // starting month, 10, is still respected.
    QTest::newRow("no numerico") << 10 << "X5OPEN" << "?" << dosCifras(hoy) << dosCifras(hoy - 1)
                                 << QStringList { QString("01/10/%1").arg(hoy), QString("01/10/%1").arg(hoy - 1),
                                        QString("01/10/%1").arg(hoy + 1) };
}

void TstConstantesDalVex::ejercicios()
{
    QFETCH(int, mes);
    QFETCH(QString, ejerActu);
    QFETCH(QString, ejerAnte);
    QFETCH(QString, annoActu);
    QFETCH(QString, annoAnte);
    QFETCH(QStringList, fechas);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    // The month lives in the company's record and not among the settings, so it is written with a
    // direct UPDATE before the load.
    const Base v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_MesDIni = ? WHERE EM_KeyEmp = ?",
        { mes, "PRUEBA" }));
    QVERIFY(PonGuia("DalVex", "PRUEBA", "EjerActu", ejerActu));
    QVERIFY(PonGuia("DalVex", "PRUEBA", "EjerAnte", ejerAnte));
    CargaConstantesDalVex();
    const ConstantesDalVex& k = Constantes();
    QCOMPARE(k.AnnoEjerActu, annoActu);
    QCOMPARE(k.AnnoEjerAnte, annoAnte);
    QCOMPARE(QStringList({ k.FechaIniEjerActu, k.FechaIniEjerAnte, k.FechaTopeEjerActu }), fechas);
    QVERIFY(LimitesDeEjercicios().has_value());
    // The stored values are left as they were.
    QCOMPARE(Guia("DalVex", "PRUEBA", "EjerActu"), QVariant(ejerActu));
}

void TstConstantesDalVex::mascara_data()
{
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("mascara");
    QTest::newRow("euro") << "EURO" << 2 << "#,##0.00 ;#,##0.00-";
    QTest::newRow("pesetas") << "PTAS" << 0 << "#,##0 ;#,##0-";
    QTest::newRow("tres") << "DIN" << 3 << "#,##0.000 ;#,##0.000-";
}

void TstConstantesDalVex::mascara()
{
    QFETCH(QString, moneda);
    QFETCH(int, decimales);
    QFETCH(QString, mascara);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    const Base v = Estado().ConexionVelmor;
    // This currency is added by the test with 3 decimals; the other two rows rely on those already
    // in the prepared bases.
    if (moneda == "DIN")
        QVERIFY(Ejecuta(v, "INSERT INTO " + v.tabla("Divisas") + " (DIV_CdDiv, DIV_TxDiv, DIV_Deci) VALUES (?, ?, ?)",
            { moneda, "DINAR", 3 }));
    QVERIFY(PonGuia("DalVex", "PRUEBA", "MONEDABASE", moneda));
    CargaConstantesDalVex();
    QCOMPARE(Constantes().CdMonedaBase, moneda);
    QCOMPARE(Constantes().NdDeciMonedaBase, decimales);
    QCOMPARE(Constantes().MascaraImporte, mascara);
    // The mask depends on the number of decimals alone, so the direct call must agree with the
    // loaded constant. With 0 decimals the point goes too.
    QCOMPARE(MascaraDeImporte(decimales), mascara);
}

void TstConstantesDalVex::formatea_data()
{
    QTest::addColumn<QString>("importe");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("texto");
    // The mask is written with a comma for thousands and a point for decimals, but the result has
    // them the other way round. The final blank is part of the expected text.
    QTest::newRow("millones") << "1234567.891" << 2 << "1.234.567,89 ";
    // Halves round away from zero, also below it: 1234567.895 becomes 1.234.567,90 with its minus
    // behind.
    QTest::newRow("negativo") << "-1234567.895" << 2 << "1.234.567,90-";
    QTest::newRow("cero") << "0" << 2 << "0,00 ";
    // The sign is decided after rounding: -0.004 becomes 0,00 and loses its minus.
    QTest::newRow("negativo que redondea a cero") << "-0.004" << 2 << "0,00 ";
    QTest::newRow("centimos") << "0.05" << 2 << "0,05 ";
    QTest::newRow("mil justos") << "-1000" << 2 << "1.000,00-";
    // 1234.5 gives 1.235, which tells this rounding from one to the even neighbour, where the
    // result would be 1.234.
    QTest::newRow("sin decimales") << "1234.5" << 0 << "1.235 ";
    QTest::newRow("sin decimales negativo") << "-999.4" << 0 << "999-";
    QTest::newRow("tres decimales") << "12345.6789" << 3 << "12.345,679 ";
}

void TstConstantesDalVex::formatea()
{
    QFETCH(QString, importe);
    QFETCH(int, decimales);
    QFETCH(QString, texto);
    // The parsed amount is an optional that is dereferenced unchecked, so a new row must hold a
    // text that can be parsed.
    QCOMPARE(FormateaImporte(*Importe::deTexto(importe), MascaraDeImporte(decimales)), texto);
}

void TstConstantesDalVex::planViejo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    // With this program name and disk, the three text lengths default to 38, 20 and 30 instead of
    // 60, 30 and 40. Both must be set before the load.
    Estado().NombrePrograma = "velmor07";
    Estado().DiscoDalVex = "D";
    CargaConstantesDalVex();
    QCOMPARE(Constantes().LongTxTi, 38);
    QCOMPARE(Constantes().LongTxCo, 20);
    QCOMPARE(Constantes().LongTxCt, 30);
    QCOMPARE(Guia("DalVex", "PRUEBA", "LongTxTi"), QVariant("38"));
    // The chart file is there after the load, whole.
    QFile titulos(MedidasDeConstantes().ficheroTitulos);
    QVERIFY2(titulos.open(QIODevice::ReadOnly), qPrintable(titulos.fileName()));
    // The size in bytes shows that the file was written to its end and not merely created.
    QCOMPARE(titulos.size(), 45126);
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstConstantesDalVex::ajustesGuardados()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    // The values differ from the defaults, so a setting that was ignored would show. " 9 " checks
    // that blanks around a number are accepted.
    for (const auto& [clave, valor] : { std::pair { "LongCdCt", "10" }, { "LongCdSe", "4" }, { "LongTit4", "5" },
             { "ComoCdSe", "2" }, { "ComoDstn", "-1" }, { "LongCdDo", " 9 " } })
        QVERIFY(PonGuia("DalVex", "PRUEBA", clave, valor));
    CargaConstantesDalVex();
    const ConstantesDalVex& k = Constantes();
    QCOMPARE(k.LongCdCt, 10);
    QCOMPARE(k.LongCdSe, 4);
    QCOMPARE(k.LongTit4, 5);
    QCOMPARE(k.ComoCdSe, 2);
    // Any whole number is a way of using destinations.
    QCOMPARE(k.ComoDstn, -1);
    QCOMPARE(k.LongCdDo, 9);
    QVERIFY(e.cajas().cajas().isEmpty());

    // Another company gets its own rows and its own constants.
    Estado().KeyEmpActiva = "SYSTEM";
    CargaConstantesDalVex();
    // The 10 stored for PRUEBA does not carry over: SYSTEM has no row for this length, so it gets
    // the default 12.
    QCOMPARE(Constantes().LongCdCt, 12);
    QCOMPARE(Guia("DalVex", "SYSTEM", "LongCdCt"), QVariant("12"));
}

void TstConstantesDalVex::desaparecidas_data()
{
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("empresa") << "NOEXIS" << QString() << "EMPRESA DESAPARECIDA"
                             << desaparecida("La Empresa NOEXIS");
    // Here the company exists, so the load gets past that step and stops at the currency.
    QTest::newRow("divisa") << "PRUEBA" << "ZZZ" << "DIVISA DESAPARECIDA" << desaparecida("La divisa ZZZ");
}

void TstConstantesDalVex::desaparecidas()
{
    QFETCH(QString, empresa);
    QFETCH(QString, moneda);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    // Changed after the bases are prepared, so the active company is one that they do not contain.
    Estado().KeyEmpActiva = empresa;
    if (!moneda.isEmpty())
        QVERIFY(PonGuia("DalVex", empresa, "MONEDABASE", moneda));
    e.cajas().ok();
    // The end of the program arrives as an exception, which lets the test go on and look at what
    // was left behind.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, CargaConstantesDalVex());
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, titulo);
    QCOMPARE(e.cajas().cajas().at(0).texto, texto);
    QCOMPARE(e.cajas().cajas().at(0).estilo, int(vbCritical));
    // The steps after the missing one did not run.
    QVERIFY(Constantes().FechaIniEjerActu.isEmpty());
    // The 0 shows that the lengths are read after the company and the currency; a default load
    // gives 12.
    QCOMPARE(Constantes().LongCdCt, 0);
}

void TstConstantesDalVex::sinBaseVelmor()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    // An empty Base stands for a connection that is not there, so reading the company fails before
    // it can be found missing.
    Estado().ConexionVelmor = Base();
    e.cajas().aceptaAvisos();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, CargaConstantesDalVex());
    const QList<Caja>& c = e.cajas().cajas();
    QVERIFY(c.size() >= 2);
    // The number of boxes is not fixed, so the last two are checked from the end: the read error
    // first, then the missing company that ends the program.
    QCOMPARE(c.at(c.size() - 2).titulo, QString("Descripción del Error Producido"));
    QCOMPARE(c.last().titulo, QString("EMPRESA DESAPARECIDA"));
}

void TstConstantesDalVex::enteroNoValido_data()
{
    // A length must be a whole number above zero. That rules out "0" and "-3" as well as "abc",
    // and "12,5" is refused for its decimals.
    QTest::addColumn<QString>("valor");
    QTest::newRow("letras") << "abc";
    QTest::newRow("cero") << "0";
    QTest::newRow("negativo") << "-3";
    QTest::newRow("decimal") << "12,5";
}

void TstConstantesDalVex::enteroNoValido()
{
    QFETCH(QString, valor);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    // This first load creates the rows that the UPDATEs below change; without it they would find
    // nothing to update.
    CargaConstantesDalVex();
    const Base v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("GranGuia") + " SET Cosa = ? WHERE Clave = ?", { valor, "LongCdCt" }));
    // A valid change beside the bad one: getting 7 for it proves that the load did not stop at the
    // error.
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("GranGuia") + " SET Cosa = ? WHERE Clave = ?", { "7", "LongCdSe" }));
    e.cajas().ok();
    CargaConstantesDalVex();
    // The error box, the constant kept, and the load went on with the next ones.
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    QVERIFY(e.cajas().cajas().at(0).texto.contains("LongCdCt"));
    QCOMPARE(Constantes().LongCdCt, 12);
    QCOMPARE(Constantes().LongCdSe, 7);
    QCOMPARE(Constantes().LongTxCt, 40);
}

void TstConstantesDalVex::mesNoValido()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaBases(s));
    CargaConstantesDalVex();
    // Confirms that valid limits exist after the first load, so their absence at the end is due to
    // the bad month.
    QVERIFY(LimitesDeEjercicios().has_value());
    const Base v = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("Nw_Empresas") + " SET EM_MesDIni = ? WHERE EM_KeyEmp = ?",
        { 13, "PRUEBA" }));
    e.cajas().ok();
    CargaConstantesDalVex();
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas().at(0).titulo, QString("Descripción del Error Producido"));
    // No date of the former load survives: every fiscal-year check now refuses.
    QVERIFY(Constantes().FechaIniEjerActu.isEmpty());
    QVERIFY(!LimitesDeEjercicios().has_value());
    // A month of 13 costs the fiscal years alone; the lengths are still loaded and the program is
    // not ended.
    QCOMPARE(Constantes().LongCdCt, 12);
}

QTEST_GUILESS_MAIN(TstConstantesDalVex)
#include "tst_constantesdalvex.moc"
