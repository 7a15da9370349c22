#pragma once

#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Models/Captions/CaptionCue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace oryn {

/// Why a caption file was not read. Nothing of a refused file is used.
struct CaptionFileError {
    enum class Kind {
        /// Missing, not a regular file or unreadable.
        unreadable,
        tooLarge,
        /// Holds NUL or other control bytes: not a text file.
        binary,
        /// A caption's markup nests deeper than any real caption does.
        nestedTooDeep,
        tooManyCues,
        /// An XML caption file that declares entities of its own.
        declaresEntities,
        /// An XML caption file that declares default attributes for its elements.
        declaresAttributeDefaults,
        /// An XML caption file with more attributes on one element (or in all) than
        /// the XML reader's bounds allow.
        tooManyAttributes,
        /// Reading it would take more memory than the system gives.
        outOfMemory,
    };
    Kind kind = Kind::unreadable;
    /// The reader's own detail for the log (path and system reason).
    QString detail;

    /// The sentence shown to the user.
    QString description() const;
    bool operator==(const CaptionFileError&) const = default;
};

/// What a read caption file tells the user beside its cues.
struct CaptionReadNotes {
    /// The lines of the cues found but passed over for their unreadable timing, in
    /// file order.
    QList<qsizetype> skippedLines;
    /// The 8-bit encoding the text was read in because it is not UTF-8; empty when
    /// it is UTF-8, UTF-16 or UTF-32.
    QString legacyEncoding;
    /// The encoding the text was read in, whatever it is: "UTF-8", "UTF-16LE",
    /// "UTF-16BE", "UTF-32LE", "UTF-32BE" or "Windows-1252" (with or without a
    /// byte-order mark).
    QString encoding;
    /// How many characters of UTF-16 or UTF-32 text were no Unicode (a lone
    /// surrogate, a code point past U+10FFFF, a last unit cut short) and were read
    /// as U+FFFD.
    qsizetype replacedCharacters = 0;
    /// Why no caption was read, when none was (a row of the refusal table).
    std::optional<CaptionRefusal> refusal;
    /// When the programme the file captions starts, in its own times, where the
    /// file says (CaptionFileFormat::programmeStart).
    std::optional<double> programmeStart;

    /// The sentence that says why no caption was read ("No caption entries found
    /// in file." when nothing more particular is known).
    QString refusalText() const;

    /// The sentences for the status line, each ending in a full stop; empty when
    /// there is nothing to say.
    QString text() const;
    bool operator==(const CaptionReadNotes&) const = default;
};

/// Reads a caption file chosen by the user into cues, choosing the reader by the
/// file's extension (case ignored) from the caption formats' table
/// (CaptionFileFormats::forSuffix): SubRip for an extension none names.
///
/// The file comes from outside, so it is read with care: only a regular file of at
/// most kMaxBytes, decoded as strict UTF-8, UTF-32 (with its byte-order mark),
/// UTF-16 (with its byte-order mark, or without one when every other byte is
/// zero) or, when it is none of them, as the Windows-1252 text older tools wrote;
/// the notes name the encoding it was read in (and say so when it is not UTF-8 or
/// a character of wide text was no Unicode);
/// the result may hold at most kMaxCues cues whose markup nests at most
/// kMaxTagDepth tags deep. A file that breaks a rule is refused as a whole; so is
/// one with more than a stray control byte (other than tab, line and page breaks)
/// in a hundred. Stray control bytes are dropped (a vertical tab reads as a space);
/// NUL bytes, which some tools pad files with, are dropped and count only beside
/// other control bytes. WebVTT text keeps them for its reader, whose rules say
/// what they are.
/// An XML file that declares entities is refused, and so is one whose reading runs
/// out of memory: no file ends the process.
///
/// `skipped`, when given, is set to the number of cues found but passed over for
/// their unreadable times; `notes`, when given, to what the user is told beside
/// the cues (those cues' lines, the encoding of legacy text).
namespace CaptionFileReader {

inline constexpr qint64 kMaxBytes = 8LL * 1024 * 1024;
inline constexpr qsizetype kMaxCues = 100'000;
inline constexpr int kMaxTagDepth = 32;

std::expected<QList<CaptionCue>, CaptionFileError> read(const QString& path, qsizetype* skipped = nullptr,
                                                        CaptionReadNotes* notes = nullptr);

/// The same rules for text already in memory; `extension` chooses the reader.
std::expected<QList<CaptionCue>, CaptionFileError> parse(const QByteArray& bytes, const QString& extension,
                                                         qsizetype* skipped = nullptr,
                                                         CaptionReadNotes* notes = nullptr);

/// The format a file of `extension` is read as (CaptionFileFormats::forSuffix).
CaptionFileKind kindOf(const QString& extension);
/// Every extension the importer reads, in lower case, without the dot
/// (CaptionFileFormats::suffixes).
QStringList extensions();
/// The sentence that tells the user how many cues were skipped; empty for none.
QString skippedText(qsizetype skipped);
/// The same naming the lines of the first few.
QString skippedText(const QList<qsizetype>& lines);

/// How deep the markup tags of a caption's text nest (<i><b>…</b></i> is 2);
/// WebVTT timestamp tags do not count.
int tagDepth(const QString& text);

} // namespace CaptionFileReader

} // namespace oryn
