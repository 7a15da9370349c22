// The subtitles store: grouping, split and merge as their tables say, the
// timeline's exact rate taken by new captions at once, and Generate recognising
// the timeline's speech first (real pocketsphinx on espeak-ng speech), saying so
// when there is none, and stopping on cancel.

#include "Core/Engine/Analysis/TranscriptEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Export/Subtitles/AutoSubtitlesStore.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

// Feeds hand-made words, or clips with sound, to the subtitles store and checks the captions that
// come out. In the first four tests generateFromTranscript makes the captions within the call, and
// split, merge and setFrameRate then work on them. The last two tests call generate with no
// transcript, which starts a run that finishes later, so they turn the event loop until
// isGenerating is false before reading segments and message. Captions first come out in the order
// the words went in, which is what lets tests pick them by position.
TranscriptWord word(const QString& text, qint64 start, qint64 end)
{
    TranscriptWord w;
    w.id = text;
    w.word = text;
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

QList<TranscriptWord> wordsOf(const QStringList& texts)
{
    QList<TranscriptWord> words;
    // Word i runs from frame 10i to 10i + 8, so word 2 covers 20 to 28 and two frames stay free
    // before the next.
    for (qsizetype i = 0; i < texts.size(); ++i)
        words.append(word(texts[i], i * 10, i * 10 + 8));
    return words;
}

QStringList textsOf(const QList<CaptionSegment>& segments)
{
    QStringList texts;
    for (const CaptionSegment& s : segments)
        texts.append(s.text);
    return texts;
}

// The confidence tells how a caption was closed: 0.95 when its length or a sentence end closed it,
// 1.0 when the words simply ran out. Eight times "word" joined by spaces is 39 characters and
// stays open; the ninth makes 44 and closes the caption, so a tenth word starts another. In
// "end.)" the last character is the bracket, so the sentence does not close there.
TEST(AutoSubtitles, GroupingClosesOnLengthAndSentenceEnds)
{
    const QStringList eight(8, QStringLiteral("word"));
    struct Case {
        const char* what;
        QStringList words;
        QStringList captions;
        QList<double> confidences;
    } cases[] = {
        {"a sentence", {"Hello", "world."}, {"Hello world."}, {0.95}},
        {"no end", {"Hello", "world"}, {"Hello world"}, {1.0}},
        {"eight words reach 40", eight, {eight.join(' ')}, {1.0}},
        {"nine words pass 41", eight + QStringList{"word"}, {QStringList(9, "word").join(' ')}, {0.95}},
        {"a tenth starts anew",
         eight + QStringList{"word", "ten"},
         {QStringList(9, "word").join(' '), "ten"},
         {0.95, 1.0}},
        {"only the last character counts", {"Really?!", "end.)", "more"}, {"Really?!", "end.) more"}, {0.95, 1.0}},
        {"no words", {}, {}, {}},
    };
    for (const Case& c : cases) {
        AutoSubtitlesStore store;
        store.generateFromTranscript(wordsOf(c.words));
        EXPECT_EQ(textsOf(store.segments()), c.captions) << c.what;
        QList<double> confidences;
        for (const CaptionSegment& s : store.segments())
            confidences.append(s.confidence);
        EXPECT_EQ(confidences, c.confidences) << c.what;
        // Captions from a given transcript are complete when the call returns, with no run left
        // going.
        EXPECT_FALSE(store.isGenerating());
    }
    AutoSubtitlesStore store;
    // The caption spans from the first word's start to the last word's end, with the pause from 20
    // to 25 inside it.
    store.generateFromTranscript({word("Hello", 12, 20), word("world.", 25, 40)});
    ASSERT_EQ(store.segments().size(), 1);
    EXPECT_EQ(store.segments()[0].startFrame, 12);
    EXPECT_EQ(store.segments()[0].endFrame, 40);
}

// Both halves round down. Three words give 3 / 2 = 1 to the first caption and two to the second;
// frames 3 to 4 split at 7 / 2 = 3, which leaves the first caption with an empty span. A single
// word or an unknown id changes nothing, and runs of spaces shrink to one.
TEST(AutoSubtitles, SplitHalvesTheSpanAndTheWords)
{
    struct Case {
        const char* what;
        QString text;
        qint64 start, end;
        bool knownID;
        QStringList texts;
        QList<std::pair<qint64, qint64>> spans;
    } cases[] = {
        {"three words", "one two three", 0, 90, true, {"one", "two three"}, {{0, 45}, {45, 90}}},
        {"one word", "alone", 0, 90, true, {"alone"}, {{0, 90}}},
        {"unknown id", "one two", 0, 90, false, {"one two"}, {{0, 90}}},
        {"three to four", "a b", 3, 4, true, {"a", "b"}, {{3, 3}, {3, 4}}},
        {"extra spaces", "  a   b  c ", 0, 10, true, {"a", "b c"}, {{0, 5}, {5, 10}}},
    };
    for (const Case& c : cases) {
        AutoSubtitlesStore store;
        // The full stop closes "before." as a caption of its own, so the text under test becomes
        // the second caption even when it holds several words. The mid(1) below drops the first
        // one again.
        store.generateFromTranscript({word("before.", 0, 0), word(c.text, c.start, c.end)});
        const QString id = store.segments().last().id;
        store.toggleSelected(id);
        store.split(c.knownID ? id : QStringLiteral("nobody"));
        const QList<CaptionSegment> after = store.segments().mid(1);
        EXPECT_EQ(textsOf(after), c.texts) << c.what;
        QList<std::pair<qint64, qint64>> spans;
        for (const CaptionSegment& s : after)
            spans.append({s.startFrame, s.endFrame});
        EXPECT_EQ(spans, c.spans) << c.what;
        // The tick has to stay on the id whether or not the caption was split.
        EXPECT_TRUE(store.selectedIDs().contains(id)) << c.what;
    }
}

// The words are given out of time order, and each full stop makes one caption. The picked ones
// join by start: A (100), B (200), C (300), giving 100 to 380. The result goes before X because
// 100 is less than 150, although X lies inside its span.
TEST(AutoSubtitles, MergeJoinsByStartAndPlacesTheResultByStart)
{
    AutoSubtitlesStore store;
    // In the list: B (200), X (150), A (100), C (300), D (400).
    store.generateFromTranscript(
        {word("B.", 200, 250), word("X.", 150, 160), word("A.", 100, 140), word("C.", 300, 380), word("D.", 400, 420)});
    const auto idOf = [&](const QString& text) {
        for (const CaptionSegment& s : store.segments())
            if (s.text == text)
                return s.id;
        return QString();
    };
    const QSet<QString> picked{idOf("B."), idOf("A."), idOf("C.")};
    for (const QString& id : picked)
        store.toggleSelected(id);
    store.merge(picked);
    EXPECT_EQ(textsOf(store.segments()), (QStringList{"A. B. C.", "X.", "D."}));
    EXPECT_EQ(store.segments()[0].startFrame, 100);
    EXPECT_EQ(store.segments()[0].endFrame, 380);
    EXPECT_TRUE(store.selectedIDs().isEmpty());

    // Only one of the ids still names a caption: nothing changes, the ticks stay.
    store.toggleSelected(idOf("X."));
    const QList<CaptionSegment> before = store.segments();
    // Two ids are passed but one names no caption, and a single caption is nothing to join.
    store.merge({idOf("X."), QStringLiteral("gone")});
    EXPECT_EQ(store.segments(), before);
    EXPECT_EQ(store.selectedIDs().size(), 1);
}

TEST(AutoSubtitles, NewCaptionsTakeTheTimelinesExactRateAtOnce)
{
    AutoSubtitlesStore store;
    store.setFrameRate(29.97);
    store.generateFromTranscript({word("Hello", 1800, 1850), word("world.", 1850, 1890)});
    ASSERT_EQ(store.segments().size(), 1);
    EXPECT_EQ(store.segments()[0].frameRate, 29);
    EXPECT_EQ(store.timecode(1800), QStringLiteral("00:01:00,060"));
    EXPECT_TRUE(store.generateSRT().contains(QStringLiteral("00:01:00,060 --> 00:01:03,063")));
    store.split(store.segments()[0].id);
    EXPECT_EQ(store.segments()[1].frameRate, 29);
    // Setting a rate also rewrites the captions already there. The whole part is kept but is at
    // least 1, so 0 and 1.5 both give 1, and a rate that is not a number falls back to 30.
    for (const auto& [rate, whole] : {std::pair{0.0, 1}, {1.5, 1}, {25.0, 25}, {std::nan(""), 30}}) {
        store.setFrameRate(rate);
        EXPECT_EQ(store.segments()[0].frameRate, whole) << rate;
    }
}

class AutoSubtitlesGenerate : public ::testing::Test {
protected:
    static Clip clipOf(const QString& asset, qint64 frames)
    {
        Clip clip;
        clip.id = QStringLiteral("c-") + asset;
        clip.type = NLEClipType::audio;
        clip.assetId = asset;
        clip.durationFrames = frames;
        clip.sourceOutFrame = frames;
        return clip;
    }
    static MediaAsset assetOf(const QString& id, const QString& path)
    {
        MediaAsset a;
        a.id = id;
        a.filePath = path;
        a.type = NLEMediaAssetType::audio;
        return a;
    }
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(AutoSubtitlesGenerate, WithoutATranscriptItRecognisesTheTimelinesSpeechFirst)
{
    const QString speech = fixtures.make(QStringLiteral("subtitle_speech_v2.wav"), [](const QString& out) {
        return MediaFixtures::run(QStringLiteral("flite"),
                                  {"-voice", "slt", "-t", "the weather today is very nice and warm", "-o", out});
    });
    ASSERT_FALSE(speech.isEmpty());
    const double seconds = MediaFixtures::ffprobe(speech, QStringLiteral("format=duration")).toDouble();
    AutoSubtitlesStore store;
    // The length is rounded up to a whole frame, so 2.51 s is 75.3 frames and becomes 76, and the
    // end of the speech is not cut off.
    store.generate({}, {clipOf("s", qint64(std::ceil(seconds * 30)))}, {assetOf("s", speech)});
    EXPECT_TRUE(store.isGenerating());
    // qWaitFor keeps the event loop turning so the run can finish, for ten minutes at the longest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isGenerating(); }, 600'000));
    ASSERT_FALSE(store.segments().isEmpty()) << (store.message() ? store.message()->toStdString() : "");
    EXPECT_FALSE(store.message());
    // One word is enough to pass, so the recogniser may mishear the others without failing the
    // test.
    EXPECT_TRUE(textsOf(store.segments()).join(' ').contains(QStringLiteral("weather")))
        << textsOf(store.segments()).join('|').toStdString();
}

TEST_F(AutoSubtitlesGenerate, ATimelineWithoutSpeechMakesNoCaptionsAndSaysSo)
{
    const QString silence = fixtures.expressionWav(QStringLiteral("subtitle_silence"), QStringLiteral("0"), 3, 16000);
    AutoSubtitlesStore store;
    store.generate({}, {clipOf("q", 90)}, {assetOf("q", silence)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isGenerating(); }, 600'000));
    EXPECT_TRUE(store.segments().isEmpty());
    ASSERT_TRUE(store.message());
    EXPECT_EQ(*store.message(), QStringLiteral("No speech was found on the timeline, so no captions were made."));

    // A cancelled run ends at once and nothing arrives later.
    store.generate({}, {clipOf("q", 90)}, {assetOf("q", silence)});
    ASSERT_TRUE(store.isGenerating());
    store.cancel();
    EXPECT_FALSE(store.isGenerating());
    // Made after cancel, so that a notice sent by cancel itself is not counted, only what arrives
    // later.
    QSignalSpy changes(&store, &AutoSubtitlesStore::changed);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(changes.size(), 0);
}

} // namespace
} // namespace oryn
