/*
 * Checks the built-in list of towns of province 46 and the code that writes it to the database.
 * The list is tested first on its own, as plain text entries made of a five-digit code followed by
 * a name. The other tests create the tables in a fresh session and then call
 * GeneraMunicipiosProvincia46, with the built-in list or a short one of their own. They check that
 * it writes only when the province has no towns, that repeated or refused entries do not stop it,
 * and that its message boxes wait until no transaction is open.
 */
#include "CajasEnTransaccion.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "schema/FlsMunicipios.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

// Qt Test runs a slot once per row of the _data slot with the same name. listaIncorporada has none
// because it needs no engine.
class TstMunicipios : public QObject {
    Q_OBJECT
private slots:
    void listaIncorporada();
    void tablas_data() { FilasMotor(); }
    void tablas();
    void generaProvinciaVacia_data() { FilasMotor(); }
    void generaProvinciaVacia();
    void provinciaConPueblos_data();
    void provinciaConPueblos();
    void entradaRepetidaOFallida_data() { FilasMotor(); }
    void entradaRepetidaOFallida();
    void avisosTrasLaTransaccion_data() { FilasMotor(); }
    void avisosTrasLaTransaccion();
};

namespace {

int pueblos46(const Base& b)
{
    return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Municipios") + " WHERE CdPais = 'ES' AND CdProvi = '46'")
        .toInt();
}

// Sets only the key and name columns; CdZona and ReExpedicion are left to the table's defaults.
bool anadePueblo(const Base& b, const QString& pais, const QString& provi, const QString& cd, const QString& tx)
{
    return Ejecuta(b, "INSERT INTO " + b.tabla("Municipios") + " (CdPais, CdProvi, CdMuni, TxMuni) VALUES (?, ?, ?, ?)",
                   {pais, provi, cd, tx});
}

} // namespace

void TstMunicipios::listaIncorporada()
{
    const QStringList l = MunicipiosProvincia46();
    QVERIFY(l.size() > 500);
    QSet<QString> distintas;
    for (const QString& e : l) {
        // Five digits plus a name of 1 to 50 characters, hence more than 5 and at most 55.
        QVERIFY2(e.size() > 5 && e.size() <= 55 && e.startsWith("46"), qPrintable(e));
        bool numero = false;
        e.left(5).toInt(&numero);
        QVERIFY2(numero, qPrintable(e));
        QVERIFY2(e == e.toUpper() && !e.contains('\''), qPrintable(e));
        // Whole entries must be distinct. A code or a name alone may repeat, as the two maps below
        // show.
        distintas.insert(e);
    }
    QCOMPARE(distintas.size(), l.size());
    // The built-in list is short of localities: its figures stay below those wanted.
    QMap<QString, QSet<QString>> porCodigo;
    // The inverse of porCodigo. An entry such as 46012PINEDO adds PINEDO under 46012 in one map
    // and 46012 under PINEDO in the other.
    QMap<QString, QSet<QString>> porNombre;
    qsizetype masLargo = 0;
    for (const QString& e : l) {
        porCodigo[e.left(5)].insert(e.mid(5));
        porNombre[e.mid(5)].insert(e.left(5));
        masLargo = std::max(masLargo, e.size() - 5);
    }
    qsizetype masCompartido = 0;
    for (const auto& nombres : porCodigo)
        masCompartido = std::max(masCompartido, nombres.size());
    // Names found under more than one code. QMap iterates in key order, so the list comes out
    // sorted.
    QStringList variosCodigos;
    for (auto it = porNombre.cbegin(); it != porNombre.cend(); ++it)
        if (it.value().size() > 1)
            variosCodigos << it.key();
    QCOMPARE(porNombre.value("VALENCIA").size(), 27);
    // Each QEXPECT_FAIL covers only the comparison right after it, and Continue lets the test go
    // on. If that comparison starts to match, Qt Test reports an unexpected pass, which counts as
    // a failure, so the mark has to go when the list reaches the figure.
    QEXPECT_FAIL("", "547 localities built in", Continue);
    QCOMPARE(l.size(), 594);
    QEXPECT_FAIL("", "295 codes built in", Continue);
    QCOMPARE(porCodigo.size(), 299);
    QEXPECT_FAIL("", "a code serves 15 at most", Continue);
    QCOMPARE(masCompartido, 16);
    QEXPECT_FAIL("", "the longest name has 29 characters", Continue);
    QCOMPARE(masLargo, 33);
    QEXPECT_FAIL("", "44 other names under several codes", Continue);
    QCOMPARE(variosCodigos, QStringList{"VALENCIA"});
    // The city under its 27 codes, then its three special codes, then the other localities.
    for (int i = 0; i < 27; ++i)
        QCOMPARE(l.at(i), QString::number(46001 + i) + "VALENCIA");
    // The city fills positions 0 to 26, so position 27 is the first entry after it.
    QCOMPARE(l.mid(27, 4), (QStringList{"46070VALENCIA-CORREOS Y TELEGRAFOS", "46071VALENCIA-ORGANISMO OFICIAL",
                                        "46080VALENCIA-APARTADOS Y LISTA", "46140ADEMUZ"}));
    QCOMPARE(l.last(), QString("46669SENYERA"));
    // An apostrophe is written as a full stop; a locality may name its municipality.
    for (const char* e : {"46183L.ELIANA", "46529CANET D.EN BERENGUER", "46980CAMPAMENTO (PATERNA)"})
        QVERIFY2(l.contains(e), e);
}

