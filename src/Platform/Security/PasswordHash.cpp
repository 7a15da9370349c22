/*
 * Turns a password into an Argon2id text and checks a password against one; both ways fail early
 * when libsodium cannot be initialised.
 */
#include "Platform/Security/PasswordHash.h"

#include <sodium.h>

namespace oryn::PasswordHash {

namespace {

bool ensureSodium()
{
    // The static makes concurrent first callers wait for one sodium_init(), which returns 1 if
    // already initialised, so only a negative result fails.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<QString> make(const QString& password, Cost cost)
{
    if (!ensureSodium())
        return std::nullopt;
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str_alg(
            out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
            cost == Cost::interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN,
            cost == Cost::interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN,
            crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

bool verify(const QString& hash, const QString& password)
{
    if (!ensureSodium())
        return false;
    const QByteArray text = hash.toLatin1();
    // The buffer in make() holds crypto_pwhash_STRBYTES with the ending zero, so a text that long
    // cannot be its output.
    if (!hash.startsWith(QLatin1String("$argon2id$")) || text.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(text.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}

} // namespace oryn::PasswordHash
