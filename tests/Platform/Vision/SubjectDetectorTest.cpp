/*
 * Checks the OpenCV face and people detector against sample videos and photos from the opencv-doc
 * folder and against pictures generated by ffmpeg. Helpers turn a source into a small RGB canvas,
 * normally 320×180, and a test hands it to detect() and judges the returned face and person lists,
 * whose boxes are fractions of the picture. Most tests share one detector. The threading, window
 * search and missing cascade tests build their own, because they need a fresh instance or
 * different constructor arguments.
 */
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/OpenCvSubjectDetector.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace oryn {
namespace {

using test::MediaFixtures;

// Ends in a slash because the tests append bare file names to it.
const QString kSamples = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/");

// Returns a null image both when the video can't be opened and when no frame can be copied at that
// time, so callers have to test isNull() themselves.
QImage videoFrame(const QString& path, double seconds, QSize size = {})
{
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return {};
    (*generator)->setMaximumSize(size);
    auto image = (*generator)->copyImage(MediaTime::fromSeconds(seconds));
    return image ? *image : QImage();
}

/// `picture` cropped to `crop` (pixels) and scaled to fit 320×180 on black.
QImage framed(const QImage& picture, QRect crop, QSize size = {320, 180})
{
    // A crop of another shape than the canvas keeps its proportions and leaves black bars: a
    // 200×200 crop becomes 180×180, drawn at x = 70. A null picture still yields a full black
    // canvas, so a missing sample must be caught before this call.
    const QImage part = picture.copy(crop).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage canvas(size, QImage::Format_RGB888);
    // A new QImage has uninitialised pixels, so without this fill the bars would hold arbitrary
    // content.
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.drawImage((size.width() - part.width()) / 2, (size.height() - part.height()) / 2, part);
    return canvas;
}

// Sums the boxes as fractions of the picture: one box 0.4 wide and 0.5 high counts 0.2.
// Overlapping boxes count twice, so a face reported twice raises the sum.
double coveredArea(const QList<DetectedSubject>& boxes)
{
    double sum = 0;
    for (const DetectedSubject& b : boxes)
        sum += b.box.width() * b.box.height();
    return sum;
}

// `source` must be a bare lavfi source name without options, since the size is appended to it:
// testsrc2 becomes testsrc2=s=320x180. It also names the PNG, which gives each source its own
// file. If that file can't be read the result is a null image.
QImage lavfiFrame(const QString& source)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.make(QStringLiteral("subjects_%1_v1.png").arg(source), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", source + QStringLiteral("=s=320x180"), "-frames:v", "1", "-f", "image2", out});
    });
    return QImage(path);
}

// Built on the first call and then reused by the tests that need no special set-up.
const OpenCvSubjectDetector& detector()
{
    static const OpenCvSubjectDetector instance;
    return instance;
}

TEST(SubjectDetector, FindsTheAnimatedFaceAtTheSizesTheBuilderLooksAt)
{
    const QImage frame = videoFrame(kSamples + QStringLiteral("Megamind.avi"), 3);
    ASSERT_FALSE(frame.isNull());
    // The areas are fractions of the whole canvas, black bars included. 0.12 of 320×180 is about
    // 6900 pixels, 0.03 about 1700. The upper bounds also fail when extra boxes are reported
    // beside the face.
    struct Case {
        const char* name;
        QRect crop;
        double minArea, maxArea;
    } cases[] = {
        {"close on the face", QRect(72, 158, 533, 300), 0.12, 0.5},
        {"the whole picture", frame.rect(), 0.03, 0.08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SubjectDetection found = detector().detect(framed(frame, c.crop));
        ASSERT_FALSE(found.faces.isEmpty());
        EXPECT_GT(coveredArea(found.faces), c.minArea);
        EXPECT_LT(coveredArea(found.faces), c.maxArea);
        for (const DetectedSubject& face : found.faces) {
            EXPECT_GT(face.confidence, 0.5);
            EXPECT_LE(face.confidence, 1.0);
            // QRectF::contains accepts a box touching the edge but rejects one without width or
            // height, so this also rules out empty boxes.
            EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(face.box));
        }
    }
}

