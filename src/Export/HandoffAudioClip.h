#pragma once

#include <QString>

namespace oryn {

/// One clip's sound as a hand-off carries it: the range of its file the clip
/// plays, widened by handles where the file has more, written to `fileName`.
struct HandoffAudioClip {
    QString clipId;
    QString clipName;
    QString role;
    QString sourcePath;
    qint64 offsetFrames = 0;
    qint64 durationFrames = 0;
    qint64 sourceInFrame = 0;
    /// The span of the source file written, in seconds.
    double fileStartSeconds = 0;
    double fileEndSeconds = 0;
    /// How much of the written file lies before and after the clip's own range.
    double handleBeforeSeconds = 0;
    double handleAfterSeconds = 0;
    /// The WAV file's name inside the hand-off's "Audio" folder.
    QString fileName;

    bool operator==(const HandoffAudioClip&) const = default;
};

} // namespace oryn
