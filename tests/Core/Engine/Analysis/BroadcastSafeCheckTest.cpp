// The broadcast-safe check reads decoded code values: its counts agree with
// ffmpeg's signalstats on the same frames, and its edges follow each standard's
// legal range.
#include "Core/Engine/Analysis/BroadcastSafeCheck.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/YCbCrFrame.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace oryn {
namespace {

using test::MediaFixtures;

// One instance serves all tests here, made on first use.
MediaFixtures& fixtures()
{
    static MediaFixtures f{test::fixtureCacheDir()};
    return f;
}

// A uniform frame of one code value per plane.
YCbCrFrame uniform(int y, int cb, int cr, int depth = 8, bool fullRange = false, int w = 16, int h = 8)
{
    // A chroma shift of 1 each way halves both chroma dimensions, so the default 16 × 8 frame has
    // 128 luma samples and 8 × 4 = 32 per chroma plane. Size and shifts must be set before the
    // planes are filled, since chromaWidth() and chromaHeight() depend on them.
    YCbCrFrame f;
    f.width = w;
    f.height = h;
    f.bitDepth = depth;
    f.chromaShiftX = 1;
    f.chromaShiftY = 1;
    f.fullRange = fullRange;
    f.luma.assign(size_t(w) * h, quint16(y));
    f.cb.assign(size_t(f.chromaWidth()) * f.chromaHeight(), quint16(cb));
    f.cr.assign(f.cb.size(), quint16(cr));
    return f;
}

TEST(BroadcastSafeCheck, EachStandardsLegalRangeOnCodeValues)
{
    // The last four flags are all-or-nothing: in a uniform frame either every pixel breaks a rule
    // or none does.
    struct Case {
        BroadcastStandard standard;
        int y, cb, cr, depth;
        bool fullRange;
        bool black, white, saturated, outOfRange;
    };
    using S = BroadcastStandard;
    // Two separate questions are asked of each row. Black, white and saturated follow the level
    // the standard allows, while outOfRange looks at the stored code against the nominal video
    // range, 16 to 235 for luma and 16 to 240 for chroma in 8 bits. So NTSC code 32 is too black,
    // (32 - 16) / 219 = 7.3 %, yet in range, and full-range code 0 is proper black yet out of
    // range.
    const Case cases[] = {
        {S::rec709, 16, 128, 128, 8, false, false, false, false, false}, // legal black is code 16
        {S::rec709, 15, 128, 128, 8, false, true, false, false, true},
        {S::rec709, 235, 128, 128, 8, false, false, false, false, false},
        {S::rec709, 236, 128, 128, 8, false, false, true, false, true}, // a super-white
        {S::rec2020, 64, 512, 512, 10, false, false, false, false, false},
        {S::rec2020, 63, 512, 512, 10, false, true, false, false, true},
        {S::rec2020, 941, 512, 512, 10, false, false, true, false, true},
        {S::ntsc, 32, 128, 128, 8, false, true, false, false, false}, // under the 7.5 % setup
        {S::pal, 33, 128, 128, 8, false, false, false, false, false},
        {S::hdr10, 940, 512, 512, 10, false, false, true, false, false}, // 10,000 nits
        {S::hdr10, 700, 512, 512, 10, false, false, false, false, false}, // about 770 nits
        {S::hdr10, 770, 512, 512, 10, false, false, true, false, false}, // over 1000 nits
        {S::hlg, 940, 512, 512, 10, false, false, false, false, false},
        {S::hlg, 950, 512, 512, 10, false, false, true, false, true},
        {S::rec709, 0, 128, 128, 8, true, false, false, false, true}, // full range: code 0 is black
        {S::rec709, 128, 128, 240, 8, false, false, false, true, false}, // red beyond 105 %
        {S::rec709, 128, 16, 128, 8, false, false, false, true, false},
        {S::rec709, 128, 128, 250, 8, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        const YCbCrFrame frame = uniform(c.y, c.cb, c.cr, c.depth, c.fullRange);
        const BroadcastLevels levels = BroadcastSafeCheck::measure(frame, c.standard);
        const qint64 n = levels.pixels;
        SCOPED_TRACE(testing::Message() << rawValue(c.standard).toStdString() << " Y=" << c.y << " Cb=" << c.cb
                                        << " Cr=" << c.cr);
        // 16 × 8 pixels; this also rules out an empty count, with which the comparisons below
        // would all hold as 0 = 0.
        ASSERT_EQ(n, 128);
        EXPECT_EQ(levels.blackPixels, c.black ? n : 0);
        EXPECT_EQ(levels.whitePixels, c.white ? n : 0);
        EXPECT_EQ(levels.saturatedPixels, c.saturated ? n : 0);
        EXPECT_EQ(levels.outOfRange, c.outOfRange ? n : 0);
        EXPECT_EQ(levels.frames, 1);
    }
}

TEST(BroadcastSafeCheck, IssuesNeedMoreThanATenthOfAPercentOfThePixels)
{
    // 160 × 90 pixels: 14 black ones (0.097 %) raise nothing, 15 (0.104 %) do.
    for (const int blacks : {14, 15, 1440, 14400}) {
        // Mid grey with neutral chroma breaks no rule, so the planted pixels of code 4 are the
        // only ones that can raise an issue.
        YCbCrFrame f = uniform(128, 128, 128, 8, false, 160, 90);
        for (int i = 0; i < blacks; ++i)
            f.luma[size_t(i)] = 4;
        const auto issues = BroadcastSafeCheck::issues(BroadcastSafeCheck::measure(f, BroadcastStandard::rec709),
                                                       BroadcastStandard::rec709);
        SCOPED_TRACE(blacks);
        // 14 / 14400 stays under the limit of 0.1 %, so this round expects an empty list and has
        // nothing more to look at.
        if (blacks == 14) {
            EXPECT_TRUE(issues.isEmpty());
            continue;
        }
        ASSERT_EQ(issues.size(), 1);
        EXPECT_EQ(issues[0].issueType, BroadcastIssue::illegalBlacks);
        EXPECT_EQ(issues[0].pixelsAffected, blacks);
        EXPECT_EQ(issues[0].framesAffected, 1);
        // Severity is ten times the share of pixels, capped at 1: 15 pixels give about 0.0104,
        // 1440 (a tenth) just reach 1.0, and all 14400 stay there.
        EXPECT_NEAR(issues[0].severity, std::min(1.0, 10.0 * blacks / 14400.0), 1e-9);
        // The violation is signed and in percent of the video range: code 4 lies 12 codes under
        // black, about -5.48 %.
        EXPECT_NEAR(issues[0].maxViolationValue, (4 - 16) / 219.0 * 100.0, 1e-4);
    }
}

TEST(BroadcastSafeCheck, ResultsComeInOrderWithTheStandardsAdvice)
{
    // The advice formats its numbers with the default locale, and the expected "1,000" needs a
    // comma for grouping. The default is process-wide, so the end of the test sets it to the C
    // locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Half super-white, half sub-black, all of it far too red.
    YCbCrFrame f = uniform(250, 128, 255, 8, false, 16, 8);
    // Overwrites the first 64 of 128 luma values with code 2; the chroma planes keep Cr 255, so
    // both halves count as oversaturated.
    for (size_t i = 0; i < f.luma.size() / 2; ++i)
        f.luma[i] = 2;
    struct Case {
        BroadcastStandard standard;
        const char* blacks;
        const char* whites;
    };
    const Case cases[] = {
        {BroadcastStandard::rec709, "Lift shadows above IRE 0.", "Limit highlights to 100%."},
        {BroadcastStandard::ntsc, "Lift shadows above IRE 7.5.", "Limit highlights to 100%."},
        {BroadcastStandard::hlg, "Lift shadows above IRE 0.", "Limit highlights to 1,000%."},
        {BroadcastStandard::hdr10, "Lift shadows above IRE 0.", "Limit highlights to 1,000nits."},
    };
    for (const Case& c : cases) {
        const auto issues = BroadcastSafeCheck::issues(BroadcastSafeCheck::measure(f, c.standard), c.standard);
        // The checks below index into the list, so its size has to be right before they run. The
        // order is fixed as blacks, whites, saturation, whichever standard is used.
        ASSERT_EQ(issues.size(), 3) << rawValue(c.standard).toStdString();
        EXPECT_EQ(issues[0].issueType, BroadcastIssue::illegalBlacks);
        EXPECT_EQ(issues[0].recommendation, QString::fromUtf8(c.blacks));
        EXPECT_EQ(issues[1].issueType, BroadcastIssue::illegalWhites);
        EXPECT_EQ(issues[1].recommendation, QString::fromUtf8(c.whites));
        EXPECT_EQ(issues[2].issueType, BroadcastIssue::oversaturated);
        EXPECT_EQ(issues[2].recommendation, QStringLiteral("Reduce saturation or apply broadcast-safe limiter."));
        // Half of the pixels are too white, so 10 × 0.5 = 5 is capped to 1.
        EXPECT_EQ(issues[1].severity, 1.0);
    }
    // The measured frame raises no gamut issue, so its advice is asked for directly.
    EXPECT_EQ(BroadcastSafeCheck::recommendation(BroadcastIssue::gamutViolation, BroadcastStandard::pal),
              QStringLiteral("Apply gamut mapping for PAL (Analog) output."));
    QLocale::setDefault(QLocale::c());
}

// signalstats' values of each frame of `path`, by key.
std::map<QString, QList<double>> signalstats(const QString& path)
{
    QProcess process;
    // The metadata filter prints to standard output through file=-, and the log level keeps other
    // messages down. BRNG, the share of pixels out of range, is only worked out when stat=brng
    // asks for it.
    process.start(QStringLiteral("ffmpeg"),
                  {"-nostdin", "-v", "error", "-i", path, "-vf", "signalstats=stat=brng,metadata=print:file=-", "-f",
                   "null", "-"});
    // -1 waits without a time limit, so the output is complete before it is parsed.
    process.waitForFinished(-1);
    std::map<QString, QList<double>> values;
    const QRegularExpression line(QStringLiteral("lavfi\\.signalstats\\.([A-Z]+)=([-0-9.e]+)"));
    auto it = line.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        // Values are appended in the order of the frames, so index n in each list belongs to frame
        // n.
        values[m.captured(1)].append(m.captured(2).toDouble());
    }
    return values;
}

TEST(BroadcastSafeCheck, CountsEqualSignalstatsOnTheSameDecodedFrames)
{
    // Three kinds of picture: luma and chroma pushed past their limits, a luma ramp that reaches
    // both 0 and 255 and drifts with time, and a card held inside the legal range. The last guards
    // against counting pixels that are legal.
    const struct {
        const char* tag;
        const char* source;
    } sources[] = {
        {"bs_hot2",
         "testsrc2=s=320x180:r=30:d=3,boxblur=2:1,format=yuv420p,lutyuv=y='clip(val*1.3-30,0,255)':"
         "u='clip((val-128)*1.6+128,0,255)'"},
        {"bs_ramp", "nullsrc=s=320x180:r=30:d=3,format=yuv420p,geq=lum='clip(X*300/W-20+T*10,0,255)':cb=128:cr=128"},
        {"bs_legal2",
         "testsrc2=s=320x180:r=30:d=3,boxblur=2:1,format=yuv420p,lutyuv=y='clip(val,16,235)':"
         "u='128+(val-128)*0.6':v='128+(val-128)*0.6'"},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.tag);
        const QString path = fixtures().lavfiH264(QString::fromLatin1(s.tag), QString::fromLatin1(s.source));
        ASSERT_FALSE(path.isEmpty());
        auto stats = signalstats(path);
        // 3 s at 30 frames per second. The loop below reads up to index 89, so a shorter list must
        // stop the test here.
        ASSERT_EQ(stats[QStringLiteral("BRNG")].size(), 90);
        // The zero tolerance set below makes the generator return the very frame asked for; a
        // neighbour would be compared with the wrong frame's statistics.
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator);
        (*generator)->setTolerance(MediaTime::zero(), MediaTime::zero());
        BroadcastLevels sampled;
        for (const int n : {0, 17, 45, 89}) {
            // Asks for the middle of frame n, for example 17.5 / 30 s for frame 17. The planes
            // hold the decoded codes without a conversion to RGB, which would clip the very values
            // being counted.
            auto planes = (*generator)->copyCodeValues(MediaTime::fromSeconds((n + 0.5) / 30.0, 90000));
            ASSERT_TRUE(planes);
            const BroadcastLevels l = BroadcastSafeCheck::measure(*planes, BroadcastStandard::rec709);
            const double pixels = double(l.pixels);
            // BRNG is a fraction, so it is multiplied by the 320 × 180 = 57,600 pixels. The
            // tolerance of half a pixel only absorbs rounding in the printed number: the counts
            // themselves must be equal.
            EXPECT_NEAR(double(l.outOfRange), stats[QStringLiteral("BRNG")][n] * pixels, 0.5) << "frame " << n;
            EXPECT_EQ(l.lowestCode, int(stats[QStringLiteral("YMIN")][n])) << "frame " << n;
            EXPECT_EQ(l.highestCode, int(stats[QStringLiteral("YMAX")][n])) << "frame " << n;
            // signalstats' 10th and 90th percentiles stand below 16 (above 235)
            // exactly when that share of the pixels is illegal black (white).
            const qint64 low = std::llround(pixels * 0.1);
            // For 57,600 pixels the two ranks are 5,760 and 51,840. Fewer than 51,840 pixels that
            // are not too white means that the 90th percentile already falls among the white ones.
            const qint64 high = std::llround(pixels * 0.9);
            EXPECT_EQ(l.blackPixels >= low, stats[QStringLiteral("YLOW")][n] < 16) << "frame " << n;
            EXPECT_EQ(l.pixels - l.whitePixels<high, stats[QStringLiteral("YHIGH")][n]> 235) << "frame " << n;
        }
    }
}