TEST(SubjectDetector, FindsPeopleInPedestrianFramesAndTheBasketballPhoto)
{
    const QImage at20 = videoFrame(kSamples + QStringLiteral("vtest.avi"), 20);
    const QImage at40 = videoFrame(kSamples + QStringLiteral("vtest.avi"), 40);
    const QImage basketball(kSamples + QStringLiteral("basketball1.png"));
    struct Case {
        const char* name;
        QImage picture;
    } cases[] = {
        {"two walkers", framed(at20, QRect(540, 230, 228, 128))},
        {"one walker", framed(at40, QRect(174, 170, 240, 135))},
        {"another walker", framed(at40, QRect(560, 230, 240, 135))},
        {"basketball", framed(basketball, basketball.rect())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SubjectDetection found = detector().detect(c.picture);
        // None of these pictures may give a false face, even though people are found in them.
        EXPECT_TRUE(found.faces.isEmpty());
        EXPECT_FALSE(found.people.isEmpty());
        for (const DetectedSubject& person : found.people)
            EXPECT_GT(person.confidence, 0.5);
    }
}

TEST(SubjectDetector, DetectionsOnSeveralThreadsAtOnceFindWhatOneThreadFinds)
{
    const QImage face = videoFrame(kSamples + QStringLiteral("Megamind.avi"), 3);
    const QImage at20 = videoFrame(kSamples + QStringLiteral("vtest.avi"), 20);
    const QImage at40 = videoFrame(kSamples + QStringLiteral("vtest.avi"), 40);
    const QImage basketball(kSamples + QStringLiteral("basketball1.png"));
    // Has to come before framed(), which would turn a null image into a black canvas and hide the
    // missing sample.
    ASSERT_FALSE(face.isNull() || at20.isNull() || at40.isNull() || basketball.isNull());
    // The order matters: the checks on `alone` below expect the face at index 0 and the walkers at
    // index 1.
    const QList<QImage> pictures = {framed(face, QRect(72, 158, 533, 300)), framed(at20, QRect(540, 230, 228, 128)),
                                    framed(at40, QRect(174, 170, 240, 135)), framed(basketball, basketball.rect()),
                                    lavfiFrame(QStringLiteral("testsrc2"))};
    QList<SubjectDetection> alone;
    for (const QImage& picture : pictures)
        alone.append(detector().detect(picture));
    // Without these two checks, a detector that found nothing at all would still agree with itself
    // across threads.
    ASSERT_FALSE(alone[0].faces.isEmpty());
    ASSERT_FALSE(alone[1].people.isEmpty());

    // A detector of its own, so its first searches all start at once on four threads,
    // each from a different picture.
    const OpenCvSubjectDetector shared;
    constexpr int kThreads = 4;
    // Sized in advance so that no thread grows a list. Each thread writes only to its own row, so
    // the results need no lock. The rows start as copies sharing one buffer, and writing through
    // the non-const [] detaches a row from the others.
    std::vector<QList<SubjectDetection>> found(kThreads, QList<SubjectDetection>(pictures.size()));
    // The count must equal the number of threads that arrive; with fewer arrivals they would wait
    // forever.
    std::latch ready(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ready.arrive_and_wait();
            for (qsizetype i = 0; i < pictures.size(); ++i) {
                // Starts each thread at another picture: with five pictures thread 3 takes 3, 4,
                // 0, 1, 2. Results are stored under k, the picture's own index, so they line up
                // with `alone` whatever the order.
                const qsizetype k = (i + t) % pictures.size();
                found[size_t(t)][k] = shared.detect(pictures[k]);
            }
        });
    // The results may be read only once the threads writing them have been joined.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "thread " << t << ", picture " << i);
            EXPECT_EQ(found[size_t(t)][i], alone[i]);
        }
}

