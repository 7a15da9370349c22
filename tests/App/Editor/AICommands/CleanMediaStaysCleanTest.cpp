// Every analysis that can propose or apply a fix, over one table of generated
// media: clean media (a pure tone, read speech, a well-exposed picture, a hard
// cut) gets no finding and no change; media with one planted fault (clicks, mains
// hum, hiss at -43 dB under speech, an under-exposed picture) gets that finding by
// name from each analysis that looks for it.

#include "App/Editor/AICommands/InHouseRuns.h"
#include "Core/Engine/Audio/ClipAudioAnalyzer.h"
#include "Core/Engine/Audio/Repair/CleanupAnalysis.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Project/Project.h"
#include "InHouseWorkflowFixture.h"

#include <QSignalSpy>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

enum class PlantedFault { none, clicks, hum, hiss, underExposed };

const char* plantedFaultName(PlantedFault f)
{
    switch (f) {
    case PlantedFault::none: return "none";
    case PlantedFault::clicks: return "clicks";
    case PlantedFault::hum: return "hum";
    case PlantedFault::hiss: return "hiss";
    case PlantedFault::underExposed: return "under-exposure";
    }
    return "?";
}

class CleanMediaStaysClean : public InHouseWorkflowTest {
protected:
    static constexpr const char* kSentence = "Please remember to call your mother before the end of the week.";

    QString speech()
    {
        return fixtures.make(u"stays_clean_speech_v1.wav"_s, [](const QString& out) {
            return MediaFixtures::run(u"flite"_s, {"-voice", "rms", "-t", kSentence, "-o", out});
        });
    }
    /// Four seconds of read speech at 48 kHz stereo with `bed` (a lavfi source,
    /// or empty) mixed under it at its own level.
    QString speechWith(const QString& tag, const QString& bed)
    {
        const QString voice = speech();
        return fixtures.make(u"stays_clean_speech_%1_v1.wav"_s.arg(tag), [&](const QString& out) {
            if (bed.isEmpty())
                return MediaFixtures::ffmpeg(
                    {"-i", voice, "-af", "aresample=48000,apad", "-t", "4", "-ac", "2", "-c:a", "pcm_s16le", out});
            return MediaFixtures::ffmpeg({"-i", voice, "-f", "lavfi", "-i", bed, "-filter_complex",
                                          "[0:a]aresample=48000,apad[v];[v][1:a]amix=inputs=2:normalize=0", "-t", "4",
                                          "-ac", "2", "-c:a", "pcm_s16le", out});
        });
    }
    QString tone()
    {
        return fixtures.make(u"stays_clean_tone440_v1.wav"_s, [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "4", "-ac",
                                          "2", "-c:a", "pcm_s16le", out});
        });
    }
    /// The tone with a one-sample click every 200 ms: 20 in all.
    QString clicksOnTone()
    {
        return fixtures.make(u"stays_clean_tone_clicks_v1.wav"_s, [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                          "aevalsrc=0.125*sin(2*PI*440*t)+0.5*eq(mod(n\\,9600)\\,4800):s=48000:d=4",
                                          "-t", "4", "-ac", "2", "-c:a", "pcm_s16le", out});
        });
    }
    /// Four seconds of `picture` (a lavfi graph at 320x180, 30 fps) with `sound`'s audio.
    QString movie(const QString& tag, const QString& picture, const QString& sound)
    {
        return fixtures.make(u"stays_clean_movie_%1_v1.mp4"_s.arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-f",      "lavfi",     "-i",   picture, "-i",       sound,     "-t",
                                          "4",       "-map",      "0:v",  "-map",  "1:a",      "-c:v",    "libx264",
                                          "-preset", "ultrafast", "-crf", "18",    "-pix_fmt", "yuv420p", "-c:a",
                                          "aac",     "-b:a",      "192k", out});
        });
    }
    /// One clip of the first 60 frames of each file (the speech's opening pause
    /// among them), end to end, all selected.
    void openMovies(const QList<QString>& files)
    {
        Project project;
        project.id = u"p1"_s;
        project.name = u"Stays clean"_s;
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.frameRate = 30;
        QSet<QString> ids;
        for (qsizetype i = 0; i < files.size(); ++i) {
            MediaAsset asset;
            asset.id = u"m%1"_s.arg(i);
            asset.filePath = files[i];
            asset.name = asset.id;
            asset.frameRate = 30;
            asset.durationFrames = 120;
            asset.hasAudio = true;
            project.mediaAssets.append(asset);
            Clip c = clip(u"c%1"_s.arg(i), 60 * i, 60);
            c.assetId = asset.id;
            c.sourceInFrame = 0;
            c.sourceOutFrame = 60;
            timeline.primaryStoryline.append(c);
            ids.insert(c.id);
        }
        timeline.durationFrames = 60 * files.size();
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
        store().setSelectedClipIDs(ids);
    }
    void quickFix()
    {
        QSignalSpy ended{&InHouseRuns::of(InHouseWorkflowRouter::of(router)), &InHouseRuns::runEnded};
        ASSERT_TRUE(send(u"fix pacing color and audio safely"_s));
        ASSERT_TRUE(waitForCount(ended, 1));
    }

    static constexpr const char* kCard = "testsrc2=s=320x180:r=30:d=4";
    static constexpr const char* kBars = "smptebars=s=320x180:r=30:d=4";
    static constexpr const char* kDark = "testsrc2=s=320x180:r=30:d=4,lutyuv=y=val*0.22";
    /// A hard cut two seconds in: the card, then the bars.
    static constexpr const char* kCut =
        "testsrc2=s=320x180:r=30:d=2[a];smptebars=s=320x180:r=30:d=2[b];[a][b]concat=n=2";

    struct Sound {
        const char* name;
        QString path;
        PlantedFault fault;
        /// Clicks that fall among a voice's pulses are not told apart from them:
        /// under speech only some of the planted clicks are counted.
        bool underSpeech = false;
    };
    QList<Sound> sounds()
    {
        return {
            {"a pure 440 Hz tone", tone(), PlantedFault::none},
            {"clean read speech", speechWith(u"clean"_s, {}), PlantedFault::none, true},
            {"clicks on the tone", clicksOnTone(), PlantedFault::clicks},
            {"clicks in speech", speechWith(u"clicks"_s, u"aevalsrc=0.5*eq(mod(n\\,9600)\\,4800):s=48000:d=4"_s),
             PlantedFault::clicks, true},
            {"60 Hz hum under speech", speechWith(u"hum"_s, u"aevalsrc=0.2*sin(2*PI*60*t):s=48000:d=4"_s),
             PlantedFault::hum, true},
            // Uniform noise of amplitude a has an RMS of a / sqrt(3): -43 dBFS.
            {"hiss at -43 dB under speech", speechWith(u"hiss"_s, u"anoisesrc=c=white:a=0.01228:r=48000:seed=7:d=4"_s),
             PlantedFault::hiss, true},
        };
    }
};

