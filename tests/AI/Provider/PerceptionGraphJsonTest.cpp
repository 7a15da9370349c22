/*
 * Checks that a PerceptionGraph survives conversion to JSON and back, and that malformed JSON is
 * refused. One fixture graph feeds the tests: it is encoded, sometimes edited as raw JSON, then
 * decoded and compared through the graph's own equality and hash. Because the edits address list
 * elements by index and rely on which elements lack optional values, a change to the fixture's
 * order or contents can break tests further down. An empty graph and the enum conversions are
 * tested without the fixture.
 */
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

// Lists with two entries let the tests cover both forms of an optional: the first speaker, scene
// and subject carry their optional values, while the second of each leaves them as nullopt. The
// second speaker also has no segments, and the second scene has an empty string in place of text.
PerceptionGraph fullGraph()
{
    PerceptionGraph g;
    g.projectID = QStringLiteral("p1");
    g.timelineID = QStringLiteral("t1");
    g.generatedAtISO8601 = QStringLiteral("2026-05-20T00:00:00Z");
    TranscriptWord word;
    word.id = QStringLiteral("w1");
    word.word = QStringLiteral("hello");
    word.startFrame = 3;
    word.endFrame = 9;
    word.confidence = 0.5f;
    g.transcriptWords = {word};
    g.speakers = {{QStringLiteral("s1"),
                   QStringLiteral("Speaker 1"),
                   0.7,
                   {{QStringLiteral("seg1"), 0, 30, 0.6, QStringLiteral("clip-1")}},
                   QStringLiteral("female"),
                   210.5},
                  {QStringLiteral("s2"), QStringLiteral("Speaker 2"), 0.4, {}, std::nullopt, std::nullopt}};
    PerceptionShot shot;
    shot.id = QStringLiteral("clip-1");
    shot.endFrame = 120;
    shot.confidence = 0.8;
    shot.tags = {QStringLiteral("dark"), QStringLiteral("hard_cut")};
    shot.audioPresent = true;
    shot.audioRMS = -23.25;
    shot.luminanceBand = LuminanceBand::lowmid;
    shot.dominantWarmth = -0.25;
    shot.subjectDensity = 0.125;
    shot.motionLevel = 0.375;
    shot.lipSyncFlag = PerceptionLipSyncFlag::audioNoTalker;
    shot.lipSyncConfidence = 0.6;
    shot.shotType = QStringLiteral("close");
    shot.tensionScore = 0.45;
    // Copying the first shot leaves only the id, frame range and band different, which is enough
    // for the swap in the equality test to produce an unequal graph.
    PerceptionShot second = shot;
    second.id = QStringLiteral("clip-2");
    second.startFrame = 120;
    second.endFrame = 200;
    second.luminanceBand = LuminanceBand::highmid;
    g.shots = {shot, second};
    g.scenes = {{QStringLiteral("scene-1"), 0, 200, QStringLiteral("Two shots"), QStringLiteral("calm")},
                {QStringLiteral("scene-2"), 200, 300, QString(), std::nullopt}};
    g.subjects = {{QStringLiteral("sub-1"), QStringLiteral("Person"), 0, 120, 0.9, 0.25, 0.3, QStringLiteral("tr-1")},
                  {QStringLiteral("sub-2"), QStringLiteral("Face"), 120, 200, 0.5, 0.75, 0.6, std::nullopt}};
    g.beats = {{QStringLiteral("b1"), 0, QStringLiteral("cut"), 1.0},
               {QStringLiteral("b2"), 60, QStringLiteral("midpoint"), 0.5}};
    g.quality = {0.45, 0.4, 0.35, 0.5, {PerceptionSignal::transcript, PerceptionSignal::audioQuality}};
    g.subjectTracks = {{QStringLiteral("tr-1"),
                        QStringLiteral("Person"),
                        PerceptionTrackKind::body,
                        0,
                        119,
                        {QStringLiteral("sub-1")},
                        0.9}};
    g.tensionCurve.scores = {{QStringLiteral("scene-1"), 0, 200, 0.3, 0.6, SceneMood::calm}};
    return g;
}

Json encoded(const PerceptionGraph& g)
{
    return toJson(g);
}

// Keeps only the status and drops the decoded graph, for cases where just acceptance or refusal
// matters.
JsonStatus decode(const Json& j)
{
    PerceptionGraph g;
    return fromJson(j, g);
}

TEST(PerceptionGraphJson, FullGraphRoundTripsEqualAndHashesAlike)
{
    const PerceptionGraph g = fullGraph();
    const auto text = encodeValue(g);
    // ASSERT ends the test here on failure, so the dereference below never touches a missing
    // result.
    ASSERT_TRUE(text);
    const auto back = decodeValue<PerceptionGraph>(*text);
    ASSERT_TRUE(back) << back.error().message().toStdString();
    EXPECT_EQ(*back, g);
    EXPECT_EQ(qHash(*back), qHash(g));
}

TEST(PerceptionGraphJson, EmptyGraphWritesAllTwelveKeysInOrderWithEmptyLists)
{
    PerceptionGraph g;
    const Json j = encoded(g);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    // This order is not alphabetical, so the comparison also requires Json to keep insertion
    // order; a key-sorted object would start with "beats".
    const std::vector<std::string> expected{
        "projectID", "timelineID", "generatedAtISO8601", "transcriptWords", "speakers", "shots", "scenes", "subjects",
        "beats",     "quality",    "subjectTracks",      "tensionCurve"};
    EXPECT_EQ(keys, expected);
    // An empty list must appear as [], since null or a missing key would not compare equal to it.
    EXPECT_EQ(j["shots"], Json::array());
    EXPECT_EQ(j["tensionCurve"], Json::parse(R"({"scores":[]})"));
    PerceptionGraph back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, g);
}

