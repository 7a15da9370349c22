#include "Core/Models/Timeline/ClipList.h"
#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using namespace oryn;

namespace {

Clip makeClip(int i)
{
    Clip c;
    c.id = QStringLiteral("C%1").arg(i);
    c.name = QStringLiteral("Shot %1").arg(i);
    c.timelineStartFrame = i * 10;
    c.durationFrames = 10;
    c.sourceOutFrame = 10;
    return c;
}

ClipList makeList(int count)
{
    ClipList list;
    for (int i = 0; i < count; ++i)
        list.append(makeClip(i));
    return list;
}

} // namespace

// Every way of writing into a copy changes the copy alone, and only the clip it
// touched stops being shared with the original.
TEST(ClipListTest, WritingIntoACopyLeavesTheOriginalAndSharesTheUntouchedClips)
{
    struct Case {
        const char* name;
        std::function<void(ClipList&)> write;
        qsizetype touched;
    };
    const QList<Case> cases{
        {"subscript", [](ClipList& l) { l[3].disabled = true; }, 3},
        {"first", [](ClipList& l) { l.first().name = QStringLiteral("x"); }, 0},
        {"last", [](ClipList& l) { l.last().durationFrames = 99; }, 7},
        {"iterator", [](ClipList& l) { (l.begin() + 5)->selected = true; }, 5},
        {"range-for by reference",
         [](ClipList& l) {
             for (Clip& c : l)
                 if (c.id == QStringLiteral("C2"))
                     c.locked = true;
         },
         2},
        {"replace", [](ClipList& l) { l.replace(4, makeClip(40)); }, 4},
    };
    for (const Case& c : cases) {
        const ClipList original = makeList(8);
        const ClipList untouched = original;
        ClipList copy = original;
        c.write(copy);
        EXPECT_EQ(original, untouched) << c.name;
        EXPECT_NE(copy, original) << c.name;
        EXPECT_FALSE(copy.sharesClip(c.touched, original, c.touched)) << c.name;
        // A by-reference walk makes every clip it visits private; the others share.
        if (std::string(c.name) != "range-for by reference") {
            for (qsizetype i = 0; i < 8; ++i) {
                if (i != c.touched) {
                    EXPECT_TRUE(copy.sharesClip(i, original, i)) << c.name << " clip " << i;
                }
            }
        }
    }
}

TEST(ClipListTest, ReadingNeverCopiesAClip)
{
    const ClipList original = makeList(5);
    ClipList copy = original;
    qint64 total = 0;
    for (const Clip& c : std::as_const(copy))
        total += c.durationFrames;
    total += copy.at(2).durationFrames + std::as_const(copy)[4].durationFrames;
    EXPECT_EQ(total, 70);
    for (qsizetype i = 0; i < 5; ++i)
        EXPECT_TRUE(copy.sharesClip(i, original, i));
    EXPECT_EQ(copy.sharedEnds(original).head, 5);
}

TEST(ClipListTest, SharedEndsFindTheChangedMiddle)
{
    const ClipList before = makeList(10);
    ClipList after = before;
    after.removeAt(4);
    after.insert(4, makeClip(44));
    after.insert(5, makeClip(45));
    const auto ends = before.sharedEnds(after);
    EXPECT_EQ(ends.head, 4);
    EXPECT_EQ(ends.tail, 5);
    // The two runs never overlap, even when one list is the other plus a clip.
    ClipList longer = before;
    longer.append(before);
    const auto overlapping = before.sharedEnds(longer);
    EXPECT_LE(overlapping.head + overlapping.tail, before.size());
}

