#pragma once

#include "Core/Engine/Playback/TimelinePlayerItem.h"
#include "Platform/Media/MediaTime.h"

#include <QUrl>

#include <optional>

namespace oryn {

/// What the viewer's picture area shows, in order of preference.
enum class ViewerPictureSource {
    timelineItem, ///< the player item (timeline or clip preview)
    clipFile, ///< the selected clip's file, ungraded
    placeholder, ///< nothing to play: the "Import media to get started" placeholder
};

/// The picture source for an item and a selected clip's file; an item wins.
ViewerPictureSource viewerPictureSource(const TimelinePlayerItemPtr& item,
                                        const std::optional<QUrl>& selectedClipAssetURL);

/// The decisions of the view that hosts the one player of the viewer, apart
/// from the widget itself: when to replace the player, and whether to play or
/// to hold still at a time. The widget applies each update to its player.
///
/// A new player is made only when the item object (compared by identity, so an
/// equal but distinct item counts as new) or the file changes; play state and
/// seek target reuse the player. While held, every update pauses and seeks,
/// even to an unchanged target.
class PlayerHostState {
public:
    enum class Reload {
        keep, ///< keep the current player
        loadItem, ///< a new player for the requested item
        loadURL, ///< a new player for the requested file, or none when there is no file
    };

    struct Update {
        Reload reload = Reload::keep;
        /// True: play. False: pause and, when `seekTime` is present, seek there.
        bool play = false;
        std::optional<MediaTime> seekTime;
    };

    /// Seek tolerances while holding: exact before, up to 0.04 s after.
    static constexpr MediaTime kToleranceBefore{0, MediaTime::kDefaultTimescale};
    static constexpr MediaTime kToleranceAfter{24, MediaTime::kDefaultTimescale};

    /// Applies the host's members (`item` wins over `url`) and says what the player must do.
    Update update(const TimelinePlayerItemPtr& item, const std::optional<QUrl>& url, bool isPlaying,
                  double seekTargetSeconds);

    const TimelinePlayerItemPtr& currentItem() const { return m_currentItem; }
    const std::optional<QUrl>& currentURL() const { return m_currentURL; }
    /// Whether a player exists: after an item, or after a file that is present.
    bool hasPlayer() const { return m_currentItem != nullptr || m_currentURL.has_value(); }

private:
    TimelinePlayerItemPtr m_currentItem;
    std::optional<QUrl> m_currentURL;
};

} // namespace oryn
