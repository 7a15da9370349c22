/*
 * Checks that audio settings and speed keyframes decode from JSON strictly, report the path of the
 * offending field, and survive being written and read again. The decoding tables pair an input
 * with either a null path, meaning it must read, or the exact path expected in the error. The
 * remaining tests pin key order, default values, equality, hashing and the text of the curve enum.
 * No state is shared between tests beyond a constant JSON text.
 */
#include "Core/Models/Timeline/AudioSettings.h"
#include "Core/Models/Timeline/SpeedKeyframe.h"

#include "Core/Models/ModelTestSupport.h"

namespace oryn {
namespace {

using test::decodeText;
using test::errorText;

// Holds the required keys and neither optional one, so a table row needs to state only its own
// change. Its values differ from the neutral settings, which makes a partial decode visible.
constexpr const char* kBase =
    R"({"volume":0.8,"pan":-0.5,"fadeInFrames":10,"fadeOutFrames":0,"role":"music","muted":false,"solo":true,"volumeKeyframes":[]})";

TEST(AudioSettings, DecodingTable)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* errorPath; // null: reads
    };
    // An explicit null reads the same as a missing key, but only for the optional fields. Frame
    // counts must be whole and fit 64 bits: 2.5 is refused, and 1e19 exceeds the limit of about
    // 9.22e18. Curve names are case-sensitive, and errors inside the array carry the element
    // index.
    const Case cases[] = {
        {"without optionals", [](Json&) {}, nullptr},
        {"null optionals",
         [](Json& j) {
             j["channelConfig"] = nullptr;
             j["phaseInverted"] = nullptr;
         },
         nullptr},
        {"missing volumeKeyframes", [](Json& j) { j.erase("volumeKeyframes"); }, "volumeKeyframes"},
        {"missing role", [](Json& j) { j.erase("role"); }, "role"},
        {"fade as fraction", [](Json& j) { j["fadeInFrames"] = 2.5; }, "fadeInFrames"},
        {"fade beyond 64 bits", [](Json& j) { j["fadeOutFrames"] = 1e19; }, "fadeOutFrames"},
        {"phaseInverted as string", [](Json& j) { j["phaseInverted"] = "yes"; }, "phaseInverted"},
        {"curve in another case",
         [](Json& j) { j["volumeKeyframes"] = Json::parse(R"([{"id":"V","frame":0,"volume":1,"curve":"Smooth"}])"); },
         "volumeKeyframes[0].curve"},
        {"unknown curve",
         [](Json& j) { j["volumeKeyframes"] = Json::parse(R"([{"id":"V","frame":0,"volume":1,"curve":"bezier"}])"); },
         "volumeKeyframes[0].curve"},
        {"keyframe without volume",
         [](Json& j) { j["volumeKeyframes"] = Json::parse(R"([{"id":"V","frame":0,"curve":"hold"}])"); },
         "volumeKeyframes[0].volume"},
    };
    for (const auto& c : cases) {
        // Parsed afresh for each row, so one edit cannot leak into the next.
        Json j = Json::parse(kBase);
        c.edit(j);
        AudioSettings a;
        const auto status = fromJson(j, a);
        if (!c.errorPath) {
            ASSERT_TRUE(status) << c.what << ": " << errorText(status.error());
            EXPECT_FALSE(a.channelConfig) << c.what;
            EXPECT_FALSE(a.phaseInverted) << c.what;
            EXPECT_EQ(a.role, QStringLiteral("music"));
            EXPECT_TRUE(a.solo);
            continue;
        }
        // Fatal on purpose of the next line: error() may be read only when decoding failed.
        ASSERT_FALSE(status) << c.what;
        EXPECT_EQ(status.error().path.toStdString(), c.errorPath) << c.what;
        // A failed decode must leave the target as it was. It started out default-constructed,
        // which equals neutral, so even a single copied field such as volume 0.8 would show.
        EXPECT_EQ(a, AudioSettings::neutral()) << c.what;
    }
}

TEST(AudioSettings, AbsentOptionalsAreNotWritten)
{
    // List comparison is order-sensitive, so this fixes the sequence of the written keys as well
    // as the absence of channelConfig and phaseInverted.
    EXPECT_EQ(
        test::writtenKeys(AudioSettings::neutral()),
        QStringList({"volume", "pan", "fadeInFrames", "fadeOutFrames", "role", "muted", "solo", "volumeKeyframes"}));
}

