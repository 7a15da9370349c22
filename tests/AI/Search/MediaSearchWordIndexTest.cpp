/*
 * Checks the index of whole words that helps answer substring searches, alone and through the
 * search index and corpus built on top. The first test fixes which terms it may answer. The second
 * runs a table of queries over a generated library and holds the ranked search, the lookups by
 * field and the quick filter on names to plain scans. The last one edits thousands of texts and
 * compares the answers with a plain list that gets the same edits.
 */
#include "AI/Search/MediaSearchWordIndex.h"
#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/MediaSearchIndex.h"
#include "AI/Search/SemanticSearch.h"
#include "AI/Search/SmartSearchStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace oryn {
namespace {

using F = MediaSearchField;

constexpr F kFields[] = {F::assetName,  F::assetKeywords, F::assetNotes,
                         F::markerText, F::sceneText,     F::transcriptWindow};

// Works on its own copy and clears the ids, so two result lists compare by their other fields and
// their order.
QList<SearchResult> withoutIds(QList<SearchResult> results)
{
    for (SearchResult& r : results)
        r.id.clear();
    return results;
}

TEST(MediaSearchWordIndex, AnswersTermsOfWholeWordCharactersOnly)
{
    struct Case {
        QString term;
        bool answered;
    };
    // Letters, digits and combining marks are word characters, and one is enough. A letter stored
    // as a surrogate pair counts as well, but a single space, hyphen, pictograph or unpaired
    // surrogate anywhere rules the term out, and so does an empty term.
    const Case cases[] = {
        {QStringLiteral("cat"), true},
        {QStringLiteral("c"), true},
        {QStringLiteral("4k"), true},
        {QStringLiteral("cafe\u0301"), true},
        {QStringLiteral("i\u0307stanbul"), true},
        {QStringLiteral("straße"), true},
        {QStringLiteral("𝒳y"), true},
        {QStringLiteral("a b"), false},
        {QStringLiteral("ab-"), false},
        {QStringLiteral("🌅"), false},
        {QStringLiteral("ab\xD800"), false},
        {QStringLiteral("\xDC00"), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaSearchWordIndex::answers(c.term), c.answered) << c.term.toStdString();
}

// A library whose texts mix accents (composed and combining), case, scripts whose
// lower case changes length, digits and punctuation, as a real library's do.
struct Library {
    QList<MediaAsset> assets;
    Timeline timeline;
    PerceptionGraph graph;
};

Library generatedLibrary()
{
    // The query table depends on these words: a query marked 1 needs a word here that contains it,
    // and one marked 0 must occur in none. Both change with this list.
    static const QStringList words{
        QStringLiteral("Ocean"),       QStringLiteral("ocean-side"), QStringLiteral("Interview"),
        QStringLiteral("sunset"),      QStringLiteral("SUNSET"),     QStringLiteral("at"),
        QStringLiteral("the"),         QStringLiteral("beach"),      QStringLiteral("Café"),
        QStringLiteral("cafe\u0301"),  QStringLiteral("CAFE"),       QStringLiteral("İstanbul"),
        QStringLiteral("istanbul"),    QStringLiteral("Straße"),     QStringLiteral("STRASSE"),
        QStringLiteral("ΣΟΦΊΑ"),       QStringLiteral("σοφία"),      QStringLiteral("4K"),
        QStringLiteral("2024"),        QStringLiteral("drone_shot"), QStringLiteral("it's"),
        QStringLiteral("🌅"),           QStringLiteral("\"quoted\""), QStringLiteral("harbour"),
        QStringLiteral("Harbourside"),
    };
    // A fixed seed gives the same library on every run, which the expected hits on names rely on.
    QRandomGenerator random(2027);
    const auto text = [&](int pieces) {
        QStringList out;
        for (int i = 0; i < pieces; ++i)
            out.append(words.at(random.bounded(words.size())));
        // A comma joins the words in one text out of three, so words also meet without a space
        // between them.
        return out.join(random.bounded(3) ? u' ' : u',');
    };
    Library l;
    for (int i = 0; i < 300; ++i) {
        MediaAsset a;
        a.id = QString::number(i);
        a.name = text(1 + random.bounded(3));
        for (int k = 0; k < random.bounded(4); ++k)
            a.assetKeywords.append(text(1));
        if (random.bounded(3))
            a.assetNotes = text(4 + random.bounded(6));
        l.assets.append(a);
    }
    l.timeline.frameRate = 25;
    for (int i = 0; i < 40; ++i) {
        Marker m;
        m.frame = i * 50;
        m.name = text(1);
        if (random.bounded(2))
            m.note = text(3);
        l.timeline.markers.append(m);
    }
    for (int i = 0; i < 30; ++i) {
        PerceptionScene s;
        s.startFrame = i * 120;
        s.summary = text(5);
        l.graph.scenes.append(s);
    }
    for (int i = 0; i < 500; ++i) {
        TranscriptWord w;
        w.word = text(1);
        // Words start nine frames apart, so the 500 of them run from frame 0 to 4491 in order of
        // time.
        w.startFrame = i * 9;
        w.confidence = float(random.bounded(100)) / 100.0f;
        l.graph.transcriptWords.append(w);
    }
    return l;
}

TEST(MediaSearchWordIndex, EveryQueryOfTheTableFindsWhatTheScanFinds)
{
    const Library l = generatedLibrary();
    MediaSearchCorpus corpus;
    corpus.setAssets(l.assets);
    corpus.setTimeline(true, l.timeline.frameRate, l.timeline.markers);
    corpus.setGraph(true, l.graph.scenes, l.graph.transcriptWords);
    struct Query {
        const char* text;
        int findsNames; ///< the quick search on names finds something (1), nothing (0), either (-1)
    };
    // Queries of several words are marked -1 because a name holds one to three random words, and
    // whether the right ones stand side by side is chance. "oceanx" begins like a stored word but
    // goes on past it, so a match on the beginning alone would show up as a wrong hit.
    const Query queries[] = {
        // Accents, composed and combining, and case.
        {"café", 1},
        {"CAFÉ", 1},
        {"cafe\u0301", 1},
        {"cafe", 1},
        {"OCEAN", 1},
        // Letters whose lower case is longer or differs by script.
        {"İstanbul", 1},
        {"istanbul", 1},
        {"straße", 1},
        {"strasse", 1},
        {"σοφία", 1},
        // Several words, and a word inside another.
        {"ocean interview", -1},
        {"sunset at the beach", -1},
        {"ocean-side", 1},
        {"drone_shot", 1},
        // Prefixes of a word, as typed, and its middle.
        {"o", 1},
        {"oc", 1},
        {"oce", 1},
        {"harbou", 1},
        {"cea", 1},
        {"arbour", 1},
        {"4k", 1},
        {"202", 1},
        // Punctuation and pictographs, which are no word characters.
        {"it's", 1},
        {"\"quoted\"", 1},
        {"🌅", 1},
        // No match.
        {"zebra", 0},
        {"qqq", 0},
        {"oceanx", 0},
    };
    for (const Query& q : queries) {
        const QString query = QString::fromUtf8(q.text);
        const QStringList terms = SemanticSearch::terms(query);
        // The same terms are ranked with no threshold and with one, so both the full list and the
        // cut one must agree with the scan.
        for (const double threshold : {0.0, 0.4})
            EXPECT_EQ(withoutIds(SemanticSearch::search(corpus, terms, threshold)),
                      withoutIds(SemanticSearch::scan(l.assets, l.graph, l.timeline, terms, threshold)))
                << q.text << " at " << threshold;
        // Looks the query up unsplit, so spaces and punctuation must match too.
        for (const F field : kFields)
            EXPECT_EQ(corpus.index().containing(field, query), corpus.index().scanContaining(field, query))
                << q.text << " in field " << int(field);
        const QList<qsizetype> named = corpus.index().containing(F::assetName, query);
        // The quick filter on names is a separate route to the same answer and must give the same
        // positions in the same order.
        EXPECT_EQ(named, SmartSearchStore::filteredPositions(l.assets, query, std::nullopt, 25)) << q.text;
        if (q.findsNames >= 0) {
            EXPECT_EQ(!named.isEmpty(), q.findsNames == 1) << q.text;
        }
    }
}

TEST(MediaSearchWordIndex, AnswersFollowEveryEditOfTheTexts)
{
    // Enough new words to sort added words in more than once, and enough words left
    // unused by the edits to rebuild the words' index on the way.
    MediaSearchIndex index;
    // This list mirrors the index: each edit below is made to both, and the expected answers are
    // read from it.
    QStringList texts;
    for (int i = 0; i < 3000; ++i)
        texts.append(QStringLiteral("Take%1 of the Scene %2").arg(i).arg(i % 7));
    index.setTexts(F::assetNotes, texts);
    QRandomGenerator random(5);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3000; ++i) {
            // The upper bound is one past the last position, so now and then the edit appends a
            // text.
            const qsizetype at = random.bounded(int(texts.size()) + 1);
            // The number is new for each edit: round 0 uses 0 to 2999, round 1 starts at 10000 and
            // round 2 at 20000. Each edit thus brings in a word not seen before and may leave an
            // old one unused.
            const QString text =
                QStringLiteral("Round%1 word%2 Scene %3").arg(round).arg(round * 10000 + i).arg(at % 5);
            index.setText(F::assetNotes, at, text);
            if (at == texts.size())
                texts.append(text);
            else
                texts[at] = text;
        }
        // The mirror is cut first because the index is then truncated to its new size.
        texts.resize(texts.size() - 100);
        index.truncate(F::assetNotes, texts.size());
    }
    // Stops here if the sizes differ, since positions could not be compared after that.
    ASSERT_EQ(index.count(F::assetNotes), texts.size());
    // The terms cover beginnings of words ("take1"), middles ("ene", "rd"), a single digit,
    // phrases with a space, which the words' index does not answer, and a word that is nowhere.
    // "word20017" comes from the last round, edit 17.
    for (const char* term : {"take1", "take29", "round0", "round2", "word17", "word20017", "scene", "scene 3", "ene",
                             "of the", "rd", "2", "absent"}) {
        const QString t = QString::fromUtf8(term);
        QList<qsizetype> expected;
        // Only the text is lower-cased, so the terms above must be written in lower case.
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (texts.at(i).toLower().contains(t))
                expected.append(i);
        EXPECT_EQ(index.containing(F::assetNotes, t), expected) << term;
    }
}

} // namespace
} // namespace oryn
