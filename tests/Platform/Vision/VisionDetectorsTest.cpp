/*
 * Checks rectangle detection, text recognition, salient objects and people detection on pictures
 * whose content is known. Most are drawn by ffmpeg: box() and text() return filter strings, a test
 * joins them with commas, and drawn() renders them to a PNG and loads it. Noise and blank pictures
 * are filled in memory, and one photo comes from opencv-doc. Observations carry a confidence and a
 * box in fractions of the picture, so expected positions are pixels divided by 640 and 360. Tests
 * that need the text model or the photo skip themselves when it is absent.
 */
#include "Platform/Vision/RectangleDetection.h"
#include "Platform/Vision/TextRecognition.h"
#include "Platform/Vision/VisionRequests.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <random>

namespace oryn {
namespace {

using test::MediaFixtures;

const QString kFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// One instance for this file's drawings, built on first use.
MediaFixtures& fixtures()
{
    static MediaFixtures f(test::fixtureCacheDir());
    return f;
}

/// One 640 × 360 picture drawn by ffmpeg's filters (drawbox, drawtext, geq).
QImage drawn(const QString& name, const QString& filters, const QString& ground = QStringLiteral("0x303840"))
{
    // Only the name and the drawing callback are passed on, so two drawings with different filters
    // need different names.
    const QString path = fixtures().make(name, [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", QStringLiteral("color=c=%1:s=640x360").arg(ground), "-vf",
                                      filters, "-frames:v", "1", "-f", "image2", "-c:v", "png", out});
    });
    return QImage(path, "PNG");
}

// Position and size are in pixels of the 640×360 picture. The result is one filter without a
// trailing comma, so callers put the comma between two of them.
QString box(int x, int y, int w, int h, const QString& colour = QStringLiteral("white"))
{
    return QStringLiteral("drawbox=x=%1:y=%2:w=%3:h=%4:color=%5:t=fill").arg(x).arg(y).arg(w).arg(h).arg(colour);
}

// `words` lands between single quotes in the filter, so it must contain no quote itself, nor a
// marker like %1, which the later arg() calls would replace.
QString text(const QString& words, int x, int y, int size = 36)
{
    return QStringLiteral("drawtext=fontfile=%1:text='%2':x=%3:y=%4:fontsize=%5:fontcolor=white")
        .arg(kFont, words)
        .arg(x)
        .arg(y)
        .arg(size);
}

TEST(VisionDetectors, RectanglesKeepTheirAspectBoundsAndNormalisedBoxes)
{
    // A tall bar of aspect 0.1 at the left, a 2:1 plate at the right.
    const QImage picture =
        drawn(QStringLiteral("vision_bars_v1.png"), box(80, 60, 24, 240) + QLatin1Char(',') + box(400, 120, 160, 80));
    ASSERT_FALSE(picture.isNull());
    // Aspect is width over height in pixels: the bar has 24 / 240 = 0.1 and the plate 160 / 80 =
    // 2. Each of the first two ranges admits exactly one of them, and 0.9 to 1.1 admits neither.
    struct Case {
        const char* name;
        double minimum, maximum;
        QRectF expected; // normalised, empty: nothing found
    } cases[] = {
        {"microphone bounds", 0.04, 0.25, QRectF(80 / 640.0, 60 / 360.0, 24 / 640.0, 240 / 360.0)},
        {"logo bounds", 0.2, 5.0, QRectF(400 / 640.0, 120 / 360.0, 160 / 640.0, 80 / 360.0)},
        {"squares only", 0.9, 1.1, QRectF()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectangleSearch search;
        search.minimumAspectRatio = c.minimum;
        search.maximumAspectRatio = c.maximum;
        search.minimumConfidence = 0.25;
        const QList<VisionObservation> found = RectangleDetection::find(picture, search);
        // A default QRectF has no size and so marks the case that expects nothing. The continue
        // keeps it away from found[0].
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(found.isEmpty());
            continue;
        }
        ASSERT_EQ(found.size(), 1);
        EXPECT_GT(found[0].confidence, 0.8);
        EXPECT_LE(found[0].confidence, 1.0);
        // The dilated outline lies a pixel or two outside the drawn box.
        EXPECT_NEAR(found[0].box.center().x(), c.expected.center().x(), 0.01);
        // The tolerances are fractions too: 0.01 is 6.4 pixels across but 3.6 down, and 0.02 is
        // twice that.
        EXPECT_NEAR(found[0].box.center().y(), c.expected.center().y(), 0.01);
        EXPECT_NEAR(found[0].box.width(), c.expected.width(), 0.02);
        EXPECT_NEAR(found[0].box.height(), c.expected.height(), 0.02);
    }
}

TEST(VisionDetectors, RectanglesFindNothingInNoiseOrEmptyPictures)
{
    QImage noise(640, 360, QImage::Format_RGB32);
    // The fixed seed repeats the same noise from run to run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    QImage plain(640, 360, QImage::Format_RGB32);
    plain.fill(Qt::darkGray);
    RectangleSearch search;
    search.minimumConfidence = 0.25;
    // The null and the 1×1 picture cover inputs too small to hold an outline; they must give an
    // empty list rather than fail.
    for (const QImage& picture : {noise, plain, QImage(), QImage(1, 1, QImage::Format_RGB32)})
        EXPECT_TRUE(RectangleDetection::find(picture, search).isEmpty());
}

