/*
 * Drives the editor's audio panels through their real widgets and checks what reaches the project.
 * A test puts a project into an editor store, gets a panel from the floating-panel registry or
 * constructs it directly, changes it by clicks or through the panel's own store, and calls syncNow
 * before reading widgets that must follow the change. Results are read back from the editor store,
 * above all its undo stack and current timeline, and from the fixture's count of close requests.
 * Detection, encoding, indexing and most file insertions finish later, so those tests wait in a
 * nested event loop. Snapshots of many panel states are saved as PNG files along the way.
 */
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/AmbientSoundStore.h"
#include "Core/Store/Audio/AudioLibraryStore.h"
#include "Core/Store/Audio/AudioSyncOffsetStore.h"
#include "Core/Store/Audio/DualSystemSyncStore.h"
#include "Core/Store/Audio/MusicLibraryStore.h"
#include "Core/Store/Audio/SoundDesignStore.h"
#include "Core/Store/Audio/SoundLibraryStore.h"
#include "Core/Store/Audio/VoiceoverInputSource.h"
#include "Core/Store/Audio/VoiceoverRecordingEngine.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/MusicCueSheetStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Audio/AmbientSound/AmbientLayerRow.h"
#include "Views/Panels/Audio/AmbientSound/ORYNAmbientSoundPanel.h"
#include "Views/Panels/Audio/DualSystemSync/ORYNDualSystemSyncPanel.h"
#include "Views/Panels/Audio/Library/AudioLibraryBar.h"
#include "Views/Panels/Audio/MusicCueSheet/ORYNMusicCueSheet.h"
#include "Views/Panels/Audio/MusicLibrary/ORYNMusicLibraryPanel.h"
#include "Views/Panels/Audio/SoundDesign/ORYNSoundDesignPanel.h"
#include "Views/Panels/Audio/SoundLibrary/ORYNSoundLibraryPanel.h"
#include "Views/Panels/Audio/SyncOffset/ORYNAudioSyncOffsetPanel.h"
#include "Views/Panels/Audio/VoiceoverRecorder/ORYNVoiceoverRecorderPanel.h"
#include "support/MediaFixtures.h"
#include "support/PushedVoiceoverInput.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>

#include <numbers>

using namespace oryn;
using namespace oryn::test;

namespace {

// Shared ground for the tests below. The store stays null until a test assigns it, by open() or
// directly, and context() dereferences it, so that has to happen before the first build().
class LibraryPanels : public StoreTest {
protected:
    // The base set-up runs first, then the symbol theme is installed so that it is in place before
    // a test builds a widget. mkpath succeeds when the folder already exists, so repeated runs
    // write into the same one.
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-floating-panels");
        QDir().mkpath(out);
    }

    // Makes a project of two audio clips, where `a` plays the reference file and `b`, named
    // "Recorder", plays the target. Detection later takes the selected `b` as the one to align and
    // `a`, the clip before it, as the reference. The new store replaces any earlier one, so panels
    // must be built after this call.
    void open(const QString& referencePath, const QString& targetPath)
    {
        Clip a = clip(QStringLiteral("a"), 0, 300, NLEClipType::audio);
        a.assetId = QStringLiteral("ref");
        Clip b = clip(QStringLiteral("b"), 300, 300, NLEClipType::audio);
        b.assetId = QStringLiteral("tgt");
        b.name = QStringLiteral("Recorder");
        Project p = project({timeline(QStringLiteral("T1"), {a, b})});
        // The asset ids have to equal the assetId values given to the clips above, since that is
        // the link from a clip to its file. The order is fixed too: asset 0 is the reference and
        // asset 1 the target, which the dual-system test relies on when it sets their types by
        // index.
        for (const auto& [id, path] :
             {std::pair{QStringLiteral("ref"), referencePath}, std::pair{QStringLiteral("tgt"), targetPath}}) {
            MediaAsset asset;
            asset.id = id;
            asset.filePath = path;
            asset.name = id;
            p.mediaAssets.append(asset);
        }
        store = makeStore(p);
    }

