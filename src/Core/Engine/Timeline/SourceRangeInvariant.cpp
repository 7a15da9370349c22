#include "Core/Engine/Timeline/SourceRangeInvariant.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace oryn::SourceRangeInvariant {

namespace {

// Positions within a thousandth of a frame of an edge are on it: the map's sums
// of speeds and lengths carry a little rounding.
constexpr double kSlack = 1e-3;

double usableRate(double rate)
{
    return std::isfinite(rate) && rate > 0 ? rate : 30.0;
}

bool checked(const Clip& clip)
{
    // A gap plays nothing, so no range of it is read.
    return !ClipKind::isGap(clip.type);
}

QString nameOf(const Clip& clip)
{
    const QString name = clip.name.trimmed();
    return QLatin1Char('"') + (name.isEmpty() ? clip.id : name) + QLatin1Char('"');
}

/// The frames an L-cut's sound plays on past the clip's end (the sound path reads
/// them from the media after the last frame the picture shows).
qint64 soundTail(const Clip& clip, const ClipTimeMap& map)
{
    const std::optional<qint64> offset = clip.details().audioEditOffset;
    if (!offset || *offset <= 0 || !map.isPlain())
        return 0;
    return std::min(*offset, std::max<qint64>(clip.durationFrames, 0));
}

/// Two source positions the same clip frame count: the range agrees within the slack.
qint64 roundedUp(double frames)
{
    if (!std::isfinite(frames) || frames >= double(std::numeric_limits<qint64>::max() / 2))
        return std::numeric_limits<qint64>::max() / 2;
    return qint64(std::ceil(std::max(0.0, frames) - kSlack));
}

bool placesAlike(const Clip& a, const Clip& b)
{
    return a.sourceInFrame == b.sourceInFrame && a.sourceOutFrame == b.sourceOutFrame
        && a.durationFrames == b.durationFrames && a.type == b.type && a.assetId == b.assetId
        && (a.sharesDetails(b) || a.details() == b.details());
}

/// The clips of a timeline by id. Most edits keep clips in their places and ask
/// for none; a blade, a move or an insert asks for one or two ids the places did not
/// find (the new part of a split, the moved clip). Those few are found by reading
/// the ids in order, which costs a comparison a clip; only an edit that asks for
/// many (a batch over clips all over the timeline) has every id hashed, which costs
/// far more a clip than a comparison and is paid once.
class ClipsById {
public:
    explicit ClipsById(const Timeline& timeline)
        : m_timeline(timeline)
    {
    }
    const Clip* find(const QString& id)
    {
        // An id a walk asked for before (a new clip the check reads again) is
        // answered without reading the ids a second time.
        for (const auto& [asked, answer] : m_answered)
            if (sameId(asked, id))
                return answer;
        if (!m_made && m_scans < kScansBeforeIndex) {
            ++m_scans;
            const Clip* answer = nullptr;
            for (const ClipList* list : {&m_timeline.primaryStoryline, &m_timeline.connectedClips}) {
                for (const Clip& clip : *list)
                    if (sameId(clip.id, id)) { // the first of an id, as lookups find it
                        answer = &clip;
                        break;
                    }
                if (answer)
                    break;
            }
            m_answered.append({id, answer});
            return answer;
        }
        if (!m_made) {
            m_made = true;
            for (const ClipList* list : {&m_timeline.primaryStoryline, &m_timeline.connectedClips})
                for (const Clip& clip : *list)
                    if (!m_clips.contains(clip.id)) // the first of an id, as lookups find it
                        m_clips.insert(clip.id, &clip);
        }
        return m_clips.value(id, nullptr);
    }

private:
    // Reading every id costs a few comparisons' worth of work a clip, hashing them
    // all some tens of times that: past a handful of look-ups the hash pays.
    static constexpr int kScansBeforeIndex = 8;
    const Timeline& m_timeline;
    QHash<QString, const Clip*> m_clips;
    QList<std::pair<QString, const Clip*>> m_answered; ///< the scans' answers, at most kScansBeforeIndex
    int m_scans = 0;
    bool m_made = false;
};

/// The clip of `now`'s id in `before` near where `now` stands: at the place `shift`
/// away (where the last clip found stood relative to its new place), or one either
/// side of it, which follows a run of clips moved up or down by an insert or a
/// removal without reading every id of the list. Sets `shift` to where it was found.
const Clip* nearby(const ClipList& before, qsizetype j, const QString& id, qsizetype& shift)
{
    for (const qsizetype d : {shift, shift + 1, shift - 1}) {
        const qsizetype k = j + d;
        if (k >= 0 && k < before.size() && sameId(before.at(k).id, id)) {
            shift = d;
            return &before.at(k);
        }
    }
    return nullptr;
}

/// Calls `visit(index, afterClip, beforeClipOrNull)` for each clip of `after`'s
/// list that differs from the clip of its id in `before` (or is new). The clips
/// both lists share at their ends are skipped unread.
template <class Visit>
void forChanged(const ClipList& before, const ClipList& after, ClipsById& beforeClips, Visit&& visit)
{
    const ClipList::SharedEnds ends = after.sharedEnds(before);
    const qsizetype last = after.size() - ends.tail;
    qsizetype shift = 0;
    for (qsizetype j = ends.head; j < last; ++j) {
        const Clip& now = after.at(j);
        // Most edits keep clips in their places or move a run of them by one; look
        // the id up only when neither finds it.
        const Clip* was = nearby(before, j, now.id, shift);
        if (was) {
            if (after.sharesClip(j, before, j + shift))
                continue;
        } else {
            was = beforeClips.find(now.id);
        }
        if (was && placesAlike(*was, now))
            continue;
        visit(j, now, was);
    }
}

} // namespace

