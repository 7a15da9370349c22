// The one mixer of a timeline as the store edits it: each bus, master and send edit
// is one named undo step, a drag folds into one, a loop is refused naming its
// buses, and the mixer goes to the package's audio_mix.json and back.

#include "Core/Engine/Audio/AudioMixFile.h"
#include "Core/Engine/Audio/AudioMixdownRequest.h"
#include "Core/Engine/Audio/MemoryAudioClipSource.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Store/Audio/AudioMixEdits.h"
#include "Core/Store/Audio/AudioMixMeasurement.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/Audio/MixMeterFeed.h"
#include "Core/Store/Audio/StripMeterBallistics.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace oryn {
namespace {

using namespace test;

// Gives each test a store over one timeline T with a single clip. The store and its AudioMixStore
// run on the same FakeScheduler, so scheduled work happens only when a test advances the clock.
// All edits go through AudioMixEdits, and mixer() reads the outcome back.
class AudioBuses : public StoreTest {
public:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60)})}));
        store->setScheduler(clock);
        AudioMixStore::of(*store).setScheduler(clock);
    }
    // Returns the model by value, so a copy kept before an edit can be compared with the state
    // after it.
    AudioPostModel mixer() const { return AudioMixEdits::mixer(*store); }

    // Declared before the store because members are destroyed in reverse order: the clock must
    // outlive the store that was given it.
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

// One row of the edit table: the name expected on the undo stack, the edit, which returns true
// only if it changed something, and a check of the mixer that must hold after the edit and again
// after redo.
struct EditCase {
    const char* step;
    std::function<bool(EditorStore&)> edit;
    std::function<bool(const AudioPostModel&)> applied;
};

// Runs every row through the same cycle of edit, repeat, undo, redo and undo. Since a row ends
// undone, each one starts from the default mixer and the order of rows doesn't matter.
TEST_F(AudioBuses, EachEditIsOneNamedStepThatUndoesAndRedoes)
{
    const QString dia = QStringLiteral("bus_dia");
    const QString mus = QStringLiteral("bus_mus");
    // The lambdas capture dia and mus by reference, so both strings must live as long as the
    // table. Setting an output can be refused with an error, which value_or(false) turns into a
    // plain "not applied". Removing one bus leaves two, as the default mixer has three.
    const EditCase cases[] = {
        {"Bus Volume", [&](EditorStore& s) { return AudioMixEdits::setBusVolume(s, mus, 0.5); },
         [&](const AudioPostModel& m) { return m.bus(mus)->volume == 0.5; }},
        {"Bus Pan", [&](EditorStore& s) { return AudioMixEdits::setBusPan(s, dia, -0.25); },
         [&](const AudioPostModel& m) { return m.bus(dia)->pan == -0.25; }},
        {"Mute Bus", [&](EditorStore& s) { return AudioMixEdits::setBusMuted(s, dia, true); },
         [&](const AudioPostModel& m) { return m.bus(dia)->muted; }},
        {"Solo Bus", [&](EditorStore& s) { return AudioMixEdits::soloOnlyBus(s, mus); },
         [&](const AudioPostModel& m) { return m.bus(mus)->soloed && !m.bus(dia)->soloed; }},
        {"Rename Bus", [&](EditorStore& s) { return AudioMixEdits::renameBus(s, dia, QStringLiteral("Voices")); },
         [&](const AudioPostModel& m) { return m.bus(dia)->name == QStringLiteral("Voices"); }},
        {"Bus Output", [&](EditorStore& s) { return AudioMixEdits::setBusOutput(s, dia, mus).value_or(false); },
         [&](const AudioPostModel& m) { return m.bus(dia)->outputBusID == mus; }},
        {"Bus Limiter", [&](EditorStore& s) { return AudioMixEdits::setBusLimiter(s, mus, true, -2); },
         [&](const AudioPostModel& m) { return m.bus(mus)->limiterEnabled && m.bus(mus)->limiterCeiling == -2; }},
        {"Master Volume", [&](EditorStore& s) { return AudioMixEdits::setMasterVolume(s, 0.7); },
         [&](const AudioPostModel& m) { return m.masterBus.volume == 0.7; }},
        {"Loudness Target",
         [&](EditorStore& s) { return AudioMixEdits::setLoudnessTarget(s, APSLoudnessTarget::broadcast); },
         [&](const AudioPostModel& m) { return m.masterBus.loudnessTarget == APSLoudnessTarget::broadcast; }},
        {"Master Limiter", [&](EditorStore& s) { return AudioMixEdits::setMasterLimiter(s, false, -3); },
         [&](const AudioPostModel& m) { return !m.masterBus.limiterEnabled && m.masterBus.limiterCeiling == -3; }},
        {"Remove Bus", [&](EditorStore& s) { return AudioMixEdits::removeBus(s, mus); },
         [&](const AudioPostModel& m) { return m.bus(mus) == nullptr && m.buses.size() == 2; }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.step);
        // Kept as a full copy, so the undo check covers the whole mixer and not just the field the
        // row changes.
        const AudioPostModel before = mixer();
        const qsizetype steps = store->undoStack().size();
        ASSERT_TRUE(c.edit(*store));
        EXPECT_TRUE(c.applied(mixer()));
        // An assertion that stops the test, because the next line calls last() on the stack and
        // needs a step to be there.
        ASSERT_EQ(store->undoStack().size(), steps + 1);
        EXPECT_EQ(store->undoStack().last()->name(), QString::fromLatin1(c.step));
        // The same value again records nothing.
        EXPECT_FALSE(c.edit(*store));
        // The repeated edit above recorded nothing, so this one undo must reach the state before
        // the row.
        store->undo();
        EXPECT_EQ(mixer(), before);
        store->redo();
        EXPECT_TRUE(c.applied(mixer()));
        // Leaves the mixer as the row found it. Without this the next row would start from changed
        // values and the check against the defaults after the loop would fail.
        store->undo();
        // Lets pending work on the shared clock run before the next row, so that one row's edit
        // doesn't meet another's in the same moment.
        clock.advance(1000);
    }
    EXPECT_EQ(mixer(), AudioPostModel::defaults());
    // A mixer that is back at its defaults is not kept as an entry of its own, which is also why
    // saving it later writes nothing for the timeline.
    EXPECT_TRUE(AudioMixStore::of(*store).mixers().isEmpty());
    EXPECT_FALSE(store->isModified());
}

