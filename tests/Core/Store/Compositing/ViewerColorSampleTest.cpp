// A colour taken from the viewer: the mean of the pixels around a click, handed
// to the tool that waits for it.
#include "Core/Store/Compositing/ViewerColorSample.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class ViewerColorSampleTest : public test::StoreTest { };

TEST_F(ViewerColorSampleTest, ThePatchMeanCountsOnlyPixelsInsideThePicture)
{
    // Green everywhere, one red column at x = 10: a 5 × 5 patch around (10, 10)
    // holds 5 red and 20 green pixels.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    for (int y = 0; y < picture.height(); ++y)
        picture.setPixelColor(10, y, QColor(250, 0, 0));
    const struct {
        const char* name;
        QPoint at;
        std::optional<QColor> expected;
    } cases[] = {
        {"inside", {10, 10}, QColor(50, 160, 0)},
        {"away from the column", {30, 15}, QColor(0, 200, 0)},
        {"a corner: 3 × 3 pixels", {0, 0}, QColor(0, 200, 0)},
        {"outside", {40, 5}, std::nullopt},
        {"negative", {-1, 5}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QColor> mean = ViewerColorSample::patchMean(picture, c.at);
        ASSERT_EQ(mean.has_value(), c.expected.has_value()) << c.name;
        if (mean) {
            EXPECT_EQ(mean->rgb(), c.expected->rgb()) << c.name;
        }
    }
    EXPECT_FALSE(ViewerColorSample::patchMean(QImage(), {0, 0}));
}

TEST_F(ViewerColorSampleTest, TheWaitingToolGetsOneColourAndTheWaitEnds)
{
    auto store = makeStore(std::nullopt);
    ViewerColorSample& sample = ViewerColorSample::of(*store);
    EXPECT_EQ(&sample, &ViewerColorSample::of(*store)) << "one per store";
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 240));
    EXPECT_FALSE(sample.deliver(picture, {5, 5})) << "nothing waits";

    QObject first;
    QObject second;
    QList<QColor> toFirst;
    QList<QColor> toSecond;
    QSignalSpy waiting(&sample, &ViewerColorSample::waitingChanged);
    sample.request(&first, [&](const QColor& c) { toFirst.append(c); });
    sample.request(&second, [&](const QColor& c) { toSecond.append(c); });
    EXPECT_TRUE(sample.isWaiting());
    EXPECT_FALSE(sample.deliver(picture, {25, 5})) << "beside the picture: still waiting";
    EXPECT_TRUE(sample.isWaiting());
    EXPECT_TRUE(sample.deliver(picture, {5, 5}));
    EXPECT_TRUE(toFirst.isEmpty()) << "a newer request replaced it";
    ASSERT_EQ(toSecond.size(), 1);
    EXPECT_EQ(toSecond.first().rgb(), QColor(10, 20, 240).rgb());
    EXPECT_FALSE(sample.isWaiting());
    EXPECT_FALSE(sample.deliver(picture, {5, 5})) << "one colour per request";
    EXPECT_EQ(waiting.size(), 2);

    // A requester gone before the click gets nothing, and the wait still ends.
    auto gone = std::make_unique<QObject>();
    bool called = false;
    sample.request(gone.get(), [&](const QColor&) { called = true; });
    gone.reset();
    EXPECT_TRUE(sample.deliver(picture, {5, 5}));
    EXPECT_FALSE(called);
    EXPECT_FALSE(sample.isWaiting());
    sample.request(&first, [&](const QColor& c) { toFirst.append(c); });
    sample.cancel();
    EXPECT_FALSE(sample.isWaiting());
    EXPECT_FALSE(sample.deliver(picture, {5, 5}));
    EXPECT_TRUE(toFirst.isEmpty());
}

} // namespace
} // namespace oryn