TEST(PerceptionGraphJson, AbsentOptionalsAreLeftOutAndNullReadsAsAbsent)
{
    const PerceptionGraph g = fullGraph();
    const Json j = encoded(g);
    // Index 1 is the speaker built with nullopt for both trailing fields.
    const Json& speaker = j["speakers"][1];
    EXPECT_FALSE(speaker.contains("gender"));
    EXPECT_FALSE(speaker.contains("avgPitchHz"));
    EXPECT_FALSE(j["scenes"][1].contains("mood"));
    EXPECT_FALSE(j["subjects"][1].contains("trackID"));

    Json withNulls = j;
    // The key is missing at this point, so the non-const operator[] inserts it with a null value.
    withNulls["speakers"][1]["gender"] = nullptr;
    withNulls["speakers"][1]["avgPitchHz"] = nullptr;
    withNulls["scenes"][1]["mood"] = nullptr;
    withNulls["subjects"][1]["trackID"] = nullptr;
    // An unrecognised key, even three levels down, must be ignored and must not cause a refusal.
    withNulls["speakers"][0]["segments"][0]["unknownKey"] = 5;
    PerceptionGraph back;
    ASSERT_TRUE(fromJson(withNulls, back));
    EXPECT_EQ(back, g);
}

TEST(PerceptionGraphJson, AnyFaultAtAnyDepthRejectsTheWholeGraph)
{
    const Json good = encoded(fullGraph());
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
    };
    // Each entry makes one edit to a valid encoding. Enum text is case-sensitive: "lowMid" fails
    // where "lowmid" is accepted. An optional may be absent or null, yet avgPitchHz holding "high"
    // still fails, and null in the required projectID fails too.
    const Case cases[] = {
        {"graph without tensionCurve", [](Json& j) { j.erase("tensionCurve"); }},
        {"graph without beats", [](Json& j) { j.erase("beats"); }},
        {"graph without subjectTracks", [](Json& j) { j.erase("subjectTracks"); }},
        {"shot without tensionScore", [](Json& j) { j["shots"][1].erase("tensionScore"); }},
        {"fractional frame", [](Json& j) { j["shots"][0]["startFrame"] = 1.5; }},
        {"band with capital M", [](Json& j) { j["shots"][0]["luminanceBand"] = "lowMid"; }},
        {"unknown lip-sync flag", [](Json& j) { j["shots"][0]["lipSyncFlag"] = "OK"; }},
        {"bare word audio as signal", [](Json& j) { j["quality"]["missingSignals"][0] = "audio"; }},
        {"track kind in capitals", [](Json& j) { j["subjectTracks"][0]["kind"] = "Face"; }},
        {"subject confidence as text", [](Json& j) { j["subjects"][0]["confidence"] = "0.9"; }},
        {"required field null", [](Json& j) { j["projectID"] = nullptr; }},
        {"tension mood unknown", [](Json& j) { j["tensionCurve"]["scores"][0]["mood"] = "happy"; }},
        {"speaker pitch as text", [](Json& j) { j["speakers"][0]["avgPitchHz"] = "high"; }},
        {"segment without confidence", [](Json& j) { j["speakers"][0]["segments"][0].erase("confidence"); }},
        {"beats not an array", [](Json& j) { j["beats"] = Json::object(); }},
        {"quality missing framing", [](Json& j) { j["quality"].erase("framingScore"); }},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps faults from piling up, so a refusal belongs to the named
        // edit alone.
        Json j = good;
        c.spoil(j);
        EXPECT_FALSE(decode(j)) << c.name;
    }
    // Control check: the unedited JSON decodes, so the refusals above come from the edits.
    EXPECT_TRUE(decode(good));
}

TEST(PerceptionGraphJson, EqualityFollowsOrderAndEveryField)
{
    const PerceptionGraph g = fullGraph();
    PerceptionGraph swapped = g;
    // Both shots are still present, only in the other order, so equality has to compare position
    // by position.
    std::swap(swapped.shots[0], swapped.shots[1]);
    EXPECT_NE(swapped, g);
    PerceptionGraph curve = g;
    curve.tensionCurve = PerceptionTensionCurve::empty();
    EXPECT_NE(curve, g);
    PerceptionGraph zero = g;
    // -0.0 == 0.0 although their bit patterns differ. Equal graphs must hash alike to work as hash
    // keys, so a hash over the raw bits would fail the last check.
    zero.shots[0].dominantWarmth = -0.0;
    PerceptionGraph positive = g;
    positive.shots[0].dominantWarmth = 0.0;
    EXPECT_EQ(zero, positive);
    EXPECT_EQ(qHash(zero), qHash(positive));
}

TEST(PerceptionGraphJson, EnumerationsReadOnlyTheirExactRawValues)
{
    EXPECT_EQ(enumFromRaw<LuminanceBand>(std::string_view("highmid")), LuminanceBand::highmid);
    EXPECT_FALSE(enumFromRaw<LuminanceBand>(std::string_view("highMid")));
    // Pins the number of enumerators, so adding or removing a signal fails here until the count is
    // updated.
    EXPECT_EQ(allCases<PerceptionSignal>().size(), 11);
    EXPECT_EQ(rawValue(PerceptionSignal::audioQuality), QStringLiteral("audioQuality"));
    EXPECT_FALSE(enumFromRaw<PerceptionTrackKind>(std::string_view("Face")));
}

} // namespace
} // namespace oryn
