#include "Export/ThumbnailExporterStore.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

QList<double> times(const ThumbnailExporterStore& s)
{
    QList<double> out;
    for (const ThumbnailFrame& f : s.frames())
        out.append(f.timeSeconds);
    return out;
}

Timeline timelineOf(double fps, qint64 durationFrames)
{
    Timeline t;
    t.id = QStringLiteral("T");
    t.frameRate = fps;
    t.durationFrames = durationFrames;
    return t;
}

TEST(ThumbnailExporterStore, GeneratesCandidatesByRule)
{
    ThumbnailExporterStore s;
    s.generateFrames(std::nullopt); // 300 s without a timeline
    EXPECT_EQ(times(s), (QList<double>{18.75, 56.25, 93.75, 131.25, 168.75, 206.25, 243.75, 281.25}));
    EXPECT_EQ(s.frames().first().label, "AI Pick 1");
    EXPECT_EQ(s.selectedCount(), 8);

    s.setMode(ThumbnailExportMode::atMarkers);
    s.generateFrames(std::nullopt);
    EXPECT_EQ(times(s), (QList<double>{30, 90, 150, 210, 270}));

    Timeline marked = timelineOf(25, 2500);
    Marker late, early;
    late.frame = 500;
    late.name = "Late";
    early.frame = 50;
    early.name = "Early";
    marked.markers = {late, early};
    s.generateFrames(marked);
    EXPECT_EQ(times(s), (QList<double>{20, 2}));
    EXPECT_EQ(s.frames().first().label, "Late");

    s.setMode(ThumbnailExportMode::everyNSeconds);
    s.generateFrames(timelineOf(30, 900)); // 30 s: 0, 10, 20 and not 30
    EXPECT_EQ(times(s), (QList<double>{0, 10, 20}));
    EXPECT_EQ(s.frames().last().label, "Frame 3");
    s.generateFrames(timelineOf(0, 900));
    EXPECT_TRUE(s.frames().isEmpty());

    s.setMode(ThumbnailExportMode::manual);
    s.generateFrames(marked);
    EXPECT_TRUE(s.frames().isEmpty());
}

TEST(ThumbnailExporterStore, StopsInsteadOfLoopingOnRatesThatAreNotUsable)
{
    // A tiny positive rate makes the duration infinite or astronomically long; the
    // interval setter refuses what is not a number and keeps 1…60.
    const QList<double> rates{1e-300, std::numeric_limits<double>::denorm_min(), 1e-9};
    ThumbnailExporterStore s;
    s.setMode(ThumbnailExportMode::everyNSeconds);
    for (double rate : rates) {
        s.generateFrames(timelineOf(rate, 1000));
        EXPECT_TRUE(s.frames().isEmpty()) << rate;
    }
    s.setIntervalSeconds(std::nan(""));
    s.setIntervalSeconds(0.0001);
    EXPECT_EQ(s.intervalSeconds(), 1.0);
    s.setIntervalSeconds(std::numeric_limits<double>::infinity());
    EXPECT_EQ(s.intervalSeconds(), 1.0);
    s.generateFrames(timelineOf(1, 7200)); // two hours at one second: still every candidate
    EXPECT_EQ(s.frames().size(), 7200);

    s.setMode(ThumbnailExportMode::bestMoments);
    s.generateFrames(timelineOf(1e-300, 1000));
    EXPECT_EQ(s.frames().size(), 8);
    for (const ThumbnailFrame& f : s.frames())
        EXPECT_TRUE(std::isfinite(f.timeSeconds));
}

