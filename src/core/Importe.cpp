/*
 * Fixed-point arithmetic on amounts held as ten-thousandths in 64 bits, with their reading and
 * writing as text. Integer work goes through checked sums and products, or through 128-bit
 * intermediates narrowed by ajusta, so an overflow throws std::overflow_error instead of wrapping.
 * The two text readers turn that exception into an empty result, while the operators let it reach
 * the caller. FormateaImporte rounds first and then lays out the digits by a mask.
 */
#include "core/Importe.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <stdexcept>

namespace velmor {

namespace {

std::int64_t suma(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw std::overflow_error("importe fuera de rango");
    return r;
}

std::int64_t multiplica(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("importe fuera de rango");
    return r;
}

// Indexed by the decimals to keep, giving one such unit in ten-thousandths: index 2 gives 100,
// which is 0.01.
constexpr std::int64_t kPotencias[] = {10000, 1000, 100, 10, 1};

std::int64_t ajusta(__int128 v)
{
    if (v > INT64_MAX || v < INT64_MIN)
        throw std::overflow_error("importe fuera de rango");
    return static_cast<std::int64_t>(v);
}

} // namespace

Importe Importe::deEntero(std::int64_t unidades) { return deDiezmilesimas(multiplica(unidades, 10000)); }

Importe Importe::deDouble(double v)
{
    const double d = std::round(v * 10000.0);
    // The bound lies just under INT64_MAX (about 9.223e18), so the cast below fits; NaN and
    // infinity stop here too.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        throw std::overflow_error("importe fuera de rango");
    return deDiezmilesimas(static_cast<std::int64_t>(d));
}

std::optional<Importe> Importe::deTexto(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    qsizetype marca = -1;
    // The first mark of either kind splits the text. A second one falls into the decimals and is
    // refused there, so "1.234,5" is no amount here.
    for (qsizetype i = 0; i < t.size() && marca < 0; ++i)
        if (t.at(i) == QLatin1Char('.') || t.at(i) == QLatin1Char(','))
            marca = i;
    const QString entera = marca < 0 ? t : t.left(marca);
    QString decimales = marca < 0 ? QString() : t.mid(marca + 1);
    if ((entera.isEmpty() && decimales.isEmpty()) || decimales.size() > 4)
        return std::nullopt;
    // isDigit also accepts digits of other scripts, which subtracting '0' would turn into wrong
    // values; the second test leaves only 0 to 9.
    for (QChar c : entera + decimales)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    // Padding makes the decimals a count of ten-thousandths: "-12,5" gives 12 and "5000", then 12
    // * 10000 + 5000 = 125000, negated last. Building the magnitude first means the negation
    // cannot overflow.
    decimales = decimales.leftJustified(4, QLatin1Char('0'));
    try {
        std::int64_t r = 0;
        for (QChar c : entera)
            r = suma(multiplica(r, 10), c.unicode() - '0');
        r = suma(multiplica(r, 10000), decimales.toLongLong());
        return deDiezmilesimas(negativo ? -r : r);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

QString Importe::texto() const
{
    // Negating as unsigned also gives the magnitude of INT64_MIN. The sign is written apart
    // because the whole part of -0.5 is 0.
    const std::uint64_t a = m_d < 0 ? 0 - static_cast<std::uint64_t>(m_d) : static_cast<std::uint64_t>(m_d);
    return (m_d < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + QLatin1Char('.')
           + QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
}

Importe Importe::redondea(int decimales) const
{
    if (decimales >= 4)
        return *this;
    if (decimales < 0)
        decimales = 0;
    const std::int64_t paso = kPotencias[decimales];
    // The remainder takes the amount's sign, so the base is cut towards zero. At 2 decimals 1.235
    // is 12350: remainder 50, base 12300, result 12400; -1.235 gives -12400.
    std::int64_t resto = m_d % paso;
    std::int64_t base = m_d - resto;
    if (2 * (resto < 0 ? -resto : resto) >= paso)
        base = suma(base, m_d < 0 ? -paso : paso);
    return deDiezmilesimas(base);
}

// Dividing by one borrows the half-to-even rule of cociente: 1.235 and 1.245 both give 1.24 at two
// decimals.
Importe Importe::redondeaPar(int decimales) const { return cociente(*this, deEntero(1), decimales); }

Importe Importe::por(double factor) const { return deDouble(aDouble() * factor); }

Importe Importe::por(const Importe& factor) const
{
    // The product counts units of 1e-8 and may not fit in 64 bits. Rounding works on the
    // magnitude: 1.5 by 0.0001 is 15000, then (15000 + 5000) / 10000 = 2, that is 0.0002.
    const __int128 p = __int128(m_d) * factor.m_d;
    const __int128 a = p < 0 ? -p : p;
    const __int128 r = (a + 5000) / 10000;
    return deDiezmilesimas(ajusta(p < 0 ? -r : r));
}

Importe Importe::cociente(const Importe& dividendo, const Importe& divisor, int decimales)
{
    if (divisor.m_d == 0)
        throw std::domain_error("importe dividido por cero");
    decimales = decimales < 0 ? 0 : decimales > 4 ? 4 : decimales;
    const std::int64_t paso = kPotencias[decimales];
    // dividendo / divisor in units of the last decimal kept.
    __int128 num = __int128(dividendo.m_d) * (10000 / paso);
    __int128 den = divisor.m_d;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    // Turns truncation into floor, leaving 0 <= r < den, so rounding can only add one. For -0.125
    // at two decimals, q = -12 and r = -5000 become -13 and 5000: an exact half with q odd, so q
    // returns to -12, giving -0.12.
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return deDiezmilesimas(ajusta(q * paso));
}

Importe Importe::operator+(Importe o) const { return deDiezmilesimas(suma(m_d, o.m_d)); }

Importe Importe::operator-(Importe o) const
{
    // INT64_MIN has no positive counterpart, so it is refused before the negation below, which
    // would be undefined.
    if (o.m_d == INT64_MIN)
        throw std::overflow_error("importe fuera de rango");
    return deDiezmilesimas(suma(m_d, -o.m_d));
}

Importe Importe::operator-() const { return Importe() - *this; }

namespace {

// Digits grouped by thousands points: one to three digits not starting with 0, then
// groups of three, each after its point.
bool milesAgrupados(QStringView t)
{
    const qsizetype primero = t.indexOf(u'.');
    // The first test also covers a text with no point, where indexOf gives -1. In "1.234.567" the
    // 8 characters from the first point make two groups of four. Digits are left for LeeImporte to
    // check.
    if (primero < 1 || primero > 3 || t.front() == u'0' || (t.size() - primero) % 4 != 0)
        return false;
    for (qsizetype i = 0; i < t.size(); ++i)
        if ((i >= primero && (i - primero) % 4 == 0) != (t.at(i) == u'.'))
            return false;
    return true;
}

} // namespace

std::optional<Importe> LeeImporte(const QString& texto, int decimales)
{
    decimales = std::clamp(decimales, 0, 4);
    QStringView t = QStringView(texto).trimmed();
    bool negativo = false;
    if (t.startsWith(u'-')) {
        negativo = true;
        t = t.mid(1);
    }
    if (t.endsWith(u'-')) {
        if (negativo)
            return std::nullopt;
        negativo = true;
        t.chop(1);
    }
    // The comma marks the decimals. Without one, a single point does (the keypad's),
    // unless the amount has no decimals and the point stands before three digits.
    qsizetype marca = t.indexOf(u',');
    // "2.500" with 0 decimals is 2500. With 2 decimals the point marks the decimals and three
    // digits are too many, so it is refused; with 4 it is 2.5.
    if (marca < 0 && t.count(u'.') == 1 && !(decimales == 0 && milesAgrupados(t)))
        marca = t.indexOf(u'.');
    const QStringView entera = marca < 0 ? t : t.left(marca);
    const QStringView fraccion = marca < 0 ? QStringView() : t.mid(marca + 1);
    if ((entera.isEmpty() && fraccion.isEmpty()) || fraccion.size() > decimales)
        return std::nullopt;
    const bool conMiles = entera.contains(u'.');
    if (conMiles && !milesAgrupados(entera))
        return std::nullopt;
    const auto cifra = [](QChar c) { return c >= u'0' && c <= u'9'; };
    try {
        std::int64_t r = 0;
        for (const QChar c : entera) {
            if (c == u'.')
                continue;
            if (!cifra(c))
                return std::nullopt;
            r = suma(multiplica(r, 10), c.unicode() - '0');
        }
        std::int64_t d = 0;
        for (QChar c : fraccion) {
            if (!cifra(c))
                return std::nullopt;
            d = d * 10 + (c.unicode() - '0');
        }
        // Scales the fraction to ten-thousandths: "1.234,5" leaves d = 5, then 5000, and r = 1234
        // * 10000 + 5000. With at most four digits d cannot overflow.
        for (qsizetype n = fraccion.size(); n < 4; ++n)
            d *= 10;
        r = suma(multiplica(r, 10000), d);
        return Importe::deDiezmilesimas(negativo ? -r : r);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

QString MascaraDeImporte(int decimales)
{
    const QString m = decimales <= 0 ? QStringLiteral("#,##0")
                                     : QStringLiteral("#,##0.") + QString(decimales, QLatin1Char('0'));
    return m + QStringLiteral(" ;") + m + QLatin1Char('-');
}

// Splits the mask into sections, and a section into prefix, digit pattern and suffix. With
// "#,##0.00 ;#,##0.00-", -1234.5 gives "1234", then "1.234", decimals "50" and suffix "-":
// "1.234,50-".
QString FormateaImporte(const Importe& importe, const QString& mascara)
{
    const QStringList secciones = mascara.split(QLatin1Char(';'));
    const auto esCifra = [](QChar ch) {
        return ch == u'#' || ch == u'0' || ch == u',' || ch == u'.';
    };
    // Decimals shown and their rounding come from the positive section.
    const auto partes = [&](const QString& s) {
        qsizetype ini = 0;
        while (ini < s.size() && !esCifra(s.at(ini)))
            ++ini;
        qsizetype fin = ini;
        while (fin < s.size() && esCifra(s.at(fin)))
            ++fin;
        return std::tuple { s.left(ini), s.mid(ini, fin - ini), s.mid(fin) };
    };
    const auto [p0, n0, s0] = partes(secciones.value(0));
    const qsizetype punto0 = n0.indexOf(QLatin1Char('.'));
    const QString dec0 = punto0 < 0 ? QString() : n0.mid(punto0 + 1);
    const int fijos = int(dec0.count(QLatin1Char('0')));
    const int total = fijos + int(dec0.count(QLatin1Char('#')));

    // Rounding comes before the sign is read, so -0.001 at two decimals is shown as zero with the
    // positive section.
    const Importe redondo = importe.redondea(std::min(total, 4));
    const bool negativo = redondo < Importe();
    const bool conSeccion = negativo && secciones.size() > 1;
    const auto [prefijo, numero, sufijo] = conSeccion ? partes(secciones.at(1)) : std::tuple { p0, n0, s0 };
    const qsizetype punto = numero.indexOf(QLatin1Char('.'));
    const QString entera = punto < 0 ? numero : numero.left(punto);

    const std::uint64_t d = negativo ? std::uint64_t(0) - std::uint64_t(redondo.diezmilesimas())
                                     : std::uint64_t(redondo.diezmilesimas());
    QString ent = QString::number(d / 10000);
    const int minimos = int(entera.count(QLatin1Char('0')));
    if (ent == QLatin1String("0") && minimos == 0)
        ent.clear();
    ent = ent.rightJustified(minimos, QLatin1Char('0'));
    // Working from the right keeps the positions still to come valid: 1234567 takes points at 4
    // and then at 1.
    if (entera.contains(QLatin1Char(',')))
        for (qsizetype i = ent.size() - 3; i > 0; i -= 3)
            ent.insert(i, QLatin1Char('.'));
    QString frac = QStringLiteral("%1").arg(d % 10000, 4, 10, QLatin1Char('0'));
    frac = total <= 4 ? frac.left(total) : frac + QString(total - 4, QLatin1Char('0'));
    // Decimals asked for with # lose their trailing zeros, down to the count asked for with 0:
    // "0.0##" shows 1.5 as "1,5".
    while (frac.size() > fijos && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);

    QString r = prefijo;
    if (negativo && !conSeccion)
        r += QLatin1Char('-');
    r += ent;
    if (!frac.isEmpty())
        r += QLatin1Char(',') + frac;
    return r + sufijo;
}

QString NumeroPlano(const Importe& i)
{
    QString t = i.texto(); // "-1234.5000"
    // The point stops the trimming, so zeros of the whole part survive: "100.0000" becomes "100."
    // and then "100".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

bool SinCifras(const QString& texto)
{
    return std::all_of(
        texto.begin(), texto.end(), [](QChar c) { return c == u'.' || c == u',' || c.isSpace(); });
}

bool PorcentajeDosDecimales(double porcentaje)
{
    // The tolerance absorbs binary rounding, as 12.34 * 100 need not be exactly 1234, while 12.345
    // lies half a hundredth away and is refused.
    const double centesimas = porcentaje * 100.0;
    return std::isfinite(centesimas) && std::abs(centesimas - std::round(centesimas)) < 1e-6;
}

bool PorcentajeDosDecimales(const Importe& porcentaje) { return porcentaje.diezmilesimas() % 100 == 0; }

} // namespace velmor
