/*
 * Checks how a query is split into terms, how those are matched against assets, scenes, transcript
 * words and markers, and how a store runs such searches and remembers them. The first tests call
 * SemanticSearch directly with plain values, so scores, contexts and order can be compared at
 * once. The later ones go through StoreFixture, where a search may still be running after search()
 * returns. There the query is set before search(), and results are read once isSearching() is
 * false.
 */
#include "AI/Search/SemanticSearch.h"
#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SemanticSearchStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace oryn {
namespace {

TranscriptWord word(const char* text, qint64 frame, float confidence = 1.0f)
{
    TranscriptWord w;
    w.word = QString::fromUtf8(text);
    w.startFrame = frame;
    w.endFrame = frame + 5;
    w.confidence = confidence;
    return w;
}

// The note stays optional: nullopt is no note, an empty QString is a note without text, and the
// context test needs the second form.
Marker marker(const char* name, std::optional<QString> note, qint64 frame = 0)
{
    Marker m;
    m.name = QString::fromUtf8(name);
    m.note = std::move(note);
    m.frame = frame;
    return m;
}

MediaAsset asset(const char* name, QList<QString> keywords = {}, std::optional<QString> notes = std::nullopt)
{
    MediaAsset a;
    a.id = QString::fromUtf8(name);
    a.name = QString::fromUtf8(name);
    a.assetKeywords = std::move(keywords);
    a.assetNotes = std::move(notes);
    return a;
}

// Splits the query with terms() first, so the splitting rules apply here too. Tests that look at
// weak hits, contexts or order pass a minimum of 0.0, because the default of 0.4 could hide them.
QList<SearchResult> scan(const char* query, const QList<MediaAsset>& assets, const std::optional<PerceptionGraph>& g,
                         const std::optional<Timeline>& t, double min = 0.4)
{
    return SemanticSearch::scan(assets, g, t, SemanticSearch::terms(QString::fromUtf8(query)), min);
}

TEST(SemanticSearch, TermsSplitAtEverythingButLettersMarksAndDigits)
{
    struct Case {
        const char* query;
        QStringList terms;
    };
    // Terms are lower-cased and need two characters: "a" and the x after the accented word vanish,
    // "4k" stays. Repeats are kept. A combining accent belongs to its word and is not composed
    // with it, and İ becomes i plus U+0307. OR is a term like others.
    const Case cases[] = {
        {"Cat", {QStringLiteral("cat")}},
        {"cat cat", {QStringLiteral("cat"), QStringLiteral("cat")}},
        {"a", {}},
        {"---", {}},
        {"sea-side, 4k!", {QStringLiteral("sea"), QStringLiteral("side"), QStringLiteral("4k")}},
        {"cafe\u0301 x", {QStringLiteral("cafe\u0301")}},
        {"İstanbul", {QStringLiteral("i\u0307stanbul")}},
        {"\"drop\" OR *", {QStringLiteral("drop"), QStringLiteral("or")}},
        {"🌅sunset", {QStringLiteral("sunset")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SemanticSearch::terms(QString::fromUtf8(c.query)), c.terms) << c.query;
}

TEST(SemanticSearch, OnlyTheFirst64TermsOfAHugeQueryAreUsed)
{
    QString query;
    // The text comes to 188,890 characters, yet the cut is made by term count. Numbering starts at
    // 0, so the 64th term is term63.
    for (int i = 0; i < 20000; ++i)
        query += QStringLiteral("term%1 ").arg(i);
    EXPECT_GT(query.size(), 100 * 1000);
    const QStringList terms = SemanticSearch::terms(query);
    ASSERT_EQ(terms.size(), 64);
    EXPECT_EQ(terms.last(), QStringLiteral("term63"));
}

TEST(SemanticSearch, TranscriptWindowsCloseFiveSecondsAfterTheirStart)
{
    PerceptionGraph graph;
    // 0, 3, 5, 9 and 10.2 seconds at 30 fps, given out of order.
    graph.transcriptWords = {word("gamma", 150), word("alpha", 0), word("beta", 90), word("delta", 270),
                             word("omega", 306)};
    // The window opened at 0 s takes the word at 3 s. The word at exactly 5 s opens the next,
    // which takes 9 s, and 10.2 s is 5.2 s later and opens a third. Threshold 0 keeps windows that
    // hold one or two of the five terms.
    const auto hits = scan("alpha beta gamma delta omega", {}, graph, std::nullopt, 0.0);
    ASSERT_EQ(hits.size(), 3);
    QList<double> starts;
    for (const SearchResult& h : hits)
        starts.append(*h.timeSeconds);
    // Hits are ranked by score, not time, so the starts are sorted before comparing.
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, (QList<double>{0.0, 5.0, 10.2}));
}

TEST(SemanticSearch, ScoresAndThresholdsOfEachSource)
{
    // Both graphs hold the same text ten frames apart, so each gives one window; the step from 0.7
    // to 1.0 is what confidence adds.
    PerceptionGraph confident;
    confident.transcriptWords = {word("Ocean", 0, 1.0f), word("waves", 10, 1.0f)};
    PerceptionGraph unsure;
    unsure.transcriptWords = {word("Ocean", 0, 0.0f), word("waves", 10, 0.0f)};
    PerceptionGraph scene;
    // One of two terms gives this scene 0.4, exactly the default minimum, so the limit itself has
    // to pass.
    scene.scenes = {PerceptionScene{
        .id = {}, .startFrame = 60, .endFrame = 90, .summary = QStringLiteral("beach day"), .mood = std::nullopt}};
    Timeline timeline;
    timeline.markers = {marker("Interview", std::nullopt, 30)};

    struct Case {
        const char* name;
        QList<SearchResult> hits;
        qsizetype count;
        double score;
    };
    // A marker hit on one of three terms scores 0.85 / 3 = 0.283, under 0.4, and comes back at
    // threshold 0. An asset found by keyword alone gets 0.75 / 0.9 = 0.833, less than the 1.0 of a
    // name match. Parts of words match, so "sun" finds "Sunrise".
    const Case cases[] = {
        {"window all matched, confidence 1", scan("ocean waves", {}, confident, std::nullopt), 1, 1.0},
        {"window all matched, confidence 0", scan("ocean waves", {}, unsure, std::nullopt), 1, 0.7},
        {"window duplicate term", scan("ocean ocean", {}, unsure, std::nullopt), 1, 0.7},
        {"scene one of two (0.4 kept)", scan("beach xyz", {}, scene, std::nullopt), 1, 0.4},
        {"marker one of three (0.283 dropped)", scan("interview xyz qqq", {}, std::nullopt, timeline), 0, 0},
        {"marker one of three at threshold 0", scan("interview xyz qqq", {}, std::nullopt, timeline, 0.0), 1, 0.85 / 3},
        {"asset name only", scan("beach", {asset("Beach_Sunset")}, std::nullopt, std::nullopt), 1, 1.0},
        {"asset keyword", scan("sun", {asset("Clip", {QStringLiteral("Sunrise")})}, std::nullopt, std::nullopt), 1,
         0.75 / 0.9},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.hits.size(), c.count) << c.name;
        // With no hit expected there is no first() to read.
        if (c.count) {
            EXPECT_NEAR(c.hits.first().relevanceScore, c.score, 1e-9) << c.name;
        }
    }
}

TEST(SemanticSearch, ContextsAndNamesFollowTheirSource)
{
    PerceptionGraph graph;
    // Neither scene has a summary, so "tense" can match through the second one's mood alone.
    graph.scenes = {PerceptionScene{{}, 0, 10, QString(), std::nullopt},
                    PerceptionScene{{}, 30, 40, QString(), QStringLiteral("tense")}};
    QString longWord = QString(100, u'x');
    // Starting five frames after "xx", this word shares its window. Joined they are 2 + 1 + 100 =
    // 103 characters, which the context cuts to "xx " and 77 of the x's.
    graph.transcriptWords = {word("xx", 0), TranscriptWord{{}, longWord, 5, 9, 1.0f, {}, false}};
    Timeline timeline;
    timeline.markers = {marker("", std::nullopt, 0), marker("Take", QString(), 0)};
    const QList<MediaAsset> assets{
        asset("Beach",
              {QStringLiteral("a1"), QStringLiteral("beach2"), QStringLiteral("a3"), QStringLiteral("a4"),
               QStringLiteral("a5")}),
        asset("Noted", {}, QStringLiteral("beach notes")),
    };
    // Scenes: "(no summary)" and the mood.
    auto scenes = scan("tense", {}, graph, std::nullopt, 0.0);
    ASSERT_EQ(scenes.size(), 1);
    EXPECT_EQ(scenes.first().context, QStringLiteral("tense"));
    EXPECT_EQ(scenes.first().clipName, QStringLiteral("Scene"));
    EXPECT_EQ(scenes.first().sourceType, SearchSourceType::chapterTitle);
    // Transcript context: 80 characters in the quote-and-dots frame.
    auto windows = scan("xx", {}, graph, std::nullopt, 0.0);
    ASSERT_FALSE(windows.isEmpty());
    EXPECT_EQ(windows.first().context,
              QStringLiteral("\"...") + QString(QStringLiteral("xx ") + longWord).left(80) + QStringLiteral("...\""));
    // Markers: "Marker" for an empty name; an empty note is an empty context.
    Timeline named = timeline;
    // The first marker is found by its note and the second by its name, so the fallback name and
    // the empty context show in separate hits.
    named.markers = {marker("", QStringLiteral("take one"), 0), marker("Take", QString(), 0)};
    auto markers = scan("take", {}, std::nullopt, named, 0.0);
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers.at(0).clipName, QStringLiteral("Marker"));
    EXPECT_EQ(markers.at(1).context, QString());
    // Assets: keywords give "Tags: " with four, notes give a clip note without a time.
    auto tags = scan("beach", assets, std::nullopt, std::nullopt, 0.0);
    ASSERT_EQ(tags.size(), 2);
    // Expectations are picked by clip name, so it does not matter which hit ranks first.
    for (const SearchResult& r : tags) {
        EXPECT_FALSE(r.timeSeconds);
        if (r.clipName == u"Beach") {
            EXPECT_EQ(r.sourceType, SearchSourceType::tag);
            EXPECT_EQ(r.context, QStringLiteral("Tags: a1, beach2, a3, a4"));
        } else {
            EXPECT_EQ(r.sourceType, SearchSourceType::clipNote);
            EXPECT_EQ(r.context, QStringLiteral("beach notes"));
        }
    }
}

