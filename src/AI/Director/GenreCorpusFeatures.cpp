/*
 * Answers style and running-time questions from corpus statistics, preferring a niche's own value
 * to the global one, and moves the record to and from JSON. Reading runs in a fixed order: niche
 * counts on the raw JSON, then the decode, then the finiteness of the numbers. The result is
 * assigned only after all of them pass.
 */
#include "AI/Director/GenreCorpusFeatures.h"

#include "AI/Director/FiniteNumbers.h"
#include "Platform/Foundation/RecordJson.h"

#include <nlohmann/json.hpp>

#include <QHashFunctions>

namespace oryn {

namespace {

// Shared by both getters. With "travel" at 30 and a global value of 45, the niche "Travel" gives
// 30 and "Food" gives 45; no niche, an empty one or an absent map also gives the global value,
// which may itself be absent.
template <class V>
std::optional<V> lookup(const std::optional<QString>& niche, const std::optional<QMap<QString, V>>& perNiche,
                        const std::optional<V>& global)
{
    if (niche && perNiche) {
        // Only the requested name is lower-cased here, so the map's keys must already be
        // lower-case to match.
        const QString key = niche->toLower();
        if (!key.isEmpty())
            if (const auto found = perNiche->constFind(key); found != perNiche->cend())
                return *found;
    }
    return global;
}

JsonStatus checkNicheCount(const Json& j, const char* key)
{
    // Passes when the key is absent or holds something other than an object, leaving those cases
    // to the record's reader. Exactly kMaxNiches entries are still accepted.
    if (j.is_object())
        if (const auto found = j.find(key);
            found != j.end() && found->is_object() && qsizetype(found->size()) > GenreCorpusFeatures::kMaxNiches)
            return std::unexpected(jsonError(QStringLiteral("more than %1 niches").arg(GenreCorpusFeatures::kMaxNiches))
                                       .within(QString::fromUtf8(key)));
    return {};
}

} // namespace

std::optional<QString> GenreCorpusFeatures::topStyle(const std::optional<QString>& niche) const
{
    return lookup(niche, perNicheTopStyle, globalTopStyle);
}

std::optional<double> GenreCorpusFeatures::targetDurationSeconds(const std::optional<QString>& niche) const
{
    return lookup(niche, perNicheTargetDurationSeconds, globalTargetDurationSeconds);
}

size_t qHash(const GenreCorpusFeatures& f, size_t seed)
{
    // Every member compared by operator== feeds the hash, and maps are walked in key order, so
    // equal records hash alike. An absent global value hashes like an empty string or 0; that is
    // only a collision, as equality still tells them apart.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, f.schemaVersion);
    seed = combine(seed, f.analyzedAtISO);
    seed = combine(seed, f.sampleVideoCount);
    seed = combine(seed, f.globalTopStyle.value_or(QString()));
    seed = combine(seed, f.globalTargetDurationSeconds.value_or(0.0));
    if (f.perNicheTopStyle)
        for (auto it = f.perNicheTopStyle->cbegin(); it != f.perNicheTopStyle->cend(); ++it)
            seed = combine(combine(seed, it.key()), it.value());
    if (f.perNicheTargetDurationSeconds)
        for (auto it = f.perNicheTargetDurationSeconds->cbegin(); it != f.perNicheTargetDurationSeconds->cend(); ++it)
            seed = combine(combine(seed, it.key()), it.value());
    return seed;
}

Json toJson(const GenreCorpusFeatures& features)
{
    return RecordJson::write(features);
}

JsonStatus fromJson(const Json& j, GenreCorpusFeatures& out)
{
    // Counted before the decode, so an oversized map is refused without building it.
    for (const char* key : {"perNicheTopStyle", "perNicheTargetDurationSeconds"})
        if (auto status = checkNicheCount(j, key); !status)
            return status;
    GenreCorpusFeatures read;
    if (auto status = RecordJson::read(j, read); !status)
        return status;
    if (auto status = FiniteNumbers::check("globalTargetDurationSeconds", read.globalTargetDurationSeconds); !status)
        return status;
    if (read.perNicheTargetDurationSeconds)
        if (auto status = FiniteNumbers::check("perNicheTargetDurationSeconds", *read.perNicheTargetDurationSeconds);
            !status)
            return status;
    out = std::move(read);
    return {};
}

} // namespace oryn
