#include "Core/Engine/Timeline/StorylineRangeCuts.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace oryn::StorylineRangeCuts {

namespace {

/// The storyline clip covering `frame`, by position.
qsizetype clipAt(const ClipList& storyline, qint64 frame)
{
    for (qsizetype i = 0; i < storyline.size(); ++i) {
        const Clip& clip = storyline.at(i);
        if (clip.timelineStartFrame <= frame && frame < frames::plus(clip.timelineStartFrame, clip.durationFrames))
            return i;
    }
    return -1;
}

/// Takes one cut out; false (and the timeline as it was) when no such piece came out.
bool cutOne(Timeline& working, const RangeCut& cut)
{
    using namespace TimelineEngine;
    const Timeline before = working;
    const auto undone = [&] {
        working = before;
        return false;
    };
    qsizetype index = clipAt(working.primaryStoryline, cut.start);
    if (index < 0)
        return false;
    const Clip host = working.primaryStoryline.at(index);
    const qint64 hostEnd = frames::plus(host.timelineStartFrame, host.durationFrames);
    if (cut.end < hostEnd)
        working = bladeClip(host.id, cut.end, working);
    index = clipAt(working.primaryStoryline, cut.start);
    if (index < 0)
        return undone();
    if (working.primaryStoryline.at(index).timelineStartFrame < cut.start)
        working = bladeClip(working.primaryStoryline.at(index).id, cut.start, working);
    index = clipAt(working.primaryStoryline, cut.start);
    if (index < 0)
        return undone();
    const Clip& piece = working.primaryStoryline.at(index);
    if (piece.timelineStartFrame != cut.start || piece.durationFrames != cut.end - cut.start)
        return undone();
    const QString pieceID = piece.id;
    const qsizetype neighbour = index > 0 ? index - 1 : index + 1;
    if (neighbour < working.primaryStoryline.size()) {
        const QString newParent = working.primaryStoryline.at(neighbour).id;
        for (qsizetype i = 0; i < working.connectedClips.size(); ++i)
            if (working.connectedClips.at(i).parentClipId == pieceID)
                working.connectedClips[i].parentClipId = newParent;
        for (Marker& marker : working.markers)
            if (marker.targetClipId == pieceID)
                marker.targetClipId = newParent;
    }
    working = deleteClips({pieceID}, working, TimelineEditMode::constrained);
    return true;
}

/// A stretch of one storyline clip after its cuts are bladed: kept, or a piece to go.
struct Segment {
    qint64 start = 0;
    qint64 end = 0;
    bool piece = false;
};

/// The clip's stretches in time order, or empty when a cut does not lie inside it.
QList<Segment> segmentsOf(const Clip& clip, const QList<RangeCut>& ascending)
{
    QList<Segment> segments;
    const qint64 end = frames::endOf(clip);
    qint64 at = clip.timelineStartFrame;
    for (const RangeCut& cut : ascending) {
        if (cut.start < at || cut.end <= cut.start || cut.end > end)
            return {};
        if (cut.start > at)
            segments.append({at, cut.start, false});
        segments.append({cut.start, cut.end, true});
        at = cut.end;
    }
    if (at < end)
        segments.append({at, end, false});
    return segments;
}

/// A stretch of `clip` as a blade at each of its ends leaves it: a new id, its
/// own frames and source, and the clip's out transition only on its last stretch.
Clip stretchOf(const Clip& clip, const Segment& segment)
{
    Clip part = clip;
    part.id = newUuidString();
    part.timelineStartFrame = segment.start;
    part.durationFrames = segment.end - segment.start;
    part.sourceInFrame = frames::plus(clip.sourceInFrame, segment.start - clip.timelineStartFrame);
    part.sourceOutFrame = frames::plus(clip.sourceInFrame, segment.end - clip.timelineStartFrame);
    if (segment.end != frames::endOf(clip) && part.details().transitionOut)
        part.editDetails().transitionOut.reset();
    return part;
}

/// The cuts' clips, by where each stands in the storyline, each clip's cuts in
/// time order; nullopt where a cut is not latest first or lies before every clip.
std::optional<QHash<qsizetype, QList<RangeCut>>> cutsByClip(const ClipList& storyline, const QList<RangeCut>& cuts)
{
    std::vector<qint64> starts;
    starts.reserve(std::size_t(storyline.size()));
    for (const Clip& clip : storyline)
        starts.push_back(clip.timelineStartFrame);
    QHash<qsizetype, QList<RangeCut>> byClip;
    for (qsizetype k = cuts.size() - 1; k >= 0; --k) {
        const RangeCut& cut = cuts.at(k);
        if (k > 0 && cuts.at(k - 1).start < cut.end)
            return std::nullopt; // not latest first, or overlapping
        const auto after = std::upper_bound(starts.cbegin(), starts.cend(), cut.start);
        if (after == starts.cbegin() || cut.start < 0)
            return std::nullopt;
        byClip[qsizetype(after - starts.cbegin()) - 1].append(cut);
    }
    return byClip;
}

/// The storyline with every cut bladed, the pieces still in it, and where what
/// hangs on each of its clips goes.
class BladedStoryline {
public:
    /// False where a cut does not lie inside its clip.
    bool blade(const ClipList& storyline, const QHash<qsizetype, QList<RangeCut>>& byClip)
    {
        m_bladed.reserve(storyline.size() + 2 * byClip.size());
        for (qsizetype i = 0; i < storyline.size(); ++i) {
            const auto found = byClip.constFind(i);
            if (found == byClip.cend()) {
                m_bladed.appendShared(storyline, i);
                m_isPiece.push_back(false);
                continue;
            }
            const Clip& clip = storyline.at(i);
            const QList<Segment> segments = segmentsOf(clip, *found);
            if (segments.isEmpty())
                return false;
            if (segments.size() == 1) { // the whole clip goes, under its own id
                m_bladed.appendShared(storyline, i);
                m_isPiece.push_back(true);
                m_splits.insert(clip.id, {i, m_bladed.size() - 1, segments});
                continue;
            }
            m_splits.insert(clip.id, {i, m_bladed.size(), segments});
            for (const Segment& segment : segments) {
                m_bladed.append(stretchOf(clip, segment));
                m_isPiece.push_back(segment.piece);
            }
        }
        findHomes();
        return true;
    }

