/*
 * Checks the simplest inputs of a clip's time map, its speed and reversed flag, and then the
 * search for the picture that a hold shows. A hold is a gap whose speed is 0. It has no media of
 * its own, so its picture comes from a neighbouring clip in the storyline, and that clip's time
 * map turns the returned clip frame into a source frame.
 */
#include "Core/Engine/Timeline/ClipTimeMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

TEST(ClipTimeMap, SpeedAndDirectionComeFromSpeedAndReversed)
{
    struct Case {
        std::optional<double> speed;
        std::optional<bool> reversed;
        double rate;
        bool backwards;
    } cases[] = {
        {std::nullopt, std::nullopt, 1, false},
        {2.0, std::nullopt, 2, false},
        {-0.5, std::nullopt, 0.5, true},
        {-1.0, true, 1, true}, // both say backwards: they never cancel out
        {0.0, false, 0, false},
        {std::nan(""), true, 1, true},
        {INFINITY, std::nullopt, 1, false},
    };
    // The rate is the speed without its sign, and a minus sign or the flag alone makes the clip
    // run backwards. NaN and infinity fall back to 1, but the flag still counts beside NaN; 0 is
    // kept, since it means a hold.
    for (const Case& c : cases) {
        Clip clip;
        clip.editDetails().speed = c.speed;
        clip.editDetails().reversed = c.reversed;
        const ClipTimeMap timing = ClipTimeMap::of(clip);
        EXPECT_EQ(timing.rate(), c.rate);
        EXPECT_EQ(timing.reversed(), c.backwards);
    }
}

TEST(ClipTimeMap, AHoldFrameFreezesThePictureUnderItsStart)
{
    auto media = [](const QString& id, qint64 start, qint64 duration, qint64 in) {
        Clip c;
        c.id = id;
        c.assetId = QStringLiteral("A");
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceInFrame = in;
        return c;
    };
    Clip hold;
    hold.type = NLEClipType::gap;
    hold.editDetails().speed = 0.0;
    hold.durationFrames = 10;
    Clip gap;
    gap.type = NLEClipType::gap;
    struct Case {
        qint64 holdStart;
        QString clip;
        double frame; ///< the held source frame's middle
    } cases[] = {
        {30, "a", 30.5}, // inside a
        {60, "b", 100.5}, // at the cut, b was moved to the hold's end
        {200, "", 0}, // nothing touches it
    };
    for (const Case& c : cases) {
        hold.timelineStartFrame = c.holdStart;
        gap.timelineStartFrame = c.holdStart;
        // The plain gap at the hold's start must not be taken for the picture. With the hold at
        // 60, a ends and b starts at 60 + 10 = 70, so b wins with its source frame 100, whose
        // middle is 100.5.
        const QList<Clip> storyline{media("a", 0, 60, 0), hold, gap, media("b", 70, 20, 100)};
        const auto held = ClipTimeMap::heldPicture(storyline, hold);
        if (c.clip.isEmpty()) {
            EXPECT_FALSE(held);
            continue;
        }
        ASSERT_TRUE(held);
        EXPECT_EQ(held->clip.id, c.clip);
        EXPECT_DOUBLE_EQ(ClipTimeMap::of(held->clip).shownFrameMiddle(held->clipFrame), c.frame);
    }
    // With nothing after it, the hold freezes the last frame of the clip ending there.
    hold.timelineStartFrame = 60;
    const auto last = ClipTimeMap::heldPicture({media("a", 0, 60, 0), hold}, hold);
    ASSERT_TRUE(last);
    EXPECT_DOUBLE_EQ(ClipTimeMap::of(last->clip).shownFrameMiddle(last->clipFrame), 59.5);
}

} // namespace
} // namespace oryn
