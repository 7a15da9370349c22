/*
 * Tests effect masks from the panel's list to the clip's grade. The store keeps the layers, the
 * selected id and the composite mode, and adding a subject mask with a media source starts a
 * detection that finishes later and fills in that layer. People come from a substitute detector
 * with fixed answers, while the fallback to the salient area runs on a real generated shot. The
 * last test goes past the store and sends masks through the effect writer to a timeline.
 */
#include "Core/Store/Compositing/EffectMaskStore.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/KnownSubjects.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

using KnownPeople = test::KnownSubjects;

// A dark shot with one bright block: the block is what stands out.
QString blockShot(MediaFixtures& fixtures)
{
    // The block spans x 200 to 264 and y 40 to 104, so its centre is (232, 72) in a 320 by 180
    // frame. The expected positions further down depend on these numbers.
    return fixtures.make(QStringLiteral("mask_subject_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      "color=c=0x101010:s=320x180:r=30:d=2,"
                                      "drawbox=x=200:y=40:w=64:h=64:color=0xF0F0F0:t=fill",
                                      "-c:v", "ffv1", out});
    });
}

// Spins the event loop for up to ten minutes, so the result can be delivered while the test waits.
// A failed ASSERT returns from this helper only, not from the test that called it.
void waitUntilDone(EffectMaskStore& store)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isDetectingSubject(); }, 600'000));
}

TEST(EffectMasks, NewMasksHaveTheDefaultsAndTheLastIsSelected)
{
    EffectMaskStore store(std::make_shared<KnownPeople>(QList<DetectedSubject>{}));
    EXPECT_EQ(store.compositeMode(), u"Intersect"_qs);
    store.addMask(MaskType::shape);
    store.addMask(MaskType::gradient);
    store.addMask(MaskType::draw);
    ASSERT_EQ(store.masks().size(), 3);
    // The ids are read from the store, as each layer gets its own when it is added.
    EXPECT_EQ(store.selectedMaskID(), store.masks()[2].id);
    const MaskLayer& m = store.masks()[0];
    EXPECT_EQ(m.opacity, 1.0);
    EXPECT_EQ(m.width, 0.5);
    EXPECT_EQ(m.height, 0.3);
    EXPECT_EQ(m.gradientDir, GradientDirection::topToBottom);
    store.toggleEnabled(m.id);
    // An id that belongs to no layer changes nothing, so two of the three masks are still enabled
    // below.
    store.toggleEnabled(u"nobody"_qs);
    EXPECT_FALSE(store.masks()[0].isEnabled);
    EXPECT_EQ(store.enabledMasks().size(), 2);
    store.remove(store.masks()[2].id);
    EXPECT_FALSE(store.selectedMask()) << "the selected mask is gone; nothing else is selected";
    store.setCompositeMode(u"Subtract"_qs);
    // Mode names must match exactly: the lower-case spelling is ignored and the earlier value
    // stays.
    store.setCompositeMode(u"subtract"_qs);
    EXPECT_EQ(store.compositeMode(), u"Subtract"_qs);
}

TEST(SubjectDetection, APersonGoesToTheMaskItWasStartedFor)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString shot = blockShot(fixtures);
    ASSERT_FALSE(shot.isEmpty());
    // The boxes are left, top, width and height as fractions of the frame. The second and third
    // tie at 0.874, so the second wins by order, and its centre is (0.5 + 0.3 / 2, 0.0 + 0.4 / 2)
    // = (0.65, 0.2).
    EffectMaskStore store(std::make_shared<KnownPeople>(QList<DetectedSubject>{
        {QRectF(0.1, 0.1, 0.2, 0.6), 0.6}, {QRectF(0.5, 0.0, 0.3, 0.4), 0.874}, {QRectF(0.0, 0.0, 0.1, 0.1), 0.874}}));
    // An earlier subject mask that found nothing (no media) must not take the result.
    store.addMask(MaskType::subject);
    // Without a source there is nothing to wait for: the mask is finished before addMask returns,
    // labelled and with full progress.
    ASSERT_FALSE(store.isDetectingSubject());
    EXPECT_EQ(store.masks()[0].subjectLabel, u"Unknown"_qs);
    EXPECT_EQ(store.detectionProgress(), 1.0);
    store.addMask(MaskType::subject, MaskSubjectSource{shot, 0.8});
    EXPECT_TRUE(store.isDetectingSubject());
    waitUntilDone(store);
    ASSERT_FALSE(store.isDetectingSubject());
    // The result belongs to the layer that started the detection, so the first mask keeps its
    // confidence of 0.
    EXPECT_EQ(store.masks()[0].subjectDetectionConfidence, 0.0);
    const MaskLayer& found = store.masks()[1];
    EXPECT_EQ(found.subjectLabel, u"Person"_qs);
    EXPECT_DOUBLE_EQ(found.subjectDetectionConfidence, 0.874) << "the surest, the first of equals";
    EXPECT_DOUBLE_EQ(found.centerX, 0.65);
    EXPECT_DOUBLE_EQ(found.centerY, 0.2);
    EXPECT_DOUBLE_EQ(found.width, 0.3);
    EXPECT_DOUBLE_EQ(found.height, 0.4);
}

