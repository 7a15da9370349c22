/*
 * Checks how frame numbers turn into display text and back, and how a floating-point rate becomes
 * an exact ratio. Clock forms are compared both with literal text and with libavutil, which acts
 * as an independent reference through one helper; the other forms rely on literals. Table tests
 * format one row at a time under a trace naming rate and frame. Round-trip tests then feed
 * formatted text to the parser, so a failure there can come from either direction. The tests share
 * only constant rates and can run in any order.
 */
#include "Core/Models/Timecode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

extern "C" {
#include <libavutil/timecode.h>
}

namespace oryn {
namespace {

// Kept as ratios because the decimal names are rounded: 30000/1001 is 29.97002997..., so a literal
// 29.97 would drift over long positions.
constexpr RationalFrameRate kNtsc30{30000, 1001};
constexpr RationalFrameRate kNtsc60{60000, 1001};
constexpr RationalFrameRate kFilm{24000, 1001};

// libavutil's reading of the same position, as the reference.
std::string avTimecode(RationalFrameRate rate, bool drop, int frame)
{
    AVTimecode tc{};
    // Negative frames appear in the clock table, so the reference has to accept them too.
    int flags = AV_TIMECODE_FLAG_ALLOWNEGATIVE;
    if (drop)
        flags |= AV_TIMECODE_FLAG_DROPFRAME;
    // A start frame of 0 makes the frame passed below an absolute position. The check is EXPECT
    // because the fatal ASSERT form cannot be used in a function that returns a value.
    EXPECT_EQ(av_timecode_init(&tc, AVRational{int(rate.numerator), int(rate.denominator)}, flags, 0, nullptr), 0);
    char buffer[AV_TIMECODE_STR_SIZE];
    // The call returns a pointer into the local buffer; converting it to std::string copies the
    // text before the buffer goes out of scope.
    return av_timecode_make_string(&tc, buffer, frame);
}

struct ClockCase {
    RationalFrameRate rate;
    bool drop;
    // An int, as libavutil takes the frame as int; the 64-bit extremes are therefore tested in
    // FormCase rows instead.
    int frame;
    const char* text;
};

TEST(Timecode, ClockFormsMatchLibavutil)
{
    // Drop-frame skips labels, not frames: two per minute at 29.97 and four at 59.94, except in
    // each tenth minute. So 1799 reads 00:00:59;29 and 1800 reads 00:01:00;02. Ten minutes take
    // 18000 - 9 * 2 = 17982 frames. Without dropping, 107892 / 30 is 3596 seconds and 12 frames,
    // hence 00:59:56:12. Hours do not wrap at 24.
    const ClockCase cases[] = {
        {kNtsc30, true, 0, "00:00:00;00"},       {kNtsc30, true, 1799, "00:00:59;29"},
        {kNtsc30, true, 1800, "00:01:00;02"},    {kNtsc30, true, 3597, "00:01:59;29"},
        {kNtsc30, true, 17982, "00:10:00;00"},   {kNtsc30, true, 17983, "00:10:00;01"},
        {kNtsc30, true, 107892, "01:00:00;00"},  {kNtsc60, true, 3599, "00:00:59;59"},
        {kNtsc60, true, 3600, "00:01:00;04"},    {kNtsc60, true, 35964, "00:10:00;00"},
        {kNtsc60, true, 215784, "01:00:00;00"},  {kNtsc30, false, 1800, "00:01:00:00"},
        {kNtsc30, false, 107892, "00:59:56:12"}, {kFilm, false, 1800, "00:01:15:00"},
        {kFilm, false, 86400, "01:00:00:00"},    {{25, 1}, false, 1799, "00:01:11:24"},
        {{25, 1}, false, 90000, "01:00:00:00"},  {{30, 1}, false, 10'800'000, "100:00:00:00"},
        {{30, 1}, false, -1, "-00:00:00:01"},    {{30, 1}, false, -31, "-00:00:01:01"},
        {{24, 1}, false, -1800, "-00:01:15:00"},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate.label().toStdString() << (c.drop ? " DF " : " NDF ") << c.frame);
        const TimecodeFormat form = c.drop ? TimecodeFormat::hmsfDrop : TimecodeFormat::hmsf;
        const QString ours = Timecode::format(c.frame, form, c.rate);
        EXPECT_EQ(ours.toStdString(), c.text);
        // The literal pins the expected text, and this second check shows that the literal itself
        // agrees with libavutil.
        EXPECT_EQ(ours.toStdString(), avTimecode(c.rate, c.drop, c.frame));
    }
}

TEST(Timecode, NegativeDropFrameIsTheSignedMagnitude)
{
    // A negative position reads as the distance before zero, counted like a positive one.
    for (const int frame : {1, 1800, 17982, 107892}) {
        for (const RationalFrameRate rate : {kNtsc30, kNtsc60}) {
            // The reference is asked for the positive frame and the sign is added here. Frame
            // -1800 at 29.97 must therefore read -00:01:00;02, with the same skipped labels as
            // 1800.
            EXPECT_EQ(Timecode::format(-frame, TimecodeFormat::hmsfDrop, rate).toStdString(),
                      "-" + avTimecode(rate, true, frame));
        }
    }
}

struct FormCase {
    // 64-bit, so that rows can hold both ends of the qint64 range.
    qint64 frame;
    RationalFrameRate rate;
    TimecodeFormat format;
    const char* text;
};

TEST(Timecode, OtherFormsUseTheExactRate)
{
    // Feet hold 16 frames: 1800 = 112 * 16 + 8 gives 112+08. Milliseconds are cut toward zero,
    // while seconds are rounded to three decimals: frame 1 at 24000/1001 lasts 41.7 ms and reads
    // 41 ms, but 2 frames at 3 fps read 0.667. The sign survives a zero leading part, as in -0+01.
    // The smallest qint64 has no positive counterpart in that type, so its magnitude needs a wider
    // or unsigned one.
    const FormCase cases[] = {
        {1800, {30, 1}, TimecodeFormat::framesOnly, "1800"},
        {1800, {30, 1}, TimecodeFormat::feetFrames, "112+08"},
        {1800, {30, 1}, TimecodeFormat::seconds, "60.000"},
        {1800, {30, 1}, TimecodeFormat::milliseconds, "60000 ms"},
        {1800, {24, 1}, TimecodeFormat::seconds, "75.000"},
        {1800, {24, 1}, TimecodeFormat::milliseconds, "75000 ms"},
        {1800, kNtsc30, TimecodeFormat::seconds, "60.060"},
        {1800, kNtsc30, TimecodeFormat::milliseconds, "60060 ms"},
        {1, kFilm, TimecodeFormat::milliseconds, "41 ms"},
        {0, {30, 1}, TimecodeFormat::feetFrames, "0+00"},
        {0, {30, 1}, TimecodeFormat::seconds, "0.000"},
        {0, {30, 1}, TimecodeFormat::milliseconds, "0 ms"},
        {1, {30, 1}, TimecodeFormat::milliseconds, "33 ms"},
        {2, {30, 1}, TimecodeFormat::milliseconds, "66 ms"},
        {2, {3, 1}, TimecodeFormat::seconds, "0.667"},
        {17, {30, 1}, TimecodeFormat::feetFrames, "1+01"},
        {-1, {30, 1}, TimecodeFormat::framesOnly, "-1"},
        {-1, {30, 1}, TimecodeFormat::feetFrames, "-0+01"},
        {-1, {30, 1}, TimecodeFormat::seconds, "-0.033"},
        {-1, {30, 1}, TimecodeFormat::milliseconds, "-33 ms"},
        // Drop-frame exists only at 29.97 and 59.94; elsewhere it is plain timecode.
        {1799, {25, 1}, TimecodeFormat::hmsfDrop, "00:01:11:24"},
        {1800, {30, 1}, TimecodeFormat::hmsfDrop, "00:01:00:00"},
        // Extremes: no overflow anywhere.
        {std::numeric_limits<qint64>::max(), {30, 1}, TimecodeFormat::framesOnly, "9223372036854775807"},
        {std::numeric_limits<qint64>::min(), {30, 1}, TimecodeFormat::framesOnly, "-9223372036854775808"},
        {std::numeric_limits<qint64>::max(), {30, 1}, TimecodeFormat::milliseconds, "307445734561825860233 ms"},
        {std::numeric_limits<qint64>::max(), {30, 1}, TimecodeFormat::seconds, "307445734561825860.233"},
        {std::numeric_limits<qint64>::min(), {30, 1}, TimecodeFormat::hmsf, "-85401592933840:31:00:08"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " @ " << c.rate.label().toStdString() << " "
                                        << rawValue(c.format).toStdString());
        EXPECT_EQ(Timecode::format(c.frame, c.format, c.rate).toStdString(), c.text);
    }
}

TEST(Timecode, RatesAreNeverTruncated)
{
    struct RateCase {
        double fps;
        RationalFrameRate exact;
        // Whole number of frame labels per timecode second: the rate rounded to nearest, so 29.97
        // counts to 30 and 12.5 counts to 13.
        qint64 base;
        bool drop;
    };
    // Both 23.976 and the shorter 23.98 must land on 24000/1001. NaN, infinity, zero and negative
    // rates fall back to 30/1, and a huge finite rate is capped at kMaxTerm / 1000 over 1.
    const RateCase cases[] = {
        {23.976, kFilm, 24, false},
        {23.98, kFilm, 24, false},
        {29.97, kNtsc30, 30, true},
        {59.94, kNtsc60, 60, true},
        {25.0, {25, 1}, 25, false},
        {30.0, {30, 1}, 30, false},
        {12.5, {25, 2}, 13, false},
        {std::nan(""), {30, 1}, 30, false},
        {INFINITY, {30, 1}, 30, false},
        {-24.0, {30, 1}, 30, false},
        {0.0, {30, 1}, 30, false},
        {1e300, {RationalFrameRate::kMaxTerm / 1000, 1}, RationalFrameRate::kMaxTerm / 1000, false},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.fps);
        const RationalFrameRate r = RationalFrameRate::fromFramesPerSecond(c.fps);
        EXPECT_EQ(r, c.exact);
        EXPECT_EQ(r.timecodeBase(), c.base);
        EXPECT_EQ(r.supportsDropFrame(), c.drop);
    }
    // A broken hand-made ratio behaves as 30/1 instead of dividing by zero.
    EXPECT_EQ(Timecode::format(90, TimecodeFormat::hmsf, RationalFrameRate{0, 0}), QStringLiteral("00:00:03:00"));
    EXPECT_EQ(Timecode::format(90, TimecodeFormat::seconds, RationalFrameRate{-5, 1}), QStringLiteral("3.000"));
    // The list of offered forms has to follow the rate, since drop-frame text at 25 fps is just
    // plain timecode.
    EXPECT_FALSE(Timecode::offeredFormats(RationalFrameRate{25, 1}).contains(TimecodeFormat::hmsfDrop));
    EXPECT_TRUE(Timecode::offeredFormats(kNtsc60).contains(TimecodeFormat::hmsfDrop));
}

