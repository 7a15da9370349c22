/*
 * Runs complete mixdowns of a small synthetic timeline and checks the files, measurements and
 * errors that come back. A shared builder lays a quiet dialogue sine and a louder music sine over
 * each other, and each test changes only the settings it is about. Because the sources are pure
 * tones, expected levels can be worked out by hand, while ffmpeg and ffprobe judge formats and
 * loudness independently. The later tests cover what happens around a mixdown: cancelling, a
 * failed write, the record of the partial file, running as a job, and measuring without writing.
 */
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Project/ExportPartialRecord.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/StandardLocations.h"

#include "MixTestTimeline.h"
#include "Platform/Media/AudioPcmReader.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/JobWatcher.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <numbers>
#include <optional>

namespace oryn {
namespace {

using test::kSamplesPerFrame;
using test::MemorySounds;
using test::soundClip;
using Format = AudioStreamEncoder::Format;

// Interleaved stereo at 48 kHz with the same value in both channels, so 30 seconds is 1,440,000
// frames or 2,880,000 floats. The amplitude is the peak, not the RMS.
QList<float> sine(double frequency, double amplitude, double seconds)
{
    const qint64 frames = qint64(seconds * 48000);
    QList<float> s(frames * 2);
    for (qint64 i = 0; i < frames; ++i)
        s[2 * i] = s[2 * i + 1] = float(amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / 48000));
    return s;
}

// One stem for each type, in the order of the enumeration. The tests rely on that order when they
// index the list: 0 is dialogue, 1 is music and 2 is effects.
QList<AudioMixdownStem> defaultStems()
{
    QList<AudioMixdownStem> stems;
    for (StemType t : allCases<StemType>())
        stems.append({t});
    return stems;
}

/// Dialogue (1 kHz, -23 LUFS as a stereo sine) and music (300 Hz, louder) for
/// `frames` frames at 30 fps.
AudioMixdownRequest request(const QString& destination, qint64 frames = 60)
{
    MemorySounds sounds;
    // 20 x log10(0.0707946) = -23 dBFS peak. A 1 kHz sine with that peak in both channels reads
    // the same number in LUFS, which is why -23 appears in the loudness tests.
    sounds.sounds.insert(QStringLiteral("d"), sine(1000, 0.0707946, 30));
    sounds.sounds.insert(QStringLiteral("m"), sine(300, 0.3, 30));
    AudioMixdownRequest r;
    r.timeline.frameRate = 30;
    // At 30 fps the default 60 frames last 2 seconds. Each source holds 30 seconds, so clips of up
    // to 900 frames are filled with sound.
    r.timeline.primaryStoryline.append(soundClip("d", NLEClipType::audio, 0, frames, "d"));
    r.timeline.connectedClips.append(test::connected(soundClip("m", NLEClipType::audio, 0, frames, "m", "music")));
    r.assetPaths = sounds.paths();
    r.sources = sounds.factory();
    r.post = AudioPostModel::defaults();
    r.stems = defaultStems();
    // Off unless a test asks for it, because normalising would shift the levels that other tests
    // calculate from the amplitudes.
    r.normalize = false;
    r.destination = destination;
    return r;
}

std::expected<AudioMixdown::Result, AudioMixdown::Error> bounce(const AudioMixdownRequest& r)
{
    std::atomic<bool> cancel{false};
    return AudioMixdown::run(r, {}, cancel);
}

// Seconds of sound a decoder gives for the file: an MP3's container length counts
// the encoder's padding, which decoders drop (the LAME tag tells them how much).
double decodedSeconds(const QString& path, int rate, const QString& scratch)
{
    // Decodes to mono 32-bit floats, so the size in bytes divided by 4 is the frame count: 352,800
    // bytes at 44100 Hz is 2 seconds. No resampling is requested, so rate must be the file's own.
    // The -1 returned on failure lies outside any tolerance and fails the caller's check.
    if (!test::MediaFixtures::ffmpeg({"-i", path, "-ac", "1", "-f", "f32le", scratch}))
        return -1;
    return double(QFileInfo(scratch).size()) / 4.0 / rate;
}

struct FormatCase {
    Format format;
    MixOutputLayout layout;
    int rate;
    const char* codec;
    const char* sampleFormat;
    const char* bits; ///< bits_per_raw_sample as ffprobe prints it ("N/A" for lossy)
    int channels;
    double toleranceSeconds;
};

TEST(Mixdown, WritesEachFormatAsChosen)
{
    // The 24-bit formats are expected as s32 because ffmpeg has no 24-bit sample type: it decodes
    // them into 32 bits and reports the real depth separately. Layouts and rates vary between rows
    // so that each is exercised without testing every combination.
    const FormatCase cases[] = {
        {Format::wav24, MixOutputLayout::stereo, 48000, "pcm_s24le", "s32", "24", 2, 0.001},
        {Format::wav32f, MixOutputLayout::surround51, 48000, "pcm_f32le", "flt", "N/A", 6, 0.001},
        {Format::aiff24, MixOutputLayout::mono, 44100, "pcm_s24be", "s32", "24", 1, 0.001},
        {Format::aac256, MixOutputLayout::stereo, 48000, "aac", "fltp", "N/A", 2, 0.001},
        {Format::mp3320, MixOutputLayout::stereo, 44100, "mp3", "fltp", "N/A", 2, 0.001},
        {Format::flac, MixOutputLayout::stereo, 96000, "flac", "s32", "24", 2, 0.001},
    };
    auto dir = test::makeTempDir();
    for (const FormatCase& c : cases) {
        // The format's number is part of the name, so two formats with the same extension do not
        // write to one file.
        const QString path =
            dir->filePath(QStringLiteral("mix_%1.%2").arg(int(c.format)).arg(AudioStreamEncoder::extension(c.format)));
        SCOPED_TRACE(path.toStdString());
        AudioMixdownRequest r = request(path);
        r.format = c.format;
        r.layout = c.layout;
        r.sampleRate = c.rate;
        const auto result = bounce(r);
        ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
        const QStringList fields =
            test::MediaFixtures::ffprobe(path,
                                         QStringLiteral("stream=codec_name,sample_fmt,sample_rate,channels,"
                                                        "bits_per_raw_sample:format=duration"),
                                         {"-select_streams", "a:0"})
                .split(QLatin1Char('\n'));
        // Guards the indexing below; ffprobe prints one value to a line, the five stream fields
        // first and the duration last.
        ASSERT_EQ(fields.size(), 6);
        EXPECT_EQ(fields[0], QLatin1String(c.codec));
        EXPECT_EQ(fields[1], QLatin1String(c.sampleFormat));
        EXPECT_EQ(fields[2].toInt(), c.rate);
        EXPECT_EQ(fields[3].toInt(), c.channels);
        EXPECT_EQ(fields[4], QLatin1String(c.bits));
        const double seconds = c.format == Format::mp3320
            ? decodedSeconds(path, c.rate, dir->filePath(QStringLiteral("decoded.f32")))
            : fields[5].toDouble();
        EXPECT_NEAR(seconds, 2.0, c.toleranceSeconds);
    }
}

TEST(Mixdown, NormalisesToTheTargetUnderTheCeiling)
{
    auto dir = test::makeTempDir();
    struct Case {
        double target;
        double ceiling;
        bool ceilingBinds;
    };
    // The mix peaks at no more than 0.24 + 0.07 = 0.31, about -10 dBFS, and reads roughly -13
    // LUFS. Reaching -16 means turning it down, so the ceiling plays no part. Reaching -4 would
    // take about 9 dB more, lifting the peaks to around -1 dBFS, above the -3 ceiling; the gain
    // has to stop short and the loudness ends below its target.
    for (const Case& c : {Case{-16, -1, false}, Case{-4, -3, true}}) {
        const QString path = dir->filePath(QStringLiteral("norm%1.wav").arg(-c.target));
        AudioMixdownRequest r = request(path, 300);
        r.normalize = true;
        r.targetLUFS = c.target;
        r.post.masterBus.limiterCeiling = c.ceiling;
        const auto result = bounce(r);
        ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
        const auto measured = test::MediaFixtures::ffmpegLoudness(path);
        ASSERT_TRUE(measured.ok);
        EXPECT_LE(measured.truePeak, c.ceiling + 0.1);
        if (c.ceilingBinds)
            EXPECT_LT(measured.integrated, c.target - 0.5);
        else
            EXPECT_NEAR(measured.integrated, c.target, 0.5);
    }
}

// The measuring pass reads the mix's loudness and its true peak (which sets the
// ceiling's gain) as ffmpeg's ebur128 reads the same mix written out: for speech
// and music together, and for a tone whose samples all fall 3 dB below its peaks
// (a quarter of the rate, a quarter turn off the samples).
TEST(Mixdown, TheMeasuringPassAgreesWithFfmpegsEbur128)
{
    // The phase steps by a quarter turn from 45 degrees, so every sample is 0.5 x 0.7071 = 0.354
    // in size, about -9 dBFS, while the wave itself reaches 0.5, or -6.02 dBFS. A meter that looks
    // only at samples would be 3 dB low.
    QList<float> between(48000 * 6 * 2);
    for (qsizetype i = 0; i < between.size() / 2; ++i)
        between[2 * i] = between[2 * i + 1] = float(0.5 * std::sin(std::numbers::pi * (double(i) / 2 + 0.25)));
    struct Case {
        const char* name;
        std::optional<QList<float>> only; ///< this sound alone, else the speech and music
        double truePeak; ///< dBTP, or NAN when not fixed
    };
    const Case cases[] = {{"speech and music", std::nullopt, NAN}, {"peaks between samples", between, -6.02}};
    auto dir = test::makeTempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir->filePath(
            QStringLiteral("%1.wav").arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'))));
        AudioMixdownRequest r = request(path, 150);
        r.format = Format::wav32f;
        if (c.only) {
            MemorySounds sounds;
            sounds.sounds.insert(QStringLiteral("t"), *c.only);
            // Faded in and out: a tone that starts or stops at once overshoots between
            // its first and last samples.
            Clip tone = soundClip("t", NLEClipType::audio, 0, 150, "t");
            tone.editDetails().audio.fadeInFrames = 6;
            tone.editDetails().audio.fadeOutFrames = 6;
            r.timeline.primaryStoryline = {tone};
            // The builder's music clip has to go as well, or it would be mixed with the tone and
            // hide the known peak.
            r.timeline.connectedClips.clear();
            r.assetPaths = sounds.paths();
            r.sources = sounds.factory();
        }
        // With normalising off, the file holds the same mix that the measuring pass reads from
        // this request, so the two readings can be compared directly.
        ASSERT_TRUE(bounce(r).has_value());
        const std::atomic<bool> notCancelled{false};
        const auto measured = AudioMixdown::measureFullMix(r, notCancelled);
        ASSERT_TRUE(measured.has_value());
        const auto reference = test::MediaFixtures::ffmpegLoudness(path);
        ASSERT_TRUE(reference.ok);
        // ffmpeg prints one decimal; its true peak oversamples through another filter.
        EXPECT_NEAR(measured->integratedLUFS, reference.integrated, 0.1);
        EXPECT_NEAR(measured->truePeakDBFS, reference.truePeak, 0.2);
        if (!std::isnan(c.truePeak)) {
            EXPECT_NEAR(measured->truePeakDBFS, c.truePeak, 0.1);
        }
    }
}

TEST(Mixdown, SurroundPutsDialogueInTheCentre)
{
    auto dir = test::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("six.wav"));
    AudioMixdownRequest r = request(path);
    r.format = Format::wav32f;
    r.layout = MixOutputLayout::surround51;
    ASSERT_TRUE(bounce(r).has_value());
    const auto audio = readPlanarFloat(path);
    ASSERT_TRUE(audio.has_value());
    ASSERT_EQ(audio->channels.size(), 6);
    // RMS of one channel; a full sine gives its peak divided by the square root of 2, so 0.24
    // becomes 0.170 and 0.0708 becomes 0.050. The lower limit of 1 avoids dividing by zero for an
    // empty channel.
    const auto rms = [](const QList<float>& x) {
        double sum = 0;
        for (float v : x)
            sum += double(v) * v;
        return std::sqrt(sum / double(std::max<qsizetype>(x.size(), 1)));
    };
    // Music (0.3 x 0.8 bus) on the front pair, dialogue alone in the centre.
    EXPECT_NEAR(rms(audio->channels[0]), 0.24 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(rms(audio->channels[1]), 0.24 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(rms(audio->channels[2]), 0.0707946 / std::sqrt(2.0), 1e-3);
    // The low-frequency channel and the surround pair follow the centre in 5.1 order and must stay
    // silent.
    EXPECT_LT(rms(audio->channels[3]), 1e-6);
    EXPECT_LT(rms(audio->channels[4]), 1e-6);
    EXPECT_LT(rms(audio->channels[5]), 1e-6);
}

TEST(Mixdown, StemsAddUpToTheFullMixAndHonourMute)
{
    auto dir = test::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("Trip_Mixdown.wav"));
    AudioMixdownRequest r = request(path);
    r.format = Format::wav32f;
    r.exportStems = true;
    r.stems[1].levelDB = -6; // music
    const auto result = bounce(r);
    ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
    // The full mix comes first, then the stems in list order, each named after the chosen file.
    // Stems without clips are written too, so the set of files does not depend on the timeline.
    EXPECT_EQ(result->files,
              (QStringList{path, dir->filePath(QStringLiteral("Trip_Mixdown_Dialogue.wav")),
                           dir->filePath(QStringLiteral("Trip_Mixdown_Music.wav")),
                           dir->filePath(QStringLiteral("Trip_Mixdown_SFX.wav")),
                           dir->filePath(QStringLiteral("Trip_Mixdown_Ambience.wav")),
                           dir->filePath(QStringLiteral("Trip_Mixdown_Voiceover.wav")),
                           dir->filePath(QStringLiteral("Trip_Mixdown_RoomTone.wav"))}));
    const auto full = readPlanarFloat(result->files[0]);
    const auto dialogue = readPlanarFloat(result->files[1]);
    const auto music = readPlanarFloat(result->files[2]);
    ASSERT_TRUE(full && dialogue && music);
    double worst = 0;
    // Only two stems are added because the others have no clips. The largest single difference is
    // kept, so one bad sample is not averaged away.
    for (qsizetype i = 0; i < full->channels[0].size(); ++i)
        worst =
            std::max(worst, std::abs(double(full->channels[0][i]) - dialogue->channels[0][i] - music->channels[0][i]));
    EXPECT_LT(worst, 1e-6);
    // The music stem carries its level: 0.3 x 0.8 x 0.5.
    float peak = 0;
    for (float v : music->channels[0])
        peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.3 * 0.8 * std::pow(10.0, -6.0 / 20), 1e-3);

