/*
 * Checks ClipQualityAnalyzer's luma, sharpness, exposure verdict and stability against numbers
 * measured by the ffmpeg program, against hand-computed cases and against drawn images. The ffmpeg
 * helpers run a filter over a clip and return one value per frame; the tests look up the same
 * moment in that list by frame time. Most clip tests go from a lavfi source to a file, then
 * through sample() and report(), or through measure() in one call. The later tests cover
 * unreadable input, cancellation, the badge and the JSON form. The fixtures object is shared by
 * the whole file, so a tag has to stay unique to its source.
 */
#include "Core/Engine/Analysis/ClipQualityAnalyzer.h"

#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

/// One value per frame that an ffmpeg filter prints through `metadata=print`.
QList<double> ffmpegFrameValues(const QString& path, const QString& filter, const QString& key)
{
    QProcess process;
    // The null muxer discards the pictures while file=- sends the metadata to stdout, so stdout
    // holds nothing but the printed values. With -nostdin ffmpeg cannot take input from the test's
    // terminal.
    process.start(QStringLiteral("ffmpeg"),
                  {"-nostdin", "-v", "error", "-i", path, "-vf",
                   QStringLiteral("%1,metadata=print:key=%2:file=-").arg(filter, key), "-f", "null", "-"});
    // Waits without a time limit, since the output is read in one go afterwards. If ffmpeg does
    // not start, the result is an empty list, which the callers' size checks or the NaN of mean()
    // turn into a failure.
    process.waitForFinished(-1);
    QList<double> values;
    // The key is escaped because its dots would otherwise match any character. The class takes
    // signs and exponents such as 1.5e-05 but not "nan" or "inf", so a frame printing one of those
    // adds no entry and later entries move down an index.
    const QRegularExpression line(QRegularExpression::escape(key) + QStringLiteral("=([-0-9.e]+)"));
    auto it = line.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext())
        values.append(it.next().captured(1).toDouble());
    return values;
}

/// signalstats' mean Y of each frame, scaled from the video range (16…235) to 0…1.
QList<double> ffmpegLumas(const QString& path)
{
    // A mean Y of 16 becomes 0, 125.5 becomes 0.5 and 235 becomes 1. Nothing is clamped, so a Y
    // outside the video range gives a value outside 0…1.
    QList<double> lumas;
    for (const double y :
         ffmpegFrameValues(path, QStringLiteral("signalstats"), QStringLiteral("lavfi.signalstats.YAVG")))
        lumas.append((y - 16.0) / 219.0);
    return lumas;
}

double mean(const QList<double>& values)
{
    // An empty list gives NaN rather than 0, because every ordered comparison with NaN is false
    // and an EXPECT_GT or EXPECT_LT on it then fails instead of passing by luck.
    double sum = 0;
    for (const double v : values)
        sum += v;
    return values.isEmpty() ? std::nan("") : sum / double(values.size());
}

MediaFixtures& mediaFixtures()
{
    // Built on first use and kept until the program ends, so the tests here share one object over
    // the one cache folder.
    static MediaFixtures fixtures{test::fixtureCacheDir()};
    return fixtures;
}

QString clip(const QString& tag, const QString& source)
{
    return mediaFixtures().lavfiH264(tag, source);
}

// Three flat clips and a grey ramp are compared frame by frame with ffmpeg. The ramp runs across
// the picture from Y 16 towards 235, so its mean sits near the middle and its verdict is normal
// although it holds both dark and bright pixels.
TEST(ClipQualityAnalyzer, MeanLumaOfEachFrameMatchesFfmpegSignalstats)
{
    struct Case {
        const char* tag;
        const char* source;
        ExposureFlag verdict;
    };
    const Case cases[] = {
        {"black", "color=black:s=320x180:r=30:d=4", ExposureFlag::underExposed},
        {"midgrey", "color=gray:s=320x180:r=30:d=4", ExposureFlag::normal},
        {"white", "color=white:s=320x180:r=30:d=4", ExposureFlag::overExposed},
        {"greyramp", "nullsrc=s=320x180:r=30:d=4,format=yuv420p,geq=lum='16+X*219/W':cb=128:cr=128",
         ExposureFlag::normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const QString path = clip(QString::fromLatin1(c.tag), QString::fromLatin1(c.source));
        ASSERT_FALSE(path.isEmpty());
        const QList<double> reference = ffmpegLumas(path);
        // 30 frames a second for 4 s. The exact count matters because the list is indexed by frame
        // number below, and a missing value would pair frames wrongly.
        ASSERT_EQ(reference.size(), 120);
        const auto samples = ClipQualityAnalyzer::sample(path);
        ASSERT_TRUE(samples);
        ASSERT_EQ(samples->frames.size(), 3);
        for (const auto& frame : samples->frames) {
            // Turns a time into a frame number: 1.5 s gives 45. The clamp keeps a time at the very
            // end, 4.0 s giving 120, on the last entry, 119.
            const int index = std::clamp(int(std::lround(frame.time * 30)), 0, int(reference.size()) - 1);
            EXPECT_NEAR(frame.luma, reference[index], 0.02) << "frame at " << frame.time << " s";
        }
        const auto report = ClipQualityAnalyzer::report(QStringLiteral("c1"), *samples);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->exposure, c.verdict);
        EXPECT_EQ(report->id, QStringLiteral("c1"));
        // A flat picture does not change: its brightness is perfectly steady.
        EXPECT_NEAR(report->stability, 1.0, 1e-6);
    }
}

