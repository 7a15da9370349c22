/*
 * Picks the drop-off curve for a niche, falling back to the global one, and gives the record its
 * hash and JSON form. Curves leave dropOffCurve() only through tenValues(), so a caller that gets
 * one can index it from 0 to 9.
 */
#include "AI/Director/RetentionCorpusFeatures.h"

#include "Platform/Foundation/RecordJson.h"

#include <QHashFunctions>

namespace oryn {

namespace {

constexpr qsizetype kDeciles = 10;

std::optional<QList<double>> tenValues(const QList<double>& curve)
{
    if (curve.size() != kDeciles)
        return std::nullopt;
    return curve;
}

} // namespace

std::optional<QList<double>> RetentionCorpusFeatures::dropOffCurve(const std::optional<QString>& niche) const
{
    if (niche) {
        const QString key = niche->toLower();
        // "Podcast" is looked up as "podcast". If that entry holds nine values the answer is none,
        // even when the global curve has ten: only a missing entry falls through.
        if (!key.isEmpty() && perNicheDropOffByDecile) {
            const auto it = perNicheDropOffByDecile->constFind(key);
            if (it != perNicheDropOffByDecile->cend())
                return tenValues(*it);
        }
    }
    if (globalDropOffByDecile)
        return tenValues(*globalDropOffByDecile);
    return std::nullopt;
}

size_t qHash(const RetentionCorpusFeatures& features, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, features.schemaVersion);
    seed = combine(seed, features.analyzedAtISO);
    seed = combine(seed, features.sampleVideoCount);
    // Hashing the presence flag first keeps an absent curve distinct from a present but empty one.
    seed = combine(seed, features.globalDropOffByDecile.has_value());
    if (features.globalDropOffByDecile)
        seed = combine(seed, *features.globalDropOffByDecile);
    seed = combine(seed, features.perNicheDropOffByDecile.has_value());
    if (features.perNicheDropOffByDecile) {
        // QMap iterates in key order, so equal maps feed the hash in the same sequence however
        // they were filled.
        for (auto it = features.perNicheDropOffByDecile->cbegin(); it != features.perNicheDropOffByDecile->cend();
             ++it) {
            seed = combine(seed, it.key());
            seed = combine(seed, it.value());
        }
    }
    return seed;
}

Json toJson(const RetentionCorpusFeatures& features)
{
    return RecordJson::write(features);
}

JsonStatus fromJson(const Json& j, RetentionCorpusFeatures& out)
{
    // Reads into a local so that a failed read leaves the caller's record untouched.
    RetentionCorpusFeatures features;
    if (auto status = RecordJson::read(j, features); !status)
        return status;
    out = std::move(features);
    return {};
}

} // namespace oryn
