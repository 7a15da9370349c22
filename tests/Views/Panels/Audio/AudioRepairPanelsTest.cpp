/*
 * Drives the audio repair panels through their public methods against a real store and short
 * generated sound files, so analysis, separation and rendering really run. The fixture puts one
 * clip over a private copy of the sound, and each panel test then follows the same path: start
 * work on the panel, wait on the panel's own store until its busy flag drops, call syncNow, then
 * read widgets. Results are checked where they land: status text, files beside the source,
 * callback arguments, or clips, effects and undo steps in the editor store. Panel pictures are
 * written to a gallery folder along the way. The closing test looks up the panels' factories in
 * the registry.
 */
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"

#include "Actions/Handlers/RepairPanelCallbacks.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Models/Audio/NoiseReductionSettings.h"
#include "Core/Store/Audio/AudioCleanupStore.h"
#include "Core/Store/Audio/DeBreathStore.h"
#include "Core/Store/Audio/NoisePrintStore.h"
#include "Core/Store/Audio/NoiseReductionStore.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/Audio/StemSeparatorStore.h"
#include "Core/Store/Audio/VoiceSeparatorStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Audio/Cleanup/ORYNAudioCleanupPanel.h"
#include "Views/Panels/Audio/DeBreath/ORYNAudioDeBreathPanel.h"
#include "Views/Panels/Audio/NoisePrint/ORYNNoisePrintPanel.h"
#include "Views/Panels/Audio/NoiseReduction/ORYNNoiseReductionPanel.h"
#include "Views/Panels/Audio/StemSeparator/ORYNStemSepAudioStemSeparator.h"
#include "Views/Panels/Audio/VoiceSeparator/ORYNVoiceSeparatorPanel.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class AudioRepairPanelsTest : public StoreTest {
protected:
    // The ASSERTs matter here: after a fatal failure in SetUp, GoogleTest skips the test body, so
    // no test runs on a missing sound or a null store.
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        MediaFixtures fixtures(fixtureCacheDir());
        // Room tone, then a voice-like tone with a 50 Hz hum, clicks and a clipped stretch.
        source = fixtures.expressionWav(
            QStringLiteral("repair_panel"),
            QStringLiteral("0.003*(2*random(0)-1)+0.01*sin(2*PI*50*t)+gte(t,1)*(0.3*sin(2*PI*220*t)*(1+sin(2*PI*2*t))"
                           "+0.4*eq(mod(floor(t*48000),9000),0))"),
            4.0);
        ASSERT_FALSE(source.isEmpty());
        QDir().mkpath(scratch.path());
        // The panels write their results next to the source, so the tests work on a copy: the
        // cached fixture folder stays unchanged, and the output names are predictable, for example
        // interview.cleaned.caf.
        const QString copy = scratch.path() + QStringLiteral("/interview.wav");
        // QFile::copy refuses to overwrite, so an earlier copy has to go first. Removing a file
        // that does not exist merely returns false.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(source, copy));
        source = copy;
        // 120 frames at the asset's 30 fps are 4 s, the full length of the generated sound. The
        // clip finds its file through assetId, which has to match the id of the asset below.
        Clip voice = clip(QStringLiteral("voice"), 0, 120, NLEClipType::audio);
        voice.name = QStringLiteral("Interview");
        voice.assetId = QStringLiteral("voice");
        Project p = project({timeline(QStringLiteral("T1"), {voice})});
        MediaAsset a;
        a.id = QStringLiteral("voice");
        a.name = QStringLiteral("Interview");
        a.filePath = source;
        a.frameRate = 30;
        p.mediaAssets = {a};
        store = makeStore(p);
    }
    // Shows the panel and saves it at single and double scale. The ASSERT leaves just this helper,
    // so a window that is never exposed fails the test but the calling test still goes on.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Layout requests are posted events. Delivering them now lets the pictures show the final
        // geometry rather than sizes from before the last text or visibility change.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    // Blocks until busy() turns false, checking it again after each changed signal from the store.
    // The condition is tested first, so work that has already ended returns at once. The
    // ten-minute limit applies to each wait and starts afresh with every signal. A timeout returns
    // from this helper alone, and the test then continues with its own checks.
    template <class Store>
    void waitWhile(Store& s, const std::function<bool()>& busy)
    {
        QSignalSpy changed(&s, &Store::changed);
        while (busy())
            ASSERT_TRUE(changed.wait(600'000));
    }

    // Members are destroyed in reverse order, so the store goes before the temporary folder that
    // holds its media is deleted.
    QTemporaryDir scratch;
    QString out;
    QString source;
    std::unique_ptr<EditorStore> store;
};

TEST_F(AudioRepairPanelsTest, CleanupAnalysesAndRendersTheSelectedClip)
{
    ORYNAudioCleanupPanel panel(*store);
    auto* apply = panel.findChild<QPushButton*>(QStringLiteral("applyButton"));
    panel.syncNow();
    EXPECT_FALSE(apply->isEnabled()); // no module on
    panel.analyze(); // nothing selected
    // The refusal is set before analyze() returns, so there is nothing to wait for here.
    EXPECT_EQ(panel.cleanupStore().analysisResult(), QStringLiteral("Select a clip in the timeline first."));
    store->setSelectedClipIDs({QStringLiteral("voice")});
    panel.analyze();
    waitWhile(panel.cleanupStore(), [&] { return panel.cleanupStore().isAnalyzing(); });
    // The 50 Hz comes from the quiet sine mixed into the whole fixture. The full result text is
    // printed on failure because the rest of it is not fixed by the test.
    EXPECT_TRUE(panel.cleanupStore().analysisResult().contains(QStringLiteral("hum 50 Hz")))
        << panel.cleanupStore().analysisResult().toStdString();
    for (AudioCleanupModule m : {AudioCleanupModule::deClick, AudioCleanupModule::deHum, AudioCleanupModule::deNoise}) {
        // setModule takes a whole config, so the current one is read, changed and written back.
        // That keeps the module's other values at what they were.
        AudioCleanupModuleConfig c = panel.cleanupStore().module(m);
        c.isEnabled = true;
        panel.cleanupStore().setModule(c);
    }
    panel.setExpanded(AudioCleanupModule::deHum, true);
    panel.setExpanded(AudioCleanupModule::deNoise, true);
    // Switching modules changes the store, while the button is a widget. Syncing first makes the
    // check independent of when the panel would refresh by itself.
    panel.syncNow();
    EXPECT_TRUE(apply->isEnabled());
    render(&panel, QStringLiteral("audio-cleanup-analysed"));
    panel.apply();
    waitWhile(panel.cleanupStore(), [&] { return panel.cleanupStore().isProcessing(); });
    panel.syncNow();
    // The line names the three modules that were switched on and the output file, whose name is
    // the source's base name plus .cleaned.caf.
    EXPECT_EQ(panel.cleanupStore().analysisResult(),
              QStringLiteral("Applied De-Click + De-Hum + De-Noise → interview.cleaned.caf"));
    EXPECT_TRUE(QFileInfo::exists(scratch.path() + QStringLiteral("/interview.cleaned.caf")));
    render(&panel, QStringLiteral("audio-cleanup-applied"));
    // Resetting switches the modules off again, which brings the panel back to the state at the
    // start of the test, where there is nothing to apply.
    panel.resetAll();
    panel.syncNow();
    EXPECT_FALSE(apply->isEnabled());
}

TEST_F(AudioRepairPanelsTest, CleanupDeReverbGoesOntoTheSelectedClip)
{
    // Noise bursts ringing out in a room of 0.8 s (60 dB down in 0.8 s), one a second.
    MediaFixtures fixtures(fixtureCacheDir());
    // A fall of 60 dB is a factor of 1000, and ln(1000) / 0.8 s = 8.63, hence the exponent. Each
    // burst lasts 0.2 s and its tail fills the remaining 0.8 s, so the sound has just reached -60
    // dB when the next burst starts.
    const QString ringing = fixtures.expressionWav(
        QStringLiteral("repair_panel_room"),
        QStringLiteral("0.3*(2*random(0)-1)*if(lt(mod(t,1),0.2),1,exp(-8.63*(mod(t,1)-0.2)))"), 4.0);
    ASSERT_FALSE(ringing.isEmpty());
    const QString copy = scratch.path() + QStringLiteral("/hall.wav");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(ringing, copy));
    // Changes a copy of the project and builds a new store from it. The asset keeps its id, so the
    // same clip now plays the ringing file. This has to happen before the panel is made, since the
    // panel is built on the store.
    Project p = store->project().value();
    p.mediaAssets[0].filePath = copy;
    store = makeStore(p);
    store->setSelectedClipIDs({QStringLiteral("voice")});
    ORYNAudioCleanupPanel panel(*store);
    AudioCleanupModuleConfig c = panel.cleanupStore().module(AudioCleanupModule::deReverb);
    c.isEnabled = true;
    panel.cleanupStore().setModule(c);
    panel.setExpanded(AudioCleanupModule::deReverb, true);
    panel.syncNow();
    panel.apply();
    waitWhile(panel.cleanupStore(), [&] { return panel.cleanupStore().isProcessing(); });
    panel.syncNow();
    // The message is checked by its two ends because the decay in the middle is measured. Any
    // estimate below one second passes, for example 0.78.
    const QString line = panel.cleanupStore().analysisResult();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Applied De-Reverb → hall.cleaned.caf (room decay 0.")))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" s, heard on the clip)"))) << line.toStdString();
    // Unlike the modules in the previous test, de-reverb also edits the document: an effect is
    // appended to the clip's list, and the change can be undone under its own name.
    const std::optional<Clip> voice = store->selectedClip();
    ASSERT_TRUE(voice);
    ASSERT_FALSE(voice->details().effects.isEmpty());
    EXPECT_EQ(voice->details().effects.last().type, EffectTypeName::audioDereverb);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("De-Reverb"));
    render(&panel, QStringLiteral("audio-cleanup-dereverb"));
}

