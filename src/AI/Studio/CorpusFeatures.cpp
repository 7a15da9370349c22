// The lookups and JSON forms of the corpus feature snapshots.

#include "AI/Studio/AudioCorpusFeatures.h"
#include "AI/Studio/CaptionCorpusFeatures.h"
#include "AI/Studio/ColorCorpusFeatures.h"
#include "AI/Studio/HookCorpusFeatures.h"
#include "AI/Studio/PacingCorpusFeatures.h"
#include "AI/Studio/PlatformCorpusFeatures.h"
#include "AI/Studio/SEOCorpusFeatures.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"

namespace oryn {

namespace {

/// The per-niche key: the niche lower-cased and nothing else; empty without a niche.
QString nicheKey(const std::optional<QString>& niche)
{
    return niche ? niche->toLower() : QString();
}

/// The entry under the niche's key, when there is one.
template <class T>
const T* perNiche(const std::optional<QMap<QString, T>>& map, const std::optional<QString>& niche)
{
    const QString key = nicheKey(niche);
    if (key.isEmpty() || !map)
        return nullptr;
    const auto it = map->constFind(key);
    return it == map->cend() ? nullptr : &it.value();
}

void readHeader(JsonObjectReader& r, QString& schemaVersion, QString& analyzedAtISO, qint64& sampleVideoCount)
{
    r.required("schemaVersion", schemaVersion)
        .required("analyzedAtISO", analyzedAtISO)
        .required("sampleVideoCount", sampleVideoCount);
}

JsonObjectWriter writeHeader(const QString& schemaVersion, const QString& analyzedAtISO, qint64 sampleVideoCount)
{
    JsonObjectWriter w;
    w.put("schemaVersion", schemaVersion).put("analyzedAtISO", analyzedAtISO).put("sampleVideoCount", sampleVideoCount);
    return w;
}

} // namespace

std::optional<QString> HookCorpusFeatures::topKindRawValue(const std::optional<QString>& niche) const
{
    if (const auto* ranked = perNiche(perNicheRankedKindRawValues, niche); ranked && !ranked->isEmpty())
        return ranked->first();
    if (globalRankedKindRawValues && !globalRankedKindRawValues->isEmpty())
        return globalRankedKindRawValues->first();
    return std::nullopt;
}

std::optional<QString> AudioCorpusFeatures::topGenre(const std::optional<QString>& niche) const
{
    if (const auto* genre = perNiche(perNicheTopGenre, niche))
        return *genre;
    return globalTopGenre;
}

std::optional<double> AudioCorpusFeatures::loudnessTargetLUFS(const std::optional<QString>& niche) const
{
    if (const auto* target = perNiche(perNicheLoudnessTargetLUFS, niche))
        return *target;
    return globalLoudnessTargetLUFS;
}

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

size_t qHash(const AudioCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.perNicheTopGenre, v.globalTopGenre,
                      v.perNicheLoudnessTargetLUFS, v.globalLoudnessTargetLUFS);
}

size_t qHash(const SEOTitlePatterns& v, size_t seed)
{
    return hashFields(seed, v.questionPct, v.numberedPct, v.emotionalPct, v.avgWordCount, v.allCapsPct);
}

size_t qHash(const SEOCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.perNicheTitlePatterns,
                      v.globalTitlePatterns);
}

Json toJson(const HookCorpusFeatures& v)
{
    return writeHeader(v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount)
        .put("perNicheRankedKindRawValues", v.perNicheRankedKindRawValues)
        .put("globalRankedKindRawValues", v.globalRankedKindRawValues)
        .take();
}

JsonStatus fromJson(const Json& j, HookCorpusFeatures& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, HookCorpusFeatures& v) {
        readHeader(r, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount);
        r.optional("perNicheRankedKindRawValues", v.perNicheRankedKindRawValues)
            .optional("globalRankedKindRawValues", v.globalRankedKindRawValues);
    });
}

Json toJson(const AudioCorpusFeatures& v)
{
    return writeHeader(v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount)
        .put("perNicheTopGenre", v.perNicheTopGenre)
        .put("globalTopGenre", v.globalTopGenre)
        .put("perNicheLoudnessTargetLUFS", v.perNicheLoudnessTargetLUFS)
        .put("globalLoudnessTargetLUFS", v.globalLoudnessTargetLUFS)
        .take();
}

JsonStatus fromJson(const Json& j, AudioCorpusFeatures& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AudioCorpusFeatures& v) {
        readHeader(r, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount);
        r.optional("perNicheTopGenre", v.perNicheTopGenre)
            .optional("globalTopGenre", v.globalTopGenre)
            .optional("perNicheLoudnessTargetLUFS", v.perNicheLoudnessTargetLUFS)
            .optional("globalLoudnessTargetLUFS", v.globalLoudnessTargetLUFS);
    });
}