    const ClipList& clips() const { return m_bladed; }

    /// Each child of a clip that was cut on the part its anchor is on, or, where
    /// that part goes, on its home. False for a child anchored off its clip.
    bool placeChildren(ClipList& connected) const
    {
        for (qsizetype c = 0; c < connected.size(); ++c) {
            const Clip& child = std::as_const(connected).at(c);
            if (!child.parentClipId)
                continue;
            const auto split = m_splits.constFind(*child.parentClipId);
            if (split == m_splits.cend())
                continue;
            // A blade sends a child to the part its anchor is on (at or past the blade: the right part).
            const qint64 anchor = child.connectionFrame.value_or(child.timelineStartFrame);
            // Anchored off its clip, a child's place depends on the order of the
            // blades around it: such a timeline is cut one range at a time.
            if (anchor < split->segments.first().start || anchor >= split->segments.last().end)
                return false;
            qsizetype part = 0;
            while (part + 1 < split->segments.size() && anchor >= split->segments.at(part + 1).start)
                ++part;
            place(connected[c], split->first + part);
        }
        return true;
    }

    /// A marker on a clip that goes whole moves to the clip before it; that clip
    /// is cut later (it comes earlier), and a blade leaves the markers on what it
    /// cuts as they are, so the marker names the clip before that no clip goes
    /// whole, as it stood: cut or not. With none before, the nearest that stays.
    void placeMarkers(const ClipList& storyline, QList<Marker>& markers) const
    {
        for (Marker& marker : markers) {
            if (!marker.targetClipId)
                continue;
            const auto split = m_splits.constFind(*marker.targetClipId);
            // Only a clip that went whole kept the id a marker names.
            if (split == m_splits.cend() || split->segments.size() != 1)
                continue;
            qsizetype before = split->clip - 1;
            while (before >= 0 && goesWhole(storyline.at(before).id))
                --before;
            const qsizetype to = m_home[std::size_t(split->first)];
            if (before >= 0)
                marker.targetClipId = storyline.at(before).id;
            else if (to >= 0)
                marker.targetClipId = m_bladed.at(to).id;
        }
    }

