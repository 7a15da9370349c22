#pragma once

#include "Core/Engine/Captions/CaptionRefusal.h"
#include "Core/Models/Captions/CaptionCue.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace oryn {

/// Readers of the caption file formats the editor imports: SubRip, WebVTT,
/// Scenarist SCC (CEA-608 byte pairs), TTML (iTT, DFXP) and Advanced SubStation
/// (ASS/SSA). Pure functions of the whole file's text; what they cannot read they
/// skip, so a text with nothing readable gives an empty list. Cues come out in file
/// order, neither sorted nor merged, and a cue's start is not compared with its
/// end: that is the caller's business.
///
/// Each cue carries the line its timing is on (SubRip and WebVTT: the timing line;
/// SCC: the line of the code that ends the caption; TTML: the paragraph's; ASS: the
/// event's), lines counted by the line-end rule below.
///
/// Every reader splits lines by one rule (CaptionTextFields::withLineFeeds): LF,
/// CR LF, CR CR LF and a lone CR each end a line, the longest first, and a leading
/// byte-order mark is ignored, so files saved on any system read alike.
///
/// `skipped`, when given, is raised by one for each cue the reader found but could
/// not use because its times break the format's rules; `skippedLines`, when
/// given, gets the line of each (its timing line, or the line where one belongs).
namespace CaptionFileParser {

/// SubRip numbers in timecodes are read as C-locale floating-point fields that must
/// make up the whole field (no surrounding blanks), with no range limits. A line of
/// digits above the timing line is the cue number; below it, it is text.
QList<CaptionCue> parseSRTCaptions(QStringView text, qsizetype* skipped = nullptr,
                                   QList<qsizetype>* skippedLines = nullptr);
/// The WebVTT parsing rules: nothing is read without the "WEBVTT" signature alone on
/// the first line; a NUL is U+FFFD; a cue is a block whose first or second line is
/// its timing line (its timestamps in the WebVTT grammar, white space being space,
/// tab, form feed and the line ends), its text the block's following lines as they
/// stand, up to a blank line or a line with an arrow. A cue whose timing line
/// breaks the grammar is invalid and passed over, its text with it.
QList<CaptionCue> parseVTTCaptions(QStringView text, qsizetype* skipped = nullptr,
                                   QList<qsizetype>* skippedLines = nullptr);
/// A CEA-608 decoder of the file's first caption channel. SCC bytes are read with
/// their parity bit (bit 7) cleared, so 94 2F and 14 2F are the same end-of-caption
/// code; each pair takes one frame of 29.97 video from its line's time on, and a
/// control code repeated in the next frame counts once.
///
/// Pop-on captions show from their end-of-caption code until erased (erase
/// displayed memory) or replaced by the next; erasing the display leaves the
/// caption being loaded as it is. Roll-up captions give one cue per line, from its
/// first character until the next line starts. Paint-on captions show from their
/// first character until erased; text painted over, backspaced or deleted by a
/// later line ends the caption as it showed, and the changed screen is the next.
/// Switching modes: into roll-up the screen and the loaded caption are erased
/// first (what showed ends there); into pop-on what shows stays until the loaded
/// caption replaces it or the screen is erased; into paint-on it stays until the
/// first painted letter, from which the whole screen is the next caption.
/// Accented letters and signs of the special and extended character sets are
/// read. A caption still on screen at the end of the file lasts until 2 seconds
/// after the last pair. A line of codes whose time code does not read is passed
/// over alone (and counted as skipped); a frames field past the second's 30
/// counts frames from its second, as other readers take it.
QList<CaptionCue> parseSCCCaptions(QStringView text, qsizetype* skipped = nullptr,
                                   QList<qsizetype>* skippedLines = nullptr);
/// The `p` elements of a TTML document with their `begin`, `end` or `dur` (clock
/// time or offset time, at the document's frame and tick rates), measured from
/// their parents' `begin`, or in a `timeContainer="seq"` from the end of the
/// sibling before; the text of each with its spans, `br` as a space (text in
/// metadata or in elements of other vocabularies is not caption text). An element
/// without an end of its own ends as the timing model has it: a container with the
/// last of what it holds, text (and a span of text alone) with its parent in a
/// parallel container and at once in a sequence; nothing outlasts its parent. So a
/// paragraph whose text is all timed ends with its last timed span; one holding
/// untimed text lasts as long as its parent: in a sequence until the sequence
/// ends (what follows it there never begins), in a parallel container until the
/// next paragraph begins or its nearest timed ancestor ends. When nothing ends it,
/// it ends with the document, which is the programme it captions: its end is
/// CaptionCue::kUntilProgrammeEnd. Spans with times of their own
/// split their paragraph into one cue for each change of what shows, and so do
/// `tts:display` and `tts:visibility` (on an element, in the styles it names, or
/// set for a while by a `set` inside it). With `ttp:timeBase="smpte"` a time code counts
/// frames, less those its `ttp:dropMode` (dropNTSC, dropPAL) skips. A document
/// that declares entities is not read.
QList<CaptionCue> parseTTMLCaptions(QStringView text, qsizetype* skipped = nullptr,
                                    QList<qsizetype>* skippedLines = nullptr);
/// The Dialogue lines of the [Events] section, fields as its Format line names
/// them; override blocks are dropped and \N line breaks become spaces.
QList<CaptionCue> parseASSCaptions(QStringView text, qsizetype* skipped = nullptr,
                                   QList<qsizetype>* skippedLines = nullptr);

/// Why each reader found no caption in a text that gave none (CaptionRefusal):
/// linear looks at the text for what the reader's rules turned away.
CaptionRefusal whyNoSRTCaptions(QStringView text);
CaptionRefusal whyNoVTTCaptions(QStringView text);
CaptionRefusal whyNoSCCCaptions(QStringView text);
CaptionRefusal whyNoTTMLCaptions(QStringView text);
CaptionRefusal whyNoASSCaptions(QStringView text);

/// "HH:MM:SS,mmm" (or with a full stop); hours required.
std::optional<double> parseSRTTimecode(QStringView text);
/// A WebVTT timestamp ("MM:SS.mmm" or "HH:MM:SS.mmm"); anything after the first
/// space or tab is dropped.
std::optional<double> parseVTTTimecode(QStringView text);
/// The frame of 29.97 video an SCC timecode names (frames may count past 29 from
/// their second: 00:00:01:45 is frame 75): "HH:MM:SS:FF" is non-drop time
/// (every label a frame, so an hour of labels is 3.6 s more than an hour),
/// "HH:MM:SS;FF" drop-frame time (labels 00 and 01 skipped each minute but every
/// tenth, so the labels follow the clock).
std::optional<qint64> parseSCCFrame(QStringView text);
/// That frame's time in seconds.
std::optional<double> parseSCCTimecode(QStringView text);
/// When the programme an SCC file captions starts: the hour (1 to 23) of its first
/// time code, counted as the file counts (drop-frame or not); none from hour 0.
std::optional<double> sccProgrammeStart(QStringView text);
/// When the programme a TTML document captions starts (TtmlClock.h).
std::optional<double> ttmlProgrammeStart(QStringView text);

} // namespace CaptionFileParser

} // namespace oryn
