/*
 * Exercises the functions behind a company record: checking the typed data, saving it, reading it
 * back, looking up its tax id and filtering keystrokes. The database tests each build their own
 * EntornoPrueba and SesionPrueba and open a workstation before touching data, so no test relies on
 * rows left by another. Saving is checked by reading the tables as well as through LeeEmpresa, and
 * message boxes are collected by the environment, where the tests compare or count them. The two
 * keystroke tests need no database and call the filters directly.
 */
#include "PuestoPrueba.h"
#include "core/FunClaves.h"
#include "core/Recordset.h"
#include "schema/FunEmpresas.h"

using namespace velmor;
using namespace velmor::prueba;

class TstFunEmpresas : public QObject
{
    Q_OBJECT
private slots:
    void grabaYClaves_data() { FilasMotor(); }
    void grabaYClaves();
    void validacion_data();
    void validacion();
    void directorio_data() { FilasMotor(); }
    void directorio();
    void teclaClave_data();
    void teclaClave();
    void teclaPasw_data();
    void teclaPasw();
};

namespace
{

// Reads the stored column directly, without going through LeeEmpresa. Null and empty text both
// come out equal to QString(), so a comparison with it means "no password" without telling which
// of the two is stored.
QString paswDe(const QString& clave)
{
    const Base& b = Estado().ConexionVelmor;
    return ValorUnico(b, "SELECT EM_Pasw FROM " + b.tabla("Nw_Empresas") + " WHERE EM_KeyEmp = ?", { clave })
        .toString();
}

// The fields are filled by position: key, country, tax id, two abbreviations, then the password
// and its repetition. Changing the order of DatosEmpresa would shift these values with no compile
// error, since they are all text.
DatosEmpresa acme(const QString& pasw1, const QString& pasw2)
{
    return { "ACME", "ES", "12345678Z", "ACME", "ADMON", pasw1, pasw2 };
}

// The company saved from the window that shows it as stored.
bool graba(const DatosEmpresa& d)
{
    // The row is read again at each call, so a save always receives the state left by the one
    // before. For a key with no row LeeEmpresa gives an empty optional, the same thing the first
    // save of a new company passes as std::nullopt.
    return GrabaEmpresa(d, LeeEmpresa(d.clave)).grabada;
}

} // namespace

