#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The writing system of a language, which decides caption fonts, line breaking and
/// reading direction.
enum class ScriptSystem { latin, cyrillic, arabic, devanagari, cjk, hangul, thai, hebrew };

template <>
struct EnumTraits<ScriptSystem> {
    using S = ScriptSystem;
    static constexpr std::array<EnumCase<S>, 8> cases{{
        {S::latin, "latin"},
        {S::cyrillic, "cyrillic"},
        {S::arabic, "arabic"},
        {S::devanagari, "devanagari"},
        {S::cjk, "cjk"},
        {S::hangul, "hangul"},
        {S::thai, "thai"},
        {S::hebrew, "hebrew"},
    }};
};

/// Arabic and Hebrew read right to left.
constexpr bool isRightToLeft(ScriptSystem script)
{
    return script == ScriptSystem::arabic || script == ScriptSystem::hebrew;
}

/// Devanagari, CJK and Thai set denser glyphs: larger captions, smaller overlays.
constexpr bool isDenseScript(ScriptSystem script)
{
    return script == ScriptSystem::devanagari || script == ScriptSystem::cjk || script == ScriptSystem::thai;
}

} // namespace oryn