// Asks for 41 volumes from 1.0 to 3.0 in steps of 0.05. The request reaches 2.0 at i = 20, and the
// later ones are held there. The whole drag must still be one undo step.
TEST_F(AudioBuses, AFaderDragIsOneStepAndItsValuesAreClamped)
{
    // The gesture encloses all the calls, and each passes the same key, fader/bus_dia.
    store->beginGesture();
    for (int i = 0; i <= 40; ++i)
        AudioMixEdits::setBusVolume(*store, QStringLiteral("bus_dia"), 1.0 + i * 0.05, QStringLiteral("fader/bus_dia"));
    store->endGesture();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_DOUBLE_EQ(mixer().bus(QStringLiteral("bus_dia"))->volume, 2.0); // 3.0 asked, the fader ends at 2
    store->undo();
    // One undo returns to the volume before the drag, not to the last value but one.
    EXPECT_DOUBLE_EQ(mixer().bus(QStringLiteral("bus_dia"))->volume, 1.0);
    // NaN can't be put in range by comparing it, so it is refused, as is a bus id the mixer
    // doesn't have. Neither creates or changes anything that would return true.
    EXPECT_FALSE(AudioMixEdits::setMasterVolume(*store, std::nan("")));
    EXPECT_FALSE(AudioMixEdits::setBusVolume(*store, QStringLiteral("nobody"), 0.5));
}

