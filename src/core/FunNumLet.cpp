/*
 * Turns an amount typed in Spanish style into words and lays them out on two padded lines. The
 * text is first parsed into an exact integer of ten-thousandths, so no floating point is involved.
 * The integer part is then cut into five groups of three digits, each put into words by the same
 * routine, and the decimals are read as cents. Unusable amounts yield an explanation that is laid
 * out like the words, while overflow and bad arguments stop with an error.
 */
#include "core/FunNumLet.h"

#include "core/Mensajes.h"

#include <optional>

namespace velmor {

namespace {

constexpr std::int32_t ErrArgumentoNoValido = 5;
constexpr std::int32_t ErrDesbordamiento = 6;

// Empty text answers true, which lets "5," and ",5" through; leeImporte refuses the case where
// both parts are empty.
bool soloDigitos(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// An amount read as the currency type: sign and magnitude in ten-thousandths.
struct Importe {
    bool negativo = false;
    // Magnitude only, the sign is apart: 12,5 is held as 125000.
    quint64 diezmilesimas = 0;
};

enum class Lectura { Bien, NoEsNumero, Desborde };

// Reads "-1.234.567,89" style text: thousands points only between groups of three
// digits, decimal comma; rounded to four decimals, halves to even as the currency type.
Lectura leeImporte(const QString& texto, Importe& imp)
{
    QStringView t = QStringView(texto).trimmed();
    imp = {};
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        imp.negativo = t.front() == u'-';
        t = t.mid(1);
    }
    // The first comma splits the text. A second one falls into the decimals and fails the digit
    // test there.
    const qsizetype coma = t.indexOf(u',');
    QStringView entera = coma < 0 ? t : t.left(coma);
    const QStringView decimales = coma < 0 ? QStringView() : t.mid(coma + 1);
    if (entera.isEmpty() && decimales.isEmpty())
        return Lectura::NoEsNumero;
    if (!soloDigitos(decimales))
        return Lectura::NoEsNumero;

    QString digitos;
    if (entera.contains(u'.')) {
        const auto grupos = entera.split(u'.');
        for (qsizetype i = 0; i < grupos.size(); ++i) {
            const QStringView g = grupos.at(i);
            // The first group may have one to three digits, later ones exactly three: "1.234" is
            // read, "12.34" is not a number.
            const bool bienFormado = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
            if (!bienFormado || !soloDigitos(g))
                return Lectura::NoEsNumero;
            digitos += g;
        }
    } else {
        if (!soloDigitos(entera))
            return Lectura::NoEsNumero;
        digitos = entera.toString();
    }

    // Leading zeros must go before the length test, or a padded small amount would count as too
    // long.
    while (digitos.size() > 1 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    // Sixteen digits are at least 10^15, which times 10000 is already past the limit below. It
    // also keeps toULongLong within range.
    if (digitos.size() > 15)
        return Lectura::Desborde;

    const QString cuatro = decimales.left(4).toString().leftJustified(4, u'0');
    const QStringView sobra = decimales.size() > 4 ? decimales.mid(4) : QStringView();
    unsigned __int128 valor = static_cast<unsigned __int128>(digitos.toULongLong()) * 10000u
                              + cuatro.toUInt();
    if (!sobra.isEmpty()) {
        bool sube = sobra.front() > u'5';
        // An exact half goes to the even neighbour: 1,00015 is 10001 and a half and becomes 10002,
        // while 1,00025 stays at 10002. Any later digit other than zero makes it more than half.
        if (sobra.front() == u'5') {
            bool masQueMitad = false;
            for (QChar c : sobra.mid(1))
                masQueMitad = masQueMitad || c != u'0';
            sube = masQueMitad || (valor % 2u == 1u);
        }
        if (sube)
            ++valor;
    }
    // The negative side of a signed 64-bit integer reaches one unit further than the positive
    // side.
    const unsigned __int128 limite = imp.negativo ? 9223372036854775808ull : 9223372036854775807ull;
    if (valor > limite)
        return Lectura::Desborde;
    imp.diezmilesimas = static_cast<quint64>(valor);
    // "-0" and amounts that round to zero lose their sign, so they are not written with MENOS.
    if (imp.diezmilesimas == 0)
        imp.negativo = false;
    return Lectura::Bien;
}

QString mensaje(const char* texto) { return QStringLiteral("Función 'NumLet': ") + QString::fromUtf8(texto); }

// Entries 0 and 1 are blank because zero has no word here and one depends on gender, see unidad.
// The word tables are read as Latin-1, so they must stay plain ASCII.
const char* const Unidades[] = {"",       "",      "DOS ",   "TRES ", "CUATRO ",
                                "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE "};
const char* const DiezAVeinte[] = {"DIEZ ",      "ONCE ",       "DOCE ",      "TRECE ",
                                   "CATORCE ",   "QUINCE ",     "DIECISEIS ", "DIECISIETE ",
                                   "DIECIOCHO ", "DIECINUEVE ", "VEINTE "};
// VEINTI has no space because the unit is joined to it. It is used from 21 to 29 only, as 20 has
// its own entry in DiezAVeinte.
const char* const Decenas[] = {"",           "",         "VEINTI",   "TREINTA ", "CUARENTA ",
                               "CINCUENTA ", "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA "};
// From 200 on these are stems; NumLetTresCifras adds OS or AS.
const char* const Centenas[] = {"",         "CIENTO ",   "DOSCIENT",  "TRESCIENT", "CUATROCIENT",
                                "QUINIENT", "SEISCIENT", "SETECIENT", "OCHOCIENT", "NOVECIENT"};

// Before a noun, one is UN whatever the gender asked for. Callers do not pass 0.
QString unidad(int u, bool masculino, bool anteNombre)
{
    if (u != 1)
        return QString::fromLatin1(Unidades[u]);
    if (anteNombre)
        return QStringLiteral("UN ");
    return masculino ? QStringLiteral("UNO ") : QStringLiteral("UNA ");
}

// Cuts one line of width w from the text, by the rule of the receipts.
QString cortaLinea(QString& texto, int w, const QString& relleno)
{
    // Positions count from 1; starting at 1 for width 0 keeps at(pos - 1) from reading before the
    // text.
    int pos = w > 0 ? w : 1;
    int corte = 0;
    for (;;) {
        if (pos <= texto.size()) {
            const QChar c = texto.at(pos - 1);
            // Searches backwards from w for a space or the fill. "CIENTO VEINTE" at width 10
            // breaks at position 7: the line is CIENTO and VEINTE stays for the next. A fill of
            // several characters never matches here.
            if (c == u' ' || QString(c) == relleno) {
                corte = pos;
                break;
            }
        }
        // The search ends at position 4, or at w if that is smaller. With no break found the word
        // itself is cut at w.
        if (pos < 5)
            break;
        --pos;
    }
    QString linea;
    if (corte > 0) {
        linea = texto.left(corte - 1);
        // The separator is dropped, belonging neither to this line nor to the text left for the
        // next.
        texto = texto.mid(corte);
    } else {
        linea = texto.left(w);
        texto = texto.mid(w);
    }
    return linea.leftJustified(w, relleno.at(0), true);
}

// Steps 1 to 7: the upper-case words or the message; no value on overflow.
std::optional<QString> palabras(const QString& importe, bool masculino)
{
    if (importe.isEmpty())
        return mensaje("No se indica el Nº a convertir").toUpper();
    Importe imp;
    switch (leeImporte(importe, imp)) {
    case Lectura::NoEsNumero: return mensaje("El Texto pasado como Número, no es un Número").toUpper();
    case Lectura::Desborde: return std::nullopt;
    case Lectura::Bien: break;
    }

    const quint64 entero = imp.diezmilesimas / 10000u;
    // Four digits with leading zeros, then trailing zeros off: 12,05 gives "0500" and then "05".
    // 1,23004 has already been rounded to "23", so it passes the two-decimal limit that 1,234
    // fails.
    QString decimales = QStringLiteral("%1").arg(imp.diezmilesimas % 10000u, 4, 10, QLatin1Char('0'));
    while (decimales.endsWith(u'0'))
        decimales.chop(1);
    // The sign counts towards the 14 positions, so a negative amount may have 13 integer digits.
    const QString parteEntera = (imp.negativo ? QStringLiteral("-") : QString()) + QString::number(entero);
    if (decimales.isEmpty()) {
        if (parteEntera.size() > 14)
            return mensaje("El Texto pasado como Número tiene más de 14 posiciones enteras").toUpper();
    } else if (parteEntera.size() > 14) {
        return mensaje("La parte entera del Texto pasado como Número tiene más de 14 posiciones").toUpper();
    } else if (decimales.size() > 2) {
        return mensaje("El Nº a convertir debe tener un máximo de 2 decimales").toUpper();
    }

    QString r = imp.negativo ? QStringLiteral("MENOS ") : QString();
    // Fifteen digits cut into g1 to g5: billions (10^12), thousands of millions, millions,
    // thousands and units. 2001350 gives 002, 001 and 350 in the last three, hence DOS MILLONES
    // MIL TRESCIENTOS CINCUENTA.
    const QString cifras = QStringLiteral("%1").arg(entero, 15, 10, QLatin1Char('0'));
    if (entero == 0) {
        r += QStringLiteral("Cero ");
    } else {
        const QString uno = QStringLiteral("001");
        const QString cero = QStringLiteral("000");
        const QString g1 = cifras.mid(0, 3), g2 = cifras.mid(3, 3), g3 = cifras.mid(6, 3),
                      g4 = cifras.mid(9, 3), g5 = cifras.mid(12, 3);
        // The first three groups pass anteNombre as true because billones and millones are
        // masculine even when the amount is not.
        if (g1 == uno)
            r += QStringLiteral("Un billon ");
        else if (g1 != cero)
            r += NumLetTresCifras(g1, masculino, true) + QStringLiteral("billones ");
        if (g2 == uno)
            r += QStringLiteral("mil ");
        else if (g2 != cero)
            r += NumLetTresCifras(g2, masculino, true) + QStringLiteral("mil ");
        // Thousands of millions always carry "millones" (DOS MIL MILLONES, MIL UN MILLONES).
        if (g3 == uno && g2 == cero)
            r += QStringLiteral("Un millon ");
        else if (g3 != cero || g2 != cero)
            r += NumLetTresCifras(g3, masculino, true) + QStringLiteral("millones ");
        // One thousand is plain MIL, without UN. Other values follow the gender asked for: 200000
        // is DOSCIENTAS MIL in the feminine.
        if (g4 == uno)
            r += QStringLiteral("mil ");
        else if (g4 != cero)
            r += NumLetTresCifras(g4, masculino, false) + QStringLiteral("mil ");
        if (g5 == uno)
            r += masculino ? QStringLiteral("UNO ") : QStringLiteral("UNA ");
        else if (g5 != cero)
            r += NumLetTresCifras(g5, masculino, false);
    }
    if (!decimales.isEmpty()) {
        // Makes three digits for the group routine: "5" becomes "050", fifty cents, and "05"
        // becomes "005", five.
        const QString grupo = decimales.size() == 1 ? QStringLiteral("0") + decimales + QStringLiteral("0")
                                                    : QStringLiteral("0") + decimales;
        r += QStringLiteral("con ") + NumLetTresCifras(grupo, masculino, true) + QStringLiteral("Centimos");
    }
    // The pieces mix upper and lower case, so this gives the text its final form.
    return r.toUpper().trimmed();
}

} // namespace

// A group that is not three digits gives an empty text, just like "000". "231" gives DOSCIENTOS
// TREINTA Y UNO, or DOSCIENTAS TREINTA Y UNA in the feminine when no noun follows.
QString NumLetTresCifras(const QString& grupo, bool masculino, bool anteNombre)
{
    if (grupo.size() != 3 || !soloDigitos(grupo))
        return QString();
    // Only the exact hundred is Cien; 101 to 199 begin with CIENTO.
    if (grupo == QLatin1String("100"))
        return QStringLiteral("Cien ");
    QString r;
    const int c = grupo.at(0).digitValue();
    const int d = grupo.at(1).digitValue();
    const int u = grupo.at(2).digitValue();
    if (c == 1)
        r += QString::fromLatin1(Centenas[1]);
    else if (c > 1)
        r += QString::fromLatin1(Centenas[c])
             + ((!masculino && !anteNombre) ? QStringLiteral("AS ") : QStringLiteral("OS "));
    const int par = d * 10 + u;
    if (par == 0)
        return r;
    if (par < 10)
        return r + unidad(u, masculino, anteNombre);
    if (par <= 20)
        return r + QString::fromLatin1(DiezAVeinte[par - 10]);
    r += QString::fromLatin1(Decenas[d]);
    // The joining Y belongs to 31 to 99 with a unit; 21 to 29 are written as one word.
    if (d >= 3 && u != 0)
        r += QStringLiteral("Y ");
    if (u != 0)
        r += unidad(u, masculino, anteNombre);
    return r;
}

bool NumLet(const QString& importe, bool masculino, QString& linea1, QString& linea2, QString& resto,
            int ancho1, int ancho2, const QString& relleno)
{
    // The outputs are emptied before anything is read, so importe and relleno must not be the same
    // variables as these. After a failure all three are empty.
    linea1.clear();
    linea2.clear();
    resto.clear();
    if (ancho1 < 1 || ancho2 < 0 || relleno.isEmpty()) {
        PonErr(ErrArgumentoNoValido, QStringLiteral("NumLet"),
               QStringLiteral("Llamada a procedimiento o argumento no válidos"));
        return false;
    }
    const auto texto = palabras(importe, masculino);
    // Only overflow comes back without text. An explanation is ordinary text here, so NumLet
    // prints it and answers true.
    if (!texto) {
        PonErr(ErrDesbordamiento, QStringLiteral("NumLet"), QStringLiteral("Desbordamiento"));
        return false;
    }
    // The fill is three times both widths, so the two cuts cannot use up the text. resto therefore
    // still holds fill characters when all the words have fitted.
    QString trabajo = *texto + u' ' + QString(3 * (ancho1 + ancho2), relleno.at(0));
    linea1 = cortaLinea(trabajo, ancho1, relleno);
    linea2 = cortaLinea(trabajo, ancho2, relleno);
    resto = trabajo;
    return true;
}

} // namespace velmor
