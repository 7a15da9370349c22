/*
 * Turns a perception graph into ranked clip suggestions. Words are filtered into tokens, counted
 * per distinct text, weighted, matched to an asset and scored, and the best are returned. Both
 * public entry points share this path and differ only in the matcher they pass in, so a change to
 * the scoring affects them alike, while a change to one matcher must be mirrored in the other.
 */
#include "AI/Search/SmartBRoll.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/SmartDialogueRules.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace oryn::SmartBRoll {
namespace {

struct WordToken {
    QString text;
    qint64 frame = 0;
    double confidence = 0;
};

// One distinct keyword. The frame comes from its first token in list order, the confidence is the
// highest seen, and the weight is filled in only once the counts are complete.
struct KeywordStat {
    QString text;
    qsizetype count = 0;
    qint64 firstFrame = 0;
    double bestConfidence = 0;
    double weight = 0;
};

// Where a keyword's match is looked for: by the index, or by reading every asset.
struct AssetMatcher {
    // Both lookups give a position in the asset list passed to suggest(), or nothing. The lowest
    // matching position has to win, or the two matchers would suggest different clips.
    std::function<std::optional<qsizetype>(const QString&)> byName;
    std::function<std::optional<qsizetype>(const QString&)> byKeyword;
};

// Expects a keyword already in lower case. It fits in both directions: "beach" fits the entry
// "Sunny Beach", and "beaches" fits the entry "Beach". The empty entry is ruled out first because
// it lies inside every string.
bool keywordEntryFits(const QString& entry, const QString& keyword)
{
    const QString lowered = entry.toLower();
    return !lowered.isEmpty() && (lowered.contains(keyword) || keyword.contains(lowered));
}

QList<WordToken> tokensOf(const PerceptionGraph& graph)
{
    QList<WordToken> tokens;
    // The presence of transcript words alone decides the source: if the filters below reject them
    // all, the result is empty and the scenes are not read.
    if (!graph.transcriptWords.isEmpty()) {
        for (const TranscriptWord& word : graph.transcriptWords) {
            // Written as a negated comparison so that a NaN confidence is dropped too.
            if (!(double(word.confidence) >= 0.55))
                continue;
            const QString text = token(word.word);
            if (text.size() >= 4 && !isStopword(text))
                tokens.append({text, word.startFrame, double(word.confidence)});
        }
        return tokens;
    }
    for (const PerceptionScene& scene : graph.scenes) {
        const QString text = (scene.summary + u' ' + scene.mood.value_or(QString())).toLower();
        for (const QString& piece : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            const QString cleaned = token(piece);
            // Scene text has no confidence per word, so its tokens share a fixed 0.65 and the
            // start frame of their scene.
            if (cleaned.size() >= 4 && !isStopword(cleaned))
                tokens.append({cleaned, scene.startFrame, 0.65});
        }
    }
    return tokens;
}

QList<BRollSuggestion> suggest(const QList<MediaAsset>& assets, const std::optional<PerceptionGraph>& graph,
                               const BRollAnalysisSettings& settings, const AssetMatcher& matcher)
{
    if (!graph || settings.maxSuggestions <= 0)
        return {};
    const QList<WordToken> tokens = tokensOf(*graph);
    QList<KeywordStat> stats;
    // Maps a text to its position in the stats list. The positions hold only until the sort below,
    // and the map is not used after that.
    QHash<QString, qsizetype> at;
    for (const WordToken& t : tokens) {
        auto found = at.constFind(t.text);
        if (found == at.constEnd()) {
            at.insert(t.text, stats.size());
            stats.append({t.text, 1, t.frame, t.confidence, 0});
        } else {
            KeywordStat& stat = stats[*found];
            ++stat.count;
            stat.bestConfidence = std::max(stat.bestConfidence, t.confidence);
        }
    }
    // The weight is the count relative to the most frequent keyword, times the best confidence.
    // With counts 4 and 2 and confidences 0.9 and 0.8, the weights are 0.9 and 0.4.
    qsizetype maxCount = 1;
    for (const KeywordStat& stat : std::as_const(stats))
        maxCount = std::max(maxCount, stat.count);
    for (KeywordStat& stat : stats)
        stat.weight = double(stat.count) / double(maxCount) * stat.bestConfidence;
    // Stable: equal weights keep the order of first occurrence.
    std::stable_sort(stats.begin(), stats.end(),
                     [](const KeywordStat& a, const KeywordStat& b) { return a.weight > b.weight; });
    // Twice the wanted number is kept because the score below adds a match bonus that the weight
    // lacks, so a keyword further down can still overtake one above it.
    if (stats.size() > settings.maxSuggestions * 2)
        stats.resize(settings.maxSuggestions * 2);

    const double rate = settings.timelineRate ? std::max(*settings.timelineRate, 1.0) : 30.0;
    QList<BRollSuggestion> candidates;
    for (const KeywordStat& stat : std::as_const(stats)) {
        // A name match is worth more than a keyword match, so asset keywords are consulted only
        // when no name holds the text.
        std::optional<qsizetype> match = matcher.byName(stat.text);
        double bonus = match ? 0.3 : 0.0;
        if (!match) {
            match = matcher.byKeyword(stat.text);
            bonus = match ? 0.15 : 0.0;
        }
        BRollSuggestion s;
        s.id = newUuidString();
        s.keyword = stat.text;
        s.timelinePosition = double(stat.firstFrame) / rate;
        if (match)
            s.suggestedClip = assets.at(*match);
        // Half the top count already earns the full share. With count 2 of at most 8, confidence
        // 0.9 and a name match, the share is 0.5 and the score 0.1 + 0.45 + 0.3 = 0.85; without a
        // match it is 0.55, below the default minimum of 0.6.
        const double share = std::min(double(stat.count) / double(maxCount) * 2.0, 1.0);
        s.relevanceScore = std::min(share * 0.2 + stat.bestConfidence * 0.5 + bonus, 1.0);
        // Each occurrence adds 1.5 seconds within 3 to 6: one or two give 3, three give 4.5, four
        // or more give 6.
        s.insertDurationSeconds = std::min(std::max(double(stat.count) * 1.5, 3.0), 6.0);
        const QString quoted = u'"' + stat.text + u'"';
        if (match)
            s.reason = QStringLiteral("Transcript keyword ") + quoted + QStringLiteral(" -- matched clip \"")
                + s.suggestedClip->name + u'"';
        else if (stat.count == 1)
            s.reason = QStringLiteral("Keyword ") + quoted
                + QStringLiteral(" detected in transcript -- no matching clip in library");
        else
            s.reason = QStringLiteral("Keyword ") + quoted + QStringLiteral(" appears ") + QString::number(stat.count)
                + QStringLiteral("x in transcript -- no matching clip in library");
        candidates.append(s);
    }
    candidates.removeIf([&](const BRollSuggestion& s) { return !(s.relevanceScore >= settings.minimumScore); });
    // Equal scores keep the weight order from the first sort, so the cut below is repeatable.
    std::stable_sort(candidates.begin(), candidates.end(), [](const BRollSuggestion& a, const BRollSuggestion& b) {
        return a.relevanceScore > b.relevanceScore;
    });
    if (candidates.size() > settings.maxSuggestions)
        candidates.resize(settings.maxSuggestions);
    return candidates;
}

} // namespace

