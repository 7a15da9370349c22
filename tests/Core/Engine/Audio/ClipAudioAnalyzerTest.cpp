// The clip audio analysis on generated sound: levels against ffmpeg's astats on the
// same samples, tempo at two rates and layouts, the verdict and recommendation
// tables, and every file that cannot be measured giving the neutral record.

#include "Core/Engine/Audio/ClipAudioAnalyzer.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace oryn {
namespace {

using test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// A lavfi source written as 16-bit PCM WAV (`extra` adds output options).
QString pcmWav(const QString& tag, const QString& source, const QStringList& extra = {})
{
    // The tag is the only part of the file name that varies, so two different sources must not
    // share one.
    return fixtures().make(QStringLiteral("clip_audio_%1_v1.wav").arg(tag), [=](const QString& out) {
        return MediaFixtures::ffmpeg(QStringList{"-f", "lavfi", "-i", source} + extra
                                     + QStringList{"-c:a", "pcm_s16le", out});
    });
}

/// ffmpeg's astats "Overall" RMS and peak levels of the whole file.
std::pair<double, double> astatsLevels(const QString& path)
{
    QProcess p;
    // The null output decodes the whole file without writing anything; ffmpeg prints the astats
    // report to standard error, which is why that stream is read below.
    p.start(QStringLiteral("ffmpeg"), {"-nostdin", "-hide_banner", "-i", path, "-af", "astats", "-f", "null", "-"});
    p.waitForFinished(-1);
    const QString log = QString::fromUtf8(p.readAllStandardError());
    // The report repeats the same level names for each channel before the overall section, so the
    // search starts at the last "Overall" to avoid picking up a single channel's value.
    const QString overall = log.mid(log.lastIndexOf(QStringLiteral("Overall")));
    const auto value = [&](const char* name) {
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?[0-9.]+|-inf)"));
        const auto m = re.match(overall);
        // A level absent from the report becomes NaN, and EXPECT_NEAR fails against NaN, so an
        // ffmpeg run that printed nothing cannot pass as a match.
        return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
    };
    return {value("RMS level dB"), value("Peak level dB")};
}

TEST(ClipAudioAnalyzer, LevelsMatchFfmpegAstatsOnTheSameSamples)
{
    // A mono tone at 44.1 kHz, stereo noise at 48 kHz and a tone lowered by 40 dB, so rate,
    // channel count and low level are each compared with the reference.
    const QString files[] = {
        pcmWav(QStringLiteral("sine441"), QStringLiteral("sine=frequency=440:sample_rate=44100:duration=5")),
        pcmWav(QStringLiteral("noise48st"), QStringLiteral("anoisesrc=d=5:c=pink:seed=3:a=0.4:r=48000"), {"-ac", "2"}),
        pcmWav(QStringLiteral("quiet441"), QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=3"),
               {"-af", "volume=-40dB"}),
    };
    for (const QString& file : files) {
        const auto [rms, peak] = astatsLevels(file);
        const ClipAudioAnalysis a = ClipAudioAnalyzer::analyze(file);
        EXPECT_NEAR(a.rmsDb, rms, 0.1) << file.toStdString();
        EXPECT_NEAR(a.peakDb, peak, 0.1) << file.toStdString();
        EXPECT_FALSE(a.label.isEmpty());
    }
}

TEST(ClipAudioAnalyzer, AClickTrackReads120BpmAtEitherRateAndLayout)
{
    const QString mono441 = fixtures().clickTrackWav(120, 0.1, 8);
    // The burst is open while mod(t-0.1,0.5) is under 0.01: 10 ms of a 1 kHz tone every half
    // second from 0.1 s on, which is two clicks a second or 120 BPM. The gte factor keeps the time
    // before the first click silent.
    const QString click = QStringLiteral("lt(mod(t-0.1,0.5),0.01)*gte(t,0.1)*0.8*sin(2*PI*1000*t)");
    const QString stereo48 =
        fixtures().expressionWav(QStringLiteral("clip_audio_click48st"), click + QLatin1Char('|') + click, 8, 48000);
    const QString stereo441 =
        fixtures().expressionWav(QStringLiteral("clip_audio_click441st"), click + QLatin1Char('|') + click, 8, 44100);
    for (const QString& file : {mono441, stereo48, stereo441}) {
        const ClipAudioAnalysis a = ClipAudioAnalyzer::analyze(file);
        ASSERT_TRUE(a.estimatedBPM.has_value()) << file.toStdString();
        EXPECT_EQ(*a.estimatedBPM, 120.0) << file.toStdString();
    }
}

