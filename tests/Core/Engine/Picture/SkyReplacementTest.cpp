// Sky replacement: the preset catalogue, the detection on generated scenes, the
// store's detection of a clip and the "sky_replacement" stage.
#include "Core/Engine/Analysis/SkyDetection.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/FilmLookNode.h"
#include "Core/Engine/Picture/SkyReplacementNode.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Looks/SkyReplacementStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Vision/SkyDetector.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::MediaFixtures;
using Category = SkyPreset::SkyCategory;

// A generated picture together with its known answer. Scenes with a wavy edge leave the horizon at
// 0, because no single row describes them; they are checked against a function of the column
// instead.
struct Scene {
    QImage picture;
    int horizon = 0; ///< rows above are sky
};

// Interpolates each channel linearly: t = 0 gives `a`, t = 1 gives `b`. Callers keep t within 0
// and 1, as nothing is clamped here.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A smooth sky from `top` to `low` over textured ground from row `horizon` down.
Scene scene(QSize size, int horizon, QColor top, QColor low, QColor ground, int texture)
{
    Scene s{QImage(size, QImage::Format_RGB32), horizon};
    // The fixed seed gives the same ground texture on each run, so the thresholds in the tests
    // always meet the same picture.
    QRandomGenerator random(42);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (y < horizon) {
                s.picture.setPixel(x, y, mix(top, low, double(y) / horizon).rgb());
                continue;
            }
            // Yields whole numbers from -texture to +texture: with 45, one of 91 values from -45
            // to 45. The same offset goes to all three channels, so the ground varies in
            // brightness rather than in hue.
            const int d = int(random.bounded(2 * texture + 1)) - texture;
            s.picture.setPixel(x, y,
                               qRgb(std::clamp(ground.red() + d, 0, 255), std::clamp(ground.green() + d, 0, 255),
                                    std::clamp(ground.blue() + d, 0, 255)));
        }
    return s;
}

// Blue fading to pale blue over the top 70 of 180 rows, with greenish ground below.
Scene daySky()
{
    return scene({320, 180}, 70, QColor(70, 130, 200), QColor(175, 205, 235), QColor(90, 110, 60), 45);
}
// Violet fading to orange over the top 100 rows. The lower sky is not blue at all, so a detector
// that went by blueness would fail on it.
Scene sunset()
{
    return scene({320, 180}, 100, QColor(80, 70, 150), QColor(250, 150, 80), QColor(60, 45, 40), 35);
}

// Enlarges the mask to the picture's size and compares it with a black and white truth built from
// the scene's horizon row. It suits only scenes with a straight horizon.
double iouWithTruth(const QImage& mask, const Scene& s)
{
    const QImage big = mask.scaled(s.picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage truth(s.picture.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < truth.height(); ++y)
        std::fill_n(truth.scanLine(y), truth.width(), uchar(y < s.horizon ? 255 : 0));
    return SkyDetector::overlap(big, truth);
}

// A still of ffmpeg's synthetic test pattern, used as a picture that has no sky in it.
QString testsrc2Png(MediaFixtures& fixtures)
{
    return fixtures.make(u"sky_testsrc2_320x240_v1.png"_s, [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=320x240:r=1", "-frames:v", "1", "-f", "image2", "-vcodec", "png", out});
    });
}

// Covers the preset list, the lookup by category, the store's starting values and a replacement
// handed to a callback.
TEST(SkyReplacement, TheCatalogueAndItsCategories)
{
    const QList<SkyPreset> a = SkyPreset::catalogue(), b = SkyPreset::catalogue();
    ASSERT_EQ(a.size(), 8);
    QSet<QString> ids;
    for (qsizetype i = 0; i < a.size(); ++i) {
        ids.insert(a[i].id);
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].previewColor, b[i].previewColor);
        // Each call to the catalogue makes new ids, so an id identifies a preset only within the
        // list it came from. Name and colour are what stay the same between calls.
        EXPECT_NE(a[i].id, b[i].id);
    }
    EXPECT_EQ(ids.size(), 8);
    JobRegistry jobs;
    SkyReplacementStore store(jobs);
    const auto names = [&](Category c) {
        QStringList out;
        for (const SkyPreset& p : store.presets(c))
            out.append(p.name);
        return out;
    };
    EXPECT_EQ(names(Category::golden), (QStringList{u"Golden Sunset"_s, u"Magic Hour"_s}));
    EXPECT_EQ(names(Category::night), (QStringList{u"Starry Night"_s, u"Blue Hour"_s}));
    EXPECT_TRUE(names(Category::custom).isEmpty());
    EXPECT_EQ(enumFromRaw<Category>("Clear Day"), Category::clear);
    // The raw text has to match exactly: lower case, a shortened form and a trailing space are all
    // refused.
    for (const char* wrong : {"clear day", "clear", "Clear Day "})
        EXPECT_FALSE(enumFromRaw<Category>(wrong).has_value()) << wrong;
    EXPECT_FALSE(store.skyDetected());
    EXPECT_EQ(store.edgeBlend(), 0.5);
    EXPECT_EQ(store.lightingMatch(), 0.8);
    EXPECT_EQ(store.reflectionStrength(), 0.3);
    EXPECT_TRUE(store.depthFade());
    store.setSelectedPreset(store.presets().at(2));
    // The store answers with the same id on repeated calls, so it holds on to one list instead of
    // building a new catalogue each time. Selection by id depends on that.
    EXPECT_EQ(store.selectedPreset()->id, store.presets().at(2).id);
    QList<std::tuple<QString, double, double>> handed;
    store.replace([&](const SkyPreset& p, double e, double l) { handed.append({p.name, e, l}); });
    // Checked straight after the call, with no event loop in between: the callback has to run once
    // and before replace() returns, with the third preset and the default edge blend and lighting
    // match.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.front(), std::make_tuple(u"Overcast Drama"_s, 0.5, 0.8));
    EXPECT_EQ(store.replacementProgress(), 1);
    EXPECT_FALSE(store.isReplacing());
    jobs.shutdown();
}

