#pragma once

#include "Platform/Foundation/Json.h"

#include <QUrl>

namespace oryn {

/// Field adapter (RecordField.h) for a URL stored as its fully encoded text; only
/// a valid absolute URL reads back.
struct AbsoluteUrlText {
    static QString write(const QUrl& url);
    static JsonStatus read(const Json& j, QUrl& out);
    static QUrl hashKey(const QUrl& url) { return url; }
};

} // namespace oryn