TEST(ClipAudioAnalyzer, OnsetIntervalsVoteAtTheRealWindowRate)
{
    // Energy bursts every `interval` windows of 512 frames, as the estimator sees them.
    const auto bursts = [](int interval, int rate, int channels) {
        // The buffer is interleaved, so a window of 512 frames takes 512 * channels samples. The
        // first burst starts at window 5, which leaves quiet windows before it for the onset to
        // rise from.
        std::vector<float> x(size_t(512) * 400 * channels, 0.0f);
        for (int w = 5; w < 400; w += interval)
            for (int i = 0; i < 512 * channels; ++i)
                x[size_t(w) * 512 * channels + i] = 0.5f;
        return ClipAudioAnalyzer::detectBPM(x, rate, channels);
    };
    // The tempo is 60 * rate / 512 / interval. At 44.1 kHz 43 windows give 120.2 and read 120,
    // while 26 give 198.8 and read 200, so the result is rounded more coarsely than to whole
    // beats. 25 windows (206.7) and 87 (59.4) lie outside 60 to 200 and give no tempo, even though
    // 59.4 is close to 60. At 48 kHz the same 120 needs 47 windows, so a fixed window rate would
    // fail here.
    struct Case {
        int interval, rate, channels;
        std::optional<double> bpm;
    } cases[] = {
        {43, 44100, 1, 120.0},        {26, 44100, 1, 200.0}, {25, 44100, 1, std::nullopt},
        {87, 44100, 1, std::nullopt}, {47, 48000, 2, 120.0}, {93, 48000, 1, 60.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bursts(c.interval, c.rate, c.channels), c.bpm) << c.interval << " windows at " << c.rate;
    // Fewer than 21 windows never give a tempo.
    EXPECT_EQ(ClipAudioAnalyzer::detectBPM(std::vector<float>(10751, 0.5f), 44100, 1), std::nullopt);
}

// Silence has no energy below the rumble band either: it is only too quiet.
TEST(ClipAudioAnalyzer, DigitalSilenceReadsAsALowLevelWithoutRumble)
{
    const ClipAudioAnalysis a = ClipAudioAnalyzer::analyze(
        pcmWav(QStringLiteral("silence"), QStringLiteral("anullsrc=r=48000:cl=stereo"), {"-t", "2"}));
    // Silence has no finite level in decibels, so -96 is the value reported for all three. The
    // dynamic range is the peak minus the noise floor, hence 0.
    EXPECT_EQ(a.rmsDb, -96);
    EXPECT_EQ(a.peakDb, -96);
    EXPECT_EQ(a.noiseFloorDb, -96);
    EXPECT_EQ(a.dynamicRange, 0);
    EXPECT_EQ(a.zcrRatio, 0);
    // A crossing ratio of 0 is below the 0.05 that reads as bass rumble in the verdict table
    // further down, yet here the low level has to decide the label.
    EXPECT_EQ(a.label, QStringLiteral("Low signal level"));
    EXPECT_EQ(a.recHumRemoval, 0);
    EXPECT_EQ(a.recEQLow, 0);
    EXPECT_TRUE(a.recLoudness);
}

TEST(ClipAudioAnalyzer, TinyFilesAndFilesWithoutSoundGiveTheNeutralRecord)
{
    std::vector<qint16> values(201);
    // Half of full scale with the sign flipping at each sample: the peak is about -6 dB, so a
    // measured record is easy to tell from silence.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = qint16(i % 2 ? 16384 : -16384);
    const ClipAudioAnalysis short201 = ClipAudioAnalyzer::analyze(fixtures().monoWav("clip_audio_201_v1.wav", values));
    // 200 samples are still too few and 201 are enough; the same data cut by one sample pins that
    // limit.
    values.resize(200);
    const ClipAudioAnalysis short200 = ClipAudioAnalyzer::analyze(fixtures().monoWav("clip_audio_200_v1.wav", values));
    EXPECT_EQ(short200, ClipAudioAnalyzer::neutral());
    // With so little sound the noise floor stays at -96 while the peak is measured, so the range
    // comes to about 90 dB.
    EXPECT_EQ(short201.noiseFloorDb, -96);
    EXPECT_NEAR(short201.dynamicRange, short201.peakDb + 96, 1e-9);

    const QString unreadable[] = {QString(),
                                  QStringLiteral("/nonexistent/clip.wav"),
                                  fixtures().zeroByteFile(QStringLiteral("wav")),
                                  fixtures().truncatedMp4(),
                                  fixtures().silentH264Mp4(1),
                                  fixtures().textFile(QStringLiteral("clip_audio_text.wav"), "not a sound")};
    for (const QString& path : unreadable)
        EXPECT_EQ(ClipAudioAnalyzer::analyze(path), ClipAudioAnalyzer::neutral()) << path.toStdString();
    const ClipAudioAnalysis n = ClipAudioAnalyzer::neutral();
    EXPECT_EQ(n.rmsDb, -18);
    EXPECT_EQ(n.peakDb, -6);
    EXPECT_EQ(n.noiseFloorDb, -60);
    EXPECT_EQ(n.dynamicRange, 54);
    EXPECT_EQ(n.zcrRatio, 0.15);
    // The empty label sets this record apart from a measured one; the level test above expects a
    // label for each file it measures.
    EXPECT_TRUE(n.label.isEmpty());
}

TEST(ClipAudioAnalyzer, OnlyTheBeginningOfALongFileIsRead)
{
    // Two hours of a tone at 8 kHz: the analysis reads about 882,000 samples and stops.
    const QString longFile = fixtures().make("clip_audio_2h_v1.flac", [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=8000:duration=7200", "-c:a", "flac", out});
    });
    // Two minutes at 8 kHz are 960,000 samples, a little more than the analysis reads. Both files
    // therefore supply the same opening stretch of the same tone, and the results have to agree.
    const QString minute = fixtures().make("clip_audio_2m_v1.flac", [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=8000:duration=120", "-c:a", "flac", out});
    });
    const ClipAudioAnalysis whole = ClipAudioAnalyzer::analyze(longFile);
    const ClipAudioAnalysis start = ClipAudioAnalyzer::analyze(minute);
    EXPECT_NEAR(whole.rmsDb, start.rmsDb, 0.01);
    EXPECT_NEAR(whole.zcrRatio, start.zcrRatio, 1e-4);
    EXPECT_EQ(whole.label, start.label);

    // A cancelled read still measures what it got, and never hangs.
    std::atomic<bool> cancel{true};
    // The flag is up before the read begins, so there are too few samples to measure and the
    // result is the neutral record, as with the 200-sample file.
    EXPECT_EQ(ClipAudioAnalyzer::analyze(longFile, &cancel), ClipAudioAnalyzer::neutral());
}

TEST(ClipAudioAnalyzer, TheNoiseFloorIsWhatIsNotToneNorSignal)
{
    // A steady tone has no quiet moment, yet no noise either; hiss under it, or
    // noise alone, is noise at its own level.
    struct Case {
        const char* tag;
        QString source;
        QStringList extra;
        // Exclusive bounds in dB for the measured noise floor; -200 leaves the lower side open,
        // since for a clean tone only staying under -60 matters.
        double floorAbove, floorBelow;
        bool noisy;
    };
    // The hiss case can be worked out: random(0)*2-1 is uniform between -1 and 1, so at 0.03 its
    // RMS is 0.03 / sqrt(3) = 0.0173, about -35 dB. That falls between -40 and -28, although the
    // tone above it is far louder.
    const Case cases[] = {
        {"floor_sine48", QStringLiteral("sine=frequency=440:sample_rate=48000:duration=2"), {}, -200, -60, false},
        {"floor_chord48st",
         QStringLiteral("aevalsrc=0.2*sin(2*PI*330*t)+0.2*sin(2*PI*1250*t)|0.3*sin(2*PI*660*t):s=48000:d=2"),
         {},
         -200,
         -60,
         false},
        {"floor_sinehiss48",
         QStringLiteral("aevalsrc=0.25*sin(2*PI*440*t)+0.03*(random(0)*2-1):s=48000:d=2"),
         {},
         -40,
         -28,
         true},
        {"floor_pink48", QStringLiteral("anoisesrc=d=2:c=pink:seed=3:a=0.4:r=48000"), {}, -30, 0, true},
    };
    for (const Case& c : cases) {
        const ClipAudioAnalysis a = ClipAudioAnalyzer::analyze(pcmWav(QString::fromLatin1(c.tag), c.source, c.extra));
        EXPECT_GT(a.noiseFloorDb, c.floorAbove) << c.tag;
        EXPECT_LT(a.noiseFloorDb, c.floorBelow) << c.tag;
        // The prefix covers both noisy verdicts, the environment and the outdoor one, so the case
        // does not depend on the crossing ratio that separates them.
        EXPECT_EQ(a.label.startsWith(QStringLiteral("Noisy")), c.noisy) << c.tag << " " << a.label.toStdString();
        EXPECT_EQ(a.recNoiseRemoval > 0, c.noisy) << c.tag;
    }
}

// Mains hum is told by its line standing out of its neighbours, at 50 or 60 Hz,
// however much louder the rest of the sound is; tones near the mains lines and
// plain programme sound are no hum.
TEST(ClipAudioAnalyzer, MainsHumIsFoundByItsLineWhateverElsePlays)
{
    struct Tone {
        double hz, amplitude;
    };
    // Amplitudes are peaks against a full scale of 1: 0.0376 is -28.5 dB, 0.001 is -60 dB and
    // still counts as hum, 0.0001 is -80 dB and no longer does. The 55 Hz note lies midway between
    // the two mains frequencies, so a detector that merely measured low-frequency energy would
    // fail on it.
    const struct {
        const char* name;
        QList<Tone> tones;
        std::optional<double> hum;
    } cases[] = {
        {"50 Hz at -28.5 dBFS under a 1 kHz tone", {{1000, 0.35}, {50, 0.0376}}, 50.0},
        {"60 Hz at -28.5 dBFS under a 1 kHz tone", {{1000, 0.35}, {60, 0.0376}}, 60.0},
        {"50 Hz with harmonics under 700 Hz", {{700, 0.4}, {50, 0.02}, {100, 0.02}, {150, 0.01}}, 50.0},
        {"60 Hz with harmonics under 700 Hz", {{700, 0.4}, {60, 0.02}, {120, 0.02}, {180, 0.01}}, 60.0},
        {"50 Hz at -60 dBFS under a 1 kHz tone", {{1000, 0.5}, {50, 0.001}}, 50.0},
        {"a 1 kHz tone", {{1000, 0.5}}, std::nullopt},
        {"a voice on 110 Hz", {{110, 0.3}, {220, 0.15}, {330, 0.1}}, std::nullopt},
        {"a bass note at 55 Hz", {{55, 0.3}, {440, 0.2}}, std::nullopt},
        {"a bass note at 65.4 Hz", {{65.41, 0.3}, {440, 0.2}}, std::nullopt},
        {"hum far below hearing", {{1000, 0.5}, {50, 0.0001}}, std::nullopt},
        {"silence", {}, std::nullopt},
    };
    // The position of a line in a spectrum depends on the sample rate, so each case has to hold at
    // both.
    for (const int rate : {44100, 48000})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(rate);
            // Two channels, three seconds, quantised as the analysis reads files.
            std::vector<float> samples(size_t(3 * rate * 2));
            for (size_t i = 0; i < samples.size() / 2; ++i) {
                double v = 0;
                for (const Tone& t : c.tones)
                    v += t.amplitude * std::sin(2.0 * 3.14159265358979323846 * t.hz * double(i) / rate);
                // Rounding to 16-bit steps adds the quantisation error a PCM file would have. The
                // faintest hum, 0.0001, still spans about three steps, so it is not rounded away
                // and its rejection is the detector's decision.
                samples[2 * i] = samples[2 * i + 1] = float(std::round(v * 32767.0) / 32768.0);
            }
            EXPECT_EQ(ClipAudioAnalyzer::humFrequency(samples, rate, 2), c.hum);
        }
    // Through a file: the verdict and the remedy follow the hum.
    for (const char* mains : {"50", "60"}) {
        // The mains frequency goes into the tag as well as the expression, so the 50 Hz and 60 Hz
        // files get different names.
        const QString path =
            pcmWav(QStringLiteral("hum%1under").arg(QLatin1String(mains)),
                   QStringLiteral("aevalsrc=0.35*sin(2*PI*1000*t)+0.0376*sin(2*PI*%1*t):s=48000:d=3")
                       .arg(QLatin1String(mains)));
        ASSERT_FALSE(path.isEmpty());
        const ClipAudioAnalysis a = ClipAudioAnalyzer::analyze(path);
        EXPECT_EQ(a.label.toStdString(), "Bass rumble / LF noise") << mains;
        EXPECT_EQ(a.recHumRemoval, 30) << mains;
    }
}

