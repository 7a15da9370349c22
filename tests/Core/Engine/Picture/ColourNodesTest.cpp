// The colour pipeline's nodes: the grade's LUT, the LUT stack and the secondaries,
// as the viewer and the export draw them.
#include "Core/Engine/Picture/ColourNodes.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Engine/Picture/RenderClip.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Picture/SecondaryCorrectionKernel.h"
#include "Core/Models/Color/ColorPipelineJson.h"
#include "Core/Models/Color/LUTStack.h"
#include "Core/Models/Color/SecondaryColorCorrection.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Media/LutTransform.h"
#include "support/LutFixtures.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

namespace oryn {
namespace {

namespace fx = test::LutFixtures;
using test::MediaFixtures;

// Two test looks, known to the locator as "test_steep" and "test_warm".
QString looksFolder()
{
    static const QString folder = [] {
        const QString f = test::fixtureCacheDir() + QStringLiteral("/colour_nodes_luts_v1");
        // Made under the fixtures' lock: test programs run in parallel.
        MediaFixtures looks(f);
        looks.make(QStringLiteral("steep.cube"),
                   [](const QString& out) { return fx::writeCube(out, 33, fx::steepLook); });
        looks.make(QStringLiteral("warm.cube"),
                   [](const QString& out) { return fx::writeCube(out, 17, fx::warmLook); });
        LutLocator::addLookup([f](const QString& id) -> std::optional<QString> {
            if (id == u"test_steep")
                return f + u"/steep.cube";
            if (id == u"test_warm")
                return f + u"/warm.cube";
            return std::nullopt;
        });
        return f;
    }();
    return folder;
}

Effect effectOf(EffectType type, EffectValues parameters)
{
    Effect e;
    e.id = type.name() + u"_1";
    e.type = type;
    e.parameters = std::move(parameters);
    return e;
}

Effect grade(double contrast, const QString& lut = {}, double strength = 1)
{
    EffectValues v{{QStringLiteral("contrast"), CodableValue(contrast)}};
    if (!lut.isEmpty()) {
        v.insert(QStringLiteral("lutID"), CodableValue(lut));
        v.insert(QStringLiteral("lutName"), CodableValue(lut));
        v.insert(QStringLiteral("lutStrength"), CodableValue(strength));
    }
    return effectOf(EffectTypeName::colorGrade, v);
}

LUTStackEntry entry(const QString& id, double intensity, bool enabled = true)
{
    return {id + u"_slot", ColorLUT{id, id, std::nullopt, AdvancedLUTFormat::cube, 1.0, true}, enabled, intensity};
}

Effect advanced(const QList<LUTStackEntry>& entries, const QList<SecondaryColorCorrection>& secondaries = {})
{
    return effectOf(EffectTypeName::advancedColorGrade,
                    {{QStringLiteral("lutStack"),
                      CodableValue(*ColorPipelineJson::stackText(LUTStack{QStringLiteral("s"), entries}))},
                     {QStringLiteral("secondaries"), CodableValue(*ColorPipelineJson::secondariesText(secondaries))}});
}

QImage draw(const Effect& effect, const QImage& picture, qint64 frame = 0)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(effect.type);
    EXPECT_TRUE(node && node->kernel);
    return node->kernel({picture}, registry.sample(effect, frame), NodeContext{picture.size(), QSizeF(picture.size())});
}

QImage deep(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGBA64_Premultiplied);
}

// Named before the fixture below, which shares the namespace's name.
QList<std::pair<QString, std::optional<QString>>> looksOfGraph(const RenderGraph& graph)
{
    return ColourNodes::looksOf(graph);
}

class ColourNodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        looksFolder();
        static const QImage frame = fx::testsrc2(320, 180);
        picture = frame;
        ASSERT_FALSE(picture.isNull());
    }
    QImage picture;
};

TEST_F(ColourNodes, AGradeWithoutALutDrawsExactlyAsTheLandedGrade)
{
    for (const QString& lut : {QString(), QStringLiteral("lut_none")}) {
        const Effect g = grade(35, lut);
        EXPECT_EQ(draw(g, picture), ColorGradeProcessor::applyGrade(picture, g)) << lut.toStdString();
    }
    // Strength 0 leaves the LUT out bit for bit.
    EXPECT_EQ(draw(grade(35, QStringLiteral("test_steep"), 0), picture),
              ColorGradeProcessor::applyGrade(picture, grade(35)));
}

