#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QUuid>

namespace oryn {

/// A stretch of a clip where a compression artifact shows, with its strength (0…1).
struct ArtifactZone {
    enum class ArtifactType { macroblock, banding, noise, aliasing, motionBlur };

    QUuid id;
    double startSeconds = 0;
    double endSeconds = 0;
    ArtifactType type = ArtifactType::macroblock;
    double severity = 0;
    bool operator==(const ArtifactZone&) const = default;
};

template <>
struct EnumTraits<ArtifactZone::ArtifactType> {
    using A = ArtifactZone::ArtifactType;
    static constexpr std::array<EnumCase<A>, 5> cases{{
        {A::macroblock, "Macroblock"},
        {A::banding, "Banding"},
        {A::noise, "Quantization Noise"},
        {A::aliasing, "Aliasing"},
        {A::motionBlur, "Motion Blur"},
    }};
};

} // namespace oryn
