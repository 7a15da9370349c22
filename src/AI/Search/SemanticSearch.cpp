/*
 * Splits a query into lower-cased terms and scores transcript windows, scenes, markers and assets
 * by how many of those terms their texts hold. search() learns the matches from the corpus's
 * index, while scan() looks for them in each text itself. Both pass the matched terms to the same
 * hit builders, which apply the threshold and choose the context to show, and ranked() puts the
 * hits of all sources into one list by score. The terms must already be lower-cased, as terms()
 * returns them, because scan() compares them unchanged with lower-cased text.
 */
#include "AI/Search/SemanticSearch.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/MediaSearchWordIndex.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Uuid.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <vector>

namespace oryn::SemanticSearch {
namespace {

// Keeps query order and repeats a term that the query repeats, so its counts agree with those of
// FieldHits.
QStringList matchedTerms(const QString& loweredText, const QStringList& terms)
{
    QStringList matched;
    for (const QString& term : terms) {
        if (loweredText.contains(term))
            matched.append(term);
    }
    return matched;
}

SearchResult made(SearchSourceType type, QString clipName, const QStringList& matched, QString context,
                  std::optional<double> time, double score)
{
    SearchResult result;
    result.id = newUuidString();
    result.sourceType = type;
    result.clipName = std::move(clipName);
    result.matchText = matched.join(QStringLiteral(", "));
    result.context = std::move(context);
    result.timeSeconds = time;
    result.relevanceScore = score;
    result.matchTerms = matched;
    return result;
}

std::optional<SearchResult> windowHit(const TranscriptSearchWindow& window, const QStringList& matched,
                                      const QStringList& terms, double minRelevance)
{
    if (matched.isEmpty())
        return std::nullopt;
    // The share of matched terms weighs 0.7 and the window's confidence 0.3: one of two terms at
    // confidence 0.9 gives 0.35 + 0.27 = 0.62.
    const double score =
        std::min(double(matched.size()) / double(terms.size()) * 0.7 + window.meanConfidence * 0.3, 1.0);
    // Written as a negation so that a score that is not a number is dropped too, since every
    // comparison with it is false.
    if (!(score >= minRelevance))
        return std::nullopt;
    // The cut counts UTF-16 units and can fall inside a surrogate pair; the half left at the end
    // is then removed.
    QString snippet = window.text.left(80);
    if (snippet.size() == 80 && snippet.back().isHighSurrogate())
        snippet.chop(1);
    const QString context =
        snippet.isEmpty() ? QStringLiteral("(no text)") : QStringLiteral("\"...") + snippet + QStringLiteral("...\"");
    return made(SearchSourceType::transcript, QStringLiteral("Timeline Transcript"), matched, context,
                window.startSeconds, score);
}

std::optional<SearchResult> sceneHit(const PerceptionScene& scene, const QStringList& matched, const QStringList& terms,
                                     double fps, double minRelevance)
{
    if (matched.isEmpty())
        return std::nullopt;
    // A scene that holds every term reaches 0.8 at most, so a higher threshold excludes all
    // scenes.
    const double score = std::min(double(matched.size()) / double(terms.size()) * 0.8, 1.0);
    if (!(score >= minRelevance))
        return std::nullopt;
    // The mood stands in only for an empty summary, and the fixed text only when there is no mood
    // either.
    const QString context = !scene.summary.isEmpty() ? scene.summary
        : scene.mood                                 ? *scene.mood
                                                     : QStringLiteral("(no summary)");
    // Frames become seconds by dividing by the rate, which the caller must supply as non-zero.
    return made(SearchSourceType::chapterTitle, QStringLiteral("Scene"), matched, context,
                double(scene.startFrame) / fps, score);
}

std::optional<SearchResult> markerHit(const Marker& marker, const QStringList& matched, const QStringList& terms,
                                      double fps, double minRelevance)
{
    if (matched.isEmpty())
        return std::nullopt;
    // The ceiling here is 0.85, so with equal shares of matched terms a marker ranks just above a
    // scene.
    const double score = std::min(double(matched.size()) / double(terms.size()) * 0.85, 1.0);
    if (!(score >= minRelevance))
        return std::nullopt;
    // A note that is present is used as the context even when empty; the name replaces it only
    // when there is none.
    return made(SearchSourceType::markerNote, marker.name.isEmpty() ? QStringLiteral("Marker") : marker.name, matched,
                marker.note ? *marker.note : marker.name, double(marker.frame) / fps, score);
}

std::optional<SearchResult> assetHit(const MediaAsset& asset, const QStringList& nameHits,
                                     const QStringList& keywordHits, const QStringList& noteHits,
                                     const QStringList& terms, double minRelevance)
{
    if (nameHits.isEmpty() && keywordHits.isEmpty() && noteHits.isEmpty())
        return std::nullopt;
    // A term counts once for each field that holds it, and dividing by the weight of a full name
    // match scales the sum. With two terms, one of them found in both name and keywords, this is
    // (0.9 + 0.75) / 1.8, about 0.92; the cap at 1.0 matters when several fields match well.
    const double weighted =
        double(nameHits.size()) * 0.9 + double(keywordHits.size()) * 0.75 + double(noteHits.size()) * 0.65;
    if (!(std::min(weighted / (double(terms.size()) * 0.9), 1.0) >= minRelevance))
        return std::nullopt;
    // The same term may come from several fields, so it is listed once; the sort needed for that
    // puts the terms in code-unit order instead of query order.
    QStringList distinct = nameHits + keywordHits + noteHits;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const double score = std::min(weighted / (double(terms.size()) * 0.9), 1.0);
    SearchSourceType type = SearchSourceType::tag;
    QString context;
    // Notes take precedence over keywords and keywords over the name in choosing type and context,
    // though the score counts all three. A match in the name alone keeps the tag type and shows
    // the name.
    if (!noteHits.isEmpty()) {
        type = SearchSourceType::clipNote;
        context = asset.assetNotes ? *asset.assetNotes : asset.name;
    } else if (!keywordHits.isEmpty()) {
        context = QStringLiteral("Tags: ") + QStringList(asset.assetKeywords.mid(0, 4)).join(QStringLiteral(", "));
    } else {
        context = asset.name;
    }
    // An asset hit carries no time to jump to.
    return made(type, asset.name, distinct, context, std::nullopt, score);
}

/// The union of two ascending lists of positions, ascending.
QList<qsizetype> unionOf(const QList<qsizetype>& a, const QList<qsizetype>& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    QList<qsizetype> out;
    out.reserve(a.size() + b.size());
    // Both inputs must be ascending; a position present in both is written once.
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// Which texts of one field hold each term, from the index: every distinct term is
// looked up once per search. Its answer is an ascending list of positions, and the
// candidates are visited in rising order, so a text's matched terms are read by
// moving one cursor per term instead of searching the text again.
class FieldHits {
public:
    // Gives each distinct term a slot and each query term the number of its slot: "red", "car",
    // "red" makes two lookups and the slots 0, 1, 0.
    FieldHits(const MediaSearchIndex& index, MediaSearchField field, const QStringList& terms)
    {
        m_slotOf.reserve(size_t(terms.size()));
        for (const QString& term : terms) {
            const auto known = std::find(m_distinct.begin(), m_distinct.end(), term);
            // For a new term the search ends at the end of the list, which is exactly the index it
            // gets when appended below.
            m_slotOf.push_back(int(known - m_distinct.begin()));
            if (known != m_distinct.end())
                continue;
            m_distinct.append(term);
            m_lists.push_back(index.containing(field, term));
            m_candidates = unionOf(m_candidates, m_lists.back());
        }
        m_cursor.assign(m_lists.size(), 0);
        m_holds.assign(m_lists.size(), 0);
    }
    const QList<qsizetype>& candidates() const { return m_candidates; }
    /// Reads which terms text `position` holds; positions must come in rising order.
    void visit(qsizetype position)
    {
        // Cursors only move forward, so a whole pass costs no more than the lengths of the lists;
        // going back to a lower position would miss matches.
        for (size_t k = 0; k < m_lists.size(); ++k) {
            const QList<qsizetype>& list = m_lists[k];
            qsizetype& at = m_cursor[k];
            while (at < list.size() && list.at(at) < position)
                ++at;
            // A position outside this field's candidates is allowed and simply holds no term,
            // which the asset loop in search() depends on.
            m_holds[k] = at < list.size() && list.at(at) == position;
        }
    }
    /// How many of the terms (duplicates counted) the visited text holds.
    qsizetype count() const
    {
        qsizetype n = 0;
        for (const int slot : m_slotOf)
            n += m_holds[size_t(slot)] ? 1 : 0;
        return n;
    }
    /// The terms, in query order with duplicates, that the visited text holds.
    QStringList matched(const QStringList& terms) const
    {
        QStringList out;
        // Slots are paired with terms by index, so the list passed in must be the one given to the
        // constructor.
        for (size_t k = 0; k < m_slotOf.size(); ++k)
            if (m_holds[size_t(m_slotOf[k])])
                out.append(terms.at(qsizetype(k)));
        return out;
    }

private:
    QStringList m_distinct;
    std::vector<int> m_slotOf;
    std::vector<QList<qsizetype>> m_lists;
    std::vector<qsizetype> m_cursor;
    std::vector<char> m_holds;
    QList<qsizetype> m_candidates;
};

QList<SearchResult> ranked(QList<SearchResult> hits, double minRelevance)
{
    hits.removeIf([minRelevance](const SearchResult& r) { return !(r.relevanceScore >= minRelevance); });
    // Stability keeps equal scores in the order they were added: transcript, scenes, markers, then
    // assets, each by position.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SearchResult& a, const SearchResult& b) { return a.relevanceScore > b.relevanceScore; });
    return hits;
}

} // namespace

QStringList terms(const QString& query)
{
    QStringList found;
    // Working on code points makes a letter outside the basic plane count as one character in the
    // length check below, not two.
    const QList<uint> points = query.toLower().toUcs4();
    QString piece;
    qsizetype length = 0;
    const auto close = [&] {
        // Pieces of one character are dropped, so "a 4k clip" gives "4k" and "clip"; repeated
        // words are kept and count again in the scores.
        if (length >= 2 && found.size() < kTermLimit)
            found.append(piece);
        piece.clear();
        length = 0;
    };
    for (const uint c : points) {
        if (found.size() >= kTermLimit)
            break;
        if (MediaSearchWordIndex::isWordCharacter(char32_t(c))) {
            piece.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
            ++length;
        } else {
            close();
        }
    }
    // The last piece has no separator after it; the limit is checked inside close(), so this call
    // cannot exceed it.
    close();
    return found;
}

QList<SearchResult> search(const MediaSearchCorpus& corpus, const QStringList& terms, double minRelevance)
{
    QList<SearchResult> hits;
    if (terms.isEmpty())
        return hits;
    const MediaSearchIndex& index = corpus.index();
    const double fps = corpus.searchRate();
    if (corpus.hasGraph()) {
        FieldHits windows(index, MediaSearchField::transcriptWindow, terms);
        // A position in the index is also the position of the record in the corpus, here and in
        // the loops below, so the two must be kept in step.
        for (const qsizetype i : windows.candidates()) {
            windows.visit(i);
            if (auto hit = windowHit(corpus.windows().at(i), windows.matched(terms), terms, minRelevance))
                hits.append(*hit);
        }
        FieldHits scenes(index, MediaSearchField::sceneText, terms);
        for (const qsizetype i : scenes.candidates()) {
            scenes.visit(i);
            if (auto hit = sceneHit(corpus.scenes().at(i), scenes.matched(terms), terms, fps, minRelevance))
                hits.append(*hit);
        }
    }
    if (corpus.hasTimeline()) {
        FieldHits markers(index, MediaSearchField::markerText, terms);
        for (const qsizetype i : markers.candidates()) {
            markers.visit(i);
            if (auto hit = markerHit(corpus.markers().at(i), markers.matched(terms), terms, fps, minRelevance))
                hits.append(*hit);
        }
    }
    FieldHits names(index, MediaSearchField::assetName, terms);
    FieldHits keywords(index, MediaSearchField::assetKeywords, terms);
    FieldHits notes(index, MediaSearchField::assetNotes, terms);
    // An asset may match in one field only, so the candidates of all three are joined; the three
    // fields number the assets alike.
    const QList<qsizetype> assets = unionOf(unionOf(names.candidates(), keywords.candidates()), notes.candidates());
    const double most = double(terms.size()) * 0.9;
    for (const qsizetype i : assets) {
        // All three must visit each asset, even one that is not their candidate, or they would
        // still report the matches of an earlier asset.
        names.visit(i);
        keywords.visit(i);
        notes.visit(i);
        // Most candidates of a common term score below the threshold: their score
        // is known from the counts alone, before any list is made.
        const double weighted =
            double(names.count()) * 0.9 + double(keywords.count()) * 0.75 + double(notes.count()) * 0.65;
        // This must stay the same formula as in assetHit(), or assets that would pass there are
        // lost here.
        if (!(std::min(weighted / most, 1.0) >= minRelevance))
            continue;
        if (auto hit = assetHit(corpus.assets().at(i), names.matched(terms), keywords.matched(terms),
                                notes.matched(terms), terms, minRelevance))
            hits.append(*hit);
    }
    return ranked(std::move(hits), minRelevance);
}

QList<SearchResult> scan(const QList<MediaAsset>& assets, const std::optional<PerceptionGraph>& graph,
                         const std::optional<Timeline>& timeline, const QStringList& terms, double minRelevance)
{
    QList<SearchResult> hits;
    if (terms.isEmpty())
        return hits;
    // Without a timeline the rate is 30; a rate below 1, or one that is not a number, becomes 1,
    // so no division by zero can follow.
    const double fps = !timeline ? 30.0 : (timeline->frameRate >= 1 ? timeline->frameRate : 1.0);
    if (graph) {
        for (const TranscriptSearchWindow& window : MediaSearchCorpus::windowsOf(graph->transcriptWords, fps)) {
            if (auto hit = windowHit(window, matchedTerms(window.text.toLower(), terms), terms, minRelevance))
                hits.append(*hit);
        }
        for (const PerceptionScene& scene : graph->scenes) {
            if (auto hit = sceneHit(scene, matchedTerms(MediaSearchCorpus::sceneText(scene).toLower(), terms), terms,
                                    fps, minRelevance))
                hits.append(*hit);
        }
    }
    if (timeline) {
        for (const Marker& marker : timeline->markers) {
            if (auto hit = markerHit(marker, matchedTerms(MediaSearchCorpus::markerText(marker).toLower(), terms),
                                     terms, fps, minRelevance))
                hits.append(*hit);
        }
    }
    for (const MediaAsset& asset : assets) {
        // Absent notes are searched as an empty text, which holds none of the terms that terms()
        // produces.
        if (auto hit =
                assetHit(asset, matchedTerms(asset.name.toLower(), terms),
                         matchedTerms(MediaSearchCorpus::keywordText(asset).toLower(), terms),
                         matchedTerms(asset.assetNotes.value_or(QString()).toLower(), terms), terms, minRelevance))
            hits.append(*hit);
    }
    return ranked(std::move(hits), minRelevance);
}

} // namespace oryn::SemanticSearch