// Feeds made-up frames straight to report(), so the edges are tested without any decoding or
// encoder rounding.
TEST(ClipQualityAnalyzer, VerdictsTurnJustPastTheExposureEdgesAndStabilityFollowsTheVariance)
{
    struct Case {
        QList<double> lumas;
        ExposureFlag verdict;
        double stability;
    };
    // Both exposure edges, 0.18 and 0.82, still count as normal. Stability is 1 − 20 × variance,
    // with the variance divided by the number of frames: 0.4 and 0.6 have mean 0.5 and variance
    // 0.01, giving 0.8. For 0.2, 0.5 and 0.8 the variance is 0.06, which would give −0.2 and is
    // held at 0.
    const Case cases[] = {
        {{0.18}, ExposureFlag::normal, 1.0},     {{0.1799}, ExposureFlag::underExposed, 1.0},
        {{0.82}, ExposureFlag::normal, 1.0},     {{0.8201}, ExposureFlag::overExposed, 1.0},
        {{0.4, 0.6}, ExposureFlag::normal, 0.8}, {{0.2, 0.5, 0.8}, ExposureFlag::normal, 0.0},
    };
    for (const Case& c : cases) {
        ClipQualitySamples samples;
        for (const double l : c.lumas)
            samples.frames.append({0, l, 0.6});
        const auto report = ClipQualityAnalyzer::report(QStringLiteral("c"), samples);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->exposure, c.verdict) << c.lumas.first();
        EXPECT_NEAR(report->stability, c.stability, 1e-9);
        EXPECT_NEAR(report->sharpness, 0.6, 1e-12); // the mean of the frames' sharpness
    }
    // A frame whose numbers are not finite is left out, as one that did not decode.
    ClipQualitySamples broken;
    // Each frame has one bad number, the first its luma and the second its sharpness, and either
    // is enough to drop the frame. Nothing is left, so the outcome is the same as for an empty
    // sample list.
    broken.frames = {{0, std::nan(""), 0.5}, {1, 0.5, std::numeric_limits<double>::infinity()}};
    EXPECT_FALSE(ClipQualityAnalyzer::report(QStringLiteral("c"), broken));
    EXPECT_FALSE(ClipQualityAnalyzer::report(QStringLiteral("c"), ClipQualitySamples{}));
}

// The two scales run in opposite directions: blurdetect grows with blur while sharpness shrinks.
// Only the order is compared, not the values.
TEST(ClipQualityAnalyzer, SharpnessFallsWithBlurInTheOrderOfFfmpegBlurdetect)
{
    const QString card = QStringLiteral("testsrc2=s=320x180:r=30:d=4");
    QList<double> sharpness;
    QList<double> blur;
    for (const int sigma : {0, 1, 2, 4}) {
        SCOPED_TRACE(sigma);
        // Sigma 0 leaves the filter out altogether, so the first clip is the untouched card.
        const QString source = sigma == 0 ? card : card + QStringLiteral(",gblur=sigma=%1").arg(sigma);
        const QString path = clip(QStringLiteral("card_blur%1").arg(sigma), source);
        ASSERT_FALSE(path.isEmpty());
        const auto report = ClipQualityAnalyzer::measure(QStringLiteral("c"), path);
        ASSERT_TRUE(report);
        EXPECT_GT(report->sharpness, 0.0);
        EXPECT_LE(report->sharpness, 1.0);
        sharpness.append(report->sharpness);
        blur.append(mean(ffmpegFrameValues(path, QStringLiteral("blurdetect"), QStringLiteral("lavfi.blur"))));
    }
    // Starts at 1 to compare each step with the one before. The lists are full here, since a
    // failed ASSERT in the loop above leaves the test.
    for (int i = 1; i < sharpness.size(); ++i) {
        EXPECT_LT(sharpness[i], sharpness[i - 1]) << "sigma step " << i;
        EXPECT_GT(blur[i], blur[i - 1]) << "ffmpeg's blur rises where our sharpness falls";
    }
}

