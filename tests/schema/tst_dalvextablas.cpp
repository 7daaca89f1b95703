/*
 * Builds a new accounting base and compares its structure with a description held in memory.
 * esperadas() turns a set of measures into the expected tables, with their columns, widths and
 * indexes; the data slot supplies three sets of measures for each engine; the test builds the
 * base, reads its catalogue back as text and compares it table by table. It then builds again over
 * the same base, where nothing may change. A column, width or index changed in the builders has to
 * be changed in esperadas() too.
 */
#include "CatalogoPrueba.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/FunTablas.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsDalVexTitulos.h"

#include <QFile>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Lets the measures travel as a column of test data, since QTest::addColumn and QFETCH need a
// metatype. The macro has to stand outside any namespace, which is why it takes the full name.
Q_DECLARE_METATYPE(velmor::MedidasDalVex)

namespace
{

// Column kinds, as TipoColumna reads them.
struct Col {
    QString nombre;
    // Letter given to TipoColumna, which turns it into the engine's type name. The width counts
    // with 'T' alone; the other letters are compared with width 0.
    char tipo;
    int ancho = 0;
};

// One expected table. The order of campos matters, since the columns are compared as a sequence;
// the order of indices does not, as they are sorted first.
struct Tabla {
    QString nombre;
    // Record key, expected as the first column and left out of campos.
    QString clave;
    QList<Col> campos;
    QStringList indices; // "name(fields)" with " unique"
};

// Twenty columns numbered with two digits: claves("Clv", 2) gives Clv00 to Clv19, each of type 'T'
// and width 2.
QList<Col> claves(const QString& prefijo, int ancho)
{
    QList<Col> r;
    for (int i = 0; i < 20; ++i)
        r << Col { prefijo + QString::number(i).rightJustified(2, '0'), 'T', ancho };
    return r;
}

// The accounting base as the layouts describe it.
QList<Tabla> esperadas(const MedidasDalVex& m)
{
    // Short names for the lengths. The last, n, is the room left for a counter number once the
    // entry code is taken out of the document code: 9 - 3 = 6 in the "otras medidas" rows.
    const int ct = m.longCdCt, se = m.longCdSe, dd = m.longCdDo, as = m.longCdAs, co = m.longCdCo,
              txco = m.longTxCo, txct = m.longTxCt, t4 = m.longTit4, n = m.longCdDo - m.longCdAs;
    // SldIni comes first, then DebFis01 to DebFis12 and HabFis01 to HabFis12, 25 columns in total.
    // The outer loop runs over the side, so the twelve months of one side stay together.
    QList<Col> meses = { { "SldIni", 'C' } };
    for (const QString lado : { "DebFis", "HabFis" })
        for (int i = 1; i <= 12; ++i)
            meses << Col { lado + QString::number(i).rightJustified(2, '0'), 'C' };
    // One table for each fiscal year, with the same layout. QueKey has the width of account,
    // section and destination together: 10 + 2 + 10 = 22 in the "otras medidas" rows.
    auto subCta = [&](const QString& anno) {
        return Tabla { "SubCta" + anno, "Recno",
            QList<Col> { { "QueKey", 'T', ct + se + ct }, { "CdCt", 'T', ct }, { "CdSe", 'T', se },
                { "Dstn", 'T', ct } }
                + meses,
            { "SubCta" + anno + "_SubCta" + anno + "(quekey) unique" } };
    };
    // Some widths are derived: New_CdTi has one character more than a title code, and UltSubC
    // takes what an account has beyond its title, 10 - 5 = 5 in the "otras medidas" rows. The
    // tables may stand in any order here, because their names are sorted before they are compared.
    return {
        { "Transforma", "RECNO", { { "Old_CdTi", 'T', t4 }, { "New_CdTi", 'T', t4 + 1 }, { "Cola", 'I' } },
            { "Transforma_Transforma(new_cdti,old_cdti)" } },
        { "Operati", "RECNO",
            { { "ActPas", 'T', 1 }, { "TerBan", 'T', 1 }, { "OperCdSe", 'T', 2 }, { "OperDstn", 'T', 2 },
                { "OperCdCo", 'T', 2 }, { "OperTxCo", 'T', 2 }, { "OperCdDo", 'T', 2 },
                { "OperVto", 'T', 2 } },
            { "Operati_Operati(actpas,terban) unique" } },
        { "Cuenta", "RECNO",
            QList<Col> { { "CdCt", 'T', ct }, { "TxCt", 'T', txct }, { "CtaSgte", 'T', ct },
                { "CdPais", 'T', 3 }, { "Nif", 'T', 16 }, { "Banco", 'T', 40 }, { "DirAge", 'T', 40 },
                { "PobBco", 'T', 40 }, { "CCC", 'T', 40 } }
                + claves("Clv", 2)
                + QList<Col> { { "NotasBanco", 'M' }, { "CtaFondoAmor", 'T', ct },
                    { "CtaGastoAmor", 'T', ct }, { "TipoDeAmort", 'T', 2 }, { "Tpc1DeAmort", 'S' },
                    { "CdDir", 'T', 3 }, { "CdSeDeAmor", 'T', se }, { "SiNoMovtosProh", 'T', 1 },
                    { "DirMail", 'T', 255 } },
            { "Cuenta_CdCt(cdct) unique", "Cuenta_TxCta(txct)" } },
        { "Titulo", "RECNO",
            { { "CdTi", 'T', t4 }, { "TxTi", 'T', m.longTxTi }, { "ActPas", 'T', 1 }, { "TerBan", 'T', 1 },
                { "LgSubC", 'L' }, { "DaAltas", 'T', 1 }, { "CodAuto", 'T', 1 }, { "UltSubC", 'T', ct - t4 },
                { "PideClaves", 'T', 20 }, { "PideDtsBco", 'T', 1 }, { "PideNif", 'T', 1 },
                { "PideAnexBco", 'T', 1 }, { "OperDeHa", 'T', 2 }, { "OperCdSe", 'T', 2 },
                { "OperDstn", 'T', 2 }, { "OperCdCo", 'T', 2 }, { "OperTxCo", 'T', 2 },
                { "OperCdDo", 'T', 2 }, { "OperVto", 'T', 2 }, { "PideAmorti", 'T', 1 } },
            { "Titulo_Titulo(cdti) unique" } },
        subCta(m.annoEjerAnte),
        subCta(m.annoEjerActu),
        { "SemaDalVex", "RECNO",
            { { "Codigo", 'T', 1 }, { "Estado", 'T', 1 }, { "Testigo", 'T', 64 } },
            { "SemaDalVex_Codigo(codigo) unique" } },
        { "ContarDalVex", "RECNO",
            { { "CdCnt", 'T', n }, { "TxCnt", 'T', 30 }, { "CtrlDia", 'T', 1 }, { "CntAuto", 'T', 1 },
                { "CntAnte", 'L' }, { "UDiaAnte", 'F' }, { "CntActu", 'L' }, { "UDiaActu", 'F' },
                { "CntOld", 'L' }, { "UDiaOld", 'F' } },
            { "ContarDalVex_Contar(cdcnt) unique" } },
        { "RldMayor", "RECNO", { { "MyorBase", 'T', t4 }, { "MyorRela", 'T', t4 } },
            { "RldMayor_MyorBase(myorbase)", "RldMayor_MyorRela(myorrela) unique" } },
        { "Asien", "RECNO",
            { { "CdAs", 'T', as }, { "TxAs", 'T', 30 }, { "Cola", 'I' }, { "TipoMvto", 'T', 1 },
                { "NdLinIgu", 'I' }, { "CdCt", 'T', ct }, { "CdSe", 'T', se }, { "Dstn", 'T', ct },
                { "CdCo", 'T', co }, { "TxCo", 'T', txco }, { "CdCnt", 'T', as }, { "TipVto", 'T', 2 },
                { "Pts", 'C' }, { "DoH", 'T', 1 }, { "QueImpto", 'T', 8 }, { "Tpc1", 'S' }, { "Tpc2", 'S' } },
            { "Asien_CdAs(cdas,cola) unique" } },
        { "Concep", "RECNO", { { "CdCo", 'T', co }, { "TxCo", 'T', txco } },
            { "Concep_Concep(cdco) unique" } },
        { "Movtos", "RECNO",
            { { "CdCt", 'T', ct }, { "CSiCan", 'T', 1 }, { "CdDo", 'T', dd }, { "NdAs", 'L' },
                { "Chafe", 'F' }, { "EfDo", 'F' }, { "EfCan", 'F' }, { "Vto", 'F' }, { "TipVto", 'T', 2 },
                { "CdSe", 'T', se }, { "Dstn", 'T', ct }, { "CdAs", 'T', as }, { "CdCo", 'T', co },
                { "TxCo", 'T', txco }, { "Pts", 'C' }, { "DoH", 'T', 1 }, { "TipoMvto", 'T', 1 },
                { "OrdAsto", 'I' }, { "QueImpto", 'T', 8 }, { "SuRefer", 'T', txco }, { "Base", 'C' },
                { "Tpc1", 'S' }, { "Tpc2", 'S' }, { "CdPais", 'T', 3 }, { "Nif", 'T', 16 },
                { "CdTer", 'T', ct }, { "TxTer", 'T', txct }, { "TipoDoc", 'T', 4 }, { "EstaHecho", 'T', 1 },
                { "NewDoc", 'T', dd }, { "NdCancel", 'L' }, { "CdDoRbo", 'T', dd }, { "IdentInmov", 'T', dd },
                { "CdCobra", 'T', ct }, { "CtrlFrasTer", 'T', dd } },
            { "Movtos_MvNdas(ndas,ordasto)", "Movtos_MvCan(csican,cdct,chafe)", "Movtos_MvDia(chafe,ndas)",
                "Movtos_MvCdDo(cddo,csican,cdct,chafe)", "Movtos_MvCdCt(cdct,chafe)" } },
        { "Secion", "RECNO", { { "CdSe", 'T', se }, { "TxSe", 'T', 30 } }, { "Secion_Secion(cdse) unique" } },
        { "TipVto", "RECNO",
            { { "TipVto", 'T', 2 }, { "TxTipVto", 'T', 30 }, { "ClaseVencimiento", 'T', 16 } },
            { "TipVto_TipVto(tipvto) unique" } },
        { "TextoClaves", "RECNO", QList<Col> { { "CdTextoClave", 'T', 1 } } + claves("TxClv", 30),
            { "TextoClaves_TextoClaves(cdtextoclave) unique" } },
        { "TxPorTi", "RECNO", QList<Col> { { "CdTi", 'T', t4 } } + claves("TxClv", 30),
            { "TxPorTi_TxPorTi(cdti) unique" } },
        { "TxPorClv", "RECNO",
            { { "CdTi", 'T', t4 }, { "Pos", 'T', 2 }, { "Clv", 'T', 2 }, { "Descri", 'T', 30 } },
            { "TxPorClv_TxPorClv(cdti,pos,clv) unique" } },
        { "NumDeAsto", "RECNO", { { "AnnoMovto", 'L' }, { "NumDeAsto", 'L' } },
            { "NumDeAsto_NumDeAsto(annomovto,numdeasto) unique" } },
        { "ModImpreDalVex", "RECNO",
            { { "FICHERO", 'T', 30 }, { "DESCRIPCION", 'T', 70 }, { "MODELO", 'T', 8 },
                { "PREDETERMINADO", 'B' } },
            { "ModImpreDalVex_ModImpreDalVex(fichero)" } },
        { "PreciosTransporte", "RECNO",
            { { "Cdct", 'T', ct }, { "CdPais", 'T', 3 }, { "CdProvi", 'T', 3 }, { "CdMuni", 'T', 5 },
                { "Precio", 'C' } },
            { "PreciosTransporte_PreciosTransporte(cdct,cdpais,cdprovi,cdmuni) unique" } },
        { "ConstantesMod340", "RECNO",
            { { "CdCnt", 'T', n }, { "QueImpto", 'T', 8 }, { "ClvLibro", 'T', 1 }, { "ClvOpera", 'T', 1 } },
            { "ConstantesMod340_ConstantesMod340(cdcnt,queimpto) unique" } },
    };
}

// Adds the fiscal years to a set of measures. The two-digit years decide the names of the two
// yearly tables, SubCta08 and SubCta09.
MedidasDalVex medidas(MedidasDalVex m)
{
    m.annoEjerAnte = "08";
    m.annoEjerActu = "09";
    m.fechaIniEjerAnte = QDate(2008, 1, 1);
    m.fechaIniEjerActu = QDate(2009, 1, 1);
    return m;
}

// A chart of two titles for the old-chart build.
QString ficheroTitulos(const EntornoPrueba& e)
{
    const QString ruta = e.ruta("Titulos.Txt");
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly)) {
        // Fixed-width lines: six characters for the code and two kind letters, then the name
        // filled with blanks to 38, then CR LF. This first title leaves the letters blank, while
        // the next one carries PN.
        f.write(QByteArray("1     ") + QByteArray("FINANCIACION BASICA").leftJustified(38) + "\r\n");
        f.write(QByteArray("100 PN") + QByteArray("CAPITAL").leftJustified(38) + "\r\n");
    }
    return ruta;
}

} // namespace

