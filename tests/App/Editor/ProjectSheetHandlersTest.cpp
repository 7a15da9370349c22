/*
 * Drives the handlers behind the project properties and voice-over sheets and checks what they
 * leave in the store, the undo stack and the workspace status. Most tests first load a small 25
 * fps project through openProject(), then call a handler and read the current timeline back.
 * Recording goes through a pushed input that takes samples straight from the test, so its length
 * and level are known in advance. Files the handlers write land in the fixture's temporary folder,
 * because the standard locations are redirected there for the length of each test.
 */
#include "App/Editor/ProjectSheetHandlers.h"
#include "App/Editor/SessionReadouts.h"
#include "Platform/Audio/AudioInput.h"
#include "Platform/Foundation/StandardLocations.h"
#include "SessionHandlerFixture.h"
#include "support/PushedVoiceoverInput.h"

#include <cmath>

namespace oryn {
namespace {

class ProjectSheetHandlersTest : public test::SessionHandlerTest {
protected:
    // Initialised from the session of the base fixture, which therefore has to exist once the base
    // constructor is done, before SetUp() runs.
    ProjectSheetHandlers handlers{*session};

    // The override is static and would reach into later tests, so TearDown() clears it again.
    void SetUp() override { StandardLocations::setOverrideRoot(dir->path()); }
    void TearDown() override { StandardLocations::setOverrideRoot({}); }