// The expected scores leave a gap around 0.3: crisp patterns must pass 0.5 and blurred ones stay
// under 0.25, so a small drift in the measure shows up here before a clip changes sides.
TEST(ClipQualityAnalyzer, SharpPatternsScoreAboveTheSoftThresholdAndTheirBlurredCopiesBelow)
{
    // The readiness check calls a clip soft below 0.3. Each pattern as ffmpeg draws
    // it is crisp; blurred it is not, whatever its contrast or its size.
    const QString checker =
        QStringLiteral("nullsrc=s=%1:r=10:d=1,format=gray,geq=lum='if(mod(floor(X/16)+floor(Y/16),2),"
                       "%2,%3)',format=yuv420p");
    struct Case {
        const char* tag;
        QString source;
        bool sharp;
    };
    // The HD copy is blurred with sigma 16 rather than 4 because it is four times as wide, which
    // keeps the blur the same relative to the picture. The dim checker has only 20 levels between
    // its squares against 219 in the full one, yet must score as sharp.
    const Case cases[] = {
        {"testsrc2", QStringLiteral("testsrc2=s=320x180:r=10:d=1"), true},
        {"testsrc2_hd", QStringLiteral("testsrc2=s=1280x720:r=10:d=1"), true},
        {"smptebars", QStringLiteral("smptebars=s=320x180:r=10:d=1"), true},
        {"checker", checker.arg(QStringLiteral("320x180"), QStringLiteral("235"), QStringLiteral("16")), true},
        {"checker_dim", checker.arg(QStringLiteral("320x180"), QStringLiteral("110"), QStringLiteral("90")), true},
        {"testsrc2_gblur4", QStringLiteral("testsrc2=s=320x180:r=10:d=1,gblur=sigma=4"), false},
        {"testsrc2_hd_gblur16", QStringLiteral("testsrc2=s=1280x720:r=10:d=1,gblur=sigma=16"), false},
        {"smptebars_gblur4", QStringLiteral("smptebars=s=320x180:r=10:d=1,gblur=sigma=4"), false},
        {"checker_boxblur",
         checker.arg(QStringLiteral("320x180"), QStringLiteral("235"), QStringLiteral("16"))
             + QStringLiteral(",boxblur=6:2"),
         false},
        {"checker_dim_gblur4",
         checker.arg(QStringLiteral("320x180"), QStringLiteral("110"), QStringLiteral("90"))
             + QStringLiteral(",gblur=sigma=4"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const QString path = clip(QStringLiteral("sharp_%1").arg(QLatin1String(c.tag)), c.source);
        ASSERT_FALSE(path.isEmpty());
        const auto report = ClipQualityAnalyzer::measure(QStringLiteral("c"), path);
        ASSERT_TRUE(report);
        if (c.sharp)
            EXPECT_GT(report->sharpness, 0.5);
        else
            EXPECT_LT(report->sharpness, 0.25);
    }
}

TEST(ClipQualityAnalyzer, SharpnessIgnoresContrastAndSizeAndLeavesFlatPicturesUnjudged)
{
    // A checkerboard of two greys whose squares are a fortieth of the width.
    const auto stripes = [](QSize size, int dark, int light) {
        QImage image(size, QImage::Format_RGB32);
        // Tying the square to the width makes every size show the same picture: 8 pixels at 320,
        // 32 at 1280. The floor of 2 applies to the 40-pixel image below, where a fortieth would
        // be a single pixel.
        const int period = std::max(size.width() / 40, 2);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int v = ((x / period) + (y / period)) % 2 ? light : dark;
                image.setPixel(x, y, qRgb(v, v, v));
            }
        return image;
    };
    const auto crisp = ClipQualityAnalyzer::sharpness(stripes(QSize(320, 180), 0, 255));
    ASSERT_TRUE(crisp);
    EXPECT_GT(*crisp, 0.55);
    struct Case {
        const char* name;
        QImage image;
    };
    // Each image differs from the reference in one respect only, contrast or size, so a score more
    // than 0.05 away points to that one dependence.
    const Case same[] = {
        {"low contrast", stripes(QSize(320, 180), 120, 136)},
        {"four times the size", stripes(QSize(1280, 720), 0, 255)},
        {"twice the size", stripes(QSize(640, 360), 0, 255)},
    };
    for (const Case& c : same) {
        const auto s = ClipQualityAnalyzer::sharpness(c.image);
        ASSERT_TRUE(s) << c.name;
        EXPECT_NEAR(*s, *crisp, 0.05) << c.name;
    }
    // Scaled up eightfold the same stripes' edges spread over many pixels: soft.
    const QImage blurry =
        stripes(QSize(40, 22), 0, 255).scaled(320, 180, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto soft = ClipQualityAnalyzer::sharpness(blurry);
    ASSERT_TRUE(soft);
    EXPECT_LT(*soft, 0.3);

    QImage flat(320, 180, QImage::Format_RGB32);
    flat.fill(qRgb(90, 140, 200));
    // A flat picture has no edges to judge, so the answer is nullopt and not 0, which would read
    // as blurred. A null image gets the same answer.
    EXPECT_EQ(ClipQualityAnalyzer::sharpness(flat), std::nullopt);
    EXPECT_EQ(ClipQualityAnalyzer::sharpness(QImage()), std::nullopt);
    // A clip of nothing but flat frames is neither sharp nor soft.
    ClipQualitySamples samples;
    // When no frame has a sharpness, the report falls back to the middle value 0.5.
    samples.frames = {{0, 0.5, std::nullopt}, {1, 0.5, std::nullopt}};
    const auto report = ClipQualityAnalyzer::report(QStringLiteral("c"), samples);
    ASSERT_TRUE(report);
    EXPECT_DOUBLE_EQ(report->sharpness, 0.5);
    // Frames with detail decide; a flat one among them does not pull the mean.
    samples.frames.append({2, 0.5, 0.9});
    // The two flat frames are skipped rather than counted as 0.5 or 0; counting them as 0.5 would
    // give about 0.63.
    EXPECT_DOUBLE_EQ(ClipQualityAnalyzer::report(QStringLiteral("c"), samples)->sharpness, 0.9);
}

TEST(ClipQualityAnalyzer, AFadeGivesTheStabilityOfItsThreeFramesBrightness)
{
    // Black towards white over 40 s, cut after 10: the three frames sit about a
    // tenth of the way apart in brightness.
    const QString path =
        clip(QStringLiteral("slowfade"), QStringLiteral("color=white:s=320x180:r=30:d=10,fade=t=in:st=0:d=40"));
    ASSERT_FALSE(path.isEmpty());
    const QList<double> reference = ffmpegLumas(path);
    ASSERT_EQ(reference.size(), 300);
    const auto samples = ClipQualityAnalyzer::sample(path);
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->frames.size(), 3);
    QList<double> expected;
    for (const auto& frame : samples->frames)
        expected.append(reference[std::clamp(int(std::lround(frame.time * 30)), 0, 299)]);
    // Recomputes the expected stability from ffmpeg's lumas at the sampled times. Three values a
    // tenth apart have a variance of 0.02 / 3, about 0.0067, so the result should lie near 0.87.
    const double m = mean(expected);
    double variance = 0;
    for (const double l : expected)
        variance += (l - m) * (l - m);
    variance /= 3.0;
    const auto report = ClipQualityAnalyzer::report(QStringLiteral("c"), *samples);
    ASSERT_TRUE(report);
    EXPECT_NEAR(report->stability, std::max(1.0 - 20.0 * variance, 0.0), 0.03);
    // These bounds make sure the fade is really seen: a score at the floor of 0 or close to a
    // steady 1 could agree with the formula and still prove little.
    EXPECT_GT(report->stability, 0.5);
    EXPECT_LT(report->stability, 0.97);
}

TEST(ClipQualityAnalyzer, FilesWithoutADecodablePictureGetNoReport)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.mp4"));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // An analyzer that opened it would hang the test, so the path has to be refused beforehand.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString whole = mediaFixtures().indexedH264Mp4();
    struct Case {
        const char* name;
        QString path;
    };
    // The cases fail at different stages: some paths are not regular files or do not exist, while
    // others exist but yield no picture. All must end in nullopt.
    const Case cases[] = {
        {"audio only", mediaFixtures().longAacTone(3)},
        {"truncated", mediaFixtures().truncatedCopy(whole, 4096)},
        {"no key pictures", mediaFixtures().undecodableStream()},
        {"missing", dir.filePath(QStringLiteral("gone.mp4"))},
        {"empty path", QString()},
        {"a pipe, never opened", fifo},
        {"a folder", dir.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClipQualityAnalyzer::measure(QStringLiteral("c"), c.path), std::nullopt);
    }
    // The whole file measures; so a report needs a picture, not only a readable name.
    EXPECT_TRUE(ClipQualityAnalyzer::measure(QStringLiteral("c"), whole));
}