class TstDalVexTablas : public QObject
{
    Q_OBJECT
private slots:
    void baseNueva_data();
    void baseNueva();
};

void TstDalVexTablas::baseNueva_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<MedidasDalVex>("medidasPrueba");
    // A third set with lengths of its own, so that a width written into a builder instead of taken
    // from the measures shows up as a difference.
    MedidasDalVex raras;
    raras.longCdCt = 10;
    raras.longCdSe = 2;
    raras.longCdDo = 9;
    raras.longCdAs = 3;
    raras.longCdCo = 3;
    raras.longTxCo = 25;
    raras.longTxCt = 35;
    raras.longTit4 = 5;
    raras.longTxTi = 45;
    for (Motor motor : { Motor::SQLite, Motor::PostgreSQL }) {
        const char* nombre = motor == Motor::SQLite ? "sqlite" : "postgres";
        QTest::newRow(QByteArray(nombre) + " 2008") << int(motor) << medidas(MedidasDalVex());
        QTest::newRow(QByteArray(nombre) + " plan viejo")
            << int(motor) << medidas(MedidasDalVex::PlanViejo());
        QTest::newRow(QByteArray(nombre) + " otras medidas") << int(motor) << medidas(raras);
    }
}

// The comparison goes from the parts to the whole: columns and indexes of each expected table,
// then the list of tables, then the contents before and after a second build.
void TstDalVexTablas::baseNueva()
{
    VELMOR_MOTOR();
    QFETCH(MedidasDalVex, medidasPrueba);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("dalvex_prueba");
    MedidasDalVex m = medidasPrueba;
    // Has to be set before the build, which takes the titles of the old chart from this path.
    m.ficheroTitulos = ficheroTitulos(e);
    QVERIFY(CreaTablasDalVex(b, m));
    QVERIFY(e.cajas().cajas().isEmpty());

    const QList<Tabla> tablas = esperadas(m);
    QStringList nombres;
    // Names are compared in lower case on both sides, because PostgreSQL folds unquoted names
    // while SQLite keeps them as written.
    for (const Tabla& t : tablas) {
        nombres << t.nombre.toLower();
        // Each line holds name, type and width, so an account code of ten characters ends in 10.
        // The record key opens the list with width 0.
        QStringList columnas { t.clave.toLower() + " " + (motor == Motor::SQLite ? "INTEGER" : "bigint")
            + " 0" };
        for (const Col& c : t.campos)
            columnas << c.nombre.toLower() + " " + TipoColumna(motor, QLatin1Char(c.tipo)) + " "
                    + QString::number(c.tipo == 'T' ? c.ancho : 0);
        QCOMPARE(ColumnasDe(b, t.nombre), columnas);
        QStringList indices;
        for (const QString& i : t.indices)
            indices << i.toLower();
        // The result of IndicesDe is compared as it comes, so it has to be sorted already; the
        // expected lines are sorted here to match.
        indices.sort();
        QCOMPARE(IndicesDe(b, t.nombre), indices);
        // After the lower-case comparison, each field must also be found under the mixed-case
        // spelling of the layouts.
        for (const Col& c : t.campos)
            QVERIFY2(ExisteCampo(b, t.nombre, c.nombre), qPrintable(c.nombre));
    }
    // Starts from the tables the base really has, so an extra table fails the test just as a
    // missing one does.
    QStringList enBase = TablasDeBase(b);
    for (QString& t : enBase)
        t = t.toLower();
    enBase.sort();
    nombres.sort();
    QCOMPARE(enBase, nombres);

    // A second run over the built base changes nothing.
    const QStringList antes = ContenidoDe(b);
    // More lines than tables are required, so that the comparison of the two builds does not rest
    // on a nearly empty list.
    QVERIFY(antes.size() > tablas.size());
    QVERIFY(CreaTablasDalVex(b, m));
    QCOMPARE(ContenidoDe(b), antes);
    QVERIFY(e.cajas().cajas().isEmpty());
}

// A console application is enough, as the boxes are collected by the test environment. The moc
// include after it is needed because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstDalVexTablas)
#include "tst_dalvextablas.moc"
