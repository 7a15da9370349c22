// The go-to-timecode display typed into with key events, and rendered.

#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/GoToTimecode/ORYNGoToTimecodeHUD.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class GoToTimecodeHUD : public ::testing::Test {
protected:
    QList<qint64> commits;
    int cancels = 0;
    std::unique_ptr<ORYNGoToTimecodeHUD> hud;

    void open(double fps, qint64 current)
    {
        hud = std::make_unique<ORYNGoToTimecodeHUD>(
            fps, current, [this](qint64 f) { commits.append(f); }, [this] { ++cancels; });
        hud->show();
        QApplication::setActiveWindow(hud.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(hud.get()));
    }
};

TEST_F(GoToTimecodeHUD, AnOffsetShowsItsTargetAndReturnCommitsIt)
{
    open(25, 500);
    EXPECT_EQ(hud->width(), 320);
    EXPECT_TRUE(hud->field()->hasFocus());
    EXPECT_FALSE(hud->goButton()->isEnabled());
    QTest::keyClick(hud->field(), Qt::Key_Return);
    EXPECT_TRUE(commits.isEmpty()) << "no target: Return does nothing";
    test::renderToGallery(hud.get(), QStringLiteral("goto-timecode-empty"));

    QTest::keyClicks(hud->field(), QStringLiteral("+100"));
    EXPECT_TRUE(hud->goButton()->isEnabled());
    EXPECT_TRUE(hud->readout()->isVisible());
    EXPECT_EQ(hud->readout()->text(), QStringLiteral("→ frame 600  (00:00:24)  [from 500]"));
    test::renderToGallery(hud.get(), QStringLiteral("goto-timecode-target"));
    QTest::keyClick(hud->field(), Qt::Key_Return);
    EXPECT_EQ(commits, QList<qint64>{600});
}

TEST_F(GoToTimecodeHUD, FrameWordsGoAndEscapeCancels)
{
    open(25, 7);
    QTest::keyClicks(hud->field(), QStringLiteral("Frame 2490"));
    EXPECT_EQ(hud->readout()->text(), QStringLiteral("→ frame 2490  (00:01:39)"));
    hud->goButton()->click();
    EXPECT_EQ(commits, QList<qint64>{2490});
    hud->field()->setText(QString(10000, u'9'));
    EXPECT_FALSE(hud->goButton()->isEnabled());
    EXPECT_FALSE(hud->readout()->isVisible());
    QTest::keyClick(hud->field(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    hud->cancelButton()->click();
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(commits.size(), 1);
}

// A drop-frame label that cannot exist says why under the field; Go and Return
// move nothing.
TEST_F(GoToTimecodeHUD, AnImpossibleDropFrameLabelSaysWhyAndGoesNowhere)
{
    open(59.94, 3);
    QTest::keyClicks(hud->field(), QStringLiteral("00:01:00;02"));
    EXPECT_FALSE(hud->goButton()->isEnabled());
    EXPECT_FALSE(hud->readout()->isVisible());
    ASSERT_TRUE(hud->refusal()->isVisible());
    EXPECT_TRUE(hud->refusal()->text().contains(QStringLiteral("not divisible by ten")));
    test::renderToGallery(hud.get(), QStringLiteral("goto-timecode-dropframe-refused"));
    QTest::keyClick(hud->field(), Qt::Key_Return);
    EXPECT_TRUE(commits.isEmpty());
    hud->field()->setText(QStringLiteral("00:01:00;04"));
    EXPECT_TRUE(hud->goButton()->isEnabled());
    EXPECT_FALSE(hud->refusal()->isVisible());
}

} // namespace
} // namespace oryn