    // Two clips of 40 frames lie end to end, at 0 to 40 and 40 to 80. The rate of 25 differs from
    // the sheet's default of 30, so a test can tell a project value from a default.
    void openProject(QList<Clip> connected = {})
    {
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.frameRate = 25;
        Clip c;
        c.id = QStringLiteral("c1");
        c.durationFrames = 40;
        c.sourceOutFrame = 40;
        // A copy of the first clip, so only the id and the start frame differ.
        Clip d = c;
        d.id = QStringLiteral("c2");
        d.timelineStartFrame = 40;
        timeline.primaryStoryline = {c, d};
        for (const Clip& clip : connected)
            timeline.connectedClips.append(clip);
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("Harbour");
        project.frameRate = 25;
        project.width = 1920;
        project.height = 1080;
        project.colorSpace = QStringLiteral("Rec. 709");
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    static Clip audioClip(const QString& id, qint64 lane)
    {
        Clip c;
        c.id = id;
        c.type = NLEClipType::audio;
        c.layerIndex = lane;
        c.durationFrames = 10;
        c.sourceOutFrame = 10;
        return c;
    }
};

TEST_F(ProjectSheetHandlersTest, TheSheetOpensWithTheProjectOrItsDefaults)
{
    // Asked before any project is loaded, so these values are the sheet's own defaults.
    ProjectPropertiesSheetValues none = handlers.projectPropertiesValues();
    EXPECT_EQ(none.timelineName, QStringLiteral("Untitled"));
    EXPECT_EQ(none.frameRate, 30.0);
    EXPECT_EQ(none.width, 1920);
    EXPECT_EQ(none.height, 1080);
    EXPECT_EQ(none.colorSpace, QStringLiteral("Rec. 709"));
    EXPECT_TRUE(none.tempoText.isEmpty());

    openProject();
    store().commitProjectChange([](Project& p) { p.timelines[0].bpm = 120.96; });
    const ProjectPropertiesSheetValues v = handlers.projectPropertiesValues();
    EXPECT_EQ(v.timelineName, QStringLiteral("Main"));
    EXPECT_EQ(v.frameRate, 25.0);
    // The tempo is shown rounded to one decimal: 120.96 becomes 121.0, not 120.9.
    EXPECT_EQ(v.tempoText, QStringLiteral("121.0"));
}

TEST_F(ProjectSheetHandlersTest, ANewRateChangesTheProjectAndTimelineButNoFrameNumbers)
{
    openProject();
    session->updateWindowState([](EditorWindowState& w) { w.showProjectProperties = true; });
    const qint64 count = store().mutationCount();
    handlers.applyProjectProperties(23.976, 1920, 1080, QStringLiteral("Rec. 709"), std::nullopt);
    EXPECT_FALSE(session->windowState().showProjectProperties);
    // The message cuts the rate to a whole number, 23.976 to 23, while the project and timeline
    // below keep the exact value.
    EXPECT_EQ(session->workspaceStatus()->message, QString::fromUtf8("Project updated: 23fps, 1920×1080."));
    EXPECT_EQ(store().project()->frameRate, 23.976);
    EXPECT_EQ(store().currentTimeline()->frameRate, 23.976);
    // Frame numbers stay and times move: frame 40 was at 1.6 s with 25 fps and is at about 1.67 s
    // with 23.976.
    EXPECT_EQ(store().currentTimeline()->primaryStoryline[1].timelineStartFrame, 40);
    // The new rate counts as a mutation even though it adds no undo step of its own.
    EXPECT_GT(store().mutationCount(), count);
    // Only the tempo is an undo step.
    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Set BPM"));
}

TEST_F(ProjectSheetHandlersTest, TheTempoIsAnUndoStepEvenWhenNothingElseChanged)
{
    openProject();
    store().setBeatMarkerFrames({10, 20});
    handlers.applyProjectProperties(25, 1920, 1080, QStringLiteral("Rec. 709"), 120.0);
    // Rate, size and colour space equal what the project has, so no update is announced; the tempo
    // alone does not raise the message.
    EXPECT_FALSE(session->workspaceStatus().has_value());
    EXPECT_EQ(store().currentTimeline()->bpm, 120.0);
    EXPECT_EQ(store().beatMarkerFrames().size(), 2);

    // Passing no tempo clears it, and the beat markers go with it, whereas setting one above left
    // both markers in place.
    handlers.applyProjectProperties(25, 1920, 1080, QStringLiteral("Rec. 709"), std::nullopt);
    EXPECT_FALSE(store().currentTimeline()->bpm.has_value());
    EXPECT_TRUE(store().beatMarkerFrames().isEmpty());
    EXPECT_EQ(store().undoStack().size(), 2);
    // Undoing the cleared tempo brings the placed beats back with it.
    store().undo();
    EXPECT_EQ(store().beatMarkerFrames(), (QList<qint64>{10, 20}));
    store().redo();

    // Typed nonsense changes no project value.
    handlers.handleProjectPropertiesApply(std::nan(""), 0, -5, QStringLiteral("sRGB"));
    EXPECT_EQ(store().project()->frameRate, 25.0);
    // The colour space is refused along with the bad numbers: "sRGB" was passed too, and none of
    // the submission is applied.
    EXPECT_EQ(store().project()->colorSpace, QStringLiteral("Rec. 709"));
}

TEST_F(ProjectSheetHandlersTest, VoiceoverClipsGoBelowEveryAudioLaneAtThePlayhead)
{
    // The new lane is one below the lowest negative lane, or -1 when there is none. Lanes -1 and
    // -3 give -4; an empty list, lane 2 and lane 0 all give -1, because lanes from zero up do not
    // push the voice-over further down.
    struct Case {
        QList<qint64> lanes;
        qint64 expected;
    } cases[] = {{{-1, -3}, -4}, {{}, -1}, {{2}, -1}, {{0}, -1}};
    for (const Case& c : cases) {
        QList<Clip> connected;
        for (qint64 lane : c.lanes)
            connected.append(audioClip(QStringLiteral("a%1").arg(lane), lane));
        openProject(connected);
        store().seek(30);
        handlers.insertVoiceoverClip(10.0);
        // The inserted clip is appended, so it is the last one whatever clips the case began with.
        const Clip added = store().currentTimeline()->connectedClips.last();
        EXPECT_EQ(added.layerIndex, c.expected);
        // 10.0 s at 25 fps are 250 frames.
        EXPECT_EQ(added.durationFrames, 250);
        EXPECT_EQ(added.timelineStartFrame, 30);
        EXPECT_EQ(added.name, QStringLiteral("Voiceover"));
        EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{added.id});
        EXPECT_EQ(SessionReadouts::selectedClipID(*session), added.id);
        EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Voiceover clip added (10.0 s)."));
        EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Insert Voiceover"));
    }
    // 0.02 s at 25 fps are 0.5 frames, too short for a clip, and infinity has no frame count.
    // Neither may add an undo step, so the count is taken before both.
    const qsizetype steps = store().undoStack().size();
    handlers.insertVoiceoverClip(0.02); // half a frame
    handlers.insertVoiceoverClip(std::numeric_limits<double>::infinity());
    EXPECT_EQ(store().undoStack().size(), steps);
}

TEST_F(ProjectSheetHandlersTest, ARecordedTakeIsKeptAsTheClipsSound)
{
    openProject();
    // Twice the sample rate makes exactly two seconds of a 440 Hz tone with a peak of 0.5.
    std::vector<float> tone(ProjectSheetHandlers::kRecordingRate * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(i) / ProjectSheetHandlers::kRecordingRate));
    // Stays null until the handler opens the input, hence the check after the start and before the
    // first push.
    test::PushedVoiceoverInput* input = nullptr;
    handlers.useVoiceoverInputs({{"mic-1", "Test Microphone"}}, test::PushedVoiceoverInput::opener(&input));
    ASSERT_TRUE(handlers.canRecordVoiceover());
    ASSERT_TRUE(handlers.startVoiceoverRecording());
    ASSERT_NE(input, nullptr);
    input->push(tone);
    // The level below runs from 0 at -60 dB to 1 at 0 dB. The tone's RMS is 0.5 / √2, about 0.354
    // or -9.03 dB, so the meter should read (60 - 9.03) / 60, about 0.85.
    EXPECT_DOUBLE_EQ(handlers.recordedSeconds(), 2.0);
    // 0.5 peak is −9 dBFS RMS: the engine's meter reads it from the samples.
    EXPECT_NEAR(handlers.inputLevel(), (20 * std::log10(0.5 / std::sqrt(2.0)) + 60) / 60, 0.01);
    // Saving ends with a signal, so the spy is set up before the take is finished and the clip is
    // read only after it has fired.
    QSignalSpy saved(&handlers, &ProjectSheetHandlers::voiceoverSaved);
    handlers.finishVoiceoverRecording();
    ASSERT_TRUE(waitForCount(saved, 1));
    const Clip clip = store().currentTimeline()->connectedClips.last();
    ASSERT_TRUE(clip.assetId);
    // Two seconds at 25 fps make 50 frames.
    EXPECT_EQ(clip.durationFrames, 50);
    const auto assets = store().mediaAssetDict();
    ASSERT_TRUE(assets.contains(*clip.assetId));
    const QString path = assets[*clip.assetId].filePath;
    EXPECT_TRUE(path.startsWith(dir->path()));
    // The length is read from the written file itself, not from the clip, so a take that lost
    // samples on its way to disk would show here.
    EXPECT_NEAR(test::MediaFixtures::ffprobe(path, QStringLiteral("format=duration")).toDouble(), 2.0, 0.01);
}

TEST_F(ProjectSheetHandlersTest, RecordingWithoutAMicrophoneSaysSo)
{
    openProject();
    // Runs only where the machine has an input; the cancelled take must leave nothing behind,
    // which the empty undo stack at the end also covers.
    if (AudioInput::isAvailable()) {
        EXPECT_TRUE(handlers.startVoiceoverRecording());
        handlers.cancelVoiceover();
        EXPECT_FALSE(handlers.isRecording());
    }
    // A machine without any input, whatever this one has.
    handlers.useVoiceoverInputs({}, {});
    EXPECT_FALSE(handlers.canRecordVoiceover());
    EXPECT_FALSE(handlers.startVoiceoverRecording());
    EXPECT_EQ(session->workspaceStatus()->message,
              QStringLiteral("No microphone is available to record a voice-over."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_TRUE(store().undoStack().isEmpty());
}

} // namespace
} // namespace oryn