    // Stands in for the application window. The panel gets the real store, but the clock moves
    // only when a test advances it, and status messages and close requests are recorded in the
    // fixture instead of reaching a window.
    PanelContext context(const QString& flag)
    {
        return PanelContext{*store,
                            clock,
                            jobs,
                            flag,
                            [] {},
                            [this] {
                                // Built afresh on each request, so an action sees the values that
                                // `store` and `selected` have at that moment, not those from when
                                // the panel was made.
                                return PanelApplyContext{
                                    *store, selected,
                                    [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                    [this](const QString&) { ++closes; }};
                            },
                            nullptr};
    }

    // Takes the same route as the application: the registry looks up a factory by flag and the
    // result is cast to the expected type. A factory that makes another type gives a null pointer
    // and a recorded failure, but the test goes on, which is why callers follow up with
    // ASSERT_TRUE(panel).
    template <class Panel>
    std::unique_ptr<Panel> build(const QString& flag)
    {
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        EXPECT_TRUE(registry.hasFactory(flag));
        auto* panel = qobject_cast<Panel*>(registry.build(context(flag)));
        EXPECT_NE(panel, nullptr);
        return std::unique_ptr<Panel>(panel);
    }

    // Saves the panel as it looks now at single and double scale, for example music-library-1x.png
    // and music-library-2x.png. The assertion inside ends just this function when the window is
    // not exposed; the calling test carries on.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Layout requests are posted events, so they are delivered by hand before painting. The
        // first render is thrown away: painting can post further requests, and the second delivery
        // settles those before the images are saved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    // Blocks until the offset detection has ended, with or without a match. The state is tested
    // before the loop starts, because a detection that is already over might send no further
    // signal to end it.
    static void waitForDetection(AudioSyncOffsetStore& sync)
    {
        if (!sync.isAutoDetecting())
            return;
        QEventLoop loop;
        // `changed` also fires for other updates, so the handler looks at the state again and
        // leaves the loop only when the detection is over.
        QObject::connect(&sync, &AudioSyncOffsetStore::changed, &loop, [&] {
            if (!sync.isAutoDetecting())
                loop.quit();
        });
        loop.exec();
    }

    // Makes the reference recording: espeak-ng speaks a sentence into a scratch file, then ffmpeg
    // turns it into 48 kHz, 16-bit PCM. apad fills a short take up to 6 s and -t 6 cuts a long
    // one, so the length is 6 s however fast the voice speaks. The && skips the second step when
    // the first one fails.
    QString speech()
    {
        return fixtures.make(QStringLiteral("sync_panel_speech_v1.wav"), [this](const QString& output) {
            const QString words = fixtures.folder() + QStringLiteral("/sync_panel_words.wav");
            return MediaFixtures::run(QStringLiteral("espeak-ng"),
                                      {QStringLiteral("-w"), words,
                                       QStringLiteral("Take two, scene four. Quiet on set please, rolling sound.")})
                && MediaFixtures::ffmpeg({"-i", words, "-af", "aresample=48000,apad=whole_dur=6", "-ar", "48000", "-t",
                                          "6", "-c:a", "pcm_s16le", output});
        });
    }
    // The same speech starting 480 samples later, which at 48 kHz is 480 / 48000 = 10 ms. With
    // all=1 the delay applies to every channel, and -t 6 drops the 10 ms pushed past the end so
    // that both files are equally long. The tests' expected offset of -10 ms comes from here.
    QString delayedSpeech()
    {
        const QString source = speech();
        return fixtures.make(QStringLiteral("sync_panel_speech_d480_v1.wav"), [&](const QString& output) {
            return MediaFixtures::ffmpeg(
                {"-i", source, "-af", "adelay=480S:all=1", "-t", "6", "-c:a", "pcm_s16le", output});
        });
    }

    MediaFixtures fixtures{fixtureCacheDir()};
    QString out;
    // Time for the panels and engines given this clock. It stands still unless a test calls
    // advance, so a countdown passes without real waiting.
    FakeScheduler clock;
    JobRegistry jobs{2};
    std::unique_ptr<EditorStore> store;
    // The clip id handed to a panel's apply action. It matches the second clip that open() makes,
    // so applying a sync offset lands on `b`.
    QString selected = QStringLiteral("b");
    QStringList statuses;
    // Counts how often a panel asked to be closed. Tests expect 1 after an action that finishes
    // the panel's work and 0 where the panel has to stay open.
    int closes = 0;
};

// Walks the whole path: detect, take over the detected value, adjust two channels, apply. The
// target lags the reference by 10 ms, so the offset that lines it up is -10 ms. Up to "Apply" the
// values live in the panel's own store; after it they must be found on the clip as an effect.
TEST_F(LibraryPanels, SyncOffsetDetectsTheSelectedClipAgainstTheOneBeforeAndAppliesItAsOneStep)
{
    open(speech(), delayedSpeech());
    store->setSelectedClipIDs({QStringLiteral("b")});
    auto panel = build<ORYNAudioSyncOffsetPanel>(QStringLiteral("showAudioSyncOffsetPanel"));
    ASSERT_TRUE(panel);
    AudioSyncOffsetStore& sync = panel->syncStore();
    EXPECT_EQ(sync.offsetLabel(), QStringLiteral("+0.0 ms"));
    auto* detect = panel->findChild<QPushButton*>(QStringLiteral("detectOffset"));
    QTest::mouseClick(detect, Qt::LeftButton);
    // The click starts the work in the store, and syncNow brings the widgets up to date at once,
    // so the disabled button can be checked while the detection is still running.
    panel->syncNow();
    EXPECT_TRUE(sync.isAutoDetecting());
    EXPECT_FALSE(detect->isEnabled());
    waitForDetection(sync);
    panel->syncNow();
    ASSERT_TRUE(sync.detectedOffsetMs().has_value()) << sync.detectionFailure().toStdString();
    // One sample at 48 kHz lasts about 0.021 ms, so a tolerance of 0.03 ms allows an error of one
    // sample but not of two (0.042 ms).
    EXPECT_NEAR(*sync.detectedOffsetMs(), -10.0, 0.03);
    EXPECT_GT(sync.detectionConfidence(), 0.9);
    const auto* text = panel->findChild<QLabel*>(QStringLiteral("detectedText"));
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("Detected offset: -10.0 ms ("))) << text->text().toStdString();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("applyDetected")), Qt::LeftButton);
    panel->syncNow();
    EXPECT_NEAR(sync.videoToAudioOffsetMs(), -10.0, 0.03);
    // Channel indices count from 0. These two changes are looked for again in the stored JSON
    // below, as entry 1 with a delay of 12 and entry 3 switched off.
    sync.setChannelDelayMs(1, 12);
    sync.setChannelEnabled(3, false);
    panel->syncNow();
    render(panel.get(), QStringLiteral("audio-sync-offset"));

    // Taken right before the click, so the comparison covers this action alone. Offset and channel
    // settings together must add exactly one entry, which lets a single undo take them back.
    const qsizetype steps = store->undoStack().size();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("applySyncOffset")), Qt::LeftButton);
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    // The timeline is kept in a local so that it stays alive while the clip pointer found in it is
    // used.
    const std::optional<Timeline> t = store->currentTimeline();
    const Clip* b = findClip(*t, QStringLiteral("b"));
    ASSERT_NE(b, nullptr);
    const auto effect = std::find_if(b->details().effects.begin(), b->details().effects.end(),
                                     [](const Effect& e) { return e.type == EffectTypeName::audioSyncOffset; });
    ASSERT_NE(effect, b->details().effects.end());
    EXPECT_NEAR(*effect->parameters.value(QStringLiteral("offsetMs")).asDouble(), -10.0, 0.03);
    // The channel delays are stored as JSON text inside one effect parameter, so they are parsed
    // before the check. There must be four entries, including the channels left at their defaults,
    // because the position in the array tells which channel is meant.
    const auto delays = parseJson(effect->parameters.value(QStringLiteral("channelDelaysJSON")).asString()->toUtf8());
    ASSERT_TRUE(delays && delays->is_array() && delays->size() == 4);
    EXPECT_EQ((*delays)[1]["delayMs"], 12.0);
    EXPECT_EQ((*delays)[3]["isEnabled"], false);
    EXPECT_EQ(closes, 1);
}

// Covers the failure path: with a silent target there is no offset to find, so the panel has to
// show a reason, hide the button that would take over a result, and leave the current offset
// alone.
TEST_F(LibraryPanels, SyncOffsetWithoutAMatchSaysWhyAndOffersNothingToApply)
{
    const QString quiet = fixtures.make(QStringLiteral("sync_panel_silence_v1.wav"), [](const QString& output) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "3", "-c:a", "pcm_s16le", output});
    });
    open(speech(), quiet);
    store->setSelectedClipIDs({QStringLiteral("b")});
    auto panel = build<ORYNAudioSyncOffsetPanel>(QStringLiteral("showAudioSyncOffsetPanel"));
    ASSERT_TRUE(panel);
    AudioSyncOffsetStore& sync = panel->syncStore();
    // A value other than 0 is set first, so that an offset left untouched can be told from one
    // that was reset.
    sync.setVideoToAudioOffsetMs(20);
    // Starts the detection on the store instead of clicking the button. The two files are worked
    // out from the editor store, which is why `b` has to be selected before this point.
    sync.autoDetect(AudioSyncOffsetStore::detectionFiles(*store).first,
                    AudioSyncOffsetStore::detectionFiles(*store).second);
    waitForDetection(sync);
    panel->syncNow();
    EXPECT_FALSE(sync.detectedOffsetMs().has_value());
    const auto* failure = panel->findChild<QLabel*>(QStringLiteral("detectionFailure"));
    // isVisibleTo asks whether the label would show if the panel were shown. Plain isVisible would
    // be false here, as the panel itself has not been shown yet.
    EXPECT_TRUE(failure->isVisibleTo(panel.get()));
    EXPECT_TRUE(failure->text().contains(QStringLiteral("is silent"))) << failure->text().toStdString();
    EXPECT_FALSE(panel->findChild<QPushButton*>(QStringLiteral("applyDetected"))->isVisibleTo(panel.get()));
    EXPECT_EQ(sync.videoToAudioOffsetMs(), 20.0) << "a failed detection changes nothing";
    // Switches the unit so that the saved picture shows the readout in frames together with the
    // failure message.
    sync.setOffsetUnit(SyncOffsetUnit::frames);
    panel->syncNow();
    render(panel.get(), QStringLiteral("audio-sync-offset-no-match"));
}

