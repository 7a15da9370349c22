#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// One missing file of the project in the offline media panel, with what the
/// user decided for it.
struct OfflineMediaEntry {
    enum class OfflineStatus { missing, moved, renamed, externalDrive, proxyOnly, networkUnavailable };

    QString id;
    QString clipName;
    QString lastKnownPath;
    OfflineStatus status = OfflineStatus::missing;
    /// A file found for it in the reconnect folder.
    std::optional<QString> suggestedMatch;
    double matchConfidence = 0;
    bool reconnected = false;
    QString assetID;
    /// The asset's proxy file exists, so "Use Proxy" can switch to it.
    bool proxyAvailable = false;
    /// Why the last attempt to reconnect it failed; empty when none did.
    QString problem;

    bool operator==(const OfflineMediaEntry&) const = default;
};

} // namespace oryn
