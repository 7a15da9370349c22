#pragma once

#include <QString>

#include <vector>

namespace oryn {

/// Phrases spoken by eSpeak NG for the café ambience's low babble of talkers.
///
/// Each phrase is spoken by the espeak-ng program in a fresh process: the library
/// keeps state from one call to the next, so the same words come out slightly
/// different each time, while a fresh program says them the same way every time,
/// which a sound that must give the same bytes needs. A phrase once spoken is kept
/// for the process. Blocking; safe from any thread.
namespace SpokenBabble {

/// `text` spoken with `voice` (an eSpeak voice such as "en+m3") at `pitch` (0 … 99)
/// and `wordsPerMinute`, mono in [-1, 1] at 48 kHz; empty when the program is not
/// installed or fails (the caller then makes its talkers another way).
std::vector<float> phrase(const QString& voice, int pitch, int wordsPerMinute, const QString& text);

} // namespace SpokenBabble

} // namespace oryn