TEST_F(ColourNodes, TheGradeComesBeforeItsLut)
{
    const auto steep = LutTransform::open(looksFolder() + u"/steep.cube");
    ASSERT_TRUE(steep);
    QImage gradeThenLut = ColorGradeProcessor::applyGrade(picture, grade(60));
    steep->apply(gradeThenLut);
    QImage lutThenGrade = picture;
    steep->apply(lutThenGrade);
    lutThenGrade = ColorGradeProcessor::applyGrade(lutThenGrade, grade(60));
    const QImage drawn = draw(grade(60, QStringLiteral("test_steep")), picture);
    EXPECT_EQ(drawn, gradeThenLut);
    EXPECT_LT(fx::maxDifference(drawn, picture), 255);
    EXPECT_GT(fx::maxDifference(drawn, lutThenGrade), 10);
}

TEST_F(ColourNodes, AKeyframedLutStrengthRamps)
{
    Effect g = grade(0, QStringLiteral("test_steep"));
    g.keyframes = {Keyframe{QStringLiteral("k0"), QStringLiteral("lutStrength"), 0, CodableValue(0.0)},
                   Keyframe{QStringLiteral("k1"), QStringLiteral("lutStrength"), 10, CodableValue(1.0)}};
    const QImage full = draw(grade(0, QStringLiteral("test_steep")), picture);
    EXPECT_EQ(draw(g, picture, 0), picture);
    EXPECT_EQ(draw(g, picture, 10), full);
    int previous = 0;
    for (const qint64 frame : {2, 5, 8}) {
        const int distance = fx::maxDifference(draw(g, picture, frame), picture);
        EXPECT_GT(distance, previous) << frame;
        previous = distance;
    }
    EXPECT_LT(previous, fx::maxDifference(full, picture));
}

TEST_F(ColourNodes, TheStackDrawsEachEnabledLutInOrderMixedByItsIntensity)
{
    const QImage input = deep(picture);
    const auto steep = LutTransform::open(looksFolder() + u"/steep.cube");
    const auto warm = LutTransform::open(looksFolder() + u"/warm.cube");
    ASSERT_TRUE(steep && warm);
    QImage expected = input;
    steep->apply(expected, 1.0);
    warm->apply(expected, 0.25);
    const QImage drawn =
        draw(advanced({entry(QStringLiteral("test_steep"), 1.0), entry(QStringLiteral("test_warm"), 0.25),
                       entry(QStringLiteral("test_steep"), 1.0, false), entry(QStringLiteral("test_warm"), 0.0)}),
             input);
    EXPECT_EQ(drawn, expected);
    QImage otherOrder = input;
    warm->apply(otherOrder, 0.25);
    steep->apply(otherOrder, 1.0);
    EXPECT_NE(drawn, otherOrder);
    // Intensity 0, a disabled slot, a LUT that is nowhere and lists that do not
    // decode all leave the picture as it was.
    EXPECT_EQ(draw(advanced({entry(QStringLiteral("test_steep"), 0.0), entry(QStringLiteral("test_warm"), 1.0, false),
                             entry(QStringLiteral("no_such_lut"), 1.0)}),
                   input),
              input);
    Effect broken = advanced({entry(QStringLiteral("test_steep"), 1.0)});
    broken.parameters.insert(QStringLiteral("lutStack"), CodableValue(QStringLiteral("{\"entries\":")));
    broken.parameters.insert(QStringLiteral("secondaries"), CodableValue(QStringLiteral("[{\"id\":3}]")));
    EXPECT_EQ(draw(broken, input), input);
}

TEST_F(ColourNodes, SecondariesAndTheStackInOnePassAreTheStagesDrawnInTurn)
{
    // An odd size (bands of unequal height, rows that end mid-run), pixels covered in
    // part and empty ones, a qualifier and a shape secondary, two LUTs mixed.
    QImage input = deep(picture.scaled(203, 37));
    for (int y = 0; y < input.height(); ++y)
        for (int x = y % 5; x < input.width(); x += 11)
            reinterpret_cast<QRgba64*>(input.scanLine(y))[x] =
                (x + y) % 2 ? QRgba64::fromRgba64(9000, 20000, 4000, 30000) : QRgba64::fromRgba64(0, 0, 0, 0);
    SecondaryColorCorrection hue;
    hue.id = QStringLiteral("hue");
    hue.gainR = 0.2;
    hue.saturation = -0.3;
    SecondaryColorCorrection circle;
    circle.id = QStringLiteral("circle");
    circle.qualifierMode = SecondaryQualifierMode::circle;
    circle.maskFeather = 0.3;
    circle.liftB = 0.1;
    const QList<SecondaryColorCorrection> secondaries{hue, circle};
    const QImage before = input.copy();
    const auto steep = LutTransform::open(looksFolder() + u"/steep.cube");
    const auto warm = LutTransform::open(looksFolder() + u"/warm.cube");
    ASSERT_TRUE(steep && warm);
    QImage expected = input;
    SecondaryCorrectionKernel::apply(expected, secondaries);
    LutTransform::applyInTurn(expected, {{*steep, 0.7}, {*warm, 1.0}});
    const QImage drawn =
        draw(advanced({entry(QStringLiteral("test_steep"), 0.7), entry(QStringLiteral("test_warm"), 1.0)}, secondaries),
             input);
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(drawn, input);
    // Secondaries alone, and the input left as it was.
    QImage secondariesOnly = input;
    SecondaryCorrectionKernel::apply(secondariesOnly, secondaries);
    EXPECT_EQ(draw(advanced({}, secondaries), input), secondariesOnly);
    EXPECT_EQ(input, before);
}