// Runs the detector on pictures whose answer is known, then passes its measurements to the
// judgement that decides whether there is a sky.
TEST(SkyReplacement, TheSkyOfGeneratedScenesIsFoundAndNoneIndoors)
{
    for (const Scene& s : {daySky(), sunset()}) {
        const SkyDetector::Found found = SkyDetector::find(s.picture);
        EXPECT_GE(iouWithTruth(found.mask, s), 0.9) << s.horizon;
        EXPECT_GT(found.topCoverage, 0.9);
        // The judgement takes one entry per sampled picture in each list; a single still gives
        // lists of one.
        EXPECT_TRUE(SkyDetection::judge({found.topCoverage}, {found.area}, {found.mask}).found);
    }
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString indoor = testsrc2Png(fixtures);
    ASSERT_FALSE(indoor.isEmpty());
    const SkyDetector::Found none = SkyDetector::find(QImage(indoor));
    EXPECT_FALSE(SkyDetection::judge({none.topCoverage}, {none.area}, {none.mask}).found);
    // Odd pictures: one pixel high, one pixel, none.
    for (const QImage& odd : {daySky().picture.copy(0, 0, 320, 1), QImage(1, 1, QImage::Format_RGB32), QImage()}) {
        const SkyDetector::Found f = SkyDetector::find(odd);
        // These two limits also catch NaN, which fails both comparisons, as a share of zero pixels
        // would produce for the empty picture.
        EXPECT_GE(f.topCoverage, 0);
        EXPECT_LE(f.topCoverage, 1);
    }
}

// Runs an event loop until the condition holds, looking again whenever the store reports a change.
// There is no timeout, so the condition must come true together with a changed signal, or the wait
// does not end.
template <class Store>
void waitUntil(Store& store, const std::function<bool()>& done)
{
    // Asks before entering the loop: if the work has already finished, no further signal may come
    // to end the wait.
    if (done())
        return;
    QEventLoop loop;
    // The loop is the connection's context object, so the connection ends with it and the lambda
    // cannot run later with references to dead locals.
    QObject::connect(&store, &Store::changed, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
}

// Runs the store's detection on two real clips, one with sky and one without, and then with no
// clip at all.
TEST(SkyReplacement, DetectionSamplesTheClipOnAWorker)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // The day scene is saved as a still and looped for two seconds at 30 frames per second, which
    // gives the 60 frames the clip below uses.
    const QString dayClip = fixtures.make(u"sky_day_2s_v1.mp4"_s, [](const QString& out) {
        const QString still = out + u".png"_s;
        return daySky().picture.save(still)
            && MediaFixtures::ffmpeg({"-loop", "1", "-i", still, "-t", "2", "-r", "30", "-c:v", "libx264", "-pix_fmt",
                                      "yuv420p", "-f", "mp4", out});
    });
    const QString indoorClip = fixtures.make(u"sky_testsrc2_2s_v1.mp4"_s, [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=320x180:r=30:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", out});
    });
    ASSERT_FALSE(dayClip.isEmpty());
    ASSERT_FALSE(indoorClip.isEmpty());
    JobRegistry jobs;
    struct Case {
        QString path;
        bool found;
    };
    for (const Case& c : {Case{dayClip, true}, Case{indoorClip, false}}) {
        // A new store for each clip, so the result of the first cannot be mistaken for that of the
        // second.
        SkyReplacementStore store(jobs);
        MediaAsset a;
        a.id = u"A"_s;
        a.filePath = c.path;
        Clip clip;
        clip.id = u"c"_s;
        clip.durationFrames = 60;
        clip.sourceOutFrame = 60;
        store.detect(ClipAnalysisSource::of(a, clip, 30));
        // The search has to be marked as running as soon as detect() returns, or the wait below
        // would find it finished and read the state from before the search.
        EXPECT_TRUE(store.isDetecting());
        waitUntil(store, [&] { return !store.isDetecting(); });
        EXPECT_EQ(store.skyDetected(), c.found) << c.path.toStdString();
        if (c.found) {
            EXPECT_GT(store.detectionConfidence(), 0.8);
        }
        // A search that finds no sky says so, rather than reading as before it ran.
        EXPECT_EQ(store.detectionMessage(),
                  c.found ? std::nullopt : std::optional<QString>(SkyReplacementStore::noSkyMessage()));
    }
    SkyReplacementStore store(jobs);
    // Without a clip there is nothing to wait for: the store is idle at once and already carries
    // its message.
    store.detect(std::nullopt);
    EXPECT_FALSE(store.isDetecting());
    EXPECT_EQ(store.detectionMessage(), SkyReplacementStore::noClipMessage());
    jobs.shutdown();
}

