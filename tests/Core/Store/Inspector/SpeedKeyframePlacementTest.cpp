// Placing a new speed keyframe: half-way, then 5 frames on per taken offset, and on
// a short clip the nearest free frame inside it instead of a taken or outside one.

#include "Core/Store/Inspector/SpeedKeyframePlacement.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Runs withSpeedKeyframe on each table row and checks where the new keyframe lands. at() turns the
// row's bare offsets into keyframes in the order written, and offsets() turns the result back into
// numbers for the order and count checks. The added keyframe is recognised by an id that the input
// did not have, so its velocity and ease are read from the right entry.
QList<SpeedKeyframe> at(std::initializer_list<qint64> offsets)
{
    QList<SpeedKeyframe> list;
    for (qint64 o : offsets) {
        SpeedKeyframe k;
        k.timelineOffset = o;
        list.append(k);
    }
    return list;
}

QList<qint64> offsets(const QList<SpeedKeyframe>& list)
{
    QList<qint64> out;
    for (const SpeedKeyframe& k : list)
        out.append(k.timelineOffset);
    return out;
}

TEST(VideoInspectorMotion, ANewSpeedKeyframeTakesTheFirstFreeProbeInsideTheClip)
{
    const struct {
        const char* name;
        std::optional<qint64> duration;
        // The order need not be sorted. With {6, 11, 10} on 12 frames, 6 and 11 are taken and 16
        // is outside, so the search steps back from 11 over 10 to 9.
        std::initializer_list<qint64> before;
        std::optional<qint64> added; // none: refused
    } table[] = {
        {"half-way", 100, {}, 50},
        {"5 on", 100, {50}, 55},
        {"10 on", 100, {50, 55}, 60},
        {"between the ends", 100, {0, 99}, 50},
        {"no clip: 100 frames", std::nullopt, {}, 50},
        {"probe past the end: the last frame", 10, {5}, 9},
        {"probe past the end, last frame taken: the nearest free one", 10, {5, 9}, 8},
        {"one frame", 1, {}, 0},
        {"every frame taken", 2, {0, 1}, std::nullopt},
        {"no frame", 0, {}, std::nullopt},
        {"negative length", -5, {}, std::nullopt},
        {"nearest free below the end", 12, {6, 11, 10}, 9},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const QList<SpeedKeyframe> before = at(row.before);
        const auto after = SpeedKeyframePlacement::withSpeedKeyframe(before, row.duration, 1.5);
        ASSERT_EQ(after.has_value(), row.added.has_value());
        if (!after)
            continue;
        ASSERT_EQ(after->size(), before.size() + 1);
        const QList<qint64> got = offsets(*after);
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
        // A count of 2 would mean that the new keyframe shares its offset with an old one.
        EXPECT_EQ(got.count(*row.added), 1) << "a free offset";
        const auto added = std::find_if(after->begin(), after->end(), [&](const SpeedKeyframe& k) {
            return std::none_of(before.begin(), before.end(), [&](const SpeedKeyframe& b) { return b.id == k.id; });
        });
        ASSERT_NE(added, after->end());
        EXPECT_EQ(added->timelineOffset, *row.added);
        EXPECT_EQ(added->velocity, 1.5);
        EXPECT_TRUE(added->ease);
    }
}

} // namespace
} // namespace oryn