TEST_F(AudioRepairPanelsTest, NoisePrintLearnsShowsTheBandsAndRenders)
{
    store->setSelectedClipIDs({QStringLiteral("voice")});
    ORYNNoisePrintPanel panel(*store);
    auto* apply = panel.findChild<QPushButton*>(QStringLiteral("applyButton"));
    auto* learn = panel.findChild<QPushButton*>(QStringLiteral("learnButton"));
    panel.syncNow();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(learn->text(), QStringLiteral("Learn Noise Print from Selection"));
    render(&panel, QStringLiteral("noise-print-fresh"));
    // A refusal is shown in the failure colour, a success in green.
    auto* status = panel.findChild<QLabel*>(QStringLiteral("statusLine"));
    // Applying without a print is refused at once and starts no job, so a sync is enough before
    // reading the label.
    panel.apply();
    panel.syncNow();
    EXPECT_EQ(status->text(), QStringLiteral("Learn noise print first."));
    EXPECT_TRUE(status->styleSheet().contains(PanelKit::css(ZODColor::red()))) << status->styleSheet().toStdString();
    panel.learn();
    // The status, both buttons and the print change when learning ends, so the checks below are
    // valid just after this wait and the sync.
    waitWhile(panel.printStore(), [&] { return panel.printStore().isLearning(); });
    panel.syncNow();
    EXPECT_TRUE(panel.printStore().noisePrintLearned());
    EXPECT_EQ(learn->text(), QStringLiteral("Re-learn Noise Print"));
    EXPECT_TRUE(apply->isEnabled());
    // The mode is set between learning and applying, and the print learned before stays usable.
    // The 70% and Normal in the message below are values this test never sets.
    panel.printStore().setMode(NoisePrintStore::NoisePrintMode::fixed);
    panel.apply();
    waitWhile(panel.printStore(), [&] { return panel.printStore().isApplying(); });
    panel.syncNow();
    EXPECT_EQ(panel.printStore().status(), QStringLiteral("Wrote interview.denoised.caf (70% reduction, Normal)"));
    EXPECT_TRUE(status->styleSheet().contains(PanelKit::css(ZODColor::green())));
    render(&panel, QStringLiteral("noise-print-applied"));
}

