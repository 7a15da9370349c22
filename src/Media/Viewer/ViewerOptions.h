#pragma once

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

class UserDefaults;

/// The viewer's playback-quality preference. Shown by the header only; nothing in
/// playback reads it.
enum class PlaybackQuality { betterQuality, automatic, betterPerformance, halfResolution, quarterResolution };

/// How the viewer compares the graded picture with the ungraded one.
enum class ORYNComparisonMode { none, splitLeft, splitRight, twoUp };

/// An aspect-ratio guide drawn over the picture.
enum class ORYNAspectGuide { vertical9x16, square1x1, classic4x3, standard16x9, widescreen21x9, cinema235 };

/// Which on-screen control set the viewer lays over the picture.
enum class ViewerOSCMode { none, transform, crop, distort };

/// The viewer layout of the editor window.
enum class ORYNViewerMode { program, sourceProgram };

/// The scope kinds of the viewer's scopes strip, in menu order.
enum class ColorScopeType { histogram, waveform, vectorscope, rgbParade };

template <>
struct EnumTraits<PlaybackQuality> {
    static constexpr std::array<EnumCase<PlaybackQuality>, 5> cases{{
        {PlaybackQuality::betterQuality, "Better Quality"},
        {PlaybackQuality::automatic, "Automatic"},
        {PlaybackQuality::betterPerformance, "Better Performance"},
        {PlaybackQuality::halfResolution, "1/2 Resolution"},
        {PlaybackQuality::quarterResolution, "1/4 Resolution"},
    }};
};

template <>
struct EnumTraits<ORYNComparisonMode> {
    static constexpr std::array<EnumCase<ORYNComparisonMode>, 4> cases{{
        {ORYNComparisonMode::none, "None"},
        {ORYNComparisonMode::splitLeft, "Split (Grade Left)"},
        {ORYNComparisonMode::splitRight, "Split (Grade Right)"},
        {ORYNComparisonMode::twoUp, "Side by Side"},
    }};
};

template <>
struct EnumTraits<ORYNAspectGuide> {
    static constexpr std::array<EnumCase<ORYNAspectGuide>, 6> cases{{
        {ORYNAspectGuide::vertical9x16, "9:16"},
        {ORYNAspectGuide::square1x1, "1:1"},
        {ORYNAspectGuide::classic4x3, "4:3"},
        {ORYNAspectGuide::standard16x9, "16:9"},
        {ORYNAspectGuide::widescreen21x9, "21:9"},
        {ORYNAspectGuide::cinema235, "2.35:1"},
    }};
};

template <>
struct EnumTraits<ViewerOSCMode> {
    static constexpr std::array<EnumCase<ViewerOSCMode>, 4> cases{{
        {ViewerOSCMode::none, "none"},
        {ViewerOSCMode::transform, "transform"},
        {ViewerOSCMode::crop, "crop"},
        {ViewerOSCMode::distort, "distort"},
    }};
};

template <>
struct EnumTraits<ORYNViewerMode> {
    static constexpr std::array<EnumCase<ORYNViewerMode>, 2> cases{{
        {ORYNViewerMode::program, "Program"},
        {ORYNViewerMode::sourceProgram, "Source / Program"},
    }};
};

template <>
struct EnumTraits<ColorScopeType> {
    static constexpr std::array<EnumCase<ColorScopeType>, 4> cases{{
        {ColorScopeType::histogram, "histogram"},
        {ColorScopeType::waveform, "waveform"},
        {ColorScopeType::vectorscope, "vectorscope"},
        {ColorScopeType::rgbParade, "rgbParade"},
    }};
};

// Per-case presentation values.
QString icon(PlaybackQuality quality);
QString badgeLabel(PlaybackQuality quality);
QString menuTitle(ORYNComparisonMode mode);
QString icon(ORYNComparisonMode mode);
double ratio(ORYNAspectGuide guide);
QString badgeTitle(ViewerOSCMode mode);
QString badgeSymbol(ViewerOSCMode mode);
/// The mode's accent colour as sRGB components; none for `none`.
struct Rgb {
    double red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};
std::optional<Rgb> accentColor(ViewerOSCMode mode);
QString buttonText(ColorScopeType type);

/// The stored playback quality (key "oryn.viewer.playbackQuality", default
/// "Automatic"). A stored text that matches no case reads as `automatic` but is
/// left as it is until the user picks a case.
struct PlaybackQualitySetting {
    static constexpr const char* kKey = PersistedKeys::kViewerPlaybackQuality;
    static QString storedRaw(const UserDefaults& defaults);
    static PlaybackQuality current(const UserDefaults& defaults);
    static void choose(UserDefaults& defaults, PlaybackQuality quality);
};

} // namespace oryn
