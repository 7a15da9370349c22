// Auto colour: the frame statistics and correction table, the frame taken inside
// the clip's range of a real file, the drawn correction, and the store's runs.
#include "Core/Engine/Analysis/AutoColorAnalysis.h"

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/AutoColorNode.h"
#include "Core/Engine/Picture/PictureExport.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Color/AutoColorStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/SignalStats.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;
using namespace Qt::Literals::StringLiterals;

// A picture of one colour makes every frame statistic that colour's own value with no spread, so
// the expected numbers in these tests can be worked out by hand.
QImage solid(QRgb colour, int w = 16, int h = 9)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The rows that fill this are bare number lists bound by position, so the field order here is part
// of each row: a field moved or added in the middle shifts the numbers after it without any
// compile error.
struct Expected {
    double exposure, temperature, tint, contrast, saturation, shadowLift, highlightRoll, noise, confidence;
    const char* scene;
};

// Uses EXPECT throughout, so one call reports each field that differs instead of stopping at the
// first, and the trace names the row.
void expectResult(const AutoColorResult& r, const Expected& e, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_DOUBLE_EQ(r.exposureShift, e.exposure);
    EXPECT_DOUBLE_EQ(r.temperatureShift, e.temperature);
    EXPECT_DOUBLE_EQ(r.tintShift, e.tint);
    EXPECT_DOUBLE_EQ(r.contrastBoost, e.contrast);
    EXPECT_DOUBLE_EQ(r.saturationBoost, e.saturation);
    EXPECT_DOUBLE_EQ(r.shadowLift, e.shadowLift);
    EXPECT_DOUBLE_EQ(r.highlightRoll, e.highlightRoll);
    EXPECT_DOUBLE_EQ(r.noiseReduction, e.noise);
    // The confidence is compared within 1e-12, where the shifts use EXPECT_DOUBLE_EQ, which allows
    // only the last few bits to differ.
    EXPECT_NEAR(r.confidence, e.confidence, 1e-12);
    EXPECT_EQ(r.sceneType, QString::fromLatin1(e.scene));
}

