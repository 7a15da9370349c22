/*
 * Checks the object remover's store at two levels. Movie tests run a whole detection: the
 * fixture's `detect()` gives a file to a store, whose job takes a still frame and runs a detector
 * on it, and the resulting descriptions come back. Frame tests call the static `targetsInFrame`
 * with canned answers, so that thresholds, caps and wording can be pinned without a job or a
 * movie. Detections end through the event loop, so a test has to wait with `settles` before it
 * reads targets or progress.
 */
#include "Core/Store/AIVision/AIObjectRemoverStore.h"

#include "Core/Store/AIVision/CannedVisionRequests.h"
#include "Core/Store/AIVision/ClipStillFrame.h"
#include "Core/Store/AIVision/VisionStoreWaits.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

// The drawn-text test needs this very file, as drawtext is given a font path and not a font name.
const QString kFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Boxes are fractions of the frame, measured from its top left corner. The default box has its
// centre at 0.4 + 0.2 / 2 = 0.5 both ways, so it is described as "50%x 50%".
VisionObservation seen(double confidence, QRectF box = QRectF(0.4, 0.4, 0.2, 0.2), QString text = {})
{
    return {box, confidence, std::move(text)};
}

class ObjectRemover : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the jobs are shut down while the registry and the
    // fixtures still exist.
    void TearDown() override { jobs.shutdown(); }

    /// Four seconds of one still picture drawn by ffmpeg's filters, as H.264.
    QString still(const QString& name, const QString& filters)
    {
        return fixtures.make(name, [&](const QString& out) {
            // The 640x360 size is what turns the pixel positions of the filters into the
            // percentages the tests expect; a different size moves them all. The low crf keeps
            // drawn edges and letters sharp enough for real detectors.
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=0x303840:s=640x360:r=25:d=4", "-vf", filters,
                                          "-c:v", "libx264", "-preset", "ultrafast", "-crf", "12", "-pix_fmt",
                                          "yuv420p", out});
        });
    }

    std::optional<MediaAsset> asset(const QString& path)
    {
        // Just the id and the path are filled in; the result is an optional because `detect()` of
        // the store also takes "no asset".
        MediaAsset a;
        a.id = QStringLiteral("a1");
        a.filePath = path;
        return a;
    }

    // Runs one detection from start to end and gives back the descriptions in the store's order.
    // With `r` left out the store receives a null pointer, and the movie tests then expect real
    // finds; passing canned requests replaces the detectors.
    QStringList detect(RemovalTargetType type, const QString& path, std::shared_ptr<const VisionRequests> r = {})
    {
        AIObjectRemoverStore store(&jobs, std::move(r));
        store.setSelectedTargetType(type);
        store.detect(asset(path));
        // The condition is tested before the first wait, so a detection that has already ended
        // does not block here.
        EXPECT_TRUE(test::settles(store, [&] { return !store.isDetecting(); }));
        // Holds for unusable media as well, since the bad-media test comes through here too:
        // progress tells that the run is over, not that something was found.
        EXPECT_EQ(store.detectionProgress(), 1.0);
        QStringList out;
        for (const RemovalTarget& t : store.targets()) {
            // Whatever the detector, a new target carries the type that was asked for, starts out
            // approved and spans the whole clip as the fractions 0 to 1.
            EXPECT_EQ(t.type, type);
            EXPECT_TRUE(t.isApproved);
            EXPECT_EQ(t.frameRangeLower, 0.0);
            EXPECT_EQ(t.frameRangeUpper, 1.0);
            out.append(t.regionDescription);
        }
        return out;
    }

    // The stores keep the address of this registry, so it has to outlive them.
    JobRegistry jobs;
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

// Both shapes are in one movie, so an aspect bound that is too wide shows up as a second entry in
// the list. The logo search runs from 0.2 to 5.0: the bar's 24 / 240 = 0.1 is outside it and the
// plate's 160 / 80 = 2 inside. The microphone search has to do the opposite. Percentages are cut,
// not rounded: (404 + 80) / 640 = 75.6 % reads 75.
TEST_F(ObjectRemover, FindsDrawnBarsWithinEachTypesAspectBounds)
{
    // A tall bar of aspect 0.1 (centre 14.4 %, 51.7 %) and a 2:1 plate (75.6 %, 44.4 %).
    const QString bars = still(QStringLiteral("remover_bars_v1.mp4"),
                               QStringLiteral("drawbox=x=80:y=66:w=24:h=240:color=white:t=fill,"
                                              "drawbox=x=404:y=120:w=160:h=80:color=white:t=fill"));
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_EQ(detect(RemovalTargetType::microphone, bars), QStringList{"Boom Mic / Mic Rig at 14%x 51%"});
    EXPECT_EQ(detect(RemovalTargetType::logo, bars), QStringList{"Logo / Watermark at 75%x 44%"});
}

