// Interlaced media are shown as whole pictures: each frame's first field is kept
// and the second rebuilt for the first field's moment, judged against the
// progressive pictures the fields were taken from and against ffmpeg's bwdif.

#include "Platform/Media/VideoFrameGenerator.h"

#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

using test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// Two seconds of a moving pattern at 50 pictures a second, kept whole (lossless),
// and the same pictures woven into 25 interlaced frames: frame k holds picture 2k
// in its first field and picture 2k + 1 in its second.
QString progressiveSource()
{
    return fixtures().make(QStringLiteral("deinterlace_source_50p_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=50", "-t", "2", "-c:v",
                                      "ffv1", "-pix_fmt", "yuv420p", out});
    });
}

QString interlaced(const QString& order, const QString& codec)
{
    const QString name = QStringLiteral("deinterlace_%1_%2_v2.%3")
                             .arg(order, codec, codec == u"mpeg2video" ? QStringLiteral("mpg") : QStringLiteral("mp4"));
    return fixtures().make(name, [=](const QString& out) {
        QStringList args{"-i", progressiveSource(), "-vf", QStringLiteral("interlace=scan=%1:lowpass=off").arg(order), "-c:v",
                         codec, "-flags", "+ildct+ilme", "-pix_fmt", "yuv420p"};
        if (codec == u"libx264")
            args << "-crf" << "6" << "-x264-params" << (order == u"tff" ? "tff=1" : "bff=1");
        else
            args << "-q:v" << "1" << "-top" << (order == u"tff" ? "1" : "0");
        return MediaFixtures::ffmpeg(args + QStringList{out});
    });
}

// Our frames of `movie` at 25 frames a second.
QList<QImage> ourFrames(const QString& movie, int count)
{
    auto generator = VideoFrameGenerator::open(movie);
    if (!generator)
        return {};
    QList<QImage> frames;
    for (int k = 0; k < count; ++k) {
        auto image = (*generator)->copyImage(MediaTime(k, 25));
        frames.append(image ? image->convertToFormat(QImage::Format_RGB32) : QImage());
    }
    return frames;
}

double meanPsnr(const QList<QImage>& frames, const QList<QImage>& truth, int step, int offset)
{
    double sum = 0;
    int n = 0;
    // The first and last frames lack a neighbour on one side.
    for (qsizetype k = 1; k + 1 < frames.size() && step * k + offset < truth.size(); ++k, ++n)
        sum += test::psnr(frames[k], truth[step * k + offset]);
    return n > 0 ? sum / n : 0;
}

TEST(Deinterlace, MovingFieldsComeOutWholeAndAsCloseAsBwdifForEitherOrderAndCodec)
{
    ASSERT_FALSE(progressiveSource().isEmpty());
    QList<QImage> truth;
    auto generator = VideoFrameGenerator::open(progressiveSource());
    ASSERT_TRUE(generator);
    for (int i = 0; i < 100; ++i) {
        auto image = (*generator)->copyImage(MediaTime(i, 50));
        truth.append(image ? image->convertToFormat(QImage::Format_RGB32) : QImage());
    }
    const struct {
        const char* order;
        const char* codec;
    } cases[] = {{"tff", "libx264"}, {"bff", "libx264"}, {"tff", "mpeg2video"}};
    for (const auto& c : cases) {
        const QString order = QString::fromLatin1(c.order);
        const QString movie = interlaced(order, QString::fromLatin1(c.codec));
        ASSERT_FALSE(movie.isEmpty()) << c.order << c.codec;
        // ffmpeg's bwdif and the plain weave, kept losslessly as progressive pictures
        // so that every side is read and turned into RGB by one path.
        const auto through = [&](const QString& filter) {
            const QString tag = QString(filter).replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), u"_"_s);
            return fixtures().make(QFileInfo(movie).completeBaseName() + u'_' + tag + QStringLiteral(".mkv"),
                                   [&](const QString& out) {
                                       return MediaFixtures::ffmpeg({"-i", movie, "-vf", filter + u",setfield=prog"_s,
                                                                     "-c:v", "ffv1", "-pix_fmt", "yuv420p", out});
                                   });
        };
        const QList<QImage> ours = ourFrames(movie, 50);
        const QList<QImage> bwdif = ourFrames(through(u"bwdif=mode=send_frame:parity="_s + order + u":deint=all"_s), 50);
        const QList<QImage> woven = ourFrames(through(u"null"_s), 50);
        const double mine = meanPsnr(ours, truth, 2, 0);
        const double peer = meanPsnr(bwdif, truth, 2, 0);
        const double weave = meanPsnr(woven, truth, 2, 0);
        EXPECT_GE(mine, peer - 1.0) << c.order << " " << c.codec << ": ours " << mine << " dB, bwdif " << peer;
        EXPECT_GE(mine, weave + 3.0) << c.order << " " << c.codec << ": ours " << mine << " dB, woven " << weave;
    }
}

TEST(Deinterlace, AStillPictureIsGivenBackAsItWas)
{
    const auto make = [](const char* name, bool interlace) {
        return fixtures().make(QString::fromLatin1(name), [interlace](const QString& out) {
            // The first picture again and again.
            QStringList args{"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-vf",
                             interlace ? "loop=loop=-1:size=1,interlace=scan=tff:lowpass=off" : "loop=loop=-1:size=1",
                             "-frames:v", "12", "-c:v", "libx264", "-crf", "0", "-pix_fmt", "yuv420p"};
            if (interlace)
                args << "-flags" << "+ildct+ilme" << "-x264-params" << "tff=1";
            return MediaFixtures::ffmpeg(args + QStringList{out});
        });
    };
    const QString still = make("deinterlace_still_tff_v3.mp4", true);
    const QString whole = make("deinterlace_still_progressive_v3.mp4", false);
    ASSERT_FALSE(still.isEmpty());
    ASSERT_FALSE(whole.isEmpty());
    // Interlacing halves the rate: the still's frames come every 2/25 s.
    QList<QImage> ours;
    auto generator = VideoFrameGenerator::open(still);
    ASSERT_TRUE(generator);
    for (int k = 0; k < 6; ++k) {
        auto image = (*generator)->copyImage(MediaTime(2 * k, 25));
        ours.append(image ? image->convertToFormat(QImage::Format_RGB32) : QImage());
    }
    const QList<QImage> truth = ourFrames(whole, 1);
    ASSERT_FALSE(truth.first().isNull());
    // Nothing moves: the rebuilt lines are the second field's own lines.
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(test::psnr(ours[k], truth.first()), 99.0) << k;
}

} // namespace
} // namespace oryn
