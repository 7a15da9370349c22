#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace oryn {

/// The words of one list of lower-cased texts, for terms made of word characters
/// only (letters, digits and marks, as the semantic search splits a query).
///
/// Such a term can only occur inside one word of a text (a maximal run of word
/// characters), so the texts holding it are the texts holding a word that contains
/// it. Each distinct word keeps the ascending positions of the texts that hold it,
/// and the suffixes of every word are kept sorted: the words containing a term are
/// one range of suffixes that start with it, found by two binary searches. Words
/// added since the last sort are few and read one by one until they are merged in.
///
/// The answers are exact (no candidate needs checking against the text), and equal
/// `QString::contains` over the lower-cased texts for every term `answers()` accepts.
/// Not thread-safe; owned by a MediaSearchIndex.
class MediaSearchWordIndex {
public:
    /// A letter, digit or mark: what a word (and a term of the semantic search) is made of.
    static bool isWordCharacter(char32_t c);
    /// Whether `loweredTerm` is not empty and made of whole word characters only
    /// (no lone surrogate).
    static bool answers(QStringView loweredTerm);

    /// Replaces every text (position i holds `lowered[i]`).
    void setTexts(const QStringList& lowered);
    /// Replaces the text at `position` (appends when it is the next position).
    void setText(qsizetype position, QStringView lowered);
    /// Drops the texts from `count` on.
    void truncate(qsizetype count);
    /// Whether words no text holds any more outnumber the rest, so a rebuild pays.
    bool wasteful() const;

    /// Positions, ascending, whose text contains `loweredTerm` (which `answers()` accepts).
    QList<qsizetype> containing(QStringView loweredTerm) const;

private:
    struct Word {
        QString text;
        /// The positions of the texts holding this word, ascending.
        std::vector<qsizetype> positions;
        /// No text holds it any more (it held one once).
        bool unused = false;
    };
    struct Suffix {
        int word = 0;
        int offset = 0;
    };

    QStringView suffixText(const Suffix& s) const;
    int wordId(QStringView word);
    /// The distinct word ids of one text, ascending.
    std::vector<int> wordsOf(QStringView lowered);
    void add(qsizetype position, const std::vector<int>& words);
    void remove(qsizetype position, const std::vector<int>& words);
    void sortPending();

    QHash<QString, int> m_ids;
    std::vector<Word> m_words;
    /// The distinct word ids of each text, ascending.
    std::vector<std::vector<int>> m_wordsAt;
    /// Every suffix of the words not pending, in code-unit order.
    std::vector<Suffix> m_sorted;
    /// Words whose suffixes are not sorted in yet.
    std::vector<int> m_pending;
    qsizetype m_emptyWords = 0;
};

} // namespace oryn
