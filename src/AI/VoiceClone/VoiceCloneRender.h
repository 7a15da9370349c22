#pragma once

#include <QString>

namespace oryn {

/// A synthesised script on disk: a 48 kHz mono 16-bit WAV of `frames` frames.
struct VoiceCloneRender {
    QString path;
    qint64 frames = 0;
    int sampleRate = 48000;

    double seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
    bool operator==(const VoiceCloneRender&) const = default;
};

} // namespace oryn
