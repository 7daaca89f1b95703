/*
 * Checks the controls for Spanish tax numbers and street addresses, and the filters for typed
 * keys, with tables of rows. Each data method fills named columns, and the test of the same name
 * fetches them and runs once per row. The two controls that show boxes get a fresh environment,
 * set to accept notices before the call, and the row settles both the verdict and the box
 * expected. The two filters need no environment: they are judged by the key they return, where 0
 * means refused.
 */
#include "EntornoPrueba.h"
#include "core/FunNifCif.h"
#include "core/Mensajes.h"

#include <QTest>

using namespace velmor;
using velmor::prueba::EntornoPrueba;

class TstFunNifCif : public QObject {
    Q_OBJECT
private slots:
    void controlaNifCif_data();
    void controlaNifCif();
    void filtraTeclaNif_data();
    void filtraTeclaNif();
    void filtraTeclaTexto_data();
    void filtraTeclaTexto();
    void siglasDireccion_data();
    void siglasDireccion();
};

// The message column is also the verdict: empty means accepted, and otherwise it is the exact text
// of the one box shown.
void TstFunNifCif::controlaNifCif_data()
{
    QTest::addColumn<QString>("pais");
    QTest::addColumn<QString>("nif");
    QTest::addColumn<bool>("conPaises");
    QTest::addColumn<QString>("mensaje");
    const QString noNumero = QStringLiteral("La parte 'Número' del un Nif, no tiene valor numérico");
    const QString primeraCif = QStringLiteral("Un CIF solo empieza por A,B,C,D,E,F,G,H,J,N,P,Q,R,S,U,V y W");
    QTest::newRow("no country") << ""
                                << "12345678Z" << true << "Imposible controlar un CIF sin indicar el pais";
    QTest::newRow("unknown country") << "XX"
                                     << "12345678Z" << true << "Pais « XX » NO EXISTE";
    // Both the country and the id are wrong here, and the country is reported, so its check comes
    // before the one for an empty value.
    QTest::newRow("unknown country, empty id") << "XX"
                                               << "" << true << "Pais « XX » NO EXISTE";
    // With conPaises false the control gets an empty function and skips the lookup. As XX is not
    // ES, the form of "abc" is not examined either.
    QTest::newRow("country not looked up") << "XX"
                                           << "abc" << false << "";
    QTest::newRow("empty id ES") << "ES"
                                 << "" << true << "Imposible controlar un NIF/CIF sin indicar un Valor";
    QTest::newRow("empty id FR") << "FR"
                                 << "" << true << "Imposible controlar un NIF/CIF sin indicar un Valor";
    // Blanks are a value: another country takes it, "ES" examines it.
    QTest::newRow("blank id FR") << "FR"
                                 << "  " << true << "";
    // Nine blanks pass the length check, and the first character then decides. A blank is neither
    // a digit nor one of X, K and Y, so the id is treated as a CIF and fails on its initial.
    QTest::newRow("blank id ES") << "ES"
                                 << "         " << true << primeraCif;
    // The message adds one blank on each side of the country, so the two blanks given appear as
    // four.
    QTest::newRow("blank country") << "  "
                                   << "12345678Z" << true << "Pais «    » NO EXISTE";
    QTest::newRow("other country any id") << "FR"
                                          << "abc" << true << "";
    QTest::newRow("eight characters")
        << "ES"
        << "1234567Z" << true << "Imposible controlar un CIF «1234567Z» NO tiene 9 posiciones";
    // The letter follows from the remainder of the number divided by 23, looked up in the official
    // table. 12345678 leaves 14, and counting from 0 that is Z.
    QTest::newRow("nif") << "ES"
                         << "12345678Z" << true << "";
    QTest::newRow("nif wrong letter")
        << "ES"
        << "12345678A" << true << "La letra final del cálculo para el DNI «12345678A» es «Z»";
    // The letter is compared with its case, so a correct letter in lower case is refused, with the
    // same message as a wrong one.
    QTest::newRow("nif lower-case letter")
        << "ES"
        << "12345678z" << true << "La letra final del cálculo para el DNI «12345678z» es «Z»";
    // T is the right letter for remainder 0, so only the rule against zero can refuse this id.
    QTest::newRow("nif zero") << "ES"
                              << "00000000T" << true
                              << "La parte 'Número' del un Nif, no debe ser cero, ni negativo";
    // A leading digit selects the NIF rules, under which the first eight characters must form a
    // number; here they are 1234567A.
    QTest::newRow("nif not a number") << "ES"
                                      << "1234567AZ" << true << noNumero;
    // The sign is the first character and no digit, so the id never reaches the numeric check and
    // is refused as a CIF with a bad initial.
    QTest::newRow("nif signed number") << "ES"
                                       << "-1234567Z" << true << primeraCif;
    // The X adds nothing to the number: 1234567 leaves 19 when divided by 23, which gives L.
    QTest::newRow("X") << "ES"
                       << "X1234567L" << true << "";
    QTest::newRow("K like X") << "ES"
                              << "K1234567L" << true << "";
    // Y stands for a leading 1: 11234567 leaves 10, which gives X. Without that 1 the letter would
    // be L, as for the X and K rows.
    QTest::newRow("Y as 1") << "ES"
                            << "Y1234567X" << true << "";
    QTest::newRow("X wrong letter") << "ES"
                                    << "X1234567X" << true
                                    << "La letra final del cálculo para el DNI «X1234567X» es «L»";
    QTest::newRow("X not a number") << "ES"
                                    << "X12 4567L" << true << noNumero;
    // Z is not handled like X, K and Y; it falls through to the CIF rules, whose list of initials
    // does not contain it.
    QTest::newRow("Z") << "ES"
                       << "Z1234567L" << true << primeraCif;
    // The control digit adds the even positions, 2+4+6 = 12, to the digit sums of the doubled odd
    // ones, 2+6+1+5 = 14. The total 26 lacks 4 to the next ten, so the control is 4.
    QTest::newRow("cif digit") << "ES"
                               << "B12345674" << true << "";
    // The same control may be written as a letter, counted from A as 1, so 4 is D. For this
    // initial both forms are accepted.
    QTest::newRow("cif letter") << "ES"
                                << "B1234567D" << true << "";
    QTest::newRow("cif wrong") << "ES"
                               << "B12345675" << true
                               << "El CIF «B12345675» debe terminar con el Nº «4» o con la letra «D»";
    // A sum of 0 gives control 0 and not 10; its letter is J, as the next row shows.
    QTest::newRow("cif control 0") << "ES"
                                   << "A00000000" << true << "";
    QTest::newRow("cif control J") << "ES"
                                   << "A0000000J" << true << "";
    // The 2nd to 8th characters are checked before the control is worked out, so the A in the
    // middle is reported although the final D would suit 1234567.
    QTest::newRow("cif non-digits") << "ES"
                                    << "B12A4567D" << true
                                    << "Un CIF debe llevar 7 números de la 2ª a la 8ª posición";
}

