/*
 * Turns asset details, playback state and the picture's size into the texts, opacities, rectangles
 * and lines the viewer paints. No state is kept between calls, so they may come in any order. The
 * percent text is built from the bar fraction, so both treat odd input alike. Label placement uses
 * the split fraction as given; only clampedSplitFraction limits it.
 */
#include "Media/Viewer/ViewerPresentation.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Media/ORYNAssetMetadata.h"

#include <algorithm>
#include <cmath>

namespace oryn::viewer {

QString resolutionTag(const MediaAsset* selectedAsset, bool hasPlayerItem, bool hasAssetURL)
{
    if (!selectedAsset)
        return (hasPlayerItem || hasAssetURL) ? QStringLiteral("HD") : QString();
    QStringList parts;
    parts << ORYNAssetMetadata::resolutionLabel(selectedAsset->width, selectedAsset->height);
    parts << ORYNAssetMetadata::normalizeCodec(selectedAsset->codec);
    parts << QString::asprintf("%.4g", selectedAsset->frameRate) + QStringLiteral("fps");
    // An empty label is dropped before joining, so it leaves no stray bullet.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" \u2022 "));
}

QString headerResolutionBadge(const MediaAsset* selectedAsset)
{
    if (!selectedAsset)
        return QStringLiteral("HD");
    return ORYNAssetMetadata::resolutionLabel(selectedAsset->width, selectedAsset->height);
}

std::optional<QString> speedBadgeText(bool isPlaying, double rate)
{
    if (!isPlaying || rate == 1.0 || !std::isfinite(rate))
        return std::nullopt;
    // The cap keeps the cast to qint64 in range. Truncating means -2.5 shows as ◀ 2× and 0.5 as
    // 0×.
    const double whole = std::trunc(std::min(std::fabs(rate), 1e15));
    QString text = QString::number(static_cast<qint64>(whole)) + QChar(0x00D7);
    if (rate < 0)
        text.prepend(QStringLiteral("\u25C0 "));
    return text;
}

double transportOpacity(bool isPlaying, bool hovered)
{
    return (isPlaying || hovered) ? 1.0 : 0.65;
}

double analysisBarFraction(double progress)
{
    // clamp would pass NaN through, and the percent text casts the result to an integer. Infinity
    // gives 0 here too, not 1.
    if (!std::isfinite(progress))
        return 0.0;
    return std::clamp(progress, 0.0, 1.0);
}

QString analysisPercentText(double progress)
{
    const double percent = std::trunc(analysisBarFraction(progress) * 100.0);
    return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
}

SafeArea safeArea(double W, double H)
{
    const auto inset = [&](double f) { return QRectF(W * f, H * f, W - 2 * W * f, H - 2 * H * f); };
    return {inset(0.03125), inset(0.1)};
}

SafeArea safeArea(double W, double H, double actionPercent, double titlePercent)
{
    const auto centred = [&](double percent) {
        // A percentage outside 0…100 (or not a number) draws as the nearest sensible one.
        const double f = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) / 100.0 : 1.0;
        // Half the remainder goes on each side: 80 percent gives f 0.8 and an inset of 0.1.
        const double inset = (1.0 - f) / 2.0;
        return QRectF(W * inset, H * inset, W * f, H * f);
    };
    return {centred(actionPercent), centred(titlePercent)};
}

AspectGuideGeometry aspectGuide(double W, double H, ORYNAspectGuide guide)
{
    AspectGuideGeometry g;
    g.frameWidth = H * ratio(guide);
    // A frame wider than the picture has no side bars: W 1000, H 1000 and a ratio of 2 give an
    // outline starting at -500.
    g.sideWidth = std::max(0.0, (W - g.frameWidth) / 2.0);
    g.outline = QRectF((W - g.frameWidth) / 2.0, 0, g.frameWidth, H);
    g.labelCentre = QPointF(W / 2.0, 12);
    return g;
}

QList<QLineF> thirdsLines(double W, double H)
{
    return {QLineF(W / 3, 0, W / 3, H), QLineF(2 * W / 3, 0, 2 * W / 3, H), QLineF(0, H / 3, W, H / 3),
            QLineF(0, 2 * H / 3, W, 2 * H / 3)};
}

QList<QLineF> centreCross(double W, double H)
{
    return {QLineF(W / 2 - 20, H / 2, W / 2 + 20, H / 2), QLineF(W / 2, H / 2 - 20, W / 2, H / 2 + 20)};
}

double clampedSplitFraction(double x, double W)
{
    // Written as a negation so that a NaN width is caught along with zero and negative ones.
    if (!(W > 0) || !std::isfinite(x) || !std::isfinite(W))
        return 0.5;
    return std::clamp(x / W, 0.05, 0.95);
}

std::pair<QPointF, QPointF> splitGuideLabelCentres(double W, double fraction)
{
    const double x = W * fraction;
    // With W 1000 and fraction 0.05, x is 50: the left centre would be 25 and is held at 30, the
    // right one is 525.
    return {QPointF(std::max(x / 2, 30.0), 14), QPointF(std::min(x + (W - x) / 2, W - 30), 14)};
}

std::pair<QPointF, QPointF> gradeSplitLabelCentres(double W, double fraction)
{
    const double x = W * fraction;
    return {QPointF(x / 2, 14), QPointF(x + (W - x) / 2, 14)};
}

std::pair<QString, QString> splitGuideLabels(ORYNComparisonMode mode)
{
    // Every other mode, none included, puts the original on the left.
    if (mode == ORYNComparisonMode::splitRight)
        return {QStringLiteral("GRADE"), QStringLiteral("ORIGINAL")};
    return {QStringLiteral("ORIGINAL"), QStringLiteral("GRADE")};
}

QString comparisonFaceIcon(ORYNComparisonMode mode)
{
    return mode == ORYNComparisonMode::none ? QStringLiteral("rectangle.split.2x1") : icon(mode);
}

QString zoomText(int zoom)
{
    return QString::number(zoom) + QLatin1Char('%');
}

std::optional<ORYNAspectGuide> toggledAspectGuide(std::optional<ORYNAspectGuide> current, ORYNAspectGuide picked)
{
    // An empty current never equals picked, so the first pick sets the guide.
    if (current == picked)
        return std::nullopt;
    return picked;
}

} // namespace oryn::viewer
