/*
 * Checks how spoken keywords become suggestions for extra footage. SmartBRoll::scan gathers the
 * transcript's words into keywords, scores them by frequency, confidence and a matching asset, and
 * gives each suggestion a position, a duration and a reason. The helper open() switches the score
 * limit off, so that a test can look at one rule at a time. The last test runs analyze() on a
 * MediaSearchCorpus and expects what scan() gives for the same data.
 */
#include "AI/Search/SmartBRoll.h"
#include "AI/Search/MediaSearchCorpus.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace oryn {
namespace {

using SmartBRoll::BRollAnalysisSettings;

// The default confidence of 0.9 clears the 0.55 limit for keywords and adds 0.45 to the score,
// which the score tests build on.
TranscriptWord spoken(const char* text, qint64 frame, float confidence = 0.9f)
{
    TranscriptWord w;
    w.word = QString::fromUtf8(text);
    w.startFrame = frame;
    w.endFrame = frame + 5;
    w.confidence = confidence;
    return w;
}

MediaAsset asset(const char* name, QList<QString> keywords = {})
{
    MediaAsset a;
    a.id = QString::fromUtf8(name);
    a.name = QString::fromUtf8(name);
    a.assetKeywords = std::move(keywords);
    return a;
}

PerceptionGraph graphOf(QList<TranscriptWord> words)
{
    PerceptionGraph g;
    g.transcriptWords = std::move(words);
    return g;
}

// A minimum of 0 lets weak keywords through. The number of suggestions keeps its default limit,
// which shows as 10 in the test with 40 words.
BRollAnalysisSettings open(double rate = 30)
{
    BRollAnalysisSettings s;
    s.minimumScore = 0;
    s.timelineRate = rate;
    return s;
}

// Returns a pointer into the caller's list, so the list has to outlive it; on a temporary list the
// result is good for use within the same expression and no longer. Null means the keyword was not
// suggested.
const BRollSuggestion* find(const QList<BRollSuggestion>& list, const char* keyword)
{
    for (const BRollSuggestion& s : list)
        if (s.keyword == QString::fromUtf8(keyword))
            return &s;
    return nullptr;
}

TEST(SmartBRoll, TokensAreLowerCasedTrimmedAndFiltered)
{
    struct Case {
        const char* word;
        float confidence;
        bool counts;
    };
    // Four letters are enough, three are not. "would" and "Should" are long enough but excluded as
    // words, whatever their case. The confidence limit includes its own value: 0.55 counts, 0.54
    // does not.
    const Case cases[] = {
        {"Ocean,", 0.9f, true}, {"(ocean)", 0.9f, true}, {"cats", 0.9f, true},    {"cat", 0.9f, false},
        {"would", 0.9f, false}, {"Should", 0.9f, false}, {"ocean", 0.54f, false}, {"ocean", 0.55f, true},
    };
    for (const Case& c : cases) {
        const auto found = SmartBRoll::scan({}, graphOf({spoken(c.word, 0, c.confidence)}), open());
        EXPECT_EQ(found.size(), c.counts ? 1 : 0) << c.word << " " << c.confidence;
    }
    EXPECT_EQ(SmartBRoll::token(QStringLiteral("Ocean,")), QStringLiteral("ocean"));
    // Punctuation is trimmed at the ends, so the apostrophe inside the word stays.
    EXPECT_EQ(SmartBRoll::token(QStringLiteral("you're!")), QStringLiteral("you're"));
}

TEST(SmartBRoll, ScenesAreReadOnlyWithoutTranscriptWords)
{
    PerceptionGraph withScenes;
    withScenes.scenes = {PerceptionScene{{}, 90, 120, QStringLiteral("Sunny beach, waves"), QStringLiteral("calm")}};
    const auto fromScenes = SmartBRoll::scan({}, withScenes, open());
    ASSERT_NE(find(fromScenes, "beach"), nullptr);
    EXPECT_DOUBLE_EQ(find(fromScenes, "beach")->timelinePosition, 3.0);
    // The one word is too uncertain to become a keyword, yet its presence keeps the scenes from
    // being read. What decides is whether there are words, not whether they are usable.
    PerceptionGraph quiet = withScenes;
    quiet.transcriptWords = {spoken("mumble", 0, 0.1f)};
    EXPECT_TRUE(SmartBRoll::scan({}, quiet, open()).isEmpty());
}

TEST(SmartBRoll, CountsGiveTimesDurationsAndReasons)
{
    const auto found =
        SmartBRoll::scan({},
                         graphOf({spoken("ocean", 90), spoken("ocean", 200), spoken("ocean", 300), spoken("forest", 10),
                                  spoken("desert", 20), spoken("desert", 40), spoken("river", 1), spoken("river", 2),
                                  spoken("river", 3), spoken("river", 4)}),
                         open());
    struct Case {
        const char* keyword;
        double position;
        double duration;
        const char* reason;
    };
    // The position is the first occurrence divided by the rate: 90 / 30 = 3.0 for ocean. The
    // durations fit 1.5 s per occurrence with a floor of 3 s: three give 4.5 and four give 6.0,
    // while one and two both give 3.0. The reason states a count from two occurrences on.
    const Case cases[] = {
        {"ocean", 3.0, 4.5, "Keyword \"ocean\" appears 3x in transcript -- no matching clip in library"},
        {"forest", 10.0 / 30, 3.0, "Keyword \"forest\" detected in transcript -- no matching clip in library"},
        {"desert", 20.0 / 30, 3.0, "Keyword \"desert\" appears 2x in transcript -- no matching clip in library"},
        {"river", 1.0 / 30, 6.0, "Keyword \"river\" appears 4x in transcript -- no matching clip in library"},
    };
    for (const Case& c : cases) {
        const BRollSuggestion* s = find(found, c.keyword);
        ASSERT_NE(s, nullptr) << c.keyword;
        EXPECT_DOUBLE_EQ(s->timelinePosition, c.position) << c.keyword;
        EXPECT_DOUBLE_EQ(s->insertDurationSeconds, c.duration) << c.keyword;
        EXPECT_EQ(s->reason, QString::fromUtf8(c.reason));
    }
}

TEST(SmartBRoll, MatchesAndTheirBonuses)
{
    struct Case {
        const char* name;
        QList<MediaAsset> assets;
        const char* matched;
        double bonus;
    };
    // A name match in a later asset beats a keyword match in an earlier one, so "beach house" wins
    // over "K". Between two name matches the earlier asset is taken.
    const Case cases[] = {
        {"name", {asset("Beach_Sunset")}, "Beach_Sunset", 0.3},
        {"first of two names", {asset("Beach A"), asset("Beach B")}, "Beach A", 0.3},
        {"keyword holds it", {asset("Clip", {QStringLiteral("beaches")})}, "Clip", 0.15},
        {"keyword any case", {asset("Clip", {QStringLiteral("Beach")})}, "Clip", 0.15},
        {"name wins over an earlier keyword",
         {asset("K", {QStringLiteral("beach")}), asset("beach house")},
         "beach house",
         0.3},
        {"no match", {asset("Forest")}, nullptr, 0.0},
    };
    for (const Case& c : cases) {
        const auto found = SmartBRoll::scan(c.assets, graphOf({spoken("beach", 0, 0.9f)}), open());
        ASSERT_EQ(found.size(), 1) << c.name;
        const BRollSuggestion& s = found.first();
        if (c.matched) {
            ASSERT_TRUE(s.suggestedClip) << c.name;
            EXPECT_EQ(s.suggestedClip->name, QString::fromUtf8(c.matched)) << c.name;
            EXPECT_EQ(s.reason,
                      QStringLiteral("Transcript keyword \"beach\" -- matched clip \"") + s.suggestedClip->name + u'"');
        } else {
            EXPECT_FALSE(s.suggestedClip) << c.name;
        }
        // A lone word has 0.2 for frequency and 0.45 for confidence; a name lifts that to 0.95, a
        // keyword to 0.8. The tolerance is needed because the confidence is a float, and 0.9f is
        // not exactly 0.9.
        EXPECT_NEAR(s.relevanceScore, std::min(0.2 + 0.45 + c.bonus, 1.0), 1e-6) << c.name;
    }
    // The asset keyword "sea" lies inside the keyword "seaside".
    const auto inside =
        SmartBRoll::scan({asset("Clip", {QStringLiteral("sea")})}, graphOf({spoken("seaside", 0)}), open());
    ASSERT_EQ(inside.size(), 1);
    EXPECT_TRUE(inside.first().suggestedClip);
}

TEST(SmartBRoll, ThresholdLimitsAndOrder)
{
    // Heard once of a top count of 4, confidence 0.9: 0.55 without a match, 0.85 with a name.
    QList<TranscriptWord> words{spoken("river", 0), spoken("river", 1), spoken("river", 2), spoken("river", 3),
                                spoken("lonely", 4)};
    // The default minimum lies between the two scores, so the same word is dropped at 0.55 and
    // kept at 0.85.
    BRollAnalysisSettings defaults;
    defaults.timelineRate = 30;
    EXPECT_EQ(find(SmartBRoll::scan({}, graphOf(words), defaults), "lonely"), nullptr);
    const auto matched = SmartBRoll::scan({asset("lonely road")}, graphOf(words), defaults);
    ASSERT_NE(find(matched, "lonely"), nullptr);
    EXPECT_NEAR(find(matched, "lonely")->relevanceScore, 0.85, 1e-6);

    QList<TranscriptWord> many;
    // Padding to two digits gives 40 distinct keywords of equal length and weight, so the limit
    // and the order of occurrence decide which remain.
    for (int i = 0; i < 40; ++i)
        many.append(spoken(qPrintable(QStringLiteral("word%1").arg(i, 2, 10, QChar(u'0'))), i));
    BRollAnalysisSettings s = open();
    EXPECT_EQ(SmartBRoll::scan({}, graphOf(many), s).size(), 10);
    // Zero means no suggestions, not an unlimited number.
    s.maxSuggestions = 0;
    EXPECT_TRUE(SmartBRoll::scan({}, graphOf(many), s).isEmpty());
    // Equal weights keep the order of first occurrence, every run.
    s.maxSuggestions = 10;
    const auto first = SmartBRoll::scan({}, graphOf(many), s);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(first.at(i).keyword, QStringLiteral("word%1").arg(i, 2, 10, QChar(u'0')));
}

TEST(SmartBRoll, PositionsDivideByTheTimelinesOwnRate)
{
    // Frame 250 is 10 s at 25 fps, about 8.33 s at 30 and 4.17 s at 60. The cast below cuts
    // decimals off, so a product that fell just short of 250 would show as 249.
    for (const double rate : {25.0, 30.0, 60.0}) {
        const auto found = SmartBRoll::scan({}, graphOf({spoken("ocean", 250)}), open(rate));
        ASSERT_EQ(found.size(), 1);
        // The insert handler multiplies by the same rate: it lands on frame 250.
        EXPECT_EQ(qint64(found.first().timelinePosition * rate), 250) << rate;
    }
    BRollAnalysisSettings none = open();
    // Without a rate, frames are divided by 30: 90 / 30 = 3.0.
    none.timelineRate.reset();
    EXPECT_DOUBLE_EQ(SmartBRoll::scan({}, graphOf({spoken("ocean", 90)}), none).first().timelinePosition, 3.0);
}

TEST(SmartBRoll, IndexedAnalysisEqualsTheScan)
{
    // The fixed seed lets a failure be repeated.
    QRandomGenerator random(102);
    // Holds words whose case mapping can change their length, through İ and ß, and one with quote
    // marks, where an index could part from a plain comparison.
    const QStringList vocabulary{QStringLiteral("ocean"),    QStringLiteral("Seaside"),   QStringLiteral("beach"),
                                 QStringLiteral("İstanbul"), QStringLiteral("straße"),    QStringLiteral("sunset"),
                                 QStringLiteral("forest"),   QStringLiteral("\"quote\""), QStringLiteral("skyline"),
                                 QStringLiteral("interview")};
    QList<MediaAsset> assets;
    for (int i = 0; i < 60; ++i) {
        MediaAsset a;
        a.id = QString::number(i);
        a.name = vocabulary.at(random.bounded(vocabulary.size())) + QString::number(i);
        // Keywords are cut to two to six characters, so that they can lie inside a spoken word
        // without equalling it.
        for (int k = 0; k < 3; ++k)
            a.assetKeywords.append(vocabulary.at(random.bounded(vocabulary.size())).left(2 + random.bounded(5)));
        assets.append(a);
    }
    QList<TranscriptWord> words;
    // Confidences run from 0.00 to 0.99 and so fall on both sides of the 0.55 limit.
    for (int i = 0; i < 300; ++i)
        words.append(spoken(qPrintable(vocabulary.at(random.bounded(vocabulary.size())) + QStringLiteral("s")), i,
                            float(random.bounded(100)) / 100.0f));
    MediaSearchCorpus corpus;
    corpus.setAssets(assets);
    corpus.setGraph(true, {}, words);
    // Clears the ids on a copy, so that equality rests on the other fields and on the order of the
    // suggestions.
    const auto strip = [](QList<BRollSuggestion> list) {
        for (BRollSuggestion& s : list)
            s.id.clear();
        return list;
    };
    BRollAnalysisSettings s = open(25);
    EXPECT_EQ(strip(SmartBRoll::analyze(corpus, s)), strip(SmartBRoll::scan(assets, graphOf(words), s)));
}

} // namespace
} // namespace oryn
