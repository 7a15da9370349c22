#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// Why viewers are likely to stop watching at a place of the cut; the raw value
/// is the text shown.
enum class RetentionRiskReason { pacingDrop, silenceGap, noSubject, staticFrame, postHookDrop, longMonologue };

template <>
struct EnumTraits<RetentionRiskReason> {
    using R = RetentionRiskReason;
    static constexpr std::array<EnumCase<R>, 6> cases{{
        {R::pacingDrop, "Pacing slows significantly"},
        {R::silenceGap, "Extended silence without visuals"},
        {R::noSubject, "No clear subject focus"},
        {R::staticFrame, "Low visual change"},
        {R::postHookDrop, "Energy drops after hook"},
        {R::longMonologue, "Extended talking without cuts"},
    }};
};

/// One shot where viewers are likely to leave, with how likely (0…1).
struct RetentionRisk {
    QString id;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    double severity = 0;
    RetentionRiskReason reason = RetentionRiskReason::pacingDrop;
    bool operator==(const RetentionRisk&) const = default;
};

} // namespace oryn