TEST(Timecode, EveryFrameOfAnHourReadsBack)
{
    const RationalFrameRate rates[] = {kFilm, {24, 1}, {25, 1}, kNtsc30, {30, 1}, {50, 1}, kNtsc60, {60, 1}};
    for (const RationalFrameRate rate : rates) {
        // One hour of wall-clock time, plus the frames before zero that a pre-roll shows.
        const qint64 hour = 3600 * rate.numerator / rate.denominator + 1;
        for (const TimecodeFormat form : Timecode::offeredFormats(rate)) {
            qint64 mismatches = 0;
            qint64 firstBad = 0;
            // Starts two timecode seconds below zero, for example at -60 for a base of 30, so the
            // sign change is crossed as well.
            for (qint64 frame = -rate.timecodeBase() * 2; frame <= hour; ++frame) {
                const auto back = Timecode::parse(Timecode::format(frame, form, rate), form, rate);
                // An empty parse result also differs from the frame, so refused text counts as a
                // mismatch. Only the first bad frame is kept, and one check after the loop reports
                // it instead of one failure per frame.
                if (back != frame && mismatches++ == 0)
                    firstBad = frame;
            }
            EXPECT_EQ(mismatches, 0) << rate.label().toStdString() << " " << rawValue(form).toStdString()
                                     << " first at frame " << firstBad;
        }
    }
}