// Sky over a dark textured shore, and below it a lake that mirrors everything
// above the shoreline at row `axis`.
Scene lake()
{
    // The horizon stays at row 60, so the mirrored sky in the water does not count as sky in the
    // truth.
    Scene s = scene({320, 180}, 60, QColor(60, 120, 210), QColor(170, 200, 235), QColor(45, 55, 35), 40);
    constexpr int axis = 90;
    // Row y copies row 179 - y: row 90 takes row 89 and row 179 takes row 0. Only rows from 90
    // down are written and only rows above are read, so working in place is sound. The shore
    // appears again in rows 90 to 119 and the sky in rows 120 to 179.
    for (int y = axis; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            s.picture.setPixel(x, y, s.picture.pixel(x, 2 * axis - 1 - y));
    return s;
}

// The mean absolute difference per channel along one row, in 8-bit codes. A row in which red alone
// differs by 6 everywhere gives 2. Both pictures must have the same width and contain the row.
double rowChange(const QImage& a, const QImage& b, int y)
{
    double sum = 0;
    for (int x = 0; x < a.width(); ++x)
        sum += std::abs(qRed(a.pixel(x, y)) - qRed(b.pixel(x, y)))
            + std::abs(qGreen(a.pixel(x, y)) - qGreen(b.pixel(x, y)))
            + std::abs(qBlue(a.pixel(x, y)) - qBlue(b.pixel(x, y)));
    return sum / (3.0 * a.width());
}

// Compares the colour shift with ffmpeg's hue filter on drawn skies, then checks settings that
// must do nothing, and last the shift as part of a full replacement.
TEST(SkyReplacement, TheSkysHueAndSaturationFollowFfmpegsHueFilter)
{
    const SkyPreset cloudy = *SkyPreset::named(u"Partly Cloudy"_s);
    const SkyPreset golden = *SkyPreset::named(u"Golden Sunset"_s);
    QTemporaryDir dir;
    struct Case {
        const SkyPreset* preset;
        double hue, saturation;
    };
    for (const Case& c : {Case{&cloudy, 40, 0.3}, Case{&cloudy, -120, 0}, Case{&golden, 0, -0.5}, Case{&golden, 180, 1},
                          Case{&golden, 75, 0.25}}) {
        const QImage sky = SkyReplacementNode::drawSky(*c.preset, {320, 180}, 120, 3);
        const QString path = dir.filePath(u"sky.png"_s);
        ASSERT_TRUE(sky.save(path));
        // ffmpeg's saturation is a factor with 1 as neutral, while the setting is an offset from
        // 0; -0.5 therefore becomes s=0.5.
        const QImage reference =
            test::ffmpegFrames(path, sky.size(), u"hue=h=%1:s=%2"_s.arg(c.hue).arg(1 + c.saturation)).value(0);
        ASSERT_FALSE(reference.isNull());
        QImage ours = sky;
        SkyReplacementNode::shiftColour(ours, c.hue, c.saturation);
        // 40 dB corresponds to a root mean square error of about 2.5 codes, which leaves room for
        // different rounding in the two calculations.
        EXPECT_GE(test::psnr(ours, reference), 40)
            << c.preset->name.toStdString() << " " << c.hue << " " << c.saturation;
    }
    // Neutral settings, NaN and infinity leave the sky as it was.
    const QImage sky = SkyReplacementNode::drawSky(golden, {64, 36}, 20, 0);
    // A full turn of 360 degrees has to end where it began, and a value that is not finite must
    // not reach the pixels.
    for (const auto& [hue, saturation] : {std::pair{0.0, 0.0}, std::pair{360.0, 0.0}, std::pair{std::nan(""), 0.0},
                                          std::pair{0.0, std::numeric_limits<double>::infinity()}}) {
        QImage same = sky;
        SkyReplacementNode::shiftColour(same, hue, saturation);
        EXPECT_GE(test::psnr(same, sky), 50) << hue << " " << saturation;
    }
    // Through the stage: the new sky's colour is turned, the ground is not.
    const Scene s = daySky();
    const SkyDetector::Found found = SkyDetector::find(s.picture);
    SkyReplacementNode::SkyLayerSettings turned;
    // The lighting match would tint the ground, so it is switched off to let the ground be
    // compared exactly below.
    turned.lightingMatch = 0;
    turned.hueShift = 120;
    const QImage plain = SkyReplacementNode::replace(s.picture, {found.mask}, golden, 0.5, 0, 0);
    const QImage out = SkyReplacementNode::replace(s.picture, {found.mask}, golden, turned, 0);
    // The top 40 rows lie well above the horizon at row 70, so the soft edge plays no part in the
    // comparison.
    QImage expected = plain.copy(0, 0, 320, 40);
    SkyReplacementNode::shiftColour(expected, 120, 0);
    EXPECT_GE(test::psnr(out.copy(0, 0, 320, 40), expected), 45);
    // Compared from 20 rows below the horizon, where the soft edge has ended: the ground must be
    // identical, not merely close.
    EXPECT_EQ(out.copy(0, 90, 320, 90), s.picture.copy(0, 90, 320, 90));
}

// Builds the expected reflection with ffmpeg from the finished sky and the old lake, and compares
// the water with it. Shore and dry ground must stay exactly as they were.
TEST(SkyReplacement, AReflectionMirrorsTheNewSkyWhereTheGroundMirroredTheOld)
{
    const Scene s = lake();
    const SkyPreset sunsetSky = *SkyPreset::named(u"Golden Sunset"_s);
    const SkyDetector::Found found = SkyDetector::find(s.picture);
    // Stops the test here if the sky was not found properly, since the reflection is judged by
    // means of this mask.
    ASSERT_GE(iouWithTruth(found.mask, s), 0.9);
    SkyReplacementNode::SkyLayerSettings settings;
    settings.lightingMatch = 0;
    settings.reflection = 0.6;
    const QImage out = SkyReplacementNode::replace(s.picture, {found.mask}, sunsetSky, settings, 0);
    // The lake's rows that mirrored sky rows 4…49 are ffmpeg's mirror of the new
    // sky laid over the old lake at 60 %.
    QTemporaryDir dir;
    const QString scenePath = dir.filePath(u"scene.png"_s), outPath = dir.filePath(u"out.png"_s);
    ASSERT_TRUE(s.picture.save(scenePath));
    ASSERT_TRUE(out.save(outPath));
    const QString both = dir.filePath(u"both.png"_s);
    // Lake row y mirrors row 179 - y, so rows 130 to 175 show rows 49 to 4. The filter crops those
    // 46 sky rows from the output, flips them and lays them over the same rows of the old lake,
    // with 60 % sky and 40 % lake. Planar RGB keeps the blend free of a conversion to YUV.
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-i", scenePath, "-i", outPath, "-filter_complex",
                                       "[1]crop=320:46:0:4,vflip,format=gbrp[r];[0]crop=320:46:0:130,format=gbrp[l];"
                                       "[r][l]blend=all_mode=normal:all_opacity=0.6,format=rgb24",
                                       "-frames:v", "1", "-y", both}));
    const QImage reference = QImage(both).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), QSize(320, 46));
    EXPECT_GE(test::psnr(out.copy(0, 130, 320, 46), reference), 40);
    // A viewer frame with the reflection and the depth haze, to be looked at.
    const QString gallery = test::buildDir() + u"/ui-gallery"_s;
    QDir().mkpath(gallery);
    SkyReplacementNode::SkyLayerSettings looked = settings;
    looked.depthFade = true;
    looked.lightingMatch = 0.8;
    const QImage shown = SkyReplacementNode::replace(s.picture, {found.mask}, sunsetSky, looked, 0);
    EXPECT_TRUE(shown.scaled(640, 360).save(gallery + u"/frame-sky-lake-reflection.png"_s));
    EXPECT_TRUE(s.picture.scaled(640, 360).save(gallery + u"/frame-sky-lake-before.png"_s));
    // The shore and its own reflection (rows 60…119) are left as they were.
    for (int y = 72; y < 108; ++y)
        EXPECT_EQ(rowChange(out, s.picture, y), 0) << y;
    // Ground that mirrors nothing gets no reflection.
    const Scene day = daySky();
    // At full strength even a faint reflection placed by mistake on the textured ground would show
    // up.
    settings.reflection = 1;
    const QImage dry =
        SkyReplacementNode::replace(day.picture, {SkyDetector::find(day.picture).mask}, sunsetSky, settings, 0);
    for (int y = day.horizon + 12; y < day.picture.height(); ++y)
        ASSERT_EQ(rowChange(dry, day.picture, y), 0) << y;
}