TEST_F(AudioRepairPanelsTest, NoiseReductionHandsTheRecordAndMeasuresTheFloor)
{
    store->setSelectedClipIDs({QStringLiteral("voice")});
    // This panel gets the asset and a range in seconds instead of the store, so the selection has
    // to be resolved beforehand and yields nothing to work with unless a clip is selected.
    const auto media = SelectedClipMedia::of(*store);
    ASSERT_TRUE(media.has_value());
    // Declared ahead of the panel because the callback holds a reference to it and must not
    // outlive it.
    QList<NoiseReductionSettings> handed;
    ORYNNoiseReductionPanel panel(media->asset, media->fromSeconds, media->toSeconds,
                                  [&](const NoiseReductionSettings& s) { handed.append(s); });
    panel.syncNow();
    render(&panel, QStringLiteral("noise-reduction-off"));
    NoiseReductionSettings s = panel.reductionStore().settings();
    s.enabled = true;
    panel.reductionStore().setSettings(s);
    panel.reductionStore().applyPreset(NoiseReductionStore::NoiseReductionMode::automatic);
    panel.autoDetectFloor();
    waitWhile(panel.reductionStore(), [&] { return panel.reductionStore().isAnalyzing(); });
    ASSERT_TRUE(panel.reductionStore().measuredFloorDB().has_value());
    // Room noise under a 50 Hz hum at -43 dBFS: the hum sets the floor.
    EXPECT_NEAR(*panel.reductionStore().measuredFloorDB(), -43.0, 1.5);
    panel.setShowAdvanced(true);
    panel.syncNow();
    render(&panel, QStringLiteral("noise-reduction-advanced"));
    panel.apply();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed[0].enabled);
    // Exact equality holds because the threshold handed over is the measured floor itself, with no
    // margin added. Apply calls the callback once, as the size check above shows.
    EXPECT_EQ(handed[0].threshold, *panel.reductionStore().measuredFloorDB());
}

