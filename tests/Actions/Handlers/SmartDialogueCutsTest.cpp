/*
 * Verifies that striking words in the dialogue panel cuts their frames from the storyline and
 * keeps the transcript in line with the result. The words start out in the analysis results;
 * commit stores the shifted remainder in the timeline, and SmartDialogueCuts::words returns the
 * list that fits the current state. As clips and transcript change in one step, undo and redo move
 * them together. Commit closes the panel even when there is nothing to cut.
 */
#include "Actions/Handlers/SmartDialogueCuts.h"
#include "Actions/HandlerTableFixture.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Store/AnalysisResults.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

TranscriptWord spoken(const QString& text, qint64 start, qint64 end)
{
    TranscriptWord w;
    // The text doubles as id, which lets the tests select words and work out their original
    // position.
    w.id = text;
    w.word = text;
    w.startFrame = start;
    w.endFrame = end;
    w.confidence = 1;
    return w;
}

// Adds up durations and ignores positions, so the sum falls only if frames are really taken out of
// the storyline.
qint64 storylineFrames(const Timeline& t)
{
    qint64 frames = 0;
    for (const Clip& c : t.primaryStoryline)
        frames += c.durationFrames;
    return frames;
}

// Keeps the order of the words and ignores unknown ids, so callers using first() must ask for an
// id that is present.
QList<TranscriptWord> pick(const QList<TranscriptWord>& words, const QStringList& ids)
{
    QList<TranscriptWord> out;
    for (const TranscriptWord& w : words)
        if (ids.contains(w.id))
            out.append(w);
    return out;
}

class SmartDialogueCommit : public HandlerTableTest { };

TEST_F(SmartDialogueCommit, CommitsCutTheShownFramesAndKeepTheTranscriptTrueThroughUndo)
{
    // Two clips of 10 s at 30 fps with a word every second.
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 300), clip(u"b"_s, 300, 300)}));
    QList<TranscriptWord> words;
    // Word i starts at frame 30 * i and lasts 20 frames, followed by 10 frames of silence.
    for (int i = 0; i < 20; ++i)
        words.append(spoken(u"w%1"_s.arg(i), i * 30, i * 30 + 20));
    store->analysis().setTranscriptWords(words);
    const Timeline before = now();
    const qsizetype stepsBefore = steps();

    // Three struck words (20 frames each), one of them in the second clip.
    const QList<TranscriptWord> struck = pick(SmartDialogueCuts::words(*store), {u"w2"_s, u"w5"_s, u"w12"_s});
    SmartDialogueCuts::commit(context(), struck);
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(lastStep(), u"Smart Dialogue Cuts"_s);
    // Only the words' own frames go, three times 20; the pauses between them remain.
    EXPECT_EQ(storylineFrames(now()), 600 - 60);
    EXPECT_EQ(closed, QStringList{u"showSmartDialoguePanel"_s});

    // The words now shown lost the three and moved with the cuts.
    const QList<TranscriptWord> shown = SmartDialogueCuts::words(*store);
    ASSERT_EQ(shown.size(), 17);
    ASSERT_TRUE(now().transcript);
    // The timeline now carries its own transcript, and it must equal what the panel is shown.
    EXPECT_EQ(*now().transcript, shown);
    for (const TranscriptWord& w : shown) {
        const qint64 original = w.id.mid(1).toLongLong() * 30;
        // Counts the struck words, at 60, 150 and 360, that began earlier. For example w6 started
        // at 180, after two of them, and is now at 140.
        const qint64 removedBefore = 20 * ((original > 60) + (original > 150) + (original > 360));
        EXPECT_EQ(w.startFrame, original - removedBefore) << w.id.toStdString();
    }

    // A second commit after reopening cuts what it shows: w13 sits where w13 is now.
    const QList<TranscriptWord> second = pick(shown, {u"w13"_s});
    // w13 began at 390 and stands at 330 after the first commit. The second cut has to use this
    // shifted frame; with the original one it would remove other material.
    const qint64 cutStart = second.first().startFrame;
    SmartDialogueCuts::commit(context(), second);
    EXPECT_EQ(storylineFrames(now()), 600 - 80);
    const QList<TranscriptWord> afterSecond = SmartDialogueCuts::words(*store);
    EXPECT_EQ(afterSecond.size(), 16);
    for (const TranscriptWord& w : afterSecond) {
        const TranscriptWord was = pick(shown, {w.id}).first();
        EXPECT_NE(w.id, u"w13"_s);
        // Words behind the cut move by a further 20 frames, those before it stay.
        EXPECT_EQ(w.startFrame, was.startFrame >= cutStart ? was.startFrame - 20 : was.startFrame)
            << w.id.toStdString();
    }

    // Undo brings back the clips and the words of each step.
    store->undo();
    // One undo returns to the state after the first commit, including its shifted words, and not
    // to the original transcript.
    EXPECT_EQ(SmartDialogueCuts::words(*store), shown);
    store->undo();
    EXPECT_EQ(now().primaryStoryline, before.primaryStoryline);
    EXPECT_EQ(SmartDialogueCuts::words(*store), words);
    store->redo();
    EXPECT_EQ(SmartDialogueCuts::words(*store), shown);
}

TEST_F(SmartDialogueCommit, NothingStruckOrNoTimelineOnlyCloses)
{
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 300)}));
    const Timeline before = now();
    // An empty selection must leave the timeline equal and still close the panel.
    SmartDialogueCuts::commit(context(), {});
    EXPECT_EQ(now(), before);
    EXPECT_EQ(closed, QStringList{u"showSmartDialoguePanel"_s});
    openNothing();
    // Forgets the first close, so the last check counts only the one made without a timeline.
    closed.clear();
    SmartDialogueCuts::commit(context(), {spoken(u"x"_s, 0, 10)});
    EXPECT_EQ(closed, QStringList{u"showSmartDialoguePanel"_s});
}

} // namespace
} // namespace oryn::test
