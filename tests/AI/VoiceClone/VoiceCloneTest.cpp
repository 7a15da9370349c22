// The voice profile's capture on files with stepped levels (ffmpeg aevalsrc) and
// its tables, and the synthesis of a script into a file: it imports, lasts, moves
// its pitch by the semitones asked (measured by aubio's YIN), shortens with the
// rate, keeps its true peak at −1 dBFS (ffmpeg's ebur128) and is named "AI Voice N".

#include "AI/VoiceClone/VoiceCloneStore.h"
#include "AI/VoiceClone/VoiceCloneSynthesis.h"
#include "AI/VoiceClone/VoicePitch.h"
#include "AI/VoiceClone/VoiceSampleCapture.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

// The length of one level window, about 0.0853 s. Expected times are written as multiples of it,
// so window 3 starts at 0.256 s.
constexpr double kWindowSeconds = 4096.0 / 48000;

MediaAsset assetOf(const QString& name, const QString& path)
{
    // The name doubles as the id; the captured samples are later recognised by it through
    // sourceClipName.
    MediaAsset a;
    a.id = name;
    a.name = name;
    a.filePath = path;
    a.type = NLEMediaAssetType::audio;
    return a;
}

/// The median pitch aubio's YIN hears in the voiced frames of a file, in Hz.
std::optional<double> aubioMedianPitch(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("aubio"), {"pitch", "-m", "yin", "-s", "-45", "-i", path});
    // Waits without a time limit. A program that is missing or exits with an error gives no value,
    // which callers must tell apart from a pitch.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return std::nullopt;
    QList<double> pitches;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // Each useful line holds a time and a pitch. Frames outside 60 to 500 Hz are dropped, so
        // "0.51 0.00" from an unvoiced frame does not pull the median down while "0.51 182.4" is
        // kept.
        if (fields.size() == 2 && fields[1].toDouble() > 60 && fields[1].toDouble() < 500)
            pitches.append(fields[1].toDouble());
    }
    return VoicePitch::median(pitches);
}

double durationOf(const QString& path)
{
    return MediaFixtures::ffprobe(path, QStringLiteral("format=duration")).toDouble();
}