TEST(SemanticSearch, EqualScoresKeepCollectionOrder)
{
    Timeline timeline;
    // Both markers tie at 0.85, so a sort that reorders equal scores would break the last two
    // checks.
    timeline.markers = {marker("alpha one", std::nullopt, 0), marker("alpha two", std::nullopt, 0)};
    const auto hits = scan("alpha", {asset("alpha asset")}, std::nullopt, timeline, 0.0);
    ASSERT_EQ(hits.size(), 3);
    EXPECT_EQ(hits.at(0).clipName, QStringLiteral("alpha asset")); // 1.0 beats 0.85
    EXPECT_EQ(hits.at(1).clipName, QStringLiteral("alpha one"));
    EXPECT_EQ(hits.at(2).clipName, QStringLiteral("alpha two"));
}

// Gives the store two known hits: "cat" finds the asset and the marker, "scene" the marker alone.
// The host is declared first and so is destroyed after the store.
struct StoreFixture {
    MediaSearchHost host;
    SemanticSearchStore store;
    StoreFixture()
    {
        Timeline timeline;
        timeline.frameRate = 25;
        timeline.markers = {marker("Cat scene", std::nullopt, 50)};
        host.setAssets({asset("Cat video")});
        host.setTimeline(true, 25, timeline.markers);
        host.setGraph(false, {}, {});
    }
    // Runs one query to its end. The spy is made after setQuery(), so a signal from that call
    // cannot be taken for the search's own. When no search is running the wait is skipped, as it
    // could last its full ten minutes. A failed ASSERT leaves run() but not the calling test.
    void run(const QString& query)
    {
        store.setQuery(query);
        QSignalSpy spy(&store, &SemanticSearchStore::changed);
        store.search(host);
        if (store.isSearching()) {
            ASSERT_TRUE(spy.wait(600'000));
        }
    }
};

TEST(SemanticSearch, StoreHistoryKeepsQueriesAsTypedNewestFirstAtMostTen)
{
    StoreFixture f;
    f.run(QStringLiteral("Cat"));
    EXPECT_EQ(f.store.results().size(), 2);
    EXPECT_FALSE(f.store.isSearching());
    EXPECT_EQ(f.store.searchHistory(), QStringList{QStringLiteral("Cat")});
    // "dog" finds nothing and is still remembered. Repeating "Cat" leaves it behind "dog" instead
    // of moving it to the front.
    f.run(QStringLiteral("dog"));
    f.run(QStringLiteral("Cat"));
    EXPECT_EQ(f.store.searchHistory(), (QStringList{QStringLiteral("dog"), QStringLiteral("Cat")}));
    // Ten new queries join the two already there, so the oldest two of the twelve drop out.
    for (int i = 0; i < 10; ++i)
        f.run(QStringLiteral("query%1").arg(i));
    EXPECT_EQ(f.store.searchHistory().size(), 10);
    EXPECT_EQ(f.store.searchHistory().first(), QStringLiteral("query9"));
    EXPECT_FALSE(f.store.searchHistory().contains(QStringLiteral("Cat")));
}

TEST(SemanticSearch, StoreBlankAndTermlessQueries)
{
    StoreFixture f;
    f.run(QStringLiteral("cat"));
    ASSERT_FALSE(f.store.results().isEmpty());
    // Whitespace and a one-letter query both lack terms but end differently: the first leaves the
    // store as it was, the second clears the results. Neither enters the history.
    f.run(QStringLiteral("   \t"));
    EXPECT_FALSE(f.store.results().isEmpty()) << "a blank query leaves earlier results";
    f.run(QStringLiteral("a"));
    EXPECT_TRUE(f.store.results().isEmpty());
    EXPECT_FALSE(f.store.isSearching());
    EXPECT_EQ(f.store.searchHistory(), QStringList{QStringLiteral("cat")});
}

TEST(SemanticSearch, FilteredResultsFollowTheSourceExactly)
{
    StoreFixture f;
    f.run(QStringLiteral("cat"));
    struct Case {
        const char* source;
        qsizetype count;
    };
    // Source names are compared with their case, so "tag" finds nothing. The asset was matched by
    // its name and is still filed under Tag.
    const Case cases[] = {{"All", 2}, {"Marker Note", 1}, {"Tag", 1}, {"Annotation", 0}, {"Clip Note", 0}, {"tag", 0}};
    for (const Case& c : cases) {
        f.store.setSelectedSource(QString::fromUtf8(c.source));
        EXPECT_EQ(f.store.filteredResults().size(), c.count) << c.source;
    }
    EXPECT_EQ(SemanticSearchStore::sourceFilters().size(), 6);
    EXPECT_FALSE(SemanticSearchStore::sourceFilters().contains(QStringLiteral("Clip Note")));
}

TEST(SemanticSearch, TheNewestSearchWins)
{
    StoreFixture f;
    QSignalSpy spy(&f.store, &SemanticSearchStore::changed);
    f.store.setQuery(QStringLiteral("cat"));
    f.store.search(f.host);
    f.store.setQuery(QStringLiteral("scene"));
    // Starts before the event loop has run again, so the first search can still be pending. "cat"
    // would give two results and "scene" gives one, which shows whose results arrived.
    f.store.search(f.host);
    // Loops on isSearching(), because a changed signal alone does not prove that the newest search
    // has ended.
    while (f.store.isSearching())
        ASSERT_TRUE(spy.wait(600'000));
    ASSERT_EQ(f.store.results().size(), 1);
    EXPECT_EQ(f.store.results().first().clipName, QStringLiteral("Cat scene"));
    EXPECT_EQ(f.store.searchHistory(), QStringList{QStringLiteral("scene")});
}

} // namespace
} // namespace oryn