TEST_F(CleanMediaStaysClean, AudioCleanupAnalyzeFindsThePlantedFaultAndNothingElse)
{
    for (const Sound& s : sounds()) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.path.isEmpty());
        const auto found = CleanupAnalysis::analyze(s.path);
        ASSERT_TRUE(found.has_value()) << found.error().toStdString();
        EXPECT_EQ(found->clicks > 0, s.fault == PlantedFault::clicks) << found->summary().toStdString();
        EXPECT_EQ(found->humHz.has_value(), s.fault == PlantedFault::hum) << found->summary().toStdString();
        EXPECT_TRUE(found->clippedChannels.isEmpty()) << found->summary().toStdString();
        if (s.fault == PlantedFault::clicks && !s.underSpeech) {
            EXPECT_NEAR(found->clicks, 20, 2);
        }
        if (s.fault == PlantedFault::hiss) {
            EXPECT_NEAR(found->noiseFloorDB, -43.0, 3.0) << found->summary().toStdString();
        } else {
            // A steady tone has no floor of its own level: it is all signal.
            EXPECT_LT(found->noiseFloorDB, -70.0) << found->summary().toStdString();
        }
    }
}

TEST_F(CleanMediaStaysClean, TheClipSoundAnalysisNamesThePlantedFault)
{
    for (const Sound& s : sounds()) {
        SCOPED_TRACE(s.name);
        const ClipAudioAnalysis a = ClipAudioAnalyzer::analyze(s.path);
        switch (s.fault) {
        case PlantedFault::none: EXPECT_EQ(a.label, u"Clean dialogue"_s); break;
        case PlantedFault::hiss: EXPECT_TRUE(a.label.startsWith(u"Noisy"_s)) << a.label.toStdString(); break;
        case PlantedFault::hum: EXPECT_EQ(a.label, u"Bass rumble / LF noise"_s); break;
        // Clicks are the cleanup's to find; they must not read as another fault.
        case PlantedFault::clicks:
        case PlantedFault::underExposed: EXPECT_FALSE(a.label.startsWith(u"Noisy"_s)) << a.label.toStdString(); break;
        }
        EXPECT_EQ(a.recNoiseRemoval > 0, s.fault == PlantedFault::hiss) << a.label.toStdString();
        EXPECT_EQ(a.recHumRemoval > 0, s.fault == PlantedFault::hum) << a.label.toStdString();
    }
}

