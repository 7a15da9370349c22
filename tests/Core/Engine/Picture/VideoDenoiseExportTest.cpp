#include "Core/Engine/Picture/PictureExport.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

// A namespace of its own: test files are compiled in batches.
namespace oryn::videoDenoiseExport {
namespace {

constexpr QSize kSize(1920, 1080);

// A second of testsrc2 (moving detail) drawn in RGB and put into video-range
// BT.709, as ffmpeg's source: the clean card.
QString cleanCard()
{
    return QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=1,format=rgb24,"
                          "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p")
        .arg(kSize.width())
        .arg(kSize.height());
}

// The luma PSNR of a movie against the clean card, by ffmpeg's own measure; not a
// number when ffmpeg gives none.
double lumaPsnr(const QString& movie)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-v", "info", "-i", movie, "-f", "lavfi", "-i", cleanCard(), "-lavfi",
                  "[0:v]format=yuv420p[a];[a][1:v]psnr", "-f", "null", "-"});
    ffmpeg.waitForFinished(-1);
    const auto match =
        QRegularExpression(QStringLiteral("PSNR y:([0-9.]+)")).match(QString::fromUtf8(ffmpeg.readAllStandardError()));
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
}

Timeline timelineOf(const std::optional<Effect>& effect)
{
    Clip c;
    c.id = QStringLiteral("c");
    c.assetId = QStringLiteral("N");
    c.type = NLEClipType::video;
    c.durationFrames = 30;
    c.sourceOutFrame = 30;
    if (effect)
        c.editDetails().effects = {*effect};
    Timeline t;
    t.frameRate = 30;
    t.durationFrames = 30;
    t.primaryStoryline = {c};
    return t;
}

// A 1080p camera card with heavy noise (ffmpeg's temporal noise of strength 20 on
// the clean card, x264 at CRF 20), exported at the medium bit rate: the encoder
// cannot keep that noise at that rate, and drops most of it itself. What the
// denoiser must add is the detail the encoder can then keep; a denoiser that
// averaged in neighbours the flow misplaced on the card's moving detail blurred it,
// and its movie kept a third of a decibel more luma than the noisy card exported as
// it is, where one that leaves them out keeps over a decibel more.
TEST(VideoDenoiseExport, ANoisyCardExportedDenoisedKeepsMoreLumaThanExportedAsItIs)
{
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    const QString clip = fixtures.make(QStringLiteral("denoise_camera_bt709_1080p_1s_v1.mp4"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f",
                                            "lavfi",
                                            "-i",
                                            cleanCard() + QStringLiteral(",noise=alls=20:allf=t"),
                                            "-c:v",
                                            "libx264",
                                            "-preset",
                                            "veryfast",
                                            "-crf",
                                            "20",
                                            "-g",
                                            "60",
                                            "-pix_fmt",
                                            "yuv420p",
                                            "-colorspace",
                                            "bt709",
                                            "-color_primaries",
                                            "bt709",
                                            "-color_trc",
                                            "bt709",
                                            "-color_range",
                                            "tv",
                                            out});
    });
    ASSERT_FALSE(clip.isEmpty());
    const QHash<QString, MediaAsset> assets{
        {QStringLiteral("N"), test::movieAsset(QStringLiteral("N"), clip, 30, kSize)}};
    VideoDenoiseSettings s;
    s.enabled = true;
    s.lumaAmount = 0.8; // what the analysis suggests for a floor this high
    s.chromaAmount = 0.96;
    Effect denoise;
    denoise.type = EffectTypeName::videoDenoise;
    denoise.parameters = {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*s.toJson()))},
                          {QStringLiteral("lumaAmount"), CodableValue(s.lumaAmount)},
                          {QStringLiteral("chromaAmount"), CodableValue(s.chromaAmount)}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain.mp4")),
                  denoised = dir.filePath(QStringLiteral("ours.mp4"));
    const auto plainFailure = test::exportPictures(timelineOf(std::nullopt), assets, kSize, plain);
    ASSERT_FALSE(plainFailure) << plainFailure->toStdString();
    const auto denoisedFailure = test::exportPictures(timelineOf(denoise), assets, kSize, denoised);
    ASSERT_FALSE(denoisedFailure) << denoisedFailure->toStdString();
    const double asItIs = lumaPsnr(plain), ours = lumaPsnr(denoised);
    ASSERT_FALSE(std::isnan(asItIs) || std::isnan(ours));
    EXPECT_GE(ours, asItIs + 0.75) << "exported as it is " << asItIs << " dB, denoised " << ours << " dB";
}

} // namespace
} // namespace oryn::videoDenoiseExport
