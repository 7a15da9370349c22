#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/VideoAgentClient.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Job.h"

// The video agent: the goal as the user phrased it goes to the protected-AI
// service as a job with a description of the cut, and its outcome is reported.
// The document is not changed here.

namespace oryn {

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::VideoAgentEdit& edit, const AgentRequest& request)
{
    VideoAgentClient& client = m_videoAgent ? *m_videoAgent : VideoAgentClient::shared();
    const Timeline& timeline = request.timeline;
    VideoAgentJobRequest job;
    job.goal = edit.goal;
    job.platform = edit.platform;
    job.clipCount = timeline.primaryStoryline.size();
    job.durationFrames = TimelineEngine::timelineDurationFrames(timeline);
    job.frameRate = timeline.frameRate;
    job.maxDuration = edit.maxDuration;
    job.aspectRatio = edit.aspectRatio;
    QList<QString> storyline;
    storyline.reserve(timeline.primaryStoryline.size());
    for (const Clip& clip : timeline.primaryStoryline)
        storyline.append(clip.id);
    const QString name = request.intent.humanReadableName;
    const QString goal = edit.goal;
    return FutureThen::after(client.run(job, request.job ? request.job->cancelFlag() : nullptr),
                             [name, goal, storyline](const VideoAgentOutcome& outcome) {
                                 const AIEditResult result = outcome
                                     ? AgentResults::success(
                                         name,
                                         QStringLiteral("Video agent applied ") + CountText::of(*outcome, u"edit")
                                             + QStringLiteral(" for goal: \"") + goal + QStringLiteral("\"."),
                                         storyline)
                                     : AgentResults::failure(outcome.error());
                                 return AgentApply([result](EditorStore&, const Timeline&) { return result; });
                             });
}

} // namespace oryn
