/*
 * Finds the texts of a list that contain a term by cutting each text into words and keeping the
 * suffixes of those words in sorted order. A text enters through setTexts or setText, becomes a
 * list of word ids, and its position is recorded under each id. New words wait in a pending list
 * until sortPending merges their suffixes in, so a query reads both the sorted range and the
 * pending words before joining their positions. A word id is an index into the word table and
 * stays valid until setTexts rebuilds everything.
 */
#include "AI/Search/MediaSearchWordIndex.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <string_view>

namespace oryn {
namespace {

// Words added one at a time wait here until this many make a sort pay.
constexpr size_t kPendingLimit = 256;
// A rebuild is not worth it for fewer unused words than this.
constexpr qsizetype kWasteFloor = 4096;

// The view shares the text's memory and compares by code unit value, the one order that both
// sorting and lookup must use.
std::u16string_view units(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

// Calls `word(from, length)` for every maximal run of word characters in `text`.
template <class F>
void forEachWord(QStringView text, F word)
{
    // -1 means that no word is open.
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        const bool inWord = MediaSearchWordIndex::isWordCharacter(c);
        if (inWord && start < 0)
            start = i;
        else if (!inWord && start >= 0) {
            word(start, i - start);
            start = -1;
        }
        i += width;
    }
    // A word that reaches the end of the text meets no closing character, so it is reported here.
    if (start >= 0)
        word(start, text.size() - start);
}

} // namespace

bool MediaSearchWordIndex::isWordCharacter(char32_t c)
{
    // A lone surrogate is a surrogate category, never a letter.
    if (QChar::isLetterOrNumber(c))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

bool MediaSearchWordIndex::answers(QStringView loweredTerm)
{
    if (loweredTerm.isEmpty())
        return false;
    bool whole = true;
    qsizetype words = 0;
    // A term passes only as one word that covers it entirely: "ab" gives one word of length 2 and
    // passes, "ab-" gives the same word against a size of 3 and fails, "a-b" gives two words and
    // fails.
    forEachWord(loweredTerm, [&](qsizetype from, qsizetype length) {
        ++words;
        whole = from == 0 && length == loweredTerm.size();
    });
    return words == 1 && whole;
}

QStringView MediaSearchWordIndex::suffixText(const Suffix& s) const
{
    return QStringView(m_words[size_t(s.word)].text).mid(s.offset);
}

int MediaSearchWordIndex::wordId(QStringView word)
{
    // Looked up through a view of the caller's text; only a new word is copied.
    QString probe;
    // The probe borrows the caller's characters without owning them, so it serves for this lookup
    // only; the stored key is a real copy.
    probe.setRawData(reinterpret_cast<const QChar*>(word.utf16()), word.size());
    const auto found = m_ids.constFind(probe);
    if (found != m_ids.constEnd())
        return *found;
    const QString key = word.toString();
    // The id is the word's index in m_words, so the hash entry and the push below must stay
    // together.
    const int id = int(m_words.size());
    m_ids.insert(key, id);
    m_words.push_back({key, {}, false});
    m_pending.push_back(id);
    return id;
}

std::vector<int> MediaSearchWordIndex::wordsOf(QStringView lowered)
{
    std::vector<int> ids;
    forEachWord(lowered, [&](qsizetype from, qsizetype length) { ids.push_back(wordId(lowered.mid(from, length))); });
    // Ascending ids without duplicates are what the set differences in setText rely on.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void MediaSearchWordIndex::add(qsizetype position, const std::vector<int>& words)
{
    for (const int id : words) {
        Word& word = m_words[size_t(id)];
        // A word that comes back still has its id and its suffixes, so only the flag and the
        // counter need to change.
        if (word.unused) {
            word.unused = false;
            --m_emptyWords;
        }
        std::vector<qsizetype>& positions = word.positions;
        // Texts are mostly added in rising order: then this is an append.
        const auto at = std::lower_bound(positions.begin(), positions.end(), position);
        if (at == positions.end() || *at != position)
            positions.insert(at, position);
    }
}

void MediaSearchWordIndex::remove(qsizetype position, const std::vector<int>& words)
{
    for (const int id : words) {
        Word& word = m_words[size_t(id)];
        const auto at = std::lower_bound(word.positions.begin(), word.positions.end(), position);
        if (at != word.positions.end() && *at == position) {
            word.positions.erase(at);
            // The word keeps its place in m_words and its suffixes stay sorted; a query that meets
            // it simply adds no positions.
            if (word.positions.empty()) {
                word.unused = true;
                ++m_emptyWords;
            }
        }
    }
}

void MediaSearchWordIndex::sortPending()
{
    // Sorted by their first four code units packed in one number, most suffixes are
    // ordered without reading their text (words hold no NUL, so a short suffix's
    // zero padding orders it before the longer ones it starts).
    struct Keyed {
        quint64 key = 0;
        Suffix suffix;
    };
    std::vector<Keyed> added;
    for (const int id : m_pending) {
        const QString& text = m_words[size_t(id)].text;
        for (int offset = 0; offset < int(text.size()); ++offset) {
            quint64 key = 0;
            // "ab" packs to 0x0061006200000000 and "abc" to 0x0061006200630000, so the shorter one
            // comes first.
            for (int k = 0; k < 4; ++k)
                key = (key << 16) | (offset + k < text.size() ? text.at(offset + k).unicode() : 0u);
            added.push_back({key, {id, offset}});
        }
    }
    m_pending.clear();
    std::sort(added.begin(), added.end(), [this](const Keyed& a, const Keyed& b) {
        if (a.key != b.key)
            return a.key < b.key;
        // Equal keys say nothing beyond the fourth unit, so the full suffixes decide.
        return units(suffixText(a.suffix)) < units(suffixText(b.suffix));
    });
    const auto before = [this](const Suffix& a, const Suffix& b) {
        return units(suffixText(a)) < units(suffixText(b));
    };
    std::vector<Suffix> merged;
    merged.reserve(m_sorted.size() + added.size());
    auto next = m_sorted.begin();
    // Both lists are sorted, so each search can start where the last one stopped, and the old
    // suffixes in between are copied over as one block.
    for (const Keyed& k : added) {
        const auto upTo = std::upper_bound(next, m_sorted.end(), k.suffix, before);
        merged.insert(merged.end(), next, upTo);
        merged.push_back(k.suffix);
        next = upTo;
    }
    merged.insert(merged.end(), next, m_sorted.end());
    m_sorted = std::move(merged);
}

void MediaSearchWordIndex::setTexts(const QStringList& lowered)
{
    m_ids.clear();
    m_words.clear();
    m_wordsAt.clear();
    m_sorted.clear();
    m_pending.clear();
    m_emptyWords = 0;
    m_wordsAt.reserve(size_t(lowered.size()));
    for (qsizetype i = 0; i < lowered.size(); ++i) {
        m_wordsAt.push_back(wordsOf(lowered.at(i)));
        add(i, m_wordsAt.back());
    }
    // Sorts whatever the number of pending words, so a rebuilt index starts with none waiting.
    sortPending();
}

void MediaSearchWordIndex::setText(qsizetype position, QStringView lowered)
{
    // A position past the next free one is ignored, since it would leave a gap in m_wordsAt.
    if (position < 0 || position > qsizetype(m_wordsAt.size()))
        return;
    if (position == qsizetype(m_wordsAt.size()))
        m_wordsAt.emplace_back();
    std::vector<int> now = wordsOf(lowered);
    std::vector<int>& was = m_wordsAt[size_t(position)];
    std::vector<int> gone;
    std::vector<int> came;
    // Only the differences touch the position lists: going from words {1, 4, 7} to {4, 9} removes
    // the position from 1 and 7 and adds it to 9.
    std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(came));
    remove(position, gone);
    add(position, came);
    was = std::move(now);
    if (m_pending.size() >= kPendingLimit)
        sortPending();
}

void MediaSearchWordIndex::truncate(qsizetype count)
{
    // Texts leave from the back, so the remaining positions keep their numbers; a negative count
    // empties the list.
    while (qsizetype(m_wordsAt.size()) > std::max<qsizetype>(count, 0)) {
        remove(qsizetype(m_wordsAt.size()) - 1, m_wordsAt.back());
        m_wordsAt.pop_back();
    }
}

bool MediaSearchWordIndex::wasteful() const
{
    // With 5000 unused words out of 9000 this is true, as 4000 are still used; out of 10000 it is
    // false, as the halves are equal.
    return m_emptyWords > kWasteFloor && m_emptyWords > qsizetype(m_words.size()) - m_emptyWords;
}

QList<qsizetype> MediaSearchWordIndex::containing(QStringView loweredTerm) const
{
    const std::u16string_view term = units(loweredTerm);
    // Cutting each suffix to the term's length makes all those that start with the term compare
    // equal to it. For "an", the suffixes "ana" and "anana" of "banana" both become "an" and form
    // the range.
    const auto head = [&](const Suffix& s) { return units(suffixText(s)).substr(0, term.size()); };
    const auto first = std::lower_bound(m_sorted.begin(), m_sorted.end(), term,
                                        [&](const Suffix& s, std::u16string_view t) { return head(s) < t; });
    const auto last = std::upper_bound(first, m_sorted.end(), term,
                                       [&](std::u16string_view t, const Suffix& s) { return t < head(s); });
    std::vector<int> words;
    for (auto it = first; it != last; ++it)
        words.push_back(it->word);
    for (const int id : m_pending)
        if (units(m_words[size_t(id)].text).find(term) != std::u16string_view::npos)
            words.push_back(id);
    // One word can match at several offsets, as "banana" does for "an"; duplicates would hide the
    // single-word case and inflate the total.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    if (words.size() == 1) {
        const std::vector<qsizetype>& positions = m_words[size_t(words.front())].positions;
        return QList<qsizetype>(positions.begin(), positions.end());
    }
    size_t total = 0;
    for (const int id : words)
        total += m_words[size_t(id)].positions.size();
    QList<qsizetype> found;
    found.reserve(qsizetype(std::min(total, m_wordsAt.size())));
    // Sorting is chosen only when the positions, counted per word, are under an eighth of the
    // texts: for 1000 texts, up to 124 positions.
    if (total * 8 < m_wordsAt.size()) {
        for (const int id : words) {
            const std::vector<qsizetype>& positions = m_words[size_t(id)].positions;
            found.append(QList<qsizetype>(positions.begin(), positions.end()));
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }
    // Many words of a short term cover much of the list: one bit per text orders
    // them without a sort.
    std::vector<quint64> bits((m_wordsAt.size() + 63) / 64, 0);
    for (const int id : words)
        for (const qsizetype p : m_words[size_t(id)].positions)
            bits[size_t(p) / 64] |= quint64(1) << (size_t(p) % 64);
    // Clearing the lowest set bit on each turn yields ascending positions: bit 5 of element 2 is
    // position 133.
    for (size_t w = 0; w < bits.size(); ++w)
        for (quint64 b = bits[w]; b != 0; b &= b - 1)
            found.append(qsizetype(w * 64 + size_t(std::countr_zero(b))));
    return found;
}

} // namespace oryn