    QSet<QString> pieces() const
    {
        QSet<QString> ids;
        for (qsizetype k = 0; k < m_bladed.size(); ++k)
            if (m_isPiece[std::size_t(k)])
                ids.insert(m_bladed.at(k).id);
        return ids;
    }

private:
    struct Split {
        qsizetype clip = 0; ///< where the clip stood in the storyline
        qsizetype first = 0; ///< where its first stretch stands in the bladed list
        QList<Segment> segments;
    };

    /// Where what hangs on each position goes: itself when it stays, else the
    /// nearest clip before it that stays, else the nearest after it; -1 for none.
    void findHomes()
    {
        const qsizetype count = m_bladed.size();
        m_home.assign(std::size_t(count), -1);
        qsizetype lastKept = -1;
        for (qsizetype k = 0; k < count; ++k) {
            if (!m_isPiece[std::size_t(k)])
                lastKept = k;
            m_home[std::size_t(k)] = lastKept;
        }
        qsizetype nextKept = -1;
        for (qsizetype k = count - 1; k >= 0; --k) {
            if (!m_isPiece[std::size_t(k)])
                nextKept = k;
            if (m_home[std::size_t(k)] < 0)
                m_home[std::size_t(k)] = nextKept;
        }
    }

    bool goesWhole(const QString& id) const
    {
        const auto found = m_splits.constFind(id);
        return found != m_splits.cend() && found->segments.size() == 1;
    }

    /// The child on the clip at `at`, or on its home when that clip goes; with
    /// nowhere to go it goes with it.
    void place(Clip& child, qsizetype at) const
    {
        const qsizetype to = m_isPiece[std::size_t(at)] ? m_home[std::size_t(at)] : at;
        child.parentClipId = m_bladed.at(to < 0 ? at : to).id;
        if (to > at) {
            // Only pieces come before the clip it goes to: it reaches that clip
            // when the first piece goes, last, and has moved with nothing before;
            // closing up moves it with the clip past every piece, so it starts that
            // much later less the first piece.
            const qint64 ahead = m_bladed.at(to).timelineStartFrame - m_bladed.at(0).durationFrames;
            child.timelineStartFrame = frames::plus(child.timelineStartFrame, ahead);
            if (child.connectionFrame)
                child.connectionFrame = frames::plus(*child.connectionFrame, ahead);
        }
    }

    ClipList m_bladed;
    std::vector<bool> m_isPiece;
    QHash<QString, Split> m_splits;
    std::vector<qsizetype> m_home;
};

} // namespace

QList<bool> oneByOne(Timeline& timeline, const QList<RangeCut>& cuts)
{
    QList<bool> done;
    done.reserve(cuts.size());
    for (const RangeCut& cut : cuts)
        done.append(cutOne(timeline, cut));
    return done;
}

std::optional<Timeline> together(const Timeline& timeline, const QList<RangeCut>& cuts)
{
    if (cuts.isEmpty())
        return timeline;
    const ClipList& storyline = timeline.primaryStoryline;
    if (!TimelineEngine::packedFromZero(storyline))
        return std::nullopt;
    const auto byClip = cutsByClip(storyline, cuts);
    BladedStoryline bladed;
    if (!byClip || !bladed.blade(storyline, *byClip))
        return std::nullopt;
    Timeline result = timeline;
    result.primaryStoryline = bladed.clips();
    if (!bladed.placeChildren(result.connectedClips))
        return std::nullopt;
    bladed.placeMarkers(storyline, result.markers);
    return TimelineEngine::deleteClips(bladed.pieces(), result, TimelineEditMode::constrained);
}

} // namespace oryn::StorylineRangeCuts
