#pragma once

#include <QString>

#include <optional>

namespace oryn {

struct MediaAsset;

/// What a media file's headers say of it, for telling a moved file from another
/// file of the same name: the length, the picture size, the video codec and the
/// sound's channels.
struct MediaFingerprint {
    double durationSeconds = 0;
    double frameRate = 30;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QString> codec;
    std::optional<qint64> audioChannels;

    /// The fingerprint the project recorded for an asset; none when it has no length.
    static std::optional<MediaFingerprint> of(const MediaAsset& asset);
    /// The fingerprint of a file from its headers; none when it cannot be probed.
    static std::optional<MediaFingerprint> probe(const QString& path);

    /// The same length within one frame, and equal size, codec and channels where
    /// both sides know them.
    bool matches(const MediaFingerprint& other) const;
    bool operator==(const MediaFingerprint&) const = default;
};

} // namespace oryn
