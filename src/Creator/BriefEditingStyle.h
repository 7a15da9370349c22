/*
 * Lists the cutting rhythms and pairs each with a storage string in a table and a display name in
 * a switch. The two strings are kept apart, so "Slow & methodical" is shown where "slowMethodical"
 * is stored.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The cutting rhythm of a video. Stored by its case name.
enum class BriefEditingStyle { fastCut, mediumPaced, slowMethodical, jumpCut, smoothFlow, montageStyle };

template <>
struct EnumTraits<BriefEditingStyle> {
    // Each enumerator needs its own row; the compiler does not compare this table with the enum,
    // so a forgotten row goes unnoticed here.
    static constexpr std::array<EnumCase<BriefEditingStyle>, 6> cases{{
        {BriefEditingStyle::fastCut, "fastCut"},
        {BriefEditingStyle::mediumPaced, "mediumPaced"},
        {BriefEditingStyle::slowMethodical, "slowMethodical"},
        {BriefEditingStyle::jumpCut, "jumpCut"},
        {BriefEditingStyle::smoothFlow, "smoothFlow"},
        {BriefEditingStyle::montageStyle, "montageStyle"},
    }};
};

/// The name shown on screens.
inline QString displayName(BriefEditingStyle value)
{
    switch (value) {
    case BriefEditingStyle::fastCut: return QStringLiteral("Fast cut");
    case BriefEditingStyle::mediumPaced: return QStringLiteral("Medium paced");
    case BriefEditingStyle::slowMethodical: return QStringLiteral("Slow & methodical");
    case BriefEditingStyle::jumpCut: return QStringLiteral("Jump cut");
    case BriefEditingStyle::smoothFlow: return QStringLiteral("Smooth flow");
    case BriefEditingStyle::montageStyle: return QStringLiteral("Montage style");
    }
    // Gives a null string for a value that matches no enumerator.
    return {};
}

} // namespace oryn