// Works on the store alone, with no panel. The job registry is declared first, so it is destroyed
// after the store that was given it.
TEST_F(LibraryPanels, SyncOffsetReadoutInEveryUnitAndResetKeepsTheSwitches)
{
    JobRegistry local{1};
    AudioSyncOffsetStore sync(local);
    // Expected readouts, with the sign written for zero as well. The figures correspond to 30
    // frames and 48000 samples a second: 100 ms is 0.1 * 30 = 3.00 frames and 0.1 * 48000 = 4800
    // samples, while 12.34 ms is 592.32 samples and shows as 592. Half a millisecond back is
    // -0.015 frames, which must read -0.01, and -24 samples.
    const struct {
        double ms;
        SyncOffsetUnit unit;
        const char* text;
    } cases[] = {
        {100, SyncOffsetUnit::milliseconds, "+100.0 ms"}, {100, SyncOffsetUnit::frames, "+3.00 fr"},
        {100, SyncOffsetUnit::samples, "+4800 smp"},      {-0.5, SyncOffsetUnit::frames, "-0.01 fr"},
        {-0.5, SyncOffsetUnit::samples, "-24 smp"},       {12.34, SyncOffsetUnit::samples, "+592 smp"},
        {0, SyncOffsetUnit::milliseconds, "+0.0 ms"},
    };
    for (const auto& c : cases) {
        sync.setVideoToAudioOffsetMs(c.ms);
        sync.setOffsetUnit(c.unit);
        EXPECT_EQ(sync.offsetLabel(), QString::fromLatin1(c.text)) << c.ms;
    }
    // NaN compares unequal even to itself, so a stored NaN would fail the next check. The offset
    // has to read as a plain 0.
    sync.setVideoToAudioOffsetMs(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(sync.videoToAudioOffsetMs(), 0.0);
    sync.setVideoToAudioOffsetMs(40);
    sync.setChannelDelayMs(0, 30);
    sync.setChannelEnabled(2, false);
    sync.setDriftPPM(12);
    sync.setEnableDriftCompensation(true);
    // Reset returns the amounts (offset, channel delays, drift) to 0 but leaves the switches as
    // the user set them: channel 2 stays off and drift compensation stays on.
    sync.resetAll();
    EXPECT_EQ(sync.videoToAudioOffsetMs(), 0.0);
    EXPECT_EQ(sync.channelDelays()[0].delayMs, 0.0);
    EXPECT_FALSE(sync.channelDelays()[2].isEnabled);
    EXPECT_EQ(sync.driftPPM(), 0.0);
    EXPECT_TRUE(sync.enableDriftCompensation());
    // 36 characters is the length of a UUID written with hyphens and without braces: 32 hex digits
    // and 4 hyphens.
    EXPECT_EQ(sync.channelDelays()[0].id.size(), 36);
}

// Follows two cues through the sheet, one entered in the form and one saved through the store,
// then through export, deletion and reopening. The exported text is compared with the store's own
// CSV, so the view can't drift from what is exported.
TEST_F(LibraryPanels, CueSheetAddsEditsDeletesAndExportsWhatItShows)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 100)})}));
    auto panel = build<ORYNMusicCueSheet>(QStringLiteral("showMusicCueSheetPanel"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->findChild<QLabel*>(QStringLiteral("cueCount"))->text() == QStringLiteral("0 cues"));
    EXPECT_FALSE(panel->findChild<QLabel*>(QStringLiteral("unlicensedBadge"))->isVisibleTo(panel.get()));
    render(panel.get(), QStringLiteral("music-cue-sheet-empty"));

    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("addCue")), Qt::LeftButton);
    panel->syncNow();
    ASSERT_TRUE(panel->isShowingForm());
    auto* title = panel->findChild<QLineEdit*>(QStringLiteral("cueTitle"));
    // Chosen to strain the CSV writer: a leading equals sign, a comma and a pair of quotes in one
    // title.
    title->setText(QStringLiteral("=Night, \"Drive\""));
    render(panel.get(), QStringLiteral("music-cue-sheet-form"));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("saveCue")), Qt::LeftButton);
    panel->syncNow();
    EXPECT_FALSE(panel->isShowingForm());
    MusicCueSheetStore& cues = panel->cueStore();
    ASSERT_EQ(cues.cues().size(), 1);
    EXPECT_EQ(cues.cues()[0].cueNumber, 1);
    // The form was saved with nothing but a title, and such a cue counts as unlicensed. The badge,
    // hidden on an empty sheet, has to appear with it.
    EXPECT_EQ(cues.unlicensedCount(), 1);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("unlicensedBadge"))->text(), QStringLiteral("1 unlicensed"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("cueCount"))->text(), QStringLiteral("1 cues"));

    // newCue hands out a cue to fill in, and saveCue puts it on the sheet. Its licence type is set
    // to royalty free, so the unlicensed cue remains the first one.
    MusicCue second = cues.newCue();
    second.title = QStringLiteral("Closing Theme");
    second.composer = QStringLiteral("R. Vale");
    second.licenseType = MusicCue::LicenseType::royaltyFree;
    // 3725 s is 62 * 60 + 5, and the export must show it as 62:05, since minutes run on past 60
    // instead of turning into hours.
    second.startTimeSeconds = 3725;
    cues.saveCue(second);
    panel->syncNow();
    render(panel.get(), QStringLiteral("music-cue-sheet"));

    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("exportCSV")), Qt::LeftButton);
    ASSERT_TRUE(panel->isShowingExport());
    const QString shown = panel->findChild<QPlainTextEdit*>(QStringLiteral("csvText"))->toPlainText();
    EXPECT_EQ(shown, cues.exportCSV());
    // The title field is enclosed in quotes because it holds a comma and quotes, the inner quotes
    // are doubled, and an apostrophe stands before the equals sign so that a spreadsheet takes the
    // title as text and not as a formula.
    EXPECT_TRUE(shown.contains(QStringLiteral("1,\"'=Night, \"\"Drive\"\"\",")));
    // The empty field between composer and licence stays in the row as two commas, which keeps the
    // later columns in place.
    EXPECT_TRUE(shown.contains(QStringLiteral("2,Closing Theme,R. Vale,,Royalty Free,Background,62:05,0:00,")));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("copyCSV")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    render(panel.get(), QStringLiteral("music-cue-sheet-export"));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("doneExport")), Qt::LeftButton);
    EXPECT_FALSE(panel->isShowingExport());

    // Row 0 is the unlicensed cue, so with it gone the badge has to hide again although a cue is
    // left.
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("deleteCue0")), Qt::LeftButton);
    panel->syncNow();
    EXPECT_FALSE(panel->findChild<QLabel*>(QStringLiteral("unlicensedBadge"))->isVisibleTo(panel.get()));
    // Destroys the panel and builds a new one on the same editor store. The remaining cue must
    // still be there, so the sheet may not live in the panel alone. `cues` came from the old
    // panel, hence the checks go through the new panel's store.
    panel.reset();
    auto reopened = build<ORYNMusicCueSheet>(QStringLiteral("showMusicCueSheetPanel"));
    ASSERT_EQ(reopened->cueStore().cues().size(), 1);
    EXPECT_EQ(reopened->cueStore().cues()[0].title, QStringLiteral("Closing Theme"));
}

