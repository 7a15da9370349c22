// The chroma key's Sample end to end: the button makes the viewer wait, a click
// on its picture keys the colour under it.
#include "Views/Editor/Viewer/ViewerColorSampleOverlay.h"
#include "Core/Store/Compositing/ViewerColorSample.h"
#include "Core/Store/EditorStore.h"
#include "Media/Viewer/ViewerPanelState.h"
#include "Views/Editor/Viewer/ViewerPictureArea.h"
#include "Views/Panels/Video/ChromaKey/ORYNChromaKeyPanel.h"
#include "Views/Panels/Video/CompositingPanelsFixture.h"

#include <QPushButton>

namespace oryn {
namespace {

TEST_F(CompositingPanels, SampleTakesTheKeyColourFromAClickOnTheViewer)
{
    auto store = makeStore(std::nullopt);
    ViewerColorSample& sample = ViewerColorSample::of(*store);
    ViewerPanelState state;
    ViewerPictureArea picture(state, {});
    picture.resize(320, 180);
    // Green on the left, blue on the right.
    QImage frame(160, 90, QImage::Format_RGB32);
    frame.fill(QColor(30, 200, 40));
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 80; x < frame.width(); ++x)
            frame.setPixelColor(x, y, QColor(20, 40, 230));
    ViewerFrame shown;
    shown.frame = 0;
    shown.picture = frame;
    picture.setFrame(shown);
    ViewerPictureArea::Inputs inputs;
    inputs.hasSource = true;
    picture.setInputs(inputs);
    auto* overlay = new ViewerColorSampleOverlay(sample, &picture);
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    EXPECT_FALSE(overlay->isVisible());

    QList<ChromaKeySettings> commits;
    ORYNChromaKeyPanel* target = nullptr;
    ORYNChromaKeyPanel panel(
        {}, [&](const ChromaKeySettings& s) { commits.append(s); },
        [&] { sample.request(target, [&](const QColor& c) { target->takeSample(c); }); });
    target = &panel;
    ASSERT_TRUE(panel.sampleButton()->isEnabled());
    panel.sampleButton()->click();
    EXPECT_TRUE(overlay->isVisible());
    render(&picture, QStringLiteral("viewer-sampling"));

    const QRectF rect = picture.pictureRect();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(int(rect.left() + rect.width() * 0.75), 90));
    EXPECT_FALSE(overlay->isVisible()) << "one click ends the wait";
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits.last().keyColor, QStringLiteral("custom"));
    EXPECT_NEAR(commits.last().hue, QColor(20, 40, 230).hsvHueF() * 360, 0.1);

    // Escape gives up; a click beside the picture does too, and nothing is keyed.
    panel.sampleButton()->click();
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_FALSE(sample.isWaiting());
    picture.resize(400, 180); // black bars left and right of the picture
    QCoreApplication::sendPostedEvents();
    panel.sampleButton()->click();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 90));
    EXPECT_FALSE(sample.isWaiting());
    EXPECT_EQ(commits.size(), 1);
}

} // namespace
} // namespace oryn
