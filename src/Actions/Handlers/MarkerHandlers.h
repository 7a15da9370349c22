#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

enum class BeatSyncStrategy;
struct BeatSyncResult;
struct LegacyAutoChapter;

/// Markers from the chapter and beat panels, and the search panel's jump.
struct MarkerHandlers {
    /// One blue marker per chapter at its start: "Insert N Chapters", marked as
    /// AI-generated, then "N chapter markers inserted." and closing. A chapter
    /// whose start is no usable time refuses the whole list, naming it.
    static void insertChapters(const PanelApplyContext& context, const QList<LegacyAutoChapter>& chapters);

    /// The positions the strategy marks, in seconds of the analysed file, with the
    /// half-beat midpoints for "Every Half Beat".
    static QList<double> positions(const BeatSyncResult& result, BeatSyncStrategy strategy);

    /// One orange "Beat" marker per position, nudged: "AI Beat Sync (N beats)",
    /// marked as AI-generated, then "Beat sync: N beats marked." and closing. The
    /// positions are times in the analysed file: with `analysedAssetID` they land
    /// where the file's first clip plays them (beats outside that clip are left
    /// out); without one, or when no clip plays the file, they count from frame 0.
    static void applyBeatSync(const PanelApplyContext& context, const BeatSyncResult& result, BeatSyncStrategy strategy,
                              qint64 nudgeFrames, const std::optional<QString>& analysedAssetID = std::nullopt);

    /// "Preview: N beats (<label>)." (`info`), N counting what applying would mark.
    static void previewBeatSync(const PanelApplyContext& context, const BeatSyncResult& result,
                                BeatSyncStrategy strategy);

    /// Moves the playhead to a search hit's time (whole frames, not before 0); a
    /// hit without a usable time does nothing.
    static void jumpToResult(const PanelApplyContext& context, std::optional<double> timeSeconds);
};

} // namespace oryn