TEST_F(CleanMediaStaysClean, AQuickFixChangesOnlyWhatMeasuredWrongAndNamesIt)
{
    const QList<Sound> all = sounds();
    const auto sound = [&](PlantedFault f, int nth = 0) {
        for (const Sound& s : all)
            if (s.fault == f && nth-- == 0)
                return s.path;
        return QString();
    };
    struct Case {
        const char* name;
        QList<QString> files;
        PlantedFault fault; ///< of the last clip; the others are clean
    };
    const Case cases[] = {
        {"three clean clips of different content",
         {movie(u"card_tone"_s, QString::fromLatin1(kCard), sound(PlantedFault::none)),
          movie(u"bars_speech"_s, QString::fromLatin1(kBars), sound(PlantedFault::none, 1)),
          movie(u"cut_tone"_s, QString::fromLatin1(kCut), sound(PlantedFault::none))},
         PlantedFault::none},
        {"a hum clip after a clean one",
         {movie(u"card_tone"_s, QString::fromLatin1(kCard), sound(PlantedFault::none)),
          movie(u"card_hum"_s, QString::fromLatin1(kCard), sound(PlantedFault::hum))},
         PlantedFault::hum},
        {"a hiss clip after a clean one",
         {movie(u"card_tone"_s, QString::fromLatin1(kCard), sound(PlantedFault::none)),
          movie(u"card_hiss"_s, QString::fromLatin1(kCard), sound(PlantedFault::hiss))},
         PlantedFault::hiss},
        {"an under-exposed clip after a clean one",
         {movie(u"card_tone"_s, QString::fromLatin1(kCard), sound(PlantedFault::none)),
          movie(u"dark_tone"_s, QString::fromLatin1(kDark), sound(PlantedFault::none))},
         PlantedFault::underExposed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : c.files)
            ASSERT_FALSE(f.isEmpty());
        openMovies(c.files);
        const qsizetype steps0 = steps();
        quickFix();
        const QString message = toast().message;
        if (c.fault == PlantedFault::none) {
            EXPECT_EQ(steps(), steps0);
            EXPECT_TRUE(message.startsWith(u"Nothing to apply."_s)) << message.toStdString();
        } else {
            EXPECT_EQ(steps(), steps0 + 1) << message.toStdString();
        }
        for (qsizetype i = 0; i < c.files.size(); ++i) {
            const QString id = u"c%1"_s.arg(i);
            const QList<Effect> effects = clipWithID(id).details().effects;
            const bool faulty = i == c.files.size() - 1 && c.fault != PlantedFault::none;
            SCOPED_TRACE(id.toStdString());
            if (!faulty) {
                EXPECT_TRUE(effects.isEmpty()) << effects.first().type.name().toStdString();
                continue;
            }
            ASSERT_EQ(effects.size(), 1) << plantedFaultName(c.fault);
            const Effect& e = effects.first();
            const auto number = [&](const char* key) {
                const CodableValue value = e.parameters.value(QString::fromLatin1(key));
                const double* v = value.asDouble();
                return v ? *v : 0.0;
            };
            switch (c.fault) {
            case PlantedFault::hum:
                EXPECT_EQ(e.type, EffectTypeName::aiAudioEnhance);
                EXPECT_GT(number("hum_removal"), 0);
                break;
            case PlantedFault::hiss:
                EXPECT_EQ(e.type, EffectTypeName::aiAudioEnhance);
                EXPECT_GT(number("noise_removal"), 0);
                break;
            case PlantedFault::underExposed:
                EXPECT_EQ(e.type, EffectTypeName::aiColorEnhance);
                EXPECT_GT(number("exposure"), 0);
                break;
            case PlantedFault::none:
            case PlantedFault::clicks: break;
            }
        }
    }
}

} // namespace
} // namespace oryn::test
