/*
 * Validates Spanish tax ids and street-type prefixes, and filters keys as they are typed. An id
 * passes through country, length and first-character tests in ControlaNifCif, which then hands it
 * to one of two check-character calculations. The helpers that show a refusal return false
 * themselves, so a test can refuse and leave in one statement. The key filters look at one key at
 * a time and do no check-character arithmetic, so a finished id still needs the full control.
 */
#include "core/FunNifCif.h"

#include "core/Mensajes.h"

#include <QStringList>

namespace velmor {

namespace {

// The order is the algorithm: the letter is found by position, from remainder 0 (T) to 22 (E).
const QString LetrasNif = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
const QString PrimerasCif = QStringLiteral("ABCDEFGHJNPQRSUVW");
// Indexed by the CIF control digit: 0 is J, 1 is A, up to 9 for I.
const QString LetrasControlCif = QStringLiteral("JABCDEFGHI");
// The refusal text in ControlaSiglasDireccion repeats these codes by hand, so a change here must
// be made there too.
const QStringList Siglas = {
    QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AV"), QStringLiteral("BL"),
    QStringLiteral("BO"), QStringLiteral("CH"), QStringLiteral("CL"), QStringLiteral("CM"),
    QStringLiteral("CO"), QStringLiteral("CR"), QStringLiteral("CS"), QStringLiteral("CT"),
    QStringLiteral("ED"), QStringLiteral("GL"), QStringLiteral("GR"), QStringLiteral("LG"),
    QStringLiteral("MC"), QStringLiteral("MN"), QStringLiteral("MZ"), QStringLiteral("PB"),
    QStringLiteral("PG"), QStringLiteral("PJ"), QStringLiteral("PQ"), QStringLiteral("PZ"),
    QStringLiteral("PR"), QStringLiteral("PS"), QStringLiteral("RB"), QStringLiteral("RD"),
    QStringLiteral("TR"), QStringLiteral("UR")};

// ASCII digits only. QChar::isDigit would also accept digits of other scripts.
bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }
bool esDigito(int tecla) { return tecla >= '0' && tecla <= '9'; }

// Empty text answers false, so a missing number is never taken for a valid one.
bool soloDigitos(QStringView t)
{
    for (QChar c : t)
        if (!esDigito(c))
            return false;
    return !t.isEmpty();
}

// Codes that do not fit in one 16-bit QChar come back unchanged instead of being cut to another
// character.
int mayuscula(int tecla)
{
    if (tecla <= 0 || tecla > 0xFFFF)
        return tecla;
    return QChar(char16_t(tecla)).toUpper().unicode();
}

// A to Z after upper-casing, which leaves Ñ and accented letters out.
bool esLetra(int tecla)
{
    const int m = mayuscula(tecla);
    return m >= 'A' && m <= 'Z';
}

bool rehusa(const QString& texto)
{
    MuestraMensaje(texto, vbInformation, QString());
    return false;
}

bool avisoDireccion(const QString& linea1, const QString& linea2)
{
    MuestraCaja(SaltosDeLinea(4) + linea1 + SaltosDeLinea(1) + linea2 + SaltosDeLinea(3), vbExclamation,
           QStringLiteral("ERROR: Controlando Dirección"));
    return false;
}

// Needs exactly nine characters, as ControlaNifCif ensures. The number is the first eight digits,
// or seven digits behind a replaced first letter: 1 for Y, 0 for K, L, M and X. For 12345678 the
// remainder by 23 is 14, so the letter must be Z; Y0000001 counts as 10000001, remainder 15,
// letter S.
bool controlaNif(const QString& nif)
{
    const QChar primero = nif.at(0);
    QString numero;
    if (esDigito(primero))
        numero = nif.left(8);
    else if (primero == u'Y')
        numero = QStringLiteral("1") + nif.mid(1, 7);
    else
        numero = QStringLiteral("0") + nif.mid(1, 7);
    if (!soloDigitos(numero))
        return rehusa(QStringLiteral("La parte 'Número' del un Nif, no tiene valor numérico"));
    const int valor = numero.toInt();
    // Eight digits fit in an int and carry no sign, so in practice this turns away 00000000.
    if (valor < 1)
        return rehusa(QStringLiteral("La parte 'Número' del un Nif, no debe ser cero, ni negativo"));
    const QChar letra = LetrasNif.at(valor % 23);
    if (nif.at(8) == letra)
        return true;
    return rehusa(QStringLiteral("La letra final del cálculo para el DNI «") + nif + QStringLiteral("» es «")
                  + letra + QStringLiteral("»"));
}

// Needs nine characters too. A1234567 adds 2, 2, 6, 4, 1, 6 and 5, which makes 26; the control is
// what is missing to the next ten, 4, or its letter D.
bool controlaCif(const QString& cif)
{
    if (!PrimerasCif.contains(cif.at(0)))
        return rehusa(QStringLiteral("Un CIF solo empieza por A,B,C,D,E,F,G,H,J,N,P,Q,R,S,U,V y W"));
    if (!soloDigitos(QStringView(cif).mid(1, 7)))
        return rehusa(QStringLiteral("Un CIF debe llevar 7 números de la 2ª a la 8ª posición"));
    int suma = 0;
    for (int pos = 2; pos <= 8; ++pos) {
        const int d = cif.at(pos - 1).digitValue();
        // Positions count from 1 with the leading letter included. Odd ones add the digit as it
        // is; even ones add the digits of its double, so 7 gives 14 and adds 5.
        if (pos % 2 == 1) {
            suma += d;
        } else {
            const int doble = d * 2;
            suma += doble / 10 + doble % 10;
        }
    }
    const int ultimo = suma % 10;
    // A sum ending in 0 needs control 0; the plain subtraction would give 10, beyond the control
    // letters.
    const int digito = ultimo == 0 ? 0 : 10 - ultimo;
    const QChar letra = LetrasControlCif.at(digito);
    const QChar control = cif.at(8);
    // Digit and letter are both accepted, whatever the first letter of the id.
    if (control == QChar(u'0' + digito) || control == letra)
        return true;
    return rehusa(QStringLiteral("El CIF «") + cif + QStringLiteral("» debe terminar con el Nº «")
                  + QString::number(digito) + QStringLiteral("» o con la letra «") + letra
                  + QStringLiteral("»"));
}

} // namespace

