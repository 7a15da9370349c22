/*
 * Checks that the audio dynamics records survive a trip through JSON and that their clamped copies
 * stay in range. Each record type goes through expectStrictRecord, which takes a sample and the
 * ordered key list and tests round trip, missing keys and wrong types; the tests around it add the
 * texts and numbers peculiar to one type. Reading and limiting are separate duties here: fromJson
 * keeps odd numbers as stored, while clamped() returns a copy with usable ones. Changing a key,
 * its position or an enum's stored text therefore breaks these tests.
 */
#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"
#include "Core/Engine/Audio/Dynamics/EQBand.h"
#include "Core/Engine/Audio/Dynamics/GateSettings.h"
#include "Core/Engine/Audio/Dynamics/PitchShiftSettings.h"
#include "Core/Engine/Audio/PeakLimiterConfig.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace oryn {
namespace {

std::vector<std::string> keysOf(const Json& j)
{
    // The result is compared as a vector, so position counts as well as presence. The expected
    // lists are not alphabetical, which means Json has to iterate in the order the keys were
    // written.
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

/// Every key written, in order; a round trip gives the same record; dropping any
/// one key, or giving any key a value of another JSON type, fails the whole read
/// and leaves the target as it was.
template <class R>
void expectStrictRecord(const R& sample, const std::vector<std::string>& expectedKeys)
{
    const Json written = toJson(sample);
    EXPECT_EQ(keysOf(written), expectedKeys);

    R back;
    // ASSERT leaves only this helper, not the test that called it, so the caller's later checks
    // still run after a failure here.
    ASSERT_TRUE(fromJson(written, back));
    EXPECT_EQ(back, sample);

    for (const std::string& key : expectedKeys) {
        Json missing = written;
        missing.erase(key);
        R target = sample;
        EXPECT_FALSE(fromJson(missing, target)) << "without " << key;
        EXPECT_EQ(target, sample);

        Json wrongType = written;
        // The replacement has to differ in type from what was written: a text key gets the number
        // 1.0, and every other key gets the string "text".
        wrongType[key] = written[key].is_string() ? Json(1.0) : Json("text");
        EXPECT_FALSE(fromJson(wrongType, target)) << "wrong type for " << key;
        // Flags get a second try with 1, the number a lenient reader would take for true.
        if (written[key].is_boolean()) {
            wrongType[key] = 1;
            EXPECT_FALSE(fromJson(wrongType, target)) << "number for the flag " << key;
        }
        EXPECT_EQ(target, sample);
    }
}

TEST(DynamicsRecords, CompressorSettingsReadAndWriteAllTwelveKeysStrictly)
{
    CompressorSettings s;
    // Values that differ from the defaults make the round trip meaningful: back starts as a
    // default record, so a threshold that was never read would stay at -24 instead of -30.5.
    s.enabled = true;
    s.threshold = -30.5;
    s.ratio = 0.5; // kept as stored: only the curve and the processor clamp
    s.gateRange = -72.0;
    expectStrictRecord(s,
                       {"enabled", "threshold", "ratio", "attack", "release", "makeupGain", "kneeWidth",
                        "enableLimiter", "limiterCeiling", "enableGate", "gateThreshold", "gateRange"});
    const CompressorSettings d;
    EXPECT_EQ(d.threshold, -24.0);
    EXPECT_EQ(d.attack, 5.0);
    EXPECT_EQ(d.release, 80.0);
    EXPECT_FALSE(d.enabled);
}

TEST(DynamicsRecords, GateSettingsNeedEveryKeyAndAnExactModeText)
{
    GateSettings s;
    s.mode = GateMode::expander;
    s.thresholdDB = -90.0; // outside the panel's range, stored unchanged
    expectStrictRecord(s,
                       {"mode", "thresholdDB", "rangeDB", "attackMs", "holdMs", "releaseMs", "ratio", "hysteresis",
                        "lookAheadMs", "enabled"});
    // The stored text is its own spelling, capitalised unlike the enumerator, and files depend on
    // it.
    EXPECT_EQ(toJson(s)["mode"], "Expander");

    // Two differ from a mode's text by case, one by extra letters and one is empty, so matching
    // has to be exact and whole, without a fallback mode.
    for (const char* mode : {"gate", "GATE", "Gated", ""}) {
        Json j = toJson(s);
        j["mode"] = mode;
        GateSettings target;
        EXPECT_FALSE(fromJson(j, target)) << mode;
    }
    Json ducker = toJson(s);
    ducker["mode"] = "Ducker";
    GateSettings read;
    ASSERT_TRUE(fromJson(ducker, read));
    EXPECT_EQ(read.mode, GateMode::ducker);
}

TEST(DynamicsRecords, PitchShiftSettingsNeedEveryKeyAndAKnownAlgorithm)
{
    PitchShiftSettings s;
    // Defaults are checked first, because the same object is then changed into the sample.
    EXPECT_FALSE(s.enabled);
    EXPECT_TRUE(s.preserveFormants);
    s.enabled = true;
    s.semitones = 30.0; // beyond what is played, stored unchanged
    s.cents = -12.5;
    s.algorithm = PitchShiftSettings::PitchAlgorithm::music;
    expectStrictRecord(
        s, {"enabled", "semitones", "cents", "formantShift", "preserveFormants", "algorithm", "speedCompensate"});
    EXPECT_EQ(toJson(s)["algorithm"], "Music Optimized");
    // "voice" is the enumerator's name and "Voice" only the start of the stored text "Voice
    // Optimized"; neither may be accepted for it.
    for (const char* text : {"voice", "Voice", "High quality", ""}) {
        Json j = toJson(s);
        j["algorithm"] = text;
        PitchShiftSettings target;
        EXPECT_FALSE(fromJson(j, target)) << text;
        // The JSON has enabled true while a fresh record has false, so a reader that stored fields
        // before rejecting the algorithm would be caught here.
        EXPECT_EQ(target, PitchShiftSettings{}) << text;
    }
    Json voice = toJson(s);
    voice["algorithm"] = "Voice Optimized";
    PitchShiftSettings read;
    ASSERT_TRUE(fromJson(voice, read));
    EXPECT_EQ(read.algorithm, PitchShiftSettings::PitchAlgorithm::voice);
}

TEST(DynamicsRecords, PeakLimiterConfigReadsItsRawTextsAndWholeOversampling)
{
    PeakLimiterConfig c;
    c.mode = LimiterMode::brickwall;
    c.releaseMode = LimiterRelease::slow;
    c.overSampling = 8;
    expectStrictRecord(c,
                       {"mode", "ceiling", "threshold", "lookaheadMs", "releaseMode", "releaseMs", "linkChannels",
                        "overSampling", "isEnabled"});
    const Json defaults = toJson(PeakLimiterConfig{});
    // The limiter stores raw texts such as "truePeak", while displayText gives "True Peak" for
    // people to read. The two must not be swapped.
    EXPECT_EQ(defaults["mode"], "truePeak");
    EXPECT_EQ(defaults["releaseMode"], "auto");

    struct Case {
        const char* key;
        Json value;
    };
    // Each case spoils one key of an otherwise valid record: wrong case in the two enums, then a
    // fraction and a quoted number where a whole number is needed.
    for (const Case& bad : {Case{"mode", "TruePeak"}, Case{"releaseMode", "Auto"}, Case{"overSampling", 4.5},
                            Case{"overSampling", "4"}}) {
        Json j = defaults;
        j[bad.key] = bad.value;
        PeakLimiterConfig target;
        EXPECT_FALSE(fromJson(j, target)) << bad.key;
    }
    EXPECT_EQ(displayText(LimiterMode::truePeak), QStringLiteral("True Peak"));
    EXPECT_EQ(displayText(LimiterMode::clip), QStringLiteral("Hard Clip"));
    EXPECT_EQ(displayText(LimiterRelease::autoRelease), QStringLiteral("Auto"));
    EXPECT_EQ(displayText(LimiterRelease::medium), QStringLiteral("Medium"));
}

TEST(DynamicsRecords, PeakLimiterClampsWhatItRuns)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        qint64 overSampling;
        qint64 expected;
    };
    // Factors 1, 2, 4 and 8 pass through. The others tried become 4 rather than the nearest valid
    // factor: 16 gives 4, not 8.
    for (const Case& c :
         {Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{8, 8}, Case{3, 4}, Case{0, 4}, Case{-8, 4}, Case{16, 4}}) {
        PeakLimiterConfig config;
        config.overSampling = c.overSampling;
        EXPECT_EQ(config.clamped().overSampling, c.expected) << c.overSampling;
    }
    PeakLimiterConfig wild;
    // Finite values move to the nearest limit, so a look-ahead of 500 becomes 20 and a release of
    // -3 becomes 1. NaN and infinity have no useful nearest limit and are replaced by fixed
    // values, -1 and -6.
    wild.ceiling = nan;
    wild.lookaheadMs = 500.0;
    wild.releaseMs = -3.0;
    wild.threshold = std::numeric_limits<double>::infinity();
    const PeakLimiterConfig safe = wild.clamped();
    EXPECT_EQ(safe.ceiling, -1.0);
    EXPECT_EQ(safe.lookaheadMs, 20.0);
    EXPECT_EQ(safe.releaseMs, 1.0);
    EXPECT_EQ(safe.threshold, -6.0);
}

