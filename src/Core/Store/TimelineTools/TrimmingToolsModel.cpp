/*
 * Turns the trimming panel's controls into timeline edits. Each action takes the earliest selected
 * clip and the current timeline from the editor store, builds a command and passes it to runs(),
 * which executes it only if it changes something; the outcome then goes into the status text.
 * Tool, options, last amount and status sit in one static object shared by every model, while the
 * clip, its edges and the rate are read from the store on each call.
 */
#include "Core/Store/TimelineTools/TrimmingToolsModel.h"

#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/RollTrimCommand.h"
#include "Core/Engine/Timeline/SlideClipCommand.h"
#include "Core/Engine/Timeline/SlipClipCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"

#include <cmath>

namespace oryn {

namespace {

// What the panel leaves behind for the next one this run: tool, options, result.
struct TrimChoices {
    TrimTool tool = TrimTool::ripple;
    bool snap = true;
    bool linked = true;
    // The signed frame count of the last nudge asked for, whether or not it took effect.
    qint64 amount = 0;
    QString status;
};

// Built on first use and kept until the program ends. A setter emits changed only from the model
// it was called on, so another model sharing these values gets no signal from it.
TrimChoices& choices()
{
    static TrimChoices shared;
    return shared;
}

// The end is the first frame after the clip: a start of 100 and a length of 50 give 150, which is
// also where an adjoining clip starts. The roll tool finds its neighbour by that equality.
qint64 endOf(const Clip& clip)
{
    return clip.timelineStartFrame + clip.durationFrames;
}

// Zero gets no sign: 5 reads "+5", 0 reads "0" and -3 reads "-3".
QString signedAmount(qint64 frames)
{
    return (frames >= 1 ? QStringLiteral("+") : QString()) + QString::number(frames);
}

} // namespace

// The names for ripple and slide are the two that TimelineToolsSymbols maps to theme icons, so
// change them in both places.
QString TrimTools::symbol(TrimTool tool)
{
    switch (tool) {
    case TrimTool::ripple: return QStringLiteral("arrow.left.and.right.square");
    case TrimTool::roll: return QStringLiteral("arrow.left.and.right");
    case TrimTool::slip: return QStringLiteral("rectangle.and.hand.point.up.left.fill");
    case TrimTool::slide: return QStringLiteral("rectangle.compress.horizontal");
    case TrimTool::extend: return QStringLiteral("arrow.right.to.line");
    case TrimTool::razor: return QStringLiteral("scissors");
    }
    return {};
}

QString TrimTools::description(TrimTool tool)
{
    switch (tool) {
    case TrimTool::ripple: return QStringLiteral("Trim in or out point; downstream clips ripple.");
    case TrimTool::roll: return QStringLiteral("Move edit point; adjacent clips adjust.");
    case TrimTool::slip: return QStringLiteral("Shift clip contents without moving position.");
    case TrimTool::slide: return QStringLiteral("Move clip; adjacent clips fill gaps.");
    case TrimTool::extend: return QStringLiteral("Extend selected edit point to playhead.");
    case TrimTool::razor: return QStringLiteral("Cut clip at playhead position.");
    }
    return {};
}

// This only returns the text for the card; it binds no key, so a changed shortcut has to be
// changed here as well.
QString TrimTools::shortcutHint(TrimTool tool)
{
    switch (tool) {
    case TrimTool::ripple: return QStringLiteral("U");
    case TrimTool::roll: return QStringLiteral("RR");
    case TrimTool::slip: return QStringLiteral("S");
    case TrimTool::slide: return QStringLiteral("SS");
    case TrimTool::extend: return QStringLiteral("Shift+X");
    case TrimTool::razor: return QStringLiteral("Ctrl+B");
    }
    return {};
}

TrimmingToolsModel::TrimmingToolsModel(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // A braced list needs pointers of one type, so a signal with other parameters has to be
    // connected on its own. Playhead moves are not forwarded: the playhead is read only when an
    // extend or a cut runs.
    for (auto signal : {&EditorStore::selectedClipIDsChanged, &EditorStore::selectedTimelineIDChanged,
                        &EditorStore::compoundBreadcrumbChanged, &EditorStore::projectChanged})
        connect(&m_store, signal, this, &TrimmingToolsModel::changed);
    connect(&m_store, &EditorStore::mutationCountChanged, this, &TrimmingToolsModel::changed);
}

TrimTool TrimmingToolsModel::activeTool() const
{
    return choices().tool;
}

void TrimmingToolsModel::setActiveTool(TrimTool tool)
{
    if (tool == choices().tool)
        return;
    choices().tool = tool;
    Q_EMIT changed();
}

bool TrimmingToolsModel::snapEnabled() const
{
    return choices().snap;
}

void TrimmingToolsModel::setSnapEnabled(bool enabled)
{
    if (enabled == choices().snap)
        return;
    choices().snap = enabled;
    Q_EMIT changed();
}

bool TrimmingToolsModel::linkedEnabled() const
{
    return choices().linked;
}

void TrimmingToolsModel::setLinkedEnabled(bool enabled)
{
    if (enabled == choices().linked)
        return;
    choices().linked = enabled;
    Q_EMIT changed();
}

QString TrimmingToolsModel::status() const
{
    return choices().status;
}

qint64 TrimmingToolsModel::trimAmount() const
{
    return choices().amount;
}

std::optional<Clip> TrimmingToolsModel::selectedClip() const
{
    const auto timeline = m_store.currentTimeline();
    const QSet<QString>& selected = m_store.selectedClipIDs();
    if (!timeline || selected.isEmpty())
        return std::nullopt;
    // Of several selected clips the earliest start wins: with clips at 240 and 96, the one at 96
    // is edited. On a tie the primary storyline's clip stays, since it is scanned first and the
    // comparison is strict. A selection of nothing but gaps counts as no clip.
    std::optional<Clip> first;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& clip : *list) {
            if (ClipKind::isGap(clip.type) || !selected.contains(clip.id))
                continue;
            if (!first || clip.timelineStartFrame < first->timelineStartFrame)
                first = clip;
        }
    }
    return first;
}

