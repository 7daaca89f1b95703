/*
 * Runs AbreBaseDalVex on real bases and checks what it creates, converts, asks and leaves alone. A
 * test prepares the workstation, creates the company's base, sets tables back to an older or
 * damaged layout, calls CortaVersiones and opens again; the registry, the catalogue and the rows
 * then tell the outcome. Message boxes are scripted: the answers are queued before the call, in
 * the order the boxes will appear. The tests share the global Estado(), whose ArrAplicaVersiones
 * list grows with each opening, so each one starts with PreparaPuesto.
 */
#include "CatalogoPrueba.h"
#include "DalVexPrueba.h"
#include "core/FunGuia.h"
#include "core/FunPuesto.h"
#include "core/FunTablas.h"
#include "platform/Registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// There are 21 names, and each table adds a version and a name to ArrAplicaVersiones, which gives
// the 42 in the size checks below. SubCta23 and SubCta24 follow from the two years set in
// MedidasPrueba. The order here is not the order of opening.
const QStringList kTablas = { "Transforma", "Operati", "Cuenta", "Titulo", "SubCta23", "SubCta24",
    "SemaDalVex", "ContarDalVex", "RldMayor", "Asien", "Concep", "Movtos", "Secion", "TipVto", "TextoClaves",
    "TxPorTi", "TxPorClv", "NumDeAsto", "ModImpreDalVex", "PreciosTransporte", "ConstantesMod340" };

bool tieneTodas(const Base& b)
{
    for (const QString& t : kTablas)
        if (!ExisteTabla(b, t))
            return false;
    return true;
}

// The accounts as the first layout had them: none of the columns of later versions.
void cuentaAntigua(const Base& b)
{
    // The column name doubles as the failure message. A failed check leaves this helper alone, and
    // the calling test goes on with its next line.
    for (const char* c : { "NotasBanco", "CtaFondoAmor", "CtaGastoAmor", "TipoDeAmort", "Tpc1DeAmort",
             "CdDir", "CdSeDeAmor", "SiNoMovtosProh", "DirMail", "FechaFin", "AltaPorPlan08" })
        QVERIFY2(BorraCampo(b, "Cuenta", c), c);
    // Dropping the columns is not enough: the conversion starts from the registered version, which
    // the question quotes as "desde 200001".
    QVERIFY(PonVersion("Cuenta", "200001"));
}

// Movements as the first layout had them, with a reference text of 16.
void movtosAntigua(const Base& b)
{
    // SuRefer is dropped and then added again at 16 because its width has to be old, not its
    // presence. This discards its contents, so rows with references must be inserted after this
    // call.
    for (const char* c : { "CdTer", "TxTer", "IdentInmov", "TipoDoc", "EstaHecho", "NewDoc", "NdCancel",
             "CdDoRbo", "CdCobra", "CtrlFrasTer", "SuRefer" })
        QVERIFY2(BorraCampo(b, "Movtos", c), c);
    QVERIFY(AnadeCampo(b, "Movtos", "SuRefer", "text", "16"));
    QVERIFY(PonVersion("Movtos", "200001"));
}

} // namespace

// QtTest runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for its namesake. The last three tests have no rows and run on SQLite alone.
class TstAbreBaseDalVex : public QObject
{
    Q_OBJECT
private slots:
    void nuevaEmpresa_data() { FilasMotor(); }
    void nuevaEmpresa();
    void baseAntigua_data() { FilasMotor(); }
    void baseAntigua();
    void aliasCliente_data();
    void aliasCliente();
    void paraEnLaPrimeraQueFalla();
    void aperturaImposible();
    void planViejo();
};

