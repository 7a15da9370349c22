#pragma once

#include "Platform/Media/AudioFileWriter.h"

#include <QString>

#include <expected>

namespace oryn {

/// The media-generation stand-in's sound, made deterministically at 48 kHz:
///  - music: additive synthesis of the progression I–V–vi–IV in A, one chord a bar
///    of four beats, over a pedal on the root A2 (110 Hz) that is the loudest
///    partial, so the spectrum peaks at the root;
///  - sound effects: a rising sine sweep for "whoosh", "sweep" or "riser"
///    categories, otherwise noise from a fixed seed under a decaying envelope;
///  - speech: the `espeak-ng` program reading the script, resampled to 48 kHz.
namespace MediaGenerationAudio {

inline constexpr int kSampleRate = 48000;
inline constexpr double kRootHz = 110.0;

InterleavedAudio music(double seconds, int bpm, int channels = 2);
InterleavedAudio soundEffect(const QString& category, double seconds, double intensity);
/// Fails when espeak-ng is missing or produced nothing.
std::expected<InterleavedAudio, QString> speech(const QString& script, double speakingRate);

/// The bytes of a 16-bit PCM WAV file of `audio` (written through AudioFileWriter).
std::expected<QByteArray, QString> wavBytes(const InterleavedAudio& audio);

} // namespace MediaGenerationAudio

} // namespace oryn