QString TrimmingToolsModel::selectedClipName() const
{
    const auto clip = selectedClip();
    return clip ? clip->name : QString();
}

qint64 TrimmingToolsModel::clipInFrame() const
{
    const auto clip = selectedClip();
    return clip ? clip->timelineStartFrame : 0;
}

qint64 TrimmingToolsModel::clipOutFrame() const
{
    const auto clip = selectedClip();
    return clip ? endOf(*clip) : 0;
}

double TrimmingToolsModel::rate() const
{
    const auto timeline = m_store.currentTimeline();
    const double r = timeline ? timeline->frameRate : 0;
    // A missing timeline arrives here as 0 and so takes the same 30.0 as a rate that is negative
    // or not finite.
    return std::isfinite(r) && r > 0 ? r : 30.0;
}

QString TrimmingToolsModel::frameTC(qint64 frame) const
{
    // There is no frames field, so a nudge of a few frames can leave this text unchanged; the
    // status adds the frame count for that reason.
    return Timecode::readout(frame, rate(), u"hh:mm:ss");
}

QString TrimmingToolsModel::durTC() const
{
    // Without a clip both edges are 0 and the length reads as zero.
    return frameTC(std::max<qint64>(0, clipOutFrame() - clipInFrame()));
}

// Emits even when the text is the same, because nudge relies on this call to announce the amount
// it has stored.
void TrimmingToolsModel::setStatus(const QString& status)
{
    choices().status = status;
    Q_EMIT changed();
}

// The null test has to come first, as the other two go through the pointer. The result picks the
// caller's status text: true means the store was given the command.
bool TrimmingToolsModel::runs(const std::shared_ptr<const TimelineSnapshotCommand>& command)
{
    // An edit the engine refuses or that changes nothing is no undo step.
    if (!command || command->refusal() || command->after() == command->before())
        return false;
    m_store.execute(command);
    return true;
}

void TrimmingToolsModel::trimIn(qint64 frames)
{
    nudge(true, frames);
}

void TrimmingToolsModel::trimOut(qint64 frames)
{
    nudge(false, frames);
}