void TstFunNifCif::controlaNifCif()
{
    QFETCH(QString, pais);
    QFETCH(QString, nif);
    QFETCH(bool, conPaises);
    QFETCH(QString, mensaje);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    // Only these two countries exist for the test; "ES" has its ids examined, and "FR" stands for
    // a known country whose ids are not.
    const ExistePais paises = [](const QString& p) {
        return p == QLatin1String("ES") || p == QLatin1String("FR");
    };
    QCOMPARE(ControlaNifCif(pais, nif, conPaises ? paises : ExistePais()), mensaje.isEmpty());
    // Comparing the whole list also proves that an accepted id shows no box and that a refused one
    // shows a single box, not one for each broken rule.
    QCOMPARE(e.cajas().textos(), mensaje.isEmpty() ? QStringList() : QStringList {mensaje});
    if (!mensaje.isEmpty()) {
        QCOMPARE(e.cajas().cajas().first().estilo, int(vbInformation));
        QCOMPARE(e.cajas().cajas().first().titulo, mensaje);
    }
}

// The text is what the field holds before the key arrives. Accepted letters come back in capitals,
// so the expected key can differ from the typed one without being refused.
void TstFunNifCif::filtraTeclaNif_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("seleccionado");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("esperado");
    QTest::newRow("empty letter") << ""
                                  << "" << int('a') << int('A');
    // A hyphen is refused at the start but accepted further on, after text that begins with a
    // letter.
    QTest::newRow("empty hyphen") << ""
                                  << "" << int('-') << 0;
    QTest::newRow("empty digit") << ""
                                 << "" << int('5') << int('5');
    QTest::newRow("empty enye") << ""
                                << "" << 0xF1 << 0;
    // With digits alone a letter must wait for the eighth digit: seven digits refuse it, eight
    // accept it and then refuse a further digit.
    QTest::newRow("7 letter") << "1234567"
                              << "" << int('A') << 0;
    QTest::newRow("7 digit") << "1234567"
                             << "" << int('8') << int('8');
    QTest::newRow("8 digits digit") << "12345678"
                                    << "" << int('9') << 0;
    QTest::newRow("8 digits letter") << "12345678"
                                     << "" << int('z') << int('Z');
    QTest::newRow("after letter hyphen") << "B1234567"
                                         << "" << int('-') << int('-');
    QTest::newRow("after letter lower") << "B1234567"
                                        << "" << int('d') << int('D');
    // The selection covers the whole text, and the key will replace it, so the field counts as
    // empty. Without a selection nine digits accept nothing more.
    QTest::newRow("9 digits selected") << "123456789"
                                       << "123456789" << int('1') << int('1');
    QTest::newRow("9 digits") << "123456789"
                              << "" << int('A') << 0;
    // Text that begins with a letter may take a tenth character, but only a letter: "X12345678"
    // accepts a and refuses 1.
    QTest::newRow("9 after letter letter") << "X12345678"
                                           << "" << int('a') << int('A');
    QTest::newRow("9 after letter digit") << "X12345678"
                                          << "" << int('1') << 0;
    QTest::newRow("10") << "X123456789"
                        << "" << int('A') << 0;
}

