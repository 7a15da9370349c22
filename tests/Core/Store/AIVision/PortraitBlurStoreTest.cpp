/*
 * Checks the portrait blur's store: how a frame's people and salient objects become a number of
 * depth layers, how an estimate runs as a job and reports progress, how strictly the settings are
 * read from JSON, and how they are handed over. The layer rule is tested on its own through the
 * static `layersInFrame`; the estimates use the same rule behind a still frame and the event loop,
 * so those tests wait for the `changed` notice.
 */
#include "Core/Store/AIVision/AIPortraitBlurStore.h"

#include "Core/Store/AIVision/CannedVisionRequests.h"
#include "Core/Store/AIVision/VisionStoreWaits.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

VisionObservation person(double confidence)
{
    return {QRectF(0.4, 0.2, 0.2, 0.6), confidence, {}};
}

// The boxes move right by 0.1, so the largest number used here, nine, ends at 0.8 + 0.05 and stays
// inside the frame.
QList<VisionObservation> blobs(int n)
{
    QList<VisionObservation> out;
    for (int i = 0; i < n; ++i)
        out.append({QRectF(0.1 * i, 0.1, 0.05, 0.05), 1.0, {}});
    return out;
}

class PortraitBlur : public ::testing::Test {
protected:
    void TearDown() override { jobs.shutdown(); }

    std::optional<MediaAsset> asset(const QString& path)
    {
        MediaAsset a;
        a.id = QStringLiteral("a1");
        a.filePath = path;
        return a;
    }

    JobRegistry jobs;
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

// Without a person above 0.4 the layers are the salient objects, at most 3. With one they are the
// salient objects plus one, at least 2 and at most 5: for 0.9, no objects give 2, three give 4 and
// nine give 5. The bound is strict, so 0.4 with one object gives 1 layer. Weak people do not add
// up: 0.3 and 0.35 with five objects stay at 3.
TEST_F(PortraitBlur, DepthLayersFollowPeopleAboveFourTenthsAndSalientObjects)
{
    struct Case {
        QList<double> people;
        int salient;
        int layers;
    } cases[] = {
        {{}, 0, 0},    {{}, 1, 1},          {{}, 2, 2},     {{}, 3, 3},     {{}, 7, 3},
        {{0.9}, 0, 2}, {{0.9}, 1, 2},       {{0.9}, 2, 3},  {{0.9}, 3, 4},  {{0.9}, 4, 5},
        {{0.9}, 9, 5}, {{0.3, 0.35}, 5, 3}, {{0.39}, 0, 0}, {{0.41}, 0, 2}, {{0.4}, 1, 1},
    };
    const QImage frame(32, 18, QImage::Format_RGB32);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.people.size() << " people, " << c.salient << " salient");
        // New for each case, because the people are appended and would otherwise pile up.
        test::CannedVisionRequests canned;
        for (double p : c.people)
            canned.peopleAnswer.append(person(p));
        canned.salientAnswer = blobs(c.salient);
        EXPECT_EQ(AIPortraitBlurStore::layersInFrame(frame, canned), c.layers);
    }
}

TEST_F(PortraitBlur, AnEstimateReportsItsProgressWhileItRunsAndEndsEstimated)
{
    auto canned = std::make_shared<test::CannedVisionRequests>();
    canned->peopleAnswer = {person(0.9)};
    canned->salientAnswer = blobs(3);
    AIPortraitBlurStore store(&jobs, canned);
    QList<double> whileRunning;
    // Connected before the estimate starts, so that its first notice, at 0.0, is caught.
    QObject::connect(&store, &AIPortraitBlurStore::changed, [&] {
        if (store.isEstimatingDepth())
            whileRunning.append(store.depthProgress());
    });
    store.estimateDepth(asset(fixtures.indexedH264Mp4()));
    ASSERT_TRUE(test::settles(store, [&] { return !store.isEstimatingDepth(); }));
    EXPECT_TRUE(store.depthEstimated());
    // One person plus three salient objects, by the rule of the layers test.
    EXPECT_EQ(store.depthLayers(), 4);
    ASSERT_FALSE(whileRunning.isEmpty());
    EXPECT_EQ(whileRunning.front(), 0.0);
    // The middle steps are floats widened to double, hence the f suffixes; comparing with plain
    // 0.4 or 0.9 would fail.
    for (double p : whileRunning)
        EXPECT_TRUE(p == 0.0 || p == 0.4f || p == 0.9f || p == 1.0) << p;
}