// Builds the chain Dialogue to Music by output and Music to Effects by send, then tries to close
// it from Effects back to Dialogue in both ways. Outputs and sends count alike as edges when a
// loop is looked for.
TEST_F(AudioBuses, ALoopOfOutputsAndSendsIsRefusedNamingItsBuses)
{
    const QString dia = QStringLiteral("bus_dia"), mus = QStringLiteral("bus_mus"), sfx = QStringLiteral("bus_sfx");
    ASSERT_TRUE(AudioMixEdits::setBusOutput(*store, dia, mus).value_or(false));
    // On success the result holds the id of the new send, which is needed further down to address
    // it.
    const auto send = AudioMixEdits::addSend(*store, mus, sfx, 0.5, true);
    ASSERT_TRUE(send.has_value());
    ASSERT_FALSE(send->isEmpty());
    // Counted after the two allowed edits, so any step recorded by a refused one shows up.
    const qsizetype steps = store->undoStack().size();

    const auto loop = AudioMixEdits::addSend(*store, sfx, dia, 1.0, false);
    ASSERT_FALSE(loop.has_value());
    // The names trace the closed path, so the bus it starts from is named again at its end.
    EXPECT_EQ(loop.error().busNames.first(), loop.error().busNames.last());
    // The text must use the display names and not ids such as bus_dia, since it is meant to be
    // read by a user.
    for (const char* name : {"Dialogue", "Music", "Effects"})
        EXPECT_TRUE(loop.error().description().contains(QLatin1String(name)))
            << loop.error().description().toStdString();
    const auto output = AudioMixEdits::setBusOutput(*store, sfx, dia);
    EXPECT_FALSE(output.has_value());
    EXPECT_EQ(store->undoStack().size(), steps);
    // A refusal must leave the bus as it was: no output set and no half-added send.
    EXPECT_FALSE(mixer().bus(sfx)->outputBusID.has_value());
    EXPECT_TRUE(mixer().bus(sfx)->sends.isEmpty());

    ASSERT_TRUE(AudioMixEdits::setSendLevel(*store, mus, *send, 0.25));
    EXPECT_DOUBLE_EQ(mixer().bus(mus)->sends.first().sendLevel, 0.25);
    ASSERT_TRUE(AudioMixEdits::removeBus(*store, sfx));
    EXPECT_TRUE(mixer().bus(mus)->sends.isEmpty()); // the send to a removed bus goes with it
}

// Follows one mixer through save, reload in a second store and undo back to the defaults, using
// the file in the package as the only link between the two stores.
TEST_F(AudioBuses, TheMixerGoesToItsOwnFileInThePackageAndComesBack)
{
    const QString package = m_dir->path() + QStringLiteral("/Film.orynproj");
    ASSERT_TRUE(QDir().mkpath(package));
    const QString mixFile = package + u'/' + QLatin1String(AudioMixFile::kFileName);
    AudioMixStore& mixers = AudioMixStore::of(*store);

    // Untouched mixers write no file: the package stays as older builds made it.
    ASSERT_TRUE(mixers.save(package).has_value());
    EXPECT_FALSE(QFile::exists(mixFile));

    ASSERT_TRUE(AudioMixEdits::setBusVolume(*store, QStringLiteral("bus_mus"), 0.3));
    // addBus returns the id of the new bus, and an empty string would mean none was added.
    ASSERT_FALSE(AudioMixEdits::addBus(*store, QStringLiteral("Foley")).isEmpty());
    AutomationLane lane;
    lane.id = QStringLiteral("lane");
    // The keyframes are given with 30 ahead of 0 and with two kinds of interpolation, so the
    // comparison after reloading covers their order and kind as well as their values.
    lane.keyframes = {{QStringLiteral("k1"), 30, 0.5, KeyframeInterpolation::hold},
                      {QStringLiteral("k0"), 0, 1.0, KeyframeInterpolation::linear}};
    ASSERT_TRUE(AudioMixEdits::setAutomationLanes(*store, QStringLiteral("master"), {lane}));
    ASSERT_TRUE(mixers.save(package).has_value());
    ASSERT_TRUE(QFile::exists(mixFile));

    // A new window over the same package reads it back, with no step and clean.
    auto reopened = makeStore(*store->project());
    AudioMixStore& read = AudioMixStore::of(*reopened);
    // Loading must not pass through the undoable edits, otherwise the reopened project would show
    // as modified and offer an undo for something the user never did.
    read.load(AudioMixFile::read(package));
    EXPECT_EQ(read.mixer(), mixer());
    EXPECT_FALSE(reopened->isModified());
    EXPECT_FALSE(reopened->canUndo());

    // Undo back to the defaults and save: the file forgets the mixer.
    while (store->canUndo())
        store->undo();
    ASSERT_TRUE(mixers.save(package).has_value());
    // Holds whether the file is gone or merely has no entries left, as only the result of reading
    // it matters.
    EXPECT_TRUE(AudioMixFile::read(package).isEmpty());
}

