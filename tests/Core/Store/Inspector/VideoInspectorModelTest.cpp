// The video tab's grade through the real store, on the fake clock: every control
// lands in the key the renderers read, a drag is one "Color Grade" step shown at
// once, undo gives back the clip exactly, seeding reports nothing, a commit reaches
// only the clip it was made for, and a grade set here changes rendered pixels.

#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "support/MediaFixtures.h"
#include "support/TimelinePictures.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace test;
using C = VideoGradeControl;

Effect gradeEffect(const QString& id, bool enabled, QMap<QString, CodableValue> parameters)
{
    Effect e;
    e.id = id;
    e.type = EffectTypeName::colorGrade;
    e.enabled = enabled;
    e.parameters = std::move(parameters);
    return e;
}

class VideoInspectorModelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 0, 60);
        Clip b = clip(QStringLiteral("b"), 60, 60);
        b.editDetails().effects = {
            gradeEffect(QStringLiteral("off"), false, {{QStringLiteral("exposure"), CodableValue(70.0)}}),
            gradeEffect(QStringLiteral("on"), true, {{QStringLiteral("exposure"), CodableValue(qint64(12))}})};
        store = makeStore(project({timeline(QStringLiteral("T"), {a, b})}));
        store->setScheduler(clock);
    }

    /// Long enough that the next change of a control is a step of its own.
    void pause() { clock.advance(EditorStore::kMergeWindowMs); }

    Clip current(const QString& id) const
    {
        const Timeline t = *store->currentTimeline();
        return *findClip(t, id);
    }

    std::unique_ptr<VideoInspectorModel> inspect(const QString& id, std::optional<GradeParams> autoGrade = std::nullopt)
    {
        return std::make_unique<VideoInspectorModel>(current(id), autoGrade, InspectorStoreActions::video(*store, id));
    }

    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

TEST_F(VideoInspectorModelTest, EveryControlLandsInItsGradeKeyAsOneNamedStepThatUndoesExactly)
{
    const struct {
        C control;
        const char* key;
    } table[] = {{C::exposure, "exposure"},
                 {C::contrast, "contrast"},
                 {C::brightness, "brightness"},
                 {C::highlights, "highlights"},
                 {C::shadows, "shadows"},
                 {C::saturation, "saturation"},
                 {C::hue, "hue"},
                 {C::temperature, "temperature"},
                 {C::tint, "tint"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        const Clip before = current(QStringLiteral("a"));
        const qsizetype steps = store->undoStack().size();
        auto model = inspect(QStringLiteral("a"));
        model->setValue(row.control, 37);
        pause();
        ASSERT_EQ(store->undoStack().size(), steps + 1);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Color Grade"));
        const Clip after = current(QStringLiteral("a"));
        const Effect* grade = firstEnabledGrade(after.details().effects);
        ASSERT_NE(grade, nullptr);
        EXPECT_EQ(grade->parameters.value(QString::fromLatin1(row.key)), CodableValue(37.0));
        EXPECT_EQ(VideoGradeValues::stored(after)[row.control], 37.0);
        model.reset();
        store->undo();
        EXPECT_EQ(current(QStringLiteral("a")), before);
    }
}

TEST_F(VideoInspectorModelTest, ADragIsOneStepWhoseEveryMoveIsShownAtOnce)
{
    auto model = inspect(QStringLiteral("a"));
    const Clip before = current(QStringLiteral("a"));
    store->beginGesture();
    for (int i = 1; i <= 20; ++i) {
        model->setValue(C::exposure, i * 2.0);
        EXPECT_EQ(VideoGradeValues::stored(current(QStringLiteral("a")))[C::exposure], i * 2.0);
        clock.advance(EditorStore::kMergeWindowMs); // however slow the drag
    }
    store->endGesture();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Color Grade"));
    clock.advance(1000);
    EXPECT_EQ(store->undoStack().size(), 1);
    store->undo();
    EXPECT_EQ(current(QStringLiteral("a")), before);
    store->redo();
    EXPECT_EQ(VideoGradeValues::stored(current(QStringLiteral("a")))[C::exposure], 40.0);
}

TEST_F(VideoInspectorModelTest, MixScalesTheLightValuesOnlyAndIsClamped)
{
    auto model = inspect(QStringLiteral("a"));
    model->setValue(C::exposure, 40);
    model->setValue(C::hue, 10);
    model->setValue(C::temperature, 30);
    const struct {
        double mix;
        double shownMix;
        double exposure;
        double hue;
    } table[] = {{50, 50, 20, 5}, {150, 150, 60, 15}, {0, 0, 0, 0}, {250, 200, 80, 20}, {-5, 0, 0, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.mix);
        model->setGradeMix(200);
        model->setGradeMix(row.mix);
        EXPECT_EQ(model->gradeMix(), row.shownMix);
        pause();
        const VideoGradeValues stored = VideoGradeValues::stored(current(QStringLiteral("a")));
        EXPECT_EQ(stored[C::exposure], row.exposure);
        EXPECT_EQ(stored[C::hue], row.hue);
        EXPECT_EQ(stored[C::temperature], 30.0) << "white balance is not mixed";
        EXPECT_EQ(model->value(C::exposure), 40.0) << "the sliders keep their own values";
    }
}

TEST_F(VideoInspectorModelTest, ValuesThatAreNotFiniteNeverReachTheDocument)
{
    auto model = inspect(QStringLiteral("a"));
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        model->setValue(C::saturation, bad);
        model->setGradeMix(bad);
    }
    EXPECT_EQ(model->value(C::saturation), 0.0);
    EXPECT_EQ(model->gradeMix(), 100.0);
    EXPECT_TRUE(store->undoStack().isEmpty());
    // An overflowing product is refused by the store instead of stored.
    model->setGradeMix(200);
    const qsizetype steps = store->undoStack().size();
    QSignalSpy refused(store.get(), &EditorStore::editRefused);
    model->setValue(C::exposure, std::numeric_limits<double>::max());
    EXPECT_EQ(store->undoStack().size(), steps);
    EXPECT_EQ(refused.size(), 1);
    EXPECT_EQ(VideoGradeValues::stored(current(QStringLiteral("a")))[C::exposure], 0.0);
}

