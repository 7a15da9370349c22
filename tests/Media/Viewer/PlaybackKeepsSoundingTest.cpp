// Playing the timeline is heard: through a real sound server started for the test
// (PulseAudio with a null sink, recorded from its monitor), beside a load on every
// core, each clip's tone sounds over its whole span, before, inside and after a
// compound clip; and a sound that ran dry resumes where the picture is.

#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Media/Viewer/ViewerAudio.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/Composition.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <numbers>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <vector>

namespace oryn {
namespace {

constexpr int kRate = ViewerAudio::kSampleRate;
constexpr int kFrameRate = 30;
constexpr int kSamplesPerFrame = kRate / kFrameRate;
const QString kSink = QStringLiteral("oryn_test_sink");

/// A PulseAudio server of the test's own, with a null sink as its default output,
/// its sockets, state and runtime folders inside the test home; this process and
/// the tools it starts talk to it and to no other server. Stopped with the object.
class SoundServer {
public:
    /// Empty when it runs; else why not. `installed` is false when PulseAudio is not
    /// on this machine at all.
    QString start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        m_recorder = QStandardPaths::findExecutable(QStringLiteral("parec"));
        installed = !program.isEmpty() && !m_recorder.isEmpty();
        if (!installed)
            return QStringLiteral("pulseaudio or parec is not installed");
        const QString home = qEnvironmentVariable("ORYN_TEST_HOME", QDir::tempPath());
        m_dir = std::make_unique<QTemporaryDir>(home + QStringLiteral("/pulse-XXXXXX"));
        if (!m_dir->isValid())
            return QStringLiteral("no folder for the sound server");
        const QString dir = m_dir->path();
        for (const char* sub : {"runtime", "state", "xdg"})
            QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(dir + QStringLiteral("/xdg"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString socket = dir + QStringLiteral("/native");
        QFile script(dir + QStringLiteral("/server.pa"));
        if (!script.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the server's configuration");
        script.write(QStringLiteral("load-module module-null-sink sink_name=%1 rate=%2 channels=2 format=float32le\n"
                                    "load-module module-native-protocol-unix socket=%3 auth-anonymous=1\n"
                                    "set-default-sink %1\n"
                                    "set-default-source %1.monitor\n")
                         .arg(kSink)
                         .arg(kRate)
                         .arg(socket)
                         .toUtf8());
        script.close();
        QFile client(dir + QStringLiteral("/client.conf"));
        if (!client.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the client's configuration");
        client.write("autospawn = no\n");
        client.close();

        // This process first: Qt's sound connects to the server named here.
        const QList<std::pair<const char*, QString>> variables{
            {"PULSE_SERVER", QStringLiteral("unix:") + socket},
            {"PULSE_RUNTIME_PATH", dir + QStringLiteral("/runtime")},
            {"PULSE_STATE_PATH", dir + QStringLiteral("/state")},
            {"PULSE_CLIENTCONFIG", dir + QStringLiteral("/client.conf")},
            {"PULSE_COOKIE", dir + QStringLiteral("/cookie")},
            {"XDG_RUNTIME_DIR", dir + QStringLiteral("/xdg")},
        };
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : variables) {
            qputenv(name, value.toUtf8());
            m_environment.insert(QString::fromLatin1(name), value);
        }
        QProcessEnvironment serverEnvironment = m_environment;
        serverEnvironment.insert(QStringLiteral("HOME"), dir);
        m_server.setProcessEnvironment(serverEnvironment);
        m_server.setReadChannel(QProcess::StandardError);
        m_server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_server.start(program,
                       {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                        QStringLiteral("-F"), script.fileName(), QStringLiteral("--use-pid-file=no"),
                        QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=info")});
        if (!m_server.waitForStarted(test::kHangBoundMs))
            return QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
        QByteArray log;
        while (!log.contains("Daemon startup complete")) {
            if (!m_server.waitForReadyRead(test::kHangBoundMs))
                return QStringLiteral("pulseaudio ended before it was ready:\n") + QString::fromLocal8Bit(log);
            log += m_server.readAllStandardError();
        }
        // Its log is not read from here on.
        m_server.setStandardErrorFile(QProcess::nullDevice());
        return {};
    }

    /// Records the sink's monitor into `path` (48 kHz stereo float) from now on; the
    /// recording runs once its first samples are on disk.
    bool record(const QString& path)
    {
        m_recording.setProcessEnvironment(m_environment);
        m_recording.setStandardOutputFile(path);
        m_recording.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_recording.start(m_recorder,
                          {QStringLiteral("--device=") + kSink + QStringLiteral(".monitor"),
                           QStringLiteral("--format=float32le"), QStringLiteral("--rate=%1").arg(kRate),
                           QStringLiteral("--channels=2"), QStringLiteral("--raw"),
                           QStringLiteral("--latency-msec=20")});
        return m_recording.waitForStarted(test::kHangBoundMs)
            && QTest::qWaitFor([&] { return QFileInfo(path).size() > 0; }, test::kHangBoundMs);
    }

    /// Ends the recording once a further second is on disk past what is there now
    /// (the sound played last has reached the recorder by then).
    bool stopRecording(const QString& path)
    {
        const qint64 more = QFileInfo(path).size() + qint64(kRate) * 2 * qint64(sizeof(float));
        if (!QTest::qWaitFor([&] { return QFileInfo(path).size() >= more; }, test::kHangBoundMs))
            return false;
        m_recording.terminate();
        return m_recording.waitForFinished(test::kHangBoundMs);
    }

    ~SoundServer()
    {
        for (QProcess* p : {&m_recording, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(test::kHangBoundMs))
                p->kill();
        }
    }

    bool installed = true;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_recorder;
    QProcessEnvironment m_environment;
    QProcess m_server;
    QProcess m_recording;
};

/// Busy threads, a few for every core whatever their number, each spinning until
/// stopped (or, at most, a fixed amount of work): the machine's cores are all
/// taken while the test plays.
class CpuLoad {
public:
    explicit CpuLoad(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                constexpr quint64 kMostRounds = quint64(1) << 36;
                volatile quint64 sink = 0;
                for (quint64 round = 0; round < kMostRounds && !m_stop.load(std::memory_order_relaxed); ++round)
                    for (int k = 0; k < 4096; ++k)
                        sink = sink * 6364136223846793005ULL + 1442695040888963407ULL;
            });
    }
    ~CpuLoad()
    {
        m_stop.store(true);
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

/// One clip of the timeline: its tone and where it lies, in the timeline's frames.
struct Tone {
    const char* id;
    int hz;
    qint64 start;
    qint64 frames;
    bool nested; ///< inside the compound clip
};

/// Three clips, a compound clip of two, and one after it. Each tone is a whole number
/// of cycles in a window of the analysis, so a window of it is told by its tone
/// alone, whatever its phase.
constexpr Tone kTones[] = {
    {"a", 450, 0, 45, false},   {"b", 700, 45, 45, false},  {"c", 1100, 90, 45, false},
    {"d", 1500, 135, 45, true}, {"e", 1900, 180, 45, true}, {"f", 2500, 225, 45, false},
};
/// The timeline ends with the last clip: the sound the device holds when the
/// picture stops at the end is heard out.
constexpr qint64 kProgrammeFrames = 270;

QString toneFile(int hz)
{
    static test::MediaFixtures fixtures(test::fixtureCacheDir());
    return fixtures.make(QStringLiteral("keeps_sounding_%1hz.wav").arg(hz), [hz](const QString& out) {
        return test::MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                            QStringLiteral("aevalsrc='0.4*sin(2*PI*%1*t)':s=48000:d=3").arg(hz),
                                            QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), out});
    });
}

/// The timeline, its compound's nested timeline and the assets, as the editor has them.
struct Programme {
    Timeline timeline;
    QMap<QString, Timeline> nested;
    QList<MediaAsset> assets;
};

Programme programme()
{
    Programme p;
    p.timeline.id = QStringLiteral("T");
    p.timeline.name = QStringLiteral("T");
    p.timeline.frameRate = kFrameRate;
    Timeline inner;
    inner.id = QStringLiteral("N");
    inner.name = QStringLiteral("N");
    inner.frameRate = kFrameRate;
    qint64 compoundStart = -1;
    for (const Tone& tone : kTones) {
        const QString asset = QStringLiteral("tone%1").arg(tone.hz);
        MediaAsset a;
        a.id = asset;
        a.name = asset;
        a.type = NLEMediaAssetType::audio;
        a.hasAudio = true;
        a.filePath = toneFile(tone.hz);
        a.durationFrames = 3 * kFrameRate;
        a.frameRate = kFrameRate;
        p.assets.append(a);
        if (!tone.nested) {
            p.timeline.primaryStoryline.append(
                test::soundClip(QString::fromLatin1(tone.id), NLEClipType::audio, tone.start, tone.frames, asset));
            continue;
        }
        if (compoundStart < 0) {
            compoundStart = tone.start;
            Clip compound;
            compound.id = QStringLiteral("k");
            compound.name = QStringLiteral("k");
            compound.type = NLEClipType::compound;
            compound.timelineStartFrame = tone.start;
            compound.editDetails().compoundTimelineId = inner.id;
            p.timeline.primaryStoryline.append(compound);
        }
        inner.primaryStoryline.append(test::soundClip(QString::fromLatin1(tone.id), NLEClipType::audio,
                                                      tone.start - compoundStart, tone.frames, asset));
        Clip& compound = p.timeline.primaryStoryline.last();
        compound.durationFrames = tone.start + tone.frames - compoundStart;
        compound.sourceOutFrame = compound.durationFrames;
    }
    p.nested.insert(inner.id, inner);
    return p;
}

/// The power of `hz` in `samples` (Goertzel), as a share of their whole power, and
/// their level (RMS).
struct Heard {
    double share = 0;
    double rms = 0;
};

Heard toneIn(const float* samples, int count, int hz)
{
    const double w = 2 * std::numbers::pi * hz / kRate;
    const double coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (int i = 0; i < count; ++i) {
        const double s = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
        energy += double(samples[i]) * samples[i];
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2; // |X(hz)|²
    // A whole sine of amplitude A over N samples: |X|² = (A N / 2)², energy A² N / 2.
    const double tonal = 2 * power / count;
    return {energy > 0 ? std::min(tonal / energy, 1.0) : 0.0, std::sqrt(energy / std::max(count, 1))};
}

/// The left channel of a raw stereo float recording.
std::vector<float> leftOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto* interleaved = reinterpret_cast<const float*>(bytes.constData());
    std::vector<float> left(size_t(bytes.size()) / (2 * sizeof(float)));
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = interleaved[2 * i];
    return left;
}

/// Windows of 20 ms over the recording, each heard as the clip whose tone fills it,
/// or as none (silence, or something that is no clip's tone).
constexpr int kWindow = kRate / 50;

int toneOfWindow(const float* samples)
{
    for (int t = 0; t < int(std::size(kTones)); ++t) {
        const Heard heard = toneIn(samples, kWindow, kTones[t].hz);
        // A clip plays its tone at 0.4 (about 0.28 RMS); a window that holds mostly it, loud.
        if (heard.share > 0.8 && heard.rms > 0.1)
            return t;
    }
    return -1;
}

TEST(PlaybackKeepsSounding, EveryClipsToneIsHeardOverItsSpanThroughARealSoundServerUnderLoad)
{
    SoundServer server;
    const QString why = server.start();
    if (!server.installed)
        GTEST_SKIP() << "PulseAudio is not installed here (scripts/setup.sh installs pulseaudio and "
                        "pulseaudio-utils): "
                     << why.toStdString();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();

    const Programme p = programme();
    TimelinePlayerCache cache;
    cache.rebuild(p.timeline, p.assets, 0, p.nested);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.isBuilding(); }, test::kHangBoundMs));
    const auto item = std::dynamic_pointer_cast<const TimelineCompositionPlayerItem>(cache.playerItem());
    ASSERT_TRUE(item && item->sound());

