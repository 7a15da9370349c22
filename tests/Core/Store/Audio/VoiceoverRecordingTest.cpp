#include "Core/Store/Audio/VoiceoverInputSource.h"
#include "Core/Store/Audio/VoiceoverRecordingEngine.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"

#include "support/AddressSanitizer.h"
#include "support/MediaFixtures.h"
#include "support/PushedVoiceoverInput.h"
#include "support/ResidentMemory.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <numbers>

namespace oryn {
namespace {

using test::MediaFixtures;

constexpr const char* kHelperEnv = "ORYN_VOICEOVER_CRASH_FOLDER";

using PushedInput = test::PushedVoiceoverInput;

class VoiceoverRecording : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    QString media = dir->path() + QStringLiteral("/Media");
    FakeScheduler clock;
    JobRegistry jobs{1};
    PushedInput* input = nullptr;
    bool inputStopped = false;

    std::unique_ptr<VoiceoverRecordingEngine> engine(QList<AudioInput::Device> inputs = {{"mic-1", "USB Microphone"},
                                                                                         {"mic-2", "Built-in"}})
    {
        return std::make_unique<VoiceoverRecordingEngine>(media, jobs, clock, inputs,
                                                          PushedInput::opener(&input, &inputStopped));
    }
    static void waitForEncoding(VoiceoverRecordingEngine& e)
    {
        if (!e.isEncoding())
            return;
        QEventLoop loop;
        QObject::connect(&e, &VoiceoverRecordingEngine::changed, &loop, [&] {
            if (!e.isEncoding())
                loop.quit();
        });
        loop.exec();
    }
};

TEST_F(VoiceoverRecording, ATakeIsMeteredTimedFromItsSamplesAndEncodedAsAacAfterwards)
{
    auto e = engine();
    EXPECT_TRUE(e->canRecord());
    EXPECT_EQ(e->selectedInputDevice(), QByteArray("mic-1"));
    ASSERT_TRUE(e->startRecording(120));
    ASSERT_NE(input, nullptr);
    input->push(3.0);
    EXPECT_NEAR(e->inputLevel(), 0.667, 0.002);
    EXPECT_NEAR(e->recordingSeconds(), 3.00, 1e-9);
    EXPECT_EQ(e->formattedDuration(), QStringLiteral("00:03.0"));
    const QStringList partial = QDir(media).entryList({QStringLiteral("oryn_vo_*.recording")}, QDir::Files);
    ASSERT_EQ(partial.size(), 1) << "the take is in the media folder while it is recorded";
    e->stopRecording();
    EXPECT_FALSE(e->isRecording());
    EXPECT_TRUE(inputStopped) << "the input stops with the take";
    input = nullptr; // the engine let go of it
    waitForEncoding(*e);
    ASSERT_FALSE(e->recordedPath().isEmpty()) << e->errorMessage().toStdString();
    const QString m4a = e->recordedPath();
    EXPECT_TRUE(m4a.startsWith(media + QStringLiteral("/oryn_vo_")));
    EXPECT_TRUE(m4a.endsWith(QStringLiteral(".m4a")));
    EXPECT_EQ(MediaFixtures::ffprobe(m4a, QStringLiteral("stream=codec_name"), {"-select_streams", "a:0"}),
              QStringLiteral("aac"));
    EXPECT_EQ(MediaFixtures::ffprobe(m4a, QStringLiteral("stream=sample_rate")), QStringLiteral("48000"));
    EXPECT_EQ(MediaFixtures::ffprobe(m4a, QStringLiteral("stream=channels")), QStringLiteral("1"));
    EXPECT_NEAR(MediaFixtures::ffprobe(m4a, QStringLiteral("stream=bit_rate")).toDouble(), 128000, 8000);
    EXPECT_NEAR(MediaFixtures::ffprobe(m4a, QStringLiteral("format=duration")).toDouble(), 3.00, 0.03);
    EXPECT_TRUE(QDir(media).entryList({QStringLiteral("*.wav*")}, QDir::Files).isEmpty())
        << "the WAV goes once the m4a is whole";
    e->discardRecording();
    EXPECT_FALSE(QFileInfo::exists(m4a));
    EXPECT_EQ(e->recordingSeconds(), 0.0);
}

TEST_F(VoiceoverRecording, GainIsHeardBeforeTheMeterAndTheChosenInputIsOpened)
{
    auto e = engine();
    e->setSelectedInputDevice("mic-2");
    e->setSelectedInputDevice("not-there");
    EXPECT_EQ(e->selectedInputDevice(), QByteArray("mic-2"));
    e->setInputGain(2.0);
    e->setInputGain(std::nan(""));
    EXPECT_EQ(e->inputGain(), 2.0);
    ASSERT_TRUE(e->startRecording(0));
    input->push(0.5);
    EXPECT_NEAR(e->inputLevel(), (-20.0 + 20 * std::log10(2.0) + 60) / 60, 0.002);
    input->push(0.5, -80);
    EXPECT_EQ(e->inputLevel(), 0.0f);
}

TEST_F(VoiceoverRecording, NoMicrophoneDisablesRecordingWithAMessage)
{
    auto e = engine({});
    EXPECT_FALSE(e->canRecord());
    EXPECT_FALSE(e->errorMessage().isEmpty());
    EXPECT_FALSE(e->startRecording(0));
    EXPECT_EQ(input, nullptr);
}

TEST_F(VoiceoverRecording, TheCountdownRunsThreeTwoOneOnTheClockThenRecords)
{
    auto e = engine();
    e->record(48);
    QList<int> seen{e->countdown()};
    for (int i = 0; i < 3; ++i) {
        clock.advance(1000);
        seen.append(e->countdown());
    }
    EXPECT_EQ(seen, (QList<int>{3, 2, 1, 0}));
    EXPECT_TRUE(e->isRecording());
    EXPECT_EQ(e->startPlayheadFrame(), 48);
}

using test::residentPeakBytes;

// Eight minutes of take are 92 MB of samples: compressing it reads the WAV block
// by block instead of holding the take.
TEST_F(VoiceoverRecording, ALongTakeIsCompressedWithoutHoldingItInMemory)
{
    if (test::kUnderAddressSanitizer)
        GTEST_SKIP() << "resident memory is not measured under the address checker, which pads and keeps blocks";
    auto e = engine();
    ASSERT_TRUE(e->startRecording(0));
    input->push(480.0);
    const qint64 before = residentPeakBytes(true);
    ASSERT_GT(before, 0);
    e->stopRecording();
    input = nullptr;
    waitForEncoding(*e);
    ASSERT_FALSE(e->recordedPath().isEmpty()) << e->errorMessage().toStdString();
    const qint64 growth = residentPeakBytes(false) - before;
    EXPECT_LT(growth, 40LL * 1024 * 1024) << "grew by " << growth / (1024 * 1024) << " MiB";
    EXPECT_NEAR(MediaFixtures::ffprobe(e->recordedPath(), QStringLiteral("format=duration")).toDouble(), 480.0, 0.05);
}

TEST_F(VoiceoverRecording, ClosingTheRecorderStopsTheInputAndKeepsTheRunningTake)
{
    auto e = engine();
    ASSERT_TRUE(e->startRecording(0));
    PushedInput* live = input;
    live->push(1.0);
    e.reset();
    const QStringList kept = QDir(media).entryList({QStringLiteral("oryn_vo_*.wav")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_NEAR(MediaFixtures::ffprobe(media + u'/' + kept.first(), QStringLiteral("format=duration")).toDouble(), 1.0,
                0.01);
}

// Room tone and the voice-over sheet keep their takes as named WAVs; a take with a
// length ends by itself there, to the sample, and what came after is not written.
TEST_F(VoiceoverRecording, ATakeWithALengthEndsThereAndAWavTakeIsKeptUnderItsName)
{
    auto e = engine();
    e->keepTakesAsWav(QStringLiteral("Room Tone "));
    e->setTakeLimitSeconds(1.25);
    QList<QString> finished;
    QObject::connect(e.get(), &VoiceoverRecordingEngine::takeFinished,
                     [&](const QString& path) { finished.append(path); });
    ASSERT_TRUE(e->startRecording(0));
    input->push(2.0);
    EXPECT_EQ(e->recordingSeconds(), 1.25) << "nothing past the length is taken";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 600'000));
    EXPECT_TRUE(inputStopped);
    input = nullptr;
    const QString wav = finished.first();
    EXPECT_EQ(wav, e->recordedPath());
    EXPECT_TRUE(QFileInfo(wav).fileName().startsWith(QStringLiteral("Room Tone "))) << wav.toStdString();
    EXPECT_TRUE(wav.endsWith(QStringLiteral(".wav")));
    EXPECT_EQ(MediaFixtures::ffprobe(wav, QStringLiteral("stream=duration_ts")), QStringLiteral("60000"));
    EXPECT_TRUE(QDir(media).entryList({QStringLiteral("*.m4a"), QStringLiteral("*.recording")}, QDir::Files).isEmpty());
}

// Discard drops the take being recorded and only that one: a take stopped before it
// is still saved; with no take running, Discard deletes the last saved one.
TEST_F(VoiceoverRecording, DiscardDropsTheRunningTakeAndLeavesTheOneBeingSaved)
{
    auto e = engine();
    e->keepTakesAsWav(QStringLiteral("Voiceover "));
    QList<QString> finished;
    QObject::connect(e.get(), &VoiceoverRecordingEngine::takeFinished,
                     [&](const QString& path) { finished.append(path); });
    ASSERT_TRUE(e->startRecording(0));
    input->push(0.5);
    e->stopRecording();
    ASSERT_TRUE(e->startRecording(0));
    input->push(0.3);
    e->discardRecording();
    EXPECT_FALSE(e->isRecording());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 600'000));
    ASSERT_EQ(finished.size(), 1);
    ASSERT_TRUE(QFileInfo::exists(finished.first()));
    EXPECT_NEAR(MediaFixtures::ffprobe(finished.first(), QStringLiteral("format=duration")).toDouble(), 0.5, 0.001);
    EXPECT_EQ(QDir(media).entryList(QDir::Files).size(), 1) << "the dropped take left nothing";
    e->discardRecording();
    EXPECT_FALSE(QFileInfo::exists(finished.first()));
}

// Helper mode of the crash test: records two and a half seconds, then dies.
TEST_F(VoiceoverRecording, HelperRecordThenDie)
{
    const QByteArray folder = qgetenv(kHelperEnv);
    if (folder.isEmpty())
        GTEST_SKIP() << "helper mode of the crash test";
    media = QString::fromLocal8Bit(folder);
    auto e = engine();
    ASSERT_TRUE(e->startRecording(0));
    input->push(2.5);
    std::raise(SIGKILL);
}

TEST_F(VoiceoverRecording, AKilledTakeLeavesAReadableWavOfAllButTheLastSecond)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kHelperEnv), media);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=VoiceoverRecording.HelperRecordThenDie")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(600'000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QStringList partial = QDir(media).entryList({QStringLiteral("oryn_vo_*.recording")}, QDir::Files);
    ASSERT_EQ(partial.size(), 1);
    const double seconds =
        MediaFixtures::ffprobe(media + u'/' + partial.first(), QStringLiteral("format=duration"), {"-f", "wav"})
            .toDouble();
    EXPECT_GE(seconds, 1.5);
    EXPECT_LE(seconds, 2.5);
}

} // namespace
} // namespace oryn
