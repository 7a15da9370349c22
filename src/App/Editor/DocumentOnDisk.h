#pragma once

#include "Core/Engine/Project/CheckedProjectDocument.h"

#include <mutex>
#include <optional>

namespace oryn {

/// The session's word on what its nle_project.json should be on disk: the file as
/// the open read it, then as each save left it. Shared with the queued writes, which
/// compare it with the file before replacing it (a file someone else saved since is
/// not written over) and note the file they wrote. Guarded: the writes run on the
/// session's write queue, the open sets it on the main thread.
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
        identity = seen;
    }
};

} // namespace oryn