TEST(BroadcastSafeCheck, AClipIsSampledOncePerSecondInsideItsRange)
{
    // Same name and filter as the first source of the test above; keep the two alike.
    const QString path =
        fixtures().lavfiH264(QStringLiteral("bs_hot2"),
                             QStringLiteral("testsrc2=s=320x180:r=30:d=3,boxblur=2:1,format=yuv420p,lutyuv=y='clip("
                                            "val*1.3-30,0,255)':u='clip((val-128)*1.6+128,0,255)'"));
    const auto levels = BroadcastSafeCheck::run(path, 1.0, 2.0, BroadcastStandard::rec709, {}, nullptr);
    ASSERT_TRUE(levels);
    // One sample per second over a length of 2 s gives two frames.
    EXPECT_EQ(levels->frames, 2);
    ASSERT_EQ(levels->frameTimes.size(), 2);
    // The times are positions in the file, not in the clip, so they lie between 1 s and 1 + 2 = 3
    // s. The lower bound has a little slack for rounding of time values.
    for (const double t : levels->frameTimes) {
        EXPECT_GE(t, 1.0 - 1e-6);
        EXPECT_LT(t, 3.0);
    }
    EXPECT_GT(levels->whitePixels, 0);
    EXPECT_GT(levels->blackPixels, 0);
    // Counts are summed over the sampled frames, 2 × 57,600 = 115,200, so shares have to be taken
    // from this total.
    EXPECT_EQ(levels->pixels, 2 * 320 * 180);
    // Four hours would need 14,400 samples at one per second; the cap bounds the work for long
    // clips.
    EXPECT_EQ(BroadcastSafeCheck::sampleTimes(4 * 3600.0).size(), BroadcastSafeCheck::kMaxFrames);
}