TEST_F(ObjectRemover, ReadsDrawnTextAsItsFirstTwentyFourCharacters)
{
    const QString words = still(QStringLiteral("remover_text_v1.mp4"),
                                QStringLiteral("drawtext=fontfile=%1:text='QUARTERLY RESULTS SUMMARY 2024':"
                                               "x=40:y=160:fontsize=30:fontcolor=white")
                                    .arg(kFont));
    ASSERT_FALSE(words.isEmpty());
    // The drawn text has 30 characters. "QUARTERLY " takes 10, "RESULTS " 8 more, and the
    // remaining 6 reach "SUMMAR", so the last word loses its Y and the year goes.
    EXPECT_EQ(detect(RemovalTargetType::text, words), QStringList{"Text: \"QUARTERLY RESULTS SUMMAR\""});
    // The timestamp type words its finds exactly as the text type does.
    EXPECT_EQ(detect(RemovalTargetType::timestamp, words), QStringList{"Text: \"QUARTERLY RESULTS SUMMAR\""});
}

TEST_F(ObjectRemover, FindsTheStandingPlayerOfTheSamplePhoto)
{
    const QString sample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/basketball1.png");
    // The picture comes from a system package, so its absence skips the test and does not fail it.
    if (!QFileInfo(sample).isFile()) {
        std::printf("skipped: opencv-doc's basketball1.png is not installed\n");
        GTEST_SKIP() << "opencv-doc's basketball1.png is not installed";
    }
    // Copied into the build folder at test time, never committed.
    const QString copy = test::buildDir() + QStringLiteral("/remover_basketball1.png");
    // QFile::copy does not overwrite, so a copy left by an earlier run would make the next line
    // fail.
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(sample, copy));
    const QString movie = fixtures.make(QStringLiteral("remover_person_v1.mp4"), [&](const QString& out) {
        // H.264 in yuv420p needs an even width and height, and the scale filter drops an odd last
        // column or row: 641 becomes 640. `-loop 1` repeats the picture without end, so `-t 3` is
        // what stops the encoder.
        return MediaFixtures::ffmpeg({"-loop", "1", "-i", copy, "-t", "3", "-r", "25", "-vf",
                                      "scale=trunc(iw/2)*2:trunc(ih/2)*2", "-c:v", "libx264", "-preset", "ultrafast",
                                      "-pix_fmt", "yuv420p", out});
    });
    ASSERT_FALSE(movie.isEmpty());
    const QStringList found = detect(RemovalTargetType::person, movie);
    ASSERT_FALSE(found.isEmpty());
    // A real detector decides how many people it reports and where, so just the wording in front
    // of the position is pinned.
    for (const QString& d : found)
        EXPECT_TRUE(d.startsWith(QStringLiteral("Person at "))) << d.toStdString();
}

