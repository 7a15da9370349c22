#pragma once

#include "Core/Models/Captions/CaptionCue.h"
#include "Core/Models/Captions/CaptionFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace oryn {

/// Writes timed captions as caption files: SubRip, WebVTT, Scenarist SCC (CEA-608
/// pop-on captions) and iTT (TTML).
///
/// Cues are written in time order; cues whose start is not before their end, or
/// whose times are not finite, are left out, and negative times count as zero.
/// A cue's text never breaks the file: SubRip and WebVTT drop empty lines inside
/// it and write "-->" as "->"; WebVTT and iTT escape markup.
///
/// Times are written to the nearest millisecond.
///
/// SCC: CEA-608 pop-on captions on frames of 29.97 video, one byte pair a frame,
/// every code with its odd parity bit, control codes sent twice. Each caption is
/// loaded on the frames before its start (resume caption loading, erase the hidden
/// memory, a row address per line, the text), shown by its end-of-caption code on
/// its start frame, and erased on its end frame unless the next caption replaces it
/// by then; only when the frames since the previous caption cannot hold its loading
/// does it show late. Each display code starts its own line, so the line's time is
/// the code's. Lines are cut at 32 characters, at most 4 rows, the bottom rows of
/// the screen. Accented letters and signs come from the special and extended
/// character sets (an extended one after the basic letter older decoders show);
/// a character no set holds is written as its letter without accent, else as a
/// space, and counted in `unwritable`. Times are drop-frame "HH:MM:SS;FF".
namespace CaptionFileWriter {

QByteArray srt(const QList<CaptionCue>& cues);
QByteArray vtt(const QList<CaptionCue>& cues);
QByteArray scc(const QList<CaptionCue>& cues, qsizetype* unwritable = nullptr);
/// `language` is the BCP 47 tag of the captions ("en" when empty).
QByteArray itt(const QList<CaptionCue>& cues, const QString& language);

/// The file as `format` writes it (CEA-608 and CEA-708 lanes as SCC, their
/// 608 bytes); the file name extension in `extension`.
QByteArray write(CaptionFormat format, const QList<CaptionCue>& cues, const QString& language, QString* extension);

/// The CEA-608 byte pairs that load and show `text` as a pop-on caption (with
/// parity), then the pair that shows it; what an SCC line or an A/53 caption
/// track carries.
QList<quint16> popOnPairs(const QString& text, qsizetype* unwritable = nullptr);
/// Erase displayed memory, with parity.
inline constexpr quint16 kEraseDisplayed = 0x942C;

} // namespace CaptionFileWriter

} // namespace oryn