TEST(AudioSettings, RoundTripKeepsOrderAndOptionals)
{
    AudioSettings a = AudioSettings::neutral();
    a.volume = 0.3;
    a.pan = 1;
    a.fadeOutFrames = 48;
    a.channelConfig = QStringLiteral("stereo");
    // An explicit false is not the same as unset, and it must come back as a present value.
    a.phaseInverted = false;
    // The later frame, 20, comes first: keyframes must return in stored order, not sorted by
    // frame.
    a.volumeKeyframes = {{QStringLiteral("B"), 20, 0.5, VolumeKeyframe::KeyframeCurve::smooth},
                         {QStringLiteral("A"), 5, 1.25, VolumeKeyframe::KeyframeCurve::hold}};
    const auto back = test::roundTrip(a);
    ASSERT_TRUE(back) << errorText(back.error());
    EXPECT_EQ(*back, a);
    ASSERT_TRUE(back->phaseInverted);
    EXPECT_FALSE(*back->phaseInverted);

    AudioSettings swapped = a;
    std::swap(swapped.volumeKeyframes[0], swapped.volumeKeyframes[1]);
    // Order is part of equality, so the same two keyframes swapped make different settings.
    EXPECT_NE(swapped, a);
}

TEST(AudioSettings, EqualityAndConstants)
{
    EXPECT_EQ(AudioSettings::defaultSettings(), AudioSettings::neutral());
    EXPECT_EQ(AudioSettings(), AudioSettings::neutral());
    const AudioSettings& n = AudioSettings::neutral();
    EXPECT_EQ(n.volume, 1.0);
    EXPECT_EQ(n.role, QStringLiteral("dialogue"));
    EXPECT_TRUE(n.volumeKeyframes.isEmpty());

    AudioSettings falsePolarity = n;
    falsePolarity.phaseInverted = false;
    EXPECT_NE(falsePolarity, n);
    // Stricter than hashing in general demands, since unequal values may collide; here an unset
    // flag and an explicit false must hash apart.
    EXPECT_NE(qHash(falsePolarity), qHash(n));

    AudioSettings silentA = n;
    AudioSettings silentB = n;
    silentA.volume = 0.0;
    // 0.0 and -0.0 compare equal though their bits differ, so the hash must not depend on the sign
    // of zero.
    silentB.volume = -0.0;
    EXPECT_EQ(silentA, silentB);
    EXPECT_EQ(qHash(silentA), qHash(silentB));
}

TEST(AudioSettings, CurveRawValues)
{
    using Curve = VolumeKeyframe::KeyframeCurve;
    // The order of the cases is checked too, not just their presence.
    EXPECT_EQ(allCases<Curve>(), QList<Curve>({Curve::linear, Curve::smooth, Curve::hold}));
    EXPECT_EQ(rawValue(Curve::smooth), QStringLiteral("smooth"));
    EXPECT_FALSE(enumFromRaw<Curve>(std::string_view("LINEAR")));
}

TEST(SpeedKeyframe, DecodingTable)
{
    struct Case {
        const char* json;
        // Null when the text must decode.
        const char* errorPath;
    };
    // Unknown keys such as extra are ignored, and a whole number is fine for velocity. Types are
    // not coerced: "12" is no integer, true is no number and 1 is no boolean.
    const Case cases[] = {
        {R"({"id":"S","timelineOffset":12,"velocity":0.5,"ease":true})", nullptr},
        {R"({"id":"S","timelineOffset":12,"velocity":2,"ease":false,"extra":[]})", nullptr},
        {R"({"id":"S","timelineOffset":12,"velocity":0.5})", "ease"},
        {R"({"timelineOffset":12,"velocity":0.5,"ease":true})", "id"},
        {R"({"id":"S","timelineOffset":"12","velocity":0.5,"ease":true})", "timelineOffset"},
        {R"({"id":"S","timelineOffset":12,"velocity":true,"ease":true})", "velocity"},
        {R"({"id":"S","timelineOffset":12,"velocity":1,"ease":1})", "ease"},
    };
    for (const auto& c : cases) {
        const auto k = decodeText<SpeedKeyframe>(c.json);
        if (!c.errorPath) {
            EXPECT_TRUE(k) << c.json << ": " << (k ? "" : errorText(k.error()));
            continue;
        }
        ASSERT_FALSE(k) << c.json;
        EXPECT_EQ(k.error().path.toStdString(), c.errorPath) << c.json;
    }
}

TEST(SpeedKeyframe, FreshIdWhenMadeWithoutOne)
{
    // The id is left to its default member initializer, which has to run anew for each object; a
    // and b are otherwise identical.
    const SpeedKeyframe a{.timelineOffset = 5, .velocity = 0.5, .ease = true};
    const SpeedKeyframe b{.timelineOffset = 5, .velocity = 0.5, .ease = true};
    // 36 characters is a UUID of 32 hex digits and 4 hyphens, without braces.
    EXPECT_EQ(a.id.size(), 36);
    EXPECT_EQ(a.id, a.id.toUpper());
    EXPECT_NE(a.id, b.id);
    const auto back = test::roundTrip(a);
    ASSERT_TRUE(back);
    // The stored id must be read back; a decoder that kept a freshly made one would fail this
    // comparison.
    EXPECT_EQ(*back, a);
}

} // namespace
} // namespace oryn
