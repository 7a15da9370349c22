/*
 * Drives playback, marks, zoom and display switches on behalf of editor commands. Requests go to
 * one of three holders of state: the playback engine, the editor store with its view state, or the
 * window state changed through updateWindowState. The engine and the store each have a playhead,
 * so jumps made through the engine are followed by a store seek that brings the two together.
 * Toggles that report take their message from the value after the change. Several actions first
 * check for a mark, a selection or running playback and turn the request down when it is absent.
 */
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/EnumTraits.h"

#include <algorithm>

// Transport, marks and timeline view: none of these edits the timeline or makes
// an undo step; they move the engine, the store's published view fields or the
// window's own flags, and most say what they did.

namespace oryn {

namespace {

// The two factors are near reciprocals (1.3 × 0.77 = 1.001), so zooming in and then out returns
// almost exactly to the former scale unless a limit was hit.
constexpr double kZoomInFactor = 1.3;
constexpr double kZoomOutFactor = 0.77;
constexpr double kMinPixelsPerFrame = 0.02;
constexpr double kMaxPixelsPerFrame = 2.5;
constexpr double kFitInset = 260;
constexpr double kFitMinimumWidth = 320;

// Decodes the chosen text as UTF-8, so the literals passed in may hold characters beyond ASCII.
QString onOff(bool on, const char* whenOn, const char* whenOff)
{
    return QString::fromUtf8(on ? whenOn : whenOff);
}

// Start and end of every clip, storyline first; duplicates stay.
QList<qint64> editFrames(const Timeline& timeline)
{
    QList<qint64> frames;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list) {
            // Frames come out in list order, not sorted by time, and two clips that meet at a cut
            // both add that frame. Clips 0–50 and 50–80 give 0, 50, 50, 80.
            frames.append(clip.timelineStartFrame);
            frames.append(clip.timelineStartFrame + clip.durationFrames);
        }
    return frames;
}

} // namespace

void EditorCommandActions::playPause()
{
    m_session.playbackEngine().togglePlayPause();
}

// Unlike playPause, this never starts playback: when the engine is not playing, the request is
// refused.
void EditorCommandActions::pausePlayback()
{
    if (!m_session.playbackEngine().isPlaying()) {
        refuse(QStringLiteral("Playback is already paused."));
        return;
    }
    m_session.playbackEngine().pause();
}

void EditorCommandActions::reversePlayback()
{
    m_session.playbackEngine().shuttleReverse();
}

void EditorCommandActions::forwardPlayback()
{
    m_session.playbackEngine().shuttleForward();
}

void EditorCommandActions::previousFrame()
{
    m_session.playbackEngine().step(-1);
}

void EditorCommandActions::nextFrame()
{
    m_session.playbackEngine().step(1);
}

void EditorCommandActions::previousTenFrames()
{
    m_session.playbackEngine().step(-10);
}

void EditorCommandActions::nextTenFrames()
{
    m_session.playbackEngine().step(10);
}

void EditorCommandActions::stepEnginePlayhead(qint64 frames)
{
    m_session.playbackEngine().step(frames);
}

// Pauses before seeking, so running playback does not carry the engine away from frame 0, then
// seeks the store as well to keep both playheads equal.
void EditorCommandActions::goToStart()
{
    PlaybackEngine& engine = m_session.playbackEngine();
    engine.pause();
    engine.seek(0);
    m_session.store().seek(0);
}

void EditorCommandActions::jumpToPreviousEdit()
{
    const auto timeline = m_session.store().currentTimeline();
    if (!timeline)
        return;
    // The engine picks the edit from its own playhead, so the store can only be moved after the
    // jump, by reading the engine's result. The store never gets a negative frame, as the result
    // is raised to at least 0.
    PlaybackEngine& engine = m_session.playbackEngine();
    engine.jumpToPreviousEdit(editFrames(*timeline));
    m_session.store().seek(std::max<qint64>(engine.playheadFrame(), 0));
}

void EditorCommandActions::jumpToNextEdit()
{
    const auto timeline = m_session.store().currentTimeline();
    if (!timeline)
        return;
    PlaybackEngine& engine = m_session.playbackEngine();
    engine.jumpToNextEdit(editFrames(*timeline));
    m_session.store().seek(std::max<qint64>(engine.playheadFrame(), 0));
}

void EditorCommandActions::toggleLoop()
{
    PlaybackEngine& engine = m_session.playbackEngine();
    // The message reads the state back from the engine after the toggle, so it names the setting
    // now in force.
    engine.toggleLoop();
    show(onOff(engine.loopEnabled(), "Loop enabled.", "Loop disabled."));
}