TEST(VisionDetectors, TextReadsDrawnLinesTopToBottom)
{
    // Without a model folder there is nothing to read with, so the test is skipped instead of
    // failing.
    if (TextRecognition::modelFolder().isEmpty())
        GTEST_SKIP() << "tesseract-ocr-eng is not installed";
    const QImage picture = drawn(QStringLiteral("vision_text_v1.png"),
                                 text(QStringLiteral("BREAKING NEWS"), 60, 60) + QLatin1Char(',')
                                     + text(QStringLiteral("Recorded 2024 06 01"), 60, 260, 28));
    ASSERT_FALSE(picture.isNull());
    const QList<VisionObservation> lines = TextRecognition::find(picture);
    // Stops the test here on any other count, since both lines are indexed below.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, QStringLiteral("BREAKING NEWS"));
    EXPECT_EQ(lines[1].text, QStringLiteral("Recorded 2024 06 01"));
    for (const VisionObservation& line : lines) {
        EXPECT_GT(line.confidence, 0.5);
        EXPECT_LE(line.confidence, 1.0);
        EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(line.box));
    }
    // The lines are drawn at y = 60 and y = 260 of 360, about 0.17 and 0.72, so their centres fall
    // on either side of the middle. This ties each text to its place as well as to its order in
    // the list.
    EXPECT_LT(lines[0].box.center().y(), 0.5);
    EXPECT_GT(lines[1].box.center().y(), 0.5);
}

TEST(VisionDetectors, TextReadsSmallCaptionsOfAScaledDownFrame)
{
    if (TextRecognition::modelFolder().isEmpty())
        GTEST_SKIP() << "tesseract-ocr-eng is not installed";
    // A 1080p caption of about 30 pixels comes to some 10 in a 640 × 360 frame.
    const QImage picture =
        drawn(QStringLiteral("vision_small_text_v2.png"), text(QStringLiteral("Camera 2 Take 14"), 30, 320, 10));
    ASSERT_FALSE(picture.isNull());
    const QList<VisionObservation> lines = TextRecognition::find(picture);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text, QStringLiteral("Camera 2 Take 14"));
    // The caption starts at y = 320, which is 0.89 of the height; 0.85 would be pixel 306.
    EXPECT_GT(lines[0].box.center().y(), 0.85);
}

TEST(VisionDetectors, TextOfNoiseAndBlankPicturesIsNothingSure)
{
    if (TextRecognition::modelFolder().isEmpty())
        GTEST_SKIP() << "tesseract-ocr-eng is not installed";
    QImage noise(640, 360, QImage::Format_Grayscale8);
    std::mt19937 random(11);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.scanLine(y)[x] = uchar(random() % 256);
    QImage blank(640, 360, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(TextRecognition::find(blank).isEmpty());
    // Noise may be misread as some text, so the number of lines is left open and only the
    // confidence range is checked. The blank picture, by contrast, must give none.
    for (const VisionObservation& o : TextRecognition::find(noise)) {
        EXPECT_GE(o.confidence, 0.0);
        EXPECT_LE(o.confidence, 1.0);
    }
    EXPECT_TRUE(TextRecognition::find(QImage()).isEmpty());
}

TEST(VisionDetectors, SalientObjectsCountTheBlobsOfAFrame)
{
    // Paints a disk with centre %1, %2 and radius %3. Outside it p(X,Y) keeps the existing
    // brightness, which lets several disks be chained without wiping out earlier ones. The quotes
    // stop ffmpeg from taking the commas inside the expression as filter separators.
    const QString disk = QStringLiteral("geq=lum='if(lt(hypot(X-%1,Y-%2),%3),235,p(X,Y))':cb=128:cr=128");
    struct Case {
        const char* name;
        QString filters;
        qsizetype count;
    } cases[] = {
        {"plain", QStringLiteral("null"), 0},
        {"one blob", disk.arg(320).arg(180).arg(50), 1},
        {"three blobs",
         disk.arg(110).arg(100).arg(40) + QLatin1Char(',') + disk.arg(320).arg(260).arg(40) + QLatin1Char(',')
             + disk.arg(530).arg(100).arg(40),
         3},
    };
    const VisionRequests requests;
    // Numbers the files by position in the table, so "plain" is drawn as vision_blobs_0_v1.png.
    // Inserting or moving a case shifts the names of those after it.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture =
            drawn(QStringLiteral("vision_blobs_%1_v1.png").arg(n++), c.filters, QStringLiteral("0x404040"));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(requests.salientObjects(picture).size(), c.count);
    }
}

TEST(VisionDetectors, PeopleFindTheStandingPlayerOfTheSamplePhoto)
{
    const QString sample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/basketball1.png");
    if (!QFileInfo(sample).isFile())
        GTEST_SKIP() << "opencv-doc's basketball1.png is not installed; the people case is skipped";
    const QImage photo(sample);
    ASSERT_FALSE(photo.isNull());
    // As a clip frame arrives: colour, fitted into 640 × 360.
    const QImage frame =
        photo.convertToFormat(QImage::Format_RGB32).scaled(640, 360, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The photo is scaled to fit but not padded, so the boxes are fractions of the fitted picture
    // itself, without black bars.
    const QList<VisionObservation> people = VisionRequests().people(frame);
    ASSERT_FALSE(people.isEmpty());
    for (const VisionObservation& person : people) {
        // A lower floor than the 0.5 that SubjectDetectorTest.cpp asks of the detector for the
        // same photo.
        EXPECT_GT(person.confidence, 0.35);
        EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(person.box));
    }
}

} // namespace
} // namespace oryn
