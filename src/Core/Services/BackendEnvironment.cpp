/*
 * Picks the account backend's base URL, preferring a stored text over the built-in default.
 */
#include "Core/Services/BackendEnvironment.h"

#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

QUrl BackendEnvironment::baseURL(const UserDefaults& defaults, const QString& key, const QString& fallback)
{
    if (const auto text = defaults.stringValue(key)) {
        // Strict mode does not repair a malformed text, so such a text leads to the fallback.
        const QUrl url(*text, QUrl::StrictMode);
        if (!text->isEmpty() && url.isValid())
            return url;
    }
    return QUrl(fallback);
}

QUrl BackendEnvironment::accountBackendBase(const UserDefaults& defaults)
{
    return baseURL(defaults, QString::fromLatin1(kAuthBaseKey), QString::fromLatin1(kDefaultAuthBase));
}

} // namespace oryn
