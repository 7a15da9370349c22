/*
 * Checks how pasted subtitle text becomes timed captions and how the selected ones become timeline
 * clips. importSRT parses text into CaptionBurnStore, where captions, selection and style can be
 * edited. CaptionBurnHandler::apply takes that style and the selected captions and writes caption
 * clips to an EditorStore, from which SubtitleClips::cues reads them back. Bad blocks are skipped
 * and counted, while text refused as a whole leaves the captions as they were.
 */
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/CaptionBurnHandler.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Captions/CaptionBurnStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// What a row expects of one caption, with times in seconds. Id and selection are left out because
// the same rule holds for every row.
struct Read {
    double start, end;
    QString text;
};

TEST(CaptionBurn, PastedSubRipReadsAsACaptionFileDoes)
{
    struct Case {
        const char* name;
        QString text;
        QList<Read> captions;
        qsizetype skipped;
    };
    // Times are worked out in seconds: 00:01:02,500 is 60 + 2 + 0.5 = 62.5. A block counts as
    // skipped when a time cannot be read or has too few fields, when the end comes before the
    // start, or when no text follows the timing. A good block after a bad one is still read.
    const Case cases[] = {
        {"one block", u"1\n00:01:02,500 --> 00:01:04,000\nHello"_s, {{62.5, 64, u"Hello"_s}}, 0},
        {"CRLF blocks",
         u"1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,500\r\nTwo\r\n"_s,
         {{1, 2, u"One"_s}, {3, 4.5, u"Two"_s}},
         0},
        {"byte-order mark", QChar(0xFEFF) + u"1\n00:00:01,000 --> 00:00:02,000\nMarked"_s, {{1, 2, u"Marked"_s}}, 0},
        {"coordinates after the end",
         u"1\n00:00:01,000 --> 00:00:02,500 X1:100 X2:200 Y1:10 Y2:20\nPlaced"_s,
         {{1, 2.5, u"Placed"_s}},
         0},
        {"unreadable time skipped",
         u"1\n00:xx:01,000 --> 00:00:02,000\nBad\n\n2\n00:00:03,000 --> 00:00:04,000\nGood"_s,
         {{3, 4, u"Good"_s}},
         1},
        {"reversed times skipped", u"1\n00:00:05,000 --> 00:00:04,000\nBackwards"_s, {}, 1},
        {"two-field time skipped", u"1\n00:03,000 --> 00:00:04,000\nShort"_s, {}, 1},
        {"timing only", u"1\n00:00:01,000 --> 00:00:02,000"_s, {}, 1},
        {"no spaces around arrow still read", u"1\n00:00:01,000-->00:00:02,000\nTight"_s, {{1, 2, u"Tight"_s}}, 0},
        {"period milliseconds", u"1\n00:00:01.250 --> 00:00:02,000\nDot"_s, {{1.25, 2, u"Dot"_s}}, 0},
    };
    for (const Case& c : cases) {
        // A new store for each row keeps the captions of earlier rows out of the counts.
        CaptionBurnStore store;
        const auto report = store.importSRT(c.text);
        // Fatal on a mismatch, since the loop below indexes the store by the expected length.
        ASSERT_EQ(store.captions().size(), c.captions.size()) << c.name;
        for (qsizetype i = 0; i < c.captions.size(); ++i) {
            EXPECT_DOUBLE_EQ(store.captions()[i].startSeconds, c.captions[i].start) << c.name;
            EXPECT_DOUBLE_EQ(store.captions()[i].endSeconds, c.captions[i].end) << c.name;
            EXPECT_EQ(store.captions()[i].text, c.captions[i].text) << c.name;
            EXPECT_TRUE(store.captions()[i].selected) << c.name;
            EXPECT_EQ(store.captions()[i].id.size(), 36) << c.name;
        }
        // Read and skipped blocks are counted apart: the row with an unreadable time gives 1 and
        // 1. A skipped block is no refusal, so that text stays empty even when nothing could be
        // read.
        EXPECT_EQ(report.read, c.captions.size()) << c.name;
        EXPECT_EQ(report.skipped, c.skipped) << c.name;
        EXPECT_TRUE(report.refusal.isEmpty()) << c.name;
    }
}

