/*
 * Checks how TimelineEngine lays out the primary storyline, works out a timeline's length, picks
 * the clips in view and splits clips at a frame. Small timelines are built with the shared test
 * helpers, run through the engine or a blade command, and compared as spans or as whole clips, so
 * a field that changes by accident shows up. Packing is checked first against results written out
 * by hand, then against a plain stable sort over many made-up lists. The blade tests go through
 * the commands where undo and redo matter and call the engine directly where only the resulting
 * timeline does.
 */
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/BladeAllCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"

#include <QCollator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace oryn {
namespace {

using namespace test;
using TimelineEngine::constrainedPrimaryStoryline;
using TimelineEngine::timelineDurationFrames;

Clip named(Clip clip, const char* name)
{
    clip.name = QString::fromUtf8(name);
    return clip;
}

// Packing breaks ties between equal starts by comparing names, and that order depends on the
// locale. The guard is a member, so it lives as long as one test does. The sort tests below build
// their own collators for the same US English locale, so a change of locale here has to be made
// there too.
class Storyline : public ::testing::Test {
protected:
    LocaleGuard m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
};

TEST_F(Storyline, PackingOrdersEqualStartsByNameWithoutRegardToCase)
{
    // Intro takes frames 0 to 30. The two clips at 40 tie, and apple goes before Banana although
    // it is listed later and a plain character comparison would put the capital B first. They land
    // at 30 and 35.
    const QList<Clip> packed = constrainedPrimaryStoryline(
        {named(clipAt("b", 40, 10), "Banana"), named(clipAt("i", 0, 30), "Intro"), named(clipAt("a", 40, 5), "apple")});
    EXPECT_EQ(spans(packed), (QList<Span>{span("i", 0, 30), span("a", 30, 5), span("b", 35, 10)}));
}

TEST_F(Storyline, PackingKeepsInputOrderForNamesEqualButForCase)
{
    // Both orders of the pair are tried because a tie-break on case would pass one of them by luck
    // and fail the other.
    for (const auto& [first, second] : {std::pair{"clip", "Clip"}, std::pair{"Clip", "clip"}}) {
        const QList<Clip> packed =
            constrainedPrimaryStoryline({named(clipAt("x", 10, 5), first), named(clipAt("y", 10, 5), second)});
        EXPECT_EQ(spans(packed), (QList<Span>{span("x", 0, 5), span("y", 5, 5)})) << first;
    }
}

TEST_F(Storyline, PackingDoesNotAdvanceOverNegativeDurations)
{
    // The clip of -5 frames is placed at 10 and keeps its duration, but the next clip also starts
    // at 10, not at 5. A negative length must not pull later clips back over earlier ones.
    const QList<Clip> packed =
        constrainedPrimaryStoryline({clipAt("a", 0, 10), clipAt("neg", 20, -5), clipAt("c", 30, 4)});
    EXPECT_EQ(spans(packed), (QList<Span>{span("a", 0, 10), span("neg", 10, -5), span("c", 10, 4)}));
    EXPECT_TRUE(constrainedPrimaryStoryline({}).isEmpty());
}

TEST_F(Storyline, PackingChangesOnlyStarts)
{
    // The source range 7 to 99 does not match the duration of 10 on purpose: packing must leave
    // such a mismatch alone and not bring the two into line.
    Clip odd = withSource(clipAt("odd", 50, 10), 7, 99);
    odd.selected = true;
    const QList<Clip> packed = constrainedPrimaryStoryline({odd});
    Clip expected = odd;
    expected.timelineStartFrame = 0;
    EXPECT_EQ(packed, QList<Clip>{expected});
}

TEST_F(Storyline, PackingSaturatesInsteadOfOverflowing)
{
    // The first clip already ends at the largest qint64. Adding the second clip's length to that
    // would be signed overflow, which is undefined in C++, so the running end has to stay at the
    // maximum for the third clip as well.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const QList<Clip> packed =
        constrainedPrimaryStoryline({clipAt("a", 0, kMax), clipAt("b", 1, kMax), clipAt("c", 2, 1)});
    EXPECT_EQ(packed.at(1).timelineStartFrame, kMax);
    EXPECT_EQ(packed.at(2).timelineStartFrame, kMax);
}

// Packing a list that is in place up to some clip reads only the rest again;
// the result and the largest end it reports are those of packing the whole list.
TEST_F(Storyline, PackingInPlaceUpToAClipGivesTheWholeListsOrderAndLargestEnd)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    struct Case {
        const char* label;
        QList<Clip> clips;
        QList<Span> packed;
        // The largest end of the packed clips, not floored at zero: a lone clip of -5 frames
        // packed at 0 gives -5, while an empty list gives 0.
        qint64 largestEnd;
    };
    const Case cases[] = {
        {"empty", {}, {}, 0},
        {"packed", {clipAt("a", 0, 10), clipAt("b", 10, 5)}, {span("a", 0, 10), span("b", 10, 5)}, 15},
        {"a gap after the first clip",
         {clipAt("a", 0, 10), clipAt("b", 30, 5), clipAt("c", 35, 5)},
         {span("a", 0, 10), span("b", 10, 5), span("c", 15, 5)},
         20},
        {"a later clip listed before an earlier one",
         {clipAt("a", 0, 10), clipAt("b", 10, 5), clipAt("d", 60, 5), clipAt("c", 40, 5)},
         {span("a", 0, 10), span("b", 10, 5), span("c", 15, 5), span("d", 20, 5)},
         25},
        {"a clip before the first one in place",
         {clipAt("a", 0, 10), clipAt("b", 10, 5), clipAt("first", -5, 2)},
         {span("first", 0, 2), span("a", 2, 10), span("b", 12, 5)},
         17},
        {"equal starts out of name order where the list is in place",
         {named(clipAt("z", 0, 0), "Zed"), named(clipAt("y", 0, 4), "Apple"), clipAt("q", 4, 1)},
         {span("y", 0, 4), span("z", 4, 0), span("q", 4, 1)},
         5},
        {"a negative duration is the largest end of none",
         {clipAt("a", 0, 10), clipAt("neg", 20, -5), clipAt("c", 30, 4)},
         {span("a", 0, 10), span("neg", 10, -5), span("c", 10, 4)},
         14},
        {"only negative durations", {clipAt("neg", 3, -5)}, {span("neg", 0, -5)}, -5},
        {"saturating", {clipAt("a", 0, kMax), clipAt("b", 1, 3)}, {span("a", 0, kMax), span("b", kMax, 3)}, kMax},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a call that leaves the out parameter unwritten fails.
        qint64 largestEnd = -1;
        const QList<Clip> packed = constrainedPrimaryStoryline(c.clips, largestEnd);
        EXPECT_EQ(spans(packed), c.packed) << c.label;
        EXPECT_EQ(largestEnd, c.largestEnd) << c.label;
        EXPECT_EQ(packed, QList<Clip>(constrainedPrimaryStoryline(c.clips))) << c.label;
        // The connected clip ends at frame 5, past the storyline's end in the empty and the
        // all-negative case. There the length must come from it and not from the end passed in.
        const Timeline timeline = timelineOf(packed, {clipAt("k", 2, 3, 1)});
        EXPECT_EQ(timelineDurationFrames(timeline, largestEnd), timelineDurationFrames(timeline)) << c.label;
    }
}

