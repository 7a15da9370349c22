#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The language of a video. Stored by its case name.
enum class BriefLanguage { english, hindi, hinglish };

template <>
struct EnumTraits<BriefLanguage> {
    static constexpr std::array<EnumCase<BriefLanguage>, 3> cases{{
        {BriefLanguage::english, "english"},
        {BriefLanguage::hindi, "hindi"},
        {BriefLanguage::hinglish, "hinglish"},
    }};
};

/// The name shown on screens.
inline QString displayName(BriefLanguage value)
{
    switch (value) {
    case BriefLanguage::english: return QStringLiteral("English");
    case BriefLanguage::hindi: return QString::fromUtf8("Hindi (हिन्दी)");
    case BriefLanguage::hinglish: return QStringLiteral("Hinglish");
    }
    return {};
}

} // namespace oryn
