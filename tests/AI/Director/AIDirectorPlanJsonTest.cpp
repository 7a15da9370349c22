/*
 * Checks how a production plan and the records inside it travel to JSON and back: values survive,
 * key names and order are fixed, and a refusal names the offending field. One builder makes a
 * richly filled plan; the tests turn it into a JSON tree, edit it and read it again. The text
 * codec is used for whole round trips and small literal documents, the tree functions where a case
 * needs values that JSON text cannot carry. A refused plan read must also leave the target object
 * as it was.
 */
#include "AI/Director/ProductionPlan.h"
#include "AI/Director/ProductionStageDefinition.h"
#include "Platform/Foundation/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace oryn {
namespace {

/// A plan with every optional field present, stages in several states.
ProductionPlan fullPlan()
{
    // fresh() gives out a new id on repeated calls, so two results of fullPlan() are not equal. A
    // test that compares plans has to keep one result and reuse it.
    ProductionPlan plan = ProductionPlan::fresh(QStringLiteral("P1"), ProductionStyle::viralShort,
                                                TargetPlatform::tiktok, InterventionMode::selective, 45);
    plan.state = ProductionState::paused;
    plan.currentStageIndex = 3;
    plan.startedAtISO = QStringLiteral("2026-01-01T10:00:00Z");
    plan.completedAtISO = QStringLiteral("2026-01-01T10:05:00Z");
    plan.markStageStarted(0);
    plan.markStageComplete(0, QStringLiteral("Analysed 3 clips"), 0);
    // Set after completion because markStageComplete() works out a duration itself; the fixed 1.25
    // replaces a value that would depend on the clock.
    plan.stages[0].durationSeconds = 1.25;
    plan.markStageStarted(2);
    plan.markStageFailed(2, QStringLiteral("No clips on the timeline"));
    plan.stages[3].state = StageState::skipped;
    RemoteStyleDNA dna;
    dna.channelName = QStringLiteral("Channel");
    dna.channelId = QStringLiteral("UC1");
    dna.loudnessTargetLUFS = -14;
    plan.remoteStyleDNA = dna;
    return plan;
}

JsonResult<ProductionPlan> readPlan(const Json& j)
{
    ProductionPlan plan;
    // fromJson() fills an object and reports a status. This joins the two into one value-or-error
    // result, read into a default plan so that no older values can linger.
    if (auto status = fromJson(j, plan); !status)
        return std::unexpected(status.error());
    return plan;
}

TEST(AIDirectorPlanJson, PlanRoundTripsLosslessly)
{
    // The pair covers both extremes: a plan with its optionals filled and stages in several
    // states, and one with no target duration, no style DNA and untouched stages.
    for (const ProductionPlan& plan :
         {fullPlan(),
          ProductionPlan::fresh(QStringLiteral("P"), ProductionStyle::custom, TargetPlatform::x,
                                InterventionMode::fullAuto, std::nullopt)}) {
        const auto text = encodeValue(plan);
        ASSERT_TRUE(text) << text.error().message().toStdString();
        const auto back = decodeValue<ProductionPlan>(*text);
        ASSERT_TRUE(back) << back.error().message().toStdString();
        EXPECT_EQ(*back, plan);
    }
}

TEST(AIDirectorPlanJson, KeysAreTheFieldNamesAndAbsentOptionalsAreLeftOut)
{
    const Json full = toJson(fullPlan());
    // Keys are compared as an ordered list. The expected order is not alphabetical, so the Json
    // type has to keep insertion order and toJson() has to write the fields in this sequence.
    std::vector<std::string> keys;
    for (auto it = full.begin(); it != full.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(
        keys,
        (std::vector<std::string>{"id", "projectId", "createdAtISO", "style", "targetPlatform", "targetDurationSeconds",
                                  "interventionMode", "state", "currentStageIndex", "stages", "remoteStyleDNA",
                                  "emotionalArc", "energyBudget", "startedAtISO", "completedAtISO"}));
    EXPECT_EQ(full["style"], "viralShort");
    EXPECT_EQ(full["interventionMode"], "selective");
    EXPECT_EQ(full["stages"][2]["state"], "failed");
    EXPECT_EQ(full["stages"][0]["enabled"], true);

    const Json fresh = toJson(ProductionPlan::fresh(QStringLiteral("P"), ProductionStyle::podcast,
                                                    TargetPlatform::youtube, InterventionMode::fullAuto, std::nullopt));
    // emotionalArc and energyBudget are optional too, but fresh() fills both with standard values,
    // so they are not expected to be absent.
    for (const char* absent : {"targetDurationSeconds", "remoteStyleDNA", "startedAtISO", "completedAtISO"})
        EXPECT_FALSE(fresh.contains(absent)) << absent;
    // Stage 2 already has both timestamps and an error from its failure. Adding a summary and a
    // duration gives a stage with no optional left empty, which writes all twelve keys.
    ProductionStage every = fullPlan().stages[2];
    every.resultSummary = QStringLiteral("Partly cut");
    every.durationSeconds = 2.5;
    std::vector<std::string> stageKeys;
    const Json stage = toJson(every);
    for (auto it = stage.begin(); it != stage.end(); ++it)
        stageKeys.push_back(it.key());
    EXPECT_EQ(
        stageKeys,
        (std::vector<std::string>{"id", "label", "icon", "order", "state", "enabled", "startedAtISO", "completedAtISO",
                                  "resultSummary", "changesApplied", "error", "durationSeconds"}));
}

TEST(AIDirectorPlanJson, OptionalFieldsMayBeMissingOrNull)
{
    // Absence is tried in both forms, erased keys and explicit nulls, at the top level and inside
    // stages. The edited fields all hold values in fullPlan(), so an empty result comes from the
    // edit and not from the starting data.
    Json j = toJson(fullPlan());
    j.erase("targetDurationSeconds");
    j.erase("remoteStyleDNA");
    j["emotionalArc"] = nullptr;
    j["stages"][2]["error"] = nullptr;
    j["stages"][0].erase("durationSeconds");
    const auto plan = readPlan(j);
    ASSERT_TRUE(plan) << plan.error().message().toStdString();
    EXPECT_FALSE(plan->targetDurationSeconds);
    EXPECT_FALSE(plan->remoteStyleDNA);
    EXPECT_FALSE(plan->emotionalArc);
    EXPECT_FALSE(plan->stages[2].error);
    EXPECT_FALSE(plan->stages[0].durationSeconds);
    EXPECT_TRUE(plan->energyBudget);
}

TEST(AIDirectorPlanJson, RejectsTable)
{
    // Each row damages one copy of a valid plan. errorPath is what the reader must report: members
    // joined by dots, with a zero-based index in brackets, as in stages[4].label.
    struct Case {
        const char* what;
        std::function<void(Json&)> mutate;
        const char* errorPath;
    };
    // JSON text has no spelling for NaN or infinity, so these doubles are put straight into the
    // tree. That is why the table goes through fromJson() and not decodeValue().
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Integer fields are probed with 7.5, which is not whole, and with 1e308, which is whole but
    // far beyond any integer type. ViralShort shows that enum names are case-sensitive. A list
    // that is too long, such as one with a nineteenth stage, is reported at the list itself, while
    // a bad element is reported with its index.
    const Case cases[] = {
        {"missing stages", [](Json& j) { j.erase("stages"); }, "stages"},
        {"missing id", [](Json& j) { j.erase("id"); }, "id"},
        {"missing currentStageIndex", [](Json& j) { j.erase("currentStageIndex"); }, "currentStageIndex"},
        {"null state", [](Json& j) { j["state"] = nullptr; }, "state"},
        {"null projectId", [](Json& j) { j["projectId"] = nullptr; }, "projectId"},
        {"index as text", [](Json& j) { j["currentStageIndex"] = "3"; }, "currentStageIndex"},
        {"fractional index", [](Json& j) { j["currentStageIndex"] = 7.5; }, "currentStageIndex"},
        {"fractional duration target", [](Json& j) { j["targetDurationSeconds"] = 7.5; }, "targetDurationSeconds"},
        {"huge index", [](Json& j) { j["currentStageIndex"] = 1e308; }, "currentStageIndex"},
        {"unknown style", [](Json& j) { j["style"] = "vlog"; }, "style"},
        {"style in other case", [](Json& j) { j["style"] = "ViralShort"; }, "style"},
        {"unknown platform", [](Json& j) { j["targetPlatform"] = "twitter"; }, "targetPlatform"},
        {"unknown mode", [](Json& j) { j["interventionMode"] = "manual"; }, "interventionMode"},
        {"unknown plan state", [](Json& j) { j["state"] = "done"; }, "state"},
        {"stages as object", [](Json& j) { j["stages"] = Json::object(); }, "stages"},
        {"more stages than the catalogue", [](Json& j) { j["stages"].push_back(j["stages"][0]); }, "stages"},
        {"stage without label", [](Json& j) { j["stages"][4].erase("label"); }, "stages[4].label"},
        {"stage enabled as text", [](Json& j) { j["stages"][1]["enabled"] = "true"; }, "stages[1].enabled"},
        {"unknown stage state", [](Json& j) { j["stages"][1]["state"] = "done"; }, "stages[1].state"},
        {"fractional order", [](Json& j) { j["stages"][1]["order"] = 1.5; }, "stages[1].order"},
        {"huge change count", [](Json& j) { j["stages"][1]["changesApplied"] = 1e12; }, "stages[1].changesApplied"},
        {"NaN duration", [nan](Json& j) { j["stages"][0]["durationSeconds"] = nan; }, "stages[0].durationSeconds"},
        {"infinite duration", [inf](Json& j) { j["stages"][0]["durationSeconds"] = -inf; },
         "stages[0].durationSeconds"},
        {"summary as number", [](Json& j) { j["stages"][0]["resultSummary"] = 1; }, "stages[0].resultSummary"},
        {"arc without segments", [](Json& j) { j["emotionalArc"] = Json::object(); }, "emotionalArc.segments"},
        {"arc segment without targets", [](Json& j) { j["emotionalArc"]["segments"][1].erase("targets"); },
         "emotionalArc.segments[1].targets"},
        {"arc target as text", [](Json& j) { j["emotionalArc"]["segments"][0]["targets"]["humor"] = "high"; },
         "emotionalArc.segments[0].targets.humor"},
        {"NaN arc target", [nan](Json& j) { j["emotionalArc"]["segments"][0]["targets"]["humor"] = nan; },
         "emotionalArc.segments[0].targets.humor"},
        {"NaN arc start", [nan](Json& j) { j["emotionalArc"]["segments"][2]["startPct"] = nan; },
         "emotionalArc.segments[2].startPct"},
        {"budget segment without intensity", [](Json& j) { j["energyBudget"]["segments"][5].erase("targetIntensity"); },
         "energyBudget.segments[5].targetIntensity"},
        {"budget intensity null", [](Json& j) { j["energyBudget"]["segments"][0]["targetIntensity"] = nullptr; },
         "energyBudget.segments[0].targetIntensity"},
        {"infinite budget end", [inf](Json& j) { j["energyBudget"]["segments"][0]["endPct"] = inf; },
         "energyBudget.segments[0].endPct"},
        {"huge budget",
         [](Json& j) {
             Json segments = Json::array();
             // The list is built aside because the loop keeps copying segment 0 from the document
             // it will replace. All 100000 entries are valid, so the refusal must come from the
             // length.
             for (int i = 0; i < 100000; ++i)
                 segments.push_back(j["energyBudget"]["segments"][0]);
             j["energyBudget"]["segments"] = std::move(segments);
         },
         "energyBudget.segments"},
        {"style DNA without channel name", [](Json& j) { j["remoteStyleDNA"].erase("channelName"); },
         "remoteStyleDNA.channelName"},
        {"plan as array", [](Json& j) { j = Json::array(); }, ""},
    };
    const ProductionPlan before = fullPlan();
    const Json valid = toJson(before);
    for (const Case& c : cases) {
        Json j = valid;
        c.mutate(j);
        // The target starts equal to before. This catches a reader that empties or part-fills a
        // list before it fails: stopping at stages[4].label with four stages already stored in out
        // would leave a different plan.
        ProductionPlan out = before;
        const auto status = fromJson(j, out);
        // Has to end the test on a surprise success, because error() may only be called on a
        // result that failed.
        ASSERT_FALSE(status) << c.what;
        EXPECT_EQ(status.error().path, QString::fromLatin1(c.errorPath))
            << c.what << ": " << status.error().message().toStdString();
        EXPECT_EQ(out, before) << c.what;
    }
}

TEST(AIDirectorPlanJson, RecordsReadAndRejectOnTheirOwn)
{
    ProductionStageDefinition definition;
    ASSERT_TRUE(fromJson(toJson(ProductionStageDefinition::all()[6]), definition));
    EXPECT_EQ(definition, ProductionStageDefinition::all()[6]);

    struct Case {
        const char* what;
        const char* json;
        bool reads;
    };
    const Case definitions[] = {
        {"complete", R"({"id":"roughCut","label":"Rough Cut","icon":"scissors","order":2})", true},
        {"missing icon", R"({"id":"roughCut","label":"Rough Cut","order":2})", false},
        {"fractional order", R"({"id":"roughCut","label":"Rough Cut","icon":"scissors","order":7.5})", false},
        {"null label", R"({"id":"roughCut","label":null,"icon":"scissors","order":2})", false},
    };
    for (const Case& c : definitions)
        EXPECT_EQ(decodeValue<ProductionStageDefinition>(QByteArrayView(c.json)).has_value(), c.reads) << c.what;

    // Shape and type are checked here, not range: a start of -1, an end of 1e308 and a target of 2
    // all read. Code that uses a segment it has read cannot assume positions within 0 to 1.
    const Case segments[] = {
        {"empty targets", R"({"startPct":0,"endPct":1,"targets":{}})", true},
        {"any emotion names", R"({"startPct":0,"endPct":1,"targets":{"awe":0.5}})", true},
        {"values beyond one", R"({"startPct":-1,"endPct":1e308,"targets":{"awe":2}})", true},
        {"no targets", R"({"startPct":0,"endPct":1})", false},
        {"targets as list", R"({"startPct":0,"endPct":1,"targets":[0.5]})", false},
        {"start as text", R"({"startPct":"0","endPct":1,"targets":{}})", false},
    };
    for (const Case& c : segments)
        EXPECT_EQ(decodeValue<EmotionalArcSegment>(QByteArrayView(c.json)).has_value(), c.reads) << c.what;
    // Picks its row by position, so the row with empty targets has to stay first in the table.
    const auto empty = decodeValue<EmotionalArcSegment>(QByteArrayView(segments[0].json));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->targets.isEmpty());

    // An empty list is a valid budget, but a missing segments key is not. The reader also does not
    // take true as 1, so a value must already be a JSON number.
    const Case budgets[] = {
        {"one segment", R"({"segments":[{"startPct":0,"endPct":1,"targetIntensity":0.5}]})", true},
        {"no segments", R"({"segments":[]})", true},
        {"missing end", R"({"segments":[{"startPct":0,"targetIntensity":0.5}]})", false},
        {"intensity as bool", R"({"segments":[{"startPct":0,"endPct":1,"targetIntensity":true}]})", false},
        {"no segments key", R"({})", false},
    };
    for (const Case& c : budgets)
        EXPECT_EQ(decodeValue<EnergyBudget>(QByteArrayView(c.json)).has_value(), c.reads) << c.what;

    EnergyBudget budget;
    ASSERT_TRUE(fromJson(toJson(EnergyBudget::standard()), budget));
    EXPECT_EQ(budget, EnergyBudget::standard());
    EmotionalArc arc;
    ASSERT_TRUE(fromJson(toJson(EmotionalArc::defaultArc()), arc));
    EXPECT_EQ(arc, EmotionalArc::defaultArc());
}

} // namespace
} // namespace oryn
