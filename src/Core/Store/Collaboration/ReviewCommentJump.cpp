#include "Core/Store/Collaboration/ReviewCommentJump.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Review/ReviewComment.h"
#include "Core/Models/Timecode.h"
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
    return Timecode::readout(frame, std::isfinite(frameRate) ? frameRate : 30.0);
}

double ReviewCommentJump::currentRate(const EditorStore& store)
{
    const auto timeline = store.currentTimeline();
    return timeline ? timeline->frameRate : 30.0;
}

} // namespace oryn