// Needs ffprobe on the search path. Without it the process does not start, waitForFinished returns
// false and the test fails.
TEST(CaptionBurn, TimesAgreeWithFfprobeOnTheSameText)
{
    const QString text =
        u"1\r\n00:00:01,000 --> 00:00:02,250\r\nFirst\r\n\r\n2\r\n00:00:03,500 --> 00:00:05,000\r\nSecond\r\n"_s;
    CaptionBurnStore store;
    store.importSRT(text);
    auto dir = makeTempDir();
    const QString path = dir->filePath(u"same.srt"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing flushes the buffered bytes, so the other process sees the whole file.
    file.close();
    QProcess probe;
    // With csv=p=0 the section name is left out, so each row is just a start and a duration with a
    // comma between them.
    probe.start(u"ffprobe"_s,
                {u"-v"_s, u"error"_s, u"-show_packets"_s, u"-show_entries"_s, u"packet=pts_time,duration_time"_s,
                 u"-of"_s, u"csv=p=0"_s, path});
    ASSERT_TRUE(probe.waitForFinished(-1));
    const QStringList rows = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), store.captions().size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList f = rows[i].split(u',');
        ASSERT_EQ(f.size(), 2);
        EXPECT_NEAR(store.captions()[i].startSeconds, f[0].toDouble(), 1e-6);
        // A packet has a duration and no end, so the end is a sum: 1.0 + 1.25 = 2.25 for the first
        // one. The tolerance allows for times printed with six decimals.
        EXPECT_NEAR(store.captions()[i].endSeconds, f[0].toDouble() + f[1].toDouble(), 1e-6);
    }
}

TEST(CaptionBurn, HostileTextIsRefusedAndNothingChanges)
{
    CaptionBurnStore store;
    store.importSRT(u"1\n00:00:01,000 --> 00:00:02,000\nKept"_s);
    // The cue itself is well formed; the two control characters after it are what get the text
    // refused.
    const QString binary = u"1\n00:00:01,000 --> 00:00:02,000\nbad"_s + QChar(0x01) + QChar(0x02);
    // Over eleven million plain letters. A refusal has to be reported for them, which is more than
    // an import that merely finds no captions.
    const QString huge = QString(11 * 1024 * 1024, u'a');
    for (const QString& text : {binary, huge}) {
        const auto report = store.importSRT(text);
        EXPECT_FALSE(report.refusal.isEmpty());
        ASSERT_EQ(store.captions().size(), 1);
        EXPECT_EQ(store.captions()[0].text, u"Kept"_s);
    }
}

TEST(CaptionBurn, StoreEditsPresetsAndCounts)
{
    CaptionBurnStore store;
    QSignalSpy changes(&store, &CaptionBurnStore::changed);
    EXPECT_EQ(store.selectedFormatPreset(), u"YouTube"_s);
    EXPECT_EQ(store.style().fontSize, 40);
    EXPECT_EQ(CaptionBurnStore::formatPresets().keys(),
              (QStringList{u"Broadcast"_s, u"Minimal"_s, u"TikTok"_s, u"YouTube"_s}));
    store.addCaption();
    EXPECT_EQ(store.captions()[0].startSeconds, 0);
    EXPECT_EQ(store.captions()[0].endSeconds, 3);
    EXPECT_EQ(store.captions()[0].text, u"New Caption"_s);
    // Each new caption lasts three seconds and starts where the last one ends, which gives 0–3,
    // 3–6 and 6–9.
    store.addCaption();
    store.addCaption();
    EXPECT_EQ(store.captions()[2].startSeconds, 6);
    store.setSelected(store.captions()[1].id, false);
    EXPECT_EQ(store.selectedCount(), 2);
    // Selected captions come back in list order, with the deselected middle one left out.
    const QList<BurnCaption> handed = store.selectedCaptions();
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed[0].id, store.captions()[0].id);
    EXPECT_EQ(handed[1].id, store.captions()[2].id);
    // Deleting an unknown id changes nothing.
    const qsizetype before = changes.size();
    EXPECT_FALSE(store.removeCaption(u"unknown"_s));
    EXPECT_EQ(store.captions().size(), 3);
    // The changed signal stays silent too when nothing was removed.
    EXPECT_EQ(changes.size(), before);
    EXPECT_TRUE(store.removeCaption(store.captions()[0].id));
    EXPECT_EQ(store.captions().size(), 2);

    EXPECT_TRUE(store.applyFormatPreset(u"TikTok"_s));
    EXPECT_EQ(store.style().fontSize, 46);
    EXPECT_EQ(store.style().position, BurnStyle::CaptionPosition::middle);
    EXPECT_FALSE(store.style().hasOutline);
    BurnStyle s = store.style();
    s.fontSize = 50;
    // Editing the style by hand keeps the preset's name. The name tells which preset was applied
    // last, not that the style still equals it.
    store.setStyle(s);
    EXPECT_EQ(store.selectedFormatPreset(), u"TikTok"_s);
    EXPECT_FALSE(store.applyFormatPreset(u"Nope"_s));
}

