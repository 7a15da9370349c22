// Clean generated media (sharp patterns, pure tones, read speech, a hard cut) gets
// no finding it does not have, and media with one planted fault (hiss, rumble)
// gets that finding and no other.

#include "AI/Provider/PerceptionGraphBuilder.h"
#include "App/Editor/AICommands/InHouseRuns.h"
#include "Core/Engine/Audio/ClipAudioAnalyzer.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/AIVision/AIScoreStore.h"
#include "Core/Store/Organization/SceneOrganizerStore.h"
#include "InHouseWorkflowFixture.h"

#include <QImage>
#include <QSignalSpy>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Generates small media files with known content, runs the sound analysis, the scene detection or
// a whole quick fix on them, and checks that just the planted fault is reported. wav, movie and
// speech make the files, and openMovies lays movies out as clips on a fresh project. quickFix then
// sends the command and waits for the run to end, so the tests can read effects, undo steps and
// the toast straight afterwards. openMovies has to come first, and any selection is set between
// the two.
class CleanMediaFindings : public InHouseWorkflowTest {
protected:
    /// A three-second WAV of a lavfi source, 48 kHz stereo.
    QString wav(const QString& tag, const QString& source)
    {
        // Only the tag goes into the file name, so two different sources need two different tags.
        return fixtures.make(u"findings_%1_v1.wav"_s.arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", source, "-t", "3", "-ac", "2", "-ar", "48000", "-c:a", "pcm_s16le", out});
        });
    }
    /// Four seconds of a sharp pattern with sound from `audio` (a lavfi source).
    QString movie(const QString& tag, const QString& audio)
    {
        // The picture source ends by itself after 4 seconds, 120 frames at 30 fps, but the sound
        // sources have no end of their own and are cut by the output length.
        return fixtures.make(u"findings_movie_%1_v1.mp4"_s.arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-f",       "lavfi",     "-i",   "testsrc2=s=320x180:r=30:d=4",
                                          "-f",       "lavfi",     "-i",   audio,
                                          "-t",       "4",         "-c:v", "libx264",
                                          "-preset",  "ultrafast", "-crf", "18",
                                          "-pix_fmt", "yuv420p",   "-c:a", "aac",
                                          "-b:a",     "192k",      out});
        });
    }
    /// A timeline of one clip of 60 frames of each movie, end to end, each from its
    /// source frame.
    void openMovies(const QList<std::pair<QString, qint64>>& pieces)
    {
        Project project;
        project.id = u"p1"_s;
        project.name = u"Findings"_s;
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.frameRate = 30;
        // Each piece gets its own asset, even when two pieces use the same file, so m0 and m1 may
        // share a path.
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            MediaAsset asset;
            asset.id = u"m%1"_s.arg(i);
            asset.filePath = pieces[i].first;
            asset.name = asset.id;
            asset.frameRate = 30;
            // Matches the 4 seconds at 30 fps that movie() makes.
            asset.durationFrames = 120;
            asset.hasAudio = true;
            project.mediaAssets.append(asset);
            Clip c = clip(u"c%1"_s.arg(i), 60 * i, 60);
            c.assetId = asset.id;
            c.sourceInFrame = pieces[i].second;
            // The out frame is exclusive: a piece from source frame 60 runs to 120, the end of the
            // movie. A later start would run past the asset.
            c.sourceOutFrame = pieces[i].second + 60;
            timeline.primaryStoryline.append(c);
        }
        timeline.durationFrames = 60 * pieces.size();
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
    }
    /// Runs the Quick Fix as its menu command words it, to its end.
    void quickFix()
    {
        // The spy has to exist before the command is sent, or a run that ends quickly would be
        // missed.
        QSignalSpy ended{&InHouseRuns::of(InHouseWorkflowRouter::of(router)), &InHouseRuns::runEnded};
        // A failed assertion here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(send(u"fix pacing color and audio safely"_s));
        ASSERT_TRUE(waitForCount(ended, 1));
    }
    QString speech()
    {
        return fixtures.make(u"findings_speech_v1.wav"_s, [](const QString& out) {
            return MediaFixtures::run(
                u"flite"_s,
                {"-voice", "rms", "-t", "Please remember to call your mother before the end of the week.", "-o", out});
        });
    }
};

