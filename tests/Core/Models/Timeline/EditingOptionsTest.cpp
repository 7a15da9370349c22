/*
 * Checks the JSON forms of two small sets of flags and one enumeration. The flag sets need each of
 * their keys as a real boolean: one bad key rejects the whole value, with no fallback to a default
 * for that flag. The enumeration is read and written as its exact raw string.
 */
#include "Core/Models/AI/AIModePreference.h"
#include "Core/Models/Timeline/DestinationLanes.h"
#include "Core/Models/Timeline/SnapOptions.h"

#include "Core/Models/ModelTestSupport.h"

namespace oryn {
namespace {

using test::decodeText;

TEST(SnapOptions, DecodingTable)
{
    struct Case {
        const char* json;
        // No value here means that decoding must fail.
        std::optional<SnapOptions> expected;
    };
    // The default has the beat grid off and the other three on. The second case also carries an
    // unknown key, x, which is ignored.
    const Case cases[] = {
        {R"({"toClipEdges":true,"toPlayhead":true,"toMarkers":true,"toBeatGrid":false})", SnapOptions()},
        {R"({"toClipEdges":false,"toPlayhead":true,"toMarkers":false,"toBeatGrid":true,"x":1})",
         SnapOptions{false, true, false, true}},
        {R"({"toClipEdges":true,"toPlayhead":true,"toMarkers":true})", std::nullopt},
        {R"({"toClipEdges":true,"toPlayhead":true,"toMarkers":1,"toBeatGrid":false})", std::nullopt},
        {R"({"toClipEdges":true,"toPlayhead":null,"toMarkers":true,"toBeatGrid":false})", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto options = decodeText<SnapOptions>(c.json);
        // Checks first that both sides agree on success, so that c.expected surely has a value
        // when it is dereferenced below.
        ASSERT_EQ(options.has_value(), c.expected.has_value()) << c.json;
        if (options) {
            EXPECT_EQ(*options, *c.expected) << c.json;
        }
    }
    // Mixed flags reveal fields swapped between reading and writing.
    const SnapOptions odd{false, false, true, true};
    EXPECT_EQ(test::roundTrip(odd).value(), odd);
}

TEST(DestinationLanes, DecodingAndEquality)
{
    EXPECT_EQ(decodeText<DestinationLanes>(R"({"video":true,"audio1":true,"audio2":true})").value(),
              DestinationLanes());
    EXPECT_FALSE(decodeText<DestinationLanes>(R"({"video":true,"audio1":true})"));
    EXPECT_FALSE(decodeText<DestinationLanes>(R"({"video":"on","audio1":true,"audio2":true})"));
    const DestinationLanes lanes{true, false, true};
    EXPECT_EQ(test::roundTrip(lanes).value(), lanes);
    EXPECT_NE(lanes, DestinationLanes());
    // Differs from the default in the last flag alone, so that flag has to take part in the
    // comparison.
    EXPECT_NE(DestinationLanes({true, true, false}), DestinationLanes());
    EXPECT_EQ(qHash(lanes), qHash(DestinationLanes{true, false, true}));
}

TEST(AIModePreference, RawValues)
{
    EXPECT_EQ(allCases<AIModePreference>(),
              QList<AIModePreference>(
                  {AIModePreference::suggestive, AIModePreference::promptOnAdd, AIModePreference::aiFirst}));
    EXPECT_EQ(decodeText<AIModePreference>("\"aiFirst\"").value(), AIModePreference::aiFirst);
    // The match is case-sensitive, and the number below is not taken as an index into the cases.
    EXPECT_FALSE(decodeText<AIModePreference>("\"AIFirst\""));
    EXPECT_FALSE(decodeText<AIModePreference>("1"));
    EXPECT_EQ(encodeValue(AIModePreference::promptOnAdd).value(), QByteArray("\"promptOnAdd\""));
    EXPECT_EQ(qHash(AIModePreference::aiFirst), qHash(AIModePreference::aiFirst));
}

} // namespace
} // namespace oryn
