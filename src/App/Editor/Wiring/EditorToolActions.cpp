/*
 * Handles tool choice, trim modes, snapping and animation lanes, and builds three edits that
 * rewrite the current timeline. The view actions flip or step a value in the store's view state or
 * in the window state. The edits share one path: take the current timeline, change a copy, then
 * hand both the untouched and the changed timeline to the store as one TimelineSnapshotCommand.
 * Each edit returns early, before anything is executed, when there is no timeline to work on.
 */
#include "App/Editor/EditorSession.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/WiringClipLookup.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

// Tools, trim sub-modes, snapping and animation lanes (view state only), and three
// whole-timeline edits: the trim edge nudge, gap insertion and trim to selection.

namespace oryn {

namespace {

// The order is the stepping order, and the strings are the values stored as the video animation
// parameter, so renaming one changes what the view state holds.
const QStringList& videoAnimationCycle()
{
    static const QStringList cycle{QStringLiteral("opacity"),   QStringLiteral("scale"),    QStringLiteral("positionX"),
                                   QStringLiteral("positionY"), QStringLiteral("rotation"), QStringLiteral("volume")};
    return cycle;
}

const QStringList& audioAnimationCycle()
{
    static const QStringList cycle{QStringLiteral("volume"), QStringLiteral("pan")};
    return cycle;
}

// Wraps from the last entry to the first: "volume" leads back to "opacity" in the video cycle. An
// unknown current value gives index -1, which is raised to 0, so stepping goes on as if the first
// entry were current and yields "scale".
QString nextInCycle(const QStringList& cycle, const QString& current)
{
    const qsizetype at = std::max<qsizetype>(cycle.indexOf(current), 0);
    return cycle.at((at + 1) % cycle.size());
}

// "+" for zero and up, the minus sign below zero.
QString signOf(qint64 delta)
{
    return delta < 0 ? QStringLiteral("\u2212") : QStringLiteral("+");
}

QString newClipID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Cuts every clip of `w` that spans `frame` (strictly inside it); the right part
// gets a fresh id and goes to the end of the list its left part is in.
void splitAll(Timeline& w, qint64 frame)
{
    // The loop below appends to the same lists it splits, so it walks copies. This keeps iteration
    // valid and leaves the new right parts out of this pass.
    QList<Clip> snapshot;
    for (const ClipList* list : {&w.primaryStoryline, &w.connectedClips})
        for (const Clip& clip : *list)
            snapshot.append(clip);
    for (const Clip& c : snapshot) {
        // Both comparisons are strict, so a clip that starts or ends exactly at the frame stays
        // whole and no zero-length part arises.
        if (!(c.timelineStartFrame < frame && frame < c.timelineStartFrame + c.durationFrames))
            continue;
        // Frames that stay on the left. A clip at 100 lasting 50, cut at 120, gives k = 20: the
        // left part keeps 20 frames, the right starts at 120 with 30 frames and a source in point
        // 20 later.
        const qint64 k = frame - c.timelineStartFrame;
        bool inPrimary = false;
        for (const Clip& clip : std::as_const(w.primaryStoryline))
            inPrimary = inPrimary || clip.id == c.id;
        // The pointer is used up before the append below, which may reallocate the list it points
        // into.
        if (Clip* left = wiring::findClip(w, c.id)) {
            left->durationFrames = k;
            left->sourceOutFrame = left->sourceInFrame + k;
        }
        Clip right = c;
        right.id = newClipID();
        right.timelineStartFrame = frame;
        right.durationFrames = c.timelineStartFrame + c.durationFrames - frame;
        right.sourceInFrame = c.sourceInFrame + k;
        right.sourceOutFrame = c.sourceInFrame + c.durationFrames;
        (inPrimary ? w.primaryStoryline : w.connectedClips).append(right);
    }
}

// Keeps clips that overlap the half-open range from in to out and moves them so that in becomes
// frame 0. It does not shorten anything, so the caller must first split at both ends. With in =
// 120, a clip ending at 120 is dropped and one starting at 120 lands on 0.
ClipList keptAndShifted(const ClipList& clips, qint64 in, qint64 out)
{
    ClipList kept;
    for (const Clip& clip : clips) {
        if (!(clip.timelineStartFrame < out && clip.timelineStartFrame + clip.durationFrames > in))
            continue;
        Clip moved = clip;
        moved.timelineStartFrame -= in;
        kept.append(moved);
    }
    return kept;
}

} // namespace

void EditorCommandActions::setTool(EditorTool tool)
{
    const QString raw = rawValue(tool);
    const QString name = raw.left(1).toUpper() + raw.mid(1) + QStringLiteral(" tool");
    // Checked before the change, so choosing the current tool again gives an info message and
    // leaves the view state alone.
    if (m_session.store().viewState().activeTool() == tool) {
        m_session.showStatus(name + QStringLiteral(" is already chosen."), WorkspaceActionTone::info);
        return;
    }
    m_session.store().viewState().setActiveTool(tool);
    show(name + QLatin1Char('.'));
}

// Stores the mode before switching tools. When the trim tool is already active setTool is skipped,
// since it would report that the tool is already chosen.
void EditorCommandActions::chooseTrimSubMode(TrimSubMode mode)
{
    EditorStore& store = m_session.store();
    store.viewState().setTrimSubMode(mode);
    if (store.viewState().activeTool() != EditorTool::trim)
        setTool(EditorTool::trim);
}

void EditorCommandActions::toggleSnapping()
{
    bool on = false;
    m_session.updateWindowState([&](EditorWindowState& w) { on = w.snappingEnabled = !w.snappingEnabled; });
    show(QStringLiteral("Snapping") + (on ? QStringLiteral(" on.") : QStringLiteral(" off.")));
}

void EditorCommandActions::toggleVideoAnimationLane()
{
    EditorStore& store = m_session.store();
    store.viewState().setShowVideoAnimation(!store.viewState().showVideoAnimation());
}

void EditorCommandActions::toggleAudioAnimationLane()
{
    EditorStore& store = m_session.store();
    store.viewState().setShowAudioAnimation(!store.viewState().showAudioAnimation());
}

void EditorCommandActions::stepVideoAnimationParameter()
{
    EditorStore& store = m_session.store();
    store.viewState().setVideoAnimationParameter(
        nextInCycle(videoAnimationCycle(), store.viewState().videoAnimationParameter()));
}

void EditorCommandActions::stepAudioAnimationParameter()
{
    EditorStore& store = m_session.store();
    store.viewState().setAudioAnimationParameter(
        nextInCycle(audioAnimationCycle(), store.viewState().audioAnimationParameter()));
}

// Moves the out edge of the selected clips by delta frames; start frames and source in points stay
// as they are. Gaps are left out, and if only gaps are selected nothing is executed.
void EditorCommandActions::trimSelectedClipsEdge(qint64 delta)
{
    EditorStore& store = m_session.store();
    const auto before = store.currentTimeline();
    if (!before || store.selectedClipIDs().isEmpty())
        return;
    QList<Clip> targets;
    for (const ClipList* list : {&before->primaryStoryline, &before->connectedClips})
        for (const Clip& clip : *list)
            if (store.selectedClipIDs().contains(clip.id) && !ClipKind::isGap(clip.type))
                targets.append(clip);
    if (targets.isEmpty())
        return;
    Timeline after = *before;
    for (const Clip& target : std::as_const(targets)) {
        // A clip keeps at least one frame: 5 frames trimmed by -10 becomes 1, not -5.
        const qint64 duration = std::max<qint64>(target.durationFrames + delta, 1);
        if (Clip* clip = wiring::findClip(after, target.id)) {
            clip->durationFrames = duration;
            clip->sourceOutFrame = clip->sourceInFrame + duration;
        }
    }
    const qint64 magnitude = delta < 0 ? -delta : delta;
    const QString amount = signOf(delta) + QString::number(magnitude);
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Trim ") + amount + QLatin1Char('f'),
                                                            *before, std::move(after), false));
    show(QStringLiteral("Trimmed ") + amount + u' ' + CountText::noun(magnitude, u"frame") + QLatin1Char('.'));
}

