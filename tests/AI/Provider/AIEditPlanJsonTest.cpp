#include "AI/Provider/AIDraftVersion.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "AI/Provider/AIQualityEvaluator.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/StoredEffectType.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

QList<AIEditOperation> everyKind()
{
    Keyframe key;
    key.id = QStringLiteral("k1");
    key.parameter = QStringLiteral("scale");
    key.frame = 4;
    key.value = CodableValue(1.25);
    return {
        TrimOperation{QStringLiteral("op-trim"), QStringLiteral("c1"), 10, 50},
        BladeOperation{QStringLiteral("op-blade"), QStringLiteral("clip-1"), 120},
        MoveOperation{QStringLiteral("op-move"), QStringLiteral("c1"), 300, 2},
        AddCaptionOperation{QStringLiteral("op-cap"), QStringLiteral("Hello there"), 0, 90},
        ApplyEffectOperation{QStringLiteral("op-fx"),
                             QStringLiteral("c1"),
                             EffectTypeName::aiColorEnhance,
                             {{QStringLiteral("exposure"), CodableValue(0.08)},
                              {QStringLiteral("flags"), CodableValue(CodableValue::Array{CodableValue(true)})}}},
        ApplyEffectOperation{
            QStringLiteral("op-fx-empty"), QStringLiteral("c1"), test::storedEffectType(QStringLiteral("x")), {}},
        AddMarkerOperation{QStringLiteral("op-mark"), 30, QStringLiteral("AI Review"), QStringLiteral("look")},
        AddMarkerOperation{QStringLiteral("op-mark-bare"), 0, QStringLiteral("AI Review"), std::nullopt},
        ReframeOperation{QStringLiteral("op-reframe"), QStringLiteral("c1"), QStringLiteral("9:16"), {key}},
        ReframeOperation{QStringLiteral("op-reframe-bare"), QStringLiteral("c1"), QStringLiteral("16:9"), {}},
        ColorMatchOperation{
            QStringLiteral("op-match"), QStringLiteral("c1"), {QStringLiteral("c2"), QStringLiteral("c3")}},
        AudioCleanOperation{QStringLiteral("op-clean"), QStringLiteral("c1"), 0.55, -16.5},
        AudioCleanOperation{QStringLiteral("op-clean-bare"), QStringLiteral("c1"), 0.25, std::nullopt},
        AddTitleOperation{QStringLiteral("op-title"), QStringLiteral("Title"), 5, 90, QStringLiteral("phase4_dynamic")},
        AddTransitionOperation{QStringLiteral("op-tr"), QStringLiteral("c1"), QStringLiteral("c2"),
                               QStringLiteral("crossfade"), 12},
        ExportCheckOperation{QStringLiteral("op-export"), QStringLiteral("ORYN Master"), {QStringLiteral("Fix it.")}},
    };
}

AIEditPlan plan()
{
    return {QStringLiteral("plan-1"),       QStringLiteral("Fix Audio"),
            QStringLiteral("Prepared 16."), everyKind(),
            {QStringLiteral("a warning")},  ORYNAIProviderKind::legacyClaudeParserFallback};
}

TEST(AIEditOperationJson, EveryKindRoundTripsInItsOneMemberForm)
{
    for (const AIEditOperation& op : everyKind()) {
        const Json j = toJson(op);
        ASSERT_EQ(j.size(), 1u);
        EXPECT_EQ(QString::fromStdString(j.begin().key()), AIEditOperation::kindName(op.kind()));
        ASSERT_EQ(j.begin().value().size(), 1u);
        EXPECT_TRUE(j.begin().value().contains("_0"));
        EXPECT_EQ(QString::fromStdString(j.begin().value()["_0"]["id"].get<std::string>()), op.id());
        AIEditOperation back;
        ASSERT_TRUE(fromJson(j, back)) << op.id().toStdString();
        EXPECT_EQ(back, op) << op.id().toStdString();
        EXPECT_EQ(qHash(back), qHash(op));
    }
}

TEST(AIEditOperationJson, AbsentOptionalsAreLeftOut)
{
    const auto marker = toJson(AIEditOperation(AddMarkerOperation{QStringLiteral("m"), 0, QStringLiteral("n"), {}}));
    EXPECT_FALSE(marker["addMarker"]["_0"].contains("note"));
    const auto clean = toJson(AIEditOperation(AudioCleanOperation{QStringLiteral("a"), QStringLiteral("c"), 0.5, {}}));
    EXPECT_FALSE(clean["audioClean"]["_0"].contains("loudnessTargetLUFS"));
    AIEditOperation back;
    ASSERT_TRUE(fromJson(Json::parse(R"({"addMarker":{"_0":{"id":"m","frame":0,"name":"n","note":null}}})"), back));
    EXPECT_EQ(back.as<AddMarkerOperation>()->note, std::nullopt);
}

TEST(AIEditOperationJson, ObjectsThatAreNotExactlyOneKindAreRejected)
{
    const char* blade = R"({"id":"b","clipID":"clip-1","frame":120})";
    struct Case {
        const char* name;
        std::string json;
        bool ok;
        bool keyCountMessage;
    };
    const Case cases[] = {
        {"two kinds",
         std::string(R"({"trim":{"_0":{"id":"t","clipID":"c","startFrame":0,"durationFrames":1}},"blade":{"_0":)")
             + blade + "}}",
         false, true},
        {"empty object", "{}", false, true},
        {"unknown kind only", std::string(R"({"slice":{"_0":)") + blade + "}}", false, true},
        {"blade with an extra member", std::string(R"({"blade":{"_0":)") + blade + R"(},"note":"x"})", true, false},
        {"blade without _0", std::string(R"({"blade":)") + blade + "}", false, false},
        {"blade with a fractional frame", R"({"blade":{"_0":{"id":"b","clipID":"c","frame":1.5}}})", false, false},
        {"not an object", "[]", false, false},
    };
    for (const Case& c : cases) {
        AIEditOperation op;
        const auto status = fromJson(Json::parse(c.json), op);
        EXPECT_EQ(status.has_value(), c.ok) << c.name;
        if (!status) {
            EXPECT_EQ(status.error().reason == QStringLiteral("Invalid number of keys found, expected one."),
                      c.keyCountMessage)
                << c.name;
        }
    }
}

