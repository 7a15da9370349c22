#include "TimelineCanvas/PrecisionEditorMath.h"

#include "Core/Models/Timecode.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

namespace P = PrecisionEditorMath;

TEST(PrecisionEditorMath, HandleDragRollsWholeFrames)
{
    const std::pair<double, std::optional<qint64>> cases[] = {
        {7.9, std::nullopt}, {8, 1}, {23.9, 2}, {-15, -1}, {-16, -2}, {0, std::nullopt}, {std::nan(""), std::nullopt},
    };
    for (const auto& [dx, roll] : cases)
        EXPECT_EQ(P::rollDelta(dx), roll) << dx;
}

TEST(PrecisionEditorMath, RulerTicks)
{
    const auto majors = [](const QList<PrecisionRulerTick>& ticks) {
        QStringList out;
        for (const auto& t : ticks)
            if (t.major)
                out << QStringLiteral("%1@%2=%3").arg(t.frame).arg(t.x).arg(t.label.value_or(QStringLiteral("?")));
        return out;
    };
    // Outgoing: frames 100 at the left edge down to 85 at the right.
    const auto out = P::rulerTicks(85, 15, 25, 150, true);
    ASSERT_EQ(out.size(), 16);
    EXPECT_EQ(out.first().frame, 100);
    EXPECT_EQ(out.last().frame, 85);
    EXPECT_EQ(out.last().x, 150);
    EXPECT_EQ(majors(out), QStringList({"100@0=4.0"}));
    EXPECT_EQ(majors(P::rulerTicks(100, 15, 25, 150, false)), QStringList({"100@0=4.0"}));
    EXPECT_EQ(majors(P::rulerTicks(20, 70, 29.97, 70, false)), QStringList({"30@10=1.0", "60@40=2.0", "90@70=3.0"}));
    EXPECT_EQ(majors(P::rulerTicks(-5, 15, 5, 15, true)),
              QStringList({"10@0=2.0", "5@5=1.0", "0@10=0.0", "-5@15=-1.0"}));
    for (const auto& t : P::rulerTicks(0, 4, 0, 40, false))
        EXPECT_TRUE(t.major) << "below 1 fps every tick is a whole second";
    EXPECT_EQ(P::rulerTicks(0, -3, 30, 40, false).size(), 1);
}

// The precision editor's readout counts as the toolbar does: 30 frames a timecode
// second at 29.97, 24 at 23.976.
TEST(FrameTimecode, WholeFramesPerSecond)
{
    const std::tuple<qint64, double, const char*> cases[] = {
        {0, 30, "00:00:00:00"},        {95, 24, "00:00:03:23"},          {90061, 25, "01:00:02:11"},
        {8640005, 24, "100:00:00:05"}, {29, 29.97, "00:00:00:29"},       {30, 29.97, "00:00:01:00"},
        {23, 23.976, "00:00:00:23"},   {1800, 29.97, "00:01:00:00"},     {9000000, 25, "100:00:00:00"},
        {3, 0.5, "00:00:03:00"},       {3, std::nan(""), "00:00:03:00"},
    };
    for (const auto& [frames, fps, text] : cases)
        EXPECT_EQ(Timecode::readout(frames, fps), QString::fromUtf8(text)) << frames << " @ " << fps;
}

} // namespace
} // namespace oryn
