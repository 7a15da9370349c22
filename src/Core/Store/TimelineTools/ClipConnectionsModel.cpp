/*
 * Builds an editable copy of the current timeline's connected clips, holding each position as an
 * offset from an anchor clip rather than as a frame. The edits change that copy alone. Applying
 * reads the timeline afresh, finds anchors and clips again by id, turns offsets back into frames
 * and hands the store one command with the states before and after. Rows are never read again from
 * the timeline, so they keep what was listed or edited. Status texts live outside the model, in
 * one string that all instances share.
 */
#include "Core/Store/TimelineTools/ClipConnectionsModel.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"

#include <limits>

namespace oryn {

namespace {

// A function-local static, so a newly made model starts with the text the previous one left.
// Nothing guards it against use from two threads.
QString& lastStatus()
{
    static QString status;
    return status;
}

// The clip's parent in the storyline, else the storyline clip whose start is
// nearest (the first met of equally near ones); none for an empty storyline.
const Clip* anchorOf(const Timeline& timeline, const Clip& clip)
{
    // A parent id that no storyline clip carries is not an error: the search falls through to the
    // nearest start. The returned pointer points into `timeline`, so it is valid only as long as
    // that list is.
    if (clip.parentClipId) {
        for (const Clip& candidate : timeline.primaryStoryline)
            if (candidate.id == *clip.parentClipId)
                return &candidate;
    }
    const Clip* best = nullptr;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const Clip& candidate : timeline.primaryStoryline) {
        const qint64 d = candidate.timelineStartFrame > clip.timelineStartFrame
            ? candidate.timelineStartFrame - clip.timelineStartFrame
            : clip.timelineStartFrame - candidate.timelineStartFrame;
        // The strict comparison keeps the earlier clip on a tie: for a clip at 100, storyline
        // starts of 90 and 110 are both 10 away, and the one listed first wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = &candidate;
        }
    }
    return best;
}

} // namespace

ClipConnectionsModel::ClipConnectionsModel(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return;
    for (const Clip& clip : timeline->connectedClips) {
        ClipConnection row;
        row.id = clip.id;
        row.name = clip.name;
        if (const Clip* anchor = anchorOf(*timeline, clip)) {
            row.anchorID = anchor->id;
            row.anchorName = anchor->name;
            // Negative when the clip starts before its anchor: a clip at 90 anchored to one at 100
            // gets -10.
            row.offsetFrames = clip.timelineStartFrame - anchor->timelineStartFrame;
        } else {
            // With an empty storyline anchorID stays empty, and apply() takes that as an anchor at
            // frame 0, so the offset is the clip's own start frame.
            row.anchorName = QStringLiteral("Primary");
            row.offsetFrames = clip.timelineStartFrame;
        }
        row.role = clip.details().semanticRole.value_or(QStringLiteral("Connected"));
        // value_or() covers only a missing role; one that is set but empty needs this second test.
        if (row.role.isEmpty())
            row.role = QStringLiteral("Connected");
        row.isEnabled = !clip.disabled;
        m_connections.append(row);
    }
}

QList<ClipConnection> ClipConnectionsModel::visible(const QString& search) const
{
    if (search.isEmpty())
        return m_connections;
    QList<ClipConnection> rows;
    for (const ClipConnection& row : m_connections)
        if (row.name.contains(search, Qt::CaseInsensitive) || row.anchorName.contains(search, Qt::CaseInsensitive))
            rows.append(row);
    return rows;
}

QString ClipConnectionsModel::status() const
{
    return lastStatus();
}

QString ClipConnectionsModel::footerText() const
{
    return lastStatus().isEmpty() ? QString::number(m_connections.size()) + QStringLiteral(" connections")
                                  : lastStatus();
}

void ClipConnectionsModel::setStatus(const QString& status)
{
    lastStatus() = status;
    Q_EMIT changed();
}

void ClipConnectionsModel::updateOffset(const QString& id, qint64 delta)
{
    for (ClipConnection& row : m_connections) {
        if (row.id != id)
            continue;
        // Nudges add up: an offset of 10 moved by 5 and then by -20 ends at -5. An id not in the
        // list changes nothing and emits nothing.
        row.offsetFrames += delta;
        setStatus(QStringLiteral("Offset: ") + (row.offsetFrames > 0 ? QStringLiteral("+") : QString())
                  + QString::number(row.offsetFrames) + QStringLiteral(" fr"));
        return;
    }
}