TEST(SubjectDetection, WithoutPeopleTheSalientBlockIsTheSubject)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString shot = blockShot(fixtures);
    ASSERT_FALSE(shot.isEmpty());
    // An empty list of people makes the detection fall through to the salient area of the picture.
    EffectMaskStore store(std::make_shared<KnownPeople>(QList<DetectedSubject>{}));
    store.addMask(MaskType::subject, MaskSubjectSource{shot, 0.8});
    waitUntilDone(store);
    const MaskLayer& m = store.masks()[0];
    EXPECT_EQ(m.subjectLabel, u"Subject"_qs);
    EXPECT_DOUBLE_EQ(m.subjectDetectionConfidence, 0.72);
    // The centre is measured from the picture and gets a tolerance around 0.725 and 0.4, whereas
    // the confidence for this fallback is compared as an exact value.
    EXPECT_NEAR(m.centerX, 232.0 / 320.0, 0.06);
    EXPECT_NEAR(m.centerY, 72.0 / 180.0, 0.08);

    // A file that is not there ends as "Unknown" with the default geometry.
    store.addMask(MaskType::subject, MaskSubjectSource{u"/nonexistent/clip.mov"_qs, 1.0});
    // The second detection must also come to an end, or the panel would show it as running for
    // good.
    waitUntilDone(store);
    EXPECT_EQ(store.masks()[1].subjectLabel, u"Unknown"_qs);
    EXPECT_EQ(store.masks()[1].width, 0.5);
    EXPECT_EQ(store.masks()[1].height, 0.3);
}

class MaskApply : public test::StoreTest { };

// The panel's masks and their composite mode reach the clip's grade together.
TEST_F(MaskApply, TheCompositeModeIsStoredBesideTheMasks)
{
    auto store = makeStore(test::project({test::timeline(u"T"_qs, {test::clip(u"a"_qs, 0, 100)})}));
    const PanelApplyContext context{*store, u"a"_qs, {}, {}};
    // The argument has the shape the writer reads: the masks as an array of layers in JSON, and
    // the mode under its own key beside them.
    Json argument = Json::object();
    argument["masks"] = Json::array({toJson(MaskLayer::make(MaskType::shape))});
    argument["maskCompositeMode"] = "Difference";
    EffectWriterRows::apply(context, u"masks"_qs, argument);
    const Timeline timeline = *store->currentTimeline();
    const Clip& clip = timeline.primaryStoryline[0];
    // The clip started without effects, so the writer had to add the grade itself before storing
    // both values in its parameters.
    ASSERT_FALSE(clip.details().effects.isEmpty());
    const Effect& grade = clip.details().effects.last();
    EXPECT_EQ(grade.type, EffectTypeName::colorGrade);
    EXPECT_EQ(grade.parameters.value(u"maskCompositeMode"_qs), CodableValue(u"Difference"_qs));
    ASSERT_TRUE(grade.parameters.value(u"masks"_qs).asArray());
    EXPECT_EQ(grade.parameters.value(u"masks"_qs).asArray()->size(), 1);
}

} // namespace
} // namespace oryn
