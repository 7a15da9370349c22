#include "Core/Engine/Playback/PlayerHostState.h"

#include <cmath>

namespace oryn {

ViewerPictureSource viewerPictureSource(const TimelinePlayerItemPtr& item,
                                        const std::optional<QUrl>& selectedClipAssetURL)
{
    if (item)
        return ViewerPictureSource::timelineItem;
    if (selectedClipAssetURL)
        return ViewerPictureSource::clipFile;
    return ViewerPictureSource::placeholder;
}

PlayerHostState::Update PlayerHostState::update(const TimelinePlayerItemPtr& item, const std::optional<QUrl>& url,
                                                bool isPlaying, double seekTargetSeconds)
{
    Update result;
    if (item) {
        if (item != m_currentItem) {
            m_currentItem = item;
            m_currentURL.reset();
            result.reload = Reload::loadItem;
        }
    } else if (m_currentURL != url || m_currentItem) {
        // Leaving an item for a file (or for nothing) always replaces the player.
        m_currentURL = url;
        m_currentItem.reset();
        result.reload = Reload::loadURL;
    }

    result.play = isPlaying;
    // No seek while playing, so a new player starts from its beginning. A target
    // that is not a number has no time to show; the player is only paused.
    if (!isPlaying && std::isfinite(seekTargetSeconds))
        result.seekTime = MediaTime::fromSeconds(seekTargetSeconds);
    return result;
}

} // namespace oryn