TEST(SubjectDetector, TheSearchAroundCandidatesFindsWhatASearchOfEveryWindowFinds)
{
    // Pedestrians small and large, sports, faces, and pictures with no one but much
    // texture (whose coarse levels come near a person here and there).
    QList<std::pair<QString, QImage>> pictures;
    for (int seconds : {6, 18, 30, 42, 54, 66}) {
        const QImage frame = videoFrame(kSamples + QStringLiteral("vtest.avi"), seconds);
        ASSERT_FALSE(frame.isNull());
        // Moves the crop with the time so that the frames are not all cut at the same place: 6 s
        // gives x = 80, y = 204, and 54 s gives x = 320, y = 200.
        pictures.append({QStringLiteral("pedestrians at %1 s, left").arg(seconds),
                         framed(frame, QRect(80 * (seconds % 5), 180 + 4 * (seconds % 7), 288, 162))});
        pictures.append(
            {QStringLiteral("pedestrians at %1 s, right").arg(seconds), framed(frame, QRect(400, 200, 256, 144))});
    }
    const QImage at20 = videoFrame(kSamples + QStringLiteral("vtest.avi"), 20);
    const QImage at40 = videoFrame(kSamples + QStringLiteral("vtest.avi"), 40);
    pictures.append({QStringLiteral("two walkers"), framed(at20, QRect(540, 230, 228, 128))});
    pictures.append({QStringLiteral("one walker"), framed(at40, QRect(174, 170, 240, 135))});
    pictures.append({QStringLiteral("another walker"), framed(at40, QRect(560, 230, 240, 135))});
    for (const char* photo : {"basketball1.png", "basketball2.png", "messi5.jpg", "baboon.jpg", "board.jpg",
                              "butterfly.jpg", "building.jpg"}) {
        const QImage image(kSamples + QLatin1String(photo));
        ASSERT_FALSE(image.isNull()) << photo;
        pictures.append({QString::fromLatin1(photo), framed(image, image.rect())});
    }
    const QImage face = videoFrame(kSamples + QStringLiteral("Megamind.avi"), 3);
    pictures.append({QStringLiteral("animated face"), framed(face, face.rect())});
    pictures.append({QStringLiteral("testsrc2"), lavfiFrame(QStringLiteral("testsrc2"))});

    // Takes the default cascade folder, so that the people search mode is the setting this test
    // varies.
    const OpenCvSubjectDetector everyWindow(OpenCvSubjectDetector::defaultCascadeFolder(),
                                            OpenCvSubjectDetector::PeopleSearch::everyWindow);
    int withPeople = 0;
    for (const auto& [name, picture] : pictures) {
        SCOPED_TRACE(name.toStdString());
        const SubjectDetection all = everyWindow.detect(picture, SubjectDetector::people);
        withPeople += all.people.isEmpty() ? 0 : 1;
        EXPECT_EQ(detector().detect(picture, SubjectDetector::people), all);
    }
    // The comparison means something only where people are found.
    EXPECT_GE(withPeople, 12);
}

TEST(SubjectDetector, FindsNobodyInPatternsAndPicturesWithoutPeople)
{
    QList<std::pair<QString, QImage>> pictures;
    for (const char* source : {"testsrc2", "smptebars", "rgbtestsrc", "mandelbrot"})
        pictures.append({QString::fromLatin1(source), lavfiFrame(QString::fromLatin1(source))});
    for (const char* photo : {"fruits.jpg", "building.jpg", "home.jpg", "baboon.jpg", "board.jpg", "butterfly.jpg"}) {
        const QImage image(kSamples + QLatin1String(photo));
        pictures.append({QString::fromLatin1(photo), framed(image, image.rect())});
    }
    // Flat pictures of any level (people detection skips them as holding no gradient).
    QImage black(320, 180, QImage::Format_RGB888);
    black.fill(Qt::black);
    pictures.append({QStringLiteral("black"), black});
    // Grey, dark blue and white, each labelled in a failure by its hex name, such as #606060.
    for (const QColor& level : {QColor(0x60, 0x60, 0x60), QColor(0x10, 0x10, 0x60), QColor(Qt::white)}) {
        QImage flat(320, 180, QImage::Format_RGB888);
        flat.fill(level);
        pictures.append({level.name(), flat});
    }
    for (const auto& [name, picture] : pictures) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(detector().detect(picture), SubjectDetection{});
    }
    // A null image and a 4×4 one must give an empty result rather than fail.
    EXPECT_EQ(detector().detect(QImage()), SubjectDetection{});
    EXPECT_EQ(detector().detect(black.scaled(4, 4)), SubjectDetection{});
}

TEST(SubjectDetector, AMissingCascadeFindsNoFacesAndDoesNotFail)
{
    auto dir = test::makeTempDir();
    const OpenCvSubjectDetector withoutData(dir->path());
    const QImage frame = videoFrame(kSamples + QStringLiteral("Megamind.avi"), 3);
    // The same crop yields a face with the default cascades in the first test, so an empty list
    // here comes from the empty folder and not from the picture.
    const SubjectDetection found = withoutData.detect(framed(frame, QRect(72, 158, 533, 300)));
    EXPECT_TRUE(found.faces.isEmpty());
    EXPECT_EQ(withoutData.detect(lavfiFrame(QStringLiteral("testsrc2"))), SubjectDetection{});
}

TEST(SubjectDetector, ConfidenceRisesWithTheMarginOverTheLastStage)
{
    // Pins the curve at three margins: 0.5 maps to a confidence of one half, 0 stays below 0.3 and
    // 2.5 comes above 0.97.
    EXPECT_NEAR(OpenCvSubjectDetector::cascadeConfidence(0.5), 0.5, 1e-12);
    EXPECT_LT(OpenCvSubjectDetector::cascadeConfidence(0.0), 0.3);
    EXPECT_GT(OpenCvSubjectDetector::cascadeConfidence(2.5), 0.97);
}

} // namespace
} // namespace oryn