// A list out of order in any number of runs (an odd number leaves one run without
// a partner while they are merged) packs in the order of a stable sort by start,
// then name without regard to case, with names equal but for case in list order.
TEST_F(Storyline, PackingListsOfManyRunsOrdersAsAStableSortByStartThenName)
{
    const char* names[] = {"clip", "Clip", "apple", "Banana", "banana"};
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (int size = 2; size <= 40; size += 3) {
        for (int stride : {1, 3, 7, 11}) {
            QList<Clip> clips;
            // With stride 1 the starts run 0, 70, 25, 95, 50. A start comes back 23 clips later,
            // so the lists of 26 clips and more are the ones that have equal starts and reach the
            // name comparison.
            for (int i = 0; i < size; ++i) {
                // Starts that fall and rise again every few clips, some of them equal.
                const qint64 start = (i * stride * 37) % 23 * 5;
                clips.append(named(clipAt(QStringLiteral("c%1").arg(i).toLatin1().constData(), start, 1 + i % 4),
                                   names[(i * stride) % 5]));
            }
            QList<Clip> expected = clips;
            std::stable_sort(expected.begin(), expected.end(), [&](const Clip& a, const Clip& b) {
                if (a.timelineStartFrame != b.timelineStartFrame)
                    return a.timelineStartFrame < b.timelineStartFrame;
                return collator.compare(a.name, b.name) < 0;
            });
            // Durations here are 1 to 4 frames, so a plain running sum is enough to model packing,
            // without the handling of negative lengths and overflow tested above.
            qint64 cursor = 0;
            for (Clip& clip : expected) {
                clip.timelineStartFrame = cursor;
                cursor += clip.durationFrames;
            }
            EXPECT_EQ(QList<Clip>(constrainedPrimaryStoryline(clips)), expected) << size << " clips, stride " << stride;
        }
    }
}

