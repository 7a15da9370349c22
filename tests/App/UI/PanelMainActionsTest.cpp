// Each panel's main button pressed in the real window on a small project of
// generated media, and what it did checked against the document, the files it
// wrote (read back with ffprobe) and the undo history.

#include "AI/Pacing/PacingGraderStore.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Store/Audio/VoiceSeparatorStore.h"
#include "Core/Store/Motion/KeyframeAnimatorStore.h"
#include "Core/Store/Organization/SceneOrganizerStore.h"
#include "Export/DeliveryChecklistStore.h"
#include "Export/StemsExportPanelModel.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/AI/PacingGrader/ORYNPacingGraderPanel.h"
#include "Views/Panels/Audio/VoiceSeparator/ORYNVoiceSeparatorPanel.h"
#include "Views/Panels/Export/DeliveryChecklist/ORYNDeliveryChecklistPanel.h"
#include "Views/Panels/Export/StemsExport/ORYNStemsExportPanel.h"
#include "Views/Panels/Organization/BatchRename/ORYNBatchRenameSheet.h"
#include "Views/Panels/Organization/SceneOrganizer/ORYNSceneOrganizer.h"
#include "Views/Panels/Video/KeyframeAnimator/ORYNKeyframeAnimator.h"
#include "Views/Panels/Video/Scaler/ORYNVideoScalerPanel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace oryn::test {
namespace {

class PanelMainActions : public EditorWindowTest {
protected:
    /// `clips` cuts of `frames` frames each (30 fps), all on one copy of a generated
    /// 4 s clip with picture and a stereo tone, kept in the test's own folder so
    /// that what a panel writes beside its source stays there.
    void openWith(int clips, qint64 frames = 60)
    {
        ASSERT_TRUE(media.isValid());
        MediaFixtures fixtures(fixtureCacheDir() + QStringLiteral("/media"));
        const QString generated = fixtures.colourToneMp4(QStringLiteral("teal"), 440, 4);
        ASSERT_FALSE(generated.isEmpty());
        source = media.filePath(QStringLiteral("harbour.mp4"));
        ASSERT_TRUE(QFile::copy(generated, source));
        openEditor([&] {
            auto stored = ProjectPackageStore::readProject(project.filePath);
            ASSERT_TRUE(stored);
            Project p = *stored;
            MediaAsset asset;
            asset.id = QStringLiteral("asset0");
            asset.type = NLEMediaAssetType::video;
            asset.filePath = source;
            asset.name = QStringLiteral("Harbour");
            asset.durationFrames = 120;
            asset.frameRate = 30;
            asset.hasAudio = true;
            asset.audioChannels = 2;
            p.mediaAssets = {asset};
            Timeline& timeline = p.timelines.first();
            timeline.frameRate = 30;
            timeline.primaryStoryline.clear();
            for (int i = 0; i < clips; ++i) {
                Clip clip;
                clip.id = QStringLiteral("clip%1").arg(i);
                clip.type = NLEClipType::video;
                clip.assetId = asset.id;
                clip.name = QStringLiteral("Shot %1").arg(i + 1);
                clip.timelineStartFrame = i * frames;
                clip.durationFrames = frames;
                clip.sourceInFrame = (i * frames) % 60;
                clip.sourceOutFrame = clip.sourceInFrame + frames;
                timeline.primaryStoryline.append(clip);
            }
            timeline.durationFrames = clips * frames;
            ASSERT_TRUE(ProjectPackageStore::write(
                p, project.filePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));
        });
    }

