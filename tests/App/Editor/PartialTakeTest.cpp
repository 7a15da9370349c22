// A voice-over take is written under a partial name while it is recorded and
// gets its own name when it stops; a take cut off by a crash is kept and named
// at the next open, never deleted.

#include "App/Editor/ProjectSheetHandlers.h"
#include "App/Editor/SessionFixture.h"
#include "Platform/Media/WavTakeWriter.h"
#include "support/MediaFixtures.h"
#include "support/PushedVoiceoverInput.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <csignal>
#include <vector>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr const char* kHelperEnv = "ORYN_TAKE_CRASH_HELPER_ROOT";
constexpr int kWaitMs = 600'000;

std::vector<float> tone(double seconds)
{
    std::vector<float> samples(size_t(seconds * ProjectSheetHandlers::kRecordingRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(i) / ProjectSheetHandlers::kRecordingRate));
    return samples;
}

class PartialFileDebrisTakes : public SessionTest {
protected:
    QString mediaFolder() const { return m_package + QStringLiteral("/media"); }
    QStringList takes(const QString& pattern) const
    {
        return QDir(mediaFolder()).entryList({pattern}, QDir::Files | QDir::Hidden);
    }

    /// The session with the voice-over recorder bound before it opens, as the editor has it.
    EditorSession& openWithRecorder()
    {
        EditorSessionOptions options;
        options.projectFilePath = m_package;
        m_session = std::make_unique<EditorSession>(options, services());
        m_recorder = std::make_unique<ProjectSheetHandlers>(*m_session);
        m_recorder->useVoiceoverInputs({{"mic-1", "Test Microphone"}}, PushedVoiceoverInput::opener(&m_input));
        m_session->open();
        m_session->waitForBackgroundWork();
        return *m_session;
    }

    void TearDown() override
    {
        m_recorder.reset();
        SessionTest::TearDown();
    }

    /// Starts a take on the made-up microphone and hands it `samples`.
    void record(const std::vector<float>& samples)
    {
        if (!m_recorder->isRecording()) {
            ASSERT_TRUE(m_recorder->startVoiceoverRecording());
        }
        ASSERT_NE(m_input, nullptr);
        m_input->push(samples);
    }

    std::unique_ptr<ProjectSheetHandlers> m_recorder;
    PushedVoiceoverInput* m_input = nullptr;
};

TEST_F(PartialFileDebrisTakes, ATakeIsOnDiskUnderAPartialNameWhileRecordedAndNamedWhenItStops)
{
    writePackage(filmProject());
    openWithRecorder();
    const auto first = tone(1.0);
    record(first);
    // While recording: the sound so far is on disk, and no file has a take's name yet.
    ASSERT_EQ(takes(QStringLiteral("Voiceover *.wav.recording")).size(), 1);
    EXPECT_TRUE(takes(QStringLiteral("Voiceover *.wav")).isEmpty());
    EXPECT_GE(QFileInfo(mediaFolder() + u'/' + takes(QStringLiteral("*.recording")).first()).size(),
              qint64(first.size()) * 2);
    record(first);

    QSignalSpy saved(m_recorder.get(), &ProjectSheetHandlers::voiceoverSaved);
    m_recorder->finishVoiceoverRecording();
    ASSERT_TRUE(saved.wait(kWaitMs));
    EXPECT_TRUE(takes(QStringLiteral("*.recording")).isEmpty());
    const QStringList named = takes(QStringLiteral("Voiceover *.wav"));
    ASSERT_EQ(named.size(), 1);
    const QString path = mediaFolder() + u'/' + named.first();
    EXPECT_NEAR(MediaFixtures::ffprobe(path, QStringLiteral("format=duration")).toDouble(), 2.0, 0.01);
    // The clip plays the named file.
    const Clip placed = m_session->store().currentTimeline()->connectedClips.last();
    ASSERT_TRUE(placed.assetId);
    EXPECT_EQ(m_session->store().mediaAssetDict()[*placed.assetId].filePath, path);
}

TEST_F(PartialFileDebrisTakes, ACancelledTakeLeavesNothing)
{
    writePackage(filmProject());
    openWithRecorder();
    const auto samples = tone(0.5);
    record(samples);
    ASSERT_EQ(takes(QStringLiteral("*.recording")).size(), 1);
    m_recorder->cancelVoiceover();
    EXPECT_TRUE(takes(QStringLiteral("Voiceover *")).isEmpty());
}

// Helper mode for the crash test below: records one and a half seconds into the
// parent's package and dies in the middle of the take.
TEST_F(PartialFileDebrisTakes, HelperRecordThenDie)
{
    const QByteArray root = qgetenv(kHelperEnv);
    if (root.isEmpty())
        GTEST_SKIP() << "helper mode of the crash test";
    m_package = QString::fromLocal8Bit(root);
    openWithRecorder();
    const auto samples = tone(1.5);
    record(samples);
    std::raise(SIGKILL);
}

TEST_F(PartialFileDebrisTakes, ATakeCutOffByACrashIsKeptAndNamedAtTheNextOpen)
{
    writePackage(filmProject());
    // A take another editor is recording right now is not touched.
    auto live = WavTakeWriter::start(mediaFolder(), QStringLiteral("Voiceover live"), 48000, 1);
    ASSERT_TRUE(live);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kHelperEnv), m_package);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PartialFileDebrisTakes.HelperRecordThenDie")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(kWaitMs));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(takes(QStringLiteral("*.recording")).size(), 2);

    EditorSession& session = openWithRecorder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText().contains(QStringLiteral("voice-over take")); }, kWaitMs));
    EXPECT_EQ(takes(QStringLiteral("*.recording")), QStringList{QStringLiteral("Voiceover live.wav.recording")});
    const QStringList kept = takes(QStringLiteral("Voiceover *.wav"));
    ASSERT_EQ(kept.size(), 1);
    const QString path = mediaFolder() + u'/' + kept.first();
    EXPECT_NEAR(MediaFixtures::ffprobe(path, QStringLiteral("format=duration")).toDouble(), 1.5, 0.01);
    EXPECT_EQ(statusText(), QStringLiteral("A voice-over take cut off when the editor stopped was kept: ") + path);
    EXPECT_EQ(session.workspaceStatus()->tone, WorkspaceActionTone::warning);
    (*live)->discard();
}

} // namespace
