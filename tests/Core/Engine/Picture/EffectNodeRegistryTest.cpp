#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/StoredEffectType.h"
#include "support/TimelinePictures.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

Keyframe key(const char* parameter, qint64 frame, CodableValue value,
             KeyframeInterpolation interpolation = KeyframeInterpolation::linear)
{
    Keyframe k;
    k.parameter = QString::fromLatin1(parameter);
    k.frame = frame;
    k.value = std::move(value);
    k.interpolation = interpolation;
    return k;
}

Effect grade()
{
    Effect e;
    e.type = EffectTypeName::colorGrade;
    return e;
}

double numberAt(const EffectValues& v, const char* key)
{
    const CodableValue value = v.value(QString::fromLatin1(key));
    if (const double* d = value.asDouble())
        return *d;
    if (const qint64* n = value.asInt())
        return double(*n);
    return std::numeric_limits<double>::quiet_NaN();
}

TEST(EffectNodeRegistry, BuiltInNodesAreRegisteredByTypeAndAlias)
{
    const EffectNodeRegistry& r = EffectNodeRegistry::shared();
    const QStringList types = r.types();
    for (const char* type :
         {"color_grade", "crossfade", "solid", "gradient", "test_pattern", "spatial_conform", "ken_burns"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type;
    ASSERT_TRUE(r.find(QStringLiteral("Transition:Cross Dissolve")));
    EXPECT_EQ(r.find(QStringLiteral("Transition:Cross Dissolve"))->type, QStringLiteral("crossfade"));
    EXPECT_EQ(r.find(QStringLiteral("Color Bars"))->role, EffectNode::Role::generator);
    EXPECT_EQ(r.find(QStringLiteral("Color_Grade")), nullptr); // case matters, as stored
}

TEST(EffectNodeRegistry, AddRefusesATakenTypeOrAlias)
{
    EffectNodeRegistry r;
    EffectNode a;
    a.type = QStringLiteral("blur");
    a.aliases = {QStringLiteral("Gaussian")};
    EXPECT_TRUE(r.add(a));
    EffectNode b;
    b.type = QStringLiteral("soften");
    b.aliases = {QStringLiteral("Gaussian")};
    EXPECT_FALSE(r.add(b));
    EXPECT_EQ(r.find(QStringLiteral("soften")), nullptr);
    EXPECT_EQ(r.types(), QStringList{QStringLiteral("blur")});
}

// The glow filter and the glow transition are stored under one name: a clip's
// effect stack must reach the filter and its transition the transition.
TEST(EffectNodeRegistry, AnEffectAndATransitionMayShareAName)
{
    EffectNodeRegistry r;
    EffectNode filter;
    filter.type = QStringLiteral("glow");
    EffectNode transition;
    transition.type = QStringLiteral("glow");
    transition.role = EffectNode::Role::transition;
    EXPECT_TRUE(r.add(filter));
    EXPECT_TRUE(r.add(transition));
    EXPECT_FALSE(r.add(transition)) << "still one per role";
    ASSERT_NE(r.find(QStringLiteral("glow")), nullptr);
    EXPECT_EQ(r.find(QStringLiteral("glow"))->role, EffectNode::Role::effect);
    ASSERT_NE(r.find(QStringLiteral("glow"), EffectNode::Role::transition), nullptr);
    EXPECT_EQ(r.find(QStringLiteral("glow"), EffectNode::Role::transition)->role, EffectNode::Role::transition);
    EXPECT_EQ(r.find(QStringLiteral("glow"), EffectNode::Role::generator), nullptr);
    EXPECT_EQ(r.types(), QStringList{QStringLiteral("glow")});

    const EffectNodeRegistry& shared = EffectNodeRegistry::shared();
    for (const EffectNode::Role role : {EffectNode::Role::effect, EffectNode::Role::transition}) {
        const EffectNode* node = shared.find(QStringLiteral("glow"), role);
        ASSERT_NE(node, nullptr) << int(role);
        EXPECT_TRUE(bool(node->kernel)) << int(role);
    }
}

// A clip's glow draws: a gradient with a glow over it comes out brighter.
TEST(EffectNodeRegistry, AClipsGlowFilterIsDrawn)
{
    auto picture = [](bool glow) {
        Timeline t;
        t.frameRate = 30;
        Clip c;
        c.id = QStringLiteral("g");
        c.type = NLEClipType::generated;
        c.durationFrames = 30;
        c.sourceOutFrame = 30;
        Effect gradient;
        gradient.type = EffectTypeName::genGradient;
        c.editDetails().effects.append(gradient);
        if (glow) {
            Effect e;
            e.type = EffectTypeName::glow;
            e.parameters = {{QStringLiteral("threshold"), CodableValue(0.0)},
                            {QStringLiteral("brightness"), CodableValue(80.0)}};
            c.editDetails().effects.append(e);
        }
        t.primaryStoryline.append(c);
        t.durationFrames = 30;
        return test::TimelinePictures(t, {}, {96, 54}).frame(3);
    };
    const QImage plain = picture(false);
    const QImage glowing = picture(true);
    ASSERT_EQ(plain.size(), glowing.size());
    qint64 plainSum = 0;
    qint64 glowSum = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            plainSum += qGray(plain.pixel(x, y));
            glowSum += qGray(glowing.pixel(x, y));
        }
    }
    EXPECT_GT(glowSum, plainSum + qint64(plain.width()) * plain.height() * 5);
}