TEST_F(VideoInspectorModelTest, SeedingReadsTheFirstEnabledGradeAndReportsNothing)
{
    Clip textual = clip(QStringLiteral("t"), 0, 10);
    textual.editDetails().effects = {
        gradeEffect(QStringLiteral("g"), true, {{QStringLiteral("exposure"), CodableValue(QStringLiteral("12"))}})};
    Clip brightOnly = clip(QStringLiteral("l"), 0, 10);
    brightOnly.editDetails().effects = {
        gradeEffect(QStringLiteral("g"), true, {{QStringLiteral("brightness"), CodableValue(40.0)}})};
    Clip wide = clip(QStringLiteral("w"), 0, 10);
    wide.editDetails().effects = {
        gradeEffect(QStringLiteral("g"), true, {{QStringLiteral("exposure"), CodableValue(250.0)}})};
    GradeParams autoGrade{5, 6, 7, 8, 9, 10, 11, 12, QStringLiteral("Golden Hour")};
    const struct {
        const char* name;
        std::optional<Clip> clip;
        std::optional<GradeParams> autoGrade;
        C control;
        double expected;
        QString scene;
    } table[] = {
        {"no clip", std::nullopt, std::nullopt, C::exposure, 0, {}},
        {"no clip, automatic grade not shown as values", std::nullopt, autoGrade, C::tint, 0,
         QStringLiteral("Golden Hour")},
        {"automatic grade has no hue", std::nullopt, autoGrade, C::hue, 0, QStringLiteral("Golden Hour")},
        {"disabled grade skipped, integer read", current(QStringLiteral("b")), std::nullopt, C::exposure, 12, {}},
        {"text is not a number", textual, std::nullopt, C::exposure, 0, {}},
        {"the document's brightness, not the automatic grade's", brightOnly, autoGrade, C::brightness, 40,
         QStringLiteral("Golden Hour")},
        {"the automatic grade's exposure is not in the document", brightOnly, autoGrade, C::exposure, 0,
         QStringLiteral("Golden Hour")},
        {"brightness alone is shown without one", brightOnly, std::nullopt, C::brightness, 40, {}},
        {"out of range kept", wide, std::nullopt, C::exposure, 250, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        VideoInspectorModel model(row.clip, row.autoGrade, InspectorStoreActions::video(*store, QStringLiteral("a")));
        EXPECT_EQ(model.value(row.control), row.expected);
        EXPECT_EQ(model.detectedSceneName(), row.scene);
    }
    clock.advance(10000);
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(VideoInspectorModelTest, GradeGoesIntoTheEnabledEffectTheRenderersRead)
{
    auto model = inspect(QStringLiteral("b"));
    model->setValue(C::saturation, -50);
    const Clip b = current(QStringLiteral("b"));
    ASSERT_EQ(b.details().effects.size(), 2);
    EXPECT_EQ(b.details().effects[0].parameters.value(QStringLiteral("exposure")), CodableValue(70.0))
        << "disabled untouched";
    EXPECT_FALSE(b.details().effects[0].parameters.contains(QStringLiteral("saturation")));
    EXPECT_EQ(b.details().effects[1].parameters.value(QStringLiteral("saturation")), CodableValue(-50.0));
    EXPECT_EQ(b.details().effects[1].parameters.value(QStringLiteral("exposure")), CodableValue(12.0));

    // Only a disabled grade: a new enabled one is added, with an id of its own.
    Timeline t = *store->currentTimeline();
    mutateClip(t, QStringLiteral("a"),
               [](Clip& c) { c.editDetails().effects = {gradeEffect(QStringLiteral("color_grade_a"), false, {})}; });
    store->replaceTimeline(t);
    auto onA = inspect(QStringLiteral("a"));
    onA->setValue(C::exposure, 20);
    const Clip a = current(QStringLiteral("a"));
    ASSERT_EQ(a.details().effects.size(), 2);
    EXPECT_FALSE(a.details().effects[0].enabled);
    EXPECT_TRUE(a.details().effects[1].enabled);
    EXPECT_NE(a.details().effects[1].id, a.details().effects[0].id);
    EXPECT_EQ(VideoGradeValues::stored(a)[C::exposure], 20.0);
}

TEST_F(VideoInspectorModelTest, ACommitReachesOnlyTheClipItWasMadeFor)
{
    auto onA = inspect(QStringLiteral("a"));
    onA->setValue(C::contrast, 25);
    store->setSelectedClipIDs({QStringLiteral("b")});
    const Clip bBefore = current(QStringLiteral("b"));
    onA.reset(); // the tab goes away with the selection
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(VideoGradeValues::stored(current(QStringLiteral("a")))[C::contrast], 25.0);
    EXPECT_EQ(current(QStringLiteral("b")), bBefore);
}

TEST_F(VideoInspectorModelTest, AnUndoneGradeIsShownAndNotBroughtBackByTheNextEdit)
{
    auto model = inspect(QStringLiteral("a"));
    model->setValue(C::exposure, 40);
    model->setGradeMix(50);
    pause();
    model->clipChanged(current(QStringLiteral("a")));
    EXPECT_EQ(model->value(C::exposure), 40.0) << "its own commit is not read back";
    EXPECT_EQ(model->gradeMix(), 50.0);

    // Two controls, two steps.
    ASSERT_EQ(store->undoStack().size(), 2);
    store->undo();
    store->undo();
    model->clipChanged(current(QStringLiteral("a")));
    EXPECT_EQ(model->value(C::exposure), 0.0);
    EXPECT_EQ(model->gradeMix(), 100.0);
    model->setValue(C::saturation, 10);
    pause();
    const VideoGradeValues stored = VideoGradeValues::stored(current(QStringLiteral("a")));
    EXPECT_EQ(stored[C::exposure], 0.0);
    EXPECT_EQ(stored[C::saturation], 10.0);
}

TEST_F(VideoInspectorModelTest, WhiteBalanceWheelsAndLooksSetTheirValues)
{
    auto model = inspect(QStringLiteral("a"));
    model->setValue(C::temperature, 80);
    model->setValue(C::tint, -40);
    model->autoWhiteBalance();
    EXPECT_DOUBLE_EQ(model->value(C::temperature), 12);
    EXPECT_DOUBLE_EQ(model->value(C::tint), -6);
    model->autoWhiteBalance();
    EXPECT_DOUBLE_EQ(model->value(C::temperature), 1.8);
    EXPECT_DOUBLE_EQ(model->value(C::tint), -0.9);
    model->resetWhiteBalance();
    EXPECT_EQ(model->value(C::temperature), 0.0);
    EXPECT_EQ(model->value(C::tint), 0.0);
    pause();
    EXPECT_EQ(store->undoStack().size(), 5) << "two slider values and three one-click actions";

    model->applyWheels(QSizeF(0, 100), QSizeF(10, -20), QSizeF(0, 0));
    EXPECT_DOUBLE_EQ(model->value(C::brightness), 26);
    EXPECT_DOUBLE_EQ(model->value(C::hue), 8);
    EXPECT_EQ(model->value(C::shadows), -100.0) << "-130 limited";

    // A look lands at once as one step, with hue back to 0.
    model->applyLook(20, 10, 0, -10, 5, 15);
    ASSERT_EQ(store->undoStack().size(), 7);
    const VideoGradeValues stored = VideoGradeValues::stored(current(QStringLiteral("a")));
    EXPECT_EQ(stored, (VideoGradeValues{{20, 10, 0, -10, 5, 15, 0, 0, 0}}));
}

/// The mean colour of a rendered frame, 0…255 per channel.
std::array<double, 3> meanColour(const QImage& image)
{
    std::array<double, 3> sum{};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    const double n = double(rgb.width()) * rgb.height();
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

TEST_F(VideoInspectorModelTest, TheGradeSetHereChangesThePictureAndUndoTakesItBack)
{
    MediaFixtures fixtures(fixtureCacheDir());
    MediaAsset asset;
    asset.id = QStringLiteral("asset");
    asset.filePath = fixtures.colourToneMp4(QStringLiteral("0x806040"), 440, 1);
    asset.frameRate = 30;
    asset.durationFrames = 30;
    Clip a = clip(QStringLiteral("a"), 0, 30);
    a.assetId = asset.id;
    Project p = project({timeline(QStringLiteral("T"), {a})});
    p.mediaAssets = {asset};
    store = makeStore(p);
    store->setScheduler(clock);
    const QHash<QString, MediaAsset> assets{{asset.id, asset}};
    const auto frame = [&] {
        TimelinePictures pictures(*store->currentTimeline(), assets);
        return meanColour(pictures.frame(15));
    };
    const auto plain = frame();
    const Clip before = current(QStringLiteral("a"));

    auto model = inspect(QStringLiteral("a"));
    model->setValue(C::exposure, 50);
    pause();
    const auto brighter = frame();
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(brighter[c], plain[c] + 10) << "channel " << c;

    model->setValue(C::exposure, 0);
    model->setValue(C::saturation, -100);
    pause();
    const auto grey = frame();
    EXPECT_GT(plain[0] - plain[2], 40);
    EXPECT_LT(std::abs(grey[0] - grey[2]), 6) << "saturation -100 takes the colour out";

    // White balance: warmer lifts red over blue, a positive tint takes green out.
    model->setValue(C::saturation, 0);
    model->setValue(C::temperature, 60);
    pause();
    const auto warm = frame();
    EXPECT_GT(warm[0], plain[0] + 5);
    EXPECT_LT(warm[2], plain[2] - 5);
    model->setValue(C::temperature, 0);
    model->setValue(C::tint, 60);
    pause();
    const auto magenta = frame();
    EXPECT_LT(magenta[1], plain[1] - 5);
    EXPECT_NEAR(magenta[0], plain[0], 1.0);

    model.reset();
    while (store->canUndo())
        store->undo();
    EXPECT_EQ(current(QStringLiteral("a")), before);
    const auto back = frame();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(back[c], plain[c], 0.5);
}

} // namespace
} // namespace oryn
