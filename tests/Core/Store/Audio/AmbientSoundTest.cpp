/*
 * Checks the ambience renderer, the store that edits its layers and the recording of room tone.
 * The renderer turns a stack of layers, a master level and a length into 48 kHz stereo samples or
 * a cached file, and the same input has to give the same bytes. The store keeps the layers, the
 * selection and the bounded settings. Room tone goes from a pushed input through the recording
 * engine to a callback with a file path and a length, on a fake clock, so no sound device is
 * needed.
 */
#include "Core/Engine/Audio/AmbientMixRenderer.h"
#include "Core/Store/Audio/AmbientSoundStore.h"
#include "Core/Store/Audio/VoiceoverRecordingEngine.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"

#include "support/MediaFixtures.h"
#include "support/PushedVoiceoverInput.h"
#include "support/ResidentMemory.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

// The id is just the preset's text, so two layers of one preset would share it. That is enough for
// the renderer tests; the store hands out ids of its own.
AmbientLayer layer(AmbientPreset preset, double volume, double pan = 0.0, bool enabled = true)
{
    AmbientLayer l;
    l.id = rawValue(preset);
    l.preset = preset;
    l.volume = volume;
    l.pan = pan;
    l.enabled = enabled;
    return l;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The loudest sample of each channel.
std::pair<float, float> peaks(const InterleavedAudio& audio)
{
    float left = 0, right = 0;
    // Samples alternate left, right, so each step covers one frame. Testing i + 1 keeps the
    // right-hand read inside the list, and with no samples at all both peaks stay 0.
    for (qint64 i = 0; i + 1 < audio.samples.size(); i += 2) {
        left = std::max(left, std::abs(audio.samples[i]));
        right = std::max(right, std::abs(audio.samples[i + 1]));
    }
    return {left, right};
}

TEST(AmbientSound, TheStackHasItsLengthToTheSampleAndStaysBelowMinusOneDBFS)
{
    // Four layers at full level push the sum as high as this test can, so that the ceiling has
    // something to hold back.
    const QList<AmbientLayer> loud = {layer(AmbientPreset::heavyRain, 1), layer(AmbientPreset::cityTraffic, 1),
                                      layer(AmbientPreset::gentleWind, 1), layer(AmbientPreset::indoorRoom, 1)};
    // Decibels to amplitude: 10 to the power of -1/20 is about 0.891 of full scale.
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    // Shorter than a loop, exactly one loop, and longer (repeated loops).
    for (const double seconds : {0.5, 7.25, AmbientMixRenderer::kLoopSeconds, 47.3}) {
        // Lengths on both sides of the loop length, and the loop length itself, cover the cut in
        // mid-loop, the exact fit and the seam between repeats.
        const InterleavedAudio audio = AmbientMixRenderer::render(loud, 1.0, seconds);
        EXPECT_EQ(audio.sampleRate, 48000);
        EXPECT_EQ(audio.channels, 2);
        EXPECT_NEAR(double(audio.frameCount()) / 48000.0, seconds, 0.001) << seconds;
        const auto [left, right] = peaks(audio);
        EXPECT_LE(std::max(left, right), ceiling) << seconds;
        // The quieter channel is compared, so both must pass 0.3. Without this check a silent mix
        // would satisfy the ceiling.
        EXPECT_GT(std::min(left, right), 0.3) << seconds << ": the stack is heard";
    }
}

TEST(AmbientSound, LevelPanMasterAndSwitchesShapeTheMix)
{
    const InterleavedAudio hardLeft = AmbientMixRenderer::render({layer(AmbientPreset::rainLight, 0.5, -1)}, 1, 3);
    EXPECT_GT(peaks(hardLeft).first, 0.05);
    // Compared with exactly zero: at pan -1 the right channel gets nothing, not merely very
    // little.
    EXPECT_EQ(peaks(hardLeft).second, 0.0f) << "a layer panned fully left is not in the right channel";

    const InterleavedAudio half = AmbientMixRenderer::render({layer(AmbientPreset::rainLight, 0.5)}, 0.5, 3);
    const InterleavedAudio full = AmbientMixRenderer::render({layer(AmbientPreset::rainLight, 0.5)}, 1.0, 3);
    // The same layer at half the master has half the peak, so doubling it must give the full one,
    // up to rounding.
    EXPECT_NEAR(peaks(half).first * 2, peaks(full).first, 1e-4) << "the master scales the whole stack";

    // Different ways to end up with nothing to hear. A level that is not a number counts as
    // silence, so it cannot spread through the sum into other samples.
    const struct {
        const char* what;
        QList<AmbientLayer> layers;
        double master;
    } silent[] = {
        {"no layers", {}, 1},
        {"only silence", {layer(AmbientPreset::pureSilence, 1), layer(AmbientPreset::custom, 1)}, 1},
        {"switched off", {layer(AmbientPreset::cafeChatter, 1, 0, false)}, 1},
        {"master at zero", {layer(AmbientPreset::cafeChatter, 1)}, 0},
        {"level not a number", {layer(AmbientPreset::cafeChatter, std::nan(""))}, 1},
    };
    for (const auto& c : silent) {
        const InterleavedAudio audio = AmbientMixRenderer::render(c.layers, c.master, 2);
        // Silence still has its full length: 2 seconds at 48000 frames per second are 96000
        // frames.
        EXPECT_EQ(audio.frameCount(), 96000) << c.what;
        // The parentheses around the pair keep the macro from taking its comma as an argument
        // separator.
        EXPECT_EQ(peaks(audio), (std::pair{0.0f, 0.0f})) << c.what;
    }
}

TEST(AmbientSound, AStackGivesTheSameBytesEveryTimeAndAnotherStackOtherBytes)
{
    // Two folders force two separate renders. With one folder the second call would only return
    // the file made by the first.
    auto one = test::makeTempDir(), two = test::makeTempDir();
    const QList<AmbientLayer> stack = {layer(AmbientPreset::cityTraffic, 0.4, 0.3),
                                       layer(AmbientPreset::rainLight, 0.8)};
    const auto a = AmbientMixRenderer::fileFor(stack, 0.7, 25, one->path());
    const auto b = AmbientMixRenderer::fileFor(stack, 0.7, 25, two->path());
    // If the first result is good, the failure must be in the second, so the message takes the
    // error from whichever one has it.
    ASSERT_TRUE(a && b) << (a ? b.error() : a.error()).toStdString();
    EXPECT_EQ(bytesOf(*a), bytesOf(*b));
    EXPECT_EQ(AmbientMixRenderer::fileFor(stack, 0.7, 25, one->path()), a) << "made once, then reused";

    QList<AmbientLayer> panned = stack;
    // Only the pan of one layer changes, yet the path must differ. If pan were left out of the
    // file's name, the old mix would be returned for the new stack.
    panned[1].pan = -0.5;
    const auto c = AmbientMixRenderer::fileFor(panned, 0.7, 25, one->path());
    ASSERT_TRUE(c);
    EXPECT_NE(*c, *a);
    EXPECT_NE(bytesOf(*c), bytesOf(*a));
}

// Ten minutes of stereo are 230 MB of samples: the ambience is written block by
// block as it is made, holding one loop of the mix.
TEST(AmbientSound, ATenMinuteAmbienceIsWrittenWithoutHoldingItInMemory)
{
    auto dir = test::makeTempDir();
    const QList<AmbientLayer> stack = {layer(AmbientPreset::rainLight, 0.8), layer(AmbientPreset::cityTraffic, 0.4)};
    // Memory is measured as a peak before and after, so a buffer that was already freed again
    // still counts.
    const qint64 before = test::residentPeakBytes(true);
    ASSERT_GT(before, 0);
    const auto made = AmbientMixRenderer::fileFor(stack, 0.7, 600, dir->path());
    ASSERT_TRUE(made) << made.error().toStdString();
    const qint64 growth = test::residentPeakBytes(false) - before;
    // The whole mix would take 600 x 48000 x 2 samples x 4 bytes, or 230,400,000 bytes. The limit
    // of 67,108,864 is well below that, so holding all of it would fail here.
    EXPECT_LT(growth, 64LL * 1024 * 1024) << "grew by " << growth / (1024 * 1024) << " MiB";
    // The length is counted in samples: 600 seconds x 48000 is 28,800,000.
    EXPECT_EQ(test::MediaFixtures::ffprobe(*made, QStringLiteral("stream=duration_ts")), QStringLiteral("28800000"));
    // Hidden files are listed too, so a leftover under a dotted name would also be counted.
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no partial file is left";
}

TEST(AmbientSound, AFolderThatCannotBeMadeIsSaidNotHidden)
{
    auto dir = test::makeTempDir();
    // An ordinary file stands where a parent folder is needed, so the folder below it cannot be
    // created, whatever rights the user has.
    QFile blocker(dir->path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto made = AmbientMixRenderer::fileFor({layer(AmbientPreset::rainLight, 1)}, 1, 1,
                                                  dir->path() + QStringLiteral("/file/below"));
    EXPECT_FALSE(made);
}

TEST(AmbientSound, ANewStoreStartsEmptyWithTheInitialValues)
{
    AmbientSoundStore store;
    EXPECT_TRUE(store.layers().isEmpty());
    EXPECT_FALSE(store.selectedLayerID());
    EXPECT_EQ(store.masterVolume(), 0.7);
    EXPECT_FALSE(store.roomToneEnabled());
    EXPECT_EQ(store.roomToneDurationSeconds(), 5.0);
    EXPECT_FALSE(store.isPlaying());
    EXPECT_TRUE(store.insertAtGaps());
    const QList<AmbientPreset> pickable = AmbientSoundStore::pickable();
    EXPECT_EQ(pickable.size(), 11);
    // The custom preset exists but is not offered for picking, and the renderer gives no sound for
    // it.
    EXPECT_FALSE(pickable.contains(AmbientPreset::custom));
    EXPECT_EQ(enumFromRaw<AmbientPreset>(QStringLiteral("Café Chatter")), AmbientPreset::cafeChatter);
    // Preset texts match exactly, accent included, so the plain spelling finds nothing.
    EXPECT_FALSE(enumFromRaw<AmbientPreset>(QStringLiteral("Cafe Chatter")));
}

TEST(AmbientSound, LayersAreAddedSelectedAndRemovedWithTheSelectionRepaired)
{
    AmbientSoundStore store;
    store.addLayer(AmbientPreset::rainLight);
    store.addLayer(AmbientPreset::rainLight);
    ASSERT_EQ(store.layers().size(), 2);
    const AmbientLayer a = store.layers()[0], b = store.layers()[1];
    EXPECT_NE(a.id, b.id);
    // Two layers of one preset have different ids but the same waveform, so the drawing follows
    // from the preset and not from the layer.
    EXPECT_EQ(a.waveformSamples, b.waveformSamples);
    EXPECT_EQ(a.waveformSamples.size(), 60);
    for (const float s : a.waveformSamples) {
        EXPECT_GE(s, 0.15f);
        EXPECT_LE(s, 0.5f);
    }
    // Adding a layer selects it, so the second one is selected now.
    EXPECT_EQ(store.selectedLayerID(), b.id);
    EXPECT_EQ(std::tuple(a.volume, a.pan, a.lowPassHz, a.highPassHz, a.enabled),
              std::tuple(0.5, 0.0, 8000.0, 20.0, true));

    store.addLayer(AmbientPreset::cafeChatter);
    const QString c = store.layers()[2].id;
    store.removeLayer(c);
    // With layers a, b, c and c selected, removing c selects a. Its neighbour b would be the other
    // natural choice, so the test needs three layers to tell them apart.
    EXPECT_EQ(store.selectedLayerID(), a.id) << "the first remaining layer, not the one before";
    store.selectLayer(b.id);
    // An unknown id must leave both the list and the selection alone.
    store.removeLayer(QStringLiteral("no such layer"));
    EXPECT_EQ(store.layers().size(), 2);
    EXPECT_EQ(store.selectedLayerID(), b.id);
    store.removeLayer(a.id);
    EXPECT_EQ(store.selectedLayerID(), b.id) << "removing another layer keeps the selection";
    store.removeLayer(b.id);
    // With no layers left the selection is empty and does not keep the id of a removed layer.
    EXPECT_FALSE(store.selectedLayerID());
}

TEST(AmbientSound, EditsKeepTheirBoundsAndSwitchedOffLayersStayOutOfTheMix)
{
    AmbientSoundStore store;
    store.addLayer(AmbientPreset::gentleWind);
    store.addLayer(AmbientPreset::oceanWaves);
    const QString wind = store.layers()[0].id;
    // Values out of range are moved to the nearest bound and not refused: volume 4 becomes 1 and
    // pan -3 becomes -1.
    store.setLayerVolume(wind, 4);
    store.setLayerPan(wind, -3);
    store.setLayerEnabled(store.layers()[1].id, false);
    // Not-a-number has no nearest bound, so the edit is ignored and the master keeps its 0.7.
    store.setMasterVolume(std::nan(""));
    // Room tone lasts from 1 to 30 seconds, so 0 becomes 1 and, further down, 45 becomes 30.
    store.setRoomToneDurationSeconds(0);
    EXPECT_EQ(store.layers()[0].volume, 1.0);
    EXPECT_EQ(store.layers()[0].pan, -1.0);
    EXPECT_EQ(store.masterVolume(), 0.7);
    EXPECT_EQ(store.roomToneDurationSeconds(), 1.0);
    store.setRoomToneDurationSeconds(45);
    EXPECT_EQ(store.roomToneDurationSeconds(), 30.0);
    ASSERT_EQ(store.enabledLayers().size(), 1);
    EXPECT_EQ(store.enabledLayers()[0].id, wind);

    store.togglePlay();
    EXPECT_TRUE(store.isPlaying());
    store.togglePlay();
    EXPECT_FALSE(store.isPlaying());
    EXPECT_EQ(store.layers().size(), 2) << "the preview changes nothing else";
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// Room tone is recorded through the voice-over engine for the room-tone length and
// handed over as a WAV of exactly that length; pressed again it stops and keeps
// nothing; without an input it cannot start and says why.
TEST(AmbientSound, RoomToneIsRecordedForItsLengthThroughTheRecordingEngine)
{
    auto dir = test::makeTempDir();
    const QString media = dir->path() + QStringLiteral("/media");
    FakeScheduler clock;
    JobRegistry jobs{1};
    // The opener fills this in through its address when the engine opens an input, so it may be
    // used only once a recording has started.
    test::PushedVoiceoverInput* input = nullptr;
    AmbientSoundStore store(jobs, clock, dir->path() + QStringLiteral("/cache"));
    // The store cannot record until a recorder is set, and it has a reason ready to show before
    // anyone tries.
    EXPECT_FALSE(store.canRecordRoomTone());
    EXPECT_FALSE(store.roomToneUnavailableReason().isEmpty());
    store.setRoomToneRecorder(new VoiceoverRecordingEngine(
        media, jobs, clock, QList<AudioInput::Device>{{"mic", "Mic"}}, test::PushedVoiceoverInput::opener(&input)));
    ASSERT_TRUE(store.canRecordRoomTone());
    store.setRoomToneDurationSeconds(3);

    // Stopped halfway: nothing is kept.
    int handed = 0;
    store.recordRoomTone([&](const QString&, double) { ++handed; });
    ASSERT_TRUE(store.isRecordingRoomTone());
    // One second of sound is pushed at once. The progress text counts the sound received, not time
    // passed on the clock.
    input->push(1.0, -50);
    EXPECT_EQ(store.status(), QStringLiteral("Recording room tone\u2026 1.0 of 3 s"));
    // While a recording runs, the same call stops it. The empty callback is enough, as a stopped
    // recording hands nothing over.
    store.recordRoomTone({});
    EXPECT_FALSE(store.isRecordingRoomTone());
    EXPECT_TRUE(QDir(media).entryList(QDir::Files).isEmpty());

    QString path;
    double seconds = 0;
    store.recordRoomTone([&](const QString& p, double s) {
        path = p;
        seconds = s;
    });
    // Four seconds are pushed for a length of three, so the extra second has to be cut: the
    // callback gets 3.0 and the file holds 3 x 48000 = 144000 samples.
    input->push(4.0, -50);
    // The file is handed over later, through the event loop, so the test waits for the path to be
    // filled in. The long limit only matters on a very slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !path.isEmpty(); }, 600'000)) << store.status().toStdString();
    // The callback of the stopped recording must not run late, when the second recording finishes.
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(seconds, 3.0);
    EXPECT_FALSE(store.isRecordingRoomTone());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("Room Tone "))) << path.toStdString();
    // The recording is kept with the media and not in the cache folder that the store was also
    // given.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(media).absoluteFilePath());
    EXPECT_EQ(test::MediaFixtures::ffprobe(path, QStringLiteral("stream=duration_ts")), QStringLiteral("144000"));
    EXPECT_TRUE(store.status().isEmpty());

    AmbientSoundStore deaf(jobs, clock, dir->path() + QStringLiteral("/cache"));
    // A recorder with an empty device list counts as unable to record. Trying anyway starts
    // nothing, calls nothing back and shows the reason as the status.
    deaf.setRoomToneRecorder(new VoiceoverRecordingEngine(media, jobs, clock, QList<AudioInput::Device>{}));
    EXPECT_FALSE(deaf.canRecordRoomTone());
    deaf.recordRoomTone([&](const QString&, double) { ++handed; });
    EXPECT_FALSE(deaf.isRecordingRoomTone());
    EXPECT_EQ(deaf.status(), deaf.roomToneUnavailableReason());
    EXPECT_EQ(handed, 0);
}

} // namespace
} // namespace oryn