class VoiceClone : public ::testing::Test {
protected:
    /// A tone whose level is 0.8 over [from, to) seconds and 0.05 elsewhere.
    QString steps(const QString& tag, double from, double to, double seconds, int rate = 48000)
    {
        // The tag becomes part of the file's name, so one tag should go with one set of arguments;
        // the two tests that use "ten" pass the same ones. Six decimals place a step to the
        // microsecond, finer than the 20.8 µs between samples at 48 kHz.
        return fixtures.expressionWav(
            QStringLiteral("voice_%1").arg(tag),
            QStringLiteral("if(between(t,%1,%2),0.8,0.05)*sin(2*PI*220*t)").arg(from, 0, 'f', 6).arg(to, 0, 'f', 6),
            seconds, rate);
    }
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(VoiceClone, LevelTablesGiveTheLongestLoudRun)
{
    // Builds a level table from half-open ranges over a quiet 0.1: {3, 7} makes windows 3, 4, 5
    // and 6 loud.
    const auto levels = [](int windows, const QList<std::pair<int, int>>& loud) {
        QList<double> l(windows, 0.1);
        for (const auto& [from, to] : loud)
            for (int i = from; i < to; ++i)
                l[i] = 1.0;
        return l;
    };
    // The last four cases have no window that stands out from the others. Nothing at all must come
    // back for them, not a sample of length zero.
    struct Case {
        const char* what;
        QList<double> levels;
        // Written as start and length, unlike the half-open ranges given to the helper: {3, 7}
        // there is {3, 4} here.
        std::optional<std::pair<int, int>> run; // first window, length
        // The three non-zero values equal 2.5 times the run's share of the windows: 4 of 10 gives
        // 1.0, 3 of 12 gives 0.625 and 2 of 20 gives 0.25.
        double quality;
    } cases[] = {
        {"windows 3 to 6 of 10", levels(10, {{3, 7}}), std::pair{3, 4}, 1.0},
        {"two runs of three: the earlier", levels(12, {{1, 4}, {7, 10}}), std::pair{1, 3}, 0.625},
        {"two of twenty", levels(20, {{5, 7}}), std::pair{5, 2}, 0.25},
        {"one window", QList<double>{0.7}, std::nullopt, 0},
        {"all equal", QList<double>(8, 0.3), std::nullopt, 0},
        {"silence", QList<double>(8, 0.0), std::nullopt, 0},
        {"none", {}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<VoiceSample> s = VoiceSampleCapture::fromLevels(c.levels, 48000, QStringLiteral("A"));
        // Compares presence both ways, so a sample where none is expected fails as well.
        ASSERT_EQ(s.has_value(), c.run.has_value()) << c.what;
        if (!s)
            continue;
        EXPECT_NEAR(s->startSeconds, c.run->first * kWindowSeconds, 1e-12) << c.what;
        EXPECT_NEAR(s->durationSeconds, c.run->second * kWindowSeconds, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(s->quality, c.quality) << c.what;
    }
}

TEST_F(VoiceClone, CaptureReadsTheOpeningOfTheFirstFourFiles)
{
    // Ten windows at 48 kHz, windows 3 to 6 loud.
    const QString tenWindows =
        steps(QStringLiteral("ten"), 3 * kWindowSeconds, 7 * kWindowSeconds, 10 * kWindowSeconds);
    const VoiceCaptureResult one = VoiceSampleCapture::capture({assetOf("ten", tenWindows)});
    ASSERT_EQ(one.samples.size(), 1);
    // Three windows of 4096 samples at 48 kHz are 0.256 s, and the four loud ones last 0.341333 s.
    EXPECT_NEAR(one.samples[0].startSeconds, 0.256, 1e-9);
    EXPECT_NEAR(one.samples[0].durationSeconds, 0.341333, 1e-6);
    // The start of 0.256 s is written with one decimal.
    EXPECT_EQ(one.samples[0].transcribedText, QStringLiteral("Speech at 0.3s"));
    EXPECT_DOUBLE_EQ(one.samples[0].quality, 1.0);
    ASSERT_TRUE(one.medianF0);
    // The tone itself is 220 Hz, so the measured pitch has a known answer.
    EXPECT_NEAR(*one.medianF0, 220, 3);

    const QString speech = steps(QStringLiteral("speech"), 1, 3, 5);
    // The still and the missing file give no sample but use up places among the first four. "s5"
    // is the same recording as "s1", so only its position can keep it out.
    const QList<MediaAsset> five{assetOf("s1", speech), assetOf("still", fixtures.stillJpeg()),
                                 assetOf("missing", QStringLiteral("/nonexistent.wav")), assetOf("s4", speech),
                                 assetOf("s5", speech)};
    const VoiceCaptureResult four = VoiceSampleCapture::capture(five);
    ASSERT_EQ(four.samples.size(), 2);
    EXPECT_EQ(four.samples[0].sourceClipName, QStringLiteral("s1"));
    EXPECT_EQ(four.samples[1].sourceClipName, QStringLiteral("s4"));

    // Exactly one window long, so there is no second level to compare it with; the next file falls
    // one sample short of a window.
    const QString oneWindow = fixtures.expressionWav(QStringLiteral("voice_one_window"),
                                                     QStringLiteral("0.5*sin(2*PI*200*t)"), 4096.0 / 48000);
    const QString almost =
        fixtures.expressionWav(QStringLiteral("voice_4095"), QStringLiteral("0.5*sin(2*PI*200*t)"), 4095.0 / 48000);
    // The loud part starts at 40 s, after the opening that capture reads. What is read is one even
    // level, so no run is found.
    const QString late = steps(QStringLiteral("late"), 40, 45, 120);
    EXPECT_TRUE(
        VoiceSampleCapture::capture({assetOf("one", oneWindow), assetOf("almost", almost), assetOf("late", late)})
            .samples.isEmpty());
}

TEST_F(VoiceClone, SynthesisMakesAFileThatFollowsPitchRateAndPeak)
{
    auto folder = test::makeTempDir();
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank today");
    VoiceCloneConfig plain;
    // 180 Hz is the pitch asked of the voice; the same value goes into each render of this test,
    // so that only the changed setting makes a difference.
    const auto made = VoiceCloneSynthesis::render(sentence, plain, 180.0, folder->path());
    ASSERT_TRUE(made) << made.error().toStdString();
    EXPECT_EQ(QFileInfo(made->path).fileName(), QStringLiteral("AI Voice 1.wav"));
    EXPECT_EQ(MediaFixtures::ffprobe(made->path, QStringLiteral("stream=sample_rate,channels")),
              QStringLiteral("48000\n1"));
    EXPECT_GT(made->seconds(), 1.0);
    EXPECT_NEAR(durationOf(made->path), made->seconds(), 0.01);
    const std::optional<double> base = aubioMedianPitch(made->path);
    ASSERT_TRUE(base);
    // Twelve times log2 of a frequency ratio is the distance in semitones. One semitone either
    // side of 180 Hz allows roughly 170 to 191 Hz.
    EXPECT_NEAR(12 * std::log2(*base / 180.0), 0, 1.0) << *base << " Hz";

    VoiceCloneConfig higher = plain;
    higher.pitchAdjust = 2;
    const auto raised = VoiceCloneSynthesis::render(sentence, higher, 180.0, folder->path());
    ASSERT_TRUE(raised);
    // It goes into the same folder as the first file, so the name moves on to the next number.
    EXPECT_EQ(QFileInfo(raised->path).fileName(), QStringLiteral("AI Voice 2.wav"));
    const std::optional<double> up = aubioMedianPitch(raised->path);
    ASSERT_TRUE(up);
    // Measured against the plain render and not against 180 Hz, so any deviation of the voice
    // itself cancels out. Two semitones are a factor of about 1.122, which takes 180 Hz to about
    // 202 Hz.
    EXPECT_NEAR(12 * std::log2(*up / *base), 2, 0.5) << *base << " → " << *up;

    VoiceCloneConfig faster = plain;
    faster.rateAdjust = 1.5;
    const auto quick = VoiceCloneSynthesis::render(sentence, faster, 180.0, folder->path());
    ASSERT_TRUE(quick);
    // The same sentence at 1.5 times the rate should last two thirds as long; a tenth of that is
    // allowed, so 0.6 to 0.733 passes.
    EXPECT_NEAR(quick->seconds() / made->seconds(), 1 / 1.5, 0.1 / 1.5);

    VoiceCloneConfig loud = plain;
    loud.energyAdjust = 1;
    const auto louder = VoiceCloneSynthesis::render(sentence, loud, 180.0, folder->path());
    ASSERT_TRUE(louder);
    const MediaFixtures::FfmpegLoudness measured = MediaFixtures::ffmpegLoudness(louder->path);
    ASSERT_TRUE(measured.ok);
    // The upper bound leaves a tenth of a decibel above −1 for differences between meters. The
    // lower bound below keeps a render that is merely quiet from passing.
    EXPECT_LE(measured.truePeak, -0.9);
    EXPECT_GT(measured.truePeak, -2.0);
}

TEST_F(VoiceClone, MarkupIsSpokenAsTextAndEnInUsesEnglish)
{
    // Only the language is pinned, so any English variant will do; an unknown language falls back
    // to plain "en".
    EXPECT_EQ(VoiceCloneSynthesis::voiceFor(QStringLiteral("en-IN")).left(2), QStringLiteral("en"));
    EXPECT_EQ(VoiceCloneSynthesis::voiceFor(QStringLiteral("xx-YY")), QStringLiteral("en"));
    // Sentences end at a full stop, question mark, exclamation mark or line break. The mark stays
    // with its sentence, the spaces between are dropped, and the last one needs no mark.
    EXPECT_EQ(VoiceCloneSynthesis::sentences(QStringLiteral("One. Two?  Three!\nFour")),
              (QStringList{"One.", "Two?", "Three!", "Four"}));
    auto folder = test::makeTempDir();
    // Also covers a render without a measured pitch, as nothing is passed for it.
    const auto spoken = VoiceCloneSynthesis::render(QStringLiteral("<speak><break time=\"10s\"/></speak>"),
                                                    VoiceCloneConfig{}, std::nullopt, folder->path());
    ASSERT_TRUE(spoken) << spoken.error().toStdString();
    // Read out, not obeyed: no ten-second pause.
    EXPECT_LT(spoken->seconds(), 8.0);
    // The lower bound shows that something was spoken: dropping the tags silently would fail here.
    EXPECT_GT(spoken->seconds(), 0.5);
}

TEST_F(VoiceClone, TheStoreSpeaksTheScriptWithProgressAndCutsLongScripts)
{
    auto folder = test::makeTempDir();
    JobRegistry capture;
    JobRegistry speech(1);
    VoiceCloneStore store(folder->path(), &capture, &speech);
    int completions = 0;
    // With no script set, nothing starts and the callback is not called; the count of 1 checked
    // further down includes this request.
    store.synthesize([&](const QString&, const VoiceCloneRender&) { ++completions; });
    EXPECT_FALSE(store.isSynthesizing());

    store.setScriptText(QString(1'000'000, QLatin1Char('a')));
    EXPECT_EQ(store.scriptText().size(), 20'000);
    ASSERT_TRUE(store.message());
    EXPECT_EQ(*store.message(), QStringLiteral("The script was cut to its first 20,000 characters."));

    store.setScriptText(QStringLiteral("Hello  there.\nSecond line."));
    // A script that fits clears the message left by the one before.
    EXPECT_FALSE(store.message());
    EXPECT_EQ(VoiceCloneStore::wordCount(store.scriptText()), 3);
    QString spoken;
    VoiceCloneRender file;
    // The callback writes to locals by reference, so the wait below must see the synthesis end
    // before they go out of scope.
    store.synthesize([&](const QString& script, const VoiceCloneRender& f) {
        ++completions;
        spoken = script;
        file = f;
    });
    EXPECT_TRUE(store.isSynthesizing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isSynthesizing(); }, 600'000));
    EXPECT_EQ(completions, 1);
    // The callback receives the script as it was typed, with its double space and line break.
    EXPECT_EQ(spoken, QStringLiteral("Hello  there.\nSecond line."));
    EXPECT_EQ(store.outputPreviewText(), spoken);
    EXPECT_DOUBLE_EQ(store.synthProgress(), 1.0);
    EXPECT_TRUE(QFileInfo::exists(file.path));
    EXPECT_GT(file.frames, 0);

    store.captureSamples(
        {assetOf("ten", steps(QStringLiteral("ten"), 3 * kWindowSeconds, 7 * kWindowSeconds, 10 * kWindowSeconds))});
    EXPECT_TRUE(store.isCapturing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isCapturing(); }, 600'000));
    EXPECT_TRUE(store.voiceProfileBuilt());
    EXPECT_EQ(store.samples().size(), 1);
    // Reset discards the voice profile but leaves the script in place.
    store.reset();
    EXPECT_FALSE(store.voiceProfileBuilt());
    EXPECT_EQ(store.scriptText(), spoken);
}

} // namespace
} // namespace oryn
