/*
 * Turns passwords into libsodium hash strings and checks typed passwords against them. Hashing and
 * checking both start the library first and work on the UTF-8 bytes, so they see the same input.
 * The two cost settings are shared by the whole process and touch new hashes only, since a stored
 * string carries its own parameters.
 */
#include "core/FunClaves.h"

#include "core/FunNifCif.h"
#include "core/Mensajes.h"

#include <sodium.h>

namespace velmor {

namespace {

bool iniciaSodium()
{
    // sodium_init gives 1 when the library was already started, so 0 and above both count as
    // success.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

bool costeMinimo = false;
std::size_t memoria = 0;

} // namespace

bool ClaveAdmisible(const QString& clave)
{
    if (clave.isEmpty() || clave.size() > kLargoMaxClave)
        return false;
    // The filter must give each character back unchanged: "AB1" passes, "Ab1" does not, as 'b'
    // comes back as 'B'.
    for (QChar c : clave)
        if (FiltraTeclaClave(c) != c)
            return false;
    return true;
}

QChar FiltraTeclaClave(QChar tecla)
{
    int k = tecla.unicode();
    if (FiltraTeclaTexto(k) == 0)
        return {};
    const QChar c = QChar(char16_t(k)).toUpper();
    const bool vale = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    return vale ? c : QChar();
}

void PonCosteMinimoDeClaves(bool minimo) { costeMinimo = minimo; }

void PonMemoriaDeClaves(std::size_t bytes) { memoria = bytes; }

QString HashClave(const QString& clave)
{
    if (clave.isEmpty() || !iniciaSodium())
        return {};
    const QByteArray c = clave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const auto ops = costeMinimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const std::size_t mem
        = memoria != 0 ? memoria : costeMinimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(hash, c.constData(), c.size(), ops, mem) != 0)
        return {};
    return QString::fromLatin1(hash);
}

std::optional<QString> HashClaveAGrabar(const QString& clave)
{
    if (clave.isEmpty())
        return QString();
    const QString hash = HashClave(clave);
    // The empty password has already returned, so an empty hash here means failure.
    if (hash.isEmpty()) {
        PonErr(E_FAIL_, QStringLiteral("HashClave"), QStringLiteral("No se ha podido cifrar el Password: no se graba"));
        return std::nullopt;
    }
    return hash;
}

bool VerificaClave(const QString& clave, const QString& hash)
{
    if (hash.trimmed().isEmpty() || !iniciaSodium())
        return false;
    const QByteArray c = clave.toUtf8();
    const QByteArray h = hash.trimmed().toLatin1();
    return crypto_pwhash_str_verify(h.constData(), c.constData(), c.size()) == 0;
}

} // namespace velmor
