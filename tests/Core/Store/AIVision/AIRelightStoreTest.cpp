/*
 * Google Test cases for the light list of AIRelightStore: its starting light, presets, adding and
 * removing, dragging on a canvas, depth analysis and the final hand-over. Positions are fractions
 * of the canvas from 0 to 1, and lights are addressed by id except in presets, which act on the
 * first in the list. Edits show up at once, while analyzeDepth() on a clip works in the background
 * and has to be waited for with test::settles.
 */
#include "Core/Store/AIVision/AIRelightStore.h"

#include "Core/Store/AIVision/CannedVisionRequests.h"
#include "Core/Store/AIVision/VisionStoreWaits.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;
using Type = LightSource::LightType;

class AIRelight : public ::testing::Test {
protected:
    // Test bodies own their stores as locals, so those are already destroyed when the registry is
    // shut down here.
    void TearDown() override { jobs.shutdown(); }

    QStringList names(const AIRelightStore& store)
    {
        QStringList out;
        for (const LightSource& l : store.lights())
            out.append(l.name);
        return out;
    }

    JobRegistry jobs;
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(AIRelight, StartsWithTheKeyLight)
{
    AIRelightStore store(&jobs);
    ASSERT_EQ(store.lights().size(), 1);
    const LightSource& key = store.lights()[0];
    EXPECT_EQ(key.name, QStringLiteral("Key Light"));
    EXPECT_EQ(key.positionX, 0.3);
    EXPECT_EQ(key.positionY, 0.25);
    EXPECT_EQ(key.temperature, 5200);
    EXPECT_EQ(key.intensity, 1.0);
    EXPECT_EQ(key.type, Type::point);
    EXPECT_EQ(store.fillRatio(), 0.3);
    EXPECT_EQ(store.ambientLevel(), 0.1);
    EXPECT_FALSE(store.selectedLightID());
    EXPECT_FALSE(store.depthEstimated());
}

TEST_F(AIRelight, PresetsMoveOnlyTheFirstLight)
{
    // The rembrandt row equals the key light's starting values (0.3, 0.25, 5200), so it shows that
    // they are kept; the other rows show a move.
    struct Case {
        RelightPreset preset;
        double x, y, kelvin;
    } cases[] = {
        {RelightPreset::rembrandt, 0.3, 0.25, 5200}, {RelightPreset::butterfly, 0.5, 0.15, 5200},
        {RelightPreset::loop, 0.4, 0.3, 5200},       {RelightPreset::split, 0.05, 0.3, 5200},
        {RelightPreset::rim, 0.5, 0.9, 6500},        {RelightPreset::flat, 0.5, 0.5, 5600},
        {RelightPreset::golden, 0.85, 0.7, 3200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.preset).toStdString());
        AIRelightStore store(&jobs);
        store.addLight(Type::rim);
        // Moves the intensity off its starting 1.0, so a preset that reset it would be noticed.
        store.setLightIntensity(store.lights()[0].id, 1.7);
        // A copy, not a reference, so the later comparison is with the light as it was before the
        // preset.
        const LightSource second = store.lights()[1];
        store.applyPreset(c.preset);
        EXPECT_EQ(store.lights()[0].positionX, c.x);
        EXPECT_EQ(store.lights()[0].positionY, c.y);
        EXPECT_EQ(store.lights()[0].temperature, c.kelvin);
        EXPECT_EQ(store.lights()[0].intensity, 1.7);
        EXPECT_EQ(store.lights()[1], second);
        EXPECT_EQ(store.fillRatio(), 0.3);
        EXPECT_EQ(store.ambientLevel(), 0.1);
    }
}

TEST_F(AIRelight, AddedLightsAreNamedByCountAndSelected)
{
    AIRelightStore store(&jobs);
    store.addLight(Type::area);
    // Refers into the store's list, so it is read in full before the next addLight(), which can
    // move the elements.
    const LightSource& area = store.lights().back();
    EXPECT_EQ(area.name, QStringLiteral("Area 2"));
    EXPECT_EQ(area.positionX, 0.5);
    EXPECT_EQ(area.positionY, 0.5);
    EXPECT_EQ(area.intensity, 0.6);
    EXPECT_EQ(area.temperature, 5600);
    EXPECT_EQ(store.selectedLightID(), area.id);
    store.addLight(Type::directional);
    store.addLight(Type::rim);
    EXPECT_EQ(names(store), (QStringList{"Key Light", "Area 2", "Directional 3", "Rim Light 4"}));

    // Names come from the count: removing the key light and adding a point light
    // leaves two lights of one name.
    AIRelightStore again(&jobs);
    // The number is the list size after adding: 1 + 1 gives "Point 2", the removal takes the size
    // back to 1, and the next light is "Point 2" again.
    again.addLight(Type::point);
    again.removeLight(again.lights()[0].id);
    again.addLight(Type::point);
    EXPECT_EQ(names(again), (QStringList{"Point 2", "Point 2"}));
    EXPECT_NE(again.lights()[0].id, again.lights()[1].id);
}

