#pragma once

#include "Core/Models/Media/MediaAsset.h"

#include <QString>

namespace oryn {

/// What a colour match compares the clip with: an asset of the project, a picture
/// or movie file from disk, or nothing yet.
struct ColorMatchReference {
    enum class Kind { none, clip, imageFile, externalFrame };
    Kind kind = Kind::none;
    MediaAsset asset; ///< for `clip`
    QString filePath; ///< for the two file kinds

    static ColorMatchReference ofClip(const MediaAsset& asset) { return {Kind::clip, asset, {}}; }
    static ColorMatchReference ofFile(const QString& path) { return {Kind::imageFile, {}, path}; }
    /// The file measured; empty for none.
    QString path() const { return kind == Kind::clip ? asset.filePath : kind == Kind::none ? QString() : filePath; }
    bool operator==(const ColorMatchReference&) const = default;
};

} // namespace oryn
