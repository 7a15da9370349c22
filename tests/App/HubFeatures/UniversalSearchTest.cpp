/*
 * Checks the search index without widgets, at two levels. The static build turns a project, a
 * timeline and transcript words into an ordered list of hits, and the tests pin its ids, texts and
 * payloads. The index object sits over a store, answers queries from a kept list and counts its
 * builds, so the tests can tell reuse from rebuilding. The expected counts rest on the sample
 * project below together with 38 fixed entries that exist even without a project, so a change to
 * either shifts them.
 */
#include "App/HubFeatures/UniversalSearchIndex.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

using Hit = UniversalSearchHit;

// Leaving out the keywords keeps them unset, which differs from passing an empty list. The sample
// has both cases, c9 unset and c2 empty, and neither may produce keyword hits.
Clip clip(const char* id, const char* name, qint64 layer, std::optional<QList<QString>> keywords = std::nullopt)
{
    Clip c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromUtf8(name);
    c.layerIndex = layer;
    c.durationFrames = 48;
    c.editDetails().keywords = std::move(keywords);
    return c;
}

// Without a timeline the project holds just its asset, which gives 1 + 38 = 39 hits. With one, it
// holds an example of each kind of entry, including the empty and unset variants.
Project project(bool withTimeline)
{
    Project p;
    MediaAsset asset;
    asset.id = QStringLiteral("a1");
    asset.name = QStringLiteral("Interview A-cam");
    asset.durationFrames = 240;
    p.mediaAssets.append(asset);
    if (!withTimeline)
        return p;
    Timeline t;
    t.id = QStringLiteral("t1");
    t.name = QStringLiteral("Main");
    t.connectedClips.append(clip("c9", "Connected B-roll", 1));
    t.primaryStoryline.append(clip("c1", "Opening", 0, QList<QString>{"intro", "drone"}));
    t.primaryStoryline.append(clip("c2", "Plain", 0, QList<QString>{}));
    QList<TranscriptWord> words;
    // The first three words differ only in case and are indexed once, as w1, so the hit jumps to
    // frame 10 and not 20 or 30. Four words therefore give two hits, w1 and w4.
    for (auto [id, text, frame, review] :
         std::vector<std::tuple<const char*, const char*, qint64, bool>>{{"w1", "Hello", 10, false},
                                                                         {"w2", "HELLO", 20, false},
                                                                         {"w3", "hello", 30, false},
                                                                         {"w4", "world", 40, true}}) {
        TranscriptWord w;
        w.id = QString::fromLatin1(id);
        w.word = QString::fromLatin1(text);
        w.startFrame = frame;
        w.needsReview = review;
        words.append(w);
    }
    t.transcript = words;
    // Three states of a note: a text, a note that is set but null, and no note at all. The last
    // two give different subtitles.
    for (auto [id, note] : std::vector<std::pair<const char*, std::optional<QString>>>{
             {"m1", QStringLiteral("check focus")}, {"m2", QString()}, {"m3", std::nullopt}}) {
        Marker m;
        m.id = QString::fromLatin1(id);
        m.name = QStringLiteral("Beat ") + m.id;
        // All three markers share a frame, so the frame cannot be what puts them in order in the
        // index.
        m.frame = 120;
        m.note = note;
        t.markers.append(m);
    }
    p.timelines.append(t);
    return p;
}

/// The sample project open in a store, its timeline current, with an index over it.
struct SearchTestDocument {
    // Members are built in the order they are declared, and each uses the one before it: the
    // folder gives the path, the defaults go to the store, the store to the index. Reordering them
    // would use a member before it exists; destruction runs the other way round.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    EditorStore store{project(true), &defaults};
    // The lambda runs at once, to select the timeline after the store is built and before the
    // index is. Its written return type matters: a deduced one would be a value, not a reference
    // to the store member.
    UniversalSearchIndex index{[this]() -> const EditorStore& {
        store.setSelectedTimelineID(QStringLiteral("t1"));
        return store;
    }()};
};