void ClipConnectionsModel::toggleEnabled(const QString& id)
{
    for (ClipConnection& row : m_connections) {
        if (row.id == id) {
            row.isEnabled = !row.isEnabled;
            Q_EMIT changed();
            return;
        }
    }
}

void ClipConnectionsModel::setGapBehavior(const QString& id, GapBehavior behavior)
{
    for (ClipConnection& row : m_connections) {
        if (row.id == id) {
            // Choosing the behaviour already set emits no signal.
            if (row.gapBehavior != behavior) {
                row.gapBehavior = behavior;
                Q_EMIT changed();
            }
            return;
        }
    }
}

void ClipConnectionsModel::apply()
{
    const auto before = m_store.currentTimeline();
    if (!before) {
        setStatus(QStringLiteral("Open a timeline first."));
        return;
    }
    // Edits go to a copy, because `*before` must stay as it was to serve as the command's earlier
    // state.
    Timeline after = *before;
    qsizetype moved = 0, switched = 0, present = 0;
    for (const ClipConnection& row : std::as_const(m_connections)) {
        qint64 anchorStart = 0;
        // The anchor's start is looked up now, not remembered, so the clip follows an anchor that
        // moved since the list was made: with an offset of 30 and an anchor now at 140, the clip
        // goes to 170.
        if (!row.anchorID.isEmpty()) {
            bool found = false;
            for (const Clip& c : after.primaryStoryline) {
                if (c.id == row.anchorID) {
                    anchorStart = c.timelineStartFrame;
                    found = true;
                }
            }
            if (!found)
                continue; // the anchor has gone since the list was made
        }
        for (qsizetype i = 0; i < after.connectedClips.size(); ++i) {
            if (after.connectedClips.at(i).id != row.id)
                continue;
            // Counted before the comparison below, so that a clip which is there but needs no
            // change can be told from one that is gone when the status is chosen.
            ++present;
            const Clip& clip = after.connectedClips.at(i);
            const qint64 start = anchorStart + row.offsetFrames;
            const bool disabled = !row.isEnabled;
            // Clips that already match leave here, before the non-const access to the list.
            if (clip.timelineStartFrame == start && clip.disabled == disabled)
                break;
            Clip& edited = after.connectedClips[i];
            if (edited.timelineStartFrame != start) {
                const qint64 shift = start - edited.timelineStartFrame;
                edited.timelineStartFrame = start;
                // The connection frame is a timeline position too and moves by the same amount,
                // keeping its distance from the clip's start: a start going from 100 to 105 takes
                // a connection frame of 110 to 115.
                if (edited.connectionFrame)
                    *edited.connectionFrame += shift;
                ++moved;
            }
            if (edited.disabled != disabled) {
                edited.disabled = disabled;
                ++switched;
            }
            break;
        }
    }
    // Stopping here keeps an empty step out of the undo history. The tests run from the most
    // specific cause: an empty list also has `present` at 0, so it must be checked first.
    if (moved == 0 && switched == 0) {
        setStatus(m_connections.isEmpty()
                      ? QStringLiteral("The timeline has no connected clips; no connection changed.")
                      : present == 0
                      ? QStringLiteral("The listed clips are no longer on the timeline; no connection changed.")
                      : QStringLiteral("Every connected clip already sits at its offset and state; no connection "
                                       "changed."));
        return;
    }
    m_store.execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Update Clip Connections"), *before,
                                                                    after, false));
    // One clip can count in both numbers, when its offset and its enabled state both changed.
    setStatus(QStringLiteral("Connections updated: %1 moved, %2 switched").arg(moved).arg(switched));
}

QString ClipConnectionsModel::offsetLabel(qint64 offset)
{
    return (offset >= 0 ? QStringLiteral("+") : QString()) + QString::number(offset);
}

QString ClipConnectionsModel::anchorLabel(const QString& anchorName)
{
    // Cuts at the first dot, not the last: "Interview.take2.mov" gives "Interview", and a name
    // without a dot comes back whole.
    return anchorName.section(u'.', 0, 0);
}

QString ClipConnectionsModel::gapMenuDisabledReason()
{
    return QStringLiteral("Gap choices are not applied: what a removal leaves follows the edit mode, and connected "
                          "clips move with their anchor.");
}

} // namespace oryn
