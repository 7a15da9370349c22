/*
 * Checks how three title settings types are written to JSON and read back. The tests encode a
 * value with toJson and look at the object, then read it back with fromJson, or pass raw text to
 * decode. Reading is strict: a missing required key, a value of the wrong type or an enum text in
 * the wrong case makes the read fail. The two optional overlay members are the exception and may
 * be absent or null.
 */
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

template <class T>
JsonResult<T> decode(const char* text)
{
    return decodeValue<T>(QByteArray(text));
}

TEST(TimecodeBurnInSettings, DefaultEncodesEveryFieldAndReadsBack)
{
    const TimecodeBurnInSettings defaults;
    const Json j = toJson(defaults);
    EXPECT_EQ(j.size(), 10u);
    EXPECT_EQ(j["format"], "HH:MM:SS:FF");
    EXPECT_EQ(j["position"], "Bottom Center");
    EXPECT_EQ(j["fontColor"], "white");
    EXPECT_EQ(j["backgroundColor"], "black");
    EXPECT_EQ(j["fontSize"], 24.0);
    EXPECT_EQ(j["backgroundOpacity"], 0.5);
    EXPECT_TRUE(j["startOffset"].is_number_integer());
    TimecodeBurnInSettings back;
    // Set before the read, so a decoder that skipped this member would leave true behind.
    back.enabled = true;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, defaults);

    TimecodeBurnInSettings shifted = defaults;
    // An offset may be negative, and equality has to take the member into account.
    shifted.startOffset = -25;
    EXPECT_NE(shifted, defaults);
}

TEST(TimecodeBurnInSettings, StrictReadFailsOnMissingOrUnknownValues)
{
    Json full = toJson(TimecodeBurnInSettings{});
    Json missing = full;
    missing.erase("showSourceTimecode");
    Json lowerCase = full;
    lowerCase["position"] = "bottom center";
    Json wrongType = full;
    // The text "0" is not converted to an integer.
    wrongType["startOffset"] = "0";
    for (const Json& j : {missing, lowerCase, wrongType}) {
        TimecodeBurnInSettings out;
        EXPECT_FALSE(fromJson(j, out)) << j.dump();
    }
}

TEST(CountdownLeaderSettings, EncodesAndRefusesUnknownStyles)
{
    const Json j = toJson(CountdownLeaderSettings{});
    // The whole text is compared, so member order counts too. The expected order is not
    // alphabetical, so the encoder has to keep the order in which members were added.
    EXPECT_EQ(j.dump(), R"({"enabled":false,"durationSeconds":10,"style":"Classic Academy"})");
    EXPECT_TRUE(decode<CountdownLeaderSettings>(R"({"enabled":true,"durationSeconds":4,"style":"Digital Display"})"));
    EXPECT_FALSE(decode<CountdownLeaderSettings>(R"({"enabled":true,"durationSeconds":4,"style":"digital"})"));
    EXPECT_FALSE(decode<CountdownLeaderSettings>(R"({"enabled":true,"style":"Digital Display"})"));
}

TEST(TimecodeOverlayConfig, DefaultLeavesOutAbsentOptionals)
{
    const TimecodeOverlayConfig defaults;
    const Json j = toJson(defaults);
    // An empty optional is left out instead of being written as null, which leaves twelve members
    // here.
    EXPECT_EQ(j.size(), 12u);
    EXPECT_FALSE(j.contains("secondaryMode"));
    EXPECT_FALSE(j.contains("frameRateOverride"));
    TimecodeOverlayConfig back;
    back.showSecondary = true;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, defaults);

    Json withNulls = j;
    withNulls["secondaryMode"] = nullptr;
    withNulls["frameRateOverride"] = nullptr;
    // On reading, null and an absent key are both accepted for the two optionals.
    EXPECT_TRUE(fromJson(withNulls, back));

    TimecodeOverlayConfig full = defaults;
    full.secondaryMode = TimecodeDisplayMode::dateTime;
    full.frameRateOverride = 29.97;
    ASSERT_TRUE(fromJson(toJson(full), back));
    EXPECT_EQ(back, full);
}

TEST(TimecodeOverlayConfig, StrictReadFailsOnBadPositionOrMissingKey)
{
    Json badPosition = toJson(TimecodeOverlayConfig{});
    badPosition["position"] = "Middle Left";
    Json missing = toJson(TimecodeOverlayConfig{});
    missing.erase("dropFrame");
    for (const Json& j : {badPosition, missing}) {
        TimecodeOverlayConfig out;
        EXPECT_FALSE(fromJson(j, out)) << j.dump();
    }
}

} // namespace
} // namespace oryn
