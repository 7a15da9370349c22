#include "Core/Engine/Timeline/StorylineRangeCuts.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/FrameMath.h"

#include <QHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;
using StorylineRangeCuts::RangeCut;

// Cutting in one pass must give what cutting one range at a time gives: the same
// clips, frames, sources, transitions, children and markers. The blades' new
// clips get new ids, so the ids are compared by where their clips sit.

/// The timeline with each id the input did not have renamed by its clip's place.
Timeline withNewIdsByPlace(Timeline timeline, const Timeline& input)
{
    QSet<QString> known;
    for (const ClipList* list : {&input.primaryStoryline, &input.connectedClips})
        for (const Clip& clip : *list)
            known.insert(clip.id);
    QHash<QString, QString> renamed;
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i) {
        const QString id = timeline.primaryStoryline.at(i).id;
        if (!known.contains(id))
            renamed.insert(id, QStringLiteral("new-%1").arg(i));
    }
    // A marker left on a clip that was cut names no clip of either timeline.
    for (const Marker& marker : timeline.markers)
        if (marker.targetClipId && !known.contains(*marker.targetClipId) && !renamed.contains(*marker.targetClipId))
            renamed.insert(*marker.targetClipId, QStringLiteral("a cut clip"));
    const auto rename = [&](const QString& id) { return renamed.value(id, id); };
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i)
        timeline.primaryStoryline[i].id = rename(timeline.primaryStoryline.at(i).id);
    for (qsizetype i = 0; i < timeline.connectedClips.size(); ++i)
        if (timeline.connectedClips.at(i).parentClipId)
            timeline.connectedClips[i].parentClipId = rename(*timeline.connectedClips.at(i).parentClipId);
    for (Marker& marker : timeline.markers)
        if (marker.targetClipId)
            marker.targetClipId = rename(*marker.targetClipId);
    return timeline;
}

/// Every field the cuts change, a line a clip, to compare and show.
QString described(const Timeline& timeline)
{
    QString text = QStringLiteral("length %1\n").arg(timeline.durationFrames);
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            text += QStringLiteral("%1 at %2 for %3 source %4-%5 on %6 @%7%8\n")
                        .arg(clip.id)
                        .arg(clip.timelineStartFrame)
                        .arg(clip.durationFrames)
                        .arg(clip.sourceInFrame)
                        .arg(clip.sourceOutFrame)
                        .arg(clip.parentClipId.value_or(QStringLiteral("-")))
                        .arg(clip.connectionFrame ? QString::number(*clip.connectionFrame) : QStringLiteral("-"))
                        .arg(clip.details().transitionOut ? QStringLiteral(" with a transition") : QString());
    for (const Marker& marker : timeline.markers)
        text += QStringLiteral("marker %1 at %2 on %3\n")
                    .arg(marker.id)
                    .arg(marker.frame)
                    .arg(marker.targetClipId.value_or(QStringLiteral("-")));
    return text;
}

/// A packed storyline of clips 1–40 frames long, some with out transitions and
/// sources that do not start at 0; children on storyline clips (anchored on
/// their parent mostly, now and then a little before or past it), a
/// grandchild, and markers on clips.
Timeline randomTimeline(QRandomGenerator& random)
{
    QList<Clip> storyline;
    qint64 at = 0;
    const int count = random.bounded(1, 12);
    for (int i = 0; i < count; ++i) {
        const qint64 length = random.bounded(1, 41);
        Clip clip =
            withSource(clipAt(QStringLiteral("s%1").arg(i).toUtf8().constData(), at, length), random.bounded(0, 50), 0);
        clip.sourceOutFrame = clip.sourceInFrame + length;
        if (random.bounded(3) == 0)
            clip.editDetails().transitionOut = TransitionEffect{QStringLiteral("crossfade"), 4, {}};
        storyline.append(clip);
        at += length;
    }
    QList<Clip> connected;
    for (int i = 0; i < random.bounded(0, 10); ++i) {
        const Clip& parent = storyline.at(random.bounded(int(storyline.size())));
        const qint64 off = random.bounded(20) == 0 ? random.bounded(-3, 4) : 0;
        const qint64 anchor = parent.timelineStartFrame
            + std::clamp<qint64>(random.bounded(int(parent.durationFrames)) + off, -3, parent.durationFrames + 2);
        connected.append(attachedTo(clipAt(QStringLiteral("c%1").arg(i).toUtf8().constData(),
                                           std::max<qint64>(anchor, 0), random.bounded(1, 30), 1 + random.bounded(3)),
                                    parent.id.toUtf8().constData(),
                                    random.bounded(4) == 0 ? std::nullopt : std::optional<qint64>(anchor)));
    }
    if (!connected.isEmpty())
        connected.append(attachedTo(clipAt("grandchild", 0, 5, 4), "c0", 0));
    Timeline timeline = timelineOf(storyline, connected, at);
    // The stored length reaches the content's end, as the store keeps it.
    timeline.durationFrames = TimelineEngine::timelineDurationFrames(timeline);
    for (int i = 0; i < random.bounded(0, 5); ++i) {
        Marker marker;
        marker.id = QStringLiteral("m%1").arg(i);
        marker.frame = random.bounded(int(at));
        marker.targetClipId = storyline.at(random.bounded(int(storyline.size()))).id;
        timeline.markers.append(marker);
    }
    return timeline;
}

