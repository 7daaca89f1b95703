/*
 * Checks a typed number by its last letter, its length, its digits and its control, in that order,
 * each step relying on those before it. A number that passes is rewritten in place, padded; a
 * refused one, or one accepted despite its control, keeps the text as typed.
 */
#include "schema/FunSegSocial.h"

#include "core/Mensajes.h"

namespace velmor {

namespace {

// The plain range is deliberate in effect: QChar::isDigit would also accept digits of other
// scripts, which the subtraction of '0' in restoModulo97 cannot handle.
bool soloDigitos(const QString& s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Remainder modulo 97 of a digit string of any length.
int restoModulo97(const QString& digitos)
{
    // Carrying the remainder digit by digit keeps r * 10 + 9 below 970, so the length of the
    // number cannot overflow the int.
    int r = 0;
    for (const QChar c : digitos)
        r = (r * 10 + (c.unicode() - '0')) % 97;
    return r;
}

} // namespace

bool CtrlNumSegSocial(QString& texto, bool visible)
{
    if (!visible || texto.isEmpty()) {
        texto.clear();
        return true;
    }
    const QString letra = texto.right(1);
    const QString resto = texto.chopped(1);
    if (letra != QLatin1String("T") && letra != QLatin1String("B")) {
        MuestraMensaje(QStringLiteral("La última posición del NºS.S. ni es « T » ni es « B »"), vbInformation);
        return false;
    }
    // Two digits of province, two of control and at least one of number.
    if (resto.size() < 5) {
        MuestraMensaje(QStringLiteral("Sin 'Letra Final', quedan menos de 5 posiciones"), vbInformation);
        return false;
    }
    if (!soloDigitos(resto)) {
        MuestraMensaje(QStringLiteral("Lo que queda sin 'Letra Final' NO ES NÚMERICO"), vbInformation);
        return false;
    }
    const QString provincia = resto.left(2);
    const QString control = resto.right(2);
    const QString numero = resto.mid(2, resto.size() - 4);
    QString base;
    // For 28123456742T the base is 281234567, whose remainder 42 matches, and the text becomes
    // 280123456742T. An eight-digit number starting with 0 loses that zero first, so both forms
    // give the same control.
    if (numero.size() > 7)
        base = provincia + (numero.startsWith(QLatin1Char('0')) ? numero.mid(1) : numero);
    else
        base = provincia + numero.rightJustified(7, QLatin1Char('0'));
    if (QStringLiteral("%1").arg(restoModulo97(base), 2, 10, QLatin1Char('0')) != control) {
        return MuestraCaja(QStringLiteral("El número de control en el Nº S.S. no es correcto\rSi ha verificado que el "
                                          "Nº S.S. del cliente es realmente ese pulse Aceptar"),
                           vbOKCancel + vbExclamation, QStringLiteral("Error en el cálculo del código de control"))
            == vbOK;
    }
    // A number longer than 8 digits has no full-length form: it stays as typed.
    texto = provincia + numero.rightJustified(8, QLatin1Char('0')) + control + letra;
    return true;
}

} // namespace velmor
