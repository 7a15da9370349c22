#include "Core/Store/Layout/SafeAreaStore.h"
#include "Media/Viewer/ViewerPresentation.h"
#include "Platform/Foundation/Json.h"
#include "support/TempDefaults.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(SafeAreaGuides, PresetsAreTheirExactNames)
{
    for (SafeAreaPreset preset : allCases<SafeAreaPreset>())
        EXPECT_EQ(enumFromRaw<SafeAreaPreset>(rawValue(preset)), preset);
    for (const char* notOne : {"youtube", "Instagram", "Broadcast", "custom", ""})
        EXPECT_EQ(enumFromRaw<SafeAreaPreset>(std::string_view(notOne)), std::nullopt) << notOne;
    EXPECT_EQ(enumFromRaw<SafeAreaPreset>(std::string_view("Twitter/X")), SafeAreaPreset::twitter);
}

TEST(SafeAreaGuides, ConfigurationJsonIsStrictAndRoundTrips)
{
    SafeAreaConfig config = SafeAreaConfig().withPreset(SafeAreaPreset::tiktok);
    config.guideColor = {0.2, 0.4, 0.6, 0.8};
    config.showCenterCross = true;
    const Json written = toJson(config);
    ASSERT_EQ(written.size(), 9u);
    SafeAreaConfig back;
    ASSERT_TRUE(fromJson(written, back));
    EXPECT_EQ(back, config);
    for (const auto& [key, value] : written.items()) {
        Json missing = written;
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }
    Json badPreset = written;
    badPreset["preset"] = "Instagram";
    EXPECT_FALSE(fromJson(badPreset, back));
    SafeAreaConfig otherAlpha = config;
    otherAlpha.guideColor.a = 0.5;
    EXPECT_NE(otherAlpha, config);
}

TEST(SafeAreaGuides, BroadcastKeepsTheViewersGeometryAndPresetsHaveTheirSizes)
{
    const SafeAreaConfig broadcast;
    const auto before = viewer::safeArea(1920, 1080);
    const auto now = viewer::safeArea(1920, 1080, broadcast.actionSafePercent, broadcast.titleSafePercent);
    EXPECT_EQ(now.outer, before.outer);
    EXPECT_EQ(now.inner, before.inner);
    struct Case {
        SafeAreaPreset preset;
        double action;
        double title;
    };
    for (const Case& c : {Case{SafeAreaPreset::broadcast, 93.75, 80}, Case{SafeAreaPreset::youtube, 95, 90},
                          Case{SafeAreaPreset::tiktok, 85, 75}, Case{SafeAreaPreset::instagram, 86, 76},
                          Case{SafeAreaPreset::twitter, 92, 85}}) {
        const SafeAreaConfig sized = SafeAreaConfig().withPreset(c.preset);
        EXPECT_EQ(sized.actionSafePercent, c.action) << rawValue(c.preset).toStdString();
        EXPECT_EQ(sized.titleSafePercent, c.title) << rawValue(c.preset).toStdString();
    }
    SafeAreaConfig custom = SafeAreaConfig().withPreset(SafeAreaPreset::youtube);
    custom = custom.withPreset(SafeAreaPreset::custom);
    EXPECT_EQ(custom.actionSafePercent, 95) << "Custom keeps the sizes";
    // Out-of-range sizes draw inside the frame.
    const auto odd = viewer::safeArea(100, 100, 250, std::nan(""));
    EXPECT_EQ(odd.outer, QRectF(0, 0, 100, 100));
    EXPECT_EQ(odd.inner, QRectF(0, 0, 100, 100));
}

TEST(SafeAreaGuides, TheStorePersistsAndIgnoresABrokenValue)
{
    test::TempDefaults defaults;
    {
        SafeAreaStore store(*defaults);
        EXPECT_FALSE(store.isVisible());
        EXPECT_EQ(store.config(), SafeAreaConfig());
        store.applyPreset(SafeAreaPreset::youtube);
        store.setVisible(true);
        SafeAreaConfig nan = store.config();
        nan.overlayOpacity = std::nan("");
        store.setConfig(nan);
        EXPECT_EQ(store.config().overlayOpacity, 1) << "a non-finite value never enters";
    }
    UserDefaults reread(defaults.path);
    SafeAreaStore store(reread);
    EXPECT_TRUE(store.isVisible());
    EXPECT_EQ(store.config().preset, SafeAreaPreset::youtube);
    for (const QByteArray& junk : {QByteArray("{\"config\": {}, \"isVisible\": true}"), QByteArray("[]"),
                                   QByteArray("{\"isVisible\": 1, \"config\": null}")}) {
        reread.setData(QLatin1String(SafeAreaStore::kDefaultsKey), junk);
        SafeAreaStore fresh(reread);
        EXPECT_EQ(fresh.config(), SafeAreaConfig()) << junk.toStdString();
        EXPECT_FALSE(fresh.isVisible());
    }
}

} // namespace
} // namespace oryn
