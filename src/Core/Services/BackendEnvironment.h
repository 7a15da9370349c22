#pragma once

#include "Core/Models/PersistedKeys.h"

#include <QString>
#include <QUrl>

namespace oryn {

class UserDefaults;

/// Resolves the account backend's base URL from the user defaults. Read afresh on
/// every request, so a changed value takes effect at the next one.
class BackendEnvironment {
public:
    BackendEnvironment() = delete;

    /// The text stored under `key` when there is one and it parses as a URL, else
    /// `fallback` parsed. The stored text is used unchanged; nothing is written.
    static QUrl baseURL(const UserDefaults& defaults, const QString& key, const QString& fallback);

    /// The account backend's base: `kAuthBaseKey`, else `kDefaultAuthBase`.
    static QUrl accountBackendBase(const UserDefaults& defaults);

    static constexpr const char* kAuthBaseKey = PersistedKeys::kAuthBaseURL;
    static constexpr const char* kDefaultAuthBase = "https://127.0.0.1:3401";
};

} // namespace oryn
