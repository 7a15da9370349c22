#include "CaptionImportFixture.h"
#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Export/InterchangeTime.h"

namespace oryn {
namespace {

// A 25 fps timeline: 10^12 frames, the most a timeline holds, are 4 × 10^10 s,
// that is 11111111:06:40.
class CaptionTimeBounds : public test::CaptionImportTest {
protected:
    QList<Clip> import(const char* name, const QByteArray& bytes)
    {
        return CaptionImportTest::import(writeFile(QString::fromLatin1(name), bytes));
    }

    void expectStatus(const QString& message, WorkspaceActionTone tone)
    {
        ASSERT_TRUE(session->workspaceStatus());
        EXPECT_EQ(session->workspaceStatus()->message, message);
        EXPECT_EQ(session->workspaceStatus()->tone, tone);
    }
};

// Times no timeline can hold, in each format: the file brings nothing in, and the
// message points at the line of the refused cue.
TEST_F(CaptionTimeBounds, AFileWhoseEveryCueOverflowsImportsNothing)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"overflow.srt", "1\n00:00:00,000 --> 83333333333333:00:00,000\nBoom\n",
         "No captions imported: the caption at line 2 has a time outside what a timeline can hold."},
        {"crlf.srt",
         "1\r\n00:00:01,000 --> 99999999:00:00,000\r\nOne\r\n\r\n2\r\n1e300:00:00,000 --> 1e301:00:00,000\r\nTwo\r\n",
         "No captions imported: 2 captions have times outside what a timeline can hold (lines 2, 6)."},
        {"late.vtt", "WEBVTT\n\nNOTE far away\n\n11111112:00:00.000 --> 11111112:00:01.000\nLate\n",
         "No captions imported: the caption at line 5 has a time outside what a timeline can hold."},
        {"late.scc", "Scenarist_SCC V1.0\n\n99999999999:00:00:00\t9420 c8e5 ecec ef80\n\n99999999999:00:01:00\t942f\n",
         "No captions imported: the caption at line 5 has a time outside what a timeline can hold."},
    };
    const Timeline before = *store().currentTimeline();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        import(c.name, c.bytes);
        EXPECT_EQ(*store().currentTimeline(), before);
        EXPECT_TRUE(store().undoStack().isEmpty());
        expectStatus(QString::fromUtf8(c.message), WorkspaceActionTone::blocked);
    }
}

// The cues that fit come in as one undo step; the banner says which lines did not.
TEST_F(CaptionTimeBounds, CuesThatFitAreImportedAndTheRefusedOnesNamed)
{
    const QList<Clip> clips = import("mixed.srt",
                                     "1\n00:00:01,000 --> 00:00:02,000\nFirst\n\n"
                                     "2\n00:00:03,000 --> 83333333333333:00:00,000\nBoom\n\n"
                                     "3\n00:00:04,000 --> 00:00:05,000\nLast\n");
    ASSERT_EQ(clips.size(), 2);
    EXPECT_EQ(clips[0].details().titleText, QStringLiteral("First"));
    EXPECT_EQ(clips[1].details().titleText, QStringLiteral("Last"));
    EXPECT_EQ(store().currentTimeline()->durationFrames, 125);
    EXPECT_EQ(store().undoStack().size(), 1);
    expectStatus(QStringLiteral("Imported 2 captions from mixed.srt. Not imported: the caption at line 6 has a time "
                                "outside what a timeline can hold."),
                 WorkspaceActionTone::warning);
}

// The bound is on the caption's end: reaching it is fine, passing it is not.
TEST_F(CaptionTimeBounds, ACaptionMayEndAtTheBoundButNotBeyond)
{
    const double bound = double(kMaxInterchangeFrames) / 25.0;
    const QList<CaptionCue> cues{{QStringLiteral("ends at the bound"), bound - 10, bound, 3},
                                 {QStringLiteral("a second beyond"), bound - 10, bound + 1, 7},
                                 {QStringLiteral("starts beyond"), bound + 1, bound + 2, 11},
                                 {QStringLiteral("negative"), -5, 1, 15},
                                 {QStringLiteral("backwards"), 9, 8, 19}};
    QList<qsizetype> refused;
    const QList<Clip> clips = CaptionClipLayout::clips(cues, 25, {}, &refused);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].timelineStartFrame + clips[0].durationFrames, kMaxInterchangeFrames);
    EXPECT_EQ(refused, (QList<qsizetype>{7, 11, 15}));
}

} // namespace
} // namespace oryn
