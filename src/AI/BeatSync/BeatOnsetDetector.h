#pragma once

#include "Core/Models/Audio/BeatSyncResult.h"

#include <QList>
#include <QString>

namespace oryn {

class JobContext;

/// An energy onset detector for a music file's opening: tempo, a regular beat
/// grid, downbeats (every fourth beat), onsets and a confidence.
///
/// The sound (every channel, the file's own rate, at most its first 90 s) is cut
/// into 512-frame windows whose RMS over all channels is the envelope. A window
/// is an onset when it is louder than 1.4 × the mean and than both neighbours, at
/// least 0.2 s after the previous onset. The tempo is 60 over the median gap of
/// 0.2 … 2 s between onsets, folded into 60 … 180 and rounded to 0.1; with fewer
/// than five onsets it is 120 with confidence 0. Any failure (no file, no sound,
/// fewer than 4,608 frames) gives `fallback()`. Onset times are quantised to the
/// window (11.6 ms at 44.1 kHz).
namespace BeatOnsetDetector {

inline constexpr int kWindow = 512;
inline constexpr double kMaxSeconds = 90.0;

/// 120 BPM, no positions, confidence 0.
BeatSyncResult fallback();

/// The analysis of an envelope of `windows` energies, `frames` frames read at `rate`.
BeatSyncResult fromEnvelope(const QList<double>& energies, qint64 frames, double rate);

/// Decodes the file's opening and analyses it; stops early (with the fallback)
/// when `job` is cancelled. Progress runs over the frames read.
BeatSyncResult detect(const QString& path, JobContext* job = nullptr);

} // namespace BeatOnsetDetector

} // namespace oryn
