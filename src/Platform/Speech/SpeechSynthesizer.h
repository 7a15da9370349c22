#pragma once

#include <QList>
#include <QString>

#include <expected>

namespace oryn {

/// Text to speech through eSpeak NG: mono 16-bit sound at the library's own rate.
///
/// Threading: the library keeps one global state and is not re-entrant, so every
/// call runs under one process-wide lock; callers still run it on one serial queue
/// so that a long text never holds a pool thread waiting on another.
namespace SpeechSynthesizer {

/// Mono sound in [-1, 1] at `sampleRate`.
struct Speech {
    int sampleRate = 0;
    QList<float> samples;
};

/// The longest text accepted, in characters.
inline constexpr qsizetype kMaxTextLength = 20'000;

/// Speaks `text` with the voice named `voiceID` (an eSpeak voice name such as
/// "en", "en-us" or "de"), as plain text (markup is spoken as written), at
/// `wordsPerMinute` (the library's 175 when 0; held to its 80 … 450). Fails with
/// a readable reason for an empty or too long text, an unknown voice, or a
/// library that cannot start.
std::expected<Speech, QString> synthesize(const QString& text, const QString& voiceID, int wordsPerMinute = 0);

/// True when `voiceID` names a voice the library has.
bool hasVoice(const QString& voiceID);

} // namespace SpeechSynthesizer

} // namespace oryn
