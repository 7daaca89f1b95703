/*
 * Decides, key by key, whether a typed character may enter an account or number box. The caps
 * travel as a dynamic property of the widget: PonTopeNumero stores them, and TopeAlTeclear reads
 * them back, widened by the selected text the key would replace. FiltraTeclaImporte holds the
 * amount rules, and the whole-number filter and the minus sign of the decimal filter go through
 * it. No filter keeps state between keys; the current text comes in with each call.
 */
#include "core/FunTeclas.h"

#include "core/Importe.h"

#include <QLineEdit>
#include <QObject>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace velmor {

namespace {

bool esDigito(int tecla) { return tecla >= '0' && tecla <= '9'; }

constexpr char kTope[] = "velmorTopeNumero";

// A point before three digits and the end or another mark groups thousands.
int caracteresSinMillares(const QString& t)
{
    // A position past the end answers false, so the look-ahead needs no bounds checks. "1.234"
    // counts 4, its point grouping thousands, and "1.23" also counts 4, its point being kept.
    const auto cifra = [&t](qsizetype i) { return i < t.size() && esDigito(t[i].unicode()); };
    int n = int(t.size());
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == u'.' && cifra(i + 1) && cifra(i + 2) && cifra(i + 3) && !cifra(i + 4))
            --n;
    return n;
}

} // namespace

void PonTopeNumero(QObject* caja, TopeNumero tope)
{
    // TopeNumeroDe reads this list by position, so the order and the four entries must match
    // there.
    caja->setProperty(kTope, QVariantList { tope.cifras, tope.enteros, tope.caracteres, tope.sinMillares });
}

TopeNumero TopeNumeroDe(const QObject* caja)
{
    const QVariantList v = caja->property(kTope).toList();
    if (v.size() != 4)
        return {};
    return { .cifras = v[0].toInt(), .enteros = v[1].toInt(), .caracteres = v[2].toInt(), .sinMillares = v[3].toInt() };
}

bool EsCajaDeNumero(const QObject* caja) { return caja->property(kTope).isValid(); }

TopeNumero TopeAlTeclear(const QLineEdit* caja)
{
    TopeNumero tope = TopeNumeroDe(caja);
    // A cap of 0 means none, so it must stay 0: adding the selection to it would create a cap.
    if (tope.caracteres > 0)
        tope.caracteres += int(caja->selectedText().size());
    if (tope.sinMillares > 0)
        tope.sinMillares += caracteresSinMillares(caja->selectedText());
    return tope;
}

int FiltraTeclaCuenta(int tecla, QString& texto, bool reemplazaTodo, int longTit4, int longCdCt)
{
    if (reemplazaTodo) {
        if (esDigito(tecla))
            return tecla;
        texto.clear();
        return 0;
    }
    const int l = int(texto.size());
    // With longTit4 = 4 and longCdCt = 10, a text of 0 to 3 characters takes digits only, 4 to 9
    // takes any character in capitals, and 10 takes nothing more.
    if (l < longTit4)
        return esDigito(tecla) ? tecla : 0;
    if (l >= longCdCt)
        return 0;
    if (tecla > 0 && tecla <= 0xFFFF)
        return QChar(char16_t(tecla)).toUpper().unicode();
    return tecla;
}

int FiltraTeclaImporte(int tecla, const QString& texto, int decimales, bool reemplazaTodo,
                       bool negativosRehusados, TopeNumero tope)
{
    QString t = reemplazaTodo ? QString() : texto;
    if (tope.caracteres > 0 && t.size() >= tope.caracteres)
        return 0;
    if (tecla == '-') {
        if (negativosRehusados || texto.contains(u'-'))
            return 0;
        return t.isEmpty() ? tecla : 0;
    }
    const bool marca = tecla == '.' || tecla == ',';
    if ((!esDigito(tecla) && !marca) || (marca && decimales == 0))
        return 0;
    // The first mark stays, so that no digit typed after it is taken for units.
    if (marca && !t.contains(u'.') && !t.contains(u','))
        return tope.sinMillares > 0 && caracteresSinMillares(t) >= tope.sinMillares ? 0 : tecla;
    t += QChar(char16_t(tecla));
    // Ten-thousandths a capped amount stays below.
    std::int64_t techo = 0;
    // With enteros = 3 the ceiling is 10000 * 1000 = 10000000, so 999,9999 fits and 1000 does not.
    // The loop stops before the product would overflow 64 bits.
    if (tope.enteros > 0) {
        techo = 10000;
        for (int n = 0; n < tope.enteros && techo <= INT64_MAX / 10; ++n)
            techo *= 10;
    }
    const auto cabe = [&](const QString& acabado, const Importe& i) {
        if (tope.cifras > 0
            && std::count_if(acabado.begin(), acabado.end(), [](QChar c) { return esDigito(c.unicode()); }) > tope.cifras)
            return false;
        if (tope.sinMillares > 0 && caracteresSinMillares(acabado) > tope.sinMillares)
            return false;
        return techo == 0 || std::abs(i.diezmilesimas()) < techo;
    };
    // "1.23" may still become "1.234" or "1.234,5"; "1,234" at two decimals never.
    for (const char* resto : { "", "0", "00", "000" })
        for (const char* coma : { "", "," }) {
            // Zeros are the smallest digits that can follow: an amount over its ceiling with them
            // would be over it with any others of the same length.
            const QString acabado = t + QLatin1String(resto) + QLatin1String(coma);
            if (const auto i = LeeImporte(acabado, decimales); i && cabe(acabado, *i))
                return tecla;
        }
    return 0;
}

int FiltraTeclaDecimal(int tecla, const QString& texto, int decimales, bool reemplazaTodo,
                       bool negativosRehusados)
{
    if (tecla == '-')
        return FiltraTeclaImporte(tecla, texto, decimales, reemplazaTodo, negativosRehusados);
    const QString t = reemplazaTodo ? QString() : texto;
    const qsizetype coma = t.indexOf(u',');
    // At two decimals "12,3" has one digit after the comma and takes another; "12,34" has two and
    // takes none.
    if (esDigito(tecla))
        return coma < 0 || t.size() - coma - 1 < decimales ? tecla : 0;
    if (tecla == '.' || tecla == ',')
        return coma < 0 && decimales > 0 ? ',' : 0;
    return 0;
}

int FiltraTeclaEntero(int tecla, const QString& texto, bool reemplazaTodo, bool negativosRehusados)
{
    if (tecla == '.' || tecla == ',')
        return 0;
    return FiltraTeclaImporte(tecla, texto, 0, reemplazaTodo, negativosRehusados);
}

} // namespace velmor