// Comparing ids checks which hits there are and their order, but not their titles, subtitles or
// payloads.
QStringList ids(const QList<Hit>& hits)
{
    QStringList out;
    for (const Hit& h : hits)
        out.append(h.id);
    return out;
}

} // namespace

TEST(UniversalSearchTest, TheFixedTablesAloneWithoutAProject)
{
    const auto hits = UniversalSearchIndex::build(std::nullopt, std::nullopt);
    // The tables follow one another: 9 settings at 0 to 8, 9 commands at 9 to 17 and 20 roadmap
    // entries at 18 to 37. The positions checked below are the edges of these blocks.
    ASSERT_EQ(hits.size(), 38);
    EXPECT_EQ(hits.at(0).id, QStringLiteral("set.Account"));
    EXPECT_EQ(hits.at(0).title, QStringLiteral("Settings — Account"));
    EXPECT_EQ(hits.at(0).subtitle, QStringLiteral("Open Settings hub"));
    EXPECT_EQ(hits.at(9).id, QStringLiteral("cmd.check timeline readiness"));
    EXPECT_EQ(hits.at(9).payload, Hit::Payload(Hit::RunCommand{QStringLiteral("check timeline readiness")}));
    EXPECT_EQ(hits.at(18).id, QStringLiteral("rm.M3.5 — Show scene mood inference"));
    EXPECT_EQ(hits.at(37).title, QStringLiteral("Publish + analytics"));
}

TEST(UniversalSearchTest, TheDocumentIsIndexedInOrder)
{
    const Project withTimeline = project(true);
    const auto noTimeline = UniversalSearchIndex::build(project(false), std::nullopt);
    ASSERT_EQ(noTimeline.size(), 39);
    EXPECT_EQ(noTimeline.first().subtitle, QStringLiteral("video · 240 frames"));
    EXPECT_EQ(noTimeline.first().payload, Hit::Payload(Hit::OpenAsset{QStringLiteral("a1")}));

    // No words are passed here, so the transcript hits come from the timeline itself.
    const auto hits = UniversalSearchIndex::build(withTimeline, withTimeline.timelines.first());
    // Assets come first, then the primary storyline with a clip's keywords right behind it, then
    // connected clips, transcript and markers. Cutting at 11 leaves out the fixed tables that
    // follow.
    EXPECT_EQ(ids(hits).mid(0, 11),
              (QStringList{"asset.a1", "clip.c1", "kw.c1.intro", "kw.c1.drone", "clip.c2", "clip.c9", "tx.w1", "tx.w4",
                           "mk.m1", "mk.m2", "mk.m3"}));
    EXPECT_EQ(hits.at(1).subtitle, QStringLiteral("video · layer 0 · 48 frames · #intro #drone"));
    EXPECT_EQ(hits.at(2).title, QStringLiteral("#intro"));
    EXPECT_EQ(hits.at(2).subtitle, QStringLiteral("Keyword on \"Opening\""));
    // A keyword hit has no target of its own: it selects the clip that carries it.
    EXPECT_EQ(hits.at(2).payload, Hit::Payload(Hit::SelectClip{QStringLiteral("c1")}));
    // An empty keyword list leaves no trailing separator after the frame count.
    EXPECT_EQ(hits.at(4).subtitle, QStringLiteral("video · layer 0 · 48 frames"));
    EXPECT_EQ(hits.at(6).title, QStringLiteral("Hello"));
    EXPECT_EQ(hits.at(6).payload, Hit::Payload(Hit::JumpToFrame{10}));
    EXPECT_EQ(hits.at(7).subtitle, QStringLiteral("Transcript · frame 40 · needs review"));
    EXPECT_EQ(hits.at(8).subtitle, QStringLiteral("Marker at frame 120 — check focus"));
    // A note that is set but null still writes the dash; only an unset note, as in the next check,
    // leaves it out.
    EXPECT_EQ(hits.at(9).subtitle, QStringLiteral("Marker at frame 120 — "));
    EXPECT_EQ(hits.at(10).subtitle, QStringLiteral("Marker at frame 120"));
}