// Draws the same replacement with and without the fade, so that the difference between the two
// pictures is the haze alone.
TEST(SkyReplacement, DepthFadeHazesTheGroundNearTheHorizonLessFurtherDown)
{
    const Scene s = daySky();
    const SkyPreset sunsetSky = *SkyPreset::named(u"Golden Sunset"_s);
    const SkyDetector::Found found = SkyDetector::find(s.picture);
    SkyReplacementNode::SkyLayerSettings settings;
    settings.lightingMatch = 0;
    const QImage off = SkyReplacementNode::replace(s.picture, {found.mask}, sunsetSky, settings, 0);
    settings.depthFade = true;
    const QImage on = SkyReplacementNode::replace(s.picture, {found.mask}, sunsetSky, settings, 0);
    // Starts higher than any possible row change, so the first row is tested against the lower
    // limit only.
    double previous = 1e9;
    // The rows are 82, 90, 100 and 115. Each must be visibly hazed, and less so than the one above
    // it.
    for (const int below : {12, 20, 30, 45}) {
        const double change = rowChange(on, off, s.horizon + below);
        EXPECT_GT(change, 0.5) << below;
        EXPECT_LT(change, previous) << below;
        previous = change;
    }
    // Toward the horizon's warm colour: more red than the green ground had.
    const QRgb before = off.pixel(100, s.horizon + 12), after = on.pixel(100, s.horizon + 12);
    // Red minus green measures the warmth, which a change in brightness shared by both channels
    // leaves alone.
    EXPECT_GT(qRed(after) - qGreen(after), qRed(before) - qGreen(before));
    // The haze has to end completely: from row 145 down the two pictures are identical.
    for (int y = s.horizon + 75; y < s.picture.height(); ++y)
        ASSERT_EQ(rowChange(on, off, y), 0) << y;
}