TEST(BroadcastSafeCheck, UnreadableFilesGiveNoVerdict)
{
    // The files fail for different reasons: no file, no bytes, a stream that does not decode,
    // impossible dimensions, sound without pictures, and a file cut off after 2000 bytes.
    const QString cases[] = {
        QStringLiteral("/nonexistent/clip.mov"),
        fixtures().zeroByteFile(QStringLiteral("mp4")),
        fixtures().undecodableStream(),
        fixtures().hugeDimensionsAvi(),
        fixtures().sineWav(48000),
        fixtures().truncatedCopy(fixtures().indexedH264Mp4(), 2000),
    };
    for (const QString& path : cases) {
        const auto levels = BroadcastSafeCheck::run(path, 0, 2.0, BroadcastStandard::rec709, {}, nullptr);
        // An error is required here because levels with all counts at 0 would raise no issue and
        // read as a pass.
        ASSERT_FALSE(levels) << path.toStdString();
        EXPECT_EQ(levels.error(), ClipPictureSampler::unreadableMessage());
    }
    // A clip of no length is not measured either.
    EXPECT_FALSE(BroadcastSafeCheck::run(fixtures().indexedH264Mp4(), 0, 0, BroadcastStandard::rec709, {}, nullptr));
}

} // namespace
} // namespace oryn