TEST(UniversalSearchTest, QueryTable)
{
    SearchTestDocument document;
    UniversalSearchIndex& index = document.index;
    struct Case {
        const char* query;
        qsizetype count;
        const char* first;
    };
    // A blank query finds nothing rather than everything, and outer spaces are trimmed, so "  M3.5
    // " still matches. Subtitles are searched too: "#drone" finds both the clip that lists it and
    // the keyword hit, and the clip is first because results keep the index order. "hello" gives 1
    // because the repeated words were merged when the index was built.
    const Case cases[] = {
        {"", 0, nullptr},
        {"   ", 0, nullptr},
        {"marker", 3, "mk.m1"},
        {"setting", 9, "set.Account"},
        {"command", 9, "cmd.check timeline readiness"},
        {"roadmap", 20, "rm.M3.5 — Show scene mood inference"},
        {"CLIP", 5, "clip.c1"},
        {"clip", 5, "clip.c1"},
        {"  M3.5 ", 1, "rm.M3.5 — Show scene mood inference"},
        {"needs review", 1, "tx.w4"},
        {"hello", 1, "tx.w1"},
        {"#drone", 2, "clip.c1"},
        {"zzz-nothing", 0, nullptr},
        {"\u0001", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const auto found = index.search(QString::fromUtf8(c.query));
        EXPECT_EQ(found.size(), c.count);
        // The first hit is read only when there is one; a wrong count has already been reported by
        // then.
        if (c.first && !found.isEmpty()) {
            EXPECT_EQ(found.first().id, QString::fromUtf8(c.first));
        }
    }
    // All fourteen queries are answered from a single build.
    EXPECT_EQ(index.buildCount(), 1);
}

TEST(UniversalSearchTest, TheIndexIsRebuiltOnlyWhenTheDocumentChanges)
{
    SearchTestDocument document;
    EditorStore& store = document.store;
    UniversalSearchIndex& index = document.index;
    for (const char* q : {"m", "ma", "mar", "mark"})
        index.search(QString::fromLatin1(q));
    // Moving the playhead changes the store but not the document, so the next search must reuse
    // the list.
    store.seek(50);
    index.search(QStringLiteral("marker"));
    EXPECT_EQ(index.buildCount(), 1);

    Marker added;
    added.id = QStringLiteral("m9");
    added.name = QStringLiteral("Fresh marker");
    added.frame = 7;
    store.addMarker(added);
    // The new marker must be found by the very next search, with no explicit refresh in between.
    EXPECT_EQ(index.search(QStringLiteral("fresh")).size(), 1);
    EXPECT_EQ(index.buildCount(), 2);

    store.setProject(std::nullopt);
    EXPECT_EQ(index.search(QStringLiteral("marker")).size(), 0);
    // Only the fixed entries are left. None of them contains "marker", hence the 0 above, and
    // reading the hits after that search adds no further build.
    EXPECT_EQ(index.hits().size(), 38);
    EXPECT_EQ(index.buildCount(), 3);
}

// The changes arrive by different routes: store methods, a committed project edit and the analysis
// results. After each one the kept index has to equal a build made from scratch.
TEST(UniversalSearchTest, AfterEachKindOfChangeTheIndexMatchesAFreshBuild)
{
    SearchTestDocument document;
    EditorStore& store = document.store;
    UniversalSearchIndex& index = document.index;
    // Reads the store anew at each call, so it gives the expected ids for the state at that
    // moment. The recognised words are passed separately because they live in the analysis
    // results, not in the project.
    const auto freshIds = [&store] {
        return ids(
            UniversalSearchIndex::build(store.project(), store.currentTimeline(), store.analysis().transcriptWords()));
    };
    // Fills the index before the first change. Otherwise the first search would build from the
    // changed document and pass even if the change went unnoticed.
    ASSERT_EQ(ids(index.hits()), freshIds());

    struct Change {
        const char* what;
        std::function<void()> apply;
        const char* query;
        const char* expectedFirst;
    };
    // The changes add up, each one working on the document left by those before it. Each query is
    // chosen to match exactly one hit at that point, so a new entry has to keep clear of these
    // words.
    const std::vector<Change> changes{
        {"a clip renamed", [&] { store.renameClip(QStringLiteral("c2"), QStringLiteral("Renamed take")); },
         "renamed take", "clip.c2"},
        {"a marker added",
         [&] {
             Marker m;
             m.id = QStringLiteral("m9");
             m.name = QStringLiteral("Fresh marker");
             store.addMarker(m);
         },
         "fresh", "mk.m9"},
        {"the transcript replaced",
         [&] {
             store.commitProjectChange([](Project& p) {
                 TranscriptWord w;
                 w.id = QStringLiteral("w9");
                 w.word = QStringLiteral("Zebra");
                 p.timelines.first().transcript = QList<TranscriptWord>{w};
             });
         },
         "zebra", "tx.w9"},
        {"words recognised for the window",
         [&] {
             TranscriptWord w;
             w.id = QStringLiteral("h1");
             w.word = QStringLiteral("Quokka");
             w.startFrame = 12;
             // This leaves the project untouched, so an index that watched only the project would
             // miss it.
             store.analysis().setTranscriptWords({w});
         },
         "quokka", "tx.h1"},
        {"an asset renamed",
         [&] {
             store.commitProjectChange([](Project& p) { p.mediaAssets.first().name = QStringLiteral("Wide shot"); });
         },
         "wide shot", "asset.a1"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        const QList<Hit> found = index.search(QString::fromLatin1(change.query));
        // Stops the test unless there is exactly one hit, which also makes reading the first one
        // valid.
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().id, QString::fromLatin1(change.expectedFirst));
        // A rename keeps the ids, so this comparison alone would accept a stale title; the query
        // above is what proves that the new text was indexed.
        EXPECT_EQ(ids(index.hits()), freshIds());
    }
    // The old name went with the rename; the untouched sources still answer.
    EXPECT_TRUE(index.search(QStringLiteral("plain")).isEmpty());
    EXPECT_EQ(ids(index.search(QStringLiteral("opening"))).first(), QStringLiteral("clip.c1"));
    EXPECT_FALSE(index.search(QStringLiteral("check focus")).isEmpty());
}

TEST(UniversalSearchTest, LettersThatLowerToTwoDoNotShiftTheHitsAfterThem)
{
    SearchTestDocument document;
    EditorStore& store = document.store;
    // "İ" lowers to two characters in the full mapping; every hit after it must
    // still be found as itself.
    ASSERT_TRUE(store.renameClip(QStringLiteral("c2"), QStringLiteral("İstanbul ") + QString(120, QChar(0x130))));
    UniversalSearchIndex& index = document.index;
    // c9 and w4 both come after c2 in the index. The new name of c2 has 121 such letters, and each
    // grows by one character in a full lowering, so positions taken from the longer text would be
    // 121 too far on, enough to land in another entry.
    EXPECT_EQ(ids(index.search(QStringLiteral("connected b-roll"))), QStringList{QStringLiteral("clip.c9")});
    EXPECT_EQ(ids(index.search(QStringLiteral("transcript · frame 40"))), QStringList{QStringLiteral("tx.w4")});
    // The query holds the letter as well, so query and indexed text must be lowered in the same
    // way to meet.
    EXPECT_EQ(ids(index.search(QStringLiteral("İSTANBUL"))), QStringList{QStringLiteral("clip.c2")});
}
