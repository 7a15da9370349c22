#pragma once

#include "Core/Models/CaptionCue.h"
#include "Core/Models/CaptionFormat.h"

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
/// SCC: each caption is loaded and shown at its start (resume caption loading,
/// erase non-displayed memory, a row address per line, the text, end of caption)
/// and erased at its end, every code with its odd parity bit, control codes sent
/// twice. Lines are cut at 32 characters, at most 4 rows, the bottom rows of the
/// screen. Characters CEA-608 cannot show become spaces; `unwritable` counts them.
/// Times are "HH:MM:SS:FF" at 30 frames a second.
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
