#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// Spacing of the lines of the editor's beat grid. (The timeline agent's beat-sync
/// edit has a subdivision of its own; the two are never converted.)
enum class BeatGridSubdivision { whole, half, quarter, eighth, sixteenth };

QList<BeatGridSubdivision> allBeatGridSubdivisions();
/// "1", "1/2", "1/4", "1/8", "1/16".
QString rawValue(BeatGridSubdivision subdivision);
std::optional<BeatGridSubdivision> beatGridSubdivisionFromRawValue(const QString& raw);
/// The grid step in beats (quarter notes): 4, 2, 1, 0.5, 0.25.
double stepInBeats(BeatGridSubdivision subdivision);

/// One line of the beat grid.
struct BeatFrame {
    qint64 frame = 0; ///< timeline frame of the line
    qint64 beatIndex = 0; ///< counted from the line at the offset, lines before the range included
    bool isDownbeat = false; ///< the index is a multiple of the numerator
    bool isBarLine = false; ///< the index is a multiple of four times the numerator

    bool operator==(const BeatFrame&) const = default;
};

/// The values a grid is drawn from.
struct BeatGridSettings {
    bool enabled = false;
    double bpm = 120.0;
    qint64 timeSignatureNumerator = 4;
    BeatGridSubdivision subdivision = BeatGridSubdivision::quarter;
    qint64 offsetFrames = 0;
};

namespace BeatGrid {

inline constexpr double kMinTempo = 20.0;
inline constexpr double kMaxTempo = 300.0;
/// No grid lists more lines than this, however fine its step.
inline constexpr qint64 kMaxLines = 1'000'000;
/// Taps older than this no longer count.
inline constexpr qint64 kTapWindowMs = 4000;

/// The lines whose frames lie in [from, to), ascending, at `fps` frames a second (a
/// rate below 1 counts as 1). Line i stands at round(offset + i × step), computed
/// from its index rather than by adding steps up, so no error builds up along a
/// long timeline. A numerator below 1 counts as 1. Empty when the grid is off or
/// the tempo is not a positive number.
QList<BeatFrame> beatFrames(const BeatGridSettings& grid, qint64 from, qint64 to, double fps);

/// The taps that still count at `nowMs` (monotonic milliseconds, oldest first):
/// those less than four seconds old.
QList<qint64> recentTaps(const QList<qint64>& tapsMs, qint64 nowMs);
/// The tempo of a series of taps (mean interval), clamped to 20…300 BPM; none for
/// fewer than two taps.
std::optional<double> tappedTempo(const QList<qint64>& tapsMs);

/// The tempo of beat frames (the mean of the first eight intervals, at `fps`, at
/// least 1), clamped to 20…300 BPM (frames that do not move give 300); none for
/// fewer than two frames or when the frames run backwards.
std::optional<double> importedTempo(const QList<qint64>& frames, double fps);

} // namespace BeatGrid

} // namespace oryn
