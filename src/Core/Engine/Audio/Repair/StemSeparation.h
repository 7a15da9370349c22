#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>

namespace oryn {

/// Splits a file's sound into stems with soft spectral masks that sum to 1, so
/// the stems add back up to the mix:
///
///     STFT (Hann, 75 % overlap) per channel
///     -> percussive share P: median across 17 bins (frequency) against ten times
///        the median across 17 frames (time) of the magnitude (squared ratio),
///        so only clear hits count, not the onsets of speech
///     -> centre share V (stereo only): how much of the bin's power the mid
///        (L + R) holds against the side (L − R), smoothed over three frames
///     -> vocals = (1 − P)·V, music = (1 − P)·(1 − V),
///        drums = P·(1 + V)/2, sfx = P·(1 − V)/2
///
/// Two-stem mode folds drums and sfx into music. A mono file has no centre to
/// find: it gives harmonic ("music") and percussive ("drums") stems only.
/// Each stem is written chunk by chunk as 32-bit float CAF (temporary file, then
/// renamed), memory flat in the length; the 200-bucket peak envelope and the
/// stem's share of the mix energy are measured while writing.
namespace StemSeparation {

enum class Stem { vocals, music, drums, sfx, bass, instrumental, other };

struct StemResult {
    Stem stem = Stem::music;
    QString path;
    QList<float> envelope; ///< 200 peak values of the stem's mono mix
    double energyShare = 0.0; ///< the stem's energy ÷ the mix's
};

struct SeparatedStems {
    QList<StemResult> stems;
    bool monoSource = false;
    int sampleRate = 0;
    int channels = 0;
};

struct SeparationOptions {
    bool fourStems = true;
    int fftSize = 0; ///< 0: about 46 ms at the file's rate (2,048 at 48 kHz)
    /// Other stems than the modes' (the voice separator's): vocals; instrumental
    /// = everything but vocals; drums = P; bass = (1 − P)(1 − V) below 200 Hz;
    /// other = (1 − P)(1 − V) above. Vocals are dropped for a mono file.
    QList<Stem> stems;
};

/// Writes `<folder>/<base>.<stem>.caf` for each stem. Fails with a message when the
/// file cannot be read or a stem cannot be written (earlier stems of the run are
/// removed again). Blocking: run it on a media job.
std::expected<SeparatedStems, QString> separate(const QString& sourcePath, const QString& outputFolder,
                                                const SeparationOptions& options,
                                                const std::atomic<bool>* cancel = nullptr,
                                                const std::function<void(double)>& progress = {});

QString fileTag(Stem stem); ///< "vocals", "music", "drums", "sfx", "bass", "instrumental", "other"

} // namespace StemSeparation

} // namespace oryn
