/*
 * Covers two settings panels, HDR tonemap and log profile, that store choices in a model and
 * report that no clip was changed. Each test owns the model as a local declared before the panel,
 * acts through the widgets or the model, calls syncNow(), and then reads the model and the labels.
 * Both finish by rendering a panel to the ui-gallery folder.
 */
#include "Core/Store/Color/HDRTonemapModel.h"
#include "Core/Store/Color/LogProfileModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/HDRTonemap/ORYNHDRTonemapPanel.h"
#include "Views/Panels/Color/LogProfile/ORYNLogProfilePanel.h"
#include "support/TestSupport.h"

#include <QComboBox>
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

// Returns void because ASSERT_TRUE needs it. A window that never becomes visible ends this
// function and marks the test failed, but the caller carries on.
void render(QWidget* panel, const QString& name)
{
    const QString out = test::buildDir() + u"/ui-gallery"_s;
    QDir().mkpath(out);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
    EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
}

TEST(ColorSettingsPanels, TonemapKeepsItsSettingsAndSaysNoClipChanged)
{
    OrynSymbols::installTheme();
    HDRTonemapModel model;
    ORYNHDRTonemapPanel panel(model);
    panel.syncNow();
    EXPECT_EQ(panel.statusLabel()->text(), u"Ready"_s);
    EXPECT_EQ(panel.peakLabel()->text(), u"1000 nits"_s);
    auto* format = panel.findChild<QComboBox*>(u"Format"_s);
    ASSERT_TRUE(format);
    // Emits the combo box's signal directly, as a user's pick would. This does not move the box's
    // own current index; the panel reacts to the argument. Index 3 selects HDR10+, and the peak
    // goes from 1000 to 4000 nits.
    format->activated(3);
    panel.syncNow();
    EXPECT_EQ(model.sourceFormat, HDRTonemapFormat::hdr10plus);
    EXPECT_EQ(panel.peakLabel()->text(), u"4000 nits"_s);
    panel.applyButton()->click();
    panel.syncNow();
    // Compares only the end of the message, so the wording before it may change freely.
    EXPECT_TRUE(panel.statusLabel()->text().endsWith(
        u"Settings kept in this panel; no clip was changed: clips do not take these settings."_s));
    // A second panel on the same settings shows what the first left.
    ORYNHDRTonemapPanel again(model);
    again.syncNow();
    EXPECT_EQ(again.statusLabel()->text(), panel.statusLabel()->text());
    render(&again, u"hdr-tonemap"_s);
}

TEST(ColorSettingsPanels, LogProfileBrowsesTheLibraryForTheCustomLut)
{
    OrynSymbols::installTheme();
    LogProfileModel model;
    // Captured by reference in the picker below, so changing it later changes what the next Browse
    // click returns.
    QString picked = u"/somewhere/ORYN/Luts/Teal Night.cube"_s;
    ORYNLogProfilePanel panel(model, [&] { return picked; });
    panel.syncNow();
    EXPECT_FALSE(panel.lutRow()->isVisibleTo(&panel));
    model.useCustomLUT = true;
    // Assigning a plain field notifies nobody, so touch() follows it before the panel is synced.
    model.touch();
    panel.syncNow();
    ASSERT_TRUE(panel.lutRow()->isVisibleTo(&panel));
    panel.browseButton()->click();
    panel.syncNow();
    // Only the file name is kept; the folders of the picked path are dropped.
    EXPECT_EQ(model.customLUTName, u"Teal Night.cube"_s);
    EXPECT_EQ(panel.lutField()->text(), u"Teal Night.cube"_s);
    // An empty path plays the part of a dialog that was cancelled.
    picked.clear();
    panel.browseButton()->click();
    EXPECT_EQ(model.customLUTName, u"Teal Night.cube"_s) << "a cancelled dialog keeps the name";
    auto* profile = panel.findChild<QComboBox*>(u"Profile"_s);
    ASSERT_TRUE(profile);
    // Index 3 is the S-Log3 entry: the gamut label and the conversion message below both follow
    // from it.
    profile->activated(3);
    panel.syncNow();
    EXPECT_EQ(panel.gamutLabel()->text(), u"S-Gamut3.Cine"_s);
    panel.convertButton()->click();
    panel.syncNow();
    EXPECT_EQ(panel.statusLabel()->text(), u"Sony S-Log3 → Rec. 709: settings kept; no clip was changed."_s);
    render(&panel, u"log-profile"_s);
}

} // namespace
} // namespace oryn
