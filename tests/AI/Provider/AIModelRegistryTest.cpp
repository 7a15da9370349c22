#include "AI/Provider/AIModelRegistry.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

AIModelDescriptor model(const char* id, AIModelCapability capability, bool enabled,
                        ORYNAIProviderKind provider = ORYNAIProviderKind::inHouseLocal)
{
    return {QString::fromLatin1(id),
            QStringLiteral("Name"),
            QStringLiteral("1.0.0"),
            provider,
            capability,
            enabled,
            std::nullopt};
}

TEST(AIModelRegistry, BuiltInRegistryResolvesOnlyTheEnabledLocalModels)
{
    const AIModelRegistry& registry = AIModelRegistry::initialInHouse();
    ASSERT_EQ(registry.models.size(), 3);
    for (AIModelCapability capability : allCases<AIModelCapability>()) {
        const auto found = registry.model(capability);
        switch (capability) {
        case AIModelCapability::editPlanning:
            ASSERT_TRUE(found);
            EXPECT_EQ(found->id, QStringLiteral("oryn-edit-planner-local-v1"));
            EXPECT_EQ(found->provider, ORYNAIProviderKind::inHouseLocal);
            break;
        case AIModelCapability::videoUnderstanding:
            ASSERT_TRUE(found);
            EXPECT_EQ(found->id, QStringLiteral("oryn-perception-local-v1"));
            break;
        default: EXPECT_FALSE(found) << rawValue(capability).toStdString();
        }
    }
    EXPECT_EQ(registry.models.at(2).fallbackModelID, QStringLiteral("oryn-edit-planner-local-v1"));
}

TEST(AIModelRegistry, LookupTakesTheFirstEnabledModelAndNeverFollowsFallbacks)
{
    const auto planning = AIModelCapability::editPlanning;
    struct Case {
        const char* name;
        AIModelRegistry registry;
        std::optional<QString> expected;
    };
    AIModelDescriptor disabledWithFallback = model("off", planning, false);
    disabledWithFallback.fallbackModelID = QStringLiteral("elsewhere");
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"earlier wins", {{model("a", planning, true), model("b", planning, true)}}, QStringLiteral("a")},
        {"disabled earlier skipped", {{model("a", planning, false), model("b", planning, true)}}, QStringLiteral("b")},
        {"other capability ignored", {{model("a", AIModelCapability::transcription, true)}}, std::nullopt},
        {"fallback not consulted",
         {{disabledWithFallback, model("elsewhere", AIModelCapability::smartReframe, true)}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = c.registry.model(planning);
        EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.expected) << c.name;
    }
}

TEST(AIModelRegistry, JsonRoundTripsAndRejectsUnknownRawValues)
{
    const AIModelRegistry& registry = AIModelRegistry::initialInHouse();
    const Json j = toJson(registry);
    ASSERT_EQ(j.size(), 1u);
    AIModelRegistry back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, registry);

    AIModelDescriptor bare = model("bare", AIModelCapability::smartReframe, true);
    const Json bareJson = toJson(bare);
    EXPECT_FALSE(bareJson.contains("fallbackModelID"));
    Json withNull = bareJson;
    withNull["fallbackModelID"] = nullptr;
    AIModelDescriptor bareBack;
    ASSERT_TRUE(fromJson(withNull, bareBack));
    EXPECT_EQ(bareBack, bare);

    const std::pair<const char*, const char*> spoils[] = {
        {"capability", "EditPlanning"}, {"provider", "cloud"}, {"enabled", "true"}};
    for (const auto& [key, value] : spoils) {
        Json spoiled = j;
        spoiled["models"][1][key] = value;
        EXPECT_FALSE(fromJson(spoiled, back)) << key;
    }
    Json missing = j;
    missing["models"][0].erase("version");
    EXPECT_FALSE(fromJson(missing, back));
}

} // namespace
} // namespace oryn