TEST(Timecode, ExtremesReadBack)
{
    for (const qint64 frame : {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}) {
        for (const TimecodeFormat form :
             {TimecodeFormat::hmsf, TimecodeFormat::hmsfDrop, TimecodeFormat::framesOnly, TimecodeFormat::feetFrames}) {
            EXPECT_EQ(Timecode::parse(Timecode::format(frame, form, kNtsc30), form, kNtsc30), frame)
                << rawValue(form).toStdString();
        }
    }
}

TEST(Timecode, ParserRefusesMalformedText)
{
    struct BadCase {
        const char16_t* text;
        TimecodeFormat format;
        RationalFrameRate rate;
    };
    // Each clock field has its own limit: minutes and seconds stop at 59, frames at base - 1, and
    // feet frames at 15. At 59.94 the labels 0 to 3 are skipped, so ;03 in minute 1 names no
    // frame. Seconds take at most three decimals, and a wrong unit suffix is refused rather than
    // ignored.
    const BadCase cases[] = {
        {u"", TimecodeFormat::hmsf, {30, 1}},
        {u"-", TimecodeFormat::framesOnly, {30, 1}},
        {u"abc", TimecodeFormat::framesOnly, {30, 1}},
        {u"1:2", TimecodeFormat::hmsf, {30, 1}},
        {u"00:60:00:00", TimecodeFormat::hmsf, {30, 1}},
        {u"00:00:60:00", TimecodeFormat::hmsf, {30, 1}},
        {u"00:00:00:30", TimecodeFormat::hmsf, {30, 1}},
        {u"00:00:00:00:00", TimecodeFormat::hmsf, {30, 1}},
        // Drop-frame never shows frames 0 and 1 of minute 1.
        {u"00:01:00;00", TimecodeFormat::hmsfDrop, kNtsc30},
        {u"00:01:00;03", TimecodeFormat::hmsfDrop, kNtsc60},
        {u"1+16", TimecodeFormat::feetFrames, {30, 1}},
        {u"1.2345", TimecodeFormat::seconds, {30, 1}},
        {u"12 s", TimecodeFormat::milliseconds, {30, 1}},
        // Beyond the 64-bit range, and far beyond it.
        {u"9223372036854775808", TimecodeFormat::framesOnly, {30, 1}},
        {u"99999999999999999999999999999999:00:00:00", TimecodeFormat::hmsf, {30, 1}},
        {u"99999999999999999999", TimecodeFormat::seconds, {30, 1}},
    };
    for (const BadCase& c : cases) {
        // Converted once, so the same string is parsed and printed on failure.
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(Timecode::parse(text, c.format, c.rate), std::nullopt) << text.toStdString();
    }
    // Surrounding spaces are accepted. The label counts as 60 * 30 + 2 = 1802, less the 2 skipped
    // labels, which gives frame 1800.
    EXPECT_EQ(Timecode::parse(u"  00:01:00;02 ", TimecodeFormat::hmsfDrop, kNtsc30), 1800);
    EXPECT_EQ(Timecode::parse(u"00:10:00;00", TimecodeFormat::hmsfDrop, kNtsc30), 17982);
    EXPECT_EQ(Timecode::parse(u"-9223372036854775808", TimecodeFormat::framesOnly, kNtsc30),
              std::numeric_limits<qint64>::min());
}

} // namespace
} // namespace oryn
