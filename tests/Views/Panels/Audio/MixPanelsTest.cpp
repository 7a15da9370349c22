/*
 * Builds a short timeline from generated tones, opens the audio panels on it, and checks both what
 * they show and what their edits leave in the mixer, the store or the undo stack. The fixture
 * supplies the project, the store and PNG capture of a widget at two scales. One helper renders
 * the timeline bus by bus into meter taps, and another holds a mixer in place of the store and
 * logs the edits made to it. Metered tests play a block and then advance a fake clock by a tick,
 * so the readings follow the number of loop turns and not real time. Changes made behind a panel's
 * back reach it through an explicit sync or reload before the next check or picture.
 */
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/ChannelRouting.h"
#include "Core/Engine/Audio/DetachedAudioEdits.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/Audio/AudioMixdownStore.h"
#include "Core/Store/Audio/AudioRolesStore.h"
#include "Core/Store/Audio/DetachedAudioModel.h"
#include "Core/Store/Audio/LoudnessMeterScale.h"
#include "Core/Store/Audio/MixMeterFeed.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/LoudnessMeterView.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Audio/Bus/ORYNAudioBusPanel.h"
#include "Views/Panels/Audio/Bus/ORYNBusStrip.h"
#include "Views/Panels/Audio/DetachedAudio/ORYNDetachedAudioPanel.h"
#include "Views/Panels/Audio/EffectChain/ORYNAudioEffectChainPanel.h"
#include "Views/Panels/Audio/Mixdown/ORYNAudioMixdownPanel.h"
#include "Views/Panels/Audio/MultiChannel/ORYNMultiChannelAudioPanel.h"
#include "Views/Panels/Audio/Roles/ORYNAudioRolesPanel.h"
#include "Views/Panels/Audio/SubmixBoard/ORYNBusChannel.h"
#include "Views/Panels/Audio/SubmixBoard/ORYNMasterChannel.h"
#include "Views/Panels/Audio/SubmixBoard/ORYNSubmixBoard.h"
#include "Views/Panels/Audio/SubmixBoard/VerticalFader.h"
#include "support/MediaFixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>
#include <vector>

using namespace oryn;
using namespace oryn::test;

namespace {

MediaFixtures& fixtures()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // tests share one instance.
    static MediaFixtures instance(fixtureCacheDir());
    return instance;
}

// The callers give one formula of t per channel, parted by '|', so two formulas make a stereo
// file. Each sound has a tag of its own.
QString tone(const char* tag, const char* expression, double seconds = 6)
{
    return fixtures().expressionWav(QString::fromLatin1(tag), QString::fromLatin1(expression), seconds);
}

// The clip's id doubles as its asset id, so openProject must register an asset and a path under
// the same string or the clip has no file to play. Callers may change the name afterwards, as
// nothing here looks a clip up by it.
Clip sound(const QString& id, const QString& role, qint64 start, qint64 duration, NLEClipType type = NLEClipType::audio)
{
    Clip c = clip(id, start, duration, type);
    c.assetId = id;
    c.name = id;
    c.editDetails().audio.role = role;
    return c;
}

