// The lookups and JSON forms of the corpus feature snapshots.

#include "AI/Studio/AudioCorpusFeatures.h"
#include "AI/Studio/CaptionCorpusFeatures.h"
#include "AI/Studio/ColorCorpusFeatures.h"
#include "AI/Studio/HookCorpusFeatures.h"
#include "AI/Studio/PacingCorpusFeatures.h"
#include "AI/Studio/PlatformCorpusFeatures.h"
#include "AI/Studio/SEOCorpusFeatures.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

namespace {

/// The per-niche key: the niche lower-cased and nothing else; empty without a niche.
QString nicheKey(const std::optional<QString>& niche)
{
    // Spaces are kept, so "Gaming" finds the entry "gaming" but " Gaming" looks for " gaming" and
    // misses it.
    return niche ? niche->toLower() : QString();
}

/// The entry under the niche's key, when there is one.
template <class T>
const T* perNiche(const std::optional<QMap<QString, T>>& map, const std::optional<QString>& niche)
{
    const QString key = nicheKey(niche);
    // An empty key means no niche was given, so even an entry stored under an empty key is not
    // returned; the caller then goes on to its global value.
    if (key.isEmpty() || !map)
        return nullptr;
    const auto it = map->constFind(key);
    // The pointer leads into the caller's map, not to a copy, so it holds only while that map is
    // alive and unchanged. The lookups here copy the value out before they return.
    return it == map->cend() ? nullptr : &it.value();
}

} // namespace

// Takes the first entry of a ranked list, so the lists must be stored best first. An empty niche
// list counts as no answer and falls through to the global list: with an empty list for "gaming"
// and a global list of "a", "b", the result is "a".
std::optional<QString> HookCorpusFeatures::topKindRawValue(const std::optional<QString>& niche) const
{
    if (const auto* ranked = perNiche(perNicheRankedKindRawValues, niche); ranked && !ranked->isEmpty())
        return ranked->first();
    if (globalRankedKindRawValues && !globalRankedKindRawValues->isEmpty())
        return globalRankedKindRawValues->first();
    // Reached when both lists are absent or empty; calling first() on an empty list would be
    // invalid, hence the checks above.
    return std::nullopt;
}

// The niche's entry wins whenever it exists, even if its text is empty, because only the presence
// of the entry is tested.
std::optional<QString> AudioCorpusFeatures::topGenre(const std::optional<QString>& niche) const
{
    if (const auto* genre = perNiche(perNicheTopGenre, niche))
        return *genre;
    return globalTopGenre;
}

// The test is on the pointer and not on the number, so a stored niche target of 0.0 is returned as
// it is. With "gaming" at -14.0 and a global -16.0, "Gaming" gives -14.0 and an unlisted niche
// gives -16.0.
std::optional<double> AudioCorpusFeatures::loudnessTargetLUFS(const std::optional<QString>& niche) const
{
    if (const auto* target = perNiche(perNicheLoudnessTargetLUFS, niche))
        return *target;
    return globalLoudnessTargetLUFS;
}

// The patterns come as a whole from one source: a niche entry is never filled up with single
// figures from the global one.
std::optional<SEOTitlePatterns> SEOCorpusFeatures::titlePatterns(const std::optional<QString>& niche) const
{
    if (const auto* patterns = perNiche(perNicheTitlePatterns, niche))
        return *patterns;
    return globalTitlePatterns;
}

size_t qHash(const HookCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.perNicheRankedKindRawValues,
                      v.globalRankedKindRawValues);
}

// Takes in the same seven fields that the defaulted equality compares, so equal snapshots get
// equal hashes. A field that equality ignores must not be added here, or equal values could hash
// differently.
size_t qHash(const AudioCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.perNicheTopGenre, v.globalTopGenre,
                      v.perNicheLoudnessTargetLUFS, v.globalLoudnessTargetLUFS);
}

// SEOCorpusFeatures holds these patterns per niche and globally, so its own hash below builds on
// this one.
size_t qHash(const SEOTitlePatterns& v, size_t seed)
{
    return hashFields(seed, v.questionPct, v.numberedPct, v.emotionalPct, v.avgWordCount, v.allCapsPct);
}

size_t qHash(const SEOCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.perNicheTitlePatterns,
                      v.globalTitlePatterns);
}

