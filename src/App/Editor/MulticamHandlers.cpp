/*
 * Carries out the multicam, retime and object tracker actions on the selected clips. A multicam
 * clip is built from a group of angles and a nested timeline that holds the original clips, which
 * it replaces in the current timeline. A tracker run goes from analyzeObjectTracker() through an
 * asynchronous completion to finishTracking() or failTracking(). During a run m_trackers holds the
 * tracker by clip id, while the session's progress decides whether the run is still wanted: once a
 * clip is no longer tracked there, its tracker is cancelled.
 */
#include "App/Editor/MulticamHandlers.h"

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellHelpers.h"
#include "App/Editor/MulticamSelection.h"
#include "App/Editor/WeakSlotBinding.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/ObjectTrackerStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Uuid.h"

#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

/// The subject box the tracker starts from when no one has marked one: the middle
/// of the picture, a little above centre, where a framed subject usually is.
const QRectF kDefaultSubjectBox(0.35, 0.3, 0.2, 0.35);

} // namespace

MulticamHandlers::MulticamHandlers(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    // Stopping is driven by these two signals: whoever clears the progress needs no knowledge of
    // the trackers or of the synchronise.
    connect(&session.progress(), &BackgroundProgress::trackingChanged, this, &MulticamHandlers::onTrackingChanged);
    connect(&session.progress(), &BackgroundProgress::analysisChanged, this, &MulticamHandlers::onAnalysisChanged);
}

MulticamHandlers::~MulticamHandlers()
{
    // Work still under way is told to stop, as its results have no handler left to go to.
    for (const auto& tracker : std::as_const(m_trackers))
        tracker->cancel();
    if (m_sync)
        m_sync->cancel();
}

void MulticamHandlers::bindSlots(EditorCommandCenter& commands)
{
    bindDeclaredHandlers(commands, this);
}

void MulticamHandlers::createMulticamFromSelection()
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    const QList<Clip> selected =
        before ? MulticamSelection::selectedClips(*before, store.selectedClipIDs()) : QList<Clip>{};
    // This also covers a missing timeline, which gives an empty selection; from here on `before`
    // holds a value and the first angle exists.
    if (selected.size() < 2) {
        m_session.showStatus(QStringLiteral("Select 2 or more clips to create a Multicam clip."),
                             WorkspaceActionTone::blocked);
        return;
    }
    const auto [start, length] = MulticamSelection::combinedRange(selected);

    MulticamClipGroup group;
    group.id = newUuidString();
    group.name = QStringLiteral("Multicam Clip");
    for (qsizetype k = 0; k < selected.size(); ++k)
        group.angles.append(EditorShellHelpers::multicamAngle(k, selected[k], start));
    group.activeAngleID = group.angles.first().id;
    group.frameRate = before->frameRate;
    group.durationFrames = length;

    Clip multicam;
    multicam.id = newUuidString();
    multicam.type = NLEClipType::multicam;
    multicam.name = QStringLiteral("Multicam Clip");
    multicam.timelineStartFrame = start;
    multicam.durationFrames = length;
    // The source range counts frames of the nested timeline made below, which has the same length
    // and starts at 0.
    multicam.sourceInFrame = 0;
    multicam.sourceOutFrame = length;
    multicam.layerIndex = 0;
    multicam.editDetails().multicamGroupID = group.id;
    multicam.editDetails().multicamAngleID = group.angles.first().id;
    // The angles' clips, each marked with its angle, in a timeline the clip nests:
    // it plays the clip of the angle it shows, as the clip was on the timeline.
    Timeline angles;
    // The prefix plus the first eight hex digits of a fresh UUID; the project stores the nested
    // timeline under this key and the clip refers to it.
    angles.id = QStringLiteral("compound-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
    angles.name = group.name;
    angles.frameRate = before->frameRate;
    angles.durationFrames = length;
    for (qsizetype k = 0; k < selected.size(); ++k) {
        Clip angle = selected[k];
        // Positions become relative to the multicam clip: with a start of 100, a clip at 150 moves
        // to 50.
        angle.timelineStartFrame -= start;
        // Inside the nested timeline the clip stands in the storyline itself, so its tie to a
        // parent clip of the old timeline has to go.
        angle.parentClipId.reset();
        angle.connectionFrame.reset();
        angle.selected = false;
        // The angles were appended in the order of `selected`, so the same index pairs a clip with
        // its angle.
        angle.editDetails().multicamAngleID = group.angles[k].id;
        angles.primaryStoryline.append(angle);
    }
    multicam.editDetails().compoundTimelineId = angles.id;
    // Compound timelines belong to the project, whereas the command below swaps only the timeline.
    // Storing this one first means the multicam clip finds its content as soon as it appears.
    store.updateProject([&angles](Project& project) {
        if (!project.compoundTimelines)
            project.compoundTimelines.emplace();
        project.compoundTimelines->insert(angles.id, angles);
    });

    Timeline after = *before;
    after.multicamGroups.append(group);
    QSet<QString> ids;
    for (const Clip& c : selected)
        ids.insert(c.id);
    QList<Clip> storyline = after.primaryStoryline.toList();
    QList<Clip> connected = after.connectedClips.toList();
    // A selected clip may be in the storyline or among the connected clips, so both lists are
    // filtered by id.
    storyline.removeIf([&](const Clip& c) { return ids.contains(c.id); });
    connected.removeIf([&](const Clip& c) { return ids.contains(c.id); });
    // Appended at the end and then sorted, which puts the clip at its place by start frame.
    storyline.append(multicam);
    MulticamSelection::sortByStart(storyline);
    after.primaryStoryline = storyline;
    after.connectedClips = connected;

    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Create Multicam Clip"), *before, after, false));
    // Follows the command, because the new clip is not part of the timeline before it.
    store.setSelectedClipIDs({multicam.id});
    m_session.showStatus(QStringLiteral("Multicam clip created with ") + CountText::of(group.angles.size(), u"angle")
                             + QStringLiteral("."),
                         WorkspaceActionTone::success);
}

