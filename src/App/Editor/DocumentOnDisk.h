#pragma once

#include "Core/Engine/Project/CheckedProjectDocument.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>

namespace oryn {

/// The session's word on what its nle_project.json should be on disk: the file as
/// the open read it, then as each save left it. Shared with the queued writes, which
/// compare it with the file before replacing it (a file someone else saved since is
/// not written over) and note the file they wrote. Guarded: the writes run on the
/// session's write queue, the open sets it on the main thread.
///
/// Only the content counts: a file whose times, mode, owner, extended attributes or
/// link count changed (a sync tool, an indexer, a backup, `touch`) still holds what
/// this window read or wrote, and is replaced as usual.
struct DocumentOnDisk {
    std::mutex mutex;
    /// False until the open has looked: nothing is compared before.
    bool known = false;
    /// None: there was no document.
    std::optional<CheckedProjectDocument::Identity> identity;

    void set(std::optional<CheckedProjectDocument::Identity> seen)
    {
        const std::lock_guard locked(mutex);
        known = true;
        identity = std::move(seen);
    }

    /// Whether a save may replace the file at `path`: it holds the bytes this window
    /// last read or wrote, or it is gone (a file that is gone holds nobody's work).
    /// Called with `mutex` held.
    bool mayReplace(const QString& path) const
    {
        if (!known || !CheckedProjectDocument::identityOf(path))
            return true;
        return identity && CheckedProjectDocument::holdsContentOf(path, *identity);
    }

    /// Notes the file at `path` as the write that hashed its bytes to `contentHash`
    /// left it. Called with `mutex` held.
    void noteWritten(const QString& path, const QByteArray& contentHash)
    {
        known = true;
        identity = CheckedProjectDocument::identityOf(path, contentHash);
    }
};

} // namespace oryn