// Loops over the span of the selected clips, or over the whole timeline when nothing is selected.
// Without a timeline, the length of an empty one is used. Only the selection case shows a message.
void EditorCommandActions::setLoopToSelection()
{
    const EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    const QSet<QString>& selected = store.selectedClipIDs();
    if (timeline && !selected.isEmpty()) {
        std::optional<qint64> start;
        std::optional<qint64> end;
        int found = 0;
        for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
            for (const Clip& clip : *list) {
                if (!selected.contains(clip.id))
                    continue;
                ++found;
                // The first clip found seeds both ends through value_or; later ones can only widen
                // the span. Clips at 10–40 and 60–90 give a loop from 10 to 90, including the
                // space between them.
                start = std::min(start.value_or(clip.timelineStartFrame), clip.timelineStartFrame);
                const qint64 clipEnd = clip.timelineStartFrame + clip.durationFrames;
                end = std::max(end.value_or(clipEnd), clipEnd);
            }
        // Selected ids may match no clip in this timeline. Then start and end are still empty and
        // must not be dereferenced, so the current loop is left as it was.
        if (found == 0)
            return;
        m_session.playbackEngine().setLoop(*start, *end);
        show(QStringLiteral("Loop set to %1.").arg(CountText::of(found, u"selected clip")));
        return;
    }
    m_session.playbackEngine().setLoop(
        0, TimelineEngine::timelineDurationFrames(timeline ? *timeline : Timeline::empty()));
}

QString EditorCommandActions::markTimecode(qint64 frame) const
{
    // A mark reads as a time the user can find on the timecode display, not a frame count.
    const auto timeline = m_session.store().currentTimeline();
    // With no timeline to supply a rate, 30 frames per second is assumed so that a mark can still
    // be written as a timecode.
    return SessionReadouts::formatTimecode(frame, timeline ? timeline->frameRate : 30.0);
}

void EditorCommandActions::setInPoint()
{
    EditorStore& store = m_session.store();
    // The store's setInPoint takes no frame, so the playhead is read separately here for the
    // message.
    const qint64 frame = store.playheadFrame();
    store.setInPoint();
    show(QStringLiteral("In point set at ") + markTimecode(frame) + QLatin1Char('.'));
}

void EditorCommandActions::setOutPoint()
{
    EditorStore& store = m_session.store();
    const qint64 frame = store.playheadFrame();
    store.setOutPoint();
    show(QStringLiteral("Out point set at ") + markTimecode(frame) + QLatin1Char('.'));
}

void EditorCommandActions::clearInPoint()
{
    if (!m_session.store().inPoint()) {
        refuse(QStringLiteral("No In point is set."));
        return;
    }
    m_session.store().clearInPoint();
    show(QStringLiteral("In point cleared."));
}

void EditorCommandActions::clearOutPoint()
{
    if (!m_session.store().outPoint()) {
        refuse(QStringLiteral("No Out point is set."));
        return;
    }
    m_session.store().clearOutPoint();
    show(QStringLiteral("Out point cleared."));
}

// One mark is enough to proceed; the refusal comes only when both are absent.
void EditorCommandActions::clearIORange()
{
    if (!m_session.store().inPoint() && !m_session.store().outPoint()) {
        refuse(QStringLiteral("No In or Out point is set."));
        return;
    }
    m_session.store().clearInPoint();
    m_session.store().clearOutPoint();
    show(QStringLiteral("I/O range cleared."));
}

void EditorCommandActions::goToInPoint()
{
    const auto mark = m_session.store().inPoint();
    if (!mark) {
        refuse(QStringLiteral("No In Point set."));
        return;
    }
    // Seeks the store only, and a negative mark is raised to frame 0.
    m_session.store().seek(std::max<qint64>(*mark, 0));
    show(QStringLiteral("Jumped to In Point."));
}

void EditorCommandActions::goToOutPoint()
{
    const auto mark = m_session.store().outPoint();
    if (!mark) {
        refuse(QStringLiteral("No Out Point set."));
        return;
    }
    m_session.store().seek(std::max<qint64>(*mark, 0));
    show(QStringLiteral("Jumped to Out Point."));
}

// The quiet form of goToInPoint and goToOutPoint: a missing mark does nothing and a jump shows no
// message.
void EditorCommandActions::goToWindowMark(bool in)
{
    const auto mark = in ? m_session.store().inPoint() : m_session.store().outPoint();
    if (mark)
        m_session.store().seek(std::max<qint64>(*mark, 0));
}