// Runs the registered stage twice on the lake, first with only the preset given and then with the
// extra settings, and looks for the effect of each in a row of its own.
TEST(SkyReplacement, TheStageReadsReflectionDepthFadeAndColourFromItsEffect)
{
    const Scene s = lake();
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(u"sky_replacement"_s);
    ASSERT_TRUE(node && node->kernel);
    Effect e;
    e.type = EffectTypeName::skyReplacement;
    e.parameters = {{u"preset"_s, CodableValue(u"sunset"_s)},
                    {u"presetName"_s, CodableValue(u"Golden Sunset"_s)},
                    {u"blendOpacity"_s, CodableValue(0.0)}};
    NodeContext context{s.picture.size(), QSizeF(s.picture.size())};
    const QImage plain = node->kernel({s.picture}, registry.sample(e, 0), context);
    e.parameters[u"reflection"_s] = CodableValue(1.0);
    e.parameters[u"depthFade"_s] = CodableValue(1.0); // a flag written as a number
    e.parameters[u"hueShift"_s] = CodableValue(90.0);
    // A NaN among the settings must not spoil the rest; the three checks below still expect the
    // other settings to work.
    e.parameters[u"saturation"_s] = CodableValue(std::nan(""));
    const QImage looked = node->kernel({s.picture}, registry.sample(e, 0), context);
    // Row 150 is water that mirrors sky row 29, row 65 is shore just below the horizon at 60, and
    // row 10 is sky.
    EXPECT_GT(rowChange(looked, plain, 150), 5); // the reflection
    EXPECT_GT(rowChange(looked, plain, 65), 0.5); // the haze on the shore
    EXPECT_GT(rowChange(looked, plain, 10), 5); // the turned sky
}