// The cap counts the observations looked at, not those that pass: the list is cut first and the
// threshold applied afterwards. Filtering first would give four rectangles here (0.9, 0.26, 0.99,
// 0.99) where two are expected. The comparison with the threshold is strict.
TEST_F(ObjectRemover, KeepsTheFirstObservationsAboveEachThreshold)
{
    auto canned = std::make_shared<test::CannedVisionRequests>();
    canned->rectangleAnswer = {seen(0.9), seen(0.25), seen(0.26), seen(0.2), seen(0.99), seen(0.99)};
    // Text descriptions carry no position, so the boxes can stay empty. The sixth answer has no
    // string, and the seventh would pass on confidence but lies beyond the cap.
    canned->textAnswer = {seen(0.3, {}, QStringLiteral("a")), seen(0.25, {}, QStringLiteral("b")),
                          seen(0.5, {}, QStringLiteral("c")), seen(0.6, {}, QStringLiteral("d")),
                          seen(0.7, {}, QStringLiteral("e")), seen(0.8, {}),
                          seen(0.9, {}, QStringLiteral("g"))};
    // The smaller second box is also centred on 0.5, so both passing people read the same. The
    // last 0.9 is fifth and therefore dropped.
    canned->peopleAnswer = {seen(0.35), seen(0.36, QRectF(0.45, 0.45, 0.1, 0.1)), seen(0.9), seen(0.1), seen(0.9)};
    // The pixels are never filled in; the canned detectors ignore the image.
    const QImage frame(64, 36, QImage::Format_RGB32);
    struct Case {
        const char* name;
        RemovalTargetType type;
        QStringList descriptions;
    } cases[] = {
        // The first four: 0.9 and 0.26 pass, 0.25 and 0.2 do not; the fifth and sixth are not looked at.
        {"rectangles",
         RemovalTargetType::object,
         {"Object (Draw Region) at 50%x 50%", "Object (Draw Region) at 50%x 50%"}},
        // The first six: 0.25 fails; an observation without a string reads "Text".
        {"text",
         RemovalTargetType::text,
         {"Text: \"a\"", "Text: \"c\"", "Text: \"d\"", "Text: \"e\"", "Text: \"Text\""}},
        // The first four: exactly 0.35 fails, 0.36 passes.
        {"people", RemovalTargetType::person, {"Person at 50%x 50%", "Person at 50%x 50%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        for (const RemovalTarget& t : AIObjectRemoverStore::targetsInFrame(c.type, frame, *canned))
            got.append(t.regionDescription);
        EXPECT_EQ(got, c.descriptions);
    }
}

TEST_F(ObjectRemover, DescribesPositionsFromTheTopLeftCutTowardZero)
{
    auto canned = std::make_shared<test::CannedVisionRequests>();
    // Centre 62.7 % from the left and 18.9 % from the bottom, so 81.1 % from the top.
    canned->rectangleAnswer = {seen(0.87, QRectF(0.627 - 0.05, 0.811 - 0.05, 0.1, 0.1))};
    const auto targets =
        AIObjectRemoverStore::targetsInFrame(RemovalTargetType::logo, QImage(64, 36, QImage::Format_RGB32), *canned);
    // Guards the indexing below: an empty list would otherwise be read out of bounds.
    ASSERT_EQ(targets.size(), 1);
    // 62.7 is cut to 62, where rounding would give 63. The second number is measured downwards, so
    // a box taken from the bottom edge would read 18 and not 81.
    EXPECT_EQ(targets[0].regionDescription, QStringLiteral("Logo / Watermark at 62%x 81%"));
    EXPECT_EQ(targets[0].detectionConfidence, 0.87);
    // The box is handed on unchanged; just the description is cut to whole percents.
    EXPECT_EQ(targets[0].box, canned->rectangleAnswer[0].box);
    // `lastSearch` is filled during the call above. It shows that the store passes the logo's
    // aspect bounds to the detector along with its own limit on observations.
    EXPECT_EQ(canned->lastSearch.minimumAspectRatio, 0.2);
    EXPECT_EQ(canned->lastSearch.maximumAspectRatio, 5.0);
    EXPECT_EQ(canned->lastSearch.maximumObservations, 8);
}

// The canned detector would report a logo in whatever frame it got, so empty lists together with a
// call count of zero prove that the run ends before a detector is asked.
TEST_F(ObjectRemover, BadMediaEndsWithNoTargetsAndNoDetectorRun)
{
    auto canned = std::make_shared<test::CannedVisionRequests>();
    canned->rectangleAnswer = {seen(0.9)};
    const QString audioOnly = fixtures.make(QStringLiteral("remover_tone_v1.wav"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "sine=d=2", out});
    });
    // Four ways to have no frame: an empty file, sound without a picture, a movie cut short and a
    // path that does not exist.
    const QStringList paths{fixtures.zeroByteFile(QStringLiteral("mp4")), audioOnly,
                            fixtures.truncatedCopy(fixtures.indexedH264Mp4(), 3000),
                            test::buildDir() + QStringLiteral("/missing-remover.mp4")};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(detect(RemovalTargetType::logo, path, canned).isEmpty());
    }
    // One canned object serves the four runs, so this count covers them together.
    EXPECT_EQ(canned->calls.load(), 0);
}

TEST_F(ObjectRemover, OddFramesAreUprightAndScaledBeforeTheDetectorLooks)
{
    // The source is 2x2 and then scaled to a single pixel. It is stored with ffv1 because H.264 in
    // yuv420p cannot hold an odd size.
    const QString tiny = fixtures.make(QStringLiteral("remover_1x1_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "color=c=red:s=2x2:r=10:d=2", "-vf", "scale=1:1", "-c:v", "ffv1", out});
    });
    // The rotated file stores a landscape picture that is meant to be seen upright.
    const auto rotated = ClipStillFrame::at(fixtures.rotatedMp4(90), 0.3, AIObjectRemoverStore::kFrameSize);
    ASSERT_TRUE(rotated);
    // Taller than wide means that the rotation was applied to the pixels before the frame was
    // handed out.
    EXPECT_GT(rotated->height(), rotated->width());
    for (const QString& path : {fixtures.hugeDimensionsAvi(), tiny, fixtures.indexedH264Mp4(), fixtures.stillJpeg()}) {
        SCOPED_TRACE(path.toStdString());
        const auto frame = ClipStillFrame::at(path, 0.3, AIObjectRemoverStore::kFrameSize);
        // Getting no frame from these files is acceptable; a frame that does come must fit into
        // 640x360.
        if (frame) {
            EXPECT_LE(frame->width(), 640);
            EXPECT_LE(frame->height(), 360);
        }
    }
    const auto small = ClipStillFrame::at(fixtures.indexedH264Mp4(), 0.4, QSize(160, 90));
    ASSERT_TRUE(small);
    // The requested size is a parameter, not a constant: this movie fills the smaller box exactly.
    EXPECT_EQ(small->size(), QSize(160, 90));
}

