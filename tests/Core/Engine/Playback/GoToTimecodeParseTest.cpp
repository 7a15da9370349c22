#include "Core/Engine/Playback/GoToTimecode.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(GoToTimecodeParse, EveryRuleAndItsEdges)
{
    struct Case {
        QString text;
        double fps;
        qint64 current;
        std::optional<qint64> target;
    };
    const Case cases[] = {
        {QString(), 25, 0, std::nullopt},
        {QStringLiteral("   "), 25, 0, std::nullopt},
        {QStringLiteral("0:01:23:00"), 24, 0, 1992},
        // A timecode second holds the toolbar's 30 frames at 29.97 and 60 at 59.94.
        {QStringLiteral("0:01:23:00"), 29.97, 0, 2490},
        {QStringLiteral("00:59:56:12"), 29.97, 0, 107892},
        {QStringLiteral("0:01:23:00"), 59.94, 0, 4980},
        {QStringLiteral("0:01:23:00"), 23.976, 0, 1992},
        // ";" before the frames is drop-frame where the rate has it, plain elsewhere.
        {QStringLiteral("00:01:00;02"), 29.97, 0, 1800},
        {QStringLiteral("00:10:00;00"), 29.97, 0, 17982},
        {QStringLiteral("00:01:00;00"), 29.97, 0, std::nullopt},
        {QStringLiteral("00:01:00;04"), 59.94, 0, 3600},
        {QStringLiteral("00:01:00;02"), 25, 0, 1502},
        {QStringLiteral("1:00"), 25, 0, 25},
        // Labels the rate cannot have (frames past 24 at 25) give no target.
        {QStringLiteral("00:00:10:50"), 25, 0, std::nullopt},
        {QStringLiteral("1::30"), 25, 0, std::nullopt},
        {QStringLiteral(":1:30:"), 25, 0, std::nullopt},
        {QStringLiteral("1::20"), 25, 0, 45},
        {QStringLiteral(":1:20:"), 25, 0, 45},
        {QStringLiteral("1:2:3:4:5"), 25, 0, std::nullopt},
        {QStringLiteral("-1:30"), 25, 0, std::nullopt},
        {QStringLiteral("-1:20"), 25, 0, 0},
        {QStringLiteral("83.0s"), 25, 0, 2075},
        {QStringLiteral("83.0"), 25, 0, 2075},
        {QStringLiteral("83.0"), 29.97, 0, 2487},
        {QStringLiteral("2490"), 25, 0, 62250},
        {QStringLiteral("83S"), 25, 0, std::nullopt},
        {QStringLiteral("+100"), 25, 500, 600},
        {QStringLiteral("-25"), 25, 10, 0},
        {QStringLiteral("-1.5s"), 25, 10, 0},
        {QStringLiteral("+1.5s"), 25, 10, 37},
        {QStringLiteral("+2s"), 25, 10, 50},
        {QStringLiteral("\t 12 \u00A0"), 1, 0, 12},
        {QStringLiteral("12\n"), 1, 0, std::nullopt},
        {QStringLiteral("10"), 0, 0, 10},
        {QStringLiteral("10"), -5, 0, 10},
        {QStringLiteral("1:10"), 0.5, 0, std::nullopt},
        {QStringLiteral("1:0"), 0.5, 0, 1},
        // The hint's "frame 2490": an absolute frame, any case, spaces or none.
        {QStringLiteral("frame 2490"), 25, 7, 2490},
        {QStringLiteral("FRAME 2490"), 25, 7, 2490},
        {QStringLiteral("  Frame   12  "), 25, 7, 12},
        {QStringLiteral("frame12"), 25, 7, 12},
        {QStringLiteral("frame"), 25, 7, std::nullopt},
        {QStringLiteral("frame -3"), 25, 7, std::nullopt},
        {QStringLiteral("frame 1.5"), 25, 7, std::nullopt},
        {QStringLiteral("frames 10"), 25, 7, std::nullopt},
        // Out of range: no target, never a wrapped one.
        {QStringLiteral("inf"), 25, 0, std::nullopt},
        {QStringLiteral("nan"), 25, 0, std::nullopt},
        {QStringLiteral("-inf"), 25, 0, std::nullopt},
        {QStringLiteral("1e300"), 25, 0, std::nullopt},
        {QStringLiteral("+1"), 25, std::numeric_limits<qint64>::max(), std::nullopt},
        {QStringLiteral("9223372036854775807:0"), 25, 0, std::nullopt},
        {QStringLiteral("1:9223372036854775807"), 25, 0, std::nullopt},
        {QStringLiteral("99999999999999999999:1"), 25, 0, std::nullopt},
        {QStringLiteral("frame 99999999999999999999"), 25, 0, std::nullopt},
        {QString(10000, u'9'), 25, 0, std::nullopt},
        {QStringLiteral("+") + QString(10000, u'9'), 25, 0, std::nullopt},
        {QStringLiteral("abc"), 25, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoToTimecode::parse(c.text, c.fps, c.current), c.target)
            << c.text.left(40).toStdString() << " @ " << c.fps;
}

TEST(GoToTimecodeParse, ReadoutNamesTheStartOfAnOffset)
{
    EXPECT_EQ(GoToTimecode::readout(QStringLiteral("+100"), 600, 25, 500),
              QStringLiteral("→ frame 600  (00:00:24)  [from 500]"));
    EXPECT_EQ(GoToTimecode::readout(QStringLiteral("-1:30"), 5, 25, 500), QStringLiteral("→ frame 5  (00:00:00)"));
    EXPECT_EQ(GoToTimecode::readout(QStringLiteral("+1.5s"), 37, 25, 10),
              QStringLiteral("→ frame 37  (00:00:01)  [from 10]"));
    EXPECT_EQ(GoToTimecode::readout(QStringLiteral("100:00:00:00"), 9000000, 25, 0),
              QStringLiteral("→ frame 9000000  (100:00:00)"));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// Every label drop-frame counting skips, at both rates that have it, is refused
// with the rule named and moves nothing; the first label kept in each minute, and
// every label of a tenth minute, reads as its frame. The table is generated: each
// minute of two hours, each frame below the first kept one.
TEST(GoToTimecodeParse, EveryImpossibleDropFrameLabelIsRefusedNamingTheRule)
{
    struct Rate {
        double fps;
        int dropped; ///< labels skipped at the start of a minute
        int base;
    };
    for (const Rate rate : {Rate{29.97, 2, 30}, Rate{59.94, 4, 60}}) {
        SCOPED_TRACE(rate.fps);
        int refused = 0;
        for (int hour = 0; hour < 2; ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
                for (int frame = 0; frame <= rate.dropped; ++frame) {
                    const QString label = QString::asprintf("%02d:%02d:00;%02d", hour, minute, frame);
                    const std::optional<qint64> target = GoToTimecode::parse(label, rate.fps, 77);
                    const std::optional<QString> why = GoToTimecode::refusal(label, rate.fps);
                    const bool skipped = minute % 10 != 0 && frame < rate.dropped;
                    if (skipped) {
                        ++refused;
                        EXPECT_FALSE(target) << label.toStdString() << " names no frame";
                        ASSERT_TRUE(why) << label.toStdString();
                        EXPECT_TRUE(why->contains(QStringLiteral("not divisible by ten"))) << why->toStdString();
                        EXPECT_TRUE(why->contains(label));
                    } else {
                        EXPECT_FALSE(why) << label.toStdString() << ": " << why.value_or(QString()).toStdString();
                        // A kept label: the frames since 00:00:00;00, less the skipped ones.
                        const qint64 minutes = hour * 60 + minute;
                        const qint64 expected =
                            (minutes * 60) * rate.base + frame - rate.dropped * (minutes - minutes / 10);
                        EXPECT_EQ(target, expected) << label.toStdString();
                    }
                }
            }
        }
        EXPECT_EQ(refused, 2 * 54 * rate.dropped);
    }
    // Fields beyond their range are refused too, naming the range.
    for (const auto& [label, fps] : {std::pair{"00:00:00;30", 29.97}, std::pair{"00:00:00;60", 59.94},
                                     std::pair{"00:61:00;02", 29.97}, std::pair{"00:00:75;02", 59.94}}) {
        const QString text = QString::fromLatin1(label);
        EXPECT_FALSE(GoToTimecode::parse(text, fps, 0)) << label;
        const auto why = GoToTimecode::refusal(text, fps);
        ASSERT_TRUE(why) << label;
        EXPECT_TRUE(why->contains(QStringLiteral(" run "))) << why->toStdString();
    }
    // At a rate without drop-frame counting ";" is plain timecode, never refused.
    EXPECT_FALSE(GoToTimecode::refusal(QStringLiteral("00:01:00;00"), 25));
    EXPECT_EQ(GoToTimecode::parse(QStringLiteral("00:01:00;00"), 25, 0), 1500);
}

} // namespace
} // namespace oryn