// For ripple and roll, inPoint chooses the edge that moves. Slip and slide take the clip as a
// whole, so there it only chooses which edge the status names.
void TrimmingToolsModel::nudge(bool inPoint, qint64 frames)
{
    const auto clip = selectedClip();
    const auto timeline = m_store.currentTimeline();
    if (!clip || !timeline) {
        setStatus(QStringLiteral("Select a clip first."));
        return;
    }
    // Stored before the edit is tried, so a refused nudge is remembered too.
    choices().amount = frames;
    const qint64 edge = inPoint ? clip->timelineStartFrame : endOf(*clip);
    std::shared_ptr<const TimelineSnapshotCommand> command;
    switch (choices().tool) {
    case TrimTool::roll: {
        // The neighbour across the edit point, in the primary storyline.
        const Clip* neighbour = nullptr;
        for (const Clip& other : timeline->primaryStoryline) {
            if (other.id != clip->id && (inPoint ? endOf(other) == edge : other.timelineStartFrame == edge))
                neighbour = &other;
        }
        if (!neighbour) {
            setStatus(QStringLiteral("Roll needs a clip on the other side of the edit."));
            return;
        }
        // The earlier clip is passed first: the neighbour for an In edge, the selected clip for an
        // Out edge. The target is a frame on the timeline, not an offset.
        command = inPoint ? std::make_shared<const RollTrimCommand>(*timeline, neighbour->id, clip->id, edge + frames)
                          : std::make_shared<const RollTrimCommand>(*timeline, clip->id, neighbour->id, edge + frames);
        break;
    }
    case TrimTool::slip: command = std::make_shared<const SlipClipCommand>(*timeline, clip->id, frames); break;
    case TrimTool::slide:
        // Slide is given the new start frame, whereas slip above is given the bare offset.
        command = std::make_shared<const SlideClipCommand>(*timeline, clip->id, clip->timelineStartFrame + frames);
        break;
    case TrimTool::ripple:
    // Extend and razor have their own actions below; a nudge while either is active trims as
    // ripple does.
    case TrimTool::extend:
    case TrimTool::razor:
        command = std::make_shared<const TrimClipCommand>(
            *timeline, clip->id, inPoint ? TimelineTrimEdge::start : TimelineTrimEdge::end, edge + frames, true);
        break;
    }
    if (!runs(command)) {
        setStatus(QStringLiteral("\u201C%1\u201D cannot move further.").arg(clip->name));
        return;
    }
    // Read again after the edit, so the timecode shows where the edge now stands, while the number
    // in brackets is the amount asked for.
    const qint64 at = inPoint ? clipInFrame() : clipOutFrame();
    setStatus((inPoint ? QStringLiteral("In: ") : QStringLiteral("Out: ")) + frameTC(at) + QStringLiteral(" (")
              + signedAmount(frames) + QStringLiteral(" fr)"));
}

void TrimmingToolsModel::applyExtend()
{
    const auto clip = selectedClip();
    const auto timeline = m_store.currentTimeline();
    if (!clip || !timeline) {
        setStatus(QStringLiteral("Select a clip first."));
        return;
    }
    // Keeps at least one frame: for a clip starting at 100 with the playhead at 40, the target is
    // 101.
    const qint64 to = std::max(clip->timelineStartFrame + 1, m_store.playheadFrame());
    // Tested before a command is built, so that an edge already in place gets its own message and
    // not the one for a failed edit.
    if (to == endOf(*clip)) {
        setStatus(QStringLiteral("Edit point already at playhead."));
        return;
    }
    if (!runs(std::make_shared<const TrimClipCommand>(*timeline, clip->id, TimelineTrimEdge::end, to, true))) {
        setStatus(QStringLiteral("\u201C%1\u201D cannot reach the playhead.").arg(clip->name));
        return;
    }
    // `clip` is still the copy from before the edit, so the new end has to come from the store.
    setStatus(QStringLiteral("Extended to: ") + frameTC(clipOutFrame()));
}

void TrimmingToolsModel::cutAtPlayhead()
{
    const auto clip = selectedClip();
    const auto timeline = m_store.currentTimeline();
    if (!clip || !timeline) {
        setStatus(QStringLiteral("Select a clip first."));
        return;
    }
    const qint64 p = m_store.playheadFrame();
    // Both edges are excluded, since a cut there would leave a piece without frames: for 100 to
    // 150, only 101 to 149 pass.
    if (p <= clip->timelineStartFrame || p >= endOf(*clip)) {
        setStatus(QStringLiteral("The playhead is not inside \u201C%1\u201D.").arg(clip->name));
        return;
    }
    // Only this clip's id is passed, so other selected clips under the playhead are not named for
    // the cut.
    if (!runs(std::make_shared<const BladeClipCommand>(*timeline, QSet<QString>{clip->id}, p))) {
        setStatus(QStringLiteral("\u201C%1\u201D could not be cut.").arg(clip->name));
        return;
    }
    setStatus(QStringLiteral("Cut at: ") + frameTC(p));
}

} // namespace oryn