/// The timeline playing: each bus and the master rendered by the timeline mix, block by
/// block, into its own tap, as playback feeds the meters.
class PlayingMix {
public:
    // Makes one mix and one tap for each bus in the mixer as it is now, plus one pair for the
    // master. Buses added later get neither. The timeline and mixer are passed on by address, and
    // the tests declare both ahead of this object so that they outlive it.
    PlayingMix(const Timeline& timeline, const QHash<QString, QString>& paths, const AudioPostModel& mixer)
    {
        // The empty entry stands for the master: it sets no bus filter below and is stored under
        // the key "master". With the three default buses the loop runs four times.
        std::vector<std::optional<QString>> outputs{std::nullopt};
        for (const SubmixBus& bus : mixer.buses)
            outputs.push_back(bus.id);
        for (const std::optional<QString>& bus : outputs) {
            TimelineAudioMix::Input input;
            input.timeline = &timeline;
            input.assetPaths = paths;
            input.post = &mixer;
            input.settings.purpose = TimelineAudioMixSettings::Purpose::playback;
            input.settings.onlyBusID = bus;
            auto mix = TimelineAudioMix::make(std::move(input));
            // A mix that can't be made fails the test but doesn't end it. That output gets no
            // entry in either map, so tap() returns null for it and playBlock() passes it by.
            EXPECT_TRUE(mix.has_value());
            if (!mix)
                continue;
            (*mix)->prepare(2048);
            const QString key = bus.value_or(QStringLiteral("master"));
            // Both maps are filled under the same key. playBlock() walks the mixes and looks up
            // the tap by that key without a check, so a mix stored without its tap would lead to a
            // null dereference.
            m_mixes[key] = std::move(*mix);
            m_taps[key] = std::make_unique<AudioMeterTap>();
        }
    }
    // Returns null for an id that had no output at construction, such as the fourth bus that the
    // bus panel test adds. The pointer stays owned by this object and must not be used after it is
    // gone.
    AudioMeterTap* tap(const QString& id) const
    {
        const auto it = m_taps.find(id);
        return it == m_taps.end() ? nullptr : it->second.get();
    }
    /// Plays one 1/24-second block on every output.
    void playBlock()
    {
        constexpr int kBlock = TimelineAudioMix::kSampleRate / 24;
        // kBlock counts frames, and the buffer has two samples for each, so it fits mixes of up to
        // two channels.
        std::vector<float> out(size_t(kBlock) * 2);
        for (auto& [id, mix] : m_mixes) {
            mix->render(m_position, kBlock, out.data());
            m_taps[id]->write(out.data(), kBlock, mix->channelCount(), TimelineAudioMix::kSampleRate);
        }
        // The position moves on once, after the loop, so the master and every bus render the same
        // stretch of the timeline. Advancing it inside the loop would put the outputs out of step.
        m_position += kBlock;
    }

private:
    std::map<QString, std::unique_ptr<TimelineAudioMix>> m_mixes;
    std::map<QString, std::unique_ptr<AudioMeterTap>> m_taps;
    qint64 m_position = 0;
};