void EditorCommandActions::insertGapAtPlayhead()
{
    EditorStore& store = m_session.store();
    const auto before = store.currentTimeline();
    if (!before)
        return;
    // A frame rate whose three seconds are no whole number in range cannot size a
    // gap: refuse rather than insert a gap of a made-up length.
    const double seconds = std::trunc(before->frameRate * 3.0);
    // This test must come before the conversion to qint64, because converting a non-finite or
    // out-of-range double is undefined. The value is a frame count despite its name: 29.97 frames
    // per second gives 89.91, cut to 89.
    if (!std::isfinite(seconds) || seconds < 1 || seconds > double(std::numeric_limits<qint32>::max())) {
        refuse(QStringLiteral("The timeline's frame rate cannot size a gap."));
        return;
    }
    const qint64 gap = qint64(seconds);
    const qint64 playhead = store.playheadFrame();
    ClipList storyline = before->primaryStoryline;
    // Clips starting exactly at the playhead move too, which frees that start frame for the gap.
    for (qsizetype i = 0; i < storyline.size(); ++i)
        if (storyline.at(i).timelineStartFrame >= playhead)
            storyline[i].timelineStartFrame += gap;
    Clip clip;
    clip.id = newClipID();
    clip.type = NLEClipType::gap;
    clip.name = QStringLiteral("Gap");
    clip.timelineStartFrame = playhead;
    clip.durationFrames = gap;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = gap;
    clip.editDetails().audio = AudioSettings::neutral();
    // The gap is appended last, so the sort is needed to bring it into time order; being stable,
    // it keeps clips with equal starts in their former order.
    storyline.append(clip);
    std::stable_sort(storyline.begin(), storyline.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    Timeline after = *before;
    after.primaryStoryline = storyline;
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Insert Gap"), *before, std::move(after), false));
    show(QStringLiteral("3-second gap inserted at playhead."));
}

// Cuts the timeline down to the marked range and moves that range to frame 0. Both marks must be
// set, with in before out.
void EditorCommandActions::trimToSelection()
{
    const auto in = m_session.store().inPoint();
    const auto out = m_session.store().outPoint();
    if (!in || !out || *in >= *out) {
        refuse(QStringLiteral("Set In and Out points first."));
        return;
    }
    EditorStore& store = m_session.store();
    const auto before = store.currentTimeline();
    if (!before)
        return;
    Timeline w = *before;
    // A clip spanning both marks is cut twice, the second cut finding the right part made by the
    // first. With marks 20 and 60, a clip covering 0 to 100 becomes 0–20, 20–60 and 60–100; the
    // middle part is kept and moved to 0–40.
    splitAll(w, *in);
    splitAll(w, *out);
    w.primaryStoryline = keptAndShifted(w.primaryStoryline, *in, *out);
    w.connectedClips = keptAndShifted(w.connectedClips, *in, *out);
    // The marks and playhead count frames of the old timeline, so they are reset here; the local
    // in and out values still serve the message below.
    store.clearInPoint();
    store.clearOutPoint();
    store.seek(0);
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Trim to Selection"), *before, std::move(w), false));
    // The floor of 1.0 avoids dividing by zero when the frame rate is 0. At 24 frames per second,
    // a range of 48 frames reads as 2.0s.
    const double seconds = double(*out - *in) / std::max(before->frameRate, 1.0);
    show(QString::asprintf("Trimmed to selection (%.1fs).", seconds));
}

} // namespace oryn