// Opens the same company three times: to create it, as a new start of the program, and with the
// connection still open.
void TstAbreBaseDalVex::nuevaEmpresa()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaPuesto(e, s));
    MedidasDalVex m = MedidasPrueba();
    // The opening may change the measures it is given: 50 goes in, and 60 must come out in m, in
    // the stored setting and in the width of the column.
    m.longTxTi = 50;
    QVERIFY(AbreEmpresaNueva(e, m));
    if (motor == Motor::SQLite) {
        QCOMPARE(e.cajas().cajas().size(), 1);
        // The question shows the path as the user knows it, on drive D, while the file itself is
        // made under the test's discoD folder.
        QCOMPARE(
            e.cajas().cajas()[0].titulo, QString("¿Desea Crea Base <<D:\\Velmor.Win\\DalVex\\PRUEBA.db>> ?"));
        QVERIFY(QFileInfo::exists(e.ruta("discoD/Velmor.Win/DalVex/PRUEBA.db")));
    } else {
        QVERIFY(e.cajas().cajas().isEmpty());
    }
    // This is a reference into the shared state, so after a reopening it stands for the new
    // connection.
    const Base& b = DalVex();
    QVERIFY(tieneTodas(b));
    // The opening adds no row of its own to the builders' default rows.
    for (const auto& [tabla, campo, codigos] :
        { std::tuple { "Asien", "DISTINCT CdAs", "@@|AP|BA|GR|IR|IS|LB" },
            { "ContarDalVex", "CdCnt", "@@|AL|AP|AS|BA|EN|GR|IR|IS|LB|NC|ND|PC|PF|PP" },
            { "TipVto", "TipVto", "@@|AB|AV|C|CH|G|HP|LA|PA|R|RN|T|TR|V" }, { "Secion", "CdSe", "00|<>|XX" } })
    {
        // Sorted again in QString order, since the engines may place signs such as @@ and <>
        // differently; the expected strings are written in that order.
        QStringList filas = FilasDe(b, tabla, { campo }, "1");
        filas.sort();
        QCOMPARE(filas.join('|'), QString(codigos));
    }
    QCOMPARE(m.longTxTi, 60);
    QCOMPARE(DimeCosaDeGranGuia("DalVex", "", "LongTxTi", "?"), QString("60"));
    QCOMPARE(TamanoCampo(b, "Titulo", "TxTi"), 60);

    // Every table registered at the program's version, under its application.
    const QStringList& a = Estado().ArrAplicaVersiones;
    // Four entries were there before the opening, and the 21 tables add a pair each: 4 + 42 = 46.
    // The pairs hold the version first and the name second, so the last one starts at 44.
    QCOMPARE(a.size(), 4 + 42);
    QCOMPARE(
        a.mid(4, 6), QStringList({ "200001", "SubCta23", "200001", "SubCta24", "200001", "SemaDalVex" }));
    QCOMPARE(a.mid(44), QStringList({ "200901", "ConstantesMod340" }));
    for (const auto& [tabla, version] : { std::pair { "Cuenta", "200205" }, { "Movtos", "200215" },
             { "Titulo", "200002" }, { "TextoClaves", "200202" }, { "ContarDalVex", "200002" },
             { "SubCta23", "200001" }, { "TipVto", "200001" }, { "Transforma", "200801" } })
        QCOMPARE(VersionDe(tabla), QString(version));
    // These four tables are registered under KUM as well as under DALVEX.
    for (const auto& [tabla, version] : { std::pair { "Transforma", "200801" },
             { "ModImpreDalVex", "200701" }, { "NumDeAsto", "200501" }, { "TxPorTi", "200401" } })
        QCOMPARE(VersionDe(tabla, "KUM"), QString(version));
    // "(sin fila)" is what VersionDe answers when there is no row, which keeps that case apart
    // from a row with an empty version.
    QCOMPARE(VersionDe("ConstantesMod340", "KUM"), QString("(sin fila)"));
    QCOMPARE(VersionDe("PreciosTransporte", "KUM"), QString("(sin fila)"));
    // The columns of the build that the accounts get at every opening.
    QVERIFY(ExisteCampo(b, "Cuenta", "FechaFin"));
    QVERIFY(ExisteCampo(b, "Cuenta", "AltaPorPlan08"));
    // TipoVto is one of the due-date columns tied to a client alias, and none is given here;
    // aliasCliente covers them.
    QVERIFY(!ExisteCampo(b, "Cuenta", "TipoVto"));
    QVERIFY(ExisteCampo(b, "Movtos", "CtrlFrasTer"));

    // A new start on a current base asks nothing and changes no table.
    QVERIFY(PonTitulo(b));
    // Both snapshots are needed: the fingerprint follows the structure and does not see changed
    // rows, which the contents do. The title goes in first so that it is part of them.
    const QString huella = HuellaEsquema(b);
    const QStringList contenido = ContenidoDe(b);
    CortaVersiones();
    e.cajas().limpia();
    QVERIFY(AbreBaseDalVex(false, m));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(HuellaEsquema(b), huella);
    QCOMPARE(ContenidoDe(b), contenido);
    // CortaVersiones keeps the first two entries of the list, so the count is now 2 + 42 and not 4
    // + 42.
    QCOMPARE(Estado().ArrAplicaVersiones.size(), 2 + 42);

    // The same connection still open: on the embedded engine nothing runs again.
    CortaVersiones(false);
    QVERIFY(AbreBaseDalVex(false, m));
    // A list still at 2 proves that SQLite skipped the tables; on PostgreSQL the opening goes
    // through all 21 again.
    QCOMPARE(Estado().ArrAplicaVersiones.size(), motor == Motor::SQLite ? 2 : 2 + 42);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// Sets several tables back to their first version, converts them in one opening, and checks
