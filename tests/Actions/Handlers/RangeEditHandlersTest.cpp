/*
 * Exercises the pure functions behind range editing: deleting, lifting and extracting an in/out
 * range, picking a clip's markers, validating a marked range and changing a clip's duration. No
 * store or context is involved; values go in and results are compared directly, mostly through
 * tables of cases. Ranges are half open, so the in frame belongs to the range and the out frame
 * does not. Delete closes the hole by moving later material left, while lift leaves positions as
 * they were.
 */
#include "Actions/Apply/ClipRangeRules.h"
#include "Actions/HandlerTableFixture.h"
#include "Core/Engine/Timeline/IORangeEdits.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Without a target the marker belongs to the timeline and not to a clip.
Marker marker(const QString& id, qint64 frame, const std::optional<QString>& target = std::nullopt)
{
    Marker m;
    m.id = id;
    m.frame = frame;
    m.name = id;
    m.targetClipId = target;
    return m;
}

TEST(RangeEditHandlers, TheRangeStepsCutEachClipByWhereItLies)
{
    struct Case {
        const char* name;
        Clip clip;
        QList<std::pair<qint64, qint64>> deleted, lifted; ///< (start, duration) per piece
        QList<qint64> deletedSourceIns;
    };
    const qint64 in = 100, out = 200;
    // The range is 100 to 200. "crossing out" covers 150 to 250: its first 50 frames go, so the
    // source in moves to 50, and the rest starts at 200 after a lift but at 100 after a delete.
    // "spanning" leaves two pieces, the second reading its source from frame 200.
    const Case cases[] = {
        {"before", clip(u"c"_s, 0, 100), {{0, 100}}, {{0, 100}}, {0}},
        {"after", clip(u"c"_s, 200, 50), {{100, 50}}, {{200, 50}}, {0}},
        {"crossing in", clip(u"c"_s, 50, 100), {{50, 50}}, {{50, 50}}, {0}},
        {"crossing out", clip(u"c"_s, 150, 100), {{100, 50}}, {{200, 50}}, {50}},
        {"spanning", clip(u"c"_s, 0, 300), {{0, 100}, {100, 100}}, {{0, 100}, {200, 100}}, {0, 200}},
        {"inside", clip(u"c"_s, 120, 50), {}, {}, {}},
    };
    for (const Case& c : cases) {
        const ClipList deleted = IORangeEdits::deleteStep(ClipList{c.clip}, in, out);
        EXPECT_EQ(spansOf(deleted), c.deleted) << c.name;
        // Bounded by both lists, so a wrong number of pieces is reported by the span check above
        // and does not become an out-of-range access.
        for (qsizetype i = 0; i < deleted.size() && i < c.deletedSourceIns.size(); ++i)
            EXPECT_EQ(deleted.at(i).sourceInFrame, c.deletedSourceIns[i]) << c.name;
        // When a clip is split, the left piece keeps the id and the right one gets a new id, so
        // that ids stay unique in the list.
        if (deleted.size() == 2) {
            EXPECT_EQ(deleted.at(0).id, u"c"_s) << c.name;
            EXPECT_NE(deleted.at(1).id, u"c"_s) << c.name;
        }
        ClipList lifted = IORangeEdits::liftStep(ClipList{c.clip}, false, in, out);
        EXPECT_EQ(spansOf(lifted), c.lifted) << c.name;
    }
}

TEST(RangeEditHandlers, LiftFillsTheStorylineWithAGapAndExtractMovesMarkers)
{
    // The second argument asks for a gap clip in place of the lifted frames, which keeps the
    // storyline continuous.
    const ClipList lifted = IORangeEdits::liftStep(ClipList{clip(u"c"_s, 0, 300)}, true, 100, 200);
    EXPECT_EQ(spansOf(lifted), (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 100}, {200, 100}}));
    EXPECT_EQ(lifted.at(1).type, NLEClipType::gap);
    EXPECT_EQ(lifted.at(1).name, u"Gap"_s);
    EXPECT_EQ(spansOf(IORangeEdits::liftStep(ClipList{}, true, 100, 200)),
              (QList<std::pair<qint64, qint64>>{{100, 100}}))
        << "an empty storyline still gets the gap";

    Timeline t = timeline(u"T"_s, {clip(u"c"_s, 0, 300)});
    t.markers = {marker(u"m50"_s, 50), marker(u"m100"_s, 100), marker(u"m150"_s, 150), marker(u"m200"_s, 200)};
    // Markers at 100 and 150 lie inside the range and vanish; the one at 200 sits on the exclusive
    // out frame, so it survives and moves to 100.
    const Timeline extracted = IORangeEdits::extractRange(t, 100, 200);
    ASSERT_EQ(extracted.markers.size(), 2);
    EXPECT_EQ(extracted.markers[0].frame, 50);
    EXPECT_EQ(extracted.markers[1].id, u"m200"_s);
    EXPECT_EQ(extracted.markers[1].frame, 100);
    EXPECT_EQ(extracted.durationFrames, 200);
    // Taking 100 frames from a duration of 40 would give -60, which is clamped.
    t.durationFrames = 40;
    EXPECT_EQ(IORangeEdits::extractRange(t, 100, 200).durationFrames, 0) << "never below 0";
}

