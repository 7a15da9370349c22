/*
 * Drives the advanced export panel through its named child widgets and checks what it shows, which
 * file name it proposes and, with ffprobe, what it really wrote. open() builds a one-clip project,
 * the editor store and the panel; a test then changes settings through the pickers or the panel's
 * export store. The save callback keeps the proposed name in `suggested` and returns `answer`, so
 * `answer` has to be set before an export starts. waitForTheRender() runs the event loop until the
 * export ends, and the final message lands in `reports`.
 */
#include "Views/Panels/Export/AdvancedExport/ORYNAdvancedExportPanel.h"

#include "Core/Store/EditorStore.h"
#include "Export/AdvancedExportStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using Config = AdvancedExportConfig;

/// The advanced export panel over a store holding one clip of the numbered movie,
/// with a save panel that answers from `answer`.
class ExportSettingsPanels : public ::testing::Test {
protected:
    // Declared first because `defaults` builds its path from it. Members are destroyed in reverse
    // order, so the directory also outlives everything that keeps files in it.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    JobRegistry jobs{2};
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNAdvancedExportPanel> panel;
    std::optional<QString> answer;
    QString suggested;
    QStringList reports;

    void SetUp() override
    {
        OrynSymbols::installTheme();
        StandardLocations::setOverrideRoot(dir->path());
    }
    void TearDown() override
    {
        // The panel was given a reference to the store and must go first. The root override is
        // cleared last, so both are still torn down against the temporary directory.
        panel.reset();
        store.reset();
        StandardLocations::setOverrideRoot({});
    }

    // Builds a project, store and panel around a timeline of `frames` frames. `rate` belongs to
    // the timeline alone; the asset stays at 30 frames per second.
    void open(qint64 frames, double rate = 30, QSize size = {320, 180})
    {
        MediaAsset asset;
        asset.id = QStringLiteral("a1");
        asset.filePath = fixtures.indexedH264Mp4();
        asset.name = QStringLiteral("indexed");
        asset.durationFrames = 150;
        asset.frameRate = 30;
        Clip clip;
        clip.id = QStringLiteral("c1");
        clip.assetId = asset.id;
        clip.name = QStringLiteral("Shot");
        // The movie has 150 frames, so the clip stops there while the timeline keeps its full
        // length: open(1800) gives a 150-frame clip on an 1800-frame timeline, open(60) gives 60
        // for both.
        clip.durationFrames = std::min<qint64>(frames, 150);
        clip.sourceOutFrame = clip.durationFrames;
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.frameRate = rate;
        timeline.durationFrames = frames;
        timeline.primaryStoryline = {clip};
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("Trailer");
        project.width = size.width();
        project.height = size.height();
        project.timelines = {timeline};
        project.mediaAssets = {asset};
        store = std::make_unique<EditorStore>(project, &defaults);
        store->setSelectedTimelineID(timeline.id);
        panel = std::make_unique<ORYNAdvancedExportPanel>(
            *store, jobs,
            [this](const QString& name) {
                suggested = name;
                return answer;
            },
            [this](const QString& message, bool) { reports << message; });
        panel->show();
    }

