#pragma once

#include "AI/Search/MediaSearchField.h"
#include "AI/Search/MediaSearchWordIndex.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace oryn {

/// The open project's searchable texts in an in-memory SQLite database with an
/// FTS5 trigram index, beside their lower-cased copies and the words of each list.
///
/// `containing()` answers "which texts hold this term as a substring of their
/// lower-cased form", exactly as a scan of the copies would. A term made of word
/// characters only (every term of the semantic search, most typed quick searches)
/// is answered by the words' index (MediaSearchWordIndex), whose answers are exact;
/// any other term through the trigram index, which only proposes.
/// Texts are lower-cased here (QString::toLower, the rule every matcher uses) and
/// the trigram tokenizer is case-sensitive, so SQLite's own case folding never
/// decides anything. Terms the trigram path cannot answer exactly (fewer than three
/// characters, a lone surrogate, a NUL) are answered by scanning the copies.
/// Every FTS5 query is a bound parameter holding one quoted string with its inner
/// quotes doubled, so no text is ever read as query syntax.
///
/// Not thread-safe: one thread at a time (the search worker) uses an index.
class MediaSearchIndex {
public:
    MediaSearchIndex();
    ~MediaSearchIndex();
    MediaSearchIndex(const MediaSearchIndex&) = delete;
    MediaSearchIndex& operator=(const MediaSearchIndex&) = delete;

    /// False when SQLite could not open the database or lacks the trigram
    /// tokenizer; every query then scans, with the same answers.
    bool hasIndex() const;

    /// Replaces every text of `field` (position i holds `texts[i]`).
    void setTexts(MediaSearchField field, const QStringList& texts);
    /// Replaces the text at `position` (appends when it is the next position).
    void setText(MediaSearchField field, qsizetype position, const QString& text);
    /// Drops the texts from `count` on.
    void truncate(MediaSearchField field, qsizetype count);

    qsizetype count(MediaSearchField field) const;
    /// The lower-cased copy of a text.
    const QString& lowered(MediaSearchField field, qsizetype position) const;

    /// Positions, ascending, whose lower-cased text contains `term` lower-cased.
    /// An empty term is in no text.
    QList<qsizetype> containing(MediaSearchField field, const QString& term) const;
    /// The union of `containing()` over `terms`, ascending.
    QList<qsizetype> containingAny(MediaSearchField field, const QStringList& terms) const;
    /// The same answer as `containing()`, by scanning the copies only.
    QList<qsizetype> scanContaining(MediaSearchField field, const QString& term) const;

    /// Whether `loweredTerm` is answered through the trigram index.
    static bool indexAnswers(const QString& loweredTerm);
    /// The FTS5 query text for a term: one string in double quotes, inner quotes doubled.
    static QString quotedQuery(const QString& loweredTerm);
    /// A longer term is looked up by its first this many characters, then checked
    /// whole against the copies (every query text stays bounded).
    static constexpr qsizetype kTermCap = 4096;

private:
    struct Database;
    std::unique_ptr<Database> m_db;
    std::array<QStringList, kMediaSearchFieldCount> m_lowered;
    std::array<MediaSearchWordIndex, kMediaSearchFieldCount> m_words;
};

} // namespace oryn