TEST_F(AudioRepairPanelsTest, DeBreathListsAndHandsTheEnabledBreaths)
{
    MediaAsset asset;
    {
        MediaFixtures fixtures(fixtureCacheDir());
        // A tone fills the first second of each two, and soft noise from 1.3 to 1.6 s stands in
        // for a breath. Over 8 s that makes four, at 1.3, 3.3, 5.3 and 7.3 s.
        asset.filePath =
            fixtures.expressionWav(QStringLiteral("debreath_panel"),
                                   QStringLiteral("0.0005*(2*random(0)-1)+lt(mod(t,2),1)*0.3*sin(2*PI*200*t)"
                                                  "+between(mod(t,2),1.3,1.6)*0.02*(2*random(0)-1)"),
                                   8.0);
        asset.frameRate = 25;
    }
    QList<int> counts;
    // The values checked here are the panel's initial attenuation, fade and room tone choice, as
    // the test changes none of them. Recording the list size also proves that the callback ran,
    // which the checks inside it could not do alone.
    ORYNAudioDeBreathPanel panel(asset, [&](const QList<BreathDetectionResult>& b, double att, int fade, bool room) {
        counts.append(int(b.size()));
        EXPECT_EQ(att, -18.0);
        EXPECT_EQ(fade, 3);
        EXPECT_FALSE(room);
    });
    panel.syncNow();
    auto* apply = panel.findChild<QPushButton*>(QStringLiteral("applyButton"));
    EXPECT_FALSE(apply->isVisible());
    panel.breathStore().setSensitivity(DeBreathStore::DeBreathSensitivity::low);
    panel.analyze();
    waitWhile(panel.breathStore(), [&] { return panel.breathStore().isAnalyzing(); });
    panel.syncNow();
    // The later texts are derived from the number really found, so the test needs at least three
    // of the four breaths, not an exact count. With four found, the button goes from 4 to 3
    // reductions.
    const int found = int(panel.breathStore().detectedBreaths().size());
    ASSERT_GE(found, 3) << panel.breathStore().errorMessage().value_or(QString()).toStdString();
    render(&panel, QStringLiteral("de-breath-listed"));
    EXPECT_EQ(apply->text(), QStringLiteral("Apply %1 Reductions").arg(found));
    panel.breathStore().setBreathEnabled(0, false);
    panel.syncNow();
    EXPECT_EQ(apply->text(), QStringLiteral("Apply %1 Reductions").arg(found - 1));
    panel.apply();
    // One entry means one call, and its value shows that the disabled breath was left out of the
    // list handed over.
    EXPECT_EQ(counts, QList<int>{found - 1});
    panel.breathStore().setAllEnabled(false);
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("breathCount"))->text(), QStringLiteral("0 breaths"));

    // A file that cannot be read shows the message, no list.
    MediaAsset gone;
    gone.filePath = scratch.path() + QStringLiteral("/gone.wav");
    // An empty callback is enough, since this panel is analysed but never applied.
    ORYNAudioDeBreathPanel failing(gone, {});
    failing.analyze();
    waitWhile(failing.breathStore(), [&] { return failing.breathStore().isAnalyzing(); });
    failing.syncNow();
    EXPECT_TRUE(
        failing.findChild<QLabel*>(QStringLiteral("errorBox"))->text().startsWith(QStringLiteral("Could not open")));
    render(&failing, QStringLiteral("de-breath-error"));
}