QString token(const QString& word)
{
    return SmartDialogueRules::normalized(word);
}

bool isStopword(const QString& token)
{
    // Built once, on the first call. The entries are lower case and the lookup is exact, so
    // callers pass text that has been through token().
    static const QSet<QString> stopwords = [] {
        QSet<QString> set;
        for (const char* w :
             {"the",  "a",     "an",    "is",   "are",  "was",   "were",  "be",    "been",   "being", "have",
              "has",  "had",   "do",    "does", "did",  "will",  "would", "could", "should", "may",   "might",
              "must", "shall", "to",    "of",   "in",   "on",    "at",    "for",   "with",   "by",    "from",
              "that", "this",  "it",    "he",   "she",  "they",  "we",    "you",   "i",      "and",   "or",
              "but",  "so",    "as",    "not",  "what", "which", "who",   "when",  "where",  "how",   "all",
              "just", "about", "also",  "very", "then", "than",  "if",    "can",   "get",    "got",   "one",
              "our",  "your",  "their", "its",  "my",   "his",   "her",   "into"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return stopwords.contains(token);
}

QList<BRollSuggestion> analyze(const MediaSearchCorpus& corpus, const BRollAnalysisSettings& settings)
{
    const MediaSearchIndex& index = corpus.index();
    AssetMatcher matcher;
    matcher.byName = [&](const QString& keyword) -> std::optional<qsizetype> {
        const QList<qsizetype> found = index.containing(MediaSearchField::assetName, keyword);
        return found.isEmpty() ? std::nullopt : std::optional<qsizetype>(found.first());
    };
    matcher.byKeyword = [&](const QString& keyword) -> std::optional<qsizetype> {
        // An entry holding the keyword lies inside the joined keyword text; an entry
        // inside the keyword is one of the keyword's own substrings.
        std::optional<qsizetype> best;
        // A hit in the joined text is confirmed against the single entries before it counts; the
        // first asset that passes ends the loop.
        for (const qsizetype i : index.containing(MediaSearchField::assetKeywords, keyword)) {
            const auto& entries = corpus.assets().at(i).assetKeywords;
            if (std::any_of(entries.begin(), entries.end(),
                            [&](const QString& k) { return keywordEntryFits(k, keyword); })) {
                best = i;
                break;
            }
        }
        // The lower position of the two directions wins, as in a plain walk over the assets: with
        // 7 from the loop and 3 from here, the answer is 3.
        if (const auto inside = corpus.firstAssetWithKeywordInside(keyword); inside && (!best || *inside < *best))
            best = inside;
        return best;
    };
    const std::optional<PerceptionGraph> graph =
        corpus.hasGraph() ? std::optional<PerceptionGraph>(corpus.graphForAnalysis()) : std::nullopt;
    return suggest(corpus.assets(), graph, settings, matcher);
}

QList<BRollSuggestion> scan(const QList<MediaAsset>& assets, const std::optional<PerceptionGraph>& graph,
                            const BRollAnalysisSettings& settings)
{
    AssetMatcher matcher;
    matcher.byName = [&](const QString& keyword) -> std::optional<qsizetype> {
        for (qsizetype i = 0; i < assets.size(); ++i)
            if (assets.at(i).name.toLower().contains(keyword))
                return i;
        return std::nullopt;
    };
    matcher.byKeyword = [&](const QString& keyword) -> std::optional<qsizetype> {
        // Assets form the outer loop, so an earlier asset wins whichever of its entries fits.
        for (qsizetype i = 0; i < assets.size(); ++i)
            for (const QString& k : assets.at(i).assetKeywords)
                if (keywordEntryFits(k, keyword))
                    return i;
        return std::nullopt;
    };
    return suggest(assets, graph, settings, matcher);
}

} // namespace oryn::SmartBRoll
