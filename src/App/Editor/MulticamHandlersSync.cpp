// Synchronising selected clips by their sound.
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/ClipSyncPlan.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/MulticamHandlers.h"
#include "App/Editor/MulticamSelection.h"
#include "Core/Engine/Audio/AudioSyncOffset.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/MulticamGroupEdits.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcSync, "oryn.sync")

/// How far apart two recordings of one moment may have started.
constexpr double kMaxOffsetSeconds = 60.0;

bool overlapsOnLane(const ClipList& lanes, qint64 layer, qint64 start, qint64 end, const QString& except)
{
    for (const Clip& c : lanes)
        if (c.id != except && c.layerIndex == layer && c.timelineStartFrame < end
            && start < frames::plus(c.timelineStartFrame, c.durationFrames))
            return true;
    return false;
}

/// The nearest lane of connected clips, above the storyline for pictures and
/// below it for sound, where [start, end) meets no other clip.
qint64 freeLane(const ClipList& lanes, bool below, qint64 start, qint64 end, const QString& except)
{
    const qint64 step = below ? -1 : 1;
    qint64 layer = step;
    while (overlapsOnLane(lanes, layer, start, end, except))
        layer += step;
    return layer;
}

/// In the magnetic storyline two clips cannot overlap and packing moves the
/// storyline's clips: every clip that sound placed is connected to the reference
/// at its new frame, so it moves with the reference and keeps the offset. A
/// storyline clip leaves the storyline for the nearest free lane.
void connectToReference(Timeline& after, const QString& referenceID, const QHash<QString, qint64>& starts)
{
    const bool referenceInStoryline = std::any_of(after.primaryStoryline.cbegin(), after.primaryStoryline.cend(),
                                                  [&](const Clip& c) { return c.id == referenceID; });
    QList<Clip> kept;
    QList<Clip> leaving;
    for (const Clip& c : std::as_const(after.primaryStoryline))
        (c.id != referenceID && starts.contains(c.id) ? leaving : kept).append(c);
    if (!leaving.isEmpty())
        after.primaryStoryline = kept;
    for (Clip c : std::as_const(leaving)) {
        const qint64 end = frames::plus(c.timelineStartFrame, c.durationFrames);
        c.layerIndex = freeLane(after.connectedClips, ClipKind::isAudio(c.type), c.timelineStartFrame, end, c.id);
        c.parentClipId.reset();
        c.connectionFrame.reset();
        after.connectedClips.append(c);
    }
    if (!referenceInStoryline)
        return; // a reference on a lane is not moved by packing
    for (qsizetype i = 0; i < after.connectedClips.size(); ++i) {
        if (!starts.contains(after.connectedClips.at(i).id))
            continue;
        Clip& c = after.connectedClips[i];
        c.parentClipId = referenceID;
        c.connectionFrame = c.timelineStartFrame;
    }
}

const Clip* findClip(const Timeline& timeline, const QString& id)
{
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& c : *list)
            if (c.id == id)
                return &c;
    return nullptr;
}

/// How many of the measured clips stand elsewhere than the sound put them,
/// relative to the reference, in the timeline as the edit left it.
qsizetype clipsOffTheirOffset(const Timeline& result, const QString& referenceID, qint64 referenceStart,
                              const QHash<QString, qint64>& wanted)
{
    const Clip* reference = findClip(result, referenceID);
    if (!reference)
        return wanted.size();
    qsizetype off = 0;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const Clip* c = findClip(result, it.key());
        if (!c || c->timelineStartFrame - reference->timelineStartFrame != it.value() - referenceStart)
            ++off;
    }
    return off;
}

/// Moves each selected clip to the start its sound gave (all later by `shift`),
/// turned off while it goes into the synchronized clip; the clips moved, as they now are.
QList<Clip> moveToSyncedStarts(Timeline& after, const ClipSyncPlan& plan, const QSet<QString>& ids,
                               const QHash<QString, qint64>& starts, qint64 shift)
{
    QList<Clip> moved;
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (!ids.contains(list->at(i).id))
                continue;
            Clip& clip = (*list)[i];
            const auto start = starts.constFind(clip.id);
            if (start != starts.cend()) {
                clip.timelineStartFrame = *start + shift;
                // A clip attached to a parent is held at its connection frame by
                // the constraint pass: move that too, or the clip snaps back.
                if (clip.parentClipId && clip.connectionFrame)
                    clip.connectionFrame = clip.timelineStartFrame;
            } else if (plan.reference && clip.id == plan.reference->clipID && !starts.isEmpty()) {
                clip.timelineStartFrame += shift;
            }
            clip.disabled = true;
            moved.append(clip);
        }
    }
    return moved;
}

