/*
 * Decodes hook, audio and SEO snapshots from JSON text and checks their answers for a niche.
 * Lookups lower-case the niche, try its own entry and then the global one, and give nothing if
 * neither holds a value. Required header and nested fields are checked by leaving them out, and a
 * write-and-read round trip shows that unset fields stay absent.
 */
#include "AI/Studio/AudioCorpusFeatures.h"
#include "AI/Studio/HookCorpusFeatures.h"
#include "AI/Studio/SEOCorpusFeatures.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

template <class T>
T read(const QByteArray& text)
{
    // value_or keeps a failed decode from being dereferenced; the failure has been recorded by
    // then.
    auto value = decodeValue<T>(text);
    EXPECT_TRUE(value) << text.toStdString();
    return value.value_or(T{});
}

constexpr const char* kHeader = R"("schemaVersion":"1","analyzedAtISO":"2024-01-01T00:00:00Z","sampleVideoCount":40)";

QByteArray doc(const char* rest)
{
    // Whatever follows the header has to bring its own leading comma.
    QByteArray text("{");
    text.append(kHeader).append(rest).append('}');
    return text;
}

TEST(CorpusFeatures, HeaderOnlySnapshotsDecodeAndAnswerNothing)
{
    const QByteArray bare = doc("");
    const auto hook = read<HookCorpusFeatures>(bare);
    const auto audio = read<AudioCorpusFeatures>(bare);
    const auto seo = read<SEOCorpusFeatures>(bare);
    // Having no niche and having one that is not listed both have to end without a value.
    for (const std::optional<QString>& niche :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("gaming"))}) {
        EXPECT_FALSE(hook.topKindRawValue(niche));
        EXPECT_FALSE(audio.topGenre(niche));
        EXPECT_FALSE(audio.loudnessTargetLUFS(niche));
        EXPECT_FALSE(seo.titlePatterns(niche));
    }
    // Each of these breaks one thing: sampleVideoCount is absent, a nested pattern lacks
    // avgWordCount, and a genre is a number. One bad nested entry refuses the whole document.
    EXPECT_FALSE(decodeValue<HookCorpusFeatures>(QByteArrayView(R"({"schemaVersion":"1","analyzedAtISO":"x"})")));
    EXPECT_FALSE(decodeValue<SEOCorpusFeatures>(doc(
        R"(,"perNicheTitlePatterns":{"gaming":{"questionPct":1,"numberedPct":1,"emotionalPct":1,"allCapsPct":1}})")));
    EXPECT_FALSE(decodeValue<AudioCorpusFeatures>(doc(R"(,"globalTopGenre":3)")));
}

TEST(CorpusFeatures, LookupsLowerCaseTheNicheAndFallBackToTheGlobalValue)
{
    const auto audio = read<AudioCorpusFeatures>(doc(R"(,"perNicheLoudnessTargetLUFS":{"gaming":-14.0,"Cooking":-10.0},
        "globalLoudnessTargetLUFS":-16.0,"perNicheTopGenre":{"gaming":"synthwave"},"globalTopGenre":"lofi")"));
    struct Case {
        std::optional<QString> niche;
        double loudness;
        QString genre;
    };
    // Only case is adjusted, so "gaming " with its trailing space misses. So does "cooking",
    // because the stored key is "Cooking". A null string is treated like no niche, and all of
    // these get the global -16.0 and "lofi".
    const Case cases[] = {
        {QStringLiteral("Gaming"), -14.0, QStringLiteral("synthwave")},
        {QStringLiteral("gaming "), -16.0, QStringLiteral("lofi")},
        {QStringLiteral("cooking"), -16.0, QStringLiteral("lofi")},
        {QString(), -16.0, QStringLiteral("lofi")},
        {std::nullopt, -16.0, QStringLiteral("lofi")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(audio.loudnessTargetLUFS(c.niche), c.loudness)
            << c.niche.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(audio.topGenre(c.niche), c.genre);
    }
    const auto noGlobal = read<AudioCorpusFeatures>(doc(R"(,"perNicheLoudnessTargetLUFS":{"gaming":-14.0})"));
    EXPECT_FALSE(noGlobal.loudnessTargetLUFS(QStringLiteral("cooking")));

    // An empty list for the niche counts as no answer, so the first entry of the global list is
    // used. If that list is empty too, the result is empty.
    const auto hook = read<HookCorpusFeatures>(
        doc(R"(,"perNicheRankedKindRawValues":{"gaming":[]},"globalRankedKindRawValues":["question","shock"])"));
    EXPECT_EQ(hook.topKindRawValue(QStringLiteral("gaming")), QStringLiteral("question"));
    const auto empty =
        read<HookCorpusFeatures>(doc(R"(,"perNicheRankedKindRawValues":{"gaming":[]},"globalRankedKindRawValues":[])"));
    EXPECT_FALSE(empty.topKindRawValue(QStringLiteral("gaming")));

    const auto seo =
        read<SEOCorpusFeatures>(doc(R"(,"perNicheTitlePatterns":{"gaming":{"questionPct":0.2,"numberedPct":0.1,
        "emotionalPct":0.3,"avgWordCount":8,"allCapsPct":0.05}})"));
    // Stops the test if the pattern is missing, because the next line dereferences it.
    ASSERT_TRUE(seo.titlePatterns(QStringLiteral("GAMING")));
    EXPECT_EQ(seo.titlePatterns(QStringLiteral("GAMING"))->avgWordCount, 8);
    SEOCorpusFeatures back;
    ASSERT_TRUE(fromJson(toJson(seo), back));
    EXPECT_EQ(back, seo);
    EXPECT_FALSE(toJson(seo).contains("globalTitlePatterns"));
}

} // namespace
} // namespace oryn
