/*
 * Checks that searching texts through the index gives the same answers as reading them one by one.
 * Texts are stored per field, and an answer is the list of positions of the texts that contain the
 * term. Most tests compare containing with scanContaining on the same index, so the scan is the
 * reference; a few spell out the positions by hand. The larger tests load a MediaSearchCorpus and
 * also compare the ranked results of SemanticSearch::search with those of SemanticSearch::scan.
 */
#include "AI/Search/MediaSearchIndex.h"
#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/SemanticSearch.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace oryn {
namespace {

using F = MediaSearchField;

// A QString carries its own length, so the text after the null character still counts and has to
// be searched.
QString withNul(const QString& before, const QString& after)
{
    return before + QChar(u'\0') + after;
}

// Spells an expected answer; positions({}) stands for no match.
QList<qsizetype> positions(std::initializer_list<qsizetype> list)
{
    return QList<qsizetype>(list);
}

// Equal answers alone cannot show that an index took part, so its presence is asserted separately.
TEST(MediaSearchIndex, HasTheTrigramIndexOnThisMachine)
{
    MediaSearchIndex index;
    EXPECT_TRUE(index.hasIndex());
}

TEST(MediaSearchIndex, AnswersEqualTheScanForEveryKindOfTerm)
{
    MediaSearchIndex index;
    // Each text has its own trap: letters whose lower case is longer (İ becomes i and a combining
    // dot), combining accents, surrogate pairs, quotes, an empty text, a null character and half a
    // surrogate pair.
    const QStringList texts{
        QStringLiteral("Concatenate the CATS"),
        QStringLiteral("İstanbul by night"),
        QStringLiteral("Straße am Meer"),
        QStringLiteral("cafe\u0301 au lait"),
        QStringLiteral("Sunset 🌅 over the bay"),
        QStringLiteral("He said \"cut\" twice"),
        QStringLiteral("ΣΟΦΊΑ σοφία"),
        QString(),
        withNul(QStringLiteral("a"), QStringLiteral("b nul inside")),
        QStringLiteral("lone \xD800 surrogate"),
    };
    index.setTexts(F::assetNotes, texts);
    // Terms below three characters, blank ones and the empty one are included, so every route to
    // an answer is held to the scan.
    const QStringList terms{
        QStringLiteral("cat"),
        QStringLiteral("CAT"),
        QStringLiteral("at"),
        QStringLiteral("c"),
        QStringLiteral("i̇stanbul"),
        QStringLiteral("İstanbul"),
        QStringLiteral("istanbul"),
        QStringLiteral("straße"),
        QStringLiteral("STRASSE"),
        QStringLiteral("e\u0301 a"),
        QStringLiteral("🌅"),
        QStringLiteral("🌅 over"),
        QStringLiteral("\"cut\""),
        QStringLiteral("\""),
        QStringLiteral("σοφία"),
        QStringLiteral("ΣΟΦΊΑ"),
        withNul(QStringLiteral("a"), QStringLiteral("b")),
        QStringLiteral("\xD800"),
        QStringLiteral("  "),
        QString(),
        QStringLiteral("the cats"),
    };
    for (const QString& term : terms)
        EXPECT_EQ(index.containing(F::assetNotes, term), index.scanContaining(F::assetNotes, term))
            << term.toStdString();
}

TEST(MediaSearchIndex, TermsAreFoundAsSubstringsOfTheLowerCasedText)
{
    MediaSearchIndex index;
    index.setTexts(F::assetName, {QStringLiteral("Concatenate"), QStringLiteral("Dog"), QStringLiteral("CAT nap")});
    struct Case {
        const char* term;
        QList<qsizetype> found;
    };
    // Matches ignore case and word limits: "cat" lies inside Concatenate and in CAT nap, and "t n"
    // spans the space of the latter.
    const Case cases[] = {
        {"cat", positions({0, 2})}, {"CAT", positions({0, 2})}, {"og", positions({1})},
        {"nate", positions({0})},   {"t n", positions({2})},    {"xyz", positions({})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.containing(F::assetName, QString::fromUtf8(c.term)), c.found) << c.term;
}

TEST(MediaSearchIndex, HostileQueriesAreBoundAndQuotedNotRead)
{
    MediaSearchIndex index;
    index.setTexts(F::markerText,
                   {QStringLiteral("drop table texts"), QStringLiteral("a OR b NEAR(c d)"),
                    QStringLiteral("say \"hi\" now"), QStringLiteral("x' OR '1'='1")});
    // These terms hold SQL or full-text query syntax and must be taken as plain text. "body:drop"
    // and "^drop" occur in none of the texts, yet read as a column filter or a start anchor they
    // could find the first one.
    const QStringList hostile{
        QStringLiteral("'; DROP TABLE texts; --"),
        QStringLiteral("\" OR \""),
        QStringLiteral("NEAR(c d)"),
        QStringLiteral("a OR b"),
        QStringLiteral("body:drop"),
        QStringLiteral("*"),
        QStringLiteral("\"hi\""),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("^drop"),
        QString(5000, u'"'),
    };
    for (const QString& term : hostile)
        EXPECT_EQ(index.containing(F::markerText, term), index.scanContaining(F::markerText, term))
            << term.left(40).toStdString();
    // The table survived every query.
    EXPECT_EQ(index.containing(F::markerText, QStringLiteral("drop table")), positions({0}));
    // Inner quotes are doubled and the whole is wrapped in quotes, which makes one literal phrase
    // of the term.
    EXPECT_EQ(MediaSearchIndex::quotedQuery(QStringLiteral("say \"hi\"")), QStringLiteral("\"say \"\"hi\"\"\""));
}

TEST(MediaSearchIndex, ShortAndUnsafeTermsGoToTheScan)
{
    struct Case {
        QString term;
        bool indexed;
    };
    // The limit is three characters, not three UTF-16 units: the sunrise and "a" take three units
    // but are two characters. A null character or half a surrogate pair rules a term out whatever
    // its length.
    const Case cases[] = {
        {QStringLiteral("ab"), false},
        {QStringLiteral("abc"), true},
        {QStringLiteral("🌅a"), false},
        {QStringLiteral("🌅ab"), true},
        {withNul(QStringLiteral("a"), QStringLiteral("bc")), false},
        {QStringLiteral("ab\xDC00"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaSearchIndex::indexAnswers(c.term), c.indexed) << c.term.toStdString();
}

TEST(MediaSearchIndex, OneChangedTextIsReindexedAndOldWordsAreGone)
{
    MediaSearchIndex index;
    index.setTexts(F::assetName, {QStringLiteral("ocean waves"), QStringLiteral("forest")});
    index.setText(F::assetName, 0, QStringLiteral("desert dunes"));
    // Position 2 equals the count of two texts, so this appends instead of replacing.
    index.setText(F::assetName, 2, QStringLiteral("ocean liner"));
    EXPECT_EQ(index.containing(F::assetName, QStringLiteral("ocean")), positions({2}));
    EXPECT_EQ(index.containing(F::assetName, QStringLiteral("dunes")), positions({0}));
    // Keeps position 0 only, so the "ocean" just added at position 2 must go too.
    index.truncate(F::assetName, 1);
    EXPECT_EQ(index.containing(F::assetName, QStringLiteral("ocean")), positions({}));
    EXPECT_EQ(index.count(F::assetName), 1);
}

TEST(MediaSearchIndex, AVeryLongTermIsLookedUpByItsStartAndCheckedWhole)
{
    MediaSearchIndex index;
    const QString longText = QString(MediaSearchIndex::kTermCap, u'a') + QStringLiteral("bcd");
    // Both texts contain the first kTermCap letters of the term, but only the first goes on with
    // "bcd". Without a check of the whole term, position 1 would be a false match.
    index.setTexts(F::assetNotes, {longText, QString(MediaSearchIndex::kTermCap + 10, u'a')});
    EXPECT_EQ(index.containing(F::assetNotes, longText), positions({0}));
}

// A random corpus drawn from pieces that trip up folding, quoting and trigram
// counting; every search through the index must equal the plain scan.
QString randomText(QRandomGenerator& random, int pieces)
{
    // Several pieces differ only in case or in how an accent is stored, and others are single
    // characters that stand for two letters, such as ﬁ and Ǉ.
    static const QStringList alphabet{
        QStringLiteral("İstanbul"),   QStringLiteral("ıspanak"),
        QStringLiteral("Straße"),     QStringLiteral("STRASSE"),
        QStringLiteral("cafe\u0301"), QStringLiteral("café"),
        QStringLiteral("🌅"),          QStringLiteral("👩‍👩‍👧"),
        QStringLiteral("\"quoted\""), QStringLiteral("it's"),
        QStringLiteral("ab"),         QStringLiteral("AB"),
        QStringLiteral("ocean"),      QStringLiteral("Ocean"),
        QStringLiteral("σοφία"),      QStringLiteral("ΣΟΦΊΑ"),
        QStringLiteral("interview"),  QStringLiteral("NEAR"),
        QStringLiteral("OR"),         QStringLiteral("x*"),
        QStringLiteral("ǅemal"),      QStringLiteral("ﬁne"),
        QStringLiteral("Ǉ"),          QStringLiteral("beach"),
    };
    QStringList out;
    for (int i = 0; i < pieces; ++i)
        out.append(alphabet.at(random.bounded(alphabet.size())));
    // One joiner is drawn for the whole text, so a query of several pieces can match across a
    // space or a hyphen.
    return out.join(random.bounded(2) ? u' ' : u'-');
}

TEST(MediaSearchIndex, DifferentialSearchEqualsThePlainScanOnARandomCorpus)
{
    // The fixed seed makes a failure repeatable. Every draw comes from this one generator, so
    // adding or moving a draw changes all the data after it.
    QRandomGenerator random(77);
    QList<MediaAsset> assets;
    for (int i = 0; i < 120; ++i) {
        MediaAsset a;
        a.id = QString::number(i);
        a.name = randomText(random, 2);
        // The bound is drawn anew on each pass; it is at most 3, so an asset gets no more than
        // three keywords.
        for (int k = 0; k < random.bounded(4); ++k)
            a.assetKeywords.append(randomText(random, 1));
        // One asset in three keeps its notes unset, which covers the missing value next to real
        // texts.
        if (random.bounded(3))
            a.assetNotes = randomText(random, 6);
        assets.append(a);
    }
    Timeline timeline;
    timeline.frameRate = 25;
    for (int i = 0; i < 40; ++i) {
        Marker m;
        m.frame = random.bounded(10000);
        m.name = randomText(random, 1);
        if (random.bounded(2))
            m.note = randomText(random, 3);
        timeline.markers.append(m);
    }
    PerceptionGraph graph;
    for (int i = 0; i < 30; ++i) {
        PerceptionScene s;
        s.startFrame = i * 100;
        s.summary = randomText(random, 4);
        if (random.bounded(2))
            s.mood = randomText(random, 1);
        graph.scenes.append(s);
    }
    for (int i = 0; i < 400; ++i) {
        TranscriptWord w;
        w.word = randomText(random, 1);
        // Start frames are drawn in no order, so search and scan must also agree on words that are
        // not sorted by time.
        w.startFrame = random.bounded(20000);
        w.confidence = float(random.bounded(100)) / 100.0f;
        graph.transcriptWords.append(w);
    }
    // Filled from the same assets, markers, scenes and words that the scan gets below; a part left
    // out here would make the two differ.
    MediaSearchCorpus corpus;
    corpus.setAssets(assets);
    corpus.setTimeline(true, timeline.frameRate, timeline.markers);
    corpus.setGraph(true, graph.scenes, graph.transcriptWords);

    // Clears the ids so that the comparison rests on the other fields and the order of the
    // results. The list is taken by value, so the caller's results stay as they are.
    const auto strip = [](QList<SearchResult> results) {
        for (SearchResult& r : results)
            r.id.clear();
        return results;
    };
    for (int q = 0; q < 200; ++q) {
        // Queries use the same pieces as the texts, one to three of them, so that many find
        // something.
        const QString query = randomText(random, 1 + random.bounded(3));
        const QStringList terms = SemanticSearch::terms(query);
        const double threshold = random.bounded(2) ? 0.4 : 0.0;
        EXPECT_EQ(strip(SemanticSearch::search(corpus, terms, threshold)),
                  strip(SemanticSearch::scan(assets, graph, timeline, terms, threshold)))
            << query.toStdString();
        // The ranked search works on separate terms; here the whole query, joiners included, is
        // looked up as one substring in each field.
        for (const F field :
             {F::assetName, F::assetKeywords, F::assetNotes, F::markerText, F::sceneText, F::transcriptWindow})
            EXPECT_EQ(corpus.index().containing(field, query), corpus.index().scanContaining(field, query))
                << query.toStdString();
    }
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST(MediaSearchIndex, HugeNotesAndTenThousandKeywordsAnswerLikeTheScan)
{
    MediaAsset big;
    big.id = QStringLiteral("big");
    big.name = QStringLiteral("Big one");
    // "kw1" is part of many of these keywords, such as kw10 and kw1999, while "kw9999" is only in
    // the last one.
    for (int i = 0; i < 10000; ++i)
        big.assetKeywords.append(QStringLiteral("kw%1").arg(i));
    QString notes;
    notes.reserve(1 << 20);
    while (notes.size() < (1 << 20))
        notes += QStringLiteral("the quick brown fox jumps over the lazy dog ");
    // The needle comes after more than a million characters, so a text that was cut short when
    // indexed would lose it.
    big.assetNotes = notes + QStringLiteral("needle at the end");
    MediaAsset small;
    small.id = QStringLiteral("small");
    // Here the word is in the name, so "needle" finds position 0 in the notes and position 1 in
    // the names.
    small.name = QStringLiteral("Needle");
    MediaSearchCorpus corpus;
    corpus.setAssets({big, small});
    for (const char* term : {"needle", "kw9999", "kw1", "lazy dog", "nothing here", "fox"}) {
        for (const F field : {F::assetName, F::assetKeywords, F::assetNotes})
            EXPECT_EQ(corpus.index().containing(field, QString::fromUtf8(term)),
                      corpus.index().scanContaining(field, QString::fromUtf8(term)))
                << term;
    }
    const QStringList terms = SemanticSearch::terms(QStringLiteral("needle kw9999"));
    const auto strip = [](QList<SearchResult> results) {
        for (SearchResult& r : results)
            r.id.clear();
        return results;
    };
    // The corpus was given neither graph nor timeline, so the scan gets none either.
    EXPECT_EQ(strip(SemanticSearch::search(corpus, terms, 0)),
              strip(SemanticSearch::scan({big, small}, std::nullopt, std::nullopt, terms, 0)));
}

} // namespace
} // namespace oryn
