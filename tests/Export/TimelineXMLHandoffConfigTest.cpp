/*
 * Pins the JSON form of TimelineXMLHandoffConfig together with its equality and hash. The tests
 * start from the one filled-in value that sendConfig builds, change a field or a key, and check
 * what comes back. Encoding is compared character for character, decoding has to refuse a wrong
 * type or a missing key, and equal configs have to hash alike.
 */
#include "Export/TimelineXMLHandoffConfig.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TimelineXMLHandoffConfig sendConfig()
{
    return {QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
            QStringLiteral("ORYN Send To Final Cut Pro"),
            HandoffResolution::hd1080p,
            30,
            HandoffColorSpace::rec709,
            48000,
            2,
            true,
            true,
            true,
            QStringLiteral("ORYN Final Cut Pro"),
            QStringLiteral("ORYN")};
}

TEST(TimelineXMLHandoffConfig, EncodesTwelveKeysInFieldOrder)
{
    const auto text = encodeValue(sendConfig());
    ASSERT_TRUE(text);
    // Compares the whole text, so a reordered or renamed key fails here, and so does a frame rate
    // printed as 30.0 instead of 30.
    EXPECT_EQ(
        QString::fromUtf8(*text),
        QStringLiteral("{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"name\":\"ORYN Send To Final Cut Pro\","
                       "\"resolution\":\"1920\u00d71080\",\"frameRate\":30,\"colorSpace\":\"Rec. 709\","
                       "\"audioSampleRate\":48000,\"audioChannels\":2,\"embedSourcePaths\":true,"
                       "\"includeMarkers\":true,\"includeAIAnnotations\":true,\"eventName\":\"ORYN Final Cut Pro\","
                       "\"libraryName\":\"ORYN\"}"));
    const auto back = decodeValue<TimelineXMLHandoffConfig>(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sendConfig());
}

TEST(TimelineXMLHandoffConfig, EveryCaseRoundTripsThroughItsText)
{
    for (const auto resolution : allCases<HandoffResolution>()) {
        for (const auto colorSpace : allCases<HandoffColorSpace>()) {
            auto config = sendConfig();
            config.resolution = resolution;
            config.colorSpace = colorSpace;
            // A fractional rate makes the round trip cover a double with no exact binary form.
            config.frameRate = 29.97;
            const auto back = decodeValue<TimelineXMLHandoffConfig>(*encodeValue(config));
            ASSERT_TRUE(back);
            EXPECT_EQ(*back, config);
        }
    }
    // The sign between the numbers is U+00D7, bytes C3 97 in UTF-8. The literal is split because a
    // hex escape takes in all hex digits that follow it, so 1080 would become part of the escape.
    EXPECT_EQ(rawValue(HandoffResolution::hd1080p).toUtf8(),
              QByteArray("1920\xc3\x97"
                         "1080"));
}

TEST(TimelineXMLHandoffConfig, DecodingIsStrict)
{
    const Json good = toJson(sendConfig());
    struct Case {
        const char* key;
        Json value; // null here means "remove the key"
    };
    const Case cases[] = {
        {"libraryName", nullptr},   {"id", nullptr},          {"resolution", "1920x1080"}, {"resolution", "hd1080p"},
        {"colorSpace", "rec. 709"}, {"colorSpace", "rec709"}, {"frameRate", "30"},         {"audioSampleRate", 48000.5},
        {"audioChannels", "2"},     {"embedSourcePaths", 1},  {"eventName", nullptr},
    };
    for (const auto& c : cases) {
        // Starting from a fresh copy keeps exactly one key wrong per case.
        Json j = good;
        if (c.value.is_null())
            j.erase(c.key);
        else
            j[c.key] = c.value;
        TimelineXMLHandoffConfig out;
        EXPECT_FALSE(fromJson(j, out)) << c.key << " " << c.value.dump();
    }
    Json extra = good;
    extra["unknown"] = 1;
    TimelineXMLHandoffConfig out;
    EXPECT_TRUE(fromJson(extra, out));
}

TEST(TimelineXMLHandoffConfig, ColourSpaceTakesPartInEqualityAndHashing)
{
    auto a = sendConfig();
    auto b = a;
    b.colorSpace = HandoffColorSpace::hdrPQ;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    b = a;
    // -0.0 == 0.0 although their bits differ, so a hash over the raw bits would break the rule
    // that equal values hash alike.
    b.frameRate = -0.0;
    a.frameRate = 0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
}

} // namespace
} // namespace oryn
