#include "Core/Services/BackendEnvironment.h"

#include <QSettings>

namespace oryn {

QUrl BackendEnvironment::baseURL(const QSettings& defaults, const QString& key, const QString& fallback)
{
    const QVariant stored = defaults.value(key);
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        const QUrl url(text, QUrl::StrictMode);
        if (!text.isEmpty() && url.isValid())
            return url;
    }
    return QUrl(fallback);
}

QUrl BackendEnvironment::accountBackendBase(const QSettings& defaults)
{
    return baseURL(defaults, QString::fromLatin1(kAuthBaseKey), QString::fromLatin1(kDefaultAuthBase));
}

} // namespace oryn
