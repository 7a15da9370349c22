// The review watermark panel: only the header until switched on, every edit
// saved, refused logos said so, and the mock-up drawn in the panel.
#include "Core/Store/Looks/WatermarkStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/Watermark/ORYNWatermarkPanel.h"
#include "support/TempDefaults.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

class WatermarkPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }
    test::TempDefaults defaults;
    QString out;
};

TEST_F(WatermarkPanelTest, EditsAreSavedAndTheDiagonalMockUpIsDrawn)
{
    WatermarkStore store(*defaults);
    ORYNWatermarkPanel panel(store);
    panel.syncNow();
    EXPECT_FALSE(panel.textField()->isVisibleTo(&panel));
    EXPECT_FALSE(defaults->dataValue(u"oryn.watermark"_s).has_value()) << "opening saves nothing";
    panel.findChild<PanelSwitch*>(u"enabledSwitch"_s)->click();
    panel.syncNow();
    EXPECT_TRUE(panel.textField()->isVisibleTo(&panel));
    EXPECT_EQ(panel.findChild<QLabel*>(u"opacityValue"_s)->text(), u"30%"_s);
    EXPECT_EQ(panel.findChild<QLabel*>(u"sizeValue"_s)->text(), u"32pt"_s);
    EXPECT_TRUE(defaults->dataValue(u"oryn.watermark"_s).has_value());
    panel.textField()->selectAll();
    QTest::keyClicks(panel.textField(), u"DRAFT"_s);
    EXPECT_EQ(store.settings().text, u"DRAFT"_s);
    UserDefaults reread(defaults.path);
    WatermarkStore again(reread);
    EXPECT_EQ(again.settings().text, u"DRAFT"_s);
    WatermarkSettings s = store.settings();
    s.type = WatermarkType::logo;
    store.setSettings(s);
    panel.syncNow();
    EXPECT_EQ(panel.logoButton()->text(), u"Select Logo…"_s);
    panel.takeLogo(u"/nonexistent/logo.png"_s);
    EXPECT_EQ(panel.messageText(), u"The logo must be a PNG or JPEG image file."_s);
    s.type = WatermarkType::diagonal;
    s.text = u"CONFIDENTIAL PREVIEW"_s;
    store.setSettings(s);
    panel.syncNow();
    render(&panel, u"watermark-diagonal"_s);
}

} // namespace
} // namespace oryn