TEST(ThumbnailExporterStore, HomeIsExpandedOnlyAsALeadingPrefix)
{
    const QList<std::pair<QString, QString>> cases{
        {"~/Desktop/Thumbnails", "/home/ed/Desktop/Thumbnails"},
        {"~", "/home/ed"},
        {"/srv/a~b/~/c", "/srv/a~b/~/c"},
        {"~other/x", "~other/x"},
        {"rel/~", "rel/~"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ThumbnailExport::expandHome(in, "/home/ed"), out) << in.toStdString();
    EXPECT_EQ(ThumbnailExport::fileName("{project}_{time}", 12.5, 1, ThumbnailExportFormat::jpeg),
              "thumb_12.50_001.jpg");
    EXPECT_EQ(ThumbnailExport::fileName("{project}_{time}", 3, 1000, ThumbnailExportFormat::webp),
              "thumb_3.00_1000.webp");
    EXPECT_EQ(ThumbnailExport::formatFromRawValue("WebP"), ThumbnailExportFormat::webp);
    EXPECT_EQ(ThumbnailExport::modeFromRawValue("manual"), std::nullopt);
}

class ThumbnailExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MediaFixtures fixtures(test::fixtureCacheDir());
        video.id = "v";
        video.filePath = fixtures.indexedH264Mp4(); // 30 fps, frames numbered 0…149
        Clip a;
        a.id = "a";
        a.assetId = "v";
        a.timelineStartFrame = 30;
        a.durationFrames = 60;
        a.sourceInFrame = 90;
        Clip gap;
        gap.id = "g";
        gap.type = NLEClipType::gap;
        gap.timelineStartFrame = 90;
        gap.durationFrames = 30;
        Clip bare;
        bare.id = "b";
        bare.timelineStartFrame = 120;
        bare.durationFrames = 30;
        t = timelineOf(30, 150);
        t.primaryStoryline = {a, gap, bare};
        Clip underGap = a;
        underGap.id = "c";
        underGap.timelineStartFrame = 90;
        t.connectedClips = {underGap};
        store.setHomeDirectory(home.path());
        store.setOutputDirectory("~/Stills");
    }
    void runExport(const std::optional<Timeline>& timeline)
    {
        QSignalSpy done(&store, &ThumbnailExporterStore::exportFinished);
        store.exportSelected(timeline, {video});
        if (done.isEmpty()) {
            ASSERT_TRUE(done.wait(600'000));
        }
    }
    void placeFrames(const QList<double>& seconds)
    {
        store.setMode(ThumbnailExportMode::atMarkers);
        Timeline marked = t;
        marked.markers.clear();
        for (double s : seconds) {
            Marker m;
            m.frame = qint64(s * 30);
            marked.markers.append(m);
        }
        store.generateFrames(marked);
    }
    QTemporaryDir home;
    MediaAsset video;
    Timeline t;
    ThumbnailExporterStore store;
};

TEST_F(ThumbnailExportTest, WritesFramesFromTheCoveringClipNumberedBySelection)
{
    // 0.5 s: before every clip; 1.5 s: clip a (source 3.5 s); 3.5 s: over the gap with a
    // connected clip under it; 4.5 s: a clip without media; 2.9 s: clip a again.
    placeFrames({0.5, 1.5, 3.5, 4.5, 2.9});
    store.setFrameSelected(0, false);
    store.setFormat(ThumbnailExportFormat::png);
    runExport(t);
    EXPECT_EQ(store.exportedCount(), 2);
    EXPECT_FALSE(store.exportError().has_value());
    EXPECT_FALSE(store.isExporting());
    EXPECT_EQ(store.exportProgress(), 1.0);
    const QDir folder(home.filePath("Stills"));
    EXPECT_EQ(folder.entryList(QDir::Files), (QStringList{"thumb_1.50_001.png", "thumb_2.90_004.png"}));
    const QImage first(folder.filePath("thumb_1.50_001.png"));
    ASSERT_FALSE(first.isNull());
    const int index = test::MediaFixtures::decodeFrameIndex(first);
    EXPECT_GE(index, 90); // source 3.5 s, within half a second
    EXPECT_LE(index, 120);

    // Again: the files are replaced, not duplicated.
    runExport(t);
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 2);
}

TEST_F(ThumbnailExportTest, ReportsWhyNothingWasWritten)
{
    placeFrames({3.5});
    runExport(std::nullopt);
    EXPECT_EQ(store.exportError(), "No active timeline — open a project before exporting thumbnails.");
    runExport(t);
    EXPECT_EQ(store.exportedCount(), 0);
    EXPECT_EQ(store.exportError(), "No frames could be extracted — verify that the source video files are accessible.");

    QFile blocker(home.filePath("Blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    store.setOutputDirectory("~/Blocked/Stills");
    runExport(t);
    ASSERT_TRUE(store.exportError().has_value());
    EXPECT_TRUE(
        store.exportError()->startsWith("Cannot create output folder '" + home.filePath("Blocked/Stills") + "': "))
        << store.exportError()->toStdString();
    EXPECT_FALSE(store.isExporting());

    store.setFrameSelected(0, false); // nothing selected: messages cleared, nothing else
    runExport(t);
    EXPECT_FALSE(store.exportError().has_value());
    EXPECT_EQ(store.exportedCount(), 0);
}

} // namespace
} // namespace oryn