    PlaybackEngine engine;
    engine.configure(kFrameRate, kProgrammeFrames);
    ViewerPlayer player(engine);
    player.setSource(std::shared_ptr<const Composition>(cache.playerItem(), &item->composition()), item->sound());
    player.setPictures(item->pictures());

    const auto dir = test::makeTempDir();
    const QString recording = dir->filePath(QStringLiteral("heard.raw"));
    ASSERT_TRUE(server.record(recording));
    // The main thread is held up twice for a fifth of a second of what the server
    // records (a window busy painting, say), in the second clip and in the compound:
    // the sound does not depend on it.
    const qint64 holdBytes = qint64(kRate) / 5 * 2 * qint64(sizeof(float));
    int holds = 0;
    QObject::connect(&engine, &PlaybackEngine::playheadFrameChanged, [&](qint64 frame) {
        if ((frame == 60 || frame == 160) && holds < 2) {
            ++holds;
            const qint64 until = QFileInfo(recording).size() + holdBytes;
            constexpr qint64 kMostLooks = qint64(1) << 32;
            for (qint64 look = 0; look < kMostLooks && QFileInfo(recording).size() < until; ++look) { }
        }
    });
    {
        // Sixteen threads that spin: every core of a machine of up to sixteen is busy,
        // one of two cores eight times over.
        const CpuLoad load(16);
        engine.togglePlayPause();
        ASSERT_TRUE(player.audio().isActive());
        ASSERT_TRUE(player.audio().hasDevice())
            << "no sound device on the test's server: Qt's sound was set up earlier in this process, before the "
               "server started (CTest runs each suite in a process of its own)";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.isPlaying(); }, test::kHangBoundMs));
    }
    ASSERT_TRUE(server.stopRecording(recording));
    EXPECT_EQ(holds, 2);
    const std::vector<float> heard = leftOf(recording);
    ASSERT_GT(heard.size(), size_t(kProgrammeFrames * kSamplesPerFrame));

    // What each window of the recording holds.
    std::vector<int> windows;
    for (size_t at = 0; at + kWindow <= heard.size(); at += kWindow)
        windows.push_back(toneOfWindow(heard.data() + at));
    std::string map;
    for (const int w : windows)
        map += w < 0 ? '.' : char('a' + w);
    SCOPED_TRACE("heard, 20 ms a letter (. for no clip's tone): " + map);
    // The first tone heard is the first clip's (what comes before it is the sound's
    // start latency); the recording is lined up with the programme where the first
    // clip gives way to the second.
    const auto onset = std::find_if(windows.begin(), windows.end(), [](int w) { return w >= 0; });
    ASSERT_NE(onset, windows.end()) << "no clip's tone was heard";
    ASSERT_EQ(*onset, 0) << "the first tone heard is not the first clip's";
    const auto second = std::find(onset, windows.end(), 1);
    ASSERT_NE(second, windows.end()) << "the second clip's tone was never heard";
    const qint64 offset = (second - windows.begin()) - kTones[1].start * kSamplesPerFrame / kWindow;
    const qint64 firstHeard = (onset - windows.begin()) - offset;

    // From the first tone heard on, each window is heard as the clip the programme
    // plays there; a window beside a clip's edge may be either clip's. A machine far
    // busier than the test's own load may starve the device for a moment: a short
    // dropout (silence, never another clip's tone) after which the same clip sounds
    // on is an underflow the sound resumed from, not a silent playback.
    constexpr qint64 kEdgeWindows = 3;
    constexpr int kLongestDropoutWindows = 5; // 100 ms
    const qint64 programmeWindows = kProgrammeFrames * kSamplesPerFrame / kWindow;
    int wrong = 0;
    int silent = 0;
    int dropout = 0;
    int longestDropout = 0;
    std::string firstWrong;
    for (qint64 w = std::max<qint64>(firstHeard, 0); w < kProgrammeFrames * kSamplesPerFrame / kWindow; ++w) {
        const qint64 sample = w * kWindow + kWindow / 2;
        int expected = -1;
        bool nearEdge = false;
        for (int t = 0; t < int(std::size(kTones)); ++t) {
            const qint64 from = kTones[t].start * kSamplesPerFrame;
            const qint64 to = (kTones[t].start + kTones[t].frames) * kSamplesPerFrame;
            if (sample >= from && sample < to)
                expected = t;
            nearEdge = nearEdge || std::llabs(sample - from) < kEdgeWindows * kWindow
                || std::llabs(sample - to) < kEdgeWindows * kWindow;
        }
        const qint64 index = w + offset;
        const int got = index >= 0 && index < qint64(windows.size()) ? windows[size_t(index)] : -1;
        const bool quiet = got < 0 && expected >= 0 && !nearEdge;
        dropout = quiet ? dropout + 1 : 0;
        longestDropout = std::max(longestDropout, dropout);
        silent += quiet ? 1 : 0;
        if (got != expected && !nearEdge && !quiet && ++wrong == 1)
            firstWrong = std::to_string(w * 20) + " ms in, where clip " + kTones[expected].id + " plays";
    }
    EXPECT_EQ(wrong, 0) << "windows heard as another clip than the one that plays there; the first " << firstWrong;
    EXPECT_LE(longestDropout, kLongestDropoutWindows) << "the sound stopped and did not resume within 100 ms";
    EXPECT_LE(silent * 10, programmeWindows) << silent << " of " << programmeWindows << " windows were silent";
}

