#pragma once

#include "AI/Director/TargetLanguage.h"

#include <QString>

#include <array>

namespace oryn {

/// What will not fit in a language; the raw value is the text shown. The planner
/// produces reading speed, layout break and voice-over gap.
enum class LocalizationWarningType {
    textOverflow,
    timingConflict,
    voiceoverGap,
    fontMissing,
    readingSpeed,
    layoutBreak
};

template <>
struct EnumTraits<LocalizationWarningType> {
    using W = LocalizationWarningType;
    static constexpr std::array<EnumCase<W>, 6> cases{{
        {W::textOverflow, "Text Overflow"},
        {W::timingConflict, "Timing Conflict"},
        {W::voiceoverGap, "Voiceover Gap"},
        {W::fontMissing, "Font Missing"},
        {W::readingSpeed, "Reading Speed"},
        {W::layoutBreak, "Layout Break"},
    }};
};

struct LocalizationWarning {
    QString id;
    TargetLanguage language;
    LocalizationWarningType type = LocalizationWarningType::readingSpeed;
    QString description;
    QString suggestion;
    bool operator==(const LocalizationWarning&) const = default;
};

} // namespace oryn
