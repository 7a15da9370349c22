/*
 * Drives the audio panels against real stores, with short generated tones as their sound, and
 * checks what the panels measure, display and hand on. File measurements run in the background, so
 * a test starts one, waits on the store's changed signal until it is no longer busy, and calls
 * syncNow() before reading widgets. The live meters work differently: sound is pushed into a tap
 * and a fake clock is advanced by one tick to make the panel's store read it. Results leave the
 * normalizer and gain staging panels through callbacks, which the tests capture. Most tests also
 * save pictures of the panel for the UI gallery.
 */
#include "Core/Store/StoreFixtures.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/AudioMeterStore.h"
#include "Core/Store/Audio/AudioNormalizerStore.h"
#include "Core/Store/Audio/BeatGridStore.h"
#include "Core/Store/Audio/GainStagingStore.h"
#include "Core/Store/Audio/PhaseMeterStore.h"
#include "Core/Store/Audio/SpectrogramStore.h"
#include "Core/Store/Audio/TempoMapStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Audio/BeatGrid/ORYNBeatGridPanel.h"
#include "Views/Panels/Audio/GainStaging/ORYNGainStagingPanel.h"
#include "Views/Panels/Audio/Meter/ORYNAudioMeterPanel.h"
#include "Views/Panels/Audio/Normalizer/ORYNAudioNormalizerPanel.h"
#include "Views/Panels/Audio/PhaseMeter/ORYNAudioPhaseMeter.h"
#include "Views/Panels/Audio/Spectrogram/ORYNAudioSpectrogramPanel.h"
#include "Views/Panels/Audio/TempoMap/ORYNTempoMapPanel.h"
#include "support/MediaFixtures.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <vector>

using namespace oryn;
using namespace oryn::test;

namespace {

// Built on first use and then shared by all tests in this program, so the cache directory is not
// asked for before a test needs media.
MediaFixtures& fixtures()
{
    static MediaFixtures instance(fixtureCacheDir());
    return instance;
}

// A "|" in the expression separates the channels, so an expression without one makes a mono file.
// Where a tag is used twice here, the expression and length are the same both times.
QString tone(const char* tag, const char* expression, double seconds = 4)
{
    return fixtures().expressionWav(QString::fromLatin1(tag), QString::fromLatin1(expression), seconds);
}

// Pushes a file's sound into the tap as if it were being played, but all at once: no clock moves
// here. A meter shows it only after the test advances its clock by a tick.
void play(AudioMeterTap& tap, const QString& path, qint64 maxFrames)
{
    auto reader = AudioPcmReader::open(path);
    ASSERT_TRUE(reader.has_value());
    const int rate = (*reader)->sampleRate();
    qint64 played = 0;
    std::vector<float> interleaved;
    (void)(*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        const int channels = int(planes.size());
        // Cuts the last block to what is still wanted, so exactly maxFrames samples per channel
        // are written when the file is long enough, whatever block size the reader uses.
        const size_t frames = std::min<size_t>(planes.front().size(), size_t(maxFrames - played));
        interleaved.resize(frames * size_t(channels));
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                interleaved[f * size_t(channels) + size_t(c)] = planes[c][f];
        // The reader delivers one plane per channel, the tap takes them interleaved: channel c of
        // frame f lands at f * channels + c, so in stereo the right sample of frame 10 is at index
        // 21.
        tap.write(interleaved.data(), qint64(frames), channels, rate);
        played += qint64(frames);
        // Returning false ends the read once enough has been played, so the rest of a longer file
        // is not decoded.
        return played < maxFrames;
    });
}

MediaAsset asset(const QString& id, const QString& name, const QString& path)
{
    MediaAsset a;
    a.id = id;
    a.name = name;
    a.filePath = path;
    a.frameRate = 30;
    return a;
}