TEST(CaptionBurn, BurnStyleJsonIsStrict)
{
    const BurnStyle style = CaptionBurnStore::formatPresets().value(u"Broadcast"_s);
    BurnStyle back;
    ASSERT_TRUE(fromJson(toJson(style), back));
    EXPECT_EQ(back, style);
    // Each spoiled copy starts from the complete JSON and breaks one thing, so its refusal has a
    // single cause: a missing key, an unknown position name, or a colour without its alpha.
    Json missing = toJson(style);
    missing.erase("maxLines");
    EXPECT_FALSE(fromJson(missing, back));
    Json badPosition = toJson(style);
    badPosition["position"] = "bottom center";
    EXPECT_FALSE(fromJson(badPosition, back));
    Json noAlpha = toJson(style);
    noAlpha["textColor"].erase("a");
    EXPECT_FALSE(fromJson(noAlpha, back));
}

class CaptionBurnApply : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 300)})}));
    }
    // The status callback captures this fixture, so a context must not be kept beyond the test.
    // Status messages are gathered in order; the last callback drops its text.
    PanelApplyContext context()
    {
        return PanelApplyContext{
            *store, {}, [this](const QString& m, WorkspaceActionTone) { statuses.append(m); }, [](const QString&) {}};
    }
    std::unique_ptr<EditorStore> store;
    QStringList statuses;
};

TEST_F(CaptionBurnApply, BurnMakesCaptionClipsWithTheStyleAsOneUndoStep)
{
    CaptionBurnStore burn;
    burn.importSRT(u"1\n00:00:01,000 --> 00:00:02,000\nFirst\n\n2\n00:00:03,000 --> 00:00:04,000\nSecond\n\n"
                   u"3\n00:00:05,000 --> 00:00:06,000\nThird"_s);
    burn.setSelected(burn.captions()[1].id, false);
    burn.applyFormatPreset(u"Broadcast"_s);
    // Counted just before the burn, so that both clips have to arrive in a single step.
    const qsizetype steps = store->undoStack().size();
    ASSERT_TRUE(CaptionBurnHandler::apply(context(), burn.style(), burn.selectedCaptions()));
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Caption Burn Config"_s);
    EXPECT_EQ(statuses.last(), u"2 captions configured for burn."_s);

    // A copy taken before the undo; the last check therefore asks the store again.
    const Timeline t = *store->currentTimeline();
    const QList<SubtitleCue> cues = SubtitleClips::cues(t);
    ASSERT_EQ(cues.size(), 2);
    EXPECT_EQ(cues[0].text, u"First"_s);
    EXPECT_EQ(cues[1].text, u"Third"_s);
    // Cue times are in milliseconds, so 5 s in the pasted text is 5000. The deselected second
    // caption is missing, which makes Third the cue at index 1.
    EXPECT_EQ(cues[1].startMs, 5000);
    EXPECT_TRUE(cues[0].look.box); // the Broadcast box
    EXPECT_EQ(cues[0].look.boxColor.alpha(), 217);
    for (const Clip& c : t.connectedClips) {
        EXPECT_EQ(c.details().semanticRole, u"caption"_s);
        EXPECT_GE(c.layerIndex, 3);
        ASSERT_EQ(c.details().effects.size(), 1);
        EXPECT_EQ(c.details().effects[0].type, EffectTypeName::captionBurn);
    }
    // The first storyline clip is left alone.
    EXPECT_TRUE(t.primaryStoryline[0].details().effects.isEmpty());

    store->undo();
    EXPECT_TRUE(store->currentTimeline()->connectedClips.isEmpty());
}

// With an empty caption list apply returns false and pushes no step that the user would have to
// undo.
TEST_F(CaptionBurnApply, NothingToBurnLeavesTheTimelineAlone)
{
    const qsizetype steps = store->undoStack().size();
    EXPECT_FALSE(CaptionBurnHandler::apply(context(), BurnStyle{}, {}));
    EXPECT_EQ(store->undoStack().size(), steps);
}

} // namespace
} // namespace oryn::test
