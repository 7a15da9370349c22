#include "AI/Search/SemanticSearch.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "Core/Models/PerceptionGraph.h"
#include "Core/Models/Timeline.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn::SemanticSearch {
namespace {

bool isTermCharacter(char32_t c)
{
    if (QChar::isLetterOrNumber(c))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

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

std::optional<SearchResult> windowHit(const TranscriptSearchWindow& window, const QString& lowered,
                                      const QStringList& terms)
{
    const QStringList matched = matchedTerms(lowered, terms);
    if (matched.isEmpty())
        return std::nullopt;
    const double score =
        std::min(double(matched.size()) / double(terms.size()) * 0.7 + window.meanConfidence * 0.3, 1.0);
    QString snippet = window.text.left(80);
    if (snippet.size() == 80 && snippet.back().isHighSurrogate())
        snippet.chop(1);
    const QString context =
        snippet.isEmpty() ? QStringLiteral("(no text)") : QStringLiteral("\"...") + snippet + QStringLiteral("...\"");
    return made(SearchSourceType::transcript, QStringLiteral("Timeline Transcript"), matched, context,
                window.startSeconds, score);
}

std::optional<SearchResult> sceneHit(const PerceptionScene& scene, const QString& lowered, const QStringList& terms,
                                     double fps)
{
    const QStringList matched = matchedTerms(lowered, terms);
    if (matched.isEmpty())
        return std::nullopt;
    const double score = std::min(double(matched.size()) / double(terms.size()) * 0.8, 1.0);
    const QString context = !scene.summary.isEmpty() ? scene.summary
        : scene.mood                                 ? *scene.mood
                                                     : QStringLiteral("(no summary)");
    return made(SearchSourceType::chapterTitle, QStringLiteral("Scene"), matched, context,
                double(scene.startFrame) / fps, score);
}

std::optional<SearchResult> markerHit(const Marker& marker, const QString& lowered, const QStringList& terms,
                                      double fps)
{
    const QStringList matched = matchedTerms(lowered, terms);
    if (matched.isEmpty())
        return std::nullopt;
    const double score = std::min(double(matched.size()) / double(terms.size()) * 0.85, 1.0);
    return made(SearchSourceType::markerNote, marker.name.isEmpty() ? QStringLiteral("Marker") : marker.name, matched,
                marker.note ? *marker.note : marker.name, double(marker.frame) / fps, score);
}

std::optional<SearchResult> assetHit(const MediaAsset& asset, const QString& name, const QString& keywords,
                                     const QString& notes, const QStringList& terms)
{
    const QStringList nameHits = matchedTerms(name, terms);
    const QStringList keywordHits = matchedTerms(keywords, terms);
    const QStringList noteHits = matchedTerms(notes, terms);
    QStringList distinct = nameHits + keywordHits + noteHits;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.isEmpty())
        return std::nullopt;
    const double weighted =
        double(nameHits.size()) * 0.9 + double(keywordHits.size()) * 0.75 + double(noteHits.size()) * 0.65;
    const double score = std::min(weighted / (double(terms.size()) * 0.9), 1.0);
    SearchSourceType type = SearchSourceType::tag;
    QString context;
    if (!noteHits.isEmpty()) {
        type = SearchSourceType::clipNote;
        context = asset.assetNotes ? *asset.assetNotes : asset.name;
    } else if (!keywordHits.isEmpty()) {
        context = QStringLiteral("Tags: ") + QStringList(asset.assetKeywords.mid(0, 4)).join(QStringLiteral(", "));
    } else {
        context = asset.name;
    }
    return made(type, asset.name, distinct, context, std::nullopt, score);
}

QList<SearchResult> ranked(QList<SearchResult> hits, double minRelevance)
{
    hits.removeIf([minRelevance](const SearchResult& r) { return !(r.relevanceScore >= minRelevance); });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SearchResult& a, const SearchResult& b) { return a.relevanceScore > b.relevanceScore; });
    return hits;
}

} // namespace

QStringList terms(const QString& query)
{
    QStringList found;
    const QList<uint> points = query.toLower().toUcs4();
    QString piece;
    qsizetype length = 0;
    const auto close = [&] {
        if (length >= 2 && found.size() < kTermLimit)
            found.append(piece);
        piece.clear();
        length = 0;
    };
    for (const uint c : points) {
        if (found.size() >= kTermLimit)
            break;
        if (isTermCharacter(char32_t(c))) {
            piece.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
            ++length;
        } else {
            close();
        }
    }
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
        for (const qsizetype i : index.containingAny(MediaSearchField::transcriptWindow, terms)) {
            if (auto hit =
                    windowHit(corpus.windows().at(i), index.lowered(MediaSearchField::transcriptWindow, i), terms))
                hits.append(*hit);
        }
        for (const qsizetype i : index.containingAny(MediaSearchField::sceneText, terms)) {
            if (auto hit = sceneHit(corpus.scenes().at(i), index.lowered(MediaSearchField::sceneText, i), terms, fps))
                hits.append(*hit);
        }
    }
    if (corpus.hasTimeline()) {
        for (const qsizetype i : index.containingAny(MediaSearchField::markerText, terms)) {
            if (auto hit =
                    markerHit(corpus.markers().at(i), index.lowered(MediaSearchField::markerText, i), terms, fps))
                hits.append(*hit);
        }
    }
    QList<qsizetype> assets = index.containingAny(MediaSearchField::assetName, terms)
        + index.containingAny(MediaSearchField::assetKeywords, terms)
        + index.containingAny(MediaSearchField::assetNotes, terms);
    std::sort(assets.begin(), assets.end());
    assets.erase(std::unique(assets.begin(), assets.end()), assets.end());
    for (const qsizetype i : std::as_const(assets)) {
        if (auto hit = assetHit(corpus.assets().at(i), index.lowered(MediaSearchField::assetName, i),
                                index.lowered(MediaSearchField::assetKeywords, i),
                                index.lowered(MediaSearchField::assetNotes, i), terms))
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
    const double fps = !timeline ? 30.0 : (timeline->frameRate >= 1 ? timeline->frameRate : 1.0);
    if (graph) {
        for (const TranscriptSearchWindow& window : MediaSearchCorpus::windowsOf(graph->transcriptWords, fps)) {
            if (auto hit = windowHit(window, window.text.toLower(), terms))
                hits.append(*hit);
        }
        for (const PerceptionScene& scene : graph->scenes) {
            if (auto hit = sceneHit(scene, MediaSearchCorpus::sceneText(scene).toLower(), terms, fps))
                hits.append(*hit);
        }
    }
    if (timeline) {
        for (const Marker& marker : timeline->markers) {
            if (auto hit = markerHit(marker, MediaSearchCorpus::markerText(marker).toLower(), terms, fps))
                hits.append(*hit);
        }
    }
    for (const MediaAsset& asset : assets) {
        if (auto hit = assetHit(asset, asset.name.toLower(), MediaSearchCorpus::keywordText(asset).toLower(),
                                asset.assetNotes.value_or(QString()).toLower(), terms))
            hits.append(*hit);
    }
    return ranked(std::move(hits), minRelevance);
}

} // namespace oryn::SemanticSearch