// Sets up a camera file, a separate recording of the same speech 10 ms later, and a second camera
// file that holds just noise. Detection has to pair the first and leave the second unmatched, and
// applying must act on the matched pair alone.
TEST_F(LibraryPanels, DualSystemSyncMatchesTheProjectsRecordingsAndAppliesTheMatchedOnes)
{
    open(speech(), delayedSpeech());
    // Works on a copy of the project from open(), which then goes into a new store. The reference
    // becomes the camera's video and the target the separate sound recording, addressed by their
    // order in open().
    Project p = *store->project();
    p.mediaAssets[0].type = NLEMediaAssetType::video;
    p.mediaAssets[1].type = NLEMediaAssetType::audio;
    Clip shot = clip(QStringLiteral("shot"), 0, 150);
    shot.assetId = QStringLiteral("ref");
    // Replaces the two audio clips with a single shot that uses the camera file. The recording is
    // therefore not in the storyline, and applying the sync has to bring it in as a connected
    // clip.
    p.timelines[0].primaryStoryline = {shot};
    MediaAsset noise;
    noise.id = QStringLiteral("room");
    noise.name = QStringLiteral("Room Tone");
    noise.type = NLEMediaAssetType::video;
    // Brown noise from a fixed seed, so the file holds the same noise whenever it is made. It
    // shares nothing with the speech, so no match may be reported for it.
    noise.filePath = fixtures.make(QStringLiteral("sync_panel_room_v1.wav"), [](const QString& output) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "anoisesrc=d=4:c=brown:seed=4:a=0.1", "-ar", "48000", "-c:a", "pcm_s16le", output});
    });
    p.mediaAssets.append(noise);
    store = makeStore(p);
    auto panel = build<ORYNDualSystemSyncPanel>(QStringLiteral("showDualSystemSyncPanel"));
    ASSERT_TRUE(panel);
    render(panel.get(), QStringLiteral("dual-system-sync-empty"));
    DualSystemSyncStore& sync = panel->syncStore();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("autoDetect")), Qt::LeftButton);
    panel->syncNow();
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("detectProgress"))->isVisibleTo(panel.get()));
    // The same wait as waitForDetection, for this panel's own store type: look first, then loop
    // until a change leaves the store idle.
    if (sync.isAutoDetecting()) {
        QEventLoop loop;
        QObject::connect(&sync, &DualSystemSyncStore::changed, &loop, [&] {
            if (!sync.isAutoDetecting())
                loop.quit();
        });
        loop.exec();
    }
    panel->syncNow();
    ASSERT_EQ(sync.candidates().size(), 2);
    EXPECT_EQ(sync.candidates()[0].status, DualSyncCandidate::SyncStatus::synced);
    // The offset is in seconds here, so the 10 ms lag reads -0.010. The tolerance of 0.0005 s is
    // half a millisecond, or 24 samples at 48 kHz.
    EXPECT_NEAR(sync.candidates()[0].offsetSeconds, -0.010, 0.0005);
    EXPECT_EQ(sync.candidates()[1].status, DualSyncCandidate::SyncStatus::pending);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("matchedCount"))->text(), QStringLiteral("1 matched"));
    // The methods that cannot sync are greyed with their reason; Manual Offset puts
    // the offset set by hand on every pair, shown in the rows.
    auto* picker = panel->findChild<QComboBox*>(QStringLiteral("methodPicker"));
    ASSERT_TRUE(picker);
    auto* items = qobject_cast<QStandardItemModel*>(picker->model());
    ASSERT_TRUE(items);
    // The enum's numeric value is used as the row in the picker, so the rows must keep the order
    // of the enum. A method is enabled exactly when no reason against it is given, and its tooltip
    // is then empty.
    for (const auto& c : EnumTraits<DualSyncMethod>::cases) {
        const std::optional<QString> why = DualSystemSyncStore::unavailableReason(c.value);
        EXPECT_EQ(items->item(int(c.value))->isEnabled(), !why) << c.raw;
        EXPECT_EQ(items->item(int(c.value))->toolTip(), why.value_or(QString())) << c.raw;
    }
    // With the manual method, 0.25 s must show as +0.250s on both pairs, even the one that
    // detection could not match, which raises the count from 1 to 2.
    sync.setSelectedMethod(DualSyncMethod::manual);
    sync.setManualOffsetSeconds(0.25);
    panel->syncNow();
    const QList<QLabel*> offsets = panel->findChildren<QLabel*>(QStringLiteral("candidateOffset"));
    ASSERT_EQ(offsets.size(), 2);
    EXPECT_EQ(offsets[0]->text(), QStringLiteral("+0.250s"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("matchedCount"))->text(), QStringLiteral("2 matched"));
    render(panel.get(), QStringLiteral("dual-system-sync-manual"));
    // Going back to waveform correlation brings back the count of 1 without a new detection, so
    // the manual offset may not overwrite what was detected.
    sync.setSelectedMethod(DualSyncMethod::waveformCorrelation);
    panel->syncNow();
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("matchedCount"))->text(), QStringLiteral("1 matched"));
    // Muting the camera's sound is a setting of the apply step: after the click below the shot in
    // the storyline has to be muted, within the same single undo step.
    sync.setMuteCameraAudio(true);
    panel->syncNow();
    render(panel.get(), QStringLiteral("dual-system-sync"));
    const qsizetype steps = store->undoStack().size();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("applySync")), Qt::LeftButton);
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    const Timeline t = *store->currentTimeline();
    // One clip for two candidates: the pair still pending adds nothing to the timeline.
    ASSERT_EQ(t.connectedClips.size(), 1);
    EXPECT_EQ(t.connectedClips[0].assetId, QStringLiteral("tgt"));
    EXPECT_TRUE(t.primaryStoryline[0].details().audio.muted);
    EXPECT_EQ(closes, 1);
}

/// A microphone the test speaks into.
class TestMicrophone final : public VoiceoverInputSource {
public:
    explicit TestMicrophone(VoiceoverRecordingEngine::Sink delivered)
        : sink(std::move(delivered))
    {
    }
    bool start() override { return true; }
    void stop() override { }
    // Delivers a 300 Hz tone with a peak of 0.2 in blocks of 480 samples, 10 ms each at 48 kHz.
    // speak(2.0) makes 200 blocks, or 96000 samples, all handed over before the call returns, so
    // two seconds of sound take no real waiting. A remainder shorter than a block is dropped.
    void speak(double seconds)
    {
        std::vector<float> block(480);
        for (qint64 b = 0; b < qint64(seconds * 100); ++b) {
            for (int i = 0; i < 480; ++i)
                block[size_t(i)] = float(0.2 * std::sin(2 * std::numbers::pi * 300.0 * double(at++) / 48000.0));
            // The buffer is filled again on the next pass, so the sink has to take what it needs
            // from the samples during the call.
            sink(block.data(), 480);
        }
    }
    VoiceoverRecordingEngine::Sink sink;
    // Position in the tone, in samples. It carries on over blocks and calls, so the wave has no
    // jump where one block meets the next.
    qint64 at = 0;
};

