/*
 * Tests two account functions on both engines: one creates an account by copying its counterpart
 * under a related ledger, the other shows an account's bank notes. Each test opens a fresh
 * accounting base through prepara and fills in the accounts it needs. The notes window is replaced
 * by a function that records each request in g_notas, so the test can inspect what would have been
 * shown.
 */
#include "EntornoPrueba.h"
#include "FixturaDalVex.h"
#include "SesionPrueba.h"
#include "accounting/FunCuentas.h"
#include "core/Estado.h"
#include "core/Recordset.h"
#include "core/Sql.h"

#include <QTest>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Returns an empty Base when a table cannot be created, so callers must check valida() before
// using it.
Base prepara(SesionPrueba& s)
{
    ReiniciaEstadoPrueba();
    const Base b = AbreDalVexPrueba(s);
    return CreaCuenta(b) && CreaRldMayor(b) ? b : Base();
}

// Shared by the tests through a plain function, so init() empties it before each one.
QList<NotasAMostrar> g_notas;
void anotaNotas(const NotasAMostrar& n) { g_notas << n; }

int cuentas(const Base& b) { return ValorUnico(b, "SELECT COUNT(*) FROM " + b.tabla("Cuenta")).toInt(); }

} // namespace

class TstCuentas : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        g_notas.clear();
        PonVentanaNotas(anotaNotas);
    }
    // Removes the recorder after each test, even a failed one, so it does not stay installed.
    void cleanup() { PonVentanaNotas(nullptr); }
    void mayorRelacionado_data() { FilasMotor(); }
    void mayorRelacionado();
    void notasBanco_data() { FilasMotor(); }
    void notasBanco();
};

void TstCuentas::mayorRelacionado()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("RldMayor") + " (MyorBase, MyorRela) VALUES (?, ?)", { "4000", "4009" }));
    // A related ledger whose base is NULL: 4019 is found in the table but leads to no account to
    // copy.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("RldMayor") + " (MyorBase, MyorRela) VALUES (?, ?)", { QVariant(), "4019" }));
    // Fills the optional columns too, so that the field-by-field comparison below has real values
    // to check.
    QVERIFY(Ejecuta(b,
        "INSERT INTO " + b.tabla("Cuenta")
            + " (CdCt, TxCt, SiNoMovtosProh, NotasBanco, Tpc1DeAmort, NomBanco, CtaBanco, Nif) VALUES (?, ?, ?, ?, ?, "
              "?, ?, ?)",
        { "400000000123", "SUMINISTROS LEVANTE SL", "N", "Pagar por transferencia", 12.5, "BANCO UNO",
            "00811234561234567890", "B12345678" }));

    // Exactly a title long: nothing read, false.
    QVERIFY(!AltaCtaDeMayorRelacionado("4009", 4));
    // Existing account: true, nothing added.
    QVERIFY(AltaCtaDeMayorRelacionado("400000000123", 4));
    QCOMPARE(cuentas(b), 1);
    // Copy of the base account with the same trailing digits.
    QVERIFY(AltaCtaDeMayorRelacionado("400900000123", 4));
    QCOMPARE(cuentas(b), 2);
    auto base = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Cuenta") + " WHERE CdCt = ?", { "400000000123" });
    auto copia = AbreRecordsetLectura(b, "SELECT * FROM " + b.tabla("Cuenta") + " WHERE CdCt = ?", { "400900000123" });
    QCOMPARE(copia->RecordCount(), 1);
    // Goes through the columns by name, so a column added to the table is covered without touching
    // the test. RECNO must differ and CdCt is skipped, since its value was already used to find
    // the copy.
    for (int i = 0; i < base->numCampos(); ++i) {
        const QString campo = base->nombreCampo(i);
        if (campo.compare("RECNO", Qt::CaseInsensitive) == 0)
            QVERIFY(copia->valor(campo) != base->valor(campo));
        else if (campo.compare("CdCt", Qt::CaseInsensitive) != 0)
            QCOMPARE(copia->valor(campo), base->valor(campo));
    }
    // No relation, relation without base, no base account.
    QVERIFY(!AltaCtaDeMayorRelacionado("430900000123", 4));
    QVERIFY(!AltaCtaDeMayorRelacionado("401900000123", 4));
    // 4009 does lead to 4000, but there is no account 400000000999 to copy.
    QVERIFY(!AltaCtaDeMayorRelacionado("400900000999", 4));
    QCOMPARE(cuentas(b), 2);
    // The base code as stored, blanks and all, before the trailing digits.
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("RldMayor") + " (MyorBase, MyorRela) VALUES (?, ?)", { "400 ", "4029" }));
    QVERIFY(Ejecuta(b, "INSERT INTO " + b.tabla("Cuenta") + " (CdCt, TxCt) VALUES (?, ?)", { "400 00000123", "CON BLANCO" }));
    // 4029 leads to "400 ", and adding the trailing 00000123 gives "400 00000123". Trimming the
    // blank would look for "40000000123" and find nothing.
    QVERIFY(AltaCtaDeMayorRelacionado("402900000123", 4));
    QCOMPARE(ValorUnico(b, "SELECT TxCt FROM " + b.tabla("Cuenta") + " WHERE CdCt = ?", { "402900000123" }).toString(),
        QString("CON BLANCO"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstCuentas::notasBanco()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    const Base b = prepara(s);
    QVERIFY(b.valida());
    QVERIFY(AnadeCuenta(b, "572000000001", "BANCO", "N", "Oficina 12\r\nGestor: Ana"));
    // NULL notes still open the window, with an empty text.
    QVERIFY(AnadeCuenta(b, "572000000002", "CAJA", "N", QVariant()));

    QVERIFY(MuestraNotasBanco("572000000001", "Cualquiera"));
    QVERIFY(MuestraNotasBanco("572000000002", "Cualquiera"));
    QCOMPARE(g_notas.size(), 2);
    QCOMPARE(g_notas[0].QuienMeLlama, QString("Cualquiera"));
    QVERIFY(g_notas[0].TextoNotasFijo);
    QCOMPARE(g_notas[0].txtNotas, QString("Oficina 12\r\nGestor: Ana"));
    QCOMPARE(g_notas[0].caption, QString("Notas de la Cuenta <572000000001>"));
    QCOMPARE(g_notas[1].txtNotas, QString());
    QVERIFY(g_notas[1].TextoNotasFijo);

    e.cajas().ok();
    // A missing account also returns true, but it gives an informative box and no window, so the
    // recorded requests stay at two.
    QVERIFY(MuestraNotasBanco("572000000009", "Cualquiera"));
    QCOMPARE(g_notas.size(), 2);
    const Caja& k = e.cajas().cajas().at(0);
    QCOMPARE(k.titulo, QString("No existe Cuenta <572000000009>"));
    QCOMPARE(k.texto, SaltosDeLinea(6) + "No existe Cuenta <572000000009>" + SaltosDeLinea(5));
    QCOMPARE(k.estilo, int(vbInformation));
}

QTEST_MAIN(TstCuentas)
#include "tst_cuentas.moc"