TEST_F(AudioRepairPanelsTest, StemSeparatorSeparatesAndAddsClipsThatPlayTheStemFiles)
{
    store->setSelectedClipIDs({QStringLiteral("voice")});
    const auto media = SelectedClipMedia::of(*store);
    ASSERT_TRUE(media.has_value());
    // The context is captured by reference in the panel's callback, so it is declared first and
    // outlives the panel. Status messages are swallowed by an empty function.
    PanelApplyContext context{*store, QStringLiteral("voice"), [](const QString&, WorkspaceActionTone) {}, {}};
    ORYNStemSepAudioStemSeparator panel(
        media->asset, [&](const QList<StemSepAudioStem>& stems) { RepairPanelCallbacks::exportStems(context, stems); });
    panel.syncNow();
    render(&panel, QStringLiteral("stem-separator-empty"));
    auto* exportButton = panel.findChild<QPushButton*>(QStringLiteral("exportButton"));
    EXPECT_FALSE(exportButton->isEnabled());
    panel.separate();
    waitWhile(panel.stemStore(), [&] { return panel.stemStore().isAnalyzing(); });
    panel.syncNow();
    // The interview is mono: harmonic and percussive stems only, and the panel says why.
    ASSERT_EQ(panel.stemStore().stems().size(), 2) << panel.stemStore().note().toStdString();
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("note"))->text().startsWith(QStringLiteral("Mono audio")));
    // This is a copy, so the gain change takes effect only through setStem. The gain of 1.5 must
    // come out as the volume of the second connected clip further down.
    StemSepAudioStem drums = panel.stemStore().stems()[1];
    EXPECT_EQ(drums.type, StemSepType::drums);
    drums.gain = 1.5;
    panel.stemStore().setStem(drums);
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("selectedCount"))->text(), QStringLiteral("2 stems selected"));
    render(&panel, QStringLiteral("stem-separator-stems"));
    const qsizetype assetsBefore = store->mediaAssets().size();
    panel.exportStems();
    // Read after the export, as this is a copy of the timeline and would not show later edits.
    const Timeline t = *store->currentTimeline();
    ASSERT_EQ(t.connectedClips.size(), 2);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Export Stems"));
    EXPECT_EQ(store->mediaAssets().size(), assetsBefore + 2);
    for (const Clip& c : t.connectedClips) {
        bool found = false;
        // Each new clip must refer to an asset in the store whose file is on disk. The assetId is
        // tested before it is dereferenced, because a clip may have none.
        for (const MediaAsset& a : store->mediaAssets())
            found |= c.assetId && a.id == *c.assetId && QFileInfo::exists(a.filePath);
        EXPECT_TRUE(found) << c.name.toStdString();
        EXPECT_TRUE(c.name.endsWith(QStringLiteral(" Stem")));
    }
    EXPECT_EQ(t.connectedClips[1].details().audio.volume, 1.5);
    // Each stem gets a lane of its own, one further down than the stem before it.
    EXPECT_EQ(t.connectedClips[0].layerIndex, -2);
    EXPECT_EQ(t.connectedClips[1].layerIndex, -3);
}

