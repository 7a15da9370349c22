#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The animation style of a generated title; its raw value is the card's name.
enum class TitleMotionTemplate {
    fadeIn,
    slideUp,
    slideLeft,
    kinetic,
    reveal,
    glitch,
    split,
    typewriter,
    wordByWord,
    zoomPop,
    neon,
    handWritten
};

template <>
struct EnumTraits<TitleMotionTemplate> {
    static constexpr std::array<EnumCase<TitleMotionTemplate>, 12> cases{{
        {TitleMotionTemplate::fadeIn, "Fade In"},
        {TitleMotionTemplate::slideUp, "Slide Up"},
        {TitleMotionTemplate::slideLeft, "Slide Left"},
        {TitleMotionTemplate::kinetic, "Kinetic Type"},
        {TitleMotionTemplate::reveal, "Reveal"},
        {TitleMotionTemplate::glitch, "Glitch"},
        {TitleMotionTemplate::split, "Split"},
        {TitleMotionTemplate::typewriter, "Typewriter"},
        {TitleMotionTemplate::wordByWord, "Word by Word"},
        {TitleMotionTemplate::zoomPop, "Zoom Pop"},
        {TitleMotionTemplate::neon, "Neon"},
        {TitleMotionTemplate::handWritten, "Handwritten"},
    }};
};

/// The symbol name the title card shows for a template.
QString titleMotionPreviewIcon(TitleMotionTemplate value);

} // namespace oryn
