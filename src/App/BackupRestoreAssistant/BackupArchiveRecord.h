#pragma once

#include "Core/Models/IsoTimestamp.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The application data a backup archive entry carries, stored as its label.
enum class BackupEntryType { userDefaultsKey, settingsFile, brandVoice, knowledgeNote, analytics, approvalLog };

template <>
struct EnumTraits<BackupEntryType> {
    using T = BackupEntryType;
    static constexpr std::array<EnumCase<T>, 6> cases{{
        {T::userDefaultsKey, "UserDefaults"},
        {T::settingsFile, "Settings File"},
        {T::brandVoice, "Brand Voice"},
        {T::knowledgeNote, "Knowledge Note"},
        {T::analytics, "Analytics"},
        {T::approvalLog, "Approval Log"},
    }};
};

/// The result of the last verification of an archive, stored as its label.
enum class BackupVerificationStatus { pending, verified, corrupted, unknown };

template <>
struct EnumTraits<BackupVerificationStatus> {
    using S = BackupVerificationStatus;
    static constexpr std::array<EnumCase<S>, 4> cases{{
        {S::pending, "Pending"},
        {S::verified, "Verified"},
        {S::corrupted, "Corrupted"},
        {S::unknown, "Unknown"},
    }};
};

/// What a backup archive is and how large. JSON: every field by name, all required.
struct BackupManifest {
    QString backupID;
    IsoTimestamp createdAt;
    QString appVersion;
    QList<QString> projectIDs;
    /// Stored as set; never compared with the record's entries.
    qint64 entryCount = 0;
    qint64 totalSizeBytes = 0;
    QString sha256Hash;
    bool includesRawFootage = false;
    QString notes;

    bool operator==(const BackupManifest&) const = default;

    static constexpr auto fields()
    {
        using M = BackupManifest;
        return std::tuple{field("backupID", &M::backupID),
                          field("createdAt", &M::createdAt),
                          field("appVersion", &M::appVersion),
                          field("projectIDs", &M::projectIDs),
                          field("entryCount", &M::entryCount),
                          field("totalSizeBytes", &M::totalSizeBytes),
                          field("sha256Hash", &M::sha256Hash),
                          field("includesRawFootage", &M::includesRawFootage),
                          field("notes", &M::notes)};
    }
};

/// One item inside a backup archive. JSON: every field by name, all required.
struct BackupArchiveEntry {
    QString key;
    qint64 payloadSize = 0;
    QString sha256;
    BackupEntryType entryType = BackupEntryType::userDefaultsKey;

    bool operator==(const BackupArchiveEntry&) const = default;

    static constexpr auto fields()
    {
        using E = BackupArchiveEntry;
        return std::tuple{field("key", &E::key), field("payloadSize", &E::payloadSize), field("sha256", &E::sha256),
                          field("entryType", &E::entryType)};
    }
};

/// One known backup archive. JSON: every field by name; `fileURL` and
/// `verifiedAt` are left out when absent.
struct BackupArchiveRecord {
    QString id;
    BackupManifest manifest;
    QList<BackupArchiveEntry> entries;
    /// A file URL ("file:///…"), stored as text.
    std::optional<QString> fileURL;
    BackupVerificationStatus verificationStatus = BackupVerificationStatus::pending;
    std::optional<IsoTimestamp> verifiedAt;

    bool operator==(const BackupArchiveRecord&) const = default;

    static constexpr auto fields()
    {
        using R = BackupArchiveRecord;
        return std::tuple{field("id", &R::id),
                          field("manifest", &R::manifest),
                          field("entries", &R::entries),
                          field("fileURL", &R::fileURL),
                          field("verificationStatus", &R::verificationStatus),
                          field("verifiedAt", &R::verifiedAt)};
    }
};

Json toJson(const BackupManifest& manifest);
JsonStatus fromJson(const Json& j, BackupManifest& out);
Json toJson(const BackupArchiveEntry& entry);
JsonStatus fromJson(const Json& j, BackupArchiveEntry& out);
Json toJson(const BackupArchiveRecord& record);
JsonStatus fromJson(const Json& j, BackupArchiveRecord& out);

} // namespace oryn
