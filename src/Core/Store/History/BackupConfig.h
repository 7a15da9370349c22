#pragma once

#include "Core/Store/History/BackupDestination.h"
#include "Core/Store/History/BackupTrigger.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// The backup settings, kept for the user across projects.
///
/// JSON: all eight keys, enumerations as their raw texts; reading needs all of
/// them and known raw texts.
struct BackupConfig {
    BackupTrigger trigger = BackupTrigger::timer30;
    BackupDestination destination = BackupDestination::sidecar;
    /// The chosen folder for `BackupDestination::external`.
    QString customPath;
    /// How many backups of a project are kept besides its milestones (the panel keeps 3…50).
    qint64 maxBackups = 10;
    /// Writes ".timeline.json.gz" files instead of plain JSON.
    bool compressBackups = true;
    /// Copies the project's media beside each backup.
    bool includeMedia = false;
    // Kept so a stored configuration reads and writes back whole; nothing renders
    // into a backup, and completion is always reported in the panel's status line.
    bool includeRenders = false;
    bool notifyOnComplete = true;

    /// The kept length, whatever was stored: at least one backup.
    qint64 keptBackups() const { return maxBackups < 1 ? 1 : maxBackups; }

    bool operator==(const BackupConfig&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("trigger", &BackupConfig::trigger),
                          field("destination", &BackupConfig::destination),
                          field("customPath", &BackupConfig::customPath),
                          field("maxBackups", &BackupConfig::maxBackups),
                          field("compressBackups", &BackupConfig::compressBackups),
                          field("includeMedia", &BackupConfig::includeMedia),
                          field("includeRenders", &BackupConfig::includeRenders),
                          field("notifyOnComplete", &BackupConfig::notifyOnComplete)};
    }
};

Json toJson(const BackupConfig& config);
JsonStatus fromJson(const Json& j, BackupConfig& out);

} // namespace oryn