TEST_F(ColourNodes, TheLooksOpenedAheadAreThoseTheGraphDraws)
{
    const auto clipWith = [](const QString& id, QList<Effect> effects) {
        RenderClip rc;
        rc.clip.id = id;
        rc.clip.editDetails().effects = std::move(effects);
        return rc;
    };
    Effect off = grade(0, QStringLiteral("test_off"));
    off.enabled = false;
    auto inner = std::make_shared<RenderGraph>();
    inner->clips.insert(QStringLiteral("n"), clipWith(QStringLiteral("n"), {grade(0, QStringLiteral("test_inner"))}));
    RenderGraph graph;
    graph.clips.insert(QStringLiteral("a"), clipWith(QStringLiteral("a"), {grade(10, QStringLiteral("test_steep"))}));
    graph.clips.insert(
        QStringLiteral("b"),
        clipWith(QStringLiteral("b"),
                 {advanced({entry(QStringLiteral("test_warm"), 0.25), entry(QStringLiteral("test_gone"), 1.0, false),
                            entry(QStringLiteral("test_steep"), 1.0), entry(QStringLiteral("test_faint"), 0.0)}),
                  off}));
    graph.clips.insert(QStringLiteral("c"), clipWith(QStringLiteral("c"), {grade(0, QStringLiteral("lut_none"))}));
    graph.compounds.insert(QStringLiteral("k"), inner);
    QStringList ids;
    for (const auto& [id, path] : looksOfGraph(graph)) {
        EXPECT_FALSE(path.has_value());
        ids << id;
    }
    ids.sort();
    EXPECT_EQ(ids,
              (QStringList{QStringLiteral("test_inner"), QStringLiteral("test_steep"), QStringLiteral("test_warm")}));
}

TEST_F(ColourNodes, AStoredPathOutsideTheLibraryIsNeverRead)
{
    const QString outside = looksFolder() + u"/steep.cube";
    EXPECT_FALSE(LutLocator::fileFor(QStringLiteral("unknown"), outside).has_value());
    EXPECT_FALSE(LutLocator::fileFor(QStringLiteral("lut_none")).has_value());
    EXPECT_EQ(LutLocator::fileFor(QStringLiteral("test_warm")), looksFolder() + u"/warm.cube");
}

TEST_F(ColourNodes, TheViewerShowsTheFrameTheExportEncodes)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.make(QStringLiteral("colour_nodes_testsrc2_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=320x180:r=30:d=1", "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
    });
    ASSERT_FALSE(path.isEmpty());
    MediaAsset a;
    a.id = a.name = QStringLiteral("src");
    a.filePath = path;
    a.frameRate = 30;
    a.durationFrames = 30;
    a.width = 320;
    a.height = 180;
    QHash<QString, MediaAsset> assets{{a.id, a}};
    SecondaryColorCorrection circle;
    circle.id = QStringLiteral("c1");
    circle.qualifierMode = SecondaryQualifierMode::circle;
    circle.gainB = 0.5;
    Clip clip = test::withSource(test::clipAt("v", 0, 30), 0, 30);
    clip.assetId = a.id;
    Timeline plainTimeline = test::timelineOf({clip});
    clip.editDetails().effects = {
        grade(20),
        advanced({entry(QStringLiteral("test_steep"), 0.5), entry(QStringLiteral("test_warm"), 1)}, {circle})};
    const Timeline timeline = test::timelineOf({clip});
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    const auto plain = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(plainTimeline, assets, request));
    RenderGraphRenderer viewer(graph, QSize(320, 180));
    RenderGraphRenderer exporter(graph, QSize(320, 180));
    RenderGraphRenderer untouched(plain, QSize(320, 180));
    for (const qint64 frame : {0, 14, 29}) {
        const QImage shown = viewer.renderFrame(frame).convertToFormat(QImage::Format_RGB32);
        const QImage encoded = exporter.draw(exporter.prepare(frame, true)).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, encoded) << frame;
        EXPECT_GT(fx::maxDifference(shown, untouched.renderFrame(frame).convertToFormat(QImage::Format_RGB32)), 20);
        if (frame == 14) {
            QDir().mkpath(test::buildDir() + QStringLiteral("/ui-gallery"));
            shown.save(test::buildDir() + QStringLiteral("/ui-gallery/viewer-colour-chain.png"));
        }
    }
}

} // namespace
} // namespace oryn
