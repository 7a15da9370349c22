#include "Core/Store/StoreFixtures.h"

#include "Core/Engine/Analysis/FrameReframeData.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Video/VideoScalerStore.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/MediaFixtures.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

/// Sees one face, a fifth of the frame high, centred at `x`, `y` in every picture.
class OneFace final : public SubjectDetector {
public:
    OneFace(double x, double y)
        : m_x(x)
        , m_y(y)
    {
    }
    SubjectDetection detect(const QImage&, Kind kinds) const override
    {
        SubjectDetection found;
        if (kinds & faces)
            found.faces.append({QRectF(m_x - 0.05, m_y - 0.1, 0.1, 0.2), 0.9});
        return found;
    }

private:
    double m_x;
    double m_y;
};

class VideoScalerStoreTest : public StoreTest { };

FrameReframeData at(double x, double y, double scale)
{
    return FrameReframeData{0, x, y, scale};
}

TEST(VideoScalerStore, AspectLabelsReduceByTheCommonDivisor)
{
    struct Case {
        qint64 width, height;
        const char* label;
    } const cases[] = {
        {1920, 1080, "16:9"}, {3840, 2160, "16:9"}, {1280, 720, "16:9"},    {1080, 1920, "9:16"},
        {1080, 1080, "1:1"},  {1920, 800, "12:5"},  {720, 1280, "9:16"},    {2048, 1080, "256:135"},
        {0, 5, "0:1"},        {5, 0, "1:0"},        {1920, -1080, "16:-9"}, {-1920, 1080, "-16:9"},
        {0, 0, "0:0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoScalerStore::aspectRatioLabel(c.width, c.height), QString::fromLatin1(c.label))
            << c.width << "x" << c.height;
    // The extremes give some text and never fault.
    constexpr qint64 low = std::numeric_limits<qint64>::min();
    constexpr qint64 high = std::numeric_limits<qint64>::max();
    EXPECT_FALSE(VideoScalerStore::aspectRatioLabel(low, -1).isEmpty());
    EXPECT_FALSE(VideoScalerStore::aspectRatioLabel(-1, low).isEmpty());
    EXPECT_FALSE(VideoScalerStore::aspectRatioLabel(high, low).isEmpty());

    VideoScalerStore store;
    EXPECT_EQ(store.config(), ScalerConfig{});
    EXPECT_EQ(store.aspectRatioLabel(), u"16:9"_s);
    ASSERT_EQ(store.presets().size(), 8);
    QStringList labels;
    for (const ScalerTargetPreset& preset : store.presets()) {
        store.applyPreset(preset);
        EXPECT_TRUE(store.presetActive(preset));
        labels << store.aspectRatioLabel();
    }
    EXPECT_EQ(labels,
              (QStringList{u"16:9"_s, u"16:9"_s, u"16:9"_s, u"9:16"_s, u"1:1"_s, u"12:5"_s, u"9:16"_s, u"256:135"_s}));
}

TEST(VideoScalerStore, ReframeSetsCropsAndOffsetsFromTheUpperMedians)
{
    struct Case {
        const char* name;
        QList<FrameReframeData> frames;
        double left, right, top, bottom, x, y;
    } const cases[] = {
        {"centred, zoom 2", {at(0.5, 0.5, 2)}, 0.25, 0.25, 0.25, 0.25, 0, 0},
        {"right of centre", {at(0.75, 0.5, 2)}, 0.375, 0.125, 0.25, 0.25, 10, 0},
        {"bottom-left corner", {at(0, 1, 2)}, 0, 0.5, 0.5, 0, -20, 20},
        {"zoom below 1", {at(0.75, 0.25, 0.8)}, 0, 0, 0, 0, 10, -10},
        {"zoom 1.25", {at(0.5, 0.5, 1.25)}, 0.1, 0.1, 0.1, 0.1, 0, 0},
        {"zoom above 2 is held at 2", {at(0.5, 0.5, 7)}, 0.25, 0.25, 0.25, 0.25, 0, 0},
        {"four entries take the upper middle",
         {at(0.4, 0.5, 2), at(0.1, 0.5, 2), at(0.3, 0.5, 2), at(0.2, 0.5, 2)},
         0.25 + (2 * 0.3 - 1) * 0.25,
         0.25 - (2 * 0.3 - 1) * 0.25,
         0.25,
         0.25,
         (2 * 0.3 - 1) * 20,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoScalerStore store;
        ScalerConfig start;
        start.conformMode = SpatialConformMode::custom;
        start.scale = 1.5;
        start.rotation = 12;
        start.targetWidth = 720;
        store.setConfig(start);
        QSignalSpy changes(&store, &VideoScalerStore::changed);
        store.applyReframe(c.frames);
        const ScalerConfig& got = store.config();
        EXPECT_NEAR(got.cropLeft, c.left, 1e-12);
        EXPECT_NEAR(got.cropRight, c.right, 1e-12);
        EXPECT_NEAR(got.cropTop, c.top, 1e-12);
        EXPECT_NEAR(got.cropBottom, c.bottom, 1e-12);
        EXPECT_NEAR(got.posX, c.x, 1e-12);
        EXPECT_NEAR(got.posY, c.y, 1e-12);
        EXPECT_EQ(got.conformMode, SpatialConformMode::custom);
        EXPECT_EQ(got.scale, 1.5);
        EXPECT_EQ(got.rotation, 12);
        EXPECT_EQ(got.targetWidth, 720);
        EXPECT_LE(changes.size(), 6);
    }
    // Nothing found, or values that are not numbers: the configuration stays.
    VideoScalerStore store;
    store.applyReframe({});
    store.applyReframe({at(std::nan(""), 0.5, 2)});
    store.applyReframe({at(0.5, 0.5, std::numeric_limits<double>::infinity())});
    EXPECT_EQ(store.config().posX, 0);
    EXPECT_TRUE(std::isfinite(store.config().cropLeft));
}

TEST_F(VideoScalerStoreTest, TheContextNeedsASelectedClipWhoseMediaIsOnDisk)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString media = fixtures.indexedH264Mp4();
    Clip withAsset = clip(u"c1"_s, 0, 30);
    withAsset.assetId = u"A1"_s;
    Clip gone = clip(u"c2"_s, 30, 30);
    gone.assetId = u"A2"_s;
    Clip orphan = clip(u"c3"_s, 60, 30);
    orphan.assetId = u"nowhere"_s;
    Clip bare = clip(u"c4"_s, 90, 30);
    Clip linked = connected(u"k1"_s, 0, 30, u"c1"_s);
    linked.assetId = u"A1"_s;
    Project p = project({timeline(u"T1"_s, {withAsset, gone, orphan, bare}, {linked})});
    MediaAsset one;
    one.id = u"A1"_s;
    one.filePath = media;
    MediaAsset missing;
    missing.id = u"A2"_s;
    missing.filePath = m_dir->path() + u"/missing.mp4"_s;
    p.mediaAssets = {one, missing};
    std::unique_ptr<EditorStore> store = makeStore(p);

    struct Case {
        QStringList selection;
        bool found;
    } const cases[] = {{{}, false},        {{u"c1"_s}, true}, {{u"c2"_s}, false}, {{u"c3"_s}, false},
                       {{u"c4"_s}, false}, {{u"k1"_s}, true}, {{u"zz"_s}, false}};
    for (const Case& c : cases) {
        store->setSelectedClipIDs(QSet<QString>(c.selection.begin(), c.selection.end()));
        const std::optional<ScalerReframeContext> context = VideoScalerStore::contextFor(*store);
        EXPECT_EQ(context.has_value(), c.found) << c.selection.join(u',').toStdString();
        if (context) {
            EXPECT_EQ(context->assetPath, media);
            EXPECT_EQ(context->clip.id, c.selection.first());
            EXPECT_EQ(context->frameRate, 30);
        }
    }
    std::unique_ptr<EditorStore> empty = makeStore(std::nullopt);
    EXPECT_FALSE(VideoScalerStore::contextFor(*empty));
}

TEST_F(VideoScalerStoreTest, ReframeRunsTheAnalysisAndEndsAtRestOnEveryPath)
{
    // Without a context: at rest at once, the configuration untouched.
    VideoScalerStore idle;
    ScalerConfig start;
    start.posX = 7;
    idle.setConfig(start);
    idle.aiSmartReframe();
    EXPECT_FALSE(idle.isReframing());
    EXPECT_EQ(idle.reframeProgress(), 0.0);
    EXPECT_EQ(idle.config(), start);

    MediaFixtures fixtures(fixtureCacheDir());
    Clip c = clip(u"c1"_s, 0, 60);
    VideoScalerStore store(nullptr, std::make_shared<OneFace>(0.75, 0.5));
    QSignalSpy changes(&store, &VideoScalerStore::changed);
    // Setting the context announces nothing.
    store.setReframeContext(ScalerReframeContext{c, fixtures.indexedH264Mp4(), 30});
    EXPECT_TRUE(changes.isEmpty());

    // Too short for one sample: the answer comes at once and nothing changes.
    Clip tiny = clip(u"c2"_s, 0, 3);
    store.setReframeContext(ScalerReframeContext{tiny, fixtures.indexedH264Mp4(), 30});
    store.aiSmartReframe();
    EXPECT_FALSE(store.isReframing());
    EXPECT_EQ(store.reframeProgress(), 0.0);
    EXPECT_EQ(store.config(), ScalerConfig{});

    // A face right of centre, a fifth of the frame high (zoom 2).
    store.setReframeContext(ScalerReframeContext{c, fixtures.indexedH264Mp4(), 30});
    store.aiSmartReframe();
    EXPECT_TRUE(store.isReframing()) << "the analysis runs off the main thread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isReframing(); }, 600'000));
    EXPECT_EQ(store.reframeProgress(), 1.0);
    EXPECT_NEAR(store.config().cropLeft, 0.375, 1e-9);
    EXPECT_NEAR(store.config().cropRight, 0.125, 1e-9);
    EXPECT_NEAR(store.config().cropTop, 0.25, 1e-9);
    EXPECT_NEAR(store.config().posX, 10, 1e-9);
    EXPECT_NEAR(store.config().posY, 0, 1e-9);
    EXPECT_EQ(store.config().conformMode, SpatialConformMode::fit);

    // Reset leaves the context and the progress alone.
    store.reset();
    EXPECT_EQ(store.config(), ScalerConfig{});
    EXPECT_TRUE(store.reframeContext().has_value());
    EXPECT_EQ(store.reframeProgress(), 1.0);
}

} // namespace
} // namespace oryn
