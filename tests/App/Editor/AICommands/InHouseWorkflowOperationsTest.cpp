// The in-house workflow's audio, style, panel and transcript commands: what
// each changes, in how many undo steps, and what it says.

#include "Core/Engine/Analysis/StylePreset.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AnalysisResults.h"
#include "InHouseWorkflowFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using Tone = WorkspaceActionTone;

class InHouseWorkflowOperations : public test::InHouseWorkflowTest {
protected:
    LearningModuleStore modules{&defaults};
    InHouseWorkflowOperations() { LearningModuleStore::setShared(&modules); }
    ~InHouseWorkflowOperations() override { LearningModuleStore::setShared(nullptr); }

    static TranscriptWord word(const char* text, qint64 start)
    {
        TranscriptWord w;
        w.id = QString::fromUtf8(text) + QString::number(start);
        w.word = QString::fromUtf8(text);
        w.startFrame = start;
        w.endFrame = start + 5;
        return w;
    }
};

TEST_F(InHouseWorkflowOperations, SyncOffsetsMoveTheChosenAudioClipAndNeverBeforeZero)
{
    const struct {
        const char* text;
        qint64 start;
        const char* message;
    } cases[] = {
        {"sync audio offset -3", 7, "Audio shifted 3 frames backward."},
        {"sync audio offset -30", 0, "Audio shifted 30 frames backward."},
        {"sync audio offset 1", 11, "Audio shifted 1 frame forward."},
        {"Sync Audio Offset 12", 22, "Audio shifted 12 frames forward."},
    };
    for (const auto& c : cases) {
        Clip voice = clip(u"v"_s, 10, 100, NLEClipType::audio);
        voice.connectionFrame = 10;
        open({clip(u"a"_s, 0, 200)}, {voice});
        ASSERT_TRUE(send(QString::fromUtf8(c.text)));
        EXPECT_EQ(status(), QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(clipWithID(u"v"_s).timelineStartFrame, c.start) << c.text;
        EXPECT_EQ(clipWithID(u"v"_s).connectionFrame, c.start) << c.text;
        EXPECT_EQ(lastStep(), u"A/V Sync Offset"_s);
    }
    // A selected storyline clip moves too, sliding between its neighbours.
    open({clip(u"a"_s, 0, 100), clip(u"b"_s, 100, 100), clip(u"c"_s, 200, 100)}, {});
    store().setSelectedClipIDs({u"b"_s});
    const qsizetype before = steps();
    send(u"sync audio offset -5"_s);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(clipWithID(u"b"_s).timelineStartFrame, 95);
    EXPECT_EQ(clipWithID(u"b"_s).durationFrames, 100);
    EXPECT_FALSE(clipWithID(u"b"_s).connectionFrame);
}

TEST_F(InHouseWorkflowOperations, SyncOffsetsWithoutATargetOrBeyondAnyTimelineAreRefused)
{
    open({clip(u"a"_s, 0, 200)});
    send(u"sync audio offset 5"_s);
    EXPECT_EQ(status(), u"Select an audio clip to apply sync offset."_s);
    open({clip(u"a"_s, 0, 200)}, {clip(u"v"_s, 10, 100, NLEClipType::audio)});
    send(u"sync audio offset 99999999999999999999"_s);
    EXPECT_EQ(tone(), Tone::blocked);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(clipWithID(u"v"_s).timelineStartFrame, 10);
}

TEST_F(InHouseWorkflowOperations, TheVoiceoverReviewNeedsVoiceoverClips)
{
    open({clip(u"a"_s, 0, 200)});
    send(u"align voiceover"_s);
    EXPECT_FALSE(toast().success);
    EXPECT_EQ(toast().appliedCommandName, u"Align Voiceover"_s);
    EXPECT_EQ(toast().message, u"No voiceover clips found on connected lanes."_s);
}

TEST_F(InHouseWorkflowOperations, CommandsWithNothingToWorkOnSayWhy)
{
    open({clip(u"a"_s, 0, 200)});
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"remove um", "Transcribe audio first to detect filler words."},
        {"duck music", "No music+dialogue overlap found — assign semantic roles first."},
        {"close all gaps", "No gaps found in primary storyline."},
        {"auto chapters", "No new chapter candidates — run Analyze Project first."},
        {"smart trim", "No smart trim points found — transcribe audio or analyze project first."},
        {"color code clips", "All clips already have color labels or no roles assigned."},
        {"copy grade to all", "Select the clip whose grade you want to copy, plus other target clips."},
        {"edit like zzqx unknown", "Style not found. Try: 'edit like clean tech', 'apply kinetic vlog style'."},
        {"smart rename", "Transcribe audio first to enable smart rename."},
        {"trim to in out range", "Set an In and Out point first (I / O keys)."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(send(QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(status(), QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(tone(), Tone::blocked) << c.text;
    }
    EXPECT_EQ(steps(), 0);
}

TEST_F(InHouseWorkflowOperations, GradesCopyFromTheEarliestSelectedClip)
{
    Clip a = clip(u"a"_s, 0, 30);
    Effect grade;
    grade.id = u"g"_s;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {{u"exposure"_s, CodableValue(0.7)}};
    a.editDetails().effects = {grade};
    open({a, clip(u"b"_s, 30, 30), clip(u"c"_s, 60, 30)});
    store().setSelectedClipIDs({u"c"_s, u"b"_s, u"a"_s});
    ASSERT_TRUE(send(u"copy grade to selection"_s));
    EXPECT_EQ(status(), u"Grade copied to 2 clips."_s);
    EXPECT_EQ(steps(), 1);
    for (const char* id : {"b", "c"}) {
        const QList<Effect> effects = clipWithID(QString::fromUtf8(id)).details().effects;
        ASSERT_EQ(effects.size(), 1) << id;
        EXPECT_EQ(effects.at(0).parameters.value(u"exposure"_s), CodableValue(0.7)) << id;
    }
    store().setSelectedClipIDs({u"a"_s});
    send(u"match grade to all"_s);
    EXPECT_EQ(status(), u"Select 2+ clips — first selected is the grade source."_s);
}

TEST_F(InHouseWorkflowOperations, AFinishingStyleGradesTheStorylineInOneStep)
{
    open({clip(u"a"_s, 0, 30), clip(u"b"_s, 30, 30), clip(u"m"_s, 60, 30, NLEClipType::audio)});
    ASSERT_TRUE(send(u"apply style cinematic"_s));
    EXPECT_EQ(status(), u"Applied Cinematic style to 2 clips."_s);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Apply Cinematic Style"_s);
    EXPECT_EQ(clipWithID(u"a"_s).details().effects.size(), 1);
    EXPECT_TRUE(clipWithID(u"m"_s).details().effects.isEmpty());
}

TEST_F(InHouseWorkflowOperations, EveryFinishingStyleChipReachesItsGrade)
{
    open({clip(u"a"_s, 0, 30), clip(u"b"_s, 30, 30)});
    for (const StylePreset& preset : StylePreset::catalog()) {
        SCOPED_TRACE(preset.name.toStdString());
        const qsizetype before = steps();
        ASSERT_TRUE(send(u"apply style "_s + preset.name));
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(lastStep(), u"Apply "_s + preset.name + u" Style"_s);
    }
}

TEST_F(InHouseWorkflowOperations, PanelsOpenAndTheStyleOverrideClears)
{
    open({clip(u"a"_s, 0, 30)});
    send(u"extract thumbnail"_s);
    EXPECT_TRUE(session->windowState().isFlagSet(u"showThumbnailExporterPanel"_s));
    send(u"show learning events"_s);
    EXPECT_TRUE(session->windowState().showSettingsPanel);
    send(u"show creator styles"_s);
    EXPECT_TRUE(session->windowState().showCreatorStyleLibrary);
    send(u"clear style"_s);
    EXPECT_EQ(status(), u"Creator style override cleared."_s);
    EXPECT_EQ(tone(), Tone::success);
}

TEST_F(InHouseWorkflowOperations, SmartRenameNamesClipsAfterTheirFirstMeaningfulWords)
{
    Clip named = clip(u"b"_s, 100, 100);
    named.name = u"Hello World"_s;
    open({clip(u"a"_s, 0, 100), named, clip(u"t"_s, 200, 100, NLEClipType::title), clip(u"c"_s, 300, 100)}, {}, 24);
    store().analysis().setTranscriptWords({
        word("So,", 0),
        word("um", 5),
        word("the", 10),
        word("weather", 15),
        word("today", 30),
        word("is", 40),
        word("great!", 60),
        word("tomorrow", 71),
        word("hello", 100),
        word("world", 105),
        word("opening", 200),
        word("late", 372),
    });
    ASSERT_TRUE(send(u"smart rename clips"_s));
    EXPECT_EQ(clipWithID(u"a"_s).name, u"Weather Today Great"_s);
    EXPECT_EQ(clipWithID(u"b"_s).name, u"Hello World"_s);
    EXPECT_EQ(clipWithID(u"t"_s).name, u"T"_s);
    EXPECT_EQ(clipWithID(u"c"_s).name, u"C"_s);
    EXPECT_EQ(status(), u"Renamed 1 clip from transcript."_s);
    EXPECT_EQ(lastStep(), u"Smart Rename Clips"_s);
    send(u"auto rename"_s);
    EXPECT_EQ(status(), u"No clips needed renaming (already named or no matching speech)."_s);
    EXPECT_EQ(steps(), 1);
}

TEST_F(InHouseWorkflowOperations, TrimToTheMarksCutsStraddlingClipsAndDisablesTheRest)
{
    Clip f = clip(u"f"_s, 10, 30, NLEClipType::audio);
    f.layerIndex = -2;
    open({clip(u"a"_s, 0, 100), clip(u"b"_s, 100, 200), clip(u"c"_s, 300, 150), clip(u"d"_s, 450, 50)},
         {clip(u"e"_s, 50, 100, NLEClipType::audio), f});
    placeMarks(100, 400);
    ASSERT_EQ(clipWithID(u"f"_s).timelineStartFrame, 10);
    ASSERT_TRUE(send(u"trim to in out"_s));
    EXPECT_EQ(status(), u"Trimmed timeline to I/O range (10.0s)."_s);
    EXPECT_EQ(lastStep(), u"Trim to I/O Range"_s);
    const Timeline t = timeline();
    ASSERT_EQ(t.primaryStoryline.size(), 2);
    EXPECT_EQ(t.primaryStoryline.at(0).id, u"b"_s);
    EXPECT_EQ(t.primaryStoryline.at(0).timelineStartFrame, 0);
    const Clip c = t.primaryStoryline.at(1);
    EXPECT_EQ(c.timelineStartFrame, 200);
    EXPECT_EQ(c.durationFrames, 100);
    EXPECT_EQ(c.sourceOutFrame, 100);
    const Clip e = clipWithID(u"e"_s);
    EXPECT_EQ(e.timelineStartFrame, 0);
    EXPECT_EQ(e.durationFrames, 50);
    EXPECT_EQ(e.sourceInFrame, 50);
    EXPECT_TRUE(clipWithID(u"f"_s).disabled);
    EXPECT_EQ(clipWithID(u"f"_s).timelineStartFrame, 10);
    EXPECT_EQ(t.durationFrames, 300);
    EXPECT_FALSE(store().inPoint());
    send(u"trim to in out"_s);
    EXPECT_EQ(status(), u"Set an In and Out point first (I / O keys)."_s);
    store().undo();
    EXPECT_EQ(timeline().primaryStoryline.size(), 4);
    EXPECT_EQ(clipWithID(u"c"_s).durationFrames, 150);
    EXPECT_FALSE(clipWithID(u"f"_s).disabled);
}

} // namespace
} // namespace oryn