// Checks the replacement from both sides: the new sky must appear, the ground must stay, and
// without a detected sky or a known preset the picture must come back unchanged.
TEST(SkyReplacement, TheStageReplacesTheSkyAndLeavesTheGround)
{
    const Scene s = daySky();
    const SkyPreset sunsetSky = *SkyPreset::named(u"Golden Sunset"_s);
    const SkyDetector::Found found = SkyDetector::find(s.picture);
    const QImage out = SkyReplacementNode::replace(s.picture, {found.mask}, sunsetSky, 0.5, 0, 0);
    ASSERT_EQ(out.size(), s.picture.size());
    // Below the horizon band (the feather and a reduced pixel), nothing changes.
    for (int y = s.horizon + 12; y < s.picture.height(); ++y)
        for (int x = 0; x < s.picture.width(); ++x)
            ASSERT_EQ(out.pixel(x, y), s.picture.pixel(x, y)) << x << "," << y;
    // The sky is the preset's: warm at the top.
    EXPECT_GT(qRed(out.pixel(160, 2)), 200);
    EXPECT_LT(qBlue(out.pixel(160, 2)), 100);
    // The lighting match tints the ground toward the sky.
    const QImage matched = SkyReplacementNode::replace(s.picture, {found.mask}, sunsetSky, 0.5, 1, 0);
    // This pixel lies 80 rows below the horizon, out of reach of the soft edge, so a shift from
    // blue toward red can only come from the lighting match.
    const QRgb before = s.picture.pixel(100, 150), after = matched.pixel(100, 150);
    EXPECT_GT(qRed(after) - qBlue(after), qRed(before) - qBlue(before));
    // No sky, or a sky that is not a built-in one: the picture untouched.
    QImage indoor(64, 36, QImage::Format_RGB32);
    // One flat red has no sky to find, so even the full lighting match must leave it as it is.
    indoor.fill(qRgb(200, 40, 40));
    EXPECT_EQ(SkyReplacementNode::replace(indoor, {SkyDetector::find(indoor).mask}, sunsetSky, 0.5, 1, 0), indoor);
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(u"sky_replacement"_s);
    ASSERT_TRUE(node && node->kernel);
    Effect e;
    e.type = EffectTypeName::skyReplacement;
    // The name decides here: with one that is not in the catalogue, the stage returns its input.
    e.parameters = {{u"preset"_s, CodableValue(u"any"_s)}, {u"presetName"_s, CodableValue(u"Unknown"_s)}};
    NodeContext context{s.picture.size(), QSizeF(s.picture.size())};
    EXPECT_EQ(node->kernel({s.picture}, registry.sample(e, 0), context), s.picture);
    e.parameters[u"presetName"_s] = CodableValue(u"Starry Night"_s);
    e.parameters[u"intensity"_s] = CodableValue(std::nan(""));
    const QImage night = node->kernel({s.picture}, registry.sample(e, 0), context);
    // The old sky has a blue of about 200 at this pixel, so a dark value shows that the
    // replacement still took place in spite of the NaN intensity.
    EXPECT_LT(qBlue(night.pixel(160, 2)), 100);

    // Viewer frames with the replaced sky and with a film look, to be looked at.
    const QString gallery = test::buildDir() + u"/ui-gallery"_s;
    QDir().mkpath(gallery);
    const SkyPreset cloudy = *SkyPreset::named(u"Partly Cloudy"_s);
    EXPECT_TRUE(SkyReplacementNode::replace(s.picture, {found.mask}, cloudy, 0.5, 0.8, 0)
                    .save(gallery + u"/frame-sky-partly-cloudy.png"_s));
    FilmLookSettings look;
    look.enabled = true;
    look.applyPreset(FilmLookSettings::FilmBase::kodak5207);
    look.vignetteAmount = 0.5;
    NodeContext frame{s.picture.size(), QSizeF(s.picture.size())};
    frame.clipID = u"clip"_s;
    // Draws the film look over the sunset result from above, not over the original scene.
    EXPECT_TRUE(FilmLookNode::draw(out, look, frame).save(gallery + u"/frame-film-look-kodak5207.png"_s));
}

// A sky over textured ground whose horizon waves: row `horizon(x)` and below are
// ground. Column by column the sky is a gradient from `top` to `low`.
Scene wavyScene(QSize size, const std::function<double(int)>& horizon)
{
    Scene s{QImage(size, QImage::Format_RGB32), 0};
    QRandomGenerator random(7);
    const QColor top(70, 130, 200), low(175, 205, 235), ground(90, 110, 60);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Row y is sky while y < edge: with an edge of 90.4 that is rows 0 to 90. An edge of 0
            // gives no sky row, so the division by it below is never reached.
            const double edge = horizon(x);
            if (y < edge) {
                s.picture.setPixel(x, y, mix(top, low, y / edge).rgb());
                continue;
            }
            const int d = int(random.bounded(91)) - 45;
            s.picture.setPixel(x, y,
                               qRgb(std::clamp(ground.red() + d, 0, 255), std::clamp(ground.green() + d, 0, 255),
                                    std::clamp(ground.blue() + d, 0, 255)));
        }
    return s;
}

