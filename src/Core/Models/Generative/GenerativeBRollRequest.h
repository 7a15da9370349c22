/*
 * Describes one requested B-roll clip as plain data and gives its aspect ratio choices their
 * labels.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <optional>

namespace oryn {

/// A B-roll clip the user asked the studio for.
struct GenerativeBRollRequest {
    enum class GenerativeAspectRatio { landscape, portrait, square, cinematic };

    QString id;
    QString prompt;
    double durationSeconds = 0;
    GenerativeAspectRatio aspectRatio = GenerativeAspectRatio::landscape;
    std::optional<QString> stylePresetID;
    std::optional<QString> referenceClipID;
    std::optional<QString> negativePrompt;
    // Optional, so a seed of 0 is a real choice and differs from none given.
    std::optional<qint64> seed;
};

template <>
struct EnumTraits<GenerativeBRollRequest::GenerativeAspectRatio> {
    using A = GenerativeBRollRequest::GenerativeAspectRatio;
    // The texts put width before height, so portrait is 9:16 and landscape 16:9.
    static constexpr std::array<EnumCase<A>, 4> cases{{
        {A::landscape, "16:9"},
        {A::portrait, "9:16"},
        {A::square, "1:1"},
        {A::cinematic, "2.35:1"},
    }};
};

} // namespace oryn
