/*
 * Covers the HDR panel's settings at both ends: how they are read from a clip's stored effect, and
 * how the store reports a change. storedSettings starts from the defaults and accepts only what an
 * enabled HDR effect holds in usable form, so a clip always yields settings the panel can show.
 * setSettings then compares before it emits.
 */
#include "Core/Store/Color/HDRStore.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/Clip.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

Clip clipWith(const QList<Effect>& effects)
{
    Clip c;
    c.id = u"c"_s;
    c.editDetails().effects = effects;
    return c;
}

// Builds the stored form of the effect from raw parameters, so a test can leave keys out or give
// values the panel would not write.
Effect hdrOf(const CodableValue::Object& parameters, bool enabled = true)
{
    Effect e;
    e.id = u"hdr_c"_s;
    e.type = EffectTypeName::hdr;
    e.enabled = enabled;
    e.parameters = parameters;
    return e;
}

TEST(HDRSettings, TheStoreOpensOnTheClipsStoredEffect)
{
    // As the effect writer stores a panel's record: flags as numbers, missing keys at their defaults.
    HDRSettings written;
    // Just two fields are set here because the maxCLL of 1000 stored below equals the default. The
    // equality therefore also proves that the missing keys were filled in.
    written.format = HDRFormat::hdr10;
    written.showHDRClipping = true;
    EXPECT_EQ(HDRStore::storedSettings(clipWith({hdrOf({{u"format"_s, CodableValue(u"HDR10"_s)},
                                                        {u"maxCLL"_s, CodableValue(1000.0)},
                                                        {u"showHDRClipping"_s, CodableValue(1.0)}})})),
              written);
    // No effect, a disabled one, or a format that is no label: the defaults where they apply.
    EXPECT_EQ(HDRStore::storedSettings(clipWith({})), HDRSettings{});
    EXPECT_EQ(HDRStore::storedSettings(clipWith({hdrOf({{u"format"_s, CodableValue(u"HDR10"_s)}}, false)})),
              HDRSettings{});
    EXPECT_EQ(HDRStore::storedSettings(clipWith({hdrOf({{u"format"_s, CodableValue(u"HDR10+"_s)}})})).format,
              HDRFormat::sdr);
    // Absurd numbers come into the panel's ranges; not a number takes the default.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const HDRSettings fitted = HDRStore::storedSettings(clipWith({hdrOf({{u"maxCLL"_s, CodableValue(1e9)},
                                                                         {u"maxFALL"_s, CodableValue(0.0)},
                                                                         {u"sdrFallbackGamma"_s, CodableValue(-5.0)},
                                                                         {u"hdrMonitorCal"_s, CodableValue(nan)}})}));
    // Each value lands on the nearest end of its range: 1e9 comes down to 10000, 0 comes up to 50
    // and -5 up to 1.8. Not a number has no nearest end, so the monitor value falls back to 400.
    EXPECT_EQ(fitted.maxCLL, 10000);
    EXPECT_EQ(fitted.maxFALL, 50);
    EXPECT_DOUBLE_EQ(fitted.sdrFallbackGamma, 1.8);
    EXPECT_EQ(fitted.hdrMonitorCal, 400);
}

TEST(HDRSettings, TheStoreTellsOfChangesOnly)
{
    HDRStore store;
    QSignalSpy changed(&store, &HDRStore::changed);
    // Setting what the store already holds returns false and emits nothing.
    EXPECT_FALSE(store.setSettings(HDRSettings{}));
    EXPECT_EQ(changed.count(), 0);
    HDRSettings s;
    s.format = HDRFormat::dolbyVisionProfile8;
    EXPECT_TRUE(store.setSettings(s));
    EXPECT_EQ(changed.count(), 1);
    // The warnings follow from the current settings; nothing else was called to produce them.
    EXPECT_EQ(store.warnings(), QStringList{u"Dolby Vision requires certified encoder \u2014 uses metadata only"_s});
}

} // namespace
} // namespace oryn