TEST(ClipQualityAnalyzer, ACancelledRunGivesNoReport)
{
    JobContext job;
    // Cancelled before measure() starts, so the outcome does not depend on timing. The file itself
    // is a good one, as the second half shows, so only the cancellation can explain the missing
    // report.
    job.cancel();
    EXPECT_EQ(ClipQualityAnalyzer::measure(QStringLiteral("c"), mediaFixtures().indexedH264Mp4(), &job), std::nullopt);
    // Through the media pool the same file does measure.
    const auto report = ClipQualityAnalyzer::analyze(QStringLiteral("c9"), mediaFixtures().indexedH264Mp4()).result();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->id, QStringLiteral("c9"));
}

TEST(ClipQualityReport, BadgeFollowsTheMeanOfExposureSharpnessAndStability)
{
    struct Case {
        ExposureFlag exposure;
        double sharpness;
        double stability;
        const char* badge;
    };
    // The score is the mean of three parts, with normal exposure counting as 1: sharpness and
    // stability of 0.625 give 2.25 / 3 = 0.75, and 0.25 with 0.1 gives 1.35 / 3 = 0.45. Both edges
    // belong to the better badge.
    const Case cases[] = {
        {ExposureFlag::normal, 0.5, 0.5, "exclamationmark.circle.fill"}, // 2/3
        {ExposureFlag::normal, 0.000625, 1.0, "exclamationmark.circle.fill"},
        {ExposureFlag::normal, 1.0, 1.0, "checkmark.circle.fill"},
        {ExposureFlag::normal, 0.0, 0.0, "xmark.circle.fill"}, // 1/3
        {ExposureFlag::overExposed, 1.0, 1.0, "checkmark.circle.fill"}, // 0.817
        {ExposureFlag::underExposed, 0.7, 0.7, "exclamationmark.circle.fill"},
        {ExposureFlag::normal, 0.625, 0.625, "checkmark.circle.fill"}, // exactly 0.75
        {ExposureFlag::normal, 0.25, 0.1, "exclamationmark.circle.fill"}, // exactly 0.45
        {ExposureFlag::underExposed, 0.1, 0.1, "xmark.circle.fill"},
    };
    for (const Case& c : cases) {
        ClipQualityReport report;
        report.exposure = c.exposure;
        report.sharpness = c.sharpness;
        report.stability = c.stability;
        EXPECT_EQ(report.badge(), QLatin1String(c.badge)) << report.score();
    }
}