TEST(ClipAudioAnalyzer, VerdictsAndRecommendationsFollowTheirTables)
{
    // The noise amounts fit 1.5 * (-floor - 20) with 15 as the least: a floor of -37 gives 25.5
    // and -43 gives 34.5, while -25 would give 7.5 and reads 15. Neighbouring rows pin the limits:
    // a crossing ratio of 0.28 is still clean and 0.29 is harsh, 0.07 is clean and 0.05 is rumble.
    // An RMS of -23 asks for loudness even under a clean verdict, and -20 does not.
    struct Case {
        double rms, peak, floor, zcr;
        const char* label;
        double noise, hum;
        bool loudness;
        double low, mid, highMid, high;
    } cases[] = {
        {-20, -6, -37, 0.30, "Noisy outdoor / wind", 25.5, 0, false, 0, -3, -4, -5},
        {-20, -6, -25, 0.15, "Noisy environment", 15, 0, false, 0, 0, 0, 0},
        {-20, -6, -38, 0.15, "Noisy environment", 27, 0, false, 0, 0, 0, 0},
        // Hiss at -43 dB in the pauses of dialogue is heard; at -50 dB it is clean.
        {-20, -6, -43, 0.15, "Noisy environment", 34.5, 0, false, 0, 0, 0, 0},
        {-20, -6, -50, 0.15, "Clean dialogue", 0, 0, false, 0, 2, 0, 1},
        {-20, -6, -60, 0.28, "Clean dialogue", 0, 0, false, 0, 2, 0, 1},
        {-20, -6, -60, 0.07, "Clean dialogue", 0, 0, false, 0, 2, 0, 1},
        {-20, -6, -60, 0.29, "Harsh / sibilant audio", 0, 0, false, 0, -3, -4, -5},
        {-20, -1, -60, 0.05, "Bass rumble / LF noise", 0, 30, false, -5, 0, 0, 0},
        {-31, -6, -60, 0.15, "Low signal level", 0, 0, true, 0, 0, 0, 0},
        {-20, -1, -60, 0.15, "Hot signal \u2014 clipping risk", 0, 0, false, -2, 0, 0, 0},
        {-23, -6, -60, 0.15, "Clean dialogue", 0, 0, true, 0, 2, 0, 1},
    };
    for (const Case& c : cases) {
        ClipAudioAnalysis a;
        a.rmsDb = c.rms;
        a.peakDb = c.peak;
        a.noiseFloorDb = c.floor;
        a.zcrRatio = c.zcr;
        a.label = ClipAudioAnalyzer::classify(c.rms, c.peak, c.floor, c.zcr);
        // Takes nothing but the record, so the levels and the label have to be filled in before
        // the call.
        ClipAudioAnalyzer::recommend(a);
        EXPECT_EQ(a.label, QString::fromUtf8(c.label)) << c.label;
        EXPECT_DOUBLE_EQ(a.recNoiseRemoval, c.noise) << c.label;
        EXPECT_EQ(a.recHumRemoval, c.hum) << c.label;
        EXPECT_EQ(a.recLoudness, c.loudness) << c.label;
        EXPECT_EQ(a.recEQLow, c.low) << c.label;
        // Zero in every row, which is why the table has no column for it.
        EXPECT_EQ(a.recEQLowMid, 0) << c.label;
        EXPECT_EQ(a.recEQMid, c.mid) << c.label;
        EXPECT_EQ(a.recEQHighMid, c.highMid) << c.label;
        EXPECT_EQ(a.recEQHigh, c.high) << c.label;
    }
}

} // namespace
} // namespace oryn
