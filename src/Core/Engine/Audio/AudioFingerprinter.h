#pragma once

#include <QString>

#include <memory>
#include <span>

namespace oryn {

/// An acoustic fingerprint of a recording (chromaprint, its default algorithm), fed
/// with the decoded sound as it arrives. The same samples give the same text as
/// chromaprint's own tools (fpcalc, ffmpeg's chromaprint muxer).
///
/// Not thread-safe; one per decode.
class AudioFingerprinter {
public:
    /// At most this much of a recording is fingerprinted, as fpcalc does.
    static constexpr double kMaxSeconds = 120.0;

    AudioFingerprinter(int sampleRate, int channels);
    ~AudioFingerprinter();
    AudioFingerprinter(const AudioFingerprinter&) = delete;
    AudioFingerprinter& operator=(const AudioFingerprinter&) = delete;

    /// Interleaved 16-bit samples; what lies past kMaxSeconds is ignored.
    void feed(std::span<const qint16> interleaved);
    /// The compressed base64 fingerprint; empty when there was too little sound.
    QString finish();

    /// How alike two fingerprints are: the share of matching bits at their best
    /// alignment (within a few seconds), 0 … 1; 0 when either does not decode.
    static double similarity(const QString& a, const QString& b);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace oryn
