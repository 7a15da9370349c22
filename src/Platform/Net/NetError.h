#pragma once

#include <QString>

namespace oryn {

/// Why a request produced no HTTP reply. Every kind is a transport failure to the
/// service clients above; the kind lets tests and logs tell them apart.
enum class NetErrorKind {
    invalidURL, ///< not an absolute http(s) URL
    insecureTransport, ///< plain http to a host other than loopback, or an https to http redirect
    redirectRefused, ///< a redirect that would carry credentials to another origin, or too many redirects
    timeout, ///< the idle or the total time limit ran out
    tooLarge, ///< the reply body exceeded the size cap
    tls, ///< the certificate or the TLS handshake was refused
    connection, ///< refused, reset, host not found, not an HTTP reply
    cancelled, ///< the caller or the client went away
};

struct NetError {
    NetErrorKind kind = NetErrorKind::connection;
    /// A readable text without request data (no headers, no body).
    QString message;
    bool operator==(const NetError&) const = default;
};

} // namespace oryn