void TstFunEmpresas::grabaYClaves()
{
    // Has to come first: it provides the engine of the current data row as motor, which
    // SesionPrueba takes below.
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    QVERIFY(AltaNif("ES", "12345678Z", "ACME SL"));

    // New company with untouched password boxes: no password, first month 1.
    QVERIFY(GrabaEmpresa(acme(PaswSinCambio(), PaswSinCambio()), std::nullopt).grabada);
    // PaswSinCambio is a marker and must not be stored as if it were a typed password.
    QCOMPARE(paswDe("ACME"), QString());
    QCOMPARE(CuentaFilas("Nw_Empresas", "EM_KeyEmp = ? AND EM_MesDIni = 1", { "ACME" }), 1);
    const auto fila = LeeEmpresa("ACME");
    QVERIFY(fila);
    QCOMPARE(fila->abr2, QString("ADMON"));

    // Saving twice adds one application row only.
    QVERIFY(graba(acme(PaswSinCambio(), PaswSinCambio())));
    QCOMPARE(CuentaFilas("AplicaEmpresa", "Empresa = ?", { "ACME" }), 1);
    // The same single row, now narrowed by application and program name, shows what that row holds
    // and not just that there is one.
    QCOMPARE(CuentaFilas(
                 "AplicaEmpresa", "Aplica = ? AND Empresa = ? AND EXEName = ?", { "KUM", "ACME", "velmor" }),
        1);

    // A password is kept only as a salted hash of it in capitals.
    QVERIFY(graba(acme("abc1", "abc1")));
    // Kept for the later comparisons: an untouched save must leave this exact text, and a new save
    // of the same password must change it.
    const QString hash = paswDe("ACME");
    QVERIFY(hash.startsWith("$argon2"));
    QVERIFY(!hash.contains("abc1", Qt::CaseInsensitive));
    // The password goes in as abc1 but only ABC1 verifies. Capitals are applied when saving and
    // not inside VerificaClave, so a caller has to pass the text already in capitals.
    QVERIFY(VerificaClave("ABC1", hash));
    QVERIFY(!VerificaClave("abc1", hash));
    QVERIFY(graba(acme(PaswSinCambio(), PaswSinCambio())));
    QCOMPARE(paswDe("ACME"), hash);
    // Setting it again gives a fresh salt.
    QVERIFY(graba(acme("ABC1", "ABC1")));
    QVERIFY(paswDe("ACME") != hash);
    QVERIFY(VerificaClave("ABC1", paswDe("ACME")));
    // Emptied boxes remove it.
    QVERIFY(graba(acme("", "")));
    QCOMPARE(paswDe("ACME"), QString());
    // None of the saves above, including the one that removes the password, shows a message box.
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFunEmpresas::validacion_data()
{
    // The engine is a column here because the cases are crossed with it: 9 cases on 2 engines give
    // 18 rows.
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QStringList>("datos");
    QTest::addColumn<int>("caja");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("estilo");
    // One case per rule. The data follow the order of DatosEmpresa, and caja is the box the check
    // must return. An empty title means that no box may appear; a title of * means that one box
    // appears but its wording is not compared. A malformed tax id answers with the country box,
    // while a missing or unknown one answers with the tax id box.
    const struct {
        const char* nombre;
        QStringList datos;
        CajaEmpresa caja;
        const char* titulo;
        const char* texto;
        int estilo;
    } casos[] = {
        { "sin clave", { "", "ES", "12345678Z", "A", "B", "", "" }, CajaEmpresa::Clave,
            "No se ha Digitado el Código de la Empresa", "Indicar Código", vbExclamation },
        { "sin pais", { "ACME", "", "12345678Z", "A", "B", "", "" }, CajaEmpresa::Pais,
            "Indicar Pais de la Empresa", "Indicar Código del Pais", vbInformation },
        { "pais inexistente", { "ACME", "ZZ", "12345678Z", "A", "B", "", "" }, CajaEmpresa::Pais,
            "Código de Pais Inexistente", "El Código del Pais indicado, NO existe", vbInformation },
        { "sin nif", { "ACME", "ES", "", "A", "B", "", "" }, CajaEmpresa::Nif, "Indicar el Nif de la Empresa",
            "Indicar el Nif de la Empresa", vbInformation },
        { "nif fuera del directorio", { "ACME", "ES", "11111111H", "A", "B", "", "" }, CajaEmpresa::Nif,
            "Nif Inexistente", "El Nif indicado, NO existe. Proceder a su alta.", vbInformation },
        { "nif erróneo", { "ACME", "ES", "12345678A", "A", "B", "", "" }, CajaEmpresa::Pais, "*", "*", 0 },
        { "sin abreviatura", { "ACME", "ES", "12345678Z", "A", "", "", "" }, CajaEmpresa::Abrev,
            "Sin Nombre Abreviado", "Indicar Nombre Abreviado\r\npara los Listados.", vbInformation },
        { "claves distintas", { "ACME", "ES", "12345678Z", "A", "B", "X1", "X2" }, CajaEmpresa::Pasw,
            "Passwords Diferentes", "Password 1º y 2º Diferentes", vbInformation },
        { "todo bien", { "ACME", "ES", "12345678Z", "A", "B", "X1", "X1" }, CajaEmpresa::Ninguna, "", "", 0 },
    };
    for (int m : { int(Motor::SQLite), int(Motor::PostgreSQL) })
        for (const auto& c : casos)
            QTest::newRow(qPrintable(QString(c.nombre) + (m == int(Motor::SQLite) ? " sqlite" : " postgres")))
                << m << c.datos << int(c.caja) << QString(c.titulo) << QString(c.texto) << c.estilo;
}

void TstFunEmpresas::validacion()
{
    VELMOR_MOTOR();
    QFETCH(QStringList, datos);
    QFETCH(int, caja);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    QFETCH(int, estilo);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    QVERIFY(AltaNif("ES", "12345678Z", "ACME SL"));
    // The answer to an expected box is prepared before the call that shows it. The valid case
    // prepares none, as it must ask nothing.
    if (!titulo.isEmpty())
        e.cajas().ok();
    const DatosEmpresa d { datos[0], datos[1], datos[2], datos[3], datos[4], datos[5], datos[6] };
    QCOMPARE(int(ValidaDatosEmpresa(d)), caja);
    if (titulo.isEmpty()) {
        QVERIFY(e.cajas().cajas().isEmpty());
        return;
    }
    // Exactly one box: the check stops at the first rule broken and does not pile up messages.
    QCOMPARE(e.cajas().cajas().size(), 1);
    if (titulo == "*")
        return; // the tax-id check's own message
    const Caja& c = e.cajas().cajas().at(0);
    QCOMPARE(c.titulo, titulo);
    // The message is shown with four line breaks before it and three after, so the table holds
    // just the bare text.
    QCOMPARE(c.texto, SaltosDeLinea(4) + texto + SaltosDeLinea(3));
    QCOMPARE(c.estilo, estilo);
}

void TstFunEmpresas::directorio()
{
    VELMOR_MOTOR();
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(AbrePuesto(e, s));
    // The directory row carries DE LA FICHA as province and town, so the VALENCIA expected below
    // can only come from the master tables, which take precedence.
    QVERIFY(AltaNif("ES", "12345678Z", "ACME SL", "46", "46001", "DE LA FICHA", "DE LA FICHA"));
    QVERIFY(AltaNif("FR", "X99", "DUPONT", "75", "75001", "PARIS", "PARIS 1"));
    QVERIFY(AltaNif("FR", "X99", "DUPONT", "75", "75001", "PARIS", "PARIS 1", "001"));

    auto d = LeeDirectorioNif("ES", "12345678Z");
    QVERIFY(d);
    QCOMPARE(d->txNif.toString(), QString("ACME SL"));
    QCOMPARE(NombreProvincia("ES", "46", d), QString("VALENCIA"));
    QCOMPARE(NombreMunicipio("ES", "46", "46001", d), QString("VALENCIA"));
    // Without a master row, the directory's names; without a directory row either, the notice.
    const auto f = LeeDirectorioNif("FR", "X99");
    QVERIFY(f);
    QCOMPARE(NombreProvincia("FR", "75", f), QString("PARIS"));
    QCOMPARE(NombreMunicipio("FR", "75", "75001", f), QString("PARIS 1"));
    QCOMPARE(NombreProvincia("FR", "75", std::nullopt), QString("Provincia Inexistente"));
    QCOMPARE(NombreMunicipio("FR", "75", "75001", std::nullopt), QString("Municipio Inexistente"));
    // With no country, the first row of the tax id whatever its country and address.
    const auto g = LeeDirectorioNif("", "X99");
    QVERIFY(g);
    QCOMPARE(g->cdPais.toString(), QString("FR"));
    // With a country given, the tax id must belong to it: X99 exists under FR only.
    QVERIFY(!LeeDirectorioNif("ES", "X99"));
    // A missing column stays Null.
    QVERIFY(AltaNif("ES", "87654321X", "SIN PROVINCIA"));
    QVERIFY(LeeDirectorioNif("ES", "87654321X")->cdProvi.isNull());

    // An unknown code gives the notice, but an empty code gives empty text.
    QCOMPARE(NombrePais("ES"), QString("ESPAÑA"));
    QCOMPARE(NombrePais("QQ"), QString("Pais Inexistente"));
    QCOMPARE(NombrePais(""), QString());
    QVERIFY(!LeeEmpresa("NADIE"));
    QCOMPARE(LeeEmpresa("PRUEBA")->nif, QString("P0000001H"));
    QVERIFY(e.cajas().cajas().isEmpty());
}

void TstFunEmpresas::teclaClave_data()
{
    // A null QChar in queda means the key is dropped. conTexto tells whether the box already holds
    // text, which matters for digits: 7 is refused as the first character and accepted after
    // another.
    QTest::addColumn<QChar>("tecla");
    QTest::addColumn<bool>("conTexto");
    QTest::addColumn<QChar>("queda");
    QTest::newRow("minúscula") << QChar('a') << false << QChar('A');
    QTest::newRow("cifra en caja vacía") << QChar('7') << false << QChar();
    QTest::newRow("cifra tras texto") << QChar('7') << true << QChar('7');
    QTest::newRow("más") << QChar('+') << false << QChar('+');
    QTest::newRow("menos") << QChar('-') << true << QChar('-');
    QTest::newRow("eñe") << QChar(0xF1) << true << QChar();
    QTest::newRow("apóstrofo") << QChar('\'') << true << QChar();
    QTest::newRow("punto") << QChar('.') << true << QChar();
    QTest::newRow("blanco") << QChar(' ') << true << QChar();
}

void TstFunEmpresas::teclaClave()
{
    QFETCH(QChar, tecla);
    QFETCH(bool, conTexto);
    QFETCH(QChar, queda);
    QCOMPARE(FiltraTeclaClaveEmpresa(tecla, conTexto), queda);
}

void TstFunEmpresas::teclaPasw_data()
{
    // Unlike the company key, a password may begin with a digit, so there is no conTexto column,
    // and the hyphen is refused. Tab and other control characters are dropped too.
    QTest::addColumn<QChar>("tecla");
    QTest::addColumn<QChar>("queda");
    QTest::newRow("minúscula") << QChar('x') << QChar('X');
    QTest::newRow("mayúscula") << QChar('X') << QChar('X');
    QTest::newRow("cifra") << QChar('0') << QChar('0');
    QTest::newRow("punto") << QChar('.') << QChar();
    QTest::newRow("guion") << QChar('-') << QChar();
    QTest::newRow("eñe") << QChar(0xF1) << QChar();
    QTest::newRow("a acentuada") << QChar(0xE1) << QChar();
    QTest::newRow("apóstrofo") << QChar('\'') << QChar();
    QTest::newRow("blanco") << QChar(' ') << QChar();
    QTest::newRow("tabulador") << QChar('\t') << QChar();
    QTest::newRow("control") << QChar(0x07) << QChar();
}

void TstFunEmpresas::teclaPasw()
{
    QFETCH(QChar, tecla);
    QFETCH(QChar, queda);
    QCOMPARE(FiltraTeclaClave(tecla), queda);
}

QTEST_MAIN(TstFunEmpresas)
#include "tst_funempresas.moc"
