#pragma once

#include "Platform/Media/AudioMix.h"
#include "Platform/Media/CompositionTrack.h"
#include "Platform/Media/VideoComposition.h"

#include <QList>
#include <QString>

namespace oryn {

/// A programme built from pieces of media files: video tracks, audio tracks, how
/// the video is drawn and how the audio is mixed. A plain value: the player and the
/// exporter render from their own copy, so the editor may go on changing its model.
struct Composition {
    QList<CompositionTrack> videoTracks;
    QList<CompositionTrack> audioTracks;
    VideoComposition videoComposition;
    AudioMix audioMix;

    /// The end of the longest track.
    MediaTime duration() const;

    /// One video and one audio track holding the whole of `filePath` (a track the
    /// file lacks stays empty); an unreadable file gives two empty tracks.
    static Composition forFile(const QString& filePath);
};

} // namespace oryn
