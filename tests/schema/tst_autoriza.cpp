/*
 * Tests the permission check that runs before a program is launched, the creation of its tables
 * with their seed rows, and the change of straight quotes into angular ones in stored keys. The
 * permission cases are table driven: each row gives a user, a program and a script of dialog
 * answers, and the test compares the result of VerSiLanza() and the captions of the boxes shown.
 * The database tests build their own tables in a temporary session, and only builders() repeats
 * for each engine row.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunClaves.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "schema/FlsVelmor.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstAutoriza : public QObject {
    Q_OBJECT
private slots:
    void builders_data() { FilasMotor(); }
    void builders();
    void verSiLanza_data();
    void verSiLanza();
    void parametroVacio();
    void comillas_data();
    void comillas();
    void sustituyeComillas();
};

void TstAutoriza::comillas_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("despues");
    QTest::newRow("one pair") << "Total 'A'" << "Total «A»";
    QTest::newRow("two pairs") << "Total 'A' y 'B'" << "Total «A» y «B»";
    // Quotes are replaced by position, opening and closing in turn, without regard to words, so a
    // lone apostrophe becomes an opening mark.
    QTest::newRow("one quote") << "l'arbre" << "l«arbre";
    // The third quote opens a pair that is never closed; the text is not rejected or left as it
    // was.
    QTest::newRow("odd count") << "a 'b' c 'd" << "a «b» c «d";
    QTest::newRow("empty pair") << "''" << "«»";
    QTest::newRow("none") << "Mayor Propietario" << "Mayor Propietario";
}

void TstAutoriza::comillas()
{
    QFETCH(QString, antes);
    QFETCH(QString, despues);
    QCOMPARE(ClaveConComillasAngulares(antes), despues);
}

void TstAutoriza::sustituyeComillas()
{
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaSiFalta(b, "GranGuia", {{"Aplica", "text", 32, ""}, {"Empresa", "text", 32, ""}, {"Clave", "text", 100, ""},
                                             {"Cosa", "text", 64, ""}},
                             {{"GranGuia", "Aplica,Empresa,Clave", true}}));
    const QString ins = "INSERT INTO " + b.tabla("GranGuia") + " (Aplica, Empresa, Clave, Cosa) VALUES (?, ?, ?, ?)";
    QVERIFY(Ejecuta(b, ins, {"KUM", "E1", "Form 'X'", "1"}));
    QVERIFY(Ejecuta(b, ins, {"KUM", "E2", "Form 'X'", "2"}));
    // E2 now holds both forms of the key, so converting its first row would repeat the same
    // application, company and key. E1 has no such clash.
    QVERIFY(Ejecuta(b, ins, {"KUM", "E2", "Form «X»", "3"}));
    QVERIFY(SustituyeComillasGranGuia(b));
    // Looks a row up by Cosa, which stays fixed, because Clave is the value that changes.
    auto clave = [&](const char* emp, const char* cosa) {
        return ValorUnico(b, "SELECT Clave FROM " + b.tabla("GranGuia") + " WHERE Empresa = ? AND Cosa = ?",
                          {QString(emp), QString(cosa)})
            .toString();
    };
    QCOMPARE(clave("E1", "1"), QString("Form «X»"));
    QCOMPARE(clave("E2", "2"), QString("Form 'X'")); // its new form existed already
    // Once marked, later keys are left as they are.
    QVERIFY(Ejecuta(b, ins, {"KUM", "E3", "Otra 'Y'", "4"}));
    QVERIFY(SustituyeComillasGranGuia(b));
    QCOMPARE(clave("E3", "4"), QString("Otra 'Y'"));
    // The test inserts only KUM rows, so this one was written by SustituyeComillasGranGuia() as
    // its mark; the second call found it and added no other.
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("GranGuia") + " WHERE Aplica = 'Cualquiera'").toInt(), 1);
}

void TstAutoriza::builders()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaAplicaEmpresa(b));
    QVERIFY(CreaTablaAutoriza(b));
    QVERIFY(CreaTablaIdentif(b));
    QVERIFY(CreaTablaIdiomas(b));
    QCOMPARE(TamanoCampo(b, "AplicaEmpresa", "EXEName"), 32);
    QCOMPARE(TamanoCampo(b, "Autoriza", "AUT_KeyUsu"), 8);
    // The column holds the output of HashClave(), which is much longer than the password typed, so
    // it must not be narrowed to password size.
    QVERIFY(TamanoCampo(b, "Autoriza", "AUT_Pasw") >= 128);
    QCOMPARE(ValorUnico(b, "SELECT Nombre FROM " + b.tabla("Idiomas") + " WHERE Codigo = 'ES'").toString(),
             QString("ESPAÑOL"));
    // A seed row changed by a user keeps its value; a deleted one comes back.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Identif") + " SET TxIdentif = ? WHERE Identif = 'CL'", {QString("CLIENTES")}));
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Identif") + " WHERE Identif = 'PR'"));
    // Running the builder on an existing table must be harmless to user data: it adds seed rows
    // whose key is missing and does not overwrite those present.
    QVERIFY(CreaTablaIdentif(b));
    auto texto = [&](const char* k) {
        return ValorUnico(b, "SELECT TxIdentif FROM " + b.tabla("Identif") + " WHERE Identif = ?", {QString(k)}).toString();
    };
    QCOMPARE(texto("CL"), QString("CLIENTES"));
    QCOMPARE(texto("PR"), QString("PROVEEDOR"));
}

void TstAutoriza::verSiLanza_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QStringList>("guion");  // "t:text" typed, "si"/"no", "ok"
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QStringList>("titulos"); // captions of the boxes shown

    // JEFE has no row in Autoriza and is let through without a prompt.
    QTest::newRow("chief user") << "JEFE" << "Liquid" << QStringList{} << true << QStringList{};
    QTest::newRow("no permission") << "ANA" << "Liquid" << QStringList{"ok"} << false
                                   << QStringList{"Ese programa NO puede ser utilizado sin autorización"};
    // The chief user is matched with capitals and all, so Jefe is treated as an ordinary user
    // without permission.
    QTest::newRow("chief key is exact") << "Jefe" << "Liquid" << QStringList{"ok"} << false
                                        << QStringList{"Ese programa NO puede ser utilizado sin autorización"};
    // The stored program is FINCA, so names match without regard to case, and a permission with no
    // password launches without asking.
    QTest::newRow("no password, any case") << "ANA" << "finca" << QStringList{} << true << QStringList{};
    // Outer spaces and case are ignored: the text typed here is taken as CLAVE1.
    QTest::newRow("right password typed loosely") << "ANA" << "Propi" << QStringList{"t:  clave1 "} << true
                                                  << QStringList{};
    QTest::newRow("wrong, wrong, right")
        << "ANA" << "Propi" << QStringList{"t:x", "si", "t:y", "si", "t:CLAVE1"} << true
        << QStringList{"PASSWORD DIGITADO INCORRECTO", "PASSWORD DIGITADO INCORRECTO"};
    // An empty entry uses up a try like any other. The third failure changes the caption and
    // offers only OK, with no further chance.
    QTest::newRow("three wrong") << "ANA" << "Propi" << QStringList{"t:x", "si", "t:", "si", "t:z", "ok"} << false
                                 << QStringList{"PASSWORD DIGITADO INCORRECTO", "PASSWORD DIGITADO INCORRECTO",
                                                "PASSWORD INCORRECTO"};
    QTest::newRow("no after a wrong try") << "ANA" << "Propi" << QStringList{"t:x", "no"} << false
                                          << QStringList{"PASSWORD DIGITADO INCORRECTO"};
}

void TstAutoriza::verSiLanza()
{
    QFETCH(QString, usuario);
    QFETCH(QString, programa);
    QFETCH(QStringList, guion);
    QFETCH(bool, resultado);
    QFETCH(QStringList, titulos);
    ReiniciaEstadoPrueba();
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaAutoriza(b));
    const QString ins = "INSERT INTO " + b.tabla("Autoriza")
                        + " (AUT_Aplica, AUT_KeyEmp, AUT_KeyUsu, AUT_QuePgm, AUT_Pasw) VALUES (?, ?, ?, ?, ?)";
    QVERIFY(Ejecuta(b, ins, {QString("KUM"), QString("PRUEBA"), QString("ANA"), QString("FINCA"), QString("")}));
    QVERIFY(Ejecuta(b, ins, {QString("KUM"), QString("PRUEBA"), QString("ANA"), QString("Propi"), HashClave("CLAVE1")}));
    // Only the connection and the user are set; the application KUM and the company PRUEBA used in
    // the rows above come from the reset state.
    Estado().ConexionVelmor = b;
    Estado().KeyUsuActivo = usuario;
    // Turns the script of the data row into queued answers; for "t:" steps the text after the
    // prefix is typed untouched, spaces included.
    for (const QString& paso : guion) {
        if (paso.startsWith("t:"))
            e.cajas().teclea(paso.mid(2));
        else if (paso == "si")
            e.cajas().si();
        else if (paso == "no")
            e.cajas().no();
        else
            e.cajas().ok();
    }
    QCOMPARE(VerSiLanza(programa), resultado);
    QCOMPARE(e.cajas().pendientes(), 0);
    QStringList vistos;
    for (const Caja& c : e.cajas().cajas())
        vistos << c.titulo;
    QCOMPARE(vistos, titulos);
    // Passwords must be masked at each prompt, retries as well as the first.
    for (const Entrada& en : e.cajas().entradas())
        QVERIFY(en.oculta);
    if (titulos.contains("PASSWORD DIGITADO INCORRECTO")) {
        // Checks the first box only, where the count stands at 1 of 3.
        QCOMPARE(e.cajas().textos().first(),
                 QString("El Password indicado NO ES CORRECTO" + SaltosDeLinea(6) + "Lo ha intentado 1 vez y dispone de 3"
                         + SaltosDeLinea(6) + "¿Desea intentarlo otra vez?"));
    }
    if (titulos.contains("PASSWORD INCORRECTO"))
        QCOMPARE(e.cajas().textos().last(), QString("Anulada la ejecución de este programa,\r\npor error en el password "
                                                    "tras 3 intentos."));
    // The global state still refers to the connection of s, which is destroyed on return, so it is
    // reset while s is alive.
    ReiniciaEstadoPrueba();
}

void TstAutoriza::parametroVacio()
{
    ReiniciaEstadoPrueba();
    EntornoPrueba e;
    e.cajas().ok();
    // No session is opened in this test, so an empty program name has to be refused before the
    // Autoriza table is needed.
    QVERIFY(!VerSiLanza(""));
    QCOMPARE(e.cajas().textos(), QStringList{"ERROR PARAMETROS: VerSiLanza sin programa"});
    QCOMPARE(e.cajas().cajas().first().estilo, 16);
}

// The guiless main creates only a QCoreApplication, which is enough because the dialogs are
// answered from the script.
QTEST_GUILESS_MAIN(TstAutoriza)
#include "tst_autoriza.moc"
