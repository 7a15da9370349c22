#include "AgentFixtures.h"

#include <QMap>

using namespace oryn;
using namespace oryn::test;

namespace {

TranscriptWord word(const QString& text, qint64 start, qint64 end)
{
    TranscriptWord w;
    w.id = text + QString::number(start);
    w.word = text;
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

Clip media(const QString& id, qint64 start, qint64 duration)
{
    Clip c = clip(id, start, duration);
    c.assetId = QStringLiteral("asset-") + id;
    return c;
}

/// Source frames each asset still shows, as half-open ranges in storyline order.
QMap<QString, QList<std::pair<qint64, qint64>>> sourceRanges(const Timeline& t)
{
    QMap<QString, QList<std::pair<qint64, qint64>>> ranges;
    for (const Clip& c : t.primaryStoryline) {
        auto& list = ranges[c.assetId.value_or(QString())];
        if (!list.isEmpty() && list.last().second == c.sourceInFrame)
            list.last().second = c.sourceOutFrame;
        else
            list.append({c.sourceInFrame, c.sourceOutFrame});
    }
    return ranges;
}

class FillerRemoval : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        open({timeline(QStringLiteral("T"),
                       {media(QStringLiteral("A"), 0, 300), media(QStringLiteral("D"), 300, 30),
                        media(QStringLiteral("B"), 330, 300), media(QStringLiteral("C"), 630, 300)},
                       {connected(QStringLiteral("K"), 400, 20, QStringLiteral("B"))})});
        Timeline t = current();
        Marker note;
        note.id = QStringLiteral("note");
        note.frame = 401;
        note.targetClipId = QStringLiteral("B");
        note.name = QStringLiteral("Check this");
        t.markers.append(note);
        store->replaceTimeline(t);
    }
    AIEditResult remove(const QList<TranscriptWord>& words)
    {
        return run(intentOf(QStringLiteral("Remove Fillers"), AIEditKinds::RemoveFillersFromTranscript{words}));
    }
};

TEST_F(FillerRemoval, TheClipsKeepExactlyTheirRangesLessTheFillers)
{
    const Timeline before = current();
    const QList<TranscriptWord> words{
        word(QStringLiteral("Well"), 10, 20),     word(QStringLiteral("hello"), 30, 45),
        word(QStringLiteral("um"), 50, 55),       word(QStringLiteral("Uh,"), 200, 206),
        word(QStringLiteral("there"), 340, 360),  word(QStringLiteral("LIKE"), 400, 404),
        word(QStringLiteral("so"), 640, 645),     word(QStringLiteral("basically!"), 800, 812),
        word(QStringLiteral("thanks"), 880, 900),
    };
    const AIEditResult result = remove(words);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    // "Well", "um", "Uh,", "LIKE", "so" and "basically!" are fillers whatever their case and punctuation.
    EXPECT_EQ(result.message, QStringLiteral("Removed 6 filler words from dialogue."));
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Remove Fillers"));

    // Cuts run from two frames before each word to one frame after its end, inside its clip.
    using Ranges = QList<std::pair<qint64, qint64>>;
    const QMap<QString, Ranges> expected{
        {QStringLiteral("asset-A"), Ranges{{0, 8}, {21, 48}, {56, 198}, {207, 300}}},
        {QStringLiteral("asset-D"), Ranges{{0, 30}}},
        {QStringLiteral("asset-B"), Ranges{{0, 68}, {75, 300}}},
        {QStringLiteral("asset-C"), Ranges{{0, 8}, {16, 168}, {183, 300}}},
    };
    const Timeline after = current();
    EXPECT_EQ(sourceRanges(after), expected);
    // Packed end to end, no clip lost: the short clip D and the connected clip K are still there.
    qint64 cursor = 0;
    for (const Clip& c : after.primaryStoryline) {
        EXPECT_EQ(c.timelineStartFrame, cursor);
        cursor += c.durationFrames;
    }
    EXPECT_EQ(cursor, 930 - (13 + 8 + 9 + 7 + 8 + 15));
    ASSERT_EQ(after.connectedClips.size(), 1);
    EXPECT_EQ(after.connectedClips.at(0).id, QStringLiteral("K"));
    ASSERT_EQ(after.markers.size(), 1); // it pointed into the cut "LIKE"
    EXPECT_EQ(after.markers.at(0).id, QStringLiteral("note"));
    EXPECT_TRUE(std::any_of(after.primaryStoryline.cbegin(), after.primaryStoryline.cend(),
                            [](const Clip& c) { return c.id == QStringLiteral("D"); }));

    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Remove Fillers"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    expectUndoRedo(before, after);
}

