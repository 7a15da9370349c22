#pragma once

#include <QString>

namespace oryn {

/// Why a backend request gave no usable reply.
struct BackendError {
    enum class Kind {
        transport, ///< not sent or not carried: encoding, connection, time-out, TLS, policy
        decoding, ///< a 2xx reply whose body did not decode
        server, ///< a reply outside 2xx (or not HTTP, -1) whose body did not decode
    };
    Kind kind = Kind::transport;
    /// The HTTP status for `server`; unused otherwise.
    qint64 status = 0;
    QString message;

    static BackendError transport(QString message) { return {Kind::transport, 0, std::move(message)}; }
    static BackendError decoding(QString message) { return {Kind::decoding, 0, std::move(message)}; }
    static BackendError server(qint64 status, QString message) { return {Kind::server, status, std::move(message)}; }

    /// "Transport error: m", "Decoding error: m" or "Server s: m".
    QString description() const;

    bool operator==(const BackendError&) const = default;
};

} // namespace oryn