TEST(AutoColorAnalysis, TheCorrectionsOfKnownFrames)
{
    using M = AutoColorMode;
    // Default metrics stand for "nothing measured"; the end of this test checks that an empty
    // QImage gives exactly this value.
    const AutoColorAnalysis::FrameMetrics none;
    // With nothing measured, what remains is the look itself: Natural still darkens by 0.04 and
    // adds 0.05 saturation, while Neutral leaves just the noise reduction of 0.1. Confidence 0
    // marks both as unmeasured.
    expectResult(AutoColorAnalysis::result(none, M::natural), {-0.04, 0, 0, 0, 0.05, 0.01, 0, 0.1, 0, "balanced"},
                 "no frame, Natural");
    expectResult(AutoColorAnalysis::result(none, M::neutral), {0, 0, 0, 0, 0, 0, 0, 0.1, 0, "balanced"},
                 "no frame, Neutral");
    expectResult(AutoColorAnalysis::result(AutoColorAnalysis::metrics(solid(qRgb(0, 0, 0))), M::natural),
                 {0.96, 0, 0, 0.15, 0.55, 0, 0.19, 0.25, 0.6, "low-key"}, "black");
    // Eight rows instead of the default nine, so that four white rows are exactly half of the
    // picture. Black against white is the widest spread there is: contrast is cut, no noise
    // reduction is asked for and confidence reaches 0.95, against 0.6 for the one-colour frames.
    QImage halves = solid(qRgb(0, 0, 0), 16, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            halves.setPixel(x, y, qRgb(255, 255, 255));
    const AutoColorResult split = AutoColorAnalysis::result(AutoColorAnalysis::metrics(halves), M::natural);
    EXPECT_DOUBLE_EQ(split.contrastBoost, -0.3);
    EXPECT_DOUBLE_EQ(split.noiseReduction, 0);
    EXPECT_DOUBLE_EQ(split.confidence, 0.95);
    EXPECT_EQ(split.sceneType, u"balanced"_s);
    // 128 / 255 is about 0.50, which is neither dark nor bright, so the missing spread alone
    // decides the scene name.
    const auto grey = AutoColorAnalysis::metrics(solid(qRgb(128, 128, 128)));
    EXPECT_EQ(grey.sceneType, u"flat-contrast"_s);
    EXPECT_NEAR(grey.confidence, 0.6, 1e-6);
    EXPECT_DOUBLE_EQ(AutoColorAnalysis::result(grey, M::natural).noiseReduction, 0.25);
    // Red over blue is 200 / 100 = 2.0, past the last bucket edge at 1.3, hence 4000 K. The look
    // matters too: Vibrant asks for 2200 here, while Natural asks for 2500 on the same colour in
    // the drawing test below.
    const auto warm = AutoColorAnalysis::metrics(solid(qRgb(200, 150, 100)));
    EXPECT_EQ(warm.estimatedKelvin, 4000);
    EXPECT_DOUBLE_EQ(AutoColorAnalysis::result(warm, M::vibrant).temperatureShift, 2200);
    // A picture without pixels measures as no frame.
    EXPECT_EQ(AutoColorAnalysis::metrics(QImage()), none);
}

TEST(AutoColorAnalysis, BucketAndSceneEdges)
{
    // Each edge is pinned from both sides, and an edge value belongs to the bucket above it: 0.94
    // is still 7500 K, 0.95 is already 6500 K. A comparison changed from < to <= fails here.
    const struct {
        double ratio, kelvin;
    } buckets[] = {{0.79, 9000}, {0.8, 7500},  {0.94, 7500}, {0.95, 6500}, {1.09, 6500},
                   {1.1, 5500},  {1.29, 5500}, {1.3, 4000},  {4.0, 4000}};
    for (const auto& b : buckets)
        EXPECT_EQ(AutoColorAnalysis::kelvinOfRatio(b.ratio), b.kelvin) << b.ratio;
    // Scenes: luma above 0.7 is high-key, below 0.25 low-key, a spread below 0.08 flat.
    const struct {
        // The greys sit one or two codes around the limits: 180 / 255 = 0.706 and 178 / 255 =
        // 0.698, then 63 / 255 = 0.247 and 64 / 255 = 0.251. All four have no spread, so high-key
        // and low-key must be decided before flatness, or each row would come out as
        // flat-contrast.
        QRgb colour;
        const char* scene;
    } scenes[] = {{qRgb(180, 180, 180), "high-key"},
                  {qRgb(178, 178, 178), "flat-contrast"},
                  {qRgb(63, 63, 63), "low-key"},
                  {qRgb(64, 64, 64), "flat-contrast"}};
    for (const auto& s : scenes)
        EXPECT_EQ(AutoColorAnalysis::metrics(solid(s.colour)).sceneType, QString::fromLatin1(s.scene));
}

TEST(AutoColorAnalysis, TheFrameIsTakenInsideTheClipsRange)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // Two seconds of code 0x20 (32 / 255 = 0.125) followed by two of 0xD0 (208 / 255 = 0.816). The
    // limits of 0.2 and 0.75 below leave room for coding loss but cannot be met by a frame from
    // the wrong half. The store test uses the same name and filter text, so change both together.
    const QString path = fixtures.lavfiH264(
        u"cm_dark_light"_s,
        u"color=c=0x202020:s=160x90:r=30:d=2[a];color=c=0xD0D0D0:s=160x90:r=30:d=2[b];[a][b]concat"_s);
    // The last two arguments are start and length, not start and end: (2.0, 2.0) is the light half
    // from 2 s to 4 s.
    const auto dark = AutoColorAnalysis::measure(path, 0, 2);
    const auto light = AutoColorAnalysis::measure(path, 2.0, 2.0);
    ASSERT_TRUE(dark && light);
    EXPECT_LT(dark->meanLuma, 0.2);
    EXPECT_GT(light->meanLuma, 0.75);
    EXPECT_GT(light->confidence, 0);
    // Files without pictures there are not measured at all.
    for (const QString& bad : {fixtures.sineWav(48000), fixtures.zeroByteFile(u"mp4"_s), fixtures.truncatedMp4(),
                               fixtures.hugeDimensionsAvi(), u"/nonexistent/a.mp4"_s})
        EXPECT_FALSE(AutoColorAnalysis::measure(bad, 0, 2)) << qPrintable(bad);
    // The file itself is readable here, so it is the range that is refused: a length of zero, then
    // a start that is not a number.
    EXPECT_FALSE(AutoColorAnalysis::measure(path, 0, 0));
    EXPECT_FALSE(AutoColorAnalysis::measure(path, std::nan(""), 2));
}

