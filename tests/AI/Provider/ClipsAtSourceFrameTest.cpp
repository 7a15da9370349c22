// The picture sampler finds the clips showing each frame it decodes by walking
// forward through their source ranges: the same clips, in the same order, as a scan
// of every clip of the file finds, at a cost that follows the clips showing the frame
// rather than every clip cut from the file.

#include "AI/Provider/ClipsAtSourceFrame.h"
#include "Core/Engine/FrameMath.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace oryn {
namespace {

/// A clip of the file: its source in point and its length in frames.
struct Cut {
    qint64 in = 0;
    qint64 duration = 0;
};

std::vector<std::pair<qint64, qint64>> rangesOf(const std::vector<Cut>& cuts)
{
    std::vector<std::pair<qint64, qint64>> ranges;
    for (const Cut& c : cuts)
        ranges.emplace_back(c.in, frames::plus(c.in, c.duration));
    return ranges;
}

/// The scan of every clip for every frame: what the sampler did before.
struct EveryClipScan {
    std::vector<Cut> cuts;
    std::vector<bool> givenUp = std::vector<bool>(cuts.size(), false);
    qint64 checks = 0;

    bool owns(size_t i, qint64 frame) const
    {
        return !givenUp[i] && frame >= cuts[i].in && frame < frames::plus(cuts[i].in, cuts[i].duration);
    }
    std::vector<qsizetype> at(qint64 frame)
    {
        std::vector<qsizetype> showing;
        for (size_t i = 0; i < cuts.size(); ++i) {
            ++checks;
            if (owns(i, frame))
                showing.push_back(qsizetype(i));
        }
        return showing;
    }
    std::optional<qint64> nextStartAfter(qint64 frame) const
    {
        std::optional<qint64> next;
        for (const Cut& c : cuts)
            if (c.in > frame && (!next || c.in < *next))
                next = c.in;
        return next;
    }
};

constexpr qint64 kGiveUp = std::numeric_limits<qint64>::min();

TEST(PerceptionSamplerClipLookup, FindsTheClipsTheScanOfEveryClipFindsInEveryLayout)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const struct {
        const char* layout;
        std::vector<Cut> cuts;
    } layouts[] = {
        {"no clips", {}},
        {"edge to edge", {{0, 10}, {10, 15}, {25, 1}, {26, 14}}},
        {"with holes between", {{5, 5}, {12, 8}, {30, 1}, {60, 10}}},
        {"overlapping in source", {{0, 20}, {10, 20}, {15, 3}, {25, 15}}},
        {"identical ranges", {{10, 10}, {10, 10}, {10, 10}, {30, 5}}},
        {"one inside another", {{0, 40}, {10, 10}, {39, 11}}},
        {"empty and negative lengths", {{0, 10}, {10, 0}, {10, -6}, {12, 8}, {20, 0}, {50, -100}}},
        {"out of order", {{20, 10}, {0, 10}, {10, 10}, {5, 20}, {5, 3}}},
        {"before the file's start", {{-30, 20}, {-10, 15}, {0, 5}}},
        {"past the file's end", {{0, 30}, {80, 40}, {95, 1000}}},
        {"running to the end of time", {{kMax - 5, 100}, {0, kMax}, {40, 10}}},
    };
    // The frames asked in turn, as the sampler's reader asks them; kGiveUp gives up
    // the clips showing the frame asked before, as a run of frames that do not
    // decode does.
    const struct {
        const char* walk;
        std::vector<qint64> frames;
    } walks[] = {
        {"every frame", {}},
        {"giving up twice",
         {0, 1, 2, 3, 4, 5, 11, 12, 13, kGiveUp, 14, 15, 16, 20, 25, 26, kGiveUp, 27, 40, 85, 96, 97}},
        {"going back", {30, 5, 5, 6, 60, 59, 100, -20, 200, 12}},
    };
    for (const auto& l : layouts) {
        for (const auto& w : walks) {
            SCOPED_TRACE(std::string(l.layout) + ", " + w.walk);
            std::vector<qint64> asked = w.frames;
            if (asked.empty())
                for (qint64 f = -40; f <= 130; ++f)
                    asked.push_back(f);
            EveryClipScan scan{l.cuts};
            ClipsAtSourceFrame sweep(rangesOf(l.cuts));
            qint64 last = 0;
            for (const qint64 frame : asked) {
                if (frame == kGiveUp) {
                    for (const qsizetype i : scan.at(last))
                        scan.givenUp[size_t(i)] = true;
                    const std::vector<qsizetype> showing = sweep.at(last);
                    for (const qsizetype i : showing)
                        sweep.drop(i);
                    EXPECT_TRUE(sweep.at(last).empty()) << "frame " << last;
                    continue;
                }
                EXPECT_EQ(sweep.at(frame), scan.at(frame)) << "frame " << frame;
                EXPECT_EQ(sweep.nextStartAfter(frame), scan.nextStartAfter(frame)) << "frame " << frame;
                // Asked again, as the sampler does for each frame it records.
                EXPECT_EQ(sweep.at(frame), scan.at(frame)) << "frame " << frame;
                last = frame;
            }
        }
    }
}