    template <class T>
    T* child(const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Waits for `changed` in a loop, because that signal alone does not say the export is over;
    // isExporting() does. The limit of 600'000 ms, ten minutes, applies to each wait and not to
    // the whole render.
    void waitForTheRender()
    {
        QSignalSpy changed(&panel->exportStore(), &AdvancedExportStore::changed);
        while (panel->exportStore().isExporting())
            ASSERT_TRUE(changed.wait(600'000));
    }
};

TEST_F(ExportSettingsPanels, TheEstimateFollowsTheTimelineLength)
{
    // 1800 frames at 30 per second are 60 s. The clip covers just 5 s of that, so the estimate is
    // taken from the timeline's length.
    open(1800);
    EXPECT_EQ(child<QLabel>("headerEstimate")->text(), QStringLiteral("~115 MB"));
    EXPECT_EQ(child<QLabel>("footEstimate")->text(), QStringLiteral("~115 MB"));
    open(120, 0); // a rate of 0 divides by 1: 120 s
    EXPECT_DOUBLE_EQ(panel->timelineDurationSeconds(), 120.0);
}

TEST_F(ExportSettingsPanels, StartExportRendersExactlyTheChosenSettings)
{
    open(60);
    // QComboBox emits `activated` for a user's choice and not for setCurrentIndex(), so the tests
    // emit it themselves. The enum value is passed as the index, so enum and picker rows have to
    // agree.
    Q_EMIT child<QComboBox>("videoCodecPicker")->activated(int(Config::VideoCodec::h265));
    Q_EMIT child<QComboBox>("containerPicker")->activated(int(Config::VideoContainer::mkv));
    Q_EMIT child<QComboBox>("audioCodecPicker")->activated(int(Config::AudioCodec::flac));
    Q_EMIT child<QComboBox>("channelsPicker")->activated(int(Config::AudioChannels::mono));
    // Each slash becomes a dash, the two dots shrink to one, and the container chosen above adds
    // the extension.
    panel->exportStore().setOutputFileName(QStringLiteral("Cut/../one"));
    answer = dir->filePath(QStringLiteral("cut.mkv"));
    QTest::mouseClick(child<QPushButton>("startExportButton"), Qt::LeftButton);
    // A typed path proposes one file name: no separator and no "..".
    EXPECT_EQ(suggested, QStringLiteral("Cut-.-one.mkv"));
    EXPECT_TRUE(panel->exportStore().isExporting());
    EXPECT_FALSE(child<QPushButton>("startExportButton")->isEnabled());
    waitForTheRender();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], QStringLiteral("Exported “cut.mkv”."));
    EXPECT_EQ(test::MediaFixtures::ffprobe(*answer, QStringLiteral("stream=codec_name")),
              QStringLiteral("hevc\nflac\nmjpeg")); // the thumbnail last
    EXPECT_EQ(test::MediaFixtures::ffprobe(*answer, QStringLiteral("stream=channels"), {"-select_streams", "a"}),
              QStringLiteral("1"));
    // 60 frames at 30 per second make 2.0 s; the tolerance of 0.1 s is three frames.
    EXPECT_NEAR(test::MediaFixtures::ffprobe(*answer, QStringLiteral("format=duration")).toDouble(), 2.0, 0.1);
}

TEST_F(ExportSettingsPanels, ARefusedPairOrACancelLeavesNoFileAndSaysWhy)
{
    open(150, 30, {1920, 1080});
    Q_EMIT child<QComboBox>("videoCodecPicker")->activated(int(Config::VideoCodec::proresHQ));
    answer = dir->filePath(QStringLiteral("master.mp4"));
    // The container picker has not been touched, so MP4 is the starting container. The refusal
    // goes to the status label and adds nothing to `reports`, which is why one entry is expected
    // at the end.
    panel->startExport();
    EXPECT_FALSE(panel->exportStore().isExporting());
    EXPECT_EQ(child<QLabel>("statusText")->text(), QStringLiteral("ProRes HQ cannot be written into MP4."));

    Q_EMIT child<QComboBox>("containerPicker")->activated(int(Config::VideoContainer::mov));
    answer = dir->filePath(QStringLiteral("master.mov"));
    panel->startExport();
    ASSERT_TRUE(panel->exportStore().isExporting());
    QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("exportProgress"))
                          ->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                      Qt::LeftButton);
    waitForTheRender();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], QStringLiteral("Export was cancelled."));
    EXPECT_EQ(QDir(dir->path()).entryList({QStringLiteral("master*")}, QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(ExportSettingsPanels, WhatHadToChangeToEncodeIsSaidInThePanel)
{
    open(30);
    // The config is copied, changed and set in one go, so no half-changed mix, such as WebM with
    // the old codecs, reaches the store.
    Config c = panel->exportStore().config();
    c.container = Config::VideoContainer::webm;
    c.videoCodec = Config::VideoCodec::vp9;
    c.audioCodec = Config::AudioCodec::opus;
    // Opus does not encode at 44100 Hz, so the export has to move to 48000 and report the change.
    c.sampleRate = 44100;
    c.videoBitrateMbps = std::nan("");
    c.multiPass = 1;
    panel->exportStore().setConfig(c);
    answer = dir->filePath(QStringLiteral("web.webm"));
    panel->startExport();
    // Read before the render is waited for, while the label still tells what was changed at the
    // start.
    const QString said = child<QLabel>("statusText")->text();
    EXPECT_TRUE(said.contains(QStringLiteral("Opus sound is written at 48000 Hz."))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("target bit rate"))) << said.toStdString();
    waitForTheRender();
    EXPECT_EQ(test::MediaFixtures::ffprobe(*answer, QStringLiteral("stream=sample_rate"), {"-select_streams", "a"}),
              QStringLiteral("48000"));
}

TEST_F(ExportSettingsPanels, RendersEachSectionForReview)
{
    const QString out = test::buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(out);
    open(900);
    panel->exportStore().applyPreset(QStringLiteral("Web H.264"), panel->timelineDurationSeconds());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    for (const char* section : {"Video", "Audio", "Container", "Options"}) {
        panel->setActiveSection(QString::fromLatin1(section));
        // Layout changes are posted as events; sending them now gives the snapshot the new
        // section's geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString base = out + QStringLiteral("/advanced-export-") + QString::fromLatin1(section).toLower();
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), base + QStringLiteral("-1x.png"), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), base + QStringLiteral("-2x.png"), 2.0, Qt::black));
    }
    panel->setActiveSection(QStringLiteral("Video"));
    // No render runs here. The state is set by hand, so the picture shows a fixed 42 percent.
    panel->exportStore().setExporting(true);
    panel->exportStore().setExportProgress(0.42);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + QStringLiteral("/advanced-export-exporting-2x.png"), 2.0,
                                        Qt::black));
    panel->exportStore().setExporting(false);
}

} // namespace
} // namespace oryn