/// A 1 kHz tone whose level rises with time, so a stretch of it tells where it lies.
QString risingTone()
{
    static test::MediaFixtures fixtures(test::fixtureCacheDir());
    return fixtures.expressionWav(QStringLiteral("keeps_sounding_rising"),
                                  QStringLiteral("0.1*(1+t)*sin(2*PI*1000*t)|0.1*(1+t)*sin(2*PI*1000*t)"), 4.0);
}

TEST(PlaybackKeepsSounding, SoundThatFellBehindThePictureResumesWhereThePictureIs)
{
    const QString path = risingTone();
    ASSERT_FALSE(path.isEmpty());
    const auto whole = readPlanarFloat(path);
    ASSERT_TRUE(whole);
    const QList<float>& left = whole->channels[0];
    FakeScheduler clock;
    PlaybackEngine engine(clock);
    engine.configure(kFrameRate, 120);
    ViewerAudio audio(engine, ViewerAudio::Output::pulled);
    audio.setSource(std::make_shared<const Composition>(Composition::forFile(path)));
    engine.seek(15);
    engine.togglePlayPause();
    QSignalSpy filled(&audio, &ViewerAudio::bufferFilled);
    ASSERT_TRUE(audio.bufferedFrames() >= ViewerAudio::kBufferFrames || filled.wait(600'000));

    // What the output gets next is the programme where the picture is, to the
    // sample, or at most a twentieth of a second behind it (sound that lags less
    // than that is not moved).
    std::vector<float> block(2 * 4800);
    const auto heardWhereThePictureIs = [&](qint64 got) {
        const qint64 at = engine.playheadFrame() * kSamplesPerFrame;
        const auto matchesAt = [&](qint64 from) {
            for (qint64 i = 0; i < got; ++i)
                if (from + i < 0 || from + i >= left.size() || std::abs(block[size_t(2 * i)] - left[from + i]) > 1e-4f)
                    return false;
            return true;
        };
        for (qint64 lag = 0; lag <= kRate / 20; ++lag)
            if (matchesAt(at - lag))
                return std::string();
        for (qint64 off = -kRate; off <= kRate; ++off)
            if (matchesAt(at + off))
                return "the sound is " + std::to_string(off) + " samples off the picture";
        return std::string("the sound is not the programme's");
    };
    ASSERT_EQ(audio.pull(block.data(), 1600), 1600);
    struct Case {
        const char* what;
        int ticks; ///< frames the picture moves while the output takes nothing
        bool decodedAhead; ///< the ring holds the sound at the picture already
    };
    // Within what was decoded ahead, then further than the ring holds.
    for (const Case c : {Case{"a tenth of a second", 3, true}, Case{"a third of a second", 10, true},
                         Case{"two seconds", 60, false}}) {
        SCOPED_TRACE(c.what);
        const qint64 start = audio.startSample();
        for (int i = 0; i < c.ticks; ++i)
            clock.advance(34);
        ASSERT_TRUE(audio.isActive());
        EXPECT_EQ(audio.startSample(), start) << "the sound started again: what was decoded ahead is lost";
        qint64 got = audio.pull(block.data(), 1600);
        if (c.decodedAhead) {
            EXPECT_EQ(got, 1600) << "what was decoded ahead is not there";
        }
        while (got == 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return audio.bufferedFrames() > 0; }, test::kHangBoundMs));
            got = audio.pull(block.data(), 1600);
        }
        const std::string off = heardWhereThePictureIs(got);
        EXPECT_TRUE(off.empty()) << off;
        // The picture moves on by what was taken.
        for (qint64 taken = 0; taken < got; taken += kSamplesPerFrame)
            clock.advance(34);
    }
    engine.pause();
}

} // namespace
} // namespace oryn