    // A muted stem leaves the full mix and writes no file.
    AudioMixdownRequest muted = request(dir->filePath(QStringLiteral("muted.wav")));
    muted.format = Format::wav32f;
    muted.stems[1].isMuted = true;
    ASSERT_TRUE(bounce(muted).has_value());
    const auto onlyDialogue = readPlanarFloat(dir->filePath(QStringLiteral("muted.wav")));
    ASSERT_TRUE(onlyDialogue.has_value());
    float most = 0;
    for (float v : onlyDialogue->channels[0])
        most = std::max(most, std::abs(v));
    // The peak is the dialogue's alone; music left in the mix would push it towards 0.31.
    EXPECT_NEAR(most, 0.0707946, 1e-4);
}

TEST(Mixdown, KeepsTheChosenFileUntilTheBounceCompletes)
{
    auto dir = test::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("keep.wav"));
    {
        // The inner scope closes the file, so its bytes are on disk before the mixdown starts.
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("previous");
    }
    std::atomic<bool> cancel{false};
    const auto result = AudioMixdown::run(
        request(path, 600),
        [&](double p) {
            // Cancels from inside the progress callback, well after sound has begun to be written,
            // so there is a partial file to clean up.
            if (p > 0.3)
                cancel = true;
        },
        cancel);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().cancelled);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous"));
    // Hidden files are counted because the temporary file's name begins with a dot; the one file
    // left is the earlier one.
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // Completed, it replaces the file.
    ASSERT_TRUE(bounce(request(path)).has_value());
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