TEST(ClipQualityReport, JsonKeepsTheRawExposureTextsAndNeedsEveryKey)
{
    ClipQualityReport report;
    report.id = QStringLiteral("clip-1");
    report.exposure = ExposureFlag::underExposed;
    report.sharpness = 0.25;
    report.stability = 1;
    const Json json = toJson(report);
    // Comparing the dumped text pins the key order and the spelling of the exposure as well as the
    // values. The whole number 1 is written as 1.0 because the field is floating point.
    EXPECT_EQ(json.dump(), R"({"id":"clip-1","exposure":"Under-exposed","sharpness":0.25,"stability":1.0})");
    ClipQualityReport back;
    ASSERT_TRUE(fromJson(json, back));
    EXPECT_EQ(back, report);
    // The first text has the exposure in the wrong case, the second lacks the stability and the
    // third lacks the id.
    for (const char* broken : {R"({"id":"a","exposure":"normal","sharpness":0.5,"stability":0.5})",
                               R"({"id":"a","exposure":"Normal","sharpness":0.5})",
                               R"({"exposure":"Over-exposed","sharpness":0.5,"stability":0.5})"}) {
        ClipQualityReport out;
        EXPECT_FALSE(fromJson(Json::parse(broken), out)) << broken;
    }
}

} // namespace
} // namespace oryn
