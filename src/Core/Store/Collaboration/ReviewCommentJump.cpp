#include "Core/Store/Collaboration/ReviewCommentJump.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Review/ReviewComment.h"
#include "Core/Store/EditorStore.h"

#include <cmath>

namespace oryn {

std::optional<QString> ReviewCommentJump::jump(EditorStore& store, const ReviewComment& comment)
{
    if (!comment.timelineID.isEmpty()) {
        const auto& project = store.project();
        const bool exists = project
            && (std::any_of(project->timelines.cbegin(), project->timelines.cend(),
                            [&](const Timeline& t) { return t.id == comment.timelineID; })
                || (project->compoundTimelines && project->compoundTimelines->contains(comment.timelineID)));
        if (!exists)
            return QStringLiteral("The timeline of this comment is no longer in the project.");
        const auto current = store.currentTimeline();
        if (!current || current->id != comment.timelineID)
            store.setSelectedTimelineID(comment.timelineID);
    }
    store.seek(comment.frame);
    return std::nullopt;
}

QString ReviewCommentJump::timecode(qint64 frame, double frameRate)
{
    qint64 rate = 30;
    if (std::isfinite(frameRate))
        rate = frameRate >= 1e15 ? qint64(1e15) : qint64(std::trunc(frameRate));
    if (rate <= 0)
        rate = 1;
    const qint64 ff = frame % rate;
    const qint64 totalSeconds = frame / rate;
    const qint64 ss = totalSeconds % 60;
    const qint64 mm = (totalSeconds / 60) % 60;
    const qint64 hh = totalSeconds / 3600;
    return QString::asprintf("%02lld:%02lld:%02lld:%02lld", static_cast<long long>(hh), static_cast<long long>(mm),
                             static_cast<long long>(ss), static_cast<long long>(ff));
}

double ReviewCommentJump::currentRate(const EditorStore& store)
{
    const auto timeline = store.currentTimeline();
    return timeline ? timeline->frameRate : 30.0;
}

} // namespace oryn
