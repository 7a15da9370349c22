#pragma once

#include "App/HubFeatures/NamedVersion.h"
#include "App/HubFeatures/RecoveryAnswer.h"
#include "App/HubFeatures/RecoverySnapshot.h"
#include "Core/Models/PersistedKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace oryn {

class UserDefaults;

/// Crash-recovery snapshots and named versions of timelines under the
/// application-support folder: recovery copies per package (the editor names the
/// folder by the package's RecoveryKey; earlier builds named it by the project id
/// alone), named versions per project:
///
///     recovery/<recovery key>/snapshot-<unix seconds>.json        newest 10 kept
///     versions/<project id>/version-<unix seconds>-<name>.json    newest 50 kept,
///                          version-<unix seconds>-<name>.meta     each with a sidecar
///
/// A version's file name is derived from its name (sanitised, and cut to fit a
/// file name in bytes, with a short random tag when cut or when the name is taken
/// in that second); the name as typed is kept whole in the sidecar.
///
/// Stateless: every call works on what is on disk. Files are written atomically,
/// so overlapping writers and a crash mid-write leave complete files only (and a
/// temporary file, which the next rotation or open removes). A
/// project id that is not exactly one folder name (empty, ".", "..", or holding a
/// separator) gets no folder, and the calls behave as when there is none.
///
/// Thread-safe: snapshot() and latestSnapshot() run off the main thread.
class AutoSaveStore {
public:
    static constexpr int kSnapshotsKept = 10;
    static constexpr int kVersionsKept = 50;
    static constexpr const char* kLastSnapshotKey = PersistedKeys::kLastSnapshot;

    /// The project's recovery folder, created when missing; none for an unusable id.
    static std::optional<QString> recoveryDir(const QString& projectID);
    /// The same folder's path without touching the disk, for a caller that fixes
    /// where a queued job writes before the job runs; none for an unusable id.
    static std::optional<QString> recoveryDirPath(const QString& projectID);

    /// The recovery folders kept for packages of `projectID`, by name (their keys,
    /// "<project id>@…"; see RecoveryKey), not the one named by the id alone.
    static QStringList recoveryKeysOf(const QString& projectID);

    /// Writes one snapshot of `timeline` and keeps the newest ten; the file's
    /// path, or none when nothing was written (the failure is logged).
    /// `defaults` receives the path under kLastSnapshotKey (the shared defaults when null).
    static std::optional<QString> snapshot(const QString& projectID, const Timeline& timeline,
                                           UserDefaults* defaults = nullptr);
    /// `snapshot` without touching any defaults, for a job that may outlive the
    /// defaults its requester uses: the requester records the path when it is delivered.
    static std::optional<QString> writeSnapshot(const QString& projectID, const Timeline& timeline);
    /// `writeSnapshot` into a recovery folder given by its path (created when missing).
    static std::optional<QString> writeSnapshotInto(const QString& folder, const Timeline& timeline);
    /// The newest snapshot that reads, decoded (with the number of newer ones that
    /// did not read); none when no snapshot reads, or when the newest is one the
    /// user has answered already (see RecoveryAnswer).
    static std::optional<RecoverySnapshot> latestSnapshot(const QString& projectID);

    /// The file in a recovery folder that keeps the user's answer to its offer.
    static constexpr const char* kAnswerFileName = "answered.json";
    /// The answer kept in a recovery folder; an empty answer when none reads.
    static RecoveryAnswer answerIn(const QString& folder);
    /// Keeps `answer` in the folder together with the one kept before (the later
    /// moment of each); false when it could not be written (the cause is logged).
    static bool keepAnswer(const QString& folder, const RecoveryAnswer& answer);
    /// An answer that covers every recovery copy the folder holds now.
    static RecoveryAnswer coveringEverythingIn(const QString& folder);
    /// Notes in a recovery folder which package's session writes it (a copied
    /// package keeps its project's id, so two packages can share one folder).
    /// Written only when it changes; false when it could not be written.
    static bool noteOwner(const QString& folder, const QString& packagePath);
    /// The package the folder's copies were last written for; none when unknown.
    static std::optional<QString> ownerOf(const QString& folder);
    /// True when the folder's copies were written for another package that is
    /// still there, a package of the folder's project (a record naming anything
    /// else is not believed): they are that package's to offer, not `packagePath`'s.
    static bool belongsToAnotherPackage(const QString& folder, const QString& packagePath);

    /// Removes the temporary files of snapshot writes that were killed, leaving
    /// any write still running; how many were removed. Snapshot writes do this
    /// after each rotation; the editor does it when it opens the project.
    static int removeStalePartials(const QString& projectID);

    /// Saves `timeline` as a named version; the display name used (a blank name
    /// becomes the local date and time "yyyy-MM-dd HH.mm.ss"), none on failure.
    static std::optional<QString> saveNamedVersion(const QString& projectID, const Timeline& timeline,
                                                   const QString& name);
    /// saveNamedVersion() that returns the version's timeline file; none on failure.
    static std::optional<QString> saveNamedVersionFile(const QString& projectID, const Timeline& timeline,
                                                       const QString& name);
    /// The timeline of a version file this store wrote, or "Could not read …" with
    /// the reason; a path outside the versions folder is refused unread.
    static std::expected<Timeline, QString> readNamedVersion(const QString& file);
    /// The project's versions, newest first; empty on any failure.
    static QList<NamedVersion> namedVersions(const QString& projectID);

    /// The name with spaces and tabs trimmed at both ends (line breaks stay).
    static QString trimmedName(const QString& name);
    /// The name as it goes into a file name: each of / \ : * ? " < > | becomes "-".
    static QString sanitizedName(const QString& name);
};

} // namespace oryn
