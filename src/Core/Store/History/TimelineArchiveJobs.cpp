#include "Core/Store/History/TimelineArchiveJobs.h"

#include "Core/Store/History/TimelineHistoryArchive.h"

namespace oryn::TimelineArchiveJobs {

TimelineArchiveWrite store(const QString& packagePath, const QString& id, const Timeline& timeline)
{
    TimelineArchiveWrite out;
    auto stored = TimelineHistoryArchive::store(packagePath, id, timeline);
    if (stored)
        out.sizeBytes = *stored;
    else
        out.error = stored.error();
    out.encodeFailed = !stored && stored.error().contains(QStringLiteral("not a finite number"));
    return out;
}

TimelineArchiveRead load(const QString& packagePath, const QString& id)
{
    TimelineArchiveRead out;
    auto loaded = TimelineHistoryArchive::load(packagePath, id);
    if (loaded)
        out.timeline = std::move(*loaded);
    else
        out.error = loaded.error();
    return out;
}

} // namespace oryn::TimelineArchiveJobs
