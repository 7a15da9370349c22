#include "App/Editor/ToolbarTimecode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

struct FormatCase {
    qint64 frame;
    double rate;
    const char* text;
};

TEST(ToolbarTimecode, FormatsWithTheRoundedBaseAndNeverWrapsHours)
{
    const FormatCase cases[] = {
        {0, 30, "00:00:00:00"},
        {108000, 30, "01:00:00:00"},
        {315, 30, "00:00:10:15"},
        {-5, 30, "00:00:00:00"},
        {10'800'000, 30, "100:00:00:00"},
        {240, 23.976, "00:00:10:00"},
        {29, 29.97, "00:00:00:29"},
        {30, 29.97, "00:00:01:00"},
        {59, 59.94, "00:00:00:59"},
        {75, 0, "00:01:15:00"},
        {75, 0.4, "00:01:15:00"},
        {50, 25, "00:00:02:00"},
        // A rate that is not a number counts as one frame per second.
        {75, std::nan(""), "00:01:15:00"},
        {std::numeric_limits<qint64>::max(), 30, "85401592933840:31:00:07"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(ToolbarTimecode::format(c.frame, c.rate), QString::fromUtf8(c.text)) << c.frame << " @ " << c.rate;
}

struct ParseCase {
    const char16_t* text;
    double rate;
    std::optional<qint64> parsed;
    std::optional<qint64> committed; ///< the seek a Return makes; none: no seek
};

// The commit rule is part of each row: a parsed frame below 0 seeks to 0, text with
// no value seeks nowhere.
TEST(ToolbarTimecode, ParsesAndCommitsTypedText)
{
    const auto none = std::nullopt;
    const ParseCase cases[] = {
        // seconds:frames, m:s:f, h:m:s:f at 30 (non-drop)
        {u"1:00", 30, 30, 30},
        {u"01:00:00", 30, 1800, 1800},
        {u"01:00:00:00", 30, 108000, 108000},
        {u"00:00:10:15", 30, 315, 315},
        // labels 30 fps cannot have: frames past 29, seconds past 59
        {u"10:45", 30, none, none},
        {u"1 : 00", 30, 30, 30},
        {u"  1:00 \n", 30, 30, 30},
        {u"+2:00", 30, 60, 60},
        {u"a:10", 30, 10, 10},
        {u"1:", 30, 30, 30},
        {u":15", 30, 15, 15},
        {u":", 30, 0, 0},
        {u"0:90:00", 30, none, none},
        {u"-1:00", 30, -30, 0},
        {u"1:\n5", 30, 30, 30},
        {u"1:2:3:4:5", 30, none, none},
        // plain frame numbers
        {u"150", 30, 150, 150},
        {u"1.5", 30, 15, 15},
        {u"-20", 30, 20, 20},
        {u"00;00;01;00", 30, 100, 100},
        // garbage
        {u"", 30, none, none},
        {u"   ", 30, none, none},
        {u"abc", 30, none, none},
        {u"\uFF11\uFF12", 30, none, none},
        {u"1\u00BD", 30, none, none},
        // drop-frame rates use the rounded base: what the display shows reads back
        {u"00:00:10:00", 23.976, 240, 240},
        {u"00:00:01:00", 29.97, 30, 30},
        {u"00:00:01:29", 29.97, 59, 59},
        {u"00:01:00:00", 59.94, 3600, 3600},
        {u"00:00:01:00", 0, 1, 1},
        // out of range: the arithmetic would overflow 64 bits, so no value, never a wrapped frame
        {u"99999999999999:00:00:00", 30, none, none},
        {u"9223372036854775807", 30, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
        {u"9223372036854775808", 30, none, none},
        {u"0:0:0:9223372036854775807", 30, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
        {u"0:0:1:9223372036854775807", 30, none, none},
        // a piece too large for 64 bits counts as 0
        {u"99999999999999999999:5", 30, 5, 5},
        // a rate that is not finite has no base: timecodes give no value, frame numbers still do
        {u"1:00", std::numeric_limits<double>::infinity(), none, none},
        {u"42", std::nan(""), 42, 42},
        {u"1:00", 1e300, none, none},
    };
    for (const ParseCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ToolbarTimecode::parse(text, c.rate), c.parsed) << text.toStdString() << " @ " << c.rate;
        EXPECT_EQ(ToolbarTimecode::commitTarget(text, c.rate), c.committed) << text.toStdString() << " @ " << c.rate;
    }
}

TEST(ToolbarTimecode, EveryShownTimecodeReadsBackAsItsFrame)
{
    for (const double rate : {23.976, 24.0, 25.0, 29.97, 30.0, 50.0, 59.94, 60.0})
        for (const qint64 frame : {0LL, 1LL, 23LL, 29LL, 59LL, 240LL, 1799LL, 107999LL, 2'591'999LL})
            EXPECT_EQ(ToolbarTimecode::parse(ToolbarTimecode::format(frame, rate), rate), frame)
                << frame << " @ " << rate;
}

TEST(ToolbarTimecode, TheBaseIsTheRateRoundedHalfAwayFromZeroAndAtLeastOne)
{
    EXPECT_EQ(ToolbarTimecode::base(23.976), 24);
    EXPECT_EQ(ToolbarTimecode::base(29.97), 30);
    EXPECT_EQ(ToolbarTimecode::base(59.94), 60);
    EXPECT_EQ(ToolbarTimecode::base(24.5), 25);
    EXPECT_EQ(ToolbarTimecode::base(0.4), 1);
    EXPECT_EQ(ToolbarTimecode::base(-30), 1);
    EXPECT_EQ(ToolbarTimecode::base(std::nan("")), std::nullopt);
    EXPECT_EQ(ToolbarTimecode::base(1e300), std::nullopt);
}

} // namespace
} // namespace oryn
