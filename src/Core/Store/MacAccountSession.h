#pragma once

#include "Core/Store/AccountSyncState.h"

#include <QString>

#include <optional>

namespace oryn {

/// The stored record of the account signed in on this machine. It holds the
/// backend's tokens, so it lives only in the secret store (AccountSessionVault):
/// never in settings, logs or plain files.
struct MacAccountSession {
    std::optional<QString> userId;
    std::optional<QString> email;
    std::optional<QString> displayName;
    AccountSyncState syncState = AccountSyncState::anonymous;
    /// ISO-8601 text, carried and never parsed.
    std::optional<QString> linkedAt;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;

    bool operator==(const MacAccountSession&) const = default;

    /// Nobody signed in: every optional absent, state anonymous.
    static MacAccountSession anonymous() { return {}; }
};

Json toJson(const MacAccountSession& value);
JsonStatus fromJson(const Json& j, MacAccountSession& out);

} // namespace oryn