// A packed list with one clip appended out of place (as an insert adds its clip)
// packs as the stable sort by start, then name, puts it: at every start of the
// list, between starts and past the end, named before, alike or after the clip
// it meets, with clips of no length giving equal starts, and tells its largest end.
TEST_F(Storyline, PackingOneAppendedClipPlacesItAsAStableSortDoes)
{
    const char* names[] = {"clip", "Clip", "apple", "Banana", "zebra"};
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<Clip> packedList;
    qint64 start = 0;
    // Clips 2, 6 and 10 have no length, so each shares its start with the next one, at frames 7,
    // 19 and 31. By name the first pair is in order (apple, Banana), the second is not (Clip,
    // apple) and the third is equal but for case, so the sort also has to swap the pair at 19.
    for (int i = 0; i < 12; ++i) {
        const qint64 length = i % 4 == 2 ? 0 : 3 + i % 3;
        packedList.append(
            named(clipAt(QStringLiteral("p%1").arg(i).toLatin1().constData(), start, length), names[i % 5]));
        start += length;
    }
    // The list ends at frame 36, so the new clip is tried from 0 to 38, which covers starting
    // exactly at the end and starting beyond it.
    for (qint64 at = 0; at <= start + 2; ++at) {
        for (const char* name : names) {
            QList<Clip> clips = packedList;
            clips.append(named(clipAt("new", at, 2), name));
            QList<Clip> expected = clips;
            std::stable_sort(expected.begin(), expected.end(), [&](const Clip& a, const Clip& b) {
                if (a.timelineStartFrame != b.timelineStartFrame)
                    return a.timelineStartFrame < b.timelineStartFrame;
                return collator.compare(a.name, b.name) < 0;
            });
            qint64 cursor = 0;
            qint64 largest = 0;
            for (Clip& clip : expected) {
                clip.timelineStartFrame = cursor;
                cursor += clip.durationFrames;
                largest = std::max(largest, cursor);
            }
            qint64 largestEnd = -1;
            EXPECT_EQ(QList<Clip>(constrainedPrimaryStoryline(clips, largestEnd)), expected)
                << "at " << at << ", named " << name;
            EXPECT_EQ(largestEnd, largest) << "at " << at << ", named " << name;
        }
    }
}

TEST(TimelineDuration, StoredLengthIsAFloorAndMarkersCount)
{
    // The clips end at 90, so the stored 100 wins at first. The connected clip then ends at 120,
    // and the marker counts with its own frame, 150.
    Timeline timeline = timelineOf({clipAt("a", 0, 60), clipAt("b", 60, 30)}, {}, 100);
    EXPECT_EQ(timelineDurationFrames(timeline), 100);
    timeline.connectedClips = {clipAt("k", 100, 20, 1)};
    EXPECT_EQ(timelineDurationFrames(timeline), 120);
    Marker marker;
    marker.frame = 150;
    timeline.markers = {marker};
    EXPECT_EQ(timelineDurationFrames(timeline), 150);
}

TEST(TimelineDuration, EmptyListsCountAsZero)
{
    // Neither a negative stored length nor a clip ending at -15 may give a negative result.
    EXPECT_EQ(timelineDurationFrames(timelineOf({}, {}, -5)), 0);
    EXPECT_EQ(timelineDurationFrames(timelineOf({clipAt("a", -20, 5)}, {}, -30)), 0);
}

TEST(VisibleClips, BothViewportEndsAreInclusive)
{
    const QList<Clip> clips{clipAt("ends-at-100", 50, 50), clipAt("starts-at-200", 200, 10),
                            clipAt("starts-at-201", 201, 10), clipAt("ends-at-99", 49, 50)};
    // A clip whose end equals the viewport's start, or whose start equals its end, still counts as
    // visible. The clips at 201 and ending at 99 miss by one frame.
    const QList<Clip> visible = TimelineEngine::visibleClips(clips, {100, 200});
    EXPECT_EQ(spans(visible), (QList<Span>{span("ends-at-100", 50, 50), span("starts-at-200", 200, 10)}));
}

struct BladeCase {
    const char* label;
    qint64 sourceIn;
    qint64 sourceOut;
    qint64 frame;
    // Clips expected after the blade: 2 when it splits, 1 when the clip stays whole. With 1 the
    // test returns before it reads left and right, so those rows leave them empty.
    qint64 storylineClips;
    // Expected when split: left (start, duration, src in, src out), right likewise.
    std::array<qint64, 4> left;
    std::array<qint64, 4> right;
    // GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
    // in place of the raw bytes of the struct.
    friend void PrintTo(const BladeCase& c, std::ostream* os) { *os << c.label; }
};

class Blade : public ::testing::TestWithParam<BladeCase> { };

