/*
 * Checks the companies and the chief user that the builders seed in a new base, and that running
 * them again never overwrites edited rows. Companies are read back by key through empresa(), and
 * passwords are checked by verifying them against the stored hash. The system company's password
 * comes from an installation setting, which must be saved before the table is built because it is
 * read while seeding.
 */
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "core/FunAutoriza.h"
#include "core/FunClaves.h"
#include "core/FunTablas.h"
#include "core/Recordset.h"
#include "core/Sql.h"
#include "platform/Registro.h"
#include "schema/FlsEmpresas.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

class TstEmpresas : public QObject {
    Q_OBJECT
private slots:
    void empresasPorDefecto_data() { FilasMotor(); }
    void empresasPorDefecto();
    void empresaExistenteNoCambia_data() { FilasMotor(); }
    void empresaExistenteNoCambia();
    void segundaRechazadaQuedaLaPrimera_data() { FilasMotor(); }
    void segundaRechazadaQuedaLaPrimera();
    void paswInicialSystem_data();
    void paswInicialSystem();
    void usuarioJefe_data() { FilasMotor(); }
    void usuarioJefe();
};

namespace {

// Gives a recordset with no rows when the key is unknown, so callers check RecordCount() to tell a
// missing company from a present one. The key is matched whatever its case: "prueba" finds PRUEBA.
std::unique_ptr<RsLectura> empresa(const Base& b, const QString& clave)
{
    return AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Nw_Empresas") + " WHERE EM_KeyEmp = ?", {clave});
}

} // namespace

void TstEmpresas::empresasPorDefecto()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaNw_Empresas(b));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Nw_Empresas")).toInt(), 2);
    QCOMPARE(TamanoCampo(b, "Nw_Empresas", "EM_KeyEmp"), 6);
    // The column must take the whole text of an Argon2 hash, with its parameters, salt and digest;
    // a shorter one could cut it, and it would no longer verify.
    QVERIFY(TamanoCampo(b, "Nw_Empresas", "EM_Pasw") >= 128);
    QCOMPARE(TamanoCampo(b, "Nw_Empresas", "EM_TxAbr1"), 8);

    auto p = empresa(b, "prueba");
    QVERIFY(p && p->RecordCount() == 1);
    QCOMPARE(p->texto("EM_KeyEmp"), QString("PRUEBA"));
    QCOMPARE(p->entero("EM_MesDIni"), 1);
    QCOMPARE(p->fecha("EM_FeIns"), QDate::currentDate());
    QCOMPARE(p->texto("EM_Pasw"), QString());
    // Only the joined text is compared: the name is longer than the 8 characters of EM_TxAbr1 and
    // runs on into EM_TxAbr2.
    QCOMPARE(p->texto("EM_TxAbr1") + p->texto("EM_TxAbr2"), QString("PRUEBAS.L."));
    QCOMPARE(p->texto("EM_Nif"), QString("P0000001H"));
    QCOMPARE(p->texto("EM_CdPais"), QString("ES"));
    auto y = empresa(b, "SYSTEM");
    QVERIFY(y && y->RecordCount() == 1);
    QCOMPARE(y->texto("EM_TxAbr1"), QString("SYS"));
    QCOMPARE(y->texto("EM_TxAbr2"), QString("TEM"));
    QCOMPARE(y->texto("EM_Nif"), QString("S0000001H"));
    QCOMPARE(y->fecha("EM_FeIns"), QDate::currentDate());
    // No initial password installed: the system company has none.
    QCOMPARE(y->texto("EM_Pasw"), QString());

    // The key is unique, whatever its case.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Nw_Empresas") + " (EM_KeyEmp) VALUES (?)", {QString("System")}));
}

void TstEmpresas::empresaExistenteNoCambia()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaNw_Empresas(b));
    // The new values all differ from the seeded ones (month 1, today's date), so any rewrite by
    // the calls below would show.
    QVERIFY(Ejecuta(b,
                    "UPDATE " + b.tabla("Nw_Empresas")
                        + " SET EM_MesDIni = 7, EM_FeIns = ?, EM_TxAbr1 = ? "
                          "WHERE EM_KeyEmp = 'PRUEBA'",
                    {QDate(2001, 2, 3), QString("OTRA")}));
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Nw_Empresas") + " WHERE EM_KeyEmp = 'SYSTEM'"));
    // The check of every opening: the table exists, the missing company comes back.
    QVERIFY(AltaEmpresasPorDefecto(b));
    QVERIFY(CreaTablaNw_Empresas(b));
    QCOMPARE(ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Nw_Empresas")).toInt(), 2);
    auto p = empresa(b, "PRUEBA");
    QCOMPARE(p->entero("EM_MesDIni"), 7);
    QCOMPARE(p->fecha("EM_FeIns"), QDate(2001, 2, 3));
    QCOMPARE(p->texto("EM_TxAbr1"), QString("OTRA"));
    // The restored company is dated today, as a new one, while PRUEBA keeps its 2001 date.
    QCOMPARE(empresa(b, "SYSTEM")->fecha("EM_FeIns"), QDate::currentDate());
}