// questions, widths, values and registry versions before a last opening that must do nothing.
void TstAbreBaseDalVex::baseAntigua()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaPuesto(e, s));
    MedidasDalVex m = MedidasPrueba();
    QVERIFY(AbreEmpresaNueva(e, m));
    const Base b = DalVex();
    QVERIFY(PonTitulo(b, "1000"));
    QVERIFY(PonTitulo(b, "4300"));

    // Each table at the first version of its chain, with data in it.
    cuentaAntigua(b);
    movtosAntigua(b);
    const QString movto
        = "INSERT INTO " + b.tabla("Movtos") + " (CdCt, NdAs, Pts, SuRefer) VALUES (?, ?, ?, ?)";
    // The three rows cover a reference that fills all 16 characters, an empty one and a null one;
    // the check after the conversion expects them to stay distinct.
    QVERIFY(Ejecuta(b, movto, { "430000000001", 1, 12.5, "REFERENCIA DE 16" }));
    QVERIFY(Ejecuta(b, movto, { "570000000001", 1, -12.5, "" }));
    QVERIFY(Ejecuta(b, movto, { "570000000001", 2, 3, QVariant() }));
    QVERIFY(BorraCampo(b, "Titulo", "PideAmorti"));
    QVERIFY(PonVersion("Titulo", "200001"));
    QVERIFY(BorraCampo(b, "ContarDalVex", "CntOld"));
    QVERIFY(BorraCampo(b, "ContarDalVex", "UDiaOld"));
    QVERIFY(PonVersion("ContarDalVex", "200001"));
    // Here the old version differs in data and not in columns, so a stale caption shows whether
    // the conversion rewrites it.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("TextoClaves") + " SET TxClv15 = 'VIEJO'"));
    QVERIFY(PonVersion("TextoClaves", "200001"));
    // The version of TipVto is left as it is: the column has to come back without a question,
    // which is why TipVto is missing from the titles expected below.
    QVERIFY(BorraCampo(b, "TipVto", "ClaseVencimiento"));
    const QStringList cuentas = FilasDe(b, "Cuenta", { "CdCt", "TxCt" });
    const int tipos = ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("TipVto")).toInt();

    // One question per table with a conversion, in the opening's order.
    CortaVersiones();
    e.cajas().limpia();
    // Cuenta and Movtos take one answer each, the yes to convert. Titulo, ContarDalVex and
    // TextoClaves take two, the yes and the ok to the notice that the table was updated: 2 + 6 = 8
    // answers, matching the eight titles below.
    e.cajas().si().si().ok().si().ok().si().si().ok();
    QVERIFY(AbreBaseDalVex(false, m));
    QCOMPARE(e.cajas().pendientes(), 0);
    QStringList titulos;
    for (const Caja& c : e.cajas().cajas())
        titulos << c.titulo;
    QCOMPARE(titulos,
        QStringList({ "CAMBIO VERSION Cuenta: desde 200001", "CAMBIO VERSION Titulo: desde 200001",
            "La Tabla Titulo se ha Actualizado a la Versión 200002",
            "CAMBIO VERSION ContarDalVex: desde 200001",
            "La Tabla ContarDalVex se ha Actualizado a la Versión 200002",
            "CAMBIO VERSION Movtos: desde 200001", "CAMBIO VERSION TextoClaves: desde 200001",
            "La Tabla TextoClaves se ha Actualizado a la Versión 200202" }));
    QCOMPARE(e.cajas().cajas()[0].texto,
        SaltosDeLinea(7) + "La tabla Cuenta esta anticuada, tiene la version 200001" + SaltosDeLinea(1)
            + "Si dispone de copia de seguridad, pulse 'SI' y se efectuarán los cambios." + SaltosDeLinea(1)
            + "Pulse 'NO' para detener el programa y realizar dicha copia de seguridad." + SaltosDeLinea(6));
    // The second button is the default, so NO, which stops the program for a backup, is
    // preselected.
    QCOMPARE(e.cajas().cajas()[0].estilo, vbYesNo + vbExclamation + vbDefaultButton2);

    // Accounts: every column of the chain, the values of its data statements.
    for (const auto& [campo, ancho] :
        { std::pair { "CtaFondoAmor", 12 }, { "CtaGastoAmor", 12 }, { "TipoDeAmort", 2 }, { "CdDir", 3 },
            { "CdSeDeAmor", 3 }, { "SiNoMovtosProh", 3 }, { "DirMail", 255 } })
        QCOMPARE(TamanoCampo(b, "Cuenta", campo), ancho);
    for (const char* c : { "NotasBanco", "Tpc1DeAmort", "FechaFin", "AltaPorPlan08" })
        QVERIFY2(ExisteCampo(b, "Cuenta", c), c);
    QCOMPARE(FilasDe(b, "Cuenta", { "CdCt", "TxCt" }), cuentas);
    const QStringList valores
        = FilasDe(b, "Cuenta", { "#Tpc1DeAmort", "CdDir", "SiNoMovtosProh", "NotasBanco" });
    // Each account must give the same row: Tpc1DeAmort 0, CdDir 000, SiNoMovtosProh N and
    // NotasBanco null. FilasDe writes a null as ~.
    QCOMPARE(valores, QStringList(cuentas.size(), "0|000|N|~"));
    QCOMPARE(VersionDe("Cuenta"), QString("200205"));

    // Movements: the whole chain; the references kept whole in their wider column.
    QCOMPARE(VersionDe("Movtos"), QString("200215"));
    for (const auto& [campo, ancho] : { std::pair { "SuRefer", 30 }, { "CdTer", 12 }, { "TxTer", 40 },
             { "IdentInmov", 12 }, { "TipoDoc", 4 }, { "EstaHecho", 1 }, { "NewDoc", 8 }, { "CdDoRbo", 8 },
             { "CdCobra", 12 }, { "CtrlFrasTer", 8 } })
        QCOMPARE(TamanoCampo(b, "Movtos", campo), ancho);
    QVERIFY(ExisteCampo(b, "Movtos", "NdCancel"));
    // None of these columns may remain after the chain. NumDeAstoTamVik is added for certain
    // client aliases, as aliasCliente checks.
    for (const char* c : { "CdPlanti", "SuFecha", "RcnoPlan", "SuReferMelMel", "IdentInmovMelMel",
             "CdCobraMelMel", "NumDeAstoTamVik" })
        QVERIFY2(!ExisteCampo(b, "Movtos", c), c);
    QCOMPARE(FilasDe(b, "Movtos", { "CdCt", "#NdAs", "#Pts", "SuRefer" }),
        QStringList(
            { "430000000001|1|12.5|REFERENCIA DE 16", "570000000001|1|-12.5|", "570000000001|2|3|~" }));

    // Titles, counters, key captions and due-date kinds.
    QCOMPARE(TamanoCampo(b, "Titulo", "PideAmorti"), 1);
    // The new column holds an empty text and not a null, which would be written 1000|~.
    QCOMPARE(FilasDe(b, "Titulo", { "CdTi", "PideAmorti" }), QStringList({ "1000|", "4300|" }));
    QVERIFY(ExisteCampo(b, "ContarDalVex", "CntOld"));
    QVERIFY(ExisteCampo(b, "ContarDalVex", "UDiaOld"));
    QCOMPARE(FilasDe(b, "TextoClaves", { "TxClv15" }), QStringList({ "CódAsto Introducción IvaSimple" }));
    QCOMPARE(TamanoCampo(b, "TipVto", "ClaseVencimiento"), 16);
    // The count taken before the opening makes sure that the restored column is filled in each
    // existing row and that no row was added or lost.
    QCOMPARE(FilasDe(b, "TipVto", { "ClaseVencimiento" }), QStringList(tipos, "CORRIENTE"));
    QCOMPARE(VersionDe("Titulo"), QString("200002"));
    QCOMPARE(VersionDe("ContarDalVex"), QString("200002"));
    QCOMPARE(VersionDe("TextoClaves"), QString("200202"));

    // Nothing is asked again.
    CortaVersiones();
    e.cajas().limpia();
    const QString huella = HuellaEsquema(b);
    QVERIFY(AbreBaseDalVex(false, m));
    QVERIFY(e.cajas().cajas().isEmpty());
    QCOMPARE(HuellaEsquema(b), huella);
}