void MulticamHandlers::openAngleEditor()
{
    const EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const std::optional<QString> id =
        timeline ? EditorShellHelpers::firstSelectedClipID(*timeline, store.selectedClipIDs()) : std::nullopt;
    const std::optional<Clip> clip = id ? MulticamSelection::clipWithID(*timeline, *id) : std::nullopt;
    if (!clip || !clip->details().multicamGroupID) {
        m_session.showStatus(QStringLiteral("Select a multicam clip first."), WorkspaceActionTone::blocked);
        return;
    }
    // The group is not looked up here: the sheet shows nothing for a group that is gone.
    m_session.updateWindowState([&](EditorWindowState& w) {
        w.angleEditorGroupID = clip->details().multicamGroupID;
        w.showAngleEditor = true;
    });
}

// Only an empty selection is refused here; with several clips selected the editor opens for a
// single one.
void MulticamHandlers::showRetimeEditorForSelection()
{
    const EditorStore& store = m_session.store();
    const QSet<QString>& selected = store.selectedClipIDs();
    if (selected.isEmpty()) {
        m_session.showStatus(QStringLiteral("Select a clip to open the Retime editor."), WorkspaceActionTone::blocked);
        return;
    }
    const QString id = MulticamSelection::firstID(store.currentTimeline(), selected);
    m_session.updateWindowState([&](EditorWindowState& w) {
        w.retimeTargetClipID = id;
        w.showRetimeEditor = true;
    });
}

void MulticamHandlers::analyzeObjectTrackerForSelection()
{
    const EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const QSet<QString>& selected = store.selectedClipIDs();
    const QString id = selected.isEmpty() ? QString() : MulticamSelection::firstID(timeline, selected);
    const std::optional<Clip> clip =
        timeline && !id.isEmpty() ? MulticamSelection::clipWithID(*timeline, id) : std::nullopt;
    // analyzeObjectTracker() repeats this test, as it can be called with an id directly. Testing
    // here lets the message say what to select.
    if (!clip || !ClipKind::isVideo(clip->type)) {
        m_session.showStatus(QStringLiteral("Select a video clip to analyze with Object Tracker."),
                             WorkspaceActionTone::blocked);
        return;
    }
    analyzeObjectTracker(id);
}

