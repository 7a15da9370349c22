/*
 * Lays a clip over part of a storyline with TimelineEngine::overwriteRange and checks what is left
 * of the clips under it. The first tests compare spans, ids and source frames with numbers worked
 * out by hand; the last one holds 300 seeded random storylines against a model that asks, frame by
 * frame, what is shown. That model rests on media, which names an asset after its clip, and on
 * shownAt, which turns a list into the asset and source frame seen at a frame. Nothing is packed
 * here: holes and clips outside the range have to stay where they were.
 */
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Store/StoreFixtures.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// The asset is named after the id, so the tail of a split clip can still be recognised by its
// asset once it has another id. The source range is half-open: 100 frames from source frame 40 end
// at 140.
Clip media(const QString& id, qint64 start, qint64 duration, qint64 sourceIn)
{
    Clip c = clip(id, start, duration);
    c.assetId = u"asset-"_s + id;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + duration;
    return c;
}

/// What one frame of the storyline shows: the asset and its frame; none in a hole.
struct Shown {
    // Unset in a hole, where sourceFrame stays 0, so two holes compare equal.
    std::optional<QString> asset;
    qint64 sourceFrame = 0;
    bool operator==(const Shown&) const = default;
};

Shown shownAt(const ClipList& storyline, qint64 frame)
{
    for (const Clip& c : storyline) {
        // The end is exclusive: with clips over [100, 250) and [250, 280), frame 250 belongs to
        // the second. The list need not be sorted, as the clips are tried until one holds the
        // frame.
        if (c.timelineStartFrame <= frame && frame < c.timelineStartFrame + c.durationFrames)
            return {c.assetId, c.sourceInFrame + (frame - c.timelineStartFrame)};
    }
    return {};
}

TEST(OverwriteRange, CutsMovesAndRemovesTheClipsUnderTheRange)
{
    // 100 frames at 200 over [100, 250), [250, 280) and [280, 400).
    const Timeline before =
        timeline(u"T"_s, {media(u"a"_s, 100, 150, 0), media(u"b"_s, 250, 30, 0), media(u"c"_s, 280, 120, 0)});
    // The placed clip starts at 0 and still ends up at 200: the position comes from the last
    // argument of overwriteRange, the length and source range from the clip.
    const Clip placed = media(u"n"_s, 0, 100, 40);
    const Timeline after = TimelineEngine::overwriteRange(before, placed, 200);

    // The clip covers [200, 300): a keeps [100, 200), b lies wholly under it and goes, and c loses
    // its first 20 frames, so it starts at 300 with 100 frames.
    EXPECT_EQ(spansOf(after.primaryStoryline), (QList<std::pair<qint64, qint64>>{{100, 100}, {200, 100}, {300, 100}}));
    EXPECT_EQ(ids(after.primaryStoryline), (QList<QString>{u"a"_s, u"n"_s, u"c"_s}));
    const Clip& moved = after.primaryStoryline.at(2);
    EXPECT_EQ(moved.sourceInFrame, 20) << "the moved clip keeps showing the frames it showed";
    EXPECT_EQ(moved.sourceOutFrame, 120);
    EXPECT_EQ(after.primaryStoryline.at(0).sourceOutFrame, 100);
    EXPECT_EQ(after.primaryStoryline.at(1).sourceInFrame, 40);
}

TEST(OverwriteRange, SplitsAClipSpanningTheRangeAndKeepsItsTail)
{
    Timeline before = timeline(u"T"_s, {media(u"long"_s, 0, 1000, 10)},
                               {connected(u"early"_s, 50, 10, u"long"_s), connected(u"late"_s, 600, 10, u"long"_s)});
    // The range [200, 300) leaves 200 frames on the left and 700 on the right. The tail's source
    // starts 300 frames into the clip, at 10 + 300 = 310, and still ends at 1010.
    const Timeline after = TimelineEngine::overwriteRange(before, media(u"n"_s, 0, 100, 0), 200);

    ASSERT_EQ(after.primaryStoryline.size(), 3);
    const Clip& left = after.primaryStoryline.at(0);
    const Clip& right = after.primaryStoryline.at(2);
    EXPECT_EQ(left.id, u"long"_s) << "the left part keeps the id";
    EXPECT_EQ(std::pair(left.timelineStartFrame, left.durationFrames), std::pair(qint64(0), qint64(200)));
    EXPECT_NE(right.id, u"long"_s);
    EXPECT_EQ(right.id.size(), 36);
    EXPECT_EQ(std::pair(right.timelineStartFrame, right.durationFrames), std::pair(qint64(300), qint64(700)));
    EXPECT_EQ(right.sourceInFrame, 310);
    EXPECT_EQ(right.sourceOutFrame, 1010);
    EXPECT_EQ(after.connectedClips.at(0).parentClipId, u"long"_s);
    EXPECT_EQ(after.connectedClips.at(1).parentClipId, right.id) << "a child after the range hangs on the tail";
    EXPECT_EQ(after.connectedClips.at(1).timelineStartFrame, 600) << "connected clips do not move";
}