/// The role of the first video clip, else dialogue.
QString roleOfFirstPicture(const QList<Clip>& moved)
{
    QString role = QStringLiteral("dialogue");
    for (const Clip& c : std::as_const(moved)) {
        if (ClipKind::isVideo(c.type)) {
            if (c.details().semanticRole)
                role = *c.details().semanticRole;
            break;
        }
    }
    return role;
}

void placeSyncedClip(Timeline& after, Clip& synced, bool magnetic, const QString& referenceID, const QSet<QString>& ids)
{
    const qint64 start = synced.timelineStartFrame;
    const qint64 length = synced.durationFrames;
    if (magnetic && !after.primaryStoryline.isEmpty()) {
        // Packed into the magnetic storyline the new clip would push the clips
        // after its start along by its own length; connected above the group it
        // covers them where they are.
        const auto anchor = std::find_if(after.primaryStoryline.cbegin(), after.primaryStoryline.cend(),
                                         [&](const Clip& c) { return c.id == referenceID; });
        const auto firstSelected = std::find_if(after.primaryStoryline.cbegin(), after.primaryStoryline.cend(),
                                                [&](const Clip& c) { return ids.contains(c.id); });
        const auto parent = anchor != after.primaryStoryline.cend() ? anchor : firstSelected;
        synced.layerIndex = freeLane(after.connectedClips, false, start, frames::plus(start, length), QString());
        if (parent != after.primaryStoryline.cend()) {
            synced.parentClipId = parent->id;
            synced.connectionFrame = start;
        }
        after.connectedClips.append(synced);
    } else {
        QList<Clip> storyline = after.primaryStoryline.toList();
        storyline.append(synced);
        MulticamSelection::sortByStart(storyline);
        after.primaryStoryline = storyline;
    }
}

/// The timeline the synchronized clip nests: the selected clips where the sound put
/// them, switched on or off as they were, counted from the clip's start. The clip
/// plays them while they stay on the timeline switched off, so the programme shows
/// and sounds as the clips did.
Timeline syncedTimeline(const Timeline& before, const Timeline& after, const QSet<QString>& ids, qint64 start,
                        qint64 length)
{
    Timeline nested;
    nested.id = QStringLiteral("compound-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
    nested.name = QStringLiteral("Synchronized Clip");
    nested.frameRate = before.frameRate;
    nested.durationFrames = length;
    for (const ClipList* list : {&after.primaryStoryline, &after.connectedClips}) {
        ClipList& into = list == &after.primaryStoryline ? nested.primaryStoryline : nested.connectedClips;
        for (const Clip& clip : *list) {
            if (!ids.contains(clip.id))
                continue;
            Clip inner = clip;
            const Clip* was = findClip(before, clip.id);
            inner.disabled = was && was->disabled;
            inner.selected = false;
            inner.timelineStartFrame = frames::minus(clip.timelineStartFrame, start);
            if (inner.parentClipId && !ids.contains(*inner.parentClipId)) {
                inner.parentClipId.reset();
                inner.connectionFrame.reset();
            } else if (inner.connectionFrame) {
                inner.connectionFrame = frames::minus(*inner.connectionFrame, start);
            }
            into.append(inner);
        }
    }
    return nested;
}

} // namespace

QString MulticamHandlers::syncingLabel()
{
    return QStringLiteral("Synchronizing clips by audio\u2026");
}