constexpr qint64 kHour = 30 * 60 * 60;
constexpr qint64 kFewClips = 100;
constexpr qint64 kGrowth = 10;

/// Clip checks per decoded frame when the sampler's reader walks an hour-long file
/// cut into `clips` overlapping clips (and one clip of the whole file), and the
/// clips showing each of those frames, all told.
struct Walked {
    qint64 frames = 0;
    qint64 checks = 0;
    qint64 shown = 0;
};

Walked walkInterview(qint64 clips)
{
    std::vector<Cut> cuts;
    const qint64 spacing = kHour / clips;
    // Takes that overlap their neighbours, in a shuffled order, none quite alike.
    for (qint64 k = 0; k < clips; ++k) {
        const qint64 i = (k * 37) % clips;
        cuts.push_back({i * spacing + (i * 7) % 13, 2 * spacing - (i * 11) % 17});
    }
    cuts.push_back({0, kHour});
    ClipsAtSourceFrame sweep(rangesOf(cuts));
    Walked w;
    qint64 frame = 0;
    while (frame < kHour) {
        const std::vector<qsizetype>& showing = sweep.at(frame);
        if (showing.empty()) {
            const std::optional<qint64> next = sweep.nextStartAfter(frame);
            if (!next)
                break;
            frame = *next;
            continue;
        }
        ++w.frames;
        w.shown += qint64(showing.size());
        // The frame's record finds its clips again.
        w.shown += qint64(sweep.at(frame).size());
        (void)sweep.nextStartAfter(frame);
        ++frame;
    }
    w.checks = sweep.checks();
    return w;
}

// An hour-long interview cut into ten times as many clips costs no more per decoded
// frame: the checks follow the clips showing each frame and the clips begun, never
// every clip of the file (which made the pass grow with frames times clips).
TEST(PerceptionSamplerClipLookupScaling, ChecksPerFrameStayTheSameWithTenTimesTheClipsFromOneFile)
{
    const Walked few = walkInterview(kFewClips);
    const Walked many = walkInterview(kFewClips * kGrowth);
    ASSERT_EQ(few.frames, kHour);
    ASSERT_EQ(many.frames, kHour);
    const double fewPerFrame = double(few.checks) / double(few.frames);
    const double manyPerFrame = double(many.checks) / double(many.frames);
    // A scan of every clip grows ten times; the walk forward about not at all.
    EXPECT_LE(manyPerFrame, 2 * fewPerFrame) << fewPerFrame << " checks per frame at " << kFewClips << " clips, "
                                             << manyPerFrame << " at " << kFewClips * kGrowth;
    // Each check is of a clip that shows the frame, or of one begun since the frame
    // before: a few per clip shown, and a few per clip of the file all told.
    for (const Walked& w : {few, many})
        EXPECT_LE(w.checks, 2 * w.shown + 2 * (kFewClips * kGrowth + 1))
            << w.checks << " checks for " << w.shown << " clips shown over " << w.frames << " frames";
}

} // namespace
} // namespace oryn