// Runs one take from idle through countdown, recording and encoding to insertion. The fake clock
// drives the countdown and the test microphone supplies the sound, so neither depends on real time
// or on a device.
TEST_F(LibraryPanels, VoiceoverRecorderRecordsAfterTheCountdownAndInsertsTheTake)
{
    auto media = makeTempDir();
    // Set by the opener below when the engine asks for an input, and null until then. It is a
    // borrowed pointer; the microphone itself belongs to whoever holds the unique_ptr that the
    // opener returns.
    TestMicrophone* mic = nullptr;
    auto* engine = new VoiceoverRecordingEngine(
        media->path(), jobs, clock, QList<AudioInput::Device>{{"usb", "USB Microphone"}, {"builtin", "Built-in"}},
        [&mic](const QByteArray&, VoiceoverRecordingEngine::Sink sink) {
            auto made = std::make_unique<TestMicrophone>(std::move(sink));
            // The address is taken before the object is moved into the return value, because
            // `made` is empty afterwards. The return names the base type so that the lambda yields
            // a pointer to the interface.
            mic = made.get();
            return std::unique_ptr<VoiceoverInputSource>(std::move(made));
        });
    QList<std::tuple<QString, qint64, QString>> inserted;
    // The first callback supplies the playhead frame, fixed at 90, and the second records what the
    // panel wants to insert. The checks at the end look for that 90 to see that the frame went
    // from one callback to the other.
    ORYNVoiceoverRecorderPanel panel(engine,
                                     {[] { return qint64(90); },
                                      [&](const QString& path, qint64 frame, const QString& role, double) {
                                          inserted.append({path, frame, role});
                                      }});
    render(&panel, QStringLiteral("voiceover-recorder-idle"));
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("recordButton")), Qt::LeftButton);
    panel.syncNow();
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("countdown"))->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("recordButton"))->isEnabled());
    render(&panel, QStringLiteral("voiceover-recorder-countdown"));
    // Carries the countdown through its three seconds at once. The engine must be recording right
    // after this, without another click.
    clock.advance(3000);
    ASSERT_TRUE(engine->isRecording());
    ASSERT_NE(mic, nullptr);
    mic->speak(2.0);
    panel.syncNow();
    // The fake clock has not moved since the countdown, so the two seconds shown have to come from
    // the amount of sound delivered.
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("clock"))->text(), QStringLiteral("00:02.0"));
    render(&panel, QStringLiteral("voiceover-recorder-recording"));
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("stopButton")), Qt::LeftButton);
    // Stopping hands the take over to encoding, which may still be going on when the click
    // returns. The path of the recording is read after the engine reports that it is done.
    if (engine->isEncoding()) {
        QEventLoop loop;
        QObject::connect(engine, &VoiceoverRecordingEngine::changed, &loop, [&] {
            if (!engine->isEncoding())
                loop.quit();
        });
        loop.exec();
    }
    panel.syncNow();
    ASSERT_FALSE(engine->recordedPath().isEmpty()) << engine->errorMessage().toStdString();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("readyText"))->text(),
              QStringLiteral("Recording ready \u2014 00:02.0"));
    render(&panel, QStringLiteral("voiceover-recorder-ready"));
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("insertTake")), Qt::LeftButton);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(std::get<0>(inserted[0]), engine->recordedPath());
    EXPECT_EQ(std::get<1>(inserted[0]), 90);
    EXPECT_EQ(std::get<2>(inserted[0]), QStringLiteral("narration"));
}

// An engine with an empty device list has nothing to record from. The button has to be off from
// the start and the message has to mention the microphone. The panel's callbacks are left empty,
// as the test never gets as far as inserting.
TEST_F(LibraryPanels, VoiceoverRecorderWithoutAMicrophoneSaysSoAndCannotRecord)
{
    auto media = makeTempDir();
    ORYNVoiceoverRecorderPanel panel(
        new VoiceoverRecordingEngine(media->path(), jobs, clock, QList<AudioInput::Device>{}), {});
    panel.syncNow();
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("recordButton"))->isEnabled());
    EXPECT_TRUE(
        panel.findChild<QLabel*>(QStringLiteral("errorMessage"))->text().contains(QStringLiteral("microphone")));
    render(&panel, QStringLiteral("voiceover-recorder-no-input"));
}

/// The names of a library panel's insert buttons, one a row, sorted.
QStringList insertRowNames(const QWidget& panel)
{
    QStringList names;
    // The search goes through all levels below the panel and takes each button whose name begins
    // with "insert". Names are not made unique, so a row left over from an earlier list shows up
    // as an extra entry and the comparison fails.
    for (const QPushButton* b : panel.findChildren<QPushButton*>())
        if (b->objectName().startsWith(QStringLiteral("insert")))
            names.append(b->objectName());
    names.sort();
    return names;
}

/// The insert buttons of the first `n` rows, sorted as `insertRowNames` sorts.
QStringList insertRowsFor(qsizetype n)
{
    QStringList names;
    for (qsizetype i = 0; i < n; ++i)
        names.append(QStringLiteral("insert%1").arg(i));
    // Sorted as text, so insert10 comes before insert2. That is harmless as long as both lists are
    // sorted the same way, and it makes the comparison independent of the order in which the
    // widgets were created.
    names.sort();
    return names;
}

/// Runs turns of the event loop until the panel shows `want`'s rows (a few turns
/// of batches; 50 is far more than any list here needs).
bool turnsUntilInsertRows(const QWidget& panel, const QStringList& want)
{
    // The rows are compared before each turn, so a list that is already complete costs no turn.
    // The comparison after the loop also covers what the last turn built.
    for (int i = 0; i < 50 && insertRowNames(panel) != want; ++i)
        QCoreApplication::processEvents();
    return insertRowNames(panel) == want;
}

// Rows are built in batches so that opening a long list does not hold up the window. The test
// watches three things: the first batch stays small, turns of the event loop complete the list,
// and a changed filter leaves rows for the new list alone.
TEST_F(LibraryPanels, SoundDesignBuildsItsRowsABatchPerTurnAndARefilterRestartsThem)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 300)})}));
    auto panel = build<ORYNSoundDesignPanel>(QStringLiteral("showSoundDesignPanel"));
    ASSERT_TRUE(panel);
    const auto insertNames = [&] { return insertRowNames(*panel); };
    const auto rowsFor = insertRowsFor;
    const auto turnsUntil = [&](const QStringList& want) { return turnsUntilInsertRows(*panel, want); };
    const qsizetype all = panel->soundStore().filteredItems().size();
    // Ensures that the full list needs more than two batches; with a shorter one the batching
    // checks below would prove little.
    ASSERT_GT(all, 2 * ORYNSoundDesignPanel::kRowsPerTurn);
    EXPECT_LE(insertNames().size(), ORYNSoundDesignPanel::kRowsPerTurn) << "the opening turn builds one batch";
    EXPECT_TRUE(turnsUntil(rowsFor(all))) << insertNames().join(QStringLiteral(", ")).toStdString();

    // A category chosen while the rows are part built replaces them, with no stale rows.
    panel->soundStore().setSelectedCategory(SoundDesignItem::SoundCategory::impact);
    const qsizetype impacts = panel->soundStore().filteredItems().size();
    ASSERT_GT(impacts, 0);
    EXPECT_TRUE(turnsUntil(rowsFor(impacts))) << insertNames().join(QStringLiteral(", ")).toStdString();

    // Clears the category filter, which asks for the full list again. No event loop turn follows,
    // so syncNow itself has to build the rows that are still due.
    panel->soundStore().setSelectedCategory(std::nullopt);
    panel->syncNow();
    EXPECT_EQ(insertNames(), rowsFor(all)) << "syncNow builds every row at once";
}

// The same contract for the music panel, whose first batch must be exactly kRowsPerTurn rows when
// the panel is handed over, before the test has run the event loop.
TEST_F(LibraryPanels, MusicLibraryBuildsItsRowsABatchPerTurnAndAFilterRestartsThem)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 300)})}));
    auto panel = build<ORYNMusicLibraryPanel>(QStringLiteral("showMusicLibraryPanel"));
    ASSERT_TRUE(panel);
    MusicLibraryStore& music = panel->musicStore();
    const auto rows = [&] { return insertRowNames(*panel); };
    const auto rowsFor = insertRowsFor;
    const auto turnsUntil = [&](const QStringList& want) { return turnsUntilInsertRows(*panel, want); };
    const qsizetype all = music.filteredTracks().size();
    ASSERT_GT(all, 2 * ORYNMusicLibraryPanel::kRowsPerTurn);
    EXPECT_EQ(rows(), rowsFor(ORYNMusicLibraryPanel::kRowsPerTurn)) << "the opening turn builds one batch";

    // A genre chosen while the rows are part built replaces them, with no stale rows.
    music.setGenre(MusicLibraryGenre::sfx);
    const qsizetype effects = music.filteredTracks().size();
    ASSERT_GT(effects, 0);
    EXPECT_TRUE(turnsUntil(rowsFor(effects))) << rows().join(QStringLiteral(", ")).toStdString();
    music.setGenre(MusicLibraryGenre::all);
    EXPECT_TRUE(turnsUntil(rowsFor(all))) << rows().join(QStringLiteral(", ")).toStdString();

    // Changes the genre twice with a single turn in between, so the second change comes while work
    // for the first may be under way. After syncNow the rows must be those of the full list, with
    // none left from the short one.
    music.setGenre(MusicLibraryGenre::sfx);
    QCoreApplication::processEvents();
    music.setGenre(MusicLibraryGenre::all);
    panel->syncNow();
    EXPECT_EQ(rows(), rowsFor(all)) << "syncNow builds every row at once";
}

