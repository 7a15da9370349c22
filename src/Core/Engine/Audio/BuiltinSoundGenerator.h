#pragma once

#include "Core/Engine/Audio/BuiltinSoundRecipe.h"
#include "Platform/Media/AudioFileWriter.h"

#include <QString>

#include <atomic>
#include <expected>

namespace oryn {

/// The sound of the built-in catalogues, made by synthesis: the entries carry no
/// audio, so each is rendered from its recipe the first time it is used.
///
/// Everything is deterministic: the recipe (kind, seed text, length, tempo, key)
/// seeds one random stream, so a recipe gives the same samples, and the same file
/// bytes, every time. Output is 48 kHz stereo, exactly the recipe's length (to the
/// sample), with its peak at −1 dBFS or below.
///
///  - effects: whoosh (band-passed noise sweeping up and back), riser (noise and a
///    rising tone swelling), hit (a falling low tone and a noise burst), click,
///    beep (a 1 kHz tone), stinger (a bright chord stab that rings out);
///  - ambiences: room tone (pink noise shaped like a quiet room: low rumble, soft
///    highs, a trace of mains hum), rain (hiss and scattered drops), wind (noise
///    through a slowly wandering band), traffic (low rumble with passing swells),
///    café (the low babble of several talkers spoken by eSpeak NG voices, or made
///    by formant synthesis where the speech program is missing, band-passed, with
///    cups);
///  - music beds: drums, bass and pad at the recipe's tempo and key, chords
///    changing every bar.
/// A loop recipe folds its ringing tail back onto its start, so the end runs into
/// the beginning without a jump.
namespace BuiltinSoundGenerator {

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
/// The level of the loudest sample, in dBFS.
constexpr double kPeakDBFS = -1.2;
/// The longest sound made, in seconds.
constexpr double kMaxSeconds = 600.0;

/// Renders the recipe (a length outside 0.01 … kMaxSeconds is held to it).
InterleavedAudio render(const BuiltinSoundRecipe& recipe);

/// The rendered recipe as a 16-bit WAV file in `cacheFolder`, named after its
/// recipe, made on first use (atomically) and reused after; why it could not be
/// made otherwise.
std::expected<QString, QString> fileFor(const BuiltinSoundRecipe& recipe, const QString& cacheFolder);

/// The file name a recipe is cached under.
QString cacheName(const BuiltinSoundRecipe& recipe);

} // namespace BuiltinSoundGenerator

} // namespace oryn