TEST_F(FillerRemoval, OnlyPiecesThatCameOutAreCounted)
{
    struct Row {
        const char* name;
        QList<TranscriptWord> words;
        bool success;
        const char* message;
        qsizetype steps;
    } rows[] = {
        {"no words", {}, false, "No transcript words provided for filler removal.", 0},
        {"no filler",
         {word(QStringLiteral("hello"), 10, 20)},
         true,
         "No filler words found in transcript; nothing was changed.",
         0},
        {"a cut of two seconds or more",
         {word(QStringLiteral("um"), 100, 160)},
         false,
         "No filler word could be cut (protected clips keep theirs, and a cut must lie inside the storyline); nothing "
         "was changed.",
         0},
        {"a word past the storyline",
         {word(QStringLiteral("um"), 5000, 5004)},
         false,
         "No filler word could be cut (protected clips keep theirs, and a cut must lie inside the storyline); nothing "
         "was changed.",
         0},
        {"a word ending before it starts",
         {word(QStringLiteral("uh"), 100, 90)},
         false,
         "No filler word could be cut (protected clips keep theirs, and a cut must lie inside the storyline); nothing "
         "was changed.",
         0},
        {"one word", {word(QStringLiteral("Okay."), 100, 104)}, true, "Removed 1 filler word from dialogue.", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Timeline before = current();
        const qsizetype steps = store->undoStack().size();
        const AIEditResult result = remove(row.words);
        EXPECT_EQ(result.success, row.success);
        EXPECT_EQ(result.message, QString::fromUtf8(row.message));
        EXPECT_EQ(store->undoStack().size(), steps + row.steps);
        if (row.steps == 0) {
            EXPECT_EQ(current(), before);
        }
    }
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Remove Fillers"));
}

TEST_F(FillerRemoval, ProtectedClipsKeepTheirFillers)
{
    Timeline t = current();
    t.primaryStoryline[0] = protectedClip(t.primaryStoryline.at(0));
    store->replaceTimeline(t);
    const Timeline before = current();
    const AIEditResult result = remove({word(QStringLiteral("um"), 50, 55)});
    // Nothing was cut: no count of zero as a success.
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message,
              QStringLiteral("No filler word could be cut (protected clips keep theirs, and a cut "
                             "must lie inside the storyline); nothing was changed."));
    EXPECT_EQ(current(), before);
}

TEST_F(FillerRemoval, ATailFillerTakesTheClipsEndAndTouchingFillersBecomeOneCut)
{
    const AIEditResult result = remove({word(QStringLiteral("um"), 290, 299), word(QStringLiteral("uh"), 280, 289)});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Removed 2 filler words from dialogue."));
    const Timeline after = current();
    EXPECT_EQ(sourceRanges(after).value(QStringLiteral("asset-A")), (QList<std::pair<qint64, qint64>>{{0, 278}}));
    EXPECT_EQ(after.primaryStoryline.at(1).id, QStringLiteral("D"));
    EXPECT_EQ(after.primaryStoryline.at(1).timelineStartFrame, 278);
}

} // namespace

namespace {

TEST_F(FillerRemoval, AFloodOfWordsEndsInBoundedTime)
{
    open({timeline(QStringLiteral("Long"), {media(QStringLiteral("L"), 0, 200'000)})});
    const Timeline before = current();
    // Twenty thousand separate cuts: refused whole rather than cut one by one.
    QList<TranscriptWord> words;
    for (qint64 i = 0; i < 20'000; ++i)
        words.append(word(QStringLiteral("um"), 10 + i * 5, 11 + i * 5));
    AIEditResult result = remove(words);
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(current(), before);
    // A million copies of one word are one cut of one word.
    words = QList<TranscriptWord>(1'000'000, word(QStringLiteral("uh"), 100, 104));
    result = remove(words);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Removed 1 filler word from dialogue."));
    EXPECT_EQ(current().primaryStoryline.size(), 2);
    EXPECT_EQ(store->undoStack().size(), 1);
}

} // namespace
