#include "Media/Browser/BrowserChoices.h"

namespace oryn {

const char* symbolOf(SmartCollectionFilter filter)
{
    switch (filter) {
    case SmartCollectionFilter::all: return "tray.full";
    case SmartCollectionFilter::favorites: return "heart.fill";
    case SmartCollectionFilter::highQuality: return "star.fill";
    case SmartCollectionFilter::unrated: return "questionmark.circle";
    case SmartCollectionFilter::rejected: return "xmark.circle";
    case SmartCollectionFilter::video: return "video";
    case SmartCollectionFilter::audio: return "waveform";
    }
    return "tray.full";
}

} // namespace oryn