    template <class Panel>
    Panel* openPanel(const QString& flag)
    {
        FloatingPanelFlags::setOpen(*session(), flag, true, std::nullopt);
        QCoreApplication::processEvents();
        return find<Panel>();
    }
    template <class Widget = QPushButton>
    static Widget* child(QWidget* panel, const QString& name)
    {
        return panel ? panel->findChild<Widget*>(name) : nullptr;
    }
    static bool wait(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }
    QString status() const { return session()->workspaceStatus() ? session()->workspaceStatus()->message : QString(); }
    const Clip& clipAt(qsizetype i) const { return store().currentTimeline()->primaryStoryline.at(i); }
    static bool hasEffect(const Clip& clip, const QString& type)
    {
        for (const Effect& e : clip.details().effects)
            if (e.type.name() == type)
                return true;
        return false;
    }
    QString newestStep() const
    {
        return store().undoStack().isEmpty() ? QString() : store().undoStack().last()->name();
    }
    static double seconds(const QString& file, const QString& entries = QStringLiteral("format=duration"),
                          const QStringList& extra = {})
    {
        bool ok = false;
        const double s = MediaFixtures::ffprobe(file, entries, extra).trimmed().toDouble(&ok);
        return ok ? s : -1.0;
    }

    /// The panel as drawn, at 1x and 2x, for review.
    static void shot(QWidget* panel, const QString& name)
    {
        const QString out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    QTemporaryDir media;
    QString source;
};

TEST_F(PanelMainActions, VoiceSeparatorSeparatesTheSelectedClipAndExportsAStemOfItsLength)
{
    openWith(2);
    store().setSelectedClipIDs({QStringLiteral("clip0")});
    auto* panel = openPanel<ORYNVoiceSeparatorPanel>(QStringLiteral("showVoiceSeparatorPanel"));
    ASSERT_NE(panel, nullptr);
    QPushButton* separate = child(panel, QStringLiteral("separateAudioButton"));
    ASSERT_NE(separate, nullptr);
    separate->click();
    VoiceSeparatorStore& voice = panel->voiceStore();
    ASSERT_TRUE(wait([&] { return voice.separated() && !voice.isSeparating(); })) << voice.status().toStdString();
    EXPECT_FALSE(voice.statusIsError()) << voice.status().toStdString();

    // The result is in view: the mixer's Export buttons are scrolled to.
    QPushButton* exportInstrumental = child(panel, QStringLiteral("export1"));
    ASSERT_NE(exportInstrumental, nullptr);
    ASSERT_TRUE(wait([&] { return !exportInstrumental->visibleRegion().isEmpty(); }));
    ASSERT_TRUE(exportInstrumental->isEnabled());
    shot(panel, QStringLiteral("main-action-voice-separator"));
    exportInstrumental->click();
    ASSERT_TRUE(wait([&] { return voice.outputStems()[1].isExported || voice.statusIsError(); }));
    ASSERT_FALSE(voice.statusIsError()) << voice.status().toStdString();

    QStringList written = QDir(media.path()).entryList({QStringLiteral("harbour.*.caf")}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    const QString stem = media.filePath(written.first());
    const double audio =
        seconds(source, QStringLiteral("stream=duration"), {QStringLiteral("-select_streams"), QStringLiteral("a:0")});
    ASSERT_GT(audio, 0);
    EXPECT_NEAR(seconds(stem), audio, 0.05);
    EXPECT_EQ(MediaFixtures::ffprobe(stem, QStringLiteral("stream=channels")).trimmed(), QStringLiteral("2"));
}

TEST_F(PanelMainActions, VideoScalerApplyConformsTheSelectedClipAsOneNamedUndoStep)
{
    openWith(2);
    auto* panel = openPanel<ORYNVideoScalerPanel>(QStringLiteral("showVideoScalerPanel"));
    ASSERT_NE(panel, nullptr);
    QPushButton* apply = child(panel, QStringLiteral("applyScaling"));
    ASSERT_NE(apply, nullptr);
    // Nothing selected: said, nothing recorded, the panel stays.
    const qsizetype steps = store().undoStack().size();
    apply->click();
    EXPECT_EQ(status(), QStringLiteral("Select a clip first."));
    EXPECT_EQ(store().undoStack().size(), steps);
    ASSERT_NE(find<ORYNVideoScalerPanel>(), nullptr);

    store().setSelectedClipIDs({QStringLiteral("clip1")});
    apply->click();
    EXPECT_TRUE(hasEffect(clipAt(1), QStringLiteral("spatial_conform")));
    EXPECT_FALSE(hasEffect(clipAt(0), QStringLiteral("spatial_conform")));
    EXPECT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_TRUE(newestStep().contains(QStringLiteral("Video Scaler"))) << newestStep().toStdString();
    EXPECT_TRUE(status().startsWith(QStringLiteral("Spatial conform applied"))) << status().toStdString();
    store().undo();
    EXPECT_FALSE(hasEffect(clipAt(1), QStringLiteral("spatial_conform")));
}

TEST_F(PanelMainActions, PacingGraderAnalyzeGradesTheTimelinesCuts)
{
    openWith(3); // cuts at 0, 2 and 4 s of a 6 s timeline
    auto* panel = openPanel<ORYNPacingGraderPanel>(QStringLiteral("showPacingGraderPanel"));
    ASSERT_NE(panel, nullptr);
    QPushButton* analyze = child(panel, QStringLiteral("pacingGraderAnalyze"));
    ASSERT_NE(analyze, nullptr);
    analyze->click();
    ASSERT_TRUE(wait([&] { return !panel->pacingStore().isAnalyzing(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->shownPage(), 1) << "the grade is shown, not the empty hint";
    EXPECT_EQ(panel->pacingStore().grade().beats.size(), 3);
    EXPECT_FALSE(panel->zoneTexts().isEmpty());
}

TEST_F(PanelMainActions, KeyframeAddPutsAKeyframeAtThePlayheadAndApplyIsOneUndoStep)
{
    openWith(2);
    store().setSelectedClipIDs({QStringLiteral("clip1")});
    store().seek(60 + 15); // a quarter into the second clip
    auto* panel = openPanel<ORYNKeyframeAnimator>(QStringLiteral("showKeyframeEditor"));
    ASSERT_NE(panel, nullptr);
    KeyframeAnimatorStore& anim = panel->animStore();
    const qsizetype before = anim.selectedCurve() ? anim.selectedCurve()->keyframes.size() : 0;
    QPushButton* add = child(panel, QStringLiteral("addKeyframe"));
    ASSERT_NE(add, nullptr);
    add->click();
    ASSERT_TRUE(anim.selectedCurve());
    const AnimCurve curve = *anim.selectedCurve();
    ASSERT_EQ(curve.keyframes.size(), std::max<qsizetype>(before, 2) + 1);
    EXPECT_DOUBLE_EQ(curve.keyframes.last().normalizedTime, 0.25);
    EXPECT_EQ(anim.selectedKeyframeID(), std::optional(curve.keyframes.last().id));

    const qsizetype steps = store().undoStack().size();
    QPushButton* apply = child(panel, QStringLiteral("applyAnimation"));
    ASSERT_NE(apply, nullptr);
    apply->click();
    EXPECT_TRUE(hasEffect(clipAt(1), QStringLiteral("video_animation")));
    EXPECT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_FALSE(newestStep().isEmpty());
    store().undo();
    EXPECT_FALSE(hasEffect(clipAt(1), QStringLiteral("video_animation")));
}

TEST_F(PanelMainActions, BatchRenameCountsTheNamesThatChangeAndRenamesThem)
{
    openWith(2);
    store().setSelectedClipIDs({QStringLiteral("clip0"), QStringLiteral("clip1")});
    auto* sheet = openPanel<ORYNBatchRenameSheet>(QStringLiteral("showBatchRenamePanel"));
    ASSERT_NE(sheet, nullptr);
    sheet->syncNow();
    QPushButton* rename = child(sheet, QStringLiteral("renameConfirm"));
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->text(), QStringLiteral("Names Unchanged")) << "the default pattern keeps every name";
    EXPECT_FALSE(rename->isEnabled());
    BatchRenameSettings numbered;
    numbered.pattern = QStringLiteral("Pier {index}");
    sheet->setSettings(numbered);
    sheet->syncNow();
    EXPECT_EQ(rename->text(), QStringLiteral("Rename 1 Clip"));
    shot(sheet, QStringLiteral("main-action-batch-rename"));
    rename->click();
    EXPECT_EQ(store().mediaAssets().first().name, QStringLiteral("Pier 01")) << status().toStdString();
    EXPECT_EQ(status(), QStringLiteral("Renamed 1 asset."));
}

TEST_F(PanelMainActions, ExportAudioStemsWritesTheSoundOfVideoClipsAtTheTimelinesLength)
{
    openWith(2); // 4 s of video clips with sound, no audio clips
    auto* panel = openPanel<ORYNStemsExportPanel>(QStringLiteral("showStemsExporter"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->model().stems().size(), 1);
    EXPECT_EQ(panel->model().stems().first().role, QStringLiteral("dialogue"));
    EXPECT_EQ(panel->model().stems().first().clipCount, 2);
    QTemporaryDir out;
    panel->setFolderChooser([&](QWidget*) { return out.path(); });
    child(panel, QStringLiteral("outputButton"))->click();
    QPushButton* exportButton = child(panel, QStringLiteral("exportButton"));
    ASSERT_NE(exportButton, nullptr);
    ASSERT_TRUE(exportButton->isEnabled());
    exportButton->click();
    ASSERT_TRUE(wait([&] { return status().startsWith(QStringLiteral("Exported")); }));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Exported 1 stem to "))) << status().toStdString();
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_NEAR(seconds(QDir(out.path()).filePath(written.first())), 4.0, 0.05);
}

TEST_F(PanelMainActions, RelinkMediaPointsTheSelectedClipsAssetAtTheChosenFile)
{
    openWith(2);
    const QString moved = media.filePath(QStringLiteral("harbour-moved.mp4"));
    ASSERT_TRUE(QFile::copy(source, moved));
    store().setSelectedClipIDs({QStringLiteral("clip0")});
    dialogs.openAnswers = {{moved}};
    QAction* relink = menuItem(QStringLiteral("Modify"), QStringLiteral("Relink Media…"));
    ASSERT_NE(relink, nullptr);
    ASSERT_TRUE(relink->isEnabled());
    relink->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(FloatingPanelFlags::isOpen(*session(), QStringLiteral("showProxyManager")));
    EXPECT_EQ(store().mediaAssets().first().filePath, moved);
    EXPECT_EQ(status(), QStringLiteral("\"Shot 1\" relinked successfully."));
}

TEST_F(PanelMainActions, DeliveryChecklistMeasuresTenClipsOffTheWindowsThread)
{
    openWith(10, 12);
    QAction* entry = menuItem(QStringLiteral("Window"), QStringLiteral("Delivery Checklist…"));
    ASSERT_NE(entry, nullptr);
    // The longest the window's thread went without turning its event loop, from
    // opening the panel until the check's results are shown.
    QElapsedTimer sinceTurn;
    qint64 longestStall = 0;
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, [&] { longestStall = std::max(longestStall, sinceTurn.restart()); });
    sinceTurn.start();
    beat.start();
    entry->trigger();
    auto* panel = find<ORYNDeliveryChecklistPanel>();
    ASSERT_NE(panel, nullptr);
    QPushButton* run = child(panel, QStringLiteral("runChecksButton"));
    ASSERT_NE(run, nullptr);
    run->click();
    DeliveryChecklistStore& checks = panel->checkStore();
    // The measuring runs on a worker: the press returns while it is still under way.
    EXPECT_TRUE(checks.isChecking() || checks.measurements());
    ASSERT_TRUE(wait([&] { return !checks.isChecking(); }));
    beat.stop();
    ASSERT_TRUE(checks.measurements());
    panel->syncNow();
    shot(panel, QStringLiteral("main-action-delivery-checklist"));
    ASSERT_TRUE(checks.measurements()->mixLoudness.has_value());
    // Ten cuts of one steady tone: the mix reads as loud as ffmpeg reads the tone.
    EXPECT_NEAR(checks.measurements()->mixLoudness->integratedLUFS, MediaFixtures::ffmpegLoudness(source).integrated,
                0.3);
    EXPECT_GT(checks.passCount() + checks.failCount() + checks.warningCount(), 0);
    RecordProperty("longest_gui_stall_ms", int(longestStall));
    std::printf("delivery checklist: longest GUI-thread stall %lld ms\n", static_cast<long long>(longestStall));
    // Only a blocking measurement reaches this on any machine (it once held the
    // window for 81 s); the figure itself is printed above.
    EXPECT_LT(longestStall, 20'000);
}

TEST_F(PanelMainActions, SceneOrganizerOpensFromTheClipMenuAndDetectsTheHardCutInsideAClip)
{
    // Two seconds of red, then two of blue: one clip with a hard cut at 2 s.
    MediaFixtures fixtures(fixtureCacheDir() + QStringLiteral("/media"));
    const QString cut = fixtures.make(QStringLiteral("scene_organizer_red_blue_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=red:s=64x36:r=30:d=2", "-f", "lavfi", "-i",
                                      "color=blue:s=64x36:r=30:d=2", "-filter_complex", "[0:v][1:v]concat=n=2:v=1:a=0",
                                      "-c:v", "ffv1", out});
    });
    ASSERT_FALSE(cut.isEmpty());
    openEditor([&] {
        auto stored = ProjectPackageStore::readProject(project.filePath);
        ASSERT_TRUE(stored);
        Project p = *stored;
        MediaAsset asset;
        asset.id = QStringLiteral("asset0");
        asset.type = NLEMediaAssetType::video;
        asset.filePath = cut;
        asset.name = QStringLiteral("Two Shots");
        asset.durationFrames = 120;
        asset.frameRate = 30;
        p.mediaAssets = {asset};
        Timeline& timeline = p.timelines.first();
        timeline.frameRate = 30;
        Clip clip;
        clip.id = QStringLiteral("clip0");
        clip.type = NLEClipType::video;
        clip.assetId = asset.id;
        clip.name = QStringLiteral("Two Shots");
        clip.durationFrames = 120;
        clip.sourceOutFrame = 120;
        timeline.primaryStoryline = {clip};
        timeline.durationFrames = 120;
        ASSERT_TRUE(ProjectPackageStore::write(
            p, project.filePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));
    });
    // What an import onto an empty timeline leaves: a graph measured before the clip
    // was placed, with no scenes in it.
    store().analysis().setPerceptionGraph(PerceptionGraph{}, store().mutationCount() - 1);

    QAction* entry = menuItem(QStringLiteral("Clip"), QStringLiteral("Scene Organizer…"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    QCoreApplication::processEvents();
    auto* panel = find<ORYNSceneOrganizer>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());

    QPushButton* detect = child(panel, QStringLiteral("sceneDetect"));
    ASSERT_NE(detect, nullptr);
    detect->click();
    EXPECT_TRUE(panel->isBusy());
    ASSERT_TRUE(wait([&] { return !panel->isBusy(); }));
    const QList<Scene> scenes = panel->organizer().scenes();
    ASSERT_EQ(scenes.size(), 2);
    EXPECT_DOUBLE_EQ(scenes[0].startTime, 0.0);
    EXPECT_NEAR(scenes[1].startTime, 2.0, 1.0 / 30 + 1e-9);
    EXPECT_DOUBLE_EQ(scenes[0].endTime, scenes[1].startTime);
    EXPECT_DOUBLE_EQ(scenes[1].endTime, 4.0);
    EXPECT_EQ(scenes[1].sceneNumber, 2);
    // The measurement is the editor's own now: a second Detect adds the same scenes
    // again without measuring anew.
    panel->syncNow();
    ASSERT_TRUE(detect->isEnabled());
    detect->click();
    EXPECT_FALSE(store().analysis().isAnalyzing());
    ASSERT_TRUE(wait([&] { return !panel->isBusy(); }));
    ASSERT_EQ(panel->organizer().scenes().size(), 4);
    EXPECT_DOUBLE_EQ(panel->organizer().scenes()[3].startTime, scenes[1].startTime);
    shot(panel, QStringLiteral("scene-organizer-two-shots"));
}

} // namespace
} // namespace oryn::test
