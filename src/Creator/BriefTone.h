/*
 * Ties each tone of voice to two texts: the key in the EnumTraits table, which stands for it in
 * stored data, and the label from displayName, which people read. Both list the cases by hand, so
 * a new tone needs an enumerator, a table row and a switch branch.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The tone of voice of a video. Stored by its case name.
enum class BriefTone {
    casual,
    professional,
    energetic,
    calm,
    playful,
    authoritative,
    emotional,
    witty,
    inspirational,
    raw
};

template <>
struct EnumTraits<BriefTone> {
    // The size is written out, so an eleventh row does not compile until the 10 is raised.
    static constexpr std::array<EnumCase<BriefTone>, 10> cases{{
        {BriefTone::casual, "casual"},
        {BriefTone::professional, "professional"},
        {BriefTone::energetic, "energetic"},
        {BriefTone::calm, "calm"},
        {BriefTone::playful, "playful"},
        {BriefTone::authoritative, "authoritative"},
        {BriefTone::emotional, "emotional"},
        {BriefTone::witty, "witty"},
        {BriefTone::inspirational, "inspirational"},
        {BriefTone::raw, "raw"},
    }};
};

/// The name shown on screens.
inline QString displayName(BriefTone value)
{
    switch (value) {
    case BriefTone::casual: return QStringLiteral("Casual");
    case BriefTone::professional: return QStringLiteral("Professional");
    case BriefTone::energetic: return QStringLiteral("Energetic");
    case BriefTone::calm: return QStringLiteral("Calm");
    case BriefTone::playful: return QStringLiteral("Playful");
    case BriefTone::authoritative: return QStringLiteral("Authoritative");
    case BriefTone::emotional: return QStringLiteral("Emotional");
    case BriefTone::witty: return QStringLiteral("Witty");
    case BriefTone::inspirational: return QStringLiteral("Inspirational");
    case BriefTone::raw: return QStringLiteral("Raw");
    }
    // Reached by a value outside the enumerators, such as one cast from an integer; the result is
    // a null QString.
    return {};
}

} // namespace oryn
