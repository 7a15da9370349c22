/*
 * Checks how a transcript store turns timed words into segments, filler strikes, search hits, a
 * current word and counts. Word times are frames, and the rate passed beside them turns them into
 * seconds. Several tests hand words in directly, so no speech engine runs; one generates speech
 * and waits for a background run. AnalysisResults is the state shared between stores: a store
 * reads it when built and follows later changes, a finished run writes to it, and a failed or
 * cancelled run adds nothing.
 */
#include "Core/Store/Captions/TranscriptStore.h"
#include "Core/Engine/Analysis/TranscriptEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace oryn;
using namespace Qt::StringLiterals;

namespace {

// The counter is static, so ids run on through the whole process (w1, w2, …) and depend on which
// tests ran before. Tests take an id from the built word, as in words[5].id, instead of writing it
// out.
TranscriptWord word(const QString& text, qint64 start, qint64 end)
{
    static int n = 0;
    return TranscriptWord{u"w%1"_s.arg(++n), text, start, end, 0.9f, std::nullopt, false};
}

QStringList texts(const QList<TranscriptDisplayWord>& words)
{
    QStringList out;
    for (const auto& w : words)
        out.append(w.text);
    return out;
}

TEST(TranscriptStore, FillersStrikeUmUhAndYouKnowPairsAndMarkTheRestForReview)
{
    // Being a filler and being struck at once are separate answers: "like" is a filler but is left
    // for review. Case and surrounding punctuation are ignored, yet the whole word must match, so
    // "UH..." counts while "umm" and "likely" do not. "You" and "know" count only as a pair, which
    // the second half covers.
    const struct {
        const char* text;
        bool filler;
        bool struck;
    } single[] = {
        {"Um,", true, true},        {"UH...", true, true},    {"(like)", true, false}, {"Actually", true, false},
        {"basically", true, false}, {"You", false, false},    {"know", false, false},  {"likely", false, false},
        {"umm", false, false},      {"you're", false, false}, {"drum", false, false},
    };
    for (const auto& c : single) {
        // Reset for each row, so a call that leaves the flag untouched cannot pass on the true of
        // an earlier row.
        bool struck = false;
        EXPECT_EQ(TranscriptStore::isFillerWord(QString::fromUtf8(c.text), &struck), c.filler) << c.text;
        EXPECT_EQ(struck, c.struck) << c.text;
    }

    // At 10 fps: "I know you, you know, like it. You" … pause … "know".
    const QList<TranscriptWord> words = {
        word(u"I"_s, 0, 2),     word(u"know"_s, 2, 4),   word(u"you,"_s, 4, 6),
        word(u"you"_s, 6, 8),   word(u"know,"_s, 8, 10), word(u"like"_s, 10, 12),
        word(u"it."_s, 12, 14), word(u"You"_s, 14, 16),  word(u"know"_s, 30, 32),
    };
    AnalysisResults results;
    TranscriptStore store(&results, 10, {});
    store.showWords(words, 10);
    ASSERT_EQ(store.segments().size(), 2) << "1.6 s to 3.0 s is a pause";
    // Only words[3] and words[4] form a pair. "know you," has the wrong order, "you, you" is no
    // pair, and the last "You" and "know" lie 1.4 s apart in different segments.
    EXPECT_EQ(texts(store.struckWords()), (QStringList{u"you"_s, u"know,"_s}));
    EXPECT_EQ(store.fillerWordCount(), 3) << "the pair and the word to review";
    // Nine words less three fillers: "like" is left out of the total although it is not struck.
    EXPECT_EQ(store.totalWords(), 6);

    const QString like = words[5].id;
    store.setStruck(like, true);
    EXPECT_EQ(texts(store.struckWords()), (QStringList{u"you"_s, u"know,"_s, u"like"_s}));
    // A strike belongs to one word, so restoring "you" leaves its partner "know," struck.
    store.setStruck(words[3].id, false);
    EXPECT_EQ(texts(store.struckWords()), (QStringList{u"know,"_s, u"like"_s}));
}

TEST(TranscriptStore, SegmentsSplitOnlyAfterPausesLongerThanSevenTenths)
{
    const struct {
        qint64 secondStart;
        // Starts of 170 and 171 leave gaps of 0.70 s and 0.71 s, and only the second splits. A
        // start of 50 overlaps the first word; the negative gap keeps both in one segment.
        qsizetype segments;
    } cases[] = {{170, 1}, {171, 2}, {50, 1}};
    for (const auto& c : cases) {
        // At 100 fps the first word ends at 1.00 s.
        const auto segments =
            TranscriptStore::segmentsOf({word(u"a"_s, 0, 100), word(u"b"_s, c.secondStart, c.secondStart + 10)}, 100);
        EXPECT_EQ(segments.size(), c.segments) << c.secondStart;
    }
    // Without a usable rate, frame 3 reads as 3.0 s, as if at one frame per second, so nothing
    // divides by zero or yields NaN.
    for (double rate : {0.0, -5.0, std::nan("")}) {
        const auto segments = TranscriptStore::segmentsOf({word(u"a"_s, 3, 4)}, rate);
        ASSERT_EQ(segments.size(), 1);
        EXPECT_EQ(segments[0].startSeconds, 3.0) << rate;
    }
}

TEST(TranscriptStore, SearchPlayheadAndCountsFollowTheWords)
{
    // The results pointer may be null; the words then come from showWords alone.
    TranscriptStore store(nullptr, 10, {});
    EXPECT_TRUE(store.speakers().isEmpty());
    store.showWords({word(u"um"_s, 0, 10), word(u"Umbrella"_s, 10, 20), word(u"drum"_s, 20, 30)}, 10);
    store.setSearchText(u"UM"_s);
    // The search ignores case and matches inside words, so "drum" is a hit too.
    EXPECT_EQ(store.searchMatches().size(), 3);
    store.setPlayheadSeconds(1.0);
    ASSERT_TRUE(store.currentWord());
    EXPECT_EQ(store.currentWord()->text, u"um"_s) << "the earlier of two words meeting at the playhead";
    store.setPlayheadSeconds(3.5);
    // The last word ends at frame 30, or 3.0 s; past it no word is current, not even the last one.
    EXPECT_FALSE(store.currentWord());
    EXPECT_EQ(store.speakers(), QStringList{u"Speaker"_s});
}

TEST(TranscriptStore, AFinishedRunIsKeptAsTheAnalysisResultAndShownByTheNextStore)
{
    AnalysisResults results;
    const QList<TranscriptWord> words = {word(u"hello"_s, 0, 10), word(u"there"_s, 10, 20)};
    // Set before the store is built, which is the point: the constructor has to pick the words up,
    // as no run and no showWords call follows.
    results.setTranscriptWords(words);
    TranscriptStore reopened(&results, 10, {});
    EXPECT_EQ(texts(reopened.allWords()), (QStringList{u"hello"_s, u"there"_s}));
}

TEST(TranscriptStore, ARunThatCannotStartSaysWhyAndKeepsNothing)
{
    AnalysisResults results;
    results.setTranscriptWords({word(u"old"_s, 0, 1)});
    // The factory supplies the engine for a run; this one points at a model folder that does not
    // exist, so the run fails before it starts.
    TranscriptStore store(&results, 30, [] { return std::make_unique<TranscriptEngine>(u"/no/such/models"_s); });
    ASSERT_FALSE(store.segments().isEmpty());
    // Both runs in this test get no clips, yet this one reports the engine, so a missing engine
    // takes precedence over an empty clip list.
    store.transcribe({}, {}, 30);
    EXPECT_FALSE(store.isTranscribing());
    ASSERT_TRUE(store.transcriptError());
    EXPECT_EQ(*store.transcriptError(), u"Speech recognition not available on this device."_s);
    EXPECT_TRUE(store.segments().isEmpty());
    EXPECT_EQ(results.transcriptWords().size(), 1) << "a failed run does not replace what was kept";

    // An empty factory selects the store's own engine, so this run gets as far as finding nothing
    // to transcribe.
    TranscriptStore real(&results, 30, {});
    real.transcribe({}, {}, 30);
    ASSERT_TRUE(real.transcriptError());
    EXPECT_EQ(*real.transcriptError(), u"No file-backed audio/video clips to transcribe."_s);
}

TEST(TranscriptStore, ARealRunWorksInTheBackgroundAndItsWordsLandInTheClipAndAreKept)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString speech = fixtures.make(u"transcript_store_speech_v1.wav"_s, [](const QString& out) {
        return test::MediaFixtures::run(
            u"flite"_s, {u"-voice"_s, u"slt"_s, u"-t"_s, u"the weather today is very nice and warm"_s, u"-o"_s, out});
    });
    ASSERT_FALSE(speech.isEmpty());
    MediaAsset asset;
    asset.id = u"speech"_s;
    asset.filePath = speech;
    asset.type = NLEMediaAssetType::audio;
    Clip clip;
    clip.id = u"c"_s;
    clip.assetId = asset.id;
    // At 30 fps the clip covers frames 60 to 180, or 2.0 s to 6.0 s on the timeline. The word
    // times below must fall in that span, which fails if they stay relative to the file.
    clip.timelineStartFrame = 60;
    clip.durationFrames = 120;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = 120;