// The four settings made here take different routes: the category picks the rows, the volume goes
// onto the clip's audio, and pitch and reverb become effects on it. All of it has to arrive in one
// undo step, together with an asset whose file exists.
TEST_F(LibraryPanels, SoundDesignInsertsARealFileWithTheVolumePitchAndReverbAsOneStep)
{
    Project p = project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 300)})});
    store = makeStore(p);
    auto panel = build<ORYNSoundDesignPanel>(QStringLiteral("showSoundDesignPanel"));
    ASSERT_TRUE(panel);
    SoundDesignStore& sounds = panel->soundStore();
    sounds.setSelectedCategory(SoundDesignItem::SoundCategory::impact);
    sounds.toggleFavorite(sounds.filteredItems()[1].id);
    sounds.setPitch(3);
    sounds.setVolume(0.5);
    sounds.setReverb(0.4);
    panel->syncNow();
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("reverbSlider"))->isEnabled());
    render(panel.get(), QStringLiteral("sound-design"));
    const qsizetype steps = store->undoStack().size();
    // The number in the button's name is the row in the filtered list, so insert1 is the second
    // sound of the chosen category, not of the whole catalogue.
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("insert1")), Qt::LeftButton);
    // The insertion may be completed after the click has returned. The signal is connected first
    // and the undo stack looked at next: if the step is already there the loop is skipped, since
    // no later signal may come to end it.
    QEventLoop loop;
    QObject::connect(store.get(), &EditorStore::undoStateChanged, &loop, &QEventLoop::quit);
    if (store->undoStack().size() == steps)
        loop.exec();
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    const Timeline t = *store->currentTimeline();
    ASSERT_EQ(t.connectedClips.size(), 1);
    const Clip& sfx = t.connectedClips[0];
    EXPECT_EQ(sfx.name, QStringLiteral("Cinematic Hit"));
    EXPECT_EQ(sfx.details().audio.volume, 0.5);
    EXPECT_TRUE(std::any_of(sfx.details().effects.begin(), sfx.details().effects.end(),
                            [](const Effect& e) { return e.type == EffectTypeName::pitchShift; }));
    const auto room = std::find_if(sfx.details().effects.begin(), sfx.details().effects.end(),
                                   [](const Effect& e) { return e.type == EffectTypeName::audioReverb; });
    ASSERT_NE(room, sfx.details().effects.end());
    // asDouble() yields a pointer, so the value is kept in a local and the pointer is tested for
    // null before the number is read.
    const CodableValue wet = room->parameters.value(QStringLiteral("dryWet"));
    ASSERT_NE(wet.asDouble(), nullptr);
    EXPECT_EQ(*wet.asDouble(), 0.4);
    // Finding the parameter on the clip doesn't show that it is heard. The effect is therefore
    // also given to the audio registry, which has to make a working processor from it.
    EXPECT_TRUE(AudioEffectRegistry::shared().make(*room).processed) << "the mix hears the reverb";
    const auto asset = std::find_if(store->project()->mediaAssets.begin(), store->project()->mediaAssets.end(),
                                    [&](const MediaAsset& a) { return a.id == sfx.assetId; });
    ASSERT_NE(asset, store->project()->mediaAssets.end());
    EXPECT_TRUE(QFileInfo(asset->filePath).isFile()) << "the clip plays a file that exists";
}

// Checks the list while a track plays, then an insertion from a filtered list. Unlike the sound
// design test it also expects the panel to ask to be closed.
TEST_F(LibraryPanels, MusicLibraryInsertsTheTracksRealSoundAtThePlayheadAndCloses)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 300)})}));
    auto panel = build<ORYNMusicLibraryPanel>(QStringLiteral("showMusicLibraryPanel"));
    ASSERT_TRUE(panel);
    MusicLibraryStore& music = panel->musicStore();
    music.togglePlay(music.tracks()[1].id);
    music.toggleFavorite(music.tracks()[2].id);
    panel->syncNow();
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("trackCount"))->text(), QStringLiteral("20 tracks"));
    render(panel.get(), QStringLiteral("music-library"));
    // The second toggle of the same track ends the playback begun for the snapshot, so the
    // insertion starts with nothing playing.
    music.togglePlay(music.tracks()[1].id);
    // After this filter insert0 refers to the first track of the sfx genre, "Whoosh Fast", and no
    // longer to the first one of the catalogue.
    music.setGenre(MusicLibraryGenre::sfx);
    panel->syncNow();
    const qsizetype steps = store->undoStack().size();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("insert0")), Qt::LeftButton);
    QEventLoop loop;
    QObject::connect(store.get(), &EditorStore::undoStateChanged, &loop, &QEventLoop::quit);
    if (store->undoStack().size() == steps)
        loop.exec();
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    const Timeline t = *store->currentTimeline();
    ASSERT_EQ(t.connectedClips.size(), 1);
    EXPECT_EQ(t.connectedClips[0].name, QStringLiteral("Whoosh Fast"));
    const auto asset = std::find_if(store->project()->mediaAssets.begin(), store->project()->mediaAssets.end(),
                                    [&](const MediaAsset& a) { return a.id == t.connectedClips[0].assetId; });
    ASSERT_NE(asset, store->project()->mediaAssets.end());
    EXPECT_TRUE(QFileInfo(asset->filePath).isFile());
    EXPECT_EQ(closes, 1);
}

// Adding from the sound library has to do two things: put a clip with an existing file on the
// timeline as one undo step, and tell the user in the panel's status which sound was added.
TEST_F(LibraryPanels, SoundLibraryAddsTheSoundToTheTimelineAsARealFile)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 300)})}));
    auto panel = build<ORYNSoundLibraryPanel>(QStringLiteral("showSoundLibraryPanel"));
    ASSERT_TRUE(panel);
    SoundLibraryStore& library = panel->libraryStore();
    library.toggleFavorite(QStringLiteral("2"));
    panel->syncNow();
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("soundCount"))->text(), QStringLiteral("10 sounds"));
    render(panel.get(), QStringLiteral("sound-library"));
    const qsizetype steps = store->undoStack().size();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("add7")), Qt::LeftButton);
    QEventLoop loop;
    QObject::connect(store.get(), &EditorStore::undoStateChanged, &loop, &QEventLoop::quit);
    if (store->undoStack().size() == steps)
        loop.exec();
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    // Read after the wait, when the sound is on the timeline, because the status reports a
    // finished addition.
    panel->syncNow();
    EXPECT_EQ(library.status(), QStringLiteral("Added \"Door Knock\" to timeline"));
    const Timeline t = *store->currentTimeline();
    ASSERT_EQ(t.connectedClips.size(), 1);
    const auto asset = std::find_if(store->project()->mediaAssets.begin(), store->project()->mediaAssets.end(),
                                    [&](const MediaAsset& a) { return a.id == t.connectedClips[0].assetId; });
    ASSERT_NE(asset, store->project()->mediaAssets.end());
    EXPECT_TRUE(QFileInfo(asset->filePath).isFile());
}