TEST_P(Blade, SplitsInsideAndNotOnTheEdges)
{
    const BladeCase& c = GetParam();
    // The stored length of 10 is shorter than the clip, so a length of 60 afterwards can only come
    // from measuring the timeline again.
    const Timeline before = timelineOf({withSource(clipAt("a", 0, 60), c.sourceIn, c.sourceOut)}, {}, 10);
    const BladeClipCommand command(before, {QStringLiteral("a")}, c.frame);
    expectExecuteUndoRedo(command);
    const Timeline& after = command.after();
    ASSERT_EQ(after.primaryStoryline.size(), c.storylineClips);
    EXPECT_EQ(after.durationFrames, 60) << "recomputed also when nothing is split";
    if (c.storylineClips == 1) {
        EXPECT_EQ(after.primaryStoryline, before.primaryStoryline);
        return;
    }
    const Clip& left = after.primaryStoryline.at(0);
    const Clip& right = after.primaryStoryline.at(1);
    // The right part's source starts where the left part's ends, and its out point follows from
    // its own length. For "source offset", a blade at 20 gives sources 10 to 30 and 30 to 70; the
    // original out point of 100 is not carried over.
    EXPECT_EQ((std::array{left.timelineStartFrame, left.durationFrames, left.sourceInFrame, left.sourceOutFrame}),
              c.left);
    EXPECT_EQ((std::array{right.timelineStartFrame, right.durationFrames, right.sourceInFrame, right.sourceOutFrame}),
              c.right);
    // Neither part keeps the old id: both get new, different ones in upper-case UUID form, and "a"
    // is gone from the timeline.
    static const QRegularExpression canonical(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(canonical.match(left.id).hasMatch()) << left.id.toStdString();
    EXPECT_TRUE(canonical.match(right.id).hasMatch());
    EXPECT_NE(left.id, right.id);
    EXPECT_FALSE(containsClip(after, QStringLiteral("a")));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Blade,
    ::testing::Values(BladeCase{"inside", 0, 60, 45, 2, {0, 45, 0, 45}, {45, 15, 45, 60}},
                      BladeCase{"source offset", 10, 100, 20, 2, {0, 20, 10, 30}, {20, 40, 30, 70}},
                      BladeCase{"at start", 0, 60, 0, 1, {}, {}}, BladeCase{"at end", 0, 60, 60, 1, {}, {}},
                      BladeCase{"outside", 0, 60, 75, 1, {}, {}}),
    [](const auto& p) {
        // GoogleTest allows only letters, digits and underscores in the names of parameterized
        // tests, so the spaces in the labels are replaced. Labels must stay different from one
        // another after that.
        std::string name = p.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(Blade, KeepsEveryOtherFieldOnBothParts)
{
    Clip clip = clipAt("a", 10, 50, 2);
    clip.parentClipId = QStringLiteral("p");
    clip.connectionFrame = 10;
    clip.editDetails().audio.fadeInFrames = 12;
    clip.editDetails().notes = QStringLiteral("keep");
    clip.selected = true;
    const Timeline after = TimelineEngine::bladeClip(QStringLiteral("a"), 30, timelineOf({}, {clip}));
    ASSERT_EQ(after.connectedClips.size(), 2);
    // Each part is a copy whose id, start, duration and source range are set back to the
    // original's. Comparing whole clips then checks what is left, so the right part too must keep
    // the parent and connection frame 10, although it starts at 30.
    for (Clip part : after.connectedClips) {
        part.id = clip.id;
        part.timelineStartFrame = clip.timelineStartFrame;
        part.durationFrames = clip.durationFrames;
        part.sourceInFrame = clip.sourceInFrame;
        part.sourceOutFrame = clip.sourceOutFrame;
        EXPECT_EQ(part, clip);
    }
}

TEST(Blade, UnknownIdOnlyRecomputesTheLength)
{
    // The stored length starts at 0, so the expected 60 shows that it is measured again even
    // though no clip matched.
    const Timeline before = timelineOf({clipAt("a", 0, 60)}, {}, 0);
    Timeline expected = before;
    expected.durationFrames = 60;
    EXPECT_EQ(TimelineEngine::bladeClip(QStringLiteral("nope"), 30, before), expected);
}

TEST(BladeAll, SplitsOnlyClipsStrictlyContainingTheFrame)
{
    // Clip k covers 20 to 45, and a clip's end is not inside it. Three connected clips therefore
    // mean k, still first in the list, and the two parts of m.
    const Timeline before = timelineOf({clipAt("a", 0, 60)}, {clipAt("k", 20, 25, 1), clipAt("m", 40, 20, -1)});
    const BladeAllCommand command(before, 45);
    expectExecuteUndoRedo(command);
    EXPECT_EQ(command.name(), QStringLiteral("Blade All"));
    EXPECT_EQ(command.after().primaryStoryline.size(), 2);
    ASSERT_EQ(command.after().connectedClips.size(), 3) << "k ends at 45 and stays whole; m is split";
    EXPECT_EQ(command.after().connectedClips.at(0), before.connectedClips.at(0));

    const BladeAllCommand nowhere(before, 500);
    EXPECT_EQ(nowhere.after().primaryStoryline, before.primaryStoryline);
    EXPECT_EQ(nowhere.after().durationFrames, 60);
}

} // namespace
} // namespace oryn