Json toJson(const SEOTitlePatterns& v)
{
    return JsonObjectWriter()
        .put("questionPct", v.questionPct)
        .put("numberedPct", v.numberedPct)
        .put("emotionalPct", v.emotionalPct)
        .put("avgWordCount", v.avgWordCount)
        .put("allCapsPct", v.allCapsPct)
        .take();
}

JsonStatus fromJson(const Json& j, SEOTitlePatterns& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, SEOTitlePatterns& v) {
        r.required("questionPct", v.questionPct)
            .required("numberedPct", v.numberedPct)
            .required("emotionalPct", v.emotionalPct)
            .required("avgWordCount", v.avgWordCount)
            .required("allCapsPct", v.allCapsPct);
    });
}

Json toJson(const SEOCorpusFeatures& v)
{
    return writeHeader(v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount)
        .put("perNicheTitlePatterns", v.perNicheTitlePatterns)
        .put("globalTitlePatterns", v.globalTitlePatterns)
        .take();
}

JsonStatus fromJson(const Json& j, SEOCorpusFeatures& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, SEOCorpusFeatures& v) {
        readHeader(r, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount);
        r.optional("perNicheTitlePatterns", v.perNicheTitlePatterns)
            .optional("globalTitlePatterns", v.globalTitlePatterns);
    });
}

std::optional<QString> ColorCorpusFeatures::topGradeFamily(const std::optional<QString>& niche) const
{
    if (const auto* family = perNiche(perNicheTopGradeFamily, niche))
        return *family;
    return globalTopGradeFamily;
}

std::optional<double> PacingCorpusFeatures::medianAvgDurationSeconds(const std::optional<QString>& niche) const
{
    // No fall-back to the global median.
    if (const auto* median = perNiche(perNicheMedianAvgDurationSeconds, niche))
        return *median;
    return std::nullopt;
}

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

size_t qHash(const CaptionCorpusFeatures& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount, v.perNicheCaptionDensity,
                      v.globalCaptionDensity, v.perNicheMaxWordsPerLine, v.globalMaxWordsPerLine);
}

Json toJson(const ColorCorpusFeatures& v)
{
    return writeHeader(v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount)
        .put("perNicheTopGradeFamily", v.perNicheTopGradeFamily)
        .put("globalTopGradeFamily", v.globalTopGradeFamily)
        .take();
}

JsonStatus fromJson(const Json& j, ColorCorpusFeatures& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, ColorCorpusFeatures& v) {
        readHeader(r, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount);
        r.optional("perNicheTopGradeFamily", v.perNicheTopGradeFamily)
            .optional("globalTopGradeFamily", v.globalTopGradeFamily);
    });
}

Json toJson(const PacingCorpusFeatures& v)
{
    return writeHeader(v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount)
        .put("globalMedianAvgDurationSeconds", v.globalMedianAvgDurationSeconds)
        .put("perNicheMedianAvgDurationSeconds", v.perNicheMedianAvgDurationSeconds)
        .take();
}

JsonStatus fromJson(const Json& j, PacingCorpusFeatures& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PacingCorpusFeatures& v) {
        readHeader(r, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount);
        r.required("globalMedianAvgDurationSeconds", v.globalMedianAvgDurationSeconds)
            .optional("perNicheMedianAvgDurationSeconds", v.perNicheMedianAvgDurationSeconds);
    });
}

Json toJson(const PlatformCorpusFeatures& v)
{
    return writeHeader(v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount)
        .put("perNicheTopPlatform", v.perNicheTopPlatform)
        .put("globalTopPlatform", v.globalTopPlatform)
        .take();
}

JsonStatus fromJson(const Json& j, PlatformCorpusFeatures& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PlatformCorpusFeatures& v) {
        readHeader(r, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount);
        r.optional("perNicheTopPlatform", v.perNicheTopPlatform).optional("globalTopPlatform", v.globalTopPlatform);
    });
}

Json toJson(const CaptionCorpusFeatures& v)
{
    return writeHeader(v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount)
        .put("perNicheCaptionDensity", v.perNicheCaptionDensity)
        .put("globalCaptionDensity", v.globalCaptionDensity)
        .put("perNicheMaxWordsPerLine", v.perNicheMaxWordsPerLine)
        .put("globalMaxWordsPerLine", v.globalMaxWordsPerLine)
        .take();
}

JsonStatus fromJson(const Json& j, CaptionCorpusFeatures& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, CaptionCorpusFeatures& v) {
        readHeader(r, v.schemaVersion, v.analyzedAtISO, v.sampleVideoCount);
        r.optional("perNicheCaptionDensity", v.perNicheCaptionDensity)
            .optional("globalCaptionDensity", v.globalCaptionDensity)
            .optional("perNicheMaxWordsPerLine", v.perNicheMaxWordsPerLine)
            .optional("globalMaxWordsPerLine", v.globalMaxWordsPerLine);
    });
}

} // namespace oryn
