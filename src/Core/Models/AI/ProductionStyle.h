#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The kind of production an AI-directed run makes; raw values are the case names.
enum class ProductionStyle { viralShort, educational, cinematic, podcast, documentary, custom };

template <>
struct EnumTraits<ProductionStyle> {
    using S = ProductionStyle;
    static constexpr std::array<EnumCase<S>, 6> cases{{
        {S::viralShort, "viralShort"},
        {S::educational, "educational"},
        {S::cinematic, "cinematic"},
        {S::podcast, "podcast"},
        {S::documentary, "documentary"},
        {S::custom, "custom"},
    }};
};

/// The words shown for a style: "Viral Short", "Educational", …
inline QString productionStyleLabel(ProductionStyle style)
{
    switch (style) {
    case ProductionStyle::viralShort: return QStringLiteral("Viral Short");
    case ProductionStyle::educational: return QStringLiteral("Educational");
    case ProductionStyle::cinematic: return QStringLiteral("Cinematic");
    case ProductionStyle::podcast: return QStringLiteral("Podcast");
    case ProductionStyle::documentary: return QStringLiteral("Documentary");
    case ProductionStyle::custom: return QStringLiteral("Custom");
    }
    return {};
}

/// Where a production is published; raw values are the case names.
enum class TargetPlatform { youtube, reels, shorts, tiktok, linkedin, x, custom };

template <>
struct EnumTraits<TargetPlatform> {
    using P = TargetPlatform;
    static constexpr std::array<EnumCase<P>, 7> cases{{
        {P::youtube, "youtube"},
        {P::reels, "reels"},
        {P::shorts, "shorts"},
        {P::tiktok, "tiktok"},
        {P::linkedin, "linkedin"},
        {P::x, "x"},
        {P::custom, "custom"},
    }};
};

} // namespace oryn
