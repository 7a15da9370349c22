/*
 * Reads clips through loadMediaFileInfo and compares the tracks, sizes, rates and lengths it
 * returns with known values or with what ffprobe and ffmpeg say about the same file. The clips
 * come from one fixture object that the tests share, so each test asks it for a path, loads that
 * path and checks the result. Other tests feed in files that lie about their length, are damaged,
 * or are not movies, and expect a corrected value, a missing track or an error. The last but one
 * calls fourCharacterCode directly, with no file at all.
 */
#include "Platform/Media/MediaFileInfo.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace oryn {
namespace {

// The object is built on the first call and lives until the process ends, so the tests share its
// clips whichever of them runs first or is filtered out.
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
    // A missing rate becomes 0 and fails the comparison, so the optional is never read while
    // empty.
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
    // value(0) yields a default-made track when the list is empty, where operator[] would index
    // past its end.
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
    // Only the 2 × 2 part is kept, because the size does not depend on the translation. mapRect
    // returns an upright bounding box, so a quarter turn either way takes 320 × 180 to 180 × 320;
    // the check proves the turn but not its direction.
    EXPECT_EQ(QSizeF(QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0).mapRect(QRectF(0, 0, 320, 180)).size()),
              QSizeF(180, 320));
}

TEST(MediaFileInfo, NonSquarePixelsGiveTheDisplaySize)
{
    struct Case {
        int num, den;
        QSize display;
    };
    // The stored width is multiplied by the pixel ratio and the height stays: 720 × 32 / 27 =
    // 853.3, rounded to 853, and 720 × 8 / 9 = 640.
    for (const Case& c : {Case{32, 27, {853, 480}}, Case{8, 9, {640, 480}}}) {
        const auto info = loadMediaFileInfo(fixtures().anamorphicClip(c.num, c.den));
        ASSERT_TRUE(info.has_value());
        ASSERT_EQ(info->videoTracks.size(), 1);
        const MediaTrackInfo& video = info->videoTracks[0];
        EXPECT_EQ(video.naturalSize, QSize(720, 480));
        EXPECT_NEAR(video.pixelAspectRatio, double(c.num) / c.den, 1e-9);
        EXPECT_EQ(video.displaySize(), c.display);
        // ffprobe agrees on the shape.
        const QString ratio = test::MediaFixtures::ffprobe(fixtures().anamorphicClip(c.num, c.den),
                                                           QStringLiteral("stream=sample_aspect_ratio"));
        EXPECT_EQ(ratio, QStringLiteral("%1:%2").arg(c.num).arg(c.den));
    }
    const auto square = loadMediaFileInfo(fixtures().indexedH264Mp4());
    ASSERT_TRUE(square.has_value());
    EXPECT_EQ(square->videoTracks[0].pixelAspectRatio, 1.0);
    EXPECT_EQ(square->videoTracks[0].displaySize(), QSize(320, 180));
}

// A container's stated length is checked against what its tracks really hold; the
// truth is how far ffmpeg decodes the sound.
TEST(MediaFileInfo, LengthsThatLieAreCheckedAgainstTheTracks)
{
    auto& f = fixtures();
    // A claimed value of 0 marks a file whose wrong length is a guess that cannot be pinned to a
    // number; the loop then asks only that it be more than 2 s too long.
    struct Case {
        QString path;
        double claimed; // what the header or a bit-rate guess says
    };
    const Case cases[] = {
        {f.vbrMp3WithoutXing(), 0}, // guessed from the first frames' bit rate
        {f.damagedMp4("lying"), 80.0}, // movie header claims 80 s over 4 s of tracks
        {f.damagedMp4("cut"), 4.0}, // index of the whole, half the bytes
        {f.damagedMp4("good"), 4.0},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.path.isEmpty());
        // The size counts interleaved samples: halved for the two channels and divided by 48000
        // per second, so 384000 samples make 4 s.
        const double decoded = double(f.ffmpegStereo(c.path).size()) / 2.0 / 48000.0;
        // A decode that failed would give about 0 s and be useless as the truth, so the test stops
        // before comparing anything with it.
        ASSERT_GT(decoded, 1.0) << c.path.toStdString();
        // ffprobe's figure tests the fixture, not the reader. If a lying file began to state its
        // true length, the reader could pass by simply repeating the header.
        const double stated = test::MediaFixtures::ffprobe(c.path, QStringLiteral("format=duration")).toDouble();
        if (c.claimed > 0)
            EXPECT_NEAR(stated, c.claimed, 0.1) << "fixture no longer lies: " << c.path.toStdString();
        else
            EXPECT_GT(stated, decoded + 2.0) << "fixture no longer lies: " << c.path.toStdString();
        const auto info = loadMediaFileInfo(c.path);
        ASSERT_TRUE(info.has_value() && info->duration.has_value()) << c.path.toStdString();
        EXPECT_NEAR(info->duration->seconds(), decoded, 0.15) << c.path.toStdString();
    }
}

TEST(MediaFileInfo, DamagedStreamsAndStillsAreNotVideoTracks)
{
    // No codec and a 0 × 0 picture: not a track, and no absurd frame rate either.
    const auto damaged = loadMediaFileInfo(fixtures().damagedVideoStreamMkv());
    ASSERT_TRUE(damaged.has_value());
    EXPECT_TRUE(damaged->videoTracks.isEmpty());
    EXPECT_EQ(damaged->audioTracks.size(), 1);
    // A missing length counts as zero here, which is outside the tolerance and so fails.
    EXPECT_NEAR(damaged->duration.value_or(MediaTime::zero()).seconds(), 2.0, 0.1);

    // A picture named like a movie is refused as what it is.
    const auto still = loadMediaFileInfo(fixtures().stillNamedLikeMovie());
    ASSERT_FALSE(still.has_value());
    EXPECT_EQ(still.error(), MediaError::stillImage);
}

TEST(MediaFileInfo, FourCharacterCodes)
{
    // A tag of 0 stands for a file that gives none, and an empty code means that neither the tag
    // nor the codec id leads to one.
    struct Case {
        quint32 tag;
        int id;
        std::optional<QString> code;
    };
    // Packs the characters with the first in the lowest byte, the order libavcodec uses for its
    // tags: "hev1" becomes 0x31766568. The casts to uchar keep a character above 0x7F from
    // spreading its sign into the higher bytes.
    const auto tag = [](const char c[5]) {
        return quint32(uchar(c[0])) | quint32(uchar(c[1])) << 8 | quint32(uchar(c[2])) << 16
            | quint32(uchar(c[3])) << 24;
    };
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
    // The playlist and the concat list both name a sound movie, so following either one would
    // succeed. Only refusing the list itself gives the error expected below.
    const QString playlist = f.textFile("list_v1.m3u8",
                                        QByteArrayLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:5.0,\n")
                                            + mp4.toUtf8() + "\n#EXT-X-ENDLIST\n");
    const QString concatList =
        f.textFile("list_v1.ffconcat", QByteArrayLiteral("ffconcat version 1.0\nfile '") + mp4.toUtf8() + "'\n");
    // Besides broken files, these include names that FFmpeg would take as protocols (concat, http,
    // pipe), a folder and a device whose data never ends, so the reader must refuse them without
    // waiting for input or reading to an end.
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
    // EXPECT keeps the loop going, so one run reports each path that was wrongly accepted.
    for (const QString& path : paths) {
        const auto info = loadMediaFileInfo(path);
        EXPECT_FALSE(info.has_value()) << path.toStdString();
    }
}

} // namespace
} // namespace oryn