void TstAbreBaseDalVex::aliasCliente_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("alias");
    QTest::newRow("Dorfel") << int(Motor::SQLite) << "Dorfel";
    QTest::newRow("TamVik") << int(Motor::SQLite) << "TamVik";
    QTest::newRow("Indeterminado") << int(Motor::SQLite) << "Indeterminado";
    // The alias is matched by exact case: dorfel in small letters must be treated like an unknown
    // client, with no due-date columns and no deferred-VAT rows.
    QTest::newRow("dorfel en minúsculas") << int(Motor::SQLite) << "dorfel";
    QTest::newRow("postgres Dorfel") << int(Motor::PostgreSQL) << "Dorfel";
    QTest::newRow("postgres Indeterminado") << int(Motor::PostgreSQL) << "Indeterminado";
}

void TstAbreBaseDalVex::aliasCliente()
{
    VELMOR_MOTOR();
    QFETCH(QString, alias);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(PreparaPuesto(e, s));
    MedidasDalVex m = MedidasPrueba();
    QVERIFY(AbreEmpresaNueva(e, m));
    const Base b = DalVex();
    QVERIFY(PonTitulo(b));
    // Due-date columns of a client: three empty, one with data.
    for (const char* c : { "TipoVto", "NdRbos", "DiasMasVtos" })
        QVERIFY(AnadeCampo(b, "Cuenta", c, "text", "2"));
    QVERIFY(AnadeCampo(b, "Cuenta", "DiasVto1", "integer", "XX"));
    // The 30 is what must save DiasVto1 from being dropped along with the empty columns, whatever
    // the alias. It takes effect only if the new base has an account beginning with 477.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Cuenta") + " SET DiasVto1 = 30 WHERE CdCt LIKE '477%'"));

    const bool dorfel = alias == "Dorfel";
    // Dorfel gets the due-date columns and the deferred-VAT rows, TamVik gets the columns alone,
    // and other aliases get neither.
    const bool conVencimientos = dorfel || alias == "TamVik";
    OpcionesDalVex o;
    o.aliasCliente = alias;
    // The second pass repeats the opening on its own result, so rows inserted twice would show as
    // 8 instead of 4 for ID in Asien.
    for (int vez = 0; vez < 2; ++vez) {
        CortaVersiones();
        e.cajas().limpia();
        QVERIFY(AbreBaseDalVex(false, m, o));
        QVERIFY(e.cajas().cajas().isEmpty());
        QCOMPARE(ExisteCampo(b, "Cuenta", "TipoVto"), conVencimientos);
        QCOMPARE(ExisteCampo(b, "Cuenta", "NdRbos"), conVencimientos);
        QCOMPARE(ExisteCampo(b, "Cuenta", "DiasMasVtos"), conVencimientos);
        QVERIFY(ExisteCampo(b, "Cuenta", "DiasVto1"));
        QCOMPARE(ExisteCampo(b, "Movtos", "NumDeAstoTamVik"), conVencimientos);
        if (conVencimientos)
            QCOMPARE(TamanoCampo(b, "Movtos", "NumDeAstoTamVik"), 30);

        // The deferred-VAT rows, once.
        auto cuenta = [&](const QString& tabla, const QString& condicion) {
            return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla(tabla) + " WHERE " + condicion).toInt();
        };
        QCOMPARE(cuenta("Asien", "CdAs = 'ID'"), dorfel ? 4 : 0);
        QCOMPARE(cuenta("ContarDalVex", "CdCnt = 'ID'"), dorfel ? 1 : 0);
        QCOMPARE(cuenta("RldMayor", "MyorBase = '4300' AND MyorRela = '4380'"), dorfel ? 1 : 0);
        // The account is the title 4780 followed by 8 digits, the LgSubC of that title: 4 + 8 = 12
        // characters.
        QCOMPARE(cuenta("Cuenta", "CdCt = '478000000001'"), dorfel ? 1 : 0);
        if (dorfel) {
            // Title 1000 has just the two columns PonTitulo writes, so the rest read as null.
            // Title 4780 is filled in by the opening, with OperDeHa alone left null; its P and N
            // are the pair looked up in Operati further down.
            QCOMPARE(FilasDe(b, "Titulo",
                         { "CdTi", "TxTi", "ActPas", "TerBan", "#LgSubC", "DaAltas", "CodAuto", "UltSubC",
                             "PideClaves", "PideDtsBco", "PideNif", "PideAnexBco", "PideAmorti", "OperDeHa",
                             "OperCdSe", "OperDstn", "OperCdCo", "OperTxCo", "OperCdDo", "OperVto" },
                         "CdTi"),
                QStringList({ "1000|CAPITAL|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~",
                    "4780|Mayor de Iva "
                    "Diferido|P|N|8|N|N|1|NNNNNNNNNNNNNNNNNNNN|N|N|N|N|~|NN|NN|LL|LL|LL|LL" }));
            QCOMPARE(
                DimeCosaDeGranGuia("DalVex", "", "Plan 08: Cuenta de Mayor para Impuesto Iva Diferido", "?"),
                QString("4780"));
        } else {
            QCOMPARE(cuenta("Titulo", "CdTi = '4780'"), 0);
        }
    }

    // Without the rules of its kind the deferred-VAT title cannot be made: the opening stops.
    if (dorfel) {
        // Both deletions are needed: the title must be missing for the opening to make it again,
        // and the Operati row for P and N must be missing for that to fail.
        QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Titulo") + " WHERE CdTi = '4780'"));
        QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Operati") + " WHERE ActPas = 'P' AND TerBan = 'N'"));
        CortaVersiones();
        e.cajas().limpia();
        e.cajas().ok();
        QVERIFY(!AbreBaseDalVex(false, m, o));
        QCOMPARE(e.cajas().cajas().size(), 1);
        QCOMPARE(e.cajas().cajas()[0].titulo, QString("Generarla con el programa 'Operati'"));
        QCOMPARE(e.cajas().textos(), QStringList({ "OPERATIVA PARA CUENTAS « P N » NO PREVISTA" }));
        QCOMPARE(e.cajas().cajas()[0].estilo, int(vbExclamation));
    }
}

