#pragma once

#include <QString>

namespace oryn {

/// Why the media layer could not give what was asked.
enum class MediaError {
    notLocalFile, ///< the location is not a plain local file path
    cannotOpen, ///< missing, unreadable, or no demuxer we allow recognises it
    noVideoTrack,
    noAudioTrack,
    unsupportedCodec, ///< no decoder, or the stream's parameters are out of bounds
    decodeFailed,
    noFrameAtTime, ///< no frame falls within the requested window
    stillImage, ///< a picture file (whatever its name) where a movie or sound was expected
    noDuration, ///< the file's length cannot be read, or is zero
};

QString description(MediaError error);

} // namespace oryn