TEST(ClipListTest, SortingAndTakingWorkOnValuesWithoutTouchingACopy)
{
    ClipList list = makeList(6);
    std::reverse(list.begin(), list.end());
    const ClipList reversed = list;
    std::stable_sort(list.begin(), list.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    EXPECT_EQ(list, makeList(6));
    EXPECT_EQ(reversed.first().id, QStringLiteral("C5"));

    const Clip taken = list.takeAt(2);
    EXPECT_EQ(taken.id, QStringLiteral("C2"));
    EXPECT_EQ(list.size(), 5);
    EXPECT_EQ(reversed.size(), 6);
    EXPECT_EQ(reversed.at(3).id, QStringLiteral("C2"));

    EXPECT_EQ(list.removeIf([](const Clip& c) { return c.timelineStartFrame >= 40; }), 2);
    EXPECT_EQ(list.size(), 3);
    list.erase(list.cbegin());
    EXPECT_EQ(list.first().id, QStringLiteral("C1"));
}

// Code written against QList<Clip> sees the same values, the same equality, the
// same hash and the same JSON.
TEST(ClipListTest, AgreesWithQListOfClipsInValueHashAndJson)
{
    QList<Clip> plain;
    for (int i = 0; i < 4; ++i)
        plain.append(makeClip(i));
    plain[1].editDetails().effects.append(Effect{});
    plain[2].editDetails().notes = QStringLiteral("n");

    const ClipList shared = plain;
    const QList<Clip> back = shared;
    EXPECT_EQ(back, plain);
    EXPECT_TRUE(shared == plain);
    EXPECT_TRUE(plain == shared);
    EXPECT_EQ(hashValue(shared, 7), hashValue(plain, 7));
    EXPECT_EQ(toJson(shared).dump(), toJson(plain).dump());

    ClipList read;
    ASSERT_TRUE(fromJson(toJson(plain), read));
    EXPECT_EQ(read, shared);

    // One bad clip fails the list, at its index, and leaves the target alone.
    Json broken = toJson(plain);
    broken[2].erase("id");
    ClipList untouched = shared;
    const auto status = fromJson(broken, untouched);
    ASSERT_FALSE(status);
    EXPECT_TRUE(status.error().path.startsWith(QStringLiteral("[2]")));
    EXPECT_EQ(untouched, shared);
}

// Reordering moves clips, never copies them: in a list of its own and in a copy
// that still shares its array with the original (which keeps its order).
TEST(ClipListTest, ReorderMovesTheSharedClipsAndLeavesACopyAlone)
{
    for (const bool sharedArray : {false, true}) {
        SCOPED_TRACE(sharedArray ? "array shared with a copy" : "array of its own");
        const ClipList original = makeList(5);
        ClipList list = original;
        if (!sharedArray)
            list[0].name = QStringLiteral("own"); // detaches the array (and clip 0)
        const ClipList before = list;
        list.reorder({4, 2, 0, 1, 3});
        ASSERT_EQ(list.size(), 5);
        const qsizetype from[] = {4, 2, 0, 1, 3};
        for (qsizetype i = 0; i < 5; ++i) {
            EXPECT_EQ(list.at(i), before.at(from[i]));
            EXPECT_TRUE(list.sharesClip(i, before, from[i]));
        }
        EXPECT_EQ(original, makeList(5));
    }
}

// Clips are made and freed on any thread (timelines go to render and save
// workers): lists copied and written on several threads at once keep their own
// values, and the original stays as it was.
TEST(ClipListTest, CopiesWrittenAndDroppedOnManyThreadsKeepTheirValues)
{
    const ClipList original = makeList(2000);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                ClipList copy = original;
                for (qsizetype i = t; i < copy.size(); i += 3)
                    copy[i].durationFrames = t * 1000 + round;
                for (qsizetype i = 0; i < copy.size(); ++i) {
                    const qint64 expected = i % 3 == t % 3 && i >= t ? t * 1000 + round : 10;
                    if (copy.at(i).durationFrames != expected || copy.at(i).id != original.at(i).id)
                        ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(original, makeList(2000));
}

// Clips made on one thread and dropped on another, and threads that end with
// freed clips of their own, leave nothing counted as alive.
TEST(ClipListTest, ClipsMadeAndDroppedOnDifferentThreadsAreAllGivenBack)
{
    const std::size_t baseline = ClipList::liveNodeBytes();
    std::optional<ClipList> madeElsewhere;
    std::thread maker([&] { madeElsewhere = makeList(3000); });
    maker.join();
    EXPECT_GT(ClipList::liveNodeBytes(), baseline);
    // Dropped on a thread that ends right after, with most of them still on its own list.
    std::thread dropper([&] { madeElsewhere.reset(); });
    dropper.join();
    EXPECT_EQ(ClipList::liveNodeBytes(), baseline);

    // Made here, dropped on a thread, made again here: the same count again.
    std::optional<ClipList> here = makeList(1000);
    const std::size_t withThousand = ClipList::liveNodeBytes();
    std::thread([&] { here.reset(); }).join();
    here = makeList(1000);
    EXPECT_EQ(ClipList::liveNodeBytes(), withThousand);
    here.reset();
    EXPECT_EQ(ClipList::liveNodeBytes(), baseline);
}

// A long list is read in runs on several threads; what comes out, and the failure
// named when clips are broken, are those of reading it in order.
TEST(ClipListTest, ALongListReadsAsInOrderAndNamesItsFirstBrokenClip)
{
    const ClipList clips = makeList(5000);
    const Json json = toJson(clips);
    ClipList read;
    ASSERT_TRUE(fromJson(json, read));
    EXPECT_EQ(read, clips);

    const struct {
        std::vector<int> broken;
        const char* firstPath;
    } cases[] = {{{4999}, "[4999]"}, {{3100, 1200, 4000}, "[1200]"}, {{0, 4999}, "[0]"}};
    for (const auto& c : cases) {
        Json damaged = json;
        for (const int i : c.broken)
            damaged[size_t(i)].erase("id");
        ClipList untouched = clips;
        const auto status = fromJson(damaged, untouched);
        ASSERT_FALSE(status) << c.firstPath;
        EXPECT_TRUE(status.error().path.startsWith(QLatin1String(c.firstPath)))
            << c.firstPath << " " << status.error().path.toStdString();
        EXPECT_EQ(untouched, clips);
    }
}