TEST(RangeEditHandlers, MarkersMarkedRangeAndDuration)
{
    Timeline t = timeline(u"T"_s, {clip(u"a"_s, 0, 100)});
    t.markers = {marker(u"1"_s, 10, u"a"_s), marker(u"2"_s, 20), marker(u"3"_s, 30, u"b"_s),
                 marker(u"4"_s, 40, u"a"_s)};
    const QList<Marker> mine = ClipRangeRules::selectedClipMarkers(t, u"a"_s);
    ASSERT_EQ(mine.size(), 2);
    EXPECT_EQ(mine[0].id, u"1"_s);
    EXPECT_EQ(mine[1].id, u"4"_s);
    // With no clip selected the result is empty; the untargeted marker 2 must not count as a
    // match.
    EXPECT_TRUE(ClipRangeRules::selectedClipMarkers(t, {}).isEmpty());
    EXPECT_TRUE(ClipRangeRules::selectedClipMarkers(std::nullopt, u"a"_s).isEmpty());

    struct Range {
        std::optional<qint64> in, out;
        std::optional<std::pair<qint64, qint64>> range;
    };
    // A range needs both ends and at least one frame: 50 to 51 is the shortest accepted, while
    // equal or reversed ends give none.
    for (const Range& r : {Range{50, 50, std::nullopt}, Range{50, 51, std::pair<qint64, qint64>{50, 51}},
                           Range{50, std::nullopt, std::nullopt}, Range{60, 50, std::nullopt}}) {
        EXPECT_EQ(ClipRangeRules::markedRange(r.in, r.out), r.range);
    }

    struct Duration {
        const char* name;
        qint64 sourceIn, duration;
        bool applied;
        // Read only for rows that are applied; refused rows leave the loop before these values are
        // used.
        qint64 durationAfter, sourceOutAfter;
    };
    const qint64 max = std::numeric_limits<qint64>::max();
    for (const Duration& d : {Duration{"shorter", 10, 40, true, 40, 50}, Duration{"longer", 10, 500, true, 500, 510},
                              Duration{"zero", 10, 0, false, 100, 110}, Duration{"negative", 10, -5, false, 100, 110},
                              Duration{"past the frame range", max - 50, 100, false, 0, 0}}) {
        Clip c = clip(u"a"_s, 30, 100);
        c.sourceInFrame = d.sourceIn;
        // For the last row sourceIn + 100 would overflow a signed integer, so the setup caps the
        // source out. applyDuration faces the same sum and must refuse it.
        c.sourceOutFrame = d.sourceIn == max - 50 ? max : d.sourceIn + 100;
        ClipList list{clip(u"x"_s, 0, 30), c, clip(u"a"_s, 200, 10)};
        const ClipList before = list;
        EXPECT_EQ(ClipRangeRules::applyDuration(list, u"a"_s, d.duration), d.applied) << d.name;
        if (!d.applied) {
            EXPECT_EQ(list, before) << d.name;
            continue;
        }
        // The source out follows the source in plus the new duration: 10 + 40 = 50. The start on
        // the timeline stays put.
        EXPECT_EQ(list.at(1).durationFrames, d.durationAfter) << d.name;
        EXPECT_EQ(list.at(1).sourceOutFrame, d.sourceOutAfter) << d.name;
        EXPECT_EQ(list.at(1).timelineStartFrame, 30) << d.name;
        EXPECT_EQ(list.at(2).durationFrames, 10) << d.name << ": only the first clip with the id";
        EXPECT_EQ(list.at(0), before.at(0)) << d.name;
    }
    ClipList none{clip(u"x"_s, 0, 30)};
    EXPECT_FALSE(ClipRangeRules::applyDuration(none, u"a"_s, 10));
}

} // namespace
} // namespace oryn::test