void MulticamHandlers::synchronizeSelectedClips()
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline || store.selectedClipIDs().size() < 2) {
        m_session.showStatus(QStringLiteral("Select at least 2 clips to synchronize."), WorkspaceActionTone::blocked);
        return;
    }
    const QList<Clip> selected = MulticamSelection::selectedClips(*timeline, store.selectedClipIDs());
    const bool hasMediaClip = std::any_of(selected.cbegin(), selected.cend(), [](const Clip& c) {
        return ClipKind::isVideo(c.type) || ClipKind::isAudio(c.type);
    });
    if (!hasMediaClip) {
        m_session.showStatus(QStringLiteral("Select a video clip and an audio clip to synchronize."),
                             WorkspaceActionTone::blocked);
        return;
    }

    // A new synchronise replaces one still reading sound.
    if (m_sync) {
        m_sync->cancel();
        m_sync.reset();
        endSyncProgress();
        Q_EMIT synchronizeFinished();
    }
    const quint64 generation = ++m_syncGeneration;
    const ClipSyncPlan plan = ClipSyncPlan::make(selected, store.mediaAssets(), timeline->frameRate);
    if (!plan.reference || plan.others.isEmpty()) {
        applySync(plan, {});
        return;
    }

    QPointer<MulticamHandlers> self(this);
    auto job = m_session.jobs().start([plan, self, generation](JobContext& context) {
        QHash<QString, qint64> starts;
        const auto cancel = context.cancelFlag();
        for (qsizetype i = 0; i < plan.others.size() && !context.isCancelled(); ++i) {
            const ClipSyncPlan::Source& other = plan.others[i];
            const auto match =
                AudioSyncOffset::findInFiles(plan.reference->path, other.path, kMaxOffsetSeconds, cancel.get());
            if (!match)
                qCInfo(lcSync) << "not compared:" << match.error();
            else if (*match)
                starts.insert(other.clipID, plan.alignedStart(other, (*match)->offsetSeconds));
            const double fraction = double(i + 1) / double(plan.others.size());
            context.setProgress(float(fraction));
            QMetaObject::invokeMethod(
                self.data(),
                [self, generation, fraction] {
                    if (!self || self->m_syncGeneration != generation || !self->m_syncOwnsStrip)
                        return;
                    self->m_session.progress().setAnalysisProgress(fraction);
                },
                Qt::QueuedConnection);
        }
        return starts;
    });
    m_sync = job.context();
    m_syncOwnsStrip = !m_session.progress().analysisRunning();
    if (m_syncOwnsStrip)
        m_session.progress().startAnalysis(syncingLabel());
    FutureThen::onLater(
        job.future(), mainThreadContext(),
        [this, self = QPointer(this), plan, generation, context = job.context()](const QHash<QString, qint64>& starts) {
            if (!self || generation != m_syncGeneration || context->isCancelled())
                return; // replaced or stopped; whoever did that has reported it
            m_sync.reset();
            endSyncProgress();
            applySync(plan, starts);
        });
}

void MulticamHandlers::endSyncProgress()
{
    if (!m_syncOwnsStrip)
        return;
    m_syncOwnsStrip = false;
    if (m_session.progress().analysisLabel() != syncingLabel())
        return;
    m_session.progress().endAnalysis();
}

void MulticamHandlers::applySync(const ClipSyncPlan& plan, const QHash<QString, qint64>& starts)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before) {
        Q_EMIT synchronizeFinished();
        return;
    }
    Timeline after = *before;
    // Where the sound put a clip before the start of the timeline, the whole
    // group moves later together, so every clip keeps its place relative to the others.
    qint64 shift = 0;
    for (auto it = starts.cbegin(); it != starts.cend(); ++it)
        shift = std::max(shift, -it.value());
    const QSet<QString> ids(plan.selectedIDs.cbegin(), plan.selectedIDs.cend());
    QList<Clip> moved = moveToSyncedStarts(after, plan, ids, starts, shift);
    if (moved.isEmpty()) {
        // Every clip of the selection went away while the sound was read.
        Q_EMIT synchronizeFinished();
        return;
    }
    const QString role = roleOfFirstPicture(moved);
    const bool magnetic = store.viewState().editMode() == TimelineEditMode::constrained;
    const QString referenceID = plan.reference ? plan.reference->clipID : QString();
    if (magnetic && !starts.isEmpty())
        connectToReference(after, referenceID, starts);
    MulticamSelection::sortByStart(moved);
    QList<Clip> inOrder;
    for (const QString& id : plan.selectedIDs)
        for (const Clip& c : std::as_const(moved))
            if (c.id == id)
                inOrder.append(c);
    const auto [start, length] = MulticamSelection::combinedRange(moved);

    Clip synced;
    synced.id = newUuidString();
    synced.type = NLEClipType::compound;
    synced.name = QStringLiteral("Synchronized Clip");
    synced.timelineStartFrame = start;
    synced.durationFrames = length;
    synced.sourceInFrame = 0;
    synced.sourceOutFrame = length;
    synced.layerIndex = inOrder.isEmpty() ? 0 : inOrder.first().layerIndex;
    synced.editDetails().semanticRole = role;
    const Timeline nested = syncedTimeline(*before, after, ids, start, length);
    synced.editDetails().compoundTimelineId = nested.id;
    placeSyncedClip(after, synced, magnetic, referenceID, ids);
    // Kept beside the project's timelines like a compound clip's, outside the step.
    store.updateProject([&nested](Project& project) {
        if (!project.compoundTimelines)
            project.compoundTimelines.emplace();
        project.compoundTimelines->insert(nested.id, nested);
    });

    const qint64 referenceStart = [&] {
        const Clip* reference = findClip(after, referenceID);
        return reference ? reference->timelineStartFrame : 0;
    }();
    QHash<QString, qint64> wanted;
    for (auto it = starts.cbegin(); it != starts.cend(); ++it)
        wanted.insert(it.key(), it.value() + shift);
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Synchronize Clips"), *before, after, false));
    store.setSelectedClipIDs({synced.id});
    // The status says what the timeline holds now, after the edit mode's own rules.
    const std::optional<Timeline> result = store.currentTimeline();
    const qsizetype off =
        result && !starts.isEmpty() ? clipsOffTheirOffset(*result, referenceID, referenceStart, wanted) : 0;
    if (starts.isEmpty())
        m_session.showStatus(QStringLiteral("Clips synchronized \u2014 no matching audio found, clips kept in place."),
                             WorkspaceActionTone::warning);
    else if (off > 0)
        m_session.showStatus(QStringLiteral("Clips synchronized \u2014 %1 of %2 could not be kept at the offset "
                                            "their audio gave.")
                                 .arg(off)
                                 .arg(CountText::of(starts.size(), u"clip")),
                             WorkspaceActionTone::warning);
    else
        m_session.showStatus(QStringLiteral("Clips synchronized \u2014 audio aligned by waveform correlation."),
                             WorkspaceActionTone::success);
    m_session.updateWindowState([](EditorWindowState& w) {
        w.showInspector = true;
        w.inspectorTab = ORYNInspectorTab::info;
    });
    Q_EMIT synchronizeFinished();
}