TEST_F(CleanMediaFindings, TheSoundAnalysisFindsOnlyTheFaultThatIsThere)
{
    // The fault planted in a file. The checks below compare each result with it in both
    // directions, so a missing finding and an invented one both fail.
    enum class Finding { none, noise, rumble, quiet };
    struct Case {
        const char* name;
        QString path;
        Finding finding;
    };
    // The clean cases sit close to the faulty ones on purpose: a voice on 110 Hz with harmonics
    // must pass, while a steady 50 or 60 Hz tone must count as rumble. The hiss has a peak of 0.05
    // against 0.25 for the tone.
    const Case cases[] = {
        {"a pure 1 kHz tone", wav(u"tone1k"_s, u"sine=frequency=1000:sample_rate=48000"_s), Finding::none},
        {"a 440 Hz tone", wav(u"tone440"_s, u"sine=frequency=440:sample_rate=48000"_s), Finding::none},
        {"a low voice on 110 Hz",
         wav(u"voice110"_s,
             u"aevalsrc=0.2*sin(2*PI*110*t)+0.2*sin(2*PI*220*t)+0.15*sin(2*PI*330*t)+0.1*sin(2*PI*440*t):s=48000"_s),
         Finding::none},
        {"read speech", speech(), Finding::none},
        {"the tone over hiss", wav(u"tonehiss"_s, u"aevalsrc=0.25*sin(2*PI*1000*t)+0.05*(random(0)*2-1):s=48000"_s),
         Finding::noise},
        {"the tone over a 50 Hz rumble as loud",
         wav(u"tonerumble"_s, u"aevalsrc=0.25*sin(2*PI*1000*t)+0.25*sin(2*PI*50*t):s=48000"_s), Finding::rumble},
        {"a 60 Hz hum alone", wav(u"hum60"_s, u"sine=frequency=60:sample_rate=48000"_s), Finding::rumble},
        {"digital silence", wav(u"silence"_s, u"anullsrc=r=48000:cl=stereo"_s), Finding::quiet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a file there is no sound to judge, so the test stops here instead of checking a
        // meaningless analysis.
        ASSERT_FALSE(c.path.isEmpty());
        const ClipAudioAnalysis a = ClipAudioAnalyzer::analyze(c.path);
        EXPECT_EQ(a.label.startsWith(u"Noisy"_s), c.finding == Finding::noise) << a.label.toStdString();
        // The recommended repair must agree with the label: noise removal above zero for the hiss
        // case, and exactly none for the rest.
        EXPECT_EQ(a.recNoiseRemoval > 0, c.finding == Finding::noise);
        EXPECT_EQ(a.label == u"Bass rumble / LF noise"_s, c.finding == Finding::rumble) << a.label.toStdString();
        EXPECT_EQ(a.recHumRemoval > 0, c.finding == Finding::rumble);
        // A negative value cuts the low end, which only the rumble cases may ask for.
        EXPECT_EQ(a.recEQLow < 0, c.finding == Finding::rumble);
        EXPECT_NE(a.label, u"Harsh / sibilant audio"_s);
        if (c.finding == Finding::none) {
            EXPECT_EQ(a.label, u"Clean dialogue"_s);
        }
        // Silence must get its own label and, by the checks above, no noise or hum repair.
        if (c.finding == Finding::quiet) {
            EXPECT_EQ(a.label, u"Low signal level"_s);
        }
    }
}

// Reports an empty detection for every picture, so the graph is built as if no subject were in
// view and the result does not depend on a detection model.
class NobodyInFrame final : public SubjectDetector {
public:
    SubjectDetection detect(const QImage&, Kind) const override { return {}; }
};

TEST_F(CleanMediaFindings, TheSceneOrganizerSplitsScenesAtHardCutsOnly)
{
    // Four seconds at 25 fps: a moving test card, or the card then colour bars of
    // about its brightness from frame 50.
    const auto file = [&](const QString& tag, const QString& graph) {
        // The keyframe interval of 250 is longer than the 100 frames of each file, so no regular
        // keyframe falls inside one. The files carry no sound.
        return fixtures.make(u"findings_scenes_%1_v1.mp4"_s.arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-filter_complex", graph, "-c:v", "libx264", "-preset", "ultrafast", "-crf",
                                          "18", "-g", "250", "-pix_fmt", "yuv420p", "-an", out});
        });
    };
    const QString card = file(u"card"_s, u"testsrc2=s=320x180:r=25:d=4"_s);
    const QString bars = file(u"bars"_s, u"smptebars=s=320x180:r=25:d=4"_s);
    // Two seconds of each picture at 25 fps are joined, so the change falls between frames 49 and
    // 50.
    const QString cut = file(u"cut"_s,
                             u"testsrc2=s=320x180:r=25:d=2[a];smptebars=s=320x180:r=25:d=2[b];"
                             u"[a][b]concat=n=2"_s);
    struct Piece {
        QString path;
        qint64 in, length;
    };
    struct Case {
        const char* name;
        QList<Piece> pieces;
        // An edit point alone does not make a scene. The take split in two continues at source
        // frame 50 exactly where its first half ended, so the picture does not jump and one scene
        // is expected, while a cut inside a single clip gives two.
        qsizetype scenes;
    } cases[] = {
        {"two clips cut together", {{card, 0, 50}, {bars, 0, 50}}, 2},
        {"one clip with a hard cut inside", {{cut, 0, 100}}, 2},
        {"one take split in two", {{card, 0, 50}, {card, 50, 50}}, 1},
        {"one clean clip", {{card, 0, 100}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Timeline timeline;
        timeline.id = u"t"_s;
        timeline.frameRate = 25;
        QMap<QString, MediaAsset> assets;
        // The running timeline position. Two pieces of 50 frames start at 0 and 50, and the final
        // value of 100 becomes the timeline's length.
        qint64 at = 0;
        for (qsizetype i = 0; i < c.pieces.size(); ++i) {
            ASSERT_FALSE(c.pieces[i].path.isEmpty());
            MediaAsset asset;
            asset.id = u"a%1"_s.arg(i);
            asset.filePath = c.pieces[i].path;
            asset.frameRate = 25;
            // 4 seconds at 25 fps, the length of every file made above.
            asset.durationFrames = 100;
            assets.insert(asset.id, asset);
            Clip piece = clip(u"c%1"_s.arg(i), at, c.pieces[i].length);
            piece.assetId = asset.id;
            piece.sourceInFrame = c.pieces[i].in;
            piece.sourceOutFrame = c.pieces[i].in + c.pieces[i].length;
            timeline.primaryStoryline.append(piece);
            at += c.pieces[i].length;
        }
        timeline.durationFrames = at;
        PerceptionBuildOptions options;
        options.detector = std::make_shared<NobodyInFrame>();
        QFuture<PerceptionGraph> built =
            PerceptionGraphBuilder::build(u"p"_s, timeline.id, timeline, assets, {}, std::move(options));
        built.waitForFinished();
        // The result is read several times below, so the build must have delivered one.
        ASSERT_EQ(built.resultCount(), 1);
        const QList<Scene> scenes = SceneOrganizerStore::detect(built.result(), timeline, 0);
        EXPECT_EQ(scenes.size(), c.scenes);
        // Sharp pictures with nobody in them: no clarity verdict on framing that
        // is not there, and no F for the whole.
        const AIScoreResult score = AIScoreStore::score(u"c0"_s, built.result(), timeline.primaryStoryline.first());
        for (const QualityDimension& d : score.dimensions)
            EXPECT_NE(d.name, u"Visual Clarity"_s);
        EXPECT_NE(AIScoreResult::grade(score.overallScore), u"F"_s) << score.overallScore;
    }
}

TEST_F(CleanMediaFindings, AQuickFixOfCleanMediaChangesNothingAndSaysSo)
{
    const QString clean = movie(u"clean"_s, u"sine=frequency=1000:sample_rate=48000"_s);
    ASSERT_FALSE(clean.isEmpty());
    // The two halves of one clean movie, source frames 0 to 60 and 60 to 120, placed end to end.
    openMovies({{clean, 0}, {clean, 60}});
    const Timeline before = timeline();
    // The count before the run is the baseline, so steps already on the stack do not matter.
    const qsizetype steps0 = steps();
    quickFix();
    EXPECT_EQ(steps(), steps0);
    EXPECT_EQ(timeline(), before);
    // Only the opening words are compared here; the full text is checked in the last test, with a
    // single clip.
    EXPECT_TRUE(toast().message.startsWith(u"Nothing to apply."_s)) << toast().message.toStdString();
}

TEST_F(CleanMediaFindings, AQuickFixCleansTheSoundOfTheNoisyClipsOnly)
{
    const QString clean = movie(u"clean"_s, u"sine=frequency=1000:sample_rate=48000"_s);
    const QString noisy = movie(u"hiss"_s, u"aevalsrc=0.25*sin(2*PI*1000*t)+0.05*(random(0)*2-1):s=48000"_s);
    // Clean for two seconds, then hiss under the tone: each clip is judged on its own stretch.
    const QString later =
        movie(u"laterhiss"_s, u"aevalsrc=0.25*sin(2*PI*1000*t)+gte(t\\,2)*0.05*(random(0)*2-1):s=48000"_s);
    ASSERT_FALSE(clean.isEmpty());
    ASSERT_FALSE(noisy.isEmpty());
    ASSERT_FALSE(later.isEmpty());
    // c2 and c3 play the same file. c2 takes its first 60 frames, the 2 seconds before the hiss
    // starts, and c3 takes the 60 after it, so a verdict on the whole file would get one of them
    // wrong.
    openMovies({{clean, 0}, {noisy, 0}, {later, 0}, {later, 60}});
    // All four selected: without a selection a quick fix looks at the first three.
    store().setSelectedClipIDs({u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s});
    quickFix();
    // The clip from the clean movie and the clean half of the mixed one must stay without effects.
    for (const QString& id : {u"c0"_s, u"c2"_s}) {
        EXPECT_TRUE(clipWithID(id).details().effects.isEmpty()) << id.toStdString();
    }
    for (const QString& id : {u"c1"_s, u"c3"_s}) {
        SCOPED_TRACE(id.toStdString());
        const QList<Effect> effects = clipWithID(id).details().effects;
        // Exactly one effect: a second one would mean the fix also treated something that is not
        // wrong with the clip. The reads below need at least one.
        ASSERT_EQ(effects.size(), 1);
        EXPECT_EQ(effects.first().type, EffectTypeName::aiAudioEnhance);
        // asDouble gives a pointer, so the value is kept in a local while it is read.
        const CodableValue stored = effects.first().parameters.value(u"noise_removal"_s);
        const double* removal = stored.asDouble();
        ASSERT_TRUE(removal);
        EXPECT_GT(*removal, 0);
    }
}

// Mains hum under louder sound, at either mains frequency: found by its line,
// however small a share of the energy it holds, and cut; the toast says what was
// applied and nothing else.
TEST_F(CleanMediaFindings, AQuickFixCutsMainsHumAtFiftyAndSixtyHzUnderLouderSound)
{
    // At 50 Hz the harmonics lie at 100 and 150, at 60 Hz at 120 and 180. The mains line has an
    // amplitude of 0.0376 against 0.35 for the tone, a little over 1 % of its energy, so a test on
    // the share of low-frequency energy alone could easily miss it.
    for (const int mains : {50, 60}) {
        SCOPED_TRACE(mains);
        // A 1 kHz tone at -9 dBFS and the hum at -28.5 dBFS with its 2nd and 3rd harmonics.
        const QString hum = movie(u"hum%1under"_s.arg(mains),
                                  u"aevalsrc=0.35*sin(2*PI*1000*t)+0.0376*sin(2*PI*%1*t)+0.01*sin(2*PI*%2*t)"
                                  u"+0.005*sin(2*PI*%3*t):s=48000"_s.arg(mains)
                                      .arg(2 * mains)
                                      .arg(3 * mains));
        ASSERT_FALSE(hum.isEmpty());
        // A fresh project for each frequency, so the effect found below comes from this run and
        // not from the one before.
        openMovies({{hum, 0}});
        store().setSelectedClipIDs({u"c0"_s});
        quickFix();
        const QList<Effect> effects = clipWithID(u"c0"_s).details().effects;
        ASSERT_EQ(effects.size(), 1) << toast().message.toStdString();
        EXPECT_EQ(effects.first().type, EffectTypeName::aiAudioEnhance);
        const CodableValue stored = effects.first().parameters.value(u"hum_removal"_s);
        const double* removal = stored.asDouble();
        ASSERT_TRUE(removal);
        // The same amount is expected at both mains frequencies.
        EXPECT_EQ(*removal, 30);
        // The toast must not deny a problem when the clip has just been given a repair for one.
        EXPECT_FALSE(toast().message.contains(u"No measured problem"_s)) << toast().message.toStdString();
    }
}

TEST_F(CleanMediaFindings, AQuickFixWithNothingToFixSaysSoAlone)
{
    const QString clean = movie(u"clean"_s, u"sine=frequency=1000:sample_rate=48000"_s);
    ASSERT_FALSE(clean.isEmpty());
    openMovies({{clean, 0}});
    store().setSelectedClipIDs({u"c0"_s});
    quickFix();
    // The whole text is compared, so anything added to these two sentences fails.
    EXPECT_EQ(toast().message, u"Nothing to apply. No measured problem to fix."_s);
}

} // namespace
} // namespace oryn::test
