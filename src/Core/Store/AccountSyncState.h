#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QHashFunctions>

namespace oryn {

/// State of the account signed in on this machine.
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

/// Hashes like the raw value.
inline size_t qHash(AccountSyncState state, size_t seed = 0)
{
    return ::qHash(rawValue(state), seed);
}

} // namespace oryn
