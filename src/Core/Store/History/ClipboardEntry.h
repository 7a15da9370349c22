#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/AudioSettings.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// What was copied; the raw value is the filter chip's label.
enum class ClipboardEntryType { attributes, colorGrade, effects, timing, text, markers, keyframes, audioSettings };

template <>
struct EnumTraits<ClipboardEntryType> {
    static constexpr std::array<EnumCase<ClipboardEntryType>, 8> cases{{
        {ClipboardEntryType::attributes, "Attributes"},
        {ClipboardEntryType::colorGrade, "Color Grade"},
        {ClipboardEntryType::effects, "Effects"},
        {ClipboardEntryType::timing, "Timing"},
        {ClipboardEntryType::text, "Text"},
        {ClipboardEntryType::markers, "Markers"},
        {ClipboardEntryType::keyframes, "Keyframes"},
        {ClipboardEntryType::audioSettings, "Audio Settings"},
    }};
};

/// One copy from a clip, with what was copied (the payload a paste puts on other clips).
struct ClipboardEntry {
    QString id;
    ClipboardEntryType type = ClipboardEntryType::attributes;
    QString title;
    QString sourceClip;
    QString summary;
    QDateTime copiedAt;
    bool isPinned = false;

    /// The payload: the effects (a grade: the one grade), and for attributes the
    /// audio settings and the speed.
    QList<Effect> effects;
    std::optional<AudioSettings> audio;
    std::optional<double> speed;

    bool operator==(const ClipboardEntry&) const = default;
    /// Same copy apart from its id, time and pin.
    bool samePayload(const ClipboardEntry& other) const
    {
        return type == other.type && sourceClip == other.sourceClip && effects == other.effects && audio == other.audio
            && speed == other.speed;
    }
};

} // namespace oryn
