/*
 * Checks a 20-digit Spanish bank account code: bank and branch in positions 1 to 8, control digits
 * in 9 and 10, account number in 11 to 20. ControlaCCC tells the user what is wrong in a box,
 * while ControlaCCCSinMensaje returns the reason as text. Both trim the code, test its length and
 * blanks, scan the positions and only then calculate, since each step relies on the one before.
 */
#include "core/FunCCC.h"

#include "core/Mensajes.h"

namespace velmor {

namespace {

const QString TituloCCC = QStringLiteral("ERROR en los Códigos Bancarios (CCC)");

// Removes only plain blanks at the ends; inner ones stay, so that the callers can report them.
QString quitaBlancos(const QString& t)
{
    qsizetype i = 0;
    qsizetype j = t.size();
    while (i < j && t.at(i) == u' ')
        ++i;
    while (j > i && t.at(j - 1) == u' ')
        --j;
    return t.mid(i, j - i);
}

// Accepts 0 to 9 only, where QChar::isDigit would let digits of other scripts through.
bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// `pesos` needs a weight for each digit. Remainders 0 and 1 stand for themselves and 2 to 10
// become 9 to 1, so the result is one digit.
int digitoControl(QStringView digitos, const int* pesos)
{
    int suma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i)
        suma += digitos.at(i).digitValue() * pesos[i];
    const int r = suma % 11;
    return r < 2 ? r : 11 - r;
}

// Control digits of bank and branch (8 digits) and of the account number (10 digits).
QString digitosControl(QStringView entidadOficina, QStringView cuenta)
{
    // Bank and branch 12345678 add up to 231, remainder 0, digit 0. Account 1234567890 adds up to
    // 280, remainder 5, digit 6. The control digits are "06".
    static const int pesos1[] = {4, 8, 5, 10, 9, 7, 3, 6};
    static const int pesos2[] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    return QString::number(digitoControl(entidadOficina, pesos1))
           + QString::number(digitoControl(cuenta, pesos2));
}

void avisoCCC(const QStringList& lineas)
{
    MuestraCaja(SaltosDeLinea(4) + lineas.join(SaltosDeLinea(1)) + SaltosDeLinea(3), vbExclamation, TituloCCC);
}

enum class Fallo { Ninguno, ControlNoValido, NoDigito };

// Scans the 20 positions; "**" at 9-10 stands for unknown control digits.
Fallo exploraDigitos(const QString& c)
{
    // Reads by position without checking the length, so callers must have made sure of the 20
    // characters.
    for (int pos = 1; pos <= 20; ++pos) {
        if (esDigito(c.at(pos - 1)))
            continue;
        if (pos == 9) {
            if (c.mid(8, 2) == QLatin1String("**")) {
                // The loop's increment then goes on at 11. Asterisks count only as a pair: "5*"
                // gets past position 9 and fails at 10 as not a digit.
                pos = 10;
                continue;
            }
            return Fallo::ControlNoValido;
        }
        return Fallo::NoDigito;
    }
    return Fallo::Ninguno;
}

} // namespace

bool ControlaCCC(const QString& codigo, bool vacioPermitido)
{
    const QString c = quitaBlancos(codigo);
    if (c.isEmpty()) {
        if (!vacioPermitido) {
            MuestraMensaje(QStringLiteral("Error: Sin Códigos bancarios o CCC"), vbInformation, QString());
            return false;
        }
        const QString pregunta = SaltosDeLinea(4) + QStringLiteral("No se ha Indicado los Códigos del CCC")
                                 + SaltosDeLinea(2) + QStringLiteral("              ¿CORRECTO?")
                                 + SaltosDeLinea(3);
        // Even where empty is allowed the user must confirm it, and the default button is No.
        return MuestraCaja(pregunta, vbYesNo + vbInformation + vbDefaultButton2, TituloCCC) == vbYes;
    }
    if (c.size() != 20) {
        avisoCCC({QStringLiteral("Longitud de los Códigos Bancarios,"),
                  QStringLiteral("o CCC, no es de 20 Posiciones")});
        return false;
    }
    if (c.contains(u' ')) {
        avisoCCC({QStringLiteral("El CCC no debe llevar ningun Espacio")});
        return false;
    }
    // Needs its own test: all sums are 0, so the calculated control digits would be "00" and
    // match.
    if (c == QString(20, u'0')) {
        avisoCCC({QStringLiteral("El CCC no debe ser 20 Ceros")});
        return false;
    }
    switch (exploraDigitos(c)) {
    case Fallo::ControlNoValido:
        avisoCCC({QStringLiteral("Digitos de Control: No son"), QStringLiteral("Numeros ni dos Asteriscos")});
        return false;
    case Fallo::NoDigito: avisoCCC({QStringLiteral("El CCC solo debe tener Numeros")}); return false;
    case Fallo::Ninguno: break;
    }
    // With unknown control digits there is nothing to compare, so the code passes on its form
    // alone.
    if (c.mid(8, 2) == QLatin1String("**"))
        return true;
    if (digitosControl(c.left(8), c.mid(10)) == c.mid(8, 2))
        return true;
    avisoCCC({QStringLiteral("Los Digitos de Control calculados, no"),
              QStringLiteral("coinciden con los digitados. Modificar"),
              QStringLiteral("los codigos Bancarios, o poner '**'")});
    return false;
}

// The empty text means the code passed. An empty code is reported as a wrong length, as there is
// no question to ask here.
QString ControlaCCCSinMensaje(const QString& codigo)
{
    const QString c = quitaBlancos(codigo);
    if (c.size() != 20)
        return QStringLiteral("Long CCC no es 20");
    if (c.contains(u' '))
        return QStringLiteral("CCC con Espacios");
    switch (exploraDigitos(c)) {
    case Fallo::ControlNoValido: return QStringLiteral("Dig.Control CCC No Números ni Asteriscos");
    case Fallo::NoDigito: return QStringLiteral("El CCC solo debe tener Numeros");
    case Fallo::Ninguno: break;
    }
    if (c.mid(8, 2) == QLatin1String("**"))
        return QString();
    if (digitosControl(c.left(8), c.mid(10)) != c.mid(8, 2))
        return QStringLiteral("Error Cálculo Dig.Control del CCC");
    return QString();
}

} // namespace velmor
