#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <functional>

namespace oryn {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

/// One request to a service. The limits travel with the request so each client
/// states its own policy.
struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    HttpHeaders headers;
    QByteArray body;

    /// The whole exchange, from sending to the last byte, must end within this.
    int totalTimeoutMs = 10'000;
    /// The longest pause without any bytes moving; 0 leaves only the total limit.
    int idleTimeoutMs = 10'000;
    /// Reply bodies above this many bytes are abandoned.
    qint64 maxReplyBytes = 8 * 1024 * 1024;
    /// Set when the body carries a password: redirects then stay on the origin,
    /// as they always do for a request with an "Authorization" header.
    bool carriesCredentials = false;
    int maxRedirects = 5;
    /// When set, the final reply's body goes to this sink piece by piece as it
    /// arrives, instead of into the reply (whose body then stays empty), so a large
    /// download never sits in memory; `maxReplyBytes` still caps it. Returning false
    /// abandons the exchange. Such a reply is asked for without content encoding.
    /// The sink runs on the client's download thread, never on the GUI thread, one
    /// piece at a time; the completion comes after its last call.
    std::function<bool(QByteArrayView piece)> bodySink;

    /// Adds or replaces a header.
    void setHeader(const QByteArray& name, const QByteArray& value);
    /// True when a header of that name (case-insensitive) is set.
    bool hasHeader(const QByteArray& name) const;
};

/// A complete HTTP reply, whatever its status.
struct HttpReply {
    int status = -1;
    HttpHeaders headers;
    QByteArray body;
    /// Where the reply came from after any redirects.
    QUrl url;

    QByteArray header(const QByteArray& name) const;
};

} // namespace oryn
