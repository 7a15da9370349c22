#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// A broad shift of a timeline between two snapshots; the raw value is the text
/// shown. The diff never reports a narrative reorder.
enum class StructuralChangeType {
    durationChange,
    pacingShift,
    layerReorganize,
    audioRemix,
    narrativeReorder,
    colorRegrade
};

template <>
struct EnumTraits<StructuralChangeType> {
    using S = StructuralChangeType;
    static constexpr std::array<EnumCase<S>, 6> cases{{
        {S::durationChange, "Duration Change"},
        {S::pacingShift, "Pacing Shift"},
        {S::layerReorganize, "Layer Reorganization"},
        {S::audioRemix, "Audio Remix"},
        {S::narrativeReorder, "Narrative Reorder"},
        {S::colorRegrade, "Color Regrade"},
    }};
};

struct StructuralChange {
    QString id;
    StructuralChangeType type = StructuralChangeType::durationChange;
    QString description;
    /// 0 to 1.
    double magnitude = 0;
    bool operator==(const StructuralChange&) const = default;
};

} // namespace oryn