void TstAbreBaseDalVex::paraEnLaPrimeraQueFalla()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaPuesto(e, s));
    MedidasDalVex m = MedidasPrueba();
    QVERIFY(AbreEmpresaNueva(e, m));
    const Base b = DalVex();
    QVERIFY(PonTitulo(b));
    // Movements newer than the program: the tables after them are not touched.
    QVERIFY(PonVersion("Movtos", "209912"));
    // The three tables damaged here come after Movtos in the opening, and a complete run would
    // mend them. Any repair would therefore betray that the opening went past the failure.
    QVERIFY(BorraTabla(b, "Secion"));
    QVERIFY(BorraTabla(b, "ConstantesMod340"));
    QVERIFY(BorraCampo(b, "TipVto", "ClaseVencimiento"));
    // Taken after the damage, so an equal fingerprint later means that nothing was mended.
    const QString huella = HuellaEsquema(b);
    CortaVersiones();
    e.cajas().limpia();
    e.cajas().ok();
    QVERIFY(!AbreBaseDalVex(false, m));
    QCOMPARE(e.cajas().cajas().size(), 1);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("PENDIENTE ACTUALIZAR KUM"));
    QCOMPARE(HuellaEsquema(b), huella);
    QVERIFY(!ExisteTabla(b, "Secion"));
    // The newer version must stay in the registry and not be lowered to the program's own.
    QCOMPARE(VersionDe("Movtos"), QString("209912"));
}