// Covers the controls around the layer stack without inserting anything. An empty stack shows its
// placeholder and keeps "insert" off; the picker adds a layer or, on Cancel, leaves the stack as
// it was.
TEST_F(LibraryPanels, AmbientSoundBuildsTheStackFromThePickerAndShowsItsValues)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 300)})}));
    auto panel = build<ORYNAmbientSoundPanel>(QStringLiteral("showAmbientSoundPanel"));
    ASSERT_TRUE(panel);
    AmbientSoundStore& ambience = panel->ambientStore();
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("emptyState"))->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->findChild<QPushButton*>(QStringLiteral("insert"))->isEnabled());
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("masterValue"))->text(), QStringLiteral("70%"));
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("roomToneSeconds"))->isVisibleTo(panel.get()));
    render(panel.get(), QStringLiteral("ambient-sound-empty"));

    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("addLayer")), Qt::LeftButton);
    ASSERT_NE(panel->presetPicker(), nullptr);
    // The pattern asks for digits after "preset", so the presetCancel button in the same picker is
    // not counted.
    EXPECT_EQ(
        panel->presetPicker()->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^preset\\d+$"))).size(),
        11);
    render(panel.get(), QStringLiteral("ambient-sound-picker"));
    QTest::mouseClick(panel->presetPicker()->findChild<QPushButton*>(QStringLiteral("presetCancel")), Qt::LeftButton);
    EXPECT_FALSE(panel->isPresetPickerShown());
    EXPECT_TRUE(ambience.layers().isEmpty()) << "Cancel adds nothing";
    panel->setPresetPickerShown(true);
    // preset4 has to stand for light rain, so the test depends on the order of the presets in the
    // picker. Choosing one also closes the picker.
    QTest::mouseClick(panel->presetPicker()->findChild<QPushButton*>(QStringLiteral("preset4")), Qt::LeftButton);
    EXPECT_FALSE(panel->isPresetPickerShown());
    ASSERT_EQ(ambience.layers().size(), 1);
    EXPECT_EQ(ambience.layers()[0].preset, AmbientPreset::rainLight);
    ambience.addLayer(AmbientPreset::cafeChatter);
    // Layers are changed by id, looked up by position: 0 is the rain chosen in the picker, 1 the
    // café just added. The open row below has to show the pan of the latter, so the layer added
    // last is the selected one.
    ambience.setLayerPan(ambience.layers()[1].id, -0.5);
    ambience.setLayerEnabled(ambience.layers()[0].id, false);
    // 0.456 is 45.6 percent, and the label must round it to 46% instead of cutting it to 45%.
    ambience.setMasterVolume(0.456);
    ambience.setRoomToneEnabled(true);
    panel->syncNow();
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("masterValue"))->text(), QStringLiteral("46%"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("layerPanValue"))->text(), QStringLiteral("L50"));
    EXPECT_EQ(panel->findChildren<QWidget*>(QStringLiteral("layerWaveform")).size(), 1)
        << "only the selected row opens";
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("roomToneSeconds"))->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->findChild<QPushButton*>(QStringLiteral("insert"))->isEnabled());
    render(panel.get(), QStringLiteral("ambient-sound-layers"));
    // The letter follows the sign and the number is the rounded percentage, so a pan of -0.004
    // reads L0 and 0.004 reads R0. "C" is kept for a pan of exactly 0.
    for (const auto& [pan, text] : {std::pair{0.0, "C"}, {-0.004, "L0"}, {0.004, "R0"}, {0.3, "R30"}})
        EXPECT_EQ(AmbientLayerRow::panText(pan), QString::fromLatin1(text)) << pan;
}

// Three layers go in and two come out: the stack is rendered to one file, and the settings of the
// enabled layers are kept on the clip as a text recipe. The clip has to start at the playhead,
// here frame 60.
TEST_F(LibraryPanels, AmbientSoundInsertsTheRenderedStackAsARealFileInOneStep)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 300)})}));
    store->seek(60);
    auto panel = build<ORYNAmbientSoundPanel>(QStringLiteral("showAmbientSoundPanel"));
    ASSERT_TRUE(panel);
    AmbientSoundStore& ambience = panel->ambientStore();
    ambience.addLayer(AmbientPreset::rainLight);
    ambience.addLayer(AmbientPreset::gentleWind);
    ambience.addLayer(AmbientPreset::cityTraffic);
    ambience.setLayerEnabled(ambience.layers()[2].id, false);
    ambience.setLayerPan(ambience.layers()[1].id, 0.25);
    panel->syncNow();
    const qsizetype steps = store->undoStack().size();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("insert")), Qt::LeftButton);
    // The mix is made in the background, so the panel's store is still busy right after the click.
    // A second request in that state must be dropped without calling its callback, which would
    // otherwise report a failure.
    EXPECT_TRUE(ambience.isMakingMix());
    ambience.makeMix(5, [](const QString&) { ADD_FAILURE() << "a second mix while one is made"; });
    QEventLoop loop;
    QObject::connect(store.get(), &EditorStore::undoStateChanged, &loop, &QEventLoop::quit);
    if (store->undoStack().size() == steps)
        loop.exec();
    ASSERT_EQ(store->undoStack().size(), steps + 1) << "one undo step";
    EXPECT_FALSE(ambience.isMakingMix());
    const Timeline t = *store->currentTimeline();
    ASSERT_EQ(t.connectedClips.size(), 1);
    const Clip& ambient = t.connectedClips[0];
    EXPECT_EQ(ambient.timelineStartFrame, 60);
    // The ambience fills the timeline from the playhead to its end: with a timeline of 300 frames
    // that would be 300 - 60 = 240.
    EXPECT_EQ(ambient.durationFrames, t.durationFrames - 60);
    const auto asset = std::find_if(store->project()->mediaAssets.begin(), store->project()->mediaAssets.end(),
                                    [&](const MediaAsset& a) { return a.id == ambient.assetId; });
    ASSERT_NE(asset, store->project()->mediaAssets.end()) << "the clip names an asset of the project";
    ASSERT_TRUE(QFileInfo(asset->filePath).isFile()) << "whose file exists";
    const auto recipe = std::find_if(ambient.details().effects.begin(), ambient.details().effects.end(),
                                     [](const Effect& e) { return e.type == EffectTypeName::ambientSound; });
    ASSERT_NE(recipe, ambient.details().effects.end());
    const CodableValue stored = recipe->parameters.value(QStringLiteral("recipe"));
    // asString() yields a pointer as well. If the value is not text, an empty string takes its
    // place, so the check fails with a message instead of reading through null.
    const QString kept = stored.asString() ? *stored.asString() : QString();
    EXPECT_TRUE(kept.contains(QStringLiteral("\"pan\":0.25"))) << kept.toStdString();
    EXPECT_FALSE(kept.contains(QStringLiteral("City Traffic"))) << "a layer switched off stays out";
    EXPECT_EQ(closes, 1);
}

