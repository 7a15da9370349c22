#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QColor>
#include <QString>

namespace oryn {

/// The role of an audio track of the track stack panel, in the order of its add menu.
enum class TrackRole { dialogue, music, effects, ambience, voiceover, roomTone, natural };

template <>
struct EnumTraits<TrackRole> {
    static constexpr std::array<EnumCase<TrackRole>, 7> cases{{
        {TrackRole::dialogue, "dialogue"},
        {TrackRole::music, "music"},
        {TrackRole::effects, "effects"},
        {TrackRole::ambience, "ambience"},
        {TrackRole::voiceover, "voiceover"},
        {TrackRole::roomTone, "roomTone"},
        {TrackRole::natural, "natural"},
    }};
};

/// A role's label, symbol and colour (the platform's standard named colours).
namespace TrackRoleLook {
QString label(TrackRole role);
QString icon(TrackRole role);
QColor color(TrackRole role);
} // namespace TrackRoleLook

} // namespace oryn
