#pragma once

#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

namespace oryn {

class AudioClipSource;

/// Reads a clip's sound at any clip frame from a source of its own, for the effects
/// that work on the clip's time (see ClipSoundWindow): source frame
/// sourceStart + offset × rate forwards, or from the end of the range backwards for
/// a reversed clip, between samples by linear interpolation; then the 2 × 2
/// channel matrix (channels, level, pan, polarity).
class ClipWindowReader {
public:
    struct Placement {
        qint64 sourceStart = 0;
        qint64 length = 0; ///< clip frames
        double rate = 1.0;
        bool reversed = false;
        std::array<float, 4> matrix{1, 0, 0, 1}; ///< L = m0·l + m1·r, R = m2·l + m3·r
    };

    ClipWindowReader(std::unique_ptr<AudioClipSource> source, const Placement& placement);
    ~ClipWindowReader();

    /// Allocates for reads of up to `maxFrames` (longer ones are read in pieces);
    /// off the mixing thread.
    void prepare(int maxFrames);
    void read(qint64 offset, int frames, float* out);

private:
    void readPiece(qint64 offset, int frames, float* out);

    std::unique_ptr<AudioClipSource> m_source;
    Placement m_p;
    int m_maxFrames = 0;
    std::vector<float> m_scratch;
};

} // namespace oryn
