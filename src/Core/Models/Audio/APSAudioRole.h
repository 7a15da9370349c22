#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QColor>
#include <QString>

#include <optional>

namespace oryn {

/// A role a submix bus gathers. Clip roles are free text ("dialogue", a custom
/// role's name); `fromClipRole` maps them case-insensitively onto these cases.
enum class APSAudioRole { dialogue, music, effects, ambience, narration, custom };

template <>
struct EnumTraits<APSAudioRole> {
    static constexpr std::array<EnumCase<APSAudioRole>, 6> cases{{
        {APSAudioRole::dialogue, "Dialogue"},
        {APSAudioRole::music, "Music"},
        {APSAudioRole::effects, "Effects"},
        {APSAudioRole::ambience, "Ambience"},
        {APSAudioRole::narration, "Narration"},
        {APSAudioRole::custom, "Custom"},
    }};
};

QColor defaultColor(APSAudioRole role);

/// The case whose raw value equals the clip's role ignoring case; none for any
/// other text (a custom role of the user's own).
std::optional<APSAudioRole> roleFromClipRole(const QString& clipRole);

} // namespace oryn
