#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The state of the account signed in on this machine.
enum class AccountSyncState { anonymous, pendingVerify, active, suspended };

template <>
struct EnumTraits<AccountSyncState> {
    static constexpr std::array<EnumCase<AccountSyncState>, 4> cases{{
        {AccountSyncState::anonymous, "anonymous"},
        {AccountSyncState::pendingVerify, "pending_verify"},
        {AccountSyncState::active, "active"},
        {AccountSyncState::suspended, "suspended"},
    }};
};

/// The stored record of the signed-in account. It lives only in the secret store
/// because it carries the backend's tokens.
struct MacAccountSession {
    std::optional<QString> userId;
    std::optional<QString> email;
    std::optional<QString> displayName;
    AccountSyncState syncState = AccountSyncState::anonymous;
    /// ISO-8601 text; never parsed.
    std::optional<QString> linkedAt;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;

    /// Nobody signed in: anonymous, every optional absent.
    static MacAccountSession empty() { return {}; }

    bool operator==(const MacAccountSession&) const = default;
};

Json toJson(const MacAccountSession& session);
JsonStatus fromJson(const Json& j, MacAccountSession& out);

} // namespace oryn
