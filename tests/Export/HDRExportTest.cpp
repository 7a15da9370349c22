// An HDR source exported to the SDR movie: the export encodes the picture the
// viewer shows (without its zebra), tone-mapped by the clip's HDR settings.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/HDRNode.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/TimelineExporter.h"
#include "support/FfmpegFrames.h"
#include "support/HDRFixtures.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(HDRExport, TheMovieHoldsTheToneMappedPictureTheViewerShows)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = test::HDRFixtures::hdrHevc(fixtures, u"smpte2084"_s, {320, 180}, 1, u"420"_s);
    ASSERT_FALSE(path.isEmpty());
    MediaAsset a;
    a.id = a.name = u"pq"_s;
    a.filePath = path;
    a.frameRate = 25;
    a.durationFrames = 25;
    a.width = 320;
    a.height = 180;
    const QHash<QString, MediaAsset> assets{{a.id, a}};
    HDRSettings settings;
    settings.format = HDRFormat::hdr10;
    settings.toneMappingMethod = HDRSettings::ToneMappingMethod::hable;
    settings.showHDRClipping = true; // the viewer's zebra never reaches the movie
    Clip clip = test::withSource(test::clipAt("v", 0, 30), 0, 30);
    clip.assetId = a.id;
    clip.editDetails().effects = {HDRNode::effectOf(settings)};
    Timeline timeline = test::timelineOf({clip});
    timeline.frameRate = 30;

    auto dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    TimelineExportRequest r;
    RenderGraphBuilder::Request build;
    build.projectSize = QSize(320, 180);
    r.pictures = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, build));
    r.renderSizeOverride = QSize(320, 180);
    r.outputPath = dir->filePath(u"movie.mp4"_s);
    r.qualityMode = ExportQualityMode::high;
    r.frameRate = ExportFrameRate::fps30;
    const auto result = TimelineExporter::run(r);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(test::MediaFixtures::ffprobe(r.outputPath, u"stream=color_transfer"_s, {u"-select_streams"_s, u"v:0"_s}),
              u"bt709"_s);

    const QList<QImage> frames = test::ffmpegFrames(r.outputPath, QSize(320, 180));
    ASSERT_GE(frames.size(), 20);
    // The viewer's picture of the same clip without the zebra.
    settings.showHDRClipping = false;
    clip.editDetails().effects = {HDRNode::effectOf(settings)};
    Timeline plain = test::timelineOf({clip});
    plain.frameRate = 30;
    test::TimelinePictures viewer(plain, assets, QSize(320, 180), false, true);
    for (const qint64 f : {3, 15}) {
        const QImage shown = viewer.frame(f).convertToFormat(QImage::Format_RGB32);
        EXPECT_GE(test::psnr(frames.value(f).convertToFormat(QImage::Format_RGB32), shown), 30.0) << f;
    }
}

} // namespace
} // namespace oryn