// Scales the current zoom and holds it within the limits. From 2.0 pixels per frame the step would
// give 2.6, so the result is 2.5.
void EditorCommandActions::zoomInTimeline()
{
    EditorStore& store = m_session.store();
    store.viewState().setTimelinePixelsPerFrame(
        std::clamp(store.viewState().timelinePixelsPerFrame() * kZoomInFactor, kMinPixelsPerFrame, kMaxPixelsPerFrame));
}

void EditorCommandActions::zoomOutTimeline()
{
    EditorStore& store = m_session.store();
    store.viewState().setTimelinePixelsPerFrame(std::clamp(store.viewState().timelinePixelsPerFrame() * kZoomOutFactor,
                                                           kMinPixelsPerFrame, kMaxPixelsPerFrame));
}

void EditorCommandActions::fitTimeline()
{
    // The inset is taken off the measured width before the minimum applies: 1000 leaves 740, while
    // 500 leaves 240 and is raised to 320. An unmeasured width of 0 therefore still gives a usable
    // positive value.
    const double width = m_session.windowState().measuredTimelineWidth - kFitInset;
    m_session.store().fitTimelineToViewport(std::max(width, kFitMinimumWidth));
    show(QStringLiteral("Timeline fitted."));
}

void EditorCommandActions::zoomToSelection()
{
    if (m_session.store().selectedClipIDs().isEmpty()) {
        m_session.showStatus(QStringLiteral("Select clips to zoom to."), WorkspaceActionTone::blocked);
        return;
    }
    // The measured width is passed as it is, without the inset and minimum that fitTimeline
    // applies.
    m_session.store().zoomToSelection(m_session.windowState().measuredTimelineWidth);
}

void EditorCommandActions::selectPreviousClip()
{
    m_session.store().selectAdjacentClip(-1);
}

void EditorCommandActions::selectNextClip()
{
    m_session.store().selectAdjacentClip(1);
}

// The sign of frames is passed on unchanged to the store. An empty selection is reported as
// blocked and the store is not called.
void EditorCommandActions::nudgeSelectedClips(qint64 frames)
{
    if (m_session.store().selectedClipIDs().isEmpty()) {
        m_session.showStatus(QStringLiteral("Select clips to nudge."), WorkspaceActionTone::blocked);
        return;
    }
    m_session.store().nudgeSelectedClips(frames);
}

void EditorCommandActions::toggleSkimming()
{
    bool on = false;
    // The assignment flips the flag and copies its new value out of the callback, so the message
    // below matches what was stored.
    m_session.updateWindowState([&](EditorWindowState& w) { on = w.skimmingEnabled = !w.skimmingEnabled; });
    show(onOff(on, "Skimming on.", "Skimming off."));
}

void EditorCommandActions::toggleAudioSkimming()
{
    bool on = false;
    m_session.updateWindowState([&](EditorWindowState& w) { on = w.audioSkimmingEnabled = !w.audioSkimmingEnabled; });
    show(onOff(on, "Audio skim on.", "Audio skim off."));
}

void EditorCommandActions::toggleFixedPlayhead()
{
    bool on = false;
    m_session.updateWindowState([&](EditorWindowState& w) { on = w.fixedPlayheadEnabled = !w.fixedPlayheadEnabled; });
    show(onOff(on, "Fixed playhead on.", "Fixed playhead off."));
}

// Steps compact, standard, tall and back to compact. The next mode is worked out inside the update
// from the state being changed, and kept outside it for the label.
void EditorCommandActions::cycleClipHeight()
{
    ORYNClipHeightMode next = ORYNClipHeightMode::compact;
    m_session.updateWindowState([&](EditorWindowState& w) {
        switch (w.clipHeightMode) {
        case ORYNClipHeightMode::compact: next = ORYNClipHeightMode::standard; break;
        case ORYNClipHeightMode::standard: next = ORYNClipHeightMode::tall; break;
        case ORYNClipHeightMode::tall: next = ORYNClipHeightMode::compact; break;
        }
        w.clipHeightMode = next;
    });
    const char* label = next == ORYNClipHeightMode::compact ? "Compact"
        : next == ORYNClipHeightMode::standard              ? "Standard"
                                                            : "Tall";
    show(QStringLiteral("Clip height: %1.").arg(QString::fromLatin1(label)));
}

