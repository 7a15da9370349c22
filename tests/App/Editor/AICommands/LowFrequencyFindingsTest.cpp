// Low sound is a fault only when it is rumble (broadband noise below 120 Hz,
// steady, with no notes in it) or mains hum (a steady line at exactly 50 or 60 Hz):
// bass lines, kick drums, organ pedals and low voices hold as much of their energy
// down there and get no finding, and a Quick Fix of them adds nothing.

#include "App/Editor/AICommands/InHouseRuns.h"
#include "Core/Engine/Audio/ClipAudioAnalyzer.h"
#include "Core/Engine/Audio/Repair/CleanupAnalysis.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Project/Project.h"
#include "InHouseWorkflowFixture.h"
#include "Platform/Media/AudioPcmReader.h"

#include <QSignalSpy>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

enum class Low { none, rumble, hum50, hum60 };

class LowFrequencyFindings : public InHouseWorkflowTest {
protected:
    static constexpr const char* kSentence = "Please remember to call your mother before the end of the week.";

    /// Four seconds of an aevalsrc expression (or any lavfi source), 48 kHz stereo.
    QString sound(const QString& tag, const QString& source)
    {
        return fixtures.make(u"low_findings_%1_v1.wav"_s.arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", source, "-t", "4", "-ac", "2", "-ar", "48000", "-c:a", "pcm_s16le", out});
        });
    }
    /// `wav` (a case's sound) at 44.1 kHz, mono.
    QString mono44(const QString& tag, const QString& wav)
    {
        return fixtures.make(u"low_findings_%1_mono44_v1.wav"_s.arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-i", wav, "-ac", "1", "-ar", "44100", "-c:a", "pcm_s16le", out});
        });
    }
    /// A low male voice: flite's male voice a major third down, or espeak-ng at its
    /// lowest pitch; four seconds at 48 kHz stereo.
    QString lowVoice(bool espeak)
    {
        const QString raw = espeak
            ? fixtures.make(u"low_findings_espeak_raw_v1.wav"_s,
                            [](const QString& out) {
                                return MediaFixtures::run(
                                    u"espeak-ng"_s,
                                    {"-v", "en-us", "-p", "0", "-s", "150", "-w", out, QString::fromLatin1(kSentence)});
                            })
            : fixtures.make(u"low_findings_flite_raw_v1.wav"_s, [](const QString& out) {
                  return MediaFixtures::run(u"flite"_s, {"-voice", "rms", "-t", kSentence, "-o", out});
              });
        if (raw.isEmpty())
            return {};
        const QString pitch = espeak ? u"aresample=48000"_s : u"aresample=48000,asetrate=38400,aresample=48000"_s;
        return fixtures.make(u"low_findings_voice_%1_v1.wav"_s.arg(espeak ? u"espeak"_s : u"flite"_s),
                             [&](const QString& out) {
                                 return MediaFixtures::ffmpeg({"-i", raw, "-af", pitch + u",apad"_s, "-t", "4", "-ac",
                                                               "2", "-ar", "48000", "-c:a", "pcm_s16le", out});
                             });
    }
    /// The flite voice with `bed` (a lavfi source) mixed under it at its own level.
    QString voiceOver(const QString& tag, const QString& bed)
    {
        const QString voice = lowVoice(false);
        if (voice.isEmpty())
            return {};
        return fixtures.make(u"low_findings_voice_over_%1_v1.wav"_s.arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-i", voice, "-f", "lavfi", "-i", bed, "-filter_complex",
                                          "[0:a][1:a]amix=inputs=2:normalize=0", "-t", "4", "-ac", "2", "-ar", "48000",
                                          "-c:a", "pcm_s16le", out});
        });
    }
    /// Four seconds of a sharp pattern with the sound of `wav`.
    QString movie(const QString& tag, const QString& wav)
    {
        return fixtures.make(u"low_findings_movie_%1_v1.mp4"_s.arg(tag), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-f",   "lavfi",   "-i",       "testsrc2=s=320x180:r=30:d=4",
                                          "-i",   wav,       "-t",       "4",
                                          "-map", "0:v",     "-map",     "1:a",
                                          "-c:v", "libx264", "-preset",  "ultrafast",
                                          "-crf", "18",      "-pix_fmt", "yuv420p",
                                          "-c:a", "aac",     "-b:a",     "192k",
                                          out});
        });
    }
    /// One clip of the movie's first 90 frames, selected.
    void openMovie(const QString& path)
    {
        Project project;
        project.id = u"p1"_s;
        project.name = u"Low findings"_s;
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.frameRate = 30;
        MediaAsset asset;
        asset.id = u"m0"_s;
        asset.filePath = path;
        asset.name = asset.id;
        asset.frameRate = 30;
        asset.durationFrames = 120;
        asset.hasAudio = true;
        project.mediaAssets.append(asset);
        Clip c = clip(u"c0"_s, 0, 90);
        c.assetId = asset.id;
        c.sourceInFrame = 0;
        c.sourceOutFrame = 90;
        timeline.primaryStoryline.append(c);
        timeline.durationFrames = 90;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
        store().setSelectedClipIDs({u"c0"_s});
    }
    void quickFix()
    {
        QSignalSpy ended{&InHouseRuns::of(InHouseWorkflowRouter::of(router)), &InHouseRuns::runEnded};
        ASSERT_TRUE(send(u"fix pacing color and audio safely"_s));
        ASSERT_TRUE(waitForCount(ended, 1));
    }

    struct Case {
        const char* name;
        QString tag;
        QString wav;
        Low low;
    };

    /// A note of `hz` with its 2nd and 3rd partials at `phase` (an expression in t).
    static QString partials(const QString& hz, double a1, double a2, double a3)
    {
        return u"(%2*sin(2*PI*%1*t)+%3*sin(4*PI*%1*t)+%4*sin(6*PI*%1*t))"_s.arg(hz).arg(a1).arg(a2).arg(a3);
    }

    QList<Case> cases()
    {
        // Eight half-second notes of a bass line on A1 (55 Hz) through E1, G1 (49 Hz,
        // a hertz from the mains line), D2 and C2, each plucked (it starts and ends
        // at nothing), under a melody of quarter-second notes.
        const QString bassHz =
            u"(55*lt(mod(2*t\\,8)\\,2)+41.2*eq(floor(mod(2*t\\,8))\\,2)+49*eq(floor(mod(2*t\\,8))\\,3)"
            u"+73.42*eq(floor(mod(2*t\\,8))\\,4)+55*eq(floor(mod(2*t\\,8))\\,5)+65.41*eq(floor(mod(2*t\\,8))\\,6)"
            u"+41.2*eq(floor(mod(2*t\\,8))\\,7))"_s;
        const QString melodyHz = u"(440*eq(floor(mod(4*t\\,4))\\,0)+523.25*eq(floor(mod(4*t\\,4))\\,1)"
                                 u"+659.25*eq(floor(mod(4*t\\,4))\\,2)+587.33*eq(floor(mod(4*t\\,4))\\,3))"_s;
        const QString bass = u"sqrt(sin(PI*mod(2*t\\,1)))*"_s + partials(bassHz, 0.35, 0.15, 0.08)
            + u"+0.2*sqrt(sin(PI*mod(4*t\\,1)))*sin(2*PI*"_s + melodyHz + u"*t)"_s;
        // A kick at 120 BPM: a sine falling from 150 Hz to 50 Hz, dying away in 200 ms.
        const QString kick = u"0.7*exp(-20*mod(t\\,0.5))*sin(2*PI*(50*mod(t\\,0.5)+5*(1-exp(-20*mod(t\\,0.5)))))"_s;
        // A sustained organ pedal note: it swells in over 100 ms and holds.
        const auto organ = [](const char* hz) -> QString {
            return u"min(t/0.1\\,1)*"_s + partials(QString::fromLatin1(hz), 0.3, 0.15, 0.1);
        };
        const auto hum = [](int mains) -> QString {
            return u"aevalsrc=0.06*sin(2*PI*%1*t)+0.03*sin(2*PI*%2*t)+0.015*sin(2*PI*%3*t):s=48000"_s.arg(mains)
                .arg(2 * mains)
                .arg(3 * mains);
        };
        return {
            {"a bass line on 55 Hz under a melody", u"bass"_s, sound(u"bass"_s, u"aevalsrc="_s + bass + u":s=48000"_s),
             Low::none},
            {"a kick drum at 120 BPM", u"kick"_s, sound(u"kick"_s, u"aevalsrc="_s + kick + u":s=48000"_s), Low::none},
            {"the kick under the bass line", u"kickbass"_s,
             sound(u"kickbass"_s, u"aevalsrc=0.6*("_s + bass + u")+0.6*"_s + kick + u":s=48000"_s), Low::none},
            {"an organ pedal on A1 (55 Hz)", u"organ55"_s,
             sound(u"organ55"_s, u"aevalsrc="_s + organ("55") + u":s=48000"_s), Low::none},
            {"an organ pedal on C1 (32.7 Hz)", u"organ33"_s,
             sound(u"organ33"_s, u"aevalsrc="_s + organ("32.70") + u":s=48000"_s), Low::none},
            {"an organ pedal on G1 (49 Hz)", u"organ49"_s,
             sound(u"organ49"_s, u"aevalsrc="_s + organ("49") + u":s=48000"_s), Low::none},
            {"an organ pedal on B1 (61.7 Hz)", u"organ62"_s,
             sound(u"organ62"_s, u"aevalsrc="_s + organ("61.74") + u":s=48000"_s), Low::none},
            {"a low male voice (flite)", u"flite"_s, lowVoice(false), Low::none},
            {"a low male voice (espeak-ng)", u"espeak"_s, lowVoice(true), Low::none},
            {"brown noise rumble below 100 Hz", u"brown100"_s,
             sound(u"brown100"_s, u"anoisesrc=c=brown:a=0.9:r=48000:seed=3,lowpass=f=100,lowpass=f=100"_s),
             Low::rumble},
            {"low-passed noise rumble under the voice", u"rumblevoice"_s,
             voiceOver(u"rumblevoice"_s, u"anoisesrc=c=white:a=0.9:r=48000:seed=9,lowpass=f=80,lowpass=f=80"_s),
             Low::rumble},
            {"low-passed noise rumble", u"lowpassed"_s,
             sound(u"lowpassed"_s, u"anoisesrc=c=white:a=0.9:r=48000:seed=5,lowpass=f=80,lowpass=f=80"_s), Low::rumble},
            {"50 Hz hum with harmonics under the voice", u"hum50"_s, voiceOver(u"hum50"_s, hum(50)), Low::hum50},
            {"60 Hz hum with harmonics under the voice", u"hum60"_s, voiceOver(u"hum60"_s, hum(60)), Low::hum60},
        };
    }
};

