#include "App/Editor/SceneCutHandlers.h"

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Analysis/SceneCutMarkers.h"
#include "Core/Engine/Analysis/SceneDetectionEngine.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Foundation/Uuid.h"

#include <QFileInfo>
#include <QPointer>

namespace oryn {

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

QString SceneCutHandlers::detectingLabel()
{
    return QStringLiteral("Detecting scene cuts\u2026");
}

SceneCutHandlers::SceneCutHandlers(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    connect(&session.progress(), &BackgroundProgress::analysisChanged, this, &SceneCutHandlers::onAnalysisChanged);
}

SceneCutHandlers::~SceneCutHandlers()
{
    if (m_cancel)
        m_cancel();
    waitForRuns();
}

void SceneCutHandlers::detectSceneCuts(const QString& clipID)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const Clip* found = timeline ? findClip(*timeline, clipID) : nullptr;
    if (!found || !ClipKind::isVideo(found->type)) {
        m_session.showStatus(QStringLiteral("Scene detection only works on video clips."),
                             WorkspaceActionTone::blocked);
        Q_EMIT detectionFinished();
        return;
    }
    const Clip clip = *found;
    const MediaAsset* asset = nullptr;
    if (clip.assetId && store.project()) {
        for (const MediaAsset& candidate : store.project()->mediaAssets)
            if (candidate.id == *clip.assetId) {
                asset = &candidate;
                break;
            }
    }
    if (!asset) {
        m_session.showStatus(QStringLiteral("No source asset found for this clip."), WorkspaceActionTone::blocked);
        Q_EMIT detectionFinished();
        return;
    }
    // A file that is not there gives no pictures to compare: say so rather than run.
    if (!QFileInfo(asset->filePath).isFile()) {
        m_session.showStatus(QStringLiteral("The media file of %1 is missing: relink it to detect its scene cuts.")
                                 .arg(quoted(clip.name)),
                             WorkspaceActionTone::blocked);
        Q_EMIT detectionFinished();
        return;
    }
    // A run still going is replaced: its result is no longer wanted.
    if (m_cancel)
        m_cancel();
    const quint64 generation = ++m_generation;
    const double fileRate = asset->frameRate;
    Job<SceneDetectionResult> job = SceneDetectionEngine::shared().detectCuts(*asset);
    m_cancel = [job]() mutable { job.cancel(); };
    m_ownsStrip = true;
    m_session.progress().startAnalysis(detectingLabel());
    QPointer<SceneCutHandlers> self(this);
    m_delivery =
        MainThreadDelivery::later(job.future(), [self, generation, clip, fileRate](SceneDetectionResult result) {
            if (!self || generation != self->m_generation)
                return;
            self->m_cancel = nullptr;
            EditorSession& session = self->m_session;
            const QString name = quoted(clip.name);
            if (result.cutFrames.isEmpty()) {
                session.showStatus(QStringLiteral("No scene cuts detected in %1.").arg(name),
                                   WorkspaceActionTone::warning);
                self->finish();
                return;
            }
            const std::optional<Timeline> before = session.store().currentTimeline();
            const double timelineRate = before ? before->frameRate : 0;
            const QList<SceneCutMarkers::Cut> cuts = SceneCutMarkers::usedCuts(result, fileRate, clip, timelineRate);
            if (cuts.isEmpty()) {
                session.showStatus(QStringLiteral("No scene cuts in the used portion of %1.").arg(name),
                                   WorkspaceActionTone::warning);
                self->finish();
                return;
            }
            if (!before) {
                self->finish();
                return;
            }
            // The clip where it is now; one deleted meanwhile gets no markers.
            const Clip* now = findClip(*before, clip.id);
            if (!now) {
                self->finish();
                return;
            }
            Timeline after = *before;
            const qsizetype added =
                SceneCutMarkers::addMarkers(after, *now, cuts, [] { return newUuidString(); }).addedMarkerIDs.size();
            session.store().execute(std::make_shared<TimelineSnapshotCommand>(
                QStringLiteral("Detect Scene Cuts: ") + clip.name, *before, after, true));
            session.showStatus(QStringLiteral("Added %1 for %2.").arg(CountText::of(added, u"scene cut marker"), name),
                               WorkspaceActionTone::success);
            self->finish();
        });
}

void SceneCutHandlers::finish()
{
    if (m_ownsStrip) {
        m_ownsStrip = false;
        m_session.progress().endAnalysis();
    }
    Q_EMIT detectionFinished();
}

void SceneCutHandlers::onAnalysisChanged()
{
    // The viewer's Stop on the analysis strip ends the run and drops its result.
    if (!m_ownsStrip || m_session.progress().analysisRunning())
        return;
    m_ownsStrip = false;
    if (m_cancel)
        m_cancel();
    m_cancel = nullptr;
    ++m_generation;
    Q_EMIT detectionFinished();
}

void SceneCutHandlers::waitForRuns()
{
    // Only the posting of a cancelled run's result is left, joined at teardown.
    m_delivery.waitForFinished();
}

} // namespace oryn