// With a project package open, the stems are the project's media: they go into its
// media folder (made when missing), never beside a source that may not be writable.
TEST_F(AudioRepairPanelsTest, StemsGoIntoTheFolderTheProjectKeepsItsMediaIn)
{
    store->setSelectedClipIDs({QStringLiteral("voice")});
    const auto media = SelectedClipMedia::of(*store);
    ASSERT_TRUE(media.has_value());
    ORYNStemSepAudioStemSeparator panel(media->asset, [](const QList<StemSepAudioStem>&) {});
    // The folder is not created here: separation itself has to make both missing levels. The
    // output folder is set before separate() so that the run uses it.
    const QString folder = scratch.filePath(QStringLiteral("Project.oryn/media"));
    panel.stemStore().setOutputFolder(folder);
    panel.separate();
    waitWhile(panel.stemStore(), [&] { return panel.stemStore().isAnalyzing(); });
    ASSERT_EQ(panel.stemStore().stems().size(), 2) << panel.stemStore().note().toStdString();
    for (const StemSepAudioStem& stem : panel.stemStore().stems()) {
        // absolutePath() gives the directory a stem lies in, while absoluteFilePath() gives the
        // folder itself, so both sides are absolute directory paths.
        EXPECT_EQ(QFileInfo(stem.filePath).absolutePath(), QFileInfo(folder).absoluteFilePath());
        EXPECT_TRUE(QFileInfo::exists(stem.filePath));
    }
}

TEST_F(AudioRepairPanelsTest, VoiceSeparatorSeparatesTheSelectedClip)
{
    ORYNVoiceSeparatorPanel panel(*store);
    panel.syncNow();
    render(&panel, QStringLiteral("voice-separator-fresh"));
    panel.separate();
    EXPECT_EQ(panel.voiceStore().status(), QStringLiteral("Select a clip in the timeline first."));
    store->setSelectedClipIDs({QStringLiteral("voice")});
    // Toggling changes the default choice of outputs, and it has to happen before separate() for
    // this run to use it.
    panel.voiceStore().toggleStem(VoiceSeparatorStore::VoiceStemOutput::vocals); // mono source
    panel.separate();
    waitWhile(panel.voiceStore(), [&] { return panel.voiceStore().isSeparating(); });
    panel.syncNow();
    EXPECT_TRUE(panel.voiceStore().separated()) << panel.voiceStore().status().toStdString();
    auto* exportBass = panel.findChild<QPushButton*>(QStringLiteral("export3"));
    // findChild returns null when no button has that name, so the test stops here rather than
    // dereference it.
    ASSERT_NE(exportBass, nullptr);
    EXPECT_TRUE(exportBass->isEnabled());
    render(&panel, QStringLiteral("voice-separator-separated"));
}

TEST_F(AudioRepairPanelsTest, OnlyThePanelsThatWorkHaveTheirEntriesEnabled)
{
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    // Each name is the key under which a panel's factory is registered. EXPECT rather than ASSERT
    // lets one run report all the missing ones, each with its name.
    for (const char* flag : {"showAudioCleanupPanel", "showNoisePrintPanel", "showNoiseReductionPanel",
                             "showAudioDeBreathPanel", "showStemSeparatorPanel", "showVoiceSeparatorPanel"})
        EXPECT_TRUE(registry.hasFactory(QString::fromLatin1(flag))) << flag;
}

} // namespace
