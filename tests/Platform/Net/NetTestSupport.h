#pragma once

#include "Platform/Net/HttpClient.h"

#include <QEventLoop>
#include <QTimer>

namespace oryn::test {

/// Sends one request and runs the event loop until it completes. The guard only
/// keeps a broken test from hanging; no assertion depends on time.
inline HttpResult sendAndWait(HttpClient& client, const HttpRequest& request)
{
    std::optional<HttpResult> result;
    QEventLoop loop;
    client.send(request, &loop, [&](const HttpResult& r) {
        result = r;
        loop.quit();
    });
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    if (!result)
        loop.exec();
    if (!result)
        return std::unexpected(NetError{NetErrorKind::cancelled, QStringLiteral("test guard expired")});
    return *result;
}

} // namespace oryn::test