// The edge refinement written out from its definition, in doubles: box means over
// (2r+1)² windows with the border mirrored (the edge pixel repeated), each window's
// linear fit of the hard mask to the picture's colour, and the mean fit applied.
QImage referenceSoftMask(const QImage& picture, const QImage& hard)
{
    // Radius 3 gives windows of 7 × 7 pixels. Both constants have to agree with the detector's
    // own, or the comparison fails though the method is the same.
    constexpr int r = 3;
    constexpr double eps = 1e-3;
    const int w = hard.width(), h = hard.height();
    // The picture is reduced to the mask's size first, so that each mask value is fitted to one
    // colour.
    const QImage guide =
        picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    using Plane = std::vector<double>;
    const auto at = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    Plane I[3], p(size_t(w) * h);
    for (auto& c : I)
        c.resize(p.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uchar* px = guide.constScanLine(y) + 3 * x;
            for (int c = 0; c < 3; ++c)
                I[c][at(x, y)] = px[c] / 255.0;
            p[at(x, y)] = hard.constScanLine(y)[x] / 255.0;
        }
    // Reflects with the edge pixel repeated: -1 becomes 0, -2 becomes 1, and n becomes n - 1. It
    // reflects once only, so the overshoot, here at most 3, may not exceed the picture's size.
    const auto mirror = [](int i, int n) { return i < 0 ? -i - 1 : i >= n ? 2 * n - i - 1 : i; };
    // Sums all 49 pixels afresh for every position. That is slow, but leaves no running total in
    // which an error could hide.
    const auto mean = [&](const std::function<double(size_t)>& f) {
        Plane out(p.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        sum += f(at(mirror(x + dx, w), mirror(y + dy, h)));
                out[at(x, y)] = sum / ((2 * r + 1) * (2 * r + 1));
            }
        return out;
    };
    Plane meanI[3], meanIp[3], corr[3][3];
    for (int c = 0; c < 3; ++c) {
        meanI[c] = mean([&](size_t i) { return I[c][i]; });
        // Means of products; together with the plain means they give each window's covariances
        // without a second pass over it.
        meanIp[c] = mean([&](size_t i) { return I[c][i] * p[i]; });
        for (int d = 0; d < 3; ++d)
            corr[c][d] = mean([&](size_t i) { return I[c][i] * I[d][i]; });
    }
    const Plane meanP = mean([&](size_t i) { return p[i]; });
    Plane a[3], b(p.size());
    for (auto& c : a)
        c.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        // Solve (covariance of I + eps) · a = covariance of I and p, by elimination.
        double m[3][4];
        for (int c = 0; c < 3; ++c) {
            // Covariance is the mean of the product less the product of the means. In a window of
            // one flat colour it is all zero; eps on the diagonal keeps the system solvable there,
            // and the fit becomes the plain mean of the mask.
            for (int d = 0; d < 3; ++d)
                m[c][d] = corr[c][d][i] - meanI[c][i] * meanI[d][i] + (c == d ? eps : 0);
            m[c][3] = meanIp[c][i] - meanI[c][i] * meanP[i];
        }
        // Each column is cleared in the rows above as well as below the pivot, so every unknown
        // can be read directly from its own row afterwards.
        for (int k = 0; k < 3; ++k) {
            // The largest remaining entry becomes the pivot, which avoids dividing by a value
            // close to zero.
            int pivot = k;
            for (int row = k + 1; row < 3; ++row)
                if (std::abs(m[row][k]) > std::abs(m[pivot][k]))
                    pivot = row;
            std::swap(m[k], m[pivot]);
            for (int row = 0; row < 3; ++row) {
                if (row == k)
                    continue;
                const double f = m[row][k] / m[k][k];
                for (int col = k; col < 4; ++col)
                    m[row][col] -= f * m[k][col];
            }
        }
        // The offset makes the fit pass through the window's means. In a window that is sky
        // throughout, the mask does not vary, so a is 0 and b is 1.
        b[i] = meanP[i];
        for (int c = 0; c < 3; ++c) {
            a[c][i] = m[c][3] / m[c][c];
            b[i] -= a[c][i] * meanI[c][i];
        }
    }
    // Every pixel lies in 49 windows, each with its own fit, and their average is applied to it. A
    // pixel is thereby influenced by mask values up to 6 pixels away, twice the radius.
    const Plane meanB = mean([&](size_t i) { return b[i]; });
    Plane meanA[3];
    for (int c = 0; c < 3; ++c)
        meanA[c] = mean([&](size_t i) { return a[c][i]; });
    QImage out(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double q = meanB[at(x, y)];
            for (int c = 0; c < 3; ++c)
                q += meanA[c][at(x, y)] * I[c][at(x, y)];
            // A linear fit can overshoot at strong contrasts: 1.02 would be code 260 and is held
            // at 255, since a plain cast to a byte would wrap it to 4.
            out.scanLine(y)[x] = uchar(std::clamp(std::lround(q * 255), 0L, 255L));
        }
    return out;
}

// One test picture with its horizon as a function of the mask's column. An empty function marks a
// picture without sky, and the tests branch on that.
struct Framed {
    const char* name;
    Scene scene;
    std::function<double(int)> horizon; ///< in reduced pixels; none for a picture without sky
};

QList<Framed> edgeFrames()
{
    // Swings between rows 76 and 104 and repeats every 160 columns; the slope below runs from row
    // 50 to almost 130.
    const auto wave = [](int x) { return 90 + 14 * std::sin(x * 2 * std::numbers::pi / 160); };
    const auto slope = [](int x) { return 50 + x * 0.25; };
    // Ground from edge to edge: textured, so nothing in it is smooth enough for sky.
    const Scene field = wavyScene({320, 180}, [](int) { return 0.0; });
    const Scene flat = daySky();
    // The mask is half the picture's size, so mask column x asks for picture column 2x and halves
    // the row. The functions capture by value because they outlive this call.
    return {
        {"wavy", wavyScene({320, 180}, wave), [wave](int x) { return wave(2 * x) / 2; }},
        {"sloped", wavyScene({320, 180}, slope), [slope](int x) { return slope(2 * x) / 2; }},
        {"straight", flat, [h = flat.horizon](int) { return h / 2.0; }},
        {"no sky", field, {}},
    };
}

