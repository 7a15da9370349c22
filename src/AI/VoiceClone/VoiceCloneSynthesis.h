#pragma once

#include "AI/VoiceClone/VoiceCloneConfig.h"
#include "AI/VoiceClone/VoiceCloneRender.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace oryn {

class JobContext;

/// Speaks a script with eSpeak NG in the voice the profile measured.
///
/// The script is spoken sentence by sentence as plain text (markup is read out
/// as written) by the voice of the config's language (English for a language
/// the engine lacks, such as "en-IN"), at 175 words a minute × `rateAdjust`.
/// Each sentence's own leading and trailing silence is cut and the sentences are
/// joined by a pause of 400 ms with natural pauses, else 120 ms. The pitch is
/// moved (librubberband, length kept) so that the speech's median F0 lands on the
/// profile's median F0 shifted by `pitchAdjust` semitones; without a measured
/// profile it moves by the semitones alone. The sound is brought to 48 kHz
/// (libsoxr), given `energyAdjust` × 6 dB of gain held so that its true peak stays
/// at or below −1 dBFS, and written as "AI Voice N.wav" (the first free N) in the
/// folder. "Breath Sounds" adds nothing. Progress is the share of sentences
/// spoken; a cancel stops between sentences and leaves no file.
namespace VoiceCloneSynthesis {

inline constexpr int kOutputRate = 48000;
inline constexpr int kBaseWordsPerMinute = 175;
inline constexpr double kPeakCeilingDB = -1.0;

/// The eSpeak voice for a language tag.
QString voiceFor(const QString& languageTag);
/// The script cut into sentences at ".", "?" and "!" followed by white space.
QStringList sentences(const QString& script);
/// The first free "AI Voice N.wav" in the folder.
QString nextFileName(const QString& folder);

std::expected<VoiceCloneRender, QString> render(const QString& script, const VoiceCloneConfig& config,
                                                std::optional<double> profileF0, const QString& folder,
                                                JobContext* job = nullptr);

} // namespace VoiceCloneSynthesis

} // namespace oryn
