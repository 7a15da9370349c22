// Colour match: the photometry and analysis of two frames, the effective analysis,
// and a clip graded by the stored adjustments, measured with ffmpeg's signalstats.
#include "Core/Engine/Analysis/ColorMatchMeasure.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/ColorMatchGradeNode.h"
#include "Core/Engine/Picture/PictureExport.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/SignalStats.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

QImage solid(QRgb colour)
{
    QImage image(16, 9, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(ColorMatch, PhotometryOfAFrame)
{
    // Luma uses the Rec. 709 weights, so pure blue gives 0.0722 and pure red 0.2126. The
    // temperature takes fixed steps by the balance of red and blue: equal channels give 6500, a
    // blue lead of 40 gives 7500 and a red lead of 50 gives 5500. A value of −1 marks a number the
    // case leaves unchecked.
    const struct {
        QRgb colour;
        double luma, saturation, temp;
    } cases[] = {
        {qRgb(0, 0, 0), 0, 0, 6500},         {qRgb(0, 0, 255), 0.0722, 1, 9000},
        {qRgb(255, 0, 0), 0.2126, 1, 4000},  {qRgb(128, 128, 128), 128 / 255.0, 0, 6500},
        {qRgb(210, 100, 250), -1, -1, 7500}, {qRgb(250, 100, 200), -1, -1, 5500},
    };
    for (const auto& c : cases) {
        const FramePhotometry p = ColorMatchMeasure::photometry(solid(c.colour));
        if (c.luma >= 0) {
            EXPECT_NEAR(p.meanLuma, c.luma, 1e-9);
        }
        if (c.saturation >= 0) {
            EXPECT_NEAR(p.saturation, c.saturation, 1e-9);
        }
        EXPECT_EQ(p.estimatedTemp, c.temp) << qRed(c.colour) << "," << qGreen(c.colour) << "," << qBlue(c.colour);
        EXPECT_EQ(p.confidence, 0.9);
    }
    // Confidence 0 is the mark of a frame that could not be read; analysis() turns it into an
    // error.
    EXPECT_EQ(ColorMatchMeasure::photometry({}).confidence, 0);
}

TEST(ColorMatch, AnalysisAndEffectiveAnalysis)
{
    // The fields are mean luma, temperature, saturation and confidence. The luma difference of
    // 0.25 is shared out as 0.4 of it to lift, 0.5 to gamma and 0.3 to gain, hence 0.1, 0.125 and
    // 0.075. The temperature falls by 5000, which gives a warmth of −1.
    const FramePhotometry source{0.30, 9000, 0.2, 0.9};
    const FramePhotometry reference{0.55, 4000, 0.5, 0.9};
    const auto a = ColorMatchMeasure::analysis(source, reference);
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->liftAdjust, 0.1);
    EXPECT_DOUBLE_EQ(a->gammaAdjust, 0.125);
    EXPECT_DOUBLE_EQ(a->gainAdjust, 0.075);
    EXPECT_DOUBLE_EQ(a->warmthAdjust, -1.0);
    EXPECT_DOUBLE_EQ(a->saturationScale, 2.0); // capped from 2.5
    // The ratio here would be 0.5 / 0.005 = 100. A source that is almost grey gets the neutral
    // scale 1 rather than the cap of 2, as there is hardly any colour to scale.
    EXPECT_DOUBLE_EQ(ColorMatchMeasure::analysis({0.3, 6500, 0.005, 0.9}, reference)->saturationScale, 1.0);

    // Only warmth is switched on, at half strength, so −1 becomes −0.5. A part that is switched
    // off takes its neutral value: 0 for the adjustments, but 1 for the saturation because it is a
    // factor.
    const auto half = ColorMatchMeasure::effective(*a, 0.5, false, true, false);
    EXPECT_EQ(half.liftAdjust, 0);
    EXPECT_EQ(half.gainAdjust, 0);
    EXPECT_DOUBLE_EQ(half.warmthAdjust, -0.5);
    EXPECT_EQ(half.saturationScale, 1.0);
    ColorMatchAnalysis scaled;
    scaled.saturationScale = 1.6;
    // Strength works on the distance from 1, not on the scale itself: 1 + 0.25 × 0.6 = 1.15.
    // Multiplying 1.6 by 0.25 would give 0.4 and drain the colour.
    EXPECT_NEAR(ColorMatchMeasure::effective(scaled, 0.25, true, true, true).saturationScale, 1.15, 1e-12);

    // A default-constructed photometry counts as a frame that was not read. The message has to
    // name the side that failed, or both.
    const FramePhotometry unread;
    const struct {
        FramePhotometry s, r;
        const char* side;
    } failures[] = {{source, unread, "reference clip"},
                    {unread, reference, "source clip"},
                    {unread, unread, "source and reference clips"}};
    for (const auto& f : failures) {
        const auto failed = ColorMatchMeasure::analysis(f.s, f.r);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error(),
                  QStringLiteral("Could not read a frame from the %1 — check that the file is online "
                                 "and accessible.")
                      .arg(QString::fromLatin1(f.side)));
    }
}

