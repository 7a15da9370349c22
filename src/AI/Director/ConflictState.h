#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// How a conflict over a stage was settled.
enum class StageConflictStrategy { directorOverride, aiMerge, vote, firstClaim };

template <>
struct EnumTraits<StageConflictStrategy> {
    using S = StageConflictStrategy;
    static constexpr std::array<EnumCase<S>, 4> cases{{
        {S::directorOverride, "Director Override"},
        {S::aiMerge, "AI Merge"},
        {S::vote, "Vote"},
        {S::firstClaim, "First Claim"},
    }};
};

struct StageConflictResolution {
    /// A participant id.
    QString resolvedBy;
    StageConflictStrategy strategy = StageConflictStrategy::directorOverride;
    QString description;
    bool operator==(const StageConflictResolution&) const = default;
};

/// A conflict between participants over one stage.
struct ConflictState {
    QString id;
    QString stageID;
    /// Participant ids.
    QList<QString> conflictingCollaborators;
    QString description;
    std::optional<StageConflictResolution> resolution;
    bool operator==(const ConflictState&) const = default;
};

} // namespace oryn
