#include "Core/Store/TimelineJournalDelta.h"

#include "Core/Models/Timeline/ClipIdTable.h"
#include "Core/Models/Timeline/ClipPrefetch.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <optional>

namespace oryn::TimelineJournalDelta {

namespace {

enum RunKind : qint64 { kKept = 0, kShifted = 1 };

/// How far past the expected place to look for a clip before indexing the whole
/// list: a delete or a trim that removes a clip or two is settled without it.
constexpr qsizetype kLookAhead = 8;

/// How many clips may find no counterpart near their place before the ids of the
/// whole list before are indexed. A clip new to the list (a blade's second half,
/// an added clip) has none anywhere, and indexing 10,000 ids to learn so costs
/// more than the rest of the step; a clip that did move far is then written out
/// whole instead of as a run, which reads back the same. Past a few such clips
/// (a reordered list) the index pays.
constexpr qsizetype kUnmatchedBeforeIndex = 4;

/// How many clips ahead of the walk the nodes of a clip that is not shared, and
/// of its likely counterpart before, are asked for.
constexpr qsizetype kReadAhead = 8;

bool shifted(qint64 frame, qint64 shift, qint64& out)
{
    return !__builtin_add_overflow(frame, shift, &out);
}

// Clip::operator== with both of `a`'s timeline positions moved by `shift`. The
// fields are compared one by one, as there, so that a ripple of thousands of clips
// costs no clip copies; the size check stops the build when Clip gains a field
// until it is compared here too.
static_assert(sizeof(Clip) == 184, "compare the new Clip field in equalShifted() too");
bool equalShifted(const Clip& a, const Clip& b, qint64 shift)
{
    qint64 start = 0;
    if (!shifted(a.timelineStartFrame, shift, start) || start != b.timelineStartFrame)
        return false;
    if (a.connectionFrame.has_value() != b.connectionFrame.has_value())
        return false;
    if (a.connectionFrame) {
        qint64 connection = 0;
        if (!shifted(*a.connectionFrame, shift, connection) || connection != *b.connectionFrame)
            return false;
    }
    return a.durationFrames == b.durationFrames && a.sourceInFrame == b.sourceInFrame
        && a.sourceOutFrame == b.sourceOutFrame && a.layerIndex == b.layerIndex && a.type == b.type
        && a.selected == b.selected && a.disabled == b.disabled && a.locked == b.locked && sameId(a.id, b.id)
        && sameId(a.name, b.name) && a.assetId.has_value() == b.assetId.has_value()
        && (!a.assetId || sameId(*a.assetId, *b.assetId)) && a.parentClipId.has_value() == b.parentClipId.has_value()
        && (!a.parentClipId || sameId(*a.parentClipId, *b.parentClipId))
        && (a.sharesDetails(b) || a.details() == b.details());
}

/// Writes the runs of one list; a run grows while its clips follow each other in
/// the old list with the same kind (and shift).
class RunWriter {
public:
    explicit RunWriter(Json& ops)
        : m_ops(ops)
    {
    }
    void add(RunKind kind, qsizetype from, qint64 shift)
    {
        if (m_count > 0 && kind == m_kind && from == m_from + m_count && shift == m_shift) {
            ++m_count;
            return;
        }
        flush();
        m_kind = kind;
        m_from = from;
        m_shift = shift;
        m_count = 1;
    }
    /// `count` clips from `from` on, all of one kind (and shift).
    void addRun(RunKind kind, qsizetype from, qsizetype count, qint64 shift)
    {
        if (count <= 0)
            return;
        add(kind, from, shift);
        m_count += count - 1;
    }
    void flush()
    {
        if (m_count == 0)
            return;
        Json run = Json::array({qint64(m_kind), qint64(m_from), qint64(m_count)});
        if (m_kind == kShifted)
            run.push_back(m_shift);
        m_ops.push_back(std::move(run));
        m_count = 0;
    }

private:
    Json& m_ops;
    RunKind m_kind = kKept;
    qsizetype m_from = 0;
    qsizetype m_count = 0;
    qint64 m_shift = 0;
};

Json listDelta(const ClipList& before, const ClipList& after)
{
    Json ops = Json::array();
    RunWriter runs(ops);
    // Built once a few clips found no counterpart near their place. Ids as views:
    // no share of each id's characters is taken, so the index changes no count
    // that the editing thread changes as it copies the same clips.
    std::optional<ClipIdTable<qsizetype>> index;
    qsizetype unmatched = 0;
    // The clips both states share at the front and at the back are told by
    // their nodes alone, in one pass over the two arrays: most steps change a
    // few clips of a long list, and only the clips between are walked.
    const ClipList::SharedEnds ends = after.sharedEnds(before);
    runs.addRun(kKept, 0, ends.head, 0);
    const qsizetype end = after.size() - ends.tail;
    qsizetype next = ends.head; // where in `before` the next clip most likely is
    for (qsizetype i = ends.head; i < end; ++i) {
        // A ripple leaves thousands of clips that are copies, each in a fresh
        // node, to be read beside their nodes before the edit: all of both
        // nodes' lines are compared, and waiting for them clip by clip costs more
        // than the comparing. The clip some way ahead and its likely counterpart
        // (as far ahead in the list before) are asked for now, unless they are
        // one shared node, which is settled without reading it.
        if (const qsizetype ahead = i + kReadAhead; ahead < end) {
            const qsizetype was = next + kReadAhead;
            const bool wasThere = was < before.size();
            if (!wasThere || !after.sharesClip(ahead, before, was)) {
                ClipPrefetch::read(after.at(ahead));
                if (wasThere)
                    ClipPrefetch::read(before.at(was));
            }
        }
        // Most clips are the very same clip as before, told by their node alone
        // without reading them: a step touches a few of a long list.
        if (next < before.size() && after.sharesClip(i, before, next)) {
            runs.add(kKept, next, 0);
            ++next;
            continue;
        }
        const Clip& now = after.at(i);
        qsizetype match = -1;
        const qsizetype ahead = std::min(before.size(), next + kLookAhead);
        for (qsizetype k = next; k < ahead && match < 0; ++k)
            if (sameId(before.at(k).id, now.id))
                match = k;
        if (match < 0 && !index && ++unmatched > kUnmatchedBeforeIndex) {
            index.emplace(before.size());
            for (qsizetype k = 0; k < before.size(); ++k)
                index->insert(before.at(k).id, k); // the first of a repeated id wins
        }
        if (match < 0 && index) {
            const qsizetype* found = index->find(now.id);
            match = found ? *found : -1;
        }
        if (match >= 0) {
            const Clip& old = before.at(match);
            next = match + 1;
            if (after.sharesClip(i, before, match) || old == now) {
                runs.add(kKept, match, 0);
                continue;
            }
            qint64 shift = 0;
            if (!__builtin_sub_overflow(now.timelineStartFrame, old.timelineStartFrame, &shift)
                && equalShifted(old, now, shift)) {
                runs.add(kShifted, match, shift);
                continue;
            }
        }
        runs.flush();
        ops.push_back(toJson(now));
    }
    runs.addRun(kKept, before.size() - ends.tail, ends.tail, 0);
    runs.flush();
    return ops;
}

/// The runs of a list as its note tells them, without reading the clips but
/// those written whole; none when the note does not add up (the list is then
/// compared clip by clip).
std::optional<Json> notedDelta(const ClipListDerivation& note)
{
    Json ops = Json::array();
    RunWriter runs(ops);
    const ClipList& base = note.base;
    const ClipList& result = note.result;
    auto removed = note.removed.cbegin();
    auto own = note.own.cbegin();
    auto rewritten = note.rewritten.cbegin();
    auto shift = note.shifted.cbegin();
    qsizetype from = 0; // the next clip of `base` a place stands for
    const auto skipRemoved = [&] {
        while (removed != note.removed.cend() && *removed == from) {
            ++removed;
            ++from;
        }
    };
    for (qsizetype at = 0; at < result.size(); ++at) {
        if (own != note.own.cend() && *own == at) {
            runs.flush();
            ops.push_back(toJson(result.at(at)));
            ++own;
            continue;
        }
        skipRemoved();
        if (from >= base.size())
            return std::nullopt;
        if (rewritten != note.rewritten.cend() && *rewritten == at) {
            runs.flush();
            ops.push_back(toJson(result.at(at)));
            ++rewritten;
            ++from;
            continue;
        }
        while (shift != note.shifted.cend() && shift->at + shift->count <= at)
            ++shift;
        const qint64 by = shift != note.shifted.cend() && shift->at <= at ? shift->by : 0;
        runs.add(by == 0 ? kKept : kShifted, from, by);
        ++from;
    }
    skipRemoved();
    if (from != base.size() || removed != note.removed.cend() || own != note.own.cend()
        || rewritten != note.rewritten.cend())
        return std::nullopt;
    runs.flush();
    return ops;
}

Json runsOf(const ClipList& before, const ClipList& after, const std::optional<ClipListDerivation>* note)
{
    if (note && *note && (*note)->tells(before, after))
        if (auto ops = notedDelta(**note))
            return std::move(*ops);
    return listDelta(before, after);
}

std::optional<ClipList> applyList(const ClipList& base, const Json& ops)
{
    if (!ops.is_array())
        return std::nullopt;
    ClipList out;
    for (const Json& op : ops) {
        if (op.is_object()) {
            Clip clip;
            if (!fromJson(op, clip))
                return std::nullopt;
            out.append(std::move(clip));
            continue;
        }
        if (!op.is_array() || op.size() < 3)
            return std::nullopt;
        qint64 kind = 0, from = 0, count = 0;
        if (!readInt64(op[0], kind) || !readInt64(op[1], from) || !readInt64(op[2], count))
            return std::nullopt;
        if (from < 0 || count <= 0 || from > base.size() || count > base.size() - from)
            return std::nullopt;
        if (kind == kKept && op.size() == 3) {
            for (qint64 k = from; k < from + count; ++k)
                out.appendShared(base, k);
            continue;
        }
        qint64 shift = 0;
        if (kind != kShifted || op.size() != 4 || !readInt64(op[3], shift))
            return std::nullopt;
        for (qint64 k = from; k < from + count; ++k) {
            Clip clip = base.at(k);
            if (!shifted(clip.timelineStartFrame, shift, clip.timelineStartFrame))
                return std::nullopt;
            if (clip.connectionFrame && !shifted(*clip.connectionFrame, shift, *clip.connectionFrame))
                return std::nullopt;
            out.append(std::move(clip));
        }
    }
    return out;
}

} // namespace

// Hand-written codec: a delta between two timelines, whose members are the changed
// parts, not a record's fields.
Json make(const Timeline& before, const Timeline& after, const TimelineDerivation* derivation)
{
    Timeline shell = after;
    shell.primaryStoryline = {};
    shell.connectedClips = {};
    Json delta = Json::object();
    delta["of"] = Json::array({qint64(before.primaryStoryline.size()), qint64(before.connectedClips.size())});
    delta["timeline"] = toJson(shell);
    delta["primary"] =
        runsOf(before.primaryStoryline, after.primaryStoryline, derivation ? &derivation->primary : nullptr);
    delta["connected"] =
        runsOf(before.connectedClips, after.connectedClips, derivation ? &derivation->connected : nullptr);
    return delta;
}

std::optional<Timeline> apply(const Timeline& base, const Json& delta)
{
    if (!delta.is_object() || !delta.contains("of") || !delta.contains("timeline") || !delta.contains("primary")
        || !delta.contains("connected"))
        return std::nullopt;
    const Json& of = delta["of"];
    qint64 primaryCount = 0, connectedCount = 0;
    if (!of.is_array() || of.size() != 2 || !readInt64(of[0], primaryCount) || !readInt64(of[1], connectedCount)
        || primaryCount != base.primaryStoryline.size() || connectedCount != base.connectedClips.size())
        return std::nullopt;
    Timeline result;
    if (!fromJson(delta["timeline"], result))
        return std::nullopt;
    auto primary = applyList(base.primaryStoryline, delta["primary"]);
    auto connected = applyList(base.connectedClips, delta["connected"]);
    if (!primary || !connected)
        return std::nullopt;
    result.primaryStoryline = std::move(*primary);
    result.connectedClips = std::move(*connected);
    return result;
}

} // namespace oryn::TimelineJournalDelta
