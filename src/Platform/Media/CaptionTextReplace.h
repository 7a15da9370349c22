#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// Finding and replacing in the words a caption shows, not in its stored markup.
///
/// A stored caption text keeps its file's markup (see `CaptionMarkup`), so the
/// words are matched in what `CaptionMarkup::read` shows: a tag, an override
/// block or the spelling of a reference is never matched, and a "<" stored as
/// `&lt;` is. A replacement takes the place of its match's first character, so it
/// has that character's style; the markup around and inside the match stays as it
/// was (a style that started inside the match still starts after it), and the
/// replacement is stored as text, so a typed "<" or "&" shows as typed.
///
/// Each call is a bounded number of passes over the text.
struct CaptionTextReplace {
    /// Where `find` shows in `stored`: the start of each occurrence in the shown
    /// text, left to right and not overlapping. An occurrence that would take half
    /// of one stored character (one unit of a referenced character past U+FFFF) is
    /// none. Nothing for an empty `find`.
    static QList<qsizetype> matches(const QString& stored, const QString& find, Qt::CaseSensitivity cs);

    struct Result {
        /// The stored text with every occurrence replaced.
        QString stored;
        qsizetype replaced = 0;
    };
    /// Every occurrence of `find` in the shown text replaced by `replacement`; the
    /// result reads back as the shown text with those replacements, every other
    /// character in the style it had, placement unchanged. None when the replacement
    /// cannot be stored so that it shows as given (a carriage return, which caption
    /// text never shows).
    static std::optional<Result> replaceAll(const QString& stored, const QString& find, const QString& replacement,
                                            Qt::CaseSensitivity cs);
};

} // namespace oryn
