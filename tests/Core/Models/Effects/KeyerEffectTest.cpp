#include "Core/Models/Effects/ChromaKeySettings.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

Effect keyEffect(const char* type, QMap<QString, CodableValue> parameters, bool enabled = true)
{
    Effect e;
    e.type = test::storedEffectType(QString::fromLatin1(type));
    e.enabled = enabled;
    e.parameters = std::move(parameters);
    return e;
}

TEST(KeyerEffect, ToEffectWritesEveryValueAsADouble)
{
    KeyerParams p;
    p.mode = KeyerParams::Mode::luma;
    p.invertMatte = true;
    const Effect a = p.toEffect(), b = p.toEffect();
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.parameters, b.parameters);
    EXPECT_EQ(a.type, EffectTypeName::lumaKey);
    EXPECT_EQ(a.parameters.size(), 9);
    EXPECT_EQ(a.parameters.value(u"invertMatte"_qs), CodableValue(1.0));
    EXPECT_EQ(a.parameters.value(u"showMatte"_qs), CodableValue(0.0));
    EXPECT_TRUE(a.parameters.contains(u"keyHue"_qs));
    EXPECT_EQ(KeyerParams::fromEffects({a}), p) << "what toEffect writes reads back exactly";
}

TEST(KeyerEffect, ReadingBackFollowsTheStoredValues)
{
    EXPECT_FALSE(KeyerParams::fromEffects({}));
    EXPECT_FALSE(KeyerParams::fromEffects({keyEffect("chroma_key", {}, false)}));
    const auto luma = KeyerParams::fromEffects(
        {keyEffect("chroma_key", {}, false), keyEffect("luma_key", {{u"lumaMidpoint"_qs, CodableValue(0.4)}})});
    ASSERT_TRUE(luma);
    EXPECT_EQ(luma->mode, KeyerParams::Mode::luma);
    EXPECT_DOUBLE_EQ(luma->lumaMidpoint, 0.4);
    const struct {
        const char* key;
        CodableValue stored;
        double hueRange;
        bool invert;
    } cases[] = {
        {"hueRange", CodableValue(qint64(45)), 45, false}, {"hueRange", CodableValue(u"45"_qs), 30, false},
        {"hueRange", CodableValue(200.0), 200, false},     {"invertMatte", CodableValue(qint64(2)), 30, true},
        {"invertMatte", CodableValue(0.0), 30, false},     {"invertMatte", CodableValue(true), 30, false},
    };
    for (const auto& c : cases) {
        const auto p = KeyerParams::fromEffects({keyEffect("chroma_key", {{QString::fromLatin1(c.key), c.stored}})});
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->hueRange, c.hueRange) << c.key;
        EXPECT_EQ(p->invertMatte, c.invert) << c.key;
        EXPECT_DOUBLE_EQ(p->satThreshold, 0.3);
        EXPECT_DOUBLE_EQ(p->lumaRange, 0.3);
    }
}

TEST(KeyerEffect, ChromaKeySettingsRoundTripAndNeedEveryKey)
{
    const ChromaKeySettings defaults;
    Json j;
    ASSERT_TRUE(toJson(defaults, j));
    EXPECT_EQ(j.size(), 11u);
    ChromaKeySettings back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, defaults);
    Json missing = j;
    missing.erase("despill");
    EXPECT_FALSE(fromJson(missing, back));
    Json spill = j;
    spill["viewMode"] = "Spill";
    ASSERT_TRUE(fromJson(spill, back));
    EXPECT_EQ(back.viewMode, ChromaKeySettings::ViewMode::spillMask);
    spill["viewMode"] = "spill";
    EXPECT_FALSE(fromJson(spill, back));
    ChromaKeySettings shrunk;
    shrunk.edgeShrink = -0.5;
    EXPECT_NE(shrunk, defaults);
    ChromaKeySettings capital;
    capital.keyColor = u"Green"_qs;
    EXPECT_NE(capital, defaults);
    capital.hue = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(toJson(capital, j)) << "a number that is not finite is never written";
}

TEST(KeyerEffect, ThePanelReadsTheClipsKeyInEitherForm)
{
    EXPECT_EQ(ChromaKeySettings::fromEffects({}), ChromaKeySettings());
    // The panel's own keys, as its handler stores them (flags as numbers).
    const Effect panel = keyEffect("chroma_key",
                                   {{u"enabled"_qs, CodableValue(1.0)},
                                    {u"keyColor"_qs, CodableValue(u"blue"_qs)},
                                    {u"hueTolerance"_qs, CodableValue(25.0)},
                                    {u"edgeShrink"_qs, CodableValue(-3.0)},
                                    {u"despill"_qs, CodableValue(0.0)},
                                    {u"viewMode"_qs, CodableValue(u"Alpha"_qs)}});
    const ChromaKeySettings read = ChromaKeySettings::fromEffects({panel});
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.keyColor, u"blue"_qs);
    EXPECT_DOUBLE_EQ(read.hueTolerance, 25);
    EXPECT_DOUBLE_EQ(read.edgeShrink, -3);
    EXPECT_FALSE(read.despill);
    EXPECT_EQ(read.viewMode, ChromaKeySettings::ViewMode::alphaOnly);
    EXPECT_DOUBLE_EQ(read.saturationMin, 0.25) << "a missing key keeps its default";
    // The inspector keyer's chroma key.
    KeyerParams keyer;
    keyer.keyHue = 240;
    keyer.hueRange = 22;
    keyer.spillSuppression = 0.8;
    const ChromaKeySettings fromKeyer = ChromaKeySettings::fromEffects({keyer.toEffect()});
    EXPECT_TRUE(fromKeyer.enabled);
    EXPECT_EQ(fromKeyer.keyColor, u"blue"_qs);
    EXPECT_DOUBLE_EQ(fromKeyer.hueTolerance, 22);
    EXPECT_DOUBLE_EQ(fromKeyer.spillSuppression, 0.8);
    keyer.keyHue = 200;
    EXPECT_EQ(ChromaKeySettings::fromEffects({keyer.toEffect()}).keyColor, u"custom"_qs);
}

} // namespace
} // namespace oryn
