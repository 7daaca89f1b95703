#pragma once
// Exact amount: a 64-bit count of ten-thousandths, as the currency type of the
// original engines. Overflow is checked; rounding is explicit.

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

namespace velmor {

class Importe {
public:
    constexpr Importe() = default;
    static constexpr Importe deDiezmilesimas(std::int64_t d)
    {
        Importe i;
        i.m_d = d;
        return i;
    }
    static Importe deEntero(std::int64_t unidades);
    // Rounded to four decimals, half away from zero.
    static Importe deDouble(double v);
    // Plain decimal text with "," or "." as decimal mark and no thousands marks.
    static std::optional<Importe> deTexto(const QString& texto);

    constexpr std::int64_t diezmilesimas() const { return m_d; }
    double aDouble() const { return double(m_d) / 10000.0; }
    // Plain text with "." and four decimals, as the engines read it.
    QString texto() const;
    bool esCero() const { return m_d == 0; }

    // Rounded to the given decimals (0..4), half away from zero.
    Importe redondea(int decimales) const;
    // Rounded to the given decimals (0..4), an exact half to the even digit.
    Importe redondeaPar(int decimales) const;
    // Times a coefficient, rounded to four decimals.
    Importe por(double factor) const;
    // Times another amount, exactly, rounded to four decimals half away from zero.
    Importe por(const Importe& factor) const;
    // The exact quotient rounded once to the decimals (0..4), an exact half to the
    // even digit. The divisor must not be zero.
    static Importe cociente(const Importe& dividendo, const Importe& divisor, int decimales);

    Importe operator+(Importe o) const;
    Importe operator-(Importe o) const;
    Importe operator-() const;
    Importe& operator+=(Importe o) { return *this = *this + o; }
    Importe& operator-=(Importe o) { return *this = *this - o; }
    auto operator<=>(const Importe&) const = default;

private:
    std::int64_t m_d = 0;
};

// An amount as the program shows it and the user types it: "," marks the decimals and
// "." groups thousands in threes ("1.234.567,89"); without a comma a single point is
// the decimal comma ("1234.56"), unless the amount has no decimals and three digits
// follow it ("2.500" at 0 decimals); one minus in front or behind ("-5", "5-"), blanks
// around. More decimals than `decimales` (0..4), or marks out of place, are refused,
// never cut nor read otherwise. Empty or malformed text is no amount.
std::optional<Importe> LeeImporte(const QString& texto, int decimales);

// "#,##0.00 ;#,##0.00-" for two decimals: blank after a positive amount, minus after
// a negative one; "#,##0 ;#,##0-" for none.
QString MascaraDeImporte(int decimales);
// An amount written with a mask of that kind: decimal comma, thousands point.
// What a mask of MascaraDeImporte(d) writes, LeeImporte(.., d) reads back.
QString FormateaImporte(const Importe& importe, const QString& mascara);

// The plain form a box shows while it is edited: no thousands marks, decimal comma,
// no trailing zeros ("-1234,5", "7", "0").
QString NumeroPlano(const Importe& i);
// A number box's text with no digit, only marks or blanks ("", ",", ". "): it holds 0.
bool SinCifras(const QString& texto);

// At most two decimals, as a percentage is printed and applied.
bool PorcentajeDosDecimales(double porcentaje);
bool PorcentajeDosDecimales(const Importe& porcentaje);

} // namespace velmor

Q_DECLARE_METATYPE(velmor::Importe)
