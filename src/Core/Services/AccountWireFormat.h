#pragma once

// The account backend's replies. Members not listed are ignored; an optional
// member may be absent or null; a required member missing or any member of the
// wrong JSON type makes the whole reply undecodable.

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct RemoteAuthSession {
    QString userId;
    std::optional<QString> email;
    std::optional<QString> username;
    std::optional<QString> displayName;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    bool operator==(const RemoteAuthSession&) const = default;
};

/// Reply of "auth/signin" and "auth/create".
struct RemoteAuthResponse {
    bool ok = false;
    std::optional<RemoteAuthSession> session;
    std::optional<QString> error;
    std::optional<QList<QString>> errors;
    bool operator==(const RemoteAuthResponse&) const = default;
};

/// Reply of "auth/refresh".
struct RemoteRefreshResponse {
    bool ok = false;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    /// Carried, not used.
    std::optional<qint64> expiresInSeconds;
    std::optional<QString> error;
    bool operator==(const RemoteRefreshResponse&) const = default;
};

Json toJson(const RemoteAuthSession& value);
JsonStatus fromJson(const Json& j, RemoteAuthSession& out);
Json toJson(const RemoteAuthResponse& value);
JsonStatus fromJson(const Json& j, RemoteAuthResponse& out);
Json toJson(const RemoteRefreshResponse& value);
JsonStatus fromJson(const Json& j, RemoteRefreshResponse& out);

} // namespace oryn