void TstMunicipios::tablas()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaMunicipios(b));
    QVERIFY(CreaTablaTblZonas(b));
    QCOMPARE(TamanoCampo(b, "Municipios", "CdMuni"), 5);
    QCOMPARE(TamanoCampo(b, "Municipios", "CdZona"), 2);
    QCOMPARE(TamanoCampo(b, "TblZonas", "ZO_TxZona"), 40);
    QVERIFY(ExisteCampo(b, "Municipios", "ReExpedicion"));
    // Creating the tables leaves them empty; the towns are written by a separate call.
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Municipios")).toInt(), 0);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("TblZonas")).toInt(), 0);
    // Several towns may share a postal code; zone codes are unique.
    QVERIFY(anadePueblo(b, "ES", "46", "46012", "PINEDO"));
    QVERIFY(anadePueblo(b, "ES", "46", "46012", "PINEDO"));
    const QString zona = "INSERT INTO " + b.tabla("TblZonas") + " (ZO_Codigo, ZO_TxZona) VALUES (?, ?)";
    QVERIFY(Ejecuta(b, zona, {QString("01"), QString("HUERTA")}));
    QVERIFY(!Ejecuta(b, zona, {QString("01"), QString("COSTA")}));
}

void TstMunicipios::generaProvinciaVacia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaMunicipios(b));
    const QStringList lista = MunicipiosProvincia46();
    QElapsedTimer reloj;
    // The time is only reported, with no limit that could fail the test on a slow machine.
    reloj.start();
    QVERIFY(GeneraMunicipiosProvincia46(b));
    qInfo("%lld towns written in %lld ms", qlonglong(lista.size()), reloj.elapsed());
    // A box would mean that the built-in list has a repeated entry.
    QCOMPARE(e.cajas().cajas().size(), 0);
    QCOMPARE(pueblos46(b), int(lista.size()));
    // These columns are not in the list. The filter also rules out Null, since a Null CdZona is
    // not equal to empty text and would lower the count.
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Municipios")
                               + " WHERE ReExpedicion = 0 AND CdZona = '' AND CdPais = 'ES' AND CdProvi = '46'")
                 .toInt(),
             int(lista.size()));
    // Rows in list order, code and name split; a shared postal code gives several towns.
    auto rs = AbreRecordsetLectura(b, "SELECT CdMuni, TxMuni FROM " + b.tabla("Municipios") + " ORDER BY RECNO");
    QVERIFY(rs);
    QStringList leidas;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        leidas << rs->texto("CdMuni") + rs->texto("TxMuni");
    // Joining code and name again must rebuild each entry, so one comparison covers the split, the
    // order and the number of rows.
    QCOMPARE(leidas, lista);
    const QString primero = lista.first().left(5);
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Municipios") + " WHERE CdMuni = ?", {primero}).toInt(),
             int(lista.filter(QRegularExpression("^" + primero)).size()));
    const int compartido = ValorUnico(b, "SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM " + b.tabla("Municipios")
                                             + " GROUP BY CdMuni) c")
                               .toInt();
    QVERIFY(compartido > 1);

    // Once the province has towns nothing more is written; emptied, it is written again in full.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Municipios") + " WHERE RECNO > (SELECT MIN(RECNO) FROM "
                           + b.tabla("Municipios") + ")"));
    // Only the row with the lowest RECNO is left. The call still returns true: finding towns
    // already there counts as success, not as an error.
    QVERIFY(GeneraMunicipiosProvincia46(b));
    QCOMPARE(pueblos46(b), 1);
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Municipios")));
    QVERIFY(GeneraMunicipiosProvincia46(b));
    QCOMPARE(pueblos46(b), int(lista.size()));
}

