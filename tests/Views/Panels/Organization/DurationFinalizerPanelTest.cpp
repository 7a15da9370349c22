/*
 * Tests how the duration panel takes a recommended length for a timeline's brief and writes a
 * custom one back. The briefs are kept in a defaults file inside a temporary folder. Slider moves
 * change the panel's model, Apply saves to the brief, and syncNow() brings the buttons up to date
 * before they are checked.
 */
#include "Core/Activity/ActivityCenter.h"
#include "Creator/CreatorBriefStore.h"
#include "Creator/DurationFinalizerModel.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/DurationFinalizer/ORYNDurationFinalizerPanel.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

class DurationFinalizerPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        ActivityCenter::setShared(&activity);
    }
    // The shared pointer must be cleared before activity, a fixture member, is destroyed.
    void TearDown() override { ActivityCenter::setShared(nullptr); }
    void render(QWidget* panel, const QString& name) { test::renderToGallery(panel, name); }

    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    // Members are built from top to bottom: this one needs the folder in dir, and briefs below
    // needs this one.
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    ActivityCenter activity;
    CreatorBriefStore briefs{defaults};
};

TEST_F(DurationFinalizerPanel, AppliesTheCustomLengthToTheTimelinesBrief)
{
    ORYNDurationFinalizerPanel none(briefs, QStringLiteral("T1"));
    render(&none, QStringLiteral("duration-finalizer-no-brief"));

    CreatorBrief brief;
    brief.platform = BriefPlatform::instagramReel;
    brief.contentType = BriefContentType::dance;
    // Zero stands for no chosen length, so the panel starts from its recommendation, 16.5 seconds
    // for this platform and content type.
    brief.durationSeconds = 0;
    ASSERT_TRUE(briefs.save(brief, QStringLiteral("T1")));
    ORYNDurationFinalizerPanel panel(briefs, QStringLiteral("T1"));
    render(&panel, QStringLiteral("duration-finalizer-recommended"));
    EXPECT_DOUBLE_EQ(panel.model().userSetSeconds(), 16.5);

    panel.findChild<QPushButton*>(QStringLiteral("durationMode1"))->click();
    auto* slider = panel.findChild<QSlider*>(QStringLiteral("customDurationSlider"));
    ASSERT_TRUE(slider);
    slider->setValue(0);
    panel.syncNow();
    EXPECT_DOUBLE_EQ(panel.model().userSetSeconds(), 7.5);
    EXPECT_FALSE(panel.model().isWithinRange());
    render(&panel, QStringLiteral("duration-finalizer-custom"));

    // Position 0 gave 7.5 and position 5 gives 32.5, so one slider step is worth 5 seconds.
    slider->setValue(5);
    auto* apply = panel.findChild<QPushButton*>(QStringLiteral("applyToBrief"));
    apply->click();
    panel.syncNow();
    EXPECT_EQ(briefs.brief(QStringLiteral("T1"))->durationSeconds, 32.5);
    EXPECT_EQ(apply->text(), QStringLiteral("Applied"));
    EXPECT_FALSE(apply->isEnabled());
    render(&panel, QStringLiteral("duration-finalizer-applied"));
    // The length now differs from the applied one, so Apply is offered again.
    slider->setValue(6);
    panel.syncNow();
    EXPECT_TRUE(apply->isEnabled());
}

} // namespace