QFuture<void> MulticamHandlers::syncAngles(const QString& groupID)
{
    EditorStore& store = m_session.store();
    const std::optional<MulticamClipGroup> group = MulticamGroupEdits::group(store, groupID);
    if (!group)
        return QtFuture::makeReadyFuture();
    QHash<QString, QString> paths;
    for (const MediaAsset& asset : store.mediaAssets())
        if (!asset.filePath.isEmpty() && asset.hasAudio != false)
            paths.insert(asset.id, asset.filePath);
    QList<std::pair<QString, QString>> sources; // angle id, media file
    for (const MulticamAngle& angle : group->angles)
        if (paths.contains(angle.assetID))
            sources.append({angle.id, paths.value(angle.assetID)});
    if (sources.size() < 2)
        return QtFuture::makeReadyFuture();

    auto job = m_session.jobs().start([sources](JobContext& context) {
        QHash<QString, double> offsets; // angle id -> seconds after the first angle
        const auto cancel = context.cancelFlag();
        for (qsizetype i = 1; i < sources.size() && !context.isCancelled(); ++i) {
            const auto match =
                AudioSyncOffset::findInFiles(sources[0].second, sources[i].second, kMaxOffsetSeconds, cancel.get());
            if (match && *match)
                offsets.insert(sources[i].first, (*match)->offsetSeconds);
            context.setProgress(float(i) / float(sources.size() - 1));
        }
        return offsets;
    });
    return FutureThen::onLater(
        job.future(), mainThreadContext(),
        [this, self = QPointer(this), groupID, referenceID = sources[0].first](const QHash<QString, double>& offsets) {
            if (!self)
                return;
            std::optional<MulticamClipGroup> current = MulticamGroupEdits::group(m_session.store(), groupID);
            if (!current || offsets.isEmpty())
                return;
            qint64 referenceOffset = 0;
            for (const MulticamAngle& angle : std::as_const(current->angles))
                if (angle.id == referenceID)
                    referenceOffset = angle.offsetFrames;
            // An angle's file plays from its start at its offset: the same sound,
            // `offset` seconds earlier in its file, lands on the reference's frame.
            for (MulticamAngle& angle : current->angles) {
                const auto offset = offsets.constFind(angle.id);
                if (offset == offsets.cend())
                    continue;
                angle.offsetFrames = referenceOffset + std::llround(*offset * current->frameRate);
                angle.syncMethod = MulticamSyncMethod::waveform;
            }
            MulticamGroupEdits::writeGroup(m_session.store(), *current);
        });
}

} // namespace oryn