void TstAbreBaseDalVex::aperturaImposible()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaPuesto(e, s));
    MedidasDalVex m = MedidasPrueba();
    // The user does not want the base created.
    e.cajas().no();
    // The end of the program reaches the test as an exception, so the state it leaves can still be
    // examined.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, AbreBaseDalVex(false, m));
    QVERIFY(!QFileInfo::exists(e.ruta("discoD/Velmor.Win/DalVex/PRUEBA.db")));
    // The four entries are those PreparaPuesto leaves; no table was registered.
    QCOMPARE(Estado().ArrAplicaVersiones.size(), 4);

    // A base that cannot be opened ends the program after saying so.
    QVERIFY(QDir().mkpath(e.ruta("discoD/Velmor.Win/DalVex/PRUEBA.db")));
    // A folder now bears the name of the base file. The path exists, so no question about creating
    // it is expected, but SQLite cannot open a folder: one box gives the error and another
    // announces the end.
    e.cajas().limpia();
    e.cajas().ok().ok();
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, AbreBaseDalVex(false, m));
    QCOMPARE(e.cajas().cajas().size(), 2);
    QCOMPARE(e.cajas().cajas()[0].titulo, QString("Descripción del Error Producido"));
    QCOMPARE(e.cajas().textos()[1], QString("Fin del Programa por Error Indicado"));
    QCOMPARE(e.cajas().cajas()[1].estilo, int(vbInformation));
    QVERIFY(!DalVex().valida());
}