// Having no frame is a finished estimate, not an error: `depthEstimated` turns true with zero
// layers. Progress goes back to 0.0, unlike the object remover, which ends such a run at 1.0.
TEST_F(PortraitBlur, EstimatesWithoutAFrameEndWithNoLayers)
{
    auto canned = std::make_shared<test::CannedVisionRequests>();
    canned->peopleAnswer = {person(0.9)};
    const QString audioOnly = fixtures.make(QStringLiteral("blur_tone_v1.wav"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "sine=d=2", out});
    });
    const QList<std::optional<MediaAsset>> assets{std::nullopt, asset(fixtures.zeroByteFile(QStringLiteral("mov"))),
                                                  asset(audioOnly), asset(QStringLiteral("/no/such/blur.mov"))};
    for (const auto& a : assets) {
        SCOPED_TRACE(a ? a->filePath.toStdString() : std::string("no asset"));
        // A new store for each asset, so that no result of an earlier case can satisfy the checks.
        AIPortraitBlurStore store(&jobs, canned);
        store.estimateDepth(a);
        ASSERT_TRUE(test::settles(store, [&] { return !store.isEstimatingDepth(); }));
        EXPECT_TRUE(store.depthEstimated());
        EXPECT_EQ(store.depthLayers(), 0);
        EXPECT_EQ(store.depthProgress(), 0.0);
    }
    // The canned person would have given two layers, so zero calls show that detection was never
    // reached.
    EXPECT_EQ(canned->calls.load(), 0);
}

TEST_F(PortraitBlur, SettingsJsonHasTwelveKeysAndIsReadStrictly)
{
    const Json initial = toJson(DOFConfig{});
    EXPECT_EQ(initial.size(), 12u);
    EXPECT_EQ(initial.at("style"), "Portrait (Shallow DOF)");
    EXPECT_EQ(initial.at("blurRadius"), 20.0);
    EXPECT_EQ(initial.at("bokehShape"), "Circle");
    EXPECT_EQ(initial.at("refocusDurationSeconds"), 1.5);
    DOFConfig back;
    // Moves the target away from its defaults, so that the comparison below proves the value was
    // read and not merely left alone.
    back.blurRadius = 3;
    ASSERT_TRUE(fromJson(initial, back));
    EXPECT_EQ(back, DOFConfig{});

    // Both helpers copy the valid settings and alter a single key, so a refusal can be blamed on
    // that key alone.
    const auto without = [&](const char* key) {
        Json j = initial;
        j.erase(key);
        return j;
    };
    const auto with = [&](const char* key, Json value) {
        Json j = initial;
        j[key] = std::move(value);
        return j;
    };
    struct Case {
        const char* name;
        // There is no filling in of defaults and no conversion: a missing key, a null, a number
        // written as text, or 1 in place of a boolean refuses the whole object. The style has to
        // be the full stored text.
        Json json;
    } refused[] = {
        {"missing edgeFeather", without("edgeFeather")},
        {"missing style", without("style")},
        {"tile label as style", with("style", "Portrait")},
        {"style in another case", with("style", "portrait (shallow dof)")},
        {"null radius", with("blurRadius", nullptr)},
        {"text radius", with("blurRadius", "20")},
        {"number flag", with("bokehHighlights", 1)},
        {"not an object", Json::array()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        DOFConfig out;
        // A marker other than the default 20: a refused read must not leave the output half
        // written.
        out.blurRadius = 55;
        EXPECT_FALSE(fromJson(c.json, out));
        EXPECT_EQ(out.blurRadius, 55);
    }
}

TEST_F(PortraitBlur, ApplyHandsOverTheSettingsOnceAndKeepsThem)
{
    AIPortraitBlurStore store(&jobs);
    DOFConfig c = store.config();
    c.style = DOFStyle::tiltShift;
    c.bokehShape = QStringLiteral("Hexagon");
    store.setConfig(c);
    QList<DOFConfig> handed;
    // The handler is called once, before `apply` returns, while the store still counts as
    // applying.
    store.apply([&](const DOFConfig& config) {
        EXPECT_TRUE(store.isApplying());
        handed.append(config);
    });
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], c);
    EXPECT_FALSE(store.isApplying());
    EXPECT_EQ(store.applyProgress(), 1.0);
    // Applying does not reset the settings, so they can be applied again.
    EXPECT_EQ(store.config(), c);
    EXPECT_EQ(AIPortraitBlurStore::bokehShapes(), (QStringList{"Circle", "Hexagon", "Star", "Heart", "Custom"}));
}

} // namespace
} // namespace oryn
