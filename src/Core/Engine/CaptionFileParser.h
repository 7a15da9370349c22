#pragma once

#include "Core/Models/CaptionCue.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace oryn {

/// Readers of the three caption file formats the editor imports: SubRip, WebVTT
/// and Scenarist SCC (CEA-608 byte pairs). Pure functions of the whole file's text;
/// what they cannot read they skip, so a text with nothing readable gives an empty
/// list. Cues come out in file order, neither sorted nor merged, and a cue's start
/// is not compared with its end: that is the caller's business.
///
/// Each cue carries the line its timing is on (SubRip and WebVTT: the timing line;
/// SCC: the line of the code that ends the caption), counting a CRLF as one break.
///
/// Line ends may be LF, CRLF or CR, and a leading byte-order mark is ignored, so
/// files saved on any system read alike.
///
/// Numbers in timecodes are read as C-locale floating-point fields that must make
/// up the whole field (no surrounding blanks); fields have no range limits, so a
/// result may be negative, huge or not finite. Callers that turn seconds into
/// frames check them.
namespace CaptionFileParser {

QList<CaptionCue> parseSRTCaptions(QStringView text);
QList<CaptionCue> parseVTTCaptions(QStringView text);
/// SCC bytes are read with their parity bit (bit 7) cleared, as CEA-608 stores
/// them, so 94 2F and 14 2F are the same end-of-caption code.
///
/// A caption ends at the line holding its end-of-caption code, and starts at the
/// line holding its last resume-caption-loading code. A pop-on caption loaded and
/// shown on one line (both codes at one time) starts when it is shown and stays
/// until the screen is erased or the next caption replaces it.
QList<CaptionCue> parseSCCCaptions(QStringView text);

/// "HH:MM:SS,mmm" (or with a full stop); hours required.
std::optional<double> parseSRTTimecode(QStringView text);
/// "MM:SS.mmm" or "HH:MM:SS.mmm"; anything after the first space is dropped.
std::optional<double> parseVTTTimecode(QStringView text);
/// "HH:MM:SS:FF" or "HH:MM:SS;FF" at 30 frames per second.
std::optional<double> parseSCCTimecode(QStringView text);

} // namespace CaptionFileParser

} // namespace oryn