void TstFunNifCif::filtraTeclaNif()
{
    QFETCH(QString, texto);
    QFETCH(QString, seleccionado);
    QFETCH(int, tecla);
    QFETCH(int, esperado);
    QCOMPARE(FiltraTeclaNif(tecla, texto, seleccionado), esperado);
}

// Unlike the NIF filter this one keeps the case of a letter. It refuses control keys, the
// apostrophe and some accented letters.
void TstFunNifCif::filtraTeclaTexto_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("esperado");
    QTest::newRow("letter") << int('a') << int('a');
    QTest::newRow("blank") << int(' ') << int(' ');
    QTest::newRow("quote") << int('"') << int('"');
    // 39 is the apostrophe, refused although the double quote in the row above passes.
    QTest::newRow("apostrophe") << 39 << 0;
    QTest::newRow("enye") << 0xF1 << 0xF1;
    QTest::newRow("capital enye") << 0xD1 << 0xD1;
    QTest::newRow("u acute") << 0xFA << 0xFA;
    QTest::newRow("ordinal") << 0xBA << 0xBA;
    QTest::newRow("opening question") << 0xBF << 0xBF;
    QTest::newRow("acute accent") << 0xB4 << 0xB4;
    QTest::newRow("euro") << 0x20AC << 0x20AC;
    QTest::newRow("c cedilla") << 0xE7 << 0;
    QTest::newRow("u umlaut") << 0xFC << 0;
    QTest::newRow("backspace") << 8 << 0;
    QTest::newRow("tab") << 9 << 0;
    QTest::newRow("enter") << 13 << 0;
    QTest::newRow("escape") << 27 << 0;
    // 22 is the control code that Ctrl+V sends, refused like the other codes below the blank.
    QTest::newRow("ctrl+v") << 22 << 0;
}

void TstFunNifCif::filtraTeclaTexto()
{
    QFETCH(int, tecla);
    QFETCH(int, esperado);
    // The filter changes its argument as well as returning the key, so it works on a copy and both
    // results are compared.
    int k = tecla;
    QCOMPARE(FiltraTeclaTexto(k), esperado);
    QCOMPARE(k, esperado);
}

