#pragma once

#include <QString>

namespace oryn {

/// Why a request to the channel-reference service failed; description() is the
/// text that lands in the client's `lastError`.
struct ChannelReferenceError {
    enum class Kind { serverError, invalidResponse, channelNotFound };
    Kind kind = Kind::invalidResponse;
    /// The associated text of a server error.
    QString detail;

    static ChannelReferenceError serverError(QString message) { return {Kind::serverError, std::move(message)}; }

    QString description() const
    {
        switch (kind) {
        case Kind::serverError: return QStringLiteral("Channel Reference: ") + detail;
        case Kind::invalidResponse: return QStringLiteral("Invalid response from Channel Reference backend");
        case Kind::channelNotFound: return QStringLiteral("Channel not found");
        }
        return {};
    }

    bool operator==(const ChannelReferenceError&) const = default;
};

} // namespace oryn
