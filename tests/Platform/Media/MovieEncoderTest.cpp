/*
 * Encodes small clips with MovieEncoder and inspects the outcome. One test writes the same flat
 * colour as different kinds of picture, reads each movie back through VideoFrameGenerator and
 * compares size and colour. The other counts the process's threads around opening an encoder, to
 * see what the threads setting does. Both follow the encoder's order of calls: open with settings,
 * writeVideo for each picture, then finish.
 */
#include "Platform/Media/MovieEncoder.h"

#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QThread>

namespace oryn {
namespace {

// Every way a picture reaches the encoder — RGB or as decoded, at the output size
// or another — comes out the same colour and at the output size.
TEST(MovieEncoder, EveryKindOfPictureKeepsItsColour)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString source = fixtures.flatColourMp4(110, 90, 200, "bt709", "tv");
    auto generator = VideoFrameGenerator::open(source);
    ASSERT_TRUE(generator.has_value());
    const auto decoded = (*generator)->copyPicture(MediaTime::zero());
    ASSERT_TRUE(decoded.has_value());
    ASSERT_TRUE(decoded->isDecodedFrame());
    const QImage rgb = *(*generator)->copyImage(MediaTime::zero());
    // The reference is the source clip as decoded, not the numbers it was made from, so whatever
    // the first encoding lost is not blamed on the encoder under test. The clip is one flat
    // colour, so a single pixel speaks for the whole picture.
    const QColor want = rgb.pixelColor(32, 32);

    struct Case {
        const char* name;
        VideoPicture picture;
        QSize output;
    };
    const Case cases[] = {
        {"decoded, same size", *decoded, QSize(64, 64)},
        {"decoded, scaled", *decoded, QSize(48, 36)},
        {"rgb, same size", VideoPicture(rgb), QSize(64, 64)},
        {"rgb, scaled", VideoPicture(rgb), QSize(80, 40)},
        {"rgb with alpha, same size", VideoPicture(rgb.convertToFormat(QImage::Format_ARGB32)), QSize(64, 64)},
    };
    const auto dir = test::makeTempDir();
    for (const Case& c : cases) {
        MovieEncoderSettings settings;
        settings.path = dir->filePath(QString::fromLatin1(c.name) + ".mp4");
        settings.size = c.output;
        settings.withAudio = false;
        settings.quality = 10;
        auto encoder = MovieEncoder::open(settings);
        ASSERT_TRUE(encoder.has_value()) << c.name;
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE((*encoder)->writeVideo(c.picture)) << c.name;
        ASSERT_TRUE((*encoder)->finish()) << c.name;
        // Destroys the encoder before its file is opened for reading, so the check sees only what
        // a finished encoder leaves behind.
        encoder->reset();

        auto written = VideoFrameGenerator::open(settings.path);
        ASSERT_TRUE(written.has_value()) << c.name;
        const auto image = (*written)->copyImage(MediaTime(1, 30));
        ASSERT_TRUE(image.has_value()) << c.name;
        EXPECT_EQ(image->size(), c.output) << c.name;
        // The middle pixel of the output, (24, 18) for 48 × 36, stays clear of effects at the
        // edges. The tolerance of 4 below allows for lossy coding and the conversion to YUV and
        // back.
        const QColor got = image->pixelColor(c.output.width() / 2, c.output.height() / 2);
        EXPECT_NEAR(got.red(), want.red(), 4) << c.name;
        EXPECT_NEAR(got.green(), want.green(), 4) << c.name;
        EXPECT_NEAR(got.blue(), want.blue(), 4) << c.name;
    }
}

int threadsOfThisProcess()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

// An encoder left to choose its threads works on more than one where the machine
// has more than one core (libavcodec alone would keep it to one); one asked for a
// single thread starts none of its own.
TEST(MovieEncoder, AnEncoderLeftToChooseItsThreadsTakesMoreThanOne)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one core: an encoder's choice is one thread";
    const auto dir = test::makeTempDir();
    struct Case {
        const char* name;
        MovieEncoderSettings::VideoEncoding codec;
        MovieEncoderSettings::Container container;
        const char* pixelFormat;
    };
    const Case cases[] = {
        {"h264", MovieEncoderSettings::VideoEncoding::h264, MovieEncoderSettings::Container::mp4, "yuv420p"},
        {"prores", MovieEncoderSettings::VideoEncoding::prores, MovieEncoderSettings::Container::mov, "yuv422p10le"},
    };
    for (const Case& c : cases) {
        if (!MovieEncoder::isCodecAvailable(c.codec))
            continue;
        // Returns how many threads opening an encoder added. The encoder must still be alive at
        // the second count, since its threads end with it, and it is gone when the lambda returns,
        // so the next call starts from a fresh count. A thread started elsewhere in between would
        // be counted as well.
        auto startedThreads = [&](int threads) {
            MovieEncoderSettings settings;
            settings.path = dir->filePath(QStringLiteral("%1-%2.%3")
                                              .arg(QString::fromLatin1(c.name))
                                              .arg(threads)
                                              .arg(c.container == MovieEncoderSettings::Container::mov ? "mov" : "mp4"));
            settings.size = QSize(320, 240);
            settings.withAudio = false;
            settings.codec = c.codec;
            settings.container = c.container;
            settings.pixelFormat = QString::fromLatin1(c.pixelFormat);
            settings.threads = threads;
            const int before = threadsOfThisProcess();
            auto encoder = MovieEncoder::open(settings);
            // ASSERT macros return without a value and cannot be used in a lambda that returns an
            // int, hence EXPECT here and the separate test of the encoder below.
            EXPECT_TRUE(encoder.has_value()) << c.name << ": " << (encoder ? "" : encoder.error().toStdString());
            const int during = threadsOfThisProcess();
            if (encoder) {
                QImage picture(320, 240, QImage::Format_RGB32);
                picture.fill(QColor(90, 120, 200));
                // Comes after the counting and does not affect it; it shows that an encoder opened
                // with this thread setting also completes a movie.
                EXPECT_TRUE((*encoder)->writeVideo(VideoPicture(picture))) << c.name;
                EXPECT_TRUE((*encoder)->finish()) << c.name;
            }
            return during - before;
        };
        EXPECT_EQ(startedThreads(1), 0) << c.name;
        // A setting of 0 leaves the choice to the encoder. If the thread count could not be read,
        // both counts would be -1 and their difference 0, so this line would fail and not pass
        // unnoticed.
        EXPECT_GE(startedThreads(0), 2) << c.name;
    }
}

} // namespace
} // namespace oryn