TEST_F(ObjectRemover, ApprovalsAndTheHandOver)
{
    auto canned = std::make_shared<test::CannedVisionRequests>();
    canned->rectangleAnswer = {seen(0.9), seen(0.8), seen(0.7)};
    AIObjectRemoverStore store(&jobs, canned);
    store.setSelectedTargetType(RemovalTargetType::object);
    store.detect(asset(fixtures.indexedH264Mp4()));
    ASSERT_TRUE(test::settles(store, [&] { return !store.isDetecting(); }));
    ASSERT_EQ(store.targets().size(), 3);
    // Detection approves its finds by itself, so the approvals are cleared first to reach the
    // state in which nothing may be handed over.
    store.setAllApproved(false);
    EXPECT_FALSE(store.hasApprovedTarget());
    int calls = 0;
    store.removeObjects([&](const QList<RemovalTarget>&) { ++calls; });
    // Without an approved target the handler is not called and progress stays at zero.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(store.removalProgress(), 0.0);
    store.toggleApproval(store.targets()[1].id);
    // An unknown id is ignored; the later count of one approved target would reveal a stray
    // change.
    store.toggleApproval(QStringLiteral("no such id"));
    QList<RemovalTarget> handed;
    store.removeObjects([&](const QList<RemovalTarget>& approved) {
        // The handler runs inside `removeObjects`, with the removing flag already set, and has
        // finished when the call returns.
        EXPECT_TRUE(store.isRemoving());
        handed = approved;
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].id, store.targets()[1].id);
    // Handing over does not consume the list: the three targets stay, approved or not.
    EXPECT_EQ(store.targets().size(), 3);
    EXPECT_FALSE(store.isRemoving());
    EXPECT_EQ(store.removalProgress(), 1.0);
}

TEST_F(ObjectRemover, ANewDetectionEmptiesTheListAndReportsProgressWhileItRuns)
{
    auto canned = std::make_shared<test::CannedVisionRequests>();
    canned->rectangleAnswer = {seen(0.9)};
    AIObjectRemoverStore store(&jobs, canned);
    store.detect(asset(fixtures.indexedH264Mp4()));
    ASSERT_TRUE(test::settles(store, [&] { return !store.isDetecting(); }));
    // No type was chosen, so this also relies on the default type being one that looks for
    // rectangles.
    ASSERT_EQ(store.targets().size(), 1);
    QList<double> progress;
    // Connected after the first run, so the list holds just the progress of later ones; the notice
    // that ends a run is left out by the flag.
    QObject::connect(&store, &AIObjectRemoverStore::changed, [&] {
        if (store.isDetecting())
            progress.append(store.detectionProgress());
    });
    // Detecting without an asset drops the earlier target and is over on return, with no turn of
    // the event loop.
    store.detect(std::nullopt);
    EXPECT_TRUE(store.targets().isEmpty());
    EXPECT_FALSE(store.isDetecting());
    store.detect(asset(fixtures.indexedH264Mp4()));
    EXPECT_TRUE(store.targets().isEmpty());
    ASSERT_TRUE(test::settles(store, [&] { return !store.isDetecting(); }));
    ASSERT_FALSE(progress.isEmpty());
    // A new run starts from zero and does not briefly show the 1.0 of the previous one.
    EXPECT_EQ(progress.front(), 0.0);
    // The step is stored as a float and widened to double, so it equals 0.3f (about 0.30000001)
    // and not 0.3.
    for (double p : progress)
        EXPECT_TRUE(p == 0.0 || p == 0.3f || p == 1.0) << p;
}

TEST_F(ObjectRemover, TypesReadOnlyTheirExactTexts)
{
    // The text is matched in full and with its case; a near match gives no value instead of a
    // default type.
    EXPECT_EQ(enumFromRaw<RemovalTargetType>(QStringLiteral("Power Lines")), RemovalTargetType::powerline);
    EXPECT_EQ(enumFromRaw<RemovalTargetType>(QStringLiteral("power lines")), std::nullopt);
    EXPECT_EQ(removalTargetIcon(RemovalTargetType::timestamp), QStringLiteral("clock.badge.xmark"));
    EXPECT_EQ(removalTargetColor(RemovalTargetType::object), QStringLiteral("accent"));
}

} // namespace
} // namespace oryn
