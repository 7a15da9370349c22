// The measured audio checks: an audio clip lined up with the video under it by
// their sound, and the voice-over review's speech onsets and dialogue overlaps.

#include "App/Editor/AICommands/InHouseAudioChecks.h"
#include "InHouseWorkflowFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class InHouseWorkflowAudioChecks : public test::InHouseWorkflowTest {
protected:
    InHouseAudioChecks& checks = InHouseAudioChecks::of(InHouseWorkflowRouter::of(router));

    void addAssets(const QList<std::pair<QString, QString>>& idsAndPaths)
    {
        store().updateProject([&](Project& p) {
            for (const auto& [id, path] : idsAndPaths) {
                MediaAsset asset;
                asset.id = id;
                asset.filePath = path;
                asset.name = id;
                p.mediaAssets.append(asset);
            }
        });
    }
};

// The same rising sweep, in the video's sound at 1 s and in the recorder's file at 1.4 s.
constexpr const char* kSweepAt1 = "if(between(t,1,1.5),0.8*sin(2*PI*(300*(t-1)+3000*(t-1)*(t-1))),0)";
constexpr const char* kSweepAt14 = "if(between(t,1.4,1.9),0.8*sin(2*PI*(300*(t-1.4)+3000*(t-1.4)*(t-1.4))),0)";

TEST_F(InHouseWorkflowAudioChecks, AnAudioClipTwelveFramesLateIsMovedTwelveFramesEarlier)
{
    const QString movie = fixtures.make(u"sync_sweep_movie_v1.mp4"_s, [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=black:s=160x90:r=30:d=4", "-f", "lavfi", "-i",
                                            QStringLiteral("aevalsrc='%1':s=48000:d=4").arg(QLatin1String(kSweepAt1)),
                                            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", out});
    });
    const QString recorder = fixtures.expressionWav(u"sync_sweep_late"_s, QLatin1String(kSweepAt14), 4);
    ASSERT_FALSE(movie.isEmpty() || recorder.isEmpty());
    Clip sound = clip(u"a"_s, 30, 90, NLEClipType::audio);
    sound.sourceInFrame = 30;
    sound.sourceOutFrame = 120;
    sound.layerIndex = -1;
    open({clip(u"v"_s, 0, 120)}, {sound});
    addAssets({{u"asset-v"_s, movie}, {u"asset-a"_s, recorder}});
    store().setSelectedClipIDs({u"a"_s});
    QSignalSpy ended(&checks, &InHouseAudioChecks::syncMeasureEnded);
    ASSERT_TRUE(send(u"sync audio offset"_s));
    EXPECT_EQ(status(), u"Measuring audio sync…"_s);
    ASSERT_TRUE(waitForCount(ended, 1));
    EXPECT_EQ(status(), u"Audio shifted 12 frames backward."_s);
    EXPECT_EQ(clipWithID(u"a"_s).timelineStartFrame, 18);
    EXPECT_EQ(lastStep(), u"A/V Sync Offset"_s);
}

TEST_F(InHouseWorkflowAudioChecks, ARecordingThatCannotBeReadMovesNothingAndSaysWhy)
{
    const QString hum = fixtures.expressionWav(u"sync_hum"_s, u"0.3*sin(2*PI*50*t)"_s, 4);
    ASSERT_FALSE(hum.isEmpty());
    Clip sound = clip(u"a"_s, 0, 90, NLEClipType::audio);
    sound.layerIndex = -1;
    open({clip(u"v"_s, 0, 120)}, {sound});
    addAssets({{u"asset-v"_s, hum}, {u"asset-a"_s, writeFile(u"recorder.wav"_s, "RIFF but nothing else")}});
    QSignalSpy ended(&checks, &InHouseAudioChecks::syncMeasureEnded);
    send(u"sync audio offset 0"_s);
    ASSERT_TRUE(waitForCount(ended, 1));
    EXPECT_TRUE(status().startsWith(u"The sync offset could not be measured: "_s)) << status().toStdString();
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(clipWithID(u"a"_s).timelineStartFrame, 0);
}

TEST_F(InHouseWorkflowAudioChecks, TheVoiceoverReviewReportsOnsetsAndDialogueOverlapAndMovesNothing)
{
    const QString voice = fixtures.expressionWav(u"vo_onset"_s, u"if(gte(t,1),0.5*sin(2*PI*440*t),0)"_s, 3);
    ASSERT_FALSE(voice.isEmpty());
    Clip talk = clip(u"d"_s, 0, 100);
    talk.editDetails().semanticRole = u"Dialogue"_s;
    Clip vo = clip(u"vo"_s, 60, 90, NLEClipType::audio);
    vo.layerIndex = -1;
    vo.sourceOutFrame = 90;
    Clip lost = clip(u"lost"_s, 200, 30, NLEClipType::audio);
    lost.layerIndex = -2;
    open({talk, clip(u"b"_s, 100, 200)}, {vo, lost});
    addAssets({{u"asset-vo"_s, voice}});
    const Timeline before = timeline();
    QSignalSpy ended(&checks, &InHouseAudioChecks::voiceoverReviewEnded);
    ASSERT_TRUE(send(u"voiceover timing"_s));
    ASSERT_TRUE(waitForCount(ended, 1));
    EXPECT_TRUE(toast().success);
    EXPECT_EQ(toast().affectedClipIDs, (QList<QString>{u"vo"_s, u"lost"_s}));
    EXPECT_TRUE(toast().message.contains(u"VO: speech starts at frame 90 (3.0 s), over dialogue for 40 frames"_s))
        << toast().message.toStdString();
    EXPECT_TRUE(toast().message.contains(u"LOST: its sound could not be read"_s)) << toast().message.toStdString();
    EXPECT_EQ(timeline(), before);
    EXPECT_EQ(steps(), 0);
}

} // namespace
} // namespace oryn