TEST(AutoColorAnalysis, TheDrawnCorrectionMovesTheFrameTowardTheLook)
{
    // The white point along the locus: D65 is about neutral, warm light is red-heavy.
    const auto d65 = AutoColorNode::planckianWhite(6500);
    // Indexes 0 and 2 are the red and blue parts. The black-body curve passes close to D65 at 6500
    // K but not through it, so the tolerance has to allow a small offset.
    EXPECT_NEAR(d65[0], 1.0, 0.06);
    EXPECT_NEAR(d65[2], 1.0, 0.06);
    const auto tungsten = AutoColorNode::planckianWhite(3000);
    EXPECT_GT(tungsten[0], 1.4);
    EXPECT_LT(tungsten[2], 0.6);
    // A gain that is not a number would spread to every pixel multiplied by it, so even a NaN
    // temperature has to give a finite white.
    EXPECT_TRUE(std::isfinite(AutoColorNode::planckianWhite(std::nan(""))[0]));

    // A warm frame's correction brings its red/blue ratio close to neutral.
    const QImage warm = solid(qRgb(200, 150, 100));
    const AutoColorResult r = AutoColorAnalysis::result(AutoColorAnalysis::metrics(warm), AutoColorMode::natural);
    // Everything below rests on this shift, so the test stops if the analysis gives another one.
    ASSERT_EQ(r.temperatureShift, 2500);
    // Only the temperature is passed on; the other four settings stay 0, so the change in the
    // red/blue ratio comes from white balance alone.
    const QImage corrected = AutoColorNode::apply(warm, AutoColorNode::settings(0, r.temperatureShift, 0, 0, 0));
    const QRgb p = corrected.pixel(0, 0);
    // The ratio starts at 2.0, a distance of 1.0 from neutral. The corrected one has to come
    // within a third of that, between about 0.67 and 1.33, so overshooting into blue fails as
    // well.
    const double before = 200.0 / 100.0;
    const double after = double(qRed(p)) / qBlue(p);
    EXPECT_LT(std::abs(after - 1.0), std::abs(before - 1.0) / 3) << qRed(p) << "," << qGreen(p) << "," << qBlue(p);
    // Grey keeps its brightness under a white-balance change.
    const QRgb g =
        AutoColorNode::apply(solid(qRgb(128, 128, 128)), AutoColorNode::settings(0, 2500, 0, 0, 0)).pixel(0, 0);
    // These are the Rec. 709 luma weights. They add up to 1, so an unchanged grey would give
    // exactly 128, and the result may move by no more than 6 codes.
    EXPECT_NEAR(0.2126 * qRed(g) + 0.7152 * qGreen(g) + 0.0722 * qBlue(g), 128, 6);

    // One stop up doubles linear light; a positive tint takes green down; saturation 0 stays neutral.
    const QRgb up = AutoColorNode::apply(solid(qRgb(80, 80, 80)), AutoColorNode::settings(1, 0, 0, 0, 0)).pixel(0, 0);
    // Compared in linear light, since sRGB codes are not proportional to light: code 80 is about
    // 0.080 linear, and twice that encodes to roughly code 111, not 160.
    EXPECT_NEAR(ColorGradeKernel::srgbToLinear(qRed(up) / 255.0f), 2 * ColorGradeKernel::srgbToLinear(80 / 255.0f),
                0.01);
    const QRgb tinted =
        AutoColorNode::apply(solid(qRgb(120, 160, 120)), AutoColorNode::settings(0, 0, 5, 0, 0)).pixel(0, 0);
    // Green starts 160 - 120 = 40 above red, so any value under 40 shows that the tint pulled
    // green down against red.
    EXPECT_LT(qGreen(tinted) - qRed(tinted), 40);
    EXPECT_TRUE(AutoColorNode::settings(0, 0, 0, 0, 0).isIdentity());
    // Numbers that are not finite draw nothing.
    EXPECT_TRUE(AutoColorNode::settings(std::nan(""), std::nan(""), INFINITY, -INFINITY, 0).isIdentity());
}

