#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/ModelTestSupport.h"

namespace oryn {
namespace {

using test::decodeText;
using test::errorText;

constexpr const char* kKeyframe = R"({"id":"K1","parameter":"exposure","frame":12,"value":0.5,"interpolation":"ease"})";

TEST(Effect, DecodingTable)
{
    struct Case {
        const char* what;
        std::string json;
        const char* errorPath; // null: reads
    };
    const std::string k = kKeyframe;
    const Case cases[] = {
        {"complete",
         R"({"id":"E","type":"color_grade","enabled":true,"parameters":{"exposure":1},"keyframes":[)" + k + "]}",
         nullptr},
        {"empty keyframes", R"({"id":"E","type":"lut","enabled":false,"parameters":{},"keyframes":[]})", nullptr},
        {"unknown key ignored", R"({"id":"E","type":"lut","enabled":false,"parameters":{},"keyframes":[],"x":1})",
         nullptr},
        {"null parameter value", R"({"id":"E","type":"lut","enabled":false,"parameters":{"p":null},"keyframes":[]})",
         nullptr},
        {"missing keyframes", R"({"id":"E","type":"lut","enabled":true,"parameters":{}})", "keyframes"},
        {"missing parameters", R"({"id":"E","type":"lut","enabled":true,"keyframes":[]})", "parameters"},
        {"missing id", R"({"type":"lut","enabled":true,"parameters":{},"keyframes":[]})", "id"},
        {"enabled as number", R"({"id":"E","type":"lut","enabled":1,"parameters":{},"keyframes":[]})", "enabled"},
        {"type as null", R"({"id":"E","type":null,"enabled":true,"parameters":{},"keyframes":[]})", "type"},
        {"keyframes as object", R"({"id":"E","type":"lut","enabled":true,"parameters":{},"keyframes":{}})",
         "keyframes"},
        {"parameters as array", R"({"id":"E","type":"lut","enabled":true,"parameters":[],"keyframes":[]})",
         "parameters"},
        {"capitalised interpolation",
         R"({"id":"E","type":"lut","enabled":true,"parameters":{},"keyframes":[{"id":"K","parameter":"p","frame":0,"value":1,"interpolation":"Linear"}]})",
         "keyframes[0].interpolation"},
        {"fractional keyframe frame",
         R"({"id":"E","type":"lut","enabled":true,"parameters":{},"keyframes":[{"id":"K","parameter":"p","frame":1.5,"value":1,"interpolation":"hold"}]})",
         "keyframes[0].frame"},
        {"keyframe frame beyond 64 bits",
         R"({"id":"E","type":"lut","enabled":true,"parameters":{},"keyframes":[{"id":"K","parameter":"p","frame":1e30,"value":1,"interpolation":"hold"}]})",
         "keyframes[0].frame"},
        {"keyframe without value",
         R"({"id":"E","type":"lut","enabled":true,"parameters":{},"keyframes":[{"id":"K","parameter":"p","frame":0,"interpolation":"hold"}]})",
         "keyframes[0].value"},
        {"not an object", R"([1])", ""},
    };
    for (const auto& c : cases) {
        const auto effect = decodeText<Effect>(c.json.c_str());
        if (!c.errorPath) {
            EXPECT_TRUE(effect) << c.what << ": " << (effect ? "" : errorText(effect.error()));
            continue;
        }
        ASSERT_FALSE(effect) << c.what;
        EXPECT_EQ(effect.error().path.toStdString(), c.errorPath) << c.what << ": " << errorText(effect.error());
        EXPECT_FALSE(effect.error().reason.isEmpty()) << c.what;
    }
}

TEST(Effect, KeyframeValueNullIsAValue)
{
    const auto k = decodeText<Keyframe>(R"({"id":"K","parameter":"p","frame":3,"value":null,"interpolation":"hold"})");
    ASSERT_TRUE(k) << errorText(k.error());
    EXPECT_TRUE(k->value.isNull());
}

TEST(Effect, RoundTripKeepsEveryFieldAndKeyframeOrder)
{
    Effect effect{
        QStringLiteral("E1"),
        EffectTypeName::colorGrade,
        false,
        {{QStringLiteral("exposure"), CodableValue(0.75)},
         {QStringLiteral("lut"), CodableValue(QStringLiteral("x"))},
         {QStringLiteral("bands"), CodableValue::Array{CodableValue(1), CodableValue()}}},
        {Keyframe{QStringLiteral("K2"), QStringLiteral("exposure"), 30, CodableValue(0.5), KeyframeInterpolation::hold},
         Keyframe{QStringLiteral("K1"), QStringLiteral("exposure"), 10, CodableValue(-1),
                  KeyframeInterpolation::ease}}};
    const auto back = test::roundTrip(effect);
    ASSERT_TRUE(back) << errorText(back.error());
    EXPECT_EQ(*back, effect);
    EXPECT_EQ(test::writtenKeys(effect), QStringList({"id", "type", "enabled", "parameters", "keyframes"}));
    EXPECT_EQ(test::writtenKeys(effect.keyframes.first()),
              QStringList({"id", "parameter", "frame", "value", "interpolation"}));

    Effect reordered = effect;
    std::swap(reordered.keyframes[0], reordered.keyframes[1]);
    EXPECT_NE(reordered, effect);
}

TEST(Effect, InterpolationRawValues)
{
    EXPECT_EQ(allCases<KeyframeInterpolation>(),
              QList<KeyframeInterpolation>(
                  {KeyframeInterpolation::linear, KeyframeInterpolation::ease, KeyframeInterpolation::hold}));
    EXPECT_EQ(rawValue(KeyframeInterpolation::ease), QStringLiteral("ease"));
    EXPECT_EQ(enumFromRaw<KeyframeInterpolation>(std::string_view("hold")), KeyframeInterpolation::hold);
    EXPECT_FALSE(enumFromRaw<KeyframeInterpolation>(std::string_view("Hold")));
}

TEST(Effect, EqualEffectsHashAlike)
{
    Effect a{QStringLiteral("E"), EffectTypeName::lut, true, {{QStringLiteral("v"), CodableValue(0.0)}}, {}};
    Effect b = a;
    b.parameters[QStringLiteral("v")] = CodableValue(-0.0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.enabled = false;
    EXPECT_NE(a, b);
}

} // namespace
} // namespace oryn