// Turns a preset into three separate switches. The preset itself is not stored here, so whether it
// is current is judged by comparing the switches.
void EditorCommandActions::applyClipAppearancePreset(ORYNClipAppearancePreset preset)
{
    struct Switches {
        bool waveforms, thumbnails, names;
    };
    // Starts with everything shown, which is also the result for a value that matches no case
    // below.
    Switches s{true, true, true};
    switch (preset) {
    case ORYNClipAppearancePreset::full: s = {true, true, true}; break;
    case ORYNClipAppearancePreset::nameAndWave: s = {true, false, true}; break;
    case ORYNClipAppearancePreset::waveformOnly: s = {true, false, false}; break;
    case ORYNClipAppearancePreset::nameOnly: s = {false, false, true}; break;
    case ORYNClipAppearancePreset::filmstrip: s = {false, true, false}; break;
    }
    const EditorWindowState& now = m_session.windowState();
    // All three switches must match to count as already applied. Moving from full to nameOnly
    // differs in waveforms and thumbnails, so the update goes ahead.
    if (now.showTimelineWaveforms == s.waveforms && now.showTimelineThumbnails == s.thumbnails
        && now.showTimelineClipNames == s.names) {
        m_session.showStatus(QStringLiteral("Clips already show as %1.").arg(rawValue(preset)),
                             WorkspaceActionTone::info);
        return;
    }
    m_session.updateWindowState([&](EditorWindowState& w) {
        w.showTimelineWaveforms = s.waveforms;
        w.showTimelineThumbnails = s.thumbnails;
        w.showTimelineClipNames = s.names;
    });
    show(QStringLiteral("Clip appearance: %1.").arg(rawValue(preset)));
}

void EditorCommandActions::toggleTimelineIndex()
{
    bool on = false;
    m_session.updateWindowState([&](EditorWindowState& w) { on = w.showTimelineIndex = !w.showTimelineIndex; });
    show(onOff(on, "Timeline Index shown.", "Timeline Index hidden."));
}

void EditorCommandActions::toggleInspector()
{
    bool on = false;
    m_session.updateWindowState([&](EditorWindowState& w) { on = w.showInspector = !w.showInspector; });
    show(onOff(on, "Inspector shown.", "Inspector hidden."));
}

// Makes the same change as toggleAudioAnimationLane but also reports it, reading the flag back
// from the view state after setting it.
void EditorCommandActions::toggleAudioAnimationWithStatus()
{
    EditorStore& store = m_session.store();
    store.viewState().setShowAudioAnimation(!store.viewState().showAudioAnimation());
    show(onOff(store.viewState().showAudioAnimation(), "Audio animation on.", "Audio animation off."));
}

void EditorCommandActions::toggleVideoAnimationWithStatus()
{
    EditorStore& store = m_session.store();
    store.viewState().setShowVideoAnimation(!store.viewState().showVideoAnimation());
    show(onOff(store.viewState().showVideoAnimation(), "Video animation on.", "Video animation off."));
}

void EditorCommandActions::toggleGradesBypass()
{
    EditorStore& store = m_session.store();
    store.viewState().setGradesBypassEnabled(!store.viewState().gradesBypassEnabled());
    show(onOff(store.viewState().gradesBypassEnabled(), "Color grades bypassed.", "Color grades restored."));
}

// Choosing the active mode again turns it off; choosing a different one replaces it directly, so
// one mode is held at a time.
void EditorCommandActions::toggleViewerOSCMode(ViewerOSCMode mode)
{
    m_session.updateWindowState(
        [&](EditorWindowState& w) { w.viewerOSCMode = w.viewerOSCMode == mode ? ViewerOSCMode::none : mode; });
}

void EditorCommandActions::deselectAll()
{
    m_session.store().setSelectedClipIDs({});
}

void EditorCommandActions::openAIInspector()
{
    // Showing the inspector and choosing its tab happen in one update, so the window state does
    // not pass through a step with the inspector open on another tab.
    m_session.updateWindowState([](EditorWindowState& w) {
        w.showInspector = true;
        w.inspectorTab = ORYNInspectorTab::ai;
    });
}

// Adds a message to openAIInspector, which itself stays silent for callers that need no report.
void EditorCommandActions::openAIAssistantPanel()
{
    openAIInspector();
    show(QStringLiteral("AI panel opened."));
}

// Confirms that a clip is selected before passing the request to the command center by name.
void EditorCommandActions::changeDurationChecked(EditorCommandCenter& commands)
{
    // The session's selected clip is asked first. If it gives none, the timeline is searched for
    // any selected id, so a selection the readout does not return still counts when its clip is in
    // either list.
    bool found = SessionReadouts::selectedClip(m_session).has_value();
    if (!found) {
        const EditorStore& store = m_session.store();
        if (const auto timeline = store.currentTimeline()) {
            for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
                for (const Clip& clip : *list)
                    found = found || store.selectedClipIDs().contains(clip.id);
        }
    }
    if (!found) {
        refuse(QStringLiteral("Select a clip to change its duration."));
        return;
    }
    commands.call(QStringLiteral("changeDuration"));
}

} // namespace oryn
