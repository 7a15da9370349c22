#pragma once

#include "Media/Browser/BrowserDisplayAsset.h"
#include "Media/Browser/BrowserDisplayInputs.h"
#include "Media/Browser/ORYNBrowserTemplate.h"

#include <QColor>

namespace oryn {

/// The browser's derivations from its inputs: which asset rows and template tiles
/// to show, the active type filter and the keyword menu. Pure functions; nothing
/// is cached, so a change of any input shows the next time the panel asks.
///
/// displayAssets runs search → media type → smart collection → keyword → sort.
/// The sort is stable in both directions: a descending sort swaps the operands
/// of the comparison (it never reverses the list), so equal keys keep project
/// order either way.
struct BrowserDisplayPipeline {
    static QList<BrowserDisplayAsset> displayAssets(const BrowserDisplayInputs& in);
    static bool passesSmartCollection(const BrowserDisplayInputs& in, const MediaAsset& asset);
    static QList<ORYNBrowserTemplate> displayTemplates(const BrowserDisplayInputs& in);
    static std::optional<NLEMediaAssetType> typeFilter(const BrowserDisplayInputs& in);
    /// Every distinct keyword, ordinal order.
    static QStringList allKeywords(const QList<MediaAsset>& assets);

    /// The browser's own search text when not empty, else the sidebar's filter.
    static QString searchText(const BrowserDisplayInputs& in);
    /// Case-insensitive containment of the whole search text.
    static bool matchesSearch(const QString& text, const QString& search);
    /// "%d:%02d" of the whole seconds of durationFrames ÷ max(frameRate, 1).
    static QString durationLabel(qint64 durationFrames, double frameRate);
    /// Ordinal order of Unicode scalar values after canonical (NFC) normalisation;
    /// negative, zero or positive. Both texts must already be normalised.
    static int ordinalCompare(const QString& a, const QString& b);

    /// (e + sharpness + stability) / 3, e being 1.0 for normal exposure and 0.45 otherwise.
    static double qualityScore(const ClipQualityReport& report);
    /// Green from 0.75, amber from 0.45, red below.
    static QColor qualityColor(double score);
    /// The score as a whole percentage, truncated.
    static int qualityPercent(double score);
};

} // namespace oryn