// The assistant's white-balance record is drawn: a warm picture given the
// offset the recommendation writes for it comes out cooler, and neutral stays.
TEST(EffectNodeRegistry, TheWhiteBalanceRecordIsDrawn)
{
    auto picture = [](double offset) {
        Timeline t;
        t.frameRate = 30;
        Clip c;
        c.id = QStringLiteral("w");
        c.type = NLEClipType::generated;
        c.durationFrames = 30;
        c.sourceOutFrame = 30;
        Effect solid;
        solid.type = EffectTypeName::solid;
        solid.parameters = {{QStringLiteral("colourRed"), CodableValue(0.7)},
                            {QStringLiteral("colourGreen"), CodableValue(0.5)},
                            {QStringLiteral("colourBlue"), CodableValue(0.3)}};
        c.editDetails().effects.append(solid);
        Effect balance;
        balance.type = EffectTypeName::whiteBalance;
        balance.parameters = {{QStringLiteral("temperature_offset"), CodableValue(offset)}};
        c.editDetails().effects.append(balance);
        t.primaryStoryline.append(c);
        t.durationFrames = 30;
        return test::TimelinePictures(t, {}, {32, 18}).frame(3).pixelColor(16, 9);
    };
    const QColor plain = picture(0);
    const QColor cooled = picture(-40); // a shot of warmth 0.4
    EXPECT_NEAR(plain.red(), 179, 3);
    EXPECT_NEAR(plain.blue(), 77, 3);
    EXPECT_LT(cooled.red(), plain.red() - 10);
    EXPECT_GT(cooled.blue(), plain.blue() + 3);
}

