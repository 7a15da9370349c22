/*
 * Fixes the JSON form of LearningThresholds and LearningModule and the rules of their equality and
 * hashing. Checks on a JSON tree use toJson() and fromJson(), where single members can be removed
 * or replaced; checks on text use encodeValue() and decodeValue(), where member order shows.
 * Reading is strict about absent and null members but lenient about extra ones.
 */
#include "Core/Learning/LearningThresholds.h"
#include "Core/Learning/LearningModule.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// A failed encode is recorded here and yields empty bytes, so the caller's comparison fails as
// well instead of dereferencing a missing value.
QByteArray encoded(const LearningThresholds& t)
{
    auto text = encodeValue(t);
    EXPECT_TRUE(text.has_value());
    return text.value_or(QByteArray());
}

// The pieces join into one line without spaces because the comparison is byte for byte. A whole
// number is written without a decimal point even in a field that can hold fractions, such as
// colorWarmthBias.
const char* const kDefaultDocument =
    R"({"audioDenoiseFloorDB":-45,"loudnessTargetDB":-18,"silenceDBThreshold":-40,"speechDuckLevelDB":-18,)"
    R"("pacingTargetMultiplier":1,"cutsPerMinute":30,"minClipLengthSecs":0.8,"hookDurationSecs":30,)"
    R"("exposureBoostMax":6,"saturationBoostMax":12,"skinToneDampening":0.5,"contrastUnderMotion":0.7,)"
    R"("colorWarmthBias":0,"brollCoverageRatio":0.35,"titleCardFrequency":0.5,"musicPresenceTarget":0.6,)"
    R"("highlightMinConfidence":0.6,"preferredTransition":"cut","captionStyle":"lower-third"})";

} // namespace

TEST(LearningThresholdsTest, DefaultValueEncodesEveryFieldInDeclarationOrder)
{
    EXPECT_EQ(encoded(LearningThresholds{}), QByteArray(kDefaultDocument));
    const auto decoded = decodeValue<LearningThresholds>(kDefaultDocument);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, LearningThresholds{});
}

TEST(LearningThresholdsTest, EveryKeyIsRequiredAndNoDefaultIsFilledIn)
{
    Json document = toJson(LearningThresholds{});
    // The keys come from the document itself, so a field added to toJson() is covered without a
    // change here. Both edits work on copies because document is being iterated.
    for (const auto& [key, value] : document.items()) {
        Json missing = document;
        missing.erase(key);
        LearningThresholds out;
        EXPECT_FALSE(fromJson(missing, out).has_value()) << key;
        Json nulled = document;
        nulled[key] = nullptr;
        EXPECT_FALSE(fromJson(nulled, out).has_value()) << key;
    }
    Json wrongType = document;
    wrongType["cutsPerMinute"] = "30";
    LearningThresholds out;
    EXPECT_FALSE(fromJson(wrongType, out).has_value());
}

TEST(LearningThresholdsTest, UnknownMembersAreDroppedOnRead)
{
    Json document = toJson(LearningThresholds{});
    document["somethingElse"] = 3;
    LearningThresholds out;
    // A value other than the default shows that reading overwrites what out held: 99 must become
    // the document's 30.
    out.cutsPerMinute = 99;
    ASSERT_TRUE(fromJson(document, out).has_value());
    EXPECT_EQ(out, LearningThresholds{});
    EXPECT_EQ(toJson(out).size(), 19u);
}

TEST(LearningModuleTest, RoundTripsWithEmptyListsAndMaps)
{
    LearningModule module{QStringLiteral("k"), QStringLiteral("K"),  QStringLiteral("film.fill"),
                          QStringLiteral("d"), LearningThresholds{}, {}};
    auto back = decodeValue<LearningModule>(*encodeValue(module));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, module);

    module.seedEvents.append({QStringLiteral("exported"), QStringLiteral("s"), {}});
    const QByteArray text = *encodeValue(module);
    // An event without adjustments still writes the member, as an empty object.
    EXPECT_TRUE(text.contains(R"("thresholdAdjustments":{})"));
    back = decodeValue<LearningModule>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, module);
}

TEST(LearningModuleTest, EqualityAndHashIgnoreAdjustmentOrderButNotThresholds)
{
    // The same two pairs go in in opposite order. QMap sorts by key, so equality and hash see the
    // same sequence.
    LearningModule::SeedEvent first{QStringLiteral("corrected"), QStringLiteral("s"), {}};
    first.thresholdAdjustments.insert(QStringLiteral("cutsPerMinute"), 3);
    first.thresholdAdjustments.insert(QStringLiteral("hookDurationSecs"), -5);
    LearningModule::SeedEvent second{QStringLiteral("corrected"), QStringLiteral("s"), {}};
    second.thresholdAdjustments.insert(QStringLiteral("hookDurationSecs"), -5);
    second.thresholdAdjustments.insert(QStringLiteral("cutsPerMinute"), 3);
    const LearningModule a{QStringLiteral("k"), QStringLiteral("K"), QString(), QString(), {}, {first}};
    const LearningModule b{QStringLiteral("k"), QStringLiteral("K"), QString(), QString(), {}, {second}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    LearningModule c = a;
    c.thresholds.cutsPerMinute = 31;
    // An equal id() does not mean equal content: the thresholds differ here, and only the full
    // comparison shows it.
    EXPECT_EQ(c.id(), a.id());
    EXPECT_NE(c, a);
}

TEST(LearningModuleTest, ZeroAndNegativeZeroHashAlike)
{
    LearningThresholds a;
    LearningThresholds b;
    // The two zeros compare equal but differ in their sign bit, so a hash taken over the raw bytes
    // would give equal values different hashes.
    b.colorWarmthBias = -0.0;
    ASSERT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
}
