#pragma once

#include "Core/Models/Media/MediaAsset.h"

#include <optional>

namespace oryn {

class EditorStore;

/// The media file of the clip selected in the editor, and the stretch of it the
/// clip uses (its source range, in seconds of the file).
struct SelectedClipMedia {
    MediaAsset asset;
    std::optional<double> fromSeconds;
    std::optional<double> toSeconds;

    /// None without a selected clip, without its asset in the project, or for a
    /// clip without media.
    static std::optional<SelectedClipMedia> of(const EditorStore& store);
};

} // namespace oryn