TEST_F(LowFrequencyFindings, OnlyRumbleAndHumAreFoundBelowTheVoice)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.wav.isEmpty());
        const ClipAudioAnalysis a = ClipAudioAnalyzer::analyze(c.wav);
        const bool found = c.low != Low::none;
        EXPECT_EQ(a.label == u"Bass rumble / LF noise"_s, found) << a.label.toStdString();
        EXPECT_EQ(a.recHumRemoval > 0, found) << a.label.toStdString();
        EXPECT_EQ(a.recEQLow < 0, found) << a.label.toStdString();
        EXPECT_EQ(a.recNoiseRemoval, 0) << a.label.toStdString();
        if (!found) {
            EXPECT_FALSE(a.label.startsWith(u"Noisy"_s)) << a.label.toStdString();
        }
    }
}

// The tests on the samples themselves, at 48 kHz stereo and 44.1 kHz mono: which
// finds what, and the audio cleanup's hum finding with them.
TEST_F(LowFrequencyFindings, RumbleAndHumAreToldApartFromMusicAndVoices)
{
    for (const Case& c : cases())
        for (const bool mono : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(mono ? "44.1 kHz mono" : "48 kHz stereo");
            ASSERT_FALSE(c.wav.isEmpty());
            const QString path = mono ? mono44(c.tag, c.wav) : c.wav;
            ASSERT_FALSE(path.isEmpty());
            auto reader = AudioPcmReader::open(path);
            ASSERT_TRUE(reader);
            const int rate = (*reader)->sampleRate();
            const int channels = (*reader)->channelCount();
            std::vector<float> samples;
            ASSERT_TRUE((*reader)
                            ->readInterleavedS16([&](std::span<const qint16> chunk) {
                                for (const qint16 v : chunk)
                                    samples.push_back(float(v) / 32768.0f);
                                return true;
                            })
                            .has_value());
            const std::optional<double> mains = c.low == Low::hum50 ? std::optional(50.0)
                : c.low == Low::hum60                               ? std::optional(60.0)
                                                                    : std::nullopt;
            EXPECT_EQ(ClipAudioAnalyzer::humFrequency(samples, rate, channels), mains);
            // The audio cleanup's hum finding (and the enhancer's) agrees.
            const auto cleanup = CleanupAnalysis::analyze(path);
            ASSERT_TRUE(cleanup.has_value()) << cleanup.error().toStdString();
            EXPECT_EQ(cleanup->humHz, mains) << cleanup->summary().toStdString();
            EXPECT_EQ(ClipAudioAnalyzer::hasRumble(samples, rate, channels), c.low == Low::rumble);
            if (c.tag == u"bass"_s) {
                // What the share alone took for rumble.
                EXPECT_GT(ClipAudioAnalyzer::lowFrequencyShare(samples, rate, channels),
                          ClipAudioAnalyzer::kRumbleShare);
            }
        }
}