// The order of the tests decides which single message appears. Outside "ES" any text that is not
// empty passes. The comparisons are case-sensitive, so ids must arrive in upper case.
bool ControlaNifCif(const QString& cdPais, const QString& nif, const ExistePais& existePais)
{
    if (cdPais.isEmpty())
        return rehusa(QStringLiteral("Imposible controlar un CIF sin indicar el pais"));
    if (existePais && !existePais(cdPais))
        return rehusa(QStringLiteral("Pais « ") + cdPais + QStringLiteral(" » NO EXISTE"));
    if (nif.isEmpty())
        return rehusa(QStringLiteral("Imposible controlar un NIF/CIF sin indicar un Valor"));
    if (cdPais != QLatin1String("ES"))
        return true;
    if (nif.size() != 9)
        return rehusa(QStringLiteral("Imposible controlar un CIF «") + nif
                      + QStringLiteral("» NO tiene 9 posiciones"));
    const QChar primero = nif.at(0);
    if (esDigito(primero) || QStringLiteral("KLMXY").contains(primero))
        return controlaNif(nif);
    return controlaCif(nif);
}

int FiltraTeclaNif(int tecla, const QString& texto, const QString& seleccionado)
{
    const qsizetype n = texto.size();
    // True for an empty field and for a fully selected one, where the key starts a new id; either
    // a digit or a letter may open it.
    if (n == seleccionado.size()) {
        if (esDigito(tecla))
            return tecla;
        return esLetra(tecla) ? mayuscula(tecla) : 0;
    }
    if (n >= 1 && n <= 7)
        return esDigito(tecla) ? tecla : 0;
    // The ninth character. After a leading digit it must be a letter; after a leading letter it
    // may be a digit or a letter, so the key is only upper-cased.
    if (n == 8) {
        if (esDigito(texto.at(0)))
            return esLetra(tecla) ? mayuscula(tecla) : 0;
        return mayuscula(tecla);
    }
    if (n == 9 && !esDigito(texto.at(0)))
        return esLetra(tecla) ? mayuscula(tecla) : 0;
    return 0;
}

int FiltraTeclaTexto(int& tecla)
{
    static const int extras[] = {209, 241, 193, 225, 201, 233, 205, 237,    211,
                                 243, 218, 250, 186, 170, 191, 161, 0x20AC, 180};
    // Codes below 32 match neither this range nor the extra list and end as 0.
    if (tecla >= 32 && tecla <= 127) {
        if (tecla == '\'')
            tecla = 0;
        return tecla;
    }
    for (int e : extras)
        if (tecla == e)
            return tecla;
    tecla = 0;
    return tecla;
}

const QStringList& SiglasDireccion()
{
    return Siglas;
}

// Outside "ES" any address that is not empty passes. "CL Mayor" is accepted, "cl Mayor" is not,
// because the prefix is compared as typed.
bool ControlaSiglasDireccion(const QString& cdPais, const QString& direccion)
{
    const QString intento = QStringLiteral("Se intenta controlar una dirección,");
    if (direccion.isEmpty())
        return avisoDireccion(intento, QStringLiteral("pero no se dice que Dirección"));
    if (cdPais != QLatin1String("ES"))
        return true;
    // Four characters are two letters, the space and at least one more; the test also keeps at(2)
    // within the text.
    if (direccion.size() < 4)
        return avisoDireccion(intento, QStringLiteral("pero tiene una Longitud muy Corta"));
    if (direccion.at(2) != u' ')
        return avisoDireccion(QStringLiteral("Se intenta controlar una dirección."),
                              QStringLiteral("La tercera posición no es un Espacio"));
    if (Siglas.contains(direccion.left(2)))
        return true;
    const QStringList lista = {QStringLiteral("AL    AP    AV     BL    BO    CH"),
                               QStringLiteral("CL    CM    CO    CR    CS    CT"),
                               QStringLiteral("ED    GL    GR    LG    MC    MN"),
                               QStringLiteral("MZ    PB    PG    PJ     PQ    PZ"),
                               QStringLiteral("PR    PS    RB    RD    TR    UR")};
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Siglas Permitidas, Solo las siguientes:") + SaltosDeLinea(3)
               + lista.join(SaltosDeLinea(1)) + SaltosDeLinea(4),
           vbInformation, QStringLiteral("ERROR: Siglas de la Dirección no Correctas"));
    return false;
}

} // namespace velmor