// The last column names the rule that is broken, or is empty when the address passes; the test
// builds the full box from that name.
void TstFunNifCif::siglasDireccion_data()
{
    QTest::addColumn<QString>("pais");
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<QString>("fallo");
    QTest::newRow("CL") << "ES"
                        << "CL MAYOR 5"
                        << "";
    QTest::newRow("UR") << "ES"
                        << "UR LOS PINOS"
                        << "";
    // The third character is checked before the abbreviation: "CA" is not in the list either, yet
    // the missing blank is what gets reported.
    QTest::newRow("third not blank") << "ES"
                                     << "CALLE MAYOR"
                                     << "tercera";
    // The abbreviation must be in capitals; "cl" is not turned into "CL" before the search.
    QTest::newRow("lower case") << "ES"
                                << "cl MAYOR 5"
                                << "siglas";
    QTest::newRow("unknown") << "ES"
                             << "XX MAYOR"
                             << "siglas";
    // Three characters hold the abbreviation and its blank but no street, so the length check
    // refuses them.
    QTest::newRow("too short") << "ES"
                               << "CL "
                               << "corta";
    QTest::newRow("empty ES") << "ES"
                              << ""
                              << "vacia";
    QTest::newRow("empty FR") << "FR"
                              << ""
                              << "vacia";
    // Blanks are an address: another country takes it, "ES" examines it.
    QTest::newRow("blanks FR") << "FR"
                               << "  "
                               << "";
    // Five blanks are long enough and have a blank in third place, so they fail only at the list
    // of abbreviations.
    QTest::newRow("blanks ES") << "ES"
                               << "     "
                               << "siglas";
    QTest::newRow("three blanks ES") << "ES"
                                     << "   "
                                     << "corta";
    QTest::newRow("FR any") << "FR"
                            << "RUE X"
                            << "";
}

void TstFunNifCif::siglasDireccion()
{
    QFETCH(QString, pais);
    QFETCH(QString, direccion);
    QFETCH(QString, fallo);
    EntornoPrueba e;
    e.cajas().aceptaAvisos();
    QCOMPARE(ControlaSiglasDireccion(pais, direccion), fallo.isEmpty());
    QCOMPARE(e.cajas().cajas().size(), fallo.isEmpty() ? 0 : 1);
    // An accepted address shows no box, so there is nothing to read; first() on an empty list
    // would be invalid.
    if (fallo.isEmpty())
        return;
    const Caja c = e.cajas().cajas().first();
    const QString n = SaltosDeLinea(1);
    // This box has its own title, style and closing breaks, so it is compared whole here and the
    // common form below is skipped.
    if (fallo == QLatin1String("siglas")) {
        QCOMPARE(c.titulo, QStringLiteral("ERROR: Siglas de la Dirección no Correctas"));
        QCOMPARE(c.estilo, int(vbInformation));
        QCOMPARE(c.texto, SaltosDeLinea(4) + "Siglas Permitidas, Solo las siguientes:" + SaltosDeLinea(3)
                              + "AL    AP    AV     BL    BO    CH" + n + "CL    CM    CO    CR    CS    CT"
                              + n + "ED    GL    GR    LG    MC    MN" + n
                              + "MZ    PB    PG    PJ     PQ    PZ" + n + "PR    PS    RB    RD    TR    UR"
                              + SaltosDeLinea(4));
        return;
    }
    // The other three failures share one frame and differ in the second line; the third-position
    // case also ends its first line with a full stop instead of a comma.
    QString l1 = QStringLiteral("Se intenta controlar una dirección,");
    QString l2;
    if (fallo == QLatin1String("vacia")) {
        l2 = QStringLiteral("pero no se dice que Dirección");
    } else if (fallo == QLatin1String("corta")) {
        l2 = QStringLiteral("pero tiene una Longitud muy Corta");
    } else {
        l1 = QStringLiteral("Se intenta controlar una dirección.");
        l2 = QStringLiteral("La tercera posición no es un Espacio");
    }
    QCOMPARE(c.titulo, QStringLiteral("ERROR: Controlando Dirección"));
    QCOMPARE(c.estilo, int(vbExclamation));
    QCOMPARE(c.texto, SaltosDeLinea(4) + l1 + n + l2 + SaltosDeLinea(3));
}

QTEST_GUILESS_MAIN(TstFunNifCif)
#include "tst_funnifcif.moc"
