#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// How a caption's lines break; the raw value is the name shown.
enum class LineBreakStrategy { wordBound, characterWrap, morphemeBound };

template <>
struct EnumTraits<LineBreakStrategy> {
    using L = LineBreakStrategy;
    static constexpr std::array<EnumCase<L>, 3> cases{{
        {L::wordBound, "Word Boundary"},
        {L::characterWrap, "Character Wrap"},
        {L::morphemeBound, "Morpheme Boundary"},
    }};
};

/// The planned caption of one shot in one language: placeholder texts, the timing
/// stretched to the language's reading speed, the font size and line breaking.
struct CaptionAdjustment {
    QString id;
    qint64 originalStartFrame = 0;
    qint64 originalEndFrame = 0;
    QString originalText;
    QString translatedText;
    qint64 adjustedStartFrame = 0;
    qint64 adjustedEndFrame = 0;
    double fontSizeMultiplier = 1;
    LineBreakStrategy lineBreakStrategy = LineBreakStrategy::wordBound;
    bool operator==(const CaptionAdjustment&) const = default;
};

} // namespace oryn
