#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The ten features of the director's "Novel Features" hub, in catalogue order (the
/// order of its grid). The raw value is the feature's id.
enum class NovelFeatureID {
    emotionalArc,
    ghostCursor,
    editLikeThis,
    retentionOptimizer,
    narrativeIntel,
    creatorFingerprint,
    energyBudget,
    localization,
    versionArchaeology,
    collaborativeAI,
};

template <>
struct EnumTraits<NovelFeatureID> {
    using M = NovelFeatureID;
    static constexpr std::array<EnumCase<M>, 10> cases{{
        {M::emotionalArc, "emotional_arc"},
        {M::ghostCursor, "ghost_cursor"},
        {M::editLikeThis, "edit_like_this"},
        {M::retentionOptimizer, "retention_optimizer"},
        {M::narrativeIntel, "narrative_intel"},
        {M::creatorFingerprint, "creator_fingerprint"},
        {M::energyBudget, "energy_budget"},
        {M::localization, "localization"},
        {M::versionArchaeology, "version_archaeology"},
        {M::collaborativeAI, "collaborative_ai"},
    }};
};

/// What the hub shows of each feature and of each tier (1 flagship, 2 intelligence,
/// 3 production).
namespace NovelFeatureCatalogue {

QString title(NovelFeatureID feature);
QString subtitle(NovelFeatureID feature);
/// The symbol's name.
QString icon(NovelFeatureID feature);
/// 1 to 3.
int tier(NovelFeatureID feature);
/// Every feature, in catalogue order.
QList<NovelFeatureID> all();
/// The features of `tier` in catalogue order; every feature without a tier.
QList<NovelFeatureID> filtered(std::optional<int> tier);
/// "Flagship", "Intelligence", "Production"; empty outside 1-3.
QString tierLabel(int tier);
/// The card badge: the tier label in capitals.
QString tierBadge(int tier);

} // namespace NovelFeatureCatalogue

} // namespace oryn