// The type_identity argument only selects the overload, so no record is needed to ask for its
// fields. The quoted names are the JSON keys, kept apart from the member names: renaming a member
// leaves stored JSON readable, while changing a quoted name does not. The return type is deduced,
// so this must stay above the functions that use it.
constexpr auto recordFields(std::type_identity<HookCorpusFeatures>)
{
    using R = HookCorpusFeatures;
    return std::tuple{field("schemaVersion", &R::schemaVersion), field("analyzedAtISO", &R::analyzedAtISO),
                      field("sampleVideoCount", &R::sampleVideoCount),
                      field("perNicheRankedKindRawValues", &R::perNicheRankedKindRawValues),
                      field("globalRankedKindRawValues", &R::globalRankedKindRawValues)};
}

// Writes what recordFields lists and nothing else, so a member added to the struct but not to that
// list is lost when saved.
Json toJson(const HookCorpusFeatures& v)
{
    return RecordJson::write(v);
}

// Reads straight into the caller's object without a temporary one here, so look at the returned
// status before using what it holds.
JsonStatus fromJson(const Json& j, HookCorpusFeatures& out)
{
    return RecordJson::read(j, out);
}

// Genre and loudness each have a niche and a global entry; a new figure of this kind needs both
// here as well as in the struct and its hash.
constexpr auto recordFields(std::type_identity<AudioCorpusFeatures>)
{
    using R = AudioCorpusFeatures;
    return std::tuple{field("schemaVersion", &R::schemaVersion),
                      field("analyzedAtISO", &R::analyzedAtISO),
                      field("sampleVideoCount", &R::sampleVideoCount),
                      field("perNicheTopGenre", &R::perNicheTopGenre),
                      field("globalTopGenre", &R::globalTopGenre),
                      field("perNicheLoudnessTargetLUFS", &R::perNicheLoudnessTargetLUFS),
                      field("globalLoudnessTargetLUFS", &R::globalLoudnessTargetLUFS)};
}

Json toJson(const AudioCorpusFeatures& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AudioCorpusFeatures& out)
{
    return RecordJson::read(j, out);
}

// These records appear inside SEOCorpusFeatures, so a changed key here also changes the JSON of
// every snapshot that holds patterns.
constexpr auto recordFields(std::type_identity<SEOTitlePatterns>)
{
    using R = SEOTitlePatterns;
    return std::tuple{field("questionPct", &R::questionPct), field("numberedPct", &R::numberedPct),
                      field("emotionalPct", &R::emotionalPct), field("avgWordCount", &R::avgWordCount),
                      field("allCapsPct", &R::allCapsPct)};
}

Json toJson(const SEOTitlePatterns& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, SEOTitlePatterns& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<SEOCorpusFeatures>)
{
    using R = SEOCorpusFeatures;
    return std::tuple{field("schemaVersion", &R::schemaVersion), field("analyzedAtISO", &R::analyzedAtISO),
                      field("sampleVideoCount", &R::sampleVideoCount),
                      field("perNicheTitlePatterns", &R::perNicheTitlePatterns),
                      field("globalTitlePatterns", &R::globalTitlePatterns)};
}

Json toJson(const SEOCorpusFeatures& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, SEOCorpusFeatures& out)
{
    return RecordJson::read(j, out);
}

// An unlisted niche and a missing niche give the same answer, the global family, so a caller
// cannot tell from the result which source it came from.
std::optional<QString> ColorCorpusFeatures::topGradeFamily(const std::optional<QString>& niche) const
{
    if (const auto* family = perNiche(perNicheTopGradeFamily, niche))
        return *family;
    return globalTopGradeFamily;
}

// Without a niche the result is empty too, even when the global median is set: a global 3.2 and an
// unlisted "gaming" give no value, not 3.2. A caller that wants the global figure must read that
// field itself.
std::optional<double> PacingCorpusFeatures::medianAvgDurationSeconds(const std::optional<QString>& niche) const
{
    // No fall-back to the global median.
    if (const auto* median = perNiche(perNicheMedianAvgDurationSeconds, niche))
        return *median;
    return std::nullopt;
}

// Falls back to the global platform, unlike the pacing lookup above.
std::optional<QString> PlatformCorpusFeatures::topPlatform(const std::optional<QString>& niche) const
{
    if (const auto* platform = perNiche(perNicheTopPlatform, niche))
        return *platform;
    return globalTopPlatform;
}