// The project document and the mixer file are read separately, so damage to the second must not
// stop the first from opening.
TEST_F(AudioBuses, ADamagedMixerFileGivesTheDefaultsAndTheProjectStillOpens)
{
    const QString package = m_dir->path() + QStringLiteral("/Film.orynproj");
    ASSERT_TRUE(QDir().mkpath(package));
    const QString document = package + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName);
    // A valid project is written first, so that readProject has something to open beside the
    // damaged file.
    ASSERT_TRUE(ProjectPackageStore::write(*store->project(), document).has_value());
    // Four kinds of damage: valid JSON with a number where the buses belong, text that doesn't
    // parse, an array at the root, and an empty file.
    const QByteArray damaged[] = {"{\"version\": 1, \"timelines\": {\"T\": {\"buses\": 3}}}", "{ not json", "[1, 2, 3]",
                                  ""};
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        // Each pass overwrites the same file. Truncating it keeps the tail of a longer earlier
        // case from mixing with a shorter one.
        QFile file(package + u'/' + QLatin1String(AudioMixFile::kFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closed here because the bytes must be on disk before the readers open the file by name.
        file.close();
        ASSERT_TRUE(ProjectPackageStore::readProject(package).has_value());
        AudioMixStore::of(*store).load(AudioMixFile::read(package));
        EXPECT_EQ(mixer(), AudioPostModel::defaults());
    }
}

/// Half a second of a stereo 1 kHz tone at `amplitude` on the bus's tap.
void playInto(AudioMeterTap& tap, float amplitude)
{
    // 48,000 interleaved floats are 24,000 stereo frames, which at 48 kHz last half a second. That
    // is why the frame count passed to write is half the size.
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size() / 2; ++i)
        tone[2 * i] = tone[2 * i + 1] = amplitude * float(std::sin(2 * std::numbers::pi * 1000 * double(i) / 48000));
    tap.write(tone.data(), qint64(tone.size() / 2), 2, 48000);
}

// What a mixer view's meters show while the timeline plays: each bus's tap feeds
// its strip 24 times a second; the level rises towards the measured peak, the
// peak is held for two seconds, and a hidden view stops listening and ticking.
TEST_F(AudioBuses, MeterFeedMovesEachStripFromItsOwnTap)
{
    auto taps = std::make_shared<MixMeterTaps>();
    std::map<QString, StripMeterBallistics> strips;
    int ticks = 0;
    // The callback uses the feed it is being passed to. That works because it runs on a tick,
    // after start, when the feed is fully built.
    MixMeterFeed feed(clock, [&] {
        ++ticks;
        for (const char* id : {"bus_dia", "bus_mus", "bus_none"})
            strips[QString::fromLatin1(id)].tick(feed.takePeakDB(QString::fromLatin1(id)), false);
    });
    // Returning null stands for a bus without a tap. The feed must accept it, and its strip stays
    // at rest.
    const MixMeterFeed::TapLookup lookup = [&](const QString& id) -> AudioMeterTap* {
        return id == QLatin1String("bus_none") ? nullptr : &taps->bus(id);
    };
    feed.start(lookup, {QStringLiteral("bus_dia"), QStringLiteral("bus_mus"), QStringLiteral("bus_none")});
    playInto(taps->bus(QStringLiteral("bus_dia")), 0.5f);
    clock.advance(MixMeterFeed::kTickMs);
    ASSERT_EQ(ticks, 1);
    // An amplitude of 0.5 is 20·log10(0.5), about -6.02 dB, turned into the share of the bar it
    // fills.
    const double half = StripMeterBallistics::fraction(20 * std::log10(0.5));
    const StripMeterBallistics dia = strips[QStringLiteral("bus_dia")];
    // After one tick the level has covered only the attack share of the way from zero, while the
    // peak jumps to the full value at once.
    EXPECT_NEAR(dia.level, half * StripMeterBallistics::kAttack, 1e-6);
    EXPECT_NEAR(dia.peak, half, 1e-6);
    EXPECT_EQ(strips[QStringLiteral("bus_mus")], StripMeterBallistics{});
    EXPECT_EQ(strips[QStringLiteral("bus_none")], StripMeterBallistics{});

    // Nothing more arrives: the level falls, the peak stays for its hold time.
    clock.advance(MixMeterFeed::kTickMs * StripMeterBallistics::kPeakHoldTicks);
    // One tick with sound plus the whole hold time without. The peak is still up on the last of
    // these ticks and falls on the next.
    EXPECT_EQ(ticks, 1 + StripMeterBallistics::kPeakHoldTicks);
    EXPECT_EQ(strips[QStringLiteral("bus_dia")].level, 0.0);
    EXPECT_NEAR(strips[QStringLiteral("bus_dia")].peak, half, 1e-6);
    clock.advance(MixMeterFeed::kTickMs);
    EXPECT_LT(strips[QStringLiteral("bus_dia")].peak, half);

    // Stopped (the view hidden): no more ticks, and the taps have no listener.
    feed.stop();
    // Louder than before, so if the feed were still listening it would have something new to
    // report.
    playInto(taps->bus(QStringLiteral("bus_dia")), 0.9f);
    clock.advance(MixMeterFeed::kTickMs * 4);
    // The count is 1 with sound, the hold ticks, and 1 for the fall. The four periods after stop
    // add none.
    EXPECT_EQ(ticks, 2 + StripMeterBallistics::kPeakHoldTicks);
    EXPECT_FALSE(feed.take(QStringLiteral("bus_dia")));
}

