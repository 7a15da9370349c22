/*
 * Maps viewer options to the text, symbol, ratio or colour shown for them, and loads and saves the
 * playback quality. The switches have no default label, so a compiler can warn when a new case is
 * left out; the return after each switch answers for values outside the enum.
 */
#include "Media/Viewer/ViewerOptions.h"

#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

QString icon(PlaybackQuality quality)
{
    switch (quality) {
    case PlaybackQuality::betterQuality: return QStringLiteral("sparkle");
    case PlaybackQuality::automatic: return QStringLiteral("sparkles");
    case PlaybackQuality::betterPerformance: return QStringLiteral("bolt");
    case PlaybackQuality::halfResolution: return QStringLiteral("square.resize.down");
    case PlaybackQuality::quarterResolution: return QStringLiteral("square.resize");
    }
    return {};
}

// These labels are separate from the EnumTraits texts that choose() stores, so rewording one
// leaves saved settings readable.
QString badgeLabel(PlaybackQuality quality)
{
    switch (quality) {
    case PlaybackQuality::betterQuality: return QStringLiteral("BQ");
    case PlaybackQuality::automatic: return QStringLiteral("AUTO");
    case PlaybackQuality::betterPerformance: return QStringLiteral("BP");
    case PlaybackQuality::halfResolution: return QStringLiteral("1/2");
    case PlaybackQuality::quarterResolution: return QStringLiteral("1/4");
    }
    return {};
}

QString menuTitle(ORYNComparisonMode mode)
{
    switch (mode) {
    case ORYNComparisonMode::none: return QStringLiteral("None");
    case ORYNComparisonMode::splitLeft: return QStringLiteral("Split \u2014 grade right");
    case ORYNComparisonMode::splitRight: return QStringLiteral("Split \u2014 grade left");
    case ORYNComparisonMode::twoUp: return QStringLiteral("Side by Side");
    }
    return {};
}

QString icon(ORYNComparisonMode mode)
{
    switch (mode) {
    case ORYNComparisonMode::none: return QStringLiteral("rectangle");
    case ORYNComparisonMode::splitLeft: return QStringLiteral("rectangle.righthalf.inset.filled");
    case ORYNComparisonMode::splitRight: return QStringLiteral("rectangle.lefthalf.inset.filled");
    case ORYNComparisonMode::twoUp: return QStringLiteral("rectangle.split.2x1");
    }
    return {};
}

// Width divided by height, so a value below 1 is taller than wide, as 9 / 16 = 0.5625. The double
// literals matter: 16 / 9 in integers would give 1.
double ratio(ORYNAspectGuide guide)
{
    switch (guide) {
    case ORYNAspectGuide::vertical9x16: return 0.5625;
    case ORYNAspectGuide::square1x1: return 1.0;
    case ORYNAspectGuide::classic4x3: return 4.0 / 3.0;
    case ORYNAspectGuide::standard16x9: return 16.0 / 9.0;
    case ORYNAspectGuide::widescreen21x9: return 21.0 / 9.0;
    case ORYNAspectGuide::cinema235: return 2.35;
    }
    // Falls back to a square rather than 0, so dividing by the result stays defined.
    return 1.0;
}

QString badgeTitle(ViewerOSCMode mode)
{
    switch (mode) {
    case ViewerOSCMode::none: return QStringLiteral("None");
    case ViewerOSCMode::transform: return QStringLiteral("Transform");
    case ViewerOSCMode::crop: return QStringLiteral("Crop");
    case ViewerOSCMode::distort: return QStringLiteral("Distort");
    }
    return {};
}

QString badgeSymbol(ViewerOSCMode mode)
{
    switch (mode) {
    case ViewerOSCMode::none: return QStringLiteral("cursorarrow");
    case ViewerOSCMode::transform: return QStringLiteral("arrow.up.left.and.arrow.down.right");
    case ViewerOSCMode::crop: return QStringLiteral("crop");
    case ViewerOSCMode::distort: return QStringLiteral("rectangle.and.hand.point.up.left.fill");
    }
    return {};
}

// Components run from 0 to 1. The none mode has no colour, so callers must check the result before
// reading it.
std::optional<Rgb> accentColor(ViewerOSCMode mode)
{
    switch (mode) {
    case ViewerOSCMode::none: return std::nullopt;
    case ViewerOSCMode::transform: return Rgb{0.3, 0.6, 1.0};
    case ViewerOSCMode::crop: return Rgb{1.0, 0.75, 0.1};
    case ViewerOSCMode::distort: return Rgb{0.45, 1.0, 0.55};
    }
    return std::nullopt;
}

QString buttonText(ColorScopeType type)
{
    switch (type) {
    case ColorScopeType::histogram: return QStringLiteral("Histogram");
    case ColorScopeType::waveform: return QStringLiteral("Waveform");
    case ColorScopeType::vectorscope: return QStringLiteral("Vectorscope");
    case ColorScopeType::rgbParade: return QStringLiteral("RGB Parade");
    }
    return {};
}

// Returns the stored text even when it matches no case; the fallback applies only when no string
// is found under the key. It must stay equal to the EnumTraits text of the automatic case.
QString PlaybackQualitySetting::storedRaw(const UserDefaults& defaults)
{
    return defaults.stringValue(QString::fromLatin1(kKey)).value_or(QStringLiteral("Automatic"));
}

// A stored "1/2 Resolution" gives halfResolution, while a text such as "Fast" matches no case and
// gives automatic, with nothing written back.
PlaybackQuality PlaybackQualitySetting::current(const UserDefaults& defaults)
{
    return enumFromRaw<PlaybackQuality>(QStringView(storedRaw(defaults))).value_or(PlaybackQuality::automatic);
}

// Stores the EnumTraits text that current() parses, so changing a case's text there makes choices
// saved under the old one read as automatic.
void PlaybackQualitySetting::choose(UserDefaults& defaults, PlaybackQuality quality)
{
    defaults.setString(QString::fromLatin1(kKey), rawValue(quality));
}

} // namespace oryn