// A Quick Fix of a clean clip adds nothing and takes no undo step; of rumble or
// hum, the enhancer's hum cut alone.
TEST_F(LowFrequencyFindings, AQuickFixAddsNothingToACleanClip)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.wav.isEmpty());
        const QString path = movie(c.tag, c.wav);
        ASSERT_FALSE(path.isEmpty());
        openMovie(path);
        const Timeline before = timeline();
        const qsizetype steps0 = steps();
        quickFix();
        const QList<Effect> effects = clipWithID(u"c0"_s).details().effects;
        if (c.low == Low::none) {
            EXPECT_EQ(steps(), steps0);
            EXPECT_EQ(timeline(), before);
            EXPECT_TRUE(effects.isEmpty()) << effects.first().type.name().toStdString();
            EXPECT_EQ(toast().message, u"Nothing to apply. No measured problem to fix."_s);
            continue;
        }
        EXPECT_EQ(steps(), steps0 + 1) << toast().message.toStdString();
        ASSERT_EQ(effects.size(), 1) << toast().message.toStdString();
        EXPECT_EQ(effects.first().type, EffectTypeName::aiAudioEnhance);
        const CodableValue stored = effects.first().parameters.value(u"hum_removal"_s);
        const double* removal = stored.asDouble();
        ASSERT_TRUE(removal);
        EXPECT_EQ(*removal, 30);
    }
}

} // namespace
} // namespace oryn::test
