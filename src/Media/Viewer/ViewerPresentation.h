#pragma once

#include "Media/Viewer/ViewerOptions.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

namespace oryn {

struct MediaAsset;

/// The viewer's texts and overlay geometry as pure functions of its inputs, so the
/// widgets only paint what these return. Sizes are in points; W and H are the
/// picture area's width and height.
namespace viewer {

/// Resolution tag of the picture area: "4K • H.264 • 29.97fps" for an asset, "HD"
/// for a player item or file without one, else empty.
QString resolutionTag(const MediaAsset* selectedAsset, bool hasPlayerItem, bool hasAssetURL);
/// Header badge: the asset's resolution label alone, or "HD" without an asset.
QString headerResolutionBadge(const MediaAsset* selectedAsset);
/// Speed badge while playing at a rate other than 1: "◀ 2×", "4×", "0×"; none otherwise
/// (and for a rate that is not finite).
std::optional<QString> speedBadgeText(bool isPlaying, double rate);
/// Transport opacity: 1 while playing or hovered, else 0.65.
double transportOpacity(bool isPlaying, bool hovered);
/// "45%" for 0.456; values outside 0…1 or not finite are held to that range.
QString analysisPercentText(double progress);
/// Clamped, finite width fraction for a progress bar.
double analysisBarFraction(double progress);

struct SafeArea {
    QRectF outer;
    QRectF inner;
};
SafeArea safeArea(double W, double H);
/// The action (outer) and title (inner) rectangles at the given percentages of the
/// frame, centred; 93.75 and 80 give the rectangles above.
SafeArea safeArea(double W, double H, double actionPercent, double titlePercent);

struct AspectGuideGeometry {
    double frameWidth = 0; ///< F = H × ratio
    double sideWidth = 0; ///< each side bar, never below 0
    QRectF outline; ///< F wide, H tall, centred
    QPointF labelCentre; ///< (W / 2, 12)
};
AspectGuideGeometry aspectGuide(double W, double H, ORYNAspectGuide guide);

QList<QLineF> thirdsLines(double W, double H);
QList<QLineF> centreCross(double W, double H);

/// Split fraction from a pointer x, held to 0.05…0.95 (0.5 for an empty width).
double clampedSplitFraction(double x, double W);
/// Label centres of the split comparison guide (left, right), kept 30 from the edges.
std::pair<QPointF, QPointF> splitGuideLabelCentres(double W, double fraction);
/// Label centres of the grade split overlay (left "ORIGINAL", right "GRADE").
std::pair<QPointF, QPointF> gradeSplitLabelCentres(double W, double fraction);
/// The left and right texts of a split comparison mode.
std::pair<QString, QString> splitGuideLabels(ORYNComparisonMode mode);
/// The comparison toolbar's face icon: the mode's icon, "rectangle.split.2x1" for none.
QString comparisonFaceIcon(ORYNComparisonMode mode);

/// Zoom menu levels, and the value "Fit" sends.
inline constexpr int kZoomLevels[] = {25, 50, 75, 100, 150, 200};
inline constexpr int kFitZoom = 66;
QString zoomText(int zoom);

/// Picks an aspect guide from the menu: the same guide again clears it.
std::optional<ORYNAspectGuide> toggledAspectGuide(std::optional<ORYNAspectGuide> current, ORYNAspectGuide picked);

} // namespace viewer
} // namespace oryn
