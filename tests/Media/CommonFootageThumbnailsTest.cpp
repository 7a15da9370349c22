// Filmstrips of ordinary camera and phone footage start with the file's first
// picture, as ffmpeg decodes it, and hold one tile every two seconds.

#include "Media/ThumbnailCache.h"

#include "Platform/Media/MediaFileInfo.h"

#include "support/FootageCorpus.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::FootageCorpus;
using test::MediaFixtures;

// The footage list is walked file by file: the duration comes from the media info, the strip from
// the thumbnail extractor, and both are held against outside figures. The tile count must match
// the times requested for that duration, and the first tile must match ffmpeg's own frame 0. One
// fixtures object, built on first use, serves both the corpus and the reference frames.
MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

TEST(CommonFootageThumbnails, FirstTileIsTheFirstFrame)
{
    FootageCorpus corpus(fixtures());
    QList<FootageCorpus::Footage> all = corpus.common();
    all.append({"MPEG-TS cut in the middle of a group of pictures", corpus.cutMidGroupTs()});
    all.append({"Matroska with a damaged cluster", corpus.damagedClusterMkv()});
    for (const FootageCorpus::Footage& footage : all) {
        SCOPED_TRACE(footage.name.toStdString());
        ASSERT_FALSE(footage.path.isEmpty());
        const auto info = loadMediaFileInfo(footage.path);
        // The duration is needed for the tile count below, so a file without one ends the test
        // here.
        ASSERT_TRUE(info.has_value() && info->duration.has_value());
        const auto frames = ThumbnailCache::extract(QUrl::fromLocalFile(footage.path), ThumbnailCache::kTileSize,
                                                    ThumbnailCache::kFrameInterval);
        ASSERT_TRUE(frames.has_value());
        EXPECT_EQ(frames->size(), ThumbnailCache::requestTimes(info->duration->seconds(), 2.0).size());
        // 160×120 pictures fit into 160×90 as 120×90.
        const QImage& first = frames->first();
        EXPECT_EQ(first.size(), QSize(120, 90));
        // The reference is forced to the tile's exact size, aspect ratio ignored, so that the two
        // pictures can be compared pixel by pixel.
        const QImage reference = fixtures()
                                     .ffmpegFrame(footage.path, 0, {}, footage.videoStream)
                                     .scaled(first.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(MediaFixtures::greyDifference(first.convertToFormat(QImage::Format_RGB32), reference), 10.0);
        // The index is compared with the reference's, not with 0, because a file cut inside a
        // group need not begin with picture 0.
        EXPECT_EQ(MediaFixtures::decodeFrameIndex(first), MediaFixtures::decodeFrameIndex(reference));
    }
}

} // namespace
} // namespace oryn