TEST(DynamicsRecords, GateClampsWhatItRuns)
{
    GateSettings wild;
    // The gate follows the same pattern: NaN and infinity turn into -40 and 3, while 0.2, 90 and
    // -1 stop at the limits 1, 20 and 0.
    wild.thresholdDB = std::numeric_limits<double>::quiet_NaN();
    wild.ratio = 0.2;
    wild.lookAheadMs = 90.0;
    wild.holdMs = -1.0;
    wild.hysteresis = std::numeric_limits<double>::infinity();
    const GateSettings safe = wild.clamped();
    EXPECT_EQ(safe.thresholdDB, -40.0);
    EXPECT_EQ(safe.ratio, 1.0);
    EXPECT_EQ(safe.lookAheadMs, 20.0);
    EXPECT_EQ(safe.holdMs, 0.0);
    EXPECT_EQ(safe.hysteresis, 3.0);
}

TEST(DynamicsRecords, EQBandsReadStrictlyAndTheDefaultSetIsSixFlatBands)
{
    EQBand band{QStringLiteral("x1"), false, EQBand::BandType::highShelf, 9000.0, -4.5, 0.8, QStringLiteral("mauve")};
    expectStrictRecord(band, {"id", "isEnabled", "type", "frequency", "gain", "q", "color"});
    EXPECT_EQ(toJson(band)["type"], "Hi Shelf");

    // "bell" is the enumerator's name and "HP " ends in a space, so neither names nor untrimmed
    // text get through.
    for (const char* type : {"Peak", "bell", "HP ", "Low Shelf"}) {
        Json j = toJson(band);
        j["type"] = type;
        EQBand target;
        EXPECT_FALSE(fromJson(j, target)) << type;
    }

    const QList<EQBand> defaults = EQBand::defaultBands();
    ASSERT_EQ(defaults.size(), 6);
    const QStringList ids{"b1", "b2", "b3", "b4", "b5", "b6"};
    const QStringList colors{"purple", "blue", "teal", "green", "orange", "red"};
    const std::vector<double> frequencies{80, 200, 800, 2500, 8000, 18000};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(defaults[i].id, ids[i]);
        EXPECT_EQ(defaults[i].color, colors[i]);
        EXPECT_EQ(defaults[i].frequency, frequencies[size_t(i)]);
        EXPECT_EQ(defaults[i].gain, 0.0);
        EXPECT_TRUE(defaults[i].isEnabled);
    }

    // A list reads back whole, and one bad band fails the whole list.
    Json list = toJson(defaults);
    QList<EQBand> back;
    ASSERT_TRUE(fromJson(list, back));
    EXPECT_EQ(back, defaults);
    // Index 3 is the fourth of six bands, so three good ones come before the failure and must not
    // make the read succeed.
    list[3].erase("color");
    QList<EQBand> target = defaults;
    EXPECT_FALSE(fromJson(list, target));

    // A new band has a fresh identity.
    EXPECT_NE(EQBand{}.id, EQBand{}.id);
    EXPECT_EQ(EQBand{}.color, QStringLiteral("blue"));
}

} // namespace
} // namespace oryn
