/*
 * Checks the JSON form of the analysis response in both directions: which bodies decode, how
 * absent, null and empty members differ, and what encoding leaves out. The decoding tests go
 * through the decode() helper, while the encoding test builds a value, writes it and reads it
 * back.
 */
#include "AI/AIAnalysisResponse.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

JsonResult<AIAnalysisResponse> decode(const char* text)
{
    return decodeValue<AIAnalysisResponse>(QByteArrayView(text));
}

TEST(AIAnalysisResponse, DecodingAcceptsWhatTheRulesAllowAndNothingElse)
{
    // The name is printed when a case fails, so the failing row can be told from the others.
    struct Case {
        const char* name;
        const char* body;
        bool ok;
    };
    // The accepted rows show that only "ok" is required, that unknown members are ignored and that
    // null passes for an optional member. The rejected ones show that a wrong type at any tested
    // depth fails the whole decode: 3.5 is no count, and one bad element spoils its list.
    const Case cases[] = {
        {"only ok", R"({"ok":true})", true},
        {"service failure is data", R"({"ok":false,"error":"engine down"})", true},
        {"result null", R"({"ok":true,"result":null})", true},
        {"result empty", R"({"ok":true,"result":{}})", true},
        {"extra members everywhere", R"({"ok":true,"x":1,"result":{"y":[],"gains":[{"z":2}]}})", true},
        {"nulls inside elements", R"({"ok":true,"result":{"gains":[{"clipId":null,"measuredLufs":-14.5}]}})", true},
        {"empty object", "{}", false},
        {"ok as text", R"({"ok":"true"})", false},
        {"not an object", "[true]", false},
        {"empty body", "", false},
        {"coverage missing total", R"({"ok":true,"coverage":{"implementedCount":3}})", false},
        {"coverage fractional", R"({"ok":true,"coverage":{"implementedCount":3.5,"totalCapabilities":9}})", false},
        {"gains as object", R"({"ok":true,"result":{"gains":{"clipId":"a"}}})", false},
        {"element not an object", R"({"ok":true,"result":{"edits":[1]}})", false},
        {"reasons not strings", R"({"ok":true,"result":{"flagged":[{"reasons":[1]}]}})", false},
        {"optional of wrong type", R"({"ok":true,"engineVersion":2})", false},
        {"word count fractional", R"({"ok":true,"result":{"edits":[{"removeWordCount":1.5}]}})", false},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide those after it.
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.body).has_value(), c.ok) << c.name;
}

TEST(AIAnalysisResponse, AbsentStaysAbsentAndPresentValuesArrive)
{
    const auto bare = decode(R"({"ok":true})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, AIAnalysisResponse{true});

    const auto empty = decode(R"({"ok":true,"result":{}})");
    ASSERT_TRUE(empty);
    // An empty object gives a result that is present with nothing in it, which is not the same as
    // no result.
    EXPECT_EQ(empty->result, AICapabilityResult{});

    // A response with ok false can still carry partial results and coverage, and both must arrive.
    const auto gains = decode(R"({"ok":false,"error":"partial","result":{"gains":[{"measuredLufs":-14.5}]},
                                 "coverage":{"implementedCount":3,"totalCapabilities":9}})");
    ASSERT_TRUE(gains);
    EXPECT_FALSE(gains->ok);
    EXPECT_EQ(gains->error, QStringLiteral("partial"));
    // Stops here if either level is absent, since the lines below dereference both.
    ASSERT_TRUE(gains->result && gains->result->gains);
    ASSERT_EQ(gains->result->gains->size(), 1);
    const auto& gain = gains->result->gains->first();
    EXPECT_EQ(gain.measuredLufs, -14.5);
    // Members left out of the element stay unset instead of becoming zero or empty text.
    EXPECT_FALSE(gain.clipId);
    EXPECT_FALSE(gain.gainDb);
    EXPECT_FALSE(gain.analysisSource);
    EXPECT_FALSE(gains->result->edits);
    EXPECT_EQ(gains->coverage, (AICoverage{3, 9}));
}

TEST(AIAnalysisResponse, EncodingWritesOkAndOnlyPresentFieldsAndReadsBack)
{
    AIAnalysisResponse response;
    response.ok = true;
    response.capability = QStringLiteral("musicRecommendationBeatSync");
    AICapabilityResult result;
    // The track's last member is left unset, to check below that no "analysisSource" is written
    // for it.
    result.tracks =
        QList<AICapabilityResult::AITrack>{{QStringLiteral("c1"), QList<QString>{QStringLiteral("drums")}, {}}};
    result.edits = QList<AICapabilityResult::AIEdit>{{QStringLiteral("c2"), 3, 1.25, QStringLiteral("local")}};
    // A list that is present but empty must be written as [], whereas the unset gains must leave
    // no member at all.
    result.rankedHooks = QList<AICapabilityResult::AIHook>{};
    response.result = result;
    response.coverage = AICoverage{4, 12};
    const Json j = toJson(response);
    EXPECT_FALSE(j.contains("error"));
    EXPECT_FALSE(j["result"].contains("gains"));
    EXPECT_EQ(j["result"]["rankedHooks"], Json::array());
    EXPECT_FALSE(j["result"]["tracks"][0].contains("analysisSource"));
    AIAnalysisResponse back;
    // Equality after the round trip also shows that the empty list did not come back as an absent
    // one.
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, response);
    // "ok" is written even when false, as decoding refuses a body without it.
    EXPECT_EQ(toJson(AIAnalysisResponse{}), Json::parse(R"({"ok":false})"));
}

} // namespace
} // namespace oryn