// "Record…" is enabled only with an input; it records the room-tone length through
// the recording engine and the take becomes a "Room Tone" clip at the playhead in
// one step, the panel staying open; while the take runs the button stops it.
TEST_F(LibraryPanels, AmbientSoundRecordsRoomToneForItsLengthAndInsertsIt)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 300)})}));
    // The playhead is where the finished take has to land, and frame 45 is looked for on the clip
    // at the end.
    store->seek(45);
    auto panel = build<ORYNAmbientSoundPanel>(QStringLiteral("showAmbientSoundPanel"));
    ASSERT_TRUE(panel);
    AmbientSoundStore& ambience = panel->ambientStore();
    ambience.setRoomToneEnabled(true);
    auto media = makeTempDir();
    // A machine without an input: the button is off and says why.
    ambience.setRoomToneRecorder(new VoiceoverRecordingEngine(media->path(), jobs, clock, QList<AudioInput::Device>{}));
    panel->syncNow();
    // Looked up once and used to the end, though the recorder behind it is replaced below. The
    // panel therefore has to keep this button and update it, not build a new one.
    auto* record = panel->findChild<QPushButton*>(QStringLiteral("recordRoomTone"));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isEnabled());
    EXPECT_TRUE(record->toolTip().contains(QStringLiteral("microphone"))) << record->toolTip().toStdString();

    // Filled in through the opener when the engine opens its input. It must be set as soon as the
    // button is clicked: the clock is not advanced in this test, so room tone starts without a
    // countdown.
    PushedVoiceoverInput* mic = nullptr;
    ambience.setRoomToneRecorder(new VoiceoverRecordingEngine(media->path(), jobs, clock,
                                                              QList<AudioInput::Device>{{"usb", "USB Microphone"}},
                                                              PushedVoiceoverInput::opener(&mic)));
    // The requested length in seconds. The test delivers 1.0 + 1.5 = 2.5 s of sound, more than
    // asked for, and the file must still be 2.0 s long.
    ambience.setRoomToneDurationSeconds(2);
    panel->syncNow();
    ASSERT_TRUE(record->isEnabled());
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_NE(mic, nullptr);
    mic->push(1.0, -55);
    panel->syncNow();
    EXPECT_EQ(record->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("roomToneSeconds"))->isEnabled());
    render(panel.get(), QStringLiteral("ambient-sound-room-tone-recording"));
    // Counted before the second push and not before a click, because reaching the length ends the
    // take and inserts it with no further action by the user.
    const qsizetype steps = store->undoStack().size();
    mic->push(1.5, -55);
    QEventLoop loop;
    QObject::connect(store.get(), &EditorStore::undoStateChanged, &loop, &QEventLoop::quit);
    if (store->undoStack().size() == steps)
        loop.exec();
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Insert Room Tone"));
    // A copy of the clip, so it stays valid after the timeline it was read from is gone.
    const Clip tone = store->currentTimeline()->connectedClips.last();
    EXPECT_EQ(tone.name, QStringLiteral("Room Tone"));
    EXPECT_EQ(tone.timelineStartFrame, 45);
    ASSERT_TRUE(tone.assetId);
    const QString file = store->mediaAssetDict()[*tone.assetId].filePath;
    // Measures the file itself and not the clip, with 1 ms of tolerance, to show that the surplus
    // half second was cut from the recording.
    EXPECT_NEAR(MediaFixtures::ffprobe(file, QStringLiteral("format=duration")).toDouble(), 2.0, 0.001);
    EXPECT_EQ(closes, 0) << "the panel stays open";
    panel->syncNow();
    EXPECT_EQ(record->text(), QStringLiteral("Record…"));
}

// The user's library beside the catalogue: "Add Folder…" indexes the folder with
// progress and Cancel in the panel's strip, the tagged file is listed with its own
// title, and Insert places the file where it lies (never copied).
TEST_F(LibraryPanels, MusicLibraryIndexesTheUsersFolderAndInsertsItsFilesWhereTheyLie)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("v"), 0, 300)})}));
    auto dir = makeTempDir();
    const QString folder = dir->path() + QStringLiteral("/My Music");
    QDir().mkpath(folder);
    const QString song = folder + QStringLiteral("/harbour.mp3");
    // The title tag differs from the file name, so finding "Harbour Lights" in the list shows that
    // the title was read from the file's tags.
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "sine=f=220:d=2", "-metadata", "title=Harbour Lights",
                                       "-metadata", "genre=Folk", "-metadata", "TBPM=84", "-c:a", "libmp3lame",
                                       "-id3v2_version", "3", song}));
    // Settings, index and cache all lie in the temporary folder, so a run neither reads nor
    // changes the library of the person running it.
    UserDefaults defaults(dir->path() + QStringLiteral("/defaults.ini"));
    // Both panels' stores below are given the address of this library. It is declared before the
    // panels, so it is destroyed after them.
    AudioLibraryStore library(defaults, dir->path() + QStringLiteral("/audio-library.json"), jobs);

    auto* music = new MusicLibraryStore(jobs, clock, dir->path() + QStringLiteral("/cache"));
    music->setLibrary(&library);
    ORYNMusicLibraryPanel own(music, {});
    ASSERT_NE(own.libraryBar(), nullptr);
    // Replaces the folder dialog with a function that answers at once with the prepared folder, so
    // the click on "Add Folder…" goes straight on to indexing.
    own.libraryBar()->setFolderChooser([&](std::function<void(const QString&)> chosen) { chosen(folder); });
    own.syncNow();
    EXPECT_EQ(own.findChild<QLabel*>(QStringLiteral("librarySummary"))->text(),
              QStringLiteral("Your library: add a folder of music or sounds"));
    QTest::mouseClick(own.findChild<QPushButton*>(QStringLiteral("addLibraryFolder")), Qt::LeftButton);
    // The strip is brought up to date through its own syncNow, so that the progress can be checked
    // while the indexing is still under way.
    own.libraryBar()->syncNow();
    EXPECT_TRUE(library.isIndexing());
    EXPECT_TRUE(own.findChild<QWidget*>(QStringLiteral("libraryProgress"))->isVisibleTo(&own));
    // The limit is 600000 ms, ten minutes, but the wait ends as soon as the library is idle. It
    // also keeps the event loop running meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !library.isIndexing(); }, 600'000));
    own.syncNow();
    own.libraryBar()->syncNow();
    EXPECT_FALSE(own.findChild<QWidget*>(QStringLiteral("libraryProgress"))->isVisibleTo(&own));
    EXPECT_EQ(own.findChild<QLabel*>(QStringLiteral("librarySummary"))->text(),
              QStringLiteral("Your library: 1 folder, 1 file"));
    EXPECT_EQ(own.findChild<QLabel*>(QStringLiteral("libraryStatus"))->text(), QStringLiteral("1 file indexed."));
    // The 20 tracks of the catalogue and the one indexed file are counted together.
    EXPECT_EQ(own.findChild<QLabel*>(QStringLiteral("trackCount"))->text(), QStringLiteral("21 tracks"));
    music->setSearchText(QStringLiteral("harbour"));
    own.syncNow();
    render(&own, QStringLiteral("music-library-user-files"));
    const QList<QLabel*> labels = own.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == QStringLiteral("Harbour Lights"); }));

    // The window's panel inserts the library's file itself.
    auto panel = build<ORYNMusicLibraryPanel>(QStringLiteral("showMusicLibraryPanel"));
    ASSERT_TRUE(panel);
    // The panel from the registry is given the same library, and the search leaves the user's file
    // as the first row, which makes insert0 its button.
    panel->musicStore().setLibrary(&library);
    panel->musicStore().setSearchText(QStringLiteral("harbour"));
    panel->syncNow();
    // No wait follows this click: the user's file already exists on disk, so the undo step must be
    // there when the click returns.
    const qsizetype steps = store->undoStack().size();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("insert0")), Qt::LeftButton);
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    const Timeline t = *store->currentTimeline();
    const Clip placed = t.connectedClips.last();
    EXPECT_EQ(placed.name, QStringLiteral("Harbour Lights"));
    ASSERT_TRUE(placed.assetId);
    // The asset has to point at the original file, not at a copy. canonicalFilePath resolves
    // symbolic links, so the comparison also holds when the temporary folder is reached through
    // one.
    EXPECT_EQ(store->mediaAssetDict()[*placed.assetId].filePath, QFileInfo(song).canonicalFilePath());

    // The sound library shows the same library's strip.
    auto sounds = build<ORYNSoundLibraryPanel>(QStringLiteral("showSoundLibraryPanel"));
    ASSERT_TRUE(sounds);
    EXPECT_NE(sounds->libraryBar(), nullptr);
}

} // namespace
