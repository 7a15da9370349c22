#pragma once

#include "Core/Models/CaptionCue.h"

#include <QList>
#include <QString>

#include <expected>

namespace oryn {

/// Why a caption file was not read. Nothing of a refused file is used.
struct CaptionFileError {
    enum class Kind {
        /// Missing, not a regular file, unreadable, or not UTF-8 text.
        unreadable,
        tooLarge,
        /// Holds NUL or other control bytes: not a text file.
        binary,
        /// A caption's markup nests deeper than any real caption does.
        nestedTooDeep,
        tooManyCues,
    };
    Kind kind = Kind::unreadable;
    /// The reader's own detail for the log (path and system reason).
    QString detail;

    /// The sentence shown to the user.
    QString description() const;
    bool operator==(const CaptionFileError&) const = default;
};

/// Reads a caption file chosen by the user into cues, choosing the reader by the
/// file's extension (case ignored): "vtt" WebVTT, "scc" Scenarist SCC, anything else
/// SubRip.
///
/// The file comes from outside, so it is read with care: only a regular file of at
/// most kMaxBytes, decoded as strict UTF-8, free of control bytes other than tab,
/// line and page breaks; the result may hold at most kMaxCues cues whose markup
/// nests at most kMaxTagDepth tags deep. A file that breaks a rule is refused as a
/// whole.
namespace CaptionFileReader {

inline constexpr qint64 kMaxBytes = 8LL * 1024 * 1024;
inline constexpr qsizetype kMaxCues = 100'000;
inline constexpr int kMaxTagDepth = 32;

std::expected<QList<CaptionCue>, CaptionFileError> read(const QString& path);

/// The same rules for text already in memory; `extension` chooses the reader.
std::expected<QList<CaptionCue>, CaptionFileError> parse(const QByteArray& bytes, const QString& extension);

/// How deep the markup tags of a caption's text nest (<i><b>…</b></i> is 2);
/// WebVTT timestamp tags do not count.
int tagDepth(const QString& text);

} // namespace CaptionFileReader

} // namespace oryn