// A bounce is a direct export too: its partial file is written down while it is
// made (so a killed bounce's file goes at the next start), and the record goes
// with the bounce.
TEST(ExportDebris, ABouncesPartialFileIsRecordedWhileItIsWritten)
{
    auto dir = test::makeTempDir();
    // Must come before the folder is asked for, so that the records land in the test's directory
    // and not among the user's own.
    StandardLocations::setOverrideRoot(dir->filePath(QStringLiteral("root")));
    const QString path = dir->filePath(QStringLiteral("Mix.wav"));
    const auto records = ExportPartialRecord::folder();
    ASSERT_TRUE(records);
    QStringList named;
    std::atomic<bool> cancel{false};
    const auto result = AudioMixdown::run(
        request(path, 150),
        [&](double) {
            // Only the first progress call looks. The empty name added further down when no record
            // is found keeps this condition true for later calls, so a record that turns up late
            // does not count.
            if (!named.isEmpty())
                return;
            for (const QString& name : QDir(*records).entryList(QDir::Files)) {
                QFile record(QDir(*records).filePath(name));
                if (record.open(QIODevice::ReadOnly))
                    if (const auto j = parseJson(record.readAll()); j && j->contains("path"))
                        named.append(QString::fromStdString((*j)["path"].get<std::string>()));
            }
            if (named.isEmpty())
                named.append(QString()); // looked, found none
        },
        cancel);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(QFileInfo(named.first()).fileName().startsWith(QStringLiteral(".Mix.wav.")))
        << named.first().toStdString();
    EXPECT_TRUE(QDir(*records).entryList(QDir::Files).isEmpty()) << "the record goes with the bounce";
    EXPECT_TRUE(QFileInfo(path).isFile());
    StandardLocations::setOverrideRoot({});
}