void TstMunicipios::provinciaConPueblos_data()
{
    // Four cases on two engines. Both country and province must match for the province to count as
    // filled, and the country is matched without regard to case.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("pais");
    QTest::addColumn<QString>("provi");
    QTest::addColumn<bool>("escribe");
    for (const auto& [nombre, motor] :
         {std::pair{"sqlite", Motor::SQLite}, std::pair{"postgres", Motor::PostgreSQL}}) {
        QTest::addRow("%s: one town of 46", nombre) << int(motor) << "ES"
                                                    << "46" << false;
        QTest::addRow("%s: key in other case", nombre) << int(motor) << "es"
                                                       << "46" << false;
        QTest::addRow("%s: other province", nombre) << int(motor) << "ES"
                                                    << "03" << true;
        QTest::addRow("%s: 46 of other country", nombre) << int(motor) << "FR"
                                                         << "46" << true;
    }
}

void TstMunicipios::provinciaConPueblos()
{
    VELMOR_MOTOR();
    QFETCH(QString, pais);
    QFETCH(QString, provi);
    QFETCH(bool, escribe);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaMunicipios(b));
    // The code 46999 is used even for province 03, so the decision has to rest on CdPais and
    // CdProvi and not on the first digits of the code.
    QVERIFY(anadePueblo(b, pais, provi, "46999", "MI PUEBLO"));
    QVERIFY(GeneraMunicipiosProvincia46(b, {"46001VALÈNCIA", "46012PINEDO"}));
    // The town already there plus the two of the short list make 3; when nothing is written it
    // stays alone.
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Municipios")).toInt(), escribe ? 3 : 1);
}

void TstMunicipios::entradaRepetidaOFallida()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaMunicipios(b));
    // The second entry repeats the first (other case); the third is too long and is refused.
    const QStringList lista{"46001VALÈNCIA", "46001valÈncia", "46002" + QString(51, 'X'), "46012PINEDO"};
    e.cajas().ok();
    QVERIFY(GeneraMunicipiosProvincia46(b, lista));
    // The number is the entry's position counted from 1, in three digits. The name of 51
    // characters is left out with no box of its own.
    QCOMPARE(e.cajas().textos(), QStringList{"¿Que pasa con «002» «46001valÈncia» ??"});
    QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
    auto rs = AbreRecordsetLectura(b, "SELECT CdMuni, TxMuni FROM " + b.tabla("Municipios") + " ORDER BY RECNO");
    QVERIFY(rs);
    QStringList leidas;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        leidas << rs->texto("CdMuni") + rs->texto("TxMuni");
    // Entries after a refused one are still written. On PostgreSQL a failed statement blocks the
    // rest of an open transaction, so a refusal has to be contained for PINEDO to arrive.
    QCOMPARE(leidas, (QStringList{"46001VALÈNCIA", "46012PINEDO"}));
}

void TstMunicipios::avisosTrasLaTransaccion()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaMunicipios(b));
    // Has to exist before the first call, since it notes the transaction depth at which each box
    // appears.
    CajasEnTransaccion vigia(e.cajas(), s.sesion());
    const QStringList lista { "46001VALÈNCIA", "46001valÈncia", "46012PINEDO", "46012pinedo" };
    const QStringList avisos { "¿Que pasa con «002» «46001valÈncia» ??",
        "¿Que pasa con «004» «46012pinedo» ??" };
    e.cajas().ok().ok();
    QVERIFY(GeneraMunicipiosProvincia46(b, lista));
    QCOMPARE(e.cajas().textos(), avisos);
    QCOMPARE(vigia.dentro(), QStringList());
    QCOMPARE(pueblos46(b), 2);

    // Inside the caller's transaction the boxes wait for it to end, whichever way.
    for (const bool confirma : { false, true }) {
        e.cajas().limpia();
        {
            Transaccion t(b.sesion());
            QVERIFY(t.activa());
            // Empties the province within the transaction; with towns present the call would write
            // nothing and give no warnings.
            QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Municipios")));
            // The answers are prepared here although the boxes are shown only after the block
            // ends.
            e.cajas().ok().ok();
            QVERIFY(GeneraMunicipiosProvincia46(b, lista));
            QCOMPARE(e.cajas().cajas().size(), 0);
            if (confirma)
                QVERIFY(t.confirma());
        }
        // The closing brace has destroyed the transaction, which undoes its work unless it was
        // confirmed. The boxes appear in both cases.
        QCOMPARE(e.cajas().textos(), avisos);
        QCOMPARE(e.cajas().pendientes(), 0);
        // Two rows either way: undone, the earlier two are back; confirmed, the two just written
        // replace them.
        QCOMPARE(pueblos46(b), 2);
    }
    QCOMPARE(vigia.dentro(), QStringList());
    // Two boxes in each of three runs, one direct and two in the loop, make six, all shown at
    // depth 0.
    QCOMPARE(vigia.profundidades(), QList<int>(6, 0));
}

QTEST_GUILESS_MAIN(TstMunicipios)
#include "tst_municipios.moc"
