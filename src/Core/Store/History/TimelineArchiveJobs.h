#pragma once

#include "Core/Models/Timeline.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QList>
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

/// Reads the list document `name` of the package's sidecar into `out`; a document
/// that does not read as the list adds "Could not read “<name>”: <reason>" to
/// `problems` (as does a file the sidecar set aside) and leaves `out` empty.
template <class T>
void loadList(const ProjectSidecarStore& sidecar, const QString& name, QList<T>& out, QStringList& problems)
{
    for (const QString& problem : sidecar.problems())
        if (problem.contains(name))
            problems << problem;
    const auto stored = sidecar.document(name);
    if (!stored)
        return;
    QList<T> list;
    if (auto status = fromJson(*stored, list); status)
        out = std::move(list);
    else
        problems << QStringLiteral("Could not read “%1”: %2").arg(name, status.error().message());
}

} // namespace TimelineArchiveJobs
} // namespace oryn