TEST(AIEditPlanJson, PlanRoundTripsAndRejectsWhatItMust)
{
    const AIEditPlan p = plan();
    const Json good = toJson(p);
    AIEditPlan back;
    ASSERT_TRUE(fromJson(good, back));
    EXPECT_EQ(back, p);

    const std::pair<const char*, std::function<void(Json&)>> spoils[] = {
        {"unknown provider", [](Json& j) { j["provider"] = "openAI"; }},
        {"no warnings", [](Json& j) { j.erase("warnings"); }},
        {"operation with two kinds", [](Json& j) { j["operations"][0]["blade"] = j["operations"][1]["blade"]; }},
    };
    for (const auto& [name, spoil] : spoils) {
        Json j = good;
        spoil(j);
        EXPECT_FALSE(fromJson(j, back)) << name;
    }

    AIEditPlan reordered = p;
    std::swap(reordered.operations[0], reordered.operations[1]);
    EXPECT_NE(reordered, p);
}

TEST(AIEditPlanJson, RequestsKeepOptionalsOutAndRequireMode)
{
    AIEditPlanningRequest request{QStringLiteral("p"),    QStringLiteral("t"), QStringLiteral("Fix audio"),
                                  {QStringLiteral("c1")}, std::nullopt,        AIModePreference::promptOnAdd};
    Json j = toJson(request);
    EXPECT_FALSE(j.contains("perceptionGraph"));
    EXPECT_EQ(j["mode"], "promptOnAdd");
    AIEditPlanningRequest back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, request);

    request.perceptionGraph = PerceptionGraph{};
    ASSERT_TRUE(fromJson(toJson(request), back));
    EXPECT_EQ(back, request);

    Json noMode = j;
    noMode.erase("mode");
    EXPECT_FALSE(fromJson(noMode, back));

    AIFullStudioDraftRequest draft{QStringLiteral("p"), QStringLiteral("t"), request, std::nullopt, std::nullopt};
    EXPECT_EQ(toJson(draft).size(), 3u);
    draft.requestedDurationFrames = 900;
    draft.targetAspectRatio = QStringLiteral("9:16");
    AIFullStudioDraftRequest draftBack;
    ASSERT_TRUE(fromJson(toJson(draft), draftBack));
    EXPECT_EQ(draftBack, draft);
}

TEST(AIDraftVersionJson, DraftRoundTripsAndEveryMemberIsRequired)
{
    const AIDraftVersion draft{QStringLiteral("d1"),
                               QStringLiteral("p"),
                               QStringLiteral("t"),
                               QStringLiteral("Local AI Draft"),
                               QStringLiteral("sum"),
                               plan(),
                               QStringLiteral("2026-05-20T00:00:00Z"),
                               ORYNAIProviderKind::inHouseLocal,
                               AIQualityScore::unevaluated(),
                               AIDraftVersionState::comparing};
    const Json good = toJson(draft);
    AIDraftVersion back;
    ASSERT_TRUE(fromJson(good, back));
    EXPECT_EQ(back, draft);
    EXPECT_EQ(qHash(back), qHash(draft));

    for (const char* key : {"id", "projectID", "sourceTimelineID", "title", "summary", "plan", "createdAtISO8601",
                            "provider", "qualityScore", "state"}) {
        Json j = good;
        j.erase(key);
        EXPECT_FALSE(fromJson(j, back)) << key;
    }
    Json noColor = good;
    noColor["qualityScore"].erase("colorReadiness");
    EXPECT_FALSE(fromJson(noColor, back));
    Json badState = good;
    badState["state"] = "Proposed";
    EXPECT_FALSE(fromJson(badState, back));
}

TEST(AIQualityEvaluator, ScoresFollowThePlanAndTheGraph)
{
    AIEditPlan empty;
    AIEditPlan one;
    one.operations = {BladeOperation{QStringLiteral("b"), QStringLiteral("c"), 1}};
    PerceptionGraph graph;
    graph.quality = {0.45, 0.4, 0.35, 0.9, {}};
    PerceptionGraph spoken = graph;
    TranscriptWord word;
    word.word = QStringLiteral("hi");
    spoken.transcriptWords = {word};

    struct Case {
        const char* name;
        AIEditPlan plan;
        std::optional<PerceptionGraph> graph;
        AIQualityScore expected;
    };
    const Case cases[] = {
        {"empty plan, no graph", empty, std::nullopt, AIQualityScore::unevaluated()},
        {"empty plan, graph", empty, graph, AIQualityScore::unevaluated()},
        {"plan, no graph", one, std::nullopt, {0.6, 0.4, 0.5, 0.25, 0.35, 0.35, {}}},
        {"plan, silent graph", one, graph, {0.8, 0.45, 0.5, 0.25, 0.4, 0.35, {}}},
        {"plan, spoken graph", one, spoken, {0.8, 0.45, 0.5, 0.75, 0.4, 0.35, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIQualityEvaluator::evaluate(c.plan, c.graph), c.expected) << c.name;
    EXPECT_EQ(AIQualityScore::unevaluated().blockers,
              QList<QString>{QStringLiteral("Draft has not been evaluated by production models yet.")});
}

} // namespace
} // namespace oryn
