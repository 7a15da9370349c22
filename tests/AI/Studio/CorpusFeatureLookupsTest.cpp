/*
 * Decodes small JSON snapshots and asks them for values by niche. Each document is a shared header
 * plus the fields a test needs; it is decoded into a feature type, whose lookups try the niche map
 * first and, except for pacing, then the global value. Broken documents have to fail as a whole,
 * and written ones must hold nothing that was not set.
 */
#include "AI/Studio/CaptionCorpusFeatures.h"
#include "AI/Studio/ColorCorpusFeatures.h"
#include "AI/Studio/PacingCorpusFeatures.h"
#include "AI/Studio/PlatformCorpusFeatures.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

constexpr const char* kHeader = R"("schemaVersion":"1","analyzedAtISO":"2024-01-01T00:00:00Z","sampleVideoCount":40)";

// The header ends without a comma, so rest is either empty or starts with one.
QByteArray doc(const char* rest)
{
    QByteArray text("{");
    text.append(kHeader).append(rest).append('}');
    return text;
}

// A failed decode is reported with its text, then an empty value is returned so that the test can
// carry on.
template <class T>
T read(const QByteArray& text)
{
    auto value = decodeValue<T>(text);
    EXPECT_TRUE(value) << text.toStdString();
    return value.value_or(T{});
}

const std::optional<QString> kNone;
std::optional<QString> niche(const char* text)
{
    return QString::fromLatin1(text);
}

TEST(CorpusFeatureLookups, TheNicheIsLowerCasedAndMapKeysAreNot)
{
    // The asked niche "Gaming" becomes "gaming" while stored keys are compared as they stand. It
    // finds "gaming" in the first document, misses "Gaming" in the second and falls back to
    // "warm".
    const auto lower =
        read<ColorCorpusFeatures>(doc(R"(,"perNicheTopGradeFamily":{"gaming":"teal"},"globalTopGradeFamily":"warm")"));
    const auto upper =
        read<ColorCorpusFeatures>(doc(R"(,"perNicheTopGradeFamily":{"Gaming":"teal"},"globalTopGradeFamily":"warm")"));
    EXPECT_EQ(lower.topGradeFamily(niche("Gaming")), QStringLiteral("teal"));
    EXPECT_EQ(upper.topGradeFamily(niche("Gaming")), QStringLiteral("warm"));
    EXPECT_EQ(lower.topGradeFamily(kNone), QStringLiteral("warm"));
    EXPECT_EQ(lower.topGradeFamily(niche("")), QStringLiteral("warm"));

    // A map that is present but empty falls back just like a missing one.
    const auto platform =
        read<PlatformCorpusFeatures>(doc(R"(,"perNicheTopPlatform":{},"globalTopPlatform":"youtube")"));
    EXPECT_EQ(platform.topPlatform(niche("gaming")), QStringLiteral("youtube"));

    const auto captions = read<CaptionCorpusFeatures>(doc(
        R"(,"perNicheCaptionDensity":{"cooking":"dense"},"globalCaptionDensity":"sparse","perNicheMaxWordsPerLine":{"cooking":6})"));
    EXPECT_EQ(captions.captionDensity(niche("COOKING")), QStringLiteral("dense"));
    EXPECT_EQ(captions.captionDensity(niche("travel")), QStringLiteral("sparse"));
    EXPECT_EQ(captions.maxWordsPerLine(niche("cooking")), 6);
    // With no global maximum in the document there is nothing to fall back to.
    EXPECT_EQ(captions.maxWordsPerLine(niche("travel")), std::nullopt);
}

TEST(CorpusFeatureLookups, PacingHasNoGlobalFallBack)
{
    // The global 3.5 is present, yet an unlisted niche gets no value instead of 3.5.
    const auto pacing = read<PacingCorpusFeatures>(
        doc(R"(,"globalMedianAvgDurationSeconds":3.5,"perNicheMedianAvgDurationSeconds":{"vlog":2.25})"));
    EXPECT_EQ(pacing.medianAvgDurationSeconds(niche("Vlog")), 2.25);
    EXPECT_EQ(pacing.medianAvgDurationSeconds(niche("gaming")), std::nullopt);
    EXPECT_EQ(pacing.medianAvgDurationSeconds(kNone), std::nullopt);
    // The global median is required here, so the header alone does not decode, and a number
    // written as text is not converted.
    EXPECT_FALSE(decodeValue<PacingCorpusFeatures>(doc("")));
    EXPECT_FALSE(decodeValue<PacingCorpusFeatures>(doc(R"(,"globalMedianAvgDurationSeconds":"3")")));
}

TEST(CorpusFeatureLookups, DocumentsRoundTripWithOnlyWhatIsSet)
{
    const auto bare = read<ColorCorpusFeatures>(doc(""));
    EXPECT_FALSE(bare.perNicheTopGradeFamily);
    EXPECT_FALSE(bare.globalTopGradeFamily);
    const Json json = toJson(bare);
    // Only the three header fields are written; unset ones are left out, not written as null.
    EXPECT_EQ(json.size(), 3u);
    EXPECT_TRUE(json.contains("sampleVideoCount"));
    ColorCorpusFeatures back;
    EXPECT_TRUE(fromJson(json, back));
    EXPECT_EQ(back, bare);

    // An explicit null reads as not set. The two documents differ just in the entry for "b", so
    // equality and hash both have to cover the map's contents.
    const auto a =
        read<CaptionCorpusFeatures>(doc(R"(,"perNicheMaxWordsPerLine":{"a":6,"b":7},"globalMaxWordsPerLine":null)"));
    const auto b = read<CaptionCorpusFeatures>(doc(R"(,"perNicheMaxWordsPerLine":{"a":6,"b":8})"));
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    EXPECT_FALSE(a.globalMaxWordsPerLine);
    // This header lacks analyzedAtISO, which is enough to refuse the document.
    EXPECT_FALSE(decodeValue<PlatformCorpusFeatures>(QByteArrayView(R"({"schemaVersion":"1","sampleVideoCount":1})")));
    EXPECT_FALSE(decodeValue<CaptionCorpusFeatures>(doc(R"(,"globalMaxWordsPerLine":"six")")));
}

} // namespace
} // namespace oryn