void TstAbreBaseDalVex::planViejo()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    QVERIFY(PreparaPuesto(e, s));
    // Set after PreparaPuesto, which resets the shared state, and before the opening.
    Estado().NombrePrograma = "velmor07";
    MedidasDalVex m = MedidasPrueba(true);
    m.ficheroTitulos = e.ruta("Titulos.Txt");
    {
        // The inner block ends the life of the file object, which closes and flushes it before the
        // opening can read the titles.
        QFile f(m.ficheroTitulos);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The record has fixed width: 1000PN takes 6 characters and the text 38, the longTxTi
        // checked below, which makes 44 before the line end.
        f.write(QByteArray("1000PNCAPITAL").leftJustified(44, ' ') + "\r\n");
    }
    QVERIFY(AbreEmpresaNueva(e, m));
    // The base stays in this program's own folder.
    QVERIFY(QFileInfo::exists(e.ruta("discoD/Velmor.Win/DalVex/PRUEBA.db")));
    const Base b = DalVex();
    QVERIFY(tieneTodas(b));
    QCOMPARE(m.longTxTi, 38);
    QCOMPARE(TamanoCampo(b, "Titulo", "TxTi"), 38);
    QCOMPARE(FilasDe(b, "Titulo", { "CdTi", "TxTi" }), QStringList({ "1000|CAPITAL" }));
    QVERIFY(!ExisteCampo(b, "Cuenta", "AltaPorPlan08"));
    // An empty chart stays in this build.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Titulo")));
    // The chart is emptied before the fingerprint is taken, so the reopening has to leave the
    // structure alone even without a title.
    const QString huella = HuellaEsquema(b);
    CortaVersiones();
    QVERIFY(AbreBaseDalVex(false, m));
    QCOMPARE(HuellaEsquema(b), huella);
    // The boxes are not cleared in this test, so the one counted is the question about creating
    // the base and the reopening added none.
    QVERIFY(e.cajas().cajas().size() == 1);
}

// Runs with a QCoreApplication and needs no display, as the boxes are answered from the queue. The
// moc include below is required because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_GUILESS_MAIN(TstAbreBaseDalVex)
#include "tst_abrebasedalvex.moc"
