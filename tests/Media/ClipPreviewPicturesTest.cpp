/*
 * Checks the clip preview drawn through the render graph against the same frame drawn through the
 * file's composition and graded directly. The first test builds items synchronously and compares
 * pictures by PSNR, where a higher figure means a closer match. The second follows the
 * asynchronous path, in which rebuild() queues a job, the signal announces the result, and reset()
 * discards whatever is still pending.
 */
#include "Media/ClipPreviewPictures.h"

#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/CompositionRenderer.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace oryn {
namespace {

// Three parameters are moved well away from zero so that the grade changes the picture clearly; a
// faint one could pass for the plain frame in the check below.
Effect grade(bool enabled, EffectType type = EffectTypeName::colorGrade)
{
    Effect e;
    e.type = type;
    e.enabled = enabled;
    e.parameters = {
        {"exposure", CodableValue(40)}, {"saturation", CodableValue(-60)}, {"temperature", CodableValue(50)}};
    return e;
}

// Frame 1 of the file as the viewer's fallback drew it before it went through the
// render graph: the file's composition, every frame graded by the first enabled grade.
QImage composedBefore(const QString& file, const QList<Effect>& effects)
{
    // One thirtieth of a second is frame 1 at 30 frames per second, the same frame that drawnNow()
    // asks for by number.
    QImage frame = CompositionVideoRenderer(Composition::forFile(file)).renderFrame(MediaTime(1, 30));
    if (const Effect* g = firstEnabledGrade(effects))
        frame = ColorGradeProcessor::applyGrade(frame, *g);
    return frame;
}

// The result is converted to RGB32, which has no alpha, so that the comparison rests on colour
// alone.
QImage drawnNow(const ClipPreviewPictures::Item& item)
{
    RenderGraphRenderer renderer(item.pictures, item.pictures->projectSize);
    renderer.setForViewer(true);
    return renderer.renderFrame(1).convertToFormat(QImage::Format_RGB32);
}

TEST(ClipPreviewPictures, TheFallbackPictureLooksAsItDidThroughTheComposition)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString file = fixtures.sizedClip(64, 36);
    const QImage plain = composedBefore(file, {});
    struct Case {
        const char* name;
        QList<Effect> effects;
        bool graded;
    };
    const Case cases[] = {
        {"no effects", {}, false},
        {"a grade", {grade(true)}, true},
        {"the first enabled grade, after a disabled one and another type",
         {grade(false), grade(true, EffectTypeName::lut), grade(true)},
         true},
        {"only a disabled grade", {grade(false)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipPreviewPictures::Item item = ClipPreviewPictures::build(file, c.effects, 30);
        // Both pointers are needed: drawnNow() and the checks below dereference the pictures.
        ASSERT_TRUE(item.source && item.pictures);
        EXPECT_EQ(item.pictures->projectSize, QSize(64, 36));
        EXPECT_EQ(item.pictures->plan.lengthFrames(), 3);
        const QImage now = drawnNow(item);
        const QImage before = composedBefore(file, c.effects);
        // The two paths need not agree bit for bit, so closeness is asked for instead of equality.
        EXPECT_GE(test::psnr(now, before), 40.0);
        // The grade shows: a graph that left it out would match the plain picture.
        if (c.graded) {
            EXPECT_LT(test::psnr(now, plain), 30.0);
        }
    }
}

TEST(ClipPreviewPictures, BuildsOncePerKeyAndDropsOvertakenBuilds)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString file = fixtures.sizedClip(64, 36);
    // Declared before the pictures, which are constructed with it, so that it is destroyed after
    // them.
    JobRegistry jobs;
    ClipPreviewPictures pictures(jobs);
    QSignalSpy spy(&pictures, &ClipPreviewPictures::changed);
    // Waiting for the jobs is not enough: results reach this thread as events, so these are
    // processed afterwards.
    const auto settle = [&] {
        jobs.waitForIdle();
        QCoreApplication::processEvents();
    };
    pictures.rebuild("c1", file, {grade(true)}, 4, 30);
    pictures.rebuild("c1", file, {grade(true)}, 4, 30);
    // The key joins the clip id, the fourth argument and the frame rate, so a change in any of
    // these asks for a new build.
    EXPECT_EQ(pictures.lastKey(), "c1:4@30");
    settle();
    EXPECT_EQ(spy.count(), 1);
    ASSERT_TRUE(pictures.item());
    EXPECT_EQ(pictures.item()->pictures->clips.value("clip-preview").clip.details().effects.size(), 1);

    // A reset overtakes the pending build: nothing is published, and the same key builds again later.
    pictures.rebuild("c1", file, {}, 5, 30);
    pictures.reset();
    settle();
    EXPECT_FALSE(pictures.item());
    EXPECT_EQ(pictures.lastKey(), "");
    pictures.rebuild("c1", file, {}, 5, 30);
    settle();
    ASSERT_TRUE(pictures.item());
    // The item now comes from the build without effects, not from the graded one published
    // earlier.
    EXPECT_TRUE(pictures.item()->pictures->clips.value("clip-preview").clip.details().effects.isEmpty());
}

} // namespace
} // namespace oryn