// The store stays null until a test calls openProject(), so a test that reads it has to do that
// first. The multi-channel routing test works on its own binding and needs no project.
class MixPanels : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        // The pictures go to a folder in the build tree. mkpath also succeeds when the folder is
        // already there, so each test can ask for it.
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }

    /// Dialogue at about −14 dBFS, music and ambience lower, clicks on the effects bus.
    void openProject()
    {
        Clip voice = sound(QStringLiteral("voice"), QStringLiteral("dialogue"), 0, 150);
        voice.name = QStringLiteral("Interview Take 3");
        Clip music = sound(QStringLiteral("music"), QStringLiteral("music"), 0, 150);
        music.name = QStringLiteral("Score — Main Theme");
        Clip room = sound(QStringLiteral("room"), QStringLiteral("ambience"), 0, 150);
        room.name = QStringLiteral("Room Tone");
        Clip clicks = sound(QStringLiteral("clicks"), QStringLiteral("effects"), 0, 150);
        clicks.name = QStringLiteral("Door Clicks");
        Clip picture = sound(QStringLiteral("picture"), QStringLiteral("dialogue"), 150, 90, NLEClipType::video);
        picture.name = QStringLiteral("B-Roll Street");
        tl = timeline(QStringLiteral("T1"), {voice, picture}, {music, room, clicks});
        // Each on a lane of its own under the storyline, so they sound together.
        for (qsizetype i = 0; i < tl.connectedClips.size(); ++i) {
            Clip& c = tl.connectedClips[i];
            // Gives the lanes -1, -2 and -3 to music, room and clicks, in that order.
            c.layerIndex = -1 - i;
            c.parentClipId = QStringLiteral("voice");
            c.connectionFrame = 0;
        }
        Project p = project({tl});
        // Registers a file twice: in the project's media, which goes into the store, and in paths,
        // which PlayingMix takes. It changes p through a reference, so the calls must come before
        // makeStore(p).
        const auto add = [&](const char* id, const QString& path, qint64 channels = 2) {
            MediaAsset a;
            a.id = QString::fromLatin1(id);
            a.name = a.id;
            a.filePath = path;
            a.audioChannels = channels;
            p.mediaAssets.append(a);
            paths.insert(a.id, path);
        };
        add("voice",
            tone("mix_voice",
                 "0.3*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*2*t))|0.3*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*2*t))"));
        add("music",
            tone("mix_music", "0.08*sin(2*PI*330*t)+0.05*sin(2*PI*495*t)|0.08*sin(2*PI*331*t)+0.05*sin(2*PI*660*t)"));
        add("room", tone("mix_room", "0.01*sin(2*PI*60*t)|0.01*sin(2*PI*61*t)"));
        add("clicks",
            tone("mix_clicks_soft",
                 "0.6*sin(2*PI*1500*t)*lt(mod(t,0.75),0.03)|0.6*sin(2*PI*1500*t)*lt(mod(t,0.75),0.03)"));
        add("picture", tone("mix_picture", "0.2*sin(2*PI*440*t)|0.2*sin(2*PI*440*t)"), 6);
        store = makeStore(p);
        tl = *store->currentTimeline(); // what the store holds is what plays
    }

    // Shows the panel if needed and saves it at 1x and 2x. The failed assertion on exposure
    // returns from this helper alone, and the calling test goes on.
    void render(QWidget* panel, const QString& name)
    {
        if (!panel->isVisible())
            panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Widgets that a sync has replaced wait for a deferred delete, and new ones wait for their
        // layout. Both queues are emptied before the grab, deletes first, so that the picture
        // holds no stale children and no unsettled positions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/mix-%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/mix-%1-2x.png").arg(name), 2.0, Qt::black));
    }

    // Runs the event loop until busy() is false, testing it again after each changed signal. The
    // store has to emit changed when or after the state flips, otherwise the wait lasts until its
    // limit of 600,000 ms, ten minutes, and fails. If nothing is busy at the start it returns at
    // once.
    template <class Store>
    void waitWhile(Store& s, const std::function<bool()>& busy)
    {
        QSignalSpy changed(&s, &Store::changed);
        while (busy())
            ASSERT_TRUE(changed.wait(600'000));
    }

    QString out;
    // Kept as a member, not a local of openProject(), because PlayingMix takes its address and the
    // tests go on playing from it.
    Timeline tl;
    QHash<QString, QString> paths;
    std::unique_ptr<EditorStore> store;
};

/// A mixer held by the test, with every edit recorded as the store would record it.
struct TestMixer {
    AudioPostModel mixer = AudioPostModel::defaults();
    // steps and keys grow together, so entry i of both describes the same edit.
    QStringList steps;
    QStringList keys;
    // May be left empty, in which case the binding answers null for every id.
    std::function<AudioMeterTap*(const QString&)> tap;

    // The three functions capture this, so the TestMixer has to outlive the panel bound to it and
    // stay at the same address.
    MixerPanelBinding binding()
    {
        return {[this] { return mixer; },
                [this](const QString& step, const AudioPostModel& next, const QString& key) {
                    // Replaces the whole mixer in place, which keeps the address that PlayingMix
                    // was given. Edits with an equal key are logged separately here and not
                    // merged, so the tests compare the keys to see what would become one undo
                    // step.
                    mixer = next;
                    steps << step;
                    keys << key;
                },
                [this](const QString& id) { return tap ? tap(id) : nullptr; }};
    }
};

TEST_F(MixPanels, SubmixBoardMetersWhatEachBusPlaysAndEditsTheMixer)
{
    openProject();
    TestMixer mixer;
    PlayingMix playing(tl, paths, mixer.mixer);
    mixer.tap = [&](const QString& id) { return playing.tap(id); };
    FakeScheduler clock;
    ORYNSubmixBoard board(mixer.binding(), clock);
    board.show();
    ASSERT_EQ(board.strips().size(), 3);
    // Eighty blocks of 1/24 second play about 3.33 seconds. The block is written before the clock
    // moves, so the tick finds new samples in the taps, and the extra millisecond carries the
    // clock past the tick period.
    for (int tick = 0; tick < 80; ++tick) {
        playing.playBlock();
        clock.advance(MixMeterFeed::kTickMs + 1);
    }
    const StripMeterBallistics& dialogue = board.strips()[0]->meter();
    const StripMeterBallistics& music = board.strips()[1]->meter();
    const StripMeterBallistics& effects = board.strips()[2]->meter();
    // Measured: dialogue peaks near −10 dBFS, music about −20 (with the bus at 0.8), the
    // clicks reach −4.4 dBFS, one tick long, and their peak is held.
    EXPECT_GT(dialogue.peak, music.peak);
    EXPECT_GT(music.level, 0.5);
    // The click formula sounds for the first 0.03 seconds of every 0.75. The last click in the
    // 3.33 seconds starts at 3.0 and is over by 3.03, some seven ticks before the end, so the peak
    // seen here is a held one.
    EXPECT_NEAR(effects.peak, StripMeterBallistics::fraction(20 * std::log10(0.6)), 0.02);
    EXPECT_GT(effects.holdTicks, 0);
    EXPECT_GT(board.master()->meter().level, dialogue.level - 0.1);
    // An assertion and not an expectation, because the next lines dereference the optional.
    ASSERT_TRUE(board.loudness()->measurement().has_value());
    EXPECT_GT(board.loudness()->measurement()->integratedLUFS, -30);
    EXPECT_LT(board.loudness()->measurement()->integratedLUFS, -5);
    board.selectBus(QStringLiteral("bus_mus"));
    render(&board, QStringLiteral("submix-board"));

    // A fader drag is one step (one merge key); mute and solo are steps of their own.
    auto* fader = board.strips()[1]->findChild<VerticalFader*>(QStringLiteral("busFader"));
    ASSERT_NE(fader, nullptr);
    // Emitting the fader's signals runs the strip's handlers as a drag would, with no mouse
    // events. The release between 1.4 and 0.5 ends the first drag, so the third edit carries a new
    // key while the first two share one.
    Q_EMIT fader->moved(1.2);
    Q_EMIT fader->moved(1.4);
    Q_EMIT fader->released();
    Q_EMIT fader->moved(0.5);
    EXPECT_EQ(mixer.steps,
              (QStringList{QStringLiteral("Set Bus Volume"), QStringLiteral("Set Bus Volume"),
                           QStringLiteral("Set Bus Volume")}));
    EXPECT_EQ(mixer.keys[0], mixer.keys[1]);
    EXPECT_NE(mixer.keys[1], mixer.keys[2]);
    EXPECT_DOUBLE_EQ(mixer.mixer.buses[1].volume, 0.5);
    board.strips()[2]->findChild<QPushButton*>(QStringLiteral("muteButton"))->click();
    board.strips()[0]->findChild<QPushButton*>(QStringLiteral("soloButton"))->click();
    EXPECT_TRUE(mixer.mixer.buses[2].muted);
    EXPECT_TRUE(mixer.mixer.buses[0].soloed);
    // mid(3) skips the three volume edits logged above.
    EXPECT_EQ(mixer.steps.mid(3), (QStringList{QStringLiteral("Mute Bus"), QStringLiteral("Solo Bus")}));
    // The limiter switch hides the ceiling and keeps it.
    board.master()->findChild<QCheckBox*>(QStringLiteral("limiterSwitch"))->click();
    EXPECT_FALSE(mixer.mixer.masterBus.limiterEnabled);
    EXPECT_DOUBLE_EQ(mixer.mixer.masterBus.limiterCeiling, -1.0);
    // TestMixer doesn't tell the board that the mixer has changed, so the test asks for the sync
    // itself before playing on.
    board.sync();
    for (int tick = 0; tick < 6; ++tick) {
        playing.playBlock();
        clock.advance(MixMeterFeed::kTickMs + 1);
    }
    // Muted: the effects strip is dark at once.
    EXPECT_EQ(board.strips()[2]->meter().segment(0, true), StripMeterBallistics::Segment::off);
    render(&board, QStringLiteral("submix-board-muted-solo"));
}

TEST_F(MixPanels, BusPanelShowsTheSameBusesAndRefusesASendLoop)
{
    openProject();
    TestMixer mixer;
    PlayingMix playing(tl, paths, mixer.mixer);
    mixer.tap = [&](const QString& id) { return playing.tap(id); };
    FakeScheduler clock;
    ORYNAudioBusPanel panel(mixer.binding(), clock);
    panel.show();
    ASSERT_EQ(panel.strips().size(), 3);
    for (int tick = 0; tick < 40; ++tick) {
        playing.playBlock();
        clock.advance(MixMeterFeed::kTickMs + 1);
    }
    EXPECT_GT(panel.strips()[0]->meter().level, panel.strips()[1]->meter().level);

    panel.selectBus(QStringLiteral("bus_dia"));
    // Dialogue now feeds music. A send from music back to dialogue would close the circle, which
    // is what the second addSend tries.
    panel.addSend(QStringLiteral("bus_mus"));
    ASSERT_EQ(mixer.mixer.buses[0].sends.size(), 1);
    EXPECT_EQ(mixer.steps.last(), QStringLiteral("Add Send"));
    panel.selectBus(QStringLiteral("bus_mus"));
    panel.addSend(QStringLiteral("bus_dia")); // a loop: refused, naming the buses
    EXPECT_TRUE(mixer.mixer.buses[1].sends.isEmpty());
    // The status must use the names shown to the user, not ids such as bus_dia.
    EXPECT_TRUE(panel.status().contains(QStringLiteral("Dialogue")) && panel.status().contains(QStringLiteral("Music")))
        << panel.status().toStdString();
    panel.addBus();
    EXPECT_EQ(mixer.mixer.buses.size(), 4);
    // Three buses exist at this point, so the new one is named with the number four.
    EXPECT_EQ(mixer.mixer.buses.last().name, QStringLiteral("Bus 4"));
    panel.selectBus(QStringLiteral("bus_dia"));
    panel.sync();
    ASSERT_EQ(panel.strips().size(), 4);
    EXPECT_GT(panel.strips()[0]->meter().peak, 0.5); // the buses that stay keep their meters
    // The new bus was added after PlayingMix was built, so its tap is null and only the three
    // first buses and the master play on.
    for (int tick = 0; tick < 12; ++tick) {
        playing.playBlock();
        clock.advance(MixMeterFeed::kTickMs + 1);
    }
    render(&panel, QStringLiteral("audio-bus"));
}

TEST_F(MixPanels, EffectChainEditsTheSelectedClipsChainAsUndoSteps)
{
    openProject();
    ORYNAudioEffectChainPanel panel(*store);
    // Taken before any clip is selected, to capture the panel's empty state.
    render(&panel, QStringLiteral("effect-chain-no-clip"));
    store->setSelectedClipIDs({QStringLiteral("voice")});
    panel.syncNow();
    panel.addNode(1); // Compressor
    panel.addNode(3); // EQ
    panel.addNode(6); // De-esser
    // A copy of the list. Its keys still address the nodes after the edits below, while changed
    // values have to be read from panel.chain() again.
    const QList<ClipSoundChain::Node> chain = panel.chain();
    ASSERT_EQ(chain.size(), 3);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Add De-esser"));
    panel.toggleNode(chain[1].key);
    panel.toggleExpanded(chain[0].key);
    panel.setParameter(chain[0].key, QStringLiteral("ratio"), 6, QStringLiteral("drag"));
    // Both ratio changes pass the merge key "drag" and end up as one undo step holding the last
    // value, 8. That is why the step just below it on the stack is already "Turn Off EQ".
    // Expanding a node adds no step between them.
    panel.setParameter(chain[0].key, QStringLiteral("ratio"), 8, QStringLiteral("drag"));
    panel.syncNow();
    EXPECT_EQ(ClipSoundChain::parameter(panel.chain()[0], QStringLiteral("ratio")), 8.0);
    const qsizetype steps = store->undoStack().size();
    EXPECT_EQ(store->undoStack()[steps - 1]->name(), QStringLiteral("Change Compressor Ratio"));
    EXPECT_EQ(store->undoStack()[steps - 2]->name(), QStringLiteral("Turn Off EQ"));
    EXPECT_EQ(ORYNAudioEffectChainPanel::parameterLabel(QStringLiteral("makeupGain")), QStringLiteral("Makeup Gain"));
    render(&panel, QStringLiteral("effect-chain"));
    // One undo must bring the removed node back, so the chain counts three again.
    panel.removeNode(chain[2].key);
    store->undo();
    panel.syncNow();
    EXPECT_EQ(panel.chain().size(), 3);
}

TEST_F(MixPanels, LoudnessMeterShowsWhatTheMasterMeasured)
{
    openProject();
    AudioPostModel mixer = AudioPostModel::defaults();
    PlayingMix playing(tl, paths, mixer);
    // The listener is attached before playback, so that the blocks played next are there to be
    // taken in one reading afterwards.
    const auto listener = playing.tap(QStringLiteral("master"))->listen(true);
    // Ninety-six blocks make four seconds, longer than the three-second window of short-term
    // loudness.
    for (int tick = 0; tick < 24 * 4; ++tick)
        playing.playBlock();
    const std::optional<LoudnessMeasurement> measured = LoudnessMeterScale::fromReading(listener->take());
    ASSERT_TRUE(measured.has_value());
    EXPECT_GT(measured->shortTermLUFS, -40);
    LoudnessMeterView view;
    view.setFixedSize(view.sizeHint());
    view.setTarget(APSLoudnessTarget::streaming);
    render(&view, QStringLiteral("loudness-empty"));
    view.setMeasurement(measured);
    render(&view, QStringLiteral("loudness"));
    // Changes the target while the measurement stays, so the two pictures differ by the target
    // alone.
    view.setTarget(APSLoudnessTarget::broadcast);
    render(&view, QStringLiteral("loudness-broadcast"));
}

TEST_F(MixPanels, MixdownBouncesTheTimelineAndHandsOnTheFile)
{
    openProject();
    // Declared before the panel, so the folder still exists while the panel does. It is removed
    // with its contents when the test ends.
    QTemporaryDir dir;
    QString handed;
    ORYNAudioMixdownPanel panel(
        *store, [] { return AudioPostModel::defaults(); }, [&](const QString& path) { handed = path; });
    QString suggested;
    // Takes the place of a file dialog: it records the name the panel proposes and answers with a
    // path in the temporary folder.
    panel.setChooser([&](const QString& name) {
        suggested = name;
        return dir.filePath(name);
    });
    panel.show();
    // The levels are read right after this, so the suggestions have to be in first.
    waitWhile(panel.mixStore(), [&] { return panel.mixStore().isSuggesting(); });
    // Each stem with sound got a suggested level; silent stems stay at 0.
    EXPECT_NE(panel.mixStore().stems()[0].levelDB, 0.0);
    EXPECT_EQ(panel.mixStore().stems()[6].levelDB, 0.0);
    panel.mixStore().toggleSolo(StemType::dialogue);
    panel.mixStore().toggleMute(StemType::ambience);
    panel.mixStore().toggleEnabled(StemType::room);
    panel.mixStore().setExportStems(true);
    panel.syncNow();
    render(&panel, QStringLiteral("mixdown"));
    // Takes back the solo and the stem export that were set for the picture, so the bounce isn't
    // limited to dialogue. The ambience mute and the switched-off room stem stay in force.
    panel.mixStore().toggleSolo(StemType::dialogue);
    panel.mixStore().setExportStems(false);
    // Set before exportMix(), because the proposed file name takes its extension from the format.
    panel.mixStore().setFormat(AudioStreamEncoder::Format::flac);
    panel.exportMix();
    EXPECT_EQ(suggested, QStringLiteral("Test_Mixdown.flac"));
    // exportMix() returns while the bounce is still running, which leaves time for the picture of
    // the busy state.
    EXPECT_TRUE(panel.mixStore().isExporting());
    panel.syncNow();
    render(&panel, QStringLiteral("mixdown-bouncing"));
    waitWhile(panel.mixStore(), [&] { return panel.mixStore().isExporting(); });
    // The message is evaluated only when the expectation fails, which is when the optional holds
    // an error, so the dereference is never reached on an empty one.
    EXPECT_FALSE(panel.mixStore().exportError().has_value()) << panel.mixStore().exportError()->toStdString();
    EXPECT_EQ(handed, dir.filePath(suggested));
    EXPECT_GT(QFileInfo(handed).size(), 1000);
    panel.syncNow();
    render(&panel, QStringLiteral("mixdown-saved"));
}

TEST_F(MixPanels, RolesPanelMonitorsAndMeasuresTheProjectsRoles)
{
    openProject();
    ORYNAudioRolesPanel panel(*store, [] { return AudioPostModel::defaults(); });
    // No clip carries this role. The clip named "Room Tone" has the role ambience, so the new row
    // has nothing to measure.
    panel.rolesStore().addRole(QStringLiteral("Room Tone"));
    panel.rolesStore().toggleMute(QStringLiteral("music"));
    panel.rolesStore().toggleSolo(QStringLiteral("dialogue"));
    panel.rolesStore().setSelectedRole(QStringLiteral("effects"));
    panel.measure();
    waitWhile(panel.rolesStore(), [&] { return panel.rolesStore().isAnalysing(); });
    EXPECT_TRUE(panel.rolesStore().status().startsWith(QStringLiteral("Roles analysed: Dialogue ")))
        << panel.rolesStore().status().toStdString();
    // Measuring mutes nothing: only what the user muted stays muted.
    EXPECT_EQ(store->viewState().audioRoleMuted(), QSet<QString>{QStringLiteral("music")});
    // A value is expected for each role that has clips, including music, which is muted, and the
    // roles outside the solo. Monitoring choices must not decide what gets measured.
    for (const AudioRoleRow& row : panel.rolesStore().roles())
        EXPECT_EQ(row.measuredLUFS.has_value(), row.clipCount > 0 && row.key != QLatin1String("room tone"))
            << row.key.toStdString();
    panel.syncNow();
    render(&panel, QStringLiteral("audio-roles"));
    panel.toggleAddForm();
    panel.syncNow();
    render(&panel, QStringLiteral("audio-roles-add"));
}

TEST_F(MixPanels, MultiChannelPanelRoutesTheSelectedClipsChannels)
{
    // The apply function writes into these two locals, which are declared first so that they
    // outlive the panel.
    QList<ORYNMultiChannelAudioPanel::Channel> applied;
    QString step;
    ORYNMultiChannelAudioPanel::Binding binding;
    binding.clipName = [] { return QStringLiteral("Stage Recording 5.1"); };
    binding.sourceChannels = [] { return 6; };
    binding.outputChannels = [] { return 2; };
    binding.apply = [&](const QString& name, const QList<ORYNMultiChannelAudioPanel::Channel>& channels) {
        step = name;
        applied = channels;
        return true;
    };
    ORYNMultiChannelAudioPanel panel(binding);
    ASSERT_EQ(panel.channels().size(), 6);
    // Outputs count from 1 while the list counts from 0: index 2 over two outputs gives 2 mod 2 +
    // 1 = 1.
    EXPECT_EQ(panel.channels()[2].outputChannel, 1); // channel 3 wraps to L
    auto c = panel.channels()[1];
    c.pan = -0.4;
    c.role = QStringLiteral("music");
    c.volumeDB = -6;
    panel.setChannel(1, c);
    // Switching off one of the six channels leaves the five that the status reports at the end.
    auto off = panel.channels()[3];
    off.enabled = false;
    panel.setChannel(3, off);
    panel.select(1);
    panel.syncNow();
    EXPECT_EQ(ORYNMultiChannelAudioPanel::panLabel(-0.4), QStringLiteral("L 40"));
    // A pan as small as 0.05 still reads as centre, while -0.4 reads as 40 to the left.
    EXPECT_EQ(ORYNMultiChannelAudioPanel::panLabel(0.05), QStringLiteral("Center"));
    render(&panel, QStringLiteral("multichannel"));
    panel.apply();
    EXPECT_EQ(step, QStringLiteral("Apply Channel Routing"));
    // The whole list is handed over, the disabled channel included, so the receiver can tell a
    // channel that is off from one that is absent.
    EXPECT_EQ(applied, panel.channels());
    EXPECT_EQ(panel.status(), QStringLiteral("Routing applied: 5 active channels"));

    // A binding with nothing filled in must still build a panel that can be drawn.
    ORYNMultiChannelAudioPanel none(ORYNMultiChannelAudioPanel::Binding{});
    render(&none, QStringLiteral("multichannel-empty"));
}

// The panels the editor opens are bound to the store: the board and the bus panel
// edit the current timeline's mixer as undo steps and meter what the editor plays;
// the multi-channel panel reads the selected clip's probed channels and writes its
// routing as one step.
TEST_F(MixPanels, TheEditorsMixerPanelsEditTheStoreAsUndoSteps)
{
    openProject();
    FakeScheduler clock;
    PanelContext context{*store, clock, JobRegistry::shared(), QStringLiteral("showSubmixBoardPanel"), {}, {}, nullptr};
    // The action name in the context selects which panel is built. The unique_ptr owns the widget,
    // and the cast below only borrows it, giving null if another type was built.
    std::unique_ptr<QWidget> built(LandedFloatingPanels::registry().build(context));
    auto* board = dynamic_cast<ORYNSubmixBoard*>(built.get());
    ASSERT_NE(board, nullptr);
    const MixerPanelBinding binding = MixerPanelBinding::forStore(*store);
    // Compares addresses, not contents: the panels have to read the shared taps themselves, since
    // a separate tap would never see what playback writes.
    EXPECT_EQ(binding.tap(QStringLiteral("master")), &MixMeterTaps::shared()->master());
    EXPECT_EQ(binding.tap(QStringLiteral("bus_mus")), &MixMeterTaps::shared()->bus(QStringLiteral("bus_mus")));

    auto* fader = board->strips()[1]->findChild<VerticalFader*>(QStringLiteral("busFader"));
    ASSERT_NE(fader, nullptr);
    const double before = AudioMixStore::of(*store).mixer().buses[1].volume;
    Q_EMIT fader->moved(1.2);
    Q_EMIT fader->moved(1.4);
    Q_EMIT fader->released();
    EXPECT_DOUBLE_EQ(AudioMixStore::of(*store).mixer().buses[1].volume, 1.4);
    // A single undo goes from 1.4 back to the value before the drag and doesn't stop at 1.2, which
    // shows that both moves were merged into one step.
    store->undo();
    EXPECT_DOUBLE_EQ(AudioMixStore::of(*store).mixer().buses[1].volume, before);

    PanelContext routing{*store, clock,  JobRegistry::shared(), QStringLiteral("showMultiChannelAudioPanel"), {},
                         {},     nullptr};
    std::unique_ptr<QWidget> routingPanel(LandedFloatingPanels::registry().build(routing));
    auto* channels = dynamic_cast<ORYNMultiChannelAudioPanel*>(routingPanel.get());
    ASSERT_NE(channels, nullptr);
    EXPECT_TRUE(channels->channels().isEmpty()); // nothing selected
    store->setSelectedClipIDs({QStringLiteral("voice")});
    // The panel was built with nothing selected and has to read the selection again.
    channels->reload();
    ASSERT_EQ(channels->channels().size(), 2); // the file's probed stereo
    auto right = channels->channels()[1];
    right.enabled = false;
    channels->setChannel(1, right);
    channels->apply();
    const std::optional<Clip> voice = store->selectedClip();
    ASSERT_TRUE(voice.has_value());
    const QList<ChannelRoute> routes = ChannelRouting::routesOf(voice->details().effects);
    ASSERT_EQ(routes.size(), 2);
    // Source channels count from 0 in a stored route, so the right channel is 1.
    EXPECT_EQ(routes[1].sourceChannel, 1);
    EXPECT_FALSE(routes[1].enabled);
    // The clip had no routes before, so undoing the one step must remove both of them and not just
    // the change to the right channel.
    store->undo();
    EXPECT_TRUE(ChannelRouting::routesOf(store->selectedClip()->details().effects).isEmpty());
}

TEST_F(MixPanels, DetachedAudioPanelListsTheTimelinesDetachedClips)
{
    openProject();
    ORYNDetachedAudioPanel empty(*store);
    render(&empty, QStringLiteral("detached-empty"));
    // A copy, because the undo step needs the timeline as it was beside the one that detachAudio
    // returns.
    const Timeline before = *store->currentTimeline();
    auto [after, audio] = TimelineEngine::detachAudio(QStringLiteral("picture"), before);
    // The engine gives no audio clip if it detached nothing, and the rest of the test relies on
    // there being one.
    ASSERT_TRUE(audio.has_value());
    store->execute(snapshot(QStringLiteral("Detach Audio"), before, after));
    // A second panel, built after the detach, so its model starts with the new track.
    ORYNDetachedAudioPanel panel(*store);
    ASSERT_EQ(panel.model().tracks().size(), 1);
    const QString id = panel.model().tracks()[0].id;
    panel.model().setSelected(id);
    panel.model().toggleExpand(id);
    panel.model().setVolume(id, -7.5, QStringLiteral("drag"));
    panel.syncNow();
    render(&panel, QStringLiteral("detached"));
    panel.findChild<QPushButton*>(QStringLiteral("footerReattach"))->click();
    panel.syncNow();
    EXPECT_TRUE(panel.model().tracks().isEmpty());
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Re-attach Audio"));
    render(&panel, QStringLiteral("detached-reattached"));
}

} // namespace
