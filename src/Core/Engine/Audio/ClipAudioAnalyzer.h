#pragma once

#include "Core/Models/Audio/ClipAudioAnalysis.h"

#include <QString>

#include <atomic>
#include <optional>
#include <span>

namespace oryn::ClipAudioAnalyzer {

/// About this many samples (all channels counted) of a file's beginning are
/// measured; the decoded chunk that crosses the limit goes in whole.
inline constexpr qsizetype kReadLimit = 882'000;

/// The record every failure gives: RMS −18, peak −6, floor −60, range 54, ZCR 0.15,
/// no tempo, no label, no recommendation.
ClipAudioAnalysis neutral();

/// Measures the first audio track of the file at `path`: 16-bit interleaved samples
/// at the track's own rate, read from the start until about kReadLimit samples.
/// Never fails: a missing, soundless, undecodable or truncated file, or 200 samples
/// or fewer, gives neutral(). `cancel`, when set, stops the read early (what was
/// read is still measured). Blocks its thread; runs anywhere.
ClipAudioAnalysis analyze(const QString& path, const std::atomic<bool>* cancel = nullptr);

/// The measurements and verdict of interleaved 16-bit samples of `channels`
/// channels at `sampleRate` (neutral() for 200 samples or fewer).
ClipAudioAnalysis measure(std::span<const qint16> interleaved, int sampleRate, int channels);

/// The tempo of interleaved float samples: window energies of 512 frames of the
/// mono mix, onsets where the energy rises by more than 0.01, and the votes of the
/// onset intervals in 5 BPM bins from 60 to 200 at the real window rate
/// (sampleRate ÷ 512). None when fewer than two intervals agree.
std::optional<double> detectBPM(std::span<const float> interleaved, int sampleRate, int channels);

/// The share of the sound's energy below the rumble band's edge (120 Hz) that
/// rumble must at least hold: measured at 0.47 for a 50 Hz hum as loud as the
/// 1 kHz tone above it and 0.88 for a 60 Hz tone, against 0.09 for read speech,
/// 0.12 for a voice on 110 Hz and 0 for a 1 kHz tone. Music holds as much (0.43
/// for a bass line under a melody): the share alone finds nothing.
inline constexpr double kRumbleShare = 0.3;

/// How flat the spectrum of 20 to 110 Hz must be for rumble (its geometric mean
/// over its arithmetic mean, 1 s Hann windows averaged): measured at 0.87 for
/// brown noise and 0.59 for white noise low-passed twice at 80 Hz, against 0.39
/// for a kick drum, 0.26 for a kick under a bass line, 0.08 for a bass line and 0
/// for a held organ note.
inline constexpr double kRumbleFlatness = 0.45;

/// The share of the energy of interleaved samples below 120 Hz, measured on their
/// mono mix through a fourth-order Butterworth low-pass; 0 for silence.
double lowFrequencyShare(std::span<const float> interleaved, int sampleRate, int channels);

/// Whether interleaved samples hold rumble: broadband noise below 120 Hz that
/// holds more than kRumbleShare of the energy, with no notes in it (a spectrum of
/// 20 to 110 Hz flatter than kRumbleFlatness) and steady (200 ms blocks of it
/// never fall far below their median, as a drum's beats do). A bass line, a kick
/// drum, an organ note and a low voice are no rumble.
bool hasRumble(std::span<const float> interleaved, int sampleRate, int channels);

/// Mains hum quieter than this (peak, dBFS) is below anything a listener hears
/// under programme sound.
inline constexpr double kQuietestHumDb = -70;

/// The mains frequency (50 or 60 Hz) that hums in interleaved samples: in at least
/// three quarters of the whole 1 s windows of the mono mix its line stands 10 dB
/// above everything 3 to 8 Hz from it and 3 dB above the bins beside it (so it is
/// at the mains frequency within a quarter of a hertz, not a note near it), at a
/// level within 6 dB of its median (steady, not a note that comes and goes), and
/// that median is louder than kQuietestHumDb. Found however loud the other sound
/// is, so no share of the energy decides it. None under a second of sound. A
/// steady note at exactly 50 or 60 Hz cannot be told from hum by its sound alone.
std::optional<double> humFrequency(std::span<const float> interleaved, int sampleRate, int channels);

/// The verdict's rule on the measurements (one of seven texts). Rumble is told by
/// `lowFrequencyFault` (hum or rumble found) where those tests ran, else by a zero
/// crossing rate below 0.07.
QString classify(double rmsDb, double peakDb, double noiseFloorDb, double zcrRatio,
                 std::optional<bool> lowFrequencyFault = std::nullopt);
/// Fills the recommendation fields of `analysis` from its measurements and label
/// (the rumble remedies follow the rumble verdict).
void recommend(ClipAudioAnalysis& analysis);

} // namespace oryn::ClipAudioAnalyzer