TEST_F(AIRelight, TheLastLightStays)
{
    AIRelightStore store(&jobs);
    const QString key = store.lights()[0].id;
    store.removeLight(key);
    EXPECT_EQ(store.lights().size(), 1);
    store.addLight(Type::point);
    const QString point = store.lights()[1].id;
    store.removeLight(QStringLiteral("unknown"));
    EXPECT_EQ(store.lights().size(), 2);
    store.removeLight(point);
    EXPECT_EQ(names(store), QStringList{"Key Light"});
    // The selection keeps naming the removed light.
    EXPECT_EQ(store.selectedLightID(), point);
    store.addLight(Type::point);
    // With the key light gone the point light is first in the list, so the golden preset moves
    // that one to 0.85. Presets go by list position, not by id or name.
    store.removeLight(key);
    store.applyPreset(RelightPreset::golden);
    EXPECT_EQ(store.lights()[0].positionX, 0.85);
}

TEST_F(AIRelight, ADragMovesTheEnabledLightNearestThePress)
{
    AIRelightStore store(&jobs);
    const QSizeF canvas(400, 120);
    store.addLight(Type::point); // at 200, 60
    const QString key = store.lights()[0].id; // at 120, 30
    const QString point = store.lights()[1].id;
    // The key light sits at 0.3 × 400 = 120 and 0.25 × 120 = 30. A press at x = 135 is 15 away and
    // hits, one at 137 is 17 away and misses, so the reach ends between the two.
    struct Case {
        QPointF press;
        std::optional<QString> light;
    } cases[] = {
        {{121, 31}, key}, {{135, 30}, key}, {{137, 30}, std::nullopt}, {{199, 61}, point}, {{10, 10}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.lightAt(c.press, canvas), c.light) << c.press.x() << "," << c.press.y();
    store.setLightEnabled(point, false);
    // The press is exactly on the point light, so nothing but its disabled state can make it miss.
    EXPECT_EQ(store.lightAt({200, 60}, canvas), std::nullopt);
    store.dragLight(key, {300, 90}, canvas);
    EXPECT_EQ(store.lights()[0].positionX, 0.75);
    EXPECT_EQ(store.lights()[0].positionY, 0.75);
    EXPECT_EQ(store.selectedLightID(), key);
    // Points off the canvas are clamped: -40 / 400 = -0.1 becomes 0, and 500 / 120, about 4.2,
    // becomes 1.
    store.dragLight(key, {-40, 500}, canvas);
    EXPECT_EQ(store.lights()[0].positionX, 0.0);
    EXPECT_EQ(store.lights()[0].positionY, 1.0);
}

TEST_F(AIRelight, AnalyzeDepthRunsTheDepthEstimateOnTheClip)
{
    auto canned = std::make_shared<test::CannedVisionRequests>();
    // One person and two salient regions, none overlapping another, are the canned input for the
    // three depth layers expected below.
    canned->peopleAnswer = {{QRectF(0.4, 0.2, 0.2, 0.6), 0.9, {}}};
    canned->salientAnswer = {{QRectF(0.1, 0.1, 0.1, 0.1), 1, {}}, {QRectF(0.7, 0.1, 0.1, 0.1), 1, {}}};
    AIRelightStore store(&jobs, canned);
    MediaAsset a;
    a.filePath = fixtures.indexedH264Mp4();
    QList<double> whileRunning;
    // Connected before analyzeDepth() so that changes sent during the run are seen. The list needs
    // at least one entry; the progress values in it are not compared.
    QObject::connect(&store, &AIRelightStore::changed, [&] {
        if (store.isAnalyzing())
            whileRunning.append(store.analysisProgress());
    });
    store.analyzeDepth(a);
    EXPECT_TRUE(store.isAnalyzing());
    ASSERT_TRUE(test::settles(store, [&] { return !store.isAnalyzing(); }));
    EXPECT_TRUE(store.depthEstimated());
    EXPECT_EQ(store.depthLayers(), 3);
    EXPECT_EQ(store.analysisProgress(), 1.0);
    EXPECT_FALSE(whileRunning.isEmpty());

    // Runs on the store that has just succeeded, to show that a call without a clip withdraws the
    // earlier estimate, and does so without a wait.
    store.analyzeDepth(std::nullopt);
    EXPECT_FALSE(store.isAnalyzing());
    EXPECT_FALSE(store.depthEstimated());
    EXPECT_EQ(store.statusMessage(), AIRelightStore::noMediaMessage());
}

TEST_F(AIRelight, ApplyHandsOverEveryLightAndBothLevels)
{
    AIRelightStore store(&jobs);
    store.addLight(Type::rim);
    // A disabled light is still handed over: the callback's list must equal the store's whole
    // list.
    store.setLightEnabled(store.lights()[1].id, false);
    store.setFillRatio(1.0);
    store.setAmbientLevel(0.5);
    // Counts the calls because the checks inside the callback would be skipped silently if it
    // never ran.
    int calls = 0;
    store.apply([&](const QList<LightSource>& lights, double fill, double ambient) {
        ++calls;
        EXPECT_EQ(lights, store.lights());
        EXPECT_EQ(fill, 1.0);
        EXPECT_EQ(ambient, 0.5);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(store.isApplying());
    EXPECT_EQ(store.applyProgress(), 1.0);
}

} // namespace
} // namespace oryn