MediaLengths lengthsOf(const QList<MediaAsset>& assets, double timelineRate)
{
    // Counted as the picture and the sound count them (FramePlan::mediaFrames):
    // the whole timeline frames the media's length in seconds holds.
    const double rate = usableRate(timelineRate);
    MediaLengths lengths;
    for (const MediaAsset& asset : assets) {
        if (asset.durationFrames <= 0 || !(asset.frameRate > 0) || !std::isfinite(asset.frameRate))
            continue;
        const double frames = std::floor(double(asset.durationFrames) / asset.frameRate * rate + 1e-6);
        if (frames < double(std::numeric_limits<qint64>::max() / 2))
            lengths.insert(asset.id, qint64(frames));
    }
    return lengths;
}

double playedSpan(const Clip& clip, double timelineRate)
{
    const ClipTimeMap map = ClipTimeMap::of(clip, usableRate(timelineRate));
    const QList<ClipTimeMap::Knot>& knots = map.knots();
    if (knots.isEmpty())
        return map.rate() * double(map.durationFrames());
    double lowest = 0, highest = 0;
    for (qsizetype i = 0; i < knots.size(); ++i) {
        const ClipTimeMap::Knot& k = knots.at(i);
        lowest = std::min(lowest, k.offset);
        highest = std::max(highest, k.offset);
        if (i == 0)
            continue;
        // A speed that changes sign between two knots turns round between them.
        const ClipTimeMap::Knot& a = knots.at(i - 1);
        const double span = k.at - a.at;
        if (a.velocity * k.velocity < 0 && span > 0) {
            const double turn = a.offset + (span * a.velocity / (a.velocity - k.velocity)) * a.velocity / 2;
            lowest = std::min(lowest, turn);
            highest = std::max(highest, turn);
        }
    }
    return highest - lowest;
}

qint64 agreedSourceOut(const Clip& clip, double timelineRate)
{
    const qint64 played = std::max<qint64>(1, roundedUp(playedSpan(clip, timelineRate)));
    return frames::plus(clip.sourceInFrame, played);
}

Clip agreed(const Clip& clip, double timelineRate)
{
    if (!checked(clip))
        return clip;
    const qint64 out = agreedSourceOut(clip, timelineRate);
    if (out == clip.sourceOutFrame)
        return clip;
    Clip result = clip;
    result.sourceOutFrame = out;
    return result;
}