TEST(EffectNodeRegistry, SamplingFollowsTheSchema)
{
    const EffectNodeRegistry& r = EffectNodeRegistry::shared();
    struct Case {
        const char* name;
        Effect effect;
        qint64 frame;
        const char* key;
        double expected;
    };
    Effect stored = grade();
    stored.parameters.insert(QStringLiteral("exposure"), qint64(30));
    stored.parameters.insert(QStringLiteral("contrast"), 250.0);
    stored.parameters.insert(QStringLiteral("hue"), std::numeric_limits<double>::infinity());
    stored.parameters.insert(QStringLiteral("tint"), QStringLiteral("warm"));
    Effect ramp = grade();
    ramp.keyframes = {key("exposure", 30, 100.0),
                      key("exposure", 10, 0.0),
                      key("saturation", 0, -50.0, KeyframeInterpolation::hold),
                      key("saturation", 20, 50.0),
                      key("brightness", 0, 0.0, KeyframeInterpolation::ease),
                      key("brightness", 10, 100.0)};
    const QList<Case> cases{
        {"stored integer", stored, 0, "exposure", 30},
        {"above the range", stored, 0, "contrast", 100},
        {"not finite: default", stored, 0, "hue", 0},
        {"wrong kind: default", stored, 0, "tint", 0},
        {"missing: default", stored, 0, "shadows", 0},
        {"before the first keyframe", ramp, 0, "exposure", 0},
        {"between keyframes, linear", ramp, 15, "exposure", 25},
        {"after the last keyframe", ramp, 99, "exposure", 100},
        {"hold keyframe steps", ramp, 19, "saturation", -50},
        {"at the next keyframe", ramp, 20, "saturation", 50},
        {"ease is slow at both ends", ramp, 5, "brightness", 50},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(numberAt(r.sample(c.effect, c.frame), c.key), c.expected) << c.name;
    EXPECT_LT(numberAt(r.sample(ramp, 1), "brightness"), 10.0);
    EXPECT_FALSE(r.sample(stored, 0).contains(QStringLiteral("unknown")));
}

// Panels store their switches as 1 and 0: a switch turned off stays off, and one
// turned on stays on, instead of both reading as the default.
TEST(EffectNodeRegistry, FlagsStoredAsNumbersReadAsFlags)
{
    struct Case {
        const char* type;
        const char* key;
        CodableValue stored;
        bool expected;
    };
    for (const Case& c : {Case{"timelapse", "deflickerEnabled", CodableValue(0.0), false},
                          Case{"timelapse", "deflickerEnabled", CodableValue(false), false},
                          Case{"film_grain", "enabled", CodableValue(1.0), true},
                          Case{"film_grain", "enabled", CodableValue(qint64(1)), true},
                          Case{"lens_correction", "scaleToFit", CodableValue(0.0), false},
                          Case{"lens_correction", "scaleToFit", CodableValue(std::nan("")), true}}) {
        Effect e;
        e.type = test::storedEffectType(QString::fromLatin1(c.type));
        e.parameters.insert(QString::fromLatin1(c.key), c.stored);
        const CodableValue read = EffectNodeRegistry::shared().sample(e, 0).value(QString::fromLatin1(c.key));
        ASSERT_TRUE(read.asBool()) << c.type << " " << c.key;
        EXPECT_EQ(*read.asBool(), c.expected) << c.type << " " << c.key;
    }
}

TEST(EffectNodeRegistry, JsonComesFromTheSchema)
{
    const EffectNode* node = EffectNodeRegistry::shared().find(EffectTypeName::kenBurns);
    ASSERT_TRUE(node);
    EffectValues values;
    values.insert(QStringLiteral("endScale"), 130.0);
    values.insert(QStringLiteral("startX"), -80.0); // clamped to -50
    const Json json = EffectNodeRegistry::toJson(*node, values);
    EXPECT_EQ(json.dump(),
              R"({"startScale":100.0,"endScale":130.0,"startX":-50.0,"startY":0.0,"endX":0.0,"endY":0.0})");
    const EffectValues back = EffectNodeRegistry::fromJson(*node, Json::parse(R"({"endScale":"big","endY":7})"));
    EXPECT_DOUBLE_EQ(numberAt(back, "endScale"), 115);
    EXPECT_DOUBLE_EQ(numberAt(back, "endY"), 7);
    const QList<EffectParameterSchema> rows = EffectNodeRegistry::inspectorRows(*node);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.first().label, QStringLiteral("Start Zoom"));
    EXPECT_DOUBLE_EQ(rows.first().minimum, 80);
}

TEST(EffectNodeRegistry, FirstEnabledSkipsDisabledAndOtherTypes)
{
    Effect off = grade();
    off.enabled = false;
    off.id = QStringLiteral("off");
    Effect lut;
    lut.type = EffectTypeName::lut;
    Effect on = grade();
    on.id = QStringLiteral("on");
    Effect later = grade();
    later.id = QStringLiteral("later");
    const QList<Effect> stack{off, lut, on, later};
    ASSERT_TRUE(EffectNodeRegistry::firstEnabled(stack, EffectTypeName::colorGrade));
    EXPECT_EQ(EffectNodeRegistry::firstEnabled(stack, EffectTypeName::colorGrade)->id, QStringLiteral("on"));
    EXPECT_EQ(EffectNodeRegistry::firstEnabled({off}, EffectTypeName::colorGrade), nullptr);
}

} // namespace
} // namespace oryn
