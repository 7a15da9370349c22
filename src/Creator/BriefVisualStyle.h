/*
 * Gives each look of a video a fixed key for storage and a separate label for the screen.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The look of a video. Stored by its case name.
enum class BriefVisualStyle { clean, cinematic, raw, vibrant, moody, retro, minimal, highEnergy };

template <>
struct EnumTraits<BriefVisualStyle> {
    // Keys keep the enumerator's exact spelling, capitals included: highEnergy is stored as
    // "highEnergy" while the screen shows "High energy". The count of 8 has to grow along with the
    // enum.
    static constexpr std::array<EnumCase<BriefVisualStyle>, 8> cases{{
        {BriefVisualStyle::clean, "clean"},
        {BriefVisualStyle::cinematic, "cinematic"},
        {BriefVisualStyle::raw, "raw"},
        {BriefVisualStyle::vibrant, "vibrant"},
        {BriefVisualStyle::moody, "moody"},
        {BriefVisualStyle::retro, "retro"},
        {BriefVisualStyle::minimal, "minimal"},
        {BriefVisualStyle::highEnergy, "highEnergy"},
    }};
};

/// The name shown on screens.
inline QString displayName(BriefVisualStyle value)
{
    // The tones have a raw case too; the parameter type picks the overload, so this one gives "Raw
    // & authentic" where the tone gives "Raw".
    switch (value) {
    case BriefVisualStyle::clean: return QStringLiteral("Clean & modern");
    case BriefVisualStyle::cinematic: return QStringLiteral("Cinematic");
    case BriefVisualStyle::raw: return QStringLiteral("Raw & authentic");
    case BriefVisualStyle::vibrant: return QStringLiteral("Vibrant & colorful");
    case BriefVisualStyle::moody: return QStringLiteral("Moody / dramatic");
    case BriefVisualStyle::retro: return QStringLiteral("Retro / film");
    case BriefVisualStyle::minimal: return QStringLiteral("Minimal");
    case BriefVisualStyle::highEnergy: return QStringLiteral("High energy");
    }
    return {};
}

} // namespace oryn