    AnalysisResults results;
    TranscriptStore store(&results, 30, {});
    store.transcribe({clip}, {asset}, 30);
    ASSERT_TRUE(store.isTranscribing());
    EXPECT_TRUE(store.segments().isEmpty());
    // Waiting runs the event loop, which lets the background result reach the store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isTranscribing(); }, 600'000));
    EXPECT_FALSE(store.transcriptError());
    ASSERT_FALSE(store.allWords().isEmpty());
    for (const TranscriptDisplayWord& w : store.allWords()) {
        EXPECT_GE(w.startSeconds, 2.0) << w.text.toStdString();
        EXPECT_LE(w.endSeconds, 6.0) << w.text.toStdString();
    }
    EXPECT_EQ(results.transcriptWords().size(), store.allWords().size()) << "kept for the next panel";

    // Cancelled at once: nothing arrives and nothing is kept.
    results.setTranscriptWords({});
    store.transcribe({clip}, {asset}, 30);
    ASSERT_TRUE(store.isTranscribing());
    store.cancel();
    EXPECT_FALSE(store.isTranscribing());
    EXPECT_TRUE(results.transcriptWords().isEmpty());
    EXPECT_TRUE(store.segments().isEmpty());
}

} // namespace

namespace {

TEST(TranscriptStore, TheWindowsTranscriptIsOnePerStoreAndShowsWordsFromElsewhere)
{
    auto dir = test::makeTempDir();
    StandardLocations::setOverrideRoot(dir->path());
    // Declared after the folder but before the stores, so on exit the stores go first, then the
    // override is lifted, and the folder is deleted last.
    const auto restore = qScopeGuard([] { StandardLocations::setOverrideRoot({}); });
    UserDefaults defaults(dir->path() + u"/d.ini"_s);
    EditorStore first(std::nullopt, &defaults);
    EditorStore second(std::nullopt, &defaults);
    TranscriptStore& transcript = TranscriptStore::of(first);
    EXPECT_EQ(&TranscriptStore::of(first), &transcript);
    EXPECT_NE(&TranscriptStore::of(second), &transcript);
    EXPECT_EQ(transcript.totalWords(), 0);

    // Words the results get from elsewhere (a cut that keeps some) are shown.
    QSignalSpy changed(&transcript, &TranscriptStore::changed);
    // No call is made on the transcript store itself: it must notice the change in its editor
    // store's results, and the other editor store's transcript must stay empty.
    first.analysis().setTranscriptWords({word(u"hello"_s, 0, 10), word(u"there"_s, 10, 20)});
    EXPECT_EQ(transcript.totalWords(), 2);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(TranscriptStore::of(second).totalWords(), 0);
    first.analysis().setTranscriptWords({});
    EXPECT_EQ(transcript.totalWords(), 0);
}

} // namespace
