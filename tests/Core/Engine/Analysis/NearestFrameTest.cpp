#include "Core/Engine/Analysis/NearestFrame.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oryn;

namespace {

constexpr qint64 kLeast = std::numeric_limits<qint64>::min();
constexpr qint64 kMost = std::numeric_limits<qint64>::max();

// The scan the lookup stands in for: the first of the list at the least distance.
std::optional<qint64> scanNearest(const QList<qint64>& frames, qint64 frame)
{
    if (frames.isEmpty())
        return std::nullopt;
    const auto distance = [](qint64 a, qint64 b) {
        const __int128 d = __int128(a) - __int128(b);
        return d < 0 ? -d : d;
    };
    qint64 nearest = frames.first();
    for (const qint64 f : frames)
        if (distance(f, frame) < distance(nearest, frame))
            nearest = f;
    return nearest;
}

// Every frame from before the first to past the last, and the ends of the frame
// numbers, get the frame the scan finds, however the list is laid out: where two
// lie as far on either side, the one listed first.
TEST(NearestFrame, FindsTheFrameTheScanFindsInEveryLayout)
{
    const struct {
        const char* layout;
        QList<qint64> frames;
    } cases[] = {
        {"none", {}},
        {"one", {7}},
        {"in order", {0, 10, 20, 30}},
        {"in order, the later of a tie first", {0, 10}},
        {"out of order: the later of a tie listed first", {10, 0, 30, 20}},
        {"one frame twice", {10, 4, 10, 16}},
        {"negative frames", {-30, -10, -20, 5}},
        {"at the ends of the frame numbers", {kMost, kLeast, 0, kLeast + 1, kMost - 1}},
        {"only the ends", {kMost, kLeast}},
    };
    QList<qint64> frames;
    for (qint64 f = -40; f <= 40; ++f)
        frames.append(f);
    frames += {kLeast, kLeast + 1, kMost - 1, kMost, -1, 1};
    for (const auto& c : cases) {
        const NearestFrame lookup(c.frames);
        for (const qint64 frame : frames)
            EXPECT_EQ(lookup.to(frame), scanNearest(c.frames, frame)) << c.layout << ", frame " << frame;
    }
}

} // namespace
