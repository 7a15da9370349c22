/*
 * Turns a URL into encoded text and back, refusing JSON null, malformed text and relative URLs
 * when reading.
 */
#include "Platform/Foundation/AbsoluteUrlText.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

QString AbsoluteUrlText::write(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

JsonStatus AbsoluteUrlText::read(const Json& j, QUrl& out)
{
    if (j.is_null())
        return std::unexpected(jsonError(QStringLiteral("null where a value is required")));
    QString text;
    if (auto status = fromJson(j, text); !status)
        return status;
    const QUrl url(text, QUrl::StrictMode);
    // Text such as "a/b" is valid but has no scheme, hence the second test; a failure leaves out
    // untouched.
    if (!url.isValid() || url.isRelative())
        return std::unexpected(jsonError(QStringLiteral("not an absolute URL")));
    out = url;
    return {};
}

} // namespace oryn