TEST(AutoColorAnalysis, AnExportedClipCarriesTheStoredCorrection)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // Blue is scaled down most and all three channels are darkened, which makes the card both warm
    // and dark. The two assertions on the shifts confirm that, because the later checks expect the
    // export to be brighter and cooler.
    const QString source =
        fixtures.lavfiH264(u"ac_dark_warm"_s, u"testsrc2=s=1280x720:r=30:d=1,lutrgb=r=val*0.7:g=val*0.6:b=val*0.4"_s);
    const AutoColorResult r =
        *AutoColorAnalysis::measure(source, 0, 1).transform([](const AutoColorAnalysis::FrameMetrics& m) {
            return AutoColorAnalysis::result(m, AutoColorMode::natural);
        });
    ASSERT_GT(r.exposureShift, 0);
    ASSERT_GT(r.temperatureShift, 0);
    const MediaAsset asset = test::movieAsset(u"s"_s, source, 30, QSize(1280, 720));
    // The clip finds its file through this table, so its assetId has to equal the key used here.
    const QHash<QString, MediaAsset> assets{{asset.id, asset}};
    Clip clip = test::clipAt("c", 0, 30);
    clip.assetId = asset.id;
    // The correction travels as named numbers in an effect, the form a stored project clip
    // carries. Strength 1.0 draws it in full, which is what allows the comparison with the plain
    // settings further down.
    Effect correction;
    correction.id = u"auto_color_c"_s;
    correction.type = AutoColorNode::kType;
    for (const auto& [key, value] : {std::pair{"exposureShift", r.exposureShift},
                                     {"temperatureShift", r.temperatureShift},
                                     {"tintShift", r.tintShift},
                                     {"contrastBoost", r.contrastBoost},
                                     {"saturationBoost", r.saturationBoost},
                                     {"strength", 1.0}})
        correction.parameters.insert(QString::fromLatin1(key), value);
    clip.editDetails().effects = {correction};
    const Timeline timeline = test::timelineOf({clip});
    const QString exported = test::buildDir() + u"/auto-color-export.mp4"_s;
    const auto failed = test::exportPictures(timeline, assets, QSize(1280, 720), exported);
    ASSERT_FALSE(failed) << qPrintable(*failed);

    // The export's mean luma is the correction drawn on the decoded frames, as video-range luma.
    auto generator = VideoFrameGenerator::open(source);
    ASSERT_TRUE(generator);
    // The prediction uses the same five shifts but goes around the exporter, so a parameter lost
    // or misread on the way through the effect shows up as a difference in luma.
    const GradeSettings grade =
        AutoColorNode::settings(r.exposureShift, r.temperatureShift, r.tintShift, r.contrastBoost, r.saturationBoost);
    double predicted = 0;
    int n = 0;
    // Six frames, 0 to 25, stand for the whole second. Asking for the middle of a frame, such as
    // 5.5 / 30 s for frame 5, keeps rounding from landing on its neighbour.
    for (int frame = 0; frame < 30; frame += 5) {
        auto image = (*generator)->copyImage(MediaTime::fromSeconds((frame + 0.5) / 30.0));
        ASSERT_TRUE(image);
        // The loop below reads scan lines as QRgb, which needs a format of 32 bits per pixel.
        const QImage graded = AutoColorNode::apply(image->convertToFormat(QImage::Format_RGB32), grade);
        double sum = 0;
        for (int y = 0; y < graded.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(graded.constScanLine(y));
            for (int x = 0; x < graded.width(); ++x)
                sum += 0.2126 * qRed(line[x]) + 0.7152 * qGreen(line[x]) + 0.0722 * qBlue(line[x]);
        }
        // Maps full-range luma to video codes, 0 to 16 and 255 to 235, because YAVG is reported in
        // the coded values of the file.
        predicted += 16.0 + 219.0 * sum / (255.0 * graded.width() * graded.height());
        ++n;
    }
    predicted /= n;
    const double before = test::signalstatsMean(source, "YAVG");
    const double after = test::signalstatsMean(exported, "YAVG");
    // The rise of 4 codes fails if the effect is not drawn at all; the closeness to the prediction
    // then checks the amount, with 2 codes left for coding and for sampling six frames.
    EXPECT_GT(after, before + 4);
    EXPECT_NEAR(after, predicted, 2.0);
    // Cooler: the blue difference rises, the red one falls.
    EXPECT_GT(test::signalstatsMean(exported, "UAVG"), test::signalstatsMean(source, "UAVG"));
    EXPECT_LT(test::signalstatsMean(exported, "VAVG"), test::signalstatsMean(source, "VAVG"));
}