// Feeds one tone with the music role through an offline measurement and checks that it is heard on
// the music bus and the master but not on the dialogue bus.
TEST_F(AudioBuses, MeasureRunsOfflineAndGivesEachBusAndTheMaster)
{
    AudioMixdownRequest request;
    request.timeline = *store->currentTimeline();
    Clip tone = clip(QStringLiteral("tone"), 0, 90, NLEClipType::audio);
    tone.assetId = QStringLiteral("tone");
    tone.editDetails().audio.role = QStringLiteral("music");
    request.timeline.primaryStoryline = {tone};
    // Three seconds of interleaved stereo: 48,000 × 3 frames of two floats.
    QList<float> sound(48000 * 3 * 2);
    for (qsizetype i = 0; i < sound.size() / 2; ++i)
        sound[2 * i] = sound[2 * i + 1] = 0.5f * float(std::sin(2 * std::numbers::pi * 1000 * double(i) / 48000));
    // The path is only a key here. The source factory below ignores it and returns the samples
    // from memory, so no file is opened.
    request.assetPaths.insert(QStringLiteral("tone"), QStringLiteral("tone"));
    // Captures the samples by value, as the measurement goes on after measure returns, and hands
    // out a new source on each call.
    request.sources = [sound](const QString&) {
        return std::unique_ptr<AudioClipSource>(std::make_unique<MemoryAudioClipSource>(sound));
    };
    request.post = AudioPostModel::defaults();
    AudioMixMeasurement meters;
    // Connected before measuring starts, so no change is missed.
    QSignalSpy changed(&meters, &AudioMixMeasurement::measurementChanged);
    meters.measure(request);
    EXPECT_TRUE(meters.isMeasuring());
    // The signal can come more than once in a run, so the loop waits again until the measuring has
    // ended. The time limit applies to each wait.
    while (meters.isMeasuring())
        ASSERT_TRUE(changed.wait(600'000));
    EXPECT_TRUE(meters.measureError().isEmpty());
    const auto& measured = meters.measurements();
    ASSERT_TRUE(measured.contains(QStringLiteral("master")));
    ASSERT_TRUE(measured.contains(QStringLiteral("bus_mus")));
    // A stereo 1 kHz tone peaking at -6 dBFS reads -6.0 LUFS; the music fader (0.8) takes 1.9 dB.
    EXPECT_NEAR(measured[QStringLiteral("bus_mus")].integratedLUFS, -6.02 - 1.94, 0.2);
    // The music bus is the only one with sound, so the master reads the same: 20·log10(0.8) is
    // -1.94, which gives about -7.96 LUFS.
    EXPECT_NEAR(measured[QStringLiteral("master")].integratedLUFS, -6.02 - 1.94, 0.2);
    // Nothing is routed to dialogue, so it must read no higher than -70 LUFS, the absolute gate of
    // the loudness standard.
    EXPECT_LE(measured[QStringLiteral("bus_dia")].integratedLUFS, -70);
}

} // namespace
} // namespace oryn
