#pragma once

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// What storing a history timeline on a worker hands back: the stored size, or why nothing was stored.
struct TimelineArchiveWrite {
    qint64 sizeBytes = 0;
    std::optional<QString> error;
    /// The timeline held a non-finite number, so it was not captured.
    bool encodeFailed = false;
};

/// What reading a history timeline on a worker hands back.
struct TimelineArchiveRead {
    std::optional<Timeline> timeline;
    QString error;
};

/// The work of the history stores' jobs: plain functions over values, safe on any thread.
namespace TimelineArchiveJobs {

TimelineArchiveWrite store(const QString& packagePath, const QString& id, const Timeline& timeline);
TimelineArchiveRead load(const QString& packagePath, const QString& id);

/// Loads only the document `name` of the package's sidecar and reads it into `out`,
/// returning true; a document that does not read as a `T` adds "Could not read
/// “<name>”: <reason>" to `problems` (as does a file the sidecar set aside) and
/// leaves `out` as it was.
template <class T>
bool loadDocument(ProjectSidecarStore& sidecar, const QString& name, T& out, QStringList& problems)
{
    sidecar.load({name});
    for (const QString& problem : sidecar.problems())
        if (problem.contains(name))
            problems << problem;
    const auto stored = sidecar.document(name);
    if (!stored)
        return false;
    T read{};
    if (auto status = fromJson(*stored, read); !status) {
        problems << QStringLiteral("Could not read “%1”: %2").arg(name, status.error().message());
        return false;
    }
    out = std::move(read);
    return true;
}

} // namespace TimelineArchiveJobs
} // namespace oryn
