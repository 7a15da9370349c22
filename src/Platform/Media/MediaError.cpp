/*
 * Turns a MediaError value into a fixed English sentence, built at compile time through
 * QStringLiteral and not passed through translation.
 */
#include "Platform/Media/MediaError.h"

namespace oryn {

QString description(MediaError error)
{
    // There is no default label, so a compiler's switch warnings can point out an enumerator that
    // has no sentence here.
    switch (error) {
    case MediaError::notLocalFile: return QStringLiteral("The media location is not a local file.");
    case MediaError::cannotOpen: return QStringLiteral("The media file could not be opened.");
    case MediaError::noVideoTrack: return QStringLiteral("The media file has no video track.");
    case MediaError::noAudioTrack: return QStringLiteral("The media file has no audio track.");
    case MediaError::unsupportedCodec: return QStringLiteral("The media file uses an unsupported format.");
    case MediaError::decodeFailed: return QStringLiteral("The media file could not be decoded.");
    case MediaError::noFrameAtTime: return QStringLiteral("No frame exists at the requested time.");
    case MediaError::stillImage: return QStringLiteral("The file is a still image, not a movie.");
    case MediaError::noDuration: return QStringLiteral("The length of the media file cannot be read.");
    }
    // Reached only by a value that matches no case above; the result is then a null QString, for
    // which isEmpty() is true.
    return {};
}

} // namespace oryn