TEST(AutoColorAnalysis, TheStoreMeasuresOnAWorkerWithTheLookPickedMeanwhile)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // Declared outside the block so that it outlives the store: the store is destroyed at the
    // closing brace, and only then are the jobs shut down.
    JobRegistry jobs;
    {
        AutoColorStore store(jobs);
        QSignalSpy changed(&store, &AutoColorStore::changed);
        // No clip means no run: nothing is announced and the store stays idle.
        store.analyze(std::nullopt);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_FALSE(store.isAnalyzing());

        ClipAnalysisSource clip;
        clip.filePath = fixtures.lavfiH264(
            u"cm_dark_light"_s,
            u"color=c=0x202020:s=160x90:r=30:d=2[a];color=c=0xD0D0D0:s=160x90:r=30:d=2[b];[a][b]concat"_s);
        clip.startSeconds = 2;
        clip.durationSeconds = 2;
        store.analyze(clip, 1.0);
        // The running state is set before analyze returns, while the result has to wait for the
        // worker.
        EXPECT_TRUE(store.isAnalyzing());
        EXPECT_FALSE(store.result());
        // Changed while the run is under way, so the finished result must follow the look chosen
        // by then and not the one in force at the start.
        store.setMode(AutoColorMode::filmic);
        // The signal may come for other changes than the end of the run, so the state is tested
        // again after each one. QSignalSpy::wait also turns the event loop, which lets queued
        // deliveries from the worker arrive.
        while (store.isAnalyzing())
            ASSERT_TRUE(changed.wait(600'000));
        ASSERT_TRUE(store.result());
        const auto expected =
            AutoColorAnalysis::result(*AutoColorAnalysis::measure(clip.filePath, 2, 2), AutoColorMode::filmic);
        EXPECT_EQ(*store.result(), expected);
        EXPECT_LT(store.result()->exposureShift, 0); // the light half, brought down to the look
        ASSERT_FALSE(store.previewBefore().isNull());
        // The light half is about code 208 and the dark one about 32, so a value above 180 proves
        // that the preview comes from the clip's own range.
        EXPECT_GT(qGray(store.previewBefore().pixel(4, 4)), 180);
        const QImage after = store.previewAfter();
        ASSERT_FALSE(after.isNull());
        EXPECT_LT(qGray(after.pixel(4, 4)), qGray(store.previewBefore().pixel(4, 4)));
        // At strength 0 the picture after equals the one before, and the change takes effect
        // without another analysis.
        store.setStrength(0);
        EXPECT_EQ(store.previewAfter().pixel(4, 4), store.previewBefore().pixel(4, 4));

        // Picking a look clears the result, also the current one.
        store.pickMode(AutoColorMode::filmic);
        // The look picked was already filmic, so the result is dropped by the act of picking,
        // unlike with setMode above, which left the run going.
        EXPECT_FALSE(store.result());

        // Unreadable pictures: a message and no result.
        ClipAnalysisSource audio;
        audio.filePath = fixtures.sineWav(48000);
        audio.durationSeconds = 1;
        store.analyze(audio);
        while (store.isAnalyzing())
            ASSERT_TRUE(changed.wait(600'000));
        EXPECT_FALSE(store.result());
        EXPECT_EQ(store.errorMessage().value_or(QString()), u"Could not read this clip's pictures."_s);

        // Cancel drops a running analysis.
        store.analyze(clip);
        // Cancelling takes effect at once: the store is idle on the next line, without waiting for
        // a signal.
        store.cancel();
        EXPECT_FALSE(store.isAnalyzing());
        EXPECT_FALSE(store.result());
    }
    jobs.shutdown();
}

} // namespace
} // namespace oryn