TEST(Mixdown, AFullDiskRemovesTheTemporaryFileAndSaysSo)
{
    auto dir = test::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("full.wav"));
    // The process may write at most 64 KiB to any file: the bounce meets the
    // limit as it would a full disk.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Crossing the file size limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error instead, and that is what the mixdown has to handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit is lowered; an ordinary process may raise it again up to the hard limit,
    // but could not undo a lowered hard limit.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Ten seconds of PCM goes far past 65,536 bytes: even 16-bit mono at 44.1 kHz needs 882,000.
    const auto result = bounce(request(path, 300));
    // Limit and handler are put back before any assertion, since a failed ASSERT leaves the
    // function at once and later tests would inherit the limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(result.has_value());
    EXPECT_FALSE(result.error().cancelled);
    EXPECT_TRUE(result.error().message.contains(QLatin1String("unfinished file was removed")))
        << result.error().message.toStdString();
    EXPECT_TRUE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(Mixdown, SuggestsStemLevelsFromEachStemsOwnLoudness)
{
    AudioMixdownRequest r = request(QStringLiteral("unused.wav"), 150);
    std::atomic<bool> cancel{false};
    const auto levels = AudioMixdown::suggestedStemLevels(r, {}, cancel);
    ASSERT_TRUE(levels.has_value());
    ASSERT_EQ(levels->size(), 7);
    // Dialogue reads -23 LUFS: no change. The louder music is turned down, not up.
    ASSERT_TRUE((*levels)[0].has_value());
    EXPECT_NEAR(*(*levels)[0], 0.0, 0.3);
    ASSERT_TRUE((*levels)[1].has_value());
    EXPECT_LT(*(*levels)[1], -5.0);
    // A stem with nothing to measure gives no suggestion, which differs from a suggestion of 0 dB.
    EXPECT_FALSE((*levels)[2].has_value()); // no effects clips
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST(Mixdown, RunsAsAJobWithProgressAndCancel)
{
    auto dir = test::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("job.flac"));
    AudioMixdownRequest r = request(path, 150);
    r.format = AudioStreamEncoder::Format::flac;
    JobRegistry registry;
    auto job = AudioMixdown::start(r, registry);
    JobWatcher watcher;
    QList<float> progress;
    // Connected before watch() is called, so progress reported as soon as watching begins is not
    // lost.
    QObject::connect(&watcher, &JobWatcher::progressChanged, [&](float p) { progress.append(p); });
    QSignalSpy finished(&watcher, &JobWatcher::finished);
    watcher.watch(job);
    ASSERT_TRUE(finished.wait(600'000));
    ASSERT_TRUE(job.result().has_value()) << job.result().error().message.toStdString();
    EXPECT_EQ(job.result()->files, QStringList{path});
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0f);

    // Cancelled before it starts: no file, and the outcome says it was cancelled.
    const QString other = dir->filePath(QStringLiteral("never.wav"));
    // 3000 frames are 100 seconds of timeline, so the job cannot plausibly finish before the
    // cancel on the next line.
    auto cancelled = AudioMixdown::start(request(other, 3000), registry);
    cancelled.cancel();
    JobWatcher second;
    QSignalSpy secondFinished(&second, &JobWatcher::finished);
    second.watch(cancelled);
    ASSERT_TRUE(secondFinished.wait(600'000));
    ASSERT_FALSE(cancelled.result().has_value());
    EXPECT_TRUE(cancelled.result().error().cancelled);
    EXPECT_FALSE(QFileInfo::exists(other));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST(AudioRoles, TheRoleAnalysisMeasuresEachRolesOwnClips)
{
    // Dialogue reads -23 LUFS; music (louder) more; a role without clips reads
    // the floor. Measuring mutes nothing: the timeline is not touched.
    const AudioMixdownRequest r = request(QStringLiteral("unused.wav"), 150);
    std::atomic<bool> cancel{false};
    const auto dialogue = AudioMixdown::measureRoles(r, QSet<QString>{QStringLiteral("dialogue")}, cancel);
    const auto music = AudioMixdown::measureRoles(r, QSet<QString>{QStringLiteral("music")}, cancel);
    const auto effects = AudioMixdown::measureRoles(r, QSet<QString>{QStringLiteral("effects")}, cancel);
    ASSERT_TRUE(dialogue && music && effects);
    EXPECT_NEAR(dialogue->integratedLUFS, -23.0, 0.3);
    // Peaking at 0.24 after its bus, a 300 Hz sine reads about -13 LUFS, so the bound leaves some
    // 2 dB.
    EXPECT_GT(music->integratedLUFS, -15.0);
    // -70 LUFS is the absolute gate of the BS.1770 measurement. It is a fixed value returned for
    // silence, not a computed one, so it is compared exactly.
    EXPECT_EQ(effects->integratedLUFS, -70.0);
    EXPECT_LE(dialogue->truePeakDBFS, -22.0);
}

} // namespace
} // namespace oryn