std::optional<QString> fault(const Clip& clip, double timelineRate, std::optional<qint64> mediaFrames)
{
    if (clip.durationFrames < 1)
        return nameOf(clip) + QStringLiteral(" would last no frames");
    if (!checked(clip))
        return std::nullopt;
    if (clip.sourceInFrame < 0)
        return nameOf(clip) + QStringLiteral(" would start before the start of its media");
    const double rate = usableRate(timelineRate);
    const qint64 out = agreedSourceOut(clip, rate);
    if (clip.sourceOutFrame != out)
        return nameOf(clip)
            + QStringLiteral("'s saved source range (%1–%2) would not be the %3 it plays (%1–%4)")
                  .arg(clip.sourceInFrame)
                  .arg(clip.sourceOutFrame)
                  .arg(CountText::noun(frames::minus(out, clip.sourceInFrame), u"frame"))
                  .arg(out);
    if (!mediaFrames || *mediaFrames <= 0)
        return std::nullopt;
    const ClipTimeMap map = ClipTimeMap::of(clip, rate);
    const double end = double(clip.sourceInFrame) + playedSpan(clip, rate) + double(soundTail(clip, map));
    if (end > double(*mediaFrames) + kSlack)
        return nameOf(clip)
            + QStringLiteral(" would play source frames up to %1, past the end of its %2-frame media")
                  .arg(roundedUp(end))
                  .arg(*mediaFrames);
    return std::nullopt;
}

std::optional<QString> fault(const Clip& clip, double timelineRate, const MediaLengths& lengths)
{
    std::optional<qint64> media;
    if (clip.assetId) {
        const auto found = lengths.constFind(*clip.assetId);
        if (found != lengths.cend())
            media = *found;
    }
    return fault(clip, timelineRate, media);
}

std::optional<Fault> firstFault(const Timeline& timeline, const MediaLengths& lengths)
{
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (auto reason = fault(clip, timeline.frameRate, lengths))
                return Fault{clip.id, *reason};
    return std::nullopt;
}

Timeline agreedChanged(const Timeline& before, Timeline after)
{
    const double rate = after.frameRate;
    ClipsById beforeClips(before);
    for (auto [was, now] : {std::pair{&before.primaryStoryline, &after.primaryStoryline},
                            std::pair{&before.connectedClips, &after.connectedClips}}) {
        QList<std::pair<qsizetype, Clip>> mended;
        forChanged(*was, *now, beforeClips, [&](qsizetype j, const Clip& clip, const Clip*) {
            Clip fixed = agreed(clip, rate);
            if (fixed.sourceOutFrame != clip.sourceOutFrame)
                mended.append({j, std::move(fixed)});
        });
        for (auto& [j, clip] : mended)
            now->replace(j, std::move(clip));
    }
    return after;
}

std::optional<Fault> firstNewFault(const Timeline& before, const Timeline& after, const MediaLengths& lengths)
{
    ClipsById beforeClips(before);
    // An edit that only brings clips in (an insert, a paste) leaves what they play
    // to their maker; clips that take another's place (the parts of a split) are
    // held to what the clip they replace could play. One walk notes the changed
    // clips, in order, for both questions.
    struct Changed {
        const Clip* now;
        const Clip* old;
    };
    std::vector<Changed> changed;
    qsizetype added = 0;
    bool others = false;
    for (auto [was, now] : {std::pair{&before.primaryStoryline, &after.primaryStoryline},
                            std::pair{&before.connectedClips, &after.connectedClips}})
        forChanged(*was, *now, beforeClips, [&](qsizetype, const Clip& clip, const Clip* old) {
            if (old)
                others = true;
            else
                ++added;
            changed.push_back({&clip, old});
        });
    const qsizetype beforeCount = before.primaryStoryline.size() + before.connectedClips.size();
    const qsizetype afterCount = after.primaryStoryline.size() + after.connectedClips.size();
    const bool onlyAdds = !others && afterCount == beforeCount + added;
    for (const auto& [clip, old] : changed) {
        if (!old && onlyAdds)
            continue;
        auto reason = fault(*clip, after.frameRate, lengths);
        if (!reason)
            continue;
        // A clip that broke a rule before the edit (a document made elsewhere)
        // does not hold the edit up for it.
        if (old && fault(*old, before.frameRate, lengths))
            continue;
        return Fault{clip->id, *reason};
    }
    return std::nullopt;
}

} // namespace oryn::SourceRangeInvariant