// Files that give no picture, whether sound only, missing or empty, end in confidence 0 instead of
// an error, so callers have to look at the confidence before using the other fields.
TEST(ColorMatch, ReferencesAreStillsOrMoviesAndOthersAreRefused)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    EXPECT_TRUE(ColorMatchMeasure::isStillName(QStringLiteral("/a/REF.JPG")));
    EXPECT_FALSE(ColorMatchMeasure::isStillName(QStringLiteral("/a/ref.mov")));
    EXPECT_FALSE(ColorMatchMeasure::refusal(QStringLiteral("/a/ref.png")));
    EXPECT_GT(ColorMatchMeasure::measure({fixtures.stillJpeg(), 0, 0}).confidence, 0);
    EXPECT_EQ(ColorMatchMeasure::measure({fixtures.sineWav(48000), 0, 0}).confidence, 0);
    EXPECT_EQ(ColorMatchMeasure::measure({QStringLiteral("/nonexistent/a.png"), 0, 0}).confidence, 0);
    EXPECT_EQ(ColorMatchMeasure::measure({fixtures.zeroByteFile(QStringLiteral("mp4")), 0, 0}).confidence, 0);
    // A movie is measured a tenth into the range asked for: the clip's, not the file's.
    const QString path = fixtures.lavfiH264(
        QStringLiteral("cm_dark_light"),
        QStringLiteral("color=c=0x202020:s=160x90:r=30:d=2[a];color=c=0xD0D0D0:s=160x90:r=30:d=2[b];[a][b]concat"));
    EXPECT_LT(ColorMatchMeasure::measure({path, 0, 0}).meanLuma, 0.3);
    // The light part starts at 2 s, so a measurement that ignored the start of the range would see
    // the dark part and fail.
    EXPECT_GT(ColorMatchMeasure::measure({path, 2.0, 2.0}).meanLuma, 0.7);
}

using test::signalstatsMean;

// Runs the whole path: measure two clips, store the analysis as effect parameters, export the
// timeline and measure the exported file. Both clips show the same test card and differ only in
// brightness, so the grade has one clear direction.
TEST(ColorMatch, AnExportedClipMovesTowardTheReferenceAsPredicted)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString source = fixtures.lavfiH264(QStringLiteral("cm_source"),
                                              QStringLiteral("testsrc2=s=320x180:r=30:d=2,eq=brightness=-0.15"));
    const QString reference = fixtures.lavfiH264(QStringLiteral("cm_reference"),
                                                 QStringLiteral("testsrc2=s=320x180:r=30:d=2,eq=brightness=0.1"));
    const auto analysis = ColorMatchMeasure::analysis(ColorMatchMeasure::measure({source, 0, 2}),
                                                      ColorMatchMeasure::measure({reference, 0, 0}));
    ASSERT_TRUE(analysis);
    // The checks below assume that the grade brightens; this stops the test if the measurement saw
    // the clips the other way round.
    ASSERT_GT(analysis->refMeanLuma, analysis->sourceMeanLuma);

    // 60 frames at 30 a second cover the source's 2 s, and the clip below uses all of them.
    const MediaAsset asset = test::movieAsset(QStringLiteral("s"), source, 60, QSize(320, 180));
    QHash<QString, MediaAsset> assets{{asset.id, asset}};
    Clip clip = test::clipAt("c", 0, 60);
    clip.assetId = asset.id;
    Effect match;
    match.id = QStringLiteral("color_match_c");
    match.type = EffectTypeName::colorMatch;
    // The grade reaches the export only through these named parameters, so the keys must match the
    // names the export looks up.
    for (const auto& [key, value] : {std::pair{"liftAdjust", analysis->liftAdjust},
                                     {"gammaAdjust", analysis->gammaAdjust},
                                     {"gainAdjust", analysis->gainAdjust},
                                     {"warmthAdjust", analysis->warmthAdjust},
                                     {"saturationScale", analysis->saturationScale}})
        match.parameters.insert(QString::fromLatin1(key), value);
    clip.editDetails().effects = {match};
    const Timeline timeline = test::timelineOf({clip});
    const QString exported = test::buildDir() + QStringLiteral("/color-match-export.mp4");
    // The returned optional holds an error message, and an empty one means that the export
    // succeeded.
    const auto failed = test::exportPictures(timeline, assets, QSize(320, 180), exported);
    ASSERT_FALSE(failed) << qPrintable(*failed);

    const double before = signalstatsMean(source, "YAVG");
    const double target = signalstatsMean(reference, "YAVG");
    const double after = signalstatsMean(exported, "YAVG");
    // Asks only that the result is nearer to the reference than the source was, since a grade
    // built from a few mean values need not reach it exactly.
    EXPECT_LT(std::abs(after - target), std::abs(before - target)) << before << " → " << after << " toward " << target;
    // The predicted mean: the grade on the decoded source frames, as video-range luma.
    auto generator = VideoFrameGenerator::open(source);
    ASSERT_TRUE(generator);
    double predicted = 0;
    int n = 0;
    // Every sixth frame gives 10 samples, enough for a mean over the clip. Asking for the middle
    // of a frame, such as 6.5 / 30 s, keeps rounding from picking its neighbour.
    for (int frame = 0; frame < 60; frame += 6) {
        auto image = (*generator)->copyImage(MediaTime::fromSeconds((frame + 0.5) / 30.0));
        ASSERT_TRUE(image);
        // Applies the same grade directly, without the timeline or the encoder, so a difference
        // from the export comes from the path in between.
        const QImage graded = ColorMatchGradeNode::apply(*image, *analysis).convertToFormat(QImage::Format_RGB32);
        double sum = 0;
        for (int y = 0; y < graded.height(); ++y)
            for (int x = 0; x < graded.width(); ++x) {
                const QRgb p = graded.pixel(x, y);
                sum += 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            }
        // Converts mean luma from 0…255 to the video range that signalstats reports: 127.5 becomes
        // 16 + 219 × 0.5 = 125.5.
        predicted += 16.0 + 219.0 * sum / (255.0 * graded.width() * graded.height());
        ++n;
    }
    predicted /= n;
    // The tolerance is 2 steps on the 8-bit scale, which leaves room for encoding loss and for the
    // sampled frames standing in for all 60.
    EXPECT_NEAR(after, predicted, 2.0);
}

} // namespace
} // namespace oryn