void MulticamHandlers::analyzeObjectTracker(const QString& clipID)
{
    const EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const std::optional<Clip> clip = timeline ? MulticamSelection::clipWithID(*timeline, clipID) : std::nullopt;
    if (!clip || !ClipKind::isVideo(clip->type)) {
        m_session.showStatus(QStringLiteral("Object Tracker only works on video clips."), WorkspaceActionTone::blocked);
        return;
    }
    if (m_session.progress().isTracking(clipID)) {
        m_session.showStatus(QStringLiteral("Object Tracker is already running on this clip."),
                             WorkspaceActionTone::blocked);
        return;
    }
    // The clip has to count as tracked before its tracker enters m_trackers, since
    // onTrackingChanged() cancels any tracker there whose clip is not.
    m_session.progress().startTracking(clipID);
    m_session.showStatus(QStringLiteral("Object Tracker analyzing \"%1\"\u2026").arg(clip->name),
                         WorkspaceActionTone::success);
    m_session.updateWindowState([](EditorWindowState& w) {
        w.showInspector = true;
        w.inspectorTab = ORYNInspectorTab::ai;
    });

    // The clip's media and its rate; a file that is not there leaves an estimate.
    double fps = 30.0;
    std::optional<QString> path;
    if (clip->assetId) {
        for (const MediaAsset& asset : store.mediaAssets()) {
            if (asset.id != *clip->assetId)
                continue;
            // The asset's rate is used even if its file is gone; only `path` stays empty then, and
            // that is what marks the run as an estimate.
            fps = asset.frameRate;
            if (QFileInfo(asset.filePath).isFile())
                path = asset.filePath;
            break;
        }
    }
    // The tracker counts frames of the media file: start where the clip's source
    // starts, not at the clip's place on the timeline, so it looks at the
    // pictures the clip shows.
    const double timelineRate = timeline->frameRate > 0 ? timeline->frameRate : 30.0;
    // Timeline frames go to seconds and then to media frames: source frame 48 at 24 fps is 2 s,
    // which is frame 60 of a 30 fps file. A rate of zero or less counts as 30 on either side.
    const qint64 mediaStart = std::llround(double(clip->sourceInFrame) / timelineRate * (fps > 0 ? fps : 30.0));
    const qint64 mediaFrames = std::llround(double(clip->durationFrames) / timelineRate * (fps > 0 ? fps : 30.0));

    auto tracker = std::make_shared<ObjectTrackerStore>(m_session.jobs());
    // Without a file there are no media frames to count, so an estimate uses the clip's timeline
    // start here and its timeline length in track() below.
    tracker->addTarget(QStringLiteral("Subject"), kDefaultSubjectBox, path ? mediaStart : clip->timelineStartFrame);
    m_trackers.insert(clipID, tracker);
    // The slot captures a raw pointer, because a shared one held by the tracker's own connection
    // would keep the tracker alive. Comparing it with the map entry drops progress from a tracker
    // that is no longer the clip's current one.
    connect(tracker.get(), &ObjectTrackerStore::changed, this, [this, clipID, t = tracker.get()] {
        if (!t->isTracking() || m_trackers.value(clipID).get() != t)
            return;
        m_session.progress().setTrackingProgress(clipID, t->trackingProgress());
    });
    // The result always arrives in a later turn of the event loop, even when the
    // run ends at once (an estimate), so the call itself never changes the timeline.
    const auto done = [this, clipID, name = clip->name, estimated = !path, tracker] {
        // The entry may belong to a newer run on the same clip by now, so it is removed only if it
        // is still this tracker. It goes before stopTracking() is called, so the finished tracker
        // is not cancelled by that change.
        if (m_trackers.value(clipID) == tracker)
            m_trackers.remove(clipID);
        const QList<TrackingTarget>& targets = tracker->targets();
        const qint64 points = targets.isEmpty() ? 0 : targets.first().paths.size();
        // If tracking of the clip was stopped meanwhile, neither a result nor a failure is shown,
        // yet trackerFinished() is still emitted.
        if (m_session.progress().isTracking(clipID)) {
            if (const auto& failure = tracker->failureMessage())
                failTracking(clipID, *failure);
            else
                finishTracking(clipID, name, estimated, points);
        }
        Q_EMIT trackerFinished(clipID);
    };
    FutureThen::onLater(tracker->track(path, fps, path ? mediaFrames : clip->durationFrames), this, done);
}

void MulticamHandlers::finishTracking(const QString& clipID, const QString& clipName, bool estimated, qint64 points)
{
    // Done first, so the clip does not stay marked as tracked when one of the early returns below
    // is taken.
    m_session.progress().stopTracking(clipID);
    EditorStore& store = m_session.store();
    // The timeline is read anew: it may have been edited during the run, and a snapshot from the
    // start would undo those edits.
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    const ObjectTrackerData data{points, {}};
    bool found = false;
    // The clip may be in either list, and `found` ends the search at the first match.
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips}) {
        for (qsizetype i = 0; i < list->size() && !found; ++i) {
            if (list->at(i).id == clipID) {
                (*list)[i].editDetails().objectTrackerData = data;
                found = true;
            }
        }
    }
    // A clip deleted while it was tracked gets nothing, and no empty step claims otherwise.
    if (!found)
        return;
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Object Tracker: ") + clipName, *before, after, true));
    m_session.showStatus(QStringLiteral("Object Tracker ready (%1%2) on \"%3\".")
                             .arg(estimated ? QStringLiteral("Estimate \u00b7 ") : QStringLiteral("Vision \u00b7 "))
                             .arg(CountText::of(points, u"keyframe"))
                             .arg(clipName),
                         WorkspaceActionTone::success);
}

void MulticamHandlers::failTracking(const QString& clipID, const QString& message)
{
    // Nothing was tracked, so the clip keeps what it had and no undo step is made.
    m_session.progress().stopTracking(clipID);
    m_session.showStatus(message, WorkspaceActionTone::blocked);
}

void MulticamHandlers::onTrackingChanged()
{
    // A run whose clip is no longer tracked is no longer wanted: stop decoding.
    for (auto it = m_trackers.cbegin(); it != m_trackers.cend(); ++it)
        if (!m_session.progress().isTracking(it.key()))
            it.value()->cancel();
}

void MulticamHandlers::onAnalysisChanged()
{
    // The viewer's Stop on the analysis strip ends a synchronise.
    if (m_sync && m_syncOwnsStrip && !m_session.progress().analysisRunning()) {
        m_sync->cancel();
        m_sync.reset();
        m_syncOwnsStrip = false;
        ++m_syncGeneration;
        // Emitted after the state is cleared, so a listener no longer sees the cancelled
        // synchronise as pending.
        Q_EMIT synchronizeFinished();
    }
}

} // namespace oryn