// The companies are saved one by one: when the base refuses the second, the first stays.
void TstEmpresas::segundaRechazadaQuedaLaPrimera()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaNw_Empresas(b));
    // Both seeded companies must go first; otherwise AltaEmpresasPorDefecto would find them and
    // have nothing to insert.
    QVERIFY(Ejecuta(b, "DELETE FROM " + b.tabla("Nw_Empresas")));
    // Another company holds the system company's tax id under a unique index.
    QVERIFY(CreaIndice(b, "Nw_Empresas", "PorNif", "EM_Nif", true));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Nw_Empresas") + " (EM_KeyEmp, EM_Nif) VALUES ('OTRA', 'S0000001H')"));
    QVERIFY(!AltaEmpresasPorDefecto(b));
    // PRUEBA is saved before SYSTEM is refused. One transaction around both would undo it and give
    // 0 here.
    QCOMPARE(empresa(b, "PRUEBA")->RecordCount(), 1);
    QCOMPARE(empresa(b, "SYSTEM")->RecordCount(), 0);
}

void TstEmpresas::paswInicialSystem_data()
{
    QTest::addColumn<QString>("ajuste"); // value of the installation setting; "hash:x" = stored form of x
    QTest::addColumn<QString>("tecleado");
    QTest::newRow("stored form") << "hash:CLAVE1"
                                 << "CLAVE1";
    // A clear value is stored as every company password: hashed in capitals.
    QTest::newRow("clear value is hashed") << "otra1"
                                           << "OTRA1";
}

void TstEmpresas::paswInicialSystem()
{
    QFETCH(QString, ajuste);
    QFETCH(QString, tecleado);
    EntornoPrueba e;
    SesionPrueba s(e, Motor::SQLite);
    Base b = s.base("velmor");
    // The data row cannot hold a ready hash, so "hash:CLAVE1" is turned into one here; mid(5)
    // skips the five characters of "hash:".
    const QString valor = ajuste.startsWith("hash:") ? HashClave(ajuste.mid(5)) : ajuste;
    QVERIFY(SaveSetting("Velmor", "Instalacion", "PaswInicialSystem", valor));
    QVERIFY(CreaTablaNw_Empresas(b));
    const QString guardada = empresa(b, "SYSTEM")->texto("EM_Pasw");
    QVERIFY(guardada.startsWith("$argon2"));
    QVERIFY(!guardada.contains(tecleado));
    // Verified and not compared as text: an Argon2 hash carries its own salt, so the same password
    // gives a different text each time it is hashed.
    QVERIFY(VerificaClave(tecleado, guardada));
    QVERIFY(!VerificaClave("mala", guardada));
    // The setting is for the system company alone.
    QCOMPARE(empresa(b, "PRUEBA")->texto("EM_Pasw"), QString());

    // Outside the tests, new hashes carry Argon2id's interactive work factor.
    PonCosteMinimoDeClaves(false);
    const QString programa = HashClave(tecleado);
    // The low cost is put back before any check, because a failed one returns at once and would
    // leave the slow setting on for the tests that follow.
    PonCosteMinimoDeClaves(true);
    // m is in KiB, so 65536 is 64 MiB, and t=2 means two passes.
    QVERIFY2(programa.startsWith("$argon2id$v=19$m=65536,t=2,"), qPrintable(programa));
    // Verifies even with the low cost back on, since the work factor is read from the hash itself.
    QVERIFY(VerificaClave(tecleado, programa));
}

void TstEmpresas::usuarioJefe()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    Base b = s.base("velmor");
    QVERIFY(CreaTablaUsuarios(b));
    QCOMPARE(TamanoCampo(b, "Usuarios", "USU_KeyUsu"), 8);
    QVERIFY(TamanoCampo(b, "Usuarios", "USU_Pasw") >= 128);
    auto rs = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Usuarios"));
    QVERIFY(rs && rs->RecordCount() == 1);
    QCOMPARE(rs->texto("USU_KeyUsu"), UsuarioJefe());
    QCOMPARE(rs->texto("USU_TxUsu"), QString("USUARIO JEFE"));
    QCOMPARE(rs->texto("USU_Pasw"), QString());
    QCOMPARE(rs->texto("USU_Nivel"), QString("0"));
    // Refused because the chief user already holds this key in another case.
    QVERIFY(!Ejecuta(b, "INSERT INTO " + b.tabla("Usuarios") + " (USU_KeyUsu) VALUES (?)", {QString("jefe")}));
    // A changed chief user stays as it is when the builder runs again.
    QVERIFY(Ejecuta(b, "UPDATE " + b.tabla("Usuarios") + " SET USU_TxUsu = ?", {QString("ANA")}));
    QVERIFY(CreaTablaUsuarios(b));
    // Neither this query nor the UPDATE needs a WHERE while the chief user is the only row, as
    // checked above.
    QCOMPARE(ValorUnico(b, "SELECT USU_TxUsu FROM " + b.tabla("Usuarios")).toString(), QString("ANA"));
}

QTEST_GUILESS_MAIN(TstEmpresas)
#include "tst_empresas.moc"
