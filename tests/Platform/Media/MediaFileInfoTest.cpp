#include "Platform/Media/MediaFileInfo.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

TEST(MediaFileInfo, ReadsTracksOfGeneratedFiles)
{
    const QString mp4 = fixtures().indexedH264Mp4();
    ASSERT_FALSE(mp4.isEmpty());
    const auto info = loadMediaFileInfo(mp4);
    ASSERT_TRUE(info.has_value());
    ASSERT_TRUE(info->duration.has_value());
    EXPECT_NEAR(info->duration->seconds(), 5.0, 0.05);
    ASSERT_EQ(info->videoTracks.size(), 1);
    EXPECT_EQ(info->videoTracks[0].naturalSize, QSize(320, 180));
    EXPECT_NEAR(info->videoTracks[0].nominalFrameRate.value_or(0), 30.0, 1e-6);
    EXPECT_EQ(info->videoTracks[0].codecFourCC, QStringLiteral("avc1"));
    EXPECT_TRUE(info->videoTracks[0].preferredTransform.isIdentity());
    ASSERT_EQ(info->audioTracks.size(), 1);
    EXPECT_EQ(info->audioTracks[0].channelCount, 2);
    EXPECT_EQ(info->audioTracks[0].sampleRate, 48000);

    const auto mov = loadMediaFileInfo(fixtures().proresMov());
    ASSERT_TRUE(mov.has_value());
    ASSERT_EQ(mov->videoTracks.size(), 1);
    EXPECT_EQ(mov->videoTracks[0].codecFourCC, QStringLiteral("apcn"));
    EXPECT_NEAR(mov->videoTracks[0].nominalFrameRate.value_or(0), 25.0, 1e-6);
    EXPECT_EQ(mov->audioTracks.value(0).channelCount, 1);
}

TEST(MediaFileInfo, CoverArtAndStillPicturesAreNotVideoTracks)
{
    const auto mp3 = loadMediaFileInfo(fixtures().mp3WithCover());
    ASSERT_TRUE(mp3.has_value());
    EXPECT_TRUE(mp3->videoTracks.isEmpty());
    EXPECT_EQ(mp3->audioTracks.size(), 1);

    // A still picture is either refused or has no video track.
    const auto jpeg = loadMediaFileInfo(fixtures().stillJpeg());
    EXPECT_TRUE(!jpeg.has_value() || jpeg->videoTracks.isEmpty());
}

TEST(MediaFileInfo, DisplayMatrixBecomesPreferredTransform)
{
    const auto info = loadMediaFileInfo(fixtures().rotatedMp4(90));
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->videoTracks.size(), 1);
    EXPECT_EQ(info->videoTracks[0].naturalSize, QSize(320, 180)); // as stored
    const QTransform t = info->videoTracks[0].preferredTransform;
    EXPECT_EQ(QSizeF(QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0).mapRect(QRectF(0, 0, 320, 180)).size()),
        QSizeF(180, 320));
}

TEST(MediaFileInfo, FourCharacterCodes)
{
    struct Case {
        quint32 tag;
        int id;
        std::optional<QString> code;
    };
    const auto tag = [](const char c[5]) { return quint32(uchar(c[0])) | quint32(uchar(c[1])) << 8 | quint32(uchar(c[2])) << 16 | quint32(uchar(c[3])) << 24; };
    const Case cases[] = {
        {tag("hev1"), AV_CODEC_ID_HEVC, QStringLiteral("hev1")}, // the file's own tag wins
        {0, AV_CODEC_ID_H264, QStringLiteral("avc1")},
        {0, AV_CODEC_ID_HEVC, QStringLiteral("hvc1")},
        {0, AV_CODEC_ID_PRORES, QStringLiteral("apcn")},
        {0x1B, AV_CODEC_ID_H264, QStringLiteral("avc1")}, // unprintable tag: table
        {0, AV_CODEC_ID_FFV1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fourCharacterCode(c.tag, c.id), c.code) << c.id;
}

TEST(MediaFileInfo, BadInputGivesErrorsNotCrashes)
{
    auto& f = fixtures();
    const QString mp4 = f.indexedH264Mp4();
    const QString playlist = f.textFile("list_v1.m3u8",
        QByteArrayLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:5.0,\n") + mp4.toUtf8() + "\n#EXT-X-ENDLIST\n");
    const QString concatList = f.textFile("list_v1.ffconcat", QByteArrayLiteral("ffconcat version 1.0\nfile '") + mp4.toUtf8() + "'\n");
    const QStringList paths{
        f.zeroByteFile("mp4"),
        f.truncatedMp4(),
        f.textFile("notes_v1.mov", "not a movie at all"),
        playlist,
        concatList,
        QStringLiteral("concat:") + mp4 + QLatin1Char('|') + mp4,
        QStringLiteral("http://127.0.0.1:9/x.mp4"),
        QStringLiteral("pipe:0"),
        f.folder(),
        QString(),
        QStringLiteral("/dev/zero"),
    };
    for (const QString& path : paths) {
        const auto info = loadMediaFileInfo(path);
        EXPECT_FALSE(info.has_value()) << path.toStdString();
    }
}

} // namespace
} // namespace oryn