// The reference starts from the detector's own hard mask, so this test judges the refinement
// alone; whether the hard mask is right is left to the next test.
TEST(SkyReplacement, TheSoftEdgeIsTheGuidedFitOfTheHardMaskToThePicture)
{
    for (const Framed& f : edgeFrames()) {
        const SkyDetector::Found found = SkyDetector::find(f.scene.picture);
        ASSERT_EQ(found.hard.size(), found.mask.size()) << f.name;
        const QImage want = referenceSoftMask(f.scene.picture, found.hard);
        int worst = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                worst = std::max(worst, std::abs(int(found.mask.constScanLine(y)[x]) - int(want.constScanLine(y)[x])));
        // Two codes allow for rounding and for lower precision than the doubles used in the
        // reference.
        EXPECT_LE(worst, 2) << f.name;
    }
}

// Walks down each column of both masks: first the hard edge against the known horizon, then the
// soft values against that hard edge.
TEST(SkyReplacement, TheHardMaskFollowsTheHorizonAndTheSoftEdgeStaysNearIt)
{
    // The refinement reaches 6 rows from an edge. The other three leave room for an edge that lies
    // at a different height in the neighbouring columns.
    constexpr int band = 9; // three of the edge window's radii, in reduced pixels
    for (const Framed& f : edgeFrames()) {
        const SkyDetector::Found found = SkyDetector::find(f.scene.picture);
        ASSERT_EQ(found.mask.size(), QSize(160, 90)) << f.name;
        for (int x = 0; x < found.mask.width(); ++x) {
            // The hard mask: sky down to one row per column, ground below it. That
            // row sits on the horizon or a few rows above it, where the ground's
            // texture reaches into the smoothness window, and never below it.
            int edge = 0;
            // Counts the unbroken sky rows from the top; the loop after it makes sure no second
            // patch of sky follows further down.
            while (edge < found.hard.height() && found.hard.constScanLine(edge)[x] == 255)
                ++edge;
            for (int y = edge; y < found.hard.height(); ++y)
                ASSERT_EQ(found.hard.constScanLine(y)[x], 0) << f.name << " " << x << "," << y;
            if (f.horizon) {
                // For the straight horizon at reduced row 35, the edge may lie anywhere from 31 to
                // 36.
                EXPECT_LE(edge, std::ceil(f.horizon(x)) + 1) << f.name << " column " << x;
                EXPECT_GE(edge, f.horizon(x) - 4) << f.name << " column " << x;
            } else {
                EXPECT_EQ(edge, 0) << f.name << " column " << x;
            }
            // The soft mask: all sky deep in the sky, none deep in the ground, and
            // in between only in a band around the hard edge.
            for (int y = 0; y < found.mask.height(); ++y) {
                const int v = found.mask.constScanLine(y)[x];
                // With an edge at 34, rows 0 to 24 must be full and rows 43 to 89 empty; the 18
                // rows between may hold any value here.
                if (y < edge - band) {
                    ASSERT_EQ(v, 255) << f.name << " " << x << "," << y;
                } else if (y >= edge + band) {
                    ASSERT_EQ(v, 0) << f.name << " " << x << "," << y;
                }
            }
        }
        if (!f.horizon) {
            // Exactly zero, not merely small: one stray sky pixel in the textured field would show
            // up.
            EXPECT_EQ(found.area, 0);
            EXPECT_EQ(found.topCoverage, 0);
        }
    }
    // Across a straight horizon the edge falls from sky to ground once: soft (some
    // rows lie strictly between), crossing half-way a single time, and rising again
    // by no more than the ground's texture lends the fit.
    const Scene flat = daySky();
    const QImage mask = SkyDetector::find(flat.picture).mask;
    for (int x = 0; x < mask.width(); ++x) {
        int between = 0, crossings = 0;
        for (int y = 1; y < mask.height(); ++y) {
            // Each row is compared with the one above it, which is why the loop starts at row 1.
            const int v = mask.constScanLine(y)[x], above = mask.constScanLine(y - 1)[x];
            ASSERT_LE(v, above + 10) << x << "," << y;
            between += v > 0 && v < 255;
            // Counts changes of side about the half-way value 128, in either direction, so a dip
            // and a return would count as further crossings.
            crossings += (v >= 128) != (above >= 128);
        }
        EXPECT_GE(between, 3) << x;
        EXPECT_EQ(crossings, 1) << x;
    }
}

} // namespace
} // namespace oryn