// The store stays null until a test calls openProject() or builds its own. The audio meter and
// tempo map panels take no store, so their tests skip that step.
class AudioPanelsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }
    // Lays three clips end to end, frames 0–120, 120–210 and 210–270, and registers four assets.
    // The two sets differ deliberately: the normalizer lists files and finds four, gain staging
    // lists clips and finds three.
    void openProject()
    {
        Clip music = clip(QStringLiteral("music"), 0, 120, NLEClipType::audio);
        music.name = QStringLiteral("Score — Main Theme");
        music.assetId = QStringLiteral("music");
        Clip voice = clip(QStringLiteral("voice"), 120, 90, NLEClipType::audio);
        voice.name = QStringLiteral("Interview Take 3");
        voice.assetId = QStringLiteral("voice");
        voice.editDetails().subrole = QStringLiteral("Dialogue");
        Clip room = clip(QStringLiteral("room"), 210, 60, NLEClipType::audio);
        room.name = QStringLiteral("Room Tone");
        // No asset has this id, so the clip has no file to measure. Gain staging must still list
        // it, and hand it on with a gain of 0.
        room.assetId = QStringLiteral("missing");
        Project p = project({timeline(QStringLiteral("T1"), {music, voice, room})});
        p.mediaAssets = {
            asset(QStringLiteral("music"), QStringLiteral("Score — Main Theme"),
                  tone("panel_chord",
                       "0.3*sin(2*PI*220*t)+0.2*sin(2*PI*660*t)+0.05*sin(2*PI*5000*t)*sin(2*PI*0.5*t)|"
                       "0.3*sin(2*PI*220*t+0.4)+0.2*sin(2*PI*880*t)")),
            asset(QStringLiteral("voice"), QStringLiteral("Interview Take 3"),
                  tone("panel_quiet", "0.02*sin(2*PI*300*t)*(1+sin(2*PI*3*t))|0.02*sin(2*PI*300*t)*(1+sin(2*PI*3*t))")),
            asset(QStringLiteral("loud"), QStringLiteral("Trailer Hit"),
                  tone("panel_loud", "0.99*sin(2*PI*120*t)|0.99*sin(2*PI*120*t)")),
            asset(QStringLiteral("still"), QStringLiteral("Poster Still"), fixtures().stillJpeg()),
        };
        store = makeStore(p);
    }
    // Also leaves the panel shown, which some tests rely on afterwards. The ASSERT returns from
    // this helper only, so a window that never appears fails the test without ending it.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    template <class Store>
    void waitWhile(Store& s, const std::function<bool()>& busy)
    {
        // Each wait runs the event loop, through which background results arrive. The signal may
        // come many times before the work is done, so busy() is asked again after each one. If the
        // work has already finished, nothing is waited for.
        QSignalSpy changed(&s, &Store::changed);
        while (busy())
            ASSERT_TRUE(changed.wait(600'000));
    }

    QString out;
    std::unique_ptr<EditorStore> store;
};

// One button goes through the whole cycle, its meaning set by the store's state: pressed without a
// clip it does nothing, with a clip it starts, while running it reads Cancel, with a result it
// reads Stop, and pressing that clears the bands and returns to Analyze.
TEST_F(AudioPanelsTest, SpectrogramOfTheSelectedClip)
{
    openProject();
    ORYNAudioSpectrogramPanel panel(*store);
    auto* button = panel.findChild<QPushButton*>(QStringLiteral("analyzeButton"));
    panel.pressButton(); // nothing selected: nothing happens
    EXPECT_FALSE(panel.spectroStore().isAnalyzing());
    store->setSelectedClipIDs({QStringLiteral("music")});
    panel.pressButton();
    panel.syncNow();
    EXPECT_EQ(button->text(), QStringLiteral("Cancel"));
    waitWhile(panel.spectroStore(), [&] { return panel.spectroStore().isAnalyzing(); });
    panel.syncNow();
    EXPECT_EQ(button->text(), QStringLiteral("Stop"));
    render(&panel, QStringLiteral("audio-spectrogram"));
    panel.spectroStore().setColorMap(SpectrogramStore::SpectroColorMap::turbo);
    panel.syncNow();
    // Saved directly rather than through render(), since the panel is already on screen and only
    // the colours have changed.
    EXPECT_TRUE(
        WidgetSnapshot::savePng(&panel, out + QStringLiteral("/audio-spectrogram-turbo-2x.png"), 2.0, Qt::black));
    panel.pressButton();
    panel.syncNow();
    EXPECT_EQ(button->text(), QStringLiteral("Analyze"));
    EXPECT_TRUE(panel.spectroStore().bands().isEmpty());
}

TEST_F(AudioPanelsTest, NormalizerMeasuresEveryFileAndHandsOnTheTickedRows)
{
    openProject();
    QList<ClipLoudnessResult> handed;
    // The callback stands in for whoever receives the rows, and copies them so they can be checked
    // after apply() returns.
    ORYNAudioNormalizerPanel panel(*store, [&](const QList<ClipLoudnessResult>& rows) { handed = rows; });
    render(&panel, QStringLiteral("audio-normalizer-empty"));
    panel.analyzeAll();
    panel.syncNow();
    waitWhile(panel.normStore(), [&] { return panel.normStore().isAnalyzing(); });
    panel.syncNow();
    // One row per media file, not per clip: the loud file and the still are in no clip and are
    // listed all the same.
    ASSERT_EQ(panel.normStore().results().size(), 4);
    render(&panel, QStringLiteral("audio-normalizer"));
    panel.apply();
    // The still has no sound: shown as not measured and never handed on.
    ASSERT_EQ(handed.size(), 3);
    for (const ClipLoudnessResult& row : handed)
        EXPECT_NE(row.clipName, QStringLiteral("Poster Still"));
}

TEST_F(AudioPanelsTest, ANormalizerRowHeldByThePeakLimitSaysSoAndHowFarItEndsFromTheTarget)
{
    // A quiet tone with near full-scale clicks: about −35 LUFS with a −1.9 dBTP peak,
    // so −14 LUFS would need some 21 dB but the −1 dBTP limit allows under 1 dB.
    Clip peaky = clip(QStringLiteral("peaky"), 0, 90, NLEClipType::audio);
    peaky.assetId = QStringLiteral("peaky");
    Clip quiet = clip(QStringLiteral("quiet"), 90, 90, NLEClipType::audio);
    quiet.assetId = QStringLiteral("quiet");
    Project p = project({timeline(QStringLiteral("T1"), {peaky, quiet})});
    // The clicky tone adds 0.8 to one sample in every 12000: too rare to raise the loudness much,
    // but enough to put the peak at 20·log10(0.8), about −1.9 dB. That combination is what makes
    // the peak limit, not the loudness, decide the gain.
    p.mediaAssets = {
        asset(QStringLiteral("peaky"), QStringLiteral("A Clicky Room"),
              tone("norm_peaky", "0.02*sin(2*PI*440*t)+0.8*eq(mod(n,12000),0)", 3)),
        asset(QStringLiteral("quiet"), QStringLiteral("B Quiet Voice"),
              tone("panel_quiet", "0.02*sin(2*PI*300*t)*(1+sin(2*PI*3*t))|0.02*sin(2*PI*300*t)*(1+sin(2*PI*3*t))")),
    };
    store = makeStore(p);
    ORYNAudioNormalizerPanel panel(*store, [](const QList<ClipLoudnessResult>&) {});
    panel.analyzeAll();
    waitWhile(panel.normStore(), [&] { return panel.normStore().isAnalyzing(); });
    panel.syncNow();
    const QList<ClipLoudnessResult>& rows = panel.normStore().results();
    // Row 0 is taken to be the clicky file. The A and B prefixes match the order in the asset
    // list, so sorting by name gives the same rows, and the name check below stops the test if
    // that ever changes.
    ASSERT_EQ(rows.size(), 2);
    const ClipLoudnessResult& held = rows[0];
    ASSERT_EQ(held.clipName, QStringLiteral("A Clicky Room"));
    EXPECT_EQ(held.status, ClipLoudnessResult::NormStatus::peakLimited);
    EXPECT_TRUE(held.peakCapped);
    EXPECT_LT(held.requiredGainAdjustmentDB, 2.0);
    EXPECT_NEAR(held.measuredTPeak + held.requiredGainAdjustmentDB, -1.0, 1e-6) << "the gain stops at the limit";
    // In numbers: about −35 LUFS plus 0.9 dB of allowed gain ends near −34, some 20 LU below −14.
    // The value is negative when the file ends too quiet.
    EXPECT_LT(held.endsFromTargetLU, -15.0);
    EXPECT_NEAR(held.endsFromTargetLU, held.measuredLUFS + held.requiredGainAdjustmentDB - held.targetLUFS, 1e-9);
    // This tone peaks at 0.04, about −28 dBFS, so it has some 27 dB of room below the −1 dB limit
    // and can reach the target without being held.
    EXPECT_EQ(rows[1].status, ClipLoudnessResult::NormStatus::needsBoost) << "a quiet file with room stays a boost";
    EXPECT_FALSE(rows[1].peakCapped);

    const QList<QLabel*> notes = panel.findChildren<QLabel*>(QStringLiteral("peakNote"));
    ASSERT_EQ(notes.size(), 1) << "only the held row carries the note";
    // The sign is turned around because the text already says "below": −20.1 LU has to read "ends
    // 20.1 LU below".
    EXPECT_EQ(notes.first()->text(),
              QStringLiteral("Held by the true-peak limit: ends %1 LU below the -14.0 LUFS target")
                  .arg(-held.endsFromTargetLU, 0, 'f', 1));
    render(&panel, QStringLiteral("audio-normalizer-peak-held"));
}

TEST_F(AudioPanelsTest, GainStagingMeasuresTheStorylineWhenShown)
{
    openProject();
    QMap<QString, double> handed;
    ORYNGainStagingPanel panel(*store, [&](const QMap<QString, double>& gains) { handed = gains; });
    // Showing the panel is what starts the measurement; the test never asks for one. The wait
    // below therefore depends on this call.
    panel.show();
    panel.syncNow();
    waitWhile(panel.gainStore(), [&] { return panel.gainStore().isAnalyzing(); });
    ASSERT_EQ(panel.gainStore().tracks().size(), 3);
    // The voice is raised through the selection and the music set by hand, so both ways of
    // changing a gain are in place when the gains are handed on.
    panel.gainStore().setSelected(QStringLiteral("voice"), true);
    panel.gainStore().normalizeSelected(-16);
    panel.gainStore().setGain(QStringLiteral("music"), 8);
    panel.syncNow();
    render(&panel, QStringLiteral("audio-gain-staging"));
    panel.applyToTimeline();
    // All three clips are handed on, not just the two that were changed.
    EXPECT_EQ(handed.size(), 3);
    EXPECT_EQ(handed.value(QStringLiteral("music")), 8.0);
    EXPECT_EQ(handed.value(QStringLiteral("room")), 0.0); // not measured: no gain
}

// A storyline without a clip to stage says so instead of showing an empty list; the
// Cancel belongs to the measuring state only.
TEST_F(AudioPanelsTest, GainStagingSaysWhenNothingHasSoundToStage)
{
    store = makeStore(project({timeline(QStringLiteral("T1"), {})}));
    ORYNGainStagingPanel panel(*store, [](const QMap<QString, double>&) {});
    panel.show();
    panel.syncNow();
    waitWhile(panel.gainStore(), [&] { return panel.gainStore().isAnalyzing(); });
    panel.syncNow();
    ASSERT_TRUE(panel.gainStore().tracks().isEmpty());
    // The panel swaps its states as pages of one stack, so the current page's object name tells
    // which state is showing.
    auto* content = panel.findChild<QStackedWidget*>();
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->currentWidget(), nullptr);
    EXPECT_EQ(content->currentWidget()->objectName(), QStringLiteral("panelEmptyState"));
    EXPECT_TRUE(content->currentWidget()->isVisible());
    render(&panel, QStringLiteral("audio-gain-staging-empty"));
    QPushButton* cancel = nullptr;
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        if (button->objectName() == QStringLiteral("cancelButton"))
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    // isVisible() also needs every parent to be shown, so this says something about the button
    // only because the panel itself is on screen.
    EXPECT_FALSE(cancel->isVisible());
    // Nothing to normalise, reset or apply: those buttons are off.
    for (const char* name : {"applyButton", "normalizeAllButton", "resetAllButton"}) {
        auto* button = panel.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
}

TEST_F(AudioPanelsTest, AudioMeterShowsWhatIsPlayed)
{
    AudioMeterTap tap;
    FakeScheduler clock;
    ORYNAudioMeterPanel panel(tap, clock);
    render(&panel, QStringLiteral("audio-meter-idle"));
    auto* start = panel.findChild<QPushButton*>(QStringLiteral("startStopButton"));
    // This meter waits for a click before it runs, unlike the phase meter below, which runs as
    // soon as it is shown. It has to be running before the sound is played.
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(panel.store().isRunning());
    play(tap,
         tone("panel_chord",
              "0.3*sin(2*PI*220*t)+0.2*sin(2*PI*660*t)+0.05*sin(2*PI*5000*t)*sin(2*PI*0.5*t)|"
              "0.3*sin(2*PI*220*t+0.4)+0.2*sin(2*PI*880*t)"),
         48000 * 3);
    // One tick makes the store take in what the tap received. Three seconds of sound are metered
    // this way without waiting in real time.
    clock.advance(AudioMeterStore::kTickMs);
    panel.syncNow();
    EXPECT_GT(panel.store().channels()[0].level, -20);
    EXPECT_EQ(start->text(), QStringLiteral("Stop"));
    render(&panel, QStringLiteral("audio-meter"));
    panel.hide();
    EXPECT_FALSE(panel.store().isRunning()); // leaving the screen stops metering
}

TEST_F(AudioPanelsTest, PhaseMeterDrawsTheRealPairs)
{
    openProject();
    AudioMeterTap tap;
    FakeScheduler clock;
    ORYNAudioPhaseMeter panel(*store, tap, clock);
    panel.show();
    EXPECT_TRUE(panel.meterStore().isRunning());
    play(tap, tone("panel_wide", "0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t+0.9)"), 48000);
    clock.advance(PhaseMeterStore::kTickMs);
    panel.syncNow();
    // Two equal sines shifted by 0.9 radians correlate as the cosine of the shift, cos(0.9) ≈
    // 0.62. A meter that ignored one channel or mixed them up would show 1 or something else
    // entirely.
    EXPECT_NEAR(panel.meterStore().correlationValue(), std::cos(0.9), 0.01);
    render(&panel, QStringLiteral("audio-phase-meter"));
}

TEST_F(AudioPanelsTest, BeatGridEditsTheGridAndAddsDownbeatsAsOneStep)
{
    openProject();
    FakeScheduler clock(10'000);
    // The grid belongs to the test and is handed to the panel, so edits made through the panel can
    // be read from the grid, and the other way round.
    BeatGridStore grid(clock);
    ORYNBeatGridPanel panel(
        grid, *store, [](const QList<qint64>&) {}, clock);
    render(&panel, QStringLiteral("audio-beat-grid-off"));
    grid.setEnabled(true);
    panel.syncNow();
    EXPECT_EQ(panel.tempoField()->text(), QStringLiteral("120.0"));
    panel.tempoField()->setText(QStringLiteral("abc"));
    panel.commitTempoText();
    // Text that is not a number is left as typed, not replaced by the old tempo.
    EXPECT_EQ(panel.tempoField()->text(), QStringLiteral("abc"));
    panel.tempoField()->setText(QStringLiteral("500"));
    panel.commitTempoText();
    // A number out of range is accepted and limited: 500 becomes 300, and the field is rewritten
    // to show what was stored.
    EXPECT_EQ(grid.bpm(), 300.0);
    EXPECT_EQ(panel.tempoField()->text(), QStringLiteral("300.0"));
    panel.tempoField()->setText(QStringLiteral("128"));
    panel.commitTempoText();
    panel.tap();
    EXPECT_TRUE(panel.isTapping());
    render(&panel, QStringLiteral("audio-beat-grid"));
    // The tap highlight ends on the clock, not on another event, so it is still on just after the
    // tap and off once 300 ms have passed.
    clock.advance(300);
    EXPECT_FALSE(panel.isTapping());
    panel.exportBeatsToTimeline();
    // However many markers the grid yields, they arrive as one undo step. It is also the first:
    // the tempo edits and the tap left nothing on the project's undo list.
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_FALSE(store->beatMarkerFrames().isEmpty());
}

TEST_F(AudioPanelsTest, PanelRulesFollowTheirStores)
{
    openProject();
    ORYNAudioNormalizerPanel normalizer(*store, {});
    auto* analyze = normalizer.findChild<QPushButton*>(QStringLiteral("analyzeAllButton"));
    EXPECT_TRUE(analyze->isEnabled());
    normalizer.normStore().setTarget(LoudnessTarget::custom);
    normalizer.syncNow();
    EXPECT_TRUE(normalizer.findChild<QPushButton*>(QStringLiteral("applyButton")) != nullptr);
    // A second store without clips or media, so the same button can be seen off here and on above.
    auto emptyStore = makeStore(project({timeline(QStringLiteral("T2"), {})}));
    ORYNAudioNormalizerPanel empty(*emptyStore, {});
    EXPECT_FALSE(empty.findChild<QPushButton*>(QStringLiteral("analyzeAllButton"))->isEnabled());

    AudioMeterTap tap;
    FakeScheduler clock;
    ORYNAudioMeterPanel meter(tap, clock);
    // Nothing measured yet: readouts say so instead of showing made-up values.
    EXPECT_EQ(meter.findChild<QLabel*>(QStringLiteral("deviation"))->text(), QStringLiteral("—"));
    QTest::mouseClick(meter.findChild<QPushButton*>(QStringLiteral("startStopButton")), Qt::LeftButton);
    play(tap, tone("meter_both", "0.1*sin(2*PI*1000*t)|0.1*sin(2*PI*1000*t)"), 48000 * 4);
    clock.advance(AudioMeterStore::kTickMs);
    meter.syncNow();
    // A −20 dBFS sine in both channels reads about −20 LUFS: 3 LU above the −23 target.
    const double deviation = meter.store().integratedLUFS() - meter.store().targetLUFS();
    // Each channel's sine has an RMS of about −23 dB, and loudness adds the power of the two,
    // giving about −20; minus the −23 target that leaves 3.
    EXPECT_NEAR(deviation, 3.0, 0.1);
    // The label is compared with text made from the measured value, not a fixed "+3.0", so a tiny
    // difference in measurement cannot break it. The plus sign is part of what is shown.
    EXPECT_EQ(meter.findChild<QLabel*>(QStringLiteral("deviation"))->text(),
              QStringLiteral("+") + QString::number(deviation, 'f', 1));
}

TEST_F(AudioPanelsTest, TempoMapShowsPointsCardsAndChanges)
{
    ORYNTempoMapPanel panel;
    render(&panel, QStringLiteral("audio-tempo-map-new"));
    panel.store().addTempoPoint();
    // The id is read again after each addition: last() is the point just added, so each edit goes
    // to the newest point and leaves the earlier ones alone.
    panel.store().setPointBpm(panel.store().tempoPoints().last().id, 90);
    panel.store().setPointRamp(panel.store().tempoPoints().last().id, true);
    panel.store().addTempoPoint();
    panel.store().setPointBpm(panel.store().tempoPoints().last().id, 104);
    panel.store().addTimeSigChange();
    panel.store().setChangeNumerator(panel.store().timeSigChanges().last().id, 6);
    panel.store().setChangeDenominator(panel.store().timeSigChanges().last().id, 8);
    panel.syncNow();
    render(&panel, QStringLiteral("audio-tempo-map"));
    // Two points were added, so a new map starts with one of its own.
    EXPECT_EQ(panel.store().tempoPoints().size(), 3);
}

// The map reaches nothing outside the panel and no outside clock can be connected,
// so Snap and External Sync are shown off-limits, each with its reason, and a click
// changes neither.
TEST_F(AudioPanelsTest, TempoMapSwitchesThatReachNothingSayWhyAndTakeNoClick)
{
    ORYNTempoMapPanel panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    struct Row {
        const char* name;
        // A reference, so the table holds no copies. It is bound to the panel's named constants,
        // which outlast the table; a temporary string here would leave it dangling.
        const QString& reason;
        std::function<bool()> value;
    };
    const Row rows[] = {
        {"snapSwitch", ORYNTempoMapPanel::kSnapUnavailable, [&] { return panel.store().snapToGrid(); }},
        {"externalSyncSwitch", ORYNTempoMapPanel::kExternalSyncUnavailable,
         [&] { return panel.store().isExternalSync(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* toggle = panel.findChild<QAbstractButton*>(QLatin1String(row.name));
        ASSERT_TRUE(toggle);
        EXPECT_FALSE(toggle->isEnabled());
        EXPECT_FALSE(toggle->isChecked()) << "shown as what is in effect: off";
        EXPECT_EQ(toggle->toolTip(), row.reason);
        // Read from the store and not from the button, so a click that changed the setting while
        // the switch still looked off would be noticed.
        const bool before = row.value();
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(row.value(), before) << "a switch that reaches nothing takes no click";
    }
    render(&panel, QStringLiteral("audio-tempo-map-switches"));
}

} // namespace