std::optional<QString> CaptionCorpusFeatures::captionDensity(const std::optional<QString>& niche) const
{
    if (const auto* density = perNiche(perNicheCaptionDensity, niche))
        return *density;
    return globalCaptionDensity;
}

// Looked up apart from the density, so the two can come from different sources: a niche with a
// density entry but no word limit gets its own density and the global limit.
std::optional<qint64> CaptionCorpusFeatures::maxWordsPerLine(const std::optional<QString>& niche) const
{
    if (const auto* words = perNiche(perNicheMaxWordsPerLine, niche))
        return *words;
    return globalMaxWordsPerLine;
}

size_t qHash(const ColorCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.perNicheTopGradeFamily,
                      v.globalTopGradeFamily);
}

// The global median is hashed before the niche map, the other way round from the other snapshots.
// Only the hash value depends on that order, not equality.
size_t qHash(const PacingCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.globalMedianAvgDurationSeconds,
                      v.perNicheMedianAvgDurationSeconds);
}

size_t qHash(const PlatformCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.perNicheTopPlatform,
                      v.globalTopPlatform);
}

// Covers both pairs of caption figures, so snapshots that differ only in the word limit are still
// told apart by the hash in general.
size_t qHash(const CaptionCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.perNicheCaptionDensity,
                      v.globalCaptionDensity, v.perNicheMaxWordsPerLine, v.globalMaxWordsPerLine);
}

constexpr auto recordFields(std::type_identity<ColorCorpusFeatures>)
{
    using R = ColorCorpusFeatures;
    return std::tuple{field("schemaVersion", &R::schemaVersion), field("analyzedAtISO", &R::analyzedAtISO),
                      field("sampleVideoCount", &R::sampleVideoCount),
                      field("perNicheTopGradeFamily", &R::perNicheTopGradeFamily),
                      field("globalTopGradeFamily", &R::globalTopGradeFamily)};
}

Json toJson(const ColorCorpusFeatures& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, ColorCorpusFeatures& out)
{
    return RecordJson::read(j, out);
}

// Both medians are stored, although the niche lookup never returns the global one.
constexpr auto recordFields(std::type_identity<PacingCorpusFeatures>)
{
    using R = PacingCorpusFeatures;
    return std::tuple{field("schemaVersion", &R::schemaVersion), field("analyzedAtISO", &R::analyzedAtISO),
                      field("sampleVideoCount", &R::sampleVideoCount),
                      field("globalMedianAvgDurationSeconds", &R::globalMedianAvgDurationSeconds),
                      field("perNicheMedianAvgDurationSeconds", &R::perNicheMedianAvgDurationSeconds)};
}

Json toJson(const PacingCorpusFeatures& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, PacingCorpusFeatures& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<PlatformCorpusFeatures>)
{
    using R = PlatformCorpusFeatures;
    return std::tuple{field("schemaVersion", &R::schemaVersion), field("analyzedAtISO", &R::analyzedAtISO),
                      field("sampleVideoCount", &R::sampleVideoCount),
                      field("perNicheTopPlatform", &R::perNicheTopPlatform),
                      field("globalTopPlatform", &R::globalTopPlatform)};
}

Json toJson(const PlatformCorpusFeatures& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, PlatformCorpusFeatures& out)
{
    return RecordJson::read(j, out);
}

// The density entries are text and the word limits whole numbers; the member pointers carry those
// types, so a changed member type changes the JSON value under the same key.
constexpr auto recordFields(std::type_identity<CaptionCorpusFeatures>)
{
    using R = CaptionCorpusFeatures;
    return std::tuple{field("schemaVersion", &R::schemaVersion),
                      field("analyzedAtISO", &R::analyzedAtISO),
                      field("sampleVideoCount", &R::sampleVideoCount),
                      field("perNicheCaptionDensity", &R::perNicheCaptionDensity),
                      field("globalCaptionDensity", &R::globalCaptionDensity),
                      field("perNicheMaxWordsPerLine", &R::perNicheMaxWordsPerLine),
                      field("globalMaxWordsPerLine", &R::globalMaxWordsPerLine)};
}

Json toJson(const CaptionCorpusFeatures& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, CaptionCorpusFeatures& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