TEST(OverwriteRange, EdgeRows)
{
    struct Case {
        const char* what;
        QList<Clip> storyline;
        qint64 at;
        qint64 length;
        QList<std::pair<qint64, qint64>> spans;
    };
    // In the first row the range is [200, 300): a over [200, 250) vanishes and b over [250, 350)
    // keeps its last 50 frames. The row with the empty storyline shows that the clip stays at 40
    // and is not pulled to 0.
    const Case cases[] = {
        {"a clip starting at the playhead and ending inside is removed",
         {media(u"a"_s, 200, 50, 0), media(u"b"_s, 250, 100, 0)},
         200,
         100,
         {{200, 100}, {300, 50}}},
        {"a clip ending at the playhead is untouched", {media(u"a"_s, 100, 100, 0)}, 200, 50, {{100, 100}, {200, 50}}},
        {"a clip starting at the range's end is untouched",
         {media(u"a"_s, 300, 10, 0)},
         200,
         100,
         {{200, 100}, {300, 10}}},
        {"an empty storyline gets the clip alone", {}, 40, 5, {{40, 5}}},
        {"no length changes nothing", {media(u"a"_s, 0, 10, 0)}, 0, 0, {{0, 10}}},
    };
    for (const Case& c : cases) {
        const Timeline before = timeline(u"T"_s, c.storyline);
        const Timeline after = TimelineEngine::overwriteRange(before, media(u"n"_s, 0, c.length, 0), c.at);
        EXPECT_EQ(spansOf(after.primaryStoryline), c.spans) << c.what;
    }
}

TEST(OverwriteRange, EveryFrameMatchesAPerFrameModelOnRandomStorylines)
{
    for (quint32 seed = 1; seed <= 300; ++seed) {
        QRandomGenerator random(seed);
        QList<Clip> storyline;
        qint64 t = 0;
        const int count = random.bounded(0, 8);
        for (int i = 0; i < count; ++i) {
            t += random.bounded(0, 3) == 0 ? random.bounded(1, 20) : 0; // holes now and then
            const qint64 length = random.bounded(1, 60);
            storyline.append(media(QString::number(i), t, length, random.bounded(0, 500)));
            t += length;
        }
        // Stored out of order sometimes: the result is sorted whatever came in.
        if (storyline.size() > 1 && random.bounded(0, 2) == 0)
            std::swap(storyline[0], storyline[storyline.size() - 1]);
        const Timeline before = timeline(u"T"_s, storyline);
        // The range may start up to 19 frames past the last clip. The cast loses nothing: seven
        // clips of at most 59 frames with holes of at most 19 end by 546.
        const qint64 at = random.bounded(0, int(t) + 20);
        const qint64 length = random.bounded(1, 80);
        const qint64 in = random.bounded(0, 100);
        const Timeline after = TimelineEngine::overwriteRange(before, media(u"new"_s, 0, length, in), at);

        for (qint64 f = 0; f < std::max(t, at + length) + 5; ++f) {
            const Shown shown = shownAt(after.primaryStoryline, f);
            if (f >= at && f < at + length)
                EXPECT_EQ(shown, (Shown{u"asset-new"_s, in + f - at})) << "seed " << seed << " frame " << f;
            else
                EXPECT_EQ(shown, shownAt(before.primaryStoryline, f)) << "seed " << seed << " frame " << f;
        }
        // Neighbours are compared in list order, so a list left unsorted fails here as well as an
        // overlap.
        for (qsizetype i = 1; i < after.primaryStoryline.size(); ++i) {
            const Clip& a = after.primaryStoryline.at(i - 1);
            const Clip& b = after.primaryStoryline.at(i);
            EXPECT_LE(a.timelineStartFrame + a.durationFrames, b.timelineStartFrame) << "seed " << seed;
            EXPECT_EQ(b.sourceOutFrame - b.sourceInFrame, b.durationFrames) << "seed " << seed;
        }
        // The insert below runs only for an id not yet seen, because of the short-circuit; a tail
        // that kept its clip's id would be caught here.
        QSet<QString> seen;
        for (const Clip& c : after.primaryStoryline)
            EXPECT_TRUE(!seen.contains(c.id) && (seen.insert(c.id), true)) << "ids stay unique, seed " << seed;
    }
}

} // namespace
} // namespace oryn::test