/// Non-overlapping cuts inside clips, latest first: whole clips, heads, tails,
/// middles, and cuts on neighbouring clips that meet at their common edge.
QList<RangeCut> randomCuts(QRandomGenerator& random, const Timeline& timeline)
{
    QList<RangeCut> ascending;
    for (const Clip& clip : timeline.primaryStoryline) {
        qint64 at = clip.timelineStartFrame;
        const qint64 end = frames::endOf(clip);
        while (at < end && random.bounded(2) == 0) {
            const qint64 start = at + random.bounded(int(std::min<qint64>(end - at, 6)));
            const qint64 stop = start + 1 + random.bounded(int(end - start));
            ascending.append({start, stop});
            at = stop;
        }
    }
    return QList<RangeCut>(ascending.crbegin(), ascending.crend());
}

TEST(StorylineRangeCuts, InOnePassAsOneAtATime)
{
    QRandomGenerator random(20'270'102);
    int compared = 0;
    int refused = 0;
    for (int round = 0; round < 3'000; ++round) {
        const Timeline input = randomTimeline(random);
        const QList<RangeCut> cuts = randomCuts(random, input);
        Timeline expected = input;
        const QList<bool> done = StorylineRangeCuts::oneByOne(expected, cuts);
        ASSERT_FALSE(done.contains(false)) << "round " << round << ": a cut inside a clip did not come out";
        const std::optional<Timeline> together = StorylineRangeCuts::together(input, cuts);
        if (!together) {
            ++refused; // a child anchored off a clip that is cut
            continue;
        }
        const Timeline ours = withNewIdsByPlace(*together, input);
        const Timeline theirs = withNewIdsByPlace(expected, input);
        QString cutText;
        for (const RangeCut& cut : cuts)
            cutText += QStringLiteral("[%1, %2) ").arg(cut.start).arg(cut.end);
        ASSERT_EQ(described(ours).toStdString(), described(theirs).toStdString())
            << "round " << round << ", cuts " << cutText.toStdString() << " of\n"
            << described(input).toStdString();
        ASSERT_EQ(ours, theirs) << "round " << round;
        ++compared;
    }
    // Most rounds are cut in one pass; the rest are children anchored off their clip.
    EXPECT_GT(compared, 2 * refused);
}

TEST(StorylineRangeCuts, RefusesWhatItCannotCutInOnePass)
{
    const Timeline packed = timelineOf({clipAt("A", 0, 30), clipAt("B", 30, 30)}, {}, 60);
    Timeline unpacked = packed;
    unpacked.primaryStoryline[1].timelineStartFrame = 40;
    const struct {
        const char* name;
        Timeline timeline;
        QList<RangeCut> cuts;
    } cases[] = {
        {"a storyline with a hole", unpacked, {{5, 10}}},
        {"a cut across two clips", packed, {{25, 35}}},
        {"cuts not latest first", packed, {{5, 10}, {40, 45}}},
        {"overlapping cuts", packed, {{8, 12}, {5, 10}}},
        {"an empty cut", packed, {{10, 10}}},
        {"a cut before the timeline", packed, {{-4, 2}}},
        {"a child anchored past the clip that is cut",
         timelineOf({clipAt("A", 0, 30), clipAt("B", 30, 30)}, {attachedTo(clipAt("K", 40, 5, 1), "A", 40)}, 60),
         {{5, 10}}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(StorylineRangeCuts::together(c.timeline, c.cuts)) << c.name;
}

} // namespace
} // namespace oryn
