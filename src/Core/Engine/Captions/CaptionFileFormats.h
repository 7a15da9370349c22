#pragma once

#include "Core/Engine/Captions/CaptionRefusal.h"
#include "Core/Models/Captions/CaptionCue.h"
#include "Core/Models/Captions/CaptionFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>
#include <string_view>

namespace oryn {

/// The caption file formats the editor reads or writes, one row each of
/// CaptionFileFormats::all().
enum class CaptionFileKind { subRip, webVTT, scc, ttml, ass };

/// How a text caption format writes a cue's times and text. Every writer of the
/// format (the caption lanes' files, the transcript's captions, the subtitle
/// panel's) takes them from the format's row, each keeping its own layout of cues.
struct CaptionTextRules {
    /// What a file starts with ("WEBVTT" and a blank line); empty for nothing.
    std::string_view header;
    /// The mark between a time's seconds and its milliseconds.
    char fractionMark = ',';
    /// "&", "<" and ">" in a cue's text are written as character references.
    bool escapesMarkup = false;
};

/// One caption file format: all that the importer, the writers, the file dialogs,
/// the fuzzers and the tests know of it. A new format is a row of the table in
/// CaptionFileFormats.cpp (and its kind here); a lane export format a new row
/// writes is named in CaptionFormat.
struct CaptionFileFormat {
    CaptionFileKind kind = CaptionFileKind::subRip;
    /// As the file dialogs and statuses name it: "SRT", "WebVTT".
    std::string_view name;
    /// The file name extensions it is read from, lower case, without the dot; the
    /// first is the one it is written with.
    std::span<const std::string_view> suffixes;
    /// Reads the decoded text: its cues, and how many (and on which lines) were
    /// passed over for their unreadable times.
    QList<CaptionCue> (*read)(QStringView text, qsizetype* notRead, QList<qsizetype>* notReadLines) = nullptr;
    /// Writes cues as this format's file (`language`: a BCP 47 tag, "en" when
    /// empty); null for a format only read.
    QByteArray (*write)(const QList<CaptionCue>& cues, const QString& language) = nullptr;
    /// The caption lanes' export formats written as this format.
    std::span<const CaptionFormat> laneFormats;
    /// An XML format: the safe XML reader's refusals (entities, attribute defaults,
    /// attribute counts) apply before it is read.
    bool xml = false;
    /// Its reader has rules of its own for control characters (WebVTT's), so the
    /// text reaches it with them.
    bool keepsControls = false;
    /// A text format's rules for times and cue text (SubRip, WebVTT); null for the
    /// others, which only their `write` writes.
    const CaptionTextRules* text = nullptr;
    /// Why the text (as its reader got it) gave no caption; null when the format
    /// knows nothing more particular than CaptionRefusal::noCaptions.
    CaptionRefusal (*whyNone)(QStringView text) = nullptr;
    /// When the programme the file captions starts, as the file says it (its own
    /// start, or the hour its time codes count from); null for a format that says
    /// nothing of it, whose cues' own hour is all there is.
    std::optional<double> (*programmeStart)(QStringView text) = nullptr;
};

/// One row of the refusal table: a reason a reader finds no caption, and the
/// sentence that tells the user.
struct CaptionRefusalReason {
    CaptionRefusal refusal = CaptionRefusal::noCaptions;
    std::string_view sentence;
};

namespace CaptionFileFormats {

/// Every format, in the order the import dialog lists their extensions.
std::span<const CaptionFileFormat> all();
const CaptionFileFormat& of(CaptionFileKind kind);
/// The format a file of this extension (case ignored) is read as; SubRip for an
/// extension no read format names (a ".txt" of SubRip text).
const CaptionFileFormat& forSuffix(QStringView suffix);
/// The format a caption lane exported as `format` is written as.
const CaptionFileFormat& forLane(CaptionFormat format);
/// Every extension read, lower case without the dot, in table order.
QStringList suffixes();
/// The open dialog's filter of every format read: "Caption files (*.srt *.vtt …)".
QString openFilter();
/// The save dialog's filter of one format: "SRT captions (*.srt)".
QString saveFilter(const CaptionFileFormat& format);
/// The format's name as text.
QString nameOf(const CaptionFileFormat& format);
/// The file's opening as the format writes it ("WEBVTT\n\n"; empty for none).
QString headerOf(const CaptionTextRules& rules);
/// A time as the format writes it: "hh:mm:ss" (hours growing past 99), the
/// fraction mark, three digits of milliseconds (`milliseconds` 0 … 999).
QString timeText(const CaptionTextRules& rules, qint64 seconds, int milliseconds);
/// A cue's text as lines that can neither end the cue nor start another: breaks of
/// any kind end a line and empty lines are dropped, control and format characters
/// become spaces, "-->" is written "->", each line is trimmed, and markup is
/// escaped where the format escapes it.
QStringList cueLines(const CaptionTextRules& rules, const QString& text);

/// Every reason a reader gives for finding no caption, one row each.
std::span<const CaptionRefusalReason> refusals();
/// The sentence that tells the user why no caption was read.
QString sentenceOf(CaptionRefusal refusal);
/// The extension a file of the format is written with.
QString suffixOf(const CaptionFileFormat& format);

} // namespace CaptionFileFormats

} // namespace oryn
